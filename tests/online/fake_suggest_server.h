#pragma once
// A fake address-suggestion service on 127.0.0.1 for the scope (the fake HTTP server of the test
// support): it records every request and answers with what the test sets, after the delay it sets.

#include <QString>
#include <string>

#include "settings/setting_file.h"
#include "support/fake_http_server.h"

namespace online_testing {

using testing_support::SeenRequest;

class FakeSuggestServer : public testing_support::FakeHttpServer {
public:
    FakeSuggestServer() { Answer(200, "{\"suggestions\": []}"); }

    // Points the settings at this server with a token.
    void Configure(const QString& token = QStringLiteral("0123456789abcdef0123456789abcdef01234567")) const {
        tavXML::SaveSettingXML(QStringLiteral("AddressOnline"), QStringLiteral("strURL"), Base());
        tavXML::SaveSettingXML(QStringLiteral("AddressOnline"), QStringLiteral("strToken"), token);
    }
    // A type the server does not compress ("application/octet-stream") sends the body as it is.
    void Answer(int status, const std::string& body, int delayMs = 0, const std::string& location = {},
                const std::string& type = "application/json") {
        testing_support::FakeAnswer answer;
        answer.status = status;
        answer.body = body;
        answer.delayMs = delayMs;
        answer.location = location;
        answer.type = type;
        AnswerAll(answer);
    }
};

// Two suggestions and one without data: a Moscow house with a 19-character classifier code,
// and a Balashikha street whose region code is not a number.
inline std::string TwoSuggestions() {
    return R"({"suggestions": [
 {"value": "г Москва, ул Тверская, д 1", "unrestricted_value": "125009, г Москва, ул Тверская, д 1",
  "data": {"postal_code": "125009", "region_kladr_id": "7700000000000", "kladr_id": "7700000000002870001",
   "fias_id": "f1", "okato": "45286585000", "oktmo": "45382000", "area_type": null, "area": null,
   "city": "Москва", "city_type": "г", "street": "Тверская", "street_type": "ул", "house": "1", "house_type": "д",
   "flat": null, "flat_type": null, "block": null, "block_type": null}},
 {"value": "null", "unrestricted_value": "пусто", "data": null},
 {"value": "Балашиха", "unrestricted_value": "Московская обл, г Балашиха, ул Ленина",
  "data": {"region_kladr_id": "ab00000000000", "kladr_id": "50021001000000100", "city": "Балашиха", "city_type": "г",
   "area": "Балашихинский", "area_type": "р-н", "street": "Ленина", "street_type": "ул", "postal_code": 143900}}
]})";
}

}  // namespace online_testing
