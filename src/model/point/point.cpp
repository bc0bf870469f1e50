#include "model/point/point.h"

#include <QRandomGenerator>
#include <cmath>

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "common/text.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/point/point_numbering.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"

using namespace model_detail;

namespace {
QString Clean(const QString& value) { return Servis::CleanString(value); }
int OkruglCount() { return Servis::settings().intOkruglCount; }
}  // namespace

QString tavLandDispute::Text() const {
    const auto a = objTochkaStart.lock();
    const auto b = objTochkaEnd.lock();
    return QStringLiteral("Местоположение границы от т.") + (a ? a->NameFullUch() : QString()) +
           QStringLiteral(" до т.") + (b ? b->NameFullUch() : QString()) + QStringLiteral(" считается спорным");
}

tavTochka::tavTochka() = default;
tavTochka::~tavTochka() = default;

void tavTochka::SetName(const QString& value) { strName = Clean(value); }
const QString& tavTochka::NoText() {
    static const QString none;
    return none;
}

const std::shared_ptr<tavLandDispute>& tavTochka::NoDispute() {
    static const std::shared_ptr<tavLandDispute> none;
    return none;
}

void tavTochka::setRare(QString Rare::*field, QString value) {
    if (!rare && value.isEmpty()) return;
    rare.Made().*field = std::move(value);
}

void tavTochka::setRareValue(double Rare::*field, double value) {
    // -0 is kept: it prints apart from 0.
    if (!rare && value == 0 && !std::signbit(value)) return;
    rare.Made().*field = value;
}

void tavTochka::SetObjLandDispute(std::shared_ptr<tavLandDispute> value) {
    if (!rare && !value) return;
    rare.Made().objLandDispute = std::move(value);
}

void tavTochka::SetNameOld(const QString& value) { setRare(&Rare::NameOld, Clean(value)); }
void tavTochka::SetMZ(const QString& value) { strMZ = Clean(value); }
void tavTochka::SetGran(const QString& value) { strGran = Clean(value); }
void tavTochka::SetGranOld(const QString& value) { setRare(&Rare::GranOld, Clean(value)); }
void tavTochka::SetGeopointOpred(const QString& value) { setRare(&Rare::GeopointOpred, Clean(value)); }
void tavTochka::SetKNcross(const QString& value) { setRare(&Rare::KNcross, Clean(value)); }
void tavTochka::SetFormula(const QString& value) { setRare(&Rare::Formula, Clean(value)); }

void tavTochka::SetNameImport(const QString& value) {
    if (value.size() > 1 && QStringView(value).first(1).compare(u"н", Qt::CaseInsensitive) == 0) {
        strName = value.mid(1);
        IsNew = true;
    } else {
        if (&value != &strName) strName = value;  // the point's own name, as TochkiNameImport hands it
        IsNew = Servis::settings().blnAddN;
    }
}

void tavTochka::NameSet(std::shared_ptr<OrderedCollection<QString>>& collNames, qint32& lngName, bool IsNew) {
    this->IsNew = IsNew;
    strName = QString::number(Servis::NextFreePointNumber(collNames, lngName));
}

QString tavTochka::NameFull(bool AddNtoTPandKP) const {
    if (IsNew && (!(IsTP() || IsKP()) || AddNtoTPandKP)) return QStringLiteral("н") + strName;
    return strName;
}

QString tavTochka::NameFullOKS() const {
    return NameFull(false) + (IsKKR() && IsNew ? QStringLiteral("О") : QString());
}

QString tavTochka::NameFullUch() const {
    return NameFull(false) + (IsKKR() && IsNew ? QStringLiteral("У") : QString());
}

QString tavTochka::NameScreen() const { return Servis::settings().blnAddNpole ? NameFull(false) : strName; }

QString tavTochka::GetKey() const {
    return strName + QStringLiteral("_") + Servis::NumText(X) + QStringLiteral("_") + Servis::NumText(Y);
}

bool tavTochka::IsOldKoord() const { return Xold() != 0 || Yold() != 0 || !NameOld().isEmpty(); }
bool tavTochka::IsNewKoord() const { return X != 0 || Y != 0; }
bool tavTochka::IsNewAsOldSKP() const { return SKP == SKPold(); }
bool tavTochka::IsNewAsOldKoord(bool IsSKP) const {
    return Xold() == X2(0) && Yold() == Y2(0) && (!IsSKP || IsNewAsOldSKP());
}

