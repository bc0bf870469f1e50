#pragma once
// One contour of the project: a parcel or a contour of one, a part, a building or structure
// contour, an inner contour, a zone, a line or a set of points, told apart by its kind TipPod.
// The class is split over several files by topic:
//   polygon.cpp           construction, the point list, links, parents, zones, Clone
//   polygon_record.cpp    the contour record and the clipboard text "TAV_CB_POL"
//   polygon_kinds.cpp     kind texts and kind predicates
//   polygon_geometry.cpp  the geometry caches (bounds, coordinate arrays, signed area)
//   polygon_measures.cpp  side measures, perimeter, net and document areas
//   polygon_accuracy.cpp  elongation coefficient, mean square errors of the points
//   polygon_tolerance.cpp area tolerances and their formula texts
// The stored attributes are the rows of polygon_fields.h. Members listed under "Filled by the
// geometry, designation and attribute modules" are declared here and defined by those modules.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "common/collection.h"
#include "model/lazy_shared.h"
#include "model/point/point.h"
#include "model/polygon/polygon_fields.h"
#include "model/records/records.h"

using PolygonList = OrderedCollection<std::shared_ptr<tavPolygon>>;
using WeakPolygonList = OrderedCollection<std::weak_ptr<tavPolygon>>;
using AddressList = OrderedCollection<std::shared_ptr<tavAddress>>;
using ZoneNumberList = OrderedCollection<quint8>;

class tavCoordSystem;
class tavLevel;
class tavOKS;
class tavCoordZone;
namespace model_detail {
class CrossData;
}

class tavPolygon : public std::enable_shared_from_this<tavPolygon> {
public:
    tavPolygon();
    // Out of line: the members are many, and the sources that only destroy contours need not
    // compile their destructors.
    ~tavPolygon();

    // ---- Stored attributes (the fixed block of the record, in record order)
#define VEMORA_POLYGON_MEMBER(tag, member, type, enc, def) type member{def};
    VEMORA_POLYGON_FIELDS(VEMORA_POLYGON_MEMBER)
#undef VEMORA_POLYGON_MEMBER

    // Defaults of new contours taken from the classifiers and the project (empty when a
    // classifier is not loaded).
    static QString DefaultAssignationCode();
    static QString DefaultKeyParameterType();
    // The same under its older name, and the key-parameters row of that type with the value 0.
    static QString KeyParameterTypeDefault();
    static QString KeyParameterDefault();
    static QString DefaultMethod();
    static QString DefaultCodeZone();
    // The shared defaults a new contour reads until it is given an address or land use of its
    // own. The address's defaults follow the classifiers and the default cadastral number, as a
    // new tavAddress does: a contour keeps the default of the moment it was made.
    static OwnOnWrite<tavAddress> DefaultAddressObj();
    static OwnOnWrite<tavLandUse> DefaultLandUse();

    // ---- Setters with rules
    // Sets the kind; a scheme of geodetic constructions (70) makes every point not new.
    void SetTipPod(qint32 value);
    // The radius, rounded to 2 decimals (the record reader stores it unrounded).
    void SetR(double value);

    // ---- Points (shared between a contour and its clones made with CopyPoint)
    std::shared_ptr<TochkaList> objTochki;
    std::shared_ptr<tavTochka> AddTochka(const QString& Name, double X, double Y, bool blnNew = true,
                                         const QString& strMZ = QStringLiteral("-"),
                                         const QString& strGran = QStringLiteral("-"), double dblSKP = 0,
                                         const QString& strGeopointOpred = QString(),
                                         const QString& strKNcross = QString(), double dblH1 = tavTochka::kNoHeight,
                                         double dblH2 = tavTochka::kNoHeight, const QString& strFormula = QString(),
                                         bool blnLandDispute = false, qint32 intPointType = 0,
                                         qint32 intGranType = 0, std::shared_ptr<tavTochka> objTochka = nullptr);
    void AddObjTochka(std::shared_ptr<tavTochka> objTochka);
    void AddTochkaAsOld(const tavTochka& objTochka);
    qsizetype TochkaNextI(qsizetype i) const;
    qsizetype TochkaPrevI(qsizetype i) const;
    std::shared_ptr<tavTochka> TochkaNext(qsizetype i) const;
    std::shared_ptr<tavTochka> TochkaPrev(qsizetype i) const;
    bool IsTochkiAllNewOrOld(bool blnNew) const;
    void TochkiIsNew(bool blnNew);
    void ClearOldKoor();
    void OkruglKoor();
    void TochkiToColl(OrderedCollection<QString>& collNames) const;
    void Geopoint_Opred_Clean();
    qint32 CountPointEqualName(const tavPolygon& other) const;

