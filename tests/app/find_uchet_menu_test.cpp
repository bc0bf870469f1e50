// Registration tracking from the main window against a fake map client: the daily check an
// activation starts, the shutdown's question while it runs, the tracking window from the tools
// menu and from the status panel "FindUchet", and the export's tracking step installed.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include "app/tav2.h"
#include "common/dates.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/modal_runner.h"
#include "online/find_uchet_tracking.h"
#include "registry/export/export_run.h"
#include "settings/global/find_uchet.h"
#include "settings/global/settings_lists.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/online/frm_find_uchet.h"

namespace {

struct MapCalls {
    int asked = 0;
    std::function<void()> onAsk;
};

// Every object answers as it did before: nothing changes.
class SameAnswers : public online::TrackingClient {
public:
    explicit SameAnswers(std::shared_ptr<MapCalls> calls) : calls_(std::move(calls)) {}
    std::optional<QString> ByNumber(const QString&, qint32) override { return Answer(); }
    std::optional<QString> ByCentre(double, double, qint32) override { return Answer(); }

private:
    std::optional<QString> Answer() {
        ++calls_->asked;
        if (calls_->onAsk) calls_->onAsk();
        return QStringLiteral("same");
    }
    std::shared_ptr<MapCalls> calls_;
};

// Three tracked projects and the last check yesterday, stored before the window starts.
class FindUchetMainWindow : public testing::Test {
protected:
    void SetUp() override {
        savedMaker_ = online::SetTrackingClientMaker([this] { return std::make_unique<SameAnswers>(calls_); });
        savedReach_ = online::SetTrackingReachability([this] { return online_; });
        Servis::findUchet() = {};
        tavXML::FindUchetList list;
        for (int i = 1; i <= 3; ++i) {
            auto e = std::make_shared<tavFindUchet>();
            e->ProjectFile = QStringLiteral("/p/%1.tv3").arg(i);
            e->KN = QStringLiteral("50:01:0000001:%1").arg(i);
            e->PKKtype = QStringLiteral("1");
            e->ProjectType = QStringLiteral("0");
            e->Response = QStringLiteral("same");
            list.Add(e, e->ProjectFile);
        }
        tavXML::FindUchetToXML(QStringLiteral("FindUchetAll"), list, true);
        StoreLastDay(Servis::TodaySerial() - 1);
    }
    void TearDown() override {
        w_.reset();
        online::SetTrackingClientMaker(savedMaker_);
        online::SetTrackingReachability(savedReach_);
        Servis::findUchet() = {};
    }
    static void StoreLastDay(qint32 day) {
        tavXML::SaveSettingXML(QStringLiteral("Update"), QStringLiteral("lngUpdateLastFindUchet"), QString::number(day));
    }
    void Start() {
        w_ = std::make_unique<TAV2>();
        Servis::settings().intACad = 0;  // no first-start probe window
        w_->show();
        QApplication::processEvents();
    }
    QLabel* Panel() const { return w_->StatusPanel(QStringLiteral("FindUchet")); }

    testing_support::TempHome home_;
    std::shared_ptr<MapCalls> calls_ = std::make_shared<MapCalls>();
    bool online_ = true;
    std::unique_ptr<TAV2> w_;
    online::TrackingClientMaker savedMaker_;
    online::TrackingReachability savedReach_;
};

}  // namespace

TEST_F(FindUchetMainWindow, AnActivationOnANewDayChecksOnceAndOnlyOnline) {
    online_ = false;
    Start();
    EXPECT_EQ(calls_->asked, 0);
    EXPECT_EQ(Servis::settings().lngUpdateLastFindUchet, Servis::TodaySerial() - 1);

    // Online again: the next activation checks every project once, and the day is stored.
    online_ = true;
    w_->FindUchetOnActivation();
    EXPECT_EQ(calls_->asked, 3);
    EXPECT_EQ(Servis::settings().lngUpdateLastFindUchet, Servis::TodaySerial());
    EXPECT_EQ(w_->StatusText(), QStringLiteral("Окончена проверка кадастрового учёта. Обновления не найдены"));
    w_->FindUchetOnActivation();
    EXPECT_EQ(calls_->asked, 3);
}

