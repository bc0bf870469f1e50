#include <gtest/gtest.h>

#include "support/errors.h"

#include <QRegularExpression>
#include <memory>

#include "common/collection.h"
#include "common/lists.h"
#include "common/tav_collection.h"

namespace {

struct Named {
    QString Name;
};
}  // namespace

TEST(OrderedCollection, KeysIgnoreLetterCaseCyrillicToo) {
    OrderedCollection<QString> c;
    c.Add(QStringLiteral("первый"), QStringLiteral("ЗУ1"));
    c.Add(QStringLiteral("второй"), QStringLiteral("Ёлка"));
    EXPECT_EQ(c(QStringLiteral("зу1")), QStringLiteral("первый"));
    EXPECT_EQ(c(QStringLiteral("ёЛКА")), QStringLiteral("второй"));
    EXPECT_EQ(testing_support::ErrorOf([&] { c.Add(QStringLiteral("x"), QStringLiteral("зУ1")); }), Err::DuplicateKey);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(testing_support::ErrorOf([&] { c.Item(0); }), Err::OutOfRange);
    EXPECT_EQ(testing_support::ErrorOf([&] { c.Item(3); }), Err::OutOfRange);
    EXPECT_EQ(testing_support::ErrorOf([&] { c.Item(QStringLiteral("ЗУ2")); }), Err::InvalidCall);
    EXPECT_EQ(c.Find(QStringLiteral("ЗУ2")), nullptr);
}

TEST(OrderedCollection, PositionsAndKeysStayTogetherThroughInsertAndRemove) {
    OrderedCollection<int> c;
    c.Add(1, QStringLiteral("a"));
    c.Add(3, QStringLiteral("c"));
    c.AddBefore(2, 2, QStringLiteral("b"));
    c.AddAfter(4, 3, QStringLiteral("d"));
    c.Add(5);
    ASSERT_EQ(c.Count(), 5);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(c(i), i);
    EXPECT_EQ(c.IndexOfKey(QStringLiteral("D")), 4);
    c.Remove(QStringLiteral("b"));
    EXPECT_EQ(c.IndexOfKey(QStringLiteral("c")), 2);
    EXPECT_FALSE(c.Exists(QStringLiteral("b")));
    c.Add(6, QStringLiteral("b"));  // a removed key can be used again
    EXPECT_EQ(c(QStringLiteral("b")), 6);
    EXPECT_EQ(c.Key(5), QStringLiteral("b"));
    EXPECT_EQ(c.Key(4), QString());
    c.Clear();
    EXPECT_TRUE(c.isEmpty());
}

TEST(OrderedCollection, KeysFollowTheirEntriesWhenOthersGoBefore) {
    // entries inserted at the front, in the middle and at the end, keyed and unkeyed
    OrderedCollection<int> c;
    c.Add(3, QStringLiteral("k3"));
    c.AddBefore(1, 1, QStringLiteral("k1"));
    c.AddBefore(2, 2);
    c.Add(5, QStringLiteral("k5"));
    c.AddBefore(4, 4, QStringLiteral("k4"));
    c.AddBefore(0, 1, QStringLiteral("k0"));
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(c(i + 1), i);
        if (i != 2) {
            EXPECT_EQ(c(QStringLiteral("K%1").arg(i)), i) << i;
        }
    }
    EXPECT_EQ(testing_support::ErrorOf([&] { c.AddBefore(9, 2, QStringLiteral("k4")); }), Err::DuplicateKey);
    EXPECT_EQ(c.Count(), 6);
}

TEST(OrderedCollection, AFirstKeyAfterKeylessEntriesKeepsEveryPosition) {
    // keys are kept only once one is given: the entries before it must read as keyless
    OrderedCollection<int> c;
    c.Add(9);
    c.Add(1);
    c.Add(3);
    c.Remove(1);
    EXPECT_EQ(c.Key(2), QString());
    c.AddBefore(2, 2, QStringLiteral("k2"));
    c.AddBefore(0, 1, QStringLiteral("k0"));
    c.Add(4);
    ASSERT_EQ(c.Count(), 5);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(c(i + 1), i);
    const QStringList keys = {QStringLiteral("k0"), QString(), QStringLiteral("k2"), QString(), QString()};
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(c.Key(i), keys[i - 1]) << i;
    c.Remove(2);
    EXPECT_EQ(c.IndexOfKey(QStringLiteral("K2")), 2);
    EXPECT_EQ(c.Key(3), QString());
    c.Remove(QStringLiteral("k0"));
    c.Add(5, QStringLiteral("k0"));  // its key is free again
    EXPECT_EQ(c.IndexOfKey(QStringLiteral("k0")), 4);
}

