#pragma once
// The registry portal exchange: the request package that one createRequest call sends (the plan
// written, checked and zipped, the statement or request XML in the schema format chosen, a
// detached signature beside every file, one archive and its base64 text), and the vocabulary of
// request kinds, formats and namespace prefixes the package's writers share.
//
// The class has no window. The exchange window installs the status sink (its status list) and the
// save dialog of the copy; tests install their own. Every message box goes through platform::Ui.
//
// Split by topic:
//   exchange_formats.cpp   formats, prefixes and namespace declarations, request-type and
//                          object-kind codes, the name rule, the status sink
//   exchange_sections.cpp  declarants, agents, persons, the object sections of statements and
//                          requests, delivery, applied documents and their files, changed objects
//   exchange_package.cpp   the package itself and LoadZIP
//
// What a caller may rely on:
// - A package is built only in the work folder (Servis::startup().WorkFolder) when that folder is
//   the user's own, mode 0700 and no link; the request folder inside it lives only during the
//   call: zipped on success, deleted when signing fails or is refused or an error stops the
//   package, kept only when the plan was not written or is invalid (the plan ZIP in it).
// - After every call blnReqBuilding and IsReq2014 of the package's export context are false and
//   strReqFolder is empty.
// - Images of applied documents are copied into the request folder under their own names; a name
//   already taken there gets " (2)", " (3)" ... before its extension, and the document's entry
//   names the file written.
// - strRequestData is the base64 text of the request ZIP (ASCII bytes, no line breaks).

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "common/collection.h"
#include "platform/xml.h"
#include "registry/certificate.h"

class ExportContext;
class tavClient;
namespace platform {
class HttpPending;
}

// ---- Portal client (exchange_client.cpp): one request of the engineer's, as its events tell it.
struct tavEvent {
    QString Number;           // the request number (its key in collRequests)
    QStringList CollEvents;   // every event ID met, each once, in the order met
    QString ID;               // the latest STATUS event's ID
    QString StatusDate;       // and its date ("2024-03-01T10:15:00")
    QStringList IDoutdocs;    // OUTDOC event IDs, in the order met
    QStringList Outdocs;      // the output documents' base64 texts (getMessage fills them)
    QString StatusAll;        // every event's status code followed by CR (getMessage with showAll)
};
class tavDocument;
class QObject;

class tavExchange {
public:
    using XmlNode = platform::XmlNode;

    tavExchange();
    ~tavExchange();
    tavExchange(const tavExchange&) = delete;
    tavExchange& operator=(const tavExchange&) = delete;

    // ---- Request kinds (bytType): 0 cadastral plan of territory, 1 extract, 2 passport, 4 and 5
    // of a building, 10 boundary-plan statement, 11 technical-plan or inspection-act statement,
    // 20 rights register, 60 and 61 additional documents. The own kind stands for 255.
    static constexpr quint8 kOwnKind = 255;
    quint8 bytType = 0;
    // Schema version index of the exchange window's schema list.
    quint8 bytVersion = 0;

    // ---- Format classes, over bytVersion and bytType.
    bool IsOldFormat() const;         // index 0: "Requests_GZK_Realty"
    bool IsGKNFormat() const;         // index above 0
    bool IsRequestIndex1() const;     // a request at index 1: "RequestGKN" without namespace
    bool IsNamespacedFormat() const;  // the GKN formats except a request at index 1
    bool IsNewestFormat() const;      // a request at index 3, a statement at index 2
    QString RootName() const;
    // The default namespace of the root; empty for the old format and a request at index 1.
    QString RootNamespace() const;

    // The namespace prefixes of the element names ("GKN3:"), set by SetFormat.
    QString strPrefixGKN, strPrefixTns, strPrefixPerson, strPrefixDelivery, strPrefixOrg, strPrefixGov,
        strPrefixAdrInp, strPrefixDoc, strPrefixQua;
    // Fills the nine prefix fields for bytType and bytVersion.
    void SetFormat();
    struct NamespaceDeclaration {
        QString attribute;  // "xmlns:Org4"
        QString uri;
    };
    // The declarations the root of a namespaced format carries, in the order written; none otherwise.
    QList<NamespaceDeclaration> NamespaceDeclarations() const;
    // In the namespaced formats the name without its "_", else unchanged.
    QString NameRule(const QString& name) const;

    // ---- Codes.
    bool IsRequestKind(quint8 kind = kOwnKind) const;
    QString RequestTypeCode(quint8 kind) const;
    QString RequestTypeName(quint8 kind) const;
    // Object kind of a request: 0 land parcel, 1 building, 2 premises, 3 structure, 4 unfinished
    // construction; the empty text above 4.
    static QString ObjectKindCode(quint8 objectKind);
    // The code of the project's object: a land parcel for a boundary plan, else by its kind of
    // real-estate object.
    static QString ProjectObjectKindCode();

