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
#include "model/old_number.h"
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

// Land use and permitted uses of a contour.
class tavLandUse : public tavStoredRecord {};

// Records kept inside the texts of a contour (joined by the characters 29, 31 or CR).
class tavPermited : public tavStoredRecord {
public:
    // The record line: kind, use text, classifier code, ancillary uses (CR kept as the
    // character 166), minimum and maximum size, separated by the character 28.
    static QString Line(quint8 primary, const QString& use, const QString& landUse, const QString& ancillary,
                        double limitMin, double limitMax);
};
class tavSchemaParcels : public tavStoredRecord {};
// A neighbour of a boundary stretch. In a point it is a one-line text; in the project file it is a
// block of record lines, kept here without its count line.
class tavSmegnik : public tavStoredRecord {
public:
    QStringList BlockLines;
    // Until the neighbour record is built it carries its list text (name, ". " and cadastral
    // number), by which the stretch table names it.
    QString NameToList() const { return m_listText; }
    void SetNameToList(const QString& text) { m_listText = text.trimmed(); }

private:
    QString m_listText;
};

// The tile source of the basemap (the project file's one-line record).
class tavTiles : public tavStoredRecord {};

// The print view of the project: the user objects and the user documents placed on the sheets
// (record lines of their blocks, without the count lines) and the print settings per drawing kind.
class tavPrintView {
public:
    QStringList UserLines;
    QStringList DocumentLines;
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
