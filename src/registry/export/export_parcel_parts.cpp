// The sub-parcels of a parcel, the registered sub-parcels whose boundary is refined, the
// contours of a multi-contour object, one contour element, and the ring that a related parcel
// gains or loses.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/services/old_data.h"
#include "model/polygon/polygon.h"
#include "settings/xml_helpers.h"

namespace {

bool ParcelPartsIsPart(const tavPolygon& contour) { return contour.IsChast(true, false, false, true, false); }

}  // namespace

void ExportContext::AddSubParcels(const std::shared_ptr<tavPolygon>& parcel, const XmlNode& parent) {
    const std::shared_ptr<PolygonList> parts = parcel->ChastiSortToXML();
    if (!parts || parts->isEmpty()) return;
    const bool newest = Servis::IsNewSchema();
    const bool parcelFormed = parcel->IsObr();
    bool isRefined = false;
    XmlNode subParcels;
    for (const std::shared_ptr<tavPolygon>& part : *parts) {
        if (part->TipPod == 63 || !part->ToDocMK()) continue;
        if (subParcels.isNull()) subParcels = tavXML::GetOrAddChild(parent, QStringLiteral("SubParcels"));
        if (newest) isRefined = false;
        bool invariable = false;
        XmlNode element;
        if (parcelFormed) {
            element = tavXML::SetChildText(subParcels, QStringLiteral("NewSubParcel"));
        } else if (part->IsObr()) {
            element = tavXML::InsertChildBefore(subParcels, QStringLiteral("NewSubParcel"), QStringLiteral("ExistSubParcel"),
                                                QStringLiteral("InvariableSubParcel"));
        } else if (part->ChUtochn) {
            element = tavXML::InsertChildBefore(subParcels, QStringLiteral("ExistSubParcel"),
                                                QStringLiteral("InvariableSubParcel"), QString());
            if (newest) isRefined = true;
        } else {
            element = tavXML::SetChildText(subParcels, QStringLiteral("InvariableSubParcel"));
            invariable = true;
        }
        AddArea(part, element, true, false);
        AddEncumbrance(*part, element, true, invariable);
        if (invariable) {
            if (part->IsMK()) {
                bool isNew = false;
                AddContours(part, element, true, false, isNew);
            }
        } else if (part->IsMK()) {
            bool isNew = parcelFormed;
            AddContours(part, element, false, false, isNew);
        } else {
            AddEntitySpatial(part, element, nullptr, isRefined, isRefined);
        }
        if (part->IsObr()) {
            tavXML::SetAttr(element, QStringLiteral("Definition"), tavXML::Value(part->OboznT()), 0, 50);
            continue;
        }
        const QString name = part->NameMK();
        tavXML::SetAttr(element, parcelFormed ? QStringLiteral("Definition") : TagName(QStringLiteral("Number_Record")),
                        tavXML::Value(name), 0, 40);
        AddZamech(QStringLiteral("Если обозначение части '") + name +
                  QStringLiteral("' не будет найдено в базе ГКН - вероятность отказа в кадастровом учете"));
    }
}

void ExportContext::AddExistSubParcels(const std::shared_ptr<tavPolygon>& parcel, const XmlNode& parent) {
    if (parcel->ChastiCount(false) == 0 || !parcel->Chasti) return;
    const bool newest = Servis::IsNewSchema();
    for (const std::shared_ptr<tavPolygon>& part : *parcel->Chasti) {
        if (!part->ChUtochn || !part->IsChastUcht(false) || part->TipPod == 63 || !part->ToDocMK()) continue;
        const XmlNode list = tavXML::GetOrAddChild(parent, QStringLiteral("ExistSubParcels"));
        const XmlNode element = tavXML::SetChildText(list, QStringLiteral("ExistSubParcel"));
        if (part->IsMK()) {
            bool isNew = false;
            AddContours(part, element, false, true, isNew);
        } else {
            AddEntitySpatial(part, element, nullptr, newest, newest);
        }
        tavXML::SetAttr(element, TagName(QStringLiteral("Number_Record")), tavXML::Value(part->NameMK()), 0, 10);
    }
}