void tavTochka::SetOldData(const tavTochka& objTochka) {
    SetXold(objTochka.X2(0));
    SetYold(objTochka.Y2(0));
    SetNameOld(objTochka.Name());
    SetSKPold(objTochka.SKP);
    SetGranOld(objTochka.Gran());
}

void tavTochka::ClearOldData() {
    if (rare) {
        rare->Xold = rare->Yold = rare->SKPold = 0;
        rare->NameOld.clear();
        rare->GranOld.clear();
    }
}

tavZoneXY* tavTochka::zoneEntry(quint8 Zone) const {
    const auto* p = collZones ? collZones->Find(QString::number(Zone)) : nullptr;
    return p && *p ? p->get() : nullptr;
}

double tavTochka::zoneOrProject(quint8 Zone, bool isX) const {
    if (Zone == 0) return isX ? X : Y;
    return isX ? Xzone(Zone) : Yzone(Zone);
}

double tavTochka::X2(quint8 z) const { return Servis::RoundBySetting(zoneOrProject(z, true), OkruglCount()); }
double tavTochka::Y2(quint8 z) const { return Servis::RoundBySetting(zoneOrProject(z, false), OkruglCount()); }
double tavTochka::X2_2(quint8 z) const { return Servis::RoundBySetting(zoneOrProject(z, true), 2); }
double tavTochka::Y2_2(quint8 z) const { return Servis::RoundBySetting(zoneOrProject(z, false), 2); }
QString tavTochka::X2_2str(quint8 z) const { return Servis::Format(X2_2(z), QStringLiteral("0.00")); }
QString tavTochka::Y2_2str(quint8 z) const { return Servis::Format(Y2_2(z), QStringLiteral("0.00")); }
QString tavTochka::Xold_2str() const { return Servis::Format(Servis::RoundBySetting(Xold(), 2), QStringLiteral("0.00")); }
QString tavTochka::Yold_2str() const { return Servis::Format(Servis::RoundBySetting(Yold(), 2), QStringLiteral("0.00")); }
double tavTochka::X0() const { return Servis::RoundBySetting(X, 0); }
double tavTochka::Y0() const { return Servis::RoundBySetting(Y, 0); }
QString tavTochka::xPoint() const { return Servis::CommaToPoint(Servis::NumText(X)); }
QString tavTochka::yPoint() const { return Servis::CommaToPoint(Servis::NumText(Y)); }
QString tavTochka::X2point() const { return Servis::CommaToPoint(Servis::NumText(X2(0))); }
QString tavTochka::Y2point() const { return Servis::CommaToPoint(Servis::NumText(Y2(0))); }
QString tavTochka::X2comma() const { return Servis::PointToComma(Servis::NumText(X2(0))); }
QString tavTochka::Y2comma() const { return Servis::PointToComma(Servis::NumText(Y2(0))); }
QString tavTochka::X_PKK(quint8 d) const { return Servis::CommaToPoint(Servis::NumText(Servis::RoundBySetting(X, d))); }
QString tavTochka::Y_PKK(quint8 d) const { return Servis::CommaToPoint(Servis::NumText(Servis::RoundBySetting(Y, d))); }

void tavTochka::OkruglKoor() {
    X = Servis::RoundBySetting(X, OkruglCount());
    Y = Servis::RoundBySetting(Y, OkruglCount());
    if (!collZones) return;
    for (const auto& z : *collZones) {
        z->X = Servis::RoundBySetting(z->X, OkruglCount());
        z->Y = Servis::RoundBySetting(z->Y, OkruglCount());
    }
}

void tavTochka::GetScreenCoord(qint32& lngX, qint32& lngY) const {
    const auto& v = Servis::view();
    lngX = Servis::RoundPixel(Servis::ScreenWorldX(X, false) * v.dblPixelsPerMMY);
    lngY = Servis::RoundPixel(Servis::ScreenWorldY(Y, false) * v.dblPixelsPerMMX);
}

std::shared_ptr<tavTochka> tavTochka::GetGeoCoord(double& dblX, double& dblY) const {
    // This point holds a device position: X across, Y down.
    const auto& v = Servis::view();
    dblX = Servis::ScreenWorldX(Y / v.dblPixelsPerMMY, true);
    dblY = Servis::ScreenWorldY(X / v.dblPixelsPerMMX, true);
    auto p = std::make_shared<tavTochka>();
    p->X = dblX;
    p->Y = dblY;
    return p;
}

