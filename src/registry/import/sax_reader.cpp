// The parse of the streaming reader: libxml2's push parser fed from the file in pieces, its
// element names looked up once in the parser's dictionary so that each event is told apart by the
// address of its local name.

#include "registry/import/sax_reader.h"

#include <QFile>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include "common/error.h"
#include "common/project_state.h"
#include "model/polygon.h"
#include "platform/heap.h"
#include "registry/import/sax_handler.h"
#include "registry/import/source_document.h"
#include "settings/setting_file.h"

namespace tavSAX {

namespace {

// The element names by the address of their interned text (open addressing, never full).
class SaxNameTable {
public:
    void Add(const xmlChar* text, SaxName name) {
        size_t i = Slot(text);
        while (keys_[i] && keys_[i] != text) i = (i + 1) & kMask;
        keys_[i] = text;
        names_[i] = name;
    }
    SaxName Find(const xmlChar* text) const {
        for (size_t i = Slot(text); keys_[i]; i = (i + 1) & kMask)
            if (keys_[i] == text) return names_[i];
        return SaxName::None;
    }

private:
    static constexpr size_t kSize = 512, kMask = kSize - 1;
    static size_t Slot(const xmlChar* text) {
        return size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(text)) * 0x9E3779B97F4A7C15ull) >> 55) & kMask;
    }
    std::array<const xmlChar*, kSize> keys_{};
    std::array<SaxName, kSize> names_{};
};

struct SaxRun {
    tavSaxContentHandler handler;
    SaxNameTable names;
    xmlParserCtxtPtr parser = nullptr;
    bool stopped = false;
    QString error;
    int line = 0;
    QString parseError;
    int parseLine = 0;

    void Fail(const QString& description) {
        if (stopped) return;
        stopped = true;
        error = description;
        line = parser ? xmlSAX2GetLineNumber(parser) : 0;
        xmlStopParser(parser);
    }
    // Runs one step of the handler; an error stops the parse (nothing may cross libxml2's frames).
    template <class Step>
    void Guard(Step step) {
        if (stopped) return;
        try {
            step();
        } catch (const AppError& e) {
            Fail(e.description());
        } catch (const std::exception& e) {
            Fail(QString::fromLocal8Bit(e.what()));
        }
    }
};

SaxRun* RunOf(void* ctx) { return static_cast<SaxRun*>(ctx); }

void OnStartDocument(void* ctx) {
    SaxRun* run = RunOf(ctx);
    run->Guard([&] { run->handler.startDocument(); });
}

void OnEndDocument(void* ctx) { RunOf(ctx)->handler.endDocument(); }

void OnStartElement(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar*, int, const xmlChar**, int,
                    int, const xmlChar**) {
    SaxRun* run = RunOf(ctx);
    run->Guard([&] { run->handler.startElement(run->names.Find(localname)); });
}

void OnEndElement(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar*) {
    SaxRun* run = RunOf(ctx);
    run->Guard([&] { run->handler.endElement(run->names.Find(localname)); });
}

void OnCharacters(void* ctx, const xmlChar* text, int length) {
    SaxRun* run = RunOf(ctx);
    run->Guard([&] { run->handler.characters(reinterpret_cast<const char*>(text), length); });
}

void OnInternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    // A registry extract has no document type; one is refused rather than read.
    RunOf(ctx)->Fail(QStringLiteral("документ содержит объявление типа документа (DOCTYPE)"));
}

void OnError(void* ctx, xmlErrorPtr e) {
    SaxRun* run = RunOf(ctx);
    if (!e || e->level < XML_ERR_ERROR || !run->parseError.isEmpty()) return;
    run->parseError = QString::fromUtf8(e->message ? e->message : "").trimmed();
    run->parseLine = e->line;
}

// Parses what read(buffer, size) gives (0 at the end, -1 on failure); raises as the header says.
template <class Read>
void Parse(SaxRun& run, Read read) {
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
    run.parser = xmlCreatePushParserCtxt(&sax, &run, nullptr, 0, nullptr);
    if (!run.parser) Servis::Raise(Err::InvalidCall, QStringLiteral("не удалось начать разбор XML"));
    xmlCtxtUseOptions(run.parser, XML_PARSE_NONET | XML_PARSE_NOWARNING);
    for (size_t i = 1; i < size_t(SaxName::Count); ++i)
        run.names.Add(xmlDictLookup(run.parser->dict, reinterpret_cast<const xmlChar*>(SaxNameText(SaxName(i))), -1),
                      SaxName(i));
    std::vector<char> buffer(256 * 1024);
    bool readFailed = false;
    for (;;) {
        const qint64 n = read(buffer.data(), qint64(buffer.size()));
        if (n < 0) {
            readFailed = true;
            break;
        }
        const int rc = xmlParseChunk(run.parser, buffer.data(), int(n), n == 0 ? 1 : 0);
        if (run.stopped || rc != 0 || n == 0) break;
    }
    const bool wellFormed = run.parser->wellFormed;
    if (run.parser->myDoc) xmlFreeDoc(run.parser->myDoc);
    run.parser->myDoc = nullptr;
    xmlFreeParserCtxt(run.parser);
    run.parser = nullptr;
    if (run.stopped)
        Servis::Raise(Err::TypeMismatch, QStringLiteral("строка ") + QString::number(run.line) + QStringLiteral(": ") +
                                             run.error);
    if (readFailed) Servis::Raise(Err::PathAccess, QStringLiteral("файл не читается"));
    if (!wellFormed || !run.handler.DocumentEnded()) {
        QString why = run.parseError.isEmpty() ? QStringLiteral("документ оборван") : run.parseError;
        Servis::Raise(Err::InvalidCall, QStringLiteral("строка ") + QString::number(run.parseLine) +
                                            QStringLiteral(": документ XML не разобран: ") + why);
    }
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
    auto run = std::make_unique<SaxRun>();
    Parse(*run, [&](char* buffer, qint64 size) { return file.read(buffer, size); });
    AddToProject(run->handler);
}

void ImportBytes(const QByteArray& bytes) {
    platform::HeapReserve heap(std::size_t(bytes.size()) * kHeapPerFileByte);
    auto run = std::make_unique<SaxRun>();
    qint64 pos = 0;
    Parse(*run, [&](char* buffer, qint64 size) {
        const qint64 n = std::min<qint64>(size, bytes.size() - pos);
        std::memcpy(buffer, bytes.constData() + pos, size_t(n));
        pos += n;
        return n;
    });
    AddToProject(run->handler);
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
