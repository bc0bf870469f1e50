// Parts of land records and realty, key parameters and floors of the newer extracts.

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "model/buildings/level.h"
#include "model/records/record_lists.h"
#include "model/buildings/sub.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/extract_readers.h"

namespace tavImportEGRN {

namespace {

QString PartsText(const XmlNode& from, const QString& path) { return tavXML::ExtractText(from, path); }

// A number of the extract: "" is 0, a text that is no number fails the step.
double PartsNumber(const XmlNode& from, const QString& path) {
    return Servis::StrToDbl(tavXML::ExtractText(from, path, QStringLiteral("0")).trimmed());
}

// Runs one part; a part that fails leaves none of its contours and is counted.
template <class F>
void PartsGuard(ImportContext& context, F&& read) {
    auto& list = Servis::project().collPolygons;
    const qsizetype before = list.Count();
    try {
        read();
    } catch (const AppError&) {
        while (list.Count() > before) list.Remove(list.Count());
        ++context.lngSkippedObjects;
    }
}

// The key parameters of "base_parameters"; set(code, value) per parameter, the entry's first
// only with onlyFirst.
template <class F>
void PartsKeyParameters(const XmlNode& element, bool onlyFirst, F&& set) {
    const XmlNode b = tavXML::ExtractNode(element, QStringLiteral("base_parameters"));
    if (b.isNull()) return;
    for (const XmlNode& g : b.childElements()) {
        for (const XmlNode& k : g.childElements()) {
            set(KeyParameterCode(k.name()), Servis::StrToDbl(k.text().trimmed()));
            if (onlyFirst) break;
        }
    }
}

}  // namespace

QString KeyParameterCode(const QString& elementName) {
    static const char* const names[] = {"extension", "depth", "volume", "height", "area", "built_up_area", "occurence_depth"};
    for (int i = 0; i < 7; ++i)
        if (elementName == QLatin1String(names[i])) return QStringLiteral("0") + QString::number(i + 1);
    return {};
}

void ReadKeyParameters(const XmlNode& element, tavPolygon& target, bool onlyFirst) {
    PartsKeyParameters(element, onlyFirst, [&](const QString& code, double value) {
        if (onlyFirst) {
            target.Area = value;
            target.Key_Parameter_Type = code;
        } else {
            target.KeyParameterAdd(code, value);
        }
    });
}

void ReadKeyParameters(const XmlNode& element, tavSub& target) {
    PartsKeyParameters(element, true, [&](const QString& code, double value) {
        target.Area = value;
        target.Key_Parameter_Type = code;
    });
}

QString ReadFloors(const XmlNode& floors) {
    if (floors.isNull()) return {};
    OrderedCollection<std::shared_ptr<tavLevel>> levels;
    for (const XmlNode& l : floors.childElements()) {
        auto level = std::make_shared<tavLevel>();
        level->strNumber = PartsText(l, QStringLiteral("floor"));
        level->strType = PartsText(l, QStringLiteral("floor_type/code"));
        level->strNumberOnPlan = PartsText(l, QStringLiteral("plan_number"));
        level->strDescription = PartsText(l, QStringLiteral("description"));
        levels.Add(level);
    }
    return Servis::CollToStringCR(levels);
}

void ReadLandParts(ImportContext& context, const XmlNode& record) {
    const XmlNode parts = tavXML::ExtractNode(record, QStringLiteral("object_parts"));
    if (parts.isNull()) return;
    for (const XmlNode& part : parts.childElements()) {
        PartsGuard(context, [&] {
            const QString number = tavXML::ExtractText(part, QStringLiteral("part_number"), QStringLiteral("1"));
            auto c = ReadContours(context, tavXML::ExtractNode(part, QStringLiteral("contours")), number, nullptr, nullptr,
                                  false, true, false);
            if (!c) return;
            c->Area = PartsNumber(part, QStringLiteral("area/value"));
            c->AccountNumber = PartsText(part, QStringLiteral("content_restrictions/reg_numb_border/reg_number"));
            c->Harakteristika = PartsText(part, QStringLiteral("footnote"));
        });
    }
}

void ReadObjectParts(ImportContext& context, const XmlNode& record, tavPolygon& object, quint8 objectKind) {
    const XmlNode parts = tavXML::ExtractNode(record, QStringLiteral("object_parts"));
    if (parts.isNull()) return;
    OrderedCollection<std::shared_ptr<tavSub>> records;
    QString floorsPath;
    if (objectKind == 0 || objectKind == 1) floorsPath = QStringLiteral("location_building/in_build");
    else if (objectKind == 4) floorsPath = QStringLiteral("in_build");
    for (const XmlNode& part : parts.childElements()) {
        PartsGuard(context, [&] {
            const QString number = tavXML::ExtractText(part, QStringLiteral("part_number"), QStringLiteral("1"));
            auto c = ReadContours(context, tavXML::ExtractNode(part, QStringLiteral("location_building/contours")), number,
                                  nullptr, nullptr, false, true, false);
            if (!c) {
                auto s = std::make_shared<tavSub>();
                s->IsObozn2 = true;
                s->Obozn2 = number;
                if (objectKind == 1 || objectKind == 2) ReadKeyParameters(part, *s);
                if (objectKind == 0 || objectKind == 4) s->Area = PartsNumber(part, QStringLiteral("area"));
                const XmlNode floors = floorsPath.isEmpty() ? XmlNode() : tavXML::ExtractNode(part, floorsPath);
                s->Levels = ReadFloors(floors);
                s->Description = PartsText(part, QStringLiteral("footnote"));
                if (s->Description.isEmpty() && !floorsPath.isEmpty())
                    s->Description = PartsText(part, floorsPath + QStringLiteral("/level/description"));
                records.Add(s);
                return;
            }
            if (objectKind != 0) ReadKeyParameters(part, *c, true);
            else c->Area = PartsNumber(part, QStringLiteral("area/value"));
            c->AccountNumber = PartsText(part, QStringLiteral("content_restrictions/reg_numb_border/reg_number"));
            c->Harakteristika = PartsText(part, QStringLiteral("footnote"));
        });
    }
    object.Subs = Servis::CollToString31(records);
}

}  // namespace tavImportEGRN
