// The neighbours of one contour of a boundary plan ("RelatedParcels"): the rows of the contour's
// neighbour table are grouped by stretch of boundary and by the adjacent parcel's number, in the
// order of their first occurrence, and each group is written with its right holders.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/records/document.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"
#include "settings/xml_helpers.h"

#include <QHash>

namespace {

using NeighbourPtr = std::shared_ptr<tavSmegnik>;

// The neighbours of one adjacent parcel on one stretch.
struct NeighboursOfNumber {
    QString number;
    QList<NeighbourPtr> neighbours;
};

// One stretch with its adjacent parcels in the order first met; index finds a number's entry.
struct NeighboursOfStretch {
    QString definition;
    QList<NeighboursOfNumber> numbers;
    QHash<QString, qsizetype> index;
};

}  // namespace

struct ExportContext::NeighbourIndex {
    const void* list = nullptr;
    qsizetype count = 0;
    QHash<QString, QList<NeighbourPtr>> byListText;
};

const ExportContext::NeighbourIndex& ExportContext::NeighboursByListText() {
    const auto& neighbours = Servis::project().collSmegniki;
    // Taken again when the project's list is another or has grown or shrunk since.
    if (!neighbourIndex_ || neighbourIndex_->list != &neighbours || neighbourIndex_->count != neighbours.Count()) {
        auto index = std::make_shared<NeighbourIndex>();
        index->list = &neighbours;
        index->count = neighbours.Count();
        for (const NeighbourPtr& neighbour : neighbours)
            if (neighbour) index->byListText[neighbour->NameToList()].append(neighbour);
        neighbourIndex_ = std::move(index);
    }
    return *neighbourIndex_;
}

