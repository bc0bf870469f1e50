#include <gtest/gtest.h>

#include "support/skeleton.h"

using registry_testing::Skeleton;

// Every skeleton is a valid document alone, so that a failing fragment is the writer's fault.
TEST(Skeletons, EachIsValidAlone) {
    const std::pair<const char*, const char*> skeletons[] = {
        {"mp08-formed", registry_testing::kMp08},
        {"mp08-specify", registry_testing::kMp08},
        {"mp08-subparcels", registry_testing::kMp08},
        {"tp06-building", registry_testing::kTp06},
        {"schemaparcels01", registry_testing::kSchemaParcels01},
        {"zonetogkn05", registry_testing::kZoneToGkn05},
        {"territorytogkn01", registry_testing::kTerritory01},
        {"mapplan01", registry_testing::kMapPlan01},
    };
    for (const auto& [name, schema] : skeletons) {
        Skeleton skeleton(QString::fromUtf8(name));
        QString reason;
        EXPECT_TRUE(skeleton.Valid(QString::fromUtf8(schema), &reason)) << name << ": " << reason.toStdString();
    }
}

// The harness takes the placeholder out and puts its later siblings back after the writer's elements.
TEST(Skeletons, AWriterAppendsInThePlaceOfThePlaceholder) {
    Skeleton mp(QStringLiteral("mp08-formed"));
    mp.Write(QStringLiteral("InputData/GeodesicBases"), [](const platform::XmlNode& input) {
        EXPECT_EQ(input.childElements().size(), 1);  // Documents alone
        platform::XmlNode(input).appendElement(QStringLiteral("Written"));
    });
    QStringList names;
    for (const auto& child : mp.Node(QStringLiteral("InputData")).childElements()) names << child.name();
    EXPECT_EQ(names.join(u' '), QStringLiteral("Documents Written MeansSurvey"));
}
