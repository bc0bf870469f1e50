// The parcel checks of boundary plans, survey projects and complex works: every parcel of the
// document and every ceasing one against the registry, and the formed parcels as a whole against
// their source parcels.

#include <QtMath>

#include "common/cadastral_numbers.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/documents/doc_contours.h"
#include "model/land_use/land_use.h"
#include "model/services/old_data.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"
#include "online/checks_support.h"
#include "online/rosreestr.h"

using namespace online::checks;

namespace {

// A value the parcels of one side should share: the first filled one becomes the reference,
// any later one that differs from it marks the side.
struct Shared {
    QString reference;
    bool differs = false;
    void Feed(const QString& value) {
        if (!tavOffice::IsTextFilled(reference)) reference = value;
        else if (value != reference) differs = true;
    }
};

QString CleanUse(const tavLandUse* use) {
    return Servis::CleanString(use ? use->strIspolz : QString(), 0, true, true, false);
}

// Areas summed from registry values carry binary noise: two sums are equal to the hundredth.
bool SameSum(double a, double b) { return qRound64(a * 100) == qRound64(b * 100); }

}  // namespace

void tavRosreestr::CheckParcels(QString& status, QObject* label) {
    VedMP::CollectDocContours(false, false);
    const Servis::Project& p = Servis::project();
    const quint8 works = p.bytVidRabot;
    const bool compared = works <= 2;

    double sumFormed = 0;
    OrderedCollection<QString> sources;
    Shared useFormed, catFormed;

    // Copies: the pauses between requests let window events run.
    const PolygonList parcels = *p.collPolygonsDoc;
    const PolygonList ceasingParcels = *p.collPolygonsUtr;
    for (const auto& parcel : parcels) {
        if (Stopped() || blnCancel) break;
        const Title title = ParcelTitle(*parcel, false);
        if (!Servis::IsPM()) CheckKvartal(status, label, parcel, nullptr, QStringLiteral("-"), false);
        if (parcel->IsObr()) {
            if (CheckPrev(status, label, parcel, nullptr, QStringLiteral("-"), false).Count() > 0 &&
                parcel->IsVnutrKontursToDoc())
                AddRemark(status, title,
                          QStringLiteral("Найденные исходные участки могут быть расположены в пределах внутренних "
                                         "контуров образуемого участка"));
            CheckAccessParcels(status, label, parcel);
            if (compared) {
                sumFormed += parcel->TAVtoDocMK(0);
                for (const QString& number : Lines(parcel->prev)) sources.TryAdd(number, number);
                useFormed.Feed(CleanUse(parcel->LandUseOrProject().get()));
                catFormed.Feed(parcel->CategoryCode());
            }
        } else {
            QString number = parcel->Obozn(true);
            CheckNumber(number, kParcelKind, status, title, QStringLiteral("земельного участка"), false, false);
            std::shared_ptr<tavPolygon> record;
            QString report;
            qint32 kind = 1;
            if (GetInfoKN(parcel->Obozn(true), record, false, report, false, false, kind) && record) {
                if ((record->KodUch == 3 || record->KodUch == 4) && parcel->KodUch == record->KodUch)
                    AddRemark(status, title,
                              QStringLiteral("Наименование участка в данных контура, на вкладке ") +
                                  Quoted(QStringLiteral("Прочее")) + QStringLiteral(" выбрано некорректно"));
                if (parcel->IsUtochn()) {
                    if (record->IsTochkiInPolygon() && !Servis::IsMPChasti()) {
                        PolygonList old;
                        bool hasOld = false;
                        std::shared_ptr<tavPolygon> matched;
                        if (!Servis::AddPolygonWithOldData(parcel, old, true, hasOld, matched, true))
                            AddRemark(status, title,
                                      QStringLiteral("Координаты участка присутствуют в ЕГРН, но в проекте не найдены "
                                                     "прекращающие существование контуры для него"));
                    }
                    if (record->Area != 0 && record->Area != parcel->AreaInGKN)
                        AddRemark(status, title,
                                  QStringLiteral("Площадь участка по сведениям ЕГРН: ") + Servis::NumText(record->Area) +
                                      QStringLiteral("кв.м., не соответствует площади, указанной в данных контура: ") +
                                      Servis::NumText(parcel->AreaInGKN) + QStringLiteral("кв.м."));
                }
            }
        }
        OrderedCollection<QString> known;
        GetOKSonUch(status, label, parcel, known, false);
        CheckNeighbours(status, label, parcel);
    }

    for (const auto& ceasing : ceasingParcels) {
        if (Stopped() || blnCancel) break;
        QString number = ceasing->Obozn(true);
        CheckNumber(number, kParcelKind, status, ParcelTitle(*ceasing, false),
                    QStringLiteral("прекращающего существование земельного участка"), false, false);
        if (compared || works == 12) {
            OrderedCollection<QString> known;
            GetOKSonUch(status, label, ceasing, known, false);
        }
    }
    if (!compared) return;

    double sumSource = 0;
    Shared useSource, catSource;
    bool allSources = true;
    for (const QString& number : sources) {
        std::shared_ptr<tavPolygon> record;
        QString report;
        qint32 kind = 1;
        if (!GetInfoKN(number, record, false, report, false, false, kind) || !record) {
            allSources = false;
            break;
        }
        sumSource += record->Area;
        useSource.Feed(CleanUse(record->LandUse.get()));
        catSource.Feed(record->CategoryCode());
    }

    const QString use = QStringLiteral("Вид разрешенного использования по документам");
    const QString category = QStringLiteral("Категория земель");
    if (useFormed.differs) AddRemark(status, use, QStringLiteral("Разное разрешенное использование образуемых участков"));
    if (catFormed.differs) AddRemark(status, category, QStringLiteral("Разная категория земель образуемых участков"));
    if (!allSources) {
        AddRemark(status, QStringLiteral("Проверка исходных участков"),
                  QStringLiteral("Не удалось получить информацию о всех исходных участках"));
        return;
    }
    if (useSource.differs) AddRemark(status, use, QStringLiteral("Отличается разрешенное использование исходных участков"));
    if (!useFormed.differs && !useSource.differs && useSource.reference != useFormed.reference)
        AddRemark(status, use,
                  QStringLiteral("Разрешенное использование образуемых участков отличается от разрешенного "
                                 "использования исходных"));
    if (catSource.differs) AddRemark(status, category, QStringLiteral("Разная категория земель исходных участков"));
    if (!catFormed.differs && !catSource.differs && catSource.reference != catFormed.reference)
        AddRemark(status, category, QStringLiteral("Категория земель образуемых участков отличается от категории исходных"));
    if (!SameSum(sumSource, sumFormed))
        AddRemark(status, QStringLiteral("Проверка суммы площадей участков"),
                  QStringLiteral("Сумма площадей образуемых участков: ") + Servis::NumText(sumFormed) +
                      QStringLiteral("кв.м. отличается от суммы площадей исходных: ") + Servis::NumText(sumSource) +
                      QStringLiteral("кв.м."));
}

