#include "common/formulas.h"

#include "common/lists.h"
#include "common/state.h"

namespace Servis {

QString FormulaToSymbols(const QString& text) {
    static const struct {
        const char16_t* word;
        char16_t glyph;
    } kGlyphs[] = {
        {u"SQR", 0x221A}, {u"DELTA", 0x2206}, {u"SUM", 0x01A9}, {u"^2", 0x00B2},
        {u"^3", 0x00B3},  {u"^1", 0x00B9},    {u"^4", 0x2074},  {u"^5", 0x2075},
    };
    QString t = text;
    for (const auto& g : kGlyphs) t.replace(QString::fromUtf16(g.word), QString(QChar(g.glyph)), Qt::CaseInsensitive);
    return t;
}

Array2D GetSKPFormulaTable() {
    return StringToArray2D(settings().strSKPformulaValue, QStringLiteral("\r"), QStringLiteral("\t"));
}

OrderedCollection<QString> GetSKPFormulaNames() {
    OrderedCollection<QString> names;
    names.Add(QStringLiteral("-"));
    const QString& table = settings().strSKPformulaValue;
    if (table.isEmpty()) return names;
    for (const QString& row : table.split(u'\r')) {
        if (row.trimmed().isEmpty()) continue;
        names.Add(row.section(u'\t', 0, 0));
    }
    return names;
}

}  // namespace Servis
