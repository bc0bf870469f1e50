// The object model over the DXF document: layouts and their blocks, paper-space entities,
// viewports, the layout made active, copies of layouts, the extents and the system variables.

#include "cad/cad_document.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/error.h"

namespace cad {

namespace {

using dxf::Pair;
using dxf::Record;

QByteArray Trim(const QByteArray& v) { return v.trimmed(); }

// Whether the value, its blanks aside, is the text (compared without regard to letter case).
bool SameHandle(QByteArrayView v, const QByteArray& h) {
    qsizetype b = 0, e = v.size();
    while (b < e && (v[b] == ' ' || v[b] == '\t')) ++b;
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t')) --e;
    return e - b == h.size() && qstrnicmp(v.constData() + b, h.constData(), e - b) == 0;
}

// A handle's number: its hexadecimal digits, blanks around allowed; nullopt for anything else.
std::optional<quint64> HandleNumber(QByteArrayView v) {
    qsizetype b = 0, e = v.size();
    while (b < e && (v[b] == ' ' || v[b] == '\t')) ++b;
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t')) --e;
    if (b == e || e - b > 16) return std::nullopt;
    quint64 n = 0;
    for (qsizetype i = b; i < e; ++i) {
        const char c = v[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return std::nullopt;
        n = n << 4 | quint64(d);
    }
    return n;
}

// The pair Find compares with a handle: the first 5, else the first 105.
qsizetype HandlePair(const Record& r) {
    const qsizetype at = r.find(5);
    return at >= 0 ? at : r.find(105);
}

// Whether Find takes the record for the handle (given trimmed, in capitals).
bool HasHandle(const Record& r, const QByteArray& h) {
    const qsizetype at = HandlePair(r);
    return at >= 0 && SameHandle(r.pairs[size_t(at)].bytes(), h) && dxf::Document::Handle(r) == h;
}

qsizetype OwnerIndex(const Record& r) {
    bool inGroup = false;
    for (qsizetype i = 1; i < qsizetype(r.pairs.size()); ++i) {
        const Pair& p = r.pairs[size_t(i)];
        if (p.code == 102) {
            inGroup = Trim(p.value()).startsWith('{');
            continue;
        }
        if (!inGroup && p.code == 330) return i;
    }
    return -1;
}

}  // namespace

qsizetype InSubclass(const Record& r, const char* subclass, int code) {
    qsizetype at = -1;
    for (qsizetype i = 1; i < qsizetype(r.pairs.size()); ++i) {
        if (r.pairs[size_t(i)].code == 100 && Trim(r.pairs[size_t(i)].value()) == subclass) at = i;
        else if (at >= 0 && r.pairs[size_t(i)].code == code) return i;
    }
    return -1;
}

bool IsSubRecord(const Record& r) {
    // The type looked at once: all three names have six letters.
    if (r.pairs.empty() || r.pairs.front().code != 0) return false;
    const QByteArrayView v = r.pairs.front().bytes();
    qsizetype b = 0, e = v.size();
    while (b < e && (v[b] == ' ' || v[b] == '\t')) ++b;
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t')) --e;
    if (e - b != 6) return false;
    const char* t = v.constData() + b;
    return qstrnicmp(t, "VERTEX", 6) == 0 || qstrnicmp(t, "SEQEND", 6) == 0 || qstrnicmp(t, "ATTRIB", 6) == 0;
}

namespace {

// An entity of the block record's space as PaperSpace lists them: owned by it, no block's own
// BLOCK or ENDBLK, no vertex.
bool IsPaperEntity(const Record& r, const QByteArray& blockRecord) {
    return !r.pairs.madeEntity() && OwnerIs(r, blockRecord) && !r.is("BLOCK") && !r.is("ENDBLK") && !IsSubRecord(r);
}

}  // namespace

namespace {

void SetValue(Record& r, int code, const QByteArray& value) {
    const qsizetype i = r.find(code);
    if (i >= 0) r.pairs[size_t(i)].set(value);
}

// A value read as dxf::ToDouble reads it; a plain number (no blanks, no "+", in range, as the
// drawings write them) straight from its bytes.
std::optional<double> Coordinate(QByteArrayView value) {
    const char* b = value.constData();
    const char* e = b + value.size();
    if (b != e && *b != ' ' && *b != '\t' && *b != '+' && e[-1] != ' ' && e[-1] != '\t') {
        double v = 0;
        const auto r = std::from_chars(b, e, v);
        if (r.ptr == e && r.ec == std::errc()) return v;
    }
    return dxf::ToDouble(value);
}

double Number(const Record& r, int code, double fallback = 0) {
    const auto v = dxf::ToDouble(r.raw(code));
    return v ? *v : fallback;
}

// The record indexes of the model-space entities, in drawing order (their vertices not listed).
std::vector<qsizetype> ModelSpaceRecords(const dxf::Document& d) {
    std::vector<qsizetype> out;
    const qsizetype ms = d.TableEntry("BLOCK_RECORD", QStringLiteral("*Model_Space"));
    const QByteArray owner = ms < 0 ? QByteArray() : dxf::Document::Handle(d.records()[size_t(ms)]);
    const auto s = d.Section("ENTITIES");
    if (!s) return out;
    for (qsizetype i = s->first; i < s->second; ++i) {
        const Record& r = d.records()[size_t(i)];
        if (r.pairs.madeEntity() || (!IsSubRecord(r) && OwnerIs(r, owner))) out.push_back(i);
    }
    return out;
}

}  // namespace

Record FreshCopy(const Record& r, const QByteArray& handle) {
    Record out;
    bool inGroup = false;
    for (const Pair& p : r.pairs) {
        if (p.code == 102) {
            inGroup = Trim(p.value()).startsWith('{');
            continue;
        }
        if (inGroup) continue;
        Pair n = p;
        n.setChanged();
        if (p.code == 5 && !handle.isEmpty()) n.set(handle);
        out.pairs.push_back(n);
    }
    return out;
}

void SetOwner(Record& r, const QByteArray& owner) {
    r.pairs.forgetMadeEntity();
    const qsizetype i = OwnerIndex(r);
    if (i >= 0) r.pairs[size_t(i)].set(owner);
}

namespace {

[[noreturn]] void Unfit(const QString& file, const QString& why) {
    throw AppError(Err::InvalidCall, QStringLiteral("Шаблон ") + file + QStringLiteral(" не подходит: ") + why);
}

}  // namespace

QByteArray Owner(const Record& r) {
    const qsizetype i = OwnerIndex(r);
    return i < 0 ? QByteArray() : Trim(r.pairs[size_t(i)].value()).toUpper();
}

bool OwnerIs(const Record& r, const QByteArray& handle) {
    const qsizetype i = OwnerIndex(r);
    return i < 0 ? handle.isEmpty() : SameHandle(r.pairs[size_t(i)].bytes(), handle);
}

std::unique_ptr<CadDocument> CadDocument::Open(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        throw AppError(Err::FileNotFound, QStringLiteral("Не найден шаблон ") + QFileInfo(path).fileName());
    }
    return std::make_unique<CadDocument>(dxf::Document::Read(path));
}

CadDocument::CadDocument(dxf::Document doc) : doc_(std::move(doc)) {
    Check();
    session_.insert(QStringLiteral("CANNOSCALE"), QStringLiteral("1:1"));
    session_.insert(QStringLiteral("ANNOAUTOSCALE"), -4);
}

void CadDocument::Check() const {
    const QString file = doc_.fileName();
    if (doc_.versionNumber() < 1015) {
        Unfit(file, QStringLiteral("чертёж версии ") + doc_.version() + QStringLiteral(" без листов"));
    }
    QSet<QByteArray> handles;
    for (const Record& r : doc_.records()) {
        const QByteArray h = dxf::Document::Handle(r);
        if (h.isEmpty()) continue;
        if (handles.contains(h)) {
            Unfit(file, QStringLiteral("метка ") + QString::fromLatin1(h) + QStringLiteral(" повторяется (строка ") +
                            QString::number(doc_.LineOf(r.pairs.front())) + QStringLiteral(")"));
        }
        handles.insert(h);
    }
    const auto blocks = doc_.Section("BLOCKS");
    if (blocks) {
        for (qsizetype i = blocks->first; i < blocks->second; ++i) {
            const Record& r = doc_.records()[size_t(i)];
            if (!r.is("BLOCK")) continue;
            const QString name = doc_.text(r.raw(2)).trimmed();
            if (doc_.TableEntry("BLOCK_RECORD", name) < 0) {
                Unfit(file, QStringLiteral("у блока «") + name + QStringLiteral("» нет записи BLOCK_RECORD"));
            }
        }
    }
    for (const LayoutRef& l : LayoutRefs()) {
        if (l.tab == 0) continue;
        if (DrawingViewport(l.name).isEmpty()) {
            Unfit(file, QStringLiteral("на листе «") + l.name + QStringLiteral("» нет видового экрана"));
        }
    }
}

// ---- Layouts ------------------------------------------------------------------------------------

std::vector<CadDocument::LayoutRef> CadDocument::LayoutRefs() const {
    std::vector<LayoutRef> out;
    const auto objects = doc_.Section("OBJECTS");
    if (!objects) return out;
    for (qsizetype i = objects->first; i < objects->second; ++i) {
        const Record& r = doc_.records()[size_t(i)];
        if (!r.is("LAYOUT")) continue;
        LayoutRef l;
        l.record = i;
        l.handle = dxf::Document::Handle(r);
        const qsizetype name = InSubclass(r, "AcDbLayout", 1);
        const qsizetype order = InSubclass(r, "AcDbLayout", 71);
        l.name = name < 0 ? QString() : doc_.text(r.pairs[size_t(name)].value());
        const auto tab = order < 0 ? std::nullopt : dxf::ToInt(r.pairs[size_t(order)].value());
        l.tab = tab ? int(*tab) : 0;
        const qsizetype br = InSubclass(r, "AcDbLayout", 330);
        if (br >= 0) l.blockRecord = Trim(r.pairs[size_t(br)].value()).toUpper();
        out.push_back(l);
    }
    std::stable_sort(out.begin(), out.end(), [](const LayoutRef& a, const LayoutRef& b) { return a.tab < b.tab; });
    return out;
}

QStringList CadDocument::Layouts() const {
    QStringList out;
    for (const LayoutRef& l : LayoutRefs()) out << l.name;
    return out;
}

QString CadDocument::Layout(int index) const {
    const QStringList all = Layouts();
    return index >= 0 && index < all.size() ? all[index] : QString();
}

bool CadDocument::HasLayout(const QString& name) const { return Layouts().contains(name); }

std::optional<std::pair<Point, Point>> CadDocument::PaperOf(const QString& layout) const {
    const LayoutRef l = Need(layout);
    if (l.tab == 0 || l.record < 0) return std::nullopt;
    const Record& r = doc_.records()[size_t(l.record)];
    const auto value = [&r](const char* subclass, int code) -> std::optional<double> {
        const qsizetype at = InSubclass(r, subclass, code);
        return at < 0 ? std::nullopt : dxf::ToDouble(r.pairs[size_t(at)].value());
    };
    // The layout's limits: the paper's borders about the plot origin, as a page set-up puts them.
    const auto x0 = value("AcDbLayout", 10), y0 = value("AcDbLayout", 20);
    const auto x1 = value("AcDbLayout", 11), y1 = value("AcDbLayout", 21);
    if (x0 && y0 && x1 && y1 && *x1 > *x0 && *y1 > *y0) return std::pair{Point{*x0, *y0}, Point{*x1, *y1}};
    // Else from the page set-up: the paper's size and margins (millimetres), the plot origin, the
    // paper turned a quarter or three.
    const double units = value("AcDbPlotSettings", 72).value_or(1) == 0 ? 25.4 : 1;
    double w = value("AcDbPlotSettings", 44).value_or(0), h = value("AcDbPlotSettings", 45).value_or(0);
    if (!(w > 0 && h > 0)) return std::nullopt;
    const int turn = int(value("AcDbPlotSettings", 73).value_or(0));
    if (turn == 1 || turn == 3) std::swap(w, h);
    const double left = value("AcDbPlotSettings", 40).value_or(0) + value("AcDbPlotSettings", 46).value_or(0);
    const double bottom = value("AcDbPlotSettings", 41).value_or(0) + value("AcDbPlotSettings", 47).value_or(0);
    return std::pair{Point{-left / units, -bottom / units}, Point{(w - left) / units, (h - bottom) / units}};
}

CadDocument::LayoutRef CadDocument::Need(const QString& name) const {
    for (const LayoutRef& l : LayoutRefs()) {
        if (l.name == name) return l;
    }
    throw AppError(Err::InvalidCall, QStringLiteral("В чертеже ") + doc_.fileName() + QStringLiteral(" нет листа «") +
                                         name + QStringLiteral("»"));
}

qsizetype CadDocument::BlockRecordOf(const QByteArray& handle) const {
    // Looked for in its table (a few records) before the whole drawing: a layout change would
    // otherwise index every entity for two block records.
    const qsizetype table = doc_.Table("BLOCK_RECORD");
    const QByteArray h = Trim(handle).toUpper();
    const auto& rs = doc_.records();
    for (qsizetype i = table + 1; table >= 0 && i < qsizetype(rs.size()) && !rs[size_t(i)].is("ENDTAB"); ++i) {
        if (HasHandle(rs[size_t(i)], h)) return i;
    }
    return Find(handle);
}

qsizetype CadDocument::BlockOf(const QByteArray& blockRecord) const {
    const auto s = doc_.Section("BLOCKS");
    if (!s) return -1;
    for (qsizetype i = s->first; i < s->second; ++i) {
        const Record& r = doc_.records()[size_t(i)];
        if (r.is("BLOCK") && OwnerIs(r, blockRecord)) return i;
    }
    return -1;
}

QString CadDocument::ActiveLayout() const {
    const auto tile = dxf::ToInt(doc_.HeaderValue("$TILEMODE", 70));
    const auto refs = LayoutRefs();
    if (!tile || *tile != 0) return refs.empty() ? QStringLiteral("Model") : refs.front().name;
    const qsizetype br = doc_.TableEntry("BLOCK_RECORD", QStringLiteral("*Paper_Space"));
    if (br < 0) return refs.empty() ? QStringLiteral("Model") : refs.front().name;
    const QByteArray h = dxf::Document::Handle(doc_.records()[size_t(br)]);
    for (const LayoutRef& l : refs) {
        if (l.blockRecord == h) return l.name;
    }
    return QStringLiteral("Model");
}

void CadDocument::SetActiveLayout(const QString& name) {
    const LayoutRef target = Need(name);
    if (target.tab == 0) {
        doc_.SetHeaderValue("$TILEMODE", 70, "1");
        return;
    }
    const dxf::Document& cd = doc_;
    const qsizetype curRecord = cd.TableEntry("BLOCK_RECORD", QStringLiteral("*Paper_Space"));
    const qsizetype targetRecord = BlockRecordOf(target.blockRecord);
    if (curRecord < 0 || targetRecord < 0) {
        throw AppError(Err::InvalidCall, QStringLiteral("В чертеже ") + doc_.fileName() +
                                             QStringLiteral(" нет блока листа «") + name + QStringLiteral("»"));
    }
    doc_.SetHeaderValue("$TILEMODE", 70, "0");
    if (curRecord == targetRecord) return;
    const QByteArray cur = dxf::Document::Handle(cd.records()[size_t(curRecord)]);
    const QByteArray targetName = cd.records()[size_t(targetRecord)].raw(2);

    // The active layout's entities leave ENTITIES for the end of their block; the target's leave
    // their block for the end of ENTITIES. An entity goes with its sub-records, model space stays
    // in its order. The drawing is walked once and laid out anew in one pass.
    const qsizetype n = qsizetype(cd.records().size());
    const auto ents = cd.Section("ENTITIES");
    const auto blockEnd = [&](qsizetype b) {
        qsizetype e = b + 1;
        while (e < n && !cd.records()[size_t(e)].is("ENDBLK")) ++e;
        return e;
    };
    const qsizetype tb = BlockOf(target.blockRecord);
    const qsizetype tbEnd = tb < 0 ? -1 : blockEnd(tb);  // the target's entities: (tb, tbEnd)
    const qsizetype cb = BlockOf(cur);
    const qsizetype cbEnd = cb < 0 ? -1 : blockEnd(cb);  // the active layout's entities go before it
    // ENTITIES' records: 1 the active layout's (leaving), 2 an entity of the target's that stands
    // there already (it stays, and is listed in the target's paper space).
    std::vector<quint8> leaving(size_t(n), 0);
    {
        bool moving = false;
        for (qsizetype i = ents->first; i < ents->second; ++i) {
            const Record& r = cd.records()[size_t(i)];
            // An entity the drawing made stays in model space: its pairs are not read.
            if (r.pairs.madeEntity()) {
                moving = false;
                continue;
            }
            if (!IsSubRecord(r)) moving = OwnerIs(r, cur);
            leaving[size_t(i)] = moving ? 1 : IsPaperEntity(r, target.blockRecord) ? 2 : 0;
        }
    }
    // The target's paper space as PaperSpace lists it, found on the way (its BLOCKS part after).
    PaperAnswer shown{0, target.blockRecord, {}, {}, {}};
    std::vector<Record> laid;
    std::vector<qsizetype> from;  // where each record of the new layout stood
    laid.reserve(size_t(n));
    from.reserve(size_t(n));
    const auto shownAt = [&](const Record& r) {
        shown.handles.push_back(dxf::Document::Handle(r));
        shown.records.push_back(qsizetype(laid.size()));
    };
    const auto lay = [&](qsizetype k) {
        from.push_back(k);
        laid.push_back(std::move(doc_.record(k)));
    };
    const auto fromEntities = [&] {
        // Without the active layout's block its entities are dropped, as they always were.
        for (qsizetype k = ents->first; k < ents->second; ++k)
            if (leaving[size_t(k)] == 1) lay(k);
    };
    const auto fromBlock = [&] {
        for (qsizetype k = tb + 1; tb >= 0 && k < tbEnd; ++k) {
            if (IsPaperEntity(cd.records()[size_t(k)], target.blockRecord)) shownAt(cd.records()[size_t(k)]);
            lay(k);
        }
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (i == ents->second) fromBlock();
        if (i == cbEnd) fromEntities();
        if ((tb >= 0 && i > tb && i < tbEnd) || leaving[size_t(i)] == 1) continue;
        if (leaving[size_t(i)] == 2) shownAt(cd.records()[size_t(i)]);
        lay(i);
    }
    if (ents->second == n) fromBlock();
    if (cbEnd == n) fromEntities();
    // Only entities moved: the sections are carried over, not looked for again.
    doc_.Relay(std::move(laid), from);
    // The names change places: block records and blocks.
    SetValue(At(BlockRecordOf(cur)), 2, targetName);
    SetValue(At(BlockRecordOf(target.blockRecord)), 2, "*Paper_Space");
    for (const auto& [owner, newName] : {std::pair{cur, targetName}, std::pair{target.blockRecord, QByteArray("*Paper_Space")}}) {
        const qsizetype b = BlockOf(owner);
        if (b < 0) continue;
        SetValue(At(b), 2, newName);
        SetValue(At(b), 3, newName);
    }
    // Entities of the target that stand in BLOCKS outside its block come first, as PaperSpace
    // walks BLOCKS first.
    if (const auto blocks = cd.Section("BLOCKS")) {
        PaperAnswer first{0, target.blockRecord, {}, {}, {}};
        for (qsizetype i = blocks->first; i < blocks->second; ++i) {
            const Record& r = cd.records()[size_t(i)];
            if (!IsPaperEntity(r, target.blockRecord)) continue;
            first.handles.push_back(dxf::Document::Handle(r));
            first.records.push_back(i);
        }
        shown.handles.insert(shown.handles.begin(), first.handles.begin(), first.handles.end());
        shown.records.insert(shown.records.begin(), first.records.begin(), first.records.end());
    }
    shown.generation = doc_.generation();
    shown.Index();
    paper_ = std::move(shown);
}

QByteArray CadDocument::NewLayoutFrom(const LayoutRef& source, const QString& name, bool allEntities) {
    if (HasLayout(name)) {
        throw AppError(Err::InvalidCall, QStringLiteral("Лист «") + name + QStringLiteral("» уже есть в чертеже ") +
                                             doc_.fileName());
    }
    auto& rs = doc_.records();
    const QByteArray brHandle = doc_.NewHandle();
    const QByteArray layoutHandle = doc_.NewHandle();
    // The block's name: the first free *Paper_SpaceN.
    QByteArray blockName;
    for (int n = 0;; ++n) {
        blockName = "*Paper_Space" + QByteArray::number(n);
        if (doc_.TableEntry("BLOCK_RECORD", QString::fromLatin1(blockName)) < 0) break;
    }
    // BLOCK_RECORD entry.
    const qsizetype srcBr = Find(source.blockRecord);
    Record br = FreshCopy(rs[size_t(srcBr)], brHandle);
    SetValue(br, 2, blockName);
    SetValue(br, 340, layoutHandle);
    const qsizetype table = doc_.Table("BLOCK_RECORD");
    qsizetype end = table + 1;
    while (!rs[size_t(end)].is("ENDTAB")) ++end;
    doc_.Insert(end, std::move(br));
    Record& t = rs[size_t(table)];
    if (const qsizetype c = t.find(70); c >= 0) {
        const auto n = dxf::ToInt(t.pairs[size_t(c)].value());
        t.pairs[size_t(c)].set(QByteArray::number((n ? *n : 0) + 1));
    }
    // BLOCK and ENDBLK at the end of BLOCKS.
    const qsizetype srcBlock = BlockOf(source.blockRecord);
    qsizetype srcEnd = srcBlock + 1;
    while (!rs[size_t(srcEnd)].is("ENDBLK")) ++srcEnd;
    Record block = FreshCopy(rs[size_t(srcBlock)], doc_.NewHandle());
    SetOwner(block, brHandle);
    SetValue(block, 2, blockName);
    SetValue(block, 3, blockName);
    Record endblk = FreshCopy(rs[size_t(srcEnd)], doc_.NewHandle());
    SetOwner(endblk, brHandle);
    // The entities to copy, as fresh records.
    std::vector<Record> copies;
    int nextId = 1;
    for (const Record& r : rs) {
        if (r.is("VIEWPORT")) nextId = std::max(nextId, int(Number(r, 69)) + 1);
    }
    QByteArray lastViewport;
    std::vector<qsizetype> sources;
    for (const QByteArray& h : PaperSpace(source.name)) sources.push_back(Find(h));
    QByteArray parent;
    for (qsizetype s : sources) {
        const bool viewport = rs[size_t(s)].is("VIEWPORT");
        const bool overall = viewport && Number(rs[size_t(s)], 69) == 1;
        if (!allEntities && !overall) continue;
        for (qsizetype i = s; i == s || (i < qsizetype(rs.size()) && IsSubRecord(rs[size_t(i)])); ++i) {
            const QByteArray h = doc_.NewHandle();
            Record c = FreshCopy(rs[size_t(i)], h);
            if (i == s) {
                parent = h;
                SetOwner(c, brHandle);
            } else {
                SetOwner(c, parent);
            }
            if (viewport && !overall && i == s) {
                SetValue(c, 69, QByteArray::number(nextId++));
                lastViewport = h;
            }
            copies.push_back(std::move(c));
        }
    }
    const qsizetype blocksEnd = doc_.Section("BLOCKS")->second;
    doc_.Insert(blocksEnd, std::move(endblk));
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) doc_.Insert(blocksEnd, std::move(*it));
    doc_.Insert(blocksEnd, std::move(block));
    // LAYOUT after the source's, named, last in tab order; its dictionary entry.
    int tab = 0;
    for (const LayoutRef& l : LayoutRefs()) tab = std::max(tab, l.tab);
    const LayoutRef src = Need(source.name);
    Record layout;
    {
        bool inGroup = false;
        for (const Pair& p : rs[size_t(src.record)].pairs) {
            const bool opens = p.code == 102 && Trim(p.value()).startsWith('{');
            if (opens) inGroup = Trim(p.value()) == "{ACAD_XDICTIONARY";
            if (inGroup) {
                if (p.code == 102 && !opens) inGroup = false;
                continue;
            }
            Pair n = p;
            n.setChanged();
            if (p.code == 5) n.set(layoutHandle);
            layout.pairs.push_back(n);
        }
    }
    if (const qsizetype n = InSubclass(layout, "AcDbLayout", 1); n >= 0) layout.pairs[size_t(n)].set(doc_.encode(name));
    if (const qsizetype t = InSubclass(layout, "AcDbLayout", 71); t >= 0) layout.pairs[size_t(t)].set(QByteArray::number(tab + 1));
    if (const qsizetype b = InSubclass(layout, "AcDbLayout", 330); b >= 0) layout.pairs[size_t(b)].set(brHandle);
    if (const qsizetype v = InSubclass(layout, "AcDbLayout", 331); v >= 0) {
        if (!lastViewport.isEmpty()) layout.pairs[size_t(v)].set(lastViewport);
        else layout.pairs.erase(layout.pairs.begin() + v);
    }
    doc_.Insert(src.record + 1, std::move(layout));
    for (Record& r : rs) {
        if (!r.is("DICTIONARY")) continue;
        for (qsizetype i = 1; i < qsizetype(r.pairs.size()); ++i) {
            if (r.pairs[size_t(i)].code == 350 && Trim(r.pairs[size_t(i)].value()).toUpper() == src.handle) {
                Pair k;
                k.code = 3;
                k.set(doc_.encode(name));
                Pair v;
                v.code = 350;
                v.set(layoutHandle);
                r.pairs.push_back(k);
                r.pairs.push_back(v);
                return lastViewport;
            }
        }
    }
    return lastViewport;
}

