// The entities of the active layout as plain geometry, and the entities the drawings create.

#include "cad/dxf/dxf_entities.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/error.h"

namespace dxf {

namespace {

// The pairs of a record being made; subclass markers are left out for R12. The values go one
// after another into one buffer that the document keeps when the record is made, and the pairs'
// values are views into it: a record is one buffer, not one per pair. Fixed texts (types,
// subclass markers, a zero) are views of the program's own literals, not copied.
class Builder {
public:
    explicit Builder(Document& doc) : doc_(doc), subclasses_(doc.hasSubclasses()) {}
    Builder& add(int code, const QByteArray& value) { return add(code, value.constData(), value.size()); }
    // A literal: it stays as long as the program, so the pair views it where it stands.
    Builder& literal(int code, const char* text) {
        spans_.push_back({code, 0, qsizetype(std::strlen(text)), text});
        return *this;
    }
    Builder& add(int code, double value) {
        // Every point of a flat drawing has its zero height.
        if (value == 0 && !std::signbit(value)) return literal(code, "0.0");
        // A point's coordinates come again in the next entities (a side's end is the next side's
        // start and its mark's place), a text's height and a mark's scale in every one: the text
        // of a value is made once while the document remembers it.
        return kept(code, doc_.KeepNumber(value));
    }
    Builder& addInt(int code, qint64 value) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, value);
        return add(code, buf, r.ptr - buf);
    }
    // A text in the document's encoding.
    Builder& addText(int code, const QString& text) {
        begin(code);
        const qsizetype at = bytes_.size();
        bytes_.resize(at + text.size());
        if (!doc_.encodePlain(text, bytes_.data() + at)) {
            bytes_.resize(at);
            const QByteArray encoded = doc_.encode(text);
            bytes_.append(encoded.constData(), encoded.size());
        }
        return end();
    }
    // Bytes the document keeps (Document::KeepText): viewed where they stand.
    Builder& kept(int code, QByteArrayView bytes) {
        spans_.push_back({code, 0, bytes.size(), bytes.data()});
        return *this;
    }
    Builder& subclass(const char* name) { return subclasses_ ? literal(100, name) : *this; }
    // The record is an entity of model space (Start made it).
    Builder& entity() {
        entity_ = true;
        return *this;
    }
    Builder& owner(const QByteArray& handle) { return subclasses_ && !handle.isEmpty() ? add(330, handle) : *this; }
    // The owner as Document::Handle gives the record's handle (its blanks dropped, in capitals),
    // written without a text of its own.
    Builder& ownerOf(const Record* record) {
        if (!subclasses_ || !record) return *this;
        const qsizetype at = record->find(record->is("DIMSTYLE") ? 105 : 5);
        if (at < 0) return *this;
        const QByteArrayView v = record->pairs[size_t(at)].bytes();
        qsizetype b = 0, e = v.size();
        while (b < e && (v[b] == ' ' || v[b] == '\t')) ++b;
        while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t')) --e;
        if (b == e) return *this;
        begin(330);
        for (qsizetype i = b; i < e; ++i) bytes_.append(v[i] >= 'a' && v[i] <= 'z' ? char(v[i] - 'a' + 'A') : v[i]);
        return end();
    }
    // A fresh handle (5), when the file keeps them.
    Builder& handle() {
        char buf[16];
        const qsizetype n = doc_.NewHandle(buf);
        return n > 0 ? add(5, buf, n) : *this;
    }
    Builder& point(int code, const Vertex& v) { return add(code, v.x).add(code + 10, v.y).add(code + 20, v.z); }
    Record record() && {
        // The pairs in the document's store right after their values.
        const char* kept = doc_.Keep(bytes_.constData(), bytes_.size());
        Pair* room = doc_.KeepPairs(spans_.size());
        for (qsizetype i = 0; i < spans_.size(); ++i)
            new (room + i) Pair(Pair::Viewing(spans_[i].literal ? spans_[i].literal : kept + spans_[i].from, spans_[i].size,
                                              spans_[i].code));
        Record r;
        r.pairs = Pairs::InKeptRoom(room, size_t(spans_.size()), entity_);
        return r;
    }

private:
    struct Span {
        int code;
        qsizetype from;
        qsizetype size;
        const char* literal = nullptr;  // the value's own place (literal), else at `from` in bytes_
    };
    Document& doc_;
    bool subclasses_;
    bool entity_ = false;
    QVarLengthArray<char, 640> bytes_;
    QVarLengthArray<Span, 32> spans_;

