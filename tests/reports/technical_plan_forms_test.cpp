// The declaration and notice forms of the technical plan: the tag table of an object, the passes
// over the sheets, the right holders' copies, the declarant choice and the address tags. Most
// cases fill a small form of their own (one tag per cell of column A) saved as the user's copy of
// the template, and read the document written back.

#include <QImage>

#include "model/records/client.h"
#include "model/land_use/land_use.h"
#include "online/rosreestr.h"
#include "reports/technical_plan/declaration.h"
#include "technical_plan_fixture.h"
#include "text_part_reading.h"

namespace technical_plan_test {

namespace {

using VedTP::TagTable;

// A form with the tags in column A of each of `sheets` sheets and a right holders' sheet, saved
// over the template of the mode; the notices' sheets also carry the picture cell C1 (C1:E10).
void SaveForm(const QString& home, int mode, const QStringList& tags, int sheets = 1) {
    auto book = office::newWorkbook();
    book->renameSheet(book->sheet(1), RS("Форма 1"));
    for (int i = 2; i <= sheets; ++i) book->addSheet(RS("Форма %1").arg(i));
    for (int i = 1; i <= sheets; ++i) {
        office::Sheet* s = book->sheet(i);
        for (int r = 0; r < tags.size(); ++r) Servis::SetCellValue(s, r + 1, 1, tags[r]);
        Servis::SetCellValue(s, 1, 3, RS("#SCREEN_SHOT#"));
        Servis::MergeCells(s, RS("C1"), RS("E10"));
    }
    office::Sheet* holders = book->addSheet(RS("Правообладатели"));
    Servis::SetCellValue(holders, 1, 1, RS("#CLIENT_PERSON_SURNAME#"));
    Servis::SetCellValue(holders, 2, 1, RS("#DECLARANT_PERSON_SURNAME#"));
    const char* name = mode == 0 ? VedTP::kTemplateDeclaration : mode <= 3 ? VedTP::kTemplateNotice : VedTP::kTemplateNoticeAct;
    QString reason;
    ASSERT_TRUE(office::saveOds(*book, home + u'/' + QString::fromLatin1(name) + QStringLiteral(".ods"), reason)) << reason.toStdString();
}

QString Client(quint8 type, const char* surname, bool declarant = false, const char* name = "") {
    tavClient c;
    c.ClientType = type;
    c.Surname = RS(surname);
    c.Name = RS(name);
    c.IsDeclarant = declarant;
    return c.Save();
}

struct FakeMap : tavRosreestr {
    bool IsConnected() const override { return true; }
    bool GetInfoKN(const QString& number, std::shared_ptr<tavPolygon>& contour, bool, QString&, bool, bool,
                   qint32& kind) override {
        asked << number;
        contour = std::make_shared<tavPolygon>();
        auto address = std::make_shared<tavAddress>();
        address->Other = RS("участок у леса");
        contour->AddressObj = address;
        kind = 1;
        return true;
    }
    QStringList& asked;
    explicit FakeMap(QStringList& a) : asked(a) {}
};

}  // namespace

// The map picture of the notices: a white 200 × 100 JPEG.
void FakePicture(const QString& path, int& width, int& height) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!image.save(path, "JPG", 100)) throw AppError(75, path);
    width = 200;
    height = 100;
}

struct Forms : TechnicalPlan {
    void SetUp() override {
        TechnicalPlan::SetUp();
        LoadDictionaries();
        Servis::settings().strCacheDir = home.file(RS("Cache/"));
        Servis::project().strClients = Client(0, "Сидоров");
        VedTP::MapPictureHook() = FakePicture;
    }
    void TearDown() override { VedTP::MapPictureHook() = nullptr; }
    // The documents of one run of the mode over a form of these tags: column A of the first sheet.
    std::vector<QStringList> Run(int mode, const QStringList& tags, int sheets = 1) {
        SaveForm(home.file(QString()), mode, tags, sheets);
        std::vector<QStringList> out;
        for (const QString& path : VedTP::MakeDeclaration(false, mode)) {
            const auto book = office::readWorkbook(path);
            out.push_back(Column(book->sheet(1), 'A', 1, int(tags.size())).split(u'|'));
        }
        return out;
    }
    QString One(int mode, const char* tag) {
        const auto documents = Run(mode, {RS(tag)}, mode >= 1 && mode <= 3 ? 3 : mode == 0 ? 1 : 2);
        return documents.empty() ? RS("<нет документа>") : documents[0].value(0);
    }
};

