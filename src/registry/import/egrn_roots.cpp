// The five roots of the newer extracts: the cadastral plan of territory (33), a land parcel (34),
// a building, construction or object under construction (35), a room (36) and a zone (37).

#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "model/buildings/flat.h"
#include "model/records/ish_punkt.h"
#include "model/records/record_lists.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"
#include "registry/import/source_document.h"
#include "settings/setting_file.h"

namespace tavImportEGRN {

namespace {

bool RootsOption(const char* key, const char* defaultValue) {
    return tavXML::GetSettingXML(QStringLiteral("ImportXML"), QLatin1String(key), QLatin1String(defaultValue)).trimmed() ==
           QStringLiteral("1");
}

XmlNode RootsNode(const XmlNode& from, const QString& path) { return tavXML::ExtractNode(from, path); }
QString RootsText(const XmlNode& from, const char* path) { return tavXML::ExtractText(from, QLatin1String(path)); }

// An object that cannot be read is passed over and counted.
template <class F>
void RootsObject(ImportContext& context, F&& read) {
    try {
        tavXML::ImportStep();
        read();
    } catch (const AppError&) {
        ++context.lngSkippedObjects;
    }
}

void RootsZones(ImportContext& context, const XmlNode& block, bool special, bool territorial) {
    const XmlNode zones = RootsNode(block, QStringLiteral("zones_and_territories_boundaries"));
    auto& project = Servis::project().collPolygons;
    for (const XmlNode& q : zones.childElements()) {
        RootsObject(context, [&] {
            const XmlNode zt = RootsNode(q, QStringLiteral("b_object_zones_and_territories"));
            const bool isSpecial = RootsText(zt, "b_object/type_boundary/code") == QStringLiteral("6");
            if (isSpecial ? !special : !territorial) return;
            const qsizetype count = project.Count();
            const QString name = QStringLiteral("Зона ") + RootsText(zt, "b_object/reg_numb_border");
            if (!context.blnImportDoubleKN && Servis::KeyExists(project, name)) return;
            auto f = ReadContours(context, RootsNode(q, QStringLiteral("b_contours_location/contours")), name, nullptr,
                                  nullptr, false, false, false);
            if (!f) return;
            // Every contour of the zone carries the zone, as the streaming reader gives it.
            ReadBoundaryRecord(q, true, project, count);
            tavXML::SetInnerContours(context, count, *f, nullptr, QString());
        });
    }
}

void RootsOmsPoints(ImportContext& context, const XmlNode& block) {
    const XmlNode oms = RootsNode(block, QStringLiteral("oms_points"));
    if (oms.isNull()) return;
    const auto& s = Servis::settings();
    auto p = std::make_shared<tavPolygon>();
    p->SetTipPod(90);
    p->Name = QStringLiteral("ПунктыОМС");
    tavXML::UniqueImportName(context, *p, 1, false);
    auto& project = Servis::project();
    if (!project.objIshPunkty) project.objIshPunkty = std::make_shared<tavIshPunkty>();
    for (const XmlNode& t : oms.childElements()) {
        const XmlNode x = RootsNode(t, s.blnXtoYxmlKPT ? QStringLiteral("ord_y") : QStringLiteral("ord_x"));
        const XmlNode y = RootsNode(t, s.blnXtoYxmlKPT ? QStringLiteral("ord_x") : QStringLiteral("ord_y"));
        double vx = 0, vy = 0;
        // A point without both ordinates has no place: neither a point of the contour nor an
        // initial point.
        if (x.isNull() || y.isNull() || !Servis::TryStrToDbl(x.text().trimmed(), vx) ||
            !Servis::TryStrToDbl(y.text().trimmed(), vy)) {
            ++context.lngSkippedObjects;
            continue;
        }
        auto point = std::make_shared<tavTochka>();
        point->IsNew = false;
        point->SetName(tavXML::ExtractText(t, QStringLiteral("p_name"), tavXML::ExtractText(t, QStringLiteral("p_nmb"), QStringLiteral("1"))));
        point->X = vx;
        point->Y = vy;
        p->AddObjTochka(point);
        project.objIshPunkty->AddTochkaAsIshPunkt(*point, tavXML::ExtractText(t, QStringLiteral("p_klass"), s.strKlassSeti), QString());
    }
    if (p->objTochki->Count() > 0) AddContour(context, p);
}

// The document element when its name is one of the extract's (mend of reading the "second top-level
// node", which is no node at all without an XML declaration).
XmlNode RootsElement(const platform::XmlDocument& dom) { return dom.documentElement(); }

}  // namespace

void ImportKPT(const platform::XmlDocument& dom, ImportContext& context) {
    const XmlNode root = RootsNode(dom.asNode(), QStringLiteral("extract_cadastral_plan_territory"));
    const XmlNode blocks = RootsNode(root, QStringLiteral("cadastral_blocks"));
    context.blnImportDoubleKN = RootsOption("ImportXMLdoubleKN", "1");
    context.bytImportUchType = 20;
    context.blnImportVirtualKonturs = RootsOption("ImportVirtualKonturs", "0");
    context.blnImportXMLVisibleOnly = false;
    context.blnImportReplace = false;
    if (Servis::view().ViewScale != 0) {
        bool ok = false;
        const double v = tavXML::GetSettingXML(QStringLiteral("ImportXML"), QStringLiteral("ImportXMLVisibleOnly"), QStringLiteral("0"))
                             .trimmed()
                             .toDouble(&ok);
        context.blnImportXMLVisibleOnly = ok && v == 1;
    }
    const bool parcels = RootsOption("ImportXMLParcels", "1");
    const bool realty = RootsOption("ImportXMLRealty", "1");
    const bool special = RootsOption("ImportXMLSpecialZone", "1");
    const bool territorial = RootsOption("ImportXMLTerritorialZone", "1");
    const bool bounds = RootsOption("ImportXMLBound", "1");
    const bool oms = RootsOption("ImportXMLoms", "1");
    auto& project = Servis::project().collPolygons;
    for (const XmlNode& b : blocks.childElements()) {
        context.strImportKvartal = RootsText(b, "cadastral_number");
        const XmlNode baseData = RootsNode(b, QStringLiteral("record_data/base_data"));
        const XmlNode land = RootsNode(baseData, QStringLiteral("land_records"));
        if (parcels && !land.isNull()) {
            for (const XmlNode& r : land.childElements()) {
                RootsObject(context, [&] {
                    QString number;
                    AddressPtr address;
                    ReadLandRecord(context, r, number, address, true);
                });
            }
        }
        if (realty)
            for (quint8 k = 0; k <= 2; ++k) ReadRealtyRecords(context, baseData, k);
        const XmlNode spatial = RootsNode(b, QStringLiteral("spatial_data"));
        // The block's number is tested before its rings are read: a dropped block leaves no holes.
        if (!spatial.isNull() && (context.blnImportDoubleKN || !Servis::KeyExists(project, context.strImportKvartal))) {
            RootsObject(context, [&] {
                // Named after the block, unique among the contours, as it is read.
                auto c = ReadContour(context, spatial, context.strImportKvartal, false, false, false, false);
                if (!c) return;
                AddContour(context, c);
            });
        }
        if ((special || territorial) && !RootsNode(b, QStringLiteral("zones_and_territories_boundaries")).isNull())
            RootsZones(context, b, special, territorial);
        if (bounds)
            for (const char* prefix : {"subject", "municipal", "inhabited_locality", "coastline"})
                ReadBoundaries(context, b, QLatin1String(prefix));
        if (oms) RootsOmsPoints(context, b);
    }
    GetDetailsStatement(dom, context, QStringLiteral("558217000000"), false);
}

void ImportLand(const platform::XmlDocument& dom, ImportContext& context) {
    LoadImportOptions(context);
    XmlNode root = RootsNode(dom.asNode(), QStringLiteral("extract_about_property_land"));
    if (root.isNull()) root = RootsNode(dom.asNode(), QStringLiteral("extract_base_params_land"));
    QString number;
    AddressPtr address;
    bool hasPoints = false;
    RootsObject(context, [&] {
        auto c = ReadLandRecord(context, RootsNode(root, QStringLiteral("land_record")), number, address, false);
        if (!c) return;
        ReadExtractStatus(root, *c);
        hasPoints = c->IsTochkiInPolygon();
    });
    ReadRights(context, root, number, address, hasPoints);
    GetDetailsStatement(dom, context, QStringLiteral("558214010000"), false);
    ApplyToProject(context, 0, 0, address);
}

void ImportOKS(const platform::XmlDocument& dom, ImportContext& context) {
    LoadImportOptions(context);
    const XmlNode root = RootsElement(dom);
    if (root.isNull()) return;
    const QString name = root.localName();
    QString stem;
    if (name.startsWith(QStringLiteral("extract_about_property_"))) stem = name.mid(23);
    else if (name.startsWith(QStringLiteral("extract_base_params_"))) stem = name.mid(20);
    else return;
    quint8 kind = 0;
    if (stem == QStringLiteral("construction")) kind = 1;
    else if (stem == QStringLiteral("object_under_construction")) kind = 2;
    AddressPtr address;
    RootsObject(context, [&] {
        auto c = ReadRealtyRecord(context, RootsNode(root, stem + QStringLiteral("_record")), kind, address, false,
                                  name.contains(QStringLiteral("_base_params_")));
        if (!c) return;
        if (kind == 0 || kind == 1) {
            const XmlNode rooms = RootsNode(root, QStringLiteral("room_records"));
            if (!rooms.isNull()) {
                OrderedCollection<std::shared_ptr<tavFlat>> flats;
                for (const XmlNode& r : rooms.childElements()) {
                    AddressPtr none;
                    flats.Add(ReadRoomRecord(context, r, none, false));
                }
                QString text;
                c->Flats = Servis::CollToString29(flats, text);
            }
            const XmlNode spaces = RootsNode(root, QStringLiteral("car_parking_space_records"));
            if (!spaces.isNull()) {
                OrderedCollection<std::shared_ptr<tavFlat>> flats;
                for (const XmlNode& r : spaces.childElements()) {
                    AddressPtr none;
                    flats.Add(ReadRoomRecord(context, r, none, true));
                }
                QString text;
                c->MM = Servis::CollToString29(flats, text);
            }
        }
        ReadExtractStatus(root, *c);
    });
    ReadRights(context, root, QString(), address, false);
    GetDetailsStatement(dom, context, QStringLiteral("558214020000"), false);
    ApplyToProject(context, 1, kind, address);
}

void ImportRoom(const platform::XmlDocument& dom, ImportContext& context) {
    LoadImportOptions(context);
    const XmlNode root = RootsElement(dom);
    if (root.isNull()) return;
    const QString name = root.localName();
    if (name != QStringLiteral("extract_about_property_room") && name != QStringLiteral("extract_base_params_room")) return;
    AddressPtr address;
    RootsObject(context, [&] {
        auto f = ReadRoomRecord(context, RootsNode(root, QStringLiteral("room_record")), address, false);
        if (!f) return;
        OrderedCollection<std::shared_ptr<tavFlat>> one;
        one.Add(f);
        Servis::CollToString29(one, Servis::project().strFlatsProject);
    });
    ReadRights(context, root, QString(), address, false);
    GetDetailsStatement(dom, context, QStringLiteral("558213020000"), false);
    ApplyToProject(context, 1, 4, address);
}

void ImportZone(const platform::XmlDocument& dom, ImportContext& context) {
    LoadImportOptions(context);
    const XmlNode root = RootsNode(dom.asNode(), QStringLiteral("extract_about_zone"));
    const XmlNode z = RootsNode(root, QStringLiteral("zone_territory_coastline_surveying/zones_and_territories"));
    auto& project = Servis::project();
    if (!z.isNull()) {
        RootsObject(context, [&] {
            const qsizetype count = project.collPolygons.Count();
            const QString num = RootsText(z, "reg_numb_border");
            auto f = ReadContours(context, RootsNode(z, QStringLiteral("contours_location/contours")), QStringLiteral("Зона ") + num,
                                  nullptr, nullptr, false, false, true);
            if (!f) return;
            const XmlNode o = RootsNode(z, QStringLiteral("object"));
            f->NameZone = RootsText(o, "name_by_doc");
            f->CodeZone = tavXML::ExtractText(o, QStringLiteral("type_zone/code"), f->CodeZone);
            f->NumberZone = RootsText(o, "number");
            f->Index = RootsText(o, "index");
            f->Authority = RootsText(o, "authority_decision");
            f->AdditionalName = RootsText(o, "other");
            f->ContentRestrictions = RootsText(z, "content_restrict_encumbrances");
            f->ETCadd(RootsText(o, "type_zone/value"));
            if (context.blnImportReplace) {
                project.strNameKP = RootsText(o, "description");
                AddDecisionDocuments(RootsNode(z, QStringLiteral("decisions_requisites")), true);
            }
            for (qsizetype i = count + 1; i <= project.collPolygons.Count(); ++i) {
                auto& c = project.collPolygons.Item(i);
                c->AccountNumber = num;
                if (c == f) continue;
                c->NameZone = f->NameZone;
                c->CodeZone = f->CodeZone;
                c->NumberZone = f->NumberZone;
                c->Index = f->Index;
                c->Authority = f->Authority;
                c->AdditionalName = f->AdditionalName;
                c->ContentRestrictions = f->ContentRestrictions;
                c->ETC = f->ETC;
            }
        });
    }
    GetDetailsStatement(dom, context, QStringLiteral("558214030000"), false);
    AddressPtr none;
    ApplyToProject(context, 0, 0, none);
}

}  // namespace tavImportEGRN
