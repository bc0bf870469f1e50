#pragma once
// The state of one registry XML export and the section writers that share it.
//
// One ExportContext lives for one export: the export dialog frmXML owns one, the portal request
// builder owns another. The document roots set its fields before they call the writers (the
// remarks list emptied, the namespace prefixes, the object kind and kind of works of the object
// being written); the writers read them, append remarks and raise the flags that the roots turn
// into remarks at the end of a document. Nothing here is program-wide except the dialog's status
// (Servis::startup().bytStatusXML: 0 the project's document, 10 the scheme of parcel layout),
// which the common predicates read too.
//
// The writers are members, one source file per topic:
//   export_conventions.cpp   remarks, element names, number text, mode predicates, object tag,
//                            schema-version list, 2014 address types, scale text, object blocks
//   export_number_lists.cpp  lists of cadastral numbers (access parcels, inner numbers, any
//                            other list) and the fixing codes of boundary marks
//   export_blocks_cs.cpp     cadastral blocks, coordinate systems and codes, state of a point sign
//   export_geodesy.cpp       geodetic bases and means of survey of the input data
//   export_spatial.cpp       the spatial description of contours: elements, units, ordinates
//   export_borders.cpp       borders of a contour, changed and removed boundaries
//   export_parcel_parts.cpp  sub-parcels and contours of a parcel, rings of related parcels
//   export_area_limits.cpp   limit sizes, registry area and its difference, neighbours per contour
//   export_areas.cpp         the area blocks of parcels, parts, contours and buildings
//   export_location.cpp      addresses and descriptions of location
//   export_attached_files.cpp copies of attached files, software, date of works, signing, prefixes
//   export_documents.cpp     the document element and the input documents
//   export_applied_files.cpp applied files, nodal-point schemes, schemes and the appendix
//   export_persons.cpp       the contractor, the customers and the names of persons
// A writer never stops on bad data: it adds its remark (AddZamech) and writes what it has.
// Numbers go into documents as FormatNumber or Servis::CommaToPoint texts ("." decimal point),
// never as tavXML::Value(double), whose text carries the program's decimal comma.
//
// Element names: a writer passes every name that the older schemas spell with "_" through
// TagName ("Entity_Spatial" becomes "EntitySpatial" in the newer documents); prefixed names
// are written as strSpaPrefix + TagName("Coord_System") and the like.

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

#include <QHash>
#include <QSet>

#include "common/collection.h"
#include "platform/xml.h"
#include "registry/certificate.h"

class tavPolygon;
class tavFlat;
class tavTochka;
class tavAddress;
class tavClient;
class tavDocument;
class tavOldNumber;
class tavLevel;
class tavSub;
class tavOKS;
class tavPribor;

// One entry of the schema-version drop-down: its text and, for the documents whose versions are
// numbered, the version number (the setting's value) it stands for.
struct SchemaVersionEntry {
    QString text;
    quint8 version = 0;
};

// The documents whose schema versions are numbered in the drop-down.
enum class VersionedDocument { BoundaryPlan, TechnicalPlan, InspectionAct };

class ExportContext {
public:
    using XmlNode = platform::XmlNode;
    using PolygonList = OrderedCollection<std::shared_ptr<tavPolygon>>;
    using FlatList = OrderedCollection<std::shared_ptr<tavFlat>>;

    ExportContext();

    // ---- Life cycle. What the export's OK step does before the first document: the prefixes
    // emptied, the file lists and counter reset, the related-parcel list made anew.
    void StartExport();
    // What a document root does before it calls the writers: the remarks list, the pending
    // remark materials and the point lists emptied.
    void StartDocument();

    // ---- Document state.
    QString strZamech;          // remarks of the document being written, lines ended by CR LF
    bool IsReq = false;         // written for a portal request
    bool IsReq2014 = false;     // in the 2014 request schemas
    bool blnReqBuilding = false;  // the request builder is writing the statement of a request
    QString strGUID;            // the document's GUID
    QString strGUID2;           // the inner document's GUID of a map-plan package
    QString strDirXMLfull;      // the document's folder (with its subfolder "App")
    QString strDirXMLname;      // "\" + stem + GUID
    quint8 bytObjectType = 0;   // object being written: 0 building … 6 car parking space
    quint8 bytVidRabot = 0;     // its kind of works: 0 registration, 1 changes, 2 parts, 3 inspection act
    quint8 bytKindZone = 0;     // map-plan object section: 0 new, 1 changed, 2 archive
    bool blnRunValidates = false;  // the export run checks the written root file against its schema
    // How a root writer saves its document: without the save's own read-back while the run is
    // about to validate the written file anyway (export_run.cpp).
    platform::XmlSaveOptions RootSaveOptions() const;
    // A root that streams into its file (beginSave) also hands its bytes to the run's check
    // while it writes them.
    platform::XmlSaveTap* objRootTap = nullptr;
    platform::XmlSaveOptions RootStreamOptions() const;
    // The boundary plan streams into its file while it is built; false: built whole, then saved
    // (the same bytes; tests compare the two).
    bool blnStreamRoot = true;

