// The export run: names, output folders, the schema check with xmllint as the independent
// judge, packing, what a failed writer, a cancel or an error leave behind, and the options kept.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/project_state.h"
#include "common/state.h"
#include "common/zip.h"
#include "model/records/address.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "registry/export/export_run.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/skeleton.h"
#include "support/test_env.h"

using registry_testing::XmllintValid;
using testing_support::ScopedScriptedUi;

namespace {

const QRegularExpression kGuid(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"));

QString RunFixture(const QString& name) {
    return testing_support::SourceDir() + QStringLiteral("/tests/registry/fixtures/skeleton-") + name + QStringLiteral(".xml");
}

// Writes a fixture to path, without the elements named in drop (which makes it invalid).
bool PutRunFixture(const QString& name, const QString& path, const QStringList& drop = {}) {
    platform::XmlDocument doc;
    if (!doc.load(RunFixture(name))) return false;
    for (const QString& element : drop) {
        platform::XmlNode node = doc.documentElement().selectSingleNode(element);
        if (!node.isNull()) node.parent().removeChild(node);
    }
    return doc.save(path);
}

class RecordingRunWindow : public ExportRunWindow {
public:
    QStringList captions;
    QString offeredName;
    int crossChecks = 0;
    int changes = 0;
    void SetOkCaption(const QString& caption) override { captions << caption; }
    QString ChooseSavePath(const QString& defaultName, const QString& initialDir) override {
        offeredName = defaultName;
        return ExportRunWindow::ChooseSavePath(defaultName, initialDir);
    }
    void CrossCheck() override { ++crossChecks; }
    void ProjectChanged() override { ++changes; }
};

QStringList RunEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

class ExportRunTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.linked());
        Servis::settings().bytVersionSchema = 6;  // "08"
        Servis::project().bytProjectType = 0;
    }
    void TearDown() override { ExportTracking() = nullptr; }
    QString Out(const QString& name) const { return out_.filePath(name); }
    QString Option(const QString& key) const { return tavXML::GetSettingXML(QStringLiteral("ExportXML"), key, QStringLiteral("-")); }

    // A boundary-plan writer that writes mp08-formed (without drop) and a file into "App".
    RootWriter PlanWriter(QStringList drop = {}) {
        return [this, drop](ExportContext& c, ExportRoot root, const QString& path) {
            ++writes_;
            EXPECT_EQ(root, ExportRoot::BoundaryPlan);
            QFile app(c.strDirXMLfull + QStringLiteral("/App/doc1.pdf"));
            EXPECT_TRUE(app.open(QIODevice::WriteOnly));
            return PutRunFixture(QStringLiteral("mp08-formed"), path, drop);
        };
    }

    registry_testing::RegistryXsdHome home_;
    QTemporaryDir out_;
    ScopedScriptedUi ui_;
    RecordingRunWindow window_;
    ExportContext context_;
    int writes_ = 0;
};

// One row per case of the name table; the context's GUIDs are fixed to read the names.
TEST_F(ExportRunTest, NameTable) {
    struct Case {
        const char* what;
        std::function<void(Servis::Project&)> set;
        const char* stem;
        ExportRoot root;
    };
    const Case cases[] = {
        {"scheme of parcel layout", [](Servis::Project&) { Servis::startup().bytStatusXML = 10; }, "SchemaParcels_G1",
         ExportRoot::SchemaParcels},
        {"boundary plan", [](Servis::Project&) {}, "GKUZU_G1", ExportRoot::BoundaryPlan},
        {"linear part, region 50",
         [](Servis::Project& p) {
             p.bytProjectType = 1;
             p.bytConstraction = 1;
             Servis::settings().bytVersionSchemaTP = 1;
             p.objAddress = std::make_shared<tavAddress>();
             p.objAddress->Region = QStringLiteral("50");
         },
         "GKULPART_50_G1", ExportRoot::TechnicalPlan},
        {"inspection act", [](Servis::Project& p) { p.bytProjectType = 1, p.bytCodeTypeTP = 3; }, "act_G1",
         ExportRoot::InspectionAct},
        {"technical plan", [](Servis::Project& p) { p.bytProjectType = 1; }, "GKUOKS_G1", ExportRoot::TechnicalPlan},
        {"map-plan alone, boundary",
         [](Servis::Project& p) {
             p.bytProjectType = 3, p.bytObjectKP = 4;
             Servis::settings().bytZoneToGKN = 1;
         },
         "MapPlan_G2", ExportRoot::MapPlan},
        {"map-plan alone, zone of the newer schema",
         [](Servis::Project& p) {
             p.bytProjectType = 3, p.bytObjectKP = 0;
             Servis::settings().bytZoneToGKN = 1;
         },
         "TerritoryToGKN_G2", ExportRoot::MapPlan},
        {"zone package", [](Servis::Project& p) { p.bytProjectType = 3, p.bytObjectKP = 1; }, "ZoneToGKN_G1",
         ExportRoot::MapPlan},
        {"boundary package", [](Servis::Project& p) { p.bytProjectType = 3, p.bytObjectKP = 5; }, "BoundToGKN_G1",
         ExportRoot::MapPlan},
        {"complex works", [](Servis::Project& p) { p.bytProjectType = 4; }, "MapPlanTerritory_G1",
         ExportRoot::ComplexWorks},
        {"survey project", [](Servis::Project& p) { p.bytProjectType = 2; }, "", ExportRoot::None},
    };
    for (const Case& c : cases) {
        Servis::ResetState();
        c.set(Servis::project());
        ExportContext context;
        context.strGUID = QStringLiteral("G1");
        context.strGUID2 = QStringLiteral("G2");
        const ExportName name = OutputName(context);
        EXPECT_EQ(name.stem, QString::fromUtf8(c.stem)) << c.what;
        EXPECT_EQ(name.root, c.root) << c.what;
    }
}

