// The parse of the streaming reader: libxml2's push parser fed from the file in pieces, each
// element name told by the address of its local name, interned in the parser's dictionary.
//
// The parse and the handler meet through a tape: the parse writes each event (document start and
// end, element start and end by SaxName, character data as bytes, each with the line the parser
// was on) into fixed chunks, and the handler reads them on the calling thread, where every model
// object is made. With a second processor free the parse runs on a thread of its own and hands
// the chunks over through a small ring (the chunks are made before it starts and recycled: writing
// the tape allocates nothing from the one heap the model grows in); bound to one processor, the
// calling thread parses and reads each chunk as soon as it is full. A plan of more than 16 MB is
// parsed in two pieces (below, "Two pieces"). A failure the parse meets
// travels on the tape and is reported when the handler reaches it, so a value that does not
// convert earlier in the file is the error reported, as a parse on one thread would report it. No
// exception crosses a thread or libxml2's frames.

#include "registry/import/sax_reader.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include <unistd.h>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include "common/error.h"
#include "common/project_state.h"
#include "model/records/ish_punkt.h"
#include "model/polygon/polygon.h"
#include "platform/chosen_file.h"
#include "platform/heap.h"
#include "platform/memory_room.h"
#include "platform/processors.h"
#include "platform/xml.h"
#include "platform/xml_guard.h"
#include "platform/xml_progress.h"
#include "platform/xml_errors.h"
#include "registry/import/sax_handler.h"
#include "registry/import/source_document.h"
#include "settings/setting_file.h"

namespace tavSAX {

namespace {

// The element names by the address of their interned text, each learnt the first time it is seen
// (open addressing, at most half full; past that a name is told by its text). Nothing is put in
// the parser's dictionary beforehand: every name there lengthens its chains, and the parse looks up
// every element name in it.
class SaxNameTable {
public:
    SaxName Find(const xmlChar* text) {
        size_t i = Slot(text);
        for (; keys_[i]; i = (i + 1) & kMask)
            if (keys_[i] == text) return names_[i];
        const SaxName name = ByText(reinterpret_cast<const char*>(text));
        if (count_ < kSize / 2) {
            keys_[i] = text;
            names_[i] = name;
            ++count_;
        }
        return name;
    }

    // Makes the table of names by text (once a process, on the calling thread).
    static void Prepare() { ByText(""); }

private:
    static constexpr size_t kSize = 512, kMask = kSize - 1;
    static size_t Slot(const xmlChar* text) {
        return size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(text)) * 0x9E3779B97F4A7C15ull) >> 55) & kMask;
    }
    static SaxName ByText(const char* text) {
        static const std::unordered_map<std::string_view, SaxName> names = [] {
            std::unordered_map<std::string_view, SaxName> m;
            for (size_t i = 1; i < size_t(SaxName::Count); ++i) m.emplace(SaxNameText(SaxName(i)), SaxName(i));
            return m;
        }();
        const auto it = names.find(std::string_view(text));
        return it == names.end() ? SaxName::None : it->second;
    }
    std::array<const xmlChar*, kSize> keys_{};
    std::array<SaxName, kSize> names_{};
    size_t count_ = 0;
};

// ---- The tape

// One byte per element event: below kEndBase the start of the element of that SaxName, below
// kShortText its end (the byte less kEndBase). The other events follow their byte: a text of at
// most 255 bytes (kShortText, its length in one byte, the bytes), a longer text, a refusal or the
// parse's outcome (kText, kRefuse, kFinish: a four-byte length and that many bytes; kFinish first
// its Outcome), the line of the events that follow where it changes (kLine: four bytes), the
// document's start and end, and the seam where the tape of the input's second piece takes over
// (kSeam: four bytes, what its lines lack of the file's).
constexpr std::uint8_t kEndBase = 124;
static_assert(std::size_t(SaxName::Count) <= kEndBase && 2 * kEndBase + 7 <= 255);
enum Code : std::uint8_t {
    kShortText = 2 * kEndBase, kText, kLine, kStartDocument, kEndDocument, kRefuse, kFinish, kSeam
};

struct Outcome {
    std::uint8_t wellFormed;
    std::uint8_t readFailed;
    std::uint8_t parseFailed;
    std::uint8_t unused;
    std::uint32_t parseLine;
};

constexpr std::size_t kChunkBytes = 256 * 1024;
constexpr std::size_t kChunks = 6;
constexpr std::size_t kLength = sizeof(std::uint32_t);

// The chunks between a parsing thread and the reading one: the parse takes a free chunk, fills it
// and puts it in line; the reader takes them in order and frees them. Closing tells the parse that
// nothing more is read. Nothing here allocates after construction.
class ChunkRing {
public:
    ChunkRing() {
        for (auto& c : storage_) {
            c = std::make_unique_for_overwrite<char[]>(kChunkBytes);
            free_[freeCount_++] = c.get();
        }
    }
    // The parse's next chunk; null once the reader has closed.
    char* Acquire() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return closed_ || freeCount_ > 0; });
        if (closed_) return nullptr;
        return free_[--freeCount_];
    }
    void Publish(char* chunk, std::size_t used) {
        std::lock_guard lock(mutex_);
        filled_[(first_ + filledCount_) % kChunks] = {chunk, used, fed_.load(std::memory_order_relaxed)};
        ++filledCount_;
        ready_.notify_one();
    }
    struct Filled {
        char* chunk = nullptr;
        std::size_t used = 0;
        qint64 fed = 0;  // the input's bytes fed to the parse when the chunk was handed on
    };
    Filled Take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return filledCount_ > 0; });
        const Filled f = filled_[first_];
        first_ = (first_ + 1) % kChunks;
        --filledCount_;
        return f;
    }
    // The next filled chunk if there is one now.
    std::optional<Filled> TryTake() {
        std::lock_guard lock(mutex_);
        if (filledCount_ == 0) return std::nullopt;
        const Filled f = filled_[first_];
        first_ = (first_ + 1) % kChunks;
        --filledCount_;
        return f;
    }
    void Release(char* chunk) {
        std::lock_guard lock(mutex_);
        free_[freeCount_++] = chunk;
        freed_.notify_one();
    }
    void Close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        stop_.store(true, std::memory_order_relaxed);
        freed_.notify_all();
    }
    // Whether the reader has closed, for the parse to look at between pieces of input.
    const std::atomic<bool>& Stop() const { return stop_; }
    // How far into the input the parse has been fed.
    std::atomic<qint64>& Fed() { return fed_; }

