#include <gtest/gtest.h>

#include "common/compact_text.h"

namespace {
QString T(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

// The holder reads, compares and writes like the QString it stands for; an empty text, null or
// not, holds nothing and reads as the null text.
TEST(CompactText, ReadsAndWritesLikeItsText) {
    CompactText t;
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(t.str(), QString());
    t = T("50:12:0100101");
    EXPECT_EQ(t, T("50:12:0100101"));
    EXPECT_EQ(t.split(u':').size(), 3);
    EXPECT_EQ(T("КН ") + t + u'.', T("КН 50:12:0100101."));
    t += T(":7");
    EXPECT_EQ(t.str(), T("50:12:0100101:7"));

    for (const QString& empty : {QString(), QString(T(""))}) {
        CompactText e{T("x")};
        e = empty;
        EXPECT_TRUE(e.isEmpty());
        EXPECT_TRUE(e.str().isNull()) << "an empty text keeps nothing";
        EXPECT_EQ(e, QString());
    }

    // Assigning a holder its own text, or the text of a copy, leaves each with its own.
    t = t.str();
    EXPECT_EQ(t, T("50:12:0100101:7"));
    CompactText copy = t;
    copy.edit().append(T("-изм"));
    EXPECT_EQ(t, T("50:12:0100101:7"));
    EXPECT_EQ(copy, T("50:12:0100101:7-изм"));
    // A text read through a reference stays readable whatever is assigned after.
    const QString& held = copy;
    copy = QString();
    EXPECT_TRUE(held.isEmpty());
    copy = T("снова");
    EXPECT_EQ(held, T("снова"));
    // So does one assigned a holder by move: the holder's text takes the other's, and an empty one.
    copy = CompactText(T("перенесён"));
    ASSERT_EQ(&copy.str(), &held) << "the holder let go of the text it held";
    EXPECT_EQ(held, T("перенесён"));
    copy = CompactText();
    EXPECT_TRUE(held.isEmpty());
    // A holder that held nothing takes the other's text whole.
    CompactText fresh;
    CompactText moved{T("взят")};
    fresh = std::move(moved);
    EXPECT_EQ(fresh, T("взят"));
    // A text changed in place to nothing reads as empty.
    copy.edit().clear();
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(copy, CompactText());
}
