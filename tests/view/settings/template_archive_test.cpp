// The templates' archive: the backup holds the templates in force, a restore takes only the
// layout's templates and replaces the user's copies whole, the server's archive counts only on a
// 200 answer, and the program folder is never written.

#include <gtest/gtest.h>
#include <zip.h>

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include "common/state.h"
#include "common/zip.h"
#include "platform/atomic_file.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "settings/setting_file.h"
#include "support/fake_http_server.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "reports/office/text_document.h"
#include "reports/office/workbook.h"
#include "view/settings/template_archive.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ScopedScriptedUi;
using testing_support::WriteBytes;

QString ArcS(const char* utf8) { return QString::fromUtf8(utf8); }

// Every file under the folder with its bytes, by relative path.
QMap<QString, QByteArray> Tree(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(folder).relativeFilePath(path), ReadBytes(path));
    }
    return out;
}

// Templates that open as what their names say, told apart by a tag: a workbook's first sheet is
// named by it, a drawing's point lies on a layer of that name, a text document holds it.
QByteArray Ods(const QString& tag) {
    auto book = office::newWorkbook();
    book->renameSheet(book->sheet(1), tag);
    return office::writeOds(*book);
}
// A drawing template: the shipped Abris with the tag as its header's project name.
QByteArray Dxf(const QByteArray& tag) {
    static const QByteArray shipped = ReadBytes(testing_support::SourceDir() + ArcS("/data/Templates/Graphic/Abris.dxf"));
    QByteArray out = shipped;
    const qsizetype header = out.indexOf("HEADER\n");
    if (header < 0) return {};
    return out.insert(header + 7, "  9\n$PROJECTNAME\n  1\n" + tag + "\n");
}
QByteArray Odt(const QString& tag) {
    office::TextDocument doc;
    auto table = std::make_unique<office::TextTable>();
    table->rows = 1;
    table->columns = 1;
    table->cells = {tag};
    doc.tables.push_back(std::move(table));
    return office::writeOdt(doc);
}

QByteArray MakeZip(const QList<QPair<QByteArray, QByteArray>>& entries) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) return {};
    for (const auto& [name, data] : entries) {
        zip_source_t* src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8);
    }
    zip_close(za);
    return ReadBytes(path);
}

// A text template of 227 bytes that begins as a package (its "mimetype" stored, naming a text
// template) and holds nothing else: junk after it.
QByteArray JunkOtt() {
    const QByteArray mime = "application/vnd.oasis.opendocument.text-template";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.zip"));
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) return {};
    const zip_int64_t at = zip_file_add(za, "mimetype", zip_source_buffer(za, mime.constData(), zip_uint64_t(mime.size()), 0), 0);
    zip_set_file_compression(za, zip_uint64_t(at), ZIP_CM_STORE, 0);
    zip_close(za);
    const QByteArray zip = ReadBytes(path);
    // The local header without its extra field, the name, then the stored type.
    QByteArray out = zip.left(28) + QByteArray(2, '\0') + "mimetype" + mime;
    while (out.size() < 227) out += char(0x5A ^ out.size());
    return out;
}

// A program folder of shipped templates, a user folder with copies of two of them, the status
// panel's texts collected.
class TemplateArchive : public testing::Test {
protected:
    void SetUp() override {
        // A work folder of the test's own, so that no other test's files are counted.
        previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        const QString p = split_.program();
        WriteBytes(p + ArcS("/Templates/Text/MP.ods"), Ods(ArcS("shipped MP")));
        WriteBytes(p + ArcS("/Templates/Graphic/Abris.dxf"), Dxf("shipped_Abris"));
        WriteBytes(p + ArcS("/Templates/Annotation/ChertegMP.dxf"), Dxf("shipped_ChertegMP"));
        WriteBytes(p + ArcS("/Ved.ods"), Ods(ArcS("shipped Ved")));
        WriteBytes(p + ArcS("/Help/index.html"), "help");
        WriteBytes(p + ArcS("/readme.txt"), "not a template");
        const QString u = platform::userFolder();
        WriteBytes(u + ArcS("/Templates/Text/MP.ods"), Ods(ArcS("user MP")));
        WriteBytes(u + ArcS("/Templates/Graphic/Abris.dxf"), Dxf("user_Abris"));
        WriteBytes(u + ArcS("/Setting.xml"), "<root/>");
        program_ = Tree(p);
        previousSink_ = Servis::startup().StatusTextSink;
        Servis::startup().StatusTextSink = [this](const QString& t) { status_ << t; };
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", previousRuntime_);
        Servis::startup().StatusTextSink = previousSink_;
        EXPECT_EQ(Tree(split_.program()), program_) << "the program folder was written";
    }
    QString User() const { return platform::userFolder(); }
    QString Scratch(const QString& name) const { return split_.root() + u'/' + name; }

