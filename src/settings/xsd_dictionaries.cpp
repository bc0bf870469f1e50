#include "settings/xsd_dictionaries.h"

#include <QHash>

#include "common/dictionaries.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "platform/xml.h"
#include "settings/xsd_files.h"

namespace tavXSD {

namespace {

struct CachedRows {
    FileStamp stamp;
    QString rows;  // without the dash row
};

QHash<QString, CachedRows>& RowsCache() {
    static QHash<QString, CachedRows> cache;
    return cache;
}

QString OneLine(QString text) {
    text.replace(u'\t', u' ');
    text.replace(u'\r', u' ');
    return text;
}

QString ParseRows(const QString& path, const QString& typeName) {
    platform::XmlDocument doc;
    if (!doc.load(path)) return QString();
    platform::XmlNode restriction;
    if (typeName.isEmpty()) {
        restriction = doc.selectSingleNode(QStringLiteral("xs:schema/xs:simpleType/xs:restriction"));
    } else {
        const platform::XmlNode schema = doc.selectSingleNode(QStringLiteral("xs:schema"));
        for (const platform::XmlNode& child : schema.childElements()) {
            if (child.attribute(QStringLiteral("name")) == typeName) {
                restriction = child.firstChildElement(QStringLiteral("xs:restriction"));
                break;
            }
        }
    }
    QString rows;
    for (const platform::XmlNode& e : restriction.childElements(QStringLiteral("xs:enumeration"))) {
        const platform::XmlNode text = e.selectSingleNode(QStringLiteral("xs:annotation/xs:documentation"));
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
        auto& cache = RowsCache();
        auto it = cache.find(key);
        if (it == cache.end() || !(it->stamp == stamp)) it = cache.insert(key, {stamp, ParseRows(path, options.typeName)});
        if (it->rows.isEmpty()) return QString();
        return options.dashRow ? QStringLiteral("-\t-\r") + it->rows : it->rows;
    } catch (...) {
        return QString();
    }
}

void LoadDictionaries(quint8 projectType, quint8 worksKind, quint8 zoneFlag) {
    using namespace Servis;
    const Project& p = project();
    const quint8 type = projectType == kCurrent ? p.bytProjectType : projectType;
    const bool zone = zoneFlag == kCurrent ? IsKPZone() : zoneFlag != 0;
    // Before the settings are read the boundary-plan version is 0; the default folders then
    // take the version of setting 1, without touching the setting itself.
    const quint8 vs = settings().bytVersionSchema;
    const QString mpVersion = VersionSchemaText(vs == 0 ? 1 : vs);

    auto read = [&](const QString& folder, const char* name, bool dash = false) {
        DictionaryOptions o;
        o.dashRow = dash;
        o.folder = folder;
        o.version = mpVersion;
        return StringToArray2D(ReadDictionaryXSD(QString::fromLatin1(name), o), QStringLiteral("\r"),
                               QStringLiteral("\t"));
    };

    const QString mp04 = QStringLiteral("MP/XSD04");
    const QString kp03 = QStringLiteral("KP/XSDKP03/SchemaCommon");
    const QString kp05 = QStringLiteral("KP/XSDKP05/SchemaCommon");
    const QString tp02 = QStringLiteral("TP/XSDTP02");
    const QString tp03 = QStringLiteral("TP/XSDTP03");
    const QString tp06 = QStringLiteral("TP/XSDTP06");
    const bool newSchema = IsNewSchema();
    const bool kpV2 = IsKPVersion2();

    Dictionaries d;
    d.dicDocumentsMP = (vs >= 3 && vs <= 5) ? read(QStringLiteral("MP/XSD05"), "dAllDocuments_v02")
                                            : read(mp04, "dAllDocuments");
    d.dicDocumentsKP = read(kp03, "dAllDocuments_v02");
    d.dicDocumentsKP2 = read(kp05, "dAllDocuments_v03");
    d.dicDocumentsKKR = read(QStringLiteral("KKR/XSDKKR01"), "dAllDocuments_v04");
    d.dicDocumentsTP = read(tp06, "dAllDocuments_v05");
    if (type == 3) d.dicRegions = read(kp03, "dRegionsRF_v01");
    else if (newSchema) d.dicRegions = read(tp06, "dRegionsRF_v02");
    else d.dicRegions = read(mp04, "dRegionsRF");
    d.dicRegionsSK = read(QStringLiteral("SchemaCommon"), "dRegionsRF_SK");
    if (kpV2) {
        d.dicLocationLevel1 = read(kp05, "dLocation_v01");
        d.dicLocationLevel2 = d.dicLocationLevel1;
        d.dicLocationLevel3 = zone ? d.dicLocationLevel1 : read(kp03, "dLocationLevel3_v01");
        d.dicApartment = read(kp05, "dApartment_v02");
    } else {
        d.dicLocationLevel1 = read(mp04, "dLocationLevel1");
        d.dicLocationLevel2 = read(mp04, "dLocationLevel2");
        d.dicLocationLevel3 = read(mp04, "dLocationLevel3");
        d.dicApartment = read(mp04, "dApartment");
    }
    d.dicSovietVillage = read(mp04, "dSovietVillage");
    d.dicUrbanDistrict = read(mp04, "dUrbanDistrict");
    d.dicAssBuilding = newSchema ? read(tp06, "dAssBuilding_v02", true) : read(tp02, "dAss_b", true);
    d.dicAssFlat = read(tp02, "dAss_f", true);
    d.dicTypeStorey = read(tp03, "dTypeStorey_v01");
    if (IsPlanDocument() || type == 2 || type == 3 || IsAktObsled() || IsKKR()) {
        d.dicDistrict = read(kp03, "dDistrict_v01");
        d.dicCity = read(kp03, "dCity_v01");
        d.dicStreets = read(kp03, "dStreets_v01");
        d.dicInhabitedLocalities = read(kp03, "dInhabitedLocalities_v01");
    } else {
        d.dicDistrict = read(QString(), "dDistrict");
        d.dicCity = read(QString(), "dCity");
        d.dicStreets = read(QString(), "dStreets");
        d.dicInhabitedLocalities = read(QString(), "dInhabitedLocalities");
    }
    d.dicWall = read(tp02, "dWall");
    d.dicOldNumber = newSchema ? read(tp06, "dOldNumber_v02") : read(tp02, "dOld_Number");
    d.dicMethodFormation = read(tp02, "dMethod_Formation", true);
    d.dicMethod = read(QStringLiteral("KKR/XSDKKR01"), "dMethod_v02");
    d.dicTypeParameter = IsPlanDocument() ? read(tp03, "dTypeParameter_v01", true) : read(tp02, "dType_Parameter", true);
    d.dicTypeParameterSub = read(newSchema ? tp06 : tp03, "dTypeParameterSub_v01", true);
    const QString kp02 = QStringLiteral("KP/XSDKP02");  // the map-plan's default folder
    d.dicCurrentChanges = read(kp02, "dCurrentChanges");
    d.dicZoneInp = read(kp05, "dZoneInp_v02");
    d.dicZone = kpV2 ? d.dicZoneInp : read(kp02, "dZone");
    d.dicGovernanceCode = read(kp02, "dGovernance_Code");
    d.dicGeopointOpred = read(kp03, "dGeopointOpred_v01");
    d.dicForestUse = read(mp04, "dForest_Use", true);
    d.dicForestCategoryProtective = read(QStringLiteral("MP/XSD08"), "dForestCategoryProtective_v01", true);
    d.dicForestEncumbrances = read(QStringLiteral("MP/XSD08"), "dForestEncumbrances_v01", true);
    d.dicReqDocuments = read(QStringLiteral("REQ/V17_CR_ZC"), "dAllDocuments");
    d.dicReqDocuments3 = read(QStringLiteral("REQ/RequestGKN_v03/SchemaCommon"), "dAllDocuments_v02");
    d.dicReqDocuments4 = read(QStringLiteral("REQ/RequestGKN_v04/SchemaCommon"), "dAllDocuments_v03");
    d.dicWayReception = read(QStringLiteral("REQ/RequestGKN_v03/SchemaCommon"), "dWayReception");
    d.dicReqGovernanceCode = read(QStringLiteral("REQ/V17_CR_ZC"), "dGovernance_Code");
    d.dicDocumentsIA = read(QStringLiteral("IA/XSDIA/SchemaCommon"), "dAllDocuments_v01");
    d.dicUtilizations = kpV2 ? read(kp05, "dAllowedUse_v02") : read(kp03, "dUtilizations_v01", true);
    d.dicStates = read(QStringLiteral("SchemaCommon"), "dStates_v01");
    d.dicEncumbrances = read(QStringLiteral("MP/XSD05"), "dEncumbrances_v02", true);
    d.dicAllowedUse = newSchema ? read(QStringLiteral("MP/XSD08"), "dAllowedUse_v02")
                                : read(QStringLiteral("MP/XSD06"), "dAllowedUse_v01");
    d.dicRealty = read(QStringLiteral("REQ/RequestGKN_v04/SchemaCommon"), "dRealty_v02");
    d.dicCategoryOKN = read(kp05, "dCategoryOKN_v01");
    d.dicSpecialTypeFlat = read(tp06, "dSpecialTypeFlat_v01", true);
    d.dicNetworkPoints = read(tp06, "dNetworkPoints_v01");

    dicts() = std::move(d);
    SelectDocumentsDictionary(projectType, worksKind);
}

void SelectDocumentsDictionary(quint8 projectType, quint8 worksKind) {
    using namespace Servis;
    const Project& p = project();
    const quint8 type = projectType == kCurrent ? p.bytProjectType : projectType;
    quint8 kind = worksKind;
    if (kind == kCurrent) kind = type == 1 ? p.bytCodeTypeTP : (type == 3 ? p.bytVisitPurpose : p.bytVidRabot);
    Dictionaries& d = dicts();
    if (IsKKR()) d.dicDocuments = d.dicDocumentsKKR;
    else if (IsNewSchema()) d.dicDocuments = d.dicDocumentsTP;
    else if (type == 1 && kind == 3) d.dicDocuments = d.dicDocumentsIA;
    else if (type == 3 && IsKPZoneVersion2()) d.dicDocuments = d.dicDocumentsKP2;
    else if (type == 3 || IsPlanDocument()) d.dicDocuments = d.dicDocumentsKP;
    else d.dicDocuments = d.dicDocumentsMP;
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
