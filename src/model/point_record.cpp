// The point record: a count line and pairs of a tag line and a value line. Every free text is
// written flattened to one line, so a record never carries a line break of its own.

#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/text.h"
#include "model/model_support.h"
#include "model/point.h"

using namespace model_detail;

namespace {
const QString kWhat = QStringLiteral("Запись точки");
QString Flat(const QString& v) { return Servis::CleanString(v); }
QString Flag(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

// The fields written here are those CopyOfRecord copies; keep the two together.
QString tavTochka::SaveString(qint32* summa) const {
    QString zones;
    for (qsizetype k = 1; k <= collZones->Count(); ++k) {
        const auto& z = collZones->Item(k);
        if (k > 1) zones += QChar(Servis::kCR);
        zones += QString::number(z->Number) + QChar(Servis::kTab) + Servis::NumText(z->X) + QChar(Servis::kTab) +
                 Servis::NumText(z->Y);
    }
    const QStringList pairs = {
        QStringLiteral("81"),  Flat(strName),
        QStringLiteral("82"),  Servis::NumText(X),
        QStringLiteral("83"),  Servis::NumText(Y),
        QStringLiteral("84"),  Flag(IsNew),
        QStringLiteral("85"),  Flat(strMZ),
        QStringLiteral("86"),  Flat(strGran),
        QStringLiteral("87"),  Servis::NumText(SKP),
        QStringLiteral("88"),  Flat(strGeopointOpred),
        QStringLiteral("921"), Servis::NumText(H1),
        QStringLiteral("922"), Servis::NumText(H2),
        QStringLiteral("923"), Flat(strKNcross),
        QStringLiteral("924"), Flat(strFormula),
        QStringLiteral("925"), Flag(LandDispute),
        QStringLiteral("928"), QString::number(PointType),
        QStringLiteral("929"), QString::number(GranType),
    };
    QStringList lines = pairs;
    if (!zones.isEmpty()) lines << QStringLiteral("89") << Servis::EncodeCR(zones);
    if (!PrintObjectTochka->IsEmpty()) lines << QStringLiteral("926") << PrintObjectTochka->Save();
    if (!PrintObjectLine->IsEmpty()) lines << QStringLiteral("927") << PrintObjectLine->Save();
    const qint32 count = static_cast<qint32>(lines.size()) + 1;
    if (summa) *summa = count;
    lines.prepend(QString::number(count));
    return lines.join(Servis::CrLf());
}

void tavTochka::Import(const QStringList& lines, qsizetype iStart, qsizetype iEnd) {
    if (iStart < 0 || iEnd >= lines.size())
        RaiseRecordError(kWhat, QString(), iEnd, Err::OutOfRange, QStringLiteral("запись выходит за конец текста"));
    for (qsizetype i = iStart; i <= iEnd; i += 2) {
        const QString& tagText = lines[i];
        if (i + 1 > iEnd)
            RaiseRecordError(kWhat, tagText, i, Err::OutOfRange, QStringLiteral("нет строки значения"));
        const QString& v = lines[i + 1];
        try {
            bool ok = false;
            const int tag = tagText.trimmed().toInt(&ok);
            if (!ok) Servis::Raise(Err::TypeMismatch, QStringLiteral("тег не является числом"));
            switch (tag) {
            case 81: SetNameImport(v); break;
            case 82: X = CheckedCoordinate(Servis::StrToDbl(v), Name()); break;
            case 83: Y = CheckedCoordinate(Servis::StrToDbl(v), Name()); break;
            case 87: SKP = Servis::StrToDbl(v); break;
            case 921: H1 = Servis::StrToDbl(v); break;
            case 922: H2 = Servis::StrToDbl(v); break;
            case 84: IsNew = Servis::ToBool(v); break;
            case 925: LandDispute = Servis::ToBool(v); break;
            case 85: strMZ = v; break;
            case 86: strGran = v; break;
            case 88: strGeopointOpred = v; break;
            case 923: strKNcross = v; break;
            case 924: strFormula = v; break;
            case 928: PointType = Servis::ToInt16(v); break;
            case 929: GranType = Servis::ToInt16(v); break;
            case 89: {
                auto zones = std::make_shared<ZoneList>();
                const auto rows = Servis::StringToColl2DRows(Servis::DecodeCR(v), QString(QChar(Servis::kCR)),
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
            case 926: PrintObjectTochka->Import(v); break;
            case 927: PrintObjectLine->Import(v); break;
            default: break;
            }
        } catch (const AppError& e) {
            RaiseRecordError(kWhat, tagText, i + 1, e.number(), e.description());
        }
    }
}

std::shared_ptr<tavTochka> tavTochka::CopyOfRecord() const {
    auto c = std::make_shared<tavTochka>();
    c->strName = strName;
    c->X = X;
    c->Y = Y;
    c->IsNew = IsNew;
    c->strMZ = strMZ;
    c->strGran = strGran;
    c->SKP = SKP;
    c->strGeopointOpred = strGeopointOpred;
    c->H1 = H1;
    c->H2 = H2;
    c->strKNcross = strKNcross;
    c->strFormula = strFormula;
    c->LandDispute = LandDispute;
    c->PointType = PointType;
    c->GranType = GranType;
    for (const auto& z : *collZones) c->collZones->Add(std::make_shared<tavZoneXY>(*z), QString::number(z->Number));
    *c->PrintObjectTochka = *PrintObjectTochka;
    *c->PrintObjectLine = *PrintObjectLine;
    return c;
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
        if (lines[i] == QStringLiteral("57")) {
            const qsizetype c = RecordCount(lines, i + 1, kWhat);
            if (i + c > last)
                RaiseRecordError(kWhat, QStringLiteral("57"), i + 1, Err::OutOfRange,
                                 QStringLiteral("запись выходит за конец текста"));
            if (c == 0) {
                i += 2;
                continue;
            }
            auto p = std::make_shared<tavTochka>();
            p->Import(lines, i + 2, i + c);
            result.Add(p);
            i += c + 1;
        } else {
            i += 2;
        }
    }
    return result;
}

}  // namespace Servis
