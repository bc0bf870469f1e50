#include <gtest/gtest.h>

#include <QStringList>

#include "common/project_state.h"
#include "common/state.h"
#include "model/address.h"
#include "model/old_number.h"
#include "model/polygon.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "settings/xsd_dictionaries.h"
#include "support/skeleton.h"

using platform::XmlNode;
using registry_testing::Skeleton;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

// Project kinds these sections tell apart.
enum class MpKind { BoundaryPlan, BoundaryPlanOlder, InspectionAct, InspectionActNewest, Complex };

void MpUse(MpKind kind) {
    auto& p = Servis::project();
    auto& s = Servis::settings();
    p.bytProjectType = 0;
    p.bytCodeTypeTP = 0;
    p.bytVidRabot = 8;
    s.bytVersionSchema = 6;
    s.bytVersionSchemaIA = 0;
    switch (kind) {
    case MpKind::BoundaryPlan: break;
    case MpKind::BoundaryPlanOlder: s.bytVersionSchema = 5; break;
    case MpKind::InspectionAct: p.bytProjectType = 1; p.bytCodeTypeTP = 3; break;
    case MpKind::InspectionActNewest:
        p.bytProjectType = 1;
        p.bytCodeTypeTP = 3;
        s.bytVersionSchemaIA = 1;
        break;
    case MpKind::Complex: p.bytProjectType = 4; break;
    }
}

// An address of region 50 down to the house, valid in the boundary plan.
std::shared_ptr<tavAddress> MpAddress() {
    auto a = std::make_shared<tavAddress>();
    a->Code_OKATO = QStringLiteral("46000000000");
    a->Code_KLADR = QStringLiteral("5000000000000");
    a->Region = QStringLiteral("50");
    a->LocalityType = QStringLiteral("д");
    a->LocalityName = QStringLiteral("Ивановка");
    a->StreetType = QStringLiteral("ул");
    a->StreetName = QStringLiteral("Садовая");
    a->Level1Type = QStringLiteral("д");
    a->Level1Name = QStringLiteral("5");
    a->Note = QStringLiteral("Московская область, деревня Ивановка, улица Садовая, дом 5");
    return a;
}

tavOldNumber MpNumberRecord(quint8 typeKN, const QString& value, quint8 typeOKS = 0) {
    tavOldNumber n;
    n.TypeKN = typeKN;
    n.TypeOKS = typeOKS;
    switch (typeKN) {
    case 0: n.KN = value; break;
    case 1:
        n.Address = MpAddress();
        n.Definition = value;
        break;
    default:
        n.TypeN = QStringLiteral("01");
        n.Number = value;
        n.DateN = QDate(2001, 2, 3);
        n.Organ = QStringLiteral("БТИ");
        break;
    }
    return n;
}

QString MpRecords(const QList<tavOldNumber>& records) {
    QStringList lines;
    for (const tavOldNumber& r : records) lines << r.Save();
    return lines.join(u'\r');
}

QStringList MpChildNames(const XmlNode& element) {
    QStringList names;
    for (const XmlNode& child : element.childElements()) names.append(child.name());
    return names;
}

// A registered parcel with the given objects on it.
Pol MpParcel(const QString& name, const QString& objects) {
    auto parcel = std::make_shared<tavPolygon>();
    parcel->Name = name;
    parcel->TipPod = 0;
    parcel->OldNumbersOKS = objects;
    return parcel;
}

class MpSections : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.linked());
        MpUse(MpKind::BoundaryPlan);
        tavXSD::LoadDictionaries();
        root_ = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Root")));
    }
    void TearDown() override { MpUse(MpKind::BoundaryPlan); }
    // The objects of a formed parcel (without perParcel, with their kind) where the parcel
    // writer puts them, before its area; answers the parcel's path.
    QString ObjectsOfNewParcel(Skeleton& mp, const tavPolygon& parcel) {
        const QString newParcel = QStringLiteral("Package/FormParcels/NewParcel");
        mp.WriteInto(newParcel, [&](const XmlNode& element) {
            context_.AddObjectsRealty(element, parcel, false, true);
            XmlNode(element).insertBefore(element.firstChildElement(QStringLiteral("ObjectsRealty")),
                                          element.firstChildElement(QStringLiteral("Area")));
        });
        return newParcel;
    }
    QStringList Remarks() const { return context_.strZamech.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    registry_testing::RegistryXsdHome home_;
    ExportContext context_;
    platform::XmlDocument doc_;
    XmlNode root_;
};

}  // namespace

// ---- Objects on a parcel and previous numbers

