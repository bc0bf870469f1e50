#include "model/print/print_style.h"

#include <QStringList>
#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "model/print/print_fields.h"

void tavPrintStyle::SetDefaults() {
    constexpr qint32 kWhite = 16777215;
    const double size = std::nearbyint(Servis::startup().MainFontSize);
    const quint8 height = size < 0 ? 0 : (size > 255 ? 255 : static_cast<quint8>(size));
    ColorFill = kWhite;
    TransparencyFill = 255;
    FontHeightTochki = height;
    FontHeightObozn = height;
    ColorFontFillTochki = kWhite;
    ColorFontFillObozn = kWhite;
}

void tavPrintStyle::Import(const QString& text) {
    if (text.isEmpty()) {
        SetDefaults();
        return;
    }
    const QStringList f = text.split(u'|');
    using namespace PrintFields;
    ReadFlag(f, 0, IsKontursFill);
    if (f.size() < 2) return;
    ReadLong(f, 1, ColorFill);
    ReadByte(f, 2, TransparencyFill);
    ReadByte(f, 3, FontHeightTochki);
    ReadByte(f, 4, FontHeightObozn);
    ReadFlag(f, 5, IsFontFillTochki);
    ReadLong(f, 6, ColorFontFillTochki);
    ReadFlag(f, 7, IsFontFillObozn);
    ReadLong(f, 8, ColorFontFillObozn);
}

QString tavPrintStyle::Save() const {
    const QChar sep(u'|');
    return QString::number(CheckKontursFill()) + sep + QString::number(ColorFill) + sep +
           QString::number(TransparencyFill) + sep + QString::number(FontHeightTochki) + sep +
           QString::number(FontHeightObozn) + sep + QString::number(CheckFontFillTochki()) + sep +
           QString::number(ColorFontFillTochki) + sep + QString::number(CheckFontFillObozn()) + sep +
           QString::number(ColorFontFillObozn);
}
