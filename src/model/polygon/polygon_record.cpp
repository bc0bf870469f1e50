// The contour record: the count line, the fixed block of tag and value pairs (polygon_fields.h),
// then the further addresses (map-plan projects), the label point, the print labels and the
// points, each point as tag "57" and its point record. Also Clone and the clipboard text.

#include <climits>
#include <cmath>

#include "common/dates.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/model_support.h"
#include "model/polygon/polygon_legacy.h"
#include "model/polygon/polygon.h"
#include "model/records/record_pass.h"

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

// ---- The shared defaults of the address and the land use, with their record lines.
// A new address takes its types from the classifiers and its region from the default cadastral
// number (tavAddress()), so the shared one is made anew when one of those has changed; contours
// made before keep the one they read.
struct AddressDefault {
    std::shared_ptr<const tavAddress> object;
    QString line;  // its record line as written (CR encoded)
};
const AddressDefault& CurrentAddressDefault() {
    thread_local AddressDefault d;
    if (!d.object || !d.object->HasNewDefaults()) {
        tavAddress fresh;
        d.line = Servis::EncodeCR(fresh.Save());
        d.object = std::make_shared<const tavAddress>(std::move(fresh));
    }
    return d;
}
struct LandUseDefault {
    std::shared_ptr<const tavLandUse> object = std::make_shared<const tavLandUse>();
    QString line = object->Save();
};
const LandUseDefault& CurrentLandUseDefault() {
    thread_local const LandUseDefault d;
    return d;
}
// The record line of the shared default the holder reads; null when it holds anything else.
const QString* DefaultLine(const OwnOnWrite<tavAddress>& a) {
    if (!a.IsDefault()) return nullptr;
    const AddressDefault& d = CurrentAddressDefault();
    return a.get() == d.object.get() ? &d.line : nullptr;
}
const QString* DefaultLine(const OwnOnWrite<tavLandUse>& l) {
    return l.IsDefault() && l.get() == CurrentLandUseDefault().object.get() ? &CurrentLandUseDefault().line : nullptr;
}

// ---- Writing: one value line, never holding a CR or a line break.
using Servis::LineWriter;
void Write(LineWriter& o, const tavPolygon&, const QString& v, One) { o.Line(Servis::CleanString(v)); }
void Write(LineWriter& o, const tavPolygon&, const QString& v, Code) { o.Line(Servis::CleanString(v)); }
void Write(LineWriter& o, const tavPolygon&, const QString& v, Cr) { o.Line(Servis::EncodeCR(v)); }
void Write(LineWriter& o, const tavPolygon&, const QString& v, CrKeep) { o.Line(Servis::EncodeCR(v)); }
void Write(LineWriter& o, const tavPolygon&, const QString& v, ByteText) { o.Line(Servis::CleanString(v)); }
void Write(LineWriter& o, const tavPolygon&, bool v, Flag) { o.Line(v ? "1" : "0"); }
template <class T>
void Write(LineWriter& o, const tavPolygon&, T v, Int) { o.Whole(v); }
void Write(LineWriter& o, const tavPolygon&, qint32 v, IntVia16) { o.Whole(v); }
void Write(LineWriter& o, const tavPolygon&, quint8 v, ByteVia16) { o.Whole(v); }
void Write(LineWriter& o, const tavPolygon&, double v, Num) { o.Number(v); }
// A cache that is not a finite number is written 0: the reader recomputes every cache.
void Write(LineWriter& o, const tavPolygon&, double v, Cache) {
    if (std::isfinite(v)) o.Number(v);
    else o.Line("0");
}
void Write(LineWriter& o, const tavPolygon&, const QDate& v, Date) { o.Line(Servis::StoredDateText(v)); }
void Write(LineWriter& o, const tavPolygon&, const OwnOnWrite<tavAddress>& v, Address) {
    if (const QString* line = DefaultLine(v)) o.Line(*line);
    else o.Line(v ? Servis::EncodeCR(v->Save()) : QString());
}
// The land use's record line holds no line break: it is written as it stands.
void Write(LineWriter& o, const tavPolygon&, const OwnOnWrite<tavLandUse>& v, LandUse) {
    if (const QString* line = DefaultLine(v)) o.Line(*line);
    else o.Line(v ? v->Save() : CurrentLandUseDefault().line);
}
void Write(LineWriter& o, const tavPolygon& p, qint32, PointCount) { o.Whole(p.objTochki->Count()); }

