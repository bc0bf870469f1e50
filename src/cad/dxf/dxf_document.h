#pragma once
// A drawing as the program holds it: an ASCII DXF file kept as its group-code pairs, exactly as
// read, with typed views over the parts the program touches (header variables, table entries,
// entities). There is no CAD program behind it: templates are read, filled and written back, and
// the import reads the entities of any drawing an engineer brings.
//
// What a caller may rely on:
// - Reading takes ASCII DXF of any version from AC1009 (R12) to AC1032, lines ended by LF or
//   CR LF, group codes padded or not. A file without $ACADVER reads as R12. Binary DXF and DWG are
//   refused, and so is a file that is empty, cut short (no EOF), has a group code without its
//   value, a code that is no number, a handle that is no hexadecimal number, an LWPOLYLINE whose
//   vertex count (90) passes its vertices, or a code page other than ANSI_1251 and ANSI_1252. Every
//   refusal raises AppError whose description names the file and the line; nothing is kept.
// - Texts before AC1021 are in the file's code page ($DWGCODEPAGE; without it Windows-1251), from
//   AC1021 on UTF-8; "\U+XXXX" is decoded wherever a value is read as text (text()).
// - A pair nobody changed is written back with the bytes it was read with (its padding and line
//   ends included), so a document read and saved unchanged comes back byte for byte. A changed or
//   new pair is written with its code right-aligned in three places, the file's line end, and its
//   text in the file's encoding: a character the code page lacks as "\U+XXXX".
// - No value can break the file: a line break or control character never reaches a written value
//   (setText replaces them with a blank), so no later group code can move.
// - Saving is atomic: an error leaves the file on disk as it was.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace dxf {

// One group-code pair. Its value is a view of bytes that stay while the document lives (a pair
// read from the file shares the document's bytes, a pair the document made its store's), or bytes
// of its own once it is set. A pair read from the file is written from where its two lines stood,
// their padding and line ends included, while unchanged: where they stood (and the line, Document::
// LineOf) follows from where its value stands in the source. A drawing holds a pair for every value
// of every entity made, so a pair is kept small (16 bytes).
class Pair {
public:
    Pair() = default;
    // A new pair with its own copy of the value.
    Pair(QByteArrayView value, int c) : code(qint16(c)) { set(value); }
    Pair(const Pair& other) : code(other.code) {
        if (other.owned_) Own(other.bytes());
        else View(other.data_, other.size_);
        read_ = other.read_;
    }
    Pair(Pair&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)), code(other.code),
          read_(std::exchange(other.read_, 0)), owned_(std::exchange(other.owned_, 0)) {}
    Pair& operator=(const Pair& other) {
        if (this != &other) *this = Pair(other);
        return *this;
    }
    Pair& operator=(Pair&& other) noexcept {
        if (this != &other) {
            Free();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            code = other.code;
            read_ = std::exchange(other.read_, 0);
            owned_ = std::exchange(other.owned_, 0);
        }
        return *this;
    }
    ~Pair() { Free(); }
    // A pair whose value is the bytes where they stand (the source's, as read, or the document's
    // store's): no copy. The bytes must live as long as the pair.
    static Pair Viewing(const char* data, qsizetype size, int code, bool read = false) {
        Pair p;
        p.View(data, size);
        p.code = qint16(code);
        p.read_ = read;
        return p;
    }

    // The value: a view of the document's bytes (valid while the document lives), or a copy of
    // the pair's own.
    QByteArray value() const {
        return owned_ ? QByteArray(data_, qsizetype(size_)) : QByteArray::fromRawData(data_, qsizetype(size_));
    }
    // The value's bytes where they stand, valid until the pair is set or gone.
    QByteArrayView bytes() const { return {data_, qsizetype(size_)}; }
    const char* data() const { return data_; }
    qsizetype size() const { return qsizetype(size_); }

    bool changed() const { return !read_; }
    // Written from its code and value from now on.
    void setChanged() { read_ = 0; }
    // A new value (the pair's own copy), written from its code and value from now on.
    void set(QByteArrayView v);

