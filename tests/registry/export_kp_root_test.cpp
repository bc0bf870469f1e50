// The map-plan package written whole through its root from projects built in code: the outer
// ZoneToGKN / BoundToGKN document, the inner MapPlan or TerritoryToGKN one, their sections by
// purpose and object kind, the declarant, the area block and the remarks of bad values.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "common/engineers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/coordination.h"
#include "model/records/document.h"
#include "model/land_use/permited.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "settings/xsd_dictionaries.h"
#include "support/complete_projects.h"
#include "support/msk50.h"
#include "support/skeleton.h"
#include "support/test_env.h"

using platform::XmlNode;
using registry_testing::FileValid;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kGuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
const QString kGuid2 = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");

class KpRoot : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.linked());
        // The special-use zone of the table test of every document, of 5000 square metres.
        registry_testing::MapPlanSpecialZone([this](const QString& name) { return Image(name); });
        Servis::project().dblAreaKP = 5000;
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("out/App"))));
        context_.strDirXMLfull = dir_.filePath(QStringLiteral("out"));
        context_.strGUID = kGuid;
        context_.strGUID2 = kGuid2;
        context_.txtDateRabot = QDate(2024, 3, 1);
        zone_ = registry_testing::ProjectContour(S("Зона"));
    }
    void TearDown() override {
        QStringList empty(Servis::kKIFields);
        empty[10] = QStringLiteral("0");
        Servis::engineers().SetRow(0, empty);
        Servis::ResetState();
    }

    static void Engineer(quint8 kind, const QString& position, const QString& organisation) {
        registry_testing::EngineerCard(kind, position, organisation);
    }
    static tavClient Declarant(quint8 type) { return registry_testing::MapPlanDeclarant(type); }
    QString Image(const QString& name) {
        const QString path = dir_.filePath(name);
        testing_support::WriteBytes(path, "%PDF-1.4 image");
        return path;
    }
    QString OuterPath() const {
        return dir_.filePath(QStringLiteral("out/") + Servis::ZoneOrBoundTag() + u'_' + kGuid + QStringLiteral(".xml"));
    }
    QString InnerPath(const char* stem = "MapPlan_") const {
        return dir_.filePath(QStringLiteral("out/") + QString::fromLatin1(stem) + kGuid2 + QStringLiteral(".xml"));
    }
    // Writes the package at path; loads the outer (or only) document into outer_ and the inner
    // one, when written, into inner_.
    void Write(const QString& path, const QString& innerPath) {
        QDir(dir_.filePath(QStringLiteral("out"))).removeRecursively();
        QDir().mkpath(dir_.filePath(QStringLiteral("out/App")));
        EXPECT_TRUE(context_.tavSaveKPxml2014(path));
        outer_ = platform::XmlDocument();
        inner_ = platform::XmlDocument();
        if (QFileInfo::exists(path)) {
            EXPECT_TRUE(outer_.load(path)) << outer_.errorText().toStdString();
        }
        if (path != innerPath && QFileInfo::exists(innerPath)) {
            EXPECT_TRUE(inner_.load(innerPath)) << inner_.errorText().toStdString();
        }
    }
    void Write() { Write(OuterPath(), InnerPath()); }

    static QString Value(const platform::XmlDocument& doc, const QString& path) {
        const XmlNode n = doc.selectSingleNode(path);
        return n ? n.text() : QString();
    }
    static int Count(const platform::XmlDocument& doc, const QString& path) {
        return static_cast<int>(doc.selectNodes(path).size());
    }
    bool Remarked(const QString& text) const { return context_.strZamech.contains(text); }
    std::string Remarks() const { return context_.strZamech.toStdString(); }

    registry_testing::RegistryXsdHome home_;
    QTemporaryDir dir_;
    ExportContext context_;
    platform::XmlDocument outer_;
    platform::XmlDocument inner_;
    Pol zone_;
};

}  // namespace