TEST(OrderedCollection, TryAddAppendsOnlyUnderAFreeKey) {
    // after keyless entries, after a removal (the index is rebuilt), in any letter case
    OrderedCollection<int> c;
    c.Add(0);
    EXPECT_TRUE(c.TryAdd(1, QStringLiteral("ЗУ1")));
    c.Add(2, QStringLiteral("k2"));
    c.Remove(1);
    EXPECT_FALSE(c.TryAdd(9, QStringLiteral("зу1")));
    EXPECT_FALSE(c.TryAdd(9, QString()));
    c.Reserve(10);
    EXPECT_TRUE(c.TryAdd(3, QStringLiteral("k3")));
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Key(1), QStringLiteral("ЗУ1"));
    EXPECT_EQ(c(QStringLiteral("K2")), 2);
    EXPECT_EQ(c.IndexOfKey(QStringLiteral("K3")), 3);
    EXPECT_EQ(testing_support::ErrorOf([&] { c.Add(9, QStringLiteral("K3")); }), Err::DuplicateKey);
}

TEST(OrderedCollection, TryAddRefusesAKeyInAnyLetterCase) {
    // keys already in folded form (small letters, digits) and keys that are not, in several scripts
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("AB-1"), QStringLiteral("ab-1")}, {QStringLiteral("ab-1"), QStringLiteral("AB-1")},
        {QStringLiteral("чзу1"), QStringLiteral("ЧЗУ1")}, {QStringLiteral("Ёж"), QStringLiteral("ёж")},
        {QStringLiteral("ёж"), QStringLiteral("ЁЖ")},     {QStringLiteral("café"), QStringLiteral("CAFÉ")},
        {QStringLiteral("ς"), QStringLiteral("Σ")},
    };
    for (const auto& [first, second] : cases) {
        OrderedCollection<int> c;
        EXPECT_TRUE(c.TryAdd(1, first)) << first.toStdString();
        EXPECT_FALSE(c.TryAdd(2, second)) << second.toStdString();
        EXPECT_EQ(c.IndexOfKey(second), 1) << second.toStdString();
        EXPECT_EQ(c.Key(1), first);
    }
}

TEST(OrderedCollection, ObjectLookupsNeverRaise) {
    OrderedCollection<std::shared_ptr<Named>> c;
    auto a = std::make_shared<Named>(Named{QStringLiteral("ЗУ1")});
    EXPECT_TRUE(Servis::AddObjectIfNew(c, QStringLiteral("ЗУ1"), a));
    EXPECT_FALSE(Servis::AddObjectIfNew(c, QStringLiteral("зу1"), std::make_shared<Named>()));
    EXPECT_EQ(Servis::GetItemByKey(c, QStringLiteral("зу1")), a);  // the same object, not a copy
    EXPECT_EQ(Servis::GetItemByKey(c, QStringLiteral("нет")), nullptr);
    EXPECT_TRUE(Servis::KeyExists(c, QStringLiteral("ЗУ1")));
    c.Add(nullptr, QStringLiteral("пусто"));
    EXPECT_FALSE(Servis::KeyExists(c, QStringLiteral("пусто")));
    OrderedCollection<QString> texts;
    texts.Add(QStringLiteral("t"), QStringLiteral("k"));
    EXPECT_FALSE(Servis::KeyExists(texts, QStringLiteral("k")));
}

TEST(OrderedCollection, RekeyByNameKeepsOrderAndRefusesDuplicates) {
    OrderedCollection<std::shared_ptr<Named>> c;
    c.Add(std::make_shared<Named>(Named{QStringLiteral("б")}));
    c.Add(std::make_shared<Named>(Named{QStringLiteral("а")}));
    Servis::RekeyByName(c);
    EXPECT_EQ(c.IndexOfKey(QStringLiteral("Б")), 1);
    EXPECT_EQ(c.IndexOfKey(QStringLiteral("А")), 2);
    c.Add(std::make_shared<Named>(Named{QStringLiteral("А")}));
    EXPECT_EQ(testing_support::ErrorOf([&] { Servis::RekeyByName(c); }), Err::DuplicateKey);
    EXPECT_EQ(c.Count(), 3);
}

// The first free number under a prefix: keys compare without letter case, a number freed by a
// removal is found again, and a start past the taken stretch is kept.
TEST(OrderedCollection, FirstFreeNumberUnderAPrefix) {
    OrderedCollection<int> c;
    for (const char* k : {"лин1", "лин2", "ЛИН3", "лин5", "ЗУ1"}) c.Add(0, QString::fromUtf8(k));
    const QString lin = QString::fromUtf8("Лин");
    EXPECT_EQ(c.FirstFreeNumber(lin, 1), 4);
    c.Add(0, QString::fromUtf8("лин4"));
    EXPECT_EQ(c.FirstFreeNumber(lin, 1), 6);
    EXPECT_EQ(c.FirstFreeNumber(lin, 2), 6);
    EXPECT_EQ(c.FirstFreeNumber(lin, 7), 7);
    EXPECT_EQ(c.FirstFreeNumber(QString::fromUtf8("ЗУ"), 1), 2);
    c.Remove(QString::fromUtf8("лин2"));
    EXPECT_EQ(c.FirstFreeNumber(lin, 1), 2);
    EXPECT_EQ(c.FirstFreeNumber(lin, 3), 6);
    c.Clear();
    EXPECT_EQ(c.FirstFreeNumber(lin, 1), 1);
}

