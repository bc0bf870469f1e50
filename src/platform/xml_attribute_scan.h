#pragma once
// A look at a document's bytes before the XML parser sees them: the number of attributes of each
// start tag. libxml2 compares the attributes of a start tag pairwise for duplicates, so one tag of
// hundreds of thousands of attributes keeps it busy for minutes. No document the program reads has
// a tag of more than a few dozen (a registry schema gives an element at most six attributes, a
// root adds its namespace declarations), so a tag of more than kMaxAttributes is refused before
// the parser starts on it.
//
// The bytes may come in pieces of any size; the scan is linear, one pass over each piece, and
// skips comments, CDATA sections, processing instructions, end tags, quoted values and the
// document type declaration. A malformed document is left to the parser, which refuses it.

#include <QString>
#include <cstddef>
#include <cstdint>

namespace platform {

class XmlAttributeScan {
public:
    static constexpr int kMaxAttributes = 256;

    // Scans the next bytes of the document. False once a start tag among all the bytes scanned so
    // far has more attributes than kMaxAttributes; every later call answers false too.
    bool feed(const char* bytes, std::size_t size);
    // The line of the refused start tag (the first line is 1).
    std::uint32_t line() const { return failedLine_; }
    // Why the document is refused, for "документ XML не разобран (…)".
    static QString reason();
    // "строка N: документ XML не разобран (<reason>)", as the parser's failures are worded.
    QString message() const;

private:
    enum class State : std::uint8_t {
        Text, Lt, Bang, BangDash, Comment, CData, Pi, EndTag, Tag, Quote, Doctype, Subset, SubsetDecl
    };
    State state_ = State::Text;
    State resume_ = State::Text;  // where a quoted value returns
    char quote_ = 0;
    bool inSubset_ = false;  // inside the document type's [ … ]
    bool failed_ = false;
    int attributes_ = 0;  // '=' outside quotes in the open start tag
    char last_[2] = {0, 0};  // the last two bytes of the previous piece, [1] the very last
    std::uint32_t line_ = 1;     // the line being scanned
    std::uint32_t tagLine_ = 1;  // the line of the last '<'
    std::uint32_t failedLine_ = 0;
};

}  // namespace platform
