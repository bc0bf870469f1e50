// The contour editor's sub-dialogs (through fake opener slots), the number fills from the
// project's overlapping contours, the owners from the neighbours and the registry lookups
// (through a fake public-map client).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "model/land_use/land_use.h"
#include "model/rules/number_fills.h"
#include "model/buildings/old_number.h"
#include "model/buildings/oks.h"
#include "model/land_use/permited.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"
#include "model/buildings/sub.h"
#include "online/rosreestr.h"
#include "support/scripted_rosreestr.h"
#include "support/scripted_ui.h"
#include "view/contour/frm_kontur.h"

using testing_support::ScopedScriptedUi;

namespace {

class SubMainWindow : public controls::MainWindow {
public:
    SubMainWindow() { controls::setMainWindow(this); }
    ~SubMainWindow() override { controls::setMainWindow(nullptr); }
    void AddUndo(quint8, quint8) override {}
    void SetModified(bool) override {}
    void fgKontur_Click() override {}
};

// The opener slots, set for the scope and put back after.
class SubSlots {
public:
    SubSlots() : saved_(Servis::openers()) {}
    ~SubSlots() { Servis::openers() = saved_; }

private:
    Servis::Openers saved_;
};

// A public-map client that answers from its tables and records what it was asked.
class FakeMap : public tavRosreestr {
public:
    bool Available() const override { return true; }
    bool ChecksAvailable() const override { return true; }
    OrderedCollection<QString> CheckKvartal(QString&, QObject*, const std::shared_ptr<tavPolygon>& contour,
                                            const std::shared_ptr<tavOKS>& block, const QString& listed, bool) override {
        return Answer("kvartal", contour, block, listed);
    }
    OrderedCollection<QString> CheckPrev(QString&, QObject*, const std::shared_ptr<tavPolygon>& contour,
                                         const std::shared_ptr<tavOKS>& block, const QString& listed, bool,
                                         qint32 objectType) override {
        types.append(objectType);
        if (failPrev) throw AppError(5, QStringLiteral("Сервис недоступен"));
        return Answer("prev", contour, block, listed);
    }
    OrderedCollection<QString> CheckOKSparents(QString&, QObject*, const std::shared_ptr<tavOKS>& block,
                                               const QString& listed, bool) override {
        return Answer("parents", nullptr, block, listed);
    }
    bool GetInfoKN(const QString& number, std::shared_ptr<tavPolygon>& contour, bool, QString&, bool, bool,
                   qint32&) override {
        calls.append(QStringLiteral("info ") + number);
        contour = std::make_shared<tavPolygon>();
        contour->Area = area;
        return true;
    }

    QMap<QString, QStringList> answers;
    QStringList calls;
    QStringList captions;  // the pressed button's caption while a check runs
    QList<qint32> types;
    QPushButton* watched = nullptr;
    bool failPrev = false;
    double area = 0;

private:
    OrderedCollection<QString> Answer(const QString& what, const std::shared_ptr<tavPolygon>& contour,
                                      const std::shared_ptr<tavOKS>& block, const QString& listed) {
        calls.append(what + QLatin1Char(' ') + (contour ? contour->Name : QStringLiteral("-")) + QLatin1Char(' ') +
                     (block ? QStringLiteral("block") : QStringLiteral("-")) + QLatin1Char(' ') + listed);
        if (watched) captions.append(watched->text());
        OrderedCollection<QString> out;
        for (const QString& n : answers.value(what)) out.Add(n);
        return out;
    }
};

// Installs the fake for the scope.
class FakeMapScope {
public:
    FakeMapScope() {
        auto fake = std::make_unique<FakeMap>();
        map = fake.get();
        previous_ = online::SetRosreestr(std::move(fake));
    }
    ~FakeMapScope() { online::SetRosreestr(std::move(previous_)); }
    FakeMap* map;

private:
    std::unique_ptr<tavRosreestr> previous_;
};

// A square contour of the project (in project order) with corners (x, y) and (x + side, y + side).
std::shared_ptr<tavPolygon> Square(const QString& name, qint32 kind, double x, double y, double side = 100) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->SetTipPod(kind);
    c->AddTochka(name + QStringLiteral("-1"), x, y);
    c->AddTochka(name + QStringLiteral("-2"), x + side, y);
    c->AddTochka(name + QStringLiteral("-3"), x + side, y + side);
    c->AddTochka(name + QStringLiteral("-4"), x, y + side);
    c->KalkMaxMin(true);
    Servis::project().collPolygons.Add(c);
    Servis::project().collPolygonsUch.Add(c);
    return c;
}

void Open(frmKontur& w, const QList<std::shared_ptr<tavPolygon>>& contours) {
    for (const auto& c : contours) w.polygonsKontur.Add(c);
    ASSERT_TRUE(w.Load());
    w.show();
    QApplication::processEvents();
}