    // ---- Links to other contours (not stored; rebuilt by the sorting of contours)
    std::shared_ptr<PolygonList> VnutrKonturs;     // inner contours, keyed by name; null = none
    std::shared_ptr<PolygonList> VneshKonturs;     // members of a multi-contour object
    std::shared_ptr<PolygonList> Chasti;           // parts of a parcel
    std::shared_ptr<PolygonList> ChastiProtocol;   // parts for the protocol of parts
    // Candidate parents, in the order found (made on first use: most contours have none).
    LazyShared<WeakPolygonList> Parents;
    std::shared_ptr<tavPolygon> Parent() const { return m_Parent.lock(); }
    void SetParentObject(const std::shared_ptr<tavPolygon>& p) { m_Parent = p; }
    std::shared_ptr<tavPolygon> ParentMK() const { return m_ParentMK.lock(); }
    void SetParentMK(const std::shared_ptr<tavPolygon>& p) { m_ParentMK = p; }
    std::shared_ptr<tavOKS> ParentOKS() const { return m_ParentOKS.lock(); }
    void SetParentOKS(const std::shared_ptr<tavOKS>& p) { m_ParentOKS = p; }
    std::shared_ptr<tavPolygon> PolSmegOld() const { return m_PolSmegOld.lock(); }
    void SetPolSmegOld(const std::shared_ptr<tavPolygon>& p) { m_PolSmegOld = p; }
    std::shared_ptr<tavPolygon> PolSmegNew() const { return m_PolSmegNew.lock(); }
    void SetPolSmegNew(const std::shared_ptr<tavPolygon>& p) { m_PolSmegNew = p; }

    // The further addresses of a map-plan object (made on first use).
    LazyShared<AddressList> AddressCollDop;
    // Label point, map label anchors, print labels keyed by the drawing kind's number.
    std::shared_ptr<tavTochka> objLabel;
    std::shared_ptr<TochkaList> collLabels;
    std::shared_ptr<TochkaList> collLabelsPrint;
    // Coordinate zones 1..10 holding the contour, keyed by the zone number; shared with clones
    // (made on first use; TestZones fills a new list).
    LazyShared<ZoneNumberList> Zones;

    // ---- Parents
    void SetParent();
    static void SetParentForAll(const PolygonList* objCollection);
    std::shared_ptr<WeakPolygonList> ParentsReal(bool AddEnabled, bool AddDisabled) const;
    qint32 ParentsRealVnutrCount() const;
    bool IsParent(const tavPolygon& PolCache) const;

    // ---- Zones (polygon.cpp; the conversions in polygon_zones.cpp)
    void TestZones();
    // Every point's coordinates in the zone's Number, from its X and Y in the project zone
    // (Servis::project().objCoordZoneProject): inverse transverse Mercator of the project zone,
    // forward of this zone, no datum shift. The points' X and Y stay; the zone's earlier
    // coordinates are overwritten. Raises 91 when either zone has no usable parameters (nothing
    // is written then); the active transformation is left set to this zone.
    void TochkiToZone(const tavCoordZone& objCoordZone);
    // Removes every point's coordinates in the zone.
    void TochkiToZoneDelete(quint8 bytZone);

    // ---- Transient values (never stored)
    CompactText TempNumberKontur;
    CompactText TempNumberKonturOnly;
    // The designation of the unified land use this parcel belongs to while it has no number yet.
    CompactText EZparentTemp;
    // The sub-object's designation in the project-wide series (Servis::GetSubsCollNumbered).
    CompactText OboznChSub;
    bool NotIzmerTemp = false;
    double Hmin = 0;
    double Hmax = 0;
    qint32 lngNewBound = 0;
    CompactText Kind;
    CompactText StatusCD;
    QVariant Cost;
    CompactText objZoneDocument;
    QDateTime DateCreate;
    QDateTime dateActual;
    QDateTime dateRecord;
    QDateTime dateCost;
    CompactText Expert;
    CompactText FormRight;
    bool CenterOnPKK = false;

    // ---- Geometry caches (polygon_geometry.cpp)
    QList<double> tochkiXPI, tochkiYPI, tochkiXR, tochkiYR;
    // The rounding (type and digits, RoundingKey) tochkiXR/YR were made with; -1 before the first
    // KalkMaxMin. Each entry of XR/YR is the rounding of the XPI/YPI entry beside it, so a walk
    // may take it for a point whose coordinates are those of the entry.
    qint64 tochkiRounding = -1;
    double KoefVisible = 0;
    double dblKvytTemp = 0;
    bool IsVisibleText = false;
    void KalkMaxMin(bool IsKalkTAV = true);
    void KalkKoefVisible();
    double TAVreal();
    double TAVrealAbs();
    double LimMax() const;
    bool IsCrossPre(const tavPolygon& other) const;
    // Runs KalkMaxMin only when no area is cached.
    void TestKalkMaxMin(bool IsKalkTAV = true);

