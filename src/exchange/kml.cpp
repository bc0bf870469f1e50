#include "exchange/kml.h"

#include <QRegularExpression>
#include <cmath>
#include <new>

#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "exchange/coordinate_range.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/point/point.h"
#include "model/held_bytes.h"
#include "model/polygon/polygon.h"
#include "platform/memory_room.h"
#include "platform/xml.h"
#include "settings/xml_helpers.h"

using platform::XmlNode;

namespace {

// How often the import looks again at what the process can still take: every so many placemarks.
constexpr qint64 kPlacemarksLookEvery = 256;

const QString kKmlNamespace = QStringLiteral("http://www.opengis.net/kml/2.2");

// A coordinate the program cannot take: the placemark is left out.
struct KmlOutOfRange {};

// In complex works no contour counts as a part.
bool kmlIsPart(const tavPolygon& p) { return !Servis::IsKKR() && p.IsChast(true, false, false, true, false); }

double kmlDefaultHeight(const tavPolygon& main) {
    if (main.IsLine(true, true)) return 1;
    if (kmlIsPart(main)) return main.IsStroenie(true) ? 4 : 0.2;
    return 2;
}

// A number as KML writes it: up to 15 significant digits, "." as the separator.
QString kmlNumber(double v) { return Servis::CommaToPoint(Servis::NumText(v)); }

// Latitude (X) and longitude (Y) of a plane point by the active transformation.
void kmlToWGS(double& x, double& y) {
    tavCoordinatesConvert::LocalToWGS(x, y);
    if (!std::isfinite(x) || !std::isfinite(y))
        throw AppError(6, QStringLiteral("Координаты точки не переводятся в WGS-84"));
}

// The view's distance: three times the width, 100 below 50 m.
QString kmlRange(double width) {
    double r = std::nearbyint(width * 3);
    if (r < 50) r = 100;
    return kmlNumber(r);
}

XmlNode kmlText(const XmlNode& parent, const QString& name, const QString& text) {
    return tavXML::SetChildText(parent, name, tavXML::Value(text), 0, name == QStringLiteral("name") ? 255 : 0);
}

void kmlLookAt(const XmlNode& lookAt, double x, double y, double width) {
    kmlToWGS(x, y);
    kmlText(lookAt, QStringLiteral("longitude"), kmlNumber(y));
    kmlText(lookAt, QStringLiteral("latitude"), kmlNumber(x));
    kmlText(lookAt, QStringLiteral("altitude"), QStringLiteral("0"));
    kmlText(lookAt, QStringLiteral("tilt"), QStringLiteral("45"));
    kmlText(lookAt, QStringLiteral("range"), kmlRange(width));
}

// The styles of one document, each written before the folder on its first use.
class KmlStyles {
public:
    explicit KmlStyles(const XmlNode& document) : document_(document) {}
    QString Use(const QString& id) {
        if (!written_.contains(id)) {
            written_ << id;
            if (id == QStringLiteral("styleIcon1")) AddIcon(id, kKmlDefaultIconHref, 2);
            else if (id == QStringLiteral("styleParcel")) Add(id, QStringLiteral("7d00ff00"), 2);
            else if (id == QStringLiteral("styleParcelEtc")) Add(id, QStringLiteral("7dcccccc"), 2, QStringLiteral("ff000000"));
            else if (id == QStringLiteral("styleBuilding")) Add(id, QStringLiteral("7d00ffff"), 1.5);
            else if (id == QStringLiteral("styleCh")) Add(id, QStringLiteral("7dffff66"), 1.5);
            else Add(id, QStringLiteral("31ffff66"), 4, QStringLiteral("7dffff66"));
        }
        return QStringLiteral("#") + id;
    }

private:
    XmlNode NewStyle(const QString& id) {
        XmlNode style = tavXML::InsertChildBefore(document_, QStringLiteral("Style"), QStringLiteral("Folder"), QString());
        tavXML::SetAttr(style, QStringLiteral("id"), tavXML::Value(id));
        return style;
    }
    void Add(const QString& id, const QString& polyColor, double lineWidth, const QString& lineColor = QString()) {
        XmlNode style = NewStyle(id);
        XmlNode line = kmlText(style, QStringLiteral("LineStyle"), QString());
        if (!lineColor.isEmpty()) kmlText(line, QStringLiteral("color"), lineColor);
        kmlText(line, QStringLiteral("width"), kmlNumber(lineWidth));
        kmlText(kmlText(style, QStringLiteral("PolyStyle"), QString()), QStringLiteral("color"), polyColor);
    }
    void AddIcon(const QString& id, const QString& href, double lineWidth) {
        XmlNode style = NewStyle(id);
        XmlNode icon = kmlText(kmlText(style, QStringLiteral("IconStyle"), QString()), QStringLiteral("Icon"), QString());
        kmlText(icon, QStringLiteral("href"), href);
        kmlText(kmlText(style, QStringLiteral("LineStyle"), QString()), QStringLiteral("width"), kmlNumber(lineWidth));
    }

    XmlNode document_;
    QStringList written_;
};

}  // namespace

