// The reader's first stage: the pairs of the tagged layout into held values, the blocks into new
// objects, with the contour migrations that act on the values read before each contour; and the
// older positional layout.

#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"
#include "model/services/contour_naming.h"
#include "project/migrations.h"
#include "project/project_defaults.h"
#include "project/reader_internal.h"
#include "platform/memory_room.h"
#include "platform/ui.h"

namespace ProjectFile {

namespace {

// How often the read looks again at what the process can still take: every so many blocks (a
// block is a contour with its points, or a record).
constexpr qint64 kBlocksLookEvery = 256;
const QString kMemoryShortText = QStringLiteral("Недостаточно памяти: проект не открыт, открытый проект оставлен как был");

[[noreturn]] void Damaged(qsizetype line, const QString& what) {
    Servis::Raise(Err::TypeMismatch, QStringLiteral("строка %1: %2").arg(line + 1).arg(what));
}

// A whole number on its own line (blanks around it do not matter).
qint64 WholeLine(const Servis::TextLine& line, qsizetype i, const QString& what) {
    qint64 v = 0;
    if (!line.WholeNumber(v)) Damaged(i, what + QStringLiteral(" не является числом"));
    return v;
}

// The tagged layout. Only its structure when structureOnly: every tag a number, every pair with
// its value line, every block's count within the file, walked without converting a value or
// building an object.
void ReadTagged(Servis::LineCursor& lines, Stage1& s, bool structureOnly = false) {
    // The marker is read.
    const qint64 v = WholeLine(lines.Next(), 1, QStringLiteral("версия"));
    if (v < 0 || v > std::numeric_limits<qint32>::max()) Damaged(1, QStringLiteral("версия вне допустимых пределов"));
    s.version = static_cast<qint32>(v);
    if (!structureOnly) {
        if (s.version > kProgramVersion) platform::MsgBox(kNewerVersion, platform::vbExclamation);
        s.polENK = Servis::NewVirtualPolygon();
    }
    // The estimate made before the read may be short: the read stops while memory is still left.
    platform::MemoryWatch memory(kMemoryShortText, 0, structureOnly ? 0 : kBlocksLookEvery);
    const qsizetype lastLine = lines.Count() - 1;
    // A pair starts before the last line, so every writer ends the file with one line after its
    // last pair, and the pairs end exactly there. A file that does not end so was cut off (the
    // format has no end marker): its last pair is read as well, when its value converts (its line
    // may be cut), and the file is reported as cut.
    qsizetype limit = lastLine - 1;
    bool lastOfCut = false;
    for (;;) {
        const qsizetype i = lines.Index();
        if (i >= limit) {
            if (lastOfCut) break;
            s.cut = !(i == lastLine && lines.LastLineEmpty());
            if (!s.cut || i != lastLine - 1) break;
            lastOfCut = true;
            limit = lastLine;
        }
        const qint64 tag = WholeLine(lines.Next(), i, QStringLiteral("тег"));
        if (!IsBlockTag(tag)) {
            const Servis::TextLine value = lines.Next();
            if (structureOnly) continue;
            if (const TagDef* def = FindTag(tag)) {
                try {
                    s.held.Set(def->tag, ConvertValue(value.Text(), def->kind));
                    s.valueLines[def->tag] = i + 1;
                } catch (const AppError& e) {
                    if (!lastOfCut) Damaged(i + 1, QStringLiteral("тег %1: %2").arg(tag).arg(e.description()));
                }
            }
            continue;
        }
        const qint64 n = WholeLine(lines.Next(), i + 1, QStringLiteral("число строк блока"));
        if (n < 0) Damaged(i + 1, QStringLiteral("отрицательное число строк блока"));
        if (n > lines.Count() - (i + 1)) Damaged(i + 1, QStringLiteral("блок выходит за конец файла"));
        if (structureOnly) {
            lines.SkipTo(n == 0 ? i + 2 : i + static_cast<qsizetype>(n) + 1);
            continue;
        }
        memory.Step();
        qsizetype last = i + static_cast<qsizetype>(n);  // the block's last line
        const auto type = static_cast<quint8>(s.held.Int(100));
        const bool cleanMethods = type != 3 && s.version < 31106;
        try {
            switch (tag) {
            case kTagPolygon: {
                auto pol = std::make_shared<tavPolygon>();
                pol->Import(lines, last, type);
                if (pol->TipPod == -1) s.newParcel = pol;
                AddAsNewIfNameTaken(s.polygons, pol);
                if (cleanMethods) pol->Geopoint_Opred_Clean();
                MigrateTPContourKind(*pol, type, s.version, static_cast<quint8>(s.held.Int(102)));
                break;
            }
            case kTagPolAll:
            case kTagPolAc: {
                auto pol = std::make_shared<tavPolygon>();
                pol->Import(lines, last, 0);
                if (cleanMethods) pol->Geopoint_Opred_Clean();
                (tag == kTagPolAll ? s.polAll : s.polAc) = pol;
                break;
            }
            case kTagPolENK: s.polENK->Import(lines, last, 0); break;
            case kTagSmegnik:
                if (n > 0) {
                    auto smeg = std::make_shared<tavSmegnik>();
                    smeg->Import(lines, last);
                    s.smegniki.Add(smeg);
                }
                break;
            default: {
                // One user object or document per block; a block of no record lines holds none
                // (earlier builds wrote an empty pair "1000", "1" into every file).
                if (!s.printView) s.printView = std::make_shared<tavPrintView>();
                if (n <= 1) break;
                if (tag == kTagPrintUsers) s.printView->ImportUsers(lines, last);
                else s.printView->ImportDocuments(lines, last);
                break;
            }
            }
        } catch (const AppError& e) {
            Damaged(i, QStringLiteral("блок %1: %2").arg(tag).arg(e.description()));
        }
        lines.SkipTo(n == 0 ? i + 2 : i + static_cast<qsizetype>(n) + 1);
    }
}

// "X Y name": the first two blank-separated fields and the rest of the line, trimmed.
void SplitPointLine(const QString& line, QString& x, QString& y, QString& name) {
    QString rest = line.trimmed();
    auto take = [&rest]() {
        const qsizetype sp = rest.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString f = sp < 0 ? rest : rest.left(sp);
        rest = sp < 0 ? QString() : rest.mid(sp).trimmed();
        return f;
    };
    x = take();
    y = take();
    name = rest;
}

quint8 Digit(const QString& line, qsizetype pos, qsizetype lineIndex) {
    const QChar c = pos < line.size() ? line[pos] : QChar(u'0');
    if (c == u' ') return 0;
    if (!c.isDigit() || c.digitValue() < 0) Damaged(lineIndex, QStringLiteral("ожидалась цифра"));
    return static_cast<quint8>(c.digitValue());
}

// The older layout's header: its first eight lines.
void ReadPositionalHeader(const QStringList& lines, Stage1& s) {
    if (lines.size() < 8) Damaged(lines.size() - 1, QStringLiteral("нет заголовка проекта"));
    try {
        s.oldView.ViewScale = Servis::StrToDbl(lines[1]);
        s.oldView.ViewScreenX0 = Servis::StrToDbl(lines[3]);
        s.oldView.ViewScreenY0 = Servis::StrToDbl(lines[4]);
        s.oldMashtabStep = Servis::ToInt16(lines[6]);
    } catch (const AppError& e) {
        Damaged(6, e.description());
    }
    const QString& flags = lines[7];
    s.oldLandCategory = Digit(flags, 0, 7);
    s.oldFirstIsPolAll = flags.mid(1, 1) == u'1';
    s.oldNextIsPolAc = flags.mid(2, 1) == u'1';
    const QString scale = flags.mid(4).trimmed().section(u' ', 0, 0);
    if (!scale.isEmpty()) {
        bool ok = false;
        s.oldScaleIndex = scale.toLongLong(&ok);
        if (!ok) Damaged(7, QStringLiteral("индекс масштаба не является числом"));
    }
}

// The number of points a contour header of the older layout gives (line j), checked against the
// lines that follow it.
qint64 PositionalPointCount(const QString& header, qsizetype j, qsizetype lineCount) {
    bool ok = false;
    const qint64 m = header.mid(7).trimmed().toLongLong(&ok);
    if (!ok || m < 0) Damaged(j, QStringLiteral("число точек контура"));
    if (m > lineCount - j - 2) Damaged(j, QStringLiteral("контур выходит за конец файла"));
    return m;
}

void ReadPositional(const QStringList& lines, Stage1& s) {
    s.tagged = false;
    s.version = 0;
    ReadPositionalHeader(lines, s);
    qsizetype j = 8;
    while (j < lines.size()) {
        const QString& header = lines[j];
        if (header.trimmed().isEmpty()) break;
        const qint64 m = PositionalPointCount(header, j, lines.size());
        auto pol = std::make_shared<tavPolygon>();
        pol->ToDoc = header.mid(0, 1) == u'1';
        pol->ToVisible = header.mid(4, 1) == u'1';
        pol->ImportTipPod(Digit(header, 5, j), Digit(header, 6, j));
        if (pol->TipPod == -1) pol->TipPod = 0;
        pol->Name = lines[j + 1];
        for (qint64 k = 1; k <= m; ++k) {
            const qsizetype li = j + 1 + static_cast<qsizetype>(k);
            QString x, y, name;
            SplitPointLine(lines[li], x, y, name);
            auto t = std::make_shared<tavTochka>();
            try {
                t->X = tavTochka::CheckedCoordinate(Servis::StrToDbl(x), name);
                t->Y = tavTochka::CheckedCoordinate(Servis::StrToDbl(y), name);
            } catch (const AppError& e) {
                Damaged(li, e.description());
            }
            t->Number = static_cast<qint32>(k);
            t->SetMZ(QStringLiteral("-"));
            t->SetGran(QStringLiteral("-"));
            t->SetNameImport(name);  // a leading "н" marks the point new
            pol->AddObjTochka(t);
        }
        pol->KalkMaxMin(true);
        AddAsNewIfNameTaken(s.polygons, pol);
        j += 2 + static_cast<qsizetype>(m);
    }
}

}  // namespace

void AddAsNewIfNameTaken(PolygonList& list, const std::shared_ptr<tavPolygon>& pol) {
    if (!pol->Name.isEmpty() && list.Exists(pol->Name)) {
        qint32 j = 1;
        Servis::PrepareNewPolygon(*pol, QString(), j, pol->Name, &list);
    }
    list.Add(pol, pol->Name);
}

void CheckStructure(Servis::LineCursor lines) {
    if (lines.Count() == 0) Damaged(0, QStringLiteral("файл пуст"));
    const Servis::TextLine first = lines.Next();
    const qint64 marker = WholeLine(first, 0, QStringLiteral("первая строка"));
    Stage1 shape;
    if (marker == 0) {
        if (lines.Count() < 2) Damaged(0, QStringLiteral("нет версии"));
        ReadTagged(lines, shape, true);
        return;
    }
    // The older layout: the header, then each contour's header and points, line by line.
    QStringList header = {first.Text()};
    header += Servis::AllLines(lines, std::min<qsizetype>(7, lines.Count() - 1));
    ReadPositionalHeader(header, shape);
    for (qsizetype j = 8; j < lines.Count();) {
        lines.SkipTo(j);
        const QString contour = lines.Next().Text();
        if (contour.trimmed().isEmpty()) break;
        j += 2 + static_cast<qsizetype>(PositionalPointCount(contour, j, lines.Count()));
    }
}

void ReadStage1(Servis::LineCursor& lines, Stage1& s) {
    if (lines.Count() == 0) Damaged(0, QStringLiteral("файл пуст"));
    const Servis::TextLine first = lines.Next();
    const qint64 marker = WholeLine(first, 0, QStringLiteral("первая строка"));
    if (marker == 0) {
        if (lines.Count() < 2) Damaged(0, QStringLiteral("нет версии"));
        ReadTagged(lines, s);
    } else {
        // The older layout is small and read by line numbers.
        QStringList all = {first.Text()};
        all += Servis::AllLines(lines, lines.Count() - 1);
        ReadPositional(all, s);
    }
}

}  // namespace ProjectFile
