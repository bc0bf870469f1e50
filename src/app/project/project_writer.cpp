#include "app/project/project_writer.h"

#include <QSaveFile>

#include "app/common/state.h"
#include "app/common/text.h"
#include "app/project/tv3_format.h"
#include "model/model_support.h"
#include "model/polygon.h"
#include "platform/codec.h"
#include "platform/ui.h"

namespace ProjectFile {

namespace {

void AddBlock(QStringList& out, int tag, const QStringList& recordLines) {
    out << QString::number(tag) << QString::number(recordLines.size() + 1);
    out += recordLines;
}

void AddContour(QStringList& out, int tag, const std::shared_ptr<tavPolygon>& pol) {
    out << QString::number(tag);
    out += pol ? pol->SaveLines() : tavPolygon().SaveLines();
}

}  // namespace

QStringList ProjectLines() {
    Servis::Project& p = Servis::project();
    FileState state{p, Servis::view()};
    QStringList out;
    qsizetype points = 0;
    for (const auto& pol : p.collPolygons) points += pol->objTochki->Count();
    out.reserve(400 + 250 * p.collPolygons.Count() + 32 * points);
    out << QStringLiteral("0") << QString::number(kProgramVersion);
    for (const TagDef& d : TagTable())
        if (d.get) out << QString::number(d.tag) << d.get(state);
    AddContour(out, kTagPolAll, p.PolAll);
    AddContour(out, kTagPolAc, p.PolAc);
    AddContour(out, kTagPolENK, p.PolENK);
    for (const auto& pol : p.collPolygons) AddContour(out, kTagPolygon, pol);
    for (const auto& smeg : p.collSmegniki) AddBlock(out, kTagSmegnik, smeg->BlockLines);
    const tavPrintView empty;
    const tavPrintView& pv = p.objPrintView ? *p.objPrintView : empty;
    AddBlock(out, kTagPrintUsers, pv.UserLines);
    AddBlock(out, kTagPrintDocuments, pv.DocumentLines);
    out << QString();  // the final line: the reader never reads the last two lines as a pair
    return out;
}

QByteArray ProjectFileBytes() {
    const QStringList lines = ProjectLines();
    QString text;
    qsizetype size = 0;
    for (const QString& l : lines) size += l.size() + 2;
    text.reserve(size);
    for (const QString& l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return platform::toCp1251(text);
}

bool SaveProject(const QString& path, QString* error) {
    QString reason;
    const QByteArray bytes = ProjectFileBytes();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) reason = file.errorString();
    else if (file.write(bytes) != bytes.size()) reason = file.errorString();
    if (reason.isEmpty() && !file.commit()) reason = file.errorString();
    if (reason.isEmpty()) return true;
    file.cancelWriting();
    const QString text = QStringLiteral("Ошибка сохранения файла проекта: ") + reason +
                         QStringLiteral("\r\nФайл \"") + path + QStringLiteral("\" не изменен.");
    if (error) *error = text;
    platform::MsgBox(text, platform::vbCritical);
    return false;
}

}  // namespace ProjectFile
