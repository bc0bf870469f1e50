#include "common/zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/error.h"
#include "common/files.h"
#include "common/startup.h"
#include "common/state.h"
#include "common/text.h"
#include "platform/atomic_file.h"
#include "platform/chosen_file.h"
#include "platform/codec.h"
#include "platform/temporary_files.h"
#include "platform/ui.h"

namespace tavZIP {

namespace {

const char kZipEmptyArchive[24] = {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '\r', '\n'};

struct ZipCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

struct ZipFdCloser {
    int fd;
    ~ZipFdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// What one call of UnZip or UnZipFiles has spent of its limits.
struct ZipBudget {
    UnzipLimits limits;
    qint64 entries = 0;
    qint64 bytes = 0;
};

QString zipErrorReason(int code) {
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("файл не является ZIP-архивом");
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return QStringLiteral("архив повреждён");
    case ZIP_ER_CRC:
        return QStringLiteral("ошибка контрольной суммы");
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN:
        return QStringLiteral("не удалось открыть файл");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
        return QStringLiteral("архив зашифрован");
    case ZIP_ER_MEMORY:
        return QStringLiteral("недостаточно памяти");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return QStringLiteral("ошибка чтения файла архива");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("метод сжатия не поддерживается");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("сжатые данные повреждены");
    default:
        return QStringLiteral("ошибка чтения архива (код %1)").arg(code);
    }
}

QString zipErrorReason(zip_error_t* error) { return zipErrorReason(zip_error_code_zip(error)); }

// The entry's name as the archiver meant it (see the header).
QString zipEntryName(zip_t* za, zip_uint64_t index) {
    const char* raw = zip_get_name(za, index, ZIP_FL_ENC_RAW);
    if (!raw) return QString();
    const QByteArray bytes(raw);
    bool ascii = true;
    for (char c : bytes)
        if (uchar(c) >= 0x80) ascii = false;
    if (ascii) return QString::fromLatin1(bytes);
    // A flagged name comes back unchanged in the strict reading; an unflagged one is converted from CP437.
    const char* strict = zip_get_name(za, index, ZIP_FL_ENC_STRICT);
    const bool flagged = strict && bytes == QByteArray(strict);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (flagged || !utf8.hasError()) return asUtf8;
    return platform::fromCp866(bytes);
}

// The name's components when it stays inside the folder; nullopt when it would leave it.
std::optional<QStringList> zipSafeComponents(QString name) {
    name.replace(u'\\', u'/');
    if (name.startsWith(u'/')) return std::nullopt;
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter()) return std::nullopt;
    QStringList parts;
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QStringLiteral("..") || part.contains(QChar(0))) return std::nullopt;
        if (part != QStringLiteral(".")) parts << part;
    }
    if (parts.isEmpty()) return std::nullopt;
    return parts;
}

QString zipFreeName(const QString& folder, const QString& name, bool isDir) {
    if (!QFileInfo::exists(folder + u'/' + name) && !QFileInfo(folder + u'/' + name).isSymLink()) return name;
    const qsizetype dot = isDir ? -1 : name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = stem + QStringLiteral(" (") + QString::number(n) + u')' + ext;
        const QString full = folder + u'/' + candidate;
        if (!QFileInfo::exists(full) && !QFileInfo(full).isSymLink()) return candidate;
    }
}

QString UnpackedTooLarge(qint64 maxBytes) {
    if (maxBytes >= (1 << 20)) return QStringLiteral("распакованный объём больше %1 МБ").arg(maxBytes >> 20);
    return QStringLiteral("распакованный объём больше %1 байт").arg(maxBytes);
}

