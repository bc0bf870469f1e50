// The contour menu mnuTipPod in the main window: its items and their enabled state, the kind
// commands with their refusals, renaming, multi-contour objects and binding, the contour clipboard
// and the additional information, and the point clipboard of the point lists.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../controls/modal_runner.h"
#include "../model/polygon_builders.h"
#include "app/tav2.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/frm_status.h"
#include "controls/grid/grid_control.h"
#include "controls/modal.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "online/rosreestr.h"
#include "settings/setting_file.h"
#include "support/fake_http_server.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/lists/kontur_list.h"
#include "view/lists/point_list.h"
#include "view/lists/tav2_lists.h"
#include "view/reflists/frm_grid.h"

using model_test::MakeContour;
using model_test::Rect;
using testing_support::ScopedScriptedUi;
using Kind = testing_support::ScriptedUi::Kind;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

class KindMenu : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<TAV2>();
        Servis::settings().intACad = 0;  // no first-start probe window
        w->resize(1200, 800);
        w->show();
        QApplication::processEvents();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        ui->Clear();
        Servis::project().boolSaveZapros = false;
        w.reset();
    }
    // A contour of the first `points` corners of a square, added to the project (not yet listed).
    std::shared_ptr<tavPolygon> Add(const QString& name, qint32 kind, int points = 4) {
        auto& coll = Servis::project().collPolygons;
        auto c = MakeContour(Rect(1000, 2000 + 20 * coll.Count(), 10, 10).mid(0, points), kind, name);
        coll.Add(c, name);
        return c;
    }
    void Refill() { w->fgKontur_Update(false, true, true, true, false); }
    void Select(const QList<int>& rows) {
        w->fgKontur->SetRow(rows.first());
        for (int r : rows.mid(1)) w->fgKontur->AddSelected(r);
    }
    static QStringList Names() {
        QStringList out;
        for (const auto& c : Servis::project().collPolygons) out << c->Name;
        return out;
    }
    bool Enabled(const QString& item) const { return w->Menu(item)->isEnabled(); }
    void Trigger(const QString& item) const {
        ASSERT_TRUE(w->Menu(item)) << item.toStdString();
        w->Menu(item)->trigger();
    }
    qsizetype UndoCount() const { return w->UndoStacks().collUndo().Count(); }

    testing_support::TempHome home;
    ScopedScriptedUi ui;
    std::unique_ptr<TAV2> w;
};

// Picks nothing from a shown pop-up menu and remembers which one it was.
struct MenuSpy {
    MenuSpy() {
        previous = controls::SetMenuRunner([this](QMenu& m) -> QAction* {
            shown << m.objectName();
            return nullptr;
        });
    }
    ~MenuSpy() { controls::SetMenuRunner(previous); }
    QStringList shown;
    controls::MenuRunner previous;
};

}  // namespace

