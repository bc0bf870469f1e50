#pragma once
// The program's one HTTP client, over Qt Network. Every online feature sends its requests here.
//
// What it promises, by default:
// - https:// with the system's certificate checks (a failed check is an error, never ignored);
//   plain http:// only to a loopback address (127.0.0.0/8, ::1, "localhost"): any other http://
//   address is refused before anything is sent; no other scheme ("file:", "qrc:", "data:" ...) is
//   ever asked;
// - redirects are not followed: a 3xx comes back as the answer with its status;
// - an answer body larger than the cap (10 MB unless the request says otherwise) aborts the
//   request with an error as soon as it is announced (Content-Length) or has come in past the
//   cap, never more than a little over the cap held; a 2xx answer that breaks off before its
//   announced end is an error too; the errors are told in Russian;
// - while the request runs the caller's wait callback is called every poll interval with the
//   time passed; it lets window events run (the callback decides) and answers false to abort.
// A request may widen or bound this with its options: plain http:// to any host (for requests
// that send nothing secret), redirects followed up to a count (only to http:// or https://, never
// from https:// to http://, each target checked like the first address), a time-out until the
// request is sent and one for a silence of the server after that, and a wait that takes no user
// input. Certificate checks and the cap hold whatever the options.
// The call returns when the request has finished, failed or been aborted; the event loop it
// runs in between is its own.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace platform {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;  // sent in this order
    QByteArray body;
    qint64 maxBytes = 10 * 1024 * 1024;
    int pollMs = 50;
    bool plainHttpAnyHost = false;  // http:// to any host, not only to this computer
    int maxRedirects = 0;           // redirects followed; one more is an error
    int connectTimeoutMs = 0;       // name lookup, connection and sending, per address asked; 0: none
    int idleTimeoutMs = 0;          // then the longest silence of the server; 0: none
    bool userInput = true;          // whether the wait lets keyboard and mouse input through
};

struct HttpResponse {
    int status = 0;        // the HTTP status; 0 when no answer came
    QByteArray body;
    HttpHeaders headers;   // of the answer given back (after the redirects followed)
    QUrl url;              // the address that gave it
    QString error;         // empty when an answer came (of whatever status)
    int errorCode = 0;     // with an error: its number (Qt Network's error codes)
    bool cannotStart = false;  // the layer cannot serve the address at all here (no TLS for https://)
    bool aborted = false;  // the wait callback stopped it
    bool ok() const { return error.isEmpty() && !aborted && status >= 200 && status < 300; }
    // The first header of that name (any letter case); empty when there is none.
    QByteArray header(const QByteArray& name) const;
};

// Answers false to abort; elapsedMs counts from the start of the request.
using HttpWait = std::function<bool(qint64 elapsedMs)>;

// Whether the URL may be asked: https://, or http:// to a loopback address (to any host with
// plainHttpAnyHost).
bool HttpAllowed(const QUrl& url, bool plainHttpAnyHost = false);

HttpResponse HttpSend(const HttpRequest& request, const HttpWait& wait = nullptr);

// ---- An asynchronous request the caller polls (the registry portal's client): Start sends and
// returns at once; the answer comes in while the calling thread runs its event loop (the caller
// lets events run between its polls of ReadyState). Starting again, or Abort, abandons what is
// still out: one request at a time. The rules of HttpSend hold (certificate checks, no redirect
// followed, http:// only to this computer unless the request widens it, the answer's cap); a
// refused address or a failure completes the request with its error and an empty body.
class HttpPending {
public:
    HttpPending();
    ~HttpPending();
    HttpPending(const HttpPending&) = delete;
    HttpPending& operator=(const HttpPending&) = delete;

    void Start(const HttpRequest& request);
    // Called when a request under way completes, from the event loop (a request refused by Start
    // is complete when Start returns and calls nothing). It may start the next request or
    // destroy the object.
    void OnComplete(std::function<void()> done);
    // Abandons the request under way; the state goes back to 0.
    void Abort();
    // 0 nothing started (or abandoned), 1 under way, 4 complete.
    int ReadyState() const;
    // The answer once complete; empty before.
    const HttpResponse& Response() const;

private:
    struct State;
    std::unique_ptr<State> d_;
};

}  // namespace platform
