// Images, aligned dimensions with the blocks we draw for them, template blocks, and the
// paper-size copies of callout sheets.

#include "cad/cad_entities.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <cmath>

#include "common/numbers.h"
#include "common/project_state.h"
#include "platform/chosen_image.h"
#include "platform/error.h"

namespace cad {

namespace {

using dxf::Pair;
using dxf::Record;

Record Rec(std::initializer_list<std::pair<int, QByteArray>> pairs) {
    Record r;
    for (const auto& [code, value] : pairs) {
        Pair p;
        p.code = code;
        p.set(value);
        r.pairs.push_back(p);
    }
    return r;
}

void Add(Record& r, int code, const QByteArray& value) {
    Pair p;
    p.code = code;
    p.set(value);
    r.pairs.push_back(p);
}
void Add(Record& r, int code, double value) { Add(r, code, dxf::Number(value)); }
void AddPoint(Record& r, int code, Point p) {
    Add(r, code, p.x);
    Add(r, code + 10, p.y);
    Add(r, code + 20, 0.0);
}

QByteArray HandleAt(const dxf::Document& doc, qsizetype i) { return dxf::Document::Handle(doc.records()[size_t(i)]); }

QByteArray ModelSpaceRecord(const CadDocument& doc) {
    const qsizetype ms = doc.dxf().TableEntry("BLOCK_RECORD", QStringLiteral("*Model_Space"));
    return ms < 0 ? QByteArray() : HandleAt(doc.dxf(), ms);
}

// Appends a record at the end of model space (ENTITIES).
void AppendEntity(CadDocument& doc, Record r) {
    doc.dxf().Insert(doc.dxf().Section("ENTITIES")->second, std::move(r));
}

void RaiseCount(Record& table) {
    const qsizetype c = table.find(70);
    if (c < 0) return;
    const auto n = dxf::ToInt(table.pairs[size_t(c)].value());
    table.pairs[size_t(c)].set(QByteArray::number((n ? *n : 0) + 1));
}

// The DICTIONARY of the root dictionary's entry, made when missing; answers its record index.
qsizetype NamedDictionary(CadDocument& doc, const char* name) {
    dxf::Document& d = doc.dxf();
    const auto objects = d.Section("OBJECTS");
    if (!objects) throw AppError(Err::InvalidCall, QStringLiteral("В чертеже ") + d.fileName() + QStringLiteral(" нет раздела OBJECTS"));
    const qsizetype root = objects->first;
    Record& rootDict = d.records()[size_t(root)];
    for (size_t i = 1; i + 1 < rootDict.pairs.size(); ++i) {
        if (rootDict.pairs[i].code == 3 && rootDict.pairs[i].value().trimmed() == name) {
            const qsizetype found = doc.Find(rootDict.pairs[i + 1].value());
            if (found >= 0) return found;
        }
    }
    const QByteArray h = d.NewHandle();
    Add(rootDict, 3, QByteArray(name));
    Add(rootDict, 350, h);
    Record dict = Rec({{0, "DICTIONARY"}, {5, h}, {330, HandleAt(d, root)}, {100, "AcDbDictionary"}, {281, "1"}});
    const qsizetype at = d.Section("OBJECTS")->second;
    d.Insert(at, std::move(dict));
    return at;
}

void EnsureClass(dxf::Document& d, const char* dxfName, const char* cppName, int flags) {
    const auto classes = d.Section("CLASSES");
    if (!classes) return;
    for (qsizetype i = classes->first; i < classes->second; ++i) {
        if (d.records()[size_t(i)].raw(1).trimmed() == dxfName) return;
    }
    d.Insert(classes->second, Rec({{0, "CLASS"},
                                   {1, dxfName},
                                   {2, cppName},
                                   {3, "ISM"},
                                   {90, QByteArray::number(flags)},
                                   {280, "0"},
                                   {281, QByteArray(dxfName) == "IMAGE" ? "1" : "0"}}));
}

}  // namespace

// ---- Blocks -------------------------------------------------------------------------------------

QByteArray EnsureBlock(CadDocument& doc, const QString& name, int flags) {
    dxf::Document& d = doc.dxf();
    if (const qsizetype found = d.TableEntry("BLOCK_RECORD", name); found >= 0) return HandleAt(d, found);
    const qsizetype table = d.Table("BLOCK_RECORD");
    if (table < 0) throw AppError(Err::InvalidCall, QStringLiteral("В чертеже ") + d.fileName() + QStringLiteral(" нет таблицы блоков"));
    const QByteArray br = d.NewHandle();
    const QByteArray n = d.encode(name);
    qsizetype end = table + 1;
    while (!d.records()[size_t(end)].is("ENDTAB")) ++end;
    d.Insert(end, Rec({{0, "BLOCK_RECORD"},
                       {5, br},
                       {330, HandleAt(d, table)},
                       {100, "AcDbSymbolTableRecord"},
                       {100, "AcDbBlockTableRecord"},
                       {2, n},
                       {340, "0"},
                       {70, "0"},
                       {280, "1"},
                       {281, "0"}}));
    RaiseCount(d.records()[size_t(table)]);
    const qsizetype at = d.Section("BLOCKS")->second;
    d.Insert(at, Rec({{0, "ENDBLK"}, {5, d.NewHandle()}, {330, br}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}}));
    d.Insert(at, Rec({{0, "BLOCK"},
                      {5, d.NewHandle()},
                      {330, br},
                      {100, "AcDbEntity"},
                      {8, "0"},
                      {100, "AcDbBlockBegin"},
                      {2, n},
                      {70, QByteArray::number(flags)},
                      {10, "0.0"},
                      {20, "0.0"},
                      {30, "0.0"},
                      {3, n},
                      {1, ""}}));
    return br;
}

