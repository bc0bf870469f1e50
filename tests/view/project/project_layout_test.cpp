// The project dialog's layout by project type, the map-plan variants, the facts and hooks it
// installs while shown, and the field handlers that keep dependent controls in step.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "common/project_facts.h"
#include "common/project_state.h"
#include "common/validators.h"
#include "controls/grid/grid_control.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/document.h"
#include "project/undo.h"
#include "project_test_support.h"

using namespace project_testing;

namespace {

QList<int> VisibleTabs(const frmProject& f) {
    QList<int> out;
    for (int i = 0; i < f.sstProject->count(); ++i)
        if (f.sstProject->isTabVisible(i)) out.append(i);
    return out;
}

}  // namespace

TEST(ProjectLayout, EachTypeShowsItsTabsFramesAndCaptions) {
    struct Case {
        int type;
        QList<int> tabs;
        const char* pz;
        bool ish, schema, dogovor, pzList;
    };
    const Case cases[] = {
        {0, {0, 1, 5, 6}, "Заключение", true, true, true, false},
        {1, {0, 2, 6}, "Заключение", true, false, true, false},
        {2, {0, 3, 6}, "Пояснительная записка", true, false, false, false},
        {3, {0, 4, 6}, "Особые отметки", false, false, false, false},
        {4, {0, 1, 5, 6}, "Пояснения к разделу", true, false, false, true},
    };
    Servis::project().blnIsMapPlan = true;  // the map-plan variant of type 3
    for (const Case& c : cases) {
        Servis::project().bytProjectType = static_cast<quint8>(c.type);
        OpenProjectDialog([&](frmProject& f) {
            SCOPED_TRACE(c.type);
            EXPECT_EQ(VisibleTabs(f), c.tabs);
            EXPECT_EQ(f.lblPZ->text(), S(c.pz));
            EXPECT_EQ(!f.fraIsh->isHidden(), c.ish);
            EXPECT_EQ(!f.cmdSchemaParcels->isHidden(), c.schema);
            EXPECT_EQ(!f.fraDogovor->isHidden(), c.dogovor);
            EXPECT_EQ(!f.cboPZ->isHidden(), c.pzList);
            EXPECT_EQ(f.cmdKIadditional->isEnabled(), c.type == 4);
            if (c.type == 0 || c.type == 4) {
                EXPECT_EQ(f.sstProject->tabText(1), c.type == 4 ? S("Комплексные работы") : S("Межевой план"));
            }
            if (c.type == 4) {
                EXPECT_EQ(f.tavFGScheme_Disposition_Parcels->FormatString(), S(" |<Схема границ земельных участков*"));
                EXPECT_EQ(f.tavFGDiagram_Parcels_SubParcels->FormatString(),
                          S(" |<Заключение (заключения) согласительной комиссии"));
                EXPECT_EQ(f.tavFGAgreement_Document->FormatString(),
                          S(" |<Акт (акты) согласования местоположения границ земельных участков"));
            }
            f.cmdClose_Click();
        });
    }
}

TEST(ProjectLayout, BoundaryPlanComesBackAfterATechnicalPlan) {
    OpenProjectDialog([](frmProject& f) {
        f.cboProjectType->setCurrentIndex(4);
        f.cboProjectType->setCurrentIndex(1);
        EXPECT_EQ(VisibleTabs(f), (QList<int>{0, 2, 6}));
        f.cboProjectType->setCurrentIndex(0);
        EXPECT_EQ(VisibleTabs(f), (QList<int>{0, 1, 5, 6}));
        EXPECT_EQ(f.sstProject->tabText(1), S("Межевой план"));
        EXPECT_FALSE(f.picMP->isHidden());
        EXPECT_TRUE(f.picKKR->isHidden());
        EXPECT_EQ(f.tavFGScheme_Disposition_Parcels->FormatString(), S(" |<Схема расположения земельных участков"));
        f.sstProject->setCurrentIndex(2);  // as the keyboard may: a hidden tab gives way to the next shown
        EXPECT_EQ(f.sstProject->currentIndex(), 5);
        f.cmdClose_Click();
    });
}

