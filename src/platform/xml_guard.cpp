#include "platform/xml_guard.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "platform/codec.h"
#include "platform/xml_progress.h"

namespace platform {

namespace {

// The bytes that may change the scan's state or line; every other byte is passed over at once.
constexpr std::array<bool, 256> Specials(std::initializer_list<unsigned char> bytes) {
    std::array<bool, 256> special{};
    for (const unsigned char c : bytes) special[c] = true;
    return special;
}
constexpr std::array<bool, 256> kSpecial = Specials({'<', '>', '"', '\'', '\n', '[', ']'});
// In text only the start of markup and the line breaks.
constexpr std::array<bool, 256> kTextSpecial = Specials({'<', '\n'});
// In a quoted value its quotes and the line breaks.
constexpr std::array<bool, 256> kQuoteSpecial = Specials({'"', '\'', '\n'});
// In a comment, a CDATA section or a processing instruction their end and the line breaks.
constexpr std::array<bool, 256> kEndSpecial = Specials({'>', '\n'});

// The head is held at most this long for the XML declaration's "?>".
constexpr std::size_t kHeadMost = 4096;
// The guard reports its progress at least this often.
constexpr std::int64_t kStepBytes = std::int64_t(1) << 20;

bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Where the declaration's encoding="…" value stands in text (which starts with the declaration
// ending at `end`): [first, last) of the value; false when it names none.
bool EncodingSpan(const std::string& text, std::size_t end, std::size_t& first, std::size_t& last) {
    const std::size_t at = text.find("encoding", 0);
    if (at == std::string::npos || at >= end) return false;
    std::size_t i = at + 8;
    while (i < end && Blank(text[i])) ++i;
    if (i >= end || text[i] != '=') return false;
    ++i;
    while (i < end && Blank(text[i])) ++i;
    if (i >= end || (text[i] != '"' && text[i] != '\'')) return false;
    const std::size_t close = text.find(text[i], i + 1);
    if (close == std::string::npos || close > end) return false;
    first = i + 1;
    last = close;
    return true;
}

// The value of the declaration's encoding="…" as a message shows it; empty when it names none.
std::string DeclaredEncoding(const std::string& view, std::size_t end) {
    std::size_t first = 0, last = 0;
    if (!EncodingSpan(view, end, first, last)) return {};
    std::string name = view.substr(first, std::min<std::size_t>(last - first, 40));
    // Printable ASCII only (the ASCII view marks every other unit 0x80).
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return name.empty() ? std::string("?") : name;
}

// windows-1251's characters for the bytes 0x80–0xFF, as the program's codec has them; 0 for
// 0x98, which the encoding leaves out (iconv refuses it).
const std::array<char16_t, 128>& Cp1251High() {
    static const std::array<char16_t, 128> table = [] {
        std::array<char16_t, 128> t{};
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char c = char(b);
            const QString s = fromCp1251(QByteArrayView(&c, 1));
            t[std::size_t(b - 0x80)] = b == 0x98 || s.size() != 1 ? u'\0' : char16_t(s.at(0).unicode());
        }
        return t;
    }();
    return table;
}

void AppendUtf8(std::string& to, std::uint32_t c) {
    if (c < 0x80) {
        to += char(c);
    } else if (c < 0x800) {
        to += char(0xC0 | (c >> 6));
        to += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        to += char(0xE0 | (c >> 12));
        to += char(0x80 | ((c >> 6) & 0x3F));
        to += char(0x80 | (c & 0x3F));
    } else {
        to += char(0xF0 | (c >> 18));
        to += char(0x80 | ((c >> 12) & 0x3F));
        to += char(0x80 | ((c >> 6) & 0x3F));
        to += char(0x80 | (c & 0x3F));
    }
}

// The length of the UTF-8 sequence a lead byte starts (0: no lead byte), and whether its second
// byte is allowed (no overlong form, no surrogate, nothing past U+10FFFF).
int Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}
bool Utf8Second(unsigned char lead, unsigned char second) {
    if ((second & 0xC0) != 0x80) return false;
    if (lead == 0xE0) return second >= 0xA0;
    if (lead == 0xED) return second < 0xA0;
    if (lead == 0xF0) return second >= 0x90;
    if (lead == 0xF4) return second < 0x90;
    return true;
}

