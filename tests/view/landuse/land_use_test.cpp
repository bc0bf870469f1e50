// The land use dialog: Cancel, an untouched OK, sizes, the limit-size rows, the permitted-use
// list, complex works, the document, and the stored values it shows without rewriting them.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "../../controls/modal_runner.h"
#include "controls/tav_text.h"
#include "landuse_test_support.h"
#include "model/records/document.h"
#include "model/land_use/land_use.h"
#include "model/records/record_lists.h"
#include "support/scripted_ui.h"
#include "view/landuse/frm_land_use.h"
#include "view/landuse/landuse_openers.h"

using namespace landuse_testing;
using testing_support::ScopedScriptedUi;

namespace {

class LandUseDialog : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = tavXSD::dicts();
        d.dicUtilizations = Table({{"-", "-"}, {"Жилая застройка", "141001000000"}, {"Сады", "141002000000"}});
        d.dicAllowedUse = Table({{"Не указан", "214099000000"}, {"Жилая застройка", "214001000000"},
                                 {"Отдых", "214005000000"}});
        Servis::settings().strLimMinMax = U("ИЖС\tИЖС\t400\t1500\rСадоводство\tСад\t600\t1200");
    }
    static std::unique_ptr<frmLandUse> Open(const tavLandUse& use) {
        auto d = std::make_unique<frmLandUse>();
        d->strLandUses = use.Save();
        d->Form_Load();
        return d;
    }
    static tavLandUse Ok(frmLandUse& d) {
        d.cmdPrinat_Click();
        tavLandUse out;
        out.Import(d.strLandUses);
        return out;
    }
};

TEST_F(LandUseDialog, CancelHandsBackNothing) {
    tavLandUse use;
    use.strIspolz = U("Для ИЖС");
    QString text = use.Save();
    ScopedModalRunner run([](QDialog& d) { dynamic_cast<frmLandUse&>(d).cmdClose_Click(); });
    EXPECT_FALSE(LandUse::OpenLandUse(text));
    EXPECT_EQ(text, QString());
}

TEST_F(LandUseDialog, AnUntouchedOkAddsOneEmptyUseAndStoresNoUtilizationRow) {
    auto d = Open(tavLandUse());
    EXPECT_EQ(d->cboUtilization->currentIndex(), -1);
    const tavLandUse out = Ok(*d);
    ASSERT_EQ(out.collPermitUses.Count(), 1);
    EXPECT_EQ(out.collPermitUses.Item(1)->strAllowedUse, QStringLiteral("214099000000"));
    EXPECT_EQ(out.collPermitUses.Item(1)->strPermittedUseText, QString());
    EXPECT_EQ(out.intUtilization, -1);
}

TEST_F(LandUseDialog, SizesAreRoundedHalfToEven) {
    auto d = Open(tavLandUse());
    d->txtMin_Area->setText(QStringLiteral("600.5"));
    d->txtMax_Area->setText(QStringLiteral("601,5"));
    const tavLandUse out = Ok(*d);
    EXPECT_EQ(out.lngMin_Area, 600);
    EXPECT_EQ(out.lngMax_Area, 602);
    // Letters are no number.
    auto e = Open(tavLandUse());
    e->txtMin_Area->setText(QStringLiteral("abc"));
    EXPECT_EQ(Ok(*e).lngMin_Area, 0);
}

TEST_F(LandUseDialog, ALimitRowFillsEmptyBoxesSilentlyAndAsksOverANumber) {
    auto d = Open(tavLandUse());
    d->ApplyLimitSizesRow(1);
    EXPECT_EQ(d->txtMin_Area->Text(), QStringLiteral("600"));
    EXPECT_EQ(d->txtMax_Area->Text(), QStringLiteral("1200"));
    ScopedScriptedUi ui;
    ui->ExpectMessage(U("Заменить предельные размера участка?"), platform::vbNo)
        .ExpectMessage(U("Заменить предельные размера участка?"), platform::vbYes);
    d->ApplyLimitSizesRow(0);
    EXPECT_EQ(d->txtMin_Area->Text(), QStringLiteral("600"));
    EXPECT_EQ(d->txtMax_Area->Text(), QStringLiteral("1200"));
    d->ApplyLimitSizesRow(0);
    EXPECT_EQ(d->txtMin_Area->Text(), QStringLiteral("400"));
    d->ApplyLimitSizesRow(5);  // past the table: nothing
    d->ApplyLimitSizesRow(-1);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(Ok(*d).lngMax_Area, 1500);
}

TEST_F(LandUseDialog, DeletingEveryUseLeavesOneNewOne) {
    tavLandUse use;
    for (const char* text : {"Первый", "Второй"}) {
        auto p = std::make_shared<tavLandUsePermitted>();
        p->strAllowedUse = QStringLiteral("214001000000");
        p->strPermittedUseText = U(text);
        use.collPermitUses.Add(p);
    }
    use.bytUtilizationAllowedUse = 2;
    auto d = Open(use);
    ASSERT_EQ(d->lstPermitUses->count(), 2);
    ScopedScriptedUi ui;
    ui->ExpectMessage(U("Удалить выбранные строки?"), platform::vbYes);
    d->lstPermitUses->selectAll();
    d->cmdDel_Click();
    EXPECT_EQ(d->lstPermitUses->count(), 1);
    const tavLandUse out = Ok(*d);
    ASSERT_EQ(out.collPermitUses.Count(), 1);
    EXPECT_TRUE(out.collPermitUses.Item(1)->IsEmpty());
}

