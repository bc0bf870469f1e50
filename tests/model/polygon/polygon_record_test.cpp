#include <gtest/gtest.h>

#include <cmath>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/flat.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygon.h"
#include "model/buildings/sub.h"
#include "../model_test_util.h"
#include "support/errors.h"

using model_test::FileBytes;
using model_test::FixtureBytes;
using model_test::FixtureLines;

namespace {

std::shared_ptr<tavPolygon> Read(const QStringList& lines) {
    auto p = std::make_shared<tavPolygon>();
    qsizetype iEnd = 0;
    p->Import(lines, 0, iEnd, 0);
    return p;
}

// A value of each stored type that differs from every default and needs its encoding.
QString Sample(const QString&) { return QStringLiteral("Строка 1\r\nстрока\t2 ") + QChar(29) + QChar(31); }
bool Sample(bool) { return true; }
quint8 Sample(quint8) { return 200; }
qint16 Sample(qint16) { return -300; }
qint32 Sample(qint32) { return 30000; }
double Sample(double) { return -1234.5625; }
QDate Sample(const QDate&) { return QDate(2024, 2, 29); }
std::shared_ptr<tavAddress> Sample(const OwnOnWrite<tavAddress>&) {
    auto a = std::make_shared<tavAddress>();
    a->CityType = QStringLiteral("г.");
    a->CityName = QStringLiteral("Подольск");
    a->Note = QStringLiteral("Московская");
    return a;
}
std::shared_ptr<tavLandUse> Sample(const OwnOnWrite<tavLandUse>&) {
    auto l = std::make_shared<tavLandUse>();
    l->bytUtilizationAllowedUse = 1;
    l->strIspolz = QStringLiteral("жилая");
    l->lngMax_Area = 1500;
    return l;
}

// What a sample reads back as, by the member's encoding.
template <class T>
T Expected(const T& v, const char*) { return v; }
QString Expected(const QString& v, const char* enc) {
    const QString e = QString::fromLatin1(enc);
    if (e == QLatin1String("One") || e == QLatin1String("Code")) return QStringLiteral("Строка 1  строка 2 ") + QChar(29) + QChar(31);
    if (e == QLatin1String("CrKeep")) return QString(v).replace(QChar(13), QChar(0xA6));
    return v;
}
QString Expected(const CompactText& v, const char* enc) { return Expected(v.str(), enc); }
template <class T>
QString AsText(const OwnOnWrite<T>& a) { return a->Save(); }
template <class T>
T AsText(const T& v) { return v; }
QString AsText(const CompactText& v) { return v.str(); }

}  // namespace

TEST(ContourRecord, ThreePointContourMatchesTheGoldenRecord) {
    tavPolygon p;
    p.Name = QStringLiteral("ЗУ1");
    p.SetTipPod(5);
    p.AddTochka(QStringLiteral("1"), 0, 0);
    p.AddTochka(QStringLiteral("2"), 10, 0);
    p.AddTochka(QStringLiteral("3"), 10, 10);
    p.KalkMaxMin(true);
    const QStringList lines = p.SaveLines();
    ASSERT_EQ(lines.size(), 337);
    EXPECT_EQ(lines[0], QStringLiteral("337"));
    EXPECT_EQ(FileBytes(lines), FixtureBytes(QStringLiteral("contour_3points.txt")));
}

TEST(ContourRecord, ReadThenWriteGivesTheSameBytes) {
    for (const QString& name : {QStringLiteral("contour_3points.txt"), QStringLiteral("contour_texts.txt")}) {
        const QStringList lines = FixtureLines(name);
        auto p = Read(lines);
        EXPECT_EQ(FileBytes(p->SaveLines()), FixtureBytes(name)) << name.toStdString();
    }
    auto p = Read(FixtureLines(QStringLiteral("contour_texts.txt")));
    EXPECT_EQ(p->Harakteristika, QStringLiteral("строка 1\r\nстрока 2 (с переводом строки)"));
    EXPECT_EQ(p->Subs.count(QChar(0xA6)), 1);
    EXPECT_EQ(p->IzvDateSobr, QDate(2024, 2, 1));
    EXPECT_EQ(p->Area, 1234.56);
    EXPECT_EQ(p->objTochki->Count(), 4);
    ASSERT_TRUE(p->objLabel);
    EXPECT_EQ(p->objLabel->Name(), QStringLiteral("Ц"));
    EXPECT_EQ(p->collLabelsPrint->Item(QStringLiteral("3"))->PrintObjectTochka->Rotation(), 45000);
    EXPECT_EQ(p->objTochki->Item(1)->Xzone(3), -7);
    EXPECT_TRUE(p->IsKKR_NO);
}

