// The drawing session: documents from templates, written into Drawings/ and opened.

#include "cad/cad_session.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/project_state.h"
#include "common/startup.h"
#include "common/state.h"
#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace cad {

namespace {

QString Relative(const QString& name) {
    QString rel = name;
    rel.replace(u'\\', u'/');
    while (rel.startsWith(u'/')) rel.remove(0, 1);
    if (rel.endsWith(QLatin1String(".dwt"), Qt::CaseInsensitive)) rel = rel.left(rel.size() - 4) + QStringLiteral(".dxf");
    return rel;
}

QString CleanFilePart(QString s) {
    for (QChar& ch : s) {
        if (ch == u'/' || ch == u'\\' || ch == u':' || ch.unicode() < 32) ch = u'_';
    }
    return s.trimmed();
}

}  // namespace

QString TemplatePath(const QString& name) { return platform::programPath(platform::Place::Shipped, Relative(name)); }

QString DrawingsFolder() { return platform::programPath(platform::Place::User, QStringLiteral("Drawings")); }

CadDocument& CadApplication::AddDocument(const QString& templatePath) {
    docs_.push_back(CadDocument::Open(templatePath));
    return *docs_.back();
}

void CadApplication::Remark(const QString& text) {
    if (!remarks_.contains(text)) remarks_ << text;
}

QString CadApplication::Show(CadDocument& doc, const std::vector<SheetFit>& fits) {
    const QString folder = DrawingsFolder();
    if (!QDir().mkpath(folder)) throw AppError(Err::PathAccess, QStringLiteral("Не удаётся создать папку ") + folder);
    const QString project = Servis::project().strInitDir.isEmpty()
                                ? QStringLiteral("Без имени")
                                : CleanFilePart(QFileInfo(Servis::project().strInitDir).completeBaseName());
    const QString stem = folder + u'/' + project + u' ' + CleanFilePart(QFileInfo(doc.Name()).completeBaseName()) +
                         u' ' + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString path = stem + QStringLiteral(".dxf");
    for (int n = 2; QFileInfo::exists(path); ++n) path = stem + QStringLiteral(" (%1).dxf").arg(n);
    // Written piece by piece (a drawing of many entities is never held whole as one text).
    try {
        doc.dxf().Save(path);
    } catch (const AppError&) {
        throw AppError(Err::PathAccess, QStringLiteral("Не удаётся записать чертёж ") + QDir::toNativeSeparators(path));
    }
    const QString done = OutcomeText(QDir::toNativeSeparators(path), fits);
    outcome_ = done;
    if (Servis::startup().StatusTextSink) Servis::startup().StatusTextSink(done);
    // A drawing whose sheets leave something out is said by its caller in one message (Outcome),
    // which then also says that no viewer was found.
    if (fits.empty()) Servis::ShowOrSay(path, done);
    else if (!Servis::OpenWrittenFile(path)) outcome_ = done + QStringLiteral(".\nНе найдена программа для его просмотра.");
    return path;
}

QString OpenTemplateForEditing(const QString& name) {
    const QString rel = Relative(name);
    const QString own = platform::programPath(platform::Place::User, rel);
    if (!QFileInfo(own).isFile()) {
        const QString shipped = platform::joinPath(platform::programFolder(), rel);
        QFile in(shipped);
        if (!in.open(QIODevice::ReadOnly)) {
            throw AppError(Err::FileNotFound, QStringLiteral("Не найден шаблон ") + QDir::toNativeSeparators(rel));
        }
        const QByteArray bytes = in.readAll();
        if (!QDir().mkpath(QFileInfo(own).absolutePath()) || !platform::writeFileAtomically(own, bytes)) {
            throw AppError(Err::PathAccess, QStringLiteral("Не удаётся записать ") + QDir::toNativeSeparators(own));
        }
    }
    Servis::ShowOrSay(own, QStringLiteral("Шаблон: ") + QDir::toNativeSeparators(own));
    return own;
}

}  // namespace cad
