#include <gtest/gtest.h>

#include <QStringList>

#include "common/dictionaries.h"
#include "common/project_state.h"
#include "geometry/coords/coord_system.h"
#include "model/neighbours/smegnik.h"
#include "model/land_use/permited.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "settings/xml_helpers.h"
#include "settings/xsd_dictionaries.h"
#include "support/msk50.h"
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
                  c.remark ? QStringLiteral("Некорректный кадастровый квартал в данных контура: :ЗУ1: документ не пройдёт проверку по XML-схеме\r\n") : QString());
    }
}

// ---- Input data

namespace {

// One instrument line: name, number, certificate, the mark, validity.
QString MpInstrument(bool marked, const QString& certificate = QStringLiteral("Свидетельство 1")) {
    return QStringLiteral("Тахеометр\t12345\t") + certificate + (marked ? QStringLiteral("\tю") : QStringLiteral("\tq")) +
           QStringLiteral("\t2025\t");
}

void MpInstruments(const QString& text) {
    Servis::settings().strKIpribors = text;
    Servis::project().bytPribor = 0;
}

// A source parcel in the document with registered parts of the given numbers.
Pol MpSourceParcel(const QString& name, const QStringList& parts, qint32 kind = 0) {
    auto parcel = MpParcel(name, QString());
    parcel->TipPod = kind;
    parcel->Chasti = std::make_shared<PolygonList>();
    for (const QString& number : parts) {
        auto part = std::make_shared<tavPolygon>();
        part->Name = number;
        part->TipPod = 45;
        part->SetParentObject(parcel);
        parcel->Chasti->Add(part, number);
    }
    Servis::project().collPolygons.Add(parcel, name);
    return parcel;
}

}  // namespace

TEST_F(MpSections, InputDataOnlyWhenThereIsSomethingToWrite) {
    struct Case {
        const char* what;
        QString instruments;
        bool scheme;  // the scheme of parcel layout
        bool written;
    };
    const Case cases[] = {
        {"nothing", QString(), false, false},
        // The letter "ю" of a certificate's month marks no instrument.
        {"unmarked instrument", MpInstrument(false, QStringLiteral("Свидетельство до 15 июня")), false, false},
        {"marked instrument", MpInstrument(true), false, true},
        {"scheme of parcel layout", QString(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context_.StartDocument();
        MpInstruments(c.instruments);
        MpSourceParcel(QStringLiteral("50:01:0010101:55"), {QStringLiteral("1")});
        Servis::startup().bytStatusXML = c.scheme ? 10 : 0;
        const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("Plan"));
        context_.Input_Data(parent, false, false, QString(), false);
        EXPECT_EQ(parent.hasChildNodes(), c.written);
        EXPECT_EQ(context_.strZamech.contains(QStringLiteral("Отсутствуют исходные данные в данных проекта")), !c.written);
        Servis::project().collPolygons.Clear();
    }
    Servis::startup().bytStatusXML = 0;
}

TEST_F(MpSections, InputDataSourceParcelsWithObjectsAndParts) {
    MpInstruments(MpInstrument(true));
    MpSourceParcel(QStringLiteral("50:01:0010101:55"), {QStringLiteral("1"), QStringLiteral("2")});
    const Pol withObjects = MpSourceParcel(QStringLiteral("50:01:0010101:56"), {});
    withObjects->OldNumbersOKS = MpRecords({MpNumberRecord(0, QStringLiteral("50:01:0010101:101"))});
    Skeleton mp(QStringLiteral("mp08-formed"));
    context_.Input_Data(mp.root(), false, false, QString(), false);
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();
    EXPECT_EQ(mp.Count(QStringLiteral("InputData")), 1);
    // Written after the parts, the objects stand before them.
    EXPECT_EQ(MpChildNames(mp.Node(QStringLiteral("InputData"))).mid(3).join(u','),
              QStringLiteral("ObjectsRealty,SubParcels"));
    const QString sub = QStringLiteral("InputData/SubParcels/SubParcel");
    ASSERT_EQ(mp.Count(sub), 2);
    EXPECT_EQ(mp.Value(sub + QStringLiteral("[1]/CadastralNumberParcel")), QStringLiteral("50:01:0010101:55"));
    EXPECT_EQ(mp.Value(sub + QStringLiteral("[2]/NumberRecord")), QStringLiteral("2"));
    EXPECT_EQ(mp.Value(QStringLiteral("InputData/ObjectsRealty/ObjectRealty/CadastralNumberParcel")),
              QStringLiteral("50:01:0010101:56"));
}

TEST_F(MpSections, InputDataPartsOnceNumericAndNotOfUnifiedLandUse) {
    MpInstruments(MpInstrument(true));
    // One part reached through both contours of a multi-contour parcel.
    const Pol first = MpSourceParcel(QStringLiteral("50:01:0010101:56(1)"), {QStringLiteral("1")}, 2);
    const Pol second = MpSourceParcel(QStringLiteral("50:01:0010101:56(2)"), {}, 2);
    second->Chasti->Add(first->Chasti->Item(1), QStringLiteral("1"));
    MpSourceParcel(QStringLiteral("50:01:0010101:57"), {QStringLiteral("2а")});
    const Pol entry = MpSourceParcel(QStringLiteral("50:01:0010101:58"), {QStringLiteral("3")});
    entry->KodUch = 3;
    MpSourceParcel(QStringLiteral("50:01:10101:59"), {QStringLiteral("4")});
    context_.Input_Data(root_, false, false, QString(), false);
    const XmlNode subParcels = root_.selectSingleNode(QStringLiteral("InputData/SubParcels"));
    ASSERT_FALSE(subParcels.isNull());
    QStringList written;
    for (const XmlNode& sub : subParcels.childElements())
        written << sub.firstChildElement(QStringLiteral("CadastralNumberParcel")).text() + u'/' +
                       sub.firstChildElement(QStringLiteral("NumberRecord")).text();
    EXPECT_EQ(written, QStringList({QStringLiteral("50:01:0010101:56/1"), QStringLiteral("50:01:0010101:57/2а")}));
    const QStringList remarks = Remarks();
    EXPECT_TRUE(remarks.contains(
        QStringLiteral("Учетный номер части земельного участка'2а' на участке '50:01:0010101:57' - должен быть числом")));
    EXPECT_TRUE(remarks.contains(QStringLiteral("Некорректный кадастровый номер исходного участка: 50:01:10101:59")));
}

TEST_F(MpSections, InputDataOfTechnicalPlansAndOtherDocuments) {
    MpInstruments(MpInstrument(true));
    MpSourceParcel(QStringLiteral("50:01:0010101:55"), {QStringLiteral("1")});
    auto& p = Servis::project();
    p.bytProjectType = 1;
    Servis::settings().bytVersionSchemaTP = 2;
    context_.collDocFlats.Add(QStringLiteral("50:01:0010101:100"));
    context_.collDocFlats.Add(QStringLiteral("50:01:0010101:101"));
    context_.collDocMM.Add(QStringLiteral("50:01:0010101:200"));
    const XmlNode firstCall = XmlNode(root_).appendElement(QStringLiteral("First"));
    context_.Input_Data(firstCall, false, false, QString(), false);
    EXPECT_EQ(firstCall.selectNodes(QStringLiteral("InputData/FlatsEGRN/CadastralNumber")).size(), 2);
    EXPECT_EQ(firstCall.selectNodes(QStringLiteral("InputData/CarParkingSpaces/CadastralNumber")).size(), 1);
    EXPECT_EQ(firstCall.selectNodes(QStringLiteral("InputData/SubParcels")).size(), 0);
    // The next call lists only what was gathered since.
    context_.collDocFlats.Add(QStringLiteral("50:01:0010101:102"));
    const XmlNode secondCall = XmlNode(root_).appendElement(QStringLiteral("Second"));
    context_.Input_Data(secondCall, false, false, QString(), false);
    EXPECT_EQ(secondCall.selectSingleNode(QStringLiteral("InputData/FlatsEGRN")).text(), QStringLiteral("50:01:0010101:102"));
    EXPECT_TRUE(secondCall.selectSingleNode(QStringLiteral("InputData/CarParkingSpaces")).isNull());

    // Uncompleted construction, map-plan, complex works: nothing after the instruments.
    for (const std::pair<quint8, quint8>& kind : {std::pair<quint8, quint8>{1, 2}, {3, 0}, {4, 0}}) {
        SCOPED_TRACE(kind.first);
        p.bytProjectType = kind.first;
        p.bytTipTP = kind.second;
        context_.collDocFlats.Add(QStringLiteral("50:01:0010101:103"));
        const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("Other"));
        context_.Input_Data(parent, false, false, QString(), false);
        const XmlNode section = parent.firstChildElement();
        ASSERT_FALSE(section.isNull());
        EXPECT_EQ(section.lastChild().name(), QStringLiteral("MeansSurvey"));
        context_.collDocFlats.Clear();
    }
}

