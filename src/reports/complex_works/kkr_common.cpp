// What the two complex-works workbooks share.

#include "reports/complex_works/kkr_common.h"

#include "common/engineers.h"
#include "common/lists.h"
#include "common/office_text.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/document.h"
#include "model/polygon/polygon.h"
#include "platform/error.h"
#include "reports/office/office_layer.h"
#include "reports/text_part_frame.h"

namespace kkr {

QString FillTextPartSheet(const TextPart& part, int section, bool inWorkbook, std::unique_ptr<office::Workbook>& book) {
    const QString key = part.key(section);
    try {
        office::Sheet* sheet = nullptr;
        if (inWorkbook) {
            sheet = Servis::OfficeGetSheet(book.get(), 1, true, key);
        } else {
            book = Servis::OfficeOpenWorkbook(sheet, 1, QString::fromLatin1(part.templateName), 0, key);
            if (!book) return QString();
            part.rebuild(false);
        }
        part.fill(section, sheet);
        if (inWorkbook) return QString();
        for (int j = part.sections - 1; j >= 0; --j)
            if (j != section) tavOffice::DeleteSheet(book.get(), part.key(j));
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        return reports::FinishAfterError(book, e);
    }
}

QString MakeTextPart(const TextPart& part) {
    std::unique_ptr<office::Workbook> book = reports::StartTextPart(QString::fromLatin1(part.templateName));
    if (!book) return QString();
    try {
        part.rebuild(true);
        const auto deleted = part.deletion();
        for (int j = 0; j < part.sections; ++j) {
            if (deleted(j)) {
                tavOffice::DeleteSheet(book.get(), part.key(j));
                continue;
            }
            const QString written = FillTextPartSheet(part, j, true, book);
            // The section failed: its error path has written what there was.
            if (!book) return written;
        }
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        return reports::FinishAfterError(book, e);
    }
}

QString At(const char* column, int row) { return QString::fromLatin1(column) + QString::number(row); }

QString DocumentText(const QString& line) {
    if (line.isEmpty()) return QString();
    tavDocument document;
    document.Import(line);
    return document.StringToTxt(false, true, false);
}

void WriteEngineer(office::Sheet* sheet, int engineer, int first, const EngineerCells& cells) {
    const auto& e = Servis::engineers();
    const size_t k = engineer >= 0 && engineer < Servis::kKISlots ? size_t(engineer) : 0;
    qint32 slot = qint32(k);
    Servis::SetCellValue(sheet, first, cells.personColumn, Servis::KIFio(slot));
    Servis::SetCellValue(sheet, first + 1, cells.personColumn, e.strKIsnils[k]);
    Servis::SetCellValue(sheet, first + 2, cells.personColumn, e.strKItelefon[k]);
    Servis::SetCellValue(sheet, first + 4, 1, e.strKIadresa[k] + QStringLiteral(", ") + e.strKIemail[k]);
    Servis::SetCellValue(sheet, first + 6, 1, e.strKIsro[k]);
    Servis::SetCellValue(sheet, first + cells.numberOffset, cells.numberColumn,
                         cells.sroNumber ? e.strKIsroNumber[k] : e.strKIreestr[k]);
    const QString organisation =
        tavOffice::IsTextFilled(e.strKIooo[k]) ? e.strKIooo[k] + u'\n' + e.strKIadresUr[k] : QString();
    Servis::SetCellText(sheet, first + cells.organisationOffset, 1, organisation);
}

int AdditionalEngineers(office::Sheet* sheet, int first, int rows, int dataOffset,
                        const std::function<void(int, int)>& fill) {
    if (!Servis::HasAdditionalKI()) return 0;
    const QStringList marks = Servis::project().strKIadditional.split(u'\t');
    const int current = Servis::CurrentKIIndex();
    int c = 0;
    for (int i = 1; i <= Servis::kKISlots && i <= marks.size(); ++i) {
        if (marks[i - 1].trimmed() != u"ю" || i - 1 == current) continue;
        ++c;
        const int at = first + rows * c;
        reports::CopyBlock(sheet, first, rows, at);
        fill(i - 1, at + dataOffset);
    }
    return c;
}

Progress::Progress(qsizetype count) : n_(count) { Servis::ProgressStart(); }
Progress::~Progress() { Servis::ProgressEnd(); }
void Progress::Step(qsizetype i) const { Servis::ProgressValue(float(i) / float(n_) * 100.0f); }

QString CharacteristicText(const tavPolygon& contour) {
    return contour.Harakteristika.size() > 1 ? tavOffice::TextLF(contour.Harakteristika) : QString();
}

}  // namespace kkr
