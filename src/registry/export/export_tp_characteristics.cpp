// The characteristics of a building, construction, premises or parking space in a technical plan:
// previous cadastral numbers of premises, wall materials, the year of commissioning or of
// completion, floors, key parameters of an object and of a part, the name by assignation, the
// construction's name and the object's permitted uses. Each writer reports what is missing and
// writes what it has.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/dictionaries.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/text.h"
#include "model/buildings/flat.h"
#include "model/buildings/key_parameter.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"
#include "model/buildings/sub.h"
#include "settings/xml_helpers.h"

namespace {

// The whole-number codes of key parameters: extension and volume; the others take one decimal.
int CharacteristicsDigits(const QString& code) {
    return code == QStringLiteral("01") || code == QStringLiteral("03") ? 0 : 1;
}

// The CR rows of a text, trimmed; empty rows kept out.
QStringList CharacteristicsRows(const QString& text) {
    QStringList rows;
    for (const QString& row : text.split(u'\r')) {
        const QString trimmed = row.trimmed();
        if (!trimmed.isEmpty()) rows << trimmed;
    }
    return rows;
}

}  // namespace

void ExportContext::AddPrevCadastralNumbers(const XmlNode& parent, const tavFlat& flat) {
    if (flat.strCad_Number_Prev_Flat.size() <= 1) return;
    const QStringList rows = CharacteristicsRows(flat.strCad_Number_Prev_Flat);
    if (rows.isEmpty()) return;
    const XmlNode list = tavXML::GetOrAddChild(parent, QStringLiteral("PrevCadastralNumbers"));
    const QString word = flat.IsMM ? QStringLiteral("машино-места") : QStringLiteral("помещения");
    for (const QString& row : rows) {
        bool ok = false;
        const QString number = Servis::TestKNFormat(row, Servis::KNParcel, ok);
        tavXML::SetChildText(list, QStringLiteral("CadastralNumber"), number, 0, 40);
        if (ok && number == Servis::RemoveSpaces(flat.strKNflatOKS))
            AddZamech(QStringLiteral("Кадастровый номер здания ") + row +
                      QStringLiteral(" не может являться предыдущим номером ") + word);
        else if (!ok)
            AddZamech(QStringLiteral("Некорректный предыдущий кадастровый номер ") + word + u' ' + row);
    }
}

void ExportContext::AddElementsConstruct(const tavPolygon& contour, const XmlNode& parent) {
    // Blank rows are no materials (an entry row left open in the editor would read as the first one).
    const QStringList materials = CharacteristicsRows(contour.Wall);
    if (contour.Wall.size() <= 1 || materials.isEmpty()) {
        AddZamech(QStringLiteral("Не установлен материал стен в данных контура: '") + contour.Name + u'\'', Remark::FailsSchema);
        return;
    }
    const XmlNode elements = tavXML::GetOrAddChild(parent, TagName(QStringLiteral("Elements_Construct")));
    for (const QString& row : materials) {
        const XmlNode material = tavXML::SetChildText(elements, QStringLiteral("Material"));
        tavXML::SetAttr(material, QStringLiteral("Wall"), tavXML::Value(tavXSD::TextToCode(tavXSD::dicts().dicWall, row)),
                        0, 12);
    }
}

void ExportContext::AddExploitationChar(const tavPolygon& contour, const XmlNode& parent) {
    if (!model_detail::IsTextFilled(contour.YearTP) && bytVidRabot != 0) return;
    const XmlNode element = tavXML::GetOrAddChild(parent, TagName(QStringLiteral("Exploitation_Char")));
    const QString year = Servis::RemoveSpaces(contour.YearTP);
    QString word;
    bool written = false;
    if (contour.YearTPtype == 0 || contour.YearTPtype == 1) {
        word = contour.YearTPtype == 0 ? QStringLiteral("ввода в эксплуатацию") : QStringLiteral("завершения строительства");
        const QString name = TagName(contour.YearTPtype == 0 ? QStringLiteral("Year_Used") : QStringLiteral("Year_Built"));
        tavXML::SetAttr(element, name, tavXML::Value(year), 0, 4);
        written = true;
    }
    // The attribute holds the first four characters; only those are judged.
    const QString judged = written ? year.left(4) : year;
    qint32 value = 0;
    if (!Servis::IsLongText(judged, value, true) || judged.size() > 4)
        AddZamech(QStringLiteral("Год ") + word + QStringLiteral(" в данных контура: '") + contour.Name +
                  QStringLiteral("' указан не верно."));
}

