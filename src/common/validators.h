#pragma once
// Input validators: the layouts of SNILS, the engineer's certificate, OGRN, e-mail addresses and
// registry numbers of zones and boundaries, the singular test for numerals, and the colour marks
// a text box gets while the user types (red text when the content fails).
// The tests never raise: a failure inside a test answers as stated for it.

#include <QColor>
#include <QPalette>
#include <QString>
#include <QtGlobal>

namespace Servis {

// True when the decimal text of the number ends in "1" but not in "11" (1, 21, 101, -1).
bool IsEndsWithOne(qint32 number);

// Layout "NNN-NNN-NNN NN".
bool IsSnilsFormat(const QString& text);
// The text without "-" and blanks (the eleven digits written into documents).
QString SnilsToDigits(const QString& text);
// "NNN-NNN-NNN NN" from eleven digits (the input is not checked).
QString DigitsToSnils(const QString& text);

// Certificate "XX-XX-X...": longer than 6 characters, three digit groups, the first two of two digits.
bool IsAttestatFormat(const QString& text);
// 13 characters, first "1", "2" or "5", all digits.
bool IsOgrnFormat(const QString& text);
bool IsEmailFormat(const QString& text);
// dotted: a zone's account number "NN.NN.T.N..." (T the zone type 0..39); else 1 to 40 digits.
bool IsAccountNumberFormat(const QString& text, bool dotted);
// Whether a registry number is that of a territorial zone ("50.20.1.123", "50:20-7.123").
bool IsZoneNumberKind(const QString& text, bool kind);

// True when the whole text matches the pattern; a pattern that does not compile answers false.
bool MatchesPattern(const QString& text, const QString& pattern);

// The text colour of a box: red for a failed value, else the normal window-text colour.
QColor MarkColor(bool valid);

// The colour marks work on any text box with text(), palette() and setPalette()
// (line edits, combo boxes, the program's typed text box).
template <class Box>
void MarkValid(Box& box, bool valid) {
    QPalette p = box.palette();
    p.setColor(QPalette::Text, MarkColor(valid));
    p.setColor(QPalette::WindowText, MarkColor(valid));
    box.setPalette(p);
}

template <class Box>
void MarkTextLength(Box& box, qint32 maximum, qint32 minimum) {
    const qsizetype n = box.text().size();
    MarkValid(box, !(n > maximum || n < minimum));
}

template <class Box>
void MarkEmailText(Box& box) {
    MarkValid(box, IsEmailFormat(box.text()));
}

template <class Box>
void MarkOgrnText(Box& box) {
    MarkValid(box, IsOgrnFormat(box.text()));
}

template <class Box>
void MarkAccountNumberText(Box& box, bool dotted) {
    MarkValid(box, IsAccountNumberFormat(box.text(), dotted));
}

}  // namespace Servis
