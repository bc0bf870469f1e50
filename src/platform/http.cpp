#include "platform/http.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>
#include <utility>

namespace platform {

namespace {

bool httpIsHttps(const QUrl& url) { return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

QString httpShownUrl(const QUrl& url) { return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery); }

QString httpRefusedText(const QUrl& url, bool plainHttpAnyHost) {
    return plainHttpAnyHost
               ? QStringLiteral("Адрес %1 не разрешён: нужен http:// или https://").arg(httpShownUrl(url))
               : QStringLiteral("Адрес %1 не разрешён: нужен https:// (http:// только к этому компьютеру)")
                     .arg(httpShownUrl(url));
}

QString httpErrorText(QNetworkReply* reply, const QUrl& url) {
    const QString host = url.host();
    switch (reply->error()) {
        case QNetworkReply::ConnectionRefusedError: return QStringLiteral("Сервер %1 отказал в соединении").arg(host);
        case QNetworkReply::RemoteHostClosedError:
            return QStringLiteral("Сервер %1 закрыл соединение, не закончив ответ").arg(host);
        case QNetworkReply::HostNotFoundError: return QStringLiteral("Сервер %1 не найден").arg(host);
        case QNetworkReply::SslHandshakeFailedError:
            return QStringLiteral("Не удалось установить защищённое соединение с сервером %1: %2").arg(host, reply->errorString());
        case QNetworkReply::TimeoutError: return QStringLiteral("Сервер %1 не ответил вовремя").arg(host);
        case QNetworkReply::OperationCanceledError: return QStringLiteral("Запрос к серверу %1 прерван").arg(host);
        case QNetworkReply::UnknownContentError:
            if (!reply->rawHeader("Content-Encoding").isEmpty())
                return QStringLiteral("Сервер %1 прислал сжатый ответ, который не удалось распаковать").arg(host);
            return QStringLiteral("Сервер %1 прислал ответ, который не удалось прочитать").arg(host);
        case QNetworkReply::ProtocolFailure:
            // Qt's own text is English; a compressed answer that does not unpack is the usual case.
            if (reply->errorString().contains(QLatin1String("ecompress")))
                return QStringLiteral("Сервер %1 прислал сжатый ответ, который не удалось распаковать").arg(host);
            return QStringLiteral("Сервер %1 прислал ответ с нарушением протокола HTTP").arg(host);
        default: return QStringLiteral("Ошибка связи с сервером %1 (код %2)").arg(host).arg(int(reply->error()));
    }
}

// What Qt Network holds of an answer ahead of the caller's reading: the cap is kept while the
// answer comes in, not once it is all in memory.
constexpr qint64 kHttpReadAhead = 1 << 20;

// The answer announces a body larger than the cap (Content-Length): it is refused before it comes.
bool httpAnnouncedTooBig(QNetworkReply* reply, qint64 maxBytes) {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() && length.toLongLong() > maxBytes;
}

QString httpTooBigText(qint64 maxBytes) {
    return maxBytes >= 1024 * 1024 ? QStringLiteral("Ответ сервера больше %1 МБ").arg(maxBytes / (1024 * 1024))
                                   : QStringLiteral("Ответ сервера больше %1 байт").arg(maxBytes);
}

bool httpIsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// An error that ends the exchange at once: Qt may raise an error (a compressed answer that does
// not unpack, among others) and never finish the reply, so the error alone is not waited past.
// An answer of status 3xx to 5xx carries its error with its end, and its body is the caller's.
bool httpErrorEnds(QNetworkReply* reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int code = status.isValid() ? status.toInt() : 0;
    return reply->error() != QNetworkReply::NoError && (code < 300 || code >= 600);
}

void httpDropHeader(HttpHeaders& headers, const char* name) {
    headers.removeIf([&](const QPair<QByteArray, QByteArray>& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// Sends the request with the read-ahead bounded. A GET goes as Qt's own GET: a GET sent as a custom
// verb is read ahead without bound, whatever the read buffer's size.
QNetworkReply* httpStart(QNetworkAccessManager& manager, const QNetworkRequest& r, const QByteArray& method,
                        const QByteArray& body) {
    QNetworkReply* reply = method == "GET" && body.isEmpty() ? manager.get(r) : manager.sendCustomRequest(r, method, body);
    reply->setReadBufferSize(kHttpReadAhead);
    return reply;
}

// One exchange with one address: the answer, or the failure, in response.
void httpExchange(QNetworkAccessManager& manager, const HttpRequest& request, const QUrl& url, const QByteArray& method,
                  const QByteArray& body, const HttpHeaders& headers, const HttpWait& wait, const QElapsedTimer& clock,
                  HttpResponse& response) {
    response = HttpResponse();
    response.url = url;
    QNetworkRequest r(url);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : headers) r.setRawHeader(name, value);
    QNetworkReply* reply = httpStart(manager, r, method, body);

    QEventLoop loop;
    bool tooBig = false;
    bool timedOut = false;
    bool sent = false;
    QTimer watchdog;  // the connection's time-out until the request is out, then the silence's
    watchdog.setSingleShot(true);
    const auto heard = [&] {
        sent = true;
        if (request.idleTimeoutMs > 0) watchdog.start(request.idleTimeoutMs);
        else watchdog.stop();
    };
    bool failed = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::errorOccurred, &loop, [&] {
        if (!httpErrorEnds(reply)) return;
        failed = true;
        loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, heard);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        heard();
        if (httpAnnouncedTooBig(reply, request.maxBytes)) {
            tooBig = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        heard();
        if (reply->bytesAvailable() + response.body.size() > request.maxBytes) {
            tooBig = true;
            reply->abort();
            return;
        }
        response.body += reply->readAll();
    });
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        if (reply->isFinished()) return;
        timedOut = true;
        reply->abort();
    });
    if (request.connectTimeoutMs > 0) watchdog.start(request.connectTimeoutMs);
    QTimer poll;
    poll.setInterval(request.pollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (reply->isFinished()) return;
        if (wait && !wait(clock.elapsed())) {
            response.aborted = true;
            reply->abort();
        }
    });
    poll.start();
    if (!reply->isFinished() && !httpErrorEnds(reply))
        loop.exec(request.userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    poll.stop();
    watchdog.stop();
    failed = failed || (!reply->isFinished() && httpErrorEnds(reply));

    if (!tooBig && !response.aborted && !timedOut) {
        if (reply->bytesAvailable() + response.body.size() > request.maxBytes) tooBig = true;
        else response.body += reply->readAll();
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) response.status = status.toInt();
    response.headers = reply->rawHeaderPairs();
    const auto fail = [&](QNetworkReply::NetworkError code, const QString& text) {
        response.error = text;
        response.errorCode = int(code);
        response.body.clear();
    };
    if (tooBig) {
        fail(QNetworkReply::UnknownContentError, httpTooBigText(request.maxBytes));
    } else if (response.aborted) {
        response.body.clear();
    } else if (timedOut) {
        fail(QNetworkReply::TimeoutError,
             sent ? QStringLiteral("Сервер %1 не отвечает дольше %2 с").arg(url.host()).arg(request.idleTimeoutMs / 1000.0)
                  : QStringLiteral("Не удалось связаться с сервером %1 за %2 с").arg(url.host()).arg(request.connectTimeoutMs / 1000.0));
    } else if (failed || (reply->error() != QNetworkReply::NoError && (response.status < 300 || response.status >= 600))) {
        // No answer, or a 2xx answer that broke off (before its announced end, or a failed
        // decompression among others); an answer of another status is the caller's to judge.
        fail(reply->error(), httpErrorText(reply, url));
    }
    if (!reply->isFinished()) {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
    }
    delete reply;
}

}  // namespace

QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

bool HttpAllowed(const QUrl& url, bool plainHttpAnyHost) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    if (plainHttpAnyHost) return true;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

HttpResponse HttpSend(const HttpRequest& request, const HttpWait& wait) {
    HttpResponse response;
    response.url = request.url;
    if (!HttpAllowed(request.url, request.plainHttpAnyHost)) {
        response.error = httpRefusedText(request.url, request.plainHttpAnyHost);
        response.errorCode = QNetworkReply::ProtocolUnknownError;
        return response;
    }
    if (httpIsHttps(request.url) && !QSslSocket::supportsSsl()) {
        response.cannotStart = true;
        response.error = QStringLiteral("Защищённые соединения (https://) недоступны: не найдена библиотека TLS");
        response.errorCode = QNetworkReply::UnknownNetworkError;
        return response;
    }
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QElapsedTimer clock;
    clock.start();
    QUrl url = request.url;
    QByteArray method = request.method;
    QByteArray body = request.body;
    HttpHeaders headers = request.headers;
    for (int redirects = 0;; ++redirects) {
        httpExchange(manager, request, url, method, body, headers, wait, clock, response);
        if (!response.error.isEmpty() || response.aborted || request.maxRedirects <= 0 || !httpIsRedirect(response.status))
            return response;
        const QByteArray location = response.header("Location");
        if (location.isEmpty()) return response;
        const auto fail = [&](QNetworkReply::NetworkError code, const QString& text) {
            response.error = text;
            response.errorCode = int(code);
            response.body.clear();
            return response;
        };
        if (redirects == request.maxRedirects)
            return fail(QNetworkReply::TooManyRedirectsError,
                        QStringLiteral("Слишком много перенаправлений (больше %1)").arg(request.maxRedirects));
        const QUrl next = url.resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
        if (!next.isValid())
            return fail(QNetworkReply::ProtocolFailure,
                        QStringLiteral("Сервер %1 перенаправил на неверный адрес").arg(url.host()));
        if (httpIsHttps(url) && !httpIsHttps(next))
            return fail(QNetworkReply::InsecureRedirectError,
                        QStringLiteral("Перенаправление с https:// на %1 не выполняется").arg(httpShownUrl(next)));
        if (!HttpAllowed(next, request.plainHttpAnyHost))
            return fail(QNetworkReply::ProtocolUnknownError, httpRefusedText(next, request.plainHttpAnyHost));
        if (httpIsHttps(next) && !QSslSocket::supportsSsl())
            return fail(QNetworkReply::UnknownNetworkError,
                        QStringLiteral("Защищённые соединения (https://) недоступны: не найдена библиотека TLS"));
        // Credentials go only where they were meant to go.
        if (next.scheme().compare(url.scheme(), Qt::CaseInsensitive) != 0 ||
            next.host().compare(url.host(), Qt::CaseInsensitive) != 0 || next.port() != url.port()) {
            httpDropHeader(headers, "Authorization");
            httpDropHeader(headers, "Cookie");
        }
        if (response.status == 303 || ((response.status == 301 || response.status == 302) && method == "POST")) {
            method = "GET";
            body.clear();
            httpDropHeader(headers, "Content-Type");
        }
        url = next;
    }
}

