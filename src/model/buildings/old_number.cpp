#include "model/buildings/old_number.h"

#include "common/dictionaries.h"
#include "common/predicates.h"
#include "common/text.h"
#include "common/cadastral_numbers.h"
#include "model/model_support.h"
#include "model/records/record_table.h"

namespace recfield {
struct NestedAddress {};
// The address line with its TAB as "|" and its own "|" escaped (Servis::EncodeNestedLine).
QString Write(const AddressPtr& v, NestedAddress) { return Servis::EncodeNestedLine(v ? v->Save() : tavAddress().Save()); }
void Read(AddressPtr& m, const QString& v, NestedAddress) {
    auto a = std::make_shared<tavAddress>();
    a->Import(Servis::DecodeNestedLine(v));
    m = a;
}
}  // namespace recfield

namespace {
const QChar kTab(u'\t');
}

tavOldNumber::tavOldNumber()
    : TypeN(tavXSD::dicts().dicOldNumber.At(0, 1)), Address(std::make_shared<tavAddress>()) {}

void tavOldNumber::Import(const QString& line) {
    static const QString what = QStringLiteral("Ранее присвоенный номер");
    const QStringList f = line.split(kTab);
    recfield::CheckCount(what, f.size(), {VEMORA_OLD_NUMBER_FIELDS(VEMORA_RECORD_COUNT)});
    tavOldNumber t;
    VEMORA_OLD_NUMBER_FIELDS(VEMORA_RECORD_READ)
    *this = std::move(t);
}

QString tavOldNumber::Save() const {
    const QChar sep = kTab;
    QString out;
    VEMORA_OLD_NUMBER_FIELDS(VEMORA_RECORD_WRITE)
    return out;
}

QString tavOldNumber::TypeText() const { return tavXSD::CodeToText(tavXSD::dicts().dicOldNumber, TypeN); }

QString tavOldNumber::TypeOKStext() const {
    switch (TypeOKS) {
    case 1: return QStringLiteral(" (многоквартирный дом)");
    case 2: return QStringLiteral(" (предприятие как имущественный комплекс)");
    default: return QString();
    }
}

QString tavOldNumber::StringToList(bool ToTxtMP, bool ToXML) const {
    const bool label = !ToTxtMP && !ToXML;
    QString t;
    switch (TypeKN) {
    case 0: t = (label ? QStringLiteral("Кадастровый номер: ") : QString()) + KN; break;
    case 1:
        if (Servis::IsKKR())
            t = (label ? QStringLiteral("Обозначение: ") : QString()) + Definition;
        else
            t = (label ? QStringLiteral("Адрес: ") : QString()) +
                (Address ? Address->StringToTxt(true, true, true, false) : QString());
        break;
    case 2: t = (label ? QStringLiteral("Ранее присвоенный ") : QString()) + TypeText() + u' ' + Number; break;
    default: return QString();
    }
    if (ToTxtMP) t += TypeOKStext();
    return t;
}

bool tavOldNumber::IsNewKN(bool TestKN) {
    if (TypeKN != 0) return false;
    KN = Servis::RemoveSpaces(KN);
    return !TestKN || Servis::TestKN(KN, Servis::KNParcel);
}

bool tavOldNumber::IsOldNumber() const { return TypeKN == 2; }

bool tavOldNumber::IsAddress() const { return TypeKN == 1 && !Servis::IsKKR(); }

bool tavOldNumber::IsEmpty() const {
    using model_detail::IsTextFilled;
    return !IsTextFilled(KN) && !IsTextFilled(Number) && !IsTextFilled(Definition) && (!Address || Address->IsEmpty());
}
