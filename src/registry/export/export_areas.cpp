// The area blocks: of a parcel, a part, a contour of a multi-contour parcel or an entry of a
// unified land use (value, unit, admissible error, formula), and the single area of a building.

#include "registry/export/export_context.h"

#include "common/numbers.h"
#include "common/predicates.h"
#include "model/polygon/polygon.h"
#include "model/polygon/tolerance_texts.h"
#include "settings/xml_helpers.h"

namespace {

// The general number text with "." whatever the locale.
QString AreasNumberText(double value) { return Servis::CommaToPoint(Servis::NumText(value)); }

}  // namespace

void ExportContext::AddArea(const std::shared_ptr<tavPolygon>& contour, const XmlNode& parent, bool isMultiContour,
                            bool noInaccuracy) {
    const XmlNode block = tavXML::GetOrAddChild(parent, QStringLiteral("Area"));
    if (isMultiContour) {
        AddAreaValue(block, contour->TAVtoDocMK(0), contour->Name, noInaccuracy);
    } else {
        const std::shared_ptr<tavPolygon> paired = contour->PolSmegNew();
        const tavPolygon& source = paired ? *paired : *contour;
        tavXML::SetChildText(block, QStringLiteral("Area"), AreasNumberText(source.TAVtoDoc(0)));
    }
    tavXML::SetChildText(block, QStringLiteral("Unit"), QStringLiteral("055"));
    const bool existingPart = Servis::IsMP() && contour->IsChast(true, false, true, true, false) && !contour->IsObr() &&
                              !contour->ChUtochn;
    if (!noInaccuracy && !IsSchemaParcels() && !existingPart)
        tavXML::SetChildText(block, QStringLiteral("Inaccuracy"),
                             AreasNumberText(isMultiContour ? contour->DopuskMK() : contour->dopusk()));
    if (Servis::IsKKR())
        tavXML::SetChildText(block, QStringLiteral("Formula"), Servis::DopuskFormulaText(*contour));
}

void ExportContext::AddAreaValue(const XmlNode& areaElement, double area, const QString& contourName, bool noRemark) {
    if (area == 0) {
        if (!noRemark)
            AddZamech(QStringLiteral("Площадь контура '") + contourName +
                      QStringLiteral("' принята равной 1 кв.м., в связи с ограничением XML-схемы"));
        area = 1;
    }
    tavXML::SetChildText(areaElement, QStringLiteral("Area"), AreasNumberText(area));
}

void ExportContext::AddAreaOKS(const XmlNode& parent, double area) {
    if (Servis::RoundBySetting(area, 1) == 0 && bytVidRabot != 0) {
        AddZamech(QStringLiteral("Площадь объекта недвижимости = 0кв.м., не экспортирована в файл"));
        return;
    }
    tavXML::SetChildText(parent, QStringLiteral("Area"), FormatNumber(area, 1), 0, 21);
    if (Servis::IsNewSchema() && area == 0)
        AddZamech(QStringLiteral("Площадь объекта недвижимости должна отличаться от ноля"), Remark::FailsSchema);
}