private:
    std::array<std::unique_ptr<char[]>, kChunks> storage_;
    std::mutex mutex_;
    std::condition_variable freed_, ready_;
    std::array<char*, kChunks> free_{};
    std::size_t freeCount_ = 0;
    std::array<Filled, kChunks> filled_{};
    std::size_t first_ = 0, filledCount_ = 0;
    bool closed_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<qint64> fed_{0};
};

// The handler's side: runs the tape's events; the first error, the refusal or the parse's outcome
// ends the reading.
class TapeReader {
public:
    // Runs the events of one chunk; false once nothing more is to be read.
    bool Read(const char* p, const char* end) {
        try {
            while (p < end) {
                const std::uint8_t code = std::uint8_t(*p++);
                if (code < kEndBase) {
                    handler.startElement(SaxName(code));
                    continue;
                }
                if (code < kShortText) {
                    handler.endElement(SaxName(code - kEndBase));
                    continue;
                }
                switch (code) {
                case kShortText: {
                    const std::uint8_t n = std::uint8_t(*p++);
                    handler.characters(p, n);
                    p += n;
                    break;
                }
                case kText: {
                    const std::uint32_t n = Four(p);
                    handler.characters(p, int(n));
                    p += n;
                    break;
                }
                case kLine: line_ = Four(p) + lineOffset_; break;
                case kStartDocument: handler.startDocument(); break;
                case kEndDocument: handler.endDocument(); break;
                case kRefuse: {
                    const std::uint32_t n = Four(p);
                    Fail(QString::fromUtf8(p, qsizetype(n)));
                    return false;
                }
                case kFinish: {
                    std::memcpy(&outcome, p, sizeof outcome);
                    p += sizeof outcome;
                    const std::uint32_t n = Four(p);
                    parseError = QString::fromUtf8(p, qsizetype(n)).trimmed();
                    if (outcome.parseLine > 0) outcome.parseLine += lineOffset_;
                    finished = true;
                    return false;
                }
                case kSeam:
                    // The rest is on the second piece's tape, its lines counted from its own start.
                    lineOffset_ = Four(p);
                    seamReached_ = true;
                    return false;
                default: return false;
                }
            }
        } catch (const AppError& e) {
            Fail(e.description());
            return false;
        } catch (const std::exception& e) {
            Fail(QString::fromLocal8Bit(e.what()));
            return false;
        }
        return true;
    }

    // Raises for an error, a refusal or a failed parse, in that order, as the header says.
    void RaiseFailure() const {
        if (failed)
            Servis::Raise(Err::TypeMismatch,
                          QStringLiteral("строка ") + QString::number(line) + QStringLiteral(": ") + error);
        if (finished && outcome.readFailed) Servis::Raise(Err::PathAccess, QStringLiteral("файл не читается"));
        if (!finished || !outcome.wellFormed || !handler.DocumentEnded()) {
            const QString why = parseError.isEmpty() ? QStringLiteral("документ оборван") : parseError;
            Servis::Raise(Err::InvalidCall, QStringLiteral("строка ") + QString::number(outcome.parseLine) +
                                                QStringLiteral(": документ XML не разобран (") + why + u')');
        }
    }

    // Whether the tape just read ended at the seam: the second piece's tape follows.
    bool SeamReached() const { return seamReached_; }
    void ReadOn() { seamReached_ = false; }

    tavSaxContentHandler handler;

private:
    static std::uint32_t Four(const char*& p) {
        std::uint32_t n;
        std::memcpy(&n, p, sizeof n);
        p += sizeof n;
        return n;
    }
    void Fail(const QString& description) {
        failed = true;
        error = description;
        line = line_;
    }

    // The line of the events being read, and what the lines of the tape being read lack.
    std::uint32_t line_ = 0;
    std::uint32_t lineOffset_ = 0;
    bool seamReached_ = false;
    bool failed = false;
    QString error;
    std::uint32_t line = 0;
    bool finished = false;
    Outcome outcome{};
    QString parseError;
};

// The parse's side: libxml2's callbacks write the tape; a full chunk goes on through Flip (to the
// ring, or straight to the reader on one thread). It runs on the parsing thread and touches
// nothing of the model.
class TapeWriter {
public:
    // Hands the full chunk on and, unless it is the last, gives the next one (it may be the
    // same); false: nothing more is read.
    using Flip = bool (*)(void* owner, char*& chunk, std::size_t used, bool last);

    TapeWriter(xmlParserCtxtPtr parser, SaxNameTable& names, Flip flip, void* owner, char* chunk)
        : parser_(parser), names_(names), flip_(flip), owner_(owner), chunk_(chunk) {}

    static TapeWriter* Of(void* ctx) { return static_cast<TapeWriter*>(ctx); }
    bool Halted() const { return halted_; }

