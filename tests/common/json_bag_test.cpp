// The JSON node the online clients read answers with: document order, items by key and index,
// values as text, and failures that name the character position.

#include <gtest/gtest.h>

#include "common/json_bag.h"
#include "platform/error.h"

TEST(JsonBag, ItemsInDocumentOrderAndTheirTexts) {
    jsonBag j;
    j.JSON(QString::fromUtf8(R"({"я": "текст", "b": [1, 2.5, true, null, {"x": "y"}], "a": null})"));
    ASSERT_TRUE(j.IsObject());
    EXPECT_EQ(j.Count(), 3);
    EXPECT_EQ(j.Item(QString::fromUtf8("я")).Text(), QString::fromUtf8("текст"));
    const jsonBag b = j.Item(QStringLiteral("b"));
    ASSERT_TRUE(b.IsArray());
    EXPECT_EQ(b.Count(), 5);
    EXPECT_EQ(b.Item(1).Text(), QStringLiteral("1"));
    EXPECT_EQ(b.Item(2).Text(), QStringLiteral("2.5"));
    EXPECT_EQ(b.Item(3).Text(), QStringLiteral("True"));
    EXPECT_TRUE(b.Item(4).IsNull());
    EXPECT_EQ(b.Item(5).Item(QStringLiteral("x")).Text(), QStringLiteral("y"));
    // Null and absent members, and indexes out of range, are empty texts, not failures.
    EXPECT_TRUE(j.Item(QStringLiteral("a")).IsNull());
    EXPECT_EQ(j.Item(QStringLiteral("none")).Text(), QString());
    EXPECT_TRUE(b.Item(0).IsNull());
    EXPECT_TRUE(b.Item(6).IsNull());
    // An empty text leaves an empty node.
    j.JSON(QString());
    EXPECT_EQ(j.Count(), 0);
    EXPECT_TRUE(j.IsNull());
}

TEST(JsonBag, FailuresNameTheCharacterPosition) {
    struct Case {
        const char* text;
        const char* position;
    } cases[] = {
        {"<html>", "позиция 1"},
        {"  x", "позиция 3"},
        {"{\"ключ\": нет}", "позиции 10"},  // the position counts characters, not bytes
        {"[1, 2", "позиции 6"},
    };
    for (const Case& c : cases) {
        jsonBag j;
        try {
            j.JSON(QString::fromUtf8(c.text));
            ADD_FAILURE() << c.text << " was read";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.position))) << c.text << ": " << e.description().toStdString();
        }
    }
}
