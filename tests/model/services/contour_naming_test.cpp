// Contour lookups, re-keying and the automatic designation of contours.

#include <gtest/gtest.h>

#include <QSet>
#include <optional>

#include "common/error.h"
#include "common/project_state.h"
#include "model/services/contour_naming.h"
#include "model/polygon/polygon.h"
#include "../polygon_builders.h"

namespace {

using model_test::MakeContour;
using model_test::Rect;

std::shared_ptr<tavPolygon> Contour(qint32 kind, const QString& name, int points = 4, bool toDoc = true) {
    QList<std::pair<double, double>> xy;
    for (int i = 0; i < points; ++i) xy.append({100.0 * i, 10.0 * (i % 2)});
    auto p = MakeContour(xy, kind, name);
    p->ToDoc = toDoc;
    return p;
}

// Puts the contours into the project in order, each under its name (unnamed ones unkeyed).
void InProject(const QList<std::shared_ptr<tavPolygon>>& contours) {
    for (const auto& p : contours) Servis::project().collPolygons.Add(p, p->Name);
}

// The number in the parentheses of a multi-contour name "ЗУ1(3)".
int ContourNumber(const QString& name) {
    const qsizetype open = name.lastIndexOf(u'(');
    return name.mid(open + 1, name.size() - open - 2).toInt();
}

TEST(ContourLookup, NamesCompareExactlyKeysIgnoreCaseAndTheFirstMatchWins) {
    auto a = Contour(5, QStringLiteral("Участок"));
    auto b = Contour(5, QStringLiteral("Б"));
    auto c = Contour(5, QStringLiteral("В"));
    InProject({a, b, c});
    EXPECT_EQ(Servis::FindPolygonByName(QStringLiteral("Б")), 2);
    EXPECT_EQ(Servis::FindPolygonByName(QStringLiteral("участок")), 0);
    EXPECT_TRUE(Servis::project().collPolygons.Exists(QStringLiteral("участок")));

    // b and c designated alike: the first is found and handed out
    c->Name = b->Name;
    std::shared_ptr<tavPolygon> found;
    EXPECT_EQ(Servis::FindPolygonByOboznT(b->OboznT(), found), 2);
    EXPECT_EQ(found, b);
    EXPECT_EQ(Servis::FindPolygonByOboznT(QStringLiteral("нет такого"), found), 0);
    EXPECT_EQ(found, b);  // left as it was

    auto mk = Contour(7, QStringLiteral("ЗУ1(2)"));
    Servis::project().collPolygonsMK.Add(mk);
    EXPECT_EQ(Servis::FindMKByName(QStringLiteral("ЗУ1")), 1);
    EXPECT_EQ(Servis::FindMKByName(QStringLiteral("ЗУ1(2)")), 0);

    // the document's wrapper headed by a contour of that name; a contour without outer ones is none
    auto alike = Contour(7, QStringLiteral("ЗУ1(2)"));
    auto wrapper = Contour(7, QStringLiteral("ЗУ1"));
    wrapper->VneshKonturs = std::make_shared<PolygonList>();
    wrapper->VneshKonturs->Add(mk);
    Servis::project().collPolygonsDoc->Add(alike);
    Servis::project().collPolygonsDoc->Add(wrapper);
    EXPECT_EQ(Servis::FindDocMKByFirstContour(*mk), wrapper);
    EXPECT_FALSE(Servis::FindDocMKByFirstContour(*b));
}

TEST(RekeyPolygon, ReplacesTheContoursOwnEntryInPlace) {
    auto& all = Servis::project().collPolygons;
    auto empty = Contour(5, QString());
    auto target = Contour(5, QString());
    auto other = Contour(5, QStringLiteral("Х"));
    InProject({empty, target, other});

    // the earlier unnamed contour has the same (empty) name: the target's own entry is replaced
    Servis::RekeyPolygon(*target, QStringLiteral("Новый"));
    ASSERT_EQ(all.Count(), 3);
    EXPECT_EQ(all(2), target);
    EXPECT_EQ(all.Key(2), QStringLiteral("Новый"));
    EXPECT_EQ(all(1), empty);

    Servis::RekeyPolygon(*target, QString());
    EXPECT_EQ(all(2), target);
    EXPECT_TRUE(all.Key(2).isEmpty());
    EXPECT_FALSE(all.Exists(QStringLiteral("Новый")));

    // a key held by another entry fails and leaves the entry where and as it was
    Servis::RekeyPolygon(*target, QStringLiteral("Y"));
    try {
        Servis::RekeyPolygon(*target, QStringLiteral("х"));
        ADD_FAILURE() << "a taken key was accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 457);
    }
    ASSERT_EQ(all.Count(), 3);
    EXPECT_EQ(all(2), target);
    EXPECT_EQ(all.Key(2), QStringLiteral("Y"));

    // a contour outside the list changes nothing
    Servis::RekeyPolygon(*Contour(5, QStringLiteral("Z")), QStringLiteral("Z"));
    EXPECT_EQ(all.Count(), 3);
}

TEST(PrepareNewPolygon, FixesTheKindByThePointCountAndNamesFreely) {
    InProject({Contour(50, QStringLiteral("1")), Contour(92, QStringLiteral("2"))});
    struct Case {
        qint32 kind;
        int points;
        qint32 kindAfter;
    };
    const Case cases[] = {
        {40, 2, 82},  // too few points for an area: a line
        {40, 1, 92},  // one point: a point set
        {80, 1, 92},  // a line of one point
        {92, 5, 92},  // a point set stays one, whatever its count
        {82, 5, 82},  // a line stays one
        {61, 5, 50},  // the transitional kind is named, then becomes 50
        {15, 4, 15},  // a ceasing parcel keeps its kind
    };
    for (const Case& c : cases) {
        auto p = Contour(c.kind, QStringLiteral("1"), c.points);
        qint32 j = 1;
        Servis::PrepareNewPolygon(*p, QString(), j, QString(), nullptr);
        EXPECT_EQ(p->TipPod, c.kindAfter) << c.kind << " " << c.points;
        EXPECT_FALSE(p->Name.isEmpty()) << c.kind;
        EXPECT_FALSE(Servis::project().collPolygons.Exists(p->Name)) << c.kind << " " << p->Name.toStdString();
        EXPECT_EQ(Servis::project().collPolygons.Count(), 2);  // the caller adds it
    }

    // the ceasing parcel's points become existing, a formed parcel's stay new
    auto ceasing = Contour(15, QString(), 4);
    auto formed = Contour(5, QString(), 4);
    for (const auto& p : {ceasing, formed}) {
        qint32 j = 1;
        Servis::PrepareNewPolygon(*p, QString(), j);
    }
    EXPECT_TRUE(ceasing->IsTochkiAllNewOrOld(false));
    EXPECT_TRUE(formed->IsTochkiAllNewOrOld(true));

    // a scheme of two points stays a scheme and its points are existing
    auto scheme = Contour(70, QString(), 2);
    for (const auto& t : *scheme->objTochki) t->IsNew = true;
    qint32 j = 1;
    Servis::PrepareNewPolygon(*scheme, QString(), j);
    EXPECT_EQ(scheme->TipPod, 70);
    EXPECT_TRUE(scheme->IsTochkiAllNewOrOld(false));

    // a multi-contour designation is dropped when the contour becomes a point set, kept otherwise
    auto single = Contour(7, QString(), 1);
    auto areal = Contour(7, QString(), 4);
    for (const auto& p : {single, areal}) {
        qint32 k = 1;
        Servis::PrepareNewPolygon(*p, QStringLiteral("ЗУ9"), k);
    }
    EXPECT_EQ(single->TipPod, 92);
    EXPECT_FALSE(single->Name.startsWith(QStringLiteral("ЗУ9(")));
    EXPECT_EQ(areal->Name, QStringLiteral("ЗУ9(1)"));

    // the names to avoid may be another list than the project's
    PolygonList names;
    names.Add(Contour(92, QStringLiteral("т1")), QStringLiteral("т1"));
    auto point = Contour(92, QString(), 1);
    qint32 k = 1;
    Servis::PrepareNewPolygon(*point, QString(), k, QStringLiteral("т"), &names);
    EXPECT_EQ(point->Name, QStringLiteral("т2"));
    EXPECT_EQ(k, 2);
}

// Contours entering the project one after another (as an import adds them) get the same names
// inside a NewContoursRun as without one, passing over the names of the multi-contour objects;
// inside it the project is walked once, not once for each name.
TEST(PrepareNewPolygon, ARunOfNewContoursNamesThemAsBeforeInOneWalk) {
    const qint32 kinds[] = {82, 92, 5, 40, 82, 5, 50, 92, 40, 20, 82, 5, 35, 68, 40, 5};
    const auto namesOfARun = [&](bool inRun) {
        Servis::project().collPolygons.Clear();
        InProject({Contour(5, QStringLiteral(":ЗУ1")), Contour(40, QStringLiteral("1")), Contour(92, QStringLiteral("т2"))});
        for (const char* mk : {":ЗУ2(1)", "2(1)", "ЗУ3(1)", "3(2)", "п1(1)"}) InProject({Contour(7, QString::fromUtf8(mk))});
        std::optional<Servis::NewContoursRun> run;
        if (inRun) run.emplace();
        QStringList names;
        for (int round = 0; round < 3; ++round) {
            for (const qint32 kind : kinds) {
                auto p = Contour(kind, QString(), kind == 82 ? 2 : kind == 92 ? 1 : 4);
                qint32 j = 1;
                Servis::PrepareNewPolygon(*p, QString(), j);
                Servis::project().collPolygons.Add(p, p->Name);
                names << p->Name;
            }
        }
        return names;
    };
    const QStringList before = namesOfARun(false);
    const qint64 looks = Servis::FreeNameLooks();
    const QStringList inRun = namesOfARun(true);
    EXPECT_EQ(inRun, before);
    EXPECT_LE(Servis::FreeNameLooks() - looks, 8);  // the one walk over the eight contours there
    EXPECT_EQ(before.mid(0, 16).join(u' '),
              QStringLiteral("4 5 ЗУ1 чзу1 6 ЗУ4 чзу2 7 чзу3 50:30:001 8 ЗУ5 9 п2 чзу4 ЗУ6"));
}

TEST(AutoNumPolygons, FormedParcelsInTheDocumentAreNamedFirstAndKeyedInPlace) {
    auto& pr = Servis::project();
    auto outside = Contour(5, QStringLiteral("старый1"), 4, false);
    auto existing = Contour(0, QStringLiteral("50:01:0101010:1"));
    auto inside = Contour(5, QStringLiteral("старый2"));
    auto unnamedLine = Contour(82, QString(), 2, false);
    InProject({outside, existing, inside, unnamedLine});
    for (const auto& p : {outside, existing, inside}) pr.collPolygonsUch.Add(p);

    Servis::AutoNumPolygons();

    qint32 one = 1;
    auto probe = Contour(5, QString());
    PolygonList none;
    probe->GetFreeName(one, QString(), QString(), false, &none);  // the first name of the kind
    const QString prefix = probe->Name.chopped(1);
    EXPECT_EQ(inside->Name, prefix + QStringLiteral("1"));
    EXPECT_EQ(outside->Name, prefix + QStringLiteral("2"));
    EXPECT_EQ(existing->Name, QStringLiteral("50:01:0101010:1"));
    EXPECT_FALSE(unnamedLine->Name.isEmpty());  // every contour ends with a name
    const auto& all = pr.collPolygons;
    ASSERT_EQ(all.Count(), 4);
    for (qsizetype i = 1; i <= 4; ++i) EXPECT_EQ(all.Key(i), all(i)->Name) << i;
    EXPECT_EQ(all(1), outside);
    EXPECT_EQ(all(3), inside);
    EXPECT_TRUE(pr.boolSaveZapros);
}

TEST(AutoNumPolygons, OuterContoursInTheDocumentTakeTheLowerNumbers) {
    auto& pr = Servis::project();
    auto head = Contour(7, QStringLiteral("ЗУ1"));
    head->VneshKonturs = std::make_shared<PolygonList>();
    QList<std::shared_ptr<tavPolygon>> members;
    for (bool toDoc : {true, false, true}) {
        auto m = Contour(7, QStringLiteral("ЗУ1(9)"), 4, toDoc);
        m->Name = QStringLiteral("ЗУ1(%1)").arg(members.size() + 7);
        m->SetParentMK(head);
        head->VneshKonturs->Add(m);
        members.append(m);
    }
    InProject({head, members[0], members[1], members[2]});
    pr.collPolygonsUch.Add(members[0]);
    pr.collPolygonsMK.Add(members[0]);

    Servis::AutoNumPolygons();

    for (const auto& m : members) EXPECT_TRUE(m->Name.startsWith(QStringLiteral("ЗУ1("))) << m->Name.toStdString();
    EXPECT_LT(ContourNumber(members[0]->Name), ContourNumber(members[2]->Name));
    EXPECT_LT(ContourNumber(members[2]->Name), ContourNumber(members[1]->Name));
    for (qsizetype i = 1; i <= pr.collPolygons.Count(); ++i)
        EXPECT_EQ(pr.collPolygons.Key(i), pr.collPolygons(i)->Name) << i;
}

// A large project renamed whole: every contour ends named, no two alike in any letter case, each
// at its old place and keyed under its new name, and the free-name search weighs the
// multi-contour objects alone instead of walking the project for every name.
TEST(AutoNumPolygons, ALargeProjectIsRenamedInPlace) {
    auto& pr = Servis::project();
    auto head = Contour(7, QStringLiteral("ЗУ1"));
    head->VneshKonturs = std::make_shared<PolygonList>();
    QList<std::shared_ptr<tavPolygon>> order = {head};
    for (int i = 0; i < 2; ++i) {
        auto m = Contour(7, QStringLiteral("ЗУ1(%1)").arg(i + 5));
        m->SetParentMK(head);
        head->VneshKonturs->Add(m);
        order << m;
    }
    constexpr int kContours = 3000;
    for (int i = 0; i < kContours; ++i) {
        switch (i % 3) {
        case 0: order << Contour(5, QStringLiteral("старый") + QString::number(i)); break;  // formed: renamed
        case 1: order << Contour(82, QString(), 2, i % 2 == 0); break;                      // unnamed lines
        case 2: order << Contour(0, QStringLiteral("50:01:0101010:") + QString::number(i)); break;  // kept
        }
    }
    InProject(order);
    for (const auto& p : order)
        if (p->TipPod == 5 || p->TipPod == 0) pr.collPolygonsUch.Add(p);
    pr.collPolygonsUch.Add(order[1]);
    pr.collPolygonsMK.Add(order[1]);
    const qint64 looks = Servis::FreeNameLooks();

    Servis::AutoNumPolygons();

    const auto& all = pr.collPolygons;
    ASSERT_EQ(all.Count(), order.size());
    QSet<QString> seen;
    for (qsizetype i = 1; i <= all.Count(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(all(i), order[i - 1]);
        const QString name = all(i)->Name;
        ASSERT_FALSE(name.isEmpty());
        ASSERT_EQ(all.Key(i), name);
        ASSERT_EQ(all.IndexOfKey(name.toUpper()), i);
        ASSERT_FALSE(seen.contains(name.toCaseFolded()));
        seen.insert(name.toCaseFolded());
        if (all(i)->TipPod == 0) {
            EXPECT_TRUE(name.startsWith(QStringLiteral("50:01:0101010:")));
        }
    }
    // Three multi-contour contours weighed for each of some 2,000 names, not 3,000 contours each.
    EXPECT_LT(Servis::FreeNameLooks() - looks, 10 * kContours);
}

TEST(NewVirtualPolygon, IsAnUnmeasuredSquareOfKind33) {
    auto p = Servis::NewVirtualPolygon();
    EXPECT_EQ(p->TipPod, 33);
    ASSERT_EQ(p->objTochki->Count(), 4);
    EXPECT_TRUE(p->IsVirtualCoordinates());
    EXPECT_EQ(p->objTochki->Item(1)->Name(), QStringLiteral("1"));
    EXPECT_TRUE(p->NotIzmer);
    // its record keeps no points, so reading one back leaves the placeholders
    auto read = Servis::NewVirtualPolygon();
    auto written = Contour(33, QStringLiteral("ЕНК"), 6);
    qsizetype end = 0;
    read->Import(written->SaveLines(), 0, end, 0);
    EXPECT_TRUE(read->IsVirtualCoordinates());
}

}  // namespace
