// The sections the program's own documents share: general data of the works, coordinate system,
// input data and scheme files.

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "model/records/pribor.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"
#include "registry/import/own_readers.h"
#include "registry/import/source_document.h"
#include "settings/setting_file.h"

namespace tavXML {

namespace {

// Appends a record line to a CR list.
void SectionsAppend(QString& list, const QString& line) {
    if (!list.isEmpty()) list += QChar(13);
    list += line;
}

// A state of a geodetic sign: empty stays empty, an unknown code stays the code.
QString SectionsSignState(const XmlNode& point, const QString& path) {
    const QString code = ExtractText(point, path).trimmed();
    if (code.isEmpty()) return {};
    return tavXSD::CodeToText(tavXSD::dicts().dicNetworkPoints, code, nullptr, nullptr, true);
}

}  // namespace

void OwnStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError&) {
    }
}

void OwnObjectStep(ImportContext& context, const std::function<void()>& step) {
    try {
        ImportStep();
        step();
    } catch (const AppError&) {
        ++context.lngSkippedObjects;
    }
}

bool OwnOption(const QString& key) {
    const QString t = GetSettingXML(QStringLiteral("ImportXML"), key, QStringLiteral("0")).trimmed().toLower();
    if (t == QStringLiteral("true")) return true;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n != 0;
}

quint8 OwnVersion(const XmlNode& root) {
    bool ok = false;
    const int v = root.attribute(QStringLiteral("Version")).trimmed().toInt(&ok);
    return ok && v >= 0 && v <= 255 ? quint8(v) : 0;
}

XmlNode OwnRoot(const platform::XmlDocument& dom, const ImportContext& context) {
    const XmlNode root = dom.documentElement();
    if (root.isNull() || context.strRootName.isEmpty() || root.name() != context.strRootName) return {};
    return root;
}

void ReadGeneralCadastralWorks(ImportContext& context, const XmlNode& holder) {
    auto& project = Servis::project();
    const XmlNode g = ExtractNode(holder, QStringLiteral("GeneralCadastralWorks"));
    OwnStep([&] { project.strPurpose = ExtractText(g, QStringLiteral("Purpose")); });
    OwnStep([&] { project.strVidRabot = ExtractText(g, QStringLiteral("Reason")); });
    OwnStep([&] {
        const QDate date = XmlTextToDate(g.isNull() ? QString() : g.attribute(QStringLiteral("DateCadastral")));
        if (date.isValid()) project.dateCadastral = date;
    });
    for (const XmlNode& client : ExtractNode(g, QStringLiteral("Clients")).childElements())
        OwnStep([&] { AddImportedClient(context, client, false); });
    if (!context.blnNewDocumentSchema) return;
    const XmlNode a = ExtractNode(g, QStringLiteral("Contractor/AgreementCadWork"));
    OwnStep([&] { project.strNomerDogovor = ExtractText(a, QStringLiteral("NumberAgreement")); });
    OwnStep([&] { project.dateDogovor = XmlTextToDate(ExtractText(a, QStringLiteral("DateAgreement"))); });
}

void AddImportedClient(ImportContext& context, const XmlNode& element, bool prefixed) {
    if (element.isNull()) return;
    const ClientPtr client = ReadPerson(context, element, prefixed);
    SectionsAppend(Servis::project().strClients, client->Save());
}

void ReadCoordSystem(ImportContext& context, const XmlNode& holder) {
    if (context.blnNewDocumentSchema) return;
    const XmlNode systems = ExtractNode(holder, QStringLiteral("CoordSystems"));
    if (systems.isNull()) return;
    auto& project = Servis::project();
    const XmlNode first = systems.firstChildElement();
    if (!first.isNull())
        project.strCoordSystemProject = first.attribute(QStringLiteral("Name"), project.strCoordSystemProject);
    Servis::SetCoordSystemProject();
}

void ReadInputData(ImportContext& context, const XmlNode& holder) {
    const XmlNode input = ExtractNode(holder, QStringLiteral("InputData"));
    OwnStep([&] { ReadInputDocuments(context, input); });
    OwnStep([&] { ReadGeodesicBases(context, input); });
    OwnStep([&] { ReadMeansSurvey(context, input); });
}

