#include <gtest/gtest.h>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/registry_codes.h"

using namespace Servis;

TEST(RegistryCodes, ObjectKinds) {
    struct Case {
        quint8 kind;
        const char* code;
        const char* shortName;
        const char* prefix;
    } cases[] = {{0, "002001002000", "здан.", "чз"},  {1, "002001004000", "соор.", "чс"},
                 {2, "002001005000", "ОНС", "чн"},    {3, "002001005000", "ОНС", "чн"},
                 {4, "002001003000", "пом.", "чп"},   {5, "002001006000", "ЕНК", "ченк"},
                 {6, "002001009000", "м/м", "чз"}};
    for (const Case& c : cases) {
        EXPECT_EQ(OKSKindCode(quint8(c.kind)), QString::fromUtf8(c.code));
        EXPECT_EQ(OKSKindName(quint8(c.kind), true), QString::fromUtf8(c.shortName));
        project().bytTipTP = c.kind;
        EXPECT_EQ(ChastPrefix(), QString::fromUtf8(c.prefix));
        // The code of kind 3 is that of kind 2: reading it back gives 2.
        const quint8 back = c.kind == 3 ? 2 : c.kind;
        EXPECT_EQ(OKSKindByCode(QString::fromUtf8(c.code)), back);
        EXPECT_EQ(FindOKSKindByCode(QString::fromUtf8(c.code)), back);
    }
    EXPECT_EQ(OKSKindName(quint8(2)), QStringLiteral("объект незавершенного строительства"));
    project().bytTipTP = 5;
    EXPECT_EQ(OKSKindNameGenitive(), QStringLiteral("единого недвижимого комплекса"));
    EXPECT_EQ(OKSKindByCode(QStringLiteral("002001001000")), 0);
    EXPECT_EQ(OKSKindCode(quint8(7)), QString());
    EXPECT_THROW(OKSKindName(quint8(7)), AppError);
    project().bytTipTP = 9;
    EXPECT_THROW(ChastPrefix(), AppError);
    EXPECT_THROW(OKSKindNameGenitive(), AppError);
}

TEST(RegistryCodes, ProjectValueIsWrittenBack) {
    project().bytTipTP = 4;
    project().bytObjectKP = 3;
    quint8 kind = 255;
    EXPECT_EQ(OKSKindCode(kind), QStringLiteral("002001003000"));
    EXPECT_EQ(kind, 4);
    kind = 255;
    EXPECT_EQ(OKSKindName(kind, true), QStringLiteral("пом."));
    EXPECT_EQ(kind, 4);
    kind = 255;
    EXPECT_EQ(ZoneKindName(kind, true), QStringLiteral("Нас.пункт"));
    EXPECT_EQ(kind, 3);
}