TEST_F(LandUseDialog, ThePermittedUseFieldsFollowTheListAndTheTyping) {
    tavLandUse use;
    use.bytUtilizationAllowedUse = 2;
    auto d = Open(use);
    d->cboPermittedAllowedUse->setCurrentIndex(2);
    emit d->cboPermittedAllowedUse->activated(2);
    d->cboPermittedUseText->setEditText(U("Пляжи"));
    EXPECT_EQ(d->lstPermitUses->item(0)->text(), U("Отдых. Пляжи"));
    d->cmdAdd_Click();
    EXPECT_EQ(d->lstPermitUses->count(), 2);
    EXPECT_EQ(d->cboPermittedUseText->currentText(), QString());
    d->cboPermittedUseText->setEditText(U("Парки"));
    // Up takes the second use first.
    d->cmdUp_Click();
    const tavLandUse out = Ok(*d);
    ASSERT_EQ(out.collPermitUses.Count(), 2);
    EXPECT_EQ(out.collPermitUses.Item(1)->strPermittedUseText, U("Парки"));
    EXPECT_EQ(out.collPermitUses.Item(2)->strAllowedUse, QStringLiteral("214005000000"));
    EXPECT_EQ(out.bytUtilizationAllowedUse, 2);
}

TEST_F(LandUseDialog, InComplexWorksOptionTwoKeepsTheWordingAsStored) {
    Servis::project().bytProjectType = 4;
    tavLandUse use;
    use.bytUtilizationAllowedUse = 2;
    auto p = std::make_shared<tavLandUsePermitted>();
    p->strPermittedUseText = U("Склады по документу");
    use.collPermitUses.Add(p);
    auto d = Open(use);
    EXPECT_TRUE(d->cboPermittedAllowedUse->isEnabled());
    EXPECT_FALSE(d->cboPermittedUseText->isEnabled());
    EXPECT_FALSE(d->cmdIspolz[1]->isEnabled());
    EXPECT_FALSE(d->cboUtilization->isEnabled());
    d->cboPermittedAllowedUse->setCurrentIndex(1);
    emit d->cboPermittedAllowedUse->activated(1);
    EXPECT_EQ(Ok(*d).collPermitUses.Item(1)->strPermittedUseText, U("Склады по документу"));
}

TEST_F(LandUseDialog, TheDocumentEditorCancelledKeepsTheDocumentAcceptedEmptyRemovesIt) {
    ScopedOpeners openers;
    tavLandUse use;
    use.ImportDocument(QString());
    use.objDocument = std::make_shared<tavDocument>();
    use.objDocument->strNumber = QStringLiteral("7");
    bool accept = false;
    Servis::openers().documents = [&](Servis::DocumentsCall& call) {
        EXPECT_EQ(call.bytStatus, 4);
        EXPECT_EQ(call.collDocuments.Item(1)->strNumber, QStringLiteral("7"));
        if (!accept) return false;
        call.collDocuments = Servis::DocumentList();
        call.bytStatus = 101;
        return true;
    };
    auto d = Open(use);
    d->cmdDocUtilization_Click();
    ASSERT_TRUE(Ok(*d).objDocument);
    auto e = Open(use);
    accept = true;
    e->cmdDocUtilization_Click();
    EXPECT_EQ(e->cmdDocUtilization->text(), U("Выбрать документ..."));
    EXPECT_FALSE(Ok(*e).objDocument);
    // A land use without one gets a new document of the land-use kind.
    Servis::openers().documents = [&](Servis::DocumentsCall& call) {
        EXPECT_EQ(call.collDocuments.Item(1)->strCode, QStringLiteral("558209000000"));
        return false;
    };
    Open(tavLandUse())->cmdDocUtilization_Click();
}

TEST_F(LandUseDialog, StoredValuesAreShownWithoutBeingRewritten) {
    // A table without the "-" row: row 0 is a real use, and 0 stands for none.
    tavXSD::dicts().dicUtilizations = Table({{"Жилая застройка", "141001000000"}, {"Сады", "141002000000"}});
    tavLandUse use;
    use.intUtilization = 0;
    use.strAllowedUse = QStringLiteral("214099999999");
    auto p = std::make_shared<tavLandUsePermitted>();
    p->strAllowedUse = QStringLiteral("214088888888");
    use.collPermitUses.Add(p);
    auto d = Open(use);
    EXPECT_EQ(d->cboUtilization->currentIndex(), -1);
    EXPECT_EQ(d->cboAllowedUse->currentText(), U("214099999999 (нет в классификаторе)"));
    EXPECT_EQ(d->cboPermittedAllowedUse->currentText(), U("214088888888 (нет в классификаторе)"));
    d->cboPermittedUseText->setEditText(U("Текст"));
    const tavLandUse out = Ok(*d);
    EXPECT_EQ(out.strAllowedUse, QStringLiteral("214099999999"));
    EXPECT_EQ(out.collPermitUses.Item(1)->strAllowedUse, QStringLiteral("214088888888"));
    EXPECT_LE(out.intUtilization, 0);
}

TEST_F(LandUseDialog, ALineThatDoesNotReadLeavesOkDisabled) {
    ScopedScriptedUi ui;
    ui->ExpectMessage(U("Ошибка"));
    auto d = std::make_unique<frmLandUse>();
    d->strLandUses = QStringLiteral("1\x1c");
    d->Form_Load();
    EXPECT_FALSE(d->cmdPrinat->isEnabled());
    EXPECT_EQ(ui->pending(), 0);
}

}  // namespace
