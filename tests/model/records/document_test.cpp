#include <gtest/gtest.h>

#include <clocale>

#include <QLocale>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/project_state.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "../model_test_util.h"
#include "support/scripted_ui.h"

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
const QChar RS(30);

QString Fixture(const char* name) { return platform::fromCp1251(model_test::FixtureBytes(QString::fromLatin1(name))); }

// A document line of the given status with the fields set.
QString DocLine(QChar sep, std::initializer_list<std::pair<int, const char*>> set, int count = 23) {
    QStringList f = {S("558502029900"), {}, {}, {}, S("0:00:00"), {}, {}, S("0:00:00"), {}, {}, {}, S("0:00:00"),
                     S("0:00:00"), {}, {}, {}, {}, S("0:00:00"), S("0:00:00"), S("1"), S("0"), S("1"), S("0")};
    for (const auto& [k, v] : set) f[k] = S(v);
    return f.mid(0, count).join(sep);
}

// The error a call raises, or an empty description when it raises none.
template <class F>
QString ErrorOf(F&& call) {
    try {
        call();
    } catch (const AppError& e) {
        return e.description();
    }
    return QString();
}
}  // namespace

TEST(DocumentRecord, WindowsLineKeepsItsBytes) {
    const QString line = Fixture("document_23.txt");
    tavDocument d;
    d.Import(line);
    EXPECT_EQ(d.strCode, S("558203000000"));
    EXPECT_EQ(d.Date1, QDate(2020, 5, 12));
    EXPECT_FALSE(d.dateUpdate.isValid());
    EXPECT_EQ(d.strImage, S("C:\\скан\\лист1.jpg\rC:\\скан\\лист2.pdf"));
    EXPECT_TRUE(d.blnToDeclaration);
    EXPECT_TRUE(d.blnNotSign);
    EXPECT_EQ(d.Save(), line);

    // Nested under a status, the same fields are separated by the character 30, and that line
    // reads under either status.
    d.bytStatus = 5;
    const QString nested = d.Save();
    EXPECT_FALSE(nested.contains(u'\t'));
    EXPECT_EQ(nested, QString(line).replace(u'\t', RS));
    tavDocument list;
    list.Import(nested);
    EXPECT_EQ(list.Save(), line);
    tavDocument held;
    held.bytStatus = 1;
    held.Import(line);
    EXPECT_EQ(held.strIssueOrgan, S("Администрация г. Подольска"));
}

TEST(DocumentRecord, ShortAndDamagedLines) {
    // 22 fields read and keep blnNotSign; 21 fail at field 21 with the fields before read.
    tavDocument d;
    d.blnNotSign = true;
    d.Import(DocLine(u'\t', {{1, "Акт"}}, 22));
    EXPECT_TRUE(d.blnNotSign);
    EXPECT_EQ(d.strName, S("Акт"));
    tavDocument s;
    EXPECT_EQ(ErrorOf([&] { s.Import(DocLine(u'\t', {{1, "План"}, {20, "1"}}, 21)); }),
              S("Документ, поле 21: поле отсутствует"));
    EXPECT_EQ(s.strName, S("План"));
    EXPECT_TRUE(s.blnToDeclaration);
    EXPECT_EQ(ErrorOf([&] { tavDocument().Import(DocLine(u'\t', {{4, "32.13.2020"}})); }),
              S("Документ, поле 4: не дата: «32.13.2020»"));
    EXPECT_EQ(ErrorOf([&] { tavDocument().Import(DocLine(u'\t', {{19, "да"}})); }), S("Документ, поле 19: не флаг: «да»"));
    // An empty date is the zero date.
    tavDocument z;
    z.Import(DocLine(u'\t', {{4, ""}, {7, ""}}));
    EXPECT_FALSE(z.Date1.isValid());
}

TEST(DocumentRecord, FieldsAreWrittenSoThatNoValueBreaksTheLine) {
    tavDocument d;
    d.strCode = S(" 5585\t02029900 ");
    d.strName = S("  Акт\r\nприёмки\x1c\x1d\x1e\x1f¦ ");
    d.strImage = S("a.jpg\r\nb.jpg\nc.jpg\rd\tе.jpg");
    const QStringList f = d.Save().split(u'\t');
    ASSERT_EQ(f.size(), 23);
    EXPECT_EQ(f[0], S(" 5585 02029900 "));  // a code keeps its blanks
    EXPECT_EQ(f[1], S("Акт  приёмки"));
    EXPECT_EQ(f[13], S("a.jpg|b.jpg|c.jpg|d е.jpg"));
    tavDocument back;
    back.Import(d.Save());
    EXPECT_EQ(back.strImage, S("a.jpg\rb.jpg\rc.jpg\rd е.jpg"));
}

