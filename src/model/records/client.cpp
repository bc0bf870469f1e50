#include "model/records/client.h"

#include <QStringList>

#include "common/engineers.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/text.h"
#include "common/validators.h"
#include "model/model_support.h"
#include "model/records/record_fields.h"
#include "model/records/records.h"
#include "platform/ui.h"

namespace {
const QString kWhat = QStringLiteral("Заказчик");
const QString kWhatOld = QStringLiteral("Заказчик (прежняя запись)");

// The initials "И.П." of the first name and the patronymic that are not empty.
QString Initials(const tavClient& c) {
    QString t;
    if (!c.First.isEmpty()) t += c.First.left(1) + u'.';
    if (!c.Patronymic.isEmpty()) t += c.Patronymic.left(1) + u'.';
    return t;
}

QString AddressText(const AddressPtr& a) { return a ? a->StringToTxt(true, true, true, false, true) : QString(); }

QString NestedAddress(const AddressPtr& a) { return Servis::EncodeNestedLine(a ? a->Save() : tavAddress().Save()); }

void ReadNestedAddress(const QStringList& f, qsizetype k, tavAddress& a) {
    if (k >= f.size()) recfield::Missing(kWhat, k);
    try {
        a.Import(Servis::DecodeNestedLine(f[k]));
    } catch (const AppError& e) {
        recfield::Rethrow(kWhat, k, e);
    }
}

void ReadDocument(const QStringList& f, qsizetype k, tavDocument& d) {
    if (k >= f.size()) recfield::Missing(kWhat, k);
    try {
        d.Import(f[k]);
    } catch (const AppError& e) {
        recfield::Rethrow(kWhat, k, e);
    }
}

QString DocumentLine(const DocumentPtr& d, quint8 status, const char* code) {
    if (d) {
        d->bytStatus = status;
        return d->Save();
    }
    tavDocument fresh;
    fresh.bytStatus = status;
    fresh.strCode = QString::fromLatin1(code);
    return fresh.Save();
}
}  // namespace

tavClient::tavClient()
    : objAdresClient(std::make_shared<tavAddress>()), objAdresClientUr(std::make_shared<tavAddress>()) {
    NewDocument();
    NewDocumentDov();
}

void tavClient::NewDocument() {
    Document = std::make_shared<tavDocument>();
    Document->bytStatus = 1;
    Document->strCode = QStringLiteral("008001001000");
}

void tavClient::NewDocumentDov() {
    DocumentDov = std::make_shared<tavDocument>();
    DocumentDov->bytStatus = 7;
    DocumentDov->strCode = QStringLiteral("558301010000");
}

bool tavClient::Import(const QString& line) {
    try {
        ImportFields(line);
        return true;
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
        return false;
    }
}

void tavClient::ImportFields(const QString& line) {
    using recfield::ReadField;
    const QStringList f = line.split(QChar(u'\t'));
    const qsizetype n = f.size();
    const recfield::Clean text;
    if (!objAdresClient) objAdresClient = std::make_shared<tavAddress>();
    if (!objAdresClientUr) objAdresClientUr = std::make_shared<tavAddress>();
    if (!DocumentDov) NewDocumentDov();
    if (f[0].isEmpty() && n == 1) recfield::Missing(kWhat, 1);
    try {
        ClientType = Servis::ToByte(f[0]);
    } catch (const AppError& e) {
        recfield::Rethrow(kWhat, 0, e);
    }
    ReadField(kWhat, f, 1, Surname, text);
    ReadField(kWhat, f, 2, First, text);
    ReadField(kWhat, f, 3, Patronymic, text);
    ReadField(kWhat, f, 4, Name, text);
    if (n <= 5) recfield::Missing(kWhat, 5);
    // Older versions kept the insurance number here.
    if (Servis::IsSnilsFormat(f[5])) SNILS = f[5];
    else Appointment = f[5];
    ReadField(kWhat, f, 6, Country, text);
    ReadField(kWhat, f, 7, Udost, text);
    ReadField(kWhat, f, 8, Predstavitel, text);
    ReadField(kWhat, f, 9, Dov, text);
    if (n <= 21 && Servis::IsKP()) DocumentDov->strName = Dov;
    if (n <= 10) return;
    ReadField(kWhat, f, 10, Governance_Code, recfield::Code{});
    ReadField(kWhat, f, 11, INN, text);
    ReadField(kWhat, f, 12, Code_OGRN, text);
    ReadField(kWhat, f, 13, RegDate, recfield::Date{});
    NewDocument();
    ReadDocument(f, 14, *Document);
    if (n <= 15) return;
    ReadField(kWhat, f, 15, KPnotAgent, recfield::Flag{});
    if (n == 16) {
        if (!Servis::IsKP()) Document->strName = Udost;
        return;
    }
    ReadNestedAddress(f, 16, *objAdresClient);
    if (n == 17) return;
    ReadField(kWhat, f, 17, IsDeclarant, recfield::Flag{});
    if (n == 18) return;
    ReadNestedAddress(f, 18, *objAdresClientUr);
    ReadField(kWhat, f, 19, SNILS, text);
    ReadField(kWhat, f, 20, Email, text);
    if (n <= 21) return;
    NewDocumentDov();
    ReadDocument(f, 21, *DocumentDov);
    if (n == 22) return;
    ReadField(kWhat, f, 22, EmailUr, text);
    ReadField(kWhat, f, 23, Telephone, text);
    ReadField(kWhat, f, 24, TelephoneUr, text);
    if (n >= 26) RegNumber = f[25];
}