TEST(ContourRecord, EveryStoredFieldRoundTrips) {
    tavPolygon a;
#define SET_SAMPLE(tag, member, type, enc, def) a.member = Sample(a.member);
    VEMORA_POLYGON_FIELDS(SET_SAMPLE)
#undef SET_SAMPLE
    a.Degree_Readiness = QStringLiteral("77");
    // The record texts are read through their records: lists of valid lines, the CR lists with
    // a CR between two records.
    tavOldNumber number;
    number.Number = QStringLiteral("Инв. 12");
    number.DateN = QDate(2020, 5, 12);
    tavSub part;
    part.Area = 2.5;
    part.Levels = QStringLiteral("01\t1\t\t\t\t\r01\t2\t\t\t\t");
    tavFlat flat;
    flat.strUtilization = QStringLiteral("жилое\r\nвторое");
    flat.strSubsFlat = part.Save();
    a.OldNumbersOKS = number.Save() + QChar(13) + number.Save();
    a.Subs = part.Save() + QChar(31) + part.Save();
    a.SubLevels = QStringLiteral("01\t1\ta.jpg¶1:100\t\t\t\r01\t2\t\t\t\t");
    a.Flats = flat.Save() + QChar(29) + flat.Save();
    a.MM = flat.Save();
    a.AddTochka(QStringLiteral("1"), 1, 2);
    a.KalkMaxMin(true);
    const QStringList lines = a.SaveLines();
    // no value carries a CR, so none can end its line early (a lone LF stays inside its line)
    for (qsizetype i = 0; i < lines.size(); ++i) EXPECT_FALSE(lines[i].contains(QChar(13))) << i;
    auto b = Read(lines);
#define CHECK_FIELD(tag, member, type, enc, def)                                                          \
    if (QLatin1String(#enc) != QLatin1String("Cache") && QLatin1String(#enc) != QLatin1String("PointCount")) { \
        EXPECT_EQ(AsText(b->member), AsText(Expected(a.member, #enc))) << "tag " << tag;                    \
    }
    VEMORA_POLYGON_FIELDS(CHECK_FIELD)
#undef CHECK_FIELD
    EXPECT_EQ(b->SaveLines(), lines);
}

TEST(ContourRecord, AContourWithoutPointsKeepsItsAttributes) {
    tavPolygon p;
    p.Name = QStringLiteral("Пустой");
    p.Harakteristika = QStringLiteral("важно");
    const QStringList lines = p.SaveLines();
    EXPECT_EQ(lines.size(), 241);
    EXPECT_EQ(lines[0], QStringLiteral("241"));
    EXPECT_EQ(lines[239], QStringLiteral("777"));
    auto c = p.Clone();
    EXPECT_EQ(c->Name, QStringLiteral("Пустой"));
    EXPECT_EQ(c->Harakteristika, QStringLiteral("важно"));
    // an old empty record "0" still reads, as a new contour
    EXPECT_EQ(Read({QStringLiteral("0")})->Name, QString());
}

// Copies and the clipboard never leave the program: no character is lost to the file's code page.
TEST(ContourRecord, CopiesAndTheClipboardKeepEveryCharacter) {
    const QString name = QStringLiteral("Участок ✓ 地");
    auto p = std::make_shared<tavPolygon>();
    p->Name = name;
    p->AddTochka(name, 10, 20);
    p->AddTochka(QStringLiteral("2"), 15, 25);
    p->KalkMaxMin(true);
    EXPECT_EQ(p->Clone()->Name, name);
    EXPECT_EQ(p->Clone()->objTochki->Item(1)->Name(), name);
    PolygonList list;
    list.Add(p);
    const PolygonList pasted = Servis::PolygonsFromClipboardText(Servis::PolygonsToClipboardText(list));
    ASSERT_EQ(pasted.Count(), 1);
    EXPECT_EQ(pasted(1)->Name, name);
    EXPECT_EQ(pasted(1)->SaveLines(), p->SaveLines());
    const TochkaList points = Servis::PointsFromClipboardText(Servis::PointsToClipboardText(*p->objTochki));
    ASSERT_EQ(points.Count(), 2);
    EXPECT_EQ(points(1)->Name(), name);
}

TEST(ContourRecord, FurtherAddressesOnlyInMapPlans) {
    tavPolygon p;
    for (const char* t : {"один", "два"}) {
        auto a = std::make_shared<tavAddress>();
        a->Note = QString::fromUtf8(t);
        p.AddressCollDop->Add(a);
    }
    EXPECT_EQ(p.SaveLines().size(), 241);
    Servis::project().bytProjectType = 3;
    const QStringList lines = p.SaveLines();
    ASSERT_EQ(lines.size(), 245);
    EXPECT_EQ(lines[241], QStringLiteral("741"));
    EXPECT_EQ(Read(lines)->AddressCollDop->Count(), 2);
}

TEST(ContourRecord, CachesAreRecomputedNotTrusted) {
    // Whatever the cache lines hold, numbers or not, the record opens with the caches rebuilt.
    for (const char* value : {"999", "-500", "Inf", "-Inf", "nan", "NaN", "1E+400", "", "площадь"}) {
        QStringList lines = FixtureLines(QStringLiteral("contour_3points.txt"));
        for (int tag = 753; tag <= 757; ++tag) lines[lines.indexOf(QString::number(tag)) + 1] = QString::fromUtf8(value);
        auto p = Read(lines);
        EXPECT_EQ(p->dblAreaTemp, 50) << value;
        EXPECT_EQ(p->minX, 0) << value;
        EXPECT_EQ(p->maxY, 10) << value;
        EXPECT_EQ(p->tochkiXR.size(), 4) << value;
        EXPECT_EQ(p->KoefVisible, 10 / 1.6) << value;
    }
}

// A cache that is not a finite number is written as 0, never as a text the reader cannot take.
TEST(ContourRecord, NonFiniteCacheIsWrittenAsZero) {
    auto p = Read(FixtureLines(QStringLiteral("contour_3points.txt")));
    p->dblAreaTemp = HUGE_VAL;
    p->minX = std::nan("");
    const QStringList lines = p->SaveLines();
    EXPECT_EQ(lines[lines.indexOf(QStringLiteral("753")) + 1], QStringLiteral("0"));
    EXPECT_EQ(lines[lines.indexOf(QStringLiteral("754")) + 1], QStringLiteral("0"));
    EXPECT_EQ(Read(lines)->dblAreaTemp, 50);
}

// No survey has coordinates of a thousand kilometres and more: such a point is refused where it
// enters, by name; a contour whose points were set that far by other means gives no area text.
TEST(ContourRecord, CoordinatesBeyondAnySurveyAreRefused) {
    tavPolygon p;
    for (const double v : {1e200, -1e200, 1.000001e9, std::nan(""), HUGE_VAL}) {
        try {
            p.AddTochka(QStringLiteral("17"), 100, v);
            ADD_FAILURE() << v;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), Err::Overflow);
            EXPECT_TRUE(e.description().contains(QStringLiteral("точки 17"))) << e.what();
        }
    }
    EXPECT_EQ(p.objTochki->Count(), 0);
    p.AddTochka(QStringLiteral("1"), -1e9, 1e9);  // the bounds themselves are taken
    EXPECT_EQ(p.objTochki->Count(), 1);

    auto far = Read(FixtureLines(QStringLiteral("contour_3points.txt")));
    for (const auto& t : *far->objTochki) t->X *= 1e200, t->Y *= 1e200;
    EXPECT_EQ(testing_support::ErrorOf([&] { far->TAVstr(true, 3, QStringLiteral(" ")); }), Err::Overflow);
}

TEST(ContourRecord, VirtualContourAndOldKindsAreRead) {
    QStringList lines = FixtureLines(QStringLiteral("contour_3points.txt"));
    lines[lines.indexOf(QStringLiteral("58")) + 1] = QStringLiteral("33");
    EXPECT_EQ(Read(lines)->objTochki->Count(), 0);

    struct Old {
        QStringList pairs;
        qint32 kind;
    };
    for (const Old& o : QList<Old>{{{"52", "0", "53", "5"}, 30},
                                   {{"52", "1", "53", "2"}, 82},
                                   {{"52", "0"}, -1},
                                   {{"58", "63", "52", "3"}, 63}}) {
        QStringList rec = {QString::number(o.pairs.size() + 1)};
        rec += o.pairs;
        EXPECT_EQ(Read(rec)->TipPod, o.kind);
    }
}

TEST(ContourRecord, ReaderRefusesBadRecordsNamingTagAndLine) {
    const QStringList good = FixtureLines(QStringLiteral("contour_3points.txt"));
    auto with = [&good](const QString& tag, const QString& value) {
        QStringList l = good;
        l[l.indexOf(tag) + 1] = value;
        return l;
    };
    struct Case {
        QStringList lines;
        int number;
        QString where;
    };
    const qsizetype firstPoint = good.indexOf(QStringLiteral("57"));
    QStringList negative = good;
    negative[firstPoint + 1] = QStringLiteral("-40");
    QStringList pastRecord = good;
    pastRecord[firstPoint + 1] = QStringLiteral("200");
    QStringList pastFile = good;
    pastFile[0] = QStringLiteral("400");
    QStringList badTag = good;
    badTag[1] = QStringLiteral("abc");
    QStringList farPoint = good;
    const qsizetype farX = good.indexOf(QStringLiteral("82"), firstPoint) + 1;
    farPoint[farX] = QStringLiteral("1E+200");
    const QList<Case> cases = {
        {with(QStringLiteral("622"), QStringLiteral("двенадцать")), Err::TypeMismatch, QStringLiteral("тег 622, строка 81")},
        {with(QStringLiteral("638"), QStringLiteral("300")), Err::Overflow, QStringLiteral("тег 638")},
        {with(QStringLiteral("617"), QStringLiteral("300")), Err::Overflow, QStringLiteral("тег 617")},
        {with(QStringLiteral("58"), QStringLiteral("40000")), Err::Overflow, QStringLiteral("тег 58")},
        {with(QStringLiteral("54"), QStringLiteral("да")), Err::TypeMismatch, QStringLiteral("тег 54")},
        {with(QStringLiteral("60"), QStringLiteral("31.02.2024")), Err::TypeMismatch, QStringLiteral("тег 60")},
        {with(QStringLiteral("752"), QStringLiteral("-3")), Err::Overflow, QStringLiteral("тег 752")},
        {negative, Err::Overflow, QStringLiteral("строка")},
        {pastRecord, Err::OutOfRange, QStringLiteral("тег 57")},
        {pastFile, Err::OutOfRange, QStringLiteral("строка 1")},
        {badTag, Err::TypeMismatch, QStringLiteral("тег abc")},
        {farPoint, Err::Overflow, QStringLiteral("тег 82, строка ") + QString::number(farX + 1)},
    };
    for (const Case& c : cases) {
        try {
            Read(c.lines);
            ADD_FAILURE() << c.where.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), c.number) << e.what();
            EXPECT_TRUE(e.description().contains(c.where)) << e.what();
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Запись"))) << e.what();
        }
    }
}

