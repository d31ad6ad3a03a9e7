#pragma once
// The guard every text box carries against control characters, and the bound of a
// box that fills a column of the schema.

#include <QChar>
#include <QString>
#include <QValidator>

class QCoreApplication;
class QWidget;

namespace shell {

// Refuses a text that holds a control character (codes below the blank, DEL and the
// codes 128-159): a box it guards takes no such text whatever way it comes in (paste,
// middle button, input method). The key filter's boxes carry it.
class ControlCharacterValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int& pos) const override;
    static bool isControl(QChar c);
};

// Guards every text box of the application that has no validator of its own with a
// ControlCharacterValidator (set when the box is first shown).
void installTextBoxGuard(QCoreApplication* app);

// A text box (or editable combo box) whose text is stored in table.column takes no
// more characters than the column holds (a smaller maximum of its own stays).
void limitToColumn(QWidget* box, const QString& table, const QString& column);

}  // namespace shell
