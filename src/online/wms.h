#pragma once
// The client of the online services. So far: the address-suggestion service (GetAddress), a
// JSON POST over the program's HTTP layer (platform/http.h).
//
// The service's base address and access token are settings, section "AddressOnline", keys
// "strURL" and "strToken"; neither ships with the program. The token goes into the request's
// Authorization header and nowhere else: it is never logged, shown or written.

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class tavAddress;

class tavWMS {
public:
    // The settings of the suggestion service.
    static QString AddressUrlSetting();
    static QString AddressTokenSetting();
    // Both settings are set.
    static bool AddressServiceConfigured();
    // The host of the configured address (for the dialog's caption).
    static QString AddressServiceHost();

    // Suggestions for a request: kind 0 a free text with a count, 3 the caller's members (a JSON
    // object's members, apostrophes standing for quotes), any other an identifier bounded to
    // houses. An empty request sends nothing and gives an empty list. A failure (no answer, an
    // HTTP status other than 2xx, an answer that is not JSON) shows "Ошибка: " with the reason
    // and gives no list; the wait's No gives an empty list.
    std::optional<QList<std::shared_ptr<tavAddress>>> GetAddress(quint8 bytType, const QString& strRequest,
                                                                  qint32 lngCountResponds);

    // How long a request may run before the user is asked "Сервер не отвечает. Подождать ещё?"
    // (Yes: as long again; No: the request is aborted).
    double dblPauseSec = 10;

    // Turns an answer body into addresses (the suggestion reader; raises AppError on a body that
    // is not JSON).
    static QList<std::shared_ptr<tavAddress>> ReadSuggestions(const QByteArray& body);

    // The request body of a kind (JSON, the request text as typed).
    static QByteArray RequestBody(quint8 bytType, const QString& strRequest, qint32 lngCountResponds);
    static QString RequestPath(quint8 bytType);
};
