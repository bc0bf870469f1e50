#pragma once
// FOD-1.1 exchange texts (".fo3"): a coordinate table and the contours of parcels and of an
// explication, written as keywords followed by bracketed groups. The reader fills its own point
// list and contours (the contours hold the list's point objects) and touches nothing of the
// project; a bad reference or value raises AppError naming the file and line.

#include <QList>
#include <QString>
#include <memory>

class tavPolygon;
class tavTochka;

class tavFOD {
public:
    // fileName names the file in messages.
    explicit tavFOD(QString fileName = QString());

    // Reads the whole text (lines joined by CR or any line breaks) into PolAll and polygons.
    void TextImport(const QString& text);

    // Every accepted point record of the coordinate table, in table order (kind 40).
    std::shared_ptr<tavPolygon> PolAll;
    // The contours in reading order: parcels (kind 0 then 30 for "_тип" 2, else 61) and the
    // first contour of each explication (40).
    QList<std::shared_ptr<tavPolygon>> polygons;

    // One point record: at least four fields separated by spaces, else tabs, CRs or LFs; null
    // when there are fewer.
    std::shared_ptr<tavTochka> GetTochka(QString record) const;

    // The bracketed group after the keyword (found at or after from, letter case ignored; an
    // empty keyword is found at from): its content without the outer brackets, trimmed; next is
    // the position after the closing bracket (the text's length when nothing was found).
    // contentAt receives the content's position in the text.
    static QString GetBlock(const QString& text, const QString& keyword, qsizetype from, qsizetype& next,
                            qsizetype* contentAt = nullptr);
    // The value of "key = value" up to the first blank, CR or LF.
    static QString GetKeyValue(const QString& text, const QString& key);
    // Runs of blanks, tabs and like line breaks cut to one.
    static void DelDoubleSpaces(QString& text);

private:
    QList<std::shared_ptr<tavPolygon>> GetKonturs(const QString& group, qsizetype groupAt);
    [[noreturn]] void Fail(qsizetype at, const QString& what) const;

    QString fileName_;
    QString text_;  // the text being read, for the line numbers of messages
};
