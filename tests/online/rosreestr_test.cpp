// The client of the public cadastral map and of the registry's object service against a fake
// service on 127.0.0.1 that serves the wire form of docs/online.md and records every request:
// the area query as sent, its pages, the lookup by number, the cache, the pace and the wait.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <iostream>

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QEventLoop>
#include <QUrl>
#include <cmath>
#include <nlohmann/json.hpp>

#include "common/cadastral_numbers.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"
#include "model/land_use/land_use.h"
#include "model/polygon/polygon.h"
#include "online/pkk_protocol.h"
#include "online/rosreestr.h"
#include "platform/error.h"
#include "platform/http.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "support/fake_http_server.h"
#include "support/scripted_rosreestr.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::Answered;
using testing_support::FakeAnswer;
using testing_support::FakeHttpServer;
using testing_support::ScopedScriptedUi;
using testing_support::SeenRequest;
using testing_support::TempHome;

namespace {

std::string FeatureBody(const std::string& number, int type, double x = 4187500.5, double y = 7509000.25) {
    nlohmann::json f = {{"type", type},
                        {"attrs",
                         {{"cn", number},
                          {"id", Servis::KNToPKKId(QString::fromStdString(number)).toStdString()},
                          {"statecd", "06"},
                          {"area_value", 1000.5},
                          {"util_by_doc", "для ИЖС"},
                          {"address", "обл. Московская"}}},
                        {"center", {{"x", x}, {"y", y}}}};
    return nlohmann::json{{"feature", f}}.dump();
}
const std::string kNoFeature = R"({"feature": null})";

std::string ListBody(int count, int from = 0, const char* prefix = "50:01:0010203:") {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"type", 1}, {"attrs", {{"cn", prefix + std::to_string(from + i + 1)}}}});
    return nlohmann::json{{"features", list}}.dump();
}

FakeAnswer Json(const std::string& body) { return Answered(200, body, "application/json"); }

// The fake service with the settings pointed at it (both addresses the same server).
struct Service : FakeHttpServer {
    explicit Service(bool map = true, bool registry = true) {
        if (map) tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strPKKurl"), Base());
        if (registry) tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strSpravkaUrl"), Base() + "/");
        online::ClearLookupCache();
    }
    ~Service() { online::ClearLookupCache(); }
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const auto& r : Requests()) paths.push_back(r.path);
        return paths;
    }
};

// No pacing; a wait for an answer longer than the test's own time-out, so that no machine is
// too slow for it (the silent-server test sets its own short wait).
struct QuickClient : tavRosreestr {
    QuickClient() {
        dblPacingSec = 0;
        dblWaitSec = 3600;
    }
};

// The query's value of a parameter, percent-decoded.
std::string Parameter(const std::string& target, const std::string& name) {
    const QUrl url(QStringLiteral("http://h") + QString::fromStdString(target));
    for (const QString& part : url.query(QUrl::FullyEncoded).split(u'&'))
        if (part.startsWith(QString::fromStdString(name) + u'='))
            return QUrl::fromPercentEncoding(part.mid(int(name.size()) + 1).toUtf8()).toStdString();
    return {};
}

// A plane system near Moscow for the conversions.
void UseMoscowZone() {
    namespace cc = tavCoordinatesConvert;
    cc::ResetState();
    tavWGSconvert set;
    set.lon0 = 38.5;
    set.FN = -5400000;
    set.FE = 2250000;
    cc::SetWGSconvert(set);
}

std::shared_ptr<tavPolygon> Square(double x0, double y0, double side, qint32 kind = 5) {
    auto c = std::make_shared<tavPolygon>();
    c->SetTipPod(kind);
    c->AddTochka(QStringLiteral("1"), x0, y0);
    c->AddTochka(QStringLiteral("2"), x0 + side, y0);
    c->AddTochka(QStringLiteral("3"), x0 + side, y0 + side);
    c->AddTochka(QStringLiteral("4"), x0, y0 + side);
    c->KalkMaxMin(true);
    return c;
}

}  // namespace

