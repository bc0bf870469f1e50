#include "model/records/coordination.h"

#include <QStringList>

#include "common/numbers.h"
#include "common/text.h"
#include "model/model_support.h"
#include "model/records/record_fields.h"
#include "model/records/record_lists.h"

namespace {

const QString kWhat = QStringLiteral("Согласование");
constexpr char16_t kFieldSeparator = 28;
constexpr char16_t kListSeparator = 29;
constexpr quint8 kLetterStatus = 6;

QString Cleaned(const QString& v, qsizetype limit) { return Servis::CleanField(v).left(limit); }

}  // namespace

tavCoordination::tavCoordination() : Document(std::make_shared<tavDocument>()) { Document->bytStatus = kLetterStatus; }

void tavCoordination::SetName(const QString& value) {
    m_name = value.trimmed().isEmpty() ? QStringLiteral("-") : value;
}

QString tavCoordination::Save() const {
    const QChar sep(kFieldSeparator);
    Document->bytStatus = kLetterStatus;
    return QString::number(bytCoordination) + sep + Cleaned(m_name, 500) + sep + Cleaned(strFamilyName, 100) + sep +
           Cleaned(strFirstName, 100) + sep + Cleaned(strPatronymic, 100) + sep + Cleaned(strAppointment, 255) + sep +
           Document->Save();
}

void tavCoordination::Import(const QString& line) {
    const QStringList f = line.split(QChar(kFieldSeparator));
    if (f.size() < 7) recfield::Missing(kWhat, f.size());
    tavCoordination t;
    recfield::ReadField(kWhat, f, 0, t.bytCoordination, recfield::Byte{});
    t.SetName(f[1]);
    t.strFamilyName = f[2];
    t.strFirstName = f[3];
    t.strPatronymic = f[4];
    t.strAppointment = f[5];
    try {
        t.Document->Import(f[6]);
    } catch (const AppError& e) {
        recfield::Rethrow(kWhat, 6, e);
    }
    *this = std::move(t);
}

QString tavCoordination::StringToList() const {
    if (bytCoordination == 0) return m_name;
    if (bytCoordination == 1) return Document->StringToList();
    return QString();
}

QString tavCoordination::NameAndFIO() const {
    QString t = m_name + QStringLiteral(", ") + strFamilyName + u' ' + strFirstName.left(1) + QStringLiteral(". ") +
                strPatronymic.left(1) + u'.';
    if (model_detail::IsTextFilled(strAppointment)) t += QStringLiteral(", ") + strAppointment;
    return t;
}

void tavCoordination::SetEmpty() {
    strAppointment = QStringLiteral("-");
    strFamilyName = QStringLiteral("-");
    strFirstName = QStringLiteral("-");
}

namespace Servis {

CoordinationList GetCoordinationColl(const QString& text) {
    return ReadRecordList<tavCoordination>(text, QChar(kListSeparator), true);
}

QString ConvertOldCoordinations(const QString& text) {
    QString out;
    for (const QString& line : text.split(QChar(kCR))) {
        const qsizetype tab = line.indexOf(QChar(kTab));
        if (line.isEmpty() || tab < 0) continue;
        tavCoordination c;
        c.SetName(line.left(tab));
        c.Document->strNumber = line.mid(tab + 1).section(QChar(kTab), 0, 0);
        JoinRecordLine(out, c.Save(), QChar(kListSeparator));
    }
    return out;
}

}  // namespace Servis
