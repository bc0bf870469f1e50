// The boundary plan root and its parcel sections, written whole through the root from projects
// built in code, and the scheme of parcel layout.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "common/engineers.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/documents/doc_contours.h"
#include "model/documents/doc_readiness.h"
#include "model/documents/doc_selectors.h"
#include "model/records/document.h"
#include "model/records/ish_punkt.h"
#include "model/land_use/land_use.h"
#include "model/neighbours/smeg_search.h"
#include "model/neighbours/smegnik.h"
#include "model/neighbours/smegnik_rows.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/documents/schema_parcels.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "settings/xsd_dictionaries.h"
#include "support/complete_projects.h"
#include "support/mp_project.h"
#include "support/skeleton.h"
#include "support/test_env.h"

using platform::XmlNode;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A width by height rectangle (accuracy 0.10) at (x0, y0): new points, or old ones equal to them.
Pol RootBox(const QString& name, qint32 kind, double x0, double y0, double width, double height, bool old) {
    auto contour = std::make_shared<tavPolygon>();
    contour->Name = name;
    contour->TipPod = kind;
    contour->Kvartal = QStringLiteral("50:01:0010101");
    const double xy[4][2] = {{x0, y0}, {x0 + width, y0}, {x0 + width, y0 + height}, {x0, y0 + height}};
    for (int i = 0; i < 4; ++i) {
        const auto point = contour->AddTochka(QString::number(i + 1), xy[i][0], xy[i][1], !old, QStringLiteral("-"),
                                              QStringLiteral("-"), 0.1);
        if (old) point->SetOldData(*point);
    }
    contour->KalkMaxMin(true);
    return contour;
}

// A 30 by 40 m rectangle of new points (accuracy 0.10) at (x0, y0).
Pol RootRectangle(const QString& name, qint32 kind, double x0 = 1000, double y0 = 2000, bool old = false) {
    return RootBox(name, kind, x0, y0, 30, 40, old);
}

// The neighbour 50:01:0010101:30, six points around two 10 m squares in a row; the first
// `registered` points have old coordinates equal to their new ones, the others new ones only.
Pol RegisteredNeighbour(int registered) {
    auto neighbour = std::make_shared<tavPolygon>();
    neighbour->Name = QStringLiteral("50:01:0010101:30");
    neighbour->TipPod = 20;
    const double xy[6][2] = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}};
    for (int i = 0; i < 6; ++i) {
        const auto point = neighbour->AddTochka(QString::number(i + 1), xy[i][0], xy[i][1], i >= registered,
                                                QStringLiteral("-"), QStringLiteral("-"), 0.1);
        if (i < registered) point->SetOldData(*point);
    }
    neighbour->KalkMaxMin(true);
    return neighbour;
}

class MpRoot : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.linked());
        Servis::project() = Servis::Project();
        Servis::startup().bytStatusXML = 0;
        registry_testing::FillBoundaryPlanParticulars([this](const QString& name) { return Image(name); });

        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("out/App"))));
        context_.strDirXMLfull = dir_.filePath(QStringLiteral("out"));
        context_.strGUID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        context_.txtDateRabot = QDate(2024, 3, 1);

        Servis::SetChangedParcelTest([] { return Servis::FindIzmenUch() > 0; });
        ExportContext::remarksWindow() = [this](quint8, const QString& text) {
            shown_ = text;
            return answer_;
        };
    }
    void TearDown() override {
        ExportContext::remarksWindow() = nullptr;
        Servis::SetChangedParcelTest(nullptr);
        Servis::project() = Servis::Project();
        Servis::collCoordSystems()->Clear();
        Servis::startup().bytStatusXML = 0;
    }
    QString Image(const QString& name) {
        const QString path = dir_.filePath(name);
        testing_support::WriteBytes(path, "%PDF-1.4 image");
        return path;
    }
    static Pol Add(const Pol& contour) {
        Servis::project().collPolygons.Add(contour, contour->Name);
        return contour;
    }
    // Two formed parcels of a division of 50:01:0010101:10.
    static void Division() {
        Servis::project().bytVidRabot = 1;
        for (int i = 1; i <= 2; ++i) {
            const Pol parcel = Add(RootRectangle(QStringLiteral("ЗУ%1").arg(i), 5, 1000 + 40.0 * i));
            parcel->prev = QStringLiteral("50:01:0010101:10");
            parcel->Providing = QStringLiteral("50:01:0010101:7");
        }
    }
    // A refinement (kind 8) of 50:01:0010101:10 and :11, registered parcels of 1200 sq. m; answers
    // the second.
    static Pol TwoRefinedParcels() {
        Servis::project().bytVidRabot = 8;
        Add(RootRectangle(QStringLiteral("50:01:0010101:10"), 0, 1000, 2000, true))->AreaInGKN = 1200;
        const Pol second = Add(RootRectangle(QStringLiteral("50:01:0010101:11"), 0, 1100, 2000, true));
        second->AreaInGKN = 1200;
        return second;
    }
    // Writes through the root; answers whether the file was written and loads it. The document
    // streams into its file; the same project built whole and then saved gives the same bytes.
    bool Write() {
        path_ = dir_.filePath(QStringLiteral("out/GKUZU.xml"));
        const QString treePath = dir_.filePath(QStringLiteral("tree.xml"));
        QFile::remove(path_);
        QFile::remove(treePath);
        ExportContext tree = context_;
        tree.blnStreamRoot = false;
        const bool treeWritten = tree.tavSaveMPxml(treePath);
        const bool written = context_.tavSaveMPxml(path_);
        EXPECT_EQ(written, treeWritten);
        if (written) {
            EXPECT_TRUE(doc_.load(path_)) << doc_.errorText().toStdString();
            EXPECT_EQ(testing_support::ReadBytes(path_), testing_support::ReadBytes(treePath));
        }
        return written;
    }
    bool Valid(const char* schema = registry_testing::kMp08) {
        QString reason;
        const bool valid = registry_testing::XmllintValid(
            home_.file(QStringLiteral("XSD/") + QString::fromLatin1(schema)), path_, &reason);
        EXPECT_TRUE(valid) << reason.toStdString();
        return valid;
    }
    QString Value(const QString& path) const {
        const XmlNode node = doc_.selectSingleNode(path);
        return node.isNull() ? QString() : node.text();
    }
    int Count(const QString& path) const { return static_cast<int>(doc_.selectNodes(path).size()); }
    QStringList Remarks() const { return context_.strZamech.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    int Remarked(const QString& text) const { return static_cast<int>(Remarks().count(text)); }
    bool RemarkedPart(const QString& part) const { return context_.strZamech.contains(part); }

    registry_testing::RegistryXsdHome home_;
    QTemporaryDir dir_;
    ExportContext context_;
    platform::XmlDocument doc_;
    QString path_;
    QString shown_;
    quint8 answer_ = 0;
};

}  // namespace

// ---- The root: a valid division, the skeleton and the summaries

TEST_F(MpRoot, DivisionOfTwoFormedParcelsValidates) {
    Division();
    ASSERT_TRUE(Write()) << context_.strZamech.toStdString();
    Valid();
    EXPECT_EQ(Value(QStringLiteral("MP/@Version")), QStringLiteral("08"));
    EXPECT_EQ(Value(QStringLiteral("MP/@GUID")), context_.strGUID);
    EXPECT_EQ(Value(QStringLiteral("MP/Package/FormParcels/@Method")), QStringLiteral("2"));
    ASSERT_EQ(Count(QStringLiteral("MP/Package/FormParcels/NewParcel")), 2);
    const QList<XmlNode> parcels = doc_.selectNodes(QStringLiteral("MP/Package/FormParcels/NewParcel"));
    // A division designates its parcels after the source parcel.
    EXPECT_EQ(parcels[0].attribute(QStringLiteral("Definition")), S("50:01:0010101:10:ЗУ1"));
    EXPECT_EQ(parcels[1].attribute(QStringLiteral("Definition")), S("50:01:0010101:10:ЗУ2"));
    const QString first = QStringLiteral("MP/Package/FormParcels/NewParcel[1]");
    EXPECT_EQ(Value(first + QStringLiteral("/PrevCadastralNumbers/CadastralNumber")),
              QStringLiteral("50:01:0010101:10"));
    EXPECT_EQ(Value(first + QStringLiteral("/Area/Area")), QStringLiteral("1200"));
    EXPECT_EQ(Value(first + QStringLiteral("/Area/Unit")), QStringLiteral("055"));
    const Pol contour = Servis::project().collPolygons.Item(1);
    EXPECT_EQ(Value(first + QStringLiteral("/Area/Inaccuracy")).toDouble(), std::round(contour->dopusk()));
    EXPECT_EQ(Count(first + QStringLiteral("/EntitySpatial/SpatialElement/SpelementUnit")), 5);
    EXPECT_EQ(shown_, context_.strZamech);  // the remarks were shown, and the file kept
    EXPECT_FALSE(RemarkedPart(S("В проекте не найдено образуемых")));
}

