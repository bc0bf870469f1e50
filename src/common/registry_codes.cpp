#include "common/registry_codes.h"

#include "common/engineers.h"
#include "common/setting_defaults.h"

#include <array>
#include <atomic>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/state.h"

namespace Servis {

namespace {

struct OKSKind {
    const char* code;
    const char* fullName;
    const char* shortName;
    const char* genitive;
    const char* partPrefix;
};

const std::array<OKSKind, 7> kOKSKinds = {{
    {"002001002000", "здание", "здан.", "здания", "чз"},
    {"002001004000", "сооружение", "соор.", "сооружения", "чс"},
    {"002001005000", "объект незавершенного строительства", "ОНС", "объекта незавершенного строительства", "чн"},
    {"002001005000", "объект незавершенного строительства", "ОНС", "объекта незавершенного строительства", "чн"},
    {"002001003000", "помещение", "пом.", "помещения", "чп"},
    {"002001006000", "единый недвижимый комплекс", "ЕНК", "единого недвижимого комплекса", "ченк"},
    {"002001009000", "машино-место", "м/м", "машино-места", "чз"},
}};

struct ZoneKind {
    const char* fullName;
    const char* shortName;
    const char* code;  // the code ZoneKindByCode maps to the kind; empty: none
};

const std::array<ZoneKind, 7> kZoneKinds = {{
    {"Зона с особыми условиями использования территорий", "ЗОУИТ", ""},
    {"Территориальная Зона", "Терр.зона", "002003002000"},
    {"Экономическая Зона", "Эк.зона", ""},
    {"Граница населенного пункта", "Нас.пункт", "002002004000"},
    {"Граница муниципального образования", "Мун.обр.", "002002003000"},
    {"Границы между субъектами Российской Федерации", "Субъект", "002002002000"},
    {"Участок государственной границы Российской Федерации", "Гос.гран.", "002002001000"},
}};

struct NamePair {
    const char* fullName;
    const char* shortName;
};

const std::array<NamePair, 13> kWorksMP = {{
    {"Объединение", "Объедин."},
    {"Раздел", "Раздел"},
    {"Перераспределение", "Перераспр."},
    {"Раздел с сохранением исходного в измененных границах", "Разд.с исх."},
    {"Выдел в счет доли", "Выдел"},
    {"Образование из единого землепользования", "Обр.из ЕЗ"},
    {"Образование из муниципльного", "Обр."},
    {"Образование частей", "Обр.части"},
    {"Уточнение", "Уточн."},
    {"Образование из гос.собственности", "Обр."},
    {"Исправление ошибки", "Испр."},
    {"Уточнение частей", "Ут.части"},
    {"Перераспределение с землями", "Перер.с земл."},
}};

const std::array<NamePair, 4> kWorksTP = {{
    {"Постановка на учёт", "Обр."},
    {"Учет изменений", "Изм."},
    {"Образование частей", "Части"},
    {"Акт обследования", "Акт"},
}};

const std::array<NamePair, 7> kWorksKP = {{
    {"Образование", "Обр."},
    {"Изменение", "Изм."},
    {"Уточнение", "Уточн."},
    {"Ликвидация", "Ликв."},
    {"Образование частей", "Обр.части"},
    {"Изменение частей", "Изм.части"},
    {"Уточение частей", "Ут.части"},
}};

QString U(const char* text) { return QString::fromUtf8(text); }

const OKSKind& OKSKindAt(quint8 kind) {
    if (kind >= kOKSKinds.size()) Raise(Err::OutOfRange);
    return kOKSKinds[kind];
}

template <std::size_t N>
QString NameAt(const std::array<NamePair, N>& table, quint8 kind, bool shortName) {
    if (kind >= N) return QString();
    return U(shortName ? table[kind].shortName : table[kind].fullName);
}

OrderedCollection<QString> ValueList(std::initializer_list<std::pair<int, const char*>> items, bool withValues) {
    OrderedCollection<QString> result;
    for (const auto& [value, text] : items)
        result.Add(withValues ? QStringLiteral("#%1;%2").arg(value).arg(U(text)) : U(text));
    return result;
}

}  // namespace

QString OKSKindCode(quint8& kind) {
    if (kind == kProjectValue) kind = project().bytTipTP;
    return kind < kOKSKinds.size() ? U(kOKSKinds[kind].code) : QString();
}

quint8 OKSKindByCode(const QString& code) { return FindOKSKindByCode(code); }

quint8 FindOKSKindByCode(const QString& code) {
    for (quint8 k = 0; k < kOKSKinds.size(); ++k)
        if (code == QLatin1String(kOKSKinds[k].code)) return k;
    return 0;
}

QString OKSKindName(quint8& kind, bool shortName) {
    if (kind == kProjectValue) kind = project().bytTipTP;
    const OKSKind& k = OKSKindAt(kind);
    return U(shortName ? k.shortName : k.fullName);
}

QString OKSKindNameGenitive() { return U(OKSKindAt(project().bytTipTP).genitive); }
QString ChastPrefix() { return U(OKSKindAt(project().bytTipTP).partPrefix); }

QString ZoneKindName(quint8& kind, bool shortName) {
    if (kind == kProjectValue) kind = project().bytObjectKP;
    if (kind >= kZoneKinds.size()) return QString();
    return U(shortName ? kZoneKinds[kind].shortName : kZoneKinds[kind].fullName);
}

quint8 ZoneKindByCode(const QString& code) {
    for (quint8 k = 0; k < kZoneKinds.size(); ++k)
        if (*kZoneKinds[k].code && code == QLatin1String(kZoneKinds[k].code)) return k;
    return 0;
}

QString ProjectTypeName(quint8 type, quint8 codeTypeTP, bool shortName) {
    if (type == kProjectValue) type = project().bytProjectType;
    if (codeTypeTP == kProjectValue) codeTypeTP = project().bytCodeTypeTP;
    static const std::array<NamePair, 6> names = {{
        {"Межевой план", "МП"},
        {"Технический план", "ТП"},
        {"Проект межевания", "ПМ"},
        {"Карта (план);  Описание границ", "КП"},
        {"Комплексные кадастровые работы", "ККР"},
        {"Акт обследования", "Акт"},
    }};
    if (type > 4) return QString();
    const quint8 row = (type == 1 && codeTypeTP == 3) ? 5 : type;
    return NameAt(names, row, shortName);
}

QString WorksKindName(quint8 type, quint8 kind, bool shortName) {
    const Project& p = project();
    if (type == kProjectValue) type = p.bytProjectType;
    switch (type) {
    case 0: return NameAt(kWorksMP, kind == kProjectValue ? p.bytVidRabot : kind, shortName);
    case 1: return NameAt(kWorksTP, kind == kProjectValue ? p.bytCodeTypeTP : kind, shortName);
    case 2:
    case 4: return QStringLiteral("-");
    case 3: return NameAt(kWorksKP, kind == kProjectValue ? p.bytVisitPurpose : kind, shortName);
    default: return QString();
    }
}

quint8 KPPurposeByCode(const QString& code) {
    static const char* const change[] = {"659010008000", "659011001003", "659010004000",
                                         "659010006000", "659011001001", "659011001002"};
    for (const char* c : change)
        if (code == QLatin1String(c)) return 1;
    if (code == QLatin1String("659010009000")) return 3;
    return 0;  // the formation codes and any other text
}

QString KeyParameterUnit(int typeCode) {
    if (typeCode == 3) return QStringLiteral("куб.м.");
    if (typeCode == 5 || typeCode == 6) return QStringLiteral("кв.м.");
    return QStringLiteral("м.");
}

QString AreaOrLengthUnit(int kind) { return kind == 2 ? QStringLiteral("кв.м.") : QStringLiteral("м."); }

OrderedCollection<QString> GetZnakStateColl() {
    return {QStringLiteral("сохранился"), QStringLiteral("не обнаружен"), QStringLiteral("утрачен")};
}

OrderedCollection<QString> GetGranTypeColl(bool withValues) {
    return ValueList({{0, "-"},
                      {3, "Образованная"},
                      {4, "Существующая"},
                      {5, "Образованная (сведения недостаточны)"},
                      {6, "Существующая (сведения недостаточны)"}},
                     withValues);
}

OrderedCollection<QString> GetPointTypeColl(bool withValues) {
    return ValueList({{0, "-"}, {1, "Определенная"}, {2, "Неопределенная"}}, withValues);
}

QString GetUtilizationText(qint16 index) {
    const Array2D& table = tavXSD::dicts().dicUtilizations;
    if (index <= 0 || index >= table.Rows()) return QString();
    return table.At(index, 0);
}

namespace {

std::atomic<qint64> g_kodCredoReads{0};

}  // namespace

Array2D KodCredoTable() {
    // Read once for each text of the setting, not for each contour named by it: an import names
    // hundreds of thousands. The default table takes the default cadastral number.
    struct Read {
        bool done = false;
        QString setting, kn;
        Array2D table;
    };
    thread_local Read last;
    const SettingsGlobals& s = settings();
    if (!last.done || last.setting != s.strKodCredo || (s.strKodCredo.isEmpty() && last.kn != s.strKNdefault)) {
        const QString text = s.strKodCredo.isEmpty() ? DefaultKodCredo() : s.strKodCredo;
        Array2D table = StringToArray2D(text, QStringLiteral("\r"), QStringLiteral("\t"));
        last = {true, s.strKodCredo, s.strKNdefault, std::move(table)};
        ++g_kodCredoReads;
    }
    return last.table;
}

qint64 KodCredoReads() { return g_kodCredoReads; }

}  // namespace Servis