TEST(TechnicalPlanTags, FindTagsPairsTheMarks) {
    const struct {
        const char* text;
        QStringList tags;
    } cases[] = {
        {"#B#", {RS("#B#")}},
        {"Стены: #W1# #W3#", {RS("#W1#"), RS("#W3#")}},
        {"# 5 #F#", {RS("# 5 #")}},
        {"нет меток", {}},
        {"##", {RS("##")}},
    };
    for (const auto& c : cases) EXPECT_EQ(VedTP::FindTags(RS(c.text)), c.tags) << c.text;
}

TEST_F(Forms, TheTagsOfACell) {
    const Pol b = Building(RS("1"));
    b->Wall = RS("Кирпичные\rКаменные");
    b->floors = RS("5");
    // Row 1..5 as written in the form; a tag in row 501 and one in column 201 stay.
    const auto documents = Run(0, {RS("#B#"), RS("Стены: #W1# #W3#"), RS("# 5 #F#"), RS("#b#"), RS("#SCREEN_SHOT#"),
                                   RS("#BUILDING_FLOORS# эт., #НЕТ#")});
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0], QStringList({RS("V"), RS("Стены: V V"), RS("# 5 #F#"), RS("V"), RS("#SCREEN_SHOT#"),
                                         RS("5 эт., #НЕТ#")}));
    // The scan ends at row 500 and column 200.
    SaveForm(home.file(QString()), 0, {RS("#B#")});
    auto book = office::readWorkbook(home.file(RS("Templates/Text/Declaration.ods")));
    Servis::SetCellValue(book->sheet(1), 501, 1, RS("#B#"));
    Servis::SetCellValue(book->sheet(1), 1, 201, RS("#B#"));
    Servis::SetCellValue(book->sheet(1), 500, 200, RS("#B#"));
    QString reason;
    ASSERT_TRUE(office::saveOds(*book, home.file(RS("Templates/Text/Declaration.ods")), reason));
    const auto written = text_part_test::ReadWritten(VedTP::MakeDeclaration(false, 0).value(0));
    const office::Sheet* s = written->sheet(1);
    EXPECT_EQ(text_part_test::CellText(s, 501, 1), RS("#B#"));
    EXPECT_EQ(text_part_test::CellText(s, 1, 201), RS("#B#"));
    EXPECT_EQ(text_part_test::CellText(s, 500, 200), RS("V"));
}