void Press(frmKontur& w, const QString& name) {
    auto* b = w.Ctl<QPushButton>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    b->click();
    QApplication::processEvents();
}

QString GridText(frmKontur& w, const char* name) { return w.Ctl<tavGrid>(QString::fromLatin1(name))->Clip2(); }
void SetGrid(frmKontur& w, const char* name, const QString& text) { w.Ctl<tavGrid>(QString::fromLatin1(name))->Clip(text); }

QStringList Items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

std::shared_ptr<tavAddress> AddressOf(const QString& street) {
    auto a = std::make_shared<tavAddress>();
    a->StreetType = QStringLiteral("ул");
    a->StreetName = street;
    return a;
}

// A map-plan of a territorial zone whose zone carries the given additional addresses.
std::shared_ptr<tavPolygon> ZoneOfMapPlan(const QStringList& streets) {
    auto& p = Servis::project();
    p.bytProjectType = 3;
    p.blnIsMapPlan = true;
    p.bytObjectKP = 1;
    auto& d = tavXSD::dicts();
    d.dicZone = Servis::StringToArray2D(QStringLiteral("Территориальная зона\t218020000000"), QStringLiteral("\r"),
                                        QStringLiteral("\t"));
    auto zone = Square(QStringLiteral("Зона1"), 5, 0, 0);
    zone->AddressCollDop = std::make_shared<AddressList>();
    for (const QString& s : streets) zone->AddressCollDop->Add(AddressOf(s));
    return zone;
}

// A building heading its own block in a technical plan.
std::shared_ptr<tavOKS> BlockOf(const std::shared_ptr<tavPolygon>& building) {
    auto& p = Servis::project();
    if (!p.collOKS) p.collOKS = std::make_shared<OrderedCollection<std::shared_ptr<tavOKS>>>();
    auto block = std::make_shared<tavOKS>();
    block->FirstPolygon = building;
    block->collPolygonsON.Add(building);
    p.collOKS->Add(block);
    return block;
}

}  // namespace

// ---- Which buttons a build without the dialogs leaves locked

TEST(ContourSubDialogs, ButtonsFollowTheirSlotsAndTheLookupsTheClient) {
    SubMainWindow main;
    SubSlots guard;
    Servis::openers() = {};
    Servis::project().bytProjectType = 0;
    auto parcel = Square(QStringLiteral(":ЗУ1"), 5, 0, 0);
    {
        frmKontur w;
        Open(w, {parcel});
        for (const char* name : {"cmdAddress(0)", "cmdAddAddressDop", "cmdEditAddressDop", "cmdSubsOKS", "cmdPosition(0)",
                                 "cmdPosition(1)", "cmdOldNumbersOKSmp", "cmdDocCategory(0)", "cmdLandUse", "cmdRosreestr(0)",
                                 "cmdRosreestr(3)", "cmdRosreestr(6)"}) {
            auto* b = w.Ctl<QPushButton>(QString::fromLatin1(name));
            EXPECT_FALSE(b->isEnabled()) << name;
            // The lookups and the checks wait for an address of the online services, the others for their code.
            EXPECT_TRUE(b->toolTip().endsWith(QString::fromLatin1(name).startsWith(QStringLiteral("cmdRosreestr"))
                                                  ? QStringLiteral("Setting.xml, раздел Online, strPKKurl")
                                                  : QStringLiteral("Недоступно в этой версии")))
                << name;
        }
        // A lookup keeps its own tooltip before the reason; the fills need no dialog.
        EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdRosreestr(4)"))->toolTip(),
                  QStringLiteral("Найти на ПКК исходные объекты недвижимости\nНе задан адрес сервиса: Setting.xml, раздел Online, strPKKurl"));
        EXPECT_TRUE(w.Ctl<QPushButton>(QStringLiteral("cmdAutoPrev"))->isEnabled());
    }
    Servis::openers().address = [](Servis::AddressCall&) { return false; };
    Servis::openers().oldNumbers = [](Servis::OldNumbersCall&) { return false; };
    FakeMapScope map;
    frmKontur w;
    Open(w, {parcel});
    for (const char* name : {"cmdAddress(0)", "cmdOldNumbersOKSmp", "cmdRosreestr(0)", "cmdRosreestr(3)"})
        EXPECT_TRUE(w.Ctl<QPushButton>(QString::fromLatin1(name))->isEnabled()) << name;
    // A parcel that is not formed has no source parcels to find.
    auto existing = Square(QStringLiteral("50:20:0010101:1"), 0, 0, 0);
    frmKontur other;
    Open(other, {existing});
    EXPECT_FALSE(other.Ctl<QPushButton>(QStringLiteral("cmdAutoPrev"))->isEnabled());
}

// ---- Addresses

