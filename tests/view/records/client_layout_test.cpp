// The customer frame's layout for the project and the customer's kind, worked without a window.

#include <gtest/gtest.h>

#include <QSet>

#include "view/records/client_layout.h"

using Records::ClientLayout;
using Records::ClientLayoutFacts;

namespace {

QSet<QString> VisibleOf(const ClientLayout& l) {
    QSet<QString> out;
    for (auto it = l.cbegin(); it != l.cend(); ++it)
        if (it->visible) out.insert(it.key());
    return out;
}

}  // namespace

// The layout a window opens with for its first customer: the controls that show, how the
// buttons read and whether they are enabled.
TEST(ClientLayout, OpeningLayoutByProjectKindAndDeclarant) {
    struct Case {
        const char* what;
        ClientLayoutFacts facts;
        QStringList shown;
        QStringList hidden;
        QList<std::pair<const char*, const char*>> texts;
        QStringList enabled;
        QStringList disabled;
    };
    const QList<Case> cases{
        {"boundary plan, person",
         {0, false, 0, false},
         {"lblAppointment", "txtSNILS", "cboPredstavitel", "cmdAddress", "cmdAddressUr", "txtTelephone"},
         {"txtAppointment", "txtName", "txtINN", "txtCode_OGRN", "txtRegDate", "chkDeclarant"},
         {{"lblAppointment", "СНИЛС"},
          {"cmdAddress", "Адрес заказчика не установлен..."},
          {"cmdAddressUr", "Согласие на обработку персональных данных"},
          {"cmdDocument", "Выбрать документ, удостоверяющий личность заказчика..."}},
         {"cmdAddress", "cmdDocument"},
         // The consent is made by the office layer, which this version lacks.
         {"cmdAddressUr"}},
        {"boundary plan, organisation",
         {0, false, 1, false},
         {"txtName", "lblName", "txtINN", "txtCode_OGRN", "txtRegDate", "lblRegDate", "txtAppointment"},
         {"cboPredstavitel", "lblPredstavitel", "txtSNILS", "txtCountry", "cboGovernance_Code"},
         {{"cmdAddress", "Адрес представителя не установлен..."},
          {"cmdAddressUr", "Адрес юридического лица не установлен..."},
          {"lblAppointment", "Должность"}},
         {"cmdAddressUr"},
         {"cmdAddress"}},
        {"technical plan, person named in the declaration",
         {1, false, 0, true},
         {"cboDov", "lblDov", "chkDeclarant", "txtSNILS"},
         {"cboPredstavitel", "txtTelephone"},
         {{"cmdAddress", "Адрес представителя не установлен..."},
          {"cmdDocument", "Выбрать документ, удостоверяющий личность представителя..."}},
         {},
         {}},
        {"technical plan, person", {1, false, 0, false}, {"chkDeclarant"}, {"cboDov", "lblDov"},
         {{"cmdAddress", "Адрес заказчика не установлен..."}}, {}, {}},
        {"technical plan, foreign organisation",
         {1, false, 3, false},
         {"txtRegNumber", "txtCountry", "txtCode_OGRN"},
         {"cboGovernance_Code"},
         {{"lblRegDate", "Дата регистрации"}, {"lblCode_OGRN", "Номер регистр."}},
         {},
         {}},
        {"inspection act, organisation",
         {1, true, 1, false},
         {"txtName", "lblName"},
         {"txtSurname", "lblSurname", "lblAppointment", "txtAppointment", "txtRegDate", "cmdAddress", "cmdAddressUr",
          "cmdDocument", "txtEmail", "chkDeclarant", "txtINN"},
         {},
         {},
         {}},
        {"map-plan, organisation",
         {3, false, 1, false},
         {"txtINN", "txtCode_OGRN", "cmdDocumentDov", "chkKPnotAgent", "cmdAddress"},
         {"cboGovernance_Code", "cboPredstavitel", "cboDov", "txtCountry"},
         {},
         {"cmdDocument"},
         {}},
        {"map-plan, governance body",
         {3, false, 2, false},
         {"cboGovernance_Code", "lblGovernance_Code"},
         {"txtINN", "txtCode_OGRN", "lblINN", "lblCode_OGRN"},
         {},
         {},
         {}},
        {"map-plan, foreign organisation",
         {3, false, 3, false},
         {"cboGovernance_Code", "txtCountry", "lblCountry"},
         {"txtINN", "txtCode_OGRN"},
         {},
         {},
         {}},
        {"survey project, person", {2, false, 0, false}, {}, {"txtSNILS", "txtAppointment", "cmdDocument"}, {}, {},
         {"cmdDocument"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ClientLayout l = Records::OpeningLayout(c.facts, Records::ClientCaptionFacts{});
        for (const QString& n : c.shown) EXPECT_TRUE(l.value(n).visible) << n.toStdString();
        for (const QString& n : c.hidden) EXPECT_FALSE(l.value(n).visible) << n.toStdString();
        for (const auto& [n, t] : c.texts) EXPECT_EQ(l.value(QString::fromLatin1(n)).text, QString::fromUtf8(t)) << n;
        for (const QString& n : c.enabled) EXPECT_TRUE(l.value(n).enabled) << n.toStdString();
        for (const QString& n : c.disabled) EXPECT_FALSE(l.value(n).enabled) << n.toStdString();
    }
}

TEST(ClientLayout, ComplexWorksShowTheNameOgrnAndInnAloneAndFixTheKind) {
    const ClientLayout l = Records::OpeningLayout({4, false, 2, false}, {});
    EXPECT_EQ(VisibleOf(l), (QSet<QString>{"txtName", "lblName", "txtINN", "lblINN", "txtCode_OGRN", "lblCode_OGRN"}));
    EXPECT_FALSE(l.value(QStringLiteral("cboType")).enabled);
}

// The project's rules run once: a map-plan hides the representative at the opening, and the
// next kind layout for a person shows it again; the country takes the OGRN's place.
TEST(ClientLayout, LaterKindLayoutsOverrideTheProjectRules) {
    ClientLayout l = Records::OpeningLayout({3, false, 0, false}, {});
    EXPECT_FALSE(l.value(QStringLiteral("cboPredstavitel")).visible);
    EXPECT_EQ(l.value(QStringLiteral("txtCountry")).place, QStringLiteral("txtCode_OGRN"));
    Records::SetVisibleByType(l, {3, false, 0, false}, {});
    EXPECT_TRUE(l.value(QStringLiteral("cboPredstavitel")).visible);
}

// The captions follow the customer's documents and addresses.
TEST(ClientLayout, CaptionsNameTheSetAddressesAndDocuments) {
    Records::ClientCaptionFacts c;
    c.addressText = QStringLiteral("г Москва, ул Тверская");
    c.addressUrText = QStringLiteral("г Тула");
    c.documentNamed = true;
    c.documentDovNamed = true;
    ClientLayout l = Records::InitialClientLayout();
    Records::SetCaptions(l, {3, false, 1, false}, c);
    EXPECT_EQ(l.value(QStringLiteral("cmdAddress")).text, c.addressText);
    EXPECT_EQ(l.value(QStringLiteral("cmdAddressUr")).text, c.addressUrText);
    EXPECT_EQ(l.value(QStringLiteral("cmdDocumentDov")).text, QStringLiteral("Изменить доверенность представителя..."));
    EXPECT_EQ(l.value(QStringLiteral("cmdDocument")).text,
              QStringLiteral("Изменить документ, удостоверяющий личность представителя..."));
}
