#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <sys/stat.h>
#include <zip.h>

#include "common/state.h"
#include "common/zip.h"
#include "platform/codec.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// One entry of an archive made for a test.
struct ZipTestEntry {
    QByteArray name;                 // the stored bytes of the name
    QByteArray data;
    zip_flags_t nameFlags = ZIP_FL_ENC_UTF_8;
    int level = 0;                   // deflate level, 0 for libzip's default
    mode_t unixType = 0;             // stored as the entry's file type when not 0
    bool encrypted = false;
    bool dir = false;
};

void MakeZip(const QString& path, const std::vector<ZipTestEntry>& entries) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr) << code;
    for (const ZipTestEntry& e : entries) {
        zip_int64_t index;
        if (e.dir) {
            index = zip_dir_add(za, e.name.constData(), e.nameFlags);
        } else {
            zip_source_t* src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
            index = zip_file_add(za, e.name.constData(), src, e.nameFlags);
        }
        ASSERT_GE(index, 0) << zip_strerror(za);
        if (e.level) zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(e.level));
        if (e.unixType)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(e.unixType | 0644) << 16);
        if (e.encrypted) {
            ASSERT_EQ(zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, "secret"), 0) << zip_strerror(za);
        }
    }
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

// An archive of `count` empty stored entries "0", "1" ..., written by hand: libzip takes
// a long time over ten thousand additions.
QByteArray ZipTestManyEmpty(int count) {
    QByteArray local, central;
    const auto u16 = [](QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [&](QByteArray& b, qint64 v) { u16(b, int(v & 0xFFFF)); u16(b, int((v >> 16) & 0xFFFF)); };
    for (int i = 0; i < count; ++i) {
        const QByteArray name = QByteArray::number(i);
        const qint64 offset = local.size();
        local.append("PK\x03\x04");
        for (int v : {20, 0, 0, 0, 0x21}) u16(local, v);
        for (int k = 0; k < 3; ++k) u32(local, 0);
        u16(local, int(name.size()));
        u16(local, 0);
        local.append(name);
        central.append("PK\x01\x02");
        for (int v : {20, 20, 0, 0, 0, 0x21}) u16(central, v);
        for (int k = 0; k < 3; ++k) u32(central, 0);
        for (int v : {int(name.size()), 0, 0, 0, 0}) u16(central, v);
        u32(central, 0);
        u32(central, offset);
        central.append(name);
    }
    QByteArray end("PK\x05\x06", 4);
    for (int v : {0, 0, count, count}) u16(end, v);
    u32(end, central.size());
    u32(end, local.size());
    u16(end, 0);
    return local + central + end;
}

// Every file and folder under the folder, relative, sorted ("dir/" for folders).
QStringList ZipTestTree(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        out << QDir(folder).relativeFilePath(fi.filePath()) + (fi.isDir() ? QStringLiteral("/") : QString());
    }
    out.sort();
    return out;
}

// The names of the central directory and whether each carries the UTF-8 flag (bit 11).
QList<QPair<QByteArray, bool>> ZipTestCentralNames(const QByteArray& archive) {
    QList<QPair<QByteArray, bool>> out;
    for (qsizetype at = archive.indexOf("PK\x01\x02"); at >= 0; at = archive.indexOf("PK\x01\x02", at + 4)) {
        const auto u16 = [&](qsizetype o) { return int(uchar(archive[at + o])) | int(uchar(archive[at + o + 1])) << 8; };
        out.append({archive.mid(at + 46, u16(28)), (u16(8) & 0x800) != 0});
    }
    return out;
}

int ZipTestRun(const QString& program, const QStringList& args, QByteArray* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000)) return -1;
    if (output) *output = p.readAllStandardOutput();
    return p.exitCode();
}

QByteArray ZipTestRandom(int size, quint32 seed) {
    QByteArray bytes(size, '\0');
    QRandomGenerator rng(seed);
    for (char& c : bytes) c = char(rng.bounded(256));
    return bytes;
}

}  // namespace

