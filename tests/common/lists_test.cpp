#include <gtest/gtest.h>

#include "common/lists.h"

using namespace Servis;

TEST(ListTexts, StringToArray2D) {
    Array2D a = StringToArray2D(QStringLiteral("a\tb\rc\td\r"), QStringLiteral("\r"), QStringLiteral("\t"));
    ASSERT_TRUE(IsArrayDim(a));
    EXPECT_EQ(a.Rows(), 3);
    EXPECT_EQ(a.Cols(), 2);
    EXPECT_EQ(a(1, 1), QStringLiteral("d"));
    EXPECT_EQ(a(2, 0), QString());
    EXPECT_TRUE(IsArrayItem2(a, 2, 1));
    EXPECT_FALSE(IsArrayItem2(a, 3, 0));
    EXPECT_FALSE(IsArrayDim(StringToArray2D(QString(), QStringLiteral("\r"), QStringLiteral("\t"))));
    // a row long enough to be read but with too few cells
    EXPECT_THROW(StringToArray2D(QStringLiteral("a\tb\tc\rlonger"), QStringLiteral("\r"), QStringLiteral("\t")),
                 AppError);
    EXPECT_EQ(ArrayToColl(a).Count(), 3);
    EXPECT_EQ(ArrayToColl(a)(2), QStringLiteral("c"));
}

TEST(ListTexts, StringToCollAndBack) {
    EXPECT_EQ(StringToColl(QString(), QStringLiteral(";")).Count(), 0);
    EXPECT_EQ(StringToColl(QStringLiteral("a"), QStringLiteral(";")).Count(), 1);
    auto c = StringToColl(QStringLiteral("a;b;"), QStringLiteral(";"));
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c(3), QString());

    OrderedCollection<QString> items{QString(), QStringLiteral("x"), QString(), QStringLiteral("y")};
    EXPECT_EQ(CollToString(items, QStringLiteral(";")), QStringLiteral("x;;y"));
    OrderedCollection<QString> ab{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(CollToString(ab, QStringLiteral("|"), true), QStringLiteral("||a|b"));

    auto col = StringToColl2D(QStringLiteral("a\tb\rc\td"), QStringLiteral("\r"), QStringLiteral("\t"), 1);
    EXPECT_EQ(col(2), QStringLiteral("d"));
    EXPECT_THROW(StringToColl2D(QStringLiteral("a\tb\rc"), QStringLiteral("\r"), QStringLiteral("\t"), 1), AppError);
    auto rows = StringToColl2DRows(QStringLiteral("a\tb\rc"), QStringLiteral("\r"), QStringLiteral("\t"));
    EXPECT_EQ(rows(1).size(), 2);
    EXPECT_EQ(rows(2).size(), 1);
}

// The rows and their fields cut from the text as splitting the text and then each row does: empty
// fields and rows at either end, delimiters of several characters, one inside the other.
TEST(ListTexts, RowsOfFieldsAsSplittingTwice) {
    struct Case {
        const char16_t* text;
        const char16_t* rows;
        const char16_t* fields;
    } cases[] = {{u"н1\tн3\tИванов\rн3\tн5\tСидоров\r", u"\r", u"\t"},
                 {u"\t\r\r\ta\t", u"\r", u"\t"},
                 {u"x", u"\r", u"\t"},
                 {u"a;;b||c;d||", u"||", u";;"},
                 {u"aaaXaXaaa", u"aa", u"a"},
                 {u"a,b\nc", u"", u","},
                 {u"a,b\nc", u"\n", u""}};
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text), rows = QString::fromUtf16(c.rows), fields = QString::fromUtf16(c.fields);
        const auto got = StringToColl2DRows(text, rows, fields);
        const QStringList expected = text.split(rows);
        ASSERT_EQ(got.Count(), expected.size()) << text.toStdString();
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QStringList want = expected[i].split(fields);
            EXPECT_EQ(got(i + 1), want) << text.toStdString() << ' ' << i;
            for (qsizetype k = 0; k < want.size(); ++k) EXPECT_EQ(got(i + 1)[k].isNull(), want[k].isNull()) << text.toStdString();
        }
    }
}

TEST(ListTexts, KeyedStrings) {
    OrderedCollection<QString> c;
    QString v;
    EXPECT_TRUE(GetOrAddString(c, QStringLiteral("k"), v));
    EXPECT_EQ(c(QStringLiteral("K")), QStringLiteral("k"));
    v = QStringLiteral("другое");
    EXPECT_FALSE(GetOrAddString(c, QStringLiteral("K"), v));
    EXPECT_EQ(v, QStringLiteral("k"));
    QString out;
    EXPECT_TRUE(GetStringByKey(c, QStringLiteral("k"), out));
    EXPECT_FALSE(GetStringByKey(c, QStringLiteral("z"), out));
    OrderedCollection<QString> dup{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("x")};
    EXPECT_EQ(IndexInCollection(QStringLiteral("x"), dup), 1);
    EXPECT_EQ(IndexInCollection(QStringLiteral("z"), dup), 0);
}

TEST(ListTexts, CopyArrayItems) {
    QStringList src{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QStringList dst{QString(), QString(), QString()};
    CopyArrayItems(src, dst, -1, -1);
    EXPECT_EQ(dst, src);
    CopyArrayItems(src, dst, 1, 0);
    EXPECT_EQ(dst, (QStringList{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("c")}));
    QStringList shorter{QString()};
    EXPECT_THROW(CopyArrayItems(src, shorter, -1, -1), AppError);
}

#include "common/dictionaries.h"

TEST(DictionaryLookups, CodesTextsAndEmptyTables) {
    Array2D t = StringToArray2D(QStringLiteral("-\t-\rЗемли населенных пунктов\t003002000000\rЗемли запаса\t003006000000"),
                                QStringLiteral("\r"), QStringLiteral("\t"));
    qint32 row = -1;
    bool nf = true;
    EXPECT_EQ(tavXSD::CodeToText(t, QStringLiteral("003006000000"), &row, &nf), QStringLiteral("Земли запаса"));
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(nf);
    EXPECT_EQ(tavXSD::CodeToText(t, QStringLiteral("999"), &row, &nf), QStringLiteral("-"));
    EXPECT_TRUE(nf);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(tavXSD::CodeToText(t, QStringLiteral("999"), nullptr, nullptr, true), QStringLiteral("999"));
    EXPECT_EQ(tavXSD::TextToCode(t, QStringLiteral("ЗЕМЛИ ЗАПАСА"), &nf), QStringLiteral("003006000000"));
    EXPECT_EQ(tavXSD::TextToCode(t, QStringLiteral("нет такого"), &nf), QStringLiteral("-"));
    EXPECT_TRUE(nf);
    // before the dictionaries are loaded every table is empty and lookups answer nothing
    EXPECT_EQ(tavXSD::CodeToText(tavXSD::dicts().dicRegions, QStringLiteral("50"), nullptr, &nf), QString());
    EXPECT_TRUE(nf);
    EXPECT_EQ(tavXSD::TextToCode(tavXSD::dicts().dicWall, QStringLiteral("Кирпичные")), QString());
}