// ---- Parcel neighbours

namespace {

std::shared_ptr<tavSmegnik> MpNeighbour(const QString& holder, const QString& number, const QString& right,
                                        const QString& address = QStringLiteral("г. Москва, ул. Тверская, 1")) {
    auto n = std::make_shared<tavSmegnik>();
    n->Name = holder;
    n->KN = number;
    n->VidPrava = right;
    n->Propiska = address;
    Servis::project().collSmegniki.Add(n);
    return n;
}

QString MpRow(const QString& first, const QString& last, const std::shared_ptr<tavSmegnik>& neighbour) {
    return first + u'\t' + last + u'\t' + (neighbour ? neighbour->NameToList() : QStringLiteral("Никто. 50:01:0010101:99"));
}

}  // namespace

TEST_F(MpSections, NeighboursGroupedByStretchNumberAndRight) {
    const QString own = QStringLiteral("Собственность");
    const QString lease = QStringLiteral("Аренда");
    const auto a1 = MpNeighbour(QStringLiteral("Иванов"), QStringLiteral("50:01:0010101:10"), own);
    const auto a2 = MpNeighbour(QStringLiteral("Петров"), QStringLiteral("50:01:0010101:10"), own);
    const auto b1 = MpNeighbour(QStringLiteral("Сидоров"), QStringLiteral("50:01: 0010101:11"), own);
    const auto b2 = MpNeighbour(QStringLiteral("ООО Лес"), QStringLiteral("50:01:0010101:11"), lease);
    const auto b3 = MpNeighbour(QStringLiteral("Кузнецов"), QStringLiteral("50:01:0010101:11"), own);
    const auto mailOnly = MpNeighbour(QStringLiteral("Орлов"), QStringLiteral("50:01:0010101:12"), own, QString());
    mailOnly->Email = QStringLiteral("orlov@example.ru");
    const auto established = MpNeighbour(QStringLiteral("Соколов"), QStringLiteral("50:01:0010101:13"), own);
    established->GZK = true;
    const auto noNumber = MpNeighbour(QStringLiteral("Земли общего пользования"), QString(), own);

    const Pol contour = MpParcel(QStringLiteral(":ЗУ1"), QString());
    for (const char* name : {"1", "2", "3"}) contour->AddTochka(QString::fromUtf8(name), 100, 100, false);
    contour->SmegnikiClip = QStringList({MpRow(QStringLiteral("1"), QStringLiteral("2"), a1),
                                         MpRow(QStringLiteral("1(а)"), QStringLiteral("2"), a2),
                                         MpRow(QStringLiteral("2"), QStringLiteral("3"), b1),
                                         MpRow(QStringLiteral("2"), QStringLiteral("3"), b2),
                                         MpRow(QStringLiteral("2"), QStringLiteral("3"), b3),
                                         MpRow(QStringLiteral("9"), QString(), mailOnly),
                                         MpRow(QStringLiteral("3"), QStringLiteral("1"), established),
                                         MpRow(QStringLiteral("3"), QStringLiteral("1"), noNumber),
                                         QStringLiteral("3\t1\t"),
                                         MpRow(QStringLiteral("3"), QStringLiteral("1"), nullptr)})
                                .join(u'\r');

    Skeleton mp(QStringLiteral("mp08-formed"));
    const QString parcel = QStringLiteral("Package/FormParcels/NewParcel");
    mp.WriteInto(parcel, [&](const XmlNode& element) { context_.AddParcelNeighboursAll(contour, element); });
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();

    const QString stretches = parcel + QStringLiteral("/RelatedParcels/ParcelNeighbours");
    ASSERT_EQ(mp.Count(stretches), 3);
    EXPECT_EQ(mp.Value(stretches + QStringLiteral("[1]/Definition")), QStringLiteral("1 - 2"));
    EXPECT_EQ(mp.Value(stretches + QStringLiteral("[3]/Definition")), QStringLiteral("9"));
    // Two holders of one right on one stretch: one entry with two owners.
    const QString first = stretches + QStringLiteral("[1]/ParcelNeighbour");
    EXPECT_EQ(mp.Count(first), 1);
    EXPECT_EQ(mp.Count(first + QStringLiteral("/OwnerNeighbours/NameRight")), 1);
    EXPECT_EQ(mp.Count(first + QStringLiteral("/OwnerNeighbours/OwnerNeighbour")), 2);
    // Rights A, B, A of one parcel: three entries of that number, each with its right.
    const QString second = stretches + QStringLiteral("[2]/ParcelNeighbour");
    ASSERT_EQ(mp.Count(second), 3);
    EXPECT_EQ(mp.Count(second + QStringLiteral("[CadastralNumber='50:01:0010101:11']")), 3);
    EXPECT_EQ(mp.Value(second + QStringLiteral("[2]/OwnerNeighbours/NameRight")), lease);
    EXPECT_EQ(mp.Value(second + QStringLiteral("[3]/OwnerNeighbours/NameRight")), own);
    // An e-mail without an address.
    const QString contact = stretches + QStringLiteral("[3]/ParcelNeighbour/OwnerNeighbours/OwnerNeighbour/ContactOwner");
    EXPECT_EQ(MpChildNames(mp.Node(contact)).join(u','), QStringLiteral("Email"));
    EXPECT_EQ(mp.Count(parcel + QStringLiteral("//ParcelNeighbour[CadastralNumber='50:01:0010101:13']")), 0);

    EXPECT_EQ(Remarks(), QStringList({
                             QStringLiteral("Точка '9' участка ':ЗУ1', указанная в данных смежников, не найдена в контуре"),
                             QStringLiteral("Участок ':ЗУ1', часть границы '3 - 1': Указанный смежник «Никто. 50:01:0010101:99» "
                                            "не найден в списке, сведения о нем в документ не включены"),
                             QStringLiteral("Не установлен адрес для связи с правообладателем участка "
                                            "'50:01:0010101:12', смежного с ':ЗУ1'"),
                         }));
}