bool ValidUtf8(const char* bytes, std::size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + size;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int length = Utf8Length(*p);
        if (length == 0 || end - p < length || !Utf8Second(*p, p[1]) || (length > 2 && (p[2] & 0xC0) != 0x80) ||
            (length > 3 && (p[3] & 0xC0) != 0x80))
            return false;
        p += length;
    }
    return true;
}

}  // namespace

XmlGuard::XmlGuard(const QByteArray& assumed) {
    const std::string name = Lower(assumed.toStdString());
    if (name == "windows-1251" || name == "cp1251") assumed_ = Form::Cp1251;
    else if (name == "iso-8859-1" || name == "latin1") assumed_ = Form::Latin1;
    else if (name == "us-ascii" || name == "ascii") assumed_ = Form::Ascii;
}

QString XmlGuard::formName() const {
    switch (form_) {
    case Form::Cp1251: return QStringLiteral("windows-1251");
    case Form::Latin1: return QStringLiteral("ISO-8859-1");
    case Form::Ascii: return QStringLiteral("US-ASCII");
    case Form::Utf16LE: return QStringLiteral("UTF-16LE");
    case Form::Utf16BE: return QStringLiteral("UTF-16BE");
    default: return QStringLiteral("UTF-8");
    }
}

QString XmlGuard::reason() const {
    const QString detail = QString::fromUtf8(detail_.data(), qsizetype(detail_.size()));
    const QString longer = QStringLiteral(" длиннее 10 000 000 байт");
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
        return QStringLiteral("документ в кодировке «%1»: читаются только UTF-8, UTF-16, windows-1251, US-ASCII и ISO-8859-1")
            .arg(detail);
    case Cause::Utf16Declared:
        return QStringLiteral("текст в кодировке UTF-16, а в объявлении XML указана «%1»").arg(detail);
    case Cause::MarkDeclared:
        return QStringLiteral("по метке порядка байтов текст в кодировке «%1», а в объявлении XML указана «%2»")
            .arg(QString::fromStdString(markName_), detail);
    case Cause::Utf16OnBytes:
        return QStringLiteral("в объявлении XML указана «%1», а само объявление записано не в UTF-16").arg(detail);
    case Cause::OpenDeclaration: return QStringLiteral("объявление XML не закрыто «?>»");
    case Cause::Undecodable:
        return (declared_ ? QStringLiteral("текст не в объявленной кодировке «%1»") : QStringLiteral("текст не в кодировке «%1»"))
            .arg(formName());
    case Cause::CutCharacter: return QStringLiteral("документ оборван посреди символа в кодировке «%1»").arg(formName());
    case Cause::Nul: return QStringLiteral("нулевой байт: файл не является текстом XML");
    case Cause::NamespacesOnTag:
        return QStringLiteral("в открывающем теге элемента больше %1 объявлений пространств имён").arg(kMaxNamespacesOnTag);
    case Cause::NamespacesInScope:
        return QStringLiteral("у элемента действует больше %1 объявлений пространств имён").arg(kMaxNamespacesInScope);
    case Cause::Depth: return QStringLiteral("элементы вложены слишком глубоко: такой документ не читается");
    case Cause::LongText: return QStringLiteral("текст элемента") + longer;
    case Cause::LongValue: return QStringLiteral("значение в кавычках") + longer;
    case Cause::LongComment: return QStringLiteral("комментарий") + longer;
    case Cause::LongPi: return QStringLiteral("инструкция обработки «<?…?>»") + longer;
    case Cause::LongCData: return QStringLiteral("раздел CDATA") + longer;
    case Cause::Stopped: return QStringLiteral("чтение прервано пользователем");
    case Cause::NoDocument: return QStringLiteral("нет корневого элемента: файл не является документом XML");
    case Cause::None: break;
    }
    return {};
}

QString XmlGuard::message() const {
    return QStringLiteral("строка %1: документ XML не разобран (%2)").arg(failedLine_).arg(reason());
}