    // Signing and attached files of the export.
    bool blnSigningOn = true;      // written files are still to be signed
    qint32 intAppFileCount = 0;    // counter of the signed-file lookup
    // Keys are paths and compared with letter case: "Plan.pdf" and "plan.pdf" are two files here.
    QHash<QString, QString> collName;  // name prefix given to each attached file, by its stored path
    QSet<QString> collNameToSig;       // source files signed in this export, by resolved path (or a GUID)

    // Flags raised by writers and reported by the roots at the end of a document.
    bool blnIshPunktyState = false;  // the initial points carry state data
    bool blnCsNotFound = false;      // a contour's coordinate system is not in the user's list
    bool blnCsNoRegion = false;      // a listed system has no region
    bool blnCsNoZone = false;        // a contour's zone in force is 0
    bool blnPlansOnlyApp = false;
    bool blnPlanWritten = false;     // a floor-plan image was written
    bool blnSubsWritten = false;     // the technical plan wrote sub-objects

    // Pending remark materials, summarised by the roots.
    QString strZakrepZamech;          // the last failing fixing-table remark
    QString strZamechMetodKontur;
    QString strPointMethodsReplaced;  // point numbers whose method became "another description"
    QString strPointsDashSKP;         // point numbers whose "-" accuracy became the contour's
    QString strPointsOverMt;          // point numbers over the category's accuracy limit

    // Namespace prefixes ("DocI5:" …), set by the roots of prefixed documents, else empty.
    QString strNsTns, strNsCadEng, strPrefDoc, strNsDoc, strNsOfficial, strSpaPrefix, strNsZone,
        strNsAdrInp, strPrefBound, strNsOrg, strNsPerson, strNsGov;

    // Technical-plan working lists.
    FlatList collFlats;                 // premises to write
    FlatList collMM;                    // parking spaces to write
    PolygonList collMMContours;         // parking-space contours
    OrderedCollection<QString> collDocFlats;  // cadastral numbers of existing premises
    OrderedCollection<QString> collDocMM;     // cadastral numbers of existing parking spaces
    // Parcels written as specified related parcels in this export, keyed by contour name.
    std::shared_ptr<PolygonList> collSpecifyRelated;

    // The schema-version drop-down as data: entries in list order and the selected index (-1 none).
    QList<SchemaVersionEntry> cboVersionSchema;
    qsizetype intVersionSchemaIndex = -1;

    // ---- Remarks window. The window layer installs the hook (the status window, kind 2 for a
    // request: locked text, "OK" and "Отменить отправку"; kind 3: editable, "OK" and "Отменить");
    // it answers the button that closed it, 0 the first, 1 the second (also Esc).
    using RemarksWindow = std::function<quint8(quint8 kind, const QString& text)>;
    static RemarksWindow& remarksWindow();

    // ---- Conventions.
    // What a remark tells the engineer beyond its text. A remark whose cause keeps the written
    // document from passing its schema check ends with the one sentence that says so
    // (SchemaFailureSentence), whatever writer gives it; the other remarks are advice.
    enum class Remark { Note, FailsSchema };
    static const QString& SchemaFailureSentence();
    void AddZamech(const QString& text, Remark kind = Remark::Note);
    // A remark that the outer and the inner document of a map-plan package would both give: once.
    void AddZamechOnce(const QString& text, Remark kind = Remark::Note);
    // Whether the remarks of the document being written say it will not pass its schema check.
    bool SaysSchemaFailure() const;
    // The kind of works (the document's Reason) still holding a blank of its template ("__",
    // mostly with what goes there in parentheses): a remark quoting it and naming the field, on
    // the tab `tab` of the project window, where the engineer fills it in.
    void AddReasonBlankRemark(const QString& reason, const QString& tab);
    // Reads one document line of the project's lists. A line that does not read (the project
    // keeps it for the document editor to report) is named in the remarks and passed over, so
    // the rest of the document is still written.
    bool ReadDocumentLine(const QString& line, tavDocument& document);
    // True to save the document: no remarks, or the user kept it. Without an installed window
    // the remarks cannot be shown and the document is kept.
    bool ShowZamech() const;
    // The same for the remarks of text (lines ended by CR LF), shown in the same window.
    bool ShowRemarks(const QString& text) const;
    quint8 bytStatus() const;
    QString TagName(const QString& name) const;
    bool IsNewNames() const;
    // The value rounded by the program's setting, exactly digits decimals, "." as separator,
    // no grouping, whatever the locale.
    static QString FormatNumber(double value, int digits);
    bool IsMapPlanOnly() const;
    bool IsSchemaParcels() const;
    bool IsRoundCoord() const;
    bool IsEntrepreneurMapPlan() const;
    // The apartment house of a registered building (first object block's first contour).
    bool GetApartHouse(std::shared_ptr<tavPolygon>& contour) const;
    QString ObjectTag() const;
    // The version list of a document kind, in list order.
    static QList<SchemaVersionEntry> VersionEntries(VersionedDocument document);
    quint8 GetVersionSchema() const;
    void SetVersionSchema(quint8 version);
    QString AddressTypeReq2014(const QString& type) const;
    // "1:" and a whole non-negative number of digits only.
    static bool TestScale(const QString& text);
    // No object block has a measured contour (also: no blocks).
    static bool IsNoKonturs();
    // Whether a code list of the schemas (the dictionary file `list` in the XSD folder `folder`)
    // holds the code; a list that does not read holds none.
    static bool SchemaListHolds(const QString& folder, const QString& list, const QString& code);

