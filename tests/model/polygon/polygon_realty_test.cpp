// What a contour says about its object: previous numbers (status text, kinds, numbers taken from
// the inner cadastral numbers), its building record, its height and key-parameter defaults, and
// its points grouped by method.

#include <gtest/gtest.h>

#include "common/array2d.h"
#include "common/dictionaries.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "model/buildings/level.h"
#include "model/buildings/oks.h"
#include "model/buildings/old_number.h"
#include "../polygon_builders.h"

using model_test::MakeContour;
using model_test::Rect;

namespace {

Array2D Table(const char* text) {
    return Servis::StringToArray2D(QString::fromUtf8(text), QStringLiteral("\r"), QStringLiteral("\t"));
}

tavOldNumber Previous(const char* number, QDate date, const char* organ) {
    tavOldNumber n;
    n.TypeN = QStringLiteral("01");
    n.Number = QString::fromUtf8(number);
    n.DateN = date;
    n.Organ = QString::fromUtf8(organ);
    return n;
}

}  // namespace

TEST(ContourRealty, PreviousNumbersStatusText) {
    tavXSD::dicts().dicOldNumber = Table("Инвентарный номер\t01\rУсловный номер\t02");
    const QDate may(2020, 5, 12);
    struct Case {
        QList<tavOldNumber> numbers;
        const char* text;
    };
    const Case cases[] = {
        {{Previous("123", may, "БТИ")}, "Инвентарный номер: 123 (12.05.2020, БТИ)"},
        {{Previous("123", QDate(), "БТИ")}, "Инвентарный номер: 123 (БТИ)"},
        {{Previous("123", QDate(), "-")}, "Инвентарный номер: 123"},
        {{Previous("123", may, "-")}, "Инвентарный номер: 123 (12.05.2020)"},
        {{Previous("123", may, "БТИ"), Previous("7", QDate(), "")},
         "Инвентарный номер: 123 (12.05.2020, БТИ); Инвентарный номер: 7"},
    };
    for (const Case& c : cases) {
        tavPolygon p;
        for (const auto& n : c.numbers) p.AddOldNumberOKS(n);
        EXPECT_EQ(p.OldNumbersToStatus(), QString::fromUtf8(c.text));
        EXPECT_TRUE(p.IsOldNumbers());
    }
    tavPolygon none;
    none.OldNumbersOKS = QStringLiteral("-");
    EXPECT_EQ(none.OldNumbersToStatus(), QString());
    EXPECT_FALSE(none.IsOldNumbers());
    none.AddOldNumberOKS(Previous("-", QDate(), ""));  // a record that holds nothing
    EXPECT_FALSE(none.IsOldNumbers());
}

TEST(ContourRealty, NumbersFromInnersFollowTheOldAndKindsFilter) {
    tavPolygon p;
    p.AddOldNumbersFromInners(QString());
    EXPECT_TRUE(p.OldNumbersOKS.isEmpty());
    p.AddOldNumberOKS(Previous("123", QDate(), "БТИ"));
    const QString before = p.OldNumbersOKS;
    p.AddOldNumbersFromInners(QStringLiteral("50:01:0101:1\r50:01:0101:2"));
    ASSERT_TRUE(p.OldNumbersOKS.startsWith(before + QChar(u'\r')));
    const auto all = p.OldNumbersOKScoll();
    ASSERT_EQ(all.Count(), 3);
    EXPECT_EQ(all.Item(1)->Number, QStringLiteral("123"));
    EXPECT_EQ(all.Item(2)->TypeKN, 0);
    EXPECT_EQ(all.Item(3)->KN, QStringLiteral("50:01:0101:2"));

    EXPECT_EQ(p.ObjectRealty(true, false, false).Count(), 2);
    EXPECT_EQ(p.ObjectRealty(false, true, false).Count(), 1);
    EXPECT_EQ(p.ObjectRealty(false, false, true).Count(), 0);
    EXPECT_EQ(p.ObjectRealtyString(true, false, false, QStringLiteral("; "), false, true),
              QStringLiteral("50:01:0101:1; 50:01:0101:2"));
    EXPECT_EQ(p.ObjectRealtyString(true, false, false, QStringLiteral("; ")),
              QStringLiteral("Кадастровый номер: 50:01:0101:1; Кадастровый номер: 50:01:0101:2"));
}

TEST(ContourRealty, BuildingRecordOfTheFirstContour) {
    auto& pr = Servis::project();
    pr.bytProjectType = 1;
    auto building = MakeContour(Rect(0, 0, 10, 10), 35, QStringLiteral("Здание"));
    auto second = MakeContour(Rect(20, 0, 10, 10), 35, QStringLiteral("Второе"));
    auto parcel = MakeContour(Rect(0, 0, 10, 10), 5, QStringLiteral("Здание"));
    EXPECT_FALSE(building->IsFirstONinTree());  // no building records
    pr.collOKS = std::make_shared<OKSList>();
    auto block = std::make_shared<tavOKS>();
    block->FirstPolygon = building;
    block->collPolygonsON.Add(building);
    block->collPolygonsON.Add(second);
    pr.collOKS->Add(block);
    EXPECT_EQ(building->GetMeOKS(), block);
    EXPECT_TRUE(building->IsFirstONinTree());
    EXPECT_FALSE(second->IsFirstONinTree());
    EXPECT_FALSE(parcel->IsFirstONinTree());  // same name, not building-related
}

