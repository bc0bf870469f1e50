#include "reports/cover_letter.h"

#include "common/dates.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/documents/doc_contours.h"
#include "model/records/document.h"
#include "model/polygon/polygon.h"
#include "reports/office/office_layer.h"
#include "reports/placeholders.h"
#include "settings/setting_file.h"

namespace Soprovod {

namespace {

const QString kSection = QStringLiteral("Soprovod");
const QString kKey = QStringLiteral("OKU");

void AddLine(QString& text, const QString& line) {
    if (!text.isEmpty()) text += u'\n';
    text += line;
}

QString NumberDate(const tavDocument& d) {
    QString t = QStringLiteral(", №") + d.strNumber;
    if (d.Date1.isValid()) t += QStringLiteral(" от ") + Servis::DateText(d.Date1);
    return t;
}

// The letter's sheet is filled in its first 50 rows and 10 columns.
void FillSheet(office::Sheet* sheet, tavOffice::TagArguments& a) { tavOffice::ReplaceInRange(sheet, 1, 49, 1, 9, a); }

// The engineer's contacts under his address: the telephone with its label and the e-mail, those
// that are filled.
tavOffice::TagPhrase ContactsLine() {
    return {QString(), {QStringLiteral("тел. #KAD_ING_TEL#"), QStringLiteral("#KAD_ING_EMAIL#")}, QStringLiteral(", "),
            QString()};
}

bool HasNeighbours(const tavPolygon& p) { return !p.SmegnikiClip.isEmpty(); }
bool IsCeasing(const tavPolygon& p) { return p.TipPod == 15; }

// One sheet for the whole document: the numbers of the contours with neighbours that are neither
// formed nor ceasing, the contour the first document contour unless one with neighbours comes
// before any number.
void FillSingle(office::Sheet* sheet, tavOffice::TagArguments& a) {
    const auto& doc = *Servis::project().collPolygonsDoc;
    QString numbers;
    const tavPolygon* contour = doc.Count() > 0 ? doc.Item(1).get() : nullptr;
    for (const auto& p : doc) {
        if (!p || !HasNeighbours(*p)) continue;
        if (numbers.isEmpty()) contour = p.get();
        if (!p->IsObr() && !IsCeasing(*p)) AddLine(numbers, p->OboznT(true));
    }
    a.number = numbers;
    a.contour = contour;
    a.zuDefinition.clear();
    FillSheet(sheet, a);
}

}  // namespace

LetterTexts BuildLetterTexts(const Servis::DocumentList& documents) {
    LetterTexts t;
    int j = 0, k = 0;
    for (const auto& d : documents) {
        if (!d) continue;
        const QString name = d->NameStringToTxt();
        if (d->blnToIsh) {
            ++j;
            const QString head = QString::number(j) + QStringLiteral(". ") + name;
            AddLine(t.documents, head);
            AddLine(t.documentsNumberDate, head + NumberDate(*d));
        }
        if (d->ToPril()) {
            ++k;
            const QString head = QString::number(k) + QStringLiteral(". ") + name;
            const QString sheets = QStringLiteral(", на ") + d->strListov + QStringLiteral("л.");
            AddLine(t.appendix, head + sheets);
            AddLine(t.appendixNumberDate, head + NumberDate(*d) + sheets);
        }
    }
    return t;
}

QString StoredOffice() {
    return Servis::DecodeCR(tavXML::GetSettingXML(kSection, kKey, QStringLiteral("Отдел кадастрового учета")));
}

void StoreOffice(const QString& typed) { tavXML::SaveSettingXML(kSection, kKey, Servis::EncodeCR(typed, true)); }

QString MakeLetter(const QString& office) {
    StoreOffice(office);
    VedMP::CollectDocContours();
    // A list with a line that does not read: the reader has named it; no letter is made.
    const QString& list = Servis::project().strDocumentsSoprovod;
    const Servis::DocumentList documents = Servis::GetDocumentsColl(4, list);
    qsizetype lines = 0;
    for (const QString& line : list.split(u'\r'))
        if (!line.trimmed().isEmpty()) ++lines;
    if (documents.Count() < lines) return QString();
    const LetterTexts texts = BuildLetterTexts(documents);
    office::Sheet* sheet = nullptr;
    auto book = Servis::OfficeOpenWorkbook(sheet, 1, QStringLiteral("Templates/Text/Letter"), 0);
    if (!book) return QString();
    tavOffice::TagArguments a;
    a.oku = office;
    a.documents = texts.documents;
    a.appendix = texts.appendix;
    a.documentsNumberDate = texts.documentsNumberDate;
    a.appendixNumberDate = texts.appendixNumberDate;
    a.phrases = {ContactsLine()};

    bool filled = false;
    if (Servis::IsNewObject()) {
        // One letter per contour with neighbours: the sheet is copied before it is filled, the
        // copy becomes the next letter, and the last copy, never filled, goes.
        const QString templateSheet = Servis::OfficeSheetName(sheet);
        int n = 2;
        QString number, zu;
        for (const auto& p : *Servis::project().collPolygonsDoc) {
            if (!p || !HasNeighbours(*p)) continue;
            const QString current = Servis::OfficeSheetName(sheet);
            tavOffice::CopySheet(book.get(), sheet, templateSheet + QStringLiteral(" (") + QString::number(n) + u')');
            sheet = Servis::OfficeGetSheet(book.get(), 0, true, current);
            if (!IsCeasing(*p)) {
                number = p->IsObr() ? QString() : p->OboznT(true);
                zu = p->IsObr() ? p->OboznT(true) : QString();
            }
            a.number = number;
            a.contour = p.get();
            a.zuDefinition = zu;
            FillSheet(sheet, a);
            sheet = tavOffice::GetSheetByIndex(book.get(), tavOffice::GetSheetIndex(sheet) + 1, true);
            ++n;
            filled = true;
        }
        if (filled && Servis::OfficeSheetCount(book.get()) > 1)
            tavOffice::DeleteSheet(book.get(), Servis::OfficeSheetName(sheet));
    }
    // Other works, and works that form objects none of which has neighbours: one letter.
    if (!filled) FillSingle(Servis::OfficeGetSheet(book.get(), 1, true, QString()), a);
    return Servis::OfficeFinishWorkbook(book, 1, QString());
}

}  // namespace Soprovod