// The typed name names the XML file in <chosen>/GKUZU_<GUID>; with "ZIP-архив" only the
// archive of that folder remains, holding the document and App.
TEST_F(ExportRunTest, WritesUnderTheGuidFolderAndPacksIt) {
    ui_->ExpectSaveFile(Out(QStringLiteral("заявка.xml")));
    ExportOptions options;
    options.optZIP = 0;
    ASSERT_EQ(RunExport(context_, window_, options, PlanWriter()), RunOutcome::Finished);

    EXPECT_TRUE(kGuid.match(context_.strGUID).hasMatch()) << context_.strGUID.toStdString();
    EXPECT_TRUE(kGuid.match(context_.strGUID2).hasMatch());
    EXPECT_NE(context_.strGUID, context_.strGUID2);
    const QString stem = QStringLiteral("GKUZU_") + context_.strGUID;
    EXPECT_EQ(window_.offeredName, stem);
    EXPECT_EQ(context_.strDirXMLname, u'/' + stem);
    EXPECT_EQ(RunEntries(out_.path()), QStringList{stem + QStringLiteral(".zip")});
    EXPECT_EQ(window_.captions,
              (QStringList{"Формирование...", "Проверка...", "Архивация...", "OK"}));

    QString unpacked;
    ASSERT_EQ(tavZIP::UnZip(Out(stem + QStringLiteral(".zip")), unpacked), QString());
    EXPECT_EQ(RunEntries(unpacked), (QStringList{"App", "заявка.xml"}));
    EXPECT_EQ(RunEntries(unpacked + QStringLiteral("/App")), QStringList{"doc1.pdf"});
    EXPECT_TRUE(XmllintValid(testing_support::RegistryXsdDir() + u'/' + registry_testing::kMp08,
                             unpacked + QStringLiteral("/заявка.xml")));
    QDir(unpacked).removeRecursively();

    EXPECT_EQ(Option(QStringLiteral("strInitDirExpXmlMP")), Out(stem + QStringLiteral("/заявка.xml")));
    EXPECT_EQ(Option(QStringLiteral("optZIP")), QStringLiteral("0"));
    EXPECT_EQ(window_.crossChecks, 1);
}

// The run's verdict is xmllint's: a valid document stays valid in its folder; one without
// GeneralCadastralWorks shows the validator's message and is packed as the faulty archive.
TEST_F(ExportRunTest, VerdictsAreThoseOfXmllint) {
    // The registration tracking follows a valid document only, told whether the box was ticked.
    QList<std::pair<bool, bool>> tracked;
    ExportTracking() = [&tracked](bool add, bool portal) { tracked.append({add, portal}); };
    {
        ui_->ExpectSaveFile(Out(QStringLiteral("plan.xml")));
        ExportOptions folder;
        folder.optZIP = 1;
        folder.chkFindUchet = true;
        ASSERT_EQ(RunExport(context_, window_, folder, PlanWriter()), RunOutcome::Finished);
        EXPECT_EQ(tracked, (QList<std::pair<bool, bool>>{{true, false}}));
        const QString file = context_.strDirXMLfull + QStringLiteral("/plan.xml");
        EXPECT_TRUE(XmllintValid(testing_support::RegistryXsdDir() + u'/' + registry_testing::kMp08, file));
        EXPECT_EQ(ui_->shown().size(), 1);  // the save dialog alone: no message about the schema
        EXPECT_EQ(Option(QStringLiteral("optZIP")), QStringLiteral("1"));
        QDir(context_.strDirXMLfull).removeRecursively();
    }
    {
        ui_->ExpectSaveFile(Out(QStringLiteral("plan.xml"))).ExpectMessage(QStringLiteral("GeneralCadastralWorks"));
        ExportOptions zip;
        const QStringList drop{QStringLiteral("GeneralCadastralWorks")};
        ASSERT_EQ(RunExport(context_, window_, zip, PlanWriter(drop)), RunOutcome::Finished);
        EXPECT_EQ(RunEntries(out_.path()), QStringList{QStringLiteral("Файл_сформирован_с_ошибками.zip")});
        const QString copy = Out(QStringLiteral("copy.xml"));
        ASSERT_TRUE(PutRunFixture(QStringLiteral("mp08-formed"), copy, drop));
        EXPECT_FALSE(XmllintValid(testing_support::RegistryXsdDir() + u'/' + registry_testing::kMp08, copy));
    }
    EXPECT_EQ(tracked.size(), 1);
}