QString tavClient::Save() const {
    using recfield::Write;
    const recfield::Clean text;
    const QStringList f = {QString::number(ClientType),
                           Write(Surname, text),
                           Write(First, text),
                           Write(Patronymic, text),
                           Write(Name, text),
                           Write(Appointment, text),
                           Write(Country, text),
                           Write(Udost, text),
                           Write(Predstavitel, text),
                           Write(Dov, text),
                           Write(Governance_Code, recfield::Code{}),
                           Write(INN, text),
                           Write(Code_OGRN, text),
                           Write(RegDate, recfield::Date{}),
                           DocumentLine(Document, 1, "008001001000"),
                           Write(KPnotAgent, recfield::Flag{}),
                           NestedAddress(objAdresClient),
                           Write(IsDeclarant, recfield::Flag{}),
                           NestedAddress(objAdresClientUr),
                           Write(SNILS, text),
                           Write(Email, text),
                           DocumentLine(DocumentDov, 7, "558301010000"),
                           Write(EmailUr, text),
                           Write(Telephone, text),
                           Write(TelephoneUr, text),
                           Write(RegNumber, text)};
    return f.join(QChar(u'\t'));
}

void tavClient::ImportOld(const QString& line) {
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0) recfield::Missing(kWhatOld, 1);
    Udost = line.mid(tab + 1).section(u'\t', 0, 0);
    const QString name = Servis::TrimText(line.left(tab));
    const QStringList words = name.split(u' ');
    if (words.size() == 3) {
        Surname = Servis::TrimText(words[0]);
        First = Servis::TrimText(words[1]);
        Patronymic = Servis::TrimText(words[2]);
    } else {
        Surname = name;
    }
}

QString tavClient::StringToList(bool blnAddCountry) const {
    if (ClientType == 0) return Servis::TrimText(Surname + u' ' + First + u' ' + Patronymic);
    if (ClientType == 3 && blnAddCountry) return Name + QStringLiteral(". ") + Country;
    return Name;
}

QString tavClient::StringToList2014() const {
    // Only the requisites that are there, each with its label and a blank after it ("СНИЛС: "):
    // an empty one leaves no separator.
    QString t;
    const auto add = [&t](const QString& part) {
        if (part.trimmed().isEmpty()) return;
        if (!t.isEmpty()) t += QStringLiteral(", ");
        t += part;
    };
    const auto labelled = [&add](const QString& label, const QString& value) {
        if (!value.trimmed().isEmpty()) add(label + value);
    };
    if (ClientType == 0) {
        add(Servis::TrimText(Surname + u' ' + First + u' ' + Patronymic + u' '));
        if (Servis::IsSnilsFormat(SNILS)) {
            labelled(QStringLiteral("СНИЛС: "), SNILS);
            return t;
        }
        if (Servis::IsAktObsled()) return t;
        // The document without the blanks and the full stop its empty particulars leave.
        QString document = Document ? Document->StringToTxtKPish(false).trimmed() : QString();
        if (document.endsWith(u'.')) document.chop(1);
        add(document);
        labelled(QStringLiteral("адрес: "), AddressText(objAdresClient));
        return t;
    }
    add(Name);
    labelled(QStringLiteral("ОГРН: "), Code_OGRN);
    labelled(QStringLiteral("ИНН: "), INN);
    if (ClientType == 3) {
        add(Country);
        if (Servis::IsTP() && !Servis::IsAktObsled()) {
            if (RegDate.isValid()) labelled(QStringLiteral("Дата регистрации: "), Servis::DateText(RegDate));
            labelled(QStringLiteral("адрес: "), AddressText(objAdresClientUr));
            labelled(QStringLiteral("E-mail: "), EmailUr);
        }
    }
    return t;
}

