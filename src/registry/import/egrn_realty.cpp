// Boundaries, buildings, constructions, objects under construction, rooms and parking spaces of
// the newer extracts, and the small lists they share.

#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "model/buildings/flat.h"
#include "model/model_support.h"
#include "model/records/address.h"
#include "model/buildings/old_number.h"
#include "model/records/record_lists.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/extract_readers.h"

namespace tavImportEGRN {

namespace {

template <class F>
void RealtyStep(F&& step) {
    try {
        step();
    } catch (const AppError&) {
    }
}

QString RealtyText(const XmlNode& from, const char* path, const QString& defaultValue = QString()) {
    return tavXML::ExtractText(from, QLatin1String(path), defaultValue);
}

// The words true/false in any case, or a number (0 false); false for anything else.
bool RealtyBool(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok && n != 0;
}

void RealtyParams(const XmlNode& w, tavPolygon& c, quint8 kind, bool inPlan) {
    if (kind == 0) {
        c.TP = 0;
        RealtyStep([&] { c.Area = Servis::StrToDbl(RealtyText(w, "area", QStringLiteral("0")).trimmed()); });
        c.Assignation_Code = RealtyText(w, "purpose/code", QStringLiteral("-"));
    } else {
        // A construction, or an object under construction (the kind the streaming reader takes
        // from the type code).
        c.TP = kind;
        // The main characteristic, and the list of them all.
        RealtyStep([&] { ReadKeyParameters(w, c, true); });
        RealtyStep([&] { ReadKeyParameters(w, c, false); });
        if (kind == 2) {
            bool ok = false;
            const int degree = RealtyText(w, "degree_readiness").trimmed().toInt(&ok);
            if (ok && degree >= 0 && degree <= 255) c.Degree_Readiness = QString::number(degree);
        }
        c.Assignation_Name = RealtyText(w, "purpose");
    }
    c.UtilizationTP = ReadPermittedUses(w);
    if (inPlan) return;
    c.floors = RealtyText(w, "floors");
    c.Wall = GetListValues(w, QStringLiteral("materials"), QStringLiteral("material/value")).join(QChar(13));
    c.Underground_Floors = RealtyText(w, "underground_floors");
    c.Construction_Name = RealtyText(w, "name");
    if (kind == 2) return;
    c.YearTP = RealtyText(w, "year_built");
    if (!c.YearTP.isEmpty()) {
        c.YearTPtype = 1;
    } else {
        c.YearTP = RealtyText(w, "year_commisioning");
        if (!c.YearTP.isEmpty()) c.YearTPtype = 0;
    }
}

}  // namespace

QString RealtyKindName(quint8 kind) {
    switch (kind) {
    case 0: return QStringLiteral("build");
    case 1: return QStringLiteral("construction");
    case 2: return QStringLiteral("object_under_construction");
    default: return {};
    }
}

QString ReadOldNumbers(const XmlNode& element) {
    const XmlNode list = tavXML::ExtractNode(element, QStringLiteral("old_numbers"));
    if (list.isNull()) return {};
    QStringList lines;
    for (const XmlNode& y : list.childElements()) {
        tavOldNumber n;
        n.TypeN = RealtyText(y, "number_type/code");
        n.Number = RealtyText(y, "number");
        n.DateN = tavXML::ExtractDate(RealtyText(y, "assignment_date"));
        n.Organ = RealtyText(y, "assigner");
        lines << n.Save();
    }
    return lines.join(QChar(13));
}

QString ReadPermittedUses(const XmlNode& element) {
    const XmlNode list = tavXML::ExtractNode(element, QStringLiteral("permitted_uses"));
    if (list.isNull()) return {};
    QStringList names;
    for (const XmlNode& y : list.childElements()) names << RealtyText(y, "name");
    return names.join(QChar(13));
}

QString FlatsFromNumbers(const QStringList& numbers, bool isParking) {
    OrderedCollection<std::shared_ptr<tavFlat>> flats;
    for (const QString& n : numbers) {
        auto f = std::make_shared<tavFlat>();
        f->IsMM = isParking;
        f->strKNflat = n;
        flats.Add(f);
    }
    QString text;
    return Servis::CollToString29(flats, text);
}

namespace {

// What a boundary's or zone's record says of itself (its elements outside "b_contours_location",
// in document order), read by the rules the streaming reader applies to the same elements.
struct BoundaryRecordInfo {
    QStringList remarks;
    QString nameByDoc, number, index, other, typeCode, type;
    QStringList regions;
    AddressPtr address;
};

void WalkBoundaryRecord(const XmlNode& element, bool zone, BoundaryRecordInfo& info, bool typeBoundary,
                        bool typeZone, bool regions, bool address) {
    for (const XmlNode& e : element.childElements()) {
        const QString n = e.localName();
        if (address) {
            // A boundary's address is its name alone.
            if (n == QLatin1String("name")) info.address->Note = e.text();
            else WalkBoundaryRecord(e, zone, info, typeBoundary, typeZone, regions, true);
            continue;
        }
        if (n == QLatin1String("b_contours_location")) continue;
        if (n == QLatin1String("registration_date")) {
            info.remarks << QStringLiteral("Дата постановки на учёт: ") + e.text();
        } else if (n == QLatin1String("description")) {
            info.remarks << QStringLiteral("Наименование объекта: ") + e.text();
        } else if (n == QLatin1String("type_boundary")) {
            WalkBoundaryRecord(e, zone, info, true, typeZone, regions, false);
        } else if (n == QLatin1String("address")) {
            info.address = std::make_shared<tavAddress>();
            WalkBoundaryRecord(e, zone, info, typeBoundary, typeZone, regions, true);
        } else if (n == QLatin1String("value") && typeBoundary) {
            info.remarks << QStringLiteral("Наименование объекта: ") + e.text();
        } else if (zone && n == QLatin1String("name_by_doc")) {
            info.nameByDoc = e.text();
            info.remarks << QStringLiteral("Вид по документу: ") + info.nameByDoc;
        } else if (zone && n == QLatin1String("number")) {
            info.number = e.text();
            if (model_detail::IsTextFilled(info.number)) info.remarks << QStringLiteral("Номер: ") + info.number;
        } else if (zone && n == QLatin1String("index")) {
            info.index = e.text();
            info.remarks << QStringLiteral("Индекс: ") + info.index;
        } else if (zone && n == QLatin1String("other")) {
            info.other = e.text();
            info.remarks << QStringLiteral("Иное: ") + info.other;
        } else if (zone && n == QLatin1String("type_zone")) {
            WalkBoundaryRecord(e, zone, info, typeBoundary, true, regions, false);
        } else if (zone && typeZone && n == QLatin1String("code")) {
            info.typeCode = e.text();
        } else if (zone && typeZone && n == QLatin1String("value")) {
            info.type = e.text();
            info.remarks << QStringLiteral("Тип зоны: ") + info.type;
        } else if (!zone && n == QLatin1String("neighbour_regions")) {
            info.regions.clear();
            WalkBoundaryRecord(e, zone, info, typeBoundary, typeZone, true, false);
        } else if (!zone && regions && n == QLatin1String("code")) {
            info.regions << e.text();
        } else {
            WalkBoundaryRecord(e, zone, info, typeBoundary, typeZone, regions, false);
        }
    }
}

}  // namespace

void ReadBoundaryRecord(const XmlNode& record, bool zone, PolygonList& contours, qsizetype from) {
    BoundaryRecordInfo info;
    WalkBoundaryRecord(record, zone, info, false, false, false, false);
    const QString remarks = info.remarks.join(QStringLiteral("\r\n"));
    for (qsizetype i = from + 1; i <= contours.Count(); ++i) {
        tavPolygon& c = *contours.Item(i);
        // The holes of a contour carry none of the record's data.
        if (c.TipPod == 30) continue;
        c.ETCadd(remarks);
        if (zone) {
            c.NameZone = info.nameByDoc.isEmpty() ? info.type : info.nameByDoc;
            c.NumberZone = info.number;
            c.Index = info.index;
            c.AdditionalName = info.other;
            c.CodeZone = info.typeCode;
        } else if (!info.regions.isEmpty()) {
            c.SubjectsBoundary = info.regions.join(u'\r');
        }
        if (info.address) c.AddressObj = info.address;
    }
}

void ReadBoundaries(ImportContext& context, const XmlNode& block, const QString& prefix) {
    const XmlNode list = tavXML::ExtractNode(block, prefix + QStringLiteral("_boundaries"));
    if (list.isNull()) return;
    auto& project = Servis::project().collPolygons;
    for (const XmlNode& q : list.childElements()) {
        try {
            tavXML::ImportStep();
            const QString name = QStringLiteral("Граница ") +
                                 tavXML::ExtractText(q, QStringLiteral("b_object_") + prefix +
                                                            QStringLiteral("_boundary/b_object/reg_numb_border"));
            if (!context.blnImportDoubleKN && Servis::KeyExists(project, name)) continue;
            const qsizetype count = project.Count();
            auto first = ReadContours(context, tavXML::ExtractNode(q, QStringLiteral("b_contours_location/contours")), name,
                                      nullptr, nullptr, false, false, false);
            if (!first) continue;
            ReadBoundaryRecord(q, false, project, count);
        } catch (const AppError&) {
            ++context.lngSkippedObjects;
        }
    }
}

void ReadRealtyRecords(ImportContext& context, const XmlNode& baseData, quint8 kind) {
    const XmlNode list = tavXML::ExtractNode(baseData, RealtyKindName(kind) + QStringLiteral("_records"));
    if (list.isNull()) return;
    for (const XmlNode& r : list.childElements()) {
        try {
            tavXML::ImportStep();
            AddressPtr address;
            ReadRealtyRecord(context, r, kind, address, true, false);
        } catch (const AppError&) {
            ++context.lngSkippedObjects;
        }
    }
}

std::shared_ptr<tavPolygon> ReadRealtyRecord(ImportContext& context, const XmlNode& record, quint8 kind,
                                             AddressPtr& address, bool inPlan, bool withRooms) {
    address = nullptr;
    const XmlNode object = tavXML::ExtractNode(record, QStringLiteral("object"));
    const QString number = RealtyText(object, "common_data/cad_number", QStringLiteral("-"));
    if (inPlan && !context.blnImportDoubleKN && Servis::KeyExists(Servis::project().collPolygons, number)) return nullptr;
    auto c = ReadContours(context, tavXML::ExtractNode(record, QStringLiteral("contours")), number, nullptr, nullptr, true,
                          false, false);
    if (c) {
        SetQuarter(context, object, *c, inPlan);
        const XmlNode links = tavXML::ExtractNode(record, QStringLiteral("cad_links"));
        if (!inPlan && !links.isNull()) {
            c->Cad_Number_Prev = GetListValues(links, QStringLiteral("ascendant_cad_numbers"), QStringLiteral("cad_number")).join(QChar(13));
            c->Parent_CadastralNumbers =
                GetListValues(links, QStringLiteral("land_cad_numbers"), QStringLiteral("cad_number")).join(QChar(13));
            if (kind != 2) {
                if (withRooms && c->Flats.isEmpty()) {
                    const QStringList rooms = GetListValues(links, QStringLiteral("room_cad_numbers"), QStringLiteral("cad_number"));
                    if (!rooms.isEmpty()) c->Flats = FlatsFromNumbers(rooms, false);
                }
                if (withRooms && c->MM.isEmpty()) {
                    const QStringList spaces =
                        GetListValues(links, QStringLiteral("car_parking_space_cad_numbers"), QStringLiteral("cad_number"));
                    if (!spaces.isEmpty()) c->MM = FlatsFromNumbers(spaces, true);
                }
                c->OldNumbersOKS = ReadOldNumbers(links);
            }
        }
        c->Assignation_Name.clear();
        const XmlNode params = tavXML::ExtractNode(record, QStringLiteral("params"));
        if (!params.isNull()) RealtyParams(params, *c, kind, inPlan);
        ReadObjectParts(context, record, *c, kind);
        c->ETCadd(RealtyText(record, "object/common_data/type/value"));
        c->ETCadd(RealtyText(record, "special_notes"));
        ReadCostAndEngineers(record, *c);
    }
    address = ReadAddress(tavXML::ExtractNode(record, QStringLiteral("address_location")));
    if (c) c->AddressObj = address;
    return c;
}

std::shared_ptr<tavFlat> ReadRoomRecord(ImportContext& context, const XmlNode& record, AddressPtr& address,
                                        bool isParking) {
    address = nullptr;
    auto f = std::make_shared<tavFlat>();
    const XmlNode object = tavXML::ExtractNode(record, QStringLiteral("object"));
    const XmlNode links = tavXML::ExtractNode(record, QStringLiteral("cad_links"));
    const XmlNode params = tavXML::ExtractNode(record, QStringLiteral("params"));
    f->strKNflat = RealtyText(object, "common_data/cad_number", QStringLiteral("-"));
    f->strKvartal = RealtyText(object, "common_data/quarter_cad_number");
    f->IsMM = isParking;
    f->strKNflatOKS = RealtyText(links, "parent_cad_number/cad_number");
    if (!links.isNull()) f->strOldNumbersFlat = ReadOldNumbers(links);
    RealtyStep([&] { f->dblAreaFlat = Servis::StrToDbl(RealtyText(params, "area", QStringLiteral("0")).trimmed()); });
    if (!params.isNull()) f->strUtilization = ReadPermittedUses(params);
    f->strName = RealtyText(params, "name");
    f->strAssignation_Code_Flat = RealtyText(params, "purpose/code", QStringLiteral("-"));
    const XmlNode type = tavXML::ExtractNode(params, QStringLiteral("type/code"));
    if (!type.isNull()) f->strAssignation_Code_Flat = type.text();
    f->blnCommon = RealtyBool(RealtyText(params, "common_property"));
    const XmlNode service = tavXML::ExtractNode(params, QStringLiteral("service"));
    if (!service.isNull()) f->blnCommon = RealtyBool(service.text());
    f->strSpecialTypeFlat = RealtyText(params, "special_type/code");
    f->strLevelsFlat = ReadFloors(tavXML::ExtractNode(record, QStringLiteral("location_in_build")));
    tavPolygon scratch;
    ReadObjectParts(context, record, scratch, 0);
    f->strSubsFlat = scratch.Subs;
    address = ReadAddress(tavXML::ExtractNode(record, QStringLiteral("address_room/address")));
    f->AddressObj = address;
    return f;
}

}  // namespace tavImportEGRN