void ExportContext::AddParcelNeighbours(const tavPolygon& contour, const XmlNode& parent) {
    if (contour.SmegnikiClip.isEmpty()) return;
    const QString& name = contour.Name;
    // The list's entries by their list text, in list order: a table row finds its neighbours
    // without walking the whole list (the list text is composed anew on every call).
    const QHash<QString, QList<NeighbourPtr>>& byListText = NeighboursByListText().byListText;

    QList<NeighboursOfStretch> stretches;
    QHash<QString, qsizetype> stretchIndex;
    for (const QString& row : contour.SmegnikiClip.split(u'\r')) {
        const QStringList fields = QString(row).remove(u'\n').split(u'\t');
        if (fields.size() < 3 || fields[2].isEmpty()) continue;
        const QString first = Servis::TextBeforeBracket(fields[0]);
        const QString last = Servis::TextBeforeBracket(fields[1]);
        const auto checkPoint = [&](const QString& point) {
            if (contour.FindTochka(point, true, true) == 0)
                AddZamech(QStringLiteral("Точка '") + point + QStringLiteral("' участка '") + name +
                          QStringLiteral("', указанная в данных смежников, не найдена в контуре"));
        };
        checkPoint(first);
        if (!last.isEmpty()) checkPoint(last);
        const QString definition = last.isEmpty() ? first : first + QStringLiteral(" - ") + last;

        const auto found = byListText.constFind(fields[2]);
        const bool listed = found != byListText.constEnd();
        for (const NeighbourPtr& neighbour : listed ? *found : QList<NeighbourPtr>()) {
            bool valid = false;
            const QString number = Servis::TestKNFormat(neighbour->KN, Servis::KNParcel, valid);
            // Established boundaries and neighbours without a number are no related parcels.
            if (neighbour->GZK || !model_detail::IsTextFilled(number)) continue;
            if (!valid) {
                AddZamech(QStringLiteral("Некорректный кадастровый номер '") + number +
                          QStringLiteral("' участка, смежного с '") + name + u'\'');
                continue;
            }
            auto s = stretchIndex.constFind(definition);
            if (s == stretchIndex.constEnd()) {
                stretches.append(NeighboursOfStretch{definition, {}, {}});
                s = stretchIndex.insert(definition, stretches.size() - 1);
            }
            NeighboursOfStretch& stretch = stretches[*s];
            auto n = stretch.index.constFind(number);
            if (n == stretch.index.constEnd()) {
                stretch.numbers.append(NeighboursOfNumber{number, {}});
                n = stretch.index.insert(number, stretch.numbers.size() - 1);
            }
            stretch.numbers[*n].neighbours.append(neighbour);
            break;
        }
        // A row whose neighbour is no longer in the list: the stretch goes into the document
        // without that neighbour, and the remark says so.
        if (!listed)
            AddZamech(QStringLiteral("Участок '") + name + QStringLiteral("', часть границы '") + definition +
                      QStringLiteral("': Указанный смежник «") + fields[2] +
                      QStringLiteral("» не найден в списке, сведения о нем в документ не включены"));
    }
    if (stretches.isEmpty()) return;

    const bool newest = Servis::IsNewSchema();
    const QString numberName = TagName(QStringLiteral("Cadastral_Number"));
    const XmlNode related = tavXML::GetOrAddChild(parent, QStringLiteral("RelatedParcels"));
    for (const NeighboursOfStretch& stretch : stretches) {
        const XmlNode stretchElement = tavXML::SetChildText(related, QStringLiteral("ParcelNeighbours"));
        tavXML::SetChildText(stretchElement, QStringLiteral("Definition"), stretch.definition);
        for (const NeighboursOfNumber& group : stretch.numbers) {
            const QString about = group.number + QStringLiteral("', смежного с '") + name + u'\'';
            XmlNode owners;
            for (qsizetype j = 0; j < group.neighbours.size(); ++j) {
                const tavSmegnik& neighbour = *group.neighbours[j];
                // A new kind of right begins a new entry of the same parcel.
                const bool newRun = j == 0 || neighbour.VidPrava != group.neighbours[j - 1]->VidPrava;
                if (newRun) {
                    const XmlNode entry = tavXML::SetChildText(stretchElement, QStringLiteral("ParcelNeighbour"));
                    tavXML::SetChildText(entry, numberName, group.number);
                    owners = tavXML::SetChildText(entry, QStringLiteral("OwnerNeighbours"));
                    bool written = false;
                    tavXML::SetChildText(owners, QStringLiteral("NameRight"), neighbour.VidPrava, 0, 255, &written);
                    if (!written) AddZamech(QStringLiteral("Не установлен вид права участка '") + about, Remark::FailsSchema);
                }
                const XmlNode owner = tavXML::SetChildText(owners, QStringLiteral("OwnerNeighbour"));
                bool written = false;
                tavXML::SetChildText(owner, QStringLiteral("NameOwner"), neighbour.Name, 0, 0, &written);
                if (!written) AddZamech(QStringLiteral("Не установлено наименование правообладателя участка '") + about);

                const QString noAddress = QStringLiteral("Не установлен адрес для связи с правообладателем участка '") + about;
                if (!newest) {
                    tavXML::SetChildText(owner, QStringLiteral("ContactAddress"), neighbour.Propiska, 1, 4000, &written);
                    if (!written) AddZamech(noAddress);
                } else if (model_detail::IsTextFilled(neighbour.Propiska) || model_detail::IsTextFilled(neighbour.Email)) {
                    const XmlNode contact = tavXML::GetOrAddChild(owner, QStringLiteral("ContactOwner"));
                    tavXML::SetChildText(contact, QStringLiteral("ContactAddress"), neighbour.Propiska, 1, 4000, &written,
                                         true);
                    if (!written) AddZamech(noAddress);
                    tavXML::SetChildText(contact, QStringLiteral("Email"), neighbour.Email, 1, 100, nullptr, true);
                } else {
                    AddZamech(noAddress);
                }

                for (const DocumentPtr& document : neighbour.Documents) {
                    if (!document) continue;
                    DocumentOptions options;
                    options.noMapBlock = true;
                    options.addImage = !Servis::IsPlanDocument();
                    options.addSeries = true;
                    options.addDesc = true;
                    options.neighbourName = neighbour.Name;
                    Document(*document, tavXML::GetOrAddChild(owner, QStringLiteral("Documents")), options);
                }
            }
        }
    }
}
