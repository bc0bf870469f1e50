// The contour editor's parcel pages: the land-parcel page (general tab, unified land use, zone,
// forest) with its parcel group, the survey-project page, the part data of a boundary-plan part
// and the method frame: what they show, what OK writes and what it keeps.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "../../controls/modal_runner.h"
#include "common/array2d.h"
#include "common/dictionaries.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/land_use/land_use.h"
#include "model/rules/parcel_group.h"
#include "model/polygon/polygon.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/contour/frm_kontur.h"
#include "view/contour/frm_kontur_parcel.h"
#include "view/reflists/frm_grid.h"
#include "view/reflists/setting_lists.h"

using testing_support::ScopedScriptedUi;
using namespace KonturEditor;

namespace {

std::shared_ptr<tavPolygon> ParcelOfPages(const QString& name, qint32 kind) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->SetTipPod(kind);
    return c;
}

Array2D TableOfPages(const char* text) { return Servis::StringToArray2D(QString::fromUtf8(text), QStringLiteral("\r"), QStringLiteral("\t")); }

void ProjectOfPages(quint8 type, const QList<std::shared_ptr<tavPolygon>>& parcels = {}) {
    auto& p = Servis::project();
    p.bytProjectType = type;
    for (const auto& c : parcels) {
        p.collPolygonsUch.Add(c);
        p.collPolygons.Add(c, c->Name);
    }
    auto& d = tavXSD::dicts();
    d.dicMethod = TableOfPages("Образование из земель\t1\rРаздел\t2\rПерераспределение\t5");
    d.dicForestUse = TableOfPages("-\t-\rЗащитные леса\t1\rЭксплуатационные леса\t2");
    d.dicForestCategoryProtective = TableOfPages("-\t-\rЛесопарковые зоны\t11\rЗеленые зоны\t12");
    d.dicEncumbrances = TableOfPages("-\t-\rСервитут\t022001000000\rИное ограничение\t022099000000");
}

void OpenPages(frmKontur& w, const QList<std::shared_ptr<tavPolygon>>& contours) {
    for (const auto& c : contours) w.polygonsKontur.Add(c);
    ASSERT_TRUE(w.Load());
    w.show();
    QApplication::processEvents();
}

// Replaces the box's text as typing does.
void TypeOnPages(QWidget* box, const QString& text) {
    QLineEdit* edit = qobject_cast<QLineEdit*>(box);
    if (auto* t = qobject_cast<tavText*>(box)) edit = t->txt;
    if (auto* c = qobject_cast<QComboBox*>(box)) edit = c->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(edit, &del);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
}

