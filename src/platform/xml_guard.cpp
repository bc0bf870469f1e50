#include "platform/xml_guard.h"

#include <algorithm>
#include <array>
#include <initializer_list>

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

// The head is held at most this long for the XML declaration's "?>".
constexpr std::size_t kHeadMost = 4096;

bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The value of the declaration's encoding="…"; empty when it names none.
std::string DeclaredEncoding(const std::string& declaration) {
    const std::size_t at = declaration.find("encoding");
    if (at == std::string::npos) return {};
    std::size_t i = at + 8;
    while (i < declaration.size() && Blank(declaration[i])) ++i;
    if (i >= declaration.size() || declaration[i] != '=') return {};
    ++i;
    while (i < declaration.size() && Blank(declaration[i])) ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
    const std::size_t end = declaration.find(declaration[i], i + 1);
    if (end == std::string::npos) return {};
    std::string name = declaration.substr(i + 1, std::min<std::size_t>(end - i - 1, 40));
    // Shown in a message: printable ASCII only (the ASCII view marks every other unit 0x80).
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return name.empty() ? std::string("?") : name;
}

}  // namespace

QString XmlGuard::reason() const {
    const QString detail = QString::fromUtf8(detail_.data(), qsizetype(detail_.size()));
    switch (cause_) {
    case Cause::Attributes:
        return QStringLiteral("в открывающем теге элемента больше %1 атрибутов").arg(kMaxAttributes);
    case Cause::Declaration:
        return QStringLiteral("объявление типа документа (DOCTYPE) содержит объявление «<!%1»: такой документ не читается")
            .arg(detail);
    case Cause::Entity:
        return QStringLiteral("объявление типа документа (DOCTYPE) определяет сущность «%1»: такой документ не читается")
            .arg(detail);
    case Cause::Encoding:
        return QStringLiteral("документ в кодировке «%1»: читаются только UTF-8, UTF-16 и windows-1251").arg(detail);
    case Cause::Utf16Declared:
        return QStringLiteral("текст в кодировке UTF-16, а в объявлении XML указана «%1»").arg(detail);
    case Cause::OpenDeclaration: return QStringLiteral("объявление XML не закрыто «?>»");
    case Cause::None: break;
    }
    return {};
}

QString XmlGuard::message() const {
    return QStringLiteral("строка %1: документ XML не разобран (%2)").arg(failedLine_).arg(reason());
}

QString XmlGuard::refusal(const QByteArray& bytes) {
    XmlGuard guard;
    if (guard.feed(bytes.constData(), std::size_t(bytes.size())) && guard.finish()) return {};
    return guard.message();
}

bool XmlGuard::refuse(Cause cause, std::uint32_t line) {
    cause_ = cause;
    failedLine_ = line;
    head_.clear();
    head_.shrink_to_fit();
    return false;
}

bool XmlGuard::feed(const char* bytes, std::size_t size) {
    if (cause_ != Cause::None) return false;
    if (form_ != Form::Undecided) return decode(bytes, size);
    head_.append(bytes, size);
    return judgeHead(false);
}

bool XmlGuard::finish() {
    if (cause_ != Cause::None) return false;
    return form_ != Form::Undecided || judgeHead(true);
}

// The encoding from the first bytes (as libxml2 tells it) and the XML declaration; the head held
// so far is scanned once it is known.
bool XmlGuard::judgeHead(bool atEnd) {
    const std::size_t n = head_.size();
    if (n < 4 && !atEnd) return true;
    const auto starts = [&](std::initializer_list<unsigned char> bytes) {
        if (n < bytes.size()) return false;
        std::size_t i = 0;
        for (const unsigned char b : bytes)
            if (static_cast<unsigned char>(head_[i++]) != b) return false;
        return true;
    };
    if (starts({0, 0, 0xFE, 0xFF}) || starts({0xFF, 0xFE, 0, 0}) || starts({0, 0, 0, '<'}) || starts({'<', 0, 0, 0}) ||
        starts({0, 0, '<', 0}) || starts({0, '<', 0, 0})) {
        detail_ = "UCS-4";
        return refuse(Cause::Encoding, 1);
    }
    if (starts({0x4C, 0x6F, 0xA7, 0x94})) {
        detail_ = "EBCDIC";
        return refuse(Cause::Encoding, 1);
    }
    Form form = Form::Bytes;
    if (starts({0xFF, 0xFE}) || starts({'<', 0, '?', 0})) form = Form::Utf16LE;
    else if (starts({0xFE, 0xFF}) || starts({0, '<', 0, '?'})) form = Form::Utf16BE;
    // The head as the scan sees it: one byte a character, every character beyond ASCII 0x80.
    std::string view;
    std::size_t from = 0;
    if (form == Form::Bytes) {
        view = head_;
        if (starts({0xEF, 0xBB, 0xBF})) from = 3;
    } else {
        const bool le = form == Form::Utf16LE;
        for (std::size_t i = 0; i + 1 < n; i += 2) {
            const unsigned lo = static_cast<unsigned char>(head_[le ? i : i + 1]);
            const unsigned hi = static_cast<unsigned char>(head_[le ? i + 1 : i]);
            const unsigned unit = hi << 8 | lo;
            view += unit < 0x80 ? char(unit) : char(0x80);
        }
        if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) from = 1;
    }
    if (view.size() < from + 6 && !atEnd) return true;
    if (view.compare(from, 5, "<?xml") == 0 && view.size() > from + 5 && Blank(view[from + 5])) {
        const std::size_t end = view.find("?>", from);
        if (end == std::string::npos && !atEnd) return n < kHeadMost ? true : refuse(Cause::OpenDeclaration, 1);
        // A short document whose declaration is not closed is the parser's to refuse.
        const std::string name = end == std::string::npos ? std::string() : DeclaredEncoding(view.substr(from, end - from));
        if (!name.empty()) {
            const std::string lower = Lower(name);
            const bool utf16 = lower == "utf-16" || lower == "utf16" || lower == "utf-16le" || lower == "utf-16be";
            const bool utf8 = lower == "utf-8" || lower == "utf8";
            const bool taken = utf16 || utf8 || lower == "windows-1251" || lower == "cp1251";
            if (!taken) {
                detail_ = name;
                return refuse(Cause::Encoding, 1);
            }
            // libxml2 would switch to windows-1251 for the rest (UTF-8 it passes over): the scan
            // would not see what the parser reads.
            if (form != Form::Bytes && !utf16 && !utf8) {
                detail_ = name;
                return refuse(Cause::Utf16Declared, 1);
            }
        }
    }
    form_ = form;
    std::string held;
    held.swap(head_);
    return decode(held.data(), held.size());
}

