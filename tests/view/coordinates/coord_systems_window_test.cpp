// The coordinate systems editor and the import of parameters as the engineer works them: what the
// editor opens with, the zone and parameter commands, the export as MapInfo projection text and
// its import back, and what OK and Cancel leave in the program's list and in Setting.xml.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "common/dictionaries.h"
#include "common/state.h"
#include "controls/modal_runner.h"
#include "controls/tav_text.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/mapinfo_list.h"
#include "model/polygon/polygon.h"
#include "online/rosreestr.h"
#include "common/project_state.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "settings/global/settings_lists.h"
#include "settings/setting_file.h"
#include "support/fake_http_server.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/coordinates/frm_coord_systems.h"
#include "view/coordinates/frm_trans_koor_import.h"

using testing_support::ScopedScriptedUi;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A zone whose 22 parameters all differ from the initial ones.
std::shared_ptr<tavCoordZone> Zone(quint8 number, double lon0) {
    auto z = std::make_shared<tavCoordZone>();
    z->Number = number;
    auto& w = *(z->objWGSconvert = std::make_shared<tavWGSconvert>());
    w.dx = 23.57, w.dy = -140.95, w.dZ = -79.8, w.wx = 0.01, w.wy = -0.35, w.wz = -0.79, w.ms = -2.2e-7;
    w.FN = -5811057.63, w.FE = 1300000 + number, w.lat0 = 0.1, w.lon0 = lon0, w.Ko = 1;
    w.a0 = 1.0000001, w.a1 = 2e-6, w.a2 = 12.5, w.b0 = -3e-6, w.b1 = 0.9999998, w.b2 = -7.25;
    return z;
}

std::shared_ptr<tavCoordSystem> System(const QString& name, const QList<quint8>& zones, const QString& info = QString()) {
    auto s = std::make_shared<tavCoordSystem>();
    s->Name = name;
    s->Region = name.right(2);
    s->AdditionalInfo = info;
    for (quint8 n : zones) s->collZones.Add(Zone(n, 35 + n + 0.48333333333));
    return s;
}

// The 22 values of a set in a fixed order.
QList<double> Values(const tavWGSconvert& w) {
    return {w.aP, w.alP, w.aW, w.alW, w.dx, w.dy, w.dZ, w.wx, w.wy, w.wz, w.ms,
            w.FN, w.FE,  w.lat0, w.lon0, w.Ko, w.a0, w.a1, w.a2, w.b0, w.b1, w.b2};
}

void ExpectSameValues(const tavWGSconvert& got, const tavWGSconvert& want) {
    const QList<double> g = Values(got), w = Values(want);
    for (qsizetype i = 0; i < g.size(); ++i)
        EXPECT_NEAR(g[i], w[i], 1e-12 * std::max(1.0, std::fabs(w[i]))) << "value " << i;
}

// A program folder with the region dictionary, the program's MapInfo list and two systems
// saved in Setting.xml as the program's list.
class CoordSystemsWindow : public testing::Test {
protected:
    CoordSystemsWindow() {
        Array2D& regions = tavXSD::dicts().dicRegionsSK;
        regions.Dim(3, 2);
        const char* rows[][2] = {{"Москва", "77"}, {"Московская область", "50"}, {"Тульская область", "71"}};
        for (int r = 0; r < 3; ++r) regions(r, 0) = S(rows[r][0]), regions(r, 1) = S(rows[r][1]);
        WriteBytes(home.file(S("Settings/add2mapinfow.txt")),
                   platform::toCp1251(S("\"--- МСК-77 ГОСТ 51794-2008 ---\"\r\n"
                                        "\"МСК-77 зона 2\", 8, 1001, 7, 37.5, 0, 1, 2250000, -5712900.5\r\n")));
        auto list = std::make_shared<CoordSystemList>();
        list->Add(System(S("МСК-50"), {1, 2}, S("Подольск")));
        list->Add(System(S("МСК-71"), {1}));
        tavXML::SaveCoordSystems(list);
        settingBytes = ReadBytes(tavXML::SettingFilePath());
        Servis::startup().SetCoordSystemProjectHook = [this] { ++projectRebuilt; };
    }
    ~CoordSystemsWindow() override { Servis::startup().SetCoordSystemProjectHook = nullptr; }

