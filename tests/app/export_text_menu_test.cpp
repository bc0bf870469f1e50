// The coordinate exports from the main window: the items and buttons, the export dialog in each of
// its modes, the status after an export, a cancelled coordinate system, and the stake-out's
// readiness test.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QRadioButton>
#include <QCheckBox>

#include "../controls/modal_runner.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/environment.h"
#include "shown_main_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"
#include "view/coordinates/frm_coord_systems_choose.h"
#include "view/exchange/frm_egrz.h"
#include "view/lists/tav2_lists.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

std::shared_ptr<tavPolygon> ExportMenuContour(const QString& name, std::initializer_list<std::pair<double, double>> xy) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->SetTipPod(5);
    int k = 0;
    for (const auto& [x, y] : xy) c->AddTochka(QString::number(++k), x, y, false);
    Servis::project().collPolygons.Add(c, c->Name);
    return c;
}

}  // namespace

using ExportTextMenu = ShownMainWindow;

TEST_F(ExportTextMenu, EachItemOpensTheDialogInItsMode) {
    for (const char* item : {"mnuJobSave", "mnuFileToEGRZ(1)", "mnuFileToEGRZ(2)", "mnuFileToEGRZ(3)", "mnuFileToPan",
                             "mnuOtchetVedPodgCredo"})
        EXPECT_TRUE(w->Menu(S(item))->isEnabled()) << item;
    EXPECT_EQ(w->Menu(S("mnuFileToEGRZ(2)"))->text(), S("Экспорт в MapInfo (формат MID/MIF)..."));
    EXPECT_TRUE(w->Button(S("Pan"))->isEnabled());
    EXPECT_TRUE(w->Button(S("MapInfo"))->isEnabled());
    EXPECT_FALSE(w->Button(S("SaveKoor"))->isVisible());

    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(S("В списке нет ни одного контура"));
    w->Menu(S("mnuFileToEGRZ(1)"))->trigger();
    ExportMenuContour(S("A"), {{0, 0}, {0, 10}, {10, 10}});
    QList<int> modes;
    ScopedModalRunner runner([&](QDialog& d) {
        auto& f = static_cast<frmEGRZ&>(d);
        modes << (f.chkMifMid->isVisibleTo(&f) ? 2 : f.chkExportWGS84->isVisibleTo(&f) ? 1 : 3);
        f.cmdCancel_Click();
    });
    w->Menu(S("mnuFileToEGRZ(1)"))->trigger();
    w->Menu(S("mnuFileToEGRZ(2)"))->trigger();
    w->Button(S("MapInfo"))->trigger();
    w->Menu(S("mnuFileToEGRZ(3)"))->trigger();
    EXPECT_EQ(modes, QList<int>({1, 2, 2, 3}));
}

TEST_F(ExportTextMenu, AnExportSetsTheStatusAndACancelledCoordinateSystemWritesNothing) {
    ExportMenuContour(S("A"), {{0, 0}, {0, 10}, {10, 10}});
    const QString out = home.file(S("out"));
    QDir().mkpath(out);
    auto& s = Servis::settings();
    s.bytCSVformat = 0;
    s.bytCommaPoint = 1;
    s.blnExportWGS84 = false;
    int chooser = 0;
    ScopedModalRunner runner([&](QDialog& d) {
        if (auto* f = qobject_cast<frmEGRZ*>(&d)) {
            f->Dir1_Change(out);
            ASSERT_TRUE(f->cmdOK_Click());
        } else {
            ++chooser;
            static_cast<frmCoordSystemsChoose&>(d).cmdClose_Click();
        }
    });
    w->Menu(S("mnuFileToEGRZ(1)"))->trigger();
    EXPECT_TRUE(QFileInfo::exists(out + S("/A.csv")));
    EXPECT_EQ(w->StatusText(), S("Экспорт завершен успешно"));
    QFile::remove(out + S("/A.csv"));
    s.blnExportWGS84 = true;
    w->SetStatus(QString());
    w->Menu(S("mnuFileToEGRZ(1)"))->trigger();
    EXPECT_EQ(chooser, 1);
    EXPECT_FALSE(QFileInfo::exists(out + S("/A.csv")));
    EXPECT_EQ(w->StatusText(), QString());
    // QNT asks for no coordinate system.
    w->Menu(S("mnuFileToEGRZ(3)"))->trigger();
    EXPECT_EQ(chooser, 1);
    EXPECT_TRUE(QFileInfo::exists(out + S("/A.qnt")));
}

// A file per contour: asked first, then written into a new folder of its own inside the chosen
// one (a second export beside the first); declined, nothing is written.
TEST_F(ExportTextMenu, ManyFilesGoIntoANewFolderOnceAgreed) {
    ExportMenuContour(S("A"), {{0, 0}, {0, 10}, {10, 10}});
    ExportMenuContour(S("B"), {{20, 0}, {20, 10}, {30, 10}});
    const QString out = home.file(S("out"));
    QDir().mkpath(out);
    Servis::settings().bytCSVformat = 0;
    Servis::settings().blnExportWGS84 = false;
    ScopedModalRunner runner([&](QDialog& d) {
        static_cast<frmEGRZ&>(d).Dir1_Change(out);
        ASSERT_TRUE(static_cast<frmEGRZ&>(d).cmdOK_Click());
    });
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(S("Будет записано файлов: 2 (по файлу на контур), в новую папку «Экспорт» в выбранной папке."),
                      platform::vbNo);
    w->Menu(S("mnuFileToEGRZ(1)"))->trigger();
    EXPECT_TRUE(QDir(out).isEmpty());
    ui->ExpectMessage(S("в новую папку «Экспорт»"), platform::vbYes);
    ui->ExpectMessage(S("в новую папку «Экспорт_2»"), platform::vbYes);
    w->Menu(S("mnuFileToEGRZ(1)"))->trigger();
    w->Menu(S("mnuFileToEGRZ(1)"))->trigger();
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{S("Экспорт"), S("Экспорт_2")}));
    EXPECT_EQ(QDir(out + S("/Экспорт_2")).entryList(QDir::Files), (QStringList{S("A.csv"), S("B.csv")}));
    EXPECT_EQ(w->StatusText(), S("Экспорт завершен успешно"));
}

