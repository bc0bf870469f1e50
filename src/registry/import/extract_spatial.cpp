// The registry's spatial description: rings of units with one ordinate each, and borders.

#include <cmath>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "settings/xsd_dictionaries.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"

namespace tavXML {

namespace {

bool SpatialFilled(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

// The absolute area of the ring's points (shoelace), without the caches of the contour.
double SpatialRingArea(const tavPolygon& contour) {
    const TochkaList& p = *contour.objTochki;
    const qsizetype n = p.Count();
    double twice = 0;
    for (qsizetype i = 1; i <= n; ++i) {
        const auto& a = p.Item(i);
        const auto& b = p.Item(i == n ? 1 : i + 1);
        twice += a->X * b->Y - b->X * a->Y;
    }
    return std::abs(twice) / 2;
}

// A coordinate attribute: missing or no number fails the object.
double SpatialCoordinate(const XmlNode& ordinate, const QString& name, const QString& pointName) {
    ImportStep();
    const std::optional<QString> text = ordinate.findAttribute(name);
    if (!text || text->trimmed().isEmpty())
        Servis::Raise(Err::InvalidCall, QStringLiteral("Точка ") + pointName + QStringLiteral(": нет координаты ") + name);
    double value = 0;
    if (!Servis::TryStrToDbl(text->trimmed(), value))
        Servis::Raise(Err::TypeMismatch, QStringLiteral("Точка ") + pointName + QStringLiteral(": координата ") + name +
                                             QStringLiteral(" не число"));
    return tavTochka::CheckedCoordinate(value, pointName);
}

bool SpatialSamePoint(const tavTochka& a, const tavTochka& b) { return a.X == b.X && a.Y == b.Y; }

}  // namespace

const Array2D& FixingTable(ImportContext& context) {
    if (!context.blnZacrepLoaded) {
        tavXSD::DictionaryOptions options;
        options.dashRow = true;
        options.folder = QStringLiteral("MP/XSD03");
        const QString text = tavXSD::ReadDictionaryXSD(QStringLiteral("dGeopoint_Zacrep"), options);
        context.arrZacrep = Servis::StringToArray2D(text, QStringLiteral("\r"), QStringLiteral("\t"));
        context.blnZacrepLoaded = true;
    }
    return context.arrZacrep;
}

std::shared_ptr<tavTochka> ReadOrdinate(ImportContext& context, const XmlNode& ring, const XmlNode& ordinate,
                                        qsizetype unitIndex, bool withHeights) {
    auto point = std::make_shared<tavTochka>();
    point->IsNew = false;
    const auto& s = Servis::settings();
    const quint8 kind = context.bytImportKind;
    QString name;
    if ((kind != 7 && kind != 8 && !s.blnNameToNomerXml) || context.blnOwnDocument) {
        name = ordinate.attribute(StripUnderscore(context, QStringLiteral("Num_Geopoint")), QStringLiteral("1"));
    } else if (kind == 7 || context.blnVersionedExtract) {
        const QList<XmlNode> units = ring.childElements();
        const XmlNode unit = unitIndex >= 1 && unitIndex <= units.size() ? units.at(unitIndex - 1) : XmlNode();
        name = unit.attribute(StripUnderscore(context, QStringLiteral("Su_Nmb")), QStringLiteral("1"));
    } else {
        name = ordinate.attribute(StripUnderscore(context, QStringLiteral("Ord_Nmb")), QStringLiteral("1"));
    }
    point->SetName(name);
    const bool swap = context.blnOwnDocument ? s.blnXtoYxmlMP : s.blnXtoYxml;
    const double x = SpatialCoordinate(ordinate, QStringLiteral("X"), name);
    const double y = SpatialCoordinate(ordinate, QStringLiteral("Y"), name);
    point->X = swap ? y : x;
    point->Y = swap ? x : y;
    point->SKP = -1;
    double value = 0;
    const QString delta = ordinate.attribute(StripUnderscore(context, QStringLiteral("Delta_Geopoint")));
    if (!delta.isEmpty() && Servis::TryStrToDbl(delta.trimmed(), value)) point->SKP = value;
    if (withHeights) {
        point->H1 = point->H2 = tavTochka::kNoHeight;
        if (Servis::TryStrToDbl(ordinate.attribute(QStringLiteral("H1")).trimmed(), value) && ordinate.hasAttribute(QStringLiteral("H1")))
            point->H1 = value;
        if (Servis::TryStrToDbl(ordinate.attribute(QStringLiteral("H2")).trimmed(), value) && ordinate.hasAttribute(QStringLiteral("H2")))
            point->H2 = value;
    }
    QString fixing = ordinate.attribute(StripUnderscore(context, QStringLiteral("Geopoint_Zacrep")), QStringLiteral("-"));
    // The fixing dictionary is led by "-": a code it does not hold (or a dictionary missing) reads as "-".
    if (!context.blnVersionedExtract && !context.blnOwnDocument) {
        bool notFound = false;
        fixing = tavXSD::CodeToText(FixingTable(context), fixing, nullptr, &notFound);
        if (notFound) fixing = QStringLiteral("-");
    }
    point->SetMZ(fixing);
    if (context.blnOwnDocument && !context.blnBuildingDocument &&
        ordinate.attribute(StripUnderscore(context, QStringLiteral("Point_Pref"))) == QStringLiteral("н"))
        point->IsNew = true;
    const QString method = ordinate.attribute(QStringLiteral("GeopointOpred"), QStringLiteral("-"));
    // An unknown method code stays the code: no other method's text is stated for it.
    if (SpatialFilled(method))
        point->SetGeopointOpred(tavXSD::CodeToText(tavXSD::dicts().dicGeopointOpred, method, nullptr, nullptr, true));
    return point;
}

void ReadBorders(ImportContext& context, const XmlNode& entitySpatial, tavPolygon& contour, qsizetype ringIndex) {
    const qsizetype count = contour.objTochki->Count();
    if (count == 0) return;
    const XmlNode borders = ExtractNode(entitySpatial, context.strNsSpatial + QStringLiteral("Borders"));
    for (const XmlNode& b : borders.childElements()) {
        bool ok = false;
        const qint64 spatial = b.attribute(QStringLiteral("Spatial"), QStringLiteral("0")).trimmed().toLongLong(&ok);
        if (!ok || spatial != ringIndex) continue;
        const qint64 p1 = b.attribute(QStringLiteral("Point1"), QStringLiteral("0")).trimmed().toLongLong(&ok);
        if (!ok || p1 <= 0 || p1 > count) continue;
        const QString& ns = context.strNsSpatial;
        contour.objTochki->Item(p1)->SetGran(
            ExtractText(b, ns + QStringLiteral("Edge/") + ns + QStringLiteral("Definition"), QStringLiteral("-")));
    }
}

void NameBuildingContour(ImportContext& context, tavPolygon& contour, const XmlNode& element, bool removal,
                         bool buildingPart, bool isNew) {
    if (!context.blnBuildingDocument) return;
    QString name = element.attribute(QStringLiteral("Definition"));
    if (name.isEmpty()) name = element.attribute(QStringLiteral("NumberRecord"));
    if (name.isEmpty()) name = element.attribute(QStringLiteral("Number"), QStringLiteral("1"));
    contour.SetNameOrObozn(name);
    if (contour.IsTav()) {
        contour.SetTipPod(removal ? 63 : buildingPart ? 58 : isNew ? 40 : 35);
    } else if (removal) {
        contour.SetTipPod(contour.TipPod + 3);
    }
}

void AddRingContours(ImportContext& context, PolygonList& rings, tavPolygon& main) {
    const auto& s = Servis::settings();
    if (s.blnVnutrToVnesh) main.KalkMaxMin(true);
    for (const auto& ring : rings) {
        if (s.blnVnutrToVnesh && !context.blnBuildingDocument && !context.blnOwnDocument && !ring->IsLine()) {
            const auto probe = ring->UgolTyg();
            if (probe && !main.IsPointInPolygonGeo(*probe)) ring->SetTipPod(main.TipPod);
        }
        UniqueImportName(context, *ring, 1, true);
        Servis::project().collPolygons.Add(ring, ring->Name);
    }
}

std::shared_ptr<tavPolygon> ReadEntitySpatial(ImportContext& context, const XmlNode& element,
                                              const SpatialFlags& flags, QString* outText) {
    FixingTable(context);
    XmlNode es = ExtractNode(element, StripUnderscore(context, QStringLiteral("Entity_Spatial")));
    bool formed = false;
    bool removal = false;
    if (context.blnBuildingDocument) {
        formed = element.name().contains(QStringLiteral("New"));
        if (element.name() == QStringLiteral("DeleteAllBorder")) {
            removal = true;
            if (es.isNull()) es = element;
        }
    }
    const bool oks = IsImportOKS(context);
    RecordArgs record;
    record.part = flags.partMode;
    record.namingElement = flags.parcelElement;
    std::shared_ptr<tavPolygon> main;
    PolygonList rings;
    if (es.isNull()) {
        if (flags.ezMode) {
            main = std::make_shared<tavPolygon>();
            main->SetTipPod(3);
            RecordArgs r = record;
            r.part = false;
            ReadParcelRecord(context, element, *main, r);
            main->SetVirtualCoordinats(false, true);
        } else if (context.blnImportVirtualKonturs) {
            main = std::make_shared<tavPolygon>();
            main->SetTipPod(context.bytImportUchType);
            ReadParcelRecord(context, element, *main, record);
            main->SetVirtualCoordinats(false, false);
        } else {
            if (outText) *outText = element.attribute(QStringLiteral("CadastralNumber"));
            return nullptr;
        }
    } else {
        const QString ringName = context.strNsSpatial + StripUnderscore(context, QStringLiteral("Spatial_Element"));
        QList<XmlNode> ringElements;
        if (removal) ringElements << es;
        else
            for (const XmlNode& c : es.childElements())
                if (c.name() == ringName) ringElements << c;
        QString previousNumber;
        qsizetype k = 0;
        for (const XmlNode& ring : ringElements) {
            ++k;
            auto contour = std::make_shared<tavPolygon>();
            contour->SetTipPod(k == 1 ? (flags.ezMode ? 3 : context.bytImportUchType) : 30);
            RecordArgs r = record;
            r.inner = k > 1;
            r.index = qint32(k);
            if (main) r.outerName = main->Name;
            ReadParcelRecord(context, element, *contour, r);
            qsizetype j = 0;
            bool leaving = false;  // a point of the program's own document that only has its old place
            for (const XmlNode& unit : ring.childElements()) {
                ++j;
                XmlNode ordinate;
                if (removal) {
                    ordinate = unit;
                } else {
                    if (context.blnOwnDocument) ordinate = unit.firstChildElement(QStringLiteral("NewOrdinate"));
                    if (ordinate.isNull()) ordinate = unit.firstChildElement(context.strNsSpatial + QStringLiteral("Ordinate"));
                }
                if (ordinate.isNull()) {
                    if (context.blnOwnDocument && !unit.firstChildElement(QStringLiteral("OldOrdinate")).isNull())
                        leaving = true;
                    continue;
                }
                contour->AddObjTochka(ReadOrdinate(context, ring, ordinate, j, false));
            }
            TochkaList& points = *contour->objTochki;
            if (points.Count() == 0) {
                // A ring of the program's own document all of whose points leave the boundary is one
                // the work takes away: not read. Any other ring without a point is no contour: its
                // object fails, as one closed on two points does.
                if (!leaving) RaiseRingWithoutPoints(contour->Name);
                --k;
                continue;
            }
            ReadBorders(context, es, *contour, k);
            if (oks) {
                if (points.Count() == 1) {
                    const XmlNode firstUnit = ring.firstChildElement();
                    double radius = 0;
                    const XmlNode rNode = firstUnit.firstChildElement(QStringLiteral("R"));
                    if (!rNode.isNull() && !Servis::TryStrToDbl(rNode.text().trimmed(), radius)) radius = 0;
                    contour->r = radius;
                    contour->SetTipPod(formed ? 92 : 90);
                } else if (points.Count() > 1 && !SpatialSamePoint(*points.Item(1), *points.Item(points.Count()))) {
                    contour->SetTipPod(flags.lineMode ? 85 : formed ? 82 : 80);
                }
                // An unknown position reads as above ground; the ring is kept.
                const QString u = ring.attribute(QStringLiteral("Underground"), QStringLiteral("0")).trimmed();
                contour->Underground = u == QStringLiteral("1") ? 2 : u == QStringLiteral("2") ? 1 : 0;
            }
            if (points.Count() > 1 && SpatialSamePoint(*points.Item(1), *points.Item(points.Count()))) {
                points.Remove(points.Count());
                // A closed ring of two distinct points would be a contour without area.
                if (points.Count() == 2) RaiseTwoPointRing(contour->Name);
            }
            bool separate = false;
            if (context.blnBuildingDocument) {
                const QString number = ring.attribute(QStringLiteral("Number"));
                separate = !number.isEmpty() && !previousNumber.isEmpty() && number != previousNumber;
                previousNumber = number;
            }
            if (k == 1) {
                main = contour;
                if (!context.blnNewDocumentSchema)
                    NameBuildingContour(context, *main, ring, removal, flags.lineMode, formed);
                continue;
            }
            if (separate) {
                if (!context.blnNewDocumentSchema)
                    NameBuildingContour(context, *contour, ring, removal, flags.lineMode, formed);
            } else if (SpatialRingArea(*contour) > SpatialRingArea(*main)) {
                std::swap(contour->objTochki, main->objTochki);
            }
            if (oks) contour->TreeLevel = quint8(main->TreeLevel + 1);
            rings.Add(contour);
        }
        if (!main) return nullptr;
    }
    if (outText) *outText = main->OboznT(true);
    AddRingContours(context, rings, *main);
    if (context.blnNewDocumentSchema) NameBuildingContour(context, *main, element, removal, flags.lineMode, formed);
    return main;
}

}  // namespace tavXML