    // ---- Status lines: through the sink the window installs (nothing shown without one).
    std::function<void(const QString&)> statusSink;
    void AddStatusFrm(const QString& text) const;

    // ---- The copy's save dialog: filter, default name, default extension; the chosen path, or
    // nullopt when cancelled. Without one the platform's save dialog is asked.
    using SaveDialog = std::function<std::optional<QString>(const QString& filter, const QString& defaultName,
                                                             const QString& defaultExtension)>;
    SaveDialog saveDialog;

    // ---- Fields of the package.
    tavSignature::CertificateRef objCertificate;  // the declarant's certificate, chosen on the first signature
    QString strXMLFile;       // the plan XML, then the plan's ZIP
    QString strZIPFile;       // the request ZIP
    QByteArray strRequestData;  // base64 of the request ZIP
    QString strSource;        // source text of the declarant messages
    QObject* Parent = nullptr;  // the exchange window
    QString strReqFolder;     // the request folder while a package is built, else empty
    qint32 cboDeclarant = 0;  // the exchange window's declarant list index

    // The export state the plan writers and the section writers use (the export dialog's
    // members): its objCertificate, IsReq, IsReq2014, blnReqBuilding, strGUID, txtDateRabot.
    ExportContext& frmXML();
    // Writes the plan of the kind at path (the export dialog's root writers by default).
    enum class PlanKind { BoundaryPlan, TechnicalPlan, InspectionAct };
    using PlanWriter = std::function<bool(ExportContext& context, PlanKind kind, const QString& path)>;
    PlanWriter planWriter;

    // ---- Sections (exchange_sections.cpp).
    // The declarant of the list index under parent; declarantId is the old format's declarant id.
    void AddDeclarant(const XmlNode& parent, const QString& declarantId, quint8 kind, qint32 declarantIndex);
    void AddPersonData(const XmlNode& element, const tavClient& client, bool isAgent);
    // The object of a statement of kind 10 or 11 under "StatementGKU".
    void AddStatementObject(const XmlNode& statementGKU, const QString& basisName);
    // The requested data of a GKN request under "RequiredData".
    void AddRequiredData(const XmlNode& requiredData, quint8 kind, const QString& cadastralNumber, quint8 objectKind);
    // "Object" of the old format under parent, with objectId as its id.
    void AddOldObject(const XmlNode& parent, quint8 kind, const QString& objectId, const QString& cadastralNumber,
                      quint8 objectKind);
    void AddDelivery(const XmlNode& parent, quint8 kind);
    void AddDeliveryOld(const XmlNode& declarant);
    void AddSpecifiedParcel(const XmlNode& parent);
    void AddChangedRealty(const XmlNode& parent);
    // One applied document: documentKind 0 the request itself, 1 the boundary plan, 11 the
    // technical plan or inspection act (fileName the plan ZIP), 50 a project document.
    void AddAppliedDocument(const XmlNode& parent, quint8 kind, quint8 documentKind, const QString& imagePath,
                            const QString& fileName, const tavDocument* document, const QString& documentId);
    // Copies the images (paths by CR) into strReqFolder and lists them under element. Raises 53
    // naming a file that does not exist.
    void AppliedFile(const XmlNode& element, const QString& imagePaths, const tavDocument* document);

    // ---- The package (exchange_package.cpp).
    bool BuildRequestPackage(quint8 kind, const QString& cadastralNumber, const QDate& workDate, quint8 objectKind,
                             bool& saveCopy, const QString& basisName);
    // Keeps the base64 text of the file in strRequestData; an error shows its description and
    // leaves the previous text.
    bool LoadZIP(const QString& path);


    // ---- Portal client (exchange_client.cpp): the SOAP calls createRequest, getEvents,
    // loadEventDetails and deleteEvents, the events of the engineer's requests, the waits.
    // The endpoint is "https://" + Host + ":4455/cxf/External?wsdl" (a port in Host replaces
    // 4455; "http://" only to this computer); Host and the service namespace bound to "urn" are
    // the keys "Host" and "Namespace" of section "Exchange", without defaults. Answers are read
    // by namespace and local name, whatever the prefixes and with or without a declaration.
    // Bodies are never logged: they carry personal data.
    using RequestCollection = OrderedCollection<std::shared_ptr<tavEvent>>;
    RequestCollection collRequests;  // key: the request number
    std::shared_ptr<platform::HttpPending> objHTTP;  // the one request under way; Connection creates it

