#include <gtest/gtest.h>

#include "platform/codec.h"

TEST(Codec, Cp1251RoundTripsCyrillicAndTheEncodingCharacters) {
    const QString text = QStringLiteral("Вемора ЗУ1 ёЁ №¦¶\r\n\t") + QChar(30) + QChar(28);
    const QByteArray bytes = platform::toCp1251(text);
    ASSERT_EQ(bytes.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xC2);  // В
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(text.indexOf(QChar(0xA6)))), 0xA6);
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(text.indexOf(QChar(0xB6)))), 0xB6);
    EXPECT_EQ(platform::fromCp1251(bytes), text);
    EXPECT_TRUE(platform::fitsCp1251(text));
}

TEST(Codec, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const QString text = QStringLiteral("√∆a");
    EXPECT_EQ(platform::toCp1251(text), QByteArray("??a"));
    EXPECT_FALSE(platform::fitsCp1251(text));
}

TEST(Codec, Cp866RoundTrips) {
    const QString text = QStringLiteral("Пункт №5 ГГС");
    const QByteArray bytes = platform::toCp866(text);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x8F);  // П in CP866
    EXPECT_EQ(platform::fromCp866(bytes), text);
}
