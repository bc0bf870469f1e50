#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "support/skeleton.h"

using platform::XmlNode;
using registry_testing::Skeleton;

namespace {

const QString kAccess = QStringLiteral("ProvidingPassCadastralNumbers");
const QString kAccessPath = QStringLiteral("Package/FormParcels/NewParcel/ProvidingPassCadastralNumbers");

// The element names of the list's children in order, joined by blanks.
QString NumberListChildNames(const XmlNode& list) {
    QStringList names;
    for (const XmlNode& child : list.childElements()) names << child.name();
    return names.join(u' ');
}

class NumberLists : public testing::Test {
protected:
    void SetUp() override {
        Servis::project().bytProjectType = 0;  // boundary plan
        Servis::startup().bytStatusXML = 0;
        Servis::settings().bytVersionSchema = 6;
    }
    ExportContext context_;
};

}  // namespace

TEST_F(NumberLists, AccessParcelsOfABoundaryPlan) {
    Skeleton mp(QStringLiteral("mp08-formed"));
    qint32 count = 0;
    mp.Write(kAccessPath, [&](const XmlNode& parcel) {
        count = context_.AddProvidingPass(
            QStringLiteral("50:01:0010101:55\r\n земли общего пользования \r\nЗУ1\r\nдорога"), parcel, kAccess);
    });
    EXPECT_EQ(count, 3);
    EXPECT_EQ(NumberListChildNames(mp.Node(kAccessPath)), QStringLiteral("CadastralNumber Definition Other"));
    EXPECT_EQ(mp.Value(kAccessPath + QStringLiteral("/Other")), QStringLiteral("земли общего пользования"));
    EXPECT_EQ(mp.Value(kAccessPath + QStringLiteral("/Definition")), QStringLiteral("ЗУ1"));
    EXPECT_EQ(context_.strZamech, QStringLiteral("Некорректный кадастровый номер участка для доступа: дорога, не будет "
                                                 "экспортирован в файл\r\n"));
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08));
    // The list stays before the parcel's later elements.
    EXPECT_EQ(mp.Node(QStringLiteral("Package/FormParcels/NewParcel/*[3]")).name(), QStringLiteral("Area"));
}

TEST_F(NumberLists, AnInvalidAccessNumberTakesTheOtherPlaceWhileItIsFree) {
    Skeleton mp(QStringLiteral("mp08-formed"));
    mp.Write(kAccessPath, [&](const XmlNode& parcel) {
        // A valid number written after the others still goes first; spaces are taken out.
        context_.AddProvidingPass(QStringLiteral("ЗУ1\rдорога\r50:01:0010101 :55\rтропа"), parcel, kAccess);
    });
    EXPECT_EQ(NumberListChildNames(mp.Node(kAccessPath)), QStringLiteral("CadastralNumber Definition Other"));
    EXPECT_EQ(mp.Value(kAccessPath + QStringLiteral("/CadastralNumber")), QStringLiteral("50:01:0010101:55"));
    EXPECT_EQ(mp.Value(kAccessPath + QStringLiteral("/Other")), QStringLiteral("дорога"));
    EXPECT_EQ(context_.strZamech,
              QStringLiteral("Некорректный кадастровый номер участка для доступа: дорога, будет перемещен в раздел 'Иное'\r\n"
                             "Некорректный кадастровый номер участка для доступа: тропа, не будет экспортирован в файл\r\n"));
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08));
}

TEST_F(NumberLists, ShortTextsWriteNothing) {
    platform::XmlDocument doc;
    XmlNode root = doc.setDocumentElement(doc.createElement(QStringLiteral("NewParcel")));
    for (const char* text : {"", "-", "5"})
        EXPECT_EQ(context_.AddProvidingPass(QString::fromUtf8(text), root, kAccess), 0) << text;
    EXPECT_FALSE(root.hasChildNodes());
    EXPECT_TRUE(context_.strZamech.isEmpty());
}

