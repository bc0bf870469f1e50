#include <gtest/gtest.h>

#include "common/error.h"
#include "common/predicates.h"
#include "common/project_facts.h"
#include "common/project_state.h"
#include "common/state.h"

using namespace Servis;

namespace {
void SetProject(quint8 type, quint8 vidRabot = 8, quint8 codeTypeTP = 0, quint8 tipTP = 0) {
    project().bytProjectType = type;
    project().bytVidRabot = vidRabot;
    project().bytCodeTypeTP = codeTypeTP;
    project().bytTipTP = tipTP;
}
}  // namespace

TEST(KindPredicates, RangesAndGroups) {
    EXPECT_TRUE(IsTipPodArea(0));
    EXPECT_TRUE(IsTipPodArea(69));
    EXPECT_FALSE(IsTipPodArea(70));
    EXPECT_TRUE(IsTipPodArea(256 + 40));  // taken as an unsigned byte
    EXPECT_TRUE(IsTipPodLine(70));
    EXPECT_TRUE(IsTipPodLine(89));
    EXPECT_FALSE(IsTipPodLine(90));
    EXPECT_FALSE(IsTipPodLine(69));
    EXPECT_TRUE(IsTipPodPoints(90));
    EXPECT_TRUE(IsTipPodPoints(255));
    EXPECT_FALSE(IsTipPodPoints(89));

    struct Case {
        qint32 a, b;
        bool same;
    } cases[] = {{5, 5, false}, {0, 20, true},   {40, 50, true},  {35, 63, true}, {3, 40, false},
                 {15, 10, true}, {45, 35, true}, {50, 45, false}, {63, 63, true}, {40, 40, true}};
    for (const Case& c : cases) EXPECT_EQ(IsSameTipPodGroup(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(ProjectPredicates, EveryProjectType) {
    struct Case {
        quint8 type;
        bool mp, tp, pm, kp, kkr, mpOrKkr;
    } cases[] = {{0, true, false, false, false, false, true}, {1, false, true, false, false, false, false},
                 {2, false, false, true, false, false, false}, {3, false, false, false, true, false, false},
                 {4, false, false, false, false, true, true},  {5, false, false, false, false, false, false}};
    for (const Case& c : cases) {
        project().bytProjectType = c.type;
        EXPECT_EQ(IsMP(), c.mp);
        EXPECT_EQ(IsTP(), c.tp);
        EXPECT_EQ(IsPM(), c.pm);
        EXPECT_EQ(IsKP(), c.kp);
        EXPECT_EQ(IsKKR(), c.kkr);
        EXPECT_EQ(IsMPorKKR(), c.mpOrKkr);
    }
}

TEST(ProjectPredicates, NewAndExistingObjects) {
    for (quint8 v = 0; v <= 12; ++v) {
        SetProject(0, v);
        EXPECT_NE(IsNewObject(), IsExistingObject()) << int(v);
        const bool existing = v == 7 || v == 8 || v == 10 || v == 11;
        EXPECT_EQ(IsExistingObject(), existing) << int(v);
        EXPECT_EQ(IsMPChasti(), v == 7 || v == 11);
        EXPECT_EQ(IsChastiOnly(), v == 7 || v == 11);
    }
    for (quint8 k = 0; k <= 3; ++k) {
        SetProject(1, 8, k);
        EXPECT_NE(IsNewObject(), IsExistingObject());
        EXPECT_EQ(IsTPPostanovka(), k == 0);
        EXPECT_EQ(IsTPChasti(), k == 2);
        EXPECT_EQ(IsChastiOnly(), k == 2);
        EXPECT_EQ(IsAktObsled(), k == 3);
    }
    for (quint8 t : {2, 3, 4}) {
        SetProject(t, 7, 2);
        EXPECT_FALSE(IsNewObject());
        EXPECT_FALSE(IsExistingObject());
        EXPECT_FALSE(IsChastiOnly());
        EXPECT_FALSE(IsAktObsled());
    }
}

TEST(ProjectPredicates, TechnicalPlanObjects) {
    for (quint8 tip = 0; tip <= 6; ++tip) {
        SetProject(1, 8, 0, tip);
        EXPECT_EQ(IsTPONS(), tip == 2 || tip == 3);
        EXPECT_EQ(IsTPPomeshenie(), tip == 4);
        EXPECT_EQ(IsTPENK(), tip == 5);
        EXPECT_EQ(IsTPMM(), tip == 6);
        EXPECT_EQ(IsTPPomeshenieOrMM(), tip == 4 || tip == 6);
        SetProject(0, 8, 0, tip);  // only in a technical plan
        EXPECT_FALSE(IsTPONS() || IsTPPomeshenie() || IsTPENK() || IsTPMM());
    }
}

TEST(ProjectPredicates, MapPlanPurposeAndObject) {
    project().bytProjectType = 0;  // these answer from their attribute alone
    for (quint8 v = 0; v <= 6; ++v) {
        project().bytVisitPurpose = v;
        EXPECT_EQ(IsKPNotObr(), v != 0 && v != 4);
        EXPECT_EQ(IsKPChasti(), v >= 4);
        EXPECT_EQ(IsKPLikvid(), v == 3);
    }
    for (quint8 o = 0; o <= 6; ++o) {
        project().bytObjectKP = o;
        EXPECT_EQ(IsKPZone(), o <= 2);
        EXPECT_EQ(IsKPZoneOrNP(), o <= 3);
        EXPECT_EQ(IsKPEconomicZone(), o == 2);
        EXPECT_EQ(ZoneOrBoundTag(), o <= 2 ? QStringLiteral("ZoneToGKN") : QStringLiteral("BoundToGKN"));
    }
    project().blnIsMapPlan = false;
    EXPECT_TRUE(IsOpisanieGranic());
    EXPECT_FALSE(IsOpisanieZone());  // needs a map-plan project

    project().bytProjectType = 3;
    project().bytObjectKP = 3;
    EXPECT_TRUE(IsOpisanieZone());
    EXPECT_TRUE(IsOpisanieTerrZoneOrNP());
    project().bytObjectKP = 2;
    EXPECT_FALSE(IsOpisanieTerrZoneOrNP());
    project().blnIsMapPlan = true;
    EXPECT_FALSE(IsOpisanieZone());
}

TEST(ProjectPredicates, MapPlanSecondVersionDocuments) {
    project().bytProjectType = 3;
    settings().bytVersionSchemaKP2 = 1;
    struct Case {
        quint8 object;
        bool mapPlan;
        bool v2Doc;
    } cases[] = {{2, true, true}, {2, false, true}, {0, true, false}, {0, false, true}, {1, false, false},
                 {1, true, false}, {3, false, false}};
    for (const Case& c : cases) {
        project().bytObjectKP = c.object;
        project().blnIsMapPlan = c.mapPlan;
        EXPECT_EQ(IsKPZoneV2Doc(), c.v2Doc) << int(c.object) << c.mapPlan;
    }
    project().bytObjectKP = 2;
    settings().bytVersionSchemaKP2 = 0;
    EXPECT_FALSE(IsKPVersion2());
    EXPECT_FALSE(IsKPZoneV2Doc());
    settings().bytVersionSchemaKP2 = 1;
    project().bytProjectType = 0;
    EXPECT_FALSE(IsKPVersion2());
}

TEST(SchemaPredicates, SchemeOfParcelLayoutIsNoPlanDocument) {
    SetProject(0);
    settings().bytVersionSchema = 6;
    EXPECT_TRUE(IsPlanDocument());
    EXPECT_TRUE(IsNewSchema());
    EXPECT_TRUE(IsMPSchemaAbove4());
    startup().bytStatusXML = 10;
    EXPECT_FALSE(IsPlanDocument());
    EXPECT_FALSE(IsNewSchema());
    EXPECT_FALSE(IsMPSchemaAbove3());
    settings().bytVersionSchemaKPT = 0;
    EXPECT_FALSE(IsShemaKPTNewSchema());
    settings().bytVersionSchemaKPT = 1;
    EXPECT_TRUE(IsShemaKPTNewSchema());
    SetProject(4);  // the status is read for boundary plans only
    EXPECT_TRUE(IsPlanDocument());
    EXPECT_FALSE(IsNewSchema());
}

TEST(SchemaPredicates, TechnicalPlansAndInspectionActs) {
    SetProject(1, 8, 0);
    settings().bytVersionSchema = 4;
    EXPECT_TRUE(IsSchemaAbove3());
    EXPECT_FALSE(IsMPSchemaAbove3());
    settings().bytVersionSchemaTP = 1;
    EXPECT_FALSE(IsNewSchema());
    settings().bytVersionSchemaTP = 2;
    EXPECT_TRUE(IsNewSchema());
    EXPECT_TRUE(IsTPNewSchema());

    project().bytConstraction = 1;
    settings().bytVersionSchemaTP = 1;
    EXPECT_TRUE(IsConditionalLinearPart());
    settings().bytVersionSchemaTP = 2;
    EXPECT_FALSE(IsConditionalLinearPart());

    SetProject(1, 8, 3);  // inspection act
    EXPECT_FALSE(IsPlanDocument());
    EXPECT_FALSE(IsSchemaAbove3());
    settings().bytVersionSchemaIA = 0;
    EXPECT_FALSE(IsNewSchema());
    settings().bytVersionSchemaIA = 1;
    EXPECT_TRUE(IsNewSchema());

    for (quint8 t : {2, 3, 4}) {
        SetProject(t);
        settings().bytVersionSchema = 6;
        EXPECT_FALSE(IsNewSchema());
        EXPECT_EQ(IsPlanDocument(), t == 4);
    }
}

TEST(SchemaPredicates, VersionTexts) {
    const char* mp[] = {"02", "03", "04", "05", "05", "06", "08"};
    for (quint8 v = 0; v < 7; ++v) {
        settings().bytVersionSchema = v;
        EXPECT_EQ(GetVersionSchema(), QLatin1String(mp[v]));
    }
    const char* tp[] = {"02", "03", "06"};
    for (quint8 v = 0; v < 3; ++v) {
        settings().bytVersionSchemaTP = v;
        EXPECT_EQ(GetVersionSchemaTP(), QLatin1String(tp[v]));
    }
    settings().bytVersionSchema = 7;
    EXPECT_THROW(GetVersionSchema(), AppError);
    settings().bytVersionSchemaTP = 3;
    EXPECT_THROW(GetVersionSchemaTP(), AppError);
    EXPECT_EQ(VersionSchemaText(7), QString());
}

// The facts are the stored values until a provider is installed, then the provider's; removing
// it brings the stored values back, and the shared predicates never follow the provider.
TEST(ProjectFacts, StoredUnlessAProviderIsInstalled) {
    SetProject(1, 8, 3, 4);
    project().bytObjectKP = 1;
    ProjectFacts f = CurrentProjectFacts();
    EXPECT_EQ(f.bytProjectType, 1);
    EXPECT_EQ(f.bytCodeTypeTP, 3);
    EXPECT_EQ(f.bytTipTP, 4);
    EXPECT_TRUE(f.IsKPzone);
    SetProjectFactsProvider([] {
        ProjectFacts chosen;
        chosen.bytProjectType = 3;
        chosen.bytObjectKP = 5;
        return chosen;
    });
    f = CurrentProjectFacts();
    EXPECT_EQ(f.bytProjectType, 3);
    EXPECT_EQ(f.bytObjectKP, 5);
    EXPECT_FALSE(f.IsKPzone);
    EXPECT_EQ(StoredProjectFacts().bytProjectType, 1);
    EXPECT_TRUE(IsTP());
    SetProjectFactsProvider(nullptr);
    EXPECT_EQ(CurrentProjectFacts().bytProjectType, 1);
}