// The menu's items in order, captions of the table, and what is enabled for an empty list, one
// contour and two.
TEST_F(KindMenu, ItemsAndTheirEnabledState) {
    QStringList top;
    for (QAction* a : w->SubMenu(QStringLiteral("mnuTipPod"))->actions())
        if (!a->isSeparator()) top << a->objectName();
    EXPECT_EQ(top, (QStringList{"mnuTipPodUch0", "mnuTipPodCh0", "mnuTipPodMK0", "mnuTipPodEtc0", "mnuTipPodCopy",
                                "mnuTipPodPaste", "mnuTipPodInfo", "mnuTipPodInfoWMS", "mnuTipPodTochki"}));
    QStringList other;
    for (QAction* a : w->SubMenu(QStringLiteral("mnuTipPodEtc0"))->actions()) other << a->text();
    EXPECT_EQ(other, (QStringList{S("Схема геодезических построений"), S("Линейный"), S("Точечный")}));
    for (const auto& [item, caption] : QList<std::pair<const char*, const char*>>{
             {"mnuTipPodUch(15)", "Прекращающий существование"},
             {"mnuTipPodUch(20)", "(прочее)"},
             {"mnuTipPodUch(30)", "Внутренний контур"},
             {"mnuTipPodCh(45)", "Существующая (прочее)"},
             {"mnuTipPodCh(8200)", "Образуемый контур ОКС - линейный "},
             {"mnuTipPodCh(9300)", "Удаляемый контур ОКС - окружность"},
             {"mnuTipPodMK(52)", "ЧЗУ образумая (прочее)"},
             {"mnuTipPodMK7(0)", "Добавить..."}})
        EXPECT_EQ(w->Menu(QString::fromLatin1(item))->text(), S(caption)) << item;
    EXPECT_TRUE(w->Menu(QStringLiteral("mnuTipPodMK(26)"))->isSeparator());

    // An empty list: the kind menus, copy and the points disabled, and the menu still opens.
    MenuSpy spy;
    w->lblTipPod_MouseUp(1, QPoint());
    EXPECT_EQ(spy.shown, QStringList{"mnuTipPod"});
    for (const char* item : {"mnuTipPodUch0", "mnuTipPodCh0", "mnuTipPodEtc0", "mnuTipPodMK0", "mnuTipPodCopy", "mnuTipPodTochki"})
        EXPECT_FALSE(Enabled(QString::fromLatin1(item))) << item;
    EXPECT_FALSE(Enabled(QStringLiteral("mnuTipPodPaste")));
    EXPECT_TRUE(Enabled(QStringLiteral("mnuTipPodInfoWMS")));  // never disabled

    Add(S("А"), 5);
    Add(S("Б"), 5);
    Refill();
    Select({0});
    // A marker in lower case enables "Вставить"; a point text does not.
    for (const auto& [clip, paste] : QList<std::pair<QString, bool>>{{QStringLiteral("tav_cb_pol\r\n0"), true},
                                                                     {QStringLiteral("TAV_CB_TOCHKA\r\n0"), false}}) {
        QGuiApplication::clipboard()->setText(clip);
        w->PrepareTipPodMenu();
        EXPECT_EQ(Enabled(QStringLiteral("mnuTipPodPaste")), paste) << clip.toStdString();
    }
    for (const char* item : {"mnuTipPodUch0", "mnuTipPodCh0", "mnuTipPodEtc0", "mnuTipPodMK0", "mnuTipPodCopy", "mnuTipPodTochki",
                             "mnuTipPodInfo"})
        EXPECT_TRUE(Enabled(QString::fromLatin1(item))) << item;
    Select({0, 1});
    w->PrepareTipPodMenu();
    EXPECT_FALSE(Enabled(QStringLiteral("mnuTipPodInfo")));

    // The kind commands with an empty selection.
    w->fgKontur->ClearSelection();
    ui->ExpectMessage(S("Выберите контур"));
    Trigger(QStringLiteral("mnuTipPodUch(5)"));
    EXPECT_EQ(UndoCount(), 0);
}

// Too few points: the message of one contour with its title, the kind and name kept, one undo
// step and the project modified; an inner contour of two points becomes a line under a new name;
// two refused contours give one message.
TEST_F(KindMenu, RefusedKindsKeepTheContourOrMakeALine) {
    auto refined = Add(S("50:01:1"), 0, 2);
    auto inner = Add(S("В1"), 30, 2);
    Add(S("К1"), 0, 2);
    Refill();
    Select({0});
    ui->ExpectMessage(S("Контур '50:01:1' не может быть площадным"));
    Trigger(QStringLiteral("mnuTipPodUch(5)"));
    EXPECT_EQ(ui->shown().last().title, S("Количество точек контура менее трех"));
    EXPECT_EQ(refined->TipPod, 0);
    EXPECT_EQ(refined->Name, S("50:01:1"));
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(w->UndoStacks().UndoToolTip(), S("Отменить: Изменение типа контуров"));
    EXPECT_TRUE(w->boolSaveZapros());

    Select({1});
    ui->ExpectMessage(S("Контур 'В1' не может быть площадным"));
    Trigger(QStringLiteral("mnuTipPodUch(5)"));
    EXPECT_EQ(inner->TipPod, 82);
    EXPECT_NE(inner->Name, S("В1"));
    EXPECT_EQ(w->fgKontur->Model()->index(1).data().toString(), inner->Name);
    EXPECT_TRUE(Servis::project().collPolygons.Exists(inner->Name));

    Select({0, 2});
    ui->ExpectMessage(S("Контуры: 50:01:1; К1 - не могут быть площадными"));
    Trigger(QStringLiteral("mnuTipPodUch(5)"));
    EXPECT_EQ(ui->shown().size(), 3);
    EXPECT_EQ(ui->shown().last().title, S("Недостаточное количество точек в контуре"));
    EXPECT_EQ(UndoCount(), 3);
}

