#include "model/buildings/flat.h"

#include "common/dictionaries.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "model/buildings/level.h"
#include "model/model_support.h"
#include "model/records/record_lists.h"
#include "model/records/record_table.h"
#include "model/buildings/skp_tp.h"

namespace recfield {
struct Address {};
// The address line as it stands: neither its TAB nor the separator of its document clashes.
QString Write(const AddressPtr& v, Address) { return v ? v->Save() : tavAddress().Save(); }
void Read(AddressPtr& m, const QString& v, Address) {
    auto a = std::make_shared<tavAddress>();
    a->Import(Servis::DecodeCR(v));
    m = a;
}
}  // namespace recfield

namespace {
const QChar kSep(28);

// The text an address is shown and tested by.
QString AddressText(const AddressPtr& a) { return a ? a->StringToTxt(true, true, true, false) : QString(); }
}  // namespace

tavFlat::tavFlat()
    : strMethodFlat(tavXSD::dicts().dicMethodFormation.At(0, 1)),
      AddressObj(std::make_shared<tavAddress>()),
      AddressOKSObj(std::make_shared<tavAddress>()) {}

void tavFlat::Import(const QString& line) {
    static const QString what = QStringLiteral("Помещение");
    const QStringList f = line.split(kSep);
    recfield::CheckCount(what, f.size(), {VEMORA_FLAT_FIELDS(VEMORA_RECORD_COUNT)});
    tavFlat t;
    VEMORA_FLAT_FIELDS(VEMORA_RECORD_READ)
    t.PolMM = PolMM;
    try {
        t.UpdateSKP();
    } catch (const AppError& e) {
        recfield::Rethrow(what, 3, e);
    }
    *this = std::move(t);
}

QString tavFlat::Save() const {
    const QChar sep = kSep;
    QString out;
    out.reserve(1024);
    VEMORA_FLAT_FIELDS(VEMORA_RECORD_WRITE)
    return out;
}

QString tavFlat::AssignationText() const {
    return tavXSD::CodeToText(tavXSD::dicts().dicAssFlat, strAssignation_Code_Flat);
}

QString tavFlat::SpecialTypeFlatText() const {
    return tavXSD::CodeToText(tavXSD::dicts().dicSpecialTypeFlat, strSpecialTypeFlat);
}

QString tavFlat::Obozn(bool IsAddAssignation, bool blnLong) const {
    QString text;
    const LevelList levels = Servis::GetLevelsColl(strLevelsFlat);
    if (levels.Count() > 0) {
        const tavLevel& level = *levels(1);
        text = (blnLong ? QStringLiteral("№ на плане: ") : QString()) + level.strNumberOnPlan;
        if (blnLong) {
            text += QStringLiteral(", ") + level.TypeText() + u' ' + level.strNumber;
            if (AddressObj && !AddressText(AddressObj).isEmpty() && model_detail::IsTextFilled(AddressObj->ApartmentName))
                text += QStringLiteral(", ") + AddressObj->ApartmentType + u' ' + AddressObj->ApartmentName;
        }
    }
    QString prefix;
    if (IsMM)
        prefix = QStringLiteral("Машино-место") + (blnLong ? QStringLiteral(", ") : QString());
    else
        prefix = IsAddAssignation ? AssignationText() + QStringLiteral(", ") : QString();
    return prefix + text;
}

QString tavFlat::StringToList(bool blnLong) {
    QString t = Obozn(true, blnLong) + QStringLiteral(", ");
    if (blnLong) t += QStringLiteral("Площадь: ");
    t += Servis::NumText(dblAreaFlat);
    if (blnLong) {
        if (!objSkpTPobject) objSkpTPobject = std::make_shared<tavSkpTpObject>();
        t += u'±' + Servis::NumText(objSkpTPobject->SKP());
    }
    return t + QStringLiteral("кв.м. ");
}

AddressPtr tavFlat::AddresOrProject() const {
    if (!AddressText(AddressObj).isEmpty()) return AddressObj;
    return Servis::project().objAddress;
}

QString tavFlat::AdresT() const { return AddressText(AddresOrProject()); }

QString tavFlat::AdresOKST() const { return AddressText(AddressOKSObj); }

OrderedCollection<SubPtr> tavFlat::SubsColl() const { return Servis::GetSubsColl(strSubsFlat); }

QString tavFlat::LevelsFloor(const QString& separator) const {
    QString out;
    for (const auto& level : Servis::GetLevelsColl(strLevelsFlat)) {
        if (!out.isEmpty()) out += separator;
        out += level->TypeText() + u' ' + level->strNumber;
    }
    return out;
}

bool tavFlat::IsPolMM() const { return !PolMM.expired(); }

bool tavFlat::IsLevels() const { return strLevelsFlat.size() > 13; }

bool tavFlat::IsRoom() const { return strAssignation_Code_Flat == QStringLiteral("205002000000") && !IsMM; }

QString tavFlat::Kind() const { return IsMM ? QStringLiteral("002001009000") : QStringLiteral("002001003000"); }

void tavFlat::UpdateSKP() {
    if (!objSkpTPobject) objSkpTPobject = std::make_shared<tavSkpTpObject>();
    QList<std::shared_ptr<tavSkpTPfloor>> floors;
    for (const auto& level : Servis::GetLevelsColl(strLevelsFlat))
        if (level->objSkpTpFloor) floors.append(level->objSkpTpFloor);
    objSkpTPobject->SetFloors(floors);
}
