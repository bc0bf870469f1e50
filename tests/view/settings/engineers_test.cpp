// The engineer page of the settings dialog: slots and card, the card's layout by performer
// kind, the validators' colours, and the engineer file of the slot menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "common/engineers.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "common/validators.h"
#include "controls/openers.h"
#include "model/records/document.h"
#include "controls/modal.h"
#include "platform/xml.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "settings_test_support.h"

using testing_support::ScopedScriptedUi;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A full row of 25 fields for a slot: "f<n>-<slot>" in the text fields.
QStringList FullRow(int slot, int kind = 0) {
    QStringList cells;
    for (int c = 0; c < Servis::kKIFields; ++c) cells << QStringLiteral("f%1-%2").arg(c).arg(slot);
    cells[10] = QString::number(kind);
    cells[16] = cells[24] = S("0:00:00");
    cells[17] = S("007001001003");
    cells[18] = S("123-456-789 01");
    cells[20] = S("1027700132195");
    return cells;
}

void FillEngineers() {
    for (int i = 0; i < Servis::kKISlots; ++i) Servis::settings().KI.SetRow(i, FullRow(i));
}

// Picks the named item of the slot menu when it pops up.
class PickMenuItem {
public:
    explicit PickMenuItem(const QString& item) {
        previous_ = controls::SetMenuRunner([item](QMenu& m) { return m.findChild<QAction*>(item); });
    }
    ~PickMenuItem() { controls::SetMenuRunner(previous_); }

private:
    controls::MenuRunner previous_;
};

QString KiText(const QString& path) {
    platform::XmlDocument doc;
    EXPECT_TRUE(doc.load(path));
    return doc.selectSingleNode(S("SettingKI/KI")).text();
}

}  // namespace

TEST(SettingsDialogEngineers, SlotsKeepTheirEditsAndCancelDiscardsThem) {
    FillEngineers();
    Servis::settings().bytKI = 2;
    const Servis::KIArrays before = Servis::settings().KI;
    OpenServis([](frmServis& d) {
        EXPECT_TRUE(d.optKI[2]->isChecked());
        EXPECT_EQ(d.optKI[2]->text(), S("f0-2 f.f."));
        EXPECT_EQ(d.Control<QLineEdit>(S("txtKIfam"))->text(), S("f0-2"));
        d.Control<QLineEdit>(S("txtKIfam"))->setText(S("Сидоров"));
        d.optKI[5]->click();
        EXPECT_EQ(d.optKI[2]->text(), S("Сидоров f.f."));
        EXPECT_EQ(d.Control<QLineEdit>(S("txtKIfam"))->text(), S("f0-5"));
        d.optKI[2]->click();
        EXPECT_EQ(d.Control<QLineEdit>(S("txtKIfam"))->text(), S("Сидоров"));
        d.cmdCancel->click();
    });
    EXPECT_EQ(Servis::KIListToString(), [&] {
        Servis::KIArrays now = Servis::settings().KI;
        Servis::settings().KI = before;
        QString t = Servis::KIListToString();
        Servis::settings().KI = now;
        return t;
    }());
    EXPECT_EQ(Servis::settings().bytKI, 2);
}

TEST(SettingsDialogEngineers, OkStoresEverySlotAndTheOneInForce) {
    FillEngineers();
    OpenServis([](frmServis& d) {
        d.optKI[7]->click();
        d.Control<QLineEdit>(S("txtKIINN"))->setText(S("7701234567"));
        d.txtKIsnils->setText(S("111-222-333 44"));
        d.optKIfiz[3]->click();
        d.optKI[1]->click();
        d.txtKIsnils->clear();
        d.cmdOK->click();
    });
    const auto& ki = Servis::settings().KI;
    EXPECT_EQ(Servis::settings().bytKI, 1);
    EXPECT_EQ(ki.strKIINN[7], S("7701234567"));
    EXPECT_EQ(ki.strKIsnils[7], S("111-222-333 44"));
    EXPECT_EQ(ki.bytKIfiz[7], 3);
    EXPECT_EQ(ki.strKIsnils[1], QString());  // an empty masked box stores nothing
    EXPECT_EQ(ki.strKIsro[7], S("f22-7"));   // hidden for kind 3, kept
}

