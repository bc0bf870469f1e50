#include <gtest/gtest.h>

#include <QStringList>

#include "common/engineers.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A full row of 25 cells for slot i; cell 15 holds a document record with its TABs as "|".
QStringList FullRow(int i) {
    QStringList c;
    for (int k = 0; k < 25; ++k) c << QStringLiteral("c%1_%2").arg(i).arg(k);
    c[7] = QStringLiteral("mail%1@example.ru").arg(i);
    c[10] = QString::number(i % 4);
    c[15] = QStringLiteral("558502029900|Паспорт|45 01|1234%1").arg(i);
    return c;
}

QString Rows(const QList<QStringList>& rows) {
    QStringList lines;
    for (const QStringList& r : rows) lines << r.join(QChar(9));
    return lines.join(QChar(13));
}

QStringList Cells(int n, const QString& prefix = QStringLiteral("n")) {
    QStringList c;
    for (int k = 0; k < n; ++k) c << prefix + QString::number(k);
    if (n > 10) c[10] = QStringLiteral("1");  // the kind cell
    return c;
}

}  // namespace

TEST(Engineers, TwelveRowsRoundTrip) {
    QList<QStringList> rows;
    for (int i = 0; i < 12; ++i) rows << FullRow(i);
    const QString text = Rows(rows);
    quint8 last = 0;
    EXPECT_EQ(Servis::KIListFromString(text, last), 0);
    EXPECT_EQ(last, 11);
    EXPECT_EQ(Servis::engineers().strKIDocumentPerson[3], S("558502029900\tПаспорт\t45 01\t12343"));
    EXPECT_EQ(Servis::engineers().bytKIfiz[5], 1);
    EXPECT_EQ(Servis::KIListToString(-1), text);
    // cells are cleaned on writing, line breaks inside cells become blanks
    Servis::engineers().strKIfam[0] = S("  Петров\nмладший ");
    EXPECT_TRUE(Servis::KIListToString(0).startsWith(S("Петров младший\t")));
    EXPECT_TRUE(Servis::KIListToString(3).endsWith(QChar(13)));
    EXPECT_FALSE(Servis::KIListToString(11).endsWith(QChar(13)));
    EXPECT_EQ(Servis::KIListToString(11).split(QChar(9)).size(), 25);
    EXPECT_TRUE(Servis::KIListToString(12).isEmpty());
}

TEST(Engineers, ShortRowsFillOnlyTheGroupsTheyReach) {
    Servis::KIArrays& ki = Servis::engineers();
    ki.strKIfam[0] = S("Старый");
    ki.strKIfam[1] = S("Прежний");
    ki.bytKIfiz[1] = 2;
    ki.strKIsnils[1] = S("123-456-789 00");
    QStringList nine = Cells(9);
    QStringList ten = Cells(10);
    quint8 last = 99;
    Servis::KIListFromString(Rows({nine, ten}), last);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(ki.strKIfam[0], S("Старый"));  // 9 cells: slot unchanged
    EXPECT_EQ(ki.strKIfam[1], S("n0"));
    EXPECT_EQ(ki.bytKIfiz[1], 2);  // 10 cells: kind and later fields kept
    EXPECT_EQ(ki.strKIsnils[1], S("123-456-789 00"));

    // an empty row skips its slot, the next row fills the next slot
    Servis::KIListFromString(Rows({Cells(10, S("a")), {}, Cells(10, S("b"))}), last);
    EXPECT_EQ(ki.strKIfam[0], S("a0"));
    EXPECT_EQ(ki.strKIfam[1], S("n0"));
    EXPECT_EQ(ki.strKIfam[2], S("b0"));
}

TEST(Engineers, FaultyRowsAreSkippedWholeAndReadingGoesOn) {
    Servis::KIArrays& ki = Servis::engineers();
    ki.strKIfam[1] = S("Прежний");
    ki.strKIINN[1] = S("770000000000");
    QList<QStringList> rows;
    rows << FullRow(0);
    QStringList inside = FullRow(1).mid(0, 17);  // ends inside the group of cells 16 and 17
    rows << inside;
    QStringList badKind = FullRow(2);
    badKind[10] = S("300");
    rows << badKind;
    for (int i = 3; i < 12; ++i) rows << FullRow(i);
    rows << FullRow(12);  // a thirteenth engineer has no slot
    rows << FullRow(13);
    quint8 last = 0;
    EXPECT_EQ(Servis::KIListFromString(Rows(rows), last), 4);
    EXPECT_EQ(last, 11);
    EXPECT_EQ(ki.strKIfam[1], S("Прежний"));
    EXPECT_EQ(ki.strKIINN[1], S("770000000000"));
    EXPECT_TRUE(ki.strKIfam[2].isEmpty());
    EXPECT_EQ(ki.strKIfam[11], S("c11_0"));
    for (int n : {20, 22, 24}) {
        ki.strKIfam[0] = S("до");
        EXPECT_EQ(Servis::KIListFromString(FullRow(0).mid(0, n).join(QChar(9)), last), 1) << n;
        EXPECT_EQ(ki.strKIfam[0], S("до")) << n;
    }
    for (int n : {10, 11, 15, 16, 18, 19, 21, 23, 25})
        EXPECT_EQ(Servis::KIListFromString(FullRow(0).mid(0, n).join(QChar(9)), last), 0) << n;
}