TEST_F(KpRoot, SpecialUseZoneIsAValidZoneToGknWithItsMapPlan) {
    Write();
    QString reason;
    EXPECT_TRUE(FileValid(OuterPath(), registry_testing::kZoneToGkn05, &reason)) << reason.toStdString() << Remarks();
    EXPECT_TRUE(FileValid(InnerPath(), registry_testing::kMapPlan01, &reason)) << reason.toStdString() << Remarks();
    EXPECT_EQ(outer_.documentElement().attribute(QStringLiteral("xmlns")),
              QStringLiteral("urn://x-artefacts-rosreestr-ru/incoming/zone-to-gkn/5.0.8"));
    EXPECT_EQ(inner_.documentElement().attribute(QStringLiteral("xmlns")),
              QStringLiteral("urn://x-artefacts-rosreestr-ru/incoming/map-plan/1.0.7"));
    EXPECT_EQ(Value(outer_, QStringLiteral("/ZoneToGKN/@GUID")), kGuid);
    EXPECT_EQ(Value(inner_, QStringLiteral("/MapPlan/@GUID")), kGuid2);

    // The reference to the inner file, inside the zone's type element of the newer schema.
    const QString reference = QStringLiteral("/ZoneToGKN/NewZones/Zone/SpecialZone/MapPlan/");
    EXPECT_EQ(Value(outer_, reference + QStringLiteral("DocI5:CodeDocument")), QStringLiteral("558252000000"));
    EXPECT_EQ(Value(outer_, reference + QStringLiteral("DocI5:AppliedFile/@Kind")), QStringLiteral("02"));
    EXPECT_EQ(Value(outer_, reference + QStringLiteral("DocI5:AppliedFile/@Name")),
              QStringLiteral("MapPlan_") + kGuid2 + QStringLiteral(".xml"));
    EXPECT_EQ(Value(outer_, reference + QStringLiteral("DocI5:AppliedFile/@GUID")), kGuid2);

    // Without XML-document particulars the title is the package's own document.
    EXPECT_EQ(Value(outer_, QStringLiteral("/ZoneToGKN/Title/DocI5:CodeDocument")), QStringLiteral("558221040000"));
    EXPECT_EQ(Value(outer_, QStringLiteral("/ZoneToGKN/Title/DocI5:Number")), kGuid);
    EXPECT_EQ(Value(outer_, QStringLiteral("/ZoneToGKN/Title/DocI5:Date")),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(Value(outer_, QStringLiteral("/ZoneToGKN/Title/DocI5:IssueOrgan")), QStringLiteral("-"));
    // The organisation declarant and its representative's SNILS as eleven digits.
    EXPECT_EQ(Value(outer_, QStringLiteral("/ZoneToGKN/Declarant/Sen5:Organization/Org4:INN")), QStringLiteral("5017000000"));
    EXPECT_EQ(Value(outer_, QStringLiteral("/ZoneToGKN/Declarant/Sen5:Agent/Person5:SNILS")), QStringLiteral("12345678901"));
    // The area of 5000 square metres in square metres.
    EXPECT_EQ(Value(inner_, QStringLiteral("/MapPlan/Object/Area/AreaMeter/Area")), QStringLiteral("5000"));
    EXPECT_EQ(Value(inner_, QStringLiteral("/MapPlan/Object/Area/AreaMeter/Unit")), QStringLiteral("055"));
    EXPECT_FALSE(Remarked(S("СНИЛС"))) << Remarks();
    EXPECT_FALSE(Remarked(S("подзона"))) << Remarks();
    EXPECT_FALSE(Remarked(S("Кадастровый район"))) << Remarks();
}

// Every zone kind under each purpose of works, set up as the project dialog and the contour's
// data set them, written whole: the zone document validates against the newer schema, and so
// does the inner document where one is written.
TEST_F(KpRoot, EveryZoneKindUnderEachPurposeValidates) {
    Servis::project().strDeclarant = Declarant(1).Save();
    ASSERT_EQ(Servis::settings().bytVersionSchemaKP2, 1);
    tavPermited use;
    use.SetPermittedUse(S("Жилая застройка"));
    use.strLandUse = QStringLiteral("214001000000");
    for (quint8 kind = 0; kind <= 2; ++kind)
        for (quint8 purpose = 0; purpose <= 6; ++purpose) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", purpose " << int(purpose));
            Servis::project().bytObjectKP = kind;
            Servis::project().bytVisitPurpose = purpose;
            const bool parts = purpose >= 4;
            // A formation draws a formed contour, the other purposes the zone as registered, and
            // the parts purposes a linear contour.
            zone_->TipPod = parts ? 80 : purpose == 0 ? 5 : 0;
            zone_->CodeZone = kind == 0 ? QStringLiteral("218020010001")
                            : kind == 1 ? QStringLiteral("218010000000")
                                        : QStringLiteral("218040040000");
            zone_->EconomicCadastrals = kind == 2 ? QStringLiteral("50:08:0010101:5") : QString();
            zone_->PermittedUses = kind == 1 ? use.Save() : QString();
            context_.strZamech.clear();
            context_.bytKindZone = 0;
            const QString inner = InnerPath(kind == 2 ? "TerritoryToGKN_" : "MapPlan_");
            Write(OuterPath(), inner);
            QString reason;
            EXPECT_TRUE(FileValid(OuterPath(), registry_testing::kZoneToGkn05, &reason))
                << reason.toStdString() << Remarks();
            const char* container = purpose == 3 ? "ArchiveZones" : (purpose == 0 || purpose == 4) ? "NewZones"
                                                                                                   : "ChangedZones";
            EXPECT_EQ(Count(outer_, QStringLiteral("/ZoneToGKN/") + QString::fromLatin1(container)), 1);
            EXPECT_EQ(QFileInfo::exists(inner), purpose != 3);
            if (purpose == 3) continue;
            EXPECT_TRUE(FileValid(inner, kind == 2 ? registry_testing::kTerritory01 : registry_testing::kMapPlan01,
                                  &reason))
                << reason.toStdString() << Remarks();
        }
}