// The run checks the root file against its schema, so the root's save leaves out its own
// read-back while the run writes, and only then; a file that does not parse is still caught, by
// the check, and packed as the faulty archive.
TEST_F(ExportRunTest, TheRunsCheckStandsInForTheSavesReadBack) {
    bool readBackInRun = true;
    const RootWriter unreadable = [&readBackInRun](ExportContext& c, ExportRoot, const QString& path) {
        readBackInRun = c.RootSaveOptions().readBack;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("<MP><Package>") > 0;
    };
    ui_->ExpectSaveFile(Out(QStringLiteral("plan.xml"))).ExpectMessage(QStringLiteral("строка 1:"));
    ASSERT_EQ(RunExport(context_, window_, ExportOptions(), unreadable), RunOutcome::Finished);
    EXPECT_FALSE(readBackInRun);
    EXPECT_TRUE(context_.RootSaveOptions().readBack);
    EXPECT_EQ(RunEntries(out_.path()), QStringList{QStringLiteral("Файл_сформирован_с_ошибками.zip")});
}

// A writer answering false (the user stopped at the remarks) leaves no folder, closes the
// dialog with the options remembered, and a date changed in the box still becomes the project's.
TEST_F(ExportRunTest, AFailedWriterLeavesNoFolderButKeepsOptionsAndDate) {
    ui_->ExpectSaveFile(Out(QStringLiteral("plan.xml")));
    ExportOptions options;
    options.optZIP = 1;
    options.chkCross = false;
    options.dateWorks = QDate(2026, 3, 4);
    const RootWriter refusing = [](ExportContext&, ExportRoot, const QString& path) {
        return QFile(path).open(QIODevice::WriteOnly) && false;
    };
    EXPECT_EQ(RunExport(context_, window_, options, refusing), RunOutcome::Finished);
    EXPECT_TRUE(RunEntries(out_.path()).isEmpty());
    EXPECT_EQ(Option(QStringLiteral("optZIP")), QStringLiteral("1"));
    EXPECT_EQ(Option(QStringLiteral("chkCross")), QStringLiteral("0"));
    EXPECT_EQ(Servis::project().dateCadastral, QDate(2026, 3, 4));
    EXPECT_TRUE(Servis::project().boolSaveZapros);
    EXPECT_EQ(window_.changes, 1);
    EXPECT_EQ(window_.crossChecks, 0);
}

// A writer that goes on but writes nothing (a map-plan without a contour of its kind) leaves
// nothing on disk: no folder, no empty archive in place of an earlier one of the faulty name, and
// the status line says that nothing was written; no message of a missing file follows the remarks.
TEST_F(ExportRunTest, ARunThatWritesNothingLeavesNothing) {
    QString status;
    Servis::startup().StatusTextSink = [&status](const QString& text) { status = text; };
    testing_support::WriteBytes(Out(QStringLiteral("Файл_сформирован_с_ошибками.zip")), "earlier package");
    const QStringList before = RunEntries(out_.path());
    for (const int zip : {0, 1}) {
        SCOPED_TRACE(zip);
        const qsizetype shown = ui_->shown().size();
        ui_->ExpectSaveFile(Out(QStringLiteral("plan.xml")));
        ExportOptions options;
        options.optZIP = zip;
        const RootWriter nothing = [](ExportContext&, ExportRoot, const QString&) { return true; };
        EXPECT_EQ(RunExport(context_, window_, options, nothing), RunOutcome::Finished);
        EXPECT_EQ(RunEntries(out_.path()), before);
        EXPECT_EQ(status, QStringLiteral("Экспорт в XML: документ не сформирован, файлы не записаны"));
        EXPECT_EQ(ui_->shown().size(), shown + 1);  // the save dialog alone
        EXPECT_EQ(ui_->pending(), 0);
    }
    QFile earlier(Out(QStringLiteral("Файл_сформирован_с_ошибками.zip")));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier package"));

    // The map-plan writer itself, on a project without a contour of the document's kind.
    Servis::project().bytProjectType = 3;
    Servis::project().bytObjectKP = 0;
    Servis::settings().bytVersionSchemaKP2 = 1;
    ui_->ExpectSaveFile(Out(QStringLiteral("ZoneToGKN.xml")));
    ExportContext context;
    EXPECT_EQ(RunExport(context, window_, ExportOptions()), RunOutcome::Finished);
    EXPECT_TRUE(context.strZamech.contains(QStringLiteral("Отсутствуют контуры объектов для экспорта")));
    EXPECT_EQ(RunEntries(out_.path()), before);
    EXPECT_EQ(status, QStringLiteral("Экспорт в XML: документ не сформирован, файлы не записаны"));
    EXPECT_EQ(ui_->pending(), 0);
    Servis::startup().StatusTextSink = nullptr;
}