// The user's choice of a row.
void ChooseOnPages(QComboBox* combo, int row) {
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

QStringList ItemsOnPages(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

QList<int> TabsOnPages(const frmKontur& w) {
    QList<int> out;
    for (int i = 0; i < TabCount; ++i)
        if (w.ssUchData->isTabVisible(i)) out.append(i);
    return out;
}

bool EnabledOnPages(const frmKontur& w, const char* name) {
    QWidget* c = w.Control(QString::fromLatin1(name));
    if (!c) c = w.findChild<QWidget*>(QString::fromLatin1(name));
    return frmKontur::IsControlEnabled(c);
}

const QString kTemplateOfPages = QStringLiteral(
    "Часть земельного участка образована в целях обеспечения земельного участка __________ (указывается его "
    "кадастровый номер или обозначение) доступом к землям (земельным участкам) общего пользования");

}  // namespace

// ---- General tab

TEST(ContourParcelPages, GeneralTabOfFormedAndExistingParcels) {
    ProjectOfPages(0);
    {
        auto formed = ParcelOfPages(QStringLiteral("ЗУ1"), 5);
        frmKontur w;
        OpenPages(w, {formed});
        EXPECT_EQ(TabsOnPages(w), (QList<int>{0, 1, 8, 9}));
        EXPECT_FALSE(EnabledOnPages(w, "chkSpecifyParcelApproximal(0)"));
        EXPECT_TRUE(EnabledOnPages(w, "tavFGprev"));
        EXPECT_EQ(w.Ctl<QCheckBox>(QStringLiteral("chkNotIzmer"))->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
                  QStringLiteral("Не добавлять данные участка в раздел \"Сведения о выполненных измерениях и расчетах\""));
        EXPECT_FALSE(w.Control(QStringLiteral("chkKKR_NO(0)"))->isVisibleTo(&w));
        EXPECT_FALSE(w.Control(QStringLiteral("cboMethod(1)"))->isVisibleTo(&w));
        EXPECT_TRUE(w.Control(QStringLiteral("cmdDocCategory(1)"))->isVisibleTo(&w));
    }
    // Complex works: an existing parcel keeps its sources and method.
    ProjectOfPages(4);
    auto existing = ParcelOfPages(QStringLiteral("50:20:0010101:7"), 0);
    existing->prev = QStringLiteral("50:20:0010101:1");
    existing->MethodKKR = QStringLiteral("2");
    frmKontur w;
    OpenPages(w, {existing});
    EXPECT_EQ(TabsOnPages(w), (QList<int>{0, 1, 8}));
    for (const char* name : {"tavFGprev", "lblPrev", "cmdAutoPrev", "cmdRosreestr(3)", "cboMethod(1)", "lblMethod(1)"})
        EXPECT_FALSE(EnabledOnPages(w, name)) << name;
    w.Ctl<tavGrid>(QStringLiteral("tavFGprev"))->TextMatrix(0, 1, QStringLiteral("чужой"));
    w.Ctl<QComboBox>(QStringLiteral("cboMethod(1)"))->setCurrentIndex(0);
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(existing->prev, QStringLiteral("50:20:0010101:1"));
    EXPECT_EQ(existing->MethodKKR, QStringLiteral("2"));
}

TEST(ContourParcelPages, ComplexWorksMethodAndFlags) {
    ProjectOfPages(4);
    auto c = ParcelOfPages(QStringLiteral("ЗУ1"), 5);
    c->MethodKKR.clear();
    c->Harakteristika = QStringLiteral("было");
    frmKontur w;
    OpenPages(w, {c});
    EXPECT_EQ(w.Ctl<QCheckBox>(QStringLiteral("chkSpecifyParcelApproximal(0)"))->text(),
              QStringLiteral("Исправление реестровой ошибки"));
    EXPECT_FALSE(w.Control(QStringLiteral("chkNotIzmer"))->isVisibleTo(&w));
    EXPECT_TRUE(w.Control(QStringLiteral("chkKKR_NO(0)"))->isVisibleTo(&w));
    EXPECT_FALSE(w.Control(QStringLiteral("cmdDocCategory(1)"))->isVisibleTo(&w));
    auto* method = w.Ctl<QComboBox>(QStringLiteral("cboMethod(1)"));
    EXPECT_EQ(ItemsOnPages(method),
              (QStringList{QStringLiteral("Образование из земель"), QStringLiteral("Раздел"), QStringLiteral("Перераспределение")}));
    EXPECT_EQ(method->currentIndex(), -1);
    TypeOnPages(w.Control(QStringLiteral("txtNote(1)")), QStringLiteral("стало"));
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Введите значение"));
        EXPECT_FALSE(w.cmdPrinat_Click());
    }
    EXPECT_EQ(c->Harakteristika, QStringLiteral("было"));
    ChooseOnPages(method, 2);
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(c->MethodKKR, QStringLiteral("5"));
    EXPECT_EQ(c->Harakteristika, QStringLiteral("стало"));
}

TEST(ContourParcelPages, AccessSuggestions) {
    OrderedCollection<QString> parcels{QStringLiteral("ЗУ1"), QStringLiteral("50:20:0010101:7")};
    ProjectOfPages(4);
    auto kkr = KonturParcel::AccessChoices(parcels);
    ASSERT_EQ(kkr.Count(), 4);
    EXPECT_EQ(kkr.Item(1),
              QStringLiteral("земли общего пользования, земельные участки общего пользования, территория общего пользования"));
    EXPECT_EQ(kkr.Item(2), QStringLiteral("доступ обеспечен посредством зоны "));
    EXPECT_EQ(kkr.Item(3), QStringLiteral("ЗУ1"));
    ProjectOfPages(0);
    auto mp = KonturParcel::AccessChoices(parcels);
    ASSERT_EQ(mp.Count(), 7);
    EXPECT_EQ(mp.Item(1), QStringLiteral("земли общего пользования"));
    EXPECT_EQ(mp.Item(3), QStringLiteral(" (земельный участок общего пользования)"));
    EXPECT_EQ(mp.Item(4), QStringLiteral(" (расположен в границах территории общего пользования)"));
    EXPECT_EQ(mp.Item(6), QStringLiteral("ЗУ1"));
    // Without parcels the list ends with the fixed texts.
    EXPECT_EQ(KonturParcel::AccessChoices({}).Count(), 5);
}

// ---- The parcel group

TEST(ContourParcelPages, GroupWriterTakesEachContourOnce) {
    ProjectOfPages(0);
    auto a = ParcelOfPages(QStringLiteral("12(1)"), 2);
    auto b = ParcelOfPages(QStringLiteral("12(2)"), 2);
    auto single = ParcelOfPages(QStringLiteral("7"), 0);
    auto other = ParcelOfPages(QStringLiteral("13(1)"), 2);
    PolygonList list{a, single, other, b};
    Servis::ParcelGroupWriter writer(list);
    EXPECT_EQ(writer.TakeUnwritten(b), (QList<std::shared_ptr<tavPolygon>>{a, b}));
    EXPECT_TRUE(writer.TakeUnwritten(a).isEmpty());
    EXPECT_EQ(writer.TakeUnwritten(single), (QList<std::shared_ptr<tavPolygon>>{single}));
    EXPECT_TRUE(writer.TakeUnwritten(single).isEmpty());
    // A multi-contour contour missing from the list is its own group's first member.
    auto lone = ParcelOfPages(QStringLiteral("14(1)"), 2);
    EXPECT_EQ(writer.TakeUnwritten(lone), (QList<std::shared_ptr<tavPolygon>>{lone}));
}

