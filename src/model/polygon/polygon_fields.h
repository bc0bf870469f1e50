#pragma once
// The stored attributes of a contour: one row per tag of the fixed block of the contour record,
// in the order in which the record writes them. From this table come the data members of
// tavPolygon, the record writer, the record reader and the round-trip test.
//
//   X(tag, member, type, encoding, default)
//
// Encodings (polygon_record.cpp): One = one-line text (CR, LF, TAB become spaces on writing);
// Cr = CR kept as the character 166; CrKeep = the same, read back without restoring CR;
// Code = a code, written flattened and read as is; Flag = "1"/"0"; Int = decimal text;
// IntVia16 / ByteVia16 = read through a 16-bit integer; Num = number text with the decimal
// comma; Date = dd.MM.yyyy, "0:00:00" for none (Servis::StoredDateText, ReadStoredDate);
// ByteText = a text holding a number 0..255; Address / LandUse = the record objects' Save
// texts (a contour reads one shared default object until it is given or edits one of its own);
// PointCount = the number of points; Cache = a geometry cache, recomputed after reading.
//
// The domain of each row is given in the comment before it.

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/compact_text.h"
#include "model/own_on_write.h"

#define VEMORA_POLYGON_FIELDS(X)                                                                   \
    /* identity and display */                                                                     \
    X(51, Name, QString, One, QString())                                                           \
    X(58, TipPod, qint32, IntVia16, 40)                                                            \
    X(617, TreeLevel, quint8, ByteVia16, 0)                                                        \
    X(54, ToDoc, bool, Flag, true)                                                                 \
    X(56, ToVisible, bool, Flag, true)                                                             \
    /* neighbours and the notice of boundary agreement */                                          \
    X(571, SmegnikiClip, CompactText, Cr, QString())                                               \
    X(60, IzvDateSobr, QDate, Date, QDate())                                                       \
    X(61, IzvTime, CompactText, One, QString())                                                    \
    X(62, IzvVozrS, QDate, Date, QDate())                                                          \
    X(63, IzvVozrPo, QDate, Date, QDate())                                                         \
    X(64, IzvMesto, CompactText, Cr, QString())                                                    \
    X(65, IzvOpis, CompactText, Cr, QString())                                                     \
    /* parcel designation and registry data */                                                     \
    X(67, Kvartal, CompactText, Cr, QString())                                                     \
    X(68, prev, CompactText, Cr, QString())                                                        \
    X(69, Providing, CompactText, Cr, QString())                                                   \
    X(745, EconomicCadastrals, CompactText, Cr, QString())                                         \
    X(553, KodUch, quint8, Int, 1)                                                                 \
    X(551, EZins, CompactText, Cr, QString())                                                      \
    X(552, EZdel, CompactText, Cr, QString())                                                      \
    X(554, EZparent, CompactText, One, QString())                                                  \
    X(71, Obozn2, CompactText, One, QString())                                                     \
    X(72, IsObozn2, bool, Flag, false)                                                             \
    X(75, Servitut, CompactText, One, QString())                                                   \
    X(76, AddressObj, OwnOnWrite<tavAddress>, Address, DefaultAddressObj())                        \
    X(77, ChKN, CompactText, Cr, QString())                                                        \
    X(611, ChUsl, CompactText, Cr, QString())                                                      \
    X(78, Harakteristika, CompactText, Cr, QString())                                              \
    X(512, Sobstvenniki, CompactText, Cr, QString())                                               \
    X(510, EncumbranceType, CompactText, Cr, QString())                                            \
    /* land category and use */                                                                    \
    X(600, IsUtilization, bool, Flag, false)                                                       \
    X(602, Zemli, qint16, Int, -1)                                                                 \
    X(610, NotIzmer, bool, Flag, false)                                                            \
    X(612, ChUtochn, bool, Flag, false)                                                            \
    /* buildings and structures */                                                                 \
    X(621, Assignation_Code, CompactText, Code, DefaultAssignationCode())                          \
    X(635, Assignation_Name, CompactText, Code, QString())                                         \
    X(636, Construction_Name, CompactText, One, QString())                                         \
    X(644, UtilizationTP, CompactText, Cr, QString())                                              \
    X(637, Key_Parameter_Type, CompactText, Code, DefaultKeyParameterType())                       \
    X(638, Degree_Readiness, CompactText, ByteText, QStringLiteral("50"))                          \
    /* areas */                                                                                    \
    X(622, Area, double, Num, 0.0)                                                                 \
    X(733, AreaInGKN, double, Num, 0.0)                                                            \
    X(758, AreaFormula, double, Num, 0.0)                                                          \
    X(639, r, double, Num, 0.0)                                                                    \
    /* buildings and structures */                                                                 \
    X(623, YearTP, CompactText, One, QString())                                                    \
    X(624, YearTPtype, quint8, Int, 0)                                                             \
    X(625, floors, CompactText, One, QString())                                                    \
    X(626, Underground_Floors, CompactText, One, QString())                                        \
    X(627, Wall, CompactText, Cr, QString())                                                       \
    X(643, OldNumbersOKS, CompactText, Cr, QString())                                              \
    X(630, Method, CompactText, Code, DefaultMethod())                                             \
    X(773, MethodKKR, CompactText, Code, QStringLiteral("5"))                                      \
    X(631, Cad_Number_Prev, CompactText, Cr, QString())                                            \
    X(632, Parent_CadastralNumbers, CompactText, Cr, QString())                                    \
    /* accuracy of the points */                                                                   \
    X(633, Geopoint_Opred, CompactText, One, QString())                                            \
    X(634, FormulaTP, CompactText, One, QString())                                                 \
    X(718, SKPkontur, double, Num, 0.0)                                                            \
    /* parts and inner contours */                                                                 \
    X(719, Subs, CompactText, CrKeep, QString())                                                   \
    X(640, ChVnutrDel, CompactText, Cr, QString())                                                 \
    X(642, Underground, quint8, Int, 0)                                                            \
    /* zones and boundaries */                                                                     \
    X(701, Cadastral_District, CompactText, One, QString())                                        \
    X(702, AccountNumber, CompactText, One, QString())                                             \
    X(703, CodeZone, CompactText, One, DefaultCodeZone())                                          \
    X(704, NameZone, CompactText, One, QString())                                                  \
    X(705, NumberZone, CompactText, One, QString())                                                \
    X(706, Index, CompactText, One, QString())                                                     \
    X(707, Authority, CompactText, One, QString())                                                 \
    X(721, PermittedUses, CompactText, Cr, QString())                                              \
    X(709, ZoneLimitSizeMin, qint32, Int, 0)                                                       \
    X(710, ZoneLimitSizeMax, qint32, Int, 0)                                                       \
    X(711, ContentRestrictions, CompactText, Cr, QString())                                        \
    X(739, Culturals, CompactText, Cr, QString())                                                  \
    X(712, BoundaryText, CompactText, Cr, QString())                                               \
    X(715, BoundaryOKATO2, CompactText, One, QString())                                            \
    X(716, BoundaryName2, CompactText, Cr, QString())                                              \
    X(720, SubjectsBoundary, CompactText, Cr, QString())                                           \
    /* land category documents and forests */                                                      \
    X(604, CategoryDocument, CompactText, Code, QString())                                         \
    X(613, EncumbranceDocument, CompactText, Cr, QString())                                        \
    X(606, AdditionalName, CompactText, Cr, QString())                                             \
    X(607, IsForestName, bool, Flag, false)                                                        \
    X(608, ForestUse, CompactText, Code, QString())                                                \
    X(609, Type_ProtectiveForest, CompactText, Cr, QString())                                      \
    /* territorial zone of the parcel-layout scheme */                                             \
    X(725, IsTerritorialZone, bool, Flag, false)                                                   \
    X(726, AccountNumberSchemaParcels, CompactText, One, QString())                                \
    X(727, NameZoneSchemaParcels, CompactText, One, QString())                                     \
    X(728, ETC, CompactText, Cr, QString())                                                        \
    /* parts and key parameters */                                                                 \
    X(729, SubDescription, CompactText, One, QString())                                            \
    X(730, SubLevels, CompactText, Cr, QString())                                                  \
    X(731, KeyParameters, CompactText, Cr, QString())                                              \
    X(732, IsSpecifyParcelApproximal, bool, Flag, false)                                           \
    X(743, ZOP, CompactText, Code, QStringLiteral("-"))                                            \
    X(742, RegisterNumberZone, CompactText, One, QString())                                        \
    X(744, ConditionalNumber, CompactText, One, QString())                                         \
    /* premises, parking spaces, documents */                                                      \
    X(746, TP, quint8, Int, 0)                                                                     \
    X(747, Flats, CompactText, Cr, QString())                                                      \
    X(748, MM, CompactText, Cr, QString())                                                         \
    X(749, Documents, CompactText, Cr, QString())                                                  \
    X(750, Conclusion, CompactText, Cr, QString())                                                 \
    X(751, IsNotMetka, bool, Flag, false)                                                          \
    X(772, NotClientToAct, bool, Flag, false)                                                      \
    /* geometry caches */                                                                          \
    X(752, lngPointCount, qint32, PointCount, 0)                                                   \
    X(753, dblAreaTemp, double, Cache, 0.0)                                                        \
    X(754, minX, double, Cache, 0.0)                                                               \
    X(755, minY, double, Cache, 0.0)                                                               \
    X(756, maxX, double, Cache, 0.0)                                                               \
    X(757, maxY, double, Cache, 0.0)                                                               \
    /* technical-plan drawings */                                                                  \
    X(759, DiagramTP, CompactText, Cr, QString())                                                  \
    X(760, SchemeGeodesicTP, CompactText, Cr, QString())                                           \
    X(761, SchemeDispositionTP, CompactText, Cr, QString())                                        \
    /* coordinate system of the contour */                                                         \
    X(762, CoordSystemKontur, CompactText, One, QString())                                         \
    X(763, CoordZoneKontur, quint8, Int, 0)                                                        \
    X(764, InsertEntryENK, bool, Flag, false)                                                      \
    X(765, LandUse, OwnOnWrite<tavLandUse>, LandUse, DefaultLandUse())                             \
    /* forests */                                                                                  \
    X(767, ForestCategoryProtective, CompactText, Code, QStringLiteral("-"))                       \
    X(768, Forestry, CompactText, One, QString())                                                  \
    X(769, QuarterNumbers, CompactText, Cr, QString())                                             \
    X(770, TaxationSeparations, CompactText, Cr, QString())                                        \
    X(771, ForestEncumbrances, CompactText, Cr, QString())                                         \
    /* inner contours, access, complex works */                                                    \
    X(774, VnutrFalse, CompactText, One, QStringLiteral("-"))                                      \
    X(776, ProvidingDocuments, CompactText, Cr, QString())                                         \
    X(777, IsKKR_NO, bool, Flag, false)
