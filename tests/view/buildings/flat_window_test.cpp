// The premises editor: what it gives back, mass editing by unlocking one field, the field rules
// of the object kind, registration kind and mode, the clipboard text, the list commands and the
// linked editors through the opener table.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "../../controls/modal_runner.h"
#include "buildings_test_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "controls/modal.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "model/buildings/skp_tp.h"
#include "model/buildings/sub.h"
#include "support/scripted_ui.h"
#include "view/buildings/frm_flat.h"

using namespace buildings_testing;
using testing_support::ScopedScriptedUi;

namespace {

class FlatWindow : public ::testing::Test {
protected:
    void SetUp() override { SetBuildingDictionaries(); }
    // Loads a window over the text, shown so that clicks reach its frames.
    std::unique_ptr<frmFlat> Open(const QString& text, bool isMM = false, bool isPolMM = false) {
        auto w = std::make_unique<frmFlat>();
        w->strFlatsCache = text;
        w->IsMM = isMM;
        w->IsPolMM = isPolMM;
        w->Form_Load();
        w->show();
        QApplication::processEvents();
        return w;
    }
    static void Select(frmFlat& w, std::initializer_list<int> rows) {
        w.lstFlats->clearSelection();
        for (int r : rows) w.lstFlats->item(r)->setSelected(true);
        w.lstFlats->setCurrentRow(*rows.begin(), QItemSelectionModel::NoUpdate);
    }
    static QStringList Names(const frmFlat& w) {
        QStringList out;
        for (const auto& f : w.Flats()) out << f->strName;
        return out;
    }
    ScopedFacts facts{4, 0};
    ScopedOpeners openers;
};

}  // namespace

TEST_F(FlatWindow, LoadsAndGivesBackTheRecords) {
    {  // an empty text: no records, and OK gives the empty text back
        auto w = Open(QString());
        EXPECT_EQ(w->lstFlats->count(), 0);
        w->txtName->setText(QStringLiteral("Никуда"));
        w->cmdPrinat_Click();
        EXPECT_EQ(w->strFlatsCache, QString());
    }
    {  // contour mode, empty: one new parking space, its whole line on OK
        auto w = Open(QString(), true, true);
        ASSERT_EQ(w->lstFlats->count(), 1);
        w->cmdPrinat_Click();
        tavFlat back;
        back.Import(w->strFlatsCache);
        EXPECT_TRUE(back.IsMM);
        EXPECT_EQ(w->strFlatsCache.split(QChar(28)).size(), 24);
    }
    {  // contour mode, three records: the first edited, the other two come back unchanged
        auto a = Flat(QStringLiteral("А"), 1), b = Flat(QStringLiteral("Б"), 2), c = Flat(QStringLiteral("В"), 3);
        auto w = Open(FlatsText({a, b, c}), true, true);
        ASSERT_EQ(w->lstFlats->count(), 1);
        w->txtArea->setText(QStringLiteral("12,5"));
        w->cmdPrinat_Click();
        const QStringList lines = w->strFlatsCache.split(QChar(29));
        ASSERT_EQ(lines.size(), 3);
        tavFlat first;
        first.Import(lines[0]);
        EXPECT_EQ(first.dblAreaFlat, 12.5);
        EXPECT_EQ(lines[1], b->Save());
        EXPECT_EQ(lines[2], c->Save());
    }
    {  // "Отмена" after edits: the caller's text
        const QString given = FlatsText({Flat(QStringLiteral("А"), 1)});
        frmFlat w;
        w.strFlatsCache = given;
        ScopedModalRunner run([](QDialog& d) {
            auto& f = static_cast<frmFlat&>(d);
            f.txtName->setText(QStringLiteral("Другое"));
            f.cmdClose_Click();
        });
        w.Show();
        EXPECT_EQ(w.strFlatsCache, given);
        EXPECT_FALSE(w.IsOk);
    }
    {  // OK: a "-" entry is gone and a part without designation gets "чп1"
        auto withPart = Flat(QStringLiteral("С частью"));
        tavSub part;
        part.Area = 5;
        withPart->strSubsFlat = part.Save();
        auto w = Open(QStringLiteral("-") + QChar(29) + withPart->Save());
        w->cmdPrinat_Click();
        tavFlat back;
        back.Import(w->strFlatsCache);
        EXPECT_FALSE(w->strFlatsCache.contains(QChar(29)));
        EXPECT_TRUE(back.strSubsFlat.contains(QStringLiteral("чп1")));
    }
}

