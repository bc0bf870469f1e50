// Document readiness and the counters over the parcels (see doc_readiness.h).

#include "model/documents/doc_readiness.h"

#include "common/cadastral_numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/documents/doc_selectors.h"
#include "model/records/ish_punkt.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "platform/ui.h"

namespace Servis {

namespace {

using Pol = std::shared_ptr<tavPolygon>;

const QString& NoContoursText() {
    static const QString text = QStringLiteral("Данные для создания документа отсутствуют!\r\nВ списке нет ни одного контура");
    return text;
}

// Not ready: the message when asked for, and true.
bool NotReady(bool showMessage, const QString& text) {
    if (showMessage) platform::MsgBox(text, platform::vbOKOnly | platform::vbCritical);
    return true;
}

template <class Test>
qsizetype CountIn(const OrderedCollection<Pol>* coll, Test test) {
    qsizetype n = 0;
    if (coll)
        for (const Pol& p : *coll)
            if (test(*p)) ++n;
    return n;
}

}  // namespace

bool NoDataForDoc(bool requireParcels, bool showMessage, bool xml) {
    auto& pr = project();
    const bool noContours = pr.collPolygons.isEmpty();
    switch (pr.bytProjectType) {
    case 0:
    case 2:
        if (noContours) return NotReady(showMessage, NoContoursText());
        if (!requireParcels || CountUchToDoc() > 0) return false;
        return NotReady(showMessage, QStringLiteral("В списке контуров отсутствуют либо отключены участки!"));
    case 1:
        if (IsTPPomeshenieOrMM() && !xml) return false;
        if (IsAktObsled()) {
            if (TestKN(pr.strVidRabot, KNParcel)) return false;
            return NotReady(showMessage,
                            QStringLiteral("В данных проекта не указан кадастровый номер объекта недвижимости!"));
        }
        if (IsTPPomeshenieOrMM()) return false;
        if (noContours) return NotReady(showMessage, NoContoursText());
        if (GetFirstOKS(false)) return false;
        return NotReady(showMessage, QStringLiteral("В списке контуров отсутствуют либо отключены объекты недвижимости!"));
    case 3:
        if (IsOpisanieTerrZoneOrNP() && xml)
            return NotReady(showMessage, QStringLiteral("Для выбранного типа объекта отсутствует XML-схема описания "
                                                        "границ!\r\nВозможна подготовка только карты (плана)."));
        if (noContours) return NotReady(showMessage, NoContoursText());
        if (GetFirstKPContour()) return false;
        return NotReady(showMessage,
                        QStringLiteral("В списке контуров отсутствуют либо отключены объекты для формирования карты (плана)!"));
    default: return false;
    }
}

qsizetype FirstUchToDoc() {
    const auto& parcels = project().collPolygonsUch;
    for (qsizetype i = 1; i <= parcels.Count(); ++i)
        if (parcels.Item(i)->IsUchToDoc(false)) return i;
    return 0;
}

qsizetype CountUchToDoc() {
    return CountIn(&project().collPolygonsUch, [](const tavPolygon& p) { return p.IsUchToDoc(false); });
}

qsizetype CountByTipPod(qint32 kind) {
    return CountIn(&project().collPolygonsUch, [kind](const tavPolygon& p) { return p.TipPod == kind; });
}

qsizetype CountIzmenUch(bool toDocOnly) {
    return CountIn(&project().collPolygonsUch,
                   [toDocOnly](const tavPolygon& p) { return p.IsIzmen() && (!toDocOnly || p.ToDoc); });
}

qsizetype CountChastiToDoc() {
    for (const Pol& p : project().collPolygonsUch) {
        if (!p->ToDoc || p->TipPod == 15 || !p->Chasti) continue;
        qsizetype n = 0;
        for (const Pol& q : *p->Chasti) {
            if (q->ToDoc && q->TipPod != 63) ++n;
            if (n == 2) return 2;
        }
        if (n > 0) return n;
    }
    return 0;
}

qsizetype CountUtochnUch() {
    return CountIn(project().collPolygonsDoc.get(), [](const tavPolygon& p) {
        return p.IsUtochn() && p.KodUchValue() != 3 && p.KodUchValue() != 4;
    });
}

qsizetype CountObrUch() {
    return CountIn(project().collPolygonsDoc.get(), [](const tavPolygon& p) { return p.IsObr(); });
}

bool HasChastiProtocolWithoutParent() {
    const auto& doc = project().collPolygonsDoc;
    if (!doc) return false;
    for (const auto& parcel : *doc) {
        if (!parcel || !parcel->ChastiProtocol) continue;
        for (const auto& part : *parcel->ChastiProtocol)
            if (part && !part->Parent()) return true;
    }
    return false;
}

bool IsIshPunktName(const QString& name) {
    const QString wanted = RemoveSpaces(name);
    const auto& list = project().objIshPunkty;
    if (!list || !list->IsIshPunkty()) return false;
    for (const auto& p : list->collIshPunkty)
        if (RemoveSpaces(p->Name() + p->Tip) == wanted || RemoveSpaces(p->NameWithTip()) == wanted) return true;
    return false;
}

}  // namespace Servis