    testing_support::SplitHome split_;
    QTemporaryDir runtime_;
    QByteArray previousRuntime_;
    QMap<QString, QByteArray> program_;
    QStringList status_;
    std::function<void(const QString&)> previousSink_;
};

TEST_F(TemplateArchive, TheBackupProposesItsNameAndHoldsTheTemplatesInForce) {
    EXPECT_EQ(tavOffice::TemplatesArchiveName(QDateTime(QDate(2024, 5, 17), QTime(13, 45, 10))),
              ArcS("Шаблоны Вемора 24-05-17_13-45-10"));
    // A folder named like the archive beside it is left alone.
    const QString target = Scratch(ArcS("Копия.zip"));
    WriteBytes(Scratch(ArcS("Копия/mine.txt")), "mine");
    ScopedScriptedUi ui;
    ui->ExpectSaveFile(target);
    tavOffice::LoadTemplates(0, false, nullptr);
    EXPECT_TRUE(ui->lastFileRequest().defaultName.startsWith(ArcS("Шаблоны Вемора ")));
    EXPECT_EQ(ui->lastFileRequest().defaultSuffix.toUpper(), ArcS("ZIP"));
    EXPECT_EQ(status_.last(), ArcS("Шаблоны сохранены"));
    EXPECT_EQ(Tree(Scratch(ArcS("Копия"))), (QMap<QString, QByteArray>{{ArcS("mine.txt"), "mine"}}));
    QString out = Scratch(ArcS("out"));
    QDir().mkpath(out);
    ASSERT_EQ(tavZIP::UnZip(target, out), QString());
    const QMap<QString, QByteArray> expected{{ArcS("Templates/Text/MP.ods"), Ods(ArcS("user MP"))},
                                             {ArcS("Templates/Graphic/Abris.dxf"), Dxf("user_Abris")},
                                             {ArcS("Templates/Annotation/ChertegMP.dxf"), Dxf("shipped_ChertegMP")},
                                             {ArcS("Ved.ods"), Ods(ArcS("shipped Ved"))}};
    EXPECT_EQ(Tree(out), expected);

    // The backup restores to the same templates in force.
    WriteBytes(User() + ArcS("/Templates/Text/MP.ods"), Ods(ArcS("changed since")));
    ui->ExpectOpenFile({target});
    ui->ExpectMessage(ArcS("шаблоны из данного файла?"), platform::vbYes);
    tavOffice::LoadTemplates(1, false, nullptr);
    EXPECT_EQ(status_.last(), ArcS("Шаблоны загружены"));
    EXPECT_EQ(ReadBytes(User() + ArcS("/Templates/Text/MP.ods")), Ods(ArcS("user MP")));
    EXPECT_EQ(ReadBytes(User() + ArcS("/Ved.ods")), Ods(ArcS("shipped Ved")));
    EXPECT_EQ(ReadBytes(User() + ArcS("/Setting.xml")), QByteArray("<root/>"));
    // Neither left its work folder or the lock it held.
    EXPECT_EQ(QDir(platform::userWorkFolder()).entryList({ArcS("templates-*")}, QDir::AllEntries | QDir::Hidden), QStringList());
}

