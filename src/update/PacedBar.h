#pragma once
// A progress bar whose value may change far more often than a screen shows frames (the
// download's sweep moves it every millisecond). QProgressBar draws each change on the
// spot, which at a thousand a second takes much of the window's time; this one takes
// each value at once and draws the latest at most once a frame.

#include <QProgressBar>

class QTimer;

namespace update {

class PacedBar : public QProgressBar {
    Q_OBJECT
public:
    explicit PacedBar(QWidget* parent = nullptr);
    // Stand in for QProgressBar's own: the value last set, drawn within a frame.
    int value() const { return waiting_ ? pending_ : QProgressBar::value(); }
    void setValue(int value);

private:
    void drawn();  // a frame has passed since the bar was last drawn
    QTimer* frame_;
    int pending_ = 0;
    bool waiting_ = false;  // pending_ is still to be drawn
};

}  // namespace update
