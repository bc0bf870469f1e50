#pragma once
// The Import and Save of a record whose fields come in a table X(position, member, kind, count)
// (model/record_fields.h). Used by the record classes' own files only.

#include <QStringList>

#include "model/records/record_fields.h"

namespace recfield {

// The counts column of a table, for CheckCount.
#define VEMORA_RECORD_COUNT(pos, member, kind, count) count,
// Reads the field into the fresh record t when the line holds it.
#define VEMORA_RECORD_READ(pos, member, kind, count) \
    if (f.size() >= count) recfield::ReadField(what, f, pos, t.member, recfield::kind{});
// Appends the field to out, the separator before every field but the first.
#define VEMORA_RECORD_WRITE(pos, member, kind, count) \
    if (pos) out += sep;                              \
    out += recfield::Write(member, recfield::kind{});

}  // namespace recfield
