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

// A field filled in place of its key; an empty one takes its label and one separator with it.
TEST(OfficeText, PutField) {
    const struct {
        const char* text;
        const char* value;
        const char* result;
    } cases[] = {
        {"тел. #K#, mail@x.ru", "+7 495", "тел. +7 495, mail@x.ru"},
        {"тел. #K#, mail@x.ru", "", "mail@x.ru"},
        {"тел. +7, #K#", "", "тел. +7"},
        {"тел. #K#, #K#", " ", ""},
        {"адрес: #K#,", "", ""},
        {"Я, Петров,\nадрес: #K#,\nдаю согласие", "", "Я, Петров,\nдаю согласие"},
        {"инженеру И. (#K#, ул. Мира) на обработку", "", "инженеру И. (ул. Мира) на обработку"},
        {"инженеру И. (ООО, #K#) на обработку", "", "инженеру И. (ООО) на обработку"},
        {"инженеру И. (#K#) на обработку", "", "инженеру И. на обработку"},
        {"номер: -. Местоположение: #K#.", "", "номер: -."},
        {"a, адрес электронной почты: #K#, тел. 1", "", "a, тел. 1"},
        {"Паспорт, адрес:#K#", "", "Паспорт"},
        {"инженером #K#, адрес", "", "инженером , адрес"},
        {"[#K#][#K#]", " ", "[ ][ ]"},
        {"#K#|#K#", "", "|"},
        {"#K# и #K#", "а", "а и а"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        tavOffice::PutField(text, QStringLiteral("#K#"), QString::fromUtf8(c.value));
        EXPECT_EQ(text, QString::fromUtf8(c.result)) << c.text << " <- «" << c.value << "»";
    }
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
