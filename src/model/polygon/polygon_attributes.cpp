// Registry attributes of a contour computed from its stored members and the project: document
// flags of multi-contour objects, source parcels, address and land use with the project's fallback,
// land category, forest and building data, key parameters, coordinate system and zone, the method
// of determining the points, the conclusion's display form and the encumbrance text.

#include <cmath>

#include "common/cadastral_numbers.h"
#include "common/dictionaries.h"
#include "common/formulas.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/state.h"
#include "common/text.h"
#include "common/validators.h"
#include "geometry/coords/coord_system.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"

using namespace model_detail;

bool tavPolygon::ToDocMK() const {
    const auto parent = ParentMK();
    if (!IsMK() || !parent) return ToDoc;
    if (parent->ToDoc) return false;
    if (!parent->VneshKonturs) return false;
    for (const auto& member : *parent->VneshKonturs)
        if (member && member->ToDoc) return member->Name == Name;
    return false;
}

OrderedCollection<QString> tavPolygon::PrevColl() const {
    OrderedCollection<QString> lines;
    if (prev.isEmpty()) return lines;
    for (const QString& line : prev.split(QChar(u'\r'))) lines.Add(line);
    return lines;
}

QString tavPolygon::PrevFirst() const {
    const auto lines = PrevColl();
    return lines.isEmpty() ? QString() : Servis::LeftOfBracket(lines(1));
}

QStringList tavPolygon::SobstvennikiColl() const { return Sobstvenniki.split(QChar(u'\r')); }

std::shared_ptr<tavAddress> tavPolygon::AddresOrProject(bool* fromProject) const {
    auto projectAddress = Servis::project().objAddress ? Servis::project().objAddress : std::make_shared<tavAddress>();
    const bool own = !IsKP() && AddressObj && !AddressObj->StringToTxt().isEmpty();
    if (fromProject) *fromProject = !own;
    return own ? AddressObj.OwnOrCopy() : projectAddress;
}

QString tavPolygon::BoundaryOKATO1() const { return AddresOrProject()->Code_OKATO; }

QString tavPolygon::BoundaryName1() const { return AddresOrProject()->LocalityName; }

QString tavPolygon::AdresT() const {
    const QString own = AddressObj ? AddressObj->StringToTxt() : QString();
    if (!own.isEmpty()) return own;
    const auto& a = Servis::project().objAddress;
    return a ? a->StringToTxt() : QString();
}

std::shared_ptr<tavLandUse> tavPolygon::LandUseOrProject(bool* fromProject) const {
    if (fromProject) *fromProject = !IsUtilization;
    if (IsUtilization) return LandUse.OwnOrCopy();
    const auto& l = Servis::project().objLandUse;
    return l ? l : std::make_shared<tavLandUse>();
}

QString tavPolygon::ChKNValue() const {
    if ((IsTP() || IsKKR()) && !IsTextFilled(ChKN)) {
        bool ok = false;
        Servis::TestKNFormat(Name, Servis::KNParcel, ok);
        if (ok) return Name;
    }
    return ChKN;
}

quint8 tavPolygon::KodUchValue() const { return IsMK() ? 5 : KodUch; }

bool tavPolygon::NotIzmerValue() const { return IsKKR() ? false : NotIzmer; }

qint16 tavPolygon::ZemliValue() const {
    if (Zemli == -1 || !IsUtilization) return static_cast<qint16>(Servis::project().bytZemli);
    return Zemli;
}

QString tavPolygon::CategoryCode() const {
    const Array2D table =
        Servis::StringToArray2D(Servis::settings().strKatZemli, QStringLiteral("\r"), QStringLiteral("\t"));
    return table.At(ZemliValue(), 4);
}

QString tavPolygon::CategoryDocumentValue() const {
    if (!CategoryDocument.isEmpty() && IsUtilization) return CategoryDocument;
    return Servis::project().strCategoryDocument;
}

bool tavPolygon::IsInsertEntryENK() const {
    const quint8 works = Servis::project().bytCodeTypeTP;
    if (IsUtr(false) || works == 2) return false;
    return works == 0 || IsObr() || InsertEntryENK;
}

QString tavPolygon::ForestUseText(bool AddLf) const {
    if (!IsForestName) return QString();
    const QString t = tavXSD::CodeToText(tavXSD::dicts().dicForestUse, ForestUse);
    if (!IsTextFilled(t)) return QString();
    return AddLf ? QStringLiteral("\n") + t : t;
}

bool tavPolygon::IsLivingBuilding() const {
    const bool living = Assignation_Code == QStringLiteral("204002000000") ||
                        Assignation_Code == QStringLiteral("204004000000");
    return living && (Servis::project().bytTipTP == 0 || IsEntryENKbuilding());
}

void tavPolygon::AddUtilizationTP(const QString& value) {
    if (!UtilizationTP.isEmpty()) UtilizationTP += QChar(u'\r');
    UtilizationTP += value;
}

