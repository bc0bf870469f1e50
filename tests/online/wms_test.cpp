// The address-suggestion client over the program's HTTP layer, against a fake service on
// 127.0.0.1: the request as sent, the reading of the answer, the failures and the wait.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fake_suggest_server.h"
#include "model/records/address.h"
#include "online/wms.h"
#include "platform/error.h"
#include "platform/http.h"
#include "platform/ui.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using online_testing::FakeSuggestServer;
using testing_support::ScopedScriptedUi;
using testing_support::TempHome;

namespace {
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

TEST(AddressOnline, TheRequestAsSentAndTheSuggestionsRead) {
    TempHome home;
    ScopedScriptedUi ui;
    FakeSuggestServer server;
    server.Configure();
    server.Answer(200, online_testing::TwoSuggestions());
    const QString typed = U("Москва, ул. \"Тверская\", д'1");
    tavWMS wms;
    const auto found = wms.GetAddress(0, typed, 10);
    ASSERT_TRUE(found.has_value());
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.path, "/suggestions/api/4_1/rs/suggest/fias");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.Header("Accept"), "application/json");
    EXPECT_EQ(r.Header("Authorization"), "Token 0123456789abcdef0123456789abcdef01234567");
    const auto body = nlohmann::json::parse(r.body);
    EXPECT_EQ(QString::fromStdString(body.at("query").get<std::string>()), typed);
    EXPECT_EQ(body.at("count").get<int>(), 10);

    // The suggestion without data is skipped; the others keep their order.
    ASSERT_EQ(found->size(), 2);
    const tavAddress& moscow = *found->at(0);
    EXPECT_EQ(moscow.Note, U("125009, г Москва, ул Тверская, д 1"));
    EXPECT_EQ(moscow.Code_KLADR, QStringLiteral("77000000000028700"));
    EXPECT_EQ(moscow.Region, QStringLiteral("77"));
    EXPECT_EQ(moscow.Code_OKATO, QStringLiteral("45286585000"));
    EXPECT_EQ(moscow.Postal_Code, QStringLiteral("125009"));
    EXPECT_EQ(moscow.StreetName, U("Тверская"));
    EXPECT_EQ(moscow.Level1Type, U("д"));
    EXPECT_EQ(moscow.DistrictName, QString());
    const tavAddress& balashikha = *found->at(1);
    EXPECT_EQ(balashikha.Region, tavAddress().Region);  // "ab…" is no region code
    EXPECT_EQ(balashikha.DistrictType, U("р-н"));
    EXPECT_EQ(balashikha.Postal_Code, QStringLiteral("143900"));  // a number taken as text

    // The other kinds: an identifier bounded to houses; members written with apostrophes.
    EXPECT_EQ(nlohmann::json::parse(tavWMS::RequestBody(1, U("it's"), 0).toStdString()),
              nlohmann::json::parse(R"({"query": "it's", "to_bound": {"value": "house"}})"));
    EXPECT_EQ(nlohmann::json::parse(tavWMS::RequestBody(3, U("'lat': 55.7, 'lon': 37.6"), 0).toStdString()),
              nlohmann::json::parse(R"({"lat": 55.7, "lon": 37.6})"));
    // An empty request sends nothing.
    EXPECT_TRUE(wms.GetAddress(0, QStringLiteral("  "), 10)->isEmpty());
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(AddressOnline, FailuresShowTheErrorAndGiveNoCollection) {
    TempHome home;
    FakeSuggestServer server;
    server.Configure();
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string location;
        std::string type;
        bool collection;  // an empty collection without a message
    } cases[] = {
        {"unauthorised", 401, R"({"suggestions": []})", {}, "application/json", false},
        {"server failure", 500, "", {}, "application/json", false},
        {"a redirect is not followed", 302, "", "/elsewhere", "application/json", false},
        {"not JSON", 200, "<html>", {}, "application/json", false},
        {"broken JSON", 200, R"({"suggestions": [)", {}, "application/json", false},
        {"suggestions no array", 200, R"({"suggestions": {"a": 1}})", {}, "application/json", true},
        {"no suggestions", 200, R"({"other": 1})", {}, "application/json", true},
        {"past 10 MB", 200, "{\"suggestions\": [\"" + std::string(11 * 1024 * 1024, 'x') + "\"]}", {}, "application/octet-stream", false},
        {"past 10 MB compressed", 200, "{\"suggestions\": [\"" + std::string(11 * 1024 * 1024, 'x') + "\"]}", {}, "application/json", false},
    };
    for (const Case& c : cases) {
        server.Answer(c.status, c.body, 0, c.location, c.type);
        ScopedScriptedUi ui;
        if (!c.collection) ui->ExpectMessage(QStringLiteral("Ошибка: "));
        tavWMS wms;
        wms.dblPauseSec = 600;  // a loaded machine never brings up the wait question here
        const auto found = wms.GetAddress(0, U("Москва"), 10);
        EXPECT_EQ(found.has_value(), c.collection) << c.what;
        if (found) {
            EXPECT_TRUE(found->isEmpty()) << c.what;
        }
    }
    for (const auto& r : server.Requests()) EXPECT_NE(r.path, "/elsewhere");
    // Plain http:// goes only to this computer: nothing is sent elsewhere.
    const size_t before = server.Requests().size();
    tavXML::SaveSettingXML(QStringLiteral("AddressOnline"), QStringLiteral("strURL"),
                           QStringLiteral("http://suggest.example.org:%1").arg(server.Base().section(u':', -1)));
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("https://"));
    tavWMS wms;
    EXPECT_FALSE(wms.GetAddress(0, U("Москва"), 10).has_value());
    EXPECT_EQ(server.Requests().size(), before);
    EXPECT_FALSE(platform::HttpAllowed(QUrl(QStringLiteral("http://10.0.0.1/"))));
    EXPECT_TRUE(platform::HttpAllowed(QUrl(QStringLiteral("http://[::1]:8080/"))));
    EXPECT_FALSE(platform::HttpAllowed(QUrl(QStringLiteral("ftp://127.0.0.1/"))));
}

