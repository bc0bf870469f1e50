#include "platform/xml_attribute_scan.h"

#include <array>

namespace platform {

namespace {

// The bytes that may change the scan's state or line; every other byte is passed over at once.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {'<', '>', '=', '"', '\'', '\n', '[', ']'}) special[c] = true;
    return special;
}();
// In text only the start of markup and the line breaks.
constexpr std::array<bool, 256> kTextSpecial = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {'<', '\n'}) special[c] = true;
    return special;
}();

}  // namespace

QString XmlAttributeScan::reason() {
    return QStringLiteral("в открывающем теге элемента больше %1 атрибутов").arg(kMaxAttributes);
}

QString XmlAttributeScan::message() const {
    return QStringLiteral("строка %1: документ XML не разобран (%2)").arg(failedLine_).arg(reason());
}

bool XmlAttributeScan::feed(const char* bytes, std::size_t size) {
    if (failed_) return false;
    const char* const begin = bytes;
    const char* const end = bytes + size;
    // The byte `back` places before p, looking into the previous piece near this one's start.
    const auto before = [&](const char* p, std::ptrdiff_t back) {
        const std::ptrdiff_t inside = p - begin;
        return back <= inside ? p[-back] : back - inside <= 2 ? last_[2 - (back - inside)] : char(0);
    };
    // The state in locals while the piece is scanned (kept in registers), stored at the end.
    State state = state_;
    std::uint32_t line = line_;
    const auto outside = [&] { return inSubset_ ? State::Subset : State::Text; };
    const auto store = [&] {
        state_ = state;
        line_ = line;
    };
    for (const char* p = begin; p < end;) {
        // After "<", "<!" and "<!-" the next byte tells what the markup is.
        if (state == State::Lt || state == State::Bang || state == State::BangDash) {
            const char c = *p;
            if (state == State::Lt && c != '!' && c != '?' && c != '/' && !inSubset_) {
                // A start tag: its name's first byte is read as the tag's.
                attributes_ = 0;
                state = State::Tag;
                continue;
            }
            if (c == '\n') ++line;
            ++p;
            if (state == State::Lt) {
                state = c == '!' ? State::Bang : c == '?' ? State::Pi : inSubset_ ? State::SubsetDecl : State::EndTag;
            } else if (state == State::Bang) {
                state = c == '-' ? State::BangDash : c == '[' && !inSubset_ ? State::CData
                        : inSubset_                                       ? State::SubsetDecl
                                                                          : State::Doctype;
            } else {
                state = c == '-' ? State::Comment : inSubset_ ? State::SubsetDecl : State::Doctype;
            }
            continue;
        }
        // Every other byte is passed over at once unless it may change the state or the line.
        const std::array<bool, 256>& special = state == State::Text ? kTextSpecial : kSpecial;
        while (p < end && !special[static_cast<unsigned char>(*p)]) ++p;
        if (p == end) break;
        const char c = *p++;
        if (c == '\n') {
            ++line;
            continue;
        }
        switch (state) {
        case State::Text:
            if (c == '<') {
                tagLine_ = line;
                state = State::Lt;
            }
            break;
        case State::Tag:
            if (c == '=') {
                if (++attributes_ > kMaxAttributes) {
                    failed_ = true;
                    failedLine_ = tagLine_;
                    store();
                    return false;
                }
            } else if (c == '"' || c == '\'') {
                quote_ = c;
                resume_ = State::Tag;
                state = State::Quote;
            } else if (c == '>') {
                state = State::Text;
            }
            break;
        case State::Quote:
            if (c == quote_) state = resume_;
            break;
        case State::EndTag:
            if (c == '>') state = State::Text;
            break;
        case State::Comment:
            if (c == '>' && before(p - 1, 1) == '-' && before(p - 1, 2) == '-') state = outside();
            break;
        case State::CData:
            if (c == '>' && before(p - 1, 1) == ']' && before(p - 1, 2) == ']') state = State::Text;
            break;
        case State::Pi:
            if (c == '>' && before(p - 1, 1) == '?') state = outside();
            break;
        case State::Doctype:
        case State::SubsetDecl:
            if (c == '"' || c == '\'') {
                quote_ = c;
                resume_ = state;
                state = State::Quote;
            } else if (c == '[' && state == State::Doctype) {
                inSubset_ = true;
                state = State::Subset;
            } else if (c == '>') {
                state = state == State::Doctype ? State::Text : State::Subset;
            }
            break;
        case State::Subset:
            if (c == '<') {
                state = State::Lt;
            } else if (c == ']') {
                inSubset_ = false;
                state = State::Doctype;
            }
            break;
        default: break;
        }
    }
    store();
    if (size >= 2) {
        last_[0] = end[-2];
        last_[1] = end[-1];
    } else if (size == 1) {
        last_[0] = last_[1];
        last_[1] = end[-1];
    }
    return true;
}

}  // namespace platform
