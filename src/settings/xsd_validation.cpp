#include "settings/xsd_validation.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlschemas.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "common/error.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "platform/chosen_file.h"
#include "platform/processors.h"
#include "platform/ui.h"
#include "platform/xml.h"
#include "platform/xml_errors.h"
#include "platform/xml_guard.h"
#include "platform/xml_progress.h"
#include "settings/xsd_files.h"

namespace tavXSD {

namespace {

struct SchemaDeleter {
    void operator()(xmlSchemaPtr s) const { xmlSchemaFree(s); }
};

struct CompiledSchema {
    std::shared_ptr<xmlSchema> schema;
    QList<FileStamp> files;
};

QHash<QString, CompiledSchema>& SchemaCache() {
    static QHash<QString, CompiledSchema> cache;
    return cache;
}

struct FirstError {
    bool set = false;
    int code = 0;
    int line = 0;
    QString message;
    QString element;
};

void KeepFirstError(void* data, xmlErrorPtr error) {
    auto* first = static_cast<FirstError*>(data);
    if (first->set || !error) return;
    first->set = true;
    first->code = error->code;
    first->line = error->line;
    first->message = error->message ? QString::fromUtf8(error->message).trimmed() : QString();
    if (error->node) {
        if (xmlChar* path = xmlGetNodePath(static_cast<xmlNodePtr>(error->node))) {
            first->element = QString::fromUtf8(reinterpret_cast<const char*>(path));
            xmlFree(path);
        }
    }
}

// What a complaint of the schema check means, by libxml2's number.
QString ComplaintWords(int code) {
    switch (code) {
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_2:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_3:
    case XML_SCHEMAV_CVC_TYPE_3_1_1:
    case XML_SCHEMAV_CVC_TYPE_3_1_2:
    case XML_SCHEMAV_CVC_FACET_VALID:
        return QStringLiteral("значение не подходит по типу данных, который задан для него схемой");
    case XML_SCHEMAV_CVC_LENGTH_VALID:
    case XML_SCHEMAV_CVC_MINLENGTH_VALID:
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID:
        return QStringLiteral("длина значения не та, что допускает схема");
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MINEXCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXEXCLUSIVE_VALID:
        return QStringLiteral("значение вне допустимого диапазона");
    case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID:
        return QStringLiteral("в числе больше цифр (или знаков после запятой), чем допускает схема");
    case XML_SCHEMAV_CVC_PATTERN_VALID: return QStringLiteral("значение не соответствует формату, заданному схемой");
    case XML_SCHEMAV_CVC_ENUMERATION_VALID: return QStringLiteral("значения нет в справочнике схемы");
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_4: return QStringLiteral("нет обязательного атрибута");
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_1:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_2: return QStringLiteral("атрибут, которого схема не допускает");
    case XML_SCHEMAV_CVC_ELT_1: return QStringLiteral("корневой элемент не тот, что описан в схеме");
    case XML_SCHEMAV_ELEMENT_CONTENT:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_1:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_2:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_3:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_4:
        return QStringLiteral("вложенные элементы не те или не в том порядке, что требует схема "
                              "(лишний, недостающий или пустой элемент)");
    default:
        if (code >= XML_SCHEMAV_NOROOT && code <= XML_SCHEMAV_MISC) return QStringLiteral("данные не соответствуют схеме");
        return QStringLiteral("файл не является правильным XML-документом");
    }
}

// The words of a complaint, told more closely where the message shows the cause: an address
// whose KLADR code is missing (the schema requires it after the optional FIAS and OKATO) is
// reported at the element that follows it, OKTMO or another.
QString ContentWords(int code, const QString& message) {
    if (code == XML_SCHEMAV_ELEMENT_CONTENT) {
        static const QRegularExpression missingKladr(
            QStringLiteral("^Element '(?:\\{[^}]*\\})?(?:\\w+:)?(\\w+)': This element is not expected\\. "
                           "Expected is (?:one of )?\\([^)]*[ ,}:]KLADR[ ,]"));
        const QRegularExpressionMatch m = missingKladr.match(message);
        if (m.hasMatch()) return QStringLiteral("нет элемента KLADR (или FIAS, OKATO) перед ") + m.captured(1);
    }
    return ComplaintWords(code);
}

QString Reason(const FirstError& e) { return QStringLiteral("строка %1: %2").arg(e.line).arg(e.message); }

QString FileNameOf(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    return p.mid(p.lastIndexOf(u'/') + 1);
}

std::shared_ptr<xmlSchema> Compile(const QString& schemaPath) {
    const QStringList roots = XsdRoots();
    const QString resolved = ResolveXsdPath(schemaPath);
    if (resolved.isEmpty() || !QFileInfo(resolved).isFile())
        Servis::Raise(Err::FileNotFound, QStringLiteral("Не найдена XSD-схема '%1'. Поместите XSD-схемы Росреестра "
                                                        "в папку %2.")
                                             .arg(schemaPath, UserXsdFolder()));
    auto& cache = SchemaCache();
    auto it = cache.find(resolved);
    if (it != cache.end() && StampsCurrent(it->files)) return it->schema;

    SchemaLoadScope scope(roots);
    FirstError error;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(QFile::encodeName(resolved).constData());
    xmlSchemaPtr schema = nullptr;
    if (parser) {
        xmlSchemaSetParserStructuredErrors(parser, KeepFirstError, &error);
        schema = xmlSchemaParse(parser);
        xmlSchemaFreeParserCtxt(parser);
    }
    if (!schema)
        Servis::Raise(Err::InvalidCall,
                      QStringLiteral("XSD-схема '%1' не загружена: %2").arg(schemaPath, Reason(error)));
    CompiledSchema compiled{std::shared_ptr<xmlSchema>(schema, SchemaDeleter()), scope.filesRead()};
    cache.insert(resolved, compiled);
    return compiled.schema;
}

// The known two-digit schema versions of a document family.
bool KnownVersion(const QString& v, bool technicalPlan) {
    const int count = technicalPlan ? 3 : 7;
    for (int i = 0; i < count; ++i) {
        const quint8 value = static_cast<quint8>(i);
        if (v == (technicalPlan ? Servis::VersionSchemaTPText(value) : Servis::VersionSchemaText(value))) return true;
    }
    return false;
}

bool IsTextFilled(const QString& text) {
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

// What «Проверить XML…» reads of a file to choose its schema, as a stream (no tree is built):
// the root's local name and Version, and whether elements of the local names that tell one
// document of a family from another stand anywhere in it.
struct CheckedFileHead {
    bool rooted = false;
    QString name;     // the root's local name
    QString version;  // its Version attribute, "-" without one
    bool eDocument = false, requestZone = false, requestBound = false;
};

// The schema of a checked file by its root; version receives the root's given version.
QString CheckedFileSchema(const CheckedFileHead& head, QString& version) {
    const QString& name = head.name;
    const QString v = head.version.trimmed();
    version = IsTextFilled(v) ? v : QString();
    const bool given = !version.isEmpty();
    if (name == QLatin1String("MP")) {
        // The current schema, the one the program's own boundary plans are written to.
        if (version == QLatin1String("08")) return QStringLiteral("MP/XSD08/MP_v08.xsd");
        if (version == QLatin1String("06")) return QStringLiteral("MP/XSD06/MP_v06.xsd");
        if (version == QLatin1String("05")) return QStringLiteral("MP/XSD05_2/MP_v05.xsd");
        return QString();
    }
    if (name == QLatin1String("TP"))
        return given && KnownVersion(version, true) ? QStringLiteral("TP/XSDTP%1/TP_v%1.xsd").arg(version) : QString();
    if (name == QLatin1String("STD_TP")) return given ? QStringLiteral("TP/XSDTP02/STD_TP.xsd") : QString();
    if (name == QLatin1String("STD_MP")) {
        if (!given || !KnownVersion(version, false) || !head.eDocument) return QString();
        return QStringLiteral("MP/XSD%1/STD_MP.xsd").arg(version);
    }
    if (name == QLatin1String("InspectionAct")) return QStringLiteral("IA/XSDIA/InspectionAct/InspectionAct_v01.xsd");
    if (name == QLatin1String("ZoneToGKN"))
        return head.requestZone ? QStringLiteral("KP/XSDKP03/ZoneToGKN/ZoneToGKN_v03.xsd")
                                                                    : QStringLiteral("KP/XSDKP02/STD_ZONE.xsd");
    if (name == QLatin1String("BoundToGKN"))
        return head.requestBound
                   ? QStringLiteral("KP/XSDKP03/BoundToGKN/BoundToGKN_v03.xsd")
                   : QStringLiteral("KP/XSDKP02/STD_BND.xsd");
    if (name == QLatin1String("MapPlan")) return QStringLiteral("KP/XSDKP03/MapPlan/MapPlan_v01.xsd");
    if (name == QLatin1String("SchemaParcels")) return QStringLiteral("SchemaParcels/XSDSchemaParcels02/SchemaParcels.xsd");
    if (name == QLatin1String("Requests_GZK_Realty")) return QStringLiteral("REQ/V17_CR_ZC/CR_ZC_REQ_Reqest.xsd");
    if (name == QLatin1String("StatementGKN"))
        return QStringLiteral("REQ/StatementGKN_v01/StatementGKN/StatementGKN_v01.xsd");
    return QString();
}

// A file read for a parse through the guard of every XML the program reads: the parser reads the
// guard's UTF-8, and what the guard refuses ends the read as a failed one.
struct GuardedFile : platform::XmlGuardedInput {
    explicit GuardedFile(QFile& f)
        : platform::XmlGuardedInput([&f](char* buffer, std::int64_t size) { return std::int64_t(f.read(buffer, size)); },
                                    f.size()) {}
};

void IgnoreReaderError(void*, xmlErrorPtr error) { platform::xmlStopAtFatal(error); }

// The first fatal error of a parse (the context's _private), where the parse ends.
struct FirstFatal {
    xmlError error{};
    FirstFatal() = default;
    FirstFatal(const FirstFatal&) = delete;
    FirstFatal& operator=(const FirstFatal&) = delete;
    ~FirstFatal() { xmlResetError(&error); }
    static void keep(void* ctx, xmlErrorPtr e) {
        platform::xmlStopAtFatal(e);
        auto* parser = static_cast<xmlParserCtxtPtr>(ctx);
        auto* first = parser ? static_cast<FirstFatal*>(parser->_private) : nullptr;
        if (first && e && e->level == XML_ERR_FATAL && first->error.code == XML_ERR_OK) xmlCopyError(e, &first->error);
    }
};

// The local name of the file's document element, read by the streaming reader up to that
// element; empty when the file cannot be read or has none.
QString RootElementName(const QString& path) {
    platform::xmlReady();
    QFile file(path);
    platform::ChosenFileRefusal why;
    if (!platform::OpenChosenFile(file, platform::kXmlFileMost, why)) return QString();
    GuardedFile in(file);
    xmlTextReaderPtr reader = xmlReaderForIO(&GuardedFile::read, nullptr, &in, nullptr, nullptr,
                                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
    if (!reader) return QString();
    xmlTextReaderSetStructuredErrorHandler(reader, IgnoreReaderError, nullptr);
    QString name;
    while (xmlTextReaderRead(reader) == 1) {
        if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) continue;
        if (const xmlChar* local = xmlTextReaderConstLocalName(reader))
            name = QString::fromUtf8(reinterpret_cast<const char*>(local));
        break;
    }
    xmlFreeTextReader(reader);
    if (in.guard().stopped()) throw platform::xmlStoppedError();
    return name;
}

// The first error of a stream read, worded as XmlDocument's load words it.
struct StreamError {
    QString text;
    static void keep(void* data, xmlErrorPtr e) {
        platform::xmlStopAtFatal(e);
        auto* error = static_cast<StreamError*>(data);
        if (!e || e->level < XML_ERR_ERROR || !error->text.isEmpty()) return;
        const char* russian = platform::XmlErrorReason(e);
        const QString why = russian ? QString::fromUtf8(russian)
                            : e->message ? QString::fromUtf8(e->message).trimmed()
                                         : QStringLiteral("неизвестная ошибка");
        error->text = QStringLiteral("строка %1: документ XML не разобран (%2)").arg(std::max(e->line, 1)).arg(why);
    }
};

// The file read to its end as a stream, for CheckXMLFile: what it needs to choose the schema, or
// unread set to why the file does not read (as XmlDocument::load says it).
CheckedFileHead ReadCheckedFileHead(const QString& path, QString& unread) {
    platform::xmlReady();
    CheckedFileHead head;
    QFile file(path);
    platform::ChosenFileRefusal why;
    if (!platform::OpenChosenFile(file, platform::kXmlFileMost, why)) {
        unread = QStringLiteral("Не удаётся открыть файл ") + path + QStringLiteral(": ") +
                 platform::ChosenFileText(why, platform::kXmlFileMost, path);
        return head;
    }
    // Nothing but blanks, as XmlDocument says it.
    if (constexpr qint64 kBlankMost = 64 * 1024; file.size() <= kBlankMost && file.peek(kBlankMost).trimmed().isEmpty()) {
        unread = QStringLiteral("Документ XML пуст");
        return head;
    }
    GuardedFile in(file);
    xmlTextReaderPtr reader = xmlReaderForIO(&GuardedFile::read, nullptr, &in, nullptr, nullptr,
                                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
    if (!reader) Servis::Raise(Err::InvalidCall);
    StreamError error;
    xmlTextReaderSetStructuredErrorHandler(reader, &StreamError::keep, &error);
    int rc = 0;
    while ((rc = xmlTextReaderRead(reader)) == 1) {
        if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) continue;
        const xmlChar* local = xmlTextReaderConstLocalName(reader);
        const char* name = local ? reinterpret_cast<const char*>(local) : "";
        if (!head.rooted) {
            head.rooted = true;
            head.name = QString::fromUtf8(name);
            xmlChar* version = xmlTextReaderGetAttribute(reader, BAD_CAST "Version");
            head.version = version ? QString::fromUtf8(reinterpret_cast<const char*>(version)) : QStringLiteral("-");
            if (version) xmlFree(version);
        }
        head.eDocument = head.eDocument || std::strcmp(name, "eDocument") == 0;
        head.requestZone = head.requestZone || std::strcmp(name, "Request_ZoneToGKN") == 0;
        head.requestBound = head.requestBound || std::strcmp(name, "Request_BoundToGKN") == 0;
    }
    xmlFreeTextReader(reader);
    if (in.guard().stopped()) throw platform::xmlStoppedError();
    if (in.refused()) unread = in.guard().message();
    else if (rc != 0 || !head.rooted) unread = error.text.isEmpty() ? QStringLiteral("строка 1: документ XML не разобран (нет корневого элемента: файл не является документом XML)") : error.text;
    return head;
}

// Whether the text before the document element may declare a document type (or cannot be told
// from the head of the file, as in UTF-16): the stream check below leaves such files alone.
constexpr qsizetype kHeadBytes = 64 * 1024;

bool MayDeclareDocumentType(const QByteArray& head) {
    qsizetype i = 0;
    for (;;) {
        i = head.indexOf('<', i);
        if (i < 0 || i + 1 >= head.size()) return true;
        const unsigned char next = static_cast<unsigned char>(head[i + 1]);
        if (next == '?') {
            i = head.indexOf("?>", i + 2);
            if (i < 0) return true;
            i += 2;
        } else if (head.mid(i, 4) == "<!--") {
            i = head.indexOf("-->", i + 4);
            if (i < 0) return true;
            i += 3;
        } else {
            // The document element, or a declaration ("<!DOCTYPE") or anything unexpected.
            const bool nameStart = (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') || next == '_' || next >= 0x80;
            return !nameStart;
        }
    }
}

struct StreamCheck {
    xmlSchemaValidCtxtPtr validator = nullptr;
    bool failed = false;
};

void StopAtFirstError(void* data, xmlErrorPtr) {
    auto* check = static_cast<StreamCheck*>(data);
    check->failed = true;
    if (xmlParserCtxtPtr parser = xmlSchemaValidCtxtGetParserCtxt(check->validator)) xmlStopParser(parser);
}

// The schema's check of the file as it is read, building no tree: true only when the file is
// well-formed and conforms without a single error or warning. A large document costs one scan
// and no second copy of itself in memory. Everything else goes to the check of the parsed tree,
// which gives the verdict its reason with the line of the element (as xmllint does); so the
// stream stops at its first error.
bool ConformsAsStream(xmlInputReadCallback read, void* source, xmlSchemaPtr schema) {
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
    if (!validator) return false;
    StreamCheck check;
    check.validator = validator;
    xmlSchemaSetValidStructuredErrors(validator, StopAtFirstError, &check);
    // Read through the caller's reader, as the tree check reads the file: no decompression, no URL.
    xmlParserInputBufferPtr input = xmlParserInputBufferCreateIO(read, nullptr, source, XML_CHAR_ENCODING_NONE);
    const int rc = input ? xmlSchemaValidateStream(validator, input, XML_CHAR_ENCODING_NONE, nullptr, nullptr) : -1;
    xmlSchemaFreeValidCtxt(validator);
    return rc == 0 && !check.failed;
}

void ShowStatus(const QString& text) {
    if (const auto& sink = Servis::startup().StatusTextSink) sink(text);
}

}  // namespace

SchemaVerdict ValidateFile(const QString& xmlPath, const QString& schemaPath) {
    platform::xmlReady();
    const std::shared_ptr<xmlSchema> schema = Compile(schemaPath);
    SchemaVerdict verdict;
    QFile file(xmlPath);
    platform::ChosenFileRefusal why;
    if (!platform::OpenChosenFile(file, platform::kXmlFileMost, why)) {
        verdict.code = Err::FileNotFound;
        verdict.reason = QStringLiteral("не удаётся открыть файл: ") + platform::ChosenFileText(why, platform::kXmlFileMost, xmlPath);
        return verdict;
    }
    // What the guard of every XML the program reads refuses is told as the parser's failures are.
    const auto refused = [&verdict](std::uint32_t line, const QString& reason) {
        verdict.code = XML_ERR_INTERNAL_ERROR;
        verdict.reason = QStringLiteral("строка %1: %2").arg(line).arg(reason);
        return verdict;
    };
    // A document type declares entities the two checks treat apart: such files take the tree's.
    if (!MayDeclareDocumentType(file.peek(kHeadBytes))) {
        GuardedFile in(file);
        if (ConformsAsStream(&GuardedFile::read, &in, schema.get())) {
            verdict.valid = true;
            return verdict;
        }
        if (in.guard().stopped()) throw platform::xmlStoppedError();
        if (in.refused()) return refused(in.guard().line(), in.guard().reason());
    }
    // The tree check reads the file through the guard as it parses it, from the start again.
    if (!file.seek(0)) {
        verdict.code = Err::FileNotFound;
        verdict.reason = QStringLiteral("не удаётся прочитать файл");
        return verdict;
    }
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser) Servis::Raise(Err::InvalidCall);
    // The parse ends at its first fatal error, which is the one told.
    FirstFatal first;
    parser->_private = &first;
    parser->sax->serror = &FirstFatal::keep;
    GuardedFile in(file);
    xmlDocPtr doc = xmlCtxtReadIO(parser, &GuardedFile::read, nullptr, &in, QFile::encodeName(xmlPath).constData(), nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
    if (in.guard().stopped()) {
        if (doc) xmlFreeDoc(doc);
        xmlFreeParserCtxt(parser);
        throw platform::xmlStoppedError();
    }
    if (in.refused()) {
        if (doc) xmlFreeDoc(doc);
        xmlFreeParserCtxt(parser);
        return refused(in.guard().line(), in.guard().reason());
    }
    if (!doc || !parser->wellFormed) {
        const xmlError* e = first.error.code != XML_ERR_OK ? &first.error : xmlCtxtGetLastError(parser);
        verdict.code = e ? e->code : XML_ERR_DOCUMENT_EMPTY;
        const char* russian = e ? platform::XmlErrorDescription(e->code, e->message) : nullptr;
        verdict.reason = QStringLiteral("строка %1: %2")
                             .arg(e ? e->line : 0)
                             .arg(russian          ? QString::fromUtf8(russian)
                                  : e && e->message ? QString::fromUtf8(e->message).trimmed()
                                                    : QStringLiteral("документ пуст"));
        if (doc) xmlFreeDoc(doc);
        xmlFreeParserCtxt(parser);
        return verdict;
    }
    xmlFreeParserCtxt(parser);
    FirstError error;
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema.get());
    if (!validator) {
        xmlFreeDoc(doc);
        Servis::Raise(Err::InvalidCall);
    }
    xmlSchemaSetValidStructuredErrors(validator, KeepFirstError, &error);
    const int rc = xmlSchemaValidateDoc(validator, doc);
    xmlSchemaFreeValidCtxt(validator);
    xmlFreeDoc(doc);
    verdict.valid = rc == 0;
    if (!verdict.valid) {
        verdict.code = error.set ? error.code : rc;
        verdict.reason = error.set ? Reason(error) : QStringLiteral("внутренняя ошибка проверки");
        verdict.element = error.element;
    }
    return verdict;
}

QString SchemaVerdictText(const SchemaVerdict& verdict) {
    // The reason is "строка N: message": the line goes with the place, the message after the words.
    const qsizetype colon = verdict.reason.indexOf(QStringLiteral(": "));
    const QString line = colon > 0 ? verdict.reason.left(colon) : QString();
    const QString original = colon > 0 ? verdict.reason.mid(colon + 2) : verdict.reason;
    QString place = verdict.element.isEmpty() ? QStringLiteral("Ошибка в файле") : QStringLiteral("Ошибка в элементе ") + verdict.element;
    if (!line.isEmpty()) place += QStringLiteral(", ") + line;
    return place + QStringLiteral(": ") + ContentWords(verdict.code, original) + QStringLiteral(".\r\nСообщение проверки: ") +
           original + QStringLiteral(" (") + QString::number(verdict.code) + u')';
}

void RequireSchema(const QString& schemaPath) {
    if (schemaPath.isEmpty())
        Servis::Raise(Err::FileNotFound, QStringLiteral("Для документов этого вида проекта нет XSD-схемы"));
    platform::xmlReady();
    Compile(schemaPath);
}

QString WrittenDocumentSchema(const QString& xmlPath, bool schemeOfParcels) {
    using namespace Servis;
    switch (project().bytProjectType) {
    case 0:
        if (schemeOfParcels && IsShemaKPTNewSchema())
            return QStringLiteral("SchemaParcels/XSDSchemaParcels02/SchemaParcels.xsd");
        if (schemeOfParcels) return QStringLiteral("SchemaParcels/XSDSchemaParcels01/SchemaParcels.xsd");
        if (!IsPlanDocument()) return QStringLiteral("MP/XSD%1/STD_MP.xsd").arg(GetVersionSchema());
        if (IsMPSchemaAbove4()) return QStringLiteral("MP/XSD%1/MP_v%1.xsd").arg(GetVersionSchema());
        return QStringLiteral("MP/XSD05_2/MP_v05.xsd");
    case 1:
        if (IsAktObsled() && IsNewSchema()) return QStringLiteral("IA/XSDIA02/InspectionAct/InspectionAct_v02.xsd");
        if (IsAktObsled()) return QStringLiteral("IA/XSDIA/InspectionAct/InspectionAct_v01.xsd");
        if (IsConditionalLinearPart()) return QStringLiteral("TP/XSDTP%1/TPLinear_v03.xsd").arg(GetVersionSchemaTP());
        return QStringLiteral("TP/XSDTP%1/TP_v%1.xsd").arg(GetVersionSchemaTP());
    case 3: {
        // The root element says which document of the package the file is; the words of the
        // file name only stand in when the file has no readable root.
        const QString root = RootElementName(xmlPath);
        const QString name = root.isEmpty() ? FileNameOf(xmlPath) : root;
        if (name.contains(QLatin1String("TerritoryToGKN")))
            return QStringLiteral("KP/XSDKP05/TerritoryToGKN/TerritoryToGKN_v01.xsd");
        if (name.contains(QLatin1String("MapPlan"))) return QStringLiteral("KP/XSDKP03/MapPlan/MapPlan_v01.xsd");
        if (name.contains(QLatin1String("ZoneToGKN")))
            return IsKPVersion2() ? QStringLiteral("KP/XSDKP05/ZoneToGKN/ZoneToGKN_v05.xsd")
                                  : QStringLiteral("KP/XSDKP03/ZoneToGKN/ZoneToGKN_v03.xsd");
        return QStringLiteral("KP/XSDKP03/BoundToGKN/BoundToGKN_v03.xsd");
    }
    case 4: return QStringLiteral("KKR/XSDKKR01/MapPlanTerritory_v01.xsd");
    default: return QString();
    }
}

// The worker of a WrittenDocumentCheck and the queue it reads: chunks of the save's bytes, at
// most kQueueBytes waiting; the saving thread waits while the queue is full.
struct WrittenDocumentCheck::Worker {
    static constexpr qsizetype kQueueBytes = qsizetype(4) << 20;

