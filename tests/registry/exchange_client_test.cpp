// The registry portal's SOAP client against a fake portal on 127.0.0.1: events and statuses,
// output documents, deleting, waits and the answers' reader.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>

#include "../../fuzz/portal_answer_fuzz_input.h"
#include "common/file_bytes.h"
#include "platform/codec.h"
#include "platform/http.h"
#include "registry/portal/exchange.h"
#include "settings/setting_file.h"
#include "support/fake_portal.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using namespace testing_support;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kAskWait = S("Сервер не отвечает. Подождать ещё?");

class PortalClient : public testing::Test {
protected:
    void SetUp() override {
        Configure(portal_.Host(), QString::fromLatin1(kFakePortalNamespace));
        ex_.statusSink = [this](const QString& line) { status_ << line; };
        ex_.waitSeconds = 3600;  // longer than the test's own time-out: no machine is too slow for it
    }
    static void Configure(const QString& host, const QString& ns) {
        ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("Host"), host));
        ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("Namespace"), ns));
    }
    void Connect() {
        ex_.Connection();
        ASSERT_TRUE(ex_.WaitReadyStatus(3600));
    }
    void Events(std::vector<FakePortal::Event> events) {
        portal_.Set([&](FakePortal::State& s) { s.events = std::move(events); });
    }
    void Details(const std::string& id, FakePortal::Details d) {
        portal_.Set([&](FakePortal::State& s) { s.details[id] = std::move(d); });
    }
    std::shared_ptr<tavEvent> Request(const QString& number) {
        auto* found = ex_.collRequests.Find(number);
        return found ? *found : nullptr;
    }

    TempHome home_;
    FakePortal portal_;
    ScopedScriptedUi ui_;
    tavExchange ex_;
    QStringList status_;
};

}  // namespace

TEST(PortalStatus, IsNewerStatus) {
    struct Case {
        const char *newDate, *storedDate, *newID, *storedID;
        bool newer;
    };
    const Case cases[] = {
        {"2024-03-01T10:15:00", "", "r/1", "", true},                      // nothing stored
        {"2024-02-29T23:59:00", "2024-03-01T00:00:00", "r/9", "r/1", false},  // an earlier day
        {"2024-03-02T00:00:00", "2024-03-01T23:59:00", "r/1", "r/9", true},   // a later day
        {"2024-03-01T10:16:00", "2024-03-01T10:15:59", "r/1", "r/9", true},   // a later minute
        {"2024-03-01T10:15:59", "2024-03-01T10:15:00", "r/7", "r/12", false}, // seconds are not compared
        {"2024-03-01T10:15:00", "2024-03-01T10:15:30", "a/12", "a/7", true},  // same minute: the larger number
        {"2024-03-01T10:15:00", "2024-03-01T10:15:00", "a/7", "a/7", false},  // equal IDs
        {"x", "2024-03-01T10:15:00", "a/12", "a/7", false},                  // not a date
        {"2024-03-01T10:15:00", "2024-03-01T10:15:00", "a/x", "a/7", false},  // not a number
    };
    for (const Case& c : cases)
        EXPECT_EQ(tavExchange::IsNewerStatus(S(c.newDate), S(c.storedDate), S(c.newID), S(c.storedID)), c.newer)
            << c.newDate << " over " << c.storedDate << ", " << c.newID << " over " << c.storedID;
    EXPECT_EQ(tavExchange::StatusCodeText(QStringLiteral("0043")),
              S("Отказ в обработке. Учетная Система отказала в обработке заявления (например, не все необходимые документы "
                "приложены)."));
    EXPECT_EQ(tavExchange::StatusCodeText(QStringLiteral("01006")), tavExchange::StatusCodeText(QStringLiteral("1006")));
    EXPECT_EQ(tavExchange::StatusCodeText(QStringLiteral("777")), QStringLiteral("777"));
}

