#include "exchange/credo.h"

#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "exchange/exchange_text.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "platform/ui.h"

namespace ToCredo {

QString UgolToCredo(double dblUgol) {
    const bool negative = dblUgol < 0;
    const double a = std::fabs(dblUgol);
    qint64 d = static_cast<qint64>(std::floor(a));
    const double minutes = (a - double(d)) * 60;
    qint64 m = static_cast<qint64>(std::floor(minutes));
    qint64 s = static_cast<qint64>(Servis::RoundBySetting((minutes - double(m)) * 60, 0));
    if (s >= 60) {
        s -= 60;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        ++d;
    }
    if (d >= 360) d -= 360;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(d) + u'.' +
           QString::number(m).rightJustified(2, u'0') + u'.' + QString::number(s).rightJustified(2, u'0') + u'.';
}

QString VynosText(const tavPolygon& PolAc, const tavTochka& TochkaTst, const tavTochka& TochkaNav) {
    const QString crlf = QStringLiteral("\r\n");
    QString out = QStringLiteral("S\t") + TochkaTst.Name() + crlf + QStringLiteral("N\t") + TochkaNav.Name() + QStringLiteral("\t0") + crlf;
    for (const auto& p : *PolAc.objTochki) {
        out += QStringLiteral("N\t") + p->Name() + u'\t' + UgolToCredo(Zadachi::UgolTochki(TochkaNav, TochkaTst, *p)) + u'\t' +
               Servis::NumText(Zadachi::RasstDirr(TochkaTst, *p, true)) + crlf;
    }
    return out;
}

void SaveVynos(const tavPolygon& PolAc, const tavTochka& TochkaTst, const tavTochka& TochkaNav, const QString& strProjectName) {
    if (PolAc.objTochki->Count() == 0) {
        platform::MsgBox(QStringLiteral("Активный контур отсутствует!"), platform::vbCritical);
        return;
    }
    const QString text = VynosText(PolAc, TochkaTst, TochkaNav);
    platform::FileDialogRequest request;
    request.filters = {QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("Все файлы (*.*)")};
    request.filterIndex = 1;
    request.defaultName = strProjectName;
    request.defaultSuffix = QStringLiteral("txt");
    const platform::FileDialogResult chosen = platform::ui().saveFile(request);
    if (chosen.cancelled()) Servis::Raise(Err::Cancel);
    Exchange::WriteText(chosen.files.first(), text + QStringLiteral("\r\n"));
}

}  // namespace ToCredo
