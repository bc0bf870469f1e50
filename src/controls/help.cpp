#include "controls/help.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "common/error.h"
#include "platform/environment.h"
#include "platform/paths.h"

namespace controls {

namespace {

const QString kContents = QStringLiteral("index.html");

// Each page with the topics it holds.
const std::pair<const char*, QList<int>> kPages[] = {
    {"koordinaty.html", {11}},
    {"kontur.html", {16, 34, 35, 36, 37, 38, 39, 40, 41, 60, 61}},
    {"proekt.html", {8, 17, 31, 32, 33, 43, 47, 65}},
    {"xml.html", {15, 22, 30}},
    {"obmen.html", {4, 18}},
    {"spiski.html", {21, 29}},
};

}  // namespace

QString HelpTarget(int topic) {
    for (const auto& [page, topics] : kPages)
        if (topics.contains(topic)) return QString::fromLatin1(page) + QStringLiteral("#t") + QString::number(topic);
    return kContents;
}

const QList<int>& HelpTopics() {
    static const QList<int> all = [] {
        QList<int> out;
        for (const auto& [page, topics] : kPages) out += topics;
        std::sort(out.begin(), out.end());
        return out;
    }();
    return all;
}

void ShowHelp(int topic) {
    const QString target = HelpTarget(topic);
    const qsizetype hash = target.indexOf(u'#');
    const QString page = platform::programPath(platform::Place::Shipped, QStringLiteral("Help/") + target.left(hash));
    if (!QFileInfo::exists(page)) {
        Servis::ShowError(AppError(Err::FileNotFound, Servis::ErrorDescription(Err::FileNotFound) + QStringLiteral(": ") +
                                                          QDir::toNativeSeparators(page)));
        return;
    }
    QUrl url = QUrl::fromLocalFile(page);
    if (hash >= 0) url.setFragment(target.mid(hash + 1));
    if (!platform::openInViewer(url.toString()))
        Servis::ShowError(AppError(Err::FileNotFound, QStringLiteral("Не найдена программа для просмотра справки: ") +
                                                          QDir::toNativeSeparators(page)));
}

}  // namespace controls
