#pragma once
// Fetching one URL into one local file, for the template archive's update and the basemap's
// tile downloads. The object keeps the registry of the downloads under way: at most 10 at one
// time, one URL (letter case ignored) never twice at once; a call that would break either rule
// answers False at once and sends nothing.
//
// What a caller may rely on:
// - DownloadFile is a GET through the download path of the HTTP layer (plain http to any host,
//   redirects followed, the answer's cap); it returns when the answer came or the server was
//   silent for dblSilenceSec. Window events other than input run meanwhile, so a call may be
//   made again from within another one's wait: the registry keeps such calls within the rules.
// - The file is written only for a complete answer of status 200, atomically; on anything else
//   an older file at the path stays as it was.
// - A failure (an address that cannot be asked, no answer, a file that cannot be written) shows
//   "Ошибка DownloadFile tavWinHttp: " + description + "(" + number + ")" and answers False;
//   another status answers False without a message.
// - Destroying the object aborts every download it has under way (they answer False).

#include <QString>
#include <memory>

class tavWinHttp {
public:
    tavWinHttp();
    ~tavWinHttp();
    tavWinHttp(const tavWinHttp&) = delete;
    tavWinHttp& operator=(const tavWinHttp&) = delete;

    static constexpr int kMaxDownloads = 10;
    double dblSilenceSec = 30;

    // True when the file was written from a status-200 answer. headers is accepted and unused.
    bool DownloadFile(const QString& url, const QString& localFile, bool headers = false);
    // No download under way.
    bool IsFinished() const;

private:
    struct Registry;
    std::shared_ptr<Registry> registry_;
};