// Names across kind changes, the parking space's index, and a multi-contour object made with
// "Добавить..." and later extended through its own entry.
TEST_F(KindMenu, NamesAndMultiContourObjects) {
    auto refined = Add(S("50:01:1"), 0);
    auto formed = Add(S(":ЗУ1"), 5);
    auto a = Add(S("А"), 5);
    auto b = Add(S("Б"), 5);
    auto c = Add(S("В"), 40);
    Refill();
    Select({0});
    // While the list is still handling a selection change a command does nothing.
    w->Lists()->blnFgKonturClick = true;
    Trigger(QStringLiteral("mnuTipPodUch(10)"));
    w->Lists()->blnFgKonturClick = false;
    EXPECT_EQ(refined->TipPod, 0);
    EXPECT_EQ(UndoCount(), 0);
    Trigger(QStringLiteral("mnuTipPodUch(10)"));
    EXPECT_EQ(refined->TipPod, 10);
    EXPECT_EQ(refined->Name, S("50:01:1"));
    Select({1});
    Trigger(QStringLiteral("mnuTipPodUch(5)"));
    EXPECT_EQ(formed->TipPod, 5);
    EXPECT_NE(formed->Name, S(":ЗУ1"));

    Select({2, 3});
    ui->ExpectInput(S("Введите обозначение участка"), S("А"));
    Trigger(QStringLiteral("mnuTipPodMK7(0)"));
    EXPECT_EQ(ui->shown().last().defaultText, S("А"));
    EXPECT_EQ(a->Name, S("А(1)"));
    EXPECT_EQ(b->Name, S("А(2)"));
    EXPECT_EQ(a->TipPod, 7);
    EXPECT_EQ(b->TipPod, 7);

    w->PrepareTipPodMenu();
    EXPECT_TRUE(w->Menu(QStringLiteral("mnuTipPodMK7(1)"))->isVisible());
    ASSERT_TRUE(w->Menu(QStringLiteral("mnuTipPodMK7(2)")));
    EXPECT_EQ(w->Menu(QStringLiteral("mnuTipPodMK7(2)"))->text(), S("А"));
    EXPECT_EQ(w->Menu(QStringLiteral("mnuTipPodMK7(3)")), nullptr);
    EXPECT_FALSE(w->Menu(QStringLiteral("mnuTipPodMK2(1)"))->isVisible());
    Select({4});
    Trigger(QStringLiteral("mnuTipPodMK7(2)"));
    EXPECT_EQ(c->Name, S("А(3)"));
    EXPECT_EQ(c->TipPod, 7);

    // A cancelled designation changes nothing and records nothing.
    const qsizetype undo = UndoCount();
    ui->ExpectInput(S("Введите обозначение части"), std::nullopt);
    Trigger(QStringLiteral("mnuTipPodMK42(0)"));
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_EQ(c->TipPod, 7);

    Trigger(QStringLiteral("mnuTipPodCh(3400)"));
    EXPECT_EQ(c->TipPod, 34);
}

