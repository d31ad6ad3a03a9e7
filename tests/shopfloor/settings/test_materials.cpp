// The material information window: material ids by the database's day, across a day
// change and a collision with another workstation; vendors looked up and added with
// their material in one transaction; the checks of New, Edit and Delete; the list of the
// newest or of all materials, its sorting and export.

#include "MaterialKit.h"
#include "shell/frame/frmMain.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/settings/OPT_CHG_Materiel.h"
#include "shopfloor/settings/Register.h"
#include "shopfloor/settings/Set_Comp_Link.h"
#include "support/Drive.h"
#include "support/MenuCommand.h"
#include "support/RecordingSpreadsheet.h"
#include "support/Workstations.h"

using shell::frmMain;
using shopfloor::settings::OPT_CHG_Materiel;
using shopfloor::settings::registerSettingsScreens;
using shopfloor::settings::Set_Comp_Link;

using namespace matkit;

namespace {

// Object names whose enabled state the tests read, in this order. The expected strings such as
// kBrowse and kNew list the enabled names in the same order.
const QStringList kControls = {"cmdNew",      "cmdEdit",   "cmdDelete", "cmdSave",    "cmdCancel", "cmdexport",
                               "cmdPrint",    "cmdExit",   "LvData",    "chkViewAll", "txtLink",   "txtComp",
                               "cboProcID",   "cboVDname", "txtVDdesc", "txtVDLot",   "txtVDPN",   "txtRef",
                               "txtPolarity", "txtShip",   "txtRT"};

QString enabledNow(QWidget* w) { return enabledOf(w, kControls); }

// Browse state with materials listed. With an empty list, Edit, Delete and export stay disabled as
// well.
const QString kBrowse = "cmdNew cmdEdit cmdDelete cmdexport cmdPrint cmdExit LvData chkViewAll";
// New state: the id box is not in the list because New fills it and the user cannot type into it.
// Edit, Delete and export are closed.
const QString kNew =
    "cmdSave cmdCancel cmdPrint cmdExit txtComp cboProcID cboVDname txtVDdesc txtVDLot txtVDPN txtRef txtPolarity "
    "txtShip txtRT";

// Fills the boxes of a new material; the vendor box is left with Tab.
void fillNew(QWidget* w, const QString& vendor, const QString& pn, const QString& code = "C1") {
    type(box(w, "txtComp"), code);
    type(combo(w, "cboVDname"), vendor);
    // Leaving the vendor box with Tab triggers the vendor lookup. A known vendor locks its
    // part-number box; an unknown one opens it.
    QTest::keyClick(combo(w, "cboVDname")->lineEdit(), Qt::Key_Tab);
    // The part number is typed only into an open box. For a known vendor the stored number stays.
    if (box(w, "txtVDPN")->isEnabled()) type(box(w, "txtVDPN"), pn);
}

// The hook is static and outlives a test. Clearing it after each slot keeps a lambda that captured
// another test's locals from running later.
void clearHook() { Set_Comp_Link::beforeMaterialInsert() = nullptr; }

// What the window says once a save has stored its new material under another id than
// the one it showed.
QString storedAs(const QString& stored, const QString& shownId) {
    // Names the stored id three times and the shown id three times, telling the user to print
    // labels again under the stored id.
    return "The material was stored as " + stored + ", not as " + shownId +
           ": another workstation stored a material as " + shownId + " meanwhile. The Material ID box now shows " +
           stored + ". Labels printed for " + shownId +
           " belong to that other material: print this material's labels again with " + stored + ". [exclamation]";
}

// The Material ID box and the id of the material chosen in the list ("" for none).
QString idsShown(QWidget* w) {
    // After a reload the current item can still be set while unselected, so only a selected item
    // counts. Column 1 holds the material id, since column 0 is hidden.
    const QTreeWidgetItem* it = list(w)->currentItem();
    return box(w, "txtLink")->text() + " / " + (it && it->isSelected() ? it->text(1) : QString());
}

// The expected refusal in full, checked word for word, including how to restore row 00000.
const QString kNoIncomingProcess =
    "Nothing was saved: the process 00000 (INCOMING, the incoming step of every lot) is missing from the process "
    "list (proc_list) of this database. Saves of new serial numbers, material ids and packing lot numbers take "
    "turns on its row, so that two workstations never store one number twice; without it none of them can be "
    "saved. Add it again in Shop Floor > Master Data > Process List: Process ID 00000, description INCOMING; then save "
    "again. "
    "[critical]";

}  // namespace

class TestMaterials : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls cleanup after every test function, including failed ones, so the hook never
    // leaks into the next slot.
    void cleanup() { clearHook(); }

    void idRule_data();
    void idRule();
    void idRuleStopsAfter9999();
    void newNumbersByTheDatabaseDay();
    void saveKeepsTheIdOfNew_data();
    void saveKeepsTheIdOfNew();
    void collisionAtTheInsertTakesTheNextNumber();
    void vendorGoesWithAFailedMaterial();
    void vendorLookupLocksItsBoxes();
    void newChecks_data();
    void newChecks();
    void newMaterialAsTyped();
    void typedBoxesTakeWhatTheirColumnsHold();
    void editChangesTheVendorForAllItsMaterials();
    void editNeedsAMaterial();
    void failedEditLeavesNothingHalf();
    void racesWithAnotherWorkstation_data();
    void racesWithAnotherWorkstation();
    void newMaterialsAtTheSameMoment_data();
    void newMaterialsAtTheSameMoment();
    void newOnTwoWindowsAtOnce();
    void newMaterialWithoutTheIncomingProcess();
    void deleteThroughSave_data();
    void deleteThroughSave();
    void listOfTheNewestOrAll();
    void headerClicksSortBothWays();
    void exportWritesTheList();
    void commandsOpenTheWindows_data();
    void commandsOpenTheWindows();
};