TEST(AreaQuery, EscapingTable) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"{\"type\":", "%7B%22type%22%3A"},
        {"&tolerance=2&limit=11&skip=0", "&tolerance=2&limit=11&skip=0"},
        {"a%b", "a%b"},
        {"[1.5,-2]}", "%5B1.5%2C-2%5D%7D"},
    };
    for (const auto& c : cases) EXPECT_EQ(online::EscapeAreaQuery(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The query of a 100 x 100 m square: the path as the service expects it, the GeoJSON compact,
// and the ring converted back to the plane encloses the square shrunk by 0.03 m (or not).
TEST(AreaQuery, TheSquareAsSentAndItsAreaBack) {
    TempHome home;
    UseMoscowZone();
    Service server;
    server.AnswerAll(Json(ListBody(0)));
    const auto square = Square(460000, 2190000, 100);
    for (const bool shrink : {true, false}) {
        QuickClient client;
        OrderedCollection<QString> found;
        QString polygon, numbers;
        qint32 errors = 0;
        ASSERT_TRUE(client.GetKNfromCoordinates(0, 0, 1, errors, found, 0, 0, square, 0, shrink, polygon, numbers, false));
        const SeenRequest r = server.Requests().back();
        EXPECT_EQ(r.target, "/api/features/1?sq=" + online::EscapeAreaQuery(polygon).toStdString() +
                                "&tolerance=2&limit=11&skip=0");
        EXPECT_TRUE(polygon.startsWith(QStringLiteral(R"({"type":"GeometryCollection","geometries":[{"type":)")));
        EXPECT_TRUE(polygon.endsWith(QStringLiteral("}]}")));
        EXPECT_FALSE(polygon.contains(u' '));
        const auto geo = nlohmann::json::parse(Parameter(r.target, "sq"));
        const auto& ring = geo.at("geometries").at(0).at("coordinates").at(0);
        double area = 0;
        std::vector<std::pair<double, double>> plane;
        for (const auto& pair : ring) {
            tavTochka p;
            p.X = pair.at(1).get<double>();
            p.Y = pair.at(0).get<double>();
            p.ConvertCoord(21);
            plane.push_back({p.X, p.Y});
        }
        ASSERT_GE(plane.size(), 5u);
        EXPECT_EQ(plane.front(), plane.back());
        for (size_t i = 0; i + 1 < plane.size(); ++i)
            area += plane[i].first * plane[i + 1].second - plane[i + 1].first * plane[i].second;
        EXPECT_NEAR(std::fabs(area) / 2, shrink ? 9988.0036 : 10000, 0.01);
    }
    tavCoordinatesConvert::ResetState();
}

TEST(AreaQuery, PagesRetriesAndQuarters) {
    TempHome home;
    UseMoscowZone();
    const auto square = Square(460000, 2190000, 100);
    const auto query = [&](qint32 kind, OrderedCollection<QString>& found, qint32& errors, QString& numbers) {
        QuickClient client;
        QString polygon;
        return client.GetKNfromCoordinates(0, 0, kind, errors, found, 0, 0, square, 0, true, polygon, numbers, false);
    };
    const auto skips = [](Service& s) {
        std::vector<std::string> list;
        for (const auto& r : s.Requests()) list.push_back(Parameter(r.target, "skip"));
        return list;
    };
    {  // 11, 11 and 3 with one repeated number
        Service server;
        server.AnswerBy([](const SeenRequest& r) {
            const std::string skip = Parameter(r.target, "skip");
            return Json(skip == "0" ? ListBody(11) : skip == "11" ? ListBody(11, 10) : ListBody(3, 21));
        });
        OrderedCollection<QString> found;
        qint32 errors = 0;
        QString numbers;
        EXPECT_TRUE(query(1, found, errors, numbers));
        EXPECT_EQ(skips(server), (std::vector<std::string>{"0", "11", "22"}));
        EXPECT_EQ(found.Count(), 24);  // 1..11, 11..21, 22..24
        EXPECT_EQ(numbers.split(u'\r').size(), 24);
        EXPECT_EQ(found.Item(24), QStringLiteral("50:01:0010203:24"));
        EXPECT_EQ(errors, 0);
    }
    {  // always full pages: asked until 500 are skipped
        Service server;
        int page = 0;
        server.AnswerBy([&page](const SeenRequest&) { return Json(ListBody(11, 11 * page++)); });
        OrderedCollection<QString> found;
        qint32 errors = 0;
        QString numbers;
        EXPECT_TRUE(query(1, found, errors, numbers));
        const auto asked = skips(server);
        ASSERT_EQ(asked.size(), 46u);
        EXPECT_EQ(asked.back(), "495");
        EXPECT_EQ(found.Count(), 46 * 11);
    }
    {  // a failed request is tried once more; two failures end the query with nothing read
        for (const bool twice : {false, true}) {
            Service server;
            int n = 0;
            server.AnswerBy([&n, twice](const SeenRequest&) {
                ++n;
                if (n == 1 || (twice && n == 2)) return n == 1 ? Answered(500, "") : Json("<html>");
                return Json(ListBody(2));
            });
            OrderedCollection<QString> found;
            qint32 errors = 0;
            QString numbers;
            EXPECT_EQ(query(1, found, errors, numbers), !twice);
            EXPECT_EQ(server.Requests().size(), 2u);
            EXPECT_EQ(errors, twice ? 2 : 1);
            EXPECT_EQ(found.Count(), twice ? 0 : 2);
        }
    }
    {  // quarters that are no real quarters are dropped
        Service server;
        server.AnswerAll(Json(R"({"features": [{"type": 2, "attrs": {"cn": "50:00:0010203"}},
            {"type": 2, "attrs": {"cn": "00:01:0010203"}}, {"type": 2, "attrs": {"cn": "50:01:0000000"}},
            {"type": 2, "attrs": {"cn": "50:01:0010203"}}, {"type": 2, "attrs": {}}]})"));
        OrderedCollection<QString> found;
        qint32 errors = 0;
        QString numbers;
        EXPECT_TRUE(query(2, found, errors, numbers));
        EXPECT_EQ(numbers, QStringLiteral("50:01:0010203"));
    }
    tavCoordinatesConvert::ResetState();
}

// Answers by path: the map knows what `map` holds under "kind/id", the registry what `registry`
// holds under the id; everything else is not found.
struct Catalogue {
    std::map<std::string, std::string> map, registry;
    FakeAnswer operator()(const SeenRequest& r) const {
        const std::string features = "/api/features/", objects = "/api/objects/";
        if (r.path.rfind(features, 0) == 0) {
            const auto it = map.find(r.path.substr(features.size()));
            return Json(it == map.end() ? kNoFeature : it->second);
        }
        if (r.path.rfind(objects, 0) == 0) {
            const auto it = registry.find(r.path.substr(objects.size()));
            return Json(it == registry.end() ? R"({"object": null})" : it->second);
        }
        return Answered(404, "");
    }
};

TEST(LookupByNumber, MapThenBuildingThenRegistryAndTheCache) {
    TempHome home;
    Service server;
    Catalogue catalogue;
    catalogue.map["1/50:1:10203:5"] = FeatureBody("50:01:0010203:5", 1);
    catalogue.map["5/50:1:10203:77"] = FeatureBody("50:01:0010203:77", 5);
    catalogue.registry["50:1:10203:88"] =
        R"({"object": {"cadNumber": "50:01:0010203:88", "objectType": "002001001000", "status": "01", "area": 600,
            "points": [{"x": 100, "y": 200}, {"x": 110, "y": 200}, {"x": 110, "y": 210}]}})";
    server.AnswerBy(catalogue);
    QStringList shown;
    const auto previous = online::SetStatusWindow([&shown](const QString& text) { shown << text; });

    QuickClient client;
    std::shared_ptr<tavPolygon> c;
    QString status;
    qint32 kind = 0;
    // A parcel on the map: no building asked; the registry is asked after it.
    ASSERT_TRUE(client.GetInfoKN(QStringLiteral("50:01:0010203:5"), c, true, status, false, false, kind));
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/api/features/1/50:1:10203:5", "/api/objects/50:1:10203:5"}));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(c->Kind, QStringLiteral("002001001000"));
    EXPECT_EQ(c->StatusCD, QStringLiteral("06"));
    EXPECT_DOUBLE_EQ(c->Area, 1000.5);
    EXPECT_EQ(c->LandUse->strIspolz, QString::fromUtf8("для ИЖС"));
    ASSERT_TRUE(c->CenterOnPKK);
    EXPECT_DOUBLE_EQ(c->Label1()->X, 4187500.5);
    EXPECT_DOUBLE_EQ(c->Label1()->Y, 7509000.25);
    ASSERT_EQ(shown.size(), 1);
    for (const QString& line : shown[0].split(QStringLiteral("\r\n"))) EXPECT_EQ(line.count(u'\t'), 1) << line.toStdString();
    EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("Кадастровый номер\t50:01:0010203:5\r\n")));
    EXPECT_TRUE(shown[0].contains(QString::fromUtf8("Адрес\tобл. Московская")));

    // The same object written otherwise comes from the cache; a number ending in 0 is not asked.
    const size_t before = server.Requests().size();
    EXPECT_TRUE(client.GetInfoKN(QStringLiteral("50:1: 10203:5"), c, false, status, false, false, kind));
    EXPECT_FALSE(client.GetInfoKN(QStringLiteral("50:01:0010203:0"), c, false, status, false, false, kind));
    EXPECT_EQ(status, QString::fromUtf8("Данные не найдены"));
    EXPECT_EQ(server.Requests().size(), before);

    // Not a parcel of the map: the building, then the registry, which has the points.
    const auto paths = [&](const char* number, bool onlyReference, bool onlyMap, bool found, qint32 k = 0) {
        const size_t from = server.Requests().size();
        EXPECT_EQ(client.GetInfoKN(QString::fromLatin1(number), c, false, status, onlyReference, onlyMap, k), found) << number;
        const auto all = server.Paths();
        return std::vector<std::string>(all.begin() + long(from), all.end());
    };
    EXPECT_EQ(paths("50:01:0010203:77", false, false, true),
              (std::vector<std::string>{"/api/features/1/50:1:10203:77", "/api/features/5/50:1:10203:77",
                                        "/api/objects/50:1:10203:77"}));
    EXPECT_EQ(c->Kind, QStringLiteral("002001002000"));
    EXPECT_EQ(paths("50:01:0010203:88", false, true, false), (std::vector<std::string>{"/api/features/1/50:1:10203:88",
                                                                                       "/api/features/5/50:1:10203:88"}));
    EXPECT_EQ(paths("50:01:0010203:88", true, false, true), (std::vector<std::string>{"/api/objects/50:1:10203:88"}));
    EXPECT_EQ(c->objTochki->Count(), 3);
    EXPECT_FALSE(c->CenterOnPKK);
    EXPECT_EQ(paths("50:01:0010203:99", false, false, false, 5),
              (std::vector<std::string>{"/api/features/5/50:1:10203:99", "/api/objects/50:1:10203:99"}));
    EXPECT_EQ(status, QString::fromUtf8("Данные не найдены"));
    online::SetStatusWindow(previous);
}

