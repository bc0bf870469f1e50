// The contour editor's object pages: the two layouts and the type chooser, the main data and its
// write-back for one contour, several contours and the complex, readiness, the number box beside
// the purpose list, the structure purposes, the registry and images frames, the block page, the
// buttons on their slots, and the values an untouched OK must keep.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "common/dictionaries.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/validators.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal_runner.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "model/polygon/polygon.h"
#include "view/reflists/setting_lists.h"
#include "common/zip.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"
#include "view/contour/frm_kontur.h"
#include "view/contour/frm_kontur_object.h"
#include "view/reflists/frm_grid.h"

using namespace KonturEditor;

namespace {

class ObjectPagesMainWindow : public controls::MainWindow {
public:
    ObjectPagesMainWindow() { controls::setMainWindow(this); }
    ~ObjectPagesMainWindow() override { controls::setMainWindow(nullptr); }
    void AddUndo(quint8, quint8) override {}
    void SetModified(bool) override {}
    void fgKontur_Click() override {}
};

// The slots the pages use, set for the scope and put back after.
class ObjectPagesSlots {
public:
    ObjectPagesSlots() : saved_(Servis::openers()) {}
    ~ObjectPagesSlots() { Servis::openers() = saved_; }

private:
    Servis::Openers saved_;
};

void ObjectPagesTable(Array2D& t, const QList<std::pair<QString, QString>>& rows) {
    t.Dim(rows.size(), 2);
    for (int r = 0; r < rows.size(); ++r) {
        t(r, 0) = rows[r].first;
        t(r, 1) = rows[r].second;
    }
}

// Small classifier tables, each with the dash row where the registry's has one.
void ObjectPagesDictionaries() {
    auto& d = tavXSD::dicts();
    ObjectPagesTable(d.dicAssBuilding, {{"-", "-"},
                                        {"Нежилое здание", "204001000000"},
                                        {"Жилой дом", "204002000000"},
                                        {"Многоквартирный дом", "204003000000"}});
    ObjectPagesTable(d.dicAssFlat, {{"-", "-"}, {"Нежилое помещение", "206001000000"}, {"Жилое помещение", "206002000000"}});
    ObjectPagesTable(d.dicWall, {{"Кирпичные", "01"}, {"Деревянные", "02"}, {"Панельные", "03"}});
    ObjectPagesTable(d.dicMethodFormation, {{"-", "-"}, {"Раздел", "1"}, {"Объединение", "2"}});
    ObjectPagesTable(d.dicTypeParameter,
                     {{"-", "-"}, {"Протяженность", "01"}, {"Глубина", "02"}, {"Объем", "03"}, {"Площадь", "05"}});
}

// type: project type; tipTP: object kind; works: kind of works.
void ObjectPagesProject(quint8 type, quint8 tipTP = 0, quint8 works = 0) {
    Servis::project().bytProjectType = type;
    Servis::project().bytTipTP = tipTP;
    Servis::project().bytCodeTypeTP = works;
    ObjectPagesDictionaries();
}

// A contour of the project (the blocks are built from the project's list).
std::shared_ptr<tavPolygon> ObjectPagesContour(const QString& name, qint32 kind, qint32 treeLevel = 0) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->SetTipPod(kind);
    c->TreeLevel = treeLevel;
    c->AddTochka(QStringLiteral("1"), 0, 0);
    c->AddTochka(QStringLiteral("2"), 0, 10);
    c->AddTochka(QStringLiteral("3"), 10, 10);
    Servis::project().collPolygons.Add(c);
    return c;
}

void ObjectPagesOpen(frmKontur& w, const QList<std::shared_ptr<tavPolygon>>& contours) {
    for (const auto& c : contours) w.polygonsKontur.Add(c);
    ASSERT_TRUE(w.Load());
    w.show();
    QApplication::processEvents();
}

// Shown on its tab (a tab that is not current hides its page).
bool ObjectPagesShown(const frmKontur& w, const char* name) {
    QWidget* c = w.Control(QString::fromLatin1(name));
    for (int i = 0; i < TabCount; ++i)
        if (w.Tab(i)->isAncestorOf(c)) return c->isVisibleTo(w.Tab(i));
    return c->isVisibleTo(&w);
}
bool ObjectPagesOn(const frmKontur& w, const char* name) { return frmKontur::IsControlEnabled(w.Control(QString::fromLatin1(name))); }

}  // namespace

