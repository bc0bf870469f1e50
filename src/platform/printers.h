#pragma once
// The platform's current printer: one program-wide record of the printer the program prints on,
// with the settings a document takes from it and gives to it. A new program starts on the
// built-in target "Файл PDF" (portrait, A4); the font fields start empty and zero, which the
// printing code reads as the map's font (the settings above this layer hold it).
//
// The record is plain data: the queues, their papers and the jobs are added to this layer with
// the printer dialogs and the spooler; until then "Файл PDF" is the only printer there is.

#include <QString>
#include <QtGlobal>

namespace platform {

inline const QString kPdfPrinterName = QStringLiteral("Файл PDF");

struct CurrentPrinter {
    QString DeviceName = kPdfPrinterName;
    qint16 Orientation = 1;  // 1 portrait, 2 landscape
    qint16 PaperSize = 9;    // the platform's paper code: 9 is A4
    QString FontName;        // empty: the map's font
    double FontSize = 0;     // points; 0: the map's font size
    bool FontBold = false;
    qint32 ForeColor = 0;    // RGB as red + green*256 + blue*65536
    bool FontTransparent = true;
    qint16 Page = 0;         // the page number of the job being printed, from 1; 0 when none
    int DotsPerInch = 600;   // the resolution a print job on this printer has
};

// The one record; tests reset it with ResetPrinter().
CurrentPrinter& printer();
void ResetPrinter();

}  // namespace platform