private:
    const char* data_ = nullptr;
    quint32 size_ = 0;

public:
    qint16 code = 0;

private:
    quint8 read_ = 0;   // as read: the value is a view into the source, written from there
    quint8 owned_ = 0;  // data_ is the pair's own (new[]), freed with it

    void View(const char* data, qsizetype size) {
        data_ = data;
        size_ = quint32(size);
        owned_ = 0;
    }
    void Own(QByteArrayView v);
    void Free() {
        if (owned_) delete[] data_;
    }
};
static_assert(sizeof(Pair) == 16);

// The pairs of a record: a vector of its own, or the room the document keeps for the records it
// makes (Document::KeepPairs): a drawing makes a record for every entity, and one block of the
// document's store for the pairs beside their values costs neither an allocation of its own nor a
// look far from the record's bytes. Pairs in the document's room grow into a vector of their own
// when they must; a copy is always its own. Such pairs live no longer than their document.
class Pairs {
public:
    using value_type = Pair;
    using iterator = Pair*;
    using const_iterator = const Pair*;

    Pairs() = default;
    Pairs(const Pairs& other);
    Pairs(Pairs&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)), capacity_(other.capacity_),
          kept_(other.kept_), entity_(other.entity_) {
        other.capacity_ = 0;
        other.kept_ = 0;
        other.entity_ = 0;
    }
    Pairs& operator=(const Pairs& other);
    Pairs& operator=(Pairs&& other) noexcept {
        if (this != &other) {
            Free();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = other.capacity_;
            kept_ = other.kept_;
            entity_ = other.entity_;
            other.capacity_ = 0;
            other.kept_ = 0;
            other.entity_ = 0;
        }
        return *this;
    }
    ~Pairs() { Free(); }
    // Pairs already made in room the document keeps (at least n of them); `entity` for the pairs
    // of an entity the document's adders made (its type is an entity's, and stays so).
    static Pairs InKeptRoom(Pair* room, size_t n, bool entity = false);

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Pair* begin() { return data_; }
    Pair* end() { return data_ + size_; }
    const Pair* begin() const { return data_; }
    const Pair* end() const { return data_ + size_; }
    Pair& operator[](size_t i) { return data_[i]; }
    const Pair& operator[](size_t i) const { return data_[i]; }
    Pair& front() { return data_[0]; }
    const Pair& front() const { return data_[0]; }
    Pair& back() { return data_[size_ - 1]; }
    const Pair& back() const { return data_[size_ - 1]; }

    void reserve(size_t n);
    void push_back(const Pair& p) { *Gap(size_, 1) = Pair(p); }
    Pair* insert(const Pair* at, const Pair& p) {
        Pair copy = p;  // p may stand among these pairs
        Pair* g = Gap(size_t(at - data_), 1);
        *g = std::move(copy);
        return g;
    }
    template <class It>
    Pair* insert(const Pair* at, It first, It last) {
        std::vector<Pair> copies(first, last);
        Pair* g = Gap(size_t(at - data_), copies.size());
        std::move(copies.begin(), copies.end(), g);
        return g;
    }
    Pair* erase(const Pair* at) { return erase(at, at + 1); }
    Pair* erase(const Pair* first, const Pair* last);
    void clear();
    // Whether the pairs stand in the document's room: made by the document, none of them as read.
    bool kept() const { return kept_; }
    // Whether they are an entity's of model space as the adders made it, still in the document's
    // room: no section, table, table entry or sub-record (Insert need not look at its type), owned
    // by model space (a layout change need not look at its owner). Whoever gives such an entity
    // another owner forgets it (cad::SetOwner does).
    bool madeEntity() const { return entity_; }
    void forgetMadeEntity() { entity_ = 0; }

