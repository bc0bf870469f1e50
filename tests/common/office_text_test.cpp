#include <gtest/gtest.h>

#include "common/office_text.h"

namespace {

struct TextCase {
    const char* name;
    QString (*fn)(const QString&);
    QString in;
    QString out;
};

TEST(OfficeText, CellTexts) {
    const TextCase cases[] = {
        {"dash for blanks", tavOffice::TextOrDash, "   ", "-"},
        {"dash for empty", tavOffice::TextOrDash, "", "-"},
        {"untrimmed when filled", tavOffice::TextOrDash, " a ", " a "},
        {"a line break is content", tavOffice::TextOrDash, "\r\n", "\r\n"},
        {"comma", tavOffice::TextComma, "a\r\nb\rc", "a, b, c"},
        {"comma keeps a lone LF", tavOffice::TextComma, "a\nb", "a\nb"},
        {"semicolon", tavOffice::TextSemicolon, "a\r\nb\rc", "a; b; c"},
        {"LF from CR LF", tavOffice::TextLF, "a\r\nb", "a\nb"},
        {"LF from CR LF CR", tavOffice::TextLF, "a\r\r\nb\n", "a\n\nb\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.name;
}

TEST(OfficeText, FilledAndNumbers) {
    EXPECT_FALSE(tavOffice::IsTextFilled(" - "));
    EXPECT_FALSE(tavOffice::IsTextFilled("   "));
    EXPECT_TRUE(tavOffice::IsTextFilled("-x"));
    EXPECT_TRUE(tavOffice::IsTextFilled("\t"));  // only blanks are trimmed
    EXPECT_EQ(tavOffice::NumberOrDash(0), "-");
    EXPECT_EQ(tavOffice::NumberOrDash(12), "12");
    EXPECT_EQ(tavOffice::NumberOrDash(-7), "-7");
}

}  // namespace
