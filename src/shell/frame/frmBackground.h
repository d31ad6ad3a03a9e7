#pragma once
// The main window's background pane.

#include <QWidget>

namespace shell {

// The background pane behind every screen, with the quick-button column.
class frmBackground : public QWidget {
    Q_OBJECT
public:
    explicit frmBackground(QWidget* parent);
    QWidget* Picture1 = nullptr;
};

}  // namespace shell
