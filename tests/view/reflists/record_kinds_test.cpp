// The record archives: frequent addresses (5), regular customers (25, 39) and frequent documents
// (29): what "OK" hands the caller's target and what it stores back.

#include <gtest/gtest.h>

#include <QPushButton>

#include "common/state.h"
#include "common/text.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "support/scripted_ui.h"
#include "reflists_test_support.h"

using testing_support::ScopedScriptedUi;

namespace {

QString RecordAddressLine(const QString& street) {
    tavAddress a;
    a.StreetName = street;
    return Servis::EncodeRS(a.Save());
}

QString RecordClientLine(const QString& surname) {
    tavClient c;
    c.Surname = surname;
    return c.Save();
}

QString RecordDocumentLine(const QString& name) {
    tavDocument d;
    d.strName = name;
    return d.Save();
}

template <class F>
QString RecordArchive(std::initializer_list<const char*> names, F line) {
    QStringList lines;
    for (const char* n : names) lines.append(line(QString::fromUtf8(n)));
    return lines.join(u'\r');
}

void Tick(frmGrid& f, std::initializer_list<int> rows) {
    for (int r : rows) f.tavFG->TextMatrix(r, 1, QStringLiteral("ю"));
}

// Removes every data row as the user's delete key does.
void RemoveAllRows(frmGrid& f) {
    f.tavFG->Row(1);
    f.tavFG->RowSel(f.tavFG->Rows() - 1);
    f.tavFG->Remove();
}

}  // namespace

TEST(RecordKinds, FrequentAddressesLoadTheUpperTickedOneAndStoreTheRowsInTheirOrder) {
    const QString archive = RecordArchive({"Тверская", "Арбат", "Мира"}, &RecordAddressLine);
    Servis::settings().strAdresT2 = archive;
    frmGrid w;
    QStringList loaded;
    w.targets.address = [&](const std::shared_ptr<tavAddress>& a) { loaded.append(a->StreetName); };
    OpenKind(w, 5, [&](frmGrid& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Часто используемые адреса участков"));
        Tick(f, {2, 3});
        f.cmdPrinat->click();
    });
    EXPECT_EQ(loaded, QStringList{QStringLiteral("Арбат")});
    EXPECT_EQ(Servis::settings().strAdresT2, archive);

    // Moving a row up stores the new order; the next opening shows it.
    w.targets.address = [&](const std::shared_ptr<tavAddress>& a) { loaded.append(a->StreetName); };
    OpenKind(w, 5, [&](frmGrid& f) {
        f.tavFG->Row(3);
        f.cmdUp->click();
        f.cmdPrinat->click();
    });
    EXPECT_EQ(loaded.size(), 1);  // nothing ticked: nothing loaded
    EXPECT_EQ(Servis::settings().strAdresT2, RecordArchive({"Тверская", "Мира", "Арбат"}, &RecordAddressLine));

    // "Отмена" after deleting keeps the archive; deleting every row asks nothing, and OK empties it.
    const QString kept = Servis::settings().strAdresT2;
    OpenKind(w, 5, [&](frmGrid& f) {
        RemoveAllRows(f);
        f.cmdClose->click();
    });
    EXPECT_EQ(Servis::settings().strAdresT2, kept);
    w.targets.address = [&](const std::shared_ptr<tavAddress>&) { ADD_FAILURE() << "an emptied archive hands nothing"; };
    OpenKind(w, 5, [&](frmGrid& f) {
        RemoveAllRows(f);
        EXPECT_TRUE(f.collItems.isEmpty());
        f.cmdPrinat->click();
    });
    EXPECT_TRUE(Servis::settings().strAdresT2.isEmpty());
}

