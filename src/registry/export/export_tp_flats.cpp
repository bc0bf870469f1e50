// Premises and car parking spaces of a technical plan: the technical plan of one premises or
// parking space, those of an apartment house being registered, and the premises of a building
// whose works are changes or parts. Each record is described in full (block, numbers, the
// building it lies in, method, purpose, area, address, position, uses, parts, and for a parking
// space the distances to its special marks) or, inside an apartment house, by its cadastral
// number alone when it has one.

#include "registry/export/export_context.h"

#include <QSet>

#include "common/cadastral_numbers.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "model/records/address.h"
#include "model/buildings/flat.h"
#include "model/model_support.h"
#include "model/buildings/oks.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "settings/xml_helpers.h"

namespace {

// A distance as its shortest text with "." ("12.5", not "12.50").
QString FlatsDistanceText(double value) { return Servis::CommaToPoint(Servis::NumText(value)); }

bool FlatsIsNumber(const QString& text) {
    double value = 0;
    return !text.trimmed().isEmpty() && Servis::TryStrToDbl(text.trimmed(), value);
}

}  // namespace

QString ExportContext::FlatKindName(bool isParking, bool genitive) {
    if (isParking) return genitive ? QStringLiteral("машино-места") : QStringLiteral("машино-место");
    return genitive ? QStringLiteral("помещения") : QStringLiteral("помещение");
}