TEST(ContourSubDialogs, AddressOfTwoStructures) {
    SubMainWindow main;
    SubSlots guard;
    Servis::project().bytProjectType = 1;
    Servis::project().bytTipTP = 1;
    auto a = Square(QStringLiteral("С1"), 35, 0, 0);
    auto b = Square(QStringLiteral("С2"), 35, 200, 0);
    a->AddressObj = AddressOf(QStringLiteral("Первая"));
    b->AddressObj = AddressOf(QStringLiteral("Вторая"));
    Servis::openers().address = [](Servis::AddressCall& call) {
        call.objAddress->StreetName = QStringLiteral("Новая");
        call.blnOk = true;
        return true;
    };
    {
        frmKontur w;
        Open(w, {a, b});
        ASSERT_TRUE(w.cmdPrinat_Click());
        EXPECT_EQ(a->AddressObj->StreetName, QStringLiteral("Первая"));
        EXPECT_EQ(b->AddressObj->StreetName, QStringLiteral("Вторая"));
    }
    frmKontur w;
    Open(w, {a, b});
    Press(w, QStringLiteral("cmdAddress(1)"));
    EXPECT_TRUE(w.Ctl<QPushButton>(QStringLiteral("cmdAddress(2)"))->text().contains(QStringLiteral("Новая")));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(a->AddressObj->StreetName, QStringLiteral("Новая"));
    EXPECT_EQ(b->AddressObj->StreetName, QStringLiteral("Новая"));
    EXPECT_NE(a->AddressObj, b->AddressObj);
}