    void Put(std::uint8_t code) {
        if (Begin(1)) chunk_[used_++] = char(code);
    }
    void Start(const xmlChar* localname, const xmlChar* prefix) {
        if (depth_ == 0 && !rootSeen_) {
            // A document of another root is none the reader reads: refused, not read as empty.
            rootSeen_ = true;
            const char* name = reinterpret_cast<const char*>(localname);
            if (std::strcmp(name, kRoot) != 0) {
                const std::string why = "документ не является кадастровым планом территории (корневой элемент «" +
                                        std::string(name).substr(0, 200) + "»)";
                Refuse(why.c_str());
                return;
            }
        }
        // The prefixes of the open elements, for the seam (libxml2 keeps their local names).
        if (depth_ < kDepth) prefixes_[depth_] = prefix;
        ++depth_;
        Put(std::uint8_t(names_.Find(localname)));
    }
    void End(const xmlChar* localname) {
        if (depth_ > 0) --depth_;
        Put(std::uint8_t(kEndBase + std::uint8_t(names_.Find(localname))));
    }
    // Muted, the parse writes nothing: the second piece's parse runs through the file's head
    // before its own piece.
    void Mute(bool muted) { muted_ = muted; }
    // The end of the first piece: the seam, then the last chunk handed on.
    void Seam(std::uint32_t lineOffset) {
        if (!Begin(1 + kLength)) return;
        chunk_[used_++] = char(kSeam);
        std::memcpy(chunk_ + used_, &lineOffset, kLength);
        used_ += kLength;
        flip_(owner_, chunk_, used_, true);
        halted_ = true;
    }
    // The open elements as prefix:name, outermost first; empty when deeper than is kept.
    std::vector<std::string> OpenElements() const {
        std::vector<std::string> open;
        if (depth_ > kDepth || int(depth_) != parser_->nameNr) return open;
        for (std::size_t i = 0; i < depth_; ++i) {
            std::string name;
            if (prefixes_[i]) name = reinterpret_cast<const char*>(prefixes_[i]) + std::string(":");
            open.push_back(name + reinterpret_cast<const char*>(parser_->nameTab[i]));
        }
        return open;
    }
    bool ParseFailed() const { return parseFailed_; }
    void PutText(const char* text, std::size_t length) {
        // A text longer than the chunk's room goes on in the next one: the handler appends pieces.
        while (length > 0 && Begin(1 + kLength + 1)) {
            const std::size_t room = kChunkBytes - used_;
            if (length <= 255 && length + 2 <= room) {
                chunk_[used_] = char(kShortText);
                chunk_[used_ + 1] = char(std::uint8_t(length));
                std::memcpy(chunk_ + used_ + 2, text, length);
                used_ += 2 + length;
                return;
            }
            const std::size_t n = std::min(length, room - 1 - kLength);
            chunk_[used_++] = char(kText);
            PutBytes(text, n);
            text += n;
            length -= n;
        }
    }
    // A document the reader does not read: the message, then the parse ends. The message stands at
    // the parser's line, or at `line` when one is given.
    void Refuse(const char* message, std::uint32_t line = 0) {
        if (halted_) return;
        const std::size_t n = std::strlen(message);
        if (line > 0 && line != line_ && !muted_ && Room(1 + kLength + 1 + kLength + n)) {
            chunk_[used_] = char(kLine);
            std::memcpy(chunk_ + used_ + 1, &line, kLength);
            used_ += 1 + kLength;
            line_ = line;
        }
        if (line > 0 ? !muted_ && Room(1 + kLength + n) : Begin(1 + kLength + n)) {
            chunk_[used_++] = char(kRefuse);
            PutBytes(message, n);
        }
        refused_ = true;
        xmlStopParser(parser_);
    }
    // The bytes about to be parsed, taken first by the guard of every XML the program reads (n 0:
    // the input's end): the text the parser is to read (the guard's UTF-8), or null when the parse
    // is refused.
    const std::string* Scan(const char* bytes, std::size_t n) {
        text_.clear();
        if (n == 0 ? guard_.finish(&text_) : guard_.feed(bytes, n, &text_)) return &text_;
        const std::string reason = ("документ XML не разобран (" + guard_.reason() + u')').toStdString();
        Refuse(reason.c_str(), guard_.line());
        return nullptr;
    }
    // The guard's progress step asked to stop the read.
    bool Stopped() const { return guard_.stopped(); }
    // The guard reports the parse's progress of the input's size; a negative size: it does not
    // (the parse is not on the reading thread, or another parse reports it).
    void Progress(std::int64_t total) { guard_.setProgress(0, total); }
    // libxml2's push parser says a document that ends inside an element, a comment, a CDATA
    // section or a processing instruction has extra content at its end: what was left open is the
    // cause. Null for any other error.
    const char* Unfinished(const xmlError* e) const {
        if (e->code != XML_ERR_DOCUMENT_END || !parser_) return nullptr;
        switch (parser_->instate) {
        case XML_PARSER_EPILOG:
        case XML_PARSER_EOF: return nullptr;
        case XML_PARSER_START:
        case XML_PARSER_MISC:
        case XML_PARSER_PROLOG: return "нет корневого элемента: файл не является документом XML";
        case XML_PARSER_CDATA_SECTION: return "раздел CDATA не закрыт";
        case XML_PARSER_COMMENT: return "комментарий не закрыт";
        case XML_PARSER_PI: return "инструкция обработки «<?…?>» не закрыта";
        default: return "элемент не закрыт: документ оборван";
        }
    }
    // The first error libxml2 reports, kept for the end of the parse.
    void KeepError(const xmlError* e) {
        if (!e || e->level < XML_ERR_ERROR || parseFailed_) return;
        // In Russian where the error is one a file from outside meets; else libxml2's own words.
        const char* russian = Unfinished(e);
        if (!russian) russian = platform::XmlErrorReason(e);
        const char* m = russian ? russian : e->message ? e->message : "";
        std::size_t n = std::strlen(m);
        while (n > 0 && static_cast<unsigned char>(m[n - 1]) <= ' ') --n;
        while (n > 0 && static_cast<unsigned char>(*m) <= ' ') ++m, --n;
        if (n == 0) return;
        n = std::min(n, kChunkBytes / 2);
        try {
            parseMessage_.assign(m, n);
            // An error of the encoding layer knows no line: the parser's.
            parseLine_ = std::uint32_t(e->line > 0 ? e->line : parser_->input ? std::max(parser_->input->line, 1) : 1);
            parseFailed_ = true;
        } catch (...) {
            // Without memory for the message the parse still fails, with the line alone.
            parseLine_ = std::uint32_t(e->line);
        }
    }
    bool Refused() const { return refused_; }
    // The end of the parse: its outcome, and the last chunk handed on.
    void Finish(bool wellFormed, bool readFailed) {
        if (halted_) return;
        const std::size_t n = parseMessage_.size();
        if (!Begin(1 + sizeof(Outcome) + kLength + n)) return;
        chunk_[used_++] = char(kFinish);
        const Outcome o{std::uint8_t(wellFormed), std::uint8_t(readFailed), std::uint8_t(parseFailed_), 0, parseLine_};
        std::memcpy(chunk_ + used_, &o, sizeof o);
        used_ += sizeof o;
        PutBytes(parseMessage_.data(), n);
        flip_(owner_, chunk_, used_, true);
        halted_ = true;
    }

private:
    bool Room(std::size_t bytes) {
        if (kChunkBytes - used_ >= bytes) return true;
        if (!flip_(owner_, chunk_, used_, false)) {
            halted_ = true;
            xmlStopParser(parser_);
            return false;
        }
        used_ = 0;
        return true;
    }
    // Room for an event of `bytes` after the line mark it may need; the mark written.
    bool Begin(std::size_t bytes) {
        if (halted_ || muted_) return false;
        const std::uint32_t line = std::uint32_t(parser_->input ? parser_->input->line : 0);
        if (line == line_) return Room(bytes);
        if (!Room(1 + kLength + bytes)) return false;
        chunk_[used_] = char(kLine);
        std::memcpy(chunk_ + used_ + 1, &line, kLength);
        used_ += 1 + kLength;
        line_ = line;
        return true;
    }
    void PutBytes(const char* bytes, std::size_t n) {
        const std::uint32_t length = std::uint32_t(n);
        std::memcpy(chunk_ + used_, &length, kLength);
        std::memcpy(chunk_ + used_ + kLength, bytes, n);
        used_ += kLength + n;
    }

