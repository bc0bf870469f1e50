#pragma once
// A fake HTTP or HTTPS server on 127.0.0.1 (cpp-httplib) for the clients of the HTTP layer: it
// records every request and answers with what the test sets, per path or for all paths. Besides
// ordinary answers it can delay, break off a body after some bytes (announcing the whole length)
// and stay silent until it stops.

#include <httplib.h>
#include <strings.h>

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

struct SeenRequest {
    std::string path;
    std::string target;  // the path with its query, as sent (not decoded)
    std::multimap<std::string, std::string> headers;
    std::string body;
    std::string Header(const std::string& name) const {
        for (const auto& [k, v] : headers)
            if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
        return {};
    }
};

struct FakeAnswer {
    int status = 200;
    std::string body;
    std::string type = "application/octet-stream";  // a type the server does not compress
    std::string location;                           // a Location header when not empty
    int delayMs = 0;
    long cutAt = -1;      // >= 0: announce the whole body, send this many bytes and close
    bool silent = false;  // accept the request and never answer (until the server stops)
    bool held = false;    // accept the request and answer once Release() was called (or the server stops)
    long long announced = -1;  // >= 0: announce this length, send the body, then stay silent
    std::string encoding;      // a Content-Encoding header when not empty
    long long chunked = -1;    // >= 0: send this many bytes of the body repeated, in chunks, length unannounced
    std::string lead;          // with chunked: sent once before the repeated body
};

// An ordinary answer.
inline FakeAnswer Answered(int status, std::string body, std::string type = "application/octet-stream",
                           std::string location = {}) {
    FakeAnswer a;
    a.status = status;
    a.body = std::move(body);
    a.type = std::move(type);
    a.location = std::move(location);
    return a;
}

class FakeHttpServer {
public:
    // Plain http; with the PEM files of a certificate and its key, https.
    explicit FakeHttpServer(const std::string& certificatePem = {}, const std::string& keyPem = {}) {
        if (certificatePem.empty()) server_ = std::make_unique<httplib::Server>();
        else server_ = std::make_unique<httplib::SSLServer>(certificatePem.c_str(), keyPem.c_str());
        https_ = !certificatePem.empty();
        const auto handle = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
        server_->Post(R"(/.*)", handle);
        server_->Get(R"(/.*)", handle);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~FakeHttpServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_->stop();
        thread_.join();
    }
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int Port() const { return port_; }
    QString Base() const { return QStringLiteral("%1://127.0.0.1:%2").arg(https_ ? "https" : "http").arg(port_); }
    QString Url(const std::string& path) const { return Base() + QString::fromStdString(path); }
    // The answer of every path that has none of its own.
    void AnswerAll(const FakeAnswer& answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        default_ = answer;
    }
    void AnswerAt(const std::string& path, const FakeAnswer& answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        byPath_[path] = answer;
    }
    // Answers every request by the function (run on the server's thread, under its lock: it must
    // not call back into the server); it takes precedence over the set answers.
    void AnswerBy(std::function<FakeAnswer(const SeenRequest&)> responder) {
        std::lock_guard<std::mutex> lock(mutex_);
        responder_ = std::move(responder);
    }
    // Lets the held answers go, those waiting and those to come.
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
    }
    // The bytes the chunked answers have handed to the connection so far.
    long long ChunkedSent() const { return chunkedSent_; }
    std::vector<SeenRequest> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        FakeAnswer a;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            SeenRequest seen{req.path, req.target, {}, req.body};
            for (const auto& [k, v] : req.headers) seen.headers.emplace(k, v);
            requests_.push_back(seen);
            const auto it = byPath_.find(req.path);
            a = responder_ ? responder_(seen) : it != byPath_.end() ? it->second : default_;
            if (a.silent) wake_.wait(lock, [this] { return stopping_; });
            if (a.held) wake_.wait(lock, [this] { return stopping_ || released_; });
        }
        if (a.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
        res.status = a.status;
        if (!a.location.empty()) res.set_header("Location", a.location);
        if (!a.encoding.empty()) res.set_header("Content-Encoding", a.encoding);
        if (a.chunked >= 0) {
            const std::string body = a.body.empty() ? std::string(64 * 1024, 'x') : a.body;
            const long long total = a.chunked;
            auto sent = std::make_shared<long long>(0);
            auto lead = std::make_shared<std::string>(a.lead);
            res.set_chunked_content_provider(a.type.c_str(), [this, body, total, sent, lead](size_t, httplib::DataSink& sink) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (stopping_) return false;
                }
                if (!lead->empty()) {
                    const std::string first = std::exchange(*lead, std::string());
                    chunkedSent_ += (long long)first.size();
                    return sink.write(first.data(), first.size());
                }
                if (*sent >= total) {
                    sink.done();
                    return true;
                }
                const size_t n = size_t(std::min<long long>(total - *sent, (long long)body.size()));
                *sent += (long long)n;
                chunkedSent_ += (long long)n;
                return sink.write(body.data(), n);
            });
            return;
        }
        if (a.announced >= 0) {
            const std::string body = a.body;
            res.set_content_provider(size_t(a.announced), a.type.c_str(), [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset < body.size()) return sink.write(body.data() + offset, body.size() - offset);
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_; });
                return false;
            });
            return;
        }
        if (a.cutAt < 0) {
            res.set_content(a.body, a.type.c_str());
            return;
        }
        const std::string body = a.body;
        const size_t cut = std::min(size_t(a.cutAt), body.size());
        res.set_content_provider(body.size(), a.type.c_str(), [body, cut](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset < cut) sink.write(body.data() + offset, cut - offset);
            return offset < cut;  // false breaks the connection off
        });
    }

    std::unique_ptr<httplib::Server> server_;
    bool https_ = false;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool released_ = false;
    std::atomic<long long> chunkedSent_{0};
    std::vector<SeenRequest> requests_;
    FakeAnswer default_;
    std::map<std::string, FakeAnswer> byPath_;
    std::function<FakeAnswer(const SeenRequest&)> responder_;
};

}  // namespace testing_support