    // ---- Lists of cadastral numbers and fixing codes.
    // Writes a CR-separated number list as the list element listName under parent (before its
    // first child beforeName when given); answers the list's child count, 0 when nothing was written.
    qint32 AddProvidingPass(const QString& numbersText, const XmlNode& parent, const QString& listName,
                            bool checkNumbers = false, const QString& remarkSubject = QString(),
                            bool skipDuplicates = false, const QString& childPrefix = QString(),
                            const QString& childName = QStringLiteral("CadastralNumber"),
                            const QString& beforeName = QString());
    // Whether a CR-separated number list holds a number: a line neither blank (the row an editor
    // leaves open) nor "-".
    static bool HasNumbers(const QString& numbersText);
    // The classifier code of a fixing text by the boundary-plan schema setting (fixing is trimmed).
    QString ZakrepKod(QString& fixing);

    // ---- Cadastral blocks, coordinate systems, point states.
    void AddCadastralBlocks(const XmlNode& parent, const QString& blocks, const QString& objectText);
    void AddCoordSystems(const XmlNode& parent);
    static QString GetCsId();
    void AddCsCode(const XmlNode& element, const tavPolygon& contour);
    // The state of one sign of an initial point (element name) as the engineer found it; column
    // names the sign's column of the initial-points list in the remark of a missing state.
    void AddPointState(const XmlNode& parent, const QString& name, const QString& state, const QString& pointName,
                       const QString& column);

    // ---- Geodetic bases and means of survey of the input data.
    void AddGeodesicBases(const XmlNode& parent, bool isText = false);
    void AddMeansSurvey(const XmlNode& parent, bool isText = false);
    // Remarks an instrument whose fields still hold a blank of the template ("___") or whose
    // certificate is valid only until a day before the date of works (txtDateRabot, else the
    // project's date of cadastral works).
    void CheckInstrument(const tavPribor& instrument);

    // ---- Spatial description of contours. Contours are the project's own; a writer turns a
    // working copy that shares the points, never the project's point order.
    // The description of the contour (or of the contours of the list when one is given) under
    // parent. isRefined: the object exists in the registry and its boundary is refined; with
    // mergeOld too, the contour merged with its registry contour is written.
    void AddEntitySpatial(const std::shared_ptr<tavPolygon>& contour, const XmlNode& parent,
                          const PolygonList* contours = nullptr, bool isRefined = false, bool mergeOld = false);
    // One spatial element; underground above 99 takes the contour's own position; outer is the
    // outer contour when an inner contour is written.
    void AddSpatialElement(const std::shared_ptr<tavPolygon>& contour, const XmlNode& container,
                           const QString& numberText, bool isRefined, quint8 underground,
                           const std::shared_ptr<tavPolygon>& outer = nullptr);
    void AddSpelementUnit(const std::shared_ptr<tavPolygon>& contour, const tavTochka& point,
                          const XmlNode& spatialElement, qsizetype index, bool isRefined,
                          const std::shared_ptr<tavPolygon>& outer = nullptr);
    bool IsNewOrdinate(const tavPolygon& contour, bool isRefined) const;
    // The attributes of one ordinate element: isOld the point's old name and coordinates;
    // withDetails the prefix, fixing, method, formula and accuracy; noContourAccuracy forbids the
    // contour's accuracy in place of a point's "-".
    void AddOrdinate(const std::shared_ptr<tavPolygon>& contour, const tavTochka& point, const XmlNode& element,
                     qsizetype index, bool isOld, bool withDetails, bool noContourAccuracy = false,
                     bool asNumberMark = false, const std::shared_ptr<tavPolygon>& outer = nullptr);
    void CheckPointSKP(const QString& deltaText, const tavPolygon& contour, const tavTochka& point);
    // The position of a building contour to the ground (the program's 0 ground, 1 above, 2 below
    // become the registry's 0, 2, 1); nothing for a removed building contour.
    void AddUnderground(const XmlNode& element, const std::shared_ptr<tavPolygon>& contour, quint8 underground,
                        const std::shared_ptr<tavPolygon>& tested = nullptr);
    // A working copy of the contour that shares its point list (not its inner contours or
    // parents) and can be turned without touching the project's point order; the copy of the
    // attributes is direct, with no round trip through the contour record.
    static std::shared_ptr<tavPolygon> WorkingCopy(const tavPolygon& contour);

