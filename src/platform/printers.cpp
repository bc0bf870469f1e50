// The printers service: the current printer record, the settings set through it, and the
// system's service over CUPS (queues, papers, resolutions, printable areas through Qt's print
// support, jobs and job ids through libcups) with the built-in "Файл PDF".
//
// A job on a queue is composed as PDF into a temporary file and handed to CUPS with its own
// options (media, orientation, copies, sides, colour, title) when it ends: an abandoned job
// never reaches the spooler, and no queue default is read for writing or written.

#include "platform/printers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cups/cups.h>

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/ui.h"

namespace platform {

namespace {

CurrentPrinter& record() {
    static CurrentPrinter p;
    return p;
}

std::unique_ptr<Printers>& installed() {
    static std::unique_ptr<Printers> p;
    return p;
}

// The papers the program knows by code: the A series with the program's own codes for A2, A1
// and A0, and the common others with the platform's.
struct KnownPaper {
    qint16 code;
    const char16_t* name;
    int width, height;  // 0.1 mm, portrait
};
constexpr KnownPaper kKnown[] = {
    {141, u"A0", 8410, 11890}, {142, u"A1", 5940, 8410}, {66, u"A2", 4200, 5940}, {8, u"A3", 2970, 4200},
    {9, u"A4", 2100, 2970},    {11, u"A5", 1480, 2100},  {1, u"Letter", 2159, 2794}, {5, u"Legal", 2159, 3556},
    {13, u"B5", 1820, 2570},   {7, u"Executive", 1841, 2667},
};

QSize Portrait(QSize s) { return s.width() > s.height() ? s.transposed() : s; }

Paper PaperOf(const QPageSize& size) {
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const QSize tenths = Portrait(QSize(qRound(mm.width() * 10), qRound(mm.height() * 10)));
    qint16 code = PaperCodeOfSize(tenths);
    if (code == 0) code = static_cast<qint16>(size.windowsId());
    return {size.name(), code, tenths};
}

QPageLayout LayoutOf(const JobSettings& job) {
    const bool landscape = job.PageMillimetres.width() > job.PageMillimetres.height();
    const QSizeF portrait = landscape ? job.PageMillimetres.transposed() : job.PageMillimetres;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// The bytes of a PDF on their way to an AtomicFile: gathered into blocks (the writer sends many
// small pieces), each block written at once; the first failure stops every later write.
class AtomicFileDevice : public QIODevice {
public:
    explicit AtomicFileDevice(const QString& path) : file_(path) {}
    bool openFile() { return file_.open() && open(QIODevice::WriteOnly); }
    // Writes out what is gathered, syncs, checks that a whole PDF lies on the disk and renames
    // it over the target; false with the reason in errorText().
    bool commit() {
        close();
        if (!flushBlock()) return false;
        return file_.commit([](const QByteArray& written, QString& reason) {
            if (written.startsWith("%PDF-") && written.trimmed().endsWith("%%EOF")) return true;
            reason = QStringLiteral("файл PDF записан не полностью");
            return false;
        });
    }
    void cancel() {
        close();
        file_.cancel();
    }
    const QString& errorText() const { return file_.errorText(); }
    bool existed() const { return file_.existed(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        if (failed_) return -1;
        block_.append(data, len);
        if (block_.size() >= kBlock && !flushBlock()) return -1;
        return len;
    }

private:
    static constexpr qsizetype kBlock = qsizetype(1) << 20;
    bool flushBlock() {
        if (failed_) return false;
        if (!block_.isEmpty() && !file_.write(block_)) failed_ = true;
        block_.clear();
        return !failed_;
    }
    AtomicFile file_;
    QByteArray block_;
    bool failed_ = false;
};

// A PDF written as every stored file is (a temporary file beside it, checked, renamed): in
// place only when the job ends and every byte reached the disk; the file it replaces stays
// whole otherwise.
class PdfJob : public PrintJob {
public:
    PdfJob(const QString& path, const JobSettings& job) : path_(path), file_(path) {
        if (!file_.openFile())
            throw AppError(Err::PathAccess,
                           QStringLiteral("Не удалось создать файл «%1»: %2").arg(path, file_.errorText()));
        writer_ = std::make_unique<QPdfWriter>(&file_);
        writer_->setResolution(job.DotsPerInch);
        writer_->setCreator(QStringLiteral("Вемора"));
        if (!job.Title.isEmpty()) writer_->setTitle(job.Title);
        writer_->setPageLayout(LayoutOf(job));
    }
    ~PdfJob() override {
        writer_.reset();
        if (!done_) file_.cancel();
    }
    QPagedPaintDevice* Device() override { return writer_.get(); }
    void NewPage() override { writer_->newPage(); }
    bool Finish() override {
        writer_.reset();  // the painter has ended: the document is written
        done_ = true;
        if (file_.commit()) return true;
        failure_ = QStringLiteral("Файл «%1» не записан: %2").arg(QDir::toNativeSeparators(path_), file_.errorText());
        if (file_.existed()) failure_ += QStringLiteral(". Прежний файл оставлен без изменений");
        return false;
    }
    void Abort() override {
        writer_.reset();
        done_ = true;
        file_.cancel();
    }
    QString FailureText() const override { return failure_; }
    QString OutputFile() const override { return path_; }

private:
    QString path_;
    AtomicFileDevice file_;
    std::unique_ptr<QPdfWriter> writer_;
    bool done_ = false;
    QString failure_;
};

// The media name CUPS knows for a paper code ("A3"), or a custom size in millimetres.
QByteArray MediaOf(const JobSettings& job) {
    for (const KnownPaper& k : kKnown)
        if (k.code == job.PaperSize) return QString::fromUtf16(k.name).toLatin1();
    const QSizeF p = job.PageMillimetres.width() > job.PageMillimetres.height() ? job.PageMillimetres.transposed()
                                                                                 : job.PageMillimetres;
    return QByteArray("Custom.") + QByteArray::number(qRound(p.width())) + "x" + QByteArray::number(qRound(p.height())) +
           "mm";
}

// A job on a CUPS queue: PDF into a temporary file, printed with the job's options at its end.
class QueueJob : public PrintJob {
public:
    explicit QueueJob(const JobSettings& job) : job_(job) {
        temp_.setFileTemplate(QDir::tempPath() + QStringLiteral("/vemora-job-XXXXXX.pdf"));
        if (!temp_.open())
            throw AppError(Err::PathAccess, QStringLiteral("Не удалось создать временный файл задания печати"));
        writer_ = std::make_unique<QPdfWriter>(&temp_);
        writer_->setResolution(job.DotsPerInch);
        writer_->setCreator(QStringLiteral("Вемора"));
        if (!job.Title.isEmpty()) writer_->setTitle(job.Title);
        writer_->setPageLayout(LayoutOf(job));
    }
    QPagedPaintDevice* Device() override { return writer_.get(); }
    void NewPage() override { writer_->newPage(); }
    bool Finish() override {
        writer_.reset();
        temp_.flush();
        cups_option_t* options = nullptr;
        int n = 0;
        n = cupsAddOption("media", MediaOf(job_).constData(), n, &options);
        // The page lies in the file as it is printed: the orientation is that of the pages.
        n = cupsAddOption("orientation-requested", "3", n, &options);
        n = cupsAddOption("copies", QByteArray::number(std::max<int>(1, job_.Copies)).constData(), n, &options);
        n = cupsAddOption("sides",
                          job_.Duplex == 2   ? "two-sided-long-edge"
                          : job_.Duplex == 3 ? "two-sided-short-edge"
                                             : "one-sided",
                          n, &options);
        if (job_.ColorMode == 1) n = cupsAddOption("print-color-mode", "monochrome", n, &options);
        const QByteArray title = (job_.Title.isEmpty() ? QStringLiteral("Document") : job_.Title).toUtf8();
        const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, job_.DeviceName.toUtf8().constData(),
                                      temp_.fileName().toLocal8Bit().constData(), title.constData(), n, options);
        cupsFreeOptions(n, options);
        if (id == 0) error_ = QString::fromUtf8(cupsLastErrorString());
        return id != 0;
    }
    void Abort() override { writer_.reset(); }
    const QString& Error() const { return error_; }

private:
    JobSettings job_;
    QTemporaryFile temp_;
    std::unique_ptr<QPdfWriter> writer_;
    QString error_;
};

bool IsPdf(const QString& device) { return device == kPdfPrinterName; }

QWidget* DialogParent() { return QApplication::activeWindow(); }

class SystemPrinters : public Printers {
public:
    QList<PrinterInfo> Installed() override {
        QList<PrinterInfo> out;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            out.append({info.printerName(), info.makeAndModel(), info.location()});
        out.append({kPdfPrinterName, QStringLiteral("pdf"), QStringLiteral("FILE:")});
        return out;
    }
    QList<Paper> Papers(const QString& device) override {
        if (IsPdf(device)) return StandardPapers();
        QList<Paper> out;
        for (const QPageSize& size : QPrinterInfo::printerInfo(device).supportedPageSizes()) out.append(PaperOf(size));
        return out;
    }
    QList<int> Resolutions(const QString& device) override {
        if (IsPdf(device)) return {150, 300, 600, 1200};
        QList<int> r = QPrinterInfo::printerInfo(device).supportedResolutions();
        std::sort(r.begin(), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
        if (r.isEmpty()) r = {300};
        return r;
    }
    bool CanDuplex(const QString& device) override {
        return !IsPdf(device) && QPrinterInfo::printerInfo(device).supportedDuplexModes().size() > 1;
    }
    bool CanColor(const QString& device) override {
        return IsPdf(device) || QPrinterInfo::printerInfo(device).supportedColorModes().contains(QPrinter::Color);
    }
    PrintableArea Area(const QString& device, qint16 paper, qint16 orientation) override {
        const QSize tenths = PaperSizeOfCode(paper).isEmpty() ? QSize(2100, 2970) : PaperSizeOfCode(paper);
        QSizeF mm(tenths.width() / 10.0, tenths.height() / 10.0);
        if (orientation == 2) mm.transpose();
        if (IsPdf(device)) return {mm, QMarginsF()};
        const QPrinterInfo info = QPrinterInfo::printerInfo(device);
        if (info.isNull()) return {mm, QMarginsF()};
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QSizeF(tenths) / 10.0, QPageSize::Millimeter));
        printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPageLayout layout = printer.pageLayout();
        layout.setUnits(QPageLayout::Millimeter);
        return {mm, layout.minimumMargins()};
    }
    qint16 DefaultOrientation(const QString& device) override {
        if (IsPdf(device)) return 1;
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, device.toUtf8().constData(), nullptr);
        if (!dest) return 0;
        const char* value = cupsGetOption("orientation-requested", dest->num_options, dest->options);
        const char* landscape = cupsGetOption("landscape", dest->num_options, dest->options);
        qint16 result = 1;
        if ((value && (qstrcmp(value, "4") == 0 || qstrcmp(value, "5") == 0)) || landscape) result = 2;
        cupsFreeDests(1, dest);
        return result;
    }
    std::unique_ptr<PrintJob> StartJob(const JobSettings& job) override {
        if (IsPdf(job.DeviceName)) {
            FileDialogRequest request;
            request.title = QStringLiteral("Печать в файл PDF");
            request.filters = {QStringLiteral("Файлы PDF (*.pdf)")};
            request.defaultSuffix = QStringLiteral("pdf");
            request.defaultName = (job.Title.isEmpty() ? QStringLiteral("Document") : job.Title) + QStringLiteral(".pdf");
            const FileDialogResult chosen = ui().saveFile(request);
            if (chosen.cancelled()) throw AppError(Err::Cancel, QStringLiteral("Cancel was selected."));
            return std::make_unique<PdfJob>(chosen.files.first(), job);
        }
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, job.DeviceName.toUtf8().constData(), nullptr);
        if (!dest) throw AppError(Err::ObjectNotSet, QStringLiteral("Принтер «%1» не найден").arg(job.DeviceName));
        cupsFreeDests(1, dest);
        return std::make_unique<QueueJob>(job);
    }
    QVariant FirstJobId(const QString& device) override {
        if (IsPdf(device)) return QVariant();
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, device.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
        QVariant id;
        if (n > 0) id = static_cast<qint32>(jobs[0].id);
        cupsFreeJobs(n, jobs);
        return id;
    }
    std::optional<PageSetupChoice> PageSetupDialog(const PageSetupChoice& start) override {
        const std::unique_ptr<QPrinter> held = PrinterFor(start.DeviceName);
        QPrinter& printer = *held;
        const bool landscape = start.PaperMillimetres.width() > start.PaperMillimetres.height();
        const QSizeF portrait = landscape ? start.PaperMillimetres.transposed() : start.PaperMillimetres;
        printer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                          landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          start.MarginsMillimetres, QPageLayout::Millimeter));
        QPageSetupDialog dialog(&printer, DialogParent());
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        QPageLayout layout = printer.pageLayout();
        layout.setUnits(QPageLayout::Millimeter);
        PageSetupChoice out = start;
        out.DeviceName = NameOf(printer);
        out.PaperMillimetres = layout.fullRect(QPageLayout::Millimeter).size();
        out.MarginsMillimetres = layout.margins(QPageLayout::Millimeter);
        out.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
        out.Copies = static_cast<qint16>(printer.copyCount());
        return out;
    }
    std::optional<PrintChoice> PrintDialog(const PrintChoice& start) override {
        const std::unique_ptr<QPrinter> held = PrinterFor(start.DeviceName);
        QPrinter& printer = *held;
        printer.setPageOrientation(start.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QSize paper = PaperSizeOfCode(start.PaperSize);
        if (!paper.isEmpty()) printer.setPageSize(QPageSize(QSizeF(paper) / 10.0, QPageSize::Millimeter));
        printer.setCopyCount(std::max<int>(1, start.Copies));
        QPrintDialog dialog(&printer, DialogParent());
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (!start.SetupOnly) {
            dialog.setMinMax(start.MinPage, start.MaxPage);
            printer.setFromTo(start.FromPage, start.ToPage);
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        } else {
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        }
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        PrintChoice out = start;
        out.DeviceName = NameOf(printer);
        if (printer.printRange() == QPrinter::PageRange) {
            out.FromPage = printer.fromPage();
            out.ToPage = printer.toPage();
        } else {
            out.FromPage = start.MinPage;
            out.ToPage = start.MaxPage;
        }
        out.Copies = static_cast<qint16>(printer.copyCount());
        out.Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        out.PaperSize = PaperOf(printer.pageLayout().pageSize()).Code;
        out.Duplex = printer.duplex() == QPrinter::DuplexLongSide    ? 2
                     : printer.duplex() == QPrinter::DuplexShortSide ? 3
                                                                      : 1;
        out.ColorMode = printer.colorMode() == QPrinter::GrayScale ? 1 : 2;
        return out;
    }

private:
    static std::unique_ptr<QPrinter> PrinterFor(const QString& device) {
        if (IsPdf(device)) {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            return p;
        }
        return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(device), QPrinter::HighResolution);
    }
    static QString NameOf(const QPrinter& printer) {
        return printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty() ? kPdfPrinterName
                                                                                                 : printer.printerName();
    }
};

}  // namespace

