#pragma once
// A customer of a cadastral job, or a declarant: a person (also an individual entrepreneur), a
// legal entity, a state or municipal body, or a foreign legal entity. It owns an identity
// document (status 1), a power of attorney (status 7), the person's address and the legal
// entity's address.
//
// Its record line holds 26 fields joined by TAB. Texts are written cleaned, the governance code
// as it stands with only the breaking characters blanked, the two documents as their own lines
// (fields separated by the character 30), the two addresses (fields 16 and 18) as their lines
// carried in one field (Servis::EncodeNestedLine: TAB as "|", a "|" of the address escaped).
// Import reads the shorter lines of older versions (10, 15 to 18, 21, 22, 25 and 26 fields).

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "model/records/address.h"
#include "model/records/document.h"

class tavSmegnik;

class tavClient {
public:
    tavClient();

    quint8 ClientType = 0;  // 0 person, 1 legal entity, 2 state or municipal body, 3 foreign legal entity
    QString Surname;        // of the person; for kinds 1 to 3, of the one who signs
    QString First;
    QString Patronymic;
    QString Name;         // the organisation
    QString Appointment;  // position of the one who signs
    QString SNILS;
    QString Country;
    QString Udost;  // identity document as free text (older records)
    QString Predstavitel;
    QString Dov;  // power of attorney as free text
    QString Governance_Code = QStringLiteral("007001000000");
    QString INN;
    QString Code_OGRN;
    QDate RegDate;  // null: none
    QString RegNumber;
    DocumentPtr Document;
    DocumentPtr DocumentDov;
    bool KPnotAgent = false;
    AddressPtr objAdresClient;
    AddressPtr objAdresClientUr;
    bool IsDeclarant = false;
    QString Email;
    QString EmailUr;
    QString Telephone;
    QString TelephoneUr;
    QString Right;  // kind of right, from a registry extract; never stored

    // Reads a record line. An error (a missing field, a kind that is not a byte, a date or flag
    // that does not convert, a nested document or address that does not read) is shown in a
    // message box naming the field and ends the reading; what was read before stays. False then.
    bool Import(const QString& line);
    QString Save() const;
    // The older form: full name TAB identity document text. Raises 9 for a line without a TAB.
    void ImportOld(const QString& line);

    QString StringToList(bool blnAddCountry = false) const;
    QString StringToList2014() const;
    QString Podpis(bool blnPoDov = false) const;
    QString SobstvToAct() const;
    QString FIO() const;
    bool IsUr(bool addGov = false) const;
    bool IsEmpty() const;
    void NewDocument();
    void NewDocumentDov();
    // Fills the customer from the engineer of a settings slot (0 to 11). Raises 9 for a slot
    // above 11, 5 for an engineer's kind above 3, 13 for a registration date that is not a date.
    void GetClientFromKI(quint8 bytKIdeclarant);
    // A new neighbour made from the customer.
    std::shared_ptr<tavSmegnik> GetSmegnik() const;

private:
    // Import's reading, raising at the first error.
    void ImportFields(const QString& line);
};

using ClientPtr = std::shared_ptr<tavClient>;