// An id is the year's last digit, the month and the day, then a four-digit running number. So 14
// Aug 2017 gives 70814 and its first id is 708140001.
void TestMaterials::idRule_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("highest");
    QTest::addColumn<QString>("id");
    QTest::newRow("first of the day") << QDate(2017, 8, 14) << ""
                                      << "708140001";
    QTest::newRow("next of the day") << QDate(2017, 8, 14) << "708140057"
                                     << "708140058";
    // Only the last digit of the year enters the id, so 14 Aug 2027 shares the prefix 70814 with
    // 2017 and continues after 708140057.
    QTest::newRow("ten years on, after the earlier day") << QDate(2027, 8, 14) << "708140057"
                                                         << "708140058";
    // The year 2020 gives a leading 0: 5 Jan 2020 becomes 00105, then 0001.
    QTest::newRow("year ending in 0") << QDate(2020, 1, 5) << ""
                                      << "001050001";
    // The running number can reach 9999; 9998 is followed by 9999.
    QTest::newRow("last of the day") << QDate(2024, 12, 31) << "412319998"
                                     << "412319999";
}

void TestMaterials::idRule() {
    QFETCH(QDate, day);
    QFETCH(QString, highest);
    QFETCH(QString, id);
    // idAfter takes the prefix and the highest id stored so far, or an empty string when the day
    // has none.
    QCOMPARE(shopfloor::settings::idAfter(shopfloor::settings::idPrefix(day), highest), id);
}

void TestMaterials::idRuleStopsAfter9999() {
    // A tenth character would not fit the id.
    QVERIFY_THROWS_EXCEPTION(db::DbError, shopfloor::settings::idAfter("70814", "708149999"));
}

void TestMaterials::newNumbersByTheDatabaseDay() {
    MaterialFixture f;
    f.vendor("V1", "Vendor 1", "PN1");
    // The prefix comes from the database's date, not the test machine's, so the expectations match
    // what the window computes.
    const QString prefix = f.todayPrefix();
    auto w = open<Set_Comp_Link>();
    QCOMPARE(w->windowTitle(), QString("Setting - Material Information"));
    // With no materials listed, Edit, Delete and export stay disabled.
    QCOMPARE(enabledNow(w.get()), QString("cmdNew cmdPrint cmdExit LvData chkViewAll"));
    press(w.get(), "cmdNew");
    QCOMPARE(box(w.get(), "txtLink")->text(), prefix + "0001");
    QCOMPARE(enabledNow(w.get()), kNew);
    // New puts the cursor in the code box.
    QCOMPARE(QApplication::focusWidget(), box(w.get(), "txtComp"));
    press(w.get(), "cmdCancel");
    // Cancel clears the id New had filled in.
    QCOMPARE(box(w.get(), "txtLink")->text(), QString());

    // An id of the same day ten years ago counts as the day's highest.
    f.material(prefix + "0057", "V1");
    // 912310001 carries another prefix, so only the 0057 id of today's prefix counts, and New
    // offers 0058.
    f.material("912310001", "V1");
    press(w.get(), "cmdNew");
    QCOMPARE(box(w.get(), "txtLink")->text(), prefix + "0058");
}

// A save keeps the id New showed if it is still free. Otherwise it takes the next number under
// today's prefix, not the prefix of the day New ran.
void TestMaterials::saveKeepsTheIdOfNew_data() {
    QTest::addColumn<QString>("atNew");  // "" keeps the id New numbered
    QTest::addColumn<bool>("takenMeanwhile");
    QTest::addColumn<QString>("saved");  // "+1": the day's next number
    QTest::newRow("begun before midnight") << "708140005" << false << "708140005";
    // An id from before midnight that was taken meanwhile gives today's first number, 0001, not
    // 708140006.
    QTest::newRow("begun before midnight, taken meanwhile") << "708140005" << true << "today 0001";
    // Today's 0001 taken meanwhile gives 0002.
    QTest::newRow("today's, taken meanwhile") << "" << true << "today 0002";
}

void TestMaterials::saveKeepsTheIdOfNew() {
    QFETCH(QString, atNew);
    QFETCH(bool, takenMeanwhile);
    QFETCH(QString, saved);
    MaterialFixture f;
    f.vendor("V1", "Vendor 1", "PN1");
    const QString today = f.todayPrefix();
    // Expands "today " into the database day's prefix, so "today 0002" becomes that prefix
    // followed by 0002.
    saved.replace("today ", today);
    auto w = open<Set_Comp_Link>();
    press(w.get(), "cmdNew");
    QCOMPARE(box(w.get(), "txtLink")->text(), today + "0001");
    // Writing an earlier day's id into the box stands for New having numbered before midnight.
    if (!atNew.isEmpty()) box(w.get(), "txtLink")->setText(atNew);  // New ran on the day before
    fillNew(w.get(), "V1", "");
    const QString id = box(w.get(), "txtLink")->text();
    // Another material takes the shown id between New and Save.
    if (takenMeanwhile) f.material(id, "V1", "OTHER");
    press(w.get(), "cmdSave");
    // Told only when the id stored is not the one shown; the window then shows it.
    QCOMPARE(shown(f.prompt), takenMeanwhile ? QStringList{storedAs(saved, id)} : QStringList());
    // After a plain save both the box and the selection are empty. After a renumbered save both
    // show the stored id, so the user sees the material under its real id.
    QCOMPARE(idsShown(w.get()), takenMeanwhile ? saved + " / " + saved : QString(" / "));
    QCOMPARE(f.column("SELECT comp_id FROM component_list WHERE comp_code = 'C1'"), QStringList{saved});
    QCOMPARE(enabledNow(w.get()), kBrowse);
}

