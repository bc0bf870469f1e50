#include "common/setting_defaults.h"

#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_facts.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "common/validators.h"

namespace Servis {

namespace {

using Rows = QList<QStringList>;

QString Table(const Rows& rows) {
    QStringList lines;
    for (const QStringList& row : rows) lines << row.join(QChar(kTab));
    return lines.join(QChar(kCR));
}

QString Column(const QStringList& rows) { return rows.join(QChar(kCR)); }

// Rows of one text each followed by a TAB and the empty choice mark.
QString Marked(const QStringList& rows) {
    Rows table;
    for (const QString& r : rows) table << QStringList{r, QStringLiteral("q")};
    return Table(table);
}

// Every value followed by CR.
QString SectionList(const QStringList& values) {
    QString t;
    for (const QString& v : values) t += v + QChar(kCR);
    return t;
}

// Rows of caption, key and the flag "0" from caption/key pairs.
QString Characteristics(const QStringList& pairs) {
    Rows table;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) table << QStringList{pairs[i], pairs[i + 1], QStringLiteral("0")};
    return Table(table);
}

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

std::function<bool()>& ChangedParcelTest() {
    static std::function<bool()> test;
    return test;
}

}  // namespace

QString DefaultKodCredo() {
    const QString kn = settings().strKNdefault;
    return Table({{kn, "0", "759", "", ""},
                  {"ЗУ", "5", "", "", ""},
                  {kn, "10", "", "", ""},
                  {kn, "15", "", "", ""},
                  {kn, "20", "", "", ""},
                  {"внутренний контур", "30", "", "", ""},
                  {"", "35", "220", "", ""},
                  {"чзу", "40", "221", "", ""},
                  {"", "45", "465", "", ""},
                  {"чзу", "50", "463", "", ""},
                  {"охранная зона", "51", "", "", ""},
                  {"схема", "70", "300", "", ""},
                  {"линия", "80", "", "", ""},
                  {"точки", "90", "", "", ""}});
}

QString DefaultLimMinMax() {
    return Table({{"-", "-", "", ""},
                  {"Индивидуальное жилищное строительство", "ИЖС (город)", "450", "800"},
                  {"Индивидуальное жилищное строительство", "ИЖС (район)", "450", "3000"},
                  {"Личное подсобное хозяйство", "ЛПХ (нас.пункт)", "100", "3000"},
                  {"Личное подсобное хозяйство", "ЛПХ (вне нас.пунктов)", "500", "10000"},
                  {"Дачное строительство", "Дачное стр-во", "600", "2500"},
                  {"Крестьянское хозяйство", "КХ", "20000", "400000"},
                  {"для жилищного строительства", "ЖС", "450", "800"},
                  {"для коллективного садоводства", "Садоводство", "600", "1500"}});
}

QString DefaultDocumentsT() {
    return Table({{"Кадастровая выписка о земельном участке ", "№ от ", "2"},
                  {"Свидетельство о праве собственности на землю", "№ от ", "1"},
                  {"Планшеты ВИСХАГИ", "масштаб 1: 10000, составление 1995г.", "0"},
                  {"Планшеты МОСЦТИСИЗ", "масштаб 1: 2000, составление 1977г.", "0"}});
}

QString DefaultAdresT() {
    return Column({"Московская область, Егорьевский район, ", "Московская область, г.Егорьевск, "});
}

