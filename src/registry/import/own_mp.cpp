// The program's own boundary plan (MP, older STD_MP) and scheme of parcel layout read back:
// parcels, their contours and parts, neighbours, unified land uses; under "ImportXMLReplaceTP"
// the plan's project data as well.

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "model/point/point.h"
#include "model/neighbours/smegnik.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"
#include "registry/import/own_readers.h"
#include "registry/import/rights_extract.h"
#include "registry/import/source_document.h"
#include "settings/xsd_dictionaries.h"

namespace tavXML {

namespace {

using Pol = std::shared_ptr<tavPolygon>;

// Kinds of parcels and parts as the package names them.
enum ParcelKind : quint8 { kNewParcel = 0, kExistParcel = 1, kChangeParcel = 2, kRelatedParcel = 3, kExistEZ = 4 };
enum PartKind : quint8 { kFormedPart = 0, kExistingPart = 1, kUnchangedPart = 2 };

struct MpReader {
    ImportContext& context;

    QString U(const char* path) const { return StripUnderscore(context, QLatin1String(path)); }

    // Adds the contour under its name unless that name is already a key (the project keeps its
    // own). documentName: the name the document gives a specified or changed parcel (its number);
    // when the project has it, the parcel is not added again under another name.
    static void AddToProject(const Pol& contour, const QString& documentName = QString()) {
        auto& contours = Servis::project().collPolygons;
        if (!documentName.isEmpty() && contours.Exists(documentName)) return;
        if (!contours.Exists(contour->Name)) contours.Add(contour, contour->Name);
    }

    // The name the attribute reader gives a contour of a parcel known by its number.
    QString DocumentName(const XmlNode& parcel, const XmlNode& piece, ParcelKind kind) const {
        if (kind != kExistParcel && kind != kChangeParcel && kind != kExistEZ) return {};
        QString name = parcel.attribute(QStringLiteral("CadastralNumber"));
        if (!piece.isNull() && piece.name() == QStringLiteral("ExistContour"))
            name += QStringLiteral("(") + piece.attribute(U("Number_Record")) + QStringLiteral(")");
        return name;
    }

    static QString AfterLast(const QString& text, QChar separator) {
        const qsizetype at = text.lastIndexOf(separator);
        return at < 0 ? text : text.mid(at + 1);
    }

    static void AppendLine(QString& list, const QString& line) {
        if (!list.isEmpty()) list += QChar(13);
        list += line;
    }

    void ReadRelatedParcels(const XmlNode& element, tavPolygon& contour) {
        const XmlNode related = ExtractNode(element, QStringLiteral("RelatedParcels"));
        for (const XmlNode& stretch : related.childElements()) {
            OwnStep([&] { ReadStretch(stretch, contour); });
        }
    }

    void ReadStretch(const XmlNode& stretch, tavPolygon& contour) {
        const QString definition = ExtractText(stretch, QStringLiteral("Definition"));
        const qsizetype dash = definition.indexOf(QChar(u'-'));
        // Without "-" the whole text is the first point and the last one stays empty.
        const QString first = (dash < 0 ? definition : definition.left(dash)).trimmed();
        const QString last = dash < 0 ? QString() : definition.mid(dash + 1).section(QChar(u'-'), 0, 0).trimmed();
        bool recorded = !contour.IsNameMK();
        if (!recorded) {
            for (const auto& p : *contour.objTochki) {
                const QString name = p->NameFull();
                if ((!first.isEmpty() && name == first) || (!last.isEmpty() && name == last)) {
                    recorded = true;
                    break;
                }
            }
        }
        const bool newest = context.blnNewDocumentSchema;
        for (const XmlNode& neighbour : stretch.childElements(QStringLiteral("ParcelNeighbour"))) {
            const QString number = ExtractText(neighbour, U("Cadastral_Number"));
            const XmlNode owners = ExtractNode(neighbour, QStringLiteral("OwnerNeighbours"));
            if (owners.isNull()) continue;
            const QString right = ExtractText(owners, QStringLiteral("NameRight"));
            for (const XmlNode& owner : owners.childElements(QStringLiteral("OwnerNeighbour"))) {
                OwnStep([&] {
                    auto s = std::make_shared<tavSmegnik>();
                    s->KN = number;
                    s->VidPrava = right;
                    s->Name = ExtractText(owner, QStringLiteral("NameOwner"));
                    const XmlNode contact = newest ? ExtractNode(owner, QStringLiteral("ContactOwner")) : owner;
                    s->Propiska = ExtractText(contact, QStringLiteral("ContactAddress"));
                    s->Email = ExtractText(contact, QStringLiteral("Email"));
                    // The newest plans hold the documents under the owner, the older ones under the neighbour.
                    XmlNode documents = ExtractNode(owner, QStringLiteral("Documents"));
                    if (documents.isNull()) documents = ExtractNode(neighbour, QStringLiteral("Documents"));
                    for (const XmlNode& d : documents.childElements())
                        if (const DocumentPtr doc = ReadDocument(context, d)) s->Documents.Add(doc);
                    SmegnikPtr merged = s;
                    MergeNeighbourSmegnik(merged, *s, false);
                    if (recorded)
                        AppendLine(contour.SmegnikiClip.edit(), first + QChar(9) + last + QChar(9) + merged->NameToList());
                });
            }
        }
    }

