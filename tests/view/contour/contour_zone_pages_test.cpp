// The contour editor's zone and boundary page of map-plans, the inner-contour frame (excluded
// parents, the island link, a source parcel part's area and quarter), and the object-part and
// special-marks page: what they show and what OK writes back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "common/dictionaries.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "support/scripted_ui.h"
#include "view/contour/frm_kontur.h"

using testing_support::ScopedScriptedUi;
using namespace KonturEditor;

namespace {

class ZonePagesMainWindow : public controls::MainWindow {
public:
    ZonePagesMainWindow() { controls::setMainWindow(this); }
    ~ZonePagesMainWindow() override { controls::setMainWindow(nullptr); }
    void AddUndo(quint8, quint8) override {}
    void SetModified(bool) override {}
    void fgKontur_Click() override {}
};

std::shared_ptr<tavPolygon> ZoneContour(const QString& name, qint32 kind) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->SetTipPod(kind);
    return c;
}

std::shared_ptr<tavPolygon> ZoneRect(const QString& name, qint32 kind, double x0, double y0, double side) {
    auto c = ZoneContour(name, kind);
    c->AddTochka(name + QStringLiteral("-1"), x0, y0);
    c->AddTochka(name + QStringLiteral("-2"), x0 + side, y0);
    c->AddTochka(name + QStringLiteral("-3"), x0 + side, y0 + side);
    c->AddTochka(name + QStringLiteral("-4"), x0, y0 + side);
    c->KalkMaxMin(true);
    Servis::project().collPolygons.Add(c, name);
    return c;
}

Array2D ZoneTable(const QString& rows) { return Servis::StringToArray2D(rows, QStringLiteral("\r"), QStringLiteral("\t")); }

void OpenZoneEditor(frmKontur& w, const QList<std::shared_ptr<tavPolygon>>& contours) {
    for (const auto& c : contours) w.polygonsKontur.Add(c);
    ASSERT_TRUE(w.Load());
    w.show();
    QApplication::processEvents();
}

void ShowZoneTab(frmKontur& w, int tab) {
    w.ssUchData->setCurrentIndex(tab);
    QApplication::processEvents();
}

void AddParents(tavPolygon& c, const QList<std::shared_ptr<tavPolygon>>& parents) {
    c.Parents = std::make_shared<WeakPolygonList>();
    for (const auto& p : parents) c.Parents->Add(p);
}

// The column's cells from the first data row (row 0 in a grid without a header row).
QStringList GridColumn(tavGrid& g, int col, int firstRow = 1) {
    QStringList out;
    for (int r = firstRow; r < g.Rows(); ++r) out.append(g.TextMatrix(r, col));
    return out;
}

// A map-plan of the object kind whose first contour is a formed parcel.
std::shared_ptr<tavPolygon> MapPlanOfKind(quint8 kind) {
    auto& p = Servis::project();
    p.bytProjectType = 3;
    p.blnIsMapPlan = true;
    p.bytObjectKP = kind;
    auto c = ZoneContour(QStringLiteral("Зона1"), 5);
    p.collPolygons.Add(c, c->Name);
    return c;
}

void SetZoneDictionaries() {
    auto& d = tavXSD::dicts();
    d.dicZone = ZoneTable(QStringLiteral("Охранная зона\t218010010000\rТерриториальная зона\t218020000000\r"
                                         "Особая экономическая зона\t218040000000"));
    d.dicZoneInp = ZoneTable(QStringLiteral("Охранная зона\t218010010000\rТерриториальная зона\t218020000000\r"
                                            "Промышленная ОЭЗ\t218040010000\rТуристская ОЭЗ\t218040020000"));
    d.dicCategoryOKN = ZoneTable(QStringLiteral("Федерального значения\t1\rРегионального значения\t2"));
    d.dicRegions = ZoneTable(QStringLiteral("Москва\t77\rМосковская область\t50"));
    d.dicTypeParameterSub = ZoneTable(QStringLiteral("-\t-\rПлощадь\t05\rПротяженность\t01"));
}

QStringList ComboItems(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out.append(c->itemText(i));
    return out;
}

}  // namespace

// ---- Inner contours and excluded parents

