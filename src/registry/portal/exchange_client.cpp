// The registry portal's SOAP client: endpoint and transport, the calls createRequest, getEvents,
// loadEventDetails and deleteEvents, the events of the engineer's requests, the waits and the
// status texts (see exchange.h).

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include "common/error.h"
#include "common/file_bytes.h"
#include "common/text.h"
#include "platform/http.h"
#include "platform/ui.h"
#include "registry/portal/exchange.h"
#include "settings/setting_file.h"

using platform::XmlDocument;
using platform::XmlNode;

namespace {

const QString kSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");

QString PortalSetting(const char* key) {
    return tavXML::GetSettingXML(QStringLiteral("Exchange"), QString::fromLatin1(key)).trimmed();
}

bool IsSoapNamespace(const QString& uri) { return uri == kSoap11 || uri == kSoap12; }

XmlNode ChildByLocalName(const XmlNode& parent, const QString& localName) {
    for (const XmlNode& e : parent.childElements())
        if (e.localName() == localName) return e;
    return {};
}

// The number after the last "/" of an event ID.
bool EventSerial(const QString& id, qlonglong& serial) {
    bool ok = false;
    serial = id.mid(id.lastIndexOf(u'/') + 1).toLongLong(&ok);
    return ok;
}

// Year, month, day, hour and minute of "yyyy-MM-ddThh:mm...".
bool DateParts(const QString& date, int parts[5]) {
    const QStringList ymd = date.left(10).split(u'-');
    const QStringList hm = date.mid(11, 12).split(u':');
    if (ymd.size() < 3 || hm.size() < 2) return false;
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i) parts[i] = ymd[i].trimmed().toInt(&ok);
    for (int i = 0; i < 2 && ok; ++i) parts[3 + i] = hm[i].trimmed().toInt(&ok);
    return ok;
}

}  // namespace

// ---- Settings and endpoint

QString tavExchange::PortalNamespace() { return PortalSetting("Namespace"); }