QString DefaultKatZemli() {
    const QString msk = QStringLiteral("МСК-50");
    return Table({{"Земли населенных пунктов", "Город", NumText(0.1), msk, "003002000000"},
                  {"Земли населенных пунктов", "Район", NumText(0.1), msk, "003002000000"},
                  {"Земли сельскохозяйственного назначения", "Район с/х", NumText(0.2), msk, "003001000000"},
                  {"Земли промышленности, энергетики, транспорта, связи, радиовещания, телевидения, информатики, "
                   "земли для обеспечения космической деятельности, земли обороны, безопасности и земли иного "
                   "специального назначения",
                   "Промышл.", NumText(0.5), msk, "003003000000"},
                  {"Земли сельскохозяйственного назначения", "Сель.хоз", NumText(2.5), msk, "003001000000"},
                  {"Земли особо охраняемых территорий и объектов", "Особо охр.", NumText(2.5), msk, "003004000000"},
                  {"Земли лесного фонда", "Лес.фонд", "5", msk, "003005000000"},
                  {"Земли водного фонда", "Вод.фонд", "5", msk, "003006000000"},
                  {"Земли запаса", "Запас", "5", msk, "003007000000"},
                  {"Категория не установлена", "-", NumText(0.1), msk, "003008000000"}});
}

QString DefaultSKPformula2() { return QStringLiteral("Mt=SQR(m0^2+m1^2)=SQR(0.04^2+0.09^2)"); }

QString DefaultZakazchiki() { return Table({{"-", "-", "q"}}); }

QString DefaultListMZ() {
    if (settings().bytVersionSchema == 1)
        return Column({"Долговременный межевой знак", "Временный межевой знак", "Закрепление отсутствует"});
    return Column({"-", "Уголок (металлический)", "Труба (металлическая, асбоцементная, бетонная)",
                   "Пилон (железобетонный)", "Столб (деревянный, бетонный, кирпичный)",
                   "Угол забора (изгороди, ограды)", "Угол здания (сооружения)", "Примыкание забора к зданию",
                   "Марка, дюбель, штырь на горизонтальной поверхности",
                   "Марка, дюбель, метал штырь на вертикальной поверхности", "Угол поребрика",
                   "Швеллер (Т-образный, металлический)", "Маркировка на здании (сооружении, заборе)",
                   "Штырь, арматура, стержень", "Иные способы закрепления границ"});
}

QString DefaultListGran() {
    return Column({"-", "деревянный забор", "металлический забор", "бетонный забор", "проволочная сетка",
                   "стена строения"});
}

QString DefaultListH() { return Column({"-", "0", "0.5", "1", "1.5", "-0.5", "-1", "-1.5"}); }

QString DefaultKatalog() { return Table({{"-", "-", "-", "0", "0", "", "", "", "", "q"}}); }

QString DefaultPzPmTemplate() {
    return Marked({"Земельные участки соответствуют требованиям земельного законодательства..."});
}

QString DefaultZakluchPmTemplate() { return Marked({"Возражения отсутствуют..."}); }

QString DefaultPzPmSection() { return Marked({"-"}); }

QString DefaultBuildingNames() { return Marked({"гараж"}); }

QString DefaultVidRabotTP() {
    return Marked(
        {"созданием #OKS#, расположенного по адресу: __ (указывается адрес или описание местоположения #OKS#)",
         "созданием #OKS#, расположенного по адресу: __ (указывается адрес или описание местоположения #OKS#) и "
         "образованием части (частей) #OKS#",
         "образованием __ (указывается количество) #OKSY#, расположенного (расположенных): __ (указывается адрес "
         "или описание местоположения #OKSY# в результате __ (указывается способ образования) #OKSY# с "
         "кадастровым номером (кадастровыми номерами): __",
         "образованием #OKS#, расположенного по адресу: __ (указывается адрес или описание местоположения #OKS#) "
         "и образованием части (частей) #OKS#",
         "изменением сведений о __ (указывается характеристика) #OKS# с кадастровым номером __, в том числе в "
         "связи с исправлением ошибки",
         "изменением сведений о __ (указывается характеристика) #OKS# с кадастровым номером __ и образованием "
         "либо изменением части (частей) #OKS#",
         "образованием части (частей) #OKS# с кадастровым номером __",
         "изменением сведений о части (частях) #OKS# с кадастровым номером __",
         "созданием многоквартирного дома, расположенного по адресу: __ (указывается адрес или описание "
         "местоположения здания) и __ (указывается количество) помещений в нем, в том числе __ (указывается "
         "количество) жилых и __ (указывается количество) нежилых помещений"});
}

