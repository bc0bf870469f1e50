// The previous numbers editor: its two modes and complex works, the list and its fields, the
// clipboard and the column import, the numbers gathered from the project's buildings and the
// public map (through a fake client).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "../../controls/modal_runner.h"
#include "../../model/polygon_builders.h"
#include "buildings_test_support.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/modal.h"
#include "controls/tav_text.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "online/rosreestr.h"
#include "support/scripted_ui.h"
#include "view/buildings/frm_old_number.h"

using namespace buildings_testing;
using testing_support::ScopedScriptedUi;

namespace {

OldNumberPtr OldEntry(quint8 kind, const QString& text, const QString& type = QStringLiteral("01"), quint8 typeOKS = 0) {
    auto e = std::make_shared<tavOldNumber>();
    e->TypeKN = kind;
    e->TypeN = type;
    e->TypeOKS = typeOKS;
    if (kind == 0) e->KN = text;
    else if (kind == 1) e->Definition = text;
    else e->Number = text;
    return e;
}

QString OldLines(std::initializer_list<OldNumberPtr> entries) {
    QStringList lines;
    for (const auto& e : entries) lines << e->Save();
    return lines.join(u'\r');
}

class OldNumberWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetBuildingDictionaries();
        tavXSD::dicts().dicOldNumber =
            Table({{"Инвентарный номер", "01"}, {"Условный номер", "02"}, {"Номер в реестре", "03"}});
        savedProjectType_ = Servis::project().bytProjectType;
        Servis::project().bytProjectType = 1;
    }
    void TearDown() override { Servis::project().bytProjectType = savedProjectType_; }
    static std::unique_ptr<frmOldNumber> Open(const QString& text, bool full = false) {
        auto w = std::make_unique<frmOldNumber>();
        w->IsFormatMP = full;
        w->strOldNumbers = text;
        w->Form_Load();
        return w;
    }
    static void Select(frmOldNumber& w, std::initializer_list<int> rows) {
        w.lstOldNumbers->clearSelection();
        for (int r : rows) w.lstOldNumbers->item(r)->setSelected(true);
        w.lstOldNumbers->setCurrentRow(*rows.begin(), QItemSelectionModel::NoUpdate);
    }
    quint8 savedProjectType_ = 0;
};

}  // namespace

TEST_F(OldNumberWindow, ModesAndComplexWorksLayTheWindowOut) {
    const struct {
        bool full, kkr;
        const char* caption;
        quint8 newKind;
        const char* focus;
        int kindsOfObject;
    } cases[] = {{false, false, "Ранее присвоенные номера", 2, "txtNumber", 3},
                 {false, true, "Ранее присвоенные номера", 2, "txtNumber", 2},
                 {true, false, "Кадастровые номера, ранее присвоенные номера, адреса", 0, "txtKN", 3},
                 {true, true, "Кадастровые номера, ранее присвоенные номера, адреса", 0, "txtKN", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.full << c.kkr);
        Servis::project().bytProjectType = c.kkr ? 4 : 1;
        auto w = Open(QString(), c.full);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->fraOKS->title(), c.full ? QStringLiteral("Кадастровый номер, ранее присвоенный номер, адрес")
                                             : QStringLiteral("Ранее присвоенный номер"));
        for (QWidget* hidden : std::initializer_list<QWidget*>{w->optTypeKN[0], w->optTypeKN[1], w->optTypeKN[2], w->txtKN,
                                                               w->cboTypeOKS, static_cast<QWidget*>(w->lblTypeOKS), w->cmdInfoWMS,
                                                               w->cmdAutoInner, w->cmdFindInPKK})
            EXPECT_EQ(hidden->isVisibleTo(w.get()), c.full) << hidden->objectName().toStdString();
        EXPECT_EQ(w->cmdAddress->isVisibleTo(w.get()), c.full && !c.kkr);
        EXPECT_EQ(w->txtDefinition->isVisibleTo(w.get()), c.full && c.kkr);
        EXPECT_EQ(w->optTypeKN[1]->text(), c.kkr ? QStringLiteral("Обозначение") : QStringLiteral("Адрес много- квартирного дома"));
        EXPECT_EQ(w->cboTypeOKS->count(), c.kindsOfObject);

        w->cmdAdd_Click();
        ASSERT_EQ(w->OldNumbers().Count(), 1);
        EXPECT_EQ(w->OldNumbers().Item(1)->TypeKN, c.newKind);
        EXPECT_EQ(w->OldNumbers().Item(1)->TypeN, QStringLiteral("01"));
        ASSERT_NE(w->focusWidget(), nullptr);
        EXPECT_EQ(w->focusWidget()->objectName(), QString::fromUtf8(c.focus));
    }
}

