// "Стоп" and Escape during the long reads of the main window: the registry XML import, the XML
// check and the settings load end with the project, the undo stacks and the settings as they were,
// and the status line says the read was stopped.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <new>

#include "app/xml_read_progress.h"
#include "common/settings_globals.h"
#include "controls/frm_status.h"
#include "controls/modal.h"
#include "model/land_use/land_use.h"
#include "model/neighbours/smegnik.h"
#include "model/polygon/polygon.h"
#include "model/records/ish_punkt.h"
#include "settings/global/global_settings.h"
#include "settings/setting_file.h"
#include "registry_samples.h"
#include "shown_main_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/registry/frm_import_xml.h"

namespace {

QString Text8(const char* utf8) { return QString::fromUtf8(utf8); }

// A cadastral plan of territory of the older layout with `count` square parcels, read object by
// object into the project's contours.
QByteArray TerritoryPlan(int count) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KPT xmlns=\"urn://x-artefacts-rosreestr-ru/outgoing/kpt/10.0.1\" "
                     "xmlns:ns3=\"urn://x-artefacts-rosreestr-ru/commons/complex-types/entity-spatial/5.0.1\">"
                     "<CadastralBlocks><CadastralBlock CadastralNumber=\"50:01:0010101\"><Parcels>\n";
    for (int i = 1; i <= count; ++i) {
        const int x = 500000 + (i % 50) * 30, y = 2200000 + (i / 50) * 30;
        xml += "<Parcel CadastralNumber=\"50:01:0010101:" + QByteArray::number(i) +
               "\" State=\"06\"><Name>01</Name><EntitySpatial EntSys=\"id1\"><ns3:SpatialElement>";
        const int corners[5][2] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}};
        for (int k = 0; k < 5; ++k)
            xml += "<ns3:SpelementUnit TypeUnit=\"Точка\" SuNmb=\"" + QByteArray::number(k + 1) + "\"><ns3:Ordinate X=\"" +
                   QByteArray::number(x + corners[k][0]) + "\" Y=\"" + QByteArray::number(y + corners[k][1]) +
                   "\" NumGeopoint=\"" + QByteArray::number(k + 1) + "\"/></ns3:SpelementUnit>";
        xml += "</ns3:SpatialElement></EntitySpatial></Parcel>\n";
    }
    return xml + "</Parcels></CadastralBlock></CadastralBlocks></KPT>\n";
}

// Accepts every import options window shown.
struct AcceptOptions {
    controls::ModalRunner previous;
    AcceptOptions() {
        previous = controls::SetModalRunner([](QDialog& d) {
            auto* options = dynamic_cast<frmImportXML*>(&d);
            EXPECT_NE(options, nullptr) << d.objectName().toStdString();
            if (!options) return int(QDialog::Rejected);
            options->cmdPrinat_Click();
            return d.result();
        });
    }
    ~AcceptOptions() { controls::SetModalRunner(previous); }
};

// Runs `press` at the first moment the read lets events run and `when` holds, and `atEnd` where
// each read ends (its progress bar goes), before the command does anything more; events run at every
// step of the read meanwhile.
class PressDuringRead {
public:
    PressDuringRead(std::function<bool()> when, std::function<void()> press, std::function<void()> atEnd = {})
        : when_(std::move(when)), press_(std::move(press)), atEnd_(std::move(atEnd)),
          previousEvents_(Servis::startup().DoEventsHook), previousEnd_(Servis::startup().ProgressEndHook) {
        XmlReadProgress::SetEventsInterval(0);
        Servis::startup().DoEventsHook = [this] {
            if (!pressed_ && when_()) {
                pressed_ = true;
                press_();
            }
            QCoreApplication::processEvents();
        };
        Servis::startup().ProgressEndHook = [this] {
            if (atEnd_) atEnd_();
            if (previousEnd_) previousEnd_();
        };
    }
    ~PressDuringRead() {
        Servis::startup().DoEventsHook = previousEvents_;
        Servis::startup().ProgressEndHook = previousEnd_;
        XmlReadProgress::SetEventsInterval(50);
    }
    bool pressed() const { return pressed_; }

private:
    std::function<bool()> when_;
    std::function<void()> press_;
    std::function<void()> atEnd_;
    std::function<void()> previousEvents_, previousEnd_;
    bool pressed_ = false;
};

