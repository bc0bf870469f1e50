// What a save killed midway leaves: its temporary file beside the target. The next start clears
// such files of ours older than a day from the recovery folder and from the folder of each
// project opened; every other file there stays.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QUrl>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/zip.h"
#include "platform/atomic_file.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"
#include "settings/setting_file.h"
#include "support/test_env.h"

namespace {

// Text of the test (UTF-8); named after the file, as its target compiles it in one batch with others.
QString LeftoverText(const char* utf8) { return QString::fromUtf8(utf8); }

// A child process starts a save of path, writes part of it and is killed; answers the temporary
// file it left.
QString KilledSave(const QString& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        platform::AtomicFile file(path, platform::NewFileMode::OwnerOnly);
        if (!file.open() || !file.write(QByteArray(64 * 1024, 'x'))) _exit(1);
        ::raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSIGNALED(status)) return {};
    const QDir folder = QFileInfo(path).absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (platform::isTemporaryFileName(name)) return folder.filePath(name);
    return {};
}

QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

TEST(CrashLeftovers, AStartClearsStaleTemporaryFilesAndNothingElse) {
    testing_support::TempHome home;
    const QString projects = home.file(LeftoverText("Объекты"));
    const QString recovery = platform::programPath(platform::Place::User, LeftoverText("Recovery"));
    ASSERT_TRUE(QDir().mkpath(projects) && QDir().mkpath(recovery));
    const QString project = projects + LeftoverText("/Участок.tv3");
    testing_support::WriteBytes(project, testing_support::ReadBytes(testing_support::SourceDir() +
                                                                    LeftoverText("/tests/project/fixtures/boundary_plan.tv3")));
    const QString stale = KilledSave(project);
    const QString staleCopy = KilledSave(recovery + LeftoverText("/Проект1_2026-01-01_10-00-00_1.tv3b"));
    ASSERT_FALSE(stale.isEmpty());
    ASSERT_FALSE(staleCopy.isEmpty());
    ASSERT_TRUE(testing_support::SetFileAge(stale, 2));
    ASSERT_TRUE(testing_support::SetFileAge(staleCopy, 2));
    // Beside them: a fresh one of ours (a save under way elsewhere), an old one of another
    // program's, an old link in our name form.
    const QString fresh = projects + LeftoverText("/.Участок.tv3.vemora-abc.tmp");
    const QString foreign = projects + LeftoverText("/.Участок.tv3.abc123.tmp");
    const QString link = projects + LeftoverText("/.Схема.tv3.vemora-zz.tmp");
    testing_support::WriteBytes(fresh, "x");
    testing_support::WriteBytes(foreign, "y");
    ASSERT_TRUE(testing_support::SetFileAge(foreign, 5));
    ASSERT_TRUE(QFile::link(foreign, link));
    const QStringList others = {fresh, foreign, link, project};
    QStringList expected = Names(projects);
    expected.removeAll(QFileInfo(stale).fileName());

    {
        TAV2 w(nullptr, "\"" + project + "\"");
        EXPECT_EQ(Servis::project().collPolygons.Count(), 6);
        EXPECT_FALSE(QFileInfo::exists(stale));
        EXPECT_FALSE(QFileInfo::exists(staleCopy));
        EXPECT_EQ(Names(projects), expected);
        EXPECT_TRUE(Names(recovery).isEmpty());
        Servis::project().boolSaveZapros = false;
    }
    for (const QString& f : others) EXPECT_TRUE(QFileInfo(f).isFile()) << f.toStdString();
}

// A drawing or a text part saved from a project and killed midway leaves its temporary file in
// Drawings/ or Reports/ of the user folder (or a folder below), a restore of templates killed
// midway its staging: the next start clears them as it clears the recovery folder.
TEST(CrashLeftovers, AStartClearsKilledDrawingsReportsAndTemplateStagings) {
    testing_support::TempHome home;
    const QString drawings = platform::programPath(platform::Place::User, LeftoverText("Drawings"));
    const QString reports = platform::programPath(platform::Place::User, LeftoverText("Reports"));
    ASSERT_TRUE(QDir().mkpath(drawings + LeftoverText("/Участок")) && QDir().mkpath(reports));
    const QString drawing = KilledSave(drawings + LeftoverText("/Участок/ЧертежМП.dxf"));
    const QString report = KilledSave(reports + LeftoverText("/Заключение.odt"));
    const QString top = KilledSave(drawings + LeftoverText("/Абрис.dxf"));
    for (const QString& f : {drawing, report, top}) {
        ASSERT_FALSE(f.isEmpty());
        ASSERT_TRUE(testing_support::SetFileAge(f, 2));
    }
    const QString kept = drawings + LeftoverText("/Участок/ЧертежМП.dxf");
    testing_support::WriteBytes(kept, "drawing");
    const QString staging = platform::userFolder() + LeftoverText("/.templates-new-1/Templates/Text/MP.ods");
    testing_support::WriteBytes(staging, "half");
    // A restore killed while it copied a template beside the one it replaces: its list, and the
    // copy's temporary file in Templates/Text (however fresh).
    const QString target = platform::userFolder() + LeftoverText("/Templates/Text/MP.odt");
    const QString staged = platform::userFolder() + LeftoverText("/Templates/Text/.templates-new-2-MP.odt");
    const QString list = platform::userFolder() + LeftoverText("/.templates-swap-2");
    testing_support::WriteBytes(target, "old");
    testing_support::WriteBytes(list, QUrl::toPercentEncoding(target) + '\t' + QUrl::toPercentEncoding(staged) + '\n');
    const QString copy = KilledSave(staged);
    ASSERT_TRUE(QFileInfo(copy).fileName().startsWith(LeftoverText("..templates-new-2-MP.odt.vemora-"))) << copy.toStdString();
    {
        TAV2 w(nullptr, QString());
        for (const QString& f : {drawing, report, top}) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_FALSE(QFileInfo::exists(platform::userFolder() + LeftoverText("/.templates-new-1")));
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_FALSE(QFileInfo::exists(list));
        Servis::project().boolSaveZapros = false;
    }
    EXPECT_EQ(testing_support::ReadBytes(kept), QByteArray("drawing"));
    EXPECT_EQ(testing_support::ReadBytes(target), QByteArray("old"));
    EXPECT_EQ(Names(QFileInfo(target).path()), QStringList{LeftoverText("MP.odt")});
}