TEST(ContourSubDialogs, AdditionalAddresses) {
    SubMainWindow main;
    SubSlots guard;
    auto zone = ZoneOfMapPlan({QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")});
    std::function<void(tavAddress&)> edit;
    QList<bool> kp;
    Servis::openers().address = [&](Servis::AddressCall& call) {
        kp.append(call.blnKP);
        if (edit) edit(*call.objAddress);
        return true;
    };
    ScopedScriptedUi ui;
    frmKontur w;
    Open(w, {zone});
    auto* combo = w.Ctl<QComboBox>(QStringLiteral("cboAddressDop"));
    ASSERT_EQ(combo->count(), 3);
    // Nothing chosen: edit and delete do nothing and ask nothing.
    ASSERT_EQ(combo->currentIndex(), -1);
    Press(w, QStringLiteral("cmdEditAddressDop"));
    Press(w, QStringLiteral("cmdDelAddressDop"));
    EXPECT_TRUE(kp.isEmpty());
    EXPECT_TRUE(ui->shown().isEmpty());

    // An address left empty adds nothing; one holding only a note is an address.
    Press(w, QStringLiteral("cmdAddAddressDop"));
    EXPECT_EQ(w.collAddressDop.Count(), 3);
    EXPECT_EQ(combo->count(), 3);
    edit = [](tavAddress& a) { a.Note = QStringLiteral("у реки"); };
    Press(w, QStringLiteral("cmdAddAddressDop"));
    ASSERT_EQ(w.collAddressDop.Count(), 4);
    EXPECT_EQ(w.collAddressDop.Item(4)->Note, QStringLiteral("у реки"));
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentIndex(), 3);
    EXPECT_FALSE(combo->currentText().isEmpty());
    EXPECT_EQ(kp, (QList<bool>{true, true}));

    // Editing the chosen row changes that item and its row.
    edit = [](tavAddress& a) { a.StreetName = QStringLiteral("Иная"); };
    combo->setCurrentIndex(0);
    Press(w, QStringLiteral("cmdEditAddressDop"));
    EXPECT_EQ(w.collAddressDop.Item(1)->StreetName, QStringLiteral("Иная"));
    EXPECT_TRUE(combo->itemText(0).contains(QStringLiteral("Иная")));

    // Deleting the second: No keeps it, Yes removes exactly the second item and row.
    combo->setCurrentIndex(1);
    const QString second = combo->itemText(1);
    ui->ExpectMessage(QStringLiteral("Удалить данные адреса: ") + second, platform::vbNo);
    Press(w, QStringLiteral("cmdDelAddressDop"));
    EXPECT_EQ(combo->count(), 4);
    combo->setCurrentIndex(1);
    ui->ExpectMessage(QStringLiteral("Удалить данные адреса: ") + second, platform::vbYes);
    Press(w, QStringLiteral("cmdDelAddressDop"));
    EXPECT_EQ(ui->shown().last().buttons, platform::vbYesNo | platform::vbQuestion);
    ASSERT_EQ(w.collAddressDop.Count(), 3);
    EXPECT_EQ(w.collAddressDop.Item(1)->StreetName, QStringLiteral("Иная"));
    EXPECT_EQ(w.collAddressDop.Item(2)->StreetName, QStringLiteral("Третья"));
    EXPECT_EQ(Items(combo).size(), 3);
    EXPECT_FALSE(Items(combo).contains(second));

    ASSERT_TRUE(w.cmdPrinat_Click());
    ASSERT_EQ(zone->AddressCollDop->Count(), 3);
    EXPECT_EQ(zone->AddressCollDop->Item(3)->Note, QStringLiteral("у реки"));
}

// ---- Parts, levels and previous numbers

TEST(ContourSubDialogs, PartsLevelsAndPreviousNumbers) {
    SubMainWindow main;
    SubSlots guard;
    Servis::project().bytProjectType = 1;
    Servis::settings().bytVersionSchemaTP = 2;
    auto building = Square(QStringLiteral("ОКС1"), 35, 0, 0);
    tavSub part;
    part.Description = QStringLiteral("часть 1");
    building->Subs = part.Save();
    building->SubLevels = QStringLiteral("этаж 1");
    part.Description = QStringLiteral("изменено");
    const QString edited = part.Save();
    tavOldNumber old;
    old.TypeN = QStringLiteral("1");
    old.Number = QStringLiteral("50:20:0010101:77");
    const QString oldText = old.Save();
    bool accept = false;
    QList<bool> noNumber;
    Servis::openers().subs = [&](Servis::SubsCall& call) {
        call.strSubsCache = edited;
        call.blnOk = accept;
        return accept;
    };
    Servis::openers().position = [&](Servis::PositionCall& call) {
        noNumber.append(call.blnNoNumberOnPlan);
        call.strLevelsCache = QStringLiteral("12345678901234");  // 14 characters
        call.blnOk = accept;
        return accept;
    };
    QList<std::pair<bool, QString>> oldCalls;
    Servis::openers().oldNumbers = [&](Servis::OldNumbersCall& call) {
        oldCalls.append({call.IsFormatMP, call.polParcel ? call.polParcel->Name : QString()});
        call.strOldNumbers = oldText;
        return false;  // the text comes back whatever closed the editor
    };
    tavXSD::dicts().dicOldNumber = Servis::StringToArray2D(QStringLiteral("Кадастровый номер\t1"), QStringLiteral("\r"),
                                                          QStringLiteral("\t"));
    frmKontur w;
    Open(w, {building});
    const QString subsBefore = w.strSubs;
    const QString add = QStringLiteral("Добавить планы этажей (план объекта недвижимости)...");
    EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdPosition(1)"))->text(), add);
    Press(w, QStringLiteral("cmdSubsOKS"));
    Press(w, QStringLiteral("cmdPosition(0)"));
    EXPECT_EQ(w.strSubs, subsBefore);
    EXPECT_EQ(w.strSubLevels, QStringLiteral("этаж 1"));
    EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdPosition(1)"))->text(), add);
    accept = true;
    Press(w, QStringLiteral("cmdSubsOKS"));
    w.ssUchData->setCurrentIndex(8);
    Press(w, QStringLiteral("cmdPosition(1)"));
    EXPECT_EQ(w.strSubs, edited);
    EXPECT_EQ(noNumber, (QList<bool>{true, true}));
    EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdPosition(1)"))->text(),
              QStringLiteral("Изменить планы этажей (план объекта недвижимости)..."));

    w.ssUchData->setCurrentIndex(3);
    Press(w, QStringLiteral("cmdOldNumbersOKS"));
    w.EditOldNumbers(true);
    EXPECT_EQ(oldCalls, (QList<std::pair<bool, QString>>{{false, QString()}, {true, QStringLiteral("ОКС1")}}));
    EXPECT_EQ(w.strOldNumbersOKS, oldText);
    const QString caption = QStringLiteral("Ранее присвоенные номера:\rКадастровый номер: 50:20:0010101:77");
    EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdOldNumbersOKS"))->text(), caption);
    EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdOldNumbersOKSmp"))->text(), caption);
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(building->Subs, edited);
    EXPECT_EQ(building->SubLevels, QStringLiteral("12345678901234"));
    EXPECT_EQ(building->OldNumbersOKS, oldText);

    // The older schema shows the number on the plan.
    Servis::settings().bytVersionSchemaTP = 0;
    noNumber.clear();
    frmKontur older;
    Open(older, {building});
    Press(older, QStringLiteral("cmdPosition(0)"));
    EXPECT_EQ(noNumber, (QList<bool>{false}));
}

// ---- Number fills