TEST_F(MpSections, NeighboursOfAnOlderSchemaAndBadNumbers) {
    MpUse(MpKind::BoundaryPlanOlder);
    const auto bad = MpNeighbour(QStringLiteral("Иванов"), QStringLiteral("50:01:10"), QStringLiteral("Собственность"));
    const auto good = MpNeighbour(QStringLiteral("Петров"), QStringLiteral("50:01:0010101:10"), QString(), QString());
    const Pol contour = MpParcel(QStringLiteral(":ЗУ1"), QString());
    contour->AddTochka(QStringLiteral("1"), 100, 100, false);
    contour->SmegnikiClip = MpRow(QStringLiteral("1"), QString(), bad) + u'\r' + MpRow(QStringLiteral("1"), QString(), good);
    context_.AddParcelNeighbours(*contour, root_);
    const QString owners = QStringLiteral("RelatedParcels/ParcelNeighbours/ParcelNeighbour/OwnerNeighbours");
    EXPECT_EQ(root_.selectNodes(owners + QStringLiteral("/OwnerNeighbour")).size(), 1);
    // Without the newest schema the address goes straight into the owner, here as an empty element.
    EXPECT_TRUE(root_.selectSingleNode(owners + QStringLiteral("/OwnerNeighbour/ContactOwner")).isNull());
    EXPECT_FALSE(root_.selectSingleNode(owners + QStringLiteral("/OwnerNeighbour/ContactAddress")).isNull());
    EXPECT_EQ(Remarks(), QStringList({
                             QStringLiteral("Некорректный кадастровый номер '50:01:10' участка, смежного с ':ЗУ1'"),
                             QStringLiteral("Не установлен вид права участка '50:01:0010101:10', смежного с ':ЗУ1': документ не пройдёт проверку по XML-схеме"),
                             QStringLiteral("Не установлен адрес для связи с правообладателем участка "
                                            "'50:01:0010101:10', смежного с ':ЗУ1'"),
                         }));
}

// ---- Note, encumbrance, permitted uses and limit sizes