XmlGuard::Text XmlGuard::decode(const QByteArray& bytes, const QByteArray& assumed, std::int64_t base, std::int64_t total) {
    // A document that names no encoding is read in the assumed one only when it is no UTF-8.
    const QByteArray assume = assumed.isEmpty() || ValidUtf8(bytes.constData(), std::size_t(bytes.size())) ? QByteArray() : assumed;
    XmlGuard guard(assume);
    guard.setProgress(base, total > 0 ? total : std::int64_t(bytes.size()));
    Text result;
    std::string piece;
    std::string whole;
    bool ok = true;
    for (qsizetype at = 0; ok && at < bytes.size(); at += qsizetype(kStepBytes)) {
        piece.clear();
        ok = guard.feed(bytes.constData() + at, std::size_t(std::min<qsizetype>(kStepBytes, bytes.size() - at)), &piece);
        if (!guard.passesBytes()) {
            if (whole.empty()) whole.reserve(std::size_t(bytes.size()) + std::size_t(bytes.size()) / 2);
            whole += piece;
        }
    }
    piece.clear();
    ok = ok && guard.finish(&piece);
    whole += piece;
    if (!ok) {
        result.refusal = guard.message();
        result.line = guard.line();
        result.reason = guard.reason();
        result.stopped = guard.stopped();
        return result;
    }
    result.utf8 = guard.passesBytes() ? bytes : QByteArray(whole.data(), qsizetype(whole.size()));
    return result;
}

QString XmlGuard::refusal(const QByteArray& bytes) { return decode(bytes).refusal; }

bool XmlGuard::refuse(Cause cause, std::uint32_t line) {
    cause_ = cause;
    failedLine_ = line;
    head_.clear();
    head_.shrink_to_fit();
    return false;
}

bool XmlGuard::feed(const char* bytes, std::size_t size, std::string* out) {
    while (size > 0) {
        if (cause_ != Cause::None) return false;
        if (taken_ >= nextStep_ && progressTotal_ >= 0) {
            nextStep_ = taken_ + kStepBytes;
            if (!xmlProgressStep(progressBase_ + taken_, progressTotal_)) return refuse(Cause::Stopped, line_);
        }
        const std::size_t n = std::min<std::size_t>(size, std::size_t(kStepBytes));
        taken_ += std::int64_t(n);
        if (form_ != Form::Undecided) {
            if (!take(bytes, n, out)) return false;
        } else {
            head_.append(bytes, n);
            if (!judgeHead(false, out)) return false;
        }
        bytes += n;
        size -= n;
    }
    return cause_ == Cause::None;
}

bool XmlGuard::finish(std::string* out) {
    if (cause_ != Cause::None) return false;
    if (form_ == Form::Undecided && !judgeHead(true, out)) return false;
    if (openSize_ > 0 || highSurrogate_ != 0) return refuse(Cause::CutCharacter, line_);
    return true;
}

