// Point labels and point marks.

#include "cad/drawings/point_labels.h"

#include <algorithm>

#include "cad/drawings/drawing_state.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "geometry/plane_geodesy.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"

namespace ChertegMPcad {

bool IsTochkaDrawn(const tavTochka* point, const QString& key) {
    DrawnPoints& drawn = state().collTochkiDrawn;
    if (!point) return drawn.Contains(key.trimmed());
    // By its name and place; a technical plan's by its place alone.
    const bool named = !Servis::IsTP();
    return !drawn.Add(named, named ? point->Name() : QString(), point->X2(0), point->Y2(0));
}

bool IsOKSPointsHidden(const tavPolygon& contour) {
    if (Servis::IsTP() || Servis::IsKKR()) return false;
    if (!contour.IsOKS(true, true, true, false)) return false;
    const WeakPolygonList* parents = contour.Parents.Peek();
    if (!parents || parents->isEmpty()) return true;
    const auto parent = contour.Parent();
    return parent && parent->IsSmegn();
}

void AddCoincidentNames(const tavPolygon& contour, const tavTochka& point, QString& label) {
    for (const auto& u : *contour.objTochki)
        if (u->Name() != point.Name() && u->X == point.X && u->Y == point.Y) label += u'(' + u->Name() + u')';
}

QString PointLabel(const tavPolygon& contour, qsizetype i) {
    const auto& pt = contour.objTochki->Item(i);
    QString label = pt->NameFull(false);
    if (Servis::IsKKR() && contour.IsUch(true)) label = pt->NameFullUch();
    if (Servis::IsTP() && !contour.TempNumberKontur.isEmpty()) {
        const DrawingState& s = state();
        const PolygonList& coll = *s.collPolygonsCherteg;
        const qsizetype n = std::min<qsizetype>(s.lngPolygonsObjectCount, coll.Count());
        for (qsizetype k = 1; k <= n; ++k) {
            const auto& c = coll.Item(k);
            AddCoincidentNames(*c, *pt, label);
            if (c->IsVnutrKonturs())
                for (const auto& v : *c->VnutrKonturs) AddCoincidentNames(*v, *pt, label);
        }
    }
    return label;
}

bool IsOMSName(const QString& text) {
    const QString t = text.toUpper();
    for (const char* mark : {"ОМС", "ОМЗ", "О.М.С", "О.М.З"})
        if (t.contains(QString::fromUtf8(mark))) return true;
    return false;
}

qint16 LabelHeight() { return Servis::IsKP() ? Servis::settings().intHeightKP : Servis::settings().intHeightUch; }

OrderedCollection<QString> IshPunktLabels() {
    OrderedCollection<QString> labels;
    const auto& list = Servis::project().objIshPunkty;
    if (!list || !list->IsIshPunkty()) return labels;
    for (const auto& ip : list->collIshPunkty) {
        const QString n = Servis::RemoveSpaces(ip->Name()).toLower();
        const QString t = Servis::RemoveSpaces(ip->Tip).toLower();
        for (const QString& key : {t + n, n + t, t + u'.' + n, t + u' ' + n}) {
            QString value;
            Servis::GetOrAddString(labels, key, value);
        }
        qint32 number = 0;
        if (!Servis::IsLongText(n, number, true)) {
            QString value;
            Servis::GetOrAddString(labels, n, value);
        }
    }
    return labels;
}

bool IsIshPunktLabel(const OrderedCollection<QString>& labels, const QString& label) {
    return labels.Exists(label.toLower());
}

quint8 LabelSector(double W, double d, double u, double& dY, double& dX) {
    const double t = 2 * d / 3;
    struct Sector {
        double below;
        quint8 alignment;
        double dY, dX;
    };
    const Sector sectors[] = {
        {22.5, kBottomCentre, d - u, 0},  {67.5, kBottomLeft, t - u, t},    {112.5, kMiddleLeft, 0, d},
        {157.5, kTopLeft, -t, t},         {202.5, kTopCentre, -d, 0},       {247.5, kTopRight, -t, -t},
        {292.5, kMiddleRight, 0, -d},     {337.5, kBottomRight, t - u, -t},
    };
    for (const Sector& s : sectors) {
        if (W < s.below) {
            dY = s.dY;
            dX = s.dX;
            return s.alignment;
        }
    }
    dY = d - u;
    dX = 0;
    return kBottomCentre;
}

void LabelPlacement(tavPolygon& contour, qsizetype i, qint16 h, double& dY, double& dX, quint8& alignment, double& d) {
    double W = 60;
    if (!contour.IsTochki(true, true)) {
        const double A = contour.UgolVnutrI(i);
        double c = 0;
        if (contour.IsVnutr() || contour.IsLine(true, true)) c = A > 180 ? -180 : 0;
        else c = contour.IsPoChasovoy() ? 0 : -180;
        const double D = contour.Dirr(i, false);
        W = Zadachi::Ugol360(D - A / 2 + 180 + c);
    } else {
        (void)contour.objTochki->Item(i);  // an index outside the points fails here too
    }
    const double u = h / 30.0;
    alignment = LabelSector(W, d, u, dY, dX);
    if (state().blnVynoska) dY = dX = 0;
}

}  // namespace ChertegMPcad
