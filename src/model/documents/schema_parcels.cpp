#include "model/documents/schema_parcels.h"

#include "common/project_state.h"
#include "common/text.h"
#include "model/records/record_table.h"

namespace recfield {
struct SchemaName {};
struct Cut45 {};
struct Cut255 {};

// One line, trimmed, cut to the field's length; the name also with its runs of blanks collapsed.
QString Write(const QString& v, SchemaName) { return Servis::CleanString(Servis::CleanField(v), 255, true); }
QString Write(const QString& v, Cut45) { return Servis::CleanField(v).left(45); }
QString Write(const QString& v, Cut255) { return Servis::CleanField(v).left(255); }
inline void Read(QString& m, const QString& v, SchemaName) { m = v; }
inline void Read(QString& m, const QString& v, Cut45) { m = v; }
inline void Read(QString& m, const QString& v, Cut255) { m = v; }
}  // namespace recfield

namespace {
const QChar kSep(28);
}

void tavSchemaParcels::Import(const QString& line) {
    static const QString what = QStringLiteral("Схема расположения");
    const QStringList f = line.split(kSep);
    recfield::CheckCount(what, f.size(), {VEMORA_SCHEMA_PARCELS_FIELDS(VEMORA_RECORD_COUNT)});
    tavSchemaParcels t;
    VEMORA_SCHEMA_PARCELS_FIELDS(VEMORA_RECORD_READ)
    *this = std::move(t);
}

QString tavSchemaParcels::Save() const {
    const QChar sep = kSep;
    QString out;
    VEMORA_SCHEMA_PARCELS_FIELDS(VEMORA_RECORD_WRITE)
    return out;
}

namespace Servis {

QString SchemaParcelsZoneText(bool zone) {
    const QString& line = project().strSchemaParcels;
    if (line.isEmpty()) return QString();
    tavSchemaParcels schema;
    schema.Import(line);
    return zone ? schema.strNameZone : schema.strAccountNumber;
}

}  // namespace Servis