TEST(PortalReader, ReadsByNamespaceWhateverThePrefixes) {
    const QByteArray plain =
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<ns2:createRequestResponse xmlns:ns2=\"urn:p\"><requestNumber>N-1</requestNumber></ns2:createRequestResponse>"
        "</soap:Body></soap:Envelope>";
    QByteArray other = plain;
    other.replace("soap:", "S:").replace("xmlns:soap", "xmlns:S").replace("ns2", "ns3").prepend("<?xml version=\"1.0\"?>\n");
    for (const QByteArray& body : {plain, other}) {
        const auto answer = tavExchange::ReadAnswer(body, QStringLiteral("createRequest"));
        EXPECT_TRUE(answer.envelope) << body.toStdString();
        EXPECT_EQ(tavExchange::ChildText(answer.response, QStringLiteral("requestNumber")), QStringLiteral("N-1"));
    }
    // Another namespace under the right names is no envelope; HTML, empty and truncated texts do
    // not parse.
    QByteArray foreign = plain;
    foreign.replace("http://schemas.xmlsoap.org/soap/envelope/", "urn:other");
    EXPECT_FALSE(tavExchange::ReadAnswer(foreign, QStringLiteral("createRequest")).envelope);
    for (const QByteArray& bad : {QByteArray("<html><body><p>502 Bad Gateway</body></html>"), QByteArray(),
                                  plain.left(plain.size() / 2)}) {
        const auto answer = tavExchange::ReadAnswer(bad, QStringLiteral("createRequest"));
        EXPECT_FALSE(answer.parsed) << bad.toStdString();
        EXPECT_TRUE(answer.response.isNull());
    }
    EXPECT_EQ(tavExchange::ReadDetails(QStringLiteral("<a><message>m</a>")), std::make_pair(QString(), QString()));
}

// The fuzz target's corpus: every input read or found empty, no crash or leak.
TEST(PortalReader, FuzzCorpus) {
    const QDir corpus(SourceDir() + QStringLiteral("/fuzz/corpus/portal_answer"));
    const QStringList inputs = corpus.entryList(QDir::Files);
    ASSERT_FALSE(inputs.isEmpty());
    for (const QString& input : inputs) PortalAnswerFuzzInput(tavSignature::ReadBytes(corpus.filePath(input)));
}

TEST_F(PortalClient, EventsAndStatuses) {
    Events({{"R-1", "R-1/7", "STATUS", "2024-03-01T10:15:10"},
            {"R-1", "R-1/12", "STATUS", "2024-03-01T10:15:00"},
            {"R-1", "R-1/7", "STATUS", "2024-03-01T10:15:10"},
            {"R-2", "R-2/1", "OUTDOC", "2024-03-02T09:00:00"},
            {"R-3", "R-3/1", "STATUS", "2024-03-03T09:00:00"},
            {"R-3", "R-3/2", "STATUS", "2024-03-03T09:05:00"},
            {"R-4", "R-4/1", "STATUS", "2024-03-04T09:00:00"}});
    Details("R-1/12", {"Готово", "004", "", ""});
    Details("R-1/7", {"", "000", "", ""});
    Details("R-3/2", {"", "777", "", ""});
    Details("R-4/1", {"", "", "", "<Details><code>004"});  // details that do not parse
    bool showAll = false;
    EXPECT_EQ(ex_.getMessage(QStringLiteral("R-1"), showAll), S("Сервер не готов"));  // before Connection
    Connect();

    const auto& requests = ex_.getAllRequestKI();
    ASSERT_EQ(requests.Count(), 4);
    const auto r1 = Request(QStringLiteral("R-1"));
    EXPECT_EQ(r1->ID, QStringLiteral("R-1/12"));
    EXPECT_EQ(r1->StatusDate, QStringLiteral("2024-03-01T10:15:00"));
    EXPECT_EQ(r1->CollEvents, (QStringList{"R-1/7", "R-1/12"}));
    EXPECT_EQ(Request(QStringLiteral("R-2"))->IDoutdocs, QStringList{"R-2/1"});
    EXPECT_EQ(status_, QStringList{S("Загружаются данные о всех событиях...")});

    EXPECT_EQ(ex_.getMessage(QStringLiteral("R-1"), showAll), S("Готово\r\nЗавершена. Заявление завершено с положительным результатом."));
    EXPECT_EQ(ex_.getMessage(QStringLiteral("R-2"), showAll), S("Нет данных по заявлению"));
    EXPECT_EQ(ex_.getMessage(QStringLiteral("R-3"), showAll), QStringLiteral("777"));
    EXPECT_EQ(ex_.getMessage(QStringLiteral("R-4"), showAll), QString());
    EXPECT_TRUE(status_.contains(S("Сведения о заявлении R-4 не прочитаны: сервер прислал их не в формате XML")))
        << status_.join(u'|').toStdString();
    EXPECT_EQ(ex_.getMessage(QStringLiteral("R-9"), showAll), QString());
    showAll = true;
    ex_.getMessage(QStringLiteral("R-1"), showAll);
    ex_.getMessage(QStringLiteral("R-1"), showAll);  // asked again: not doubled
    EXPECT_EQ(r1->StatusAll, QStringLiteral("000\r004\r"));
    // Events are fetched once until cleared.
    EXPECT_EQ(portal_.Bodies("getEvents").size(), 1u);

    // No "events" element adds nothing, and says nothing more.
    portal_.Set([](FakePortal::State& s) { s.noEventsElement = true; });
    ex_.ClearEvents();
    status_.clear();
    EXPECT_EQ(ex_.getAllRequestKI().Count(), 0);
    EXPECT_EQ(status_, QStringList{S("Загружаются данные о всех событиях...")});
}