TEST_F(MpSections, ObjectsOfASourceParcelOneEntryPerRecord) {
    const QString records = MpRecords({MpNumberRecord(0, QStringLiteral("50:01:0010101:101")),
                                       MpNumberRecord(1, QString()), MpNumberRecord(2, QStringLiteral("1234"))});
    const Pol parcel = MpParcel(QStringLiteral("50:01:0010101:55"), records);
    Skeleton mp(QStringLiteral("mp08-formed"));
    mp.WriteInto(QStringLiteral("InputData"), [&](const XmlNode& inputData) {
        const XmlNode objects = XmlNode(inputData).appendElement(QStringLiteral("ObjectsRealty"));
        context_.AddObjectsRealty(objects, *parcel, true, false);
    });
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();
    const QString o = QStringLiteral("InputData/ObjectsRealty/ObjectRealty");
    ASSERT_EQ(mp.Count(o), 3);
    EXPECT_EQ(MpChildNames(mp.Node(o + QStringLiteral("[1]"))).join(u','),
              QStringLiteral("CadastralNumberParcel,InnerCadastralNumbers"));
    EXPECT_EQ(MpChildNames(mp.Node(o + QStringLiteral("[2]"))).join(u','), QStringLiteral("CadastralNumberParcel,Address"));
    EXPECT_EQ(MpChildNames(mp.Node(o + QStringLiteral("[3]"))).join(u','), QStringLiteral("CadastralNumberParcel,OldNumbers"));
    EXPECT_EQ(mp.Count(o + QStringLiteral("/CadastralNumberParcel[.='50:01:0010101:55']")), 3);
    EXPECT_EQ(mp.Value(o + QStringLiteral("[1]/InnerCadastralNumbers/CadastralNumber")),
              QStringLiteral("50:01:0010101:101"));
    // A boundary plan writes type and number only.
    const XmlNode old = mp.Node(o + QStringLiteral("[3]/OldNumbers/OldNumber"));
    EXPECT_EQ(old.attribute(QStringLiteral("Type")), QStringLiteral("01"));
    EXPECT_EQ(old.attribute(QStringLiteral("Number")), QStringLiteral("1234"));
    EXPECT_FALSE(old.hasAttribute(QStringLiteral("Date")));
    EXPECT_FALSE(old.hasAttribute(QStringLiteral("Organ")));
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();
}

TEST_F(MpSections, ObjectsOfAFormedParcelWithoutAddresses) {
    tavOldNumber bad = MpNumberRecord(0, QStringLiteral("50:01: 10101:55"));
    tavOldNumber empty = MpNumberRecord(2, QString());
    const QString records = MpRecords({bad, MpNumberRecord(1, QString()), empty, MpNumberRecord(0, QStringLiteral("-"))});
    const Pol parcel = MpParcel(QStringLiteral(":ЗУ1"), records);
    Skeleton mp(QStringLiteral("mp08-formed"));
    const QString newParcel = ObjectsOfNewParcel(mp, *parcel);
    EXPECT_EQ(mp.Count(newParcel + QStringLiteral("/ObjectsRealty/ObjectRealty")), 3);
    EXPECT_EQ(mp.Count(newParcel + QStringLiteral("/ObjectsRealty//CadastralNumberParcel")), 0);
    EXPECT_EQ(mp.Count(newParcel + QStringLiteral("/ObjectsRealty//Address")), 0);
    // The invalid number is written without its blank and reported; the empty number kept.
    EXPECT_EQ(mp.Value(newParcel + QStringLiteral("/ObjectsRealty/ObjectRealty[1]/InnerCadastralNumbers/CadastralNumber")),
              QStringLiteral("50:01:10101:55"));
    const XmlNode old = mp.Node(newParcel + QStringLiteral("/ObjectsRealty/ObjectRealty[2]/OldNumbers/OldNumber"));
    ASSERT_FALSE(old.isNull());
    EXPECT_TRUE(old.hasAttribute(QStringLiteral("Number")));
    EXPECT_EQ(old.attribute(QStringLiteral("Number")), QString());
    const QStringList remarks = Remarks();
    ASSERT_GE(remarks.size(), 2);
    EXPECT_EQ(remarks[0], QStringLiteral("Некорректный кадастровый номер ОКС: '50:01: 10101:55', расположенного на участке"));
    EXPECT_EQ(remarks[1], QStringLiteral("Не установлен предыдущий ") + empty.TypeText());
    EXPECT_FALSE(empty.TypeText().isEmpty());
    EXPECT_EQ(remarks.size(), 3);  // and the "-" number
    // The schema refuses the empty number, which the remark tells.
    EXPECT_FALSE(mp.Valid(registry_testing::kMp08));
}

TEST_F(MpSections, ObjectsOfAFormedParcelValidWithTheirKind) {
    const QString records = MpRecords({MpNumberRecord(0, QStringLiteral("50:01:0010101:101"), 1),
                                       MpNumberRecord(2, QStringLiteral("77"), 2)});
    const Pol parcel = MpParcel(QStringLiteral(":ЗУ1"), records);
    Skeleton mp(QStringLiteral("mp08-formed"));
    const QString newParcel = ObjectsOfNewParcel(mp, *parcel);
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();
    EXPECT_EQ(mp.Value(newParcel + QStringLiteral("/ObjectsRealty/ObjectRealty[1]/ApartHouse")), QStringLiteral("true"));
    EXPECT_EQ(mp.Value(newParcel + QStringLiteral("/ObjectsRealty/ObjectRealty[2]/PropertyComplex")), QStringLiteral("true"));
}

