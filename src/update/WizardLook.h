#pragma once
// The look the three update windows share: a light grey panel with a frame in red
// bold text holding the blue title, the yellow contact label and the step's own
// controls, and at the bottom the frame with the information page.

#include <QString>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace update {

class InfoPage;

struct WizardLook {
    QHBoxLayout* titleRow = nullptr;  // the title label, room for pictures beside it
    QLabel* title = nullptr;
    QLabel* contact = nullptr;
    QVBoxLayout* body = nullptr;  // the step's controls, top to bottom
    InfoPage* browser = nullptr;  // WebBrowser2
};

// dialogBorder: the last step's window is a dialog.
WizardLook buildWizardLook(QWidget* window, const QString& frameCaption, bool dialogBorder = false);
// "Brevantis <maker's address> 【Fenwarel】 - <step>".
QString wizardCaption(const QString& step);
// Gives the window its size (twips), grown to what its controls need, and fixes it.
void fixWindowSize(QWidget* window, int widthTwips, int heightTwips);
// Blue text on the window's grey, in the given font.
void styleLabel(QLabel* label, const char* color, const QString& family, double points, bool bold = false,
                bool italic = false);

}  // namespace update
