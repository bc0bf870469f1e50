#pragma once
// For a scope, the desktop's viewer replaced by a list of what would have been opened, and the
// checkout's help pages put in the test's program folder.

#include <QFile>
#include <QFileInfo>
#include <QStringList>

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
    QStringList opened;

private:
    platform::Viewer previous_;
};

// Links the help of the checkout into the program folder VEMORA_HOME names; true when it is there.
inline bool LinkShippedHelp() {
    const QString help = qEnvironmentVariable("VEMORA_HOME") + QStringLiteral("/Help");
    return QFileInfo::exists(help) || QFile::link(SourceDir() + QStringLiteral("/data/Help"), help);
}

}  // namespace testing_support