    // ---- Borders, changed and removed boundaries.
    // The borders of one contour under the Borders element; spatialNumber is the number of the
    // spatial element they belong to.
    void AddBorders(const std::shared_ptr<tavPolygon>& contour, const XmlNode& borders, qint32 spatialNumber);
    void AddChangeBorder(const std::shared_ptr<tavPolygon>& contour, const tavTochka& point, const XmlNode& parent,
                         qsizetype index);
    void AddDeleteAllBorder(const std::shared_ptr<tavPolygon>& contour, const XmlNode& parent,
                            const QString& numberRecord = QString());

    // ---- Sub-parcels and contours of a parcel, rings of related parcels.
    void AddSubParcels(const std::shared_ptr<tavPolygon>& parcel, const XmlNode& parent);
    void AddExistSubParcels(const std::shared_ptr<tavPolygon>& parcel, const XmlNode& parent);
    // isNewParcel is raised when a contour of an existing parcel is not found in the registry.
    void AddContours(const std::shared_ptr<tavPolygon>& object, const XmlNode& parent, bool noGeometry, bool noArea,
                     bool& isNewParcel);
    void AddContour(const XmlNode& contours, const std::shared_ptr<tavPolygon>& contour, const QString& elementName,
                    bool noGeometry, bool noArea, bool isNewParcel);
    // A ring of a related parcel that exists only in the new (isNew) or only in the old situation.
    void AddSpecifyRelatedRing(const std::shared_ptr<tavPolygon>& ring, const XmlNode& parent,
                               const tavPolygon& relatedParcel, bool isNew);

    // ---- Limit sizes, registry area and its difference; neighbours of every contour.
    void AddMinMaxArea(const tavPolygon& contour, const XmlNode& parent);
    void AddAreaInGKN(const tavPolygon& contour, const XmlNode& parent);
    void AddDeltaArea(const tavPolygon& contour, const XmlNode& parent);
    void AddParcelNeighboursAll(const std::shared_ptr<tavPolygon>& contour, const XmlNode& parent);

    // ---- Area blocks.
    void AddArea(const std::shared_ptr<tavPolygon>& contour, const XmlNode& parent, bool isMultiContour,
                 bool noInaccuracy);
    void AddAreaValue(const XmlNode& areaElement, double area, const QString& contourName, bool noRemark);
    void AddAreaOKS(const XmlNode& parent, double area);

    // ---- Addresses and descriptions of location. An empty prefix is replaced by strNsAdrInp,
    // and the caller's variable keeps it.
    void Location(const tavAddress& address, const XmlNode& parent, const QString& objectName,
                  const QString& elementName, QString& prefix, const QString& numberRoom = QString(),
                  bool isParcel = false, bool isShortAddress = false, bool isPropiska = false, bool isDate = false);

    // ---- Export dialog and run (frmXML, export_run.h): what the dialog's controls give the
    // writers, and the root writers the run dispatches to. The certificate, the second signature
    // and the date of works are below, with the writers that read them.
    tavSignature::CertificateRef objCertificate2;  // the combined second signature's certificate
    qint32 intCertificateEntry = 0;                // selected certificate entry: 0 no signing, 1 automatic
    // The map-plan prefixes of the newer (true) or older (false) schemas.
    void SetPrefixes(bool newSchema);
    // The document roots. Each writes, shows the remarks, saves the file at path and signs it;
    // true when the file was saved.
    bool tavSaveMPxml(const QString& path);
    bool SaveSchemaParcelsXml(const QString& path);
    bool tavSaveTPxml(const QString& path);
    bool tavSaveAIxml(const QString& path);
    bool tavSaveKPxml2014(const QString& path);
    bool tavSaveKKRxml(const QString& path);

    // ---- Documents, attached files and persons.
    // The dialog's choices the writers read: the date of works ("Дата работ"; null: none), whether
    // a certificate entry other than "[Не подписывать ЭЦП]" is chosen, the certificate once chosen
    // (kept for the whole dialog), and "Запрашивать вторую подпись".
    QDate txtDateRabot;
    bool blnSigningAsked = false;
    tavSignature::CertificateRef objCertificate;
    bool chkSign2 = false;
    // Signs one file as tavSignature::SignFile does (its arguments); the dialog keeps SignFile,
    // tests install a recording one.
    using Signer = std::function<bool(const QString& path, tavSignature::CertificateRef& certificate, bool& checkName,
                                      const QString& title, const QString& prompt, bool& second, bool showErrors,
                                      QString& errorText)>;
    Signer signer;

    // The caller's switches of the document element (Document).
    struct DocumentOptions {
        bool noMapBlock = false;          // leave out the data of a cartographic work
        QString elementName = QStringLiteral("Document");  // written as given, prefix included
        QString issueOrganName = QStringLiteral("IssueOrgan");
        QString prefix;                   // before the child names
        bool addImage = false;            // the images as applied files
        bool addSeries = false;
        bool addDesc = false;
        bool addSourcePublication = false;
        bool forDeclaration = false;      // the statement or title of a zone or boundary package
        bool isAppliedFilePDF = false;    // "AppliedFilePDF" in boundary plans above version 4
        QString neighbourName;            // the neighbour whose document this is
        bool isAppliedFileNoPDF = false;  // always "AppliedFile"
    };

