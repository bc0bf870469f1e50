#pragma once
// GoogleTest printers of Qt's text, byte and date values: a failure shows the text itself, not
// the object's bytes. Every test source gets this header (see tests/CMakeLists.txt).

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdio>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// A QString after an assertion (EXPECT_TRUE(x) << text) is written as its text.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

// Printable ASCII as it is, CR, LF and TAB as escapes, every other byte (Windows-1251 text)
// as \xNN.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"';
    for (const char c : b) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r') *os << "\\r";
        else if (c == '\n') *os << "\\n";
        else if (c == '\t') *os << "\\t";
        else if (c == '"' || c == '\\') *os << '\\' << c;
        else if (u >= 0x20 && u < 0x7f) *os << c;
        else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            *os << hex;
        }
    }
    *os << '"';
}

inline void PrintTo(const QDate& d, std::ostream* os) {
    *os << (d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")).toStdString() : std::string("(invalid date)"));
}