TEST(ContourParentPages, WithoutCandidateParentsTheGridIsEmptyLockedAndTheExclusionsStay) {
    ZonePagesMainWindow main;
    Servis::project().bytProjectType = 0;
    auto hole = ZoneContour(QStringLiteral("Н1"), 30);
    hole->ChVnutrDel = QStringLiteral("ЗУ7");
    frmKontur w;
    OpenZoneEditor(w, {hole});
    EXPECT_EQ(w.pageState(), PageInnerContour);
    auto* g = w.Ctl<tavGrid>(QStringLiteral("tavFGchVnutr"));
    EXPECT_EQ(g->Cols(), 2);
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 0), QString());
    EXPECT_FALSE(frmKontur::IsControlEnabled(g));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(hole->ChVnutrDel, QStringLiteral("ЗУ7"));
}

TEST(ContourParentPages, ParentsOfSeveralContoursAreListedOnceAndTickedFromTheFirst) {
    ZonePagesMainWindow main;
    Servis::project().bytProjectType = 0;
    auto p1 = ZoneContour(QStringLiteral("ЗУ1"), 5);
    auto p2 = ZoneContour(QStringLiteral("ЗУ|2 \"<x>\""), 5);
    auto p3 = ZoneContour(QStringLiteral("ЗУ3"), 5);
    auto a = ZoneContour(QStringLiteral("Н1"), 30);
    auto b = ZoneContour(QStringLiteral("Н2"), 30);
    AddParents(*a, {p1, p2});
    AddParents(*b, {p2, p3});
    a->ChVnutrDel = QStringLiteral("ЗУ|2 \"<x>\"\rЗУ9");
    b->ChVnutrDel = QStringLiteral("ЗУ1\rЗУ3");
    frmKontur w;
    OpenZoneEditor(w, {a, b});
    auto* g = w.Ctl<tavGrid>(QStringLiteral("tavFGchVnutr"));
    EXPECT_EQ(g->FormatString(), QStringLiteral("<Участок|<Исключить"));
    EXPECT_EQ(GridColumn(*g, 1), (QStringList{QStringLiteral("q"), QStringLiteral("ю"), QStringLiteral("q")}));
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("ЗУ1"));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("ЗУ3"));
    // Several contours: the grid is locked and OK writes none of the frame.
    EXPECT_FALSE(frmKontur::IsControlEnabled(g));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(b->ChVnutrDel, QStringLiteral("ЗУ1\rЗУ3"));
    EXPECT_EQ(a->ChVnutrDel, QStringLiteral("ЗУ|2 \"<x>\"\rЗУ9"));
}

TEST(ContourParentPages, ClearingTheTicksStoresNothingExcludedAndSortsAgain) {
    ZonePagesMainWindow main;
    Servis::project().bytProjectType = 0;
    auto parcel = ZoneRect(QStringLiteral("ЗУ1"), 5, 0, 0, 100);
    auto hole = ZoneRect(QStringLiteral("Н1"), 30, 10, 10, 10);
    hole->ChVnutrDel = QStringLiteral("ЗУ1\rЗУ-старый");
    Servis::PolygonsSort(true);
    ASSERT_EQ(hole->Parents->Count(), 1);
    ASSERT_EQ(hole->Parent(), nullptr);
    frmKontur w;
    OpenZoneEditor(w, {hole});
    auto* g = w.Ctl<tavGrid>(QStringLiteral("tavFGchVnutr"));
    ASSERT_EQ(g->TextMatrix(1, 1), QStringLiteral("ю"));
    g->TextMatrix(1, 1, QStringLiteral("q"));
    ASSERT_TRUE(w.cmdPrinat_Click());
    // The entry that names no current parent is gone too: the text is rebuilt from the rows.
    EXPECT_EQ(hole->ChVnutrDel, QString());
    // The contours were sorted again: the parcel is the hole's parent now.
    EXPECT_EQ(hole->Parent(), parcel);
}

TEST(ContourParentPages, InnerContourOfAPartShowsPartsAndNoIslandList) {
    ZonePagesMainWindow main;
    Servis::project().bytProjectType = 0;
    auto hole = ZoneContour(QStringLiteral("Н2"), 65);
    AddParents(*hole, {ZoneContour(QStringLiteral("ЧЗУ1"), 50)});
    hole->VnutrFalse = QStringLiteral("ЗУ5");
    frmKontur w;
    OpenZoneEditor(w, {hole});
    ShowZoneTab(w, 2);
    EXPECT_EQ(w.Ctl<tavGrid>(QStringLiteral("tavFGchVnutr"))->FormatString(), QStringLiteral("<Часть|<Исключить"));
    EXPECT_FALSE(w.Control(QStringLiteral("cboVnutrFalse"))->isVisible());
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(hole->VnutrFalse, QStringLiteral("ЗУ5"));
    EXPECT_EQ(hole->ChVnutrDel, QString());
}