TEST(ContourSubDialogs, SourceParcelsFromOverlappingContours) {
    SubMainWindow main;
    Servis::project().bytProjectType = 0;
    auto formed = Square(QStringLiteral(":ЗУ1"), 5, 0, 0);
    auto refined = Square(QStringLiteral("50:20:0010101:10"), 0, 50, 50);  // refined, overlapping
    Square(QStringLiteral("50:20:0010101:3"), 20, 500, 500);  // a neighbour apart
    Square(QStringLiteral(":ЗУ2"), 5, 10, 10);                // formed: never a source
    Square(QStringLiteral("ЗУ3"), 0, 10, 10);                 // no number
    auto changed = Square(QStringLiteral("50:20:0010101:11"), 10, -50, -50);  // changed, overlapping
    Square(QStringLiteral("50:20:0010101:4"), 20, 90, 0);     // a neighbour overlapping
    auto entry = Square(QStringLiteral("50:20:0010101:7"), 0, 20, 20);
    entry->KodUch = 3;
    entry->EZparent = QStringLiteral("50:20:0010101:100");
    Square(QStringLiteral("50:20:0010101:5"), 0, 30, 30);
    Square(QStringLiteral("50:20:0010101: 6"), 0, 40, 40);   // a blank inside the number
    auto empty = std::make_shared<tavPolygon>();              // no points at all
    empty->Name = QStringLiteral("50:20:0010101:8");
    Servis::project().collPolygons.Add(empty);
    auto line = Square(QStringLiteral("50:20:0010101:9"), 0, 0, 0);
    line->objTochki->Remove(4);
    line->objTochki->Remove(3);  // two points along the parcel's side: no overlap
    line->KalkMaxMin(true);
    frmKontur w;
    Open(w, {formed});
    SetGrid(w, "tavFGprev", QStringLiteral("50:20:0010101:5 ч"));
    Press(w, QStringLiteral("cmdAutoPrev"));
    const QString expected = QStringLiteral(
        "50:20:0010101:5 ч\r50:20:0010101:10\r50:20:0010101:11\r50:20:0010101:4\r50:20:0010101:100\r"
        "50:20:0010101:5\r50:20:0010101:6");
    EXPECT_EQ(GridText(w, "tavFGprev"), expected);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Press(w, QStringLiteral("cmdAutoPrev"));
    EXPECT_EQ(GridText(w, "tavFGprev"), expected);
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(formed->prev, expected);

    // A refined or changed parcel lists the parcels it overlaps, never its own number.
    const std::pair<std::shared_ptr<tavPolygon>, QString> sources[] = {
        {refined, QStringLiteral("50:20:0010101:4\r50:20:0010101:100\r50:20:0010101:5\r50:20:0010101:6")},
        {changed, QStringLiteral("50:20:0010101:100\r50:20:0010101:5\r50:20:0010101:6\r50:20:0010101:9")},
    };
    for (const auto& [source, listed] : sources) {
        QString text;
        KonturFills::AutoFillNumbers(*source, text, 0, false);
        EXPECT_EQ(text, listed) << source->Name.toStdString();
    }
}

TEST(ContourSubDialogs, ObjectFillsThroughTheBlocks) {
    SubMainWindow main;
    Servis::project().bytProjectType = 1;
    auto building = Square(QStringLiteral("ОКС1"), 35, 0, 0);
    Square(QStringLiteral("50:20:0010101"), 20, -10, -10, 300);  // a quarter
    Square(QStringLiteral("50:20:0010102"), 20, 1000, 0);        // a quarter apart
    Square(QStringLiteral("50:20:0010101:1"), 0, 50, 50);
    {
        // Without a block nothing is looked for.
        frmKontur w;
        Open(w, {building});
        Servis::project().collOKS = nullptr;
        w.ssUchData->setCurrentIndex(3);
        w.AutoFillNumbers(QStringLiteral("tavKvartalTP"), 0);
        w.AutoFillNumbers(QStringLiteral("tavFGParent_CadastralNumbers"), 3);
        EXPECT_EQ(GridText(w, "tavKvartalTP"), QString());
        EXPECT_EQ(GridText(w, "tavFGParent_CadastralNumbers"), QString());
    }
    frmKontur w;
    Open(w, {building});
    Servis::project().collOKS = nullptr;
    BlockOf(building);
    w.ssUchData->setCurrentIndex(3);
    Press(w, QStringLiteral("cmdAutoPrevTPkvartals"));
    Press(w, QStringLiteral("cmdAutoPrevTP"));
    EXPECT_EQ(GridText(w, "tavKvartalTP"), QStringLiteral("50:20:0010101"));
    EXPECT_EQ(GridText(w, "tavFGParent_CadastralNumbers"), QStringLiteral("50:20:0010101:1"));

    // A single real-estate complex: every block, and the quarters listed on each block's first contour.
    auto other = Square(QStringLiteral("ОКС2"), 35, 1000, 0, 10);
    other->Kvartal = QStringLiteral("50:20:0010103\r50:20:0010101");
    BlockOf(other);
    QString text;
    KonturFills::AutoFillNumbers(*building, text, 0, true);
    EXPECT_EQ(text, QStringLiteral("50:20:0010101\r50:20:0010102\r50:20:0010103"));
}

// ---- Owners from the neighbours