void CadDocument::AddLayout(const QString& name) {
    const auto refs = LayoutRefs();
    const auto first = std::find_if(refs.begin(), refs.end(), [](const LayoutRef& l) { return l.tab > 0; });
    if (first == refs.end()) {
        throw AppError(Err::InvalidCall, QStringLiteral("В чертеже ") + doc_.fileName() + QStringLiteral(" нет листов"));
    }
    NewLayoutFrom(*first, name, false);
}

QByteArray CadDocument::CopyLayout(const QString& source, const QString& name) {
    return NewLayoutFrom(Need(source), name, true);
}

void CadDocument::DeleteLayout(const QString& name) {
    LayoutRef l = Need(name);
    if (l.tab == 0) throw AppError(Err::InvalidCall, QStringLiteral("Лист «Model» не удаляется"));
    if (ActiveLayout() == name) {
        for (const LayoutRef& other : LayoutRefs()) {
            if (other.tab > 0 && other.name != name) {
                SetActiveLayout(other.name);
                break;
            }
        }
        l = Need(name);
        if (ActiveLayout() == name) {
            throw AppError(Err::InvalidCall, QStringLiteral("Последний лист чертежа ") + doc_.fileName() +
                                                 QStringLiteral(" не удаляется"));
        }
    }
    auto& rs = doc_.records();
    // Its entities, block and record.
    for (const QByteArray& h : PaperSpace(name)) Delete(h);
    const qsizetype b = BlockOf(l.blockRecord);
    if (b >= 0) {
        qsizetype e = b;
        while (!rs[size_t(e)].is("ENDBLK")) ++e;
        doc_.records().erase(doc_.records().begin() + b, rs.begin() + e + 1);
    }
    doc_.records().erase(doc_.records().begin() + Find(l.blockRecord));
    const qsizetype table = doc_.Table("BLOCK_RECORD");
    if (const qsizetype c = rs[size_t(table)].find(70); c >= 0) {
        const auto n = dxf::ToInt(rs[size_t(table)].pairs[size_t(c)].value());
        rs[size_t(table)].pairs[size_t(c)].set(QByteArray::number(std::max<qint64>(0, (n ? *n : 1) - 1)));
    }
    doc_.records().erase(doc_.records().begin() + Find(l.handle));
    for (Record& r : rs) {
        if (!r.is("DICTIONARY")) continue;
        for (qsizetype i = 2; i < qsizetype(r.pairs.size()); ++i) {
            if (r.pairs[size_t(i)].code == 350 && Trim(r.pairs[size_t(i)].value()).toUpper() == l.handle &&
                r.pairs[size_t(i) - 1].code == 3) {
                r.pairs.erase(r.pairs.begin() + i - 1, r.pairs.begin() + i + 1);
                return;
            }
        }
    }
}

