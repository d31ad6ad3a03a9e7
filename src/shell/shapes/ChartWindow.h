#pragma once
// The chart window of a report: a child window with Exit and a hidden horizontal
// scroll bar that collects its labels from its report's result grid, read by that
// report window's name. It draws nothing; the charts the system draws are those of
// the exports. Each chart window is registered by the library that owns it; only View
// Chart opens it.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QScrollBar;

namespace shell {

class FlexGrid;

class ChartWindow : public QWidget {
    Q_OBJECT
public:
    QPushButton* cmdExit = nullptr;
    QScrollBar* HSbar = nullptr;

    // Numbered from 1 (ChartLabels[0] is label 1); always at least one entry, which
    // stays empty when no label was found.
    QStringList ChartLabels;
    float ScrollOffset = 0;

    // The report window whose result grid gives the labels.
    QString reportWindow() const { return reportWindow_; }

    void CollectChartLabels();
    void StoreScrollOffset();

public slots:
    void cmdExit_Click();

protected:
    // size and exitAt in twips.
    ChartWindow(const QString& name, const QString& caption, QSize size, QPoint exitAt, const QString& reportWindow,
                QWidget* parent = nullptr);
    // Load: placement, scroll bar, labels. Chart windows call it at the end of their
    // constructor.
    void InitChartForm();
    // The labels of one result grid, in the order found.
    virtual QStringList labelsOf(FlexGrid* result) = 0;
    void showEvent(QShowEvent* e) override;

private:
    QString reportWindow_;
    bool framed_ = false;
};

}  // namespace shell
