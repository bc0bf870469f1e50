#include "model/land_use/land_use.h"

#include "common/dictionaries.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "common/text.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"
#include "model/records/record_table.h"

namespace {
const QChar kSep(28);
const QChar kTab(Servis::kTab);
const QChar kCR(Servis::kCR);
const QString kNoCode = QStringLiteral("214099000000");

QString TextOrDash(const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("-") : text; }
}  // namespace

// ---- tavLandUsePermitted

void tavLandUsePermitted::Import(const QString& line) {
    const QStringList f = line.split(kTab);
    if (f.size() < 2)
        Servis::Raise(Err::OutOfRange, QStringLiteral("Разрешенное использование: нет поля наименования: «%1»").arg(line));
    strAllowedUse = f[0];
    strPermittedUseText = f[1];
}

// Both fields written as they stand but for the characters that would end the field, the use or
// the list of uses (TAB, CR, LF, "¦", 28 to 31), which become blanks.
QString tavLandUsePermitted::Save() const {
    return Servis::CleanField(strAllowedUse, false) + kTab + Servis::CleanField(strPermittedUseText, false);
}

QString tavLandUsePermitted::AllowedUseText() const {
    return tavXSD::CodeToText(tavXSD::dicts().dicAllowedUse, strAllowedUse);
}

QString tavLandUsePermitted::StringToList() const {
    QString out;
    if (model_detail::IsTextFilled(strAllowedUse)) {
        out = AllowedUseText();
        if (!out.isEmpty()) out += QStringLiteral(". ");
    }
    return out + strPermittedUseText;
}

bool tavLandUsePermitted::IsEmpty() const {
    return (strAllowedUse == kNoCode || strAllowedUse.isEmpty()) && strPermittedUseText.isEmpty();
}

// ---- The land use's own field kinds.

namespace recfield {
struct Short {};
struct Long {};
struct LandDocument {};
struct PermitUses {};

QString Write(qint16 v, Short) { return QString::number(v); }
QString Write(qint32 v, Long) { return QString::number(v); }
QString Write(const DocumentPtr& v, LandDocument) {
    if (!v) return QString();
    // The document is written with the character 30 between its fields whatever status it was
    // given, so that its line stays one field of the land use.
    if (v->bytStatus != 0) return v->Save();
    tavDocument nested = *v;
    nested.bytStatus = 4;
    return nested.Save();
}
QString Write(const OrderedCollection<LandUsePermittedPtr>& v, PermitUses) {
    QString out;
    for (const auto& p : v) {
        if (!out.isEmpty()) out += kCR;
        out += p->Save();
    }
    return Servis::EncodeCR(out);
}

void Read(qint16& m, const QString& v, Short) {
    try {
        m = Servis::ToInt16(v);
    } catch (const AppError& e) {
        Servis::Raise(e.number(), QStringLiteral("не число от -32768 до 32767: «%1»").arg(v));
    }
}
void Read(qint32& m, const QString& v, Long) {
    try {
        m = Servis::ToInt32(v);
    } catch (const AppError& e) {
        Servis::Raise(e.number(), QStringLiteral("не целое число: «%1»").arg(v));
    }
}
void Read(DocumentPtr& m, const QString& v, LandDocument) {
    if (!Servis::IsNotEmpty(v)) {
        m.reset();
        return;
    }
    auto d = std::make_shared<tavDocument>();
    d->bytStatus = 4;
    d->Import(v);
    m = d;
}
void Read(OrderedCollection<LandUsePermittedPtr>& m, const QString& v, PermitUses) {
    if (v.isEmpty()) return;
    for (const QString& line : Servis::DecodeCR(v).split(kCR)) {
        auto p = std::make_shared<tavLandUsePermitted>();
        p->Import(line);
        m.Add(p);
    }
}
}  // namespace recfield

// ---- tavLandUse

void tavLandUse::Import(const QString& line) {
    static const QString what = QStringLiteral("Землепользование");
    const QStringList f = line.split(kSep);
    recfield::CheckCount(what, f.size(), {VEMORA_LAND_USE_FIELDS(VEMORA_RECORD_COUNT)});
    tavLandUse t;
    VEMORA_LAND_USE_FIELDS(VEMORA_RECORD_READ)
    *this = std::move(t);
}

