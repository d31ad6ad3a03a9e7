/*
 * Checks update::sha256Hex, the incremental update::Sha256 and update::sha256HexOfFile against the
 * same expected hex digests: known vectors plus a pseudo-random 1.5 MB input checked against
 * QCryptographicHash. Each row is hashed whole, in uneven pieces and from a file, so all three
 * paths must agree. Further cases show that hex() can be read mid-stream without disturbing the
 * state, that reset() starts over, and that a missing file gives an empty string.
 */
#include <QtTest>

#include "update/Digest.h"

// The update archive's digest.
class TestSha256 : public QObject {
    Q_OBJECT
private slots:
    // The update archive's SHA-256: published vectors, and for a large input Qt's own
    // implementation as a second opinion.
    void sha256_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QByteArray()
                               << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        QTest::newRow("abc") << QByteArray("abc")
                             << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        // At 56 bytes, the 0x80 byte and the 8-byte length no longer fit in one block, so padding
        // spills into a second.
        QTest::newRow("two blocks") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                    << QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
        QTest::newRow("a million a") << QByteArray(1000000, 'a')
                                     << QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
        // 3 × 512 × 1024 is a multiple of 64, so the extra 37 bytes leave a partial final block.
        QByteArray large(3 * 512 * 1024 + 37, Qt::Uninitialized);
        quint32 x = 2463534242u;
        for (char& c : large) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = char(x);
        }
        // The expected value comes from Qt's hash, independent of the code under test.
        QTest::newRow("1.5 MB") << large << QCryptographicHash::hash(large, QCryptographicHash::Sha256).toHex();
    }
    void sha256() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(update::sha256Hex(input), expected);
        // Pieces of uneven sizes across the 64-byte blocks, empty ones among them, as a
        // download hands them on.
        update::Sha256 h;
        // The sizes cycle. 1 + 63 fills the first block exactly, 0 is an empty add, 64 is a whole
        // block and 65 crosses a boundary.
        const qsizetype sizes[] = {1, 63, 0, 64, 65, 4099, 65536, 100003};
        qsizetype at = 0;
        for (int i = 0; at < input.size(); ++i) {
            // qMin clips the last piece to what remains. Empty input skips the loop, so hex() is
            // taken with nothing added.
            const qsizetype n = qMin(sizes[i % std::size(sizes)], input.size() - at);
            h.add(QByteArrayView(input).sliced(at, n));
            at += n;
        }
        QCOMPARE(h.hex(), expected);

        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("archive")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Confirms every byte reached the file before it is hashed from disk.
        QCOMPARE(f.write(input), input.size());
        f.close();
        QCOMPARE(update::sha256HexOfFile(f.fileName()), expected);
    }

    // The digest is read while the download goes on, and a new download starts afresh.
    void sha256GoesOnAfterReadingAndStartsAfreshOnReset() {
        update::Sha256 h;
        h.add("ab");
        QCOMPARE(h.hex(), update::sha256Hex("ab"));
        // Reading twice gives the same result, so hex() does not finalize or consume the running
        // state.
        QCOMPARE(h.hex(), update::sha256Hex("ab"));
        h.add("c");
        QCOMPARE(h.hex(), update::sha256Hex("abc"));
        h.reset();
        QCOMPARE(h.hex(), update::sha256Hex(""));
        h.add("abc");
        QCOMPARE(h.hex(), update::sha256Hex("abc"));
    }

    void sha256OfAMissingFileIsEmpty() {
        QTemporaryDir dir;
        // A missing file gives an empty string, not the digest of empty input.
        QVERIFY(update::sha256HexOfFile(dir.filePath(QStringLiteral("none"))).isEmpty());
    }
};

QTEST_MAIN(TestSha256)
#include "test_sha256.moc"
