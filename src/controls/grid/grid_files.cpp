// The grid control's file cells: the stored form of a chosen path (relative to the project's
// folder), the file dialog, the colours by existence and detached signature, opening a cell's
// file in the desktop's viewer, and files dropped onto the grid.
//
// A cell's path comes from a project file, that is from outside: it is opened only when it names
// an existing regular file, not executable, whose extension is one of the column's filter
// patterns, and then in the desktop's viewer, never as a program; without a viewer for it the
// engineer is told where the file is.

#include <QDir>
#include <QFileInfo>

#include "common/error.h"
#include "common/files.h"
#include "common/project_state.h"
#include "common/startup.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/user_controls.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace {

const QColor kMissing(255, 0, 0);
const QColor kPresent(0, 0, 0);
const QColor kSigned(153, 51, 0);

// The extensions a filter's patterns name ("*.pdf;*.sig" gives pdf, sig); patterns of every
// file ("*", "*.*") name none.
QStringList FilterExtensions(const QString& filter) {
    QStringList exts;
    for (QString p : filter.split(u';', Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (!p.startsWith(QStringLiteral("*."))) continue;
        const QString ext = p.mid(2);
        if (!ext.isEmpty() && !ext.contains(u'*') && !ext.contains(u'?')) exts.append(ext);
    }
    return exts;
}

// The extension of a file name without the dot; empty when the name has none.
QString ExtensionOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

}  // namespace

QString GridControl::projectFolder() const {
    return platform::fromStoredPath(tavZIP::GetFolder(Servis::project().strInitDir));
}

QString GridControl::CheckFilePath(const QString& p) {
    QString result = p;
    const QString folder = projectFolder();
    if (!Servis::settings().blnFullPath && !folder.isEmpty()) {
        // Linux file names differ by letter case, so the folder is compared exactly.
        const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
        if (result.startsWith(base)) result = platform::toStoredPath(result.mid(base.size() - 1));
    }
    // The cell's paths are stored one per line, the lines joined by "|" in the record lines and
    // by "¶" in older ones, with "¦" as the one-line form of a line break: a path holding any of
    // these would come back split or changed.
    static const struct {
        QChar c;
        const char* shown;
    } kRefused[] = {{QChar(0x00A6), "¦"}, {QChar(u'|'), "|"}, {QChar(0x00B6), "¶"},
                    {QChar(u'\t'), "табуляция"}, {QChar(u'\r'), "перевод строки"}, {QChar(u'\n'), "перевод строки"}};
    for (const auto& r : kRefused)
        if (result.contains(r.c)) {
            platform::MsgBox(QStringLiteral("Путь к файлу содержит некорректный символ: ") + QString::fromUtf8(r.shown) +
                                 QStringLiteral("\rПереименуйте файл перед выбором."),
                             platform::vbOKOnly);
            return QString();
        }
    return result;
}

QString GridControl::ChooseFile() {
    QString result = model_->has(row_, col_) ? model_->text(row_, col_) : QString();
    const bool ok = trap(QStringLiteral("Ошибка: (FOF)"), [&] {
        UserControls dlg;
        dlg.CancelError = true;
        // Only the formats the column takes (what the registry takes of such a document) are offered.
        const QStringList allowed = FilterExtensions(strFilter);
        dlg.Filter = QStringLiteral("Образы документов (") + strFilter + QStringLiteral(")|") + strFilter + u'|';
        if (allowed.isEmpty()) dlg.Filter += QStringLiteral("Все файлы (*.*)|*.*|");
        dlg.FilterIndex = 1;
        dlg.InitialDir = result.isEmpty() ? projectFolder() : QFileInfo(Servis::ResolveRelativePath(result)).path();
        try {
            dlg.ShowOpen();
        } catch (const AppError& e) {
            if (e.number() == Err::Cancel) return;  // the cell keeps its text
            throw;
        }
        const QString chosen = dlg.cFileName->Item(1);
        if (!allowed.isEmpty() && !allowed.contains(ExtensionOf(chosen), Qt::CaseInsensitive)) {
            // A name typed past the filter: said when attaching, not first at the export.
            platform::MsgBox(QStringLiteral("Файл '") + QFileInfo(chosen).fileName() +
                                 QStringLiteral("' не приложен: здесь принимаются только файлы ") +
                                 allowed.join(QStringLiteral(", ")).toUpper(),
                             platform::vbExclamation);
            return;  // the cell keeps its text
        }
        result = CheckFilePath(chosen);
        emit BeforeChange();
    });
    return ok ? result : QString();
}

