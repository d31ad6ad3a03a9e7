/*
 * Tests the deduction report window's pickers over three seeded charges: P1 twice and P2 once. At
 * opening only the period list is filled. Pressing chkDept fills the department tick grid
 * msfgDeptNo and the type tree lstType from the personnel data, and txtChoose follows the number
 * of ticked departments. Chart and export stay disabled while the result grid has no rows.
 */
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include "Fixture.h"
#include "dormitory/QY_Deduct_Money.h"
#include "dormitory/Register.h"
#include "shell/frame/frmMain.h"
#include "shell/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingPrompt.h"

using dormitory::QY_Deduct_Money;
using shell::FlexGrid;

// The deduction report's pickers: periods, the department tick grid and the type list.
class TestDeductMoneyReport : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> db_;

    // Renders each type row as "column0:column1", then + if ticked or - otherwise, with rows
    // joined by a blank. For example, an unticked first row with an empty type reads "1:  -".
    static QString types(QTreeWidget* l) {
        QStringList out;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(0) + ":" + l->topLevelItem(i)->text(1) +
                       (l->topLevelItem(i)->checkState(0) == Qt::Checked ? "+" : "-");
        return out.join(' ');
    }

private slots:
    void init() {
        db_ = std::make_unique<TestDb>();
        dormfix::fill(*db_);
        db_->exec("INSERT INTO room_deduct_money (periodname, rno, Deduct_Money) VALUES ('P2','R1',80),('P1','R1',80),"
                  "('P1','R2',80)");
        db_->installAsHRConn("CHAN", "HR", "Chan");
    }
    void cleanup() { db_.reset(); }

    // The Enquiry menu offers the report beside the charge enquiry, checked like it.
    void opensWithPeriodsOnly() {
        RecordingPrompt prompt;
        QY_Deduct_Money w;
        // The list shows <ALL> first, then the periods found in the charges.
        QCOMPARE(support::items(w.cboPeriodname), (QStringList{"<ALL>", "P1", "P2"}));
        QCOMPARE(w.msfgDeptNo->rows(), 1);
        QCOMPARE(w.lstType->topLevelItemCount(), 0);
        // Before any search the result grid already has 19 columns, the last headed UPDATE_TIME.
        QCOMPARE(w.msfgResult->cols(), 19);
        QCOMPARE(w.msfgResult->textMatrix(0, 18), QString("UPDATE_TIME"));
        QVERIFY(!w.cmdViewChart->isEnabled());
        QVERIFY(!w.cmdExport->isEnabled());
        // No department is ticked yet.
        QCOMPARE(w.txtChoose->text(), QString("0"));
        QVERIFY(prompt.messages.isEmpty());
    }

    void captionsKeepTheirFractionalSize() {
        QY_Deduct_Money w;
        const QString captions[] = {QStringLiteral("Dept.No (Click A to select/de-select all)"),
                                    QStringLiteral("Period")};
        for (const QString& caption : captions) {
            QLabel* found = nullptr;
            for (QLabel* l : w.findChildren<QLabel*>())
                if (l->text() == caption) found = l;
            QVERIFY2(found, qPrintable(caption));
            // Both captions must keep 8.4 points exactly.
            QCOMPARE(found->font().pointSizeF(), 8.4);
        }
    }

    void ticksAndCounter() {
        RecordingPrompt prompt;
        QY_Deduct_Money w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        support::press(w.chkDept);
        support::press(w.chkDept);  // twice: the same lists
        QCOMPARE(prompt.texts(), QStringList{});
        FlexGrid* g = w.msfgDeptNo;
        // D3 lacks nothing; every listed department has its description.
        QCOMPARE(g->rows(), 4);
        QCOMPARE(g->textMatrix(1, 1), QString("D1"));
        QCOMPARE(g->textMatrix(1, 2), QString("Line 1"));
        // All three types start ticked: first the empty type shown as two blanks, then the two
        // named types.
        QCOMPARE(types(w.lstType), QString::fromUtf8("1:  + 2:员工+ 3:职员+"));

        // Clicking the tick column of row 2 ticks D2 and sets the counter to 1.
        support::clickCell(g, 2, 0);
        QCOMPARE(support::tickedKeys(g), QStringList{"D2"});
        QCOMPARE(w.txtChoose->text(), QString("1"));
        support::clickHeaderCell(g, 0);  // each row toggled by itself
        // The header click inverts each row, so D2 goes off, D1 and D3 come on, and the counter
        // reads 2.
        QCOMPARE(support::tickedKeys(g), (QStringList{"D1", "D3"}));
        QCOMPARE(w.txtChoose->text(), QString("2"));
        support::clickCell(g, 1, 1);  // not the tick column
        QCOMPARE(support::tickedKeys(g), (QStringList{"D1", "D3"}));

        // The second type is unticked by code, and then the header of the tick column is clicked,
        // which inverts each type: 1 and 3 go off, and 2 comes back on.
        w.lstType->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        QHeaderView* h = w.lstType->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
        QCOMPARE(types(w.lstType), QString::fromUtf8("1:  - 2:员工+ 3:职员-"));
        // Ticking alone does not enable export.
        QVERIFY(!w.cmdExport->isEnabled());
    }

    // A type shorter than two characters is padded with blanks (no type at all gives
    // two blanks); a longer one is shown whole, never cut.
    void typesArePaddedNotCut() {
        db_->exec("DELETE FROM hrt_employee");
        // R7 has no type, R8 has a one-character type and R9 has a long one.
        db_->exec("INSERT INTO hrt_employee (rno, empno, rname, C14) VALUES ('R7','E7','A',NULL), ('R8','E8','B','X'), "
                  "('R9','E9','C','TEMPORARY')");
        RecordingPrompt prompt;
        QY_Deduct_Money w;
        support::press(w.chkDept);
        QStringList shown;
        for (int i = 0; i < w.lstType->topLevelItemCount(); ++i) shown << w.lstType->topLevelItem(i)->text(1);
        // The list is sorted here because its order is not under test.
        shown.sort();
        QCOMPARE(shown, (QStringList{"  ", "TEMPORARY", "X "}));
    }

    void chartAndExportFindNothing() {
        RecordingPrompt prompt;
        QY_Deduct_Money w;
        w.cmdViewChart_Click();  // called, not pressed: without rows both buttons are disabled
        w.cmdExport_Click();
        // The chart's message ends with an ellipsis, while the export's does not and uses the
        // Information icon.
        QCOMPARE(prompt.texts(), (QStringList{"No data can be found...", "No data can be found"}));
        QCOMPARE(prompt.messages[1].icon, ui::Icon::Information);
    }
};

QTEST_MAIN(TestDeductMoneyReport)
#include "test_deduct_money_report.moc"
