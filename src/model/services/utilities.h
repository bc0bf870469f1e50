#pragma once
// The batch operations of the contour utilities window "Утилиты" over the whole project: the
// geometry searches (self-intersections, crossings and overlaps, close points), the designation
// of parts, the removals (duplicates, small neighbouring contours, contours outside the object of
// works) and the forming of parts for redistribution. They read the project afresh on every run,
// show the main window's progress bar and record their undo steps through the program-state hooks
// (common/state.h), and report to the window through UtilitsSink, so they run without a window.
//
// The stop flag Servis::startup().blnStop: every operation that tests it clears it when it starts
// and again when it ends (after reading it for its result line), so a Stop pressed in this window
// never cuts short a loop started later from elsewhere. The window sets it (Stop, or its close
// box) and waits for the operation to return. The contour checks called inside only test it.
//
// Every operation traps its own errors: a message box shows the description (platform/ui), the
// progress bar is hidden and the window is returned to idle (SetRunState(false)) before it returns.
//
// Split by topic: utilities.cpp (options, box, shared helpers), utilities_checks.cpp (searches),
// utilities_designation.cpp (parts designation), utilities_cleaning.cpp (removals and the parts for
// redistribution).

#include <QString>
#include <QtGlobal>
#include <functional>

#include "model/polygon/polygon.h"

namespace Utilits {

// The seven-digit codes of the operations (the Tag of each button of the window).
namespace Code {
inline constexpr char Okrugl[] = "0046100";            // coordinate rounding
inline constexpr char TochkiN_E[] = "0046200";         // rebuild from the north-west point
inline constexpr char AutoNum[] = "0046300";           // point numbering
inline constexpr char AutoNumPolygons[] = "0046400";   // contour renaming
inline constexpr char AutoNumChasti[] = "0046500";     // parts designation
inline constexpr char CrossItself[] = "0046600";       // self-intersection search
inline constexpr char Cross[] = "0046700";             // crossing search
inline constexpr char Distance[] = "0046800";          // close-point search
inline constexpr char DeleteLittle[] = "0046900";      // removal of small contours
inline constexpr char DeleteDouble[] = "0047000";      // removal of duplicates
inline constexpr char Online[] = "0047100";            // online check
inline constexpr char ChastiProtocol[] = "0047200";    // parts for redistribution
inline constexpr char DeleteFar[] = "0047300";         // removal of contours outside the object of works
}  // namespace Code

// The window's options and value fields, section "Utilits" of Setting.xml.
struct UtilitsOptions {
    quint8 bytAutoNum = 0;                  // "AutoNum": optAutoNum, 0 to 2
    bool blnNaklad = false;                 // "Naklad": chkNaklad, also search overlaps
    bool blnUtrPointName = false;           // "UtrPointName": chkUtrPointName
    bool blnConstructionPointName = false;  // "ConstructionPointName": chkConstructionPointName
    double dblDistance = 1;                 // "Distance": txtDist, centimetres
    bool blnDistanceDelete = false;         // "DistanceDelete": chkDist, remove close points
    double dblLittle = 10;                  // "Little": txtLittle, square metres

    // Reads every key on its own: an absent key, or a value that does not read (an "AutoNum"
    // outside 0 to 2, a Boolean that is neither a number nor "True"/"False", a number of
    // letters), gives that key's default and the others are read all the same.
    static UtilitsOptions Read();
};
// The section and key names.
inline constexpr char kSection[] = "Utilits";
inline constexpr char kKeyAutoNum[] = "AutoNum";
inline constexpr char kKeyNaklad[] = "Naklad";
inline constexpr char kKeyUtrPointName[] = "UtrPointName";
inline constexpr char kKeyConstructionPointName[] = "ConstructionPointName";
inline constexpr char kKeyDistance[] = "Distance";
inline constexpr char kKeyDistanceDelete[] = "DistanceDelete";
inline constexpr char kKeyLittle[] = "Little";
inline constexpr char kKeyMacro[] = "Macro";

// What the operations ask of the window.
class UtilitsSink {
public:
    virtual ~UtilitsSink() = default;
    // The one-line result and progress text (lblStatus).
    virtual void SetStatus(const QString& text) = 0;
    // running: the Stop button replaces the utility panel; false: the panel comes back. The
    // stop flag is the operation's business, not the window's.
    virtual void SetRunState(bool running) = 0;
    // The remarks window (frmStatus, kind 1), modal; called only with a text that is not empty.
    virtual void ShowZamech(const QString& remarks) = 0;
    // The contour list rebuilt in full (re-sort, bounds, tree levels, refill, redraw): called
    // after contours were added or removed.
    virtual void ContoursChanged() = 0;
};

// The box of the object of works (smallest and largest X and Y of its contours), program-wide;
// all four 0: not determined.
struct WorksBox {
    double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    bool IsEmpty() const { return MinX == 0 && MaxX == 0 && MinY == 0 && MaxY == 0; }
};
WorksBox& worksBox();
// Determines the box of the object of works (the drawing collection installs it); without it
// the box stays as it is.
std::function<void()>& CollectWorksBoxHook();

// ---- Geometry searches (utilities_checks.cpp)
// Whether the self-intersection and crossing searches examine the contour; withNeighbours lets
// neighbouring parcels (kind 20) in.
bool IsTestPolygon(const tavPolygon& c, bool withNeighbours);
// Whether the close-point search examines the contour.
bool IsDistancePolygon(const tavPolygon& c);
// Each contour's self-check; remark lines, "Поиск закончен" / "Поиск прерван".
void SearchCrossItself(UtilitsSink& sink);
// Crossings of pairs of contours whose boxes overlap strictly, and with options.blnNaklad the
// overlaps of parcels (or of inner contours of one parent).
void SearchCross(const UtilitsOptions& options, UtilitsSink& sink);
// Appends the overlap remark for X lying on Y at its inside point p, unless an exception applies.
void TestNaklad(const tavPolygon& X, const tavPolygon& Y, const tavTochka& p, QString& remarks);
// Neighbouring points closer than options.dblDistance centimetres (rounded to a whole number);
// with options.blnDistanceDelete the later point of each close pair is removed (one undo step).
void SearchDistance(const UtilitsOptions& options, UtilitsSink& sink);

// ---- Designation (utilities_designation.cpp)
// Designates the formed parts of the document's parcels "чзу<n>", the protocol parts of the
// ceasing parcels and the parentless kind-68 contours "п<n>" (one undo step).
void AutoNumChasti(UtilitsSink& sink);

// ---- Cleaning and redistribution (utilities_cleaning.cpp)
// Removes contours equal to an earlier one (kind, excluded-parents text, IsEqual) from coll, or
// from the project's contours when coll is null (one undo step, then only when the project's
// contours are cleaned). Unless silent it asks first. With showStatus: progress bar and result line.
// Answers the number removed.
qint32 DeleteDouble(bool silent, PolygonList* coll, bool showStatus, UtilitsSink& sink);
// Removes neighbouring contours of an area below options.dblLittle square metres.
void DeleteLittle(bool silent, const UtilitsOptions& options, UtilitsSink& sink);
// Removes contours lying more than 10 m outside the box of the object of works.
void DeleteFar(bool silent, UtilitsSink& sink);
// Overlays the formed parcels with the ceasing ones and adds the pieces as named kind-68 contours
// (one undo step).
void ChastiProtocol(UtilitsSink& sink);

}  // namespace Utilits