void TestMaterials::collisionAtTheInsertTakesTheNextNumber() {
    MaterialFixture f;
    // The collision is made between the window's check and its insert, so only a unique key on the
    // id can stop the second insert.
    if (f.db.withoutKeys()) QSKIP("only the key stops a writer that takes no lock, and this database has none");
    f.vendor("V1", "Vendor 1", "PN1");
    const QString today = f.todayPrefix();
    auto w = open<Set_Comp_Link>();
    press(w.get(), "cmdNew");
    fillNew(w.get(), "V1", "");
    // Another workstation stores the same id after the check, before the insert.
    QStringList tried;
    // The hook runs with each id just before the insert. On the first call it stores OTHER under
    // that id, so the window's insert collides and must retry.
    Set_Comp_Link::beforeMaterialInsert() = [&](const QString& id) {
        if (tried.isEmpty()) f.material(id, "V1", "OTHER");
        tried << id;
    };
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{storedAs(today + "0002", today + "0001")});
    QCOMPARE(idsShown(w.get()), today + "0002 / " + today + "0002");
    // Exactly one retry, with the next number, and no further attempt once that insert succeeds.
    QCOMPARE(tried, (QStringList{today + "0001", today + "0002"}));
    QCOMPARE(f.column("SELECT comp_code FROM component_list ORDER BY comp_id"), (QStringList{"OTHER", "C1"}));
    // The list shows the newest id first, with the renumbered material at the top.
    QCOMPARE(listColumn(list(w.get()), 1), (QStringList{today + "0002", today + "0001"}));
}

void TestMaterials::vendorGoesWithAFailedMaterial() {
    MaterialFixture f;
    // Any insert into component_list with the code BAD fails, which happens after the new vendor
    // NEWV has been written in the same transaction.
    f.failOn("component_list", "INSERT", "comp_code", "BAD");
    auto w = open<Set_Comp_Link>();
    press(w.get(), "cmdNew");
    fillNew(w.get(), "NEWV", "NPN", "BAD");
    press(w.get(), "cmdSave");
    QCOMPARE(f.prompt.messages.size(), 1);
    // The database error text is cut short and ends in " ...", under the title Information.
    QVERIFY(f.prompt.messages[0].text.endsWith(" ..."));
    QCOMPARE(f.prompt.messages[0].title, QString("Information"));
    // Neither the vendor nor the material stays.
    QCOMPARE(f.count("SELECT count(*) FROM vendor_list"), 0);
    QCOMPARE(f.count("SELECT count(*) FROM component_list"), 0);
    // Browsing, the boxes keep their texts; "View All" waits for Cancel.
    QCOMPARE(enabledNow(w.get()), "cmdNew cmdPrint cmdExit LvData");
    QCOMPARE(box(w.get(), "txtComp")->text(), QString("BAD"));
    press(w.get(), "cmdNew");
    press(w.get(), "cmdCancel");
    QVERIFY(child<QWidget>(w.get(), "chkViewAll")->isEnabled());
}

void TestMaterials::vendorLookupLocksItsBoxes() {
    MaterialFixture f;
    f.vendor("V1", "Vendor 1", "PN1");
    // V2 is stored with a null part number.
    f.vendor("V2", "Vendor 2", QVariant(QMetaType(QMetaType::QString)));
    auto w = open<Set_Comp_Link>();
    // The window must be active for typed keys, Enter and focus changes to reach its boxes.
    w->activateWindow();
    QLineEdit* desc = box(w.get(), "txtVDdesc");
    QLineEdit* pn = box(w.get(), "txtVDPN");
    QComboBox* vendor = combo(w.get(), "cboVDname");
    press(w.get(), "cmdNew");
    QCOMPARE(vendor->count(), 2);

    // Typed (upper-cased as typed), then Enter.
    type(vendor, "v1");
    QCOMPARE(vendor->currentText(), QString("V1"));
    // Enter runs the same lookup as leaving the box.
    QTest::keyClick(vendor->lineEdit(), Qt::Key_Return);
    QCOMPARE(desc->text(), QString("Vendor 1"));
    QCOMPARE(pn->text(), QString("PN1"));
    QVERIFY(!desc->isEnabled() && !pn->isEnabled());
    // Locked boxes are shaded with the grey E0E0E0 as their disabled background.
    QCOMPARE(pn->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xE0, 0xE0, 0xE0));

    // A new vendor: the boxes open for its values.
    vendor->lineEdit()->clear();
    type(vendor, "v9");
    // An unknown vendor clears the description and part number and opens their boxes for new
    // values.
    QTest::keyClick(vendor->lineEdit(), Qt::Key_Tab);
    QCOMPARE(desc->text(), QString());
    QVERIFY(desc->isEnabled() && pn->isEnabled());

    // Picked from the list: a known vendor without part number cannot take a material.
    QVERIFY(support::pick(vendor, "V2"));
    QCOMPARE(desc->text(), QString("Vendor 2"));
    QCOMPARE(pn->text(), QString());
    // The part-number box stays locked even though V2 has no number, so this material cannot get
    // one and Save refuses it.
    QVERIFY(!pn->isEnabled());
    type(box(w.get(), "txtComp"), "C1");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{"Please enter the Vendor Part No"});

    // Left empty: open and empty again.
    vendor->lineEdit()->clear();
    vendor->lineEdit()->setFocus();
    // Leaving an empty vendor box opens the boxes again, as for an unknown vendor.
    QTest::keyClick(vendor->lineEdit(), Qt::Key_Tab);
    QVERIFY(desc->isEnabled() && pn->isEnabled());
}

// New's checks run in order: id, vendor, then part number. Text made only of spaces counts as
// empty for both the vendor and the part number.
void TestMaterials::newChecks_data() {
    QTest::addColumn<bool>("withId");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("pn");
    QTest::addColumn<QString>("message");
    QTest::newRow("no id") << false << "V9"
                           << "P9"
                           << "Please enter the Link ID";
    QTest::newRow("no vendor") << true << ""
                               << "P9"
                               << "Please choose the Vendor Name";
    QTest::newRow("blank vendor") << true << "  "
                                  << "P9"
                                  << "Please choose the Vendor Name";
    QTest::newRow("no part number") << true << "V9"
                                    << " "
                                    << "Please enter the Vendor Part No";
}

