#include "model/land_use/permited.h"

#include "common/dictionaries.h"
#include "common/predicates.h"
#include "common/text.h"
#include "model/records/record_table.h"

namespace recfield {
struct Use {};
inline QString Write(const QString& v, Use) { return Servis::CleanField(v); }
}  // namespace recfield

namespace {
const QChar kSep(28);
const QString kWhat = QStringLiteral("Разрешенное использование");

// The use as the property stores it: blank becomes "-".
QString UseOrDash(const QString& v) { return v.trimmed().isEmpty() ? QStringLiteral("-") : v; }
}  // namespace

namespace recfield {
inline void Read(QString& m, const QString& v, Use) { m = UseOrDash(v); }
}  // namespace recfield

void tavPermited::Import(const QString& line) {
    const QString& what = kWhat;
    const QStringList f = line.split(kSep);
    recfield::CheckCount(what, f.size(), {VEMORA_PERMITED_FIELDS(VEMORA_RECORD_COUNT)});
    tavPermited t;
    VEMORA_PERMITED_FIELDS(VEMORA_RECORD_READ)
    *this = std::move(t);
}

QString tavPermited::Save() const {
    const QChar sep = kSep;
    QString out;
    VEMORA_PERMITED_FIELDS(VEMORA_RECORD_WRITE)
    return out;
}

void tavPermited::SetPermittedUse(const QString& value) { mstrPermittedUse = UseOrDash(value); }

QString tavPermited::strPermitedPrimary() const {
    switch (bytPermitedPrimary) {
    case 0: return QStringLiteral("Основной вид разрешенного использования");
    case 1: return QStringLiteral("Условно - разрешенный вид разрешенного использования");
    case 2: return QStringLiteral("Вспомогательный вид разрешенного использования");
    default: return QString();
    }
}

QString tavPermited::StringToList() const { return strPermitedPrimary() + QStringLiteral(": ") + mstrPermittedUse; }

QString tavPermited::LandUseText() const {
    return tavXSD::CodeToText(tavXSD::dicts().dicUtilizations, strLandUse);
}

QString tavPermited::PermitedToOld() const {
    const QChar tab(Servis::kTab), cr(Servis::kCR);
    QString out = strPermitedPrimary() + QStringLiteral(": ") + tab +
                  (Servis::IsKPZoneVersion2() ? LandUseText() : mstrPermittedUse);
    if (dblLimitSizeMin != 0)
        out += cr + QStringLiteral("Минимальный размер участков: ") + tab + Servis::NumText(dblLimitSizeMin);
    if (dblLimitSizeMax != 0)
        out += cr + QStringLiteral("Максимальный размер участков: ") + tab + Servis::NumText(dblLimitSizeMax);
    if (strPermitedAncillary.size() > 2) out += cr + QStringLiteral("Вспомогательные виды: ") + cr + strPermitedAncillary;
    return out;
}
