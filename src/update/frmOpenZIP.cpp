/*
 * Last wizard step: a dialog-framed window whose one button hands the downloaded archive and the
 * digest step 2 emitted to an Installer, then runs prepare, swap, start and commit in that order.
 * Each failure stops the run, resets the labels and shows the installer's reason in a message box;
 * success hides the window and ends the program. The wizard sets the digest and enables the
 * button, which starts disabled, and closing the window also ends the program.
 */
#include "update/frmOpenZIP.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "platform/BusyCursor.h"
#include "platform/Prompt.h"
#include "shell/frame/Shell.h"
#include "update/InfoPage.h"
#include "update/Install.h"
#include "update/UpdateEnv.h"
#include "update/WizardLook.h"

namespace update {

namespace {

QLabel* blueOnGrey(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setStyleSheet("QLabel { color: blue; background: #C0C0C0; font-weight: normal; }");
    return l;
}

}  // namespace

frmOpenZIP::frmOpenZIP(QWidget* parent) : QWidget(parent) {
    setObjectName("frmOpenZIP");
    const WizardLook look = buildWizardLook(this, QStringLiteral("软件自动升级 - 最后一步骤"), true);
    WebBrowser2 = look.browser;
    QWidget* frame = look.title->parentWidget();

    Label4 = blueOnGrey(QStringLiteral("当前文件名："), "Label4", frame);
    Label2 = blueOnGrey(QStringLiteral("解压后输出地址："), "Label2", frame);
    cmdOK = new QPushButton(QStringLiteral("解压文件"), frame);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setStyleSheet("font-weight: normal;");
    cmdOK->setEnabled(false);  // Finish of the download enables it

    look.body->addWidget(Label4);
    look.body->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    look.body->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmOpenZIP::cmdOK_Click);

    fixWindowSize(this, 6444, 5820);
    Form_Load();
}

void frmOpenZIP::Form_Load() {
    shell::PlaceChildForm(this);
    setWindowTitle(wizardCaption(QStringLiteral("第三步骤")));
    WebBrowser2->Navigate(informationPageAddress());
}

void frmOpenZIP::cmdOK_Click() {
    const QString archive = archivePath();
    // No archive file in the program folder: the click does nothing and says nothing.
    if (!QFileInfo(archive).isFile()) return;
    Label4->setText(QStringLiteral("当前解压文件名：") + archive);

    Installer install(archive, expectedDigest_);
    bool placed = false;
    {
        // The busy cursor lives only through unpacking and swapping, so it is gone before any
        // message box appears.
        ui::BusyCursor busy;
        // swap runs only when prepare succeeded; either failure leaves placed false, and error()
        // gives the reason.
        placed = install.prepare() && install.swap();
    }
    if (!placed) return failed(install.error());
    Label4->setText(QStringLiteral("解压文件成功！"));
    Label2->setText(QStringLiteral("解压后输出地址：") + programFolder() + QStringLiteral(" \\ "));
    Label4->setText(QStringLiteral("文件升级成功！请重新打开【Fenwarel】！"));
    if (!install.start()) return failed(install.error());
    // The archive goes only once the new program is running, so a failed start can be retried.
    install.commit();
    // Reached only after start succeeded and the archive was committed.
    hide();
    endProgram();
}

// Clears the output path from the label, since nothing was placed, and shows the reason.
void frmOpenZIP::failed(const QString& why) {
    Label4->setText(QStringLiteral("文件升级失败！"));
    Label2->setText(QStringLiteral("解压后输出地址："));
    ui::msgBox(why, ui::Buttons::Ok, ui::Icon::Exclamation);
}

// Closing this window ends the whole program, not just the wizard.
void frmOpenZIP::closeEvent(QCloseEvent* e) {
    e->accept();
    endProgram();
}

}  // namespace update