    QString schemaPath;
    std::shared_ptr<xmlSchema> schema;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> chunks;
    qsizetype queued = 0;  // bytes in chunks not yet read
    qsizetype offset = 0;  // read position in chunks.front()
    qint64 fed = 0;
    qint64 read = 0;
    bool ended = false;      // the save handed in its last byte
    bool cancelled = false;  // stop reading: the parse fails
    bool closed = false;     // the worker is done: bytes are dropped
    bool atEnd = false;      // the parser read up to the end
    bool conforms = false;
    std::thread thread;

    void put(const char* data, qsizetype length) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return closed || queued < kQueueBytes; });
        if (closed) return;
        chunks.emplace_back(data, length);
        queued += length;
        fed += length;
        changed.notify_all();
    }
    void end() {
        std::lock_guard lock(mutex);
        ended = true;
        changed.notify_all();
    }
    void stop() {
        {
            std::lock_guard lock(mutex);
            cancelled = closed = true;
            changed.notify_all();
        }
        if (thread.joinable()) thread.join();
    }

    // The first kHeadBytes of the document (all of it when shorter); empty when cancelled.
    QByteArray head() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return cancelled || ended || queued >= kHeadBytes; });
        QByteArray bytes;
        if (cancelled) return bytes;
        for (const QByteArray& chunk : chunks) {
            bytes += chunk.left(kHeadBytes - bytes.size());
            if (bytes.size() >= kHeadBytes) break;
        }
        return bytes;
    }
    static int take(void* context, char* buffer, int length) {
        auto* w = static_cast<Worker*>(context);
        std::unique_lock lock(w->mutex);
        w->changed.wait(lock, [&] { return w->cancelled || w->ended || !w->chunks.empty(); });
        if (w->cancelled) return -1;
        if (w->chunks.empty()) {
            w->atEnd = true;
            return 0;
        }
        const QByteArray& front = w->chunks.front();
        const qsizetype n = std::min<qsizetype>(length, front.size() - w->offset);
        std::memcpy(buffer, front.constData() + w->offset, size_t(n));
        w->offset += n;
        if (w->offset == front.size()) {
            w->chunks.pop_front();
            w->offset = 0;
        }
        w->queued -= n;
        w->read += n;
        w->changed.notify_all();
        return int(n);
    }
    void run() {
        bool ok = false;
        // Nothing may leave the thread, which would end the program: a check that fails here
        // (memory run out) gives no verdict, and the finished file is checked instead.
        try {
            platform::xmlReady();
            // As ValidateFile: a document that may declare a document type is left to the file check.
            const QByteArray start = head();
            ok = !MayDeclareDocumentType(start) && ConformsAsStream(take, this, schema.get());
        } catch (...) {
            ok = false;
        }
        std::lock_guard lock(mutex);
        conforms = ok && atEnd && !cancelled;
        closed = true;
        chunks.clear();
        queued = 0;
        changed.notify_all();
    }
};

