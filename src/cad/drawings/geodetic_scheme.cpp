// The scheme of geodetic constructions: initial points, their directions, ties to scheme points.

#include "cad/drawings/geodetic_scheme.h"

#include <QPainter>

#include "cad/cad_entities.h"
#include "cad/drawings/drawing_state.h"
#include "cad/drawings/point_labels.h"
#include "cad/dxf/dxf_entities.h"
#include "common/engineers.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "geometry/plane_geodesy.h"
#include "model/records/ish_punkt.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "render/labels.h"
#include "render/polapi.h"

namespace ChertegMPcad {

namespace {

bool Qualifies(const tavPolygon& c) {
    return !c.IsUtr(true) && !c.NotIzmer && !c.IsSmegn() && !c.IsShema() &&
           !c.Geopoint_Opred.toLower().contains(QStringLiteral("аналит"));
}

double Distance(const tavTochka& a, const tavTochka& b) { return Zadachi::RasstXY(a.X, a.Y, b.X, b.Y); }

}  // namespace

std::shared_ptr<tavTochka> TochkiFromIshPunkt(const tavTochka& point, TochkaList& tied) {
    tied = TochkaList();
    const quint8 all = Servis::settings().bytAllDistGP;
    std::shared_ptr<tavTochka> result;
    double best = 100000;
    for (const auto& c : *state().collPolygonsCherteg) {
        if (!Qualifies(*c)) continue;
        double cBest = 100000;
        qsizetype index = 0;
        const TochkaList& pts = *c->objTochki;
        for (qsizetype j = 1; j <= pts.Count(); ++j) {
            const double d = Distance(*pts.Item(j), point);
            if (d < cBest) {
                index = j;
                cBest = d;
            }
            if (all == 2) tied.Add(pts.Item(j));
        }
        if (all < 2 && index > 0) tied.Add(pts.Item(index));
        if (index > 0 && cBest < best) {
            result = pts.Item(index);
            best = cBest;
        }
    }
    if (all == 0) {
        tied = TochkaList();
        if (result) tied.Add(result);
    }
    return result;
}

QByteArray AddDimension(cad::CadDocument& doc, cad::Point first, cad::Point second, const QString& layer,
                        const QString& text, bool bare) {
    cad::DimSpec s;
    s.p1 = second;
    s.p2 = first;
    s.textPosition = second;
    s.arrowSize = Servis::settings().intAbrisArrow / 20.0;
    if (bare) {
        // Only the text shows: no arrowheads on the lines that are not drawn.
        s.arrowhead1 = s.arrowhead2 = 19;
        s.suppressExt1 = s.suppressExt2 = s.suppressLine1 = s.suppressLine2 = true;
    }
    s.textOverride = text;
    return cad::AddDimAligned(doc, layer, s);
}

bool NearestDocPoint(const tavTochka& point, cad::Point& coords, std::shared_ptr<tavTochka>& nearest,
                     double& distance) {
    bool found = false;
    for (const auto& c : Servis::project().collPolygonsShema) {
        if (!c->ToDoc) continue;
        for (const auto& u : *c->objTochki) {
            const double d = Distance(*u, point);
            if (!(d < distance)) continue;
            distance = d;
            found = true;
            if (state().blnPrintCherteg) nearest = u;
            else coords = DrawingPoint(u->X2(0), u->Y2(0));
        }
    }
    return found;
}

void DrawIshPunkty(cad::CadDocument* doc, std::vector<QByteArray>* blocks, QPainter* page, double printKoef) {
    const auto& list = Servis::project().objIshPunkty;
    if (!list || !list->IsIshPunkty()) return;
    DrawingState& s = state();
    const bool print = s.blnPrintCherteg;
    if (print) {
        s.collTochkiDrawn = DrawnPoints();
        s.marks.clear();
        s.dblKoef = printKoef;
    }
    const auto& st = Servis::settings();
    const bool satellite = Servis::CurrentMetodIndex() == 1;
    for (const auto& ip : list->collIshPunkty) {
        const QString label = ip->Label();
        const std::shared_ptr<tavTochka> P = ip->Tochka->Clone(nullptr, false);
        if (IsTochkaDrawn(P.get(), QString())) continue;
        const qint16 h = LabelHeight();
        TochkaList tied;
        const auto nearest = TochkiFromIshPunkt(*P, tied);
        if (satellite && st.blnShortDistGP && nearest) {
            const double L = 10.0 * st.bytShortDistGP;
            const double D = Distance(*nearest, *P);
            // L millimetres of paper are L × k metres: only a farther point is brought nearer.
            if (L * s.dblKoef < D) {
                const quint8 kind = s.bytChertegKind;
                const double f = !print && (kind == 20 || kind == 40) ? 1 : s.dblKoef;
                double direction = Zadachi::RasstDirr(*nearest, *P, false);
                const auto moved = Zadachi::PolarTochka(*nearest, direction, L * f);
                P->X = moved->X;
                P->Y = moved->Y;
                P->SetNameFromClone(label);
            }
        }
        if (print) {
            P->SetNameFromClone(label);
            // Where the sheet puts it, for the sheet's check of what its frame leaves out.
            s.marks.push_back({QStringLiteral("исходный пункт"), label, {P->Y, P->X}});
        }
        const bool oms = IsOMSName(Servis::RemoveSpaces(label));
        const cad::Point at = DrawingPoint(P->X, P->Y);
        if (!print && doc) {
            cad::CadApplication* app = s.objCAD.get();
            QByteArray block;
            if (app) {
                block = cad::AddBlockRef(*app, *doc, QStringLiteral("IshPunkt"),
                                         oms ? QStringLiteral("punktOMS") : QStringLiteral("punkt"), at, 1);
            } else {
                dxf::EnsureLayer(doc->dxf(), QStringLiteral("IshPunkt"));
            }
            dxf::TextSpec t;
            t.text = label;
            t.x = at.x;
            t.y = at.y;
            t.height = h / 10.0;
            dxf::AddText(doc->dxf(), QStringLiteral("IshPunkt"), t);
            if (blocks && !block.isEmpty()) blocks->push_back(block);
            s.marks.push_back({QStringLiteral("исходный пункт"), label, at});
        }
        if (satellite) {
            for (const auto& t : tied) {
                const double d = Zadachi::RasstXY(t->X, t->Y, ip->X(), ip->Y());
                const QString text = Servis::NumText(Servis::RoundBySetting(d, st.bytShortDistGPokrugl));
                if (print && page) {
                    PolAPI::DrawLineLabel(*page, P.get(), t.get(), 0, 0, 0, 0, text, PolAPI::Pen::Arrow,
                                          ip->Tochka.get());
                    qint32 r1 = 0, c1 = 0, r2 = 0, c2 = 0;
                    P->GetScreenCoord(r1, c1);
                    t->GetScreenCoord(r2, c2);
                    const QRectF span = QRectF(QPointF(c1, r1), QPointF(c2, r2)).normalized().adjusted(-1, -1, 1, 1);
                    if (!page->hasClipping() || page->clipBoundingRect().intersects(span))
                        PolAPI::state().legendGeodetic.directions = true;
                } else if (!print && doc) {
                    cad::DimSpec dim;
                    dim.p1 = at;
                    dim.p2 = DrawingPoint(t->X, t->Y);
                    dim.textPosition = at;
                    dim.textHeight = st.intAbrisDim / 10.0;
                    dim.arrowSize = st.intAbrisArrow / 10.0;
                    dim.textOverride = text;
                    cad::AddDimAligned(*doc, QStringLiteral("Shema"), dim);
                }
            }
        }
        if (print && page &&
            PolAPI::DrawTochka(*page, P.get(), oms ? PolAPI::kSymbolSquare : PolAPI::kSymbolTriangle, 0, 0, true)) {
            auto& drawn = PolAPI::state().legendGeodetic;
            (oms ? drawn.boundaryNetwork : drawn.stateNetwork) = true;
        }
    }
}

}  // namespace ChertegMPcad