void TestMaterials::newChecks() {
    QFETCH(bool, withId);
    QFETCH(QString, vendor);
    QFETCH(QString, pn);
    QFETCH(QString, message);
    MaterialFixture f;
    auto w = open<Set_Comp_Link>();
    press(w.get(), "cmdNew");
    // Clearing the id New filled in shows the id check, which still calls it "Link ID".
    if (!withId) box(w.get(), "txtLink")->clear();
    fillNew(w.get(), vendor, pn);
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{message});
    // The refusals carry no title, and nothing is written.
    QCOMPARE(f.prompt.messages[0].title, QString());
    QCOMPARE(f.count("SELECT count(*) FROM vendor_list"), 0);
    QCOMPARE(f.count("SELECT count(*) FROM component_list"), 0);
    // The window stays in New with the typed code kept, so the user can correct the entry and save
    // again.
    QCOMPARE(enabledNow(w.get()), kNew);
    QCOMPARE(box(w.get(), "txtComp")->text(), QString("C1"));
}

void TestMaterials::newMaterialAsTyped() {
    MaterialFixture f;
    auto w = open<Set_Comp_Link>();
    w->activateWindow();
    press(w.get(), "cmdNew");
    const QString id = box(w.get(), "txtLink")->text();
    type(box(w.get(), "txtComp"), "Paste 1");
    type(combo(w.get(), "cboProcID"), "p1");
    // The process box uppercases "p1" and, when left, settles on the matching list entry P1.
    type(combo(w.get(), "cboVDname"), "newv");  // leaving the process box picks "P1"
    QCOMPARE(combo(w.get(), "cboProcID")->currentText(), QString("P1"));
    QTest::keyClick(combo(w.get(), "cboVDname")->lineEdit(), Qt::Key_Tab);
    type(box(w.get(), "txtVDdesc"), "New one");
    // The trailing space is kept: the lot number is stored exactly as typed.
    type(box(w.get(), "txtVDLot"), "LOT 7 ");
    type(box(w.get(), "txtVDPN"), "NPN");
    type(box(w.get(), "txtRef"), "R9");
    type(box(w.get(), "txtPolarity"), "Notch up");
    type(box(w.get(), "txtShip"), "2024/05/06");
    type(box(w.get(), "txtRT"), "RT-1");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());

    const db::Recordset m = f.db.personnel().query(
        "SELECT comp_code, vendor_lot_no, vendor_id, ship_date, rt_no, ref_designator, polarity_check, proc_id, "
        "update_user, update_time FROM component_list WHERE comp_id = ?",
        {id});
    QCOMPARE(m.RecordCount(), 1);
    // The vendor id "newv" is stored uppercased; everything else keeps the case it was typed in.
    // Column 9, the update time, is checked against the database clock below.
    QCOMPARE(m.row(0).mid(0, 9),
             (QVector<QVariant>{"Paste 1", "LOT 7 ", "NEWV", "2024/05/06", "RT-1", "R9", "Notch up", "P1", "ADMIN"}));
    QVERIFY(f.secondsFromDbNow(m.at(0, 9)) < 120);
    const db::Recordset v = f.db.personnel().query("SELECT vendor_desc, vendor_pn, update_user FROM vendor_list");
    QCOMPARE(v.row(0), (QVector<QVariant>{"New one", "NPN", "ADMIN"}));
    QCOMPARE(listColumn(list(w.get()), 1), QStringList{id});
    // List column 13 shows the user's name instead of the id stored as update_user.
    QCOMPARE(listColumn(list(w.get()), 13), QStringList{"Administrator"});
    QCOMPARE(box(w.get(), "txtLink")->text(), QString());
    QCOMPARE(enabledNow(w.get()), kBrowse);

    // A process that is not in the list empties the box: the material has none.
    press(w.get(), "cmdNew");
    const QString second = box(w.get(), "txtLink")->text();
    // "zz" matches no process, so leaving the box empties it and the material is stored with a
    // null proc_id.
    type(combo(w.get(), "cboProcID"), "zz");
    fillNew(w.get(), "NEWV", "");
    QCOMPARE(combo(w.get(), "cboProcID")->currentText(), QString());
    press(w.get(), "cmdSave");
    QCOMPARE(f.count("SELECT count(*) FROM component_list WHERE comp_id = ? AND proc_id IS NULL", {second}), 1);
}

// The typed vendor goes into columns of 30 characters: its box takes no more, so the
// save stores what was shown, on every database.
void TestMaterials::typedBoxesTakeWhatTheirColumnsHold() {
    MaterialFixture f;
    auto w = open<Set_Comp_Link>();
    w->activateWindow();
    press(w.get(), "cmdNew");
    const QString id = box(w.get(), "txtLink")->text();
    // 40 characters are typed, but the box accepts 30 and uppercases them, so the stored vendor id
    // matches what was shown.
    fillNew(w.get(), QString(40, 'v'), "NPN");
    QCOMPARE(combo(w.get(), "cboVDname")->currentText(), QString(30, 'V'));
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());
    QCOMPARE(f.count("SELECT count(*) FROM component_list WHERE comp_id = ? AND vendor_id = ?", {id, QString(30, 'V')}),
             1);
    QCOMPARE(f.count("SELECT count(*) FROM vendor_list WHERE vendor_id = ?", {QString(30, 'V')}), 1);
}

