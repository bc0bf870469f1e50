#pragma once
// Fetching one URL into one local file, as the basemap's tile downloads do.
//
// What a caller may rely on:
// - The URL is taken as given (strict parsing, nothing escaped). Only http:// and https:// are
//   asked, plain http:// to any host (nothing secret is sent); up to 5 redirects are followed,
//   never from https:// to http://; certificates are checked; an answer past the HTTP layer's cap
//   (10 MB) is a failure.
// - The file is written (atomically, replacing an older one) only for a complete answer of
//   status 200; on anything else an older file at the path stays as it was.
// - Both wait on the calling thread in a loop that takes no user input, bounded by the
//   time-outs: one for reaching the server and sending the request, one for a silence after that.
// - Each request carries the agent string "Vemora/" + the version with points.
#include <QString>

#include "platform/http.h"

namespace tavZIP {

struct DownloadLimits {
    int connectMs;                         // name lookup, connection and sending the request
    int idleMs;                            // then the longest silence of the server
    qint64 maxBytes = 10 * 1024 * 1024;    // the largest answer taken
};
inline constexpr DownloadLimits kDownloadInetApiLimits{5000, 2000};
inline constexpr DownloadLimits kDownloadXmlHttpLimits{60000, 30000};

// True when a complete status-200 answer of at least one byte was written to the file. Shows
// nothing, except "Ошибка при открытии интернет-соединения (DownloadInetAPI)" when the
// connection cannot be opened at all (no TLS for an https:// address). An error writing the file
// is raised (AppError). showProgress is accepted and has no effect.
bool DownloadInetAPI(const QString& url, const QString& path, bool showProgress = false,
                     const DownloadLimits& limits = kDownloadInetApiLimits);
// True when a complete status-200 answer (an empty one too) was written to the file. Another
// status gives False without a message; a refused address, a network error, a time-out or a
// failed write shows "Ошибка DownLoadXmlHttp: <description>(<number>)" and gives False.
bool DownLoadXmlHttp(const QString& url, const QString& path, const DownloadLimits& limits = kDownloadXmlHttpLimits);

// The GET both make, for a caller that sends it itself (an invalid URL gives an invalid address,
// which the HTTP layer refuses).
platform::HttpRequest DownloadRequest(const QString& url, const DownloadLimits& limits);
// The GET both make, as described above, for downloaders of their own; the wait may abort it
// (the answer is then marked aborted). A URL that does not parse gives an error and sends nothing.
platform::HttpResponse FetchForDownload(const QString& url, const DownloadLimits& limits,
                                        const platform::HttpWait& wait = nullptr);

}  // namespace tavZIP
