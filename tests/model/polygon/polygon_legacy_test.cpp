#include <gtest/gtest.h>

#include "common/error.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "common/text.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygon.h"

namespace {

// The record of a new contour with the pairs of tags dropped and the given pairs added before
// the points, its count line set again.
QStringList Record(const QList<QPair<QString, QString>>& extra, const QStringList& drop = {}) {
    tavPolygon p;
    p.Area = 12.5;
    QStringList lines = p.SaveLines();
    QStringList out{QString()};
    for (qsizetype i = 1; i + 1 < lines.size(); i += 2)
        if (!drop.contains(lines[i])) out << lines[i] << lines[i + 1];
    for (const auto& [tag, value] : extra) out << tag << value;
    out[0] = QString::number(out.size());
    return out;
}

std::shared_ptr<tavPolygon> Read(const QStringList& lines) {
    auto p = std::make_shared<tavPolygon>();
    qsizetype iEnd = 0;
    p->Import(lines, 0, iEnd);
    return p;
}

QString Cr(const QString& text) { return Servis::EncodeCR(text); }

}  // namespace

TEST(OlderContourRecord, KindGroupsGiveTheKinds) {
    struct Case {
        QString group;
        QString subgroup;  // empty: no tag 53
        qint32 kind;
    };
    const QList<Case> cases = {
        {"0", "5", 30}, {"0", "2", 40}, {"0", "9", 20}, {"0", "", -1}, {"1", "1", 70}, {"1", "2", 82}, {"2", "7", 92},
        {"3", "1", 40},  // an unknown group keeps the kind of tag 58
    };
    for (const Case& c : cases) {
        QList<QPair<QString, QString>> extra{{"52", c.group}};
        if (!c.subgroup.isEmpty()) extra.append({"53", c.subgroup});
        EXPECT_EQ(Read(Record(extra))->TipPod, c.kind) << c.group.toStdString() << "/" << c.subgroup.toStdString();
    }
}

TEST(OlderContourRecord, NeighboursOfPointsBecomeStretches) {
    auto two = Read(Record({{"59", Cr(QStringLiteral("1\tИванов\r2\tПетров"))}}));
    EXPECT_EQ(two->SmegnikiClip, QStringLiteral("1\t2\tИванов\r2\t1\tПетров"));
    auto one = Read(Record({{"59", Cr(QStringLiteral("7\tСидоров"))}}));
    EXPECT_EQ(one->SmegnikiClip, QStringLiteral("7\t7\tСидоров"));
}

TEST(OlderContourRecord, KeptValuesAreConverted) {
    auto p = Read(Record({{"628", "01"},
                          {"629", "123"},
                          {"79", Cr(QStringLiteral("Иванов"))},
                          {"80", Cr(QStringLiteral("Петров"))},
                          {"70", Cr(QStringLiteral("50:1:1:1\r50:1:1:2"))},
                          {"511", Cr(QStringLiteral("сервитут"))},
                          {"641", QStringLiteral("abc")},
                          {"735", Cr(QStringLiteral("\t\t\t77\t\t\t\t\t\t\t\t\t\t\t\tЛенина\t\t\t\t\t\t\t\t\t\t"))}}));
    // The loose previous number becomes a record of 9 fields; the economic cadastral numbers
    // follow it as numbers of kind 0.
    const auto numbers = p->OldNumbersOKScoll();
    ASSERT_EQ(numbers.Count(), 3);
    EXPECT_EQ(p->OldNumbersOKS.split(QChar(u'\r')).value(0).split(QChar(u'\t')).size(), 9);
    EXPECT_EQ(numbers.Item(1)->TypeN, QStringLiteral("01"));
    EXPECT_EQ(numbers.Item(1)->Number, QStringLiteral("123"));
    EXPECT_EQ(numbers.Item(1)->TypeKN, 2);
    EXPECT_EQ(numbers.Item(2)->TypeKN, 0);
    EXPECT_EQ(numbers.Item(2)->KN, QStringLiteral("50:1:1:1"));
    EXPECT_EQ(numbers.Item(3)->KN, QStringLiteral("50:1:1:2"));
    EXPECT_EQ(p->Sobstvenniki, QStringLiteral("Иванов\tПетров"));
    EXPECT_EQ(p->EconomicCadastrals, QStringLiteral("50:1:1:1\r50:1:1:2"));
    EXPECT_EQ(p->Harakteristika, QStringLiteral(". сервитут"));  // a 3-character table is short
    EXPECT_EQ(p->AddressCollDop->Count(), 1);

    Servis::project().bytProjectType = 0;
    auto parcel = Read(Record({{"58", "5"}, {"641", Cr(QStringLiteral("Площадь\t100\rВид\tзем"))}}));
    EXPECT_EQ(parcel->Harakteristika, QStringLiteral("Площадь. 100\r\nВид. зем"));
}

