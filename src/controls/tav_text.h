#pragma once
// The typed text box: a one-line box for the dialogs' number and date fields.
// A number field (TextType 0) shows, once the user leaves it, the number rounded by the
// rounding setting to intOkrugl decimals, turns a text that is not a number into "0", can hide
// a zero and show a zero in red; as a degree field (IsGrad) it also reads degrees, minutes and
// seconds and shows the value in that form in its tooltip. A date field (TextType 1) keeps a
// date value beside its text (a null date is the zero date: no date, an empty box) and opens
// the calendar on a double-click.

#include <QColor>
#include <QDate>
#include <QString>
#include <QWidget>

class QLineEdit;

class tavText : public QWidget {
    Q_OBJECT
public:
    explicit tavText(QWidget* parent = nullptr);

    // The inner box; it always fills the control.
    QLineEdit* txt = nullptr;

    qint16 intOkrugl = 0;        // decimals a number field is rounded to when it loses the focus
    bool IsHideZero = false;     // a number field whose value is 0 shows an empty text
    bool SelectOnFocus = false;  // the whole text is selected when the box gets the focus
    bool RedIfZero = false;      // a number field whose text is exactly "0" is drawn in red

    qint32 TextType() const { return textType_; }
    void setTextType(qint32 value);
    // Number field: the box's text. Date field: the date as text ("0:00:00" for the zero date).
    QString Text() const;
    // Number field: a number is shown unrounded, another text leaves the box. Date field: the
    // text read as a stored date (Servis::ReadStoredDate: "0:00:00" and "" are the zero date); a
    // text that is not a date raises 13.
    void setText(const QString& value);
    QDate TextDate() const { return date_; }
    void setTextDate(const QDate& value);
    // The box's text as a number (either decimal separator), 0 when it is not one.
    double TextDouble() const;
    // Shows the number unrounded, then hides a zero when asked.
    void setTextDouble(double value);
    bool IsGrad() const { return isGrad_; }
    void setIsGrad(bool value);

    // These act on the inner box only: a disabled box keeps the control raising MouseUp.
    bool Enabled() const;
    void setEnabled(bool value);
    QColor BackColor() const;
    void setBackColor(const QColor& value);
    QColor ForeColor() const;
    void setForeColor(const QColor& value);
    Qt::Alignment Alignment() const;
    void setAlignment(Qt::Alignment value);
    // Font size in points, read back as a whole number.
    qint32 FontSize() const;
    void setFontSize(double value);
    QString ToolTip() const;
    void setToolTip(const QString& value);

    // Makes the box an area field: a number field with Okrugl decimals that hides a zero.
    void AreaFormat(double dblArea, qint16 Okrugl, bool blnToolTip);

    // What the box does on its events (public for the forms that drive it).
    void txt_Change();
    void txt_LostFocus();
    void txt_GotFocus();
    void txt_DblClick();

    // The zero date's text, as the date conversion writes it.
    static QString ZeroDateText();

signals:
    void Change();
    void MouseUp(int Button, int Shift, float X, float Y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showDate();
    void applyHideZero();
    void refreshDegreeTip();
    void showNumberColour();

    qint32 textType_ = 0;
    QDate date_;
    bool isGrad_ = false;
    QColor foreColor_;
};
