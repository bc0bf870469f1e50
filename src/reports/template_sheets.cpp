#include "reports/template_sheets.h"

#include <functional>

#include "common/cadastral_numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "model/documents/doc_contours.h"
#include "model/buildings/flat.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "reports/office/office_layer.h"
#include "reports/placeholders.h"

namespace TemplateSheets {

namespace {

// The workbook is opened first, then the arguments are gathered, then the sheet filled.
QString Fill(const QString& templateName, const std::function<void(tavOffice::TagArguments&)>& prepare) {
    office::Sheet* sheet = nullptr;
    auto book = Servis::OfficeOpenWorkbook(sheet, 1, templateName, 0);
    if (!book) return QString();
    tavOffice::TagArguments arguments;
    prepare(arguments);
    tavOffice::ReplaceInRange(sheet, 1, 49, 1, 9, arguments);
    return Servis::OfficeFinishWorkbook(book, 1, QString());
}

QString FirstFlatNumber(const QString& records) {
    Servis::FlatList flats;
    Servis::GetFlatsColl(records, flats);
    return flats.Count() > 0 && flats.Item(1) ? flats.Item(1)->strKNflat : QString();
}

}  // namespace

void LabelSubject(QString& number, std::shared_ptr<tavPolygon>& contour) {
    VedMP::CollectDocContours();
    const auto& p = Servis::project();
    number.clear();
    contour.reset();
    if (Servis::IsTP()) {
        contour = Servis::GetFirstOKS(false);
        if (p.bytCodeTypeTP == 0) return;
        if (p.bytTipTP == 4) number = FirstFlatNumber(p.strFlatsProject);
        else if (p.bytTipTP == 6) number = FirstFlatNumber(p.strMMProject);
        else if (contour) number = contour->ChKN;
        return;
    }
    number = Servis::GetFirstKNIsh();
    if (p.collPolygonsDoc->Count() > 0) contour = p.collPolygonsDoc->Item(1);
}

QString MakeLabel() {
    std::shared_ptr<tavPolygon> contour;
    return Fill(QStringLiteral("Label"), [&contour](tavOffice::TagArguments& a) {
        LabelSubject(a.number, contour);
        a.contour = contour.get();
    });
}

QString MakeAgreement(const Servis::ClientList& clients, qint32 position) {
    return Fill(QStringLiteral("Templates/Text/Agreement"), [&](tavOffice::TagArguments& a) {
        a.client = position;
        a.clients = &clients;
        // The customer's address line, and the engineer's organisation and address in brackets
        // after his name: each only with what is filled.
        a.phrases = {{QString(), {QStringLiteral("адрес: #ZAK_ADDRESS#")}, QString(), QStringLiteral(",")},
                     {QStringLiteral(" ("), {QStringLiteral("#KAD_ING_ORGANIZATION#"), QStringLiteral("#KAD_ING_ADRES#")},
                      QStringLiteral(", "), QStringLiteral(")")}};
    });
}

}  // namespace TemplateSheets
