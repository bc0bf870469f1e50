#include "exchange/catalogue.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"

namespace Exchange {

namespace {

[[noreturn]] void CatalogueFail(const QString& fileName, qsizetype line, const QString& what) {
    Servis::Raise(Err::TypeMismatch,
                  QStringLiteral("Файл ") + fileName + QStringLiteral(", строка ") + QString::number(line) + QStringLiteral(": ") + what);
}

// What a line of a catalogue holds, said with a refusal of a line whose fields are not there.
const QString kLayout = QStringLiteral(". Строка каталога: имя точки в символах 1–9, с 11-го символа код, X и Y "
                                       "через пробелы");

// A coordinate of a catalogue: a number within the plane's range, or a message naming the field.
double CatalogueCoordinate(const QString& field, const QString& axis, const QString& fileName, qsizetype line) {
    double value = 0;
    if (!Servis::TryStrToDbl(field, value))
        CatalogueFail(fileName, line, axis + QStringLiteral(" \"") + field + QStringLiteral("\" не является числом"));
    try {
        return tavTochka::CheckedCoordinate(value, QString());
    } catch (const AppError&) {
        CatalogueFail(fileName, line, axis + QStringLiteral(" ") + field + QStringLiteral(" вне допустимого диапазона"));
    }
}

// The same for a field of the line: a field of ASCII characters, the usual one, is read without
// a string made for it.
double CatalogueCoordinate(QStringView field, const QString& axis, const QString& fileName, qsizetype line) {
    char ascii[64];
    if (field.size() <= qsizetype(sizeof ascii)) {
        qsizetype n = 0;
        for (const QChar c : field) {
            if (c.unicode() >= 0x80) break;
            ascii[n++] = static_cast<char>(c.unicode());
        }
        if (n == field.size()) {
            // The stored lines' reader: StrToDbl's syntax and value, most numbers without a parser.
            double value = 0;
            try {
                Servis::LineStrToDbl(ascii, n, value);
            } catch (const AppError&) {
                return CatalogueCoordinate(field.toString(), axis, fileName, line);
            }
            if (std::fabs(value) <= tavTochka::kMaxCoordinate) return value;
        }
    }
    return CatalogueCoordinate(field.toString(), axis, fileName, line);
}

// A new point with the attributes every imported catalogue point starts with: AddTochka's
// defaults and "-" for the fixing and the boundary, all of which a new point has. The coordinates
// have been checked as they were read.
std::shared_ptr<tavTochka> CataloguePoint(tavPolygon& into, const QString& name, double x, double y) {
    auto point = std::make_shared<tavTochka>();
    point->X = x;
    point->Y = y;
    point->SetName(name);
    into.AddObjTochka(point);
    return point;
}

// QStringView::trimmed, with the ASCII characters of a catalogue line decided without a call.
bool CatalogueSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= 9 && u <= 13) || (u >= 0x80 && c.isSpace());
}
QStringView CatalogueTrimmed(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && CatalogueSpace(text[b])) ++b;
    while (e > b && CatalogueSpace(text[e - 1])) --e;
    return text.sliced(b, e - b);
}

// The text up to its first blank, and the rest after that blank (both trimmed); hasRest tells
// whether a blank followed.
QStringView CatalogueFirstField(QStringView text, QStringView& rest, bool& hasRest) {
    qsizetype blank = 0;
    while (blank < text.size() && text[blank] != u' ') ++blank;
    if (blank == text.size()) blank = -1;
    hasRest = blank >= 0;
    if (!hasRest) {
        rest = QStringView();
        return CatalogueTrimmed(text);
    }
    rest = CatalogueTrimmed(text.sliced(blank + 1));
    return CatalogueTrimmed(text.first(blank));
}

// A number written with a decimal sign ("1210.45", "1210,45"): a coordinate, never a point's
// number or a classifier's code.
bool CatalogueDecimal(QStringView field) {
    double value = 0;
    return (field.contains(u'.') || field.contains(u',')) && Servis::TryStrToDbl(field.toString(), value);
}