TEST_F(TemplateArchive, ARestoreTakesOnlyTheLayoutsTemplatesOrChangesNothing) {
    struct Case {
        const char* what;
        QList<QPair<QByteArray, QByteArray>> entries;
        int answer;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"text files only", {{"Templates/Text/a.txt", "a"}, {"b.txt", "b"}}, platform::vbYes,
         "Архив содержит некорректные данные"},
        {"a name out of the folder", {{"../x.ots", Ods(ArcS("x"))}, {"Templates/Text/MP.ods", Ods(ArcS("new MP"))}},
         platform::vbYes, "не распакован"},
        {"templates outside the layout", {{"Other/MP.ods", Ods(ArcS("x"))}, {"Templates/Text/Sub/MP.ods", Ods(ArcS("y"))}},
         platform::vbYes, "Архив содержит некорректные данные"},
        {"the answer No", {{"Templates/Graphic/ShemaGeo.dxf", Dxf("geo")}}, platform::vbNo, ""},
        // A template that does not open as what its name says refuses the whole archive.
        {"a spreadsheet of garbage", {{"Templates/Text/MP.ods", "garbage"}, {"Templates/Graphic/Abris.dxf", Dxf("new")}},
         platform::vbYes, "Templates/Text/MP.ods: "},
        {"a drawing that is none", {{"Templates/Graphic/Abris.dxf", "<html>404</html>"}, {"Ved.ods", Ods(ArcS("new"))}},
         platform::vbYes, "Templates/Graphic/Abris.dxf: "},
        {"a text that is a spreadsheet", {{"Templates/Text/Zakl.odt", Ods(ArcS("t"))}}, platform::vbYes,
         "Templates/Text/Zakl.odt: не текстовый документ OpenDocument"},
        // Opened whole: a package that only begins as one, a drawing no drawing is made from.
        {"a text of a mimetype and junk", {{"Templates/Text/Custom.ott", JunkOtt()}, {"Ved.ods", Ods(ArcS("new"))}},
         platform::vbYes, "Templates/Text/Custom.ott: "},
        {"a drawing of R12 without layouts",
         {{"Templates/Graphic/Abris.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n  8\n0\n 10\n1.0\n 20\n2.0\n  0\nENDSEC\n  0\nEOF\n"}},
         platform::vbYes, "Templates/Graphic/Abris.dxf: "},
    };
    const QMap<QString, QByteArray> before = Tree(User());
    const QString work = platform::userWorkFolder();
    const QStringList workBefore = QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = Scratch(ArcS("archive.zip"));
        WriteBytes(archive, MakeZip(c.entries));
        ScopedScriptedUi ui;
        ui->ExpectOpenFile({archive});
        ui->ExpectMessage(ArcS("Версия шаблонов должна соответствовать версии программы"), c.answer);
        if (*c.message) ui->ExpectMessage(ArcS(c.message));
        status_.clear();
        tavOffice::LoadTemplates(1, false, nullptr);
        EXPECT_EQ(ui->pending(), 0);
        EXPECT_FALSE(status_.contains(ArcS("Шаблоны загружены")));
        EXPECT_EQ(Tree(User()), before);
        EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), workBefore);
    }
}

// The archive's templates replace the user's copies of the same names; the user's templates it
// does not hold stay.
TEST_F(TemplateArchive, OneDrawingInASubfolderReplacesOnlyItsNamesake) {
    WriteBytes(User() + ArcS("/Templates/Graphic/ShemaGeo.dxf"), Dxf("user_geo"));
    WriteBytes(User() + ArcS("/Templates/Graphic/mine.txt"), "notes");
    const QString archive = Scratch(ArcS("one.zip"));
    WriteBytes(archive, MakeZip({{"TEMPLATES/graphic/ShemaGeo.dxf", Dxf("geo")}, {"Templates/Graphic/notes.txt", "n"},
                                 {"Zakl.odt", Odt(ArcS("заключение"))}}));
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({archive});
    ui->ExpectMessage(ArcS("Версия шаблонов"), platform::vbYes);
    QPushButton button(ArcS("Восстановить резервную копию шаблонов..."));
    tavOffice::LoadTemplates(1, true, &button);
    EXPECT_EQ(button.text(), ArcS("Восстановить резервную копию шаблонов..."));
    const QMap<QString, QByteArray> expected{{ArcS("Templates/Graphic/ShemaGeo.dxf"), Dxf("geo")},
                                             {ArcS("Templates/Graphic/Abris.dxf"), Dxf("user_Abris")},
                                             {ArcS("Templates/Graphic/mine.txt"), "notes"},
                                             {ArcS("Templates/Text/MP.ods"), Ods(ArcS("user MP"))},
                                             {ArcS("Zakl.odt"), Odt(ArcS("заключение"))},
                                             {ArcS("Setting.xml"), "<root/>"}};
    EXPECT_EQ(Tree(User()), expected);
}

