// The agreement entries editor (kinds, fields, the letter) and the permitted uses editor (the
// required label, the classifier code it keeps, sizes, ancillary uses).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "controls/grid/grid_control.h"
#include "controls/record_list_frame.h"
#include "controls/tav_text.h"
#include "landuse_test_support.h"
#include "model/records/coordination.h"
#include "model/records/document.h"
#include "model/land_use/permited.h"
#include "model/records/record_lists.h"
#include "view/landuse/frm_coordination.h"
#include "view/landuse/frm_permited.h"

using namespace landuse_testing;

namespace {

QString CoordinationLine(quint8 kind, const QString& name) {
    tavCoordination c;
    c.bytCoordination = kind;
    c.SetName(name);
    return c.Save();
}

std::unique_ptr<frmCoordination> OpenCoordination(const QString& text) {
    auto d = std::make_unique<frmCoordination>();
    d->strCoordinationsCache = text;
    d->Form_Load();
    return d;
}

TEST(Coordination, BlankPiecesArePassedOverAndOkJoinsTheEntriesByOneSeparator) {
    const QChar gs(29);
    const QString a = CoordinationLine(0, U("Администрация"));
    const QString b = CoordinationLine(1, U("-"));
    auto d = OpenCoordination(a + gs + QStringLiteral("-") + gs + gs + b);
    EXPECT_EQ(d->fraChanges->lst->count(), 2);
    d->cmdPrinat_Click();
    EXPECT_EQ(d->strCoordinationsCache, a + gs + b);
}

TEST(Coordination, FieldsFollowTheSelectionAndTheKind) {
    auto d = OpenCoordination(CoordinationLine(0, U("Орган")) + QChar(29) + CoordinationLine(1, U("-")));
    QListWidget* lst = d->fraChanges->lst;
    lst->selectAll();
    for (QWidget* w : std::initializer_list<QWidget*>{d->txtName, d->txtFamilyName, d->txtAppointment, d->cmdDocument})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    lst->clearSelection();
    lst->setCurrentRow(1);
    lst->item(1)->setSelected(true);
    EXPECT_TRUE(d->optCoordination[1]->isChecked());
    EXPECT_TRUE(d->cmdDocument->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{d->txtName, d->txtFamilyName, d->txtFirstName, d->txtPatronymic,
                                                      d->txtAppointment})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(d->optCoordination[0]->isEnabled());
    // Choosing kind 0 stores it and turns the fields round.
    d->optCoordination[0]->click();
    EXPECT_TRUE(d->txtName->isEnabled());
    EXPECT_FALSE(d->cmdDocument->isEnabled());
    EXPECT_EQ(d->Coordinations().Item(2)->bytCoordination, 0);
}

TEST(Coordination, AClearedNameListsAsDashWhileTheBoxStaysEmpty) {
    auto d = OpenCoordination(CoordinationLine(0, U("Орган")));
    d->txtName->setText(QStringLiteral("  "));
    EXPECT_EQ(d->fraChanges->lst->item(0)->text(), QStringLiteral("-"));
    EXPECT_EQ(d->txtName->text(), QStringLiteral("  "));
    d->txtFamilyName->setText(U(" Иванов "));
    EXPECT_EQ(d->Coordinations().Item(1)->strFamilyName, U("Иванов"));
}

TEST(Coordination, TheLetterEditorCancelledKeepsTheLetterAcceptedEmptyGivesANewOne) {
    ScopedOpeners openers;
    tavCoordination c;
    c.bytCoordination = 1;
    c.Document->strNumber = QStringLiteral("12-34");
    int calls = 0;
    bool accept = false;
    Servis::openers().documents = [&](Servis::DocumentsCall& call) {
        ++calls;
        EXPECT_EQ(call.bytStatus, 10);
        EXPECT_EQ(call.collDocuments.Count(), 1);
        EXPECT_EQ(call.collDocuments.Item(1)->strNumber, QStringLiteral("12-34"));
        if (!accept) return false;
        call.collDocuments = Servis::DocumentList();
        call.bytStatus = 101;
        return true;
    };
    auto d = OpenCoordination(c.Save());
    d->cmdDocument_Click();
    EXPECT_EQ(d->Coordinations().Item(1)->Document->strNumber, QStringLiteral("12-34"));
    EXPECT_NE(d->cmdDocument->text(), U("Реквизиты письма..."));
    accept = true;
    d->cmdDocument_Click();
    ASSERT_TRUE(d->Coordinations().Item(1)->Document);
    EXPECT_EQ(d->Coordinations().Item(1)->Document->strNumber, QString());
    EXPECT_EQ(d->cmdDocument->text(), U("Реквизиты письма..."));
    EXPECT_EQ(calls, 2);
}

// ---- permitted uses ----

class Permited : public ::testing::Test {
protected:
    void SetUp() override {
        tavXSD::dicts().dicUtilizations =
            Table({{"-", "-"}, {"Жилая застройка", "2.0"}, {"Отдых", "5.0"}, {"Склады", "6.9"}});
    }
    static std::unique_ptr<frmPermited> Open(const QString& text) {
        auto d = std::make_unique<frmPermited>();
        d->strPermitedsCache = text;
        d->Form_Load();
        return d;
    }
};

TEST_F(Permited, TheRequiredLabelIsTheClassifiersExactlyInAMapPlanZoneOfTheSecondSchema) {
    struct Case {
        quint8 type, objectKP, schema;
        bool byClassifier;
    };
    const Case cases[] = {{3, 0, 1, true}, {3, 2, 1, true}, {3, 3, 1, false}, {3, 0, 0, false}, {0, 0, 1, false}};
    for (const Case& c : cases) {
        Servis::project().bytProjectType = c.type;
        Servis::project().bytObjectKP = c.objectKP;
        Servis::settings().bytVersionSchemaKP2 = c.schema;
        auto d = Open(QString());
        EXPECT_EQ(d->lblLandUse->text().endsWith(u'*'), c.byClassifier) << int(c.type) << int(c.objectKP);
        EXPECT_EQ(d->lblPermittedUse->text().endsWith(u'*'), !c.byClassifier) << int(c.type) << int(c.objectKP);
        EXPECT_EQ(d->lblLandUse->font().underline(), c.byClassifier);
    }
}

TEST_F(Permited, AddListsTheNewUseAndTypingReplacesTheDash) {
    auto d = Open(QString());
    d->fraPermiteds->cmdAdd_Click();
    QListWidget* lst = d->fraPermiteds->lst;
    EXPECT_EQ(lst->item(0)->text(), U("Основной вид разрешенного использования: -"));
    d->txtPermittedUse->setText(U("Магазины"));
    EXPECT_EQ(lst->item(0)->text(), U("Основной вид разрешенного использования: Магазины"));
    // A classifier row changes the code, not the line.
    d->cboLandUse->setCurrentIndex(2);
    d->cboLandUse_Click();
    EXPECT_EQ(lst->item(0)->text(), U("Основной вид разрешенного использования: Магазины"));
    EXPECT_EQ(d->Permiteds().Item(1)->strLandUse, QStringLiteral("5.0"));
}

TEST_F(Permited, ACodeTheClassifierLacksIsShownAndSurvivesAnUntouchedOk) {
    tavPermited p;
    p.strLandUse = QStringLiteral("13.2");
    const QString line = p.Save();
    auto d = Open(line);
    EXPECT_EQ(d->cboLandUse->currentText(), U("13.2 (нет в классификаторе)"));
    d->cmdPrinat_Click();
    EXPECT_EQ(d->strPermitedsCache, line);
    // Picking a row replaces it.
    auto e = Open(line);
    e->cboLandUse->setCurrentIndex(1);
    e->cboLandUse_Click();
    EXPECT_EQ(e->Permiteds().Item(1)->strLandUse, QStringLiteral("2.0"));
}

TEST_F(Permited, AnAncillaryUseShowsNeitherKindAndKeepsItsKind) {
    tavPermited p;
    p.bytPermitedPrimary = 2;
    auto d = Open(p.Save());
    EXPECT_FALSE(d->optPermitedPrimary[0]->isChecked());
    EXPECT_FALSE(d->optPermitedPrimary[1]->isChecked());
    d->txtPermittedUse->setText(U("Гаражи"));
    EXPECT_EQ(d->Permiteds().Item(1)->bytPermitedPrimary, 2);
    d->optPermitedPrimary[1]->click();
    EXPECT_EQ(d->Permiteds().Item(1)->bytPermitedPrimary, 1);
}

TEST_F(Permited, SizesAndAncillaryUsesAreStored) {
    auto d = Open(tavPermited().Save());
    d->txtLimitSizeMin->setText(QStringLiteral("abc"));
    d->txtLimitSizeMax->setText(QStringLiteral("1500,5"));
    const PermitedPtr p = d->Permiteds().Item(1);
    EXPECT_EQ(p->dblLimitSizeMin, 0);
    EXPECT_EQ(p->dblLimitSizeMax, 1500.5);
    const QString rows = U("Гаражи\tСклады\rКиоски\tОтдых");
    d->tavFGPermitedAncillary->Clip(rows);
    emit d->tavFGPermitedAncillary->LostFocusMy();
    EXPECT_EQ(p->strPermitedAncillary, rows);
    d->tavFGPermitedAncillary->Clip(QString());
    d->cmdPrinat_Click();
    EXPECT_EQ(p->strPermitedAncillary, QString());
}

TEST_F(Permited, TwoUsesWithTheSecondShown) {
    tavPermited a;
    a.SetPermittedUse(U("Для индивидуального жилищного строительства"));
    a.strLandUse = QStringLiteral("2.0");
    a.dblLimitSizeMin = 400;
    a.dblLimitSizeMax = 1500;
    tavPermited b;
    b.bytPermitedPrimary = 1;
    b.SetPermittedUse(U("Магазины"));
    b.strLandUse = QStringLiteral("13.2");
    b.strPermitedAncillary = U("Гаражи\tСклады");
    auto d = Open(a.Save() + QChar(29) + b.Save());
    QListWidget* lst = d->fraPermiteds->lst;
    lst->clearSelection();
    lst->setCurrentRow(1);
    lst->item(1)->setSelected(true);
    EXPECT_TRUE(d->optPermitedPrimary[1]->isChecked());
    EXPECT_EQ(d->txtPermittedUse->text(), U("Магазины"));
    EXPECT_EQ(d->tavFGPermitedAncillary->Clip2(), U("Гаражи\tСклады"));
    SaveWindowPicture(*d, QStringLiteral("frm-permited.png"));
}

}  // namespace