QString tavExchange::PortalEndpoint() {
    QString host = PortalSetting("Host");
    if (host.isEmpty() || PortalNamespace().isEmpty()) return {};
    QString scheme = QStringLiteral("https");
    if (host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        scheme = QStringLiteral("http");
        host = host.mid(7);
    } else if (host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        host = host.mid(8);
    }
    if (host.isEmpty() || host.contains(u'/') || host.contains(u'@') || host.contains(u'?') || host.contains(u'#'))
        return {};
    QUrl url(scheme + QStringLiteral("://") + host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    if (url.port() < 0) url.setPort(4455);
    url.setPath(QStringLiteral("/cxf/External"));
    url.setQuery(QStringLiteral("wsdl"));
    // The layer's rule: plain http:// only to this computer (the tests' fake portal).
    if (!platform::HttpAllowed(url)) return {};
    return url.toString(QUrl::FullyEncoded);
}

QString tavExchange::PortalSettingsProblem() {
    const QString host = PortalSetting("Host");
    if (host.isEmpty() || PortalNamespace().isEmpty())
        return QStringLiteral("Не заданы настройки портала: ключи «Host» и «Namespace» раздела «Exchange» в Setting.xml");
    if (PortalEndpoint().isEmpty())
        return QStringLiteral("Адрес портала «%1» (ключ «Host» раздела «Exchange») не разрешён: нужен https:// "
                              "(http:// только к этому компьютеру)")
            .arg(host);
    return {};
}

// ---- Transport

void tavExchange::Send(const QByteArray& body, qint64 cap) {
    if (!objHTTP) Servis::Raise(91, QStringLiteral("Нет соединения с порталом"));
    const QString endpoint = PortalEndpoint();
    if (endpoint.isEmpty()) {
        objHTTP->Abort();
        AddStatusFrm(PortalSettingsProblem());
        return;
    }
    platform::HttpRequest request;
    request.method = "POST";
    request.url = QUrl(endpoint, QUrl::StrictMode);
    request.headers = {{"Content-Type", "text/xml; charset=utf-8"}};
    request.body = body;
    request.maxBytes = cap > 0 ? cap : answerCap;
    objHTTP->Start(request);
}

quint8 tavExchange::ReadyState() const { return objHTTP ? quint8(objHTTP->ReadyState()) : 0; }

bool tavExchange::WaitReadyStatus(double seconds) {
    if (!objHTTP || objHTTP->ReadyState() == 0) return false;
    const auto progress = [this](int percent) {
        if (waitProgress) waitProgress(percent);
    };
    progress(0);
    QElapsedTimer clock;
    clock.start();
    const qint64 limitMs = qint64(seconds * 1000);
    for (;;) {
        if (!objHTTP || objHTTP->ReadyState() == 0) {
            progress(-1);
            return false;
        }
        if (objHTTP->ReadyState() == 4) {
            progress(-1);
            return true;
        }
        if (clock.elapsed() > limitMs) {
            const bool more = waitQuestion ? waitQuestion()
                                           : platform::MsgBox(QStringLiteral("Сервер не отвечает. Подождать ещё?"),
                                                              platform::vbYesNo | platform::vbQuestion) == platform::vbYes;
            if (!more) {
                progress(-1);
                return false;
            }
            clock.restart();
        } else {
            progress(limitMs > 0 ? int(qMin<qint64>(100, clock.elapsed() * 100 / limitMs)) : 100);
        }
        // Let the answer and the window's events in.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// ---- Bodies

XmlNode tavExchange::NewEnvelope(XmlDocument& doc) {
    const QString text = QStringLiteral("<?xml version='1.0' encoding='UTF-8' ?><soapenv:Envelope xmlns:soapenv=\"") +
                         kSoap11 + QStringLiteral("\" xmlns:urn=\"") + PortalNamespace().toHtmlEscaped() +
                         QStringLiteral("\"></soapenv:Envelope>");
    if (!doc.loadXml(text)) Servis::Raise(5, doc.errorText());
    XmlNode root = doc.documentElement();
    root.appendElement(QStringLiteral("soapenv:Header"));
    return root.appendElement(QStringLiteral("soapenv:Body"));
}

namespace {
QByteArray BodyBytes(const XmlDocument& doc) {
    platform::XmlSaveOptions options;
    options.pretty = false;
    options.crlf = false;
    return doc.toBytes(options);
}
}  // namespace

void tavExchange::SendGetEvents(const QString& lastEventID) {
    XmlDocument doc;
    NewEnvelope(doc).appendElement(QStringLiteral("urn:getEvents")).appendElement(QStringLiteral("lastEventID")).setText(lastEventID);
    Send(BodyBytes(doc));
}

void tavExchange::SendLoadEventDetails(const QString& eventID, bool document) {
    XmlDocument doc;
    NewEnvelope(doc).appendElement(QStringLiteral("urn:loadEventDetails")).appendElement(QStringLiteral("eventID")).setText(eventID);
    Send(BodyBytes(doc), document ? documentAnswerCap : answerCap);
}

void tavExchange::SendDeleteEvents(const QStringList& eventIDs) {
    XmlDocument doc;
    XmlNode op = NewEnvelope(doc).appendElement(QStringLiteral("urn:deleteEvents"));
    for (const QString& id : eventIDs) op.appendElement(QStringLiteral("eventIDs")).setText(id);
    Send(BodyBytes(doc));
}

// ---- Reading answers

tavExchange::SoapAnswer tavExchange::ReadAnswer(const QByteArray& body, const QString& operation) {
    SoapAnswer answer;
    if (body.trimmed().isEmpty() || !answer.doc.loadBytes(body)) return answer;
    answer.parsed = true;
    const XmlNode root = answer.doc.documentElement();
    if (root.isNull() || root.localName() != QLatin1String("Envelope") || !IsSoapNamespace(root.namespaceUri())) return answer;
    answer.envelope = true;
    XmlNode soapBody;
    for (const XmlNode& e : root.childElements())
        if (e.localName() == QLatin1String("Body") && e.namespaceUri() == root.namespaceUri()) soapBody = e;
    if (soapBody.isNull()) return answer;
    const QString wanted = operation + QStringLiteral("Response");
    for (const XmlNode& e : soapBody.childElements()) {
        if (e.localName() == wanted && answer.response.isNull()) answer.response = e;
        if (e.localName() == QLatin1String("Fault") && e.namespaceUri() == root.namespaceUri() && answer.fault.isEmpty()) {
            // SOAP 1.1 "faultstring"; SOAP 1.2 "Reason/Text".
            XmlNode text = ChildByLocalName(e, QStringLiteral("faultstring"));
            if (text.isNull()) text = ChildByLocalName(ChildByLocalName(e, QStringLiteral("Reason")), QStringLiteral("Text"));
            // The server's words, shown as text: no control or hiding character of them stays.
            answer.fault = Servis::ShownText(text.isNull() ? e.text() : text.text()).trimmed();
            if (answer.fault.isEmpty()) answer.fault = QStringLiteral("без описания");
        }
    }
    return answer;
}

QString tavExchange::ChildText(const XmlNode& parent, const QString& localName) {
    const XmlNode child = ChildByLocalName(parent, localName);
    return child.isNull() ? QString() : child.text();
}

void tavExchange::ReadEvents(const XmlNode& response, RequestCollection& requests) {
    for (const XmlNode& e : response.childElements()) {
        if (e.localName() != QLatin1String("events")) continue;
        const QString number = ChildText(e, QStringLiteral("requestNumber"));
        if (number.isEmpty()) continue;  // an event of no request cannot be shown or asked for
        std::shared_ptr<tavEvent>* found = requests.Find(number);
        if (!found) {
            auto event = std::make_shared<tavEvent>();
            event->Number = number;
            requests.Add(event, number);
            found = requests.Find(number);
        }
        tavEvent& event = **found;
        const QString id = ChildText(e, QStringLiteral("eventID"));
        if (!event.CollEvents.contains(id, Qt::CaseInsensitive)) event.CollEvents << id;
        const QString type = ChildText(e, QStringLiteral("eventType"));
        if (type == QLatin1String("STATUS")) {
            const QString date = ChildText(e, QStringLiteral("eventDate"));
            if (IsNewerStatus(date, event.StatusDate, id, event.ID)) {
                event.StatusDate = date;
                event.ID = id;
            }
        } else if (type == QLatin1String("OUTDOC")) {
            event.IDoutdocs << id;
        }
    }
}

std::pair<QString, QString> tavExchange::ReadDetails(const QString& detailsXML) {
    XmlDocument details;
    if (detailsXML.trimmed().isEmpty() || !details.loadXml(detailsXML)) return {};
    const XmlNode root = details.documentElement();
    return {Servis::ShownText(ChildText(root, QStringLiteral("message"))), Servis::ShownText(ChildText(root, QStringLiteral("code")))};
}

std::optional<tavExchange::SoapAnswer> tavExchange::GetResponseDoc(const QString& operation) {
    if (ReadyState() != 4) return std::nullopt;
    const platform::HttpResponse& response = objHTTP->Response();
    if (!response.error.isEmpty()) AddStatusFrm(QStringLiteral("Ошибка соединения: ") + response.error);
    SoapAnswer answer = ReadAnswer(response.body, operation);
    if (!answer.fault.isEmpty()) AddStatusFrm(QStringLiteral("Ошибка сервера: ") + answer.fault);
    return answer;
}

// ---- Calls

void tavExchange::Connection() {
    try {
        if (!objHTTP) objHTTP = std::make_shared<platform::HttpPending>();
        Send(QByteArray());
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

void tavExchange::SendData(const QString& path) {
    try {
        XmlDocument doc;
        if (!doc.load(path)) Servis::Raise(5, doc.errorText());
        Send(BodyBytes(doc));
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

void tavExchange::GetData(const QString& path) {
    try {
        if (ReadyState() != 4) return;
        const auto answer = GetResponseDoc(QString());
        if (answer && answer->parsed) tavSignature::SaveBytes(path, objHTTP->Response().body);
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

QString tavExchange::GetRequestNumber() {
    try {
        if (ReadyState() != 4) return {};
        const auto answer = GetResponseDoc(QStringLiteral("createRequest"));
        if (!answer || !answer->parsed) {
            AddStatusFrm(QStringLiteral("Заявление не создано. Вероятная причина: Сертификат ЭЦП не поддерживается сервером"));
            return {};
        }
        return ChildText(answer->response, QStringLiteral("requestNumber"));
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
        return {};
    }
}

bool tavExchange::LoadEvents(const QString& lastEventID) {
    if (!collRequests.isEmpty() && lastEventID.isEmpty()) return true;
    if (!WaitReadyStatus(waitSeconds)) {
        AddStatusFrm(QStringLiteral("Сервер не готов"));
        return false;
    }
    SendGetEvents(lastEventID);
    AddStatusFrm(QStringLiteral("Загружаются данные о всех событиях..."));
    if (!WaitReadyStatus(waitSeconds)) {
        AddStatusFrm(QStringLiteral("Сервер не отвечает (getAllEvents)"));
        return false;
    }
    const auto answer = GetResponseDoc(QStringLiteral("getEvents"));
    if (!answer || !answer->parsed) {
        AddStatusFrm(QStringLiteral("Некорректный ответ сервера (getAllEvents)"));
        return false;
    }
    if (!answer->envelope) {
        AddStatusFrm(QStringLiteral("Ошибка проверки ЭЦП или проблемы на сервере (getAllEvents)"));
        return false;
    }
    const XmlNode response = answer->response;
    if (response.isNull()) {
        AddStatusFrm(QStringLiteral("Некорректный ответ сервера (getAllEvents)"));
        return false;
    }
    ReadEvents(response, collRequests);
    return true;
}

const tavExchange::RequestCollection& tavExchange::getAllRequestKI() {
    LoadEvents(QString());
    return collRequests;
}

void tavExchange::ClearEvents() { collRequests.Clear(); }

QString tavExchange::getMessage(const QString& requestNumber, bool& showAll) {
    QString result;
    try {
        if (ReadyState() != 4) return QStringLiteral("Сервер не готов");
        LoadEvents(QString());
        std::shared_ptr<tavEvent>* found = collRequests.Find(requestNumber);
        if (!found) return {};
        const std::shared_ptr<tavEvent> event = *found;
        if (event->StatusDate.isEmpty()) return QStringLiteral("Нет данных по заявлению");
        SendLoadEventDetails(event->ID);
        AddStatusFrm(QStringLiteral("Загружаются данные о заявке ") + requestNumber + QStringLiteral("..."));
        if (!WaitReadyStatus(waitSeconds)) return QStringLiteral("Сервер не отвечает (GetMessage:2)");
        const auto answer = GetResponseDoc(QStringLiteral("loadEventDetails"));
        if (!answer || !answer->parsed) return QStringLiteral("Некорректный ответ сервера (GetMessage:3)");
        QString message, code;
        if (answer->envelope) {
            const QString detailsXML = ChildText(answer->response, QStringLiteral("detailsXML"));
            std::tie(message, code) = ReadDetails(detailsXML);
            if (message.isEmpty() && code.isEmpty() && !detailsXML.trimmed().isEmpty() && !XmlDocument().loadXml(detailsXML))
                AddStatusFrm(QStringLiteral("Сведения о заявлении ") + requestNumber +
                             QStringLiteral(" не прочитаны: сервер прислал их не в формате XML"));
            if (!code.isEmpty()) {
                if (!message.isEmpty()) message += QStringLiteral("\r\n");
                code = StatusCodeText(code);
                event->Outdocs = LoadOutdocs(event->IDoutdocs, requestNumber);
            }
        }
        result = message + code;
        if (showAll) {
            // Every event's status code; a walk that breaks off keeps what it read.
            event->StatusAll.clear();
            for (const QString& id : event->CollEvents) {
                SendLoadEventDetails(id);
                if (!WaitReadyStatus(waitSeconds)) break;
                const auto details = GetResponseDoc(QStringLiteral("loadEventDetails"));
                if (!details || !details->parsed) break;
                if (!details->envelope) continue;
                const QString c =
                    ReadDetails(ChildText(details->response, QStringLiteral("detailsXML")))
                        .second;
                if (!c.isEmpty()) event->StatusAll += c + u'\r';
            }
        }
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
    return result;
}

QStringList tavExchange::LoadOutdocs(const QStringList& eventIDs, const QString& requestNumber) {
    QStringList documents;
    for (const QString& id : eventIDs) {
        const QString text = LoadOutdoc(id);
        if (text.isEmpty()) continue;
        try {
            tavSignature::DecodeBase64(text);
        } catch (const AppError&) {
            AddStatusFrm(QStringLiteral("Документ заявки %1 пропущен: сервер прислал его не в кодировке base64").arg(requestNumber));
            continue;
        }
        documents << text;
    }
    return documents;
}

QString tavExchange::LoadOutdoc(const QString& eventID) {
    try {
        AddStatusFrm(QStringLiteral("Загружается документ по заявке..."));
        SendLoadEventDetails(eventID, true);
        if (!WaitReadyStatus(waitSeconds)) {
            AddStatusFrm(QStringLiteral("Сервер не отвечает (getOutdoc:3)"));
            return {};
        }
        const auto answer = GetResponseDoc(QStringLiteral("loadEventDetails"));
        if (!answer || !answer->parsed) {
            AddStatusFrm(QStringLiteral("Некорректный ответ сервера (getOutdoc:3)"));
            return {};
        }
        return ChildText(answer->response, QStringLiteral("binary"));
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
        return {};
    }
}

QStringList tavExchange::Outdocs(const QString& requestNumber) const {
    const std::shared_ptr<tavEvent>* found = collRequests.Find(requestNumber);
    return found ? (*found)->Outdocs : QStringList();
}

bool tavExchange::DeleteRequest(const QString& requestNumber) {
    LoadEvents(QString());
    const std::shared_ptr<tavEvent>* found = collRequests.Find(requestNumber);
    if (!found) return false;
    const QStringList ids = (*found)->CollEvents;
    AddStatusFrm(QStringLiteral("Удаляются события заявки ") + requestNumber);
    SendDeleteEvents(ids);
    AddStatusFrm(QStringLiteral("Проверка удаленных данных заявки ") + requestNumber);
    ClearEvents();
    // Events that could not be read again prove nothing: the request may still be there.
    if (!LoadEvents(QString())) {
        AddStatusFrm(QStringLiteral("Не удалось проверить удаление данных заявки ") + requestNumber);
        return false;
    }
    if (!collRequests.Exists(requestNumber)) {
        AddStatusFrm(QStringLiteral("Данные удалены успешно"));
        return true;
    }
    AddStatusFrm(QStringLiteral("Остались неудаленные данные"));
    return false;
}

bool tavExchange::CreateRequest(quint8 kind, const QString& cadastralNumber, const QDate& workDate, quint8 objectKind,
                                const QString& regionCode, const QString& districtCode, bool deleteArchive, QString& result,
                                bool& saveCopy, quint8& versionIndex, QString& basisName) {
    try {
        const QString problem = PortalSettingsProblem();
        if (!problem.isEmpty()) {
            AddStatusFrm(problem);
            return false;
        }
        bytVersion = versionIndex;
        bytType = kind;
        if (!BuildRequestPackage(kind, cadastralNumber, workDate, objectKind, saveCopy, basisName)) return false;
        return CreateRequestSend(kind, regionCode, districtCode, deleteArchive, result);
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
        return false;
    }
}

bool tavExchange::CreateRequestSend(quint8 kind, const QString& regionCode, const QString& districtCode, bool deleteArchive,
                                    QString& result) {
    {
        XmlDocument doc;
        XmlNode op = NewEnvelope(doc).appendElement(QStringLiteral("urn:createRequest"));
        op.appendElement(QStringLiteral("region")).setText(regionCode);
        op.appendElement(QStringLiteral("okato")).setText(districtCode);
        op.appendElement(QStringLiteral("oktmo"));
        op.appendElement(QStringLiteral("requestData")).setText(QString::fromLatin1(strRequestData));
        op.appendElement(QStringLiteral("requestType")).setText(RequestTypeCode(kind));
        Send(BodyBytes(doc));
    }
    if (deleteArchive && !strZIPFile.isEmpty() && QFileInfo::exists(strZIPFile) && !QFile::remove(strZIPFile))
        platform::MsgBox(QStringLiteral("Не удалось удалить файл %1").arg(strZIPFile));
    AddStatusFrm(QStringLiteral("Заявление отправляется..."));
    if (!WaitReadyStatus(waitSeconds)) {
        result = QStringLiteral("Сервер не отвечает (CreateRequest)");
        return false;
    }
    AddStatusFrm(QStringLiteral("Загружается номер заявления..."));
    result = GetRequestNumber();
    return !result.isEmpty();
}

QStringList tavExchange::SaveOutdocs(const QString& requestNumber, const QString& folder) {
    QString stem;
    for (const QChar c : requestNumber)
        if (c.isLetterOrNumber() || c == u'-' || c == u'_') stem += c;
    if (stem.isEmpty()) stem = QStringLiteral("request");
    QStringList written;
    const QStringList documents = Outdocs(requestNumber);
    for (int i = 0; i < documents.size(); ++i) {
        const QString base = stem + u'_' + QString::number(i + 1);
        QString path = QDir(folder).filePath(base + QStringLiteral(".zip"));
        for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
            path = QDir(folder).filePath(base + QStringLiteral(" (%1).zip").arg(n));
        tavSignature::SaveBytes(path, tavSignature::DecodeBase64(documents[i]));
        written << path;
    }
    return written;
}

// ---- Status texts

bool tavExchange::IsNewerStatus(const QString& newDate, const QString& storedDate, const QString& newID,
                                const QString& storedID) {
    if (storedDate.isEmpty()) return true;
    int a[5], b[5];
    if (!DateParts(newDate, a) || !DateParts(storedDate, b)) return false;
    for (int i = 0; i < 5; ++i)
        if (a[i] != b[i]) return a[i] > b[i];
    qlonglong x = 0, y = 0;
    if (!EventSerial(newID, x) || !EventSerial(storedID, y)) return false;
    return x > y;
}

QString tavExchange::StatusCodeText(const QString& code) {
    static const std::pair<const char*, const char*> table[] = {
        {"000", "Создана. Заявка зарегистрирована в ИС Росреестра"},
        {"001", "На проверке. Осуществляется проверка ФЛК и проверка ЭЦП"},
        {"0010", "Проверка не пройдена. ФЛК, либо проверка ЭЦП не пройдена"},
        {"002", "Ожидает оплату"},
        {"0021", "Обработка платежа"},
        {"003", "В работе. Заявка прошла проверку и находится на исполнении."},
        {"004", "Завершена. Заявление завершено с положительным результатом."},
        {"0040", "Завершена отказом. Принято решение об отказе в предоставлении сведений/проведении учетных действий."},
        {"0041", "Сведения отсутствуют. Учетная Система не нашла объектов по указанным в запросе параметрам."},
        {"0042", "Приостановлена. Обработка заявления приостановлена."},
        {"0043", "Отказ в обработке. Учетная Система отказала в обработке заявления (например, не все необходимые документы "
                 "приложены)."},
        {"0044", "Приостановление снято. Обработка заявления восстановлена."},
        {"0045", "Запрос не рассматривается. Запрос не рассматривается."},
        {"1006", "ГКУ приостановлен. Ответ подготовлен для выдачи"},
        {"01006", "ГКУ приостановлен. Ответ подготовлен для выдачи"},
        {"01007", "ГКУ проведен. Ответ подготовлен для выдачи"},
        {"01008", "Отказ в ГКУ. Ответ подготовлен для выдачи"},
        {"01012", "Сведения отсутствуют в ГКН. Ответ подготовлен для выдачи"},
        {"01013", "Заявка зарегистрирована. Заявка зарегистрирована в системе"},
        {"01014", "Ввод и обработка сведений. Ввод и обработка сведений"},
        {"01015", "Решение передано на утверждение. Решение передано на утверждение"},
        {"01016", "Сведения подготовлены. Сведения подготовлены"},
        {"01017", "Отказано в предоставлении сведений. Ответ подготовлен для выдачи"},
        {"01018", "Аварийное завершение заявки. Аварийное завершение заявки"},
        {"03001", "Запрос не получен. Запрос не получен"},
        {"03002", "Запрос принят, ожидается подтверждение внесения платы. Запрос принят, ожидается подтверждение внесения "
                  "платы"},
        {"03003", "Запрос принят в обработку. Запрос принят в обработку"},
        {"03004", "Обработка запроса завершена. Ответ подготовлен для выдачи"},
        {"03005", "Ответ направлен заявителю. Ответ направлен заявителю"},
        {"03006", "Заявление не получено. Заявление не получено"},
        {"03007", "Заявление принято в обработку. Заявление принято в обработку"},
        {"03008", "Обработка заявления приостановлена. Обработка заявления приостановлена"},
        {"03009", "Обработка заявления завершена. Ответ подготовлен для выдачи"},
        {"03010", "Документы направлены заявителю. Документы направлены заявителю"},
    };
    for (const auto& [c, text] : table)
        if (code == QLatin1String(c)) return QString::fromUtf8(text);
    return code;
}