// ---- HttpPending

struct HttpPending::State {
    std::unique_ptr<QNetworkAccessManager> manager;
    QNetworkReply* reply = nullptr;
    HttpRequest request;
    HttpResponse response;
    int readyState = 0;
    bool tooBig = false;
    std::function<void()> done;

    void Drop() {
        if (!reply) return;
        QNetworkReply* r = std::exchange(reply, nullptr);
        QObject::disconnect(r, nullptr, nullptr, nullptr);
        if (!r->isFinished()) r->abort();
        r->deleteLater();
    }
    void Complete(const HttpResponse& r) {
        response = r;
        readyState = 4;
    }
    void Finished() {
        QNetworkReply* r = reply;
        if (!tooBig) {
            if (r->bytesAvailable() + response.body.size() > request.maxBytes) tooBig = true;
            else response.body += r->readAll();
        }
        const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) response.status = status.toInt();
        response.headers = r->rawHeaderPairs();
        if (tooBig) {
            response.error = httpTooBigText(request.maxBytes);
            response.errorCode = QNetworkReply::UnknownContentError;
            response.body.clear();
        } else if (r->error() != QNetworkReply::NoError && (response.status < 300 || response.status >= 600)) {
            response.error = httpErrorText(r, request.url);
            response.errorCode = int(r->error());
            response.body.clear();
        }
        Drop();
        readyState = 4;
        if (done) {
            const std::function<void()> call = done;  // the call may destroy this state
            call();
        }
    }
};

HttpPending::HttpPending() : d_(std::make_unique<State>()) {}

HttpPending::~HttpPending() { d_->Drop(); }

void HttpPending::Start(const HttpRequest& request) {
    Abort();
    d_->request = request;
    d_->response = HttpResponse();
    d_->response.url = request.url;
    d_->tooBig = false;
    HttpResponse refused;
    refused.url = request.url;
    if (!HttpAllowed(request.url, request.plainHttpAnyHost)) {
        refused.error = httpRefusedText(request.url, request.plainHttpAnyHost);
        refused.errorCode = QNetworkReply::ProtocolUnknownError;
        return d_->Complete(refused);
    }
    if (httpIsHttps(request.url) && !QSslSocket::supportsSsl()) {
        refused.cannotStart = true;
        refused.error = QStringLiteral("Защищённые соединения (https://) недоступны: не найдена библиотека TLS");
        refused.errorCode = QNetworkReply::UnknownNetworkError;
        return d_->Complete(refused);
    }
    if (!d_->manager) {
        d_->manager = std::make_unique<QNetworkAccessManager>();
        d_->manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    QNetworkRequest r(request.url);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : request.headers) r.setRawHeader(name, value);
    QNetworkReply* reply = httpStart(*d_->manager, r, request.method, request.body);
    d_->reply = reply;
    d_->readyState = 1;
    State* d = d_.get();
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [d, reply] {
        if (d->reply != reply || d->tooBig) return;
        if (reply->bytesAvailable() + d->response.body.size() > d->request.maxBytes) {
            d->tooBig = true;
            reply->abort();
            return;
        }
        d->response.body += reply->readAll();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [d, reply] {
        if (d->reply != reply || d->tooBig || !httpAnnouncedTooBig(reply, d->request.maxBytes)) return;
        d->tooBig = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [d, reply] {
        if (d->reply == reply) d->Finished();
    });
    QObject::connect(reply, &QNetworkReply::errorOccurred, reply, [d, reply] {
        if (d->reply == reply && httpErrorEnds(reply)) d->Finished();
    });
}

void HttpPending::OnComplete(std::function<void()> done) { d_->done = std::move(done); }

void HttpPending::Abort() {
    d_->Drop();
    d_->readyState = 0;
    d_->response = HttpResponse();
}

int HttpPending::ReadyState() const { return d_->readyState; }

const HttpResponse& HttpPending::Response() const { return d_->response; }

}  // namespace platform
