#include "common/dates.h"

#include <cmath>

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

}  // namespace Servis
