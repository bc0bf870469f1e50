// The land use dialog (see frm_land_use.h): building, loading and OK.

#include "view/landuse/frm_land_use.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "controls/record_list_frame.h"
#include "controls/tav_text.h"
#include "view/landuse/landuse_form_utils.h"

namespace {

QPushButton* LandUseButton(QWidget* parent, const QString& name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFixedWidth(34);
    return b;
}

QComboBox* LandUseCombo(QWidget* parent, const char* name, bool editable, const QString& tip) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    c->setToolTip(tip);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(20);
    return c;
}

QGroupBox* LandUseFrame(QWidget* parent, const char* name, const QString& caption = QString()) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

// Whole square metres, halves to the even number.
qint32 LandUseArea(double value) { return static_cast<qint32>(std::nearbyint(value)); }

}  // namespace

frmLandUse::frmLandUse(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLandUse"));
    setWindowTitle(QStringLiteral("Вид разрешенного использования"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildForm();
}

frmLandUse::~frmLandUse() = default;

void frmLandUse::BuildForm() {
    auto* root = new QVBoxLayout(this);
    const QString tipOld =
        QStringLiteral("Вид разрешенного использования участка в соответствии с ранее использовавшимся классификатором");
    const QString tipNew = QStringLiteral(
        "Вид разрешенного использования земельного участка в соответствии с классификатором, утвержденным приказом "
        "Минэкономразвития России от 01.09.2014 № 540");
    const QString findTip = QStringLiteral("Поиск по справочнику");
    const QString editTip = QStringLiteral("Редактировать ВРИ и предельные размеры земельных участков");
    const QString byDocs = QStringLiteral("Вид разрешенного использования по документам");
    const QString byDict = QStringLiteral("Вид разрешенного использования участка по справочнику");
    const char* const optionTexts[3] = {"По старому классификатору", "По классификатору из приказа № 540 от 01.09.2014 ",
                                        "По градостроительному регламенту"};
    for (int i = 0; i < 3; ++i) {
        optUtilizationAllowedUse[i] = new QRadioButton(QString::fromUtf8(optionTexts[i]), this);
        optUtilizationAllowedUse[i]->setObjectName(QStringLiteral("optUtilizationAllowedUse(%1)").arg(i));
        optUtilizationAllowedUse[i]->setToolTip(i == 0 ? tipOld : tipNew);
    }
    for (int i = 0; i < 2; ++i) {
        cmdIspolz[i] = new QPushButton(QStringLiteral("..."), this);
        cmdIspolz[i]->setObjectName(QStringLiteral("cmdIspolz(%1)").arg(i));
        cmdIspolz[i]->setToolTip(editTip);
        cmdIspolz[i]->setFixedWidth(34);
        cmdIspolzFind[i] = LandUseButton(this, QStringLiteral("cmdIspolzFind(%1)").arg(i), QStringLiteral("?"), findTip);
    }
    for (int i = 0; i < 3; ++i)
        cmdUtilization[i] = LandUseButton(this, QStringLiteral("cmdUtilization(%1)").arg(i), QStringLiteral("?"), findTip);

    // The old classifier.
    root->addWidget(optUtilizationAllowedUse[0]);
    fraUtilization = LandUseFrame(this, "fraUtilization");
    auto* u = new QGridLayout(fraUtilization);
    lblIspolz = new QLabel(QStringLiteral("По документам"), fraUtilization);
    lblIspolz->setObjectName(QStringLiteral("lblIspolz"));
    cboIspolz = LandUseCombo(fraUtilization, "cboIspolz", true, byDocs);
    Label13 = new QLabel(QStringLiteral("По справочнику"), fraUtilization);
    Label13->setObjectName(QStringLiteral("Label13"));
    cboUtilization = LandUseCombo(fraUtilization, "cboUtilization", false, byDict);
    cmdIspolz[0]->setParent(fraUtilization);
    cmdIspolzFind[0]->setParent(fraUtilization);
    cmdUtilization[0]->setParent(fraUtilization);
    u->addWidget(lblIspolz, 0, 0, 1, 3);
    u->addWidget(cboIspolz, 1, 0);
    u->addWidget(cmdIspolz[0], 1, 1);
    u->addWidget(cmdIspolzFind[0], 1, 2);
    u->addWidget(Label13, 2, 0, 1, 3);
    u->addWidget(cboUtilization, 3, 0, 1, 2);
    u->addWidget(cmdUtilization[0], 3, 2);
    u->setColumnStretch(0, 1);
    root->addWidget(fraUtilization);

    // The allowed-use classifier.
    root->addWidget(optUtilizationAllowedUse[1]);
    fraLandUse = LandUseFrame(this, "fraLandUse");
    auto* l = new QHBoxLayout(fraLandUse);
    cboAllowedUse = LandUseCombo(fraLandUse, "cboAllowedUse", false, byDict);
    cmdUtilization[1]->setParent(fraLandUse);
    l->addWidget(cboAllowedUse, 1);
    l->addWidget(cmdUtilization[1]);
    root->addWidget(fraLandUse);

    // The permitted uses.
    root->addWidget(optUtilizationAllowedUse[2]);
    fraPermitUses = LandUseFrame(this, "fraPermitUses");
    auto* p = new QGridLayout(fraPermitUses);
    lstPermitUses = new QListWidget(fraPermitUses);
    lstPermitUses->setObjectName(QStringLiteral("lstPermitUses"));
    lstPermitUses->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstPermitUses->setMinimumHeight(70);
    cmdAdd = LandUseButton(fraPermitUses, QStringLiteral("cmdAdd"), QStringLiteral("+"), QStringLiteral("Добавить"));
    cmdUp = LandUseButton(fraPermitUses, QStringLiteral("cmdUp"), QStringLiteral("↑"), QStringLiteral("Вверх по списку"));
    cmdDown = LandUseButton(fraPermitUses, QStringLiteral("cmdDown"), QStringLiteral("↓"), QStringLiteral("Вниз по списку"));
    cmdDel = LandUseButton(fraPermitUses, QStringLiteral("cmdDel"), QStringLiteral("−"), QStringLiteral("Удалить"));
    auto* listButtons = new QVBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdUp, cmdDown, cmdDel}) listButtons->addWidget(b);
    listButtons->addStretch(1);
    p->addWidget(lstPermitUses, 0, 0);
    p->addLayout(listButtons, 0, 1);
    fraPermitUse = LandUseFrame(fraPermitUses, "fraPermitUse");
    auto* pu = new QGridLayout(fraPermitUse);
    Label1 = new QLabel(QStringLiteral("Вид по классификатору"), fraPermitUse);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboPermittedAllowedUse = LandUseCombo(fraPermitUse, "cboPermittedAllowedUse", false,
                                          QStringLiteral("Вид разрешенного использования участка по классификатору"));
    lblPermittedUseText = new QLabel(QStringLiteral("Текстовое описание"), fraPermitUse);
    lblPermittedUseText->setObjectName(QStringLiteral("lblPermittedUseText"));
    cboPermittedUseText = LandUseCombo(fraPermitUse, "cboPermittedUseText", true, byDocs);
    cmdUtilization[2]->setParent(fraPermitUse);
    cmdIspolz[1]->setParent(fraPermitUse);
    cmdIspolzFind[1]->setParent(fraPermitUse);
    pu->addWidget(Label1, 0, 0, 1, 3);
    pu->addWidget(cboPermittedAllowedUse, 1, 0, 1, 2);
    pu->addWidget(cmdUtilization[2], 1, 2);
    pu->addWidget(lblPermittedUseText, 2, 0, 1, 3);
    pu->addWidget(cboPermittedUseText, 3, 0);
    pu->addWidget(cmdIspolz[1], 3, 1);
    pu->addWidget(cmdIspolzFind[1], 3, 2);
    pu->setColumnStretch(0, 1);
    p->addWidget(fraPermitUse, 1, 0, 1, 2);
    root->addWidget(fraPermitUses, 1);

    // General data.
    fraOther = LandUseFrame(this, "fraOther", QStringLiteral("Общие сведения"));
    auto* o = new QGridLayout(fraOther);
    const auto area = [this](const char* name, const QString& tip) {
        auto* t = new tavText(fraOther);
        t->setObjectName(QString::fromLatin1(name));
        t->setToolTip(tip);
        return t;
    };
    txtMin_Area = area("txtMin_Area", QStringLiteral("Минимальный размер земельного участка"));
    txtMax_Area = area("txtMax_Area", QStringLiteral("Максимальный размер земельного участка"));
    const auto label = [this](const char* name, const QString& text) {
        auto* lbl = new QLabel(text, fraOther);
        lbl->setObjectName(QString::fromLatin1(name));
        return lbl;
    };
    o->addWidget(label("Label18", QStringLiteral("Минимальный размер ЗУ")), 0, 0);
    o->addWidget(txtMin_Area, 0, 1);
    o->addWidget(label("Label27", QStringLiteral("кв.м.")), 0, 2);
    o->addWidget(label("Label26", QStringLiteral("Максимальный размер ЗУ")), 0, 3);
    o->addWidget(txtMax_Area, 0, 4);
    o->addWidget(label("Label28", QStringLiteral("кв.м.")), 0, 5);
    cmdDocUtilization = new QPushButton(QStringLiteral("Выбрать документ"), fraOther);
    cmdDocUtilization->setObjectName(QStringLiteral("cmdDocUtilization"));
    cmdDocUtilization->setToolTip(QStringLiteral("Документ, удостоверяющий сведения об использовании ЗУ"));
    cmdDocUtilization->setMinimumHeight(44);
    cmdDocUtilization->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    o->addWidget(cmdDocUtilization, 1, 0, 1, 6);
    root->addWidget(fraOther);

    txtUnvisible = new QLineEdit(QStringLiteral("TextUnvisible"), this);
    txtUnvisible->setObjectName(QStringLiteral("txtUnvisible"));
    txtUnvisible->hide();
    auto* bar = new QHBoxLayout;
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    bar->addStretch(1);
    bar->addWidget(cmdPrinat);
    bar->addWidget(cmdClose);
    root->addLayout(bar);
    resize(700, 680);

    for (int i = 0; i < 3; ++i) {
        connect(optUtilizationAllowedUse[i], &QRadioButton::clicked, this, [this, i] { optUtilizationAllowedUse_Click(i); });
        connect(cmdUtilization[i], &QPushButton::clicked, this, [this, i] { cmdUtilization_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        connect(cmdIspolz[i], &QPushButton::clicked, this, [this, i] { cmdIspolz_Click(i); });
        connect(cmdIspolzFind[i], &QPushButton::clicked, this, [this, i] { cmdIspolzFind_Click(i); });
    }
    connect(cboIspolz, &QComboBox::activated, this, [this] { cboIspolz_Click(); });
    connect(cboPermittedUseText, &QComboBox::activated, this, [this] { cboPermittedUseText_Click(); });
    connect(cboPermittedUseText, &QComboBox::editTextChanged, this, [this] { StorePermittedUseEdits(); });
    connect(cboPermittedAllowedUse, &QComboBox::activated, this, [this] { StorePermittedUseEdits(); });
    connect(lstPermitUses, &QListWidget::itemSelectionChanged, this, [this] {
        if (!blnLoading) lstPermitUses_Click();
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Click(); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });
    connect(cmdDocUtilization, &QPushButton::clicked, this, [this] { cmdDocUtilization_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

int frmLandUse::Show() {
    Form_Load();
    const int result = controls::ShowModal(*this);
    // Cancel and the close box hand back nothing: the caller keeps its land use.
    if (result != QDialog::Accepted) strLandUses.clear();
    return result;
}

void frmLandUse::Form_Load() {
    blnLoading = true;
    const bool read = Servis::RunCommand([this] {
        Servis::ScaleForm(this, true);
        auto use = std::make_shared<tavLandUse>();
        const QString line = strLandUses;
        strLandUses.clear();
        objLandUse = use;
        use->Import(line);
        const int option = use->bytUtilizationAllowedUse <= 2 ? use->bytUtilizationAllowedUse : 0;
        optUtilizationAllowedUse[option]->setChecked(true);
        optUtilizationAllowedUse_Click(option);
        Servis::SetComboDropDown(cboIspolz, 20, 4000);
        cboIspolz->setEditText(use->strIspolz);
        FillLimitNamesCombo(0);
        FillLimitNamesCombo(1);
        Servis::SetComboDropDown(cboUtilization, 20);
        const Array2D& utilizations = tavXSD::dicts().dicUtilizations;
        cboUtilization->clear();
        for (qsizetype r = 0; r < utilizations.Rows(); ++r) cboUtilization->addItem(utilizations.At(r, 0));
        // Row 0 and below stand for none, whatever the table's first row is.
        cboUtilization->setCurrentIndex(use->intUtilization > 0 && use->intUtilization < cboUtilization->count()
                                            ? use->intUtilization
                                            : -1);
        Servis::SetComboDropDown(cboPermittedUseText, 20, 4000);
        const Array2D& allowed = tavXSD::dicts().dicAllowedUse;
        for (QComboBox* c : {cboAllowedUse, cboPermittedAllowedUse}) {
            c->clear();
            Servis::FillComboFromDict(allowed, c, 20, false, false);
            c->setCurrentIndex(-1);
        }
        LandUseForms::ShowCodeInCombo(cboAllowedUse, allowed, use->strAllowedUse);
        LoadLandUsePermitteds();
        blnLoading = true;
        txtMin_Area->AreaFormat(use->lngMin_Area, 0, false);
        txtMax_Area->AreaFormat(use->lngMax_Area, 0, false);
        if (use->lngMin_Area == 0) txtMin_Area->setText(QString());
        if (use->lngMax_Area == 0) txtMax_Area->setText(QString());
        SetCaptionDocument();
    });
    blnLoading = false;
    // A line that did not read is never written back half read.
    cmdPrinat->setEnabled(read);
}

void frmLandUse::SetCaptionDocument() {
    cmdDocUtilization->setText(objLandUse && objLandUse->objDocument ? objLandUse->objDocument->StringToList()
                                                                     : QStringLiteral("Выбрать документ..."));
}

void frmLandUse::SetControlEnabled(QWidget* control, bool enabled) {
    LandUseForms::SetControlEnabled(this, txtUnvisible, control, enabled,
                                    {QStringLiteral("lbl"), QStringLiteral("fra"), QStringLiteral("Lab"),
                                     QStringLiteral("cmd"), QStringLiteral("opt"), QStringLiteral("chk")});
}

void frmLandUse::SetContainerEnabled(QWidget* container, bool enabled) {
    container->setEnabled(enabled);
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || !Servis::HasContainerHWND(w)) continue;
        SetControlEnabled(w, enabled);
        const QString name = w->objectName();
        if (name.startsWith(QStringLiteral("pic")) || name.startsWith(QStringLiteral("fra"))) SetContainerEnabled(w, enabled);
    }
}

void frmLandUse::optUtilizationAllowedUse_Click(int index) {
    Servis::RunCommand([this, index] {
        for (QWidget* f : std::initializer_list<QWidget*>{fraUtilization, fraLandUse, fraPermitUses})
            SetContainerEnabled(f, false);
        SetContainerEnabled(index == 0 ? fraUtilization : index == 1 ? fraLandUse : fraPermitUses, true);
        // In complex cadastral works the wording of permitted uses is not entered.
        if (index == 2 && Servis::IsKKR())
            for (QWidget* c : std::initializer_list<QWidget*>{lblPermittedUseText, cboPermittedUseText, cmdIspolz[1],
                                                              cmdIspolzFind[1]})
                SetControlEnabled(c, false);
    });
}

void frmLandUse::cmdPrinat_Click() {
    controls::RunRecordOk([this] {
        tavLandUse& use = *objLandUse;
        QList<QAbstractButton*> options;
        for (QRadioButton* o : optUtilizationAllowedUse) options.append(o);
        use.bytUtilizationAllowedUse = static_cast<quint8>(Servis::GetCheckedIndex(options));
        use.strIspolz = cboIspolz->currentText();
        use.intUtilization = static_cast<qint16>(cboUtilization->currentIndex());
        use.strAllowedUse = LandUseForms::ComboCode(cboAllowedUse, tavXSD::dicts().dicAllowedUse, use.strAllowedUse);
        use.lngMin_Area = LandUseArea(txtMin_Area->TextDouble());
        use.lngMax_Area = LandUseArea(txtMax_Area->TextDouble());
        strLandUses = use.Save();
        accept();
    });
}

void frmLandUse::cmdClose_Click() { reject(); }

#include "moc_frm_land_use.cpp"
