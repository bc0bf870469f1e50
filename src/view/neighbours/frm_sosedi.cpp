// The neighbours editor's window: layout, loading, the switches, the selection handler, the
// neighbours table, the fields and OK (see the header).

#include "view/neighbours/frm_sosedi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "common/dates.h"
#include "common/engineers.h"
#include "common/error.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "common/validators.h"
#include "controls/form_utils.h"
#include "controls/frm_status.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smeg_meeting.h"
#include "platform/ui.h"
#include "platform/user_settings.h"
#include "settings/setting_file.h"
#include "view/reflists/frm_grid.h"

namespace Sosedi {

class SmegCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> DropDown;
    void showPopup() override {
        if (DropDown) DropDown();
        QComboBox::showPopup();
    }
};

}  // namespace Sosedi

namespace {

const QString kSmegSection = QStringLiteral("Smeg");
const QString kUserSection = QStringLiteral("Settings");
const QString kCaption = QStringLiteral("Данные о смежных земельных участках");

// The field combo of each frequent list (index 1 has none).
const char* const kSmegListCombos[8] = {"cboAdresUch", nullptr, "cboPropiska", "cboUdost",
                                        "cboDov",      "cboIzvSposob", "cboVidPrava", "cboEmail"};

QString UserSetting(const QString& key) {
    return platform::GetSetting(platform::userStoreAppName(), kUserSection, key, QStringLiteral("0"));
}

}  // namespace

frmSosedi::frmSosedi(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSosedi"));
    setWindowTitle(kCaption);
    BuildControls();
    state_.SetView(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const bool in = now && (now == tavFG || tavFG->isAncestorOf(now));
        if (in && !blnFgFocus_) tavFG_GotFocus();
        if (!in && blnFgFocus_) tavFG_LostFocus();
    });
}

frmSosedi::~frmSosedi() {
    // The children go after this part of the dialog: their focus changes must not reach it.
    disconnect(qApp, nullptr, this, nullptr);
    state_.SetView(nullptr);
}

QString frmSosedi::DefaultSmegList(int index) {
    switch (index) {
        case 3:
            return QStringLiteral("паспорт № ,дата выдачи  , выдан , КП\rводительское удостоверение № , дата выдачи ");
        case 4:
            return QStringLiteral("Доверенность № , от ");
        case 5:
            return QStringLiteral(
                "извещение вручено под расписку\r"
                "извещение направлено почтовым отправлением с уведомлением\r"
                "извещение опубликовано в порядке, предусмотренном частью 8 статьи 39 Закона. Газета "
                "'Наименование газеты' № от \r"
                "Согласовано в индивидуальном порядке");
        case 6:
            return QStringLiteral(
                "Собственность\rПостоянное (бессрочное) пользование\rПожизненное наследуемое владение\r"
                "Ограниченное пользование чужими земельными участками (сервитут)\rАренда земельных участков\r"
                "Безвозмездное срочное пользование");
        case 7:
            return QStringLiteral("sosed@example.org");
        default:
            return QString();
    }
}

QString frmSosedi::DefaultNotPresent() { return QStringLiteral("При согласовании границ не присутствовал."); }

// ---- building ---------------------------------------------------------------------------------------

void frmSosedi::BuildControls() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    tableArea_ = new QWidget(this);
    auto* tableBox = new QVBoxLayout(tableArea_);
    tableBox->setContentsMargins(0, 0, 0, 0);
    tavFG = new tavGrid(tableArea_);
    tavFG->setObjectName(QStringLiteral("tavFG"));
    tavFG->setMinimumHeight(130);
    tableBox->addWidget(tavFG, 1);
    fraIzv = qobject_cast<QGroupBox*>(BuildMeeting());
    tableBox->addWidget(fraIzv);
    root->addWidget(tableArea_, 1);

    auto* switches = new QHBoxLayout();
    cmdAutoFind = new QPushButton(QStringLiteral("A"), this);
    cmdAutoFind->setObjectName(QStringLiteral("cmdAutoFind"));
    cmdAutoFind->setFixedSize(28, 28);
    cmdAutoFind->setToolTip(QStringLiteral("Найти смежные участки"));
    cmdAutoFind->setAutoDefault(false);
    connect(cmdAutoFind, &QPushButton::clicked, this, [this] { cmdAutoFind_Click(); });
    chkSmegCurrent = new QCheckBox(QStringLiteral("Редактировать данные смежников"), this);
    chkSmegCurrent->setObjectName(QStringLiteral("chkSmegCurrent"));
    chkIzv = new QCheckBox(QStringLiteral("Редактировать данные собрания"), this);
    chkIzv->setObjectName(QStringLiteral("chkIzv"));
    switches->addWidget(cmdAutoFind);
    switches->addWidget(chkSmegCurrent, 1);
    switches->addWidget(chkIzv, 1);
    root->addLayout(switches);
    connect(chkSmegCurrent, &QCheckBox::clicked, this, [this] { chkSmegCurrent_Click(); });
    connect(chkIzv, &QCheckBox::clicked, this, [this] { chkIzv_Click(); });

    listArea_ = BuildList();
    root->addWidget(listArea_);
    fraSmeg = BuildNeighbour();
    root->addWidget(fraSmeg);
    picButtons = BuildButtons();
    root->addWidget(picButtons);

    txtUnvisible = new QLineEdit(this);
    txtUnvisible->setObjectName(QStringLiteral("txtUnvisible"));
    txtUnvisible->setVisible(false);

    mnuLstSmeg = new QMenu(this);
    mnuLstSmeg->setObjectName(QStringLiteral("mnuLstSmeg"));
    mnuLstSmegCopy = mnuLstSmeg->addAction(QStringLiteral("Копировать"));
    mnuLstSmegCopy->setObjectName(QStringLiteral("mnuLstSmegCopy"));
    mnuLstSmegPaste = mnuLstSmeg->addAction(QStringLiteral("Вставить"));
    mnuLstSmegPaste->setObjectName(QStringLiteral("mnuLstSmegPaste"));
    mnuLstSmeg->addSeparator();
    mnuLstSmegCopyToTable = mnuLstSmeg->addAction(QStringLiteral("Копировать текст для верхней таблицы"));
    mnuLstSmegCopyToTable->setObjectName(QStringLiteral("mnuLstSmegCopyToTable"));
    mnuLstSmegToIshod = mnuLstSmeg->addAction(QStringLiteral("Добавить документы о правах в исходные документы проекта"));
    mnuLstSmegToIshod->setObjectName(QStringLiteral("mnuLstSmegToIshod"));
    connect(mnuLstSmegCopy, &QAction::triggered, this, [this] { mnuLstSmegCopy_Click(); });
    connect(mnuLstSmegPaste, &QAction::triggered, this, [this] { mnuLstSmegPaste_Click(); });
    connect(mnuLstSmegCopyToTable, &QAction::triggered, this, [this] { mnuLstSmegCopyToTable_Click(); });
    connect(mnuLstSmegToIshod, &QAction::triggered, this, [this] { mnuLstSmegToIshod_Click(); });

    mnu = new QMenu(QStringLiteral("Список"), this);
    mnu->setObjectName(QStringLiteral("mnu"));
    for (int k = 1; k <= 25; ++k) {
        mnuList[k] = mnu->addAction(QString::number(k));
        mnuList[k]->setObjectName(QStringLiteral("mnuList(%1)").arg(k));
        mnuList[k]->setVisible(k == 1);
        connect(mnuList[k], &QAction::triggered, this, [this, k] { mnuList_Click(k); });
    }

    connect(tavFG, &GridControl::BeforeChange, this, [this] { state_.TableBeforeChange(); });
    connect(tavFG, &GridControl::Click, this,
            [this](quint8 col, qint32 row, qint16 button, float, float) { tavFG_Click(col, row, button); });
    resize(660, 700);
}

