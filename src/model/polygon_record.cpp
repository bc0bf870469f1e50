// The contour record: the count line, the fixed block of tag and value pairs (polygon_fields.h),
// then the further addresses (map-plan projects), the label point, the print labels and the
// points, each point as tag "57" and its point record. Also Clone and the clipboard text.

#include <cmath>

#include "common/dates.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/model_support.h"
#include "model/polygon_legacy.h"
#include "model/polygon.h"

using namespace model_detail;

namespace polrec {
// Value encodings of the fixed block (see polygon_fields.h).
struct One {};
struct Cr {};
struct CrKeep {};
struct Code {};
struct Flag {};
struct Int {};
struct IntVia16 {};
struct ByteVia16 {};
struct Num {};
struct Date {};
struct ByteText {};
struct Address {};
struct LandUse {};
struct PointCount {};
struct Cache {};

// ---- Writing: one value line, never holding a CR or a line break.
QString Write(const tavPolygon&, const QString& v, One) { return Servis::CleanString(v); }
QString Write(const tavPolygon&, const QString& v, Code) { return Servis::CleanString(v); }
QString Write(const tavPolygon&, const QString& v, Cr) { return Servis::EncodeCR(v); }
QString Write(const tavPolygon&, const QString& v, CrKeep) { return Servis::EncodeCR(v); }
QString Write(const tavPolygon&, const QString& v, ByteText) { return Servis::CleanString(v); }
QString Write(const tavPolygon&, bool v, Flag) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
template <class T>
QString Write(const tavPolygon&, T v, Int) { return QString::number(v); }
QString Write(const tavPolygon&, qint32 v, IntVia16) { return QString::number(v); }
QString Write(const tavPolygon&, quint8 v, ByteVia16) { return QString::number(v); }
QString Write(const tavPolygon&, double v, Num) { return Servis::NumText(v); }
// A cache that is not a finite number is written 0: the reader recomputes every cache.
QString Write(const tavPolygon&, double v, Cache) { return std::isfinite(v) ? Servis::NumText(v) : QStringLiteral("0"); }
QString Write(const tavPolygon&, const QDate& v, Date) { return Servis::StoredDateText(v); }
QString Write(const tavPolygon&, const std::shared_ptr<tavAddress>& v, Address) {
    return v ? Servis::EncodeCR(v->Save()) : QString();
}
QString Write(const tavPolygon&, const std::shared_ptr<tavLandUse>& v, LandUse) {
    return v ? Servis::EncodeCR(v->Save()) : QString();
}
QString Write(const tavPolygon& p, qint32, PointCount) { return QString::number(p.objTochki->Count()); }

// ---- Reading: applies one value line; raises on a value that does not convert or fit.
void Read(QString& m, const QString& v, One) { m = v; }
void Read(QString& m, const QString& v, Code) { m = v; }
void Read(QString& m, const QString& v, Cr) { m = Servis::DecodeCR(v); }
void Read(QString& m, const QString& v, CrKeep) { m = v; }
void Read(QString& m, const QString& v, ByteText) { m = QString::number(Servis::ToByte(v)); }
void Read(bool& m, const QString& v, Flag) { m = Servis::ToBool(v); }
void Read(quint8& m, const QString& v, Int) { m = Servis::ToByte(v); }
void Read(qint16& m, const QString& v, Int) { m = Servis::ToInt16(v); }
void Read(qint32& m, const QString& v, Int) { m = Servis::ToInt32(v); }
void Read(qint32& m, const QString& v, IntVia16) { m = Servis::ToInt16(v); }
void Read(quint8& m, const QString& v, ByteVia16) { m = Servis::ToByte(static_cast<double>(Servis::ToInt16(v))); }
void Read(double& m, const QString& v, Num) { m = Servis::StrToDbl(v); }
// The caches are recomputed after reading, so whatever a file holds here only means "recompute".
void Read(double& m, const QString& v, Cache) {
    double d = 0;
    m = Servis::TryStrToDbl(v, d) && std::isfinite(d) ? d : 0.0;
}
void Read(QDate& m, const QString& v, Date) { m = Servis::ReadStoredDate(v); }
// A value with a TAB is an address line; any other value is a free description, its note.
void Read(std::shared_ptr<tavAddress>& m, const QString& v, Address) {
    if (!m) m = std::make_shared<tavAddress>();
    const QString text = Servis::DecodeCR(v);
    if (text.contains(QChar(u'\t'))) m->Import(text);
    else m->Note = text;
}
void Read(std::shared_ptr<tavLandUse>& m, const QString& v, LandUse) {
    auto l = std::make_shared<tavLandUse>();
    l->Import(v);
    m = l;
}
void Read(qint32& m, const QString& v, PointCount) {
    m = Servis::ToInt32(v);
    if (m < 0) Servis::Raise(Err::Overflow, QStringLiteral("отрицательное число точек"));
}

const QString kWhat = QStringLiteral("Запись контура");
}  // namespace polrec