TEST(ProjectLayout, BoundaryDescriptionFollowsTheObjectKindAndSchemaVersion) {
    Servis::project().bytProjectType = 3;
    Servis::project().blnIsMapPlan = false;
    Servis::project().bytObjectKP = 1;  // territorial zone: no schema
    OpenProjectDialog([](frmProject& f) {
        EXPECT_TRUE(f.cmdClient->isHidden());
        EXPECT_TRUE(f.txtZakazchik->isHidden());
        for (QPushButton* b : {f.cmdDeclarantKP, f.cmdDocumentTitleKP, f.cmdDocumentMapPlan, f.cmdCoordinations})
            EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
        EXPECT_EQ(f.lblAttention->text(), S("Внимание! Для выбранного объекта отсутствует XML-схема описания границ"));
        EXPECT_EQ(f.sstProject->tabText(4), S("Описание границ"));

        Servis::settings().bytVersionSchemaKP2 = 1;
        f.cboKP->setCurrentIndex(2);  // economic zone
        EXPECT_EQ(f.lblAttention->text(), QString());
        EXPECT_FALSE(f.cmdClient->isHidden());
        Servis::settings().bytVersionSchemaKP2 = 0;
        f.cboKP->setCurrentIndex(1);
        f.cboKP->setCurrentIndex(2);
        EXPECT_EQ(f.lblAttention->text(), S("Внимание! Для выбранного объекта невозможно подготовить описание границ"));

        f.cboProjectType->setCurrentIndex(0);
        EXPECT_EQ(f.lblAttention->text(), QString());
        EXPECT_FALSE(f.cmdClient->isHidden());

        f.cboKP->setCurrentIndex(-1);
        EXPECT_TRUE(f.IsKPzone());
        f.cmdClose_Click();
    });
}

TEST(ProjectHooks, FactsAndWorkingCopiesFollowTheDialogOnlyWhileShown) {
    Servis::Project& p = Servis::project();
    p.bytProjectType = 0;
    p.bytTipTP = 2;
    bool copiesWhileShown = false;
    OpenProjectDialog([&](frmProject& f) {
        f.cboProjectType->setCurrentIndex(1);
        f.cboTP->setCurrentIndex(4);
        const Servis::ProjectFacts facts = Servis::CurrentProjectFacts();
        EXPECT_EQ(facts.bytProjectType, 1);
        EXPECT_EQ(facts.bytTipTP, 4);
        copiesWhileShown = static_cast<bool>(Servis::openers().projectCopies);
        if (copiesWhileShown) {
            EXPECT_EQ(Servis::openers().projectCopies().strCategoryDocumentServis, &f.strCategoryDocumentServis);
        }
        f.cmdClose_Click();
    });
    EXPECT_TRUE(copiesWhileShown);
    EXPECT_FALSE(Servis::openers().projectCopies);
    EXPECT_EQ(Servis::CurrentProjectFacts().bytProjectType, 0);
    EXPECT_EQ(Servis::CurrentProjectFacts().bytTipTP, 2);
}

TEST(ProjectHooks, SchemeButtonNeedsItsSlotAndItsEditSurvivesCancel) {
    ProjectMain main;
    OpenProjectDialog([](frmProject& f) {
        EXPECT_FALSE(f.cmdSchemaParcels->isEnabled());
        EXPECT_EQ(f.cmdSchemaParcels->toolTip(), S("Недоступно в этой версии"));
        f.cmdClose_Click();
    });
    Servis::openers().schemaParcels = [](QString& text) {
        text = S("схема");
        return true;
    };
    OpenProjectDialog([](frmProject& f) {
        EXPECT_TRUE(f.cmdSchemaParcels->isEnabled());
        f.cmdSchemaParcels->click();
        EXPECT_EQ(Servis::project().strSchemaParcels, S("схема"));
        f.cmdClose_Click();
    });
    Servis::openers().schemaParcels = nullptr;
    EXPECT_EQ(Servis::project().strSchemaParcels, S("схема"));
    EXPECT_TRUE(main.modified);  // closing the program asks to save it
}

TEST(ProjectHandlers, WorkKindLengthAreaOptionAndLandCategory) {
    SetDefaultLandCategories();
    OpenProjectDialog([](frmProject& f) {
        f.txtVidRabot->setPlainText(QString(4001, u'а'));
        EXPECT_EQ(f.txtVidRabot->palette().color(QPalette::Text), Servis::MarkColor(false));
        f.txtVidRabot->setPlainText(QString(4000, u'а'));
        EXPECT_EQ(f.txtVidRabot->palette().color(QPalette::Text), Servis::MarkColor(true));

        f.txtAreaKP->setTextDouble(5);
        EXPECT_TRUE(f.chkAutoAreaKP->isHidden());
        f.txtAreaKP->setTextDouble(0);
        EXPECT_FALSE(f.chkAutoAreaKP->isHidden());
        EXPECT_EQ(f.chkAutoAreaKP->text(), S("Рассчитывать площадь автоматически"));

        f.cboZemli->setCurrentIndex(2);
        f.cboZemli->setCurrentIndex(0);
        EXPECT_EQ(f.lblMt->text(), S("Mt: 0,1"));
        f.cmdClose_Click();
    });
}

