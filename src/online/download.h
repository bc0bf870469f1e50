#pragma once
// The asynchronous downloader of a window (the main window's objDownload, later the print and
// drawing windows' own): URLs queued with their local files are fetched in the background while
// the window runs, at most kAtOnce at a time, through the HTTP layer (the GET of the landed
// downloads: plain http to any host, the program's agent, the answer's cap).
//
// What a caller may rely on:
// - DownLoad queues a request and returns at once; beyond kMaxPending requests waiting or under
//   way it refuses (false). A file already waiting or under way is not queued twice (true).
// - Only a complete answer of status 200 is written, whole or not at all (platform/cache_file.h;
//   an older file stays otherwise).
// - A failed attempt (another status, an error, a cut body) is queued again up to kRetries
//   times; after the last one Failed is raised. A complete image whose file cannot be written (a
//   read-only or full cache) is not asked again: it is kept in memory for the layer
//   (online::KeepLayerImage) and counts as finished; a message says so once in the program's run.
// - Every kTimerMs the requests under way for longer than kMaxAgeMs are cancelled: Failed.
// - Finished(file, earlier failed attempts) after a file was written; ProgressAll with the share
//   of the requests ended since the downloader was last idle; FinishedAll once when the last
//   request has ended. Events come from the event loop, never from within DownLoad.
// - Destroying the object cancels everything still waiting or under way, without events.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class HttpPending;
}

class tavDownload : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxPending = 600;
    static constexpr int kAtOnce = 6;
    static constexpr int kRetries = 2;
    static constexpr int kTimerMs = 30000;
    static constexpr qint64 kMaxAgeMs = 60000;

    explicit tavDownload(QObject* parent = nullptr);
    ~tavDownload() override;

    // Queues the URL for the file; errors is the number of earlier failed attempts it comes with.
    bool DownLoad(const QString& url, const QString& file, qint32 errors = 0);
    // The files waiting or under way, in the order they were queued.
    QStringList CurrentDownloads() const;
    qsizetype CurrentCount() const;
    // Cancels everything waiting or under way, without events (UserControl_Terminate).
    void CancelAll();
    // The timer's check: cancels the requests under way for longer than kMaxAgeMs.
    void CancelOld();
    // The clock of the age check in milliseconds (a steady clock unless a test sets its own).
    std::function<qint64()> Clock;

signals:
    void Progress(float percent, const QString& file);
    void ProgressAll(float percent);
    void Finished(const QString& file, qint32 errors);
    void Failed(const QString& file, qint32 errors);
    void FinishedAll();

private:
    struct Item {
        QString url;
        QString file;
        qint32 errors = 0;
        qint64 started = 0;
    };
    struct Slot {
        std::unique_ptr<platform::HttpPending> http;
        std::unique_ptr<Item> item;
    };
    void StartWaiting();
    void Start(Slot& slot, Item item);
    void Completed(Slot& slot);
    // Tells once in the program's run that the cache's files are not written.
    void CacheNotWritten(const QString& file, const QString& reason);
    // One attempt of the item failed: queued again or Failed.
    void AttemptFailed(Item item, bool retry);
    void EndOne();
    void CheckAllDone();

    std::deque<Item> waiting_;
    std::vector<Slot> slots_;
    QTimer timer_;
    qint64 batchTotal_ = 0;
    qint64 batchDone_ = 0;
    bool checkQueued_ = false;
};