    // Copies an attached file into "App" of the document's folder under prefix and the file's
    // extension, with its ".sig" beside it, signs the copy unless noSign, and answers the name the
    // document quotes ("App\doc1.pdf"); "" for an empty path or a copy that failed before its
    // name was settled. format: the extension demanded, or several between commas ("pdf,xml,zip");
    // "" any. Failures become remarks; one that leaves no name, and a format other than those
    // demanded, say that the document will not pass its schema unless `unquoted` (the caller
    // writes no name of the copy).
    QString CopyAppFile(const QString& path, const QString& prefix, qint32 maxLength, bool noSign,
                        const QString& format, bool unquoted = false);
    // The formats the newest plans' schemas take for a document's file (of the input data and of
    // the appendix), as CopyAppFile demands them.
    static const QString& NewestPlanFileFormats();
    void AddSoftware(const XmlNode& element);
    void AddDateCadastral(const XmlNode& element);
    // Signs the written file once per source file and export; sourcePath empty: always. A
    // signature that fails adds its remark.
    void SignXML(const QString& path, bool checkName, const QString& sourcePath);
    // Signs the root's own file, saved once the engineer kept the document after its remarks. What
    // that signing adds to the remarks (a signature that failed) is shown in the remarks window in
    // its turn, before the package is kept: false when the engineer then drops the document.
    bool SignKeptDocument(const QString& path, bool checkName);
    // The name prefix of an attached file: "doc" and a number, the same for the same file.
    QString AppFileName(const QString& path);

    void Document(const tavDocument& document, const XmlNode& parent, const DocumentOptions& options);
    // The input documents of documentsText (tavDocument lines joined by CR) under parent's
    // "Documents"; true when one was written. mainENK: the complex as a whole, not one contour.
    bool AddDocuments(const XmlNode& parent, const QString& documentsText, bool addSourcePublication,
                      const QString& prefix, bool forDeclaration, bool mainENK, bool isAppliedFilePDF);
    bool IsDocToIsh(const tavDocument& document, bool forDeclaration);

    void AddAppliedFile(const XmlNode& parent, const QString& filesText, const QString& containerName,
                        const QString& namePrefix);
    void NodalPointSchemes(const XmlNode& parent);
    void AddScheme(const XmlNode& parent, const QString& filesText, const QString& elementName,
                   const QString& namePrefix, const QString& label, bool tabSeparated, bool allowMany,
                   bool asAppliedFile);
    void AddAppliedFilesJPG(const XmlNode& parent, const QString& filesText, const QString& elementName,
                            const QString& namePrefix, const QString& label, bool tabSeparated);
    void AddAppendix(const XmlNode& parent, const QString& documentsText);

    // The engineer card of slot (-1: the one in force) as "Contractor" under parent. Raises 9 for
    // a slot above 11.
    void AddContractor(const XmlNode& parent, qint32 slot);
    void AddClients(const XmlNode& parent);
    void AddFIO(const XmlNode& parent, const tavClient& client, bool isDeclarant);

    // ---- Technical plan and map-plan title: characteristics of an object, levels and floor
    // plans, parts, premises and parking spaces, the survey section, intersection points,
    // redistributed parts, agreements and archive information (export_tp_*.cpp).
    //   export_tp_characteristics.cpp  previous numbers of premises, walls, year, floors, key
    //                                  parameters, names, permitted uses
    //   export_tp_levels.cpp           positions on levels, level attributes, plan images, plans
    //   export_tp_parts.cpp            parts of buildings, constructions, premises and complexes
    //   export_tp_flats.cpp            premises and parking spaces
    //   export_tp_survey.cpp           methods and accuracy of the points of a technical plan
    //   export_tp_title.cpp            intersection points, redistributed parts, agreements and
    //                                  archive information of a map-plan
    void AddPrevCadastralNumbers(const XmlNode& parent, const tavFlat& flat);
    void AddElementsConstruct(const tavPolygon& contour, const XmlNode& parent);
    void AddExploitationChar(const tavPolygon& contour, const XmlNode& parent);
    void AddFloors(const tavPolygon& contour, const XmlNode& parent);
    // wholeObject: "KeyParameters" of the object; otherwise the part's "KeyParameterSubObject".
    void AddKeyParameters(const tavPolygon& contour, const XmlNode& parent, bool wholeObject);
    void AddKeyParameters(const tavSub& part, const XmlNode& parent, bool existing);
    // The part's main characteristic of its type, area and name (for remarks).
    // A missing key parameter is remarked in works 0 and for a part being formed in any works (the
    // registry requires it of a new part).
    void AddKeyParameterSub(const QString& type, double area, const QString& name, const XmlNode& parent,
                            bool newPart);
    void AddAssignationName(const tavPolygon& contour, const XmlNode& parent);
    void AddConstructionName(const tavPolygon& contour, const XmlNode& parent);
    void AddObjectPermittedUses(const QString& uses, const XmlNode& parent);