TEST(ProjectHandlers, FormulaFillsAZeroErrorAsTwoSteps) {
    Servis::settings().strSKPformulaValue = S("Mt = 0,1\t0,1\rMt = 0,2\t0,2");
    OpenProjectDialog([](frmProject& f) {
        ASSERT_EQ(f.cboSKPformulaProject->count(), 3);
        f.RememberComboUndoValue(f.cboSKPformulaProject);
        f.cboSKPformulaProject->setCurrentIndex(0);
        f.cboSKPformulaProject_Click();
        EXPECT_EQ(f.txtSKPproject->TextDouble(), 0);
        EXPECT_EQ(f.collUndo().Count(), 0);

        f.cboSKPformulaProject->setCurrentIndex(2);
        f.cboSKPformulaProject_Click();
        EXPECT_DOUBLE_EQ(f.txtSKPproject->TextDouble(), 0.2);
        ASSERT_EQ(f.collUndo().Count(), 2);
        EXPECT_EQ(f.collUndo().Item(1)->CtrlName, S("cboSKPformulaProject"));
        EXPECT_EQ(f.collUndo().Item(2)->CtrlName, S("txtSKPproject"));
        f.cmdClose_Click();
    });
}

TEST(ProjectHandlers, TechnicalPlanTabFollowsObjectAndWorksKind) {
    Servis::project().bytProjectType = 1;
    Servis::project().bytCodeTypeTP = 0;
    Servis::project().bytTipTP = 4;
    OpenProjectDialog([](frmProject& f) {  // without the premises editor both buttons stay off
        EXPECT_FALSE(f.cmdFlats->isEnabled());
        f.cmdClose_Click();
    });
    Servis::project().bytTipTP = 0;
    Servis::openers().flats = [](Servis::FlatsCall&) { return false; };
    OpenProjectDialog([](frmProject& f) {
        f.cboTP->setCurrentIndex(6);  // parking place
        EXPECT_FALSE(f.fraScheme->isHidden());
        EXPECT_EQ(f.tavFGschemeDispositionTP->FormatString(), S(" |<Файл образа схемы геодезических построений"));
        EXPECT_TRUE(f.cmdMM->isEnabled());
        EXPECT_FALSE(f.cmdFlats->isEnabled());
        f.cboTP->setCurrentIndex(4);  // premises
        EXPECT_TRUE(f.cmdFlats->isEnabled());
        EXPECT_FALSE(f.cmdMM->isEnabled());
        EXPECT_TRUE(f.fraScheme->isHidden());
        f.cboTP->setCurrentIndex(0);  // building
        EXPECT_FALSE(f.cmdFlats->isEnabled());
        EXPECT_FALSE(f.cmdMM->isEnabled());

        EXPECT_EQ(f.txtVidRabotTP->maximumHeight(), 64);
        f.cboTP->setCurrentIndex(4);
        f.cboCodeTypeTP->setCurrentIndex(3);  // inspection act
        EXPECT_EQ(f.lblKN_IA->text(), S("К№"));
        EXPECT_FALSE(f.chkRightInEGRN->isHidden());
        EXPECT_EQ(f.txtVidRabotTP->maximumHeight(), 32);
        EXPECT_FALSE(f.cmdFlats->isEnabled());
        EXPECT_FALSE(f.cmdMM->isEnabled());
        EXPECT_FALSE(f.cmdVidRabotTP->isEnabled());
        EXPECT_FALSE(f.cmdUpdateVidRabotTP->isEnabled());
        f.cboCodeTypeTP->setCurrentIndex(0);
        EXPECT_TRUE(f.cmdVidRabotTP->isEnabled());
        EXPECT_TRUE(f.cmdUpdateVidRabotTP->isEnabled());
        f.cmdClose_Click();
    });
    Servis::openers().flats = nullptr;
}

TEST(ProjectHooks, ClickOnAReadOnlyDocumentsGridOpensItsEditor) {
    ProjectMain main;
    Servis::project().bytProjectType = 1;
    Servis::project().bytCodeTypeTP = 3;
    int status = -1;
    Servis::openers().documents = [&](Servis::DocumentsCall& call) {
        status = call.bytStatus;
        tavDocument d;
        d.strName = S("Выписка");
        Servis::project().strDocuments = d.Save();
        return true;
    };
    OpenProjectDialog([](frmProject& f) {
        EXPECT_TRUE(f.cmdDocumentsTP->isEnabled());
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(f.tavFGdocumentsTP, &release);
        EXPECT_TRUE(f.tavFGdocumentsTP->TextMatrix(1, 1).contains(S("Выписка")));
        f.cmdClose_Click();
    });
    Servis::openers().documents = nullptr;
    EXPECT_EQ(status, 9);  // the inspection act's context
    EXPECT_TRUE(main.modified);
}