// ---- Entities -----------------------------------------------------------------------------------

qsizetype CadDocument::FindByWalk(const QByteArray& h) const {
    const auto& rs = doc_.records();
    for (qsizetype i = 0; i < qsizetype(rs.size()); ++i) {
        if (HasHandle(rs[size_t(i)], h)) return i;
    }
    return -1;
}

void CadDocument::Reindex() const {
    index_.clear();
    const auto& rs = doc_.records();
    index_.reserve(qsizetype(rs.size()));
    for (qsizetype i = 0; i < qsizetype(rs.size()); ++i) {
        const Record& r = rs[size_t(i)];
        const qsizetype at = HandlePair(r);
        if (at < 0) continue;
        const auto n = HandleNumber(r.pairs[size_t(at)].bytes());
        // The first record of a number stays (Find answers the first).
        if (n && !index_.contains(*n)) index_.insert(*n, i);
    }
    indexedAt_ = doc_.generation();
}

void CadDocument::PaperAnswer::Index() {
    at.clear();
    at.reserve(handles.size());
    for (size_t k = 0; k < handles.size(); ++k)
        if (const auto n = HandleNumber(handles[k])) at.emplace(*n, k);
}

qsizetype CadDocument::Find(const QByteArray& handle) const {
    const QByteArray h = Trim(handle).toUpper();
    const auto n = HandleNumber(h);
    if (!n) return FindByWalk(h);
    const auto& rs = doc_.records();
    const auto holds = [&](qsizetype i) { return i < qsizetype(rs.size()) && HasHandle(rs[size_t(i)], h); };
    // A paper-space entity last listed: where the listing found it, while no record moved (a
    // sheet's tags are filled and its viewport framed by handle right after a layout is shown).
    if (paper_.generation == doc_.generation()) {
        const auto k = paper_.at.find(*n);
        if (k != paper_.at.end() && holds(paper_.records[k->second])) return paper_.records[k->second];
    }
    if (indexedAt_ != doc_.generation()) {
        // Records moved since the index was built: an answer that still holds is the record (its
        // handle is its own); any other is looked for anew.
        const auto it = index_.constFind(*n);
        if (it != index_.cend() && holds(*it)) return *it;
        Reindex();
    }
    const auto it = index_.constFind(*n);
    if (it == index_.cend()) return -1;
    // The number's first record written otherwise ("01A" for "1A"): the records are read in order.
    return holds(*it) ? *it : FindByWalk(h);
}