    void Open(const QString& cs, quint8 cz) {
        w.strCS = cs;
        w.bytCZ = cz;
        w.Form_Load();
    }
    QStringList Entries(QListWidget* list) const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    // Makes the row the list's only selected and current entry, as a click does.
    static void Pick(QListWidget* list, int row) {
        list->clearSelection();
        list->setCurrentRow(row);
        list->item(row)->setSelected(true);
    }
    void SelectSystems(const QList<int>& rows) {
        w.lstCoordSystems->clearSelection();
        w.lstCoordSystems->setCurrentRow(rows.first());
        for (int r : rows) w.lstCoordSystems->item(r)->setSelected(true);
    }

    testing_support::TempHome home;
    ScopedScriptedUi ui;
    frmCoordSystems w;
    QByteArray settingBytes;
    int projectRebuilt = 0;
};

}  // namespace

TEST_F(CoordSystemsWindow, OpeningOnAnUnknownSystemAddsItAndLooksUpItsPresetSilently) {
    Open(S("МСК-77"), 2);
    ASSERT_EQ(w.WorkList().Count(), 3);
    auto added = w.CurrentSystem();
    ASSERT_TRUE(added);
    EXPECT_EQ(added, w.WorkList().Item(3));
    EXPECT_EQ(added->Name, S("МСК-77"));
    EXPECT_EQ(added->Region, S("77"));
    EXPECT_EQ(w.cboRegionKod->currentText(), S("77 - Москва"));
    ASSERT_EQ(added->collZones.Count(), 1);
    EXPECT_EQ(added->collZones.Item(1)->Number, 2);
    // the preset of region 77, zone 2 went into the new zone without a question
    EXPECT_EQ(added->collZones.Item(1)->objWGSconvert->lon0, 37.5);
    EXPECT_EQ(added->collZones.Item(1)->objWGSconvert->FE, 2250000);
    EXPECT_EQ(w.txtlon0->Text(), S("37,5"));
    EXPECT_TRUE(ui->shown().isEmpty());

    // Cancel: the program's list and the settings file are as they were
    w.cmdClose_Click();
    EXPECT_FALSE(w.blnOk);
    EXPECT_EQ(Servis::collCoordSystems()->Count(), 2);
    EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), settingBytes);
}

TEST_F(CoordSystemsWindow, PresetLookupAsksBeforeReplacingUsableParametersAndTellsWhenNoneIsFound) {
    Open(S("МСК-77"), 2);
    auto set = w.CurrentWGSconvert();
    w.txtdX84->txt->setText(S("5"));
    ui->ExpectMessage(S("Заменить указанные данные на параметры системы: МСК-77 зона 2"), platform::vbNo);
    w.LoadMSKauto(true);
    EXPECT_EQ(set->dx, 5);
    ui->ExpectMessage(S("Заменить указанные данные на параметры системы: МСК-77 зона 2"), platform::vbYes);
    w.LoadMSKauto(true);
    EXPECT_EQ(set->dx, 24);  // datum 1001 of the list

    w.cboRegionKod->setCurrentIndex(2);
    EXPECT_EQ(w.CurrentSystem()->Region, S("71"));
    ui->ExpectMessage(S("Не удалось автоматически подобрать параметры для системы МСК-71 - Тульская область, зона 2"));
    w.LoadMSKauto(true);
    w.LoadMSKauto(false);  // silent
    EXPECT_EQ(set->dx, 24);

    // the import from the program's list, cancelled: nothing changes
    ScopedModalRunner runner([](QDialog& dialog) {
        auto& d = static_cast<frmTransKoorImport&>(dialog);
        d.cboRegion->setCurrentIndex(0);
        d.cboZone->setCurrentIndex(0);
        d.cmdClose_Click();
    });
    w.cmdLoadMSKfromSettings_Click();
    EXPECT_EQ(runner.shown, 1);
    EXPECT_EQ(w.CurrentWGSconvert(), set);
    EXPECT_EQ(set->dx, 24);
}