// Why a line (tabs made blanks) cannot be a line of the catalogue, or an empty text when it can.
// The name is characters 1 to 9 (a tenth character is passed over), the code starts at character
// 11 and is a classifier's number, never a coordinate. A line of another layout ("name X Y H
// code", the name as long as it is) breaks one of these: a field runs from the name through
// characters 10 and 11 into the code's place, the name field ends in a decimal number after a
// blank (the name and X), or a decimal number stands in the code's place. Read by this layout
// such a line would give a cut name and coordinates taken from the wrong fields. A name of words
// whose last is a whole number ("ОМЗ  1234") is a name like any other.
QString CatalogueMisfit(QStringView text) {
    if (text.size() >= 9 && !CatalogueSpace(text[8])) {
        // The field at character 9, the name field's last.
        qsizetype from = 8, to = 9;
        while (from > 0 && !CatalogueSpace(text[from - 1])) --from;
        while (to < text.size() && !CatalogueSpace(text[to])) ++to;
        const QStringView field = text.sliced(from, to - from);
        if (to > 10)
            return QStringLiteral("«") + field.toString() + QStringLiteral("» занимает символы 9–11, через границу имени точки и кода");
        const QStringView before = CatalogueTrimmed(text.first(from));
        if (!before.isEmpty() && CatalogueDecimal(field))
            return QStringLiteral("за именем точки «") + before.toString() + QStringLiteral("» стоит число «") + field.toString() +
                   QStringLiteral("»");
    }
    QStringView rest;
    bool more = false;
    const QStringView code = CatalogueFirstField(CatalogueTrimmed(text.mid(10)), rest, more);
    if (!CatalogueDecimal(code)) return QString();
    // The number as it stands: one that begins at character 10 is quoted whole.
    QStringView number = code;
    if (text.size() > 10 && code.data() == text.data() + 10 && !CatalogueSpace(text[9])) number = text.sliced(9, code.size() + 1);
    return QStringLiteral("на месте кода стоит дробное число «") + number.toString() + QStringLiteral("», а не код");
}

}  // namespace

KatTopReader::KatTopReader(const QString& fileName, bool importNames) : fileName_(fileName), importNames_(importNames) {
    data_.points = std::make_shared<tavPolygon>();
    data_.marked = std::make_shared<tavPolygon>();
}

void KatTopReader::Line(QStringView text, qsizetype lineNo) {
    // Tabs count as blanks: an edited catalogue often has them. Both marks begin with a slash: a
    // line without one has neither. One look at the characters finds both.
    bool tab = false, slash = false;
    for (const QChar c : text) {
        tab |= c == u'\t';
        slash |= c == u'/';
    }
    QString untabbed;
    if (tab) {
        untabbed = text.toString().replace(u'\t', u' ');
        text = untabbed;
    }
    if (CatalogueTrimmed(text).isEmpty()) return;
    if (const QString misfit = CatalogueMisfit(text); !misfit.isEmpty()) CatalogueFail(fileName_, lineNo, misfit + kLayout);
    const QString rawName = CatalogueTrimmed(text.left(9)).toString();
    QStringView rest, tail;
    bool more = false;
    // Everything from character 11: the code, X, Y and the attributes.
    CatalogueFirstField(CatalogueTrimmed(text.mid(10)), rest, more);
    const QStringView xField = CatalogueFirstField(rest, tail, more);
    if (xField.isEmpty() || !more) CatalogueFail(fileName_, lineNo, QStringLiteral("нет координат X и Y") + kLayout);
    QStringView attributes;
    bool hasAttributes = false;
    const QStringView yField = CatalogueFirstField(tail, attributes, hasAttributes);
    if (yField.isEmpty()) CatalogueFail(fileName_, lineNo, QStringLiteral("нет координаты Y") + kLayout);
    const double x = CatalogueCoordinate(xField, QStringLiteral("X"), fileName_, lineNo);
    const double y = CatalogueCoordinate(yField, QStringLiteral("Y"), fileName_, lineNo);
    auto point = CataloguePoint(*data_.points, rawName, x, y);
    if (slash && hasAttributes && attributes.contains(u'/')) {
        const qsizetype ts = attributes.indexOf(QStringLiteral("/TS:"), 0, Qt::CaseInsensitive);
        if (ts >= 0) {
            QStringView newName = attributes.sliced(ts + 4).trimmed();
            const qsizetype kMark = newName.indexOf(QStringLiteral("/K:"), 0, Qt::CaseInsensitive);
            if (kMark >= 0) newName = newName.first(kMark).trimmed();
            if (newName.size() >= 2 && newName.startsWith(u'"') && newName.endsWith(u'"'))
                newName = newName.sliced(1, newName.size() - 2);
            const QString name = newName.trimmed().toString();
            data_.renames << rawName + QStringLiteral("\r\n") + name;
            point->SetName(name);
        }
    }
    const QStringView afterX = hasAttributes ? attributes : yField;
    if (slash && afterX.contains(u'/') && afterX.contains(QStringLiteral("/K:"), Qt::CaseInsensitive))
        CataloguePoint(*data_.marked, point->Name(), point->X, point->Y);
    if (importNames_) point->SetNameImport(point->Name());
}

