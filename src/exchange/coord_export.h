#pragma once
// The coordinate exports to other programs' text files: the point catalogue of the active
// contour, the CSV/TXT/ТехноКад/QNT lists, the MapInfo MIF/MID pairs and the MET file of the
// Панорама GIS. Every file goes through Exchange::WriteText (Windows-1251, atomic, replacing an
// older file); a failed write raises AppError and leaves the files written before it.
//
// The coordinate system of a WGS-84 list is chosen by the caller beforehand; nothing here asks.
// Folders end with "/". Within one run no file replaces another: a repeated name takes "_2",
// "_3"… before its extension, and a name is cut to what the file system takes.

#include <QHash>
#include <QString>

class tavPolygon;
class tavTochka;

namespace Exchange {

// ---- The point catalogue
// A ".kat" line: the name's first 9 characters in 10, "100", X in 12 and Y in 13 characters
// right-aligned (a longer number whole after one blank, never cut), the height 0 in 12.
QString KatLine(const tavTochka& objTochka);
// Name TAB X TAB Y at full precision.
QString TabLine(const tavTochka& objTochka);
// The file's text for the path: catalogue lines when it ends in "kat" (any letter case), else
// TAB lines; each line ends in CR LF.
QString CatalogueText(const tavPolygon& pol, const QString& path);

// ---- File names
// The stem cut (at a character) until stem + tail fit a file name in UTF-8 with the atomic save's
// temporary name beside it (235 bytes); an empty, blank or dot-only stem is "_".
QString FitFileName(const QString& stem, const QString& tail);
// The names given out in one run.
class ExportNames {
public:
    // A free stem for stem + ext in this run: the fitted stem, else with "_2", "_3"… (letter
    // case ignored, as on the engineers' Windows machines).
    QString Take(const QString& stem, const QString& ext);

private:
    QHash<QString, int> taken_;
};

// ---- CSV, TXT, ТехноКад, QNT (menu items 1 and 3)
// Writes one file per contour into folder by the settings; the number of files written (with
// write false, the number it would write, writing nothing).
int SaveEGRZ(int index, const QString& folder, bool write = true);

// ---- MapInfo
struct MifExtent {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};
// The MIF header of the project's extent (lines ended by CR).
QString MifHeader(const MifExtent& extent);
// Writes folder + name + ".MIF" (header + body with every "," as ".") and ".MID" when the body
// is not empty; false when it is.
bool SaveMifMid(const QString& folder, const QString& body, const QString& mid, const QString& header, const QString& name);
// The export: one pair per contour (blnMifMid) or one pair named after the project ("Экспорт"
// when it has no name). The number of pairs written (with write false, the number it would write).
int SaveMapInfo(const QString& folder, const MifExtent& extent, const QString& projectName, bool write = true);

// ---- MET
// The whole file's text ("MET", "BEGIN", the records, "END").
QString PanCadText();

}  // namespace Exchange