QByteArray CadDocument::EntityName(const QByteArray& handle) const {
    const qsizetype i = Find(handle);
    return i < 0 ? QByteArray() : Trim(doc_.records()[size_t(i)].type());
}

std::vector<QByteArray> CadDocument::PaperSpace(const QString& layout) const {
    const LayoutRef l = Need(layout);
    if (l.tab == 0) return ModelSpace();
    // The last answer holds while no record moved (a layout's tags are filled, then its viewport
    // framed: two asks of one walk).
    if (paper_.generation == doc_.generation() && paper_.blockRecord == l.blockRecord) return paper_.handles;
    PaperAnswer a{doc_.generation(), l.blockRecord, {}, {}, {}};
    for (const char* section : {"BLOCKS", "ENTITIES"}) {
        const auto s = doc_.Section(section);
        if (!s) continue;
        for (qsizetype i = s->first; i < s->second; ++i) {
            const Record& r = doc_.records()[size_t(i)];
            if (!IsPaperEntity(r, l.blockRecord)) continue;
            a.handles.push_back(dxf::Document::Handle(r));
            a.records.push_back(i);
        }
    }
    a.Index();
    paper_ = std::move(a);
    return paper_.handles;
}

std::vector<QByteArray> CadDocument::ModelSpace() const {
    std::vector<QByteArray> out;
    for (qsizetype i : ModelSpaceRecords(doc_)) out.push_back(dxf::Document::Handle(doc_.records()[size_t(i)]));
    return out;
}

