// The point record: a count line and pairs of a tag line and a value line. Every free text is
// written flattened to one line, so a record never carries a line break of its own.

#include <climits>

#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/state.h"
#include "common/text.h"
#include "model/model_support.h"
#include "model/point/point.h"

using namespace model_detail;

namespace {
const QString kWhat = QStringLiteral("Запись точки");
// Members never made read as their defaults: no zones, no label offsets.
bool HasZones(const LazyShared<ZoneList>& z) { return z && z->Count() > 0; }
bool HasOffsets(const LazyShared<tavPrintObject>& o) { return o && !o->IsEmpty(); }
}  // namespace

qint32 tavTochka::RecordLineCount() const {
    // The count line and 15 fixed pairs, and a pair each for the zones and the two labels when set.
    return 2 * (15 + (HasZones(collZones) ? 1 : 0) + (HasOffsets(PrintObjectTochka) ? 1 : 0) +
                (HasOffsets(PrintObjectLine) ? 1 : 0)) +
           1;
}

qint32 tavTochka::WriteRecord(Servis::LineWriter& out) const {
    QString zones;
    for (qsizetype k = 1; HasZones(collZones) && k <= collZones->Count(); ++k) {
        const auto& z = collZones->Item(k);
        if (k > 1) zones += QChar(Servis::kCR);
        zones += QString::number(z->Number) + QChar(Servis::kTab) + Servis::NumText(z->X) + QChar(Servis::kTab) +
                 Servis::NumText(z->Y);
    }
    const bool withLabel = HasOffsets(PrintObjectTochka);
    const bool withLine = HasOffsets(PrintObjectLine);
    const qint32 count = RecordLineCount();
    out.Whole(count);
    const auto text = [&out](const char* tag, const QString& v) {
        out.Line(tag);
        out.FlatLine(v);
    };
    const auto number = [&out](const char* tag, double v) {
        out.Line(tag);
        out.Number(v);
    };
    const auto whole = [&out](const char* tag, qint64 v) {
        out.Line(tag);
        out.Whole(v);
    };
    text("81", strName);
    // What the reader refuses is never written: a file that does not open loses the project.
    number("82", CheckedCoordinate(X, Name()));
    number("83", CheckedCoordinate(Y, Name()));
    whole("84", IsNew ? 1 : 0);
    text("85", strMZ);
    text("86", strGran);
    number("87", SKP);
    text("88", GeopointOpred());
    number("921", H1);
    number("922", H2);
    text("923", KNcross());
    text("924", Formula());
    whole("925", LandDispute ? 1 : 0);
    whole("928", PointType);
    whole("929", GranType);
    if (!zones.isEmpty()) {
        out.Line("89");
        out.Line(Servis::EncodeCR(zones));
    }
    if (withLabel) {
        out.Line("926");
        out.Line(PrintObjectTochka->Save());
    }
    if (withLine) {
        out.Line("927");
        out.Line(PrintObjectLine->Save());
    }
    return count;
}

QString tavTochka::SaveString(qint32* summa) const {
    Servis::LineWriter out(Servis::LineCodec::Utf8);
    const qint32 count = WriteRecord(out);
    if (summa) *summa = count;
    return out.Text();
}

void tavTochka::Import(const QStringList& lines, qsizetype iStart, qsizetype iEnd) {
    if (iStart < 0 || iEnd >= lines.size())
        RaiseRecordError(kWhat, QString(), iEnd, Err::OutOfRange, QStringLiteral("запись выходит за конец текста"));
    QByteArray bytes;
    Servis::LineCursor cursor = ListCursor(lines, iStart, iEnd, bytes);
    Import(cursor, iEnd);
}

namespace {
// The bytes of a leading "н" or "Н" that marks a point new, when a name follows it: 1 in
// Windows-1251, 2 in UTF-8; 0 when the line does not start so.
qsizetype NewMarkBytes(QByteArrayView b, Servis::LineCodec codec) {
    const auto at = [&b](qsizetype k) { return static_cast<unsigned char>(b[k]); };
    if (codec == Servis::LineCodec::Cp1251) return b.size() > 1 && (at(0) == 0xED || at(0) == 0xCD) ? 1 : 0;
    return b.size() > 2 && at(0) == 0xD0 && (at(1) == 0xBD || at(1) == 0x9D) ? 2 : 0;
}
}  // namespace

