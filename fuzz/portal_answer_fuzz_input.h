// One input of the portal answer reader's fuzz target, shared with the unit test that runs the
// target's corpus: the bytes as the answer of getEvents and of loadEventDetails (its detailsXML
// read as a document in turn). The reader reads or finds nothing; it never raises.

#pragma once

#include <QByteArray>

#include "registry/portal/exchange.h"

inline void PortalAnswerFuzzInput(const QByteArray& body) {
    tavExchange::RequestCollection requests;
    const auto events = tavExchange::ReadAnswer(body, QStringLiteral("getEvents"));
    if (!events.response.isNull()) tavExchange::ReadEvents(events.response, requests);
    for (const auto& request : requests)
        tavExchange::IsNewerStatus(request->StatusDate, request->StatusDate, request->ID, request->ID);
    const auto details = tavExchange::ReadAnswer(body, QStringLiteral("loadEventDetails"));
    if (!details.response.isNull()) {
        const auto detailsText = tavExchange::ReadDetails(tavExchange::ChildText(details.response, QStringLiteral("detailsXML")));
        tavExchange::StatusCodeText(detailsText.second);
        tavExchange::ChildText(details.response, QStringLiteral("binary"));
    }
}