TEST(ContourParcelPages, SharedValuesReachTheWholeParcel) {
    auto a = ParcelOfPages(QStringLiteral("12(1)"), 2);
    auto b = ParcelOfPages(QStringLiteral("12(2)"), 2);
    auto seven = ParcelOfPages(QStringLiteral("7"), 0);
    ProjectOfPages(0, {a, b, seven});
    Servis::project().bytZemli = 2;
    a->Area = 100;
    b->Area = 200;
    a->Zemli = 5;  // a stale own category under the project's
    a->LandUse.Edit().strIspolz = QStringLiteral("для огородничества");
    {
        frmKontur w;
        OpenPages(w, {a});
        EXPECT_EQ(w.Ctl<QComboBox>(QStringLiteral("cboZemli"))->currentIndex(), 2);
        TypeOnPages(w.Control(QStringLiteral("cboKvartal")), QStringLiteral("50:20:0010101"));
        TypeOnPages(w.Control(QStringLiteral("txtAreaUchDoc")), QStringLiteral("150"));
        TypeOnPages(w.Control(QStringLiteral("txtAreaFormula")), QStringLiteral("1234,5"));
        ASSERT_TRUE(w.cmdPrinat_Click());
    }
    EXPECT_EQ(b->Kvartal, QStringLiteral("50:20:0010101"));
    EXPECT_EQ(a->Area, 150);
    EXPECT_EQ(b->Area, 200);
    // The category set: not the parcel's own, the project's category shown.
    EXPECT_FALSE(b->IsUtilization);
    EXPECT_EQ(a->Zemli, 2);
    EXPECT_EQ(b->Zemli, 2);
    // Each contour holds its own land-use record.
    EXPECT_EQ(a->LandUse->Save(), b->LandUse->Save());
    EXPECT_EQ(b->LandUse->strIspolz, QStringLiteral("для огородничества"));
    EXPECT_NE(a->LandUse.get(), b->LandUse.get());
    // The area for the formula is the contour's own, shown again with its decimals.
    EXPECT_DOUBLE_EQ(a->AreaFormula, 1234.5);
    EXPECT_DOUBLE_EQ(b->AreaFormula, 0);
    {
        frmKontur w;
        OpenPages(w, {a});
        EXPECT_DOUBLE_EQ(w.Ctl<tavText>(QStringLiteral("txtAreaFormula"))->TextDouble(), 1234.5);
        w.close();
    }
    {
        frmKontur w;
        OpenPages(w, {b});
        EXPECT_EQ(w.Ctl<tavText>(QStringLiteral("txtAreaFormula"))->Text(), QString());
    }
    // Two parcels selected, the quarter unlocked: every contour once.
    frmKontur w;
    OpenPages(w, {a, seven});
    auto* quarter = w.Control(QStringLiteral("cboKvartal"));
    EXPECT_FALSE(frmKontur::IsControlEnabled(quarter));
    w.SetControlEnabled(quarter, true);
    TypeOnPages(quarter, QStringLiteral("50:20:0010102"));
    ASSERT_TRUE(w.cmdPrinat_Click());
    for (const auto& c : {a, b, seven}) EXPECT_EQ(c->Kvartal, QStringLiteral("50:20:0010102")) << c->Name.toStdString();
    EXPECT_EQ(a->Area, 150);
}

TEST(ContourParcelPages, CheckBoxesTheUserSetsAndClears) {
    ProjectOfPages(0);
    auto c = ParcelOfPages(QStringLiteral("ЗУ1"), 5);
    frmKontur w;
    OpenPages(w, {c});
    auto* own = w.Ctl<QCheckBox>(QStringLiteral("chkIsUtilization"));
    EXPECT_FALSE(EnabledOnPages(w, "cboZemli"));
    own->click();
    EXPECT_EQ(own->checkState(), Qt::Checked);
    EXPECT_TRUE(EnabledOnPages(w, "cboZemli"));
    ChooseOnPages(w.Ctl<QComboBox>(QStringLiteral("cboZemli")), 3);
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_TRUE(c->IsUtilization);
    EXPECT_EQ(c->Zemli, 3);
}

// ---- Tab 1