TEST_F(FlatWindow, MassEditingUnlocksOneClickedField) {
    auto w = Open(FlatsText({Flat(QStringLiteral("А"), 45.6, QStringLiteral("206001000000")),
                             Flat(QStringLiteral("Б"), 10.9, QStringLiteral("206001000000")), Flat(QStringLiteral("В"), 3)}));
    for (int i = 1; i <= 2; ++i) w->Flats().Item(i)->blnAncillary = true;
    Select(*w, {0, 1});
    EXPECT_FALSE(w->txtName->isEnabled());
    EXPECT_FALSE(w->cboAssignation_Code->isEnabled());
    EXPECT_FALSE(w->txtArea->Enabled());
    EXPECT_EQ(w->lstFlats->toolTip(), QStringLiteral("Сумма площадей выбранных помещений: 56,5 кв.м."));

    QTest::mouseClick(w->txtName, Qt::LeftButton);
    EXPECT_TRUE(w->txtName->isEnabled());
    EXPECT_FALSE(w->cboAssignation_Code->isEnabled());
    EXPECT_FALSE(w->txtKvartal->isEnabled());
    w->txtName->setText(QStringLiteral("Кладовая"));
    EXPECT_EQ(Names(*w), (QStringList{QStringLiteral("Кладовая"), QStringLiteral("Кладовая"), QStringLiteral("В")}));

    // The premises' cadastral number is never unlocked; it is shown in registration kind 0 of kind 0.
    ScopedFacts building(0, 0);
    auto b = Open(FlatsText({Flat(QStringLiteral("А")), Flat(QStringLiteral("Б"))}));
    Select(*b, {0, 1});
    ASSERT_FALSE(b->txtKNflat->isHidden());
    QTest::mouseClick(b->txtKNflat, Qt::LeftButton);
    EXPECT_FALSE(b->txtKNflat->isEnabled());

    // The common-property box, unlocked and checked, clears the ancillary flag of both.
    QTest::mouseClick(w->chkCommon, Qt::LeftButton);
    ASSERT_TRUE(w->chkCommon->isEnabled());
    w->chkCommon->setChecked(true);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_TRUE(w->Flats().Item(i)->blnCommon);
        EXPECT_FALSE(w->Flats().Item(i)->blnAncillary);
    }
    EXPECT_FALSE(w->Flats().Item(3)->blnCommon);

    w->lstFlats->clearSelection();
    EXPECT_EQ(w->lstFlats->toolTip(), QStringLiteral("Сумма площадей выбранных помещений: 0 кв.м."));
}

TEST_F(FlatWindow, AClickUnlocksNothingWithFewerThanTwoEntries) {
    auto w = Open(FlatsText({Flat(QStringLiteral("А"))}));
    w->lstFlats->clearSelection();
    ASSERT_FALSE(w->txtName->isEnabled());
    QTest::mouseClick(w->txtName, Qt::LeftButton);
    EXPECT_FALSE(w->txtName->isEnabled());
}

TEST_F(FlatWindow, EveryMoveOfTheSelectionRefreshesTheView) {
    auto w = Open(FlatsText({Flat(QStringLiteral("А"), 1), Flat(QStringLiteral("Б"), 2), Flat(QStringLiteral("В"), 3)}));
    w->lstFlats->setFocus();
    QTest::keyClick(w->lstFlats, Qt::Key_End);
    ASSERT_EQ(w->lstFlats->currentRow(), 2);
    EXPECT_EQ(w->txtName->text(), QStringLiteral("В"));
    w->txtName->setText(QStringLiteral("Склад"));
    EXPECT_EQ(Names(*w), (QStringList{QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("Склад")}));
    QTest::keyClick(w->lstFlats, Qt::Key_Home);
    EXPECT_EQ(w->txtName->text(), QStringLiteral("А"));
}