TEST(ObjectPageRules, ReadinessYearsPurposesAndParentChoices) {
    struct Case {
        const char* typed;
        quint8 rounding;
        const char* shown;
    };
    const Case cases[] = {{"150", 0, "99"},  {"abc", 0, "50"},  {"", 0, "50"},     {"0.4", 0, "1"},
                          {"0,5", 0, "1"},   {"99,4", 0, "99"}, {"98,6", 0, "99"}, {"98,6", 2, "98"},
                          {"120", 0, "99"},  {"45", 0, "45"}};
    for (const Case& c : cases) {
        Servis::settings().bytOkruglType = c.rounding;
        EXPECT_EQ(KonturObject::ReadinessText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << c.typed;
    }
    EXPECT_EQ(KonturObject::YearList(2024), (QStringList{"2024", "2023", "2022", "2021", "2020", "2019", "2018", "2017"}));

    const QStringList& purposes = KonturObject::ConstructionPurposes();
    ASSERT_EQ(purposes.size(), 52);
    EXPECT_EQ(purposes.first(), QStringLiteral("1) сооружения топливно-энергетического, металлургического, химического или "
                                               "нефтехимического производства"));
    EXPECT_EQ(purposes.last(), QStringLiteral("Иное сооружение ( )"));

    // The parent is listed first unless it is one of the lines; a longer line holding it is
    // another parcel.
    EXPECT_EQ(KonturObject::ParentChoices(QStringLiteral("50:20:0010101:15\r50:20:0010101:7"), QStringLiteral("50:20:0010101:1")),
              (QStringList{"50:20:0010101:1", "50:20:0010101:15", "50:20:0010101:7"}));
    EXPECT_EQ(KonturObject::ParentChoices(QStringLiteral("50:20:0010101:15\r50:20:0010101:1"), QStringLiteral("50:20:0010101:1")),
              (QStringList{"50:20:0010101:15", "50:20:0010101:1"}));
    EXPECT_EQ(KonturObject::ParentChoices(QString(), QString()), QStringList());
}

TEST(ObjectPages, LayoutByObjectType) {
    struct Case {
        quint8 type, tipTP, works;
        qint32 kind;
        quint8 tp;
        bool structure;
        const char* what;
    };
    const Case cases[] = {
        {1, 0, 0, 35, 0, false, "technical plan of a building"},
        {1, 1, 0, 35, 0, true, "kind 1"},
        {1, 3, 0, 35, 0, true, "kind 3"},
        {1, 2, 0, 35, 0, true, "kind 2 in a technical plan"},
        {1, 2, 3, 35, 0, false, "kind 2 in an inspection act"},
        {1, 5, 0, 35, 1, true, "an entry of a complex whose TP is 1"},
        {1, 5, 0, 33, 0, true, "the complex itself"},
    };
    for (const Case& c : cases) {
        ObjectPagesProject(c.type, c.tipTP, c.works);
        auto contour = ObjectPagesContour(QStringLiteral("К1"), c.kind);
        contour->TP = c.tp;
        frmKontur w;
        ObjectPagesOpen(w, {contour});
        EXPECT_EQ(ObjectPagesShown(w, "picConstruction"), c.structure) << c.what;
        EXPECT_EQ(ObjectPagesShown(w, "tavFGKeyParameters"), c.structure) << c.what;
        EXPECT_EQ(ObjectPagesShown(w, "picBuilding"), !c.structure) << c.what;
        EXPECT_EQ(ObjectPagesShown(w, "txtBuild_Name"), !c.structure) << c.what;
        if (c.tipTP == 5 && c.kind != 33) {
            // "Здание" brings the building layout back.
            w.cboTP->setCurrentIndex(0);
            EXPECT_TRUE(ObjectPagesShown(w, "picBuilding")) << c.what;
            EXPECT_FALSE(ObjectPagesShown(w, "picConstruction")) << c.what;
        }
        Servis::project().collPolygons = {};
    }
}

TEST(ObjectPages, ComplexWorksBuilding) {
    ObjectPagesProject(4);
    auto c = ObjectPagesContour(QStringLiteral("ОКС1"), 35);
    c->Construction_Name = QStringLiteral("Склад");
    c->IsKKR_NO = true;
    c->Harakteristika = QStringLiteral("сведения");
    frmKontur w;
    ObjectPagesOpen(w, {c});
    EXPECT_FALSE(ObjectPagesShown(w, "fraMainTP(0)"));
    EXPECT_TRUE(ObjectPagesShown(w, "fraMainTP(1)"));
    EXPECT_FALSE(ObjectPagesShown(w, "chkNotKoorTP"));
    ASSERT_EQ(w.cboTP->count(), 3);
    EXPECT_EQ(w.cboTP->itemText(2), QStringLiteral("Объект незавершенного строительства"));
    // The chooser changes no layout in complex works.
    const bool building = ObjectPagesShown(w, "picBuilding");
    w.cboTP->setCurrentIndex(1);
    EXPECT_EQ(ObjectPagesShown(w, "picBuilding"), building);
    EXPECT_EQ(w.chkObozn2->text(), QStringLiteral("Учетный номер:"));
    EXPECT_EQ(w.chkObozn2->toolTip(), QStringLiteral("Учетный номер контура в соответствии со сведениями ЕГРН"));
    EXPECT_EQ(w.txtObozn2->toolTip(), w.chkObozn2->toolTip());
    EXPECT_EQ(w.Ctl<QCheckBox>(QStringLiteral("chkKKR_NO(1)"))->checkState(), Qt::Checked);
    EXPECT_FALSE(ObjectPagesShown(w, "cboMethod(0)")) << "complex works hide the method for every object";
    ObjectPagesMainWindow main;
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(c->TP, 1);
    EXPECT_TRUE(c->IsKKR_NO);
    EXPECT_EQ(c->Harakteristika, QStringLiteral("сведения"));
}

TEST(ObjectPages, OneBuildingIsFilledAndWrittenBack) {
    ObjectPagesMainWindow main;
    ObjectPagesProject(1, 0, 1);
    auto c = ObjectPagesContour(QStringLiteral("ОКС1"), 35);
    c->Assignation_Code = QStringLiteral("204002000000");
    c->Area = 120.5;
    c->Wall = QStringLiteral("Кирпичные\rДеревянные");
    c->YearTP = QStringLiteral("1975");
    c->YearTPtype = 1;
    c->floors = QString();
    c->Underground_Floors = QStringLiteral("1");
    c->ChKN = QStringLiteral("50:20:0010101:100");
    c->Construction_Name = QStringLiteral("Гараж");
    frmKontur w;
    ObjectPagesOpen(w, {c});
    EXPECT_EQ(w.Ctl<QComboBox>(QStringLiteral("cboAssignation_Code"))->currentText(), QStringLiteral("Жилой дом"));
    EXPECT_EQ(w.Ctl<tavText>(QStringLiteral("txtArea"))->TextDouble(), 120.5);
    auto* years = w.Ctl<QComboBox>(QStringLiteral("cboYearTP"));
    ASSERT_EQ(years->count(), 8);
    EXPECT_EQ(years->itemText(0), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(years->currentText(), QStringLiteral("1975"));
    EXPECT_TRUE(w.Ctl<QRadioButton>(QStringLiteral("optYear(1)"))->isChecked());
    auto* floors = w.Ctl<QComboBox>(QStringLiteral("cboFloors"));
    EXPECT_EQ(floors->itemText(0), QString()) << "an empty first item";
    EXPECT_EQ(floors->currentText(), QString());
    EXPECT_EQ(w.Ctl<QLineEdit>(QStringLiteral("txtChKnTP"))->text(), QStringLiteral("50:20:0010101:100"));
    EXPECT_FALSE(ObjectPagesShown(w, "cboMethod(0)"));
    EXPECT_FALSE(ObjectPagesOn(w, "tavFGCad_Number_Prev")) << "an existing object's sources are locked";
    EXPECT_EQ(w.Ctl<QLineEdit>(QStringLiteral("txtBuild_Name"))->text(), QStringLiteral("Гараж"));

    w.Ctl<QComboBox>(QStringLiteral("cboAssignation_Code"))->setCurrentIndex(1);
    w.MarkChanged(w.Control(QStringLiteral("cboAssignation_Code")));
    years->setEditText(QStringLiteral("2001"));
    w.Ctl<QLineEdit>(QStringLiteral("txtBuild_Name"))->setText(QStringLiteral("Склад"));
    w.Ctl<tavText>(QStringLiteral("txtArea"))->txt->setText(QStringLiteral("сто"));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(c->Assignation_Code, QStringLiteral("204001000000"));
    EXPECT_EQ(c->Area, 0) << "letters in the area store 0";
    EXPECT_EQ(c->Wall, QStringLiteral("Кирпичные\rДеревянные"));
    EXPECT_EQ(c->YearTP, QStringLiteral("2001"));
    EXPECT_EQ(c->YearTPtype, 1);
    EXPECT_EQ(c->floors, QString());
    EXPECT_EQ(c->Underground_Floors, QStringLiteral("1"));
    EXPECT_EQ(c->Construction_Name, QStringLiteral("Склад"));
    EXPECT_EQ(c->ChKN, QStringLiteral("50:20:0010101:100"));
}

// The block page's conclusion goes to a text document under its title.
TEST(ObjectPages, TheConclusionGoesToATextDocument) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    ObjectPagesMainWindow main;
    ObjectPagesProject(1, 0, 1);
    auto c = ObjectPagesContour(QStringLiteral("ОКС1"), 35);
    frmKontur w;
    ObjectPagesOpen(w, {c});
    w.Ctl<QPlainTextEdit>(QStringLiteral("txtConclusionTP"))->setPlainText(QStringLiteral("Отклонение DELTA"));
    auto* button = w.Ctl<QPushButton>(QStringLiteral("cmdPZtoWord"));
    ASSERT_TRUE(button->isEnabled());
    button->click();
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_TRUE(viewer.opened.first().endsWith(QStringLiteral(".odt")));
    EXPECT_TRUE(viewer.opened.first().contains(QString::fromUtf8("Заключение кадастрового инженера")));
    QString folder = home.file(QStringLiteral("odt"));
    QDir().mkpath(folder);
    ASSERT_EQ(tavZIP::UnZip(viewer.opened.first(), folder), QString());
    EXPECT_TRUE(QString::fromUtf8(testing_support::ReadBytes(folder + QStringLiteral("/content.xml")))
                    .contains(QString::fromUtf8("Отклонение ∆")));
}

// Enter in the last cell of a list grid leaves a blank row open for the next entry; OK stores the
// filled rows only (a blank row would be exported as the first wall material or an empty number).
TEST(ObjectPages, TheRowLeftOpenForEntryIsNotStored) {
    ObjectPagesMainWindow main;
    ObjectPagesProject(1, 0, 0);
    auto c = ObjectPagesContour(QStringLiteral("ОКС1"), 35);
    c->Wall = QStringLiteral("Кирпичные");
    c->Kvartal = QStringLiteral("50:20:0010101");
    c->Cad_Number_Prev = QStringLiteral("50:20:0010101:7");
    c->Parent_CadastralNumbers = QStringLiteral("50:20:0010101:5");
    frmKontur w;
    ObjectPagesOpen(w, {c});
    for (const char* name : {"tavFGwall", "tavKvartalTP", "tavFGCad_Number_Prev", "tavFGParent_CadastralNumbers"}) {
        auto* grid = w.Ctl<tavGrid>(QString::fromLatin1(name));
        ASSERT_TRUE(ObjectPagesOn(w, name)) << name;
        grid->fg()->setFocus();
        QTest::keyClick(grid->fg(), Qt::Key_Return);
        ASSERT_EQ(grid->Rows(), 2) << name << ": Enter in the last cell opens a row";
    }
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(c->Wall, QStringLiteral("Кирпичные"));
    EXPECT_EQ(c->Kvartal, QStringLiteral("50:20:0010101"));
    EXPECT_EQ(c->Cad_Number_Prev, QStringLiteral("50:20:0010101:7"));
    EXPECT_EQ(c->Parent_CadastralNumbers, QStringLiteral("50:20:0010101:5"));
}

TEST(ObjectPages, TwoBuildingsAndTheComplexWriteOnlyWhatTheyMay) {
    ObjectPagesMainWindow main;
    {
        ObjectPagesProject(1, 0, 1);
        auto a = ObjectPagesContour(QStringLiteral("ОКС1"), 35);
        auto b = ObjectPagesContour(QStringLiteral("ОКС2"), 35);
        a->Area = 10;
        b->Area = 20;
        a->Wall = QStringLiteral("Кирпичные");
        b->Wall = QStringLiteral("Деревянные");
        a->ChKN = QStringLiteral("50:20:0010101:1");
        b->ChKN = QStringLiteral("50:20:0010101:2");
        a->Kvartal = QStringLiteral("50:20:0010101");
        b->Kvartal = QStringLiteral("50:20:0010102");
        b->Assignation_Code = QStringLiteral("204003000000");
        b->floors = QStringLiteral("5");
        b->YearTP = QStringLiteral("1990");
        frmKontur w;
        ObjectPagesOpen(w, {a, b});
        for (const char* name : {"txtArea", "cboAssignation_Code", "tavFGwall", "cboYearTP", "cboFloors", "txtChKnTP",
                                 "tavKvartalTP", "tavFGParent_CadastralNumbers", "cmdFlats", "cmdMM", "cboTP"})
            EXPECT_FALSE(ObjectPagesOn(w, name)) << name;
        // A click on a locked registry field unlocks nothing: the frame has no unlocking of its own.
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(a->Area, 10);
        EXPECT_EQ(b->Area, 20);
        EXPECT_EQ(b->Wall, QStringLiteral("Деревянные"));
        EXPECT_EQ(b->ChKN, QStringLiteral("50:20:0010101:2"));
        EXPECT_EQ(b->Kvartal, QStringLiteral("50:20:0010102"));
        EXPECT_EQ(b->Assignation_Code, QStringLiteral("204003000000"));
        EXPECT_EQ(b->floors, QStringLiteral("5"));
        EXPECT_EQ(b->YearTP, QStringLiteral("1990"));
        Servis::project().collPolygons = {};
    }
    {
        ObjectPagesProject(1, 5, 0);
        auto complex = ObjectPagesContour(QStringLiteral("ЕНК"), 33);
        complex->Area = 500;
        complex->floors = QStringLiteral("3");
        complex->KeyParameters = QStringLiteral("Протяженность\t10");
        frmKontur w;
        ObjectPagesOpen(w, {complex});
        EXPECT_TRUE(ObjectPagesOn(w, "cboAssignation_Name"));
        EXPECT_TRUE(ObjectPagesOn(w, "txtConstruction_Name"));
        EXPECT_FALSE(ObjectPagesOn(w, "tavFGKeyParameters"));
        EXPECT_FALSE(ObjectPagesOn(w, "txtArea"));
        EXPECT_TRUE(w.Ctl<QLabel>(QStringLiteral("lblAssignation_Name"))->text().endsWith(QLatin1Char('*')));
        w.Ctl<QComboBox>(QStringLiteral("cboAssignation_Name"))->setEditText(QStringLiteral("Комплекс"));
        w.Ctl<QLineEdit>(QStringLiteral("txtConstruction_Name"))->setText(QStringLiteral("Завод"));
        w.Ctl<QComboBox>(QStringLiteral("cboFloors"))->setEditText(QStringLiteral("9"));
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(complex->Assignation_Name, QStringLiteral("Комплекс"));
        EXPECT_EQ(complex->Construction_Name, QStringLiteral("Завод"));
        EXPECT_EQ(complex->Area, 500);
        EXPECT_EQ(complex->floors, QStringLiteral("3"));
        EXPECT_EQ(complex->KeyParameters, QStringLiteral("Протяженность\t10"));
    }
}

TEST(ObjectPages, PremisesStructuresAndReadiness) {
    ObjectPagesMainWindow main;
    {
        // Premises: their own purposes, readiness in place of the year.
        ObjectPagesProject(1, 4, 0);
        auto c = ObjectPagesContour(QStringLiteral("П1"), 35);
        c->Assignation_Code = QStringLiteral("206002000000");
        c->Degree_Readiness = QStringLiteral("40");
        frmKontur w;
        ObjectPagesOpen(w, {c});
        auto* code = w.Ctl<QComboBox>(QStringLiteral("cboAssignation_Code"));
        ASSERT_EQ(code->count(), 3);
        EXPECT_EQ(code->currentText(), QStringLiteral("Жилое помещение"));
        EXPECT_TRUE(ObjectPagesShown(w, "fraDegree_Readiness"));
        EXPECT_FALSE(ObjectPagesShown(w, "fraYear"));
        EXPECT_FALSE(ObjectPagesShown(w, "cboFloors")) << "a plan document hides the floors beside readiness";
        auto* readiness = w.Ctl<QComboBox>(QStringLiteral("cboDegree_Readiness"));
        EXPECT_EQ(readiness->currentText(), QStringLiteral("40"));
        // Typed and OK pressed at once: the box is left first.
        w.activateWindow();
        readiness->lineEdit()->setFocus();
        readiness->setEditText(QStringLiteral("150"));
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(c->Degree_Readiness, QStringLiteral("99"));
        EXPECT_EQ(c->Assignation_Code, QStringLiteral("206002000000"));
        Servis::project().collPolygons = {};
    }
    {
        // A structure's purpose code is never written, whatever the hidden list shows.
        ObjectPagesProject(1, 1, 0);
        auto c = ObjectPagesContour(QStringLiteral("С1"), 35);
        c->Assignation_Code = QStringLiteral("204001000000");
        frmKontur w;
        ObjectPagesOpen(w, {c});
        auto* code = w.Ctl<QComboBox>(QStringLiteral("cboAssignation_Code"));
        code->addItems({QStringLiteral("-"), QStringLiteral("Жилой дом")});
        code->setCurrentIndex(1);
        w.MarkChanged(code);
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(c->Assignation_Code, QStringLiteral("204001000000"));
    }
}

TEST(ObjectPages, NumberBoxBesideThePurpose) {
    ObjectPagesSlots savedSlots;
    Servis::openers().flats = [](Servis::FlatsCall&) { return false; };
    struct Case {
        quint8 tipTP;
        qint32 kind;
        int position;
        const char* value;
        const char* shown;
        const char* label;
        bool mm;
    };
    // Kind 1 positions 1 and 3 are whole numbers; a building keeps one decimal and its label.
    const Case cases[] = {
        {1, 35, 1, "12,6", "13", "Значение (м.)", true},
        {1, 35, 3, "12,6", "13", "Значение (куб.м.)", true},
        {1, 35, 2, "12,6", "12,6", "Значение (м.)", true},
        {0, 35, 0, "12,6", "12,6", "Площадь (кв.м.)*", false},
        {0, 35, 1, "12,6", "12,6", "Площадь (кв.м.)*", true},
        {0, 35, 2, "12,6", "12,6", "Площадь (кв.м.)*", false},
        {2, 35, 1, "1", "1", "Площадь (кв.м.)*", false},
        {3, 35, 1, "1,4", "1", "Значение (м.)", false},
        {4, 35, 1, "1", "1", "Площадь (кв.м.)*", false},
        {6, 35, 1, "1", "1", "Площадь (кв.м.)*", false},
    };
    Servis::settings().bytOkruglType = 0;
    for (const Case& c : cases) {
        ObjectPagesProject(1, c.tipTP, 0);
        auto contour = ObjectPagesContour(QStringLiteral("О1"), c.kind);
        frmKontur w;
        ObjectPagesOpen(w, {contour});
        auto* list = w.Ctl<QComboBox>(QStringLiteral("cboAssignation_Code"));
        auto* box = w.Ctl<tavText>(QStringLiteral("txtArea"));
        if (list->count() < 4) {
            list->clear();
            list->addItems({QStringLiteral("-"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        }
        box->txt->setText(QString::fromUtf8(c.value));
        list->setCurrentIndex(c.position);
        ApplyAssignationCode(w);
        const QString what = QStringLiteral("kind %1 position %2").arg(c.tipTP).arg(c.position);
        EXPECT_EQ(box->txt->text(), QString::fromUtf8(c.shown)) << what.toStdString();
        EXPECT_EQ(box->intOkrugl, QString::fromUtf8(c.shown) == QString::fromUtf8(c.value) ? 1 : 0) << what.toStdString();
        EXPECT_EQ(w.Ctl<QLabel>(QStringLiteral("lblArea"))->text(), QString::fromUtf8(c.label)) << what.toStdString();
        EXPECT_EQ(ObjectPagesOn(w, "cmdMM"), c.mm) << what.toStdString();
        if (c.tipTP == 1 && c.position == 1) {
            // A typed 4.4 becomes 4 on leaving.
            w.activateWindow();
            box->txt->setFocus();
            box->txt->setText(QStringLiteral("4,4"));
            w.cmdPrinat->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(box->txt->text(), QStringLiteral("4"));
        }
        Servis::project().collPolygons = {};
    }

    // The part's list in the object-part state: the value's unit by position.
    ObjectPagesProject(1, 3, 0);
    auto part = ObjectPagesContour(QStringLiteral("ч1"), 58);
    frmKontur w;
    if (!w.Control(QStringLiteral("cboAssignation_CodeCh"))) {
        QWidget* sub = w.Control(QStringLiteral("fraSub"));
        auto* list = new QComboBox(sub);
        list->setObjectName(QStringLiteral("cboAssignation_CodeCh"));
        auto* box = new tavText(sub);
        box->setObjectName(QStringLiteral("txtAreaCh"));
        auto* label = new QLabel(sub);
        label->setObjectName(QStringLiteral("lblAreaCh"));
        for (QWidget* c : std::initializer_list<QWidget*>{list, box, label}) w.RegisterControl(c, sub);
    }
    ObjectPagesOpen(w, {part});
    ASSERT_EQ(w.pageState(), PageObjectPart);
    auto* list = w.Ctl<QComboBox>(QStringLiteral("cboAssignation_CodeCh"));
    list->clear();
    list->addItems({QStringLiteral("-"), QStringLiteral("a"), QStringLiteral("b")});
    for (const auto& [position, label] : {std::pair{2, "Значение (кв.м.)"}, std::pair{1, "Значение (м.)"}}) {
        list->setCurrentIndex(position);
        ApplyAssignationCode(w);
        EXPECT_EQ(w.Ctl<QLabel>(QStringLiteral("lblAreaCh"))->text(), QString::fromUtf8(label)) << position;
    }
}

TEST(ObjectPages, StructurePurpose) {
    ObjectPagesMainWindow main;
    ObjectPagesProject(1, 1, 0);
    auto c = ObjectPagesContour(QStringLiteral("С1"), 35);
    c->Assignation_Name = QStringLiteral("Мост пешеходный");
    frmKontur w;
    ObjectPagesOpen(w, {c});
    auto* purpose = w.Ctl<QComboBox>(QStringLiteral("cboAssignation_Name"));
    EXPECT_EQ(purpose->count(), 52);
    EXPECT_EQ(purpose->itemText(51), QStringLiteral("Иное сооружение ( )"));
    EXPECT_EQ(purpose->currentText(), QStringLiteral("Мост пешеходный")) << "the contour's own text stays";
    EXPECT_EQ(purpose->maxVisibleItems(), 27);
    const QString long251(251, QChar(u'я'));
    purpose->lineEdit()->setText(long251);
    EXPECT_EQ(purpose->lineEdit()->palette().color(QPalette::Text), Servis::MarkColor(false));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(c->Assignation_Name, long251);
}

TEST(ObjectPages, RegistryAndImages) {
    ObjectPagesMainWindow main;
    struct Case {
        quint8 type, tipTP, works;
        bool newSchema;
        bool formed;
        const char* filter;
    };
    const Case cases[] = {{1, 0, 0, false, true, "*.pdf"}, {1, 1, 1, false, false, "*.jpg"}, {1, 1, 1, true, false, "*.pdf"}};
    for (const Case& c : cases) {
        ObjectPagesProject(c.type, c.tipTP, c.works);
        Servis::settings().bytVersionSchemaTP = c.newSchema ? 2 : 0;
        auto contour = ObjectPagesContour(QStringLiteral("О1"), 35);
        contour->Method = QStringLiteral("2");
        contour->Cad_Number_Prev = QStringLiteral("50:20:0010101:5");
        frmKontur w;
        ObjectPagesOpen(w, {contour});
        EXPECT_EQ(ObjectPagesShown(w, "cboMethod(0)"), c.formed);
        EXPECT_EQ(ObjectPagesShown(w, "txtChKnTP"), !c.formed);
        EXPECT_EQ(ObjectPagesOn(w, "tavFGCad_Number_Prev"), c.formed);
        auto* diagram = w.Ctl<tavGrid>(QStringLiteral("tavFGDiagramTP"));
        EXPECT_EQ(diagram->Filter(), QString::fromLatin1(c.filter));
        EXPECT_EQ(diagram->ColumnFormat(2).DefaultValue, QStringLiteral("1:100")) << "a new drawing row's scale";
        EXPECT_EQ(w.ssUchData->tabText(8), QStringLiteral("Образы, измерения и расчеты"));
        if (c.formed) {
            EXPECT_EQ(w.Ctl<QComboBox>(QStringLiteral("cboMethod(0)"))->currentText(), QStringLiteral("Объединение"));
        }
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(contour->Cad_Number_Prev, QStringLiteral("50:20:0010101:5"));
        EXPECT_EQ(contour->Method, QStringLiteral("2"));
        Servis::project().collPolygons = {};
    }

    // A circle: new bounds after its radius changes; a contour heading no block has no images frame.
    ObjectPagesProject(1, 1, 0);
    auto circle = std::make_shared<tavPolygon>();
    circle->Name = QStringLiteral("Опора");
    circle->SetTipPod(90);
    circle->AddTochka(QStringLiteral("1"), 100, 200);
    circle->SetR(5);
    Servis::project().collPolygons.Add(circle);
    circle->KalkMaxMin(true);
    frmKontur w;
    ObjectPagesOpen(w, {circle});
    ASSERT_EQ(w.pageState(), PageBuilding);
    ASSERT_TRUE(ObjectPagesShown(w, "txtR"));
    auto* r = w.Ctl<tavText>(QStringLiteral("txtR"));
    r->txt->setText(QStringLiteral("7"));
    w.MarkChanged(r);
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_DOUBLE_EQ(circle->r, 7);
    EXPECT_DOUBLE_EQ(circle->maxX - circle->minX, 14);

    auto head = ObjectPagesContour(QStringLiteral("ОКС2"), 35);
    auto second = ObjectPagesContour(QStringLiteral("ОКС2/2"), 35, 1);
    frmKontur notHead;
    ObjectPagesOpen(notHead, {second});
    EXPECT_FALSE(ObjectPagesShown(notHead, "fraObraz"));
    EXPECT_EQ(notHead.ssUchData->tabText(8), QStringLiteral("Измерения и расчеты"));
}

TEST(ObjectPages, BlockPage) {
    ObjectPagesMainWindow main;
    ObjectPagesSlots savedSlots;
    testing_support::TempHome home;
    // A complex's entry: documents read-only, the inclusion flag only for changes.
    ObjectPagesProject(1, 5, 0);
    auto complex = ObjectPagesContour(QStringLiteral("ЕНК"), 33);
    auto entry = ObjectPagesContour(QStringLiteral("ОКС1"), 35);
    auto part = ObjectPagesContour(QStringLiteral("ч1"), 58, 1);
    entry->InsertEntryENK = true;
    entry->Conclusion = QStringLiteral("Старый");
    {
        frmKontur w;
        ObjectPagesOpen(w, {entry});
        ASSERT_TRUE(w.ssUchData->isTabVisible(7));
        EXPECT_EQ(w.ssUchData->tabText(7), QStringLiteral("Блок ЕНК"));
        auto* grid = w.Ctl<tavGrid>(QStringLiteral("tavFGdocumentsTP"));
        EXPECT_EQ(grid->FormatString(), QStringLiteral(" |<Наименование|<Реквизиты|<Листов"));
        EXPECT_FALSE(ObjectPagesOn(w, "tavFGdocumentsTP"));
        EXPECT_FALSE(ObjectPagesShown(w, "chkInsertEntryENK")) << "kind of works 0";
        EXPECT_FALSE(ObjectPagesOn(w, "cmdDocumentsTP")) << "no document slot";
        // Two marked phrases are appended after a line break.
        Servis::StoreSettingList(QStringLiteral("PzPm"), QStringLiteral("strPzPmTemplate"),
                                 QStringLiteral("Первая\tq\rВторая\tq\rТретья\tq"));
        {
            ScopedModalRunner runner([](QDialog& d) {
                auto& g = static_cast<frmGrid&>(d);
                g.tavFG->TextMatrix(1, 2, QStringLiteral("ю"));
                g.tavFG->TextMatrix(3, 2, QStringLiteral("ю"));
                g.cmdPrinat->click();
            });
            w.Ctl<QPushButton>(QStringLiteral("cmdPZ"))->click();
        }
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(entry->Conclusion, QStringLiteral("Старый\r\nПервая\r\nТретья"));
        EXPECT_TRUE(entry->InsertEntryENK) << "the hidden flag keeps its value";
    }
    for (const auto& other : {complex, part}) {
        frmKontur w;
        ObjectPagesOpen(w, {other});
        EXPECT_FALSE(w.ssUchData->isTabVisible(7)) << other->Name.toStdString();
    }
    // The documents slot: context 15, the grid shows the list handed back.
    QList<int> contexts;
    tavDocument act;
    act.strCode = QStringLiteral("558101010000");
    act.strName = QStringLiteral("Акт");
    act.strNumber = QStringLiteral("12");
    const QString actLine = act.Save();
    Servis::openers().documents = [&contexts, actLine](Servis::DocumentsCall& call) {
        contexts << call.bytStatus;
        call.strDocumentsCurrent = actLine;
        return true;
    };
    Servis::project().bytCodeTypeTP = 1;
    {
        frmKontur w;
        ObjectPagesOpen(w, {entry});
        EXPECT_TRUE(ObjectPagesShown(w, "chkInsertEntryENK")) << "changes of an existing entry";
        ASSERT_TRUE(ObjectPagesOn(w, "cmdDocumentsTP"));
        w.Ctl<QPushButton>(QStringLiteral("cmdDocumentsTP"))->click();
        EXPECT_EQ(contexts, QList<int>{15});
        EXPECT_EQ(w.Ctl<tavGrid>(QStringLiteral("tavFGdocumentsTP"))->Rows(), 2);
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(entry->Documents, actLine);
    }
    // A new-schema technical plan: with two blocks each head shows the conclusion alone.
    Servis::project().collPolygons = {};
    ObjectPagesProject(1, 0, 0);
    Servis::settings().bytVersionSchemaTP = 2;
    auto first = ObjectPagesContour(QStringLiteral("ОКС1"), 35);
    {
        frmKontur w;
        ObjectPagesOpen(w, {first});
        EXPECT_FALSE(w.ssUchData->isTabVisible(7)) << "one block";
    }
    auto secondHead = ObjectPagesContour(QStringLiteral("ОКС2"), 35);
    for (const auto& head : {first, secondHead}) {
        frmKontur w;
        ObjectPagesOpen(w, {head});
        ASSERT_TRUE(w.ssUchData->isTabVisible(7));
        EXPECT_EQ(w.ssUchData->tabText(7), QStringLiteral("Заключение"));
        EXPECT_FALSE(ObjectPagesShown(w, "cmdDocumentsTP"));
        EXPECT_FALSE(ObjectPagesShown(w, "tavFGdocumentsTP"));
    }
}

TEST(ObjectPages, PremisesAndParkingSpacesOnTheirSlot) {
    ObjectPagesMainWindow main;
    ObjectPagesSlots savedSlots;
    {
        ObjectPagesProject(1, 0, 0);
        auto c = ObjectPagesContour(QStringLiteral("ОКС1"), 40);
        frmKontur w;
        ObjectPagesOpen(w, {c});
        EXPECT_FALSE(ObjectPagesOn(w, "cmdFlats")) << "no premises slot";
        EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdFlats"))->toolTip(), QStringLiteral("Недоступно в этой версии"));
        Servis::project().collPolygons = {};
    }
    QList<std::pair<QString, bool>> handed;
    Servis::openers().flats = [&handed](Servis::FlatsCall& call) {
        handed.append({call.strFlatsCache, call.IsMM});
        call.strFlatsCache = call.IsMM ? QStringLiteral("м1") : QStringLiteral("п1");
        return true;
    };
    ObjectPagesProject(1, 0, 0);
    auto c = ObjectPagesContour(QStringLiteral("ОКС1"), 40);
    c->Flats = QStringLiteral("помещения");
    c->MM = QStringLiteral("места");
    c->Assignation_Code = QStringLiteral("204001000000");
    frmKontur w;
    ObjectPagesOpen(w, {c});
    ASSERT_TRUE(ObjectPagesOn(w, "cmdFlats"));
    ASSERT_TRUE(ObjectPagesOn(w, "cmdMM")) << "a formed building at position 1";
    w.Ctl<QPushButton>(QStringLiteral("cmdFlats"))->click();
    w.Ctl<QPushButton>(QStringLiteral("cmdMM"))->click();
    EXPECT_EQ(handed, (QList<std::pair<QString, bool>>{{"помещения", false}, {"места", true}}));
    EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdFlats"))->text(), QStringLiteral("Изменить помещения..."));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(c->Flats, QStringLiteral("п1"));
    EXPECT_EQ(c->MM, QStringLiteral("м1"));
}

// An untouched OK keeps what the page did not show or may not write.
TEST(ObjectPages, UntouchedOkKeepsEachContoursOwnValues) {
    ObjectPagesMainWindow main;
    ObjectPagesSlots savedSlots;
    Servis::openers().address = [](Servis::AddressCall& call) {
        call.blnOk = true;
        return true;
    };
    struct Case {
        const char* what;
        std::function<void()> project;
        std::function<QList<std::shared_ptr<tavPolygon>>()> contours;
        std::function<void(const QList<std::shared_ptr<tavPolygon>>&)> check;
    };
    const auto note = [](const char* text) {
        auto a = std::make_shared<tavAddress>();
        a->Note = QString::fromUtf8(text);
        return a;
    };
    const Case cases[] = {
        {"two buildings: the no-export flag and the permitted uses", [] { ObjectPagesProject(1, 0, 1); },
         [] {
             auto a = ObjectPagesContour(QStringLiteral("ОКС1"), 35);
             auto b = ObjectPagesContour(QStringLiteral("ОКС2"), 35);
             a->UtilizationTP = QStringLiteral("склад");
             b->NotIzmer = true;
             b->UtilizationTP = QStringLiteral("магазин");
             return QList{a, b};
         },
         [](const auto& l) {
             EXPECT_FALSE(l[0]->NotIzmer);
             EXPECT_TRUE(l[1]->NotIzmer);
             EXPECT_EQ(l[1]->UtilizationTP, QStringLiteral("магазин"));
         }},
        {"two structures: the address", [] { ObjectPagesProject(1, 1, 1); },
         [note] {
             auto a = ObjectPagesContour(QStringLiteral("С1"), 35);
             auto b = ObjectPagesContour(QStringLiteral("С2"), 35);
             a->AddressObj = note("первый");
             b->AddressObj = note("второй");
             return QList{a, b};
         },
         [](const auto& l) { EXPECT_EQ(l[1]->AddressObj->Note, QStringLiteral("второй")); }},
        {"a technical plan's hidden complex-works flags", [] { ObjectPagesProject(1, 0, 1); },
         [] {
             auto a = ObjectPagesContour(QStringLiteral("ОКС1"), 35);
             a->IsKKR_NO = true;
             a->IsSpecifyParcelApproximal = true;
             return QList{a};
         },
         [](const auto& l) {
             EXPECT_TRUE(l[0]->IsKKR_NO);
             EXPECT_TRUE(l[0]->IsSpecifyParcelApproximal);
         }},
        {"a contour heading no block: its images", [] { ObjectPagesProject(1, 0, 1); },
         [] {
             ObjectPagesContour(QStringLiteral("ОКС1"), 35);
             auto b = ObjectPagesContour(QStringLiteral("ОКС1/2"), 35, 1);
             b->DiagramTP = QStringLiteral("\\чертеж.pdf\t1:100");
             b->SchemeGeodesicTP = QStringLiteral("\\схема.pdf");
             b->SchemeDispositionTP = QStringLiteral("\\расположение.pdf");
             return QList{b};
         },
         [](const auto& l) {
             EXPECT_EQ(l[0]->DiagramTP, QStringLiteral("\\чертеж.pdf\t1:100"));
             EXPECT_EQ(l[0]->SchemeGeodesicTP, QStringLiteral("\\схема.pdf"));
             EXPECT_EQ(l[0]->SchemeDispositionTP, QStringLiteral("\\расположение.pdf"));
         }},
        {"complex works: the building's name", [] { ObjectPagesProject(4); },
         [] {
             auto a = ObjectPagesContour(QStringLiteral("ОКС1"), 40);
             a->Construction_Name = QStringLiteral("Школа");
             return QList{a};
         },
         [](const auto& l) { EXPECT_EQ(l[0]->Construction_Name, QStringLiteral("Школа")); }},
        {"a purpose and a method missing from their tables", [] { ObjectPagesProject(1, 0, 0); },
         [] {
             auto a = ObjectPagesContour(QStringLiteral("ОКС1"), 40);
             a->Assignation_Code = QStringLiteral("204099000000");
             a->Method = QStringLiteral("9");
             return QList{a};
         },
         [](const auto& l) {
             EXPECT_EQ(l[0]->Assignation_Code, QStringLiteral("204099000000"));
             EXPECT_EQ(l[0]->Method, QStringLiteral("9"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::project().collPolygons = {};
        c.project();
        const auto contours = c.contours();
        frmKontur w;
        ObjectPagesOpen(w, contours);
        ASSERT_TRUE(w.cmdPrinat_Click());
        c.check(contours);
    }
}