TEST(ContourParentPages, IslandListOffersTheParcelsAndChoosesTheLastMatch) {
    struct Case {
        int parcels;
        QString stored;
        int index;
        int rows;
    };
    const Case cases[] = {
        {8, QStringLiteral("нет такого"), 0, 9},
        {30, QStringLiteral("ЗУ5"), 30, 20},  // two parcels named ЗУ5: the later one (the last)
        {3, QStringLiteral("ЗУ2"), 2, 10},    // up to seven parcels the list keeps its own size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parcels);
        Servis::ResetState();
        ZonePagesMainWindow main;
        Servis::project().bytProjectType = 0;
        auto& parcels = Servis::project().collPolygonsUch;
        for (int i = 1; i <= c.parcels; ++i)
            parcels.Add(ZoneContour(i == c.parcels && c.parcels == 30 ? QStringLiteral("ЗУ5") : QStringLiteral("ЗУ%1").arg(i), 5));
        auto hole = ZoneContour(QStringLiteral("Н1"), 30);
        hole->VnutrFalse = c.stored;
        frmKontur w;
        OpenZoneEditor(w, {hole});
        auto* list = w.Ctl<QComboBox>(QStringLiteral("cboVnutrFalse"));
        EXPECT_TRUE(list->isVisibleTo(&w));
        EXPECT_EQ(list->count(), c.parcels + 1);
        EXPECT_EQ(list->itemText(0), QStringLiteral("-"));
        EXPECT_EQ(list->currentIndex(), c.index);
        EXPECT_EQ(list->maxVisibleItems(), c.rows);
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(hole->VnutrFalse, c.index == 0 ? QStringLiteral("-") : c.stored);
    }
}

TEST(ContourParentPages, SourceParcelPartShowsItsAreaWholeAndStoresWhatIsTyped) {
    ZonePagesMainWindow main;
    Servis::project().bytProjectType = 0;
    auto part = ZoneContour(QStringLiteral("ЧИ1"), 68);
    part->Area = 1234.6;
    part->Kvartal = QStringLiteral("50:01:0000001");
    {
        // Shown whole, the area is not rounded by an OK that leaves it alone.
        frmKontur w;
        OpenZoneEditor(w, {part});
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(part->Area, 1234.6);
    }
    frmKontur w;
    OpenZoneEditor(w, {part});
    EXPECT_EQ(w.pageState(), PageSourcePart);
    EXPECT_EQ(w.Ctl<QGroupBox>(QStringLiteral("fraChVnutr"))->title(), QStringLiteral("Исключить часть из следующих участков:"));
    auto* area = w.Ctl<tavText>(QStringLiteral("txtAreaProtokol"));
    EXPECT_EQ(area->Text(), QStringLiteral("1235"));
    area->txt->setText(QStringLiteral("abc"));
    w.Ctl<QComboBox>(QStringLiteral("cboKvartalProtokol"))->setEditText(QStringLiteral(" 50:01:0000002 "));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(part->Area, 0.0);
    EXPECT_EQ(part->Kvartal, QStringLiteral(" 50:01:0000002 "));
}

// ---- Parts of real-estate objects and special marks

namespace {

std::shared_ptr<tavPolygon> PartOfObjectKind(quint8 objectKind, const QString& code) {
    Servis::project().bytProjectType = 1;
    Servis::project().bytTipTP = objectKind;
    SetZoneDictionaries();
    auto part = ZoneContour(QStringLiteral("ЧС1"), 58);
    part->Key_Parameter_Type = code;
    part->Area = 12.5;
    part->Harakteristika = QStringLiteral("Сервитут");
    part->SubDescription = QStringLiteral("строка 1\r\nстрока 2");
    part->SubLevels = QStringLiteral("уровни этажей 1 и 2");
    part->Underground = 1;
    return part;
}

}  // namespace

