// The object checks of technical plans and complex works, the premises check, and the two
// checks relating buildings and parcels through the public map.

#include "common/cadastral_numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/registry_codes.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/buildings/flat.h"
#include "model/buildings/old_number.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "online/checks_support.h"
#include "online/rosreestr.h"

using namespace online::checks;

void tavRosreestr::CheckObjects(QString& status, QObject* label) {
    if (blnCancel) return;
    const Servis::Project& p = Servis::project();
    if (Servis::IsAktObsled()) {
        QString number = Servis::CleanString(p.strVidRabot);
        CheckNumber(number, Servis::OKSKindCode(quint8(255)), status, QString(), QStringLiteral("объекта работ"), false, false);
        return;
    }
    if (p.bytTipTP == 4 || p.bytTipTP == 6) {
        CheckPremises(status, label, nullptr);
        return;
    }
    Servis::BuildOKSColl();
    if (!p.collOKS) return;
    const auto blocks = *p.collOKS;  // a copy: the pauses between requests let window events run
    const bool sources = Servis::IsTPPostanovka() && !Servis::IsTPENK();
    for (const auto& block : blocks) {
        if (Stopped() || blnCancel) break;
        const auto& first = block->FirstPolygon;
        if (!first) continue;
        const Title title = ObjectTitle(*first);
        QString number;
        if (first->IsOksKN(number))
            CheckNumber(number, Servis::OKSKindCode(first->TPorProject()), status, title, QStringLiteral("объекта"), false,
                        false);
        CheckKvartal(status, label, nullptr, block, QStringLiteral("-"), false);
        if (sources || (Servis::IsTPENK() && block->IsObr())) {
            if (tavOffice::IsTextFilled(first->Method) &&
                CheckPrev(status, label, nullptr, block, QStringLiteral("-"), false).Count() > 0 &&
                block->IsVnutrKontursToDoc())
                AddRemark(status, title,
                          QStringLiteral("Найденные исходные объекты могут быть расположены в пределах внутренних контуров"));
            if (CheckOKSparents(status, label, block, QStringLiteral("-"), false).Count() > 0 && block->IsVnutrKontursToDoc())
                AddRemark(status, title,
                          QStringLiteral("Найденные земельные участки могут быть расположены в пределах внутренних "
                                         "контуров объекта"));
        }
        const quint8 kind = first->TPorProject();
        if (kind != 2 && kind != 3) CheckPremises(status, label, block);
    }
}

void tavRosreestr::CheckPremises(QString& status, QObject*, const std::shared_ptr<tavOKS>& block) {
    if (blnCancel) return;
    const Servis::Project& p = Servis::project();
    Servis::FlatList records;
    if (block) {
        if (!block->FirstPolygon) return;
        Servis::GetFlatsColl(block->FirstPolygon->Flats, records);
        Servis::GetFlatsColl(block->FirstPolygon->MM, records);
    } else if (Servis::IsTPPomeshenie()) {
        Servis::GetFlatsColl(p.strFlatsProject, records);
    } else if (Servis::IsTPMM()) {
        Servis::GetFlatsColl(p.strMMProject, records);
        Servis::GetMMColl(&records, nullptr);
    } else {
        return;
    }
    // A new object of premises or parking spaces has no numbers of its own yet.
    const bool ownNumbers = !(Servis::IsTPPostanovka() && (p.bytTipTP == 4 || p.bytTipTP == 6));
    for (const auto& record : records) {
        if (Stopped()) break;
        const QString title = record->StringToList();
        const QString kind = record->Kind();
        if (ownNumbers) {
            QString number = record->strKNflat;
            CheckNumber(number, kind, status, title, QStringLiteral("объекта"), false, true);
        }
        QString quarter = record->strKvartal;
        if (Servis::TestKN(quarter, Servis::KNBlock)) {
            std::shared_ptr<tavPolygon> found;
            qint32 errors = 0;
            if (!GetAttributesFromPKK(Servis::KNToPKKId(quarter), found, errors, 2))
                AddRemark(status, title, QStringLiteral("Не удалось найти сведения о квартале: ") + Quoted(record->strKvartal));
        }
        if (tavOffice::IsTextFilled(record->strCad_Number_Prev_Flat))
            for (QString number : record->strCad_Number_Prev_Flat.split(u'\r'))
                CheckNumber(number, kind, status, title, QStringLiteral("исходного объекта"), false, true);
        if (record->bytFlatOKS == 0) {
            QString number = record->strKNflatOKS;
            CheckNumber(number, kBuildingKind, status, title, QStringLiteral("ОКС, в котором расположен объект"), false,
                        false, {kStructureKind});
        }
        QString room = record->strKNroomFlat;
        if (record->strAssignation_Code_Flat == QStringLiteral("205002000000") && !record->IsMM &&
            Servis::TestKN(room, Servis::KNParcel))
            CheckNumber(room, kPremisesKind, status, title, QStringLiteral("квартиры, к которой расположена комната"),
                        true, true);
    }
}