TEST(ZipFolder, PacksEverythingBesideTheFolderThenDeletesIt) {
    testing_support::TempHome home;
    const QString folder = home.file(S("Пакет"));
    QDir().mkpath(folder + S("/App"));
    QDir().mkpath(folder + S("/Пусто"));
    const QByteArray pdf = ZipTestRandom(100 * 1024, 1);
    WriteBytes(folder + S("/App/Схема.pdf"), pdf);
    WriteBytes(folder + S("/empty.txt"), QByteArray());
    // Neither followed nor stored.
    QFile::link(S("/etc/passwd"), folder + S("/link"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + S("/fifo")).constData(), 0600), 0);
    WriteBytes(home.file(S("Пакет.zip")), "an older archive");

    const QString archive = tavZIP::ZipFolder(folder, true);
    EXPECT_EQ(archive, home.file(S("Пакет.zip")));
    EXPECT_FALSE(QFileInfo::exists(folder));

    const auto names = ZipTestCentralNames(ReadBytes(archive));
    QStringList listed;
    for (const auto& [name, utf8] : names) {
        listed << QString::fromUtf8(name);
        const bool ascii = QString::fromUtf8(name) == QString::fromLatin1(name);
        EXPECT_EQ(utf8, !ascii) << name.constData();
    }
    listed.sort();
    EXPECT_EQ(listed, (QStringList{S("App/"), S("App/Схема.pdf"), S("empty.txt"), S("Пусто/")}));
    EXPECT_EQ(ZipTestRun(S("unzip"), {S("-tq"), archive}), 0);

    QString into = home.file(S("out"));
    EXPECT_EQ(tavZIP::UnZip(archive, into), QString());
    EXPECT_EQ(ZipTestTree(into), (QStringList{S("App/"), S("App/Схема.pdf"), S("empty.txt"), S("Пусто/")}));
    EXPECT_EQ(ReadBytes(into + S("/App/Схема.pdf")), pdf);
}