CurrentPrinter& printer() { return record(); }

PrintChoice PrintChoiceOfPrinter() {
    const CurrentPrinter& p = record();
    PrintChoice c;
    c.DeviceName = p.DeviceName;
    c.Copies = p.Copies;
    c.Orientation = p.Orientation;
    c.PaperSize = p.PaperSize;
    c.Duplex = p.Duplex;
    c.ColorMode = p.ColorMode;
    c.PaperBin = p.PaperBin;
    c.PrintQuality = p.PrintQuality;
    c.Zoom = p.Zoom;
    return c;
}

void ResetPrinter() { record() = CurrentPrinter{}; }

Printers& printers() {
    auto& p = installed();
    if (!p) p = MakeSystemPrinters();
    return *p;
}

std::unique_ptr<Printers> setPrinters(std::unique_ptr<Printers> next) {
    std::unique_ptr<Printers> previous = std::move(installed());
    installed() = std::move(next);
    return previous;
}

std::unique_ptr<Printers> MakeSystemPrinters() { return std::make_unique<SystemPrinters>(); }

std::unique_ptr<PrintJob> MakePdfJob(const QString& path, const JobSettings& job) {
    return std::make_unique<PdfJob>(path, job);
}

QList<Paper> StandardPapers() {
    QList<Paper> out;
    for (const KnownPaper& k : kKnown)
        if (QString::fromUtf16(k.name).startsWith(u'A'))
            out.prepend({QString::fromUtf16(k.name), k.code, QSize(k.width, k.height)});
    return out;  // A5 … A0
}