// Unpacks one archive into the folder (which exists). The reason of a refusal, empty on success;
// written receives the paths of the files that arrived.
QString zipUnpack(const QString& archive, const QString& folder, ZipBudget& budget, QStringList* written) {
    // Only a plain file is an archive (a link may lead to one): a folder, a FIFO or a device with
    // an archive's name is said to be what it is, not a reading error of a number.
    struct stat st {};
    if (::stat(QFile::encodeName(archive).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return platform::ChosenFileText(platform::ChosenFileRefusal{platform::ChosenFileRefusal::NotAFile}, 0);
    int code = 0;
    ZipHandle za(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code));
    if (!za) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = zipErrorReason(&error);
        zip_error_fini(&error);
        return reason;
    }
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count < 0) return zipErrorReason(zip_get_error(za.get()));
    budget.entries += count;
    if (budget.entries > budget.limits.maxEntries)
        return QStringLiteral("больше %1 элементов").arg(budget.limits.maxEntries);

    // Every name and kind is checked before anything is written.
    struct Entry {
        QStringList parts;
        bool dir = false;
        zip_uint64_t compressed = 0;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(count));
    std::set<QString> files;
    zip_uint64_t declared = 0;  // the bytes the directory says the entries inflate to
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0) return zipErrorReason(zip_get_error(za.get()));
        // No control or hiding character of an archive's name reaches a file name or a message.
        const QString name = Servis::ShownText(zipEntryName(za.get(), zip_uint64_t(i)));
        const auto parts = zipSafeComponents(name);
        if (!parts) return QStringLiteral("недопустимое имя элемента \"") + name + u'"';
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return QStringLiteral("элемент \"") + name + QStringLiteral("\" зашифрован");
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za.get(), zip_uint64_t(i), 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            const mode_t type = (attributes >> 16) & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR)
                return QStringLiteral("элемент \"") + name + QStringLiteral("\" является ссылкой или особым файлом");
        }
        QString slashed = name;
        slashed.replace(u'\\', u'/');
        const bool dir = slashed.endsWith(u'/');
        // Two files of one name: the second would meet the first.
        if (!dir && !files.insert(parts->join(u'/')).second)
            return QStringLiteral("в архиве два элемента с именем \"") + parts->join(u'/') + u'"';
        entries.push_back({*parts, dir, (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0});
        if (st.valid & ZIP_STAT_SIZE) declared += std::min<zip_uint64_t>(st.size, zip_uint64_t(1) << 62);
    }
    // An archive whose directory already passes the limit is refused before anything is written.
    if (declared > zip_uint64_t(std::max<qint64>(budget.limits.maxBytes - budget.bytes, 0)))
        return UnpackedTooLarge(budget.limits.maxBytes);

    // Written into a hidden folder first; the items get their names in the target at the end.
    const QString staging = folder + QStringLiteral("/.unzip-") + Servis::NewGUID();
    struct StagingRemover {
        QString path;
        ~StagingRemover() {
            if (!path.isEmpty()) QDir(path).removeRecursively();
        }
    } remover{staging};
    if (!QDir().mkdir(staging)) return QStringLiteral("не удалось создать папку \"") + staging + u'"';

    std::vector<char> buffer(1 << 16);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const QString relative = e.parts.join(u'/');
        const QString target = staging + u'/' + relative;
        if (e.dir) {
            if (!QDir().mkpath(target)) return QStringLiteral("не удалось создать папку \"") + relative + u'"';
            continue;
        }
        if (e.parts.size() > 1 && !QDir().mkpath(QFileInfo(target).path()))
            return QStringLiteral("не удалось создать папку для \"") + relative + u'"';
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(za.get(), i, 0));
        if (!in) return zipErrorReason(zip_get_error(za.get()));
        ZipFdCloser out{::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)};
        if (out.fd < 0) return QStringLiteral("не удалось записать \"") + relative + QStringLiteral("\": ") + platform::fileErrorText(errno);
        qint64 entryBytes = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
            if (n < 0) return QStringLiteral("элемент \"") + relative + QStringLiteral("\": ") + zipErrorReason(zip_file_get_error(in.get()));
            if (n == 0) break;
            if (budget.bytes + n > budget.limits.maxBytes) return UnpackedTooLarge(budget.limits.maxBytes);
            entryBytes += n;
            if (entryBytes > budget.limits.ratioFrom && entryBytes > qint64(e.compressed) * budget.limits.maxRatio)
                return QStringLiteral("элемент \"") + relative + QStringLiteral("\" сжат более чем в %1 раз").arg(budget.limits.maxRatio);
            const char* p = buffer.data();
            for (zip_int64_t left = n; left > 0;) {
                const ssize_t w = ::write(out.fd, p, size_t(left));
                if (w < 0) {
                    if (errno == EINTR) continue;
                    return QStringLiteral("не удалось записать \"") + relative + QStringLiteral("\": ") + platform::fileErrorText(errno);
                }
                p += w;
                left -= w;
            }
            budget.bytes += n;
        }
        if (::close(out.fd) != 0) {
            out.fd = -1;
            return QStringLiteral("не удалось записать \"") + relative + QStringLiteral("\": ") + platform::fileErrorText(errno);
        }
        out.fd = -1;
    }

    // Every entry is complete: the top-level items move into the target, a taken name renamed.
    const QFileInfoList items = QDir(staging).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& item : items) {
        const QString name = zipFreeName(folder, item.fileName(), item.isDir());
        const QString to = folder + u'/' + name;
        if (::rename(QFile::encodeName(item.filePath()).constData(), QFile::encodeName(to).constData()) != 0)
            return QStringLiteral("не удалось переместить \"") + name + QStringLiteral("\": ") + platform::fileErrorText(errno);
        if (written) {
            if (item.isDir()) {
                QDirIterator it(to, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
                while (it.hasNext()) *written << it.next();
            } else {
                *written << to;
            }
        }
    }
    return QString();
}

