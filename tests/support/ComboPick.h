#pragma once
// A user's choice in a drop-down list.

#include <QAbstractItemView>
#include <QComboBox>
#include <QtTest>

namespace support {

// Picks an entry from the open list with the keyboard, as a user does; picking the entry
// already shown counts as a choice too.
inline bool pick(QComboBox* cbo, const QString& text) {
    const int i = cbo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) return false;
    cbo->showPopup();
    QAbstractItemView* v = cbo->view();
    v->setCurrentIndex(cbo->model()->index(i, 0));
    QTest::keyClick(v, Qt::Key_Return);
    return cbo->currentIndex() == i;
}

}  // namespace support