WrittenDocumentCheck::WrittenDocumentCheck(const QString& path, bool schemeOfParcels)
    : path_(path), schemeOfParcels_(schemeOfParcels) {}

WrittenDocumentCheck::~WrittenDocumentCheck() { cancel(); }

void WrittenDocumentCheck::written(const char* data, qsizetype length) {
    if (!started_) {
        // At the first bytes, on the saving thread: the schema cache belongs to it.
        started_ = true;
        // On one processor writing and checking would only take turns, and the check of the
        // finished file costs less.
        if (!platform::SecondProcessorFree()) return;
        try {
            auto worker = std::make_unique<Worker>();
            worker->schemaPath = WrittenDocumentSchema(path_, schemeOfParcels_);
            if (worker->schemaPath.isEmpty()) return;
            platform::xmlReady();
            worker->schema = Compile(worker->schemaPath);
            worker->thread = std::thread(&Worker::run, worker.get());
            worker_ = std::move(worker);
        } catch (...) {
            // A missing or broken schema is the file check's to report.
            return;
        }
    }
    if (worker_) worker_->put(data, length);
}

void WrittenDocumentCheck::finished() {
    if (worker_) worker_->end();
}

void WrittenDocumentCheck::cancel() {
    if (worker_) worker_->stop();
}

