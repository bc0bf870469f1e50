// Registration tracking against a fake map client: the daily check and its stop rule, the
// answers kept and compared, which projects can be tracked and by which contour, putting a
// project under tracking (and into the archive of exports), and the export's tracking step.

#include <gtest/gtest.h>

#include <QDate>
#include <map>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/polygon/polygon.h"
#include "online/find_uchet_tracking.h"
#include "settings/global/find_uchet.h"
#include "settings/global/settings_lists.h"
#include "settings/setting_file.h"
#include "support/fake_http_server.h"
#include "support/scripted_rosreestr.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

namespace {

using testing_support::ScopedScriptedUi;
using Pol = std::shared_ptr<tavPolygon>;

// What the fake map answers: by number (a missing number is a server that does not answer),
// and at any centre.
struct MapScript {
    std::map<QString, QString> byNumber;
    std::optional<QString> atCentre;
    QStringList asked;                          // numbers, and "lat;lon;kind" of the centres
    std::function<void(qsizetype asked)> onAsk;  // runs before each answer
};

class FakeTrackingClient : public online::TrackingClient {
public:
    explicit FakeTrackingClient(std::shared_ptr<MapScript> s) : s_(std::move(s)) {}
    std::optional<QString> ByNumber(const QString& kn, qint32) override {
        s_->asked << kn;
        if (s_->onAsk) s_->onAsk(s_->asked.size());
        const auto it = s_->byNumber.find(kn);
        if (it == s_->byNumber.end()) return std::nullopt;
        return it->second;
    }
    std::optional<QString> ByCentre(double latitude, double longitude, qint32 kind) override {
        s_->asked << QStringLiteral("%1;%2;%3").arg(latitude, 0, 'f', 7).arg(longitude, 0, 'f', 7).arg(kind);
        if (s_->onAsk) s_->onAsk(s_->asked.size());
        return s_->atCentre;
    }

private:
    std::shared_ptr<MapScript> s_;
};

// The program folder, the fake client and reachability, empty lists, and the project's plane
// system with WGS-84 parameters.
class Tracking : public testing::Test {
protected:
    void SetUp() override {
        savedMaker_ = online::SetTrackingClientMaker([this] { return std::make_unique<FakeTrackingClient>(map_); });
        savedReach_ = online::SetTrackingReachability([this] { return online_; });
        tavXML::ResetSettingsLists();
        Servis::findUchet() = {};
        Servis::findUchet().ShowFindUchetPanel = [this] { ++panelShown_; };
        Servis::startup().StatusTextSink = [this](const QString& text) { statuses_ << text; };
        testing_support::UseWGS(true);
        Servis::project().strInitDir = QStringLiteral("/work/Участок.tv3");
    }
    void TearDown() override {
        online::SetTrackingClientMaker(savedMaker_);
        online::SetTrackingReachability(savedReach_);
        Servis::findUchet() = {};
        Servis::startup().StatusTextSink = nullptr;
        tavCoordinatesConvert::ResetState();
    }
    tavXML::FindUchetList& List() { return tavXML::settingsLists().collFindUchetAll; }
    // Entries /p/1.tv3 … numbered 50:01:0000001:i, each holding the answer "old".
    void Entries(int count) {
        for (int i = 1; i <= count; ++i) {
            auto e = std::make_shared<tavFindUchet>();
            e->ProjectFile = QStringLiteral("/p/%1.tv3").arg(i);
            e->KN = QStringLiteral("50:01:0000001:%1").arg(i);
            e->PKKtype = QStringLiteral("1");
            e->Response = QStringLiteral("old");
            List().Add(e, e->ProjectFile);
        }
    }
    static QString Number(int i) { return QStringLiteral("50:01:0000001:%1").arg(i); }
    static QString StoredDay() {
        return tavXML::GetSettingXML(QStringLiteral("Update"), QStringLiteral("lngUpdateLastFindUchet"), QStringLiteral("-"));
    }

    testing_support::TempHome home_;
    std::shared_ptr<MapScript> map_ = std::make_shared<MapScript>();
    bool online_ = true;
    int panelShown_ = 0;
    QStringList statuses_;
    online::TrackingClientMaker savedMaker_;
    online::TrackingReachability savedReach_;
};

// A contour of the project: a 10 m square placed apart from the others.
Pol AddContour(qint32 kind, const QString& name, quint8 level = 0) {
    static int slot = 0;
    const double x0 = 6000.0 + 100.0 * ++slot;
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    p->Name = name;
    p->TreeLevel = level;
    int i = 0;
    for (const auto& [x, y] : {std::pair{x0, 2200.0}, {x0 + 10, 2200.0}, {x0 + 10, 2210.0}, {x0, 2210.0}})
        p->AddTochka(QString::number(++i), x, y);
    p->KalkMaxMin(true);
    Servis::project().collPolygons.Add(p, name);
    return p;
}

}  // namespace