TEST_F(MpSections, NoteOfZoneDesignationAndDescription) {
    struct Case {
        const char* zop;
        const char* description;
        bool complex;
        const char* note;  // nullptr: no element
    };
    const Case cases[] = {
        {"-", "a", false, nullptr},
        {"50.01.2.3", "Охранная зона", false, "50.01.2.3. Охранная зона"},
        {"50.01.2.3", "", false, "50.01.2.3"},
        {"-", "Охранная зона", false, "Охранная зона"},
        {"50.01.2.3", "Охранная зона", true, "Охранная зона"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note ? c.note : "none");
        MpUse(c.complex ? MpKind::Complex : MpKind::BoundaryPlan);
        tavPolygon contour;
        contour.ZOP = QString::fromUtf8(c.zop);
        contour.Harakteristika = QString::fromUtf8(c.description);
        const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("Parcel"));
        context_.AddNote(contour, parent);
        const XmlNode note = parent.firstChildElement(QStringLiteral("Note"));
        EXPECT_EQ(note.isNull(), c.note == nullptr);
        if (c.note) {
            EXPECT_EQ(note.text(), QString::fromUtf8(c.note));
        }
    }
}

TEST_F(MpSections, EncumbranceCodesAndNumbers) {
    struct Case {
        MpKind kind;
        const char* type;
        const char* account;
        const char* path;   // the number element
        const char* value;  // its text
        const char* written;  // the type written
    };
    const Case cases[] = {
        {MpKind::BoundaryPlan, "-", "50:01:0010101: 7", "CadastralNumberRestriction", "50:01:0010101:7", "022099000000"},
        {MpKind::BoundaryPlan, "022001000000", "50.01.2.3", "RegNumbBorder", "50.01.2.3", "022001000000"},
        {MpKind::BoundaryPlanOlder, "022001000000", "50.01.2.3", "AccountNumber", "50.01.2.3", "022001000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MpUse(c.kind);
        context_.StartDocument();
        tavPolygon part;
        part.Name = QStringLiteral("чзу1");
        part.TipPod = 50;
        part.Harakteristika = QStringLiteral("Сервитут");
        part.EncumbranceType = QString::fromUtf8(c.type);
        part.AccountNumber = QString::fromUtf8(c.account);
        const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("NewSubParcel"));
        context_.AddEncumbrance(part, parent, true, false);
        EXPECT_EQ(parent.selectSingleNode(QStringLiteral("Encumbrance/Type")).text(), QString::fromUtf8(c.written));
        EXPECT_EQ(parent.selectSingleNode(QStringLiteral("Encumbrance/") + QString::fromUtf8(c.path)).text(),
                  QString::fromUtf8(c.value));
        EXPECT_EQ(context_.strZamech.isEmpty(), QString::fromUtf8(c.type) != QStringLiteral("-"));
    }
    EXPECT_EQ(context_.strZamech, QString());
    context_.StartDocument();
    MpUse(MpKind::BoundaryPlan);
    tavPolygon part;
    part.Name = QStringLiteral("чзу1");
    part.EncumbranceType = QStringLiteral("-");
    const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("Invariable"));
    context_.AddEncumbrance(part, parent, true, true);  // left out in the newest schema
    EXPECT_FALSE(parent.hasChildNodes());
    context_.AddEncumbrance(part, parent, true, false);
    EXPECT_EQ(Remarks(), QStringList{QStringLiteral("Код обременения части: 'чзу1' не найден в XML-схеме и заменен на "
                                                    "'Иные ограничения (обременения) прав'")});
}

namespace {

tavPermited MpPermitted(quint8 kind, const QString& use, const QString& landUse, double minimum = 0, double maximum = 0,
                  const QString& ancillary = QString()) {
    tavPermited p;
    p.bytPermitedPrimary = kind;
    p.SetPermittedUse(use);
    p.strLandUse = landUse;
    p.dblLimitSizeMin = minimum;
    p.dblLimitSizeMax = maximum;
    p.strPermitedAncillary = ancillary;
    return p;
}

QString MpUses(const QList<tavPermited>& records) {
    QStringList lines;
    for (const tavPermited& r : records) lines << r.Save();
    return lines.join(QChar(29));
}

// A map-plan of a territorial zone; version2: the newer map-plan schemas.
void MpMapPlan(bool version2) {
    auto& p = Servis::project();
    p.bytProjectType = 3;
    p.bytObjectKP = 0;
    p.blnIsMapPlan = false;
    Servis::settings().bytVersionSchemaKP2 = version2 ? 1 : 0;
    tavXSD::LoadDictionaries();
}

}  // namespace

TEST_F(MpSections, LimitSizeWrittenAsRegistryDecimals) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    struct Case {
        double minimum, maximum;
        const char* max;  // nullptr: no element
        const char* min;
    };
    const Case cases[] = {
        {0, 0, nullptr, nullptr},
        {0, 1500.5, "1500.5", nullptr},
        {1200, 25000, "25000", "1200"},
        {600.25, 0, nullptr, "600.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("Use"));
        context_.AddLimitSize(parent, c.minimum, c.maximum);
        const XmlNode limits = parent.firstChildElement(QStringLiteral("LimitSize"));
        EXPECT_EQ(limits.isNull(), c.max == nullptr && c.min == nullptr);
        const XmlNode max = limits.firstChildElement(QStringLiteral("Max"));
        const XmlNode min = limits.firstChildElement(QStringLiteral("Min"));
        EXPECT_EQ(max.isNull() ? QStringLiteral("<none>") : max.text(), c.max ? QString::fromUtf8(c.max) : QStringLiteral("<none>"));
        EXPECT_EQ(min.isNull() ? QStringLiteral("<none>") : min.text(), c.min ? QString::fromUtf8(c.min) : QStringLiteral("<none>"));
    }
    QLocale::setDefault(saved);
}

