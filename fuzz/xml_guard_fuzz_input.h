// The guard in front of every parse of outside XML against libxml2, for the differential fuzz
// target and the unit tests that run its corpus: the bytes go to the guard in pieces (their first
// byte chooses the size), the text it hands on goes to libxml2 with the program's options, pushed
// in the same pieces and pulled whole, each parse ending at its first fatal error; what libxml2
// reports must be what the guard read, event for event, up to where libxml2 ends or the guard
// refused: the same elements at the same depths, each tag's attributes and namespace declarations
// no more than the guard counted, the same runs of character data, comments, processing
// instructions and CDATA sections, none longer than the guard counted it.

#pragma once

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/xml.h"
#include "platform/xml_errors.h"
#include "platform/xml_guard.h"

namespace fuzz {

struct XmlEvent {
    platform::XmlGuard::View::Kind kind;
    int depth = 0;
    std::int64_t bytes = 0;
    int attributes = 0;
    int namespaces = 0;
};

using XmlEventKind = platform::XmlGuard::View::Kind;

// Events with runs of character data (and CDATA sections) next to each other joined and empty ones
// left out: libxml2 hands a run on in as many pieces as it likes.
inline void AddEvent(std::vector<XmlEvent>& events, const XmlEvent& e) {
    const bool data = e.kind == XmlEventKind::Text || e.kind == XmlEventKind::CData;
    if (data && e.bytes == 0) return;
    if (data && !events.empty() && events.back().kind == e.kind) {
        events.back().bytes += e.bytes;
        return;
    }
    events.push_back(e);
}

struct GuardEvents : platform::XmlGuard::View {
    std::vector<XmlEvent> events;
    void seen(Kind kind, int depth, std::int64_t bytes, int attributes, int namespaces) override {
        AddEvent(events, XmlEvent{kind, depth, bytes, attributes, namespaces});
    }
};

// libxml2's events through SAX (the context's _private), up to its first fatal error: what it
// reports after that (libxml2 2.9 still hands on a run of text it had read) every reader drops
// with the failed parse.
struct ParserEvents {
    std::vector<XmlEvent> events;
    int depth = 0;
    bool failed = false;