TEST(ContourSubDialogs, OwnersFromTheNeighbours) {
    const auto neighbour = [](const char* kn, const char* name, const char* right) {
        auto n = std::make_shared<tavSmegnik>();
        n->KN = QString::fromUtf8(kn);
        n->Name = QString::fromUtf8(name);
        n->VidPrava = QString::fromUtf8(right);
        return n;
    };
    struct Case {
        const char* sources;
        int neighbours;  // the first n of the three below
        const char* before;
        bool touched;
        const char* after;
    };
    const Case cases[] = {
        {"50:20:0010101:1", 0, "ab", false, "ab"},
        {"", 1, "ab", false, "ab"},
        {"50:20:0010101:1\r50:20:0010101:2", 0, "ab", true, ""},
        {"50:20:0010101:1\r50:20:0010101:2", 0, "Иванов\tчастная", true, "Иванов\tчастная"},
        // Matching rows in the neighbours' order; blanks inside a number do not count; an empty
        // number matches no empty row.
        {"50:20:0010101:2\r\r50:20:0010101: 1", 3, "", true, "Петров\tчастная\rСидоров\tаренда"},
        // Already listed owners are not listed again.
        {"50:20:0010101:1\r50:20:0010101:2", 3, "Петров\tчастная", true, "Петров\tчастная\rСидоров\tаренда"},
    };
    for (const Case& c : cases) {
        auto& list = Servis::project().collSmegniki;
        list = {};
        const std::shared_ptr<tavSmegnik> all[] = {neighbour("50:20:0010101:1", "Петров", "частная"),
                                                   neighbour("50:20:0010101:2", "Сидоров", "аренда"),
                                                   neighbour("", "Без номера", "иное")};
        for (int i = 0; i < c.neighbours; ++i) list.Add(all[i]);
        QString owners = QString::fromUtf8(c.before);
        EXPECT_EQ(KonturFills::FillOwners(QString::fromUtf8(c.sources), owners), c.touched) << c.sources;
        EXPECT_EQ(owners, QString::fromUtf8(c.after)) << c.sources;
    }

    // The button on the survey-project page, pressed twice.
    SubMainWindow main;
    Servis::project().bytProjectType = 2;
    auto formed = Square(QStringLiteral(":ЗУ1"), 5, 0, 0);
    frmKontur w;
    Open(w, {formed});
    w.ssUchData->setCurrentIndex(6);
    SetGrid(w, "tavFGprevPM", QStringLiteral("50:20:0010101:1\r50:20:0010101:2"));
    Press(w, QStringLiteral("cmdAutoSobstvenniki"));
    Press(w, QStringLiteral("cmdAutoSobstvenniki"));
    EXPECT_EQ(GridText(w, "tavFGsobstvenniki"), QStringLiteral("Петров\tчастная\rСидоров\tаренда"));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(formed->Sobstvenniki, QStringLiteral("Петров\tчастная\rСидоров\tаренда"));
}

// ---- Registry lookups

// An export with the online check ends with the stop flag set (its Stop button's flag, set when
// the run ends); the editor's single checks clear it, so its quarter button still asks the map
// and fills the quarter it found.
TEST(ContourSubDialogs, AQuarterCheckAfterAnExportWithTheOnlineCheck) {
    SubMainWindow main;
    testing_support::ScopedScriptedRosreestr fake;
    testing_support::UseWGS(true);
    Servis::project().bytProjectType = 0;
    auto formed = Square(QStringLiteral("ЗУ1"), 5, 0, 0);
    fake.script->Area(QStringLiteral("ЗУ1"), 2, {QStringLiteral("50:20:0010102")});
    frmKontur w;
    Open(w, {formed});
    Servis::startup().blnStop = true;  // as the export dialog's run leaves it
    Press(w, QStringLiteral("cmdRosreestr(0)"));
    EXPECT_EQ(fake.script->queried, QStringList{QStringLiteral("ЗУ1/2")});
    EXPECT_EQ(w.Ctl<QComboBox>(QStringLiteral("cboKvartal"))->currentText(), QStringLiteral("50:20:0010102"));
    tavCoordinatesConvert::ResetState();
}