// What the project, its flag and the undo stacks hold, as the user sees them; with the land use,
// the initial points and the complex contour, which readers change in place.
struct ProjectView {
    QStringList contours, neighbours;
    qsizetype undos = 0, redos = 0;
    QString undoTip;
    bool modified = false;
    QString landUse, initialPoints, complex;
    bool operator==(const ProjectView&) const = default;
};

void PrintTo(const ProjectView& v, std::ostream* os) {
    *os << "contours " << v.contours.join(u',').toStdString() << "; neighbours " << v.neighbours.join(u',').toStdString()
        << "; undo " << v.undos << " (" << v.undoTip.toStdString() << "), redo " << v.redos << "; modified " << v.modified
        << "; land use " << v.landUse.toStdString() << "; initial points " << v.initialPoints.toStdString() << "; complex "
        << v.complex.toStdString();
}

// The project's land use, initial points and complex contour, as a project that has them.
void GiveLandUsePointsAndComplex() {
    auto& pr = Servis::project();
    pr.objLandUse = std::make_shared<tavLandUse>();
    pr.objLandUse->strIspolz = Text8("для ведения садоводства");
    pr.objIshPunkty = std::make_shared<tavIshPunkty>();
    pr.objIshPunkty->Import(Text8("пп1\t\t\t10\t0\t\t\t"));
    pr.PolENK = std::make_shared<tavPolygon>();
    pr.PolENK->TipPod = 33;
    pr.PolENK->ChKN = QStringLiteral("50:01:0010101:900");
}

// What a reader does to them: each changed in place, as the readers of a plan, an extract and a
// technical plan do.
void ChangeThemInPlace() {
    auto& pr = Servis::project();
    pr.objLandUse->strIspolz = Text8("для индивидуального жилищного строительства");
    pr.objIshPunkty->Import(pr.objIshPunkty->Save() + u'\r' + Text8("пп2\t\t\t20\t0\t\t\t"));
    pr.PolENK->ChKN = QStringLiteral("50:01:0010101:901");
}

// The messages shown so far.
qsizetype Messages(const testing_support::ScriptedUi& ui) {
    return std::count_if(ui.shown().cbegin(), ui.shown().cend(),
                         [](const auto& s) { return s.kind == testing_support::ScriptedUi::Kind::Message; });
}

ProjectView Seen(const TAV2& w) {
    ProjectView v;
    for (const auto& c : Servis::project().collPolygons) v.contours << c->Name;
    for (const auto& s : Servis::project().collSmegniki) v.neighbours << s->Name;
    v.undos = w.UndoStacks().collUndo().Count();
    v.redos = w.UndoStacks().collRedo().Count();
    v.undoTip = w.UndoStacks().UndoToolTip();
    v.modified = Servis::project().boolSaveZapros;
    const auto& pr = Servis::project();
    v.landUse = pr.objLandUse ? pr.objLandUse->strIspolz : QString();
    v.initialPoints = pr.objIshPunkty ? pr.objIshPunkty->Save() : QString();
    v.complex = pr.PolENK ? pr.PolENK->ChKN : QString();
    return v;
}

}  // namespace

// The main window with a project that holds something already: a rights extract read (one undo
// step), a land use, initial points and a complex contour, its changes saved; and the files of a
// batch to read into it, a rights extract and a plan of territory of 60 parcels.
class XmlReadStop : public ShownMainWindow {
protected:
    QString rights, plan;
    void ReadFirstFileAndWriteBatch(testing_support::ScriptedUi& ui) {
        const QString first = home.file(QStringLiteral("first.xml"));
        testing_support::WriteBytes(first, RightsExtractSample("Сидоров С.С.", "R-0"));
        rights = home.file(QStringLiteral("rights.xml"));
        plan = home.file(QStringLiteral("plan.xml"));
        testing_support::WriteBytes(rights, RightsExtractSample("Иванов И.И.", "R-1"));
        testing_support::WriteBytes(plan, TerritoryPlan(60));
        ui.ExpectOpenFile({first});
        w->mnuFileImport_Click();
        ASSERT_EQ(Servis::project().collSmegniki.Count(), 1);
        GiveLandUsePointsAndComplex();
        w->SetModified(false);
    }
};