TEST(ContourClipboard, PastesAroundEmptyRecordsAndRefusesBadCounts) {
    PolygonList polygons;
    for (const char* n : {"А", "Б"}) {
        auto p = std::make_shared<tavPolygon>();
        p->Name = QString::fromUtf8(n);
        p->AddTochka(QStringLiteral("1"), 1, 1);
        polygons.Add(p);
    }
    QString text = Servis::PolygonsToClipboardText(polygons);
    EXPECT_TRUE(text.startsWith(QStringLiteral("TAV_CB_POL\r\n0\r\n13\r\n")));
    // an empty record of an older version in the middle
    const qsizetype second = text.lastIndexOf(QStringLiteral("\r\n13\r\n"));
    text.insert(second, QStringLiteral("\r\n13\r\n0"));
    PolygonList pasted = Servis::PolygonsFromClipboardText(text);
    ASSERT_EQ(pasted.Count(), 2);
    EXPECT_EQ(pasted(2)->Name, QStringLiteral("Б"));
    EXPECT_EQ(pasted(1)->tochkiXPI.size(), 2);

    EXPECT_EQ(Servis::PolygonsFromClipboardText(QStringLiteral("TAV_CB_TOCHKA") + text.mid(10)).Count(), 0);
    EXPECT_EQ(Servis::PolygonsFromClipboardText(QString()).Count(), 0);
    for (const QString& bad : {QStringLiteral("TAV_CB_POL\r\n0\r\n13\r\n500\r\n51\r\nx"),
                               QStringLiteral("TAV_CB_POL\r\n0\r\n13\r\n-2\r\n51\r\nx"),
                               QStringLiteral("TAV_CB_POL\r\n0\r\n13\r\nмного\r\n51\r\nx")})
        EXPECT_THROW(Servis::PolygonsFromClipboardText(bad), AppError) << bad.toStdString();

    // bare LF line ends are not the format; a line other than the marker moves the scan two lines on
    QString lf = text;
    EXPECT_EQ(Servis::PolygonsFromClipboardText(lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))).Count(), 0);
    const QString shifted = QStringLiteral("TAV_CB_POL\r\n0\r\n12\r\n5") + text.mid(text.indexOf(QStringLiteral("\r\n13\r\n")));
    EXPECT_EQ(Servis::PolygonsFromClipboardText(shifted).Count(), 2);
}

