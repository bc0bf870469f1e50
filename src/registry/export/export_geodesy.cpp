// The input data's geodetic bases (the project's named initial points, with the state of their
// signs in the newest schemas) and means of survey (the instruments marked for documents).

#include "registry/export/export_context.h"

#include <QDate>
#include <QRegularExpression>

#include "common/engineers.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "model/records/ish_punkt.h"
#include "model/records/pribor.h"
#include "platform/error.h"
#include "settings/date_texts.h"
#include "settings/xml_helpers.h"

namespace {

// The instruments of a list text: one record line per instrument, blank and "-" lines passed
// over; a line that does not read is passed over too (the writer never stops on data).
QList<tavPribor> GeodesyInstruments(const QString& text) {
    QList<tavPribor> instruments;
    for (const QString& line : text.split(u'\r')) {
        const QString t = QString(line).remove(u'\n');
        if (t.trimmed().isEmpty() || t.trimmed() == QStringLiteral("-")) continue;
        tavPribor instrument;
        try {
            instrument.Import(t);
        } catch (const AppError&) {
            continue;
        }
        instruments.append(instrument);
    }
    return instruments;
}

QString GeodesyOrdinate(double value) { return Servis::CommaToPoint(Servis::FormatTwoDecimals(value)); }

// The fields of an instrument that the documents print, with their names in the remarks.
struct InstrumentField {
    const QString tavPribor::*field;
    const char* name;
};
constexpr InstrumentField kInstrumentFields[] = {
    {&tavPribor::Name, "наименование"},
    {&tavPribor::Number, "номер в Государственном реестре средств измерений"},
    {&tavPribor::Duration, "срок действия свидетельства"},
    {&tavPribor::Certificate_Verification, "реквизиты свидетельства о поверке"},
};

// What a text gives for the last day of a certificate or approval: the latest date written after
// "до" or "по" ("действительно до 01.01.2014г.", "по 1.1.2026", "до: 01.01.2014", "до 01.01.24",
// a two-digit year being of this century), invalid when there is none; and the terms written
// there that read as no date ("до 31.02.2024", "до 01.2024"), as the text holds them.
struct ValidUntil {
    QDate last;
    QStringList unread;
};

ValidUntil GeodesyValidUntil(const QString& text) {
    // The word, an optional colon or dash, then what begins with a digit up to the next blank (with
    // a month's name and a year after it, "до 15 июня 2025").
    static const QRegularExpression term(QStringLiteral("(?:^|[^\\p{L}])((?:до|по)\\s*[:\\-–]?\\s*)(\\d[\\d./]*(?:\\s+\\p{L}+\\s+\\d{4})?)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression date(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4}|\\d{2})\\.?$"));
    ValidUntil result;
    for (auto it = term.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QRegularExpressionMatch d = date.match(m.captured(2));
        QDate day;
        if (d.hasMatch()) {
            const int year = d.captured(3).size() == 2 ? 2000 + d.captured(3).toInt() : d.captured(3).toInt();
            day = QDate(year, d.captured(2).toInt(), d.captured(1).toInt());
        }
        if (!day.isValid()) {
            result.unread << (m.captured(1) + m.captured(2)).trimmed();
            continue;
        }
        if (!result.last.isValid() || day > result.last) result.last = day;
    }
    return result;
}

}  // namespace

// An instrument is stated in the documents as the engineer's fact: a field still holding a blank
// of the shipped template ("№ ___", "___.___.______г.") or a certificate that expired before the
// works is remarked, as the kind of works holding its blank is; the document itself stays valid.
void ExportContext::CheckInstrument(const tavPribor& instrument) {
    static const QRegularExpression blank(QStringLiteral("_{2,}"));
    const QString name = instrument.Name.trimmed();
    const QString head = QStringLiteral("Средство измерений") +
                         (name.isEmpty() ? QString() : QStringLiteral(" «") + name + u'»') + QStringLiteral(": поле «");
    for (const InstrumentField& f : kInstrumentFields) {
        const QString& text = instrument.*f.field;
        if (blank.match(text).hasMatch())
            AddZamech(head + QString::fromUtf8(f.name) +
                      QStringLiteral("» в настройках программы содержит незаполненный пропуск шаблона: «") + text.trimmed() +
                      QStringLiteral("» — замените его сведениями о средстве измерений"));
    }
    // A term that reads as no date cannot be held against the date of works: said as it is.
    for (const InstrumentField& f : kInstrumentFields)
        for (const QString& unread : GeodesyValidUntil(instrument.*f.field).unread)
            AddZamech(head + QString::fromUtf8(f.name) + QStringLiteral("» — срок «") + unread +
                      QStringLiteral("» не читается как дата: укажите его в настройках программы как «до ДД.ММ.ГГГГ»"));
    const QDate works = txtDateRabot.isValid() ? txtDateRabot : Servis::project().dateCadastral;
    if (!works.isValid()) return;
    for (const InstrumentField& f : kInstrumentFields) {
        const QDate until = GeodesyValidUntil(instrument.*f.field).last;
        if (!until.isValid() || until >= works) continue;
        AddZamech(head + QString::fromUtf8(f.name) + QStringLiteral("» — действует до ") +
                  until.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", раньше даты выполнения работ ") +
                  works.toString(QStringLiteral("dd.MM.yyyy")) +
                  QStringLiteral(" — укажите действующие сведения в настройках программы"));
    }
}