TEST_F(FlatWindow, FieldRulesFollowKindRegistrationSchemaPurposeAndMode) {
    struct Case {
        const char* what;
        quint8 kind, registration;
        bool parking, newSchema;
        const char* purpose;
        bool method, star, roomShown, roomEnabled, commonShown, option1, oksButtons;
    };
    const Case cases[] = {
        {"premises, new object", 4, 0, false, false, "205002000000", true, true, true, true, false, true, true},
        {"premises, parts", 4, 2, false, false, "205002000000", false, false, true, true, false, true, true},
        {"premises, not a room", 4, 1, false, false, "205001000000", false, true, true, false, false, true, true},
        {"common property", 4, 1, false, false, "206001000000", false, true, true, false, true, true, true},
        {"building", 0, 0, false, false, "205002000000", false, true, false, false, false, false, false},
        {"complex, a room", 5, 0, false, false, "205002000000", false, true, false, false, false, false, false},
        {"premises, newest schema", 4, 0, false, true, "205001000000", true, true, true, false, false, false, false},
        {"parking spaces", 6, 0, true, false, "205002000000", true, true, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::ResetState();
        SetBuildingDictionaries();
        ScopedFacts f(c.kind, c.registration);
        Servis::project().bytProjectType = 1;
        Servis::settings().bytVersionSchemaTP = c.newSchema ? 2 : 1;
        Servis::openers().address = [](Servis::AddressCall&) { return false; };
        Servis::openers().oldNumbers = [](Servis::OldNumbersCall&) { return false; };
        auto w = Open(FlatsText({Flat(QStringLiteral("А"), 1, QString::fromLatin1(c.purpose))}), c.parking);
        EXPECT_EQ(!w->cboMethod->isHidden(), c.method);
        EXPECT_EQ(w->txtKNflat->isHidden(), c.method);
        EXPECT_EQ(w->lblAreaTP->text().endsWith(u'*'), c.star);
        EXPECT_EQ(w->lblAssignation_Code->text().endsWith(u'*'), c.star);
        EXPECT_EQ(w->cmdPosition->text().endsWith(u'*'), c.star);
        EXPECT_EQ(!w->txtKNroomFlat->isHidden() && !w->txtNumberRoom->isHidden(), c.roomShown);
        EXPECT_EQ(!w->txtKvartal->isHidden(), c.roomShown || c.parking);
        EXPECT_EQ(w->txtKNroomFlat->isEnabled() && w->txtNumberRoom->isEnabled(), c.roomEnabled);
        EXPECT_EQ(!w->chkCommon->isHidden(), c.commonShown);
        if (!c.parking) {
            EXPECT_EQ(w->cboSpecialTypeFlat->isHidden(), c.commonShown);
        }
        EXPECT_EQ(w->optFlatOKS[1]->isEnabled() && w->optFlatOKS[2]->isEnabled(), c.option1);
        EXPECT_EQ(w->cmdOldNumbersOKS->isEnabled() && w->cmdAddressOKS->isEnabled(), c.oksButtons);
        EXPECT_EQ(w->optFlatOKS[0]->isEnabled(), c.option1 || c.newSchema);
        EXPECT_EQ(w->cmdAddress->text(), QStringLiteral("Адрес не установлен"));
        EXPECT_EQ(w->cmdAddressOKS->text(), QStringLiteral("Адрес ОКС не установлен"));
        if (c.parking) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Данные машино-мест"));
            EXPECT_EQ(w->fraFlat->title(), QStringLiteral("Данные выбранного машино-места"));
            EXPECT_EQ(w->chkCommon->text(), QStringLiteral("Общее имущество в многоквартирном доме"));
            for (QWidget* hidden : std::initializer_list<QWidget*>{w->cboAssignation_Code, w->txtKNroomFlat, w->txtName,
                                                                   w->tavFGUtilization, w->cboSpecialTypeFlat, w->cmdSubsFlat})
                EXPECT_TRUE(hidden->isHidden()) << hidden->objectName();
            EXPECT_FALSE(w->tavFGmm->isHidden());
            w->cmdAdd_Click();  // showing another record brings nothing back
            EXPECT_TRUE(w->cboSpecialTypeFlat->isHidden());
        }
    }
}

