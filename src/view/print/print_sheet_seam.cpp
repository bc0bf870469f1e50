// The print form's neighbours of print_sheet_seam.h: the built-in printers ("Файл PDF") and the
// built-in drawing-kind rules.

#include "view/print/print_sheet_seam.h"

#include <cmath>

#include "common/project_state.h"
#include "common/state.h"
#include "model/point.h"
#include "model/polygon.h"
#include "platform/error.h"
#include "platform/printers.h"
#include "platform/ui.h"
#include "render/polapi.h"

namespace PrintSheet {

namespace {

// The six A-series papers of "Файл PDF", smallest first.
const QList<tavPaperSize>& StandardPapers() {
    static const QList<tavPaperSize> papers = {
        {QStringLiteral("A5"), 11, 1480, 2100},  {QStringLiteral("A4"), 9, 2100, 2970},
        {QStringLiteral("A3"), 8, 2970, 4200},   {QStringLiteral("A2"), 66, 4200, 5940},
        {QStringLiteral("A1"), 142, 5940, 8410}, {QStringLiteral("A0"), 141, 8410, 11890},
    };
    return papers;
}

// "Файл PDF" alone: A-series papers, 150 to 1200 dpi, no unprintable strips, no dialogs of its
// own; a job asks for the file's name.
class BuiltInPrinters final : public Printers {
public:
    QStringList Installed() override { return {platform::kPdfPrinterName}; }
    QString Current() override { return platform::printer().DeviceName; }
    void Select(const QString& device) override {
        if (Installed().contains(device)) platform::printer().DeviceName = device;
    }
    QList<tavPaperSize> Papers() override { return StandardPapers(); }
    qint16 SetPaperSize(qint16 code) override {
        for (const auto& p : StandardPapers())
            if (p.Number == code) platform::printer().PaperSize = code;
        return platform::printer().PaperSize;
    }
    qint32 SetPrintQuality(qint16 quality) override {
        static const int dpi[] = {150, 300, 600, 1200};
        int value = quality > 0 ? quality : (quality <= -1 && quality >= -4 ? dpi[-quality - 1] : 0);
        if (value > 0) platform::printer().DotsPerInch = value;
        return platform::printer().DotsPerInch;
    }
    void SetOrientation(qint16 orientation) override {
        if (orientation == 1 || orientation == 2) platform::printer().Orientation = orientation;
    }
    void SetFont(const QString& name, double size) override {
        platform::printer().FontName = name;
        platform::printer().FontSize = size;
    }
    QPointF MarginsPrinter(PrintPreviewDocument&) override { return {0, 0}; }
    void DrawBorderPrinter(PrintPreviewDocument&) override {}
    bool DialogPrint(PrintPreviewDocument&, int) override { return false; }
    PrintPreviewDocument::JobFactory Jobs() override {
        return [](QSizeF pageMillimetres, int dpi,
                  const QString& docName) -> std::unique_ptr<PrintPreviewSurfaces::PrintJob> {
            platform::FileDialogRequest request;
            request.title = QStringLiteral("Сохранить как PDF");
            request.defaultName = docName;
            request.filters = {QStringLiteral("Файлы PDF (*.pdf)")};
            request.defaultSuffix = QStringLiteral("pdf");
            const auto answer = platform::ui().saveFile(request);
            if (answer.cancelled()) throw AppError(Err::Cancel, QStringLiteral("Печать отменена"));
            return std::make_unique<PrintPreviewSurfaces::PdfPrintJob>(answer.files.first(), pageMillimetres, dpi,
                                                                        docName);
        };
    }
};

std::unique_ptr<Printers>& current() {
    static std::unique_ptr<Printers> p = std::make_unique<BuiltInPrinters>();
    return p;
}

// Until the drawings' own collection is in: the project's contours in list order (the sheet
// draws those marked for documents).
void InstallProjectContours(quint8) {
    auto& s = PolAPI::state();
    s.sheetContours.Clear();
    for (const auto& c : Servis::project().collPolygons) s.sheetContours.Add(c);
}

bool FullDesignationKind(quint8 kind) {
    return kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 20 || kind == 40;
}

std::shared_ptr<tavTochka> NearestSchemePoint(const tavTochka& point, double distance) {
    std::shared_ptr<tavTochka> best;
    for (const auto& c : Servis::project().collPolygons) {
        if (!c || !c->IsShema() || !c->ToDoc) continue;
        for (const auto& p : *c->objTochki) {
            const double d = std::hypot(p->X - point.X, p->Y - point.Y);
            if (d < distance) {
                distance = d;
                best = p;
            }
        }
    }
    return best;
}

}  // namespace

Printers& printers() { return *current(); }

std::unique_ptr<Printers> setPrinters(std::unique_ptr<Printers> next) {
    auto old = std::move(current());
    current() = next ? std::move(next) : std::make_unique<BuiltInPrinters>();
    return old;
}

SheetRules& sheetRules() {
    static SheetRules rules = [] {
        SheetRules r;
        r.installSheetHooks = &InstallProjectContours;
        r.isOboznFullKind = &FullDesignationKind;
        r.nearestDocPoint = &NearestSchemePoint;
        return r;
    }();
    return rules;
}

void ResetSheetRules() {
    SheetRules& r = sheetRules();
    r.installSheetHooks = &InstallProjectContours;
    r.isOboznFullKind = &FullDesignationKind;
    r.drawIshPunkty = nullptr;
    r.nearestDocPoint = &NearestSchemePoint;
}

}  // namespace PrintSheet
