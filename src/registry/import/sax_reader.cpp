// The parse of the streaming reader: libxml2's push parser fed from the file in pieces, each
// element name told by the address of its local name, interned in the parser's dictionary.
//
// The parse and the handler meet through a tape: the parse writes each event (document start and
// end, element start and end by SaxName, character data as bytes, each with the line the parser
// was on) into fixed chunks, and the handler reads them on the calling thread, where every model
// object is made. With a second processor free the parse runs on a thread of its own and hands
// the chunks over through a small ring (the chunks are made before it starts and recycled: writing
// the tape allocates nothing from the one heap the model grows in); bound to one processor, the
// calling thread parses and reads each chunk as soon as it is full. A failure the parse meets
// travels on the tape and is reported when the handler reaches it, so a value that does not
// convert earlier in the file is the error reported, as a parse on one thread would report it. No
// exception crosses a thread or libxml2's frames.

#include "registry/import/sax_reader.h"

#include <QFile>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include "common/error.h"
#include "common/project_state.h"
#include "model/polygon.h"
#include "platform/heap.h"
#include "platform/processors.h"
#include "platform/xml.h"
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
// document's start and end.
constexpr std::uint8_t kEndBase = 120;
static_assert(std::size_t(SaxName::Count) <= kEndBase);
enum Code : std::uint8_t { kShortText = 2 * kEndBase, kText, kLine, kStartDocument, kEndDocument, kRefuse, kFinish };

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
            c = std::make_unique<char[]>(kChunkBytes);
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
        filled_[(first_ + filledCount_) % kChunks] = {chunk, used};
        ++filledCount_;
        ready_.notify_one();
    }
    struct Filled {
        char* chunk = nullptr;
        std::size_t used = 0;
    };
    Filled Take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return filledCount_ > 0; });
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
                case kLine: line_ = Four(p); break;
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
                    finished = true;
                    return false;
                }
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
                                                QStringLiteral(": документ XML не разобран: ") + why);
        }
    }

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

    // The line of the events being read.
    std::uint32_t line_ = 0;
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
    void Start(const xmlChar* localname) { Put(std::uint8_t(names_.Find(localname))); }
    void End(const xmlChar* localname) { Put(std::uint8_t(kEndBase + std::uint8_t(names_.Find(localname)))); }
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
    // A document the reader does not read: the message, then the parse ends.
    void Refuse(const char* message) {
        if (halted_) return;
        const std::size_t n = std::strlen(message);
        if (Begin(1 + kLength + n)) {
            chunk_[used_++] = char(kRefuse);
            PutBytes(message, n);
        }
        refused_ = true;
        xmlStopParser(parser_);
    }
    // The first error libxml2 reports, kept for the end of the parse.
    void KeepError(const xmlError* e) {
        if (!e || e->level < XML_ERR_ERROR || parseFailed_) return;
        const char* m = e->message ? e->message : "";
        std::size_t n = std::strlen(m);
        while (n > 0 && static_cast<unsigned char>(m[n - 1]) <= ' ') --n;
        while (n > 0 && static_cast<unsigned char>(*m) <= ' ') ++m, --n;
        if (n == 0) return;
        n = std::min(n, kChunkBytes / 2);
        try {
            parseMessage_.assign(m, n);
            parseLine_ = std::uint32_t(e->line);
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
        if (halted_) return false;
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
    std::uint32_t parseLine_ = 0;
    std::string parseMessage_;
};

void OnStartDocument(void* ctx) { TapeWriter::Of(ctx)->Put(kStartDocument); }

void OnEndDocument(void* ctx) { TapeWriter::Of(ctx)->Put(kEndDocument); }

void OnStartElement(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar*, int, const xmlChar**, int,
                    int, const xmlChar**) {
    TapeWriter::Of(ctx)->Start(localname);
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

void OnError(void* ctx, xmlErrorPtr e) { TapeWriter::Of(ctx)->KeepError(e); }

// What read(buffer, size) gives (0 at the end, -1 on failure).
using ReadFn = qint64 (*)(void* source, char* buffer, qint64 size);

// Feeds the parser until the end, a failure, a halt or stop; then the outcome goes on the tape.
void Feed(xmlParserCtxtPtr parser, TapeWriter& tape, ReadFn read, void* source, char* buffer,
          const std::atomic<bool>* stop = nullptr) {
    bool readFailed = false;
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed)) return;
        const qint64 n = read(source, buffer, qint64(kChunkBytes));
        if (n < 0) {
            readFailed = true;
            break;
        }
        const int rc = xmlParseChunk(parser, buffer, int(n), n == 0 ? 1 : 0);
        if (tape.Halted() || tape.Refused() || rc != 0 || n == 0) break;
    }
    tape.Finish(parser->wellFormed != 0, readFailed);
}

