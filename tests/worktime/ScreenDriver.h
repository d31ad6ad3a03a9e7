#pragma once
// Drives a list-and-edit window as a user does: clicks on grid cells and buttons,
// choices in drop-down lists, and a prompt that also notes the window's state at the
// moment each message shows.

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "shell/FlexGrid.h"
#include "support/ComboPick.h"
#include "support/GridMouse.h"
#include "support/RecordingPrompt.h"

namespace drive {

using support::cellCentre;
using support::clickCell;
using support::doubleClickCell;
using support::pick;

inline QPushButton* button(QWidget* w, const char* name) {
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!b) qFatal("no button %s", name);
    return b;
}

inline void click(QWidget* w, const char* name) { QTest::mouseClick(button(w, name), Qt::LeftButton); }

// Enabled state of named buttons, as a compact text ("New Edit" ...).
inline QString enabledButtons(QWidget* w) {
    QStringList on;
    for (const char* n : {"cmdNew", "cmdEdit", "cmdDelete", "cmdSave", "cmdCancel", "cmdExport", "cmdExit"}) {
        for (auto* b : w->findChildren<QPushButton*>()) {
            if (b->objectName().compare(QLatin1String(n), Qt::CaseInsensitive) == 0 && b->isEnabled())
                on << QString::fromLatin1(n).mid(3);
        }
    }
    return on.join(QLatin1Char(' '));
}

// A recording prompt that also runs a probe when a message shows.
class SnoopingPrompt : public RecordingPrompt {
public:
    std::function<void(const QString& text)> probe;
    ui::Answer message(const QString& text, ui::Buttons buttons, ui::Icon icon, const QString& title) override {
        if (probe) probe(text);
        return RecordingPrompt::message(text, buttons, icon, title);
    }
};

}  // namespace drive
