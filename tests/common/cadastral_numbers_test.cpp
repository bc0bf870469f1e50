#include <gtest/gtest.h>

#include "common/cadastral_numbers.h"
#include "common/project_state.h"

using namespace Servis;

TEST(CadastralNumbers, LevelsTable) {
    struct Case {
        const char* text;
        qint32 mode;
        bool nonZero;
        bool ok;
    } cases[] = {
        {"50:12:0101010", 0, false, true},
        {"50:12:010101", 0, false, true},
        {"50:12:01010", 0, false, false},
        {"50:12:01010100", 0, false, false},
        {"50:12:0101010:123", 1, false, true},
        {"50:12:0101010:123", 3, false, true},
        {"50:12:0101010:123", 0, false, false},
        {"50:12:0101010:123", 2, false, false},
        {"50:12:0101010:0", 1, false, true},
        {"50:12:0101010:0", 1, true, false},
        {"50:12:0101010:0", 3, true, true},  // mode 3 ignores the non-zero flag
        {"50:12:0101010:123(4)", 2, false, true},
        {"50:12:0101010:123(4)", 3, false, true},
        {"50:12:0101010:123(4)", 1, false, false},
        {"50:12:0101010:(4)", 2, false, false},
        {"50:12:0101010:123(4", 2, false, false},
        {"50:12:0101010:123(x)", 2, false, false},
        {"50:12:ABCDEFG:123", 1, false, true},  // the block part is only measured
        {"50:12:ABCDE:123", 1, false, false},
        {"50:12:0101010:+5", 1, false, false},
        {"50:12:0101010:+5(2)", 2, false, true},
        {"50:12:0101010:5,5", 1, false, false},
        {"50:12:0101010:2147483648", 1, false, false},
        {"5A:12:0101010:1", 1, false, false},
        {"50;12:0101010:1", 1, false, false},
        {"50:12", 4, false, true},
        {"5:123", 4, false, false},
        {"50:12:", 4, false, false},
        {"", 1, false, false},
        {"", 4, false, false},
    };
    for (const Case& c : cases) {
        bool ok = true;
        TestKNFormat(QString::fromLatin1(c.text), c.mode, ok, c.nonZero);
        EXPECT_EQ(ok, c.ok) << c.text << " mode " << c.mode;
    }
}

TEST(CadastralNumbers, BlanksAreRemovedFromTheCallersText) {
    QString text = QStringLiteral(" 50 : 12 : 0101010 ");
    EXPECT_TRUE(TestKN(text, KNBlock));
    EXPECT_EQ(text, QStringLiteral("50:12:0101010"));
    bool ok = true;
    EXPECT_EQ(TestKNFormat(QStringLiteral("5 0:1 2"), KNBlock, ok), QStringLiteral("50:12"));
    EXPECT_FALSE(ok);
}

TEST(CadastralNumbers, SplitTail) {
    struct Case {
        const char* text;
        qint32 mode;
        const char* head;
        const char* tail;
    } cases[] = {
        {"50:12:0101010:123", 0, "50:12:0101010", "123"},
        {"50:12:0101010:123:45", 0, "50:12:0101010", "123"},
        {"50:12:0101010", 4, "50:12", "0101010"},
        {"50:12:0101010", 0, "50:12:0101010", "unchanged"},
        {"", 0, "", "unchanged"},
        {"abc", 0, "", "unchanged"},
        {":abc", 0, "", "unchanged"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        QString tail = QStringLiteral("unchanged");
        EXPECT_EQ(SplitKNTail(text, tail, c.mode), QString::fromLatin1(c.head)) << c.text;
        EXPECT_EQ(tail, QString::fromLatin1(c.tail)) << c.text;
    }
}

TEST(CadastralNumbers, DerivedForms) {
    EXPECT_EQ(OboznKN(false, QStringLiteral("50:12:0101010:123(2)")), QStringLiteral(":123(2)"));
    EXPECT_EQ(OboznKN(true, QStringLiteral("50:12:0101010:123(2)")), QStringLiteral("50:12:0101010:123(2)"));
    EXPECT_EQ(OboznKN(false, QStringLiteral("50 :12:0101010:123")), QStringLiteral(":123"));
    EXPECT_EQ(OboznKN(false, QStringLiteral("ЗУ1")), QStringLiteral("ЗУ1"));
    EXPECT_EQ(OboznKN(false, QStringLiteral("50:12 :x")), QStringLiteral("50:12:x"));  // invalid: blank-free
    EXPECT_EQ(OboznKN(false, QString()), QString());
    project().collKNIsh.Add(QStringLiteral("50:12:0101010:77"));
    EXPECT_EQ(OboznKN(false, QString(), true), QStringLiteral(":77"));
    EXPECT_EQ(OboznKN(false, QString(), false), QString());

    EXPECT_EQ(KNWithoutLeadZeros(QStringLiteral("50:12:0101010:0123(01)")), QStringLiteral("50:12:0101010:123(01)"));
    EXPECT_EQ(KNWithoutLeadZeros(QStringLiteral("50:12:0101010:000")), QStringLiteral("50:12:0101010:000"));
    EXPECT_EQ(KNWithoutLeadZeros(QStringLiteral("50:12:0101010:0045")), QStringLiteral("50:12:0101010:45"));
    EXPECT_EQ(KNWithoutLeadZeros(QStringLiteral("50:12:01 01010")), QStringLiteral("50:12:0101010"));

    EXPECT_EQ(KNToPKKId(QStringLiteral("02:05:0000000:12")), QStringLiteral("2:5:0:12"));
    EXPECT_EQ(KNToPKKId(QStringLiteral("50:12:0101010:123")), QStringLiteral("50:12:101010:123"));
    EXPECT_EQ(KNToPKKId(QStringLiteral("00:12")), QStringLiteral("0:12"));
    EXPECT_EQ(KNToPKKId(QStringLiteral("50:12:0101010:0")), QStringLiteral("50:12:101010:"));

    EXPECT_TRUE(IsKNNumberZero(QStringLiteral("50:12:0000000")));
    EXPECT_FALSE(IsKNNumberZero(QStringLiteral("50:12:0000001")));
    EXPECT_FALSE(IsKNNumberZero(QStringLiteral("50:12:0000000:0")));
}

TEST(CadastralNumbers, NameONOnlyInComplexWorks) {
    project().bytProjectType = 4;
    EXPECT_TRUE(IsNameON(QStringLiteral("он12")));
    EXPECT_TRUE(IsNameON(QStringLiteral("ОН")));
    EXPECT_FALSE(IsNameON(QStringLiteral("ЗУ1")));
    project().bytProjectType = 0;
    EXPECT_FALSE(IsNameON(QStringLiteral("ОН1")));
}
