// "Справка" → "Проверить обновления" against a fake update server on 127.0.0.1: the list's
// readings, the installer's button, the long wait, and the schedule run at start-up.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>

#include "app/tav2.h"
#include "common/dates.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/frm_status.h"
#include "controls/modal_runner.h"
#include "online/update.h"
#include "settings/setting_file.h"
#include "support/fake_http_server.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

namespace {

using testing_support::Answered;
using testing_support::FakeAnswer;

const QString kNoConnection = QStringLiteral("Не удалось соединится с сервером для проверки обновлений");

std::string List(const std::string& newest, const std::string& releases) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Vemora><NewVersion>" + newest + "</NewVersion><Updates>" + releases +
           "</Updates></Vemora>";
}

std::string Release(const std::string& version, const std::string& beta = "False") {
    return "<U><Version>" + version + "</Version><Beta>" + beta +
           "</Beta><Date>01.02.2024</Date><ChangeLog><C><Number>1</Number><Text>a</Text></C>"
           "<C><Number>2</Number><Text>b</Text></C></ChangeLog></U>";
}

// The program at 4.01.08, the update folder on the fake server, the machine online.
class UpdateCheck : public testing::Test {
protected:
    void SetUp() override {
        savedVersion_ = tavUpdate::ProgramVersion();
        tavUpdate::ProgramVersion() = 40108;
        savedReach_ = online::SetUpdateReachability([this] { return online_; });
        tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strUpdateURL"), server_.Url("/upd"));
        tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strUpdateInstaller"), QStringLiteral("setup.exe"));
        Servis::settings().bytUpdateType = 0;
        w_ = std::make_unique<TAV2>();
    }
    void TearDown() override {
        w_.reset();
        tavUpdate::ProgramVersion() = savedVersion_;
        online::SetUpdateReachability(savedReach_);
    }
    QString Status() const { return w_->StatusPanel(QStringLiteral("status"))->text(); }
    size_t Requests() { return server_.Requests().size(); }

    testing_support::TempHome home_;
    testing_support::FakeHttpServer server_;
    std::unique_ptr<TAV2> w_;
    bool online_ = true;
    qint64 savedVersion_ = 0;
    online::Reachability savedReach_;
};

}  // namespace

TEST_F(UpdateCheck, TheListsReadings) {
    const struct Case {
        const char* what;
        FakeAnswer answer;
        const char* status;  // nullptr: the status window shows the text below
        const char* log;
    } cases[] = {
        {"newest is ours", Answered(200, List("40108", Release("40109"))), "Обновлений нет.", nullptr},
        {"no root Vemora", Answered(200, "<Other><NewVersion>40109</NewVersion></Other>"), "Обновлений нет.", nullptr},
        {"empty answer", Answered(200, ""), "Обновлений нет.", nullptr},
        {"empty version", Answered(200, List("", Release("40109"))), "Не удалось соединится с сервером для проверки обновлений", nullptr},
        {"version not a number", Answered(200, List("abc", Release("40109"))), "Не удалось соединится с сервером для проверки обновлений", nullptr},
        {"newer without Updates", Answered(200, "<Vemora><NewVersion>40109</NewVersion></Vemora>"), "Не удалось соединится с сервером для проверки обновлений", nullptr},
        {"not XML", Answered(200, "<html><body>no"), "Не удалось соединится с сервером для проверки обновлений", nullptr},
        {"over 1 MB", Answered(200, List("40109", Release("40109")) + std::string(1024 * 1024, ' ')), "Не удалось соединится с сервером для проверки обновлений", nullptr},
        {"404", Answered(404, List("40109", Release("40109"))), "Не удалось соединится с сервером для проверки обновлений", nullptr},
        {"500", Answered(500, ""), "Не удалось соединится с сервером для проверки обновлений", nullptr},
        {"two releases, one newer", Answered(200, List("40109", Release("40107") + Release("40109"))), nullptr,
         "Найдены обновления:\r\n\r\nВерсия 4.01.09 от 01.02.2024\r\nСписок изменений:\r\n1. a\r\n2. b\r\n"},
        {"beta", Answered(200, List("40109", Release("40109", "True"))), nullptr,
         "Найдены обновления:\r\n\r\nВерсия 4.01.09 Бета от 01.02.2024\r\nСписок изменений:\r\n1. a\r\n2. b\r\n"},
        {"beta in small letters", Answered(200, List("40109", Release("40109", "true"))), nullptr,
         "Найдены обновления:\r\n\r\nВерсия 4.01.09 от 01.02.2024\r\nСписок изменений:\r\n1. a\r\n2. b\r\n"},
    };
    testing_support::ViewerSpy viewer;
    QStringList shown;
    ScopedModalRunner runner([&](QDialog& d) {
        auto* s = qobject_cast<frmStatus*>(&d);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->bytTip, 4);
        shown << s->strTextStatus;
        s->Command1_Click(1);  // "Отменить"
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.AnswerAll(c.answer);
        shown.clear();
        w_->SetStatus(QStringLiteral("до проверки"));
        Servis::settings().lngUpdateLast = 0;
        w_->Menu(QStringLiteral("mnuHelpUpdateNow"))->trigger();
        // The day is stored before the server is asked, whatever the outcome.
        EXPECT_EQ(Servis::settings().lngUpdateLast, Servis::TodaySerial());
        EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Update"), QStringLiteral("lngUpdateLast")),
                  QString::number(Servis::TodaySerial()));
        if (c.status) {
            EXPECT_EQ(Status(), QString::fromUtf8(c.status));
            EXPECT_TRUE(shown.isEmpty());
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown.at(0), QString::fromUtf8(c.log));
            // "Отменить" opens nothing and leaves the status as it was.
            EXPECT_EQ(Status(), QStringLiteral("до проверки"));
        }
    }
    EXPECT_TRUE(viewer.opened.isEmpty());
    const auto requests = server_.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().path, "/upd/Update.xml");
    EXPECT_TRUE(requests.back().body.empty());
}

