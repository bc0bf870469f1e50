#include "model/records/document.h"

#include <QStringList>
#include <cmath>

#include "common/dates.h"
#include "common/dictionaries.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/records/record_fields.h"

namespace {
const QString kWhat = QStringLiteral("Документ");
const QString kWhatOld = QStringLiteral("Документ (прежняя запись)");

// ". Дата создания …. Дата обновления …" of a cartographic work.
QString WorkDates(const tavDocument& d) {
    QString t;
    if (d.DateCreate.isValid()) t += QStringLiteral(". Дата создания ") + Servis::DateText(d.DateCreate);
    if (d.dateUpdate.isValid()) t += QStringLiteral(". Дата обновления ") + Servis::DateText(d.dateUpdate);
    return t;
}
}  // namespace

tavDocument::tavDocument() : blnToDeclaration(Servis::IsKP()) {}
tavDocument::~tavDocument() = default;

void tavDocument::Import(const QString& line) {
    const QChar sep = FieldSeparator();
    QStringList f = line.split(sep);
    if (f.size() < 21) f = line.split(sep == QChar(u'\t') ? QChar(30) : QChar(u'\t'));
    qsizetype k = 0;
#define VEMORA_DOCUMENT_READ(member, kind)                                  \
    if (k < 22 || f.size() > 22) recfield::ReadField(kWhat, f, k, member, recfield::kind{}); \
    ++k;
    VEMORA_DOCUMENT_FIELDS(VEMORA_DOCUMENT_READ)
#undef VEMORA_DOCUMENT_READ
}

QString tavDocument::Save() const {
    QString out;
    out.reserve(160);
    const QChar sep = FieldSeparator();
    bool first = true;
#define VEMORA_DOCUMENT_WRITE(member, kind)      \
    if (!first) out += sep;                      \
    first = false;                               \
    out += recfield::Write(member, recfield::kind{});
    VEMORA_DOCUMENT_FIELDS(VEMORA_DOCUMENT_WRITE)
#undef VEMORA_DOCUMENT_WRITE
    return out;
}

void tavDocument::ImportOld(const QString& line) {
    const QStringList f = line.split(QChar(u'\t'));
    if (f.size() < 3) recfield::Missing(kWhatOld, f.size());
    strName = f[0];
    if (f[1].isEmpty() || f[1] == QStringLiteral("-") || f[1] == QStringLiteral("0")) blnToIsh = false;
    else strNumber = f[1];
    strListov = f[2];
}

QString tavDocument::CodeText() const { return tavXSD::CodeToText(tavXSD::dicts().dicDocuments, strCode); }

QString tavDocument::NameStringToTxt() const { return strName.isEmpty() ? CodeText() : strName; }

QString tavDocument::StringToList() const {
    if (strKind.size() >= 2) return strKind + QStringLiteral(". Масштаб ") + strScale;
    QString t = CodeText().left(70);
    if (!strName.isEmpty()) t += QStringLiteral(". ") + strName;
    if (!strNumber.isEmpty()) t += QStringLiteral(". №") + strSeries + u' ' + strNumber;
    return t;
}

bool tavDocument::IsScaleDocument(bool IsPassport) const {
    const quint8 type = Servis::project().bytProjectType;
    return strScale.size() >= 2 && (type == 0 || type == 1 || type == 3) && !IsPassport;
}

QString tavDocument::StringToTxt(bool AddListov, bool TabToSpace, bool IsPassport) const {
    QString t;
    if (IsScaleDocument(IsPassport)) {
        t = strKind.isEmpty() ? NameStringToTxt() : strKind + u' ';
        t += QStringLiteral("\tМасштаб: ") + strScale + u' ';
        t += WorkDates(*this);
        if (AddListov) t += QStringLiteral("\t0");
    } else {
        t = NameStringToTxt() + u'\t';
        if (IsPassport) t += QStringLiteral("№ ");
        t += strSeries;
        if (!strSeries.isEmpty()) t += u' ';
        t += strNumber;
        if (!strNumber.isEmpty()) t += u' ';
        if (Date1.isValid()) t += (IsPassport ? QStringLiteral(" выдан ") : QStringLiteral(" от ")) + Servis::DateText(Date1);
        t += u' ' + strIssueOrgan;
        if (AddListov && !IsPassport) t += u'\t' + strListov;
    }
    if (TabToSpace || IsPassport) t.replace(u'\t', u' ');
    return t;
}

QString tavDocument::StringToTxtKPish(bool AddListov) const {
    QString t;
    if (IsScaleDocument(false)) {
        t = NameStringToTxt() + QStringLiteral(" . Масштаб: ") + strScale + u' ';
        t += WorkDates(*this);
        t += u'\t' + strIssueOrgan + QStringLiteral("\t0");
    } else {
        t = NameStringToTxt() + QStringLiteral(". ");
        t += strSeries;
        if (!strSeries.isEmpty()) t += u' ';
        t += strNumber;
        if (!strNumber.isEmpty()) t += u' ';
        if (Date1.isValid()) t += QStringLiteral(" от ") + Servis::DateText(Date1);
        t += (AddListov ? u'\t' : u' ') + strIssueOrgan;
        if (AddListov) t += u'\t' + strListov;
    }
    return t;
}

bool tavDocument::ToPril() const {
    double sheets = 0;
    if (!Servis::TryStrToDbl(strListov, sheets) || !std::isfinite(sheets)) return false;
    return std::nearbyint(sheets) > 0;
}

bool tavDocument::IsImage() const { return strImage.size() > 3; }

bool tavDocument::IsJPG() const {
    if (!IsImage()) return false;
    const QString tail = strImage.right(4).toLower();
    return tail == QStringLiteral("jpeg") || tail == QStringLiteral(".jpg");
}

bool tavDocument::IsNameOrNumber() const {
    return !Servis::TrimText(strSeries).isEmpty() || !Servis::TrimText(strNumber).isEmpty() ||
           !Servis::TrimText(strName).isEmpty() ||
           Date1.isValid() || IsImage();
}

void tavDocument::SetCodeKP() {
    strCode = Servis::IsKPZone() ? QStringLiteral("558221040000") : QStringLiteral("558221030000");
}
