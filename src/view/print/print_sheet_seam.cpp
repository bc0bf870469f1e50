// The print form's neighbours of print_sheet_seam.h: the platform's printers and the drawing
// rules of the drawing kinds, as the form asks for them.

#include "view/print/print_sheet_seam.h"

#include "cad/cad_document.h"
#include "cad/drawings/drawing_state.h"
#include "cad/drawings/geodetic_scheme.h"
#include "cad/drawings/sheet_hooks.h"
#include "common/state.h"
#include "model/point/point.h"
#include "platform/printers.h"

namespace PrintSheet {

namespace {

// The printers layer: the installed printers, the program-wide current printer and its jobs; the
// preview document's own dialogs and printable area over the same printer.
class PlatformPrinters final : public Printers {
public:
    QStringList Installed() override {
        QStringList names;
        for (const auto& p : platform::printers().Installed()) names << p.DeviceName;
        return names;
    }
    QString Current() override { return platform::printer().DeviceName; }
    void Select(const QString& device) override { platform::SelectPrinter(device); }
    QList<tavPaperSize> Papers() override {
        QList<tavPaperSize> papers;
        for (const auto& p : platform::printers().Papers(platform::printer().DeviceName))
            papers.append({p.Name, p.Code, p.Size.width(), p.Size.height()});
        return papers;
    }
    qint16 SetPaperSize(qint16 code) override {
        if (platform::SetPaperSize(code)) return code;
        // Refused: the printer keeps its own paper (never read back as the one asked for).
        const qint16 kept = platform::printer().PaperSize;
        return kept == code ? 0 : kept;
    }
    qint32 SetPrintQuality(qint16 quality) override {
        // A quality the printer does not offer leaves the resolution it prints at.
        platform::SetPrintQuality(quality);
        return platform::printer().DotsPerInch;
    }
    void SetOrientation(qint16 orientation) override { platform::SetOrientation(orientation); }
    void SetFont(const QString& name, double size) override {
        platform::printer().FontName = name;
        platform::printer().FontSize = size;
    }
    QPointF MarginsPrinter(PrintPreviewDocument& doc) override {
        doc.GetMarginsPrinter();
        return {doc.MarginLeftPrinter, doc.MarginTopPrinter};
    }
    // The area measured by MarginsPrinter earlier in the same composition.
    void DrawBorderPrinter(PrintPreviewDocument& doc) override { doc.DrawBorderPrinter(false); }
    bool DialogPrint(PrintPreviewDocument& doc, int dialog) override { return doc.DialogPrint(dialog); }
    // None: the document opens the current printer's job, carrying the page's paper and
    // orientation.
    PrintPreviewDocument::JobFactory Jobs() override { return nullptr; }
};

std::unique_ptr<Printers>& current() {
    static std::unique_ptr<Printers> p = std::make_unique<PlatformPrinters>();
    return p;
}

void InstallDrawingHooks(quint8 kind, bool again) { ChertegMPcad::InstallSheetHooks(kind, again); }

// The drawing rules answer for the drawing in hand; asked of another kind, for the moment.
bool FullDesignationKind(quint8 kind) {
    auto& s = ChertegMPcad::state();
    const quint8 kept = s.bytChertegKind;
    s.bytChertegKind = kind;
    const bool full = ChertegMPcad::IsOboznFullKind();
    s.bytChertegKind = kept;
    return full;
}

// On the sheet at its scale: a millimetre of paper is ViewScale metres.
void DrawBasisPoints(QPainter& painter) {
    ChertegMPcad::DrawIshPunkty(nullptr, nullptr, &painter, Servis::view().ViewScale);
}

std::shared_ptr<tavTochka> NearestSchemePoint(const tavTochka& point, double distance) {
    cad::Point coords;
    std::shared_ptr<tavTochka> nearest;
    ChertegMPcad::NearestDocPoint(point, coords, nearest, distance);
    return nearest;
}

QList<PlacedBasisPoint> BasisPointsPlaced() {
    QList<PlacedBasisPoint> placed;
    for (const cad::DrawnMark& m : ChertegMPcad::state().marks)
        if (!m.outline) placed.append({m.point, m.at.y, m.at.x});
    return placed;
}

void Install(SheetRules& r) {
    r.installSheetHooks = &InstallDrawingHooks;
    r.isOboznFullKind = &FullDesignationKind;
    r.drawIshPunkty = &DrawBasisPoints;
    r.nearestDocPoint = &NearestSchemePoint;
    r.basisPointsPlaced = &BasisPointsPlaced;
}

}  // namespace

Printers& printers() { return *current(); }

std::unique_ptr<Printers> setPrinters(std::unique_ptr<Printers> next) {
    auto old = std::move(current());
    current() = next ? std::move(next) : std::make_unique<PlatformPrinters>();
    return old;
}

SheetRules& sheetRules() {
    static SheetRules rules = [] {
        SheetRules r;
        Install(r);
        return r;
    }();
    return rules;
}

void ResetSheetRules() { Install(sheetRules()); }

}  // namespace PrintSheet