TEST(AddressOnline, TheWaitAsksAndNoAbandonsTheRequest) {
    TempHome home;
    FakeSuggestServer server;
    server.Configure();
    server.Answer(200, online_testing::TwoSuggestions(), 500);
    for (const int reply : {platform::vbNo, platform::vbYes}) {
        ScopedScriptedUi ui;
        // After Yes the wait counts anew: a slow machine may ask more than once before the answer.
        for (int i = 0; i < (reply == platform::vbYes ? 20 : 1); ++i)
            ui->ExpectMessage(QStringLiteral("Сервер не отвечает. Подождать ещё?"), reply);
        tavWMS wms;
        wms.dblPauseSec = 0.2;
        const auto found = wms.GetAddress(0, U("Москва"), 10);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->size(), reply == platform::vbYes ? 2 : 0);
        EXPECT_GE(ui->shown().size(), 1);
        ui->Clear();
    }
}

// The suggestion reader never fails on odd but well-formed answers.
TEST(AddressOnline, OddAnswersReadWithoutFailing) {
    const char* bodies[] = {
        "", "[]", "[1, 2]", R"({"suggestions": null})", R"({"suggestions": [null, 1, "x", [], {"data": []}]})",
        R"({"suggestions": [{"data": {"kladr_id": 5, "region_kladr_id": null, "city": {"a": 1}}}]})",
    };
    for (const char* b : bodies) EXPECT_NO_THROW(tavWMS::ReadSuggestions(QByteArray(b))) << b;
    EXPECT_EQ(tavWMS::ReadSuggestions(R"({"suggestions": [{"data": {"kladr_id": 5}}]})").first()->Code_KLADR, QStringLiteral("5"));
    EXPECT_THROW(tavWMS::ReadSuggestions(QByteArray(100000, '[')), AppError);
}