bool WrittenDocumentCheck::Conforms(const QString& schemaPath) {
    if (!worker_) return false;
    Worker& w = *worker_;
    {
        std::lock_guard lock(w.mutex);
        if (!w.ended) w.cancelled = true;
        w.changed.notify_all();
    }
    if (w.thread.joinable()) w.thread.join();
    return w.conforms && !w.cancelled && w.read == w.fed && schemaPath == w.schemaPath &&
           QFileInfo(path_).size() == w.fed;
}

bool ValidateXML(const QString& path, WrittenDocumentCheck& check, bool schemeOfParcels) {
    const QString schemaPath = WrittenDocumentSchema(path, schemeOfParcels);
    if (!schemaPath.isEmpty() && QFileInfo(path).isFile() && check.Conforms(schemaPath)) {
        ShowStatus(QStringLiteral("Файл экспорта XML соответствует схеме"));
        return true;
    }
    check.cancel();
    return ValidateXML(path, QString(), schemeOfParcels);
}

bool ValidateXML(const QString& path, const QString& unused, bool schemeOfParcels) {
    Q_UNUSED(unused);
    const QString schemaPath = WrittenDocumentSchema(path, schemeOfParcels);
    if (schemaPath.isEmpty())
        Servis::Raise(Err::FileNotFound, QStringLiteral("Для документов этого вида проекта нет XSD-схемы"));
    if (!QFileInfo(path).isFile()) {
        platform::MsgBox(QStringLiteral("XML-файл не сформирован"), platform::vbOKOnly, platform::defaultTitle());
        return false;
    }
    const SchemaVerdict verdict = ValidateFile(path, schemaPath);
    if (verdict.valid) {
        ShowStatus(QStringLiteral("Файл экспорта XML соответствует схеме"));
        return true;
    }
    const QString project = Servis::project().strInitDir.isEmpty() ? QStringLiteral("*.tv3")
                                                                   : FileNameOf(Servis::project().strInitDir);
    platform::MsgBox(SchemaVerdictText(verdict) + QStringLiteral("\r\n") +
                         QStringLiteral("Если не удается исправить ошибку - отправьте в службу поддержки все следующие "
                                        "документы:\r\n\r\n1. Файл проекта программы (") +
                         project + QStringLiteral(");\r\n2. XML-файл (или ZIP-архив)."),
                     platform::vbOKOnly, QStringLiteral("Файл не соответствует схеме!"));
    ShowStatus(QStringLiteral("Файл экспорта XML содержит ошибки"));
    return false;
}

