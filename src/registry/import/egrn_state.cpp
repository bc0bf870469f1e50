// The options every newer extract loads, and the small rules its readers share.

#include "common/project_state.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/extract_readers.h"
#include "settings/setting_file.h"
#include "settings/xsd_dictionaries.h"

namespace tavImportEGRN {

namespace {

QString StateOption(const char* key, const char* defaultValue) {
    return tavXML::GetSettingXML(QStringLiteral("ImportXML"), QLatin1String(key), QLatin1String(defaultValue)).trimmed();
}

// "1"/"0", and the words a Boolean setting may hold; anything else leaves the value.
void StateFlag(const char* key, bool& value) {
    const QString t = StateOption(key, "0").toLower();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok) value = n != 0;
    else if (t == QStringLiteral("true")) value = true;
    else if (t == QStringLiteral("false")) value = false;
}

}  // namespace

std::function<void()>& SetProjectTypeHook() {
    static std::function<void()> hook;
    return hook;
}

void LoadImportOptions(ImportContext& context) {
    context.blnImportXMLVisibleOnly = false;
    context.blnImportReplace = false;
    StateFlag("ImportXMLReplace", context.blnImportReplace);
    bool ok = false;
    const int kind = StateOption("ImportUchType", "0").toInt(&ok);
    context.bytImportUchType = ok && kind >= 0 && kind <= 255 ? quint8(kind) : 0;
    context.blnImportVirtualKonturs = false;
    StateFlag("ImportVirtualKonturs", context.blnImportVirtualKonturs);
}

void SetQuarter(const ImportContext& context, const XmlNode& object, tavPolygon& contour, bool inPlan) {
    contour.Kvartal = inPlan ? context.strImportKvartal
                             : tavXML::ExtractText(object, QStringLiteral("common_data/quarter_cad_number"));
}

void SetRealtyContourKind(tavPolygon& contour, bool closed) {
    const qsizetype n = contour.objTochki->Count();
    if (n == 1) contour.SetTipPod(90);
    else if (n == 2) contour.SetTipPod(80);
    else contour.SetTipPod(closed ? 35 : 80);
}

void SetMultiContourKind(const ImportContext& context, tavPolygon& contour) {
    if (context.bytImportUchType < 15) contour.SetTipPod(contour.TipPod + 2);
}

void AddProjectClient(const tavClient& client) {
    QString& list = Servis::project().strClients;
    const QString record = client.Save();
    list = list.isEmpty() ? record : list + QChar(13) + record;
}

void ApplyToProject(const ImportContext& context, quint8 projectType, quint8 objectKind, AddressPtr& address) {
    if (!context.blnImportReplace) return;
    auto& project = Servis::project();
    project.bytProjectType = projectType;
    if (projectType == 1) project.bytTipTP = objectKind;
    if (!address) address = std::make_shared<tavAddress>();
    project.objAddress = address;
    tavXSD::LoadDictionaries(255, 255, 255);
    if (SetProjectTypeHook()) SetProjectTypeHook()();
}

}  // namespace tavImportEGRN
