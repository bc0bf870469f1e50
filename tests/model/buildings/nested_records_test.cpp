// The records nested in premises lines: premises, parts, changes, levels and previous numbers.

#include <gtest/gtest.h>

#include <QLocale>
#include <functional>
#include <vector>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/buildings/flat.h"
#include "model/buildings/level.h"
#include "model/buildings/old_number.h"
#include "model/records/record_lists.h"
#include "model/buildings/skp_tp.h"
#include "model/buildings/sub.h"
#include "../model_test_util.h"
#include "support/errors.h"

using testing_support::ErrorOf;

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
const QChar kFS(28), kRS(30), kUS(31);

void Fill(Array2D& table, std::initializer_list<std::pair<const char*, const char*>> rows) {
    Array2D t(static_cast<qsizetype>(rows.size()), 2);
    qsizetype r = 0;
    for (const auto& [text, code] : rows) {
        t(r, 0) = S(text);
        t(r, 1) = S(code);
        ++r;
    }
    table = t;
}

// The classifiers the records name their codes by.
void FillDictionaries() {
    auto& d = tavXSD::dicts();
    Fill(d.dicTypeStorey, {{"Этаж", "03"}, {"Подвал", "07"}});
    Fill(d.dicOldNumber, {{"Инвентарный номер", "2"}, {"Условный номер", "1"}});
    Fill(d.dicTypeParameter,
         {{"-", "-"}, {"Протяженность", "01"}, {"Глубина", "02"}, {"Объем", "03"}, {"Высота", "04"}, {"Площадь", "05"}});
    Fill(d.dicAssFlat, {{"-", "-"}, {"Жилое помещение", "205001000000"}, {"Нежилое помещение", "205002000000"}});
    Fill(d.dicRegions, {{"Московская область", "50"}});
    Fill(d.dicCurrentChanges, {{"Изменение площади", "284019000000"}});
}

// Reads a line into a fresh record and writes it again.
template <class T>
QString Resave(const QString& line) {
    T r;
    r.Import(line);
    return r.Save();
}

// ---- samples for the round trip of every field, by kind

const QString kText = S(" а\r\nб\tв¦г") + QChar(28) + S("д") + QChar(31) + S(" ");

QString Expected(const char* kind) {
    const QString k = QString::fromLatin1(kind);
    if (k == QLatin1String("Clean")) return S("а  б в г д");
    if (k == QLatin1String("Code") || k == QLatin1String("ChangeCode")) return S(" а  б в г д  ");
    if (k == QLatin1String("OneLine")) return S(" а\r\nб\tв\rг д  ");  // a typed "¦" is a line break
    if (k == QLatin1String("Plans")) return S(" а\r б\tв г д  ");
    return kText;
}

std::shared_ptr<tavAddress> SampleAddress() {
    auto a = std::make_shared<tavAddress>();
    a->CityType = S("г.");
    a->CityName = S("Подольск");
    a->Note = S("у | реки");
    a->Document = std::make_shared<tavDocument>();
    a->Document->strImage = S("скан1.jpg\rскан2.jpg");
    return a;
}

template <class T>
void SetSample(T& member, const char*) {
    if constexpr (std::is_same_v<T, QString>) member = kText;
    else if constexpr (std::is_same_v<T, double>) member = -1234.5625;
    else if constexpr (std::is_same_v<T, quint8>) member = 200;
    else if constexpr (std::is_same_v<T, bool>) member = true;
    else if constexpr (std::is_same_v<T, QDate>) member = QDate(2024, 2, 29);
    else if constexpr (std::is_same_v<T, AddressPtr>) member = SampleAddress();
    else if constexpr (std::is_same_v<T, std::shared_ptr<tavSkpTPfloor>>) {
        member = std::make_shared<tavSkpTPfloor>();
        member->Import(S("10¶5,5¶0|4¶3¶1"), false);
    }
}