QString CheckXMLFile(const QString& path) {
    const QString fileName = FileNameOf(path);
    const QString head = QStringLiteral("Файл '") + fileName + u'\'';
    try {
        // Where the file could not be read, the line says why.
        QString unread;
        const CheckedFileHead top = ReadCheckedFileHead(path, unread);
        if (!unread.isEmpty())
            return head + QStringLiteral(" невозможно проверить. Нет данных для проверки: ") + unread.left(1).toLower() +
                   unread.mid(1);
        QString version;
        const QString schemaPath = CheckedFileSchema(top, version);
        if (schemaPath.isEmpty()) return head + QStringLiteral(" невозможно проверить. Не найдена XSD-схема");
        const QString schemaName = FileNameOf(schemaPath);
        const QString versionPart = version.isEmpty() ? QString() : QStringLiteral(", версия ") + version;
        SchemaVerdict verdict;
        try {
            verdict = ValidateFile(path, schemaPath);
        } catch (const AppError& e) {
            if (e.number() == Err::XmlStopped) throw;
            if (e.number() == Err::FileNotFound)
                return head + QStringLiteral(" невозможно проверить. Не найдена XSD-схема '") + schemaName + u'\'';
            return head + QStringLiteral(" невозможно проверить. ") + e.description();
        }
        if (verdict.valid) return head + QStringLiteral(" соответствует схеме '") + schemaName + u'\'' + versionPart;
        return head + QStringLiteral(" содержит ошибки соответствия схеме '") + schemaName + u'\'' + versionPart +
               QStringLiteral(":\r\n") + SchemaVerdictText(verdict);
    } catch (const AppError& e) {
        if (e.number() == Err::XmlStopped) throw;
        return head + QStringLiteral(" невозможно проверить. Нет данных для проверки");
    } catch (const std::exception&) {
        return head + QStringLiteral(" невозможно проверить. Нет данных для проверки");
    }
}

bool StartsWithText(const QString& text, const QString& prefix) {
    return text.left(prefix.size()).toLower() == prefix.toLower();
}

bool IsPackageName(const QString& path) {
    static const char* const prefixes[] = {"SchemaParcels_", "act_",       "GKUZU_",  "GUOKS_",
                                           "GKUOKS_",        "BoundToGKN_", "ZoneToGKN_", "MapPlan_"};
    const QString name = FileNameOf(path);
    for (const char* p : prefixes)
        if (StartsWithText(name, QLatin1String(p))) return true;
    return false;
}

}  // namespace tavXSD