TEST_F(MpSections, PermittedUsesOnePerRecordOrGrouped) {
    MpMapPlan(false);
    tavPolygon zone;
    zone.Name = QStringLiteral("Ж-1");
    zone.PermittedUses = MpUses({MpPermitted(0, QStringLiteral("Жилая застройка"), QStringLiteral("214001000000"), 0, 1500,
                                       QStringLiteral("Гаражи\t") + tavXSD::CodeToText(tavXSD::dicts().dicUtilizations,
                                                                                      QStringLiteral("141001000000"))),
                                 MpPermitted(1, QStringLiteral("Магазины"), QStringLiteral("-"), 100, 0),
                                 MpPermitted(0, QStringLiteral("Сады"), QStringLiteral("214001000000"), 0, 0,
                                       QStringLiteral("Теплицы\t-"))});
    // Without grouping: one "PermittedUses" per record.
    const XmlNode plain = XmlNode(root_).appendElement(QStringLiteral("TerritorialZone"));
    EXPECT_TRUE(context_.AddPermittedUses(zone, plain, false));
    ASSERT_EQ(plain.selectNodes(QStringLiteral("PermittedUses")).size(), 3);
    EXPECT_EQ(MpChildNames(plain.selectSingleNode(QStringLiteral("PermittedUses[1]/PermitedPrimary"))).join(u','),
              QStringLiteral("PermittedUse,LandUse,PermitedAncillary,LimitSize"));
    EXPECT_EQ(plain.selectSingleNode(QStringLiteral("PermittedUses[1]/PermitedPrimary/PermitedAncillary/LandUse")).text(),
              QStringLiteral("141001000000"));
    EXPECT_EQ(MpChildNames(plain.selectSingleNode(QStringLiteral("PermittedUses[2]/PermitedConditionally"))).join(u','),
              QStringLiteral("PermittedUse,LimitSize"));
    EXPECT_TRUE(context_.strZamech.isEmpty());

    // Grouped into the MapPlan: the texts joined, the first limits, the ancillary uses before them.
    Servis::settings().blnMapPlanGroupPermitted = true;
    const XmlNode grouped = XmlNode(root_).appendElement(QStringLiteral("TerritorialZone"));
    EXPECT_TRUE(context_.AddPermittedUses(zone, grouped, true));
    ASSERT_EQ(grouped.selectNodes(QStringLiteral("PermittedUses")).size(), 2);
    const XmlNode primary = grouped.selectSingleNode(QStringLiteral("PermittedUses[1]/PermitedPrimary"));
    EXPECT_EQ(grouped.selectNodes(QStringLiteral("PermittedUses[1]/*")).size(), 1);
    EXPECT_EQ(primary.firstChildElement(QStringLiteral("PermittedUse")).text(), QStringLiteral("Жилая застройка; Сады"));
    EXPECT_EQ(MpChildNames(primary).join(u','),
              QStringLiteral("PermittedUse,PermitedAncillary,PermitedAncillary,LimitSize"));
    EXPECT_EQ(primary.selectSingleNode(QStringLiteral("LimitSize/Max")).text(), QStringLiteral("1500"));
    EXPECT_EQ(grouped.selectSingleNode(QStringLiteral("PermittedUses[2]/PermitedConditionally/LimitSize/Min")).text(),
              QStringLiteral("100"));
    EXPECT_EQ(Remarks(), QStringList{QStringLiteral("В файл MapPlan экспортированы только первые по списку предельные "
                                                    "размеры, из-за включенной в настройках опции группирования ВРИ")});

    // Nothing to take.
    zone.PermittedUses = QStringLiteral("-");
    EXPECT_FALSE(context_.AddPermittedUses(zone, XmlNode(root_).appendElement(QStringLiteral("Empty")), false));
}

