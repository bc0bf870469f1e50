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

#include "model/own_on_write.h"

#define VEMORA_POLYGON_FIELDS(X)                                                                   \
    /* identity and display */                                                                     \
    X(51, Name, QString, One, QString())                                                           \
    X(58, TipPod, qint32, IntVia16, 40)                                                            \
    X(617, TreeLevel, quint8, ByteVia16, 0)                                                        \
    X(54, ToDoc, bool, Flag, true)                                                                 \
    X(56, ToVisible, bool, Flag, true)                                                             \
    /* neighbours and the notice of boundary agreement */                                          \
    X(571, SmegnikiClip, QString, Cr, QString())                                                   \
    X(60, IzvDateSobr, QDate, Date, QDate())                                                       \
    X(61, IzvTime, QString, One, QString())                                                        \
    X(62, IzvVozrS, QDate, Date, QDate())                                                          \
    X(63, IzvVozrPo, QDate, Date, QDate())                                                         \
    X(64, IzvMesto, QString, Cr, QString())                                                        \
    X(65, IzvOpis, QString, Cr, QString())                                                         \
    /* parcel designation and registry data */                                                     \
    X(67, Kvartal, QString, Cr, QString())                                                         \
    X(68, prev, QString, Cr, QString())                                                            \
    X(69, Providing, QString, Cr, QString())                                                       \
    X(745, EconomicCadastrals, QString, Cr, QString())                                             \
    X(553, KodUch, quint8, Int, 1)                                                                 \
    X(551, EZins, QString, Cr, QString())                                                          \
    X(552, EZdel, QString, Cr, QString())                                                          \
    X(554, EZparent, QString, One, QString())                                                      \
    X(71, Obozn2, QString, One, QString())                                                         \
    X(72, IsObozn2, bool, Flag, false)                                                             \
    X(75, Servitut, QString, One, QString())                                                       \
    X(76, AddressObj, OwnOnWrite<tavAddress>, Address, DefaultAddressObj())                        \
    X(77, ChKN, QString, Cr, QString())                                                            \
    X(611, ChUsl, QString, Cr, QString())                                                          \
    X(78, Harakteristika, QString, Cr, QString())                                                  \
    X(512, Sobstvenniki, QString, Cr, QString())                                                   \
    X(510, EncumbranceType, QString, Cr, QString())                                                \
    /* land category and use */                                                                    \
    X(600, IsUtilization, bool, Flag, false)                                                       \
    X(602, Zemli, qint16, Int, -1)                                                                 \
    X(610, NotIzmer, bool, Flag, false)                                                            \
    X(612, ChUtochn, bool, Flag, false)                                                            \
    /* buildings and structures */                                                                 \
    X(621, Assignation_Code, QString, Code, DefaultAssignationCode())                              \
    X(635, Assignation_Name, QString, Code, QString())                                             \
    X(636, Construction_Name, QString, One, QString())                                             \
    X(644, UtilizationTP, QString, Cr, QString())                                                  \
    X(637, Key_Parameter_Type, QString, Code, DefaultKeyParameterType())                           \
    X(638, Degree_Readiness, QString, ByteText, QStringLiteral("50"))                              \
    /* areas */                                                                                    \
    X(622, Area, double, Num, 0.0)                                                                 \
    X(733, AreaInGKN, double, Num, 0.0)                                                            \
    X(758, AreaFormula, double, Num, 0.0)                                                          \
    X(639, r, double, Num, 0.0)                                                                    \
    /* buildings and structures */                                                                 \
    X(623, YearTP, QString, One, QString())                                                        \
    X(624, YearTPtype, quint8, Int, 0)                                                             \
    X(625, floors, QString, One, QString())                                                        \
    X(626, Underground_Floors, QString, One, QString())                                            \
    X(627, Wall, QString, Cr, QString())                                                           \
    X(643, OldNumbersOKS, QString, Cr, QString())                                                  \
    X(630, Method, QString, Code, DefaultMethod())                                                 \
    X(773, MethodKKR, QString, Code, QStringLiteral("5"))                                          \
    X(631, Cad_Number_Prev, QString, Cr, QString())                                                \
    X(632, Parent_CadastralNumbers, QString, Cr, QString())                                        \
    /* accuracy of the points */                                                                   \
    X(633, Geopoint_Opred, QString, One, QString())                                                \
    X(634, FormulaTP, QString, One, QString())                                                     \
    X(718, SKPkontur, double, Num, 0.0)                                                            \
    /* parts and inner contours */                                                                 \
    X(719, Subs, QString, CrKeep, QString())                                                       \
    X(640, ChVnutrDel, QString, Cr, QString())                                                     \
    X(642, Underground, quint8, Int, 0)                                                            \
    /* zones and boundaries */                                                                     \
    X(701, Cadastral_District, QString, One, QString())                                            \
    X(702, AccountNumber, QString, One, QString())                                                 \
    X(703, CodeZone, QString, One, DefaultCodeZone())                                              \
    X(704, NameZone, QString, One, QString())                                                      \
    X(705, NumberZone, QString, One, QString())                                                    \
    X(706, Index, QString, One, QString())                                                         \
    X(707, Authority, QString, One, QString())                                                     \
    X(721, PermittedUses, QString, Cr, QString())                                                  \
    X(709, ZoneLimitSizeMin, qint32, Int, 0)                                                       \
    X(710, ZoneLimitSizeMax, qint32, Int, 0)                                                       \
    X(711, ContentRestrictions, QString, Cr, QString())                                            \
    X(739, Culturals, QString, Cr, QString())                                                      \
    X(712, BoundaryText, QString, Cr, QString())                                                   \
    X(715, BoundaryOKATO2, QString, One, QString())                                                \
    X(716, BoundaryName2, QString, Cr, QString())                                                  \
    X(720, SubjectsBoundary, QString, Cr, QString())                                               \
    /* land category documents and forests */                                                      \
    X(604, CategoryDocument, QString, Code, QString())                                             \
    X(613, EncumbranceDocument, QString, Cr, QString())                                            \
    X(606, AdditionalName, QString, Cr, QString())                                                 \
    X(607, IsForestName, bool, Flag, false)                                                        \
    X(608, ForestUse, QString, Code, QString())                                                    \
    X(609, Type_ProtectiveForest, QString, Cr, QString())                                          \
    /* territorial zone of the parcel-layout scheme */                                             \
    X(725, IsTerritorialZone, bool, Flag, false)                                                   \
    X(726, AccountNumberSchemaParcels, QString, One, QString())                                    \
    X(727, NameZoneSchemaParcels, QString, One, QString())                                         \
    X(728, ETC, QString, Cr, QString())                                                            \
    /* parts and key parameters */                                                                 \
    X(729, SubDescription, QString, One, QString())                                                \
    X(730, SubLevels, QString, Cr, QString())                                                      \
    X(731, KeyParameters, QString, Cr, QString())                                                  \
    X(732, IsSpecifyParcelApproximal, bool, Flag, false)                                           \
    X(743, ZOP, QString, Code, QStringLiteral("-"))                                                \
    X(742, RegisterNumberZone, QString, One, QString())                                            \
    X(744, ConditionalNumber, QString, One, QString())                                             \
    /* premises, parking spaces, documents */                                                      \
    X(746, TP, quint8, Int, 0)                                                                     \
    X(747, Flats, QString, Cr, QString())                                                          \
    X(748, MM, QString, Cr, QString())                                                             \
    X(749, Documents, QString, Cr, QString())                                                      \
    X(750, Conclusion, QString, Cr, QString())                                                     \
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
    X(759, DiagramTP, QString, Cr, QString())                                                      \
    X(760, SchemeGeodesicTP, QString, Cr, QString())                                               \
    X(761, SchemeDispositionTP, QString, Cr, QString())                                            \
    /* coordinate system of the contour */                                                         \
    X(762, CoordSystemKontur, QString, One, QString())                                             \
    X(763, CoordZoneKontur, quint8, Int, 0)                                                        \
    X(764, InsertEntryENK, bool, Flag, false)                                                      \
    X(765, LandUse, OwnOnWrite<tavLandUse>, LandUse, DefaultLandUse())                             \
    /* forests */                                                                                  \
    X(767, ForestCategoryProtective, QString, Code, QStringLiteral("-"))                           \
    X(768, Forestry, QString, One, QString())                                                      \
    X(769, QuarterNumbers, QString, Cr, QString())                                                 \
    X(770, TaxationSeparations, QString, Cr, QString())                                            \
    X(771, ForestEncumbrances, QString, Cr, QString())                                             \
    /* inner contours, access, complex works */                                                    \
    X(774, VnutrFalse, QString, One, QStringLiteral("-"))                                          \
    X(776, ProvidingDocuments, QString, Cr, QString())                                             \
    X(777, IsKKR_NO, bool, Flag, false)