// ---- key parameters

QString tavPolygon::KeyParametersValue() const {
    return KeyParameters.size() < 4 ? KeyParameterDefault() : KeyParameters.str();
}

void tavPolygon::KeyParameterAdd(const QString& code, double value) {
    if (code.isEmpty()) return;
    const QString line = tavXSD::CodeToText(tavXSD::dicts().dicTypeParameter, code) + QStringLiteral("\t") +
                         Servis::NumText(value);
    if (!KeyParameters.isEmpty()) KeyParameters += QChar(u'\r');
    KeyParameters += line;
}

OrderedCollection<tavKeyParameter> tavPolygon::KeyParametersToColl() const {
    OrderedCollection<tavKeyParameter> list;
    const Array2D& dict = tavXSD::dicts().dicTypeParameter;
    for (const QString& line : KeyParametersValue().split(QChar(u'\r'))) {
        const QStringList f = line.split(QChar(u'\t'));
        tavKeyParameter k;
        k.TypeString = f.value(0);
        bool notFound = false;
        k.Code = tavXSD::TextToCode(dict, k.TypeString, &notFound);
        if (notFound) k.Code = QStringLiteral("-");
        double v = 0;
        if (Servis::TryStrToDbl(f.value(1).trimmed(), v)) k.Value = v;
        if (IsTextFilled(k.Code)) k.Mes = Servis::KeyParameterUnit(k.Code.toInt());
        list.Add(k);
    }
    return list;
}

bool tavPolygon::IsKeyParameters() const {
    for (const auto& k : KeyParametersToColl())
        if (IsTextFilled(k.Code) && k.Value != 0) return true;
    return false;
}

QString tavPolygon::KeyParametersToDoc(bool blnToStatus) const {
    QString out;
    for (const auto& k : KeyParametersToColl()) {
        if (!IsTextFilled(k.Code) || k.Value == 0) continue;
        if (!out.isEmpty()) out += blnToStatus ? QStringLiteral("\r\n") : QStringLiteral("\n");
        out += k.TypeString + QStringLiteral(": ") + (blnToStatus ? QStringLiteral("\t") : QString()) + k.ValueStr() +
               k.Mes;
    }
    return out.trimmed().isEmpty() ? QStringLiteral("-") : out;
}

// ---- coordinate system and zone

QString tavPolygon::CoordSystem() const {
    return IsTextFilled(CoordSystemKontur) ? CoordSystemKontur.str() : Servis::project().strCoordSystemProject;
}

quint8 tavPolygon::CoordZone() const {
    if (IsVnutr()) {
        const auto parent = Parent();
        return parent ? parent->CoordZone() : Servis::project().bytCoordZoneProject;
    }
    return CoordZoneKontur != 0 ? CoordZoneKontur : Servis::project().bytCoordZoneProject;
}

bool tavPolygon::IsCoordZoneProject() const {
    const bool own = CoordZoneKontur != 0 && CoordZoneKontur != Servis::project().bytCoordZoneProject;
    return !(own && Zones && !Zones->isEmpty());
}

quint8 tavPolygon::GetPolCoordZoneByCoord(const tavCoordSystem* system) const {
    if (objTochki->isEmpty()) return 0;
    const double Y = objTochki->Item(1)->Y;
    std::shared_ptr<tavCoordSystem> found;
    if (!system) {
        found = Servis::FindCoordSystem(CoordSystem(), false);
        system = found.get();
    }
    // A zone's strip reaches half a million metres either side of its false easting.
    quint8 best = 0;
    double bestDistance = 500000;
    bool anyEasting = false;
    if (system) {
        for (const auto& zone : system->collZones) {
            if (!zone || !zone->objWGSconvert || zone->objWGSconvert->FE == 0) continue;
            anyEasting = true;
            const double d = std::fabs(Y - zone->objWGSconvert->FE);
            if (d < bestDistance) {
                bestDistance = d;
                best = zone->Number;
            }
        }
    }
    if (anyEasting) return best;
    // Without zone parameters the zone is the easting's leading millions.
    if (!(Y >= 1000000)) return 0;
    const double zone = std::floor(Y / 1000000);
    return zone > 255 ? 255 : static_cast<quint8>(zone);
}

std::shared_ptr<tavCoordSystem> tavPolygon::CoordSystemObj() const { return Servis::FindCoordSystem(CoordSystem(), true); }

bool tavPolygon::IsZoneOk(const tavCoordSystem* system) const {
    const quint8 own = CoordZone();
    const quint8 byCoord = GetPolCoordZoneByCoord(system);
    return own == 0 || byCoord == 0 || own == byCoord;
}

// ---- method of determining the points