TEST(Engineers, EmailLabelAndRegistrationNumberFromTheCertificate) {
    Servis::KIArrays& ki = Servis::engineers();
    quint8 last = 0;
    struct Case {
        const char* cell;
        const char* stored;
    };
    for (const Case& c : {Case{"E-mail: a@b.ru", "a@b.ru"}, Case{"E-mail:a@b.ru", "a@b.ru"},
                          Case{"a@b.ru", "a@b.ru"}, Case{"first second@b.ru", "second@b.ru"}}) {
        QStringList row = Cells(10);
        row[7] = S(c.cell);
        Servis::KIListFromString(row.join(QChar(9)), last);
        EXPECT_EQ(ki.strKIemail[0], S(c.stored)) << c.cell;
    }
    QStringList row = Cells(19);
    row[4] = S("1027700132195");
    ki.strKIOGRN[0] = S("прежний");
    row[10] = S("0");
    Servis::KIListFromString(row.join(QChar(9)), last);
    EXPECT_EQ(ki.strKIOGRN[0], S("прежний"));
    row[10] = S("1");
    Servis::KIListFromString(row.join(QChar(9)), last);
    EXPECT_EQ(ki.strKIOGRN[0], S("1027700132195"));
}

TEST(Engineers, NamesAndChoicesInForce) {
    Servis::KIArrays& ki = Servis::engineers();
    ki.strKIfam[2] = S("Сидоров");
    ki.strKIimya[2] = S("Пётр");
    ki.strKIotch[2].clear();
    ki.strKIooo[2] = S("ООО \"Межа\"");
    Servis::settings().bytKI = 0;
    Servis::project().bytKIproject = 3;
    EXPECT_EQ(Servis::CurrentKIIndex(), 2);
    EXPECT_EQ(Servis::KIShortName(2), S("Сидоров П."));
    EXPECT_EQ(Servis::KIShortNameOrg(2), S("Сидоров П.. ООО \"Межа\""));
    EXPECT_EQ(Servis::KIInitialsSurname(), S("П.Сидоров"));
    EXPECT_EQ(Servis::KISurnameInitials(), S("Сидоров П."));
    qint32 slot = -1;
    EXPECT_EQ(Servis::KIFio(slot), S("Сидоров Пётр"));
    EXPECT_EQ(slot, 2);

    Servis::settings().bytMetod = 1;
    EXPECT_EQ(Servis::DefaultMetodText(), S("Метод спутниковых геодезических измерений (определений)"));
    Servis::project().bytMetodProject = 9;
    EXPECT_TRUE(Servis::DefaultMetodText().isEmpty());

    Servis::settings().strKIpribors.clear();
    Servis::project().bytPribor = 1;
    Servis::project().strPriborProject = S("свой");
    EXPECT_TRUE(Servis::CurrentPriborsText().isEmpty());
    Servis::settings().strKIpribors = S("общий");
    EXPECT_EQ(Servis::CurrentPriborsText(), S("свой"));
    Servis::project().bytPribor = 2;
    EXPECT_TRUE(Servis::CurrentPriborsText().isEmpty());

    Servis::project().strKIadditional = S("q\tю\tq");
    EXPECT_TRUE(Servis::HasAdditionalKI());
}

TEST(Engineers, StandardAccuracyOfTheLandCategory) {
    qint16 row = 3;
    EXPECT_EQ(Servis::GetMtKatZemli(row), 0);  // no table yet
    Servis::settings().arrKatZemli =
        Servis::StringToArray2D(Servis::DefaultKatZemli(), QString(QChar(13)), QString(QChar(9)));
    EXPECT_DOUBLE_EQ(Servis::GetMtKatZemli(row), 0.5);
    row = 25;
    EXPECT_DOUBLE_EQ(Servis::GetMtKatZemli(row), 0.1);
    EXPECT_EQ(row, 0);
    Servis::project().bytZemli = 6;
    row = -1;
    EXPECT_DOUBLE_EQ(Servis::GetMtKatZemli(row), 5);
    EXPECT_EQ(row, 6);
    Servis::settings().arrKatZemli(6, 2) = S("x");
    EXPECT_THROW(Servis::GetMtKatZemli(row), AppError);
}