TEST_F(MpSections, PermittedUsesOfATerritorialZoneDocument) {
    MpMapPlan(true);
    context_.strNsZone = QStringLiteral("zone4:");
    tavPolygon zone;
    zone.Name = QStringLiteral("Ж-1");
    zone.PermittedUses = MpUses({MpPermitted(0, QStringLiteral("Жилая застройка"), QStringLiteral("214001000000"), 0, 1500.5,
                                             QStringLiteral("Гаражи\t") +
                                                 tavXSD::CodeToText(tavXSD::dicts().dicUtilizations,
                                                                    QStringLiteral("214001000000"))),
                                 MpPermitted(1, QStringLiteral("Магазины"), QStringLiteral("214001000000"))});
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Skeleton kp(QStringLiteral("zonetogkn05"));
    kp.Write(QStringLiteral("ArchiveZones"), [&](const XmlNode& root) {
        XmlNode z = XmlNode(root).appendElement(QStringLiteral("NewZones")).appendElement(QStringLiteral("Zone"));
        tavXML::SetChildText(z, QStringLiteral("zone4:CadastralDistrict"), QStringLiteral("50:12"));
        tavXML::SetChildText(z, QStringLiteral("zone4:CodeZone"), QStringLiteral("218030000000"));
        tavXML::SetChildText(z, QStringLiteral("zone4:CodeZoneDoc"), QStringLiteral("Ж-1"));
        XmlNode territorial = z.appendElement(QStringLiteral("TerritorialZone"));
        EXPECT_TRUE(context_.AddPermittedUses(zone, territorial, false));
        const XmlNode mapPlan = territorial.appendElement(QStringLiteral("MapPlan"));
        tavXML::SetChildText(mapPlan, QStringLiteral("DocI5:CodeDocument"), QStringLiteral("558252000000"));
        tavXML::SetChildText(mapPlan, QStringLiteral("DocI5:Number"), QStringLiteral("1"));
        tavXML::SetChildText(mapPlan, QStringLiteral("DocI5:Date"), QStringLiteral("2024-01-15"));
        tavXML::SetChildText(mapPlan, QStringLiteral("DocI5:IssueOrgan"), QStringLiteral("Администрация"));
        XmlNode file = tavXML::SetChildText(mapPlan, QStringLiteral("DocI5:AppliedFile"));
        file.setAttribute(QStringLiteral("Kind"), QStringLiteral("02"));
        file.setAttribute(QStringLiteral("Name"), QStringLiteral("App\\MapPlan_1.xml"));
        file.setAttribute(QStringLiteral("GUID"), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950f"));
    });
    QLocale::setDefault(saved);
    QString reason;
    EXPECT_TRUE(kp.Valid(registry_testing::kZoneToGkn05, &reason)) << reason.toStdString();
    const QString uses = QStringLiteral("NewZones/Zone/TerritorialZone/zone4:PermittedUses");
    EXPECT_EQ(kp.Count(uses), 2);
    EXPECT_EQ(kp.Count(uses + QStringLiteral("//zone4:PermittedUse")), 0);
    EXPECT_EQ(kp.Value(uses + QStringLiteral("[1]/zone4:PermitedPrimary/zone4:LimitSize/zone4:Max")), QStringLiteral("1500.5"));
    EXPECT_EQ(kp.Value(uses + QStringLiteral("[1]/zone4:PermitedPrimary/zone4:PermitedAncillary/zone4:LandUse")),
              QStringLiteral("214001000000"));
    EXPECT_TRUE(context_.strZamech.isEmpty());
    // A use without a code is reported.
    zone.PermittedUses = MpUses({MpPermitted(1, QStringLiteral("Магазины"), QStringLiteral("-"))});
    context_.AddPermittedUses(zone, XmlNode(root_).appendElement(QStringLiteral("TerritorialZone")), false);
    EXPECT_EQ(Remarks(), QStringList{QStringLiteral("Не указано разрешенное использование (по классификатору) для "
                                                    "территориальной зоны")});
}

// ---- Specified related parcels and unchanged inner contours

namespace {

// The user's list with "МСК-50" whose zone 2 the project uses, and lands whose accuracy is 0.10.
void MpGeometrySettings() {
    auto& p = Servis::project();
    p.strCoordSystemProject = QStringLiteral("МСК-50");
    p.bytCoordZoneProject = 2;
    Servis::settings().bytClockWise = 0;
    registry_testing::ListMsk50();
    Array2D& table = Servis::settings().arrKatZemli;
    table.Dim(1, 3);
    table(0, 0) = QStringLiteral("Земли населённых пунктов");
    table(0, 2) = QStringLiteral("0,1");
}

// A 30 by 40 rectangle; old: registered points keeping their old coordinates and errors;
// methods: the method text of each point (empty: none).
Pol MpRectangle(const QString& name, qint32 kind, bool old, const QStringList& methods = {}, double offset = 0) {
    auto contour = std::make_shared<tavPolygon>();
    contour->Name = name;
    contour->TipPod = kind;
    const double xy[4][2] = {{100, 100}, {130, 100}, {130, 140}, {100, 140}};
    for (int i = 0; i < 4; ++i) {
        const auto point = contour->AddTochka(QString::number(i + 1), xy[i][0], xy[i][1] + offset, !old,
                                              QStringLiteral("-"), QStringLiteral("-"), 0.1,
                                              i < methods.size() ? methods[i] : QString());
        if (old) point->SetOldData(*point);
    }
    contour->KalkMaxMin(true);
    return contour;
}

}  // namespace

TEST_F(MpSections, SpecifiedRelatedParcelBeforeTheApproximalOnes) {
    MpGeometrySettings();
    const Pol related = MpRectangle(QStringLiteral("50:12:0101010:16"), 20, true);
    Skeleton mp(QStringLiteral("mp08-specify"));
    XmlNode written;
    mp.WriteInto(QStringLiteral("Package/SpecifyParcel"),
                 [&](const XmlNode& parent) { context_.AddSpecifyRelatedParcel(parent, related, written); });
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();
    EXPECT_EQ(written.name(), QStringLiteral("SpecifyRelatedParcel"));
    EXPECT_EQ(mp.Value(QStringLiteral("Package/SpecifyParcel/SpecifyRelatedParcel/@CadastralNumber")),
              QStringLiteral("50:12:0101010:16"));
    EXPECT_EQ(mp.Count(QStringLiteral("Package/SpecifyParcel/SpecifyRelatedParcel/AllBorder/*")), 1);
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();

    // Placed before the approximal parcels; a designation that is no number is still written.
    const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("SpecifyParcel"));
    XmlNode(parent).appendElement(QStringLiteral("SpecifyParcelApproximal"));
    XmlNode(parent).appendElement(QStringLiteral("SpecifyParcelApproximal"));
    const Pol odd = MpRectangle(QStringLiteral("Смежный 1"), 20, true);
    context_.AddSpecifyRelatedParcel(parent, odd, written);
    EXPECT_EQ(MpChildNames(parent).join(u','),
              QStringLiteral("SpecifyRelatedParcel,SpecifyParcelApproximal,SpecifyParcelApproximal"));
    EXPECT_FALSE(written.attribute(QStringLiteral("CadastralNumber")).isEmpty());
    EXPECT_FALSE(written.firstChildElement(QStringLiteral("AllBorder")).isNull());
    EXPECT_EQ(Remarks(), QStringList{QStringLiteral("Некорректный кадастровый номер смежного участка: ") + odd->OboznT(false)});
}

TEST_F(MpSections, SpecifiedRelatedParcelContourNumberInOlderSchemas) {
    MpGeometrySettings();
    const Pol related = MpRectangle(QStringLiteral("50:12:0101010:16(2)"), 20, true);
    const Pol newContour = MpRectangle(QStringLiteral("50:12:0101010:16(2)"), 0, false);
    const Pol oldContour = MpRectangle(QStringLiteral("50:12:0101010:16(3)"), 20, true);
    related->SetPolSmegNew(newContour);
    related->SetPolSmegOld(oldContour);
    for (const MpKind kind : {MpKind::BoundaryPlanOlder, MpKind::BoundaryPlan}) {
        MpUse(kind);
        const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("SpecifyParcel"));
        XmlNode written;
        context_.AddSpecifyRelatedParcel(parent, related, written);
        EXPECT_EQ(written.attribute(QStringLiteral("NumberRecord")), kind == MpKind::BoundaryPlanOlder ? QStringLiteral("3") : QString());
    }
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();
}