QStringList tavPolygon::SaveLines() const { return RecordLines(true); }

QStringList tavPolygon::RecordLines(bool withPoints) const {
    QStringList lines;
    lines.reserve(241 + (withPoints ? 32 * static_cast<int>(objTochki->Count()) : 0));
    lines << QString();  // the count, set below
#define VEMORA_POLYGON_WRITE(tag, member, type, enc, def) \
    lines << QStringLiteral(#tag) << polrec::Write(*this, member, polrec::enc{});
    VEMORA_POLYGON_FIELDS(VEMORA_POLYGON_WRITE)
#undef VEMORA_POLYGON_WRITE
    if (IsKP())
        for (const auto& a : *AddressCollDop) lines << QStringLiteral("741") << (a ? Servis::EncodeCR(a->Save()) : QString());
    auto addPoint = [&lines](const QString& tag, const tavTochka& p) {
        lines << tag;
        lines += SplitRecordLines(p.SaveString());
    };
    if (objLabel) addPoint(QStringLiteral("775"), *objLabel);
    if (collLabelsPrint)
        for (const auto& p : *collLabelsPrint) addPoint(QStringLiteral("778"), *p);
    if (withPoints)
        for (const auto& p : *objTochki) addPoint(QStringLiteral("57"), *p);
    lines[0] = QString::number(lines.size());
    return lines;
}

QString tavPolygon::SaveString(bool /*blnSaveNoPoints*/) const { return SaveLines().join(Servis::CrLf()); }

void tavPolygon::Import(const QStringList& lines, qsizetype iStart, qsizetype& iEnd, quint8 bytProjectTypeCache) {
    using polrec::kWhat;
    if (iStart == 0 && iEnd == 0) {
        const qsizetype c = RecordCount(lines, 0, kWhat);
        if (c == 0) return;  // the empty record "0" of older files
        iEnd = c - 1;
        iStart = 1;
    }
    if (iStart < 0 || iEnd >= lines.size())
        RaiseRecordError(kWhat, QString(), iEnd, Err::OutOfRange, QStringLiteral("запись выходит за конец текста"));
    OlderContourTags older;
    qsizetype i = iStart;
    while (i <= iEnd) {
        const QString& tagText = lines[i];
        if (i + 1 > iEnd) RaiseRecordError(kWhat, tagText, i, Err::OutOfRange, QStringLiteral("нет строки значения"));
        const QString& v = lines[i + 1];
        qsizetype step = 2;
        try {
            bool ok = false;
            const int tag = tagText.trimmed().toInt(&ok);
            if (!ok) Servis::Raise(Err::TypeMismatch, QStringLiteral("тег не является числом"));
            switch (tag) {
#define VEMORA_POLYGON_READ(tag_, member, type, enc, def) \
    case tag_:                                            \
        polrec::Read(member, v, polrec::enc{});           \
        break;
                VEMORA_POLYGON_FIELDS(VEMORA_POLYGON_READ)
#undef VEMORA_POLYGON_READ
            case 741: model_detail::ReadFurtherAddress(*this, v); break;
            case 57:
            case 775:
            case 778: {
                const qsizetype b = RecordCount(lines, i + 1, kWhat);
                if (b < 1 || i + b > iEnd)
                    Servis::Raise(Err::OutOfRange, QStringLiteral("запись точки выходит за конец записи контура"));
                step = b + 1;
                if (tag == 57 && TipPod == 33) break;  // a virtual contour keeps no points
                auto p = std::make_shared<tavTochka>();
                p->Import(lines, i + 2, i + b);
                if (tag == 57) {
                    objTochki->Add(p);
                } else if (tag == 775) {
                    objLabel = p;
                } else {
                    if (!collLabelsPrint) collLabelsPrint = std::make_shared<TochkaList>();
                    collLabelsPrint->Add(p, p->Name());
                }
                break;
            }
            default: older.Read(*this, tag, v, bytProjectTypeCache); break;
            }
            if (tag == 729) older.hasKeyParameterList = true;
        } catch (const AppError& e) {
            if (e.description().startsWith(QStringLiteral("Запись точки"))) throw;
            RaiseRecordError(kWhat, tagText, i + 1, e.number(), e.description());
        }
        i += step;
    }
    older.Apply(*this);
    // The caches are rebuilt from the points read, whatever the record said.
    KalkMaxMin(true);
}

void tavPolygon::ImportTipPod(quint8 bytTip, quint8 bytPod) {
    switch (bytTip) {
    case 0:
        if (bytPod == 0) TipPod = -1;
        else if (bytPod >= 1 && bytPod <= 3) TipPod = 40;
        else if (bytPod == 5) TipPod = 30;
        else TipPod = 20;
        break;
    case 1: TipPod = bytPod == 1 ? 70 : 82; break;
    case 2: TipPod = 92; break;
    default: break;
    }
}

std::shared_ptr<tavPolygon> tavPolygon::Clone(bool CopyPoint, bool CopyVnutr, bool /*blnCloneEmpty*/) const {
    // The contour's fields go through its record text (every stored field, read as a file
    // would be); the points, the bulk of a large contour, are copied member by member.
    auto c = std::make_shared<tavPolygon>();
    const QStringList lines = RecordLines(false);
    qsizetype iEnd = 0;
    c->Import(lines, 0, iEnd, 0);
    if (c->TipPod != 33 && objTochki->Count() > 0) {  // a virtual contour keeps no points
        if (CopyPoint) c->objTochki = objTochki;
        else
            for (const auto& p : *objTochki) c->objTochki->Add(p->CopyOfRecord());
        c->KalkMaxMin(true);
    }
    if (CopyPoint) c->objTochki = objTochki;
    if (CopyVnutr) c->VnutrKonturs = VnutrKonturs;
    c->m_ParentOKS = m_ParentOKS;
    c->TempNumberKontur = TempNumberKontur;
    c->TempNumberKonturOnly = TempNumberKonturOnly;
    c->NotIzmerTemp = NotIzmerTemp;
    c->Zones = Zones;
    c->Hmin = Hmin;
    c->Hmax = Hmax;
    c->m_Parent = m_Parent;
    return c;
}

namespace Servis {

QString PolygonsToClipboardText(const PolygonList& polygons) {
    QString text = QStringLiteral("TAV_CB_POL\r\n0");
    for (const auto& p : polygons) text += QStringLiteral("\r\n13\r\n") + p->SaveString(false);
    return text;
}

PolygonList PolygonsFromClipboardText(const QString& text) {
    PolygonList result;
    const QStringList lines = SplitRecordLines(text);
    if (lines.isEmpty() || lines[0] != QStringLiteral("TAV_CB_POL")) return result;
    const qsizetype last = lines.size() - 1;
    qsizetype i = 2;
    while (i < last - 1) {
        if (lines[i] != QStringLiteral("13")) {
            i += 2;
            continue;
        }
        const qsizetype c = RecordCount(lines, i + 1, polrec::kWhat);
        if (c == 0) {
            i += 2;
            continue;
        }
        if (i + c > last)
            RaiseRecordError(polrec::kWhat, QStringLiteral("13"), i + 1, Err::OutOfRange,
                             QStringLiteral("запись выходит за конец текста"));
        auto p = std::make_shared<tavPolygon>();
        qsizetype iEnd = i + c;
        p->Import(lines, i + 2, iEnd, 0);
        result.Add(p);
        i += c + 1;
    }
    return result;
}

}  // namespace Servis
