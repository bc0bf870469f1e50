#pragma once
// A text member one pointer wide, for records of many texts most of which are empty. A contour
// carries some ninety text attributes: as QStrings they took 24 bytes each, about two kilobytes
// a contour whatever it held, so a drawing of many short lines took some sixty times its file.
// The holder reads like the QString it replaces: it converts to const QString&, compares,
// concatenates and answers the QString questions asked of such attributes; an assignment
// replaces the text, and edit() hands the text to what changes a QString& in place. An empty
// text, null or not, reads as the null QString (the two compare equal and are written alike);
// a text with characters holds one QString of its own, sharing the characters it was given.

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <utility>

class CompactText {
public:
    CompactText() noexcept = default;
    explicit CompactText(const QString& s) { set(s); }
    explicit CompactText(QString&& s) { set(std::move(s)); }
    CompactText(const CompactText& o) { set(o.str()); }
    CompactText(CompactText&&) noexcept = default;
    CompactText& operator=(const CompactText& o) {
        if (this != &o) set(o.str());
        return *this;
    }
    CompactText& operator=(CompactText&& o) {
        if (p_) set(o.str());
        else p_ = std::move(o.p_);
        return *this;
    }
    CompactText& operator=(const QString& s) {
        set(s);
        return *this;
    }
    CompactText& operator=(QString&& s) {
        set(std::move(s));
        return *this;
    }

    // The text; a null QString when empty.
    const QString& str() const { return p_ ? *p_ : Empty(); }
    operator const QString&() const { return str(); }  // NOLINT: read like the QString it replaces

    bool isEmpty() const { return !p_ || p_->isEmpty(); }
    bool isNull() const { return isEmpty(); }
    qsizetype size() const { return p_ ? p_->size() : 0; }
    qsizetype length() const { return size(); }
    void clear() { set(QString()); }
    // The text to change in place, where a QString& is asked for.
    QString& edit() {
        if (!p_) p_ = std::make_unique<QString>();
        return *p_;
    }

    QString trimmed() const { return str().trimmed(); }
    QString toLower() const { return str().toLower(); }
    QString toUpper() const { return str().toUpper(); }
    QString left(qsizetype n) const { return str().left(n); }
    QString right(qsizetype n) const { return str().right(n); }
    QString mid(qsizetype pos, qsizetype n = -1) const { return str().mid(pos, n); }
    QString section(QChar sep, qsizetype start, qsizetype end = -1,
                    QString::SectionFlags flags = QString::SectionDefault) const {
        return str().section(sep, start, end, flags);
    }
    QString section(const QString& sep, qsizetype start, qsizetype end = -1,
                    QString::SectionFlags flags = QString::SectionDefault) const {
        return str().section(sep, start, end, flags);
    }
    QStringList split(const QString& sep, Qt::SplitBehavior behavior = Qt::KeepEmptyParts,
                      Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
        return str().split(sep, behavior, cs);
    }
    QStringList split(QChar sep, Qt::SplitBehavior behavior = Qt::KeepEmptyParts,
                      Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
        return str().split(sep, behavior, cs);
    }
    bool contains(const QString& s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const { return str().contains(s, cs); }
    bool contains(QChar c, Qt::CaseSensitivity cs = Qt::CaseSensitive) const { return str().contains(c, cs); }
    qsizetype count(const QString& s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const { return str().count(s, cs); }
    qsizetype count(QChar c, Qt::CaseSensitivity cs = Qt::CaseSensitive) const { return str().count(c, cs); }
    qsizetype indexOf(const QString& s, qsizetype from = 0, Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
        return str().indexOf(s, from, cs);
    }
    bool startsWith(const QString& s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const { return str().startsWith(s, cs); }
    bool startsWith(QChar c, Qt::CaseSensitivity cs = Qt::CaseSensitive) const { return str().startsWith(c, cs); }
    bool endsWith(const QString& s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const { return str().endsWith(s, cs); }
    bool endsWith(QChar c, Qt::CaseSensitivity cs = Qt::CaseSensitive) const { return str().endsWith(c, cs); }
    int compare(const QString& s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const { return str().compare(s, cs); }
    int toInt(bool* ok = nullptr, int base = 10) const { return str().toInt(ok, base); }
    double toDouble(bool* ok = nullptr) const { return str().toDouble(ok); }
    const QChar* constData() const { return str().constData(); }
    QChar at(qsizetype i) const { return str().at(i); }
    std::string toStdString() const { return str().toStdString(); }
    QByteArray toUtf8() const { return str().toUtf8(); }

    CompactText& operator+=(const QString& s) {
        if (!s.isEmpty()) set(str() + s);
        return *this;
    }
    CompactText& operator+=(QChar c) {
        set(str() + c);
        return *this;
    }
    CompactText& operator+=(const char* s) { return *this += QString::fromUtf8(s); }

    friend bool operator==(const CompactText& a, const CompactText& b) { return a.str() == b.str(); }
    friend bool operator==(const CompactText& a, const QString& b) { return a.str() == b; }
    friend bool operator==(const QString& a, const CompactText& b) { return a == b.str(); }
    friend bool operator==(const CompactText& a, QLatin1StringView b) { return a.str() == b; }
    friend bool operator==(const CompactText& a, QStringView b) { return a.str() == b; }
    friend bool operator==(const CompactText& a, const char* b) { return a.str() == QString::fromUtf8(b); }
    friend bool operator!=(const CompactText& a, const CompactText& b) { return !(a == b); }
    friend bool operator!=(const CompactText& a, const QString& b) { return !(a == b); }
    friend bool operator!=(const QString& a, const CompactText& b) { return !(b == a); }
    friend bool operator!=(const CompactText& a, QLatin1StringView b) { return !(a == b); }
    friend bool operator!=(const CompactText& a, QStringView b) { return !(a == b); }
    friend bool operator!=(const CompactText& a, const char* b) { return !(a == b); }

    friend QString operator+(const CompactText& a, const CompactText& b) { return a.str() + b.str(); }
    friend QString operator+(const CompactText& a, const QString& b) { return a.str() + b; }
    friend QString operator+(const QString& a, const CompactText& b) { return a + b.str(); }
    friend QString operator+(const CompactText& a, QChar b) { return a.str() + b; }
    friend QString operator+(QChar a, const CompactText& b) { return a + b.str(); }
    friend QString operator+(const CompactText& a, const char* b) { return a.str() + QString::fromUtf8(b); }
    friend QString operator+(const char* a, const CompactText& b) { return QString::fromUtf8(a) + b.str(); }

private:
    static const QString& Empty() {
        static const QString empty;
        return empty;
    }
    // A text once held keeps its QString, emptied, so that a const QString& taken from the
    // holder stays valid whatever is assigned later.
    void set(const QString& s) {
        if (p_) *p_ = s.isEmpty() ? QString() : s;
        else if (!s.isEmpty()) p_ = std::make_unique<QString>(s);
    }
    void set(QString&& s) {
        if (p_) *p_ = s.isEmpty() ? QString() : std::move(s);
        else if (!s.isEmpty()) p_ = std::make_unique<QString>(std::move(s));
    }

    std::unique_ptr<QString> p_;
};
