#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <functional>

#include "common/error.h"
#include "common/numbers.h"
#include "common/record_lines.h"
#include "common/state.h"
#include "common/text.h"
#include "platform/codec.h"

using namespace Servis;

namespace {

// The lines as the stored files define them: split at CR LF, without the empty text after the
// final CR LF.
QStringList SplitLines(const QByteArray& bytes) {
    QStringList lines = platform::fromCp1251(bytes).split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// A conversion's value as text, or its error number.
QString Outcome(const std::function<QString()>& f) {
    try {
        return f();
    } catch (const AppError& e) {
        return QStringLiteral("error %1").arg(e.number());
    }
}

}  // namespace

TEST(LineCursor, FindsTheLinesTheFileRulesGive) {
    const QList<QByteArray> texts = {
        "",        "\r\n",           "A",          "A\r\n",       "A\r\n\r\n",        "A\r\nB",
        "A\rB\nC", "A\r\r\nB\n\r\n", "\n\r\n\r\n", "\r\r\n\r\n",  "A\r\n\r\nB\r\n\r", "\xC0\xA0\r\n\xFF",
    };
    // Long texts are counted sixteen bytes at a time: breaks on every offset, a CR LF across each
    // boundary, and more than the 255 rounds after which the counts are added up.
    QByteArray pieces[] = {"ab", "\r\n", "\r", "\n", "x\r\n\r\n", "\n\r", "1234567\r\n"};
    QByteArray long1, long2;
    for (int k = 0; k < 3000; ++k) long1 += pieces[(k * 5 + k / 7) % 7];
    for (int k = 0; k < 700; ++k) long2 += QByteArray(k % 23, 'z') + "\r\n";
    const QByteArray breaks = QByteArray("\r\n").repeated(4200);  // a break in every second byte
    for (const QByteArray& text : texts + QList<QByteArray>{long1, long2, long2.chopped(1), breaks, "x" + breaks}) {
        const QStringList expected = SplitLines(text);
        LineCursor c(text, LineCodec::Cp1251);
        EXPECT_EQ(c.Count(), expected.size()) << text.toStdString();
        EXPECT_EQ(c.LastLineEmpty(), !expected.isEmpty() && expected.last().isEmpty()) << text.toStdString();
        QStringList read;
        while (!c.AtEnd()) {
            const QString peeked = c.Peek().Text();
            read << c.Next().Text();
            EXPECT_EQ(read.last(), peeked);
        }
        EXPECT_EQ(read, expected) << text.toStdString();
        EXPECT_EQ(c.Index(), expected.size());
    }
    // Numbered from a given line: the error messages of a record inside a list stay right.
    LineCursor part("57\r\n31\r\n", LineCodec::Cp1251, 40, 500);
    EXPECT_EQ(part.Count(), 500);
    part.SkipTo(41);
    EXPECT_EQ(part.Next().Text(), QStringLiteral("31"));
    EXPECT_EQ(part.Index(), 42);
}

// The conversions read numbers straight from the bytes; each must give what the QString
// conversion gives on the decoded line, value or error.
TEST(TextLine, ConversionsAgreeWithTheTextConversions) {
    const QList<QByteArray> lines = {
        "12",      " 12 ",     "+7",   "-0",    "1,5",   "1.5",     "-0,25",   "1E3",     "1e-3",  ".5",
        "5.",      "1.2,3",    "",     "  ",    "abc",   "-",       "1e999",   "1e-400",  "300",   "-1",
        "32767",   "32768",    "255",  "2.5",   "3.5",   "true",    " FALSE ", "True1",   "0",     "\t9\t",
        "\xA0" "13\xA0", "1\xA0" "3", "\xC0", "99999999999999999999", "9223372036854775807",
        "-9223372036854775808", "9223372036854775808", "12345678901234567890123456789012345678901234567890123456789012345,5",
        // The one-pass reading: its exact products and quotients, the numbers it leaves to the
        // long way, and the bytes outside ASCII it meets before, inside and after a number.
        "455000,125", "0.1", "123456.789", "1,5e2", "1e22", "1e23", "9007199254740992", "9007199254740993",
        "1234567890123456789", "12345678901234567890", "00000000000000000000001,5", "0,000000000000000000001",
        "4.9e-324", "1.7976931348623157e308", "1.8e308", "1e100000000000", "-0,0e5", "1e", "1e+", "e5", "+",
        "1 2", "- 5", "1,", ",", "12 \xA0", "\xA0", "1\xA0" "e5", "TRUE\xA0", "tru\xE5", "7x\xA0",
    };
    // "::" is a separator under which every text reads as 0.
    for (const char* sep : {",", ".", "::"}) {
        startup().DecimalSeparator = QString::fromLatin1(sep);
        for (const QByteArray& bytes : lines) {
            const TextLine line(bytes, LineCodec::Cp1251);
            const QString text = platform::fromCp1251(bytes);
            EXPECT_EQ(line.Text(), text);
            EXPECT_EQ(line.Text(QStringLiteral("-")), text);
            EXPECT_EQ(line.Text(text), text);
            const auto num = [](double v) { return QString::number(v, 'g', 17); };
            const auto whole = [](qint64 v) { return QString::number(v); };
            struct Pair {
                const char* name;
                std::function<QString()> ours, theirs;
            };
            const QList<Pair> pairs = {
                {"number", [&] { return num(line.Number()); }, [&] { return num(StrToDbl(text)); }},
                {"int16", [&] { return whole(line.Int16()); }, [&] { return whole(ToInt16(text)); }},
                {"int32", [&] { return whole(line.Int32()); }, [&] { return whole(ToInt32(text)); }},
                {"byte", [&] { return whole(line.Byte()); }, [&] { return whole(ToByte(text)); }},
                {"bool", [&] { return whole(line.Bool()); }, [&] { return whole(ToBool(text)); }},
                {"whole",
                 [&] {
                     qint64 v = 0;
                     return line.WholeNumber(v) ? whole(v) : QStringLiteral("no");
                 },
                 [&] {
                     bool ok = false;
                     const qint64 v = text.trimmed().toLongLong(&ok);
                     return ok ? whole(v) : QStringLiteral("no");
                 }},
            };
            for (const Pair& p : pairs)
                EXPECT_EQ(Outcome(p.ours), Outcome(p.theirs)) << p.name << " of \"" << bytes.toStdString() << "\", separator " << sep;
        }
    }
    startup().DecimalSeparator = QStringLiteral(",");
}

// Random number texts of every length and form read to the same double, bit for bit, from the
// bytes as from the decoded text.
TEST(TextLine, NumbersReadBitForBitAsTheirTexts) {
    std::mt19937_64 rng(52);
    const auto digits = [&rng](int k) {
        QByteArray d;
        for (int i = 0; i < k; ++i) d += static_cast<char>('0' + rng() % 10);
        return d;
    };
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray t = rng() % 4 == 0 ? QByteArray("-") : QByteArray();
        t += digits(static_cast<int>(rng() % 12));
        if (rng() % 3 != 0) t += (rng() % 2 ? "," : ".") + digits(static_cast<int>(rng() % 18));
        if (rng() % 5 == 0) t += "e" + QByteArray::number(static_cast<int>(rng() % 80) - 40);
        const TextLine line(t, LineCodec::Cp1251);
        const QString text = QString::fromLatin1(t);
        const QString ours = Outcome([&] { return QString::number(std::bit_cast<quint64>(line.Number()), 16); });
        const QString theirs = Outcome([&] { return QString::number(std::bit_cast<quint64>(StrToDbl(text)), 16); });
        if (ours != theirs && ++wrong <= 3) ADD_FAILURE() << t.toStdString() << ": " << ours.toStdString() << " against " << theirs.toStdString();
    }
    EXPECT_EQ(wrong, 0);
}

