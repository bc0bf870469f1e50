#pragma once
// One characteristic point: its name, new and old coordinates, the cadastral attributes the
// documents print for it, its coordinates in further zones, its label offsets on printed sheets
// and the neighbours of the boundary part that begins at it. Its record (tag list) and the
// clipboard text "TAV_CB_TOCHKA" are in point_record.cpp.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"
#include "common/record_lines.h"
#include "model/lazy_shared.h"
#include "model/records/records.h"

class tavTochka;
class tavPolygon;

// A point's coordinates in one further coordinate zone.
class tavZoneXY {
public:
    quint8 Number = 0;
    double X = 0;
    double Y = 0;
};

// A disputed stretch of boundary, from its first to its last point.
class tavLandDispute {
public:
    std::weak_ptr<tavTochka> objTochkaStart;
    std::weak_ptr<tavTochka> objTochkaEnd;
    QString Text() const;
};

using ZoneList = OrderedCollection<std::shared_ptr<tavZoneXY>>;
using SmegnikList = OrderedCollection<std::shared_ptr<tavSmegnik>>;
using TochkaList = OrderedCollection<std::shared_ptr<tavTochka>>;

class tavTochka {
public:
    // A height that is not there.
    static constexpr double kNoHeight = -10000000.0;
    // The largest magnitude of a plane coordinate that a survey can have, in metres.
    static constexpr double kMaxCoordinate = 1e9;
    // A coordinate as the program takes it in: raises 6 naming the point (pointName may be
    // empty) when it is not a finite number within kMaxCoordinate of 0; answers it otherwise.
    static double CheckedCoordinate(double value, const QString& pointName);

    tavTochka();
    ~tavTochka();

    // ---- Public fields
    // Coordinates in further zones, keyed by the zone number as decimal text; shared with clones.
    // This and the label offsets and neighbours below are made on first use (most points have
    // none of them); a point reads and saves the same either way.
    LazyShared<ZoneList> collZones;
    qint32 Number = 0;
    bool IsNotMetka = false;

    // ---- Stored values without setter rules
    bool IsNew = true;
    bool LandDispute = false;
    double X = 0;
    double Y = 0;
    double SKP = 0;
    double H1 = kNoHeight;
    double H2 = kNoHeight;
    qint32 PointType = 0;
    qint32 GranType = 0;
    LazyShared<tavPrintObject> PrintObjectTochka;
    LazyShared<tavPrintObject> PrintObjectLine;
    // Neighbours of the boundary part that begins at this point; shared with clones.
    LazyShared<SmegnikList> Smeg;

    // ---- Old coordinates and error, and the disputed stretch beginning here: most points have
    // none, so they live in the side record, 0 and null until given.
    double Xold() const { return rare ? rare->Xold : 0; }
    void SetXold(double value) { setRareValue(&Rare::Xold, value); }
    double Yold() const { return rare ? rare->Yold : 0; }
    void SetYold(double value) { setRareValue(&Rare::Yold, value); }
    double SKPold() const { return rare ? rare->SKPold : 0; }
    void SetSKPold(double value) { setRareValue(&Rare::SKPold, value); }
    const std::shared_ptr<tavLandDispute>& objLandDispute() const { return rare ? rare->objLandDispute : NoDispute(); }
    void SetObjLandDispute(std::shared_ptr<tavLandDispute> value);

    // ---- Texts: their setters turn CR, LF and TAB into spaces and trim.
    const QString& Name() const { return strName; }
    void SetName(const QString& value);
    // Stores the name unchanged.
    void SetNameFromClone(const QString& value) { strName = value; }
    // A name as read from a file: a leading "н"/"Н" of a longer name marks the point new.
    void SetNameImport(const QString& value);
    const QString& NameOld() const { return rare ? rare->NameOld : NoText(); }
    void SetNameOld(const QString& value);
    const QString& MZ() const { return strMZ; }
    void SetMZ(const QString& value);
    const QString& Gran() const { return strGran; }
    void SetGran(const QString& value);
    const QString& GranOld() const { return rare ? rare->GranOld : NoText(); }
    void SetGranOld(const QString& value);
    const QString& GeopointOpred() const { return rare ? rare->GeopointOpred : NoText(); }
    void SetGeopointOpred(const QString& value);
    const QString& KNcross() const { return rare ? rare->KNcross : NoText(); }
    void SetKNcross(const QString& value);
    const QString& Formula() const { return rare ? rare->Formula : NoText(); }
    void SetFormula(const QString& value);