// A pack or an export killed midway leaves libzip's temporary archive and the XML's temporary
// file, both with personal data: the next start clears them once they are a day old, in the work
// folder's request packages and in the folder registry documents were last exported to.
TEST(CrashLeftovers, AStartClearsWhatKilledPacksAndExportsLeft) {
    testing_support::TempHome home;
    // The start finds the work folder in the user's runtime folder: one inside the test's home.
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", runtimeBefore); });
    ASSERT_TRUE(QDir().mkpath(home.file(LeftoverText("run"))));
    QFile::setPermissions(home.file(LeftoverText("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.file(LeftoverText("run"))));
    Servis::startup().WorkFolder = platform::userWorkFolder() + u'/';
    ASSERT_TRUE(Servis::startup().WorkFolder.startsWith(home.file(LeftoverText("run/"))));
    const QString exported = home.file(LeftoverText("Документы"));
    const QString document = exported + LeftoverText("/GKUZU_1");
    const QString package = Servis::startup().WorkFolder + LeftoverText("req_1/gkuzu_1");
    ASSERT_TRUE(QDir().mkpath(document) && QDir().mkpath(package));
    // Random bytes: the archive stays as large as the file and passes the limit below.
    QByteArray bytes(512 * 1024, Qt::Uninitialized);
    QRandomGenerator(108).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    testing_support::WriteBytes(package + LeftoverText("/gkuzu_1.xml"), bytes);
    // The pack dies of the file-size limit while libzip writes its temporary archive.
    const pid_t child = ::fork();
    if (child == 0) {
        struct rlimit limit {64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_DFL);
        tavZIP::ZipFolder(package, true);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    QStringList packLeft = Names(QFileInfo(package).absolutePath());
    ASSERT_EQ(packLeft.size(), 1) << packLeft.join(u' ').toStdString();
    const QString packTemp = QFileInfo(package).absolutePath() + u'/' + packLeft[0];
    const QString xmlTemp = KilledSave(document + LeftoverText("/GKUZU_1.xml"));
    ASSERT_FALSE(xmlTemp.isEmpty());
    for (const QString& f : {packTemp, xmlTemp}) ASSERT_TRUE(testing_support::SetFileAge(f, 2)) << f.toStdString();
    // A user's file of a like name stays.
    const QString backup = exported + LeftoverText("/plan.zip.backup");
    testing_support::WriteBytes(backup, "b");
    ASSERT_TRUE(testing_support::SetFileAge(backup, 5));
    ASSERT_TRUE(tavXML::SaveSettingXML(LeftoverText("ExportXML"), LeftoverText("strInitDirExpXmlMP"),
                                       document + LeftoverText("/GKUZU_1.xml")));
    // An export killed while it packed, however recently: its mark in the user folder names the
    // folder it wrote to, where its own folder and archive are left.
    const QString killed = home.file(LeftoverText("Другие/GKUZU_2"));
    testing_support::WriteBytes(killed + LeftoverText("/App/scan.pdf"), "scan");
    const QString killedZip = home.file(LeftoverText("Другие/.GKUZU_2.zip.vemora-k2.tmp"));
    testing_support::WriteBytes(killedZip, "zip");
    testing_support::WriteBytes(platform::userFolder() + LeftoverText("/.export-run-GKUZU_2"), home.file(LeftoverText("Другие")).toUtf8());
    {
        TAV2 w(nullptr, QString());
        EXPECT_FALSE(QFileInfo::exists(killed));
        EXPECT_FALSE(QFileInfo::exists(killedZip));
        EXPECT_FALSE(QFileInfo::exists(platform::userFolder() + LeftoverText("/.export-run-GKUZU_2")));
        EXPECT_TRUE(QFileInfo(document).isDir());
        EXPECT_FALSE(QFileInfo::exists(packTemp)) << packTemp.toStdString();
        EXPECT_FALSE(QFileInfo::exists(xmlTemp)) << xmlTemp.toStdString();
        EXPECT_TRUE(QFileInfo::exists(backup));
        EXPECT_TRUE(QFileInfo::exists(package + LeftoverText("/gkuzu_1.xml")));
        Servis::project().boolSaveZapros = false;
    }
}