void tavTochka::XYtoRnd(quint8 bytRazryad) {
    const double unit = std::pow(10.0, -static_cast<double>(bytRazryad));
    auto* rng = QRandomGenerator::global();
    X += unit * (rng->bounded(1, 11) - 5);
    Y += unit * (rng->bounded(1, 11) - 5);
}

double tavTochka::Xzone(quint8 Zone) const {
    const tavZoneXY* z = zoneEntry(Zone);
    return z ? z->X : 0;
}

double tavTochka::Yzone(quint8 Zone) const {
    const tavZoneXY* z = zoneEntry(Zone);
    return z ? z->Y : 0;
}

void tavTochka::SetXzone(quint8 Zone, double value) {
    if (tavZoneXY* z = zoneEntry(Zone)) {
        z->X = value;
        return;
    }
    auto z = std::make_shared<tavZoneXY>();
    z->Number = Zone;
    z->X = value;
    collZones->Add(z, QString::number(Zone));
}

void tavTochka::SetYzone(quint8 Zone, double value) {
    if (tavZoneXY* z = zoneEntry(Zone)) {
        z->Y = value;
        return;
    }
    auto z = std::make_shared<tavZoneXY>();
    z->Number = Zone;
    z->Y = value;
    collZones->Add(z, QString::number(Zone));
}

void tavTochka::DetachZones() {
    if (!collZones) return;  // none made yet: nothing shared
    auto copy = std::make_shared<ZoneList>();
    for (const auto& z : *collZones)
        if (z) copy->Add(std::make_shared<tavZoneXY>(*z), QString::number(z->Number));
    collZones = copy;
}

void tavTochka::SetXYzone(quint8 Zone, double dblX, double dblY) {
    tavZoneXY* z = zoneEntry(Zone);
    const bool zero = dblX == 0 && dblY == 0;
    if (!z) {
        if (zero) return;
        auto n = std::make_shared<tavZoneXY>();
        n->Number = Zone;
        n->X = dblX;
        n->Y = dblY;
        collZones->Add(n, QString::number(Zone));
    } else if (zero) {
        collZones->Remove(QString::number(Zone));
    } else {
        z->X = dblX;
        z->Y = dblY;
    }
}

void tavTochka::ConvertCoord(qint16 Index) {
    auto forwardCity = [](double& x, double& y) {
        const double dx = x - 6139762.938;
        const double dy = y - 7502471.408;
        x = 0.9999873 * dx + 0.00742045 * dy + 6127002.2311;
        y = -0.007420142 * dx + 0.99998786 * dy + 3285221.285;
    };
    auto inverseCity = [](double& x, double& y) {
        const double D = 1.0000302209468819;
        const double nx =
            ((3285221.285 - y + 45557.9128462972) * 0.00742045 + (x - 6127002.2311 + 6139684.963010687) * 0.99998786) / D;
        const double ny = ((y - 3285221.285 + 7502380.327997106) * 0.9999873 +
                           (6127002.2311 - x - 55671.7139594936) * (-0.007420142)) /
                          D;
        x = nx;
        y = ny;
    };
    switch (Index) {
    case 1:
        X += 6132000;
        Y += 7495000;
        forwardCity(X, Y);
        X -= 5700000;
        Y -= 1000000;
        break;
    case 2:
        X -= 5700000;
        Y -= 1000000;
        break;
    case 3:
        X += 5700000;
        Y += 1000000;
        inverseCity(X, Y);
        X -= 6132000;
        Y -= 7495000;
        break;
    case 4:
        X += 5700000;
        Y += 1000000;
        break;
    case 10: tavCoordinatesConvert::PlaneTransform(X, Y); break;
    case 21: tavCoordinatesConvert::WGSToLocal(X, Y); break;
    case 23: tavCoordinatesConvert::LocalToWGS(X, Y); break;
    case 31: tavCoordinatesConvert::WGSToMercator(X, Y); break;
    case 32: tavCoordinatesConvert::MercatorToWGS(X, Y); break;
    default:
        break;
    }
}

bool tavTochka::IsGran() const {
    return strGran.size() > 1 ||
           (strGran.compare(QStringLiteral("-"), Qt::CaseInsensitive) == 0 &&
            Servis::settings().blnAddProcherkToDefinition);
}

QString tavTochka::GeopointOpredToDoc(const tavPolygon* PolCache) const {
    if (!PolCache || model_detail::IsTextFilled(GeopointOpred())) return GeopointOpred();
    return PolCache->Geopoint_Metod(nullptr);
}