void TestMaterials::editChangesTheVendorForAllItsMaterials() {
    MaterialFixture f;
    f.vendor("V1", "Vendor 1", "PN1");
    f.material("401010001", "V1", "A", "P1");
    f.material("401010002", "V1", "B", "P2");
    auto w = open<Set_Comp_Link>();
    // The list is newest first, so item 1 is the lower id, 401010001.
    clickItem(list(w.get()), 1);  // the lower id
    QCOMPARE(box(w.get(), "txtLink")->text(), QString("401010001"));
    QCOMPARE(combo(w.get(), "cboProcID")->currentText(), QString("P1"));
    QCOMPARE(combo(w.get(), "cboVDname")->currentText(), QString("V1"));
    QCOMPARE(box(w.get(), "txtVDPN")->text(), QString("PN1"));
    QCOMPARE(enabledNow(w.get()), kBrowse);
    press(w.get(), "cmdEdit");
    // In Edit the vendor id is locked but its description, lot and part number are open. These
    // belong to the vendor row and are shared by all its materials.
    QCOMPARE(enabledNow(w.get()),
             QString("cmdSave cmdCancel cmdPrint cmdExit txtComp cboProcID txtVDdesc txtVDLot txtVDPN txtRef "
                     "txtPolarity txtShip txtRT"));
    // Emptying the description stores NULL in the vendor row.
    retype(box(w.get(), "txtVDdesc"), "");
    retype(box(w.get(), "txtComp"), "A2");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());
    QCOMPARE(f.column("SELECT comp_code FROM component_list ORDER BY comp_id"), (QStringList{"A2", "B"}));
    // Each material keeps its own process; only the code of the edited material changes.
    QCOMPARE(f.column("SELECT proc_id FROM component_list ORDER BY comp_id"), (QStringList{"P1", "P2"}));
    QCOMPARE(f.count("SELECT count(*) FROM vendor_list WHERE vendor_desc IS NULL AND update_user = 'ADMIN'"), 1);
    // Column 5, the vendor description, is empty on both rows because both read the one vendor
    // row.
    QCOMPARE(listColumn(list(w.get()), 5), (QStringList{"", ""}));
}

void TestMaterials::editNeedsAMaterial() {
    MaterialFixture f;
    f.vendor("V1", "Vendor 1", "PN1");
    f.material("401010001", "V1");
    auto w = open<Set_Comp_Link>();
    press(w.get(), "cmdEdit");
    QCOMPARE(enabledNow(w.get()), kBrowse);
    // Edit with no material chosen does nothing and the window stays in Browse.
    QCOMPARE(w->EditMode, shell::Mode::Browse);
}

void TestMaterials::failedEditLeavesNothingHalf() {
    MaterialFixture f;
    f.vendor("V1", "Vendor 1", "PN1");
    f.material("401010001", "V1", "A", "P1");
    // Any update of component_list that writes the code BAD fails.
    f.failOn("component_list", "UPDATE", "comp_code", "BAD");
    auto w = open<Set_Comp_Link>();
    clickItem(list(w.get()), 0);
    // This material is stored after the window read its list, so it shows only once the list is
    // read again.
    f.material("401010002", "V1", "B", "P2");  // stored meanwhile: shows once the list is read again
    press(w.get(), "cmdEdit");
    retype(box(w.get(), "txtComp"), "BAD");
    QStringList listedAtTheBox;
    // The error box fires this callback, which records the list as it stands while the box is
    // shown.
    f.prompt.onMessage = [&](const RecordedMessage&) { listedAtTheBox = listColumn(list(w.get()), 1); };
    press(w.get(), "cmdSave");
    QCOMPARE(f.prompt.messages.size(), 1);
    QVERIFY(f.prompt.messages[0].text.endsWith(" ..."));
    // The box comes over the reloaded list.
    QCOMPARE(listedAtTheBox, (QStringList{"401010002", "401010001"}));
    // After the reload the failed material is still the one shown, with its process and vendor, so
    // the next Edit starts from the material as it was.
    QCOMPARE(box(w.get(), "txtLink")->text(), QString("401010001"));
    QCOMPARE(combo(w.get(), "cboProcID")->currentText(), QString("P1"));
    QCOMPARE(combo(w.get(), "cboVDname")->currentText(), QString("V1"));

    // A next Edit saves the material whole: its process and its vendor stay.
    press(w.get(), "cmdEdit");
    retype(box(w.get(), "txtComp"), "A2");
    retype(box(w.get(), "txtVDdesc"), "Vendor one");
    press(w.get(), "cmdSave");
    // The count stays at one: the second save succeeded without a new message.
    QCOMPARE(f.prompt.messages.size(), 1);
    QCOMPARE(f.column("SELECT comp_code || '/' || proc_id FROM component_list WHERE comp_id = '401010001'"),
             QStringList{"A2/P1"});
    QCOMPARE(f.column("SELECT vendor_desc FROM vendor_list"), QStringList{"Vendor one"});
}

void TestMaterials::racesWithAnotherWorkstation_data() {
    QTest::addColumn<QString>("press");  // the button both press
    QTest::addColumn<QString>("other");  // what the other workstation writes meanwhile
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("materials");  // comp_id code process vendor, afterwards
    QTest::addColumn<shell::Mode>("mode");
    // Two rows share this refusal. A change to the material's vendor row counts as a change of the
    // material too.
    const QString changed = "Nothing was saved: the material 401010001 was changed on another workstation "
                            "meanwhile. The list has been reloaded; choose the material and edit it again. "
                            "[exclamation]";
    QTest::newRow("Edit, nothing meanwhile")
        << "Edit"
        << "" << QStringList() << QStringList{"401010001 A2 P1 V1"} << shell::Mode::Browse;
    // Both workstations edit the material; the other's OTHER stays and A2 is dropped.
    QTest::newRow("Edit, both edit the material")
        << "Edit"
        << "material" << QStringList{changed} << QStringList{"401010001 OTHER P1 V1"} << shell::Mode::Browse;
    QTest::newRow("Edit, the vendor edited meanwhile")
        << "Edit"
        << "vendor" << QStringList{changed} << QStringList{"401010001 A P1 V1"} << shell::Mode::Browse;
    QTest::newRow("Edit, the material deleted meanwhile")
        << "Edit"
        << "delete"
        << QStringList{"Nothing was saved: the material 401010001 is no longer there. Another workstation may have "
                       "deleted it meanwhile; the list has been reloaded. [exclamation]"}
        << QStringList() << shell::Mode::Browse;
    // The other workstation deletes the row between this window's confirmation and its delete, so
    // both the question and the refusal are shown.
    QTest::newRow("Delete, both delete it")
        << "Delete"
        << "delete"
        << QStringList{"Confirm to delete? [yes/no]",
                       "Nothing was deleted: the row is no longer there. Another workstation may have deleted it "
                       "meanwhile; the list has been reloaded. [exclamation]"}
        << QStringList() << shell::Mode::Browse;
    // The other workstation adds the same new vendor. The window stays in New and stores nothing,
    // and the existing material is unchanged.
    QTest::newRow("New, both add the vendor")
        << "New"
        << "vendor taken"
        << QStringList{"Nothing was saved: the vendor NEWV was added on another workstation meanwhile, with its own "
                       "description and part number. Leave the Vendor ID box to see them, then save again. "
                       "[exclamation]"}
        << QStringList{"401010001 A P1 V1"} << shell::Mode::New;
}