TEST_F(PortalClient, TheBodiesSent) {
    Connect();
    ex_.SendDeleteEvents({QStringLiteral("a/1"), QStringLiteral("a/2")});
    ASSERT_TRUE(ex_.WaitReadyStatus(3600));
    const auto requests = portal_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "");  // the connection's exchange
    EXPECT_EQ(requests[1].path, "/cxf/External");
    EXPECT_EQ(requests[1].Header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(requests[1].body,
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:urn=\"") +
                  kFakePortalNamespace +
                  "\"><soapenv:Header/><soapenv:Body><urn:deleteEvents><eventIDs>a/1</eventIDs><eventIDs>a/2</eventIDs>"
                  "</urn:deleteEvents></soapenv:Body></soapenv:Envelope>\n");
}

TEST_F(PortalClient, OutputDocuments) {
    static const char first[] = "PK\x03\x04 first document", second[] = "PK\x03\x04 second";
    const QByteArray zip1(first, sizeof first - 1), zip2(second, sizeof second - 1);
    Events({{"../x", "x/1", "STATUS", "2024-03-01T10:00:00"},
            {"../x", "x/2", "OUTDOC", "2024-03-01T11:00:00"},
            {"../x", "x/3", "OUTDOC", "2024-03-01T11:00:00"},
            {"../x", "x/4", "OUTDOC", "2024-03-01T11:00:00"}});
    Details("x/1", {"", "004", "", ""});
    Details("x/2", {"", "", zip1.toBase64().toStdString(), ""});
    Details("x/3", {"", "", "not*base64!", ""});
    Details("x/4", {"", "", zip2.toBase64().toStdString(), ""});
    Connect();
    EXPECT_TRUE(ex_.Outdocs(QStringLiteral("../x")).isEmpty());
    bool showAll = false;
    ex_.getMessage(QStringLiteral("../x"), showAll);
    EXPECT_EQ(ex_.Outdocs(QStringLiteral("../x")).size(), 2);
    EXPECT_TRUE(status_.contains(S("Документ заявки ../x пропущен: сервер прислал его не в кодировке base64")))
        << status_.join(u'\n').toStdString();
    EXPECT_TRUE(ex_.Outdocs(QStringLiteral("R-unknown")).isEmpty());

    QTemporaryDir folder;
    const QString inside = folder.filePath(QStringLiteral("docs"));
    QDir().mkpath(inside);
    const QStringList saved = ex_.SaveOutdocs(QStringLiteral("../x"), inside);
    EXPECT_EQ(saved, (QStringList{inside + QStringLiteral("/x_1.zip"), inside + QStringLiteral("/x_2.zip")}));
    EXPECT_EQ(tavSignature::ReadBytes(saved[0]), zip1);
    EXPECT_EQ(tavSignature::ReadBytes(saved[1]), zip2);
    const QStringList again = ex_.SaveOutdocs(QStringLiteral("../x"), inside);
    EXPECT_EQ(again, (QStringList{inside + QStringLiteral("/x_1 (2).zip"), inside + QStringLiteral("/x_2 (2).zip")}));
    EXPECT_EQ(tavSignature::ReadBytes(saved[0]), zip1);
    EXPECT_EQ(tavSignature::ReadBytes(again[1]), zip2);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

TEST_F(PortalClient, DeleteRequest) {
    Events({{"R-1", "R-1/1", "STATUS", "2024-03-01T10:00:00"},
            {"R-1", "R-1/2", "OUTDOC", "2024-03-01T11:00:00"},
            {"R-2", "R-2/1", "STATUS", "2024-03-01T10:00:00"}});
    Connect();
    EXPECT_FALSE(ex_.DeleteRequest(QStringLiteral("R-9")));
    EXPECT_TRUE(portal_.Bodies("deleteEvents").empty());
    EXPECT_TRUE(ex_.DeleteRequest(QStringLiteral("R-1")));
    EXPECT_EQ(status_.last(), S("Данные удалены успешно"));
    EXPECT_EQ(FakePortal::Values(portal_.Bodies("deleteEvents").at(0), "eventIDs"), (std::vector<std::string>{"R-1/1", "R-1/2"}));
    EXPECT_TRUE(ex_.collRequests.Exists(QStringLiteral("R-2")));

    portal_.Set([](FakePortal::State& s) { s.keptOnDelete = {"R-2/1"}; });
    EXPECT_FALSE(ex_.DeleteRequest(QStringLiteral("R-2")));
    EXPECT_EQ(status_.last(), S("Остались неудаленные данные"));

    // Events that cannot be read again after deleting prove nothing.
    portal_.Set([](FakePortal::State& s) {
        s.keptOnDelete.clear();
        s.events.push_back({"R-5", "R-5/1", "STATUS", "2024-03-01T10:00:00"});
    });
    ex_.ClearEvents();
    ex_.getAllRequestKI();
    portal_.Set([](FakePortal::State& s) { s.empty = true; });
    EXPECT_FALSE(ex_.DeleteRequest(QStringLiteral("R-5")));
    EXPECT_EQ(status_.last(), S("Не удалось проверить удаление данных заявки R-5"));
}

TEST_F(PortalClient, WaitsAskAndTheAnswerDecides) {
    ex_.waitSeconds = 0.2;
    Connect();
    // No: the call is given up (the answer held past it, however slowly the client runs).
    portal_.Set([](FakePortal::State& s) { s.held = true; });
    ui_->ExpectMessage(kAskWait, platform::vbNo);
    ex_.SendGetEvents(QString());
    EXPECT_FALSE(ex_.WaitReadyStatus(ex_.waitSeconds));
    portal_.Set([](FakePortal::State& s) { s.held = false, s.delayMs = 1000; });
    portal_.Release();
    // Yes, as often as asked: the answer comes.
    portal_.Set([](FakePortal::State& s) { s.events = {{"R-1", "R-1/1", "STATUS", "2024-03-01T10:00:00"}}; });
    for (int i = 0; i < 30; ++i) ui_->ExpectMessage(kAskWait, platform::vbYes);
    EXPECT_EQ(ex_.getAllRequestKI().Count(), 1);
    ui_->Clear();
    // A wait without a request under way ends at once.
    tavExchange idle;
    EXPECT_FALSE(idle.WaitReadyStatus(10));
}

TEST_F(PortalClient, WithoutSettingsNothingIsSent) {
    Connect();
    const size_t before = portal_.Requests().size();
    Configure(portal_.Host(), QString());
    EXPECT_FALSE(tavExchange::PortalSettingsProblem().isEmpty());
    ex_.SendGetEvents(QString());
    EXPECT_EQ(ex_.ReadyState(), 0);
    EXPECT_FALSE(ex_.WaitReadyStatus(1));
    Configure(QStringLiteral("http://192.0.2.10:4455"), QString::fromLatin1(kFakePortalNamespace));
    EXPECT_TRUE(tavExchange::PortalEndpoint().isEmpty());
    EXPECT_TRUE(tavExchange::PortalSettingsProblem().contains(QStringLiteral("192.0.2.10")));
    ex_.SendGetEvents(QString());
    EXPECT_EQ(portal_.Requests().size(), before);
    Configure(QStringLiteral("portal.example.ru"), QString::fromLatin1(kFakePortalNamespace));
    EXPECT_EQ(tavExchange::PortalEndpoint(), QStringLiteral("https://portal.example.ru:4455/cxf/External?wsdl"));
    Configure(QStringLiteral("portal.example.ru:8443"), QString::fromLatin1(kFakePortalNamespace));
    EXPECT_EQ(tavExchange::PortalEndpoint(), QStringLiteral("https://portal.example.ru:8443/cxf/External?wsdl"));
}

TEST_F(PortalClient, AnswersWithADeclarationAndOtherPrefixes) {
    portal_.Set([](FakePortal::State& s) {
        s.declarationAndOtherPrefixes = true;
        s.events = {{"R-1", "R-1/1", "STATUS", "2024-03-01T10:00:00"}};
    });
    Details("R-1/1", {"Готово", "004", "", ""});
    Connect();
    bool showAll = false;
    EXPECT_EQ(ex_.getMessage(QStringLiteral("R-1"), showAll), S("Готово\r\nЗавершена. Заявление завершено с положительным результатом."));
    portal_.Set([](FakePortal::State& s) { s.fault = true; });
    ex_.ClearEvents();
    status_.clear();
    EXPECT_EQ(ex_.getAllRequestKI().Count(), 0);
    EXPECT_EQ(status_, (QStringList{S("Загружаются данные о всех событиях..."), S("Ошибка сервера: Подпись не прошла проверку"),
                                    S("Некорректный ответ сервера (getAllEvents)")}));
}

// The HTTP layer's polled request: the layer's rules hold.
TEST(HttpPending, RefusesRedirectsAndCaps) {
    FakeHttpServer server;
    platform::HttpPending pending;
    const auto run = [&](const platform::HttpRequest& request) {
        pending.Start(request);
        testing_support::ProcessEventsUntil([&] { return pending.ReadyState() == 4; });
        return pending.Response();
    };
    platform::HttpRequest request;
    request.method = "POST";
    request.url = QUrl(server.Url("/cxf/External"));
    server.AnswerAll(Answered(302, "moved", "text/plain", "http://127.0.0.1:1/elsewhere"));
    auto response = run(request);
    EXPECT_EQ(response.status, 302);  // not followed
    EXPECT_EQ(response.body, "moved");
    server.AnswerAll(Answered(200, std::string(2048, 'x'), "text/plain"));
    request.maxBytes = 1024;
    response = run(request);
    EXPECT_FALSE(response.error.isEmpty());
    EXPECT_TRUE(response.body.isEmpty());
    request.url = QUrl(QStringLiteral("http://192.0.2.10/cxf/External"));
    response = run(request);
    EXPECT_EQ(pending.ReadyState(), 4);
    EXPECT_FALSE(response.error.isEmpty());
    pending.Abort();
    EXPECT_EQ(pending.ReadyState(), 0);
    EXPECT_EQ(server.Requests().size(), 2u);
}

// Each call takes what it expects: a status answer past its cap is refused, an output document of
// that size comes in. The caps are lowered for the test (they are 16 MB and 512 MB in use).
TEST_F(PortalClient, StatusAnswersHaveASmallerCapThanDocuments) {
    ex_.answerCap = 64 * 1024;
    ex_.documentAnswerCap = 1024 * 1024;
    // Random base64: the fake server compresses its answers, and a run of one letter would shrink
    // to nothing.
    QByteArray random(96 * 1024, Qt::Uninitialized);
    for (char& c : random) c = char(std::rand());
    const std::string big = random.toBase64().left(100 * 1024).toStdString();
    Events({{"R-1", "R-1/1", "STATUS", "2024-03-01T10:00:00"}, {"R-1", "R-1/2", "OUTDOC", "2024-03-01T11:00:00"}});
    Details("R-1/1", {big, "004", "", ""});
    Details("R-1/2", {"", "", big, ""});
    Connect();
    bool showAll = false;
    ex_.getMessage(QStringLiteral("R-1"), showAll);
    EXPECT_TRUE(status_.contains(S("Ошибка соединения: Ответ сервера больше 65536 байт"))) << status_.join(u'|').toStdString();
    Details("R-1/1", {"Готово", "004", "", ""});
    EXPECT_EQ(ex_.getMessage(QStringLiteral("R-1"), showAll), S("Готово\r\nЗавершена. Заявление завершено с положительным результатом."));
    const QStringList documents = ex_.Outdocs(QStringLiteral("R-1"));
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0].size(), qsizetype(big.size()));
}

