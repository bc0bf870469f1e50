// The document element every registry document quotes its documents with, and the input
// documents of a plan, an inspection act and a map-plan.

#include "registry/export/export_context.h"

#include <QRegularExpression>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/files.h"
#include "common/predicates.h"
#include "common/state.h"
#include "model/records/document.h"
#include "model/model_support.h"
#include "settings/date_texts.h"
#include "settings/xml_helpers.h"

namespace {

QStringList DocumentImagePaths(const QString& images) {
    QStringList paths;
    for (QString p : images.split(u'\r')) {
        p.remove(u'\n');
        if (!p.isEmpty()) paths << p;
    }
    return paths;
}

bool DocumentIsSignature(const QString& path) {
    return tavZIP::GetExtension(tavZIP::GetFileName(path).isEmpty() ? path : tavZIP::GetFileName(path), true, true) ==
           QStringLiteral("sig");
}

// The short text of a document without a kind code of the classifier: its name and number, as
// the list text gives them (whose kind would be the classifier's first).
QString UncodedDocumentText(const tavDocument& document) {
    QStringList parts;
    if (!document.strName.isEmpty()) parts << document.strName;
    if (!document.strNumber.isEmpty()) parts << QStringLiteral("№") + document.strSeries + u' ' + document.strNumber;
    return parts.isEmpty() ? QStringLiteral("без наименования и номера") : parts.join(QStringLiteral(". "));
}

// The end of a remark on a document: the neighbour it belongs to, or its short text.
QString WhoseDocument(const QString& listText, const QString& neighbourName) {
    return neighbourName.isEmpty() ? QStringLiteral(": ") + listText
                                   : QStringLiteral(" в данных смежного землепользователя: ") + neighbourName;
}

}  // namespace

