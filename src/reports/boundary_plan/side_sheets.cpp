// The boundary plan's side documents: the scheme on the cadastral plan of territory, the boundary
// scheme with its coordinate catalogue and the register-error notice.

#include "reports/boundary_plan/side_sheets.h"

#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/services/old_data.h"
#include "model/polygon/polygon.h"
#include "platform/ui.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/office/office_layer.h"
#include "reports/placeholders.h"
#include "reports/text_part_frame.h"

namespace VedMP {

namespace {

const QString kMarker = QStringLiteral("#TABLE_MESSAGE_ERRORS#");

QString SideCell(const char* column, int row) { return QLatin1String(column) + QString::number(row); }

// Replaces the placeholders of a cell's text; a number, a date or an unchanged text stays as it
// is. The table marker the text holds (ReplaceTags).
QString FillCell(office::Sheet* sheet, int row, int column, const tavOffice::TagArguments& arguments,
                 QString* result = nullptr) {
    const QVariant value = Servis::GetCellValue(sheet, row, column);
    if (value.typeId() != QMetaType::QString) return QString();
    QString text = value.toString();
    if (text.isEmpty()) return QString();
    const QString before = text;
    const QString marker = tavOffice::ReplaceTags(text, arguments);
    if (result) *result = text;
    if (marker == kMarker) return marker;
    if (text != before) Servis::SetCellValue(sheet, row, column, text);
    return marker;
}

// The catalogue of the parcel at sheet row i + c: title, head, the rows of each contour.
void WriteCatalogue(office::Sheet* sheet, const tavPolygon& parcel, int i, int& c) {
    const int r = i + c;
    Servis::SetCellValue(sheet, r, 1, QStringLiteral("Каталог координат"));
    ++c;
    Servis::InsertRows(sheet, i + c, 1, false);
    Servis::UnmergeCells(sheet, SideCell("A", i + c), SideCell("D", i + c));
    Servis::SetCellValue(sheet, i + c, 1, QStringLiteral("№ точки"));
    Servis::SetCellValue(sheet, i + c, 2, QStringLiteral("Длина линии (м)"));
    Servis::SetCellValue(sheet, i + c, 3, QStringLiteral("X"));
    Servis::SetCellValue(sheet, i + c, 4, QStringLiteral("Y"));
    tavOffice::SetFontBold(sheet, SideCell("A", r), SideCell("D", i + c), 1);

    const bool mk = parcel.IsMK() && parcel.VneshKonturs && parcel.VneshKonturs->Count() > 0;
    PolygonList single;
    if (!mk) single.Add(std::const_pointer_cast<tavPolygon>(parcel.shared_from_this()));
    const PolygonList& contours = mk ? *parcel.VneshKonturs : single;
    // A row inserted below the rows written, merged across the catalogue once its rows follow.
    const auto titled = [&](const tavPolygon& k, const QString& title) {
        ++c;
        const int t = i + c;
        Servis::InsertRows(sheet, t, 1, false);
        AddCatalogRows(sheet, c, k, i);
        Servis::MergeCells(sheet, SideCell("A", t), SideCell("D", t), true, false);
        if (!title.isEmpty()) Servis::SetCellValue(sheet, t, 1, title);
    };
    for (const auto& k : contours) {
        if (!k) continue;
        if (mk) titled(*k, k->OboznT(false, false, false));
        else AddCatalogRows(sheet, c, *k, i);
        if (k->IsVnutrKonturs())
            for (const auto& inner : *k->VnutrKonturs)
                if (inner && inner->ToDoc) titled(*inner, QString());
    }
    tavOffice::SetHorAlign(sheet, SideCell("A", i), SideCell("D", i + c), 2);
    Servis::RangeBorders(sheet, SideCell("A", i), SideCell("D", i + c), false, false, true, true, true);
}

}  // namespace

QString MakeShemaKPT(std::unique_ptr<office::Workbook>& book, bool forCad, int* lastRow) {
    const reports::ZoneGapRemarks zoneGaps;  // points listed in a zone they lack, told at the end
    office::Sheet* sheet = nullptr;
    book = Servis::OfficeOpenWorkbook(sheet, 1, QString::fromLatin1(kTemplateShemaKPT), 0);
    if (!book) return QString();
    CollectDocContours(false);
    const auto& formed = *Servis::project().collPolygonsObr;
    int R = kShemaKPTBlockRow + kShemaKPTBlockHeight - 1;
    int B = kShemaKPTBlockRow;
    for (qsizetype i = 1; i <= formed.Count(); ++i) {
        int blocks = 0;
        KoorFlags flags;
        flags.areaHeader = true;
        AddKoorTable(sheet, formed.Item(i), R, B, int(i), blocks, QStringLiteral("C"), kShemaKPTBlockHeight, flags);
    }
    // Without a formed parcel the keys are filled all the same: the project's and the engineer's,
    // and empty texts for the parcel's.
    tavOffice::TagArguments arguments;
    arguments.contour = formed.Count() > 0 ? formed.Item(formed.Count()).get() : nullptr;
    arguments.emptyWhereNone = true;
    tavOffice::ReplaceInRange(sheet, R, 50, 1, 10, arguments);
    Servis::DeleteRow(sheet, R + 1);
    Servis::RangeGrid(sheet, SideCell("A", B), SideCell("C", R));
    if (lastRow) *lastRow = R;
    if (forCad) return QString();
    Servis::SelectCell(sheet, 1, 1);
    return Servis::OfficeFinishWorkbook(book, 1, QString());
}

QString MakeSchemaParcels() {
    office::Sheet* sheet = nullptr;
    auto book = Servis::OfficeOpenWorkbook(sheet, 1, QString::fromLatin1(kTemplateSchemaParcels), 0);
    if (!book) return QString();
    CollectDocContours(false);
    const auto& formed = *Servis::project().collPolygonsObr;
    const std::shared_ptr<tavPolygon> parcel = formed.Count() > 0 ? formed.Item(1) : nullptr;
    tavOffice::TagArguments arguments;
    arguments.contour = parcel.get();
    arguments.emptyWhereNone = true;  // no formed parcel yet: its keys are left empty
    int c = 0;
    for (int i = 1; i <= 50; ++i) {
        for (int column = 1; column <= 10; ++column) {
            QString text;
            FillCell(sheet, i + c, column, arguments, &text);
            if (!text.contains(QStringLiteral("#COORDINATES_LINES#"))) continue;
            // Without a formed parcel there is no catalogue: its place stays empty.
            if (parcel) WriteCatalogue(sheet, *parcel, i, c);
            else Servis::SetCellValue(sheet, i + c, column, QString());
        }
        tavOffice::AutoFitRow(sheet, i + c, false);
    }
    Servis::SelectCell(sheet, 1, 1);
    return Servis::OfficeFinishWorkbook(book, 1, QString());
}

QString MakeMessageErrors() {
    const reports::ZoneGapRemarks zoneGaps;  // points listed in a zone they lack, told at the end
    office::Sheet* model = nullptr;
    auto book = Servis::OfficeOpenWorkbook(model, 1, QString::fromLatin1(kTemplateMessageErrors), 0);
    if (!book) return QString();
    const QString S = Servis::OfficeSheetName(model);
    CollectDocContours(false);
    const auto& specified = *Servis::project().collPolygonsUtochn;
    int n = 0;
    office::Sheet* sheet = model;
    for (qsizetype idx = 1; idx <= specified.Count(); ++idx) {
        const auto& p = specified.Item(idx);
        PolygonList changed;
        bool hasOld = false;
        if (!p || !Servis::CollectChangedPolygons(p, changed, false, hasOld)) continue;
        ++n;
        const QString name = S + QString::number(n);
        tavOffice::CopySheet(book.get(), model, name);
        sheet = Servis::OfficeGetSheet(book.get(), 0, true, name);
        tavOffice::TagArguments arguments;
        arguments.contour = p.get();
        int tagRow = 0;
        for (int column = 1; column <= 10; ++column)
            for (int row = 1; row <= 50; ++row)
                if (FillCell(sheet, row, column, arguments) == kMarker) tagRow = row;
        if (tagRow == 0) continue;
        int R = tagRow - 1;
        int blocks = 0;
        KoorFlags flags;
        flags.oldNew = true;
        flags.noHeader = true;
        AddKoorTable(sheet, p, R, tagRow, int(idx), blocks, QStringLiteral("E"), 0, flags);
        Servis::MergeCells(sheet, SideCell("F", tagRow), SideCell("F", R));
        Servis::MergeCells(sheet, SideCell("G", tagRow), SideCell("G", R));
        Servis::SetCellValue(sheet, tagRow, 6, p->AreaInGKN);
        tavOffice::SetCellNumber(sheet, tagRow, 7, p->TAVtoDocMK(0), 0);
    }
    if (n == 0) {
        // Handing out the model with its placeholders unfilled would pass for a notice.
        tavOffice::CloseWorkbook(book);
        platform::MsgBox(QStringLiteral("Нет уточняемых участков со сведениями о прежних границах"), platform::vbExclamation);
        return QString();
    }
    tavOffice::DeleteSheet(book.get(), S);
    Servis::SelectCell(sheet, 1, 1);
    return Servis::OfficeFinishWorkbook(book, 1, QString());
}

}  // namespace VedMP