// An archive that cannot be made (here a folder stands at its path) is no packed document: the
// status line says so and where the files stayed, after the message of the packing.
TEST_F(ExportRunTest, AFailedArchiveShowsInTheStatus) {
    QString status;
    Servis::startup().StatusTextSink = [&status](const QString& text) { status = text; };
    ui_->ExpectSaveFile(Out(QStringLiteral("plan.xml"))).ExpectMessage(QStringLiteral("Ошибка при создании ZIP-архива: "));
    const RootWriter writer = [this](ExportContext& c, ExportRoot root, const QString& path) {
        EXPECT_TRUE(QDir().mkpath(c.strDirXMLfull + QStringLiteral(".zip")));
        return PlanWriter()(c, root, path);
    };
    EXPECT_EQ(RunExport(context_, window_, ExportOptions(), writer), RunOutcome::Finished);
    EXPECT_EQ(status, QStringLiteral("Файл экспорта XML соответствует схеме, но ZIP-архив не создан: файлы остались в папке ") +
                          context_.strDirXMLfull);
    EXPECT_TRUE(QFileInfo::exists(context_.strDirXMLfull + QStringLiteral("/plan.xml")));
    EXPECT_EQ(ui_->pending(), 0);
    Servis::startup().StatusTextSink = nullptr;
}