void MoveIntoBlock(CadDocument& doc, const std::vector<QByteArray>& entities, const QString& block) {
    dxf::Document& d = doc.dxf();
    const qsizetype brAt = d.TableEntry("BLOCK_RECORD", block);
    if (brAt < 0 || entities.empty()) return;
    const QByteArray br = HandleAt(d, brAt);
    const QSet<QByteArray> wanted(entities.begin(), entities.end());
    // One walk: the entities (with their vertices) taken out in drawing order, the rest kept.
    auto& rs = d.records();
    std::vector<Record> kept, moved;
    kept.reserve(rs.size());
    bool taking = false;
    for (Record& r : rs) {
        if (IsSubRecord(r)) {
            (taking ? moved : kept).push_back(std::move(r));
            continue;
        }
        taking = wanted.contains(dxf::Document::Handle(r));
        if (taking) SetOwner(r, br);
        (taking ? moved : kept).push_back(std::move(r));
    }
    if (moved.empty()) return;
    rs = std::move(kept);
    const auto blocks = d.Section("BLOCKS");
    qsizetype at = -1;
    for (qsizetype k = blocks->first; k < blocks->second; ++k) {
        if (rs[size_t(k)].is("ENDBLK") && Owner(rs[size_t(k)]) == br) at = k;
    }
    d.records().insert(d.records().begin() + at, std::make_move_iterator(moved.begin()),
                       std::make_move_iterator(moved.end()));
}

QByteArray AddBlockRef(CadApplication& app, CadDocument& doc, const QString& layer, const QString& block, Point at,
                       double scale, std::vector<dxf::Record>* aside) {
    if (doc.dxf().TableEntry("BLOCK_RECORD", block) < 0) {
        app.Remark(QStringLiteral("В шаблоне ") + doc.Name() + QStringLiteral(" нет блока «") + block + QStringLiteral("»"));
        return {};
    }
    if (aside) {
        aside->push_back(dxf::MakeInsert(doc.dxf(), layer, block, {at.x, at.y, 0}, scale, scale));
        return dxf::Document::Handle(aside->back());
    }
    const qsizetype i = dxf::AddInsert(doc.dxf(), layer, block, {at.x, at.y, 0}, scale, scale);
    return HandleAt(doc.dxf(), i);
}