    // ---- Side measures, perimeter, areas (polygon_measures.cpp)
    // Side i runs to the next point (blnNext) or to the previous one; the next of the last point
    // is point 1. Indexes outside 1..n raise 9.
    double Dirr(qsizetype i, bool blnNext = true) const;   // from X, Y
    double dirr2(qsizetype i, bool blnNext = true) const;  // from X2, Y2
    // Length from X2, Y2 rounded to intOkruglCount; again to bytShortDistGPokrugl decimals.
    double Rasst(qsizetype i, bool blnNext = true) const;
    double RasstShortDistGPokrugl(qsizetype i, bool blnNext = true) const;
    // "СВ: 12° 30,0'", the quarter alone (blnRumbOnly) or the angle alone in DMS (blnUgolOnly).
    QString Rumb(qsizetype i, bool blnNext = true, bool blnRumbOnly = false, bool blnUgolOnly = false) const;
    // Direction to the previous point minus direction to the next, in [0, 360).
    double UgolVnutrI(qsizetype i) const;
    double dirrVynos2(qsizetype i, bool blnAcad = true) const;
    // The perimeter; blnDlina is set when the contour is treated as open (no closing side).
    double Perimetr(bool& blnDlina, bool AddVnutr = true) const;
    double Perimetr() const;
    QString minXpoint() const;
    QString minYpoint() const;
    QString maxXpoint() const;
    QString maxYpoint() const;
    double TAVrealTemp();
    double TAVrealAbsTemp() const;
    // Net area: the cached area less the inner contours in the document (marked islands added).
    double TAVdbl() const;
    QString TAVstr(bool IsKalkMaxMin = true, qint16 okruglCount = 3, const QString& Separator = QStringLiteral(" "));
    double TAVtoDoc(qint16 okruglCount = 0) const;

    // ---- Elongation and point accuracy (polygon_accuracy.cpp)
    // The elongation coefficient computed now (1 under formula 0 or when it cannot be computed).
    double Kvyt();
    // Gives each point the smallest mean square error found on coinciding points of the
    // project's document contours.
    void TochkiTakeSKP();

    // ---- Area tolerance (polygon_tolerance.cpp)
    // Tolerance of a building or parking-place contour from its coordinates; Mt -1: from the points.
    double DopuskOKSzastroyka(double Mt);

    // ---- Copy and record (polygon_record.cpp)
    // A new contour read back from this one's record; CopyPoint shares the point list,
    // CopyVnutr the inner-contour list. A contour without points keeps its attributes too, so
    // blnCloneEmpty changes nothing.
    std::shared_ptr<tavPolygon> Clone(bool CopyPoint = false, bool CopyVnutr = false, bool blnCloneEmpty = false) const;
    // The record's lines joined by CR LF. A contour without points is the record "0" alone
    // unless blnSaveNoPoints asks for its attributes too (the clipboard writes "0", which a paste
    // passes over).
    QString SaveString(bool blnSaveNoPoints = false) const;
    // The full record's lines, also of a contour without points.
    QStringList SaveLines() const;
    // Writes the record, its count line first, each point's record in place; a contour without
    // points writes the line "0" alone unless blnSaveNoPoints.
    void WriteRecord(Servis::LineWriter& out, bool blnSaveNoPoints = true) const;
    // Reads one record; iStart/iEnd both 0: the lines hold one record from its count line at 0.
    // Refuses bad counts, tags and values with an AppError naming the tag and the line.
    void Import(const QStringList& lines, qsizetype iStart, qsizetype& iEnd, quint8 bytProjectTypeCache = 0);
    // The same from the cursor's next line to line iEnd (the cursor at line 0 and iEnd 0: one
    // record from its count line); the cursor ends past the record. With passRecords the record
    // texts of previous numbers, parts, levels, premises and parking spaces are read through
    // their records and written again (Servis::PassContourRecords); an entry that does not read
    // fails the record, naming the tag, the line and the entry.
    void Import(Servis::LineCursor& lines, qsizetype& iEnd, quint8 bytProjectTypeCache = 0, bool passRecords = true);
    void ImportTipPod(quint8 bytTip, quint8 bytPod);

