#pragma once
// A fake registry portal on 127.0.0.1 (SOAP 1.1 over plain http): createRequest answers a
// request number, getEvents the events it holds, loadEventDetails an event's details ("detailsXML",
// escaped XML with "message" and "code") or its document ("binary"), deleteEvents drops events.
// Switches: a fault, an empty answer, a delay, the answer with an XML declaration and the
// prefixes "S" and "ns3" in place of "soap" and "ns2". Every body is recorded (the server's
// Requests()).

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "support/fake_http_server.h"

namespace testing_support {

inline const char* kFakePortalNamespace = "urn://x-artefacts-test/portal/1.0";

class FakePortal {
public:
    struct Event {
        std::string number, id, type, date;
    };
    struct Details {
        std::string message, code;  // a status event's details
        std::string binary;         // an output document's base64 text
        std::string rawDetails;     // when set: the detailsXML text as it stands
    };

    // What the fake answers; change it between calls (under the lock of Set).
    struct State {
        std::string requestNumber = "Заявка-1";
        std::vector<Event> events;
        std::map<std::string, Details> details;
        std::set<std::string> keptOnDelete;  // event IDs deleteEvents leaves in place
        bool fault = false;
        bool empty = false;
        bool declarationAndOtherPrefixes = false;
        int delayMs = 0;
        bool held = false;  // the answers wait for Release() (or the end)
        bool noEventsElement = false;
    };

    FakePortal() {
        server_.AnswerBy([this](const SeenRequest& seen) { return Answer(seen.body); });
    }
    // "http://127.0.0.1:<port>", as the setting "Host" takes it.
    QString Host() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.Port()); }
    template <class F>
    void Set(F change) {
        std::lock_guard<std::mutex> lock(mutex_);
        change(state_);
    }
    std::vector<SeenRequest> Requests() { return server_.Requests(); }
    // Lets the held answers go.
    void Release() { server_.Release(); }
    // The bodies that hold the operation ("createRequest" ...).
    std::vector<std::string> Bodies(const std::string& operation) {
        std::vector<std::string> out;
        for (const SeenRequest& r : server_.Requests())
            if (r.body.find("urn:" + operation + ">") != std::string::npos) out.push_back(r.body);
        return out;
    }

    static std::string Escape(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '<') out += "&lt;";
            else if (c == '>') out += "&gt;";
            else if (c == '&') out += "&amp;";
            else out += c;
        }
        return out;
    }
    // Every text of <name>...</name> in the body, in order.
    static std::vector<std::string> Values(const std::string& body, const std::string& name) {
        std::vector<std::string> out;
        const std::string open = "<" + name + ">", close = "</" + name + ">";
        for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
            const size_t end = body.find(close, at);
            if (end == std::string::npos) break;
            out.push_back(body.substr(at + open.size(), end - at - open.size()));
        }
        return out;
    }

private:
    FakeAnswer Answer(const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        FakeAnswer a = Answered(200, {}, "text/xml; charset=utf-8");
        a.delayMs = state_.delayMs;
        a.held = state_.held;
        if (body.empty()) return a;  // the connection's first exchange
        const auto op = [&](const char* name) { return body.find(std::string("urn:") + name + ">") != std::string::npos; };
        if (state_.empty) return a;
        if (state_.fault) {
            a.status = 500;
            a.body = Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Подпись не прошла проверку"
                              "</faultstring></soap:Fault>");
            return a;
        }
        std::string inner;
        std::string name;
        if (op("createRequest")) {
            name = "createRequest";
            inner = "<requestNumber>" + state_.requestNumber + "</requestNumber>";
        } else if (op("getEvents")) {
            name = "getEvents";
            if (!state_.noEventsElement)
                for (const Event& e : state_.events)
                    inner += "<events><requestNumber>" + e.number + "</requestNumber><eventID>" + e.id + "</eventID><eventType>" +
                             e.type + "</eventType><eventDate>" + e.date + "</eventDate></events>";
        } else if (op("loadEventDetails")) {
            name = "loadEventDetails";
            const auto ids = Values(body, "eventID");
            const auto it = ids.empty() ? state_.details.end() : state_.details.find(ids.front());
            if (it != state_.details.end()) {
                const Details& d = it->second;
                if (!d.binary.empty()) inner = "<binary>" + d.binary + "</binary>";
                else if (!d.rawDetails.empty()) inner = "<detailsXML>" + Escape(d.rawDetails) + "</detailsXML>";
                else
                    inner = "<detailsXML>" +
                            Escape("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Details><message>" + d.message +
                                   "</message><code>" + d.code + "</code></Details>") +
                            "</detailsXML>";
            }
        } else if (op("deleteEvents")) {
            name = "deleteEvents";
            const auto ids = Values(body, "eventIDs");
            std::erase_if(state_.events, [&](const Event& e) {
                return !state_.keptOnDelete.count(e.id) && std::find(ids.begin(), ids.end(), e.id) != ids.end();
            });
        } else {
            a.status = 500;
            a.body = Envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>Неизвестная операция</faultstring></soap:Fault>");
            return a;
        }
        const std::string service = state_.declarationAndOtherPrefixes ? "ns3" : "ns2";
        a.body = Envelope("<" + service + ":" + name + "Response xmlns:" + service + "=\"" + kFakePortalNamespace + "\">" + inner +
                          "</" + service + ":" + name + "Response>");
        return a;
    }
    // The envelope around body content written with the prefix "soap".
    std::string Envelope(std::string content) const {
        std::string p = "soap";
        if (state_.declarationAndOtherPrefixes) {
            p = "S";
            for (size_t at = content.find("soap:"); at != std::string::npos; at = content.find("soap:", at)) content.replace(at, 5, "S:");
        }
        return std::string(state_.declarationAndOtherPrefixes ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "") + "<" + p +
               ":Envelope xmlns:" + p + "=\"http://schemas.xmlsoap.org/soap/envelope/\"><" + p + ":Body>" + content + "</" + p +
               ":Body></" + p + ":Envelope>";
    }

    std::mutex mutex_;
    State state_;
    FakeHttpServer server_;  // last: stopped before the state goes
};

}  // namespace testing_support
