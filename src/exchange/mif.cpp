#include "exchange/mif.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/numbers.h"
#include "exchange/coordinate_range.h"
#include "exchange/exchange_text.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"

namespace {

const QRegularExpression& MifBlanks() {
    static const QRegularExpression re(QStringLiteral("[ \\t]+"));
    return re;
}

QStringList MifTokens(const QString& line) { return line.trimmed().split(MifBlanks(), Qt::SkipEmptyParts); }

// The first word of a trimmed line, in capitals.
QString MifKeyword(const QString& line) {
    const qsizetype end = line.indexOf(MifBlanks());
    return (end < 0 ? line : line.left(end)).toUpper();
}

}  // namespace

namespace Exchange {

QString MidPathOf(const QString& mifPath) {
    const QFileInfo fi(mifPath);
    const QString stem = fi.completeBaseName();
    const QDir dir = fi.absoluteDir();
    for (const QString& e : dir.entryList({stem + QStringLiteral(".*")}, QDir::Files))
        if (QFileInfo(e).completeBaseName() == stem && QFileInfo(e).suffix().compare(QStringLiteral("mid"), Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return mifPath.left(mifPath.size() - 3) + QStringLiteral("mid");
}

}  // namespace Exchange

void tavMIF::Fail(qsizetype i, const QString& what) const {
    Servis::Raise(Err::TypeMismatch, QStringLiteral("Файл ") + fileName_ + QStringLiteral(", строка ") + QString::number(i + 1) +
                                         QStringLiteral(": ") + what);
}

QString tavMIF::Line(qsizetype i) const {
    if (i >= lines_.size()) Fail(lines_.size() - 1, QStringLiteral("файл оканчивается внутри объекта"));
    return lines_.at(i).trimmed();
}

qint32 tavMIF::Count(const QString& text, qsizetype i) const {
    qint32 v = 0;
    if (!Servis::IsLongText(text.trimmed(), v))
        Fail(i, QStringLiteral("число \"") + text.trimmed() + QStringLiteral("\" не является количеством"));
    return v;
}

std::shared_ptr<tavTochka> tavMIF::GetTochka(const QString& text, qint32 number) {
    const QStringList t = MifTokens(text);
    if (t.size() != 2) return nullptr;
    double x = 0, y = 0;
    if (!Exchange::CoordinateNumber(t.at(0), y) || !Exchange::CoordinateNumber(t.at(1), x)) return nullptr;
    auto p = std::make_shared<tavTochka>();
    p->X = x;
    p->Y = y;
    p->SetNameImport(QString::number(number));
    return p;
}

std::shared_ptr<tavTochka> tavMIF::Coordinate(qsizetype i, qint32 number) {
    auto p = GetTochka(Line(i), number);
    if (!p) Fail(i, QStringLiteral("вместо пары координат \"") + lines_.at(i).trimmed() + u'"');
    Check(*p);
    return p;
}

void tavMIF::Check(const tavTochka& p) {
    if (!Exchange::PlaneInRange(p.X, p.Y)) outOfRange_ = true;
}

QString tavMIF::GetNameFromMID(const QString& strMID, const QString& strDelimeter) {
    const QStringList cols = strMID.split(strDelimeter);
    if (nameColumn_ < 0) {
        for (qsizetype c = 0; c < cols.size(); ++c) {
            QString v = cols.at(c);
            v.remove(u'"');
            bool ok = false;
            Servis::TestKNFormat(v, 3, ok);
            if (ok && !v.trimmed().isEmpty()) {
                nameColumn_ = c;
                break;
            }
        }
    }
    if (nameColumn_ < 0 || nameColumn_ >= cols.size()) return cols.value(0);
    QString v = cols.at(nameColumn_);
    v.remove(u'"');
    return v;
}

void tavMIF::ReadMID(const QString& strFileName) {
    const QString text = Exchange::ReadTextFile(Exchange::MidPathOf(strFileName), &mid_);
    IsMID = !text.isEmpty();
}

bool tavMIF::ReadObject(qsizetype& i, const QString& name) {
    const QString line = lines_.at(i).trimmed();
    const QString key = MifKeyword(line);
    if (!data_) {
        if (key == QStringLiteral("DELIMITER")) {
            const qsizetype q = line.indexOf(u'"', 9);
            if (q >= 0 && q + 1 < line.size()) delimiter_ = line.mid(q + 1, 1);
        } else if (key == QStringLiteral("DATA")) {
            data_ = true;
        }
        return false;
    }
    auto newContour = [&name](qint32 kind) {
        auto c = std::make_shared<tavPolygon>();
        c->SetTipPod(kind);
        c->Name = name;
        return c;
    };
    const QStringList tokens = MifTokens(line);
    if (key == QStringLiteral("REGION")) {
        if (tokens.size() < 2) Fail(i, QStringLiteral("нет числа контуров"));
        const qint32 rings = Count(tokens.at(1), i);
        // The first outer ring of this Region is the one its holes lie in.
        std::shared_ptr<tavPolygon> outer;
        for (qint32 r = 0; r < rings; ++r) {
            ++i;
            const qint32 m = Count(Line(i), i);
            auto c = newContour(20);
            for (qint32 k = 1; k <= m; ++k) {
                ++i;
                auto p = Coordinate(i, k);
                // The ring's repeated first point closes it and is not a point of its own.
                if (k == m && k > 1) {
                    const auto& first = *c->objTochki->Item(1);
                    if (first.X == p->X && first.Y == p->Y) break;
                }
                c->AddObjTochka(p);
            }
            if (c->objTochki->Count() == 0 || outOfRange_) continue;  // a Region out of range is left out whole
            c->KalkMaxMin(true);
            if (outer) {
                std::shared_ptr<tavTochka> test;
                if (c->collLabels && !c->collLabels->isEmpty()) {
                    test = c->collLabels->Item(1);
                } else {
                    double d = c->dirrVynos(1) + 180;
                    test = Zadachi::PolarTochka(*c->objTochki->Item(1), d, 0.004);
                }
                if (outer->IsPointInPolygonGeo(*test)) c->SetTipPod(30);
            }
            polygons << c;
            if (!outer && c->TipPod != 30) outer = c;
        }
        return true;
    }
    if (key == QStringLiteral("PLINE")) {
        qint32 sections = 1;
        bool countOnLine = false;
        if (tokens.size() >= 2 && tokens.at(1).toUpper() == QStringLiteral("MULTIPLE")) {
            if (tokens.size() < 3) Fail(i, QStringLiteral("нет числа частей"));
            sections = Count(tokens.at(2), i);
        } else if (tokens.size() >= 2) {
            countOnLine = true;
        }
        for (qint32 s = 0; s < sections; ++s) {
            const qint32 m = countOnLine ? Count(tokens.at(1), i) : (++i, Count(Line(i), i));
            auto c = newContour(82);
            for (qint32 k = 1; k <= m; ++k) c->AddObjTochka(Coordinate(++i, k));
            if (c->objTochki->Count() > 0) polygons << c;
        }
        return true;
    }
    if (key == QStringLiteral("LINE")) {
        if (tokens.size() != 5) Fail(i, QStringLiteral("линия задается четырьмя числами"));
        auto c = newContour(82);
        for (int k = 0; k < 2; ++k) {
            auto p = GetTochka(tokens.at(1 + 2 * k) + u' ' + tokens.at(2 + 2 * k), k + 1);
            if (!p) Fail(i, QStringLiteral("координаты линии не являются числами"));
            Check(*p);
            c->AddObjTochka(p);
        }
        polygons << c;
        return true;
    }
    if (key == QStringLiteral("POINT")) {
        if (tokens.size() >= 3) {
            auto p = GetTochka(tokens.at(1) + u' ' + tokens.at(2), 1);
            if (!p) Fail(i, QStringLiteral("координаты точки не являются числами"));
            Check(*p);
            p->SetName(name);
            auto c = newContour(92);
            c->AddObjTochka(p);
            polygons << c;
        }
        return true;
    }
    if (key == QStringLiteral("ARC") || key == QStringLiteral("TEXT")) {
        ++i;
        return true;
    }
    if (key == QStringLiteral("RECT") || key == QStringLiteral("ROUNDRECT") || key == QStringLiteral("ELLIPSE")) {
        if (tokens.size() < 5) Fail(i, QStringLiteral("прямоугольник задается четырьмя числами"));
        const auto c1 = GetTochka(tokens.at(1) + u' ' + tokens.at(2), 1);
        const auto c3 = GetTochka(tokens.at(3) + u' ' + tokens.at(4), 3);
        if (!c1 || !c3) Fail(i, QStringLiteral("координаты прямоугольника не являются числами"));
        Check(*c1);
        Check(*c3);
        if (outOfRange_) return true;
        auto c = newContour(20);
        c->AddObjTochka(c1);
        c->AddTochka(QStringLiteral("2"), c1->X, c3->Y, true, QStringLiteral("-"), QStringLiteral("-"), 0);
        c->AddObjTochka(c3);
        c->AddTochka(QStringLiteral("4"), c3->X, c1->Y, true, QStringLiteral("-"), QStringLiteral("-"), 0);
        polygons << c;
        return true;
    }
    return key == QStringLiteral("NONE");
}

void tavMIF::TextImport(const QString& strFileName, const QStringList& arrText) {
    fileName_ = QFileInfo(strFileName).fileName();
    lines_ = arrText;
    ReadMID(strFileName);
    qsizetype k = 0;
    QString name;
    const qsizetype last = lines_.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        if (IsMID && data_) {
            if (k >= mid_.size()) {
                // Only an object line needs a row; a leftover line reads as nothing.
                const QString key = MifKeyword(lines_.at(i).trimmed());
                static const QStringList objects = {
                    QStringLiteral("REGION"), QStringLiteral("PLINE"), QStringLiteral("LINE"), QStringLiteral("POINT"),
                    QStringLiteral("ARC"), QStringLiteral("TEXT"), QStringLiteral("RECT"), QStringLiteral("ROUNDRECT"),
                    QStringLiteral("ELLIPSE"), QStringLiteral("NONE")};
                if (objects.contains(key))
                    Fail(i, QStringLiteral("в файле MID ") + QString::number(mid_.size()) +
                                QStringLiteral(" строк, а объектов больше"));
            } else if (!mid_.at(k).trimmed().isEmpty()) {
                name = GetNameFromMID(mid_.at(k).trimmed(), delimiter_);
            }
        }
        // An object with a coordinate out of range is read to its end and left out whole.
        const qsizetype before = polygons.size();
        outOfRange_ = false;
        const bool object = ReadObject(i, name);
        if (outOfRange_) {
            polygons.resize(before);
            Skipped.Add(name, k + 1);
        }
        if (object) ++k;
        if (Progress && last > 0) Progress(int(i * 100 / last));
    }
}