    // ---- Names
    QString NameFull(bool AddNtoTPandKP = false) const;
    QString NameFullOKS() const;
    QString NameFullUch() const;
    QString NameScreen() const;
    // Sets IsNew and names the point with the next free number of the project: collNames is
    // filled with the project's point names on first use (null) and lngName raised until its
    // text is no name there. A caller naming several points keeps both for the whole command.
    void NameSet(std::shared_ptr<OrderedCollection<QString>>& collNames, qint32& lngName, bool IsNew);
    QString GetKey() const;

    // ---- Old data and state tests
    bool IsOldKoord() const;
    bool IsNewKoord() const;
    bool IsNewAsOldSKP() const;
    bool IsNewAsOldKoord(bool IsSKP = false) const;
    void SetOldData(const tavTochka& objTochka);
    void ClearOldData();

    // ---- Rounded coordinates and texts (zone 0: the project coordinates)
    double X2(quint8 iZoneNumber = 0) const;
    double Y2(quint8 iZoneNumber = 0) const;
    double X2_2(quint8 iZoneNumber = 0) const;
    double Y2_2(quint8 iZoneNumber = 0) const;
    QString X2_2str(quint8 iZoneNumber = 0) const;
    QString Y2_2str(quint8 iZoneNumber = 0) const;
    QString Xold_2str() const;
    QString Yold_2str() const;
    double X0() const;
    double Y0() const;
    QString xPoint() const;
    QString yPoint() const;
    QString X2point() const;
    QString Y2point() const;
    QString X2comma() const;
    QString Y2comma() const;
    QString X_PKK(quint8 bytOkrugl) const;
    QString Y_PKK(quint8 bytOkrugl) const;

    // ---- Coordinate operations
    void OkruglKoor();
    void XYtoRnd(quint8 bytRazryad);
    double Xzone(quint8 Zone) const;
    double Yzone(quint8 Zone) const;
    void SetXzone(quint8 Zone, double value);
    void SetYzone(quint8 Zone, double value);
    void SetXYzone(quint8 Zone, double dblX, double dblY);
    // Gives the point its own copy of the zone list it shares with its clones, so that writing
    // its zone coordinates leaves the clones (an undo snapshot among them) as they were.
    void DetachZones();
    // 1..4 the fixed conversions between the city/district systems and МСК-50; 10 the plane
    // transformation, 21/23 WGS-84 to and from local, 31/32 WGS-84 to and from Web Mercator
    // through the coordinate library's active transformation.
    void ConvertCoord(qint16 Index);
    // Device position on the sheet being composed, and back (sheet composition).
    void GetScreenCoord(qint32& lngX, qint32& lngY) const;
    std::shared_ptr<tavTochka> GetGeoCoord(double& dblX, double& dblY) const;

    // ---- Attributes for documents
    bool IsGran() const;
    QString SKPtoDoc(const tavPolygon* PolCache, bool IsOld) const;
    QString GeopointOpredToDoc(const tavPolygon* PolCache) const;
    QString FormulaToDoc(const tavPolygon* PolCache) const;
    bool IsKNcross();
    QString LandDisputeText() const;
    bool IsPointType() const { return PointType > 0; }
    bool IsGranType() const { return GranType > 0; }
    bool IsGranTypeNew() const { return GranType == 5 || GranType == 3; }
    bool IsGranTypeDots() const { return GranType == 5 || GranType == 6; }
    bool IsSmeg() const { return Smeg && !Smeg->isEmpty(); }
    bool IsDeltaTochka() const;

