#pragma once
// A fake address-suggestion service on 127.0.0.1 (cpp-httplib) for the scope: it records every
// request and answers with what the test sets, after the delay it sets.

#include <httplib.h>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "settings/setting_file.h"

namespace online_testing {

struct SeenRequest {
    std::string path;
    std::multimap<std::string, std::string> headers;
    std::string body;
    std::string Header(const std::string& name) const {
        for (const auto& [k, v] : headers)
            if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
        return {};
    }
};

class FakeSuggestServer {
public:
    FakeSuggestServer() {
        const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            int status;
            std::string body, location, type;
            int delayMs;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                SeenRequest seen{req.path, {}, req.body};
                for (const auto& [k, v] : req.headers) seen.headers.emplace(k, v);
                requests_.push_back(seen);
                status = status_;
                body = body_;
                location = location_;
                delayMs = delayMs_;
                type = type_;
            }
            if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            res.status = status;
            if (!location.empty()) res.set_header("Location", location);
            res.set_content(body, type.c_str());
        };
        server_.Post(R"(/.*)", handle);
        server_.Get(R"(/.*)", handle);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~FakeSuggestServer() {
        server_.stop();
        thread_.join();
    }

    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    // Points the settings at this server with a token.
    void Configure(const QString& token = QStringLiteral("0123456789abcdef0123456789abcdef01234567")) const {
        tavXML::SaveSettingXML(QStringLiteral("AddressOnline"), QStringLiteral("strURL"), Base());
        tavXML::SaveSettingXML(QStringLiteral("AddressOnline"), QStringLiteral("strToken"), token);
    }
    // A type the server does not compress ("application/octet-stream") sends the body as it is.
    void Answer(int status, const std::string& body, int delayMs = 0, const std::string& location = {},
                const std::string& type = "application/json") {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
        body_ = body;
        delayMs_ = delayMs;
        location_ = location;
        type_ = type;
    }
    std::vector<SeenRequest> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<SeenRequest> requests_;
    int status_ = 200;
    std::string body_ = "{\"suggestions\": []}";
    int delayMs_ = 0;
    std::string location_;
    std::string type_ = "application/json";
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