TEST_F(MpSections, InnerContourWithoutChange) {
    enum class Change { None, OneError, AllNew };
    struct Case {
        const char* what;
        int parents;
        bool chosen;
        bool inDocument;
        Change change;
        bool expected;
    };
    const Case cases[] = {
        {"two candidate parents", 2, true, true, Change::None, false},
        {"no chosen parent", 1, false, true, Change::None, false},
        {"not in the document", 1, true, false, Change::None, false},
        {"all points old, errors equal", 1, true, true, Change::None, true},
        {"one error changed", 1, true, true, Change::OneError, false},
        {"no old stretch", 1, true, true, Change::AllNew, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pol parent = MpRectangle(QStringLiteral("50:12:0101010:15"), 0, true);
        const Pol other = MpRectangle(QStringLiteral("50:12:0101010:17"), 0, true);
        const Pol namesake = MpRectangle(QStringLiteral("50:12:0101010:15"), 0, c.change != Change::AllNew);
        if (c.change == Change::OneError) namesake->objTochki->Item(2)->SKP = 0.2;
        auto inner = std::make_shared<tavPolygon>();
        inner->Name = QStringLiteral("50:12:0101010:15_1");
        inner->TipPod = 30;
        inner->ToDoc = c.inDocument;
        inner->Parents = std::make_shared<WeakPolygonList>();
        inner->Parents->Add(parent);
        if (c.parents == 2) inner->Parents->Add(other);
        if (c.chosen) inner->SetParentObject(parent);
        const PolygonList contours{other, namesake};
        EXPECT_EQ(context_.IsInnerWithoutChange(*inner, contours), c.expected);
    }
}

// ---- The survey section

namespace {

// Two method texts of the method dictionary and their codes.
struct MpMethods {
    QString first, firstCode, second, secondCode;
};

MpMethods MpMethodTexts() {
    const Array2D& table = tavXSD::dicts().dicGeopointOpred;
    return {table.At(1, 0), table.At(1, 1), table.At(2, 0), table.At(2, 1)};
}

Pol MpPart(const Pol& parcel, const QString& name, qint32 kind, bool refined = false) {
    const Pol part = MpRectangle(name, kind, false);
    part->ChUtochn = refined;
    part->SetParentObject(parcel);
    if (!parcel->Chasti) parcel->Chasti = std::make_shared<PolygonList>();
    parcel->Chasti->Add(part, name);
    return part;
}

void MpDocParcels(const QList<Pol>& parcels) {
    auto& doc = Servis::project().collPolygonsDoc;
    doc->Clear();
    for (const Pol& p : parcels) doc->Add(p, p->Name);
}

QStringList MpSurveyItems(const XmlNode& survey) {
    QStringList items;
    for (const XmlNode& table : survey.childElements())
        for (const XmlNode& item : table.childElements())
            items << item.name() + u':' + item.firstChildElement(QStringLiteral("CadastralNumberDefinition")).text() +
                         (item.firstChildElement(QStringLiteral("NumberRecordDefinition")).isNull()
                              ? QString()
                              : u'/' + item.firstChildElement(QStringLiteral("NumberRecordDefinition")).text());
    return items;
}

}  // namespace

TEST_F(MpSections, SurveyOfParcelsAndPartsInSchemaOrder) {
    MpGeometrySettings();
    const MpMethods m = MpMethodTexts();
    ASSERT_FALSE(m.second.isEmpty());
    // The first parcel is not measured, only its part is written; the second's points have two methods.
    const Pol first = MpRectangle(QStringLiteral(":ЗУ1"), 5, false);
    first->NotIzmer = true;
    MpPart(first, QStringLiteral("чзу1"), 50);
    const Pol second = MpRectangle(QStringLiteral(":ЗУ2"), 5, false, {m.first, m.first, m.second, m.second}, 100);
    second->Geopoint_Opred = m.first;
    MpDocParcels({first, second});

    Skeleton mp(QStringLiteral("mp08-formed"));
    mp.WriteInto(QString(), [&](const XmlNode& root) {
        context_.AddSurveyMP(root);
        XmlNode(root).insertBefore(root.firstChildElement(QStringLiteral("Survey")),
                                   root.firstChildElement(QStringLiteral("SchemeGeodesicPlotting")));
    });
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();
    EXPECT_EQ(MpChildNames(mp.Node(QStringLiteral("Survey"))).join(u','),
              QStringLiteral("GeopointsOpred,TochnGeopointsParcels,TochnGeopointsSubParcels,TochnAreaParcels,"
                             "TochnAreaSubParcels"));
    EXPECT_EQ(MpSurveyItems(mp.Node(QStringLiteral("Survey"))),
              QStringList({QStringLiteral("GeopointOpred:") + first->Chasti->Item(1)->OboznT(true),
                           QStringLiteral("GeopointOpred::ЗУ2"), QStringLiteral("TochnGeopointsParcel::ЗУ2"),
                           QStringLiteral("TochnGeopointsSubParcel::ЗУ1/") + first->Chasti->Item(1)->OboznT(true),
                           QStringLiteral("TochnAreaParcel::ЗУ2"),
                           QStringLiteral("TochnAreaSubParcel::ЗУ1/") + first->Chasti->Item(1)->OboznT(true)}));
    const QString methods = QStringLiteral("Survey/GeopointsOpred/GeopointOpred[2]/Methods");
    ASSERT_EQ(mp.Count(methods), 2);
    EXPECT_EQ(mp.Value(methods + QStringLiteral("[1]/GeopointOpred")), m.firstCode);
    EXPECT_EQ(mp.Value(methods + QStringLiteral("[2]/GeopointOpred")), m.secondCode);
    EXPECT_TRUE(mp.Value(methods + QStringLiteral("[2]/GeopointOpredDescription")).startsWith(QStringLiteral("Точки: ")));
}

TEST_F(MpSections, SurveyItemsByKindOfWorksPartsAndRelatedParcels) {
    MpGeometrySettings();
    const auto items = [&](const QList<Pol>& parcels) {
        context_.StartDocument();
        MpDocParcels(parcels);
        const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("MP"));
        context_.AddSurveyMP(parent);
        return MpSurveyItems(parent.firstChildElement(QStringLiteral("Survey"))).join(u' ');
    };

    // Parts of kind 63, outside the document, or registered and not refined write nothing.
    const Pol parcel = MpRectangle(QStringLiteral(":ЗУ1"), 5, false);
    MpPart(parcel, QStringLiteral("чзу1"), 63);
    MpPart(parcel, QStringLiteral("чзу2"), 50)->ToDoc = false;
    MpPart(parcel, QStringLiteral("3"), 45);
    MpPart(parcel, QStringLiteral("4"), 45, true);
    const QString part = parcel->Chasti->Item(4)->OboznT(true);
    const QString partItems = QStringLiteral("TochnGeopointsSubParcel::ЗУ1/") + part +
                              QStringLiteral(" TochnAreaSubParcel::ЗУ1/") + part;
    EXPECT_EQ(items({parcel}), QStringLiteral("GeopointOpred::ЗУ1 GeopointOpred:") + part +
                                   QStringLiteral(" TochnGeopointsParcel::ЗУ1 ") +
                                   QStringLiteral("TochnGeopointsSubParcel::ЗУ1/") + part +
                                   QStringLiteral(" TochnAreaParcel::ЗУ1 TochnAreaSubParcel::ЗУ1/") + part);

    // Formation of parts: the parts' items only.
    Servis::project().bytVidRabot = 7;
    EXPECT_EQ(items({parcel}), QStringLiteral("GeopointOpred:") + part + u' ' + partItems);
    Servis::project().bytVidRabot = 8;

    // A parcel written as a specified related parcel states no area accuracy.
    context_.collSpecifyRelated->Add(parcel, parcel->Name);
    EXPECT_FALSE(items({parcel}).contains(QStringLiteral("TochnAreaParcel:")));
    EXPECT_TRUE(items({parcel}).contains(QStringLiteral("TochnGeopointsParcel::ЗУ1")));
    context_.collSpecifyRelated->Clear();

    // Everything left out: an empty section and its remark.
    parcel->NotIzmerTemp = true;
    EXPECT_EQ(items({parcel}), QString());
    EXPECT_EQ(Remarks(), QStringList{QStringLiteral("Нет данных для создания раздела 'Сведения о выполенных измерениях и "
                                                    "расчетах' (в данных контура всех участков отключен экспорт в этот раздел): документ не пройдёт проверку по XML-схеме")});
}

