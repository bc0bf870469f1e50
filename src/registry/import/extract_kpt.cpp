// The cadastral plan of territory (kind 9, KPT) and the older regional cadastral extract (kind 3,
// Region_Cadastr, with and without "Version"): the parcels, realty objects, zones, boundaries,
// block boundaries and geodetic points of every block.
//
// An object's further rings are kept aside while it is read and go into the project after it or
// before it as the object asks, each by an append: inserting the object in front of rings already
// in the project would walk the collection's key index once per object.

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "common/text.h"
#include "model/records/ish_punkt.h"
#include "registry/import/extract_objects.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"
#include "registry/import/source_document.h"
#include "settings/setting_file.h"
#include "settings/xsd_dictionaries.h"

namespace tavXML {

namespace {

bool KptOption(const char* key, const char* defaultValue) {
    return GetSettingXML(QStringLiteral("ImportXML"), QLatin1String(key), QLatin1String(defaultValue)).trimmed() ==
           QStringLiteral("1");
}

// One object of the plan: its main contour (not yet in the project) and its further rings.
struct KptObject {
    std::shared_ptr<tavPolygon> main;
    PolygonList rings;
};

// A coordinate of a spatial description: missing or no number fails the object.
double KptCoordinate(const XmlNode& ordinate, const QString& name, const QString& pointName) {
    const QString text = ordinate.attribute(name).trimmed();
    double value = 0;
    if (text.isEmpty() || !Servis::TryStrToDbl(text, value))
        Servis::Raise(Err::TypeMismatch, QStringLiteral("Точка ") + pointName + QStringLiteral(": координата ") + name +
                                             QStringLiteral(" не число"));
    return tavTochka::CheckedCoordinate(value, pointName);
}

std::shared_ptr<tavTochka> KptPoint(ImportContext& context, const XmlNode& unit) {
    const auto& s = Servis::settings();
    const QString& ns = context.strNsSpatial;
    auto point = std::make_shared<tavTochka>();
    point->IsNew = false;
    const XmlNode ordinate = ExtractNode(unit, ns + QStringLiteral("Ordinate"));
    if (ordinate.isNull()) Servis::Raise(Err::InvalidCall, QStringLiteral("Точка без координат"));
    const QString name = s.blnNameToNomerXml
                             ? unit.attribute(StripUnderscore(context, QStringLiteral("Su_Nmb")), QStringLiteral("1"))
                             : ordinate.attribute(StripUnderscore(context, QStringLiteral("Num_Geopoint")), QStringLiteral("1"));
    point->SetName(name);
    const double x = KptCoordinate(ordinate, QStringLiteral("X"), name);
    const double y = KptCoordinate(ordinate, QStringLiteral("Y"), name);
    point->X = s.blnXtoYxmlKPT ? y : x;
    point->Y = s.blnXtoYxmlKPT ? x : y;
    point->SKP = -1;
    double value = 0;
    const QString delta = ordinate.attribute(StripUnderscore(context, QStringLiteral("Delta_Geopoint"))).trimmed();
    if (!delta.isEmpty() && Servis::TryStrToDbl(delta, value)) point->SKP = value;
    point->SetMZ(tavXSD::CodeToText(FixingTable(context),
                                    ordinate.attribute(StripUnderscore(context, QStringLiteral("Geopoint_Zacrep")),
                                                       QStringLiteral("-"))));
    const QString method = ordinate.attribute(QStringLiteral("GeopointOpred"));
    if (!method.isEmpty()) point->SetGeopointOpred(tavXSD::CodeToText(tavXSD::dicts().dicGeopointOpred, method));
    return point;
}

bool KptSamePoint(const tavTochka& a, const tavTochka& b) { return a.X == b.X && a.Y == b.Y; }

// The contours of one object of the plan. inner is left as the last ring decided it; block may
// be replaced by the object's own block. owner names the holes of an element that carries no
// number of its own (a contour of a multi-contour parcel, the block's boundary).
KptObject ReadTerritoryObject(ImportContext& context, const XmlNode& element, bool& inner, QString& block, bool realty,
                              const QString& owner = QString()) {
    KptObject result;
    FixingTable(context);
    const XmlNode es = ExtractNode(element, StripUnderscore(context, QStringLiteral("Entity_Spatial")));
    bool ok = false;
    const int state = element.attribute(QStringLiteral("State"), QStringLiteral("0")).trimmed().toInt(&ok);
    if (ok && (state == 5 || state == 7 || state == 8) && !context.blnImportXMLtempory) return result;
    RecordArgs args;
    args.blockNumber = &block;
    args.realty = realty;
    args.outerName = owner;
    if (es.isNull()) {
        if (!context.blnImportVirtualKonturs) return result;
        auto c = std::make_shared<tavPolygon>();
        c->SetVirtualCoordinats(false, false);
        c->SetTipPod(realty ? 35 : 20);
        args.inner = inner;
        args.index = 0;
        ReadParcelRecord(context, element, *c, args);
        result.main = c;
        return result;
    }
    const QString ringName = context.strNsSpatial + StripUnderscore(context, QStringLiteral("Spatial_Element"));
    const QString radiusName = context.strNsSpatial + QStringLiteral("R");
    const QList<XmlNode> children = es.childElements();
    bool listed = false;
    std::shared_ptr<tavPolygon>& main = result.main;
    for (qsizetype i = 1; i <= children.size(); ++i) {
        const XmlNode& ring = children.at(i - 1);
        if (ring.name() != ringName) continue;
        auto c = std::make_shared<tavPolygon>();
        QString ringNumber;
        if (realty) {
            c->SetTipPod(35);
            ringNumber = ring.attribute(QStringLiteral("Number"));
            const QString u = ring.attribute(QStringLiteral("Underground"), QStringLiteral("0")).trimmed();
            c->Underground = u == QStringLiteral("1") ? 2 : u == QStringLiteral("2") ? 1 : 0;
        } else if (!main || i == 1) {
            c->SetTipPod(20);
            inner = false;
        } else {
            c->SetTipPod(30);
            inner = true;
        }
        RecordArgs r = args;
        r.inner = inner;
        r.index = qint32(i);
        r.ringNumber = ringNumber;
        ReadParcelRecord(context, element, *c, r);
        for (const XmlNode& unit : ring.childElements()) {
            double radius = 0;
            const XmlNode rNode = ExtractNode(unit, radiusName);
            if (!rNode.isNull() && Servis::TryStrToDbl(rNode.text().trimmed(), radius)) c->r = radius;
            c->AddObjTochka(KptPoint(context, unit));
        }
        TochkaList& points = *c->objTochki;
        // A ring without a point is no contour: its object fails, as a point without its place does.
        if (points.Count() == 0) RaiseRingWithoutPoints(c->Name);
        const bool closed = points.Count() > 1 && KptSamePoint(*points.Item(1), *points.Item(points.Count()));
        if (realty) {
            if (points.Count() == 1) c->SetTipPod(90);
            else if (!closed) c->SetTipPod(80);
        }
        if (closed) points.Remove(points.Count());
        if (!IsContourInView(context, *c)) continue;
        if (!main) {
            main = c;
        } else if (realty) {
            c->Name += QStringLiteral("(") + QString::number(i) + QStringLiteral(")");
        } else {
            c->KalkMaxMin(true);
            if (main->TAVrealAbsTemp() == 0) main->KalkMaxMin(true);
            if (c->TAVrealAbsTemp() > main->TAVrealAbsTemp()) {
                main->Name = c->Name;
                main->SetTipPod(30);
                result.rings.Add(main);
                c->SetTipPod(20);
                RecordArgs outer = args;
                outer.index = 0;
                outer.realty = false;
                ReadParcelRecord(context, element, *c, outer);
                main = c;
                inner = false;
            }
        }
        if (inner || (realty && (i > 1 || listed))) {
            c->TestTipPod();
            if (realty && i > 1) c->TreeLevel = 1;
            result.rings.Add(c);
            listed = true;
        }
    }
    if (main) {
        main->TestTipPod();
        if (realty && children.size() > 1) UniqueImportName(context, *main, 1, false);
    }
    return result;
}

// The duplicate test: with "ImportXMLdoubleKN" off, an object whose name is already a contour's
// key is not read.
bool KptPasses(const QString& key) {
    if (KptOption("ImportXMLdoubleKN", "1")) return true;
    return !Servis::project().collPolygons.Exists(key);
}

void KptAdd(const std::shared_ptr<tavPolygon>& c) { Servis::project().collPolygons.Add(c, c->Name); }

// The object's rings, then the object.
void KptAddAfterRings(ImportContext& context, KptObject& o) {
    AddRingContours(context, o.rings, *o.main);
    KptAdd(o.main);
}

// The object, then its rings.
void KptAddBeforeRings(ImportContext& context, KptObject& o) {
    KptAdd(o.main);
    AddRingContours(context, o.rings, *o.main);
}

void KptParcels(ImportContext& context, const XmlNode& block, QString& blockNumber) {
    const bool smeg = KptOption("ImportXMLSmeg", "1");
    const QString numberName =
        context.blnVersionedExtract ? StripUnderscore(context, QStringLiteral("Number_Record")) : QStringLiteral("Number_PP");
    auto& polygons = Servis::project().collPolygons;
    for (const XmlNode& parcel : ExtractNode(block, QStringLiteral("Parcels")).childElements()) {
        try {
            ImportStep();
            const QString number = parcel.attribute(QStringLiteral("CadastralNumber"), QStringLiteral("-"));
            if (!KptPasses(number)) continue;
            const qsizetype before = polygons.Count();
            const XmlNode contours = ExtractNode(parcel, QStringLiteral("Contours"));
            bool inner = false;
            if (contours.isNull()) {
                KptObject o = ReadTerritoryObject(context, parcel, inner, blockNumber, false);
                if (o.main) KptAddAfterRings(context, o);
            } else {
                for (const XmlNode& element : contours.childElements()) {
                    const QString name =
                        number + QStringLiteral("(") + element.attribute(numberName, QStringLiteral("1")) + QStringLiteral(")");
                    if (!KptPasses(name)) continue;
                    KptObject o = ReadTerritoryObject(context, element, inner, blockNumber, false, name);
                    if (!o.main) continue;
                    o.main->Area = 0;
                    o.main->Name = name;
                    UniqueImportName(context, *o.main, 1, false);
                    KptAddAfterRings(context, o);
                }
            }
            if (smeg) ReadOwnersAsNeighbours(context, parcel, true, polygons.Count() > before);
        } catch (const AppError&) {
            ++context.lngSkippedObjects;
        }
    }
}

void KptRealty(ImportContext& context, const XmlNode& block, QString& blockNumber) {
    for (const XmlNode& group : ExtractNode(block, QStringLiteral("ObjectsRealty")).childElements()) {
        for (const XmlNode& object : group.childElements()) {
            try {
                ImportStep();
                if (!KptPasses(object.attribute(QStringLiteral("CadastralNumber"), QStringLiteral("-")))) continue;
                bool inner = false;
                KptObject o = ReadTerritoryObject(context, object, inner, blockNumber, true);
                if (o.main) KptAddBeforeRings(context, o);
            } catch (const AppError&) {
                ++context.lngSkippedObjects;
            }
        }
    }
}

// A zone or boundary: its description and account number in ETC, the account number, its name.
void KptAccountAndName(ImportContext& context, tavPolygon& c, const XmlNode& holder, const QString& account,
                       const QString& name) {
    c.ETCadd(ExtractText(holder, QStringLiteral("Description")));
    c.AccountNumber = account;
    c.ETCadd(QStringLiteral("Учетный номер ") + account);
    c.Name = name;
    UniqueImportName(context, c, 1, false);
}

void KptZones(ImportContext& context, const XmlNode& block, QString& blockNumber) {
    const bool special = KptOption("ImportXMLSpecialZone", "1");
    const bool territorial = KptOption("ImportXMLTerritorialZone", "1");
    if (!special && !territorial) return;
    auto& polygons = Servis::project().collPolygons;
    for (const XmlNode& zone : ExtractNode(block, QStringLiteral("Zones")).childElements()) {
        try {
            ImportStep();
            const XmlNode territorialZone = ExtractNode(zone, QStringLiteral("TerritorialZone"));
            const bool isTerritorial = !territorialZone.isNull();
            if (!((isTerritorial && territorial) || (!isTerritorial && special))) continue;
            const QString account = ExtractText(zone, QStringLiteral("AccountNumber"));
            const QString name = QStringLiteral("Зона ") + account;
            // Tested before the zone is read, so that a refused zone leaves none of its rings.
            if (!KptPasses(name)) continue;
            const qsizetype n = polygons.Count();
            bool inner = false;
            KptObject o = ReadTerritoryObject(context, zone, inner, blockNumber, false);
            if (!o.main) continue;
            tavPolygon& z = *o.main;
            KptAccountAndName(context, z, zone, account, name);
            if (isTerritorial) ReadZonePermittedUses(territorialZone, z);
            else z.ContentRestrictions = ExtractText(zone, QStringLiteral("SpecialZone/ContentRestrictions"));
            KptAddBeforeRings(context, o);
            const QString zoneName = z.Name;
            SetInnerContours(context, n, z, nullptr, zoneName);
        } catch (const AppError&) {
            ++context.lngSkippedObjects;
        }
    }
}

void KptBounds(ImportContext& context, const XmlNode& block, QString& blockNumber) {
    for (const XmlNode& bound : ExtractNode(block, QStringLiteral("Bounds")).childElements()) {
        const XmlNode boundaries = ExtractNode(bound, QStringLiteral("Boundaries"));
        if (boundaries.isNull()) continue;
        XmlNode nameElement = ExtractNode(bound, QStringLiteral("MunicipalBoundary"));
        if (nameElement.isNull()) nameElement = ExtractNode(bound, QStringLiteral("InhabitedLocalityBoundary"));
        const QString account = ExtractText(bound, QStringLiteral("AccountNumber"));
        const QString name =
            Servis::EncodeCR(ExtractText(nameElement, QStringLiteral("Name")), true) + QStringLiteral(". ") + account;
        for (const XmlNode& spatial : boundaries.childElements()) {
            try {
                if (!KptPasses(name)) continue;
                bool inner = false;
                KptObject o = ReadTerritoryObject(context, spatial, inner, blockNumber, false);
                if (!o.main) continue;
                KptAccountAndName(context, *o.main, bound, account, name);
                KptAddAfterRings(context, o);
            } catch (const AppError&) {
                ++context.lngSkippedObjects;
            }
        }
    }
}

void KptBlockBoundary(ImportContext& context, const XmlNode& block, QString& blockNumber) {
    const XmlNode spatial = ExtractNode(block, QStringLiteral("SpatialData"));
    if (spatial.isNull()) return;
    try {
        const QString name = blockNumber;
        // Tested before the boundary is read, so that a refused one leaves none of its rings.
        if (!KptPasses(name)) return;
        bool inner = false;
        KptObject o = ReadTerritoryObject(context, spatial, inner, blockNumber, false, name);
        if (!o.main) return;
        o.main->Name = name;
        UniqueImportName(context, *o.main, 1, false);
        KptAddAfterRings(context, o);
    } catch (const AppError&) {
        ++context.lngSkippedObjects;
    }
}

// A coordinate of a geodetic point: a missing or non-numeric one fails the point.
bool KptPointCoordinate(const XmlNode& point, const QString& name, double& value) {
    const XmlNode n = ExtractNode(point, name);
    return !n.isNull() && Servis::TryStrToDbl(n.text().trimmed(), value);
}

void KptGeodeticPoints(ImportContext& context, const XmlNode& block) {
    const XmlNode oms = ExtractNode(block, QStringLiteral("OMSPoints"));
    if (oms.isNull()) return;
    const auto& s = Servis::settings();
    auto& project = Servis::project();
    if (!project.objIshPunkty) project.objIshPunkty = std::make_shared<tavIshPunkty>();
    auto contour = std::make_shared<tavPolygon>();
    contour->SetTipPod(90);
    contour->Name = QStringLiteral("ПунктыОМС");
    UniqueImportName(context, *contour, 1, false);
    for (const XmlNode& p : oms.childElements()) {
        double ordX = 0, ordY = 0;
        // A point without both coordinates would stand at a made-up place in the documents.
        if (!KptPointCoordinate(p, QStringLiteral("OrdX"), ordX) || !KptPointCoordinate(p, QStringLiteral("OrdY"), ordY)) {
            ++context.lngSkippedObjects;
            continue;
        }
        auto point = std::make_shared<tavTochka>();
        point->IsNew = false;
        QString name = ExtractText(p, QStringLiteral("PName"));
        if (name.isEmpty()) name = ExtractText(p, QStringLiteral("PNmb"));
        if (name.isEmpty()) name = QStringLiteral("1");
        point->SetName(name);
        point->X = s.blnXtoYxmlKPT ? ordY : ordX;
        point->Y = s.blnXtoYxmlKPT ? ordX : ordY;
        contour->AddObjTochka(point);
        project.objIshPunkty->AddTochkaAsIshPunkt(*point, ExtractText(p, QStringLiteral("PKlass"), s.strKlassSeti),
                                                  QString());
    }
    if (contour->objTochki->Count() > 0) KptAdd(contour);
}

}  // namespace

void ImportTerritoryPlan(const platform::XmlDocument& dom, ImportContext& context) {
    XmlNode blocks;
    const XmlNode root = ExtractNode(dom.asNode(), context.strRootName);
    if (context.bytImportKind == 9) {
        context.blnVersionedExtract = true;
        context.blnNamesWithoutUnderscore = true;
        blocks = ExtractNode(root, QStringLiteral("CadastralBlocks"));
    } else if (root.hasAttribute(QStringLiteral("Version"))) {
        context.blnVersionedExtract = true;
        blocks = ExtractNode(root, QStringLiteral("Package/Cadastral_Blocks"));
    } else {
        context.blnVersionedExtract = false;
        blocks = ExtractNode(root, QStringLiteral("Package/Federal/Cadastral_Regions/Cadastral_Region/Cadastral_Districts/"
                                                  "Cadastral_District/Cadastral_Blocks"));
    }
    context.blnImportXMLtempory = KptOption("ImportXMLtempory", "1");
    context.blnImportXMLVisibleOnly = false;
    if (Servis::view().ViewScale != 0)
        context.blnImportXMLVisibleOnly =
            GetSettingXML(QStringLiteral("ImportXML"), QStringLiteral("ImportXMLVisibleOnly"), QStringLiteral("0")).trimmed() ==
            QStringLiteral("1");
    for (const XmlNode& block : blocks.childElements()) {
        QString blockNumber = block.attribute(QStringLiteral("CadastralNumber"));
        context.strImportKvartal = blockNumber;
        if (KptOption("ImportXMLParcels", "1")) KptParcels(context, block, blockNumber);
        if (KptOption("ImportXMLRealty", "1")) KptRealty(context, block, blockNumber);
        KptZones(context, block, blockNumber);
        if (KptOption("ImportXMLBound", "1")) KptBounds(context, block, blockNumber);
        KptBlockBoundary(context, block, blockNumber);
        if (KptOption("ImportXMLoms", "1")) KptGeodeticPoints(context, block);
    }
    ReadSourceDocument(dom, context, QStringLiteral("558217000000"), false);
}

}  // namespace tavXML