QString tavClient::Podpis(bool blnPoDov) const {
    if (ClientType == 0 && Predstavitel.size() > 1) {
        if (!Dov.isEmpty() && blnPoDov) return Predstavitel + QStringLiteral("(по доверенности ") + Dov + u')';
        return Predstavitel;
    }
    QString t = Surname + u' ' + Initials(*this);
    if (ClientType != 0) t += QStringLiteral(", ") + Appointment;
    return t;
}

QString tavClient::SobstvToAct() const {
    if (ClientType != 0) return Name;
    return Surname + u' ' + Initials(*this);
}

QString tavClient::FIO() const {
    QString t = Surname + u' ';
    if (model_detail::IsTextFilled(First)) t += First.left(1) + QStringLiteral(". ");
    if (model_detail::IsTextFilled(Patronymic)) t += Patronymic.left(1) + QStringLiteral(". ");
    return t;
}

bool tavClient::IsUr(bool addGov) const { return ClientType == 1 || ClientType == 3 || (ClientType == 2 && addGov); }

bool tavClient::IsEmpty() const {
    return !model_detail::IsTextFilled(Surname + First + Patronymic + Name + INN + Code_OGRN);
}

void tavClient::GetClientFromKI(quint8 bytKIdeclarant) {
    if (bytKIdeclarant >= Servis::kKISlots) Servis::Raise(Err::OutOfRange);
    const int i = bytKIdeclarant;
    const Servis::KIArrays& ki = Servis::engineers();
    switch (ki.bytKIfiz[i]) {
    case 0:
    case 3: ClientType = 0; break;
    case 1: ClientType = 1; break;
    case 2: ClientType = 2; break;
    default: Servis::Raise(Err::InvalidCall, QStringLiteral("вид кадастрового инженера %1").arg(ki.bytKIfiz[i]));
    }
    Surname = ki.strKIfam[i];
    First = ki.strKIimya[i];
    Patronymic = ki.strKIotch[i];
    Name = ki.strKIdolj[i];
    Telephone = ki.strKItelefon[i];
    TelephoneUr = Telephone;
    objAdresClient->Note = ki.strKIadresa[i];
    objAdresClientUr->Note = objAdresClient->Note;
    Email = ki.strKIemail[i];
    EmailUr = Email;
    Appointment = ki.strKIAppointment[i];
    INN = ki.strKIINN[i];
    auto doc = std::make_shared<tavDocument>();
    if (!ki.strKIDocumentPerson[i].isEmpty()) doc->Import(ki.strKIDocumentPerson[i]);
    Document = doc;
    DocumentDov = doc;
    RegDate = Servis::ReadStoredDate(ki.strKIRegDate[i]);
    Governance_Code = ki.strKIGovernanceCode[i];
    SNILS = ki.strKIsnils[i];
    Code_OGRN = ki.strKIOGRN[i];
}

std::shared_ptr<tavSmegnik> tavClient::GetSmegnik() const {
    auto s = std::make_shared<tavSmegnik>();
    s->Name = StringToList(false);
    s->VidPrava = Right;
    if (ClientType == 0) {
        s->Propiska = AddressText(objAdresClient);
        if (Document && Document->IsNameOrNumber()) s->Udost = Document->StringToTxt(true, false, false);
        s->Email = Email;
    } else {
        s->Propiska = AddressText(objAdresClientUr);
        s->Email = EmailUr;
    }
    return s;
}
