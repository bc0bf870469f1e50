#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/startup.h"
#include "common/state.h"
#include "controls/frm_status.h"
#include "modal_runner.h"

namespace {

frmStatus& asStatus(QDialog& d) { return static_cast<frmStatus&>(d); }

}  // namespace

TEST(StatusWindow, ReportKindShowsTheTextReadOnlyWithOneButton) {
    frmStatus w;
    w.bytTip = 1;
    w.strTextStatus = QStringLiteral("строка 1\r\nстрока 2\r\nстрока 3");
    w.strCaption = QStringLiteral("Замечания к документу");
    ScopedModalRunner runner([](QDialog& d) {
        frmStatus& s = asStatus(d);
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Подождите немного..."));
        s.Activate();
        // The finished report carries its own title.
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Замечания к документу"));
        EXPECT_EQ(s.txtStatus->toPlainText(), QStringLiteral("строка 1\nстрока 2\nстрока 3"));
        EXPECT_TRUE(s.txtStatus->isReadOnly());
        EXPECT_TRUE(s.Command1[1]->isHidden());
        EXPECT_EQ(s.Command1[0]->width(), s.width());
        // A window with a title bar, its button as high as its text needs.
        EXPECT_FALSE(s.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(s.windowFlags() & Qt::WindowTitleHint);
        EXPECT_FALSE(s.windowTitle().isEmpty());
        EXPECT_LE(s.Command1[0]->height(), s.Command1[0]->sizeHint().height() + 8);
        QTest::keyClick(&s, Qt::Key_Escape);  // no second button: Esc does nothing
        EXPECT_TRUE(s.isVisible());
        s.Command1[0]->click();
    });
    w.Show();
    EXPECT_EQ(w.bytCommand, 0);
    EXPECT_EQ(w.strTextStatus, QStringLiteral("строка 1\r\nстрока 2\r\nстрока 3"));
}

TEST(StatusWindow, KindsWithTwoButtons) {
    struct Case {
        quint8 kind;
        QString first;
        QString second;
        bool editable;
    };
    const Case cases[] = {
        {2, QStringLiteral("OK"), QStringLiteral("Отменить отправку"), false},
        {3, QStringLiteral("OK"), QStringLiteral("Отменить"), true},
        {4, QStringLiteral("Загрузить обновление"), QStringLiteral("Отменить"), true},
    };
    frmStatus w;  // one window used again and again, as the program does
    for (const Case& c : cases) {
        w.bytTip = c.kind;
        w.strTextStatus = QStringLiteral("замечание");
        ScopedModalRunner runner([&c](QDialog& d) {
            frmStatus& s = asStatus(d);
            s.Activate();
            EXPECT_EQ(s.Command1[0]->text(), c.first);
            EXPECT_EQ(s.Command1[1]->text(), c.second);
            EXPECT_FALSE(s.Command1[1]->isHidden());
            EXPECT_EQ(s.Command1[0]->width() + s.Command1[1]->width(), s.width());
            EXPECT_EQ(s.txtStatus->isReadOnly(), !c.editable);
            if (c.editable) s.txtStatus->setPlainText(QStringLiteral("новый\nтекст"));
            QTest::keyClick(&s, Qt::Key_Escape);  // Esc presses the second button
        });
        w.Show();
        EXPECT_EQ(runner.shown, 1);
        EXPECT_EQ(w.bytCommand, 1) << int(c.kind);
        EXPECT_EQ(w.strTextStatus, c.editable ? QStringLiteral("новый\r\nтекст") : QStringLiteral("замечание"));
    }
    w.bytTip = 1;  // the next use shows one button again with a read-only text
    ScopedModalRunner runner([](QDialog& d) {
        frmStatus& s = asStatus(d);
        s.Activate();
        EXPECT_TRUE(s.Command1[1]->isHidden());
        EXPECT_TRUE(s.txtStatus->isReadOnly());
        EXPECT_EQ(s.Command1[0]->text(), QStringLiteral("OK"));
        s.Command1[0]->click();
    });
    w.Show();
}

TEST(StatusWindow, GridModeShowsLabelsAndValuesAndCopiesTheSelection) {
    frmStatus w;
    w.bytTip = 1;
    w.blnGrid = true;
    w.strTextStatus = QStringLiteral("Адрес\tг. Москва\r\n   \r\nПлощадь\t100\r\nПлощадь\t200\r\n");
    ScopedModalRunner runner([](QDialog& d) {
        frmStatus& s = asStatus(d);
        s.Activate();
        EXPECT_TRUE(s.txtStatus->isHidden());
        EXPECT_FALSE(s.fgStatus->isHidden());
        ASSERT_EQ(s.fgStatus->rowCount(), 3);
        ASSERT_EQ(s.fgStatus->columnCount(), 2);
        EXPECT_EQ(s.fgStatus->item(0, 1)->text(), QStringLiteral("г. Москва"));
        EXPECT_TRUE(s.fgStatus->item(0, 0)->textAlignment() & Qt::AlignRight);
        EXPECT_EQ(s.fgStatus->rowSpan(1, 0), 2);  // equal labels shown merged
        EXPECT_EQ(s.fgStatus->rowSpan(1, 1), 1);
        s.fgStatus->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
        QTest::keyClick(s.fgStatus, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Площадь\t100\rПлощадь\t200"));
        EXPECT_EQ(s.Command1[0]->text(), QStringLiteral("Текст скопирован в буфер обмена"));
        s.Command1[0]->click();
    });
    w.Show();
    EXPECT_EQ(w.strTextStatus, QStringLiteral("Площадь\t100\rПлощадь\t200"));
    EXPECT_FALSE(w.blnGrid);  // closing resets the table mode

    w.strTextStatus = QStringLiteral("текст");
    ScopedModalRunner again([](QDialog& d) {
        frmStatus& s = asStatus(d);
        s.Activate();
        EXPECT_FALSE(s.txtStatus->isHidden());
        EXPECT_TRUE(s.fgStatus->isHidden());
        s.Command1[0]->click();
    });
    w.Show();
}

TEST(StatusWindow, SmallSizeKeepsTheCentreAndTheButtonsAtTheBottom) {
    frmStatus w;
    w.bytTip = 3;
    w.blnSmallSize = true;
    ScopedModalRunner runner([](QDialog& d) {
        frmStatus& s = asStatus(d);
        const QRect full = s.geometry();
        s.Activate();
        EXPECT_EQ(s.width(), full.width() / 2);
        EXPECT_EQ(s.height(), full.height() / 2);
        EXPECT_LE(std::abs(s.geometry().center().x() - full.center().x()), 1);
        EXPECT_LE(std::abs(s.geometry().center().y() - full.center().y()), 1);
        for (QPushButton* b : s.Command1) EXPECT_EQ(b->geometry().bottom(), s.height() - 1);
        EXPECT_EQ(s.txtStatus->height(), s.Command1[0]->y());
        s.Command1[0]->click();
    });
    w.Show();
    EXPECT_FALSE(w.blnSmallSize);
}

TEST(StatusWindow, FirstStartModeRunsTheProbeOncePerShow) {
    int probes = 0;
    Servis::SetProgramFinder([&probes](const QString& exe) {
        if (exe == QStringLiteral("librecad")) ++probes;
        return exe == QStringLiteral("librecad") || exe == QStringLiteral("libreoffice") ? QStringLiteral("/usr/bin/") + exe
                                                                                         : QString();
    });
    Servis::SetScreenHeightSource([] { return 700; });
    Servis::SetWindowCheck([](const QString&) { return true; });  // an office suite with windows
    frmStatus w;
    ScopedModalRunner runner([](QDialog& d) {
        QCoreApplication::processEvents();  // the activation queued by showing the window
        frmStatus& s = asStatus(d);
        EXPECT_TRUE(s.txtStatus->toPlainText().endsWith(QStringLiteral("Программы найдены. Добро пожаловать в Вемора!")));
        EXPECT_TRUE(s.Command1[0]->isEnabled());
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Первый запуск Вемора: программы для просмотра документов"));
        s.Command1[0]->click();
    });
    w.Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(probes, 1);
    Servis::SetProgramFinder(nullptr);
    Servis::SetScreenHeightSource(nullptr);
    Servis::SetWindowCheck(nullptr);
}

// The window is closed before the activation its showing queued has run: when the events are
// processed afterwards, the closed window does not run the probe, and the next showing does.
TEST(StatusWindow, AnActivationQueuedBeforeTheCloseDoesNotRun) {
    int probes = 0;
    Servis::SetProgramFinder([&probes](const QString& exe) {
        if (exe == QStringLiteral("librecad")) ++probes;
        return exe == QStringLiteral("librecad") || exe == QStringLiteral("libreoffice") ? QStringLiteral("/usr/bin/") + exe
                                                                                         : QString();
    });
    Servis::SetScreenHeightSource([] { return 700; });
    Servis::SetWindowCheck([](const QString&) { return true; });  // an office suite with windows
    frmStatus w;
    {
        ScopedModalRunner closeAtOnce([](QDialog& d) { asStatus(d).Command1_Click(0); });
        w.Show();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(probes, 0);
    {
        ScopedModalRunner runner([](QDialog& d) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(asStatus(d).Command1[0]->isEnabled());
            asStatus(d).Command1[0]->click();
        });
        w.Show();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(probes, 1);
    EXPECT_TRUE(w.txtStatus->toPlainText().endsWith(QStringLiteral("Добро пожаловать в Вемора!")));
    Servis::SetProgramFinder(nullptr);
    Servis::SetScreenHeightSource(nullptr);
    Servis::SetWindowCheck(nullptr);
}
