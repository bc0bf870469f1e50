#include "common/formulas.h"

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

}  // namespace Servis