    Builder& add(int code, const char* value, qsizetype size) {
        begin(code);
        bytes_.append(value, size);
        return end();
    }
    void begin(int code) { spans_.push_back({code, bytes_.size(), 0, nullptr}); }
    Builder& end() {
        spans_.back().size = bytes_.size() - spans_.back().from;
        return *this;
    }
};

struct Reader {
    const Document& doc;
    const Record& r;
    Entity& e;
    double at(size_t i) {
        const auto v = ToDouble(r.pairs[i].bytes());
        if (!v || !std::isfinite(*v)) {
            if (!e.bad) e.badLine = doc.LineOf(r.pairs[i]);
            e.bad = true;
            return 0;
        }
        return *v;
    }
    // The point whose X has the code (Y code + 10, Z code + 20), the first of each.
    // A point without its X or its Y marks the entity missing.
    Vertex point(int code) {
        Vertex v;
        bool x = false, y = false;
        for (size_t i = 1; i < r.pairs.size(); ++i) {
            const int c = r.pairs[i].code;
            if (c == code && !x) {
                v.x = at(i);
                x = true;
            } else if (c == code + 10 && !y) {
                v.y = at(i);
                y = true;
            } else if (c == code + 20) {
                v.z = at(i);
            }
        }
        if (!x || !y) e.missing = true;
        return v;
    }
    double value(int code, double fallback) {
        const qsizetype i = r.find(code);
        return i < 0 ? fallback : at(size_t(i));
    }
};

qint64 flags(const Record& r) {
    const auto v = ToInt(r.raw(70));
    return v ? *v : 0;
}

// Model space's BLOCK_RECORD, or null.
const Record* ModelSpaceRecord(const Document& doc) {
    if (!doc.hasSubclasses()) return nullptr;
    const qsizetype i = doc.TableEntry("BLOCK_RECORD", QStringLiteral("*Model_Space"));
    return i < 0 ? nullptr : &doc.records()[size_t(i)];
}

qsizetype Append(Document& doc, Record r) {
    const auto s = doc.Section("ENTITIES");
    if (!s) throw AppError(Err::InvalidCall, QStringLiteral("В чертеже ") + doc.fileName() + QStringLiteral(" нет раздела ENTITIES"));
    doc.Insert(s->second, std::move(r));
    return s->second;
}

// The start of an entity: type (a literal), handle, owner, the entity subclass and the layer.
Builder Start(Document& doc, const char* type, const QString& layer) {
    EnsureLayer(doc, layer);
    Builder b(doc);
    // The layer's name is encoded and kept once for all the entities on it.
    b.entity().literal(0, type).handle().ownerOf(ModelSpaceRecord(doc)).subclass("AcDbEntity").kept(8, doc.KeepText(layer));
    return b;
}

void RequireVersion(const Document& doc, const char* what) {
    if (doc.versionNumber() < 1012) {
        throw AppError(Err::InvalidCall, QStringLiteral("Чертёж ") + doc.fileName() + QStringLiteral(" версии ") +
                                             doc.version() + QStringLiteral(" не знает объектов ") +
                                             QString::fromLatin1(what));
    }
}

}  // namespace

EntityWalk::EntityWalk(const Document& doc) : doc_(doc) {
    const auto s = doc.Section("ENTITIES");
    if (!s) return;
    next_ = s->first;
    end_ = s->second;
    const auto tile = ToInt(doc.HeaderValue("$TILEMODE", 70));
    paper_ = tile && *tile == 0;
    // Counted in a walk of the records alone: no entity is read for it.
    const auto& rs = doc.records();
    for (qsizetype i = next_, last = 0; Locate(i, last); i = last + 1) {
        ++count_;
        const Record& r = rs[size_t(i)];
        if (r.is("LINE")) {
            points_ += 2;
        } else if (r.is("LWPOLYLINE")) {
            for (const Pair& p : r.pairs) points_ += p.code == 10 ? 1 : 0;
        } else if (r.is("POLYLINE")) {
            points_ += last - i;
        } else if (r.is("POINT") || r.is("CIRCLE")) {
            ++points_;
        }
    }
}

