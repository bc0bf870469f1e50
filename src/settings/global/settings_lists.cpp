#include "settings/global/settings_lists.h"

#include "common/error.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/text.h"
#include "settings/setting_file.h"

namespace tavXML {

namespace {

std::unique_ptr<SettingsLists>& Lists() {
    static std::unique_ptr<SettingsLists> lists;
    return lists;
}

// Neither empty nor "-" once trimmed.
bool IsTextFilled(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

XmlNode NewSectionElement(const QString& name) {
    XmlDocument doc;
    return doc.setDocumentElement(doc.createElement(name));
}

}  // namespace

SettingsLists& settingsLists() {
    if (!Lists()) Lists() = std::make_unique<SettingsLists>();
    return *Lists();
}

void ResetSettingsLists() {
    Lists() = std::make_unique<SettingsLists>();
    Servis::collCoordSystems() = std::make_shared<CoordSystemList>();
}

void LoadCoordSystems() {
    const QString names =
        Servis::DecodeCR(GetSettingXML(QStringLiteral("Project"), QStringLiteral("strListCoordSystem"),
                                       Servis::DefaultListCoordSystem()));
    const XmlNode section = GetSection(QStringLiteral("CoordSystems"));
    auto systems = std::make_shared<CoordSystemList>();
    settingsLists().collCoordSystems = systems;
    if (section.isNull()) {
        OrderedCollection<QString> list = Servis::StringToColl(names, QString(QChar(Servis::kCR)));
        if (list.isEmpty()) {
            QString& projectSystem = Servis::project().strCoordSystemProject;
            if (!IsTextFilled(projectSystem)) projectSystem = QStringLiteral("МСК-50");
            list.Add(projectSystem);
        }
        // A first start: the systems of the names, each with the region a stored one without
        // its region reads (what the coordinate systems editor shows).
        for (const QString& name : list) {
            auto system = std::make_shared<tavCoordSystem>();
            system->Name = name;
            system->Region = system->StoredRegionDefault();
            systems->Add(system);
        }
        return;
    }
    for (const XmlNode& child : section.childElements()) {
        auto system = std::make_shared<tavCoordSystem>();
        try {
            system->Import(child);
        } catch (const AppError&) {
            // kept with what was read
        }
        systems->Add(system);
    }
}

void LoadWMSsettings() {
    WMSsettingList& sources = settingsLists().collWMSsettings;
    sources = WMSsettingList();
    const XmlNode section = GetSection(QStringLiteral("WMSsettings"));
    for (const XmlNode& child : section.childElements()) {
        auto source = std::make_shared<tavWMSsetting>();
        try {
            source->Import(child);
        } catch (const AppError&) {
            // kept with what was read
        }
        sources.Add(source);
    }
    if (sources.isEmpty()) sources.Add(std::make_shared<tavWMSsetting>(tavWMSsetting::DefaultSource()));
}

void SaveWMSsettings(const WMSsettingList& sources) {
    XmlNode element = NewSectionElement(QStringLiteral("WMSsettings"));
    for (const auto& source : sources) element.appendChild(source->Save());
    ReplaceSection(element);
    settingsLists().collWMSsettings = sources;
}

FindUchetList LoadFindUchetList(const QString& section) {
    FindUchetList records;
    const XmlNode element = GetSection(section);
    for (const XmlNode& child : element.childElements()) {
        auto record = std::make_shared<tavFindUchet>();
        record->Import(child);
        if (!records.Exists(record->ProjectFile)) records.Add(record, record->ProjectFile);
    }
    return records;
}

void SaveCoordSystems(const std::shared_ptr<CoordSystemList>& systems) {
    XmlNode element = NewSectionElement(QStringLiteral("CoordSystems"));
    if (systems) {
        for (const auto& system : *systems) element.appendChild(system->Save());
        // An emptied list is the program's list too, as the file now holds it.
        settingsLists().collCoordSystems = systems;
    }
    ReplaceSection(element);
}

platform::XmlNode FindUchetToXML(const QString& name, const FindUchetList& records, bool save) {
    XmlNode element = NewSectionElement(name);
    for (const auto& record : records) element.appendChild(record->Save());
    if (save) ReplaceSection(element);
    return element;
}

}  // namespace tavXML
