// The utilities window: controls, settings, the dispatcher and the run state (see frm_utilits.h).
// The macro frame is frm_utilits_macro.cpp.

#include "view/utilities/frm_utilits.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/frm_status.h"
#include "controls/modal.h"
#include "model/point/point_numbering.h"
#include "online/rosreestr.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "view/utilities/utilits_hooks.h"

namespace {

const QString kSection = QLatin1String(Utilits::kSection);

struct Utility {
    const char* code;
    QPushButton* frmUtilits::* button;
    const char* name;
    const char* caption;
    const char* tooltip;
};

// The thirteen operations in the panel's order.
const Utility kUtilities[] = {
    {Utilits::Code::Okrugl, &frmUtilits::cmdOkrugl, "cmdOkrugl", "Округление координат",
     "Координаты всех точек проекта будут округлены до точности, заданной в настройках программы"},
    {Utilits::Code::TochkiN_E, &frmUtilits::cmdTochkiN_E, "cmdTochkiN_E", "Перестроить контуры с Северо-западной точки, по часовой стрелке",
     "Порядок следования точек в контурах проекта будет изменен"},
    {Utilits::Code::AutoNum, &frmUtilits::cmdAutoNum, "cmdAutoNum", "Автонумерация точек",
     "Имена точек контуров проектах будут изменены в соответствии с указанными настройками"},
    {Utilits::Code::AutoNumPolygons, &frmUtilits::cmdAutoNumPolygons, "cmdAutoNumPolygons", "Автоматически переименовать контуры",
     "Имена контуров будут изменены для более точного соответствия обозначениям"},
    {Utilits::Code::AutoNumChasti, &frmUtilits::cmdAutoNumChasti, "cmdAutoNumChasti",
     "Автоматическое обозначение частей (сквозная нумерация для каждого участка)",
     "Обозначения частей в данных контура будут изменены. Имена контуров останутся прежними"},
    {Utilits::Code::CrossItself, &frmUtilits::cmdCrossItself, "cmdCrossItself", "Поиск самопересечений контуров",
     "Поиск ошибок конфигурации в контуре"},
    {Utilits::Code::Cross, &frmUtilits::cmdCross, "cmdCross", "Поиск взаимных пересечений контуров",
     "Поиск пересечений границ контуров между собой"},
    {Utilits::Code::Distance, &frmUtilits::cmdDistance, "cmdDistance", "Поиск точек контура расположенных друг от друга ближе чем:",
     "Поиск смежных точек в контурах, расположенных ближе указнного значения"},
    {Utilits::Code::DeleteLittle, &frmUtilits::cmdDeleteLittle, "cmdDeleteLittle", "Удалить контуры площадью менее чем:",
     "Из проекта будут удалены контуры, площадь которых меньше заданной"},
    {Utilits::Code::DeleteDouble, &frmUtilits::cmdDeleteDouble, "cmdDeleteDouble", "Удалить дубликаты контуров",
     "Будут удалены контуры, которые совпадают друг с другом по конфигурации и типу контура"},
    {Utilits::Code::Online, &frmUtilits::cmdOnline, "cmdOnline", "Проверка Онлайн",
     "Проверить данные проекта на соответствие сведениям публичной кадастровой карты"},
    {Utilits::Code::ChastiProtocol, &frmUtilits::cmdChastiProtocol, "cmdChastiProtocol",
     "Автоматически сформировать части для перераспределения (Бета)",
     "В проекте должны присутствовать контуры образуемых и исходных (прекращающих существование) участков"},
    {Utilits::Code::DeleteFar, &frmUtilits::cmdDeleteFar, "cmdDeleteFar", "Удалить контуры, расположенные за пределами объекта работ",
     "Из проекта будут удалены контуры, расположенные за пределами объекта работ (на расстоянии больше 10м)"},
};

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A field's number, 0 when its text is none.
double FieldNumber(const QLineEdit* field) {
    double value = 0;
    return Servis::TryStrToDbl(field->text().trimmed(), value) ? value : 0;
}

}  // namespace

