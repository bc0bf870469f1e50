// The contour's texts in other programs' coordinate files: the CSV/TXT/ТехноКад/QNT lists, the
// MapInfo objects with their MID rows and the MET record of the Панорама GIS. The files are put
// together and written by the exchange library; these only build the text of one contour.

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/records/address.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"

namespace {

const QString kExchangeCrLf = QStringLiteral("\r\n");
const QChar kMifCr = u'\r';
// The empty record that closes every ring of a ТехноКад table.
const QString kTechnoCadEmpty = QStringLiteral(";;;;;;;;;");

// A coordinate of a CSV, TXT or ТехноКад line by the decimal sign chosen.
QString ExchangeCoordText(double rounded, const QString& pointText, const QString& commaText) {
    switch (Servis::settings().bytCommaPoint) {
        case 1: return pointText;
        case 2: return commaText;
        default: return Servis::NumText(rounded);
    }
}

}  // namespace

QString tavPolygon::KoorEGRZ(qint32 lngKontur, qint32& lngKonturVnesh, bool blnMK, bool blnQNT) const {
    const auto& s = Servis::settings();
    const bool techno = !blnQNT && s.bytCSVformat == 1;
    const QString sep = blnQNT ? QStringLiteral(",") : Servis::DelimiterChar(s.bytEGRZsep);
    qint32 nomer = 0;
    const bool mkWhole = IsMK() && Servis::IsLongText(MKnomer(false).trimmed(), nomer);
    if (mkWhole) lngKonturVnesh = nomer;
    const qsizetype n = objTochki->Count();
    if (n == 0) return QString();

    QString out;
    QString prefix;
    if (techno) {
        if (lngKontur != 0) {
            prefix = u'[' + QString::number(lngKonturVnesh) + u'.' + QString::number(lngKontur) + u']';
        } else {
            if (IsMK() || IsVnutrKontursToDoc()) prefix = u'[' + QString::number(lngKonturVnesh) + u']';
            if (lngKonturVnesh == 1)
                out += QStringLiteral("Контур;Префикс номера;Номер;Старый X;Старый Y;Новый X;Новый Y;Погрешность;"
                                      "Описание закрепления;Примечание") +
                       kExchangeCrLf + kTechnoCadEmpty + kExchangeCrLf;
        }
    }
    const bool wgs = !techno && !blnQNT && s.blnExportWGS84;
    const bool yx = s.blnEGRZyx;
    // Every list ends with its first point again.
    for (qsizetype i = 1; i <= n + 1; ++i) {
        const tavTochka& p = *objTochki->Item(i <= n ? i : 1);
        QString a, b;
        if (wgs) {
            const auto geo = p.Clone();
            geo->ConvertCoord(23);
            a = geo->xPoint();
            b = geo->yPoint();
        } else if (blnQNT) {
            a = p.X2point();
            b = p.Y2point();
        } else {
            a = ExchangeCoordText(p.X2(), p.X2point(), p.X2comma());
            b = ExchangeCoordText(p.Y2(), p.Y2point(), p.Y2comma());
        }
        if (yx) std::swap(a, b);
        if (techno) {
            QString skp = p.SKPtoDoc(nullptr, false);
            if (skp == QStringLiteral("-")) skp.clear();
            out += prefix + u';' + (p.IsNew ? QStringLiteral("н") : QString()) + u';' + p.Name() + QStringLiteral(";;;") +
                   a + u';' + b + u';' + skp + QStringLiteral(";;");
        } else if (wgs || blnQNT) {
            out += a + sep + b;
        } else {
            if (s.blnMifMidTochki) out += p.NameFull() + sep;
            out += a + sep + b;
        }
        out += kExchangeCrLf;
    }
    if (!techno) return out;

    out += kTechnoCadEmpty + kExchangeCrLf;
    if (IsVnutrKontursToDoc()) {
        qint32 k = 0;
        for (const auto& inner : *VnutrKonturs) {
            if (!inner->ToDoc) continue;
            out += inner->KoorEGRZ(++k, lngKonturVnesh, false, false);
        }
    }
    // The member numbered 1 writes the whole multi-contour object: the project is walked once for
    // the members of the same designation and kind.
    if (!blnMK && mkWhole && lngKonturVnesh == 1) {
        const QString obozn = OboznT(true, false, false);
        for (const auto& other : Servis::project().collPolygons) {
            if (other.get() == this || other->TipPod != TipPod || other->IsVnutr() || other->Name == Name) continue;
            if (other->OboznT() != obozn) continue;
            qint32 vnesh = lngKonturVnesh;
            out += other->KoorEGRZ(0, vnesh, true, false);
        }
    }
    return out;
}