TEST(LineWriter, WritesWhatTheTextFormsGive) {
    const QList<double> values = {0, -0.0, 1, -1, 0.1, 12.5, 455000.125, 2201000.25, 1e15, 1e-5, 1.5e-5, 123456789012345.6,
                                  -10000000, 1e300, -2.5e-300, 0.30000000000000004};
    for (const char* sep : {",", ".", "::"}) {
        startup().DecimalSeparator = QString::fromLatin1(sep);
        LineWriter out(LineCodec::Cp1251);
        QString expected;
        for (const double v : values) {
            out.Number(v);
            expected += NumText(v) + QStringLiteral("\r\n");
        }
        out.Line(QStringLiteral("Участок «Б» №5 ✓"));
        out.Whole(-40108);
        expected += QStringLiteral("Участок «Б» №5 ✓\r\n-40108\r\n");
        EXPECT_EQ(out.LineCount(), values.size() + 2);
        EXPECT_EQ(out.Take(), platform::toCp1251(expected)) << sep;
    }
    startup().DecimalSeparator = QStringLiteral(",");

    // No reader takes "NaN" or "Inf" back: such a value is refused and nothing of it written.
    for (const double v : {double(NAN), double(INFINITY), -double(INFINITY)}) {
        LineWriter refused(LineCodec::Cp1251);
        refused.Line("82");
        EXPECT_THROW(refused.Number(v), AppError) << v;
        EXPECT_EQ(refused.LineCount(), 1);
        EXPECT_EQ(refused.Take(), QByteArray("82\r\n"));
    }

    // UTF-8 keeps every character; the text leaves out the final line break only.
    LineWriter out(LineCodec::Utf8);
    out.Line("13");
    out.Line(QStringLiteral("✓"));
    out.Line("");
    EXPECT_EQ(out.Text(), QStringLiteral("13\r\n✓\r\n"));
}

