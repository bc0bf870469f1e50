#pragma once
// The public cadastral map's layer switches and cache folder: the program-wide switch of the map
// layer, the layer flags by the map's layer number, the layer list an image request carries, and
// the folder of the downloaded basemap data.

#include <QString>
#include <QStringList>

namespace Servis {

// The public map is shown (not stored: every start begins with it off).
bool& blnPKK();
// The flag of a layer of the map by its number, 0 to 256; 17, 21 and 25 are the stored settings
// blnPKKsettings17, 21 and 25, the others live for the run. Raises 9 outside 0 to 256.
bool& blnPKKsettings(int index);
// The layer texts of the switched-on layers 17, 21, 25 in that order: detailed "17,8,0",
// "27,24,23,22", "30,35"; otherwise "17", "21", "25". Empty when all three are off.
QStringList GetPKKLayers(bool detailed);
// Makes sure the cache folder strCacheDir exists. A folder that cannot be made, or one given
// without its full path (it would depend on the current folder), is replaced by the work folder
// with the message "Нет доступа к папке, указанной для хранения кэша:" ...
void CheckCacheFolder();
// strCacheDir + "PKK/".
QString GetPKKCacheFolder();

}  // namespace Servis
