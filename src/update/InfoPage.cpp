/*
 * Fetches the information page through an Inet capped at kInfoPageMaxBytes and shows it once the
 * transfer's done signal reaches display(), which records loaded_ and failure_ and then emits
 * pageLoaded. Clicked links are resolved against the page's address and handed to the desktop.
 * Resources the page names are never fetched.
 */
#include "update/InfoPage.h"

#include <QStringDecoder>

#include "platform/Prompt.h"
#include "update/Inet.h"
#include "update/UpdateEnv.h"

namespace update {

InfoPage::InfoPage(QWidget* parent) : QTextBrowser(parent), inet_(new Inet(this)) {
    // Clicks must not navigate inside the view; anchorClicked goes to follow() instead.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(inet_, &Inet::done, this, &InfoPage::display);
    connect(this, &QTextBrowser::anchorClicked, this, &InfoPage::follow);
}

void InfoPage::Navigate(const QString& address) {
    address_ = QUrl(address);
    // The state is reset before the empty check, so an empty address leaves the view's old content
    // but reports not loaded and no failure.
    loaded_ = false;
    failure_.clear();
    if (address.isEmpty()) return;
    inet_->OpenURL(address, kInfoPageMaxBytes);
}

qint64 InfoPage::received() const { return inet_->received(); }

void InfoPage::display(const Transfer& t) {
    loaded_ = t.ok;
    failure_ = t.ok ? QString() : t.error;
    if (t.ok) {
        // The page names its own character set; without one it is taken as UTF-8.
        QStringDecoder decoder = QStringDecoder::decoderForHtml(t.data);
        if (!decoder.isValid()) decoder = QStringDecoder(QStringConverter::Utf8);
        setHtml(decoder(t.data));
    } else {
        clear();
    }
    emit pageLoaded(t.ok);
}

QVariant InfoPage::loadResource(int type, const QUrl& name) {
    // Something empty rather than nothing: given nothing, the document reads the file itself.
    if (name.scheme() != QLatin1String("data")) return QByteArray();
    return QTextBrowser::loadResource(type, name);
}

void InfoPage::follow(const QUrl& link) {
    // A relative link such as "news.html" is resolved against address_; only http and https
    // targets are opened, and any other scheme is ignored.
    const QUrl target = address_.resolved(link);
    if (target.scheme() == QLatin1String("http") || target.scheme() == QLatin1String("https"))
        ui::prompt().startProgram(QStringLiteral("xdg-open"), {target.toString()});
}

}  // namespace update