TEST_F(FindUchetMainWindow, ClosingDuringTheCheckAsksAndNoKeepsBoth) {
    testing_support::ScopedScriptedUi ui;
    bool closed = true;
    calls_->onAsk = [&] {
        if (calls_->asked != 1) return;
        // While the check runs the tracking window is refused.
        ui->ExpectMessage(QStringLiteral("Отслеживание кадастрового учёта происходит в фоновом режиме.\rВы сможете открыть окно "
                            "после завершения отслеживания."));
        w_->Menu(QStringLiteral("mnuToolsUtilits(2)"))->trigger();
        ui->ExpectMessage(QStringLiteral("Прервать процесс отслеживания кадастрового учёта?"), platform::vbNo);
        closed = w_->close();
    };
    ScopedModalRunner runner([](QDialog&) { ADD_FAILURE() << "no window while the check runs"; });
    Start();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w_->isVisible());
    EXPECT_EQ(calls_->asked, 3);

    // Yes stops it: the projects after the first are passed over, and the day is stored.
    StoreLastDay(Servis::TodaySerial() - 1);
    Servis::settings().lngUpdateLastFindUchet = Servis::TodaySerial() - 1;
    calls_->asked = 0;
    calls_->onAsk = [&] {
        ui->ExpectMessage(QStringLiteral("Прервать процесс отслеживания кадастрового учёта?"), platform::vbYes);
        closed = w_->close();
    };
    w_->FindUchetOnActivation();
    EXPECT_TRUE(closed);
    EXPECT_EQ(calls_->asked, 1);
    EXPECT_EQ(Servis::settings().lngUpdateLastFindUchet, Servis::TodaySerial());
}

TEST_F(FindUchetMainWindow, ThePanelAndTheMenuOpenTheListsAndTheListIsWrittenBack) {
    StoreLastDay(Servis::TodaySerial());
    Start();
    ASSERT_EQ(calls_->asked, 0);
    EXPECT_TRUE(Panel()->isHidden());
    for (const int i : {1, 2}) EXPECT_TRUE(w_->Menu(QStringLiteral("mnuToolsUtilits(%1)").arg(i))->isEnabled());

    // News shown; a click on the panel opens the tracking list, whose window hides the panel.
    Servis::findUchet().ShowFindUchetPanel();
    EXPECT_FALSE(Panel()->isHidden());
    testing_support::ScopedScriptedUi ui;
    ScopedModalRunner runner([&](QDialog& d) {
        auto* f = qobject_cast<frmFindUchet*>(&d);
        ASSERT_NE(f, nullptr);
        if (f->bytType == 1) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Архив экспорта в XML"));
            EXPECT_EQ(f->fgFindUchet->rowCount(), 0);
            return;
        }
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Отслеживание кадастрового учёта"));
        ASSERT_EQ(f->fgFindUchet->rowCount(), 3);
        EXPECT_EQ(f->fgFindUchet->item(1, 0)->text(), QStringLiteral("2.tv3"));
        EXPECT_EQ(f->fgFindUchet->item(1, 0)->toolTip(), QStringLiteral("/p/2.tv3"));
        EXPECT_EQ(f->fgFindUchet->item(1, 1)->text(), QStringLiteral("Межевой план"));
        EXPECT_EQ(f->fgFindUchet->item(1, 2)->text(), QStringLiteral("50:01:0000001:2"));
        f->fgFindUchet->selectRow(1);
        ui->ExpectMessage(QStringLiteral("Удалить выбранные строки?"), platform::vbNo);
        f->cmdDelete->click();
        EXPECT_EQ(f->fgFindUchet->rowCount(), 3);
        ui->ExpectMessage(QStringLiteral("Удалить выбранные строки?"), platform::vbYes);
        f->cmdDelete->click();
        EXPECT_EQ(f->fgFindUchet->rowCount(), 2);
        EXPECT_EQ(f->fgFindUchet->item(1, 0)->text(), QStringLiteral("3.tv3"));
        f->cmdClose->click();
    });
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Panel(), &press);
    EXPECT_EQ(runner.shown, 1);
    EXPECT_TRUE(Panel()->isHidden());
    const auto stored = tavXML::LoadFindUchetList(QStringLiteral("FindUchetAll"));
    ASSERT_EQ(stored.Count(), 2);
    EXPECT_EQ(stored.Item(2)->ProjectFile, QStringLiteral("/p/3.tv3"));

    // The archive of exports, from its own item; the panel is left alone.
    Servis::findUchet().ShowFindUchetPanel();
    w_->Menu(QStringLiteral("mnuToolsUtilits(1)"))->trigger();
    EXPECT_EQ(runner.shown, 2);
    EXPECT_FALSE(Panel()->isHidden());
    // The export's tracking step is the program's while the window lives.
    EXPECT_TRUE(ExportTracking());
    w_.reset();
    EXPECT_FALSE(ExportTracking());
}
