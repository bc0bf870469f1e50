#pragma once
// Helpers of the project-file tests: fixtures, files built from tag pairs and blocks.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/codec.h"
#include "support/test_env.h"

namespace project_test {

inline QString FixturePath(const QString& name) {
    return QStringLiteral(VEMORA_SOURCE_DIR "/tests/project/fixtures/") + name;
}
inline QByteArray FixtureBytes(const QString& name) { return testing_support::ReadBytes(FixturePath(name)); }

// A tagged file of the version: the marker, the version, the pairs and blocks as given, and
// the final line.
class FileBuilder {
public:
    explicit FileBuilder(int version = 40108) { lines_ << QStringLiteral("0") << QString::number(version); }
    FileBuilder& Tag(int tag, const QString& value) {
        lines_ << QString::number(tag) << value;
        return *this;
    }
    // A block: the tag, the count line and the record lines.
    FileBuilder& Block(int tag, const QStringList& record) {
        lines_ << QString::number(tag) << QString::number(record.size() + 1);
        lines_ += record;
        return *this;
    }
    // A contour block of a name and a kind, and points "name X Y".
    FileBuilder& Contour(const QString& name, int kind, const QList<std::tuple<QString, double, double>>& points = {}) {
        QStringList r = {QStringLiteral("51"), name, QStringLiteral("58"), QString::number(kind)};
        for (const auto& [n, x, y] : points)
            r << QStringLiteral("57") << QStringLiteral("7") << QStringLiteral("81") << n << QStringLiteral("82")
              << QString::number(x) << QStringLiteral("83") << QString::number(y);
        return Block(13, r);
    }
    QStringList Lines() const { return lines_ + QStringList{QString()}; }

private:
    QStringList lines_;
};

}  // namespace project_test
