// The adjacent parcels whose boundaries a boundary plan changes: the stretches of changed points,
// whole new boundaries, contours gained or lost, and the parcels refined with approximate
// boundaries after all of them.

#include "registry/export/export_context.h"

#include <QHash>
#include <QSet>

#include "common/cadastral_numbers.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/text.h"
#include "model/services/contour_naming.h"
#include "model/polygon/polygon.h"
#include "settings/xml_helpers.h"

namespace {

using XmlNode = platform::XmlNode;

bool RelatedKept(const tavTochka& point) { return point.IsNewAsOldKoord(true); }
bool RelatedBoth(const tavTochka& point) { return point.IsOldKoord() && point.IsNewKoord(); }

bool RelatedIsNumber(const QString& text) {
    return !text.isEmpty() && text.toLongLong() >= 0 && QString::number(text.toLongLong()) == text.trimmed();
}

// The names of the inner contours of a contour (none for a missing one).
QStringList RelatedInnerNames(const std::shared_ptr<tavPolygon>& contour) {
    QStringList names;
    if (contour && contour->VnutrKonturs)
        for (const auto& inner : *contour->VnutrKonturs)
            if (inner) names << inner->Name;
    return names;
}

// The first element named name from node on among its siblings; null when none.
platform::XmlNode RelatedFirstNamed(XmlNode node, const QString& name) {
    for (; node; node = node.nextSibling())
        if (node.isElement() && node.name() == name) return node;
    return {};
}

// Forgets the section's place when the section ends, also by an error.
template <typename Place>
class RelatedPlaceScope {
public:
    explicit RelatedPlaceScope(Place& place) : place_(place) {}
    ~RelatedPlaceScope() { place_ = {}; }
    RelatedPlaceScope(const RelatedPlaceScope&) = delete;
    RelatedPlaceScope& operator=(const RelatedPlaceScope&) = delete;

private:
    Place& place_;
};

}  // namespace

XmlNode ExportContext::InsertSpecifyRelatedParcel(const XmlNode& parent) {
    if (relatedPlace_.section.isNull() || !(parent == relatedPlace_.section))
        return tavXML::InsertChildBefore(parent, QStringLiteral("SpecifyRelatedParcel"),
                                         QStringLiteral("SpecifyParcelApproximal"), QString());
    XmlNode section = parent;
    return section.insertBefore(parent.ownerDocument().createElement(QStringLiteral("SpecifyRelatedParcel")),
                                relatedPlace_.anchor);
}