TEST_F(UpdateCheck, TheInstallersButtonTheLongWaitAndNoAddress) {
    server_.AnswerAll(Answered(200, List("40109", Release("40109"))));
    ScopedModalRunner runner([&](QDialog& d) {
        auto* s = qobject_cast<frmStatus*>(&d);
        ASSERT_NE(s, nullptr);
        s->Command1_Click(0);  // "Загрузить обновление"
    });
    {
        // A desktop without a browser: the box gives the address, the status claims no going there.
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Страница загрузки обновления: ") + server_.Url("/upd/setup.exe") +
                          QStringLiteral("\nНе найдена программа для открытия адреса."));
        w_->SetStatus(QStringLiteral("до проверки"));
        w_->Menu(QStringLiteral("mnuHelpUpdateNow"))->trigger();
        EXPECT_EQ(ui->pending(), 0);
        EXPECT_EQ(Status(), QStringLiteral("до проверки"));
    }
    testing_support::ViewerSpy viewer;
    w_->Menu(QStringLiteral("mnuHelpUpdateNow"))->trigger();
    EXPECT_EQ(viewer.opened, QStringList{server_.Url("/upd/setup.exe")});
    EXPECT_EQ(Status(), QStringLiteral("Переход к странице загрузки обновления..."));

    // A silent server: the question after the wait, and "No" gives up.
    FakeAnswer silent;
    silent.silent = true;
    server_.AnswerAll(silent);
    const int savedWait = tavUpdate::WaitSeconds();
    tavUpdate::WaitSeconds() = 1;
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Сервер не отвечает. Подождать ещё?"), platform::vbNo);
    w_->Menu(QStringLiteral("mnuHelpUpdateNow"))->trigger();
    tavUpdate::WaitSeconds() = savedWait;
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(Status(), kNoConnection);

    // Without the update folder's address nothing is asked.
    const size_t before = Requests();
    tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strUpdateURL"), QString());
    w_->Menu(QStringLiteral("mnuHelpUpdateNow"))->trigger();
    EXPECT_EQ(Status(), kNoConnection);
    EXPECT_EQ(Requests(), before);
}

TEST_F(UpdateCheck, TheSchedule) {
    server_.AnswerAll(Answered(200, List("40108", "")));
    const qint32 today = Servis::TodaySerial();
    auto checked = [this] {
        QList<int> on;
        for (int i = 0; i < 4; ++i)
            if (w_->Menu(QStringLiteral("mnuHelpUpdateType(%1)").arg(i))->isChecked()) on << i;
        return on;
    };
    // Weekly: six days after the last check nothing is asked, after seven the list is.
    Servis::settings().bytUpdateType = 2;
    Servis::settings().lngUpdateLast = today - 6;
    w_->UpdateCheckAuto();
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(checked(), QList<int>{2});
    Servis::settings().lngUpdateLast = today - 7;
    w_->UpdateCheckAuto();
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(Status(), QStringLiteral("Обновлений нет."));
    EXPECT_EQ(Servis::settings().lngUpdateLast, today);

    // Choosing "Проверять каждый день" a day after the last check checks at once, and is stored.
    Servis::settings().lngUpdateLast = today - 1;
    w_->Menu(QStringLiteral("mnuHelpUpdateType(1)"))->trigger();
    EXPECT_EQ(Requests(), 2u);
    EXPECT_EQ(checked(), QList<int>{1});
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Update"), QStringLiteral("bytUpdateType")), QStringLiteral("1"));

    // Offline: the status says so whatever the schedule, and nothing is asked.
    online_ = false;
    for (int schedule : {0, 1}) {
        Servis::settings().bytUpdateType = static_cast<quint8>(schedule);
        Servis::settings().lngUpdateLast = 0;
        w_->SetStatus(QString());
        w_->UpdateCheckAuto();
        EXPECT_EQ(Status(), QStringLiteral("Не удалось проверить обновления из-за отсутствия интернет-соединения")) << schedule;
    }
    EXPECT_EQ(Requests(), 2u);

    // A schedule the menu does not have: the error status, nothing asked, no item checked.
    online_ = true;
    Servis::settings().bytUpdateType = 7;
    Servis::settings().lngUpdateLast = 0;
    w_->UpdateCheckAuto();
    EXPECT_EQ(Status(), QStringLiteral("Ошибка связи с сервером при проверке обновлений"));
    EXPECT_EQ(Requests(), 2u);
    EXPECT_EQ(checked(), QList<int>{});
}