    // levels: level lines joined by CR; label names the object in the remark on a missing
    // position, planLabel in the remark on a missing plan image (empty for parts).
    void AddLevels(const QString& levels, const XmlNode& parent, const QString& label, bool isParkingSpace,
                   const QString& planLabel);
    void AddPosition(const tavLevel& level, const XmlNode& element, const QString& planLabel);
    void AddLevelAttributes(const XmlNode& element, const tavLevel& level, bool numberRequired);
    // entry: the plan entry's fields (image path, scale).
    void AddPlanImage(const XmlNode& plan, const QStringList& entry, const tavLevel& level);
    void AddPlans(const XmlNode& parent, const tavPolygon& contour);

    // block null: the first object block of the technical plan (put into block); flat: the
    // premises whose parts are written (kind 4).
    void AddSubs(const XmlNode& parent, std::shared_ptr<tavOKS>& block, const tavFlat* flat, bool isComplexEntry);
    // The element of one part in the container; null for an existing part in registration works.
    XmlNode AddSubElement(const XmlNode& container, bool isExisting);

    // The premises (or parking spaces) of collFlats (collMM) under parent; inHouse: inside the
    // description of an apartment house.
    void AddFlat(const XmlNode& parent, bool isParking, bool inHouse);
    static QString FlatKindName(bool isParking, bool genitive);
    void AddOtherParentENK(const XmlNode& element);
    // The coordinates of the marks used (points: the ordinary points among them).
    void AddFlatMarksLocation(const XmlNode& location, const QList<std::shared_ptr<tavTochka>>& marks,
                              const std::shared_ptr<tavPolygon>& contour, bool points);

    // objectIndex: the 1-based object block to write, 0 all of them.
    void AddSurvey(const XmlNode& parent, qint32 objectIndex);
    void AddSurveyContour(const std::shared_ptr<tavPolygon>& first, const std::shared_ptr<tavPolygon>& contour,
                          const XmlNode& survey, const QString& numberText, bool& formulaMissing);
    void AddGeopointsOpredTP(const std::shared_ptr<tavPolygon>& first, const std::shared_ptr<tavPolygon>& contour,
                             const XmlNode& list, const QString& numberText);
    void AddTochnGeopointsTP(const std::shared_ptr<tavPolygon>& first, const std::shared_ptr<tavPolygon>& contour,
                             const XmlNode& list, const QString& numberText, bool& formulaMissing,
                             const QString& innerRecord, const QString& partRecord);
    void AddSurveyMarks(const XmlNode& survey, const PolygonList& contours, const std::shared_ptr<tavPolygon>& first,
                        bool& formulaMissing);

    // underground above 99: the contour's own position.
    void AddIntersection(const XmlNode& parent, const std::shared_ptr<tavPolygon>& contour, quint8 underground);
    void AddPrevWithRedistributed(const XmlNode& parent, const std::shared_ptr<tavPolygon>& contour);
    void AddCoordinations(const XmlNode& parent);
    void AddInformation(const XmlNode& parent);

private:
    QString CopyAppFileAs(const QString& path, const QString& prefix, qint32 maxLength, bool noSign,
                          const QString& format, bool keepPrefix, bool unquoted);

    // ---- Boundary-plan sections: objects on a parcel, previous numbers, specified related
    // parcels and the cadastral block (export_mp_objects.cpp, export_mp_related.cpp), input data
    // (export_mp_input_data.cpp), neighbours (export_mp_neighbours.cpp), note, encumbrance,
    // permitted uses and limit sizes (export_mp_notes.cpp), the survey (export_mp_survey.cpp).
public:
    // The objects standing on the parcel (its OldNumbersOKS) under parent. perParcel: one entry
    // per parcel led by its cadastral number (the input data); withKind: the apartment-house and
    // property-complex flags (and, in complex works, the "ObjectsRealty" list).
    void AddObjectsRealty(const XmlNode& parent, const tavPolygon& parcel, bool perParcel, bool withKind);
    // One "ObjectRealty" per record of records (old-number record lines joined by CR), or with
    // an older schema (newForm false) the previous numbers alone in "Old_Numbers" + suffix.
    void AddObjectRealty(const XmlNode& parent, const QString& records, const QString& suffix, bool newForm,
                         bool perParcel, bool withKind, const QString& parcelNumber);
    void AddOldNumber(const XmlNode& list, const tavOldNumber& record, const QString& suffix);
    // One "SpecifyRelatedParcel" (before the approximal ones) with its whole boundary; answered
    // through element.
    void AddSpecifyRelatedParcel(const XmlNode& parent, const std::shared_ptr<tavPolygon>& contour, XmlNode& element);
    // An inner contour of a document parcel that the work leaves as it was: its one parent's
    // namesakes in contours keep every point and every mean square error, or no old stretch at all.
    bool IsInnerWithoutChange(const tavPolygon& contour, const PolygonList& contours) const;
    // "CadastralBlock" = the contour's block without blanks, written also when invalid.
    void AddCadastralBlock(const XmlNode& parent, const tavPolygon& contour);

