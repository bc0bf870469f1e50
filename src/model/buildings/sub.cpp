#include "model/buildings/sub.h"

#include "common/dictionaries.h"
#include "common/numbers.h"
#include "common/text.h"
#include "model/documents/doc_selectors.h"
#include "model/records/record_table.h"

namespace recfield {
struct ChangeCode {};
inline QString Write(const QString& v, ChangeCode) { return Servis::CleanField(v, false); }
// The code as read, leading zeros kept; a code of other characters than digits is refused.
void Read(QString& m, const QString& v, ChangeCode) {
    for (const QChar c : v)
        if (c < u'0' || c > u'9')
            Servis::Raise(Err::TypeMismatch, QStringLiteral("код изменения не из цифр: «%1»").arg(v));
    m = v;
}
}  // namespace recfield

namespace {
const QChar kSep(30);
}

// ---- part

tavSub::tavSub() : Key_Parameter_Type(tavXSD::dicts().dicTypeParameter.At(5, 1)) {}

void tavSub::Import(const QString& line) {
    static const QString what = QStringLiteral("Часть");
    const QStringList f = line.split(kSep);
    recfield::CheckCount(what, f.size(), {VEMORA_SUB_FIELDS(VEMORA_RECORD_COUNT)});
    tavSub t;
    VEMORA_SUB_FIELDS(VEMORA_RECORD_READ)
    t.TempNumberKontur = TempNumberKontur;
    *this = std::move(t);
}

QString tavSub::Save() const {
    const QChar sep = kSep;
    QString out;
    VEMORA_SUB_FIELDS(VEMORA_RECORD_WRITE)
    return out;
}

QString tavSub::StringToList() const {
    QString designation = Obozn2;
    const bool exists = Servis::IsExistByObozn2(IsObozn2, designation);
    return (exists ? QStringLiteral("Существующая") : QStringLiteral("Образуемая")) + QStringLiteral(". ") +
           tavXSD::CodeToText(tavXSD::dicts().dicTypeParameter, Key_Parameter_Type) + QStringLiteral(": ") +
           Servis::NumText(Area) + QStringLiteral(". Обременение: ") + Servis::CleanString(Encumbrance);
}

QString tavSub::Name() const { return Obozn2.isEmpty() ? StringToList() : Obozn2; }

bool tavSub::IsExist() { return Servis::IsExistByObozn2(IsObozn2, Obozn2); }

// ---- change

tavChange::tavChange() : Cur_Change(tavXSD::dicts().dicCurrentChanges.At(0, 1)) {}

void tavChange::Import(const QString& line) {
    static const QString what = QStringLiteral("Изменение");
    const QStringList f = line.split(kSep);
    recfield::CheckCount(what, f.size(), {VEMORA_CHANGE_FIELDS(VEMORA_RECORD_COUNT)});
    tavChange t;
    VEMORA_CHANGE_FIELDS(VEMORA_RECORD_READ)
    *this = std::move(t);
}

QString tavChange::Save() const {
    const QChar sep = kSep;
    QString out;
    VEMORA_CHANGE_FIELDS(VEMORA_RECORD_WRITE)
    return out;
}

QString tavChange::ChangeText() const { return tavXSD::CodeToText(tavXSD::dicts().dicCurrentChanges, Cur_Change); }

QString tavChange::StringToList() const {
    return ChangeText() + QStringLiteral(". ") + Servis::CleanString(Cur_Change_Text);
}
