// The order by name of the sort buttons: numbers by value, then the insertion rule for texts.

#include <gtest/gtest.h>

#include <QStringList>

#include "model/rules/name_sort.h"

namespace {

QStringList Sorted(const QStringList& names) {
    QStringList out;
    for (qsizetype i : Servis::NameSortOrder(names)) out << names[i];
    return out;
}

}  // namespace

TEST(NameSort, NumbersByValueThenTextsByTheirCodes) {
    struct Case {
        const char* what;
        QStringList in, out;
    };
    const Case cases[] = {
        {"the mixed list", {"10", "2", "Б", "а", "ЗУ1", "ЗУ"}, {"2", "10", "а", "Б", "ЗУ1", "ЗУ"}},
        {"one rounded value keeps arrival order", {"01", "1", "0", "1,4"}, {"0", "01", "1", "1,4"}},
        {"halves go to the even neighbour", {"3", "2,5", "2", "3,5", "4"}, {"2,5", "2", "3", "3,5", "4"}},
        {"Latin, then ё, then а", {"я", "а", "ё", "b"}, {"b", "ё", "а", "я"}},
        {"letter case does not count", {"б", "А", "В"}, {"А", "б", "В"}},
        {"a longer name that came first stays first", {"ЗУ", "ЗУ1"}, {"ЗУ", "ЗУ1"}},
        {"empty and blank names are texts", {"", "1", " "}, {"1", "", " "}},
    };
    for (const Case& c : cases) EXPECT_EQ(Sorted(c.in), c.out) << c.what;
}

// Names beyond the 32-bit range or below zero are ordered by value without a table sized by
// them, and every item is kept (each of these names once allocated billions of buckets).
TEST(NameSort, LargeAndNegativeNumbersKeepEveryItem) {
    const QStringList names{"4294967296", "x", "-5", "2000000000", "7", "1e300", "-0,5"};
    EXPECT_EQ(Sorted(names), (QStringList{"-5", "-0,5", "7", "2000000000", "4294967296", "1e300", "x"}));
    qsizetype steps = 0;
    const auto order = Servis::NameSortOrder(names, [&](qsizetype placed) { steps = placed; });
    EXPECT_EQ(steps, names.size());
    EXPECT_EQ(order.size(), names.size());
}