// A contour without points copies as the record "0", which a paste passes over; its full record
// is written only when asked for.
TEST(ContourClipboard, AnEmptyContourCopiesAsNothing) {
    auto empty = std::make_shared<tavPolygon>();
    empty->Name = QStringLiteral("Пустой");
    EXPECT_EQ(empty->SaveString(), QStringLiteral("0"));
    EXPECT_EQ(empty->SaveString(true).count(QStringLiteral("\r\n")) + 1, 241);
    auto full = std::make_shared<tavPolygon>();
    full->Name = QStringLiteral("Б");
    full->AddTochka(QStringLiteral("1"), 1, 1);
    PolygonList copied;
    copied.Add(empty);
    copied.Add(full);
    const QString text = Servis::PolygonsToClipboardText(copied);
    EXPECT_TRUE(text.startsWith(QStringLiteral("TAV_CB_POL\r\n0\r\n13\r\n0\r\n13\r\n")));
    const PolygonList pasted = Servis::PolygonsFromClipboardText(text);
    ASSERT_EQ(pasted.Count(), 1);
    EXPECT_EQ(pasted(1)->Name, QStringLiteral("Б"));
}

// The marker before each record is a number: "013" and " 13" are 13; a marker that is not a
// number ends the reading with the record error, as a count that is not one does.
TEST(ContourClipboard, MarkersAreComparedAsNumbers) {
    auto p = std::make_shared<tavPolygon>();
    p->Name = QStringLiteral("А");
    p->AddTochka(QStringLiteral("1"), 1, 1);
    PolygonList one;
    one.Add(p);
    const QString text = Servis::PolygonsToClipboardText(one);
    const QString head = QStringLiteral("TAV_CB_POL\r\n0\r\n13\r\n");
    ASSERT_TRUE(text.startsWith(head));
    const QString record = text.mid(head.size());
    for (const char* marker : {"13", "013", " 13", "13 "}) {
        const QString t = QStringLiteral("TAV_CB_POL\r\n0\r\n") + QString::fromLatin1(marker) + QStringLiteral("\r\n") + record;
        const PolygonList pasted = Servis::PolygonsFromClipboardText(t);
        ASSERT_EQ(pasted.Count(), 1) << marker;
        EXPECT_EQ(pasted(1)->Name, QStringLiteral("А")) << marker;
    }
    try {
        Servis::PolygonsFromClipboardText(QStringLiteral("TAV_CB_POL\r\n0\r\nx\r\n") + record);
        ADD_FAILURE() << "a marker that is not a number was passed over";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), Err::TypeMismatch) << e.what();
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Запись контура"))) << e.what();
    }
}

