#pragma once
// The registry's codes of object and zone kinds and the Russian names of the project's kinds:
// project types, kinds of works, technical-plan objects, map-plan objects; units of parameters
// and the value lists of the point editor's columns.
//
// A kind argument of 255 stands for the project's own attribute. The overloads taking an
// lvalue quint8& write that value back into the caller's variable; temporaries (literals)
// bind to the by-value overloads.

#include <QString>
#include <QtGlobal>

#include "common/array2d.h"
#include "common/collection.h"

namespace Servis {

inline constexpr quint8 kProjectValue = 255;

// Kinds of real-estate object, numbered as bytTipTP (0..6).
QString OKSKindCode(quint8& kind);  // the empty text above 6
inline QString OKSKindCode(quint8&& kind) { return OKSKindCode(kind); }
quint8 OKSKindByCode(const QString& code);  // 0 for any unknown code
quint8 FindOKSKindByCode(const QString& code);
// Short or full name; a kind above 6 raises 9.
QString OKSKindName(quint8& kind, bool shortName = false);
inline QString OKSKindName(quint8&& kind, bool shortName = false) { return OKSKindName(kind, shortName); }
QString OKSKindNameGenitive();  // of bytTipTP; raises 9 outside 0..6
QString ChastPrefix();          // part prefix of bytTipTP; raises 9 outside 0..6

// Map-plan objects, numbered as bytObjectKP (0..6).
QString ZoneKindName(quint8& kind, bool shortName = false);  // the empty text above 6
inline QString ZoneKindName(quint8&& kind, bool shortName = false) { return ZoneKindName(kind, shortName); }
quint8 ZoneKindByCode(const QString& code);  // never 2; 0 for any unlisted code

// Names of project types (255: bytProjectType / bytCodeTypeTP); the empty text above 4.
QString ProjectTypeName(quint8 type = kProjectValue, quint8 codeTypeTP = kProjectValue, bool shortName = false);
// Names of kinds of works: bytVidRabot, bytCodeTypeTP or bytVisitPurpose by the project type
// (255 each: the project's). Types 2 and 4 give "-"; a type above 4 or an unknown kind the empty text.
QString WorksKindName(quint8 type = kProjectValue, quint8 kind = kProjectValue, bool shortName = false);
// The map-plan purpose of an older project file that stored it as a registry code.
quint8 KPPurposeByCode(const QString& code);

// Units: "куб.м." for 3, "кв.м." for 5 and 6, "м." otherwise.
QString KeyParameterUnit(int typeCode);
// "кв.м." for 2, "м." otherwise.
QString AreaOrLengthUnit(int kind);

// The states of a geodetic sign.
OrderedCollection<QString> GetZnakStateColl();
// Value lists of the point editor's columns "Вид границы" and "Вид точки"; with values each item
// is "#value;text" (a drop-down list item that carries its value).
OrderedCollection<QString> GetGranTypeColl(bool withValues = false);
OrderedCollection<QString> GetPointTypeColl(bool withValues = false);

// The text of row index of the permitted-use dictionary (tavXSD::dicts().dicUtilizations);
// the empty text for an index of 0 or less, an empty table, or an index past the last row.
QString GetUtilizationText(qint16 index);

// The table of the setting strKodCredo (the default table when the setting is empty), read into
// rows and cells. Read again only when the setting's text changes.
Array2D KodCredoTable();
// How many times the table has been read from its text (for the tests of its cost).
qint64 KodCredoReads();

}  // namespace Servis
