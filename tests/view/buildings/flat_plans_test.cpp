// The floor-plan import of the premises editor over a temporary folder: which premises and level
// each file name goes to, a second import, files no premises takes, and a cancelled dialog.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "buildings_test_support.h"
#include "model/records/address.h"
#include "model/buildings/level.h"
#include "model/records/record_lists.h"
#include "support/scripted_ui.h"
#include "view/buildings/frm_flat.h"

using namespace buildings_testing;
using testing_support::ScopedScriptedUi;

namespace {

// A level line: number, number on plan, plans ("path¶scale" entries joined by "|").
QString PlanLevel(const QString& number, const QString& numberOnPlan, const QString& plans = QString()) {
    tavLevel l;
    l.Import(QStringLiteral("01\t") + number + u'\t' + plans + u'\t' + numberOnPlan + QStringLiteral("\t\t"));
    return l.Save();
}

struct PlanCase {
    const char* what;
    const char* apartment;
    QStringList levels;
    const char* file;
    int level;  // the level (from 1) that is to hold the file; 0: none
    // Imported a second time: no path is added twice. (A file matched by the premises number
    // alone goes, the second time, to the next level without plans, else to the first.)
    bool twice = true;
};

}  // namespace

TEST(FlatPlans, EachFileGoesToThePremisesAndLevelItsNameGives) {
    SetBuildingDictionaries();
    const QString x = QStringLiteral("/old/x.jpg¶1:100"), y = QStringLiteral("/old/y.jpg¶1:100");
    const QStringList onPlan5{PlanLevel(QStringLiteral("1"), QStringLiteral("5")), PlanLevel(QStringLiteral("2"), QStringLiteral("5"))};
    const PlanCase cases[] = {
        {"premises number, the first level without plans", "12",
         {PlanLevel(QStringLiteral("1"), QString(), x), PlanLevel(QStringLiteral("2"), QString())}, "12.jpg", 2, false},
        {"premises number, every level with plans", "12",
         {PlanLevel(QStringLiteral("1"), QString(), x), PlanLevel(QStringLiteral("2"), QString(), y)}, "12.jpg", 1},
        {"number on plan and floor", "", onPlan5, "5-2.jpg", 2},
        {"floor word removed on the fourth attempt", "", onPlan5, "5_2этаж.jpg", 2},
        {"floor word removed on the third attempt", "", onPlan5, "5-2 эт.jpg", 2},
        {"a floor among the level's floors", "",
         {PlanLevel(QStringLiteral("1"), QStringLiteral("5")), PlanLevel(QStringLiteral("4, мансарда"), QStringLiteral("5"))},
         "5-мансарда.jpg", 2},
        {"floor 1 is not floor 11", "",
         {PlanLevel(QStringLiteral("11"), QStringLiteral("5")), PlanLevel(QStringLiteral("1"), QStringLiteral("5"))}, "5-1.jpg", 2},
        {"a level without number on plan takes the premises number", "7",
         {PlanLevel(QStringLiteral("1"), QString(), x), PlanLevel(QStringLiteral("3"), QString(), y)}, "7-3.jpg", 2},
        {"any file of the folder, not only images", "", onPlan5, "5-2.pdf", 2},
        {"a name no premises takes", "12", onPlan5, "9-9.jpg", 0},
        {"a name holding the plan list's separator", "7|1", {}, "7|1.jpg", 0},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        QFile(path).open(QIODevice::WriteOnly);
        auto record = Flat(QStringLiteral("П"));
        record->AddressObj->ApartmentName = QString::fromUtf8(c.apartment);
        record->strLevelsFlat = c.levels.join(u'\r');
        frmFlat w;
        w.strFlatsCache = FlatsText({record});
        w.Form_Load();
        for (int pass = 0; pass < (c.twice ? 2 : 1); ++pass) w.ImportPlansFromFolder(dir.path());
        const LevelList levels = Servis::GetLevelsColl(w.Flats().Item(1)->strLevelsFlat);
        ASSERT_EQ(levels.Count(), c.levels.size());
        for (qsizetype i = 1; i <= levels.Count(); ++i)
            EXPECT_EQ(levels.Item(i)->strPlans.count(path), i == c.level ? 1 : 0) << "level " << i;
    }
}

TEST(FlatPlans, ChosenFolderAndCancelledDialog) {
    SetBuildingDictionaries();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("12.jpg"));
    QFile(path).open(QIODevice::WriteOnly);
    auto other = Flat(QStringLiteral("Другое")), twelve = Flat(QStringLiteral("Двенадцать"));
    twelve->AddressObj->ApartmentName = QStringLiteral("12");
    frmFlat w;
    w.strFlatsCache = FlatsText({other, twelve});
    w.Form_Load();

    ScopedScriptedUi ui;
    ui->ExpectOpenFile({});
    w.mnuLstImportJPG_Click();
    EXPECT_EQ(w.Flats().Item(2)->strLevelsFlat, QString());

    ui->ExpectOpenFile({path});
    w.mnuLstImportJPG_Click();
    EXPECT_EQ(w.Flats().Item(1)->strLevelsFlat, QString());
    const LevelList levels = Servis::GetLevelsColl(w.Flats().Item(2)->strLevelsFlat);
    ASSERT_EQ(levels.Count(), 1);
    EXPECT_EQ(levels.Item(1)->strNumberOnPlan, QStringLiteral("12"));
    EXPECT_EQ(levels.Item(1)->strNumber, QString());
    EXPECT_EQ(levels.Item(1)->strPlans, path + QStringLiteral("\t1:100"));
}