OrderedCollection<QString> tavRosreestr::CheckOKSparents(QString& status, QObject* label,
                                                         const std::shared_ptr<tavOKS>& block, const QString& listed,
                                                         bool testWGS) {
    if (!ReadyToQuery(testWGS) || !block || !block->FirstPolygon) return {};
    const PolygonList contours = ContoursOf(nullptr, block);
    const auto& first = block->FirstPolygon;
    const Title title = ObjectTitle(*first);
    const QStringList stated = Lines(listed == QStringLiteral("-") ? first->Parent_CadastralNumbers : listed);

    const auto lookUp = [this, label](const QString& number, std::shared_ptr<tavPolygon>& record) {
        ShowProgress(label, kAskingPrefix, number);
        QString report;
        qint32 kind = 1;
        return GetInfoKN(number, record, false, report, false, false, kind) && record;
    };
    const auto judge = [&](const QString& number) {
        std::shared_ptr<tavPolygon> record;
        if (!lookUp(number, record))
            AddRemark(status, title, QStringLiteral("Не найдены сведения о кадастровом номере участка: ") + Quoted(number));
        else if (!record->IsStatusCDgood(true))
            AddRemark(status, title, QStringLiteral("Некорректный статус земельного участка") + Quoted(number) +
                                         QStringLiteral(": ") + StatusCodeText(record->StatusCD));
        else if (record->IsTochkiInPolygon())
            AddRemark(status, title, QStringLiteral("В данных контура указан лишний кадастровый номер участка: ") + Quoted(number));
    };
    const auto ended = [this] { return Stopped() || blnCancel; };

    OrderedCollection<QString> found = NumbersUnder(contours, label, QStringLiteral("Поиск участков для контура "), 1, true, true);
    if (found.Count() == 0) {
        for (const QString& number : stated) {
            if (ended()) break;
            judge(number);
        }
        AddRemark(status, title, QStringLiteral("Не найдено участков для объекта на ПКК"));
        return {};
    }
    for (qsizetype i = found.Count(); i >= 1 && !ended(); --i) {
        std::shared_ptr<tavPolygon> record;
        if (lookUp(found.Item(i), record) && !record->IsStatusCDgood(true)) found.Remove(i);
    }
    for (const QString& number : stated) {
        if (const qsizetype i = IndexOfEqual(found, number)) {
            found.Remove(i);
            continue;
        }
        if (ended()) break;
        judge(number);
    }
    if (found.Count() > 0)
        AddRemark(status, title, QStringLiteral("В данных контура не указаны кадастровые номера участков: ") + Quoted(Joined(found)));
    return found;
}

OrderedCollection<QString> tavRosreestr::GetOKSonUch(QString& status, QObject*,
                                                     const std::shared_ptr<tavPolygon>& parcel,
                                                     OrderedCollection<QString>& known, bool testWGS) {
    if (blnCancel || !parcel) return {};
    if (testWGS) TestWGS();
    OrderedCollection<QString> found;
    if (blnWGSok) {
        const Title title = ParcelTitle(*parcel, false);
        QString numbers;
        for (const auto& c : ContoursOf(parcel, nullptr)) {
            for (const auto& old : c->OldNumbersOKScoll())
                if (old && old->TypeKN == 0) known.TryAdd(old->KN, old->KN);
            qint32 errors = 0;
            QString polygon;
            if (GetKNfromCoordinates(0, 0, 5, errors, found, 0, 0, c, 0, true, polygon, numbers, true) &&
                !numbers.isEmpty() && c->IsVnutrKontursToDoc())
                AddRemark(status, title,
                          QStringLiteral("Найденные ОКСы могут частично или полностью располагаться во внутренних "
                                         "контурах участка") +
                              Quoted(c->Name));
        }
        const auto lookUp = [this](const QString& number, std::shared_ptr<tavPolygon>& record) {
            QString report;
            qint32 kind = 5;
            return GetInfoKN(number, record, false, report, false, false, kind) && record;
        };
        for (qsizetype i = known.Count(); i >= 1 && !Stopped(); --i) {
            const QString number = known.Item(i);
            QString checked = number;
            CheckNumber(checked, kBuildingKind, status, title, QStringLiteral("ОКС, расположенного в пределах участка"), true,
                        false, {kStructureKind, kUnfinishedKind});
            if (found.Exists(number)) {
                found.Remove(number);
                continue;
            }
            std::shared_ptr<tavPolygon> record;
            if (lookUp(number, record) && record->IsTochkiInPolygon())
                AddRemark(status, title, QStringLiteral("ОКС: ") + Quoted(number) + QStringLiteral(" расположен за пределами участка"));
        }
        for (qsizetype i = found.Count(); i >= 1 && !Stopped(); --i) {
            const QString number = found.Item(i);
            std::shared_ptr<tavPolygon> record;
            if (!lookUp(number, record)) continue;
            if (record->IsStatusCDgood(true))
                AddRemark(status, title, QStringLiteral("В пределах контура участка найден ОКС: ") + Quoted(number));
            else
                found.Remove(i);
        }
    }
    if (testWGS && !status.isEmpty()) ShowStatus(status);
    return found;
}
