#include "project/project_defaults.h"

#include <QStringList>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/state.h"
#include "model/polygon.h"
#include "model/records.h"
#include "settings/setting_file.h"

namespace ProjectFile {

namespace {

QString CrList(const QStringList& items) { return items.join(QChar(u'\r')); }

QString CharacteristicRows(const QList<std::pair<const char16_t*, const char*>>& rows) {
    QStringList out;
    for (const auto& [caption, key] : rows)
        out << QString::fromUtf16(caption) + u'\t' + QString::fromLatin1(key) + u'\t' + u'0';
    return CrList(out);
}

}  // namespace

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
    // The boundary plan's default list depends on the kind of works and the engineer's conclusion
    // and comes with the common services; a project file always carries its own (tag 15).
    p->strRazdelPM = DefaultRazdelPM();
    p->strRazdelTP = DefaultRazdelTP();
    p->strRazdelTP2 = DefaultRazdelTP2();
    p->strRazdelKP = DefaultRazdelKP();

    const QString section = QStringLiteral("Project");
    p->strCoordSystemProject = tavXML::GetSettingXML(section, QStringLiteral("strCoordSystemTP"), QStringLiteral("МСК-50"));
    qint32 zone = 0;
    if (Servis::IsLongText(tavXML::GetSettingXML(section, QStringLiteral("strCoordZone"), QStringLiteral("0")), zone) &&
        zone <= 255)
        p->bytCoordZoneProject = static_cast<quint8>(zone);
    p->dateGeodesicBase = Servis::ParseDateText(tavXML::GetSettingXML(section, QStringLiteral("dateGeodesicBase"), QStringLiteral("0")));
    p->strNameDogovor = tavXML::GetSettingXML(section, QStringLiteral("strNameDogovor"), QStringLiteral("Договор"));

    p->objAddress = std::make_shared<tavAddress>();
    p->objLandUse = std::make_shared<tavLandUse>();
    p->objIshPunkty = std::make_shared<tavIshPunkty>();
    p->objTiles = std::make_shared<tavTiles>();
    p->objPrintView = std::make_shared<tavPrintView>();
    p->PolAll = std::make_shared<tavPolygon>();
    p->PolAc = std::make_shared<tavPolygon>();
    p->PolENK = NewVirtualPolygon();

    p->strCharacteristicsUch = DefaultCharacteristicsUch();
    p->strCharacteristicsOKS = {DefaultCharacteristicsOKS(0), DefaultCharacteristicsOKS(1), DefaultCharacteristicsOKS(2),
                                DefaultCharacteristicsOKS(4)};
    return p;
}

std::shared_ptr<tavPolygon> NewVirtualPolygon() {
    // The placeholder coordinates come with the contour geometry (SetVirtualCoordinats); a kind-33
    // contour keeps no points in its record, so the file does not depend on them.
    auto p = std::make_shared<tavPolygon>();
    p->SetTipPod(33);
    return p;
}

QString DefaultRazdelPM() { return CrList({"1", "1", "1", "1", "1", "1", "1", "1", ""}); }
QString DefaultRazdelTP() {
    return CrList({"1", "1", "1", "1", "1", "1", "0", "0", "0", "1", "1", "1", "0", ""});
}
QString DefaultRazdelTP2() { return CrList({"1", "1", "1", "1", "0", "0", "1", ""}); }
QString DefaultRazdelKP() { return CrList({"3", "1", "1", "1", "1", "1", "1", ""}); }

QString DefaultCharacteristicsUch() {
    return CharacteristicRows({{u"Площадь", "chArea"},
                               {u"Категория земель", "chCategories"},
                               {u"Вид разрешенного использования", "chPermittedUse"},
                               {u"Адрес", "chAddress"},
                               {u"Местоположении границ", "chLocation"},
                               {u"Части", "chParts"}});
}

QString DefaultCharacteristicsOKS(int kind) {
    switch (kind) {
    case 0:
        return CharacteristicRows({{u"Площадь", "chArea"},
                                   {u"Адрес", "chAddress"},
                                   {u"Части", "chParts"},
                                   {u"Описание местоположения на участке", "chLocation"},
                                   {u"Назначение", "chAssignation"},
                                   {u"Этажность", "chLevel"},
                                   {u"Материал стен", "chWall"},
                                   {u"Наименование", "chName"}});
    case 1:
        return CharacteristicRows({{u"Адрес", "chAddress"},
                                   {u"Части", "chParts"},
                                   {u"Описание местоположения на участке", "chLocation"},
                                   {u"Назначение", "chAssignation"},
                                   {u"Этажность", "chLevel"},
                                   {u"Основная характеристика", "chCharacteristic"},
                                   {u"Наименование", "chName"}});
    case 2:
    case 3:
        return CharacteristicRows({{u"Адрес", "chAddress"},
                                   {u"Части", "chParts"},
                                   {u"Описание местоположения на участке", "chLocation"},
                                   {u"Назначение", "chAssignation"},
                                   {u"Основная характеристика", "chCharacteristic"},
                                   {u"Степень готовности", "chReadiness"}});
    case 4:
        return CharacteristicRows({{u"Площадь", "chArea"},
                                   {u"Адрес", "chAddress"},
                                   {u"Части", "chParts"},
                                   {u"Назначение", "chAssignation"},
                                   {u"Описание местоположения в пределах этажа", "chLocation"},
                                   {u"Кадастровый номер здания или сооружения", "chParentCadastralNumber"},
                                   {u"Номер этажа", "chLevel"},
                                   {u"Вид жилого помещения", "chTypeAccommodations"}});
    default: return QString();
    }
}

qint32 MashtabFromIndex(qint64 index) {
    static constexpr qint32 kList[] = {50000, 25000, 10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10};
    return index >= 0 && index < 12 ? kList[index] : 0;
}

qint32 MashtabFromIndex2(qint64 index) {
    static constexpr qint32 kList[] = {100000, 50000, 25000, 10000, 5000, 2000, 1000, 500};
    return index >= 0 && index < 8 ? kList[index] : 0;
}

}  // namespace ProjectFile
