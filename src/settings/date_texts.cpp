#include "settings/date_texts.h"

#include <QLocale>

namespace tavXSD {

QString DateToXML(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString DateToText(const QDate& date) {
    if (!date.isValid()) return {};
    return QLocale(QLocale::Russian, QLocale::Russia).toString(date, QStringLiteral("dd MMMM yyyy")) + QStringLiteral("г.");
}

}  // namespace tavXSD