TEST_F(Forms, ObjectTags) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        int mode;
        const char* tag;
        const char* value;
    };
    auto building = [](std::function<void(tavPolygon&)> f = nullptr) {
        return [f] {
            const Pol b = Building(RS("1"));
            if (f) f(*b);
        };
    };
    const std::vector<Case> cases = {
        {"a building is marked", building(), 0, "#B#", "V"},
        {"a structure is not a building",
         [] {
             Servis::project().bytTipTP = 1;
             Building(RS("1"));
         },
         0, "#B#", ""},
        {"floors 5 and 1", building([](tavPolygon& b) { b.floors = RS("5"), b.Underground_Floors = RS("1"); }), 1,
         "#BUILDING_OVERGROUND_FLOORS#", "4"},
        {"floors 1 and 1", building([](tavPolygon& b) { b.floors = RS("1"), b.Underground_Floors = RS("1"); }), 1,
         "#BUILDING_OVERGROUND_FLOORS#", "-"},
        {"floors not a number", building([](tavPolygon& b) { b.floors = RS("5-6"); }), 1,
         "#BUILDING_OVERGROUND_FLOORS#", "-"},
        {"the later key parameter of a slot",
         [] {
             Servis::project().bytTipTP = 1;
             Building(RS("1"))->KeyParameters = RS("Глубина\t5\rГлубина залегания\t7,25\rНеизвестный\t3");
         },
         0, "#CONSTRUCTION_KEY_PARAMETER_2#", "7,3"},
        {"an empty parcel list", building(), 0, "#PARCELS_CADASTRAL_NUMBER#", ""},
        {"parcels", building([](tavPolygon& b) { b.Parent_CadastralNumbers = RS("50:01:1:1\r50:01:1:2"); }), 0,
         "#PARCELS_CADASTRAL_NUMBER#", "50:01:1:1, 50:01:1:2"},
        {"offline: no parcel", building([](tavPolygon& b) { b.Parent_CadastralNumbers = RS("50:01:0101001:15"); }), 1,
         "#PARCEL_LOCATION_FULL#", "-"},
        {"the declaration has no notice tags", building(), 0, "#PARCEL_LOCATION_FULL#", "#PARCEL_LOCATION_FULL#"},
        {"new registration builds", building(), 2, "#BUILDING_OR_RECONSTRUCTION#", "Строительство"},
        {"an area", building([](tavPolygon& b) { b.Area = 45.67; }), 0, "#AREA#", "45,7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::ResetState();
        SetUp();
        c.setup();
        EXPECT_EQ(One(c.mode, c.tag), RS(c.value));
    }
}

TEST_F(Forms, TheParcelFromThePublicMap) {
    Building(RS("1"))->Parent_CadastralNumbers = RS("нет\r50:01:0101001:15\r50:01:0101001:16");
    QStringList asked;
    auto previous = online::SetRosreestr(std::make_unique<FakeMap>(asked));
    const QString value = One(1, "#PARCEL_LOCATION_FULL#");
    online::SetRosreestr(std::move(previous));
    EXPECT_TRUE(value.contains(RS("участок у леса"))) << value.toStdString();
    EXPECT_EQ(asked, QStringList{RS("50:01:0101001:15")});
}

TEST_F(Forms, OneDocumentPerObject) {
    // A room, then a flat: the room number in the first document only.
    auto& p = Servis::project();
    p.bytTipTP = 4;
    tavFlat room, flat;
    room.strAssignation_Code_Flat = Code(tavXSD::dicts().dicAssFlat, "Комната");
    room.strNumberRoom = RS("2");
    flat.strAssignation_Code_Flat = Code(tavXSD::dicts().dicAssFlat, "Квартира");
    flat.strNumberRoom = RS("3");
    p.strFlatsProject = room.Save() + QChar(29) + flat.Save();
    const auto documents = Run(0, {RS("#ROOM#"), RS("#F1_2#"), RS("#F1_1#")});
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0], QStringList({RS("2"), RS("V"), QString()}));
    EXPECT_EQ(documents[1], QStringList({RS("-"), QString(), RS("V")}));

    // No object: a word, no document.
    p.strFlatsProject.clear();
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(RS("В проекте нет объектов для подготовки документа"));
    EXPECT_TRUE(VedTP::MakeDeclaration(false, 0).isEmpty());
    EXPECT_EQ(ui->pending(), 0);
}