void TestMaterials::racesWithAnotherWorkstation() {
    QFETCH(QString, press);
    QFETCH(QString, other);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, materials);
    QFETCH(shell::Mode, mode);
    MaterialFixture f;
    f.vendor("V1", "Vendor 1", "PN1");
    f.material("401010001", "V1", "A", "P1");
    // Inserting vendor NEWV fails, which stands for the other workstation having added that vendor
    // first.
    if (other == "vendor taken") f.failOn("vendor_list", "INSERT", "vendor_id", "NEWV", true);
    auto w = open<Set_Comp_Link>();

    OtherWorkstation there(f.db);
    const db::Session s = there.shopFloor();
    // Runs the other workstation's statement for rows that write something. "vendor taken" is
    // handled by failOn instead.
    const auto act = [&] {
        if (other == "material") s.execute("UPDATE component_list SET comp_code = 'OTHER'");
        else if (other == "vendor") s.execute("UPDATE vendor_list SET vendor_pn = 'PN9'");
        else if (other == "delete") s.execute("DELETE FROM component_list");
    };
    if (press == "Edit") {
        // The fetched column named press hides the helper, so the helper is called as
        // ::support::press.
        clickItem(list(w.get()), 0);
        ::support::press(w.get(), "cmdEdit");
        retype(box(w.get(), "txtComp"), "A2");
        act();  // this workstation holds nothing while its user types
        ::support::press(w.get(), "cmdSave");
    } else if (press == "Delete") {
        clickItem(list(w.get()), 0);
        // The other workstation's statement runs when the confirmation question appears, between
        // the user's answer and the delete.
        f.prompt.onMessage = onceOn("Confirm to delete?", act);
        ::support::press(w.get(), "cmdDelete");
    } else {
        ::support::press(w.get(), "cmdNew");
        fillNew(w.get(), "NEWV", "NPN");
        ::support::press(w.get(), "cmdSave");
    }
    QCOMPARE(shown(f.prompt), messages);
    QCOMPARE(f.column("SELECT comp_id || ' ' || comp_code || ' ' || proc_id || ' ' || vendor_id FROM component_list"),
             materials);
    QCOMPARE(w->EditMode, mode);
    // The window is back in Browse when New is the first enabled command. Otherwise it stayed in
    // New and must keep the typed code.
    if (mode == shell::Mode::Browse) QCOMPARE(enabledNow(w.get()).startsWith("cmdNew"), true);
    else QCOMPARE(box(w.get(), "txtComp")->text(), QString("C1"));  // what was typed stays
}

// Two workstations save a new material at the same moment: the second waits for the
// first, then takes the next id, shows it and says so, or is told of the vendor both
// typed as new; nothing is stored twice, on a database without keys too.
void TestMaterials::newMaterialsAtTheSameMoment_data() {
    // The second workstation is this window, and its save starts while the other session holds the
    // number series.
    QTest::addColumn<QString>("vendor");         // the vendor both type
    QTest::addColumn<QStringList>("messages");   // "today" for the day's prefix
    QTest::addColumn<QStringList>("materials");  // running number, code, vendor
    QTest::addColumn<QStringList>("vendors");
    QTest::addColumn<QString>("after");  // Material ID box / chosen list item
    // Both type V1: the other stores 0001, and the window waits, then stores 0002 and says so.
    QTest::newRow("one id") << "V1" << QStringList{storedAs("today0002", "today0001")}
                            << QStringList{"0001 OTHER V1", "0002 C1 V1"} << QStringList{"V1 Vendor 1 PN1"}
                            << "today0002 / today0002";
    // Both type NEWV as new: the other's vendor and material are stored, and the window stores
    // nothing. Its box keeps 0001 and nothing is selected.
    QTest::newRow("one new vendor")
        << "NEWV"
        << QStringList{"Nothing was saved: the vendor NEWV was added on another workstation meanwhile, with its own "
                       "description and part number. Leave the Vendor ID box to see them, then save again. "
                       "[exclamation]"}
        << QStringList{"0001 OTHER NEWV"} << QStringList{"NEWV Theirs TPN", "V1 Vendor 1 PN1"} << "today0001 / ";
}

void TestMaterials::newMaterialsAtTheSameMoment() {
    QFETCH(QString, vendor);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, materials);
    QFETCH(QStringList, vendors);
    QFETCH(QString, after);
    MaterialFixture f;
    // The embedded database runs one save at a time, so saves cannot overlap there.
    if (!f.db.isPostgres()) QSKIP("the embedded database lets one save begin at a time");
    f.vendor("V1", "Vendor 1", "PN1");
    const QString today = f.todayPrefix();
    // Replaces the placeholder "today" in the expected texts with the database day's prefix.
    messages.replaceInStrings("today", today);
    after.replace("today", today);
    auto w = open<Set_Comp_Link>();
    press(w.get(), "cmdNew");
    fillNew(w.get(), vendor, "NPN");
    // The other's save as the window writes a new material.
    bool otherLocked = false;
    whileAnotherSaves(
        f.db,
        [&](const db::Session& s) {
            // The other session takes its turn on the number series before choosing an id. The
            // check after the save confirms it got the turn.
            otherLocked = shopfloor::common::lockNumberSeries(s);
            if (vendor == "NEWV")
                s.execute("INSERT INTO vendor_list (vendor_id, vendor_desc, vendor_pn) VALUES (?, 'Theirs', 'TPN')",
                          {vendor});
            // The id is computed inside the other session after taking the turn, so it is today's
            // 0001.
            s.execute("INSERT INTO component_list (comp_id, comp_code, vendor_id) VALUES (?, 'OTHER', ?)",
                      {shopfloor::settings::NextMaterialId(s), vendor});
        },
        [&] { press(w.get(), "cmdSave"); });
    QVERIFY(otherLocked);
    QCOMPARE(shown(f.prompt), messages);
    QCOMPARE(idsShown(w.get()), after);
    QStringList stored;
    for (const QString& row :
         f.column("SELECT comp_id || ' ' || comp_code || ' ' || vendor_id FROM component_list ORDER BY comp_id")) {
        // Every stored id must carry today's prefix; the row is printed if one does not.
        QVERIFY2(row.startsWith(today), qPrintable(row));
        stored << row.mid(today.size());
    }
    QCOMPARE(stored, materials);
    QCOMPARE(f.column("SELECT vendor_id || ' ' || vendor_desc || ' ' || vendor_pn FROM vendor_list ORDER BY vendor_id"),
             vendors);
}