TEST(LookupByNumber, RequestsOfOneClientAreASecondApart) {
    TempHome home;
    Service server(true, false);
    server.AnswerAll(Json(kNoFeature));
    tavRosreestr client;
    std::shared_ptr<tavPolygon> c;
    QString status;
    QElapsedTimer timer;
    timer.start();
    for (const char* n : {"50:01:0010203:1", "50:01:0010203:2", "50:01:0010203:3"}) {
        qint32 kind = 1;
        client.GetInfoKN(QString::fromLatin1(n), c, false, status, false, false, kind);
    }
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_GE(timer.elapsed(), 2000);
}

// Answers that are not the service's count as failed requests, never as a crash.
TEST(LookupByNumber, BadAnswersAreFailedRequests) {
    TempHome home;
    Service server(true, false);
    const std::string big = R"({"feature": {"attrs": {"cn": ")" + std::string(11 * 1024 * 1024, '1') + "\"}}}";
    const std::string bodies[] = {"<html>", "[1]", R"({"other": 1})", R"({"feature": {"attrs": {}}})",
                                  R"({"feature": 5})", std::string(500, '[') + std::string(500, ']'), big};
    for (const std::string& b : bodies) {
        server.AnswerAll(Json(b));
        QuickClient client;
        std::shared_ptr<tavPolygon> c;
        qint32 errors = 0;
        EXPECT_FALSE(client.GetAttributesFromPKK(QStringLiteral("50:1:10203:5"), c, errors, 1)) << b.substr(0, 40);
        EXPECT_EQ(errors, 1) << b.substr(0, 40);
    }
    // A centre that is not a number: found, without a centre.
    server.AnswerAll(Json(R"({"feature": {"type": 1, "attrs": {"cn": "50:01:0010203:5"}, "center": {"x": "nan", "y": 5}}})"));
    QuickClient client;
    std::shared_ptr<tavPolygon> c;
    qint32 errors = 0;
    ASSERT_TRUE(client.GetAttributesFromPKK(QStringLiteral("50:1:10203:5"), c, errors, 1));
    EXPECT_FALSE(c->CenterOnPKK);
}