private:
    Pair* data_ = nullptr;
    quint32 size_ = 0;
    quint32 capacity_ : 30 = 0;
    quint32 kept_ : 1 = 0;    // data_ is the document's room, not freed here
    quint32 entity_ : 1 = 0;  // made as an entity (madeEntity)

    // Room for n pairs at i (the pairs from i on moved up); answers the first of them, default ones.
    Pair* Gap(size_t i, size_t n);
    void Free() {
        if (!data_) return;
        std::destroy(begin(), end());
        if (!kept_) ::operator delete(data_);
    }
};
static_assert(sizeof(Pairs) == 16);

// A record: the pairs from one code 0 up to the next. A SECTION record of the HEADER holds the
// header variables; a POLYLINE's VERTEX and SEQEND records follow it as records of their own.
struct Record {
    Pairs pairs;

    QByteArray type() const { return pairs.front().value(); }
    bool is(const char* name) const;
    // The index of the first pair with the code at or after `from`, or -1.
    qsizetype find(int code, qsizetype from = 1) const;
    // The raw value of the first pair with the code; empty when there is none.
    QByteArray raw(int code) const;
};

enum class Encoding { Cp1251, Cp1252, Utf8 };

// Bytes of a file shown in a message: at most `most` characters, control characters as "?".
QString ShownBytes(QByteArrayView bytes, qsizetype most = 40);

class Document {
public:
    // The largest file Read takes (a drawing's records take several times its size in memory).
    static constexpr qint64 kMaxFileBytes = qint64(200) << 20;
    // Reads a file; raises AppError naming the file (its name only) and the line, or the reason
    // it was not read: not a plain file (a device, a pipe, a folder), larger than kMaxFileBytes,
    // a system error (in Russian).
    static Document Read(const QString& path);
    // The same from bytes; `name` stands for the file in messages.
    static Document Parse(const QByteArray& bytes, const QString& name);

    // The bytes of the document as it stands now (unchanged pairs as read).
    QByteArray Bytes() const;
    // Writes Bytes() atomically; raises AppError with the reason on failure.
    void Save(const QString& path) const;

    // ---- Facts of the file
    const QString& fileName() const { return name_; }
    QString version() const { return version_; }   // "AC1015"...; "AC1009" when not given
    int versionNumber() const { return versionNumber_; }  // 1009, 1015, ... from version()
    Encoding encoding() const { return encoding_; }
    bool hasSubclasses() const { return versionNumber() >= 1012; }

    // ---- Texts: a value's bytes decoded by the file's encoding, "\U+XXXX" decoded; and a text
    // encoded for a value (control characters and line breaks become blanks).
    QString text(const QByteArray& value) const;
    QByteArray encode(const QString& text) const;
    // The same appended to out.
    void encodeTo(QByteArray& out, const QString& text) const;
    // The same written to `to` (room for text.size() bytes) when the text is plain: no control
    // character, every character in a single-byte code page. False, with `to` to be ignored,
    // for a text that needs encode().
    bool encodePlain(QStringView text, char* to) const;

    // Copies bytes into the document's store and answers where they now stand: they stay there as
    // long as the document or a copy of it, so new pairs' values can be views into them (as read
    // pairs' are views into the source).
    const char* Keep(const char* data, qsizetype size);
    // Room for n pairs in the same store (not made: the caller makes them there), for the pairs of
    // a record the document is to hold (Pairs::InKeptRoom).
    Pair* KeepPairs(qsizetype n);
    // The chunks of stores that are gone, kept for the next documents' records: a drawing fills
    // a hundred or so, and memory mapped and written once is neither mapped nor cleared again.
    static qsizetype SpareChunks();
    // A text encoded (encode()) and kept in the same store, once: the same string asked for again
    // (a layer's name, entity after entity) answers the bytes kept the first time.
    QByteArrayView KeepText(const QString& text);
    // A number's text (NumberText) kept in the same store: a value asked for again while its text
    // is remembered (a point's coordinates, entity after entity) answers the bytes kept before.
    QByteArrayView KeepNumber(double value);

