#include "reports/text_part_frame.h"

#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_readiness.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "reports/office/office_layer.h"

namespace reports {

std::unique_ptr<office::Workbook> StartTextPart(const QString& templateName) {
    if (Servis::NoDataForDoc(true, true, false)) return nullptr;
    office::Sheet* sheet = nullptr;
    auto book = Servis::OfficeOpenWorkbook(sheet, 1, templateName, 0);
    if (book) Servis::project().boolSaveZapros = true;
    return book;
}

QString FinishAfterError(std::unique_ptr<office::Workbook>& book, const AppError& error) {
    platform::MsgBox(error.description(), platform::vbOKOnly);
    try {
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        book.reset();
        platform::MsgBox(e.description(), platform::vbOKOnly);
        return QString();
    }
}

void CopyBlock(office::Sheet* sheet, int first, int rows, int at) {
    office::Sheet* source = nullptr;
    Servis::InsertRows(sheet, at, rows, false);
    Servis::CopyRows(sheet, first, first + rows - 1, at, source);
}

}  // namespace reports