    void ReadSchemeZone(const XmlNode& element, tavPolygon& contour) {
        if (!contour.AddressObj) contour.AddressObj = std::make_shared<tavAddress>();
        if (!contour.Harakteristika.isEmpty()) {
            QString& note = contour.AddressObj.Edit().Note;
            note = note.isEmpty() ? contour.Harakteristika.str() : note + QChar(u' ') + contour.Harakteristika;
            contour.Harakteristika.clear();
        }
        const XmlNode zone = ExtractNode(element, QStringLiteral("TerritorialZone"));
        if (zone.isNull()) return;
        contour.IsTerritorialZone = true;
        contour.AccountNumberSchemaParcels = ExtractText(zone, QStringLiteral("AccountNumber"));
        contour.NameZoneSchemaParcels = ExtractText(zone, QStringLiteral("NameZone"));
    }

    void ReadPlanSubParcel(const XmlNode& element, PartKind kind) {
        const QString realtyText = element.attribute(U("SubParcel_Realty")).trimmed().toLower();
        const bool realty = realtyText == QStringLiteral("1") || realtyText == QStringLiteral("true");
        QString base = element.attribute(QStringLiteral("Definition"));
        if (base.isEmpty()) base = element.attribute(U("Number_Record"), QStringLiteral("1"));
        if (base.isEmpty()) base = QStringLiteral("чзу1");
        base = AfterLast(base, QChar(u'/'));
        const XmlNode contours = ExtractNode(element, QStringLiteral("Contours"));
        const QList<XmlNode> pieces = contours.isNull() ? QList<XmlNode>{element} : contours.childElements();
        const bool multi = !contours.isNull();
        qsizetype position = 0;
        for (const XmlNode& piece : pieces) {
            ++position;
            OwnObjectStep(context, [&] {
                SpatialFlags flags;
                flags.partMode = true;
                if (multi) flags.parcelElement = contours;
                Pol contour = ReadEntitySpatial(context, piece, flags);
                if (kind == kUnchangedPart) {
                    contour = std::make_shared<tavPolygon>();
                    contour->SetVirtualCoordinats(true, false);
                    RecordArgs record;
                    record.part = true;
                    if (multi) record.namingElement = contours;
                    ReadParcelRecord(context, piece, *contour, record);
                } else if (!contour) {
                    return;
                }
                const qint32 step = multi ? 2 : 0;
                if (kind == kFormedPart) contour->SetTipPod((realty ? 40 : 50) + step);
                else contour->SetTipPod((realty ? 35 : 45) + step);
                if (kind == kExistingPart) contour->ChUtochn = true;
                OwnStep([&] { ReadEncumbrances(context, element, *contour); });
                QString name = base;
                if (multi) name += QStringLiteral("(") + piece.attribute(QStringLiteral("Number"), QString::number(position)) + QStringLiteral(")");
                contour->SetNameOrObozn(name);
                AddToProject(contour);
            });
        }
    }

