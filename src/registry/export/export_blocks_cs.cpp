// Cadastral blocks of an object, the document's coordinate-system list and identifier, the
// coordinate-system code of a contour, and the state of one sign of a geodetic point.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/dictionaries.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "geometry/coords/coord_system.h"
#include "model/records/address.h"
#include "model/polygon/polygon.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "settings/xml_helpers.h"

namespace {

// Neither empty nor "-" once trimmed.
bool BlocksCsFilled(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

// The registry's coordinate-system code; a region that is not one or two digits is written as it
// is, and the schema check of the document then reports the code.
QString BlocksCsCode(const QString& region, quint8 zone) { return Servis::RegistryCsCode(region, zone); }

QString BlocksCsRegionOfAddress(const tavPolygon& contour) {
    const std::shared_ptr<tavAddress> address = contour.AddresOrProject();
    return address ? address->Region : QString();
}

}  // namespace

void ExportContext::AddCadastralBlocks(const XmlNode& parent, const QString& blocks, const QString& objectText) {
    // A blank line of the list is no block: an entry row left open in the editor.
    OrderedCollection<QString> list;
    for (const QString& block : Servis::StringToColl(blocks, QStringLiteral("\r")))
        if (!block.trimmed().isEmpty()) list.Add(block);
    const bool everyBlock = bytVidRabot == 0 || Servis::IsKKR();
    if (list.isEmpty()) {
        if (!everyBlock) return;
        const XmlNode element = tavXML::GetOrAddChild(parent, QStringLiteral("CadastralBlocks"));
        tavXML::SetChildText(element, QStringLiteral("CadastralBlock"));
        AddZamech(QStringLiteral("Не установлен кадастровый квартал ") + objectText, Remark::FailsSchema);
        return;
    }
    for (const QString& block : list) {
        if (!everyBlock && !BlocksCsFilled(block)) continue;
        const XmlNode element = tavXML::GetOrAddChild(parent, QStringLiteral("CadastralBlocks"));
        bool valid = false;
        const QString text = Servis::TestKNFormat(block, Servis::KNBlock, valid);
        tavXML::SetChildText(element, QStringLiteral("CadastralBlock"), text, 0, 13);
        if (!valid)
            AddZamech(QStringLiteral("Некорректный кадастровый квартал: '") + block + QStringLiteral("' ") + objectText, Remark::FailsSchema);
    }
}

void ExportContext::AddCoordSystems(const XmlNode& parent) {
    const XmlNode systems = tavXML::GetOrAddChild(parent, TagName(QStringLiteral("Coord_Systems")));
    const XmlNode system = tavXML::GetOrAddChild(systems, strSpaPrefix + TagName(QStringLiteral("Coord_System")));
    const Servis::Project& p = Servis::project();
    const QString name = p.objCoordSystemProject ? p.objCoordSystemProject->Name : p.strCoordSystemProject;
    if (!BlocksCsFilled(name)) AddZamech(QStringLiteral("Не указано наименование системы координат в данных проекта"));
    tavXML::SetAttr(system, QStringLiteral("Name"), tavXML::Value(name), 0, 2046);
    tavXML::SetAttr(system, TagName(QStringLiteral("Cs_Id")), tavXML::Value(GetCsId()), 0, 255);
}

QString ExportContext::GetCsId() {
    QString id;
    try {
        const Servis::Project& p = Servis::project();
        const QString name = p.objCoordSystemProject ? p.objCoordSystemProject->Name : p.strCoordSystemProject;
        const std::shared_ptr<tavCoordSystem> system = Servis::FindCoordSystem(name, true);
        if (system) {
            const std::shared_ptr<tavCoordZone> zone = system->GetZoneObj(p.bytCoordZoneProject);
            if (zone) id = zone->ID;
        }
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
    return BlocksCsFilled(id) ? id : QStringLiteral("ID0");
}

void ExportContext::AddCsCode(const XmlNode& element, const tavPolygon& contour) {
    const std::shared_ptr<tavCoordSystem> system = contour.CoordSystemObj();
    const quint8 zone = contour.CoordZone();
    QString code;
    QString name;
    if (system && system->IsName()) {
        QString region = system->Region;
        if (region.trimmed().isEmpty()) {
            blnCsNoRegion = true;
            region = BlocksCsRegionOfAddress(contour);
        }
        if (zone == 0) blnCsNoZone = true;
        code = BlocksCsCode(region, zone);
        name = system->Name;
    } else {
        blnCsNotFound = true;
        code = BlocksCsCode(BlocksCsRegionOfAddress(contour), zone);
        name = contour.CoordSystem();
    }
    tavXML::SetAttr(element, QStringLiteral("CsCode"), tavXML::Value(code));
    tavXML::SetAttr(element, QStringLiteral("Name"), tavXML::Value(name));
    if (contour.IsVnutr() || contour.IsZoneOk()) return;
    AddZamech(QStringLiteral("Проверьте правильность указания зоны картографической проекции в данных ") +
              (contour.CoordZoneKontur != 0 ? QStringLiteral("контура \"") + contour.Name + u'"'
                                            : QStringLiteral("проекта")));
}

void ExportContext::AddPointState(const XmlNode& parent, const QString& name, const QString& state,
                                  const QString& pointName, const QString& column) {
    const XmlNode element = tavXML::GetOrAddChild(parent, name);
    tavXML::SetChildText(element, QStringLiteral("StateConservation"), state, 0, 500, nullptr, true);
    // The code states a finding of the survey: a state that is empty or not in the classifier
    // gets none (the document then fails its check), never the first row's "Сохранился".
    bool notFound = false;
    const QString code = tavXSD::TextToCode(tavXSD::dicts().dicNetworkPoints, state.trimmed(), &notFound);
    if (!notFound && !state.trimmed().isEmpty()) {
        tavXML::SetChildText(element, QStringLiteral("NetworkPoints"), code);
        return;
    }
    const QString where = QStringLiteral("в графе «") + column + QStringLiteral("» исходного пункта '") + pointName + u'\'';
    AddZamech((state.trimmed().isEmpty() ? QStringLiteral("Не указано состояние ") + where
                                         : QStringLiteral("Состояние '") + state + QStringLiteral("' ") + where +
                                               QStringLiteral(" не найдено в справочнике")),
              Remark::FailsSchema);
}