// Two workstations press New at the same moment and show one id, then save one after
// the other: the first keeps the id and is told nothing; the second stores the next id,
// shows its material under it and says which id it stored.
void TestMaterials::newOnTwoWindowsAtOnce() {
    MaterialFixture f;
    f.vendor("V1", "Vendor 1", "PN1");
    const QString today = f.todayPrefix();
    auto first = open<Set_Comp_Link>();
    auto second = open<Set_Comp_Link>();
    // Neither window has saved yet, so both offer 0001.
    for (QWidget* w : {static_cast<QWidget*>(first.get()), static_cast<QWidget*>(second.get())}) {
        press(w, "cmdNew");
        QCOMPARE(box(w, "txtLink")->text(), today + "0001");
    }
    // Each typed in its own window, the active one as the user types.
    showActive(*first);
    fillNew(first.get(), "V1", "", "FIRST");
    showActive(*second);
    fillNew(second.get(), "V1", "", "SECOND");
    press(first.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList());
    // The first save kept 0001 and cleared the box and selection.
    QCOMPARE(idsShown(first.get()), QString(" / "));
    press(second.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{storedAs(today + "0002", today + "0001")});
    QCOMPARE(idsShown(second.get()), today + "0002 / " + today + "0002");
    // The second window keeps its typed code while showing the renumbered id.
    QCOMPARE(box(second.get(), "txtComp")->text(), QString("SECOND"));
    QCOMPARE(enabledNow(second.get()), kBrowse);
    QCOMPARE(f.column("SELECT comp_id || ' ' || comp_code FROM component_list ORDER BY comp_id"),
             (QStringList{today + "0001 FIRST", today + "0002 SECOND"}));
}

// Without the incoming step's process row, which new material ids take turns on, a new
// material is refused in words that name the row and how to add it again: no vendor and
// no material is written, and the window keeps what was typed.
void TestMaterials::newMaterialWithoutTheIncomingProcess() {
    MaterialFixture f;
    // Removes the process row that new ids take turns on.
    f.db.exec("DELETE FROM proc_list WHERE proc_id = '00000'");
    auto w = open<Set_Comp_Link>();
    press(w.get(), "cmdNew");
    fillNew(w.get(), "NEWV", "NPN");
    press(w.get(), "cmdSave");
    QCOMPARE(shown(f.prompt), QStringList{kNoIncomingProcess});
    QCOMPARE(f.count("SELECT count(*) FROM vendor_list"), 0);
    QCOMPARE(f.count("SELECT count(*) FROM component_list"), 0);
    // The window stays in New with everything typed, so the user can save again once the row is
    // back.
    QCOMPARE(w->EditMode, shell::Mode::New);
    QCOMPARE(enabledNow(w.get()), kNew);
    QCOMPARE(box(w.get(), "txtComp")->text(), QString("C1"));
}

// Item 0 is the newest material, 401010002, so deleting it leaves 401010001. With nothing chosen,
// both stay.
void TestMaterials::deleteThroughSave_data() {
    QTest::addColumn<int>("item");  // -1: none shown
    QTest::addColumn<QStringList>("left");
    QTest::newRow("chosen") << 0 << QStringList{"401010001"};
    QTest::newRow("none shown") << -1 << QStringList{"401010002", "401010001"};
}

void TestMaterials::deleteThroughSave() {
    QFETCH(int, item);
    QFETCH(QStringList, left);
    MaterialFixture f;
    f.vendor("V1", "Vendor 1", "PN1");
    f.material("401010001", "V1");
    f.material("401010002", "V1");
    f.rows("component_chg_hist", "comp_id, proc_id, ltcc_pn, mc_id", {{"401010002", "P1", "A", "M1"}});
    auto w = open<Set_Comp_Link>();
    if (item >= 0) clickItem(list(w.get()), item);
    // The first confirmation is answered No and deletes nothing, as the count of 2 below shows.
    f.prompt.answers.enqueue(ui::Answer::No);
    press(w.get(), "cmdDelete");
    QCOMPARE(f.count("SELECT count(*) FROM component_list"), 2);
    // The second press asks again. Without a chosen material, even this confirmation leaves both
    // rows.
    press(w.get(), "cmdDelete");
    QCOMPARE(shown(f.prompt), (QStringList{"Confirm to delete? [yes/no]", "Confirm to delete? [yes/no]"}));
    QCOMPARE(listColumn(list(w.get()), 1), left);
    // The vendor and the change records stay.
    QCOMPARE(f.count("SELECT count(*) FROM vendor_list"), 1);
    // The deleted material's change record stays in component_chg_hist.
    QCOMPARE(f.count("SELECT count(*) FROM component_chg_hist"), 1);
    QCOMPARE(enabledNow(w.get()), kBrowse);
}