// A ceasing parcel alone is offered the refined parcels to bind to; with two selected there is no
// offer; a cancelled list leaves the designation alone.
TEST_F(KindMenu, CeasingParcelIsBoundToARefinedOne) {
    Add(S("50:01:1"), 0);
    auto ceasing = Add(S("К"), 5);
    Add(S("Д"), 5);
    Refill();
    QString title;
    bool accept = true;
    ScopedModalRunner runner([&](QDialog& d) {
        auto* f = qobject_cast<frmGrid*>(&d);
        ASSERT_NE(f, nullptr);
        title = f->windowTitle();
        f->tavFG->TextMatrix(1, 2, QStringLiteral("ю"));
        (accept ? f->cmdPrinat : f->cmdClose)->click();
    });
    Select({1});
    Trigger(QStringLiteral("mnuTipPodUch(15)"));
    EXPECT_EQ(runner.shown, 1);
    EXPECT_EQ(title, S("Укажите уточняемый контур для привязки"));
    EXPECT_EQ(ceasing->TipPod, 15);
    EXPECT_EQ(ceasing->Obozn2, S("50:01:1"));
    EXPECT_TRUE(ceasing->IsObozn2);

    ceasing->Obozn2 = S("прежнее");
    accept = false;
    Trigger(QStringLiteral("mnuTipPodUch(15)"));
    EXPECT_EQ(runner.shown, 2);
    EXPECT_EQ(ceasing->Obozn2, S("прежнее"));

    Select({1, 2});
    Trigger(QStringLiteral("mnuTipPodUch(15)"));
    EXPECT_EQ(runner.shown, 2);
}

// Copy writes the records exactly as the project file does; pasting into the same project gives
// free names with one undo step and marks the project modified; another project keeps the names;
// a lower-case marker pastes nothing.
TEST_F(KindMenu, ContourClipboardCopyAndPaste) {
    auto a = Add(S("А"), 5);
    auto b = Add(S("Б"), 40);
    Add(S("В"), 5);
    Refill();
    Select({0, 1});
    Trigger(QStringLiteral("mnuTipPodCopy"));
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text, S("TAV_CB_POL\r\n0\r\n13\r\n") + a->SaveString(false) + S("\r\n13\r\n") + b->SaveString(false));
    EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(UndoCount(), 0);

    w->SetModified(false);
    Trigger(QStringLiteral("mnuTipPodPaste"));
    ASSERT_EQ(Names().size(), 5);
    EXPECT_FALSE(Names().mid(3).contains(S("А")));
    EXPECT_FALSE(Names().mid(3).contains(S("Б")));
    EXPECT_EQ(w->fgKontur->rowCount(), 5);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(w->UndoStacks().UndoToolTip(), S("Отменить: Вставку контуров из буфера обмена"));
    EXPECT_TRUE(w->boolSaveZapros());

    // Another project: none of the names.
    Servis::project().collPolygons.Clear();
    Refill();
    Trigger(QStringLiteral("mnuTipPodPaste"));
    EXPECT_EQ(Names(), (QStringList{S("А"), S("Б")}));

    const qsizetype undo = UndoCount();
    QGuiApplication::clipboard()->setText(S("tav_cb_pol") + text.mid(10));
    Trigger(QStringLiteral("mnuTipPodPaste"));
    for (const QString& bad : {S("TAV_CB_POL\r\n0\r\n13\r\n-1\r\n51\r\nx"), S("TAV_CB_POL\r\n0\r\n13\r\n99999\r\n51\r\nx"),
                               S("TAV_CB_POL\r\n0\r\n13\r\nмного\r\n51\r\nx"), S("TAV_CB_POL\r\n0")}) {
        QGuiApplication::clipboard()->setText(bad);
        Trigger(QStringLiteral("mnuTipPodPaste"));
    }
    EXPECT_EQ(Names().size(), 2);
    EXPECT_EQ(UndoCount(), undo);
}