TEST_F(MpSections, SurveyOfAnUnmeasuredUnifiedLandUse) {
    MpGeometrySettings();
    Servis::settings().blnMKtoIzmer = true;
    auto unified = std::make_shared<tavPolygon>();
    unified->Name = QStringLiteral("50:12:0101010:20");
    unified->TipPod = 3;
    unified->NotIzmer = true;
    unified->VneshKonturs = std::make_shared<PolygonList>();
    const Pol measured = MpRectangle(QStringLiteral("50:12:0101010:21"), 0, false);
    const Pol notMeasured = MpRectangle(QStringLiteral("50:12:0101010:22"), 0, false, {}, 100);
    notMeasured->NotIzmer = true;
    for (const Pol& member : {measured, notMeasured}) {
        member->KodUch = 3;
        member->SetParentMK(unified);
        unified->VneshKonturs->Add(member, member->Name);
    }
    MpDocParcels({unified});
    context_.AddSurveyMP(root_);
    const XmlNode survey = root_.firstChildElement(QStringLiteral("Survey"));
    EXPECT_EQ(survey.selectNodes(QStringLiteral("GeopointsOpred/GeopointOpred")).size(), 1);
    EXPECT_EQ(survey.selectNodes(QStringLiteral("TochnGeopointsParcels/TochnGeopointsParcel")).size(), 1);
    EXPECT_EQ(survey.selectNodes(QStringLiteral("TochnAreaParcels/TochnAreaParcel")).size(), 3);
}

TEST_F(MpSections, EncumbranceOfAFormedPartInTheSubParcelsDocument) {
    MpGeometrySettings();
    const Pol parcel = MpRectangle(QStringLiteral("50:12:0101010:15"), 0, true);
    const Pol part = MpPart(parcel, QStringLiteral("чзу1"), 50);
    part->Harakteristika = QStringLiteral("Сервитут для прохода");
    part->EncumbranceType = QStringLiteral("-");
    part->AccountNumber = QStringLiteral("50:12:0101010: 16");
    Skeleton mp(QStringLiteral("mp08-subparcels"));
    mp.WriteInto(QStringLiteral("Package"), [&](const XmlNode& package) { context_.AddSubParcels(parcel, package); });
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();
    const QString encumbrance = QStringLiteral("Package/SubParcels/NewSubParcel/Encumbrance");
    EXPECT_EQ(mp.Value(encumbrance + QStringLiteral("/Name")), QStringLiteral("Сервитут для прохода"));
    EXPECT_EQ(mp.Value(encumbrance + QStringLiteral("/Type")), QStringLiteral("022099000000"));
    EXPECT_EQ(mp.Value(encumbrance + QStringLiteral("/CadastralNumberRestriction")), QStringLiteral("50:12:0101010:16"));
    EXPECT_TRUE(Remarks().contains(QStringLiteral("Код обременения части: 'чзу1' не найден в XML-схеме и заменен на "
                                                  "'Иные ограничения (обременения) прав'")));
}