    void ReadPlanSubParcels(const XmlNode& element, bool& hasExisting) {
        hasExisting = false;
        for (const XmlNode& part : ExtractNode(element, QStringLiteral("SubParcels")).childElements()) {
            const QString name = part.name();
            if (name == QStringLiteral("FormSubParcel") || name == QStringLiteral("NewSubParcel")) {
                ReadPlanSubParcel(part, kFormedPart);
            } else if (name == QStringLiteral("ExistSubParcel")) {
                hasExisting = true;
                ReadPlanSubParcel(part, kExistingPart);
            } else if (name == QStringLiteral("InvariableSubParcel")) {
                ReadPlanSubParcel(part, kUnchangedPart);
            }
        }
    }

    void ReadPlanSubParcels(const XmlNode& element) {
        bool unused = false;
        ReadPlanSubParcels(element, unused);
    }

    void ReadEZComposition(const XmlNode& element, const XmlNode& ezParcels, const Pol& ez) {
        for (const XmlNode& entry : ExtractNode(ezParcels, U("Composition_EZ/InsertEntryParcels"))
                                        .childElements(QStringLiteral("InsertEntryParcel"))) {
            OwnStep([&] {
                const Pol c = ReadPlanParcel(ExtractNode(entry, QStringLiteral("NewEntryParcel")), kNewParcel, false, false);
                if (c && ez) AppendLine(ez->EZins.edit(), c->Obozn(false, true, false, false));
            });
        }
        for (const XmlNode& entry : ExtractNode(ezParcels, U("Composition_EZ/DeleteEntryParcels"))
                                        .childElements(QStringLiteral("DeleteEntryParcel"))) {
            if (ez) AppendLine(ez->EZdel.edit(), entry.attribute(QStringLiteral("CadastralNumber")));
        }
        OwnStep([&] { ReadPlanSubParcels(ezParcels); });
        if (ez) OwnStep([&] { ReadRelatedParcels(ezParcels, *ez); });
        for (const XmlNode& entry : ExtractNode(element, QStringLiteral("ExistEZEntryParcels"))
                                        .childElements(QStringLiteral("ExistEZEntryParcel"))) {
            OwnStep([&] {
                const Pol c = ReadPlanParcel(entry, kExistParcel, false, true);
                if (c && ez) c->EZparent = ez->OboznT(true, false, false);
            });
        }
    }

    Pol ReadPlanParcel(const XmlNode& element, ParcelKind kind, bool withZone, bool ezEntry) {
        if (element.isNull()) return nullptr;
        const XmlNode contours = ExtractNode(element, QStringLiteral("Contours"));
        Pol result;
        if (contours.isNull()) {
            Pol contour;
            if (kind == kExistEZ) {
                const XmlNode ezParcels = ExtractNode(element, QStringLiteral("ExistEZParcels"));
                SpatialFlags flags;
                flags.ezMode = true;
                OwnObjectStep(context, [&] { contour = ReadEntitySpatial(context, ezParcels, flags); });
                ReadEZComposition(element, ezParcels, contour);
            } else if (kind == kRelatedParcel) {
                const XmlNode border = ExtractNode(element, QStringLiteral("AllBorder"));
                if (!border.isNull()) OwnObjectStep(context, [&] { contour = ReadEntitySpatial(context, border); });
            } else {
                OwnObjectStep(context, [&] { contour = ReadEntitySpatial(context, element); });
            }
            switch (kind) {
            case kNewParcel:
                if (!contour) break;
                contour->SetTipPod(5);
                contour->SetNameOrObozn(AfterLast(element.attribute(QStringLiteral("Definition"), QStringLiteral("ЗУ1")), QChar(u':')));
                if (withZone) ReadSchemeZone(element, *contour);
                // The program's plans carry the neighbours of formed parcels too.
                OwnStep([&] { ReadRelatedParcels(element, *contour); });
                break;
            case kExistParcel:
                if (!contour) break;
                contour->SetTipPod(0);
                OwnStep([&] { ReadRelatedParcels(element, *contour); });
                if (ezEntry && context.blnNamesWithoutUnderscore) contour->KodUch = 3;
                break;
            case kChangeParcel:
                if (!contour) {
                    contour = std::make_shared<tavPolygon>();
                    ReadParcelRecord(context, element, *contour, RecordArgs{});
                }
                contour->SetTipPod(10);
                break;
            case kRelatedParcel:
                if (!contour) break;
                contour->SetTipPod(0);
                {
                    QString name = element.attribute(QStringLiteral("CadastralNumber"));
                    const QString record = element.attribute(QStringLiteral("Number_Record"));
                    if (!record.isEmpty()) name += QStringLiteral("(") + record + QStringLiteral(")");
                    contour->SetNameOrObozn(name);
                }
                break;
            case kExistEZ:
                break;
            }
            if (contour) {
                if (contour->objTochki->Count() == 0) contour->SetVirtualCoordinats(true, false);
                AddToProject(contour, DocumentName(kind == kExistEZ ? ExtractNode(element, QStringLiteral("ExistEZParcels")) : element,
                                                   XmlNode(), kind));
                result = contour;
            }
        } else {
            for (const XmlNode& piece : contours.childElements()) {
                OwnObjectStep(context, [&] {
                    SpatialFlags flags;
                    flags.parcelElement = element;
                    const Pol contour = ReadEntitySpatial(context, piece, flags);
                    if (!contour) return;
                    switch (kind) {
                    case kNewParcel:
                        contour->SetTipPod(7);
                        contour->SetNameOrObozn(AfterLast(piece.attribute(QStringLiteral("Definition")), QChar(u':')));
                        if (withZone) ReadSchemeZone(element, *contour);
                        ReadRelatedParcels(element, *contour);
                        break;
                    case kExistParcel:
                        contour->SetTipPod(2);
                        ReadRelatedParcels(element, *contour);
                        break;
                    case kChangeParcel: contour->SetTipPod(12); break;
                    case kRelatedParcel: contour->SetTipPod(2); break;
                    case kExistEZ: break;
                    }
                    if (contour->objTochki->Count() == 0) contour->SetVirtualCoordinats(true, false);
                    AddToProject(contour, DocumentName(element, piece, kind));
                });
            }
        }
        OwnStep([&] { ReadPlanSubParcels(element); });
        return result;
    }