// The additional information: OK stores the edited text and marks the project modified;
// "Отменить" keeps it.
TEST_F(KindMenu, AdditionalInformation) {
    auto c = Add(S("А"), 5);
    c->ETC = S("было");
    Refill();
    Select({0});
    w->SetModified(false);
    int button = 1;
    ScopedModalRunner runner([&](QDialog& d) {
        auto* f = qobject_cast<frmStatus*>(&d);
        ASSERT_NE(f, nullptr);
        f->Activate();
        EXPECT_FALSE(f->txtStatus->isReadOnly());
        EXPECT_EQ(f->txtStatus->toPlainText(), S("было"));
        f->txtStatus->setPlainText(S("стало\nвторая строка"));
        f->Command1_Click(button);
    });
    Trigger(QStringLiteral("mnuTipPodInfo"));
    EXPECT_EQ(c->ETC, S("было"));
    EXPECT_FALSE(w->boolSaveZapros());
    button = 0;
    Trigger(QStringLiteral("mnuTipPodInfo"));
    EXPECT_EQ(runner.shown, 2);
    EXPECT_EQ(c->ETC, S("стало\r\nвторая строка"));
    EXPECT_TRUE(w->boolSaveZapros());
}

// Points travel as "TAV_CB_TOCHKA" texts: one plain point gives 34 lines; pasted into the point
// cache it is appended without a redraw, into the active contour with one; texts of other kinds,
// bare LF line ends and bad counts paste nothing and say nothing.
TEST_F(KindMenu, PointClipboard) {
    auto& pr = Servis::project();
    pr.PolAll->AddTochka(QStringLiteral("1"), 100, 200);
    pr.PolAll->AddTochka(QStringLiteral("2"), 110, 200);
    pr.PolAc->AddTochka(QStringLiteral("7"), 100, 210);
    w->fgAllZap();
    w->fgSelectedZap();
    int draws = 0;
    w->BackgroundLayers = [&draws](QPainter&, bool pkk, bool) { draws += pkk ? 1 : 0; };
    w->Draw(true, false);
    draws = 0;

    w->fgAll->setFocus();
    w->fgAll->SelectRows({1});
    w->Lists()->lstPrepareMenu();
    ASSERT_TRUE(w->Lists()->mnuLstAll->findChild<QAction*>(QStringLiteral("mnuLstAllCopy"))->isEnabled());
    w->mnuLstAllCopy_Click();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text.split(QStringLiteral("\r\n")).size(), 34);
    EXPECT_TRUE(text.startsWith(S("TAV_CB_TOCHKA\r\n0\r\n57\r\n31\r\n")));
    w->Lists()->lstPrepareMenu();
    EXPECT_TRUE(w->Lists()->mnuLstAll->findChild<QAction*>(QStringLiteral("mnuLstAllPaste"))->isEnabled());

    w->SetModified(false);
    w->mnuLstAllPaste_Click();
    ASSERT_EQ(pr.PolAll->objTochki->Count(), 3);
    EXPECT_EQ(pr.PolAll->objTochki->Item(3)->Name(), QStringLiteral("2"));
    EXPECT_NE(pr.PolAll->objTochki->Item(3), pr.PolAll->objTochki->Item(2));
    EXPECT_EQ(w->fgAll->rowCount(), 3);
    EXPECT_EQ(draws, 0);
    EXPECT_TRUE(w->boolSaveZapros());
    EXPECT_EQ(w->UndoStacks().UndoToolTip(), S("Отменить: Вставку точек из буфера обмена"));

    w->fgSelected->setFocus();
    w->mnuLstAllPaste_Click();
    ASSERT_EQ(pr.PolAc->objTochki->Count(), 2);
    EXPECT_EQ(pr.PolAc->objTochki->Item(2)->X, 110);
    EXPECT_EQ(w->fgSelected->rowCount(), 2);
    EXPECT_EQ(draws, 1);

    // Nothing pasted, nothing said (the scripted Ui fails on any message); the undo step stays.
    const qsizetype undo = UndoCount();
    const QString record = text.mid(text.indexOf(QStringLiteral("\r\n57\r\n")) + 6);
    for (const QString& bad : {QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                               S("TAV_CB_POL\r\n0\r\n57\r\n") + record,
                               S("TAV_CB_TOCHKA\r\n0\r\n57\r\n-1\r\n") + record.mid(record.indexOf(u'\n') + 1),
                               S("TAV_CB_TOCHKA\r\n0\r\n57\r\n99\r\n") + record.mid(record.indexOf(u'\n') + 1),
                               S("TAV_CB_TOCHKA\r\n0\r\n57\r\nabc\r\n") + record.mid(record.indexOf(u'\n') + 1)}) {
        QGuiApplication::clipboard()->setText(bad);
        w->mnuLstAllPaste_Click();
    }
    EXPECT_EQ(pr.PolAc->objTochki->Count(), 2);
    EXPECT_EQ(UndoCount(), undo + 5);
    EXPECT_TRUE(ui->shown().isEmpty());
}

