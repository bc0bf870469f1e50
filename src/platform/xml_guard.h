#pragma once
// The one look at a document from outside before the XML parser sees it. Every XML the program
// reads from outside (registry files, server answers, settings, templates, office files, KML and
// the like) passes it, and the parser is handed the text it gives out, never the file's bytes:
//
// - One text for the guard and the parser. The document is decoded once to UTF-8 (UTF-8; UTF-16
//   by its byte-order mark or its first characters; windows-1251; US-ASCII; ISO-8859-1); the
//   guard scans that UTF-8, and the parser reads the same UTF-8, without a byte-order mark and
//   with the declaration's encoding given as UTF-8, so no declaration can make it read other
//   characters than the guard saw. Another encoding (UTF-7, EBCDIC, UCS-4, KOI8-R...) is refused
//   naming it, as is a declaration that contradicts the byte-order mark (naming both), a UTF-16
//   name in a declaration not written in UTF-16, bytes the encoding does not have, a NUL
//   character, and a file cut inside a character.
// - No declaration in a document type's internal subset (<!ENTITY, <!ATTLIST, <!ELEMENT,
//   <!NOTATION): no document the program reads needs one, an entity of 100 KB referred to 20,000
//   times is 2 GB of text, and an <!ATTLIST> can give a start tag any number of default
//   attributes. A document type without a subset, and comments and processing instructions
//   inside one, pass.
// - Every size libxml2 would pay for without a limit, counted in the same pass: at most
//   kMaxAttributes attributes in a start tag (libxml2 compares them pairwise); at most
//   kMaxNamespacesOnTag namespace declarations on one tag and kMaxNamespacesInScope in scope
//   (libxml2 looks every prefix up through all of them); at most kMaxRun bytes in one text, one
//   attribute value, comment, processing instruction or CDATA section (libxml2's own limit for
//   files, which a parse from memory does not apply), in all the values of one start tag, and in
//   all the text an element gathers itself (its runs of text and its CDATA sections, split by
//   comments, instructions or child elements or not; runs of blanks alone, an indentation, are no
//   field's text); elements nested at most kMaxDepth deep (libxml2's own limit, refused here
//   before the parse). No document the program reads comes near one: a registry root declares
//   under a dozen namespaces, a document LibreOffice saves about 45 on its root.
// - The guard reads the markup as libxml2 reads it, and refuses what it cannot follow: a comment
//   opener not followed by a comment closed by the first "--" (so "<!-->" opens one), "<!" before
//   anything but a comment, a CDATA section (in an element) or the document type (before the
//   root), a processing instruction without a name, a start or end tag out of its grammar (a quote outside
//   an attribute's value, a '<' inside a tag, an attribute without "=" and a quoted value, no
//   blank between attributes), anything in a document type's subset but blanks, comments and
//   processing instructions, and any construct left open at the end. What the guard passes,
//   libxml2 reads into the same tags, texts, comments, instructions and sections the guard
//   counted, up to its first error, where every parse of outside XML stops (xmlStopAtFatal).
//   What else libxml2 refuses (names, entities, end tags that do not match) is left to it.
//
// The bytes may come in pieces of any size; the pass is linear, one look at each byte. Each
// refusal names its cause in Russian with the line it stands on.
//
// Progress: the guard calls xmlProgressStep() at least once for each megabyte it takes; when that
// answers false, the document is refused as stopped (stopped() is true) and the caller ends its
// read with xmlStoppedError().

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class XmlGuard {
public:
    static constexpr int kMaxAttributes = 256;
    static constexpr int kMaxNamespacesOnTag = 64;
    static constexpr int kMaxNamespacesInScope = 256;
    static constexpr int kMaxDepth = 256;  // open elements around a start tag
    static constexpr std::int64_t kMaxRun = 10'000'000;

    // assumed: the encoding of a document that names none and has no mark ("windows-1251" for
    // hand-made settings files); empty: UTF-8, as XML has it.
    explicit XmlGuard(const QByteArray& assumed = QByteArray());

    // Takes the next bytes of the document and appends the UTF-8 the parser is to read to out
    // (nothing is appended when out is null). False once the document is refused; every later
    // call answers false too.
    bool feed(const char* bytes, std::size_t size, std::string* out = nullptr);
    // The end of the document: a head too short to have been judged is judged now, a character
    // left open is refused.
    bool finish(std::string* out = nullptr);

    // Progress as bytes done of the whole: the guard's bytes are reported from base on. A negative
    // total: the guard reports none (another part of the read does).
    void setProgress(std::int64_t base, std::int64_t total) {
        progressBase_ = base;
        progressTotal_ = total;
    }

    // The line of the refused markup (the first line is 1).
    std::uint32_t line() const { return failedLine_; }
    // Why the document is refused, for "документ XML не разобран (…)".
    QString reason() const;
    // "строка N: документ XML не разобран (<reason>)", as the parser's failures are worded.
    QString message() const;
    // Refused because the progress step asked to stop.
    bool stopped() const { return cause_ == Cause::Stopped; }
    // Refused for bytes that are no UTF-8 in a document that names no encoding and has no mark:
    // one a caller may read again in the encoding it assumes for such documents.
    bool undecodableUnnamed() const {
        return (cause_ == Cause::Undecodable || (cause_ == Cause::NoDocument && decodeCause_ == Cause::Undecodable)) &&
               form_ == Form::Utf8 && !declared_ && !marked_;
    }

    // What the guard reads the markup as, told as it is read (for checks of the guard against
    // the parser): each start tag with the elements open around it, its attributes and its
    // namespace declarations among them; each end of an element (an empty element's right after
    // its start); each run of an element's character data as its bytes in the text (a reference
    // counts as written); each comment, processing instruction and CDATA section with the bytes
    // between its opener and its closer. The XML declaration and the blanks outside the root are
    // not told.
    struct View {
        enum class Kind : std::uint8_t { Start, End, Text, Comment, Instruction, CData };
        virtual ~View() = default;
        virtual void seen(Kind kind, int depth, std::int64_t bytes, int attributes, int namespaces) = 0;
    };
    void setView(View* view) { view_ = view; }

private:
    enum class State : std::uint8_t {
        Text, Lt, Bang, BangDash, Comment, CommentEnd, CDataOpen, CData, PiStart, Pi, Tag, Quote,
        DoctypeOpen, Doctype, DoctypeEnd, Subset, DeclKeyword, DeclName
    };
    // Where a start or end tag's scan stands.
    enum class Expect : std::uint8_t { Name, AfterName, Space, AttrName, BeforeEq, AfterEq, AfterValue, Slash };
    enum class Form : std::uint8_t { Undecided, Utf8, Cp1251, Latin1, Ascii, Utf16LE, Utf16BE };
    enum class Cause : std::uint8_t {
        None, Attributes, Declaration, Entity, Encoding, Utf16Declared, MarkDeclared, Utf16OnBytes, OpenDeclaration,
        Undecodable, CutCharacter, Nul, NamespacesOnTag, NamespacesInScope, Depth, LongText, LongValue, LongTag,
        LongComment, LongPi, LongCData, Markup, Stopped, NoDocument
    };
    // An element open around the scan: the text it gathered and the namespaces it declared.
    struct Open {
        std::int64_t gathered = 0;
        std::uint16_t namespaces = 0;
    };

    bool judgeHead(bool atEnd, std::string* out);
    bool take(const char* bytes, std::size_t size, std::string* out);
    bool decodeInto(const char* bytes, std::size_t size, std::string& to);
    bool scan(const char* bytes, std::size_t size);
    // The end of the text: true when no construct is left open.
    bool finished();
    bool refuse(Cause cause, std::uint32_t line);
    // Markup the guard cannot follow, at `line`, for the reason given (a literal).
    bool refuseMarkup(const char* reason, std::uint32_t line);
    bool longRun(State state);
    void tell(View::Kind kind, std::int64_t bytes, int attributes = 0, int namespaces = 0) {
        if (view_) view_->seen(kind, int(opened_.size()), bytes, attributes, namespaces);
    }
    QString formName() const;

    Form form_ = Form::Undecided;
    Form assumed_ = Form::Utf8;
    bool marked_ = false;   // the document starts with a byte-order mark
    bool renamed_ = false;  // the declaration names an encoding other than UTF-8: given as UTF-8
    bool declared_ = false; // the declaration names the encoding
    bool patch_ = false;    // the declaration's encoding is still to be given as UTF-8
    bool declaration_ = false;  // the text starts with the XML declaration, not yet closed
    std::string head_;      // the bytes held until the encoding is known
    std::string text_;      // the decoded piece being scanned (reused)
    // The decoder's character left open between pieces.
    unsigned char open_[4] = {0, 0, 0, 0};
    std::uint8_t openSize_ = 0;
    std::uint32_t highSurrogate_ = 0;  // UTF-16: a high surrogate waiting for its low one
    Cause decodeCause_ = Cause::None;  // the decoder's refusal, said at the line the scan reached

    State state_ = State::Text;
    State resume_ = State::Text;  // where a quoted value returns
    Expect expect_ = Expect::Name;
    bool endTag_ = false;    // the tag being scanned is an end tag
    char quote_ = 0;
    std::uint8_t marks_ = 0;  // the closer's bytes seen: '-' of a comment, ']' of CDATA, '?'
    std::uint8_t matched_ = 0;  // the bytes of "CDATA[" or "DOCTYPE" matched so far
    bool inSubset_ = false;  // inside the document type's [ … ]
    bool markup_ = false;    // a '<' was seen
    bool rooted_ = false;    // a start tag was seen
    bool doctype_ = false;   // a document type was seen
    bool textual_ = false;   // the text run holds more than blanks
    Cause cause_ = Cause::None;
    const char* markupReason_ = nullptr;
    std::string detail_;  // the declaration's keyword, the entity's or the encoding's name
    std::string markName_;  // the byte-order mark's encoding, for a contradicting declaration
    int attributes_ = 0;  // attributes of the open start tag
    int tagNamespaces_ = 0;  // namespace declarations in the open start tag
    int inScope_ = 0;        // namespace declarations of the open elements
    std::vector<Open> opened_;  // the open elements, outermost first
    std::int64_t outside_ = 0;  // the text gathered outside every element
    std::int64_t tagValues_ = 0;  // the bytes of the open start tag's values
    char token_[6] = {0, 0, 0, 0, 0, 0};     // the first bytes of the tag's last name
    std::uint8_t tokenSize_ = 0;             // 7: longer than six
    std::int64_t run_ = 0;                   // bytes of the text, value, comment... being scanned
    std::uint32_t runLine_ = 1;
    std::uint32_t line_ = 1;     // the line being scanned
    std::uint32_t tagLine_ = 1;  // the line of the last '<'
    std::uint32_t failedLine_ = 0;
    std::int64_t taken_ = 0;  // bytes taken, for progress
    std::int64_t nextStep_ = 0;
    std::int64_t progressBase_ = 0;
    std::int64_t progressTotal_ = 0;
    View* view_ = nullptr;
};

// A document read from its source through the guard, for a parser's read callback: the parser
// is handed the guard's UTF-8 as the source gives the bytes. The read fails (-1) when the source
// fails, the guard refuses the document or the progress step asks to stop.
class XmlGuardedInput {
public:
    // Bytes read into the buffer, 0 at the end, -1 on failure.
    using Source = std::function<std::int64_t(char* buffer, std::int64_t size)>;
    // total: the document's size, for progress; assumed: as XmlGuard's.
    XmlGuardedInput(Source source, std::int64_t total, const QByteArray& assumed = QByteArray());
    static int read(void* self, char* buffer, int length);
    const XmlGuard& guard() const { return guard_; }
    // The guard refused the document (or the read was stopped: guard().stopped()).
    bool refused() const { return refused_; }
    // The source failed.
    bool readFailed() const { return failed_; }

private:
    Source source_;
    XmlGuard guard_;
    std::string text_;  // decoded, not yet handed on
    std::size_t at_ = 0;
    bool ended_ = false;
    bool refused_ = false;
    bool failed_ = false;
};

}  // namespace platform