// An answer announced past the cap is refused as soon as it is announced, not once it came in
// (the server here sends a little of it and then waits); a compressed answer that does not unpack
// is told in Russian.
TEST(HttpPending, AnswersPastTheCapAreRefusedWhenAnnounced) {
    FakeHttpServer server;
    platform::HttpPending pending;
    platform::HttpRequest request;
    request.method = "POST";
    request.url = QUrl(server.Url("/cxf/External"));
    request.maxBytes = 1 << 20;
    FakeAnswer big = Answered(200, std::string(64 * 1024, 'x'));
    big.announced = 600LL << 20;
    server.AnswerAll(big);
    pending.Start(request);
    testing_support::ProcessEventsUntil([&] { return pending.ReadyState() == 4; });
    EXPECT_EQ(pending.Response().error, S("Ответ сервера больше 1 МБ"));
    pending.Abort();
    const auto send = [&](const platform::HttpRequest& r) {
        return platform::HttpSend(r, [](qint64) { return true; });
    };
    platform::HttpResponse response = send(request);
    EXPECT_FALSE(response.aborted);
    EXPECT_EQ(response.error, S("Ответ сервера больше 1 МБ"));

    FakeAnswer garbled = Answered(200, "this is no gzip stream at all");
    garbled.encoding = "gzip";
    server.AnswerAll(garbled);
    response = send(request);
    EXPECT_EQ(response.error, S("Сервер 127.0.0.1 прислал сжатый ответ, который не удалось распаковать"));
}

