// The preview document and the printer: the page-setup, print and printer dialogs with their
// choices taken into the page and the current printer, the printer's orientation and printable
// area, the spooler's job id and the byte and word helpers of the job records.
//
// What holds: a cancelled dialog changes nothing; after a confirmed one every choice is applied on
// its own (a refused one skipped); the printer a dialog chose is found again by its full name;
// no queue's defaults are ever written.

#include <QScopeGuard>

#include "common/numbers.h"
#include "platform/codec.h"
#include "platform/printers.h"
#include "print/preview/document.h"
#include "print/preview/units.h"

namespace U = PrintPreviewUnits;

namespace {

// The installed printer a dialog chose, made current when it is another one: by its full name,
// case aside, the last of equal names winning; the current printer stays when none matches.
void ChoosePrinter(const QString& chosen) {
    if (chosen == platform::printer().DeviceName) return;
    platform::SelectPrinter(chosen);
}

template <class F>
void Each(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
        // A refused setting is skipped; the rest are still applied.
    }
}

}  // namespace

double PrintPreviewDocument::ToMillimetres(double v) const {
    if (mTarget) return mTarget->Convert(v, mScaleMode, U::kMillimetres, true);
    return v * U::TwipsPerUnit(mScaleMode, true, 15) / U::TwipsPerUnit(U::kMillimetres, true, 15);
}

double PrintPreviewDocument::FromMillimetres(double mm) const {
    if (mTarget) return mTarget->Convert(mm, U::kMillimetres, mScaleMode, true);
    return mm * U::TwipsPerUnit(U::kMillimetres, true, 15) / U::TwipsPerUnit(mScaleMode, true, 15);
}

bool PrintPreviewDocument::DialogPrint(qint32 DialogType) {
    switch (DialogType) {
    case 0: return PrintDialog(64);
    case 1: return PageSetupDialog();
    case 2: return PrintDialog(0);
    default: return false;
    }
}

bool PrintPreviewDocument::PageSetupDialog() {
    const auto& p = platform::printer();
    platform::PageSetupChoice start;
    start.DeviceName = p.DeviceName;
    // The page in millimetres from whatever unit the document counts in.
    start.PaperMillimetres = QSizeF(ToMillimetres(mPageWidth), ToMillimetres(mPageHeight));
    start.MarginsMillimetres = QMarginsF(ToMillimetres(mMarginLeft), ToMillimetres(mMarginTop),
                                         ToMillimetres(mMarginRight), ToMillimetres(mMarginBottom));
    start.Orientation = p.Orientation;
    start.Copies = p.Copies;
    start.Duplex = p.Duplex;
    const std::optional<platform::PageSetupChoice> chosen = platform::printers().PageSetupDialog(start);
    if (!chosen) return false;
    ChoosePrinter(chosen->DeviceName);
    const auto units = [&](double mm) { return static_cast<float>(U::Round3(FromMillimetres(mm))); };
    Each([&] { setMarginLeft(units(chosen->MarginsMillimetres.left())); });
    Each([&] { setMarginTop(units(chosen->MarginsMillimetres.top())); });
    Each([&] { setMarginBottom(units(chosen->MarginsMillimetres.bottom())); });
    Each([&] { setMarginRight(units(chosen->MarginsMillimetres.right())); });
    Each([&] { setPageWidth(units(chosen->PaperMillimetres.width())); });
    Each([&] { setPageHeight(units(chosen->PaperMillimetres.height())); });
    Each([&] { setOrientation(mPageWidth > mPageHeight ? 2 : 1); });
    Each([&] { platform::SetCopies(chosen->Copies); });
    Each([&] { platform::SetDuplex(chosen->Duplex); });
    Each([&] { platform::SetOrientation(chosen->Orientation); });
    return true;
}