// The map-plan of every boundary kind, new and changed, whole and by parts, with the outer
// boundary document, and the map-plan written alone ("MapPlan отдельно") for every object kind:
// each validates (the economic zone's is a TerritoryToGKN). The state border has no place in the
// schemas, which the remarks say. (The zones' map-plans inside their packages are the table above.)
TEST_F(KpRoot, MapPlanOfEveryObjectKindValidates) {
    Servis::Project& p = Servis::project();
    registry_testing::SubjectsAgreement();
    zone_->SubjectsBoundary = S("50 Московская область\r77 Москва");
    zone_->AccountNumber = QStringLiteral("12");
    tavPermited use;
    use.SetPermittedUse(S("Жилая застройка"));
    use.strLandUse = QStringLiteral("214001000000");
    zone_->PermittedUses = use.Save();
    const QString noPlace = S("Данный вид границы не предусмотрен выбранной XML-схемой");
    QString reason;
    for (quint8 kind = 3; kind <= 6; ++kind)
        for (const quint8 purpose : {0, 1, 4, 5}) {  // new and changed, the object and its parts
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", purpose " << int(purpose));
            p.bytObjectKP = kind;
            p.bytVisitPurpose = purpose;
            zone_->TipPod = purpose >= 4 ? 80 : purpose == 0 ? 5 : 0;
            context_.strZamech.clear();
            Write();
            EXPECT_EQ(Remarked(noPlace), kind == 6) << Remarks();
            if (kind == 6) continue;
            EXPECT_TRUE(FileValid(OuterPath(), registry_testing::kBoundToGkn03, &reason))
                << reason.toStdString() << Remarks();
            EXPECT_TRUE(FileValid(InnerPath(), registry_testing::kMapPlan01, &reason))
                << reason.toStdString() << Remarks();
        }
    Servis::settings().bytZoneToGKN = 1;
    p.bytVisitPurpose = 0;
    zone_->TipPod = 5;
    const QString alone = dir_.filePath(QStringLiteral("out/alone.xml"));
    for (quint8 kind = 0; kind <= 5; ++kind) {
        SCOPED_TRACE(testing::Message() << "alone, kind " << int(kind));
        p.bytObjectKP = kind;
        zone_->CodeZone = kind == 0 ? QStringLiteral("218020010001") : kind == 2 ? QStringLiteral("218040040000")
                                                                                 : QStringLiteral("218010000000");
        zone_->EconomicCadastrals = kind == 2 ? QStringLiteral("50:08:0010101:5") : QString();
        context_.strZamech.clear();
        Write(alone, alone);
        EXPECT_EQ(outer_.documentElement().name(), kind == 2 ? QStringLiteral("TerritoryToGKN") : QStringLiteral("MapPlan"));
        EXPECT_TRUE(FileValid(alone, kind == 2 ? registry_testing::kTerritory01 : registry_testing::kMapPlan01, &reason))
            << reason.toStdString() << Remarks();
    }
}