    // The line of the file a pair's code stood on (1-based); 0 for a pair not as read. Lines asked
    // for in the order of the file are counted on from the last one asked.
    qint64 LineOf(const Pair& p) const;

    // ---- Records
    // The records to change in place (this forgets where the sections stand; Insert keeps it).
    std::vector<Record>& records() {
        sectionsKnown_ = false;
        entries_.clear();
        ++generation_;
        return records_;
    }
    const std::vector<Record>& records() const { return records_; }
    // One record to change in place, the sections and table entries left where they stand (so no
    // record's handle and no record's owner may change through it; a table entry renamed through it
    // is looked for anew, as TableEntry checks what it found before).
    Record& record(qsizetype i) { return records_[size_t(i)]; }
    // A count that changes whenever records may have moved, come or gone (Insert, records() handed
    // out for change): an index of records built at one count holds while the count stays.
    quint64 generation() const { return generation_; }
    // The index range [begin, end) of the records inside a section (after its SECTION record, up
    // to its ENDSEC); nullopt when the file has no such section. The name is a text that never
    // changes where it stands (a literal): the last answer is kept by its address.
    std::optional<std::pair<qsizetype, qsizetype>> Section(const char* name) const;

    // ---- Header variables (pairs after a 9 $NAME in the HEADER section)
    // The value pairs' index range in the header record for the variable, or nullopt.
    std::optional<std::pair<qsizetype, qsizetype>> HeaderVariable(const char* name) const;
    QByteArray HeaderValue(const char* name, int code) const;
    // Sets one value of a variable, adding the variable at the header's end when missing.
    void SetHeaderValue(const char* name, int code, const QByteArray& value);

    // ---- Tables: the index of the entry record of the table (LAYER, LTYPE, STYLE, BLOCK_RECORD,
    // VPORT...) whose name (2) is exactly `name`, or -1.
    qsizetype TableEntry(const char* table, const QString& name) const;
    // The index of the TABLE record of that table, or -1.
    qsizetype Table(const char* table) const;

    // ---- Handles: the next free handle from $HANDSEED (raised past it), as hexadecimal text;
    // empty for a file that keeps no handles.
    QByteArray NewHandle();
    // The same written to `to` (room for 16 bytes); answers its length, 0 for no handle.
    qsizetype NewHandle(char* to);
    // The handle (5, or 105 for DIMSTYLE) of a record; empty when it has none.
    static QByteArray Handle(const Record& r);

