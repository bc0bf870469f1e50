#pragma once
// The client of the registry's public cadastral map and of the registry's object service: the
// reference on one cadastral number, the numbers of the objects within a contour or a rectangle,
// the attributes of one object of the map. Callers go through one replaceable instance
// (rosreestr()) or make a client of their own for a series of queries; tests install fakes.
//
// What a caller may rely on:
// - Both addresses are settings without defaults (Setting.xml, section "Online": strPKKurl the
//   public map, strSpravkaUrl the object service). Without the address an operation needs it
//   sends nothing and answers False.
// - Every request and every answer goes through the protocol object (online/pkk_protocol.h).
// - Requests of one client are at least dblPacingSec apart; the pause between them lets window
//   events run. A request is a GET through the program's HTTP layer; after dblWaitSec without an
//   answer the user is asked "Сервер не отвечает. Подождать ещё?": Yes waits as long once more
//   (then the request fails), No sets blnCancel, after which every lookup of this client answers
//   False at once. With IsNoMsg the request is abandoned without the question.
// - An answer that is not JSON, is past the HTTP layer's cap or lacks the protocol's members is a
//   failed request (counted, retried where the operation retries), never an exception.
// - Objects found are kept for the program's run in one cache keyed by the map's identifier
//   (Servis::KNToPKKId), whichever client found them.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "common/collection.h"

class tavPolygon;
using PolygonList = OrderedCollection<std::shared_ptr<tavPolygon>>;

class QByteArray;
class QObject;
class Array2D;
class tavOKS;
class tavPolygon;

namespace online {
class PkkProtocol;
}

class tavRosreestr {
public:
    tavRosreestr();
    virtual ~tavRosreestr();
    tavRosreestr(const tavRosreestr&) = delete;
    tavRosreestr& operator=(const tavRosreestr&) = delete;

    // Whether an address of the map or of the object service is set.
    virtual bool Available() const;
    // Whether the registry checks below can ask anything: as Available.
    virtual bool ChecksAvailable() const;
    // Whether the machine is online (Servis::IsInternetConnected without its message).
    virtual bool IsConnected() const;

    // The settings keys and their values (trimmed; a base address is given a final "/").
    static QString PkkUrlSetting();
    static QString SpravkaUrlSetting();
    // The pace new clients start with (1 s; tests shorten it for the clients a window makes).
    static double& DefaultPacingSec();

    bool blnWGSok = false;   // the WGS-84 parameters were found usable
    bool blnCancel = false;  // the user gave up waiting: every later operation answers False
    bool IsNoMsg = false;    // abandon a request that runs long without asking

    // The pace and the wait; the clock (milliseconds, monotonic) and the pause (lets events run
    // for the time given) can be replaced.
    double dblPacingSec = DefaultPacingSec();
    double dblWaitSec = 10;
    std::function<qint64()> Clock;
    std::function<void(qint64 ms)> Pause;

    // The numbers of the registry's buildings in good standing on the parcel (each member of a
    // multi-contour parcel) that are not among known; known gets the cadastral-number entries
    // stored with the parcel's contours, and each known number is checked. With testWGS the
    // WGS-84 readiness is established first and a remarks text is shown (ShowStatus). Nothing
    // is searched without the WGS-84 parameters.
    virtual OrderedCollection<QString> GetOKSonUch(QString& status, QObject* statusLabel,
                                                   const std::shared_ptr<tavPolygon>& parcel,
                                                   OrderedCollection<QString>& known, bool testWGS);
    // Looks one object up by its cadastral number (blanks removed; a number whose last part is 0
    // is not looked up): the cache, then unless onlyReference the map as a parcel (objectKind 0
    // or 1) and then as a building (0 or 5), then unless onlyMap the object service. status =
    // the report on the object (title TAB text lines), or "Данные не найдены", shown with
    // ShowStatus when showStatus. contour receives the object (null when none): its Kind,
    // StatusCD, KodUch, Area, category, land use, address, the points when the registry has
    // coordinates, and CenterOnPKK with Label1 holding the map's centre in Web Mercator metres
    // (X easting, Y northing). objectKind receives 1 or 5 when the map found it.
    virtual bool GetInfoKN(const QString& number, std::shared_ptr<tavPolygon>& contour, bool showStatus, QString& status,
                           bool onlyReference, bool onlyMap, qint32& objectKind);

