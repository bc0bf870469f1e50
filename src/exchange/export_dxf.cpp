#include "exchange/export_dxf.h"

#include "common/error.h"
#include "common/file_bytes.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/codec.h"

namespace {

QString dxfNumber(double v) { return Servis::CommaToPoint(Servis::NumText(v)); }
QString dxfCoordinate(double v) { return dxfNumber(Servis::RoundBySetting(v, Servis::settings().intOkruglCount)); }

// Only the version and the code page: without it CAD programs here read the texts as Latin-1.
const QString kDxfHeader = QStringLiteral("0|SECTION|2|HEADER|9|$ACADVER|1|AC1009|9|$DWGCODEPAGE|3|ANSI_1251|0|ENDSEC");

}  // namespace

QString tavExportDXF::DXF_Lines(const QString& text) {
    QString out = text;
    return out.replace(u'|', QStringLiteral("\r\n"));
}

QString tavExportDXF::DXF_Text(const QString& iLayer, double x, double y, double z, double height, const QString& iText) {
    return DXF_Lines(QStringLiteral("  0|TEXT|8|") + iLayer + QStringLiteral("| 10|") + dxfNumber(x) + QStringLiteral("| 20|") +
                     dxfNumber(y) + QStringLiteral("| 30|") + dxfNumber(z) + QStringLiteral("| 40|") + dxfNumber(height) +
                     QStringLiteral("|1|") + iText + QStringLiteral("| 72|1| 11|") + dxfNumber(x) + QStringLiteral("| 21|") +
                     dxfNumber(y - height / 2) + QStringLiteral("| 50|0"));
}

QString tavExportDXF::KoorDXF(const tavPolygon& contour, bool Is3D) {
    const qsizetype n = contour.objTochki->Count();
    if (n == 0) return QString();
    QString out;
    const auto write = [&out](const QString& text) { out += DXF_Lines(text) + QStringLiteral("\r\n"); };
    const QString layer = contour.TipPodStr();
    const bool pointSet = contour.IsTochki(true, true);
    if (!pointSet) {
        const QString flags = contour.IsTav() ? (Is3D ? QStringLiteral("  9") : QStringLiteral("  1"))
                                              : (Is3D ? QStringLiteral("8") : QStringLiteral("0"));
        write(QStringLiteral("  0|POLYLINE|  8|") + layer + QStringLiteral("| 66|1| 10|0| 20|0| 30|0| 70 |") + flags);
    }
    for (const auto& p : *contour.objTochki) {
        const QString xy = QStringLiteral("| 10|") + dxfCoordinate(p->Y) + QStringLiteral("| 20|") + dxfCoordinate(p->X);
        QString head;
        if (!pointSet) head = QStringLiteral("  0|VERTEX|  8|") + layer;
        else if (n == 1 && contour.r != 0) head = QStringLiteral("  0|CIRCLE| 40|") + dxfNumber(contour.r) + QStringLiteral("|  8|") + layer;
        else head = QStringLiteral("  0|POINT|  8|") + layer;
        if (!Is3D) {
            write(head + xy + QStringLiteral("| 30|0"));
            continue;
        }
        const double h1 = p->H1_1(true), h2 = p->H2_1(true);
        write(head + xy + QStringLiteral("| 30|") + dxfNumber(h1));
        if (!pointSet && h2 != h1) write(head + xy + QStringLiteral("| 30|") + dxfNumber(h2));
    }
    if (!pointSet) write(QStringLiteral("  0|SEQEND"));
    if (Is3D || !contour.collLabels) return out;
    const bool full = !Servis::settings().blnShortKNtoShemaRaspTP;
    for (const auto& L : *contour.collLabels) {
        write(DXF_Text(QStringLiteral("Obozn"), L->Y, L->X + 0.5, 0, 1.5, contour.Obozn(full, false, false, false)));
        if (contour.IsTav())
            write(DXF_Text(QStringLiteral("Area"), L->Y, L->X - 1.5, 0, 1.5,
                           Servis::NumText(contour.TAVtoDoc(0)) + QStringLiteral("кв.м.")));
    }
    return out;
}

QString tavExportDXF::DxfText() const {
    QString out = DXF_Lines(kDxfHeader) + QStringLiteral("\r\n") + DXF_Lines(QStringLiteral("0|SECTION|2|ENTITIES")) +
                  QStringLiteral("\r\n");
    const OrderedCollection<std::shared_ptr<tavPolygon>>* contours = &Servis::project().collPolygons;
    if (bln3D) {
        Servis::BuildOKSColl();
        const auto& blocks = Servis::project().collOKS;
        if (!blocks || blocks->isEmpty())
            throw AppError(91, QStringLiteral("В проекте нет объекта недвижимости для 3D-модели"));
        const qint32 selected = Servis::project().SelectedOKS;
        const auto& block = selected > 0 && selected <= blocks->Count() ? blocks->Item(selected) : blocks->Item(1);
        contours = &block->collPolygonsON;
    }
    for (const auto& c : *contours) {
        if (!c->ToDoc) continue;
        if (!bln3D && c->IsTav()) c->KalkMaxMin(true);  // the area label from the points as they are
        out += KoorDXF(*c, bln3D);
    }
    return out + DXF_Lines(QStringLiteral("0|ENDSEC|0|EOF")) + QStringLiteral("\r\n");
}

void tavExportDXF::WriteDXF(const QString& path) const { tavSignature::SaveBytes(path, platform::toCp1251(DxfText())); }