    void ReadSpecifyParcelApproximal(const XmlNode& element) {
        const XmlNode first = element.firstChildElement();
        if (first.name() == QStringLiteral("ExistParcel")) ReadPlanParcel(first, kExistParcel, false, false);
        else if (first.name() == QStringLiteral("ExistEZ")) ReadPlanParcel(first, kExistEZ, false, false);
    }
};

// The boundary plan's kind of works for a method code; 255 for a code that changes nothing.
quint8 MpWorksKind(int method, bool hasExistingPart) {
    switch (method) {
    case 0: return 8;
    case 1: return 4;
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    case 5: return 6;
    case 6: return 0;
    case 7: return 12;
    case 207: return hasExistingPart ? 11 : 7;
    case 210: return 10;
    default: return 255;
    }
}

void MpTakeProjectData(ImportContext& context, const XmlNode& root, int method, bool hasExistingPart) {
    auto& project = Servis::project();
    project.bytProjectType = 0;
    const quint8 works = MpWorksKind(method, hasExistingPart);
    if (works != 255) project.bytVidRabot = works;
    OwnStep([&] { ReadGeneralCadastralWorks(context, root); });
    OwnStep([&] { ReadCoordSystem(context, root); });
    OwnStep([&] { ReadInputData(context, root); });
    OwnStep([&] { project.strPZ = ExtractText(root, QStringLiteral("Conclusion")); });
    const QString& ns = context.strNsDocument;
    const std::pair<const char*, QString*> schemes[] = {
        {"SchemeGeodesicPlotting", &project.strSchemeGeodesicPlotting},
        {"SchemeDisposition", &project.strSchemeDispositionParcels},
        {"DiagramParcelsSubParcels", &project.strDiagramParcelsSubParcels},
        {"AgreementDocument", &project.strAgreementDocument},
    };
    for (const auto& scheme : schemes) {
        // Plain names: clang 14 cannot capture a structured binding in a lambda.
        const char* name = scheme.first;
        QString* target = scheme.second;
        OwnStep([&] {
            const QString files = ReadSchemeFiles(context, ExtractNode(root, ns + QLatin1String(name)));
            if (!files.isEmpty()) *target = files;
        });
    }
    for (const XmlNode& scheme : ExtractNode(root, QStringLiteral("NodalPointSchemes")).childElements()) {
        OwnStep([&] {
            DocumentPtr record;
            if (!ReadAppliedFile(context, scheme, record, QStringLiteral("AppliedFile"), 1, true)) return;
            QString& list = project.strNodalPointSchemes;
            if (!list.isEmpty()) list += QChar(13);
            list += record->strImage + QChar(9) + scheme.attribute(QStringLiteral("Definition"));
        });
    }
    OwnStep([&] { ReadAppendix(context, root); });
    OwnStep([] { tavXSD::LoadDictionaries(255, 255, 255); });
    if (tavImportEGRN::SetProjectTypeHook()) OwnStep([] { tavImportEGRN::SetProjectTypeHook()(); });
}

}  // namespace

void ImportBoundaryPlan(const platform::XmlDocument& dom, ImportContext& context) {
    context.blnOwnDocument = true;
    const bool replace = OwnOption(QStringLiteral("ImportXMLReplaceTP"));
    const XmlNode root = OwnRoot(dom, context);
    if (root.isNull()) return;
    // The newer names without "_" come with the root "MP" or a version above 4.
    if (root.name() == QStringLiteral("MP")) context.blnNamesWithoutUnderscore = true;
    const quint8 version = OwnVersion(root);
    if (version > 4) context.blnNamesWithoutUnderscore = true;
    if (version >= 8) context.blnNewDocumentSchema = true;
    MpReader reader{context};
    int method = 0;
    bool hasExistingPart = false;
    for (const XmlNode& child : ExtractNode(root, QStringLiteral("Package")).childElements()) {
        const QString name = child.name();
        if (name == QStringLiteral("FormParcels")) {
            for (const XmlNode& parcel : child.childElements()) {
                const QString n = parcel.name();
                if (n == QStringLiteral("NewParcel")) reader.ReadPlanParcel(parcel, kNewParcel, false, false);
                else if (n == QStringLiteral("ChangeParcel")) reader.ReadPlanParcel(parcel, kChangeParcel, false, false);
                else if (n == QStringLiteral("SpecifyRelatedParcel")) reader.ReadPlanParcel(parcel, kRelatedParcel, false, false);
            }
            bool ok = false;
            const int m = child.attribute(QStringLiteral("Method")).trimmed().toInt(&ok);
            method = ok ? m : 0;
        } else if (name == QStringLiteral("SpecifyParcel")) {
            for (const XmlNode& parcel : child.childElements()) {
                const QString n = parcel.name();
                if (n == QStringLiteral("ExistParcel")) reader.ReadPlanParcel(parcel, kExistParcel, false, false);
                else if (n == QStringLiteral("ExistEZ")) reader.ReadPlanParcel(parcel, kExistEZ, false, false);
                else if (n == QStringLiteral("SpecifyRelatedParcel")) reader.ReadPlanParcel(parcel, kRelatedParcel, false, false);
                else if (n == QStringLiteral("SpecifyParcelApproximal")) reader.ReadSpecifyParcelApproximal(parcel);
            }
        } else if (name == QStringLiteral("NewSubParcel") || name == QStringLiteral("SubParcels")) {
            if (context.blnNamesWithoutUnderscore) reader.ReadPlanSubParcels(child.parent(), hasExistingPart);
            else reader.ReadPlanSubParcel(child, kFormedPart);
            method = 207;
        } else if (name == QStringLiteral("SpecifyParcelsApproximal")) {
            for (const XmlNode& parcel : child.childElements()) reader.ReadSpecifyParcelApproximal(parcel);
            method = 210;
        }
    }
    if (replace) MpTakeProjectData(context, root, method, hasExistingPart);
}

void ImportSchemaParcels(const platform::XmlDocument& dom, ImportContext& context) {
    context.blnOwnDocument = true;
    const XmlNode root = OwnRoot(dom, context);
    MpReader reader{context};
    for (const XmlNode& parcel : ExtractNode(root, QStringLiteral("NewParcels")).childElements())
        reader.ReadPlanParcel(parcel, kNewParcel, true, false);
    OwnStep([&] { ReadSourceDocument(dom, context, QStringLiteral("558502029900"), false); });
}

}  // namespace tavXML