// An answer's texts are data: a "number" is taken only when it can be a cadastral number (digits
// and their separators, 40 characters at most), other texts lose their control characters and are
// cut at a bound.
TEST(LookupByNumber, AnAnswersNumbersAndTextsAreTakenAsData) {
    using NJ = nlohmann::json;
    const online::PkkProtocol protocol;
    const std::string huge(9 * 1024 * 1024, '1');
    NJ list = NJ::parse(R"({"features": []})");
    for (const std::string& cn : {std::string("50:20:0010203:45"), huge, std::string("50:20\x01:1"),
                                  std::string("<b>50:1</b>"), std::string("50:20:0010203:46\r\nЗУ"), std::string(":::")})
        list["features"].push_back(NJ{{"type", 1}, {"attrs", {{"cn", cn}, {"id", "50:20:10203:45"}}}});
    list["features"].push_back(NJ{{"type", 1}, {"attrs", {{"cn", "50:20:0010203:47"}, {"id", "../../x"}}}});
    const QList<online::PkkFeature> read = protocol.ReadFeatureList(QByteArray::fromStdString(list.dump()));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].number, QStringLiteral("50:20:0010203:45"));
    EXPECT_EQ(read[0].id, QStringLiteral("50:20:10203:45"));
    EXPECT_EQ(read[1].number, QStringLiteral("50:20:0010203:47"));
    EXPECT_EQ(read[1].id, QString());  // no identifier that could steer a request's path

    const auto feature = [](const std::string& cn, const std::string& address, const std::string& id = "50:20:10203:45") {
        return QByteArray::fromStdString(
            NJ{{"feature", {{"type", 1}, {"attrs", {{"cn", cn}, {"id", id}, {"address", address}}}}}}.dump());
    };
    EXPECT_THROW((void)protocol.ReadFeature(feature(huge, "")), AppError);
    EXPECT_THROW((void)protocol.ReadFeature(feature("ЗУ1\n", "")), AppError);
    // The single feature's identifier is a number as the list's are: nothing that could steer a
    // request's path, nothing of megabytes.
    for (const std::string& id : {std::string("../../x"), huge, std::string("50:20\n/../1"), std::string("<b>1</b>")}) {
        const auto one = protocol.ReadFeature(feature("50:20:0010203:45", "", id));
        ASSERT_TRUE(one.has_value());
        EXPECT_EQ(one->id, QString()) << id.substr(0, 40);
    }
    EXPECT_EQ(protocol.ReadFeature(feature("50:20:0010203:45", ""))->id, QStringLiteral("50:20:10203:45"));
    // Controls (C1's NEL too) blank, the characters that reorder or hide text gone.
    const auto f = protocol.ReadFeature(
        feature("50:20:0010203:45", "обл.\nМосковская\x07,\xC2\x85г.\u202eМосква\u2066\u200b " + std::string(20000, 'a')));
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(f->address.startsWith(QStringLiteral("обл. Московская , г.Москва a"))) << f->address.left(40).toStdString();
    EXPECT_EQ(f->address.size(), 4000);
    // The cut at 4,000 never splits a character of two UTF-16 units.
    const auto cut = protocol.ReadFeature(feature("50:20:0010203:45", std::string(3999, 'a') + "\xF0\x9F\x98\x80" + "b"));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->address, QString(3999, u'a'));
    EXPECT_THROW((void)protocol.ReadObject(QByteArray::fromStdString(NJ{{"object", {{"cadNumber", huge}}}}.dump())), AppError);
}