bool EntityWalk::Locate(qsizetype& i, qsizetype& last) const {
    const auto& rs = doc_.records();
    for (; i < end_; ++i) {
        const Record& r = rs[size_t(i)];
        last = i;
        if (r.pairs.front().code != 0) continue;
        if (r.is("POLYLINE")) {
            while (last + 1 < end_ && (rs[size_t(last) + 1].is("VERTEX") || rs[size_t(last) + 1].is("SEQEND"))) {
                ++last;
                if (rs[size_t(last)].is("SEQEND")) break;
            }
        } else if (r.is("VERTEX") || r.is("SEQEND") || r.is("ATTRIB")) {
            continue;
        }
        const auto space = ToInt(r.raw(67));
        const bool onPaper = space && *space == 1;
        if (onPaper == paper_) return true;
        i = last;
    }
    return false;
}

bool EntityWalk::Next() {
    qsizetype i = next_, last = 0;
    if (!Locate(i, last)) {
        next_ = end_;
        return false;
    }
    next_ = last + 1;
    const auto& rs = doc_.records();
    const Record& r = rs[size_t(i)];
    Entity& e = entity_;
    std::vector<Vertex> room = std::move(e.vertices);
    room.clear();
    e = Entity{};
    e.vertices = std::move(room);
    e.type = r.type().trimmed();
    e.line = doc_.LineOf(r.pairs.front());
    Reader rd{doc_, r, e};
    e.normalZ = rd.value(230, 1);
    if (r.is("LWPOLYLINE")) {
        e.kind = Entity::Kind::LwPolyline;
        e.closed = flags(r) & 1;
        // Each vertex is a 10 followed by its 20; a 20 without its 10 or a 10 without its 20
        // leaves a point unknown.
        bool wantY = false;
        for (size_t p = 1; p < r.pairs.size(); ++p) {
            if (r.pairs[p].code == 10) {
                if (wantY) e.missing = true;
                e.vertices.push_back({rd.at(p), 0, 0});
                wantY = true;
            } else if (r.pairs[p].code == 20) {
                if (!wantY) e.missing = true;
                else e.vertices.back().y = rd.at(p);
                wantY = false;
            }
        }
        if (wantY) e.missing = true;
    } else if (r.is("POLYLINE")) {
        const qint64 f = flags(r);
        e.kind = (f & (16 | 64)) ? Entity::Kind::Other : (f & 8) ? Entity::Kind::Polyline3D : Entity::Kind::Polyline2D;
        e.closed = f & 1;
        if (e.kind != Entity::Kind::Other) {
            for (qsizetype v = i + 1; v <= last; ++v) {
                const Record& vr = rs[size_t(v)];
                if (!vr.is("VERTEX") || (flags(vr) & 16)) continue;
                Reader vrd{doc_, vr, e};
                e.vertices.push_back(vrd.point(10));
            }
        }
    } else if (r.is("LINE")) {
        e.kind = Entity::Kind::Line;
        const Vertex start = rd.point(10), end = rd.point(11);
        e.vertices = {start, end};
    } else if (r.is("POINT")) {
        e.kind = Entity::Kind::Point;
        e.vertices.push_back(rd.point(10));
    } else if (r.is("CIRCLE")) {
        e.kind = Entity::Kind::Circle;
        e.vertices.push_back(rd.point(10));
        e.radius = rd.value(40, 0);
    }
    return true;
}

std::vector<Entity> ActiveLayoutEntities(const Document& doc) {
    std::vector<Entity> out;
    EntityWalk walk(doc);
    out.reserve(size_t(walk.Count()));
    while (walk.Next()) out.push_back(walk.entity());
    return out;
}

