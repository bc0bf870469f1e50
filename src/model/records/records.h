#pragma once
// Records of other parts of the project that a contour or a point carries. Until their own
// classes are built they are kept as the text they were stored with, so that a contour read
// and written again loses nothing.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "model/records/address.h"
#include "model/buildings/key_parameter.h"
#include "model/land_use/land_use.h"
#include "model/buildings/old_number.h"
#include "model/land_use/permited.h"
#include "model/print/print_object.h"
#include "model/documents/schema_parcels.h"
#include "model/neighbours/smegnik.h"
#include "model/buildings/sub.h"
#include "model/services/tiles.h"

// A record held as its stored one-line text.
class tavStoredRecord {
public:
    virtual ~tavStoredRecord() = default;
    QString Save() const { return strStored; }
    void Import(const QString& text) { strStored = text; }
    bool IsEmpty() const { return strStored.trimmed().isEmpty(); }

protected:
    QString strStored;
};
