// Levels and floor plans of a technical plan: where a part, premises or parking space lies on the
// levels of its building (its position, the level's number and type, the plan images of the
// level) and the building's own list of floor plans. Plan images are copied into the document's
// "App" folder as JPG; a missing image, scale or number is reported and the rest still written.

#include "registry/export/export_context.h"

#include <QRegularExpression>

#include "common/predicates.h"
#include "model/buildings/level.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "settings/xml_helpers.h"

namespace {

// The levels of a level text; blank and "-" texts hold none.
LevelList LevelsOfText(const QString& text) {
    if (!model_detail::IsTextFilled(text)) return {};
    return Servis::GetLevelsColl(text);
}

}  // namespace

void ExportContext::AddLevels(const QString& levels, const XmlNode& parent, const QString& label, bool isParkingSpace,
                              const QString& planLabel) {
    LevelList list = LevelsOfText(levels);
    const bool newSchema = Servis::IsNewSchema();
    if (list.isEmpty() && ((bytObjectType == 4 && (newSchema || bytVidRabot == 0 || bytVidRabot == 1)) ||
                           (newSchema && (bytObjectType == 0 || bytObjectType == 1)))) {
        AddZamech(QStringLiteral("Не установлено расположение ") + label, Remark::FailsSchema);
        // One empty level, so that the position is still written (and its missing number reported).
        list.Add(std::make_shared<tavLevel>());
    }
    XmlNode levelsElement;
    for (qsizetype i = 1; i <= list.Count(); ++i) {
        const tavLevel& level = *list.Item(i);
        if (list.Count() == 1 && (level.strType == QStringLiteral("17") || level.strType == QStringLiteral("01")) &&
            !model_detail::IsTextFilled(level.strNumber)) {
            AddPosition(level, parent, planLabel);
            continue;
        }
        XmlNode element;
        if (isParkingSpace) {
            if (i > 1) {
                AddZamech(QStringLiteral("У машино-места может быть только один уровень на плане этажа"));
                break;
            }
            element = tavXML::SetChildText(parent, QStringLiteral("Level"));
        } else {
            if (i == 1) levelsElement = tavXML::SetChildText(parent, QStringLiteral("Levels"));
            element = tavXML::SetChildText(levelsElement, QStringLiteral("Level"));
        }
        AddPosition(level, element, planLabel);
        AddLevelAttributes(element, level, true);
    }
}

void ExportContext::AddPosition(const tavLevel& level, const XmlNode& element, const QString& planLabel) {
    const XmlNode position = tavXML::GetOrAddChild(element, QStringLiteral("Position"));
    if (!level.strPlans.isEmpty()) {
        const XmlNode plans = tavXML::GetOrAddChild(position, QStringLiteral("Plans"));
        bool written = false;
        int missing = 0;
        for (const QString& entry : level.strPlans.split(u'\r')) {
            const QStringList fields = entry.split(u'\t');
            if (!fields.first().isEmpty()) {
                const XmlNode plan = tavXML::SetChildText(plans, QStringLiteral("Plan"));
                AddPlanImage(plan, fields, level);
                blnPlanWritten = true;
                written = true;
            } else {
                ++missing;
            }
        }
        // Said once the entries are gone through: the list of plans left without any plan fails
        // the schema.
        for (int i = 0; i < missing; ++i)
            AddZamech(QStringLiteral("Не установлен образ плана уровня: ") + level.StringToList() +
                          (planLabel.isEmpty() ? QString() : QStringLiteral(". ") + planLabel),
                      written ? Remark::Note : Remark::FailsSchema);
    }
    // Written empty, which the schema's pattern refuses.
    tavXML::SetAttr(position, TagName(QStringLiteral("Number_OnPlan")), tavXML::Value(level.strNumberOnPlan), 0, 200,
                    true);
    if (level.strNumberOnPlan.isEmpty())
        AddZamech(QStringLiteral("Не установлен номер на плане уровня: ") + level.StringToList(), Remark::FailsSchema);
}

void ExportContext::AddLevelAttributes(const XmlNode& element, const tavLevel& level, bool numberRequired) {
    tavXML::SetAttr(element, QStringLiteral("Number"), tavXML::Value(level.strNumber), 0, 200, numberRequired);
    if (level.strNumber.isEmpty() && numberRequired)
        AddZamech(QStringLiteral("Не установлен номер этажа для уровня: '") + level.TypeText() +
                  QStringLiteral(", номер на плане: ") + level.strNumberOnPlan + u'\'');
    tavXML::SetAttr(element, QStringLiteral("Type"), tavXML::Value(level.strType), 0, 2);
}

void ExportContext::AddPlanImage(const XmlNode& plan, const QStringList& entry, const tavLevel& level) {
    const QString path = entry.value(0);
    const QString name = CopyAppFile(path, AppFileName(path), 1000, false, QStringLiteral("JPG"));
    tavXML::SetAttr(plan, QStringLiteral("Name"), tavXML::Value(name), 0, 500);
    if (!model_detail::IsTextFilled(path))
        AddZamech(QStringLiteral("Не установлен образ плана уровня: ") + level.StringToList());
    const QString scale = entry.value(1);
    tavXML::SetAttr(plan, QStringLiteral("Scale"), tavXML::Value(scale));
    // The schema takes "1:" and digits, of any size.
    static const QRegularExpression schemaScale(QStringLiteral("^1:[0-9]+$"));
    if (!TestScale(scale))
        AddZamech(QStringLiteral("Масштаб плана '") + path + QStringLiteral("' задан не корректно"),
                  schemaScale.match(scale).hasMatch() ? Remark::Note : Remark::FailsSchema);
}

void ExportContext::AddPlans(const XmlNode& parent, const tavPolygon& contour) {
    const QString& text = contour.SubLevels;
    LevelList levels;
    if (text.size() > 13) levels = LevelsOfText(text);
    for (const auto& level : levels) {
        const XmlNode plans = tavXML::GetOrAddChild(parent, QStringLiteral("Plans"));
        // A plan without its image is written all the same, without the name the schema requires.
        const XmlNode plan = tavXML::SetChildText(plans, QStringLiteral("Plan"));
        if (level->strPlans.isEmpty()) {
            AddZamech(QStringLiteral("Не установлен образ плана уровня: ") + level->StringToList(), Remark::FailsSchema);
            continue;
        }
        const QStringList entries = level->strPlans.split(u'\r');
        const QStringList first = entries.first().split(u'\t');
        if (!first.first().isEmpty()) {
            AddPlanImage(plan, first, *level);
            if (model_detail::IsTextFilled(level->strNumber)) AddLevelAttributes(plan, *level, false);
        } else {
            AddZamech(QStringLiteral("Не установлен образ плана уровня: ") + level->StringToList(), Remark::FailsSchema);
        }
        if (entries.size() > 1)
            AddZamech(QStringLiteral("Для одного уровня плана этажа может быть добавлен только один образ документа: ") +
                      level->StringToList());
    }
    if (levels.isEmpty() && (bytVidRabot == 0 || bytVidRabot == 1) && !Servis::IsTPONS())
        AddZamech(QStringLiteral("Не добавлены планы этажей (объекта недвижмости) в данных контура: ") + contour.Name, Remark::FailsSchema);
}