    // The numbers of the map's objects of the feature kind within the contour, or within the
    // rectangle (x, y)-(xEnd, yEnd) when there is no contour: with ConvertToWGS the corners are
    // sheet millimetres taken through the view transform to the plane and then to WGS-84, else
    // they are WGS-84 degrees (x latitude, y longitude). The contour goes to WGS-84: an area
    // contour offset inwards by 0.03 m with blnUmenPol, a line widened by 0.03 m, a circle as its
    // polygon, any other contour as the polygon of its points. strPolygon keeps the query's
    // GeoJSON (made when empty). Pages of 11 from lngSkip while more than 10 come back and fewer
    // than 500 were skipped; a failed request is counted in errors and tried once more. Numbers
    // go into collKNs under themselves (no duplicates; quarters of region or district "00" or of
    // a zero quarter part are left out), their kinds into collTypes when given; strKNs = all of
    // collKNs joined by CR (reset first when lngSkip is 0). True when a features list was read.
    virtual bool GetKNfromCoordinates(double x, double y, qint32 bytFeature, qint32& errors, OrderedCollection<QString>& collKNs,
                              double xEnd, double yEnd, const std::shared_ptr<tavPolygon>& contour, qint32 lngSkip,
                              bool blnUmenPol, QString& strPolygon, QString& strKNs, bool ConvertToWGS,
                              OrderedCollection<QString>* collTypes = nullptr);
    // The objects of the map at the drawing-surface position (x, y) (millimetres; a square of
    // 1 mm about it), or in the rectangle to (xEnd, yEnd) when that is not (0, 0), for each
    // layer switched on: parcels (Servis::blnPKKsettings 21), buildings (25), protection zones
    // (blnPKKzones), territorial zones (blnPKKzonesTerr), boundaries (blnPKKbounds). One area
    // query per layer (its pages); failed requests count in errors. The report has a line per
    // layer (title TAB the numbers found, "-" for none); with showProgress the status panel
    // names the layer asked, with showReport the report is shown (ShowStatus). Without the
    // WGS-84 parameters of the active transformation (the map's drawing loads them) nothing is
    // asked and the report says so.
    QString GetInfoFromCoordinates(double x, double y, qint32& errors, double xEnd, double yEnd, bool showReport,
                                   bool showProgress);
    // The attributes of one object of the map (id: the map's identifier; for a quarter, kind 2,
    // the quarter number without leading zeros). True and the contour when the map knows it;
    // a failed request counts in errors.
    virtual bool GetAttributesFromPKK(const QString& id, std::shared_ptr<tavPolygon>& contour, qint32& errors, qint32 bytFeature);
    // Shows the report (title TAB text lines) through the status window hook, modally.
    static void ShowStatus(const QString& text);
    // "-" for no code, else the code's text in the dictionary.
    static QString CodeText(const Array2D& dictionary, const QString& code);
    // The report on a contour the lookup built.
    static QString StatusText(tavPolygon& contour);

    // ---- The checks of a project against the registry's data (online/checks_*.cpp). Every
    // finding is one remark line of the text status: a title (the checked item), a TAB and the
    // text, CR LF. The checks change nothing in the project; their loops end at the program's
    // stop flag (Servis::startup().blnStop) and once blnCancel is set; an error inside a check
    // reaches the caller. A label (an object with a "text" property, or null) receives the step
    // in progress.

    // The whole project: the contours sorted, the WGS-84 readiness, then by project type the
    // parcel checks (boundary plans, survey projects, complex works) and the object checks
    // (technical plans, complex works unless blnCancel was set meanwhile). Without the WGS-84
    // parameters the checks by number still run and a last remark says so. The remarks are
    // appended to status and shown (ShowStatus) when showStatus; true when status stays empty.
    bool CheckAllProject(bool showStatus, QString& status, QObject* label);
    // The parcels of the document and the ceasing ones; for joining, division and redistribution
    // also the formed parcels as a whole against their sources (use, category, sum of areas).
    void CheckParcels(QString& status, QObject* label);
    // The parcels through which the formed parcel has access (each number once).
    void CheckAccessParcels(QString& status, QObject* label, const std::shared_ptr<tavPolygon>& parcel);
    // The neighbours named in the neighbours tables of the parcel's contours.
    void CheckNeighbours(QString& status, QObject* label, const std::shared_ptr<tavPolygon>& parcel);
    // The inspected object, the premises of a plan of premises or parking spaces, or every
    // object block: number, quarters, sources, parcels under it, its premises.
    void CheckObjects(QString& status, QObject* label);
    // The premises and parking-space records of the block, or (null) of the project.
    void CheckPremises(QString& status, QObject* label, const std::shared_ptr<tavOKS>& block);

