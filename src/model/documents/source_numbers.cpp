// The source cadastral numbers of a boundary plan (see source_numbers.h).

#include "model/documents/source_numbers.h"

#include "common/cadastral_numbers.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "model/polygon/polygon.h"

namespace Servis {

namespace {

// Adds the number in its blank-free form when it is a valid parcel number not gathered yet.
void AddNumber(OrderedCollection<QString>& numbers, const QString& text) {
    bool ok = false;
    const QString kn = TestKNFormat(text, KNParcel, ok);
    if (ok && !numbers.Exists(kn)) numbers.Add(kn, kn);
}

}  // namespace

const OrderedCollection<QString>& GetKNIshColl(quint8& works) {
    auto& pr = project();
    pr.collKNIsh = OrderedCollection<QString>();
    if (works == 255) works = pr.bytVidRabot;
    if (!IsMP()) return pr.collKNIsh;
    auto& numbers = pr.collKNIsh;
    switch (works) {
    case 6:
    case 9: break;
    case 7:
    case 11:
        for (const auto& p : pr.collPolygons) {
            const auto parent = p->Parent();
            if (!p->ToDocMK() || !parent) continue;
            if (!p->IsChastObr() && !(works == 11 && p->IsChastUcht(false) && p->ChUtochn)) continue;
            bool ok = false;
            const QString kn = TestKNFormat(parent->OboznT(true, false, false), KNParcel, ok);
            if (ok) {
                numbers.Add(kn, kn);
                break;
            }
        }
        break;
    case 8:
    case 10:
        for (const auto& p : pr.collPolygonsUch)
            if (p->IsUchToDoc(false) && p->IsUtochn()) AddNumber(numbers, p->OboznT(true, false, false));
        break;
    default:
        for (const auto& p : pr.collPolygonsUch)
            if (p->IsUchToDoc(false) && p->IsObr() && !p->prev.isEmpty())
                for (const QString& number : p->PrevColl()) AddNumber(numbers, number);
        break;
    }
    return numbers;
}

QString GetKNIshText(quint8& works) { return CollToString(GetKNIshColl(works), QStringLiteral(", "), false); }

}  // namespace Servis
