// The stored macro of the utilities window (see utilits_macro.h).

#include "view/utilities/utilits_macro.h"

#include <QSet>

#include "common/numbers.h"
#include "common/text.h"
#include "model/services/utilities.h"

namespace Utilits {

QString MacroDefault() {
    namespace C = Utilits::Code;
    static const char* const rows[][2] = {
        {C::Okrugl, "1"},          {C::TochkiN_E, "1"},       {C::ChastiProtocol, "0"}, {C::AutoNum, "1"},
        {C::DeleteDouble, "0"},    {C::AutoNumPolygons, "0"}, {C::AutoNumChasti, "1"},  {C::DeleteLittle, "0"},
        {C::DeleteFar, "0"},       {C::CrossItself, "1"},     {C::Cross, "1"},          {C::Distance, "1"},
        {C::Online, "0"},
    };
    QStringList lines;
    for (const auto& r : rows) lines << QString::fromLatin1(r[0]) + QChar(Servis::kTab) + QString::fromLatin1(r[1]);
    return lines.join(QChar(Servis::kCR));
}

QList<MacroRow> ParseMacro(const QString& text, const QStringList& codes) {
    QList<MacroRow> rows;
    QSet<QString> listed;
    for (const QString& line : text.split(QChar(Servis::kCR), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QChar(Servis::kTab));
        const QString code = fields.value(0);
        if (!codes.contains(code) || listed.contains(code)) continue;
        double flag = 0;
        const bool on = Servis::TryStrToDbl(fields.value(1).trimmed(), flag) && flag != 0;
        rows.append({code, on});
        listed.insert(code);
    }
    for (const QString& code : codes)
        if (!listed.contains(code)) rows.append({code, false});
    return rows;
}

QString MacroText(const QList<MacroRow>& rows) {
    QStringList lines;
    for (const MacroRow& r : rows) lines << r.code + QChar(Servis::kTab) + (r.on ? QStringLiteral("1") : QStringLiteral("0"));
    return lines.join(QChar(Servis::kCR));
}

}  // namespace Utilits
