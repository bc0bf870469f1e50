// The tables are read through memory hooks: shapelib asks to open "<name>.dbf" (and its ".cpg"
// companion, which is refused so that the header's language driver decides the code page), and
// the hook hands it the mapped file or the given bytes, whatever the file's letter case.
#include "kladr/dbf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <shapefil.h>
#include <unistd.h>

#include "platform/chosen_file.h"
#include "platform/codec.h"
#include "platform/error.h"

namespace Kladr {
namespace {

struct DbfMemFile {
    const char* data = nullptr;
    SAOffset size = 0;
    SAOffset pos = 0;
};

// What the next FOpen of this thread hands out, and the first fault shapelib reported.
thread_local const char* dbfOpenData = nullptr;
thread_local SAOffset dbfOpenSize = 0;
thread_local QString dbfFault;

bool DbfEndsWith(const char* s, const char* tail) {
    const size_t n = std::strlen(s), m = std::strlen(tail);
    return n >= m && std::memcmp(s + n - m, tail, m) == 0;
}

SAFile DbfOpen(const char* filename, const char* access) {
    if (!dbfOpenData || std::strchr(access, 'w') || std::strchr(access, '+')) return nullptr;
    if (!DbfEndsWith(filename, ".dbf") && !DbfEndsWith(filename, ".DBF")) return nullptr;
    auto* f = new DbfMemFile{dbfOpenData, dbfOpenSize, 0};
    dbfOpenData = nullptr;  // one table per opening
    return reinterpret_cast<SAFile>(f);
}

SAOffset DbfRead(void* p, SAOffset size, SAOffset nmemb, SAFile file) {
    auto* f = reinterpret_cast<DbfMemFile*>(file);
    if (size == 0) return 0;
    const SAOffset left = f->pos < f->size ? f->size - f->pos : 0;
    const SAOffset n = std::min(nmemb, left / size);
    if (n) std::memcpy(p, f->data + f->pos, n * size);
    f->pos += n * size;
    return n;
}

SAOffset DbfWrite(void*, SAOffset, SAOffset, SAFile) { return 0; }

SAOffset DbfSeek(SAFile file, SAOffset offset, int whence) {
    auto* f = reinterpret_cast<DbfMemFile*>(file);
    SAOffset base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->size : 0;
    f->pos = base + offset;
    return 0;
}

SAOffset DbfTell(SAFile file) { return reinterpret_cast<DbfMemFile*>(file)->pos; }
int DbfFlush(SAFile) { return 0; }
int DbfClose(SAFile file) {
    delete reinterpret_cast<DbfMemFile*>(file);
    return 0;
}
int DbfRemove(const char*) { return -1; }
void DbfError(const char* message) {
    if (dbfFault.isEmpty()) dbfFault = QString::fromLocal8Bit(message);
}
double DbfAtof(const char* s) { return std::atof(s); }

SAHooks DbfHooks() {
    SAHooks h{};
    h.FOpen = DbfOpen;
    h.FRead = DbfRead;
    h.FWrite = DbfWrite;
    h.FSeek = DbfSeek;
    h.FTell = DbfTell;
    h.FFlush = DbfFlush;
    h.FClose = DbfClose;
    h.Remove = DbfRemove;
    h.Error = DbfError;
    h.Atof = DbfAtof;
    return h;
}

[[noreturn]] void DbfRaise(const QString& name, const QString& why) {
    throw AppError(ErrBadDbf, QStringLiteral("Файл %1 не читается: %2").arg(name, why));
}

}  // namespace

struct DbfTable::Impl {
    QString name;
    QFile file;           // mapped files
    QByteArray bytes;     // tables given as bytes
    DBFHandle h = nullptr;
    bool cp1251 = false;
    ~Impl() {
        if (h) DBFClose(h);
    }
};

DbfTable::DbfTable(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
DbfTable::DbfTable(DbfTable&&) noexcept = default;
DbfTable& DbfTable::operator=(DbfTable&&) noexcept = default;
DbfTable::~DbfTable() = default;

namespace {

DbfTable::Impl* DbfOpenOver(DbfTable::Impl* d, const char* data, qint64 size) {
    SAHooks hooks = DbfHooks();
    dbfFault.clear();
    dbfOpenData = data ? data : "";
    dbfOpenSize = static_cast<SAOffset>(size);
    d->h = DBFOpenLL("table.dbf", "rb", &hooks);
    dbfOpenData = nullptr;
    if (!d->h) DbfRaise(d->name, dbfFault.isEmpty() ? QStringLiteral("это не таблица dBASE") : dbfFault);
    const DBFInfo& info = *d->h;
    if (info.nRecords < 0 || info.nRecordLength <= 0 || info.nHeaderLength < 32)
        DbfRaise(d->name, QStringLiteral("заголовок повреждён"));
    const qint64 need = qint64(info.nHeaderLength) + qint64(info.nRecords) * qint64(info.nRecordLength);
    if (need > size)
        DbfRaise(d->name, QStringLiteral("в заголовке %1 записей, а файл обрывается на записи %2")
                              .arg(info.nRecords)
                              .arg((size - info.nHeaderLength) / info.nRecordLength + 1));
    for (int i = 0; i < info.nFields; ++i)
        if (info.panFieldOffset[i] < 0 || info.panFieldSize[i] < 0 ||
            info.panFieldOffset[i] + info.panFieldSize[i] > info.nRecordLength)
            DbfRaise(d->name, QStringLiteral("поле %1 выходит за запись").arg(i + 1));
    const char* page = DBFGetCodePage(d->h);
    d->cp1251 = page && std::strcmp(page, "LDID/201") == 0;
    return d;
}

}  // namespace

// A dBASE table is at most 2 GB.
constexpr qint64 kDbfMost = qint64(2) << 30;

DbfTable DbfTable::OpenFile(const QString& path) {
    auto d = std::make_unique<Impl>();
    d->name = QFileInfo(path).fileName();
    // Only a regular file within the cap, opened without waiting: a FIFO under a table's name
    // would hold the program.
    platform::ChosenFileRefusal why;
    const int fd = platform::OpenChosenFile(path, kDbfMost, why);
    if (fd < 0 || !d->file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) ::close(fd);
        const QString reason = why ? platform::ChosenFileText(why, kDbfMost) : QStringLiteral("файл не открывается");
        throw AppError(53, QStringLiteral("Файл %1 не прочитан: %2").arg(QDir::toNativeSeparators(path), reason));
    }
    const qint64 size = d->file.size();
    const char* data = nullptr;
    if (size > 0) {
        data = reinterpret_cast<const char*>(d->file.map(0, size));
        if (!data) {
            d->bytes = d->file.readAll();
            data = d->bytes.constData();
        }
    }
    DbfOpenOver(d.get(), data, size);
    return DbfTable(std::move(d));
}

DbfTable DbfTable::OpenBytes(const QByteArray& bytes, const QString& name) {
    auto d = std::make_unique<Impl>();
    d->name = name;
    d->bytes = bytes;
    DbfOpenOver(d.get(), d->bytes.constData(), d->bytes.size());
    return DbfTable(std::move(d));
}

const QString& DbfTable::name() const { return d_->name; }
int DbfTable::RecordCount() const { return d_->h->nRecords; }
bool DbfTable::IsCp1251() const { return d_->cp1251; }

int DbfTable::FindField(const char* fieldName) const { return DBFGetFieldIndex(d_->h, fieldName); }

int DbfTable::Field(const char* fieldName) const {
    const int i = FindField(fieldName);
    if (i < 0) DbfRaise(d_->name, QStringLiteral("нет поля %1").arg(QString::fromLatin1(fieldName)));
    return i;
}

namespace {
void DbfCheckFault(const QString& name) {
    if (!dbfFault.isEmpty()) {
        const QString why = dbfFault;
        dbfFault.clear();
        DbfRaise(name, why);
    }
}
}  // namespace

bool DbfTable::IsDeleted(int record) const {
    dbfFault.clear();
    const bool deleted = DBFIsRecordDeleted(d_->h, record);
    DbfCheckFault(d_->name);
    return deleted;
}

QByteArray DbfTable::Raw(int record, int field) const {
    dbfFault.clear();
    const char* s = DBFReadStringAttribute(d_->h, record, field);
    DbfCheckFault(d_->name);
    return s ? QByteArray(s) : QByteArray();
}

QString DbfTable::Text(int record, int field) const {
    const QByteArray raw = Raw(record, field);
    return (d_->cp1251 ? platform::fromCp1251(raw) : platform::fromCp866(raw)).trimmed();
}

}  // namespace Kladr