QString DefaultListCoordSystem() { return QStringLiteral("МСК-50"); }

QString DefaultListCoordZone() { return EncodeCR(Column({"1", "2", "3", "4", "5"}), false); }

QString ListSKP() {
    return Column({"-", "0", NumText(0.1), NumText(0.2), NumText(0.3), NumText(0.5), "1", NumText(2.5), "5", "10"});
}

QString ContentsMP() {
    return Column({"Общие сведения о кадастровых работах", "Содержание", "Исходные данные",
                   "Сведения о выполненных измерениях и расчетах",
                   "Сведения об образуемых земельных участках и их частях",
                   "Сведения об измененных земельных участках и их частях",
                   "Сведения о земельных участках, посредством которых обеспечивается доступ к образуемым или "
                   "измененным земельным участкам",
                   "Сведения об уточняемых земельных участках и их частях",
                   "Сведения об образуемых частях земельного участка", "Заключение кадастрового инженера",
                   "Схема геодезических построений", "Схема расположения земельных участков",
                   "Чертеж земельных участков и их частей",
                   "Акт согласования местоположения границы земельного участка",
                   "Абрисы узловых точек границ земельных участков", "Приложение"});
}

QString ContentsPM() {
    return Column({"Титульный лист", "Содержание", "Пояснительная записка", "Исходные данные",
                   "Сведения об образуемых земельных участках и их частях",
                   "Сведения об измененных земельных участках и их частях",
                   "Сведения об обеспечении доступа к образуемым или измененным земельным участкам",
                   "Проектный план", "Приложение"});
}

QString ContentsKP() {
    return Column({"Титульный лист", "Содержание",
                   "Основания для проведения землеустроительных работ и исходные данные",
                   "Сведения об объекте землеустройства", "Сведения о местоположении границ объекта землеустройства",
                   "Сведения о местоположении измененных (уточненных) границ объекта землеустройства",
                   "План границ объекта землеустройства", "Приложение"});
}

QString ContentsKKR() {
    return Table(
        {{"Пояснительная записка", "Пояснительная записка"},
         {"Уточняемые участки", "Сведения об уточняемых земельных участках"},
         {"Образуемые участки", "Сведения об образуемых земельных участках"},
         {"Исправляемые участки",
          "Сведения об уточняемых земельных участках, необходимые для исправления реестровых ошибок в сведениях о "
          "местоположении их границ"},
         {"ОКСы",
          "Описание местоположения здания, сооружения, объекта незавершенного строительства на земельном участке"},
         {"Исправляемые ОКСы",
          "Сведения о зданиях, сооружениях, объектах незавершенного строительства, необходимые для исправления "
          "реестровых ошибок в сведениях об описании их местоположения"},
         {"Акт согласования",
          "Акт согласования местоположения границ земельных участков при выполнении комплексных кадастровых работ"},
         {"Заключение комиссии",
          "Заключение согласительной комиссии о результатах рассмотрения возражений относительно местоположения "
          "границ земельных участков"},
         {"Схема границ", "Схема границ земельных участков"},
         {"Схема геопостроений", "Схема геодезических построений"}});
}

QString EmptyLandUseString() { return QString(7, QChar(kTab)); }

QString DefaultRazdelMP() { return DefaultRazdelMP(project()); }

QString DefaultRazdelMP(const Project& p) {
    const int k = p.bytVidRabot;
    const bool newObject = IsNewObject(p);
    const bool notAgreementKind = k != 7 && k != 11;
    return SectionList({
        "1",
        "1",
        "1",
        Flag(k != 0),
        Flag(newObject),
        Flag(k == 3 || ((k == 1 || k == 4 || k == 5) && HasIzmenUch())),
        Flag(newObject),
        Flag(k == 8 || k == 10 || k == 11),
        Flag(k == 7),
        Flag(p.strPZ.size() > 1 || k == 8 || k == 10),
        Flag(k != 0),
        Flag(k != 0),
        "1",
        notAgreementKind && k > 1 ? QString() : QStringLiteral("0"),
        Flag(notAgreementKind),
    });
}