QString tavLandUse::Save() const {
    const QChar sep = kSep;
    QString out;
    VEMORA_LAND_USE_FIELDS(VEMORA_RECORD_WRITE)
    return out;
}

QString tavLandUse::AllowedUseText() const { return tavXSD::CodeToText(tavXSD::dicts().dicAllowedUse, strAllowedUse); }

QString tavLandUse::UtilizationText() const { return Servis::GetUtilizationText(intUtilization); }

QString tavLandUse::StringToTxt(bool ToScreen) const {
    QString out;
    switch (bytUtilizationAllowedUse) {
    case 0: out = model_detail::IsTextFilled(strIspolz) ? strIspolz : TextOrDash(UtilizationText()); break;
    case 1: out = TextOrDash(AllowedUseText()); break;
    case 2:
        for (const auto& p : collPermitUses) {
            if (!out.isEmpty()) out += kCR;
            out += p->StringToList();
        }
        break;
    default: break;
    }
    if (ToScreen && (lngMin_Area > 0 || lngMax_Area > 0)) {
        if (!out.isEmpty()) out += kCR;
        out += QStringLiteral("Предельные размеры: от %1 до %2кв.м.").arg(lngMin_Area).arg(lngMax_Area);
    }
    if (ToScreen && objDocument) {
        if (!out.isEmpty()) out += QStringLiteral(". ");
        out += objDocument->StringToList();
    }
    return out;
}

std::shared_ptr<tavLandUse> tavLandUse::Clone() const {
    auto c = std::make_shared<tavLandUse>();
    c->Import(Save());
    return c;
}

bool tavLandUse::IsEmpty(bool ToScreen) const { return !model_detail::IsTextFilled(StringToTxt(ToScreen)); }

void tavLandUse::ImportDocument(const QString& strDocument) {
    if (!model_detail::IsTextFilled(strDocument)) {
        objDocument.reset();
        return;
    }
    auto d = std::make_shared<tavDocument>();
    d->Import(strDocument);
    objDocument = d;
}

// ---- Services

namespace Servis {

void SetLandUseFromTable(qint16 row, tavPolygon* contour) {
    try {
        const Array2D t = StringToArray2D(settings().strLimMinMax, QStringLiteral("\r"), QStringLiteral("\t"));
        if (row < 0 || row >= t.Rows()) return;
        tavLandUse* target = !contour ? project().objLandUse.get() : contour->LandUse ? &contour->LandUse.Edit() : nullptr;
        if (!target) return;
        target->strIspolz = t.At(row, 0);
        target->lngMin_Area = ToInt32(StrToDbl(t.At(row, 2)));
        target->lngMax_Area = ToInt32(StrToDbl(t.At(row, 3)));
    } catch (const AppError&) {
        // An old file's table row that does not convert leaves the land use as far as it got.
    }
}

qint16 SetUtilizationByCode(const QString& code, tavPolygon* contour, bool setProject) {
    if (!model_detail::IsTextFilled(code)) return 0;
    const Array2D& table = tavXSD::dicts().dicUtilizations;
    if (!table.Has(1, 1)) return 0;
    for (qsizetype r = 0; r < table.Rows() && r <= 32767; ++r) {
        if (table.At(r, 1) != code) continue;
        const auto row = static_cast<qint16>(r);
        if (contour) {
            contour->LandUse.Edit().intUtilization = row;
            contour->IsUtilization = true;
        } else if (setProject && project().objLandUse) {
            project().objLandUse->intUtilization = row;
        }
        return row;
    }
    return 0;
}

qint16 SetCategoryByCode(const QString& code, tavPolygon* contour) {
    if (!model_detail::IsTextFilled(code)) return 0;
    const Array2D& table = settings().arrKatZemli;
    if (!table.Has(2, 2)) return 0;
    for (qsizetype r = 0; r < table.Rows() && r <= 32767; ++r) {
        if (table.At(r, 4) != code) continue;
        const auto row = static_cast<qint16>(r);
        if (contour) {
            contour->Zemli = row;
            contour->IsUtilization = true;
        } else {
            // The project keeps its category in a byte; a row past it cannot be the project's.
            if (r > 255) return 0;
            project().bytZemli = quint8(r);
        }
        return row;
    }
    return 0;
}

}  // namespace Servis