TEST_F(OldNumberWindow, FullModeGreysTheDateAndOrganOfAnEarlierNumber) {
    auto earlier = OldEntry(2, QStringLiteral("123"));
    earlier->Organ = QStringLiteral("БТИ");
    earlier->DateN = QDate(2001, 2, 3);
    auto w = Open(OldLines({earlier, OldEntry(0, QStringLiteral("50:01:0101001:1"))}), true);
    EXPECT_TRUE(w->txtNumber->isEnabled());
    EXPECT_TRUE(w->cboType->isEnabled());
    EXPECT_FALSE(w->txtDate->Enabled());
    EXPECT_FALSE(w->txtOrgan->isEnabled());
    EXPECT_FALSE(w->txtKN->isEnabled());
    EXPECT_EQ(w->txtOrgan->text(), QStringLiteral("БТИ"));
    Select(*w, {1});
    EXPECT_TRUE(w->txtKN->isEnabled());
    EXPECT_FALSE(w->txtNumber->isEnabled());
    w->optTypeKN_Click(2);
    EXPECT_EQ(w->OldNumbers().Item(2)->TypeKN, 2);
    EXPECT_TRUE(w->txtNumber->isEnabled());
    w->cmdPrinat_Click();
    auto back = Servis::GetOldNumbersColl(w->strOldNumbers);
    EXPECT_EQ(back.Item(1)->Organ, QStringLiteral("БТИ"));
    EXPECT_EQ(back.Item(1)->DateN, QDate(2001, 2, 3));

    Servis::project().bytProjectType = 4;
    auto kkr = Open(OldLines({OldEntry(1, QStringLiteral("ОН1"))}), true);
    EXPECT_TRUE(kkr->txtDefinition->isEnabled());
    EXPECT_EQ(kkr->txtDefinition->text(), QStringLiteral("ОН1"));
    EXPECT_EQ(kkr->lstOldNumbers->item(0)->text(), QStringLiteral("Обозначение: ОН1"));
}

TEST_F(OldNumberWindow, ListGivesBackItsEntries) {
    auto empty = Open(QString());
    EXPECT_EQ(empty->lstOldNumbers->count(), 0);
    EXPECT_FALSE(empty->txtNumber->isEnabled());
    EXPECT_FALSE(empty->cmdDel->isEnabled());
    empty->cmdPrinat_Click();
    EXPECT_TRUE(empty->blnOk);
    EXPECT_EQ(empty->strOldNumbers, QString());

    const auto a = OldEntry(2, QStringLiteral("1")), b = OldEntry(2, QStringLiteral("2"));
    auto w = Open(a->Save() + QStringLiteral("\r-\r  \r") + b->Save());
    ASSERT_EQ(w->lstOldNumbers->count(), 2);
    w->cmdPrinat_Click();
    EXPECT_EQ(w->strOldNumbers, OldLines({a, b}));

    w = Open(OldLines({a}));
    w->txtNumber->setText(QStringLiteral(" 12\t3 "));
    EXPECT_EQ(w->OldNumbers().Item(1)->Number, QStringLiteral("12 3"));
    EXPECT_EQ(w->lstOldNumbers->item(0)->text(), QStringLiteral("Ранее присвоенный Инвентарный номер 12 3"));
    w->cboType->setCurrentIndex(2);
    w->cboType_Click();
    EXPECT_EQ(w->OldNumbers().Item(1)->TypeN, QStringLiteral("03"));
}

