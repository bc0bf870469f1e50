// The text part of an inspection act: the sheet "Титул" of the template "Templates/Text/IA" filled
// from the project and the card of the engineer in force.

#include <QDate>

#include "common/dates.h"
#include "common/engineers.h"
#include "common/office_text.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/state.h"
#include "model/records/record_lists.h"
#include "platform/error.h"
#include "reports/office/office_layer.h"
#include "reports/text_part_frame.h"
#include "reports/technical_plan/ved_tp.h"

namespace VedTP {

namespace {

// "<what> от <date>", or "<what>" alone when there is no date.
QString WithDate(const QString& what, const QDate& date) {
    return date.isValid() ? what + QStringLiteral(" от ") + Servis::DateText(date) : what;
}

// The statement of A2: the object, its number and whether rights to it are registered.
QString InspectionActStatement() {
    const auto& p = Servis::project();
    return QStringLiteral("1. Акт обследования подготовлен в результате выполнения кадастровых работ в целях "
                          "представления в орган регистрации прав заявления о снятии с учета ") +
           Servis::OKSKindNameGenitive() + QStringLiteral(" с кадастровым № ") + p.strVidRabot.section(u'\r', 0, 0).trimmed() +
           QStringLiteral(", права на который ") +
           (p.blnRightInEGRN ? QStringLiteral("зарегистрированы") : QStringLiteral("не зарегистрированы")) +
           QStringLiteral(" в Едином государственном реестре недвижимости");
}

}  // namespace

QString MakeAI() {
    office::Sheet* sheet = nullptr;
    std::unique_ptr<office::Workbook> book = Servis::OfficeOpenWorkbook(sheet, 1, QString::fromLatin1(kTemplateIA), 0);
    if (!book) return QString();
    try {
        sheet = Servis::OfficeGetSheet(book.get(), 0, true, QStringLiteral("Титул"));
        const auto& p = Servis::project();
        const auto& ki = Servis::engineers();
        qint32 slot = -1;
        const QString fio = Servis::KIFio(slot);
        const int k = slot;
        Servis::SetCellValue(sheet, 2, 1, InspectionActStatement());
        Servis::SetCellText(sheet, 4, 1, Servis::ClientsToList2014());
        Servis::SetCellText(sheet, 7, 3, fio);
        // A membership or a contract without date says nothing of one.
        Servis::SetCellText(sheet, 8, 3,
                            WithDate(QStringLiteral("№ ") + ki.strKIsroNumber[k], Servis::ParseDateText(ki.strKIsroDate[k])));
        Servis::SetCellText(sheet, 9, 3, ki.strKIsnils[k]);
        Servis::SetCellText(sheet, 10, 3, ki.strKItelefon[k]);
        Servis::SetCellText(sheet, 12, 1, ki.strKIadresa[k] + QStringLiteral(", ") + ki.strKIemail[k]);
        Servis::SetCellText(sheet, 14, 1, ki.strKIsro[k]);
        Servis::SetCellText(sheet, 16, 1,
                            tavOffice::IsTextFilled(ki.strKIdolj[k]) ? ki.strKIdolj[k] + u'\n' + ki.strKIadresUr[k]
                                                                     : QString());
        Servis::SetCellValue(sheet, 17, 4,
                             WithDate(p.strNameDogovor + QStringLiteral(" № ") + p.strNomerDogovor, p.dateDogovor));
        QString documents = tavOffice::TextLF(Servis::DocumentsToTxt(false, false, 1));
        documents.replace(u'\t', QStringLiteral(". "));
        Servis::SetCellValue(sheet, 20, 1, documents);
        tavOffice::AutoFitRow(sheet, 20, true);
        Servis::SetCellText(sheet, 22, 1, tavOffice::TextLF(p.strPZ));
        tavOffice::AutoFitRow(sheet, 22, true);
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        return reports::FinishAfterError(book, e);
    }
}

}  // namespace VedTP
