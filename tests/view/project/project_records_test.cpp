// The project dialog's record buttons: enabled by their slots, the requisites documents' starting
// records, the category document, the land-category list, the agreements, the land use, the
// applicant and the address editor's view of the dialog's choices.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/project_facts.h"
#include "common/project_state.h"
#include "controls/openers.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/land_use/land_use.h"
#include "model/records/record_lists.h"
#include "project_test_support.h"

using namespace project_testing;

namespace {

// The opener table is put back after each test.
class ProjectRecords : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Servis::openers(); }
    void TearDown() override { Servis::openers() = saved_; }
    Servis::Openers saved_;
};

TEST_F(ProjectRecords, EachButtonIsEnabledExactlyWhenItsSlotIsSet) {
    Servis::project().bytProjectType = 3;
    Servis::Openers& o = Servis::openers();
    o.documents = nullptr;
    o.landUse = nullptr;
    o.coordination = nullptr;
    o.declarant = nullptr;
    OpenProjectDialog([](frmProject& f) {
        for (QPushButton* b : {f.cmdDocumentTitleKP, f.cmdDocumentMapPlan, f.cmdDocument[0], f.cmdDocument[1],
                               f.cmdDocCategory, f.cmdLandUse, f.cmdCoordinations, f.cmdDeclarantKP}) {
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            EXPECT_EQ(b->toolTip(), S("Недоступно в этой версии")) << b->objectName().toStdString();
        }
        f.cmdClose_Click();
    });
    o.documents = [](Servis::DocumentsCall&) { return false; };
    o.landUse = [](QString&) { return false; };
    o.coordination = [](QString&) { return false; };
    o.declarant = [] { return false; };
    OpenProjectDialog([](frmProject& f) {
        for (QPushButton* b : {f.cmdDocumentTitleKP, f.cmdDocumentMapPlan, f.cmdDocument[0], f.cmdDocument[1],
                               f.cmdDocCategory, f.cmdLandUse, f.cmdCoordinations, f.cmdDeclarantKP})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        f.cmdClose_Click();
    });
}

TEST_F(ProjectRecords, TheRequisitesPresetIsOnlyTheEditorsStartAndCancelLeavesTheSlotEmpty) {
    struct Case {
        quint8 objectKP;
        bool first;
        const char* code;
        int context;
    };
    const Case cases[] = {{1, true, "558221040000", 12}, {4, true, "558221030000", 12}, {1, false, "558252000000", 13}};
    for (const Case& c : cases) {
        Servis::project().bytProjectType = 3;
        Servis::project().bytObjectKP = c.objectKP;
        Servis::project().strDocumentTitleKP.clear();
        Servis::project().strDocumentMapPlan.clear();
        bool accept = false;
        Servis::openers().documents = [&](Servis::DocumentsCall& call) {
            EXPECT_EQ(call.bytStatus, c.context);
            tavDocument d;
            d.Import(call.strDocumentsCurrent);
            EXPECT_EQ(d.strCode, QString::fromLatin1(c.code)) << int(c.objectKP);
            if (!accept) return false;
            d.strNumber = QStringLiteral("42");
            call.strDocumentsCurrent = d.Save();
            call.bytStatus = 101;
            return true;
        };
        OpenProjectDialog([&](frmProject& f) {
            QPushButton* b = c.first ? f.cmdDocumentTitleKP : f.cmdDocumentMapPlan;
            const QString& slot = c.first ? f.strDocumentTitleKPServis : f.strDocumentMapPlanServis;
            const QString caption = b->text();
            b->click();
            EXPECT_EQ(slot, QString());
            EXPECT_EQ(b->text(), caption);
            EXPECT_EQ(f.collUndo().Count(), 0);
            accept = true;
            b->click();
            EXPECT_FALSE(slot.isEmpty());
            EXPECT_TRUE(b->text().startsWith(c.first ? S("Изменить реквизиты XML-документа: ")
                                                     : S("Изменить реквизиты карты (плана) объекта землеустройства: ")));
            EXPECT_EQ(f.collUndo().Count(), 1);
            f.cmdClose_Click();
        });
    }
}

TEST_F(ProjectRecords, RemovingTheOnlyCategoryDocumentEmptiesItsCopy) {
    tavDocument d;
    d.strNumber = QStringLiteral("1");
    Servis::project().strCategoryDocument = d.Save();
    Servis::openers().documents = [](Servis::DocumentsCall& call) {
        EXPECT_EQ(call.bytStatus, 3);
        EXPECT_EQ(call.collDocuments.Count(), 1);
        call.collDocuments = Servis::DocumentList();
        call.bytStatus = 101;
        return true;
    };
    OpenProjectDialog([](frmProject& f) {
        EXPECT_EQ(f.cmdDocCategory->text(), S("Изменить документ"));
        f.cmdDocCategory->click();
        EXPECT_EQ(f.strCategoryDocumentServis, QString());
        EXPECT_EQ(f.cmdDocCategory->text(), S("Выбрать документ"));
        f.cmdClose_Click();
    });
}

