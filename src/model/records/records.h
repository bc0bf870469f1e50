#pragma once
// Records of other parts of the project that a contour or a point carries. Until their own
// classes are built they are kept as the text they were stored with, so that a contour read
// and written again loses nothing.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "model/address.h"
#include "model/key_parameter.h"
#include "model/land_use.h"
#include "model/old_number.h"
#include "model/permited.h"
#include "model/print_object.h"
#include "model/schema_parcels.h"
#include "model/smegnik.h"
#include "model/sub.h"
#include "model/tiles.h"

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