QWidget* frmSosedi::BuildMeeting() {
    auto* box = new QGroupBox(QStringLiteral("Собрание по поводу согласования:"), this);
    box->setObjectName(QStringLiteral("fraIzv"));
    auto* g = new QGridLayout(box);
    g->setContentsMargins(4, 4, 4, 4);
    const auto label = [&](const QString& name, const QString& text, int row, int col) {
        auto* l = new QLabel(text, box);
        l->setObjectName(name);
        g->addWidget(l, row, col);
    };
    const auto combo = [&](const QString& name, const QString& tip) {
        auto* c = new Sosedi::SmegCombo(box);
        c->setObjectName(name);
        c->setEditable(true);
        c->setToolTip(tip);
        c->DropDown = [this, name] { Field_DropDown(name); };
        focusNames_.insert(c->lineEdit(), name);
        c->lineEdit()->installEventFilter(this);
        connect(c, &QComboBox::editTextChanged, this, [this, name] { MeetingChanged(name); });
        connect(c, &QComboBox::activated, this, [this, name] { MeetingChanged(name); });
        return c;
    };
    const auto date = [&](const QString& name, const QString& tip) {
        auto* t = new tavText(box);
        t->setObjectName(name);
        t->setTextType(1);
        t->setToolTip(tip);
        focusNames_.insert(t->txt, name);
        t->txt->installEventFilter(this);
        connect(t, &tavText::Change, this, [this, name] { MeetingChanged(name); });
        return t;
    };
    label(QStringLiteral("lblMesto"), QStringLiteral("Место"), 0, 0);
    cboMesto = combo(QStringLiteral("cboMesto"), QStringLiteral("Место проведения собрания по поводу согласования"));
    g->addWidget(cboMesto, 0, 1, 1, 5);
    label(QStringLiteral("lblDateSobr"), QStringLiteral("Дата"), 1, 0);
    txtDateSobr = date(QStringLiteral("txtDateSobr"), QStringLiteral("Дата проведения собрания по поводу согласования"));
    g->addWidget(txtDateSobr, 1, 1);
    label(QStringLiteral("lblTime"), QStringLiteral("Время"), 1, 2);
    cboTime = combo(QStringLiteral("cboTime"), QStringLiteral("Время проведения собрания по поводу согласования"));
    for (const char* t : {"9:00", "9:30", "10:00", "10:30", "11:00", "11:30", "12:00", "12:30", "13:00", "13:30", "14:00"})
        cboTime->addItem(QString::fromLatin1(t));
    cboTime->setCurrentIndex(-1);
    g->addWidget(cboTime, 1, 3);
    label(QStringLiteral("lblVozrS"), QStringLiteral("Возражения принимаются с"), 2, 0);
    txtDateVozrS = date(QStringLiteral("txtDateVozrS"), QStringLiteral("Дата начала принятий возражений по проекту межевого плана"));
    g->addWidget(txtDateVozrS, 2, 1);
    label(QStringLiteral("lblVozrPo"), QStringLiteral("по"), 2, 2);
    txtDateVozrPo = date(QStringLiteral("txtDateVozrPo"), QStringLiteral("Дата окончания принятий возражений по проекту межевого плана"));
    g->addWidget(txtDateVozrPo, 2, 3);
    label(QStringLiteral("lblOpis"), QStringLiteral("Описание смежных зем.участков"), 3, 0);
    txtOpis = new QPlainTextEdit(box);
    txtOpis->setObjectName(QStringLiteral("txtOpis"));
    txtOpis->setToolTip(QStringLiteral("Описание смежных земельных участков"));
    txtOpis->setMaximumHeight(60);
    focusNames_.insert(txtOpis, QStringLiteral("txtOpis"));
    txtOpis->installEventFilter(this);
    connect(txtOpis, &QPlainTextEdit::textChanged, this, [this] { MeetingChanged(QStringLiteral("txtOpis")); });
    g->addWidget(txtOpis, 3, 1, 1, 5);
    const auto button = [&](const QString& name, const QString& text, const QString& tip, int col) {
        auto* b = new QPushButton(text, box);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        g->addWidget(b, 1 + col / 2, 4 + col % 2);
        return b;
    };
    cmdIzvCopy = button(QStringLiteral("cmdIzvCopy"), QStringLiteral("Копировать"), QStringLiteral("Копировать данные собрания"), 0);
    cmdIzvPaste = button(QStringLiteral("cmdIzvPaste"), QStringLiteral("Вставить"), QStringLiteral("Вставить данные собрания"), 1);
    cmdUpdateOpis = button(QStringLiteral("cmdUpdateOpis"), QStringLiteral("Описание"),
                           QStringLiteral("Обновить описание смежных земельных участков"), 2);
    cmdIzvPrint = button(QStringLiteral("cmdIzvPrint"), QStringLiteral("Публикация"), QStringLiteral("Печать публикации"), 3);
    connect(cmdIzvCopy, &QPushButton::clicked, this, [this] { cmdIzvCopy_Click(); });
    connect(cmdIzvPaste, &QPushButton::clicked, this, [this] { cmdIzvPaste_Click(); });
    connect(cmdUpdateOpis, &QPushButton::clicked, this, [this] { cmdUpdateOpis_Click(); });
    connect(cmdIzvPrint, &QPushButton::clicked, this, [this] { cmdIzvPrint_Click(); });
    return box;
}