    // ---- Kinds (polygon_kinds.cpp)
    void SetTipPodNewUch();
    QString TipPodStr() const;
    bool IsTav() const;
    bool IsLine(bool AddShema = true, bool AddChast = true) const;
    bool IsTochki(bool AddMetki = true, bool AddUtr = true) const;
    bool IsTochkiInPolygon() const;
    bool IsMetki() const;
    bool IsShema() const;
    bool IsMM() const;
    bool IsVnutr() const;
    bool IsUtochn() const;
    bool IsIzmen() const;
    bool IsObr() const;
    bool IsMK() const;
    bool IsUchIshod() const;
    bool IsUtr(bool AddVnutr = false) const;
    bool IsVnutrUtrToDoc() const;
    bool IsChastObr() const;
    bool IsChastUcht(bool AddOld = false) const;
    bool IsStroenie(bool AddOld = true) const;
    bool IsChast(bool AddOldChast = true, bool AddChProtocol = false, bool AddChLine = false, bool AddStroen = true,
                 bool AddKKR = false) const;
    bool IsUch(bool blnAddVnutr = false) const;
    bool IsUchToDoc(bool AddUtr = false) const;
    bool IsUchIshodToDoc() const;
    bool IsSmegn() const;
    bool isEZ() const;
    bool IsVnutrKonturs() const;
    bool IsVneshKonturs() const;
    bool IsVnutrKontursToDoc(qint32* lngCount = nullptr) const;
    bool IsSub() const;
    bool IsConstruction(bool IsAllProject = false, const tavOKS* objOKS = nullptr) const;
    bool IsOKS(bool AddVnutr = true, bool AddSub = true, bool AddOverground = true, bool IsAllProject = false) const;
    bool IsDeleteKontur() const;
    bool IsDeleteKonturTP(std::shared_ptr<tavPolygon>* PolTestDelete = nullptr) const;
    bool IsChVnutr(std::shared_ptr<tavPolygon>* objParent = nullptr) const;
    bool isChVnutrDel(const QString& strParentName) const;
    bool IsEntryENKbuilding() const;
    QString EntryENKcode() const;
    bool IsNeedUnderline() const;
    bool IsKvartal() const;
    bool IsApartHouse() const;
    bool IsHouseWithFlats() const;
    bool IsMainObject(bool AddUtr = true) const;
    bool IsSameType(const tavPolygon& PolCache) const;
    bool IsDiagramTP() const;
    QString UndergroundText() const;
    void ETCadd(const QString& value);
    void SetServitut(const QString& value);

    // ---- Filled by the geometry, designation and attribute modules
    // Getters with a rule of their own are named after the stored member with "Value" appended;
    // they read the member and the project and never change either.

    // Names and designations (polygon_names.cpp). A projectType of Servis::kProjectValue (255)
    // stands for the open project's type; any other value designates the contour as if the project
    // were of that type, without touching the project.
    QString Obozn(bool blnText = false, bool blnMKmain = true, bool blnKPT = false, bool blnAddEZ = false,
                  quint8 projectType = 255) const;
    QString OboznT(bool blnMKmain = true, bool blnKPT = false, bool blnAddEZ = false, quint8 projectType = 255) const;
    // The label on drawings of the kind drawingKind (255: the project's current drawing kind).
    QString OboznToCherteg(quint8 drawingKind = 255, quint8 projectType = 255) const;
    QString NameOrObozn(quint8 projectType = 255) const;
    QString NameMK(quint8 projectType = 255) const;
    QString NameMKorEZ() const;
    QString EZparentTempValue() const;
    bool IsEntryEZ() const;
    bool IsNameMK() const;
    QString MKnomer(bool fromObozn = false) const;
    QString NameToEGRZ() const;
    bool IsExist() const;
    // A building-related contour carrying a cadastral number (its ChKN, else its designation).
    bool IsOksKN(QString& strKN) const;

    // Naming and numbering (polygon_numbering.cpp).
    void SetNameOrObozn(const QString& name);
    void GetFreeName(qint32& j, const QString& strOboznMK = QString(), const QString& strNameDefault = QString(),
                     bool blnReplacePolygon = false, PolygonList* polygonsFind = nullptr);
    void TestName(qint32 j = 1, bool IsSetObozn = false, PolygonList* polygonsTest = nullptr);
    void TestNameArr(qint32 j = 1);
    void GetTipPodCredo(const QString& strKod);
    void TestTipPod();
    qint32 ChastiCount(bool OnlyObr = false, std::shared_ptr<tavPolygon>* FirstChast = nullptr) const;
    void KalkMaxMinH(bool& IsMaxMin);