qint16 PaperCodeOfSize(QSize tenths) {
    const QSize p = Portrait(tenths);
    for (const KnownPaper& k : kKnown)
        if (std::abs(p.width() - k.width) <= 10 && std::abs(p.height() - k.height) <= 10) return k.code;
    return 0;
}

QSize PaperSizeOfCode(qint16 code) {
    for (const KnownPaper& k : kKnown)
        if (k.code == code) return QSize(k.width, k.height);
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (code <= 0 || id == QPageSize::Custom) return QSize();
    const QSizeF mm = QPageSize::size(id, QPageSize::Millimeter);
    return QSize(qRound(mm.width() * 10), qRound(mm.height() * 10));
}

int DotsPerInchOf(const QString& device, qint16 quality) {
    if (quality > 0) return quality;
    if (quality == 0 || quality < -4) return 0;
    const QList<int> r = printers().Resolutions(device);
    if (r.isEmpty()) return 0;
    // -1 the lowest … -4 the highest; a printer with fewer resolutions gives its nearest.
    const int step = -quality - 1;
    return r[std::min<qsizetype>(step, r.size() - 1)];
}

namespace {
std::optional<PrinterInfo> Find(const QString& device) {
    // The full name, case aside: a long name is never cut.
    std::optional<PrinterInfo> found;
    for (const PrinterInfo& p : printers().Installed())
        if (p.DeviceName.compare(device, Qt::CaseInsensitive) == 0) found = p;
    return found;
}
}  // namespace

