/*
 * Builds the fixed-size login dialog and checks a login: the database connection for the chosen
 * server is opened before the credentials are checked, and a failed connection or a cancel ends
 * the program. Keys, input-method text and middle clicks in the two boxes go through eventFilter,
 * which hands keys to handleKey and its FilterKeyAscii rule, so Enter moves from user to password
 * and logs in, and Esc cancels. g_first keeps the first dialog built until that dialog is
 * destroyed; frmMain reads its version label, and a successful login clears the boxes so the same
 * dialog can be shown again.
 */
#include "shell/frame/frmLogin.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "shell/controls/KeyFilter.h"
#include "shell/controls/TextBoxGuard.h"
#include "shell/frame/Module.h"
#include "shell/frame/Shell.h"
#include "shell/frame/SysConfig.h"

namespace shell {

using SysConfig::tw;

namespace {
// The first dialog created; later dialogs, such as the one built for a relogin, leave it
// unchanged.
frmLogin* g_first = nullptr;

QFont mkFont(const char* family, double size, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}
}  // namespace

frmLogin* frmLogin::first() { return g_first; }

frmLogin::~frmLogin() {
    // Cleared only by the dialog it names, so destroying a later dialog keeps the first one
    // recorded.
    if (g_first == this) g_first = nullptr;
}

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    if (!g_first) g_first = this;
    setObjectName("frmLogin");
    setWindowTitle("VRN Login");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(mkFont("Tahoma", 12, false));
    setFixedSize(tw(6360), tw(3300));

    auto* Label2 = new QLabel("Brevantis - Fenwarel", this);
    Label2->setObjectName("Label2");
    Label2->setFont(mkFont("Tahoma", 24, true));
    Label2->setGeometry(tw(120), tw(120), tw(6120), tw(520));

    auto* lblUser = new QLabel("User ID", this);
    lblUser->setObjectName("lblLabels(0)");
    lblUser->setFont(mkFont("Arial", 9.6, true));
    lblUser->setGeometry(tw(1395), tw(660), tw(3045), tw(240));

    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName("txtUserName");
    txtUserName->setFont(mkFont("Tahoma", 9.6, true));
    txtUserName->setGeometry(tw(1395), tw(900), tw(3045), tw(389));
    lblUser->setBuddy(txtUserName);
    txtUserName->setAccessibleName("User ID");

    auto* lblPwd = new QLabel("Password", this);
    lblPwd->setObjectName("lblLabels(1)");
    lblPwd->setFont(mkFont("Arial", 9.6, true));
    lblPwd->setGeometry(tw(1395), tw(1350), tw(3045), tw(240));

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setFont(mkFont("Tahoma", 9.6, true));
    txtPassword->setGeometry(tw(1395), tw(1590), tw(3045), tw(389));
    lblPwd->setBuddy(txtPassword);
    txtPassword->setAccessibleName("Password");

    OptAdmin = new QRadioButton("HR Management Server", this);
    OptAdmin->setObjectName("OptAdmin");
    OptTest = new QRadioButton("Testing Server", this);
    OptTest->setObjectName("OptTest");
    for (QRadioButton* b : {OptAdmin, OptTest}) {
        b->setFont(mkFont("Arial", 9, true));
        b->setStyleSheet("color: rgb(0,0,128);");
    }
    OptAdmin->setGeometry(tw(1440), tw(2040), tw(3600), tw(240));
    OptTest->setGeometry(tw(1440), tw(2280), tw(3600), tw(240));
    // The HR Management Server option is the one chosen at start.
    OptAdmin->setChecked(true);

    cmdLogin = new QPushButton("OK", this);
    cmdLogin->setObjectName("cmdLogin");
    cmdExit = new QPushButton("Cancel", this);
    cmdExit->setObjectName("cmdExit");
    for (QPushButton* b : {cmdLogin, cmdExit}) {
        b->setFont(mkFont("Arial", 9, true));
        // No button becomes the default on focus, so Enter in the boxes reaches handleKey instead
        // of pressing a button.
        b->setAutoDefault(false);
    }
    cmdLogin->setGeometry(tw(1672), tw(2670), tw(1215), tw(450));
    cmdExit->setGeometry(tw(2947), tw(2670), tw(1215), tw(450));

    lblVer = new QLabel("v" + QString::fromLatin1(SysConfig::kVersion), this);
    lblVer->setObjectName("lblVer");
    lblVer->setFont(mkFont("Tahoma", 9.6, true));
    lblVer->setGeometry(tw(4920), tw(2760), tw(1300), tw(300));

    connect(cmdLogin, &QPushButton::clicked, this, &frmLogin::cmdLogin_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmLogin::cmdExit_Click);

    // Each box routes its events through eventFilter and refuses the context menu and drops,
    // either of which would put text in without passing the key rule.
    for (QLineEdit* box : {txtUserName, txtPassword}) {
        box->installEventFilter(this);
        box->setContextMenuPolicy(Qt::NoContextMenu);  // no paste from the menu
        box->setAcceptDrops(false);
        box->setValidator(new ControlCharacterValidator(box));
    }
    txtUserName->setFocus();
}

