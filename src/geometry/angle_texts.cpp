#include "geometry/angle_texts.h"

#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "geometry/checks.h"
#include "geometry/plane_geodesy.h"

namespace Zadachi {

using detail::Finite;
using Servis::RoundBySetting;

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString decimalSeparator() {
    const QString& s = Servis::startup().DecimalSeparator;
    return s.isEmpty() ? QStringLiteral(",") : s;
}

// One whole number from the front of rest (which starts at a digit); rest then continues at the
// next digit after the separator, or becomes empty.
qint16 takeWholeNumber(QString& rest) {
    int q = FirstPosIsNumeric(rest, false);
    QString number;
    if (q == 0) {
        number = rest;
        rest.clear();
    } else {
        number = rest.left(q - 1);
        rest = rest.mid(q);
        int next = FirstPosIsNumeric(rest, true);
        rest = next == 0 ? QString() : rest.mid(next - 1);
    }
    return Servis::ToInt16(number);
}

}  // namespace

QString DegToDMS(double Degrees, quint8 Decimals) {
    double v = std::fabs(Finite(Degrees));
    double d = std::trunc(v);
    double minutes = (v - d) * 60;
    double m = std::trunc(minutes);
    double s = RoundBySetting((minutes - m) * 60, Decimals);
    if (s >= 60) {
        s -= 60;
        m += 1;
    }
    if (m >= 60) {
        m -= 60;
        d += 1;
    }
    if (d >= 360) d -= 360;
    qint32 whole = 0;
    QString seconds = (Decimals == 0 || Servis::IsLongText(Servis::NumText(s), whole))
                          ? Servis::Format(s, QStringLiteral("00"))
                          : Servis::Format(s, QStringLiteral("00.") + QString(Decimals, u'#'));
    QString text = Degrees < 0 ? QStringLiteral("-") : QString();
    return text + Servis::NumText(d) + QStringLiteral("° ") + Servis::Format(m, QStringLiteral("00")) +
           QStringLiteral("' ") + seconds + u'"';
}

QString DegToDM(double Degrees) {
    double d = std::floor(Finite(Degrees));
    double c = RoundBySetting((Degrees - d) * 60, 1);
    double w = std::floor(c);
    double t = RoundBySetting((c - w) * 10, 0);
    return Servis::NumText(d) + QStringLiteral("° ") + Servis::Format(w, QStringLiteral("00")) + decimalSeparator() +
           Servis::NumText(t) + u'\'';
}

qint16 DegreesOfDMS(double Degrees) {
    double d = std::trunc(Finite(Degrees));
    if (RoundBySetting((Degrees - d) * 60, 0) == 60) d += 1;
    return static_cast<qint16>(Ugol360(d));
}

qint16 MinutesOfDMS(double Degrees) {
    double m = RoundBySetting((Finite(Degrees) - std::trunc(Degrees)) * 60, 0);
    return m == 60 ? 0 : static_cast<qint16>(m);
}

double DMSToDeg(const QString& Text, bool& blnOK) {
    blnOK = false;
    QString rest = Text.trimmed();
    if (rest.isEmpty()) {
        blnOK = true;
        return 0;
    }
    int first = FirstPosIsNumeric(rest, true);
    if (first == 0) return 0;
    rest = rest.mid(first - 1);
    try {
        qint16 degrees = takeWholeNumber(rest);
        qint16 minutes = rest.isEmpty() ? 0 : takeWholeNumber(rest);
        double seconds = rest.isEmpty() ? 0 : Servis::StrToDbl(rest.left(LastPosIsNumeric(rest, true)));
        blnOK = true;
        return minutes / 60.0 + degrees + seconds / 3600.0;
    } catch (const AppError&) {
        return 0;
    }
}

int FirstPosIsNumeric(const QString& Text, bool blnNumeric) {
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (isDigit(Text[i]) == blnNumeric) return static_cast<int>(i) + 1;
    return 0;
}

int LastPosIsNumeric(const QString& Text, bool blnNumeric) {
    for (qsizetype i = Text.size(); i > 0; --i)
        if (isDigit(Text[i - 1]) == blnNumeric) return static_cast<int>(i);
    return 0;
}

}  // namespace Zadachi
