// A parcel's limit sizes by its land use, its area as the registry records it, the difference
// between that area and the document's, and the neighbours of each of its contours.

#include "registry/export/export_context.h"

#include <cmath>

#include "common/numbers.h"
#include "common/predicates.h"
#include "common/state.h"
#include "model/land_use/land_use.h"
#include "model/polygon/polygon.h"
#include "settings/xml_helpers.h"

namespace {

QString AreaLimitsText(double value) { return Servis::CommaToPoint(Servis::NumText(value)); }

}  // namespace

void ExportContext::AddMinMaxArea(const tavPolygon& contour, const XmlNode& parent) {
    const std::shared_ptr<tavLandUse> landUse = contour.LandUseOrProject();
    const qint32 limits[2] = {landUse ? landUse->lngMin_Area : 0, landUse ? landUse->lngMax_Area : 0};
    const QString names[2] = {QStringLiteral("Min_Area"), QStringLiteral("Max_Area")};
    const QString remarks[2] = {QStringLiteral("Не указан предельный минимальный размер земельного участка "),
                                QStringLiteral("Не указан предельный максимальный размер земельного участка ")};
    for (int k = 0; k < 2; ++k) {
        if (limits[k] != 0) {
            const XmlNode element = tavXML::SetChildText(parent, TagName(names[k]));
            tavXML::SetChildText(element, QStringLiteral("Area"), QString::number(limits[k]), 0, 20);
            tavXML::SetChildText(element, QStringLiteral("Unit"), QStringLiteral("055"));
        } else if (Servis::settings().blnNoticeLimMinMax) {
            AddZamech(remarks[k] + contour.Name);
        }
    }
}

void ExportContext::AddAreaInGKN(const tavPolygon& contour, const XmlNode& parent) {
    const double area = contour.AreaInGKN;
    const double rounded = Servis::RoundBySetting(area, 0);
    const QString designation = contour.OboznT();
    const QString text = AreaLimitsText(rounded);
    if (rounded != area)
        AddZamech(QStringLiteral("Площадь исходного участка '") + designation +
                  QStringLiteral("' должна быть целым числом. Значение округлено до ") + text);
    if (rounded > 0) {
        tavXML::SetChildText(parent, TagName(QStringLiteral("Area_In_GKN")), text, 0, 20);
        if (text.size() > 20)
            AddZamech(QStringLiteral("Слишком большая площадь исходного участка '") + designation +
                      QStringLiteral("'. Схемой допускается не более 20 знаков"));
    } else if (Servis::IsNewSchema()) {  // whose schema requires it
        AddZamech(QStringLiteral("Не указана площадь по сведениям ЕГРН участка '") + designation + u'\'',
                  Remark::FailsSchema);
    }
}

void ExportContext::AddDeltaArea(const tavPolygon& contour, const XmlNode& parent) {
    const double registry = Servis::RoundBySetting(contour.AreaInGKN, 0);
    const double delta = std::fabs(registry - contour.TAVtoDocMK(0));
    if (!Servis::IsNewSchema() && (!(registry > 0) || !(delta > 0))) return;
    tavXML::SetChildText(parent, TagName(QStringLiteral("Delta_Area")), AreaLimitsText(delta), 0, 20);
}

void ExportContext::AddParcelNeighboursAll(const std::shared_ptr<tavPolygon>& contour, const XmlNode& parent) {
    // The contour itself, or each contour of a multi-contour object in turn.
    if (!contour->IsMK()) {
        AddParcelNeighbours(*contour, parent);
        return;
    }
    if (!contour->VneshKonturs) return;
    for (const std::shared_ptr<tavPolygon>& member : *contour->VneshKonturs)
        if (member) AddParcelNeighbours(*member, parent);
}