TEST(ContourPartPages, MainCharacteristicOfAStructuresPart) {
    ZonePagesMainWindow main;
    auto part = PartOfObjectKind(1, QStringLiteral("01"));
    frmKontur w;
    OpenZoneEditor(w, {part});
    ASSERT_EQ(w.pageState(), PageObjectPart);
    ShowZoneTab(w, 4);
    auto* code = w.Ctl<QComboBox>(QStringLiteral("cboAssignation_CodeCh"));
    EXPECT_TRUE(code->isVisible());
    EXPECT_EQ(code->currentText(), QStringLiteral("Протяженность"));
    EXPECT_EQ(w.txtObozn2->toolTip(), QStringLiteral("Если обозначение не указано, оно будет присвоено автоматически, как образуемой части"));
    code->setCurrentIndex(1);
    emit code->activated(1);
    w.Ctl<tavText>(QStringLiteral("txtAreaCh"))->txt->setText(QStringLiteral("abc"));
    w.Ctl<QComboBox>(QStringLiteral("cboUnderground_ch"))->setCurrentIndex(2);
    const QString description = part->SubDescription;
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(part->Key_Parameter_Type, QStringLiteral("05"));
    EXPECT_EQ(part->Area, 0.0);
    EXPECT_EQ(part->Underground, 2);
    // The multi-line description shown unchanged keeps its stored line breaks.
    EXPECT_EQ(part->SubDescription, description);
}

TEST(ContourPartPages, NoItemChosenAsksForAValue) {
    ZonePagesMainWindow main;
    ScopedScriptedUi ui;
    auto part = PartOfObjectKind(3, QString());
    frmKontur w;
    OpenZoneEditor(w, {part});
    EXPECT_EQ(w.Ctl<QComboBox>(QStringLiteral("cboAssignation_CodeCh"))->currentIndex(), -1);
    ui->ExpectMessage(QStringLiteral("Введите значение"));
    EXPECT_FALSE(w.cmdPrinat_Click());
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_TRUE(w.isVisible());
}

TEST(ContourPartPages, BuildingPartHasNoMainCharacteristicAndKeepsItsCode) {
    ZonePagesMainWindow main;
    auto part = PartOfObjectKind(0, QStringLiteral("99"));
    frmKontur w;
    OpenZoneEditor(w, {part});
    ShowZoneTab(w, 4);
    EXPECT_FALSE(w.Control(QStringLiteral("cboAssignation_CodeCh"))->isVisible());
    EXPECT_FALSE(w.Control(QStringLiteral("lblAssignationCh"))->isVisible());
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(part->Key_Parameter_Type, QStringLiteral("99"));
}

TEST(ContourPartPages, NestedPartIsShownLockedAndKeepsItsValues) {
    ZonePagesMainWindow main;
    auto part = PartOfObjectKind(1, QStringLiteral("05"));
    part->TreeLevel = 2;
    const QString before = part->SaveString(true);
    frmKontur w;
    OpenZoneEditor(w, {part});
    for (const char* name : {"cboAssignation_CodeCh", "txtAreaCh", "txtEncumbranceCh", "txtSubDescription"})
        EXPECT_FALSE(frmKontur::IsControlEnabled(w.Control(QString::fromLatin1(name)))) << name;
    EXPECT_EQ(w.Ctl<QLineEdit>(QStringLiteral("txtEncumbranceCh"))->text(), QStringLiteral("Сервитут"));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(part->SaveString(true), before);
}

TEST(ContourPartPages, SeveralPartsWriteOnlyTheLocationUnlockedByAClick) {
    ZonePagesMainWindow main;
    auto a = PartOfObjectKind(1, QStringLiteral("05"));
    auto b = PartOfObjectKind(1, QStringLiteral("01"));
    b->Name = QStringLiteral("ЧС2");
    b->Underground = 0;
    b->Area = 3;
    frmKontur w;
    OpenZoneEditor(w, {a, b});
    ShowZoneTab(w, 4);
    auto* underground = w.Ctl<QComboBox>(QStringLiteral("cboUnderground_ch"));
    EXPECT_FALSE(frmKontur::IsControlEnabled(underground));
    EXPECT_FALSE(frmKontur::IsControlEnabled(w.Control(QStringLiteral("txtAreaCh"))));
    QTest::mouseRelease(underground, Qt::LeftButton, {}, underground->rect().center());
    ASSERT_TRUE(frmKontur::IsControlEnabled(underground));
    underground->setCurrentIndex(2);
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(a->Underground, 2);
    EXPECT_EQ(b->Underground, 2);
    EXPECT_EQ(a->Area, 12.5);
    EXPECT_EQ(b->Area, 3.0);
    EXPECT_EQ(b->Key_Parameter_Type, QStringLiteral("01"));
}

