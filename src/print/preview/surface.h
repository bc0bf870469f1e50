#pragma once
// The drawing target of a preview document: one interface over the surfaces its drawing calls go
// to. Each surface keeps the state the drawing calls use (position, unit, pen, fill and font) and
// paints with it on its device:
// - PageImageSurface: the preview page, an image of the whole page at the screen's resolution;
// - PrinterSurface: a print job's page, or, for a page outside the printed range, a discard
//   device with the job's resolution that measures like the printer and keeps nothing.
// Positions and sizes are in the surface's ScaleMode units from the page's top-left corner; the
// pen width (DrawWidth) is in device pixels. Colours are RGB as red + green*256 + blue*65536.

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QSaveFile>
#include <QSizeF>
#include <QString>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPdfWriter;
namespace platform {
class PrintJob;
}

namespace PrintPreviewSurfaces {

// A colour given as red + green*256 + blue*65536.
QColor ToColor(qint32 colour);

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // The state the drawing calls use.
    double CurrentX = 0;
    double CurrentY = 0;
    qint16 DrawWidth = 1;
    qint16 DrawStyle = 0;   // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible
    qint32 DrawMode = 13;   // copy pen
    qint16 FillStyle = 1;   // 0 solid, 1 transparent
    qint32 FillColor = 0;
    qint32 ForeColor = 0;
    bool FontTransparent = true;
    QFont Font;

    qint32 ScaleMode() const { return scaleMode_; }
    void setScaleMode(qint32 mode);  // raises 13 for a code outside 1..7

    // The device's resolution in dots per inch.
    virtual double DpiX() const = 0;
    virtual double DpiY() const = 0;
    // The surface's size in twips.
    virtual double WidthTwips() const = 0;
    virtual double HeightTwips() const = 0;

    // Twips per unit of the code on this surface (pixels are its device dots).
    double TwipsPerUnit(qint32 code, bool horizontal) const;
    // A length from one unit to another on this surface, unrounded.
    double Convert(double value, qint32 from, qint32 to, bool horizontal) const;
    // Device dots of a position or length in ScaleMode units.
    double ToDotsX(double v) const { return v * TwipsPerUnit(scaleMode_, true) / TwipsPerUnit(3, true); }
    double ToDotsY(double v) const { return v * TwipsPerUnit(scaleMode_, false) / TwipsPerUnit(3, false); }

    // A text's width and line height in the current font, ScaleMode units.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // TextWidth of a line about to be written: it keeps the line shaped, and Print writes that
    // text in that font from the same shaping instead of shaping it again. On the preview page a
    // line whose words were all shaped before, in the same font and beside the same neighbours,
    // is put together from those words' glyphs instead (see ComposeLine).
    double LineWidth(const QString& text);
    // Forgets the words' glyphs kept for composing lines (a new document).
    void ForgetWords();

    // A run of text about to be broken into lines, its characters numbered from 0. On the preview
    // page, once a font's lines are seldom put together from known words, a stretch of the run
    // (a kilobyte or so, from a line's start to a blank) is shaped once, and its lines are
    // measured and drawn as lines of that shaping instead of being shaped one by one (see
    // surface_run.cpp). BeginRun answers the run it replaces (a header drawn while a paragraph
    // breaks its lines), EndRun takes that back.
    QString BeginRun(const QString& text);
    void EndRun(const QString& outer);
    // LineWidth of the run's characters a..b-1, a the start of a line.
    double RunLineWidth(qsizetype a, qsizetype b);
    // The width of the run's characters a..b-1 written as a line of their own, a the start of
    // the line being found, taken from the stretch shaped last; nothing where it cannot tell it.
    std::optional<double> RunWidth(qsizetype a, qsizetype b);
    // Where lines come from when their words are not all known: the run's stretches once words
    // seldom repeat (Mixed), or always one of the two ways, to compare them.
    enum class LineSource { Mixed, Shaped, Run };
    LineSource lineSource = LineSource::Mixed;
    // Lines drawn as lines of a stretch of their run (a figure for tests and benchmarks).
    qint64 runLines = 0;

