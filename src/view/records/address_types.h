#pragma once
// The address-object types file Settings/SOCRBASE.xml (the user folder's copy first, then the
// program folder's): every element with a LEVEL attribute, at any depth, is one type, its level
// and its abbreviation SCNAME (empty when missing), in document order. So both layouts read: the
// flat AddressObjectTypes/* and the grouped SOCRBASE/LEVELn/LEVEL. A LEVEL that is not a number
// from 0 to 255 counts as 255 (no list takes it).

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Records {

struct AddressObjectType {
    quint8 level = 255;
    QString scname;
};

// The types of the file, or false with the reason in error (a missing, unreadable, oversized or
// malformed file, or one without types). Never raises.
bool ReadAddressTypes(const QString& path, QList<AddressObjectType>& types, QString& error);
// The file looked for: the user folder's Settings/SOCRBASE.xml when present, else the program folder's.
QString AddressTypesPath();
// The abbreviations of the given levels, level by level in the order given, each in file order.
QStringList AddressTypesOf(const QList<AddressObjectType>& types, std::initializer_list<int> levels);

}  // namespace Records
