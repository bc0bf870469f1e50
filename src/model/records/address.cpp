#include "model/records/address.h"

#include <QStringList>

#include "common/dictionaries.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/model_support.h"
#include "model/records/record_fields.h"

namespace {
const QString kWhat = QStringLiteral("Адрес");

QString FirstCode(const Array2D& table) { return table.Rows() > 0 && table.Cols() > 1 ? table(0, 1) : QString(); }

// The classifier text of a type; the type itself when the table does not hold it.
QString TypeText(const Array2D& table, const QString& code) {
    return tavXSD::CodeToText(table, code, nullptr, nullptr, true);
}

QString RegionOf(const tavAddress& a) { return a.Region; }

// The region of a new address, from the default cadastral number (worked out once per value).
const QString& NewRegion() {
    thread_local QString lastNumber;
    thread_local QString region;
    thread_local bool made = false;
    const QString& kn = Servis::settings().strKNdefault;
    if (!made || kn != lastNumber) {
        region.clear();
        if (kn.size() > 1) {
            const QString two = kn.left(2);
            double number = 0;
            region = Servis::TryStrToDbl(two, number) ? two : QStringLiteral("50");
        }
        lastNumber = kn;
        made = true;
    }
    return region;
}
}  // namespace

tavAddress::~tavAddress() = default;

tavAddress::tavAddress() {
    Servis::SetAddressRegionReader(&RegionOf);
    const auto& d = tavXSD::dicts();
    ApartmentType = FirstCode(d.dicApartment);
    Level1Type = FirstCode(d.dicLocationLevel1);
    Level2Type = FirstCode(d.dicLocationLevel2);
    Level3Type = FirstCode(d.dicLocationLevel3);
    Soviet_VillageType = FirstCode(d.dicSovietVillage);
    Urban_DistrictType = FirstCode(d.dicUrbanDistrict);
    Region = NewRegion();
}

bool tavAddress::HasNewDefaults() const {
    const auto& d = tavXSD::dicts();
    return Region == NewRegion() && ApartmentType == FirstCode(d.dicApartment) &&
           Level1Type == FirstCode(d.dicLocationLevel1) && Level2Type == FirstCode(d.dicLocationLevel2) &&
           Level3Type == FirstCode(d.dicLocationLevel3) && Soviet_VillageType == FirstCode(d.dicSovietVillage) &&
           Urban_DistrictType == FirstCode(d.dicUrbanDistrict);
}

void tavAddress::Import(const QString& line) {
    const QStringList f = line.split(QChar(u'\t'));
    const qsizetype n = f.size();
    qsizetype k = 0;
#define VEMORA_ADDRESS_READ(member, kind)                                   \
    recfield::ReadField(kWhat, f, k, member, recfield::kind{}); \
    ++k;
    VEMORA_ADDRESS_FIELDS(VEMORA_ADDRESS_READ)
#undef VEMORA_ADDRESS_READ
    // Lines of older versions may hold a further description in field 26.
    if (n > 26 && model_detail::IsTextFilled(f[26])) Other = Other.isEmpty() ? f[26] : Other + QStringLiteral(", ") + f[26];
    if (n > 27) {
        if (f[27].isEmpty()) {
            Document.reset();
        } else {
            Document = std::make_shared<tavDocument>();
            Document->bytStatus = 5;
            try {
                Document->Import(f[27]);
            } catch (const AppError& e) {
                recfield::Rethrow(kWhat, 27, e);
            }
        }
    }
    if (n > 28) recfield::ReadField(kWhat, f, 28, OKTMO, recfield::Clean{});
    if (n > 29) {
        recfield::ReadField(kWhat, f, 29, IsAddress, recfield::Flag{});
        recfield::ReadField(kWhat, f, 30, IsAddressDate, recfield::Date{});
    }
    if (n > 31) {
        recfield::ReadField(kWhat, f, 31, FIAS, recfield::Clean{});
        recfield::ReadField(kWhat, f, 32, RF, recfield::Flag{});
        recfield::ReadField(kWhat, f, 33, PlanningElementType, recfield::Clean{});
        recfield::ReadField(kWhat, f, 34, PlanningElementName, recfield::Clean{});
    }
}