TEST_F(FlatWindow, CopiesAndPastesThePremisesText) {
    QList<std::shared_ptr<tavFlat>> five;
    for (const char* n : {"1", "2", "3", "4", "5"}) five << Flat(QString::fromLatin1(n), 1);
    five[2]->strUtilization = QStringLiteral("Склад\nОфис");
    auto w = Open(FlatsText({five[0], five[1], five[2], five[3], five[4]}));
    Select(*w, {0, 2, 4});
    const QString copied = w->CopyText();
    EXPECT_EQ(copied, QStringLiteral("TAV_CB_FLATS\r\n") + five[0]->Save() + QStringLiteral("\r\n") + five[2]->Save() +
                          QStringLiteral("\r\n") + five[4]->Save());

    w->PasteText(copied, true, true);
    ASSERT_EQ(w->lstFlats->count(), 8);
    QList<int> selected;
    for (int i = 0; i < 8; ++i)
        if (w->lstFlats->item(i)->isSelected()) selected << i;
    EXPECT_EQ(selected, (QList<int>{5, 6, 7}));
    EXPECT_EQ(w->Flats().Item(7)->strUtilization, QStringLiteral("Склад\nОфис"));

    auto parking = Open(QString(), true);
    parking->PasteText(copied, true, true);
    ASSERT_EQ(parking->Flats().Count(), 3);
    EXPECT_TRUE(parking->Flats().Item(1)->IsMM);

    // Texts that paste nothing and leave the selection as it was.
    Select(*w, {1});
    const QString header = QStringLiteral("TAV_CB_FLATS");
    for (const QString& bad : {header, header + QStringLiteral("x\r\n") + five[0]->Save(),
                               copied + QStringLiteral("\r\n"), header + QStringLiteral("\r\nбез полей")}) {
        try {
            w->PasteText(bad, true, true);
        } catch (const AppError&) {
        }
        EXPECT_EQ(w->lstFlats->count(), 8) << bad;
        EXPECT_EQ(w->lstFlats->selectedItems().size(), 1);
    }
    // A text that only begins with the header leaves "Вставить" enabled.
    QApplication::clipboard()->setText(header + QStringLiteral("x"));
    const controls::MenuRunner previous = controls::SetMenuRunner([](QMenu&) { return nullptr; });
    w->ShowListMenu();
    controls::SetMenuRunner(previous);
    EXPECT_TRUE(w->mnuLstPaste->isEnabled());

    // The contour mode asks; Yes gives the one record pasted first, No changes nothing.
    auto contour = Open(FlatsText({Flat(QStringLiteral("Своё"))}), true, true);
    const QString two = QStringLiteral("TAV_CB_FLATS\r\n") + five[0]->Save() + QStringLiteral("\r\n") + five[1]->Save();
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Заменить сведения о машино-месте"), platform::vbNo)
        .ExpectMessage(QStringLiteral("Заменить сведения о машино-месте"), platform::vbYes);
    contour->PasteText(two, true, true);
    EXPECT_EQ(Names(*contour), QStringList{QStringLiteral("Своё")});
    contour->PasteText(two, true, true);
    EXPECT_EQ(Names(*contour), QStringList{QStringLiteral("1")});
}

