// Temporary stand-in until the memory-slot loader lands.
#include <QtGlobal>

namespace Servis {
bool LoadWGSConvert(quint8 slot, bool ask) {
    (void)slot;
    (void)ask;
    return false;
}
}  // namespace Servis