QWidget* frmSosedi::BuildList() {
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    lstSmeg = new QListWidget(area);
    lstSmeg->setObjectName(QStringLiteral("lstSmeg"));
    lstSmeg->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstSmeg->setMinimumHeight(110);
    lstSmeg->setMaximumHeight(140);
    lstSmeg->viewport()->installEventFilter(this);
    connect(lstSmeg, &QListWidget::itemSelectionChanged, this, [this] {
        ListSelectionFromWidget();
        lstSmeg_Click();
    });
    row->addWidget(lstSmeg, 1);
    auto* buttons = new QGridLayout();
    const auto button = [&](const QString& name, const QString& text, const QString& tip, int r, int c) {
        auto* b = new QPushButton(text, area);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        b->setFixedSize(30, 28);
        buttons->addWidget(b, r, c);
        return b;
    };
    cmdAdd = button(QStringLiteral("cmdAdd"), QStringLiteral("+"), QStringLiteral("Добавить смежный земельный участок"), 0, 0);
    cmdDel = button(QStringLiteral("cmdDel"), QStringLiteral("−"), QStringLiteral("Удалить выбранные земельные участки"), 0, 1);
    cmdClear = button(QStringLiteral("cmdClear"), QStringLiteral("×"),
                      QStringLiteral("Удалить из списка смежников, не выбранных в верхней таблице"), 0, 2);
    cmdCopyTo = button(QStringLiteral("cmdCopyTo"), QStringLiteral("⇄"), QStringLiteral("Скопировать выбранные земельные участки в архив"), 1, 0);
    cmdPrint = button(QStringLiteral("cmdPrint"), QStringLiteral("П"), QStringLiteral("Печать извещения выбранным смежникам"), 1, 1);
    cmdUp = button(QStringLiteral("cmdUp"), QStringLiteral("↑"), QStringLiteral("Вверх по списку"), 2, 0);
    cmdDown = button(QStringLiteral("cmdDown"), QStringLiteral("↓"), QStringLiteral("Вниз по списку"), 2, 1);
    cmdFind = button(QStringLiteral("cmdFind"), QStringLiteral("?"), QStringLiteral("Найти смежника в списке"), 2, 2);
    cmdPrint->setEnabled(false);
    chkArj = new QCheckBox(QStringLiteral("Архив"), area);
    chkArj->setObjectName(QStringLiteral("chkArj"));
    chkArj->setToolTip(QStringLiteral("Перейти в архив смежных земельных участков"));
    buttons->addWidget(chkArj, 3, 0, 1, 3);
    buttons->setRowStretch(4, 1);
    row->addLayout(buttons);
    // Add, the moves and the paste end silently on an error; the others show it.
    const auto silent = [](const std::function<void()>& command) {
        try {
            command();
        } catch (const AppError&) {
        }
    };
    connect(cmdAdd, &QPushButton::clicked, this, [this, silent] {
        silent([this] {
            state_.cmdAdd();
            txtName->setFocus();
            txtName->selectAll();
        });
    });
    connect(cmdDel, &QPushButton::clicked, this, [this] { Servis::RunCommand([this] { state_.cmdDel(); }); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { Servis::RunCommand([this] { state_.cmdClear(tavFG->Clip2()); }); });
    connect(cmdCopyTo, &QPushButton::clicked, this, [this] { Servis::RunCommand([this] { state_.cmdCopyTo(); }); });
    connect(cmdUp, &QPushButton::clicked, this, [this, silent] { silent([this] { state_.cmdUp(); }); });
    connect(cmdDown, &QPushButton::clicked, this, [this, silent] { silent([this] { state_.cmdDown(); }); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(chkArj, &QCheckBox::clicked, this, [this] { chkArj_Click(); });
    return area;
}

QGroupBox* frmSosedi::BuildNeighbour() {
    auto* box = new QGroupBox(QStringLiteral("Данные смежного земельного участка"), this);
    box->setObjectName(QStringLiteral("fraSmeg"));
    auto* g = new QGridLayout(box);
    g->setContentsMargins(4, 4, 4, 4);
    int row = 0;
    const auto label = [&](const QString& name, const QString& text) {
        auto* l = new QLabel(text, box);
        l->setObjectName(name);
        g->addWidget(l, row, 0);
        return l;
    };
    const auto text = [&](const QString& name, const QString& caption, const QString& tip) {
        label(QStringLiteral("lbl") + name.mid(3), caption);
        auto* t = new QLineEdit(box);
        t->setObjectName(name);
        t->setToolTip(tip);
        focusNames_.insert(t, name);
        t->installEventFilter(this);
        connect(t, &QLineEdit::textChanged, this, [this, name] { FieldChanged(name); });
        g->addWidget(t, row++, 1, 1, 2);
        return t;
    };
    const auto combo = [&](const QString& name, QLabel* l, const QString& caption, const QString& tip, int list,
                           const QString& listTip) {
        if (!l) label(QStringLiteral("lbl") + name.mid(3), caption);
        else g->addWidget(l, row, 0);
        auto* c = new Sosedi::SmegCombo(box);
        c->setObjectName(name);
        c->setEditable(true);
        c->setToolTip(tip);
        c->DropDown = [this, name] { Field_DropDown(name); };
        focusNames_.insert(c->lineEdit(), name);
        c->lineEdit()->installEventFilter(this);
        connect(c, &QComboBox::editTextChanged, this, [this, name] { FieldChanged(name); });
        connect(c, &QComboBox::activated, this, [this, name] { FieldChanged(name); });
        g->addWidget(c, row, 1);
        auto* b = new QPushButton(QStringLiteral("..."), box);
        b->setObjectName(QStringLiteral("cmdCboListEdit(%1)").arg(list));
        b->setToolTip(listTip);
        b->setAutoDefault(false);
        b->setFixedWidth(30);
        cmdCboListEdit[list] = b;
        connect(b, &QPushButton::clicked, this, [this, list] { cmdCboListEdit_Click(list); });
        g->addWidget(b, row++, 2);
        return c;
    };
    const auto lblN = [&](int i, const QString& caption) {
        lbl[i] = new QLabel(caption, box);
        lbl[i]->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        return lbl[i];
    };
    txtName = text(QStringLiteral("txtName"), QStringLiteral("Наименование"),
                   QStringLiteral("для физ.лица - фамилия, имя и отчество; для юр.лица - сокращенное наименование"));
    txtKN = text(QStringLiteral("txtKN"), QStringLiteral("KN"), QStringLiteral("Кадастровый номер"));
    cboVidPrava = combo(QStringLiteral("cboVidPrava"), nullptr, QStringLiteral("Вид права"), QStringLiteral("Вид права"), 6,
                        QStringLiteral("Редактирование списка видов права"));
    cboAdresUch = combo(QStringLiteral("cboAdresUch"), lblN(0, QStringLiteral("Адрес участка")), QString(),
                        QStringLiteral("Адрес или местоположение земельного участка"), 0,
                        QStringLiteral("Редактирование списка адресов участков"));
    cboPropiska = combo(QStringLiteral("cboPropiska"), nullptr, QStringLiteral("Адрес для связи"),
                        QStringLiteral("Адрес для связи"), 2, QStringLiteral("Редактирование списка адресов для связи"));
    cboUdost = combo(QStringLiteral("cboUdost"), lblN(1, QStringLiteral("Документы")), QString(),
                     QStringLiteral("Документы удостоверяющие личность"), 3,
                     QStringLiteral("Редактирование списка документов удостверяющих личность"));
    g->addWidget(lblN(2, QStringLiteral("Представитель")), row, 0);
    txtPredstavitel = new QLineEdit(box);
    txtPredstavitel->setObjectName(QStringLiteral("txtPredstavitel"));
    txtPredstavitel->setToolTip(QStringLiteral("ФИО представителя смежника"));
    focusNames_.insert(txtPredstavitel, QStringLiteral("txtPredstavitel"));
    txtPredstavitel->installEventFilter(this);
    connect(txtPredstavitel, &QLineEdit::textChanged, this, [this] { FieldChanged(QStringLiteral("txtPredstavitel")); });
    g->addWidget(txtPredstavitel, row++, 1, 1, 2);
    cboDov = combo(QStringLiteral("cboDov"), lblN(3, QStringLiteral("Доверенность")), QString(),
                   QStringLiteral("Реквизиты доверенности представителя"), 4,
                   QStringLiteral("Редактирование списка доверенностей представителей"));
    cboIzvSposob = combo(QStringLiteral("cboIzvSposob"), lblN(4, QStringLiteral("Способ извещ.")), QString(),
                         QStringLiteral("Способ извещения"), 5, QStringLiteral("Редактирование списка способов извещений"));
    cboEmail = combo(QStringLiteral("cboEmail"), nullptr, QStringLiteral("E-mail"), QStringLiteral("Адрес электронной почты"), 7,
                     QStringLiteral("Редактирование списка E-mail адресов"));

    auto* line = new QHBoxLayout();
    lblDateIzv = new QLabel(QStringLiteral("Дата извещ."), box);
    lblDateIzv->setObjectName(QStringLiteral("lblDateIzv"));
    txtDateIzv = new tavText(box);
    txtDateIzv->setObjectName(QStringLiteral("txtDateIzv"));
    txtDateIzv->setTextType(1);
    txtDateIzv->setToolTip(QStringLiteral("Дата извещения"));
    focusNames_.insert(txtDateIzv->txt, QStringLiteral("txtDateIzv"));
    txtDateIzv->txt->installEventFilter(this);
    connect(txtDateIzv, &tavText::Change, this, [this] { FieldChanged(QStringLiteral("txtDateIzv")); });
    const auto check = [&](const QString& name, const QString& caption, const QString& tip) {
        auto* c = new QCheckBox(caption, box);
        c->setObjectName(name);
        c->setToolTip(tip);
        focusNames_.insert(c, name);
        c->installEventFilter(this);
        connect(c, &QCheckBox::toggled, this, [this, name] { FieldChanged(name); });
        return c;
    };
    chkOut = check(QStringLiteral("chkOut"), QStringLiteral("Не присутствовал"), QStringLiteral("Смежник не присутствовал при согласовании"));
    chkGZK = check(QStringLiteral("chkGZK"), QStringLiteral("Границы установлены"),
                   QStringLiteral("Границы смежного землепользования установлены, и не уточняются. Данные не "
                                  "экспортируются в XML-файл 04 версии."));
    chkAllProject = check(QStringLiteral("chkAllProject"), QStringLiteral("Добавлять во все новые проекты"), QString());
    chkAllProject->setVisible(false);
    auto* phrase = new QPushButton(QStringLiteral("..."), box);
    phrase->setObjectName(QStringLiteral("cmdCboListEdit(21)"));
    phrase->setToolTip(QStringLiteral("Фраза для смежника, не присутствовавшего при согласовании"));
    phrase->setAutoDefault(false);
    phrase->setFixedWidth(30);
    cmdCboListEdit[21] = phrase;
    connect(phrase, &QPushButton::clicked, this, [this] { cmdCboListEdit_Click(21); });
    line->addWidget(lblDateIzv);
    line->addWidget(txtDateIzv);
    line->addWidget(chkOut);
    line->addWidget(phrase);
    line->addWidget(chkGZK);
    line->addStretch();
    g->addLayout(line, row++, 0, 1, 3);

    auto* docLabel = new QLabel(QStringLiteral("Права"), box);
    docLabel->setObjectName(QStringLiteral("lblDocument"));
    g->addWidget(docLabel, row, 0);
    cmdDocument = new QPushButton(box);
    cmdDocument->setObjectName(QStringLiteral("cmdDocument"));
    cmdDocument->setToolTip(QStringLiteral("Выбрать документ о правах на земельный участок"));
    cmdDocument->setAutoDefault(false);
    cmdDocument->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 6px;"));
    connect(cmdDocument, &QPushButton::clicked, this, [this] { cmdDocument_Click(); });
    g->addWidget(cmdDocument, row++, 1, 1, 2);
    g->setColumnStretch(1, 1);
    return box;
}

QWidget* frmSosedi::BuildButtons() {
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("picButtons"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    cmdUndo = new QPushButton(QStringLiteral("Отменить"), strip);
    cmdUndo->setObjectName(QStringLiteral("cmdUndo"));
    cmdRedo = new QPushButton(QStringLiteral("Восстановить"), strip);
    cmdRedo->setObjectName(QStringLiteral("cmdRedo"));
    for (QPushButton* b : {cmdUndo, cmdRedo}) {
        b->setEnabled(false);
        b->setAutoDefault(false);
    }
    chkNotClientToAct = new QCheckBox(QStringLiteral("Не добавлять заказчика в акт согласования"), strip);
    chkNotClientToAct->setObjectName(QStringLiteral("chkNotClientToAct"));
    chkNotClientToAct->setToolTip(QStringLiteral(
        "Применяется для исправляемых смежных участков. В верхней строке таблицы рекомендуется выбрать собственника"));
    chkNotClientToAct->setVisible(false);
    focusNames_.insert(chkNotClientToAct, QStringLiteral("chkNotClientToAct"));
    chkNotClientToAct->installEventFilter(this);
    connect(chkNotClientToAct, &QCheckBox::toggled, this, [this] { MeetingChanged(QStringLiteral("chkNotClientToAct")); });
    cmdOK = new QPushButton(QStringLiteral("OK"), strip);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), strip);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    cmdOK->setMinimumWidth(90);
    cmdCancel->setMinimumWidth(90);
    row->addWidget(cmdUndo);
    row->addWidget(cmdRedo);
    row->addWidget(chkNotClientToAct);
    row->addStretch();
    row->addWidget(cmdOK);
    row->addWidget(cmdCancel);
    connect(cmdUndo, &QPushButton::clicked, this, [this] { state_.cmdUndo(); });
    connect(cmdRedo, &QPushButton::clicked, this, [this] { state_.cmdRedo(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    return strip;
}

// ---- showing and loading --------------------------------------------------------------------------

int frmSosedi::Show() {
    Servis::RegisterForm(this);
    try {
        Form_Load();
    } catch (const AppError&) {
        // Loading ends silently; OK then writes nothing (blnLoaded_ stays false).
    }
    cmdOK->setEnabled(blnLoaded_);
    const SmegMeeting::OpenEditorScope reading(&meetingReader_);
    return controls::ShowModal(*this);
}

void frmSosedi::Form_Load() {
    blnLoaded_ = false;
    Servis::ScaleForm(this);
    state_.blnUndoBusy = true;
    // 3: the project's neighbours, through their text.
    state_.LoadProject(Servis::project().collSmegniki);
    // 4: the archive; a damaged one is told once and kept as stored.
    QString why;
    if (!state_.LoadArchive(tavXML::GetSettingXML(kSmegSection, QStringLiteral("Smegniki")), &why))
        platform::MsgBox(QStringLiteral("Архив часто используемых смежников не прочитан (") + why +
                             QStringLiteral("). Он показан пустым и не будет перезаписан, если его не изменить."),
                         platform::vbExclamation);
    // 5: the frequent lists.
    for (int i = 0; i < 8; ++i) {
        Servis::refLists().arrSmegList[i] =
            Servis::DecodeCR(tavXML::GetSettingXML(kSmegSection, QStringLiteral("List%1").arg(i), DefaultSmegList(i)));
        FillCboList(i);
    }
    // 6: the neighbours table.
    const QString clip = PolUch ? PolUch->SmegnikiClip : QString();
    tavFG->Cols(4);
    if (!clip.isEmpty()) tavFG->Clip(clip, 0, 4);
    tavFG->FormatString(QStringLiteral(" |<От точки|<До точки|<Наименование смежника"));
    tavFG->ColsWidthArr({QVariant(), 900, 900, 7000});
    for (int c = 1; c <= 3; ++c) tavFG->FormatColumn(c, 2);
    tavFG->IsConfirm(true);
    auto names = std::make_shared<OrderedCollection<QString>>();
    if (PolUch)
        for (const QString& n : PolUch->NamesToList()) names->Add(n);
    tavFG->CollCboListUpdate(QStringLiteral("1"), names);
    tavFG->CollCboListUpdate(QStringLiteral("2"), names);
    tavFG->CboStyle(3);
    tavFG->AutoText(2);
    state_.strGridClip = clip;
    strGridLoaded_ = tavFG->Clip2();
    // 8: the meeting places.
    cboMesto->clear();
    const auto& address = Servis::project().objAddress;
    cboMesto->addItem(address ? address->StringToTxt() : QString());
    cboMesto->addItem(Servis::engineers().strKIadresMP.at(Servis::CurrentKIIndex()));
    // 9: the meeting data; the stored objection dates win over the rule's.
    if (PolUch) {
        blnRule_ = false;
        txtDateSobr->setTextDate(PolUch->IzvDateSobr);
        cboTime->setEditText(PolUch->IzvTime);
        txtDateVozrS->setTextDate(PolUch->IzvVozrS);
        txtDateVozrPo->setTextDate(PolUch->IzvVozrPo);
        cboMesto->setEditText(PolUch->IzvMesto);
        txtOpis->setPlainText(PolUch->IzvOpis);
        chkNotClientToAct->setChecked(PolUch->NotClientToAct);
    }
    // 10: the switches.
    chkSmegCurrent->setChecked(UserSetting(QStringLiteral("chkSmegCurrent")) == QStringLiteral("1"));
    chkIzv->setChecked(!Servis::IsKKR() && UserSetting(QStringLiteral("chkIzv")) == QStringLiteral("1"));
    chkIzv_Click();
    ShowSmegPanel();
    // 11: the customer switch for two or more formed or refined parcels.
    int parcels = 0;
    for (const auto& p : Servis::project().collPolygonsUch)
        if (p && (p->IsObr() || p->IsUtochn())) ++parcels;
    chkNotClientToAct->setVisible(parcels >= 2);
    // 12, 13.
    RefreshSmegList();
    state_.collUndo.Clear();
    state_.collRedo.Clear();
    state_.blnUndoBusy = false;
    state_.blnUndoArmed = false;
    state_.blnUndoForced = false;
    UndoButtonsRefresh();
    blnLoaded_ = true;
}

// ---- switches ---------------------------------------------------------------------------------------

void frmSosedi::Relayout() {
    if (QLayout* l = layout()) l->activate();
    resize(width(), sizeHint().height());
}

void frmSosedi::chkSmegCurrent_Click() { ShowSmegPanel(); }

void frmSosedi::ShowSmegPanel() {
    const bool on = chkSmegCurrent->isChecked();
    chkSmegCurrent->setText(on ? QStringLiteral("Скрыть данные смежников") : QStringLiteral("Редактировать данные смежников"));
    listArea_->setVisible(on);
    fraSmeg->setVisible(on);
    Relayout();
}

void frmSosedi::chkIzv_Click() {
    const bool on = chkIzv->isChecked();
    fraIzv->setVisible(on && !state_.IsArj());
    chkIzv->setText(on ? QStringLiteral("Скрыть данные собрания") : QStringLiteral("Редактировать данные собрания"));
    Relayout();
}

void frmSosedi::chkArj_Click() {
    Servis::RunCommand([this] { state_.SetArchive(chkArj->isChecked()); });
}

void frmSosedi::ArchiveDisplay() {
    const bool arj = state_.IsArj();
    if (chkArj->isChecked() != arj) {
        const QSignalBlocker block(chkArj);
        chkArj->setChecked(arj);
    }
    chkArj->setText(arj ? QStringLiteral("Назад") : QStringLiteral("Архив"));
    setWindowTitle(arj ? QStringLiteral("Данные часто используемых смежных земельных участков") : kCaption);
    chkArj->setToolTip(arj ? QStringLiteral("Вернуться в список смежников проекта")
                           : QStringLiteral("Перейти в архив смежных земельных участков"));
    cmdCopyTo->setToolTip(arj ? QStringLiteral("Скопировать выбранных смежников в проект")
                              : QStringLiteral("Скопировать выбранных смежников в архив"));
    // The archive's records carry no stretch, meeting, notice, presence or boundary state: the
    // table and the meeting frame go, and the layout closes their place.
    tableArea_->setVisible(!arj);
    if (!arj) chkIzv_Click();
    // The automatic search and the absence phrase belong to the project's neighbours as well.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdAutoFind, chkSmegCurrent, chkIzv, lblDateIzv, txtDateIzv, chkOut,
                                                      cmdCboListEdit[21], chkGZK})
        w->setVisible(!arj);
    Relayout();
}

// ---- the list ---------------------------------------------------------------------------------------

void frmSosedi::RefreshSmegList() {
    {
        const QSignalBlocker block(lstSmeg);
        lstSmeg->clear();
        for (const SmegnikPtr& s : state_.CurrentSmegniki()) lstSmeg->addItem(s->NameToList());
        const int current = state_.ListIndex();
        if (current >= 0) lstSmeg->setCurrentRow(current, QItemSelectionModel::NoUpdate);
        for (int r = 0; r < lstSmeg->count(); ++r) lstSmeg->item(r)->setSelected(state_.IsSelected(r));
    }
    lstSmeg_Click();
}

void frmSosedi::ListSelectionFromWidget() {
    for (int r = 0; r < lstSmeg->count(); ++r) state_.Select(r, lstSmeg->item(r)->isSelected());
    state_.SetListIndex(lstSmeg->currentRow());
}

void frmSosedi::lstSmeg_Click() {
    const bool busy = state_.blnUndoBusy;
    state_.blnUndoBusy = true;
    try {
        const int n = state_.SelectedCount();
        if (n == 1) {
            if (!state_.CurrentSmegnik() || !state_.IsSelected(state_.ListIndex())) state_.SetListIndex(state_.SelectedRows().first());
            ShowSmegnik();
        }
        fraSmeg->setEnabled(n == 1);
        mnuLstSmegCopyToTable->setEnabled(n == 1);
        for (QPushButton* b : {cmdDel, cmdCopyTo, cmdUp, cmdDown}) b->setEnabled(n > 0);
        cmdPrint->setEnabled(n > 0 && !state_.IsArj());
        cmdFind->setEnabled(state_.RowCount() > 0);
        cmdClear->setEnabled(state_.RowCount() > 0);
    } catch (const AppError&) {
    }
    state_.blnUndoBusy = busy;
    if (Servis::IsKKR()) {
        for (QWidget* w : std::initializer_list<QWidget*>{chkIzv, cboAdresUch, cmdCboListEdit[0], cboUdost, cmdCboListEdit[3],
                                                          txtPredstavitel, cboDov, cmdCboListEdit[4], cboIzvSposob,
                                                          cmdCboListEdit[5], lblDateIzv, txtDateIzv, chkOut, chkGZK})
            DisableControl(w);
        for (QLabel* l : lbl) DisableControl(l);
        chkNotClientToAct->setVisible(false);
    }
}

void frmSosedi::DisableControl(QWidget* control) {
    if (!control) return;
    const QString p = control->objectName().left(3);
    static const QStringList keep{QStringLiteral("lbl"), QStringLiteral("fra"), QStringLiteral("Lab"),
                                  QStringLiteral("cmd"), QStringLiteral("opt"), QStringLiteral("chk")};
    if (!keep.contains(p)) {
        QPalette pal = control->palette();
        pal.setColor(QPalette::Base, palette().color(QPalette::Window));
        control->setPalette(pal);
    }
    control->setEnabled(false);
}

void frmSosedi::ShowSmegnik() {
    const SmegnikPtr n = state_.CurrentSmegnik();
    if (!n) return;
    blnShowing_ = true;
    txtName->setText(n->Name);
    txtKN->setText(n->KN);
    cboVidPrava->setEditText(n->VidPrava);
    cboAdresUch->setEditText(n->AdresUch);
    cboPropiska->setEditText(n->Propiska);
    cboUdost->setEditText(n->Udost);
    txtPredstavitel->setText(n->Predstavitel);
    cboDov->setEditText(n->Dov);
    cboIzvSposob->setEditText(n->IzvSposob);
    txtDateIzv->setTextDate(n->IzvDate);
    chkOut->setChecked(n->Out);
    chkGZK->setChecked(n->GZK);
    chkAllProject->setChecked(n->AllProject);
    cboEmail->setEditText(n->Email);
    Servis::MarkEmailText(*cboEmail->lineEdit());
    blnShowing_ = false;
    ShowDocumentsCaptionNow();
}

void frmSosedi::ShowDocumentsCaptionNow() {
    const SmegnikPtr n = state_.CurrentSmegnik();
    cmdDocument->setText(n && n->Documents.Count() > 0 ? n->Documents.Item(1)->StringToList()
                                                       : QStringLiteral("[Документы о правах отсутствуют]"));
    Servis::EnableForOpener(cmdDocument, static_cast<bool>(Servis::openers().documents));
}

// ---- fields -----------------------------------------------------------------------------------------

void frmSosedi::Field_GotFocus(const QString& name) {
    if (name.startsWith(QStringLiteral("cbo"))) state_.UndoBeginCbo(name);
    else state_.UndoBegin(name);
}

void frmSosedi::Field_DropDown(const QString& name) {
    if (auto* c = qobject_cast<QComboBox*>(Control(name))) state_.strDropDownText = c->currentText();
}

void frmSosedi::FieldChanged(const QString& name) {
    if (blnShowing_) return;
    const SmegnikPtr n = state_.CurrentSmegnik();
    if (!n) return;
    const auto text = [&](QLineEdit* t) { return t->text(); };
    const QString listText = n->NameToList();
    if (name == QStringLiteral("txtName")) {
        n->Name = text(txtName).isEmpty() ? QStringLiteral("-") : text(txtName);
    } else if (name == QStringLiteral("txtKN")) {
        n->KN = text(txtKN);
    } else if (name == QStringLiteral("txtPredstavitel")) {
        n->Predstavitel = text(txtPredstavitel);
    } else if (name == QStringLiteral("txtDateIzv")) {
        n->IzvDate = txtDateIzv->TextDate();
    } else if (name == QStringLiteral("chkOut")) {
        n->Out = chkOut->isChecked();
    } else if (name == QStringLiteral("chkGZK")) {
        n->GZK = chkGZK->isChecked();
    } else if (name == QStringLiteral("chkAllProject")) {
        n->AllProject = chkAllProject->isChecked();
    } else if (auto* c = qobject_cast<QComboBox*>(Control(name))) {
        const QString v = c->currentText();
        if (name == QStringLiteral("cboVidPrava")) n->VidPrava = v;
        else if (name == QStringLiteral("cboAdresUch")) n->AdresUch = v;
        else if (name == QStringLiteral("cboPropiska")) n->Propiska = v;
        else if (name == QStringLiteral("cboUdost")) n->Udost = v;
        else if (name == QStringLiteral("cboDov")) n->Dov = v;
        else if (name == QStringLiteral("cboIzvSposob")) n->IzvSposob = v;
        else if (name == QStringLiteral("cboEmail")) n->Email = v;
    }
    if (name == QStringLiteral("txtName") || name == QStringLiteral("txtKN")) {
        if (QListWidgetItem* item = lstSmeg->item(state_.ListIndex())) item->setText(n->NameToList());
        state_.NeighbourRenamed(listText, n->NameToList());
    }
    state_.UndoCommit(name);
    if (name == QStringLiteral("cboEmail")) Servis::MarkEmailText(*cboEmail->lineEdit());
}

void frmSosedi::MeetingChanged(const QString& name) {
    if (blnRule_) return;
    state_.UndoCommit(name);
    if (name == QStringLiteral("txtDateSobr")) ObjectionRule();
}

void frmSosedi::ObjectionRule() {
    const QDate d = txtDateSobr->TextDate();
    if (!d.isValid()) return;
    QDate po = d.addDays(-1);
    const int weekday = po.dayOfWeek();
    if (weekday >= 6) po = po.addDays(5 - weekday);
    // The rule's dates belong to the meeting date's step, which holds them as they were.
    blnRule_ = true;
    txtDateVozrPo->setTextDate(po);
    txtDateVozrS->setTextDate(po.addDays(-14));
    blnRule_ = false;
}

QWidget* frmSosedi::Control(const QString& name) const { return findChild<QWidget*>(name); }

QString frmSosedi::ControlValue(const QString& name) const {
    QWidget* w = Control(name);
    if (auto* t = qobject_cast<tavText*>(w)) return Servis::DateText(t->TextDate());
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* t = qobject_cast<QLineEdit*>(w)) return t->text();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->toPlainText();
    return {};
}

void frmSosedi::SetControlValue(const QString& name, const QString& value) {
    QWidget* w = Control(name);
    if (!w) Servis::Raise(Err::InvalidCall, QStringLiteral("Нет элемента ") + name);
    if (auto* t = qobject_cast<tavText*>(w)) t->setTextDate(Servis::ParseDateText(value));
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(value);
    else if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(value == QStringLiteral("1"));
    else if (auto* t = qobject_cast<QLineEdit*>(w)) t->setText(value);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(value);
}

QString frmSosedi::GridText() const { return tavFG->Clip2(); }

void frmSosedi::SetGridText(const QString& text) { tavFG->Clip(text, 0, 4); }

void frmSosedi::FillCboList(int index) {
    if (index < 0 || index > 7 || !kSmegListCombos[index]) return;
    auto* c = qobject_cast<QComboBox*>(Control(QString::fromLatin1(kSmegListCombos[index])));
    if (!c) return;
    const bool busy = state_.blnUndoBusy;
    state_.blnUndoBusy = true;
    const bool showing = blnShowing_;
    blnShowing_ = true;
    const QString text = c->currentText();
    c->clear();
    const QString& list = Servis::refLists().arrSmegList[index];
    if (!list.isEmpty()) c->addItems(list.split(u'\r'));
    c->setEditText(text);
    blnShowing_ = showing;
    state_.blnUndoBusy = busy;
}

void frmSosedi::cmdCboListEdit_Click(int index) {
    Servis::RunCommand([&] {
        if (index == 21) {
            frmStatus status(this, 3);
            status.bytTip = 3;
            status.blnSmallSize = true;
            status.strTextStatus =
                Servis::DecodeCR(tavXML::GetSettingXML(kSmegSection, QStringLiteral("NotPresent"), DefaultNotPresent()));
            status.Show();
            if (status.bytCommand == 0)
                tavXML::SaveSettingXML(kSmegSection, QStringLiteral("NotPresent"), Servis::EncodeCR(status.strTextStatus));
            return;
        }
        if (index < 0 || index > 7) return;
        Servis::refLists().bytGridKind = static_cast<quint8>(7 + index);
        frmGrid::Default().Show();
        FillCboList(index);
        // Saved also when the list editor was cancelled: the unchanged list is written again.
        tavXML::SaveSettingXML(kSmegSection, QStringLiteral("List%1").arg(index),
                               Servis::EncodeCR(Servis::refLists().arrSmegList[index]));
    });
}

void frmSosedi::cmdDocument_Click() {
    Servis::RunCommand([this] {
        const SmegnikPtr n = state_.CurrentSmegnik();
        if (!n || !Servis::openers().documents) return;
        Servis::DocumentsCall call;
        call.bytStatus = 2;
        const QString current = n->DocumentString();
        if (Servis::IsNotEmpty(current)) {
            call.strDocumentsCurrent = current;
        } else {
            tavDocument d;
            d.strCode = QStringLiteral("558401000000");
            call.strDocumentsCurrent = d.Save();
        }
        state_.UndoBegin(QStringLiteral("cmdDocument"));
        if (!Servis::openers().documents(call)) return;
        n->SetDocumentString(call.strDocumentsCurrent);
        ShowDocumentsCaptionNow();
        state_.UndoCommit(QStringLiteral("cmdDocument"));
    });
}

// ---- the list commands that need the window ---------------------------------------------------------

void frmSosedi::cmdFind_Click() {
    Servis::RunCommand([this] {
        const QString text = state_.FindTableText();
        RefreshSmegList();
        frmGrid& grid = frmGrid::Default();
        Servis::refLists().bytGridKind = 47;
        grid.IsFind = true;
        grid.strCaption = QStringLiteral("Поиск смежных землепользователей");
        grid.strClipText = text;
        grid.Show();
        QList<qint32> numbers;
        for (qint32 n : grid.collSelect) numbers.append(n);
        if (!numbers.isEmpty()) state_.ApplyFind(numbers);
    });
}

void frmSosedi::ShowLstSmegMenu() {
    const int n = state_.SelectedCount();
    mnuLstSmegCopy->setEnabled(n > 0);
    mnuLstSmegPaste->setEnabled(Sosedi::SosediState::PasteEnabled(QApplication::clipboard()->text()));
    mnuLstSmegToIshod->setEnabled(n > 0);
    controls::ShowPopupMenu(*mnuLstSmeg, QCursor::pos());
}

void frmSosedi::mnuLstSmegCopy_Click() {
    Servis::RunCommand([this] {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(state_.SmegToClipText());
    });
}

void frmSosedi::mnuLstSmegPaste_Click() {
    try {
        state_.mnuPaste(QApplication::clipboard()->text());
    } catch (const AppError&) {
    }
}

void frmSosedi::mnuLstSmegCopyToTable_Click() {
    Servis::RunCommand([this] {
        QApplication::clipboard()->clear();
        const QString text = state_.CopyToTableText();
        if (!text.isEmpty()) QApplication::clipboard()->setText(text);
    });
}

void frmSosedi::mnuLstSmegToIshod_Click() { Servis::RunCommand([this] { state_.mnuToIshod(); }); }

// ---- the table ------------------------------------------------------------------------------------

void frmSosedi::tavFG_GotFocus() {
    blnFgFocus_ = true;
    auto names = std::make_shared<OrderedCollection<QString>>();
    for (const SmegnikPtr& s : state_.collSmegProject) names->Add(s->NameToList());
    tavFG->CollCboListUpdate(QStringLiteral("3"), names);
}

void frmSosedi::tavFG_LostFocus() {
    blnFgFocus_ = false;
    state_.TableLostFocus();
}

void frmSosedi::tavFG_Click(int col, int row, int button) {
    if (button != 2 || col != 3 || row <= 0) return;
    Servis::RunCommand([this] {
        QStringList texts;
        for (const SmegnikPtr& s : state_.CurrentSmegniki()) texts.append(s->NameToList());
        // With no neighbour there is nothing to offer.
        if (texts.isEmpty()) return;
        for (int k = 1; k <= 25; ++k) {
            if (k <= texts.size()) {
                mnuList[k]->setText(QString(texts[k - 1]).replace(u'&', QStringLiteral("&&")));
                mnuList[k]->setVisible(true);
            } else {
                mnuList[k]->setVisible(false);
            }
        }
        collSmegNames = texts;
        controls::ShowPopupMenu(*mnu, QCursor::pos());
    });
}

void frmSosedi::mnuList_Click(int k) {
    const QString value = k <= collSmegNames.size() ? collSmegNames[k - 1] : mnuList[k]->text();
    tavFG->ColSelValue(3, value);
}

// ---- OK and Cancel --------------------------------------------------------------------------------

void frmSosedi::cmdOK_Click() {
    if (!blnLoaded_) return;
    try {
        // Every value first; the project is touched only once the archive is written.
        const SmegnikList neighbours = state_.collSmegProject;
        const std::optional<QString> archive = state_.ArchiveToSave();
        // An untouched table keeps the contour's text as it was (the grid writes every cell of a row).
        QString table = tavFG->Clip2();
        if (PolUch && table == strGridLoaded_) table = PolUch->SmegnikiClip;
        const QDate sobr = txtDateSobr->TextDate(), vozrS = txtDateVozrS->TextDate(), vozrPo = txtDateVozrPo->TextDate();
        const QString time = cboTime->currentText(), place = cboMesto->currentText();
        const QString opis = QString(txtOpis->toPlainText()).replace(u'\n', QStringLiteral("\r\n"));
        const bool notClient = chkNotClientToAct->isChecked();
        QString razdel = Servis::project().strRazdelMP;
        if (Servis::IsNotEmpty(table) && razdel.size() > 15 && razdel.at(14) == u'0') razdel[14] = u'1';

        if (archive && !tavXML::SaveSettingXML(kSmegSection, QStringLiteral("Smegniki"), *archive)) return;

        Servis::project().collSmegniki = neighbours;
        // The other contours' rows follow the neighbours renamed here, as this contour's did.
        if (!state_.Renamings().isEmpty())
            for (const auto& c : Servis::project().collPolygons)
                if (c && c != PolUch && !c->SmegnikiClip.isEmpty())
                    c->SmegnikiClip = SmegnikRows::Rename(QString(c->SmegnikiClip), state_.Renamings());
        if (PolUch) {
            PolUch->SmegnikiClip = table;
            PolUch->IzvDateSobr = sobr;
            PolUch->IzvTime = time;
            PolUch->IzvVozrS = vozrS;
            PolUch->IzvVozrPo = vozrPo;
            PolUch->IzvMesto = place;
            PolUch->IzvOpis = opis;
            PolUch->NotClientToAct = notClient;
        }
        Servis::project().strRazdelMP = razdel;
        platform::SaveSetting(platform::userStoreAppName(), kUserSection, QStringLiteral("chkSmegCurrent"),
                              chkSmegCurrent->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        platform::SaveSetting(platform::userStoreAppName(), kUserSection, QStringLiteral("chkIzv"),
                              chkIzv->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        controls::mainWindow().SetModified(true);
        accept();
    } catch (const AppError& e) {
        if (e.number() == Err::OutOfRange)
            platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
        else if (e.number() == Err::TypeMismatch)
            platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
        else
            Servis::ShowError(e);
    }
}

void frmSosedi::cmdCancel_Click() { reject(); }

void frmSosedi::UndoButtonsRefresh() {
    cmdUndo->setEnabled(!state_.collUndo.isEmpty());
    if (!state_.collUndo.isEmpty()) cmdUndo->setToolTip(state_.UndoToolTip());
    cmdRedo->setEnabled(!state_.collRedo.isEmpty());
    if (!state_.collRedo.isEmpty()) cmdRedo->setToolTip(state_.RedoToolTip());
}

bool frmSosedi::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const auto it = focusNames_.constFind(watched);
        if (it != focusNames_.constEnd()) Field_GotFocus(it.value());
    }
    if (watched == lstSmeg->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        ShowLstSmegMenu();
    return QDialog::eventFilter(watched, event);
}

#include "moc_frm_sosedi.cpp"