// The encoding from the first bytes (as libxml2 tells it), the byte-order mark and the XML
// declaration; the head held so far is decoded and scanned once it is known.
bool XmlGuard::judgeHead(bool atEnd, std::string* out) {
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
    Form form = assumed_;
    std::size_t skip = 0;  // the mark's bytes
    if (starts({0xEF, 0xBB, 0xBF})) {
        form = Form::Utf8;
        skip = 3;
        markName_ = "UTF-8";
    } else if (starts({0xFF, 0xFE})) {
        form = Form::Utf16LE;
        skip = 2;
        markName_ = "UTF-16LE";
    } else if (starts({0xFE, 0xFF})) {
        form = Form::Utf16BE;
        skip = 2;
        markName_ = "UTF-16BE";
    } else if (starts({'<', 0, '?', 0})) {
        form = Form::Utf16LE;
    } else if (starts({0, '<', 0, '?'})) {
        form = Form::Utf16BE;
    }
    const bool utf16 = form == Form::Utf16LE || form == Form::Utf16BE;
    // The head as the declaration is looked for in it: one byte a character, every character
    // beyond ASCII 0x80.
    std::string view;
    if (!utf16) {
        view = head_.substr(skip);
    } else {
        const bool le = form == Form::Utf16LE;
        for (std::size_t i = skip; i + 1 < n; i += 2) {
            const unsigned lo = static_cast<unsigned char>(head_[le ? i : i + 1]);
            const unsigned hi = static_cast<unsigned char>(head_[le ? i + 1 : i]);
            const unsigned unit = hi << 8 | lo;
            view += unit < 0x80 ? char(unit) : char(0x80);
        }
    }
    if (view.size() < 6 && !atEnd) return true;
    if (view.compare(0, 5, "<?xml") == 0 && view.size() > 5 && Blank(view[5])) {
        const std::size_t end = view.find("?>");
        if (end == std::string::npos && !atEnd) return n < kHeadMost ? true : refuse(Cause::OpenDeclaration, 1);
        // A short document whose declaration is not closed is the parser's to refuse.
        const std::string name = end == std::string::npos ? std::string() : DeclaredEncoding(view, end);
        if (!name.empty()) {
            declared_ = true;
            detail_ = name;
            const std::string lower = Lower(name);
            const bool le = lower == "utf-16le";
            const bool be = lower == "utf-16be";
            const bool anyUtf16 = le || be || lower == "utf-16" || lower == "utf16";
            const bool utf8 = lower == "utf-8" || lower == "utf8";
            Form named = Form::Undecided;
            if (utf8) named = Form::Utf8;
            else if (lower == "windows-1251" || lower == "cp1251") named = Form::Cp1251;
            else if (lower == "iso-8859-1" || lower == "iso_8859-1" || lower == "latin1") named = Form::Latin1;
            else if (lower == "us-ascii" || lower == "ascii") named = Form::Ascii;
            // A mark says the encoding: a declaration naming another is refused, naming both.
            if (skip > 0) {
                const bool agrees = form == Form::Utf8 ? utf8
                                                       : anyUtf16 && !(le && form == Form::Utf16BE) && !(be && form == Form::Utf16LE);
                if (!agrees) return refuse(utf16 ? Cause::Utf16Declared : Cause::MarkDeclared, 1);
            } else if (utf16) {
                // UTF-16 told by its first characters: a byte-wise name would not be what is read. A
                // UTF-8 name libxml2 passes over, and so does the guard.
                if (!anyUtf16 && !utf8) return refuse(Cause::Utf16Declared, 1);
                if ((le && form == Form::Utf16BE) || (be && form == Form::Utf16LE)) return refuse(Cause::Utf16Declared, 1);
            } else if (anyUtf16) {
                // libxml2 would switch to UTF-16 after a declaration it read byte by byte.
                return refuse(Cause::Utf16OnBytes, 1);
            } else if (named == Form::Undecided) {
                return refuse(Cause::Encoding, 1);
            } else {
                form = named;
            }
            renamed_ = patch_ = lower != "utf-8";
            detail_.clear();
        }
    }
    // Without a mark or a declaration a byte-wise document is UTF-8 unless told otherwise.
    if (!declared_ && skip == 0 && !utf16) form = assumed_;
    form_ = form;
    marked_ = skip > 0;
    std::string held;
    held.swap(head_);
    return take(held.data() + skip, held.size() - skip, out);
}