// Four registered parcels around ЗУ1, found by the search as neighbours without a name, then each
// given its holder's name, right and address as the neighbours editor gives them (the tables'
// rows following the new list texts): every neighbour is written. One taken out of the list is
// left out with a remark that says so, and the document still validates.
TEST_F(MpRoot, RenamedNeighboursAreAllWrittenAndAGoneOneIsRemarked) {
    Division();
    const QStringList numbers{S("50:01:0010101:21"), S("50:01:0010101:22"), S("50:01:0010101:23"), S("50:01:0010101:24")};
    Add(RootBox(numbers[0], 20, 1010, 2000, 30, 40, true));
    Add(RootBox(numbers[1], 20, 1040, 1960, 30, 40, true));
    Add(RootBox(numbers[2], 20, 1040, 2040, 30, 40, true));
    Add(RootBox(numbers[3], 20, 1070, 2000, 10, 40, true));
    auto& p = Servis::project();
    for (const Pol& c : p.collPolygons) {
        if (c->TipPod != 5) continue;
        const SmegSearch::Result found = SmegSearch::AutoFindSmeg(*c, p.collPolygons, c->SmegnikiClip, p.collSmegniki);
        c->SmegnikiClip = found.table;
        for (const auto& n : found.added) p.collSmegniki.Add(n);
    }
    ASSERT_EQ(p.collSmegniki.Count(), 4);
    QList<SmegnikRows::Renaming> renamings;
    int k = 0;
    for (const auto& n : p.collSmegniki) {
        const QString before = n->NameToList();
        n->Name = S("Владелец ") + QString::number(++k);
        n->VidPrava = S("Собственность");
        n->Propiska = S("г. Химки, ул. Мира, ") + QString::number(k);
        renamings.append({before, n->NameToList(), false});
    }
    for (const Pol& c : p.collPolygons) c->SmegnikiClip = SmegnikRows::Rename(QString(c->SmegnikiClip), renamings);
    ASSERT_TRUE(Write()) << context_.strZamech.toStdString();
    Valid();
    const QString first = QStringLiteral("MP/Package/FormParcels/NewParcel[1]/RelatedParcels/ParcelNeighbours");
    EXPECT_EQ(Count(first), 4);
    for (const QString& number : numbers)
        EXPECT_EQ(Count(first + QStringLiteral("/ParcelNeighbour[CadastralNumber='") + number + QStringLiteral("']")), 1)
            << number.toStdString();
    EXPECT_EQ(Count(QStringLiteral("MP/Package/FormParcels/NewParcel[2]/RelatedParcels/ParcelNeighbours")), 1);
    EXPECT_FALSE(RemarkedPart(S("не найден в списке"))) << context_.strZamech.toStdString();

    const QString gone = p.collSmegniki.Item(2)->NameToList(), goneNumber = p.collSmegniki.Item(2)->KN;
    p.collSmegniki.Remove(2);
    ASSERT_TRUE(Write()) << context_.strZamech.toStdString();
    Valid();
    EXPECT_EQ(Count(first), 3);
    EXPECT_EQ(Count(first + QStringLiteral("/ParcelNeighbour[CadastralNumber='") + goneNumber + QStringLiteral("']")), 0);
    EXPECT_TRUE(RemarkedPart(S("Указанный смежник «") + gone +
                             S("» не найден в списке, сведения о нем в документ не включены")))
        << context_.strZamech.toStdString();
}

