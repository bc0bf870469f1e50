#pragma once
// The opener slots of this library's dialogs: each copies the text into a new window, shows it
// modally over the active window and copies the result back. src/app/ installs them at start.

#include <QString>

namespace LandUse {

bool OpenCoordination(QString& strCoordinationsCache);
bool OpenPermited(QString& strPermitedsCache);
bool OpenLandUse(QString& strLandUses);
bool OpenSchemaParcels(QString& strSchemaParcelsCache);
// Installs the four slots (nullptr-free); with false takes them away again.
void InstallOpeners(bool install = true);

}  // namespace LandUse