    // Writes the text with the top of its cell at (CurrentX, CurrentY); with a line end the
    // position moves to the start of the next line (CurrentX 0), without one it moves right by
    // the text's width. An empty text makes a font change take effect and moves nothing.
    void Print(const QString& text, bool lineEnd);
    // A straight line with the current pen (ForeColor, DrawWidth, DrawStyle).
    void Line(double x1, double y1, double x2, double y2);
    // A filled rectangle in one colour, no outline.
    void FillRect(double x, double y, double width, double height, qint32 colour);
    // Clears the surface to white; the position goes to (0, 0).
    virtual void Cls();

    // Paints in device pixels with the device's painter, its state saved around the call; false,
    // and nothing painted, when the surface has no active painter.
    bool Paint(const std::function<void(QPainter&)>& draw);
    // Keeps the painter begun from Hold to its Release, so that a drawing session of the renderer
    // and the surface's own calls share it; nullptr, and nothing held, when there is no page.
    QPainter* Hold();
    void Release();
    // The pen of ForeColor, DrawWidth and DrawStyle (none for 5; 6 draws solid) and the brush of
    // FillStyle and FillColor (0 solid, 1 none, 2 to 7 the hatches: horizontal, vertical, "/",
    // "\", cross, diagonal cross).
    QPen CurrentPen() const;
    QBrush CurrentBrush() const;
    // The current font's metrics at the device's resolution.
    QFontMetricsF Metrics() const;
    // A print job's page or its discard device: raster operations do not exist there.
    virtual bool IsPrinter() const { return false; }

protected:
    // The painter of the device, begun; nullptr when there is nothing to paint on.
    virtual QPainter* Painter() = 0;
    virtual void DonePainting() {}
    // The painter a text line is written with, and its end: a surface may keep it for the next.
    virtual QPainter* TextPainter() { return Painter(); }
    virtual void DoneText() { DonePainting(); }
    virtual const QPaintDevice* MetricsDevice() const = 0;
    // An opaque fill of the rectangle (device pixels) is about to be painted.
    virtual void Covering(const QRectF& dots) { (void)dots; }
    // Lines may be composed from their words' glyphs: the device is a raster image.
    virtual bool ComposesLines() const { return false; }

    int holds_ = 0;  // Hold calls not yet released

private:
    qint32 scaleMode_ = 1;
    mutable std::optional<QFontMetricsF> fontMetrics_;
    mutable QFont metricsFont_;
    mutable int metricsDpiX_ = 0, metricsDpiY_ = 0;
    // The line LineWidth measured last.
    struct ShapedLine {
        QString text;
        QFont font;
        std::unique_ptr<QTextLayout> layout;
    };
    ShapedLine shaped_;

