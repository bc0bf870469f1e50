#pragma once
// Lists of records kept as one text: the records' own lines joined by a separator character
// (documents, customers and instruments by CR). One reader splits such a text, passes over the
// blank lines where the list does so, and lets each record read its line; one writer joins the
// records' lines back. Also the conversion of the older document list and the texts about
// documents and customers that reports print.
//
// The nested lists of premises, parts, levels and previous numbers: GetLevelsColl,
// GetOldNumbersColl, GetSubsColl and GetFlatsColl read them, CollToStringCR, CollToString31 and
// CollToString29 write them.
//
// Lists of the project: Servis::project().strDocuments (the source documents), strDocumentsDop
// (further documents of a portal request), strClients (the customers); of the settings:
// strDocumentsTtp (documents kept for technical plans) and strClientsT (the customers archive).

#include <QString>
#include <functional>
#include <memory>

#include "common/collection.h"
#include "common/error.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/buildings/flat.h"
#include "model/buildings/level.h"
#include "model/buildings/old_number.h"
#include "model/buildings/sub.h"
#include "model/model_support.h"
#include "model/land_use/permited.h"
#include "model/records/pribor.h"

namespace Servis {

using DocumentList = OrderedCollection<DocumentPtr>;
using ClientList = OrderedCollection<ClientPtr>;
using PriborList = OrderedCollection<std::shared_ptr<tavPribor>>;
using SubList = OrderedCollection<std::shared_ptr<tavSub>>;
using FlatList = OrderedCollection<std::shared_ptr<tavFlat>>;

// A line of a record list that holds no record: empty, blank, or "-".
inline bool IsBlankRecordLine(const QString& line) { return !model_detail::IsTextFilled(line); }

// The records of a list text in the order of its lines; an empty text gives none, a separator at
// the end a last, empty line. With skipBlank, the blank lines are passed over. A line that does
// not read raises to the caller, or, with onError, is handed to it (with its 1-based number) and
// left out while the reading goes on.
template <class T>
OrderedCollection<std::shared_ptr<T>> ReadRecordList(
    const QString& text, QChar separator, bool skipBlank,
    const std::function<void(qsizetype lineNumber, const AppError& error)>& onError = {}) {
    OrderedCollection<std::shared_ptr<T>> out;
    if (text.isEmpty()) return out;
    qsizetype number = 0;
    for (const QString& line : text.split(separator)) {
        ++number;
        if (skipBlank && IsBlankRecordLine(line)) continue;
        auto record = std::make_shared<T>();
        if (!onError) {
            record->Import(line);
            out.Add(record);
            continue;
        }
        try {
            record->Import(line);
            out.Add(record);
        } catch (const AppError& e) {
            onError(number, e);
        }
    }
    return out;
}

// Appends a record's line to a list text: the separator only when the text is not empty.
inline void JoinRecordLine(QString& text, const QString& line, QChar separator) {
    if (!text.isEmpty()) text += separator;
    text += line;
}

// The records' lines joined by the separator, appended to start.
template <class T>
QString JoinRecords(const OrderedCollection<std::shared_ptr<T>>& records, QChar separator, QString start = QString()) {
    for (const auto& r : records)
        if (r) JoinRecordLine(start, r->Save(), separator);
    return start;
}

// The documents of a list: 1 the project's source documents, 2 the settings' technical-plan
// list, 3 the further documents of the portal request, 4 the given text. Blank lines are passed
// over; a line that does not read is left out and the reading goes on; after it one message names
// every such line ("Ошибка чтения исходных документов: строка N: …", one line each).
DocumentList GetDocumentsColl(quint8 listIndex, const QString& text = QString());
// The customers archive of the settings, or the project's customers. Every line is read (a line
// that does not read shows its own message).
ClientList GetClientsColl(bool archive);
// Instruments; blank and "-" lines are passed over, a line that does not read raises.
PriborList GetPriborColl(const QString& text);
// Permitted uses of a zone (lines by the character 29); blank and "-" lines are passed over, a
// line that does not read raises.
PermitedList GetPermitedColl(const QString& text);

// Levels: every CR line is read (a blank line too, which does not read). Previous numbers (CR
// lines) and parts (lines by the character 31): blank and "-" lines are passed over. A line that
// does not read raises, naming its record, field and line ("строка 2: Часть, поле 4: …").
LevelList GetLevelsColl(const QString& text);
OldNumberList GetOldNumbersColl(const QString& text);
SubList GetSubsColl(const QString& text);
// Appends the premises of a list text (lines by the character 29; blank and "-" lines passed
// over) to flats and answers it. Each premises' parts are given the designations "чп1", "чп2", …
// that no typed designation holds (Servis::NumberSubs), written back into strSubsFlat; when it
// has parts, the program-wide blnIsSubsInOKSs is set (never cleared here). A line that does not
// read raises as above and leaves flats as it was.
FlatList& GetFlatsColl(const QString& text, FlatList& flats);

QString DocumentsToString(const DocumentList& documents);
template <class T>
QString CollToStringCR(const OrderedCollection<std::shared_ptr<T>>& records) {
    return JoinRecords(records, QChar(13));
}
template <class T>
QString CollToString31(const OrderedCollection<std::shared_ptr<T>>& records) {
    return JoinRecords(records, QChar(31));
}
// Appends every record to text with the character 29 and answers the result.
template <class T>
QString CollToString29(const OrderedCollection<std::shared_ptr<T>>& records, QString& text) {
    text = JoinRecords(records, QChar(29), text);
    return text;
}
// Appends the document's line to the project's source documents.
void AddIshDocument(const DocumentPtr& document);

// The older document list (title TAB number TAB sheets per CR line) in the current form; empty
// lines are passed over. Raises when a line has fewer than three fields.
QString ConvertOldDocuments(const QString& text);

// The documents' full texts joined by CR: every document, or only those listed among the source
// data (onlyMarked); the sheet counts with addListov.
QString DocumentsToTxt(bool onlyMarked, bool addListov, quint8 listIndex, const QString& text = QString());
// The same over the project's source documents as table rows.
QString DocumentsToTxtKPish(bool onlyMarked);

// The project's customers as a text: separated by "; " (semicolon), else by LF (lineFeed), else by
// CR; position 0 takes all, another only the customer at that position. Without the semicolon, a
// map-plan lists only individuals (individuals) or only organisations. Each name may be followed
// by the identity document, the postal address and the telephone.
QString ClientsToText(bool semicolon, bool lineFeed, bool individuals, bool udost, bool address, bool telephone,
                      qint32 position = 0);
// The customers' requisites joined by LF; a technical plan leaves the declarants out unless it is
// an inspection act.
QString ClientsToList2014();
// The customers' signature lines by power of attorney, each different line once.
QString ClientsPodpis(const QString& separator);
// The organisations' names joined by CR; their countries and signature lines are appended to the
// two texts.
QString ClientsUrToText(QString& countries, QString& signatures);

}  // namespace Servis
