// The document contour collections (see doc_contours.h): one pass over the project's parcels that
// gathers multi-contour parcels into wrappers, unified land uses with their entries, and the
// multi-contour parts into groups.

#include "model/documents/doc_contours.h"

#include "common/cadastral_numbers.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "model/polygon/polygon_insert.h"
#include "model/documents/source_numbers.h"

namespace VedMP {

namespace {

using Pol = std::shared_ptr<tavPolygon>;

bool HoldsName(const PolygonList* coll, const QString& name) {
    if (!coll) return false;
    for (const Pol& p : *coll)
        if (p->Name == name) return true;
    return false;
}

// Appends to the text's CR lines those of add that it lacks; with keepRepeats every line of add.
QString MergeLines(const QString& text, const QString& add, bool keepRepeats) {
    const QString cr = QStringLiteral("\r");
    OrderedCollection<QString> lines = text.isEmpty() ? OrderedCollection<QString>() : Servis::StringToColl(text, cr);
    if (!add.isEmpty())
        for (const QString& line : Servis::StringToColl(add, cr))
            if (keepRepeats || Servis::IndexInCollection(line, lines) == 0) lines.Add(line);
    return Servis::CollToString(lines, cr, false);
}

// The role lists of a new document parcel (or wrapper) D made from the project contour P.
void SortIntoRole(const Pol& D, const tavPolygon& P) {
    auto& pr = Servis::project();
    if (D->IsObr()) {
        pr.collPolygonsObr->Add(D);
        if (P.SmegnikiClip.size() > 4) pr.blnObrSmeg = true;
    } else if (D->IsUtochn()) {
        if (Servis::IsKKR() && P.IsSpecifyParcelApproximal)
            pr.collPolygonsUtochnApprox->Add(D);
        else
            pr.collPolygonsUtochn->Add(D);
    } else if (D->IsIzmen()) {
        pr.collPolygonsIzmen->Add(D);
    }
}

Pol NewWrapper(const tavPolygon& P) {
    auto W = std::make_shared<tavPolygon>();
    W->Name = P.NameMK();
    W->TipPod = P.TipPod;
    W->VneshKonturs = std::make_shared<PolygonList>();
    W->Chasti = std::make_shared<PolygonList>();
    W->ChastiProtocol = std::make_shared<PolygonList>();
    W->NotIzmerTemp = false;
    W->IsSpecifyParcelApproximal = P.IsSpecifyParcelApproximal;
    if (Servis::IsKKR()) {
        // the designation of a formed parcel in complex works is made of these two
        W->prev = P.prev;
        W->MethodKKR = P.MethodKKR;
    }
    return W;
}

void CopyFirstContour(tavPolygon& W, const tavPolygon& P) {
    if (!P.Kvartal.isEmpty()) W.Kvartal = P.Kvartal;
    if (P.AddressObj && !P.AddressObj->StringToTxt(true, true, true, false, true).isEmpty())
        W.AddressObj = P.AddressObj;
    if (!P.Sobstvenniki.isEmpty()) W.Sobstvenniki = P.Sobstvenniki;
    if (!P.Harakteristika.isEmpty()) W.Harakteristika = P.Harakteristika;
    W.Geopoint_Opred = P.Geopoint_Opred;
    W.FormulaTP = P.FormulaTP;
    W.IsUtilization = P.IsUtilization;
    W.Zemli = P.Zemli;
    W.CategoryDocument = P.CategoryDocument;
    W.LandUse = P.LandUse;
    W.NotIzmer = P.NotIzmer;
    W.IsForestName = P.IsForestName;
    W.ForestUse = P.ForestUse;
    W.Type_ProtectiveForest = P.Type_ProtectiveForest;
    W.ForestCategoryProtective = P.ForestCategoryProtective;
    W.Forestry = P.Forestry;
    W.QuarterNumbers = P.QuarterNumbers;
    W.TaxationSeparations = P.TaxationSeparations;
    W.ForestEncumbrances = P.ForestEncumbrances;
    W.AdditionalName = P.AdditionalName;
    W.IsTerritorialZone = P.IsTerritorialZone;
    W.AccountNumberSchemaParcels = P.AccountNumberSchemaParcels;
    W.NameZoneSchemaParcels = P.NameZoneSchemaParcels;
    W.RegisterNumberZone = P.RegisterNumberZone;
    W.ConditionalNumber = P.ConditionalNumber;
    W.IsSpecifyParcelApproximal = P.IsSpecifyParcelApproximal;
    W.AreaInGKN = P.AreaInGKN;
    W.ZOP = P.ZOP;
    W.MethodKKR = P.MethodKKR;
}

void AddToChastiOnce(tavPolygon& U, const Pol& part) {
    if (!U.Chasti) U.Chasti = std::make_shared<PolygonList>();
    if (HoldsName(U.Chasti.get(), part->Name)) return;
    U.Chasti->Add(part, U.Chasti->Exists(part->Name) ? QString() : part->Name);
}

QString GroupKey(qint32 kind, const QString& nameMK) { return QString::number(kind) + QChar(31) + nameMK; }

}  // namespace

void DocGroups::Add(const Pol& item, const QString& nameMK) {
    items_.Add(item);
    byKey_[GroupKey(item->TipPod, nameMK)].append(item);
}

const QList<Pol>& DocGroups::Of(qint32 kind, const QString& nameMK) const {
    static const QList<Pol> none;
    const auto it = byKey_.constFind(GroupKey(kind, nameMK));
    return it == byKey_.constEnd() ? none : *it;
}

void AddDocParts(tavPolygon& owner, const std::shared_ptr<PolygonList>& parts, DocGroups& partHeads, bool addToOwner,
                 bool keepOuter) {
    if (!parts) return;
    const QList<Pol> items = parts->values();  // the owner's own list may grow below
    for (const Pol& Q : items) {
        if (!Q->ToDoc) continue;
        if (Q->IsMK()) {
            const QString nameMK = Q->NameMK();
            const Pol qParent = Q->Parent();
            bool grouped = false;
            bool taken = false;
            for (const Pol& H : partHeads.Of(Q->TipPod, nameMK)) {
                if (HoldsName(H->VneshKonturs.get(), Q->Name)) {
                    grouped = true;
                    continue;
                }
                const Pol hParent = H->Parent();
                if (qParent && hParent && qParent->NameMK() == hParent->NameMK()) {
                    H->VneshKonturs->Add(Q);
                    Q->SetParentMK(H);
                    taken = true;
                    break;
                }
            }
            if (!taken && !grouped) {
                Q->SetParentMK(nullptr);
                Q->VneshKonturs = std::make_shared<PolygonList>();
                // the head's entry of itself does not own it: a contour cannot keep itself alive
                Q->VneshKonturs->Add(Pol(Pol(), Q.get()));
                partHeads.Add(Q, nameMK);
                if (addToOwner) owner.Chasti->Add(Q);
            }
        } else {
            if (!keepOuter) Q->VneshKonturs = std::make_shared<PolygonList>();
            if (addToOwner) owner.Chasti->Add(Q);
        }
    }
}

void AddDocParcel(const Pol& P, DocGroups& wrappers, DocGroups& partHeads, bool keepOuter) {
    auto& pr = Servis::project();
    const bool kkr = Servis::IsKKR();
    if (!P->IsMK()) {
        if (!(keepOuter && P->isEZ())) P->VneshKonturs = std::make_shared<PolygonList>();
        P->NotIzmerTemp = false;
        Servis::InsertPolygonSorted(*pr.collPolygonsDoc, P);
        SortIntoRole(P, *P);
        if (!kkr) AddDocParts(*P, P->Chasti, partHeads, false, keepOuter);
        return;
    }

    const QString nameMK = P->NameMK();
    const auto& found = wrappers.Of(P->TipPod, nameMK);
    Pol W = found.isEmpty() ? nullptr : found.first();
    if (W) {
        W->VneshKonturs->Add(P);
    } else {
        W = NewWrapper(*P);
        W->VneshKonturs->Add(P);
        wrappers.Add(W, nameMK);
        Servis::InsertPolygonSorted(*pr.collPolygonsDoc, W);
        SortIntoRole(W, *P);
        CopyFirstContour(*W, *P);
    }
    if (!kkr) {
        AddDocParts(*W, P->Chasti, partHeads, true, keepOuter);
        if (P->ChastiProtocol)
            for (const Pol& q : *P->ChastiProtocol)
                if (q->ToDocMK()) W->ChastiProtocol->Add(q);
    }
    W->prev = MergeLines(W->prev, P->prev, false);
    W->Providing = MergeLines(W->Providing, P->Providing, false);
    W->OldNumbersOKS = MergeLines(W->OldNumbersOKS, P->OldNumbersOKS, true);
    W->SmegnikiClip += P->SmegnikiClip;
}

void CollectDocContours(bool keepOuter, bool withoutRights) {
    auto& pr = Servis::project();
    const auto fresh = [] { return std::make_shared<PolygonList>(); };
    pr.collPolygonsDoc = fresh();
    pr.collPolygonsObr = fresh();
    pr.collPolygonsUtochn = fresh();
    pr.collPolygonsUtochnApprox = fresh();
    pr.collPolygonsIzmen = fresh();
    pr.collPolygonsUtr = fresh();
    pr.blnObrSmeg = false;
    DocGroups wrappers;
    DocGroups partHeads;
    const bool kkr = Servis::IsKKR();

    Pol E;
    for (const Pol& ez : pr.collPolygonsEZ) {
        ez->VneshKonturs = std::make_shared<PolygonList>();
        if (!E && ez->ToDoc) E = ez;
    }

    for (const Pol& P : pr.collPolygonsUch) {
        if ((kkr && P->IsKKR_NO != withoutRights) || !P->IsUchToDoc(false)) {
            if (P->ToDoc && P->IsUtr(false)) Servis::AddPolygonIfNew(*pr.collPolygonsUtr, P, false);
            continue;
        }
        if (P->TipPod == 3) {
            E = P;
            continue;
        }
        const quint8 kod = P->KodUchValue();
        const bool entry = E && kod != 1 && kod != 5 &&
                           (P->TipPod == 0 || P->TipPod == 5 || (P->TipPod == 2 && !P->EZparent.isEmpty()));
        if (!entry) {
            AddDocParcel(P, wrappers, partHeads, keepOuter);
            continue;
        }

        bool knOk = false;
        const QString kn = Servis::TestKNFormat(P->EZparent, Servis::KNParcel, knOk);
        Pol U = knOk ? Servis::GetItemByKey(pr.collPolygonsEZ, kn) : nullptr;
        if (!U) U = E;
        if (!knOk) P->EZparentTemp = U->OboznT(true, false, false);

        if (P->TipPod == 5) {
            AddDocParcel(P, wrappers, partHeads, keepOuter);
        } else {
            if (!U->VneshKonturs) U->VneshKonturs = std::make_shared<PolygonList>();
            U->VneshKonturs->Add(P);
        }
        if (!kkr) {
            AddDocParts(*P, P->Chasti, partHeads, false, keepOuter);
            if (P->Chasti)
                for (const Pol& q : P->Chasti->values())
                    if (q->ToDocMK()) AddToChastiOnce(*U, q);
        }
        Servis::AddPolygonIfNew(*pr.collPolygonsDoc, U, kkr);
        if (kkr && U->IsSpecifyParcelApproximal)
            Servis::AddPolygonIfNew(*pr.collPolygonsUtochnApprox, U, false);
        else
            Servis::AddPolygonIfNew(*pr.collPolygonsUtochn, U, false);
    }

    // the source numbers of the project's kind of works, for the writers that cite them
    quint8 works = 255;
    Servis::GetKNIshColl(works);
}

}  // namespace VedMP