namespace Exchange {

QString KoorKML(const tavPolygon& contour, const tavPolygon* PolMain) {
    const qsizetype n = contour.objTochki->Count();
    if (n == 0) return QString();
    if (!PolMain) PolMain = &contour;
    const float own = float(contour.Height());
    const QString h = kmlNumber(own == 0 ? kmlDefaultHeight(*PolMain) : Servis::SingleToDouble(own));
    QString out = QStringLiteral(" ");
    const qsizetype steps = n + (contour.IsTav() ? 1 : 0);
    for (qsizetype i = 1; i <= steps; ++i) {
        const auto& p = contour.objTochki->Item(i > n ? 1 : i);
        double x = p->X, y = p->Y;
        kmlToWGS(x, y);
        if (i > 1) out += u'\n';
        out += kmlNumber(y) + u',' + kmlNumber(x) + u',' + h;
    }
    return out + u' ';
}

}  // namespace Exchange

void tavKML::WriteKML(const QString& path, const QString& projectName) {
    platform::XmlDocument doc;
    doc.loadXml(QStringLiteral("<?xml version='1.0' encoding='UTF-8' ?><kml></kml>"));
    const XmlNode root = doc.documentElement();
    tavXML::SetAttr(root, QStringLiteral("xmlns"), tavXML::Value(kKmlNamespace));
    const XmlNode document = tavXML::GetOrAddChild(root, QStringLiteral("Document"));
    kmlText(document, QStringLiteral("name"), projectName);
    kmlText(document, QStringLiteral("open"), QStringLiteral("1"));
    const XmlNode folder = tavXML::GetOrAddChild(document, QStringLiteral("Folder"));
    kmlText(folder, QStringLiteral("name"), QStringLiteral("Контуры"));
    kmlText(folder, QStringLiteral("visibility"), QStringLiteral("1"));

    KmlStyles styles(document);
    bool extent = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& c : Servis::project().collPolygons) {
        if (!c->ToDoc || c->objTochki->isEmpty() || c->IsChVnutr()) continue;
        const auto shape = c->CircleToPoint(2000, false);
        shape->KalkMaxMin(false);
        if (!extent) {
            minX = shape->minX, minY = shape->minY, maxX = shape->maxX, maxY = shape->maxY;
            extent = true;
        } else {
            minX = std::min(minX, shape->minX), minY = std::min(minY, shape->minY);
            maxX = std::max(maxX, shape->maxX), maxY = std::max(maxY, shape->maxY);
        }
        const double width = shape->maxY - shape->minY;
        const bool pointSet = shape->IsTochki(true, true);
        const bool part = !pointSet && kmlIsPart(*shape);
        const bool building = part && shape->IsStroenie(true);
        const qsizetype placemarks = pointSet ? shape->objTochki->Count() : 1;
        for (qsizetype k = 1; k <= placemarks; ++k) {
            const XmlNode placemark = kmlText(folder, QStringLiteral("Placemark"), QString());
            std::shared_ptr<tavTochka> anchor;
            if (pointSet) {
                anchor = shape->objTochki->Item(k);
                kmlText(placemark, QStringLiteral("name"), anchor->NameFull(false));
            } else {
                anchor = shape->CentrTyg();
                kmlText(placemark, QStringLiteral("name"), shape->OboznT(true, false, false));
            }
            kmlText(placemark, QStringLiteral("visibility"), QStringLiteral("1"));
            kmlLookAt(kmlText(placemark, QStringLiteral("LookAt"), QString()), anchor->X, anchor->Y, width);
            if (pointSet) {
                kmlText(placemark, QStringLiteral("styleUrl"), styles.Use(QStringLiteral("styleIcon1")));
                const XmlNode point = kmlText(placemark, QStringLiteral("Point"), QString());
                kmlText(point, QStringLiteral("extrude"), QStringLiteral("1"));
                kmlText(point, QStringLiteral("altitudeMode"), QStringLiteral("relativeToGround"));
                double x = anchor->X, y = anchor->Y;
                kmlToWGS(x, y);
                kmlText(point, QStringLiteral("coordinates"), kmlNumber(y) + u',' + kmlNumber(x) + QStringLiteral(",5"));
                continue;
            }
            QString style;
            if (part) style = building ? QStringLiteral("styleBuilding") : QStringLiteral("styleCh");
            else if (shape->IsLine(true, true)) style = QStringLiteral("styleLine");
            else if (shape->TipPod == 20 || shape->TipPod == 15) style = QStringLiteral("styleParcelEtc");
            else style = QStringLiteral("styleParcel");
            kmlText(placemark, QStringLiteral("styleUrl"), styles.Use(style));
            const XmlNode geometry = kmlText(placemark, part ? QStringLiteral("Polygon") : QStringLiteral("LineString"), QString());
            if (!part || building) kmlText(geometry, QStringLiteral("extrude"), QStringLiteral("1"));
            kmlText(geometry, QStringLiteral("tessellate"), QStringLiteral("1"));
            kmlText(geometry, QStringLiteral("altitudeMode"), QStringLiteral("relativeToGround"));
            if (!part) {
                kmlText(geometry, QStringLiteral("coordinates"), Exchange::KoorKML(*shape));
                continue;
            }
            const XmlNode outer = kmlText(kmlText(geometry, QStringLiteral("outerBoundaryIs"), QString()),
                                          QStringLiteral("LinearRing"), QString());
            kmlText(outer, QStringLiteral("coordinates"), Exchange::KoorKML(*shape));
            if (!shape->IsVnutrKonturs()) continue;
            for (const auto& inner : *shape->VnutrKonturs) {
                if (!inner->ToDoc) continue;
                const XmlNode ring = kmlText(kmlText(geometry, QStringLiteral("innerBoundaryIs"), QString()),
                                             QStringLiteral("LinearRing"), QString());
                kmlText(ring, QStringLiteral("coordinates"), Exchange::KoorKML(*inner, shape.get()));
            }
        }
    }
    if (extent) {
        const XmlNode lookAt = tavXML::GetOrAddChild(folder, QStringLiteral("LookAt"));
        kmlLookAt(lookAt, (minX + maxX) / 2, (minY + maxY) / 2, maxY - minY);
    }
    platform::XmlSaveOptions options;
    options.pretty = false;
    if (!doc.save(path, options)) throw AppError(75, doc.errorText());
}