TEST(ContourSubDialogs, ParcelLookups) {
    SubMainWindow main;
    FakeMapScope scope;
    FakeMap& map = *scope.map;
    Servis::project().bytProjectType = 0;
    auto formed = Square(QStringLiteral(":ЗУ1"), 5, 0, 0);
    formed->Kvartal = QStringLiteral("50:20:0010101");
    formed->AreaInGKN = 500;
    frmKontur w;
    Open(w, {formed});
    auto* kvartal = w.Ctl<QComboBox>(QStringLiteral("cboKvartal"));
    auto* zero = w.Ctl<QPushButton>(QStringLiteral("cmdRosreestr(0)"));
    map.watched = zero;
    Press(w, QStringLiteral("cmdRosreestr(0)"));  // nothing found
    EXPECT_EQ(kvartal->currentText(), QStringLiteral("50:20:0010101"));
    map.answers[QStringLiteral("kvartal")] = {QStringLiteral("50:20:0010102"), QStringLiteral("50:20:0010103")};
    Press(w, QStringLiteral("cmdRosreestr(0)"));
    EXPECT_EQ(kvartal->currentText(), QStringLiteral("50:20:0010102"));
    EXPECT_EQ(map.captions, (QStringList{QStringLiteral("..."), QStringLiteral("...")}));
    EXPECT_EQ(zero->text(), QString());
    EXPECT_EQ(map.calls.first(), QStringLiteral("kvartal :ЗУ1 - 50:20:0010101"));

    SetGrid(w, "tavFGprev", QStringLiteral("50:20:0010101:1"));
    map.answers[QStringLiteral("prev")] = {QStringLiteral("50:20:0010101:2"), QStringLiteral("50:20:0010101:3")};
    Press(w, QStringLiteral("cmdRosreestr(3)"));
    EXPECT_EQ(GridText(w, "tavFGprev"), QStringLiteral("50:20:0010101:1\r50:20:0010101:2\r50:20:0010101:3"));
    EXPECT_EQ(map.calls.last(), QStringLiteral("prev :ЗУ1 - 50:20:0010101:1"));

    // Index 6: a name that is no number and no designation asks nothing; area 0 keeps the box.
    map.calls.clear();
    Press(w, QStringLiteral("cmdRosreestr(6)"));
    EXPECT_TRUE(map.calls.isEmpty());
    w.chkObozn2->setCheckState(Qt::Checked);
    w.txtObozn2->setText(QStringLiteral("50:20:0010101:9(2)"));
    Press(w, QStringLiteral("cmdRosreestr(6)"));
    EXPECT_EQ(map.calls, QStringList{QStringLiteral("info 50:20:0010101:9")});
    auto* area = w.Ctl<tavText>(QStringLiteral("txtAreaInGKN"));
    EXPECT_DOUBLE_EQ(area->TextDouble(), 500);
    map.area = 612;
    Press(w, QStringLiteral("cmdRosreestr(6)"));
    EXPECT_DOUBLE_EQ(area->TextDouble(), 612);
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(formed->Kvartal, QStringLiteral("50:20:0010102"));
    EXPECT_DOUBLE_EQ(formed->AreaInGKN, 612);
}

TEST(ContourSubDialogs, ObjectLookupsKeepTheBlocksType) {
    SubMainWindow main;
    FakeMapScope scope;
    FakeMap& map = *scope.map;
    Servis::project().bytProjectType = 1;
    auto building = Square(QStringLiteral("ОКС1"), 35, 0, 0);
    building->TP = 0;
    frmKontur w;
    Open(w, {building});
    w.ssUchData->setCurrentIndex(3);
    // Without a block: nothing asked.
    Servis::project().collOKS = nullptr;
    for (int i : {1, 4, 5}) w.cmdRosreestr_Click(i);
    EXPECT_TRUE(map.calls.isEmpty());

    BlockOf(building);
    map.answers[QStringLiteral("kvartal")] = {QStringLiteral("50:20:0010101")};
    map.answers[QStringLiteral("parents")] = {QStringLiteral("50:20:0010101:1")};
    map.answers[QStringLiteral("prev")] = {QStringLiteral("50:20:0010101:7")};
    Press(w, QStringLiteral("cmdRosreestr(1)"));
    Press(w, QStringLiteral("cmdRosreestr(5)"));
    EXPECT_EQ(GridText(w, "tavKvartalTP"), QStringLiteral("50:20:0010101"));
    EXPECT_EQ(GridText(w, "tavFGParent_CadastralNumbers"), QStringLiteral("50:20:0010101:1"));

    // Index 4 hands the check the chosen type; the block's contour keeps its own, also when
    // the check fails.
    w.cboTP->setVisible(true);
    w.cboTP->setCurrentIndex(1);
    SetGrid(w, "tavFGCad_Number_Prev", QStringLiteral("50:20:0010101:6"));
    w.cmdRosreestr_Click(4);
    EXPECT_EQ(GridText(w, "tavFGCad_Number_Prev"), QStringLiteral("50:20:0010101:6\r50:20:0010101:7"));
    EXPECT_EQ(building->TP, 0);
    map.failPrev = true;
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Сервис недоступен"));
    w.cmdRosreestr_Click(4);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(building->TP, 0);
    EXPECT_EQ(map.types, (QList<qint32>{1, 1}));
    EXPECT_EQ(w.Ctl<QPushButton>(QStringLiteral("cmdRosreestr(4)"))->text(), QString());
    EXPECT_EQ(GridText(w, "tavFGCad_Number_Prev"), QStringLiteral("50:20:0010101:6\r50:20:0010101:7"));
}

// ---- Documents, land use and permitted uses