QString zipUnpackInto(const QString& archive, QString& folder, ZipBudget& budget, QStringList* written) {
    if (folder.isEmpty()) {
        QString temp = Servis::startup().TempFolder;
        if (temp.isEmpty()) temp = QDir::tempPath() + u'/';
        folder = temp + Servis::NewGUID();
    }
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
    const bool existed = QFileInfo(folder).isDir();
    if (!existed && !CreateFolder(folder, true)) return QStringLiteral("не удалось создать папку \"") + folder + u'"';
    const QString reason = zipUnpack(archive, folder, budget, written);
    if (!reason.isEmpty() && !existed) QDir().rmdir(folder);  // the folder made for it, left empty
    return reason;
}

bool zipIsArchiveName(const QString& path, const char* ext) {
    return QFileInfo(path).suffix().compare(QLatin1String(ext), Qt::CaseInsensitive) == 0 &&
           !QFileInfo(path).completeBaseName().isEmpty();
}

void zipShowFailure(const QString& archive, const QString& reason) {
    platform::MsgBox(QStringLiteral("Архив \"") + archive + QStringLiteral("\" не распакован: ") + reason, platform::vbExclamation);
}

}  // namespace

void CreateEmptyZip(const QString& path) {
    QString reason;
    if (!platform::writeFileAtomically(path, QByteArray(kZipEmptyArchive, sizeof kZipEmptyArchive), platform::NewFileMode::Shared, &reason))
        Servis::Raise(Err::PathAccess, reason);
}

QString ZipFolder(const QString& folder, bool isValid) {
    QString source = folder;
    while (source.size() > 1 && (source.endsWith(u'/') || source.endsWith(u'\\'))) source.chop(1);
    const auto fail = [](int number, const QString& description) {
        Servis::ShowError(AppError(number, description), QStringLiteral("Ошибка при создании ZIP-архива: "));
        return QString();
    };
    const QFileInfo info(source);
    if (!info.isDir() || info.isSymLink()) return fail(Err::PathNotFound, Servis::ErrorDescription(Err::PathNotFound));
    const QString name = isValid ? info.fileName() : QStringLiteral("Файл_сформирован_с_ошибками");
    const QString archive = info.absolutePath() + u'/' + name + QStringLiteral(".zip");
    if (QFileInfo(archive).isDir())
        return fail(Err::PathAccess, QStringLiteral("Не удалось создать архив \"") + archive + QStringLiteral("\": ") +
                                         platform::fileErrorText(EISDIR));
    // Entry names are relative to the folder however the folder was given.
    const QString absolute = info.absoluteFilePath();

    // Links, fifos and devices are neither followed nor stored.
    struct Item {
        QString path, name;
        bool dir;
        QDateTime modified;
    };
    QList<Item> items;
    const QDir root(absolute);
    QDirIterator it(absolute, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.isSymLink()) continue;
        if (!fi.isDir() && !fi.isFile()) continue;
        QString relative = root.relativeFilePath(fi.filePath());
        if (fi.isDir()) relative += u'/';
        items.append({fi.filePath(), relative, fi.isDir(), fi.lastModified()});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });

    if (items.isEmpty()) {
        try {
            CreateEmptyZip(archive);
        } catch (const AppError& e) {
            return fail(e.number(), e.description());
        }
    } else {
        // Written under a temporary name and renamed at the end: a pack killed midway leaves
        // only files the start-up clean-up knows (libzip's own is that name + ".XXXXXX").
        const QString temporary = platform::temporaryPathFor(archive);
        int code = 0;
        ZipHandle za(zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_EXCL, &code));
        if (!za) return fail(code, QStringLiteral("Не удалось создать архив \"") + archive + QStringLiteral("\": ") + zipErrorReason(code));
        const auto zipFail = [&](zip_error_t* error) {
            const int sys = zip_error_code_system(error);
            const bool withErrno = zip_error_system_type(error) == ZIP_ET_SYS && sys != 0;
            QString text;
            switch (zip_error_code_zip(error)) {
            case ZIP_ER_RENAME: text = QStringLiteral("Не удалось заменить архив \"") + archive + QStringLiteral("\""); break;
            case ZIP_ER_TMPOPEN: text = QStringLiteral("Не удалось создать временный файл архива"); break;
            case ZIP_ER_OPEN:
            case ZIP_ER_READ: text = QStringLiteral("Не удалось прочитать файл папки"); break;
            case ZIP_ER_WRITE: text = QStringLiteral("Не удалось записать архив"); break;
            default: text = QStringLiteral("Не удалось записать архив: ") + zipErrorReason(zip_error_code_zip(error));
            }
            if (withErrno) text += QStringLiteral(": ") + platform::fileErrorText(sys);
            return fail(zip_error_code_zip(error), text);
        };
        for (const Item& item : items) {
            const QByteArray entryName = item.name.toUtf8();
            zip_int64_t index;
            if (item.dir) {
                index = zip_dir_add(za.get(), entryName.constData(), ZIP_FL_ENC_UTF_8);
            } else {
                zip_source_t* src = zip_source_file(za.get(), QFile::encodeName(item.path).constData(), 0, -1);
                if (!src) return zipFail(zip_get_error(za.get()));
                index = zip_file_add(za.get(), entryName.constData(), src, ZIP_FL_ENC_UTF_8);
                if (index < 0) zip_source_free(src);
            }
            if (index < 0) return zipFail(zip_get_error(za.get()));
            if (!item.dir && zip_set_file_compression(za.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0)
                return zipFail(zip_get_error(za.get()));
            zip_file_set_mtime(za.get(), zip_uint64_t(index), time_t(item.modified.toSecsSinceEpoch()), 0);
        }
        // libzip writes a temporary file and renames it to the temporary name only when all went
        // well; that one then replaces the archive.
        if (zip_close(za.get()) != 0) return zipFail(zip_get_error(za.get()));
        za.release();
        if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(archive).constData()) != 0) {
            const int err = errno;
            ::unlink(QFile::encodeName(temporary).constData());
            return fail(Err::PathAccess, QStringLiteral("Не удалось заменить архив \"") + archive + QStringLiteral("\": ") +
                                             platform::fileErrorText(err));
        }
    }
    try {
        DeleteFolder(source);
    } catch (const AppError&) {
        // The archive is complete; a folder that cannot be deleted is left.
    }
    return archive;
}

