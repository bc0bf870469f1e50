#include "settings/xsd_dictionaries.h"

#include <QHash>
#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "common/dictionaries.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "platform/paths.h"
#include "platform/xml.h"
#include "settings/xsd_files.h"

namespace tavXSD {

namespace {

struct CachedRows {
    FileStamp stamp;
    QString rows;  // without the dash row
};

// The start reads the dictionaries on a thread of its own (PrefetchDictionaries): the cache is
// used under this lock.
std::mutex& RowsCacheLock() {
    static std::mutex lock;
    return lock;
}

QHash<QString, CachedRows>& RowsCache() {
    static QHash<QString, CachedRows> cache;
    return cache;
}

QString OneLine(QString text) {
    text.replace(u'\t', u' ');
    text.replace(u'\r', u' ');
    return text;
}

// The schema elements are found by walking the children rather than by XPath: a dictionary
// holds thousands of enumerations, and a path query for each one's text cost more than the parse.
const QString& XsdNamespace() {
    static const QString ns = QStringLiteral("http://www.w3.org/2001/XMLSchema");
    return ns;
}

bool IsXsdElement(const platform::XmlNode& n, QLatin1StringView local) {
    return n.isElement() && n.localName() == local && n.namespaceUri() == XsdNamespace();
}

platform::XmlNode XsdChild(const platform::XmlNode& parent, QLatin1StringView local) {
    for (platform::XmlNode c = parent.firstChild(); c; c = c.nextSibling())
        if (IsXsdElement(c, local)) return c;
    return {};
}

QString ParseRows(const QString& path, const QString& typeName) {
    platform::XmlDocument doc;
    if (!doc.load(path)) return QString();
    const platform::XmlNode schema = doc.documentElement();
    if (!IsXsdElement(schema, QLatin1StringView("schema"))) return QString();
    platform::XmlNode restriction;
    if (typeName.isEmpty()) {
        // The first restriction of a simple type of the schema.
        for (platform::XmlNode c = schema.firstChild(); c && !restriction; c = c.nextSibling())
            if (IsXsdElement(c, QLatin1StringView("simpleType"))) restriction = XsdChild(c, QLatin1StringView("restriction"));
    } else {
        for (const platform::XmlNode& child : schema.childElements()) {
            if (child.attribute(QStringLiteral("name")) == typeName) {
                restriction = child.firstChildElement(QStringLiteral("xs:restriction"));
                break;
            }
        }
    }
    QString rows;
    for (platform::XmlNode e = restriction ? restriction.firstChild() : platform::XmlNode(); e; e = e.nextSibling()) {
        if (!IsXsdElement(e, QLatin1StringView("enumeration"))) continue;
        const platform::XmlNode text = XsdChild(XsdChild(e, QLatin1StringView("annotation")), QLatin1StringView("documentation"));
        if (text.isNull()) continue;
        if (!rows.isEmpty()) rows += u'\r';
        rows += OneLine(text.text()) + u'\t' + OneLine(e.attribute(QStringLiteral("value")));
    }
    return rows;
}

QString DefaultFolder(const DictionaryOptions& o) {
    const quint8 type = Servis::project().bytProjectType;
    const QString version = o.version.isEmpty() ? Servis::GetVersionSchema() : o.version;
    QString folder = QStringLiteral("MP/XSD") + version;
    if (!o.noDefaultFolders) {
        if (type == 1 || o.technicalPlan) folder = QStringLiteral("TP/XSDTP") + Servis::GetVersionSchemaTP();
        if ((type == 3 || o.mapPlan) && !o.technicalPlan) folder = QStringLiteral("KP/XSDKP02");
    }
    return folder;
}

}  // namespace

QString ReadDictionaryXSD(const QString& name, const DictionaryOptions& options) {
    try {
        const QString folder = options.folder.isEmpty() ? DefaultFolder(options) : options.folder;
        const QString path = ResolveXsdPath(folder + u'/' + name + QStringLiteral(".xsd"));
        if (path.isEmpty()) return QString();
        const FileStamp stamp = StampOf(path);
        const QString key = path + u'\n' + options.typeName;
        const std::lock_guard<std::mutex> hold(RowsCacheLock());
        auto& cache = RowsCache();
        auto it = cache.find(key);
        if (it == cache.end() || !(it->stamp == stamp)) it = cache.insert(key, {stamp, ParseRows(path, options.typeName)});
        if (it->rows.isEmpty()) return QString();
        return options.dashRow ? QStringLiteral("-\t-\r") + it->rows : it->rows;
    } catch (...) {
        return QString();
    }
}

namespace {

// What the tables read depends on, taken from the project and the settings on the calling thread:
// building the tables from it reads only the schema files.
struct LoadInputs {
    quint8 type = 0;
    bool zone = false;
    quint8 vs = 0;
    QString mpVersion;
    bool newSchema = false;
    bool kpV2 = false;
    bool planDocument = false;
    bool registryAddresses = false;  // the address tables of the registry's own classifier
    QString defaultFolder;           // the folder of the dictionaries read without one

