#pragma once
// The platform's printers: the program-wide current printer, the installed printers with their
// papers, resolutions and printable areas, print jobs, the spooler's jobs and the page-setup and
// print dialogs, all through one replaceable service (printers(); tests install a fake).
//
// What holds:
// - "Файл PDF" is always installed, after the system's queues, with the six A-series papers, the
//   resolutions 150, 300, 600 and 1200 dpi and no unprintable strips; a job on it is a PDF file
//   named through the save dialog and written only when the job ends.
// - A job carries its own paper, orientation, copies and title: nothing here writes a queue's
//   defaults, so a print run leaves every user's printer settings as they were.
// - A new program starts on "Файл PDF" (portrait, A4, quality -3: 600 dpi); the font fields start
//   empty and zero, which the printing code reads as the map's font.
// - Setting a printer's value the printer does not offer (Set* below) answers false and leaves
//   the record's value as it was.

#include <QList>
#include <QMarginsF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <optional>

class QPagedPaintDevice;

namespace platform {

inline const QString kPdfPrinterName = QStringLiteral("Файл PDF");

struct CurrentPrinter {
    QString DeviceName = kPdfPrinterName;
    QString DriverName = QStringLiteral("pdf");
    QString Port = QStringLiteral("FILE:");
    qint16 Orientation = 1;   // 1 portrait, 2 landscape
    qint16 PaperSize = 9;     // the paper code: 9 A4, 8 A3, 11 A5, 66 A2, 142 A1, 141 A0, 1 Letter, 5 Legal
    qint16 PrintQuality = -3; // -1 draft … -4 high: the printer's resolutions lowest to highest; > 0 dpi
    qint16 Copies = 1;
    qint16 Duplex = 1;        // 1 one-sided, 2 long edge, 3 short edge
    qint16 ColorMode = 2;     // 1 monochrome, 2 colour
    qint16 PaperBin = 0;      // 0: the printer's choice
    qint16 Zoom = 100;        // per cent
    QString FontName;         // empty: the map's font
    double FontSize = 0;      // points; 0: the map's font size
    bool FontBold = false;
    qint32 ForeColor = 0;     // RGB as red + green*256 + blue*65536
    bool FontTransparent = true;
    qint16 Page = 0;          // the page number of the job being printed, from 1; 0 when none
    int DotsPerInch = 600;    // the resolution a print job on this printer has (from PrintQuality)
};

// The one record; tests reset it with ResetPrinter().
CurrentPrinter& printer();
void ResetPrinter();

// A paper of a printer: its name, code (0 for a size without one) and size in tenths of a mm.
struct Paper {
    QString Name;
    qint16 Code = 0;
    QSize Size;  // width × height, portrait, 0.1 mm
};

// An installed printer.
struct PrinterInfo {
    QString DeviceName;
    QString DriverName;
    QString Port;
};

// The printable area of a paper on a printer, in millimetres as the paper lies.
struct PrintableArea {
    QSizeF Paper;
    QMarginsF Offsets;  // the unprintable strips at the left, top, right and bottom
};

// What a job carries: everything the printer needs for it, so that no default is changed.
struct JobSettings {
    QString DeviceName;
    qint16 PaperSize = 9;
    QSizeF PageMillimetres{210, 297};  // as the page lies (landscape when wider than high)
    qint16 Orientation = 1;
    qint16 Copies = 1;
    qint16 Duplex = 1;
    qint16 ColorMode = 2;
    int DotsPerInch = 600;
    QString Title;
};

// A print job: a paged device, its next page, its end and its abandonment.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual QPagedPaintDevice* Device() = 0;
    virtual void NewPage() = 0;
    // The pages go out; false when the device failed.
    virtual bool Finish() = 0;
    // Nothing goes out.
    virtual void Abort() = 0;
    // Why Finish answered false, in Russian, naming the file or the printer; empty when the
    // device gave no reason.
    virtual QString FailureText() const { return {}; }
    // The file the job writes (a PDF); empty for a printer's queue.
    virtual QString OutputFile() const { return {}; }
};