// A flat line is the text CleanString makes of it, whether or not there was anything to clean.
TEST(LineWriter, FlatLineIsTheCleanedText) {
    const QStringList texts = {QString(), QStringLiteral("н12"), QStringLiteral(" н12"), QStringLiteral("н12 "),
                               QStringLiteral(" "), QStringLiteral("a\tb"), QStringLiteral("a\r\nb"),
                               QStringLiteral("\n"), QStringLiteral("Участок\t«Б»  "), QStringLiteral("a\u00A0")};
    for (const LineCodec codec : {LineCodec::Cp1251, LineCodec::Utf8}) {
        LineWriter flat(codec), cleaned(codec);
        for (const QString& t : texts) {
            flat.FlatLine(t);
            cleaned.Line(CleanString(t));
        }
        EXPECT_EQ(flat.LineCount(), texts.size());
        EXPECT_EQ(flat.Take(), cleaned.Take());
    }
}

// A writer with a sink hands on every byte, in chunks of about the given size, in order; after a
// refusal it hands on nothing more and Finish says so.
TEST(LineWriter, HandsItsBytesToTheSinkChunkByChunk) {
    auto write = [](LineWriter& out) {
        for (int i = 0; i < 3000; ++i) {
            out.Whole(i);
            out.Number(i / 8.0);
            out.Line(QStringLiteral("Участок №%1").arg(i));
        }
        out.Line(QString(5000, QChar(u'ж')));  // a line longer than a chunk
        out.Line("");
    };
    LineWriter whole(LineCodec::Cp1251);
    write(whole);
    const QByteArray expected = whole.Take();
    QByteArray handed;
    QList<qsizetype> sizes;
    LineWriter chunked(LineCodec::Cp1251, [&](const char* data, qsizetype size) {
        handed.append(data, size);
        sizes << size;
        return true;
    }, 1024);
    write(chunked);
    EXPECT_TRUE(chunked.Finish());
    EXPECT_EQ(handed, expected);
    ASSERT_GT(sizes.size(), 10);
    for (const qsizetype size : sizes) EXPECT_LE(size, 5002);  // never more than a chunk or one line

    int calls = 0;
    LineWriter refused(LineCodec::Cp1251, [&](const char*, qsizetype) { return ++calls < 3; }, 1024);
    write(refused);
    EXPECT_FALSE(refused.Finish());
    EXPECT_EQ(calls, 3);
}
