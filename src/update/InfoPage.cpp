#include "update/InfoPage.h"

#include <QStringDecoder>

#include "platform/Prompt.h"
#include "update/Inet.h"

namespace update {

InfoPage::InfoPage(QWidget* parent) : QTextBrowser(parent), inet_(new Inet(this)) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(inet_, &Inet::done, this, &InfoPage::display);
    connect(this, &QTextBrowser::anchorClicked, this, &InfoPage::follow);
}

void InfoPage::Navigate(const QString& address) {
    address_ = QUrl(address);
    loaded_ = false;
    if (address.isEmpty()) return;
    inet_->OpenURL(address);
}

void InfoPage::display(const Transfer& t) {
    loaded_ = t.ok;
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

void InfoPage::follow(const QUrl& link) {
    const QUrl target = address_.resolved(link);
    if (target.scheme() == QLatin1String("http") || target.scheme() == QLatin1String("https"))
        ui::prompt().startProgram(QStringLiteral("xdg-open"), {target.toString()});
}

}  // namespace update