// The page-setup dialog: paper and margins in millimetres.
struct PageSetupChoice {
    QString DeviceName;
    QSizeF PaperMillimetres;  // as it lies
    QMarginsF MarginsMillimetres;
    qint16 Orientation = 1;
    qint16 Copies = 1;
    qint16 Duplex = 1;
};

// The print dialog (SetupOnly: the printer's settings without a page range).
struct PrintChoice {
    bool SetupOnly = false;
    QString DeviceName;
    int FromPage = 1, ToPage = 1, MinPage = 1, MaxPage = 1;
    qint16 Copies = 1;
    qint16 Orientation = 1;
    qint16 PaperSize = 9;
    qint16 Duplex = 1;
    qint16 ColorMode = 2;
    qint16 PaperBin = 0;
    qint16 PrintQuality = -3;
    qint16 Zoom = 100;
};

// A print dialog's start from the current printer's settings (one page, not set up only).
PrintChoice PrintChoiceOfPrinter();

class Printers {
public:
    virtual ~Printers() = default;
    // The installed printers in the system's order, "Файл PDF" last.
    virtual QList<PrinterInfo> Installed() = 0;
    virtual QList<Paper> Papers(const QString& device) = 0;
    // The resolutions in dots per inch, lowest first.
    virtual QList<int> Resolutions(const QString& device) = 0;
    virtual bool CanDuplex(const QString& device) = 0;
    virtual bool CanColor(const QString& device) = 0;
    virtual PrintableArea Area(const QString& device, qint16 paper, qint16 orientation) = 0;
    // The queue's own default orientation; 0 when it cannot be read.
    virtual qint16 DefaultOrientation(const QString& device) = 0;
    // Opens a job; raises (AppError) when the printer cannot take it, Cancel when the file
    // dialog of "Файл PDF" was cancelled.
    virtual std::unique_ptr<PrintJob> StartJob(const JobSettings& job) = 0;
    // The first active job of the queue in the spooler's order; empty when none.
    virtual QVariant FirstJobId(const QString& device) = 0;
    // The dialogs; nullopt when cancelled.
    virtual std::optional<PageSetupChoice> PageSetupDialog(const PageSetupChoice& start) = 0;
    virtual std::optional<PrintChoice> PrintDialog(const PrintChoice& start) = 0;
};

// The service in force; the system's (CUPS queues and "Файл PDF") when none was installed.
Printers& printers();
std::unique_ptr<Printers> setPrinters(std::unique_ptr<Printers> next);
// The system's service, for tests of it.
std::unique_ptr<Printers> MakeSystemPrinters();

// A job written as PDF into the file, put in place only when the job ends.
std::unique_ptr<PrintJob> MakePdfJob(const QString& path, const JobSettings& job);

// The six A-series papers of "Файл PDF" and the codes of the papers the program knows.
QList<Paper> StandardPapers();
// The code of a paper size (0.1 mm, either way round); 0 for none.
qint16 PaperCodeOfSize(QSize tenths);
// The size (0.1 mm, portrait) of a known code; an empty size for none.
QSize PaperSizeOfCode(qint16 code);

// The current printer's settings through the service. Each answers false, and changes nothing,
// when the printer does not offer the value.
// Makes the installed printer of the name (the full name, case aside) current, with its own
// defaults for paper and orientation kept from the record where it offers them; false when none.
bool SelectPrinter(const QString& device);
bool SetPaperSize(qint16 code);
bool SetPrintQuality(qint16 quality);
bool SetDuplex(qint16 duplex);
bool SetColorMode(qint16 mode);
bool SetCopies(qint16 copies);
bool SetOrientation(qint16 orientation);
bool SetPaperBin(qint16 bin);
bool SetZoom(qint16 zoom);
// The resolution of a quality on a printer: -1…-4 its resolutions lowest to highest (the
// nearest end when it has fewer), a positive value itself; 0 for an unknown code.
int DotsPerInchOf(const QString& device, qint16 quality);

}  // namespace platform