bool tavKML::Import(const QString& strImportFile) {
    collPolygons.clear();
    Skipped = {};
    placemarks_ = 0;
    error_.clear();
    platform::XmlDocument doc;
    if (!doc.load(strImportFile)) {
        error_ = doc.errorText();
        return false;
    }
    if (!doc.hasChildNodes()) return true;
    const XmlNode document = doc.selectSingleNode(QStringLiteral("kml/Document"));
    if (document.isNull()) return true;
    ImportFolder(document);
    for (const XmlNode& folder : document.childElements(QStringLiteral("Folder"))) ImportFolder(folder);
    return true;
}

void tavKML::ImportFolder(const XmlNode& container) {
    // A fault ends the reading of this container; what was read before it stays. Memory run short
    // ends the import.
    platform::MemoryWatch memory(Servis::kImportMemoryShort, 0, kPlacemarksLookEvery);
    try {
        for (const XmlNode& placemark : container.childElements(QStringLiteral("Placemark"))) {
            memory.Step();
            ++placemarks_;
            const qsizetype before = collPolygons.size();
            try {
                for (const XmlNode& g : placemark.childElements()) {
                    const QString name = g.name();
                    if (name == QStringLiteral("Polygon")) {
                        ImportCoordinates(placemark, g.selectSingleNode(QStringLiteral("outerBoundaryIs/LinearRing/coordinates")), 20);
                        for (const XmlNode& inner : g.childElements(QStringLiteral("innerBoundaryIs")))
                            ImportCoordinates(placemark, inner.selectSingleNode(QStringLiteral("LinearRing/coordinates")), 30);
                    } else if (name == QStringLiteral("LineString")) {
                        ImportCoordinates(placemark, g.selectSingleNode(QStringLiteral("coordinates")), 82);
                    } else if (name == QStringLiteral("Point")) {
                        ImportCoordinates(placemark, g.selectSingleNode(QStringLiteral("coordinates")), 92);
                    }
                }
            } catch (const KmlOutOfRange&) {
                // The placemark is left out whole, its rings read before included.
                collPolygons.resize(before);
                const XmlNode name = placemark.firstChildElement(QStringLiteral("name"));
                Skipped.Add(name.isNull() ? QString() : name.text(), placemarks_);
            }
        }
    } catch (const AppError& e) {
        if (e.number() == platform::kMemoryShortError) throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
    }
}

void tavKML::ImportCoordinates(const XmlNode& placemark, const XmlNode& coordinates, qint32 kind) {
    if (coordinates.isNull()) throw AppError(5, QStringLiteral("Нет элемента coordinates"));
    // Tuples stand apart by any run of blanks or line breaks (viewers indent them).
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList tuples = coordinates.text().split(blanks, Qt::SkipEmptyParts);
    auto contour = std::make_shared<tavPolygon>();
    qint32 counter = 1;
    for (const QString& tuple : tuples) {
        const QStringList v = tuple.split(u',');
        if (v.size() < 2) throw AppError(13, QStringLiteral("Неверные координаты: ") + tuple);
        auto p = std::make_shared<tavTochka>();
        if (!Exchange::CoordinateNumber(v.at(1), p->X) || !Exchange::CoordinateNumber(v.at(0), p->Y))
            throw AppError(13, QStringLiteral("Неверные координаты: ") + tuple);
        if (!Exchange::GeographicInRange(p->X, p->Y)) throw KmlOutOfRange();
        p->NameSet(names_, counter, true);
        p->ConvertCoord(21);
        if (!Exchange::PlaneInRange(p->X, p->Y)) throw KmlOutOfRange();
        contour->AddObjTochka(p);
    }
    contour->SetTipPod(kind);
    const XmlNode name = placemark.firstChildElement(QStringLiteral("name"));
    contour->Name = name.isNull() ? QStringLiteral("контур") : name.text();
    if (contour->IsTav()) contour->TestZamyk(true);
    if (contour->objTochki->Count() > 0) collPolygons << contour;
}
