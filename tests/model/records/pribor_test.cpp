#include <gtest/gtest.h>

#include "common/error.h"
#include "model/records/pribor.h"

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

TEST(Pribor, FieldsNeverSplitTheLineOrTheList) {
    tavPribor p;
    p.Import(S("A\tB\tC\tю"));
    EXPECT_EQ(p.Save(), S("A\tB\tC\tю\t\t"));
    EXPECT_TRUE(p.StringToList().startsWith(S("+  ")));
    p.Duration = S("2030");
    EXPECT_EQ(p.Certificate(), S("B. 2030"));
    for (const char* mark : {"q", "1", ""}) {
        tavPribor q;
        q.Import(S("A\tB\tC\t") + S(mark));
        EXPECT_FALSE(q.blnDefault) << mark;
        EXPECT_EQ(q.StringToList(), S("A. C"));
    }

    // A TAB, a line break or "¦" typed into a field is written as a blank, nothing else changes.
    tavPribor typed;
    typed.Name = S(" Тахеометр\tSokkia ");
    typed.Number = S("39435\r\n-08");
    typed.Certificate_Verification = S("№ 1") + QChar(0xA6) + S("2");
    typed.Duration = S("до") + QChar(29) + S("2030");
    EXPECT_EQ(typed.Save(), S(" Тахеометр Sokkia \t39435  -08\t№ 1 2\tq\tдо 2030\t"));
    tavPribor back;
    back.Import(typed.Save());
    EXPECT_EQ(back.Number, S("39435  -08"));
}
