#include "platform/CardReader.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLibrary>
#include <QSettings>
#include <QStringDecoder>

#include "platform/OwnerOnly.h"
#include "platform/Settings.h"

// The demo photos live in the platform library's resources.
static void initDbResources() { Q_INIT_RESOURCE(db); }

namespace cardreader {

QString getterName(Field f) {
    switch (f) {
    case Field::PeopleName: return QStringLiteral("GetPeopleName");
    case Field::PeopleSex: return QStringLiteral("GetPeopleSex");
    case Field::PeopleNation: return QStringLiteral("GetPeopleNation");
    case Field::PeopleBirthday: return QStringLiteral("GetPeopleBirthday");
    case Field::PeopleAddress: return QStringLiteral("GetPeopleAddress");
    case Field::PeopleIDCode: return QStringLiteral("GetPeopleIDCode");
    case Field::StartDate: return QStringLiteral("GetStartDate");
    case Field::EndDate: return QStringLiteral("GetEndDate");
    case Field::Department: return QStringLiteral("GetDepartment");
    }
    return {};
}

QString CardReader::photoFile() const { return QDir(photoFolder()).filePath(QStringLiteral("ZP.bmp")); }

namespace {

// ---- the vendor's library ----

// The library's calls: 16-bit results, numbers by value, text buffers as pointers.
using IntFn = short (*)(short);
using VoidFn = short (*)();
using TextFn = short (*)(char*, short);

// Most readers write ZP.bmp into the working folder; the calls that may write it run
// with the photo folder as working folder, so it never lands in the program's folder.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString& dir) : saved_(QDir::currentPath()) {
        platform::makeOwnerFolder(dir);
        QDir::setCurrent(dir);
    }
    ~WorkingFolder() { QDir::setCurrent(saved_); }

private:
    QString saved_;
};

class LibraryReader : public CardReader {
public:
    LibraryReader(const QString& path, const QString& encoding, const QString& photoFolder)
        : lib_(path), encoding_(encoding), photoFolder_(photoFolder) {
        if (!lib_.load()) throw ReaderError(kErrLibraryNotLoaded, lib_.errorString());
        initComm_ = IntFn(resolve("InitComm"));
        authenticate_ = VoidFn(resolve("Authenticate"));
        readContent_ = IntFn(resolve("Read_Content"));
        for (int f = 0; f <= int(Field::Department); ++f) getters_[f] = TextFn(resolve(getterName(Field(f))));
        closeComm_ = VoidFn(lib_.resolve("CloseComm"));  // not every library has it
    }
    ~LibraryReader() override { CloseComm(); }

    int InitComm(int port) override {
        WorkingFolder wf(photoFolder_);
        const int r = initComm_(short(port));
        open_ = true;
        return r;
    }
    int Authenticate() override { return authenticate_(); }
    int Read_Content(int mode) override {
        WorkingFolder wf(photoFolder_);
        // The photo is a person's face: an earlier one is narrowed before the library
        // writes over it (a rewritten file keeps its modes), a new one once it is written.
        platform::keepToOwner(photoFile());
        const int read = readContent_(short(mode));
        platform::keepToOwner(photoFile());
        return read;
    }
    QString field(Field f) override {
        QByteArray buf(kBufferSize, ' ');
        buf.append('\0');  // room for a terminator the library may write at the end
        getters_[int(f)](buf.data(), short(kBufferSize));
        const QByteArray text = QByteArray(buf.constData());  // up to the first NUL
        QStringDecoder dec(encoding_.toUtf8().constData());
        if (!dec.isValid()) dec = QStringDecoder(QStringDecoder::System);
        return dec.decode(text);
    }
    void CloseComm() override {
        if (open_ && closeComm_) closeComm_();
        open_ = false;
    }
    QString photoFolder() const override { return photoFolder_; }

private:
    QFunctionPointer resolve(const QString& name) {
        QFunctionPointer f = lib_.resolve(name.toLatin1().constData());
        if (!f)
            throw ReaderError(kErrFunctionNotExported,
                              QStringLiteral("%1 is not exported by %2").arg(name, lib_.fileName()));
        return f;
    }

