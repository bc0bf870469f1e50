#include <gtest/gtest.h>

#include <cmath>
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
    for (const QByteArray& text : texts) {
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
    };
    for (const char* sep : {",", "."}) {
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
