#pragma once
// The cadastral engineers of the settings (twelve slots), their list text (settings key strKI
// and the engineer files), the name forms the documents print, and the engineer, method,
// instruments and land-category accuracy in force for the project.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

namespace Servis {

inline constexpr int kKISlots = 12;
inline constexpr int kKIFields = 25;

// One array per field, indexed by the slot 0..11. Field n is cell n of a list row.
struct KIArrays {
    template <class T>
    using Slots = std::array<T, kKISlots>;
    Slots<QString> strKIfam;             // 0 surname
    Slots<QString> strKIimya;            // 1 first name
    Slots<QString> strKIotch;            // 2 patronymic
    Slots<QString> strKIdolj;            // 3 full name of the employing legal entity
    Slots<QString> strKIattestat;        // 4 qualification certificate
    Slots<QString> strKItelefon;         // 5
    Slots<QString> strKIadresa;          // 6 postal address
    Slots<QString> strKIemail;           // 7
    Slots<QString> strKIooo;             // 8 short name of the legal entity
    Slots<QString> strKIadresMP;         // 9 address for objections to the boundary plan
    Slots<quint8> bytKIfiz{};            // 10 0 engineer, 1 legal entity, 2 authority, 3 entrepreneur
    Slots<QString> strKIAppointment;     // 11
    Slots<QString> strKIDov;             // 12 power of attorney
    Slots<QString> strKIINN;             // 13
    Slots<QString> strKIDocument;        // 14 accreditation document of the legal entity
    Slots<QString> strKIDocumentPerson;  // 15 identity or attorney document record (TABs inside)
    Slots<QString> strKIRegDate;         // 16
    Slots<QString> strKIGovernanceCode;  // 17
    Slots<QString> strKIsnils;           // 18
    Slots<QString> strKIadresUr;         // 19
    Slots<QString> strKIOGRN;            // 20
    Slots<QString> strKIreestr;          // 21
    Slots<QString> strKIsro;             // 22
    Slots<QString> strKIsroNumber;       // 23
    Slots<QString> strKIsroDate;         // 24

    // Cells 0..24 of a slot as texts (cell 10 the byte in decimal), and back.
    QStringList Row(int slot) const;
    void SetRow(int slot, const QStringList& cells);
};

// The engineers table of the running program.
KIArrays& engineers();

// Fills the table from a list text (rows by CR, cells by TAB). A row of fewer than 10 cells is
// passed over. A row is taken whole or not at all: a row past the twelfth slot, a row whose
// cells end inside a group (17, 20, 22 or 24 cells) and a row whose kind cell is not a byte
// are passed over and the reading goes on. lastSlot receives the row number of the last row
// taken. Answers the number of rows passed over for such faults.
int KIListFromString(const QString& text, quint8& lastSlot);
// The list text of one slot (a CR after it when below 11) or of all slots (-1); any other
// slot gives the empty text.
QString KIListToString(qint32 slot = -1);

QString KIInitialsSurname();
QString KISurnameInitials();
// slot -1: the engineer in force (the argument then receives that slot).
QString KIFio(qint32& slot);
QString KIShortName(quint8 slot);
QString KIShortNameOrg(quint8 slot);
// The postal address and the e-mail of the slot's engineer as the title sheets print them: those
// filled (not empty, not "-") joined by ", "; "-" when neither is.
QString KIAddressAndEmail(quint8 slot);

quint8 CurrentKIIndex();
quint8 CurrentMetodIndex();
// The settings dialog's method list.
QStringList MetodList();
QString DefaultMetodText();
bool HasAdditionalKI();
QString CurrentPriborsText();
// The standard accuracy Mt of a land category; row -1 means bytZemli (row receives it); a row
// past the table's end becomes 0. 0 when the table is empty or the cell is empty; raises when
// the cell is not a number.
double GetMtKatZemli(qint16& row);

}  // namespace Servis
