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

// The bytes that may change a run's state or line; every other byte is passed over at once.
constexpr std::array<bool, 256> Specials(std::initializer_list<unsigned char> bytes) {
    std::array<bool, 256> special{};
    for (const unsigned char c : bytes) special[c] = true;
    return special;
}
// In text only the start of markup and the line breaks.
constexpr std::array<bool, 256> kTextSpecial = Specials({'<', '\n'});
// In a CDATA section or a processing instruction the '>' that may close it and the line breaks.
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
    case Cause::LongTag: return QStringLiteral("значения атрибутов открывающего тега") + longer;
    case Cause::Markup: return QString::fromUtf8(markupReason_);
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
    return finished();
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
        declaration_ = true;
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

bool XmlGuard::refuseMarkup(const char* reason, std::uint32_t line) {
    markupReason_ = reason;
    return refuse(Cause::Markup, line);
}

namespace {

// A byte of a name as the guard tells names apart: anything but the bytes that end one.
bool NameByte(char c) { return !Blank(c) && c != '=' && c != '/' && c != '>' && c != '<' && c != '"' && c != '\'' && c != '?' && c != '!'; }

constexpr char kCDataOpen[] = "CDATA[";
constexpr char kDoctypeOpen[] = "OCTYPE";

// The refusals of markup the guard cannot follow.
constexpr const char* kLtInTag = "символ «<» внутри тега";
constexpr const char* kLtInValue = "символ «<» в значении атрибута";
constexpr const char* kQuoteOutside = "кавычка вне значения атрибута";
constexpr const char* kNoValue = "атрибут без значения в кавычках";
constexpr const char* kNoName = "«=» без имени атрибута";
constexpr const char* kNoSpace = "между атрибутами ожидается пробел";
constexpr const char* kSlash = "после «/» в теге ожидается «>»";
constexpr const char* kNoElementName = "после «<» ожидается имя элемента";
constexpr const char* kBadEndTag = "закрывающий тег записан с ошибкой";
constexpr const char* kBadBang = "после «<!» ожидается комментарий «<!--», раздел «<![CDATA[» или «<!DOCTYPE»";
constexpr const char* kDashes = "«--» внутри комментария";
constexpr const char* kCDataOutside = "раздел CDATA вне элемента";
constexpr const char* kDoctypePlace = "объявление типа документа (DOCTYPE) не в начале документа";
constexpr const char* kSubset = "объявление типа документа (DOCTYPE) содержит недопустимую разметку";
constexpr const char* kNoTarget = "инструкция обработки «<?…?>» без имени";
// What is left open at the end.
constexpr const char* kOpenTag = "тег не закрыт: документ оборван";
constexpr const char* kOpenValue = "значение не закрыто кавычкой";
constexpr const char* kOpenComment = "комментарий не закрыт";
constexpr const char* kOpenCData = "раздел CDATA не закрыт";
constexpr const char* kOpenPi = "инструкция обработки «<?…?>» не закрыта";
constexpr const char* kOpenDoctype = "объявление типа документа (DOCTYPE) не закрыто";

}  // namespace

