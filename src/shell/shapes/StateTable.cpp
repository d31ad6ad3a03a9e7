/*
 * Keeps one row of four enabled states per control, stored in the argument order of set and read
 * by the integer value of a Mode. apply pushes one mode's states onto every control that still
 * exists. Rows are found by a linear search on the widget pointer, and set replaces a matching
 * row, so each control has at most one.
 */
#include "shell/shapes/StateTable.h"

#include <algorithm>

namespace shell {

void StateTable::set(QWidget* w, Enabled browse, Enabled newMode, Enabled edit, Enabled del) {
    if (!w) return;
    for (Row& r : rows_) {
        if (r.w == w) {
            r.e[0] = browse;
            r.e[1] = newMode;
            r.e[2] = edit;
            r.e[3] = del;
            return;
        }
    }
    rows_.append(Row{w, {browse, newMode, edit, del}});
}

// A null argument removes every row whose control has already been destroyed, because their
// QPointer then compares equal to null.
void StateTable::remove(QWidget* w) {
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [w](const Row& r) { return r.w == w; }), rows_.end());
}

bool StateTable::has(QWidget* w) const {
    for (const Row& r : rows_)
        if (r.w == w) return true;
    return false;
}

// A control with no row reads as Keep.
Enabled StateTable::at(QWidget* w, Mode m) const {
    for (const Row& r : rows_)
        if (r.w == w) return r.e[static_cast<int>(m)];
    return Enabled::Keep;
}

void StateTable::apply(Mode m, bool hasRows) const {
    for (const Row& r : rows_) {
        // Rows hold QPointer, so a destroyed control reads null here and is skipped.
        if (!r.w) continue;
        switch (r.e[static_cast<int>(m)]) {
        case Enabled::Off: r.w->setEnabled(false); break;
        case Enabled::On: r.w->setEnabled(true); break;
        case Enabled::WithRows: r.w->setEnabled(hasRows); break;
        case Enabled::Keep: break;
        }
    }
}

}  // namespace shell