// A swap cut short by a kill is finished at the next start, whichever rename it had reached; a
// staging that was not complete is removed and the old set stays; old copies left are removed.
TEST_F(TemplateArchive, ASwapCutShortIsFinishedAtTheNextStart) {
    const QString u = User();
    const QMap<QString, QByteArray> before = Tree(u);
    // Staged and complete, nothing moved yet; then the user's Templates/ already moved aside.
    for (int movedAside = 0; movedAside <= 1; ++movedAside) {
        SCOPED_TRACE(movedAside);
        const QString id = ArcS("id") + QString::number(movedAside);
        QDir(u).removeRecursively();
        for (auto it = before.cbegin(); it != before.cend(); ++it) WriteBytes(u + u'/' + it.key(), it.value());
        const QString staged = u + ArcS("/.templates-new-") + id;
        WriteBytes(staged + ArcS("/Templates/Text/MP.ods"), Ods(ArcS("new MP")));
        WriteBytes(staged + ArcS("/Ved.ods"), Ods(ArcS("new Ved")));
        WriteBytes(staged + ArcS("/.complete"), "complete\n");
        if (movedAside) {
            QDir().mkpath(u + ArcS("/.templates-old-") + id);
            ASSERT_TRUE(QFile::rename(u + ArcS("/Templates"), u + ArcS("/.templates-old-") + id + ArcS("/Templates")));
        }
        tavOffice::FinishTemplateSwaps();
        const QMap<QString, QByteArray> expected{{ArcS("Templates/Text/MP.ods"), Ods(ArcS("new MP"))},
                                                 {ArcS("Ved.ods"), Ods(ArcS("new Ved"))},
                                                 {ArcS("Setting.xml"), "<root/>"}};
        EXPECT_EQ(Tree(u), expected);
        EXPECT_EQ(QDir(u).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{ArcS("Templates")});
    }
    // A staging without its mark: removed, the set in force untouched; an old copy alone: removed.
    QDir(u).removeRecursively();
    for (auto it = before.cbegin(); it != before.cend(); ++it) WriteBytes(u + u'/' + it.key(), it.value());
    WriteBytes(u + ArcS("/.templates-new-x/Templates/Text/MP.ods"), Ods(ArcS("half")));
    WriteBytes(u + ArcS("/.templates-old-y/Templates/Text/MP.ods"), Ods(ArcS("old")));
    tavOffice::FinishTemplateSwaps();
    EXPECT_EQ(Tree(u), before);
}