frmUtilits::frmUtilits(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmUtilits"));
    setWindowTitle(QStringLiteral("Утилиты"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildPanel();
    buildMacroFrame();

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFrameShape(QFrame::StyledPanel);
    lblStatus->setMinimumHeight(lblStatus->fontMetrics().height() + 8);

    // The Stop button takes the panel's place: both in one cell, the hidden panel keeping its size.
    cmdStop = new QPushButton(QStringLiteral("Прервать"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    cmdStop->setAutoDefault(false);
    cmdStop->hide();
    QSizePolicy keep = picFrame->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    picFrame->setSizePolicy(keep);
    auto* panelCell = new QGridLayout;
    panelCell->setContentsMargins(0, 0, 0, 0);
    panelCell->addWidget(picFrame, 0, 0);
    panelCell->addWidget(cmdStop, 0, 0);
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });

    auto* columns = new QHBoxLayout;
    columns->addLayout(panelCell, 3);
    columns->addWidget(Frame2, 2);
    auto* root = new QVBoxLayout(this);
    root->addLayout(columns, 1);
    root->addWidget(lblStatus);
}

frmUtilits::~frmUtilits() {
    // A field left with the focus keeps what was typed; no focus event reaches a half-destroyed field.
    for (QLineEdit* field : {txtDist, txtLittle}) {
        if (field->hasFocus()) storeField(field);
        field->removeEventFilter(this);
    }
}

void frmUtilits::storeField(const QLineEdit* field) {
    tavXML::SaveSettingXML(kSection, field == txtDist ? QStringLiteral("Distance") : QStringLiteral("Little"),
                           field->text());
}

void frmUtilits::buildPanel() {
    picFrame = new QWidget(this);
    picFrame->setObjectName(QStringLiteral("picFrame"));
    for (const Utility& u : kUtilities) {
        auto* b = new QPushButton(U(u.caption), picFrame);
        b->setObjectName(QString::fromLatin1(u.name));
        b->setToolTip(U(u.tooltip));
        b->setProperty("Tag", QString::fromLatin1(u.code));
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
        this->*(u.button) = b;
        utilityButtons_.append(b);
        connect(b, &QPushButton::clicked, this, [this, b] { RunUtilit(b->property("Tag").toString(), false); });
    }
    // The online check waits for an address of the online services.
    if (!online::rosreestr().ChecksAvailable()) {
        cmdOnline->setEnabled(false);
        cmdOnline->setToolTip(cmdOnline->toolTip() + QLatin1Char('\n') + online::MissingAddressTip(QStringLiteral("strPKKurl")));
    }

    const auto check = [this](QCheckBox*& box, const char* name, const char* caption, const char* tip, const char* key) {
        box = new QCheckBox(U(caption), picFrame);
        box->setObjectName(QString::fromLatin1(name));
        if (*tip) box->setToolTip(U(tip));
        const QString k = QString::fromLatin1(key);
        connect(box, &QCheckBox::clicked, this, [k](bool on) {
            tavXML::SaveSettingXML(kSection, k, on ? QStringLiteral("1") : QStringLiteral("0"));
        });
    };
    check(chkNaklad, "chkNaklad", "Искать также наложения участков",
          "Если опция установлена, помимо пересечений будет произведен поиск полного наложения участков друг на друга",
          "Naklad");
    check(chkDist, "chkDist", "Удалять лишние точки", "", "DistanceDelete");
    check(chkUtrPointName, "chkUtrPointName", "Точки прекращающих существование контуров",
          "Если опция установлена, номера точек прекращающих существование контуров также будут участвовать в "
          "автонумерации",
          "UtrPointName");
    check(chkConstructionPointName, "chkConstructionPointName", "Одинаковые номера смежных точек сооружения",
          "Если опция установлена, смежным точкам многоконтурных сооружений  будут присвоены одинаковые номера (не "
          "рекомендуется)",
          "ConstructionPointName");

    const char* const optCaptions[] = {"Новые точки", "Все точки (сквозная)", "Все точки (раздельная)"};
    const char* const optTips[] = {"Автонумерация будет применена только к новым точкам",
                                   "Автонумерация будет применена ко всем точкам подряд",
                                   "Автонумерация будет применена раздельно к новым и учтенным точкам"};
    for (int i = 0; i < 3; ++i) {
        optAutoNum[i] = new QRadioButton(U(optCaptions[i]), picFrame);
        optAutoNum[i]->setObjectName(QStringLiteral("optAutoNum(%1)").arg(i));
        optAutoNum[i]->setToolTip(U(optTips[i]));
        connect(optAutoNum[i], &QRadioButton::clicked, this, [this] {
            const QList<QAbstractButton*> options(optAutoNum.begin(), optAutoNum.end());
            tavXML::SaveSettingXML(kSection, QStringLiteral("AutoNum"), QString::number(Servis::GetCheckedIndex(options)));
        });
    }

    // Numbers with either decimal separator; the field is stored when it loses the focus.
    const auto number = [this](QLineEdit*& field, const char* name, int width) {
        field = new QLineEdit(picFrame);
        field->setObjectName(QString::fromLatin1(name));
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,9}([.,]\\d{0,6})?")), field));
        field->setMaximumWidth(width);
        field->setAlignment(Qt::AlignRight);
        field->installEventFilter(this);
    };
    number(txtDist, "txtDist", 60);
    number(txtLittle, "txtLittle", 80);

    auto* grid = new QGridLayout(picFrame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(0, 1);
    int row = 0;
    const auto full = [&](QWidget* w) { grid->addWidget(w, row++, 0, 1, 3); };
    const auto indented = [&](QWidget* w) {
        auto* line = new QHBoxLayout;
        line->addSpacing(20);
        line->addWidget(w, 1);
        grid->addLayout(line, row++, 0, 1, 3);
    };
    const auto valued = [&](QPushButton* b, QLineEdit* field, const QString& unit) {
        grid->addWidget(b, row, 0);
        grid->addWidget(field, row, 1);
        auto* label = new QLabel(unit, picFrame);
        grid->addWidget(label, row++, 2);
    };
    full(cmdOkrugl);
    full(cmdTochkiN_E);
    full(cmdAutoNum);
    for (auto* o : optAutoNum) indented(o);
    indented(chkUtrPointName);
    indented(chkConstructionPointName);
    full(cmdAutoNumPolygons);
    full(cmdAutoNumChasti);
    full(cmdCrossItself);
    full(cmdCross);
    indented(chkNaklad);
    valued(cmdDistance, txtDist, QStringLiteral("см."));
    indented(chkDist);
    valued(cmdDeleteLittle, txtLittle, QStringLiteral("кв.м."));
    full(cmdDeleteDouble);
    full(cmdDeleteFar);
    full(cmdChastiProtocol);
    full(cmdOnline);
    grid->setRowStretch(row, 1);
}

int frmUtilits::Show() {
    Form_Load();
    return controls::ShowModal(*this);
}

void frmUtilits::Form_Load() {
    Servis::ScaleForm(this);
    loadSettings();
    LoadMacro();
    Servis::ProgressEnd();
}

// Each key on its own: a stored value that does not read takes its default.
void frmUtilits::loadSettings() {
    const Utilits::UtilitsOptions o = Utilits::UtilitsOptions::Read();
    optAutoNum[o.bytAutoNum <= 2 ? o.bytAutoNum : 0]->setChecked(true);
    chkNaklad->setChecked(o.blnNaklad);
    chkUtrPointName->setChecked(o.blnUtrPointName);
    chkConstructionPointName->setChecked(o.blnConstructionPointName);
    chkDist->setChecked(o.blnDistanceDelete);
    txtDist->setText(Servis::NumText(o.dblDistance));
    txtLittle->setText(Servis::NumText(o.dblLittle));
}

bool frmUtilits::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == fgMacro->viewport() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex cell = fgMacro->indexAt(mouse->position().toPoint());
        if (cell.isValid() && cell.column() == 1) {
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) MacroBoxPressed(cell.row());
            if (type == QEvent::MouseButtonRelease && mouse->button() != Qt::MiddleButton)
                MacroBoxReleased(cell.row(), mouse->button() == Qt::RightButton);
        }
    }
    if (event->type() == QEvent::FocusOut && (watched == txtDist || watched == txtLittle))
        storeField(static_cast<QLineEdit*>(watched));
    return QDialog::eventFilter(watched, event);
}

