// The parcel-layout scheme dialog: an empty scheme, Cancel, a line read and written back, and the
// organs and zones taken from the reference lists.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "../../controls/modal_runner.h"
#include "controls/grid/grid_control.h"
#include "controls/tav_text.h"
#include "landuse_test_support.h"
#include "model/documents/schema_parcels.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/landuse/frm_schema_parcels.h"
#include "view/landuse/landuse_openers.h"
#include "view/reflists/frm_grid.h"
#include "view/reflists/setting_lists.h"

using namespace landuse_testing;

namespace {

std::unique_ptr<frmSchemaParcels> OpenScheme(const QString& text) {
    auto d = std::make_unique<frmSchemaParcels>();
    d->strSchemaParcelsCache = text;
    d->Form_Load();
    return d;
}

TEST(SchemaParcels, AnEmptySchemeGivesALineWithTheZeroDateThatReadsBack) {
    auto d = OpenScheme(QString());
    EXPECT_EQ(d->txtDate->txt->text(), QString());
    d->cmdPrinat_Click();
    const QStringList fields = d->strSchemaParcelsCache.split(QChar(28));
    ASSERT_EQ(fields.size(), 8);
    EXPECT_EQ(fields[2], QStringLiteral("0:00:00"));
    tavSchemaParcels back;
    back.Import(d->strSchemaParcelsCache);
    EXPECT_FALSE(back.strDate.isValid());
    EXPECT_EQ(back.strIssueOrgans, QString());
    EXPECT_EQ(back.strParcelSchema_In_Block, QString());
}

TEST(SchemaParcels, CancelGivesTheCallersTextBackEmptyToo) {
    tavSchemaParcels s;
    s.strName = U("Постановление");
    for (const QString& given : {s.Save(), QString()}) {
        QString text = given;
        ScopedModalRunner run([](QDialog& d) {
            auto& f = dynamic_cast<frmSchemaParcels&>(d);
            f.txtName->setText(U("Приказ"));
            f.cmdClose_Click();
        });
        EXPECT_FALSE(LandUse::OpenSchemaParcels(text));
        EXPECT_EQ(text, given);
    }
}

TEST(SchemaParcels, ALineComesBackWithItsOrgansAndFiles) {
    tavSchemaParcels s;
    s.strName = U("Постановление");
    s.strNumber = QStringLiteral("15-п");
    s.strDate = QDate(2024, 3, 5);
    s.strIssueOrgans = U("Администрация\rКомитет");
    s.strAccountNumber = QStringLiteral("Ж-1");
    s.strNameZone = U("Жилая");
    s.strParcelSchema_In_Block = QStringLiteral("a.pdf\rb.pdf");
    s.strRegisterNumberZone = QStringLiteral("77:01-7.1");
    auto d = OpenScheme(s.Save());
    EXPECT_EQ(d->txtNumber->text(), QStringLiteral("15-п"));
    d->cmdPrinat_Click();
    EXPECT_EQ(d->strSchemaParcelsCache, s.Save());
}

TEST(SchemaParcels, MarkedOrgansAreAppendedAndTheLastMarkedZoneFillsTheZone) {
    testing_support::TempHome home;
    Servis::StoreSettingList(QStringLiteral("SchemaParcels"), QStringLiteral("IssueOrgans"),
                             U("Администрация\tq\rКомитет\tq\rМинистерство\tq"));
    Servis::StoreSettingList(QStringLiteral("SchemaParcels"), QStringLiteral("TerritorialZone2"),
                             U("Ж-1\tЖилая\t77:01-7.1\tq\rО-2\tОбщественная\t77:01-7.2\tq"));
    tavSchemaParcels s;
    s.strIssueOrgans = U("Росреестр");
    auto d = OpenScheme(s.Save());
    {
        ScopedModalRunner run([](QDialog& g) {
            auto& f = dynamic_cast<frmGrid&>(g);
            f.tavFG->TextMatrix(1, 2, QStringLiteral("ю"));
            f.tavFG->TextMatrix(3, 2, QStringLiteral("ю"));
            f.cmdPrinat->click();
        });
        d->cmdIssueOrgans_Click();
    }
    {
        ScopedModalRunner run([](QDialog& g) {
            auto& f = dynamic_cast<frmGrid&>(g);
            f.tavFG->TextMatrix(1, 4, QStringLiteral("ю"));
            f.tavFG->TextMatrix(2, 4, QStringLiteral("ю"));
            f.cmdPrinat->click();
        });
        d->cmdTerritorialZone_Click();
    }
    EXPECT_EQ(d->txtAccountNumber->text(), QStringLiteral("О-2"));
    EXPECT_EQ(d->txtNameZone->text(), U("Общественная"));
    EXPECT_EQ(d->txtRegisterNumberZone->text(), QStringLiteral("77:01-7.2"));
    d->cmdPrinat_Click();
    tavSchemaParcels out;
    out.Import(d->strSchemaParcelsCache);
    EXPECT_EQ(out.strIssueOrgans, U("Росреестр\rАдминистрация\rМинистерство"));
    EXPECT_EQ(out.strAccountNumber, QStringLiteral("О-2"));
}

TEST(SchemaParcels, ALineThatDoesNotReadLeavesOkDisabled) {
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(U("Ошибка"));
    auto d = OpenScheme(QStringLiteral("a\x1c" "b"));
    EXPECT_FALSE(d->cmdPrinat->isEnabled());
}

}  // namespace
