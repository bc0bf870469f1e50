#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

#include "common/error.h"
#include "common/state.h"
#include "controls/frm_cal.h"
#include "controls/tav_text.h"
#include "modal_runner.h"

namespace {

// The user types a text into the box and leaves it.
void typeAndLeave(tavText& box, const QString& text) {
    box.txt->setText(text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box.txt, &out);
}

void doubleClick(tavText& box) {
    QMouseEvent ev(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
    QApplication::sendEvent(box.txt, &ev);
}

bool isRed(const tavText& box) { return box.txt->palette().color(QPalette::Text) == QColor(255, 0, 0); }

}  // namespace

TEST(TypedTextBox, NumberFieldRoundsByTheSettingWhenLeft) {
    struct Case {
        int roundingType;
        int decimals;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {0, 2, QStringLiteral("12.3456"), QStringLiteral("12,35")},
        {0, 2, QStringLiteral("12,3456"), QStringLiteral("12,35")},
        {2, 2, QStringLiteral("12.3456"), QStringLiteral("12,34")},
        {0, 0, QStringLiteral("12.3456"), QStringLiteral("12")},
        {0, 2, QStringLiteral("12.5"), QStringLiteral("12,5")},
        {0, 2, QString(), QStringLiteral("0")},
        {0, 2, QStringLiteral("abc"), QStringLiteral("0")},
        {0, 2, QStringLiteral("55°45'30"), QStringLiteral("0")},  // not a degree field
    };
    for (const Case& c : cases) {
        Servis::settings().bytOkruglType = static_cast<quint8>(c.roundingType);
        tavText box;
        box.intOkrugl = static_cast<qint16>(c.decimals);
        typeAndLeave(box, c.typed);
        EXPECT_EQ(box.txt->text(), c.shown) << c.typed.toStdString() << " type " << c.roundingType;
    }
}

TEST(TypedTextBox, HiddenZeroAndTextDouble) {
    tavText box;
    box.IsHideZero = true;
    typeAndLeave(box, QString());
    EXPECT_EQ(box.txt->text(), QString());
    typeAndLeave(box, QStringLiteral("letters"));
    EXPECT_EQ(box.txt->text(), QString());
    EXPECT_EQ(box.TextDouble(), 0);
    box.txt->setText(QStringLiteral("abc"));
    EXPECT_EQ(box.TextDouble(), 0);
    box.setTextDouble(0);
    EXPECT_EQ(box.txt->text(), QString());
    box.setTextDouble(2.5);
    EXPECT_EQ(box.txt->text(), QStringLiteral("2,5"));
    box.setText(QStringLiteral("7.25"));
    EXPECT_EQ(box.Text(), QStringLiteral("7,25"));
    box.setText(QStringLiteral("не число"));  // not a number: the box keeps its text
    EXPECT_EQ(box.Text(), QStringLiteral("7,25"));
    box.txt->setText(QStringLiteral("xyz"));
    EXPECT_THROW(box.setText(QStringLiteral("нет")), AppError);
}

TEST(TypedTextBox, DegreeFieldReadsDegreesMinutesSeconds) {
    Servis::settings().bytOkruglType = 0;
    tavText box;
    box.setIsGrad(true);
    box.intOkrugl = 6;
    typeAndLeave(box, QStringLiteral("55°45'30"));
    EXPECT_EQ(box.txt->text(), QStringLiteral("55,758333"));
    EXPECT_EQ(box.ToolTip(), QStringLiteral("55° 45' 29,9988\""));
    box.intOkrugl = 10;
    typeAndLeave(box, QStringLiteral("55 45 30"));
    EXPECT_NEAR(box.TextDouble(), 55.758333333, 1e-9);
    EXPECT_EQ(box.ToolTip(), QStringLiteral("55° 45' 30\""));
    typeAndLeave(box, QStringLiteral("55°30'36,5\""));
    EXPECT_NEAR(box.TextDouble(), 55.5101388889, 1e-9);
    typeAndLeave(box, QStringLiteral("99999 0 0"));  // degrees beyond the 16-bit range
    EXPECT_EQ(box.txt->text(), QStringLiteral("0"));
    EXPECT_EQ(box.ToolTip(), QStringLiteral("0° 00' 00\""));
}

TEST(TypedTextBox, RedZeroAreaFormatAndChange) {
    tavText box;
    QSignalSpy changes(&box, &tavText::Change);
    box.RedIfZero = true;
    box.txt->setText(QStringLiteral("0"));
    EXPECT_TRUE(isRed(box));
    box.txt->setText(QStringLiteral("0,0"));
    EXPECT_FALSE(isRed(box));
    EXPECT_EQ(changes.count(), 2);

    Servis::settings().bytOkruglType = 0;
    tavText area;
    area.AreaFormat(0, 2, true);
    EXPECT_EQ(area.txt->text(), QString());
    EXPECT_EQ(area.ToolTip(),
              QStringLiteral("Если значение равно нулю, в документах указыватеся площадь рассчитанная по координатам"));
    area.AreaFormat(1234.567, 2, false);
    EXPECT_EQ(area.txt->text(), QStringLiteral("1234,567"));
    typeAndLeave(area, area.txt->text());
    EXPECT_EQ(area.txt->text(), QStringLiteral("1234,57"));
}

TEST(TypedTextBox, DateFieldKeepsItsDateAgainstBadText) {
    tavText box;
    box.setTextType(1);
    box.setTextDate(QDate(2016, 3, 15));
    EXPECT_EQ(box.txt->text(), QStringLiteral("15.03.2016"));
    typeAndLeave(box, QStringLiteral("31.02.2016"));
    EXPECT_EQ(box.TextDate(), QDate(2016, 3, 15));
    EXPECT_EQ(box.txt->text(), QStringLiteral("15.03.2016"));
    try {
        box.setText(QStringLiteral("вчера"));
        ADD_FAILURE() << "a text that is not a date was taken";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), Err::TypeMismatch);
    }
    EXPECT_EQ(box.TextDate(), QDate(2016, 3, 15));
    box.setText(QStringLiteral("01.04.2020"));
    EXPECT_EQ(box.TextDate(), QDate(2020, 4, 1));
    typeAndLeave(box, QString());  // cleared by the user
    EXPECT_FALSE(box.TextDate().isValid());
    EXPECT_EQ(box.Text(), tavText::ZeroDateText());
    box.setText(tavText::ZeroDateText());
    EXPECT_EQ(box.txt->text(), QString());
}