TEST_F(CoordSystemsWindow, PresetLookupWithoutTheRegionsDictionaryUsesTheSystemsCode) {
    tavXSD::dicts().dicRegionsSK = Array2D();
    Open(S("МСК-77"), 2);
    EXPECT_EQ(w.cboRegionKod->count(), 0);
    EXPECT_EQ(w.CurrentSystem()->Region, S("77"));
    EXPECT_EQ(w.CurrentWGSconvert()->lon0, 37.5);
}

TEST_F(CoordSystemsWindow, OpeningSelectsByBareNameAndAddsAMissingZone) {
    // the list text carries the note; the bare name still finds the system, and zone 3 is added
    // (no preset for region 50: nothing is said)
    Open(S("МСК-50"), 3);
    EXPECT_EQ(w.WorkList().Count(), 2);
    EXPECT_EQ(w.lstCoordSystems->currentRow(), 0);
    EXPECT_EQ(Entries(w.lstCoordZones), (QStringList{S("1"), S("2"), S("3")}));
    EXPECT_EQ(w.CurrentZone()->Number, 3);
    EXPECT_TRUE(ui->shown().isEmpty());
    // the program's own objects are not the copies
    EXPECT_NE(w.WorkList().Item(1), Servis::collCoordSystems()->Item(1));
    EXPECT_EQ(Servis::collCoordSystems()->Item(1)->collZones.Count(), 2);
}

TEST_F(CoordSystemsWindow, ZoneCommandsNumberAndLimitTheZones) {
    Open(S("МСК-71"), 1);
    for (int n = 2; n <= 10; ++n) {
        w.cmdAddZone_Click();
        EXPECT_EQ(w.CurrentZone()->Number, n);
    }
    ui->ExpectMessage(S("Допускается создание не более 10 координатных зон"));
    w.cmdAddZone_Click();
    EXPECT_EQ(w.CurrentSystem()->collZones.Count(), 10);
    EXPECT_EQ(w.lstCoordZones->count(), 10);

    // after zone 10 the next one is 1 again; moving it up one place moves the object too
    ui->ExpectMessage(S("Удалить выбранные строки?"), platform::vbYes);
    w.cmdDelZone_Click();
    EXPECT_EQ(w.lstCoordZones->count(), 9);  // the one selected zone only
    EXPECT_EQ(w.CurrentSystem()->collZones.Count(), 9);
    Pick(w.lstCoordZones, 8);
    ui->ExpectMessage(S("Удалить выбранные строки?"), platform::vbYes);
    w.cmdDelZone_Click();
    Pick(w.lstCoordZones, 7);  // zone 8, now the last
    w.cboCoordZoneNumber->setCurrentIndex(10);
    w.cmdAddZone_Click();
    EXPECT_EQ(w.CurrentZone()->Number, 1);
    w.cmdUpZone_Click();
    EXPECT_EQ(Entries(w.lstCoordZones).mid(6), (QStringList{S("7"), S("1"), S("10")}));
    EXPECT_EQ(w.CurrentSystem()->collZones.Item(8)->Number, 1);
    EXPECT_EQ(w.CurrentZone()->Number, 1);
}

TEST_F(CoordSystemsWindow, GostButtonAndAffineLabelsWriteTheirBoxesOnly) {
    Open(S("МСК-71"), 1);
    auto set = w.CurrentWGSconvert();
    const tavWGSconvert before = *set;

    ui->ExpectMessage(S("Гост 51794-2008"), platform::vbNo);
    w.cmd51794_Click();
    ExpectSameValues(*set, before);

    ui->ExpectMessage(S("Гост 51794-2008"), platform::vbYes);
    w.cmd51794_Click();
    tavWGSconvert want = before;
    want.aP = 6378245, want.alP = 298.3, want.aW = 6378137, want.alW = 298.257223563;
    want.dx = 23.57, want.dy = -140.95, want.dZ = -79.8, want.wx = 0, want.wy = -0.35, want.wz = -0.79, want.ms = -2.2e-7;
    ExpectSameValues(*set, want);  // projection and affine parts as they were

    ui->ExpectMessage(S("Очистить параметры афинного преобразования?"), platform::vbYes);
    w.lblAffin_Click();
    want.a0 = want.a1 = want.a2 = want.b0 = want.b1 = want.b2 = 0;
    ExpectSameValues(*set, want);
    EXPECT_EQ(before.FN, set->FN);
    // Without the public map's address the fitting is disabled and says which key is missing.
    EXPECT_FALSE(w.cmdLoadMSKautoPKK->isEnabled());
    EXPECT_EQ(w.cmdLoadMSKautoPKK->toolTip(), S("Не задан адрес сервиса: Setting.xml, раздел Online, strPKKurl"));
}