TEST_F(MpRoot, RemarksOfTheRootAndNoFileWhenStopped) {
    Division();
    context_.strGUID.clear();
    Servis::project().strVidRabot.clear();
    Servis::project().strPZ = QStringLiteral("-");
    Servis::project().strDiagramParcelsSubParcels.clear();
    Servis::project().strSchemeDispositionParcels.clear();
    Servis::project().strDocuments.clear();
    ASSERT_TRUE(Write());
    const QStringList remarks = Remarks();
    ASSERT_FALSE(remarks.isEmpty());
    EXPECT_EQ(remarks.first(), S("Не установлен номер файла экспорта"));
    EXPECT_TRUE(Count(QStringLiteral("MP/GeneralCadastralWorks/Reason")) == 1);
    EXPECT_TRUE(Value(QStringLiteral("MP/GeneralCadastralWorks/Reason")).isEmpty());
    EXPECT_EQ(Remarked(S("Не установлен вид работ в данных проекта: документ не пройдёт проверку по XML-схеме")), 1);
    // The conclusion's remark says where it is written.
    EXPECT_EQ(Remarked(S("Раздел 'Заключение кадастрового инженера' не заполнен: он заполняется в поле «Заключение» "
                         "вкладки «Общие» окна «Проект»")),
              1);
    EXPECT_EQ(Count(QStringLiteral("MP/Conclusion")), 0);
    EXPECT_TRUE(RemarkedPart(S("Отсутствуют образы документов приложения и графической части. Чертёж и схемы "
                               "делаются в PDF командой «Файл» → «Печать...»")))
        << context_.strZamech.toStdString();
    EXPECT_FALSE(QFileInfo::exists(context_.strDirXMLfull + QStringLiteral("/App")));
    // A missing image of the graphic part says, after the remark's own text, where it is made and
    // where it is attached.
    EXPECT_EQ(Remarked(S("Отсутствует образ документа 'Чертеж земельных участков и их частей'. Образ делается в PDF "
                         "командой «Файл» → «Печать...» (вид «Чертеж земельных участков и их частей», принтер «Файл "
                         "PDF»; чертёж DXF по Ctrl+G реестр не принимает) и прикладывается на вкладке «Образы "
                         "документов» окна «Проект»: документ не пройдёт проверку по XML-схеме")),
              1);
    EXPECT_TRUE(RemarkedPart(S("Отсутствует образ документа 'Схема расположения земельных участков'. Образ делается в "
                               "PDF командой «Файл» → «Печать...» (вид «Схема расположения земельных участков»")));

    // The conclusion is obligatory when refining; stopping in the remarks window leaves no file.
    ExportContext refining;
    refining.strDirXMLfull = context_.strDirXMLfull;
    Servis::project().bytVidRabot = 8;
    answer_ = 1;
    const QString path = dir_.filePath(QStringLiteral("stopped.xml"));
    EXPECT_FALSE(refining.tavSaveMPxml(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    // Nor its temporary file: the document had been streaming into it.
    EXPECT_TRUE(QDir(dir_.path()).entryList({QStringLiteral("*stopped*")}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(refining.strZamech.contains(
        S("При выбранном виде работ раздел 'Заключение кадастрового инженера' является обязательным: он заполняется в "
          "поле «Заключение» вкладки «Общие» окна «Проект»")));
}

// The survey project's number is written as typed; one out of the registry's form is remarked,
// and xmllint agrees on which are out of it.
TEST_F(MpRoot, TheSurveyProjectNumberOutOfFormIsRemarked) {
    const struct Case {
        const char* number;
        bool inForm;
    } cases[] = {{"77.01.0001001.5", true}, {"50.08.001001.12", true}, {"0.0.0.12", true},
                 {"ПМТ-12", false},         {"77.01.001.5", false},    {"0.0.0.", false}};
    Division();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Servis::project().strProjectAccountNumber = QString::fromUtf8(c.number);
        ASSERT_TRUE(Write());
        EXPECT_EQ(Value(QStringLiteral("MP/Package/FormParcels/NewParcel[1]/SurveyingProject/SurveyProjectNum")),
                  QString::fromUtf8(c.number));
        EXPECT_EQ(RemarkedPart(S("Учетный номер проекта межевания территории '") + QString::fromUtf8(c.number) +
                               S("' не соответствует формату")),
                  !c.inForm);
        EXPECT_EQ(Remarks().filter(S("Учетный номер проекта межевания")).size(), c.inForm ? 0 : 1);
        QString reason;
        EXPECT_EQ(registry_testing::XmllintValid(home_.file(QStringLiteral("XSD/") + QString::fromLatin1(registry_testing::kMp08)),
                                                 path_, &reason),
                  c.inForm)
            << reason.toStdString();
    }
}

// A kind of works that still holds its template's blank is remarked, quoting the blank; one
// without a blank is not.
TEST_F(MpRoot, AReasonWithTheTemplatesBlankIsRemarked) {
    const struct Case {
        const char* reason;
        const char* blank;
    } cases[] = {
        {"Образование двух земельных участков путем раздела земельного участка", nullptr},
        {"Образование земельного участка, расположенного по адресу: __ (указывается адрес или описание "
         "местоположения здания)",
         "__ (указывается адрес или описание местоположения здания)"},
        {"Уточнение местоположения границ земельного участка с кадастровым номером __", "__"},
    };
    Division();
    for (const Case& c : cases) {
        Servis::project().strVidRabot = S(c.reason);
        ASSERT_TRUE(Write()) << c.reason;
        const QString remark = c.blank ? S("Вид работ в данных проекта содержит незаполненный пропуск шаблона: «") +
                                             S(c.blank) +
                                             S("» — замените его сведениями в поле «Вид работ» вкладки «Межевой "
                                               "план» окна «Проект»")
                                       : QString();
        EXPECT_EQ(Remarked(remark), c.blank ? 1 : 0) << c.reason << "\n" << context_.strZamech.toStdString();
        EXPECT_EQ(RemarkedPart(S("пропуск шаблона")), c.blank != nullptr) << c.reason;
    }
}

TEST_F(MpRoot, SurveyOfAMergeOnlyWhenAskedAndTheOlderSchemaSummary) {
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        Servis::project().collPolygons.Clear();
        const Pol merged = Add(RootRectangle(S("ЗУ1"), 5));
        merged->prev = QStringLiteral("50:01:0010101:10\r50:01:0010101:11");
        merged->Providing = QStringLiteral("50:01:0010101:7");
        Servis::project().bytVidRabot = 0;
        Servis::settings().blnAddSurveyToMerge = asked;
        ExportContext context;
        context.strDirXMLfull = context_.strDirXMLfull;
        context.strGUID = context_.strGUID;
        ASSERT_TRUE(context.tavSaveMPxml(dir_.filePath(QStringLiteral("merge.xml"))));
        platform::XmlDocument doc;
        ASSERT_TRUE(doc.load(dir_.filePath(QStringLiteral("merge.xml"))));
        EXPECT_EQ(doc.selectNodes(QStringLiteral("MP/Survey")).size(), asked ? 1 : 0);
        EXPECT_EQ(doc.selectSingleNode(QStringLiteral("MP/Package/FormParcels/@Method")).text(), QStringLiteral("6"));
        EXPECT_FALSE(context.strZamech.contains(S("Схема расположения земельных участков")));
    }

    // The older schema ends with the remark on the boundary plan's changes of 2017.
    Servis::settings().bytVersionSchema = 5;
    ExportContext older;
    older.strDirXMLfull = context_.strDirXMLfull;
    older.strGUID = context_.strGUID;
    ASSERT_TRUE(older.tavSaveMPxml(dir_.filePath(QStringLiteral("older.xml"))));
    const QStringList remarks = older.strZamech.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(remarks.isEmpty());
    EXPECT_EQ(remarks.last(), S("Выбранная версия XML-схемы не предусматривает сведения, добавленные в состав межевого "
                                "плана с 01.01.2017г."));
}

TEST_F(MpRoot, TheTwoMethodSummariesAreLinesOfTheirOwn) {
    Division();
    const Pol first = Servis::project().collPolygons.Item(1);
    const Pol second = Servis::project().collPolygons.Item(2);
    first->Geopoint_Opred = S("Способ, которого нет в классификаторе");
    second->objTochki->Item(2)->SetGeopointOpred(S("Иной способ, которого нет в классификаторе"));
    ASSERT_TRUE(Write()) << context_.strZamech.toStdString();
    Valid();
    const QString tail = S(" заменен на 'Иное описание', в связи с ограничением XML-схемы");
    QStringList contours;
    QStringList points;
    for (const QString& line : Remarks()) {
        if (line.startsWith(S("Метод определения координат контуров: "))) contours << line;
        if (line.startsWith(S("Метод определения координат точек: "))) points << line;
    }
    ASSERT_EQ(contours.size(), 1) << context_.strZamech.toStdString();
    ASSERT_EQ(points.size(), 1) << context_.strZamech.toStdString();
    EXPECT_EQ(contours[0], S("Метод определения координат контуров: ЗУ1") + tail);
    EXPECT_EQ(points[0], S("Метод определения координат точек: н2") + tail);
}

// ---- Formed parcels: the method by kind of works and the checks of previous parcels

TEST_F(MpRoot, MethodAndChecksByKindOfWorks) {
    struct Case {
        const char* what;
        quint8 works;
        quint8 version;
        int parcels;
        QString prev;
        bool protocolPartWithoutParent;
        const char* method;
        const char* remark;  // the remark expected, null: none of those in the table
        int times;
    };
    const QString one = QStringLiteral("50:01:0010101:10");
    const Case cases[] = {
        {"merge of one parcel", 0, 6, 1, one, false, "6",
         "При объединении, у контура ЗУ1 должно быть не менее двух предыдущих участков", 1},
        {"division keeping a changed parcel without one", 3, 6, 3, one, false, "3",
         "При выбранном виде работ, в проекте должен присутствовать участок с типом 'Измененный'", 3},
        {"redistribution with parts on territories", 2, 6, 3, one, true, "4",
         "В проекте обнаружены части, расположенные на территориях (без исходных участков), проверьте выбор вида работ",
         1},
        {"redistribution with lands, version 4", 12, 4, 1, one, false, "4",
         "Выбранная версия XML-схемы на предусматривает вид работ по перераспределению с землями", 1},
        {"redistribution with lands, version 6, no previous", 12, 6, 1, QString(), false, "7",
         "При перераспределении, у контура ЗУ1 должен быть как минимум один предыдущий участок", 1},
        {"formation from lands with a previous number", 9, 6, 1, one, false, "5",
         "При образовании из земель, у контура ЗУ1 не должно быть предыдущих участков", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::project().collPolygons.Clear();
        Servis::project().bytVidRabot = c.works;
        Servis::settings().bytVersionSchema = c.version;
        for (int i = 1; i <= c.parcels; ++i) {
            const Pol parcel = Add(RootRectangle(QStringLiteral("ЗУ%1").arg(i), 5, 1000 + 40.0 * i));
            parcel->prev = c.prev;
            parcel->Providing = QStringLiteral("50:01:0010101:7");
            if (c.protocolPartWithoutParent) {
                parcel->ChastiProtocol = std::make_shared<PolygonList>();
                parcel->ChastiProtocol->Add(RootRectangle(QStringLiteral("чзу%1").arg(i), 68));
            }
        }
        ExportContext context;
        const XmlNode package = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Package")));
        Servis::PolygonsSort(true);
        VedMP::CollectDocContours();
        // The protocol parts of the collected parcels (the sort rebuilds the project's own).
        if (c.protocolPartWithoutParent)
            for (const Pol& parcel : *Servis::project().collPolygonsDoc) {
                parcel->ChastiProtocol = std::make_shared<PolygonList>();
                parcel->ChastiProtocol->Add(RootRectangle(QStringLiteral("чзу"), 68));
            }
        XmlNode parent = package;
        PolygonList changed;
        context.AddFormParcels(parent, changed);
        EXPECT_EQ(parent.name(), QStringLiteral("FormParcels"));
        EXPECT_EQ(parent.attribute(QStringLiteral("Method")), QString::fromLatin1(c.method));
        EXPECT_EQ(context.strZamech.split(QStringLiteral("\r\n")).count(S(c.remark)), c.times)
            << context.strZamech.toStdString();
    }

    // No formed parcel: the section without a method and its remark.
    Servis::project().collPolygons.Clear();
    Servis::PolygonsSort(true);
    VedMP::CollectDocContours();
    ExportContext none;
    XmlNode parent = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Package")));
    PolygonList changed;
    none.AddFormParcels(parent, changed);
    EXPECT_EQ(parent.name(), QStringLiteral("FormParcels"));
    EXPECT_FALSE(parent.hasAttribute(QStringLiteral("Method")));
    EXPECT_TRUE(none.strZamech.contains(S("В проекте не найдено образуемых земельных участков")));
}

TEST_F(MpRoot, FormedParcelDetails) {
    Servis::project().bytVidRabot = 1;
    const Pol parcel = Add(RootRectangle(S("ЗУ1"), 5));
    parcel->prev = QStringLiteral("50:01:0010101:10");
    parcel->IsUtilization = true;
    parcel->LandUse = std::make_shared<tavLandUse>();
    parcel->LandUse.Edit().bytUtilizationAllowedUse = 2;
    for (const auto& [code, text] : {std::pair{"21400100000", "ab"}, std::pair{"214001000000", "Для жилья"}}) {
        auto use = std::make_shared<tavLandUsePermitted>();
        use->strAllowedUse = QString::fromLatin1(code);
        use->strPermittedUseText = S(text);
        parcel->LandUse.Edit().collPermitUses.Add(use);
    }
    Servis::PolygonsSort(true);
    VedMP::CollectDocContours();
    ExportContext context;
    XmlNode parent = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Package")));
    PolygonList changed;
    context.AddFormParcels(parent, changed);
    EXPECT_TRUE(context.strZamech.contains(S("Не установлены номера участков для обеспечения доступа к ЗУ1")));
    const QList<XmlNode> uses =
        doc_.selectNodes(QStringLiteral("Package/FormParcels/NewParcel/LandPermittedUses/"
                                        "PermittedUsesGradReg/PermittedUse"));
    ASSERT_EQ(uses.size(), 2);
    EXPECT_FALSE(uses[0].hasAttribute(QStringLiteral("AllowedUse")));
    EXPECT_FALSE(uses[0].hasAttribute(QStringLiteral("PermittedUseText")));
    EXPECT_EQ(uses[1].attribute(QStringLiteral("AllowedUse")), QStringLiteral("214001000000"));
    EXPECT_EQ(uses[1].attribute(QStringLiteral("PermittedUseText")), S("Для жилья"));
}

TEST_F(MpRoot, ChangedParcelsEntriesAndNumbers) {
    Servis::project().bytVidRabot = 1;
    Add(RootRectangle(S("ЗУ1"), 5))->prev = QStringLiteral("50:01:0010101:10");
    const Pol changed = Add(RootRectangle(S("Измененный"), 10, 1100, 2000, true));
    changed->EZdel = QStringLiteral("5");
    Servis::PolygonsSort(true);
    VedMP::CollectDocContours();
    ExportContext context;
    XmlNode parent = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Package")));
    PolygonList changedContours;
    context.AddFormParcels(parent, changedContours);
    ASSERT_EQ(doc_.selectNodes(QStringLiteral("Package/FormParcels/ChangeParcel")).size(), 1);
    EXPECT_EQ(doc_.selectNodes(QStringLiteral("Package/FormParcels/ChangeParcel/DeleteEntryParcels")).size(), 0);
    const QString designation = changed->OboznT();
    EXPECT_EQ(designation, changed->Name);
    EXPECT_TRUE(context.strZamech.contains(S("Некорректный кадастровый номер участка: \"") + designation + u'"' +
                                           QStringLiteral("\r\n")));
    EXPECT_FALSE(context.strZamech.contains(S(" в данных контура: ")));
    EXPECT_EQ(doc_.selectSingleNode(QStringLiteral("Package/FormParcels/@Method")).text(), QStringLiteral("3"));
}

TEST_F(MpRoot, ComplexWorksMethodThatIsNoNumberIsNoMethod) {
    Servis::project().bytProjectType = 4;
    const Pol parcel = Add(RootRectangle(S("ЗУ1"), 5));
    parcel->prev = QStringLiteral("50:01:0010101:10");
    parcel->MethodKKR = QString();
    const Pol other = Add(RootRectangle(S("ЗУ2"), 5, 1100));
    other->MethodKKR = QStringLiteral("7");
    Servis::PolygonsSort(true);
    VedMP::CollectDocContours();
    ExportContext context;
    XmlNode parent = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Parcels")));
    PolygonList changed;
    ASSERT_NO_THROW(context.AddFormParcels(parent, changed));
    EXPECT_EQ(parent.name(), QStringLiteral("Parcels"));  // complex works keep their own parent
    XmlNode withoutMethod, redistributed;
    for (const XmlNode& node : doc_.selectNodes(QStringLiteral("Parcels/FormParcels/NewParcel")))
        (node.attribute(QStringLiteral("Definition")).endsWith(S("ЗУ1")) ? withoutMethod : redistributed) = node;
    ASSERT_FALSE(withoutMethod.isNull());
    ASSERT_FALSE(redistributed.isNull());
    EXPECT_FALSE(withoutMethod.hasAttribute(QStringLiteral("Method")));
    EXPECT_TRUE(withoutMethod.selectNodes(QStringLiteral("PrevCadastralNumbers/Other")).isEmpty());
    EXPECT_EQ(withoutMethod.selectSingleNode(QStringLiteral("PrevCadastralNumbers/CadastralNumber")).text(),
              QStringLiteral("50:01:0010101:10"));
    EXPECT_EQ(redistributed.attribute(QStringLiteral("Method")), QStringLiteral("7"));
    EXPECT_EQ(redistributed.selectSingleNode(QStringLiteral("PrevCadastralNumbers/Other")).text(),
              S("земли, находящиеся в государственной или муниципальной собственности"));
    EXPECT_TRUE(context.strZamech.contains(S("Не указан способ образования участка: ЗУ1")));
    EXPECT_FALSE(context.strZamech.contains(S("При разделе")));
    EXPECT_FALSE(context.strZamech.contains(S("При перераспределении")));
}

// ---- The predicates the sections choose by

TEST_F(MpRoot, PartsWithoutParentAndEntriesInsertedIntoAUnifiedLandUse) {
    auto& doc = *Servis::project().collPolygonsDoc;
    doc.Clear();
    EXPECT_FALSE(Servis::HasChastiProtocolWithoutParent());
    const Pol parcel = RootRectangle(S("ЗУ1"), 5);
    doc.Add(parcel, parcel->Name);
    parcel->ChastiProtocol = std::make_shared<PolygonList>();
    const Pol withParent = RootRectangle(S("чзу1"), 68);
    withParent->SetParentObject(parcel);
    parcel->ChastiProtocol->Add(withParent);
    EXPECT_FALSE(Servis::HasChastiProtocolWithoutParent());
    parcel->ChastiProtocol->Add(RootRectangle(S("чзу2"), 68));
    EXPECT_TRUE(Servis::HasChastiProtocolWithoutParent());

    // An entry listed in a unified land use of the document.
    const Pol entry = RootRectangle(S("ЗУ2"), 5);
    entry->KodUch = 3;
    const Pol ez = RootRectangle(S("50:01:0010101:20"), 3, 1100, 2000, true);
    ez->VneshKonturs = std::make_shared<PolygonList>();
    ez->VneshKonturs->Add(RootRectangle(S("50:01:0010101:21"), 0, 1100, 2000, true));
    EXPECT_FALSE(Servis::IsInsertInEZ(*entry));  // no unified land use collected yet
    ez->EZins = entry->OboznT();
    doc.Add(ez, ez->Name);
    EXPECT_TRUE(Servis::IsInsertInEZ(*entry));
    entry->KodUch = 1;
    EXPECT_FALSE(Servis::IsInsertInEZ(*entry));  // no entry
    entry->KodUch = 3;
    ez->EZins = QStringLiteral("x");
    EXPECT_FALSE(Servis::IsInsertInEZ(*entry));  // a list of one character
    doc.Clear();
}

// ---- Refined parcels

TEST_F(MpRoot, RefinementWritesTheFirstRefinedParcel) {
    const Pol second = TwoRefinedParcels();
    ASSERT_TRUE(Write()) << context_.strZamech.toStdString();
    Valid();
    EXPECT_EQ(Count(QStringLiteral("MP/Package/SpecifyParcel/ExistParcel")), 1);
    EXPECT_EQ(Value(QStringLiteral("MP/Package/SpecifyParcel/ExistParcel/@CadastralNumber")),
              QStringLiteral("50:01:0010101:10"));
    // The second has no old boundary of its own: it is left out and marked.
    EXPECT_TRUE(RemarkedPart(S("Участок 50:01:0010101:11 не будет экспортирован в XML-файл")));
    EXPECT_TRUE(second->NotIzmerTemp);

    // No refined parcel at all.
    Servis::project().collPolygons.Clear();
    Add(RootRectangle(S("ЗУ1"), 5));
    ExportContext none;
    none.strDirXMLfull = context_.strDirXMLfull;
    ASSERT_TRUE(none.tavSaveMPxml(dir_.filePath(QStringLiteral("none.xml"))));
    EXPECT_TRUE(none.strZamech.contains(
        S("При выбранном виде работ должен присутствовать контур с типом: 'Участок - Уточняемый'")));
}

TEST_F(MpRoot, ASecondRefinedParcelWithAnOldBoundaryGoesWithTheAdjacentParcels) {
    const Pol second = TwoRefinedParcels();
    // The second parcel's registered boundary, half a metre off: its old boundary is collected.
    const Pol registered = Add(RootRectangle(S("С1"), 15, 1100.5, 2000, true));
    registered->IsObozn2 = true;
    registered->Obozn2 = QStringLiteral("50:01:0010101:11");
    ASSERT_TRUE(Write()) << context_.strZamech.toStdString();
    Valid();
    EXPECT_EQ(Value(QStringLiteral("MP/Package/SpecifyParcel/ExistParcel/@CadastralNumber")),
              QStringLiteral("50:01:0010101:10"));
    EXPECT_EQ(Remarked(S("Допускается не более одного уточняемого участка. Участок 50:01:0010101:11 будет "
                         "перемещен в раздел 'Уточнение границ смежных участков'")),
              1);
    EXPECT_FALSE(RemarkedPart(S("не будет экспортирован в XML-файл")));
    EXPECT_FALSE(second->NotIzmerTemp);
    QStringList related;
    for (const XmlNode& element : doc_.selectNodes(QStringLiteral("//SpecifyRelatedParcel")))
        related << element.attribute(QStringLiteral("CadastralNumber"));
    EXPECT_TRUE(related.contains(QStringLiteral("50:01:0010101:11"))) << related.join(u' ').toStdString();
}

TEST_F(MpRoot, ErrorCorrectionOfSeveralParcelsIsApproximal) {
    Servis::project().bytVidRabot = 10;
    for (int i = 0; i < 3; ++i)
        Add(RootRectangle(QStringLiteral("50:01:0010101:%1").arg(10 + i), 0, 1000 + 40.0 * i, 2000, true));
    ASSERT_TRUE(Write()) << context_.strZamech.toStdString();
    EXPECT_EQ(Count(QStringLiteral("MP/Package/SpecifyParcelsApproximal/SpecifyParcelApproximal")), 3);
    EXPECT_EQ(Count(QStringLiteral("//SpecifyRelatedParcel")), 0);
    EXPECT_TRUE(context_.collSpecifyRelated->isEmpty());
}

TEST_F(MpRoot, UnifiedLandUseEntries) {
    Servis::project().bytVidRabot = 8;
    // A new entry designated "ЗУ1" with the code of an ordinary parcel, an "ЗУ" entry matching
    // nothing, and a unified land use without entries.
    const Pol entry = Add(RootRectangle(S("ЗУ1"), 5, 1200));
    entry->KodUch = 1;
    Servis::PolygonsSort(true);
    VedMP::CollectDocContours();
    const Pol ez = RootRectangle(QStringLiteral("50:01:0010101:20"), 3, 1000, 2000, true);
    ez->EZins = entry->OboznT() + S("\r:ЗУ9");
    Servis::project().boolSaveZapros = false;
    ExportContext context;
    const XmlNode list = doc_.setDocumentElement(doc_.createElement(QStringLiteral("SpecifyParcel")));
    context.AddSpecifyParcelEZ(list, ez, false);
    const QList<XmlNode> inserted =
        doc_.selectNodes(QStringLiteral("SpecifyParcel/ExistEZ/ExistEZParcels/CompositionEZ/"
                                        "InsertEntryParcels/InsertEntryParcel"));
    ASSERT_EQ(inserted.size(), 2);
    const XmlNode newEntry = inserted[0].firstChildElement(QStringLiteral("NewEntryParcel"));
    ASSERT_FALSE(newEntry.isNull());
    EXPECT_EQ(newEntry.attribute(QStringLiteral("Name")), QStringLiteral("03"));
    EXPECT_EQ(entry->KodUch, 3);
    EXPECT_TRUE(Servis::project().boolSaveZapros);  // the export changed the project
    EXPECT_TRUE(context.strZamech.contains(S("Код участка ЗУ1 изменен на '03 - Обособленный'")));
    EXPECT_FALSE(inserted[1].firstChildElement(QStringLiteral("ExistEntryParcel")).isNull());
    EXPECT_TRUE(context.strZamech.contains(S("Некорректный кадастровый номер включаемого в ЕЗ участка: :ЗУ9")));
    EXPECT_FALSE(context.strZamech.contains(S("'Обособленный участок'")));

    ExportContext empty;
    const Pol bare = RootRectangle(QStringLiteral("50:01:0010101:21"), 3, 1000, 2000, true);
    empty.AddSpecifyParcelEZ(list, bare, false);
    EXPECT_TRUE(
        empty.strZamech.contains(S("должно быть выбрано значение 'Обособленный участок' или 'Условный участок'")));
}

// ---- Parts only

TEST_F(MpRoot, PartsOnlySection) {
    const Pol parcel = Add(RootRectangle(QStringLiteral("50:01:0010101:10"), 0, 1000, 2000, true));
    const Pol other = Add(RootRectangle(QStringLiteral("50:01:0010101:11"), 0, 1100, 2000, true));
    auto part = [](const Pol& owner, const QString& name, qint32 kind, bool refined) {
        const Pol p = RootRectangle(name, kind, owner ? owner->objTochki->Item(1)->X + 5 : 5000, 2005);
        p->ChUtochn = refined;
        p->SetParentObject(owner);
        return p;
    };
    // A refined registered part first, then a formed one on the other parcel.
    const Pol registered = part(parcel, QStringLiteral("1"), 45, true);
    const Pol formed = part(other, S("чзу1"), 50, false);
    for (const quint8 works : {quint8(7), quint8(11)}) {
        SCOPED_TRACE(works);
        Servis::project().bytVidRabot = works;
        Servis::project().collPolygons.Clear();
        Servis::project().collPolygons.Add(registered, registered->Name);
        Servis::project().collPolygons.Add(formed, formed->Name);
        ExportContext context;
        const XmlNode package = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Package")));
        context.AddSubParcels(package);
        QStringList names;
        for (const XmlNode& child : package.firstChildElement().childElements()) names << child.name();
        EXPECT_EQ(names.join(u','), works == 7 ? QStringLiteral("CadastralNumberParcel,NewSubParcel")
                                               : QStringLiteral("CadastralNumberParcel,NewSubParcel,ExistSubParcel"));
        // The first part written names the parcel.
        EXPECT_EQ(package.firstChildElement().firstChildElement().text(),
                  works == 7 ? QStringLiteral("50:01:0010101:11") : QStringLiteral("50:01:0010101:10"));
    }

    // A part on no parcel and no source number of the kind of works.
    Servis::project().collPolygons.Clear();
    const Pol lonely = part(nullptr, S("чзу2"), 50, false);
    Servis::project().collPolygons.Add(lonely, lonely->Name);
    Servis::project().collKNIsh.Clear();
    ExportContext context;
    const XmlNode package = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Package")));
    context.AddSubParcels(package);
    EXPECT_TRUE(package.firstChildElement().firstChildElement().text().isEmpty());
    EXPECT_TRUE(context.strZamech.contains(
        S("Не указан кадастровый номер участка, в пределах контурого расположена часть: 'чзу2'")));
}

// ---- Related parcels

TEST_F(MpRoot, RelatedParcelsInStretchesAndApproximalLast) {
    // A neighbour whose points 2 and 5 move: two stretches.
    const Pol neighbour = RegisteredNeighbour(6);
    neighbour->objTochki->Item(2)->X += 0.5;
    neighbour->objTochki->Item(5)->X += 0.5;
    neighbour->objTochki->Item(2)->IsNew = true;
    neighbour->objTochki->Item(5)->IsNew = true;
    neighbour->KalkMaxMin(true);
    const Pol approximal = RootRectangle(QStringLiteral("50:01:0010101:31"), 0, 1000, 2000, true);
    approximal->IsSpecifyParcelApproximal = true;
    PolygonList changed;
    changed.Add(approximal);
    changed.Add(neighbour);
    ExportContext context;
    const XmlNode parent = doc_.setDocumentElement(doc_.createElement(QStringLiteral("FormParcels")));
    context.AddRelatedParcelsSection(parent, false, changed);
    QStringList names;
    for (const XmlNode& child : parent.childElements()) names << child.name();
    EXPECT_EQ(names.join(u','), QStringLiteral("SpecifyRelatedParcel,SpecifyRelatedParcel,SpecifyParcelApproximal"));
    EXPECT_TRUE(context.collSpecifyRelated->Exists(neighbour->Name));

    // An approximal parcel met between two neighbours: both neighbours still come before it.
    const Pol later = std::make_shared<tavPolygon>(*neighbour);
    later->Name = QStringLiteral("50:01:0010101:32");
    PolygonList between{neighbour, approximal, later};
    ExportContext second;
    const XmlNode section = doc_.setDocumentElement(doc_.createElement(QStringLiteral("FormParcels")));
    second.AddRelatedParcelsSection(section, false, between);
    names.clear();
    for (const XmlNode& child : section.childElements())
        names << child.name() + u' ' + child.attribute(QStringLiteral("CadastralNumber"));
    EXPECT_EQ(names, (QStringList{QStringLiteral("SpecifyRelatedParcel 50:01:0010101:30"),
                                  QStringLiteral("SpecifyRelatedParcel 50:01:0010101:30"),
                                  QStringLiteral("SpecifyRelatedParcel 50:01:0010101:32"),
                                  QStringLiteral("SpecifyRelatedParcel 50:01:0010101:32"),
                                  QStringLiteral("SpecifyParcelApproximal ")}));

    // With the approximal flag nothing is written and the written list is empty.
    ExportContext flagged;
    const XmlNode other = doc_.setDocumentElement(doc_.createElement(QStringLiteral("SpecifyParcelsApproximal")));
    flagged.AddRelatedParcelsSection(other, true, changed);
    EXPECT_TRUE(other.childElements().isEmpty());
    EXPECT_TRUE(flagged.collSpecifyRelated->isEmpty());
}

TEST_F(MpRoot, RelatedParcelWhoseLastPointIsNewClosesAtPointOne) {
    // Points 1 to 5 registered and kept; point 6 is new, without old coordinates.
    const Pol neighbour = RegisteredNeighbour(5);
    PolygonList changed{neighbour};
    ExportContext context;
    const XmlNode parent = doc_.setDocumentElement(doc_.createElement(QStringLiteral("FormParcels")));
    context.AddRelatedParcelsSection(parent, false, changed);
    ASSERT_EQ(parent.childElements().size(), 1);
    // The stretch runs from the last kept point over the new one back to point 1, which closes it.
    QStringList points;
    for (const XmlNode& change : parent.selectNodes(QStringLiteral("SpecifyRelatedParcel/ChangeBorder"))) {
        QStringList ordinates;
        for (const XmlNode& ordinate : change.childElements())
            ordinates << ordinate.name().left(3) + ordinate.attribute(QStringLiteral("NumGeopoint"));
        points << ordinates.join(u'+');
    }
    EXPECT_EQ(points, (QStringList{QStringLiteral("Old5+New5"), QStringLiteral("New6"), QStringLiteral("Old1")}));
}

TEST_F(MpRoot, RelatedParcelWithRepeatedPointNames) {
    const Pol neighbour = RootRectangle(QStringLiteral("50:01:0010101:30"), 20, 1000, 2000, true);
    neighbour->objTochki->Item(3)->SetName(QStringLiteral("5"));
    neighbour->objTochki->Item(4)->SetName(QStringLiteral("5"));
    neighbour->objTochki->Item(2)->X += 0.5;
    neighbour->objTochki->Item(2)->IsNew = true;
    PolygonList changed;
    changed.Add(neighbour);
    ExportContext context;
    const XmlNode parent = doc_.setDocumentElement(doc_.createElement(QStringLiteral("FormParcels")));
    context.AddRelatedParcelsSection(parent, false, changed);
    EXPECT_TRUE(
        context.strZamech.contains(S("В контуре '50:01:0010101:30' обнаружены повторяющиеся имена точек: 5. "
                                     "Это может привести к самопересечению контура")))
        << context.strZamech.toStdString();
}

TEST_F(MpRoot, RelatedParcelsWholeBoundaryGainedContoursAndPartsWithoutAnElement) {
    // Points kept, mean square errors changed: the whole boundary.
    const Pol errors = RootRectangle(QStringLiteral("50:01:0010101:30"), 20, 1000, 2000, true);
    for (const auto& point : *errors->objTochki) point->SKP = 0.2;
    // A multi-contour neighbour gaining two contours.
    PolygonList changed{errors};
    PolygonList gainedContours;  // the new situation's contours, held (the links are weak)
    for (int i = 2; i <= 3; ++i) {
        auto gaining = std::make_shared<tavPolygon>();
        gaining->Name = QStringLiteral("50:01:0010101:40(%1)").arg(i);
        gaining->TipPod = 20;
        const Pol gained = RootRectangle(gaining->Name, 20, 1100 + 40.0 * i, 2000);
        gaining->SetPolSmegNew(gained);
        gainedContours.Add(gained);
        changed.Add(gaining);
    }
    // A contour without points or counterparts whose registered part is refined: no element of
    // its own, so its parts are left out with a remark.
    auto bare = std::make_shared<tavPolygon>();
    bare->Name = QStringLiteral("50:01:0010101:50");
    bare->TipPod = 20;
    bare->Chasti = std::make_shared<PolygonList>();
    const Pol part = RootRectangle(QStringLiteral("50:01:0010101:50/1"), 45, 1000, 2000, true);
    part->ChUtochn = true;
    part->SetParentObject(bare);
    bare->Chasti->Add(part, part->Name);
    changed.Add(bare);

    registry_testing::Skeleton mp(QStringLiteral("mp08-formed"));
    mp.WriteInto(QStringLiteral("Package/FormParcels"),
                 [&](const XmlNode& parent) { context_.AddRelatedParcelsSection(parent, false, changed); });
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();
    const QString related = QStringLiteral("Package/FormParcels/SpecifyRelatedParcel");
    EXPECT_EQ(mp.Count(related), 2);
    EXPECT_EQ(mp.Count(related + QStringLiteral("/AllBorder")), 1);
    EXPECT_EQ(mp.Count(related + QStringLiteral("/Contours")), 1);
    EXPECT_EQ(mp.Count(related + QStringLiteral("/Contours/NewContour")), 2);
    EXPECT_EQ(mp.Count(QStringLiteral("//ExistSubParcels")), 0);
    EXPECT_EQ(Remarked(S("Уточняемые части участка '50:01:0010101:50' не экспортированы в файл")), 1);
}

TEST_F(MpRoot, PartsOnlyDocumentValidates) {
    Servis::project().bytVidRabot = 7;
    const Pol parcel = Add(RootRectangle(QStringLiteral("50:01:0010101:10"), 0, 1000, 2000, true));
    parcel->AreaInGKN = 1200;
    auto part = std::make_shared<tavPolygon>();
    part->Name = S("чзу1");
    part->TipPod = 50;
    const double xy[4][2] = {{1005, 2005}, {1015, 2005}, {1015, 2015}, {1005, 2015}};
    for (const auto& p : xy) part->AddTochka(QString::number(part->objTochki->Count() + 1), p[0], p[1], true,
                                             QStringLiteral("-"), QStringLiteral("-"), 0.1);
    part->KalkMaxMin(true);
    part->EncumbranceType = QStringLiteral("022001000000");
    Add(part);
    ASSERT_TRUE(Write()) << context_.strZamech.toStdString();
    Valid();
    EXPECT_EQ(Value(QStringLiteral("MP/Package/SubParcels/CadastralNumberParcel")), QStringLiteral("50:01:0010101:10"));
    EXPECT_EQ(Count(QStringLiteral("MP/Package/SubParcels/NewSubParcel")), 1);
}

// Every kind of works of the project dialog, each with the parcels an engineer draws for it,
// written whole and validated: the package holds the section of the kind of works.
TEST_F(MpRoot, EveryKindOfWorksValidates) {
    const QString source = QStringLiteral("50:01:0010101:10");
    const QString second = QStringLiteral("50:01:0010101:11");
    const auto formed = [](int n, const QString& prev) {
        const Pol parcel = Add(RootRectangle(QStringLiteral("ЗУ%1").arg(n), 5, 1000 + 40.0 * n));
        parcel->prev = prev;
        parcel->Providing = QStringLiteral("50:01:0010101:7");
        return parcel;
    };
    const auto registered = [](const QString& number, qint32 kind, double x0) {
        const Pol parcel = Add(RootRectangle(number, kind, x0, 2000, true));
        parcel->AreaInGKN = 1200;
        return parcel;
    };
    // A 10 m square part of the kind inside the parcel at x0; a registered part has old points.
    const auto part = [](const QString& name, qint32 kind, double x0) {
        const Pol p = RootBox(name, kind, x0 + 5, 2005, 10, 10, kind == 45);
        p->EncumbranceType = QStringLiteral("022001000000");
        return Add(p);
    };
    struct Case {
        quint8 works;
        std::function<void()> draw;
        const char* section;  // under the package, once
    };
    Servis::project().strAgreementDocument = Image(QStringLiteral("agreement.pdf"));
    const Case cases[] = {
        {0, [&] { formed(1, source + u'\r' + second); }, "FormParcels"},
        {1, [&] { formed(1, source), formed(2, source); }, "FormParcels"},
        {2, [&] { formed(1, source + u'\r' + second), formed(2, source + u'\r' + second); }, "FormParcels"},
        {3,
         [&] {
             formed(1, source);
             registered(source, 10, 1200);
         },
         "FormParcels/ChangeParcel"},
        {4, [&] { formed(1, source); }, "FormParcels"},
        {5,
         [&] {
             formed(1, QStringLiteral("50:01:0010101:20"));
             const Pol ez = registered(QStringLiteral("50:01:0010101:20"), 10, 1200);
             ez->EZdel = QStringLiteral("50:01:0010101:21");
         },
         "FormParcels/ChangeParcel/DeleteEntryParcels"},
        {6, [&] { formed(1, QString()); }, "FormParcels"},
        {7,
         [&] {
             registered(source, 0, 1000);
             part(S("чзу1"), 50, 1000);
         },
         "SubParcels/NewSubParcel"},
        {8, [&] { registered(source, 0, 1000); }, "SpecifyParcel"},
        {9, [&] { formed(1, QString()), formed(2, QString()); }, "FormParcels"},
        {10, [&] { registered(source, 0, 1000); }, "SpecifyParcel"},
        {10, [&] { registered(source, 0, 1000), registered(second, 0, 1040); }, "SpecifyParcelsApproximal"},
        {11,
         [&] {
             registered(source, 0, 1000);
             part(QStringLiteral("1"), 45, 1000)->ChUtochn = true;
         },
         "SubParcels/ExistSubParcel"},
        {12, [&] { formed(1, source); }, "FormParcels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "works " << int(c.works));
        Servis::project().collPolygons.Clear();
        Servis::project().bytVidRabot = c.works;
        c.draw();
        context_.strZamech.clear();
        ASSERT_TRUE(Write()) << context_.strZamech.toStdString();
        EXPECT_TRUE(Valid()) << context_.strZamech.toStdString();
        EXPECT_EQ(Count(QStringLiteral("MP/Package/") + QString::fromLatin1(c.section)), 1)
            << context_.strZamech.toStdString();
    }
}

// ---- The scheme of parcel layout

class SchemaParcelsRoot : public MpRoot {
protected:
    void SetUp() override {
        MpRoot::SetUp();
        Servis::startup().bytStatusXML = 10;
        Servis::project().strSchemaParcels =
            registry_testing::SchemeApproval([this](const QString& name) { return Image(name); });
        Servis::project().objLandUse->strIspolz = S("Для жилья");
    }
    bool WriteScheme() {
        path_ = dir_.filePath(QStringLiteral("out/SchemaParcels.xml"));
        QFile::remove(path_);
        const bool written = context_.SaveSchemaParcelsXml(path_);
        if (written) {
            EXPECT_TRUE(doc_.load(path_)) << doc_.errorText().toStdString();
        }
        return written;
    }
};

TEST_F(SchemaParcelsRoot, OneAndTwoParcelsOfTheOlderSchema) {
    Add(RootRectangle(S("ЗУ1"), 5))->prev = QStringLiteral("50:01:0010101:10");
    ASSERT_TRUE(WriteScheme()) << context_.strZamech.toStdString();
    Valid(registry_testing::kSchemaParcels01);
    EXPECT_EQ(Count(QStringLiteral("SchemaParcels/NewParcels/NewParcel")), 1);
    EXPECT_EQ(Count(QStringLiteral("SchemaParcels/NewParcels/NewParcel/@Definition")), 0);
    EXPECT_EQ(Count(QStringLiteral("SchemaParcels/FormingMethod")), 0);
    EXPECT_EQ(Value(QStringLiteral("SchemaParcels/NewParcels/NewParcel/Utilization/@ByDoc")), S("Для жилья"));
    EXPECT_EQ(Remarks().last(), S("Координаты округлены до целого значения, в связи с ограничением XML-схемы"));
    const QString x =
        Value(QStringLiteral("SchemaParcels/NewParcels/NewParcel/Entity_Spatial/Spatial_Element/"
                             "Spelement_Unit/NewOrdinate/@X"));
    EXPECT_FALSE(x.contains(u'.')) << x.toStdString();

    Add(RootRectangle(S("ЗУ2"), 5, 1100))->prev = QStringLiteral("50:01:0010101:10");
    ASSERT_TRUE(WriteScheme());
    Valid(registry_testing::kSchemaParcels01);
    EXPECT_EQ(Count(QStringLiteral("SchemaParcels/NewParcels/NewParcel/@Definition")), 2);
}

// The scheme's parcels as an engineer draws them, each written whole and validated: what varies
// is in the path checked.
TEST_F(SchemaParcelsRoot, EveryShapeOfParcelValidates) {
    const auto withScheme = [](const std::function<void(tavSchemaParcels&)>& edit) {
        tavSchemaParcels scheme;
        scheme.Import(Servis::project().strSchemaParcels);
        edit(scheme);
        Servis::project().strSchemaParcels = scheme.Save();
    };
    const QString kept = Servis::project().strSchemaParcels;
    struct Case {
        const char* label;
        std::function<void()> draw;
        const char* path;  // under SchemaParcels/NewParcels
        int count;
    };
    const Case cases[] = {
        {"one parcel", [] { Add(RootRectangle(S("ЗУ1"), 5)); }, "NewParcel/Utilization", 1},
        {"two parcels",
         [] {
             Add(RootRectangle(S("ЗУ1"), 5));
             Add(RootRectangle(S("ЗУ2"), 5, 1100));
         },
         "NewParcel/@Definition", 2},
        {"a parcel with a hole",
         [] {
             Add(RootRectangle(S("ЗУ1"), 5));
             Add(RootBox(S("ЗУ1 внутренний"), 30, 1010, 2010, 10, 10, false));
         },
         "NewParcel/Entity_Spatial/Spatial_Element", 2},
        {"a parcel of two contours",
         [] {
             Add(RootRectangle(S("ЗУ1(1)"), 7));
             Add(RootRectangle(S("ЗУ1(2)"), 7, 1100));
         },
         "NewParcel/Contours/Contour", 2},
        {"a parcel in a territorial zone",
         [&] {
             withScheme([](tavSchemaParcels& scheme) {
                 scheme.strAccountNumber = QStringLiteral("Ж-1");
                 scheme.strNameZone = S("Жилая зона");
             });
             Add(RootRectangle(S("ЗУ1"), 5));
         },
         "NewParcel/TerritorialZone", 1},
        {"previous numbers and two issuing organs",
         [&] {
             withScheme([](tavSchemaParcels& scheme) { scheme.strIssueOrgans = S("Администрация\rКомитет"); });
             Add(RootRectangle(S("ЗУ1"), 5))->prev = QStringLiteral("50:01:0010101:10\r50:01:0010101:11");
         },
         "NewParcel/Prev_CadastralNumbers/CadastralNumber", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Servis::project().collPolygons.Clear();
        Servis::project().strSchemaParcels = kept;
        c.draw();
        context_.strZamech.clear();
        ASSERT_TRUE(WriteScheme()) << context_.strZamech.toStdString();
        EXPECT_TRUE(Valid(registry_testing::kSchemaParcels01)) << context_.strZamech.toStdString();
        EXPECT_EQ(Count(QStringLiteral("SchemaParcels/NewParcels/") + QString::fromLatin1(c.path)), c.count)
            << context_.strZamech.toStdString();
    }
}

TEST_F(SchemaParcelsRoot, FormingMethodOfTheNewerSchema) {
    Servis::settings().bytVersionSchemaKPT = 1;
    Add(RootRectangle(S("ЗУ1"), 5));
    struct Case {
        quint8 works;
        const char* method;
        const char* remarkEnd;  // null: no remark on the method
    };
    for (const Case& c : {Case{0, "2", "'Перераспределение'"}, Case{4, "3", "'Раздел'"}, Case{9, "1", nullptr}}) {
        SCOPED_TRACE(c.works);
        Servis::project().bytVidRabot = c.works;
        ExportContext context;
        context.strDirXMLfull = context_.strDirXMLfull;
        ASSERT_TRUE(QDir().mkpath(context.strDirXMLfull + QStringLiteral("/App")));
        const QString path = dir_.filePath(QStringLiteral("scheme.xml"));
        ASSERT_TRUE(context.SaveSchemaParcelsXml(path));
        platform::XmlDocument doc;
        ASSERT_TRUE(doc.load(path));
        EXPECT_EQ(doc.selectSingleNode(QStringLiteral("SchemaParcels/FormingMethod/@FormingMethod")).text(),
                  QString::fromLatin1(c.method));
        const bool remarked = context.strZamech.contains(S("Метод формирования СРЗУ изменен на "));
        EXPECT_EQ(remarked, c.remarkEnd != nullptr);
        if (c.remarkEnd) {
            EXPECT_TRUE(context.strZamech.contains(S(c.remarkEnd)));
        }
    }
}

TEST_F(SchemaParcelsRoot, MissingParticularsOfTheSchemeAndAZone) {
    // A new project's empty record: every particular remarked, the document still written.
    Servis::project().strSchemaParcels.clear();
    Add(RootRectangle(S("ЗУ1"), 5));
    ASSERT_TRUE(WriteScheme()) << context_.strZamech.toStdString();
    for (const char* remark : {"Не указано наименование вида документа в сведениях об утверждении схемы расположения",
                               "Не указан номер документа в сведениях об утверждении схемы расположения",
                               "Не указана дата документа в сведениях об утверждении схемы расположения: документ не "
                               "пройдёт проверку по XML-схеме",
                               "Не указан уполномоченный орган в сведениях об утверждении схемы расположения"})
        EXPECT_EQ(Remarked(S(remark)), 1) << remark;
    EXPECT_TRUE(RemarkedPart(S("Отсутствует образ графической части в данных схемы расположения. Графическую часть "
                               "пишет «Межевой план» → «Схема расположения на КПТ» → «Графическая часть»")));
    EXPECT_EQ(Count(QStringLiteral("SchemaParcels/NewParcels/NewParcel")), 1);
    Servis::project().collPolygons.Clear();

    tavSchemaParcels scheme;
    scheme.strName = S("Постановление");
    scheme.strNumber = QStringLiteral("1");
    scheme.strAccountNumber = QStringLiteral("Ж-1");
    scheme.strNameZone = S("Жилая зона");
    Servis::project().strSchemaParcels = scheme.Save();
    Add(RootRectangle(S("ЗУ1"), 5));
    ASSERT_TRUE(WriteScheme());
    EXPECT_EQ(Count(QStringLiteral("SchemaParcels/Document/IssueOrgans/IssueOrgan")), 1);
    EXPECT_TRUE(Value(QStringLiteral("SchemaParcels/Document/IssueOrgans/IssueOrgan")).isEmpty());
    EXPECT_EQ(Count(QStringLiteral("SchemaParcels/Document/Date")), 1);
    EXPECT_TRUE(Value(QStringLiteral("SchemaParcels/Document/Date")).isEmpty());
    EXPECT_EQ(Remarked(S("Не указан уполномоченный орган в сведениях об утверждении схемы расположения")), 1);
    EXPECT_EQ(Remarked(S("Не указана дата документа в сведениях об утверждении схемы расположения: документ не "
                         "пройдёт проверку по XML-схеме")),
              1);
    // The zone wins over the worded use.
    EXPECT_EQ(Count(QStringLiteral("SchemaParcels/NewParcels/NewParcel/Utilization")), 0);
    EXPECT_EQ(Value(QStringLiteral("SchemaParcels/NewParcels/NewParcel/TerritorialZone/AccountNumber")),
              QStringLiteral("Ж-1"));
}

TEST_F(SchemaParcelsRoot, WordedUseOrZoneOfTheNewerSchema) {
    Servis::settings().bytVersionSchemaKPT = 1;
    Servis::project().bytVidRabot = 9;
    Add(RootRectangle(S("ЗУ1"), 5));
    for (const bool zoned : {false, true}) {
        SCOPED_TRACE(zoned);
        tavSchemaParcels scheme;
        scheme.strName = S("Постановление");
        scheme.strNumber = QStringLiteral("1");
        scheme.strDate = QDate(2024, 1, 15);
        scheme.strIssueOrgans = S("Администрация");
        if (zoned) {
            scheme.strAccountNumber = QStringLiteral("Ж-1");
            scheme.strNameZone = S("Жилая зона");
        }
        Servis::project().strSchemaParcels = scheme.Save();
        ASSERT_TRUE(WriteScheme()) << context_.strZamech.toStdString();
        const QString parcel = QStringLiteral("SchemaParcels/NewParcels/NewParcel");
        EXPECT_EQ(Value(parcel + QStringLiteral("/Utilization/@ByDoc")), zoned ? QString() : S("Для жилья"));
        EXPECT_EQ(Count(parcel + QStringLiteral("/TerritorialZone")), zoned ? 1 : 0);
        EXPECT_EQ(Value(parcel + QStringLiteral("/TerritorialZone/NameZone")), zoned ? S("Жилая зона") : QString());
    }
}