void frmUtilits::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) Form_Activate();
    });
}

void frmUtilits::Form_Activate() {
    if (bytStatus != 1) return;
    bytStatus = 0;
    RunCrossChecks();
    close();
}

void frmUtilits::RunCrossChecks() {
    RunUtilit(QLatin1String(Utilits::Code::CrossItself), false);
    if (!closePending_) RunUtilit(QLatin1String(Utilits::Code::Cross), false);
}

Utilits::UtilitsOptions frmUtilits::CurrentOptions() const {
    Utilits::UtilitsOptions o;
    const QList<QAbstractButton*> options(optAutoNum.begin(), optAutoNum.end());
    o.bytAutoNum = static_cast<quint8>(Servis::GetCheckedIndex(options));
    o.blnNaklad = chkNaklad->isChecked();
    o.blnUtrPointName = chkUtrPointName->isChecked();
    o.blnConstructionPointName = chkConstructionPointName->isChecked();
    o.blnDistanceDelete = chkDist->isChecked();
    o.dblDistance = FieldNumber(txtDist);
    o.dblLittle = FieldNumber(txtLittle);
    return o;
}

bool frmUtilits::RunUtilit(const QString& code, bool silent) {
    if (inOperation_) return false;
    inOperation_ = true;
    enterBusy();
    try {
        runOperation(code, silent);
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    } catch (const std::bad_alloc&) {
        platform::MsgBox(QStringLiteral("Недостаточно памяти"));
    } catch (const std::exception& e) {
        platform::MsgBox(QString::fromLocal8Bit(e.what()));
    }
    leaveBusy();
    inOperation_ = false;
    return true;
}

