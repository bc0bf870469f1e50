#include "exchange/fod.h"

#include "common/error.h"
#include "common/numbers.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"

tavFOD::tavFOD(QString fileName) : PolAll(std::make_shared<tavPolygon>()), fileName_(std::move(fileName)) {}

QString tavFOD::GetBlock(const QString& text, const QString& keyword, qsizetype from, qsizetype& next,
                         qsizetype* contentAt) {
    if (from < 0) from = 0;
    next = text.size();
    if (contentAt) *contentAt = text.size();
    const qsizetype key = keyword.isEmpty() ? from : text.indexOf(keyword, from, Qt::CaseInsensitive);
    if (key < 0 || key > text.size()) return QString();
    const qsizetype open = text.indexOf(u'[', key + keyword.size());
    if (open < 0) return QString();
    qsizetype depth = 0;
    qsizetype close = -1;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'[') ++depth;
        else if (c == u']' && --depth == 0) {
            close = i;
            break;
        }
    }
    QString inner;
    if (close < 0) {
        // Unbalanced: the group runs to the end, its last character taken for the closing bracket.
        inner = text.mid(open + 1, text.size() - open - 2);
    } else {
        next = close + 1;
        inner = text.mid(open + 1, close - open - 1);
    }
    if (contentAt) {
        qsizetype lead = 0;
        while (lead < inner.size() && inner.at(lead).isSpace()) ++lead;
        *contentAt = open + 1 + lead;
    }
    return inner.trimmed();
}

QString tavFOD::GetKeyValue(const QString& text, const QString& key) {
    const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0) return QString();
    const qsizetype eq = text.indexOf(u'=', at + key.size());
    if (eq < 0) return QString();
    QString value = text.mid(eq + 1);
    // Blanks around the value go; the value ends at a blank, CR or LF.
    qsizetype s = 0;
    while (s < value.size() && value.at(s) == u' ') ++s;
    qsizetype e = s;
    while (e < value.size() && value.at(e) != u' ' && value.at(e) != u'\r' && value.at(e) != u'\n') ++e;
    return value.mid(s, e - s);
}

void tavFOD::DelDoubleSpaces(QString& text) {
    // One pass per kind of run: each run becomes its single character or pair.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if ((c == u' ' || c == u'\t') && !out.isEmpty() && out.back() == c) continue;
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            if (out.endsWith(QStringLiteral("\r\n"))) {
                ++i;
                continue;
            }
            out += QStringLiteral("\r\n");
            ++i;
            continue;
        }
        if ((c == u'\r' || c == u'\n') && !out.isEmpty() && out.back() == c && !out.endsWith(QStringLiteral("\r\n")))
            continue;
        out += c;
    }
    text = out;
}

std::shared_ptr<tavTochka> tavFOD::GetTochka(QString record) const {
    DelDoubleSpaces(record);
    QStringList fields;
    for (const QChar sep : {QChar(u' '), QChar(u'\t'), QChar(u'\r'), QChar(u'\n')}) {
        fields = record.split(sep);
        if (fields.size() >= 4) break;
    }
    if (fields.size() < 4) return nullptr;
    auto p = std::make_shared<tavTochka>();
    p->SetNameImport(fields.at(0).trimmed());
    const auto coordinate = [](const QString& field, const char* axis) {
        double v = 0;
        if (!Servis::TryStrToDbl(field.trimmed(), v))
            Servis::Raise(Err::TypeMismatch, QString::fromLatin1(axis) + QStringLiteral(" \"") + field.trimmed() +
                                                 QStringLiteral("\" не является числом"));
        return tavTochka::CheckedCoordinate(v, QString());
    };
    p->X = coordinate(fields.at(1), "X");
    p->Y = coordinate(fields.at(2), "Y");
    p->SetMZ(QStringLiteral("-"));
    p->SetGran(QStringLiteral("-"));
    return p;
}

