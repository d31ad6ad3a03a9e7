#pragma once
// The view of the update server's information page: the page's HTML, fetched with
// Qt Network and shown as rich text. Links open in the desktop's web browser.

#include <QTextBrowser>
#include <QUrl>

namespace update {

class Inet;
struct Transfer;

class InfoPage : public QTextBrowser {
    Q_OBJECT
public:
    explicit InfoPage(QWidget* parent = nullptr);
    void Navigate(const QString& address);
    QUrl address() const { return address_; }
    bool loaded() const { return loaded_; }

signals:
    void pageLoaded(bool ok);

private:
    void display(const Transfer& t);
    void follow(const QUrl& link);
    Inet* inet_ = nullptr;
    QUrl address_;
    bool loaded_ = false;
};

}  // namespace update
