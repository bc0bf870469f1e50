// The sketch of one boundary point: its two sides, its circle, the arrows towards its neighbours,
// the three reference objects, the ties to them and the point's name. Sizes are set as if one
// metre of model space were one millimetre of the sheet; the drawing divides them by the scale
// of the sketch's viewport afterwards (dimensions through dblDimScale as they are made).

#include <cmath>

#include "cad/abris/abris.h"
#include "cad/cad_document.h"
#include "cad/drawings/point_labels.h"
#include "cad/dxf/dxf_entities.h"
#include "common/numbers.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"

namespace {

// A point as the drawing takes it: x the easting, y the northing, each to 15 significant digits.
dxf::Vertex At(const tavTochka& p) { return {Servis::NumTextValue(p.Y), Servis::NumTextValue(p.X), 0}; }
cad::Point At2(const tavTochka& p) {
    const dxf::Vertex v = At(p);
    return {v.x, v.y};
}

double Setting(qint16 value, double divisor) { return value / divisor; }

const QString kStyle = QStringLiteral("Вемора");

}  // namespace

double AbrisTAV::HalfMaxRasst(int n) const {
    const auto b = Boundary(n);
    if (!b) return 0;
    double m = 0;
    for (int j = 1; j <= 3; ++j) {
        const auto r = RefPoint(n, j);
        if (!r) continue;
        const double d = Zadachi::RasstDirr(*b, *r, true);
        if (d > m) m = d;
    }
    return m / 2;
}

void AbrisTAV::SetDimStyle(cad::DimSpec& dimension, bool arrow) const {
    const auto& st = Servis::settings();
    dimension.textHeight = Setting(st.intAbrisDim, 10);
    dimension.arrowSize = Setting(st.intAbrisArrow, 10);
    if (arrow || st.bytAbrisArrow == 0) {
        dimension.arrowhead1 = 19;
        dimension.arrowhead2 = 0;
    } else if (st.bytAbrisArrow == 1) {
        dimension.arrowhead1 = 0;
        dimension.arrowhead2 = 19;
    } else if (st.bytAbrisArrow == 2) {
        dimension.arrowhead1 = dimension.arrowhead2 = 0;
    }
    // Any other value keeps the arrowheads of the dimension style (closed filled in ours).
}

namespace {

// An aligned dimension from p1 to p2 on the layer; a tie or arrow of no length (a reference on
// the boundary point itself) has nothing to show and is left out.
void AddDim(cad::CadDocument& space, const QString& layer, cad::DimSpec& s, double scale) {
    if (!(std::hypot(s.p2.x - s.p1.x, s.p2.y - s.p1.y) > 0)) return;
    s.scale = scale;
    cad::AddDimAligned(space, layer, s);
}

}  // namespace

void AbrisTAV::DrawOrientir(const tavPolygon& contour, cad::CadDocument& space, qsizetype index) {
    dxf::Document& d = space.dxf();
    const double vertex = Setting(Servis::settings().intDiamVershina, 20);
    if (contour.IsTochki(true, true)) {
        dxf::AddCircle(d, strLayer, At(*contour.objTochki->Item(index)), Setting(Servis::settings().intDiamVershina, 5));
        return;
    }
    std::vector<dxf::Vertex> points;
    for (const auto& p : *contour.objTochki) {
        dxf::AddCircle(d, strLayer, At(*p), vertex);
        points.push_back(At(*p));
    }
    if (points.size() >= 2) dxf::AddLwPolyline(d, strLayer, points, contour.IsTav());
}

void AbrisTAV::DrawNapravlenie(tavPolygon& contour, qsizetype i, cad::CadDocument& space, int n, bool next) {
    const double h = HalfMaxRasst(n);
    const double d1 = h / 3, d2 = 2 * d1;
    const tavTochka& b = *contour.objTochki->Item(i);
    double v = contour.dirrVynos(i, false);
    double s = contour.Dirr(i, next);
    const auto P0 = Zadachi::PolarTochka(b, v, d1);
    const auto A = Zadachi::PolarTochka(*P0, s, d2);
    const auto B = Zadachi::PolarTochka(*P0, s, h + d2);
    cad::DimSpec dim;
    dim.p1 = At2(*A);
    dim.p2 = At2(*B);
    dim.textPosition = dim.p1;
    SetDimStyle(dim, true);
    dim.textOverride = QStringLiteral("на ") + (next ? contour.TochkaNext(i) : contour.TochkaPrev(i))->NameFull();
    AddDim(space, strLayer, dim, dblDimScale);
}

void AbrisTAV::DrawAbrisTochka(int n, cad::CadDocument& space) {
    const auto contour = Contour(n);
    const auto point = Boundary(n);
    if (!contour || !point) Servis::Raise(Err::OutOfRange);
    const qsizetype i = tochka_[n - 1];
    dxf::Document& d = space.dxf();
    const auto& st = Servis::settings();
    // The sides that meet at the point, and its circle.
    dxf::AddLwPolyline(d, strLayer, {At(*contour->TochkaPrev(i)), At(*point), At(*contour->TochkaNext(i))}, false);
    dxf::AddCircle(d, strLayer, At(*point), Setting(st.intDiamVershina, 20));
    DrawNapravlenie(*contour, i, space, n, true);
    DrawNapravlenie(*contour, i, space, n, false);
    for (int j = 1; j <= 3; ++j) {
        const Ref& r = refs_[n - 1][j - 1];
        const auto target = RefPoint(n, j);
        if (!target) Servis::Raise(Err::OutOfRange);
        DrawOrientir(*r.contour, space, r.index);
        cad::DimSpec tie;
        tie.p1 = At2(*point);
        tie.p2 = At2(*target);
        tie.textPosition = tie.p1;
        SetDimStyle(tie, false);
        AddDim(space, strLayer, tie, dblDimScale);
    }
    // The name, aligned away from the boundary as the point labels of drawings are.
    double dY = 0, dX = 0, offset = 0.75;
    quint8 alignment = 0;
    const double height = Setting(st.intAbrisTochka, 10);
    ChertegMPcad::LabelPlacement(*contour, i, qint16(std::lround(height)), dY, dX, alignment, offset);
    dxf::TextSpec t;
    t.text = point->NameFull();
    t.x = At(*point).x;
    t.y = At(*point).y;
    t.height = height;
    t.alignment = alignment;
    t.style = kStyle;
    dxf::AddText(d, strLayer, t);
}