TEST_F(CoordSystemsWindow, OkRefusesABoxThatIsNotANumber) {
    Open(S("МСК-71"), 1);
    w.txtdX84->txt->setText(S("12,5"));
    EXPECT_EQ(w.CurrentWGSconvert()->dx, 12.5);
    w.txtdY84->txt->setText(S("1O0"));  // a letter O among the digits
    EXPECT_EQ(w.CurrentWGSconvert()->dy, 0);

    ui->ExpectMessage(S("Некорректное значение"));
    w.cmdPrinat_Click();
    EXPECT_FALSE(w.blnOk);
    EXPECT_EQ(w.focusWidget(), w.txtdY84->txt);
    EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), settingBytes);
    EXPECT_EQ(projectRebuilt, 0);

    w.txtdY84->txt->setText(S("-100"));
    w.cmdPrinat_Click();
    EXPECT_TRUE(w.blnOk);
    EXPECT_EQ(projectRebuilt, 1);
    EXPECT_EQ(w.strCS, S("МСК-71"));
    EXPECT_EQ(w.bytCZ, 1);
    auto saved = Servis::collCoordSystems()->Item(2)->collZones.Item(1)->objWGSconvert;
    EXPECT_EQ(saved->dx, 12.5);
    EXPECT_EQ(saved->dy, -100);
    tavXML::LoadCoordSystems();
    EXPECT_EQ(Servis::collCoordSystems()->Item(2)->collZones.Item(1)->objWGSconvert->dy, -100);
}

// A full disk: OK tells once that Setting.xml was not written, with the file and the reason,
// and the file keeps what it had.
TEST_F(CoordSystemsWindow, OkOnAFullDiskTellsOnce) {
    Open(S("МСК-71"), 1);
    w.txtdX84->txt->setText(S("12,5"));
    const qsizetype shown = ui->shown().size();
    platform::setWriteFaultForTests(platform::WriteFault{0, ENOSPC, 0});
    auto clear = qScopeGuard([] { platform::setWriteFaultForTests(std::nullopt); });
    ui->ExpectMessage(S("Не удаётся записать файл ") + tavXML::SettingFilePath());
    w.cmdPrinat_Click();
    platform::setWriteFaultForTests(std::nullopt);
    EXPECT_EQ(ui->pending(), 0);
    ASSERT_EQ(ui->shown().size(), shown + 1);
    EXPECT_TRUE(ui->shown().last().text.contains(S("Недостаточно места на диске"))) << ui->shown().last().text.toStdString();
    EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), settingBytes);
}

TEST_F(CoordSystemsWindow, OkWithAnEmptiedListEmptiesTheProgramsList) {
    Open(S("МСК-50"), 1);
    SelectSystems({0, 1});
    EXPECT_FALSE(w.fraCoordSystem->isEnabled());  // two systems: no fields, deletion still offered
    EXPECT_TRUE(w.cmdDel->isEnabled());
    ui->ExpectMessage(S("Удалить выбранные строки?"), platform::vbYes);
    w.cmdDel_Click();
    EXPECT_EQ(w.WorkList().Count(), 0);
    w.cmdPrinat_Click();
    EXPECT_TRUE(w.blnOk);
    EXPECT_TRUE(w.strCS.isEmpty());
    EXPECT_EQ(w.bytCZ, 0);
    EXPECT_TRUE(Servis::collCoordSystems()->isEmpty());
    EXPECT_TRUE(tavXML::GetSection(S("CoordSystems")).childElements().isEmpty());
}

