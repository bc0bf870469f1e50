// The designation of parts by the contour utilities: "чзу<n>" for the formed parts of the
// document's parcels, "п<n>" for the protocol parts of ceasing parcels and the parentless parts
// of source parcels; a multi-contour part gets "<prefix><n>(<k>)" on its k-th contour.

#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/documents/doc_contours.h"
#include "model/services/utilities.h"
#include "model/services/utilities_detail.h"

namespace Utilits {

namespace {

// Designates the qualifying parts of one owner (none: the parts without a parent); answers
// whether any was designated.
bool SetChastiObozn(const tavPolygon* owner, const PolygonList* parts, qint32& counter, const QString& prefix) {
    if (!parts) return false;
    const QString ownerName = owner ? owner->Name : QString();
    bool any = false;
    for (const auto& X : *parts) {
        if (!X) continue;
        const auto parent = X->Parent();
        if ((parent ? parent->Name : QString()) != ownerName) continue;
        if (!X->ToDoc || !(X->TipPod == 68 || X->IsObr())) continue;
        // A later contour of a multi-contour part is designated with the group's first one and
        // takes no number of its own.
        if (X->IsMK() && X->ParentMK()) continue;
        any = true;
        ++counter;
        const QString base = prefix + QString::number(counter);
        if (!X->IsMK()) {
            X->Obozn2 = base;
            X->IsObozn2 = true;
            continue;
        }
        if (!X->VneshKonturs || X->VneshKonturs->isEmpty()) {
            X->Obozn2 = base + QStringLiteral("(1)");
            X->IsObozn2 = true;
            continue;
        }
        qint32 k = 0;
        for (const auto& member : *X->VneshKonturs) {
            ++k;
            if (!member) continue;
            member->Obozn2 = base + QLatin1Char('(') + QString::number(k) + QLatin1Char(')');
            member->IsObozn2 = true;
        }
    }
    return any;
}

bool IsFirstContourOrSingle(const tavPolygon& c) {
    const QString n = c.MKnomer(true);
    return n.isEmpty() || n == QLatin1String("1");
}

}  // namespace

void AutoNumChasti(UtilitsSink& sink) {
    auto& pr = Servis::project();
    if (pr.collPolygonsUch.isEmpty()) {
        sink.SetStatus(QStringLiteral("Контуры отсутствуют"));
        return;
    }
    try {
        bool obozn = false;
        sink.SetStatus(QStringLiteral("Поиск частей..."));
        Servis::AddUndo(5, 34);
        VedMP::CollectDocContours(false, false);
        const QString chzu = QStringLiteral("чзу"), p = QStringLiteral("п");
        const auto doc = pr.collPolygonsDoc;  // kept alive while its wrappers are used
        for (const auto& P : *doc) {
            if (!P) continue;
            qint32 counter = 0;
            obozn |= SetChastiObozn(P.get(), P->Chasti.get(), counter, chzu);
            if (P->IsMK() && P->VneshKonturs)
                for (const auto& K : *P->VneshKonturs)
                    if (K) obozn |= SetChastiObozn(K.get(), K->Chasti.get(), counter, chzu);
        }
        const PolygonList ceasing = pr.collPolygonsPrekr;
        for (const auto& C : ceasing) {
            if (!C || !C->ToDoc || !IsFirstContourOrSingle(*C)) continue;
            qint32 counter = 0;
            obozn |= SetChastiObozn(C.get(), C->ChastiProtocol.get(), counter, p);
            if (!Servis::HasContourNumber(C->OboznT())) continue;
            const QString nameMK = C->NameMK();
            for (const auto& D : ceasing) {
                if (!D || D == C || !D->ToDoc || !Servis::HasContourNumber(D->OboznT())) continue;
                if (D->NameMK() != nameMK || D->MKnomer(true) == QLatin1String("1")) continue;
                obozn |= SetChastiObozn(D.get(), D->ChastiProtocol.get(), counter, p);
            }
        }
        qint32 counter = 0;
        obozn |= SetChastiObozn(nullptr, &pr.collChastiProtocolFree, counter, p);
        pr.boolSaveZapros = true;
        sink.SetStatus(obozn ? QStringLiteral("Обозначение присвоены") : QStringLiteral("Поиск закончен"));
        sink.ContoursChanged();
    } catch (const std::exception& e) {
        detail::ShowError(e);
    }
}

}  // namespace Utilits
