#include "project/project_defaults.h"

#include <QStringList>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "model/records/ish_punkt.h"
#include "model/services/contour_naming.h"
#include "model/polygon/polygon.h"
#include "model/print/print_view.h"
#include "model/records/records.h"
#include "settings/global/wms_setting.h"
#include "settings/setting_file.h"

namespace ProjectFile {

std::unique_ptr<Servis::Project> NewProject(const Servis::Project& previous) {
    auto p = std::make_unique<Servis::Project>();
    // Kept from the previous project.
    p->bytProjectType = previous.bytProjectType;
    p->bytTipTP = previous.bytTipTP;
    p->bytCodeTypeTP = previous.bytCodeTypeTP;
    p->bytConstraction = previous.bytConstraction;
    p->blnIsMapPlan = previous.blnIsMapPlan;
    p->bytObjectKP = previous.bytObjectKP;
    p->bytCoordZoneProject = previous.bytCoordZoneProject;

    const auto& s = Servis::settings();
    p->lngAcadMashtab = s.lngAcadMashtabDefault;
    p->lngAcadMashtabGP = s.lngAcadMashtabGPDefault;
    p->lngAcadMashtabRasp = s.lngAcadMashtabRaspDefault;
    p->lngAcadMashtabPM = s.lngAcadMashtabPMDefault;
    p->lngAcadMashtabTP = s.lngAcadMashtabTPDefault;
    p->lngAcadMashtabGPTP = s.lngAcadMashtabGPTPDefault;
    p->lngAcadMashtabRaspTP = s.lngAcadMashtabRaspTPDefault;
    p->lngAcadMashtabPlan = s.lngAcadMashtabPlanDefault;

    p->bytVidRabot = 8;
    // After the kind of works: the boundary plan's list depends on it.
    p->strRazdelMP = Servis::DefaultRazdelMP(*p);
    p->strRazdelPM = Servis::DefaultRazdelPM();
    p->strRazdelTP = Servis::DefaultRazdelTP();
    p->strRazdelTP2 = Servis::DefaultRazdelTP2();
    p->strRazdelKP = Servis::DefaultRazdelKP();

    const QString section = QStringLiteral("Project");
    p->strCoordSystemProject = tavXML::GetSettingXML(section, QStringLiteral("strCoordSystemTP"), QStringLiteral("МСК-50"));
    qint32 zone = 0;
    if (Servis::IsLongText(tavXML::GetSettingXML(section, QStringLiteral("strCoordZone"), QStringLiteral("0")), zone) &&
        zone <= 255)
        p->bytCoordZoneProject = static_cast<quint8>(zone);
    // A setting that is not a date leaves the survey date unset.
    Servis::TryReadStoredDate(tavXML::GetSettingXML(section, QStringLiteral("dateGeodesicBase"), QStringLiteral("0")),
                              p->dateGeodesicBase);
    p->strNameDogovor = tavXML::GetSettingXML(section, QStringLiteral("strNameDogovor"), QStringLiteral("Договор"));

    p->objAddress = std::make_shared<tavAddress>();
    p->objLandUse = std::make_shared<tavLandUse>();
    p->objIshPunkty = std::make_shared<tavIshPunkty>();
    p->objTiles = std::make_shared<tavTiles>();
    p->objWMSsetting = std::make_shared<tavWMSsetting>();
    p->objPrintView = std::make_shared<tavPrintView>();
    p->objPrintSetting = std::make_shared<tavPrintSetting>();
    p->PolAll = std::make_shared<tavPolygon>();
    p->PolAc = std::make_shared<tavPolygon>();
    p->PolENK = Servis::NewVirtualPolygon();

    p->strCharacteristicsUch = Servis::DefaultCharacteristicsUch();
    p->strCharacteristicsOKS = {Servis::DefaultCharacteristicsOKS(0), Servis::DefaultCharacteristicsOKS(1),
                                Servis::DefaultCharacteristicsOKS(2), Servis::DefaultCharacteristicsOKS(4)};
    BuildCoordObjects(*p);
    return p;
}

void BuildCoordObjects(Servis::Project& project) {
    auto zone = std::make_shared<tavCoordZone>();
    zone->Number = 0;
    std::shared_ptr<tavCoordSystem> system = Servis::FindCoordSystem(project.strCoordSystemProject, true);
    if (system->IsName()) {
        if (auto own = system->GetZoneObj(project.bytCoordZoneProject)) zone = own;
    } else {
        // A copy: the name must not change a system of the user's list.
        system = std::make_shared<tavCoordSystem>(*system);
        system->Name = project.strCoordSystemProject.trimmed();
    }
    project.objCoordSystemProject = system;
    project.objCoordZoneProject = zone;
}

}  // namespace ProjectFile