QString DefaultRazdelPM() { return SectionList({"1", "1", "1", "1", "1", "1", "1", "1"}); }

QString DefaultRazdelTP() { return SectionList({"1", "1", "1", "1", "1", "1", "0", "0", "0", "1", "1", "1", "0"}); }

QString DefaultRazdelTP2() { return SectionList({"1", "1", "1", "1", "0", "0", "1"}); }

QString DefaultRazdelKP() { return SectionList({"3", "1", "1", "1", "1", "1", "1"}); }

QString DefaultCharacteristicsUch() {
    return Characteristics({"Площадь", "chArea", "Категория земель", "chCategories", "Вид разрешенного использования",
                            "chPermittedUse", "Адрес", "chAddress", "Местоположении границ", "chLocation", "Части",
                            "chParts"});
}

QString DefaultCharacteristicsOKS(quint8 kind) {
    switch (kind) {
        case 0:
            return Characteristics({"Площадь", "chArea", "Адрес", "chAddress", "Части", "chParts",
                                    "Описание местоположения на участке", "chLocation", "Назначение", "chAssignation",
                                    "Этажность", "chLevel", "Материал стен", "chWall", "Наименование", "chName"});
        case 1:
            return Characteristics({"Адрес", "chAddress", "Части", "chParts", "Описание местоположения на участке",
                                    "chLocation", "Назначение", "chAssignation", "Этажность", "chLevel",
                                    "Основная характеристика", "chCharacteristic", "Наименование", "chName"});
        case 2:
        case 3:
            return Characteristics({"Адрес", "chAddress", "Части", "chParts", "Описание местоположения на участке",
                                    "chLocation", "Назначение", "chAssignation", "Основная характеристика",
                                    "chCharacteristic", "Степень готовности", "chReadiness"});
        case 4:
            return Characteristics({"Площадь", "chArea", "Адрес", "chAddress", "Части", "chParts", "Назначение",
                                    "chAssignation", "Описание местоположения в пределах этажа", "chLocation",
                                    "Кадастровый номер здания или сооружения", "chParentCadastralNumber",
                                    "Номер этажа", "chLevel", "Вид жилого помещения", "chTypeAccommodations"});
        default: return QString();
    }
}

void ReplaceOKS(QString& text, qint32 count) {
    // Per kind: the singular genitive, the combined form (no count), the plural genitive.
    struct Words {
        const char* single;
        const char* combined;
        const char* plural;
    };
    static const Words kWords[] = {
        {"здания", "здания (зданий)", "зданий"},
        {"сооружения", "сооружения (сооружений)", "сооружений"},
        {"объекта незавершенного строительства", "объекта (объектов) незавершенного строительства",
         "объектов незавершенного строительства"},
        {"объекта незавершенного строительства", "объекта (объектов) незавершенного строительства",
         "объектов незавершенного строительства"},
        {"помещения", "помещения (помещений)", "помещений"},
        {"единого недвижимого комлекса", "единого недвижимого комлекса", "единого недвижимого комлекса"},
        {"машино-места", "машино-места", "машино-мест"},
    };
    // The kind in force: while the project dialog is open, the one it shows.
    const quint8 kind = CurrentProjectFacts().bytTipTP;
    if (kind >= std::size(kWords)) return;
    const Words& w = kWords[kind];
    const char* countWord = count <= 0 ? w.combined : (IsEndsWithOne(count) ? w.single : w.plural);
    text.replace(QStringLiteral("#OKSY#"), QString::fromUtf8(countWord));
    text.replace(QStringLiteral("#OKS#"), QString::fromUtf8(w.single));
}

bool HasIzmenUch() {
    const auto& test = ChangedParcelTest();
    return test ? test() : false;
}

void SetChangedParcelTest(std::function<bool()> test) { ChangedParcelTest() = std::move(test); }

}  // namespace Servis