void ExportContext::AddFlat(const XmlNode& parent, bool isParking, bool inHouse) {
    const FlatList& list = isParking ? collMM : collFlats;
    if (list.isEmpty()) return;
    const QString tag = isParking ? QStringLiteral("CarParkingSpace") : QStringLiteral("Flat");
    const QString kind = FlatKindName(isParking, false);
    const QString kinds = FlatKindName(isParking, true);
    const bool newSchema = Servis::IsNewSchema();
    const XmlNode group = inHouse ? tavXML::GetOrAddChild(parent, tag + u's') : parent;

    qsizetype index = 0;
    for (const std::shared_ptr<tavFlat>& record : list) {
        ++index;
        tavFlat& flat = *record;
        XmlNode el = group;
        if (bytVidRabot != 0) {
            if (index > 1) {
                AddZamech(QStringLiteral("При учете изменений в файл может быть экспортировано только первое по списку ") +
                          kind);
                break;
            }
        } else {
            el = tavXML::SetChildText(group, inHouse ? tag : QStringLiteral("New") + tag);
        }
        const QString label = flat.StringToList(false);
        auto writeNumber = [&](bool* valid) {
            bool ok = false;
            const QString number = Servis::TestKNFormat(flat.strKNflat, Servis::KNParcel, ok);
            tavXML::SetChildText(el, QStringLiteral("CadastralNumber"), number, 0, 40);
            if (!ok) AddZamech(QStringLiteral("Некорректный кадастровый номер ") + kinds + QStringLiteral(": ") + label);
            if (valid) *valid = ok;
            return number;
        };

        // Works on parts: the premises' number and its parts only.
        if (bytVidRabot == 2) {
            if (isParking) {
                AddZamech(QStringLiteral("Техплан машино-места не предусматривает сведений о частях"));
            } else {
                writeNumber(nullptr);
                std::shared_ptr<tavOKS> block;
                AddSubs(el, block, &flat, false);
            }
            continue;
        }

        // An existing premises of an apartment house: its number alone, remembered for the input data.
        if (inHouse && model_detail::IsTextFilled(flat.strKNflat)) {
            bool ok = false;
            const QString number = writeNumber(&ok);
            if (ok) (isParking ? collDocMM : collDocFlats).Add(number);
            continue;
        }

        if (!inHouse && (model_detail::IsTextFilled(flat.strKvartal) || bytVidRabot == 0)) {
            bool ok = false;
            const QString block = Servis::TestKNFormat(flat.strKvartal, Servis::KNBlock, ok);
            tavXML::SetChildText(el, QStringLiteral("CadastralBlock"), block, 0, 13);
            if (!ok) AddZamech(QStringLiteral("Некорректный кадастровый квартал ") + kinds + QStringLiteral(": ") + label, Remark::FailsSchema);
        }
        AddObjectRealty(el, flat.strOldNumbersFlat, QString(), false, false, false, QString());

        if (!inHouse) {
            // The building the premises lies in.
            const quint8 way = newSchema ? 0 : flat.bytFlatOKS;
            const bool skip = newSchema && ((Servis::IsTPMM() && !model_detail::IsTextFilled(flat.strKNflatOKS)) ||
                                            (flat.IsRoom() && model_detail::IsTextFilled(flat.strKNroomFlat)));
            if (!skip) {
                const QString located = kind + QStringLiteral(": ") + label;
                if (way == 0) {
                    const bool filled = model_detail::IsTextFilled(flat.strKNflatOKS);
                    if (Servis::IsTPPostanovka() || filled) {
                        const XmlNode parentNumber = tavXML::GetOrAddChild(el, QStringLiteral("ParentCadastralNumber"));
                        if (filled) {
                            bool ok = false;
                            const QString number = Servis::TestKNFormat(flat.strKNflatOKS, Servis::KNParcel, ok);
                            tavXML::SetChildText(parentNumber, QStringLiteral("CadastralNumberOKS"), number, 0, 40, nullptr,
                                                 true);
                            if (!ok) AddZamech(QStringLiteral("Некорректный кадастровый номер здания: ") + label);
                        }
                    }
                    if (!filled && bytVidRabot == 0)
                        AddZamech(QStringLiteral("Не установлен кадастровый номер объекта недвижимости, в котором расположено ") +
                                  located, Remark::FailsSchema);
                } else if (way == 1) {
                    if (!model_detail::IsTextFilled(flat.strOldNumbersFlatOKS)) {
                        if (bytVidRabot == 0)
                            AddZamech(QStringLiteral("Не установлены ранее присвоенные номера объекта недвижимости, в котором расположено ") +
                                      located);
                    } else {
                        const XmlNode parentNumber = tavXML::GetOrAddChild(el, QStringLiteral("ParentCadastralNumber"));
                        AddObjectRealty(parentNumber, flat.strOldNumbersFlatOKS, QStringLiteral("OKS"), false, false,
                                        false, QString());
                    }
                } else if (way == 2) {
                    if (!flat.AddressOKSObj || flat.AddressOKSObj->IsEmpty()) {
                        if (bytVidRabot == 0)
                            AddZamech(QStringLiteral("Не установлен адрес объекта недвижимости, в котором расположено ") +
                                      located, Remark::FailsSchema);
                    } else {
                        const XmlNode parentNumber = tavXML::GetOrAddChild(el, QStringLiteral("ParentCadastralNumber"));
                        QString prefix;
                        Location(*flat.AddressOKSObj, parentNumber, QStringLiteral("здания, в котором расположено ") + kind,
                                 QStringLiteral("Address"), prefix, QString(), false, false, false, true);
                    }
                }
            }
            AddOtherParentENK(el);
            if (flat.IsRoom()) {
                if (model_detail::IsTextFilled(flat.strKNroomFlat)) {
                    const XmlNode parentNumber = tavXML::GetOrAddChild(el, QStringLiteral("ParentCadastralNumber"));
                    bool ok = false;
                    const QString number = Servis::TestKNFormat(flat.strKNroomFlat, Servis::KNParcel, ok);
                    tavXML::SetChildText(parentNumber, QStringLiteral("CadastralNumberFlat"), number, 0, 40);
                    if (!ok)
                        AddZamech(QStringLiteral("Некорректный кадастровый номер квартиры, в котором расположена комната: ") +
                                  label);
                } else if (bytVidRabot == 0) {
                    AddZamech(QStringLiteral("Не установлен кадастровый номер квартиры, в котором расположена комната: ") +
                              label);
                }
            }
        }

        // Method of formation and the source numbers.
        if ((!inHouse || newSchema) && bytVidRabot == 0) {
            const bool sources = model_detail::IsTextFilled(flat.strCad_Number_Prev_Flat);
            // An empty method is no method, as "-" is: the element is optional and left out.
            if (model_detail::IsTextFilled(flat.strMethodFlat) && !inHouse) {
                tavXML::SetChildText(el, QStringLiteral("Method"), flat.strMethodFlat, 0, 1);
                if (!sources)
                    AddZamech(QStringLiteral("При указании способа образования помещения: '") + label +
                              QStringLiteral("' необходимо добавить кадастровые номера исходных помещений"));
            } else if (sources) {
                AddZamech(QStringLiteral("При указании исходных кадастровых номеров помещения: '") + label +
                          QStringLiteral("' необходимо выбрать способ образования помещения"));
            }
            AddPrevCadastralNumbers(el, flat);
        }

        // Purpose and name of a premises.
        if (!isParking) {
            const QString& code = flat.strAssignation_Code_Flat;
            if (code == QStringLiteral("-")) {
                if (bytVidRabot == 0) AddZamech(QStringLiteral("Не указано назначение помещения ") + label);
            } else {
                const XmlNode assignation = tavXML::GetOrAddChild(el, QStringLiteral("Assignation"));
                if (code == QStringLiteral("206001000000")) {
                    tavXML::SetChildText(assignation, QStringLiteral("AssignationCode"), code, 0, 12);
                    if (flat.blnCommon)
                        tavXML::SetChildText(assignation, QStringLiteral("TotalAssets"), QStringLiteral("true"));
                    else if (newSchema && flat.blnAncillary)
                        tavXML::SetChildText(assignation, QStringLiteral("AuxiliaryFlat"), QStringLiteral("true"));
                } else {
                    tavXML::SetChildText(assignation, QStringLiteral("AssignationCode"), QStringLiteral("206002000000"), 0, 12);
                    if (code == QStringLiteral("205001000000") || code == QStringLiteral("205002000000"))
                        tavXML::SetChildText(assignation, QStringLiteral("AssignationType"), code, 0, 12);
                    if (newSchema && model_detail::IsTextFilled(flat.strSpecialTypeFlat))
                        tavXML::SetChildText(assignation, QStringLiteral("SpecialType"), flat.strSpecialTypeFlat, 0, 2);
                }
            }
            if (model_detail::IsTextFilled(flat.strName) && newSchema)
                tavXML::SetChildText(el, QStringLiteral("Name"), flat.strName, 0, 1000);
        }

        if (!inHouse) {
            const double rounded = Servis::RoundBySetting(flat.dblAreaFlat, 1);
            if (rounded == 0 && bytVidRabot != 0) {
                AddZamech(QStringLiteral("Площадь ") + kinds + QStringLiteral(" = 0кв.м., не экспортирована в файл"));
            } else {
                tavXML::SetChildText(el, QStringLiteral("Area"), FormatNumber(flat.dblAreaFlat, 1), 0, 20);
                if (rounded == 0)
                    AddZamech(QStringLiteral("Площадь ") + kinds + QStringLiteral(" должна отличаться от ноля: ") + label, Remark::FailsSchema);
            }
        }

        const AddressPtr address = flat.AddresOrProject();
        if (bytVidRabot == 0 || (address && !address->IsEmpty())) {
            QString prefix;
            const QString room = flat.strAssignation_Code_Flat == QStringLiteral("205002000000") && !isParking
                                     ? flat.strNumberRoom
                                     : QString();
            Location(address ? *address : tavAddress(), el, kinds + QStringLiteral(": ") + label, QStringLiteral("Address"),
                     prefix, room, false, false, false, !inHouse);
        }

        if (inHouse) {
            tavXML::SetChildText(el, QStringLiteral("Area"), FormatNumber(flat.dblAreaFlat, 1), 0, 20);
            if (flat.dblAreaFlat == 0)
                AddZamech(QStringLiteral("Площадь ") + kinds + QStringLiteral(" должна отличаться от ноля: ") + label, Remark::FailsSchema);
        }

        if (!isParking || flat.IsLevels() || inHouse) {
            const XmlNode position = tavXML::GetOrAddChild(el, QStringLiteral("PositionInObject"));
            AddLevels(flat.strLevelsFlat, position, kinds, isParking, label);
        }

        AddObjectPermittedUses(flat.strUtilization, el);

        if (!isParking && !inHouse) {
            std::shared_ptr<tavOKS> block;
            AddSubs(el, block, &flat, false);
        }

        const std::shared_ptr<tavPolygon> contour = flat.PolMM.lock();
        if (isParking && !inHouse && flat.IsPolMM() && contour) {
            const XmlNode location = tavXML::GetOrAddChild(el, QStringLiteral("SpecificLocation"));
            QList<std::shared_ptr<tavTochka>> marks;
            QSet<QString> keysUsed;
            if (flat.strMetki.size() > 2) {
                const auto& markPoints = Servis::project().collMetkiTochki;
                for (const QString& key : flat.strMetki.split(u'\r')) {
                    const std::shared_ptr<tavTochka>* found = markPoints.Find(key);
                    if (!found || !*found) {
                        AddZamech(QStringLiteral("Не найдена спец.метка: '") + key +
                                  QStringLiteral("', указанная в данных машино-места: ") + contour->Name);
                        continue;
                    }
                    const std::shared_ptr<tavTochka>& mark = *found;
                    const XmlNode distances = tavXML::GetOrAddChild(location, QStringLiteral("SpecificMarkDistances"));
                    if (!keysUsed.contains(key.toLower())) {
                        keysUsed.insert(key.toLower());
                        marks << mark;
                    }
                    if (!FlatsIsNumber(mark->Name()))
                        AddZamech(QStringLiteral("Номер спец.метки: '") + key + QStringLiteral("' должен быть числом"));
                    for (const std::shared_ptr<tavTochka>& point : *contour->objTochki) {
                        const XmlNode distance = tavXML::SetChildText(distances, QStringLiteral("SpecificMarkDistance"));
                        tavXML::SetChildText(distance, QStringLiteral("NumberMark"), mark->Name(), 0, 22);
                        tavXML::SetChildText(distance, QStringLiteral("NumberPoint"), point->Name(), 0, 22);
                        tavXML::SetChildText(distance, QStringLiteral("Distance"),
                                             FlatsDistanceText(Zadachi::RasstDirrRound(*mark, *point, true, true)));
                        if (!FlatsIsNumber(point->Name()))
                            AddZamech(QStringLiteral("Номер характерной точки: '") + point->Name() +
                                      QStringLiteral("' машиноместа: '") + contour->Name +
                                      QStringLiteral("' должен быть числом"));
                    }
                }
            } else {
                AddZamech(QStringLiteral("Не указаны спец.метки для машино-места: ") + contour->Name);
            }
            const XmlNode sides = tavXML::GetOrAddChild(location, QStringLiteral("CharacterPointDistances"));
            const qsizetype count = contour->objTochki->Count();
            for (qsizetype i = 1; i <= count; ++i) {
                const QString name = contour->objTochki->Item(i)->Name();
                const XmlNode side = tavXML::SetChildText(sides, QStringLiteral("CharacterPointDistance"));
                tavXML::SetChildText(side, QStringLiteral("NumberPoint1"), name, 0, 22);
                tavXML::SetChildText(side, QStringLiteral("NumberPoint2"), contour->objTochki->Item(i % count + 1)->Name(),
                                     0, 22);
                tavXML::SetChildText(side, QStringLiteral("Distance"), FlatsDistanceText(contour->Rasst(i)));
                if (!FlatsIsNumber(name))
                    AddZamech(QStringLiteral("Номер характерной точки: '") + name + QStringLiteral("' машиноместа: '") +
                              contour->Name + QStringLiteral("' должен быть числом"));
            }
            AddFlatMarksLocation(location, marks, contour, false);
            AddFlatMarksLocation(location, marks, contour, true);
        }

        if (bytVidRabot != 0) {
            bool ok = false;
            const QString number = Servis::TestKNFormat(flat.strKNflat, Servis::KNParcel, ok);
            tavXML::SetAttr(el, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
            if (!ok) AddZamech(QStringLiteral("Некорректный кадастровый номер ") + kinds + QStringLiteral(": ") + label);
        }
        // Its position on the level then lacks the plans the schema requires.
        if (!isParking && !blnPlanWritten)
            AddZamech(QStringLiteral("Не приложен файл образа плана этажа в данных ") + kinds + QStringLiteral(": ") + label,
                      Remark::FailsSchema);
    }
}

void ExportContext::AddOtherParentENK(const XmlNode& element) {
    const std::shared_ptr<tavPolygon>& complex = Servis::project().PolENK;
    if (!Servis::IsTPENK() || !Servis::IsNewSchema() || !complex) return;
    bool ok = false;
    const QString number = Servis::TestKNFormat(complex->ChKN, Servis::KNParcel, ok);
    if (ok) {
        const XmlNode other = tavXML::GetOrAddChild(element, QStringLiteral("OtherParentCadastralNumber"));
        tavXML::SetAttr(other, QStringLiteral("CadastralNumber"), tavXML::Value(number), 0, 40);
    } else if (model_detail::IsTextFilled(complex->ChKN)) {
        AddZamech(QStringLiteral("Некорректный кадастровый номер Единого недвижимого комплекса: ") + complex->ChKN);
    } else {
        AddZamech(QStringLiteral("Не указан кадастровый номер Единого недвижимого комплекса"));
    }
}

void ExportContext::AddFlatMarksLocation(const XmlNode& location, const QList<std::shared_ptr<tavTochka>>& marks,
                                         const std::shared_ptr<tavPolygon>& contour, bool points) {
    XmlNode group;
    XmlNode list;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const tavTochka& mark = *marks[i];
        if (mark.IsNotMetka != points) continue;
        if (group.isNull()) {
            group = tavXML::GetOrAddChild(location, points ? QStringLiteral("ContoursLocationFlat")
                                                           : QStringLiteral("SpecificMarksLocation"));
            list = tavXML::GetOrAddChild(group, points ? QStringLiteral("CharacterPointsFlat") : QStringLiteral("SpecificMarks"));
        }
        const XmlNode element =
            tavXML::SetChildText(list, points ? QStringLiteral("CharacterPointFlat") : QStringLiteral("SpecificMark"));
        const XmlNode ordinate =
            tavXML::GetOrAddChild(element, points ? QStringLiteral("Ordinate") : QStringLiteral("MarkOrdinate"));
        AddOrdinate(contour, mark, ordinate, i + 1, false, true, false, !points);
        tavXML::SetAttr(element, QStringLiteral("TypeUnit"), tavXML::Value(QStringLiteral("Точка")));
    }
    if (!group.isNull()) AddCsCode(group, *contour);
}
