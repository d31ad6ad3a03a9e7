#pragma once
// What the lot screen and the two defect windows build and check alike: twips
// geometry, the process choice by step, the lot lookup, the chip-code cell editor,
// the legend squares, the chip writes and the hand-back to the lot screen.

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/Recordset.h"
#include "platform/Session.h"

namespace shell {
class FlexGrid;
}

class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace shopfloor::processing {

// Geometry in twips.
void place(QWidget* w, int x, int y, int width, int height);
// Fills the widget's background.
void paint(QWidget* w, const QColor& c);
// Draws the widget's text in the colour.
void textColor(QWidget* w, const QColor& c);

// ---- the process choice ----

inline const QString kAllSteps = QStringLiteral("<ALL>");
// "<ALL>", then one entry per step row (proc_seq, proc_id): the process as shown, its
// step number as the entry's data. A process passed twice is two entries.
void fillStepCombo(QComboBox* combo, const db::Recordset& steps);
// The chosen process as stored ("INCOMING" is '00000'); "" for "<ALL>" or none.
QString chosenStep(const QComboBox* combo);
// Whether the chosen process may be worked on ("<ALL>" always may). A refused process,
// or a check that fails (its box shown), puts the choice back on "<ALL>".
bool keepGrantedStep(QComboBox* combo);

// ---- the lot ----

// Looks a defect window's lot up: its master lot into masterLot, shown in masterLotBox.
// False after the message when the lot is unknown (both boxes emptied, the focus back
// in lotBox), complete or on hold.
bool openDefectLot(const db::Session& s, const QString& lot, QLineEdit* lotBox, QLineEdit* masterLotBox,
                   QString& masterLot);

// ---- the chip map ----

// The hidden box a chip's defect code is typed into over a grid cell.
QLineEdit* chipCodeEditor(QWidget* parent, const QString& accessibleName);
// A framed legend square in the colour, named by its caption.
QLabel* legendSquare(QWidget* parent, const char* name, const QColor& c, const QString& caption);

// A chip's defect code to write at a chip position; where: its place as the map labels it.
struct ChipWrite {
    int mapId;
    QString code;
    QString where;
};
// The place of map cell (row, col) as the map labels it, e.g. "B2".
QString chipPlace(int gridRow, int gridCol, int panelRows);
// Writes the codes on the panel's chips for the process (inside the caller's
// transaction); returns the places that have no chip row.
QStringList writeChipCodes(const db::Session& s, const QString& panelNo, const QString& procId,
                           const QVector<ChipWrite>& writes);
// Tells which places kept no code for want of a chip; nothing when none.
void reportChiplessPlaces(const QStringList& places);

// ---- closing ----

// The window closes only through its Exit, so that a locked use always hands the lot back.
void closeOnlyThroughExit(QWidget* w);
// Exit: a window the lot screen handed its lot to gives the lot screen its controls
// back and looks the lot up again.
void exitDefectWindow(QWidget* w, bool handBack);

}  // namespace shopfloor::processing