// An answer without an announced length that runs past the cap is read no further than the cap:
// the request fails and the program's memory does not grow by the answer (the test runs in a
// process of its own, which measures its peak).
TEST(LookupByNumber, AnEndlessAnswerIsReadOnlyUpToTheCap) {
    if (testing_support::RanInAProcessOfItsOwn()) return;
    TempHome home;
    Service server(true, false);
    FakeAnswer endless;  // of a type the server does not compress
    endless.chunked = 600LL * 1024 * 1024;
    server.AnswerAll(endless);
    const QByteArray answer = testing_support::InChildWithWriteLimit(qint64(1) << 40, [] {
        struct rusage before {}, after {};
        ::getrusage(RUSAGE_SELF, &before);
        QuickClient client;
        std::shared_ptr<tavPolygon> c;
        qint32 errors = 0;
        const bool found = client.GetAttributesFromPKK(QStringLiteral("50:1:10203:5"), c, errors, 1);
        ::getrusage(RUSAGE_SELF, &after);
        return QByteArray(found ? "found" : "refused") + " errors " + QByteArray::number(errors) + " grew " +
               QByteArray::number(qint64(after.ru_maxrss - before.ru_maxrss) / 1024 >= 200 ? 1 : 0);
    });
    EXPECT_EQ(answer, QByteArray("refused errors 1 grew 0"));
}

