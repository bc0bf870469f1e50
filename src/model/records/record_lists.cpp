#include "model/records/record_lists.h"

#include <QSet>

#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/clients_text.h"
#include "model/buildings/oks_blocks.h"
#include "platform/ui.h"

namespace Servis {

namespace {
const QChar kCRc(13);
}

DocumentList GetDocumentsColl(quint8 listIndex, const QString& text) {
    QString list;
    switch (listIndex) {
    case 1: list = project().strDocuments; break;
    case 2: list = settings().strDocumentsTtp; break;
    case 3: list = project().strDocumentsDop; break;
    default: list = text; break;
    }
    // Every line that does not read is named in one message, shown after the reading.
    QStringList errors;
    DocumentList documents = ReadRecordList<tavDocument>(list, kCRc, true, [&errors](qsizetype number, const AppError& e) {
        errors << QStringLiteral("Ошибка чтения исходных документов: строка %1: %2(%3)")
                      .arg(number)
                      .arg(e.description())
                      .arg(e.number());
    });
    if (!errors.isEmpty()) platform::MsgBox(errors.join(u'\n'), platform::vbOKOnly);
    return documents;
}

ClientList GetClientsColl(bool archive) {
    return ReadRecordList<tavClient>(archive ? settings().strClientsT : project().strClients, kCRc, false);
}

namespace {
// The records of a nested list; a line that does not read raises naming the line.
template <class T>
OrderedCollection<std::shared_ptr<T>> ReadNested(const QString& text, QChar separator, bool skipBlank) {
    return ReadRecordList<T>(text, separator, skipBlank, [](qsizetype number, const AppError& e) {
        Raise(e.number(), QStringLiteral("строка %1: %2").arg(number).arg(e.description()));
    });
}
}  // namespace

LevelList GetLevelsColl(const QString& text) { return ReadNested<tavLevel>(text, kCRc, false); }

OldNumberList GetOldNumbersColl(const QString& text) { return ReadNested<tavOldNumber>(text, kCRc, true); }

SubList GetSubsColl(const QString& text) { return ReadNested<tavSub>(text, QChar(31), true); }

FlatList& GetFlatsColl(const QString& text, FlatList& flats) {
    FlatList read = ReadNested<tavFlat>(text, QChar(29), true);
    bool anySubs = false;
    for (auto& flat : read) {
        SubList subs = flat->SubsColl();
        qint32 counter = 0;
        flat->strSubsFlat = NumberSubs(subs, counter, QStringLiteral("чп"));
        if (!flat->strSubsFlat.isEmpty()) anySubs = true;
        flats.Add(flat);
    }
    if (anySubs) project().blnIsSubsInOKSs = true;
    return flats;
}

PriborList GetPriborColl(const QString& text) { return ReadRecordList<tavPribor>(text, kCRc, true); }

PermitedList GetPermitedColl(const QString& text) { return ReadRecordList<tavPermited>(text, QChar(29), true); }

QString DocumentsToString(const DocumentList& documents) { return JoinRecords(documents, kCRc); }

void AddIshDocument(const DocumentPtr& document) {
    if (document) JoinRecordLine(project().strDocuments, document->Save(), kCRc);
}

QString ConvertOldDocuments(const QString& text) {
    QString out;
    if (text.isEmpty()) return out;
    for (const QString& line : text.split(kCRc)) {
        if (line.isEmpty()) continue;
        tavDocument d;
        d.ImportOld(line);
        JoinRecordLine(out, d.Save(), kCRc);
    }
    return out;
}

QString DocumentsToTxt(bool onlyMarked, bool addListov, quint8 listIndex, const QString& text) {
    QString out;
    for (const auto& d : GetDocumentsColl(listIndex, text))
        if (!onlyMarked || d->blnToIsh) JoinRecordLine(out, d->StringToTxt(addListov), kCRc);
    return out;
}

QString DocumentsToTxtKPish(bool onlyMarked) {
    QString out;
    for (const auto& d : GetDocumentsColl(1))
        if (!onlyMarked || d->blnToIsh) JoinRecordLine(out, d->StringToTxtKPish(), kCRc);
    return out;
}

QString ClientsToText(bool semicolon, bool lineFeed, bool individuals, bool udost, bool address, bool telephone,
                      qint32 position) {
    return ClientsToText(GetClientsColl(false), semicolon, lineFeed, individuals, udost, address, telephone, position);
}

QString ClientsToText(const ClientList& clients, bool semicolon, bool lineFeed, bool individuals, bool udost,
                      bool address, bool telephone, qint32 position) {
    const QString separator = semicolon ? QStringLiteral("; ") : lineFeed ? QStringLiteral("\n") : QStringLiteral("\r");
    const bool filter = !semicolon && IsKP();
    QString out;
    qint32 k = 0;
    for (const auto& c : clients) {
        ++k;
        if (position != 0 && k != position) continue;
        if (filter && (c->ClientType == 0) != individuals) continue;
        QString t = c->StringToList(true);
        if (udost && model_detail::IsTextFilled(c->Udost)) t += QStringLiteral(". ") + c->Udost;
        if (address) {
            // An organisation gives its postal address when it has one, else its legal address.
            AddressPtr a = c->objAdresClient;
            if (c->ClientType != 0 && (!a || a->IsEmpty())) a = c->objAdresClientUr;
            if (a && !a->IsEmpty())
                t += QStringLiteral(". Почтовый адрес: ") + a->StringToTxt(true, true, true, false, true);
        }
        if (telephone && model_detail::IsTextFilled(c->Telephone))
            t += QStringLiteral(". Контактный телефон: ") + c->Telephone;
        if (!out.isEmpty()) out += separator;
        out += t;
    }
    return out;
}

QString ClientsToList2014() {
    const bool dropDeclarants = IsTP() && !IsAktObsled();
    QString out;
    for (const auto& c : GetClientsColl(false))
        if (!(dropDeclarants && c->IsDeclarant)) JoinRecordLine(out, c->StringToList2014(), QChar(10));
    return out;
}

QString ClientsPodpis(const QString& separator) {
    QString out;
    QSet<QString> seen;
    for (const auto& c : GetClientsColl(false)) {
        const QString line = c->Podpis(true);
        if (seen.contains(line)) continue;
        seen.insert(line);
        if (!out.isEmpty()) out += separator;
        out += line;
    }
    return out;
}

QString ClientsUrToText(QString& countries, QString& signatures) {
    QString names;
    for (const auto& c : GetClientsColl(false)) {
        if (c->ClientType == 0) continue;
        JoinRecordLine(names, c->Name, kCRc);
        if (c->ClientType == 3) JoinRecordLine(countries, c->Country, kCRc);
        QString sign = c->Podpis(false);
        if (c->DocumentDov && c->DocumentDov->IsNameOrNumber())
            sign += QStringLiteral(", ") + c->DocumentDov->StringToTxt(false, true, false);
        JoinRecordLine(signatures, sign, kCRc);
    }
    return names;
}

}  // namespace Servis
