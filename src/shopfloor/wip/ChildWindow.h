#pragma once
// What the lot-history and WIP windows share as child windows of the main window: a
// fixed size given in twips, no control box (they close through Exit), placement at the
// top of the main window, and the buttons and grids in their common look.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
namespace shell {
class FlexGrid;
}

namespace shopfloor::wip {

class ChildWindow : public QWidget {
    Q_OBJECT
protected:
    ChildWindow(const QString& name, const QString& caption, int widthTwips, int heightTwips, QWidget* parent);
    void showEvent(QShowEvent* e) override;

private:
    bool framed_ = false;
};

// Runs a step; a failure shows the error box, a library's own exception with -1.
bool trapped(const std::function<void()>& step);

// A caption in bold Arial 9; a buddy takes the caption as its accessible name.
QLabel* boldLabel(const QString& text, QWidget* buddy, QWidget* parent);

// A button of these windows: caption, light blue (or the colour given), bold Arial 9.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent,
                        const QColor& colour = QColor(192, 192, 255), int widthTwips = 1215, int heightTwips = 450);

// A grid's headings and widths (twips) from column 0, and the alignment of columns.
void setHeadings(shell::FlexGrid* g, const QStringList& headings, const QList<int>& widths);

// The remark pop-up's grid of the lot-history windows: headings, widths, alignment.
void formatRemarkGrid(shell::FlexGrid* r);

// Runs a drop-down list's Click on every selection: the user's (also of the entry already
// shown) and one that code makes by writing the list's text (setting its index, as the
// drill-downs do). Code that only fills the list blocks the list's signals.
void onListClick(QComboBox* cbo, QObject* context, std::function<void()> click);

// A process filter's item: the id padded with blanks to five characters, " - ", the
// description. The screens give the item the id as its data and read that.
QString processItem(const QString& procId, const QString& desc);

}  // namespace shopfloor::wip