// ---- Images -------------------------------------------------------------------------------------

QByteArray AddRaster(CadDocument& doc, const QString& layer, const QString& picture, Point insertion, double width) {
    // A picture placed in a drawing: a photograph or a scan, never near this.
    constexpr qint64 kPictureMost = qint64(256) << 20;
    platform::ChosenImage opened(picture, kPictureMost);
    QImageReader& reader = opened.reader();
    const QSize px = reader.size();
    if (!px.isValid() || px.isEmpty()) {
        throw AppError(Err::FileNotFound, QStringLiteral("Не удаётся прочитать рисунок ") + QFileInfo(picture).fileName());
    }
    dxf::Document& d = doc.dxf();
    EnsureClass(d, "IMAGE", "AcDbRasterImage", 127);
    EnsureClass(d, "IMAGEDEF", "AcDbRasterImageDef", 0);
    EnsureClass(d, "IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", 1);
    dxf::EnsureLayer(d, layer);
    const qsizetype dictAt = NamedDictionary(doc, "ACAD_IMAGE_DICT");
    const QByteArray dict = HandleAt(d, dictAt);
    const QByteArray image = d.NewHandle();
    const QByteArray def = d.NewHandle();
    const QByteArray reactor = d.NewHandle();
    const QString stem = QFileInfo(picture).completeBaseName();
    Add(d.records()[size_t(dictAt)], 3, d.encode(stem));
    Add(d.records()[size_t(dictAt)], 350, def);
    const double pixel = width / px.width();
    Record e = Rec({{0, "IMAGE"}, {5, image}, {330, ModelSpaceRecord(doc)}, {100, "AcDbEntity"}, {8, d.encode(layer)},
                    {100, "AcDbRasterImage"}, {90, "0"}});
    AddPoint(e, 10, insertion);
    AddPoint(e, 11, {pixel, 0});
    AddPoint(e, 12, {0, pixel});
    Add(e, 13, double(px.width()));
    Add(e, 23, double(px.height()));
    Add(e, 340, def);
    Add(e, 70, QByteArray("7"));
    Add(e, 280, QByteArray("0"));
    Add(e, 281, QByteArray("50"));
    Add(e, 282, QByteArray("50"));
    Add(e, 283, QByteArray("0"));
    Add(e, 360, reactor);
    Add(e, 71, QByteArray("1"));
    Add(e, 91, QByteArray("2"));
    Add(e, 14, -0.5);
    Add(e, 24, -0.5);
    Add(e, 14, px.width() - 0.5);
    Add(e, 24, px.height() - 0.5);
    AppendEntity(doc, std::move(e));
    const qsizetype at = d.Section("OBJECTS")->second;
    d.Insert(at, Rec({{0, "IMAGEDEF_REACTOR"}, {5, reactor}, {330, image}, {100, "AcDbRasterImageDefReactor"}, {90, "2"},
                      {330, image}}));
    Record imageDef = Rec({{0, "IMAGEDEF"}, {5, def}, {102, "{ACAD_REACTORS"}, {330, dict}, {330, reactor}, {102, "}"},
                           {330, dict}, {100, "AcDbRasterImageDef"}, {90, "0"}, {1, d.encode(picture)}});
    Add(imageDef, 10, double(px.width()));
    Add(imageDef, 20, double(px.height()));
    Add(imageDef, 11, 1.0);
    Add(imageDef, 21, 1.0);
    Add(imageDef, 280, QByteArray("1"));
    Add(imageDef, 281, QByteArray("0"));
    d.Insert(at, std::move(imageDef));
    return image;
}

// ---- Dimensions ---------------------------------------------------------------------------------

