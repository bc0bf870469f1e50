#include "online/tile_images.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <future>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace online {

namespace {

// What identifies one version of a file: a replaced file (written beside and renamed over) has
// another node; a file written in place another size or time.
struct FileStamp {
    bool exists = false;
    quint64 node = 0, device = 0;
    qint64 size = 0, mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {true, quint64(st.st_ino), quint64(st.st_dev), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

class Memory {
public:
    const QImage* Find(const QString& file, const FileStamp& stamp) {
        const auto it = entries_.find(file);
        if (it == entries_.end()) return nullptr;
        if (!(it->stamp == stamp)) {
            Drop(it);
            return nullptr;
        }
        it->used = ++tick_;
        return &it->image;
    }
    void Put(const QString& file, const FileStamp& stamp, const QImage& image) {
        if (const auto it = entries_.find(file); it != entries_.end()) Drop(it);
        const qint64 bytes = image.sizeInBytes();
        if (bytes > kLayerImagesBytes) return;
        while (bytes_ + bytes > kLayerImagesBytes && !entries_.isEmpty()) {
            auto oldest = entries_.begin();
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->used < oldest->used) oldest = it;
            Drop(oldest);
        }
        entries_.insert(file, Entry{stamp, image, ++tick_});
        bytes_ += bytes;
    }
    void Clear() {
        entries_.clear();
        bytes_ = 0;
    }

private:
    struct Entry {
        FileStamp stamp;
        QImage image;
        quint64 used = 0;
    };
    void Drop(QHash<QString, Entry>::iterator it) {
        bytes_ -= it->image.sizeInBytes();
        entries_.erase(it);
    }
    QHash<QString, Entry> entries_;
    qint64 bytes_ = 0;
    quint64 tick_ = 0;
};

Memory& memory() {
    static Memory m;
    return m;
}

// The size an image is decoded at: within largestSide on each side, its proportions kept.
QSize DecodedSize(QSize size, int largestSide) {
    if (!size.isValid() || (size.width() <= largestSide && size.height() <= largestSide)) return size;
    return size.scaled(largestSide, largestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage Decode(QImageReader& reader, int largestSide) {
    const QSize size = reader.size();
    const QSize decoded = DecodedSize(size, largestSide);
    if (decoded != size && decoded.isValid()) reader.setScaledSize(decoded);
    return reader.read();
}


// What decoding an image takes: its result, and what the decoding holds meanwhile beyond it. A
// format Qt decodes scaled (PNG, JPEG) holds at most a few times the result; any other (GIF, BMP)
// is decoded whole at its own size before it is scaled. A header that gives no size counts as an
// image of the largest side. (Qt's allocation limit is one for the whole process, not a reader's:
// it stays at Qt's own, which no image within the budget reaches.)
struct DecodeCost {
    qint64 bytes = 0;
    qint64 extra = 0;
};

DecodeCost CostOf(QImageReader& probe, int largestSide) {
    const QSize own = probe.size();
    QSize size = DecodedSize(own, largestSide);
    if (!size.isValid()) size = QSize(largestSide, largestSide);
    DecodeCost cost;
    cost.bytes = qint64(size.width()) * size.height() * 4;
    if (own.isValid() && size != own)
        cost.extra = probe.supportsOption(QImageIOHandler::ScaledSize) ? 4 * cost.bytes : qint64(own.width()) * own.height() * 4;
    return cost;
}

std::atomic<int> g_stalls{0};

// The memory the decodings under way may take beyond their results: a decoding waits until what
// it needs is free. Only a decoding under way gives room back: one that finds no room while none
// runs would wait for good, so it is not run (its image left undecoded) and counted as a stall.
class InFlight {
public:
    explicit InFlight(qint64 free) : free_(free) {}
    bool Take(qint64 bytes) {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return free_ >= bytes || running_ == 0; });
        if (free_ < bytes) {
            ++g_stalls;
            return false;
        }
        free_ -= bytes;
        ++running_;
        return true;
    }
    void Give(qint64 bytes) {
        {
            const std::lock_guard lock(mutex_);
            free_ += bytes;
            --running_;
        }
        freed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    qint64 free_;
    int running_ = 0;
};

}  // namespace

QList<QImage> LayerImages(const QStringList& files, int largestSide) {
    const qsizetype n = files.size();
    std::vector<QImage> images(static_cast<size_t>(n));
    std::vector<FileStamp> stamps(static_cast<size_t>(n));
    std::vector<qsizetype> toDecode;
    qint64 held = 0;  // the bytes of this call's images
    for (qsizetype i = 0; i < n; ++i) {
        stamps[size_t(i)] = StampOf(files[i]);
        if (const QImage* kept = memory().Find(files[i], stamps[size_t(i)])) {
            images[size_t(i)] = *kept;
            held += kept->sizeInBytes();
        } else if (stamps[size_t(i)].exists) {
            toDecode.push_back(i);
        }
    }
    // The files to decode within what is left of the budget, by the sizes their headers give: each
    // image's result, and room beside them for the largest decoding under way, so that any one of
    // them can always run. A file whose decoding alone passes the budget is never decoded.
    struct Job {
        qsizetype index;
        DecodeCost cost;
    };
    std::vector<Job> taken;
    qint64 largestExtra = 0;
    for (const qsizetype i : toDecode) {
        QImageReader probe(files[i]);
        const DecodeCost cost = CostOf(probe, largestSide);
        if (held + cost.bytes + std::max(largestExtra, cost.extra) > kLayerImagesBytes) continue;
        held += cost.bytes;
        largestExtra = std::max(largestExtra, cost.extra);
        taken.push_back({i, cost});
    }
    // Each thread decodes every k-th of the files taken, a decoding's room beyond its result taken
    // from what the results leave of the budget while it runs.
    const qsizetype count = qsizetype(taken.size());
    const int threads = int(std::clamp<qsizetype>(std::min<qsizetype>(QThread::idealThreadCount(), count / 2), 1, 8));
    InFlight inFlight(kLayerImagesBytes - held);
    std::vector<char> stalled(size_t(count), 0);  // left undone, the file kept
    const auto decode = [&](int first) {
        for (qsizetype j = first; j < count; j += threads) {
            const Job& job = taken[size_t(j)];
            if (!inFlight.Take(job.cost.extra)) {
                stalled[size_t(j)] = 1;
                continue;
            }
            {
                // The reader holds the whole picture it decoded until it goes: it goes before the
                // room is given back.
                QImageReader reader(files[job.index]);
                images[size_t(job.index)] = Decode(reader, largestSide);
            }
            inFlight.Give(job.cost.extra);
        }
    };
    std::vector<std::future<void>> running;
    for (int t = 1; t < threads; ++t) running.push_back(std::async(std::launch::async, decode, t));
    decode(0);
    for (auto& r : running) r.get();
    for (qsizetype j = 0; j < count; ++j) {
        const qsizetype i = taken[size_t(j)].index;
        if (stalled[size_t(j)]) continue;
        if (images[size_t(i)].isNull()) QFile::remove(files[i]);
        else memory().Put(files[i], stamps[size_t(i)], images[size_t(i)]);
    }
    return QList<QImage>(std::make_move_iterator(images.begin()), std::make_move_iterator(images.end()));
}

QImage LayerImage(const QString& file, int largestSide) { return LayerImages({file}, largestSide).first(); }

bool KeepLayerImage(const QString& file, const QByteArray& bytes, int largestSide) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = Decode(reader, largestSide);
    if (image.isNull()) return false;
    memory().Put(file, FileStamp{}, image);
    return true;
}

void ForgetLayerImages() { memory().Clear(); }

int LayerImageStalls() { return g_stalls.load(); }

}  // namespace online