bool XmlGuard::scan(const char* bytes, std::size_t size) {
    const char* const end = bytes + size;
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
    // The text the innermost open element (or the document outside every element) gathered.
    const auto gathered = [&]() -> std::int64_t& { return opened_.empty() ? outside_ : opened_.back().gathered; };
    const auto fail = [&](const char* reason, std::uint32_t at) {
        store();
        return refuseMarkup(reason, at);
    };
    // The end of a start tag: the element opens, or opens and closes.
    const auto closeStart = [&](bool empty) {
        tell(View::Kind::Start, 0, attributes_, tagNamespaces_);
        if (empty) {
            tell(View::Kind::End, 0);
        } else {
            opened_.push_back(Open{0, std::uint16_t(tagNamespaces_)});
            inScope_ += tagNamespaces_;
        }
        startRun(State::Text);
        textual_ = false;
    };
    for (const char* p = bytes; p < end;) {
        const char c = *p;
        switch (state) {
        case State::Text: {
            // Blanks first: a run of them alone is no element's text.
            const char* const from = p;
            if (!textual_) {
                while (p < end && Blank(*p) && *p != '\n') ++p;
                if (p < end && *p != '<' && *p != '\n') textual_ = true;
            }
            while (p < end && !kTextSpecial[static_cast<unsigned char>(*p)]) ++p;
            const bool lineEnd = p < end && *p == '\n';
            run += (p - from) + (lineEnd ? 1 : 0);
            if (run > kMaxRun || (textual_ && gathered() + run > kMaxRun)) {
                store();
                return refuse(Cause::LongText, runLine_);
            }
            if (p == end) break;
            ++p;
            if (lineEnd) {
                ++line;
                break;
            }
            // '<': the run ends.
            if (textual_) gathered() += run;
            if (run > 0 && !opened_.empty()) tell(View::Kind::Text, run);
            markup_ = true;
            tagLine_ = line;
            state = State::Lt;
            break;
        }
        case State::Lt:
            if (c == '!') {
                state = State::Bang;
                ++p;
            } else if (c == '?') {
                state = State::PiStart;
                ++p;
            } else if (inSubset_) {
                return fail(kSubset, tagLine_);
            } else if (c == '/') {
                state = State::Tag;
                endTag_ = true;
                expect_ = Expect::Name;
                ++p;
            } else if (NameByte(c)) {
                // A start tag: its name's first byte is read as the tag's.
                if (int(opened_.size()) > kMaxDepth) {
                    store();
                    return refuse(Cause::Depth, tagLine_);
                }
                rooted_ = true;
                endTag_ = false;
                expect_ = Expect::Name;
                attributes_ = 0;
                tagNamespaces_ = 0;
                tagValues_ = 0;
                state = State::Tag;
            } else {
                return fail(kNoElementName, tagLine_);
            }
            break;
        case State::Bang:
            if (c == '-') {
                state = State::BangDash;
                ++p;
            } else if (inSubset_) {
                // A declaration in the document type's subset: its keyword is read, then refused.
                if (!Letter(c)) return fail(kSubset, tagLine_);
                detail_.clear();
                state = State::DeclKeyword;
            } else if (c == '[') {
                if (opened_.empty()) return fail(kCDataOutside, tagLine_);
                state = State::CDataOpen;
                matched_ = 0;
                ++p;
            } else if (c == 'D') {
                if (rooted_ || doctype_) return fail(kDoctypePlace, tagLine_);
                state = State::DoctypeOpen;
                matched_ = 0;
                ++p;
            } else {
                return fail(kBadBang, tagLine_);
            }
            break;
        case State::BangDash:
            if (c != '-') return fail(kBadBang, tagLine_);
            ++p;
            startRun(State::Comment);
            marks_ = 0;
            break;
        case State::CDataOpen:
        case State::DoctypeOpen: {
            const char* const word = state == State::CDataOpen ? kCDataOpen : kDoctypeOpen;
            if (matched_ == 6) {
                // "<!DOCTYPE" goes on with a blank.
                if (!Blank(c)) return fail(kBadBang, tagLine_);
                doctype_ = true;
                state = State::Doctype;
                break;
            }
            if (c != word[matched_]) return fail(kBadBang, tagLine_);
            ++p;
            if (++matched_ == 6 && state == State::CDataOpen) {
                startRun(State::CData);
                marks_ = 0;
            }
            break;
        }
        case State::Comment: {
            // Content up to the first "--", which must close it.
            const char* const from = p;
            while (p < end && *p != '-' && *p != '\n') ++p;
            if (p > from && marks_ == 1) {
                ++run;
                marks_ = 0;
            }
            run += p - from;
            if (p < end && *p == '\n') {
                run += 1 + marks_;
                marks_ = 0;
                ++line;
                ++p;
            } else if (p < end) {
                ++p;
                if (++marks_ == 2) state = State::CommentEnd;
            }
            if (run > kMaxRun) {
                store();
                return longRun(State::Comment);
            }
            break;
        }
        case State::CommentEnd:
            if (c != '>') return fail(kDashes, line);
            ++p;
            tell(View::Kind::Comment, run);
            startRun(outside());
            textual_ = false;
            break;
        case State::CData:
        case State::Pi: {
            // Content up to the closer: "]]>" of a section, "?>" of an instruction, whose marks
            // count as content until the '>' comes.
            const bool section = state == State::CData;
            const char mark = section ? ']' : '?';
            const std::uint8_t marks = section ? 2 : 1;
            const char* const from = p;
            while (p < end && !kEndSpecial[static_cast<unsigned char>(*p)] && *p != mark) ++p;
            if (p > from) {
                run += marks_;
                marks_ = 0;
            }
            run += p - from;
            bool closed = false;
            if (p < end) {
                const char d = *p++;
                if (d == mark) {
                    if (marks_ == marks) ++run;
                    else ++marks_;
                } else if (d == '>' && marks_ == marks) {
                    closed = true;
                } else {
                    run += marks_ + 1;
                    marks_ = 0;
                    if (d == '\n') ++line;
                }
            }
            if (run > kMaxRun) {
                store();
                return longRun(state);
            }
            if (section && gathered() + run > kMaxRun) {
                store();
                return refuse(Cause::LongText, runLine_);
            }
            if (!closed) break;
            if (section) {
                gathered() += run;
                tell(View::Kind::CData, run);
            } else if (!declaration_) {
                // The XML declaration is no instruction of the document's.
                tell(View::Kind::Instruction, run);
            }
            if (!section) declaration_ = false;
            startRun(section ? State::Text : outside());
            textual_ = false;
            break;
        }
        case State::PiStart:
            // The instruction's name comes at once.
            if (!NameByte(c)) return fail(kNoTarget, tagLine_);
            startRun(State::Pi);
            marks_ = 0;
            break;
        case State::Tag: {
            // A start or an end tag byte by byte: its attributes' names tell namespace declarations.
            ++p;
            if (c == '\n') ++line;
            if (c == '<') return fail(kLtInTag, line);
            const bool blank = Blank(c);
            if (endTag_) {
                if (c == '>' && expect_ != Expect::Name) {
                    if (!opened_.empty()) {
                        inScope_ -= opened_.back().namespaces;
                        opened_.pop_back();
                        tell(View::Kind::End, 0);
                    }
                    startRun(State::Text);
                    textual_ = false;
                } else if (expect_ == Expect::Name) {
                    if (!NameByte(c)) return fail(kBadEndTag, line);
                    expect_ = Expect::AfterName;
                } else if (blank) {
                    expect_ = Expect::Space;
                } else if (expect_ != Expect::AfterName || !NameByte(c)) {
                    return fail(kBadEndTag, line);
                }
                break;
            }
            switch (expect_) {
            case Expect::Name:
            case Expect::AfterName:
            case Expect::Space:
            case Expect::AfterValue:
                if (blank) {
                    expect_ = Expect::Space;
                } else if (c == '>') {
                    closeStart(false);
                } else if (c == '/') {
                    expect_ = Expect::Slash;
                } else if (c == '"' || c == '\'') {
                    return fail(kQuoteOutside, line);
                } else if (c == '=') {
                    return fail(kNoName, line);
                } else if (expect_ == Expect::Name || expect_ == Expect::AfterName) {
                    expect_ = Expect::AfterName;
                } else if (expect_ == Expect::AfterValue) {
                    return fail(kNoSpace, line);
                } else {
                    // An attribute's name starts.
                    expect_ = Expect::AttrName;
                    token_[0] = c;
                    tokenSize_ = 1;
                }
                break;
            case Expect::AttrName:
            case Expect::BeforeEq:
                if (c == '=') {
                    const bool declaration = (tokenSize_ == 5 && std::memcmp(token_, "xmlns", 5) == 0) ||
                                             (tokenSize_ >= 6 && std::memcmp(token_, "xmlns:", 6) == 0);
                    expect_ = Expect::AfterEq;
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
                } else if (blank) {
                    expect_ = Expect::BeforeEq;
                } else if (c == '"' || c == '\'') {
                    return fail(kQuoteOutside, line);
                } else if (expect_ == Expect::BeforeEq || c == '>' || c == '/') {
                    return fail(kNoValue, line);
                } else {
                    if (tokenSize_ < 6) token_[tokenSize_] = c;
                    if (tokenSize_ < 7) ++tokenSize_;
                }
                break;
            case Expect::AfterEq:
                if (c == '"' || c == '\'') {
                    quote_ = c;
                    resume_ = State::Tag;
                    expect_ = Expect::AfterValue;
                    startRun(State::Quote);
                } else if (!blank) {
                    return fail(kNoValue, line);
                }
                break;
            case Expect::Slash:
                if (c != '>') return fail(kSlash, line);
                closeStart(true);
                break;
            }
            break;
        }
        case State::Quote: {
            const char* const from = p;
            while (p < end && *p != quote_ && *p != '<' && *p != '\n') ++p;
            run += p - from;
            const bool inTag = resume_ == State::Tag;
            if (p < end && *p == '<' && inTag) {
                store();
                return refuseMarkup(kLtInValue, line);
            }
            bool closed = false;
            if (p < end) {
                const char d = *p++;
                if (d == quote_) {
                    closed = true;
                } else {
                    ++run;
                    if (d == '\n') ++line;
                }
            }
            if (run > kMaxRun) {
                store();
                return longRun(State::Quote);
            }
            if (inTag && tagValues_ + run > kMaxRun) {
                store();
                return refuse(Cause::LongTag, tagLine_);
            }
            if (closed) {
                if (inTag) tagValues_ += run;
                state = resume_;
            }
            break;
        }
        case State::Doctype:
            ++p;
            if (c == '\n') ++line;
            if (c == '"' || c == '\'') {
                quote_ = c;
                resume_ = State::Doctype;
                startRun(State::Quote);
            } else if (c == '[') {
                inSubset_ = true;
                state = State::Subset;
            } else if (c == '>') {
                startRun(State::Text);
                textual_ = false;
            } else if (c == '<') {
                return fail(kSubset, line);
            }
            break;
        case State::Subset:
            ++p;
            if (c == '\n') ++line;
            if (c == '<') {
                tagLine_ = line;
                state = State::Lt;
            } else if (c == ']') {
                inSubset_ = false;
                state = State::DoctypeEnd;
            } else if (!Blank(c)) {
                return fail(kSubset, line);
            }
            break;
        case State::DoctypeEnd:
            ++p;
            if (c == '\n') ++line;
            if (c == '>') {
                startRun(State::Text);
                textual_ = false;
            } else if (!Blank(c)) {
                return fail(kSubset, line);
            }
            break;
        case State::DeclKeyword:
            if (Letter(c) && detail_.size() < 16) {
                detail_ += c;
                ++p;
                break;
            }
            if (detail_ != "ENTITY") {
                store();
                return refuse(Cause::Declaration, tagLine_);
            }
            detail_.clear();
            state = State::DeclName;
            break;
        case State::DeclName: {
            const bool stop = Blank(c) || c == '"' || c == '\'' || c == '>' || c == '<';
            if (detail_.empty() && (Blank(c) || c == '%')) {
                if (c == '\n') ++line;
                ++p;
                break;
            }
            if (!stop && detail_.size() < 200) {
                detail_ += c;
                ++p;
                break;
            }
            store();
            if (detail_.empty()) {
                detail_ = "ENTITY";
                return refuse(Cause::Declaration, tagLine_);
            }
            return refuse(Cause::Entity, tagLine_);
        }
        }
    }
    store();
    return true;
}

bool XmlGuard::finished() {
    // A construct left open: the document is cut, or its markup never closes.
    const char* open = nullptr;
    switch (state_) {
    case State::Text:
        // An element left open is the parser's to refuse; its last run of text was read.
        if (run_ > 0 && !opened_.empty()) tell(View::Kind::Text, run_);
        return true;
    case State::Lt:
    case State::Tag: open = kOpenTag; break;
    case State::Quote: open = resume_ == State::Tag ? kOpenValue : kOpenDoctype; break;
    case State::Bang:
    case State::BangDash:
    case State::Comment:
    case State::CommentEnd: open = kOpenComment; break;
    case State::CDataOpen:
    case State::CData: open = kOpenCData; break;
    case State::PiStart:
    case State::Pi:
        if (declaration_) return refuse(Cause::OpenDeclaration, 1);
        open = kOpenPi;
        break;
    default: open = kOpenDoctype; break;
    }
    return refuseMarkup(open, tagLine_);
}

XmlGuardedInput::XmlGuardedInput(Source source, std::int64_t total, const QByteArray& assumed)
    : source_(std::move(source)), guard_(assumed) {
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