qsizetype EnsureLayer(Document& doc, const QString& name, int colour) {
    const qsizetype found = doc.TableEntry("LAYER", name);
    if (found >= 0) return found;
    const qsizetype table = doc.Table("LAYER");
    if (table < 0) throw AppError(Err::InvalidCall, QStringLiteral("В чертеже ") + doc.fileName() + QStringLiteral(" нет таблицы слоёв"));
    qsizetype end = table + 1;
    while (end < qsizetype(doc.records().size()) && !doc.records()[size_t(end)].is("ENDTAB")) ++end;
    const bool continuous = doc.TableEntry("LTYPE", QStringLiteral("Continuous")) >= 0 || doc.hasSubclasses();
    Builder b(doc);
    b.literal(0, "LAYER");
    const QByteArray h = doc.NewHandle();
    if (!h.isEmpty()) b.add(5, h);
    b.owner(Document::Handle(doc.records()[size_t(table)]))
        .subclass("AcDbSymbolTableRecord")
        .subclass("AcDbLayerTableRecord")
        .addText(2, name)
        .addInt(70, 0)
        .addInt(62, colour > 0 ? colour : 7)
        .literal(6, continuous ? "Continuous" : "CONTINUOUS");
    doc.Insert(end, std::move(b).record());
    // The table's entry count (70) follows.
    Record& t = doc.records()[size_t(table)];
    const qsizetype countAt = t.find(70);
    if (countAt >= 0) {
        const auto n = ToInt(t.pairs[size_t(countAt)].bytes());
        t.pairs[size_t(countAt)].set(QByteArray::number((n ? *n : 0) + 1));
    }
    return end;
}

Record MakeLine(Document& doc, const QString& layer, const Vertex& a, const Vertex& b) {
    Builder e = Start(doc, "LINE", layer);
    e.subclass("AcDbLine").point(10, a).point(11, b);
    return std::move(e).record();
}

qsizetype AddLine(Document& doc, const QString& layer, const Vertex& a, const Vertex& b) {
    return Append(doc, MakeLine(doc, layer, a, b));
}

Record MakeLwPolyline(Document& doc, const QString& layer, const std::vector<Vertex>& points, bool closed) {
    RequireVersion(doc, "LWPOLYLINE");
    Builder e = Start(doc, "LWPOLYLINE", layer);
    e.subclass("AcDbPolyline").addInt(90, qint64(points.size())).addInt(70, closed ? 1 : 0);
    for (const Vertex& v : points) e.add(10, v.x).add(20, v.y);
    return std::move(e).record();
}

qsizetype AddLwPolyline(Document& doc, const QString& layer, const std::vector<Vertex>& points, bool closed) {
    return Append(doc, MakeLwPolyline(doc, layer, points, closed));
}

Record MakeCircle(Document& doc, const QString& layer, const Vertex& centre, double radius) {
    Builder e = Start(doc, "CIRCLE", layer);
    e.subclass("AcDbCircle").point(10, centre).add(40, radius);
    return std::move(e).record();
}

qsizetype AddCircle(Document& doc, const QString& layer, const Vertex& centre, double radius) {
    return Append(doc, MakeCircle(doc, layer, centre, radius));
}

Record MakePoint(Document& doc, const QString& layer, const Vertex& at) {
    Builder e = Start(doc, "POINT", layer);
    e.subclass("AcDbPoint").point(10, at);
    return std::move(e).record();
}

qsizetype AddPoint(Document& doc, const QString& layer, const Vertex& at) { return Append(doc, MakePoint(doc, layer, at)); }

std::pair<int, int> TextAlignmentCodes(int alignment) {
    switch (alignment) {
    case 1: return {1, 0};
    case 2: return {2, 0};
    case 3: return {3, 0};
    case 4: return {4, 0};
    case 5: return {5, 0};
    case 6: return {0, 3};
    case 7: return {1, 3};
    case 8: return {2, 3};
    case 9: return {0, 2};
    case 10: return {1, 2};
    case 11: return {2, 2};
    case 12: return {0, 1};
    case 13: return {1, 1};
    case 14: return {2, 1};
    default: return {0, 0};
    }
}

Record MakeText(Document& doc, const QString& layer, const TextSpec& spec) {
    const auto [h, v] = TextAlignmentCodes(spec.alignment);
    const Vertex at{spec.x, spec.y, 0};
    Builder e = Start(doc, "TEXT", layer);
    e.subclass("AcDbText").point(10, at).add(40, spec.height).addText(1, spec.text);
    if (spec.rotate != 0) e.add(50, spec.rotate);
    if (spec.obliqueAngle != 0) e.add(51, spec.obliqueAngle);
    if (!spec.style.isEmpty() && doc.TableEntry("STYLE", spec.style) >= 0) e.addText(7, spec.style);
    if (h != 0) e.addInt(72, h);
    if (h != 0 || v != 0) e.point(11, at);
    e.subclass("AcDbText");
    if (v != 0) e.addInt(73, v);
    return std::move(e).record();
}

