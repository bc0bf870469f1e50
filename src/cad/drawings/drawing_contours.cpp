// The contours of a document drawing, gathered by project type and drawing kind, and their extents.

#include "cad/drawings/drawing_contours.h"

#include <utility>
#include <vector>

#include "cad/drawings/drawing_state.h"
#include "cad/tav_cad.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/documents/doc_selectors.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon_insert.h"
#include "model/services/utilities.h"
#include "platform/ui.h"

namespace tavCAD {

namespace {

using Pol = std::shared_ptr<tavPolygon>;

// The add-if-new service: keyed by Name, never twice.
void AddIfNew(PolygonList& coll, const Pol& p) { Servis::AddPolygonIfNew(coll, p, false); }

bool ParentIs(const tavPolygon& c, const tavPolygon& P) {
    const Pol parent = c.Parent();
    return parent && parent->Name == P.Name;
}

// AddInnerContours into the collection being gathered.
void AddInner(PolygonList& coll, const tavPolygon& Contour) {
    if (!Contour.VnutrKonturs) return;
    for (const Pol& v : std::as_const(*Contour.VnutrKonturs))
        if (v->ToDoc) AddIfNew(coll, v);
}

// What the steps ask of the settings and the project, asked once a gathering.
struct Gathering {
    quint8 kind;
    bool parts;       // A2: the parts of a parcel
    bool neighbours;  // A3
    bool oksToScheme;
};

Gathering GatheringOf(quint8 kind) {
    const auto& st = Servis::settings();
    return {kind, (kind != 2 && kind != 6) || st.blnOboznCh, IsNeighbourDrawingKind(kind), st.blnOKStoShemaRasp};
}

// A2: a parcel of a boundary plan or survey project with its holes and parts.
void AddDocParcel(PolygonList& coll, const Pol& P, const Gathering& g) {
    coll.Add(P);
    if (P->VnutrKonturs)
        for (const Pol& v : std::as_const(*P->VnutrKonturs))
            if (v->ToDoc) coll.Add(v);
    if (!g.parts) return;
    if (P->Chasti) {
        for (const Pol& C : std::as_const(*P->Chasti)) {
            if (C->ToDoc) {
                // a removed part (63) of a ceasing parcel switched on for documents is not drawn here
                bool removedOfCeasing = false;
                if (C->TipPod == 63) {
                    const Pol parent = C->Parent();
                    removedOfCeasing = parent && parent->ToDoc && parent->TipPod == 15;
                }
                if (!removedOfCeasing) AddIfNew(coll, C);
            }
            AddInner(coll, *C);
        }
    }
    if (P->ChastiProtocol) {
        for (const Pol& C : std::as_const(*P->ChastiProtocol)) {
            if (C->ToDoc && !C->Parent()) AddIfNew(coll, C);
            AddInner(coll, *C);
        }
    }
}

// A3: ceasing parcels and neighbours.
void AddCeasingOrNeighbour(PolygonList& coll, const Pol& P, const Gathering& g) {
    const quint8 kind = g.kind;
    if (!P->ToDoc) return;
    if (P->TipPod == 15) {
        if (kind == 1 && P->NotIzmer) return;
        if (kind != 3) {
            coll.Add(P);
            if (P->VnutrKonturs)
                for (const Pol& v : std::as_const(*P->VnutrKonturs))
                    if (v->IsVnutrUtrToDoc()) coll.Add(v);
        }
        if (kind == 0) {
            if (P->ChastiProtocol)
                for (const Pol& C : std::as_const(*P->ChastiProtocol))
                    if (C->ToDoc) AddIfNew(coll, C);
            if (P->Chasti)
                for (const Pol& C : std::as_const(*P->Chasti))
                    if (C->TipPod == 63 && C->ToDoc && ParentIs(*C, *P)) AddIfNew(coll, C);
        }
    } else if (P->TipPod == 20 && g.neighbours) {
        coll.Add(P);
        if (P->VnutrKonturs)
            for (const Pol& v : std::as_const(*P->VnutrKonturs))
                if (v->ToDoc && ParentIs(*v, *P)) coll.Add(v);
        if (g.oksToScheme && P->Chasti)
            for (const Pol& C : std::as_const(*P->Chasti))
                if (C->ToDoc && C->IsOKS(true)) coll.Add(C);
    }
}

void GatherPlans(PolygonList& coll, quint8 kind) {
    auto& pr = Servis::project();
    const quint8 type = pr.bytProjectType;
    const Gathering g = GatheringOf(kind);
    if (type == 3) {  // A1
        coll = Servis::GetKPContours(false, false);
        const QList<Pol> mapPlan = coll.values();  // the additions below go into coll
        for (const Pol& c : mapPlan) AddInner(coll, *c);
        for (const Pol& line : Servis::GetLinearContours()) {
            AddIfNew(coll, line);
            AddInner(coll, *line);
        }
    }
    // A3 takes only ceasing parcels and neighbours switched on for documents; those are noted on
    // A2's walk (all of A2's additions still come first), so the parcels are walked once.
    const auto ceasingOrNeighbour = [](const tavPolygon& P) { return P.ToDoc && (P.TipPod == 15 || P.TipPod == 20); };
    std::vector<const Pol*> a3;
    if (type != 3) {  // A2
        for (const Pol& P : std::as_const(pr.collPolygonsUch)) {
            if (P->IsUchToDoc(false) && !(kind == 1 && P->NotIzmer)) AddDocParcel(coll, P, g);
            if (ceasingOrNeighbour(*P)) a3.push_back(&P);
        }
    } else {
        for (const Pol& P : std::as_const(pr.collPolygonsUch))
            if (ceasingOrNeighbour(*P)) a3.push_back(&P);
    }
    for (const Pol* P : a3) AddCeasingOrNeighbour(coll, *P, g);  // A3
    if ((kind == 2 || kind == 6) && g.oksToScheme) {  // A4
        for (const Pol& c : std::as_const(pr.collPolygons))
            if (c->ToDoc && c->IsConstruction(true, nullptr)) AddIfNew(coll, c);
    }
    if ((pr.bytVidRabot == 2 || pr.bytVidRabot == 12) && kind == 0) {  // A5
        for (const Pol& c : std::as_const(pr.collChastiProtocolFree))
            if (c->ToDoc) AddIfNew(coll, c);
    }
}

void GatherObjects(std::shared_ptr<PolygonList>& coll, quint8 kind, bool IsENK) {
    auto& pr = Servis::project();
    const bool kkr = pr.bytProjectType == 4;
    if (kind == 2 || kkr) {  // B1
        for (const Pol& P : std::as_const(pr.collPolygonsUch)) {
            if (!P->ToDoc || !P->IsUch(false)) continue;
            AddIfNew(*coll, P);
            AddInnerContours(*P);
        }
    }
    Servis::BuildOKSColl(true, true, false);  // B2
    std::shared_ptr<tavOKS> block;
    if (UseSelectedBlock(IsENK) && pr.collOKS && pr.SelectedOKS > 0 && pr.SelectedOKS <= pr.collOKS->Count())
        block = pr.collOKS->Item(pr.SelectedOKS);
    if (block) {  // B3
        coll = std::make_shared<PolygonList>(block->collPolygonsON);
        if (kind == 4)
            for (const Pol& m : block->collPolygonsMetki) AddIfNew(*coll, m);
    } else {
        Servis::CollectOKSToDoc(coll, kind == 4);
    }
    const qsizetype objects = coll->Count();  // B4
    drawing().lngChertegObjects = qint32(objects);
    for (qsizetype i = 1; i <= objects; ++i) {
        const Pol O = coll->Item(i);
        AddInnerContours(*O);
        if (kind != 2 || !O->Parents) continue;
        for (const auto& weak : *O->Parents) {
            const Pol Q = weak.lock();
            if (!Q || !Q->ToDoc) continue;
            AddIfNew(*coll, Q);
            AddInnerContours(*Q);
            if (Q->ChastiCount(false) > 0 && Servis::settings().blnOboznCh && Q->Chasti) {
                for (const Pol& C : std::as_const(*Q->Chasti)) {
                    const qint32 t = C->TipPod;
                    if (C->ToDoc && (t == 35 || t == 37 || t == 45 || t == 47 || t == 65)) AddIfNew(*coll, C);
                }
            }
        }
    }
    const bool unfinished = pr.bytProjectType == 1 && (pr.bytTipTP == 2 || pr.bytTipTP == 3);
    if (!unfinished && !kkr) {  // B5
        if (block) {
            for (const Pol& s : block->collPolygonsSubs) coll->Add(s);
        } else {
            for (const Pol& s : Servis::GetSubsCollNumbered()) coll->Add(s);
        }
    }
}

}  // namespace

DrawingContours& drawing() {
    static DrawingContours d;
    return d;
}

void ResetDrawing() { drawing() = DrawingContours(); }

bool UseSelectedBlock(bool IsENK) {
    const auto& pr = Servis::project();
    return !IsENK && pr.bytProjectType == 1 && pr.bytTipTP == 5;
}

bool IsNeighbourDrawingKind(quint8 DrawingKind) {
    if (IsRealCentreKind(DrawingKind)) return true;
    return DrawingKind == 0 && Servis::project().bytProjectType == 0 && Servis::settings().blnAddEtcToCherteg;
}

void AddInnerContours(const tavPolygon& Contour) {
    if (!Contour.VnutrKonturs) return;
    PolygonList& coll = *drawing().collPolygonsCherteg;
    for (const Pol& v : std::as_const(*Contour.VnutrKonturs))
        if (v->ToDoc) AddIfNew(coll, v);
}

void TochkiToCoord(const tavPolygon& Contour) { Contour.TochkiToCollCoord(drawing().collCoordDrawn); }

bool CollectCADContours(quint8 DrawingKind, bool IsENK, bool ShowMessage) {
    DrawingContours& d = drawing();
    d.collPolygonsCherteg = std::make_shared<PolygonList>();
    auto& pr = Servis::project();
    // Room for every contour once: a drawing rarely holds more, and its list does not grow step by step.
    d.collPolygonsCherteg->Reserve(pr.collPolygons.Count() + pr.collPolygonsShema.Count());
    const quint8 type = pr.bytProjectType;
    if (type == 0 || type == 4) VedMP::CollectDocContours(false, false);
    if (type == 0 || type == 2 || type == 3) GatherPlans(*d.collPolygonsCherteg, DrawingKind);
    else if (type == 1 || type == 4) GatherObjects(d.collPolygonsCherteg, DrawingKind, IsENK);
    PolygonList& coll = *d.collPolygonsCherteg;

    const bool objectPlan = (type == 1 || type == 4) && DrawingKind == 4;
    if (coll.isEmpty() && !objectPlan) {
        if (ShowMessage)
            platform::MsgBox(QStringLiteral("Данные для создания чертежа отсутствуют!\r\n"
                                            "В списке отсутствуют или отключены контуры, соответствующие виду работ"),
                             platform::vbExclamation);
        return false;
    }
    const bool print = ChertegMPcad::state().blnPrintCherteg;
    const bool schemes = (DrawingKind != 3 && DrawingKind != 5 && DrawingKind != 6 && !objectPlan && !print) ||
                         (DrawingKind == 1 && print);
    if (schemes)
        for (const Pol& s : std::as_const(pr.collPolygonsShema))
            if (s->ToDoc) coll.Add(s);
    if (!coll.isEmpty()) {
        const QList<Pol>& all = coll.values();
        const Pol& first = all.first();
        d.dblChertegMinX = first->minX;
        d.dblChertegMinY = first->minY;
        d.dblChertegMaxX = first->maxX;
        d.dblChertegMaxY = first->maxY;
        for (qsizetype i = 1; i < all.size(); ++i) {
            const Pol& c = all[i];
            // Whether it is a scheme matters only to a contour that would widen the extents.
            const bool widens = c->maxX > d.dblChertegMaxX || c->maxY > d.dblChertegMaxY ||
                                c->minX < d.dblChertegMinX || c->minY < d.dblChertegMinY;
            if (!widens || (DrawingKind != 1 && c->IsShema())) continue;
            if (c->maxX > d.dblChertegMaxX) d.dblChertegMaxX = c->maxX;
            if (c->maxY > d.dblChertegMaxY) d.dblChertegMaxY = c->maxY;
            if (c->minX < d.dblChertegMinX) d.dblChertegMinX = c->minX;
            if (c->minY < d.dblChertegMinY) d.dblChertegMinY = c->minY;
        }
    }
    return true;
}

void InstallWorksBoxHook() {
    Utilits::CollectWorksBoxHook() = [] {
        Utilits::WorksBox& box = Utilits::worksBox();
        if (!CollectCADContours(1, true, false)) {
            box = Utilits::WorksBox();
            return;
        }
        const DrawingContours& d = drawing();
        box.MinX = d.dblChertegMinX;
        box.MaxX = d.dblChertegMaxX;
        box.MinY = d.dblChertegMinY;
        box.MaxY = d.dblChertegMaxY;
    };
}

}  // namespace tavCAD