TEST_F(Forms, TheNoticeSheetsAndThePicture) {
    Building(RS("1"));
    struct Case {
        int mode;
        QStringList sheets;
    };
    for (const Case& c : {Case{3, {RS("Окончание")}}, Case{1, {RS("Планируемое")}}}) {
        const auto books = [&] {
            std::vector<Book> out;
            for (const QString& path : VedTP::MakeDeclaration(false, c.mode)) out.push_back(office::readWorkbook(path));
            return out;
        }();
        ASSERT_EQ(books.size(), 1u);
        EXPECT_EQ(SheetNames(*books[0]), c.sheets);
    }
    // "О сносе. Окончание" keeps the second sheet of its template.
    const auto act = text_part_test::ReadWritten(VedTP::MakeDeclaration(false, 6).value(0));
    EXPECT_EQ(SheetNames(*act), Names({"Снос завершен"}));

    // The picture fitted into the merged area of its cell, its proportions kept.
    SaveForm(home.file(QString()), 2, {RS("#B#")}, 3);
    const auto notice = text_part_test::ReadWritten(VedTP::MakeDeclaration(false, 2).value(0));
    const office::Sheet* s = notice->sheet(1);
    EXPECT_EQ(SheetNames(*notice), Names({"Форма 2"}));
    ASSERT_EQ(s->pictures.size(), 1u);
    const office::Picture& picture = s->pictures[0];
    EXPECT_EQ(picture.row, 1);
    EXPECT_EQ(picture.column, 3);
    EXPECT_NEAR(picture.widthMm / picture.heightMm, 2.0, 0.01);
    EXPECT_EQ(text_part_test::CellText(s, 1, 3), "");
    // A picture that cannot be made: the insertion says so, the form is made without it.
    VedTP::MapPictureHook() = [](const QString&, int&, int&) { throw AppError(75, RS("Диск заполнен")); };
    {
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(RS("Ошибка"));
        const auto without = text_part_test::ReadWritten(VedTP::MakeDeclaration(false, 2).value(0));
        EXPECT_TRUE(without->sheet(1)->pictures.empty());
        EXPECT_EQ(ui->pending(), 0);
    }
    // The declaration keeps the text and gets no picture.
    SaveForm(home.file(QString()), 0, {RS("#B#")});
    const auto declaration = text_part_test::ReadWritten(VedTP::MakeDeclaration(false, 0).value(0));
    EXPECT_TRUE(declaration->sheet(1)->pictures.empty());
    EXPECT_EQ(text_part_test::CellText(declaration->sheet(1), 1, 3), RS("#SCREEN_SHOT#"));
}

TEST_F(Forms, AFailureWritesTheDocumentSoFarAndStops) {
    Building(RS("1"));
    Building(RS("2"), 0, 50);
    // A notice form of one sheet: the deletion of sheet 3 fails for the first object.
    SaveForm(home.file(QString()), 1, {RS("#B#")}, 1);
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QString());
    const QStringList written = VedTP::MakeDeclaration(false, 1);
    EXPECT_EQ(ui->pending(), 0);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(text_part_test::CellText(office::readWorkbook(written[0])->sheet(1), 1, 1), RS("#B#"));
}

TEST_F(Forms, RightHolders) {
    Building(RS("1"));
    auto& p = Servis::project();
    // One customer who is not the declarant: the sheet goes.
    SaveForm(home.file(QString()), 0, {RS("#CLIENT_PERSON_SURNAME#")});
    auto book = text_part_test::ReadWritten(VedTP::MakeDeclaration(false, 0).value(0));
    EXPECT_EQ(SheetNames(*book), Names({"Форма 1"}));
    EXPECT_EQ(text_part_test::CellText(book->sheet(1), 1, 1), RS("Сидоров"));
    // Three: the first on the form, the second on the sheet itself, the third on its copy.
    p.strClients = QStringList{Client(0, "Первый"), Client(0, "Второй"), Client(0, "Третий")}.join(u'\r');
    book = text_part_test::ReadWritten(VedTP::MakeDeclaration(false, 0).value(0));
    EXPECT_EQ(SheetNames(*book), Names({"Форма 1", "Правообладатели", "Правообладатели (2)"}));
    EXPECT_EQ(text_part_test::CellText(book->sheet(1), 1, 1), RS("Первый"));
    EXPECT_EQ(text_part_test::CellText(book->sheet(2), 1, 1), RS("Второй"));
    EXPECT_EQ(text_part_test::CellText(book->sheet(3), 1, 1), RS("Третий"));
}

