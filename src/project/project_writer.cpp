#include "project/project_writer.h"

#include "common/state.h"
#include "common/text.h"
#include "project/tv3_format.h"
#include "model/model_support.h"
#include "model/polygon.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/ui.h"

namespace ProjectFile {

namespace {

// Hands the file's lines, in order, to put(line).
template <class Put>
void PutBlock(Put& put, int tag, const QStringList& recordLines) {
    put(QString::number(tag));
    put(QString::number(recordLines.size() + 1));
    for (const QString& l : recordLines) put(l);
}

template <class Put>
void PutContour(Put& put, int tag, const std::shared_ptr<tavPolygon>& pol) {
    put(QString::number(tag));
    const QStringList lines = pol ? pol->SaveLines() : tavPolygon().SaveLines();
    for (const QString& l : lines) put(l);
}

template <class Put>
void PutProject(Put& put) {
    Servis::Project& p = Servis::project();
    FileState state{p, Servis::view()};
    put(QStringLiteral("0"));
    put(QString::number(kProgramVersion));
    for (const TagDef& d : TagTable()) {
        if (!d.get) continue;
        put(QString::number(d.tag));
        put(d.get(state));
    }
    PutContour(put, kTagPolAll, p.PolAll);
    PutContour(put, kTagPolAc, p.PolAc);
    PutContour(put, kTagPolENK, p.PolENK);
    for (const auto& pol : p.collPolygons) PutContour(put, kTagPolygon, pol);
    for (const auto& smeg : p.collSmegniki) PutBlock(put, kTagSmegnik, smeg->BlockLines);
    const tavPrintView empty;
    const tavPrintView& pv = p.objPrintView ? *p.objPrintView : empty;
    PutBlock(put, kTagPrintUsers, pv.UserLines);
    PutBlock(put, kTagPrintDocuments, pv.DocumentLines);
    put(QString());  // the final line: the reader never reads the last two lines as a pair
}

}  // namespace

QStringList ProjectLines() {
    QStringList out;
    auto put = [&out](const QString& line) { out << line; };
    PutProject(put);
    return out;
}

QByteArray ProjectFileBytes() {
    // Lines go into a text buffer that is encoded piece by piece, so a large project never
    // holds millions of separate line strings.
    QByteArray bytes;
    QString chunk;
    constexpr qsizetype kChunk = 1 << 20;
    chunk.reserve(kChunk + 4096);
    auto flush = [&] {
        bytes += platform::toCp1251(chunk);
        chunk.clear();
    };
    auto put = [&](const QString& line) {
        chunk += line;
        chunk += QStringLiteral("\r\n");
        if (chunk.size() >= kChunk) flush();
    };
    PutProject(put);
    flush();
    return bytes;
}

bool SaveProject(const QString& path, QString* error) {
    QString reason;
    const QByteArray bytes = ProjectFileBytes();
    // Project files hold names and documents of customers: a new one is the user's alone.
    if (platform::writeFileAtomically(path, bytes, platform::NewFileMode::OwnerOnly, &reason)) return true;
    const QString text = QStringLiteral("Ошибка сохранения файла проекта: ") + reason +
                         QStringLiteral("\r\nФайл \"") + path + QStringLiteral("\" не изменен.");
    if (error) *error = text;
    platform::MsgBox(text, platform::vbCritical);
    return false;
}

}  // namespace ProjectFile