void tavRosreestr::CheckAccessParcels(QString& status, QObject* label, const std::shared_ptr<tavPolygon>& parcel) {
    const Title title = ParcelTitle(*parcel, false);
    QStringList keys;
    for (const auto& contour : ContoursOf(parcel, nullptr)) {
        for (QString line : contour->Providing.split(u'\r')) {
            if (!Servis::TestKN(line, Servis::KNParcelOrContour)) continue;
            QString key = Servis::TextBeforeBracket(line);
            if (keys.contains(key)) continue;
            keys << key;
            if (Stopped()) return;
            ShowProgress(label, QStringLiteral("Проверка участка для обеспечения доступа "), key);
            CheckNumber(key, kParcelKind, status, title, QStringLiteral("участка для обеспечения доступа"), true, false);
        }
    }
}

void tavRosreestr::CheckNeighbours(QString& status, QObject* label, const std::shared_ptr<tavPolygon>& parcel) {
    const auto& neighbours = Servis::project().collSmegniki;
    for (const auto& contour : ContoursOf(parcel, nullptr)) {
        const Title title = ParcelTitle(*contour, false);
        if (contour->SmegnikiClip.isEmpty()) continue;
        for (const QString& row : contour->SmegnikiClip.split(u'\r')) {
            // first point, last point, the neighbour's list name; a shorter row names no neighbour
            const QStringList cells = row.split(u'\t');
            if (cells.size() < 3) continue;
            const QString& name = cells[2];
            if (name.isEmpty()) continue;
            for (const auto& neighbour : neighbours) {
                if (!neighbour || neighbour->NameToList() != name) continue;
                bool ok = false;
                QString number = Servis::TestKNFormat(neighbour->KN, Servis::KNParcel, ok);
                if (!tavOffice::IsTextFilled(number)) continue;
                if (ok) {
                    if (Stopped() || blnCancel) return;
                    ShowProgress(label, QStringLiteral("Проверка смежного участка "), number);
                    CheckNumber(number, kParcelKind, status, title, QStringLiteral("смежного земельного участка"), true,
                                false);
                } else {
                    AddRemark(status, title, QStringLiteral("Некорректный кадастровый номер смежного участка: ") + Quoted(number));
                }
                break;
            }
        }
    }
}
