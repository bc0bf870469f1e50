#include "online/win_http.h"

#include <QList>

#include "common/collection.h"
#include "common/downloads.h"
#include "common/file_bytes.h"
#include "platform/error.h"
#include "platform/ui.h"

// The downloads under way, by URL; each entry is the flag that aborts it. The registry outlives
// the object while a call still runs in it (a call may outlast the object that made it).
struct tavWinHttp::Registry {
    OrderedCollection<std::shared_ptr<bool>> running;
};

tavWinHttp::tavWinHttp() : registry_(std::make_shared<Registry>()) {}

tavWinHttp::~tavWinHttp() {
    for (const auto& abort : registry_->running) *abort = true;
    registry_->running = {};
}

bool tavWinHttp::IsFinished() const { return registry_->running.Count() == 0; }

bool tavWinHttp::DownloadFile(const QString& url, const QString& localFile, bool) {
    const std::shared_ptr<Registry> registry = registry_;  // kept while the call runs
    if (registry->running.Count() >= kMaxDownloads || url.isEmpty() || registry->running.Exists(url)) return false;
    const auto abort = std::make_shared<bool>(false);
    registry->running.Add(abort, url);
    const auto unregister = [&] {
        const qsizetype i = registry->running.IndexOfKey(url);
        if (i > 0 && registry->running.Item(i) == abort) registry->running.Remove(i);
    };
    const auto report = [&](const QString& description, int number) {
        unregister();
        platform::MsgBox(QStringLiteral("Ошибка DownloadFile tavWinHttp: ") + description + u'(' + QString::number(number) +
                         u')');
        return false;
    };
    const int silenceMs = int(dblSilenceSec * 1000);
    const platform::HttpResponse response =
        tavZIP::FetchForDownload(url, {silenceMs, silenceMs}, [abort](qint64) { return !*abort; });
    if (response.aborted) {
        unregister();
        return false;
    }
    if (!response.error.isEmpty()) return report(response.error, response.errorCode);
    if (response.status != 200) {
        unregister();
        return false;
    }
    try {
        tavSignature::SaveBytes(localFile, response.body);
    } catch (const AppError& e) {
        return report(e.description(), e.number());
    }
    unregister();
    return true;
}
