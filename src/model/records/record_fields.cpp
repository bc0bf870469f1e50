#include "model/records/record_fields.h"

#include <algorithm>
#include <climits>

namespace recfield {

QString Write(const QString& v, Image) {
    QString t = v;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    t.replace(QChar(Servis::kCR), QChar(u'|'));
    t.replace(QChar(Servis::kLF), QChar(u'|'));
    return Servis::CleanField(t, false);
}

void Read(bool& m, const QString& v, Flag) {
    try {
        m = Servis::ToBool(v);
    } catch (const AppError& e) {
        Servis::Raise(e.number(), QStringLiteral("не флаг: «%1»").arg(v));
    }
}

QString Write(double v, Num) { return Servis::NumText(v); }

QString Write(const QString& v, OneLine) {
    QString t = Servis::EncodeCR(v);
    for (QChar& c : t)
        if (c.unicode() >= 28 && c.unicode() <= 31) c = u' ';
    return t;
}

QString Write(const QString& v, Plans) {
    QString t = Servis::EncodeCRPipe(v, true);
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if ((u >= 28 && u <= 31) || u == Servis::kBrokenBar || u == Servis::kLF) c = u' ';
    }
    return t;
}

void Read(double& m, const QString& v, Num) {
    try {
        m = Servis::StrToDbl(v);
    } catch (const AppError& e) {
        Servis::Raise(e.number(), QStringLiteral("не число: «%1»").arg(v));
    }
}

void Read(quint8& m, const QString& v, Byte) {
    try {
        m = Servis::ToByte(v);
    } catch (const AppError& e) {
        Servis::Raise(e.number(), QStringLiteral("не число от 0 до 255: «%1»").arg(v));
    }
}

void CheckCount(const QString& record, qsizetype n, std::initializer_list<int> counts) {
    int least = INT_MAX;
    int most = 0;
    bool listed = false;
    for (int c : counts) {
        least = std::min(least, c);
        most = std::max(most, c);
        if (c == n) listed = true;
    }
    if (n < least) Missing(record, n);
    if (n < most && !listed)
        Raise(record, n, Err::OutOfRange,
              QStringLiteral("строка из %1 полей обрывается внутри группы полей").arg(n));
}

void Raise(const QString& record, qsizetype field, int number, const QString& cause) {
    Servis::Raise(number, QStringLiteral("%1, поле %2: %3").arg(record).arg(field).arg(cause));
}

void Missing(const QString& record, qsizetype field) {
    Raise(record, field, Err::OutOfRange, QStringLiteral("поле отсутствует"));
}

void Rethrow(const QString& record, qsizetype field, const AppError& e) {
    Raise(record, field, e.number(), e.description());
}

}  // namespace recfield
