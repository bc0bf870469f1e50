#pragma once
// The ZIP package of an OpenDocument file: its parts in order, "mimetype" first and stored,
// pictures stored, the rest deflated, every entry with one fixed time.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace office {

using PackageParts = std::vector<std::pair<QString, QByteArray>>;
// Raises AppError 5 (7 for memory) when the package cannot be made.
QByteArray packageBytes(const PackageParts& parts);

}  // namespace office
