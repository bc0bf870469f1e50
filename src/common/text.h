#pragma once
// Text utilities and the one-line encodings of multi-line values.

#include <QString>
#include <QtGlobal>

namespace Servis {

// Characters of the one-line encodings.
inline constexpr char16_t kCR = 13;
inline constexpr char16_t kLF = 10;
inline constexpr char16_t kTab = 9;
inline constexpr char16_t kBrokenBar = 0x00A6;  // ¦, stands for CR
inline constexpr char16_t kPilcrow = 0x00B6;    // ¶
inline constexpr char16_t kRS = 30;
inline QString CrLf() { return QStringLiteral("\r\n"); }

QString EncodeCR(const QString& text, bool clean = false);
QString DecodeCR(const QString& text);
QString EncodeCRLF(const QString& text);
QString EncodeCRPipe(const QString& text, bool withTab = false);
QString DecodeCRPipe(const QString& text, bool withTab = false);
QString EncodeTabPipe(const QString& text, bool crToSpace = false);
QString DecodeTabPipe(const QString& text);
QString EncodeCRPilcrow(const QString& text);
QString DecodeCRPilcrow(const QString& text);
QString EncodeRS(const QString& text);
QString DecodeRS(const QString& text);

// ---- Fields of record lines.
//
// A text field of a record line: TAB, CR, LF, the characters 28 to 31 (the separators of the
// record lines and lists) and "¦" (a CR in one-line texts) become blanks, so that no value can end
// its field, its record or its line, or come back as a line break. Trimmed of blanks at both ends
// with trim (the fields the records write cleaned); the codes written as they stand keep theirs.
QString CleanField(const QString& text, bool trim = true);

// A record line carried inside one TAB field of another record line (an address in a customer
// line, a document in an engineer's row): every TAB is written "|" and every CR a blank. A "|" of
// the line itself is written "¤|", and a "¤" that stands before a TAB, a "|" or another "¤" is
// written "¤¤", so that the line comes back whole; a line without "|" and "¤" keeps the bytes
// the older form gives it.
QString EncodeNestedLine(const QString& line);
// The inverse: "¤|" and "¤¤" are a "|" and a "¤", any other "|" a TAB. A "¤" before any other
// character stands for itself.
QString DecodeNestedLine(const QString& field);

// ---- Texts from outside the program: certificate names, file names, server texts.
//
// A name or message the program did not write, made fit to show (in a box, a list, a status line)
// or to name a file: every control character (C0, DEL, C1) and the line and paragraph separators
// U+2028 and U+2029 become blanks, so that no such text can break a line of its own; the
// characters that reorder or hide text (U+061C, U+200B to U+200F, U+202A to U+202E, U+2060 to
// U+206F, U+FEFF, U+FFF9 to U+FFFB) are dropped, so that what is shown is what is there; a lone
// surrogate becomes U+FFFD. With most > 0 the text is cut after at most most UTF-16 units, never
// inside a surrogate pair. Nothing else changes (no trimming, no escaping).
QString ShownText(const QString& text, qsizetype most = 0, QChar control = u' ');

QString CleanString(const QString& text, qint32 maxLength = 0, bool collapseSpaces = false, bool lowerCase = false,
                    bool stripQuotes = false);
QString RemoveRS(const QString& value);
QString ValidFileName(const QString& text);
bool IsNotEmpty(const QString& text);
QString TrimText(const QString& text);
QString RemoveSpaces(const QString& value);
QString QuoteChar();
QString DelimiterChar(int index);
bool HasContourNumber(const QString& text);
QString LeftOfBracket(const QString& text);
QString TextBeforeBracket(const QString& text);
// Replaces line n (1-based) of a CR list; raises 9 when n is outside the list.
QString SetListLine(const QString& list, const QString& item, int n);
QString ListovText(qint32 n);

}  // namespace Servis
