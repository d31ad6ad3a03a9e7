// The code tables' statements, from each table's descriptor, against the schema.
#include <QtTest>

#include "shopfloor/common/Codes.h"
#include "support/TestDb.h"

using namespace shopfloor::common;

namespace {

const CodeTable* const kTables[] = {&kLines, &kProcessGroups, &kProjects, &kDefectCodes, &kTerminals, &kStatuses};

// The list's rows as texts, the fields of a row joined by "|"; update_time only as
// whether it is there.
QStringList listed(const db::Session& s, const CodeTable& t) {
    const db::Recordset rs = listCodes(s, t);
    const int time = rs.fieldIndex(QStringLiteral("update_time"));
    QStringList rows;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        QStringList fields;
        for (int f = 0; f < rs.fieldCount(); ++f)
            fields << (f == time ? (rs.textAt(i, f).isEmpty() ? "no time" : "time") : rs.textAt(i, f));
        rows << fields.join('|');
    }
    return rows;
}

}  // namespace

class TestCodes : public QObject {
    Q_OBJECT

private slots:
    void writesAndList_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QStringList>("inserted");  // the list after the insert
        QTest::addColumn<QStringList>("updated");   // after the update by a writer no longer a user
        // Keys and descriptions with a quote and a question mark go in as values.
        QTest::newRow("lines") << 0 << QStringList{"A'1|x?y|ADMIN|Administrator|time", "B|b|ADMIN|Administrator|time"}
                               << QStringList{"A'1|new|GONE||time", "B|b|ADMIN|Administrator|time"};
        QTest::newRow("process groups") << 1
                                        << QStringList{"A'1|x?y|ADMIN|Administrator|time",
                                                       "B|b|ADMIN|Administrator|time"}
                                        << QStringList{"A'1|new|GONE||time", "B|b|ADMIN|Administrator|time"};
        QTest::newRow("projects") << 2
                                  << QStringList{"A'1|x?y|ADMIN|Administrator|time", "B|b|ADMIN|Administrator|time"}
                                  << QStringList{"A'1|new|GONE||time", "B|b|ADMIN|Administrator|time"};
        QTest::newRow("defect codes") << 3
                                      << QStringList{"A'1|x?y|ADMIN|Administrator|time", "B|b|ADMIN|Administrator|time"}
                                      << QStringList{"A'1|new|GONE||time", "B|b|ADMIN|Administrator|time"};
        // The node id, written by no window here, shows empty.
        QTest::newRow("terminals") << 4
                                   << QStringList{"A'1||x?y|ADMIN|Administrator|time", "B||b|ADMIN|Administrator|time"}
                                   << QStringList{"A'1||new|GONE||time", "B||b|ADMIN|Administrator|time"};
        QTest::newRow("statuses") << 5 << QStringList{"A'1|x?y", "B|b"} << QStringList{"A'1|new", "B|b"};
    }
    void writesAndList() {
        QFETCH(int, table);
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, updated);
        const CodeTable& t = *kTables[table];
        TestDb db;
        db.exec("INSERT INTO user_list (user_id, user_name, user_group) VALUES ('ADMIN', 'Administrator', 'ADMIN')");
        const db::Session s = db.shopFloor();

        insertCode(s, t, "B", "b", "ADMIN");
        insertCode(s, t, "A'1", "x?y", "ADMIN");
        QCOMPARE(listed(s, t), inserted);

        updateCode(s, t, "A'1", "new", "GONE");
        QCOMPARE(listed(s, t), updated);
        updateCode(s, t, "a'1", "lower", "ADMIN");  // keys compare exactly
        QCOMPARE(listed(s, t), updated);

        deleteCode(s, t, "A'1");
        QCOMPARE(listed(s, t), updated.mid(1));
    }
};

QTEST_MAIN(TestCodes)
#include "test_codes.moc"