void CadDocument::MoveToPaperSpace(const QByteArray& handle, const QString& layout) {
    const LayoutRef l = Need(layout);
    if (l.tab == 0) return;
    auto& rs = doc_.records();
    qsizetype i = Find(handle);
    if (i < 0) return;
    std::vector<Record> moved;
    do {
        moved.push_back(std::move(rs[size_t(i)]));
        doc_.records().erase(doc_.records().begin() + i);
    } while (i < qsizetype(rs.size()) && IsSubRecord(rs[size_t(i)]));
    Record& e = moved.front();
    SetOwner(e, l.blockRecord);
    if (e.find(67) < 0) {
        const qsizetype at = InSubclass(e, "AcDbEntity", 8);
        Pair p;
        p.code = 67;
        p.set("1");
        e.pairs.insert(e.pairs.begin() + (at >= 0 ? at : 2), p);
    }
    for (size_t k = 1; k < moved.size(); ++k) {
        if (moved[k].find(67) < 0) {
            const qsizetype at = InSubclass(moved[k], "AcDbEntity", 8);
            Pair p;
            p.code = 67;
            p.set("1");
            moved[k].pairs.insert(moved[k].pairs.begin() + (at >= 0 ? at : 2), p);
        }
    }
    qsizetype at;
    if (ActiveLayout() == layout) {
        at = doc_.Section("ENTITIES")->second;
    } else {
        at = BlockOf(l.blockRecord) + 1;
        while (!rs[size_t(at)].is("ENDBLK")) ++at;
    }
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) doc_.Insert(at, std::move(*it));
}