TEST_F(OldNumberWindow, CancelGivesBackTheCallersTextAndResetsTheMode) {
    const QString given = OldLines({OldEntry(2, QStringLiteral("7"))});
    frmOldNumber w;
    w.IsFormatMP = true;
    w.strOldNumbers = given;
    QString captionShown;
    ScopedModalRunner run([&](QDialog& d) {
        auto& o = static_cast<frmOldNumber&>(d);
        captionShown = o.windowTitle();
        o.txtNumber->setText(QStringLiteral("8"));
        o.cmdAdd_Click();
        o.cmdClose_Click();
    });
    w.Show(QStringLiteral("Ранее присвоенные номера здания или сооружения"));
    EXPECT_EQ(captionShown, QStringLiteral("Ранее присвоенные номера здания или сооружения"));
    EXPECT_FALSE(w.blnOk);
    EXPECT_EQ(w.strOldNumbers, given);
    EXPECT_FALSE(w.IsFormatMP);
}

TEST_F(OldNumberWindow, SeveralSelectedGreyTheFieldsMoveAndDeleteTogether) {
    auto w = Open(OldLines({OldEntry(2, QStringLiteral("a")), OldEntry(2, QStringLiteral("b")), OldEntry(2, QStringLiteral("c"))}));
    const auto numbers = [&w] {
        QString s;
        for (const auto& e : w->OldNumbers()) s += e->Number;
        return s;
    };
    Select(*w, {1, 2});
    EXPECT_FALSE(w->txtNumber->isEnabled());
    EXPECT_FALSE(w->fraOKS->isEnabled());
    EXPECT_TRUE(w->cmdDel->isEnabled());
    w->cmdUp_Click();
    EXPECT_EQ(numbers(), QStringLiteral("bca"));
    EXPECT_TRUE(w->lstOldNumbers->item(0)->isSelected());
    EXPECT_TRUE(w->lstOldNumbers->item(1)->isSelected());
    w->cmdUp_Click();
    EXPECT_EQ(numbers(), QStringLiteral("bca"));
    w->cmdDown_Click();
    EXPECT_EQ(numbers(), QStringLiteral("abc"));

    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Удалить выбранные строки?"), platform::vbYes);
    w->cmdDel_Click();
    ASSERT_EQ(w->OldNumbers().Count(), 1);
    EXPECT_EQ(numbers(), QStringLiteral("a"));
    EXPECT_EQ(w->lstOldNumbers->count(), 1);
}

TEST_F(OldNumberWindow, ShowingAnEntryKeepsCodesTheListsLack) {
    const auto unknownType = OldEntry(2, QStringLiteral("5"), QStringLiteral("99"));
    auto w = Open(OldLines({unknownType}));
    EXPECT_EQ(w->cboType->currentIndex(), 0);
    w->cmdPrinat_Click();
    EXPECT_EQ(w->strOldNumbers, OldLines({unknownType}));

    Servis::project().bytProjectType = 4;
    const auto enterprise = OldEntry(0, QStringLiteral("50:01:0101001:1"), QStringLiteral("01"), 2);
    auto kkr = Open(OldLines({enterprise}), true);
    EXPECT_EQ(kkr->cboTypeOKS->currentIndex(), 0);
    kkr->cmdPrinat_Click();
    EXPECT_EQ(kkr->strOldNumbers, OldLines({enterprise}));
    // A pick stores the row, as always.
    kkr = Open(OldLines({enterprise}), true);
    kkr->cboTypeOKS->setCurrentIndex(1);
    kkr->cboTypeOKS_Click();
    EXPECT_EQ(kkr->OldNumbers().Item(1)->TypeOKS, 1);
}

namespace {

// The list menu's items as the menu enables them for the clipboard text; no item is picked.
struct OldNumbersMenuState {
    bool copy = false, paste = false, import = false;
};
OldNumbersMenuState MenuStateFor(frmOldNumber& w, const QString& clipboard) {
    QApplication::clipboard()->setText(clipboard);
    OldNumbersMenuState state;
    const auto previous = controls::SetMenuRunner([&](QMenu&) -> QAction* {
        state = {w.mnuLstCopy->isEnabled(), w.mnuLstPaste->isEnabled(), w.mnuLstImportKN->isEnabled()};
        return nullptr;
    });
    w.ShowOldNumbersMenu();
    controls::SetMenuRunner(previous);
    return state;
}

QString Kinds(const frmOldNumber& w) {
    QString s;
    for (const auto& e : w.OldNumbers()) s += QString::number(e->TypeKN);
    return s;
}

}  // namespace