// A swap of this build's kind (a list, files staged beside their targets, a mark) cut short: one
// that was not marked complete is taken back; a marked one is finished; one that cannot finish
// keeps its list and staged files for the next start. An earlier build's swap that cannot finish
// keeps the set it moved aside. The work folders of a backup or restore cut short go; the work
// folder's other files stay.
TEST_F(TemplateArchive, ASwapThatCannotFinishKeepsBothSetsAndLeftWorkFoldersGo) {
    const QString u = User();
    const QString text = QDir(u + ArcS("/Templates/Text")).canonicalPath();
    const QString graphic = QDir(u + ArcS("/Templates/Graphic")).canonicalPath();
    const auto line = [](const QString& target, const QString& staged) {
        return QUrl::toPercentEncoding(target) + '\t' + QUrl::toPercentEncoding(staged) + '\n';
    };
    const QMap<QString, QByteArray> before = Tree(u);
    // A list naming as staged a file that is none of the swap's (the user folder's settings) moves
    // or removes nothing of it, finished or taken back.
    const QByteArray foreign = line(u + ArcS("/Копия.xml"), u + ArcS("/Setting.xml"));
    ASSERT_TRUE(before.contains(ArcS("Setting.xml")));
    // Not marked complete: the staged files go, the templates stay.
    WriteBytes(text + ArcS("/.templates-new-a-MP.ods"), Ods(ArcS("half")));
    WriteBytes(u + ArcS("/.templates-swap-a"), line(text + ArcS("/MP.ods"), text + ArcS("/.templates-new-a-MP.ods")) + foreign +
                                                  line(graphic + ArcS("/Abris.dxf"), graphic + ArcS("/.templates-new-a-Abris.dxf")));
    tavOffice::FinishTemplateSwaps();
    EXPECT_EQ(Tree(u), before);

    // Marked complete, its first file already in place, its second blocked by a folder of its name.
    WriteBytes(text + ArcS("/MP.ods"), Ods(ArcS("new MP")));
    WriteBytes(graphic + ArcS("/.templates-new-b-Abris.dxf"), Dxf("new_Abris"));
    WriteBytes(u + ArcS("/.templates-new-b-Ved.ods"), Ods(ArcS("new Ved")));
    QDir().mkpath(u + ArcS("/Ved.ods"));
    const QByteArray list = line(text + ArcS("/MP.ods"), text + ArcS("/.templates-new-b-MP.ods")) +
                            line(u + ArcS("/Ved.ods"), u + ArcS("/.templates-new-b-Ved.ods")) +
                            line(graphic + ArcS("/Abris.dxf"), graphic + ArcS("/.templates-new-b-Abris.dxf")) + foreign;
    WriteBytes(u + ArcS("/.templates-swap-b"), list);
    WriteBytes(u + ArcS("/.templates-swap-b.complete"), "complete\n");
    tavOffice::FinishTemplateSwaps();
    EXPECT_EQ(ReadBytes(u + ArcS("/.templates-swap-b")), list);
    EXPECT_TRUE(QFileInfo::exists(u + ArcS("/.templates-swap-b.complete")));
    EXPECT_EQ(ReadBytes(u + ArcS("/.templates-new-b-Ved.ods")), Ods(ArcS("new Ved")));
    EXPECT_EQ(ReadBytes(graphic + ArcS("/.templates-new-b-Abris.dxf")), Dxf("new_Abris"));
    // Once it can, it finishes.
    QDir(u + ArcS("/Ved.ods")).removeRecursively();
    tavOffice::FinishTemplateSwaps();
    QMap<QString, QByteArray> after = before;
    after[ArcS("Templates/Text/MP.ods")] = Ods(ArcS("new MP"));
    after[ArcS("Templates/Graphic/Abris.dxf")] = Dxf("new_Abris");
    after[ArcS("Ved.ods")] = Ods(ArcS("new Ved"));
    EXPECT_EQ(Tree(u), after);

    // An earlier build's swap, the user's Templates/ moved aside and a Templates/ in its place
    // again: it cannot finish, and the set moved aside stays beside the staged one.
    const QString staged = u + ArcS("/.templates-new-c");
    const QString old = u + ArcS("/.templates-old-c");
    WriteBytes(staged + ArcS("/Templates/Text/MP.ods"), Ods(ArcS("staged MP")));
    WriteBytes(staged + ArcS("/.complete"), "complete\n");
    WriteBytes(old + ArcS("/Templates/Text/MP.ods"), Ods(ArcS("moved aside MP")));
    tavOffice::FinishTemplateSwaps();
    EXPECT_EQ(Tree(old), (QMap<QString, QByteArray>{{ArcS("Templates/Text/MP.ods"), Ods(ArcS("moved aside MP"))}}));
    EXPECT_EQ(ReadBytes(staged + ArcS("/Templates/Text/MP.ods")), Ods(ArcS("staged MP")));
    QDir(staged).removeRecursively();
    QDir(old).removeRecursively();

    // Work folders a kill left.
    const QString work = platform::userWorkFolder();
    WriteBytes(work + ArcS("/templates-1234/unpacked/Templates/Text/MP.ods"), "left");
    WriteBytes(work + ArcS("/other/file"), "kept");
    tavOffice::FinishTemplateSwaps();
    EXPECT_FALSE(QFileInfo::exists(work + ArcS("/templates-1234")));
    EXPECT_EQ(ReadBytes(work + ArcS("/other/file")), QByteArray("kept"));

    // Another instance backing up or restoring now (the lock beside its work folder held, and the
    // one beside the swap it is making): a start leaves its folder and its swap alone, and clears
    // them once it has ended (its locks left unheld, as a kill leaves them).
    const auto hold = [](const QString& lock) {
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        return fd;
    };
    const int running = hold(work + ArcS("/templates-5678.lock"));
    const int swapping = hold(u + ArcS("/.templates-swap-d.lock"));
    WriteBytes(work + ArcS("/templates-5678/Templates-backup/Templates/Text/MP.ods"), "copying");
    WriteBytes(text + ArcS("/.templates-new-d-MP.ods"), Ods(ArcS("being staged")));
    WriteBytes(u + ArcS("/.templates-swap-d"), line(text + ArcS("/MP.ods"), text + ArcS("/.templates-new-d-MP.ods")));
    tavOffice::FinishTemplateSwaps();
    EXPECT_EQ(ReadBytes(work + ArcS("/templates-5678/Templates-backup/Templates/Text/MP.ods")), QByteArray("copying"));
    EXPECT_EQ(ReadBytes(text + ArcS("/.templates-new-d-MP.ods")), Ods(ArcS("being staged")));
    EXPECT_TRUE(QFileInfo::exists(u + ArcS("/.templates-swap-d")));
    ::close(running);
    ::close(swapping);
    tavOffice::FinishTemplateSwaps();
    EXPECT_FALSE(QFileInfo::exists(work + ArcS("/templates-5678")));
    EXPECT_FALSE(QFileInfo::exists(work + ArcS("/templates-5678.lock")));
    EXPECT_EQ(Tree(u), after);
}