// The online reference: a contour named by a number is looked up without asking and the map is
// centred on the object's first point; any other name asks, offering the clipboard's number; an
// object not found shows "Данные не найдены" and leaves the view.
TEST_F(KindMenu, OnlineReference) {
    testing_support::FakeHttpServer server;
    for (const char* key : {"strPKKurl", "strSpravkaUrl"})
        tavXML::SaveSettingXML(QStringLiteral("Online"), QString::fromLatin1(key), server.Base());
    server.AnswerBy([](const testing_support::SeenRequest& r) {
        std::string body = r.path.rfind("/api/features/", 0) == 0 ? R"({"feature": null})" : R"({"object": null})";
        if (r.path == "/api/features/1/50:1:10203:5")
            body = R"({"feature": {"type": 1, "attrs": {"cn": "50:01:0010203:5", "statecd": "06"}}})";
        if (r.path == "/api/objects/50:1:10203:5")
            body = R"({"object": {"cadNumber": "50:01:0010203:5", "points": [{"x": 1500, "y": 2600}, {"x": 1510, "y": 2600}]}})";
        return testing_support::Answered(200, body, "application/json");
    });
    struct Online : tavRosreestr {
        Online() { dblPacingSec = 0; }
        bool IsConnected() const override { return true; }
    };
    auto previous = online::SetRosreestr(std::make_unique<Online>());
    online::ClearLookupCache();
    Add(S("50:01:0010203:5"), 5);
    Add(S("Участок 1"), 5);
    Refill();
    QStringList reports;
    ScopedModalRunner runner([&](QDialog& d) {
        auto* f = qobject_cast<frmStatus*>(&d);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->blnGrid);
        reports << f->strTextStatus;
        f->Command1_Click(0);
    });
    // A map with a scale to centre (the test's contours were never drawn to give it one).
    Servis::view().ViewScale = 1;
    Select({0});
    Trigger(QStringLiteral("mnuTipPodInfoWMS"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(S("Кадастровый номер\t50:01:0010203:5")));
    auto centre = w->GetPositionCentr();
    EXPECT_NEAR(centre->X, 1500, 1e-6);
    EXPECT_NEAR(centre->Y, 2600, 1e-6);
    EXPECT_EQ(w->StatusPanel(QStringLiteral("status"))->text(), S("Запрос данных завершен"));

    Select({1});
    QGuiApplication::clipboard()->setText(S("  50:01:0010203:6\r\n"));
    ui->ExpectInput(S("Укажите корректный кадастровый номер"), S("50:01:0010203:6"));
    Trigger(QStringLiteral("mnuTipPodInfoWMS"));
    EXPECT_EQ(ui->shown().last().defaultText, S("50:01:0010203:6"));
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1], S("Данные не найдены"));
    centre = w->GetPositionCentr();
    EXPECT_NEAR(centre->X, 1500, 1e-6);
    EXPECT_NEAR(centre->Y, 2600, 1e-6);
    EXPECT_EQ(w->StatusPanel(QStringLiteral("status"))->text(), S("Запрос данных завершен"));
    online::SetRosreestr(std::move(previous));
    online::ClearLookupCache();
}