// A batch of a rights extract and a plan of territory: the extract is read, then the plan is
// stopped, in its detection or part way through its parcels, by "Стоп" or by Escape. Both files
// are taken back, and what the readers changed in place (the land use, the initial points, the
// complex contour) with them.
TEST_F(XmlReadStop, AStoppedImportLeavesTheProjectAndTheUndoStacksAsTheyWere) {
    AcceptOptions options;
    testing_support::ScopedScriptedUi ui;
    ReadFirstFileAndWriteBatch(*ui);
    const ProjectView before = Seen(*w);
    ASSERT_EQ(before.undos, 1);

    struct Case {
        const char* name;
        bool escape;        // Escape on the main window, else a click on "Стоп"
        int afterContours;  // pressed once the project holds this many new contours; -1: at the plan's first step
    };
    for (const Case& c : {Case{"Стоп in the plan's detection", false, -1}, Case{"Escape among the parcels", true, 5},
                          Case{"Стоп among the parcels", false, 20}}) {
        SCOPED_TRACE(c.name);
        const qsizetype contours = Servis::project().collPolygons.Count();
        bool stopShown = false;
        qsizetype mostRead = 0;
        PressDuringRead press(
            [&] {
                // The extract is in: the plan is being read.
                if (Servis::project().collSmegniki.Count() < 2) return false;
                return c.afterContours < 0 || Servis::project().collPolygons.Count() >= contours + c.afterContours;
            },
            [&] {
                stopShown = w->pole->cmdStop->isVisible() && w->pole->ProgressBar1->isVisible();
                ChangeThemInPlace();
                if (c.escape) QTest::keyClick(w.get(), Qt::Key_Escape);
                else QTest::mouseClick(w->pole->cmdStop, Qt::LeftButton);
            },
            [&] { mostRead = std::max(mostRead, Servis::project().collPolygons.Count() - contours); });
        // The list's last file is read first.
        ui->ExpectOpenFile({plan, rights});
        w->mnuFileImport_Click();
        EXPECT_TRUE(press.pressed());
        EXPECT_TRUE(stopShown);
        // The parcels stop at the one being read when the stop came, not at the plan's end.
        EXPECT_LE(mostRead, std::max(c.afterContours, 0) + 1);
        EXPECT_EQ(ui->pending(), 0);
        EXPECT_EQ(Seen(*w), before);
        EXPECT_EQ(w->StatusText(), Text8("Импорт остановлен: проект оставлен как был."));
        EXPECT_EQ(Messages(*ui), 0);
        EXPECT_FALSE(w->pole->cmdStop->isVisible());
        EXPECT_FALSE(w->pole->ProgressBar1->isVisible());
        EXPECT_FALSE(Servis::startup().blnStop);
    }

    // Nothing pressed: the same batch is read whole, as one more undo step (the plan's parcels
    // come with their neighbours).
    ui->ExpectOpenFile({plan, rights});
    w->mnuFileImport_Click();
    EXPECT_EQ(Servis::project().collSmegniki.Count(), qsizetype(before.neighbours.size()) + 61);
    EXPECT_EQ(Servis::project().collPolygons.Count(), qsizetype(before.contours.size()) + 60);
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), before.undos + 1);
    EXPECT_EQ(w->StatusText(), Text8("Импорт завершен."));
}