TEST(ContourPartPages, NewestSchemaHidesThePositionsAndKeepsThem) {
    ZonePagesMainWindow main;
    auto part = PartOfObjectKind(0, QStringLiteral("05"));
    Servis::settings().bytVersionSchemaTP = 2;
    frmKontur w;
    OpenZoneEditor(w, {part});
    ShowZoneTab(w, 4);
    EXPECT_FALSE(w.Control(QStringLiteral("cmdPosition(0)"))->isVisible());
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(part->SubLevels, QStringLiteral("уровни этажей 1 и 2"));
}

TEST(ContourPartPages, SpecialMarks) {
    ZonePagesMainWindow main;
    Servis::project().bytProjectType = 1;
    auto a = ZoneContour(QStringLiteral("М1"), 95);
    auto b = ZoneContour(QStringLiteral("М2"), 95);
    b->IsNotMetka = true;
    {
        frmKontur w;
        OpenZoneEditor(w, {a, b});
        ASSERT_EQ(w.pageState(), PageMarks);
        auto* marks = w.Ctl<QRadioButton>(QStringLiteral("optIsNotMetka(0)"));
        EXPECT_TRUE(marks->isChecked());
        EXPECT_FALSE(frmKontur::IsControlEnabled(marks));
        EXPECT_FALSE(frmKontur::IsControlEnabled(w.Control(QStringLiteral("optIsNotMetka(1)"))));
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_FALSE(a->IsNotMetka);
        EXPECT_TRUE(b->IsNotMetka);
    }
    frmKontur w;
    OpenZoneEditor(w, {a});
    ShowZoneTab(w, 4);
    EXPECT_EQ(w.ssUchData->tabText(4), QStringLiteral("Специальные метки"));
    EXPECT_FALSE(w.Control(QStringLiteral("fraEtcTP_ch"))->isVisible());
    auto* premises = w.Ctl<QRadioButton>(QStringLiteral("optIsNotMetka(1)"));
    EXPECT_EQ(premises->text(), QStringLiteral("Характерные точки границ помещения"));
    QTest::mouseClick(premises, Qt::LeftButton, {}, QPoint(6, premises->height() / 2));  // on its circle
    ASSERT_TRUE(premises->isChecked());
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_TRUE(a->IsNotMetka);
}

// ---- Zone of a map-plan

TEST(ContourZonePages, EachZoneKindShowsItsFrameAndCaption) {
    const QString captions[] = {QStringLiteral("Зона с особыми условиями использования территорий"),
                                QStringLiteral("Территориальная Зона"), QStringLiteral("Экономическая Зона")};
    const char* frames[] = {"fraSpecialZone", "fraTerritorialZone", "fraEconomicZone"};
    for (quint8 kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        Servis::ResetState();
        ZonePagesMainWindow main;
        SetZoneDictionaries();
        auto zone = MapPlanOfKind(kind);
        frmKontur w;
        OpenZoneEditor(w, {zone});
        ASSERT_EQ(w.pageState(), PageZone);
        ShowZoneTab(w, 5);
        EXPECT_EQ(w.ssUchData->tabText(5), captions[kind]);
        for (quint8 k = 0; k < 3; ++k) EXPECT_EQ(w.Control(QString::fromLatin1(frames[k]))->isVisible(), k == kind) << frames[k];
        EXPECT_TRUE(frmKontur::IsControlEnabled(w.Control(QStringLiteral("txtNameZone"))));
        EXPECT_EQ(w.txtObozn2->toolTip(), QStringLiteral("Обозначение для экспорта в карту (план)"));
        // An economic zone has no account number, number, index, authority, notes, other
        // information or additional addresses.
        for (const char* name : {"txtAccountNumber", "txtNumberZone", "txtIndex", "txtAuthority", "txtNote(0)", "txtOhter",
                                 "fraAddressDop"})
            EXPECT_EQ(w.Control(QString::fromLatin1(name))->isVisible(), kind != 2) << name;
    }
}

