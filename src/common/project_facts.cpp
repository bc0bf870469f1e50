#include "common/project_facts.h"

#include <utility>

#include "common/predicates.h"
#include "common/project_state.h"

namespace Servis {

namespace {

ProjectFactsProvider& provider() {
    static ProjectFactsProvider p;
    return p;
}

}  // namespace

ProjectFacts StoredProjectFacts() {
    const Project& p = project();
    ProjectFacts f;
    f.bytProjectType = p.bytProjectType;
    f.bytVidRabot = p.bytVidRabot;
    f.bytCodeTypeTP = p.bytCodeTypeTP;
    f.bytTipTP = p.bytTipTP;
    f.bytObjectKP = p.bytObjectKP;
    f.IsKPzone = IsKPZone();
    return f;
}

ProjectFacts CurrentProjectFacts() { return provider() ? provider()() : StoredProjectFacts(); }

ProjectFactsProvider SetProjectFactsProvider(ProjectFactsProvider next) {
    return std::exchange(provider(), std::move(next));
}

}  // namespace Servis
