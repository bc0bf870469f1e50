// The area statement: the table of one contour, sheet 1, the kind sheets and the two entries.

#include "reports/statements/ved_excel.h"

#include "common/engineers.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/documents/doc_readiness.h"
#include "model/polygon/polygon.h"
#include "reports/office/office_layer.h"
#include "reports/statements/ved_rows.h"

namespace VedExcel {

namespace {

QString Cell(const char* column, int row) { return QLatin1String(column) + QString::number(row); }

office::Sheet* FooterSheet(office::Workbook* book) { return Servis::OfficeGetSheet(book, 6, false, QString()); }

}  // namespace

QString AddressText() {
    const auto& address = Servis::project().objAddress;
    return address ? address->StringToTxt(true, true, true) : QString();
}

int AddVedRows(office::Sheet* sheet, const tavPolygon& contour, int p, bool minutes) {
    const VedRowsTable t = VedRows(contour, minutes);
    for (size_t k = 0; k < t.rows.size(); ++k) {
        for (int c = 0; c < 5; ++c) {
            const QVariant& v = t.rows[k][size_t(c)];
            // The length, X and Y are numbers rounded by the rounding setting.
            if (!v.isNull()) tavOffice::SetCellNumber(sheet, p + 2 + int(k), c + 1, v, tavOffice::RoundingDecimals());
        }
    }
    for (int offset : t.separators) Servis::MergeCells(sheet, Cell("A", p + offset), Cell("E", p + offset));
    const int L = p + t.last;
    Servis::RangeBorders(sheet, Cell("A", p + 2), Cell("E", L), false, false, true, true, true);
    // Every row of the table centred alike, the first too (a template may style its first row alone).
    tavOffice::SetHorAlign(sheet, Cell("A", p + 2), Cell("E", L), 2);
    const double area = Servis::RoundBySetting(contour.TAVdbl(), 3);
    bool open = false;
    const double perimeter = Servis::RoundBySetting(contour.Perimetr(open, true), 3);
    const int line = L + 1;
    Servis::SetCellValue(sheet, line, 1,
                         QStringLiteral(" Площадь: ") + Servis::NumText(area) + QStringLiteral(" кв.м.        Периметр: ") +
                             Servis::NumText(perimeter) + QStringLiteral(" м."));
    Servis::ScaleRowHeight(sheet, line, 1.2);
    Servis::MergeCells(sheet, Cell("A", line), Cell("E", line));
    tavOffice::SetFontBold(sheet, Cell("A", line), Cell("E", line + 2), 1);
    tavOffice::SetHorAlign(sheet, Cell("A", line), Cell("E", line + 2), 1);
    tavOffice::SetFontSize(sheet, Cell("A", line), Cell("E", line + 2), 10);
    return L;
}

void FillVedSheet(office::Workbook* book, const tavPolygon& contour) {
    office::Sheet* sheet = Servis::OfficeGetSheet(book, 1, true, QString());
    Servis::SetCellValue(sheet, 2, 1, AddressText());
    const int L = AddVedRows(sheet, contour, 2, false);
    office::Sheet* footer = FooterSheet(book);
    Servis::CopyRows(sheet, 1, 3, L + 2, footer);
    Servis::SelectCell(sheet, 2, 1);
}

quint8 VedKind(const tavPolygon& contour) {
    if (contour.TipPod == 45 || contour.TipPod == 50) return 5;
    return contour.IsStroenie(true) ? 2 : 0;
}

void FillVedKindSheet(office::Workbook* book, quint8 kind, const OrderedCollection<std::shared_ptr<tavPolygon>>& list) {
    office::Sheet* sheet = Servis::OfficeGetSheet(book, kind, true, QString());
    Servis::SetCellValue(sheet, 2, 1, AddressText());
    int row = 3, count = 0;
    double total = 0;
    const qsizetype m = list.Count();
    for (qsizetype i = 1; i <= m; ++i) {
        const auto& c = list.Item(i);
        if (c && c->ToDoc && VedKind(*c) == kind) {
            ++count;
            Servis::SetCellValue(sheet, row, 1, c->Name);
            Servis::ScaleRowHeight(sheet, row, 1.2);
            if (row + 1 != 4) {
                office::Sheet* same = sheet;
                Servis::CopyRows(sheet, 4, 4, row + 1, same);
            }
            const int L = AddVedRows(sheet, *c, row, false);
            total += Servis::RoundBySetting(c->TAVdbl(), 3);
            row = L + 3;
        }
        Servis::ProgressValue(float((kind - 1) / 5.0 * 100 + (double(i) / double(m)) * 100 / 5));
    }
    if (count >= 1) {
        Servis::SetCellValue(sheet, row, 1, QStringLiteral(" Итого: ") + Servis::NumText(total) + QStringLiteral(" кв.м."));
        office::Sheet* footer = FooterSheet(book);
        Servis::CopyRows(sheet, 1, 3, row + 1, footer);
    }
    Servis::SelectCell(sheet, 2, 1);
}

QString MakeVed() {
    const qsizetype idx = Servis::FirstUchToDoc();
    office::Sheet* sheet = nullptr;
    auto book = Servis::OfficeOpenWorkbook(sheet, 6, QString::fromLatin1(kTemplateVed), 0);
    if (!book) return QString();
    // The footer carries the engineer; a placeholder written in another case stays.
    QString signer = Servis::GetCellValue(sheet, 1, 3).toString();
    signer.replace(QStringLiteral("SOTRUDNIK"), Servis::KIInitialsSurname(), Qt::CaseSensitive);
    Servis::SetCellValue(sheet, 1, 3, signer);
    const auto& pr = Servis::project();
    if (idx > 0) {
        const auto parcel = pr.collPolygonsUch.Item(idx);
        FillVedSheet(book.get(), *parcel);
        const OrderedCollection<std::shared_ptr<tavPolygon>> none;
        const auto& list = parcel->Chasti ? *parcel->Chasti : none;
        FillVedKindSheet(book.get(), 2, list);
        FillVedKindSheet(book.get(), 5, list);
    } else {
        FillVedKindSheet(book.get(), 2, pr.collPolygons);
        FillVedKindSheet(book.get(), 5, pr.collPolygons);
    }
    Servis::OfficeGetSheet(book.get(), 1, true, QString());
    return Servis::OfficeFinishWorkbook(book, 1, QString());
}

}  // namespace VedExcel

namespace VedWord {

QString MakeVedActive(const tavPolygon& contour) {
    office::Sheet* sheet = nullptr;
    auto book = Servis::OfficeOpenWorkbook(sheet, 1, QString::fromLatin1(VedExcel::kTemplateVed), 0);
    if (!book) return QString();
    Servis::SetCellValue(sheet, 2, 1, VedExcel::AddressText());
    Servis::ScaleRowHeight(sheet, 2, 1.2);
    VedExcel::AddVedRows(sheet, contour, 2, false);
    Servis::SelectCell(sheet, 2, 1);
    return Servis::OfficeFinishWorkbook(book, 1, QString());
}

}  // namespace VedWord
