// The inspection act: the engineer, the customers, the object inspected (named by the cadastral
// number the project holds in place of the kind-of-works text), the documents used and the
// engineer's conclusion, in the namespaces of the act's schema version.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/text.h"
#include "settings/xml_helpers.h"

bool ExportContext::tavSaveAIxml(const QString& path) {
    const Servis::Project& project = Servis::project();
    StartDocument();
    const bool newSchema = Servis::IsNewSchema();

    platform::XmlDocument doc;
    XmlNode root = doc.setDocumentElement(doc.createElement(QStringLiteral("InspectionAct")));
    const QString urn = QStringLiteral("urn://x-artefacts-rosreestr-ru/");
    if (newSchema) {
        root.setAttribute(QStringLiteral("xmlns"), urn + QStringLiteral("incoming/inspection/2.0.1"));
        root.setAttribute(QStringLiteral("xmlns:CadEng7"), urn + QStringLiteral("commons/complex-types/cadastral-engineer/7.0.1"));
        root.setAttribute(QStringLiteral("xmlns:Doc7"), urn + QStringLiteral("commons/complex-types/document/7.0.1"));
        strNsCadEng = QStringLiteral("CadEng7:");
        strPrefDoc = QStringLiteral("Doc7:");
    } else {
        root.setAttribute(QStringLiteral("xmlns"), urn + QStringLiteral("incoming/inspection/1.0.1"));
        root.setAttribute(QStringLiteral("xmlns:CadEng1"), urn + QStringLiteral("commons/complex-types/cadastral-engineer/1.0.2"));
        root.setAttribute(QStringLiteral("xmlns:Doc1"), urn + QStringLiteral("commons/complex-types/document/1.0.1"));
        strNsCadEng = QStringLiteral("CadEng1:");
        strPrefDoc = QStringLiteral("Doc1:");
    }
    root.setAttribute(QStringLiteral("xmlns:tns"), QStringLiteral("urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"));
    strNsTns = QStringLiteral("tns:");

    AddContractor(root, -1);
    AddClients(root);

    const XmlNode object = tavXML::GetOrAddChild(root, QStringLiteral("Object"));
    bool ok = false;
    const QString number = Servis::TestKNFormat(Servis::CleanString(project.strVidRabot), Servis::KNParcel, ok);
    tavXML::SetChildText(object, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
    if (!ok) AddZamech(QStringLiteral("Некорректный кадастровый номер объекта (в данных проекта)"));
    tavXML::SetChildText(object, QStringLiteral("ObjectType"), tavXML::Value(Servis::OKSKindCode(quint8(255))));
    if (newSchema) {
        if (Servis::IsTPENK())
            AddZamech(QStringLiteral("Акт обследования единого недвижимого комплекса не предусмотрен актуальной XML-схемой"));
        tavXML::SetChildText(object, QStringLiteral("RightRegisteredUnregistered"),
                             tavXML::Value(QString::number(Servis::BoolTo10(project.blnRightInEGRN))));
    }

    AddDocuments(root, project.strDocuments, false, strPrefDoc, false, false, false);
    if (project.strDocuments.isEmpty())
        AddZamech(QStringLiteral("Отсутствуют документы, использованные при подготовке Акта обследования"));
    tavXML::SetChildText(root, QStringLiteral("Conclusion"), tavXML::Value(project.strPZ));

    tavXML::SetAttr(root, QStringLiteral("GUID"), tavXML::Value(strGUID), 0, 50);
    if (strGUID.isEmpty()) AddZamech(QStringLiteral("Не установлен номер файла экспорта"));
    if (!newSchema)
        AddZamech(QStringLiteral("Выбранная версия XML-схемы не предусматривает сведения, добавленные в состав акта "
                                 "обследования с 01.01.2017г."));
    AddSoftware(root);

    const QString app = strDirXMLfull + QStringLiteral("/App");
    if (tavZIP::CountFiles(app) == 0) tavZIP::DeleteFolder(app);
    return SaveRootDocument(doc, path);
}
