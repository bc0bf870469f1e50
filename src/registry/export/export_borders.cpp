// Borders of a contour (one per side, with its end points, length, direction, description and
// neighbours), the changed stretches of a related parcel's boundary point by point, and a
// boundary removed whole. A border is new when its edge, angle and neighbour list are made, so
// they are appended directly (a lookup per side would cost an XPath evaluation each).

#include "registry/export/export_context.h"

#include <charconv>
#include <string_view>

#include "common/numbers.h"
#include "common/predicates.h"
#include "common/state.h"
#include "geometry/angle_texts.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"
#include "settings/xml_chars.h"
#include "settings/xml_helpers.h"

namespace {

QString BordersLengthText(double length) {
    return Servis::CommaToPoint(Servis::NumText(Servis::RoundBySetting(length, 2)));
}

// The cadastral numbers of one neighbour's text: split at "," or, when it holds none, at ";".
QStringList BordersNumbersOf(const QString& text) {
    const QChar separator = text.contains(u',') ? u',' : u';';
    QStringList numbers;
    for (const QString& part : text.split(separator)) numbers.append(part.trimmed());
    return numbers;
}

}  // namespace

void ExportContext::AddBorders(const std::shared_ptr<tavPolygon>& contour, const XmlNode& borders,
                               qint32 spatialNumber) {
    const qsizetype n = contour->objTochki->Count();
    const bool landDocument = Servis::IsMPorKKR();
    bool neighboursWanted = false;
    if (!landDocument) {
        if (contour->IsUch(false) && !contour->SmegnikiClip.isEmpty()) {
            contour->SmegnikiToPoint();
            neighboursWanted = true;
        } else if (contour->IsVnutr()) {
            neighboursWanted = n > 0 && contour->objTochki->Item(1)->IsSmeg();
        }
    }

    std::shared_ptr<tavPolygon> w = contour;
    if (landDocument) {
        w = WorkingCopy(*contour);
        const std::shared_ptr<tavPolygon> paired = contour->PolSmegNew();
        w->TochkiPoChasovoy(contour->IsAntiClockWise(false), true, paired ? paired->TAVreal() : 0);
        if (Servis::IsKKR()) w->TestLandDispute();
    }
    const TochkaList& points = *w->objTochki;
    const qsizetype sides = w->IsTav() ? n : n - 1;
    const bool part = w->IsChast(true, false, false, true, false);
    const QString spatial = QString::number(spatialNumber);

    if (landDocument) {
        for (qsizetype i = 1; i <= sides; ++i) {
            const tavTochka& start = *points.Item(i);
            if (!start.IsNewKoord()) continue;
            const XmlNode border = tavXML::SetChildText(borders, QStringLiteral("Border"));
            const XmlNode edge = tavXML::SetChildText(border, QStringLiteral("Edge"));
            tavXML::SetAttr(border, QStringLiteral("Spatial"), tavXML::Value(spatial), 0, 22);
            qsizetype j = 0;
            for (qsizetype k = i + 1; k <= n && j == 0; ++k)
                if (points.Item(k)->IsNewKoord()) j = k;
            for (qsizetype k = 1; k <= n && j == 0; ++k)
                if (points.Item(k)->IsNewKoord()) j = k;
            const tavTochka& end = *points.Item(j);
            char number[24];
            tavXML::SetAttrChars(border, QStringLiteral("Point1"),
                                 std::string_view(number, size_t(std::to_chars(number, number + 24, i).ptr - number)), 0, 22);
            tavXML::SetAttrChars(border, QStringLiteral("Point2"),
                                 std::string_view(number, size_t(std::to_chars(number, number + 24, j).ptr - number)), 0, 22);
            if (Servis::IsKKR() && start.LandDispute)
                tavXML::SetAttr(border, QStringLiteral("LandDispute"), tavXML::Value(start.LandDisputeText()), 0, 150);
            const double length = Zadachi::RasstXY(start.X2_2(), start.Y2_2(), end.X2_2(), end.Y2_2());
            tavXML::SetChildText(edge, QStringLiteral("Length"), BordersLengthText(length), 0, 20);
            if (!part && start.IsGran()) tavXML::SetChildText(edge, QStringLiteral("Definition"), start.Gran());
        }
        return;
    }

    const bool kp = Servis::IsKP();
    const QString& p = strSpaPrefix;
    XmlNode previous;
    for (qsizetype i = 1; i <= sides; ++i) {
        const tavTochka& start = *points.Item(i);
        const QString endText = QString::number(i < n ? i + 1 : 1);
        if (kp && i > 1 && !previous.isNull() && Servis::settings().blnKPmergeEdge &&
            start.Gran() == points.Item(i - 1)->Gran()) {
            tavXML::SetAttr(previous, QStringLiteral("Point2"), tavXML::Value(endText), 0, 22);
            continue;
        }
        const XmlNode border = tavXML::SetChildText(borders, p + QStringLiteral("Border"));
        previous = border;
        tavXML::SetAttr(border, QStringLiteral("Spatial"), tavXML::Value(spatial), 0, 22);
        tavXML::SetAttr(border, QStringLiteral("Point1"), tavXML::Value(QString::number(i)), 0, 22);
        tavXML::SetAttr(border, QStringLiteral("Point2"), tavXML::Value(endText), 0, 22);
        if (kp && !start.IsGran() && !start.IsSmeg()) continue;
        const XmlNode edge = tavXML::SetChildText(border, p + QStringLiteral("Edge"));
        if (kp && start.IsGran()) tavXML::SetChildText(edge, p + QStringLiteral("Definition"), start.Gran());
        if (neighboursWanted && start.IsSmeg()) {
            const XmlNode neighbours = tavXML::SetChildText(edge, p + QStringLiteral("Neighbours"));
            const SmegnikList& list = *start.Smeg;
            for (qsizetype k = 1; k <= list.Count(); ++k) {
                tavSmegnik& neighbour = *list.Item(k);
                if (neighbour.KN.isEmpty()) neighbour.KN = QStringLiteral("-");
                bool repeated = false;
                for (qsizetype e = 1; e < k && !repeated; ++e) repeated = list.Item(e)->KN == neighbour.KN;
                if (repeated) continue;
                if (kp) {
                    tavXML::SetChildText(neighbours, p + QStringLiteral("NeighboursName"), neighbour.Name, 0, 255);
                } else {
                    for (const QString& number : BordersNumbersOf(neighbour.KN))
                        tavXML::SetChildText(neighbours, QStringLiteral("CadastralNumber"), number, 0, 40);
                }
            }
        }
        if (kp) continue;
        tavXML::SetChildText(edge, QStringLiteral("Length"), BordersLengthText(w->Rasst(i)), 0, 20);
        const XmlNode angle = tavXML::SetChildText(edge, QStringLiteral("Direction_Angle"));
        const double direction = w->dirr2(i);
        tavXML::SetChildText(angle, QStringLiteral("Degree"), QString::number(Zadachi::DegreesOfDMS(direction)), 0, 3);
        tavXML::SetChildText(angle, QStringLiteral("Minute"), QString::number(Zadachi::MinutesOfDMS(direction)), 0, 2);
        if (!part && start.IsGran())
            tavXML::SetChildText(edge, p + QStringLiteral("Definition"), start.Gran(), 0, 1000);
    }
}