void TestMaterials::listOfTheNewestOrAll() {
    MaterialFixture f;
    f.vendor("V1", "Vendor 1", "PN1");
    // Pads the running number to four digits, giving 401010001 to 401010022.
    for (int i = 1; i <= 22; ++i) f.material(QStringLiteral("40101%1").arg(i, 4, 10, QLatin1Char('0')), "V1");
    f.material("001050001", "V1");  // a year ending in 0 ranks below the year ending in 9
    f.material("912310001", "V1");
    f.material("401019999", "GONE");  // its vendor row is missing
    auto w = open<Set_Comp_Link>();
    QStringList ids = listColumn(list(w.get()), 1);
    // Of 25 materials only the 20 newest are shown: 912310001, then 401010022 down to 401010004.
    QCOMPARE(ids.size(), 20);
    QCOMPARE(ids.first(), QString("912310001"));
    QCOMPARE(ids.last(), QString("401010004"));
    QCOMPARE(list(w.get())->headerItem()->text(10), QString("Ship Desc"));
    // Column 0 is hidden, which is why material ids are read from column 1.
    QVERIFY(list(w.get())->isColumnHidden(0));

    clickItem(list(w.get()), 0);
    press(w.get(), "chkViewAll");
    ids = listColumn(list(w.get()), 1);
    // View All shows 24 rows, the 22 of one day plus two others. 401019999 is missing because it
    // has no vendor row.
    QCOMPARE(ids.size(), 24);
    QCOMPARE(ids.last(), QString("001050001"));
    QVERIFY(!ids.contains("401019999"));
    // The material shown goes with the reload.
    QCOMPARE(box(w.get(), "txtLink")->text(), QString());
    // Columns 12 to 14 hold the user id, the user's name and the update time taken from the
    // fixture's material rows.
    QCOMPARE(listColumn(list(w.get()), 12).first(), QString("LEE"));
    QCOMPARE(listColumn(list(w.get()), 13).first(), QString("Lee Wai Man"));
    QCOMPARE(listColumn(list(w.get()), 14).first(), QString("2024-01-02 09:00:00"));
}

void TestMaterials::headerClicksSortBothWays() {
    MaterialFixture f;
    f.vendor("V1", "Vendor 1", "PN1");
    f.material("401010001", "V1", "B");
    f.material("401010002", "V1", "C");
    f.material("401010003", "V1", "A");
    auto w = open<Set_Comp_Link>();
    // The first click on a column sorts it ascending and the second click sorts it descending.
    clickHeader(list(w.get())->header(), 2);
    QCOMPARE(listColumn(list(w.get()), 2), (QStringList{"A", "B", "C"}));
    clickHeader(list(w.get())->header(), 2);
    QCOMPARE(listColumn(list(w.get()), 2), (QStringList{"C", "B", "A"}));
    clickHeader(list(w.get())->header(), 1);  // flips whichever column was clicked before
    QCOMPARE(listColumn(list(w.get()), 1), (QStringList{"401010001", "401010002", "401010003"}));
    press(w.get(), "cmdNew");
    press(w.get(), "cmdCancel");
    // New followed by Cancel reloads the list in its default order, newest id first.
    QCOMPARE(listColumn(list(w.get()), 1), (QStringList{"401010003", "401010002", "401010001"}));
}

void TestMaterials::exportWritesTheList() {
    MaterialFixture f;
    RecordingSpreadsheet sheet;
    f.vendor("V1", "Vendor 1", "PN1");
    f.material("401010001", "V1", "A", "P1");
    auto w = open<Set_Comp_Link>();
    press(w.get(), "cmdexport");
    // Export asks for confirmation first.
    QCOMPARE(shown(f.prompt), QStringList{"Confirm to export? [yes/no]"});
    QCOMPARE(sheet.rowTexts(1), (QStringList{"Material ID", "Material Code", "Process ID", "Vendor ID", "Vendor Desc",
                                             "Vendor Lot No", "Vendor Part No", "Ref.Designator", "Polarity Check",
                                             "Ship Desc", "RT No", "User ID", "User Name", "Update Time"}));
    // The id is written between asterisks; the other fields are written as listed.
    QCOMPARE(sheet.rowTexts(2), (QStringList{"*401010001*", "A", "P1", "V1", "Vendor 1", "VL001", "PN1", "R1", "Up",
                                             "2024/01/02", "RT001", "LEE", "Lee Wai Man", "2024-01-02 09:00:00"}));
    QCOMPARE(sheet.fontSize(1, 1), spreadsheet::kDefaultFontSize);
    // The header row stays frozen while scrolling.
    QCOMPARE(sheet.frozenRow(), 1);
    QCOMPARE(sheet.alignment(2, 15), spreadsheet::HAlign::Left);
    QCOMPARE(sheet.alignment(2, 14), spreadsheet::HAlign::Left);
    QVERIFY(sheet.isAutofit(14));
    QVERIFY(sheet.shown());
}

void TestMaterials::commandsOpenTheWindows_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::newRow("materials") << "CMD_SET_COMP_LINK"
                               << "Set_Comp_Link";
    QTest::newRow("material changes") << "CMD_OPT_CHG_MATERIEL"
                                      << "OPT_CHG_Materiel";
}

void TestMaterials::commandsOpenTheWindows() {
    QFETCH(QString, action);
    QFETCH(QString, screen);
    // Registers the settings screens so the main window's commands can open them.
    registerSettingsScreens();
    TestDb db(TestDb::Data::Demo);
    RecordingPrompt p;
    QWidget* w = nullptr;
    // Opens the screen through the named command on the main window and sets w to the window
    // opened. w stays null when none opens.
    support::openThroughCommand(db, p, action, screen, w);
    if (!w) return;
    // The demo's materials and routes fill the lists.
    if (auto* m = qobject_cast<Set_Comp_Link*>(w)) QCOMPARE(m->LvData->topLevelItemCount(), 20);
    if (auto* c = qobject_cast<OPT_CHG_Materiel*>(w)) QVERIFY(c->cboPN->count() > 0 && c->cboMC->count() > 0);
    // Triggering the command again finds the open window instead of opening a second one.
    frmMain::instance()->action(action)->trigger();
    QCOMPARE(shell::findScreen(screen), w);
    press(w, "cmdExit");
    // Polls until the window is gone, since it may close only after the event loop runs.
    QTRY_VERIFY(!shell::findScreen(screen));
    support::closeMainWindow();
}

QTEST_MAIN(TestMaterials)
#include "test_materials.moc"