TEST(ContourParcelPages, UnifiedLandUseFields) {
    auto firstChanged = ParcelOfPages(QStringLiteral("50:20:0010101:10"), 10);
    auto ez = ParcelOfPages(QStringLiteral("50:20:0010101:100"), 3);
    auto badEz = ParcelOfPages(QStringLiteral("ЕЗ без номера"), 3);
    ProjectOfPages(0, {firstChanged});
    Servis::project().collPolygonsEZ.Add(ez);
    Servis::project().collPolygonsEZ.Add(badEz);
    {
        // A unified land use alone: its lists, not its code.
        ez->KodUch = 2;
        ez->EZparent = QStringLiteral("50:20:0010101:77");
        frmKontur w;
        OpenPages(w, {ez});
        EXPECT_TRUE(EnabledOnPages(w, "tavFGezIns"));
        EXPECT_TRUE(EnabledOnPages(w, "tavFGezDel"));
        EXPECT_FALSE(EnabledOnPages(w, "cboKodUch"));
        EXPECT_FALSE(EnabledOnPages(w, "cboEZparent"));
        w.Ctl<tavGrid>(QStringLiteral("tavFGezIns"))->TextMatrix(0, 1, QStringLiteral("ЗУ5"));
        w.Ctl<tavGrid>(QStringLiteral("tavFGezDel"))->TextMatrix(0, 1, QStringLiteral("50:20:0010101:3"));
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(ez->EZins, QStringLiteral("ЗУ5"));
        EXPECT_EQ(ez->EZdel, QStringLiteral("50:20:0010101:3"));
        EXPECT_EQ(ez->KodUch, 2);
        EXPECT_EQ(ez->EZparent, QStringLiteral("50:20:0010101:77"));
    }
    {
        frmKontur w;
        OpenPages(w, {firstChanged});
        EXPECT_EQ(w.Ctl<QComboBox>(QStringLiteral("cboKodUch"))->currentText(), QStringLiteral("Единое землепользование "));
        EXPECT_FALSE(EnabledOnPages(w, "cboKodUch"));
        EXPECT_FALSE(EnabledOnPages(w, "tavFGezIns"));
        EXPECT_TRUE(EnabledOnPages(w, "tavFGezDel"));
    }
    auto formed = ParcelOfPages(QStringLiteral("ЗУ1"), 5);
    formed->KodUch = 3;
    formed->EZparent = QStringLiteral("50:20:0010101:200");
    frmKontur w;
    OpenPages(w, {formed});
    auto* parent = w.Ctl<QComboBox>(QStringLiteral("cboEZparent"));
    EXPECT_TRUE(EnabledOnPages(w, "cboEZparent"));
    EXPECT_EQ(ItemsOnPages(parent), (QStringList{QStringLiteral("50:20:0010101:100"), QStringLiteral("50:20:0010101:200")}));
    EXPECT_EQ(parent->currentText(), QStringLiteral("50:20:0010101:200"));
    auto* kod = w.Ctl<QComboBox>(QStringLiteral("cboKodUch"));
    ChooseOnPages(kod, 4);
    EXPECT_FALSE(EnabledOnPages(w, "cboEZparent"));
    ChooseOnPages(kod, 3);
    EXPECT_TRUE(EnabledOnPages(w, "cboEZparent"));
    ChooseOnPages(parent, 0);
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(formed->KodUch, 4);
    EXPECT_EQ(formed->EZparent, QStringLiteral("50:20:0010101:100"));
}

TEST(ContourParcelPages, FillCategoriesPastTheEndAndNone) {
    ProjectOfPages(0);
    frmKontur w;
    OpenPages(w, {ParcelOfPages(QStringLiteral("ЗУ1"), 5)});
    auto* zemli = w.Ctl<QComboBox>(QStringLiteral("cboZemli"));
    EXPECT_FALSE(KonturParcel::FillCategories(w, 99));
    EXPECT_GT(zemli->count(), 1);
    EXPECT_EQ(zemli->currentIndex(), 0);
    KonturParcel::FillCategories(w, -1);
    EXPECT_EQ(zemli->currentIndex(), -1);
    // Short rows of the category text: the short name is empty, the page still opens.
    Servis::settings().arrKatZemli = Array2D();
    Servis::settings().strKatZemli = QStringLiteral("Земли населенных пунктов\rЗемли запаса\tЗапас");
    EXPECT_TRUE(KonturParcel::FillCategories(w, 1));
    EXPECT_EQ(ItemsOnPages(zemli), (QStringList{QString(), QStringLiteral("Запас")}));
}

// ---- Forest