TEST(OlderContourRecord, KeyParametersOnlyForRecordsWithoutTheList) {
    auto old = Read(Record({}, {QStringLiteral("729")}));
    EXPECT_EQ(old->KeyParameters, QStringLiteral("\t12,5"));
    tavPolygon current;
    current.KeyParameters = QStringLiteral("Площадь\t7");
    current.Area = 12.5;
    qsizetype iEnd = 0;
    tavPolygon back;
    back.Import(current.SaveLines(), 0, iEnd);
    EXPECT_EQ(back.KeyParameters, QStringLiteral("Площадь\t7"));
}

TEST(OlderContourRecord, PermittedUsesTableBecomesRecords) {
    const QString s28(QChar(28));
    auto p = Read(Record({{"709", "400"},
                          {"710", "1500"},
                          {"708", Cr(QStringLiteral("Основной\tЖилая\tдома\rВспомогательный\tГаражи\t\rОдно\tполе"))}}));
    EXPECT_EQ(p->PermittedUses, QStringList({"0", "дома", "", "-\tГаражи", "400", "1500"}).join(s28));

    tavPolygon q;
    q.PermittedUses = QStringLiteral("Вспомогательный\tСклад\tхранение\r3\tГараж\tстоянка");
    q.PermitedUsedToNew();
    EXPECT_EQ(q.PermittedUses,
              QStringList({"0", "-", "-", QStringLiteral("хранение\tСклад") + QChar(0xA6) + QStringLiteral("стоянка\tГараж"), "0", "0"}).join(s28));

    tavPolygon shortText;
    shortText.PermittedUses = QStringLiteral("ab");
    shortText.PermitedUsedToNew();
    EXPECT_EQ(shortText.PermittedUses, QStringLiteral("ab"));
}

TEST(OlderContourRecord, LandUseTagsFillTheContoursLandUse) {
    tavDocument d;
    d.strNumber = QStringLiteral("12");
    Servis::settings().strLimMinMax = QStringLiteral("-\t-\t\t\rСады\tС\t600\t1500");
    auto p = Read(Record({{"600", "1"},
                          {"614", QStringLiteral("для садоводства")},
                          {"615", "400"},
                          {"616", "2500"},
                          {"737", "1"},
                          {"738", "214001002001"},
                          {"603", "-1"},
                          {"605", d.Save()}},
                         {"600"}));
    const tavLandUse& l = *p->LandUse;
    EXPECT_EQ(l.strIspolz, QStringLiteral("для садоводства"));
    EXPECT_EQ(l.lngMin_Area, 400);
    EXPECT_EQ(l.lngMax_Area, 2500);
    EXPECT_EQ(l.bytUtilizationAllowedUse, 1);
    EXPECT_EQ(l.strAllowedUse, QStringLiteral("214001002001"));
    EXPECT_EQ(l.intUtilization, -1);
    ASSERT_TRUE(l.IsDocument());
    EXPECT_EQ(l.objDocument->strNumber, QStringLiteral("12"));

    // The row of the limit table replaces the wording and the limits when the contour has a land
    // use of its own, not otherwise.
    auto own = Read(Record({{"600", "1"}, {"614", QStringLiteral("прежнее")}, {"601", "1"}}, {"600"}));
    EXPECT_EQ(own->LandUse->strIspolz, QStringLiteral("Сады"));
    EXPECT_EQ(own->LandUse->lngMax_Area, 1500);
    auto project = Read(Record({{"614", QStringLiteral("прежнее")}, {"601", "1"}}));
    EXPECT_EQ(project->LandUse->strIspolz, QStringLiteral("прежнее"));

    // Values that do not convert refuse the record.
    for (const char* tag : {"601", "603", "615", "737"})
        EXPECT_THROW(Read(Record({{tag, QStringLiteral("много")}})), AppError) << tag;
}
