#include "controls/frm_status.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "common/startup.h"
#include "common/state.h"
#include "controls/modal.h"

namespace {

// Twips (1/1440 inch) to pixels of a 96-dpi screen, scaled by the interface factor.
int scaled(int twips) { return qRound(twips / 15.0 * Servis::settings().koefInterface); }

constexpr int kWidth = 12876;
constexpr int kHeight = 7248;
constexpr int kButtonHeight = 915;

// The program keeps texts with CR LF; the text area takes lines ended by LF.
QString toTextArea(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return t;
}

QString fromTextArea(const QString& text) {
    QString t = text;
    return t.replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace

frmStatus::frmStatus(QWidget* parent, int kind)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), bytTip(static_cast<quint8>(kind)) {
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("Подождите немного..."));

    txtStatus = new QPlainTextEdit(this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    txtStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont textFont(QStringLiteral("MS Sans Serif"));
    textFont.setPointSizeF(9.6);
    textFont.setBold(true);
    txtStatus->setFont(textFont);

    QFont buttonFont(QStringLiteral("MS Sans Serif"));
    buttonFont.setPointSizeF(7.8);
    buttonFont.setBold(true);
    const QStringList captions{QStringLiteral("OK"), QStringLiteral("Отменить отправку")};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(captions[i], this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setFont(buttonFont);
        Command1[i]->setAutoDefault(false);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Command1[1]->hide();

    fgStatus = new QTableWidget(this);
    fgStatus->setObjectName(QStringLiteral("fgStatus"));
    fgStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgStatus->horizontalHeader()->hide();
    fgStatus->verticalHeader()->hide();
    fgStatus->hide();
    fgStatus->installEventFilter(this);
    fgStatus->viewport()->installEventFilter(this);

    resize(scaled(kWidth), scaled(kHeight));
    layoutControls(width(), height());
}

void frmStatus::layoutControls(int w, int h) {
    // The buttons as high as their font needs, never more than the designed height.
    const int bh = std::min(scaled(kButtonHeight), Command1[0]->sizeHint().height() + 8);
    const int textHeight = qMax(0, h - bh);
    txtStatus->setGeometry(0, 0, w, textHeight);
    fgStatus->setGeometry(txtStatus->geometry());
    if (Command1[1]->isHidden()) {
        Command1[0]->setGeometry(0, textHeight, w, bh);
    } else {
        Command1[0]->setGeometry(0, textHeight, w / 2, bh);
        Command1[1]->setGeometry(w / 2, textHeight, w - w / 2, bh);
    }
}

void frmStatus::Form_Load() {
    setWindowTitle(QStringLiteral("Подождите немного..."));
    resize(scaled(kWidth), scaled(kHeight));
    txtStatus->setReadOnly(true);
    Command1[0]->setText(QStringLiteral("OK"));
    Command1[1]->setText(QStringLiteral("Отменить отправку"));
    Command1[1]->setVisible(bytTip >= 2 && bytTip <= 4);
    layoutControls(width(), height());
    txtStatus->setVisible(!blnGrid);
    fgStatus->setVisible(blnGrid);
    if (blnGrid) {
        fgStatus->setColumnCount(2);
        fgStatus->setColumnWidth(0, fgStatus->width() * 18 / 100);
        fgStatus->setColumnWidth(1, fgStatus->width() * 78 / 100);
        QFont f = fgStatus->font();
        f.setBold(true);
        fgStatus->setFont(f);
    }
}

void frmStatus::Activate() {
    if (activated_) return;
    activated_ = true;
    try {
        if (blnSmallSize) {
            const QRect g = geometry();
            const int w = g.width() / 2;
            const int h = g.height() / 2;
            setGeometry(g.x() + w / 2, g.y() + h / 2, w, h);
            layoutControls(w, h);
        }
        Command1[0]->setEnabled(false);
        bytCommand = 0;
        switch (bytTip) {
            case 0: {
                QString text;
                Servis::FirstStartFindPrograms(text);
                txtStatus->setPlainText(toTextArea(text));
                break;
            }
            case 1: txtStatus->setPlainText(toTextArea(strTextStatus)); break;
            case 2:
            case 3:
            case 4:
                Command1[1]->show();
                layoutControls(width(), height());
                txtStatus->setPlainText(toTextArea(strTextStatus));
                if (bytTip >= 3) {
                    Command1[1]->setText(QStringLiteral("Отменить"));
                    txtStatus->setReadOnly(false);
                }
                if (bytTip == 4) Command1[0]->setText(QStringLiteral("Загрузить обновление"));
                break;
            default: break;
        }
        if (blnGrid) fillGrid();
    } catch (const std::exception&) {
        // Whatever failed, the window must still be closable.
    }
    setWindowTitle(FinishedTitle());
    Command1[0]->setEnabled(true);
}

QString frmStatus::FinishedTitle() const {
    if (!strCaption.isEmpty()) return strCaption;
    switch (bytTip) {
    case 0: return QStringLiteral("Первый запуск Вемора: программы для просмотра документов");
    case 4: return QStringLiteral("Обновление программы");
    default: return QStringLiteral("Вемора");
    }
}

void frmStatus::fillGrid() {
    fgStatus->setColumnCount(2);
    fgStatus->setRowCount(0);
    const QStringList lines = strTextStatus.split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        const int row = fgStatus->rowCount();
        fgStatus->insertRow(row);
        const QStringList cells = line.split(u'\t');
        for (int col = 0; col < 2; ++col) {
            auto* item = new QTableWidgetItem(col < cells.size() ? cells[col] : QString());
            item->setTextAlignment(col == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
            fgStatus->setItem(row, col, item);
        }
    }
    fgStatus->resizeColumnsToContents();
    // Equal neighbouring cells of a column are shown as one.
    for (int col = 0; col < 2; ++col) {
        int start = 0;
        for (int row = 1; row <= fgStatus->rowCount(); ++row) {
            const bool same = row < fgStatus->rowCount() &&
                              fgStatus->item(row, col)->text() == fgStatus->item(start, col)->text();
            if (same) continue;
            if (row - start > 1) fgStatus->setSpan(start, col, row - start, 1);
            start = row;
        }
    }
}

QString frmStatus::GridSelectionText() const {
    const QList<QTableWidgetSelectionRange> ranges = fgStatus->selectedRanges();
    int top = fgStatus->currentRow(), bottom = top, left = fgStatus->currentColumn(), right = left;
    if (!ranges.isEmpty()) {
        top = ranges.first().topRow();
        bottom = ranges.first().bottomRow();
        left = ranges.first().leftColumn();
        right = ranges.first().rightColumn();
    }
    if (top < 0 || left < 0) return QString();
    QStringList rows;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c) {
            const QTableWidgetItem* item = fgStatus->item(r, c);
            cells.append(item ? item->text() : QString());
        }
        rows.append(cells.join(u'\t'));
    }
    return rows.join(u'\r');
}

void frmStatus::CopyGridSelection() {
    QGuiApplication::clipboard()->setText(GridSelectionText());
    const QString caption = Command1[0]->text();
    Command1[0]->setText(QStringLiteral("Текст скопирован в буфер обмена"));
    QTimer::singleShot(1000, Command1[0], [button = Command1[0], caption] { button->setText(caption); });
}

void frmStatus::Command1_Click(int Index) {
    bytCommand = static_cast<quint8>(Index);
    strTextStatus = blnGrid ? GridSelectionText() : fromTextArea(txtStatus->toPlainText());
    blnGrid = false;
    blnSmallSize = false;
    activated_ = false;
    done(Index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void frmStatus::Show() {
    Form_Load();
    controls::ShowModal(*this);
}

void frmStatus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) Activate();
    });
}

void frmStatus::reject() {
    // Esc presses the second button when the window shows it.
    if (!Command1[1]->isHidden()) Command1_Click(1);
}

bool frmStatus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fgStatus && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
            CopyGridSelection();
            return true;
        }
    }
    if (watched == fgStatus->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        CopyGridSelection();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_frm_status.cpp"