QString tavTochka::FormulaToDoc(const tavPolygon* PolCache) const {
    if (!PolCache) return Formula();
    return PolCache->Geopoint_Formula(nullptr, Formula(), SKPtoDoc(nullptr, false));
}

bool tavTochka::IsKNcross() {
    if (KNcross().isEmpty()) return false;
    return Servis::TestKN(rare->KNcross, 1);  // leaves the number without its blanks
}

QString tavTochka::LandDisputeText() const { return objLandDispute() ? objLandDispute()->Text() : QStringLiteral("-"); }

bool tavTochka::IsDeltaTochka() const {
    return PrintObjectTochka && (PrintObjectTochka->Xdelta != 0 || PrintObjectTochka->Ydelta != 0);
}

namespace {
double HeightRounded(double h, bool toCAD) {
    if (toCAD && h == tavTochka::kNoHeight) return 0;
    return Servis::RoundBySetting(h, 1);
}

// "+" before a positive height, one decimal; " 0 " for exactly 0 under the second and third office suites.
QString HeightText(double h) {
    if (h == tavTochka::kNoHeight) return QStringLiteral("-");
    if (h == 0 && Servis::settings().intOffice > 0) return QStringLiteral(" 0 ");
    const QString t = Servis::Format(h, QStringLiteral("0.0"));
    return h > 0 ? QStringLiteral("+") + t : t;
}
}  // namespace

double tavTochka::H1_1(bool ToCAD) const { return HeightRounded(H1, ToCAD); }
double tavTochka::H2_1(bool ToCAD) const { return HeightRounded(H2, ToCAD); }
QString tavTochka::H1str() const { return HeightText(H1); }
QString tavTochka::H2str() const { return HeightText(H2); }

std::shared_ptr<tavTochka> tavTochka::Clone(QString* NameClone, bool blnClonePrintObject) const {
    auto c = std::make_shared<tavTochka>();
    c->SetNameFromClone(strName);
    if (NameClone) *NameClone = strName;
    c->X = X;
    c->Y = Y;
    c->SetXold(Xold());
    c->SetYold(Yold());
    c->SetSKPold(SKPold());
    c->IsNew = IsNew;
    c->SKP = SKP;
    c->H1 = H1;
    c->H2 = H2;
    c->LandDispute = LandDispute;
    c->PointType = PointType;
    c->GranType = GranType;
    c->SetNameOld(NameOld());
    c->SetMZ(strMZ);
    c->SetGran(strGran);
    c->SetGranOld(GranOld());
    c->SetGeopointOpred(GeopointOpred());
    c->SetKNcross(KNcross());
    c->SetFormula(Formula());
    // The clone shares the neighbour and zone lists, made now if they were not yet.
    c->Smeg = Smeg.Shared();
    c->collZones = collZones.Shared();
    if (blnClonePrintObject) {
        if (PrintObjectTochka) c->PrintObjectTochka = PrintObjectTochka->Clone();
        if (PrintObjectLine) c->PrintObjectLine = PrintObjectLine->Clone();
    }
    return c;
}

void tavTochka::CopyAttribute(double dblX, double dblY, bool blnNew, const QString& strMZ_, const QString& strGran_,
                              const QString& strName_, double dblSKP, bool blnChangeName,
                              const QString& strGeopointOpred_, const QString& strFormula_, qint16 intPointType,
                              qint16 intGranType) {
    if (X != dblX || Y != dblY) return;
    IsNew = blnNew;
    strMZ = strMZ_;
    strGran = strGran_;
    SKP = dblSKP;
    setRare(&Rare::GeopointOpred, strGeopointOpred_);
    setRare(&Rare::Formula, strFormula_);
    PointType = intPointType;
    GranType = intGranType;
    if (blnChangeName) SetName(strName_);
}

bool tavTochka::IsEqual(const tavTochka& o) const { return X == o.X && Y == o.Y; }
bool tavTochka::IsEqual2(const tavTochka& o) const { return X2(0) == o.X2(0) && Y2(0) == o.Y2(0); }

double tavTochka::CheckedCoordinate(double value, const QString& pointName) {
    if (std::fabs(value) <= kMaxCoordinate) return value;  // false for NaN too
    QString text = QStringLiteral("Координата точки ");
    if (!pointName.isEmpty()) text += pointName + QLatin1Char(' ');
    text += QStringLiteral("вне допустимого диапазона (не более 1000000000 м по модулю)");
    Servis::Raise(Err::Overflow, text);
}