// A batch of a rights extract and a plan of territory whose read runs out of memory among the
// plan's parcels: both files are taken back, and what the readers changed in place with them; the
// command says so once, and the status says the import did not finish.
TEST_F(XmlReadStop, AnImportOutOfMemoryLeavesTheProjectAsItWasWithOneMessage) {
    AcceptOptions options;
    testing_support::ScopedScriptedUi ui;
    ReadFirstFileAndWriteBatch(*ui);
    const ProjectView before = Seen(*w);
    const qsizetype contours = Servis::project().collPolygons.Count();
    {
        PressDuringRead press(
            [&] { return Servis::project().collSmegniki.Count() >= 2 && Servis::project().collPolygons.Count() >= contours + 5; },
            [] {
                ChangeThemInPlace();
                throw std::bad_alloc();
            });
        ui->ExpectOpenFile({plan, rights}).ExpectMessage(Text8("Недостаточно памяти: команда прервана"));
        w->mnuFileImport_Click();
        EXPECT_TRUE(press.pressed());
    }
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(Messages(*ui), 1);
    EXPECT_EQ(Seen(*w), before);
    EXPECT_EQ(w->StatusText(), Text8("Импорт прерван: файл plan.xml не прочитан."));
    EXPECT_FALSE(w->pole->cmdStop->isVisible());
}

// The XML check stopped at its first step shows no report; the settings load stopped leaves
// Setting.xml and the settings as they were.
TEST_F(XmlReadStop, AStoppedCheckShowsNoReportAndAStoppedSettingsLoadChangesNothing) {
    ASSERT_TRUE(QFile::link(testing_support::RegistryXsdDir(), home.file(QStringLiteral("XSD"))));
    const QString a = home.file(QStringLiteral("in/a.xml")), b = home.file(QStringLiteral("in/b.xml"));
    testing_support::WriteBytes(a, "<TP Version=\"06\"><Wrong/></TP>");
    testing_support::WriteBytes(b, testing_support::ReadBytes(testing_support::SourceDir() +
                                                              QStringLiteral("/tests/settings/fixtures/mp_v08.xml")));
    int reports = 0;
    const auto previous = controls::SetModalRunner([&reports](QDialog& d) {
        EXPECT_NE(qobject_cast<frmStatus*>(&d), nullptr);
        ++reports;
        return int(QDialog::Accepted);
    });
    testing_support::ScopedScriptedUi ui;
    {
        PressDuringRead press([] { return true; }, [&] { QTest::mouseClick(w->pole->cmdStop, Qt::LeftButton); });
        ui->ExpectOpenFile({a, b});
        w->Menu(QStringLiteral("mnuFileXMLisValid"))->trigger();
        EXPECT_TRUE(press.pressed());
    }
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(w->StatusText(), Text8("Проверка XML-файлов на соответствие схеме остановлена"));
    EXPECT_FALSE(w->pole->cmdStop->isVisible());
    // Not stopped, the same check reports.
    ui->ExpectOpenFile({a, b});
    w->Menu(QStringLiteral("mnuFileXMLisValid"))->trigger();
    EXPECT_EQ(reports, 1);

    tavXML::SaveSettings();
    const QByteArray settings = testing_support::ReadBytes(tavXML::SettingFilePath());
    const quint8 rounding = Servis::settings().bytOkruglType;
    const QString other = home.file(QStringLiteral("in/other.xml"));
    testing_support::WriteBytes(other, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><Setting><Global bytOkruglType=\"" +
                                           QByteArray::number((rounding + 1) % 3) + "\"/></Setting></root>\n");
    {
        PressDuringRead press([] { return true; }, [&] { QTest::keyClick(w.get(), Qt::Key_Escape); });
        ui->ExpectOpenFile({other});
        w->Menu(QStringLiteral("mnuToolsServis(2)"))->trigger();
        EXPECT_TRUE(press.pressed());
    }
    EXPECT_EQ(testing_support::ReadBytes(tavXML::SettingFilePath()), settings);
    EXPECT_EQ(Servis::settings().bytOkruglType, rounding);
    EXPECT_EQ(w->StatusText(), Text8("Загрузка настроек остановлена: настройки не изменены"));
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(Messages(*ui), 0);
    controls::SetModalRunner(previous);
}