// An export killed while it packs (here by the file-size limit) leaves its folder and the
// archive's temporary file, of the package's size. The next clearing takes exactly those: an
// export kept as a folder, a run under way, and the user's files beside them stay.
TEST_F(ExportRunTest, WhatAKilledRunLeftIsClearedAndNothingElse) {
    const auto entries = [this] {
        return QDir(out_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    // A finished export kept as a folder; while it ran, a clearing (another instance starting)
    // left it alone.
    ui_->ExpectSaveFile(Out(QStringLiteral("готово.xml")));
    ExportOptions kept;
    kept.optZIP = 1;
    int clearedWhileRunning = -1;
    const RootWriter clearing = [&](ExportContext& c, ExportRoot root, const QString& path) {
        const bool ok = PlanWriter()(c, root, path);
        clearedWhileRunning = RemoveAbandonedExports();
        return ok;
    };
    ASSERT_EQ(RunExport(context_, window_, kept, clearing), RunOutcome::Finished);
    EXPECT_EQ(clearedWhileRunning, 0);
    const QString finished = QFileInfo(context_.strDirXMLfull).fileName();
    testing_support::WriteBytes(Out(QStringLiteral(".заметки.zip.tmp")), "user's");
    const QStringList before = entries();
    ASSERT_EQ(before, (QStringList{QStringLiteral(".заметки.zip.tmp"), finished}));

    const pid_t child = ::fork();
    if (child == 0) {
        ui_->ExpectSaveFile(Out(QStringLiteral("plan.xml")));
        ExportOptions zipped;
        zipped.optZIP = 0;
        const RootWriter dying = [this](ExportContext& c, ExportRoot root, const QString& path) {
            QByteArray scan(512 * 1024, Qt::Uninitialized);
            QRandomGenerator(176).fillRange(reinterpret_cast<quint32*>(scan.data()), scan.size() / 4);
            testing_support::WriteBytes(c.strDirXMLfull + QStringLiteral("/App/scan.pdf"), scan);
            const bool ok = PlanWriter()(c, root, path);
            struct rlimit limit {64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_DFL);
            return ok;
        };
        RunExport(context_, window_, zipped, dying);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    QStringList left = entries();
    for (const QString& name : before) left.removeOne(name);
    ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
    EXPECT_TRUE(left[0].startsWith(QStringLiteral(".GKUZU_")) && left[0].contains(QStringLiteral(".zip.vemora-"))) << left[0].toStdString();
    EXPECT_TRUE(left[1].startsWith(QStringLiteral("GKUZU_")) && QFileInfo(Out(left[1])).isDir()) << left[1].toStdString();

    EXPECT_EQ(RemoveAbandonedExports(), 2);
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(QFileInfo::exists(Out(finished + QStringLiteral("/готово.xml"))));
    EXPECT_EQ(RemoveAbandonedExports(), 0);
}

// Cancel in the save dialog creates nothing and keeps the dialog; the next OK makes new GUIDs.
TEST_F(ExportRunTest, CancelCreatesNothingAndTheNextRunHasNewGuids) {
    QString status;
    Servis::startup().StatusTextSink = [&status](const QString& text) { status = text; };
    ui_->ExpectSaveFile(QString());
    ASSERT_EQ(RunExport(context_, window_, {}, PlanWriter()), RunOutcome::StayOpen);
    EXPECT_EQ(status, QStringLiteral("Экспорт в XML отменён"));
    Servis::startup().StatusTextSink = nullptr;
    EXPECT_EQ(window_.captions.last(), QStringLiteral("OK"));
    EXPECT_TRUE(RunEntries(out_.path()).isEmpty());
    EXPECT_EQ(writes_, 0);
    EXPECT_EQ(Option(QStringLiteral("optZIP")), QStringLiteral("-"));
    const QString first = context_.strGUID, second = context_.strGUID2;

    ui_->ExpectSaveFile(Out(QStringLiteral("plan.xml")));
    ASSERT_EQ(RunExport(context_, window_, {}, PlanWriter()), RunOutcome::Finished);
    EXPECT_NE(context_.strGUID, first);
    EXPECT_NE(context_.strGUID2, second);
    EXPECT_NE(context_.strGUID, second);
}

// The date of works typed in the dialog is the project's once the run starts, even when the run
// is cancelled at the file dialog, and it comes back when the project is saved and read again.
TEST_F(ExportRunTest, TheDateOfWorksIsKeptByACancelledRunAndComesBackFromTheFile) {
    Servis::project().dateCadastral = QDate();
    Servis::project().boolSaveZapros = false;
    ExportOptions options;
    options.dateWorks = QDate(2026, 5, 6);
    ui_->ExpectSaveFile(QString());
    ASSERT_EQ(RunExport(context_, window_, options, PlanWriter()), RunOutcome::StayOpen);
    EXPECT_EQ(Servis::project().dateCadastral, QDate(2026, 5, 6));
    EXPECT_TRUE(Servis::project().boolSaveZapros);
    const QByteArray file = ProjectFile::ProjectFileBytes();
    Servis::project().dateCadastral = QDate();
    QString error;
    ASSERT_TRUE(ProjectFile::ParseProject(file, &error)) << error.toStdString();
    EXPECT_EQ(Servis::project().dateCadastral, QDate(2026, 5, 6));
}

// A parking space or a single complex under the older technical-plan schema is refused before
// anything is asked or made.
TEST_F(ExportRunTest, RefusesObjectsTheOlderTechnicalPlanSchemaLacks) {
    const std::pair<quint8, const char*> cases[] = {{6, "машино-места"}, {5, "единого недвижимого комлпекса"}};
    for (const auto& [object, word] : cases) {
        Servis::project().bytProjectType = 1;
        Servis::project().bytTipTP = object;
        Servis::settings().bytVersionSchemaTP = 1;  // "03 версия"
        ui_->ExpectMessage(QStringLiteral("Выбранная версия XML-схемы не предусматривает тех.план ") + QString::fromUtf8(word));
        EXPECT_EQ(RunExport(context_, window_, {}, PlanWriter()), RunOutcome::StayOpen) << word;
        EXPECT_EQ(writes_, 0);
        EXPECT_TRUE(RunEntries(out_.path()).isEmpty());
    }
}

// A folder that cannot be made is an error that keeps the dialog; a survey project writes
// nothing and never touches the folder the user chose.
TEST_F(ExportRunTest, ErrorsAndProjectsWithoutADocumentLeaveNothing) {
    ui_->ExpectSaveFile(Out(QStringLiteral("missing/plan.xml"))).ExpectMessage(QStringLiteral("Ошибка: Нет доступа к папке"));
    EXPECT_EQ(RunExport(context_, window_, {}, PlanWriter()), RunOutcome::StayOpen);
    EXPECT_TRUE(ui_->shown().last().text.endsWith(QStringLiteral("(76)")));
    EXPECT_TRUE(RunEntries(out_.path()).isEmpty());
    EXPECT_EQ(writes_, 0);

    Servis::project().bytProjectType = 2;
    testing_support::WriteBytes(Out(QStringLiteral("notes.txt")), "kept");
    ui_->ExpectSaveFile(Out(QStringLiteral("plan.xml")));
    EXPECT_EQ(RunExport(context_, window_, {}, PlanWriter()), RunOutcome::Finished);
    EXPECT_EQ(RunEntries(out_.path()), QStringList{QStringLiteral("notes.txt")});
    EXPECT_EQ(writes_, 0);
}

// A document whose schema the XSD folders lack stops the run before anything is asked, written
// or signed: error 53 names the schema and the folder it can be put in; the status line, which
// still held the verdict of the run before, says that the run broke off.
TEST_F(ExportRunTest, AMissingSchemaStopsTheRunBeforeAnythingIsWritten) {
    QString status;
    Servis::startup().StatusTextSink = [&status](const QString& text) { status = text; };
    const struct Case {
        const char* what;
        std::function<void()> project;
        const char* schema;
    } cases[] = {
        {"inspection act",
         [] {
             Servis::project().bytProjectType = 1;
             Servis::project().bytCodeTypeTP = 3;
         },
         "IA/XSDIA/InspectionAct/InspectionAct_v01.xsd"},
        {"boundary plan, version 06", [] { Servis::settings().bytVersionSchema = 5; }, "MP/XSD06/MP_v06.xsd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.project();
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Ошибка: Не найдена XSD-схема '") + QString::fromUtf8(c.schema) +
                          QStringLiteral("'. Поместите XSD-схемы Росреестра в папку"));
        status = QStringLiteral("Файл экспорта XML соответствует схеме");
        EXPECT_EQ(RunExport(context_, window_, {}, PlanWriter()), RunOutcome::StayOpen);
        EXPECT_TRUE(ui->shown().last().text.endsWith(QStringLiteral("(53)")));
        EXPECT_EQ(ui->shown().size(), 1);  // no save dialog
        EXPECT_EQ(writes_, 0);
        EXPECT_TRUE(RunEntries(out_.path()).isEmpty());
        EXPECT_EQ(status, QStringLiteral("Экспорт в XML прерван"));
        Servis::project().bytProjectType = 0;
        Servis::settings().bytVersionSchema = 6;
    }
    Servis::startup().StatusTextSink = nullptr;
}

// The map-plan package: the inner document counts; an archive-section object checks the outer
// one only; a file named without the package words is checked by its root element.
TEST_F(ExportRunTest, MapPlanPackageChecks) {
    struct Case {
        const char* what;
        const char* typed;
        bool innerBroken;
        quint8 kindZone;
        const char* archive;  // "" the package's own name
    };
    const Case cases[] = {
        {"valid outer, invalid inner", "ZoneToGKN.xml", true, 0, "Файл_сформирован_с_ошибками.zip"},
        {"archive section: outer only", "ZoneToGKN.xml", true, 2, ""},
        {"a name without the package words", "заявка.xml", false, 0, ""},
    };
    for (const Case& c : cases) {
        Servis::ResetState();
        Servis::project().bytProjectType = 3;
        Servis::project().bytObjectKP = 0;
        Servis::settings().bytVersionSchemaKP2 = 1;
        QTemporaryDir out;
        ui_->ExpectSaveFile(out.filePath(QString::fromUtf8(c.typed)));
        if (c.innerBroken && c.kindZone != 2) ui_->ExpectMessage(QString());
        ExportContext context;
        const RootWriter writer = [&c](ExportContext& ctx, ExportRoot, const QString& path) {
            ctx.bytKindZone = c.kindZone;
            const QStringList drop = c.innerBroken ? QStringList{QStringLiteral("Title")} : QStringList();
            return PutRunFixture(QStringLiteral("zonetogkn05"), path) &&
                   PutRunFixture(QStringLiteral("territorytogkn01"), InnerMapPlanPath(ctx), drop);
        };
        ExportOptions options;
        EXPECT_EQ(RunExport(context, window_, options, writer), RunOutcome::Finished) << c.what;
        const QString archive =
            *c.archive ? QString::fromUtf8(c.archive) : QStringLiteral("ZoneToGKN_") + context.strGUID + QStringLiteral(".zip");
        EXPECT_EQ(RunEntries(out.path()), QStringList{archive}) << c.what;
        EXPECT_EQ(ui_->pending(), 0) << c.what;
    }
}

// The scheme of parcel layout keeps its own keys; the ordinary ones stay as they were.
TEST_F(ExportRunTest, SchemeModeKeepsItsOwnKeys) {
    tavXML::SaveSettingXML(QStringLiteral("ExportXML"), QStringLiteral("optZIP"), QStringLiteral("0"));
    tavXML::SaveSettingXML(QStringLiteral("ExportXML"), QStringLiteral("cboCertificates"), QStringLiteral("3"));
    Servis::startup().bytStatusXML = 10;
    ui_->ExpectSaveFile(Out(QStringLiteral("s.xml")));
    ExportOptions options;
    options.optZIP = 1;
    options.cboCertificates = 0;
    options.chkFindUchet = true;
    const RootWriter refusing = [](ExportContext&, ExportRoot root, const QString&) {
        EXPECT_EQ(root, ExportRoot::SchemaParcels);
        return false;
    };
    EXPECT_EQ(RunExport(context_, window_, options, refusing), RunOutcome::Finished);
    EXPECT_EQ(Option(QStringLiteral("optZIPSchemaParcels")), QStringLiteral("1"));
    EXPECT_EQ(Option(QStringLiteral("cboCertificatesSchemaParcels")), QStringLiteral("0"));
    EXPECT_EQ(Option(QStringLiteral("ShemaParcelschkFindUchet")), QStringLiteral("1"));
    EXPECT_EQ(Option(QStringLiteral("optZIP")), QStringLiteral("0"));
    EXPECT_EQ(Option(QStringLiteral("cboCertificates")), QStringLiteral("3"));
    EXPECT_EQ(Option(QStringLiteral("chkFindUchet")), QStringLiteral("-"));
}

// Both columns of the prefix table; a run starts with every prefix empty again.
TEST_F(ExportRunTest, PrefixesOfTheMapPlanSchemas) {
    ExportContext c;
    const auto all = [&c] {
        return QStringList{c.strNsTns,  c.strPrefDoc,    c.strNsCadEng, c.strNsDoc,    c.strNsZone, c.strNsAdrInp,
                           c.strNsOfficial, c.strNsOrg,  c.strNsGov,    c.strNsPerson, c.strSpaPrefix, c.strPrefBound};
    };
    c.strPrefBound = QStringLiteral("gBound2:");
    c.strPrefDoc = QStringLiteral("x:");
    c.SetPrefixes(true);
    EXPECT_EQ(all(), (QStringList{"tns:", "", "CadEng4:", "DocI5:", "zone4:", "adrInp6:", "Sen5:", "Org4:", "Gov5:",
                                  "Person5:", "Spa2:", "gBound2:"}));
    c.SetPrefixes(false);
    EXPECT_EQ(all(), (QStringList{"tns:", "", "CadEng2:", "DocI3:", "Zon2:", "adrInp2:", "Off1:", "Org3:", "Gov3:",
                                  "Person1:", "Spa1:", "gBound2:"}));

    ui_->ExpectSaveFile(Out(QStringLiteral("plan.xml")));
    QStringList seen;
    const RootWriter looking = [&seen](ExportContext& ctx, ExportRoot, const QString&) {
        seen = QStringList{ctx.strNsTns, ctx.strPrefDoc, ctx.strNsCadEng, ctx.strNsDoc, ctx.strNsZone, ctx.strNsAdrInp,
                           ctx.strNsOfficial, ctx.strNsOrg, ctx.strNsGov, ctx.strNsPerson, ctx.strSpaPrefix, ctx.strPrefBound};
        return false;
    };
    RunExport(c, window_, {}, looking);
    EXPECT_EQ(seen, QStringList(12, QString()));
}

}  // namespace

// The options go into Setting.xml in one save: the file is the one saving each key on its own
// gives, keys already there keeping their places and the new ones following in the same order.
TEST_F(ExportRunTest, OptionsRememberedInOneSaveGiveTheFileOfSavesOneByOne) {
    tavXML::SaveSettingXML(QStringLiteral("Global"), QStringLiteral("blnUseUndo"), QStringLiteral("True"));
    tavXML::SaveSettingXML(QStringLiteral("ExportXML"), QStringLiteral("chkOnline"), QStringLiteral("1"));
    tavXML::SaveSettingXML(QStringLiteral("ExportXML"), QStringLiteral("strInitDirExpXmlMP"), QStringLiteral("/old"));
    const QString settingFile = tavXML::SettingFilePath();
    const QByteArray before = testing_support::ReadBytes(settingFile);
    ui_->ExpectSaveFile(Out(QStringLiteral("GKUZU.xml")));
    ExportOptions options;
    options.optZIP = 1;
    options.cboCertificates = 3;
    options.certificateFingerprint = QStringLiteral("AB12");
    options.chkCross = false;
    options.chkSign2 = true;
    options.dateWorks = Servis::project().dateCadastral;
    const RootWriter refusing = [](ExportContext&, ExportRoot, const QString&) { return false; };
    ASSERT_EQ(RunExport(context_, window_, options, refusing), RunOutcome::Finished);
    const QByteArray once = testing_support::ReadBytes(settingFile);

    testing_support::WriteBytes(settingFile, before);
    const std::pair<const char*, QString> keys[] = {
        {"strInitDirExpXmlMP", context_.strDirXMLfull + QStringLiteral("/GKUZU.xml")}, {"cboCertificates", QStringLiteral("3")},
        {"cboCertificatesID", QStringLiteral("AB12")}, {"chkActualData", QStringLiteral("0")},
        {"chkCross", QStringLiteral("0")}, {"chkOnline", QStringLiteral("0")}, {"chkFindUchet", QStringLiteral("0")},
        {"optZIP", QStringLiteral("1")}, {"chkSign2", QStringLiteral("1")}};
    for (const auto& [key, value] : keys)
        ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("ExportXML"), QString::fromLatin1(key), value));
    EXPECT_EQ(once, testing_support::ReadBytes(settingFile));
    EXPECT_TRUE(once.contains("cboCertificatesID=\"AB12\""));
}

