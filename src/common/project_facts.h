#pragma once
// The project facts that the layout of the record dialogs follows: the project type, the kind
// of works, the technical plan's registration kind and object kind, the map-plan's object kind
// and whether it describes a zone. They are the open project's stored values, unless the project
// properties dialog is open: it installs a provider for as long as it is open, and the record
// dialogs opened from it then follow what the user is choosing there, not yet stored.
//
// The shared predicates (common/predicates.h) keep reading the stored values.

#include <QtGlobal>
#include <functional>

namespace Servis {

struct ProjectFacts {
    quint8 bytProjectType = 0;  // 0 boundary plan, 1 technical plan, 2 survey project, 3 map-plan, 4 complex works
    quint8 bytVidRabot = 0;     // kind of works
    quint8 bytCodeTypeTP = 0;   // the technical plan's registration kind (3: inspection act)
    quint8 bytTipTP = 0;        // the technical plan's object kind (4 premises, 5 single real-estate complex)
    quint8 bytObjectKP = 0;     // the map-plan's object kind
    bool IsKPzone = false;      // the map-plan's object is a zone (one of the first kinds)
};

using ProjectFactsProvider = std::function<ProjectFacts()>;

// The facts in force: the installed provider's, else the open project's.
ProjectFacts CurrentProjectFacts();
// The open project's stored facts, whatever provider is installed.
ProjectFacts StoredProjectFacts();
// Installs a provider (an empty one removes it) and answers the one it replaces.
ProjectFactsProvider SetProjectFactsProvider(ProjectFactsProvider provider);

}  // namespace Servis
