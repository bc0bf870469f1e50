// The contour editor's rules without a window: the write rule, the selection scan, the unique
// line lists and the copies that make OK all-or-nothing.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "model/records/address.h"
#include "model/rules/contour_editor_rules.h"
#include "model/land_use/land_use.h"
#include "model/polygon/polygon.h"

using namespace KonturEditor;

namespace {

std::shared_ptr<tavPolygon> ContourOfRules(const QString& name, qint32 kind) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->SetTipPod(kind);
    return c;
}

}  // namespace

TEST(ContourEditorRules, WriteRule) {
    struct Case {
        bool enabled;
        FieldMarks marks;
        qsizetype contours;
        bool writes;
        const char* why;
    };
    const Case cases[] = {
        {true, {true, false, false}, 1, true, "one contour, filled"},
        {true, {false, false, false}, 1, false, "one contour, never filled (a hidden or later page)"},
        {true, {false, true, false}, 1, true, "one contour, changed by the user"},
        {false, {true, true, true}, 1, false, "disabled"},
        {true, {true, false, false}, 3, false, "several, enabled but never unlocked"},
        {true, {true, false, true}, 3, true, "several, unlocked"},
        {true, {false, false, true}, 3, false, "several, unlocked but showing a fallback"},
        {true, {false, true, false}, 3, true, "several, changed"},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldWrites(c.enabled, c.marks, c.contours), c.writes) << c.why;
}

TEST(ContourEditorRules, ScanLocksTheUnifiedLandUseAndListsTheNames) {
    ContourList mixed;
    mixed.Add(ContourOfRules(QStringLiteral("A"), 3));
    mixed.Add(ContourOfRules(QStringLiteral("B"), 5));
    mixed.Item(2)->IsForestName = true;
    const SelectionScan s = ScanSelection(mixed);
    EXPECT_FALSE(s.EZListsEditable);
    EXPECT_FALSE(s.EZInsEditable);
    EXPECT_FALSE(s.KodUchEditable);  // kind 3 carries no parcel-name code
    EXPECT_EQ(s.names, QStringLiteral("A; B"));
    EXPECT_EQ(s.count, 2);
    EXPECT_TRUE(s.differs[3]);  // IsForestName
    EXPECT_FALSE(s.differs[0]);

    ContourList parcels;
    parcels.Add(ContourOfRules(QStringLiteral("A"), 0));
    parcels.Add(ContourOfRules(QStringLiteral("B"), 5));
    EXPECT_TRUE(ScanSelection(parcels).KodUchEditable);
    ContourList ez;
    ez.Add(ContourOfRules(QStringLiteral("A"), 3));
    EXPECT_TRUE(ScanSelection(ez).EZInsEditable);
}

TEST(ContourEditorRules, UniqueLinesCompareWholeLines) {
    QString list;
    EXPECT_TRUE(AddUniqueLine(QStringLiteral("50:01:1"), list));
    EXPECT_TRUE(AddUniqueLine(QStringLiteral("50:01"), list));  // a prefix of a line is another line
    EXPECT_FALSE(AddUniqueLine(QStringLiteral("50:01:1"), list));
    EXPECT_EQ(list, QStringLiteral("50:01:1\r50:01"));
    UniqueLines lines;
    EXPECT_TRUE(lines.Add(QStringLiteral("a")));
    EXPECT_FALSE(lines.Add(QStringLiteral("a")));
    EXPECT_TRUE(lines.Add(QStringLiteral("A")));
    EXPECT_EQ(lines.Text(), QStringLiteral("a\rA"));
}

TEST(ContourEditorRules, SnapshotPutsBackWhatWasChangedInPlace) {
    auto c = ContourOfRules(QStringLiteral("ЗУ1"), 5);
    c->Obozn2 = QStringLiteral("old");
    c->AddressObj.Edit().Other = QStringLiteral("Тула");
    c->LandUse.Edit().strIspolz = QStringLiteral("огород");
    const QString before = c->SaveString(true);
    const std::shared_ptr<tavAddress> sameAddress = c->AddressObj.Shared();

    ContourList list;
    list.Add(c);
    list.Add(c);  // the same contour twice is copied once
    const auto snapshots = SnapshotContours(list);
    ASSERT_EQ(snapshots.size(), 1u);
    c->Obozn2 = QStringLiteral("new");
    c->AddressObj.Edit().Other = QStringLiteral("Москва");  // edited in place, as address editors do
    c->LandUse.Edit().strIspolz = QStringLiteral("сад");
    RestoreContours(snapshots);
    EXPECT_EQ(c->SaveString(true), before);
    EXPECT_EQ(sameAddress->Other, QStringLiteral("Москва")) << "the copy is deep: the restore must not reuse the edited object";

    // A contour reading the default address and land use is put back reading them.
    auto fresh = ContourOfRules(QStringLiteral("ЗУ2"), 5);
    const QString freshBefore = fresh->SaveString(true);
    ContourList one;
    one.Add(fresh);
    const auto undo = SnapshotContours(one);
    fresh->AddressObj.Edit().Other = QStringLiteral("Калуга");
    fresh->LandUse.Edit().strIspolz = QStringLiteral("луг");
    RestoreContours(undo);
    EXPECT_EQ(fresh->SaveString(true), freshBefore);
    EXPECT_EQ(fresh->AddressObj.Own(), nullptr);
    EXPECT_EQ(fresh->LandUse.Own(), nullptr);
    EXPECT_EQ(tavPolygon().AddressObj->Other, QString());
}
