#include "project/migrations.h"

#include <QStringList>

#include "common/text.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"

namespace ProjectFile {

QString InsertAfter(const QString& list, qsizetype n, const QString& text) {
    QString out = list;
    out.insert(qMin(n, out.size()), text);
    return out;
}

namespace {
const QString kZeroCr = QStringLiteral("0\r");
const QString kOneCr = QStringLiteral("1\r");
}  // namespace

QString RazdelPMFromFile(const QString& stored, qint32 V) {
    if (stored.isEmpty()) return QString();
    QString out = stored;
    if (V < 392) out.remove(8, 2);  // the fifth flag and its CR
    return out;
}

QString RazdelTPFromFile(const QString& stored, qint32 V) {
    if (stored.isEmpty()) return QString();
    QString out = stored;
    if (V < 375) out = InsertAfter(out, 12, kZeroCr);
    if (V < 384) out = InsertAfter(out, 22, kZeroCr);
    if (V < 395) out = InsertAfter(out, 14, kZeroCr);
    return out;
}

QString RazdelKPFromFile(const QString& stored, qint32 V) {
    if (stored.isEmpty()) return QString();
    QString out = stored;
    if (V < 386) out = InsertAfter(out, 10, kOneCr);
    if (V < 31200) out = InsertAfter(out, 10, kZeroCr);
    return out;
}

quint8 ObjectKPFromFile(qint64 kind, qint32 V) {
    if (kind > 1 && V < 31202) {
        if (kind >= 255) Servis::Raise(Err::Overflow);
        ++kind;
    }
    return static_cast<quint8>(kind);
}

void MigrateTPContourKind(tavPolygon& pol, quint8 projectType, qint32 V, quint8 codeTypeTP) {
    if (projectType != 1 || V >= 40001 || codeTypeTP != 0) return;
    if (pol.TipPod == 80) pol.SetTipPod(82);
    else if (pol.TipPod == 90) pol.SetTipPod(92);
}

QString ConvertOldClients(const QString& names, const QString& field, const QString& dov) {
    QStringList pieces = names.split(QStringLiteral("\r\n"));
    if (pieces.size() == 1) pieces = names.split(u',');
    QString out;
    for (const QString& piece : pieces) {
        tavClient client;
        client.ImportOld(piece + u'\t' + field);
        client.Dov = dov;
        Servis::JoinRecordLine(out, client.Save(), QChar(Servis::kCR));
    }
    return out;
}

QString SetDocumentsToDeclaration(const QString& documents, bool value) {
    QString out;
    if (documents.isEmpty()) return out;
    for (const QString& line : documents.split(QChar(Servis::kCR))) {
        if (Servis::IsBlankRecordLine(line)) continue;
        tavDocument d;
        try {
            d.Import(line);
        } catch (const AppError&) {
            // left for the document editor, which names the line
            Servis::JoinRecordLine(out, line, QChar(Servis::kCR));
            continue;
        }
        d.blnToDeclaration = value;
        Servis::JoinRecordLine(out, d.Save(), QChar(Servis::kCR));
    }
    return out;
}

QString OldSourcePointsFrom369(const QString& text) {
    QStringList out;
    for (const QString& row : text.split(u'\r')) {
        const QStringList f = row.split(u'\t');
        if (f.size() < 3 || f[2].isEmpty()) continue;
        out << QStringList{f.value(0), QString(), f.value(1), f.value(2), f.value(3)}.join(u'\t');
    }
    return out.join(u'\r');
}

QString OldSourcePointsAddFields(const QString& text) {
    QStringList rows = text.split(u'\r');
    for (QString& row : rows) row += QStringLiteral("\t\t\t");
    return rows.join(u'\r');
}

}  // namespace ProjectFile