TEST(ContourZonePages, SecondSchemaFiltersTheZoneCodesByKind) {
    ZonePagesMainWindow main;
    SetZoneDictionaries();
    Servis::settings().bytVersionSchemaKP2 = 1;
    {
        auto zone = MapPlanOfKind(2);
        zone->CodeZone = QStringLiteral("218040020000");
        frmKontur w;
        OpenZoneEditor(w, {zone});
        auto* code = w.Ctl<QComboBox>(QStringLiteral("cboCodeZone"));
        EXPECT_EQ(ComboItems(code), (QStringList{QStringLiteral("Промышленная ОЭЗ"), QStringLiteral("Туристская ОЭЗ")}));
        EXPECT_EQ(code->currentText(), QStringLiteral("Туристская ОЭЗ"));
        code->setCurrentIndex(0);
        emit code->activated(0);
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(zone->CodeZone, QStringLiteral("218040010000"));
    }
    for (quint8 kind : {0, 1}) {
        Servis::project().collPolygons = {};
        auto zone = MapPlanOfKind(kind);
        frmKontur w;
        OpenZoneEditor(w, {zone});
        EXPECT_EQ(ComboItems(w.Ctl<QComboBox>(QStringLiteral("cboCodeZone"))),
                  (QStringList{QStringLiteral("Охранная зона"), QStringLiteral("Территориальная зона")}));
    }
}

TEST(ContourZonePages, FieldsOfASpecialZoneAreWrittenBack) {
    ZonePagesMainWindow main;
    SetZoneDictionaries();
    auto zone = MapPlanOfKind(0);
    zone->CodeZone = QStringLiteral("218010010000");
    zone->AccountNumber = QStringLiteral("50:01-6.1");
    zone->ContentRestrictions = QStringLiteral("Запрещено\rстроительство");
    zone->Culturals = QStringLiteral("Усадьба\t50:01:01\tНечто вне списка");
    frmKontur w;
    OpenZoneEditor(w, {zone});
    auto* g = w.Ctl<tavGrid>(QStringLiteral("tavFGCulturals"));
    EXPECT_EQ(g->FormatString(), QStringLiteral(" |<Наименование|<Кадастр.номер|<Категория историко-культурного значения"));
    EXPECT_EQ(g->ColumnFormat(3).Format, 2);
    // The category column offers the dictionary's texts (not its codes).
    g->Row(1);
    g->TextMatrix(1, 3, QStringLiteral("Федерального значения"));
    w.Ctl<QLineEdit>(QStringLiteral("txtIndex"))->setText(QStringLiteral("И-7"));
    w.Ctl<QPlainTextEdit>(QStringLiteral("txtProtectedObject"))->setPlainText(QStringLiteral("Объект\nвторой"));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(zone->Culturals, QStringLiteral("Усадьба\t50:01:01\tФедерального значения"));
    EXPECT_EQ(zone->Index, QStringLiteral("И-7"));
    EXPECT_EQ(zone->Type_ProtectiveForest, QStringLiteral("Объект\r\nвторой"));
    EXPECT_EQ(zone->ContentRestrictions, QStringLiteral("Запрещено\rстроительство"));
    EXPECT_EQ(zone->AccountNumber, QStringLiteral("50:01-6.1"));
    EXPECT_EQ(zone->CodeZone, QStringLiteral("218010010000"));
}

TEST(ContourZonePages, RequiredMarkFollowsThePurposeOfTheMapPlan) {
    for (quint8 purpose : {1, 0}) {
        SCOPED_TRACE(purpose);
        Servis::ResetState();
        ZonePagesMainWindow main;
        auto zone = MapPlanOfKind(1);
        Servis::project().bytVisitPurpose = purpose;
        frmKontur w;
        OpenZoneEditor(w, {zone});
        auto* account = w.Ctl<QLabel>(QStringLiteral("lblAccountNumber"));
        auto* number = w.Ctl<QLabel>(QStringLiteral("lblNumberZone"));
        EXPECT_EQ(account->text(), purpose == 1 ? QStringLiteral("Учетный номер*") : QStringLiteral("Учетный номер"));
        EXPECT_EQ(account->font().underline(), purpose == 1);
        EXPECT_EQ(number->text(), purpose == 1 ? QStringLiteral("Номер") : QStringLiteral("Номер*"));
        // No permitted uses: an empty read-only grid.
        auto* uses = w.Ctl<tavGrid>(QStringLiteral("tavFGPermittedUses"));
        EXPECT_FALSE(frmKontur::IsControlEnabled(uses));
        EXPECT_EQ(uses->Clip2(), QString());
    }
}