TEST(ContourParcelPages, ForestFields) {
    ProjectOfPages(0);
    {
        auto existing = ParcelOfPages(QStringLiteral("50:20:0010101:7"), 0);
        existing->ForestUse = QStringLiteral("2");
        existing->Forestry = QStringLiteral("Лесничество");
        frmKontur w;
        OpenPages(w, {existing});
        EXPECT_FALSE(w.ssUchData->isTabVisible(9));
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(existing->ForestUse, QStringLiteral("2"));
        EXPECT_EQ(existing->Forestry, QStringLiteral("Лесничество"));
    }
    auto formed = ParcelOfPages(QStringLiteral("ЗУ1"), 5);
    formed->IsForestName = true;
    formed->ForestUse = QStringLiteral("2");
    formed->ForestCategoryProtective = QStringLiteral("12");
    formed->Forestry = QStringLiteral("Лесничество");
    formed->QuarterNumbers = QStringLiteral("15\r16");
    frmKontur w;
    OpenPages(w, {formed});
    EXPECT_EQ(w.Ctl<QComboBox>(QStringLiteral("cboForestUse"))->currentText(), QStringLiteral("Эксплуатационные леса"));
    EXPECT_TRUE(EnabledOnPages(w, "txtForestry"));
    w.Ctl<QCheckBox>(QStringLiteral("chkIsForestName"))->click();
    EXPECT_FALSE(EnabledOnPages(w, "txtForestry"));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_FALSE(formed->IsForestName);
    EXPECT_EQ(formed->ForestUse, QStringLiteral("2"));
    EXPECT_EQ(formed->ForestCategoryProtective, QStringLiteral("12"));
    EXPECT_EQ(formed->Forestry, QStringLiteral("Лесничество"));
    EXPECT_EQ(formed->QuarterNumbers, QStringLiteral("15\r16"));
}

// ---- Territorial zone and conditional number

TEST(ContourParcelPages, TerritorialZoneAndConditionalNumber) {
    testing_support::TempHome home;
    ProjectOfPages(0);
    auto c = ParcelOfPages(QStringLiteral("ЗУ1"), 5);
    c->IsTerritorialZone = true;
    auto second = ParcelOfPages(QStringLiteral("ЗУ2"), 5);
    {
        frmKontur w;
        OpenPages(w, {c});
        EXPECT_TRUE(EnabledOnPages(w, "cmdTerritorialZone"));
        Servis::StoreSettingList(QStringLiteral("SchemaParcels"), QStringLiteral("TerritorialZone2"),
                                 QStringLiteral("Ж-1\tЖилая\t77:01-7.1\tq\rО-2\tОбщественная\t77:01-7.2\tq"));
        {
            ScopedModalRunner run([](QDialog& g) {
                auto& f = dynamic_cast<frmGrid&>(g);
                f.tavFG->TextMatrix(2, 4, QStringLiteral("ю"));
                f.cmdPrinat->click();
            });
            w.Ctl<QPushButton>(QStringLiteral("cmdTerritorialZone"))->click();
            EXPECT_EQ(run.shown, 1);
        }
        EXPECT_EQ(w.Ctl<QLineEdit>(QStringLiteral("txtNameZoneSchemaParcels"))->text(), QStringLiteral("Общественная"));
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(c->AccountNumberSchemaParcels, QStringLiteral("О-2"));
        EXPECT_EQ(c->RegisterNumberZone, QStringLiteral("77:01-7.2"));
    }
    frmKontur w;
    OpenPages(w, {c, second});
    auto* box = w.Ctl<QCheckBox>(QStringLiteral("chkIsTerritorialZone"));
    w.SetControlEnabled(box, true);
    box->click();
    ASSERT_EQ(box->checkState(), Qt::Unchecked);
    for (const char* name : {"txtAccountNumberSchemaParcels", "txtNameZoneSchemaParcels", "txtRegisterNumberZone",
                             "cmdTerritorialZone"})
        EXPECT_FALSE(EnabledOnPages(w, name)) << name;
    w.Ctl<QPushButton>(QStringLiteral("cmdConditionalNumber"))->click();
    EXPECT_EQ(w.Ctl<QLineEdit>(QStringLiteral("txtConditionalNumber"))->text(), c->OboznT(true, true));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_FALSE(second->IsTerritorialZone);
    // The zone's texts go with the box, whatever their own lock.
    EXPECT_EQ(second->AccountNumberSchemaParcels, QStringLiteral("О-2"));
}

// ---- Survey-project page