bool KatTopReader::PlainLine(QByteArrayView bytes) {
    const char* b = bytes.data();
    const qsizetype n = bytes.size();
    // Blanks here are spaces only, and no character is one Line reads otherwise.
    unsigned other = 0, nonBlank = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const auto c = static_cast<unsigned char>(b[k]);
        other |= unsigned(c < 0x20 || c >= 0x7F || c == '/');
        nonBlank |= unsigned(c != ' ');
    }
    if (other) return false;
    if (!nonBlank) return true;  // a blank line
    if (n >= 11 && b[8] != ' ' && b[9] != ' ' && b[10] != ' ') return false;  // Line refuses a field across
    // The name: characters 1 to 9, trimmed; from character 11 the code, X and Y, each up to a blank.
    qsizetype nameFrom = 0, nameTo = std::min<qsizetype>(n, 9);
    while (nameFrom < nameTo && b[nameFrom] == ' ') ++nameFrom;
    while (nameTo > nameFrom && b[nameTo - 1] == ' ') --nameTo;
    // A name of words, or a code with a decimal sign: Line tells whether the line fits.
    if (std::find(b + nameFrom, b + nameTo, ' ') != b + nameTo) return false;
    qsizetype p = 10;
    const auto field = [&](qsizetype& from) {
        while (p < n && b[p] == ' ') ++p;
        from = p;
        while (p < n && b[p] != ' ') ++p;
        return p > from;
    };
    qsizetype code = 0, xFrom = 0, yFrom = 0;
    if (!field(code)) return false;
    if (std::find_if(b + code, b + p, [](char c) { return c == '.' || c == ','; }) != b + p) return false;
    if (!field(xFrom)) return false;
    const qsizetype xTo = p;
    if (!field(yFrom)) return false;
    double x = 0, y = 0;
    try {
        Servis::LineStrToDbl(b + xFrom, xTo - xFrom, x);
        Servis::LineStrToDbl(b + yFrom, p - yFrom, y);
    } catch (const AppError&) {
        return false;  // Line names the field
    }
    if (!(std::fabs(x) <= tavTochka::kMaxCoordinate) || !(std::fabs(y) <= tavTochka::kMaxCoordinate)) return false;
    // A trimmed name of such characters is clean: stored as it is.
    auto point = std::make_shared<tavTochka>();
    point->X = x;
    point->Y = y;
    point->SetNameFromClone(QString::fromLatin1(b + nameFrom, nameTo - nameFrom));
    if (importNames_) point->SetNameImport(point->Name());
    data_.points->AddObjTochka(std::move(point));
    return true;
}

KatTopData ReadKatTop(const QStringList& lines, const QString& fileName) {
    KatTopReader reader(fileName);
    for (qsizetype k = 0; k < lines.size(); ++k) reader.Line(lines.at(k), k + 1);
    return reader.Take();
}

