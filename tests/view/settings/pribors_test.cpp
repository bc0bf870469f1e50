// The instruments dialog: what it reads and writes of an instrument, the list line of the
// default mark, the paste of its own header, and the settings dialog's button over strKIpribors.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/record_list_frame.h"
#include "settings_test_support.h"
#include "view/settings/frm_servis_pribors.h"

namespace {

const QString kTab = QStringLiteral("\t");

std::unique_ptr<frmServisPribors> OpenPribors(const QString& text) {
    auto d = std::make_unique<frmServisPribors>();
    d->strPriborsCache = text;
    d->Form_Load();
    return d;
}

TEST(ServisPribors, AFourFieldLineOpensAsADefaultInstrumentAndSavesWithSixFields) {
    const QString line = QStringLiteral("A\tB\tC\tю");
    auto d = OpenPribors(line);
    ASSERT_EQ(d->fraPribors->lst->count(), 1);
    EXPECT_TRUE(d->chkDefault->isChecked());
    EXPECT_EQ(d->txtCertificate->text(), QStringLiteral("B"));
    d->cmdPrinat_Click();
    EXPECT_EQ(d->strPriborsCache, line + kTab + kTab);
}

TEST(ServisPribors, TheDefaultMarkAndTheFieldsRewriteTheLineAtOnce) {
    auto d = OpenPribors(QString());
    d->fraPribors->cmdAdd_Click();
    QListWidget* lst = d->fraPribors->lst;
    EXPECT_EQ(lst->item(0)->text(), QStringLiteral(". "));
    EXPECT_TRUE(d->fraPribor->isEnabled());
    d->txtName->setText(QStringLiteral("Тахеометр\tTS06"));
    d->chkDefault->click();
    EXPECT_EQ(lst->item(0)->text(), QStringLiteral("+  Тахеометр TS06. "));
    d->txtNameForList->setText(QStringLiteral("  Мой  "));
    EXPECT_EQ(lst->item(0)->text(), QStringLiteral("+  Мой"));
    // The box keeps what was typed; the record holds no TAB.
    EXPECT_EQ(d->txtName->text(), QStringLiteral("Тахеометр\tTS06"));
    d->cmdPrinat_Click();
    EXPECT_EQ(d->strPriborsCache, QStringLiteral("Тахеометр TS06\t\t\tю\t\tМой"));
}

TEST(ServisPribors, OwnHeaderAloneEnablesPasteAndAddsNothing) {
    QApplication::clipboard()->setText(QStringLiteral("TAV_CB_PRIBORS"));
    auto d = OpenPribors(QStringLiteral("A\tB\tC\tq"));
    const auto previous = controls::SetMenuRunner([](QMenu&) -> QAction* { return nullptr; });
    d->fraPribors->ShowListMenu();
    controls::SetMenuRunner(previous);
    EXPECT_TRUE(d->fraPribors->mnuLstPaste->isEnabled());
    d->fraPribors->mnuLstPaste_Click();
    EXPECT_EQ(d->fraPribors->lst->count(), 1);

    // Two good lines and one of three fields: nothing.
    QApplication::clipboard()->setText(QStringLiteral("TAV_CB_PRIBORS\r\nA\tB\tC\tq\r\nD\tE\tF\tю\r\nG\tH\tI"));
    d->fraPribors->mnuLstPaste_Click();
    EXPECT_EQ(d->fraPribors->lst->count(), 1);
}

TEST(ServisPribors, TheSettingsDialogStoresTheListAtOnceAndItsCancelKeepsIt) {
    RecordingMain main;
    Servis::settings().strKIpribors = QString();
    const QString line = QStringLiteral("Тахеометр\t123\tПоверка\tю\t\t");
    OpenServis(
        [](frmServis& s) {
            EXPECT_TRUE(s.cmdPribors->isEnabled());
            EXPECT_EQ(s.cmdPribors->text(), QStringLiteral("Заполнить сведения о средствах измерений..."));
            s.cmdPribors->click();
            EXPECT_EQ(s.cmdPribors->text(), QStringLiteral("Тахеометр. Поверка"));
            s.reject();
        },
        [&](QDialog& d) {
            auto& p = dynamic_cast<frmServisPribors&>(d);
            EXPECT_EQ(p.strPriborsCache, QString());
            p.fraPribors->cmdAdd_Click();
            p.txtName->setText(QStringLiteral("Тахеометр"));
            p.txtCertificate->setText(QStringLiteral("123"));
            p.txtCertificate_Verification->setText(QStringLiteral("Поверка"));
            p.chkDefault->click();
            p.cmdPrinat_Click();
        });
    EXPECT_EQ(Servis::settings().strKIpribors, line);

    // A cancelled instruments dialog leaves the list.
    OpenServis([](frmServis& s) { s.cmdPribors->click(); }, [](QDialog& d) { dynamic_cast<frmServisPribors&>(d).cmdClose_Click(); });
    EXPECT_EQ(Servis::settings().strKIpribors, line);
}

TEST(ServisPribors, TwoInstrumentsTheDefaultOneShown) {
    auto d = OpenPribors(QStringLiteral("SOKKIA SET630RK\t20925-06\t№ 0123 от 01.02.2026\tю\tдо 01.02.2027\tТахеометр\r"
                                        "Trimble R8s\t54710-13\t№ 77 от 10.03.2026\tq\t\t"));
    EXPECT_EQ(d->fraPribors->lst->item(0)->text(), QStringLiteral("+  Тахеометр"));
    EXPECT_EQ(d->fraPribors->lst->item(1)->text(), QStringLiteral("Trimble R8s. № 77 от 10.03.2026"));
    EXPECT_EQ(d->txtDuration->text(), QStringLiteral("до 01.02.2027"));
    const QString dir = qEnvironmentVariable("VEMORA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        d->show();
        QApplication::processEvents();
        d->grab().save(dir + QStringLiteral("/frm-servis-pribors.png"));
    }
}

}  // namespace