// Decodes the bytes to UTF-8 into `to`, up to a byte the encoding does not have (decodeCause_ set,
// false). A character split between pieces is held in open_.
bool XmlGuard::decodeInto(const char* bytes, std::size_t size, std::string& to) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + size;
    const auto fail = [&](Cause cause) {
        decodeCause_ = cause;
        return false;
    };
    switch (form_) {
    case Form::Utf8: {
        // A character left open by the previous piece is completed first.
        while (openSize_ > 0 && p < end) {
            open_[openSize_++] = *p++;
            const int length = Utf8Length(open_[0]);
            if (!Utf8Second(open_[0], open_[1]) || (openSize_ > 2 && (open_[openSize_ - 1] & 0xC0) != 0x80))
                return fail(Cause::Undecodable);
            if (openSize_ == length) {
                to.append(reinterpret_cast<const char*>(open_), std::size_t(length));
                openSize_ = 0;
            }
        }
        const unsigned char* from = p;
        while (p < end) {
            const unsigned char c = *p;
            if (c >= 0x20 && c < 0x80) {
                ++p;
                continue;
            }
            if (c == 0) {
                to.append(reinterpret_cast<const char*>(from), std::size_t(p - from));
                return fail(Cause::Nul);
            }
            if (c < 0x80) {
                ++p;
                continue;
            }
            const int length = Utf8Length(c);
            if (length == 0) break;
            if (end - p < length) {
                // Completed by the next piece: the bytes it has so far must fit.
                if (end - p >= 2 && !Utf8Second(c, p[1])) break;
                if (end - p == 3 && (p[2] & 0xC0) != 0x80) break;
                to.append(reinterpret_cast<const char*>(from), std::size_t(p - from));
                openSize_ = std::uint8_t(end - p);
                std::memcpy(open_, p, openSize_);
                return true;
            }
            if (!Utf8Second(c, p[1]) || (length > 2 && (p[2] & 0xC0) != 0x80) || (length > 3 && (p[3] & 0xC0) != 0x80))
                break;
            p += length;
        }
        to.append(reinterpret_cast<const char*>(from), std::size_t(p - from));
        return p == end || fail(Cause::Undecodable);
    }
    case Form::Cp1251:
    case Form::Latin1:
    case Form::Ascii: {
        const std::array<char16_t, 128>& high = Cp1251High();
        for (; p < end; ++p) {
            const unsigned char c = *p;
            if (c == 0) return fail(Cause::Nul);
            if (c < 0x80) {
                to += char(c);
                continue;
            }
            if (form_ == Form::Ascii) return fail(Cause::Undecodable);
            const std::uint32_t u = form_ == Form::Latin1 ? c : high[c - 0x80];
            if (u == 0) return fail(Cause::Undecodable);
            AppendUtf8(to, u);
        }
        return true;
    }
    case Form::Utf16LE:
    case Form::Utf16BE: {
        const bool le = form_ == Form::Utf16LE;
        for (; p < end; ++p) {
            if (openSize_ == 0) {
                open_[0] = *p;
                openSize_ = 1;
                continue;
            }
            openSize_ = 0;
            const std::uint32_t unit = le ? std::uint32_t(open_[0] | (*p << 8)) : std::uint32_t((open_[0] << 8) | *p);
            if (highSurrogate_ != 0) {
                if (unit < 0xDC00 || unit > 0xDFFF) return fail(Cause::Undecodable);
                AppendUtf8(to, 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
                highSurrogate_ = 0;
                continue;
            }
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                highSurrogate_ = unit;
                continue;
            }
            if (unit >= 0xDC00 && unit <= 0xDFFF) return fail(Cause::Undecodable);
            if (unit == 0) return fail(Cause::Nul);
            AppendUtf8(to, unit);
        }
        return true;
    }
    case Form::Undecided: break;
    }
    return true;
}

// Decodes the bytes, gives the declaration UTF-8 for its encoding, scans the text and hands it on.
bool XmlGuard::take(const char* bytes, std::size_t size, std::string* out) {
    text_.clear();
    const bool decoded = decodeInto(bytes, size, text_);
    if (patch_) {
        // The first piece: the declaration is whole in it (the head was held for its "?>").
        patch_ = false;
        const std::size_t end = text_.find("?>");
        std::size_t first = 0, last = 0;
        if (end != std::string::npos && EncodingSpan(text_, end, first, last)) text_.replace(first, last - first, "UTF-8");
    }
    if (!scan(text_.data(), text_.size())) return false;
    if (out) out->append(text_);
    // Bytes no text has before any markup: no document at all (a picture, an archive...).
    if (!decoded) return refuse(markup_ ? decodeCause_ : Cause::NoDocument, line_);
    return true;
}