// An envelope file goes out as UTF-8 whatever its own encoding; a file that does not parse says
// why and sends nothing.
TEST_F(PortalClient, SendDataSendsAnEnvelopeFileAsUtf8) {
    Connect();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("getEvents.xml"));
    const QString envelope = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                            "xmlns:urn=\"%1\"><soapenv:Header/><soapenv:Body><urn:getEvents>"
                                            "<lastEventID>%2</lastEventID></urn:getEvents></soapenv:Body></soapenv:Envelope>\r\n")
                                 .arg(QString::fromLatin1(kFakePortalNamespace), S("Заявка-1/3"));
    tavSignature::SaveBytes(path, platform::toCp1251(envelope));
    ex_.SendData(path);
    ASSERT_TRUE(ex_.WaitReadyStatus(3600));
    const auto sent = portal_.Bodies("getEvents");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << sent[0];
    EXPECT_EQ(FakePortal::Values(sent[0], "lastEventID"), std::vector<std::string>{"Заявка-1/3"});

    const size_t before = portal_.Requests().size();
    tavSignature::SaveBytes(path, "<soapenv:Envelope>");
    ui_->ExpectMessage(S("строка 1: документ XML не разобран ("));
    ex_.SendData(path);
    EXPECT_EQ(portal_.Requests().size(), before);
}

// The answer of a completed call is written as received; an empty answer writes nothing, and
// nothing is written while no call has completed.
TEST_F(PortalClient, GetDataWritesTheAnswer) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("answer.xml"));
    ex_.GetData(path);
    EXPECT_FALSE(QFile::exists(path));
    Events({{"R-1", "R-1/1", "STATUS", "2024-03-01T10:00:00"}});
    Connect();
    ex_.SendGetEvents(QString());
    ASSERT_TRUE(ex_.WaitReadyStatus(3600));
    ex_.GetData(path);
    const QByteArray written = tavSignature::ReadBytes(path);
    EXPECT_EQ(written, ex_.objHTTP->Response().body);
    EXPECT_TRUE(written.contains("<ns2:getEventsResponse")) << written.toStdString();

    const QString second = folder.filePath(QStringLiteral("empty.xml"));
    portal_.Set([](FakePortal::State& s) { s.empty = true; });
    ex_.SendGetEvents(QString());
    ASSERT_TRUE(ex_.WaitReadyStatus(3600));
    ex_.GetData(second);
    EXPECT_FALSE(QFile::exists(second));
}
