#pragma once
// Tags of contour records written by older versions: the values the reader keeps while it reads
// a record and converts after its last pair.

#include <QString>
#include <QtGlobal>

class tavPolygon;

namespace model_detail {

// A further address of a map-plan contour (tag 741 and its older forms 722 to 724, 734 to 736):
// the value, CR restored, read by the address record and added unless no field holds anything.
// An empty value adds nothing; a value that does not read raises.
void ReadFurtherAddress(tavPolygon& polygon, const QString& value);

struct OlderContourTags {
    bool hasKind = false;  // tag 52
    quint8 kindGroup = 0;
    quint8 kindSubgroup = 0;
    QString neighbours;       // 59
    QString economic;         // 70
    QString owners1, owners2; // 79, 80
    QString encumbrance;      // 511
    QString characteristics;  // 641
    QString oldNumberType;    // 628
    QString oldNumber;        // 629
    bool hasPermitted = false;      // 708
    bool hasKeyParameterList = false;  // 729
    bool hasLimitRow = false;  // 601: a row of the settings' table of limit sizes
    qint16 limitRow = 0;

    // Applies one pair of an older tag; false when the tag is not one of them.
    bool Read(tavPolygon& polygon, int tag, const QString& value, quint8 projectTypeCache);
    // The conversions after the last pair, in their order.
    void Apply(tavPolygon& polygon) const;
};

}  // namespace model_detail