void ReadInputDocuments(ImportContext& context, const XmlNode& inputData) {
    for (const XmlNode& child : ExtractNode(inputData, QStringLiteral("Documents")).childElements()) {
        OwnStep([&] {
            const DocumentPtr d = ReadDocument(context, child);
            if (!d) return;
            d->strListov = QStringLiteral("0");
            SectionsAppend(Servis::project().strDocuments, d->Save());
        });
    }
}

void ReadGeodesicBases(ImportContext& context, const XmlNode& inputData) {
    auto& project = Servis::project();
    for (const XmlNode& p : ExtractNode(inputData, QStringLiteral("GeodesicBases")).childElements()) {
        auto k = std::make_shared<tavIshPunkt>();
        OwnStep([&] { k->SetName(ExtractText(p, QStringLiteral("PName"))); });
        OwnStep([&] { k->Tip = ExtractText(p, QStringLiteral("PKind")); });
        OwnStep([&] { k->Klass = ExtractText(p, QStringLiteral("PKlass")); });
        // A coordinate that is no number stays 0.
        OwnStep([&] { k->SetX(Servis::StrToDbl(ExtractText(p, QStringLiteral("OrdX")))); });
        OwnStep([&] { k->SetY(Servis::StrToDbl(ExtractText(p, QStringLiteral("OrdY")))); });
        OwnStep([&] { k->ZnakNar = SectionsSignState(p, QStringLiteral("ConditionPoint/OutdoorPoint/NetworkPoints")); });
        OwnStep([&] { k->ZnakCentr = SectionsSignState(p, QStringLiteral("ConditionPoint/CenterPoint/NetworkPoints")); });
        OwnStep([&] { k->Marka = SectionsSignState(p, QStringLiteral("ConditionPoint/Mark/NetworkPoints")); });
        if (!project.objIshPunkty) project.objIshPunkty = std::make_shared<tavIshPunkty>();
        project.objIshPunkty->collIshPunkty.Add(k);
        if (project.dateGeodesicBase.isNull() && context.blnNewDocumentSchema) {
            const XmlNode condition = ExtractNode(p, QStringLiteral("ConditionPoint"));
            if (!condition.isNull()) project.dateGeodesicBase = XmlTextToDate(condition.attribute(QStringLiteral("AsOfDate")));
        }
    }
}

void ReadMeansSurvey(ImportContext&, const XmlNode& inputData) {
    const XmlNode means = ExtractNode(inputData, QStringLiteral("MeansSurvey"));
    if (means.isNull()) return;
    auto& project = Servis::project();
    for (const XmlNode& m : means.childElements()) {
        OwnStep([&] {
            tavPribor pribor;
            pribor.Name = ExtractText(m, QStringLiteral("Name"));
            pribor.Number = ExtractText(m, QStringLiteral("Registration/Number"));
            pribor.Duration = ExtractText(m, QStringLiteral("Registration/Duration"));
            pribor.Certificate_Verification = ExtractText(m, QStringLiteral("CertificateVerification"));
            pribor.blnDefault = true;
            SectionsAppend(project.strPriborProject, pribor.Save());
        });
    }
    project.bytPribor = 1;
}

QString ReadSchemeFiles(ImportContext& context, const XmlNode& scheme) {
    if (scheme.isNull()) return {};
    QStringList rows;
    if (scheme.hasAttribute(QStringLiteral("Name"))) {
        DocumentPtr record;
        if (ReadAppliedFile(context, scheme, record, QString(), 0, false)) rows << record->strImage;
    } else {
        // The newest plans hold a scheme's files in "AppliedFile" children, one row each.
        const QString name = context.strNsDocument + QStringLiteral("AppliedFile");
        for (const XmlNode& file : scheme.childElements(name)) {
            DocumentPtr record;
            if (ReadAppliedFile(context, file, record, QString(), 0, false)) rows << record->strImage;
        }
    }
    return rows.join(QChar(13));
}

}  // namespace tavXML
