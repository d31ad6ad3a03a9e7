/*
 * Carries out drill-downs from other screens into the lot-history windows QY_WIP_MAST and
 * QY_WIP_PARTNO. A DrillTo call asks first, then, inside trapped, unloads the targets and loads a
 * fresh window. It writes the keys into that window's lists, so each list's Click runs, then runs
 * Search and brings the window forward. A DbError thrown on the way ends the step before the
 * window is presented.
 */
#include "shopfloor/wip/LotHistoryLink.h"

#include <QComboBox>
#include <exception>

#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "shell/frame/Shell.h"
#include "shopfloor/wip/QY_WIP_MAST.h"
#include "shopfloor/wip/QY_WIP_PARTNO.h"

namespace shopfloor::wip {

namespace {

template <typename W>
W* loadWindow(const char* name) {
    // A screen that fails to load, or one of another type, casts to null and raises error 91,
    // which trapped then reports.
    auto* w = qobject_cast<W*>(shell::loadScreen(QString::fromLatin1(name)));
    if (!w) throw db::DbError(91, QStringLiteral("Object variable or With block variable not set"));
    return w;
}

void present(QWidget* w) {
    shell::showScreen(w->objectName());
    w->activateWindow();
    w->setFocus();
}

}  // namespace

bool ConfirmLotHistory() { return ui::confirm(QStringLiteral("Confirm to retrieve the Lot WIP history? ")); }

void WriteListText(QComboBox* cbo, const QString& text) {
    // A null list is treated like a missing entry.
    const int i = cbo ? cbo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    if (i < 0) throw db::DbError(383, QStringLiteral("'Text' property is read-only"));
    cbo->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated; emitting it runs the list's Click, as a
    // user's choice would.
    emit cbo->activated(i);
}

void UnloadLotHistories(bool both) {
    shell::unloadScreen(QStringLiteral("QY_WIP_MAST"));
    if (both) shell::unloadScreen(QStringLiteral("QY_WIP_PARTNO"));
}

void ShowMasterLotHistory(const QString& masterLot, const QString& lotNo) {
    auto* w = loadWindow<QY_WIP_MAST>("QY_WIP_MAST");
    // The master lot first: its Click rebuilds the lot list.
    WriteListText(w->cboMast, masterLot);
    WriteListText(w->cboLot, lotNo);
    w->cmdSearch_Click();
    present(w);
}

void ShowPartNoHistory(const QString& partNo, const QString& lotNo) {
    auto* w = loadWindow<QY_WIP_PARTNO>("QY_WIP_PARTNO");
    WriteListText(w->cboPartNo, partNo);
    WriteListText(w->cboLot, lotNo);
    w->cmdSearch_Click();
    present(w);
}

bool DrillToMasterLot(const QString& masterLot, const QString& lotNo, bool unloadTwin) {
    if (!ConfirmLotHistory()) return false;
    return trapped([&] {
        // The target is unloaded before it is shown, so it is loaded afresh with its lists
        // rebuilt.
        UnloadLotHistories(unloadTwin);
        ShowMasterLotHistory(masterLot, lotNo);
    });
}

bool DrillToPartNo(const QString& partNo, const QString& lotNo) {
    if (!ConfirmLotHistory()) return false;
    return trapped([&] {
        UnloadLotHistories(true);
        ShowPartNoHistory(partNo, lotNo);
    });
}

}  // namespace shopfloor::wip
