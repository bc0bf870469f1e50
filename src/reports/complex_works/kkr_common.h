#pragma once
// What the two complex-works workbooks share: cell names, a document's line as text, the blocks
// of the cadastral engineers on their title sheets and a contour's characteristic.

#include <QString>
#include <functional>
#include <memory>

#include "reports/office/workbook.h"

class tavPolygon;

namespace kkr {

// The frame of a complex-works workbook: its template, its keyed sections, the lists it reads
// (rebuilt for the whole workbook, wholeReport true, or for one section), which sections the
// whole workbook deletes (asked once, after the lists are rebuilt) and the section writers.
struct TextPart {
    const char* templateName;
    int sections;
    std::function<QString(int section)> key;
    std::function<void(bool wholeReport)> rebuild;
    std::function<std::function<bool(int section)>()> deletion;
    std::function<void(int section, office::Sheet* sheet)> fill;
};
// The whole workbook; the path written, empty when nothing was.
QString MakeTextPart(const TextPart& part);
// One section inside book, or (inWorkbook false) a workbook of its own; as VedKKR::FillKKRSheet.
QString FillTextPartSheet(const TextPart& part, int section, bool inWorkbook, std::unique_ptr<office::Workbook>& book);

QString At(const char* column, int row);

// The document of a stored record line on one line; empty for an empty line.
QString DocumentText(const QString& line);

// Where an engineer block puts what the two layouts place differently: the column of the name,
// SNILS and telephone, the row (from the block's data row) and column of the registry number,
// whether that number is the one in the self-regulating organisation's register, and the row of
// the organisation's name and address.
struct EngineerCells {
    int personColumn;
    int numberOffset;
    int numberColumn;
    bool sroNumber;
    int organisationOffset;
};
void WriteEngineer(office::Sheet* sheet, int engineer, int first, const EngineerCells& cells);

// The additional engineers chosen for the project other than the one in force: for the c-th, the
// template's block of `rows` rows from `first` is inserted and copied at first + c * rows, and
// fill(engineer, that row + dataOffset) writes it. The number of blocks added.
int AdditionalEngineers(office::Sheet* sheet, int first, int rows, int dataOffset,
                        const std::function<void(int engineer, int dataRow)>& fill);

// The main window's progress bar over a list of n items, hidden at the end.
class Progress {
public:
    explicit Progress(qsizetype count);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    // After the i-th item.
    void Step(qsizetype i) const;

private:
    qsizetype n_;
};

// The characteristic of a contour: the stored text with its line breaks as LF when longer than one
// character, else empty.
QString CharacteristicText(const tavPolygon& contour);

}  // namespace kkr