TEST(SettingsDialogEngineers, TheCardIsLaidOutByPerformerKind) {
    // kind -> the boxes shown (true) or hidden (false)
    struct Case {
        int kind;
        bool legalFrame, email, attestat, snils, appointment, regDate, adresUr, docBox, governance, sro;
        const char* documentLabel;
    };
    const Case cases[] = {
        {0, true, true, true, true, false, false, true, false, false, true, "Документ"},
        {1, true, true, false, false, true, true, false, true, false, false, "Документ"},
        {2, true, true, false, false, true, true, false, false, true, false, "Код типа"},
        {3, false, false, false, true, false, false, false, false, false, false, "Документ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Servis::ResetState();
        Servis::settings().KI.SetRow(0, FullRow(0, c.kind));
        OpenServis([&](frmServis& d) {
            auto shown = [&](const char* name) { return !d.Control<QWidget>(S(name))->isHidden(); };
            EXPECT_EQ(shown("fraKIur"), c.legalFrame);
            EXPECT_EQ(shown("txtKIemail"), c.email);
            EXPECT_EQ(shown("txtKIadresMP"), c.email);
            EXPECT_EQ(shown("txtKIattestat"), c.attestat);
            EXPECT_EQ(shown("lblKIattestat"), c.attestat);
            EXPECT_EQ(shown("txtKIsnils"), c.snils);
            EXPECT_EQ(shown("txtKIAppointment"), c.appointment);
            EXPECT_EQ(shown("txtKIDov"), c.appointment);
            if (c.kind != 3) {
                EXPECT_EQ(shown("txtKIRegDate"), c.regDate);
                EXPECT_EQ(shown("txtKIadresUr"), c.adresUr);
                EXPECT_EQ(shown("txtKIDocument"), c.docBox);
                EXPECT_EQ(shown("cboKIGovernanceCode"), c.governance);
            }
            EXPECT_EQ(shown("txtKIsro"), c.sro);
            EXPECT_EQ(shown("txtKIreestr"), c.sro);
            EXPECT_EQ(d.Control<QLabel>(S("lblKIDocument"))->text(), S(c.documentLabel));
            EXPECT_EQ(d.cmdKIDocument->text().endsWith(S(" (доверенность)")), c.kind != 0);
            d.cmdCancel->click();
        });
    }
}

TEST(SettingsDialogEngineers, BadOgrnAndEmailAreKeptAndColoured) {
    OpenServis([](frmServis& d) {
        d.txtKIOGRN->setText(S("12345"));
        d.txtKIemail->setText(S("не почта"));
        EXPECT_EQ(d.txtKIOGRN->palette().color(QPalette::Text), Servis::MarkColor(false));
        EXPECT_EQ(d.txtKIemail->palette().color(QPalette::Text), Servis::MarkColor(false));
        d.txtKIOGRN->setText(S("1027700132195"));
        EXPECT_EQ(d.txtKIOGRN->palette().color(QPalette::Text), Servis::MarkColor(true));
        d.txtKIOGRN->setText(S("9999999999999"));  // out of range
        EXPECT_EQ(d.txtKIOGRN->palette().color(QPalette::Text), Servis::MarkColor(false));
        d.cmdOK->click();
    });
    EXPECT_EQ(Servis::settings().KI.strKIOGRN[0], S("9999999999999"));
    EXPECT_EQ(Servis::settings().KI.strKIemail[0], S("не почта"));
}

TEST(SettingsDialogEngineers, SavingASlotWritesItsRowPrivatelyAndChangesNothing) {
    testing_support::TempHome home;
    FillEngineers();
    const QString before = Servis::KIListToString();
    ScopedScriptedUi ui;
    const QString file3 = home.file(S("ki3.xml")), file11 = home.file(S("ki11.xml"));
    ui->ExpectSaveFile(file3);
    ui->ExpectSaveFile(file11);
    PickMenuItem pick(S("mnuKIsettingSave"));
    OpenServis([](frmServis& d) {
        d.optKI[3]->click();
        d.Control<QLineEdit>(S("txtKItelefon"))->setText(S("+7 900"));
        d.optKI_MouseUp(3, 2);
        d.optKI_MouseUp(11, 2);
        d.cmdCancel->click();
    });
    const QString text3 = KiText(file3), text11 = KiText(file11);
    EXPECT_TRUE(text3.endsWith(QChar(0xA6)));
    EXPECT_FALSE(text11.endsWith(QChar(0xA6)));
    EXPECT_TRUE(text3.startsWith(S("f0-3\tf1-3\tf2-3\tf3-3\tf4-3\t+7 900\t")));
    EXPECT_TRUE(text11.startsWith(S("f0-11\t")));
    EXPECT_EQ(QFileInfo(file3).permissions() & 0x0077, 0);  // no group or other bits
    EXPECT_EQ(Servis::KIListToString(), before);
}

TEST(SettingsDialogEngineers, LoadingAShortRowFillsItsFieldsAndTakesTheRestFromSlotZero) {
    testing_support::TempHome home;
    FillEngineers();
    const QString file = home.file(S("ki.xml"));
    {
        QStringList ten = FullRow(0).mid(0, 10);
        for (int c = 0; c < 10; ++c) ten[c] = QStringLiteral("file%1").arg(c);
        platform::XmlDocument doc;
        doc.loadXml(S("<SettingKI><KI/></SettingKI>"));
        doc.selectSingleNode(S("SettingKI/KI")).setText(ten.join(u'\t') + QChar(0xA6));
        ASSERT_TRUE(doc.save(file));
    }
    const QString before = Servis::KIListToString();
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({file});
    PickMenuItem pick(S("mnuKIsettingOpen"));
    OpenServis([&](frmServis& d) {
        d.optKI_MouseUp(5, 2);
        EXPECT_EQ(Servis::KIListToString(), before);  // nothing in force before OK
        EXPECT_EQ(d.bytCurrentKI, 5);
        EXPECT_EQ(d.Control<QLineEdit>(S("txtKIfam"))->text(), S("file0"));
        d.cmdOK->click();
    });
    const auto& ki = Servis::settings().KI;
    EXPECT_EQ(ki.strKIfam[5], S("file0"));
    EXPECT_EQ(ki.strKIadresMP[5], S("file9"));
    EXPECT_EQ(ki.strKIAppointment[5], S("f11-0"));  // from slot 0
    EXPECT_EQ(ki.strKIsroNumber[5], S("f23-0"));
    EXPECT_EQ(ki.bytKIfiz[5], 0);  // the kind the slot shows
    EXPECT_EQ(ki.strKIfam[0], S("f0-0"));
}

TEST(SettingsDialogEngineers, AFileThatIsNotAnEngineerFileChangesNothing) {
    testing_support::TempHome home;
    FillEngineers();
    const QString junk = home.file(S("junk.xml")), other = home.file(S("other.xml"));
    testing_support::WriteBytes(junk, "not xml at all");
    testing_support::WriteBytes(other, "<SettingKI><Other>x</Other></SettingKI>");
    ScopedScriptedUi ui;
    ui->ExpectOpenFile({junk});
    ui->ExpectOpenFile({other});
    PickMenuItem pick(S("mnuKIsettingOpen"));
    OpenServis([](frmServis& d) {
        const QString card = d.Control<QLineEdit>(S("txtKIfam"))->text();
        d.optKI_MouseUp(4, 2);
        d.optKI_MouseUp(4, 2);
        EXPECT_EQ(d.bytCurrentKI, 0);
        EXPECT_EQ(d.Control<QLineEdit>(S("txtKIfam"))->text(), card);
        EXPECT_EQ(d.ki.strKIfam[4], S("f0-4"));
        d.cmdCancel->click();
    });
    EXPECT_EQ(ui->pending(), 0);
}

// The person's document opens the document editor through its slot in context 6, starting from
// the slot's document; the button is disabled while no editor is installed. OK after deleting
// the passport empties field 15 and the caption asks to fill it again.
TEST(SettingsDialogEngineers, ThePersonsDocumentGoesThroughTheDocumentsSlot) {
    testing_support::TempHome home;
    FillEngineers();
    tavDocument passport;
    passport.strCode = S("008001001000");
    passport.strNumber = S("123456");
    QStringList row = FullRow(0);
    row[15] = passport.Save();
    Servis::settings().KI.SetRow(0, row);

    Servis::openers().documents = nullptr;
    OpenServis([](frmServis& w) {
        EXPECT_FALSE(w.cmdKIDocument->isEnabled());
        EXPECT_EQ(w.cmdKIDocument->toolTip(), S("Недоступно в этой версии"));
        w.cmdCancel_Click();
    });

    Servis::DocumentsCall seen;
    Servis::openers().documents = [&](Servis::DocumentsCall& c) {
        seen = c;
        c.collDocuments = {};
        c.bytStatus = 101;
        return true;
    };
    OpenServis([](frmServis& w) {
        w.optKI_Click(0);
        EXPECT_TRUE(w.cmdKIDocument->isEnabled());
        EXPECT_EQ(w.cmdKIDocument->text(), S("Изменить паспортные данные"));
        w.cmdKIDocument_Click();
        EXPECT_TRUE(w.ki.strKIDocumentPerson[0].isEmpty());
        EXPECT_EQ(w.cmdKIDocument->text(), S("Заполнить паспортные данные"));
        w.cmdCancel_Click();
    });
    Servis::openers().documents = nullptr;
    EXPECT_EQ(seen.bytStatus, 6);
    ASSERT_EQ(seen.collDocuments.Count(), 1);
    EXPECT_EQ(seen.collDocuments.Item(1)->strNumber, S("123456"));
}