    // ---- Heights
    double H1_1(bool ToCAD) const;
    double H2_1(bool ToCAD) const;
    QString H1str() const;
    QString H2str() const;

    // ---- Copies and comparisons
    std::shared_ptr<tavTochka> Clone(QString* NameClone = nullptr, bool blnClonePrintObject = false) const;
    void CopyAttribute(double dblX, double dblY, bool blnNew, const QString& strMZ, const QString& strGran,
                       const QString& strName, double dblSKP, bool blnChangeName, const QString& strGeopointOpred,
                       const QString& strFormula, qint16 intPointType, qint16 intGranType);
    bool IsEqual(const tavTochka& objTochkaTest) const;
    bool IsEqual2(const tavTochka& objTochkaTest) const;

    // ---- Record (point_record.cpp)
    // The record: its count line, then the tag and value lines, joined by CR LF without a
    // final line break; summa receives the count.
    QString SaveString(qint32* summa = nullptr) const;
    // Writes the record, its count line first; answers the count.
    qint32 WriteRecord(Servis::LineWriter& out) const;
    // The number of lines WriteRecord writes.
    qint32 RecordLineCount() const;
    // Reads the pairs of one record from lines[iStart] to lines[iEnd] (iEnd the record's last line).
    // Refuses a range beyond the lines and values that do not convert (AppError naming tag and line).
    void Import(const QStringList& lines, qsizetype iStart, qsizetype iEnd);
    // The same from the cursor's next line to line iEnd; the cursor ends past iEnd.
    void Import(Servis::LineCursor& lines, qsizetype iEnd);

private:
    // What most points never hold, kept apart and made when one of its values is first given.
    struct Rare {
        QString NameOld;
        QString GranOld;
        QString GeopointOpred;
        QString KNcross;
        QString Formula;
        double Xold = 0;
        double Yold = 0;
        double SKPold = 0;
        std::shared_ptr<tavLandDispute> objLandDispute;
    };
    // Owns its texts; a copy of the point copies them.
    class RareHolder {
    public:
        RareHolder() = default;
        RareHolder(const RareHolder& o) : p_(o.p_ ? std::make_unique<Rare>(*o.p_) : nullptr) {}
        RareHolder& operator=(const RareHolder& o) {
            if (this != &o) p_ = o.p_ ? std::make_unique<Rare>(*o.p_) : nullptr;
            return *this;
        }
        RareHolder(RareHolder&&) noexcept = default;
        RareHolder& operator=(RareHolder&&) noexcept = default;
        explicit operator bool() const { return p_ != nullptr; }
        Rare* operator->() const { return p_.get(); }
        Rare& Made() {
            if (!p_) p_ = std::make_unique<Rare>();
            return *p_;
        }

    private:
        std::unique_ptr<Rare> p_;
    };
    static const QString& NoText();
    static const std::shared_ptr<tavLandDispute>& NoDispute();
    // Sets one of the rare texts; an empty text on a point that has none makes nothing.
    void setRare(QString Rare::*field, QString value);
    // The same for a number: +0 on a point without the side record makes nothing.
    void setRareValue(double Rare::*field, double value);

    QString strName;
    QString strMZ = QStringLiteral("-");
    QString strGran = QStringLiteral("-");
    RareHolder rare;

    tavZoneXY* zoneEntry(quint8 Zone) const;
    double zoneOrProject(quint8 Zone, bool isX) const;
};

namespace Servis {
// The clipboard text of points: "TAV_CB_TOCHKA", "0", then "57" and the record of each point.
QString PointsToClipboardText(const TochkaList& points);
// The points of such a text in order; a text with another first line gives none. A count that
// runs past the end of the text, or a record that does not read, raises with the line named.
TochkaList PointsFromClipboardText(const QString& text);
}  // namespace Servis
