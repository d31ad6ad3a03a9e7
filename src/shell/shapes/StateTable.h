#pragma once
// The fixed enabled state of a screen's controls in each of its modes.

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include "shell/shapes/EditMode.h"

namespace shell {

// Enabled state of one control in one mode.
enum class Enabled : quint8 {
    Off,
    On,
    WithRows,  // on when the list holds a row
    Keep       // left as it was
};

// The fixed enabled state of every control per mode: one row per control.
class StateTable {
public:
    // Adds the control's row, or replaces it.
    void set(QWidget* w, Enabled browse, Enabled newMode, Enabled edit, Enabled del);
    void remove(QWidget* w);
    bool has(QWidget* w) const;
    Enabled at(QWidget* w, Mode m) const;
    void apply(Mode m, bool hasRows) const;

private:
    struct Row {
        QPointer<QWidget> w;
        Enabled e[4] = {};
    };
    QVector<Row> rows_;
};

}  // namespace shell