TEST_F(ExportTextMenu, TheCatalogueNeedsAnActiveContour) {
    testing_support::ScopedScriptedUi ui;
    Servis::project().PolAc = std::make_shared<tavPolygon>();
    ui->ExpectMessage(S("Активный контур отсутствует!"));
    w->Menu(S("mnuJobSave"))->trigger();
    Servis::project().PolAc = ExportMenuContour(S("A"), {{512.125, 7.5}});
    const QString path = home.file(S("PLAN.KAT"));
    ui->ExpectSaveFile(path);
    w->Menu(S("mnuJobSave"))->trigger();
    EXPECT_EQ(testing_support::ReadBytes(path), QByteArray("1         100     512,125          7,5           0\r\n"));
    EXPECT_EQ(w->StatusText(), S("Экспорт завершен успешно"));
}

TEST_F(ExportTextMenu, TheStakeOutRefusesInOrder) {
    testing_support::ScopedScriptedUi ui;
    auto& pr = Servis::project();
    pr.PolAc = std::make_shared<tavPolygon>();
    ui->ExpectMessage(S("Контур отсутствует!"));
    EXPECT_EQ(w->TestVedPodg(), -1);
    pr.PolAc = ExportMenuContour(S("A"), {{0, 0}, {10, 0}, {10, 10}});
    ui->ExpectMessage(S("Выберите точку стояния"));
    EXPECT_EQ(w->TestVedPodg(), -1);
    auto* lists = w->Lists();
    lists->TochkaTst = pr.PolAc->objTochki->Item(1);
    ui->ExpectMessage(S("Выберите точку наведения"));
    EXPECT_EQ(w->TestVedPodg(), -1);
    auto same = pr.PolAc->objTochki->Item(2)->Clone();
    same->SetName(S("1"));
    lists->TochkaNav = same;
    ui->ExpectMessage(S("Точка стояния и наведения совпадают"));
    EXPECT_EQ(w->TestVedPodg(), -1);
    lists->TochkaNav = pr.PolAc->objTochki->Item(2);
    EXPECT_EQ(w->TestVedPodg(), 0);
    // Cancel in the file dialog is silent.
    ui->ExpectSaveFile(QString());
    w->Menu(S("mnuOtchetVedPodgCredo"))->trigger();
    EXPECT_EQ(ui->pending(), 0);
}

TEST_F(ExportTextMenu, TheAngleStatementChecksThenWritesItsDocument) {
    testing_support::ScopedScriptedUi ui;
    testing_support::ViewerSpy viewer;
    auto& pr = Servis::project();
    EXPECT_TRUE(w->Menu(S("mnuOtchetVedPodg"))->isEnabled());
    EXPECT_TRUE(w->Button(S("VedPodg"))->isVisible());
    // In "Координаты", just before the CREDO export.
    QAction* credo = w->Menu(S("mnuOtchetVedPodgCredo"));
    ASSERT_FALSE(credo->associatedObjects().isEmpty());
    const auto* job = qobject_cast<QMenu*>(credo->associatedObjects().first());
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->actions().indexOf(w->Menu(S("mnuOtchetVedPodg"))) + 1, job->actions().indexOf(credo));
    pr.PolAc = std::make_shared<tavPolygon>();
    ui->ExpectMessage(S("Контур отсутствует!"));
    w->Menu(S("mnuOtchetVedPodg"))->trigger();
    pr.PolAc = ExportMenuContour(S("A"), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ui->ExpectMessage(S("Выберите точку стояния"));
    w->Button(S("VedPodg"))->trigger();
    w->Lists()->TochkaTst = pr.PolAc->objTochki->Item(1);
    ui->ExpectMessage(S("Выберите точку наведения"));
    w->Menu(S("mnuOtchetVedPodg"))->trigger();
    w->Lists()->TochkaNav = pr.PolAc->objTochki->Item(1);
    ui->ExpectMessage(S("Точка стояния и наведения совпадают"));
    w->Menu(S("mnuOtchetVedPodg"))->trigger();
    w->Lists()->TochkaNav = pr.PolAc->objTochki->Item(2);
    EXPECT_TRUE(viewer.files().isEmpty());
    w->Menu(S("mnuOtchetVedPodg"))->trigger();
    ASSERT_EQ(viewer.files().size(), 1);
    EXPECT_TRUE(viewer.files()[0].startsWith(home.file(S("Reports/")))) << viewer.files()[0].toStdString();
    EXPECT_TRUE(QFileInfo(viewer.files()[0]).size() > 0);
    EXPECT_EQ(ui->pending(), 0);
}