QString tavPolygon::KoorMapInfoTochka(const tavTochka& objTochka) {
    const QString x = Servis::NumText(objTochka.X2());
    const QString y = Servis::NumText(objTochka.Y2());
    return Servis::settings().blnEGRZyx ? y + u' ' + x : x + u' ' + y;
}

QString tavPolygon::NameToMID(const QString& text) { return text.left(32); }

QString tavPolygon::KoorMapInfo(QString& strMID, bool AddKonturs, bool AddTochki) const {
    const qsizetype n = objTochki->Count();
    if (n == 0) return QString();
    const bool points = AddTochki && Servis::settings().blnMifMidTochki;
    // Inner contours without points have no ring to write.
    QList<std::shared_ptr<tavPolygon>> inner;
    if (VnutrKonturs)
        for (const auto& v : *VnutrKonturs)
            if (v->objTochki->Count() > 0) inner << v;

    QString mif, mid;
    if (AddKonturs) {
        const qint32 kind = TipPod;
        if (kind < 70) {
            auto ring = [&mif](const tavPolygon& pol) {
                const qsizetype m = pol.objTochki->Count();
                mif += QString::number(m + 1) + kMifCr;
                for (const auto& p : *pol.objTochki) mif += KoorMapInfoTochka(*p) + kMifCr;
                mif += KoorMapInfoTochka(*pol.objTochki->Item(1)) + kMifCr;
            };
            mif += QStringLiteral("Region ") + QString::number(1 + inner.size()) + kMifCr;
            ring(*this);
            for (const auto& v : inner) ring(*v);
            mid = NameToMID(OboznT());
        } else if (kind < 90) {
            mif += QStringLiteral("Pline ") + kMifCr + QString::number(n) + kMifCr;
            for (const auto& p : *objTochki) mif += KoorMapInfoTochka(*p) + kMifCr;
            mid = NameToMID(OboznT());
        } else {
            // One MID row per point object: the point's name.
            QStringList rows;
            for (const auto& p : *objTochki) {
                mif += QStringLiteral("Point ") + KoorMapInfoTochka(*p) + kMifCr;
                rows << NameToMID(p->Name());
            }
            mid = rows.join(kMifCr);
        }
        mif += kMifCr;
    }
    if (points) {
        QStringList rows;
        auto layer = [&mif, &rows](const tavPolygon& pol) {
            for (const auto& p : *pol.objTochki) {
                mif += QStringLiteral("Point ") + KoorMapInfoTochka(*p) + kMifCr;
                rows << NameToMID(p->NameFull());
            }
        };
        layer(*this);
        for (const auto& v : inner) layer(*v);
        if (AddKonturs) mid += kMifCr;
        mid += rows.join(kMifCr);
    }
    strMID = mid;
    return mif;
}

QString tavPolygon::KoorPanCad() const {
    const qsizetype n = objTochki->Count();
    if (n == 0) return QString();
    QString out = kExchangeCrLf + u'#';
    auto line = [&out](const QString& text) { out += kExchangeCrLf + text; };
    if (IsUch(false)) {
        if (IsUchToDoc(false)) {
            const quint8 works = Servis::project().bytVidRabot;
            bool customers = false;
            if (works == 7 || works == 8 || works == 10 || works == 11) {
                customers = IsFirstUcht(false);
            } else if (IsObr()) {
                line(QStringLiteral("SEM 9 ") + OboznT(false, false, false));
                customers = true;
            }
            if (customers) {
                line(QStringLiteral("SEM 22 ") + Servis::ClientsToText(true, false, false, false, false, false));
                const QString address = AddressObj ? AddressObj->StringToTxt() : QString();
                if (!address.isEmpty()) line(QStringLiteral("SEM 231 ") + Servis::EncodeCRLF(address));
            }
        }
        if (TipPod == 20 || IsUchIshodToDoc()) line(QStringLiteral("SEM 230 ") + OboznT(false, false, false));
    } else {
        line(QStringLiteral("SEM 9 ") + OboznT(true, false, false));
    }
    const bool eachObject = IsTochki();
    for (qsizetype i = 1; i <= n; ++i) {
        const tavTochka& p = *objTochki->Item(i);
        if (eachObject) {
            if (i > 1) line(QStringLiteral("#"));
            line(QStringLiteral("SEM 9 ") + p.Name());
        }
        line(Servis::NumText(p.X2()) + u' ' + Servis::NumText(p.Y2()));
    }
    return out;
}