TEST_F(OldNumberWindow, CopiesTheSelectedEntriesAndPastesThemByMode) {
    QList<OldNumberPtr> five;
    for (int i = 0; i < 5; ++i) five << OldEntry(static_cast<quint8>(i % 3), QString::number(i));
    auto w = Open(OldLines({five[0], five[1], five[2], five[3], five[4]}), true);
    Select(*w, {0, 2, 4});
    w->mnuLstCopy_Click();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(copied, QStringLiteral("TAV_CB_OLD_NUMBERS\r\n") + five[0]->Save() + QStringLiteral("\r\n") + five[2]->Save() +
                          QStringLiteral("\r\n") + five[4]->Save());

    // Kinds 0, 2, 1: kept in the full mode, earlier numbers in the simple mode.
    auto full = Open(OldLines({OldEntry(2, QStringLiteral("x"))}), true);
    full->mnuLstPaste_Click();
    EXPECT_EQ(Kinds(*full), QStringLiteral("2021"));
    auto simple = Open(OldLines({OldEntry(2, QStringLiteral("x")), OldEntry(2, QStringLiteral("y"))}));
    QApplication::clipboard()->setText(QStringLiteral("TAV_CB_OLD_NUMBERS\r\n") + five[0]->Save() + QStringLiteral("\r\n") +
                                       five[1]->Save());
    // Two pasted into three: the new lines 3 and 4 alone selected, the fields greyed.
    simple->cmdAdd_Click();
    simple->mnuLstPaste_Click();
    EXPECT_EQ(Kinds(*simple), QStringLiteral("22222"));
    EXPECT_EQ(simple->OldNumbers().Item(4)->KN, five[0]->KN);
    QList<int> selected;
    for (int i = 0; i < simple->lstOldNumbers->count(); ++i)
        if (simple->lstOldNumbers->item(i)->isSelected()) selected << i;
    EXPECT_EQ(selected, (QList<int>{3, 4}));
    EXPECT_EQ(simple->lstOldNumbers->currentRow(), 4);
    EXPECT_FALSE(simple->txtNumber->isEnabled());
}

TEST_F(OldNumberWindow, AWrongClipboardPastesNothing) {
    const QString good = OldEntry(2, QStringLiteral("1"))->Save();
    const struct {
        const char* what;
        QString text;
        bool pasteEnabled;
    } cases[] = {{"header alone", QStringLiteral("TAV_CB_OLD_NUMBERS"), true},
                 {"header and text on its line", QStringLiteral("TAV_CB_OLD_NUMBERSx\r\n") + good, true},
                 {"a bad line after a good one", QStringLiteral("TAV_CB_OLD_NUMBERS\r\n") + good + QStringLiteral("\r\n1\t2"), true},
                 {"another header", QStringLiteral("TAV_CB_FLATS\r\n") + good, false},
                 {"empty", QString(), false}};
    for (const auto& c : cases) {
        auto w = Open(OldLines({OldEntry(2, QStringLiteral("x"))}), true);
        EXPECT_EQ(MenuStateFor(*w, c.text).paste, c.pasteEnabled) << c.what;
        w->mnuLstPaste_Click();
        EXPECT_EQ(w->OldNumbers().Count(), 1) << c.what;
        EXPECT_EQ(w->lstOldNumbers->count(), 1) << c.what;
    }
}

TEST_F(OldNumberWindow, ImportsAColumnOfCadastralNumbersWithAnyLineEnds) {
    const QString crlf = QStringLiteral(" 50:01:0101001:12\r\n77:01:0001001:1\tx\r\n\r\n");
    for (const QString& column : {crlf, QString(crlf).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                  QString(crlf).replace(QStringLiteral("\r\n"), QStringLiteral("\r"))}) {
        auto w = Open(QString(), true);
        EXPECT_TRUE(MenuStateFor(*w, column).import);
        w->mnuLstImportKN_Click();
        ASSERT_EQ(w->OldNumbers().Count(), 1);
        EXPECT_EQ(w->OldNumbers().Item(1)->TypeKN, 0);
        // The number is the line as read; the blanks go when it is tested as a number.
        EXPECT_EQ(w->OldNumbers().Item(1)->KN, QStringLiteral(" 50:01:0101001:12"));
        w->mnuLstImportKN_Click();
        EXPECT_EQ(w->OldNumbers().Count(), 2);
        EXPECT_EQ(w->lstOldNumbers->currentRow(), 1);
    }
    auto simple = Open(QString());
    const auto state = MenuStateFor(*simple, crlf);
    EXPECT_FALSE(state.import);
    EXPECT_FALSE(state.copy);
}