qsizetype AddText(Document& doc, const QString& layer, const TextSpec& spec) { return Append(doc, MakeText(doc, layer, spec)); }

namespace {

// An MTEXT text as its pieces of at most 250 characters: all but the last in 3, the last in 1. A
// piece never ends inside an escape ("\U+XXXX" or "\P"), so each piece encodes on its own.
std::vector<Pair> MTextPieces(const Document& doc, const QString& text) {
    QString clean = text;
    clean.replace(QLatin1String("\r\n"), QLatin1String("\\P"));
    clean.replace(u'\n', QLatin1String("\\P"));
    clean.replace(u'\r', QLatin1String("\\P"));
    std::vector<Pair> out;
    qsizetype from = 0;
    while (clean.size() - from > 250) {
        qsizetype cut = from + 250;
        if (clean[cut - 1] == u'\\') --cut;
        Pair p;
        p.code = 3;
        p.set(doc.encode(clean.mid(from, cut - from)));
        out.push_back(p);
        from = cut;
    }
    Pair last;
    last.code = 1;
    last.set(doc.encode(clean.mid(from)));
    out.push_back(last);
    return out;
}

}  // namespace

QString MTextText(const Document& doc, const Record& mtext) {
    QByteArray joined;
    QByteArray last;
    for (size_t i = 1; i < mtext.pairs.size(); ++i) {
        if (mtext.pairs[i].code == 3) joined += mtext.pairs[i].value();
        else if (mtext.pairs[i].code == 1) last = mtext.pairs[i].value();
    }
    return doc.text(joined + last);
}

void SetMTextText(Document& doc, Record& mtext, const QString& text) {
    qsizetype at = -1;
    for (qsizetype i = qsizetype(mtext.pairs.size()) - 1; i >= 1; --i) {
        const int c = mtext.pairs[size_t(i)].code;
        if (c == 3 || c == 1) {
            mtext.pairs.erase(mtext.pairs.begin() + i);
            at = i;
        }
    }
    if (at < 0) at = qsizetype(mtext.pairs.size());
    const auto pieces = MTextPieces(doc, text);
    mtext.pairs.insert(mtext.pairs.begin() + at, pieces.begin(), pieces.end());
}

qsizetype AddMText(Document& doc, const QString& layer, const MTextSpec& spec) {
    RequireVersion(doc, "MTEXT");
    Builder e = Start(doc, "MTEXT", layer);
    e.subclass("AcDbMText").point(10, {spec.x, spec.y, 0}).add(40, spec.height).add(41, spec.width);
    e.addInt(71, qBound(1, spec.attachment, 9)).addInt(72, 1);
    for (const Pair& p : MTextPieces(doc, spec.text)) e.add(p.code, p.value());
    if (!spec.style.isEmpty() && doc.TableEntry("STYLE", spec.style) >= 0) e.addText(7, spec.style);
    return Append(doc, std::move(e).record());
}

Record MakeInsert(Document& doc, const QString& layer, const QString& block, const Vertex& at, double scaleX,
                  double scaleY, double rotation) {
    Builder e = Start(doc, "INSERT", layer);
    e.subclass("AcDbBlockReference").addText(2, block).point(10, at);
    if (scaleX != 1) e.add(41, scaleX);
    if (scaleY != 1) e.add(42, scaleY);
    if (rotation != 0) e.add(50, rotation);
    return std::move(e).record();
}

qsizetype AddInsert(Document& doc, const QString& layer, const QString& block, const Vertex& at, double scaleX,
                    double scaleY, double rotation) {
    return Append(doc, MakeInsert(doc, layer, block, at, scaleX, scaleY, rotation));
}

void AppendEntities(Document& doc, std::vector<Record> records) {
    if (records.empty()) return;
    const auto s = doc.Section("ENTITIES");
    if (!s) throw AppError(Err::InvalidCall, QStringLiteral("В чертеже ") + doc.fileName() + QStringLiteral(" нет раздела ENTITIES"));
    doc.Insert(s->second, std::move(records));
}

}  // namespace dxf
