// The main window's commands for the utilities window (see utilits_hooks.h).

#include "view/utilities/utilits_hooks.h"

namespace Utilits {

Hooks& hooks() {
    static Hooks instance;
    return instance;
}

}  // namespace Utilits
