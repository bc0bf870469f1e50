// One real-estate object of a technical plan or of complex works: its element chosen by the
// context, its identification, assignation, name and characteristics, then its address, contours,
// readiness or permitted uses, premises, plans, parts, the composition of a complex, the heights
// and the crossing points; an entry of a complex ends with its own input data, survey,
// conclusion, graphic part and appendix.

#include "registry/export/export_context.h"
#include "registry/export/export_image_hints.h"

#include "common/cadastral_numbers.h"
#include "common/formulas.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "model/buildings/flat.h"
#include "model/model_support.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "settings/xml_helpers.h"

namespace {

// A height text of a block ("+12,3", "-3,0") as a number; 0 for "-" or any other text.
double OksHeight(QString text) {
    text.remove(u'+');
    double value = 0;
    if (!Servis::TryStrToDbl(text.trimmed(), value)) return 0;
    return value;
}

}  // namespace

void ExportContext::AddOKSNumber(const XmlNode& element, const tavPolygon& contour, bool asAttribute) {
    bool ok = false;
    const QString number = Servis::TestKNFormat(contour.ChKN, Servis::KNParcel, ok);
    if (asAttribute)
        tavXML::SetAttr(element, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
    else
        tavXML::SetChildText(element, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
    if (!ok) AddZamech(QStringLiteral("Некорректный кадастровый номер объекта недвижимости: ") + contour.Name, Remark::FailsSchema);
}

void ExportContext::AddOKS(const XmlNode& parent, std::shared_ptr<tavOKS>& block, const PolygonList* contours,
                           const std::shared_ptr<tavPolygon>& contour, QString tag, bool apartHouse, bool noContours,
                           bool complexCall, qint32 blockIndex) {
    using model_detail::IsTextFilled;
    const Servis::Project& project = Servis::project();
    if (!contour) {
        AddZamech(QStringLiteral("Не найден объект недвижимости в списке контуров для ОКС: '") +
                  (block ? block->KNorObozn() : QString()) + u'\'');
        return;
    }
    const tavPolygon& p = *contour;
    const bool kkr = Servis::IsKKR();
    const bool linear = Servis::IsConditionalLinearPart();
    const bool entry = Servis::IsTPENK() && !complexCall && !kkr;
    bool errorObject = false;

    // ---- The object's element.
    XmlNode object;
    XmlNode entryElement;
    if (entry) {
        bytObjectType = p.IsEntryENKbuilding() ? 0 : 1;
        bytVidRabot = project.bytCodeTypeTP == 2 ? 2 : p.IsObr() ? 0 : 1;
        entryElement = tavXML::SetChildText(parent, QStringLiteral("EntryENK"));
        const XmlNode package = tavXML::GetOrAddChild(entryElement, QStringLiteral("Package"));
        tag = bytObjectType == 0 ? QStringLiteral("Building") : QStringLiteral("Construction");
        if (bytVidRabot == 2) {
            const XmlNode sub = tavXML::GetOrAddChild(package, QStringLiteral("SubEntryUnifiedComplex"));
            object = tavXML::SetChildText(sub, bytObjectType == 0 ? QStringLiteral("SubBuildings")
                                                                  : QStringLiteral("SubConstructions"));
        } else {
            object = tavXML::SetChildText(package, (p.IsObr() ? QStringLiteral("New") : QStringLiteral("Exist")) + tag);
        }
    } else if (kkr) {
        errorObject = !p.IsObr() && p.IsSpecifyParcelApproximal;
        object = tavXML::SetChildText(parent, errorObject ? QStringLiteral("CadastralErrorOKS")
                                                          : QStringLiteral("ExistNewObjectRealty"));
    } else {
        bytObjectType = project.bytTipTP;
        bytVidRabot = project.bytCodeTypeTP;
        if (linear)
            object = tavXML::SetChildText(parent, bytVidRabot == 0 ? QStringLiteral("NewConditionalPart")
                                                                   : QStringLiteral("ExistConditionalPart"));
        else
            object = bytVidRabot != 0 ? parent : tavXML::SetChildText(parent, QStringLiteral("New") + tag);
    }
    const quint8 kind = bytObjectType;
    const quint8 works = bytVidRabot;

    if (works == 2 && !kkr) {
        // Formation of parts: the number and the parts alone.
        if (complexCall) {
            bool ok = false;
            tavXML::SetChildText(object, QStringLiteral("CadastralNumberUnifiedComplex"),
                                 tavXML::Value(Servis::TestKNFormat(p.ChKN, Servis::KNParcel, ok)), 0, 40);
            if (!ok) AddZamech(QStringLiteral("Некорректный кадастровый номер единого недвижимого комплекса"));
            if (project.collOKS)
                for (std::shared_ptr<tavOKS> other : *project.collOKS)
                    if (other && other->FirstPolygon) AddSubs(object, other, nullptr, true);
        } else {
            AddOKSNumber(object, p, false);
            AddSubs(object, block, nullptr, false);
        }
    } else {
        AddOKSIdentification(object, block, p, tag, works, kind, errorObject, entry);
        AddOKSBody(object, block, contours, contour, apartHouse, noContours, complexCall, errorObject);
    }
    if (entry) AddOKSEntryDocuments(entryElement, block, p, blockIndex);
}

void ExportContext::AddOKSIdentification(const XmlNode& object, const std::shared_ptr<tavOKS>& block,
                                         const tavPolygon& p, const QString& tag, quint8 works, quint8 kind,
                                         bool errorObject, bool isEntry) {
    using model_detail::IsTextFilled;
    const bool kkr = Servis::IsKKR();
    const bool newSchema = Servis::IsNewSchema();
    const bool linear = Servis::IsConditionalLinearPart();
    const QString& name = p.Name;

    if (kkr && !errorObject) {
        if (p.IsObr()) {
            tavXML::SetChildText(object, QStringLiteral("Definition"), tavXML::Value(p.OboznT(true, false, false)), 0, 50);
        } else {
            AddOKSNumber(object, p, false);
        }
        tavXML::SetChildText(object, QStringLiteral("ObjectType"), tavXML::Value(Servis::OKSKindCode(quint8(p.TP))));
    } else {
        if (works != 0 || kkr) AddOKSNumber(object, p, true);
        if (!kkr && block) {
            if (linear) {
                tavXML::SetChildText(object, QStringLiteral("CadastralRegion"),
                                     tavXML::Value(block->collRegions.isEmpty() ? QString() : block->collRegions.Item(1)),
                                     0, 2);
            } else if (newSchema && (kind == 1 || kind == 2 || kind == 3 || kind == 5) && block->IsMultiRegions()) {
                const XmlNode regions = tavXML::GetOrAddChild(object, QStringLiteral("CadastralRegions"));
                for (const QString& region : block->collRegions)
                    tavXML::SetChildText(regions, QStringLiteral("CadastralRegion"), tavXML::Value(region), 0, 2);
            }
        }
    }
    if (!linear) AddCadastralBlocks(object, p.Kvartal, QStringLiteral("в данных контура: ") + name);
    if (!errorObject) {
        if (!linear) AddObjectRealty(object, p.OldNumbersOKS, QString(), false, false, false, QString());
        AddProvidingPass(p.Parent_CadastralNumbers, object, QStringLiteral("ParentCadastralNumbers"), true,
                         QStringLiteral(" участка на котором расположен ОКС"));
    }
    if (linear || kkr) return;

    if (isEntry && Servis::project().PolENK)
        AddProvidingPass(Servis::project().PolENK->ChKN, object, QStringLiteral("OtherParentCadastralNumbers"), true,
                         QStringLiteral(" Единого недвижимого комплекса"));
    if (works == 0) {
        // A stored empty code is no choice, as "-" is; a blank row of the number list no number.
        const bool prevFilled = HasNumbers(p.Cad_Number_Prev);
        if (IsTextFilled(p.Method)) {
            tavXML::SetChildText(object, QStringLiteral("Method"), tavXML::Value(p.Method), 0, 1);
            if (!prevFilled)
                AddZamech(QStringLiteral("При указании способа образования ОКС: '") + name +
                          QStringLiteral("' необходимо добавить кадастровые номера исходных объектов в данных контура"));
        } else if (prevFilled) {
            AddZamech(QStringLiteral("При указании исходных кадастровых номеров ОКС: '") + name +
                      QStringLiteral("' необходимо выбрать способ образования в данных контура"));
        }
        AddProvidingPass(p.Cad_Number_Prev, object, QStringLiteral("PrevCadastralNumbers"), true,
                         QStringLiteral(" (предыдущий)"));
    }

    // Assignation.
    if (kind == 0) {
        if (!IsTextFilled(p.Assignation_Code)) {
            if (works == 0) AddZamech(QStringLiteral("Не указано назначение объекта ") + name, Remark::FailsSchema);
        } else {
            QString code = p.Assignation_Code;
            if (code == QStringLiteral("204005000000")) {
                code = QStringLiteral("204001000000");
                AddZamech(QStringLiteral("Назначение объекта: ") + name +
                          QStringLiteral(" изменено на 'Нежилое', в связи с ограничением XML-схемы"));
            } else if (!newSchema && code == QStringLiteral("204004000000")) {
                code = QStringLiteral("204002000000");
                AddZamech(QStringLiteral("Назначение объекта: ") + name +
                          QStringLiteral(" изменено на 'Жилой дом', в связи с ограничением XML-схемы"));
            }
            tavXML::SetChildText(object, QStringLiteral("Assignation") + tag, tavXML::Value(code), 0, 12);
        }
    } else {
        AddAssignationName(p, object);
    }
}

void ExportContext::AddOKSBody(const XmlNode& object, std::shared_ptr<tavOKS>& block, const PolygonList* contours,
                               const std::shared_ptr<tavPolygon>& contour, bool apartHouse, bool noContours,
                               bool complexCall, bool errorObject) {
    using model_detail::IsTextFilled;
    const tavPolygon& p = *contour;
    const bool kkr = Servis::IsKKR();
    const bool newSchema = Servis::IsNewSchema();
    const bool linear = Servis::IsConditionalLinearPart();
    const bool unfinished = Servis::IsTPONS();
    const quint8 kind = bytObjectType;
    const quint8 works = bytVidRabot;

    // ---- Name and characteristics (technical plan only).
    if (!linear && !kkr) {
        if (kind == 0 || kind == 1 || newSchema)
            AddConstructionName(p, object);
        else if (unfinished && IsTextFilled(p.Construction_Name))
            AddZamech(QStringLiteral("Наименование объекта не может экспортировано в файл, в связи с ограничением XML-схемы"));
        if (!complexCall) {
            if (kind == 0 || kind == 1) {
                if (kind == 0) AddElementsConstruct(p, object);
                AddExploitationChar(p, object);
                AddFloors(p, object);
            }
            if (kind != 0) {
                if (p.IsKeyParameters())
                    AddKeyParameters(p, object, true);
                else if ((kind == 1 || kind == 3) && works == 0)
                    AddZamech(QStringLiteral("Не установлены характеристики сооружения в данных контура: ") + p.Name);
            } else {
                AddAreaOKS(object, p.Area);
            }
        }
    }

    // ---- Address.
    if (!linear && !errorObject) {
        QString prefix;
        if (newSchema && kind != 0 && !kkr) {
            if (!block || block->collLocations.isEmpty()) {
                if (Servis::IsTPPostanovka()) AddZamech(QStringLiteral("Не установлен адрес ") + p.Name, Remark::FailsSchema);
            } else {
                const XmlNode locations = tavXML::GetOrAddChild(object, QStringLiteral("Locations"));
                for (const std::shared_ptr<tavAddress>& address : block->collLocations)
                    if (address) Location(*address, locations, p.Name, QStringLiteral("Address"), prefix, QString(), false,
                                          false, false, true);
            }
        } else if (const std::shared_ptr<tavAddress> address = p.AddresOrProject()) {
            Location(*address, object, p.Name, QStringLiteral("Address"), prefix, QString(), false, false, false, true);
        }
    }

    // ---- Contours.
    if (!complexCall) {
        if (noContours) {
            if (works != 0 && !kkr)
                AddZamech(QStringLiteral("В XML-файл не включены координаты характерных точек из-за отсутствия контуров c "
                                         "графической составляющей"));
            else
                AddZamech((kkr ? QStringLiteral("О") : QStringLiteral("При постановке на учет о")) +
                          QStringLiteral("бязательно наличие контуров ОКС c графической составляющей (координатами)"));
        } else if (block && block->IsOKSmk() && (newSchema || kkr)) {
            AddOKSContours(object, *block);
        } else {
            std::shared_ptr<tavPolygon> first = contour;
            AddEntitySpatial(first, object, contours, kkr && block && !block->IsObr(), true);
        }
    }

    // ---- Readiness or permitted uses, premises and plans.
    if (!complexCall && !linear) {
        if (kkr) {
            AddNote(p, object);
        } else if (unfinished) {
            AddDegreeReadiness(object, p);
        } else {
            AddObjectPermittedUses(p.UtilizationTP, object);
        }
        if (!kkr && newSchema) {
            if (!(unfinished || works != 0 || apartHouse || (kind == 0 && p.IsLivingBuilding()))) {
                collFlats = FlatList();
                collMM = FlatList();
                Servis::GetFlatsColl(p.Flats, collFlats);
                Servis::GetFlatsColl(p.MM, collMM);
                collMMContours = Servis::GetMMColl(&collMM, block.get());
                if (!collFlats.isEmpty()) AddFlat(object, false, true);
                if (!collMM.isEmpty()) AddFlat(object, true, true);
            }
            AddPlans(object, p);
        } else if (!kkr && p.SubLevels.size() > 15) {
            blnPlansOnlyApp = true;
        }
    }

    // ---- Parts.
    if (!unfinished && !complexCall && !kkr) AddSubs(object, block, nullptr, false);

    if (!newSchema || kkr) return;
    if (complexCall) {
        AddCompositionENK(object);
        return;
    }
    // ---- Heights and crossing points.
    if (!block) return;
    bool heights = false;
    block->KalkMaxMinH(heights);
    if (heights) {
        const XmlNode element = tavXML::GetOrAddChild(object, QStringLiteral("MaximumDepthHeight"));
        tavXML::SetChildText(element, QStringLiteral("Depth"), tavXML::Value(FormatNumber(OksHeight(block->Hmin()), 1)), 0, 23);
        tavXML::SetChildText(element, QStringLiteral("Height"), tavXML::Value(FormatNumber(OksHeight(block->Hmax()), 1)), 0,
                             23);
    }
    if (block->IsKNcross()) {
        const XmlNode points = tavXML::GetOrAddChild(object, QStringLiteral("IntersectionPoints"));
        const bool several = block->collPolygonsON.Count() > 1;
        for (const std::shared_ptr<tavPolygon>& c : block->collPolygonsON) {
            qsizetype index = 0;
            if (!c || !c->IsKNcross(true, true, index)) continue;
            const XmlNode point = tavXML::SetChildText(points, QStringLiteral("IntersectionPoint"));
            const XmlNode spatial = tavXML::SetChildText(point, QStringLiteral("EntitySpatialIntersection"));
            if (several) {
                if (c->IsObr())
                    tavXML::SetAttr(point, QStringLiteral("Definition"), tavXML::Value(c->TempNumberKontur), 0, 50);
                else
                    tavXML::SetAttr(point, QStringLiteral("NumberRecord"), tavXML::Value(c->TempNumberKonturOnly), 0, 10);
            }
            AddIntersection(spatial, c, 100);
            if (c->IsVnutrKonturs() && c->VnutrKonturs)
                for (const std::shared_ptr<tavPolygon>& inner : *c->VnutrKonturs)
                    if (inner && inner->ToDoc) AddIntersection(spatial, inner, c->Underground);
        }
    }
}

void ExportContext::AddDegreeReadiness(const XmlNode& object, const tavPolygon& p) {
    // The registry's readiness is a whole per cent from 1 to 99: a finished object has none to give.
    const QString text = p.Degree_Readiness.trimmed();
    bool numeric = false;
    const int value = text.toInt(&numeric);
    if (numeric && value > 99) {
        tavXML::SetChildText(object, QStringLiteral("DegreeReadiness"));
        AddZamech(QStringLiteral("Степень готовности в данных контура: '") + p.Name +
                  QStringLiteral("' должна быть меньше 100 процентов"));
        return;
    }
    tavXML::SetChildText(object, QStringLiteral("DegreeReadiness"), tavXML::Value(text), 0, 2);
    if (numeric && value == 0)
        AddZamech(QStringLiteral("Степень готовности в данных контура: '") + p.Name +
                  QStringLiteral("' должна отличаться от ноля процентов"));
}

void ExportContext::AddOKSContours(const XmlNode& object, const tavOKS& block) {
    const bool kkr = Servis::IsKKR();
    const XmlNode list = tavXML::GetOrAddChild(object, QStringLiteral("Contours"));
    for (const std::shared_ptr<tavPolygon>& c : block.collPolygonsON) {
        if (!c || (c->NotIzmerValue() && !c->IsDeleteKonturTP())) continue;
        std::shared_ptr<tavPolygon> target = c;
        XmlNode element;
        if (c->IsObr()) {
            element = tavXML::InsertChildBefore(list, QStringLiteral("NewContour"), QStringLiteral("ExistContour"),
                                                QStringLiteral("DeleteAllBorder"));
            AddEntitySpatial(target, element, nullptr, false, true);
            tavXML::SetAttr(element, QStringLiteral("Definition"), tavXML::Value(c->TempNumberKontur), 0, 50);
            continue;
        }
        if (!kkr && bytVidRabot == 0) {
            AddZamech(QStringLiteral("Контур: '") + c->Name +
                      QStringLiteral("' не экспортирован в файл, т.к. при постановке на учёт допускаются только "
                                     "образуемые объекты"));
            continue;
        }
        if (c->IsDeleteKontur()) {
            if (kkr && c->PolSmegNew()) continue;
            element = tavXML::SetChildText(list, QStringLiteral("DeleteAllBorder"));
            AddEntitySpatial(target, element, nullptr, false, true);
        } else {
            element = tavXML::InsertChildBefore(list, QStringLiteral("ExistContour"), QStringLiteral("DeleteAllBorder"),
                                                QString());
            AddEntitySpatial(target, element, nullptr, kkr, true);
        }
        tavXML::SetAttr(element, QStringLiteral("NumberRecord"), tavXML::Value(c->TempNumberKonturOnly), 0, 10);
    }
}

void ExportContext::AddCompositionENK(const XmlNode& object) {
    const Servis::Project& project = Servis::project();
    if (!project.collOKS) return;
    for (std::shared_ptr<tavOKS> other : *project.collOKS) {
        if (!other) continue;
        AddSubs(object, other, nullptr, true);
        const std::shared_ptr<tavPolygon> first = other->FirstPolygon;
        const bool deleted = project.bytCodeTypeTP == 1 && other->IsUtr();
        if (!deleted && !(first && first->IsInsertEntryENK())) continue;
        const XmlNode composition = tavXML::GetOrAddChild(object, QStringLiteral("CompositionENK"));
        XmlNode x;
        if (deleted) {
            const XmlNode list = tavXML::GetOrAddChild(composition, QStringLiteral("DeletedEntryObjects"));
            x = tavXML::SetChildText(list, QStringLiteral("DeleteEntryObject"));
        } else {
            const XmlNode list = tavXML::GetOrInsertChild(composition, QStringLiteral("InsertEntryObjects"),
                                                          QStringLiteral("DeletedEntryObjects"), QString());
            const XmlNode insert = tavXML::SetChildText(list, QStringLiteral("InsertEntryObject"));
            x = tavXML::GetOrAddChild(insert, first->IsObr() ? QStringLiteral("NewEntryObject")
                                                             : QStringLiteral("ExistEntryObject"));
            tavXML::SetChildText(x, QStringLiteral("ObjectType"), tavXML::Value(first->EntryENKcode()));
        }
        if (first && !first->IsObr()) {
            bool ok = false;
            tavXML::SetChildText(x, QStringLiteral("CadastralNumber"),
                                 tavXML::Value(Servis::TestKNFormat(first->ChKN, Servis::KNParcel, ok)), 0, 40);
            if (!ok) AddZamech(QStringLiteral("Некорректный кадастровый номер объекта недвижимости: ") + first->Name, Remark::FailsSchema);
        }
    }
}

void ExportContext::AddOKSEntryDocuments(const XmlNode& entry, std::shared_ptr<tavOKS>& block, const tavPolygon& p,
                                         qint32 blockIndex) {
    using model_detail::IsTextFilled;
    Input_Data(entry, block ? block->NoKonturs() : true, false, p.Documents, false);
    AddSurvey(entry, blockIndex);
    if (IsTextFilled(p.Conclusion))
        tavXML::SetChildText(entry, QStringLiteral("Conclusion"), tavXML::Value(Servis::FormulaToSymbols(p.Conclusion)), 1);
    const QString n = QString::number(blockIndex);
    AddScheme(entry, p.SchemeGeodesicTP, QStringLiteral("SchemeGeodesicPlotting"), QStringLiteral("geo") + n,
              QStringLiteral("схемы геодезических построений"), false, false, false);
    AddScheme(entry, p.SchemeDispositionTP, QStringLiteral("SchemeDisposition"), QStringLiteral("dis") + n,
              QStringLiteral("схемы расположения"), false, false, false);
    AddScheme(entry, p.DiagramTP, QStringLiteral("DiagramContour"), QStringLiteral("dia") + n, QStringLiteral("чертежа"),
              true, false, false);
    if (!IsTextFilled(p.DiagramTP))
        AddZamech(QStringLiteral("Не добавлен образ чертежа в данных контура: ") + p.Name + ExportImageHints::ContourDrawing(), Remark::FailsSchema);
    AddAppendix(entry, p.Documents);
}