    // Attributes (polygon_attributes.cpp).
    bool ToDocMK() const;
    OrderedCollection<QString> PrevColl() const;
    QString PrevFirst() const;
    QStringList SobstvennikiColl() const;
    QString AdresT() const;
    std::shared_ptr<tavAddress> AddresOrProject(bool* fromProject = nullptr) const;
    // The OKATO code and the locality of the first unit a boundary separates: of AddresOrProject.
    QString BoundaryOKATO1() const;
    QString BoundaryName1() const;
    std::shared_ptr<tavLandUse> LandUseOrProject(bool* fromProject = nullptr) const;
    QString ChKNValue() const;
    quint8 KodUchValue() const;
    bool NotIzmerValue() const;
    qint16 ZemliValue() const;
    QString CategoryCode() const;
    QString CategoryDocumentValue() const;
    bool IsInsertEntryENK() const;
    QString ForestUseText(bool AddLf = false) const;
    bool IsLivingBuilding() const;
    void AddUtilizationTP(const QString& value);
    QString KeyParametersValue() const;
    // One key parameter per line of KeyParametersValue, in order.
    OrderedCollection<tavKeyParameter> KeyParametersToColl() const;
    bool IsKeyParameters() const;
    void KeyParameterAdd(const QString& code, double value);
    QString KeyParametersToDoc(bool blnToStatus = false) const;
    QString CoordSystem() const;
    // The coordinate system of that name among the user's systems; a new empty one when none is.
    std::shared_ptr<tavCoordSystem> CoordSystemObj() const;
    quint8 CoordZone() const;
    bool IsCoordZoneProject() const;
    // The zone whose false easting places the first point's easting in its strip, among the zones
    // of the contour's coordinate system (system; null: found by name among systems); without
    // such zones the leading millions of the easting. 0 when it cannot be told.
    quint8 GetPolCoordZoneByCoord(const tavCoordSystem* system = nullptr) const;
    bool IsZoneOk(const tavCoordSystem* system = nullptr) const;
    QString Geopoint_Metod(const tavPolygon* PolCacheFirst) const;
    bool IsGeopoint_Opred_Tochki_Different(const QString& strMetodPol, bool blnMKmain, QString& strMetod1) const;
    QString Geopoint_Formula(const tavPolygon* PolCache, const QString& pointFormula, const QString& pointSKP) const;
    // Groups the points (then those of the inner contours in the document) by their method into
    // code/text pairs: strType the method's code (its text with blnToTxt, strCodeDefault for a
    // point without one), strNumber the points' labels joined by ", ". Without blnToTxt a list is
    // closed before it would pass 3990 characters and the next follows it; a method the
    // dictionary does not know is grouped under "692004000000" and the point's label added to
    // strZamech.
    void Geopoint_Opred_Tochki_Collection(OrderedCollection<std::shared_ptr<tavLevel>>& coll,
                                          const QString& strCodeDefault, QString& strZamech, bool blnToTxt) const;
    quint8 TPValue() const;
    quint8 TPorProject() const;
    // The conclusion with the formula words shown as symbols: a new text, the stored one unchanged.
    QString ConclusionWithFormula() const;
    QString EncumbranceValue() const;
    bool IsSpecifyParcelApproximalValue() const;
    bool IsTerritorialZoneByName() const;
    // Land use and zones (polygon_land_use.cpp).
    // The territorial zone's designation, kind and register number: the contour's own when it is
    // a territorial zone of the scheme, else the project's scheme's, else (or when the scheme does
    // not read) three empty texts.
    QStringList TerritorialZone() const;
    // collZones = TerritorialZone; strValue the register number (IsReestr) or the designation,
    // ". " and the kind; false, strValue unchanged, when none of them is filled.
    bool IsCollTerritorialZone(QStringList& collZones, bool& IsReestr, QString& strValue) const;
    // The permitted uses in the older plain form, one entry after another (CR between them).
    QString PermitedToOld() const;
    // The uses of the kind joined by "; "; the limits of the first of them that has any.
    QString PermitedAllUse(quint8 bytPermitedPrimary, double& LimMin, double& LimMax) const;

    // Older records (polygon_legacy.cpp).
    void PermitedUsedToNew();

    // Neighbours at points (polygon_neighbours.cpp).
    QString TochkaNameSmeg(qsizetype J) const;
    OrderedCollection<QString> NamesToList() const;
    void SmegnikiToPoint();
    // One entry per row of the neighbours table and project neighbour it names: "От " first
    // " до " last (first alone when the row has no last point), " - " and the neighbour's drawing
    // label; entries separated by LF (IsExcel) or by the CAD's "\P". Empty without neighbours.
    QString SmegnikiToPlan(bool IsExcel) const;

    bool IsFirstUcht(bool inDocOnly = false) const;

    // Previous numbers and parts (polygon_realty.cpp).
    // The records of OldNumbersOKS (blank and "-" lines passed over).
    OrderedCollection<std::shared_ptr<tavOldNumber>> OldNumbersOKScoll() const;
    void AddOldNumberOKS(const tavOldNumber& objOldNumber);
    // "<kind>: <number> (<date>, <organ>)" per record, joined by "; "; the brackets only with a
    // date or an organ of more than one character.
    QString OldNumbersToStatus() const;
    bool IsOldNumbers() const;
    // The records of kind 0 (addKN), 2 (AddOldNumbers) and 1 (AddAddress), in order.
    OrderedCollection<std::shared_ptr<tavOldNumber>> ObjectRealty(bool addKN, bool AddOldNumbers,
                                                                  bool AddAddress) const;
    // Each cadastral number of the CR lines becomes a previous-number record after the old ones.
    void AddOldNumbersFromInners(const QString& strInners);
    // The building record whose first contour has this contour's name (building-related
    // contours only; null without records).
    std::shared_ptr<tavOKS> GetMeOKS() const;
    bool IsFirstONinTree() const;
    // The value of the last height ("04") among the key parameters; 0 without one.
    double Height() const;
    QString ObjectRealtyString(bool addKN, bool AddOldNumbers, bool AddAddress, const QString& sep, bool ToTxtMP = false,
                               bool ToXML = false) const;
    OrderedCollection<std::shared_ptr<tavSub>> SubsColl() const;
    // The legend sign of the contour on sheets (2100 to 2800), empty when it has none; AddPrintUZ
    // adds it to the project's collPrintUZ once.
    QString GetUZkind() const;
    void AddPrintUZ();
    bool IsKNcross(bool blnKNcross, bool blnAddVnutr, qsizetype& pointIndex) const;
    bool IsTochkiInZone(quint8 zone) const;
    double SKP() const;
    double mt() const;
    double KvytTemp();
    double dopusk(qint16 okruglCount = 0);
    double DopuskMK();
    double TAVtoFormula() const;
    double TAVtoDocMK(qint16 decimals = 0) const;
    double dirrVynos(qsizetype i, bool CAD = true) const;

