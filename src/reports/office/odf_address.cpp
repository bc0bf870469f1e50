#include "reports/office/odf_address.h"

namespace office {

namespace {

// One "[$][sheet.]$A$1" at pos; advances pos.
bool parseOne(QStringView text, qsizetype& pos, QString& sheet, int& row, int& column) {
    sheet.clear();
    qsizetype i = pos;
    const qsizetype dot = [&] {
        // The sheet part ends at the last '.' before the cell, outside quotes.
        bool quoted = false;
        for (qsizetype k = i; k < text.size(); ++k) {
            const QChar ch = text[k];
            if (ch == u'\'') quoted = !quoted;
            else if (!quoted && (ch == u':' || ch == u' ')) return qsizetype(-1);
            else if (!quoted && ch == u'.') return k;
        }
        return qsizetype(-1);
    }();
    if (dot >= 0) {
        QStringView s = text.mid(i, dot - i);
        if (s.startsWith(u'$')) s = s.mid(1);
        if (s.size() >= 2 && s.front() == u'\'' && s.back() == u'\'') {
            QString unq = s.mid(1, s.size() - 2).toString();
            unq.replace(QStringLiteral("''"), QStringLiteral("'"));
            sheet = unq;
        } else {
            sheet = s.toString();
        }
        i = dot + 1;
    }
    qsizetype end = i;
    while (end < text.size() && text[end] != u':' && text[end] != u' ') ++end;
    if (!parseCellName(text.mid(i, end - i), row, column)) return false;
    pos = end;
    return true;
}

QString sheetPart(const QString& sheet) {
    bool plain = !sheet.isEmpty();
    for (QChar ch : sheet)
        if (!ch.isLetterOrNumber() && ch != u'_') plain = false;
    if (plain) return u'$' + sheet;
    QString q = sheet;
    q.replace(QStringLiteral("'"), QStringLiteral("''"));
    return QStringLiteral("$'") + q + u'\'';
}

}  // namespace

bool parseRangeAddress(QStringView text, QString& sheet, Area& area) {
    qsizetype pos = 0;
    int r1, c1;
    if (!parseOne(text, pos, sheet, r1, c1)) return false;
    int r2 = r1, c2 = c1;
    if (pos < text.size()) {
        if (text[pos] != u':') return false;
        ++pos;
        QString sheet2;
        if (!parseOne(text, pos, sheet2, r2, c2) || pos != text.size()) return false;
    }
    area = Area{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    return true;
}

bool parsePrintRanges(QStringView text, std::vector<Area>& areas) {
    std::vector<Area> out;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == u' ') ++i;
        if (i >= text.size()) break;
        bool quoted = false;
        qsizetype end = i;
        while (end < text.size() && (quoted || text[end] != u' ')) {
            if (text[end] == u'\'') quoted = !quoted;
            ++end;
        }
        QString sheet;
        Area a;
        if (!parseRangeAddress(text.mid(i, end - i), sheet, a)) return false;
        out.push_back(a);
        i = end;
    }
    areas = std::move(out);
    return true;
}

QString cellAddress(const QString& sheet, int row, int column) {
    return sheetPart(sheet) + QStringLiteral(".$") + columnName(column) + u'$' + QString::number(row);
}

QString rangeAddress(const QString& sheet, const Area& a) {
    return cellAddress(sheet, a.row1, a.col1) + QStringLiteral(":.$") + columnName(a.col2) + u'$' + QString::number(a.row2);
}

}  // namespace office
