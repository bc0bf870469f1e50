// The registry checks' toolkit (remarks, progress, the contours checked, one number against the
// registry) and the check of a whole project.

#include <QObject>
#include <QVariant>

#include "common/cadastral_numbers.h"
#include "common/dictionaries.h"
#include "common/office_text.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "online/checks_support.h"
#include "online/rosreestr.h"
#include "settings/global/coord_slots.h"

namespace online::checks {

QString Quoted(const QString& text) { return u'"' + text + u'"'; }

Title ParcelTitle(const tavPolygon& contour, bool partsApart) {
    return Title([&contour, partsApart] {
        const bool parcel = !partsApart || contour.IsUch();
        return (parcel ? QStringLiteral("Участок: ") : QStringLiteral("Контур части: ")) + Quoted(contour.NameMK());
    });
}

Title ObjectTitle(const tavPolygon& first) {
    return Title([&first] { return QStringLiteral("Объект: ") + Quoted(first.Name); });
}

bool Stopped() { return Servis::startup().blnStop; }

QStringList Lines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(u'\r')) {
        const QString number = line.trimmed();
        if (!number.isEmpty() && !lines.contains(number)) lines << number;
    }
    return lines;
}

qsizetype IndexOfEqual(const OrderedCollection<QString>& found, const QString& number) {
    // Mostly written alike: the exact text first, the registry's form only then.
    for (qsizetype i = 1; i <= found.Count(); ++i)
        if (found.Item(i) == number) return i;
    const QString id = Servis::KNToPKKId(number);
    for (qsizetype i = 1; i <= found.Count(); ++i)
        if (Servis::KNToPKKId(found.Item(i)) == id) return i;
    return 0;
}

QString Joined(const OrderedCollection<QString>& items) { return QStringList(items.values()).join(QStringLiteral(", ")); }

QString StatusCodeText(const QString& code) { return tavRosreestr::CodeText(tavXSD::dicts().dicStates, code); }
QString KindCodeText(const QString& code) { return tavRosreestr::CodeText(tavXSD::dicts().dicRealty, code); }

}  // namespace online::checks

using namespace online::checks;

void tavRosreestr::TestWGS() {
    Servis::LoadWGSConvert(0, true);
    blnWGSok = tavCoordinatesConvert::CheckWGSParams(false, false);
}

void tavRosreestr::AddRemark(QString& status, const QString& title, const QString& text, bool always) {
    status += title;
    if (!text.isEmpty() || always) status += u'\t' + tavOffice::TextOrDash(text);
    status += QStringLiteral("\r\n");
}

void tavRosreestr::ShowProgress(QObject* label, const QString& prefix, const QString& text) {
    if (!label) return;
    label->setProperty("text", text.isEmpty() ? prefix : prefix + Quoted(text));
}

PolygonList tavRosreestr::ContoursOf(const std::shared_ptr<tavPolygon>& parcel, const std::shared_ptr<tavOKS>& block) {
    if (parcel) {
        if (parcel->VneshKonturs && parcel->VneshKonturs->Count() > 0) return *parcel->VneshKonturs;
        PolygonList alone;
        alone.Add(parcel);
        return alone;
    }
    if (block) return block->collPolygonsON;
    return {};
}

bool tavRosreestr::CheckNumber(QString& KN, const QString& kind1, QString& status, const QString& title,
                               const QString& objectWords, bool addTemporary, bool onlyReference,
                               const QStringList& otherKinds) {
    if (blnCancel) return false;
    if (!Servis::TestKN(KN, Servis::KNParcel)) return false;
    if (KN.section(u':', -1).toLongLong() <= 0) return false;
    std::shared_ptr<tavPolygon> record;
    QString report;
    qint32 kind = 0;
    const QString named = objectWords + u' ' + Quoted(KN);
    if (!GetInfoKN(KN, record, false, report, onlyReference, false, kind) || !record) {
        AddRemark(status, title, QStringLiteral("Не удалось найти сведения о кадастровом номере ") + named);
        return false;
    }
    if (record->Kind != kind1 && !otherKinds.contains(record->Kind)) {
        AddRemark(status, title, QStringLiteral("Некорректный тип ") + named + QStringLiteral(": ") + KindCodeText(record->Kind));
        return false;
    }
    if (record->IsStatusCDgood(addTemporary)) return true;
    AddRemark(status, title, QStringLiteral("Некорректный статус ") + named + QStringLiteral(": ") + StatusCodeText(record->StatusCD));
    return false;
}

bool tavRosreestr::ReadyToQuery(bool testWGS) {
    if (blnCancel) return false;
    if (testWGS) TestWGS();
    return blnWGSok;
}

OrderedCollection<QString> tavRosreestr::NumbersUnder(const PolygonList& contours, QObject* label, const QString& prefix,
                                                      qint32 kind, bool shrink, bool untilCancel) {
    OrderedCollection<QString> found;
    for (const auto& c : contours) {
        if (Stopped() || (untilCancel && blnCancel)) break;
        ShowProgress(label, prefix, c->Name);
        qint32 errors = 0;
        QString polygon, numbers;
        GetKNfromCoordinates(0, 0, kind, errors, found, 0, 0, c, 0, shrink, polygon, numbers, true);
    }
    return found;
}

bool tavRosreestr::CheckAllProject(bool showStatus, QString& status, QObject* label) {
    Servis::PolygonsSort(false);
    TestWGS();
    switch (Servis::project().bytProjectType) {
    case 0:
    case 2: CheckParcels(status, label); break;
    case 1: CheckObjects(status, label); break;
    case 4:
        CheckParcels(status, label);
        if (!blnCancel) CheckObjects(status, label);
        break;
    default: break;
    }
    if (!blnWGSok)
        AddRemark(status, QStringLiteral("Параметры перехода в систему WGS-84 не заданы"),
                  QStringLiteral("Часть проверок произвести не удалось"));
    if (!status.isEmpty() && showStatus) ShowStatus(status);
    return status.isEmpty();
}