    xmlParserCtxtPtr parser_;
    SaxNameTable& names_;
    Flip flip_;
    void* owner_;
    char* chunk_;
    std::size_t used_ = 0;
    std::uint32_t line_ = 0;
    bool halted_ = false;
    bool refused_ = false;
    bool parseFailed_ = false;
    bool muted_ = false;
    bool rootSeen_ = false;
    static constexpr const char* kRoot = "extract_cadastral_plan_territory";  // the one root read
    std::uint32_t parseLine_ = 0;
    std::string parseMessage_;
    platform::XmlGuard guard_;
    std::string text_;  // the guard's text of the last bytes scanned
    static constexpr std::size_t kDepth = 64;
    std::size_t depth_ = 0;
    std::array<const xmlChar*, kDepth> prefixes_{};
};

void OnStartDocument(void* ctx) { TapeWriter::Of(ctx)->Put(kStartDocument); }

void OnEndDocument(void* ctx) { TapeWriter::Of(ctx)->Put(kEndDocument); }

void OnStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar*, int, const xmlChar**,
                    int, int, const xmlChar**) {
    TapeWriter::Of(ctx)->Start(localname, prefix);
}

void OnEndElement(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar*) {
    TapeWriter::Of(ctx)->End(localname);
}

void OnCharacters(void* ctx, const xmlChar* text, int length) {
    TapeWriter::Of(ctx)->PutText(reinterpret_cast<const char*>(text), std::size_t(length));
}

void OnInternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    // A registry extract has no document type; one is refused rather than read.
    TapeWriter::Of(ctx)->Refuse("документ содержит объявление типа документа (DOCTYPE)");
}

void OnError(void* ctx, xmlErrorPtr e) {
    // Kept first: the cause is told by where the parse stood.
    TapeWriter::Of(ctx)->KeepError(e);
    platform::xmlStopAtFatal(e);
}

// The input: read(source, offset, buffer, size) gives the bytes at offset (0 past the end, -1 on
// failure), and may be called from two threads at once.
struct Input {
    qint64 (*read)(const void* source, qint64 offset, char* buffer, qint64 size);
    const void* source;
    qint64 size;
};

enum class Fed { Ended, Paused };