TEST_F(NumberLists, OutsideLandDocumentsEveryLineIsAChild) {
    Servis::project().bytProjectType = 1;  // technical plan
    platform::XmlDocument doc;
    XmlNode root = doc.setDocumentElement(doc.createElement(QStringLiteral("Building")));
    EXPECT_EQ(context_.AddProvidingPass(QStringLiteral("50:01:0010101:55\rземли общего пользования\rЗУ1\rдорога"), root,
                                        kAccess, false, QString(), false, QStringLiteral("p:")),
              4);
    EXPECT_EQ(NumberListChildNames(root.firstChildElement()),
              QStringLiteral("p:CadastralNumber p:CadastralNumber p:CadastralNumber p:CadastralNumber"));
    EXPECT_EQ(root.firstChildElement().childElements().last().text(), QStringLiteral("дорога"));
    EXPECT_TRUE(context_.strZamech.isEmpty());

    // Checked lists report what is not a number, and still write it without blanks.
    const XmlNode point = doc.createElement(QStringLiteral("Point"));
    root.appendChild(point);
    context_.AddProvidingPass(QStringLiteral("50:01:0010101:7\r50 01 x"), point, QStringLiteral("CadastralNumbers"),
                              true, QStringLiteral(" точки пересечения в контуре '1'"));
    EXPECT_EQ(point.firstChildElement().childElements().last().text(), QStringLiteral("5001x"));
    EXPECT_EQ(context_.strZamech,
              QStringLiteral("Некорректный кадастровый номер точки пересечения в контуре '1':50 01 x\r\n"));
}

TEST_F(NumberLists, InnerNumbers) {
    const QString inner = QStringLiteral("InnerCadastralNumbers");
    platform::XmlDocument doc;
    XmlNode root = doc.setDocumentElement(doc.createElement(QStringLiteral("Parcel")));
    root.appendChild(doc.createElement(QStringLiteral("Area")));
    const QString text = QStringLiteral("50:01:0010101:55\rпостройка\r50:01:0010101:55\r50:01:0010101:56");
    EXPECT_EQ(context_.AddProvidingPass(text, root, inner, false, QString(), true, QString(),
                                        QStringLiteral("CadastralNumber"), QStringLiteral("Area")),
              2);
    EXPECT_EQ(root.firstChildElement().name(), inner);  // inserted before the later sibling
    EXPECT_EQ(context_.strZamech, QStringLiteral("Кадастровый номер ОКС: постройка не соответствует формату\r\n"));

    // The scheme of parcel layout writes what is not a number as "Number", after the numbers.
    Servis::startup().bytStatusXML = 10;
    context_.StartDocument();
    const XmlNode scheme = doc.createElement(QStringLiteral("Scheme"));
    root.appendChild(scheme);
    const QString schemeInner = QStringLiteral("Inner_CadastralNumbers");
    EXPECT_EQ(context_.AddProvidingPass(QStringLiteral("постройка\r50:01:0010101:55\r50:01:0010101:55"), scheme,
                                        schemeInner),
              3);
    EXPECT_EQ(NumberListChildNames(scheme.firstChildElement()),
              QStringLiteral("CadastralNumber CadastralNumber Number"));
    EXPECT_TRUE(context_.strZamech.isEmpty());
}

TEST_F(NumberLists, FixingCodes) {
    struct Case {
        quint8 setting;
        const char* fixing;
        const char* code;
        const char* remark;
    };
    const Case cases[] = {
        {1, " Временный межевой знак ", "626002000000", ""},
        {1, "Долговременный межевой знак", "626001000000", ""},
        {1, "временный межевой знак", "626003000000",
         "Типы закрепления межевых знаков не соответствуют справочнику. Присвоен тип 'Закреплние отсутствует'"},
        {0, "Нет закрепления", "026016000000", ""},
        {0, "-", "026016000000", ""},
        {0, "Швеллер (Т-образный, металлический)", "026012000000", ""},
        {0, "Забор", "026015000000",
         "Типы закрепления межевых знаков не соответствуют справочнику. Присвоен тип 'Иные'"},
        {5, "  Забор ", "Забор", ""},
    };
    for (const Case& c : cases) {
        Servis::settings().bytVersionSchema = c.setting;
        ExportContext context;
        QString fixing = QString::fromUtf8(c.fixing);
        EXPECT_EQ(context.ZakrepKod(fixing), QString::fromUtf8(c.code)) << c.fixing;
        EXPECT_EQ(fixing, QString::fromUtf8(c.fixing).trimmed());
        EXPECT_EQ(context.strZakrepZamech, QString::fromUtf8(c.remark)) << c.fixing;
        EXPECT_TRUE(context.strZamech.isEmpty());
    }
    // Many unmatched fixings leave one pending remark, of the last table that failed.
    ExportContext context;
    QString a = QStringLiteral("Забор");
    QString b = QStringLiteral("Забор");
    Servis::settings().bytVersionSchema = 0;
    context.ZakrepKod(a);
    Servis::settings().bytVersionSchema = 1;
    context.ZakrepKod(b);
    EXPECT_TRUE(context.strZakrepZamech.endsWith(QStringLiteral("'Закреплние отсутствует'")));
}
