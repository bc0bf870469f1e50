// Adjacent registered parcels whose common boundary the work changes (specified related
// parcels), the test whether an inner contour of a document parcel is left as it was, and the
// cadastral block of a contour.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/predicates.h"
#include "common/text.h"
#include "model/polygon/polygon.h"
#include "settings/xml_helpers.h"

void ExportContext::AddSpecifyRelatedParcel(const XmlNode& parent, const std::shared_ptr<tavPolygon>& contour,
                                            XmlNode& element) {
    element = InsertSpecifyRelatedParcel(parent);
    const XmlNode allBorder = tavXML::SetChildText(element, QStringLiteral("AllBorder"));
    AddEntitySpatial(contour, allBorder, nullptr, true, false);

    bool valid = false;
    const QString number = Servis::TestKNFormat(contour->OboznT(true), Servis::KNParcel, valid);
    tavXML::SetAttr(element, QStringLiteral("CadastralNumber"), number, 0, 40);
    if (!valid) AddZamech(QStringLiteral("Некорректный кадастровый номер смежного участка: ") + contour->OboznT(false));
    if (Servis::IsNewSchema()) return;

    const std::shared_ptr<tavPolygon> newContour = contour->PolSmegNew();
    if (!newContour || !Servis::HasContourNumber(newContour->OboznT(false))) return;
    const std::shared_ptr<tavPolygon> oldContour = contour->PolSmegOld();
    tavXML::SetAttr(element, TagName(QStringLiteral("Number_Record")), oldContour ? oldContour->MKnomer(true) : QString(),
                    0, 10);
    if (newContour->MKnomer(true).isEmpty())
        AddZamech(QStringLiteral("Некорректный номер контура смежного участка: ") + contour->OboznT(false));
}

namespace {

// More than one point, each at its old coordinates (the error not compared).
bool RelatedAllCoordinatesOld(const tavPolygon& contour) {
    if (!contour.objTochki || contour.objTochki->Count() < 2) return false;
    for (const auto& point : *contour.objTochki)
        if (!point || !point->IsNewAsOldKoord(false)) return false;
    return true;
}

bool RelatedAllErrorsOld(const tavPolygon& contour) {
    for (const auto& point : *contour.objTochki)
        if (!point || !point->IsNewAsOldSKP()) return false;
    return true;
}

}  // namespace

bool ExportContext::IsInnerWithoutChange(const tavPolygon& contour, const PolygonList& contours) const {
    const std::shared_ptr<tavPolygon> parent = contour.Parent();
    if (!contour.IsVnutr() || !contour.ToDoc || !contour.Parents || contour.Parents->Count() != 1 || !parent)
        return false;
    for (const std::shared_ptr<tavPolygon>& other : contours) {
        if (!other || other->Name != parent->Name || other->TipPod != parent->TipPod) continue;
        bool equal = false;
        bool equalSkp = false;
        qsizetype start = 0;
        if (other->IsChangeBorder(equal, equalSkp, start)) {
            // Every point at its old coordinates, but a mean square error changed. IsChangeBorder
            // counts a point as old only with its error, so that its blnEqual never holds beside
            // a changed error: the coordinates are compared here on their own.
            if (RelatedAllCoordinatesOld(*other) && !RelatedAllErrorsOld(*other)) return false;
        } else if (other->objTochki && other->objTochki->Count() > 0) {
            return false;
        }
    }
    return true;
}

void ExportContext::AddCadastralBlock(const XmlNode& parent, const tavPolygon& contour) {
    bool valid = false;
    const QString block = Servis::TestKNFormat(contour.Kvartal, Servis::KNBlock, valid);
    tavXML::SetChildText(parent, QStringLiteral("CadastralBlock"), block);
    if (!valid) AddZamech(QStringLiteral("Некорректный кадастровый квартал в данных контура: ") + contour.Name, Remark::FailsSchema);
}