namespace {

// An endless gzip answer, made once rather than packed by the server as it goes (its packing
// takes seconds for the megabytes a request reads): the gzip header as the lead, then a body to
// repeat for ever, each one a block of fixed codes ended on a byte boundary by an empty stored
// block. A block holds "x"s: 240 times a copy of 258 bytes one back and 12 more, 64,801 bytes in
// 3,277, some 20 to 1 -- under the ratio past which Qt calls a stream a bomb and stops it itself
// (40 to 1), so that the cap is what stops this one.
FakeAnswer EndlessGzip() {
    std::string body;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](quint32 value, int n) {  // values go least significant bit first
        bits |= value << count;
        for (count += n; count >= 8; count -= 8, bits >>= 8) body += char(bits & 0xFF);
    };
    const auto code = [&](quint32 value, int n) {  // Huffman codes most significant bit first
        for (int i = n - 1; i >= 0; --i) put((value >> i) & 1, 1);
    };
    const auto x = [&] { code(0x30 + 'x', 8); };
    put(0, 1);  // not the last block
    put(1, 2);  // fixed codes
    x();
    for (int i = 0; i < 240; ++i) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
        for (int k = 0; k < 12; ++k) x();
    }
    code(0, 7);  // end of block
    put(0, 3);   // an empty stored block, not the last, on the next byte boundary
    if (count > 0) put(0, 8 - count);
    body += std::string("\x00\x00\xff\xff", 4);
    FakeAnswer a = Answered(200, body);  // a type the server itself does not compress
    a.encoding = "gzip";
    a.lead = std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    return a;
}

}  // namespace

// The HTTP layer reads an answer of no announced length no further than about the request's cap,
// both waited for and polled: the request fails once the cap is passed, not at the answer's end
// (the server counts what it was made to send); a compressed one once what it unpacks to passes
// the cap. The test runs in a process of its own, which says how far its memory grew at each
// request.
TEST(HttpCap, AnEndlessAnswerStopsAtTheCap) {
    if (testing_support::RanInAProcessOfItsOwn()) return;
    FakeHttpServer server;
    QByteArray random(64 * 1024, Qt::Uninitialized);
    for (char& c : random) c = char(std::rand());
    FakeAnswer plain = Answered(200, random.toStdString());
    plain.chunked = 600LL * 1024 * 1024;
    FakeAnswer packed = EndlessGzip();
    packed.chunked = 600LL * 1024 * 1024;
    server.AnswerAt("/plain", plain);
    server.AnswerAt("/packed", packed);
    // A cap of the test's own: the layer takes any, and a small one keeps the test quick.
    constexpr qint64 kCap = 16LL * 1024 * 1024;
    for (const char* path : {"/plain", "/packed"}) {
        for (const bool polled : {false, true}) {
            SCOPED_TRACE(std::string(path) + (polled ? " polled" : " waited"));
            const long long sentBefore = server.ChunkedSent();
            const QByteArray answer = testing_support::InChildWithWriteLimit(qint64(1) << 40, [&] {
                struct rusage before {}, after {};
                ::getrusage(RUSAGE_SELF, &before);
                platform::HttpRequest request;
                request.url = QUrl(server.Url(path));
                request.maxBytes = kCap;
                platform::HttpResponse response;
                if (polled) {
                    platform::HttpPending pending;
                    pending.Start(request);
                    testing_support::ProcessEventsUntil([&] { return pending.ReadyState() == 4; });
                    response = pending.Response();
                } else {
                    response = platform::HttpSend(request, [](qint64) { return true; });
                }
                ::getrusage(RUSAGE_SELF, &after);
                return response.error.toUtf8() + " | grew " + QByteArray::number(qint64(after.ru_maxrss - before.ru_maxrss) / 1024) +
                       " MB";
            });
            EXPECT_TRUE(answer.startsWith("Ответ сервера больше 16 МБ")) << answer.toStdString();
            if (QByteArray(path) == "/plain") {
                EXPECT_LT(server.ChunkedSent() - sentBefore, 3 * kCap) << answer.toStdString();
            }
        }
    }
}