void GridControl::ColorFileCells(qint32 Col) {
    if (isGrid2() || Col < 0 || Col >= model_->cols()) return;
    for (int r = model_->fixedRows(); r < model_->rows(); ++r) {
        const QString text = model_->text(r, Col);
        const QString path = Servis::ResolveRelativePath(text);
        QColor colour = kMissing;
        if (!text.isEmpty() && tavZIP::FileExists(path, tavZIP::kNoAgeLimit))
            colour = tavZIP::FileExists(path + QStringLiteral(".sig"), tavZIP::kNoAgeLimit) ? kSigned : kPresent;
        model_->style(r, Col).fore = colour;
    }
    if (model_->rows() > 0) model_->cellsChanged(model_->fixedRows(), Col, model_->rows() - 1, Col);
}

bool GridControl::fileMayOpen(const QString& path) const {
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile() || info.isExecutable()) return false;
    // A link is judged by what it points to.
    const QFileInfo target(info.canonicalFilePath());
    if (!target.isFile() || target.isExecutable()) return false;
    const QStringList allowed = FilterExtensions(strFilter);
    for (const QString& name : {info.fileName(), target.fileName()}) {
        const QString ext = ExtensionOf(name);
        if (ext.isEmpty() || !allowed.contains(ext, Qt::CaseInsensitive)) return false;
    }
    return true;
}

void GridControl::openFileCell(qint32 row, qint32 col) {
    const QString path = Servis::ResolveRelativePath(model_->text(row, col));
    if (!path.isEmpty() && fileMayOpen(path)) {
        const QString file = QFileInfo(path).absoluteFilePath();
        Servis::ShowOrSay(file, QStringLiteral("Файл: ") + QDir::toNativeSeparators(file));
    }
    ColorFileCells(col);
}

void GridControl::OLEDragDrop(const QStringList& files) {
    if (isGrid2()) return;
    trap(QStringLiteral("Ошибка: "), [&] {
        if (model_->cols() < 2 || ColumnFormat(1).Format != 6) return;
        int target = model_->rows() - 1;
        const QStringList allowed = FilterExtensions(strFilter);
        QStringList refused;
        for (const QString& file : files) {
            // Each extension is compared whole and exactly with the patterns; a file without
            // one is refused.
            const QString ext = ExtensionOf(file);
            if (ext.isEmpty() || !allowed.contains(ext)) {
                const QString shown = ext.isEmpty() ? QStringLiteral("без расширения") : ext;
                if (!refused.contains(shown)) refused.append(shown);
                continue;
            }
            if (target < model_->fixedRows()) break;
            const QString stored = CheckFilePath(file);
            if (stored.isEmpty()) continue;  // refused with its message; no row for it
            if (blnAddNew && !model_->text(target, 1).isEmpty()) {
                moveTo(target, 1, false);
                AddNewRow(-1);
                target = model_->rows() - 1;
            }
            model_->setText(target, 1, stored);
            ColorFileCells(1);
            if (!blnAddNew) break;
        }
        if (!refused.isEmpty())
            platform::MsgBox(QStringLiteral("Расширения файлов: \r\n") + refused.join(QStringLiteral("; ")) +
                                 QStringLiteral("\r\nне предусмотрены выбранным документом"),
                             platform::vbOKOnly);
    });
}
