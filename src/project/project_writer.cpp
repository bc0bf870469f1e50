#include "project/project_writer.h"

#include <QFileInfo>

#include "common/error.h"
#include "common/record_lines.h"
#include "common/state.h"
#include "common/text.h"
#include "project/tv3_format.h"
#include "model/services/contour_naming.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"
#include "model/print/print_view.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/ui.h"

namespace ProjectFile {

namespace {

// The point cache and the active contour write "0" when they have no points; a contour of the
// project keeps its attributes without points too (a block "0" would be passed over on reading).
void WriteContour(Servis::LineWriter& out, int tag, const std::shared_ptr<tavPolygon>& pol, bool blnSaveNoPoints) {
    out.Whole(tag);
    if (pol) pol->WriteRecord(out, blnSaveNoPoints);
    else tavPolygon().WriteRecord(out, blnSaveNoPoints);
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
    WriteContour(out, kTagPolAll, p.PolAll, false);
    WriteContour(out, kTagPolAc, p.PolAc, false);
    // A project without the complex's contour writes the placeholder contour a reading makes.
    WriteContour(out, kTagPolENK, p.PolENK ? p.PolENK : Servis::NewVirtualPolygon(), true);
    for (const auto& pol : p.collPolygons) WriteContour(out, kTagPolygon, pol, true);
    for (const auto& smeg : p.collSmegniki) {
        if (!smeg) continue;
        out.Whole(kTagSmegnik);
        smeg->WriteRecord(out);
    }
    // One block per user object and per document; none when there are none.
    if (p.objPrintView) {
        p.objPrintView->SaveUsers(out);
        p.objPrintView->SaveDocuments(out);
    }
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
    QString reason;
    if (saved) {
        // The lines go to the file a chunk at a time, as they are written.
        Servis::LineWriter out(Servis::LineCodec::Cp1251,
                               [&file](const char* data, qsizetype size) { return file.write(data, size); });
        try {
            WriteProject(out);
            saved = out.Finish() && file.commit();
        } catch (const AppError& e) {
            // A value the reader would refuse: the temporary file goes, the old one stays.
            file.cancel();
            saved = false;
            reason = e.description();
        }
    }
    if (saved) return true;
    if (reason.isEmpty()) reason = file.errorText();
    // A file that was not there is not "left unchanged": it was not made.
    const bool there = file.existed() || QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    const QString text = QStringLiteral("Ошибка сохранения файла проекта: ") + reason + QStringLiteral("\r\nФайл \"") +
                         path + (there ? QStringLiteral("\" не изменен.") : QStringLiteral("\" не создан."));
    if (error) *error = text;
    platform::MsgBox(text, platform::vbCritical);
    return false;
}

}  // namespace ProjectFile
