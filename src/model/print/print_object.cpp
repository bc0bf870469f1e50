#include "model/print/print_object.h"

#include <QStringList>
#include <cmath>

#include "common/numbers.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "model/print/print_user.h"

namespace {

const QChar kSeparator(28);

}  // namespace

QString tavPrintObject::Save() const {
    return QString::number(Xdelta) + kSeparator + QString::number(Ydelta) + kSeparator + QString::number(rotation_);
}

void tavPrintObject::Import(const QString& text) {
    if (text.isEmpty()) return;
    const QStringList fields = text.split(kSeparator);
    if (fields.size() < 3) return;
    qint32* targets[3] = {&Xdelta, &Ydelta, &rotation_};
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const qint32 v = fields[k].trimmed().toInt(&ok);
        if (ok) *targets[k] = v;
    }
}

std::shared_ptr<tavPrintObject> tavPrintObject::Clone() const {
    auto copy = std::make_shared<tavPrintObject>();
    copy->Import(Save());
    return copy;
}

QString tavPrintObject::TextWithReplace() const { return Servis::ReplaceProjectTags(Text); }

QString tavPrintObject::Key() const {
    return Text + u'_' + QString::number(X) + u'_' + QString::number(Y);
}

qint32 tavPrintObject::XdeltaPoint() const {
    return Servis::RoundPixel(Xdelta / 10.0 * Servis::view().dblPixelsPerMMX);
}

qint32 tavPrintObject::YdeltaPoint() const {
    return Servis::RoundPixel(Ydelta / 10.0 * Servis::view().dblPixelsPerMMY);
}

double tavPrintObject::AngleRad() const { return Zadachi::DegToRad(angle()); }

double tavPrintObject::Width2angle(double dblAngle) const {
    const double a = dblAngle == kNoAngle ? AngleRad() : Zadachi::DegToRad(dblAngle);
    return std::sin(a) * Height / 2.0 + std::cos(a) * Width / 2.0;
}

double tavPrintObject::Height2angle(double dblAngle) const {
    const double a = dblAngle == kNoAngle ? AngleRad() : Zadachi::DegToRad(dblAngle);
    return std::cos(a) * Height / 2.0 - std::sin(a) * Width / 2.0;
}

double tavPrintObject::Xcenter() const { return X + (rotation_ != 0 ? Width2angle() : Width / 2.0); }

double tavPrintObject::Ycenter() const { return Y + (rotation_ != 0 ? Height2angle() : Height / 2.0); }

void tavPrintObject::setAngle(double degrees) {
    const double t = std::nearbyint(Zadachi::Ugol360(degrees) * 1000.0);
    rotation_ = static_cast<qint32>(t >= 360000.0 ? t - 360000.0 : t);
}

double tavPrintObject::AngleToMouse(double xMouseInCM, double yMouseInCM) const {
    const double mx = xMouseInCM * 10.0 * Servis::view().dblPixelsPerMMX;
    const double my = yMouseInCM * 10.0 * Servis::view().dblPixelsPerMMY;
    return Zadachi::DirrXY(-Ycenter(), Xcenter(), -my, mx);
}

bool tavPrintObject::IsPointInObject(qint32 lngX, qint32 lngY) const {
    if (rotation_ == 0) return X <= lngX && lngX <= X + Width && Y <= lngY && lngY <= Y + Height;
    // From the corner, in a frame whose vertical axis points up.
    const double b = Zadachi::DirrXY(-Y, X, -lngY, lngX);
    const double p = Zadachi::MathToDirr(b);
    const double g = Zadachi::Ugol360(angle() - p);
    if (g < 0 || g > 90) return false;
    const double d = Zadachi::RasstXY(-Y, X, -lngY, lngX);
    const double rad = Zadachi::DegToRad(g);
    return d * std::abs(std::sin(rad)) <= Height && d * std::abs(std::cos(rad)) <= Width;
}

bool tavPrintObject::IsPage0() const {
    const auto user = PrintObjectUser.lock();
    return !user || user->IsPage0();
}
