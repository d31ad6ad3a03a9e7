#pragma once
// The transfer's thread of a BoundedFetch, and all it shares with the window's thread.
// Shared is the whole contract: the window starts the thread with an Order, takes the
// pieces, reads the hop at work and may stop it; the thread owns every libcurl handle
// and reaches the window only through the two calls Shared holds, which post to it.
// Private to the fetch.

#include <curl/curl.h>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "shell/frame/BoundedFetch.h"

namespace shell::transfer {

qint64 nowMs();

// The proxy a transfer goes through, as the environment holds its value: credentials and
// all, the bytes as they stand. Never shown.
struct RawProxy {
    QByteArray value;
    QString variable;  // empty: no proxy
    bool used() const { return !variable.isEmpty(); }
};

// The proxy variables as they stood when a transfer started: each hop chooses from them,
// as command-line programs choose.
struct ProxyVariables {
    QByteArray https, HTTPS, http, all, ALL;
    QString noProxy;
    static ProxyVariables ofTheEnvironment();
    RawProxy choose(const QUrl& address) const;
};

// A proxy variable's value, read as command-line programs read it:
// [scheme://][user[:password]@]host[:port][/], http when no scheme is given. The address's
// authority ends at the first "/", "?" or "#"; the user information is what stands
// before its last "@". The credentials are kept as written, percent-encoding and all:
// libcurl decodes them once, as it decodes those of an address.
struct ProxyValue {
    bool readable = false;  // names a scheme and a host, a port in range; credentials without
                            // a control character; no "@" past the authority
    QString scheme;
    QByteArray address;         // as libcurl is given it: without the user information
    QString shown;              // the same as shown, without a scheme when the value gives none
    bool credentials = false;   // the value carries user information
    QByteArray user, password;  // as written
};
ProxyValue readProxy(const QByteArray& value);

// A proxy as shown: without credentials; a value that cannot be read is named by its
// variable only (address empty).
ProxyChoice shown(const RawProxy& raw);

// The hop at work, as a report made in the window's thread names it.
struct Hop {
    QUrl url;
    int redirects = 0;
    ProxyChoice proxy;  // as shown
};

// The pieces on their way to the window: past this the thread waits for it.
constexpr int kPiecesOnTheirWay = 4;

struct Shared {
    std::mutex mutex;
    std::condition_variable room;  // a piece was taken, or the transfer stopped
    std::atomic<bool> stop{false};
    std::atomic<qint64> lastData{0};          // when data last came, or the thread last found room for it
    std::atomic<bool> waitingForRoom{false};  // the thread waits for the window to take a piece

    // Under mutex. The window's two calls: each only posts to the window's thread. The
    // thread makes them under the mutex, and never once stopNow() has run.
    std::function<void()> piecesCame;                 // pieces were put in with handing false
    std::function<void(const FetchResult&)> reports;  // the transfer's end, after its pieces
    CURLM* multi = nullptr;                           // to wake the thread's wait
    std::deque<QByteArray> pieces;
    bool handing = false;  // set with piecesCame, cleared by the window once it finds none
    qint64 announced = -1;
    Hop hop;

    // From either thread: the transfer stops, its connection closes and nothing more
    // reaches the window.
    void stopNow();
};

// What a transfer is to do.
struct Order {
    QUrl url;
    FetchLimits limits;
    QByteArray pem;  // the certificates trusted instead of the system's; empty: the system's
    ProxyVariables proxies;
};

// Once, before any transfer: the network library's global set-up.
void initLibrary();

// The thread's body: every hop, then the report unless stopped.
void run(const std::shared_ptr<Shared>& shared, const Order& order);

}  // namespace shell::transfer