TEST(ContourSubDialogs, CategoryDocumentAndLandUse) {
    SubMainWindow main;
    SubSlots guard;
    Servis::project().bytProjectType = 0;
    auto formed = Square(QStringLiteral(":ЗУ1"), 5, 0, 0);
    formed->IsUtilization = true;
    std::function<void(Servis::DocumentsCall&)> answer;
    QStringList offered;
    Servis::openers().documents = [&](Servis::DocumentsCall& call) {
        offered.append(call.collDocuments.Count() ? call.collDocuments.Item(1)->strCode : QString());
        answer(call);
        return call.bytStatus == 101;
    };
    QString landUseAnswer;
    Servis::openers().landUse = [&](QString& text) {
        text = landUseAnswer;
        return !text.isEmpty();
    };
    frmKontur w;
    Open(w, {formed});
    auto* category = w.Ctl<QPushButton>(QStringLiteral("cmdDocCategory(0)"));
    answer = [](Servis::DocumentsCall&) {};  // cancel
    Press(w, QStringLiteral("cmdDocCategory(0)"));
    EXPECT_EQ(offered, QStringList{QStringLiteral("558208000000")});
    EXPECT_EQ(category->text(), QStringLiteral("Выбрать документ"));
    answer = [](Servis::DocumentsCall& call) {
        call.collDocuments.Item(1)->strName = QStringLiteral("Постановление");
        call.bytStatus = 101;
    };
    Press(w, QStringLiteral("cmdDocCategory(0)"));
    EXPECT_EQ(category->text(), QStringLiteral("Изменить документ"));
    answer = [](Servis::DocumentsCall& call) {
        call.collDocuments = {};
        call.bytStatus = 101;
    };
    Press(w, QStringLiteral("cmdDocCategory(0)"));
    EXPECT_EQ(w.strCategoryDocumentKontur, QString());
    EXPECT_EQ(category->text(), QStringLiteral("Выбрать документ"));

    // Land use: a cancel keeps the record; an OK captions "ВРИ: " and its text.
    tavLandUse filled;
    filled.strIspolz = QStringLiteral("Для индивидуального жилищного строительства");
    auto* landUse = w.Ctl<QPushButton>(QStringLiteral("cmdLandUse"));
    const QString before = landUse->text();
    const auto record = w.objLandUseKontur;
    Press(w, QStringLiteral("cmdLandUse"));
    EXPECT_EQ(w.objLandUseKontur, record);
    EXPECT_EQ(landUse->text(), before);
    landUseAnswer = filled.Save();
    Press(w, QStringLiteral("cmdLandUse"));
    EXPECT_EQ(landUse->text(), QStringLiteral("ВРИ: ") + filled.StringToTxt(true));
    ASSERT_TRUE(w.cmdPrinat_Click());
    ASSERT_TRUE(formed->LandUse);
    EXPECT_EQ(formed->LandUse->strIspolz, filled.strIspolz);
}

TEST(ContourSubDialogs, PermittedUsesAndTheZoneName) {
    SubMainWindow main;
    SubSlots guard;
    auto zone = ZoneOfMapPlan({});
    tavPermited use;
    use.SetPermittedUse(QStringLiteral("Жилая застройка"));
    int opened = 0;
    Servis::openers().permited = [&](QString& cache) {
        ++opened;
        cache = use.Save();
        return true;
    };
    frmKontur w;
    Open(w, {zone});
    w.ssUchData->setCurrentIndex(5);
    QApplication::processEvents();
    auto* grid = w.Ctl<tavGrid>(QStringLiteral("tavFGPermittedUses"));
    QWidget* frame = w.Control(QStringLiteral("fraTerritorialZone"));
    ASSERT_TRUE(frame->isVisible());
    const QPoint inside = grid->mapTo(frame, QPoint(5, 5));
    w.fraTerritorialZone_MouseUp(1, 1);  // on the frame, outside the grid
    EXPECT_EQ(opened, 0);
    w.fraTerritorialZone_MouseUp(inside.x(), inside.y());
    EXPECT_EQ(opened, 1);
    tavPolygon expected;
    expected.PermittedUses = use.Save();
    EXPECT_EQ(grid->Clip2(), expected.PermitedToOld());
    EXPECT_FALSE(frmKontur::IsControlEnabled(grid));

    auto* name = w.Ctl<QLineEdit>(QStringLiteral("txtNameZone"));
    name->setText(QString(256, QLatin1Char('a')));
    EXPECT_EQ(name->palette().color(QPalette::Text), QColor(Qt::red));
    name->setText(QString(255, QLatin1Char('a')));
    EXPECT_NE(name->palette().color(QPalette::Text), QColor(Qt::red));
    ASSERT_TRUE(w.cmdPrinat_Click());
    EXPECT_EQ(zone->PermittedUses, use.Save());
}