void frmUtilits::runOperation(const QString& code, bool silent) {
    namespace C = Utilits::Code;
    const Utilits::Hooks& h = Utilits::hooks();
    const auto call = [silent](const std::function<void(bool)>& f) {
        if (f) f(silent);
    };
    if (code == QLatin1String(C::Okrugl)) {
        call(h.ToolsOkrugl);
    } else if (code == QLatin1String(C::TochkiN_E)) {
        call(h.ToolsTochkiN_E);
    } else if (code == QLatin1String(C::AutoNum)) {
        Servis::AutoNumPoints(silent);
    } else if (code == QLatin1String(C::AutoNumPolygons)) {
        call(h.ToolsAutoNumPolygons);
    } else if (code == QLatin1String(C::AutoNumChasti)) {
        Utilits::AutoNumChasti(*this);
    } else if (code == QLatin1String(C::CrossItself)) {
        Utilits::SearchCrossItself(*this);
    } else if (code == QLatin1String(C::Cross)) {
        Utilits::SearchCross(CurrentOptions(), *this);
    } else if (code == QLatin1String(C::Distance)) {
        Utilits::SearchDistance(CurrentOptions(), *this);
    } else if (code == QLatin1String(C::DeleteLittle)) {
        Utilits::DeleteLittle(silent, CurrentOptions(), *this);
    } else if (code == QLatin1String(C::DeleteDouble)) {
        Utilits::DeleteDouble(silent, nullptr, true, *this);
    } else if (code == QLatin1String(C::ChastiProtocol)) {
        Utilits::ChastiProtocol(*this);
    } else if (code == QLatin1String(C::DeleteFar)) {
        Utilits::DeleteFar(silent, *this);
    } else if (code == QLatin1String(C::Online)) {
        CheckOnline();
    }
}

// The project against the registry's online data on a client of its own; the check shows its
// remarks itself, Stop ends it at its next test of the flag.
void frmUtilits::CheckOnline() {
    SetStatus(QStringLiteral("Онлайн-проверка..."));
    SetRunState(true);
    Servis::startup().blnStop = false;
    QString status;
    const bool clean = online::NewRosreestr()->CheckAllProject(true, status, lblStatus);
    SetStatus(QStringLiteral("Онлайн-проверка проекта ") +
              (Servis::startup().blnStop ? QStringLiteral("прервана") : QStringLiteral("завершена")) +
              (clean ? QStringLiteral(". Ошибок не обнаружено") : QStringLiteral(". Найдены ошибки")));
}

// Every way out of an operation, an error included, brings the window back to idle: the panel
// in place, the progress bar hidden and the stop flag clear for the next long loop.
void frmUtilits::enterBusy() {
    ++busy_;
    Frame2->setEnabled(false);
    picFrame->setEnabled(false);
}

void frmUtilits::leaveBusy() {
    if (running_) SetRunState(false);
    Servis::ProgressEnd();
    Servis::startup().blnStop = false;
    if (--busy_ > 0) return;
    Frame2->setEnabled(true);
    picFrame->setEnabled(true);
    if (closePending_) QTimer::singleShot(0, this, [this] { close(); });
}

void frmUtilits::SetRunState(bool running) {
    running_ = running;
    picFrame->setVisible(!running);
    cmdStop->setVisible(running);
}

// The loop leaves at its next test of the flag.
void frmUtilits::cmdStop_Click() {
    Servis::startup().blnStop = true;
    SetRunState(false);
}

void frmUtilits::SetStatus(const QString& text) { lblStatus->setText(text); }

void frmUtilits::ContoursChanged() {
    if (Utilits::hooks().fgKontur_Update) Utilits::hooks().fgKontur_Update();
}

void frmUtilits::ShowZamech(const QString& remarks) {
    if (remarks.isEmpty()) return;
    frmStatus status(this, 1);
    status.bytTip = 1;
    status.strTextStatus = remarks;
    status.strCaption = QStringLiteral("Замечания");
    status.Show();
}

void frmUtilits::closeEvent(QCloseEvent* event) {
    if (IsBusy()) {
        // The loop still uses the window: stop it and close once it has left.
        closePending_ = true;
        cmdStop_Click();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmUtilits::reject() {
    if (IsBusy()) {
        closePending_ = true;
        cmdStop_Click();
        return;
    }
    QDialog::reject();
}

#include "moc_frm_utilits.cpp"