// ---- Reading: applies one value line; raises on a value that does not convert or fit.
using Servis::TextLine;
void Read(QString& m, const TextLine& v, One) { m = v.Text(); }
void Read(QString& m, const TextLine& v, Code) { m = v.Text(); }
void Read(QString& m, const TextLine& v, Cr) { m = Servis::DecodeCR(v.Text()); }
void Read(QString& m, const TextLine& v, CrKeep) { m = v.Text(); }
void Read(QString& m, const TextLine& v, ByteText) { m = QString::number(v.Byte()); }
// A compact text member reads as the QString it holds.
template <class Encoding>
void Read(CompactText& m, const TextLine& v, Encoding e) {
    QString s;
    Read(s, v, e);
    m = std::move(s);
}
void Read(bool& m, const TextLine& v, Flag) { m = v.Bool(); }
void Read(quint8& m, const TextLine& v, Int) { m = v.Byte(); }
void Read(qint16& m, const TextLine& v, Int) { m = v.Int16(); }
void Read(qint32& m, const TextLine& v, Int) { m = v.Int32(); }
void Read(qint32& m, const TextLine& v, IntVia16) { m = v.Int16(); }
void Read(quint8& m, const TextLine& v, ByteVia16) { m = Servis::ToByte(static_cast<double>(v.Int16())); }
void Read(double& m, const TextLine& v, Num) { m = v.Number(); }
// The caches are recomputed after reading, so whatever a file holds here only means "recompute".
void Read(double& m, const TextLine& v, Cache) {
    double d = 0;
    try {
        d = v.Number();
    } catch (const AppError&) {
        d = 0;
    }
    m = std::isfinite(d) ? d : 0.0;
}
void Read(QDate& m, const TextLine& v, Date) { m = Servis::ReadStoredDate(v.Text()); }
// A value with a TAB is an address line; any other value is a free description, its note. A
// contour reading the shared default keeps reading it when the value is empty or the default's
// own line.
void Read(OwnOnWrite<tavAddress>& m, const TextLine& v, Address) {
    const QString raw = v.Text();
    if (m.IsDefault()) {
        const QString* line = DefaultLine(m);
        if (raw.isEmpty() || (line && raw == *line)) return;
    }
    const QString text = Servis::DecodeCR(raw);
    tavAddress& a = m.Edit();
    if (text.contains(QChar(u'\t'))) a.Import(text);
    else a.Note = text;
}
// An empty value is a new land use; any other must be a whole record line. Both the empty value
// and the default's own line leave the contour reading the shared default.
void Read(OwnOnWrite<tavLandUse>& m, const TextLine& v, LandUse) {
    const QString text = v.Text();
    if (text.isEmpty() || text == CurrentLandUseDefault().line) {
        m = tavPolygon::DefaultLandUse();
        return;
    }
    auto l = std::make_shared<tavLandUse>();
    l->Import(text);
    m = l;
}
void Read(qint32& m, const TextLine& v, PointCount) {
    m = v.Int32();
    if (m < 0) Servis::Raise(Err::Overflow, QStringLiteral("отрицательное число точек"));
}

const QString kWhat = QStringLiteral("Запись контура");

// The record texts of a tag read through their records (model/record_pass.h).
void PassRecordTag(tavPolygon& p, int tag) {
    switch (tag) {
    case 643: p.OldNumbersOKS = Servis::PassOldNumbers(p.OldNumbersOKS); break;
    case 719: p.Subs = Servis::PassSubs(p.Subs); break;
    case 730: p.SubLevels = Servis::PassLevels(p.SubLevels); break;
    case 747: p.Flats = Servis::PassFlats(p.Flats); break;
    case 748: p.MM = Servis::PassFlats(p.MM, true); break;
    default: break;
    }
}
}  // namespace polrec