TEST(ContourZonePages, EconomicZoneWritesNoneOfTheHiddenFields) {
    ZonePagesMainWindow main;
    SetZoneDictionaries();
    auto zone = MapPlanOfKind(2);
    zone->CodeZone = QStringLiteral("218040000000");
    zone->AccountNumber = QStringLiteral("1");
    zone->EconomicCadastrals = QStringLiteral("50:01:0000001:1\r50:01:0000001:2");
    frmKontur w;
    OpenZoneEditor(w, {zone});
    auto* account = w.Ctl<QLineEdit>(QStringLiteral("txtAccountNumber"));
    account->setText(QStringLiteral("2"));
    emit account->textEdited(QStringLiteral("2"));
    w.Ctl<QLineEdit>(QStringLiteral("txtNameZone"))->setText(QStringLiteral("ОЭЗ"));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(zone->AccountNumber, QStringLiteral("1"));
    EXPECT_EQ(zone->NameZone, QStringLiteral("ОЭЗ"));
    EXPECT_EQ(zone->EconomicCadastrals, QStringLiteral("50:01:0000001:1\r50:01:0000001:2"));
}

TEST(ContourZonePages, AdditionalAddressesHoldingOnlyANoteOrAStreetSurviveOk) {
    ZonePagesMainWindow main;
    auto zone = MapPlanOfKind(0);
    zone->AddressCollDop = std::make_shared<AddressList>();
    auto noted = std::make_shared<tavAddress>();
    noted->Note = QStringLiteral("вдоль реки");
    auto street = std::make_shared<tavAddress>();
    street->StreetName = QStringLiteral("Лесная");
    auto blank = std::make_shared<tavAddress>();
    for (const auto& a : {noted, street, blank}) zone->AddressCollDop->Add(a);
    ASSERT_TRUE(noted->IsEmpty());  // the short text of a map-plan leaves the note out
    frmKontur w;
    OpenZoneEditor(w, {zone});
    auto* list = w.Ctl<QComboBox>(QStringLiteral("cboAddressDop"));
    EXPECT_EQ(list->count(), 3);
    EXPECT_TRUE(list->itemText(0).contains(QStringLiteral("вдоль реки")));
    ASSERT_TRUE(w.cmdPrinat_Click());
    ASSERT_EQ(zone->AddressCollDop->Count(), 2);
    EXPECT_EQ(zone->AddressCollDop->Item(1)->Note, QStringLiteral("вдоль реки"));
    EXPECT_EQ(zone->AddressCollDop->Item(2)->StreetName, QStringLiteral("Лесная"));
}

