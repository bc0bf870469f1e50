#include "model/neighbours/smegnik_rows.h"

#include <QSet>
#include <QStringList>

namespace SmegnikRows {

QString Rename(const QString& table, const Renaming& renaming) {
    if (table.isEmpty() || renaming.from == renaming.to) return table;
    const QStringList rows = table.split(u'\r');
    QSet<QString> present(rows.cbegin(), rows.cend());
    QStringList out;
    out.reserve(rows.size());
    bool changed = false;
    for (const QString& row : rows) {
        QStringList cells = row.split(u'\t');
        if (cells.size() < 3 || cells[2] != renaming.from) {
            out.append(row);
            continue;
        }
        changed = true;
        cells[2] = renaming.to;
        const QString renamed = cells.join(u'\t');
        if (renaming.keepFrom) out.append(row);
        if (present.contains(renamed)) continue;
        present.insert(renamed);
        out.append(renamed);
    }
    return changed ? out.join(u'\r') : table;
}

QString Rename(const QString& table, const QList<Renaming>& renamings) {
    QString text = table;
    for (const Renaming& r : renamings) text = Rename(text, r);
    return text;
}

}  // namespace SmegnikRows
