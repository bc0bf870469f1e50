#pragma once
// A started preview document at 96 dpi on the built-in printer, a recorder of what it tells its
// host, and PDF pages read back with poppler-utils.

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "platform/printers.h"
#include "print/preview/document.h"

namespace preview_test {

inline std::unique_ptr<PrintPreviewDocument> StartedDocument() {
    platform::ResetPrinter();
    auto doc = std::make_unique<PrintPreviewDocument>(96);
    doc->Initialize();
    return doc;
}

// Every key told, in order.
struct Told {
    QStringList keys;
    explicit Told(PrintPreviewDocument& doc) {
        QObject::connect(&doc, &PrintPreviewDocument::PropertyChanged, [this](const QString& k) { keys << k; });
    }
};

// Printing from now on goes into a PDF file, every page.
inline void PrintIntoPdf(PrintPreviewDocument& doc, const QString& path) {
    doc.setJobFactory([path](QSizeF mm, int dpi, const QString& title) {
        return std::make_unique<PrintPreviewSurfaces::PdfPrintJob>(path, mm, dpi, title);
    });
    doc.setSendToPrinter(true);
    doc.setToPage(0);
}

// Runs a tool and answers what it wrote; a failure fails the test.
inline QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Page n of the PDF at 254 dpi (ten pixels a millimetre), grey, written into the folder.
inline QImage PdfPage(const QString& path, int n, const QString& folder) {
    const QString prefix = folder + QStringLiteral("/page%1").arg(n);
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                     QString::number(n), QStringLiteral("-l"), QString::number(n), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

inline bool Dark(QRgb c) { return qGray(c) < 128; }

// The columns of dark pixels in a row (or the rows of dark pixels in a column), each run of
// neighbours given by its middle.
inline QList<double> DarkRuns(const QImage& img, int fixed, bool alongRow) {
    QList<double> runs;
    const int n = alongRow ? img.width() : img.height();
    int start = -1;
    for (int i = 0; i <= n; ++i) {
        const bool dark = i < n && Dark(alongRow ? img.pixel(i, fixed) : img.pixel(fixed, i));
        if (dark && start < 0) start = i;
        if (!dark && start >= 0) {
            runs << (start + i - 1) / 2.0;
            start = -1;
        }
    }
    return runs;
}

}  // namespace preview_test
