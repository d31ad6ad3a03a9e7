/*
 * Helpers the lot screen and the defect windows share. They place and colour widgets in twips,
 * fill and check the process choice, look up a defect window's lot, build the chip-code editor and
 * legend squares, write chip codes, and close a defect window. The process combo always holds
 * "<ALL>" at index 0 ahead of the steps, and the choice helpers test for that text before anything
 * else. The chip places that writeChipCodes returns go to reportChiplessPlaces, and
 * exitDefectWindow hands control back to an open OPT_Process screen before the window closes.
 */
#include "shopfloor/processing/DefectWindows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSignalBlocker>

#include "platform/Prompt.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/grid/FlexGrid.h"
#include "shell/shapes/ListEdit.h"
#include "shell/shapes/ScreenKit.h"
#include "shopfloor/common/Defects.h"
#include "shopfloor/common/Lots.h"
#include "shopfloor/processing/OPT_Process.h"

namespace Module = shell::Module;
using shell::twipsToPixels;

namespace shopfloor::processing {

using namespace shopfloor::common;

void place(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(twipsToPixels(x), twipsToPixels(y), twipsToPixels(width), twipsToPixels(height));
}

void paint(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    // Without auto-fill the Window colour set above is not painted behind the widget.
    w->setAutoFillBackground(true);
}

void textColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

void fillStepCombo(QComboBox* combo, const db::Recordset& steps) {
    // Blocks the combo's signals so that clearing and refilling the list fires no index-change
    // handlers halfway through.
    QSignalBlocker block(combo);
    combo->clear();
    combo->addItem(kAllSteps);
    // Column 1 (proc_id) gives the shown text and column 0 (proc_seq) the item data, so a process
    // passed twice gives two entries that differ only in their step number.
    for (int i = 0; i < steps.RecordCount(); ++i) combo->addItem(processShown(steps.textAt(i, 1)), steps.at(i, 0));
}

QString chosenStep(const QComboBox* combo) {
    const QString t = combo->currentText();
    if (t == kAllSteps) return QString();
    return processStored(t);
}

bool keepGrantedStep(QComboBox* combo) {
    const QString text = combo->currentText();
    if (text == kAllSteps) return true;
    bool granted = false;
    try {
        // The check may throw; its error is shown and granted stays false, so the choice is reset
        // below.
        granted = Module::CheckProcessGrant(processStored(text));
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
    }
    if (!granted) {
        // The reset back to "<ALL>" at index 0 emits no change signal.
        QSignalBlocker block(combo);
        combo->setCurrentIndex(0);
    }
    return granted;
}

bool openDefectLot(const db::Session& s, const QString& lot, QLineEdit* lotBox, QLineEdit* masterLotBox,
                   QString& masterLot) {
    const LotHeader header = lotHeader(s, lot);
    if (!header.found) {
        ui::msgBox(QStringLiteral("This Lot No cannot be found"), ui::Buttons::Ok, ui::Icon::Critical);
        // The caller's master lot is cleared too, so it does not keep the master of the lot looked
        // up before.
        masterLot.clear();
        masterLotBox->clear();
        lotBox->clear();
        lotBox->setFocus();
        return false;
    }
    // The master lot is filled before the status checks, so it stays shown even when the lot turns
    // out complete or on hold.
    masterLot = header.masterLot;
    masterLotBox->setText(masterLot);
    const QString status = lotStatus(s, lot, header.masterLot);
    if (status == QLatin1String(kLotCompleted)) {
        ui::msgBox(QStringLiteral("This Lot No has completed all Processes already"), ui::Buttons::Ok,
                   ui::Icon::Critical);
        return false;
    }
    if (status == QLatin1String(kLotOnHold)) {
        ui::msgBox(QStringLiteral("This Lot No is on hold now"));
        return false;
    }
    return true;
}

QLineEdit* chipCodeEditor(QWidget* parent, const QString& accessibleName) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("txtValue"));
    e->setAccessibleName(accessibleName);
    e->setMaxLength(5);
    e->setFont(shell::makeFont(QStringLiteral("Arial"), 8.4, true));
    // Stays hidden until it is moved over a grid cell for editing.
    e->hide();
    return e;
}

QLabel* legendSquare(QWidget* parent, const char* name, const QColor& c, const QString& caption) {
    auto* shape = new QLabel(parent);
    shape->setObjectName(QLatin1String(name));
    shape->setFrameShape(QFrame::Box);
    shape->setAccessibleName(caption);
    paint(shape, c);
    return shape;
}

QString chipPlace(int gridRow, int gridCol, int panelRows) {
    return chipColumnLetters(gridCol) + QString::number(chipRowLabel(gridRow, panelRows));
}

QStringList writeChipCodes(const db::Session& s, const QString& panelNo, const QString& procId,
                           const QVector<ChipWrite>& writes) {
    QStringList chipless;
    for (const ChipWrite& w : writes)
        if (writeChipDefect(s, panelNo, w.mapId, procId, w.code, Module::CurrentUserID) == 0) chipless << w.where;
    return chipless;
}

void reportChiplessPlaces(const QStringList& places) {
    if (places.isEmpty()) return;
    ui::msgBox(QStringLiteral("These positions have no chip, so their defect codes were not saved: ") +
                   places.join(QStringLiteral(", ")),
               ui::Buttons::Ok, ui::Icon::Exclamation);
}

void closeOnlyThroughExit(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void exitDefectWindow(QWidget* w, bool handBack) {
    if (handBack) {
        // The hand-back happens only while the OPT_Process screen is open; otherwise the cast
        // gives null and this step is skipped.
        if (auto* lots = qobject_cast<OPT_Process*>(shell::findScreen(QStringLiteral("OPT_Process")))) {
            // Control goes back first, and the search that follows shows the lot afresh after the
            // defect work.
            lots->giveControlsBack();
            lots->cmdSearch_Click();
        }
    }
    // The window closes whether or not control was handed back.
    shell::ExitClosingSharedRs(w);
}

}  // namespace shopfloor::processing