QString tavAddress::Save() const {
    QString out;
    out.reserve(256);
    const QChar tab(u'\t');
#define VEMORA_ADDRESS_WRITE(member, kind) \
    out += recfield::Write(member, recfield::kind{});   \
    out += tab;
    VEMORA_ADDRESS_FIELDS(VEMORA_ADDRESS_WRITE)
#undef VEMORA_ADDRESS_WRITE
    out += tab;  // field 26 stays empty
    if (Document) {
        Document->bytStatus = 5;
        out += Document->Save();
    }
    out += tab + recfield::Write(OKTMO, recfield::Clean{});
    out += tab + recfield::Write(IsAddress, recfield::Flag{});
    out += tab + recfield::Write(IsAddressDate, recfield::Date{});
    out += tab + recfield::Write(FIAS, recfield::Clean{});
    out += tab + recfield::Write(RF, recfield::Flag{});
    out += tab + recfield::Write(PlanningElementType, recfield::Clean{});
    out += tab + recfield::Write(PlanningElementName, recfield::Clean{});
    return out;
}

QString tavAddress::RFtoString(bool AddZap) const {
    if (!RF) return QString();
    return AddZap ? QStringLiteral("Российская Федерация, ") : QStringLiteral("Российская Федерация");
}

QString tavAddress::StringToTxt(bool AddOther, bool AddNote, bool AddRegion, bool blnKPfull, bool AddRF) const {
    const bool limited = !blnKPfull && Servis::IsKP();
    if (AddNote && !Note.isEmpty() && !limited) return Note;
    const auto& d = tavXSD::dicts();
    QString t;
    auto add = [&t](const QString& type, const QString& name) {
        if (!t.isEmpty()) t += QStringLiteral(", ");
        t += type + u' ' + name;
    };
    // A level whose name is empty is passed over, its type unread.
    if (!DistrictName.isEmpty()) add(DistrictType, DistrictName);
    if (!CityName.isEmpty()) add(CityType, CityName);
    if (!Urban_DistrictName.isEmpty()) add(TypeText(d.dicUrbanDistrict, Urban_DistrictType), Urban_DistrictName);
    if (!Soviet_VillageName.isEmpty()) add(TypeText(d.dicSovietVillage, Soviet_VillageType), Soviet_VillageName);
    if (!LocalityName.isEmpty()) add(LocalityType, LocalityName);
    if (!limited) {
        if (!PlanningElementName.isEmpty()) add(PlanningElementType, PlanningElementName);
        if (!StreetName.isEmpty()) add(StreetType, StreetName);
        if (!Level1Name.isEmpty()) add(TypeText(d.dicLocationLevel1, Level1Type), Level1Name);
        if (!Level2Name.isEmpty()) add(TypeText(d.dicLocationLevel2, Level2Type), Level2Name);
        if (!Level3Name.isEmpty()) add(TypeText(d.dicLocationLevel3, Level3Type), Level3Name);
        if (!ApartmentName.isEmpty()) add(TypeText(d.dicApartment, ApartmentType), ApartmentName);
        if (AddOther) {
            if (!t.isEmpty() && !Other.isEmpty()) t += QStringLiteral(", ");
            t += Other;
        }
    }
    if (AddRegion && (!Code_OKATO.isEmpty() || !t.isEmpty() || !Code_KLADR.isEmpty() || !FIAS.isEmpty())) {
        QString prefix = AddRF ? RFtoString(true) : QString();
        prefix += tavXSD::CodeToText(d.dicRegions, Region);
        if (!t.isEmpty()) prefix += QStringLiteral(", ");
        t = prefix + t;
    }
    return t;
}

bool tavAddress::IsEmpty() const { return StringToTxt(true, true, true, false, true).size() < 2; }

bool tavAddress::IsBlank() const {
    for (const QString* s : {&Code_OKATO, &OKTMO, &Code_KLADR, &Postal_Code, &DistrictName, &CityName,
                             &Urban_DistrictName, &Soviet_VillageName, &LocalityName, &StreetName, &Level1Name,
                             &Level2Name, &Level3Name, &ApartmentName, &Other, &Note, &FIAS, &PlanningElementType,
                             &PlanningElementName, &DistrictType, &CityType, &LocalityType, &StreetType})
        if (!Servis::TrimText(*s).isEmpty()) return false;
    return !Document && !IsAddressDate.isValid();
}