// Feeds the parser the input's bytes [from, to), or from `from` to the input's end when to < 0,
// then the parse's end. On a halt, a refusal or a failure, or at the input's end, the outcome goes
// on the tape (Ended); a range fed whole leaves the parse paused there. A stop ends the feeding
// with nothing more on the tape (nothing more is read).
Fed Feed(xmlParserCtxtPtr parser, TapeWriter& tape, const Input& in, qint64 from, qint64 to, char* buffer,
         const std::atomic<bool>* stop = nullptr, std::atomic<qint64>* fed = nullptr) {
    bool readFailed = false;
    for (qint64 at = from;;) {
        if (stop && stop->load(std::memory_order_relaxed)) return Fed::Ended;
        if (to >= 0 && at >= to) return Fed::Paused;
        const qint64 want = to >= 0 ? std::min<qint64>(qint64(kChunkBytes), to - at) : qint64(kChunkBytes);
        const qint64 n = in.read(in.source, at, buffer, want);
        if (n < 0) {
            readFailed = true;
            break;
        }
        at += n;
        if (fed) fed->store(at, std::memory_order_relaxed);
        const std::string* text = tape.Scan(buffer, std::size_t(n));
        if (!text) break;
        const int rc = xmlParseChunk(parser, text->data(), int(text->size()), n == 0 ? 1 : 0);
        if (tape.Halted() || tape.Refused() || rc != 0 || n == 0) break;
    }
    tape.Finish(parser->wellFormed != 0, readFailed);
    return Fed::Ended;
}

// A push parser whose callbacks write the tape given to it later (parser->userData).
struct Parser {
    xmlParserCtxtPtr p = nullptr;
    Parser() {
        xmlSAXHandler sax;
        std::memset(&sax, 0, sizeof sax);
        sax.initialized = XML_SAX2_MAGIC;
        sax.startDocument = OnStartDocument;
        sax.endDocument = OnEndDocument;
        sax.startElementNs = OnStartElement;
        sax.endElementNs = OnEndElement;
        sax.characters = OnCharacters;
        sax.internalSubset = OnInternalSubset;
        sax.serror = OnError;
        p = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
        if (!p) Servis::Raise(Err::InvalidCall, QStringLiteral("не удалось начать разбор XML"));
        xmlCtxtUseOptions(p, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
    }
    ~Parser() {
        if (p->myDoc) xmlFreeDoc(p->myDoc);
        p->myDoc = nullptr;
        xmlFreeParserCtxt(p);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
};

// ---- Two pieces
//
// libxml2 alone takes about as long as the whole import may, so a large plan is parsed in two
// pieces with a parser each: the first from the file's start to a record's start tag about
// halfway, the second from that tag to the end. The parsing thread parses the first piece; the
// calling thread, which builds the model faster than one parse feeds it, parses the second piece
// while the first's tape has nothing for it, and the parsing thread takes the rest of the second
// piece over once it reaches the seam. The handler reads the first piece's tape, then the
// second's, so it sees the events in the file's order.
//
// The second parse cannot know what is open at its start, so it first runs muted through the
// file's head up to the first start tag of the same name, which in a plan has the same elements
// open (the blocks, the block, its records' section); it then goes on from the seam. At the seam
// the first parse compares what it has open there (elements with their prefixes, namespace
// bindings) with what the second had open at its start; only when they are the same, each parse
// stands at that '<' with nothing held back and neither has met an error does the second piece's
// tape continue the first's. Otherwise the second parse is dropped and the first goes on alone,
// as on one piece: the result is the same either way, only sooner when the pieces meet.

struct Seam {
    qint64 split = 0;  // the '<' where the second piece starts
    qint64 head = 0;   // the '<' of the first start tag of that name
};

qint64 gSplitMinimum = qint64(16) << 20;
std::atomic<bool> gLastSplit{false};

bool NameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-' || c == '.';
}
bool TagEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/'; }
constexpr std::ptrdiff_t kLongestName = 200;

// The first start tag of a record ("..._record", any prefix) in bytes, as its offset and name.
std::optional<std::pair<qint64, std::string>> RecordTag(const char* b, qint64 n) {
    for (const char* p = b; (p = static_cast<const char*>(std::memchr(p, '<', std::size_t(b + n - p)))); ++p) {
        const char* e = p + 1;
        while (e < b + n && e - p <= kLongestName && NameByte(*e)) ++e;
        if (e >= b + n || !TagEnd(*e) || e == p + 1) continue;
        const std::string_view name(p + 1, std::size_t(e - p - 1));
        const std::string_view local = name.substr(name.rfind(':') == std::string_view::npos ? 0 : name.rfind(':') + 1);
        if (local.size() > 7 && local.substr(local.size() - 7) == "_record")
            return std::pair(qint64(p - b), std::string(name));
    }
    return std::nullopt;
}

// Where to split the input, if it is large enough and a record starts near its middle whose name
// starts first within the file's first 32nd (the second parse runs through that much more).
std::optional<Seam> FindSeam(const Input& in) {
    constexpr qint64 kWindow = qint64(1) << 20;
    if (in.size < gSplitMinimum || in.size < 4 * kWindow) return std::nullopt;
    std::vector<char> bytes(std::size_t(kWindow + kLongestName + 2));
    const qint64 middle = in.size / 2;
    const qint64 got = in.read(in.source, middle, bytes.data(), kWindow);
    if (got <= 0) return std::nullopt;
    const auto tag = RecordTag(bytes.data(), got);
    if (!tag) return std::nullopt;
    const qint64 split = middle + tag->first;
    const std::string open = '<' + tag->second;
    const qint64 limit = std::min(split, in.size / 32);
    for (qint64 at = 0; at < limit; at += kWindow) {
        const qint64 n = in.read(in.source, at, bytes.data(), kWindow + qint64(open.size()));
        if (n <= 0) return std::nullopt;
        for (const char* p = bytes.data(); p + open.size() < bytes.data() + n;) {
            const char* hit =
                static_cast<const char*>(memmem(p, std::size_t(bytes.data() + n - p), open.data(), open.size()));
            if (!hit || hit + open.size() >= bytes.data() + n) break;
            const qint64 head = at + (hit - bytes.data());
            if (TagEnd(hit[open.size()])) {
                if (head >= limit || head >= split) return std::nullopt;
                return Seam{split, head};
            }
            p = hit + 1;
        }
    }
    return std::nullopt;
}

// Where a parse stands after a piece: what it has open, when it stands at a '<' in content with
// nothing else held back and has met no error; empty otherwise.
struct Standing {
    bool usable = false;
    std::vector<std::string> open;  // the open elements, then the namespace bindings in scope
    std::uint32_t line = 0;
};

Standing StandingOf(xmlParserCtxtPtr p, const TapeWriter& tape) {
    Standing s;
    if (tape.Halted() || tape.Refused() || tape.ParseFailed() || !p->wellFormed || !p->nsWellFormed ||
        p->instate != XML_PARSER_CONTENT || p->inputNr != 1 || !p->input || p->input->end - p->input->cur != 1 ||
        *p->input->cur != '<' || p->nameNr <= 0)
        return s;
    s.open = tape.OpenElements();
    if (s.open.empty()) return s;
    for (int i = 0; i < p->nsNr; ++i)
        s.open.push_back(std::string("xmlns ") + (p->nsTab[i] ? reinterpret_cast<const char*>(p->nsTab[i]) : ""));
    s.line = std::uint32_t(p->input->line);
    s.usable = true;
    return s;
}

// The second piece's tape: chunks in line as they fill, none held back (its parse never waits
// for the reader, which reaches that tape only after the first piece's).
class ChunkQueue {
public:
    char* Acquire() {
        std::lock_guard lock(mutex_);
        if (!free_.empty()) {
            char* c = free_.back();
            free_.pop_back();
            return c;
        }
        owned_.push_back(std::make_unique_for_overwrite<char[]>(kChunkBytes));
        return owned_.back().get();
    }
    void Publish(char* chunk, std::size_t used) {
        std::lock_guard lock(mutex_);
        filled_.push_back({chunk, used});
        ready_.notify_one();
    }
    ChunkRing::Filled Take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !filled_.empty(); });
        const ChunkRing::Filled f = filled_.front();
        filled_.pop_front();
        return f;
    }
    void Release(char* chunk) {
        std::lock_guard lock(mutex_);
        free_.push_back(chunk);
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<char[]>> owned_;
    std::vector<char*> free_;
    std::deque<ChunkRing::Filled> filled_;
};

