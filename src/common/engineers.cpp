#include "common/engineers.h"

#include "common/error.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "common/validators.h"

namespace Servis {

namespace {

// The text fields in cell order; cell 10 (the kind byte) is not among them.
std::array<KIArrays::Slots<QString> KIArrays::*, kKIFields - 1> TextFields() {
    return {&KIArrays::strKIfam,       &KIArrays::strKIimya,           &KIArrays::strKIotch,
            &KIArrays::strKIdolj,      &KIArrays::strKIattestat,       &KIArrays::strKItelefon,
            &KIArrays::strKIadresa,    &KIArrays::strKIemail,          &KIArrays::strKIooo,
            &KIArrays::strKIadresMP,   &KIArrays::strKIAppointment,    &KIArrays::strKIDov,
            &KIArrays::strKIINN,       &KIArrays::strKIDocument,       &KIArrays::strKIDocumentPerson,
            &KIArrays::strKIRegDate,   &KIArrays::strKIGovernanceCode, &KIArrays::strKIsnils,
            &KIArrays::strKIadresUr,   &KIArrays::strKIOGRN,           &KIArrays::strKIreestr,
            &KIArrays::strKIsro,       &KIArrays::strKIsroNumber,      &KIArrays::strKIsroDate};
}

// The member of a text cell (cells 0..9 and 11..24).
KIArrays::Slots<QString> KIArrays::*TextField(int cell) { return TextFields()[cell < 10 ? cell : cell - 1]; }

// The e-mail cell without a label before the address ("E-mail: a@b.ru").
QString EmailCell(const QString& cell) {
    const QString t = cell.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    if (blank >= 0) return t.mid(blank + 1);
    const qsizetype colon = t.indexOf(u':');
    if (colon >= 0) return t.mid(colon + 1);
    return t;
}

// A row reaches a group of cells only whole: these counts end inside one.
bool EndsInsideGroup(qsizetype cells) { return cells == 17 || cells == 20 || cells == 22 || cells == 24; }

QString Initial(const QString& text) { return text.left(1); }

}  // namespace

KIArrays& engineers() { return settings().KI; }

QStringList KIArrays::Row(int slot) const {
    QStringList cells;
    for (int c = 0; c < kKIFields; ++c)
        cells << (c == 10 ? QString::number(bytKIfiz.at(slot)) : (this->*TextField(c)).at(slot));
    return cells;
}

void KIArrays::SetRow(int slot, const QStringList& cells) {
    for (int c = 0; c < kKIFields && c < cells.size(); ++c) {
        if (c == 10) bytKIfiz.at(slot) = ToByte(cells[c]);
        else (this->*TextField(c)).at(slot) = cells[c];
    }
}

int KIListFromString(const QString& text, quint8& lastSlot) {
    KIArrays& ki = engineers();
    int skipped = 0;
    const QStringList rows = text.split(QChar(kCR));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(QChar(kTab));
        const qsizetype n = cells.size();
        if (n < 10) continue;
        if (r >= kKISlots || EndsInsideGroup(n)) {
            ++skipped;
            continue;
        }
        // Build the slot apart and put it in place only when the whole row was read.
        QStringList row = ki.Row(static_cast<int>(r));
        for (int c = 0; c < 10; ++c) row[c] = cells[c];
        row[7] = EmailCell(cells[7]);
        if (n >= 15) {
            quint8 kind = 0;
            try {
                kind = ToByte(cells[10]);
            } catch (const AppError&) {
                ++skipped;
                continue;
            }
            row[10] = QString::number(kind);
            for (int c = 11; c <= 14; ++c) row[c] = cells[c];
        }
        if (n >= 16) row[15] = DecodeNestedLine(cells[15]);
        if (n >= 18) row[16] = cells[16], row[17] = cells[17];
        if (n >= 19) row[18] = cells[18];
        if (n >= 21) {
            row[19] = cells[19];
            row[20] = cells[20];
        } else if (row[10] != QStringLiteral("0") && IsOgrnFormat(row[4])) {
            row[20] = row[4];
        }
        if (n >= 23) row[21] = cells[21], row[22] = cells[22];
        if (n >= 25) row[23] = cells[23], row[24] = cells[24];
        ki.SetRow(static_cast<int>(r), row);
        lastSlot = static_cast<quint8>(r);
    }
    return skipped;
}