bool frmLogin::eventFilter(QObject* o, QEvent* e) {
    // Events of any other object get the dialog's usual filtering.
    if (o != txtUserName && o != txtPassword) return QDialog::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::KeyPress: return handleKey(static_cast<QLineEdit*>(o), static_cast<QKeyEvent*>(e));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The middle button pastes the X11 selection past the key rule.
        return static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton;
    case QEvent::InputMethod: {
        auto* ie = static_cast<QInputMethodEvent*>(e);
        const QString in = ie->commitString();
        // Committed input-method text is filtered as typed text is; a commit the filter leaves
        // unchanged goes through as it is.
        const QString out = KeyAsciiFilter::filterText(in, false, true);
        if (out == in) return false;
        QInputMethodEvent changed(ie->preeditString(), ie->attributes());
        changed.setCommitString(out, ie->replacementStart(), ie->replacementLength());
        // The filter is taken off while the changed event is sent, so that event is not filtered a
        // second time, and is put back afterwards; returning true drops the original event.
        static_cast<QLineEdit*>(o)->removeEventFilter(this);
        QCoreApplication::sendEvent(o, &changed);
        static_cast<QLineEdit*>(o)->installEventFilter(this);
        return true;
    }
    default: return QDialog::eventFilter(o, e);
    }
}

bool frmLogin::handleKey(QLineEdit* box, QKeyEvent* e) {
    // The key as the key filter sees it: Enter, Esc, Ctrl+V, or the typed character.
    int k = -1;
    // Enter, Esc and Ctrl+V are given the codes 13, 27 and 22 that the key filter expects.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) k = 13;
    else if (e->key() == Qt::Key_Escape) k = 27;
    else if (e->matches(QKeySequence::Paste) || (e->modifiers() & Qt::ControlModifier && e->key() == Qt::Key_V)) k = 22;
    else if (!e->text().isEmpty()) {
        const QChar c = e->text().at(0);
        k = c.unicode();
        // For example, an emoji arrives as a surrogate pair and becomes 0x10000, a code no single
        // byte can hold.
        if (e->text().size() > 1 || c.isSurrogate()) k = 0x10000;  // never a single-byte character
    }
    if (k < 0) return false;  // navigation keys: let the box handle them

    // A result of 0 swallows the key.
    const int r = FilterKeyAscii(k, false, true);
    if (r == 0) return true;
    if (r == 27) {
        cmdExit_Click();
        return true;
    }
    if (r == 13) {
        if (box == txtUserName) {
            // The match is exact: the untrimmed text must be SYSADMIN in capitals. The password is
            // then filled from settings, the Testing Server is chosen and the login runs at once.
            if (txtUserName->text() == QLatin1String("SYSADMIN")) {
                txtPassword->setText(settings::sysadminShortcutPassword());
                OptTest->setChecked(true);
                cmdLogin_Click();
            } else {
                // Otherwise, Enter in the user box only moves the focus to the password box.
                txtPassword->setFocus();
            }
        } else {
            cmdLogin_Click();
        }
        return true;
    }
    if (r < 32 || r == 127) return false;  // Backspace, Ctrl+C, Ctrl+X and other control keys
    if (r != k) {
        // The filter returned a different character from the one typed, so that character is
        // inserted and the typed one is dropped.
        box->insert(QString(QChar(r)));
        return true;
    }
    // A character the filter returns unchanged is left to the box.
    return false;
}

void frmLogin::cmdLogin_Click() {
    // A box holding only blanks is treated as empty: the digest needs a non-empty text.
    if (txtUserName->text().trimmed().isEmpty()) {
        ui::msgBox("Please enter User ID", ui::Buttons::Ok, ui::Icon::Exclamation, "Information");
        txtUserName->setFocus();
        return;
    }
    if (txtPassword->text().trimmed().isEmpty()) {
        // An empty password only moves the focus, with no message.
        txtPassword->setFocus();
        return;
    }
    // The connection is opened before the credentials are checked; whether OptAdmin is checked
    // decides which server it goes to.
    if (const Module::Opened opened = Module::OpenHRConnection(OptAdmin->isChecked()); !opened.ok) {
        ui::ShowError(*opened.error, ui::ErrorForm::Plain);
        ui::msgBox("The database cannot be connected", ui::Buttons::Ok, ui::Icon::None, "Login");
        LoginSucceeded = false;
        hide();
        // Failing to connect ends the program rather than letting the user try again.
        shell::EndProgram();
        return;
    }
    bool ok = false;
    try {
        // The user id is trimmed, while the password is passed as typed.
        ok = Module::CheckLogin(txtUserName->text().trimmed(), txtPassword->text());
    } catch (const platform::NumberedError& e) {
        ui::ShowError(e);
        LoginSucceeded = false;
        // After an error the dialog stays open for another try.
        return;
    }
    if (!ok) {
        ui::msgBox(Module::kLoginRefusedText, ui::Buttons::Ok, ui::Icon::Exclamation, "Information");
        LoginSucceeded = false;
        return;
    }
    LoginSucceeded = true;
    // Clearing the boxes leaves a hidden, reused dialog empty for its next showing.
    txtUserName->clear();
    txtPassword->clear();
    txtUserName->setFocus();
    hide();
    // done() applies only to a dialog run modally, as the relogin's is, and makes exec() return;
    // loggedIn is emitted afterwards in either case.
    if (isModal()) done(QDialog::Accepted);
    emit loggedIn();
}

void frmLogin::cmdExit_Click() {
    LoginSucceeded = false;
    hide();
    // As in cmdLogin_Click, done() applies only to a modal dialog, so its exec() returns before
    // the program ends.
    if (isModal()) done(QDialog::Rejected);
    shell::EndProgram();
}

// Esc and the close box take the same path as Cancel, which ends the program.
void frmLogin::reject() { cmdExit_Click(); }

}  // namespace shell
