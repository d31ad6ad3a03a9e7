#pragma once
// The key filter of the text boxes: the typed-key rules and the event filter that
// applies them.

#include <QObject>
#include <QString>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMenu;

namespace shell {

// The key code to use for a typed key code (0 drops the key): refuses Ctrl+V,
// apostrophe, double quote and codes outside 0..255; lets Enter, Backspace, Ctrl+X,
// Ctrl+C and "-" through; optionally digits only; optionally upper-cases a-z.
int FilterKeyAscii(int keyAscii, bool numbersOnly = false, bool upperCase = true);

// FilterKeyAscii as an event filter on a text box: typed characters go through the
// rules (dropped or upper-cased), and pasting is refused whatever the way (keys,
// context menu, middle button, drag and drop). Keys that do not type text (Tab, Esc,
// arrows, Delete) keep their usual effect.
class KeyAsciiFilter : public QObject {
    Q_OBJECT
public:
    explicit KeyAsciiFilter(bool numbersOnly = false, bool upperCase = true, QObject* parent = nullptr);

    // Installs a filter owned by the box.
    static KeyAsciiFilter* install(QLineEdit* edit, bool numbersOnly = false, bool upperCase = true);
    static KeyAsciiFilter* install(QComboBox* editableCombo, bool numbersOnly = false, bool upperCase = true);
    // The key code of a key press (Ctrl+letter as 1..26, Enter 13, Backspace 8, Tab 9,
    // Esc 27, a character as its code); -1 for keys that type nothing.
    static int keyAsciiOf(const QKeyEvent* e);
    // The box's context menu without its paste entry.
    static QMenu* contextMenuFor(QLineEdit* edit);
    // A text that arrives whole (an input method's commit) through the rule: each
    // character as a typed key, those the rule drops and control characters left out.
    static QString filterText(const QString& in, bool numbersOnly, bool upperCase);

    bool numbersOnly() const { return numbersOnly_; }
    bool upperCase() const { return upperCase_; }

signals:
    // A key the filter let through, with its code after the rules, before the box
    // acts on it (Enter arrives here as 13).
    void keyPress(int keyAscii);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool numbersOnly_;
    bool upperCase_;
    bool forwarding_ = false;
};

}  // namespace shell