// One parse on this thread, each full chunk read at once.
struct InlineRun {
    TapeReader& reader;
    static bool Flip(void* owner, char*& chunk, std::size_t used, bool) {
        return static_cast<InlineRun*>(owner)->reader.Read(chunk, chunk + used);
    }
};

// A parse's end of the chunks it hands on: the ring of the first piece, the second's queue.
template <class Line>
struct LineRun {
    Line& line;
    static bool Flip(void* owner, char*& chunk, std::size_t used, bool last) {
        Line& line = static_cast<LineRun*>(owner)->line;
        line.Publish(chunk, used);
        chunk = last ? nullptr : line.Acquire();
        return chunk != nullptr;
    }
};
using ThreadRun = LineRun<ChunkRing>;
using QueueRun = LineRun<ChunkQueue>;

// The second piece's parse, run in steps by whichever thread has nothing better to do: the
// calling thread while the first piece's tape has nothing for it, the parsing thread once it has
// reached the seam (it takes the parse over and runs it to the end). It runs muted through the
// head, notes where it stands there, then goes on from the seam into its own tape.
class SecondPiece {
public:
    SecondPiece(const Input& in, const Seam& seam)
        : in_(in), seam_(seam), input_(kChunkBytes),
          tape_(parser_.p, names_, &QueueRun::Flip, &run_, queue_.Acquire()) {
        parser_.p->userData = &tape_;
        tape_.Mute(true);
        tape_.Progress(-1);
    }

    // Whether a step by the calling thread brings the end nearer: the parsing thread's parse still
    // to do (the rest of the first piece, then of this one) outweighs the handler's (every byte not
    // yet read from the tapes), a byte parsed costing about kParseOverRead bytes read.
    bool Worth(qint64 firstFed, qint64 read) const {
        const Phase phase = phase_.load(std::memory_order_relaxed);
        if (phase == Phase::Done || phase == Phase::Dead) return false;
        const qint64 parsed = phase == Phase::Body ? at_.load(std::memory_order_relaxed) : seam_.split + 1;
        const qint64 parse = std::max<qint64>(0, seam_.split + 1 - firstFed) + std::max<qint64>(0, in_.size - parsed);
        return double(parse) * kParseOverRead > double(in_.size - read);
    }

    // A step of the calling thread while it waits; false when there was none to take.
    bool TryStep() {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock() || takenOver_) return false;
        return Step(kIdleStep);
    }

    // The parsing thread at the seam: from now on the parse is its own. Where the second piece
    // stood after the head, once that is parsed.
    Standing TakeOver(const std::atomic<bool>& stop) {
        {
            // Waits for a step of the calling thread to end; it takes no other.
            std::lock_guard lock(mutex_);
            takenOver_ = true;
        }
        while (phase_ == Phase::Head && !stop.load(std::memory_order_relaxed)) Step(qint64(kChunkBytes));
        return phase_ == Phase::Body || phase_ == Phase::Done ? standing_ : Standing{};
    }
    // After TakeOver: runs the parse to its end (its outcome on its tape), or drops it.
    void RunToEnd(const std::atomic<bool>& stop) {
        while (!stop.load(std::memory_order_relaxed) && Step(qint64(kChunkBytes))) {
        }
    }
    void Drop() { phase_ = Phase::Dead; }
    // The input read so far.
    qint64 At() const { return at_.load(std::memory_order_relaxed); }

    ChunkQueue& Queue() { return queue_; }