namespace {

// How a streaming root writer ends.
enum class StreamEnd { Saved, RaisedHalfWay, RaisedAfterSave, AnsweredFalse, NotStreamed };

// A root writer that streams mp08-formed (without drop) into its file as the boundary plan
// does, with a comment of some megabytes inside, so that bytes reach the run's check before the
// document is complete; NotStreamed saves the same document whole, checked from its file.
RootWriter StreamingWriter(StreamEnd end, QStringList drop = {}) {
    return [end, drop](ExportContext& c, ExportRoot, const QString& path) {
        platform::XmlDocument doc;
        EXPECT_TRUE(doc.load(RunFixture(QStringLiteral("mp08-formed"))));
        for (const QString& element : drop) {
            platform::XmlNode node = doc.documentElement().selectSingleNode(element);
            if (!node.isNull()) node.parent().removeChild(node);
        }
        EXPECT_NE(c.RootStreamOptions().tap, nullptr);
        const platform::XmlNode root = doc.documentElement();
        root.firstChildElement().appendChild(doc.createComment(QString(3 << 20, u'x')));
        if (end == StreamEnd::NotStreamed) return doc.save(path, c.RootSaveOptions());
        if (!doc.beginSave(path, c.RootStreamOptions())) Servis::Raise(Err::PathAccess, doc.errorText());
        doc.flushTo(root);
        if (end == StreamEnd::RaisedHalfWay) Servis::Raise(Err::PathAccess, QStringLiteral("Диск заполнен"));
        if (end == StreamEnd::AnsweredFalse) return false;
        if (!doc.save(path)) Servis::Raise(Err::PathAccess, doc.errorText());
        if (end == StreamEnd::RaisedAfterSave) Servis::Raise(Err::PathAccess, QStringLiteral("Подпись не создана"));
        return true;
    };
}

}  // namespace