void CadDocument::MoveToTop(const std::vector<QByteArray>& handles) {
    auto& rs = doc_.records();
    for (const QByteArray& h : handles) {
        qsizetype i = Find(h);
        if (i < 0) continue;
        std::vector<Record> moved;
        do {
            moved.push_back(std::move(rs[size_t(i)]));
            doc_.records().erase(doc_.records().begin() + i);
        } while (i < qsizetype(rs.size()) && IsSubRecord(rs[size_t(i)]));
        const qsizetype at = doc_.Section("ENTITIES")->second;
        doc_.records().insert(doc_.records().begin() + at, std::make_move_iterator(moved.begin()),
                              std::make_move_iterator(moved.end()));
    }
}

void CadDocument::Delete(const QByteArray& handle) {
    auto& rs = doc_.records();
    const qsizetype i = Find(handle);
    if (i < 0) return;
    qsizetype e = i + 1;
    while (e < qsizetype(rs.size()) && IsSubRecord(rs[size_t(e)])) ++e;
    doc_.records().erase(doc_.records().begin() + i, rs.begin() + e);
}

void CadDocument::Delete(const std::vector<QByteArray>& handles) {
    if (handles.empty()) return;
    if (handles.size() == 1) return Delete(handles.front());
    // The records found first, all of them, then taken out in one pass over the drawing.
    std::vector<qsizetype> found;
    found.reserve(handles.size());
    for (const QByteArray& h : handles)
        if (const qsizetype i = Find(h); i >= 0) found.push_back(i);
    if (found.empty()) return;
    std::sort(found.begin(), found.end());
    auto& rs = doc_.records();
    std::vector<Record> kept;
    kept.reserve(rs.size());
    size_t next = 0;
    for (qsizetype i = 0; i < qsizetype(rs.size());) {
        while (next < found.size() && found[next] < i) ++next;
        if (next < found.size() && found[next] == i) {
            // The entity with its vertices.
            for (++i; i < qsizetype(rs.size()) && IsSubRecord(rs[size_t(i)]); ++i) {
            }
            continue;
        }
        kept.push_back(std::move(rs[size_t(i)]));
        ++i;
    }
    rs = std::move(kept);
}

void CadDocument::MoveBy(const QByteArray& handle, double dx, double dy) {
    const qsizetype i = Find(handle);
    if (i < 0) return;
    Record& r = At(i);
    // The codes of the entity's points: 10 and, but for an MTEXT (whose 11 is its direction), 11 to 13.
    const int last = r.is("MTEXT") ? 10 : 13;
    for (Pair& p : r.pairs) {
        const int axis = p.code >= 10 && p.code <= last ? 0 : p.code >= 20 && p.code <= last + 10 ? 1 : -1;
        if (axis < 0) continue;
        const auto v = dxf::ToDouble(p.value());
        if (v) p.set(dxf::Number(*v + (axis == 0 ? dx : dy)));
    }
}

QString CadDocument::MTextString(const QByteArray& handle) const {
    const qsizetype i = Find(handle);
    return i < 0 ? QString() : dxf::MTextText(doc_, doc_.records()[size_t(i)]);
}

void CadDocument::SetMTextString(const QByteArray& handle, const QString& text) {
    const qsizetype i = Find(handle);
    if (i >= 0) dxf::SetMTextText(doc_, At(i), text);
}