TEST_F(MpSections, PreviousNumberTypeByDocumentAndSchema) {
    struct Case {
        MpKind kind;
        const char* path;  // of the number element under root
        const char* type;
        bool dateAndOrgan;
    };
    const Case cases[] = {
        {MpKind::InspectionAct, "OldNumbers/OldNumber", "99", true},
        {MpKind::InspectionActNewest, "ObjectRealty/OldNumbers/OldNumber", "05", true},
        {MpKind::BoundaryPlanOlder, "OldNumbers/OldNumber", "99", false},
        {MpKind::BoundaryPlan, "ObjectRealty/OldNumbers/OldNumber", "05", false},
        {MpKind::Complex, "ObjectRealty/OldNumbers/OldNumber", "05", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MpUse(c.kind);
        tavOldNumber record = MpNumberRecord(2, QStringLiteral("12-34"));
        record.TypeN = QStringLiteral("05");
        record.Organ = QStringLiteral("БТИ  района\r\nгорода");
        const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("Object"));
        context_.AddObjectRealty(parent, MpRecords({record}), QString(), true, false, false, QString());
        const XmlNode number = parent.selectSingleNode(QString::fromUtf8(c.path));
        ASSERT_FALSE(number.isNull()) << parent.ownerDocument().toString().toStdString();
        EXPECT_EQ(number.attribute(QStringLiteral("Type")), QString::fromUtf8(c.type));
        EXPECT_EQ(number.attribute(QStringLiteral("Number")), QStringLiteral("12-34"));
        EXPECT_EQ(number.attribute(QStringLiteral("Date")), c.dateAndOrgan ? QStringLiteral("2001-02-03") : QString());
        EXPECT_EQ(number.attribute(QStringLiteral("Organ")), c.dateAndOrgan ? QStringLiteral("БТИ района города") : QString());
    }
    EXPECT_TRUE(context_.strZamech.isEmpty());
}

TEST_F(MpSections, ObjectsInComplexWorksAndEmptyLists) {
    MpUse(MpKind::Complex);
    const QString records = MpRecords({MpNumberRecord(0, QStringLiteral("50:01:0010101:101")),
                                       MpNumberRecord(1, QStringLiteral("ОН1"), 1), MpNumberRecord(1, QString())});
    const Pol parcel = MpParcel(QStringLiteral(":ЗУ1"), records);
    context_.AddObjectsRealty(root_, *parcel, false, true);
    const XmlNode objects = root_.firstChildElement(QStringLiteral("ObjectsRealty"));
    ASSERT_FALSE(objects.isNull());
    EXPECT_EQ(objects.selectNodes(QStringLiteral("ObjectRealty")).size(), 3);
    EXPECT_EQ(objects.selectSingleNode(QStringLiteral("ObjectRealty[2]/Definition")).text(), QStringLiteral("ОН1"));
    EXPECT_EQ(objects.selectSingleNode(QStringLiteral("ObjectRealty[2]/ApartHouse")).text(), QStringLiteral("true"));
    EXPECT_EQ(Remarks(), QStringList{QStringLiteral("Отсутствует обозначение ОКС, расположенного на участке")});

    // A list of one character, or none, writes nothing.
    for (const QString& text : {QStringLiteral("-"), QString()}) {
        MpUse(MpKind::BoundaryPlan);
        const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("Empty"));
        context_.AddObjectsRealty(parent, *MpParcel(QStringLiteral(":ЗУ2"), text), false, true);
        context_.AddObjectRealty(parent, text, QString(), true, true, true, QStringLiteral("50:01:0010101:55"));
        EXPECT_FALSE(parent.hasChildNodes());
    }
}

// ---- The cadastral block

TEST_F(MpSections, CadastralBlockWrittenAndChecked) {
    struct Case {
        const char* block;
        const char* written;
        bool remark;
    };
    const Case cases[] = {
        {"50:01:001010", "50:01:001010", false},
        {"50:01:0010101 ", "50:01:0010101", false},
        {"50:1:0010101", "50:1:0010101", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        context_.StartDocument();
        tavPolygon contour;
        contour.Name = QStringLiteral(":ЗУ1");
        contour.Kvartal = QString::fromUtf8(c.block);
        const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("Parcel"));
        context_.AddCadastralBlock(parent, contour);
        EXPECT_EQ(parent.selectNodes(QStringLiteral("CadastralBlock")).size(), 1);
        EXPECT_EQ(parent.firstChildElement(QStringLiteral("CadastralBlock")).text(), QString::fromUtf8(c.written));
        EXPECT_EQ(context_.strZamech,
                  c.remark ? QStringLiteral("Некорректный кадастровый квартал в данных контура: :ЗУ1\r\n") : QString());
    }
}
