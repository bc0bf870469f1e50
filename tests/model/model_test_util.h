#pragma once
// Helpers of the model tests: fixtures as record lines, texts as bytes.

#include <QString>
#include <QStringList>

#include "platform/codec.h"
#include "support/test_env.h"

namespace model_test {

inline QByteArray FixtureBytes(const QString& name) {
    // the test target's own source folder (the support library is built without it)
    return testing_support::ReadBytes(QStringLiteral(VEMORA_SOURCE_DIR "/tests/model/fixtures/") + name);
}

// A stored file's lines: Windows-1251, split at CR LF, without the empty text after the last CR LF.
inline QStringList FixtureLines(const QString& name) {
    QStringList lines = platform::fromCp1251(FixtureBytes(name)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The bytes of lines printed to a file, each ending with CR LF.
inline QByteArray FileBytes(const QStringList& lines) {
    return platform::toCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

}  // namespace model_test