QByteArray AddDimAligned(CadDocument& doc, const QString& layer, const DimSpec& s) {
    dxf::Document& d = doc.dxf();
    const double dx = s.p2.x - s.p1.x, dy = s.p2.y - s.p1.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0)) {
        throw AppError(Err::InvalidCall, QStringLiteral("Размер между совпадающими точками"));
    }
    const Point u{dx / length, dy / length};
    const Point n{-u.y, u.x};
    const double offset = (s.textPosition.x - s.p1.x) * n.x + (s.textPosition.y - s.p1.y) * n.y;
    const Point a1{s.p1.x + n.x * offset, s.p1.y + n.y * offset};
    const Point a2{s.p2.x + n.x * offset, s.p2.y + n.y * offset};
    const double asz = s.arrowSize * s.scale;
    const double txt = s.textHeight * s.scale;
    const double side = offset < 0 ? -1 : 1;
    const double beyond = asz / 2;

    // The block drawn first, in model space, then moved into "*D<n>".
    QString name;
    for (int k = 1;; ++k) {
        name = QStringLiteral("*D%1").arg(k);
        if (d.TableEntry("BLOCK_RECORD", name) < 0) break;
    }
    EnsureBlock(doc, name, 1);
    std::vector<QByteArray> parts;
    const auto line = [&](Point a, Point b) {
        if (std::hypot(b.x - a.x, b.y - a.y) <= 0) return;
        parts.push_back(HandleAt(d, dxf::AddLine(d, QStringLiteral("0"), {a.x, a.y, 0}, {b.x, b.y, 0})));
    };
    if (!s.suppressExt1 && offset != 0) line(s.p1, {a1.x + n.x * side * beyond, a1.y + n.y * side * beyond});
    if (!s.suppressExt2 && offset != 0) line(s.p2, {a2.x + n.x * side * beyond, a2.y + n.y * side * beyond});
    const Point mid{(a1.x + a2.x) / 2, (a1.y + a2.y) / 2};
    if (!s.suppressLine1 && !s.suppressLine2) line(a1, a2);
    else if (!s.suppressLine1) line(a1, mid);
    else if (!s.suppressLine2) line(mid, a2);
    const auto arrow = [&](Point tip, double direction) {
        const Point base{tip.x + u.x * asz * direction, tip.y + u.y * asz * direction};
        const Point b1{base.x + n.x * asz / 6, base.y + n.y * asz / 6};
        const Point b2{base.x - n.x * asz / 6, base.y - n.y * asz / 6};
        const QByteArray h = d.NewHandle();
        Record solid = Rec({{0, "SOLID"}, {5, h}, {330, ModelSpaceRecord(doc)}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbTrace"}});
        AddPoint(solid, 10, tip);
        AddPoint(solid, 11, b1);
        AddPoint(solid, 12, b2);
        AddPoint(solid, 13, b2);
        AppendEntity(doc, std::move(solid));
        parts.push_back(h);
    };
    if (s.arrowhead1 == 0) arrow(a1, 1);
    if (s.arrowhead2 == 0) arrow(a2, -1);
    // The text: centred above the line, upright.
    double angle = std::atan2(u.y, u.x) * 180 / M_PI;
    Point up = n;
    if (angle > 90 || angle <= -90) {
        angle += angle > 0 ? -180 : 180;
        up = {-n.x, -n.y};
    }
    const QString text = s.textOverride.isEmpty() ? Servis::Format(length, QStringLiteral("0.00")) : s.textOverride;
    const Point textAt{mid.x + up.x * txt / 2, mid.y + up.y * txt / 2};
    if (!text.trimmed().isEmpty()) {
        dxf::TextSpec t;
        t.text = text;
        t.x = textAt.x;
        t.y = textAt.y;
        t.height = txt;
        t.alignment = 13;
        t.rotate = angle;
        t.style = QStringLiteral("Вемора");
        parts.push_back(HandleAt(d, dxf::AddText(d, QStringLiteral("0"), t)));
    }
    MoveIntoBlock(doc, parts, name);

    // The DIMENSION itself, with its switches in the DSTYLE extended data.
    dxf::EnsureLayer(d, layer);
    const QByteArray h = d.NewHandle();
    const QString style = d.TableEntry("DIMSTYLE", QStringLiteral("Вемора")) >= 0 ? QStringLiteral("Вемора") : QStringLiteral("Standard");
    Record e = Rec({{0, "DIMENSION"}, {5, h}, {330, ModelSpaceRecord(doc)}, {100, "AcDbEntity"}, {8, d.encode(layer)},
                    {100, "AcDbDimension"}, {2, d.encode(name)}});
    AddPoint(e, 10, a2);
    AddPoint(e, 11, textAt);
    Add(e, 70, QByteArray("33"));
    Add(e, 71, QByteArray("8"));
    Add(e, 42, length);
    if (!s.textOverride.isEmpty()) Add(e, 1, d.encode(s.textOverride));
    Add(e, 3, d.encode(style));
    Add(e, 100, QByteArray("AcDbAlignedDimension"));
    AddPoint(e, 13, s.p1);
    AddPoint(e, 14, s.p2);
    Add(e, 1001, QByteArray("ACAD"));
    Add(e, 1000, QByteArray("DSTYLE"));
    Add(e, 1002, QByteArray("{"));
    const auto real = [&](int var, double v) {
        Add(e, 1070, QByteArray::number(var));
        Add(e, 1040, v);
    };
    const auto flag = [&](int var, int v) {
        Add(e, 1070, QByteArray::number(var));
        Add(e, 1070, QByteArray::number(v));
    };
    real(140, s.textHeight);
    real(41, s.arrowSize);
    real(40, s.scale);
    flag(75, s.suppressExt1 ? 1 : 0);
    flag(76, s.suppressExt2 ? 1 : 0);
    flag(281, s.suppressLine1 ? 1 : 0);
    flag(282, s.suppressLine2 ? 1 : 0);
    if (s.arrowhead1 == 19 || s.arrowhead2 == 19) {
        const QByteArray none = EnsureBlock(doc, QStringLiteral("_NONE"));
        flag(173, 1);
        for (const auto& [var, type] : {std::pair{343, s.arrowhead1}, std::pair{344, s.arrowhead2}}) {
            if (type != 19) continue;
            Add(e, 1070, QByteArray::number(var));
            Add(e, 1005, none);
        }
    }
    Add(e, 1002, QByteArray("}"));
    AppendEntity(doc, std::move(e));
    return h;
}

// ---- Paper-size copies --------------------------------------------------------------------------

std::vector<QByteArray> AddAnnotative(CadDocument& doc, const QByteArray& entity, Point anchor) {
    std::vector<QByteArray> copies;
    if (!Servis::project().blnVynoska) return copies;
    const qsizetype source = doc.Find(entity);
    if (source < 0) return copies;
    for (const QString& layout : doc.Layouts().mid(1)) {
        for (const QByteArray& vh : doc.DrawingViewports(layout)) {
            const Viewport v = doc.ViewportOf(vh);
            if (!(v.viewHeight > 0) || !(v.height > 0)) continue;
            const double k = v.height / v.viewHeight;
            const double halfW = v.width / k / 2, halfH = v.viewHeight / 2;
            if (std::abs(anchor.x - v.viewCentre.x) > halfW || std::abs(anchor.y - v.viewCentre.y) > halfH) continue;
            const QByteArray h = doc.dxf().NewHandle();
            Record copy = FreshCopy(doc.dxf().records()[size_t(doc.Find(entity))], h);
            // The anchor goes through the viewport; the entity's points keep their paper-millimetre
            // offsets from it.
            const Point sheet{v.centre.x + (anchor.x - v.viewCentre.x) * k, v.centre.y + (anchor.y - v.viewCentre.y) * k};
            for (Pair& p : copy.pairs) {
                if (p.code >= 10 && p.code <= 18) {
                    p.set(dxf::Number(sheet.x + dxf::ToDouble(p.value()).value_or(0) - anchor.x));
                } else if (p.code >= 20 && p.code <= 28) {
                    p.set(dxf::Number(sheet.y + dxf::ToDouble(p.value()).value_or(0) - anchor.y));
                }
            }
            AppendEntity(doc, std::move(copy));
            doc.MoveToPaperSpace(h, layout);
            copies.push_back(h);
        }
    }
    if (!copies.empty()) doc.Delete(entity);
    return copies;
}

}  // namespace cad
