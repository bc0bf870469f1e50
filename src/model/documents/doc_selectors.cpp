// The document contour selectors (see doc_selectors.h).

#include "model/documents/doc_selectors.h"

#include "common/predicates.h"
#include "common/project_state.h"
#include "model/documents/doc_contours.h"
#include "model/model_support.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/neighbours/smegnik.h"

namespace Servis {

namespace {

using Pol = std::shared_ptr<tavPolygon>;

Pol FirstOf(const std::shared_ptr<PolygonList>& coll) {
    return coll && !coll->isEmpty() ? coll->Item(1) : nullptr;
}

}  // namespace

PolygonList GetKPContours(bool skipUnformed, bool skipFormed) {
    PolygonList result;
    const bool notFormation = IsKPNotObr();
    const bool liquidation = IsKPLikvid();
    for (const Pol& p : project().collPolygons) {
        if (notFormation) {
            if (!p->IsObr() && p->IsUchToDoc(false)) {
                if (!skipUnformed) result.Add(p, p->Name);
            } else if (liquidation && p->IsUtr(false) && p->ToDoc) {
                result.Add(p, p->Name);
            }
        } else if (p->IsObr() && p->IsUchToDoc(false) && !skipFormed) {
            result.Add(p, p->Name);
        }
    }
    return result;
}

PolygonList GetLinearContours() {
    PolygonList result;
    for (const Pol& p : project().collPolygons)
        if (p->TipPod == 80 && p->ToDoc) result.Add(p, p->Name);
    return result;
}

Pol GetFirstKPContour() {
    const PolygonList coll = IsKPChasti() ? GetLinearContours() : GetKPContours(false, false);
    return coll.isEmpty() ? nullptr : coll.Item(1);
}

qsizetype FindIzmenUch() {
    const auto& parcels = project().collPolygonsUch;
    for (qsizetype i = 1; i <= parcels.Count(); ++i) {
        const Pol& p = parcels.Item(i);
        if (p->IsIzmen() && p->ToDoc) return i;
    }
    return 0;
}

Pol FirstDocPolygon() { return FirstOf(project().collPolygonsDoc); }
Pol FirstObrPolygon() { return FirstOf(project().collPolygonsObr); }
Pol FirstUtochnPolygon() { return FirstOf(project().collPolygonsUtochn); }
Pol FirstUtrPolygon() { return FirstOf(project().collPolygonsUtr); }

Pol FirstDocChast() {
    const auto& doc = project().collPolygonsDoc;
    if (!doc) return nullptr;
    for (const Pol& p : *doc) {
        Pol first;
        if (p->ChastiCount(false, &first) > 0) return first;
    }
    return nullptr;
}

QString OboznOrEmpty(const tavPolygon* contour, bool blnText, bool blnMKmain, bool blnKPT, bool blnAddEZ) {
    return contour ? contour->Obozn(blnText, blnMKmain, blnKPT, blnAddEZ) : QString();
}

bool IsExistByObozn2(bool manual, QString& designation) {
    if (!model_detail::IsTextFilled(designation) || !manual) return false;
    designation = designation.trimmed();
    return !designation.left(1).toLower().startsWith(u'ч');
}

Pol FirstOKSPolygon(bool formed) {
    const auto& blocks = project().collOKS;
    if (!blocks) return nullptr;
    for (const auto& block : *blocks)
        if (block->IsObr() == formed) return block->FirstPolygon;
    return nullptr;
}

std::shared_ptr<PolygonList> GetDocPolygons() {
    std::shared_ptr<PolygonList> result;
    if (!IsTP()) {
        VedMP::CollectDocContours(false, false);
        result = project().collPolygonsDoc;
    }
    if (IsKKR() || IsTP()) {
        // complex works add the outer contours of the objects to collPolygonsDoc itself, which
        // keeps them until the next run of the collector
        BuildOKSColl(false, true, false, false);
        if (!result) result = std::make_shared<PolygonList>();
        if (const auto& blocks = project().collOKS)
            for (const auto& block : *blocks)
                for (const Pol& p : block->collPolygonsON) result->Add(p);
    }
    return result;
}

QString SmegnikVidPravaByKN(const QString& kn) {
    const QString wanted = kn.trimmed();
    for (const auto& s : project().collSmegniki)
        if (s && s->KN.trimmed() == wanted) return s->VidPrava;
    return QString();
}

}  // namespace Servis