    // The endpoint of the settings; empty when Host or Namespace is missing or Host is refused.
    static QString PortalEndpoint();
    static QString PortalNamespace();
    // Why the portal commands are unavailable ("" when the settings are complete).
    static QString PortalSettingsProblem();

    void Connection();
    void Disconnection() {}
    void SendData(const QString& path);
    void GetData(const QString& path);
    QString GetRequestNumber();
    QString getMessage(const QString& requestNumber, bool& showAll);
    const RequestCollection& getAllRequestKI();
    QStringList Outdocs(const QString& requestNumber) const;
    bool DeleteRequest(const QString& requestNumber);
    bool CreateRequest(quint8 kind, const QString& cadastralNumber, const QDate& workDate, quint8 objectKind,
                       const QString& regionCode, const QString& districtCode, bool deleteArchive, QString& result,
                       bool& saveCopy, quint8& versionIndex, QString& basisName);
    // Decodes the request's output documents into folder as "<number>_<i>.zip" (of the number
    // only letters, digits, "-" and "_" kept; a taken name gets " (2)" ...); the paths written.
    QStringList SaveOutdocs(const QString& requestNumber, const QString& folder);

    void ClearEvents();
    quint8 ReadyState() const;
    // Polls until the request is complete (True); after each `seconds` asks whether to wait
    // more (No: False); False at once without a request under way.
    bool WaitReadyStatus(double seconds);
    double waitSeconds = 120;
    // The largest answers taken: an output document's, and any other call's (a few lines of XML).
    qint64 documentAnswerCap = 512LL * 1024 * 1024;
    qint64 answerCap = 16LL * 1024 * 1024;
    // Window hooks of the wait: the progress (0..100; -1 hides the bar) and the question (true:
    // wait more). Without a question hook the platform's message box asks.
    std::function<void(int percent)> waitProgress;
    std::function<bool()> waitQuestion;

    static bool IsNewerStatus(const QString& newDate, const QString& storedDate, const QString& newID,
                              const QString& storedID);
    static QString StatusCodeText(const QString& code);

    // The body of a call: the envelope in doc, its "soapenv:Body" answered.
    static XmlNode NewEnvelope(platform::XmlDocument& doc);
    void SendGetEvents(const QString& lastEventID);
    // document: the event is an output document (the answer may be large).
    void SendLoadEventDetails(const QString& eventID, bool document = false);
    void SendDeleteEvents(const QStringList& eventIDs);

    // The reader of the portal's answers. ok: the text parsed as a SOAP envelope; response: the
    // element "<operation>Response" of the body (null when absent); fault: a SOAP fault's text.
    struct SoapAnswer {
        platform::XmlDocument doc;
        bool parsed = false;
        bool envelope = false;
        XmlNode response;
        QString fault;
    };
    static SoapAnswer ReadAnswer(const QByteArray& body, const QString& operation);
    // The text of the child element of that local name ("" when absent).
    static QString ChildText(const XmlNode& parent, const QString& localName);
    // The events of a getEvents response into requests.
    static void ReadEvents(const XmlNode& response, RequestCollection& requests);
    // "message" and "code" of a detailsXML text; both empty when it does not parse.
    static std::pair<QString, QString> ReadDetails(const QString& detailsXML);

private:
    // The answer of the completed call, with a SOAP fault reported as a status line.
    std::optional<SoapAnswer> GetResponseDoc(const QString& operation);
    // cap: the largest answer taken; 0 for an ordinary call's (answerCap).
    void Send(const QByteArray& body, qint64 cap = 0);
    bool LoadEvents(const QString& lastEventID);
    QStringList LoadOutdocs(const QStringList& eventIDs, const QString& requestNumber);
    QString LoadOutdoc(const QString& eventID);
    bool CreateRequestSend(quint8 kind, const QString& regionCode, const QString& districtCode, bool deleteArchive,
                           QString& result);

private:
    // A name in strReqFolder not yet taken: the name itself, else "stem (2).ext" and on.
    QString FreeRequestName(const QString& fileName) const;
    void AddConsent(const XmlNode& root, quint8 kind);
    void AddAppliedDocuments(const XmlNode& parent, quint8 kind);
    bool SignRequestFolder();
    bool WritePlan(quint8 kind);
    void WriteStatement(quint8 kind, const QString& cadastralNumber, quint8 objectKind, const QString& basisName);
    // The change list in force written under element: one element per ticked row, "Parts" for the parts.
    void AddChanges(const XmlNode& element);

    std::unique_ptr<ExportContext> context_;
    QString guid_;
};
