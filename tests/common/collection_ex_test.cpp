// The keyed collection with key listing.

#include <gtest/gtest.h>

#include "support/errors.h"

#include "common/collection_ex.h"

using testing_support::ErrorOf;

TEST(CollectionEx, NewIsEmptyAndAnyPositionIsOutOfRange) {
    CollectionEx<QString> c;
    EXPECT_EQ(c.Count(), 0);
    EXPECT_TRUE(c.GetKeys(0).isEmpty());
    EXPECT_TRUE(c.GetValues(1).isEmpty());
    EXPECT_EQ(c.GetCollection().Count(), 0);
    EXPECT_EQ(ErrorOf([&] { c.ItemByIndex(1); }), Err::OutOfRange);
    EXPECT_EQ(ErrorOf([&] { c.KeyByIndex(0); }), Err::OutOfRange);
    // After position 1 on an empty collection: appended, not refused.
    c.Add(QStringLiteral("a"), QString(), {}, 1);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.ItemByIndex(1), QStringLiteral("a"));
}

TEST(CollectionEx, KeysListedInOrderFromTheLowerBoundAndFoundInAnyCase) {
    CollectionEx<QString> c;
    c.Add(QStringLiteral("vb"), QStringLiteral("B"));
    c.Add(QStringLiteral("va"), QStringLiteral("A"));
    c.Add(QStringLiteral("v"));
    const auto keys = c.GetKeys(0);
    ASSERT_EQ(keys.LBound(), 0);
    ASSERT_EQ(keys.UBound(), 2);
    EXPECT_EQ(keys[0], QStringLiteral("B"));
    EXPECT_EQ(keys[1], QStringLiteral("A"));
    EXPECT_EQ(keys[2], QString());
    EXPECT_EQ(ErrorOf([&] { keys[3]; }), Err::OutOfRange);
    EXPECT_EQ(c.KeyByIndex(3), QString());
    EXPECT_TRUE(c.Exists(QStringLiteral("b")));
    EXPECT_FALSE(c.Exists(QString()));
    EXPECT_EQ(c.Item(QStringLiteral("a")), QStringLiteral("va"));
    EXPECT_EQ(c.Item(2), QStringLiteral("va"));
    EXPECT_EQ(ErrorOf([&] { c.ItemByKey(QStringLiteral("C")); }), Err::InvalidCall);

    const auto values = c.GetValues(1);
    ASSERT_EQ(values.LBound(), 1);
    ASSERT_EQ(values.UBound(), 3);
    EXPECT_EQ(values[1], QStringLiteral("vb"));
    EXPECT_EQ(values[3], QStringLiteral("v"));
    const auto plain = c.GetCollection(1);
    ASSERT_EQ(plain.Count(), 3);
    EXPECT_EQ(plain(1), QStringLiteral("vb"));
    EXPECT_FALSE(plain.Exists(QStringLiteral("B")));
}

TEST(CollectionEx, BeforeAndAfterByPositionOrKey) {
    CollectionEx<int> c;
    c.Add(1, QStringLiteral("one"));
    c.Add(3, QStringLiteral("three"));
    c.Add(2, QStringLiteral("two"), QStringLiteral("THREE"));
    c.Add(0, QString(), 1);
    c.Add(4, QString(), {}, 4);
    const auto values = c.GetValues(0);
    EXPECT_EQ(values.items(), QList<int>({0, 1, 2, 3, 4}));
    EXPECT_EQ(ErrorOf([&] { c.Add(9, QString(), 7); }), Err::OutOfRange);
    EXPECT_EQ(ErrorOf([&] { c.Add(9, QString(), QStringLiteral("nine")); }), Err::InvalidCall);
    EXPECT_EQ(c.Count(), 5);
}

TEST(CollectionEx, RefusalsChangeNothing) {
    CollectionEx<int> c;
    c.Add(1, QStringLiteral("k"));
    c.Add(2);
    // A duplicate key in another letter case.
    EXPECT_EQ(ErrorOf([&] { c.Add(3, QStringLiteral("K")); }), Err::DuplicateKey);
    EXPECT_EQ(c.Count(), 2);
    // An entry without key cannot be removed by its position.
    EXPECT_EQ(ErrorOf([&] { c.RemoveByIndex(2); }), Err::InvalidCall);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(ErrorOf([&] { c.RemoveByKey(QStringLiteral("x")); }), Err::InvalidCall);
    c.RemoveByIndex(1);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.ItemByIndex(1), 2);
    EXPECT_EQ(c.Last(), 2);
}