void ExportContext::AddFloors(const tavPolygon& contour, const XmlNode& parent) {
    const bool floors = model_detail::IsTextFilled(contour.floors);
    const bool underground = model_detail::IsTextFilled(contour.Underground_Floors);
    if (!floors && !underground) return;
    const XmlNode element = tavXML::GetOrAddChild(parent, QStringLiteral("Floors"));
    if (floors)
        tavXML::SetAttr(element, QStringLiteral("Floors"), tavXML::Value(contour.floors), 0, 200);
    else
        AddZamech(QStringLiteral("Не указано общее количество этажей в данных контура: '") + contour.Name + u'\'');
    if (underground)
        tavXML::SetAttr(element, TagName(QStringLiteral("Underground_Floors")), tavXML::Value(contour.Underground_Floors),
                        0, 200);
}

void ExportContext::AddKeyParameters(const tavPolygon& contour, const XmlNode& parent, bool wholeObject) {
    if (!wholeObject) {
        AddKeyParameterSub(contour.Key_Parameter_Type, contour.Area, contour.Name, parent, !contour.IsExist());
        return;
    }
    const XmlNode list = tavXML::GetOrAddChild(parent, QStringLiteral("KeyParameters"));
    for (const tavKeyParameter& parameter : contour.KeyParametersToColl()) {
        if (parameter.Value == 0 || !model_detail::IsTextFilled(parameter.Code)) continue;
        const XmlNode element = tavXML::SetChildText(list, TagName(QStringLiteral("Key_Parameter")));
        tavXML::SetAttr(element, QStringLiteral("Type"), tavXML::Value(parameter.Code), 0, 2);
        tavXML::SetAttr(element, QStringLiteral("Value"),
                        tavXML::Value(FormatNumber(parameter.Value, CharacteristicsDigits(parameter.Code))), 0, 22);
    }
}

void ExportContext::AddKeyParameters(const tavSub& part, const XmlNode& parent, bool existing) {
    AddKeyParameterSub(part.Key_Parameter_Type, part.Area, part.Name(), parent, !existing);
}

void ExportContext::AddKeyParameterSub(const QString& type, double area, const QString& name, const XmlNode& parent,
                                       bool newPart) {
    if (!model_detail::IsTextFilled(type) || !(area > 0)) {
        if (bytVidRabot == 0 || newPart) AddZamech(QStringLiteral("Не установлена характеристика части: ") + name, Remark::FailsSchema);
        return;
    }
    const XmlNode element = tavXML::GetOrAddChild(parent, QStringLiteral("KeyParameterSubObject"));
    tavXML::SetAttr(element, QStringLiteral("Type"), tavXML::Value(type), 0, 2);
    if (type == QStringLiteral("02") || type == QStringLiteral("04") || type == QStringLiteral("07"))
        AddZamech(QStringLiteral("Основной характеристика части: '") + name +
                  QStringLiteral("' не может быть глубина или высота"));
    tavXML::SetAttr(element, QStringLiteral("Value"), tavXML::Value(FormatNumber(area, CharacteristicsDigits(type))), 0,
                    22);
}

void ExportContext::AddAssignationName(const tavPolygon& contour, const XmlNode& parent) {
    if (model_detail::IsTextFilled(contour.Assignation_Name))
        tavXML::SetChildText(parent, TagName(QStringLiteral("Assignation_Name")), contour.Assignation_Name, 0, 250);
    else if (bytVidRabot == 0 && bytObjectType == 1)
        AddZamech(QStringLiteral("Не указано назначение сооружения ") + contour.Name);
    else if (bytVidRabot == 0 && bytObjectType == 5)
        AddZamech(QStringLiteral("Не указано назначение в данных единого недвижимого комплекса"), Remark::FailsSchema);
}

void ExportContext::AddConstructionName(const tavPolygon& contour, const XmlNode& parent) {
    tavXML::SetChildText(parent, QStringLiteral("Name"), contour.Construction_Name, 1, 1000, nullptr, true);
}

void ExportContext::AddObjectPermittedUses(const QString& uses, const XmlNode& parent) {
    if (!Servis::IsNewSchema() || !model_detail::IsTextFilled(uses)) return;
    const QStringList rows = CharacteristicsRows(uses);
    if (rows.isEmpty()) return;
    const XmlNode list = tavXML::GetOrAddChild(parent, QStringLiteral("ObjectPermittedUses"));
    for (const QString& row : rows) tavXML::SetChildText(list, QStringLiteral("ObjectPermittedUse"), row, 0, 1000);
}