// An instance starting while a restore is under way, with the same work folder or another (a
// second session), leaves the restore's work folder and its swap alone: the restore ends with the
// new set. A staged file gone meanwhile (taken by something that heeds no lock) is said, and the
// set stays the old one whole.
TEST_F(TemplateArchive, AStartDuringARestoreLeavesItAloneAndALostStagedFileIsSaid) {
    const QString archive = Scratch(ArcS("archive.zip"));
    WriteBytes(archive, MakeZip({{"Templates/Text/MP.ods", Ods(ArcS("new MP"))}, {"Templates/Graphic/Abris.dxf", Dxf("new_Abris")}}));
    const QString work = platform::userWorkFolder();
    const auto workFolders = [&] { return QDir(work).entryList({ArcS("templates-*")}, QDir::Dirs | QDir::Hidden); };
    QTemporaryDir otherRuntime;
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        const char* message;  // empty: the restore is done
    } cases[] = {
        {"a start in the same session", [] { tavOffice::FinishTemplateSwaps(); }, ""},
        {"a start in another session",
         [&] {
             qputenv("XDG_RUNTIME_DIR", otherRuntime.path().toUtf8());
             tavOffice::FinishTemplateSwaps();
             qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
         },
         ""},
        {"a staged file removed",
         [&] {
             const QString graphic = QDir(User() + ArcS("/Templates/Graphic")).canonicalPath();
             const QStringList staged = QDir(graphic).entryList({ArcS(".templates-new-*")}, QDir::Files | QDir::Hidden);
             ASSERT_EQ(staged.size(), 1);
             QFile::remove(graphic + u'/' + staged.first());
         },
         "Ошибка: Пропала подготовленная копия шаблона "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(User() + ArcS("/Templates/Text/MP.ods"), Ods(ArcS("user MP")));
        WriteBytes(User() + ArcS("/Templates/Graphic/Abris.dxf"), Dxf("user_Abris"));
        const QMap<QString, QByteArray> before = Tree(User());
        QStringList during;
        tavOffice::SetSwapStagedHookForTests([&] {
            c.meanwhile();
            during = workFolders();
        });
        ScopedScriptedUi ui;
        ui->ExpectOpenFile({archive});
        ui->ExpectMessage(ArcS("Версия шаблонов"), platform::vbYes);
        if (*c.message) ui->ExpectMessage(ArcS(c.message));
        status_.clear();
        tavOffice::LoadTemplates(1, false, nullptr);
        tavOffice::SetSwapStagedHookForTests(nullptr);
        EXPECT_EQ(ui->pending(), 0);
        EXPECT_EQ(during.size(), 1) << "the restore's work folder was taken";
        QMap<QString, QByteArray> expected = before;
        if (*c.message) {
            EXPECT_FALSE(status_.contains(ArcS("Шаблоны загружены")));
        } else {
            EXPECT_EQ(status_.last(), ArcS("Шаблоны загружены"));
            expected[ArcS("Templates/Text/MP.ods")] = Ods(ArcS("new MP"));
            expected[ArcS("Templates/Graphic/Abris.dxf")] = Dxf("new_Abris");
        }
        // The files that are not as expected, by name.
        const QMap<QString, QByteArray> now = Tree(User());
        QStringList differ;
        for (const QString& name : QSet<QString>(now.keyBegin(), now.keyEnd()) + QSet<QString>(expected.keyBegin(), expected.keyEnd()))
            if (now.value(name) != expected.value(name) || now.contains(name) != expected.contains(name)) differ << name;
        EXPECT_EQ(differ, QStringList());
        EXPECT_EQ(workFolders(), QStringList());
    }
}

// A template that cannot be written where it goes (a read-only disk here) is named with the cause,
// and the set in force stays as it was.
TEST_F(TemplateArchive, ATemplateThatCannotBeWrittenIsNamedWithTheCause) {
    const QString archive = Scratch(ArcS("archive.zip"));
    WriteBytes(archive, MakeZip({{"Templates/Graphic/Abris.dxf", Dxf("new_Abris")}}));
    ASSERT_GT(Dxf("new_Abris").size(), 4096);
    const QMap<QString, QByteArray> before = Tree(User());
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({archive});
    ui->ExpectMessage(ArcS("Версия шаблонов должна соответствовать версии программы"), platform::vbYes);
    ui->ExpectMessage(ArcS("Ошибка: Не удаётся записать шаблон ") + QDir(User() + ArcS("/Templates/Graphic")).canonicalPath() +
                      ArcS("/Abris.dxf: Диск доступен только для чтения(75)"));
    // The swap's list (a few hundred bytes) is written; the template is not.
    platform::setWriteFaultForTests(platform::WriteFault{2048, EROFS});
    tavOffice::LoadTemplates(1, false, nullptr);
    platform::setWriteFaultForTests(std::nullopt);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(Tree(User()), before);
}