TEST(ContourParcelPages, SurveyProjectParcel) {
    auto a = ParcelOfPages(QStringLiteral("3(1)"), 7);
    auto b = ParcelOfPages(QStringLiteral("3(2)"), 7);
    auto existing = ParcelOfPages(QStringLiteral("50:20:0010101:9"), 0);
    ProjectOfPages(2, {a, b, existing});
    existing->prev = QStringLiteral("50:20:0010101:1");
    existing->Sobstvenniki = QStringLiteral("Петров\tчастная");
    {
        frmKontur w;
        OpenPages(w, {existing});
        ASSERT_EQ(w.pageState(), PageSurveyParcel);
        EXPECT_FALSE(EnabledOnPages(w, "tavFGprevPM"));
        EXPECT_FALSE(EnabledOnPages(w, "tavFGsobstvenniki"));
        w.Ctl<tavGrid>(QStringLiteral("tavFGprovidingPM"))->TextMatrix(0, 1, QStringLiteral("земли общего пользования"));
        TypeOnPages(w.Control(QStringLiteral("txtAreaPM")), QStringLiteral("600"));
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(existing->prev, QStringLiteral("50:20:0010101:1"));
        EXPECT_EQ(existing->Sobstvenniki, QStringLiteral("Петров\tчастная"));
        EXPECT_EQ(existing->Providing, QStringLiteral("земли общего пользования"));
        EXPECT_EQ(existing->Area, 600);
    }
    b->Sobstvenniki = QStringLiteral("Сидоров\tчастная");
    b->prev = QStringLiteral("50:20:0010101:2");
    {
        frmKontur w;
        OpenPages(w, {a});
        auto* owners = w.Ctl<tavGrid>(QStringLiteral("tavFGsobstvenniki"));
        owners->TextMatrix(1, 1, QStringLiteral("Иванов"));
        owners->TextMatrix(1, 2, QStringLiteral("частная"));
        w.Ctl<tavGrid>(QStringLiteral("tavFGprevPM"))->TextMatrix(0, 1, QStringLiteral("50:20:0010101:5"));
        TypeOnPages(w.Control(QStringLiteral("txtAreaPM")), QStringLiteral("300"));
        ASSERT_TRUE(w.cmdPrinat_Click());
    }
    EXPECT_EQ(a->Sobstvenniki, QStringLiteral("Иванов\tчастная"));
    EXPECT_EQ(b->Sobstvenniki, QStringLiteral("Иванов\tчастная"));
    EXPECT_EQ(a->prev, QStringLiteral("50:20:0010101:5"));
    EXPECT_EQ(b->prev, QStringLiteral("50:20:0010101:2"));
    EXPECT_EQ(a->Area, 300);
    EXPECT_EQ(b->Area, 0);
    // An emptied owners grid clears the owners.
    frmKontur w;
    OpenPages(w, {a});
    w.Ctl<tavGrid>(QStringLiteral("tavFGsobstvenniki"))->Clear();
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(a->Sobstvenniki, QString());
    EXPECT_EQ(b->Sobstvenniki, QString());
}

// ---- Method and coordinate-system frame

TEST(ContourParcelPages, MethodFrame) {
    ProjectOfPages(0);
    Servis::settings().strSKPformulaValue = QStringLiteral("Mt = 0,1\t0,1\rMt = 0,2\t0,2");
    auto c = ParcelOfPages(QStringLiteral("ЗУ1"), 5);
    c->CoordSystemKontur = QStringLiteral("Удаленная СК");
    c->CoordZoneKontur = 2;
    c->SKPkontur = 0.5;
    Servis::settings().bytVersionSchema = 5;
    {
        frmKontur w;
        OpenPages(w, {c});
        EXPECT_FALSE(EnabledOnPages(w, "cboCoordSystem"));
        EXPECT_FALSE(EnabledOnPages(w, "cboCoordZone"));
        w.Ctl<QComboBox>(QStringLiteral("cboCoordZone"))->setCurrentIndex(5);
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(c->CoordZoneKontur, 2);
        EXPECT_EQ(c->CoordSystemKontur, QStringLiteral("Удаленная СК"));
    }
    Servis::settings().bytVersionSchema = 6;
    c->CoordZoneKontur = 0;
    frmKontur w;
    OpenPages(w, {c});
    auto* zone = w.Ctl<QComboBox>(QStringLiteral("cboCoordZone"));
    EXPECT_TRUE(EnabledOnPages(w, "cboCoordZone"));
    EXPECT_EQ(zone->currentText(), QStringLiteral("[из данных проекта]"));
    EXPECT_EQ(w.Ctl<QComboBox>(QStringLiteral("cboCoordSystem"))->currentText(), QStringLiteral("Удаленная СК"));
    ChooseOnPages(zone, 3);
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Заменить значения СКП?"), platform::vbNo);
        ChooseOnPages(w.Ctl<QComboBox>(QStringLiteral("cboFormula")), 1);
    }
    EXPECT_DOUBLE_EQ(w.Ctl<tavText>(QStringLiteral("txtSKPkontur"))->TextDouble(), 0.5);
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(c->CoordZoneKontur, 3);
    EXPECT_EQ(c->CoordSystemKontur, QStringLiteral("Удаленная СК"));
    EXPECT_DOUBLE_EQ(c->SKPkontur, 0.5);
    EXPECT_EQ(c->FormulaTP, QStringLiteral("Mt = 0,2"));
}

