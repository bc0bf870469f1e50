#pragma once
// The program's one HTTP client, over Qt Network. Every online feature sends its requests here.
//
// What it promises:
// - https:// with the system's certificate checks (a failed check is an error, never ignored);
//   plain http:// only to a loopback address (127.0.0.0/8, ::1, "localhost"): any other http://
//   address is refused before anything is sent;
// - redirects are not followed: a 3xx comes back as the answer with its status;
// - an answer body larger than the cap (10 MB unless the request says otherwise) aborts the
//   request with an error;
// - while the request runs the caller's wait callback is called every poll interval with the
//   time passed; it lets window events run (the callback decides) and answers false to abort.
// The call returns when the request has finished, failed or been aborted; the event loop it
// runs in between is its own.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;  // sent in this order
    QByteArray body;
    qint64 maxBytes = 10 * 1024 * 1024;
    int pollMs = 50;
};

struct HttpResponse {
    int status = 0;        // the HTTP status; 0 when no answer came
    QByteArray body;
    QString error;         // empty when an answer came (of whatever status)
    bool aborted = false;  // the wait callback stopped it
    bool ok() const { return error.isEmpty() && !aborted && status >= 200 && status < 300; }
};

// Answers false to abort; elapsedMs counts from the start of the request.
using HttpWait = std::function<bool(qint64 elapsedMs)>;

// Whether the URL may be asked: https://, or http:// to a loopback address.
bool HttpAllowed(const QUrl& url);

HttpResponse HttpSend(const HttpRequest& request, const HttpWait& wait = nullptr);

}  // namespace platform