// The bytes in the scan's view: UTF-16 units as one byte each (beyond ASCII 0x80), every other
// form as it is (in UTF-8 and windows-1251 the markup is ASCII).
bool XmlGuard::decode(const char* bytes, std::size_t size) {
    if (form_ == Form::Bytes) return scan(bytes, size);
    const bool le = form_ == Form::Utf16LE;
    char units[4096];
    std::size_t k = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (!oddHeld_) {
            odd_ = bytes[i];
            oddHeld_ = true;
            continue;
        }
        oddHeld_ = false;
        const unsigned lo = static_cast<unsigned char>(le ? odd_ : bytes[i]);
        const unsigned hi = static_cast<unsigned char>(le ? bytes[i] : odd_);
        const unsigned unit = hi << 8 | lo;
        units[k++] = unit < 0x80 ? char(unit) : char(0x80);
        if (k == sizeof units) {
            if (!scan(units, k)) return false;
            k = 0;
        }
    }
    return k == 0 || scan(units, k);
}

bool XmlGuard::scan(const char* bytes, std::size_t size) {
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
        // After "<", "<!" and "<!-", and in a declaration's keyword and name, byte by byte.
        if (state == State::Lt || state == State::Bang || state == State::BangDash) {
            const char c = *p;
            if (state == State::Lt && c != '!' && c != '?' && c != '/' && !inSubset_) {
                // A start tag: its name's first byte is read as the tag's.
                attributes_ = 0;
                state = State::Tag;
                continue;
            }
            if (inSubset_ && state != State::Lt && c != '-') {
                // A declaration in the document type's subset: its keyword is read, then refused.
                detail_.clear();
                if (state == State::BangDash) detail_ = "-";
                state = State::DeclKeyword;
                continue;
            }
            if (c == '\n') ++line;
            ++p;
            if (state == State::Lt) {
                state = c == '!' ? State::Bang : c == '?' ? State::Pi : inSubset_ ? State::Subset : State::EndTag;
            } else if (state == State::Bang) {
                state = c == '-' ? State::BangDash : c == '[' ? State::CData : State::Doctype;
            } else {
                state = c == '-' ? State::Comment : State::Doctype;
            }
            continue;
        }
        if (state == State::DeclKeyword) {
            if (Letter(*p) && detail_.size() < 16) {
                detail_ += *p++;
                continue;
            }
            if (detail_ != "ENTITY") {
                store();
                return refuse(Cause::Declaration, tagLine_);
            }
            detail_.clear();
            state = State::DeclName;
            continue;
        }
        if (state == State::DeclName) {
            const char c = *p;
            const bool stop = Blank(c) || c == '"' || c == '\'' || c == '>' || c == '<';
            if (detail_.empty() && (Blank(c) || c == '%')) {
                if (c == '\n') ++line;
                ++p;
                continue;
            }
            if (!stop && detail_.size() < 200) {
                detail_ += c;
                ++p;
                continue;
            }
            store();
            if (detail_.empty()) {
                detail_ = "ENTITY";
                return refuse(Cause::Declaration, tagLine_);
            }
            return refuse(Cause::Entity, tagLine_);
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
                    store();
                    return refuse(Cause::Attributes, tagLine_);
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
            if (c == '"' || c == '\'') {
                quote_ = c;
                resume_ = state;
                state = State::Quote;
            } else if (c == '[') {
                inSubset_ = true;
                state = State::Subset;
            } else if (c == '>') {
                state = State::Text;
            }
            break;
        case State::Subset:
            if (c == '<') {
                tagLine_ = line;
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