    bool operator==(const LoadInputs&) const = default;
};

LoadInputs InputsOf(quint8 projectType, quint8 zoneFlag) {
    using namespace Servis;
    const Project& p = project();
    LoadInputs in;
    in.type = projectType == kCurrent ? p.bytProjectType : projectType;
    in.zone = zoneFlag == kCurrent ? IsKPZone() : zoneFlag != 0;
    // Before the settings are read the boundary-plan version is 0; the default folders then
    // take the version of setting 1, without touching the setting itself.
    in.vs = settings().bytVersionSchema;
    in.mpVersion = VersionSchemaText(in.vs == 0 ? 1 : in.vs);
    in.newSchema = IsNewSchema();
    in.kpV2 = IsKPVersion2();
    in.planDocument = IsPlanDocument();
    in.registryAddresses = in.planDocument || in.type == 2 || in.type == 3 || IsAktObsled() || IsKKR();
    DictionaryOptions o;
    o.version = in.mpVersion;
    in.defaultFolder = DefaultFolder(o);
    return in;
}

using Table = Array2D Dictionaries::*;
using TableSet = std::vector<Table>;

// The tables of the input; with only, just those (the others empty).
Dictionaries BuildDictionaries(const LoadInputs& in, const TableSet* only = nullptr) {
    // Some fifty files in a dozen folders: each folder is looked up once.
    const XsdLookupBatch batch;
    using D = Dictionaries;
    auto read = [&](Array2D D::* table, const QString& folder, const char* name, bool dash = false) {
        if (only && std::find(only->begin(), only->end(), table) == only->end()) return Array2D();
        DictionaryOptions o;
        o.dashRow = dash;
        o.folder = folder.isEmpty() ? in.defaultFolder : folder;
        o.version = in.mpVersion;
        return Servis::StringToArray2D(ReadDictionaryXSD(QString::fromLatin1(name), o), QStringLiteral("\r"),
                                       QStringLiteral("\t"));
    };
    const quint8 type = in.type;
    const quint8 vs = in.vs;
    const bool zone = in.zone;
    const bool newSchema = in.newSchema;
    const bool kpV2 = in.kpV2;

    const QString mp04 = QStringLiteral("MP/XSD04");
    const QString kp03 = QStringLiteral("KP/XSDKP03/SchemaCommon");
    const QString kp05 = QStringLiteral("KP/XSDKP05/SchemaCommon");
    const QString tp02 = QStringLiteral("TP/XSDTP02");
    const QString tp03 = QStringLiteral("TP/XSDTP03");
    const QString tp06 = QStringLiteral("TP/XSDTP06");

    Dictionaries d;
    d.dicDocumentsMP = (vs >= 3 && vs <= 5) ? read(&D::dicDocumentsMP, QStringLiteral("MP/XSD05"), "dAllDocuments_v02")
                                            : read(&D::dicDocumentsMP, mp04, "dAllDocuments");
    d.dicDocumentsKP = read(&D::dicDocumentsKP, kp03, "dAllDocuments_v02");
    d.dicDocumentsKP2 = read(&D::dicDocumentsKP2, kp05, "dAllDocuments_v03");
    d.dicDocumentsKKR = read(&D::dicDocumentsKKR, QStringLiteral("KKR/XSDKKR01"), "dAllDocuments_v04");
    d.dicDocumentsTP = read(&D::dicDocumentsTP, tp06, "dAllDocuments_v05");
    if (type == 3) d.dicRegions = read(&D::dicRegions, kp03, "dRegionsRF_v01");
    else if (newSchema) d.dicRegions = read(&D::dicRegions, tp06, "dRegionsRF_v02");
    else d.dicRegions = read(&D::dicRegions, mp04, "dRegionsRF");
    d.dicRegionsSK = read(&D::dicRegionsSK, QStringLiteral("SchemaCommon"), "dRegionsRF_SK");
    // The coordinate systems' own region list is not in every schema package: the regions of the
    // documents stand in, so that a system's region can still be chosen.
    if (d.dicRegionsSK.Rows() == 0) d.dicRegionsSK = read(&D::dicRegionsSK, mp04, "dRegionsRF");
    if (kpV2) {
        d.dicLocationLevel1 = read(&D::dicLocationLevel1, kp05, "dLocation_v01");
        d.dicLocationLevel2 = d.dicLocationLevel1;
        d.dicLocationLevel3 = zone ? d.dicLocationLevel1 : read(&D::dicLocationLevel3, kp03, "dLocationLevel3_v01");
        d.dicApartment = read(&D::dicApartment, kp05, "dApartment_v02");
    } else {
        d.dicLocationLevel1 = read(&D::dicLocationLevel1, mp04, "dLocationLevel1");
        d.dicLocationLevel2 = read(&D::dicLocationLevel2, mp04, "dLocationLevel2");
        d.dicLocationLevel3 = read(&D::dicLocationLevel3, mp04, "dLocationLevel3");
        d.dicApartment = read(&D::dicApartment, mp04, "dApartment");
    }
    d.dicSovietVillage = read(&D::dicSovietVillage, mp04, "dSovietVillage");
    d.dicUrbanDistrict = read(&D::dicUrbanDistrict, mp04, "dUrbanDistrict");
    d.dicAssBuilding = newSchema ? read(&D::dicAssBuilding, tp06, "dAssBuilding_v02", true) : read(&D::dicAssBuilding, tp02, "dAss_b", true);
    d.dicAssFlat = read(&D::dicAssFlat, tp02, "dAss_f", true);
    d.dicTypeStorey = read(&D::dicTypeStorey, tp03, "dTypeStorey_v01");
    if (in.registryAddresses) {
        d.dicDistrict = read(&D::dicDistrict, kp03, "dDistrict_v01");
        d.dicCity = read(&D::dicCity, kp03, "dCity_v01");
        d.dicStreets = read(&D::dicStreets, kp03, "dStreets_v01");
        d.dicInhabitedLocalities = read(&D::dicInhabitedLocalities, kp03, "dInhabitedLocalities_v01");
    } else {
        d.dicDistrict = read(&D::dicDistrict, QString(), "dDistrict");
        d.dicCity = read(&D::dicCity, QString(), "dCity");
        d.dicStreets = read(&D::dicStreets, QString(), "dStreets");
        d.dicInhabitedLocalities = read(&D::dicInhabitedLocalities, QString(), "dInhabitedLocalities");
    }
    d.dicWall = read(&D::dicWall, tp02, "dWall");
    d.dicOldNumber = newSchema ? read(&D::dicOldNumber, tp06, "dOldNumber_v02") : read(&D::dicOldNumber, tp02, "dOld_Number");
    d.dicMethodFormation = read(&D::dicMethodFormation, tp02, "dMethod_Formation", true);
    d.dicMethod = read(&D::dicMethod, QStringLiteral("KKR/XSDKKR01"), "dMethod_v02");
    d.dicTypeParameter = in.planDocument ? read(&D::dicTypeParameter, tp03, "dTypeParameter_v01", true) : read(&D::dicTypeParameter, tp02, "dType_Parameter", true);
    d.dicTypeParameterSub = read(&D::dicTypeParameterSub, newSchema ? tp06 : tp03, "dTypeParameterSub_v01", true);
    const QString kp02 = QStringLiteral("KP/XSDKP02");  // the map-plan's default folder
    d.dicCurrentChanges = read(&D::dicCurrentChanges, kp02, "dCurrentChanges");
    d.dicZoneInp = read(&D::dicZoneInp, kp05, "dZoneInp_v02");
    d.dicZone = kpV2 ? d.dicZoneInp : read(&D::dicZone, kp02, "dZone");
    d.dicGovernanceCode = read(&D::dicGovernanceCode, kp02, "dGovernance_Code");
    d.dicGeopointOpred = read(&D::dicGeopointOpred, kp03, "dGeopointOpred_v01");
    d.dicForestUse = read(&D::dicForestUse, mp04, "dForest_Use", true);
    d.dicForestCategoryProtective = read(&D::dicForestCategoryProtective, QStringLiteral("MP/XSD08"), "dForestCategoryProtective_v01", true);
    d.dicForestEncumbrances = read(&D::dicForestEncumbrances, QStringLiteral("MP/XSD08"), "dForestEncumbrances_v01", true);
    d.dicReqDocuments = read(&D::dicReqDocuments, QStringLiteral("REQ/V17_CR_ZC"), "dAllDocuments");
    d.dicReqDocuments3 = read(&D::dicReqDocuments3, QStringLiteral("REQ/RequestGKN_v03/SchemaCommon"), "dAllDocuments_v02");
    d.dicReqDocuments4 = read(&D::dicReqDocuments4, QStringLiteral("REQ/RequestGKN_v04/SchemaCommon"), "dAllDocuments_v03");
    d.dicWayReception = read(&D::dicWayReception, QStringLiteral("REQ/RequestGKN_v03/SchemaCommon"), "dWayReception");
    d.dicReqGovernanceCode = read(&D::dicReqGovernanceCode, QStringLiteral("REQ/V17_CR_ZC"), "dGovernance_Code");
    d.dicDocumentsIA = read(&D::dicDocumentsIA, QStringLiteral("IA/XSDIA/SchemaCommon"), "dAllDocuments_v01");
    d.dicUtilizations = kpV2 ? read(&D::dicUtilizations, kp05, "dAllowedUse_v02") : read(&D::dicUtilizations, kp03, "dUtilizations_v01", true);
    d.dicStates = read(&D::dicStates, QStringLiteral("SchemaCommon"), "dStates_v01");
    d.dicEncumbrances = read(&D::dicEncumbrances, QStringLiteral("MP/XSD05"), "dEncumbrances_v02", true);
    d.dicAllowedUse = newSchema ? read(&D::dicAllowedUse, QStringLiteral("MP/XSD08"), "dAllowedUse_v02")
                                : read(&D::dicAllowedUse, QStringLiteral("MP/XSD06"), "dAllowedUse_v01");
    d.dicRealty = read(&D::dicRealty, QStringLiteral("REQ/RequestGKN_v04/SchemaCommon"), "dRealty_v02");
    d.dicCategoryOKN = read(&D::dicCategoryOKN, kp05, "dCategoryOKN_v01");
    d.dicSpecialTypeFlat = read(&D::dicSpecialTypeFlat, tp06, "dSpecialTypeFlat_v01", true);
    d.dicNetworkPoints = read(&D::dicNetworkPoints, tp06, "dNetworkPoints_v01");

    return d;
}

// The tables read on a thread of their own: those of a PrefetchDictionaries for the next
// LoadDictionaries, or the rest of the start's load (LoadStartDictionaries).
struct DictionaryPrefetch {
    std::mutex lock;  // the members below, between the thread that waits and the one that starts
    std::thread worker;
    LoadInputs inputs;
    Dictionaries result;
    bool read = false;           // result holds the thread's read (none when that failed)
    bool startPending = false;   // the start's load is not in yet
    Table documents = nullptr;   // its document-kind table
    ~DictionaryPrefetch() {
        if (worker.joinable()) worker.join();
    }
};

DictionaryPrefetch& Prefetch() {
    static DictionaryPrefetch prefetch;
    return prefetch;
}

void StartWorker(DictionaryPrefetch& f) {
    // The cache and its lock outlive the prefetch (made first, destroyed after it), whose thread
    // fills the cache.
    RowsCacheLock();
    RowsCache();
    f.read = false;
    // Nothing may leave the thread, which would end the program: a read that fails there is read
    // again on the thread that takes the tables, where its failure is the command's to tell.
    f.worker = std::thread([&f] {
        try {
            f.result = BuildDictionaries(f.inputs);
            f.read = true;
        } catch (...) {
        }
    });
}

// The document-kind table SelectDocumentsDictionary copies into dicDocuments.
Table DocumentsTableOf(quint8 projectType, quint8 worksKind) {
    using namespace Servis;
    const Project& p = project();
    const quint8 type = projectType == kCurrent ? p.bytProjectType : projectType;
    quint8 kind = worksKind;
    if (kind == kCurrent) kind = type == 1 ? p.bytCodeTypeTP : (type == 3 ? p.bytVisitPurpose : p.bytVidRabot);
    if (IsKKR()) return &Dictionaries::dicDocumentsKKR;
    if (IsNewSchema()) return &Dictionaries::dicDocumentsTP;
    if (type == 1 && kind == 3) return &Dictionaries::dicDocumentsIA;
    if (type == 3 && IsKPZoneVersion2()) return &Dictionaries::dicDocumentsKP2;
    if (type == 3 || IsPlanDocument()) return &Dictionaries::dicDocumentsKP;
    return &Dictionaries::dicDocumentsMP;
}

// The rest of the start's load, once: from its thread, or read here when none was started or
// its read failed.
Dictionaries FinishStartLoad() {
    DictionaryPrefetch& f = Prefetch();
    const std::lock_guard<std::mutex> hold(f.lock);
    if (f.worker.joinable()) f.worker.join();
    if (!f.read) f.result = BuildDictionaries(f.inputs);
    f.read = false;
    f.startPending = false;
    Dictionaries d = std::move(f.result);
    f.result = {};
    d.dicDocuments = d.*f.documents;
    return d;
}

}  // namespace

void PrefetchDictionaries() {
    DictionaryPrefetch& f = Prefetch();
    const std::lock_guard<std::mutex> hold(f.lock);
    if (f.worker.joinable() || f.startPending) return;
    f.inputs = InputsOf(kCurrent, kCurrent);
    StartWorker(f);
}

void LoadStartDictionaries() {
    // A load still pending is finished first.
    (void)dicts();
    const LoadInputs in = InputsOf(kCurrent, kCurrent);
    const Table documents = DocumentsTableOf(kCurrent, kCurrent);
    DictionaryPrefetch& f = Prefetch();
    {
        const std::lock_guard<std::mutex> hold(f.lock);
        if (f.worker.joinable()) f.worker.join();
        f.result = {};
        f.read = false;
        f.inputs = in;
        f.documents = documents;
        f.startPending = true;
    }
    // What the start reads before its window is shown: the first codes of a new address (the
    // settings' addresses, the new project's), a new contour's defaults, and the document-kind
    // table the missing-schemas line looks at.
    const TableSet first{&Dictionaries::dicApartment,     &Dictionaries::dicLocationLevel1, &Dictionaries::dicLocationLevel2,
                         &Dictionaries::dicLocationLevel3, &Dictionaries::dicSovietVillage,  &Dictionaries::dicUrbanDistrict,
                         &Dictionaries::dicAssBuilding,    &Dictionaries::dicTypeParameter,  &Dictionaries::dicMethodFormation,
                         documents};
    Dictionaries d = BuildDictionaries(in, &first);
    d.dicDocuments = d.*documents;
    dicts() = std::move(d);
    SetPendingDictionaries(&FinishStartLoad);
}

void StartPendingDictionaries() {
    DictionaryPrefetch& f = Prefetch();
    const std::lock_guard<std::mutex> hold(f.lock);
    if (!f.startPending || f.worker.joinable()) return;
    StartWorker(f);
}

void LoadDictionaries(quint8 projectType, quint8 worksKind, quint8 zoneFlag) {
    // The start's load still pending is finished first: this one replaces it.
    (void)dicts();
    const LoadInputs in = InputsOf(projectType, zoneFlag);
    DictionaryPrefetch& f = Prefetch();
    std::optional<Dictionaries> prefetched;
    {
        // A prefetch still under way is waited for in any case: it fills the rows cache.
        const std::lock_guard<std::mutex> hold(f.lock);
        if (f.worker.joinable()) {
            f.worker.join();
            if (f.inputs == in && f.read) prefetched = std::move(f.result);
            f.read = false;
        }
        f.result = {};
    }
    dicts() = prefetched ? std::move(*prefetched) : BuildDictionaries(in);
    SelectDocumentsDictionary(projectType, worksKind);
}

QString MissingSchemasMessage() {
    if (dicts().dicDocuments.Rows() > 0) return QString();
    QStringList roots = XsdRoots();
    if (roots.isEmpty()) roots << platform::joinPath(platform::programFolder(), QStringLiteral("XSD"));
    return QStringLiteral("В папке %1 нет XSD-схем Росреестра для текущего вида документа: списки классификаторов "
                          "пусты. Поместите пакет схем Росреестра в папку %2 и перезапустите программу.")
        .arg(roots.join(QStringLiteral(" и ")), UserXsdFolder());
}

void SelectDocumentsDictionary(quint8 projectType, quint8 worksKind) {
    Dictionaries& d = dicts();
    d.dicDocuments = d.*DocumentsTableOf(projectType, worksKind);
}

bool CheckAddressType(const QString& code, const Array2D& table, QString& remarks, const QString& context) {
    if (Servis::IsNewSchema()) return true;
    for (qsizetype i = 0; i < table.Rows(); ++i)
        if (table.At(i, 1) == code) return true;
    remarks += QStringLiteral("Некорректный тип адреса ('") + code + QStringLiteral("') для значения: ") + context +
               QStringLiteral("\r\n");
    return false;
}

}  // namespace tavXSD

namespace Servis {

OrderedCollection<QString> GetMetodColl() {
    tavXSD::DictionaryOptions o;
    o.dashRow = true;
    o.folder = QStringLiteral("KP/XSDKP03/SchemaCommon");
    const QString text = tavXSD::ReadDictionaryXSD(QStringLiteral("dGeopointOpred_v01"), o);
    if (text.isEmpty())
        Raise(Err::FileNotFound, QStringLiteral("Справочник способов определения координат (dGeopointOpred_v01) не найден"));
    OrderedCollection<QString> methods;
    for (const QString& row : text.split(u'\r')) methods.Add(row.section(u'\t', 0, 0));
    if (IsMP()) methods.Add(QStringLiteral("[Без метода]"));
    return methods;
}

}  // namespace Servis