TEST(RegistryCodes, ZoneKinds) {
    EXPECT_EQ(ZoneKindName(quint8(0)), QStringLiteral("Зона с особыми условиями использования территорий"));
    EXPECT_EQ(ZoneKindName(quint8(6), true), QStringLiteral("Гос.гран."));
    EXPECT_EQ(ZoneKindName(quint8(7)), QString());
    struct Case {
        const char* code;
        quint8 kind;
    } cases[] = {{"002003002000", 1}, {"002002004000", 3}, {"002002003000", 4}, {"002002002000", 5},
                 {"002002001000", 6}, {"002003001000", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(ZoneKindByCode(QString::fromLatin1(c.code)), c.kind) << c.code;
}

TEST(RegistryCodes, ProjectTypeAndWorksNames) {
    EXPECT_EQ(ProjectTypeName(1, 3), QStringLiteral("Акт обследования"));
    EXPECT_EQ(ProjectTypeName(1, 3, true), QStringLiteral("Акт"));
    EXPECT_EQ(ProjectTypeName(1, 2), QStringLiteral("Технический план"));
    EXPECT_EQ(ProjectTypeName(3), QStringLiteral("Карта (план);  Описание границ"));
    EXPECT_EQ(ProjectTypeName(4, 0, true), QStringLiteral("ККР"));
    EXPECT_EQ(ProjectTypeName(5), QString());
    project().bytProjectType = 1;
    project().bytCodeTypeTP = 3;
    EXPECT_EQ(ProjectTypeName(), QStringLiteral("Акт обследования"));

    for (quint8 t : {2, 4}) {
        EXPECT_EQ(WorksKindName(t, 0), QStringLiteral("-"));
        EXPECT_EQ(WorksKindName(t, 99, true), QStringLiteral("-"));
    }
    EXPECT_EQ(WorksKindName(1, 0, true), QStringLiteral("Обр."));
    EXPECT_EQ(WorksKindName(0, 12), QStringLiteral("Перераспределение с землями"));
    EXPECT_EQ(WorksKindName(0, 13), QString());
    EXPECT_EQ(WorksKindName(3, 6), QStringLiteral("Уточение частей"));
    EXPECT_EQ(WorksKindName(5, 0), QString());
    project().bytProjectType = 3;
    project().bytVisitPurpose = 3;
    EXPECT_EQ(WorksKindName(255, 255, true), QStringLiteral("Ликв."));
    project().bytProjectType = 0;
    project().bytVidRabot = 8;
    EXPECT_EQ(WorksKindName(), QStringLiteral("Уточнение"));
}

TEST(RegistryCodes, OlderPurposeCodesAndUnits) {
    struct Case {
        const char* code;
        quint8 purpose;
    } cases[] = {{"659010007000", 0}, {"659010003000", 0}, {"659010008000", 1}, {"659011001002", 1},
                 {"659010006000", 1}, {"659010009000", 3}, {"anything", 0}};
    for (const Case& c : cases) EXPECT_EQ(KPPurposeByCode(QString::fromLatin1(c.code)), c.purpose);
    const char* units[] = {"м.", "м.", "м.", "куб.м.", "м.", "кв.м.", "кв.м.", "м."};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(KeyParameterUnit(i), QString::fromUtf8(units[i])) << i;
    EXPECT_EQ(AreaOrLengthUnit(2), QStringLiteral("кв.м."));
    EXPECT_EQ(AreaOrLengthUnit(1), QStringLiteral("м."));
}

TEST(RegistryCodes, ValueLists) {
    auto gran = GetGranTypeColl(true);
    ASSERT_EQ(gran.Count(), 5);
    EXPECT_EQ(gran(1), QStringLiteral("#0;-"));
    EXPECT_EQ(gran(2), QStringLiteral("#3;Образованная"));
    EXPECT_EQ(gran(5), QStringLiteral("#6;Существующая (сведения недостаточны)"));
    auto bare = GetGranTypeColl();
    ASSERT_EQ(bare.Count(), 5);
    EXPECT_EQ(bare(3), QStringLiteral("Существующая"));
    auto points = GetPointTypeColl(true);
    ASSERT_EQ(points.Count(), 3);
    EXPECT_EQ(points(3), QStringLiteral("#2;Неопределенная"));
    auto signs = GetZnakStateColl();
    ASSERT_EQ(signs.Count(), 3);
    EXPECT_EQ(signs(2), QStringLiteral("не обнаружен"));
}

TEST(RegistryCodes, UtilizationText) {
    EXPECT_EQ(GetUtilizationText(1), QString());  // not loaded
    tavXSD::dicts().dicUtilizations =
        StringToArray2D(QStringLiteral("-\t-\rЖилая\t1\rСады\t2"), QStringLiteral("\r"), QStringLiteral("\t"));
    EXPECT_EQ(GetUtilizationText(0), QString());
    EXPECT_EQ(GetUtilizationText(-1), QString());
    EXPECT_EQ(GetUtilizationText(2), QStringLiteral("Сады"));
    EXPECT_EQ(GetUtilizationText(3), QString());
}
