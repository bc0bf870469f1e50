// The quarter check and the source-object check of one parcel, part contour or object block.

#include "common/cadastral_numbers.h"
#include "common/predicates.h"
#include "common/registry_codes.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "online/checks_support.h"
#include "online/rosreestr.h"

using namespace online::checks;

namespace {

// The suggested quarter of a parcel lying in several: the first one's region and district with
// a zero quarter, "00" for a district or a region the quarters do not share.
QString CommonQuarter(const OrderedCollection<QString>& found) {
    const QString first = found.Item(1);
    QString s = first.left(6) + QString(std::max<qsizetype>(0, first.size() - 6), u'0');
    for (qsizetype i = 2; i <= found.Count(); ++i) {
        const QString& q = found.Item(i);
        if (q.mid(3, 2) != s.mid(3, 2)) s = s.left(3) + QStringLiteral("00:") + s.mid(6);
        if (q.left(2) != s.left(2)) s = QStringLiteral("00") + s.mid(2);
    }
    return s;
}

}  // namespace

OrderedCollection<QString> tavRosreestr::CheckKvartal(QString& status, QObject* label,
                                                      const std::shared_ptr<tavPolygon>& contour,
                                                      const std::shared_ptr<tavOKS>& block, const QString& listed,
                                                      bool testWGS) {
    if (!ReadyToQuery(testWGS)) return {};
    const bool objectMode = block != nullptr;
    if (objectMode ? !block->FirstPolygon : !contour) return {};
    const PolygonList contours = ContoursOf(objectMode ? nullptr : contour, block);
    const Title title = objectMode ? ObjectTitle(*block->FirstPolygon) : ParcelTitle(*contour, true);
    QStringList stated;
    if (objectMode) {
        stated = Lines(listed == QStringLiteral("-") ? block->FirstPolygon->Kvartal : listed);
    } else {
        for (const auto& c : contours) {
            const QString first = c->Kvartal.section(u'\r', 0, 0).trimmed();
            if (!first.isEmpty() && !stated.contains(first)) stated << first;
        }
    }

    OrderedCollection<QString> found =
        NumbersUnder(contours, label, QStringLiteral("Проверка кварталов контура "), 2, false, false);
    if (found.Count() == 0) {
        AddRemark(status, title, QStringLiteral("Не найдено кварталов для контуров на ПКК"));
        return {};
    }

    if (!objectMode) {
        if (found.Count() == 1) {
            const QString quarter = found.Item(1);
            if (stated.size() == 1 && Servis::KNToPKKId(stated.first()) == Servis::KNToPKKId(quarter)) return {};
            AddRemark(status, title, QStringLiteral("расположен в пределах квартала: ") + Quoted(quarter));
            return {quarter};
        }
        if (stated.size() >= 2 || (stated.size() == 1 && Servis::IsKNNumberZero(stated.first()))) return {};
        AddRemark(status, title, QStringLiteral("расположен в нескольких кварталах: ") + Quoted(Joined(found)));
        return {CommonQuarter(found)};
    }

    for (const QString& quarter : stated) {
        if (const qsizetype i = IndexOfEqual(found, quarter)) found.Remove(i);
        else AddRemark(status, title, QStringLiteral("В данных контура указан лишний квартал: ") + Quoted(quarter));
    }
    if (found.Count() > 0)
        AddRemark(status, title, QStringLiteral("В данных контура не указаны кварталы: ") + Quoted(Joined(found)));
    return found;
}

OrderedCollection<QString> tavRosreestr::CheckPrev(QString& status, QObject* label,
                                                   const std::shared_ptr<tavPolygon>& contour,
                                                   const std::shared_ptr<tavOKS>& block, const QString& listed,
                                                   bool testWGS, qint32 objectType) {
    if (blnCancel) return {};
    const quint8 works = Servis::project().bytVidRabot;
    if (!Servis::IsTP() && !(works <= 5 || works == 12)) return {};
    if (!ReadyToQuery(testWGS)) return {};
    const bool objectMode = block != nullptr;
    if (objectMode ? !block->FirstPolygon : !contour) return {};
    const PolygonList contours = ContoursOf(objectMode ? nullptr : contour, block);
    const Title title = objectMode ? ObjectTitle(*block->FirstPolygon) : ParcelTitle(*contour, true);
    QStringList stated;
    QString objectKind;
    const bool dash = listed == QStringLiteral("-");
    if (objectMode) {
        const auto& first = block->FirstPolygon;
        stated = Lines(dash ? first->Cad_Number_Prev : listed);
        objectKind = Servis::OKSKindCode(quint8(objectType >= 0 ? objectType : first->TPorProject()));
    } else {
        if (dash) {
            for (const auto& c : contours)
                for (const QString& number : Lines(c->prev))
                    if (!stated.contains(number)) stated << number;
        } else {
            stated = Lines(listed);
        }
    }
    const auto kindFits = [&](const QString& kind) {
        return objectMode ? kind == objectKind || kind == kUnfinishedKind : kind == kParcelKind;
    };
    const auto lookUp = [this, label](const QString& number, std::shared_ptr<tavPolygon>& record) {
        ShowProgress(label, kAskingPrefix, number);
        QString report;
        qint32 kind = 0;
        return GetInfoKN(number, record, false, report, false, false, kind) && record;
    };

    OrderedCollection<QString> found =
        NumbersUnder(contours, label, QStringLiteral("Поиск исходных объектов контура "), objectMode ? 5 : 1, true, false);
    if (found.Count() == 0) {
        AddRemark(status, title, QStringLiteral("Не найдено исходных объектов для контуров на ПКК"));
    } else {
        for (qsizetype i = found.Count(); i >= 1 && !Stopped(); --i) {
            std::shared_ptr<tavPolygon> record;
            if (!lookUp(found.Item(i), record)) continue;
            if (!record->IsStatusCDgood(false) || (objectMode && !kindFits(record->Kind))) found.Remove(i);
        }
    }

    for (const QString& number : stated) {
        if (const qsizetype i = IndexOfEqual(found, number)) {
            found.Remove(i);
            continue;
        }
        if (Stopped()) break;
        std::shared_ptr<tavPolygon> record;
        if (!lookUp(number, record)) continue;
        if (record->IsStatusCDgood(false)) {
            if (record->IsTochkiInPolygon())
                AddRemark(status, title, QStringLiteral("В данных контура указан лишний исходный кадастровый номер: ") + Quoted(number));
        } else {
            AddRemark(status, title, QStringLiteral("Некорректный статус исходного объекта ") + Quoted(number) +
                                         QStringLiteral(": ") + StatusCodeText(record->StatusCD));
        }
        if (!kindFits(record->Kind))
            AddRemark(status, title,
                      (objectMode ? QStringLiteral("Некорректный тип исходного объекта ") : QStringLiteral("Некорректный тип исходного участка ")) +
                          Quoted(number) + QStringLiteral(": ") + KindCodeText(record->Kind));
    }
    if (found.Count() > 0)
        AddRemark(status, title, QStringLiteral("В данных контура не указаны исходные кадастровые номера: ") + Quoted(Joined(found)));
    return found;
}