QString KIListToString(qint32 slot) {
    const KIArrays& ki = engineers();
    QString out;
    for (int i = 0; i < kKISlots; ++i) {
        if (slot != -1 && slot != i) continue;
        QStringList cells = ki.Row(i);
        for (int c = 0; c < kKIFields; ++c) {
            if (c == 15) cells[c] = EncodeNestedLine(cells[c]);
            else if (c != 10 && c != 16 && c != 17 && c != 18 && c != 20) cells[c] = CleanString(cells[c]);
        }
        out += cells.join(QChar(kTab));
        if (i < kKISlots - 1) out += QChar(kCR);
    }
    return out;
}

QString KIInitialsSurname() {
    const KIArrays& ki = engineers();
    const int i = CurrentKIIndex() % kKISlots;
    QString t;
    if (!ki.strKIimya[i].isEmpty()) t += Initial(ki.strKIimya[i]) + QStringLiteral(".");
    if (!ki.strKIotch[i].isEmpty()) t += Initial(ki.strKIotch[i]) + QStringLiteral(".");
    return t + ki.strKIfam[i];
}

QString KISurnameInitials() {
    const KIArrays& ki = engineers();
    const int i = CurrentKIIndex() % kKISlots;
    QString t = ki.strKIfam[i] + u' ';
    if (!ki.strKIimya[i].isEmpty()) t += Initial(ki.strKIimya[i]) + QStringLiteral(".");
    if (!ki.strKIotch[i].isEmpty()) t += Initial(ki.strKIotch[i]) + QStringLiteral(".");
    return t;
}

QString KIFio(qint32& slot) {
    if (slot == -1) slot = CurrentKIIndex();
    if (slot < 0 || slot >= kKISlots) Raise(Err::OutOfRange);
    const KIArrays& ki = engineers();
    QString t = ki.strKIfam[slot] + u' ' + ki.strKIimya[slot];
    if (!ki.strKIotch[slot].isEmpty()) t += u' ' + ki.strKIotch[slot];
    return t;
}

QString KIShortName(quint8 slot) {
    if (slot >= kKISlots) Raise(Err::OutOfRange);
    const KIArrays& ki = engineers();
    return ki.strKIfam[slot] + u' ' + Initial(ki.strKIimya[slot]) + u'.' + Initial(ki.strKIotch[slot]);
}

QString KIShortNameOrg(quint8 slot) { return KIShortName(slot) + QStringLiteral(". ") + engineers().strKIooo.at(slot); }

QString KIAddressAndEmail(quint8 slot) {
    if (slot >= kKISlots) Raise(Err::OutOfRange);
    const KIArrays& ki = engineers();
    QStringList filled;
    for (const QString& part : {ki.strKIadresa[slot], ki.strKIemail[slot]})
        if (tavOffice::IsTextFilled(part)) filled << part;
    return filled.isEmpty() ? QStringLiteral("-") : filled.join(QStringLiteral(", "));
}

quint8 CurrentKIIndex() {
    const quint8 p = project().bytKIproject;
    return p != 0 ? static_cast<quint8>(p - 1) : settings().bytKI;
}

quint8 CurrentMetodIndex() {
    const quint8 p = project().bytMetodProject;
    return p != 0 ? static_cast<quint8>(p - 1) : settings().bytMetod;
}

QStringList MetodList() {
    return {QStringLiteral("Геодезический метод"),
            QStringLiteral("Метод спутниковых геодезических измерений (определений)"),
            QStringLiteral("Фотограмметрический метод"), QStringLiteral("Картометрический метод"),
            QStringLiteral("Аналитический метод")};
}

QString DefaultMetodText() { return MetodList().value(CurrentMetodIndex()); }

bool HasAdditionalKI() { return project().strKIadditional.contains(QStringLiteral("ю")); }

QString CurrentPriborsText() {
    const QString& list = settings().strKIpribors;
    if (list.isEmpty()) return QString();
    switch (project().bytPribor) {
        case 0: return list;
        case 1: return project().strPriborProject;
        default: return QString();
    }
}

double GetMtKatZemli(qint16& row) {
    const Array2D& table = settings().arrKatZemli;
    if (!table.IsDim()) return 0;
    if (row == -1) row = project().bytZemli;
    if (row < 0 || row >= table.Rows()) row = 0;
    const QString cell = table.At(row, 2);
    return cell.isEmpty() ? 0 : StrToDbl(cell);
}

}  // namespace Servis
