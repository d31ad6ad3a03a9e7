#pragma once
// The view of the update server's information page: the page's HTML, fetched through
// the wizard's capped transfer (Inet) and shown as rich text. Links open in the
// desktop's web browser. A page that cannot be fetched, or runs past its cap, leaves
// the view empty.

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
    // Why the page is not shown; empty when it is, or while it loads.
    QString failure() const { return failure_; }
    // The bytes of the page's answer read (so far).
    qint64 received() const;

    // Pictures and style sheets the page names are not fetched, nor read from this
    // computer's files (a device file would never end); data: addresses inside the
    // page alone are shown.
    QVariant loadResource(int type, const QUrl& name) override;

signals:
    void pageLoaded(bool ok);

private:
    void display(const Transfer& t);
    void follow(const QUrl& link);
    Inet* inet_ = nullptr;
    QUrl address_;
    bool loaded_ = false;
    QString failure_;
};

}  // namespace update