    // ---- Point order (polygon_order.cpp). None of them refreshes the caches of KalkMaxMin.
    // Removes the points strictly between iStart and iEnd going forward (over the end of the list
    // when iStart >= iEnd); both receive the positions of the same two points afterwards.
    void DeleteTochki(qsizetype& iStart, qsizetype& iEnd);
    // A new list of the same points starting at iStart (below 2 or past the end: nothing).
    void ChangeFirstTochka(qsizetype iStart);
    // Drops every point not farther than dblRasst from its successor, pass after pass; the
    // printed names of the dropped points joined by ",".
    QString TochkiDelRetry(double dblRasst);
    // Clockwise on the map: the cached signed area is not negative.
    bool IsPoChasovoy();
    // Reverses an areal contour (new list of clones 1, n, ..., 2) unless it already runs clockwise
    // (anticlockwise with blnProtiv); TAVspecify 0: the cached area decides. With blnSmegChange the
    // neighbours and boundary texts move with their sides.
    void TochkiPoChasovoy(bool blnProtiv = false, bool blnSmegChange = false, double TAVspecify = 0);
    // Starts at the point farthest north-west of the box centre and runs clockwise.
    void TochkiToN_E();
    // Whether the registry XML gets this contour anticlockwise.
    bool IsAntiClockWise(bool IsSchemaParcels) const;

    // ---- Self-check and comparison (polygon_selfcheck.cpp)
    // Appends one line ending in CR LF per finding: repeated coordinates, angles below 1 degree,
    // crossing sides, points shared with inner contours.
    void TestCrossItself(QString& strZamech) const;
    // The same area, the same number of points and the same points in the same cyclic order.
    bool IsEqual(const tavPolygon& PolCache) const;
    // Whether some point keeping its old coordinates and mean square error is followed by one
    // keeping its old coordinates; StartPoint receives the second point of the last such pair.
    // blnEqual (blnEqualSKP): every point keeps its old coordinates (and mean square error).
    bool IsChangeBorder(bool& blnEqual, bool& blnEqualSKP, qsizetype& StartPoint) const;
    // Old names and printed names met more than once, each repetition listed, joined by ",".
    QString TestTochkiNames() const;
    // Rotates the points so that the boundary written for a refined related parcel starts at
    // StartPoint, or (0) at the first point that keeps its old coordinates; false when no such
    // point is found (the order is then left alone).
    bool SpecifyRelatedParcelToXML(qsizetype StartPoint);
    // Links the disputed points into stretches; a stretch still open at the end runs on over point 1.
    void TestLandDispute();
    // Whether the direction iDirr from point iTochka points into the contour; a direction along
    // either side sets IsSmegn and gives false.
    bool IsDirrInsidePol(qsizetype iTochka, double iDirr, bool& IsSmegn);

    // ---- Placeholder coordinates, circle and point contours, visibility (polygon_placeholders.cpp)
    // Shares the last project contour's point list (FromLastPol), else four new points: the
    // stored bounds (blnMinMax, in a project with contours) or the 10 m square at (1000, 1000).
    void SetVirtualCoordinats(bool FromLastPol = false, bool blnMinMax = false);
    // Widens the stored bounds (0 counts as unset) to take in PolTest's stored bounds.
    void UpdateVirtualCoordinats(const tavPolygon& PolTest);
    bool IsVirtualCoordinates() const;
    // Adds to the project one point contour (kind 90) per point, sharing the point objects.
    bool TochkiToPol();
    bool isPolVisible(bool blnKalkMaxMin = false);

    // ---- Facts for documents (polygon_facts.cpp)
    // How many contours of the object (this one alone unless multi-contour) go into the document.
    qint32 CountKonturs() const;
    // Whether this changed (refined) parcel is the first such of the project's parcel list.
    bool IsFirstIzmen(bool inDocOnly) const;
    // The parts for the registry XML: formed, then sub-objects or refined, then the others;
    // null when there are no parts.
    std::shared_ptr<PolygonList> ChastiSortToXML() const;
    // "01", "06", empty, and "05" with AddTempory.
    bool IsStatusCDgood(bool AddTempory) const;
    // Moves old boundary descriptions back over points without new coordinates.
    void GranToKP();