// A renamed entry keeps its place and follows its new key, whatever came before: the look-ups
// after each of many renames (to a new key, to none, back from none, in another letter case, to a
// key given up earlier) answer as a plain list of the keys does, and the first free number too.
TEST(OrderedCollection, RekeyInPlaceKeepsEveryLookupTrue) {
    OrderedCollection<int> c;
    QStringList keys;  // the oracle: the key of each position, empty for none
    for (int i = 0; i < 300; ++i) {
        const QString key = i % 7 == 3 ? QString() : QStringLiteral("к") + QString::number(i);
        c.Add(i, key);
        keys << key;
    }
    const auto check = [&](int step) {
        SCOPED_TRACE(step);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            ASSERT_EQ(c(i + 1), i);
            ASSERT_EQ(c.Key(i + 1), keys[i]);
            if (!keys[i].isEmpty()) {
                ASSERT_EQ(c.IndexOfKey(keys[i].toUpper()), i + 1);
            }
        }
        qint32 free = 1;
        while (keys.contains(QStringLiteral("к") + QString::number(free), Qt::CaseInsensitive)) ++free;
        ASSERT_EQ(c.FirstFreeNumber(QStringLiteral("К"), 1), free);
    };
    check(0);
    for (int step = 1; step <= 600; ++step) {
        const qsizetype at = (step * 37) % keys.size();
        QString key;
        switch (step % 5) {
        case 0: key = QStringLiteral("новый") + QString::number(step); break;
        case 1: break;                                              // no key
        case 2: key = keys[at].toUpper(); break;                    // its own in other letters
        case 3: key = QStringLiteral("к") + QString::number(step % 40); break;  // perhaps given up
        case 4: key = QStringLiteral("К") + QString::number(300 + step); break;
        }
        const qsizetype holder = key.isEmpty() ? -1 : keys.indexOf(QRegularExpression(
                                                           QStringLiteral("^") + QRegularExpression::escape(key) + QStringLiteral("$"),
                                                           QRegularExpression::CaseInsensitiveOption));
        if (holder >= 0 && holder != at) {
            EXPECT_EQ(testing_support::ErrorOf([&] { c.Rekey(at + 1, key); }), Err::DuplicateKey);
        } else {
            c.Rekey(at + 1, key);
            keys[at] = key;
        }
        if (step % 50 == 0) check(step);
    }
    check(600);
    EXPECT_EQ(testing_support::ErrorOf([&] { c.Rekey(301, QStringLiteral("x")); }), Err::OutOfRange);
}

// A new group is empty and usable; a group nested in another keeps its own key and members, and
// both levels answer by position and by key.
TEST(TavCollection, NewGroupAndGroupOfGroups) {
    tavCollection<QString> fresh;
    EXPECT_TRUE(fresh.Key.isEmpty());
    EXPECT_EQ(fresh.objCollection.Count(), 0);
    fresh.objCollection.Add(std::make_shared<QString>(QStringLiteral("a")), QStringLiteral("k"));
    EXPECT_EQ(*fresh.objCollection.Item(QStringLiteral("K")), QStringLiteral("a"));

    auto inner = std::make_shared<tavCollection<QString>>();
    inner->Key = QString::fromUtf8("50:30:0010101");
    inner->objCollection.Add(std::make_shared<QString>(QStringLiteral("н1")));
    inner->objCollection.Add(std::make_shared<QString>(QStringLiteral("н2")), QStringLiteral("second"));
    tavCollection<tavCollection<QString>> outer;
    outer.Key = QStringLiteral("1-2");
    outer.objCollection.Add(std::make_shared<tavCollection<QString>>());
    outer.objCollection.Add(inner, inner->Key);
    EXPECT_EQ(outer.objCollection.Count(), 2);
    EXPECT_EQ(outer.objCollection.Item(1)->objCollection.Count(), 0);
    const auto& got = outer.objCollection.Item(QString::fromUtf8("50:30:0010101"));
    EXPECT_EQ(got->Key, QString::fromUtf8("50:30:0010101"));
    EXPECT_EQ(*got->objCollection.Item(2), QStringLiteral("н2"));
    EXPECT_EQ(*got->objCollection.Item(QStringLiteral("SECOND")), QStringLiteral("н2"));
    EXPECT_EQ(outer.Key, QStringLiteral("1-2"));
}