bool PrintPreviewDocument::PrintDialog(qint32 extraFlags) {
    platform::PrintChoice start = platform::PrintChoiceOfPrinter();
    start.SetupOnly = (extraFlags & 64) != 0;
    start.FromPage = 1;
    start.ToPage = PageCount();
    start.MinPage = 1;
    start.MaxPage = PageCount();
    start.Copies = 1;
    start.Orientation = mOrientation;
    start.PaperSize = mPaperSize;
    const std::optional<platform::PrintChoice> chosen = platform::printers().PrintDialog(start);
    if (!chosen) return false;
    ChoosePrinter(chosen->DeviceName);
    setFromPage(static_cast<qint16>(chosen->FromPage));
    setToPage(static_cast<qint16>(chosen->ToPage));
    Each([&] { platform::SetColorMode(chosen->ColorMode); });
    Each([&] { platform::SetCopies(chosen->Copies); });
    Each([&] {
        if (platform::printer().PaperBin != chosen->PaperBin) platform::SetPaperBin(chosen->PaperBin);
    });
    Each([&] { platform::SetDuplex(chosen->Duplex); });
    Each([&] { setOrientation(chosen->Orientation); });
    Each([&] { platform::SetPaperSize(chosen->PaperSize); });
    Each([&] {
        if (chosen->PaperSize > 0) setPaperSize(chosen->PaperSize);
    });
    Each([&] { platform::SetPrintQuality(chosen->PrintQuality); });
    Each([&] { platform::SetZoom(chosen->Zoom); });
    return true;
}

bool PrintPreviewDocument::SetPrinterOrientation(qint32 eOrientation) {
    return platform::SetOrientation(static_cast<qint16>(eOrientation));
}

qint32 PrintPreviewDocument::GetPrinterOrientation(const QString& DeviceName) {
    const qint16 o = platform::printers().DefaultOrientation(DeviceName);
    return o == 2 ? 2 : 1;
}

void PrintPreviewDocument::GetMarginsPrinter() {
    const auto& p = platform::printer();
    const platform::PrintableArea a = platform::printers().Area(p.DeviceName, p.PaperSize, p.Orientation);
    // Centimetres, each a single-precision value as the device's own numbers give them.
    PageWidthPrinter = static_cast<float>((a.Paper.width() - a.Offsets.left() - a.Offsets.right()) / 10);
    MarginLeftPrinter = static_cast<float>(a.Offsets.left() / 10);
    MarginRightPrinter = static_cast<float>(a.Paper.width() / 10) - PageWidthPrinter - MarginLeftPrinter;
    PageHeightPrinter = static_cast<float>((a.Paper.height() - a.Offsets.top() - a.Offsets.bottom()) / 10);
    MarginTopPrinter = static_cast<float>(a.Offsets.top() / 10);
    MarginBottomPrinter = static_cast<float>(a.Paper.height() / 10) - PageHeightPrinter - MarginTopPrinter;
}

void PrintPreviewDocument::DrawBorderPrinter(bool blnGetMarginsPrinter) {
    if (blnGetMarginsPrinter) GetMarginsPrinter();
    const qint16 kept = mDrawStyle;
    const auto restore = qScopeGuard([&] { setDrawStyle(kept); });
    setDrawStyle(1);
    const qint32 grey = 102 + 102 * 256 + 102 * 65536;
    DrawRectangle(MarginLeftPrinter, MarginTopPrinter, PageWidthPrinter, PageHeightPrinter, 0, 0, grey, grey, 1);
}

QVariant PrintPreviewDocument::GetJobID(const QString& strPrinter) {
    return platform::printers().FirstJobId(strPrinter);
}

void PrintPreviewDocument::RenameJob() { nextJobTitle_ = QStringLiteral("Document"); }

QString PrintPreviewDocument::StringFromPointer(const char* lpStringA, qint32& nLen) {
    if (!lpStringA) return QString();
    nLen = static_cast<qint32>(qstrlen(lpStringA));
    return nLen == 0 ? QString() : platform::fromCp1251(QByteArrayView(lpStringA, nLen));
}

QByteArray PrintPreviewDocument::LPCSTR(const QString& text) { return platform::toCp1251(text); }

void PrintPreviewDocument::ApplyPrinterDefaults() {
    auto& p = platform::printer();
    savedPrinterPaper_ = p.PaperSize;
    savedPrinterOrientation_ = p.Orientation;
    if (p.DeviceName.isEmpty()) return;
    p.PaperSize = mPaperSize;
    if (mOrientation != 0) p.Orientation = mOrientation;
}

void PrintPreviewDocument::RestorePrinterDefaults() {
    auto& p = platform::printer();
    if (p.DeviceName.isEmpty()) return;
    p.PaperSize = savedPrinterPaper_;
    p.Orientation = savedPrinterOrientation_;
}
