#include "exchange/coord_export.h"

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "exchange/exchange_text.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"

namespace Exchange {

namespace {

const QString kCoordExportCrLf = QStringLiteral("\r\n");
// A file name takes 255 bytes; the atomic save's temporary file beside it (".<name>.vemora-<up to
// 7 characters>.tmp") takes 20 more than the name.
constexpr qsizetype kExportNameBytes = 255 - 20;

// A catalogue field: right-aligned in width, or whole after one blank when longer than width - 1.
QString KatField(const QString& text, int width) {
    return text.size() < width ? text.rightJustified(width, u' ') : u' ' + text;
}

}  // namespace

QString KatLine(const tavTochka& p) {
    const QString name = p.Name().left(9).trimmed().leftJustified(10, u' ');
    const QString x = Servis::NumText(Servis::RoundBySetting(p.X, 3));
    const QString y = Servis::NumText(Servis::RoundBySetting(p.Y, 3));
    const QString h = Servis::NumText(Servis::RoundBySetting(0, 3));
    return name + QStringLiteral("100") + KatField(x, 12) + KatField(y, 13) + h.rightJustified(12, u' ');
}

QString TabLine(const tavTochka& p) {
    return p.Name() + u'\t' + Servis::NumText(p.X) + u'\t' + Servis::NumText(p.Y);
}

QString CatalogueText(const tavPolygon& pol, const QString& path) {
    const bool kat = path.right(3).compare(QStringLiteral("kat"), Qt::CaseInsensitive) == 0;
    QString out;
    for (const auto& p : *pol.objTochki) out += (kat ? KatLine(*p) : TabLine(*p)) + kCoordExportCrLf;
    return out;
}

QString FitFileName(const QString& stem, const QString& tail) {
    QString s = stem;
    bool dots = true;
    for (QChar c : s)
        if (c != u'.' && !c.isSpace()) dots = false;
    if (dots) s = QStringLiteral("_");
    const qsizetype room = kExportNameBytes - tail.toUtf8().size();
    while (!s.isEmpty() && s.toUtf8().size() > room) {
        s.chop(1);
        if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
    }
    return s.isEmpty() ? QStringLiteral("_") : s;
}

QString ExportNames::Take(const QString& stem, const QString& ext) {
    QString name = FitFileName(stem, ext);
    for (int k = 2; taken_.contains((name + ext).toLower()); ++k) {
        const QString suffix = u'_' + QString::number(k);
        name = FitFileName(stem, suffix + ext) + suffix;
    }
    taken_.insert((name + ext).toLower(), 1);
    return name;
}

int SaveEGRZ(int index, const QString& folder, bool write) {
    const auto& s = Servis::settings();
    const bool qnt = index == 3;
    const bool techno = !qnt && s.bytCSVformat == 1;
    const QString ext = qnt ? QStringLiteral(".qnt") : (s.bytCSVformat == 2 ? QStringLiteral(".txt") : QStringLiteral(".csv"));
    ExportNames names;
    int files = 0;
    for (const auto& c : Servis::project().collPolygons) {
        if (!c->ToDoc || c->IsShema()) continue;
        if (techno && c->IsVnutr()) continue;
        qint32 vnesh = 1;
        const QString text = c->KoorEGRZ(0, vnesh, false, qnt);
        if (text.isEmpty()) continue;
        // The member numbered 1 writes the whole multi-contour object.
        if (techno && c->IsMK() && c->MKnomer(false).trimmed() != QStringLiteral("1")) continue;
        if (write) WriteText(folder + names.Take(c->NameToEGRZ(), ext) + ext, text + kCoordExportCrLf);
        ++files;
    }
    return files;
}

QString MifHeader(const MifExtent& e) {
    const bool yx = Servis::settings().blnEGRZyx;
    const double a = yx ? e.minY : e.minX, b = yx ? e.minX : e.minY, c = yx ? e.maxY : e.maxX, d = yx ? e.maxX : e.maxY;
    auto n = [](double v) { return Servis::CommaToPoint(Servis::NumText(v)); };
    const QChar cr = u'\r';
    return QStringLiteral("Version 300") + cr + QStringLiteral("Charset \"WindowsCyrillic\"") + cr +
           QStringLiteral("CoordSys Nonearth Units\"m\"") + cr + QStringLiteral("Bounds (") + n(a) + QStringLiteral(", ") +
           n(b) + QStringLiteral(") (") + n(c) + QStringLiteral(", ") + n(d) + u')' + cr + QStringLiteral("Columns 1") + cr +
           QStringLiteral("\tИмя Char(32)") + cr + QStringLiteral("Data") + cr;
}

bool SaveMifMid(const QString& folder, const QString& body, const QString& mid, const QString& header, const QString& name) {
    if (body.isEmpty()) return false;
    QString b = body;
    b.replace(u',', u'.');
    WriteText(folder + name + QStringLiteral(".MIF"), header + b + kCoordExportCrLf);
    WriteText(folder + name + QStringLiteral(".MID"), mid + kCoordExportCrLf);
    return true;
}

int SaveMapInfo(const QString& folder, const MifExtent& extent, const QString& projectName, bool write) {
    const auto& s = Servis::settings();
    const auto SaveMifMid = [write](const QString& folder, const QString& body, const QString& mid, const QString& header,
                                    const QString& name) {
        return write ? Exchange::SaveMifMid(folder, body, mid, header, name) : !body.isEmpty();
    };
    const QString header = MifHeader(extent);
    ExportNames names;
    const QString mifExt = QStringLiteral(".MIF");
    int pairs = 0;
    QString body, midAll;
    for (const auto& c : Servis::project().collPolygons) {
        if (!c->ToDoc || c->IsShema() || c->IsVnutr()) continue;
        if (s.blnMifMid) {
            QString mid;
            const QString mif = c->KoorMapInfo(mid, true, false);
            if (mif.isEmpty()) continue;
            const QString stem = c->NameToEGRZ();
            if (SaveMifMid(folder, mif, mid, header, names.Take(stem, mifExt))) ++pairs;
            if (s.blnMifMidTochki) {
                QString midPoints;
                const QString points = c->KoorMapInfo(midPoints, false, true);
                if (SaveMifMid(folder, points, midPoints, header, names.Take(stem + QStringLiteral("_точки"), mifExt))) ++pairs;
            }
        } else {
            QString mid;
            const QString mif = c->KoorMapInfo(mid, true, true);
            if (mif.isEmpty()) continue;
            body += mif;
            midAll += mid + QStringLiteral("\t\r");
        }
    }
    if (!s.blnMifMid) {
        const QString name = projectName.isEmpty() ? QStringLiteral("Экспорт") : projectName;
        if (SaveMifMid(folder, body, midAll, header, FitFileName(name, mifExt))) ++pairs;
    }
    return pairs;
}

QString PanCadText() {
    QString out = QStringLiteral("MET\r\nBEGIN");
    for (const auto& c : Servis::project().collPolygons) {
        if (!c->ToDoc || c->IsShema()) continue;
        out += c->KoorPanCad();
    }
    return out + QStringLiteral("\r\nEND");
}

}  // namespace Exchange