namespace {

using model_test::MakeContour;
using model_test::Rect;

// The project's contours for the scope, put back afterwards.
class ScopedProjectContours {
public:
    explicit ScopedProjectContours(std::initializer_list<std::shared_ptr<tavPolygon>> all,
                                   std::initializer_list<std::shared_ptr<tavPolygon>> parcels = {})
        : all_(Servis::project().collPolygons), parcels_(Servis::project().collPolygonsUch) {
        Servis::project().collPolygons = {};
        Servis::project().collPolygonsUch = {};
        for (const auto& p : all) Servis::project().collPolygons.Add(p);
        for (const auto& p : parcels) Servis::project().collPolygonsUch.Add(p);
    }
    ~ScopedProjectContours() {
        Servis::project().collPolygons = all_;
        Servis::project().collPolygonsUch = parcels_;
    }

private:
    OrderedCollection<std::shared_ptr<tavPolygon>> all_, parcels_;
};

std::shared_ptr<tavPolygon> BuildingAt(double x, double y, const char* name, const char* chkn = "") {
    auto b = MakeContour(Rect(x, y, 4, 4), 35, QString::fromUtf8(name));
    b->ChKN = QString::fromUtf8(chkn);
    return b;
}

QString KNs(const frmOldNumber& w) {
    QStringList s;
    for (const auto& e : w.OldNumbers()) s << (e->TypeKN == 1 ? e->Definition : e->KN);
    return s.join(u' ');
}

}  // namespace

TEST_F(OldNumberWindow, FillsTheNumbersOfTheProjectsBuildingsOnTheParcel) {
    auto parcel = MakeContour(Rect(0, 0, 100, 100), 0, QStringLiteral("50:01:0101001:5"));
    ScopedProjectContours contours({parcel, BuildingAt(10, 10, "50:01:0101001: 15"), BuildingAt(30, 30, "Здание 1", "50:01:0101001:20"),
                                    BuildingAt(50, 50, "50:01:0101001:5"), BuildingAt(500, 500, "50:01:0101001:30")});
    auto w = Open(QString(), true);
    w->polParcel = parcel;
    w->cmdAutoInner_Click();
    EXPECT_EQ(KNs(*w), QStringLiteral("50:01:0101001:15 50:01:0101001:20"));
    w->cmdAutoInner_Click();
    EXPECT_EQ(w->OldNumbers().Count(), 2);
}

TEST_F(OldNumberWindow, FillsAMultiContourParcelOnceAndDesignationsOnce) {
    auto first = MakeContour(Rect(0, 0, 50, 50), 2, QStringLiteral("50:01:0101001:7(1)"));
    auto second = MakeContour(Rect(50, 0, 50, 50), 2, QStringLiteral("50:01:0101001:7(2)"));
    // Stands on both members.
    auto across = MakeContour(Rect(45, 10, 10, 10), 35, QStringLiteral("50:01:0101001:40"));
    {
        ScopedProjectContours contours({first, second, across}, {first, second});
        auto w = Open(QString(), true);
        w->polParcel = first;
        w->cmdAutoInner_Click();
        EXPECT_EQ(KNs(*w), QStringLiteral("50:01:0101001:40"));
    }
    Servis::project().bytProjectType = 4;
    auto parcel = MakeContour(Rect(0, 0, 100, 100), 0, QStringLiteral("50:01:0101001:5"));
    ScopedProjectContours contours({parcel, BuildingAt(10, 10, "ОН1")});
    auto w = Open(QString(), true);
    w->polParcel = parcel;
    w->cmdAutoInner_Click();
    w->cmdAutoInner_Click();
    EXPECT_EQ(KNs(*w), QStringLiteral("ОН1"));
    EXPECT_EQ(w->OldNumbers().Item(1)->TypeKN, 1);
}