TEST(ContourParcelPages, MethodFrameBelongsToItsStates) {
    struct Case {
        quint8 type;
        qint32 kind;
        PageState state;
        bool frame;
    };
    const Case cases[] = {
        {0, 5, PageParcel, true},       {0, 50, PageParcelPart, true}, {1, 35, PageBuilding, true},
        {0, 30, PageInnerContour, true}, {3, 80, PageZone, true},       {1, 95, PageMarks, true},
        {1, 0, PageNone, true},          {2, 5, PageSurveyParcel, false}, {0, 68, PageSourcePart, false},
    };
    for (const Case& k : cases) {
        ProjectOfPages(k.type);
        auto c = ParcelOfPages(QStringLiteral("К1"), k.kind);
        c->Geopoint_Opred = QStringLiteral("Картометрический метод");
        frmKontur w;
        OpenPages(w, {c});
        ASSERT_EQ(w.pageState(), k.state) << k.kind;
        auto* method = w.Ctl<QComboBox>(QStringLiteral("cboGeopoint_Opred"));
        EXPECT_EQ(method->currentText() == c->Geopoint_Opred, k.frame) << k.kind;
        method->setEditText(QStringLiteral("Аналитический метод"));
        w.MarkChanged(method);
        ASSERT_TRUE(w.cmdPrinat_Click()) << k.kind;
        EXPECT_EQ(c->Geopoint_Opred,
                  k.frame ? QStringLiteral("Аналитический метод") : QStringLiteral("Картометрический метод"))
            << k.kind;
    }
}

// ---- Part data

TEST(ContourParcelPages, PartDataOfPartsAndBuildings) {
    ProjectOfPages(0);
    auto building = ParcelOfPages(QStringLiteral("ЗУ1/1"), 35);
    building->EncumbranceType = QStringLiteral("022001000000");
    building->EncumbranceDocument = QStringLiteral("документ");
    {
        frmKontur w;
        OpenPages(w, {building});
        ASSERT_EQ(w.pageState(), PageParcelPart);
        EXPECT_FALSE(EnabledOnPages(w, "cboEncumbranceTypeCh"));
        EXPECT_FALSE(EnabledOnPages(w, "cmdDocEncumbrance"));
        w.Ctl<QComboBox>(QStringLiteral("cboEncumbranceTypeCh"))->setCurrentIndex(2);
        w.strEncumbranceDocument = QStringLiteral("другой");
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(building->EncumbranceType, QStringLiteral("022001000000"));
        EXPECT_EQ(building->EncumbranceDocument, QStringLiteral("документ"));
    }
    auto a = ParcelOfPages(QStringLiteral("5(1)"), 47);
    auto b = ParcelOfPages(QStringLiteral("5(2)"), 47);
    ProjectOfPages(0, {a, b});
    a->EncumbranceDocument = QStringLiteral("основание");
    b->Area = 40;
    // The document editor: context 8 on the working copy; its Cancel keeps the copy.
    QList<std::pair<int, QString>> calls;
    bool accept = false;
    Servis::openers().documents = [&](Servis::DocumentsCall& call) {
        calls.append({call.bytStatus, call.strDocumentsCurrent});
        if (accept) call.strDocumentsCurrent = QStringLiteral("новое основание");
        return accept;
    };
    frmKontur w;
    OpenPages(w, {a});
    EXPECT_TRUE(EnabledOnPages(w, "cmdDocEncumbrance"));
    EXPECT_EQ(w.Ctl<tavText>(QStringLiteral("txtAreaUchDocCh"))->Text(), QString());
    w.Ctl<QPushButton>(QStringLiteral("cmdDocEncumbrance"))->click();
    EXPECT_EQ(calls, (QList<std::pair<int, QString>>{{8, QStringLiteral("основание")}}));
    EXPECT_EQ(w.strEncumbranceDocument, QStringLiteral("основание"));
    accept = true;
    w.Ctl<QPushButton>(QStringLiteral("cmdDocEncumbrance"))->click();
    EXPECT_EQ(w.strEncumbranceDocument, QStringLiteral("новое основание"));
    // The template goes only into an empty characteristic, never for the dash.
    auto* kind = w.Ctl<QComboBox>(QStringLiteral("cboEncumbranceTypeCh"));
    auto* text = w.Ctl<QLineEdit>(QStringLiteral("txtHarakteristika"));
    ChooseOnPages(kind, 0);
    EXPECT_EQ(text->text(), QString());
    ChooseOnPages(kind, 1);
    EXPECT_EQ(text->text(), kTemplateOfPages);
    TypeOnPages(text, QStringLiteral("проход"));
    ChooseOnPages(kind, 2);
    EXPECT_EQ(text->text(), QStringLiteral("проход"));
    w.Ctl<QCheckBox>(QStringLiteral("chkChUtochn"))->click();
    TypeOnPages(w.Control(QStringLiteral("txtAccountNumberCh")), QStringLiteral("50:20-6.1"));
    TypeOnPages(w.Control(QStringLiteral("txtAreaUchDocCh")), QStringLiteral("25"));
    ASSERT_TRUE(w.cmdPrinat_Click());
    for (const auto& c : {a, b}) {
        EXPECT_EQ(c->Harakteristika, QStringLiteral("проход"));
        EXPECT_EQ(c->EncumbranceType, QStringLiteral("022099000000"));
        EXPECT_TRUE(c->ChUtochn);
        EXPECT_EQ(c->EncumbranceDocument, QStringLiteral("новое основание"));
        EXPECT_EQ(c->AccountNumber, QStringLiteral("50:20-6.1"));
    }
    EXPECT_EQ(a->Area, 25);
    EXPECT_EQ(b->Area, 40);
}