TEST_F(CoordSystemsWindow, ExportedProjectionTextImportsBackInBothEncodings) {
    Open(S("МСК-50"), 1);
    SelectSystems({0, 1});
    const QString ansi = home.file(S("ansi.prj")), unicode = home.file(S("unicode.prj"));
    ui->ExpectSaveFile(ansi);
    w.ExportMapInfo(true);
    ui->ExpectSaveFile(unicode);
    w.ExportMapInfo(false);

    const QByteArray a = ReadBytes(ansi), u = ReadBytes(unicode);
    EXPECT_TRUE(a.startsWith(platform::toCp1251(S("\"--- МСК-50 ---\"\r\n"))));
    EXPECT_TRUE(a.endsWith("\r\n\r\n\r\n"));
    EXPECT_TRUE(u.startsWith(QByteArray("\xEF\xBB\xBF") + S("\"--- МСК-50 ---\"\r\n").toUtf8()));
    EXPECT_TRUE(u.endsWith("\r\n\r\n") && !u.endsWith("\r\n\r\n\r\n"));

    for (const QString& file : {ansi, unicode}) {
        SCOPED_TRACE(file.toStdString());
        frmTransKoorImport d;
        d.strFile = file;
        d.Form_Load();
        ASSERT_EQ(d.cboRegion->count(), 2);
        EXPECT_EQ(d.cboRegion->itemText(0), S("МСК-50"));
        d.cboRegion->setCurrentIndex(0);
        EXPECT_EQ(d.cboZone->itemText(1), S("МСК-50 зона 2"));
        for (int s = 1; s <= 2; ++s) {
            const auto& system = Servis::collCoordSystems()->Item(s);
            d.cboRegion->setCurrentIndex(s - 1);
            for (int z = 1; z <= system->collZones.Count(); ++z) {
                d.cboZone->setCurrentIndex(z - 1);
                d.cmdPrinat_Click();
                ASSERT_TRUE(d.objWGSconvert);
                ExpectSameValues(*d.objWGSconvert, *system->collZones.Item(z)->objWGSconvert);
            }
        }
    }

    // through the editor's button: the chosen set becomes the current zone's and fills the boxes
    Pick(w.lstCoordSystems, 1);
    ScopedModalRunner runner([](QDialog& dialog) {
        auto& d = static_cast<frmTransKoorImport&>(dialog);
        d.cboRegion->setCurrentIndex(0);
        d.cboZone->setCurrentIndex(1);
        d.cmdPrinat_Click();
    });
    ui->ExpectOpenFile({unicode});
    w.cmdLoadMSKfromFile_Click();
    ASSERT_EQ(runner.shown, 1);
    ExpectSameValues(*w.CurrentWGSconvert(), *Servis::collCoordSystems()->Item(1)->collZones.Item(2)->objWGSconvert);
    EXPECT_EQ(w.txtFE->TextDouble(), 1300002);
}

TEST_F(CoordSystemsWindow, ImportDialogRemembersItsChoiceAndHandsBackNothingOnCancel) {
    const QString file = home.file(S("two.prj"));
    WriteBytes(file, platform::toCp1251(S("\"--- А ---\"\r\n\"А зона 1\", 8, 1001, 7, 30, 0, 1, 0, 0\r\n"
                                         "\"--- Б ---\"\r\n\"Б зона 1\", 8, 1001, 7, 31, 0, 1, 0, 0\r\n"
                                         "\"Б зона 2\", 8, 1001, 7, 32, 0, 1, 0, 0\r\n")));
    {
        frmTransKoorImport d;
        d.strFile = file;
        d.Form_Load();
        EXPECT_EQ(d.cboRegion->currentIndex(), -1);  // nothing remembered yet
        d.cmdPrinat_Click();
        EXPECT_FALSE(d.objWGSconvert);
        EXPECT_TRUE(d.lblDownload->isHidden());  // no page set
    }
    {
        frmTransKoorImport d;
        d.strFile = file;
        d.Form_Load();
        d.cboRegion->setCurrentIndex(1);
        d.cboZone->setCurrentIndex(1);
        d.cboRegion->setCurrentIndex(0);  // another region forgets the zone
        d.cmdPrinat_Click();
        EXPECT_FALSE(d.objWGSconvert);
        d.cboRegion->setCurrentIndex(1);
        d.cboZone->setCurrentIndex(1);
    }
    EXPECT_EQ(tavXML::GetSettingXML(S("TransKoor"), S("cboRegion")), S("1"));
    EXPECT_EQ(tavXML::GetSettingXML(S("TransKoor"), S("cboZone")), S("1"));
    tavXML::SaveSettingXML(S("TransKoor"), S("strMSKLink"), S("https://example.org/msk"));
    {
        frmTransKoorImport d;
        d.strFile = file;
        d.Form_Load();
        EXPECT_FALSE(d.lblDownload->isHidden());
        EXPECT_TRUE(d.lblDownload->toolTip().endsWith(S(" example.org")));
        {
            // A desktop without a browser: the box gives the address.
            ScopedScriptedUi ui;
            ui->ExpectMessage(S("Страница параметров местных систем координат: https://example.org/msk\n"
                                "Не найдена программа для открытия адреса."));
            d.lblDownload_Click();
            EXPECT_EQ(ui->pending(), 0);
        }
        EXPECT_EQ(d.cboZone->currentText(), S("Б зона 2"));
        d.cmdPrinat_Click();
        ASSERT_TRUE(d.objWGSconvert);
        EXPECT_EQ(d.objWGSconvert->lon0, 32);
        d.cmdClose_Click();
        EXPECT_FALSE(d.objWGSconvert);
    }
    // a link that is not a web page is never offered
    tavXML::SaveSettingXML(S("TransKoor"), S("strMSKLink"), S("file:///etc/passwd"));
    EXPECT_TRUE(frmTransKoorImport::LinkAddress().isEmpty());
}