TEST(TypedTextBox, DoubleClickOnADateFieldOpensTheCalendar) {
    tavText box;
    box.setTextType(1);
    const QDate today = QDate::currentDate();
    {
        ScopedModalRunner runner([today](QDialog& d) {
            EXPECT_EQ(static_cast<frmCal&>(d).cal->selectedDate(), today);
            static_cast<frmCal&>(d).cmdClose->click();
        });
        doubleClick(box);
        EXPECT_EQ(runner.shown, 1);
        EXPECT_EQ(box.txt->text(), QString());
    }
    {
        ScopedModalRunner runner([](QDialog& d) {
            static_cast<frmCal&>(d).cal->setSelectedDate(QDate(2021, 7, 9));
            static_cast<frmCal&>(d).cmdPrinat->click();
        });
        QSignalSpy changes(&box, &tavText::Change);
        doubleClick(box);
        EXPECT_EQ(box.TextDate(), QDate(2021, 7, 9));
        EXPECT_EQ(box.txt->text(), QStringLiteral("09.07.2021"));
        EXPECT_GE(changes.count(), 1);
    }
    tavText number;
    ScopedModalRunner runner([](QDialog& d) { d.reject(); });
    doubleClick(number);
    EXPECT_EQ(runner.shown, 0);
}

TEST(TypedTextBox, DisabledBoxStillRaisesMouseUp) {
    tavText box;
    box.resize(100, 20);
    box.setEnabled(false);
    EXPECT_FALSE(box.Enabled());
    EXPECT_TRUE(box.isEnabled());
    QSignalSpy ups(&box, &tavText::MouseUp);
    QMouseEvent ev(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::NoButton,
                   Qt::ShiftModifier);
    QApplication::sendEvent(box.txt, &ev);
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups.first().at(0).toInt(), 2);
    EXPECT_EQ(ups.first().at(1).toInt(), 1);
}