TEST(ContourParcelPages, DocumentsButtonFollowsItsSlot) {
    ProjectOfPages(0);
    Servis::openers().documents = nullptr;
    frmKontur w;
    OpenPages(w, {ParcelOfPages(QStringLiteral("чзу1"), 50)});
    EXPECT_FALSE(EnabledOnPages(w, "cmdDocEncumbrance"));
}

// ---- Values without an item, and values the page does not show, survive an untouched OK

TEST(ContourParcelPages, UntouchedOkKeepsWhatThePageCannotShow) {
    struct Case {
        const char* what;
        quint8 projectType;
        qint32 kind;
        std::function<void(tavPolygon&)> set;
        std::function<QString(const tavPolygon&)> get;
    };
    const Case cases[] = {
        {"encumbrance kind not in the table", 0, 50, [](tavPolygon& c) { c.EncumbranceType = QStringLiteral("999"); },
         [](const tavPolygon& c) { return c.EncumbranceType; }},
        {"hidden refinement flag of a formed part", 0, 50, [](tavPolygon& c) { c.ChUtochn = true; },
         [](const tavPolygon& c) { return QString::number(c.ChUtochn); }},
        {"complex-works method not in the table", 4, 5, [](tavPolygon& c) { c.MethodKKR = QStringLiteral("77"); },
         [](const tavPolygon& c) { return c.MethodKKR; }},
        {"forest use not in the table", 0, 5,
         [](tavPolygon& c) {
             c.IsForestName = true;
             c.ForestUse = QStringLiteral("77");
         },
         [](const tavPolygon& c) { return c.ForestUse; }},
        {"protective category not in the table", 0, 5,
         [](tavPolygon& c) {
             c.IsForestName = true;
             c.ForestCategoryProtective = QStringLiteral("77");
         },
         [](const tavPolygon& c) { return c.ForestCategoryProtective; }},
        {"category beyond the table", 0, 5,
         [](tavPolygon& c) {
             c.IsUtilization = true;
             c.Zemli = 40;
         },
         [](const tavPolygon& c) { return QString::number(c.Zemli); }},
        {"public-use belonging without an item", 0, 5, [](tavPolygon& c) { c.ZOP = QStringLiteral("иное"); },
         [](const tavPolygon& c) { return c.ZOP; }},
        {"parcel code above 5", 0, 5, [](tavPolygon& c) { c.KodUch = 7; },
         [](const tavPolygon& c) { return QString::number(c.KodUch); }},
        {"encumbrance kinds without their table", 0, 50,
         [](tavPolygon& c) {
             tavXSD::dicts().dicEncumbrances = Array2D();
             c.EncumbranceType = QStringLiteral("022001000000");
         },
         [](const tavPolygon& c) { return c.EncumbranceType; }},
        {"methods without their table", 4, 5,
         [](tavPolygon& c) {
             tavXSD::dicts().dicMethod = Array2D();
             c.MethodKKR = QStringLiteral("2");
         },
         [](const tavPolygon& c) { return c.MethodKKR; }},
        {"membership that is no cadastral number", 0, 5,
         [](tavPolygon& c) {
             c.KodUch = 3;
             c.EZparent = QStringLiteral("ЕЗ-1");
         },
         [](const tavPolygon& c) { return c.EZparent; }},
    };
    for (const Case& k : cases) {
        ProjectOfPages(k.projectType);
        auto c = ParcelOfPages(QStringLiteral("ЗУ1"), k.kind);
        k.set(*c);
        const QString before = k.get(*c);
        frmKontur w;
        OpenPages(w, {c});
        ASSERT_TRUE(w.cmdPrinat_Click()) << k.what;
        EXPECT_EQ(k.get(*c), before) << k.what;
    }
    // Several complex-works parcels with the method untouched keep each their own.
    ProjectOfPages(4);
    auto a = ParcelOfPages(QStringLiteral("ЗУ1"), 5);
    auto b = ParcelOfPages(QStringLiteral("ЗУ2"), 5);
    a->MethodKKR = QStringLiteral("1");
    b->MethodKKR = QStringLiteral("2");
    frmKontur w;
    OpenPages(w, {a, b});
    EXPECT_TRUE(EnabledOnPages(w, "cboMethod(1)"));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(a->MethodKKR, QStringLiteral("1"));
    EXPECT_EQ(b->MethodKKR, QStringLiteral("2"));
}