TEST(ContourZonePages, LockedPageWritesNothing) {
    struct Case {
        const char* what;
        std::function<QList<std::shared_ptr<tavPolygon>>()> open;
        const char* caption;
    };
    const Case cases[] = {
        {"boundary description of a territorial zone",
         [] {
             auto zone = MapPlanOfKind(1);
             Servis::project().blnIsMapPlan = false;
             return QList{zone};
         },
         "Граница"},
        {"several contours",
         [] {
             auto zone = MapPlanOfKind(0);
             auto other = ZoneContour(QStringLiteral("Зона2"), 5);
             Servis::project().collPolygons.Add(other, other->Name);
             return QList{zone, other};
         },
         "Зона с особыми условиями использования территорий"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::ResetState();
        ZonePagesMainWindow main;
        SetZoneDictionaries();
        const auto contours = c.open();
        for (const auto& z : contours) z->NameZone = QStringLiteral("было");
        const QString before = contours[0]->SaveString(true);
        frmKontur w;
        OpenZoneEditor(w, contours);
        EXPECT_EQ(w.ssUchData->tabText(5), QString::fromUtf8(c.caption));
        EXPECT_FALSE(frmKontur::IsControlEnabled(w.Control(QStringLiteral("txtNameZone"))));
        EXPECT_FALSE(frmKontur::IsControlEnabled(w.Control(QStringLiteral("cboCodeZone"))));
        w.Ctl<QLineEdit>(QStringLiteral("txtNameZone"))->setText(QStringLiteral("стало"));
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(contours[0]->SaveString(true), before);
    }
}

// A value the page cannot show is kept by an OK that did not touch it.
TEST(ContourZonePages, ValuesTheListsCannotShowAreKeptByAnUntouchedOk) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<tavPolygon>()> open;
        std::function<QString(const tavPolygon&)> value;
        QString stored;
        bool locked = false;
    };
    const auto codeZone = [](const tavPolygon& c) { return c.CodeZone; };
    const Case cases[] = {
        {"zone code left out by the second schema's filter",
         [] {
             Servis::settings().bytVersionSchemaKP2 = 1;
             auto zone = MapPlanOfKind(0);
             zone->CodeZone = QStringLiteral("218040010000");
             return zone;
         },
         codeZone, QStringLiteral("218040010000")},
        {"zone code not in the dictionary",
         [] {
             auto zone = MapPlanOfKind(1);
             zone->CodeZone = QStringLiteral("218099990000");
             return zone;
         },
         codeZone, QStringLiteral("218099990000")},
        {"empty zone code",
         [] {
             auto zone = MapPlanOfKind(0);
             zone->CodeZone = QString();
             return zone;
         },
         codeZone, QString()},
        {"main characteristic missing from the dictionary",
         [] { return PartOfObjectKind(1, QStringLiteral("77")); },
         [](const tavPolygon& c) { return c.Key_Parameter_Type; }, QStringLiteral("77")},
        {"another contour of the map-plan opened alone",
         [] {
             MapPlanOfKind(0);
             auto other = ZoneContour(QStringLiteral("Зона2"), 5);
             Servis::project().collPolygons.Add(other, other->Name);
             other->CodeZone = QStringLiteral("218040010000");
             return other;
         },
         codeZone, QStringLiteral("218040010000"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::ResetState();
        ZonePagesMainWindow main;
        SetZoneDictionaries();
        auto contour = c.open();
        frmKontur w;
        OpenZoneEditor(w, {contour});
        if (c.locked) {
            EXPECT_FALSE(frmKontur::IsControlEnabled(w.Control(QStringLiteral("cboCodeZone"))));
        }
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(c.value(*contour), c.stored);
    }
    // Shown with the dash row, the missing main characteristic: the user's choice still writes.
    Servis::ResetState();
    ZonePagesMainWindow main;
    auto part = PartOfObjectKind(1, QStringLiteral("77"));
    frmKontur w;
    OpenZoneEditor(w, {part});
    auto* code = w.Ctl<QComboBox>(QStringLiteral("cboAssignation_CodeCh"));
    EXPECT_EQ(code->currentText(), QStringLiteral("-"));
    code->setCurrentIndex(2);
    emit code->activated(2);
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(part->Key_Parameter_Type, QStringLiteral("01"));
}

// ---- Boundary of a map-plan

TEST(ContourZonePages, BoundaryOfMunicipalityKeepsTheHiddenSubjects) {
    ZonePagesMainWindow main;
    SetZoneDictionaries();
    auto boundary = MapPlanOfKind(4);
    boundary->SubjectsBoundary = QStringLiteral("77 - Москва");
    boundary->BoundaryText = QStringLiteral("по реке");
    frmKontur w;
    OpenZoneEditor(w, {boundary});
    ShowZoneTab(w, 5);
    EXPECT_FALSE(w.Control(QStringLiteral("fraZone"))->isVisible());
    EXPECT_TRUE(w.Control(QStringLiteral("fraBoundary"))->isVisible());
    EXPECT_FALSE(w.Control(QStringLiteral("tavFGSubjectsBoundary"))->isVisible());
    EXPECT_FALSE(w.Control(QStringLiteral("lblSubjectsBoundary"))->isVisible());
    EXPECT_EQ(w.Ctl<QPlainTextEdit>(QStringLiteral("txtBoundaryText"))->toPlainText(), QStringLiteral("по реке"));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(boundary->SubjectsBoundary, QStringLiteral("77 - Москва"));
}

TEST(ContourZonePages, BoundaryBetweenSubjects) {
    ZonePagesMainWindow main;
    SetZoneDictionaries();
    auto boundary = MapPlanOfKind(5);
    boundary->SubjectsBoundary = QStringLiteral("77 - Москва\r50 - Московская область");
    frmKontur w;
    OpenZoneEditor(w, {boundary});
    ShowZoneTab(w, 5);
    auto* g = w.Ctl<tavGrid>(QStringLiteral("tavFGSubjectsBoundary"));
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(ComboItems(g->GetCboList()), (QStringList{QStringLiteral("77 - Москва"), QStringLiteral("50 - Московская область")}));
    EXPECT_EQ(GridColumn(*g, 1, 0), (QStringList{QStringLiteral("77 - Москва"), QStringLiteral("50 - Московская область")}));
    auto* account = w.Ctl<QLineEdit>(QStringLiteral("txtAccountNumberBound"));
    account->setText(QStringLiteral("1.2.3.4"));
    EXPECT_EQ(account->palette().color(QPalette::Text), QColor(Qt::red));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(boundary->AccountNumber, QStringLiteral("1.2.3.4"));
    EXPECT_EQ(boundary->SubjectsBoundary, QStringLiteral("77 - Москва\r50 - Московская область"));
}