    static ParserEvents& Of(void* ctx) { return *static_cast<ParserEvents*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }
    void Add(const XmlEvent& e) {
        if (!failed) AddEvent(events, e);
    }
    static void Start(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int namespaces, const xmlChar**,
                      int attributes, int, const xmlChar**) {
        ParserEvents& p = Of(ctx);
        p.Add(XmlEvent{XmlEventKind::Start, p.depth, 0, attributes + namespaces, namespaces});
        ++p.depth;
    }
    static void End(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
        ParserEvents& p = Of(ctx);
        --p.depth;
        p.Add(XmlEvent{XmlEventKind::End, p.depth, 0, 0, 0});
    }
    static void Characters(void* ctx, const xmlChar*, int length) {
        ParserEvents& p = Of(ctx);
        p.Add(XmlEvent{XmlEventKind::Text, p.depth, length, 0, 0});
    }
    static void Reference(void* ctx, const xmlChar* name) {
        ParserEvents& p = Of(ctx);
        p.Add(XmlEvent{XmlEventKind::Text, p.depth, std::int64_t(std::strlen(reinterpret_cast<const char*>(name))) + 2, 0, 0});
    }
    static void CData(void* ctx, const xmlChar*, int length) {
        ParserEvents& p = Of(ctx);
        p.Add(XmlEvent{XmlEventKind::CData, p.depth, length, 0, 0});
    }
    static void Comment(void* ctx, const xmlChar* text) {
        ParserEvents& p = Of(ctx);
        p.Add(XmlEvent{XmlEventKind::Comment, p.depth, std::int64_t(std::strlen(reinterpret_cast<const char*>(text))), 0, 0});
    }
    static void Instruction(void* ctx, const xmlChar* target, const xmlChar* data) {
        ParserEvents& p = Of(ctx);
        const std::int64_t n = std::int64_t(std::strlen(reinterpret_cast<const char*>(target))) +
                               (data ? std::int64_t(std::strlen(reinterpret_cast<const char*>(data))) : 0);
        p.Add(XmlEvent{XmlEventKind::Instruction, p.depth, n, 0, 0});
    }
    static void Error(void* ctx, xmlErrorPtr e) {
        platform::xmlStopAtFatal(e);
        if (e && e->level == XML_ERR_FATAL) Of(ctx).failed = true;
    }
    static void Handler(xmlSAXHandler& sax) {
        std::memset(&sax, 0, sizeof sax);
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = &Start;
        sax.endElementNs = &End;
        sax.characters = &Characters;
        sax.ignorableWhitespace = &Characters;
        sax.reference = &Reference;
        sax.cdataBlock = &CData;
        sax.comment = &Comment;
        sax.processingInstruction = &Instruction;
        sax.serror = &Error;
    }
};

inline const char* KindName(XmlEventKind k) {
    switch (k) {
    case XmlEventKind::Start: return "start";
    case XmlEventKind::End: return "end";
    case XmlEventKind::Text: return "text";
    case XmlEventKind::Comment: return "comment";
    case XmlEventKind::Instruction: return "instruction";
    case XmlEventKind::CData: return "CDATA";
    }
    return "?";
}

inline std::string Describe(const XmlEvent& e) {
    return std::string(KindName(e.kind)) + " at depth " + std::to_string(e.depth) + ", " + std::to_string(e.bytes) + " bytes, " +
           std::to_string(e.attributes) + " attributes, " + std::to_string(e.namespaces) + " namespaces";
}

// Whether the parser's events are the guard's, as far as the parser went (all of them when
// whole); why not, when they are not. A guard that refused may have refused inside a run of
// character data it had not told yet, which the parser then reports last, cut.
inline bool SameEvents(const std::vector<XmlEvent>& guard, const std::vector<XmlEvent>& parser, bool whole, bool refused,
                       const char* how, std::string* why) {
    const auto fail = [&](const std::string& text) {
        if (why) *why = std::string(how) + ": " + text;
        return false;
    };
    // (A pushed parse hands on parts of a section it has not seen the end of; joined to the
    // section before it, they make one run longer than the guard's last.)
    const bool data = !parser.empty() && (parser.back().kind == XmlEventKind::Text || parser.back().kind == XmlEventKind::CData);
    if (refused && data && parser.size() == guard.size() + 1 && (guard.empty() || guard.back().kind != parser.back().kind)) {
        std::vector<XmlEvent> told(parser.begin(), parser.end() - 1);
        return SameEvents(guard, told, false, false, how, why);
    }
    if (refused && data && parser.size() == guard.size() && guard.back().kind == parser.back().kind &&
        parser.back().bytes > guard.back().bytes) {
        std::vector<XmlEvent> told = parser;
        told.back().bytes = guard.back().bytes;
        return SameEvents(guard, told, false, false, how, why);
    }
    if (parser.size() > guard.size())
        return fail("the parser reports " + std::to_string(parser.size()) + " events, the guard read " + std::to_string(guard.size()) +
                    (parser.size() > guard.size() ? "; the first past the guard's: " + Describe(parser[guard.size()]) : ""));
    for (std::size_t i = 0; i < parser.size(); ++i) {
        const XmlEvent& g = guard[i];
        const XmlEvent& p = parser[i];
        // The last run of character data the parser reports may be cut where it stopped.
        if (g.kind != p.kind || g.depth != p.depth || p.bytes > g.bytes || p.attributes > g.attributes || p.namespaces > g.namespaces ||
            (g.bytes > 0 && p.bytes == 0 && g.kind != XmlEventKind::Comment))
            return fail("event " + std::to_string(i) + ": the guard read " + Describe(g) + ", the parser reports " + Describe(p));
    }
    if (whole && parser.size() != guard.size())
        return fail("the parse ended whole after " + std::to_string(parser.size()) + " events, the guard read " +
                    std::to_string(guard.size()) + "; the first it did not report: " + Describe(guard[parser.size()]));
    return true;
}

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;

// True when libxml2 read the guard's text as the guard did; why set otherwise.
inline bool GuardAgreesWithParser(const std::uint8_t* data, std::size_t size, std::string* why = nullptr) {
    platform::xmlReady();
    if (size == 0) return true;
    // The first byte chooses the pieces: 1 to 16 bytes, 65 to 128, or the whole at once.
    const unsigned choice = data[0];
    const std::size_t piece = choice < 128 ? 1 + choice % 16 : choice < 192 ? 1 + choice : size;
    ++data;
    --size;
    GuardEvents seen;
    platform::XmlGuard guard;
    guard.setView(&seen);
    std::vector<std::string> pieces;
    bool passed = true;
    for (std::size_t at = 0; passed && at < size; at += piece) {
        std::string text;
        passed = guard.feed(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at), &text);
        if (passed && !text.empty()) pieces.push_back(std::move(text));
    }
    if (passed) {
        std::string text;
        passed = guard.finish(&text);
        if (passed && !text.empty()) pieces.push_back(std::move(text));
    }

    // Pushed in the guard's pieces, as the streaming readers feed it.
    {
        xmlSAXHandler sax;
        ParserEvents::Handler(sax);
        ParserEvents events;
        xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
        if (!ctxt) return true;
        ctxt->_private = &events;
        xmlCtxtUseOptions(ctxt, kParseOptions);
        for (const std::string& p : pieces)
            if (xmlParseChunk(ctxt, p.data(), int(p.size()), 0) != 0) break;
        if (passed) xmlParseChunk(ctxt, nullptr, 0, 1);
        const bool whole = passed && !events.failed && ctxt->wellFormed;
        if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
        ctxt->myDoc = nullptr;
        xmlFreeParserCtxt(ctxt);
        if (!SameEvents(seen.events, events.events, whole, !passed, "pushed", why)) return false;
    }
    // Pulled through a read callback, as the tree loads, the office reader and the checks read it.
    if (passed) {
        struct Text {
            std::string bytes;
            std::size_t at = 0;
            static int Read(void* self, char* buffer, int length) {
                auto* t = static_cast<Text*>(self);
                const std::size_t n = std::min(std::size_t(length), t->bytes.size() - t->at);
                std::memcpy(buffer, t->bytes.data() + t->at, n);
                t->at += n;
                return int(n);
            }
        } text;
        for (const std::string& p : pieces) text.bytes += p;
        xmlSAXHandler sax;
        ParserEvents::Handler(sax);
        xmlParserCtxtPtr ctxt = xmlCreateIOParserCtxt(&sax, nullptr, &Text::Read, nullptr, &text, XML_CHAR_ENCODING_NONE);
        if (!ctxt) return true;
        ParserEvents events;
        ctxt->_private = &events;
        xmlCtxtUseOptions(ctxt, kParseOptions);
        xmlParseDocument(ctxt);
        const bool whole = !events.failed && ctxt->wellFormed;
        if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
        ctxt->myDoc = nullptr;
        xmlFreeParserCtxt(ctxt);
        if (!SameEvents(seen.events, events.events, whole, false, "pulled", why)) return false;
    }
    return true;
}

}  // namespace fuzz
