#pragma once
// For a scope, the desktop's viewer replaced by a list of what would have been opened, and the
// checkout's help pages put in the test's program folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include "platform/environment.h"
#include "support/test_env.h"

namespace testing_support {

class ViewerSpy {
public:
    ViewerSpy()
        : previous_(platform::setViewer([this](const QString& url) {
              opened << url;
              return true;
          })) {}
    ~ViewerSpy() { platform::setViewer(previous_); }
    ViewerSpy(const ViewerSpy&) = delete;
    ViewerSpy& operator=(const ViewerSpy&) = delete;
    // What was handed over as it was: a path or an address.
    QStringList opened;
    // The same as local paths (a file address taken as its path).
    QStringList files() const {
        QStringList out;
        for (const QString& p : opened) out << QUrl::fromUserInput(p, QDir::currentPath(), QUrl::AssumeLocalFile).toLocalFile();
        return out;
    }

private:
    platform::Viewer previous_;
};

// Links the help of the checkout into the program folder VEMORA_HOME names; true when it is there.
inline bool LinkShippedHelp() {
    const QString help = qEnvironmentVariable("VEMORA_HOME") + QStringLiteral("/Help");
    return QFileInfo::exists(help) || QFile::link(SourceDir() + QStringLiteral("/data/Help"), help);
}

}  // namespace testing_support