// A contour's address and land use: the shared default until the contour is given or edits its
// own, and the record, copies and undo the same as when every contour made its own.
TEST(ContourDefaults, ANewContourReadsTheSharedDefaultsAndWritesTheSameRecord) {
    auto p = Read(FixtureLines(QStringLiteral("contour_3points.txt")));
    tavPolygon q;
    for (const tavPolygon* c : {p.get(), &q}) {
        EXPECT_TRUE(c->AddressObj && c->LandUse);  // tests as true, as a made object did
        EXPECT_EQ(c->AddressObj.Own(), nullptr);
        EXPECT_EQ(c->LandUse.Own(), nullptr);
        EXPECT_EQ(c->AddressObj->Save(), tavAddress().Save());
        EXPECT_EQ(c->LandUse->Save(), tavLandUse().Save());
    }
    EXPECT_EQ(p->AddressObj.get(), q.AddressObj.get()) << "one object shared, not one per contour";
    EXPECT_EQ(FileBytes(p->SaveLines()), FixtureBytes(QStringLiteral("contour_3points.txt")));

    // The record of a contour given new objects of its own is the record of the default.
    auto own = Read(FixtureLines(QStringLiteral("contour_3points.txt")));
    own->AddressObj = std::make_shared<tavAddress>();
    own->LandUse = std::make_shared<tavLandUse>();
    EXPECT_EQ(own->SaveLines(), p->SaveLines());
    // A null address is written empty and a null land use as a new one, as before.
    own->AddressObj = nullptr;
    own->LandUse = nullptr;
    EXPECT_FALSE(own->AddressObj);
    const QStringList lines = own->SaveLines();
    EXPECT_EQ(lines[lines.indexOf(QStringLiteral("76")) + 1], QString());
    EXPECT_EQ(lines[lines.indexOf(QStringLiteral("765")) + 1], tavLandUse().Save());
}

