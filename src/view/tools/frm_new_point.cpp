// The new-point dialog (see frm_new_point.h).

#include "view/tools/frm_new_point.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "controls/form_utils.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "model/point/point.h"
#include "model/point/point_numbering.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "platform/ui.h"

namespace {

// The words of the two fields in the messages, by mode.
QString FieldWord(bool taped, bool first) {
    if (taped) return first ? QStringLiteral("расстояния") : QStringLiteral("угла");
    return first ? QStringLiteral("координаты X") : QStringLiteral("координаты Y");
}

void Refuse(const QString& text) { platform::MsgBox(text, platform::vbCritical); }

}  // namespace

frmNewPoint::frmNewPoint(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNewPoint"));
    setWindowTitle(QStringLiteral("Создать точку"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout;
    Label3 = new QLabel(QStringLiteral("Имя:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    cmdName = new QPushButton(QStringLiteral("..."), this);
    cmdName->setObjectName(QStringLiteral("cmdName"));
    cmdName->setFixedWidth(25);
    cmdName->setAutoDefault(false);
    lblX = new QLabel(QStringLiteral("X:"), this);
    lblX->setObjectName(QStringLiteral("lblX"));
    txtX = new QLineEdit(this);
    txtX->setObjectName(QStringLiteral("txtX"));
    lblY = new QLabel(QStringLiteral("Y:"), this);
    lblY->setObjectName(QStringLiteral("lblY"));
    txtY = new QLineEdit(this);
    txtY->setObjectName(QStringLiteral("txtY"));
    for (QLabel* l : {Label3, lblX, lblY}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(cmdName, 0, 2);
    grid->addWidget(lblX, 1, 0);
    grid->addWidget(txtX, 1, 1, 1, 2);
    grid->addWidget(lblY, 2, 0);
    grid->addWidget(txtY, 2, 1, 1, 2);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(buttons);
    setFixedWidth(220);
    connect(cmdName, &QPushButton::clicked, this, [this] { cmdName_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(this, &QDialog::finished, this, [this] {
        bytStatus = 0;
        names_.reset();
    });
}

int frmNewPoint::Show() {
    if (!Servis::RunCommand([this] { Form_Load(); })) return QDialog::Rejected;
    return controls::ShowModal(*this);
}

void frmNewPoint::Form_Load() {
    Servis::ScaleForm(this);
    txtX->setText(Servis::NumText(dblX));
    txtY->setText(Servis::NumText(dblY));
    SuggestName();
    if (bytStatus == 1) {
        lblX->setText(QStringLiteral("Расстояние"));
        lblY->setText(QStringLiteral("Угол"));
    }
}

void frmNewPoint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void frmNewPoint::Form_Activate() {
    if (bytStatus != 1) return;
    txtX->selectAll();
    txtX->setFocus();
}

void frmNewPoint::SuggestName() {
    double n = 0;
    qint32 counter = 0;
    if (Servis::TryStrToDbl(txtName->text().trimmed(), n) && !txtName->text().trimmed().isEmpty() && std::fabs(n) < 2e9)
        counter = static_cast<qint32>(std::nearbyint(n));
    txtName->setText(QString::number(Servis::NextFreePointNumber(names_, counter)));
    txtName->selectAll();
}

void frmNewPoint::cmdName_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        SuggestName();
    } catch (const AppError& e) {
        QApplication::restoreOverrideCursor();
        platform::MsgBox(e.description());
        return;
    }
    QApplication::restoreOverrideCursor();
    txtName->setFocus();
}

bool frmNewPoint::cmdOK_Click() {
    const bool taped = bytStatus == 1;
    // The point is new: its name is shown with the prefix "н", so a typed "н1" is the point 1
    // (kept, it would read "нн1" in the neighbours and the documents).
    QString name = txtName->text();
    if (name.trimmed().size() > 1 && name.trimmed().startsWith(QStringLiteral("н"), Qt::CaseInsensitive))
        name = name.trimmed().mid(1);
    if (name.trimmed().isEmpty()) {
        Refuse(QStringLiteral("Введите имя точки"));
        return false;
    }
    const QString texts[2] = {txtX->text().trimmed(), txtY->text().trimmed()};
    for (int k = 0; k < 2; ++k)
        if (texts[k].isEmpty()) {
            Refuse(QStringLiteral("Введите значение ") + FieldWord(taped, k == 0));
            return false;
        }
    double values[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
        if (!Servis::TryStrToDbl(texts[k], values[k])) {
            Refuse(QStringLiteral("Значение ") + FieldWord(taped, k == 0) + QStringLiteral(" не число"));
            return false;
        }
    // A value no survey can have (the coordinates, or a distance that would put the point there).
    for (int k = 0; k < 2; ++k)
        if (!(std::fabs(values[k]) <= tavTochka::kMaxCoordinate) && (k == 0 || !taped)) {
            Refuse(QStringLiteral("Значение ") + FieldWord(taped, k == 0) + QStringLiteral(" вне допустимого диапазона"));
            return false;
        }
    if (!names_) {
        qint32 counter = 0;
        Servis::NextFreePointNumber(names_, counter);
    }
    if (names_->Exists(name) &&
        platform::MsgBox(QStringLiteral("Имя уже присутствует в проекте. Продолжить?"), platform::vbYesNo + platform::vbExclamation,
                         QStringLiteral("Совпадение имен")) != platform::vbYes)
        return false;
    try {
        dblX = values[0];
        dblY = values[1];
        auto& pr = Servis::project();
        if (!pr.PolAc) pr.PolAc = std::make_shared<tavPolygon>();
        double X = dblX, Y = dblY;
        if (taped) {
            if (!Tochka1 || !Tochka2) Servis::Raise(Err::ObjectNotSet);
            double a = Zadachi::RasstDirr(*Tochka2, *Tochka1, false) + dblY;
            const auto P = Zadachi::PolarTochka(*Tochka2, a, dblX);
            X = P->X;
            Y = P->Y;
        }
        controls::mainWindow().AddUndo(3, 22);
        if (taped && Tochka4) {
            Tochka4->X = X;
            Tochka4->Y = Y;
        }
        pr.PolAc->AddTochka(name, X, Y, true, QStringLiteral("-"), QStringLiteral("-"), 0, QString(), QString(),
                            tavTochka::kNoHeight, tavTochka::kNoHeight, QString(), false, 0, 0, nullptr);
        controls::mainWindow().fgSelectedZap();
        pr.PolAc->KalkMaxMin(false);
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
        return false;
    }
    accept();
    return true;
}

void frmNewPoint::cmdCancel_Click() { reject(); }

#include "moc_frm_new_point.cpp"