QString AsText(const QString& v) { return v; }
QString AsText(double v) { return QString::number(v, 'g', 17); }
QString AsText(quint8 v) { return QString::number(v); }
QString AsText(bool v) { return v ? S("1") : S("0"); }
QString AsText(const QDate& v) { return v.toString(Qt::ISODate); }
QString AsText(const AddressPtr& v) { return v->Save(); }
QString AsText(const std::shared_ptr<tavSkpTPfloor>& v) { return v->Save(false); }
template <class T>
QString ExpectedText(const T& sample, const char* kind) {
    if constexpr (std::is_same_v<T, QString>) return Expected(kind);
    else return AsText(sample);
}

}  // namespace

// Every stored field of every record, from the records' own tables: a value that needs its
// field's encoding reads back as that encoding gives it, and a second save is the first.
TEST(NestedRecords, EveryFieldRoundTrips) {
    FillDictionaries();
#define SET(pos, member, kind, count) SetSample(a.member, #kind);
#define CHECK(pos, member, kind, count) \
    EXPECT_EQ(AsText(b.member), ExpectedText(a.member, #kind)) << #member;
    {
        tavLevel a, b;
        VEMORA_LEVEL_FIELDS(SET)
        b.Import(a.Save());
        VEMORA_LEVEL_FIELDS(CHECK)
        EXPECT_EQ(b.Save(), a.Save());
    }
    {
        tavSub a, b;
        VEMORA_SUB_FIELDS(SET)
        b.Import(a.Save());
        VEMORA_SUB_FIELDS(CHECK)
        EXPECT_EQ(b.Save(), a.Save());
    }
    {
        tavChange a, b;
        VEMORA_CHANGE_FIELDS(SET)
        a.Cur_Change = S("0284019000000");
        b.Import(a.Save());
        EXPECT_EQ(b.Cur_Change, S("0284019000000"));  // leading zero kept
        a.Cur_Change = S("1");
        b.Import(a.Save());
        EXPECT_EQ(b.Save(), a.Save());
        EXPECT_EQ(b.Text_New, Expected("Clean"));
    }
    {
        tavOldNumber a, b;
        VEMORA_OLD_NUMBER_FIELDS(SET)
        b.Import(a.Save());
        VEMORA_OLD_NUMBER_FIELDS(CHECK)
        EXPECT_EQ(b.Save(), a.Save());
        EXPECT_EQ(a.Save().count(u'\t'), 8);
    }
    {
        tavFlat a, b;
        VEMORA_FLAT_FIELDS(SET)
        // the nested lists must hold records that read
        tavLevel level;
        level.strNumber = S("1");
        a.strLevelsFlat = level.Save() + u'\r' + level.Save();
        tavSub part;
        a.strSubsFlat = part.Save() + kUS + part.Save();
        b.Import(a.Save());
#define CHECK_FLAT(pos, member, kind, count)                                                    \
    if (QLatin1String(#member) != QLatin1String("strLevelsFlat") &&                            \
        QLatin1String(#member) != QLatin1String("strSubsFlat")) {                              \
        EXPECT_EQ(AsText(b.member), ExpectedText(a.member, #kind)) << #member;                  \
    }
        VEMORA_FLAT_FIELDS(CHECK_FLAT)
#undef CHECK_FLAT
        EXPECT_EQ(b.strLevelsFlat, a.strLevelsFlat);
        EXPECT_EQ(b.strSubsFlat, a.strSubsFlat);
        EXPECT_EQ(b.Save(), a.Save());
        EXPECT_EQ(a.Save().count(kFS), 23);
        EXPECT_FALSE(a.Save().contains(QChar(13)));
        EXPECT_FALSE(a.Save().contains(QChar(29)));
    }
#undef SET
#undef CHECK
}

// A premises written by hand as the Windows program writes it: two levels with plans and figures,
// two parts (one with its levels), previous numbers of kinds 0, 1 and 2 with addresses, both
// addresses, Cyrillic, a permitted use of two lines (CR LF).
TEST(NestedRecords, HandWrittenPremisesKeepsItsBytes) {
    FillDictionaries();
    const QByteArray bytes = model_test::FixtureBytes(QStringLiteral("premises_24.txt"));
    const QString line = platform::fromCp1251(bytes);
    tavFlat f;
    f.Import(line);
    EXPECT_EQ(platform::toCp1251(f.Save()), bytes);

    EXPECT_EQ(f.dblAreaFlat, 45.6);
    EXPECT_EQ(f.strUtilization, S("жилое\r\nвторая строка"));
    EXPECT_EQ(f.AddressObj->ApartmentName, S("12"));
    EXPECT_EQ(f.AddressOKSObj->StreetName, S("Лесная"));
    const LevelList levels = Servis::GetLevelsColl(f.strLevelsFlat);
    ASSERT_EQ(levels.Count(), 2);
    EXPECT_EQ(levels(1)->strPlans, S("a.jpg\t1:100\rb.jpg\t1:200"));
    EXPECT_EQ(levels(1)->objSkpTpFloor->Count(), 2);
    EXPECT_EQ(levels(2)->strNumberOnPlan, S("16"));
    const auto parts = f.SubsColl();
    ASSERT_EQ(parts.Count(), 2);
    EXPECT_EQ(parts(1)->Area, 12.5);
    EXPECT_EQ(Servis::GetLevelsColl(parts(1)->Levels)(1)->strNumberOnPlan, S("15а"));
    EXPECT_TRUE(parts(2)->IsExist());
    const OldNumberList numbers = Servis::GetOldNumbersColl(f.strOldNumbersFlat);
    ASSERT_EQ(numbers.Count(), 2);
    EXPECT_EQ(numbers(1)->KN, S("50:01:0101001:100"));
    EXPECT_EQ(numbers(2)->Address->StreetName, S("Лесная"));
    const OldNumberList building = Servis::GetOldNumbersColl(f.strOldNumbersFlatOKS);
    ASSERT_EQ(building.Count(), 1);
    EXPECT_EQ(building(1)->DateN, QDate(2020, 5, 12));
    EXPECT_EQ(building(1)->Organ, S("БТИ"));
    // the area error over the levels' figures
    EXPECT_NEAR(f.objSkpTPobject->SKP(), 0.115, 1e-9);
}

// Lines of older versions read with the defaults for what they lack and are written in the
// current form; a second save is the same.
TEST(NestedRecords, OlderLinesSaveInTheCurrentForm) {
    FillDictionaries();
    const QString address = tavAddress().Save();
    QStringList flat15;
    for (int k = 0; k < 15; ++k) flat15 << QString();
    flat15[0] = S("205002000000");
    flat15[1] = S("12.5");  // a point reads as well
    flat15[8] = S("1");
    flat15[13] = address;
    flat15[14] = S("1");
    auto flatLine = [&](int count) {
        QStringList f = flat15;
        if (count >= 17) f << address << S("7");
        if (count >= 20) f << S("Кладовая") << S("хранение") << S("1");
        if (count >= 23) f << S("1") << S("1\t2\t3") << S("");
        return f.join(kFS);
    };
    auto expectedFlat = [&](int count) {
        QStringList f = flat15;
        f[1] = S("12,5");
        f << address << (count >= 17 ? S("7") : QString());
        f << (count >= 20 ? S("Кладовая") : QString()) << (count >= 20 ? S("хранение") : QString())
          << (count >= 20 ? S("1") : S("0"));
        f << (count >= 23 ? S("1") : S("0")) << (count >= 23 ? S("1\t2\t3") : QString()) << QString() << S("-");
        return f.join(kFS);
    };
    struct Case {
        const char* what;
        std::function<QString(const QString&)> resave;
        QString line, saved;
    };
    const QString tab(u'\t');
    const std::vector<Case> cases = {
        {"premises 15", Resave<tavFlat>, flatLine(15), expectedFlat(15)},
        {"premises 17", Resave<tavFlat>, flatLine(17), expectedFlat(17)},
        {"premises 20", Resave<tavFlat>, flatLine(20), expectedFlat(20)},
        {"premises 23", Resave<tavFlat>, flatLine(23), expectedFlat(23)},
        {"part 4", Resave<tavSub>, S("12,5") + kRS + S("аренда") + kRS + kRS,
         S("12,5") + kRS + S("аренда") + kRS + kRS + kRS + kRS + S("0") + kRS + S("05")},
        {"number 4", Resave<tavOldNumber>, S("2\t123\t12.05.2020\tБТИ"),
         S("2\t123\t12.05.2020\tБТИ\t0\t2\t\t") + Servis::EncodeNestedLine(address) + tab},
        {"number 8", Resave<tavOldNumber>, S("2\t\t0:00:00\t\t1\t0\t50:01:0101001:1\t") + Servis::EncodeNestedLine(address),
         S("2\t\t0:00:00\t\t1\t0\t50:01:0101001:1\t") + Servis::EncodeNestedLine(address) + tab},
        {"level of bare plans", Resave<tavLevel>, S("03\t1\ta.jpg|b.jpg\t\t"),
         S("03\t1\ta.jpg¶1:100|b.jpg¶1:100\t\t\t")},
        {"level of empty plan lines", Resave<tavLevel>, S("03\t1\t|a.jpg||\t\t"), S("03\t1\ta.jpg¶1:100\t\t\t")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString saved = c.resave(c.line);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(c.resave(saved), saved);
    }
}

// What a line cannot be: too short, ending inside a group of fields, a value that does not
// convert or fit. Import raises naming the record and the field and leaves the record as it was.
TEST(NestedRecords, BadLinesAreRefusedAndChangeNothing) {
    FillDictionaries();
    const QString address = tavAddress().Save();
    auto fields = [](int n, const QString& fill) {
        QStringList f;
        for (int k = 0; k < n; ++k) f << fill;
        return f;
    };
    auto flat = [&](int n) {
        QStringList f = fields(n, S("0"));
        f[13] = address;
        if (n > 15) f[15] = address;
        return f.join(kFS);
    };
    QStringList bad24 = flat(24).split(kFS);
    struct Case {
        const char* what;
        std::function<void()> import;
        int error;
        const char* message;
    };
    auto onFlat = [](const QString& line) { return [line] { tavFlat().Import(line); }; };
    auto onSub = [](const QString& line) { return [line] { tavSub().Import(line); }; };
    auto onNumber = [](const QString& line) { return [line] { tavOldNumber().Import(line); }; };
    auto with = [&](int k, const char* value) {
        QStringList f = bad24;
        f[k] = S(value);
        return f.join(kFS);
    };
    const std::vector<Case> cases = {
        {"premises 14", onFlat(flat(14)), 9, "Помещение, поле 14: поле отсутствует"},
        {"premises 16", onFlat(flat(16)), 9, "Помещение, поле 16: строка из 16 полей обрывается внутри группы полей"},
        {"premises 18", onFlat(flat(18)), 9, "Помещение, поле 18"},
        {"premises 19", onFlat(flat(19)), 9, "Помещение, поле 19"},
        {"premises 21", onFlat(flat(21)), 9, "Помещение, поле 21"},
        {"premises 22", onFlat(flat(22)), 9, "Помещение, поле 22"},
        {"area", onFlat(with(1, "сорок")), 13, "Помещение, поле 1: не число: «сорок»"},
        {"byte 300", onFlat(with(8, "300")), 6, "Помещение, поле 8: не число от 0 до 255: «300»"},
        {"flag", onFlat(with(14, "да")), 13, "Помещение, поле 14: не флаг: «да»"},
        {"address", onFlat(with(13, "a\tb")), 9, "Помещение, поле 13: Адрес, поле 2: поле отсутствует"},
        {"levels inside", onFlat(with(3, "03\t1")), 9, "строка 1: Уровень, поле 2: поле отсутствует"},
        {"part 3", onSub(fields(3, S("0")).join(kRS)), 9, "Часть, поле 3: поле отсутствует"},
        {"part 5", onSub(fields(5, S("0")).join(kRS)), 9, "Часть, поле 5"},
        {"part 6", onSub(fields(6, S("0")).join(kRS)), 9, "Часть, поле 6"},
        {"part area", onSub(S("x") + kRS + kRS + kRS), 13, "Часть, поле 0: не число: «x»"},
        {"part flag", onSub(S("1") + kRS + kRS + kRS + kRS + kRS + S("ч") + kRS), 13, "Часть, поле 5: не флаг"},
        {"number 3", onNumber(S("2\t1\t0:00:00")), 9, "Ранее присвоенный номер, поле 3: поле отсутствует"},
        {"number 5", onNumber(S("2\t1\t0:00:00\t\t0")), 9, "Ранее присвоенный номер, поле 5"},
        {"number 7", onNumber(S("2\t1\t0:00:00\t\t0\t1\t")), 9, "Ранее присвоенный номер, поле 7"},
        {"date", onNumber(S("2\t1\t32.13.2020\t")), 13, "Ранее присвоенный номер, поле 2: не дата: «32.13.2020»"},
        {"kind", onNumber(S("2\t1\t0:00:00\t\t0\tдва\t\t") + Servis::EncodeNestedLine(address)), 13,
         "Ранее присвоенный номер, поле 5"},
        {"level 4", [] { tavLevel().Import(S("03\t1\t\t")); }, 9, "Уровень, поле 4: поле отсутствует"},
        {"level figures", [] { tavLevel().Import(S("03\t1\t\t\t\tx¶1¶0")); }, 13, "Уровень, поле 5"},
        {"change 3", [] { tavChange().Import(S("1") + kRS + kRS); }, 9, "Изменение, поле 3: поле отсутствует"},
        {"change code", [] { tavChange().Import(S("12а") + kRS + kRS + kRS); }, 13,
         "Изменение, поле 0: код изменения не из цифр: «12а»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.import();
            ADD_FAILURE() << "read";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), c.error);
            EXPECT_TRUE(e.description().contains(S(c.message))) << e.description().toStdString();
        }
    }
    // a record keeps what it held when a line does not read
    tavFlat f;
    f.strName = S("Кладовая");
    const QString before = f.Save();
    EXPECT_EQ(ErrorOf([&] { f.Import(with(8, "300")); }), 6);
    EXPECT_EQ(f.Save(), before);
    tavOldNumber n;
    n.Number = S("123");
    EXPECT_EQ(ErrorOf([&] { n.Import(S("2\t1\t32.13.2020\t")); }), 13);
    EXPECT_EQ(n.Number, S("123"));
    // longer lines of later versions read up to the fields known
    EXPECT_EQ(ErrorOf([&] { tavLevel().Import(S("03\t1\t\t\t\t\tmore")); }), 0);
}

// The zero date is written as the time of midnight and reads back as none; a date is written
// dd.MM.yyyy whatever the locale.
TEST(NestedRecords, DatesOfPreviousNumbers) {
    FillDictionaries();
    tavOldNumber none;
    EXPECT_TRUE(none.Save().startsWith(S("2\t\t0:00:00\t")));
    tavOldNumber back;
    back.DateN = QDate(2001, 1, 1);
    back.Import(none.Save());
    EXPECT_TRUE(back.DateN.isNull());
    const QLocale keep;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia)}) {
        QLocale::setDefault(locale);
        tavOldNumber n;
        n.DateN = QDate(2020, 5, 12);
        const QString line = n.Save();
        EXPECT_EQ(line.split(u'\t')[2], S("12.05.2020"));
        tavOldNumber m;
        m.Import(line);
        EXPECT_EQ(m.DateN, QDate(2020, 5, 12));
    }
    QLocale::setDefault(keep);
}

TEST(NestedRecords, TextsOfPreviousNumbers) {
    FillDictionaries();
    tavOldNumber n;
    n.TypeN = S("2");
    n.Number = S("123");
    n.KN = S("50:01:0101001:7");
    n.Address->Region = S("50");
    n.Address->StreetType = S("ул.");
    n.Address->StreetName = S("Лесная");
    n.Definition = S("ОКС1");
    n.TypeOKS = 1;
    struct Case {
        quint8 kind;
        bool kkr, mp, xml;
        const char* text;
    };
    for (const Case& c : {Case{0, false, false, false, "Кадастровый номер: 50:01:0101001:7"},
                          {1, false, false, false, "Адрес: Московская область, ул. Лесная"},
                          {1, true, false, false, "Обозначение: ОКС1"},
                          {2, false, false, false, "Ранее присвоенный Инвентарный номер 123"},
                          {2, false, false, true, "Инвентарный номер 123"},
                          {2, false, true, false, "Инвентарный номер 123 (многоквартирный дом)"},
                          {0, false, true, false, "50:01:0101001:7 (многоквартирный дом)"},
                          {5, false, true, false, ""}}) {
        SCOPED_TRACE(c.text);
        Servis::project().bytProjectType = c.kkr ? 4 : 0;
        n.TypeKN = c.kind;
        EXPECT_EQ(n.StringToList(c.mp, c.xml), S(c.text));
        EXPECT_EQ(n.IsAddress(), c.kind == 1 && !c.kkr);
    }
    // an entry of only "-" and an empty address is empty
    tavOldNumber dash;
    dash.Number = S("-");
    dash.Address = std::make_shared<tavAddress>();
    dash.Address->Region.clear();
    EXPECT_TRUE(dash.IsEmpty());
    dash.KN = S("50:01:0101001:7");
    EXPECT_FALSE(dash.IsEmpty());
    // the cadastral number loses its blanks
    tavOldNumber kn;
    kn.TypeKN = 0;
    kn.KN = S(" 50:01:0101001: 7 ");
    EXPECT_TRUE(kn.IsNewKN(true));
    EXPECT_EQ(kn.KN, S("50:01:0101001:7"));
    kn.KN = S("50:01");
    EXPECT_FALSE(kn.IsNewKN(true));
}

// An existing part: a typed designation, filled, not beginning with "ч"; the test trims it.
TEST(NestedRecords, ExistingPartsAndTheirTexts) {
    FillDictionaries();
    struct Case {
        bool typed;
        const char* designation;
        bool exists;
        const char* stored;
    };
    for (const Case& c : {Case{true, " Ч1 ", false, "Ч1"}, {true, "-", false, "-"}, {true, "   ", false, "   "},
                          {true, "50:01:0101:12/1", true, "50:01:0101:12/1"},
                          {false, "50:01:0101:12/1", false, "50:01:0101:12/1"}}) {
        SCOPED_TRACE(c.designation);
        tavSub s;
        s.IsObozn2 = c.typed;
        s.Obozn2 = S(c.designation);
        EXPECT_EQ(s.IsExist(), c.exists);
        EXPECT_EQ(s.Obozn2, S(c.stored));
    }
    tavSub s;
    s.Area = 12.5;
    s.Encumbrance = S("аренда\r\nдо 2030");
    EXPECT_EQ(s.Name(), S("Образуемая. Площадь: 12,5. Обременение: аренда  до 2030"));
    s.Obozn2 = S("чп1");
    EXPECT_EQ(s.Name(), S("чп1"));
    tavChange c;
    c.Cur_Change = S("284019000000");
    c.Cur_Change_Text = S("было\r\nстало");
    EXPECT_EQ(c.StringToList(), S("Изменение площади. было  стало"));
}

// Levels: the plan list and its default scale; a name that would split the list is refused.
TEST(NestedRecords, PlansOfALevel) {
    FillDictionaries();
    tavLevel l;
    EXPECT_EQ(l.strType, S("03"));
    EXPECT_TRUE(l.IsPlansEmpty());
    l.strPlans = S("\t1:100");
    EXPECT_TRUE(l.IsPlansEmpty());
    EXPECT_TRUE(l.AddPlanToPlans(S("a.jpg")));
    EXPECT_EQ(l.strPlans, S("a.jpg\t1:100"));  // the lone empty entry replaced
    EXPECT_TRUE(l.AddPlanToPlans(S("A.JPG")));
    EXPECT_EQ(l.strPlans, S("a.jpg\t1:100"));
    EXPECT_TRUE(l.AddPlanToPlans(S("b.jpg")));
    EXPECT_EQ(l.strPlans, S("a.jpg\t1:100\rb.jpg\t1:100"));
    for (const char* name : {"c|d.jpg", "c¶d.jpg", "c¦d.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(l.AddPlanToPlans(S(name)));
        EXPECT_EQ(l.strPlans, S("a.jpg\t1:100\rb.jpg\t1:100"));
    }
    l.strNumber = S("2");
    EXPECT_EQ(l.StringToList(), S("Этаж 2"));
    // a 5-field line has no floor figures; its save writes an empty sixth field
    tavLevel five;
    five.Import(S("07\t-1\t\t\tподвал"));
    EXPECT_FALSE(five.objSkpTpFloor);
    EXPECT_EQ(five.Save(), S("07\t-1\t\t\tподвал\t"));
}

// Nothing typed breaks the nesting: a "¦" or a separator character in a level's description, a
// part's encumbrance, a previous number's cadastral number, a premises name.
TEST(NestedRecords, TypedSeparatorsDoNotSplitTheLists) {
    FillDictionaries();
    tavLevel l1, l2;
    l1.strNumber = S("1");
    l1.strDescription = S("лестница¦площадка") + QChar(29) + S("x");
    l2.strNumber = S("2");
    tavOldNumber n;
    n.TypeKN = 0;
    n.KN = S("50:01") + QChar(28) + S(":1¦2");
    tavSub s;
    s.Encumbrance = S("аренда") + QChar(30) + QChar(31) + S("x");
    s.Levels = l1.Save();
    tavFlat f;
    f.strLevelsFlat = l1.Save() + u'\r' + l2.Save();
    f.strOldNumbersFlat = n.Save();
    f.strSubsFlat = s.Save();
    f.strName = S("Кладовая¦1") + QChar(28);
    QString list;
    Servis::FlatList flats;
    flats.Add(std::make_shared<tavFlat>(f));
    flats.Add(std::make_shared<tavFlat>(f));
    Servis::CollToString29(flats, list);

    Servis::FlatList back;
    Servis::GetFlatsColl(list, back);
    ASSERT_EQ(back.Count(), 2);
    const tavFlat& g = *back(2);
    const LevelList levels = Servis::GetLevelsColl(g.strLevelsFlat);
    ASSERT_EQ(levels.Count(), 2);
    EXPECT_EQ(levels(1)->strDescription, S("лестница площадка x"));
    EXPECT_EQ(g.strName, S("Кладовая 1"));
    const OldNumberList numbers = Servis::GetOldNumbersColl(g.strOldNumbersFlat);
    ASSERT_EQ(numbers.Count(), 1);
    EXPECT_EQ(numbers(1)->KN, S("50:01 :1 2"));
    const auto parts = g.SubsColl();
    ASSERT_EQ(parts.Count(), 1);
    EXPECT_EQ(parts(1)->Encumbrance, S("аренда  x"));
    EXPECT_EQ(Servis::GetLevelsColl(parts(1)->Levels).Count(), 1);
}

// A "|" in a previous number's address (typed, or in its basis document's image list) comes
// back as it was; an address without one keeps the bytes of the older form.
TEST(NestedRecords, PipeInTheAddressOfAPreviousNumber) {
    FillDictionaries();
    tavOldNumber n;
    n.TypeKN = 1;
    n.Address = SampleAddress();
    const QString line = n.Save();
    EXPECT_EQ(line.count(u'\t'), 8);
    tavOldNumber m;
    m.Import(line);
    EXPECT_EQ(m.Address->Note, S("у | реки"));
    ASSERT_TRUE(m.Address->Document);
    EXPECT_EQ(m.Address->Document->strImage, S("скан1.jpg\rскан2.jpg"));
    EXPECT_EQ(m.Save(), line);

    tavAddress plain;
    plain.StreetName = S("Лесная");
    QString older = plain.Save();
    older.replace(u'\t', u'|');
    const QString stored = S("2\t\t0:00:00\t\t0\t1\t\t") + older + S("\t");
    tavOldNumber o;
    o.Import(stored);
    EXPECT_EQ(o.Address->StreetName, S("Лесная"));
    EXPECT_EQ(o.Save(), stored);
}

// The premises' designation and list text, with the area error of its level's figures.
TEST(NestedRecords, DesignationAndListTextOfPremises) {
    FillDictionaries();
    tavLevel level;
    level.strNumber = S("2");
    level.strNumberOnPlan = S("15");
    level.objSkpTpFloor = std::make_shared<tavSkpTPfloor>();
    level.objSkpTpFloor->Import(S("10¶5¶0|4¶3¶1"), false);
    tavFlat f;
    f.dblAreaFlat = 45.6;
    f.strLevelsFlat = level.Save();
    f.UpdateSKP();
    EXPECT_EQ(f.StringToList(true), S("Жилое помещение, № на плане: 15, Этаж 2, Площадь: 45,6±0,115кв.м. "));
    EXPECT_EQ(f.StringToList(false), S("Жилое помещение, 15, 45,6кв.м. "));
    f.AddressObj->ApartmentType = S("кв.");
    f.AddressObj->ApartmentName = S("12");
    f.AddressObj->StreetName = S("Лесная");
    EXPECT_EQ(f.Obozn(false, true), S("№ на плане: 15, Этаж 2, кв. 12"));
    f.IsMM = true;
    EXPECT_EQ(f.Obozn(true, true), S("Машино-место, № на плане: 15, Этаж 2, кв. 12"));
    EXPECT_EQ(f.Kind(), S("002001009000"));
    tavFlat none;
    none.IsMM = true;
    EXPECT_EQ(none.Obozn(true, true), S("Машино-место, "));
    EXPECT_EQ(none.Obozn(true, false), S("Машино-место"));
    none.IsMM = false;
    none.strAssignation_Code_Flat = S("205002000000");
    EXPECT_TRUE(none.IsRoom());
    EXPECT_EQ(none.Obozn(true, false), S("Нежилое помещение, "));
    none.IsMM = true;
    EXPECT_FALSE(none.IsRoom());
    none.strLevelsFlat = QString(13, u'x');
    EXPECT_FALSE(none.IsLevels());
    none.strLevelsFlat += u'x';
    EXPECT_TRUE(none.IsLevels());
    EXPECT_EQ(f.LevelsFloor(S("\n")), S("Этаж 2"));
}

// The list readers: blank and "-" entries, the premises' parts numbered "чп" and the flag.
TEST(NestedRecords, ListReaders) {
    FillDictionaries();
    tavOldNumber n;
    n.Number = S("1");
    const QString cr(u'\r');
    EXPECT_EQ(Servis::GetOldNumbersColl(n.Save() + cr + S("-") + cr + cr + S("  ") + cr + n.Save()).Count(), 2);
    EXPECT_EQ(Servis::GetOldNumbersColl(QString()).Count(), 0);
    // levels read every line: a blank one does not read
    tavLevel l;
    EXPECT_EQ(Servis::GetLevelsColl(l.Save() + cr + l.Save()).Count(), 2);
    EXPECT_EQ(ErrorOf([&] { Servis::GetLevelsColl(l.Save() + cr); }), 9);
    tavSub typed, automatic;
    typed.IsObozn2 = true;
    typed.Obozn2 = S("чп1");
    EXPECT_EQ(Servis::GetSubsColl(S("-") + kUS + typed.Save() + kUS).Count(), 1);

    tavFlat a, b;
    a.strSubsFlat = automatic.Save() + kUS + typed.Save() + kUS + automatic.Save();
    QString list = a.Save() + QChar(29) + S("-") + QChar(29) + b.Save();
    Servis::FlatList flats;
    Servis::GetFlatsColl(b.Save(), flats);
    EXPECT_FALSE(Servis::project().blnIsSubsInOKSs);  // no parts: the flag stays as it was
    Servis::GetFlatsColl(list, flats);
    ASSERT_EQ(flats.Count(), 3);
    EXPECT_TRUE(Servis::project().blnIsSubsInOKSs);
    QStringList names;
    for (const auto& s : flats(2)->SubsColl()) names << s->Obozn2;
    EXPECT_EQ(names, QStringList({S("чп2"), S("чп1"), S("чп3")}));
    // a line that does not read names its place and leaves the collection as it was
    try {
        Servis::GetFlatsColl(a.Save() + QChar(29) + S("x"), flats);
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().startsWith(S("строка 2: Помещение, поле 1: поле отсутствует")))
            << e.description().toStdString();
    }
    EXPECT_EQ(flats.Count(), 3);
}