// A streamed root is checked while it is written: the run reaches the verdict, the messages and
// the status the check of the finished file gives (a writer without the stream is checked from
// its file), and packs accordingly.
TEST_F(ExportRunTest, AStreamedRootIsCheckedWhileWritten) {
    QString status;
    Servis::startup().StatusTextSink = [&status](const QString& text) { status = text; };
    const QStringList drops[] = {{}, {QStringLiteral("GeneralCadastralWorks")}, {QStringLiteral("Package")}};
    for (const QStringList& drop : drops) {
        SCOPED_TRACE(drop.join(u','));
        QStringList results[2];
        for (const bool streamed : {true, false}) {
            QDir(out_.path()).removeRecursively();
            QDir().mkpath(out_.path());
            ScopedScriptedUi ui;
            ui->ExpectSaveFile(Out(QStringLiteral("plan.xml")));
            if (!drop.isEmpty()) ui->ExpectMessage(QStringLiteral("строка "));
            status.clear();
            ASSERT_EQ(RunExport(context_, window_, {}, StreamingWriter(streamed ? StreamEnd::Saved : StreamEnd::NotStreamed, drop)),
                      RunOutcome::Finished);
            QStringList& r = results[streamed ? 0 : 1];
            r << status << RunEntries(out_.path()).join(u',').replace(context_.strGUID, QStringLiteral("G"));
            for (const auto& shown : ui->shown().mid(1)) r << shown.title << shown.text;
        }
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(results[0].at(0), drop.isEmpty() ? QStringLiteral("Файл экспорта XML соответствует схеме")
                                                   : QStringLiteral("Файл экспорта XML содержит ошибки"));
    }
    Servis::startup().StatusTextSink = nullptr;
}

