#pragma once
// The customers' text of Servis::ClientsToText over a given list: an editor's working copy in
// place of the project's customers.

#include "model/records/record_lists.h"

namespace Servis {

QString ClientsToText(const ClientList& clients, bool semicolon, bool lineFeed, bool individuals, bool udost,
                      bool address, bool telephone, qint32 position = 0);

}  // namespace Servis