// One parse on this thread, each full chunk read at once.
struct InlineRun {
    TapeReader& reader;
    static bool Flip(void* owner, char*& chunk, std::size_t used, bool) {
        return static_cast<InlineRun*>(owner)->reader.Read(chunk, chunk + used);
    }
};

// The parsing thread's end of the ring.
struct ThreadRun {
    ChunkRing& ring;
    static bool Flip(void* owner, char*& chunk, std::size_t used, bool last) {
        ChunkRing& ring = static_cast<ThreadRun*>(owner)->ring;
        ring.Publish(chunk, used);
        chunk = last ? nullptr : ring.Acquire();
        return chunk != nullptr;
    }
};

// Parses what read gives into reader's handler; raises as the header says.
void Parse(TapeReader& reader, ReadFn read, void* source) {
    xmlInitParser();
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
    xmlParserCtxtPtr parser = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (!parser) Servis::Raise(Err::InvalidCall, QStringLiteral("не удалось начать разбор XML"));
    struct FreeParser {
        xmlParserCtxtPtr p;
        ~FreeParser() {
            if (p->myDoc) xmlFreeDoc(p->myDoc);
            p->myDoc = nullptr;
            xmlFreeParserCtxt(p);
        }
    } freeParser{parser};
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOWARNING);
    SaxNameTable names;
    SaxNameTable::Prepare();
    std::vector<char> input(kChunkBytes);

    // Bound to one processor the parse and the handler would only take turns, and handing the tape
    // between threads costs more than it gives.
    if (platform::SecondProcessorFree()) {
        ChunkRing ring;
        ThreadRun run{ring};
        TapeWriter tape(parser, names, &ThreadRun::Flip, &run, ring.Acquire());
        parser->userData = &tape;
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
                try {
                    Feed(parser, tape, read, source, input.data(), &ring.Stop());
                } catch (...) {
                    tape.Finish(false, false);
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: the parse below, on this one.
        }
        if (worker.thread.joinable()) {
            for (;;) {
                const ChunkRing::Filled f = ring.Take();
                const bool more = reader.Read(f.chunk, f.chunk + f.used);
                ring.Release(f.chunk);
                if (!more) break;
            }
            ring.Close();
            worker.thread.join();
            reader.RaiseFailure();
            return;
        }
    }
    std::vector<char> chunk(kChunkBytes);
    InlineRun run{reader};
    TapeWriter tape(parser, names, &InlineRun::Flip, &run, chunk.data());
    parser->userData = &tape;
    Feed(parser, tape, read, source, input.data());
    reader.RaiseFailure();
}

// After a whole parse: the extract's document, then the contours, each under a name unique in the
// project.
void AddToProject(const tavSaxContentHandler& h) {
    tavImportEGRN::AddExtractDocument(QStringLiteral("558217000000"), h.Issuer(), h.Formation(), h.RegNumber(), false);
    auto& list = Servis::project().collPolygons;
    for (const SaxPolygonPtr& c : h.getPolygonsImport()) {
        c->TestName(1, true, nullptr);
        list.Add(c, c->Name);
    }
}

// The heap a plan's model takes, per byte of its file.
constexpr std::size_t kHeapPerFileByte = 4;

}  // namespace

void Import(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Servis::Raise(Err::FileNotFound, QStringLiteral("файл не открывается"));
    // The contours, points and their records take about four times the file's bytes.
    platform::HeapReserve heap(std::size_t(file.size()) * kHeapPerFileByte);
    auto reader = std::make_unique<TapeReader>();
    Parse(*reader, [](void* source, char* buffer, qint64 size) { return static_cast<QFile*>(source)->read(buffer, size); },
          &file);
    AddToProject(reader->handler);
}

void ImportBytes(const QByteArray& bytes) {
    platform::HeapReserve heap(std::size_t(bytes.size()) * kHeapPerFileByte);
    auto reader = std::make_unique<TapeReader>();
    struct Source {
        const QByteArray& bytes;
        qint64 pos = 0;
    } source{bytes};
    Parse(
        *reader,
        [](void* s, char* buffer, qint64 size) {
            Source& from = *static_cast<Source*>(s);
            const qint64 n = std::min<qint64>(size, from.bytes.size() - from.pos);
            std::memcpy(buffer, from.bytes.constData() + from.pos, size_t(n));
            from.pos += n;
            return n;
        },
        &source);
    AddToProject(reader->handler);
}

bool IsChosen() {
    return tavXML::GetSettingXML(QStringLiteral("ImportXML"), QStringLiteral("ImportXMLsax"), QStringLiteral("1"))
               .trimmed() != QStringLiteral("0");
}

tavXML::ImportResult ImportResultFor(const QString& path) {
    tavXML::ImportResult result;
    try {
        Import(path);
        result.read = true;
    } catch (const AppError& e) {
        result.error = e.description();
    }
    return result;
}

}  // namespace tavSAX