void tavTochka::Import(Servis::LineCursor& lines, qsizetype iEnd) {
    if (lines.Index() < 0 || iEnd >= lines.Count())
        RaiseRecordError(kWhat, QString(), iEnd, Err::OutOfRange, QStringLiteral("запись выходит за конец текста"));
    while (lines.Index() <= iEnd) {
        const qsizetype i = lines.Index();
        const Servis::TextLine tagLine = lines.Next();
        if (i + 1 > iEnd)
            RaiseRecordError(kWhat, tagLine.Text(), i, Err::OutOfRange, QStringLiteral("нет строки значения"));
        const Servis::TextLine v = lines.Next();
        try {
            qint64 tag = 0;
            if (!tagLine.WholeNumber(tag) || tag < INT_MIN || tag > INT_MAX)
                Servis::Raise(Err::TypeMismatch, QStringLiteral("тег не является числом"));
            switch (tag) {
            case 81:
                // SetNameImport on the line, the name made once from the bytes after the mark.
                if (const qsizetype mark = NewMarkBytes(v.Bytes(), lines.Codec())) {
                    strName = Servis::TextLine(v.Bytes().sliced(mark), lines.Codec()).Text();
                    IsNew = true;
                } else {
                    strName = v.Text();
                    IsNew = Servis::settings().blnAddN;
                }
                break;
            case 82: X = CheckedCoordinate(v.Number(), Name()); break;
            case 83: Y = CheckedCoordinate(v.Number(), Name()); break;
            case 87: SKP = v.Number(); break;
            case 921: H1 = v.Number(); break;
            case 922: H2 = v.Number(); break;
            case 84: IsNew = v.Bool(); break;
            case 925: LandDispute = v.Bool(); break;
            // The usual "-" stays the shared default text.
            case 85: strMZ = v.Text(strMZ); break;
            case 86: strGran = v.Text(strGran); break;
            case 88: setRare(&Rare::GeopointOpred, v.Text()); break;
            case 923: setRare(&Rare::KNcross, v.Text()); break;
            case 924: setRare(&Rare::Formula, v.Text()); break;
            case 928: PointType = v.Int16(); break;
            case 929: GranType = v.Int16(); break;
            case 89: {
                auto zones = std::make_shared<ZoneList>();
                const auto rows = Servis::StringToColl2DRows(Servis::DecodeCR(v.Text()), QString(QChar(Servis::kCR)),
                                                             QString(QChar(Servis::kTab)));
                for (const QStringList& row : rows) {
                    if (row.size() < 3) Servis::Raise(Err::OutOfRange, QStringLiteral("в строке зоны меньше трёх полей"));
                    auto z = std::make_shared<tavZoneXY>();
                    z->Number = Servis::ToByte(row[0]);
                    z->X = Servis::StrToDbl(row[1]);
                    z->Y = Servis::StrToDbl(row[2]);
                    zones->Add(z, QString::number(z->Number));
                }
                collZones = zones;
                break;
            }
            case 926: PrintObjectTochka->Import(v.Text()); break;
            case 927: PrintObjectLine->Import(v.Text()); break;
            default: break;
            }
        } catch (const AppError& e) {
            RaiseRecordError(kWhat, tagLine.Text(), i + 1, e.number(), e.description());
        }
    }
}

namespace Servis {

QString PointsToClipboardText(const TochkaList& points) {
    QString text = QStringLiteral("TAV_CB_TOCHKA\r\n0");
    for (const auto& p : points) text += QStringLiteral("\r\n57\r\n") + p->SaveString();
    return text;
}

TochkaList PointsFromClipboardText(const QString& text) {
    TochkaList result;
    const QStringList lines = SplitRecordLines(text);
    if (lines.isEmpty() || lines[0].compare(QStringLiteral("TAV_CB_TOCHKA"), Qt::CaseInsensitive) != 0) return result;
    const qsizetype last = lines.size() - 1;
    qsizetype i = 2;
    while (i < last - 1) {
        // A marker line is a number: 57 introduces a point, any other number is skipped with the
        // line after it.
        bool ok = false;
        const qlonglong marker = lines[i].trimmed().toLongLong(&ok);
        if (!ok) RaiseRecordError(kWhat, QString(), i, Err::TypeMismatch, QStringLiteral("метка записи не является числом"));
        if (marker != 57) {
            i += 2;
            continue;
        }
        const qsizetype c = RecordCount(lines, i + 1, kWhat);
        if (i + c > last)
            RaiseRecordError(kWhat, QStringLiteral("57"), i + 1, Err::OutOfRange,
                             QStringLiteral("запись выходит за конец текста"));
        auto p = std::make_shared<tavTochka>();
        // A record of no lines is a point with the default values.
        if (c > 1) p->Import(lines, i + 2, i + c);
        result.Add(p);
        i += c == 0 ? 2 : c + 1;
    }
    return result;
}

}  // namespace Servis
