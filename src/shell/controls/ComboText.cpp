/*
 * Upper-cases the combo box's current text, then selects the list entry with exactly that text, or
 * clears the selection and the edit text when no entry matches.
 */
#include "shell/controls/ComboText.h"

#include <QComboBox>

namespace shell {

void MatchComboText(QComboBox* cbo) {
    if (!cbo) return;
    const QString old = cbo->currentText();
    if (old.isEmpty()) return;
    QString t = old;
    for (QChar& c : t) {
        const ushort u = c.unicode();
        // Codes 97 to 255 move down by 32, so 'a' (97) becomes 'A' (65).
        if (u > 96 && u <= 255) c = QChar(ushort(u - 32));
    }
    if (cbo->isEditable()) cbo->setEditText(t);
    const int cur = cbo->currentIndex();
    if (cur >= 0 && cbo->itemText(cur) == t) {
        if (!cbo->isEditable()) return;
        return;
    }
    const int found = cbo->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        cbo->setCurrentIndex(found);
    } else {
        cbo->setCurrentIndex(-1);
        if (cbo->isEditable()) cbo->setEditText(QString());
    }
}

}  // namespace shell
