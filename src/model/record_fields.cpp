#include "model/record_fields.h"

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