    QLibrary lib_;
    QString encoding_;
    QString photoFolder_;
    IntFn initComm_ = nullptr;
    VoidFn authenticate_ = nullptr;
    IntFn readContent_ = nullptr;
    VoidFn closeComm_ = nullptr;
    TextFn getters_[int(Field::Department) + 1] = {};
    bool open_ = false;
};

// ---- a card in a file ----

QString fileKey(Field f) {
    switch (f) {
    case Field::PeopleName: return QStringLiteral("Name");
    case Field::PeopleSex: return QStringLiteral("Sex");
    case Field::PeopleNation: return QStringLiteral("Nation");
    case Field::PeopleBirthday: return QStringLiteral("Birthday");
    case Field::PeopleAddress: return QStringLiteral("Address");
    case Field::PeopleIDCode: return QStringLiteral("IDCode");
    case Field::StartDate: return QStringLiteral("StartDate");
    case Field::EndDate: return QStringLiteral("EndDate");
    case Field::Department: return QStringLiteral("Department");
    }
    return {};
}

// The card file as plain text: section-less "key=value" lines, values quoted and
// escaped as settings files write them. A settings reader would also turn a value
// such as "@Variant(...)" into a stored object of any type; a card holds only text.
constexpr qint64 kMaxCardFileBytes = 64LL * 1024;

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

QString unescapeCardValue(QStringView v) {
    QString out;
    if (v.startsWith(u"@@")) v = v.mid(1);
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == u'"') continue;
        if (c != u'\\' || i + 1 == v.size()) {
            out += c;
            continue;
        }
        const QChar e = v[++i];
        switch (e.unicode()) {
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        case 'a': out += u'\a'; break;
        case 'b': out += u'\b'; break;
        case 'f': out += u'\f'; break;
        case 'v': out += u'\v'; break;
        case 'x': {
            int n = 0;
            char16_t code = 0;
            for (int d; n < 4 && i + 1 < v.size() && (d = hexDigit(v[i + 1])) >= 0; ++n, ++i)
                code = char16_t(code * 16 + d);
            if (n) out += QChar(code);
            break;
        }
        default: out += e;
        }
    }
    return out;
}

std::optional<QHash<QString, QString>> readCardText(const QString& path) {
    QFile f(path);
    if (f.size() > kMaxCardFileBytes || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    QHash<QString, QString> values;
    bool general = true;
    const QString text = QString::fromUtf8(f.read(kMaxCardFileBytes));
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            general = line.compare(u"[General]", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!general || eq <= 0) continue;
        values.insert(line.left(eq).trimmed().toString(), unescapeCardValue(line.mid(eq + 1).trimmed()));
    }
    return values;
}

// A card photo is about 100 by 126 pixels; a file declaring more is not a card's
// photo, and decoding it could take hundreds of megabytes.
constexpr int kMaxPhotoSide = 2048;

QImage readCardPhoto(const QString& path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPhotoSide || size.height() > kMaxPhotoSide) return {};
    return reader.read();
}

class FileReader : public CardReader {
public:
    FileReader(const QString& cardFile, const QString& photoFolder) : file_(cardFile), photoFolder_(photoFolder) {}

