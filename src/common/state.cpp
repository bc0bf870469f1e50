#include "common/state.h"

#include "common/dictionaries.h"
#include "common/project_state.h"

namespace Servis {
Project::Project() = default;
Project::~Project() = default;

namespace {
std::unique_ptr<Startup> g_startup;
std::unique_ptr<ViewTransform> g_view;
std::unique_ptr<SettingsGlobals> g_settings;
std::unique_ptr<Project> g_project;
QString (*g_addressRegion)(const tavAddress&) = nullptr;
std::unique_ptr<RefLists> g_refLists;
}  // namespace

Startup& startup() {
    if (!g_startup) g_startup = std::make_unique<Startup>();
    return *g_startup;
}

ViewTransform& view() {
    if (!g_view) g_view = std::make_unique<ViewTransform>();
    return *g_view;
}

SettingsGlobals& settings() {
    if (!g_settings) g_settings = std::make_unique<SettingsGlobals>();
    return *g_settings;
}

RefLists& refLists() {
    if (!g_refLists) g_refLists = std::make_unique<RefLists>();
    return *g_refLists;
}

Project& project() {
    if (!g_project) g_project = std::make_unique<Project>();
    return *g_project;
}

QString ProjectAddressRegion() {
    const auto& address = project().objAddress;
    return address && g_addressRegion ? g_addressRegion(*address) : QString();
}

void SetAddressRegionReader(QString (*reader)(const tavAddress&)) { g_addressRegion = reader; }

std::unique_ptr<Project> SwapProject(std::unique_ptr<Project> next) {
    std::unique_ptr<Project> old = std::move(g_project);
    g_project = std::move(next);
    return old;
}

void ResetState() {
    g_startup = std::make_unique<Startup>();
    g_view = std::make_unique<ViewTransform>();
    g_settings = std::make_unique<SettingsGlobals>();
    g_project = std::make_unique<Project>();
    g_refLists = std::make_unique<RefLists>();
    tavXSD::ResetDictionaries();
}

}  // namespace Servis