TEST(RecordKinds, RegularCustomersHandEveryTickedOneInRowOrder) {
    Servis::settings().strClientsT = RecordArchive({"Иванов", "Петров", "Сидоров"}, &RecordClientLine);
    const QString archive = Servis::settings().strClientsT;
    frmGrid w;
    QStringList added;
    int calls = 0;
    w.targets.clients = [&](const QList<std::shared_ptr<tavClient>>& chosen) {
        ++calls;
        for (const auto& c : chosen) added.append(c->Surname);
    };
    OpenKind(w, 25, [&](frmGrid& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Постоянные заказчики"));
        EXPECT_EQ(Column(f, 0), (QStringList{"Иванов", "Петров", "Сидоров"}));
        Tick(f, {3, 1});
        f.cmdPrinat->click();
        EXPECT_EQ(Column(f, 1), (QStringList{"q", "q", "q"}));
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(added, (QStringList{"Иванов", "Сидоров"}));
    EXPECT_EQ(Servis::settings().strClientsT, archive);
}

TEST(RecordKinds, TheApplicantIsTheLaterTickedCustomerAndAnEmptiedArchiveCallsNothing) {
    Servis::settings().strClientsT = RecordArchive({"Иванов", "Петров", "Сидоров"}, &RecordClientLine);
    frmGrid w;
    QStringList applicants;
    w.targets.declarant = [&](const std::shared_ptr<tavClient>& c) { applicants.append(c ? c->Surname : QStringLiteral("-")); };
    OpenKind(w, 39, [&](frmGrid& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Постоянные заказчики"));
        Tick(f, {1, 3});
        f.cmdPrinat->click();
    });
    EXPECT_EQ(applicants, QStringList{QStringLiteral("Сидоров")});

    w.targets.declarant = [&](const std::shared_ptr<tavClient>&) { ADD_FAILURE() << "LoadClient called"; };
    OpenKind(w, 39, [&](frmGrid& f) {
        RemoveAllRows(f);
        f.cmdPrinat->click();
    });
    EXPECT_TRUE(Servis::settings().strClientsT.isEmpty());
}

// Kind 29 in a list context: each ticked row adds as its count says.
TEST(RecordKinds, FrequentDocumentsAddAsManyIndependentCopiesAsTheCountSays) {
    Servis::settings().strDocumentsTtp = RecordArchive({"Паспорт", "Выписка", "Договор", "Акт"}, &RecordDocumentLine);
    const QString archive = Servis::settings().strDocumentsTtp;
    struct Case {
        const char* count;
        int copies;  // -1: the template object itself, once
    };
    for (const Case& c : {Case{"3", 3}, Case{"", -1}, Case{"0", 0}, Case{"12", 12}}) {
        SCOPED_TRACE(c.count);
        frmGrid w;
        QList<std::shared_ptr<tavDocument>> got;
        bool replaced = true;
        std::shared_ptr<tavDocument> template2;
        w.targets.documentsSingle = false;
        w.targets.documents = [&](const QList<std::shared_ptr<tavDocument>>& chosen, bool replace) {
            got = chosen;
            replaced = replace;
        };
        OpenKind(w, 29, [&](frmGrid& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Часто используемые документы"));
            template2 = std::static_pointer_cast<tavDocument>(f.collItems.at(1));
            Tick(f, {2});
            f.tavFG->TextMatrix(2, 2, QString::fromLatin1(c.count));
            f.cmdPrinat->click();
        });
        EXPECT_FALSE(replaced);
        EXPECT_EQ(Servis::settings().strDocumentsTtp, archive);
        if (c.copies < 0) {
            ASSERT_EQ(got.size(), 1);
            EXPECT_EQ(got[0], template2);
            continue;
        }
        ASSERT_EQ(got.size(), c.copies);
        for (const auto& d : got) {
            EXPECT_NE(d, template2);
            EXPECT_EQ(d->strName, QStringLiteral("Выписка"));
        }
        if (c.copies >= 2) {
            got[0]->strName = QStringLiteral("изменён");
            EXPECT_EQ(got[1]->strName, QStringLiteral("Выписка"));
        }
    }
}

// A count that is no whole number from 0 to 99 is refused with the row selected, adding nothing;
// in a single-document context the later ticked row replaces the editor's document.
TEST(RecordKinds, FrequentDocumentsRefuseHugeOrTypedCountsAndOneDocumentContextsTakeTheLaterRow) {
    Servis::settings().strDocumentsTtp = RecordArchive({"Паспорт", "Выписка", "Договор"}, &RecordDocumentLine);
    for (const char* bad : {"100000000", "abc", "2,5", "-1"}) {
        SCOPED_TRACE(bad);
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Некорректное значение"));
        frmGrid w;
        w.targets.documents = [&](const QList<std::shared_ptr<tavDocument>>&, bool) { ADD_FAILURE() << "documents added"; };
        const int rc = OpenKind(w, 29, [&](frmGrid& f) {
            Tick(f, {1, 3});
            f.tavFG->TextMatrix(3, 2, QString::fromLatin1(bad));
            f.tavFG->Row(1);
            f.cmdPrinat->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.tavFG->Row(), 3);
            EXPECT_EQ(f.tavFG->TextMatrix(1, 1), QStringLiteral("ю"));
            f.cmdClose->click();
        });
        EXPECT_EQ(rc, QDialog::Rejected);
        EXPECT_EQ(ui->pending(), 0);
    }

    frmGrid w;
    QStringList got;
    bool replaced = false;
    w.targets.documentsSingle = true;
    w.targets.documents = [&](const QList<std::shared_ptr<tavDocument>>& chosen, bool replace) {
        for (const auto& d : chosen) got.append(d->strName);
        replaced = replace;
    };
    OpenKind(w, 29, [&](frmGrid& f) {
        Tick(f, {1, 3});
        f.cmdPrinat->click();
    });
    EXPECT_TRUE(replaced);
    EXPECT_EQ(got, QStringList{QStringLiteral("Договор")});
}

TEST(RecordKinds, AnEmptyDocumentsArchiveShowsThreeColumnsAndNoRecords) {
    frmGrid w;
    OpenKind(w, 29, [&](frmGrid& f) {
        EXPECT_EQ(f.tavFG->Cols(), 3);
        EXPECT_TRUE(f.collItems.isEmpty());
        EXPECT_EQ(f.tavFG->TextMatrix(0, 2), QStringLiteral("Количество"));
        f.cmdPrinat->click();
    });
    EXPECT_TRUE(Servis::settings().strDocumentsTtp.isEmpty());
}

// A line the customer record cannot read in full is taken with the fields it gave, after its
// message; a large archive opens and goes back as it came.
TEST(RecordKinds, ShortLinesAndLargeArchivesOfCustomers) {
    ScopedScriptedUi ui;
    QStringList lines;
    for (int i = 0; i < 5000; ++i) lines.append(RecordClientLine(QStringLiteral("Заказчик %1").arg(i)));
    QStringList shortLine = RecordClientLine(QStringLiteral("Обрезанный")).split(u'\t');
    lines.append(QStringList(shortLine.mid(0, 12)).join(u'\t'));
    Servis::settings().strClientsT = lines.join(u'\r');
    ui->ExpectMessage(QString());
    frmGrid w;
    OpenKind(w, 25, [&](frmGrid& f) {
        EXPECT_EQ(f.collItems.size(), 5001);
        EXPECT_EQ(f.tavFG->TextMatrix(5001, 0), QStringLiteral("Обрезанный"));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(Servis::settings().strClientsT.count(u'\r'), 5000);
    EXPECT_TRUE(Servis::settings().strClientsT.startsWith(lines.first()));
}
