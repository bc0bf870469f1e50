// Choice lists: binding candidates (28, 41), neighbours (47), instruments (32), engineers (48).

#include <gtest/gtest.h>

#include "common/engineers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/pribor.h"
#include "reflists_test_support.h"

TEST(ChoiceLists, BindingHandsBackTheFirstMarkedCandidate) {
    struct Case {
        quint8 kind;
        QList<int> marked;
        bool ok;
        QString expected;
    };
    const Case cases[] = {
        {28, {2, 3}, true, QStringLiteral("50:01:1/2")},
        {41, {2}, true, QStringLiteral("2")},
        {41, {3}, true, QStringLiteral("без черты")},
        {28, {}, true, QString()},
        {28, {1}, false, QString()},
    };
    for (const Case& c : cases) {
        frmGrid w;
        w.strPolUchtName = QStringLiteral("50:01:1/1\tq\r50:01:1/2\tq\rбез черты\tq");
        OpenKind(w, c.kind, [&](frmGrid& f) {
            EXPECT_TRUE(f.strPolUchtName.isEmpty());
            for (int r : c.marked) f.tavFG->TextMatrix(r, 2, QStringLiteral("ю"));
            (c.ok ? f.cmdPrinat : f.cmdClose)->click();
        });
        EXPECT_EQ(w.strPolUchtName, c.expected) << int(c.kind);
    }
}

TEST(ChoiceLists, NeighbourSearchHandsBackTheMarkedRowNumbers) {
    frmGrid w;
    w.strCaption = QStringLiteral("Поиск смежных землепользователей");
    w.strClipText = QStringLiteral("Иванов\tq\rПетров\tq\rСидоров\tq");
    OpenKind(w, 47, [](frmGrid& f) {
        f.tavFG->TextMatrix(1, 2, QStringLiteral("ю"));
        f.tavFG->TextMatrix(3, 2, QStringLiteral("ю"));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(w.collSelect.values(), (QList<qint32>{1, 3}));
    OpenKind(w, 47, [](frmGrid& f) { f.cmdClose->click(); });
    EXPECT_EQ(w.collSelect.Count(), 0);
}

TEST(ChoiceLists, InstrumentsOpenWithTheProjectsOwnMarked) {
    const QString a = QStringLiteral("Тахеометр\t101\tСв-1\tq\t01.01.2027\t");
    const QString b = QStringLiteral("Нивелир\t202\tСв-2\tq\t\tНивелир Н-3");
    const QString c = QStringLiteral("Рулетка\t303\tСв-3\tю\t\t");
    Servis::settings().strKIpribors = a + QStringLiteral("\r-\r") + b + u'\r' + c;
    frmGrid w;
    QString chosenB = b;
    chosenB.replace(QStringLiteral("\tq\t"), QStringLiteral("\tю\t"));
    w.strPriborServis = chosenB;
    OpenKind(w, 32, [](frmGrid& f) {
        EXPECT_EQ(f.tavFG->Rows(), 4);  // the "-" line shows no row
        EXPECT_EQ(f.tavFG->TextMatrix(2, 0), QStringLiteral("Нивелир Н-3"));
        EXPECT_EQ(Column(f, 1), (QStringList{"q", "ю", "q"}));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(w.strPriborServis, chosenB);  // OK without a change keeps the choice

    OpenKind(w, 32, [](frmGrid& f) {
        f.tavFG->TextMatrix(3, 1, QStringLiteral("ю"));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(w.strPriborServis, chosenB + u'\r' + c);
}

TEST(ChoiceLists, AdditionalEngineersHideTheProjectsOwnAndKeepTwelveMarks) {
    Servis::engineers().strKIfam[0] = QStringLiteral("Иванов");
    Servis::settings().bytKI = 0;
    frmGrid w;
    OpenKind(w, 48, [](frmGrid& f) {
        EXPECT_EQ(f.tavFG->Rows(), 13);
        EXPECT_EQ(f.tavFG->TextMatrix(1, 1), Servis::KIShortNameOrg(0));
        EXPECT_EQ(f.tavFG->RowHeight(1), 0);
        for (int r = 2; r <= 12; ++r) EXPECT_GT(f.tavFG->RowHeight(r), 0) << r;
        f.cmdPrinat->click();
    });
    EXPECT_EQ(Servis::project().strKIadditional, QStringList(12, QStringLiteral("q")).join(u'\t'));

    Servis::project().strKIadditional = QStringLiteral("q\tю\tq");  // fewer than twelve marks
    w.intKIproject = 3;
    OpenKind(w, 48, [](frmGrid& f) {
        EXPECT_EQ(f.tavFG->RowHeight(3), 0);
        EXPECT_GT(f.tavFG->RowHeight(1), 0);
        f.tavFG->TextMatrix(5, 2, QStringLiteral("ю"));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(Servis::project().strKIadditional, QStringLiteral("q\tю\tq\tq\tю\tq\tq\tq\tq\tq\tq\tq"));
}