TEST_F(KpRoot, SettlementBoundaryAndEconomicZone) {
    // A settlement boundary: BoundToGKN of the older schema and a MapPlan, both valid.
    Servis::project().bytObjectKP = 3;
    Write();
    QString reason;
    EXPECT_TRUE(FileValid(OuterPath(), registry_testing::kBoundToGkn03, &reason)) << reason.toStdString() << Remarks();
    EXPECT_TRUE(FileValid(InnerPath(), registry_testing::kMapPlan01, &reason)) << reason.toStdString() << Remarks();
    const XmlNode root = outer_.documentElement();
    EXPECT_EQ(root.name(), QStringLiteral("BoundToGKN"));
    EXPECT_EQ(root.attribute(QStringLiteral("xmlns")), QStringLiteral("urn://x-artefacts-rosreestr-ru/incoming/bound-to-gkn/3.0.4"));
    EXPECT_EQ(root.attribute(QStringLiteral("xmlns:gBound2")),
              QStringLiteral("urn://x-artefacts-rosreestr-ru/commons/complex-types/boundary/2.0.1"));
    EXPECT_EQ(Count(outer_, QStringLiteral("/BoundToGKN/NewBounds/NewBound/gBound2:InhabitedLocalityBoundary")), 1);
    EXPECT_EQ(Value(outer_, QStringLiteral("/BoundToGKN/NewBounds/NewBound/MapPlan/DocI3:CodeDocument")),
              QStringLiteral("558252000000"));
    EXPECT_EQ(Count(inner_, QStringLiteral("/MapPlan/Object/Bound/EntitySpatial")), 1);

    // An economic zone under the newer schemas: a TerritoryToGKN, referred to by "Desc".
    Servis::project().bytObjectKP = 2;
    zone_->CodeZone = QStringLiteral("218040040000");
    zone_->EconomicCadastrals = QStringLiteral("50:08:0010101:5");
    Write(OuterPath(), InnerPath("TerritoryToGKN_"));
    EXPECT_TRUE(FileValid(OuterPath(), registry_testing::kZoneToGkn05, &reason)) << reason.toStdString() << Remarks();
    EXPECT_TRUE(FileValid(InnerPath("TerritoryToGKN_"), registry_testing::kTerritory01, &reason))
        << reason.toStdString() << Remarks();
    EXPECT_FALSE(QFileInfo::exists(InnerPath()));
    const QString desc = QStringLiteral("/ZoneToGKN/NewZones/EconomicZone/Desc/");
    EXPECT_EQ(Value(outer_, desc + QStringLiteral("DocI5:CodeDocument")), QStringLiteral("558286000000"));
    EXPECT_EQ(Value(outer_, desc + QStringLiteral("DocI5:AppliedFile/@Name")),
              QStringLiteral("TerritoryToGKN_") + kGuid2 + QStringLiteral(".xml"));
    EXPECT_EQ(Value(outer_, QStringLiteral("/ZoneToGKN/NewZones/EconomicZone/zone4:CadastralNumbers/zone4:CadastralNumber")),
              QStringLiteral("50:08:0010101:5"));
}

TEST_F(KpRoot, LiquidationAndMapPlanOnly) {
    // Liquidation: the archive container holds the account number alone; no inner document.
    Servis::project().bytVisitPurpose = 3;
    zone_->TipPod = 0;
    Write();
    QString reason;
    EXPECT_TRUE(FileValid(OuterPath(), registry_testing::kZoneToGkn05, &reason)) << reason.toStdString() << Remarks();
    const XmlNode archive = outer_.selectSingleNode(QStringLiteral("/ZoneToGKN/ArchiveZones"));
    ASSERT_FALSE(archive.isNull());
    QStringList children;
    for (const XmlNode& child : archive.childElements()) children << child.name();
    EXPECT_EQ(children, QStringList{QStringLiteral("AccountNumber")});
    EXPECT_EQ(archive.text(), QStringLiteral("50.08.2.17"));
    EXPECT_EQ(context_.bytKindZone, 2);
    EXPECT_FALSE(QFileInfo::exists(InnerPath()));

    // "MapPlan отдельно": only the inner document, in the chosen file.
    Servis::project().bytVisitPurpose = 0;
    zone_->TipPod = 5;
    context_.bytKindZone = 0;
    Servis::settings().bytZoneToGKN = 1;
    const QString chosen = dir_.filePath(QStringLiteral("out/chosen.xml"));
    Write(chosen, chosen);
    EXPECT_TRUE(FileValid(chosen, registry_testing::kMapPlan01, &reason)) << reason.toStdString() << Remarks();
    EXPECT_EQ(outer_.documentElement().name(), QStringLiteral("MapPlan"));
    EXPECT_FALSE(QFileInfo::exists(OuterPath()));
    EXPECT_FALSE(QFileInfo::exists(InnerPath()));
}