// A write that stops (an error half way or after the save, or the writer's "no") stops the check
// and reports the write's outcome, never a verdict on the document.
TEST_F(ExportRunTest, AStoppedStreamGivesTheWritersOutcomeNotAVerdict) {
    QString status;
    Servis::startup().StatusTextSink = [&status](const QString& text) { status = text; };
    const struct Case {
        StreamEnd end;
        const char* message;
        RunOutcome outcome;
    } cases[] = {
        {StreamEnd::RaisedHalfWay, "Ошибка: Диск заполнен(", RunOutcome::StayOpen},
        {StreamEnd::RaisedAfterSave, "Ошибка: Подпись не создана(", RunOutcome::StayOpen},
        {StreamEnd::AnsweredFalse, nullptr, RunOutcome::Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.end));
        ScopedScriptedUi ui;
        ui->ExpectSaveFile(Out(QStringLiteral("plan%1.xml").arg(int(c.end))));
        if (c.message) ui->ExpectMessage(QString::fromUtf8(c.message));
        status = QStringLiteral("Файл экспорта XML соответствует схеме");  // the run before
        EXPECT_EQ(RunExport(context_, window_, {}, StreamingWriter(c.end)), c.outcome);
        EXPECT_EQ(ui->shown().size(), c.message ? 2 : 1);
        EXPECT_EQ(status, c.message ? QStringLiteral("Экспорт в XML прерван")
                                    : QStringLiteral("Экспорт в XML остановлен: документ не сформирован"));
        // Nothing is left: not the folder of a document saved (and signed) but never checked.
        EXPECT_TRUE(RunEntries(out_.path()).isEmpty()) << RunEntries(out_.path()).join(u',').toStdString();
    }
    Servis::startup().StatusTextSink = nullptr;
}