    // The glyphs of a word, or of a blank between two words, as a shaped line placed them: one
    // font, positions in 1/64 pixel from the word's origin on the baseline, and its advance.
    struct WordGlyphs {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPoint> at;
        int advance = 0;
    };
    // The words shaped in one font at one resolution, keyed as ComposeLine looks them up.
    struct FontWords {
        QFont font;
        int dpiX = 0, dpiY = 0;
        int ascent = -1;  // the lines' ascent, 1/64 pixel
        // Lines tried and put together, and lines passed by: where words seldom repeat, only
        // every eighth line is tried and teaches its words, so that trying costs little.
        int tried = 0, composed = 0, passed = 0;
        bool Seldom() const { return tried > 16 && composed * 4 < tried; }
        bool Pass() { return Seldom() && ++passed % 8 != 0; }
        QHash<QString, WordGlyphs> words;
        QHash<quint64, WordGlyphs> blanks;
    };
    // A stretch of the run in one layout, whose lines are laid one after another as the run's
    // lines are found: the line being laid starts at the run's character `start`, and its layout
    // ends before `laid` (its trailing blank not counted; -1 not laid yet).
    struct RunStretch {
        bool valid = false;
        qsizetype from = 0, to = 0;
        QFont font;
        int dpiX = 0, dpiY = 0;
        std::unique_ptr<QTextLayout> layout;
        int line = 0;
        qsizetype start = 0, laid = -1;
        QList<char16_t> scripts;
    };
    // Facts of a font at a resolution that no document changes: whether a character's glyph
    // stands beside a blank as it stands alone (see EdgeStands).
    struct FontFacts {
        QFont font;
        int dpiX = 0, dpiY = 0;
        QHash<quint64, bool> edges;
    };
    // The line LineWidth put together last: its words and blanks in order (they stay in place
    // until words are learned, which only a line that could not be put together does), or the
    // run's characters a..e-1 as a line of the stretch.
    struct ComposedLine {
        bool valid = false;
        QString text;
        const FontWords* words = nullptr;
        QList<const WordGlyphs*> pieces;
        int advance = 0;
        const RunStretch* stretch = nullptr;
        qsizetype a = 0, e = 0;
    };
    FontWords* WordsOfFont(bool create);
    bool ComposeLine(const QString& text);
    void LearnWords(const QString& text, const QTextLayout& layout);
    void DrawComposed(QPainter& p, QPointF at, double ascent);
    double ShapedWidth(const QString& text);
    bool RunLineText(qsizetype a, qsizetype b);
    bool Stretch(qsizetype a, qsizetype b, bool begin);
    bool LineAt(qsizetype a);
    bool Lay(qsizetype b);
    bool RunLine(qsizetype a, qsizetype b, int& advance);
    bool DrawRunLine(QPainter& p, QPointF at, double ascent);
    FontFacts& Facts();
    bool EdgeStands(bool start, qsizetype i, qsizetype a, qsizetype b);
    QString run_;
    RunStretch stretch_;
    std::vector<std::unique_ptr<FontFacts>> facts_;
    std::vector<std::unique_ptr<FontWords>> fontWords_;
    FontWords* lastWords_ = nullptr;
    ComposedLine composed_;
    QList<qsizetype> bounds_;
    QList<char16_t> scripts_;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
    QString key_;  // reused for the keys of the words looked up
};

// The preview page: an image of widthTwips × heightTwips at the given resolution.
class PageImageSurface : public DrawingSurface {
public:
    explicit PageImageSurface(double dpi = 96);
    // Makes the page image of the size (twips), its pixels not yet cleared (the page's background
    // covers them); a side above 20 000 pixels is refused with an error and the surface keeps
    // its image.
    void Resize(double widthTwips, double heightTwips);
    QImage& Image() {
        EndText();
        Whiten();
        return image_;
    }
    const QImage& Image() const {
        EndText();
        Whiten();
        return image_;
    }
    // The page as it stands, for keeping: it shares the pixels until either side is drawn on
    // again (a page being drawn on by a held painter is copied).
    QImage Snapshot();

    double DpiX() const override { return dpi_; }
    double DpiY() const override { return dpi_; }
    double WidthTwips() const override { return widthTwips_; }
    double HeightTwips() const override { return heightTwips_; }
    void Cls() override;

    static constexpr int kMaxSide = 20000;

protected:
    QPainter* Painter() override;
    void DonePainting() override;
    QPainter* TextPainter() override;
    void DoneText() override;
    const QPaintDevice* MetricsDevice() const override;
    void Covering(const QRectF& dots) override;
    bool ComposesLines() const override;

private:
    // Cls whitens the page when it is next drawn on or read, unless the first thing drawn is a
    // fill covering every pixel (the page's background), which makes whitening it first waste.
    void Whiten() const;
    // Ends the painter the last text lines left begun.
    void EndText() const;
    mutable bool whitePending_ = false;
    double dpi_;
    double widthTwips_ = 0;
    double heightTwips_ = 0;
    mutable QImage image_;
    QImage metrics_;  // a 1 × 1 image of the resolution, for measuring before the page exists
    mutable std::optional<QPainter> painter_;
    // The painter is the one text lines left begun, kept for the next line only: anything else
    // drawn begins a painter of its own.
    mutable bool textPainter_ = false;
};

