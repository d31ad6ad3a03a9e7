#pragma once
// What the four fingerprint windows share: the frame of controls at the left with the
// fingerprint image drawn to its right, the engine with its initialisation, quality,
// image and capture events, the window's template cache, MatchMode and Exit.
// Each window keeps its own cache and its own enrolled template.

#include <QString>
#include <QWidget>

#include "platform/Db.h"
#include "platform/fingerprint/FingerprintEngine.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class FingerWindow : public QWidget {
    Q_OBJECT
public:
    // MatchMode: what a capture does.
    enum { MatchNone = 0, MatchOneToOne = 1, MatchOneToMany = 2 };

    ~FingerWindow() override;

    QFrame* FrameCommands = nullptr;
    fp::FingerprintEngine* ZKFPEngX1 = nullptr;
    QLabel* StatusBar = nullptr;
    QPushButton* cmdInit = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdSave = nullptr;  // the enrolment windows only

    int MatchMode = MatchNone;
    int FingerCacheHandle = 0;
    QString FingerTemplateText;

    // Where the last image is drawn: right of the frame, enlarged as the engine asks.
    QRect imageRect() const;

    // Whole number of a MAX(ID) result: 1 when NULL or 0, else the value plus one.
    static qint64 nextId(const QVariant& maxValue);

public slots:
    void cmdInit_Click();
    void cmdExit_Click();

protected:
    FingerWindow(const QString& name, const QString& caption, int widthTwips, int heightTwips,
                 QWidget* parent);

    // Builders of the frame's controls (added to the frame, top to bottom).
    QVBoxLayout* frameLayout() const { return frameLayout_; }
    QPushButton* addButton(const QString& name, const QString& caption);
    QLabel* addLabel(const QString& name, const QString& text, const QColor& colour = QColor());
    QLabel* addRuleLabel(const QString& name, const QString& text, double pointSize);
    // The job-number box with its caption and the red hint beside it.
    QLineEdit* addOperatorBox();
    // A hidden box that keeps a value of the window.
    QLineEdit* addHiddenBox(const QString& name);
    void addStatusBar(double pointSize);
    void addExitButton();

    // Enter in the job-number box.
    virtual void txtOperatorID_Enter() {}
    // Capture with MatchMode 1 or 2.
    virtual void matchCapture(const QString& capturedTemplate) {}

    // The enrolment-finished event of the enrolment windows.
    void ZKFPEngX1_OnEnroll(bool success);

    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void ZKFPEngX1_OnFeatureInfo(int quality);
    void ZKFPEngX1_OnImageReceived();
    void ZKFPEngX1_OnCapture();

    QVBoxLayout* frameLayout_ = nullptr;
    bool shown_ = false;
};

namespace personnel {
// Takes the next ID of a fingerprint table for a write inside the caller's transaction,
// so that no other workstation writes the same ID before the commit.
qint64 takeNextId(db::Connection& c, const QString& table);
}  // namespace personnel