bool XmlGuard::longRun(State state) {
    switch (state) {
    case State::Text: return refuse(Cause::LongText, runLine_);
    case State::Quote: return refuse(Cause::LongValue, runLine_);
    case State::Comment: return refuse(Cause::LongComment, runLine_);
    case State::Pi: return refuse(Cause::LongPi, runLine_);
    default: return refuse(Cause::LongCData, runLine_);
    }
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
    std::int64_t run = run_;
    const auto outside = [&] { return inSubset_ ? State::Subset : State::Text; };
    const auto store = [&] {
        state_ = state;
        line_ = line;
        run_ = run;
    };
    const auto startRun = [&](State next) {
        state = next;
        run = 0;
        runLine_ = line;
    };
    for (const char* p = begin; p < end;) {
        // After "<", "<!" and "<!-", and in a declaration's keyword and name, byte by byte.
        if (state == State::Lt || state == State::Bang || state == State::BangDash) {
            const char c = *p;
            if (state == State::Lt && c != '!' && c != '?' && c != '/' && !inSubset_) {
                // A start tag: its name's first byte is read as the tag's.
                if (int(namespaces_.size()) > kMaxDepth) {
                    store();
                    return refuse(Cause::Depth, tagLine_);
                }
                attributes_ = 0;
                tagNamespaces_ = 0;
                tokenSize_ = 0;
                tokenEnded_ = true;
                slash_ = false;
                state = State::Tag;
                continue;
            }
            if (inSubset_ && state != State::Lt && c != '-') {
                // A declaration in the document type's subset: its keyword is read, then refused.
                detail_.clear();
                if (state == State::BangDash) detail_.push_back('-');
                state = State::DeclKeyword;
                continue;
            }
            if (c == '\n') ++line;
            ++p;
            if (state == State::Lt) {
                if (c == '!') state = State::Bang;
                else if (c == '?') startRun(State::Pi);
                else state = inSubset_ ? State::Subset : State::EndTag;
            } else if (state == State::Bang) {
                if (c == '-') state = State::BangDash;
                else if (c == '[') startRun(State::CData);
                else state = State::Doctype;
            } else {
                if (c == '-') startRun(State::Comment);
                else state = State::Doctype;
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
        if (state == State::Tag) {
            // A start tag byte by byte: its attributes' names tell namespace declarations.
            const char c = *p++;
            if (c == '\n') ++line;
            if (Blank(c)) {
                tokenEnded_ = true;
                continue;
            }
            if (c == '=') {
                slash_ = false;
                const bool declaration = (tokenSize_ == 5 && std::memcmp(token_, "xmlns", 5) == 0) ||
                                         (tokenSize_ >= 6 && std::memcmp(token_, "xmlns:", 6) == 0);
                tokenEnded_ = true;
                tokenSize_ = 0;
                if (++attributes_ > kMaxAttributes) {
                    store();
                    return refuse(Cause::Attributes, tagLine_);
                }
                if (declaration) {
                    ++tagNamespaces_;
                    if (tagNamespaces_ > kMaxNamespacesOnTag) {
                        store();
                        return refuse(Cause::NamespacesOnTag, tagLine_);
                    }
                    if (inScope_ + tagNamespaces_ > kMaxNamespacesInScope) {
                        store();
                        return refuse(Cause::NamespacesInScope, tagLine_);
                    }
                }
            } else if (c == '"' || c == '\'') {
                quote_ = c;
                resume_ = State::Tag;
                tokenEnded_ = true;
                slash_ = false;
                startRun(State::Quote);
            } else if (c == '/') {
                slash_ = true;
            } else if (c == '>') {
                if (slash_) {
                    state = State::Text;
                } else {
                    namespaces_.push_back(std::uint16_t(tagNamespaces_));
                    inScope_ += tagNamespaces_;
                    state = State::Text;
                }
                run = 0;
                runLine_ = line;
            } else {
                slash_ = false;
                if (tokenEnded_) {
                    tokenEnded_ = false;
                    tokenSize_ = 0;
                }
                if (tokenSize_ < 6) token_[tokenSize_] = c;
                if (tokenSize_ < 7) ++tokenSize_;
            }
            continue;
        }
        // Every other byte is passed over at once unless it may change the state or the line.
        const std::array<bool, 256>& special = state == State::Text    ? kTextSpecial
                                               : state == State::Quote ? kQuoteSpecial
                                               : state == State::Comment || state == State::CData || state == State::Pi
                                                   ? kEndSpecial
                                                   : kSpecial;
        const char* const from = p;
        while (p < end && !special[static_cast<unsigned char>(*p)]) ++p;
        const bool counted = state == State::Text || state == State::Quote || state == State::Comment ||
                             state == State::CData || state == State::Pi;
        if (counted) {
            run += p - from + (p < end ? 1 : 0);
            if (run > kMaxRun) {
                store();
                return longRun(state);
            }
        }
        if (p == end) break;
        const char c = *p++;
        if (c == '\n') {
            ++line;
            continue;
        }
        switch (state) {
        case State::Text:
            if (c == '<') {
                markup_ = true;
                tagLine_ = line;
                state = State::Lt;
            }
            break;
        case State::Quote:
            if (c == quote_) {
                state = resume_;
                run = 0;
            }
            break;
        case State::EndTag:
            if (c == '>') {
                if (!namespaces_.empty()) {
                    inScope_ -= namespaces_.back();
                    namespaces_.pop_back();
                }
                state = State::Text;
                run = 0;
                runLine_ = line;
            }
            break;
        case State::Comment:
            if (c == '>' && before(p - 1, 1) == '-' && before(p - 1, 2) == '-') {
                state = outside();
                run = 0;
                runLine_ = line;
            }
            break;
        case State::CData:
            if (c == '>' && before(p - 1, 1) == ']' && before(p - 1, 2) == ']') {
                state = State::Text;
                run = 0;
                runLine_ = line;
            }
            break;
        case State::Pi:
            if (c == '>' && before(p - 1, 1) == '?') {
                state = outside();
                run = 0;
                runLine_ = line;
            }
            break;
        case State::Doctype:
            if (c == '"' || c == '\'') {
                quote_ = c;
                resume_ = state;
                startRun(State::Quote);
            } else if (c == '[') {
                inSubset_ = true;
                state = State::Subset;
            } else if (c == '>') {
                state = State::Text;
                run = 0;
                runLine_ = line;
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

int XmlTextInput::read(void* self, char* buffer, int length) {
    auto* in = static_cast<XmlTextInput*>(self);
    if (in->stopped_) return -1;
    if (in->at_ >= in->nextStep_) {
        in->nextStep_ = in->at_ + kStepBytes;
        const std::int64_t size = std::max<std::int64_t>(in->text_.size(), 1);
        const std::int64_t share = in->total_ > in->base_ ? (in->total_ - in->base_) * in->at_ / size : in->at_;
        if (!xmlProgressStep(in->base_ + share, in->total_)) {
            in->stopped_ = true;
            return -1;
        }
    }
    const std::int64_t n = std::min<std::int64_t>(length, in->text_.size() - in->at_);
    if (n > 0) std::memcpy(buffer, in->text_.constData() + in->at_, std::size_t(n));
    in->at_ += n;
    return int(n);
}

XmlGuardedInput::XmlGuardedInput(Source source, std::int64_t total) : source_(std::move(source)) {
    guard_.setProgress(0, total);
}

int XmlGuardedInput::read(void* self, char* buffer, int length) {
    auto* in = static_cast<XmlGuardedInput*>(self);
    if (in->refused_ || in->failed_ || length <= 0) return in->refused_ || in->failed_ ? -1 : 0;
    char raw[64 * 1024];
    while (in->at_ >= in->text_.size() && !in->ended_) {
        in->text_.clear();
        in->at_ = 0;
        const std::int64_t n = in->source_(raw, std::int64_t(sizeof raw));
        if (n < 0) {
            in->failed_ = true;
            return -1;
        }
        in->ended_ = n == 0;
        if (!(n == 0 ? in->guard_.finish(&in->text_) : in->guard_.feed(raw, std::size_t(n), &in->text_))) {
            in->refused_ = true;
            return -1;
        }
    }
    const std::size_t n = std::min<std::size_t>(std::size_t(length), in->text_.size() - in->at_);
    std::memcpy(buffer, in->text_.data() + in->at_, n);
    in->at_ += n;
    return int(n);
}

}  // namespace platform