// A device that paints nothing and measures as a page of the given size and resolution: the
// pages a print job leaves out are drawn on it, so that they cost nothing and measure alike.
class DiscardDevice : public QPaintDevice {
public:
    DiscardDevice();
    ~DiscardDevice() override;
    void SetMetrics(QSizeF sizeMillimetres, int dpi);
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<QPaintEngine> engine_;
    QSizeF size_{210, 297};
    int dpi_ = 600;
};

// One print job: a paged device, its next page, its end and its abandonment.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual QPaintDevice* Device() = 0;
    virtual int Dpi() const = 0;
    // The job's next page.
    virtual void NewPage() = 0;
    // Ends the job: the printed pages go out. False when the device failed.
    virtual bool Finish() = 0;
    // Abandons the job: nothing goes out.
    virtual void Abort() = 0;
    // Why Finish answered false, in Russian; empty when the device gave no reason.
    virtual QString FailureText() const { return {}; }
    // The file the job writes (a PDF); empty for a printer's queue.
    virtual QString OutputFile() const { return {}; }
};

// A job of the platform's printers (a queue, or a PDF file) as the surfaces take it.
class PlatformPrintJob : public PrintJob {
public:
    PlatformPrintJob(std::unique_ptr<platform::PrintJob> job, int dpi);
    ~PlatformPrintJob() override;
    QPaintDevice* Device() override;
    int Dpi() const override { return dpi_; }
    void NewPage() override;
    bool Finish() override;
    void Abort() override;
    QString FailureText() const override;
    QString OutputFile() const override;

private:
    std::unique_ptr<platform::PrintJob> job_;
    int dpi_;
};

// A job into a PDF file: written to a temporary file beside it and put in place only when the
// job finishes, so an abandoned job leaves no file and an old file of the name stays whole.
class PdfPrintJob : public PlatformPrintJob {
public:
    // The page size in millimetres as it lies (landscape when wider than high), the resolution
    // in dots per inch.
    PdfPrintJob(const QString& path, QSizeF pageMillimetres, int dpi, const QString& title = QString());
};

// The printer: pages of the job in progress, or the discard device while the page being
// composed is not printed (or no job is open). The painter of a job stays begun from its first
// page to its end, since ending it ends the document.
class PrinterSurface : public DrawingSurface {
public:
    PrinterSurface();
    ~PrinterSurface() override;

    // The resolution and page a job would have: the discard device measures so.
    void SetPage(QSizeF pageMillimetres, int dpi);

    // Opens the job and makes its first page the one drawn on.
    void BeginJob(std::unique_ptr<PrintJob> job);
    bool HasJob() const { return job_ != nullptr; }
    // Pages of the job so far (the one being drawn counted).
    int JobPages() const { return jobPages_; }
    // The job's next page becomes the one drawn on.
    void NextJobPage();
    // The page being composed is not printed: its drawing goes to the discard device.
    void Discard();
    bool Discarding() const { return discarding_; }
    // Ends the job normally (raises when the device failed) or abandons it.
    void FinishJob();
    void AbortJob();
    // The file the last finished job wrote; empty after a printer's job, or while a job is open.
    QString WrittenFile() const { return writtenFile_; }

    double DpiX() const override;
    double DpiY() const override;
    double WidthTwips() const override;
    double HeightTwips() const override;
    void Cls() override;
    bool IsPrinter() const override { return true; }

protected:
    QPainter* Painter() override;
    const QPaintDevice* MetricsDevice() const override;

private:
    DiscardDevice discard_;
    QSizeF pageMillimetres_{210, 297};
    QPainter discardPainter_;
    std::unique_ptr<PrintJob> job_;
    QPainter jobPainter_;
    int jobPages_ = 0;
    bool discarding_ = true;
    QString writtenFile_;
};

}  // namespace PrintPreviewSurfaces
