#pragma once
// Point catalogues of other programs: the blank-separated ".kat"/".top" catalogues (with the
// contour description file ".abr" beside a ".top") and GeoMetr's fixed-column ".txt" tables.
//
// The readers build their own objects and touch nothing of the project: a file that fails part
// way adds nothing. A failure raises AppError whose description names the file and the line
// ("Файл a.kat, строка 12: ...").

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

class tavPolygon;

namespace Exchange {

// What a ".kat"/".top" catalogue gave.
struct KatTopData {
    // The catalogue's points in file order, named as the file names them ("/TS:" applied, the
    // import-name rule only where the reader was asked to apply it).
    std::shared_ptr<tavPolygon> points;
    // A copy of every point marked "/K:".
    std::shared_ptr<tavPolygon> marked;
    // One entry per point renamed by "/TS:": the name of characters 1-9, CR LF, the new name.
    QStringList renames;
};

// Reads a catalogue a line at a time (blank lines are passed over). fileName names the file in
// messages. With importNames, each point read is named by the import-name rule (SetNameImport)
// at once, as TochkiNameImport over the points would name them afterwards; the marked points'
// copies keep their names as read.
class KatTopReader {
public:
    explicit KatTopReader(const QString& fileName, bool importNames = false);
    // The line numbered lineNo, from 1.
    void Line(QStringView text, qsizetype lineNo);
    // The same for a line's bytes when it is a plain one (ASCII characters from the blank on, no
    // mark, a name, code, X and Y that read without a message): answers false, with nothing
    // read, for any other line, which the caller then hands to Line decoded.
    bool PlainLine(QByteArrayView bytes);
    // What the lines gave.
    KatTopData Take() { return std::move(data_); }

private:
    QString fileName_;
    bool importNames_ = false;
    KatTopData data_;
};

// The same over the lines of a text.
KatTopData ReadKatTop(const QStringList& lines, const QString& fileName);

// Reads a GeoMetr table from the file's text (lines joined by CR): the rows after "Высота H",
// each with the import-name rule applied.
std::shared_ptr<tavPolygon> ReadGeoMetr(const QString& text, const QString& fileName);

// The new name of the catalogue point whose old name, read as a whole number, is number; ""
// when none. Entries whose old name is not a whole number are passed over.
QString AbrNameByNumber(const QStringList& renames, qint32 number);

// What a contour description file gave: one contour per object (kinds from the codes, not yet
// named), the set of the marked points last when it has any, and the objects dropped for having
// fewer than two points.
struct AbrData {
    QList<std::shared_ptr<tavPolygon>> contours;
    int dropped = 0;
};
AbrData ReadAbr(const QStringList& lines, const KatTopData& catalogue);

// The description file beside a ".top": the same name with the extension "abr" in any letter
// case; empty when there is none.
QString AbrPathOf(const QString& topPath);

}  // namespace Exchange