TEST_F(CoordSystemsWindow, ImportDialogWithoutAListSaysSoAndHandsBackNothing) {
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;  // none: no file
        const char* message;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "Не найден файл списка систем координат"},
        {"empty", QByteArray(), "не содержит списка систем координат"},
        {"no groups", QByteArray("\r\n  \r\n"), "не содержит списка систем координат"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = home.file(S("list.txt"));
        QFile::remove(file);
        if (c.bytes) WriteBytes(file, *c.bytes);
        frmTransKoorImport d;
        d.strFile = file;
        ui->ExpectMessage(S(c.message));
        d.Form_Load();
        EXPECT_EQ(d.cboRegion->count(), 0);
        EXPECT_EQ(d.cboZone->count(), 0);
        d.cmdPrinat_Click();
        EXPECT_FALSE(d.objWGSconvert);
    }
}

namespace {

// Twelve four-point parcels of a zone with the central meridian 38°30', FN -5 400 000 and
// FE 2 250 000, and a fake public map serving their centres (Web Mercator) by their numbers.
struct FittingProject {
    testing_support::FakeHttpServer server;
    std::map<std::string, std::pair<double, double>> centres;
    tavWGSconvert truth;

    explicit FittingProject(int parcels, double lon0 = 38.5, double x0 = 780000) {
        tavRosreestr::DefaultPacingSec() = 0;
        tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strPKKurl"), server.Base());
        online::ClearLookupCache();
        truth.lon0 = lon0;
        truth.FN = -5400000;
        truth.FE = 2250000;
        tavCoordinatesConvert::SetWGSconvert(truth);
        for (int k = 1; k <= parcels; ++k) {
            const double x = x0 + 1100 * ((k - 1) / 4) + 37 * k, y = 2249000 + 900 * ((k - 1) % 4) + 11 * k;
            auto c = std::make_shared<tavPolygon>();
            c->SetTipPod(10);
            const double side = 30 + k;
            for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}})
                c->AddTochka(QString::number(c->objTochki->Count() + 1), x + dx, y + dy);
            c->Name = QStringLiteral("50:01:0010203:%1").arg(k);
            c->KalkMaxMin(true);
            Servis::project().collPolygons.Add(c, c->Name);
            const auto centroid = c->Centroid(false, false);
            tavTochka p;
            p.X = centroid->X;
            p.Y = centroid->Y;
            p.ConvertCoord(23);
            p.ConvertCoord(31);
            centres[QStringLiteral("/api/features/1/50:1:10203:%1").arg(k).toStdString()] = {p.X, p.Y};
        }
        tavCoordinatesConvert::ResetState();
        server.AnswerBy([this](const testing_support::SeenRequest& r) {
            const auto it = centres.find(r.path);
            nlohmann::json body = {{"feature", nullptr}};
            if (it != centres.end())
                body["feature"] = {{"type", 1},
                                   {"attrs", {{"cn", r.path.substr(r.path.rfind('/') + 1)}}},
                                   {"center", {{"x", it->second.first}, {"y", it->second.second}}}};
            return testing_support::Answered(200, body.dump(), "application/json");
        });
    }
    ~FittingProject() {
        tavRosreestr::DefaultPacingSec() = 1;
        online::ClearLookupCache();
        tavCoordinatesConvert::ResetState();
    }
};

}  // namespace