std::shared_ptr<tavPolygon> ReadGeoMetr(const QString& text, const QString& fileName) {
    auto pol = std::make_shared<tavPolygon>();
    const qsizetype header = text.indexOf(QStringLiteral("Высота H"), 0, Qt::CaseInsensitive);
    qsizetype from = header >= 0 ? header + 7 : 6;
    // The line of a position, counted only for a message.
    const auto lineOf = [&text](qsizetype at) { return text.left(at).count(u'\r') + 1; };
    for (qsizetype p = text.indexOf(QStringLiteral(".|"), from); p >= 0; p = text.indexOf(QStringLiteral(".|"), from)) {
        const QString name = text.mid(p + 2, 21).trimmed();
        const QString xField = text.mid(p + 25, 13).trimmed();
        const QString yField = text.mid(p + 40, 13).trimmed();
        const double x = xField.isEmpty() ? 0 : CatalogueCoordinate(xField, QStringLiteral("X"), fileName, lineOf(p));
        const double y = yField.isEmpty() ? 0 : CatalogueCoordinate(yField, QStringLiteral("Y"), fileName, lineOf(p));
        CataloguePoint(*pol, name, x, y)->SetNameImport(name);
        from = p + 54;
    }
    return pol;
}

QString AbrNameByNumber(const QStringList& renames, qint32 number) {
    for (const QString& entry : renames) {
        const qsizetype sep = entry.indexOf(QStringLiteral("\r\n"));
        if (sep < 0) continue;
        qint32 old = 0;
        if (!Servis::IsLongText(entry.left(sep).trimmed(), old, false)) continue;
        if (old == number) return entry.mid(sep + 2);
    }
    return QString();
}

AbrData ReadAbr(const QStringList& lines, const KatTopData& catalogue) {
    AbrData out;
    const tavPolygon& points = *catalogue.points;
    auto current = std::make_shared<tavPolygon>();
    qsizetype m = 0;
    const auto restart = [&] {
        current = std::make_shared<tavPolygon>();
        m = 0;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.left(8).compare(QStringLiteral(" /LE:0 /"), Qt::CaseInsensitive) == 0) {
            if (m < 2) {
                ++out.dropped;
            } else {
                const qsizetype kl = line.indexOf(QStringLiteral("KL:"));
                const QString code = kl >= 0 ? line.mid(kl + 3) : QString();
                current->SetTipPod(82);
                auto& pts = *current->objTochki;
                if (m >= 4 && pts(1)->Name().compare(pts(m)->Name(), Qt::CaseInsensitive) == 0) {
                    current->SetTipPod(40);
                    pts.Remove(m);
                    --m;
                }
                if (m >= 3 && i + 1 < lines.size() && lines.at(i + 1).compare(QStringLiteral("*Z"), Qt::CaseInsensitive) == 0)
                    current->SetTipPod(40);
                current->GetTipPodCredo(code);
                current->TochkiNameImport();
                out.contours << current;
            }
            restart();
        }
        const qsizetype dash = line.indexOf(QStringLiteral(" -"));
        if (dash < 0) continue;
        const QString ref = line.left(dash);
        QString name = ref;
        qsizetype at = points.FindTochka(name);
        qint32 number = 0;
        if (at == 0 && Servis::IsLongText(ref, number, false)) {
            name = AbrNameByNumber(catalogue.renames, number);
            at = name.isEmpty() ? 0 : points.FindTochka(name);
        }
        if (at == 0) continue;
        const auto& found = points.objTochki->Item(at);
        CataloguePoint(*current, name, found->X, found->Y);
        ++m;
    }
    if (catalogue.marked && catalogue.marked->objTochki->Count() > 0) {
        catalogue.marked->SetTipPod(92);
        catalogue.marked->TochkiNameImport();
        out.contours << catalogue.marked;
    }
    return out;
}

QString AbrPathOf(const QString& topPath) {
    const QString exact = topPath.left(topPath.size() - 3) + QStringLiteral("abr");
    if (QFileInfo(exact).isFile()) return exact;
    const QFileInfo info(exact);
    const QStringList found = info.dir().entryList({info.fileName()}, QDir::Files);
    for (const QString& f : found)
        if (f.compare(info.fileName(), Qt::CaseInsensitive) == 0) return info.dir().filePath(f);
    // entryList's name filter already ignores case on most systems; look further when it did not.
    const QStringList all = info.dir().entryList(QDir::Files);
    for (const QString& f : all)
        if (f.compare(info.fileName(), Qt::CaseInsensitive) == 0) return info.dir().filePath(f);
    return QString();
}

}  // namespace Exchange