    // Inserts a record before the index, as a new one (written from its pairs).
    void Insert(qsizetype at, Record r);
    // The same for records in their order, in one move of the records after them.
    void Insert(qsizetype at, std::vector<Record> rs);
    // The records laid out anew by the caller: the record now at k stood at from[k]; a record not
    // listed is gone. Every SECTION, ENDSEC and EOF record must be kept, in its order: the sections
    // are then known without a walk of the drawing.
    void Relay(std::vector<Record> records, const std::vector<qsizetype>& from);

private:
    QString name_;
    QByteArray source_;
    QByteArray eol_ = "\r\n";
    QByteArray tail_;  // whatever follows EOF's value line, kept as it was
    // The bytes and pairs of new records (Keep, KeepPairs): chunks that never move, shared by the
    // document's copies. Before the records, so that it goes after them.
    struct Store {
        struct Chunk {
            std::unique_ptr<char[]> bytes;
            qsizetype size;
        };
        std::vector<Chunk> chunks;
        qsizetype used = 0;
        qsizetype room = 0;
        qsizetype fetched = 0;  // the last chunk's bytes before this are asked for ahead (Room)
        Store() = default;
        Store(const Store&) = delete;
        Store& operator=(const Store&) = delete;
        // Its chunks of the usual size are kept for the stores made after it (SpareChunks).
        ~Store();
    };
    std::shared_ptr<Store> store_;
    char* Room(qsizetype size, qsizetype align);
    // KeepText's texts and where their bytes stand.
    struct TextKept {
        QString text;
        const char* at;
        qsizetype size;
    };
    std::vector<TextKept> textsKept_;
    // KeepNumber's texts by their values' bits (hashed to a place); none where `at` is null.
    struct NumberKept {
        quint64 bits = 0;
        const char* at = nullptr;
        qsizetype size = 0;
    };
    std::vector<NumberKept> numbersKept_;
    std::vector<Record> records_;
    QString version_ = QStringLiteral("AC1009");
    int versionNumber_ = 1009;  // asked at every entity made
    Encoding encoding_ = Encoding::Cp1251;
    quint64 nextHandle_ = 0;  // past every handle once the first new one was given
    quint64 generation_ = 0;
    // LineOf's last answer: a source offset and the line it stands on.
    mutable qint64 linedAt_ = 0;
    mutable qint64 lineThere_ = 1;
    // Where the sections stand ([first, end) as Section answers), found in one walk and kept
    // through Insert, so that adding entity after entity is not a walk each.
    struct SectionRange {
        QByteArray name;
        qsizetype first = 0;
        qsizetype end = 0;
    };
    mutable std::vector<SectionRange> sections_;
    mutable bool sectionsKnown_ = false;
    // The section last asked for by the same name text (one entity after another asks for
    // ENTITIES): its place in sections_ while they are known.
    mutable const char* lastAsked_ = nullptr;
    mutable size_t lastAnswer_ = 0;
    qsizetype handseedAt_ = 0;  // the $HANDSEED value's pair in the header record, once found
    // Table entries TableEntry found, so that adding entity after entity on one layer is not a
    // walk of the tables each. An answer is checked against its record before it is used, and
    // forgotten when a record of its table is inserted or the records are handed out for change.
    struct EntryFound {
        QByteArray table;
        const char* tableName;  // where the table's name was given (a literal)
        QString name;
        QByteArray bytes;  // the name encoded
        qsizetype index;
        size_t nameAt;  // the name's pair in the record
    };
    mutable std::vector<EntryFound> entries_;
    static constexpr size_t kEntriesKept = 32;
    // By the places of a table's and an entry's names asked for, the entry (its place in entries_
    // + 1) they led to last: checked before it is taken.
    mutable std::array<quint8, 64> entryHints_{};
    // Whether the entry stands as it was found: its record's type exactly the table's name, the
    // name's bytes in the same pair, the record's first name (an entry then, as TableEntry finds it).
    bool StillEntry(const EntryFound& e) const;

    [[noreturn]] void Fail(qint64 line, const QString& what) const;
    // Insert's bookkeeping for a record about to be inserted (the entries found forgotten when it
    // may be one): true when the sections must be found anew.
    bool Inserting(Record& r);
    // The same once `count` records were inserted at `at`: the sections and entries after them moved.
    void Inserted(qsizetype at, qsizetype count);
    // Where an unchanged pair's two lines stand in the source, [begin, end); false when its value
    // is not the source's.
    bool RawRange(const Pair& p, qint64& begin, qint64& end) const;
    void Check();
    // Gives the bytes of the document, in order, a piece at a time; stops when put answers false.
    bool WritePieces(const std::function<bool(const char*, qsizetype)>& put) const;
};

// The text of a value turned into MTEXT text: "\", "{" and "}" escaped, each line break (CR LF, LF,
// CR) as "\P". For project values put into MTEXT.
QString EscapeMText(const QString& value);
// A number as a value: the shortest text that reads back as the same double, with ".".
QByteArray Number(double value);
// The same written to `to` (room for 48 bytes); answers its length.
qsizetype NumberText(double value, char* to);
// A value read as a number ("." only, blanks around allowed); nullopt when it is none. A value
// past the range of a double (1e400) reads as infinite, "nan" as not a number.
std::optional<double> ToDouble(QByteArrayView value);
std::optional<qint64> ToInt(QByteArrayView value);

}  // namespace dxf