// A Templates/ that links to a shared folder, and templates that are links, stay links: the files
// they lead to take the archive's templates; a linked template the archive does not hold is kept.
TEST_F(TemplateArchive, LinkedTemplatesAndALinkedFolderStayLinks) {
    const QString u = User();
    const QString shared = Scratch(ArcS("shared/Templates"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(shared).path()));
    ASSERT_TRUE(QDir().rename(u + ArcS("/Templates"), shared));
    ASSERT_TRUE(QFile::link(shared, u + ArcS("/Templates")));
    const QString elsewhere = Scratch(ArcS("elsewhere"));
    WriteBytes(elsewhere + ArcS("/ShemaGeo.dxf"), Dxf("linked_geo"));
    WriteBytes(elsewhere + ArcS("/Mine.ods"), Ods(ArcS("mine")));
    ASSERT_TRUE(QFile::link(elsewhere + ArcS("/ShemaGeo.dxf"), shared + ArcS("/Graphic/ShemaGeo.dxf")));
    ASSERT_TRUE(QFile::link(elsewhere + ArcS("/Mine.ods"), shared + ArcS("/Text/Mine.ods")));

    const QString archive = Scratch(ArcS("links.zip"));
    WriteBytes(archive, MakeZip({{"Templates/Text/MP.ods", Ods(ArcS("new MP"))},
                                 {"Templates/Graphic/ShemaGeo.dxf", Dxf("new_geo")},
                                 {"Templates/Annotation/ChertegMP.dxf", Dxf("new_ChertegMP")}}));
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({archive});
    ui->ExpectMessage(ArcS("Версия шаблонов"), platform::vbYes);
    tavOffice::LoadTemplates(1, false, nullptr);
    EXPECT_EQ(status_.last(), ArcS("Шаблоны загружены"));
    EXPECT_EQ(QFileInfo(u + ArcS("/Templates")).symLinkTarget(), shared);
    EXPECT_EQ(QFileInfo(shared + ArcS("/Graphic/ShemaGeo.dxf")).symLinkTarget(), elsewhere + ArcS("/ShemaGeo.dxf"));
    EXPECT_EQ(QFileInfo(shared + ArcS("/Text/Mine.ods")).symLinkTarget(), elsewhere + ArcS("/Mine.ods"));
    const QMap<QString, QByteArray> expected{{ArcS("Text/MP.ods"), Ods(ArcS("new MP"))},
                                             {ArcS("Text/Mine.ods"), Ods(ArcS("mine"))},
                                             {ArcS("Graphic/Abris.dxf"), Dxf("user_Abris")},
                                             {ArcS("Graphic/ShemaGeo.dxf"), Dxf("new_geo")},
                                             {ArcS("Annotation/ChertegMP.dxf"), Dxf("new_ChertegMP")}};
    EXPECT_EQ(Tree(shared), expected);
    EXPECT_EQ(ReadBytes(elsewhere + ArcS("/ShemaGeo.dxf")), Dxf("new_geo"));

    // A backup holds the templates the links lead to.
    const QString backup = Scratch(ArcS("backup.zip"));
    ui->ExpectSaveFile(backup);
    tavOffice::LoadTemplates(0, false, nullptr);
    QString out = Scratch(ArcS("out"));
    QDir().mkpath(out);
    ASSERT_EQ(tavZIP::UnZip(backup, out), QString());
    EXPECT_EQ(ReadBytes(out + ArcS("/Templates/Text/Mine.ods")), Ods(ArcS("mine")));
    EXPECT_EQ(ReadBytes(out + ArcS("/Templates/Graphic/ShemaGeo.dxf")), Dxf("new_geo"));
}

// An archive that unpacks out of proportion to its size (drawings of 40 MB in 0.1 MB) is refused
// before anything is unpacked; nothing changes and no work folder stays.
TEST_F(TemplateArchive, AnArchiveThatUnpacksOutOfProportionIsRefused) {
    // Text that packs about 300 times: a changed byte every 2 KB.
    QByteArray drawing;
    drawing.reserve(8 << 20);
    quint32 seed = 12345;
    while (drawing.size() < (8 << 20)) {
        QByteArray block = QByteArray("  0\nPOINT\n  8\n0\n").repeated(128);
        seed = seed * 1103515245u + 12345u;
        block[(seed >> 8) % block.size()] = char(seed >> 24);
        drawing += block;
    }
    QList<QPair<QByteArray, QByteArray>> entries;
    for (int i = 0; i < 5; ++i) entries.append({"Templates/Graphic/Big" + QByteArray::number(i) + ".dxf", drawing});
    const QString archive = Scratch(ArcS("big.zip"));
    WriteBytes(archive, MakeZip(entries));
    ASSERT_LT(QFileInfo(archive).size() * 100, qint64(32) << 20);
    const QMap<QString, QByteArray> before = Tree(User());
    const QString work = platform::userWorkFolder();
    const QStringList workBefore = QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({archive});
    ui->ExpectMessage(ArcS("Версия шаблонов"), platform::vbYes);
    ui->ExpectMessage(ArcS("не распакован: распакованный объём больше 32 МБ"));
    tavOffice::LoadTemplates(1, false, nullptr);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_FALSE(status_.contains(ArcS("Шаблоны загружены")));
    EXPECT_EQ(Tree(User()), before);
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), workBefore);
}