TEST(ZipFolder, NamesEmptyFoldersAndFailures) {
    testing_support::TempHome home;
    const QString bad = home.file(S("bad"));
    QDir().mkpath(bad);
    WriteBytes(bad + S("/a.txt"), "a");
    EXPECT_EQ(tavZIP::ZipFolder(bad, false), home.file(S("Файл_сформирован_с_ошибками.zip")));

    // An empty folder: the program's own empty archive, which libzip and unzip take as empty.
    const QString empty = home.file(S("empty"));
    QDir().mkpath(empty);
    const QString archive = tavZIP::ZipFolder(empty, true);
    ASSERT_EQ(archive, home.file(S("empty.zip")));
    EXPECT_EQ(ReadBytes(archive), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0') + QByteArray("\r\n"));
    EXPECT_FALSE(QFileInfo::exists(empty));
    QString into;
    EXPECT_EQ(tavZIP::UnZip(archive, into), QString());
    EXPECT_TRUE(ZipTestTree(into).isEmpty());
    QDir(into).removeRecursively();  // made in the system's temporary folder, not in home
    QByteArray listing;
    ZipTestRun(S("unzip"), {S("-l"), archive}, &listing);
    EXPECT_TRUE(listing.contains("zipfile is empty")) << listing.constData();

    // A folder standing where the archive would go: the message, nothing new, the folder kept.
    const QString kept = home.file(S("kept"));
    QDir().mkpath(kept);
    QDir().mkpath(home.file(S("kept.zip")));
    WriteBytes(kept + S("/a.txt"), "a");
    const QStringList before = ZipTestTree(home.path());
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(S("Ошибка при создании ZIP-архива: Не удалось создать архив \"") + home.file(S("kept.zip")));
    EXPECT_EQ(tavZIP::ZipFolder(kept, true), QString());
    EXPECT_EQ(ZipTestTree(home.path()), before);

    // A disk that fills while the archive is written: the older archive and the folder stay.
    QDir(home.file(S("kept.zip"))).removeRecursively();
    WriteBytes(home.file(S("kept.zip")), "older");
    WriteBytes(kept + S("/big.bin"), ZipTestRandom(200 * 1024, 3));
    const QStringList beforeFull = ZipTestTree(home.path());
    ui->ExpectMessage(S("Ошибка при создании ZIP-архива: Не удалось записать архив"));
    {
        testing_support::WriteLimit limit(64 * 1024);
        EXPECT_EQ(tavZIP::ZipFolder(kept, true), QString());
    }
    EXPECT_EQ(ZipTestTree(home.path()), beforeFull);
    EXPECT_EQ(ReadBytes(home.file(S("kept.zip"))), "older");
}

TEST(UnZip, FillsTheFolderAndNeverOverwrites) {
    testing_support::TempHome home;
    Servis::startup().TempFolder = home.path() + u'/';
    const QString archive = home.file(S("a.zip"));
    MakeZip(archive, {{"a.txt", "new"},
                      {"dir/", {}, ZIP_FL_ENC_UTF_8, 0, 0, false, true},
                      {QByteArray("Участок.kat"), "utf8"},
                      {platform::toCp866(S("Участок2.kat")), "cp866", ZIP_FL_ENC_CP437}});

    QString folder;
    EXPECT_EQ(tavZIP::UnZip(archive, folder), QString());
    EXPECT_TRUE(folder.startsWith(home.path() + u'/'));
    EXPECT_TRUE(QRegularExpression(S("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(QFileInfo(folder).fileName()).hasMatch()) << folder.toStdString();
    EXPECT_EQ(ZipTestTree(folder), (QStringList{S("a.txt"), S("dir/"), S("Участок.kat"), S("Участок2.kat")}));
    EXPECT_EQ(ReadBytes(folder + S("/Участок2.kat")), "cp866");

    WriteBytes(folder + S("/a.txt"), "old");
    EXPECT_EQ(tavZIP::UnZip(archive, folder), QString());
    EXPECT_EQ(ReadBytes(folder + S("/a.txt")), "old");
    EXPECT_EQ(ReadBytes(folder + S("/a (2).txt")), "new");
    EXPECT_TRUE(QFileInfo(folder + S("/dir (2)")).isDir());
    EXPECT_TRUE(QFileInfo::exists(folder + S("/Участок (2).kat")));

    // A name's controls become blanks and its characters that reorder or hide text go, in the file
    // name as in any message.
    const QString odd = home.file(S("odd.zip"));
    MakeZip(odd, {{"r\x01\xe2\x80\xaeo\xc2\x85k\xe2\x80\x8b.txt", "odd", ZIP_FL_ENC_GUESS}});
    QString oddFolder;
    EXPECT_EQ(tavZIP::UnZip(odd, oddFolder), QString());
    EXPECT_EQ(ZipTestTree(oddFolder), QStringList{S("r o k.txt")});
}

TEST(UnZip, RefusesHostileArchivesWritingNothing) {
    std::vector<ZipTestEntry> big;
    for (int i = 0; i < 3; ++i) big.push_back({"part" + QByteArray::number(i), QByteArray(30 << 20, '\0')});
    tavZIP::UnzipLimits noRatio;
    noRatio.maxRatio = 1 << 30;
    noRatio.maxBytes = 64 << 20;
    struct Case {
        const char* what;
        std::vector<ZipTestEntry> entries;
        tavZIP::UnzipLimits limits;
        const char* reason;
    } cases[] = {
        {"backslash dots", {{"ok.txt", "x"}, {"a\\..\\..\\x", "evil"}}, {}, "недопустимое имя"},
        {"slash dots", {{"ok.txt", "x"}, {"a/../../x", "evil"}}, {}, "недопустимое имя"},
        {"absolute", {{"/tmp/x", "evil"}}, {}, "недопустимое имя"},
        {"drive", {{"C:\\x", "evil"}}, {}, "недопустимое имя"},
        {"link", {{"ok.txt", "x"}, {"l", "/etc/passwd", ZIP_FL_ENC_UTF_8, 0, S_IFLNK}}, {}, "ссылкой"},
        {"fifo", {{"f", {}, ZIP_FL_ENC_UTF_8, 0, S_IFIFO}}, {}, "ссылкой"},
        {"encrypted", {{"ok.txt", "x"}, {"s.txt", "secret", ZIP_FL_ENC_UTF_8, 0, 0, true}}, {}, "зашифрован"},
        {"one name twice", {{"a.txt", "first"}, {"./a.txt", "second"}}, {}, "в архиве два элемента с именем \"a.txt\""},
        {"hidden dots", {{"ok.txt", "x"}, {"a/.\xe2\x80\x8b./x", "evil"}}, {}, "недопустимое имя элемента \"a/../x\""},
        {"ratio", {{"ok.txt", "x"}, {"zeros", QByteArray(50 << 20, '\0'), ZIP_FL_ENC_UTF_8, 9}}, {}, "сжат более чем в 1000 раз"},
        {"total", big, noRatio, "распакованный объём больше 64 МБ"},
    };
    testing_support::TempHome home;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = home.file(S("hostile.zip"));
        MakeZip(archive, c.entries);
        const QString out = home.file(S("out"));
        QDir().mkpath(out);
        QString folder = out;
        EXPECT_TRUE(tavZIP::UnZip(archive, folder, c.limits).contains(S(c.reason)));
        EXPECT_EQ(ZipTestTree(home.path()), (QStringList{S("hostile.zip"), S("out/")}));
        // A folder made for the call goes too.
        QString fresh = home.file(S("fresh"));
        EXPECT_FALSE(tavZIP::UnZip(archive, fresh, c.limits).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(fresh));
        QDir(out).removeRecursively();
    }

    // Ten thousand entries pass the default limit, one more is refused.
    for (int count : {10000, 10001}) {
        const QString archive = home.file(S("many.zip"));
        WriteBytes(archive, ZipTestManyEmpty(count));
        QString folder = home.file(S("many"));
        const QString reason = tavZIP::UnZip(archive, folder);
        EXPECT_EQ(reason.contains(S("больше 10000 элементов")), count > 10000) << reason.toStdString();
        EXPECT_EQ(QFileInfo::exists(folder), count == 10000);
        QDir(folder).removeRecursively();
    }
}

// The sizes the archive's directory gives refuse it before anything is inflated: the first entry's
// data is damaged, and the refusal names the size, not the damage (which a larger limit meets).
TEST(UnZip, ADirectoryPastTheLimitRefusesBeforeInflating) {
    testing_support::TempHome home;
    QByteArray noise(600 << 10, Qt::Uninitialized);
    quint32 seed = 7;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    const QString archive = home.file(S("declared.zip"));
    MakeZip(archive, {{"a.dxf", noise}, {"b.dxf", noise}});
    QByteArray bytes = ReadBytes(archive);
    const int name = uchar(bytes[26]) | uchar(bytes[27]) << 8, extra = uchar(bytes[28]) | uchar(bytes[29]) << 8;
    bytes[30 + name + extra + 1000] = char(bytes[30 + name + extra + 1000] ^ 0xFF);
    WriteBytes(archive, bytes);
    tavZIP::UnzipLimits small;
    small.maxBytes = 1 << 20;
    QString out = home.file(S("out"));
    QDir().mkpath(out);
    EXPECT_EQ(tavZIP::UnZip(archive, out, small), S("распакованный объём больше 1 МБ"));
    tavZIP::UnzipLimits large;
    large.maxBytes = 4 << 20;
    const QString damaged = tavZIP::UnZip(archive, out, large);
    EXPECT_FALSE(damaged.isEmpty());
    EXPECT_FALSE(damaged.contains(S("объём"))) << damaged.toStdString();
    EXPECT_EQ(ZipTestTree(out), QStringList());
}

TEST(UnZip, DamagedArchivesLeaveNothing) {
    testing_support::TempHome home;
    const QString good = home.file(S("good.zip"));
    MakeZip(good, {{"a.txt", "first"}, {"b.txt", ZipTestRandom(5000, 2)}});
    const QByteArray bytes = ReadBytes(good);
    QByteArray crc = bytes;
    crc[crc.indexOf("first")] = 'F';  // stored uncompressed? then the CRC no longer matches
    QByteArray claims = bytes;
    const qsizetype eocd = claims.lastIndexOf("PK\x05\x06");
    claims[eocd + 16] = char(0xFF);  // the central directory's offset past the file's end
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"not a zip", "hello, world"},
        {"truncated", bytes.left(bytes.size() / 2)},
        {"CRC", crc},
        {"directory past the end", claims},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = home.file(S("bad.zip"));
        WriteBytes(archive, c.bytes);
        QString folder = home.file(S("out"));
        EXPECT_FALSE(tavZIP::UnZip(archive, folder).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

// A failure libzip reports is told in Russian, not in libzip's words.
TEST(UnZip, LibraryFailuresAreToldInRussian) {
    testing_support::TempHome home;
    const QString archive = home.file(S("method.zip"));
    MakeZip(archive, {{"a.txt", "some text"}});
    QByteArray bytes = ReadBytes(archive);
    // An unknown compression method in the local and the central header.
    for (const auto& [signature, at] : {std::pair<QByteArray, int>{"PK\x03\x04", 8}, {"PK\x01\x02", 10}}) {
        const qsizetype header = bytes.indexOf(signature);
        ASSERT_GE(header, 0);
        bytes[header + at] = char(77);
        bytes[header + at + 1] = 0;
    }
    WriteBytes(archive, bytes);
    QString folder = home.file(S("out"));
    EXPECT_EQ(tavZIP::UnZip(archive, folder), S("метод сжатия не поддерживается"));

    // A folder or a FIFO with an archive's name is said to be no file (libzip's code 28 before).
    const QString dir = home.file(S("папка.zip")), fifo = home.file(S("канал.zip"));
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& odd : {dir, fifo}) {
        QString into = home.file(S("out"));
        EXPECT_EQ(tavZIP::UnZip(odd, into), S("это не файл, а устройство, канал или папка")) << odd.toStdString();
        EXPECT_FALSE(QFileInfo::exists(into));
    }
}

// A folder given by a relative path packs under names relative to itself.
TEST(ZipFolder, ARelativeFolderStoresItsOwnNames) {
    testing_support::TempHome home;
    WriteBytes(home.file(S("jobs/Пакет/a.txt")), "a");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    const QString archive = tavZIP::ZipFolder(S("jobs/Пакет"), true);
    QDir::setCurrent(previous);
    ASSERT_EQ(QFileInfo(archive).absoluteFilePath(), home.file(S("jobs/Пакет.zip")));
    const auto names = ZipTestCentralNames(ReadBytes(home.file(S("jobs/Пакет.zip"))));
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0].first, QByteArray("a.txt"));
}

TEST(UnZipFiles, UnpacksChosenAndNestedArchives) {
    testing_support::TempHome home;
    Servis::startup().TempFolder = home.path() + u'/';
    const QString src = home.file(S("src"));
    QDir().mkpath(src);
    const QString target = home.file(S("target"));
    MakeZip(src + S("/a.zip"), {{"a1.txt", "a1"}});
    MakeZip(src + S("/b.kmz"), {{"doc.kml", "<kml/>"}});
    MakeZip(src + S("/Report 100%.Zip"), {{"r.txt", "r"}});
    WriteBytes(src + S("/c.txt"), "c");
    WriteBytes(src + S("/report.gzip"), "gz");
    WriteBytes(src + S("/unzip"), "a program");

    QStringList list{src + S("/a.zip"), src + S("/b.kmz"), src + S("/c.txt"), src + S("/Report 100%.Zip"),
                     src + S("/report.gzip"), src + S("/unzip")};
    const QStringList result = tavZIP::UnZipFiles(list, target, false);
    EXPECT_EQ(list, (QStringList{src + S("/b.kmz"), src + S("/c.txt"), src + S("/report.gzip"), src + S("/unzip")}));
    EXPECT_TRUE(QFileInfo::exists(src + S("/a.zip")));  // without deleteSources

    QStringList tree = ZipTestTree(target);
    ASSERT_EQ(tree.size(), 6) << tree.join(u' ').toStdString();
    for (const char* item : {"Report 100_/r.txt", "a/a1.txt"}) EXPECT_TRUE(tree.contains(S(item))) << item;
    EXPECT_EQ(tree.filter(QRegularExpression(S("^[0-9A-F]{8}-[0-9A-F-]{27}/doc.kml$"))).size(), 1);
    QStringList expected;
    for (const QString& t : tree)
        if (!t.endsWith(u'/')) expected << target + u'/' + t;
    QStringList sorted = result;
    sorted.sort();
    EXPECT_EQ(sorted, expected);

    QStringList none;
    EXPECT_TRUE(tavZIP::UnZipFiles(none, home.file(S("nowhere")), false).isEmpty());
}

TEST(UnZipFiles, NestingStopsAtItsLimitAndDeletesOnlyWhatWasUnpacked) {
    testing_support::TempHome home;
    const QString src = home.file(S("src"));
    QDir().mkpath(src);
    // Five levels: l1.zip holds l2.zip ... holds l5.zip holding deep.txt.
    MakeZip(src + S("/l5.zip"), {{"deep.txt", "deep"}});
    for (int level = 4; level >= 1; --level) {
        const QString inner = src + QStringLiteral("/l%1.zip").arg(level + 1);
        MakeZip(src + QStringLiteral("/l%1.zip").arg(level), {{QFileInfo(inner).fileName().toUtf8(), ReadBytes(inner)}});
        QFile::remove(inner);
    }
    WriteBytes(src + S("/damaged.zip"), "PK not really");
    const QString target = home.file(S("target"));
    QStringList list{src + S("/l1.zip"), src + S("/damaged.zip")};
    {
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(S("Архив \"") + src + S("/damaged.zip\" не распакован: "));
        ui->ExpectMessage(S("/l5.zip\" не распакован: вложенность архивов больше 4"));
        tavZIP::UnZipFiles(list, target, true);
    }
    EXPECT_FALSE(QFileInfo::exists(src + S("/l1.zip")));       // unpacked: deleted
    EXPECT_TRUE(QFileInfo::exists(src + S("/damaged.zip")));   // refused: kept
    EXPECT_EQ(ZipTestTree(target), (QStringList{S("l1/"), S("l2/"), S("l3/"), S("l4/"), S("l4/l5.zip")}));
}

// Hostile archives chosen for import, unpacked into a folder inside a temporary root: whatever the
// outer or inner archives are named or hold, nothing appears outside the target.
TEST(UnZipFiles, HostileArchivesStayInsideTheTarget) {
    struct Case {
        const char* what;
        QByteArray chosenName;              // the archive the user picks
        std::vector<ZipTestEntry> entries;  // its entries; an entry may itself be an archive
        bool refused;                       // one archive of it is refused with a message
    };
    const auto zipBytes = [](const std::vector<ZipTestEntry>& entries) {
        testing_support::TempHome scratch;
        const QString path = scratch.file(S("inner.zip"));
        MakeZip(path, entries);
        return ReadBytes(path);
    };
    // Six levels of archives inside one another, each named "...zip".
    QByteArray deep = zipBytes({{"deep.txt", "deep"}});
    for (int level = 0; level < 5; ++level) deep = zipBytes({{"...zip", deep}});
    const std::vector<Case> cases = {
        {"inner archive named ...zip", "outer.zip", {{"...zip", zipBytes({{"escaped.txt", "x"}})}}, false},
        {"inner archive named ..zip", "outer.zip", {{"..zip", zipBytes({{"escaped.txt", "x"}})}}, false},
        {"inner archive as ./x.zip", "outer.zip", {{"./x.zip", zipBytes({{"escaped.txt", "x"}})}}, false},
        {"inner archive in a subfolder", "outer.zip", {{"sub/...zip", zipBytes({{"..zip", zipBytes({{"e.txt", "x"}})}})}}, false},
        {"chosen archive named ...zip", "...zip", {{"escaped.txt", "x"}}, false},
        {"chosen archive named ..zip", "..zip", {{"escaped.txt", "x"}}, false},
        {"deep nesting", "outer.zip", {{"...zip", deep}}, true},
        {"link entry", "outer.zip", {{"link", "/etc/passwd", ZIP_FL_ENC_UTF_8, 0, S_IFLNK}}, true},
        {"link entry in an inner archive", "outer.zip", {{"...zip", zipBytes({{"l", "..", ZIP_FL_ENC_UTF_8, 0, S_IFLNK}})}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempHome home;
        Servis::startup().TempFolder = home.path() + u'/';
        const QString src = home.file(S("src"));
        QDir().mkpath(src);
        const QString chosen = src + u'/' + QString::fromUtf8(c.chosenName);
        MakeZip(chosen, c.entries);
        const QString target = home.file(S("work/target"));
        QDir().mkpath(target);
        QStringList list{chosen};
        {
            testing_support::ScopedScriptedUi ui;
            if (c.refused) ui->ExpectMessage(S("не распакован"));
            tavZIP::UnZipFiles(list, target, false);
        }
        for (const QString& item : ZipTestTree(home.path())) {
            if (item.startsWith(S("src/"))) continue;
            EXPECT_TRUE(item == S("work/") || item.startsWith(S("work/target/"))) << item.toStdString();
        }
        if (!c.refused) {
            EXPECT_FALSE(ZipTestTree(target).filter(QRegularExpression(S("\\.txt$"))).isEmpty());
        }
    }
}

// Every input the unpacking fuzzer keeps (fuzz/corpus/unzip/) is unpacked or refused, and nothing
// lands beside the folder.
TEST(UnZip, FuzzCorpusIsUnpackedOrRefused) {
    const QDir corpus(testing_support::SourceDir() + QStringLiteral("/fuzz/corpus/unzip"));
    const QStringList inputs = corpus.entryList(QDir::Files);
    ASSERT_FALSE(inputs.isEmpty());
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        testing_support::TempHome home;
        QString folder = home.file(S("out"));
        const QString reason = tavZIP::UnZip(corpus.filePath(input), folder);
        const QStringList tree = ZipTestTree(home.path());
        for (const QString& item : tree) EXPECT_TRUE(item.startsWith(S("out/"))) << item.toStdString();
        if (!reason.isEmpty()) {
            EXPECT_TRUE(tree.isEmpty()) << reason.toStdString();
        }
    }
}
