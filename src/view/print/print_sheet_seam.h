#pragma once
// What the print form asks of its neighbours, in one replaceable place: the printers (the list
// of installed printers, a printer's papers, its paper, quality, orientation and font, its
// unprintable offsets, its dialogs and its print jobs) and the drawing rules of the drawing kinds
// (which contours a kind shows, which kinds label contours with their full designation, the
// geodetic construction part of a scheme, the document point a direction arrow starts from).
//
// What a caller may rely on:
// - printers() answers through the platform's printers (platform::printers(), the program-wide
//   current printer) and the preview document's printer dialogs and printable area; tests install
//   a fake with setPrinters(), and setPrinters(nullptr) puts the platform's back. "Файл PDF" is
//   always installed; its job is a PDF file named through the save dialog.
// - sheetRules() holds the drawing kinds' rules, those of the document drawings
//   (ChertegMPcad); each member may be replaced (tests record), and ResetSheetRules() puts the
//   drawings' own back.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "print/preview/document.h"

class QPainter;
class tavTochka;

// One paper of a printer: the name the driver gives, the paper code (9 is A4), the size in
// tenths of a millimetre.
struct tavPaperSize {
    QString Name;
    qint16 Number = 0;
    qint32 Width = 0;
    qint32 Height = 0;
};

namespace PrintSheet {

class Printers {
public:
    virtual ~Printers() = default;
    // The device names of the installed printers, in the system's order.
    virtual QStringList Installed() = 0;
    // The current printer's device name; making another installed printer current.
    virtual QString Current() = 0;
    virtual void Select(const QString& device) = 0;
    // The papers the current printer's driver offers, as it names them (unfiltered).
    virtual QList<tavPaperSize> Papers() = 0;
    // Sets the current printer's paper and answers the code it reads back (another code when the
    // printer keeps its own); raises when the printer refuses outright.
    virtual qint16 SetPaperSize(qint16 code) = 0;
    // Sets the print quality (-1 draft … -4 high, or dots per inch) and answers the value read
    // back: the resolution in dots per inch the printer now prints at (a quality it does not
    // offer leaves it), or 0 or less when the printer tells none.
    virtual qint32 SetPrintQuality(qint16 quality) = 0;
    virtual void SetOrientation(qint16 orientation) = 0;
    // The font the printer's texts start in: the map's font name and size.
    virtual void SetFont(const QString& name, double size) = 0;
    // The printer's unprintable left and top offsets for the document's paper, centimetres.
    virtual QPointF MarginsPrinter(PrintPreviewDocument& doc) = 0;
    // Outlines the printer's printable area on the preview page being composed, as
    // MarginsPrinter measured it earlier in the same composition.
    virtual void DrawBorderPrinter(PrintPreviewDocument& doc) = 0;
    // The page setup (1) or printer setup (0) dialog over the document; false when cancelled.
    // A confirmed dialog leaves its choice in the document's paper, orientation and margins.
    virtual bool DialogPrint(PrintPreviewDocument& doc, int dialog) = 0;
    // The print jobs of the current printer (a printer run of the document opens one); none: the
    // document opens the current printer's job through the platform's printers.
    virtual PrintPreviewDocument::JobFactory Jobs() = 0;
};

Printers& printers();
std::unique_ptr<Printers> setPrinters(std::unique_ptr<Printers> next);

struct PlacedBasisPoint {
    QString label;
    double X = 0, Y = 0;
};

// The drawing kinds' rules the sheet composition leans on.
struct SheetRules {
    // Makes the kind's contours, in drawing order, the renderer's sheet contours (and whatever
    // else the kind's drawing needs of the renderer's state). again: the sheet is composed once
    // more with nothing of the project changed since the last call; the contours then gathered
    // may be kept, when they are still the drawing's of the kind.
    std::function<void(quint8 kind, bool again)> installSheetHooks;
    // The kind labels contours with their full designation (pass 2 runs once more as kind 0).
    std::function<bool(quint8 kind)> isOboznFullKind;
    // The geodetic construction part of a scheme (triangles and squares of the basis points with
    // their names), drawn before its contours; none: nothing drawn.
    std::function<void(QPainter& painter)> drawIshPunkty;
    // The scheme contours' document point nearest to the point, strictly within the distance
    // (metres); null when none is.
    std::function<std::shared_ptr<tavTochka>(const tavTochka& point, double distance)> nearestDocPoint;
    // The basis points the last drawIshPunkty put on the sheet: each one's name as the sheet
    // labels it and its world place (X north, Y east), where the sheet drew it.
    std::function<QList<PlacedBasisPoint>()> basisPointsPlaced;
};

SheetRules& sheetRules();
void ResetSheetRules();

}  // namespace PrintSheet