QString tavPolygon::Geopoint_Metod(const tavPolygon* PolCacheFirst) const {
    QString value;
    if (!IsVnutr()) {
        value = Geopoint_Opred;
    } else if (!IsTextFilled(Geopoint_Opred) || IsTP()) {
        const auto parent = Parent();
        value = parent ? parent->Geopoint_Opred.str() : QString();
    } else {
        value = Geopoint_Opred;
    }
    if (value.isEmpty() && PolCacheFirst) value = PolCacheFirst->Geopoint_Opred;
    if (value.isEmpty()) value = Servis::DefaultMetodText();
    return value;
}

QString tavPolygon::Geopoint_Formula(const tavPolygon* PolCacheFirst, const QString& strFormulaTochka,
                                     const QString& strSKPtochka) const {
    QString formula = strFormulaTochka;
    if (!IsTextFilled(formula)) {
        if (!IsVnutr()) {
            formula = FormulaTP;
        } else {
            const auto parent = Parent();
            formula = parent ? parent->FormulaTP.str() : QString();
        }
    }
    if (formula.isEmpty() && PolCacheFirst) formula = PolCacheFirst->FormulaTP;
    if (formula.isEmpty())
        formula = Servis::project().strSKPformulaProject.isEmpty() ? Servis::settings().strSKPformula
                                                                   : Servis::project().strSKPformulaProject;
    formula = Servis::FormulaToSymbols(formula);
    if (!formula.trimmed().endsWith(u'=')) formula += u'=';
    formula += IsTextFilled(strSKPtochka) ? strSKPtochka : Servis::NumText(SKP());
    return Servis::CommaToPoint(formula);
}

bool tavPolygon::IsGeopoint_Opred_Tochki_Different(const QString& strMetodPol, bool blnMKmain,
                                                   QString& strMetod1) const {
    if (blnMKmain && IsMK() && IsChast(true, false, false, true, false)) return false;
    bool different = false;
    for (const auto& p : *objTochki) {
        const QString method = p->GeopointOpred().trimmed();
        if (!IsTextFilled(method)) {
            strMetod1 = strMetodPol;
        } else if (!strMetod1.isEmpty()) {
            if (method != strMetod1) {
                different = true;
                break;
            }
        } else {
            strMetod1 = method;
        }
    }
    if (IsVnutrKonturs()) {
        for (const auto& inner : *VnutrKonturs)
            if (inner && inner->ToDoc && inner->IsGeopoint_Opred_Tochki_Different(strMetodPol, blnMKmain, strMetod1))
                return true;
    }
    return different;
}

// ---- building, conclusion, encumbrance, zones

quint8 tavPolygon::TPValue() const { return !IsKKR() && TP > 1 ? 0 : TP; }

quint8 tavPolygon::TPorProject() const {
    return IsKKR() || Servis::IsTPENK() ? TPValue() : Servis::project().bytTipTP;
}

QString tavPolygon::ConclusionWithFormula() const { return Servis::FormulaToSymbols(Conclusion); }

QString tavPolygon::EncumbranceValue() const {
    const Array2D& table = tavXSD::dicts().dicEncumbrances;
    for (qsizetype r = 0; r < table.Rows(); ++r)
        if (table.At(r, 1) == EncumbranceType) return table.At(r, 0);
    return QString();
}

bool tavPolygon::IsSpecifyParcelApproximalValue() const {
    if (IsVnutr()) {
        const auto parent = Parent();
        return parent ? parent->IsSpecifyParcelApproximalValue() : false;
    }
    return IsSpecifyParcelApproximal;
}

bool tavPolygon::IsTerritorialZoneByName() const { return Servis::IsZoneNumberKind(OboznT(true, false, false), true); }

bool tavPolygon::SpecifyRelatedParcelToXML(qsizetype StartPoint) {
    const qsizetype n = objTochki->Count();
    const auto first = [&](const auto& test) {
        qsizetype i = 1;
        while (i <= n && !test(*objTochki->Item(i), i)) ++i;
        return i;
    };
    const auto both = [](const tavTochka& p) { return p.IsNewKoord() && p.IsOldKoord(); };
    qsizetype s = StartPoint;
    if (s == 0) {
        s = first([](const tavTochka& p, qsizetype) { return p.IsNewAsOldKoord(true); });
        if (!IsMP()) {
            if (s > n) s = first([](const tavTochka& p, qsizetype) { return p.IsNewAsOldKoord(false); });
            if (s > n)
                s = first([&](const tavTochka& p, qsizetype i) { return both(p) && both(*TochkaPrev(i)); });
            if (s > n) s = first([&](const tavTochka& p, qsizetype) { return both(p); });
        }
    }
    if (s <= 1) return true;
    if (s > n) return false;
    for (qsizetype k = 1; k < s; ++k) {
        const auto p = objTochki->Item(1);
        objTochki->Remove(1);
        objTochki->Add(p);
    }
    return true;
}