    // ---- Point location (polygon_location.cpp). The tests read the caches of KalkMaxMin.
    // Inside the outline (holes not considered); blnGeoKoor False: eX, eY are a position on the
    // drawing surface (across, down). With IsLight the bounding box alone answers.
    bool IsPointInPolygon(double eX, double eY, bool blnGeoKoor = false, bool IsLight = false) const;
    // Inside, holes considered with blnVnutr (with IsVnutrToDoc only holes in the document that
    // do not exclude this contour); IsSame receives whether the point is a point of the contour
    // or of a hole passed on the way.
    bool IsPointInPolygonGeo(const tavTochka& Tochka, bool blnVnutr = false, bool IsVnutrToDoc = false,
                             bool IsLight = false, bool IsTestSame = false, bool* IsSame = nullptr) const;
    bool IsSmegTochka(const tavTochka& Tochka) const;
    bool IsSmegLine(const tavTochka& Tochka1, const tavTochka& Tochka2) const;
    // On a point of PolSmeg or, with IsSearchOnLine, on one of its sides (0.01 m); jSmeg receives
    // the point or the side, the point count plus 1 when none.
    bool IsPointOnPolygon(const tavTochka& objTochka, const tavPolygon& PolSmeg, qsizetype& jSmeg,
                          bool IsSearchOnLine = true) const;
    bool IsSmegnPolygonByLine(const tavPolygon& PolSmeg) const;
    // The side picked at world X, Y within the pick band, 0 when none; CreatePolP replaces the
    // project's working contour PolP by a copy of the active contour's points.
    qint32 PtInLine(double X, double Y, bool CreatePolP, double koefPrint = 1) const;
    bool IsExclude(const tavPolygon& PolCache) const;
    bool FindNameInExclude(const QString& strName) const;

    // ---- Point lookups and point-list operations (polygon_lookups.cpp); indexes from 1, 0 = none
    qsizetype FindTochka(const QString& strName, bool blnFullName = false, bool blnFindInVnutr = false) const;
    qsizetype FindTochkaByCoor(const tavTochka& objTochka, bool blnFindInVnutr = false) const;
    qsizetype FindTochkaOnLine(const tavTochka& objTochka, bool blnFindInVnutr = false, double dblDopusk = 0.01,
                               double dblDopuskOutStvor = 0.001) const;
    qsizetype TochkaToI(const tavTochka& objTochka, bool blnNoNameTest = false) const;
    // Adds every point's coordinate key (rounded X "_" rounded Y from the caches).
    void TochkiToCollCoord(OrderedCollection<QString>& collCoord) const;
    void CopyAttribute(double dblX, double dblY, bool blnNew, const QString& strMZ, const QString& strGran,
                       const QString& strName, double dblSKP, bool blnChangeName, const QString& strGeopointOpred,
                       const QString& strFormula, qint16 intPointType, qint16 intGranType);
    void TochkiNameImport();
    void TochkiNameClear(quint8 bytOpt);
    bool IsNewLine(qsizetype i) const;
    bool IsNewLines(bool blnIsNew, bool& IsGranTypeDots) const;
    bool IsTavToPM() const;
    bool IsParallelogram() const;

    // ---- Crossing checks (polygon_crossings.cpp). Remark lines end in CR LF.
    bool IsCross(const tavPolygon& PolCacheZ, bool blnZamech, QString& strZamech) const;
    void TestZamyk(bool isAcad = true);
    bool IsLastAsFirstCoord(bool IsRemove = false);
    bool IsLastAsAnyCoord(bool IsRemove = false) const;

    // ---- Triangulation, generalisation and centres (polygon_triangulation.cpp, polygon_centres.cpp)
    std::shared_ptr<tavPolygon> Generalization() const;
    // Ear clipping of the generalised contour (PolGen receives it). A contour for which no
    // admissible diagonal is found gives no triangles at all (nullopt), never a partial set.
    std::optional<PolygonList> Triangul(std::shared_ptr<tavPolygon>& PolGen) const;
    double NextOrPrevLineUgol(double dblDirrCur, qsizetype i) const;
    double NextOrPrevLineCur(double dblDirrCur, qsizetype i, bool* blnPrev = nullptr) const;
    std::shared_ptr<tavTochka> CentrRect() const;
    std::shared_ptr<tavTochka> Centroid(bool GetLabel = false, bool blnDocument = false);
    std::shared_ptr<tavTochka> CentrTygLight();
    std::shared_ptr<tavTochka> CentrTyg();
    std::shared_ptr<tavTochka> UgolTyg() const;
    bool ToTochkiNE() const;
    QString IshPMfirst() const;