void ExportContext::Document(const tavDocument& document, const XmlNode& parent, const DocumentOptions& o) {
    const bool newNames = IsNewNames();
    const bool plan = Servis::IsPlanDocument();
    const bool mapPlan = Servis::IsKP();
    const QString& p = o.prefix;
    const QString listText = document.StringToList();
    const XmlNode element = tavXML::SetChildText(parent, o.elementName);

    // 1. Kind code: the map-plan schema knows neither of two kinds; they become "other document".
    QString code = document.strCode;
    if (mapPlan && !Servis::IsOpisanieGranic() && !(Servis::IsKPZone() && o.forDeclaration) &&
        (code == QStringLiteral("558268000000") || code == QStringLiteral("558267000000"))) {
        code = QStringLiteral("558502029900");
        if (!o.forDeclaration)
            AddZamech(QStringLiteral("Код документа: '") + document.strName +
                      QStringLiteral("' не предусмотрен схемой MapPlan и заменен на 'Иной документ'"));
    }
    tavXML::SetChildText(element, newNames ? p + QStringLiteral("CodeDocument") : QStringLiteral("Code_Document"),
                         code, 0, 12);
    // Every schema takes the code from its list of twelve-digit codes: an empty or another code
    // is written as it stands and fails it. Said once for the two documents of a map-plan package.
    static const QRegularExpression twelveDigits(QStringLiteral("^\\d{12}$"));
    if (!twelveDigits.match(code.left(12)).hasMatch())
        AddZamechOnce(QStringLiteral("Не установлен код документа") +
                          WhoseDocument(UncodedDocumentText(document), o.neighbourName),
                      Remark::FailsSchema);

    // 2. Name.
    const qint32 nameMax = newNames ? 500 : 255;
    if (!document.strName.isEmpty()) {
        tavXML::SetChildText(element, p + QStringLiteral("Name"), document.strName, 0, nameMax, nullptr, true);
    } else if (o.elementName == QStringLiteral("Title") && mapPlan) {
        tavXML::SetChildText(element, p + QStringLiteral("Name"), Servis::ZoneOrBoundTag() + u'_' + strGUID, 0, 500);
    } else {
        bool notFound = false;
        QString text = tavXSD::CodeToText(tavXSD::dicts().dicDocuments, document.strCode, nullptr, &notFound);
        if (notFound) text.clear();
        tavXML::SetChildText(element, p + QStringLiteral("Name"), text, 0, nameMax, nullptr, true);
    }

    // 3. Series.
    if (o.addSeries)
        tavXML::SetChildText(element, p + QStringLiteral("Series"), document.strSeries, 0, 45, nullptr, true);

    // 4. Number.
    if (mapPlan && o.elementName == QStringLiteral("Title") && Servis::settings().blnSetGUIDasNumberKP) {
        tavXML::SetChildText(element, p + QStringLiteral("Number"), strGUID, 0, 45);
    } else {
        tavXML::SetChildText(element, p + QStringLiteral("Number"), document.strNumber, 0, 45);
        // The schemas of the newer names require a number that is not blank, and a date.
        if (document.strNumber.isEmpty() && newNames)
            AddZamech(QStringLiteral("Не установлен номер документа") + WhoseDocument(listText, o.neighbourName),
                      Remark::FailsSchema);
    }

    // 5. Date of issue.
    if (document.Date1.isValid()) {
        tavXML::SetChildText(element, p + QStringLiteral("Date"), tavXSD::DateToXML(document.Date1));
    } else if (newNames && !(plan && !Servis::IsNewSchema() && !Servis::IsKKR())) {
        AddZamech(QStringLiteral("Не установлена дата выдачи документа: ") + listText, Remark::FailsSchema);
    }

    // 6. Issuing body: outside plan documents, with new names, an empty one is written empty.
    tavXML::SetChildText(element, p + o.issueOrganName, document.strIssueOrgan, 0, nameMax, nullptr,
                         plan || !newNames);
    if (document.strIssueOrgan.isEmpty() && mapPlan)
        AddZamech(QStringLiteral("Не установлена организация, выдавшая документ: ") + listText, Remark::FailsSchema);

    // 7. Images under the older names.
    if (!newNames && !Servis::IsMP() && !Servis::IsKKR() && !document.strImage.isEmpty()) {
        const XmlNode images = tavXML::GetOrAddChild(element, QStringLiteral("Images"));
        for (const QString& path : DocumentImagePaths(document.strImage)) {
            const XmlNode image = tavXML::SetChildText(images, QStringLiteral("Image"));
            tavXML::SetAttr(image, QStringLiteral("Name"), tavXML::Value(CopyAppFile(path, AppFileName(path), 255,
                                                                                     false, QString())),
                            0, 255);
        }
    }

    // 8. Description.
    if (o.addDesc)
        tavXML::SetChildText(element, p + QStringLiteral("Desc"), document.strDesc, 0, newNames ? 1000 : 255, nullptr,
                             true);

    // 9. Applied files.
    if (o.addImage) {
        if (document.strImage.isEmpty() || !(Servis::IsMP() || newNames)) {
            if (Servis::IsAktObsled() && document.strImage.isEmpty() && document.ToPril())
                AddZamech(QStringLiteral("Образ документа '") + listText +
                          QStringLiteral("' не привязан, но количество листов указано как: ") + document.strListov);
        } else if (!(Servis::IsTP() && !IsReq && document.IsJPG())) {
            const XmlNode container = newNames ? element : tavXML::GetOrAddChild(element, QStringLiteral("AppliedFiles"));
            QString fileElement;
            if (o.isAppliedFileNoPDF) {
                fileElement = p + QStringLiteral("AppliedFile");
            } else if (Servis::IsKKR()) {
                fileElement = p + QStringLiteral("AppliedFilePDF");
            } else {
                const bool pdf = plan && !(Servis::IsTP() && Servis::IsNewSchema()) &&
                                 (!Servis::IsMPSchemaAbove4() || o.isAppliedFilePDF);
                fileElement = p + QStringLiteral("AppliedFile") + (pdf ? QStringLiteral("PDF") : QString());
            }
            // The formats the element's schema takes, demanded of the copy: PDF alone of an
            // "AppliedFilePDF" and in the map-plans, PDF, XML or ZIP of the newest plans' own
            // "AppliedFile" (not a request's). Complex works keep theirs unjudged.
            QString formats;
            if (!Servis::IsKKR()) {
                if (fileElement.endsWith(QStringLiteral("PDF")) || mapPlan)
                    formats = QStringLiteral("pdf");
                else if (plan && Servis::IsNewSchema() && !IsReq)
                    formats = NewestPlanFileFormats();
            }
            int written = 0;
            for (const QString& path : DocumentImagePaths(document.strImage)) {
                const bool signature = DocumentIsSignature(path);
                if (newNames && written == 1 && !signature) {
                    AddZamech(QStringLiteral(
                                  "XML-схема допускает только один образ документа. В файл будет экспортирован "
                                  "первый образ: ") +
                              listText);
                    break;
                }
                if (signature) continue;  // it travels with the copy of its image
                const QString name = CopyAppFile(path, AppFileName(path), 500, document.blnNotSign, formats);
                const XmlNode file = tavXML::SetChildText(container, fileElement);
                tavXML::SetAttr(file, QStringLiteral("Kind"), tavXML::Value(tavZIP::GetAppliedFileKind(name)));
                tavXML::SetAttr(file, QStringLiteral("Name"), tavXML::Value(name), 0, 500);
                ++written;
            }
        }
    }

    // 10. Data of a cartographic work.
    const bool noMap = o.noMapBlock || o.forDeclaration || Servis::IsTPPomeshenie() ||
                       (!plan && newNames && !mapPlan);
    if (!noMap) {
        const QString scaleRemark = QStringLiteral("Не указан масштаб картографического произведения документа: ");
        const QString createRemark =
            QStringLiteral("Не указана дата создания картографического произведения документа: ");
        if (plan) {
            if (document.DateCreate.isValid() || model_detail::IsTextFilled(document.strScale) ||
                model_detail::IsTextFilled(document.strKind)) {
                const XmlNode map = tavXML::GetOrAddChild(element, QStringLiteral("AdditionalMap"));
                bool written = false;
                tavXML::SetChildText(map, QStringLiteral("Scale"), document.strScale, 0, 255, &written);
                if (!written) AddZamech(scaleRemark + listText);
                if (!Servis::IsMPSchemaAbove3())
                    tavXML::SetChildText(map, QStringLiteral("Form"), document.strForm, 0, 255, nullptr, true);
                if (document.DateCreate.isValid())
                    tavXML::SetChildText(map, QStringLiteral("DateMap"), tavXSD::DateToXML(document.DateCreate));
                else
                    AddZamech(createRemark + listText);
                if (document.dateUpdate.isValid())
                    tavXML::SetChildText(map, QStringLiteral("DateUpdate"), tavXSD::DateToXML(document.dateUpdate));
            }
        } else if (!mapPlan || document.DateCreate.isValid() || model_detail::IsTextFilled(document.strScale)) {
            const XmlNode map = mapPlan ? tavXML::GetOrAddChild(element, QStringLiteral("AdditionalMap")) : element;
            const bool kindAndForm = !Servis::IsMP() && !Servis::IsKKR() && !mapPlan;
            if (kindAndForm)
                tavXML::SetChildText(map, QStringLiteral("Kind"), document.strKind, 0, 255, nullptr, true);
            bool written = false;
            tavXML::SetChildText(map, QStringLiteral("Scale"), document.strScale, 0, 255, &written, !mapPlan);
            if (mapPlan && !written) AddZamech(scaleRemark + listText);
            if (kindAndForm)
                tavXML::SetChildText(map, QStringLiteral("Form"), document.strForm, 0, 255, nullptr, true);
            if (document.DateCreate.isValid())
                tavXML::SetChildText(map, TagName(QStringLiteral("Date_Create")),
                                     tavXSD::DateToXML(document.DateCreate));
            else if (mapPlan)
                AddZamech(createRemark + listText);
            if (document.dateUpdate.isValid())
                tavXML::SetChildText(map, TagName(QStringLiteral("Date_Update")),
                                     tavXSD::DateToXML(document.dateUpdate));
            else if (mapPlan)
                AddZamech(QStringLiteral("Не указана дата обновления картографического произведения документа: ") +
                          listText);
        }
    }

    // 11. Source of publication.
    if (o.addSourcePublication)
        tavXML::SetChildText(element, QStringLiteral("SourcePublication"), document.strSourcePublication, 0, 255,
                             nullptr, true);
}

