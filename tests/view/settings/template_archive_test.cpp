// The templates' archive: the backup holds the templates in force, a restore takes only the
// layout's templates and replaces the user's copies whole, the server's archive counts only on a
// 200 answer, and the program folder is never written.

#include <gtest/gtest.h>
#include <zip.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/state.h"
#include "common/zip.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "settings/setting_file.h"
#include "support/fake_http_server.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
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

// A program folder of shipped templates, a user folder with copies of two of them, the status
// panel's texts collected.
class TemplateArchive : public testing::Test {
protected:
    void SetUp() override {
        // A work folder of the test's own, so that no other test's files are counted.
        previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        const QString p = split_.program();
        WriteBytes(p + ArcS("/Templates/Text/MP.fods"), "shipped MP");
        WriteBytes(p + ArcS("/Templates/Graphic/Abris.dxf"), "shipped Abris");
        WriteBytes(p + ArcS("/Templates/Annotation/ChertegMP.dxf"), "shipped ChertegMP");
        WriteBytes(p + ArcS("/Ved.fods"), "shipped Ved");
        WriteBytes(p + ArcS("/Help/index.html"), "help");
        WriteBytes(p + ArcS("/readme.txt"), "not a template");
        const QString u = platform::userFolder();
        WriteBytes(u + ArcS("/Templates/Text/MP.ods"), "user MP");
        WriteBytes(u + ArcS("/Templates/Graphic/Abris.dxf"), "user Abris");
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
    const QMap<QString, QByteArray> expected{{ArcS("Templates/Text/MP.ods"), "user MP"},
                                             {ArcS("Templates/Graphic/Abris.dxf"), "user Abris"},
                                             {ArcS("Templates/Annotation/ChertegMP.dxf"), "shipped ChertegMP"},
                                             {ArcS("Ved.fods"), "shipped Ved"}};
    EXPECT_EQ(Tree(out), expected);

    // The backup restores to the same templates in force.
    WriteBytes(User() + ArcS("/Templates/Text/MP.ods"), "changed since");
    ui->ExpectOpenFile({target});
    ui->ExpectMessage(ArcS("шаблоны из данного файла?"), platform::vbYes);
    tavOffice::LoadTemplates(1, false, nullptr);
    EXPECT_EQ(status_.last(), ArcS("Шаблоны загружены"));
    EXPECT_EQ(ReadBytes(User() + ArcS("/Templates/Text/MP.ods")), QByteArray("user MP"));
    EXPECT_EQ(ReadBytes(User() + ArcS("/Ved.fods")), QByteArray("shipped Ved"));
    EXPECT_EQ(ReadBytes(User() + ArcS("/Setting.xml")), QByteArray("<root/>"));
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
        {"a name out of the folder", {{"../x.ots", "x"}, {"Templates/Text/MP.ods", "new MP"}}, platform::vbYes,
         "не распакован"},
        {"templates outside the layout", {{"Other/MP.ods", "x"}, {"Templates/Text/Sub/MP.ods", "y"}}, platform::vbYes,
         "Архив содержит некорректные данные"},
        {"the answer No", {{"Templates/Graphic/ShemaGeo.dxf", "geo"}}, platform::vbNo, ""},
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
        tavOffice::LoadTemplates(1, false, nullptr);
        EXPECT_EQ(ui->pending(), 0);
        EXPECT_EQ(Tree(User()), before);
        EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), workBefore);
    }
}

TEST_F(TemplateArchive, OneDrawingInASubfolderReplacesTheUsersCopiesWhole) {
    const QString archive = Scratch(ArcS("one.zip"));
    WriteBytes(archive, MakeZip({{"TEMPLATES/graphic/ShemaGeo.dxf", "geo"}, {"Templates/Graphic/notes.txt", "n"}}));
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({archive});
    ui->ExpectMessage(ArcS("Версия шаблонов"), platform::vbYes);
    QPushButton button(ArcS("Восстановить резервную копию шаблонов..."));
    tavOffice::LoadTemplates(1, true, &button);
    EXPECT_EQ(button.text(), ArcS("Восстановить резервную копию шаблонов..."));
    const QMap<QString, QByteArray> expected{{ArcS("Templates/Graphic/ShemaGeo.dxf"), "geo"}, {ArcS("Setting.xml"), "<root/>"}};
    EXPECT_EQ(Tree(User()), expected);
}

TEST_F(TemplateArchive, TheServersArchiveCountsOnlyOnA200Answer) {
    testing_support::FakeHttpServer server;
    const QByteArray zip = MakeZip({{"Templates/Text/MP.ods", "server MP"}});
    server.AnswerAt("/t/Templates.zip", testing_support::Answered(200, zip.toStdString()));
    server.AnswerAt("/missing/Templates.zip", testing_support::Answered(404, "<html>Not found</html>", "text/html"));
    ASSERT_TRUE(tavXML::SaveSettingXML(ArcS("Online"), ArcS("strTemplatesURL"), server.Url("/missing/")));
    const QMap<QString, QByteArray> withSetting = Tree(User());
    ScopedScriptedUi ui;
    ui->ExpectMessage(ArcS("стандартные шаблоны, загруженные с сервера программы?"), platform::vbYes);
    tavOffice::LoadTemplates(2, false, nullptr);
    EXPECT_EQ(status_, (QStringList{ArcS("Идёт загрузка шаблонов..."), ArcS("Загрузка не удалась")}));
    EXPECT_EQ(Tree(User()), withSetting);

    status_.clear();
    ASSERT_TRUE(tavXML::SaveSettingXML(ArcS("Online"), ArcS("strTemplatesURL"), server.Url("/t")));
    ui->ExpectMessage(ArcS("с сервера"), platform::vbYes);
    tavOffice::LoadTemplates(2, false, nullptr);
    EXPECT_EQ(status_, (QStringList{ArcS("Идёт загрузка шаблонов..."), ArcS("Загрузка завершена"), ArcS("Разархивирование..."),
                                    ArcS("Шаблоны загружены")}));
    EXPECT_EQ(ReadBytes(User() + ArcS("/Templates/Text/MP.ods")), QByteArray("server MP"));
    EXPECT_FALSE(QFileInfo::exists(User() + ArcS("/Templates/Graphic/Abris.dxf")));
}

}  // namespace
