#include "model/records/record_pass.h"

#include "common/error.h"
#include "model/buildings/flat.h"
#include "model/buildings/level.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/buildings/sub.h"

namespace Servis {

namespace {

// Each entry of the list through pass; the place of an entry that fails is put before its error.
template <class F>
QString PassList(const QString& text, QChar separator, const QString& place, F&& pass) {
    if (text.isEmpty()) return text;
    QStringList entries = text.split(separator);
    for (qsizetype k = 0; k < entries.size(); ++k) {
        QString& entry = entries[k];
        if (IsBlankRecordLine(entry)) continue;
        try {
            entry = pass(entry);
        } catch (const AppError& e) {
            Raise(e.number(), place + QStringLiteral(" ") + QString::number(k + 1) + QStringLiteral(": ") + e.description());
        }
    }
    return entries.join(separator);
}

}  // namespace

QString PassLevels(const QString& text) {
    return PassList(text, QChar(u'\r'), QStringLiteral("уровень"), [](const QString& line) {
        tavLevel level;
        level.Import(line);
        return level.Save();
    });
}

QString PassOldNumbers(const QString& text) {
    return PassList(text, QChar(u'\r'), QStringLiteral("ранее присвоенный номер"), [](const QString& line) {
        tavOldNumber number;
        number.Import(line);
        return number.Save();
    });
}

QString PassSubs(const QString& text) {
    return PassList(text, QChar(31), QStringLiteral("часть"), [](const QString& line) {
        tavSub part;
        part.Import(line);
        part.Levels = PassLevels(part.Levels);
        return part.Save();
    });
}

QString PassFlats(const QString& text, bool parkingSpaces) {
    const QString place = parkingSpaces ? QStringLiteral("машино-место") : QStringLiteral("помещение");
    return PassList(text, QChar(29), place, [](const QString& line) {
        tavFlat flat;
        flat.Import(line);
        flat.strLevelsFlat = PassLevels(flat.strLevelsFlat);
        flat.strSubsFlat = PassSubs(flat.strSubsFlat);
        flat.strOldNumbersFlat = PassOldNumbers(flat.strOldNumbersFlat);
        flat.strOldNumbersFlatOKS = PassOldNumbers(flat.strOldNumbersFlatOKS);
        return flat.Save();
    });
}

void PassContourRecords(tavPolygon& polygon) {
    polygon.OldNumbersOKS = PassOldNumbers(polygon.OldNumbersOKS);
    polygon.Subs = PassSubs(polygon.Subs);
    polygon.SubLevels = PassLevels(polygon.SubLevels);
    polygon.Flats = PassFlats(polygon.Flats);
    polygon.MM = PassFlats(polygon.MM, true);
}

}  // namespace Servis
