// The geometry of the newer extracts: "contours" of "entity_spatial/spatials_elements" rings of
// "ordinates" points. The largest ring of a contour is its outer ring, the others are holes.

#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"

namespace tavImportEGRN {

namespace {

double GeometryNumber(const XmlNode& node, const QString& pointName) {
    const QString text = node.text().trimmed();
    double value = 0;
    if (!Servis::TryStrToDbl(text, value))
        Servis::Raise(Err::TypeMismatch,
                      QStringLiteral("Точка ") + pointName + QStringLiteral(": координата не число: ") + text);
    return tavTochka::CheckedCoordinate(value, pointName);
}

// One characteristic point. A point without its X, or without its Y and "_y", cannot stand
// anywhere: the object fails rather than taking a corner at 1.
std::shared_ptr<tavTochka> GeometryPoint(const XmlNode& element, qsizetype position, bool readMethod) {
    tavXML::ImportStep();
    const auto& s = Servis::settings();
    auto point = std::make_shared<tavTochka>();
    point->IsNew = false;
    const QString name = tavXML::ExtractText(element, s.blnNameToNomerXml ? QStringLiteral("ord_nmb")
                                                                          : QStringLiteral("num_geopoint"),
                                             QString::number(position));
    point->SetName(name);
    const XmlNode x = tavXML::ExtractNode(element, s.blnXtoYxmlKPT ? QStringLiteral("y") : QStringLiteral("x"));
    const XmlNode y = tavXML::ExtractNode(element, s.blnXtoYxmlKPT ? QStringLiteral("x") : QStringLiteral("y"));
    if (x.isNull()) Servis::Raise(Err::InvalidCall, QStringLiteral("Точка ") + name + QStringLiteral(": нет координаты x"));
    point->X = GeometryNumber(x, name);
    point->Y = y.isNull() ? 1 : GeometryNumber(y, name);
    if (point->Y == 1) {
        const XmlNode y2 = tavXML::ExtractNode(element, QStringLiteral("_y"));
        if (!y2.isNull()) point->Y = GeometryNumber(y2, name);
        else if (y.isNull())
            Servis::Raise(Err::InvalidCall, QStringLiteral("Точка ") + name + QStringLiteral(": нет координаты y"));
    }
    point->SetMZ(tavXML::ExtractText(element, QStringLiteral("geopoint_zacrep"), QStringLiteral("-")));
    point->SKP = -1;
    double skp = 0;
    const XmlNode delta = tavXML::ExtractNode(element, QStringLiteral("delta_geopoint"));
    if (!delta.isNull() && Servis::TryStrToDbl(delta.text().trimmed(), skp)) point->SKP = skp;
    if (readMethod) {
        const QString code = tavXML::ExtractText(element, QStringLiteral("geopoint_opred/code")).trimmed();
        if (!code.isEmpty()) point->SetGeopointOpred(tavXML::GetGeopointOpredName(code));
    }
    return point;
}

void IndexShapes(ImportContext& context) {
    if (context.blnContourShapesIndexed) return;
    for (const auto& p : Servis::project().collPolygons)
        if (p) context.hashContourShapes.emplace(ContourShapeKey(*p), p);
    context.blnContourShapesIndexed = true;
}

}  // namespace

QString ContourShapeKey(tavPolygon& contour) {
    // The area as IsEqual compares it; the least X and Y exactly, as equal contours have the same
    // points: copies of one figure elsewhere (a plan's standard holes) share no key.
    contour.TestKalkMaxMin(true);
    const auto& points = *contour.objTochki;
    double minX = 0, minY = 0;
    for (qsizetype i = 1; i <= points.Count(); ++i) {
        const auto& t = points.Item(i);
        if (i == 1 || t->X < minX) minX = t->X;
        if (i == 1 || t->Y < minY) minY = t->Y;
    }
    // + 0.0 makes -0 and 0, equal as coordinates, one text.
    return QString::number(points.Count()) + u'|' +
           QString::number(Servis::RoundBySetting(std::abs(contour.dblAreaTemp), 3), 'f', 3) + u'|' +
           QString::number(minX + 0.0, 'g', 17) + u'|' + QString::number(minY + 0.0, 'g', 17);
}

void AddContour(ImportContext& context, const std::shared_ptr<tavPolygon>& contour, qsizetype after) {
    auto& list = Servis::project().collPolygons;
    if (contour->Name.isEmpty() || list.Exists(contour->Name)) tavXML::UniqueImportName(context, *contour, 1, false);
    if (after < 0 || after >= list.Count()) list.Add(contour, contour->Name);
    else if (after == 0) list.AddBefore(contour, 1, contour->Name);
    else list.AddAfter(contour, after, contour->Name);
    if (context.blnContourShapesIndexed) context.hashContourShapes.emplace(ContourShapeKey(*contour), contour);
}

void NameContour(ImportContext& context, tavPolygon& contour, const QString& name, bool isInner, qint32 mode,
                 bool isPart) {
    if (isInner) {
        contour.Name = QStringLiteral("внутренний контур ") + (isPart ? QStringLiteral("части ") : QString()) + name;
    } else {
        contour.Name = name;
        contour.ChKN = name;
    }
    tavXML::UniqueImportName(context, contour, mode, true);
}

bool PassesVisibleFilter(const ImportContext& context, tavPolygon& contour) {
    return !context.blnImportXMLVisibleOnly || contour.isPolVisible(true);
}

bool IsDuplicateContour(ImportContext& context, tavPolygon& contour, qsizetype& count) {
    if (Servis::settings().blnVnutrToVnesh) return false;
    if (count < 0) count = Servis::project().collPolygons.Count();
    if (count == 0) return false;
    IndexShapes(context);
    const auto [from, to] = context.hashContourShapes.equal_range(ContourShapeKey(contour));
    for (auto it = from; it != to; ++it) {
        const auto other = it->second.lock();
        if (!other || other.get() == &contour) continue;
        other->TestKalkMaxMin(true);
        if (contour.IsEqual(*other)) return true;
    }
    return false;
}

void AdjustInnerContours(const PolygonList& inner, tavPolygon* outer) {
    if (!outer || !Servis::settings().blnVnutrToVnesh || inner.isEmpty()) return;
    outer->TestKalkMaxMin(true);
    const bool building = outer->IsOKS(true, true, true, true);
    for (const auto& c : inner) {
        if (c->IsLine(true, true)) continue;
        c->TestKalkMaxMin(true);
        const auto probe = c->UgolTyg();
        if (!probe || outer->IsPointInPolygonGeo(*probe)) continue;
        c->SetTipPod(outer->TipPod);
        if (building) c->TreeLevel = 1;
    }
}

std::shared_ptr<tavPolygon> ReadContour(ImportContext& context, const XmlNode& contour, const QString& name,
                                        bool withCircle, bool isPart, bool readMethod, bool isMulti) {
    const XmlNode rings = tavXML::ExtractNode(contour, QStringLiteral("entity_spatial/spatials_elements"));
    if (rings.isNull()) return nullptr;
    const quint8 innerKind = isPart ? 65 : 30;
    std::shared_ptr<tavPolygon> outer;
    PolygonList inner;
    qsizetype i = 0;
    for (const XmlNode& ring : rings.childElements()) {
        ++i;
        auto r = std::make_shared<tavPolygon>();
        const bool outerRing = !outer || i == 1;
        if (outerRing) {
            if (isPart) {
                r->SetTipPod(isMulti ? 47 : 45);
            } else {
                r->SetTipPod(context.bytImportUchType);
                if (isMulti) tavImportEGRN::SetMultiContourKind(context, *r);
            }
        } else {
            r->SetTipPod(innerKind);
        }
        NameContour(context, *r, name, !outerRing, 1, isPart);
        qsizetype position = 0;
        const XmlNode ordinates = tavXML::ExtractNode(ring, QStringLiteral("ordinates"));
        for (const XmlNode& p : ordinates.childElements()) {
            ++position;
            auto point = GeometryPoint(p, position, readMethod);
            if (withCircle && position == 1) {
                double radius = 0;
                if (Servis::TryStrToDbl(tavXML::ExtractText(p, QStringLiteral("r"), QStringLiteral("0")).trimmed(), radius))
                    r->r = radius;
            }
            r->AddObjTochka(point);
        }
        // A ring without a point read is no contour: its object fails, as one of two points does.
        if (r->objTochki->Count() == 0) tavXML::RaiseRingWithoutPoints(name);
        const bool closed = r->IsLastAsFirstCoord(true);
        // Closed on two distinct points: no area, unless a realty ring that is a line anyway.
        if (closed && !withCircle && r->objTochki->Count() == 2) tavXML::RaiseTwoPointRing(name);
        if (!PassesVisibleFilter(context, *r)) continue;
        if (withCircle) SetRealtyContourKind(*r, closed);
        std::shared_ptr<tavPolygon> inHand;
        if (!outer) {
            outer = r;
        } else {
            r->KalkMaxMin(true);
            outer->TestKalkMaxMin(true);
            if (r->TAVrealAbsTemp() > outer->TAVrealAbsTemp()) {
                const QString innerName = r->Name;
                r->Name = outer->Name;
                // The object's number goes with the outer contour's name.
                r->ChKN = outer->ChKN;
                outer->ChKN.clear();
                r->SetTipPod(outer->TipPod);
                r->IsObozn2 = outer->IsObozn2;
                r->Obozn2 = outer->Obozn2;
                outer->Name = innerName;
                outer->SetTipPod(innerKind);
                inHand = outer;
                outer = r;
            } else {
                inHand = r;
            }
        }
        if (inHand) {
            inHand->TestTipPod();
            qsizetype count = -1;
            if (IsDuplicateContour(context, *inHand, count)) continue;
            AddContour(context, inHand);
            inner.Add(inHand);
        }
    }
    // The holes belong to their outer contour, as the streaming reader links them.
    if (outer) outer->VnutrKonturs = std::make_shared<PolygonList>(inner);
    AdjustInnerContours(inner, outer.get());
    return outer;
}

std::shared_ptr<tavPolygon> ReadContours(ImportContext& context, const XmlNode& contours, const QString& baseName,
                                         const QStringList* names, tavPolygon* parent, bool withCircle, bool isPart,
                                         bool readMethod) {
    if (contours.isNull()) return nullptr;
    const QList<XmlNode> children = contours.childElements();
    const qsizetype n = children.size();
    const bool numbered = n > 1 && !names;
    const bool named = n > 1 && names;
    auto& project = Servis::project().collPolygons;
    const qsizetype start = project.Count();
    std::shared_ptr<tavPolygon> first;
    bool isMulti = false;
    try {
        for (qsizetype i = 1; i <= n; ++i) {
            const XmlNode& k = children.at(i - 1);
            QString name = baseName;
            if (numbered) {
                const QString pp = tavXML::ExtractText(k, QStringLiteral("number_pp"));
                name = baseName + u'(' + pp + u')';
                qint32 value = 0;
                if (Servis::IsLongText(pp.trimmed(), value)) isMulti = true;
            } else if (named && i <= names->size()) {
                name = names->at(i - 1);
            }
            const qsizetype count = project.Count();
            auto r = ReadContour(context, k, name, withCircle, isPart, readMethod, isMulti);
            if (!r) continue;
            AddContour(context, r, count);
            if (!first) first = r;
            if (named && parent) {
                r->EZparent = parent->OboznT(true, false, false);
                r->KodUch = 3;
                r->TestKalkMaxMin(true);
                parent->UpdateVirtualCoordinats(*r);
            }
        }
    } catch (const AppError&) {
        // The object cannot stand as read: none of its contours stays.
        while (project.Count() > start) project.Remove(project.Count());
        throw;
    }
    return first;
}

}  // namespace tavImportEGRN
