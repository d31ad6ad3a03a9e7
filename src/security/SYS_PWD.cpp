/*
 * Lets the logged-in user change their own password. The old password is checked against user_list
 * by digest, when Enter is pressed in its box and again on Save. Save requires both new entries to
 * be filled and equal and to differ from the old one, then stores the new digest, closes the
 * window and runs relogin. Module::HashPasswordChecked gives the digest, or nothing when a text
 * cannot be digested.
 */
#include "security/SYS_PWD.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Prompt.h"
#include "shell/frame/Module.h"
#include "shell/frame/ScreenFrame.h"
#include "shell/frame/Shell.h"
#include "shell/frame/SysConfig.h"
#include "shell/shapes/ScreenKit.h"

namespace Module = shell::Module;
namespace SysConfig = shell::SysConfig;

namespace security {

// The default calls the shell's relogin hook only when one is set. Being a static std::function,
// it can be replaced for every instance at once.
std::function<void()> SYS_PWD::relogin = [] {
    if (shell::reloginHook()) shell::reloginHook()();
};

namespace {

// The new-password boxes refuse the apostrophe; every other key passes.
class ApostropheFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        // Returning true swallows the key press, so a typed apostrophe never reaches the box.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QLatin1String("'")) return true;
        return QObject::eventFilter(o, e);
    }
};

QLineEdit* passwordBox(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

QLabel* boldLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return l;
}

void ok(const QString& text) { ui::msgBox(text, ui::Buttons::Ok, ui::Icon::None); }

// The digest ignores case and surrounding blanks.
QString asDigested(const QString& password) { return password.trimmed().toUpper(); }

}  // namespace

SYS_PWD::SYS_PWD(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SYS_PWD"));
    setWindowTitle(QStringLiteral("Security - Change Password"));
    resize(SysConfig::tw(4608), SysConfig::tw(2844));
    shell::setExitButton(this, QStringLiteral("cmdCancle"));

    OldPWD = passwordBox(QStringLiteral("OldPWD"), this);
    NewPWD = passwordBox(QStringLiteral("NewPWD"), this);
    NewPWD2 = passwordBox(QStringLiteral("NewPWD2"), this);
    // One filter, owned by the window, serves both new-password boxes; the old-password box has
    // none.
    auto* filter = new ApostropheFilter(this);
    NewPWD->installEventFilter(filter);
    NewPWD2->installEventFilter(filter);

    auto* form = new QGridLayout;
    form->addWidget(boldLabel(QStringLiteral("Old Password"), OldPWD, this), 0, 0);
    form->addWidget(OldPWD, 0, 1);
    form->addWidget(boldLabel(QStringLiteral("New Password"), NewPWD, this), 1, 0);
    form->addWidget(NewPWD, 1, 1);
    form->addWidget(boldLabel(QStringLiteral("Confirm Password"), NewPWD2, this), 2, 0);
    form->addWidget(NewPWD2, 2, 1);

    cmdOK = shell::makeShapeButton(QStringLiteral("cmdOK"), QStringLiteral("Save"), this);
    cmdCancle = shell::makeShapeButton(QStringLiteral("cmdCancle"), QStringLiteral("Cancle"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancle);

    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);

    connect(OldPWD, &QLineEdit::returnPressed, this, &SYS_PWD::OldPWD_Enter);
    connect(cmdOK, &QPushButton::clicked, this, &SYS_PWD::cmdOK_Click);
    connect(cmdCancle, &QPushButton::clicked, this, &SYS_PWD::cmdCancle_Click);

    shell::PlaceChildForm(this);
}

bool SYS_PWD::oldPasswordIsRight() {
    // The digest depends on the current user id as well as on the text.
    const auto digest = Module::HashPasswordChecked(Module::CurrentUserID, OldPWD->text());
    if (!digest) return false;  // a text the digest cannot take was never stored
    const QVariant n = Module::personnel().scalar(
        "SELECT count(*) " + QStringLiteral(" FROM user_list WHERE user_id = ? ") + " AND password = ?",
        {Module::CurrentUserID, *digest});
    // Zero rows means this user id and digest pair is not stored.
    return n.toLongLong() != 0;
}

// Returns true when the old password was refused and the message shown, so callers stop there.
bool SYS_PWD::wrongOldPasswordRefused() {
    if (oldPasswordIsRight()) return false;
    ok(QStringLiteral("Invalid old Password..."));
    OldPWD->setFocus();
    return true;
}

void SYS_PWD::OldPWD_Enter() {
    // Entries made only of blanks are refused without querying the database.
    if (OldPWD->text().trimmed().isEmpty()) {
        ok(QStringLiteral("Invalid password ..."));
        return;
    }
    try {
        if (wrongOldPasswordRefused()) return;
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    // Focus moves on only after the old password passes.
    NewPWD->setFocus();
}

void SYS_PWD::cmdOK_Click() {
    // Entries made only of blanks count as empty.
    if (NewPWD->text().trimmed().isEmpty() || NewPWD2->text().trimmed().isEmpty()) {
        NewPWD->setFocus();
        return;
    }
    if (NewPWD->text() != NewPWD2->text()) {
        ok(QStringLiteral("New password cannot be matched, please verify again..."));
        NewPWD2->setFocus();
        return;
    }
    // Compared as the digest compares: a change of letter case alone, or of the blanks
    // around the password, would store the same digest and change nothing.
    const auto oldDigest = Module::HashPasswordChecked(Module::CurrentUserID, OldPWD->text());
    const auto newDigest = Module::HashPasswordChecked(Module::CurrentUserID, NewPWD->text());
    // Example: old " secret" and new "SECRET " both become "SECRET" and are refused here, before
    // the database is read.
    if (asDigested(OldPWD->text()) == asDigested(NewPWD->text()) ||
        (oldDigest && newDigest && *oldDigest == *newDigest)) {
        ok(QStringLiteral("The Old and New password cannot be the same"));
        NewPWD2->clear();
        NewPWD->setFocus();
        return;
    }
    try {
        // Checked again on Save because the Enter check may never have run.
        if (wrongOldPasswordRefused()) return;
        if (!newDigest) {
            // A password the digest cannot take (a blank inside it, characters outside
            // the single-byte code page, too long) could never be used to log in.
            ok(QStringLiteral("Invalid password ..."));
            NewPWD->setFocus();
            return;
        }
        Module::personnel().execute("UPDATE user_list " + QStringLiteral("  SET password = ? ") + "WHERE user_id = ?",
                                    {*newDigest, Module::CurrentUserID});
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        return;
    }
    ok(QStringLiteral("The new password has been saved successfully ..."));
    // Copied before the window closes, so the call does not depend on this window still being
    // open.
    const auto again = relogin;
    cmdCancle_Click();
    // Runs only if relogin holds a callable.
    if (again) again();
}

void SYS_PWD::cmdCancle_Click() { shell::ExitClosingSharedRs(this); }

}  // namespace security
