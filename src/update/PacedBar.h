#pragma once
// A progress bar whose value may be asked for far more often than a screen shows frames
// (the download's sweep moves it every millisecond). QProgressBar draws each change on
// the spot, which at a thousand a second takes much of the window's time; pace() takes
// each value at once and draws the latest at most once a frame. A value set through
// QProgressBar itself (setValue, reset) stands: a paced value still waiting is dropped.

#include <QProgressBar>

class QTimer;

namespace update {

class PacedBar : public QProgressBar {
    Q_OBJECT
public:
    explicit PacedBar(QWidget* parent = nullptr);
    // Asks for a value (out of range: ignored, as setValue ignores it); drawn within a frame.
    void pace(int value);
    // The value last paced, or the bar's own once it was set otherwise since.
    int paced() const;

private:
    bool setElsewhere() const { return value() != put_; }
    void frameOver();
    QTimer* frame_;
    int put_;  // the value this bar last gave QProgressBar
    int pending_ = 0;
    bool waiting_ = false;  // pending_ is still to be drawn
};

}  // namespace update
