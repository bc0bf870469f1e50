#include <gtest/gtest.h>

#include "common/error.h"
#include "model/records/coordination.h"

namespace {
const QChar k28(28), k29(29), k30(30);
}  // namespace

TEST(AgreementEntry, NewEntrySavesSevenFieldsWithTheLetterNested) {
    const tavCoordination c;
    tavDocument letter;
    letter.bytStatus = 6;
    const QString expected = QStringLiteral("0") + k28 + QStringLiteral("-") + k28 + k28 + k28 + k28 + k28 + letter.Save();
    EXPECT_EQ(c.Save(), expected);
    EXPECT_TRUE(letter.Save().contains(k30));
    EXPECT_FALSE(letter.Save().contains(QChar(9)));
}

TEST(AgreementEntry, FieldsAreCleanedCutAndReadBack) {
    tavCoordination c;
    c.SetName(QStringLiteral("   "));
    EXPECT_EQ(c.strName(), QStringLiteral("-"));
    c.SetName(QStringLiteral(" Администрация\r\nрайона") + k29 + QStringLiteral("x "));
    EXPECT_EQ(c.strName().front(), u' ');
    c.bytCoordination = 1;
    c.strFamilyName = QStringLiteral("Иванов") + k28;
    c.strAppointment = QString(300, u'я');
    c.Document->strNumber = QStringLiteral("15-исх");
    const QString line = c.Save();
    EXPECT_EQ(line.split(k28).size(), 7);
    EXPECT_FALSE(line.contains(k29));

    tavCoordination back;
    back.Import(line);
    EXPECT_EQ(back.bytCoordination, 1);
    EXPECT_EQ(back.strName(), QStringLiteral("Администрация  района x"));
    EXPECT_EQ(back.strFamilyName, QStringLiteral("Иванов"));
    EXPECT_EQ(back.strAppointment.size(), 255);
    EXPECT_EQ(back.Document->strNumber, QStringLiteral("15-исх"));
    EXPECT_EQ(back.Save(), line);
    c.SetName(QString(600, u'ж'));
    EXPECT_EQ(c.Save().split(k28)[1].size(), 500);
}

TEST(AgreementEntry, BadLinesFailAndChangeNothing) {
    tavCoordination good;
    good.SetName(QStringLiteral("Управление"));
    const QStringList fields = good.Save().split(k28);
    QStringList six = fields.mid(0, 6), x = fields, big = fields, letter = fields;
    x[0] = QStringLiteral("x");
    big[0] = QStringLiteral("256");
    letter[6] = QStringLiteral("1\t2");  // the fields before it read, the letter does not
    for (const QString& line : {six.join(k28), x.join(k28), big.join(k28), letter.join(k28)}) {
        tavCoordination c;
        c.SetName(QStringLiteral("Прежнее"));
        EXPECT_THROW(c.Import(line), AppError);
        EXPECT_EQ(c.strName(), QStringLiteral("Прежнее"));
    }
}

TEST(AgreementEntry, DerivedTexts) {
    tavCoordination c;
    c.SetName(QStringLiteral("Администрация"));
    c.strFamilyName = QStringLiteral("Иванов");
    c.strFirstName = QStringLiteral("Иван");
    c.strPatronymic = QStringLiteral("Петрович");
    c.strAppointment = QStringLiteral("глава");
    EXPECT_EQ(c.NameAndFIO(), QStringLiteral("Администрация, Иванов И. П., глава"));
    c.strFirstName.clear();
    c.strPatronymic.clear();
    c.strAppointment = QStringLiteral(" - ");
    EXPECT_EQ(c.NameAndFIO(), QStringLiteral("Администрация, Иванов . ."));
    EXPECT_EQ(c.StringToList(), QStringLiteral("Администрация"));
    c.bytCoordination = 2;
    EXPECT_TRUE(c.StringToList().isEmpty());

    tavCoordination empty;
    empty.SetEmpty();
    EXPECT_EQ(empty.strFamilyName, QStringLiteral("-"));
    EXPECT_TRUE(empty.strPatronymic.isEmpty());
    EXPECT_EQ(empty.strName(), QStringLiteral("-"));
}

TEST(AgreementList, ReadsEntriesSkippingBlankPiecesAndConvertsTheOlderForm) {
    tavCoordination a, b;
    a.SetName(QStringLiteral("Первый"));
    b.SetName(QStringLiteral("Второй"));
    const QString text = a.Save() + k29 + QStringLiteral("-") + k29 + k29 + QStringLiteral("  ") + k29 + b.Save();
    const CoordinationList list = Servis::GetCoordinationColl(text);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(2)->strName(), QStringLiteral("Второй"));
    EXPECT_EQ(Servis::GetCoordinationColl(QString()).Count(), 0);
    EXPECT_THROW(Servis::GetCoordinationColl(a.Save() + k29 + QStringLiteral("1") + k28 + QStringLiteral("x")), AppError);

    const QString converted = Servis::ConvertOldCoordinations(
        QStringLiteral("Администрация\t15-исх\rбез номера\r\rМинистерство\t7\tлишнее"));
    const CoordinationList old = Servis::GetCoordinationColl(converted);
    ASSERT_EQ(old.Count(), 2);
    EXPECT_EQ(old.Item(1)->bytCoordination, 0);
    EXPECT_EQ(old.Item(1)->strName(), QStringLiteral("Администрация"));
    EXPECT_EQ(old.Item(1)->Document->strNumber, QStringLiteral("15-исх"));
    EXPECT_EQ(old.Item(2)->Document->strNumber, QStringLiteral("7"));
}
