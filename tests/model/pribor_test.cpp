#include <gtest/gtest.h>

#include "common/error.h"
#include "model/pribor.h"

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

TEST(Pribor, RecordLineAndDefaultList) {
    tavPribor p;
    p.Import(S("SOKKIA\t39435-08\tСвидетельство № 1\tю\tдо 2030"));
    EXPECT_TRUE(p.blnDefault);
    EXPECT_EQ(p.Duration, S("до 2030"));
    EXPECT_EQ(p.NameToList(), S("SOKKIA. Свидетельство № 1"));
    p.NameForList = S(" Тахеометр\n ");
    EXPECT_EQ(p.Save(), S("SOKKIA\t39435-08\tСвидетельство № 1\tю\tдо 2030\tТахеометр"));
    tavPribor kept;
    kept.Duration = S("прежний");
    EXPECT_THROW(kept.Import(S("a\tb\tc")), AppError);
    kept.Import(S("a\tb\tc\tq"));
    EXPECT_FALSE(kept.blnDefault);
    EXPECT_EQ(kept.Duration, S("прежний"));

    EXPECT_TRUE(Servis::PriborsToList(S("a\tb\tc\tq")).isEmpty());
    EXPECT_EQ(Servis::PriborsToList(S("a\tb\tc\tю\t\tРулетка\rd\te\tf\tq\rg\th\ti\tю")), S("Рулетка\rg. i"));
}