OwnOnWrite<tavAddress> tavPolygon::DefaultAddressObj() {
    return OwnOnWrite<tavAddress>::Default(polrec::CurrentAddressDefault().object);
}

OwnOnWrite<tavLandUse> tavPolygon::DefaultLandUse() {
    return OwnOnWrite<tavLandUse>::Default(polrec::CurrentLandUseDefault().object);
}

void tavPolygon::WriteRecord(Servis::LineWriter& out, bool blnSaveNoPoints) const {
    // A contour without points is the record "0" alone unless its attributes are asked for.
    if (!blnSaveNoPoints && objTochki->isEmpty()) {
        out.Line("0");
        return;
    }
    // The count line takes in itself, the fixed pairs, the further addresses and each point's
    // tag line and record.
#define VEMORA_POLYGON_COUNT(tag, member, type, enc, def) +2
    qsizetype count = 1 VEMORA_POLYGON_FIELDS(VEMORA_POLYGON_COUNT);
#undef VEMORA_POLYGON_COUNT
    if (IsKP() && AddressCollDop) count += 2 * AddressCollDop->Count();
    if (objLabel) count += 1 + objLabel->RecordLineCount();
    if (collLabelsPrint)
        for (const auto& p : *collLabelsPrint) count += 1 + p->RecordLineCount();
    for (const auto& p : *objTochki) count += 1 + p->RecordLineCount();
    const qsizetype first = out.LineCount();
    out.Whole(count);
#define VEMORA_POLYGON_WRITE(tag, member, type, enc, def) \
    out.Line(#tag);                                       \
    polrec::Write(out, *this, member, polrec::enc{});
    VEMORA_POLYGON_FIELDS(VEMORA_POLYGON_WRITE)
#undef VEMORA_POLYGON_WRITE
    if (IsKP() && AddressCollDop)
        for (const auto& a : *AddressCollDop) {
            out.Line("741");
            out.Line(a ? Servis::EncodeCR(a->Save()) : QString());
        }
    auto addPoint = [&out](const char* tag, const tavTochka& p) {
        out.Line(tag);
        p.WriteRecord(out);
    };
    if (objLabel) addPoint("775", *objLabel);
    if (collLabelsPrint)
        for (const auto& p : *collLabelsPrint) addPoint("778", *p);
    try {
        for (const auto& p : *objTochki) addPoint("57", *p);
    } catch (const AppError& e) {
        // A point refused by its record: the message names the contour that holds it too.
        if (e.number() != Err::Overflow) throw;
        for (const auto& p : *objTochki) {
            QString named = p->Name();
            if (!Name.isEmpty()) named += QStringLiteral(" (контур ") + Name + u')';
            tavTochka::CheckedCoordinate(p->X, named);
            tavTochka::CheckedCoordinate(p->Y, named);
        }
        throw;
    }
    Q_ASSERT(out.LineCount() - first == count);
}

QStringList tavPolygon::SaveLines() const { return SplitRecordLines(SaveString(true)); }

QString tavPolygon::SaveString(bool blnSaveNoPoints) const {
    Servis::LineWriter out(Servis::LineCodec::Utf8);
    WriteRecord(out, blnSaveNoPoints);
    return out.Text();
}

void tavPolygon::Import(const QStringList& lines, qsizetype iStart, qsizetype& iEnd, quint8 bytProjectTypeCache) {
    QByteArray bytes;
    if (iStart == 0 && iEnd == 0) {
        Servis::LineCursor cursor = ListCursor(lines, 0, lines.size() - 1, bytes);
        Import(cursor, iEnd, bytProjectTypeCache);
        return;
    }
    if (iStart < 0 || iEnd >= lines.size())
        RaiseRecordError(polrec::kWhat, QString(), iEnd, Err::OutOfRange, QStringLiteral("запись выходит за конец текста"));
    Servis::LineCursor cursor = ListCursor(lines, iStart, iEnd, bytes);
    Import(cursor, iEnd, bytProjectTypeCache);
}

void tavPolygon::Import(Servis::LineCursor& lines, qsizetype& iEnd, quint8 bytProjectTypeCache, bool passRecords) {
    using polrec::kWhat;
    if (lines.Index() == 0 && iEnd == 0) {
        const qsizetype c = RecordCount(lines, kWhat);
        if (c == 0) return;  // the empty record "0" of older files
        iEnd = c - 1;
    }
    if (lines.Index() < 0 || iEnd >= lines.Count())
        RaiseRecordError(kWhat, QString(), iEnd, Err::OutOfRange, QStringLiteral("запись выходит за конец текста"));
    OlderContourTags older;
    bool placeholderPoints = false;  // the point blocks of a virtual contour, passed over
    while (lines.Index() <= iEnd) {
        const qsizetype i = lines.Index();
        const Servis::TextLine tagLine = lines.Next();
        if (i + 1 > iEnd) RaiseRecordError(kWhat, tagLine.Text(), i, Err::OutOfRange, QStringLiteral("нет строки значения"));
        try {
            qint64 tag64 = 0;
            if (!tagLine.WholeNumber(tag64) || tag64 < INT_MIN || tag64 > INT_MAX)
                Servis::Raise(Err::TypeMismatch, QStringLiteral("тег не является числом"));
            const int tag = static_cast<int>(tag64);
            if (tag == 57 || tag == 775 || tag == 778) {
                const qsizetype b = RecordCount(lines, kWhat);
                if (b < 1 || i + b > iEnd)
                    Servis::Raise(Err::OutOfRange, QStringLiteral("запись точки выходит за конец записи контура"));
                if (tag == 57 && TipPod == 33) {  // a virtual contour keeps no points
                    placeholderPoints = true;
                    lines.SkipTo(i + b + 1);
                    continue;
                }
                auto p = std::make_shared<tavTochka>();
                p->Import(lines, i + b);
                if (tag == 57) {
                    objTochki->Add(p);
                } else if (tag == 775) {
                    objLabel = p;
                } else {
                    if (!collLabelsPrint) collLabelsPrint = std::make_shared<TochkaList>();
                    collLabelsPrint->Add(p, p->Name());
                }
                continue;
            }
            const Servis::TextLine v = lines.Next();
            switch (tag) {
#define VEMORA_POLYGON_READ(tag_, member, type, enc, def) \
    case tag_:                                            \
        polrec::Read(member, v, polrec::enc{});           \
        break;
                VEMORA_POLYGON_FIELDS(VEMORA_POLYGON_READ)
#undef VEMORA_POLYGON_READ
            case 741: model_detail::ReadFurtherAddress(*this, v.Text()); break;
            default: older.Read(*this, tag, v.Text(), bytProjectTypeCache); break;
            }
            if (tag == 729) older.hasKeyParameterList = true;
            if (passRecords) polrec::PassRecordTag(*this, tag);
        } catch (const AppError& e) {
            if (e.description().startsWith(QStringLiteral("Запись точки"))) throw;
            RaiseRecordError(kWhat, tagLine.Text(), i + 1, e.number(), e.description());
        }
    }
    older.Apply(*this);
    // The caches are rebuilt from the points read, whatever the record said. A virtual contour
    // reads none of its points, and its caches are the record's own: they go back as they came.
    if (placeholderPoints) KalkKoefVisible();
    else KalkMaxMin(true);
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
    auto c = std::make_shared<tavPolygon>();
    Servis::LineWriter out(Servis::LineCodec::Utf8);
    WriteRecord(out);
    const QByteArray bytes = out.Take();
    Servis::LineCursor lines(bytes, Servis::LineCodec::Utf8);
    qsizetype iEnd = 0;
    c->Import(lines, iEnd, 0, false);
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
        // The marker is a number ("013" and " 13" are 13); a marker that is not one ends the
        // reading, as a count that is not one does.
        bool isNumber = false;
        const qlonglong marker = lines[i].trimmed().toLongLong(&isNumber);
        if (!isNumber)
            RaiseRecordError(polrec::kWhat, QString(), i, Err::TypeMismatch, QStringLiteral("маркер записи не является числом"));
        if (marker != 13) {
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
