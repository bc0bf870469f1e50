#include "common/downloads.h"

#include <QUrl>

#include "common/file_bytes.h"
#include "common/startup.h"
#include "platform/error.h"
#include "platform/http.h"
#include "platform/ui.h"

namespace tavZIP {

platform::HttpRequest DownloadRequest(const QString& url, const DownloadLimits& limits) {
    platform::HttpRequest request;
    request.url = QUrl(url, QUrl::StrictMode);
    // Tile servers' rules ask for an agent that names the program, not a browser's.
    request.headers = {{"User-Agent", "Vemora/" + Servis::GetVersion(true).toLatin1()}};
    request.maxBytes = limits.maxBytes;
    request.plainHttpAnyHost = true;
    request.maxRedirects = 5;
    request.connectTimeoutMs = limits.connectMs;
    request.idleTimeoutMs = limits.idleMs;
    request.userInput = false;
    return request;
}

platform::HttpResponse FetchForDownload(const QString& url, const DownloadLimits& limits, const platform::HttpWait& wait) {
    const platform::HttpRequest request = DownloadRequest(url, limits);
    if (!request.url.isValid()) {
        platform::HttpResponse refused;
        refused.error = QStringLiteral("Неверный адрес \"%1\"").arg(url);
        refused.errorCode = Err::InvalidCall;
        return refused;
    }
    return platform::HttpSend(request, wait);
}

bool DownloadInetAPI(const QString& url, const QString& path, [[maybe_unused]] bool showProgress,
                     const DownloadLimits& limits) {
    const platform::HttpResponse response = FetchForDownload(url, limits);
    if (response.cannotStart) {
        platform::MsgBox(QStringLiteral("Ошибка при открытии интернет-соединения (DownloadInetAPI)"));
        return false;
    }
    if (!response.error.isEmpty() || response.status != 200 || response.body.isEmpty()) return false;
    tavSignature::SaveBytes(path, response.body);
    return true;
}

bool DownLoadXmlHttp(const QString& url, const QString& path, const DownloadLimits& limits) {
    const auto report = [](const QString& description, int number) {
        platform::MsgBox(QStringLiteral("Ошибка DownLoadXmlHttp: ") + description + u'(' + QString::number(number) + u')');
        return false;
    };
    const platform::HttpResponse response = FetchForDownload(url, limits);
    if (!response.error.isEmpty()) return report(response.error, response.errorCode);
    if (response.status != 200) return false;
    try {
        tavSignature::SaveBytes(path, response.body);
    } catch (const AppError& e) {
        return report(e.description(), e.number());
    }
    return true;
}

}  // namespace tavZIP
