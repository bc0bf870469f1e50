// The customer frame's layout rules over the layout map.

#include "view/records/client_layout.h"

#include <initializer_list>

#include "model/records/client.h"

namespace Records {

namespace {

using Names = std::initializer_list<const char*>;

void Show(ClientLayout& l, Names names, bool visible) {
    for (const char* n : names) l[QString::fromLatin1(n)].visible = visible;
}

void Tip(ClientLayout& l, const char* name, const QString& tip) { l[QString::fromLatin1(name)].tip = tip; }

void Text(ClientLayout& l, const char* name, const QString& text) { l[QString::fromLatin1(name)].text = text; }

void Enable(ClientLayout& l, const char* name, bool enabled) { l[QString::fromLatin1(name)].enabled = enabled; }

}  // namespace

ClientCaptionFacts CaptionFactsOf(const tavClient* c) {
    ClientCaptionFacts out;
    if (!c) return out;
    if (c->objAdresClient) out.addressText = c->objAdresClient->StringToTxt(true, true, true, false, true);
    if (c->objAdresClientUr) out.addressUrText = c->objAdresClientUr->StringToTxt(true, true, true, false, true);
    out.documentNamed = c->Document && c->Document->IsNameOrNumber();
    out.documentDovNamed = c->DocumentDov && c->DocumentDov->IsNameOrNumber();
    return out;
}

ClientLayout InitialClientLayout() {
    struct Row {
        const char* name;
        const char* text;
        const char* tip;
        bool visible;
    };
    static const Row rows[] = {
        {"cboType", "", "", true},
        {"lblSurname", "Фамилия", "Фамилия заказчика", true},
        {"txtSurname", "", "Фамилия заказчика", true},
        {"lblFirst", "Имя", "Имя заказчика", true},
        {"txtFirst", "", "Имя заказчика", true},
        {"lblPatronymic", "Отчество", "Отчество заказчика", true},
        {"txtPatronymic", "", "Отчество заказчика", true},
        {"lblName", "Наименование организации", "", true},
        {"txtName", "", "Полное наименование юридического лица", true},
        {"lblAppointment", "Должность", "", true},
        {"txtAppointment", "", "Должность представителя", true},
        {"txtSNILS", "", "СНИЛС (xxx-xxx-xxx xx, где x - любое число)", false},
        {"lblCountry", "Страна", "", true},
        {"txtCountry", "", "Наименование страны регистрации (инкорпорации)", true},
        {"lblRegNumber", "Рег.номер", "", false},
        {"txtRegNumber", "", "Регистрационный номер", false},
        {"lblPredstavitel", "Представитель", "", true},
        {"cboPredstavitel", "", "Доверенное лицо (для титульного листа или акта согласования границ)", true},
        {"lblDov", "Доверенность", "", true},
        {"cboDov", "", "Доверенность представителя (для титульного листа, акта согласования границ или декларации)",
         true},
        {"lblGovernance_Code", "Код", "", false},
        {"cboGovernance_Code", "", "", false},
        {"lblINN", "ИНН", "", false},
        {"txtINN", "", "ИНН юр.лица (10 цифр)", false},
        {"lblCode_OGRN", "ОГРН", "", false},
        {"txtCode_OGRN", "", "ОГРН юр.лица (не более 20 цифр), для иностранного юр.лица - регистрационный номер",
         false},
        {"lblRegDate", "Дата гос. регистрации", "", false},
        {"txtRegDate", "", "Дата регистрации (государственной)", false},
        {"lblEmail", "E-mail", "", true},
        {"txtEmail", "", "E-mail заказчика (для декларации и заявления)", true},
        {"lblTelephone", "Тел.", "", true},
        {"txtTelephone", "", "Телефон заказчика (для извещения)", true},
        {"chkDeclarant", "Указывать в декларации в качестве представителя",
         "Если опция установлена, данные заказчика указываются только в 7 разделе декларации", true},
        {"chkKPnotAgent", "Не добавлять данные представителя в XML-файл", "", false},
        {"cmdDocument", "Документ, удостоверяющий личность заказчика...", "", true},
        {"cmdDocumentDov", "Доверенность представителя...", "", false},
        {"cmdAddress", "Адрес заказчика...", "Заполняется при отсутствии СНИЛС", true},
        {"cmdAddressUr", "Адрес юридического лица...", "Адрес юридического лица (для декларации и заявления)", true},
    };
    ClientLayout l;
    for (const Row& r : rows) {
        ControlLayout c;
        c.visible = r.visible;
        c.text = QString::fromUtf8(r.text);
        c.tip = QString::fromUtf8(r.tip);
        l.insert(QString::fromLatin1(r.name), c);
    }
    return l;
}

QString ClientWord(const ClientLayoutFacts& f) {
    const bool nonPerson = f.K != 0;
    if (((nonPerson || f.declarant) && f.P == 1) || (nonPerson && (f.P == 0 || f.P == 3)))
        return QStringLiteral("представителя");
    return QStringLiteral("заказчика");
}

QString ConsentWaitingTip() {
    return QStringLiteral("Согласие заявителя на обработку персональных данных программа не формирует: описание "
                          "этого документа утрачено");
}

void SetCaptions(ClientLayout& l, const ClientLayoutFacts& f, const ClientCaptionFacts& c) {
    const QString w = ClientWord(f);
    Text(l, "cmdAddress", !c.addressText.isEmpty() ? c.addressText : QStringLiteral("Адрес ") + w + QStringLiteral(" не установлен..."));
    if (f.K == 0)
        Text(l, "cmdAddressUr", QStringLiteral("Согласие на обработку персональных данных"));
    else
        Text(l, "cmdAddressUr",
             !c.addressUrText.isEmpty() ? c.addressUrText : QStringLiteral("Адрес юридического лица не установлен..."));
    Text(l, "cmdDocumentDov", c.documentDovNamed ? QStringLiteral("Изменить доверенность представителя...")
                                                 : QStringLiteral("Выбрать доверенность представителя..."));
    Text(l, "cmdDocument",
         (c.documentNamed ? QStringLiteral("Изменить документ, удостоверяющий личность ")
                          : QStringLiteral("Выбрать документ, удостоверяющий личность ")) +
             w + QStringLiteral("..."));
}

void SetEnabledButtons(ClientLayout& l, const ClientLayoutFacts& f, const ClientCaptionFacts& c) {
    if (f.P == 2) Enable(l, "cmdDocument", false);
    if (f.P == 3) {
        Enable(l, "cmdDocument", true);
        SetCaptions(l, f, c);
    }
    if (f.P == 0) Enable(l, "cmdAddress", f.K == 0);
    // A person's consent is made by the owner from an office template; an owner without one (the
    // applicant's window: that document's description is lost) keeps the button disabled.
    Enable(l, "cmdAddressUr", f.K != 0 || f.consent);
    if (f.K == 0 && !f.consent) Tip(l, "cmdAddressUr", ConsentWaitingTip());
}

void SetVisibleDov(ClientLayout& l, const ClientLayoutFacts& f, const ClientCaptionFacts& c) {
    Show(l, {"cboDov", "lblDov"}, f.K != 0 || f.declarant);
    SetCaptions(l, f, c);
}

void SetVisibleByType(ClientLayout& l, const ClientLayoutFacts& f, const ClientCaptionFacts& c) {
    const bool person = f.K == 0;
    // 1. Position or insurance number.
    if (f.P >= 2) {
        Show(l, {"txtAppointment", "lblAppointment"}, !person);
    } else {
        Show(l, {"lblAppointment"}, true);
        if (person) {
            Text(l, "lblAppointment", QStringLiteral("СНИЛС"));
            Tip(l, "lblAppointment", QStringLiteral("страховой номер индивидуального лицевого счета (при наличии)"));
            Show(l, {"txtAppointment"}, false);
            Show(l, {"txtSNILS"}, true);
        } else {
            Show(l, {"txtSNILS"}, false);
            if (f.akt) {
                Show(l, {"txtAppointment"}, false);
            } else {
                Text(l, "lblAppointment", QStringLiteral("Должность"));
                Tip(l, "lblAppointment", QStringLiteral("Должность представителя"));
                Show(l, {"txtAppointment"}, true);
            }
        }
    }
    // 2. Country and name.
    Show(l, {"txtCountry", "lblCountry"}, f.K == 3);
    Show(l, {"txtName", "lblName"}, !person);
    // 3. Registration.
    if (f.akt) {
        Show(l, {"txtRegNumber", "lblRegNumber", "txtRegDate", "lblRegDate"}, false);
    } else {
        Show(l, {"txtRegNumber", "lblRegNumber"}, f.K == 3);
        Show(l, {"txtRegDate", "lblRegDate"}, !person);
    }
    // 4. The legal-address button's tooltip.
    Tip(l, "cmdAddressUr", person ? QStringLiteral("Согласие на обработку персональных данных")
                                  : QStringLiteral("Адрес юридического лица (для декларации и заявления)"));
    // 5. Representative, name tooltips, registration numbers.
    if (!f.akt) {
        Show(l, {"cboPredstavitel", "lblPredstavitel"}, person);
        const QString whose = person ? QStringLiteral(" заказчика") : QStringLiteral(" представителя");
        for (const char* n : {"txtSurname", "lblSurname"}) Tip(l, n, QStringLiteral("Фамилия") + whose);
        for (const char* n : {"txtFirst", "lblFirst"}) Tip(l, n, QStringLiteral("Имя") + whose);
        for (const char* n : {"txtPatronymic", "lblPatronymic"}) Tip(l, n, QStringLiteral("Отчество") + whose);
        SetCaptions(l, f, c);
        if (f.P < 2) Show(l, {"txtINN", "txtCode_OGRN", "lblINN", "lblCode_OGRN"}, !person);
        SetEnabledButtons(l, f, c);
    }
    // 6. Map-plan.
    if (f.P == 3) {
        Show(l, {"txtINN", "txtCode_OGRN", "lblINN", "lblCode_OGRN"}, f.K == 1);
        Show(l, {"chkKPnotAgent", "cmdDocumentDov"}, !person);
    }
    // 7. Technical plan.
    if (f.P == 1) {
        Show(l, {"cboPredstavitel", "lblPredstavitel"}, false);
        if (f.akt) {
            Show(l, {"txtSurname", "txtFirst", "txtPatronymic", "txtSNILS", "lblSurname", "lblFirst", "lblPatronymic",
                     "lblAppointment"},
                 person);
        } else {
            SetVisibleDov(l, f, c);
            Text(l, "lblRegDate", f.K == 3 ? QStringLiteral("Дата регистрации") : QStringLiteral("Дата гос. регистрации"));
            Text(l, "lblCode_OGRN", f.K == 3 ? QStringLiteral("Номер регистр.") : QStringLiteral("ОГРН"));
        }
    }
    // 8. Governance code.
    if (f.akt)
        Show(l, {"cboGovernance_Code", "lblGovernance_Code"}, false);
    else
        Show(l, {"cboGovernance_Code", "lblGovernance_Code"}, f.K == 2 || (f.P == 3 && f.K == 3));
    // 9. Complex works: the name, OGRN and INN alone.
    if (f.P == 4)
        for (auto it = l.begin(); it != l.end(); ++it)
            it->visible = it.key().contains(QLatin1String("Name")) || it.key().contains(QLatin1String("OGRN")) ||
                          it.key().contains(QLatin1String("INN"));
}

void ApplyProjectTypeRules(ClientLayout& l, const ClientLayoutFacts& f) {
    Show(l, {"cmdAddress"}, f.P == 3 || f.P == 0 || (f.P == 1 && !f.akt));
    if (f.P == 3) {
        Show(l, {"cboPredstavitel", "lblPredstavitel", "cboDov", "lblDov"}, false);
        l[QStringLiteral("lblCountry")].place = QStringLiteral("lblCode_OGRN");
        l[QStringLiteral("txtCountry")].place = QStringLiteral("txtCode_OGRN");
    } else {
        Tip(l, "cmdDocument", QStringLiteral("Заполняется при отсутствии СНИЛС"));
    }
    if (f.akt || f.P == 2) Show(l, {"cmdDocument"}, false);
    if (f.akt) Show(l, {"cboDov", "lblDov", "txtEmail", "lblEmail", "cmdAddressUr"}, false);
    Show(l, {"chkDeclarant"}, f.P == 1 && !f.akt);
    Show(l, {"txtTelephone", "lblTelephone"}, f.P == 0);
}

void SelectionLayout(ClientLayout& l, const ClientLayoutFacts& f, const ClientCaptionFacts& c, bool frameEnabled) {
    for (ControlLayout& control : l) control.enabled = frameEnabled;
    if (frameEnabled) SetEnabledButtons(l, f, c);
    if (f.P == 4) Enable(l, "cboType", false);
}

ClientLayout OpeningLayout(const ClientLayoutFacts& f, const ClientCaptionFacts& c) {
    ClientLayout l = InitialClientLayout();
    SetVisibleByType(l, f, c);
    SetCaptions(l, f, c);
    SetEnabledButtons(l, f, c);
    SelectionLayout(l, f, c, true);
    ApplyProjectTypeRules(l, f);
    return l;
}

}  // namespace Records