TEST_F(ProjectRecords, ALandCategoryTableCutBelowTheRememberedRowSelectsTheFirst) {
    SetDefaultLandCategories();
    Servis::project().bytZemli = 7;
    OpenProjectDialog(
        [](frmProject& f) {
            EXPECT_EQ(f.cboZemli->currentIndex(), 7);
            f.cmdZemli->click();
            EXPECT_EQ(f.cboZemli->count(), 2);
            EXPECT_EQ(f.cboZemli->currentIndex(), 0);
            f.cmdClose_Click();
        },
        [](QDialog& grid) {
            EXPECT_EQ(Servis::refLists().bytGridKind, 6);
            Array2D& t = Servis::settings().arrKatZemli;
            Array2D cut(2, t.Cols());
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < t.Cols(); ++c) cut(r, c) = t(r, c);
            t = cut;
            grid.reject();
        });
}

TEST_F(ProjectRecords, AgreementsCancelledKeepTheTextAcceptedEmptyClearIt) {
    ProjectMain main;
    Servis::project().bytProjectType = 3;
    Servis::project().strCoordinations = S("x");
    bool accept = false;
    Servis::openers().coordination = [&](QString& text) {
        EXPECT_EQ(text, S("x"));
        if (accept) text.clear();
        return accept;
    };
    OpenProjectDialog([&](frmProject& f) {
        EXPECT_EQ(f.cmdCoordinations->text(), S("Редактировать сведения о согласованиях..."));
        f.cmdCoordinations->click();
        EXPECT_EQ(Servis::project().strCoordinations, S("x"));
        EXPECT_EQ(f.collUndo().Count(), 0);
        accept = true;
        f.cmdCoordinations->click();
        EXPECT_EQ(Servis::project().strCoordinations, QString());
        EXPECT_EQ(f.cmdCoordinations->text(), S("Добавить сведения о согласованиях..."));
        EXPECT_TRUE(main.modified);
        f.cmdUndo->click();
        EXPECT_EQ(Servis::project().strCoordinations, S("x"));
        f.cmdClose_Click();
    });
}

TEST_F(ProjectRecords, TheLandUseCaptionFollowsItsScreenTextAndACancelRecordsNoStep) {
    tavLandUse worded;
    worded.strIspolz = S("Для ИЖС");
    QString answer;
    Servis::openers().landUse = [&](QString& text) {
        text = answer;
        return !text.isEmpty();
    };
    OpenProjectDialog([&](frmProject& f) {
        answer.clear();
        const QString before = f.cmdLandUse->text();
        f.cmdLandUse->click();
        EXPECT_EQ(f.collUndo().Count(), 0);
        EXPECT_EQ(f.cmdLandUse->text(), before);
        answer = worded.Save();
        f.cmdLandUse->click();
        EXPECT_EQ(f.cmdLandUse->text(), S("ВРИ: ") + worded.StringToTxt(true));
        EXPECT_EQ(f.collUndo().Count(), 1);
        tavLandUse dash;
        dash.strIspolz = S("-");
        ASSERT_TRUE(dash.IsEmpty(true));
        answer = dash.Save();
        f.cmdLandUse->click();
        EXPECT_EQ(f.cmdLandUse->text(), S("Выбрать вид разрешенного использования"));
        f.cmdClose_Click();
    });
}

TEST_F(ProjectRecords, TheApplicantsCaptionAndUndoFollowStrDeclarant) {
    ProjectMain main;
    Servis::project().bytProjectType = 3;
    tavClient c;
    c.Surname = S("Петров");
    const QString line = c.Save();
    Servis::openers().declarant = [line] {
        Servis::project().strDeclarant = line;
        return true;
    };
    OpenProjectDialog([&](frmProject& f) {
        EXPECT_EQ(f.cmdDeclarantKP->text(), S("Добавить данные заявителя..."));
        f.cmdDeclarantKP->click();
        EXPECT_TRUE(f.cmdDeclarantKP->text().startsWith(S("Изменить данные заявителя: ")));
        f.cmdUndo->click();
        EXPECT_EQ(Servis::project().strDeclarant, QString());
        EXPECT_EQ(f.cmdDeclarantKP->text(), S("Добавить данные заявителя..."));
        f.cmdClose_Click();
    });
}

TEST_F(ProjectRecords, TheAddressEditorSeesTheDialogsTypeAndNoGlobalChanges) {
    Servis::project().bytProjectType = 0;
    int calls = 0;
    Servis::openers().address = [&](Servis::AddressCall& call) {
        ++calls;
        EXPECT_EQ(Servis::CurrentProjectFacts().bytProjectType, 3);
        EXPECT_TRUE(call.blnKP);
        EXPECT_EQ(Servis::project().bytProjectType, 0);
        return false;
    };
    OpenProjectDialog([](frmProject& f) {
        f.cboProjectType->setCurrentIndex(3);
        f.cmdAddress->click();
        EXPECT_EQ(Servis::project().bytProjectType, 0);
        f.cmdClose_Click();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Servis::project().bytProjectType, 0);
}

}  // namespace