TEST(ContourRealty, HeightAndKeyParameterDefaults) {
    tavXSD::dicts().dicTypeParameter =
        Table("-\t-\rПротяженность\t01\rГлубина\t02\rОбъем\t03\rВысота\t04\rПлощадь\t05\rПлощадь застройки\t06");
    tavPolygon p;
    EXPECT_EQ(tavPolygon::KeyParameterTypeDefault(), QStringLiteral("05"));
    EXPECT_EQ(tavPolygon::KeyParameterDefault(), QStringLiteral("Площадь\t0"));
    EXPECT_EQ(p.Height(), 0);  // the default row
    p.KeyParameters = QStringLiteral("Высота\t9,5\rПлощадь\t120");
    EXPECT_EQ(p.Height(), 9.5);
    p.KeyParameters = QStringLiteral("Высота\t9,5\rВысота\t12.25\rПлощадь\t120");
    EXPECT_EQ(p.Height(), 12.25);  // the last height
}

TEST(ContourRealty, PointsGroupedByMethod) {
    Servis::project().bytProjectType = 1;
    tavXSD::dicts().dicGeopointOpred = Table("Геодезический метод\t692001000000\rСпутниковый метод\t692002000000");
    auto p = std::make_shared<tavPolygon>();
    const char* methods[] = {"Геодезический метод", "", "Непонятный", "[Без метода]", "Геодезический метод"};
    int i = 0;
    for (const char* m : methods) {
        ++i;
        p->AddTochka(QString::number(i), i, i, true, QStringLiteral("-"), QStringLiteral("-"), 0, QString::fromUtf8(m));
    }
    // The inner contour's points follow the contour's own.
    auto inner = MakeContour(Rect(1, 1, 1, 1), 30, QStringLiteral("в"));
    for (const auto& t : *inner->objTochki) t->SetGeopointOpred(QStringLiteral("Спутниковый метод"));
    inner->objTochki->Item(4)->SetGeopointOpred(QStringLiteral("Геодезический метод"));
    model_test::AddInner(*p, inner);

    OrderedCollection<std::shared_ptr<tavLevel>> coll;
    QString remarks;
    p->Geopoint_Opred_Tochki_Collection(coll, QStringLiteral("D"), remarks, false);
    ASSERT_EQ(coll.Count(), 4);
    EXPECT_EQ(coll.Item(1)->strType, QStringLiteral("692001000000"));
    EXPECT_EQ(coll.Item(1)->strNumber, QStringLiteral("1, 5, 4"));
    EXPECT_EQ(coll.Item(2)->strType, QStringLiteral("D"));
    EXPECT_EQ(coll.Item(2)->strNumber, QStringLiteral("2"));
    EXPECT_EQ(coll.Item(3)->strType, QStringLiteral("692004000000"));
    EXPECT_EQ(coll.Item(4)->strNumber, QStringLiteral("1, 2, 3"));
    EXPECT_EQ(remarks, QStringLiteral("3"));
}

// A registry text holds 3990 characters: the list of a method is continued in a new item right
// after the full one; text reports take one list per method.
TEST(ContourRealty, LongMethodListsAreSplit) {
    Servis::project().bytProjectType = 1;
    tavXSD::dicts().dicGeopointOpred = Table("Геодезический метод\t692001000000");
    tavPolygon p;
    QStringList labels;
    for (int i = 1; i <= 400; ++i) {
        labels << QStringLiteral("P%1").arg(i, 9, 10, QChar(u'0'));
        p.AddTochka(labels.last(), i, i, true, QStringLiteral("-"), QStringLiteral("-"), 0,
                    QStringLiteral("Геодезический метод"));
    }
    for (bool toTxt : {false, true}) {
        OrderedCollection<std::shared_ptr<tavLevel>> coll;
        QString remarks;
        p.Geopoint_Opred_Tochki_Collection(coll, QStringLiteral("D"), remarks, toTxt);
        QStringList joined;
        for (const auto& item : coll) {
            EXPECT_EQ(item->strType, toTxt ? QStringLiteral("Геодезический метод") : QStringLiteral("692001000000"));
            if (!toTxt) {
                EXPECT_LE(item->strNumber.size(), 3990);
            }
            joined << item->strNumber;
        }
        EXPECT_EQ(coll.Count() > 1, !toTxt);
        EXPECT_EQ(joined.join(QStringLiteral(", ")), labels.join(QStringLiteral(", ")));
    }
}
