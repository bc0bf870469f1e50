#pragma once
// A look at a document's bytes before the XML parser sees them. Every XML the program parses
// (registry files, server answers, settings, templates, KML and the like) passes it first, and
// the parse starts only on what it lets through:
//
// - Only the encodings the program's inputs use: UTF-8, UTF-16 and windows-1251. Another one
//   (UTF-7, EBCDIC, UCS-4, KOI8-R...) is refused, naming it: the scan below could not see the
//   markup through it, and libxml2 would read it all the same.
// - No declaration in a document type's internal subset (<!ENTITY, <!ATTLIST, <!ELEMENT,
//   <!NOTATION): no document the program reads needs one, an entity of 100 KB referred to 20,000
//   times is 2 GB of text, and an <!ATTLIST> can give a start tag any number of default
//   attributes. A document type without a subset, and comments and processing instructions
//   inside one, pass.
// - At most kMaxAttributes attributes in a start tag, counted on the decoded text: libxml2
//   compares the attributes of a start tag pairwise for duplicates, so one tag of hundreds of
//   thousands of attributes keeps it busy for minutes. No document the program reads has a tag of
//   more than a few dozen (a registry schema gives an element at most six attributes, a root adds
//   its namespace declarations).
//
// The bytes may come in pieces of any size; the scan is linear, one pass over each piece, and
// skips comments, CDATA sections, processing instructions, end tags and quoted values. A
// malformed document is left to the parser, which refuses it.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class XmlGuard {
public:
    static constexpr int kMaxAttributes = 256;

    // Scans the next bytes of the document. False once the document is refused; every later call
    // answers false too.
    bool feed(const char* bytes, std::size_t size);
    // The end of the document: a head too short to have been judged is judged now.
    bool finish();
    // The whole document at once: empty when it passes, else message().
    static QString refusal(const QByteArray& bytes);

    // The line of the refused markup (the first line is 1).
    std::uint32_t line() const { return failedLine_; }
    // Why the document is refused, for "документ XML не разобран (…)".
    QString reason() const;
    // "строка N: документ XML не разобран (<reason>)", as the parser's failures are worded.
    QString message() const;

private:
    enum class State : std::uint8_t {
        Text, Lt, Bang, BangDash, Comment, CData, Pi, EndTag, Tag, Quote, Doctype, Subset, DeclKeyword, DeclName
    };
    enum class Form : std::uint8_t { Undecided, Bytes, Utf16LE, Utf16BE };
    enum class Cause : std::uint8_t { None, Attributes, Declaration, Entity, Encoding, Utf16Declared, OpenDeclaration };

    bool judgeHead(bool atEnd);
    bool decode(const char* bytes, std::size_t size);
    bool scan(const char* bytes, std::size_t size);
    bool refuse(Cause cause, std::uint32_t line);

    Form form_ = Form::Undecided;
    std::string head_;     // the bytes held until the encoding is known
    bool oddHeld_ = false;  // UTF-16: the first byte of a unit split between pieces
    char odd_ = 0;
    State state_ = State::Text;
    State resume_ = State::Text;  // where a quoted value returns
    char quote_ = 0;
    bool inSubset_ = false;  // inside the document type's [ … ]
    Cause cause_ = Cause::None;
    std::string detail_;  // the declaration's keyword, the entity's or the encoding's name
    int attributes_ = 0;  // '=' outside quotes in the open start tag
    char last_[2] = {0, 0};  // the last two bytes of the previous piece, [1] the very last
    std::uint32_t line_ = 1;     // the line being scanned
    std::uint32_t tagLine_ = 1;  // the line of the last '<'
    std::uint32_t failedLine_ = 0;
};

}  // namespace platform