TEST_F(Tracking, TheDailyCheckStopsOnFailuresAndStoresTheDayAlways) {
    const struct Case {
        const char* what;
        int entries;
        QList<int> answering;  // the entries whose number the map answers (with the same text)
        int stopAfter;         // the running flag cleared from outside after this many asked; 0 never
        int asked;
    } cases[] = {
        {"seven, all failing: stop after the fifth", 7, {}, 0, 5},
        {"twelve, the first answers: stop after the twelfth", 14, {1}, 0, 12},
        {"two answer: eleven failures do not stop it", 15, {1, 2}, 0, 15},
        {"stopped from outside: the rest passed over", 6, {1, 2, 3, 4, 5, 6}, 2, 2},
        {"an empty list", 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List().Clear();
        statuses_.clear();
        *map_ = {};
        Servis::settings().lngUpdateLastFindUchet = 0;
        tavXML::SaveSettingXML(QStringLiteral("Update"), QStringLiteral("lngUpdateLastFindUchet"), QStringLiteral("0"));
        Entries(c.entries);
        for (const int i : c.answering) map_->byNumber[Number(i)] = QStringLiteral("old");
        map_->onAsk = [&c](qsizetype asked) {
            EXPECT_TRUE(Servis::findUchet().blnFindUchetRunning);
            if (asked == c.stopAfter) Servis::findUchet().blnFindUchetRunning = false;
        };

        Servis::UpdateFindUchetAll();

        EXPECT_EQ(map_->asked.size(), c.asked);
        EXPECT_FALSE(Servis::findUchet().blnFindUchetRunning);
        EXPECT_EQ(Servis::settings().lngUpdateLastFindUchet, Servis::TodaySerial());
        EXPECT_EQ(StoredDay(), QString::number(Servis::TodaySerial()));
        EXPECT_EQ(panelShown_, 0);
        if (c.entries == 0) {
            EXPECT_TRUE(statuses_.isEmpty());
        } else {
            EXPECT_EQ(statuses_.value(0), QStringLiteral("Отслеживание кадастрового учёта. Проект: /p/1.tv3"));
            EXPECT_EQ(statuses_.last(), QStringLiteral("Окончена проверка кадастрового учёта. Обновления не найдены"));
        }
    }
}

TEST_F(Tracking, AChangedAnswerIsKeptWrittenAndShownOnce) {
    Entries(3);
    map_->byNumber[Number(1)] = QStringLiteral("old");
    map_->byNumber[Number(2)] = QStringLiteral("Статус\tУчтенный");
    Servis::UpdateFindUchetAll();

    const tavFindUchet& changed = *List().Item(2);
    EXPECT_EQ(changed.Response, QStringLiteral("Статус\tУчтенный"));
    EXPECT_EQ(changed.ResponseLast, QStringLiteral("old"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(changed.DateLastChange, today);
    EXPECT_EQ(List().Item(1)->DateLastChange, QString());
    // Checked, also where the server was silent.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(List().Item(i)->DateLastCheck, today) << i;
    EXPECT_EQ(List().Item(3)->Response, QStringLiteral("old"));
    EXPECT_EQ(panelShown_, 1);
    EXPECT_EQ(statuses_.last(), QStringLiteral("Окончена проверка кадастрового учёта. Найдены обновления."));
    const auto stored = tavXML::LoadFindUchetList(QStringLiteral("FindUchetAll"));
    ASSERT_EQ(stored.Count(), 3);
    EXPECT_EQ(stored.Item(2)->Response, QStringLiteral("Статус\tУчтенный"));
    EXPECT_EQ(stored.Item(2)->ResponseLast, QStringLiteral("old"));

    // A recorded change is not asked again: the first news stays until the entry is replaced.
    map_->asked.clear();
    map_->byNumber[Number(2)] = QStringLiteral("later");
    Servis::UpdateFindUchetAll();
    EXPECT_EQ(map_->asked, (QStringList{Number(1), Number(3)}));
    EXPECT_EQ(List().Item(2)->Response, QStringLiteral("Статус\tУчтенный"));
}

TEST_F(Tracking, WhichProjectsCanBeTracked) {
    const struct Case {
        const char* what;
        quint8 type, codeTypeTP, tipTP, vidRabot, objectKP, purpose;
        bool can;
    } cases[] = {
        {"boundary plan", 0, 0, 0, 0, 0, 0, true},
        {"boundary plan of parts only", 0, 0, 0, 7, 0, 0, false},
        {"technical plan of a new building", 1, 0, 0, 0, 0, 0, true},
        {"technical plan of parts", 1, 2, 0, 0, 0, 0, false},
        {"inspection act", 1, 3, 0, 0, 0, 0, false},
        {"technical plan of premises", 1, 1, 4, 0, 0, 0, false},
        {"technical plan of a parking space", 1, 0, 6, 0, 0, 0, false},
        {"map-plan zone, not for formation", 3, 0, 0, 0, 0, 1, false},
        {"map-plan zone for formation", 3, 0, 0, 0, 2, 0, true},
        {"map-plan of parcels, not for formation", 3, 0, 0, 0, 5, 1, true},
    };
    for (const Case& c : cases) {
        auto& p = Servis::project();
        p.bytProjectType = c.type;
        p.bytCodeTypeTP = c.codeTypeTP;
        p.bytVidRabot = c.vidRabot;
        p.bytObjectKP = c.objectKP;
        p.bytVisitPurpose = c.purpose;
        p.bytTipTP = c.tipTP;
        EXPECT_EQ(Servis::CanFindUchet(), c.can) << c.what;
    }
}

TEST_F(Tracking, TheContourByWhichAProjectIsTracked) {
    auto& p = Servis::project();
    QString number = QStringLiteral("kept");
    qint32 kind = 0;

    // Boundary plan: its first formed parcel, no number.
    p.bytProjectType = 0;
    AddContour(0, QStringLiteral("50:01:0000001:7"));
    const Pol formed = AddContour(5, QStringLiteral("ЗУ1"));
    EXPECT_EQ(Servis::GetFindUchetPolygon(number, kind), formed);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(number, QStringLiteral("kept"));
    // Only a specified parcel: that one, by its designation.
    p.collPolygons.Remove(formed->Name);
    const Pol specified = p.collPolygons.Item(1);
    EXPECT_EQ(Servis::GetFindUchetPolygon(number, kind), specified);
    EXPECT_EQ(number, specified->OboznT(true, false, false));
    EXPECT_EQ(number, QStringLiteral("50:01:0000001:7"));

    // Technical plan: the first object's contour, by its number unless the object is new.
    p.collPolygons.Clear();
    p.bytProjectType = 1;
    p.bytCodeTypeTP = 1;
    p.PolENK = std::make_shared<tavPolygon>();
    p.PolENK->TipPod = 33;
    const Pol building = AddContour(35, QStringLiteral("Здание"));
    building->ChKN = QStringLiteral("50:01:0000001:99");
    kind = 0;
    number.clear();
    EXPECT_EQ(Servis::GetFindUchetPolygon(number, kind), building);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(number, QStringLiteral("50:01:0000001:99"));
    p.bytCodeTypeTP = 0;
    number.clear();
    EXPECT_EQ(Servis::GetFindUchetPolygon(number, kind), building);
    EXPECT_EQ(number, QString());

    // Map-plan: the kind by the object; a zone of object kind 2 keeps the kind it came with.
    p.collPolygons.Clear();
    p.bytProjectType = 3;
    p.bytVisitPurpose = 0;
    const Pol zone = AddContour(5, QStringLiteral("ЗУ1"));
    for (const auto& [object, expected] : {std::pair{0, 10}, {1, 6}, {5, 7}}) {
        p.bytObjectKP = static_cast<quint8>(object);
        kind = 0;
        EXPECT_EQ(Servis::GetFindUchetPolygon(number, kind), zone) << object;
        EXPECT_EQ(kind, expected) << object;
    }
    p.bytObjectKP = 2;
    kind = 0;
    EXPECT_EQ(Servis::GetFindUchetPolygon(number, kind), nullptr);
    kind = 9;
    EXPECT_EQ(Servis::GetFindUchetPolygon(number, kind), zone);
    EXPECT_EQ(kind, 9);
}

TEST_F(Tracking, AddingAMultiContourParcelTracksItsFirstOuterContourByItsCentre) {
    Servis::project().bytProjectType = 0;
    const Pol first = AddContour(7, QStringLiteral("ЗУ1(1)"));
    AddContour(7, QStringLiteral("ЗУ1(2)"));
    map_->atCentre = QStringLiteral("50:01:0000001:1");

    const auto entry = Servis::AddFindUchet(true);
    ASSERT_NE(entry, nullptr);
    double lat = first->Label1()->X, lon = first->Label1()->Y;
    tavCoordinatesConvert::LocalToWGS(lat, lon);
    EXPECT_NEAR(Servis::StrToDbl(entry->Xcenter), lat, 1e-9);
    EXPECT_NEAR(Servis::StrToDbl(entry->Ycenter), lon, 1e-9);
    EXPECT_TRUE(entry->Xcenter.contains(u','));  // stored with the decimal comma
    ASSERT_EQ(map_->asked.size(), 1);
    EXPECT_EQ(map_->asked[0], QStringLiteral("%1;%2;1").arg(lat, 0, 'f', 7).arg(lon, 0, 'f', 7));
    EXPECT_EQ(entry->Response, QStringLiteral("50:01:0000001:1"));
    EXPECT_EQ(entry->KN, QString());
    EXPECT_EQ(entry->PKKtype, QStringLiteral("1"));
    EXPECT_EQ(entry->ProjectFile, QStringLiteral("/work/Участок.tv3"));
    EXPECT_EQ(entry->DateStart, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    ASSERT_EQ(List().Count(), 1);
    EXPECT_EQ(List().Item(1), entry);

    // The next check asks at the same centre and finds nothing new.
    bool serverOk = false;
    EXPECT_FALSE(FindUchet::UpdateInfo(*entry, *online::NewTrackingClient(), serverOk));
    EXPECT_TRUE(serverOk);
    EXPECT_EQ(map_->asked.size(), 2);
    EXPECT_EQ(map_->asked[1], map_->asked[0]);
}

TEST_F(Tracking, AddingAProjectAlreadyListedAsksBeforeReplacingIt) {
    Servis::project().bytProjectType = 0;
    AddContour(5, QStringLiteral("ЗУ1"));
    map_->atCentre = QStringLiteral("new");
    Entries(3);
    List().Item(2)->ProjectFile = Servis::project().strInitDir;
    auto listed = List().Item(2);
    List().Remove(2);
    List().AddBefore(listed, 2, listed->ProjectFile);

    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Проект уже есть в списке отслеживания. Заменить его?"), platform::vbNo);
        EXPECT_EQ(Servis::AddFindUchet(true), nullptr);
    }
    EXPECT_TRUE(map_->asked.isEmpty());
    EXPECT_EQ(List().Item(2), listed);
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Проект уже есть в списке отслеживания. Заменить его?"), platform::vbYes);
        const auto entry = Servis::AddFindUchet(true);
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(List().Count(), 3);
        EXPECT_EQ(List().Item(2), entry);  // in the listed one's place
    }
    // The archive asks its own question.
    Servis::AddFindUchetToArchive(true);
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Проект уже есть в архиве. Заменить его?"), platform::vbNo);
        EXPECT_EQ(Servis::AddFindUchetToArchive(true), nullptr);
    }
    EXPECT_EQ(tavXML::settingsLists().collArchiveProjects.Count(), 1);
}

TEST_F(Tracking, AddingStopsAtEachMissingCondition) {
    Servis::project().bytProjectType = 0;
    AddContour(5, QStringLiteral("ЗУ1"));
    {
        online_ = false;
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Отсутствует интернет-соединение"));
        EXPECT_EQ(Servis::AddFindUchet(true), nullptr);
        online_ = true;
    }
    {
        testing_support::UseWGS(false);
        tavCoordinatesConvert::ResetState();
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Параметры перехода в систему WGS-84 не указаны. Настроить сейчас?"), platform::vbNo);
        EXPECT_EQ(Servis::AddFindUchet(true), nullptr);
        testing_support::UseWGS(true);
    }
    // A silent server adds nothing.
    EXPECT_EQ(Servis::AddFindUchet(true), nullptr);
    EXPECT_EQ(map_->asked.size(), 1);
    // A map-plan zone of object kind 2 for formation can be tracked but has no contour to track by.
    Servis::project().bytProjectType = 3;
    Servis::project().bytObjectKP = 2;
    Servis::project().bytVisitPurpose = 0;
    ASSERT_TRUE(Servis::CanFindUchet());
    EXPECT_EQ(Servis::AddFindUchet(true), nullptr);
    EXPECT_EQ(map_->asked.size(), 1);
    EXPECT_TRUE(List().isEmpty());
}

TEST_F(Tracking, TheExportsTrackingStep) {
    Servis::project().bytProjectType = 0;
    AddContour(5, QStringLiteral("ЗУ1"));
    // Silent server: the export's message; the portal's own text.
    for (const bool portal : {false, true}) {
        ScopedScriptedUi ui;
        ui->ExpectMessage(portal ? QStringLiteral("Сервер ПКК не отвечает.\rНе удалось отправить добавить проект в список отслеживания.")
                                 : QStringLiteral("Сервер ПКК не отвечает.\rНе удалось добавить проект в список отслеживания."));
        online::TrackExportedProject(true, portal);
    }
    EXPECT_EQ(tavXML::LoadFindUchetList(QStringLiteral("FindUchetAll")).Count(), 0);

    map_->atCentre = QStringLiteral("50:01:0000001:1");
    online::TrackExportedProject(false, false);  // the box not ticked, no archive set
    EXPECT_TRUE(List().isEmpty());
    Servis::settings().blnSaveProjectToArchive = true;
    online::TrackExportedProject(true, true);  // the portal keeps no archive
    EXPECT_EQ(tavXML::LoadFindUchetList(QStringLiteral("FindUchetAll")).Count(), 1);
    EXPECT_EQ(tavXML::LoadFindUchetList(QStringLiteral("ArchiveProjects")).Count(), 0);
    tavXML::settingsLists().collFindUchetAll.Clear();
    online::TrackExportedProject(true, false);
    EXPECT_EQ(tavXML::LoadFindUchetList(QStringLiteral("FindUchetAll")).Count(), 1);
    const auto archive = tavXML::LoadFindUchetList(QStringLiteral("ArchiveProjects"));
    ASSERT_EQ(archive.Count(), 1);
    EXPECT_EQ(archive.Item(1)->ProjectFile, QStringLiteral("/work/Участок.tv3"));
    EXPECT_EQ(archive.Item(1)->DateXML, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

TEST_F(Tracking, TheBuiltInClientAsksTheMapAndCountsASilentOneAsAFailure) {
    online::SetTrackingClientMaker(nullptr);
    const double pacing = tavRosreestr::DefaultPacingSec();
    tavRosreestr::DefaultPacingSec() = 0;
    online::TrackingClient client;
    // No address of the map: nothing is asked, and that is a failure.
    EXPECT_EQ(client.ByNumber(QStringLiteral("50:01:0010203:5"), 1), std::nullopt);

    testing_support::FakeHttpServer server;
    tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strPKKurl"), server.Base());
    server.AnswerBy([](const testing_support::SeenRequest& r) {
        if (r.path == "/api/features/1/50:1:10203:5")
            return testing_support::Answered(
                200, R"({"feature":{"type":1,"attrs":{"cn":"50:01:0010203:5","statecd":"06","area_value":600}}})",
                "application/json");
        if (r.path == "/api/features/5/50:1:10203:6") return testing_support::Answered(200, R"({"feature":null})", "application/json");
        if (r.path == "/api/features/1")
            return testing_support::Answered(
                200, R"({"features":[{"type":1,"attrs":{"cn":"50:01:0010203:9"}},{"type":1,"attrs":{"cn":"50:01:0010203:10"}}]})",
                "application/json");
        return testing_support::Answered(500, "");
    });
    const auto found = client.ByNumber(QStringLiteral("50:01:0010203:5"), 1);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->startsWith(QStringLiteral("Кадастровый номер\t50:01:0010203:5"))) << found->toStdString();
    EXPECT_EQ(client.ByNumber(QStringLiteral("50:01:0010203:6"), 5), QStringLiteral("Данные не найдены"));
    EXPECT_EQ(client.ByNumber(QStringLiteral("50:01:0010203:7"), 1), std::nullopt);
    // At a centre: the numbers found, sorted.
    EXPECT_EQ(client.ByCentre(55.75, 37.61, 1), QStringLiteral("50:01:0010203:10\r50:01:0010203:9"));
    server.AnswerBy([](const testing_support::SeenRequest&) { return testing_support::Answered(404, ""); });
    EXPECT_EQ(client.ByCentre(55.75, 37.61, 1), std::nullopt);
    tavRosreestr::DefaultPacingSec() = pacing;

    // The questions of one run keep the map's pace between them: the three requests (the area
    // query, refused, is tried twice) come with two pauses.
    QList<qint64> pauses;
    const auto savedMaker = online::SetRosreestrMaker([&pauses] {
        auto c = std::make_unique<tavRosreestr>();
        c->dblPacingSec = 1;
        c->Clock = [] { return qint64(0); };
        c->Pause = [&pauses](qint64 ms) { pauses << ms; };
        return c;
    });
    online::TrackingClient run;
    run.ByNumber(QStringLiteral("50:01:0010203:5"), 1);
    run.ByCentre(55.75, 37.61, 1);
    online::SetRosreestrMaker(savedMaker);
    EXPECT_EQ(pauses, (QList<qint64>{1000, 1000}));
}