    // The input data (documentsText: tavDocument lines joined by CR): documents, geodetic bases,
    // instruments, then the source parcels' objects and registered parts (boundary plan), the
    // entries of a unified complex (mainENK) or the existing premises and parking spaces listed
    // since the last call (technical plan). noKontur is the callers' and not read here.
    void Input_Data(const XmlNode& parent, bool noKontur, bool isText, const QString& documentsText, bool mainENK);
    // Some child of list has a first child name1 with text value1 and a first child name2 with
    // text value2 (exact comparison; a missing child reads as empty).
    bool IsPairWritten(const XmlNode& list, const QString& name1, const QString& value1, const QString& name2,
                       const QString& value2) const;
    // "RelatedParcels" of one contour from its neighbour table, grouped by stretch and number.
    void AddParcelNeighbours(const tavPolygon& contour, const XmlNode& parent);
    void AddNote(const tavPolygon& contour, const XmlNode& parent);
    // skip: no "Name" or registry number element for a blank value; leaveOut: nothing at all in
    // the newest schema.
    void AddEncumbrance(const tavPolygon& contour, const XmlNode& parent, bool skip, bool leaveOut);
    // The zone's permitted uses (mapPlan: written into the MapPlan document, where they may be
    // grouped); true when a use was taken.
    bool AddPermittedUses(const tavPolygon& contour, const XmlNode& parent, bool mapPlan);
    // Limits in square metres, 0 not set; nothing when both are 0.
    void AddLimitSize(const XmlNode& parent, double minimum, double maximum);
    // The "Survey" section over the document's parcels (collPolygonsDoc) and their parts.
    void AddSurveyMP(const XmlNode& parent);
    void AddGeopointsOpred(const XmlNode& survey, const std::shared_ptr<tavPolygon>& contour, bool isMain);
    void AddTochnGeopointsParcel(const XmlNode& survey, const std::shared_ptr<tavPolygon>& contour, bool isMain);
    void AddTochnGeopointsSubParcel(const XmlNode& survey, const std::shared_ptr<tavPolygon>& part,
                                    const std::shared_ptr<tavPolygon>& parcel, bool isMain);
    void AddTochnAreaParcel(const XmlNode& survey, const std::shared_ptr<tavPolygon>& contour, bool isMain);
    void AddTochnAreaSubParcel(const XmlNode& survey, const std::shared_ptr<tavPolygon>& part, bool isMain,
                               const std::shared_ptr<tavPolygon>& parcel);
    // Already written as a specified related parcel (collSpecifyRelated); a multi-contour object
    // only when all its contours are.
    bool IsSpecifiedRelated(const tavPolygon& contour) const;

    // ---- Boundary plan and scheme of parcel layout: the roots and their parcel sections
    // (export_mp_root.cpp, export_mp_root_form.cpp, export_mp_root_specify.cpp,
    // export_mp_root_related.cpp, export_schema_parcels.cpp).
    // The boundary plan root itself (tavSaveMPxml hands over to it).
    bool tavSaveMPxml05(const QString& path);
    // "FormParcels" under parent: a "NewParcel" per formed parcel of collPolygonsDoc and, in a
    // boundary plan, a "ChangeParcel" per changed parcel. In a boundary plan parent becomes the
    // "FormParcels" element (the related parcels go into it). changedContours receives the old
    // boundaries of refined parcels met (boundary plan only). In complex works (project type 4)
    // only the "NewParcel" elements are written, with their own "Method".
    void AddFormParcels(XmlNode& parent, PolygonList& changedContours);
    // "Utilization" under parent (got, handed back through utilization) with the contour's use.
    void AddUtilization(const XmlNode& parent, const tavPolygon& contour, XmlNode& utilization);
    // The refined parcels of collPolygonsDoc. Boundary plan: "SpecifyParcel" (approximal false) or
    // "SpecifyParcelsApproximal" under parent, and parent becomes it; only the first refined
    // parcel is written unless approximal, the others go to changedContours. Complex works: parent
    // is the list element and the parcels whose IsSpecifyParcelApproximal equals approximal go in.
    void AddSpecifyParcels(XmlNode& parent, bool approximal, PolygonList& changedContours);
    // One refined unified land use (a contour of TipPod 3 with its entries) under list.
    void AddSpecifyParcelEZ(const XmlNode& list, const std::shared_ptr<tavPolygon>& contour, bool approximal);
    // One refined single or multi-contour parcel under list; spatialFlag goes to AddEntitySpatial.
    void AddSpecifyParcel(const XmlNode& list, const std::shared_ptr<tavPolygon>& contour, bool noSubParcels,
                          bool spatialFlag);
    // The parts-only section "SubParcels" under parent (boundary plans forming or refining parts).
    void AddSubParcels(const XmlNode& parent);
    // The adjacent parcels whose boundaries the work changes, from changedContours, under parent
    // (nothing when approximal); collSpecifyRelated is made anew and lists those written.
    void AddRelatedParcelsSection(const XmlNode& parent, bool approximal, const PolygonList& changedContours);
    // ---- Technical plan, inspection act, map-plans and complex works: the document roots and
    // the real-estate object (export_tp_root.cpp, export_tp_root_oks.cpp, export_ai.cpp).
    bool tavSaveTPxml03(const QString& path);
    // One real-estate object under parent: contours the block's outer contours (null: none),
    // contour the object's (normally the block's first contour), tag the object tag ("" in complex
    // works), complexCall the single real-estate complex itself, blockIndex its block's position.
    void AddOKS(const XmlNode& parent, std::shared_ptr<tavOKS>& block, const PolygonList* contours,
                const std::shared_ptr<tavPolygon>& contour, QString tag, bool apartHouse, bool noContours,
                bool complexCall, qint32 blockIndex);
    void AddOKSNumber(const XmlNode& element, const tavPolygon& contour, bool asAttribute);
    void AddOKSIdentification(const XmlNode& object, const std::shared_ptr<tavOKS>& block, const tavPolygon& contour,
                              const QString& tag, quint8 works, quint8 kind, bool errorObject, bool isEntry);
    void AddOKSBody(const XmlNode& object, std::shared_ptr<tavOKS>& block, const PolygonList* contours,
                    const std::shared_ptr<tavPolygon>& contour, bool apartHouse, bool noContours, bool complexCall,
                    bool errorObject);
    // Readiness in whole per cent, 1 to 99; 0 and 100 or more are remarked.
    void AddDegreeReadiness(const XmlNode& object, const tavPolygon& contour);
    // New, existing and removed contours of a multi-contour object, in that order.
    void AddOKSContours(const XmlNode& object, const tavOKS& block);
    void AddCompositionENK(const XmlNode& object);
    void AddOKSEntryDocuments(const XmlNode& entry, std::shared_ptr<tavOKS>& block, const tavPolygon& contour,
                              qint32 blockIndex);
    // Shows the remarks; when the user keeps the document, saves it at path and signs it.
    bool SaveRootDocument(platform::XmlDocument& doc, const QString& path);