namespace {

class FakeRosreestr : public tavRosreestr {
public:
    bool connected = true;
    QStringList known;
    QStringList answer;
    QStringList looked;
    bool stopAtSearch = true;  // the stop flag as the search found it
    bool Available() const override { return true; }
    bool ChecksAvailable() const override { return true; }
    bool IsConnected() const override { return connected; }
    OrderedCollection<QString> GetOKSonUch(QString&, QObject*, const std::shared_ptr<tavPolygon>&,
                                           OrderedCollection<QString>& numbers, bool testWGS) override {
        EXPECT_TRUE(testWGS);
        stopAtSearch = Servis::startup().blnStop;
        for (const QString& n : numbers) known << n;
        OrderedCollection<QString> out;
        for (const QString& n : answer) out.Add(n);
        return out;
    }
    bool GetInfoKN(const QString& number, std::shared_ptr<tavPolygon>&, bool showStatus, QString& status, bool, bool,
                   qint32&) override {
        EXPECT_TRUE(showStatus);
        looked << number;
        status = QStringLiteral("Данные не найдены");
        return false;
    }
};

// Installs the fake for the scope; the caller keeps a pointer to it.
class ScopedFakeRosreestr {
public:
    ScopedFakeRosreestr() {
        auto fake = std::make_unique<FakeRosreestr>();
        fake_ = fake.get();
        previous_ = online::SetRosreestr(std::move(fake));
    }
    ~ScopedFakeRosreestr() { online::SetRosreestr(std::move(previous_)); }
    FakeRosreestr* operator->() { return fake_; }

private:
    FakeRosreestr* fake_;
    std::unique_ptr<tavRosreestr> previous_;
};

}  // namespace

TEST_F(OldNumberWindow, MapSearchPassesTheListedNumbersAndAddsOnlyNewOnes) {
    ScopedFakeRosreestr client;
    client->answer = {QStringLiteral("50:01:0101001:15"), QStringLiteral("50:01:0101001:16")};
    auto w = Open(OldLines({OldEntry(0, QStringLiteral("50:01:0101001:15")), OldEntry(2, QStringLiteral("9"))}), true);
    EXPECT_TRUE(w->cmdFindInPKK->isEnabled());
    const QString caption = w->windowTitle();
    // An export with the online check leaves the stop flag set; the search must not inherit it.
    Servis::startup().blnStop = true;
    w->cmdFindInPKK_Click();
    EXPECT_FALSE(client->stopAtSearch);
    EXPECT_EQ(client->known, QStringList{QStringLiteral("50:01:0101001:15")});
    EXPECT_EQ(KNs(*w), QStringLiteral("50:01:0101001:15  50:01:0101001:16"));
    EXPECT_EQ(w->windowTitle(), caption);

    client->connected = false;
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Отсутствует соединение с интернетом..."));
    w->setWindowTitle(QStringLiteral("Свой заголовок"));
    w->cmdFindInPKK_Click();
    EXPECT_EQ(w->OldNumbers().Count(), 3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Свой заголовок"));
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(ui->shown().size(), 1);
}

TEST_F(OldNumberWindow, ReferenceOffersTheClipboardsNumberAndChangesNothing) {
    ScopedFakeRosreestr client;
    const QString given = OldLines({OldEntry(0, QStringLiteral("abc"))});
    auto w = Open(given, true);
    EXPECT_TRUE(w->cmdInfoWMS->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("50:01:0101001:15 "));
    ScopedScriptedUi ui;
    ui->ExpectInput(QStringLiteral("Укажите корректный кадастровый номер"), QStringLiteral("50:01:0101001:15"));
    w->cmdInfoWMS_Click();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().defaultText, QStringLiteral("50:01:0101001:15"));
    EXPECT_EQ(client->looked, QStringList{QStringLiteral("50:01:0101001:15")});
    w->cmdPrinat_Click();
    EXPECT_EQ(w->strOldNumbers, given);
}

TEST_F(OldNumberWindow, WithTheStandInBothOnlineButtonsWait) {
    auto w = Open(OldLines({OldEntry(0, QStringLiteral("50:01:0101001:15"))}), true);
    for (QPushButton* b : {w->cmdFindInPKK, w->cmdInfoWMS}) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->cmdFindInPKK->toolTip().endsWith(QStringLiteral("Не задан адрес сервиса: Setting.xml, раздел Online, strPKKurl")));
    EXPECT_TRUE(w->cmdInfoWMS->toolTip().endsWith(QStringLiteral("Не задан адрес сервиса: Setting.xml, раздел Online, strPKKurl")));
    EXPECT_TRUE(w->cmdAutoInner->isEnabled());
}