// The fitting finds the zone's meridian, FN and FE from the centres; No leaves the zone, Yes stores
// the 22 boxes; a pair moved 50 m is removed and the result stays; three parcels are too few.
TEST_F(CoordSystemsWindow, FittingAgainstThePublicMap) {
    FittingProject project(12);
    Open(S("МСК-50"), 1);
    const tavWGSconvert before = *w.CurrentWGSconvert();
    frmCoordSystems fresh;  // made with the address set: its button is enabled
    EXPECT_TRUE(fresh.cmdLoadMSKautoPKK->isEnabled());
    const auto fit = [&](int reply) {
        ui->ExpectMessage(S("Погрешность расчетов составила: "), reply);
        w.cmdLoadMSKautoPKK_Click();
        EXPECT_EQ(w.cmdLoadMSKautoPKK->text(), S("Автоподбор параметров по сведениям ПКК"));
        EXPECT_TRUE(ui->shown().last().text.endsWith(S("м. Принять параметры?")));
    };
    fit(platform::vbNo);
    ExpectSameValues(*w.CurrentWGSconvert(), before);
    EXPECT_EQ(project.server.Requests().size(), 12u);
    fit(platform::vbYes);
    EXPECT_EQ(project.server.Requests().size(), 12u);  // the second run from the cache
    for (int move = 0; move < 2; ++move) {
        const tavWGSconvert& got = *w.CurrentWGSconvert();
        EXPECT_NEAR(got.lon0, 38.5, 1e-9);
        EXPECT_NEAR(got.FN, -5400000, 0.01);
        EXPECT_NEAR(got.FE, 2250000, 0.01);
        for (double a : {got.a0, got.a1, got.a2, got.b0, got.b1, got.b2}) EXPECT_EQ(a, 0);
        EXPECT_EQ(got.Ko, 1);
        if (move) break;
        // One centre 50 m off: that pair goes, the result stays.
        project.centres["/api/features/1/50:1:10203:6"].first += 50;
        online::ClearLookupCache();
        fit(platform::vbYes);
    }
}

// West of 3° E the meridians tried start below zero: they are still found.
TEST_F(CoordSystemsWindow, FittingWestOfThreeDegreesEast) {
    FittingProject project(12, 2.5, 0);
    Open(S("МСК-50"), 1);
    ui->ExpectMessage(S("Погрешность расчетов составила: "), platform::vbYes);
    w.cmdLoadMSKautoPKK_Click();
    EXPECT_NEAR(w.CurrentWGSconvert()->lon0, 2.5, 1e-9);
    EXPECT_NEAR(w.CurrentWGSconvert()->FE, 2250000, 0.01);
}

TEST_F(CoordSystemsWindow, FittingNeedsFourParcelsTheMapKnows) {
    FittingProject project(3);
    Open(S("МСК-50"), 1);
    const tavWGSconvert before = *w.CurrentWGSconvert();
    ui->ExpectMessage(S("Для расчета необходимо присутствие в проекте не менее 4 контуров с координатами"));
    w.cmdLoadMSKautoPKK_Click();
    EXPECT_EQ(w.cmdLoadMSKautoPKK->text(), S("Автоподбор параметров по сведениям ПКК"));
    ExpectSameValues(*w.CurrentWGSconvert(), before);
}

// Without the map's address the button waits and names the key.
TEST_F(CoordSystemsWindow, FittingWaitsForTheAddress) {
    frmCoordSystems fresh;
    EXPECT_FALSE(fresh.cmdLoadMSKautoPKK->isEnabled());
    EXPECT_EQ(fresh.cmdLoadMSKautoPKK->toolTip(), S("Не задан адрес сервиса: Setting.xml, раздел Online, strPKKurl"));
}