bool SelectPrinter(const QString& device) {
    const std::optional<PrinterInfo> found = Find(device);
    if (!found) return false;
    CurrentPrinter& p = record();
    p.DeviceName = found->DeviceName;
    p.DriverName = found->DriverName;
    p.Port = found->Port;
    // What the new printer does not offer falls back to its own first choice.
    if (!SetPaperSize(p.PaperSize)) {
        const QList<Paper> papers = printers().Papers(p.DeviceName);
        if (!papers.isEmpty()) p.PaperSize = papers.first().Code;
    }
    if (!SetPrintQuality(p.PrintQuality)) p.PrintQuality = -3;
    p.DotsPerInch = std::max(1, DotsPerInchOf(p.DeviceName, p.PrintQuality));
    if (!printers().CanDuplex(p.DeviceName)) p.Duplex = 1;
    return true;
}

bool SetPaperSize(qint16 code) {
    for (const Paper& paper : printers().Papers(record().DeviceName))
        if (paper.Code == code && code != 0) {
            record().PaperSize = code;
            return true;
        }
    return false;
}

bool SetPrintQuality(qint16 quality) {
    const int dpi = DotsPerInchOf(record().DeviceName, quality);
    if (dpi <= 0) return false;
    if (quality > 0 && !printers().Resolutions(record().DeviceName).contains(dpi)) return false;
    record().PrintQuality = quality;
    record().DotsPerInch = dpi;
    return true;
}

bool SetDuplex(qint16 duplex) {
    if (duplex < 1 || duplex > 3) return false;
    if (duplex != 1 && !printers().CanDuplex(record().DeviceName)) return false;
    record().Duplex = duplex;
    return true;
}

bool SetColorMode(qint16 mode) {
    if (mode != 1 && mode != 2) return false;
    if (mode == 2 && !printers().CanColor(record().DeviceName)) return false;
    record().ColorMode = mode;
    return true;
}

bool SetCopies(qint16 copies) {
    if (copies < 1) return false;
    record().Copies = copies;
    return true;
}

bool SetOrientation(qint16 orientation) {
    if (orientation != 1 && orientation != 2) return false;
    record().Orientation = orientation;
    return true;
}

bool SetPaperBin(qint16 bin) {
    if (bin < 0) return false;
    record().PaperBin = bin;
    return true;
}

bool SetZoom(qint16 zoom) {
    if (zoom < 0) return false;
    record().Zoom = zoom;
    return true;
}

}  // namespace platform
