// A document's own image files: applied-file lists, the boundary plan's nodal-point schemes, the
// scheme elements (geodetic constructions, disposition, drawing and the like) and the appendix.

#include "registry/export/export_context.h"

#include "common/files.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/document.h"
#include "model/model_support.h"
#include "settings/xml_helpers.h"

namespace {

// The lines of a files text (CR between them, a stray LF dropped), empty lines kept.
QStringList AppliedLines(const QString& text) {
    QStringList lines = text.split(u'\r');
    for (QString& l : lines) l.remove(u'\n');
    return lines;
}

QString AppliedPath(const QString& line, bool tabSeparated) {
    return tabSeparated ? line.section(u'\t', 0, 0) : line;
}

}  // namespace

void ExportContext::AddAppliedFile(const XmlNode& parent, const QString& filesText, const QString& containerName,
                                   const QString& namePrefix) {
    if (filesText.isEmpty()) return;
    const bool parcelsScheme = IsSchemaParcels();
    const QStringList lines = AppliedLines(filesText);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& path = lines[i];
        if (path.isEmpty()) continue;
        const XmlNode container = tavXML::GetOrAddChild(parent, containerName);
        const XmlNode file = tavXML::SetChildText(container, QStringLiteral("AppliedFile"));
        const QString name = CopyAppFile(path, namePrefix + QString::number(i + 1), 500, false,
                                         parcelsScheme ? QStringLiteral("pdf") : QString());
        if (!parcelsScheme)
            tavXML::SetAttr(file, QStringLiteral("Kind"), tavXML::Value(tavZIP::GetAppliedFileKind(name)));
        tavXML::SetAttr(file, QStringLiteral("Name"), tavXML::Value(name), 0, 500);
    }
}

void ExportContext::NodalPointSchemes(const XmlNode& parent) {
    const QString& list = Servis::project().strNodalPointSchemes;
    if (list.isEmpty()) return;
    bool numbersReported = false;
    const QStringList records = AppliedLines(list);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString path = records[i].section(u'\t', 0, 0);
        if (path.isEmpty()) continue;
        const QString numbers = records[i].section(u'\t', 1, 1);
        const XmlNode schemes = tavXML::GetOrAddChild(parent, QStringLiteral("NodalPointSchemes"));
        const XmlNode scheme = tavXML::SetChildText(schemes, QStringLiteral("NodalPointScheme"));
        tavXML::SetAttr(scheme, QStringLiteral("Definition"), tavXML::Value(numbers), 0, 50);
        if (numbers.isEmpty() && !numbersReported) {
            AddZamech(QStringLiteral("Не указаны номера точек абриса узловых точек"));
            numbersReported = true;
        }
        const XmlNode file = tavXML::SetChildText(scheme, QStringLiteral("AppliedFile"));
        const QString name = CopyAppFile(path, QStringLiteral("nodal") + QString::number(i + 1), 500, false, QString());
        tavXML::SetAttr(file, QStringLiteral("Kind"), tavXML::Value(tavZIP::GetAppliedFileKind(name)));
        tavXML::SetAttr(file, QStringLiteral("Name"), tavXML::Value(name), 0, 500);
        if (tavZIP::GetExtension(name, true, true) != QStringLiteral("pdf"))
            AddZamech(
                QStringLiteral("XML-схема допускает образы документов (абрис узловых точек) только в формате PDF"),
                Remark::FailsSchema);
    }
}

void ExportContext::AddScheme(const XmlNode& parent, const QString& filesText, const QString& elementName,
                              const QString& namePrefix, const QString& label, bool tabSeparated, bool allowMany,
                              bool asAppliedFile) {
    if (filesText.isEmpty()) return;
    // The schema's order: SchemeGeodesicPlotting, SchemeDisposition, DiagramContour.
    const QString disposition = QStringLiteral("SchemeDisposition");
    const QString diagram = QStringLiteral("DiagramContour");
    XmlNode scheme;
    if (elementName == QStringLiteral("SchemeGeodesicPlotting"))
        scheme = tavXML::GetOrInsertChild(parent, elementName, disposition, diagram);
    else if (elementName == disposition)
        scheme = tavXML::GetOrInsertChild(parent, elementName, diagram, QString());
    else
        scheme = tavXML::GetOrAddChild(parent, elementName);
    const bool ownFiles = asAppliedFile && (Servis::IsNewSchema() || Servis::IsKKR());
    const QStringList lines = AppliedLines(filesText);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString prefix = namePrefix;
        if (i > 0) {
            if (!allowMany) {
                AddZamech(QStringLiteral("В файл добавлен только первый по списку образ ") + label +
                          QStringLiteral(", в связи с ограничением XML-схемы"));
                break;
            }
            prefix = namePrefix + QString::number(i + 1);
        }
        const QString path = AppliedPath(lines[i], tabSeparated);
        if (path.isEmpty()) {
            // No applied file without a name: the schemas require one.
            AddZamech(QStringLiteral("Отсутствует образ ") + label);
            continue;
        }
        const XmlNode target = ownFiles ? tavXML::SetChildText(scheme, QStringLiteral("AppliedFile")) : scheme;
        tavXML::SetAttr(target, QStringLiteral("Kind"), tavXML::Value(QStringLiteral("01")));
        tavXML::SetAttr(target, QStringLiteral("Name"),
                        tavXML::Value(CopyAppFile(path, prefix, 500, false, QStringLiteral("pdf"))), 0, 500);
    }
}