TEST(TechnicalPlanTags, TheDeclarantAndTheCustomer) {
    testing_support::TempHome home;
    TechnicalPlan::LinkDictionaries(home);
    auto client = [](quint8 type, bool declarant) {
        auto c = std::make_shared<tavClient>();
        c->ClientType = type;
        c->IsDeclarant = declarant;
        c->Surname = RS("Орлов");
        c->Name = RS("Организация");
        c->Code_OGRN = RS("123");
        c->Country = RS("Кипр");
        c->SNILS = RS("123-456-789 01");
        c->Document = std::make_shared<tavDocument>();
        c->Document->strNumber = RS("654321");
        c->objAdresClient = std::make_shared<tavAddress>();
        c->objAdresClient->StreetType = RS("ул.");
        c->objAdresClient->StreetName = RS("Ленина");
        return c->Save();
    };
    struct Case {
        const char* what;
        QStringList clients;
        int mode;
        std::vector<std::pair<const char*, const char*>> tags;
    };
    const std::vector<Case> cases = {
        {"a person marked declarant: both blocks", {client(0, true)}, 1,
         {{"#DECLARANT_PERSON_SURNAME#", "Орлов"}, {"#CLIENT_PERSON_SURNAME#", "Орлов"},
          {"#DECLARANT_ORGANIZATION_NAME#", "-"}}},
        {"an organisation not marked: its person fields, no organisation block", {client(1, false)}, 1,
         {{"#DECLARANT_PERSON_SURNAME#", "Орлов"}, {"#DECLARANT_ORGANIZATION_NAME#", "-"},
          {"#DECLARANT_ORGANIZATION_CODE_OGRN#", "-"}, {"#CLIENT_ORGANIZATION_NAME#", "Организация"},
          {"#CLIENT_ORGANIZATION_CODE_OGRN#", "123"}}},
        {"a marked organisation", {client(1, true)}, 1,
         {{"#DECLARANT_PERSON_SURNAME#", "-"}, {"#DECLARANT_ORGANIZATION_NAME#", "Организация"},
          {"#DECLARANT_ORGANIZATION_CODE_OGRN#", "123"}, {"#DECLARANT_ORGANIZATION_REG_NUMBER#", "-"},
          {"#DECLARANT_ORGANIZATION_COUNTRY#", "-"}}},
        {"a foreign organisation without date", {client(3, true)}, 1,
         {{"#CLIENT_ORGANIZATION_REG_NUMBER#", "123"}, {"#CLIENT_ORGANIZATION_REG_DATE#", "-"},
          {"#CLIENT_ORGANIZATION_COUNTRY#", "Кипр"}}},
        {"an insurance number in the declaration", {client(0, true)}, 0,
         {{"#DECLARANT_PERSON_SNILS#", "123-456-789 01"}, {"#DECLARANT_PERSON_DOCUMENT#", "-"},
          {"#DECLARANT_PERSON_DOCUMENT_DATE#", "-"}, {"#DECLARANT_PERSON_LOCATION_STREET#", "-"},
          {"#CLIENT_PERSON_LOCATION_STREET#", "-"}}},
        {"the same person in a notice", {client(0, true)}, 2,
         {{"#DECLARANT_PERSON_SNILS#", "123-456-789 01"}, {"#DECLARANT_PERSON_LOCATION_STREET#", "ул. Ленина"},
          {"#CLIENT_PERSON_LOCATION_STREET#", "ул. Ленина"}}},
        {"no customer", {}, 0, {{"#DECLARANT_PERSON_SURNAME#", "-"}, {"#CLIENT_PERSON_SURNAME#", "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::project().strClients = c.clients.join(u'\r');
        TagTable tags;
        VedTP::FillPartyTags(tags, c.mode);
        for (const auto& [tag, value] : c.tags) {
            const QString* found = tags.Find(RS(tag));
            ASSERT_TRUE(found) << tag;
            EXPECT_EQ(*found, RS(value)) << tag;
        }
        // The full address stays where the parts are dashed.
        if (c.mode == 0 && !c.clients.isEmpty()) {
            EXPECT_TRUE(tags.Find(RS("#DECLARANT_PERSON_LOCATION_FULL#"))->contains(RS("Ленина")));
        }
    }
}

TEST(TechnicalPlanTags, Governance) {
    testing_support::TempHome home;
    TechnicalPlan::LinkDictionaries(home);
    tavClient c;
    c.ClientType = 2;
    c.Name = RS("Одинцовский округ");
    // The governance classifier is not in the shipped schemas: a table of its four levels.
    Array2D& governance = tavXSD::dicts().dicGovernanceCode;
    governance.Dim(4, 2);
    const char* levels[] = {"Российская Федерация", "Субъект Российской Федерации", "Муниципальное образование",
                            "Иностранное государство"};
    for (int n = 0; n < 4; ++n) {
        governance(n, 0) = RS(levels[n]);
        governance(n, 1) = RS("00700") + QString::number(n + 1) + RS("000000");
    }
    c.Governance_Code = RS("007003000000");
    TagTable tags;
    VedTP::FillClientTags(tags, c, 0);
    QStringList marks, names;
    for (int n = 1; n <= 4; ++n) marks << tags.Item(RS("#CLIENT_GOVERNANCE_%1#").arg(n));
    for (int n = 2; n <= 4; ++n) names << tags.Item(RS("#CLIENT_GOVERNANCE_NAME_%1#").arg(n));
    EXPECT_EQ(marks, QStringList({"", "", "V", ""}));
    EXPECT_EQ(names, QStringList({"-", RS("Одинцовский округ"), "-"}));
}

TEST(TechnicalPlanTags, AddressParts) {
    testing_support::TempHome home;
    TechnicalPlan::LinkDictionaries(home);
    tavAddress a;
    a.Postal_Code = RS("143000");
    a.StreetType = RS("ул.");
    a.StreetName = RS("Ленина");
    a.DistrictType = RS("р-н");
    a.DistrictName = RS("Одинцовский");
    a.CityType = RS("г.");
    a.CityName = RS("Одинцово");
    a.LocalityType = RS("д.");
    TagTable tags;
    VedTP::FillAddressTags(tags, a, RS("#"), false);
    EXPECT_EQ(tags.Count(), 18);
    EXPECT_EQ(tags.Item(RS("#INDEX#")), RS("143000"));
    EXPECT_EQ(tags.Item(RS("#STREET#")), RS("ул. Ленина"));
    EXPECT_EQ(tags.Item(RS("#LOCALITY#")), "-");  // a type without a name
    EXPECT_EQ(tags.Item(RS("#DISTRICT_CITY#")), RS("р-н Одинцовский, г. Одинцово"));
    EXPECT_EQ(tags.Item(RS("#CITY_LOCALITY#")), RS("г. Одинцово"));
    EXPECT_EQ(tags.Item(RS("#OTHER#")), "-");
    EXPECT_EQ(tags.Item(RS("#NAME_CONSOLIDATION#")), "-");
    EXPECT_TRUE(tags.Find(RS("#SOVIET_VIILAGE#")));
    EXPECT_EQ(VedTP::AddressPartText(QString(), RS("Ленина"), false), RS("Ленина"));
    // The dash flag: every part "-", the whole address kept.
    VedTP::FillAddressTags(tags, a, RS("#"), true);
    EXPECT_EQ(tags.Count(), 18);
    for (const char* part : {"#INDEX#", "#STREET#", "#DISTRICT_CITY#", "#OTHER#"}) EXPECT_EQ(tags.Item(RS(part)), "-");
    EXPECT_TRUE(tags.Item(RS("#FULL#")).contains(RS("Ленина")));
}

}  // namespace technical_plan_test