void ExportContext::AddChangeBorder(const std::shared_ptr<tavPolygon>& contour, const tavTochka& point,
                                    const XmlNode& parent, qsizetype index) {
    const XmlNode change = tavXML::SetChildText(parent, QStringLiteral("ChangeBorder"));
    tavXML::SetAttr(change, QStringLiteral("TypeUnit"), tavXML::Value(QStringLiteral("Точка")));
    if (point.IsOldKoord())
        AddOrdinate(contour, point, tavXML::SetChildText(change, QStringLiteral("OldOrdinate")), index, true, true);
    if (point.IsNewKoord())
        AddOrdinate(contour, point, tavXML::SetChildText(change, QStringLiteral("NewOrdinate")), index, false, true, true);
}

void ExportContext::AddDeleteAllBorder(const std::shared_ptr<tavPolygon>& contour, const XmlNode& parent,
                                       const QString& numberRecord) {
    XmlNode removed;
    if (contour->IsVnutr()) {
        removed = tavXML::GetOrAddChild(parent, QStringLiteral("DeleteAllBorder"));
    } else {
        removed = tavXML::SetChildText(parent, QStringLiteral("DeleteAllBorder"));
        tavXML::SetAttr(removed, QStringLiteral("NumberRecord"), tavXML::Value(numberRecord), 0, 10);
    }
    // The points of the contour, then those of its holes, in the same element: a hole joins its
    // own outer contour's element, also where the parent already holds the removed boundary of
    // another contour (a lookup by name would find that one first).
    auto writePoints = [&](const std::shared_ptr<tavPolygon>& ring) {
        const TochkaList& points = *ring->objTochki;
        for (qsizetype i = 1; i <= points.Count(); ++i)
            AddOrdinate(ring, *points.Item(i), tavXML::SetChildText(removed, QStringLiteral("OldOrdinate")), i, false, false);
    };
    writePoints(contour);
    if (contour->IsVnutr() || !contour->IsVnutrKonturs()) return;
    for (const std::shared_ptr<tavPolygon>& inner : *contour->VnutrKonturs) writePoints(inner);
}