QString UnZip(const QString& archive, QString& folder, const UnzipLimits& limits) {
    ZipBudget budget{limits};
    return zipUnpackInto(archive, folder, budget, nullptr);
}

QStringList UnZipFiles(QStringList& list, const QString& folder, bool deleteSources, const UnzipLimits& limits) {
    ZipBudget budget{limits};
    QString target = folder;
    while (target.size() > 1 && (target.endsWith(u'/') || target.endsWith(u'\\'))) target.chop(1);
    // As many as the archives hold: standard containers, whose growth throws where memory runs out.
    std::unordered_set<QString> done;           // archive paths met, unpacked or refused
    std::unordered_map<QString, int> levelOf;  // files that came out of an archive: the level of that archive

    const auto unpack = [&](const QString& path, const QString& sub, int level) {
        done.insert(path);
        if (level > budget.limits.maxDepth) {
            zipShowFailure(path, QStringLiteral("вложенность архивов больше %1").arg(budget.limits.maxDepth));
            return false;
        }
        QString into = sub;
        QStringList written;
        const QString reason = zipUnpackInto(path, into, budget, &written);
        if (!reason.isEmpty()) {
            zipShowFailure(path, reason);
            return false;
        }
        for (const QString& file : written) levelOf.insert_or_assign(file, level);
        return true;
    };
    // An archive unpacks into a folder of its own name directly inside the target. A name that
    // is not one plain component there ("", ".", "..", a link already in the target) gets a new one.
    const auto zipSubfolder = [&](const QString& path) {
        QString name = QFileInfo(path).completeBaseName().replace(u'%', u'_');
        const bool plain = !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
                           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
        if (!plain || QFileInfo(target + u'/' + name).isSymLink()) name = Servis::NewGUID();
        return target + u'/' + name;
    };

    bool met = false;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const QString path = list[i];
        const bool isZip = zipIsArchiveName(path, "zip"), isKmz = zipIsArchiveName(path, "kmz");
        if (!isZip && !isKmz) continue;
        if (!CreateFolder(target, true)) continue;
        met = true;
        const bool ok = unpack(path, isZip ? zipSubfolder(path) : target + u'/' + Servis::NewGUID(), 1);
        if (isZip) list.removeAt(i);
        if (ok && deleteSources) DeleteFile(path, false, true);
    }
    while (met) {
        met = false;
        const QStringList files = GetFiles(target, true).value_or(QStringList());
        for (qsizetype i = files.size() - 1; i >= 0; --i) {
            const QString& path = files[i];
            if (done.count(path)) continue;
            const bool isZip = zipIsArchiveName(path, "zip"), isKmz = zipIsArchiveName(path, "kmz");
            if (!isZip && !isKmz) continue;
            met = true;
            const auto level = levelOf.find(path);
            if (unpack(path, isZip ? zipSubfolder(path) : target + u'/' + Servis::NewGUID(),
                       (level == levelOf.end() ? 0 : level->second) + 1))
                DeleteFile(path, false, true);
        }
    }
    return GetFiles(target, true).value_or(QStringList());
}

}  // namespace tavZIP
