#include "model/record_lists.h"

#include "common/lists.h"
#include "common/text.h"
#include "model/pribor.h"

namespace {

// A line that stands for no record.
bool IsNoRecord(const QString& line) {
    const QString t = line.trimmed();
    return t.isEmpty() || t == QStringLiteral("-");
}

}  // namespace

namespace Servis {

OrderedCollection<std::shared_ptr<tavPribor>> GetPriborColl(const QString& text) {
    OrderedCollection<std::shared_ptr<tavPribor>> out;
    for (const QString& line : StringToColl(text, QString(QChar(kCR)))) {
        if (IsNoRecord(line)) continue;
        auto p = std::make_shared<tavPribor>();
        p->Import(line);
        out.Add(p);
    }
    return out;
}

}  // namespace Servis
