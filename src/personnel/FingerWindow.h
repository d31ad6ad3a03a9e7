#pragma once
// What the four fingerprint windows share: the frame of controls at the left with the
// fingerprint image drawn to its right, the engine with its initialisation, quality,
// image and capture events, the window's template cache, MatchMode and Exit.
// Each window keeps its own cache and its own enrolled template.

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/Recordset.h"
#include "platform/Session.h"
#include "platform/fingerprint/FingerprintEngine.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace personnel {

// Shown by a fingerprint window whose sensor another window took.
inline constexpr const char* kSensorTakenText = "指纹仪已被另一个指纹窗口使用,请重新初始化";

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
    // Another fingerprint window took the sensor: this one stops and asks to initialise again.
    void sensorTaken();
    void cmdExit_Click();

protected:
    FingerWindow(const QString& name, const QString& caption, int widthTwips, int heightTwips, QWidget* parent);

    // Builders of the frame's controls (added to the frame, top to bottom).
    QVBoxLayout* frameLayout() const { return frameLayout_; }
    QPushButton* addButton(const QString& name, const QString& caption);
    QLabel* addLabel(const QString& name, const QString& text, const QColor& colour = QColor());
    QLabel* addRuleLabel(const QString& name, const QString& text, double pointSize);
    // The same controls, made in the frame but placed by the window.
    QPushButton* makeButton(const QString& name, const QString& caption);
    QLabel* makeLabel(const QString& name, const QString& text, const QColor& colour = QColor());
    QLabel* makeRuleLabel(const QString& name, const QString& text, double pointSize);
    // The red rule at the top: "本系统定义:", a wide gap, then the rule.
    static QString ruleText(const QString& rule);
    // cmdInit, wired to cmdInit_Click; made alone, or added to the frame.
    QPushButton* makeInitButton();
    QPushButton* addInitButton();
    // Image1: the employee's photo, scaled into 1455 x 1695 twips.
    QLabel* makePhotoBox();
    // The job-number box with its caption and the red hint beside it.
    QLineEdit* addOperatorBox();
    // A hidden box that keeps a value of the window.
    QLineEdit* addHiddenBox(const QString& name);
    void addStatusBar(double pointSize);
    void addExitButton();
    // The last row of the frame: the named button, then Exit beside it.
    QPushButton* addButtonBesideExit(const QString& name, const QString& caption);
    // The enrolment windows: the enrolment event wired, Save off until an enrolment succeeds.
    void wireEnrolment();

    // ---- the job number ----
    // The typed job number, trimmed; when empty, the window asks for one, with the focus
    // back in the box.
    QString typedJobNumber();
    // A job number that finds nothing: the message, the box emptied, the focus back.
    void rejectJobNumber(const QString& message);
    // The photo of an employee row (its "photo" field) into the photo box.
    static void showPhoto(QLabel* photoBox, const db::Recordset& employee);

    // ---- enrolment ----
    // Begin enrolment: the engine waits for three presses; each box shows the next ID
    // of its table (the MAX(ID) statement given), a forecast that Save replaces.
    void beginEnrolment(const QList<QPair<QLineEdit*, QString>>& forecasts);
    // Runs the writes in one transaction; false, after the error box, when one fails.
    static bool writeInOneTransaction(const std::function<void(const db::Session&)>& writes);
    // Inserts the enrolled template, bound to nobody, for identification; its new ID.
    qint64 insertIdentificationTemplate(const db::Session& c, const QString& now);
    // After a save: Save off, then the window's message.
    void tellSaved(const QString& message);

    // ---- matching ----
    // Loads templates into the window's cache: the ID from field 0, the template from
    // templateField; a failure is shown.
    void loadTemplateCache(const QString& sql, int templateField);
    // A capture now matches in the mode: a running enrolment is cancelled first.
    void startMatching(int mode, const QString& statusText);
    static void tellNoMatch();
    // Writes the log row of a match, then tells the match; a failed write is shown as
    // an error and never as a match.
    static void logMatch(const QString& sql, const QVariantList& params);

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

    QPushButton* makeExitButton();

    QVBoxLayout* frameLayout_ = nullptr;
    QLineEdit* operatorBox_ = nullptr;
    bool shown_ = false;
};

// Takes the next ID of a fingerprint table for a write inside the caller's transaction,
// so that no other workstation writes the same ID before the commit.
qint64 takeNextId(const db::Session& c, const QString& table);

}  // namespace personnel
