#include "model/buildings/level.h"

#include <QStringList>

#include "common/dictionaries.h"
#include "common/text.h"
#include "model/records/record_fields.h"
#include "model/buildings/skp_tp.h"

namespace recfield {
struct Floor {};
// The floor figures in their one-line form; no figures: an empty field.
QString Write(const std::shared_ptr<tavSkpTPfloor>& v, Floor) { return v ? v->Save(false) : QString(); }
void Read(std::shared_ptr<tavSkpTPfloor>& m, const QString& v, Floor) {
    auto floor = std::make_shared<tavSkpTPfloor>();
    floor->Import(v, false);
    m = floor;
}
}  // namespace recfield

namespace {
const QString kWhat = QStringLiteral("Уровень");
const QChar kTab(u'\t');
const QChar kCR(u'\r');

// An older plan list of bare names: the empty entries dropped, each name given the default scale.
QString MigratePlans(const QString& plans, const QString& emptyEntry) {
    if (plans.isEmpty() || plans.contains(kTab)) return plans;
    QStringList entries;
    for (const QString& name : plans.split(kCR))
        if (!name.isEmpty()) entries << name + emptyEntry;
    return entries.join(kCR);
}
}  // namespace

tavLevel::tavLevel() {
    const auto& table = tavXSD::dicts().dicTypeStorey;
    strType = table.At(0, 1);
}

QString tavLevel::EmptyPlanEntry() { return QStringLiteral("\t1:100"); }

void tavLevel::Import(const QString& line) {
    const QStringList f = line.split(kTab);
#define VEMORA_LEVEL_COUNT(pos, member, kind, count) count,
    recfield::CheckCount(kWhat, f.size(), {VEMORA_LEVEL_FIELDS(VEMORA_LEVEL_COUNT)});
#undef VEMORA_LEVEL_COUNT
    tavLevel t;
#define VEMORA_LEVEL_READ(pos, member, kind, count) \
    if (f.size() >= count) recfield::ReadField(kWhat, f, pos, t.member, recfield::kind{});
    VEMORA_LEVEL_FIELDS(VEMORA_LEVEL_READ)
#undef VEMORA_LEVEL_READ
    t.strPlans = MigratePlans(t.strPlans, EmptyPlanEntry());
    *this = std::move(t);
}

QString tavLevel::Save() const {
    QString out;
#define VEMORA_LEVEL_WRITE(pos, member, kind, count) \
    if (pos) out += kTab;                            \
    out += recfield::Write(member, recfield::kind{});
    VEMORA_LEVEL_FIELDS(VEMORA_LEVEL_WRITE)
#undef VEMORA_LEVEL_WRITE
    return out;
}

QString tavLevel::TypeText() const { return tavXSD::CodeToText(tavXSD::dicts().dicTypeStorey, strType); }

QString tavLevel::StringToList() const { return TypeText() + u' ' + strNumber; }

bool tavLevel::IsPlansEmpty() const { return strPlans.isEmpty() || strPlans == EmptyPlanEntry(); }

bool tavLevel::AddPlanToPlans(const QString& strFileName) {
    // "|" and "¶" are the stored plan list's CR and TAB, "¦" the CR of the list that holds the level.
    if (strFileName.contains(u'|') || strFileName.contains(QChar(Servis::kPilcrow)) ||
        strFileName.contains(QChar(Servis::kBrokenBar)))
        return false;
    if (strPlans.contains(strFileName, Qt::CaseInsensitive)) return true;
    strPlans = (IsPlansEmpty() ? QString() : strPlans + kCR) + strFileName + EmptyPlanEntry();
    return true;
}