    // ---- Label points (polygon_labels.cpp); KalkMaxMin(true) must have run
    std::shared_ptr<TochkaList> GetCollLabels();
    std::shared_ptr<tavTochka> Label1();
    QString CenterWGSonPKK();
    bool PolCrossLine2(double dblXmin, double dblYmin, double dblXmax, double dblYmax, bool blnXY,
                       TochkaList& collCross) const;

    // ---- Point text and coordinate conversion (polygon_convert.cpp)
    QString Clip(quint8 bytZone = 0, bool blnOnlyKoor = false) const;
    void ConvertCoord(qint16 Index);
    QString ConvertCoordToPKK(quint8 bytOkrugl, bool IsBbox = false) const;

    // ---- Texts of other programs' coordinate files (polygon_exchange.cpp). Lines of the
    // CSV/TXT/ТехноКад/QNT and MET texts end in CR LF, those of the MapInfo texts in CR alone.
    // The CSV/TXT/ТехноКад/QNT list of the contour by the settings' export options: lngKontur 0
    // for an outer contour, else the running number of an inner one under lngKonturVnesh, which
    // a multi-contour member's whole number replaces; blnMK for the members the first one adds.
    QString KoorEGRZ(qint32 lngKontur, qint32& lngKonturVnesh, bool blnMK, bool blnQNT) const;
    // The MIF object text of the contour (AddKonturs) and of its point layer (AddTochki, with
    // blnMifMidTochki); strMID receives the MID rows joined by CR. A contour without points gives
    // the empty text and leaves strMID as it was.
    QString KoorMapInfo(QString& strMID, bool AddKonturs, bool AddTochki) const;
    // One MIF coordinate line: X2 Y2, or Y2 X2 with blnEGRZyx.
    static QString KoorMapInfoTochka(const tavTochka& objTochka);
    // The text cut to the width of the MID's name column (32 characters).
    static QString NameToMID(const QString& text);
    // The MET record of the contour; the empty text without points.
    QString KoorPanCad() const;

    // ---- Clean-up (polygon_cleanup.cpp)
    // A new areal contour (kind 40, not in the project) of points on the circle, the first due
    // north of the centre, clockwise; this contour itself when it is no circle with a radius.
    std::shared_ptr<tavPolygon> CircleToPoint(qint32 MaxSegments, bool IsSetPointsName);
    void DeleteDubleTochki();
    void DeleteSharpCorners(bool blnDelete359, double dblDopusk, double dblDopuskOutStvor);
    void DeleteCrossItself();

private:
    std::weak_ptr<tavPolygon> m_Parent;
    std::weak_ptr<tavPolygon> m_ParentMK;
    std::weak_ptr<tavOKS> m_ParentOKS;
    std::weak_ptr<tavPolygon> m_PolSmegOld;
    std::weak_ptr<tavPolygon> m_PolSmegNew;

    QString OboznToChertegByType(quint8 drawingKind, quint8 type) const;
    void GetFreeNameSingle(qint32& j, const QString& strNameDefault, PolygonList& polygonsFind);
    // The passes of IsCross; the data of each contour (its point sets and side grid) is built
    // once for the whole check.
    bool IsCrossInside(const tavPolygon& P, const tavPolygon& Q, const model_detail::CrossData& dataP,
                       model_detail::CrossData& dataQ, bool blnZamech, QString& strZamech) const;
    bool IsCrossOnLine(const tavPolygon& PolCacheZ, bool blnSwap, const model_detail::CrossData& dataP,
                       model_detail::CrossData& dataS, bool blnZamech, QString& strZamech) const;
    bool IsCrossCircle(const tavPolygon& B, QString& strZamech) const;
    bool PolCrossLineAll(double dblXmin, double dblYmin, double dblXmax, double dblYmax, bool blnXY,
                         TochkaList& collCross) const;
    void AddLabelsFromCross(const TochkaList& collCross, double X, double Y, double Dirr);
};

namespace Servis {
// The clipboard text of contours: "TAV_CB_POL", "0", then "13" and the record of each contour.
QString PolygonsToClipboardText(const PolygonList& polygons);
// The contours of such a text, in order, each with its caches rebuilt; a text with another first
// line gives none. A count past the end or a record that does not read raises (AppError naming the
// tag and line) and nothing is returned.
PolygonList PolygonsFromClipboardText(const QString& text);
// Rebuilds project().collPolygonsByName from project().collPolygons (457 on a repeated name).
void IndexPolygonsByName();
// New points at the world coordinates of the map view's corners (0, 0) and (width, height).
std::shared_ptr<tavTochka> ScreenTopLeft();
std::shared_ptr<tavTochka> ScreenBottomRight();
}  // namespace Servis

namespace tavCoordinatesConvert {
// The zone number that the project's coordinates imply: that of the project's first contour, else
// of the point cache PolAll, or of the active contour PolAc when the chosen one has no points
// (tavPolygon::GetPolCoordZoneByCoord); 0 when there is no contour at all.
quint8 GetProjectCoordZone();
}  // namespace tavCoordinatesConvert