TEST_F(TemplateArchive, TheServersArchiveCountsOnlyOnA200Answer) {
    testing_support::FakeHttpServer server;
    const QByteArray zip = MakeZip({{"Templates/Text/MP.ods", Ods(ArcS("server MP"))}});
    server.AnswerAt("/t/Templates.zip", testing_support::Answered(200, zip.toStdString()));
    server.AnswerAt("/missing/Templates.zip", testing_support::Answered(404, "<html>Not found</html>", "text/html"));
    ASSERT_TRUE(tavXML::SaveSettingXML(ArcS("Online"), ArcS("strTemplatesURL"), server.Url("/missing/")));
    const QMap<QString, QByteArray> withSetting = Tree(User());
    ScopedScriptedUi ui;
    ui->ExpectMessage(ArcS("стандартные шаблоны, загруженные с сервера программы?"), platform::vbYes);
    tavOffice::LoadTemplates(2, false, nullptr);
    EXPECT_EQ(status_, (QStringList{ArcS("Идёт загрузка шаблонов..."), ArcS("Загрузка не удалась: ответ сервера 404")}));
    EXPECT_EQ(Tree(User()), withSetting);

    status_.clear();
    ASSERT_TRUE(tavXML::SaveSettingXML(ArcS("Online"), ArcS("strTemplatesURL"), server.Url("/t")));
    ui->ExpectMessage(ArcS("с сервера"), platform::vbYes);
    tavOffice::LoadTemplates(2, false, nullptr);
    EXPECT_EQ(status_, (QStringList{ArcS("Идёт загрузка шаблонов..."), ArcS("Загрузка завершена"), ArcS("Разархивирование..."),
                                    ArcS("Шаблоны загружены")}));
    EXPECT_EQ(ReadBytes(User() + ArcS("/Templates/Text/MP.ods")), Ods(ArcS("server MP")));
    EXPECT_EQ(ReadBytes(User() + ArcS("/Templates/Graphic/Abris.dxf")), Dxf("user_Abris"));
}

// The server's archive comes only from the configured host: a redirect to another host (or
// scheme) is refused, one on the same host followed; a server that does not finish within the
// deadline fails the download; nothing changes on a failure.
TEST_F(TemplateArchive, TheDownloadStaysOnTheHostAndEndsByTheDeadline) {
    testing_support::FakeHttpServer server;
    const QByteArray zip = MakeZip({{"Templates/Text/MP.ods", Ods(ArcS("server MP"))}});
    const std::string port = std::to_string(server.Port());
    server.AnswerAt("/t/Templates.zip", testing_support::Answered(200, zip.toStdString()));
    server.AnswerAt("/away/Templates.zip",
                    testing_support::Answered(302, "", "text/html", "http://localhost:" + port + "/t/Templates.zip"));
    server.AnswerAt("/near/Templates.zip", testing_support::Answered(301, "", "text/html", "/t/Templates.zip"));
    // An answer held until the server stops: past any deadline, however slowly the client runs.
    testing_support::FakeAnswer slow = testing_support::Answered(200, zip.toStdString());
    slow.held = true;
    server.AnswerAt("/slow/Templates.zip", slow);
    const int deadline = tavOffice::TemplatesDownloadDeadlineMs();
    tavOffice::SetTemplatesDownloadDeadlineMs(500);
    const QMap<QString, QByteArray> before = Tree(User());
    struct Case {
        const char* path;
        const char* result;
    };
    const Case cases[] = {
        {"/away/", "Загрузка не удалась: сервер перенаправляет на другой адрес: http://localhost:"},
        {"/slow/", "Загрузка не удалась: сервер не передал архив вовремя"},
        {"/near/", "Загрузка завершена"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        status_.clear();
        ASSERT_TRUE(tavXML::SaveSettingXML(ArcS("Online"), ArcS("strTemplatesURL"), server.Url(c.path)));
        ScopedScriptedUi ui;
        ui->ExpectMessage(ArcS("с сервера"), platform::vbYes);
        tavOffice::LoadTemplates(2, false, nullptr);
        ASSERT_GE(status_.size(), 2);
        EXPECT_TRUE(status_[1].startsWith(ArcS(c.result))) << status_[1].toStdString();
        if (QByteArray(c.path) != "/near/") {
            QMap<QString, QByteArray> now = Tree(User());
            now.remove(ArcS("Setting.xml"));
            QMap<QString, QByteArray> was = before;
            was.remove(ArcS("Setting.xml"));
            EXPECT_EQ(now, was);
        }
    }
    tavOffice::SetTemplatesDownloadDeadlineMs(deadline);
    EXPECT_EQ(ReadBytes(User() + ArcS("/Templates/Text/MP.ods")), Ods(ArcS("server MP")));
}

}  // namespace
