#include "model/records/pribor.h"

#include <QStringList>

#include "common/error.h"
#include "common/text.h"
#include "model/model_support.h"
#include "model/records/record_lists.h"

namespace {
const QString kDefaultMark = QStringLiteral("ю");
}

void tavPribor::Import(const QString& line) {
    const QStringList f = line.split(QChar(Servis::kTab));
    if (f.size() < 4) Servis::Raise(Err::OutOfRange);
    Name = f[0];
    Number = f[1];
    Certificate_Verification = f[2];
    blnDefault = f[3] == kDefaultMark;
    if (f.size() >= 5) Duration = f[4];
    if (f.size() >= 6) NameForList = f[5];
}

QString tavPribor::Save() const {
    const auto raw = [](const QString& v) { return Servis::CleanField(v, false); };
    return QStringList{raw(Name),     raw(Number), raw(Certificate_Verification),
                       blnDefault ? kDefaultMark : QStringLiteral("q"), raw(Duration), Servis::CleanField(NameForList)}
        .join(QChar(Servis::kTab));
}

QString tavPribor::NameToList() const {
    if (model_detail::IsTextFilled(NameForList)) return NameForList;
    return Name + QStringLiteral(". ") + Certificate_Verification;
}

QString tavPribor::StringToList() const { return (blnDefault ? QStringLiteral("+  ") : QString()) + NameToList(); }

QString tavPribor::Certificate() const { return Number + QStringLiteral(". ") + Duration; }

namespace Servis {

QString PriborsToList(const QString& records) {
    if (records.isEmpty() || !records.contains(kDefaultMark)) return QString();
    QString out;
    for (const auto& p : GetPriborColl(records))
        if (p->blnDefault) JoinRecordLine(out, p->NameToList(), QChar(kCR));
    return out;
}

}  // namespace Servis