// A compressed answer that does not unpack ends the request at once with its cause, both waited
// for and polled. Qt reports the error and drops what comes after it unread; with the answer's
// read-ahead bounded, an answer longer than that bound then never finishes (the server is left
// waiting to send the rest), which must not leave the user waiting for the silence's time-out nor
// a polled request unanswered. The silence's time-out is longer than the test's own: an answer
// that ends with the unpacking's cause ended at once.
TEST(HttpCap, ABrokenCompressedAnswerEndsAtOnce) {
    FakeHttpServer server;
    std::string broken("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);  // a gzip header, then junk
    for (int i = 0; i < 64 * 1024; ++i) broken += char(0xA5 ^ (i * 7));
    FakeAnswer answer = Answered(200, broken);  // a type the server itself does not compress
    answer.encoding = "gzip";
    answer.chunked = 64LL * 1024 * 1024;  // far past the read-ahead, of no announced length
    server.AnswerAll(answer);
    constexpr int kSilence = 3600 * 1000;
    for (const bool polled : {false, true}) {
        SCOPED_TRACE(polled ? "polled" : "waited");
        platform::HttpRequest request;
        request.url = QUrl(server.Url("/api/features/1/50:01:0010203:1"));
        request.idleTimeoutMs = kSilence;
        platform::HttpResponse response;
        if (polled) {
            platform::HttpPending pending;
            pending.Start(request);
            testing_support::ProcessEventsUntil([&] { return pending.ReadyState() == 4; });
            response = pending.Response();
        } else {
            response = platform::HttpSend(request, [](qint64) { return true; });
        }
        EXPECT_EQ(response.error, QStringLiteral("Сервер 127.0.0.1 прислал сжатый ответ, который не удалось распаковать"));
        EXPECT_TRUE(response.body.isEmpty());
    }
}

TEST(LookupByNumber, ASilentServerAsksAndNoCancels) {
    TempHome home;
    FakeAnswer silent;
    silent.silent = true;
    for (const int reply : {int(platform::vbYes), int(platform::vbNo), 0}) {
        Service server(true, false);
        server.AnswerAll(silent);
        ScopedScriptedUi ui;
        QuickClient client;
        client.dblWaitSec = 0.3;
        client.IsNoMsg = reply == 0;
        if (reply) ui->ExpectMessage(QStringLiteral("Сервер не отвечает. Подождать ещё?"), reply);
        std::shared_ptr<tavPolygon> c;
        QString status;
        qint32 kind = 1;
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(client.GetInfoKN(QStringLiteral("50:01:0010203:5"), c, false, status, false, false, kind));
        // Yes waits as long once more, then the request fails.
        if (reply == platform::vbYes) {
            EXPECT_GE(timer.elapsed(), 600);
        }
        EXPECT_EQ(client.blnCancel, reply == platform::vbNo);
        EXPECT_EQ(server.Requests().size(), 1u);
        // After No nothing more is sent.
        if (reply == platform::vbNo) {
            EXPECT_FALSE(client.GetInfoKN(QStringLiteral("50:01:0010203:6"), c, false, status, false, false, kind));
            EXPECT_EQ(server.Requests().size(), 1u);
        }
    }
}

TEST(LookupByNumber, WithoutAddressesNothingIsSent) {
    TempHome home;
    FakeHttpServer server;
    online::ClearLookupCache();
    tavRosreestr client;
    EXPECT_FALSE(client.Available());
    EXPECT_FALSE(client.ChecksAvailable());
    std::shared_ptr<tavPolygon> c;
    QString status, polygon, numbers;
    qint32 kind = 0, errors = 0;
    EXPECT_FALSE(client.GetInfoKN(QStringLiteral("50:01:0010203:5"), c, false, status, false, false, kind));
    OrderedCollection<QString> found;
    EXPECT_FALSE(client.GetKNfromCoordinates(0, 0, 1, errors, found, 0, 0, Square(0, 0, 10), 0, true, polygon, numbers, false));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(online::MissingAddressTip(QStringLiteral("strPKKurl")),
              QString::fromUtf8("Не задан адрес сервиса: Setting.xml, раздел Online, strPKKurl"));
    tavXML::SaveSettingXML(QStringLiteral("Online"), QStringLiteral("strSpravkaUrl"), server.Base());
    EXPECT_TRUE(client.Available());
}

// Every answer the fuzzer keeps (fuzz/corpus/pkk_answer/) is read or refused, never a crash.
TEST(LookupByNumber, FuzzCorpusReadOrRefused) {
    const QDir corpus(testing_support::SourceDir() + QStringLiteral("/fuzz/corpus/pkk_answer"));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    const online::PkkProtocol protocol;
    int read = 0;
    for (const QString& name : names) {
        const QByteArray body = testing_support::ReadBytes(corpus.filePath(name));
        for (int reader = 0; reader < 3; ++reader) {
            try {
                if (reader == 0) (void)protocol.ReadFeature(body);
                else if (reader == 1) (void)protocol.ReadFeatureList(body);
                else (void)protocol.ReadObject(body);
                ++read;
            } catch (const AppError&) {
            }
        }
    }
    EXPECT_GE(read, 4);
    const auto f = protocol.ReadFeature(testing_support::ReadBytes(corpus.filePath(QStringLiteral("feature.json"))));
    ASSERT_TRUE(f.has_value());
    EXPECT_DOUBLE_EQ(*f->area, 1000.5);  // a number written as text with a decimal comma
}

// ---- The project check end to end

// A boundary plan dividing one parcel into two, checked against the fake service: the quarter,
// the source parcel under both, the buildings, the sums; the one difference is the permitted use.
TEST(ProjectCheck, DivisionAgainstTheService) {
    TempHome home;
    testing_support::UseWGS(true);
    const double pacing = tavRosreestr::DefaultPacingSec();
    tavRosreestr::DefaultPacingSec() = 0;
    auto& g = Servis::settings();
    g.strKatZemli = QStringLiteral("Земли населенных пунктов\tНП\t0.1\tМСК-50\t003002000000");
    g.arrKatZemli = Servis::StringToArray2D(g.strKatZemli, QStringLiteral("\r"), QStringLiteral("\t"));
    auto& p = Servis::project();
    p.bytProjectType = 0;
    p.bytVidRabot = 1;
    p.objLandUse = std::make_shared<tavLandUse>();
    p.objLandUse->strIspolz = QStringLiteral("Для ИЖС");
    for (const double x : {460000.0, 460020.0}) {
        const auto c = Square(x, 2190000, 20);
        c->Name = x < 460010 ? QStringLiteral("ЗУ1") : QStringLiteral("ЗУ2");
        c->prev = QStringLiteral("50:01:0010203:1");
        c->Kvartal = QStringLiteral("50:01:0010203");
        p.collPolygons.Add(c, c->Name);
    }
    Service server;
    server.AnswerBy([](const SeenRequest& r) {
        const auto list = [](int type, const char* number) {
            nlohmann::json f = nlohmann::json::array();
            if (number) f.push_back({{"type", type}, {"attrs", {{"cn", number}}}});
            return Json(nlohmann::json{{"features", f}}.dump());
        };
        if (r.path == "/api/features/2") return list(2, "50:01:0010203");
        if (r.path == "/api/features/1") return list(1, "50:01:0010203:1");
        if (r.path == "/api/features/5") return list(5, nullptr);
        if (r.path == "/api/features/1/50:1:10203:1") {
            nlohmann::json f = {{"type", 1},
                                {"attrs",
                                 {{"cn", "50:01:0010203:1"},
                                  {"statecd", "01"},
                                  {"area_value", 800},
                                  {"category_type", "003002000000"},
                                  {"util_by_doc", "Для индивидуального жилищного строительства"}}}};
            return Json(nlohmann::json{{"feature", f}}.dump());
        }
        if (r.path.rfind("/api/objects/", 0) == 0) return Json(R"({"object": null})");
        return Json(kNoFeature);
    });
    QStringList shown;
    const auto previous = online::SetStatusWindow([&shown](const QString& text) { shown << text; });
    QString status;
    EXPECT_FALSE(online::NewRosreestr()->CheckAllProject(true, status, nullptr));
    online::SetStatusWindow(previous);
    const QString expected = QStringLiteral(
        "Вид разрешенного использования по документам\tРазрешенное использование образуемых участков отличается от "
        "разрешенного использования исходных\r\n");
    EXPECT_EQ(status, expected);
    EXPECT_EQ(shown, QStringList{expected});
    const auto paths = server.Paths();
    for (const char* path : {"/api/features/2", "/api/features/1", "/api/features/5", "/api/features/1/50:1:10203:1"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), std::string(path)), paths.end()) << path;
    // The source parcel is asked once: later lookups come from the cache.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), std::string("/api/features/1/50:1:10203:1")), 1);
    tavRosreestr::DefaultPacingSec() = pacing;
    tavCoordinatesConvert::ResetState();
}