void ExportContext::AddContours(const std::shared_ptr<tavPolygon>& object, const XmlNode& parent, bool noGeometry,
                                bool noArea, bool& isNewParcel) {
    const XmlNode contours = tavXML::GetOrAddChild(parent, QStringLiteral("Contours"));
    const qsizetype count = object->VneshKonturs ? object->VneshKonturs->Count() : 0;
    if (object->IsObr() && count < 2)
        AddZamech(QStringLiteral("Участок '") + object->Name +
                  QStringLiteral("' многоконтурный, но количество контуров в нём менее двух"));
    const bool isPart = ParcelPartsIsPart(*object);
    PolygonList kept;
    if (object->VneshKonturs) {
        for (const std::shared_ptr<tavPolygon>& contour : *object->VneshKonturs) {
            QString name;
            if (IsSchemaParcels()) {
                name = QStringLiteral("Contour");
                if (isPart) AddZamech(QStringLiteral("Выбранной версией XML-схемы не допускаются многоконтурные части"));
            } else if (object->IsObr() && !isPart) {
                name = QStringLiteral("NewContour");
            } else if (isPart || object->TipPod == 12) {
                name = QStringLiteral("Contour");
            } else {
                PolygonList merged;
                bool hasOld = false;
                std::shared_ptr<tavPolygon> matched;
                if (Servis::AddPolygonWithOldData(contour, merged, true, hasOld, matched, true) && hasOld &&
                    !merged.isEmpty()) {
                    kept.Add(merged.Item(1));
                    continue;
                }
                name = QStringLiteral("NewContour");
                isNewParcel = true;
            }
            AddContour(contours, contour, name, noGeometry, noArea, isNewParcel);
        }
    }
    for (const std::shared_ptr<tavPolygon>& merged : kept)
        AddContour(contours, merged, QStringLiteral("ExistContour"), false, false, false);

    if (!Servis::IsMPorKKR() || object->IsObr() || isPart || object->TipPod == 12) return;
    const QString main = object->NameMK();
    for (const std::shared_ptr<tavPolygon>& ceasing : Servis::project().collPolygons) {
        if (ceasing->TipPod != 15 || !ceasing->ToDoc) continue;
        const QString designation = ceasing->OboznT(false);
        if (!Servis::HasContourNumber(designation) || Servis::TextBeforeBracket(designation) != main) continue;
        bool counterpart = false;
        if (object->VneshKonturs)
            for (const std::shared_ptr<tavPolygon>& contour : *object->VneshKonturs)
                counterpart = counterpart || contour->OboznT(false) == designation;
        if (!counterpart) AddDeleteAllBorder(ceasing, contours, ceasing->MKnomer(true));
    }
}

void ExportContext::AddContour(const XmlNode& contours, const std::shared_ptr<tavPolygon>& contour,
                               const QString& elementName, bool noGeometry, bool noArea, bool isNewParcel) {
    const XmlNode element = tavXML::SetChildText(contours, elementName);
    const bool scheme = IsSchemaParcels();
    if (!noArea && !scheme) AddArea(contour, element, false, false);
    const bool isPart = ParcelPartsIsPart(*contour);
    if (!noGeometry) {
        const bool isRefined = elementName.contains(QStringLiteral("Exist")) ||
                               (!isNewParcel && !contour->IsObr() && (Servis::IsKKR() || Servis::IsNewSchema()));
        const bool mergeOld = Servis::IsNewSchema() && isPart && !contour->IsObr();
        AddEntitySpatial(contour, element, nullptr, isRefined, mergeOld);
    }
    if (Servis::IsMP() && contour->TipPod == 12) {
        tavXML::SetAttr(element, QStringLiteral("Number"), tavXML::Value(contour->NameOrObozn()), 0, 100);
        return;
    }
    if (isPart) {
        tavXML::SetAttr(element, QStringLiteral("Number"), tavXML::Value(contour->MKnomer(true)), 0, 100);
        return;
    }
    const bool landDocument = Servis::IsMPorKKR();
    if (elementName == QStringLiteral("ExistContour") && landDocument) {
        tavXML::SetAttr(element, TagName(QStringLiteral("Number_Record")), tavXML::Value(contour->MKnomer()), 0, 10);
        return;
    }
    if (landDocument && !scheme) {
        AddProvidingPass(contour->Providing, element, TagName(QStringLiteral("Providing_Pass_CadastralNumbers")));
        if (contour->IsObr() && contour->Providing.size() < 2)
            AddZamech(QStringLiteral("Не установлены номера участков для обеспечения доступа к контуру") +
                      contour->Obozn(false, false));
    }
    if (scheme)
        tavXML::SetAttr(element, QStringLiteral("Definition"), tavXML::Value(contour->Obozn(true, false)));
    else
        tavXML::SetAttr(element, QStringLiteral("Definition"), tavXML::Value(contour->Obozn(false, false)), 0, 50);
}

void ExportContext::AddSpecifyRelatedRing(const std::shared_ptr<tavPolygon>& ring, const XmlNode& parent,
                                          const tavPolygon& relatedParcel, bool isNew) {
    if (!ring->ToDoc) return;
    const XmlNode related = InsertSpecifyRelatedParcel(parent);
    const QString designation = relatedParcel.OboznT(false);
    bool valid = false;
    const QString number = Servis::TestKNFormat(designation, Servis::KNParcel, valid);
    tavXML::SetAttr(related, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
    if (!valid) AddZamech(QStringLiteral("Некорректный кадастровый номер смежного участка: ") + designation);
    if (!Servis::IsNewSchema() && relatedParcel.IsMK())
        tavXML::SetAttr(related, TagName(QStringLiteral("Number_Record")), tavXML::Value(relatedParcel.MKnomer()), 0, 10);
    const TochkaList& points = *ring->objTochki;
    const QString ordinate = isNew ? QStringLiteral("NewOrdinate") : QStringLiteral("OldOrdinate");
    for (qsizetype i = 1; i <= points.Count() + 1 && !points.isEmpty(); ++i) {
        const qsizetype k = i <= points.Count() ? i : 1;
        const XmlNode change = tavXML::SetChildText(related, QStringLiteral("ChangeBorder"));
        tavXML::SetAttr(change, QStringLiteral("TypeUnit"), tavXML::Value(QStringLiteral("Точка")));
        AddOrdinate(ring, *points.Item(k), tavXML::SetChildText(change, ordinate), k, false, isNew);
    }
}