TEST(ContourDefaults, WritingMakesTheContoursOwnAndReachesNoOther) {
    auto a = Read(FixtureLines(QStringLiteral("contour_3points.txt")));
    const QStringList before = a->SaveLines();
    const std::shared_ptr<tavPolygon> clone = a->Clone();
    EXPECT_EQ(clone->AddressObj.Own(), nullptr);
    tavPolygon copy;
    copy.AddressObj = a->AddressObj;  // shares what the original holds, as CopyFirstContour does
    copy.LandUse = a->LandUse;
    copy.AddressObj.Edit().StreetName = QStringLiteral("Лесная");
    copy.LandUse.Edit().strIspolz = QStringLiteral("огород");
    clone->AddressObj.Edit().CityName = QStringLiteral("Тула");
    EXPECT_EQ(a->SaveLines(), before);
    EXPECT_EQ(a->AddressObj->Save(), tavAddress().Save());
    EXPECT_EQ(tavPolygon().AddressObj->StreetName, QString()) << "the shared default was written";
    EXPECT_EQ(tavPolygon().LandUse->strIspolz, QString());

    // Saved and read back, an own address stays own; one the same as the default reads as it.
    auto back = Read(clone->SaveLines());
    ASSERT_NE(back->AddressObj.Own(), nullptr);
    EXPECT_EQ(back->AddressObj->CityName, QStringLiteral("Тула"));
    EXPECT_EQ(back->SaveLines(), clone->SaveLines());
    EXPECT_EQ(Read(copy.SaveLines())->LandUse->strIspolz, QStringLiteral("огород"));
    // An own object shared by two contours is edited in place for both, as before.
    tavPolygon sharer;
    sharer.AddressObj = back->AddressObj;
    sharer.AddressObj.Edit().Note = QStringLiteral("общий");
    EXPECT_EQ(back->AddressObj->Note, QStringLiteral("общий"));
}

TEST(ContourDefaults, AContourKeepsTheDefaultAddressOfTheMomentItWasMade) {
    auto& s = Servis::settings();
    const QString kept = s.strKNdefault;
    s.strKNdefault = QStringLiteral("50:01:0001");
    tavPolygon before;
    s.strKNdefault = QStringLiteral("77:01:0001");
    tavPolygon after;
    EXPECT_EQ(before.AddressObj->Region, QStringLiteral("50"));
    EXPECT_EQ(after.AddressObj->Region, QStringLiteral("77"));
    EXPECT_EQ(after.AddressObj->Save(), tavAddress().Save());
    // Written and read now, the earlier default is written as it was and read as an own address.
    auto back = Read(before.SaveLines());
    EXPECT_EQ(back->AddressObj->Region, QStringLiteral("50"));
    EXPECT_EQ(back->SaveLines(), before.SaveLines());
    before.AddressObj.Edit().Note = QStringLiteral("x");
    EXPECT_EQ(before.AddressObj->Region, QStringLiteral("50"));
    s.strKNdefault = kept;
}