    // The single checks, also called one by one by the contour editor and the previous-numbers
    // editor. Each looks at the checked contours (ContoursOf), puts its remarks into status and
    // answers nothing without the WGS-84 parameters (established first when testWGS is set).
    // The cadastral quarters of the parcel or part contour, or (object mode, listed: the stated
    // quarters one a line, "-" those of the block's first contour) of the block: the quarter
    // to put into the parcel's data (one found, or the common part of several), or the found
    // quarters the block's data does not state.
    virtual OrderedCollection<QString> CheckKvartal(QString& status, QObject* statusLabel,
                                                    const std::shared_ptr<tavPolygon>& contour,
                                                    const std::shared_ptr<tavOKS>& block, const QString& listed,
                                                    bool testWGS);
    // The source objects under the contour (parcels) or the block (buildings) that listed (one
    // a line; "-": the contours' previous numbers, the block's Cad_Number_Prev) does not name.
    // Runs in technical plans and for the kinds of works 0 to 5 and 12 only. For a block,
    // objectType is the type of object the found ones are compared with (tavPolygon::TP; -1: the
    // type of the block's first contour); the block and its contours are never changed.
    virtual OrderedCollection<QString> CheckPrev(QString& status, QObject* statusLabel,
                                                 const std::shared_ptr<tavPolygon>& contour,
                                                 const std::shared_ptr<tavOKS>& block, const QString& listed,
                                                 bool testWGS, qint32 objectType = -1);
    // The registered parcels under the block's outer contours that listed (one a line; "-": the
    // first contour's Parent_CadastralNumbers) does not name.
    virtual OrderedCollection<QString> CheckOKSparents(QString& status, QObject* statusLabel,
                                                       const std::shared_ptr<tavOKS>& block, const QString& listed,
                                                       bool testWGS);

    // ---- The checks' toolkit.
    // The WGS-84 readiness: slot 0 loaded (the user may be asked to set missing parameters),
    // then blnWGSok from the active transformation.
    void TestWGS();
    // Appends title, then (when text is not empty, or always) a TAB and the text ("-" for a text
    // of blanks), then CR LF.
    static void AddRemark(QString& status, const QString& title, const QString& text, bool always = false);
    // The label's text: prefix, then the text in double quotes (the prefix alone for no text).
    static void ShowProgress(QObject* label, const QString& prefix, const QString& text);
    // The contours a check looks at: the members of a multi-contour parcel, else the parcel
    // alone; without a parcel the block's building contours; else none.
    static PolygonList ContoursOf(const std::shared_ptr<tavPolygon>& parcel, const std::shared_ptr<tavOKS>& block);
    // Whether the number (blanks removed in place; a number in no parcel form or ending in ":0"
    // is passed over, false without a remark) is known with one of the kinds (kind1 and
    // otherKinds; an empty one matches an empty kind) and a good status ("05" only with
    // addTemporary). Else a remark under title names the number with objectWords. onlyReference:
    // the registry's object service alone.
    bool CheckNumber(QString& KN, const QString& kind1, QString& status, const QString& title,
                     const QString& objectWords, bool addTemporary, bool onlyReference,
                     const QStringList& otherKinds = {});

protected:
    // One GET of the path under the base address, paced and waited; the body of a complete
    // status-200 answer, else nullopt (errors counted).
    std::optional<QByteArray> Get(const QString& base, const QString& path, qint32& errors);

private:
    // Clear of blnCancel and, after the readiness when testWGS, with the WGS-84 parameters.
    bool ReadyToQuery(bool testWGS);
    // The numbers of the map's objects of the feature kind under the contours, each contour
    // announced with the prefix; the walk ends at the stop flag (and at blnCancel with untilCancel).
    OrderedCollection<QString> NumbersUnder(const PolygonList& contours, QObject* label, const QString& prefix,
                                            qint32 kind, bool shrink, bool untilCancel);
    std::optional<std::shared_ptr<tavPolygon>> LookUpMap(const QString& id, qint32 kind, qint32& errors);
    std::optional<QByteArray> QueryPage(const QString& path, qint32& errors);

    std::shared_ptr<const online::PkkProtocol> protocol_;
    qint64 lastRequestAt_ = 0;
    bool requested_ = false;
};

namespace online {

// The instance in use.
tavRosreestr& rosreestr();
// Installs another client (null: the built-in one) and answers the one it replaces.
std::unique_ptr<tavRosreestr> SetRosreestr(std::unique_ptr<tavRosreestr> client);
// A new client for one run of the project check (its flags start clear; the cache is the
// program's). Tests install the maker of their fakes; an empty one restores the built-in maker.
using RosreestrMaker = std::function<std::unique_ptr<tavRosreestr>()>;
std::unique_ptr<tavRosreestr> NewRosreestr();
RosreestrMaker SetRosreestrMaker(RosreestrMaker maker);

// The window that shows a lookup's report (the main window installs the status window); the
// previous hook is answered. Without one the report is not shown.
using StatusWindow = std::function<void(const QString& text)>;
StatusWindow SetStatusWindow(StatusWindow hook);
// The program-wide cache of objects found (tests start from an empty one).
void ClearLookupCache();
// The tooltip of a command that waits for an address of section "Online".
QString MissingAddressTip(const QString& key);

}  // namespace online
