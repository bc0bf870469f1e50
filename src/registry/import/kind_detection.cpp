#include "registry/import/kind_detection.h"

#include <QFile>
#include <array>
#include <cstring>
#include <string>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include "platform/chosen_file.h"
#include "platform/xml_errors.h"
#include "platform/xml_guard.h"
#include "platform/xml_progress.h"

namespace tavXML {

namespace {

const QString kSettingsRoot = QStringLiteral("root/Setting/Global");

// The exact names, in the order they are tried.
struct KindName {
    const char* name;
    quint8 kind;
};
constexpr std::array<KindName, 27> kKindNames{{
    {"Region_Cadastr_Vidimus", 2},
    {"Region_Cadastr", 3},
    {"Region_Cadastr_Vidimus_KV", 4},
    {"Region_Cadastr_Vidimus_KP", 5},
    {"KV_OKS", 6},
    {"KP_OKS", 7},
    {"KVZU", 8},
    {"KPT", 9},
    {"KPZU", 10},
    {"KVOKS", 11},
    {"KPOKS", 12},
    {"Extract", 13},
    {"STD_MP", 14},
    {"MP", 14},
    {"SchemaParcels", 15},
    {"STD_TP", 16},
    {"TP", 16},
    {"MapPlan", 17},
    {"TerritoryToGKN", 17},
    {"extract_cadastral_plan_territory", 33},
    {"extract_about_property_land", 34},
    {"extract_base_params_land", 34},
    {"extract_about_property_room", 36},
    {"extract_base_params_room", 36},
    {"extract_about_zone", 37},
    {"InspectionAct", 38},
    {"KVZone", 39},
}};

// What the title test's handler keeps between element starts.
struct TitleTestState {
    int lngTitleCount = 0;
    XMLKind found;
    bool done = false;
};

void TitleTestStart(void* ctx, const xmlChar* localname, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                    const xmlChar**) {
    auto* parser = static_cast<xmlParserCtxtPtr>(ctx);
    auto* state = static_cast<TitleTestState*>(parser->_private);
    if (state->done) return;
    ++state->lngTitleCount;
    state->found = KindAndRootByName(QString::fromUtf8(reinterpret_cast<const char*>(localname)));
    if (state->found.kind != 0 || state->lngTitleCount > 2) {
        state->done = true;
        xmlStopParser(parser);
    }
}

void TitleTestSilent(void*, const xmlError* error) { platform::xmlStopAtFatal(error); }

// A push parse fed by read(buffer, size) -> bytes read (0 at the end, -1 on failure) until the
// handler decides. Only element starts reach the handler: no entity is declared or substituted
// (the handler keeps none), no DTD is loaded and nothing is fetched.
template <class Read>
XMLKind TitleTestParse(Read read) {
    xmlInitParser();
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = TitleTestStart;
    sax.serror = reinterpret_cast<xmlStructuredErrorFunc>(TitleTestSilent);
    TitleTestState state;
    // What the guard refuses (an encoding the program does not read, a declaration in the
    // document type, a start tag of more attributes than any document has...) never reaches the
    // parser: the test answers no kind, and the document's reader refuses it, saying why. The
    // parser reads the guard's UTF-8, never the file's bytes.
    platform::XmlGuard guard;
    std::string text;
    char buffer[4096];
    qint64 n = 1;
    // The parser starts on the guard's first text (the head is held until its encoding is known).
    while (text.empty() && n > 0) {
        n = read(buffer, sizeof buffer);
        if (n < 0 || !(n == 0 ? guard.finish(&text) : guard.feed(buffer, std::size_t(n), &text))) {
            if (guard.stopped()) throw platform::xmlStoppedError();
            return {};
        }
    }
    if (text.empty()) return {};
    xmlParserCtxtPtr parser = xmlCreatePushParserCtxt(&sax, nullptr, text.data(), int(text.size()), nullptr);
    if (!parser) return {};
    parser->_private = &state;
    // The handler receives the parser as its user data, to stop it.
    parser->userData = parser;
    xmlCtxtUseOptions(parser,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS | XML_PARSE_IGNORE_ENC);
    bool stopped = false;
    while (!state.done && n > 0) {
        n = read(buffer, sizeof buffer);
        text.clear();
        if (n < 0 || !(n == 0 ? guard.finish(&text) : guard.feed(buffer, std::size_t(n), &text))) {
            stopped = guard.stopped();
            break;
        }
        const int rc = xmlParseChunk(parser, text.data(), int(text.size()), n == 0 ? 1 : 0);
        if (state.done || rc != 0 || n == 0 || !parser->wellFormed) break;
    }
    const XMLKind result = state.found.kind != 0 ? state.found : XMLKind{};
    // A DOCTYPE leaves its declarations in a document of the parser's own.
    if (parser->myDoc) xmlFreeDoc(parser->myDoc);
    parser->myDoc = nullptr;
    xmlFreeParserCtxt(parser);
    if (stopped) throw platform::xmlStoppedError();
    return result;
}

XMLKind DomKind(platform::XmlDocument& dom) {
    if (!dom.selectSingleNode(kSettingsRoot).isNull()) return {1, kSettingsRoot};
    const platform::XmlNode root = dom.documentElement();
    if (root.isNull()) return {};
    return KindAndRootByName(root.name());
}

}  // namespace

quint8 KindByRootName(const QString& name) { return KindAndRootByName(name).kind; }

XMLKind KindAndRootByName(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    for (const KindName& k : kKindNames)
        if (utf8 == k.name) return {k.kind, name};
    if (name.contains(QLatin1String("extract_about_property_")) || name.contains(QLatin1String("extract_base_params_")))
        return {35, name};
    return {};
}

XMLKind TestTitleSAX(const QString& path) {
    // The one safe read of a chosen file: a device or a FIFO named .xml is no document.
    QFile file(path);
    platform::ChosenFileRefusal why;
    if (!platform::OpenChosenFile(file, platform::kXmlStreamMost, why)) return {};
    return TitleTestParse([&](char* buffer, qint64 size) { return file.read(buffer, size); });
}

XMLKind TestTitleSAXBytes(const QByteArray& bytes) {
    qint64 pos = 0;
    return TitleTestParse([&](char* buffer, qint64 size) {
        const qint64 n = std::min<qint64>(size, bytes.size() - pos);
        std::memcpy(buffer, bytes.constData() + pos, size_t(n));
        pos += n;
        return n;
    });
}

XMLKind GetXMLKind(const QString& path, platform::XmlDocument& dom, bool* domLoaded) {
    if (domLoaded) *domLoaded = false;
    XMLKind found = TestTitleSAX(path);
    if (found.kind != 0) return found;
    dom.load(path);
    if (domLoaded) *domLoaded = true;
    return DomKind(dom);
}

XMLKind GetXMLKindBytes(const QByteArray& bytes, platform::XmlDocument& dom, bool* domLoaded) {
    if (domLoaded) *domLoaded = false;
    XMLKind found = TestTitleSAXBytes(bytes);
    if (found.kind != 0) return found;
    dom.loadBytes(bytes);
    if (domLoaded) *domLoaded = true;
    return DomKind(dom);
}

XMLKind GetXMLKind(const QString& path) {
    platform::XmlDocument dom;
    return GetXMLKind(path, dom);
}

}  // namespace tavXML

namespace tavSAX {

quint8 TestTitle(const QString& path) { return tavXML::TestTitleSAX(path).kind; }

}  // namespace tavSAX
