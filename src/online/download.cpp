#include "online/download.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>

#include "common/downloads.h"
#include "platform/cache_file.h"
#include "online/tile_images.h"
#include "platform/http.h"
#include "platform/ui.h"

namespace {

qint64 SteadyMs() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}

}  // namespace

tavDownload::tavDownload(QObject* parent) : QObject(parent), Clock(SteadyMs), slots_(kAtOnce) {
    for (Slot& slot : slots_) slot.http = std::make_unique<platform::HttpPending>();
    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, &tavDownload::CancelOld);
}

tavDownload::~tavDownload() { CancelAll(); }

qsizetype tavDownload::CurrentCount() const {
    qsizetype n = qsizetype(waiting_.size());
    for (const Slot& slot : slots_) n += slot.item ? 1 : 0;
    return n;
}

QStringList tavDownload::CurrentDownloads() const {
    QStringList files;
    for (const Slot& slot : slots_)
        if (slot.item) files << slot.item->file;
    for (const Item& item : waiting_) files << item.file;
    return files;
}

bool tavDownload::DownLoad(const QString& url, const QString& file, qint32 errors) {
    if (url.isEmpty() || file.isEmpty()) return false;
    if (CurrentDownloads().contains(file)) return true;
    if (CurrentCount() >= kMaxPending) return false;
    waiting_.push_back(Item{url, file, errors, 0});
    ++batchTotal_;
    timer_.start();
    // Started from the event loop, so that no event comes from within this call.
    if (!checkQueued_) {
        checkQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                checkQueued_ = false;
                StartWaiting();
                CheckAllDone();
            },
            Qt::QueuedConnection);
    }
    return true;
}

void tavDownload::StartWaiting() {
    for (Slot& slot : slots_) {
        if (waiting_.empty()) return;
        if (slot.item) continue;
        Item item = std::move(waiting_.front());
        waiting_.pop_front();
        Start(slot, std::move(item));
    }
}

void tavDownload::Start(Slot& slot, Item item) {
    item.started = Clock();
    slot.item = std::make_unique<Item>(std::move(item));
    platform::HttpRequest request = tavZIP::DownloadRequest(slot.item->url, tavZIP::kDownloadXmlHttpLimits);
    request.maxRedirects = 0;  // the pending form follows none
    slot.http->OnComplete([this, &slot] { Completed(slot); });
    slot.http->Start(request);
    // A refused address is complete at once.
    if (slot.http->ReadyState() == 4) {
        Slot* s = &slot;
        QMetaObject::invokeMethod(this, [this, s] { Completed(*s); }, Qt::QueuedConnection);
    }
}

void tavDownload::Completed(Slot& slot) {
    if (!slot.item || slot.http->ReadyState() != 4) return;
    Item item = std::move(*slot.item);
    slot.item.reset();
    const platform::HttpResponse response = slot.http->Response();
    slot.http->Abort();
    // A cache file: written whole or not at all, but not synced (a lost tile is fetched again).
    const bool answered = response.error.isEmpty() && !response.aborted && response.status == 200;
    QString reason;
    bool written = answered && platform::writeCacheFile(item.file, response.body, &reason);
    if (answered && !written && online::KeepLayerImage(item.file, response.body)) {
        // The cache cannot take the file (read-only, full): the image is drawn from memory, the
        // file is not asked again, and the user is told once for the folder.
        written = true;
        CacheNotWritten(item.file, reason);
    }
    if (written) {
        emit Progress(100, item.file);
        emit Finished(item.file, item.errors);
        EndOne();
    } else {
        AttemptFailed(std::move(item), true);
    }
    StartWaiting();
    CheckAllDone();
}

void tavDownload::CacheNotWritten(const QString& file, const QString& reason) {
    // Once for the program's run: every file of the layer would say the same.
    static bool told = false;
    if (told) return;
    told = true;
    const QString folder = QFileInfo(file).absolutePath();
    platform::MsgBox(QStringLiteral("Загруженные данные не сохраняются в папку кэша «") + QDir::toNativeSeparators(folder) +
                         QStringLiteral("»: ") + (reason.isEmpty() ? QStringLiteral("запись не удалась") : reason) +
                         QStringLiteral(".\r\nПодложка показывается из памяти и будет загружена заново после перезапуска "
                                        "программы. Выберите другую папку кэша или освободите место на диске."),
                     platform::vbExclamation);
}

void tavDownload::AttemptFailed(Item item, bool retry) {
    if (retry && item.errors < kRetries) {
        ++item.errors;
        item.started = 0;
        waiting_.push_back(std::move(item));
        return;
    }
    emit Failed(item.file, item.errors);
    EndOne();
}

void tavDownload::EndOne() {
    ++batchDone_;
    if (batchTotal_ > 0) emit ProgressAll(float(100.0 * double(batchDone_) / double(batchTotal_)));
}

void tavDownload::CheckAllDone() {
    if (CurrentCount() > 0 || batchTotal_ == 0) return;
    batchTotal_ = batchDone_ = 0;
    timer_.stop();
    emit FinishedAll();
}

void tavDownload::CancelOld() {
    const qint64 now = Clock();
    bool any = false;
    for (Slot& slot : slots_) {
        if (!slot.item || now - slot.item->started <= kMaxAgeMs) continue;
        Item item = std::move(*slot.item);
        slot.item.reset();
        slot.http->Abort();
        AttemptFailed(std::move(item), false);
        any = true;
    }
    if (!any) return;
    StartWaiting();
    CheckAllDone();
}

void tavDownload::CancelAll() {
    waiting_.clear();
    for (Slot& slot : slots_) {
        slot.item.reset();
        if (slot.http) slot.http->Abort();
    }
    batchTotal_ = batchDone_ = 0;
    timer_.stop();
}
