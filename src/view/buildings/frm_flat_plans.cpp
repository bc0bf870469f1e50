// The premises editor's floor-plan import: every file of a folder goes to the premises and the
// level its name gives ("12.jpg" the premises numbered 12, "5-2.jpg" number 5 on the plan of
// floor 2, "5_2этаж.jpg", "5-мансарда.jpg" a floor among the level's floors). A whole number of a
// floor is matched exactly, so a plan of floor 1 never lands on floor 11; a name of a floor is
// found inside the level's list of floors. A file goes to the first premises in list order that
// takes it; a file no premises takes is passed over. Only the levels text of a record changes.

#include "common/files.h"
#include "common/numbers.h"
#include "controls/form_utils.h"
#include "model/records/address.h"
#include "view/buildings/frm_flat.h"

namespace {

QString FlatPlansApartment(const tavFlat& record) { return record.AddressObj ? record.AddressObj->ApartmentName : QString(); }

bool FlatPlansReadsAsNumber(const QString& text) {
    double value = 0;
    return !text.trimmed().isEmpty() && Servis::TryStrToDbl(text.trimmed(), value);
}

}  // namespace

void frmFlat::mnuLstImportJPG_Click() {
    Servis::RunCommand([this] {
        QString file;
        if (!Servis::ShowOpenDialog(file, QStringLiteral("Плана этажа (*.jpg)|*.jpg"), QString(),
                                    QStringLiteral("Для импорта папки выберите любой файл")))
            return;
        ImportPlansFromFolder(tavZIP::GetFolder(file));
    });
}

void frmFlat::ImportPlansFromFolder(const QString& folder) {
    const std::optional<QStringList> files = tavZIP::GetFiles(folder);
    if (!files) return;
    for (const QString& path : *files) {
        const QString base = tavZIP::GetFileName(path, true);
        for (const auto& record : collFlats) {
            bool taken = false;
            if (base == FlatPlansApartment(*record)) {
                taken = AddPlanToFlat(*record, path, QString(), QString());
            } else if (record->IsLevels()) {
                const LevelList levels = Servis::GetLevelsColl(record->strLevelsFlat);
                for (const auto& level : levels) {
                    if (level->strNumberOnPlan == base &&
                        AddPlanToFlat(*record, path, level->strNumberOnPlan, level->strNumber)) {
                        taken = true;
                        break;
                    }
                    if (TryPlanByName(*record, path, base, QStringLiteral("-"), false) ||
                        TryPlanByName(*record, path, base, QStringLiteral("_"), false) ||
                        TryPlanByName(*record, path, base, QStringLiteral("-"), true) ||
                        TryPlanByName(*record, path, base, QStringLiteral("_"), true)) {
                        taken = true;
                        break;
                    }
                }
            }
            if (taken) break;
        }
    }
}

bool frmFlat::TryPlanByName(tavFlat& record, const QString& path, const QString& baseName, const QString& separator,
                            bool removeFloorWords) {
    if (!baseName.contains(separator)) return false;
    const QStringList parts = baseName.split(separator);
    if (parts.size() < 2) return false;
    QString levelNumber = parts[1];
    if (removeFloorWords) {
        levelNumber.remove(QStringLiteral("этаж"), Qt::CaseInsensitive);
        levelNumber.remove(QStringLiteral("эт"), Qt::CaseInsensitive);
    }
    return AddPlanToFlat(record, path, parts[0], levelNumber);
}

bool frmFlat::AddPlanToFlat(tavFlat& record, const QString& path, const QString& numberOnPlan, const QString& levelNumber) {
    const QString n = numberOnPlan.trimmed();
    const QString l = levelNumber.trimmed();
    LevelList levels;
    bool attached = false;
    if (record.IsLevels()) {
        levels = Servis::GetLevelsColl(record.strLevelsFlat);
        const bool numeric = FlatPlansReadsAsNumber(l);
        for (const auto& level : levels) {
            QString key = level->strNumberOnPlan.trimmed();
            if (key.isEmpty()) key = FlatPlansApartment(record);
            const bool sameFloor = !levelNumber.isEmpty() && level->strNumber.trimmed() == l && key == n;
            const bool freeLevel = levelNumber.isEmpty() && level->IsPlansEmpty();
            const bool amongFloors = !level->strNumber.isEmpty() && level->strNumber.contains(l) && key == n && !numeric;
            if ((sameFloor || freeLevel || amongFloors) && level->AddPlanToPlans(path)) {
                attached = true;
                break;
            }
        }
        if (!attached && numberOnPlan.isEmpty() && levelNumber.isEmpty())
            for (const auto& level : levels)
                if (level->AddPlanToPlans(path)) {
                    attached = true;
                    break;
                }
    } else {
        auto level = std::make_shared<tavLevel>();
        if (!level->AddPlanToPlans(path)) return false;
        level->strNumber = levelNumber;
        level->strNumberOnPlan = numberOnPlan.isEmpty() ? tavZIP::GetFileName(path, true) : numberOnPlan;
        levels.Add(level);
        attached = true;
    }
    if (!attached) return false;
    record.strLevelsFlat = Servis::CollToStringCR(levels);
    return true;
}