QString CadDocument::EntityLayer(const QByteArray& handle) const {
    const qsizetype i = Find(handle);
    return i < 0 ? QString() : doc_.text(doc_.records()[size_t(i)].raw(8)).trimmed();
}

void CadDocument::SetEntityLayer(const QByteArray& handle, const QString& layer) {
    const qsizetype i = Find(handle);
    if (i < 0) throw AppError(Err::InvalidCall, QStringLiteral("В чертеже нет объекта ") + QString::fromLatin1(handle));
    const QByteArray value = doc_.encode(layer);
    dxf::Record& r = At(i);
    const qsizetype at = r.find(8);
    if (at >= 0) r.pairs[size_t(at)].set(value);
    else r.pairs.insert(r.pairs.begin() + 1, dxf::Pair{value, 8});
}

double CadDocument::EntityHeight(const QByteArray& handle) const {
    const qsizetype i = Find(handle);
    return i < 0 ? 0 : Number(doc_.records()[size_t(i)], 40);
}

Point CadDocument::EntityInsertion(const QByteArray& handle) const {
    const qsizetype i = Find(handle);
    if (i < 0) return {};
    return {Number(doc_.records()[size_t(i)], 10), Number(doc_.records()[size_t(i)], 20)};
}

QString CadDocument::EntityStyle(const QByteArray& handle) const {
    const qsizetype i = Find(handle);
    if (i < 0) return {};
    const QByteArray s = doc_.records()[size_t(i)].raw(7);
    return s.isEmpty() ? QStringLiteral("Standard") : doc_.text(s).trimmed();
}

// ---- Viewports ----------------------------------------------------------------------------------

std::vector<QByteArray> CadDocument::DrawingViewports(const QString& layout) const {
    std::vector<QByteArray> out;
    for (const QByteArray& h : PaperSpace(layout)) {
        const Record& r = doc_.records()[size_t(Find(h))];
        if (r.is("VIEWPORT") && Number(r, 69) != 1) out.push_back(h);
    }
    return out;
}

QByteArray CadDocument::DrawingViewport(const QString& layout) const {
    const auto all = DrawingViewports(layout);
    return all.empty() ? QByteArray() : all.back();
}

Viewport CadDocument::ViewportOf(const QByteArray& handle) const {
    Viewport v;
    const qsizetype i = Find(handle);
    if (i < 0) return v;
    const Record& r = doc_.records()[size_t(i)];
    v.handle = dxf::Document::Handle(r);
    v.id = int(Number(r, 69));
    v.centre = {Number(r, 10), Number(r, 20)};
    v.width = Number(r, 40);
    v.height = Number(r, 41);
    v.viewCentre = {Number(r, 12), Number(r, 22)};
    v.viewHeight = Number(r, 45);
    v.layer = doc_.text(r.raw(8)).trimmed();
    for (const Pair& p : r.pairs) {
        if (p.code != 331) continue;
        const qsizetype l = Find(p.value());
        if (l >= 0) v.frozenLayers << doc_.text(doc_.records()[size_t(l)].raw(2)).trimmed();
    }
    return v;
}

void CadDocument::ZoomCenter(const QByteArray& viewport, Point at, double height) {
    const qsizetype i = Find(viewport);
    if (i < 0) return;
    Record& r = At(i);
    SetValue(r, 12, dxf::Number(at.x));
    SetValue(r, 22, dxf::Number(at.y));
    SetValue(r, 45, dxf::Number(height));
}

void CadDocument::FreezeInViewport(const QByteArray& viewport, const QString& layer) {
    const qsizetype l = dxf::EnsureLayer(doc_, layer);
    const QByteArray lh = dxf::Document::Handle(std::as_const(doc_).records()[size_t(l)]);
    const qsizetype i = Find(viewport);
    if (i < 0) return;
    Record& r = At(i);
    for (const Pair& p : r.pairs) {
        if (p.code == 331 && Trim(p.value()).toUpper() == lh) return;
    }
    // After the last frozen layer, or after the circle zoom (72) where a writer puts the first.
    qsizetype at = -1;
    for (qsizetype k = 1; k < qsizetype(r.pairs.size()); ++k) {
        if (r.pairs[size_t(k)].code == 331 || r.pairs[size_t(k)].code == 72) at = k;
    }
    Pair p;
    p.code = 331;
    p.set(lh);
    r.pairs.insert(r.pairs.begin() + (at >= 0 ? at + 1 : qsizetype(r.pairs.size())), p);
}

// ---- Extents and variables ----------------------------------------------------------------------