void tavFOD::Fail(qsizetype at, const QString& what) const {
    const qsizetype line = text_.left(at).count(u'\r') + text_.left(at).count(u'\n') -
                           text_.left(at).count(QStringLiteral("\r\n")) + 1;
    Servis::Raise(Err::TypeMismatch,
                  QStringLiteral("Файл ") + fileName_ + QStringLiteral(", строка ") + QString::number(line) + QStringLiteral(": ") + what);
}

QList<std::shared_ptr<tavPolygon>> tavFOD::GetKonturs(const QString& group, qsizetype groupAt) {
    QList<std::shared_ptr<tavPolygon>> out;
    const qsizetype count = PolAll->objTochki->Count();
    qsizetype pos = 0;
    while (true) {
        qsizetype next = 0, at = 0;
        QString content = GetBlock(group, QStringLiteral("_контур"), pos, next, &at);
        if (next >= group.size() && content.isEmpty()) break;
        pos = next;
        if (content.size() > 1) {
            DelDoubleSpaces(content);
            const QStringList entries = content.split(u' ');
            if (entries.size() >= 2) {
                auto pol = std::make_shared<tavPolygon>();
                for (const QString& raw : entries) {
                    const QString entry = raw.trimmed();
                    if (entry == QStringLiteral("[") || entry == QStringLiteral("]") || entry.isEmpty()) continue;
                    qint32 n = 0;
                    if (!Servis::IsLongText(entry, n, true))
                        Fail(groupAt + at, QStringLiteral("ссылка на точку \"") + entry + QStringLiteral("\" не является номером точки"));
                    if (n >= count)
                        Fail(groupAt + at, QStringLiteral("ссылка на точку ") + entry + QStringLiteral(" вне таблицы координат (точек: ") +
                                               QString::number(count) + u')');
                    pol->AddObjTochka(PolAll->objTochki->Item(n + 1));
                }
                if (pol->objTochki->Count() > 0) out << pol;
            }
        }
        if (next >= group.size()) break;
    }
    return out;
}

void tavFOD::TextImport(const QString& text) {
    text_ = text;
    qsizetype next = 0, at = 0;
    const QString table = GetBlock(text, QStringLiteral("_ТАБЛИЦА_КООРДИНАТ"), 0, next, &at);
    if (table.size() > 1) {
        qsizetype pos = 0;
        while (pos + 2 < table.size()) {
            qsizetype after = 0, recordAt = 0;
            const QString record = GetBlock(table, QString(), pos, after, &recordAt);
            if (after <= pos) break;
            pos = after;
            if (record.size() > 2) {
                std::shared_ptr<tavTochka> p;
                try {
                    p = GetTochka(record);
                } catch (const AppError& e) {
                    Fail(at + recordAt, e.description());
                }
                if (p) PolAll->AddObjTochka(p);
            }
            if (after >= table.size()) break;
        }
    }
    for (const bool parcels : {true, false}) {
        const QString keyword = parcels ? QStringLiteral("_участок") : QStringLiteral("_ЭКСПЛИКАЦИЯ");
        qsizetype pos = 0;
        while (pos < text.size()) {
            qsizetype after = 0, groupAt = 0;
            const QString group = GetBlock(text, keyword, pos, after, &groupAt);
            if (after <= pos) break;
            pos = after;
            if (group.size() <= 1) continue;
            const QList<std::shared_ptr<tavPolygon>> konturs = GetKonturs(group, groupAt);
            if (konturs.isEmpty()) continue;
            if (!parcels) {
                konturs.first()->SetTipPod(40);
                polygons << konturs.first();
                continue;
            }
            // A parcel without "_тип" is not of type 2.
            const QString type = GetKeyValue(group, QStringLiteral("_тип"));
            qint32 t = 0;
            if (!type.isEmpty() && !Servis::IsLongText(type, t, false))
                Fail(groupAt, QStringLiteral("значение _тип \"") + type + QStringLiteral("\" не является числом"));
            for (qsizetype i = 0; i < konturs.size(); ++i) {
                konturs.at(i)->SetTipPod(t == 2 ? (i == 0 ? 0 : 30) : 61);
                polygons << konturs.at(i);
            }
        }
    }
}