    // ---- Map-plans and complex works (export_kp_root.cpp, export_kp_sections.cpp, export_kkr_root.cpp)
    // The outer ZoneToGKN / BoundToGKN document and the inner MapPlan / TerritoryToGKN one.
    void WriteKPOuter(platform::XmlDocument& doc, const std::shared_ptr<tavPolygon>& first);
    void WriteKPInner(platform::XmlDocument& doc, const std::shared_ptr<tavPolygon>& first, const PolygonList& contours);
    void AddKPDeclarant(const XmlNode& root);
    // The object's area and tolerance (hectares from 1,000,000 square metres).
    void AddKPArea(const XmlNode& parent);
    void AddKPTail(const XmlNode& root);
    // Software, GUID and the title's customers, contractor and agreements of an inner document.
    XmlNode AddKPInnerTitle(const XmlNode& root);
    // The summary of replaced point methods and accuracies; with contoursAndLimits also the
    // contours' methods and accuracies over the limit (boundary plan, complex works), with
    // coordSystems the coordinate-system flags.
    void AddPointRemarks(bool contoursAndLimits, bool coordSystems);
    // The zone (boundary) section under parent, handed back in zoneElement (boundElement) except
    // for state 2; withMapPlan: in the outer document, with the reference to the inner one.
    // state: 0 new, 1 changed, 2 archive.
    void AddZone(const std::shared_ptr<tavPolygon>& contour, const XmlNode& parent, XmlNode& zoneElement,
                 bool withMapPlan, quint8 state);
    void AddCulturals(const XmlNode& specialZone, const QString& culturals);
    // prefix + "Description" under the zone or boundary section: the object's name.
    void AddObjectName(const XmlNode& section, const QString& prefix);
    void AddBound(const std::shared_ptr<tavPolygon>& contour, const XmlNode& parent, XmlNode& boundElement,
                  bool withMapPlan, quint8 state, const QString& elementName);
    void AddMapPlanDocument(const XmlNode& parent, const tavPolygon& contour);
    // Without approval particulars: [position. ]full name[. organisation] of the engineer in force.
    static QString DefaultIssueOrgan();
    // The explanatory note of complex works under the root.
    void AddKKRExplanatoryNote(const XmlNode& root);
    // ---- Related parcels' insertion point (export_mp_root_related.cpp)
    // A new empty "SpecifyRelatedParcel" under parent, before its first "SpecifyParcelApproximal"
    // (last when there is none). While AddRelatedParcelsSection writes into parent that place is
    // kept for the section instead of being searched for among everything written so far.
    XmlNode InsertSpecifyRelatedParcel(const XmlNode& parent);

private:
    struct RelatedPlace {
        XmlNode section;  // the related parcels' section being written; null outside it
        XmlNode anchor;   // its first "SpecifyParcelApproximal"; null while there is none
    };
    RelatedPlace relatedPlace_;

    // The project's neighbours by their list text, built once a document (StartDocument drops
    // it): every contour's table rows look their neighbours up in it.
    struct NeighbourIndex;
    std::shared_ptr<NeighbourIndex> neighbourIndex_;
    const NeighbourIndex& NeighboursByListText();
};
