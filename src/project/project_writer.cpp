#include "project/project_writer.h"

#include "common/record_lines.h"
#include "common/state.h"
#include "common/text.h"
#include "project/tv3_format.h"
#include "model/contour_naming.h"
#include "model/model_support.h"
#include "model/polygon.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/ui.h"

namespace ProjectFile {

namespace {

void WriteBlock(Servis::LineWriter& out, int tag, const QStringList& recordLines) {
    out.Whole(tag);
    out.Whole(recordLines.size() + 1);
    for (const QString& l : recordLines) out.Line(l);
}

void WriteContour(Servis::LineWriter& out, int tag, const std::shared_ptr<tavPolygon>& pol) {
    out.Whole(tag);
    if (pol) pol->WriteRecord(out);
    else tavPolygon().WriteRecord(out);
}

}  // namespace

void WriteProject(Servis::LineWriter& out) {
    Servis::Project& p = Servis::project();
    FileState state{p, Servis::view()};
    out.Line("0");
    out.Whole(kProgramVersion);
    for (const TagDef& d : TagTable()) {
        if (!d.get) continue;
        out.Whole(d.tag);
        out.Line(d.get(state));
    }
    WriteContour(out, kTagPolAll, p.PolAll);
    WriteContour(out, kTagPolAc, p.PolAc);
    // A project without the complex's contour writes the placeholder contour a reading makes.
    WriteContour(out, kTagPolENK, p.PolENK ? p.PolENK : Servis::NewVirtualPolygon());
    for (const auto& pol : p.collPolygons) WriteContour(out, kTagPolygon, pol);
    for (const auto& smeg : p.collSmegniki) {
        if (!smeg) continue;
        out.Whole(kTagSmegnik);
        smeg->WriteRecord(out);
    }
    const tavPrintView empty;
    const tavPrintView& pv = p.objPrintView ? *p.objPrintView : empty;
    WriteBlock(out, kTagPrintUsers, pv.UserLines);
    WriteBlock(out, kTagPrintDocuments, pv.DocumentLines);
    out.Line("");  // the final line: the reader never reads the last two lines as a pair
}

QStringList ProjectLines() {
    Servis::LineWriter out(Servis::LineCodec::Utf8);
    WriteProject(out);
    return out.Text().split(QStringLiteral("\r\n"));
}

QByteArray ProjectFileBytes() {
    // Every record writes its lines straight into one buffer, encoded as they come. A point
    // takes some 160 bytes.
    qsizetype points = 0;
    for (const auto& pol : Servis::project().collPolygons) points += pol->objTochki->Count();
    Servis::LineWriter out(Servis::LineCodec::Cp1251, 64 * 1024 + 176 * points);
    WriteProject(out);
    return out.Take();
}

bool SaveProject(const QString& path, QString* error, platform::NewFileMode mode) {
    platform::AtomicFile file(path, mode);
    bool saved = file.open();
    if (saved) {
        // The lines go to the file a chunk at a time, as they are written.
        Servis::LineWriter out(Servis::LineCodec::Cp1251,
                               [&file](const char* data, qsizetype size) { return file.write(data, size); });
        WriteProject(out);
        saved = out.Finish() && file.commit();
    }
    if (saved) return true;
    const QString text = QStringLiteral("Ошибка сохранения файла проекта: ") + file.errorText() +
                         QStringLiteral("\r\nФайл \"") + path + QStringLiteral("\" не изменен.");
    if (error) *error = text;
    platform::MsgBox(text, platform::vbCritical);
    return false;
}

}  // namespace ProjectFile