private:
    static constexpr qint64 kIdleStep = 64 * 1024;
    static constexpr double kParseOverRead = 1.4;
    enum class Phase { Head, Body, Done, Dead };

    bool Step(qint64 bytes) {
        try {
            if (phase_ == Phase::Head) {
                const qint64 n = in_.read(in_.source, at_, input_.data(), std::min(bytes, seam_.head + 1 - at_));
                const std::string* text = n > 0 ? tape_.Scan(input_.data(), std::size_t(n)) : nullptr;
                if (!text || xmlParseChunk(parser_.p, text->data(), int(text->size()), 0) != 0 || tape_.Halted() ||
                    tape_.Refused()) {
                    phase_ = Phase::Dead;
                    return false;
                }
                at_ += n;
                if (at_ == seam_.head + 1) {
                    standing_ = StandingOf(parser_.p, tape_);
                    if (!standing_.usable) {
                        phase_ = Phase::Dead;
                        return false;
                    }
                    at_ = seam_.split + 1;
                    phase_ = Phase::Body;
                    tape_.Mute(false);
                }
                return true;
            }
            if (phase_ != Phase::Body) return false;
            const qint64 n = in_.read(in_.source, at_, input_.data(), bytes);
            if (n < 0) {
                tape_.Finish(parser_.p->wellFormed != 0, true);
                phase_ = Phase::Done;
                return false;
            }
            at_ += n;
            const std::string* text = tape_.Scan(input_.data(), std::size_t(n));
            const int rc = text ? xmlParseChunk(parser_.p, text->data(), int(text->size()), n == 0 ? 1 : 0) : 0;
            if (tape_.Halted() || tape_.Refused() || rc != 0 || n == 0) {
                tape_.Finish(parser_.p->wellFormed != 0, false);
                phase_ = Phase::Done;
                return false;
            }
            return true;
        } catch (...) {
            if (phase_ == Phase::Body) tape_.Finish(false, false);
            phase_ = phase_ == Phase::Body ? Phase::Done : Phase::Dead;
            return false;
        }
    }

    const Input& in_;
    const Seam seam_;
    Parser parser_;
    SaxNameTable names_;
    ChunkQueue queue_;
    QueueRun run_{queue_};
    std::vector<char> input_;
    TapeWriter tape_;
    std::mutex mutex_;
    bool takenOver_ = false;
    std::atomic<Phase> phase_{Phase::Head};
    std::atomic<qint64> at_{0};
    Standing standing_;
};

// The first piece (or the whole input) on a thread of its own into the ring; with a second
// piece, up to the seam, where it takes the second piece's parse over: when the two stand the
// same there, the ring's tape ends at the seam and the second's is run to the end; otherwise the
// second is dropped and this one goes on alone.
void ParseFirst(xmlParserCtxtPtr parser, TapeWriter& tape, ChunkRing& ring, const Input& in, SecondPiece* second,
                const Seam& seam, bool& split) {
    try {
        std::vector<char> input(kChunkBytes);
        if (!second) {
            Feed(parser, tape, in, 0, -1, input.data(), &ring.Stop(), &ring.Fed());
            return;
        }
        if (Feed(parser, tape, in, 0, seam.split + 1, input.data(), &ring.Stop(), &ring.Fed()) == Fed::Ended) return;
        const Standing first = StandingOf(parser, tape);
        const Standing other = second->TakeOver(ring.Stop());
        if (first.usable && other.usable && first.open == other.open) {
            split = true;
            tape.Seam(first.line - other.line);
            second->RunToEnd(ring.Stop());
            return;
        }
        second->Drop();
        Feed(parser, tape, in, seam.split + 1, -1, input.data(), &ring.Stop(), &ring.Fed());
    } catch (...) {
        tape.Finish(false, false);
    }
}

// Parses the input into reader's handler; raises as the header says.
void Parse(TapeReader& reader, const Input& in) {
    platform::xmlReady();
    SaxNameTable::Prepare();
    gLastSplit.store(false);
    Parser parser;
    SaxNameTable names;

    // Bound to one processor the parse and the handler would only take turns, and handing the tape
    // between threads costs more than it gives.
    if (platform::SecondProcessorFree()) {
        const std::optional<Seam> seam = FindSeam(in);
        std::unique_ptr<SecondPiece> second;
        if (seam) second = std::make_unique<SecondPiece>(in, *seam);
        ChunkRing ring;
        ThreadRun run{ring};
        TapeWriter tape(parser.p, names, &ThreadRun::Flip, &run, ring.Acquire());
        parser.p->userData = &tape;
        bool split = false;
        // The ring is closed and the thread joined on every way out of here.
        struct Worker {
            ChunkRing& ring;
            std::thread thread;
            ~Worker() {
                ring.Close();
                if (thread.joinable()) thread.join();
            }
        } worker{ring, {}};
        try {
            worker.thread = std::thread([&] {
                platform::xmlReady();
                ParseFirst(parser.p, tape, ring, in, second.get(), seam ? *seam : Seam{}, split);
            });
        } catch (const std::system_error&) {
            // No thread to be had: the parse below, on this one.
        }
        if (worker.thread.joinable()) {
            // While the ring has nothing for the handler, this thread parses the second piece.
            qint64 read = 0;
            // The progress of the parse, at least once a megabyte of input; a stop leaves the
            // handler's lists unread, and the project as it was.
            qint64 nextStep = 0;
            const auto step = [&](qint64 done) {
                if (done < nextStep) return;
                nextStep = done + (qint64(1) << 20);
                if (platform::xmlProgressStep(done, in.size)) return;
                ring.Close();
                worker.thread.join();
                throw platform::xmlStoppedError();
            };
            for (;;) {
                step(ring.Fed().load(std::memory_order_relaxed));
                std::optional<ChunkRing::Filled> f = ring.TryTake();
                if (!f && second && second->Worth(ring.Fed().load(std::memory_order_relaxed), read) &&
                    second->TryStep())
                    continue;
                if (!f) f = ring.Take();
                const bool more = reader.Read(f->chunk, f->chunk + f->used);
                read = f->fed;
                ring.Release(f->chunk);
                if (!more) break;
            }
            if (reader.SeamReached()) {
                reader.ReadOn();
                for (;;) {
                    step(second->At());
                    const ChunkRing::Filled f = second->Queue().Take();
                    const bool more = reader.Read(f.chunk, f.chunk + f.used);
                    second->Queue().Release(f.chunk);
                    if (!more) break;
                }
            }
            ring.Close();
            worker.thread.join();
            gLastSplit.store(split);
            reader.RaiseFailure();
            return;
        }
    }
    std::vector<char> chunk(kChunkBytes), input(kChunkBytes);
    InlineRun run{reader};
    TapeWriter tape(parser.p, names, &InlineRun::Flip, &run, chunk.data());
    parser.p->userData = &tape;
    tape.Progress(in.size);
    Feed(parser.p, tape, in, 0, -1, input.data());
    if (tape.Stopped()) throw platform::xmlStoppedError();
    reader.RaiseFailure();
}

