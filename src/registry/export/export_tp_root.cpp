// The technical plan document: the root TP (TPLinear for the conditional part of a linear
// structure), the works container of the object, the object blocks with their limits, the
// premises and parking spaces, the general part, input data, survey, conclusion, graphic part and
// appendix, then the remarks, the save and the signature.

#include "registry/export/export_context.h"
#include "registry/export/export_image_hints.h"

#include "common/error.h"
#include "common/files.h"
#include "common/formulas.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "model/records/address.h"
#include "model/buildings/flat.h"
#include "model/model_support.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/documents/vid_rabot_texts.h"
#include "platform/error.h"
#include "settings/xml_helpers.h"

bool ExportContext::tavSaveTPxml(const QString& path) { return tavSaveTPxml03(path); }

bool ExportContext::tavSaveTPxml03(const QString& path) {
    using model_detail::IsTextFilled;
    Servis::Project& project = Servis::project();
    StartDocument();
    blnSubsWritten = false;
    blnPlanWritten = false;
    bytObjectType = project.bytTipTP;
    bytVidRabot = project.bytCodeTypeTP;
    collFlats = FlatList();
    collMM = FlatList();
    collMMContours = PolygonList();
    collDocFlats = OrderedCollection<QString>();
    collDocMM = OrderedCollection<QString>();

    const bool linear = Servis::IsConditionalLinearPart();
    const bool newSchema = Servis::IsNewSchema();
    const bool complex = Servis::IsTPENK();
    const bool premises = bytObjectType == 4;
    const bool parking = bytObjectType == 6;
    // Without a sentence of its own the kind of works is the one the project dialog's "Обновить"
    // composes from the kinds chosen there, as the dialog shows them (composed before the object
    // blocks are built for the document, since it builds them its own way).
    QString reason = project.strVidRabot;
    if (!IsTextFilled(reason)) {
        try {
            reason = Servis::VidRabotTPText(project.bytTipTP, project.bytCodeTypeTP,
                                            project.objAddress ? project.objAddress->StringToTxt() : QString());
        } catch (const AppError&) {
            reason.clear();  // no object to compose it from: the remark below says so
        }
    }

    platform::XmlDocument doc;
    const XmlNode root = doc.setDocumentElement(doc.createElement(linear ? QStringLiteral("TPLinear") : QStringLiteral("TP")));
    tavXML::SetAttr(root, QStringLiteral("GUID"), tavXML::Value(strGUID), 0, 50);
    if (strGUID.isEmpty()) AddZamech(QStringLiteral("Не установлен номер файла экспорта"));
    tavXML::SetAttr(root, QStringLiteral("Version"), tavXML::Value(Servis::GetVersionSchemaTP()), 0, 2);
    AddSoftware(root);

    const QString tag = linear ? QStringLiteral("LinearConstruction") : ObjectTag();
    XmlNode whole;
    XmlNode object;
    if (complex) {
        whole = tavXML::GetOrAddChild(root, QStringLiteral("UnifiedRealEstateComplex"));
        object = tavXML::GetOrAddChild(whole, tag);
    } else if (linear) {
        object = root;
    } else {
        object = tavXML::GetOrAddChild(root, tag);
    }
    const XmlNode package = tavXML::GetOrAddChild(object, QStringLiteral("Package"));
    QString containerName = bytVidRabot == 0 ? QStringLiteral("New") : QStringLiteral("Exist");

    if (!premises) Servis::BuildOKSColl(false, true, false, false);
    std::shared_ptr<tavPolygon> house;
    bool apartHouse = false;
    XmlNode container;
    if (GetApartHouse(house)) {
        container = tavXML::GetOrAddChild(package, QStringLiteral("NewApartHouse"));
        apartHouse = true;
    } else {
        switch (bytVidRabot) {
        case 0: containerName = QStringLiteral("New") + tag + (linear ? QString() : QStringLiteral("s")); break;
        case 1: containerName = QStringLiteral("Exist") + tag; break;
        case 2: containerName = QStringLiteral("Sub") + tag + (complex || linear ? QString() : QStringLiteral("s")); break;
        default: break;
        }
        container = complex && bytVidRabot == 0 ? package : tavXML::GetOrAddChild(package, containerName);
    }
    // The technical plan's schema has no parts of an unfinished object nor of a parking space.
    if (bytVidRabot == 2 && newSchema && (parking || Servis::IsTPONS()))
        AddZamech(QStringLiteral("XML-схема технического плана не предусматривает образование частей ") +
                  (parking ? QStringLiteral("машино-места") : QStringLiteral("объекта незавершенного строительства")));

    const std::shared_ptr<OKSList> blocks = project.collOKS ? project.collOKS : std::make_shared<OKSList>();
    if (complex) {
        std::shared_ptr<tavOKS> complexBlock = project.OKSENK;
        AddOKS(container, complexBlock, nullptr, project.PolENK, tag, false, false, true, 0);
    }

    std::shared_ptr<tavOKS> lastBlock;
    bool noContours = false;
    qint32 objectsWritten = 0;
    if (!premises && !parking) {
        const qint32 count = static_cast<qint32>(blocks->Count());
        for (qint32 d = 1; d <= count; ++d) {
            QString stop;
            if (d > 1) {
                if (bytVidRabot == 0 && apartHouse)
                    stop = QStringLiteral("При постановке на учет многоквартирного дома в файл может быть экспортирован "
                                          "только первый по списку ОКС: '");
                else if (bytVidRabot == 0 && linear)
                    stop = QStringLiteral("В файл условной части сооружения может экспортирован только первый по списку ОКС: '");
                else if (bytVidRabot != 0 && !complex)
                    stop = QStringLiteral("При учете изменений в файл может быть экспортирован только первый по списку ОКС: '");
            }
            if (!stop.isEmpty()) {
                const std::shared_ptr<tavOKS>& first = blocks->Item(1);
                const QString name = first && first->FirstPolygon ? first->FirstPolygon->Name : first ? first->KNorObozn() : QString();
                AddZamech(stop + name + u'\'');
                break;
            }
            std::shared_ptr<tavOKS> block = blocks->Item(d);
            lastBlock = block;
            const std::shared_ptr<tavPolygon> first = block->FirstPolygon;
            noContours = block->NoKonturs();
            if (block->IsUtr()) continue;
            if (complex && first && ((!first->IsObr() && bytVidRabot == 0) || (first->IsObr() && bytVidRabot == 2))) continue;
            XmlNode parent = container;
            if (complex) parent = tavXML::GetOrAddChild(whole, QStringLiteral("EntryUnifiedComplex"));
            AddOKS(parent, block, &block->collPolygonsON, first, tag, apartHouse, noContours, false, d);
            ++objectsWritten;
        }
        // No object of the kind chosen (a boundary plan's parcels, say): the document has neither
        // its object nor the object's graphic part.
        if (objectsWritten == 0)
            AddZamech(complex ? QStringLiteral("В проекте нет ни одного объекта недвижимости, входящего в состав "
                                               "единого недвижимого комплекса (пространственная составляющая файла не "
                                               "заполнена)")
                              : QStringLiteral("В проекте нет ни одного объекта недвижимости выбранного в данных "
                                               "проекта вида (пространственная составляющая файла не заполнена)"), Remark::FailsSchema);
    }

    if (premises || parking || apartHouse) {
        if (apartHouse) {
            Servis::GetFlatsColl(house->Flats, collFlats);
            Servis::GetFlatsColl(house->MM, collMM);
            collMMContours = Servis::GetMMColl(&collMM, lastBlock.get());
        } else if (premises) {
            Servis::GetFlatsColl(project.strFlatsProject, collFlats);
        } else {
            Servis::GetFlatsColl(project.strMMProject, collMM);
            collMMContours = Servis::GetMMColl(&collMM, nullptr);
        }
        if (!collFlats.isEmpty() || !collMM.isEmpty()) {
            if (premises || apartHouse) AddFlat(container, false, apartHouse);
            if (apartHouse && collFlats.isEmpty())
                AddZamech(QStringLiteral("В техническом плане многокваритирного дома должны быть заполнены сведения о "
                                         "помещениях в данных контура"));
            if (newSchema && (parking || apartHouse)) AddFlat(container, true, apartHouse);
        } else {
            AddZamech(QStringLiteral("Данные ") + (parking ? QStringLiteral("машино-мест") : QStringLiteral("помещений")) +
                      QStringLiteral(" не заполнены!"), Remark::FailsSchema);
        }
    }

    bytObjectType = project.bytTipTP;
    bytVidRabot = project.bytCodeTypeTP;

    const XmlNode general = tavXML::GetOrAddChild(object, QStringLiteral("GeneralCadastralWorks"));
    AddContractor(general, -1);
    bool written = false;
    tavXML::SetChildText(general, QStringLiteral("Reason"), tavXML::Value(reason), 1, 4000, &written);
    if (!written) AddZamech(QStringLiteral("Не установлен вид работ в данных проекта"), Remark::FailsSchema);
    AddReasonBlankRemark(reason, QStringLiteral("Технический план"));
    AddClients(general);
    AddDateCadastral(general);

    if (!newSchema && !premises) AddCoordSystems(object);
    Input_Data(object, noContours, false, project.strDocuments, complex);
    if (!(newSchema && noContours) && !(parking && collMMContours.isEmpty()) && !premises) AddSurvey(object, 0);

    // Conclusion: per object, or the project's.
    if (newSchema && !complex && !premises && !parking && project.blnOKSConclusion && blocks->Count() > 1) {
        for (const std::shared_ptr<tavOKS>& block : *blocks) {
            QString text = project.strPZ;
            if (block->FirstPolygon && IsTextFilled(block->FirstPolygon->Conclusion)) text = block->FirstPolygon->Conclusion;
            tavXML::SetChildText(object, QStringLiteral("Conclusion"), tavXML::Value(Servis::FormulaToSymbols(text)));
        }
    } else if (IsTextFilled(project.strPZ)) {
        tavXML::SetChildText(object, QStringLiteral("Conclusion"), tavXML::Value(Servis::FormulaToSymbols(project.strPZ)), 1);
    }

    // Graphic part.
    if (!premises) {
        if (parking) {
            AddScheme(object, project.strSchemeGeodesicTP, QStringLiteral("SchemeGeodesicPlotting"), QStringLiteral("geo"),
                      QStringLiteral("схемы геодезических построений"), false, true, true);
        } else if (complex) {
            AddScheme(object, project.strSchemeDispositionTP, QStringLiteral("SchemeDisposition"), QStringLiteral("disENK"),
                      QStringLiteral("схемы расположения ЕНК"), false, true, true);
        } else {
            const qint32 count = static_cast<qint32>(blocks->Count());
            for (qint32 o = 1; o <= count; ++o) {
                const std::shared_ptr<tavPolygon> first = blocks->Item(o)->FirstPolygon;
                if (!first) continue;
                if (o > 1 && (bytVidRabot != 0 || !newSchema || apartHouse)) {
                    if (!newSchema && (first->IsDiagramTP() || IsTextFilled(first->SchemeDispositionTP) ||
                                       IsTextFilled(first->SchemeGeodesicTP)))
                        AddZamech(QStringLiteral("Выбранная версия XML-схемы предусматривает экспорт только одного образа "
                                                 "каждого документа графической части (первого по списку контура)"));
                    break;
                }
                QString n = count > 1 ? QString::number(o) : QString();
                AddScheme(object, first->SchemeGeodesicTP, QStringLiteral("SchemeGeodesicPlotting"), QStringLiteral("geo") + n,
                          QStringLiteral("схемы геодезических построений"), false, false, newSchema);
                AddScheme(object, first->SchemeDispositionTP, QStringLiteral("SchemeDisposition"), QStringLiteral("dis") + n,
                          QStringLiteral("схемы расположения"), false, false, newSchema);
                if (newSchema || project.bytTipTP != 1) {
                    AddScheme(object, first->DiagramTP, QStringLiteral("DiagramContour"), QStringLiteral("dia") + n,
                              QStringLiteral("чертежа"), true, false, newSchema);
                    if (newSchema && !IsTextFilled(first->DiagramTP))
                        AddZamech(QStringLiteral("Не добавлен образ чертежа в данных контура: ") + first->Name +
                                  ExportImageHints::ContourDrawing(), Remark::FailsSchema);
                } else {
                    if (!n.isEmpty()) n += u'_';
                    AddAppliedFilesJPG(object, first->DiagramTP, QStringLiteral("DiagramContour"), QStringLiteral("dia") + n,
                                       QStringLiteral("чертежа"), true);
                }
            }
        }
    }
    AddAppendix(object, project.strDocuments);

    const QString app = strDirXMLfull + QStringLiteral("/App");
    if (tavZIP::CountFiles(app) == 0) {
        tavZIP::DeleteFolder(app);
        AddZamech(QStringLiteral("Отсутствуют образы документов приложения и графической части") +
                  ExportImageHints::TechnicalPlanImages());
    }
    if (!strPointsDashSKP.isEmpty())
        AddZamech(QStringLiteral("СКП точек: '") + strPointsDashSKP +
                  QStringLiteral("' заменено на СКП контура, т.к. прочерки не допускаются выбранной XML-схемой"));
    if (newSchema) {
        if (blnCsNotFound)
            AddZamech(QStringLiteral("Система координат, указанная в данных проекта (контура), не найдена в настройках") +
                  ExportImageHints::CoordSystemNotFound());
        if (blnCsNoRegion) AddZamech(QStringLiteral("Не указан номер региона в настройках систем координат"));
        if (blnCsNoZone)
            AddZamech(QStringLiteral("Не указан номер зоны картографической проекции в данных проекта (контура)"));
    } else {
        if (blnIshPunktyState)
            AddZamech(QStringLiteral("Сведения о состоянии исходных пунктов не предусмотрены выбранной XML-схемой"));
        if (blnPlansOnlyApp)
            AddZamech(QStringLiteral("В выбранной XML-схемы планы этажей могут быть добавлены только из приложения"));
        AddZamech(QStringLiteral("Выбранная версия XML-схемы не предусматривает сведения, добавленные в состав "
                                 "технического плана с 01.01.2017г."));
    }
    return SaveRootDocument(doc, path);
}

bool ExportContext::SaveRootDocument(platform::XmlDocument& doc, const QString& path) {
    if (!ShowZamech()) return false;
    if (!doc.save(path, RootSaveOptions())) Servis::Raise(Err::PathNotFound, doc.errorText());
    return SignKeptDocument(path, true);
}