bool ExportContext::ReadDocumentLine(const QString& line, tavDocument& document) {
    try {
        document.Import(QString(line).remove(u'\n'));
        return true;
    } catch (const AppError& e) {
        QString shown = line.left(60);
        shown.replace(u'\t', u' ');
        AddZamech(QStringLiteral("Документ «") + shown.trimmed() + QStringLiteral("» не прочитан и не записан: ") +
                  e.description());
        return false;
    }
}

bool ExportContext::AddDocuments(const XmlNode& parent, const QString& documentsText, bool addSourcePublication,
                                 const QString& prefix, bool forDeclaration, bool mainENK, bool isAppliedFilePDF) {
    const QString whose = Servis::IsTPENK() && !mainENK ? QStringLiteral("контура") : QStringLiteral("проекта");
    if (documentsText.isEmpty()) {
        // The input data of a plan hold their documents first and cannot go without them.
        if (Servis::IsPlanDocument())
            AddZamech(QStringLiteral("Отсутствуют исходные документы в данных ") + whose, Remark::FailsSchema);
        return false;
    }
    DocumentOptions o;
    o.prefix = prefix;
    o.addImage = true;
    o.addSeries = true;
    o.addDesc = true;
    o.addSourcePublication = addSourcePublication;
    o.forDeclaration = forDeclaration;
    o.isAppliedFilePDF = isAppliedFilePDF;
    o.isAppliedFileNoPDF = Servis::IsKKR();
    XmlNode documents;
    bool any = false;
    for (const QString& line : documentsText.split(u'\r')) {
        if (!model_detail::IsTextFilled(line)) continue;
        tavDocument document;
        if (!ReadDocumentLine(line, document)) continue;
        if (!IsDocToIsh(document, forDeclaration)) continue;
        if (!any) documents = tavXML::GetOrAddChild(parent, QStringLiteral("Documents"));
        any = true;
        Document(document, documents, o);
    }
    if (!any)
        AddZamech(QStringLiteral("У всех документов в данных ") + whose +
                  QStringLiteral(" отключен экспорт в исходные данные"));
    return any;
}

bool ExportContext::IsDocToIsh(const tavDocument& document, bool forDeclaration) {
    const QString listText = document.StringToList();
    if (forDeclaration) {
        if (!document.blnToDeclaration) return false;
        if (!document.IsImage())
            AddZamech(QStringLiteral("В данных документа '") + listText + QStringLiteral("' обязательно наличие образа"), Remark::FailsSchema);
        return true;
    }
    if (document.blnToIsh) return true;
    if (!Servis::IsKP() && !Servis::IsAktObsled()) return false;
    if (document.ToPril()) return true;
    if (!document.blnToDeclaration && document.IsImage())
        AddZamech(QStringLiteral("Документ '") + listText +
                  QStringLiteral("' не добавлен в приложение, но его образ указан в проекте"));
    return false;
}