    int InitComm(int) override { return QFileInfo(QFileInfo(file_).absolutePath()).isDir() ? 1 : 0; }
    int Authenticate() override { return 1; }
    int Read_Content(int) override {
        read_ = false;
        if (!QFileInfo(file_).isFile()) return 0;
        const auto card = readCardText(file_);
        if (!card) return 0;
        for (int f = 0; f <= int(Field::Department); ++f) values_[f] = card->value(fileKey(Field(f)));
        // A fresh card leaves its own photo, or none.
        platform::makeOwnerFolder(photoFolder_);
        QFile::remove(photoFile());
        const QString photo = card->value(QStringLiteral("Photo"));
        if (!photo.isEmpty()) {
            const QImage img = readCardPhoto(QFileInfo(file_).dir().filePath(photo));
            if (!img.isNull()) {
                // Made for its owner alone, whatever modes the folder has.
                QFile out(photoFile());
                if (platform::openOwnerFile(out, QIODevice::WriteOnly) && !img.save(&out, "BMP")) {
                    out.close();
                    QFile::remove(photoFile());
                }
            }
        }
        read_ = true;
        return 1;
    }
    QString field(Field f) override {
        // The buffer's text; a field the card lacks leaves the blank buffer.
        return read_ ? values_[int(f)] : QString(kBufferSize, QLatin1Char(' '));
    }
    void CloseComm() override {}
    QString photoFolder() const override { return photoFolder_; }

private:
    QString file_;
    QString photoFolder_;
    QString values_[int(Field::Department) + 1];
    bool read_ = false;
};

// The demo card of a new installation, with a demo employee's photo.
void writeDemoCard(const QString& file) {
    initDbResources();
    platform::makeOwnerFolder(QFileInfo(file).absolutePath());
    QSettings card(file, QSettings::IniFormat);
    card.setValue(QStringLiteral("Name"), QStringLiteral("陈大文"));
    card.setValue(QStringLiteral("Sex"), QStringLiteral("男"));
    card.setValue(QStringLiteral("Nation"), QStringLiteral("汉"));
    card.setValue(QStringLiteral("Birthday"), QStringLiteral("19850312"));
    card.setValue(QStringLiteral("Address"), QStringLiteral("广东省深圳市宝安区新安街道1号"));
    card.setValue(QStringLiteral("IDCode"), QStringLiteral("440301198503120011"));
    card.setValue(QStringLiteral("StartDate"), QStringLiteral("20150601"));
    card.setValue(QStringLiteral("EndDate"), QStringLiteral("20350601"));
    card.setValue(QStringLiteral("Department"), QStringLiteral("深圳市公安局宝安分局"));
    const QImage photo(QStringLiteral(":/db/demo/photos/R0001.png"));
    if (!photo.isNull() && photo.save(QFileInfo(file).dir().filePath(QStringLiteral("photo.png"))))
        card.setValue(QStringLiteral("Photo"), QStringLiteral("photo.png"));
}

}  // namespace

std::unique_ptr<CardReader> openLibraryReader(const QString& libraryPath, const QString& encoding,
                                              const QString& photoFolder) {
    return std::make_unique<LibraryReader>(libraryPath, encoding, photoFolder);
}

std::unique_ptr<CardReader> openFileReader(const QString& cardFile, const QString& photoFolder) {
    return std::make_unique<FileReader>(cardFile, photoFolder);
}

std::unique_ptr<CardReader> openConfigured() {
    const QString folder = settings::dataFolder();
    const QString lib = settings::value(QStringLiteral("CardReader/Library")).trimmed();
    if (!lib.isEmpty())
        return openLibraryReader(lib, settings::value(QStringLiteral("CardReader/Encoding"), QStringLiteral("GB18030")),
                                 folder);
    QString file = settings::value(QStringLiteral("CardReader/File")).trimmed();
    if (file.isEmpty()) {
        file = QDir(folder).filePath(QStringLiteral("idcard/card.ini"));
        if (!QFileInfo::exists(file)) writeDemoCard(file);
    }
    return openFileReader(file, folder);
}

std::function<std::unique_ptr<CardReader>()>& readerFactory() {
    static std::function<std::unique_ptr<CardReader>()> f;
    return f;
}

std::unique_ptr<CardReader> open() {
    if (readerFactory()) return readerFactory()();
    return openConfigured();
}

}  // namespace cardreader