TEST(DocumentRecord, OlderForm) {
    tavDocument d;
    d.ImportOld(S("Акт\t-\t2"));
    EXPECT_EQ(d.strName, S("Акт"));
    EXPECT_TRUE(d.strNumber.isEmpty());
    EXPECT_FALSE(d.blnToIsh);
    EXPECT_EQ(d.strListov, S("2"));
    d.ImportOld(S("Справка\t17\t1"));
    EXPECT_EQ(d.strNumber, S("17"));
    EXPECT_THROW(d.ImportOld(S("Справка\t17")), AppError);
}

TEST(DocumentRecord, Tests) {
    struct Case {
        const char* sheets;
        bool pril;
    };
    for (const Case& c : {Case{"1", true}, {"0,6", true}, {"0", false}, {"", false}, {"два", false}, {"0,5", false},
                          {"1.5", true}, {"2,5", true}}) {
        tavDocument d;
        d.strListov = S(c.sheets);
        EXPECT_EQ(d.ToPril(), c.pril) << c.sheets;
    }
    struct Image {
        const char* files;
        bool jpg;
    };
    for (const Image& c : {Image{"x.JpEg", true}, {"a.pdf\rb.JPG", true}, {"a.jpg\rb.pdf", false}, {"jpg", false}}) {
        tavDocument d;
        d.strImage = S(c.files);
        EXPECT_EQ(d.IsJPG(), c.jpg) << c.files;
    }
    tavDocument blank;
    blank.strName = S("  ");
    blank.strSeries = S(" ");
    EXPECT_FALSE(blank.IsNameOrNumber());
}

TEST(DocumentRecord, Texts) {
    tavXSD::dicts().dicDocuments.Dim(2, 2);
    tavXSD::dicts().dicDocuments(0, 0) = S("Первый вид");
    tavXSD::dicts().dicDocuments(0, 1) = S("558101010000");
    tavXSD::dicts().dicDocuments(1, 0) = S("Договор");
    tavXSD::dicts().dicDocuments(1, 1) = S("558203000000");
    tavDocument d;
    d.strCode = S("558203000000");
    d.strNumber = S("15");
    EXPECT_EQ(d.StringToList(), S("Договор. № 15"));
    d.strCode = S("000000000000");  // unknown: the first row's text, not the code
    EXPECT_EQ(d.CodeText(), S("Первый вид"));

    d.strName = S("Паспорт");
    d.strSeries = S("45 01");
    d.Date1 = QDate(2010, 10, 10);
    d.strIssueOrgan = S("ОВД");
    d.strScale = S("1:500");  // a passport never takes the scale form
    EXPECT_EQ(d.StringToTxt(true, false, true), S("Паспорт № 45 01 15  выдан 10.10.2010 ОВД"));
    Servis::project().bytProjectType = 2;  // no scale form in a survey project
    EXPECT_EQ(d.StringToTxt(true), S("Паспорт\t45 01 15  от 10.10.2010 ОВД\t1"));
    EXPECT_EQ(d.StringToTxtKPish(), S("Паспорт. 45 01 15  от 10.10.2010 ОВД"));
    Servis::project().bytProjectType = 0;
    d.strKind = S("Карта");
    EXPECT_EQ(d.StringToTxt(), S("Карта \tМасштаб: 1:500 "));
    EXPECT_EQ(d.StringToTxtKPish(), S("Паспорт . Масштаб: 1:500 \tОВД\t0"));
}

// The three records write their dates as the stored dates of a Russian Windows, whatever the
// locale, and read back the same dates, the zero date included.
TEST(RecordDates, SameUnderEveryLocale) {
    const QLocale before;
    for (const char* name : {"C", "ru_RU.UTF-8"}) {
        std::setlocale(LC_ALL, name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(u'.', 0, 0)));
        tavDocument d;
        d.Date1 = QDate(2021, 2, 1);
        tavDocument dBack;
        dBack.Import(d.Save());
        EXPECT_EQ(dBack.Date1, QDate(2021, 2, 1)) << name;
        EXPECT_FALSE(dBack.dateReg.isValid()) << name;
        EXPECT_EQ(d.Save().split(u'\t').mid(4, 4), QStringList({S("01.02.2021"), {}, {}, S("0:00:00")})) << name;

        tavAddress a;
        a.IsAddressDate = QDate(1999, 12, 31);
        tavAddress aBack;
        aBack.Import(a.Save());
        EXPECT_EQ(aBack.IsAddressDate, QDate(1999, 12, 31)) << name;
        aBack.IsAddressDate = QDate();
        EXPECT_EQ(aBack.Save().split(u'\t')[30], S("0:00:00")) << name;

        tavClient c;
        c.RegDate = QDate(2002, 3, 15);
        tavClient cBack;
        ASSERT_TRUE(cBack.Import(c.Save()));
        EXPECT_EQ(cBack.RegDate, QDate(2002, 3, 15)) << name;
        EXPECT_FALSE(cBack.Document->Date1.isValid()) << name;
    }
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
}