TEST_F(KpRoot, WithoutContoursNothingIsWritten) {
    zone_->ToDoc = false;
    Write();
    EXPECT_TRUE(Remarked(S("Отсутствуют контуры объектов для экспорта"))) << Remarks();
    EXPECT_FALSE(QFileInfo::exists(OuterPath()));
    EXPECT_FALSE(QFileInfo::exists(InnerPath()));
}

TEST_F(KpRoot, AreaBlock) {
    struct Case {
        double area;
        double tolerance;
        const char* element;  // under /MapPlan/Object/Area
        const char* value;
        const char* unit;
        bool valid;  // the MapPlan schema wants whole square metres and a positive tolerance
    };
    const Case cases[] = {
        {1000000, 400, "AreaHectare", "100", "059", true},
        {999999.99, 400, "AreaMeter", "999999.99", "055", false},
        {5000, 0, "AreaMeter", "5000", "055", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        Servis::project().dblAreaKP = c.area;
        Servis::project().dblDopuskKP = c.tolerance;
        Write();
        const QString block = QStringLiteral("/MapPlan/Object/Area/") + QString::fromLatin1(c.element);
        EXPECT_EQ(Value(inner_, block + QStringLiteral("/Area")), QString::fromLatin1(c.value));
        EXPECT_EQ(Value(inner_, block + QStringLiteral("/Unit")), QString::fromLatin1(c.unit));
        EXPECT_EQ(Remarked(S("Не установлено значение погрешности вычисления площади в данных проекта")), c.tolerance == 0)
            << Remarks();
        EXPECT_EQ(FileValid(InnerPath(), registry_testing::kMapPlan01), c.valid);
    }
}

TEST_F(KpRoot, DeclarantAndIssuer) {
    // An authority: its code, no INN, OGRN or registration date; a ten-digit SNILS is refused.
    tavClient authority = Declarant(2);
    authority.SNILS = QStringLiteral("1234567890");
    Servis::project().strDeclarant = authority.Save();
    Write();
    const QString gov = QStringLiteral("/ZoneToGKN/Declarant/Sen5:Governance/");
    EXPECT_EQ(Value(outer_, gov + QStringLiteral("Gov5:GovernanceCode")), QStringLiteral("007001000000"));
    EXPECT_EQ(Count(outer_, gov + QStringLiteral("Gov5:INN")) + Count(outer_, gov + QStringLiteral("Gov5:CodeOGRN")) +
                  Count(outer_, gov + QStringLiteral("Gov5:RegDate")),
              0);
    EXPECT_EQ(Count(outer_, QStringLiteral("/ZoneToGKN/Declarant/Sen5:Organization")), 0);
    EXPECT_TRUE(Remarked(S("Не заполнен СНИЛС представителя заявителя в данных проекта"))) << Remarks();

    // Without approval particulars the reference is issued by the engineer in force.
    struct Issuer {
        quint8 kind;
        const char* expected;
    };
    const Issuer issuers[] = {{3, "Иванов Иван Иванович"},
                              {1, "Директор. Иванов Иван Иванович. ООО «Кадастр»"},
                              {0, "Иванов Иван Иванович. ООО «Кадастр»"}};
    for (const Issuer& issuer : issuers) {
        SCOPED_TRACE(issuer.kind);
        Engineer(issuer.kind, S("Директор"), S("ООО «Кадастр»"));
        Write();
        EXPECT_EQ(Value(outer_, QStringLiteral("//MapPlan/DocI5:IssueOrgan")), S(issuer.expected));
    }
}

TEST_F(KpRoot, SectionValueRemarks) {
    struct Case {
        const char* label;
        quint8 objectKind;
        quint8 purpose;
        std::function<void(tavPolygon&)> setUp;
        const char* remark;  // nullptr: none of the checked ones
    };
    const char* const checked[] = {"Кадастровый район", "подзона", "не соответствует формату",
                                   "должен быть простым числом"};
    const Case cases[] = {
        {"district 50:21", 0, 0, [](tavPolygon& c) { c.Cadastral_District = QStringLiteral("50:21"); }, nullptr},
        {"district 50:2", 0, 0, [](tavPolygon& c) { c.Cadastral_District = QStringLiteral("50:2"); },
         "Кадастровый район в данных контура не соответсвует формату (NN:NN)"},
        {"code without subzone", 0, 0, [](tavPolygon& c) { c.CodeZone = QStringLiteral("218020000000"); },
         "В данных контура, в списке 'Вид зоны по справочнику' не выбрана подзона"},
        {"code 218010000000", 0, 0, [](tavPolygon& c) { c.CodeZone = QStringLiteral("218010000000"); }, nullptr},
        // A code of no list is named as it stands, not as the list's first kind.
        {"code of no list", 0, 0, [](tavPolygon& c) { c.CodeZone = QStringLiteral("218099990000"); },
         "Код зоны: '218099990000' не предусмотрен схемой 'MapPlan.XML'"},
        {"changed zone 50.21.3.45", 0, 1, [](tavPolygon& c) { c.AccountNumber = QStringLiteral("50.21.3.45"); }, nullptr},
        {"changed zone 50.00.45.1", 0, 1, [](tavPolygon& c) { c.AccountNumber = QStringLiteral("50.00.45.1"); },
         "Учетный номер зоны: \"50.00.45.1\" не соответствует формату"},
        {"changed boundary 12a", 3, 1, [](tavPolygon& c) { c.AccountNumber = QStringLiteral("12a"); },
         "Учетный номер: \"12a\" должен быть простым числом, до 40 цифр"},
        {"changed boundary 12", 3, 1, [](tavPolygon& c) { c.AccountNumber = QStringLiteral("12"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Servis::project().bytObjectKP = c.objectKind;
        Servis::project().bytVisitPurpose = c.purpose;
        zone_->TipPod = c.purpose == 0 ? 5 : 0;
        zone_->Cadastral_District = QStringLiteral("50:08");
        zone_->CodeZone = QStringLiteral("218020010001");
        c.setUp(*zone_);
        Write();
        if (c.remark) {
            EXPECT_TRUE(Remarked(S(c.remark))) << Remarks();
        }
        for (const char* other : checked)
            if (!c.remark || !S(c.remark).contains(S(other))) {
                EXPECT_FALSE(Remarked(S(other))) << other << "\n" << Remarks();
            }
    }
    // The bad district is still written, its blanks taken out; a changed zone's number follows
    // the map-plan reference inside the zone.
    Servis::project().bytObjectKP = 0;
    Servis::project().bytVisitPurpose = 1;
    zone_->Cadastral_District = QStringLiteral("50: 2");
    zone_->AccountNumber = QStringLiteral("50.21.3.45");
    Write();
    EXPECT_EQ(Value(outer_, QStringLiteral("/ZoneToGKN/ChangedZones/Zone/zone4:CadastralDistrict")), QStringLiteral("50:2"));
    const XmlNode changed = outer_.selectSingleNode(QStringLiteral("/ZoneToGKN/ChangedZones/Zone"));
    ASSERT_FALSE(changed.isNull());
    EXPECT_EQ(changed.childElements().last().name(), QStringLiteral("AccountNumber"));
    EXPECT_EQ(changed.childElements().last().text(), QStringLiteral("50.21.3.45"));
}

TEST_F(KpRoot, BoundaryBetweenSubjects) {
    // A row that does not begin with a subject's code is passed over.
    Servis::project().bytObjectKP = 5;
    Write();
    const QString path = QStringLiteral("/BoundToGKN/NewBounds/NewBound/gBound2:SubjectsBoundary/gBound2:NameNeighbours");
    EXPECT_EQ(Count(outer_, path), 1);
    EXPECT_EQ(Value(outer_, path), QStringLiteral("77"));
    EXPECT_EQ(Count(inner_, QStringLiteral("/MapPlan/Object/Bound/gBound2:SubjectsBoundary/gBound2:NameNeighbours")), 1);

    // The two subjects the schemas want.
    zone_->SubjectsBoundary = S("50 Московская область\r77 Москва\rМосква");
    Write();
    EXPECT_EQ(Count(outer_, path), 2);
    QString reason;
    EXPECT_TRUE(FileValid(OuterPath(), registry_testing::kBoundToGkn03, &reason)) << reason.toStdString() << Remarks();
    // The inner map-plan of a border between subjects wants their agreements, which this project lacks.
    EXPECT_TRUE(Remarked(S("Отсутствуют сведения о согласованиях"))) << Remarks();
    EXPECT_FALSE(FileValid(InnerPath(), registry_testing::kMapPlan01));
}

// ---- Complex works

namespace {

// A 30 by 40 m rectangle at (x0, y0), appended to the project: new points, or old ones (an
// existing object) whose coordinates stay.
Pol Rectangle(const QString& name, qint32 kind, double x0, bool old = false, quint8 level = 0) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->TipPod = kind;
    c->TreeLevel = level;
    c->ToDoc = true;
    c->Kvartal = QStringLiteral("50:01:0010101");
    c->Geopoint_Opred = S("Геодезический метод");
    const double xy[4][2] = {{x0, 2000}, {x0 + 30, 2000}, {x0 + 30, 2040}, {x0, 2040}};
    for (int i = 0; i < 4; ++i) {
        const auto point = c->AddTochka(name + QString::number(i + 1), xy[i][0], xy[i][1], !old, QStringLiteral("-"),
                                        QStringLiteral("-"), 0.1);
        if (old) point->SetOldData(*point);
    }
    c->KalkMaxMin(true);
    Servis::project().collPolygons.Add(c, name);
    return c;
}

class KkrRoot : public KpRoot {
protected:
    void SetUp() override {
        KpRoot::SetUp();
        Servis::Project& p = Servis::project();
        p.collPolygons.Clear();
        p.bytProjectType = 4;
        p.strKvartalKKR = QStringLiteral("50:01:0010101");
        p.strDiagramParcelsSubParcels.clear();
        ExportContext::remarksWindow() = [this](quint8, const QString&) { return answer_; };
    }
    void TearDown() override {
        ExportContext::remarksWindow() = nullptr;
        KpRoot::TearDown();
    }
    bool WriteKKR() {
        path_ = dir_.filePath(QStringLiteral("out/MapPlanTerritory_") + kGuid + QStringLiteral(".xml"));
        QDir(dir_.filePath(QStringLiteral("out"))).removeRecursively();
        QDir().mkpath(dir_.filePath(QStringLiteral("out/App")));
        const bool saved = context_.tavSaveKKRxml(path_);
        outer_ = platform::XmlDocument();
        if (saved) {
            EXPECT_TRUE(outer_.load(path_)) << outer_.errorText().toStdString();
        }
        return saved;
    }
    int N(const char* path) const { return Count(outer_, QString::fromUtf8(path)); }
    QString V(const char* path) const { return Value(outer_, QString::fromUtf8(path)); }

    QString path_;
    quint8 answer_ = 0;
};

}  // namespace

TEST_F(KkrRoot, PackageOfParcelsAndObjects) {
    const Pol formed = Rectangle(S("ЗУ1"), 5, 1000);
    formed->MethodKKR = QStringLiteral("3");
    Rectangle(QStringLiteral("50:01:0010101:10"), 0, 1100, true);
    Rectangle(QStringLiteral("50:01:0010101:11"), 0, 1200, true)->IsSpecifyParcelApproximal = true;
    // The object under error correction comes first in the blocks (ordered by number).
    const Pol wrong = Rectangle(S("Дом1"), 35, 1300, true);
    wrong->ChKN = QStringLiteral("50:01:0010101:30");
    wrong->IsSpecifyParcelApproximal = true;
    Rectangle(S("Дом2"), 35, 1400, true)->ChKN = QStringLiteral("50:01:0010101:31");
    ASSERT_TRUE(WriteKKR());

    EXPECT_EQ(V("/MapPlanTerritory/@Version"), QStringLiteral("01"));
    EXPECT_EQ(V("/MapPlanTerritory/@GUID"), kGuid);
    EXPECT_EQ(V("/MapPlanTerritory/Package/FormParcels/NewParcel/@Method"), QStringLiteral("3"));
    EXPECT_EQ(N("/MapPlanTerritory/Package/SpecifyParcels/SpecifyParcel/ExistParcel"), 1);
    EXPECT_EQ(N("/MapPlanTerritory/Package/CadastralErrorsParcels/CadastralErrorParcel/CadastralErrorExistParcel"), 1);
    QStringList order;
    for (const XmlNode& child : outer_.selectSingleNode(QStringLiteral("/MapPlanTerritory/Package")).childElements())
        order << child.name();
    EXPECT_EQ(order, (QStringList{QStringLiteral("FormParcels"), QStringLiteral("SpecifyParcels"),
                                  QStringLiteral("CadastralErrorsParcels"), QStringLiteral("ExistNewObjectsRealty"),
                                  QStringLiteral("CadastralErrorsOKS")}));
    EXPECT_EQ(N("/MapPlanTerritory/Package/ExistNewObjectsRealty/*"), 1);
    EXPECT_EQ(N("/MapPlanTerritory/Package/CadastralErrorsOKS/*"), 1);
    EXPECT_FALSE(Remarked(S("В проекте нет ни одного участка"))) << Remarks();
}

TEST_F(KkrRoot, EmptyProjectSkeletonAndStop) {
    // Stopping at the remarks leaves no file.
    answer_ = 1;
    EXPECT_FALSE(WriteKKR());
    EXPECT_FALSE(QFileInfo::exists(path_));

    answer_ = 0;
    ASSERT_TRUE(WriteKKR());
    EXPECT_TRUE(Remarked(S("В проекте нет ни одного участка и объекта капитального строительства"))) << Remarks();
    EXPECT_EQ(N("/MapPlanTerritory/Package"), 1);
    EXPECT_EQ(N("/MapPlanTerritory/Package/*"), 0);
    EXPECT_EQ(N("/MapPlanTerritory/ExplanatoryNote/Contractors/Contractor"), 1);
    EXPECT_TRUE(Remarked(S("Отсутствует образ документа 'Схема границ земельных участков'"))) << Remarks();
    EXPECT_TRUE(Remarked(S("Не заполнены сведения об утверждении карты-плана территории в данных проекта"))) << Remarks();
    EXPECT_TRUE(Remarked(S("Не указаны основания выполнения комплексных кадастровых работ в данных проекта"))) << Remarks();
}

TEST_F(KkrRoot, SchemesContractorsAndExplanations) {
    Servis::Project& p = Servis::project();
    p.strSchemeDispositionParcels = Image(QStringLiteral("d1.pdf")) + u'\r' + Image(QStringLiteral("d2.pdf"));
    p.strAgreementDocument = Image(QStringLiteral("a1.pdf")) + u'\r' + Image(QStringLiteral("a2.pdf"));
    p.strDiagramParcelsSubParcels = Image(QStringLiteral("c1.pdf"));
    p.strPZKKR[0] = QStringLiteral("\r\n  \r\n\t");
    p.strPZKKR[2] = S("Первая строка\r\n   \r\nВторая строка");
    Engineer(0, QString(), QString());
    QStringList cells(Servis::kKIFields);
    cells[0] = S("Смирнов");
    cells[1] = S("Сергей");
    cells[10] = QStringLiteral("0");
    cells[13] = QStringLiteral("500100732260");
    Servis::engineers().SetRow(3, cells);

    struct Marks {
        const char* text;
        int contractors;
    };
    const Marks marks[] = {{"\t\t\tю", 2}, {"\t\t\tЮ", 1}, {"\t\t\tю ", 1}};
    for (const Marks& m : marks) {
        SCOPED_TRACE(m.text);
        p.strKIadditional = S(m.text);
        ASSERT_TRUE(WriteKKR());
        EXPECT_EQ(N("/MapPlanTerritory/ExplanatoryNote/Contractors/Contractor"), m.contractors);
    }
    // A scheme holds one image, named on the scheme element itself.
    EXPECT_EQ(N("/MapPlanTerritory/SchemeDisposition/@Name"), 1);
    EXPECT_TRUE(V("/MapPlanTerritory/SchemeDisposition/@Name").contains(QStringLiteral("disposition")));
    EXPECT_TRUE(Remarked(S("В файл добавлен только первый по списку образ схемы границ земельных участков"))) << Remarks();
    EXPECT_EQ(N("/MapPlanTerritory/AgreementDocument/AppliedFile"), 2);
    EXPECT_EQ(N("/MapPlanTerritory/ConclusionsCommission/AppliedFile"), 1);
    // The commission's files keep the stem spelt with a Cyrillic "с".
    EXPECT_TRUE(V("/MapPlanTerritory/ConclusionsCommission/AppliedFile/@Name").contains(S("сommission")));
    EXPECT_TRUE(V("/MapPlanTerritory/AgreementDocument/AppliedFile[2]/@Name").contains(QStringLiteral("agreement2")));

    EXPECT_EQ(N("/MapPlanTerritory/ExplanatoryNote/ExplanationsSections/ExplanationSection"), 1);
    EXPECT_EQ(V("/MapPlanTerritory/ExplanatoryNote/ExplanationsSections/ExplanationSection/NameSection"),
              S("Сведения об образуемых земельных участках"));
    EXPECT_EQ(N("/MapPlanTerritory/ExplanatoryNote/ExplanationsSections/ExplanationSection/Explanation"), 2);
    EXPECT_EQ(V("/MapPlanTerritory/ExplanatoryNote/ExplanationsSections/ExplanationSection/Explanation[2]"),
              S("Вторая строка"));
}
