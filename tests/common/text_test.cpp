#include <gtest/gtest.h>

#include "common/error.h"
#include "common/text.h"

using namespace Servis;

namespace {
const QString CR = QStringLiteral("\r");
const QString LF = QStringLiteral("\n");
const QString TAB = QStringLiteral("\t");
const QString RS = QString(QChar(30));
}  // namespace

TEST(OneLineEncodings, EveryPairRoundTrips) {
    const QString text = QStringLiteral("Строка 1") + CR + LF + QStringLiteral("б") + TAB + QStringLiteral("в") + CR +
                         QStringLiteral("г") + RS + QStringLiteral("д");
    EXPECT_EQ(DecodeCR(EncodeCR(text)), text);
    EXPECT_FALSE(EncodeCR(text).contains(CR));
    EXPECT_EQ(DecodeCRPipe(EncodeCRPipe(text, true), true), text);
    EXPECT_FALSE(EncodeCRPipe(text, true).contains(TAB));
    EXPECT_EQ(DecodeTabPipe(EncodeTabPipe(text)), text);
    EXPECT_EQ(DecodeCRPilcrow(EncodeCRPilcrow(text)), text);
    EXPECT_EQ(DecodeRS(EncodeRS(text)), text);
    EXPECT_FALSE(EncodeRS(text).contains(RS));
    EXPECT_FALSE(EncodeRS(text).contains(CR));
}

TEST(OneLineEncodings, DetailsOfTheSubstitutions) {
    // CR LF keeps the LF under EncodeCR; EncodeCRLF turns the pair into one ¦, decoded as CR alone.
    const QString ab = QStringLiteral("a") + CR + LF + QStringLiteral("b");
    EXPECT_EQ(EncodeCR(ab), QStringLiteral("a\u00A6\nb"));
    EXPECT_EQ(DecodeCR(EncodeCRLF(ab)), QStringLiteral("a") + CR + QStringLiteral("b"));
    // cleaning flattens instead of substituting
    EXPECT_EQ(EncodeCR(QStringLiteral("  a") + CR + LF + QStringLiteral("b\t "), true), QStringLiteral("a  b"));
    EXPECT_EQ(EncodeTabPipe(QStringLiteral("a\tb\rc"), true), QStringLiteral("a|b c"));
    // a text that already holds a substitute does not survive its pair
    EXPECT_EQ(DecodeCR(EncodeCR(QStringLiteral("x\u00A6y"))), QStringLiteral("x\ry"));
}

TEST(CleanString, StepsInOrder) {
    EXPECT_EQ(CleanString(QStringLiteral("a   b"), 0, true), QStringLiteral("a b"));
    EXPECT_EQ(CleanString(QStringLiteral("0123456789"), 5), QStringLiteral("01234"));
    EXPECT_EQ(CleanString(QStringLiteral(" \"ООО\"  Ромашка "), 0, false, true, true), QStringLiteral("ооо  ромашка"));
    EXPECT_EQ(ValidFileName(QStringLiteral("a*b|c\\d:e\"f<g>h?i/j")), QStringLiteral("a_b_c_d_e_f_g_h_i_j"));
    EXPECT_EQ(RemoveRS(QStringLiteral("a") + RS + QStringLiteral("b")), QStringLiteral("ab"));
    EXPECT_EQ(RemoveSpaces(QStringLiteral(" 50 : 30 ")), QStringLiteral("50:30"));
    EXPECT_TRUE(IsNotEmpty(QStringLiteral(" ")));
    EXPECT_FALSE(IsNotEmpty(QString()));
}

TEST(TextTests, BracketsAndDelimiters) {
    struct C {
        const char* text;
        bool number;
        const char* left;
        const char* before;
    } cases[] = {{"ЗУ1(2)", true, "ЗУ1", "ЗУ1"}, {"(5)", true, "", "(5)"},     {"ЗУ1()", false, "ЗУ1", "ЗУ1"},
                 {"ЗУ1(а)", false, "ЗУ1", "ЗУ1"}, {"ЗУ1", false, "ЗУ1", "ЗУ1"}, {"ЗУ1(2", false, "ЗУ1", "ЗУ1"}};
    for (const C& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(HasContourNumber(t), c.number) << c.text;
        EXPECT_EQ(LeftOfBracket(t), QString::fromUtf8(c.left)) << c.text;
        EXPECT_EQ(TextBeforeBracket(t), QString::fromUtf8(c.before)) << c.text;
    }
    EXPECT_EQ(DelimiterChar(1), TAB);
    EXPECT_EQ(DelimiterChar(3), QStringLiteral(";"));
    EXPECT_EQ(DelimiterChar(5), QString());
}

