#include "platform/http.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace platform {

bool HttpAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

HttpResponse HttpSend(const HttpRequest& request, const HttpWait& wait) {
    HttpResponse response;
    if (!HttpAllowed(request.url)) {
        response.error = QStringLiteral("Адрес %1 не разрешён: нужен https:// (http:// только к этому компьютеру)")
                             .arg(request.url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        return response;
    }
    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest r(request.url);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : request.headers) r.setRawHeader(name, value);
    QNetworkReply* reply = manager.sendCustomRequest(r, request.method, request.body);

    QEventLoop loop;
    bool tooBig = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (reply->bytesAvailable() + response.body.size() > request.maxBytes) {
            tooBig = true;
            reply->abort();
            return;
        }
        response.body += reply->readAll();
    });
    QElapsedTimer clock;
    clock.start();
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
    if (!reply->isFinished()) loop.exec();
    poll.stop();

    if (!tooBig && !response.aborted) {
        if (reply->bytesAvailable() + response.body.size() > request.maxBytes) tooBig = true;
        else response.body += reply->readAll();
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) response.status = status.toInt();
    if (tooBig) {
        response.body.clear();
        response.error = QStringLiteral("Ответ сервера больше %1 МБ").arg(request.maxBytes / (1024 * 1024));
    } else if (response.aborted) {
        response.body.clear();
    } else if (reply->error() != QNetworkReply::NoError && (response.status < 300 || response.status >= 600)) {
        // No answer, or a 2xx answer that broke off (a failed decompression among others); an
        // answer of another status is the caller's to judge.
        response.error = reply->errorString();
        response.body.clear();
    }
    delete reply;
    return response;
}

}  // namespace platform