void ExportContext::AddAppliedFilesJPG(const XmlNode& parent, const QString& filesText, const QString& elementName,
                                       const QString& namePrefix, const QString& label, bool tabSeparated) {
    if (filesText.isEmpty()) return;
    const XmlNode container = tavXML::GetOrAddChild(parent, elementName);
    const QStringList lines = AppliedLines(filesText);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const XmlNode file = tavXML::SetChildText(container, QStringLiteral("AppliedFile"));
        const QString path = AppliedPath(lines[i], tabSeparated);
        if (path.isEmpty()) {
            AddZamech(QStringLiteral("Отсутствует образ ") + label);
            continue;
        }
        tavXML::SetAttr(file, QStringLiteral("Kind"), tavXML::Value(QStringLiteral("01")));
        tavXML::SetAttr(file, QStringLiteral("Name"),
                        tavXML::Value(CopyAppFile(path, namePrefix + QString::number(i + 1), 500, false,
                                                  QStringLiteral("jpg"))),
                        0, 500);
    }
}

void ExportContext::AddAppendix(const XmlNode& parent, const QString& documentsText) {
    const Servis::Project& project = Servis::project();
    const bool newest = Servis::IsNewSchema();
    XmlNode appendix;
    int number = 0;
    for (const QString& line : documentsText.split(u'\r')) {
        if (!model_detail::IsTextFilled(line)) continue;
        tavDocument document;
        if (!ReadDocumentLine(line, document)) continue;
        const QString listText = document.StringToList();
        const QStringList paths = document.strImage.split(u'\r', Qt::SkipEmptyParts);
        if (document.ToPril()) {
            // A document without its image has nothing the appendix could name (the schemas want
            // the file of every entry): it is left out, and the remark below names what is missing.
            if (!paths.isEmpty()) {
                // A JPG document of a technical plan goes only into the archive: the appendix is
                // made by the first document it names, so that JPGs alone leave it out.
                if (project.bytProjectType == 1 && document.IsJPG()) {
                    for (const QString& path : paths) CopyAppFile(path, AppFileName(path), 500, false, QString(), true);
                    AddZamech(QStringLiteral("Документ '") + listText +
                              QStringLiteral("' добавлен в архив без ссылки в XML-файле, т.к. выбранная XML-схема не "
                                             "предусматривает документы в формате JPG в составе приложения"));
                } else {
                    if (appendix.isNull()) appendix = tavXML::GetOrAddChild(parent, QStringLiteral("Appendix"));
                    const XmlNode entry = tavXML::SetChildText(appendix, QStringLiteral("AppliedFiles"));
                    tavXML::SetChildText(entry, QStringLiteral("NumberAppendix"), QString::number(++number));
                    tavXML::SetChildText(entry, QStringLiteral("NameAppendix"), document.NameStringToTxt(), 0, 1000);
                    const XmlNode file = tavXML::SetChildText(entry, QStringLiteral("AppliedFile"));
                    // The newest plans take PDF, XML or ZIP; the boundary plans from version 4 on
                    // are not judged, the older documents take PDF.
                    QString formats = QStringLiteral("pdf");
                    if (newest && Servis::IsPlanDocument())
                        formats = NewestPlanFileFormats();
                    else if (project.bytProjectType == 0 && Servis::settings().bytVersionSchema >= 4)
                        formats.clear();
                    const QString name =
                        CopyAppFile(paths.first(), AppFileName(paths.first()), 500, document.blnNotSign, formats);
                    tavXML::SetAttr(file, QStringLiteral("Kind"),
                                    tavXML::Value(newest ? tavZIP::GetAppliedFileKind(name) : QStringLiteral("01")));
                    tavXML::SetAttr(file, QStringLiteral("Name"), tavXML::Value(name), 0, 500);
                    const bool imageWithSignature =
                        paths.size() == 2 && tavZIP::GetExtension(paths[1], true, true) == QStringLiteral("sig");
                    if (paths.size() > 1 && !document.blnToIsh && !imageWithSignature)
                        AddZamech(QStringLiteral("XML-схема допускает только один образ документа. В файл будет "
                                                 "экспортирован первый образ: ") +
                                  listText);
                }
            }
            if (!document.IsImage())
                AddZamech(QStringLiteral("Образ документа '") + listText +
                          QStringLiteral("' не привязан, но количество листов указано как: ") + document.strListov);
        } else if (!document.blnToIsh && document.IsImage()) {
            AddZamech(QStringLiteral("Документ '") + listText +
                      QStringLiteral("' не добавлен в приложение, но его образ указан в проекте"));
        }
    }
    if (newest && appendix.isNull() && documentsText == project.strDocuments)
        // The objects of a technical plan cannot go without their appendix; a boundary plan can.
        AddZamech(QStringLiteral("Отсутствуют документы в составе приложения"),
                  Servis::IsTP() ? Remark::FailsSchema : Remark::Note);
}