TEST(TextTests, ListovText) {
    const std::pair<int, const char*> cases[] = {{1, "1 лист"},     {2, "2 листа"},     {5, "5 листов"},
                                                 {11, "11 листов"}, {12, "12 листов"},  {21, "21 лист"},
                                                 {22, "22 листа"},  {101, "101 лист"},  {111, "111 листов"},
                                                 {0, "0 листов"},   {114, "114 листов"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(ListovText(n), QString::fromUtf8(text)) << n;
}

TEST(TextTests, SetListLine) {
    const QString list = QStringLiteral("0\r3\r0");
    EXPECT_EQ(SetListLine(list, QStringLiteral("1"), 2), list);
    EXPECT_EQ(SetListLine(list, QStringLiteral("1"), 1), QStringLiteral("1\r3\r0"));
    EXPECT_EQ(SetListLine(list, QStringLiteral("0"), 2), QStringLiteral("0\r0\r0"));
    EXPECT_THROW(SetListLine(list, QStringLiteral("0"), 4), AppError);
}

TEST(RecordFields, CleanFieldBlanksWhatWouldBreakALine) {
    const QString breaking = QStringLiteral("\t\r\n") + QChar(28) + QChar(29) + QChar(30) + QChar(31) + QChar(0xA6);
    EXPECT_EQ(CleanField(QStringLiteral("  а") + breaking + QStringLiteral("б  ")), QStringLiteral("а        б"));
    EXPECT_EQ(CleanField(QStringLiteral(" а\tб "), false), QStringLiteral(" а б "));
    // the one-line texts' own substitutes other than ¦ stay
    EXPECT_EQ(CleanField(QStringLiteral("¶|¤")), QStringLiteral("¶|¤"));
}

// A record line carried in one field comes back whole, and a line without "|" and "¤" is written
// as the earlier form writes it.
TEST(RecordFields, NestedLinesComeBackWhole) {
    struct Case {
        const char* line;
        const char* field;
    } cases[] = {
        {"а\tб\t\tв", "а|б||в"},
        {"a.jpg|b.jpg\tx", "a.jpg¤|b.jpg|x"},
        {"¤\t¤|¤¤x¤", "¤¤|¤¤¤|¤¤¤x¤"},
        {"|", "¤|"},
        {"¤", "¤"},
        {"5 ¤ x", "5 ¤ x"},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(EncodeNestedLine(line), QString::fromUtf8(c.field)) << c.line;
        EXPECT_EQ(DecodeNestedLine(EncodeNestedLine(line)), line) << c.line;
        EXPECT_FALSE(EncodeNestedLine(line).contains(TAB));
    }
    EXPECT_EQ(EncodeNestedLine(QStringLiteral("а\tб\rв")), EncodeTabPipe(QStringLiteral("а\tб\rв"), true));
    // a lone ¤ of an older field stands for itself
    EXPECT_EQ(DecodeNestedLine(QStringLiteral("¤x|y")), QStringLiteral("¤x\ty"));
}

// A name or message from outside (a certificate, a file, a server) keeps what it says and loses
// what would break a line, reorder or hide text; the cut never splits a character.
TEST(ShownTexts, ControlsBlankHidingCharactersGoAndPairsStayWhole) {
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    struct Case {
        const char* name;
        QString in;
        qsizetype most;
        QString out;
    };
    const Case cases[] = {
        {"plain name kept", QStringLiteral("Иванов Иван Иванович<b></b><!--"), 0,
         QStringLiteral("Иванов Иван Иванович<b></b><!--")},
        {"C0, DEL", QStringLiteral("а\rб\nв\tг") + QChar(0x7F) + QChar(0x1B), 0, QStringLiteral("а б в г  ")},
        {"C1: NEL and the rest", QStringLiteral("а") + QChar(0x85) + QChar(0x80) + QChar(0x9F) + QStringLiteral("б"), 0,
         QStringLiteral("а   б")},
        {"no-break space stays", QStringLiteral("а") + QChar(0xA0) + QStringLiteral("б"), 0,
         QStringLiteral("а") + QChar(0xA0) + QStringLiteral("б")},
        {"line separators", QStringLiteral("а") + QChar(0x2028) + QChar(0x2029) + QStringLiteral("б"), 0,
         QStringLiteral("а  б")},
        {"bidi overrides and isolates",
         QStringLiteral("файл") + QChar(0x202E) + QStringLiteral("fdp.exe") + QChar(0x2066) + QChar(0x2067) +
             QChar(0x2068) + QChar(0x2069) + QChar(0x202A) + QChar(0x061C),
         0, QStringLiteral("файлfdp.exe")},
        {"zero width and marks", QChar(0xFEFF) + QStringLiteral("а") + QChar(0x200B) + QChar(0x200C) + QChar(0x200D) +
                                     QChar(0x200E) + QChar(0x200F) + QChar(0x2060) + QStringLiteral("б"),
         0, QStringLiteral("аб")},
        {"lone surrogates", QStringLiteral("а") + QChar(0xD83D) + QStringLiteral("б") + QChar(0xDE00), 0,
         QStringLiteral("а") + QChar(0xFFFD) + QStringLiteral("б") + QChar(0xFFFD)},
        {"cut before a pair", QStringLiteral("абв") + smile, 4, QStringLiteral("абв")},
        {"cut after a pair", QStringLiteral("аб") + smile + QStringLiteral("в"), 4, QStringLiteral("аб") + smile},
        {"dropped ones make room", QChar(0x200B) + QStringLiteral("абв"), 3, QStringLiteral("абв")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownText(c.in, c.most), c.out);
    }
    EXPECT_EQ(ShownText(QStringLiteral("a\x01") + QChar(0x85), 0, u'?'), QStringLiteral("a??"));
}