void ExportContext::AddGeodesicBases(const XmlNode& parent, bool isText) {
    const Servis::Project& p = Servis::project();
    if (isText || !p.objIshPunkty) return;
    if (!Servis::IsMPorKKR() && bytObjectType == 4) return;
    bool anyNamed = false;
    for (const auto& point : p.objIshPunkty->collIshPunkty)
        if (point && point->IsName()) anyNamed = true;
    if (!anyNamed) return;

    const bool dated = p.dateGeodesicBase.isValid();
    const bool stateWritten = Servis::IsNewSchema() || Servis::IsKKR();
    if (dated)
        blnIshPunktyState = true;
    else if (stateWritten)
        AddZamech(QStringLiteral("Не указана дата обследования исходных пунктов"));

    XmlNode bases;
    for (const auto& point : p.objIshPunkty->collIshPunkty) {
        if (!point || !point->IsName()) continue;
        if (bases.isNull()) bases = tavXML::GetOrAddChild(parent, TagName(QStringLiteral("Geodesic_Bases")));
        const XmlNode base = tavXML::SetChildText(bases, TagName(QStringLiteral("Geodesic_Base")));
        const QString name = point->Name();
        tavXML::SetChildText(base, QStringLiteral("PName"), name, 0, 4000);
        bool written = false;
        tavXML::SetChildText(base, QStringLiteral("PKind"), point->Tip, 0, 4000, &written);
        if (!written) AddZamech(QStringLiteral("Не установлен тип пункта геодезической сети '") + name + u'\'');
        tavXML::SetChildText(base, QStringLiteral("PKlass"), point->Klass, 0, 4000, &written);
        if (!written) AddZamech(QStringLiteral("Не установлен класс пункта геодезической сети '") + name + u'\'');
        tavXML::SetChildText(base, QStringLiteral("OrdX"), GeodesyOrdinate(point->X()), 0, 38);
        tavXML::SetChildText(base, QStringLiteral("OrdY"), GeodesyOrdinate(point->Y()), 0, 38);
        if (stateWritten) {
            const XmlNode condition = tavXML::GetOrAddChild(base, QStringLiteral("ConditionPoint"));
            AddPointState(condition, QStringLiteral("OutdoorPoint"), point->ZnakNar, name, QStringLiteral("Наружный знак"));
            AddPointState(condition, QStringLiteral("CenterPoint"), point->ZnakCentr, name, QStringLiteral("Центр знака"));
            AddPointState(condition, QStringLiteral("Mark"), point->Marka, name, QStringLiteral("Марка"));
            if (dated) tavXML::SetAttr(condition, QStringLiteral("AsOfDate"), tavXML::Value(tavXSD::DateToXML(p.dateGeodesicBase)));
        } else if (!blnIshPunktyState) {
            blnIshPunktyState = point->IsCondition();
        }
    }
}

void ExportContext::AddMeansSurvey(const XmlNode& parent, bool isText) {
    const QString text = Servis::CurrentPriborsText();
    QList<tavPribor> instruments;
    qint32 written = 0;
    if (!text.isEmpty() && !isText) {
        instruments = GeodesyInstruments(text);
        XmlNode list;
        for (const tavPribor& instrument : instruments) {
            if (!instrument.blnDefault) continue;
            if (list.isNull()) list = tavXML::GetOrAddChild(parent, TagName(QStringLiteral("Means_Survey")));
            const XmlNode mean = tavXML::SetChildText(list, QStringLiteral("MeanSurvey"));
            bool ok = false;
            tavXML::SetChildText(mean, QStringLiteral("Name"), instrument.Name, 0, 1500, &ok);
            if (!ok) AddZamech(QStringLiteral("Не указано наименование инструмента в настройках программы"));
            const XmlNode registration = tavXML::GetOrAddChild(mean, QStringLiteral("Registration"));
            tavXML::SetChildText(registration, QStringLiteral("Number"), instrument.Number, 0, 255, &ok);
            if (!ok)
                AddZamech(QStringLiteral("Не указан номер в Государственном реестре средств измерений инструмента в "
                                         "настройках программы"));
            tavXML::SetChildText(registration, QStringLiteral("Duration"), instrument.Duration, 0, 255, &ok);
            if (!ok) AddZamech(QStringLiteral("Не указан срок действия свидетельства инструмента в настройках программы"));
            tavXML::SetChildText(mean, TagName(QStringLiteral("Certificate_Verification")),
                                 instrument.Certificate_Verification, 0, 4000, &ok);
            if (!ok)
                AddZamech(QStringLiteral("Не указаны реквизиты свидетельства о поверке инструмента в настройках программы"));
            CheckInstrument(instrument);
            ++written;
        }
    }
    if (written > 0) return;
    const bool surveyDocument = (Servis::IsTP() && bytObjectType != 4) || Servis::IsMP() || Servis::IsKKR();
    if (!surveyDocument) return;
    const quint8 method = Servis::CurrentMetodIndex();
    if (method != 2 && method != 3 && method != 4)
        AddZamech(QStringLiteral("Отсутствуют сведения о средствах измерения"));
    else if (method == 4 && instruments.size() > 1)
        AddZamech(QStringLiteral("При аналитическом методе определения координат, как правило, не используются "
                                 "средства измерений"));
}