// After a whole parse: the extract's document, then the contours, each under a name unique in the
// project.
void AddToProject(const tavSaxContentHandler& h) {
    tavImportEGRN::AddExtractDocument(QStringLiteral("558217000000"), h.Issuer(), h.Formation(), h.RegNumber(), false);
    auto& list = Servis::project().collPolygons;
    list.Reserve(list.Count() + h.getPolygonsImport().Count());
    for (const SaxPolygonPtr& c : h.getPolygonsImport()) {
        // A name the project does not have yet stays as it is; any other is made unique first.
        if (list.TryAdd(c, c->Name)) continue;
        c->TestName(1, true, nullptr);
        list.Add(c, c->Name);
    }
    if (h.InitialPoints().empty()) return;
    auto& project = Servis::project();
    if (!project.objIshPunkty) project.objIshPunkty = std::make_shared<tavIshPunkty>();
    for (const auto& [point, klass] : h.InitialPoints()) project.objIshPunkty->AddTochkaAsIshPunkt(*point, klass, QString());
}

// The heap a plan's model takes, per byte of its file.
constexpr std::size_t kHeapPerFileByte = 4;

}  // namespace

qint32 Import(const QString& path) {
    // The one safe read of a chosen file: a device or a FIFO named .xml is refused, not read.
    QFile file(path);
    platform::ChosenFileRefusal why;
    if (!platform::OpenChosenFile(file, platform::kXmlStreamMost, why))
        Servis::Raise(Err::FileNotFound, platform::ChosenFileText(why, platform::kXmlStreamMost, path));
    // The contours, points and their records take about four times the file's bytes: a plan that
    // would not fit beside the project is refused before it is read.
    platform::RefuseWhenShort(tavXML::kTooLarge, file.size() * qint64(kHeapPerFileByte), platform::MemoryRoom());
    platform::HeapReserve heap(std::size_t(file.size()) * kHeapPerFileByte);
    auto reader = std::make_unique<TapeReader>();
    const int fd = file.handle();
    const Input in{[](const void* source, qint64 offset, char* buffer, qint64 size) -> qint64 {
                       const int fd = *static_cast<const int*>(source);
                       qint64 got = 0;
                       while (got < size) {
                           const ssize_t n = pread(fd, buffer + got, std::size_t(size - got), off_t(offset + got));
                           if (n < 0 && errno == EINTR) continue;
                           if (n < 0) return -1;
                           if (n == 0) break;
                           got += n;
                       }
                       return got;
                   },
                   &fd, file.size()};
    Parse(*reader, in);
    AddToProject(reader->handler);
    return reader->handler.Skipped();
}

qint32 ImportBytes(const QByteArray& bytes) {
    platform::HeapReserve heap(std::size_t(bytes.size()) * kHeapPerFileByte);
    auto reader = std::make_unique<TapeReader>();
    const Input in{[](const void* source, qint64 offset, char* buffer, qint64 size) -> qint64 {
                       const QByteArray& from = *static_cast<const QByteArray*>(source);
                       const qint64 n = std::clamp<qint64>(from.size() - offset, 0, size);
                       if (n > 0) std::memcpy(buffer, from.constData() + offset, std::size_t(n));
                       return n;
                   },
                   &bytes, bytes.size()};
    Parse(*reader, in);
    AddToProject(reader->handler);
    return reader->handler.Skipped();
}

namespace detail {
void SetSplitMinimum(qint64 bytes) { gSplitMinimum = bytes; }
bool LastParseSplit() { return gLastSplit.load(); }
}  // namespace detail

bool IsChosen() {
    return tavXML::GetSettingXML(QStringLiteral("ImportXML"), QStringLiteral("ImportXMLsax"), QStringLiteral("1"))
               .trimmed() != QStringLiteral("0");
}

tavXML::ImportResult ImportResultFor(const QString& path) {
    tavXML::ImportResult result;
    try {
        result.skipped = Import(path);
        result.read = true;
    } catch (const AppError& e) {
        result.error = e.description();
    }
    return result;
}

}  // namespace tavSAX
