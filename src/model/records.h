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
#include "model/schema_parcels.h"
#include "model/smegnik.h"
#include "model/sub.h"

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

// The tile source of the basemap (the project file's one-line record).
class tavTiles : public tavStoredRecord {};

// The print view of the project: the user objects and the user documents placed on the sheets
// (the record lines of each one's block, without the count line) and the print settings per
// drawing kind.
class tavPrintView {
public:
    QList<QStringList> UserBlocks;
    QList<QStringList> DocumentBlocks;
    QString Settings;
};

// A movable, rotatable label on a printed sheet: its offsets and rotation (thousandths of a degree).
class tavPrintObject {
public:
    qint32 Xdelta = 0;
    qint32 Ydelta = 0;
    qint32 Angle = 0;

    bool IsEmpty() const { return Xdelta == 0 && Ydelta == 0 && Angle == 0; }
    // The three whole numbers joined by the character 28.
    QString Save() const;
    // The inverse of Save; an empty text or one of fewer than three fields changes nothing,
    // a field that is not a whole number is passed over.
    void Import(const QString& text);
    std::shared_ptr<tavPrintObject> Clone() const;
};