namespace {

// Whether the n bytes are all digits, looked at eight at a time.
bool AllDigits(const char* c, qsizetype n) {
    const auto eight = [](const char* at) {
        quint64 v = 0;
        std::memcpy(&v, at, 8);
        return ((v & 0xF0F0F0F0F0F0F0F0) | (((v + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) == 0x3333333333333333;
    };
    if (n < 8) {
        for (qsizetype i = 0; i < n; ++i) {
            if (quint8(c[i] - '0') >= 10) return false;
        }
        return true;
    }
    for (qsizetype i = 0; i + 8 < n; i += 8) {
        if (!eight(c + i)) return false;
    }
    return eight(c + n - 8);
}

// A coordinate's value as far as its text tells at a glance: a plain number ("-623.45": a sign, at
// most 15 digits, perhaps a point and digits after it, nothing else) lies between its whole part
// and the next whole number, both included (the decimals may round up to it); any other text is
// read, and its value is both bounds. Nothing for a text that is no finite number.
struct Reading {
    double low = 0;
    double high = 0;
    bool exact() const { return low == high; }
};

// Any other text read: its value both bounds (out of the way of the plain numbers' path).
[[gnu::noinline]] std::optional<Reading> ReadExactly(QByteArrayView text) {
    const auto v = Coordinate(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return Reading{*v, *v};
}

inline std::optional<Reading> ReadBounds(QByteArrayView text) {
    const char* c = text.data();
    const char* const end = c + text.size();
    const bool negative = c < end && *c == '-';
    if (negative) ++c;
    const char* const first = c;
    quint64 whole = 0;
    for (; c < end && quint8(*c - '0') < 10; ++c) whole = whole * 10 + quint8(*c - '0');
    if (c > first && c - first <= 15 && (c == end || (*c == '.' && AllDigits(c + 1, end - c - 1)))) {
        const double w = double(whole);
        return negative ? Reading{-(w + 1), -w} : Reading{w, w + 1};
    }
    return ReadExactly(text);
}

}  // namespace

void CadDocument::ZoomExtents() {
    const dxf::Document& cdoc = doc_;
    const auto& rs = cdoc.records();
    // The points (an X with the Y after it) of the model space's entities, a circle's widened by its
    // radius, are first known only by the bounds of their values: while a point's bounds lie inside
    // those of the points before it, it can make no extent. Only the others are kept, and of them
    // the ones that may reach the final bounds are read exactly, in drawing order as every point
    // was: the extents come out the very same doubles as from every point read.
    struct Point {
        const Pair* xPair;
        const Pair* yPair;
        Reading x, y;
        double radius;
    };
    std::vector<Point> kept;
    constexpr double kFar = std::numeric_limits<double>::max();
    double lowestMinX = kFar, lowestMinY = kFar, highestMaxX = -kFar, highestMaxY = -kFar;
    const auto inside = [&](const Reading& x, const Reading& y, double radius) {
        return x.low - radius > lowestMinX && x.high + radius < highestMaxX && y.low - radius > lowestMinY &&
               y.high + radius < highestMaxY;
    };
    const qsizetype ms = cdoc.TableEntry("BLOCK_RECORD", QStringLiteral("*Model_Space"));
    const QByteArray owner = ms < 0 ? QByteArray() : dxf::Document::Handle(rs[size_t(ms)]);
    const auto ents = cdoc.Section("ENTITIES");
    // Circles mostly share their radius: its text is read once while it stays the same.
    QByteArrayView radiusText;
    double radiusValue = 0;
    bool radiusKnown = false;
    bool inModel = false;
    for (qsizetype k = ents ? ents->first : 0; ents && k < ents->second; ++k) {
        const Record& r = rs[size_t(k)];
        if (r.pairs.madeEntity()) inModel = true;
        else if (!IsSubRecord(r)) inModel = OwnerIs(r, owner);
        if (!inModel) continue;
        double radius = 0;
        if (r.is("CIRCLE")) {
            const qsizetype at = r.find(40);
            const QByteArrayView text = at < 0 ? QByteArrayView() : r.pairs[size_t(at)].bytes();
            if (!radiusKnown || text.size() != radiusText.size() ||
                (!text.isEmpty() && std::memcmp(text.data(), radiusText.data(), size_t(text.size())) != 0)) {
                const auto v = dxf::ToDouble(text);
                radiusText = text;  // the pair's bytes, which stay while the document does
                radiusValue = v ? *v : 0;
                radiusKnown = true;
            }
            radius = radiusValue;
        }
        const Pair* xPair = nullptr;
        Reading x;
        for (const Pair& p : r.pairs) {
            if (p.code == 10 || p.code == 11) {
                const auto v = ReadBounds(p.bytes());
                xPair = v ? &p : nullptr;
                if (v) x = *v;
            } else if ((p.code == 20 || p.code == 21) && xPair) {
                const auto y = ReadBounds(p.bytes());
                if (!y) continue;
                if (!inside(x, *y, radius)) {
                    lowestMinX = std::min(lowestMinX, x.high - radius);
                    lowestMinY = std::min(lowestMinY, y->high - radius);
                    highestMaxX = std::max(highestMaxX, x.low + radius);
                    highestMaxY = std::max(highestMaxY, y->low + radius);
                    kept.push_back({xPair, &p, x, *y, radius});
                }
                xPair = nullptr;
            }
        }
    }
    double minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
    const auto exact = [](const Pair& p, const Reading& r) { return r.exact() ? r.low : *Coordinate(p.bytes()); };
    for (const Point& p : kept) {
        if (inside(p.x, p.y, p.radius)) continue;
        const double x = exact(*p.xPair, p.x), y = exact(*p.yPair, p.y);
        minX = std::min(minX, x - p.radius);
        maxX = std::max(maxX, x + p.radius);
        minY = std::min(minY, y - p.radius);
        maxY = std::max(maxY, y + p.radius);
    }
    if (minX > maxX) return;
    doc_.SetHeaderValue("$EXTMIN", 10, dxf::Number(minX));
    doc_.SetHeaderValue("$EXTMIN", 20, dxf::Number(minY));
    doc_.SetHeaderValue("$EXTMAX", 10, dxf::Number(maxX));
    doc_.SetHeaderValue("$EXTMAX", 20, dxf::Number(maxY));
    const qsizetype vp = doc_.TableEntry("VPORT", QStringLiteral("*Active"));
    if (vp < 0) return;
    Record& r = At(vp);
    const double aspect = Number(r, 41, 1) > 0 ? Number(r, 41, 1) : 1;
    const double height = std::max({maxY - minY, (maxX - minX) / aspect, 1e-6}) * 1.05;
    SetValue(r, 12, dxf::Number((minX + maxX) / 2));
    SetValue(r, 22, dxf::Number((minY + maxY) / 2));
    SetValue(r, 40, dxf::Number(height));
}

QVariant CadDocument::GetVariable(const QString& name) const {
    const QString key = name.toUpper();
    if (session_.contains(key)) return session_.value(key);
    const QByteArray header = "$" + key.toLatin1();
    const auto range = doc_.HeaderVariable(header.constData());
    if (!range) return {};
    const Record& h = doc_.records()[size_t(doc_.Section("HEADER")->first) - 1];
    return doc_.text(h.pairs[size_t(range->first)].value()).trimmed();
}

void CadDocument::SetVariable(const QString& name, const QVariant& value) {
    const QString key = name.toUpper();
    if (session_.contains(key)) {
        session_.insert(key, value);
        return;
    }
    const QByteArray header = "$" + key.toLatin1();
    const auto range = doc_.HeaderVariable(header.constData());
    if (!range) {
        throw AppError(Err::InvalidCall, QStringLiteral("Нет системной переменной ") + name);
    }
    const Record& h = std::as_const(doc_).records()[size_t(doc_.Section("HEADER")->first) - 1];
    doc_.SetHeaderValue(header.constData(), h.pairs[size_t(range->first)].code, doc_.encode(value.toString()));
}

}  // namespace cad