TEST_F(FlatWindow, ListCommandsKeepListAndRecordsTogether) {
    auto empty = Open(QString());
    empty->cmdAdd_Click();
    ASSERT_EQ(empty->Flats().Count(), 1);
    EXPECT_EQ(empty->Flats().Item(1)->strAssignation_Code_Flat, QStringLiteral("205001000000"));
    EXPECT_EQ(empty->SelectedCount(), 1);

    auto w = Open(FlatsText({Flat(QStringLiteral("1")), Flat(QStringLiteral("2")), Flat(QStringLiteral("3"))}));
    Select(*w, {1, 2});
    w->cmdUp_Click();
    EXPECT_EQ(Names(*w), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_TRUE(w->lstFlats->item(0)->isSelected() && w->lstFlats->item(1)->isSelected());
    w->cmdUp_Click();  // the first is selected: nothing moves
    EXPECT_EQ(Names(*w), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    w->cmdDown_Click();
    EXPECT_EQ(Names(*w), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

    // A current entry but none selected: the question, then nothing removed.
    w->lstFlats->clearSelection();
    w->lstFlats->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Удалить выбранные строки?"), platform::vbYes);
    w->cmdDel_Click();
    EXPECT_EQ(w->Flats().Count(), 3);
}

TEST_F(FlatWindow, LinkedEditorsStoreIntoTheSelectedRecordsOnlyAfterOk) {
    auto w = Open(FlatsText({Flat(QStringLiteral("1")), Flat(QStringLiteral("2")), Flat(QStringLiteral("3"))}));
    const QString oneRectangle = QStringLiteral("01\t1\t\t\t\t10¶5¶0");
    bool accept = false;
    Servis::openers().position = [&](Servis::PositionCall& call) {
        EXPECT_FALSE(call.blnOneLevel);
        if (accept) call.strLevelsCache = oneRectangle;
        return accept;
    };
    Servis::openers().address = [&](Servis::AddressCall& call) {
        if (accept) call.objAddress->ApartmentName = QStringLiteral("12");
        return accept;
    };
    // Only now the slots are set: the view is refreshed by the next selection.
    Select(*w, {0, 1});
    const auto stored = [&](QPushButton* button, int i) {
        const auto& r = w->Flats().Item(i);
        return button == w->cmdPosition ? r->strLevelsFlat : r->AddressObj->ApartmentName;
    };
    for (QPushButton* button : {w->cmdPosition, w->cmdAddress}) {
        SCOPED_TRACE(button->objectName().toStdString());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(button->isEnabled());
        accept = false;
        button->click();
        EXPECT_EQ(stored(button, 1), QString());
        EXPECT_EQ(stored(button, 2), QString());
        accept = true;
        button->click();
    }
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(w->Flats().Item(i)->strLevelsFlat, oneRectangle);
        ASSERT_TRUE(w->Flats().Item(i)->objSkpTPobject);
        EXPECT_NEAR(w->Flats().Item(i)->objSkpTPobject->SKP(), 0.112, 1e-9);
        EXPECT_EQ(w->Flats().Item(i)->AddressObj->ApartmentName, QStringLiteral("12"));
    }
    EXPECT_NE(w->Flats().Item(1)->AddressObj, w->Flats().Item(2)->AddressObj);
    EXPECT_EQ(w->Flats().Item(3)->strLevelsFlat, QString());
    EXPECT_EQ(w->Flats().Item(3)->AddressObj->ApartmentName, QString());
}

TEST_F(FlatWindow, PartsButtonFollowsItsSlot) {
    auto w = Open(FlatsText({Flat(QStringLiteral("1")), Flat(QStringLiteral("2"))}));
    EXPECT_FALSE(w->cmdSubsFlat->isEnabled());
    EXPECT_EQ(w->cmdSubsFlat->toolTip(), QStringLiteral("Недоступно в этой версии"));

    w->Flats().Item(1)->strSubsFlat = QStringLiteral("своё");
    QString given;
    Servis::openers().subs = [&](Servis::SubsCall& call) {
        given = call.strSubsCache;
        call.strSubsCache = QStringLiteral("новое");
        return true;
    };
    Select(*w, {0});
    EXPECT_TRUE(w->cmdSubsFlat->isEnabled());
    Select(*w, {0, 1});
    QTest::mouseClick(w->cmdSubsFlat, Qt::LeftButton);
    w->cmdSubsFlat->click();
    EXPECT_EQ(given, QStringLiteral("своё"));
    EXPECT_EQ(w->Flats().Item(1)->strSubsFlat, QStringLiteral("новое"));
    EXPECT_EQ(w->Flats().Item(2)->strSubsFlat, QStringLiteral("новое"));
}
