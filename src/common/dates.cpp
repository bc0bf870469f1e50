#include "common/dates.h"

#include <QTime>
#include <cmath>

#include "common/error.h"

namespace Servis {

QDate SerialBase() { return QDate(1899, 12, 30); }

double DateToSerial(const QDateTime& value) {
    if (!value.isValid()) return 0;
    double days = static_cast<double>(SerialBase().daysTo(value.date()));
    double frac = value.time().msecsSinceStartOfDay() / 86400000.0;
    return days + frac;
}

double DateToSerial(const QDate& value) {
    if (!value.isValid()) return 0;
    return static_cast<double>(SerialBase().daysTo(value));
}

QDateTime SerialToDate(double serial) {
    double days = std::floor(serial);
    double frac = serial - days;
    QDate d = SerialBase().addDays(static_cast<qint64>(days));
    int ms = static_cast<int>(std::llround(frac * 86400000.0));
    if (ms >= 86400000) {
        d = d.addDays(1);
        ms = 0;
    }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(ms));
}

qint32 TodaySerial() { return static_cast<qint32>(SerialBase().daysTo(QDate::currentDate())); }

QString DateText(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QDate ParseDateText(const QString& text) {
    QString t = text.trimmed();
    for (const char* f : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return QDate();
}

namespace {

// A time of day as a Russian Windows writes it: "0:00:00", "00:00:00", "13:05" (hours of one or
// two digits, then two-digit minutes and seconds), naming a valid time. Read by hand: the stored
// zero date "0:00:00" comes with every date field a file holds.
bool IsTimeOfDay(QStringView t) {
    qsizetype i = 0;
    // The value of one or two digits at i (exactly two when two), -1 when there are not so many.
    const auto field = [&t, &i](bool twoDigits) {
        int v = 0, k = 0;
        for (; k < 2 && i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++k, ++i) v = v * 10 + (t[i].unicode() - u'0');
        return k == 0 || (twoDigits && k == 1) ? -1 : v;
    };
    const int h = field(false);
    if (h < 0 || i >= t.size() || t[i++] != u':') return false;
    const int m = field(true);
    if (m < 0) return false;
    int s = 0;
    if (i < t.size()) {
        if (t[i++] != u':') return false;
        s = field(true);
        if (s < 0 || i != t.size()) return false;
    }
    return QTime::isValid(h, m, s);
}

}  // namespace

QString StoredDateText(const QDate& date) {
    if (!date.isValid() || date == SerialBase()) return QString::fromUtf16(kZeroDateText);
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

bool TryReadStoredDate(const QString& text, QDate& date) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == u'0' || IsTimeOfDay(t)) {
        date = QDate();
        return true;
    }
    // A date with a time of day after it: the time is dropped.
    const qsizetype blank = t.indexOf(u' ');
    if (blank > 0 && !IsTimeOfDay(t.mid(blank + 1).trimmed())) return false;
    const QDate d = ParseDateText(blank > 0 ? t.left(blank) : t);
    if (!d.isValid()) return false;
    date = d == SerialBase() ? QDate() : d;
    return true;
}

QDate ReadStoredDate(const QString& text) {
    QDate d;
    if (!TryReadStoredDate(text, d))
        Raise(Err::TypeMismatch, QStringLiteral("не дата: «%1»").arg(text.trimmed()));
    return d;
}

}  // namespace Servis