void ExportContext::AddRelatedParcelsSection(const XmlNode& parent, bool approximal,
                                             const PolygonList& changedContours) {
    collSpecifyRelated = std::make_shared<PolygonList>();
    if (approximal) return;
    const bool newest = Servis::IsNewSchema();
    const QString approximalName = QStringLiteral("SpecifyParcelApproximal");
    // Every related parcel goes before the first approximal parcel: its place is found once and
    // kept while the section grows, so the section is written in time linear in its size.
    relatedPlace_ = {parent, RelatedFirstNamed(parent.firstChild(), approximalName)};
    const RelatedPlaceScope placeScope(relatedPlace_);
    QHash<QString, XmlNode> gainedContours;  // "Contours" of adjacent multi-contour parcels by number

    auto header = [&](const std::shared_ptr<tavPolygon>& c) {
        const XmlNode element = InsertSpecifyRelatedParcel(parent);
        bool ok = false;
        const QString number = Servis::TestKNFormat(c->OboznT(), Servis::KNParcel, ok);
        tavXML::SetAttr(element, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
        if (!ok) AddZamech(QStringLiteral("Некорректный кадастровый номер смежного участка: ") + c->OboznT(false));
        if (!newest) {
            QString record;
            bool numbered = false;
            if (c->IsMK()) {
                record = c->MKnomer(false);
                numbered = true;
            } else if (c->IsVnutr()) {
                if (const std::shared_ptr<tavPolygon> owner = c->Parent(); owner && owner->IsMK()) {
                    record = owner->MKnomer(false);
                    numbered = true;
                }
            }
            if (numbered) {
                tavXML::SetAttr(element, TagName(QStringLiteral("Number_Record")), tavXML::Value(record), 0, 10);
                if (!RelatedIsNumber(c->MKnomer(false)))
                    AddZamech(QStringLiteral("Некорректный номер контура смежного участка: ") + c->OboznT(false));
            }
        }
        return element;
    };
    auto remarkRepeated = [&](const tavPolygon& c) {
        const QString names = c.TestTochkiNames();
        if (!names.isEmpty())
            AddZamech(QStringLiteral("В контуре '") + c.Name +
                      QStringLiteral("' обнаружены повторяющиеся имена точек: ") + names +
                      QStringLiteral(". Это может привести к самопересечению контура"));
    };

    // The designations of the changed contours' former boundaries, taken once for the section.
    QSet<QString> oldOfChanged;
    bool oldOfChangedTaken = false;
    for (std::shared_ptr<tavPolygon> c : changedContours) {
        if (!c) continue;
        // Parcels refined with approximate boundaries and unified land uses come last.
        if (c->isEZ() || c->IsSpecifyParcelApproximal) {
            if (c->IsVnutr()) continue;
            const XmlNode lastBefore = parent.lastChild();
            if (c->IsMK()) {
                const std::shared_ptr<tavPolygon> target =
                    c->IsVneshKonturs() ? c : Servis::FindDocMKByFirstContour(*c);
                if (target) AddSpecifyParcel(tavXML::SetChildText(parent, approximalName), target, false, true);
            } else if (c->isEZ()) {
                AddSpecifyParcelEZ(parent, c, true);
            } else {
                AddSpecifyParcel(tavXML::SetChildText(parent, approximalName), c, false, true);
            }
            // Approximal parcels are appended: the first of them is among the children just added.
            if (relatedPlace_.anchor.isNull())
                relatedPlace_.anchor =
                    RelatedFirstNamed(lastBefore ? lastBefore.nextSibling() : parent.firstChild(), approximalName);
            continue;
        }

        const qsizetype n = c->objTochki ? c->objTochki->Count() : 0;
        bool equal = false;
        bool equalSkp = false;
        qsizetype start = 0;
        const bool changed = c->IsChangeBorder(equal, equalSkp, start);
        const bool inner = IsInnerWithoutChange(*c, changedContours);
        if (changed || inner) {
            if (!Servis::AddObjectIfNew(*collSpecifyRelated, c->Name, c)) {
                if (const std::shared_ptr<tavPolygon>* stored = collSpecifyRelated->Find(c->Name); stored && *stored)
                    c = *stored;
            }
        }
        XmlNode last;
        const bool ownBoundary = inner || !c->IsVnutr();
        if ((changed || inner) && ownBoundary && !equal) {
            remarkRepeated(*c);
            if (const std::shared_ptr<tavPolygon> old = c->PolSmegOld()) remarkRepeated(*old);
            // A working copy is turned, never the contour's own point order.
            const std::shared_ptr<tavPolygon> turned = WorkingCopy(*c);
            turned->SpecifyRelatedParcelToXML(start);
            const TochkaList& points = *turned->objTochki;
            bool open = false;
            for (qsizetype i = 1; i <= n; ++i) {
                const std::shared_ptr<tavTochka> p = points.Item(i);
                const std::shared_ptr<tavTochka> next = turned->TochkaNext(i);
                const std::shared_ptr<tavTochka> prev = turned->TochkaPrev(i);
                if (RelatedKept(*p) && (i == n || RelatedKept(*next))) {
                    if (open) {
                        if (!RelatedBoth(*prev)) AddChangeBorder(turned, *p, last, i);
                        open = false;
                    }
                } else if (i < n && RelatedBoth(*next) && RelatedKept(*p) && !open) {
                    // The stretch starts at the next point.
                } else {
                    if (!open) {
                        last = header(c);
                        open = true;
                        if (!RelatedBoth(*p)) AddChangeBorder(turned, *prev, last, turned->TochkaPrevI(i));
                    }
                    AddChangeBorder(turned, *p, last, i);
                    if (!RelatedBoth(*p) && i == n) AddChangeBorder(turned, *next, last, turned->TochkaNextI(i));
                }
            }
        } else if ((changed || inner) && ownBoundary && equal && !equalSkp) {
            AddSpecifyRelatedParcel(parent, c, last);
        }

        if ((changed || inner) && !c->IsVnutr()) {
            const std::shared_ptr<tavPolygon> now = c->PolSmegNew();
            const std::shared_ptr<tavPolygon> before = c->PolSmegOld();
            const QStringList newNames = RelatedInnerNames(now);
            const QStringList oldNames = RelatedInnerNames(before);
            if (!oldOfChangedTaken) {
                for (const auto& other : changedContours)
                    if (other && other->PolSmegOld()) oldOfChanged.insert(other->PolSmegOld()->OboznT(false));
                oldOfChangedTaken = true;
            }
            if (now && now->VnutrKonturs)
                for (const auto& x : *now->VnutrKonturs)
                    if (x && !oldNames.contains(x->Name) && !oldOfChanged.contains(x->Name))
                        AddSpecifyRelatedRing(x, parent, *c, true);
            if (before && before->VnutrKonturs)
                for (const auto& y : *before->VnutrKonturs)
                    if (y && !newNames.contains(y->Name)) AddSpecifyRelatedRing(y, parent, *c, false);
        }

        if (!changed && !inner && !c->IsVnutr()) {
            if (n > 0) {
                if (!Servis::AddObjectIfNew(*collSpecifyRelated, c->Name, c)) {
                    if (const std::shared_ptr<tavPolygon>* stored = collSpecifyRelated->Find(c->Name);
                        stored && *stored)
                        c = *stored;
                }
                AddSpecifyRelatedParcel(parent, c, last);
            } else if (!c->PolSmegNew()) {
                const std::shared_ptr<tavPolygon> old = c->PolSmegOld();
                if (old && c->IsMK()) {
                    last = InsertSpecifyRelatedParcel(parent);
                    AddDeleteAllBorder(old, last, QString());
                    bool ok = false;
                    const QString number = Servis::TestKNFormat(c->OboznT(), Servis::KNParcel, ok);
                    tavXML::SetAttr(last, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
                    if (!ok)
                        AddZamech(QStringLiteral("Некорректный кадастровый номер смежного участка: ") +
                                  c->OboznT(false));
                    if (!newest) {
                        tavXML::SetAttr(last, TagName(QStringLiteral("Number_Record")),
                                        tavXML::Value(old->MKnomer(true)), 0, 10);
                        if (!RelatedIsNumber(old->MKnomer(true)))
                            AddZamech(QStringLiteral("Некорректный номер контура смежного участка: ") +
                                      c->OboznT(false));
                    }
                }
            } else {
                bool ok = false;
                const QString number = Servis::TestKNFormat(c->OboznT(), Servis::KNParcel, ok);
                XmlNode contours = gainedContours.value(number);
                if (contours.isNull()) {
                    last = InsertSpecifyRelatedParcel(parent);
                    contours = tavXML::SetChildText(last, QStringLiteral("Contours"));
                    tavXML::SetAttr(last, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
                    if (!ok)
                        AddZamech(QStringLiteral("Некорректный кадастровый номер смежного участка: ") +
                                  c->OboznT(false));
                    gainedContours.insert(number, contours);
                }
                AddContour(contours, c->PolSmegNew(), QStringLiteral("NewContour"), false, false, true);
            }
        }

        // The registered parts with refined boundaries go into the element written for the
        // contour in this pass; a contour that got none leaves them out, with a remark.
        if (last.isNull()) {
            if (c->ChastiCount(false) > 0 && c->Chasti) {
                bool hasRefined = false;
                for (const auto& part : *c->Chasti)
                    hasRefined = hasRefined || (part && part->ChUtochn && part->IsChastUcht(false) &&
                                                part->TipPod != 63 && part->ToDocMK());
                if (hasRefined)
                    AddZamech(QStringLiteral("Уточняемые части участка '") + c->Name +
                              QStringLiteral("' не экспортированы в файл"));
            }
            continue;
        }
        AddExistSubParcels(c, last);
    }
}
