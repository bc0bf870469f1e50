// The project dialog's controls: seven tabs, the button strip, the fixed lists and tooltips, and
// the wiring of their events to the handlers.

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/elided_button.h"
#include "controls/grid/grid_control.h"
#include "controls/tav_text.h"
#include "model/documents/map_plan_area.h"
#include "reports/office/text_document.h"
#include "view/project/frm_project.h"

namespace {

// An editable combo box that tells when its list opens (the DropDown of the undo protocol).
class ProjectDropCombo : public QComboBox {
public:
    ProjectDropCombo(QWidget* parent, std::function<void(QComboBox*)> dropDown)
        : QComboBox(parent), dropDown_(std::move(dropDown)) {}
    void showPopup() override {
        if (dropDown_) dropDown_(this);
        QComboBox::showPopup();
    }

private:
    std::function<void(QComboBox*)> dropDown_;
};

template <class W>
W* Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QStringList Items(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* s : items) out.append(QString::fromUtf8(s));
    return out;
}

}  // namespace

void frmProject::BuildForm() {
    setObjectName(QStringLiteral("frmProject"));
    setWindowTitle(QStringLiteral("Данные проекта"));
    auto* root = new QVBoxLayout(this);
    sstProject = Named(new QTabWidget(this), QStringLiteral("sstProject"));
    const QStringList captions = {QStringLiteral("Общие"),         QStringLiteral("Межевой план"),
                                  QStringLiteral("Технический план"), QStringLiteral("Проект межевания"),
                                  QStringLiteral("Карта (План)"),  QStringLiteral("Образы документов"),
                                  QStringLiteral("Настройка")};
    QList<QWidget*> pages;
    for (const QString& c : captions) {
        auto* page = new QWidget(sstProject);
        sstProject->addTab(page, c);
        pages.append(page);
    }
    BuildTab0(pages[0]);
    BuildTab1(pages[1]);
    BuildTab2(pages[2]);
    BuildTab3(pages[3]);
    BuildTab4(pages[4]);
    BuildTab5(pages[5]);
    BuildTab6(pages[6]);
    root->addWidget(sstProject, 1);

    auto* strip = new QHBoxLayout();
    cmdUndo = Named(new QPushButton(QStringLiteral("Отменить"), this), QStringLiteral("cmdUndo"));
    cmdRedo = Named(new QPushButton(QStringLiteral("Восстановить"), this), QStringLiteral("cmdRedo"));
    cmdClose = Named(new QPushButton(QStringLiteral("Отмена"), this), QStringLiteral("cmdClose"));
    cmdPrinat = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdPrinat"));
    txtUnvisible = Named(new QLineEdit(this), QStringLiteral("txtUnvisible"));
    txtUnvisible->hide();
    strip->addWidget(cmdUndo);
    strip->addWidget(cmdRedo);
    strip->addStretch(1);
    strip->addWidget(cmdPrinat);
    strip->addWidget(cmdClose);
    root->addLayout(strip);
    cmdPrinat->setDefault(true);
    // Long captions (the record buttons show their records) and long list items must not widen
    // the dialog: a record button asks for a few dozen characters at most and shows a longer
    // caption cut with "…", whole in its tooltip (controls::ElidedButton).
    for (QComboBox* c : findChildren<QComboBox*>()) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
    }
    resize(820, 600);
    ConnectHandlers();
}

void frmProject::BuildTab0(QWidget* page) {
    auto* g = new QGridLayout(page);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Тип проекта:"), page), r, 0);
    cboProjectType = Named(new QComboBox(page), QStringLiteral("cboProjectType"));
    cboProjectType->addItems(Items({"Межевой план", "Технический план;  Акт обследования", "Проект межевания",
                                    "Карта (план);  Описание границ", "Комплексные кадастровые работы"}));
    g->addWidget(cboProjectType, r++, 1, 1, 3);
    cmdClient = Named(new QPushButton(QStringLiteral("Заказчики..."), page), QStringLiteral("cmdClient"));
    txtZakazchik = Named(new QPlainTextEdit(page), QStringLiteral("txtZakazchik"));
    txtZakazchik->setReadOnly(true);
    txtZakazchik->setMaximumHeight(48);
    g->addWidget(cmdClient, r, 0);
    g->addWidget(txtZakazchik, r++, 1, 1, 3);
    cmdAddress = Named(new QPushButton(QStringLiteral("Адрес..."), page), QStringLiteral("cmdAddress"));
    txtAdres = Named(new QPlainTextEdit(page), QStringLiteral("txtAdres"));
    txtAdres->setReadOnly(true);
    txtAdres->setMaximumHeight(48);
    g->addWidget(cmdAddress, r, 0);
    g->addWidget(txtAdres, r++, 1, 1, 3);

    fraDogovor = Named(new QGroupBox(QStringLiteral("Документ-основание"), page), QStringLiteral("fraDogovor"));
    fraDogovor->setToolTip(
        QStringLiteral("Наименование, номер и дата документа, на основании которого выполняются кадастровые работы"));
    {
        auto* h = new QHBoxLayout(fraDogovor);
        cboNameDogovor = Named(new ProjectDropCombo(fraDogovor, [this](QComboBox* c) { ComboDropDown(c); }),
                               QStringLiteral("cboNameDogovor"));
        cboNameDogovor->setEditable(true);
        cboNameDogovor->addItems(Items({"Договор", "Решение суда", "Соглашение", "Контракт"}));
        txtNomerDogovor = Named(new QLineEdit(fraDogovor), QStringLiteral("txtNomerDogovor"));
        txtDateDogovor = Named(new tavText(fraDogovor), QStringLiteral("txtDateDogovor"));
        h->addWidget(cboNameDogovor, 2);
        h->addWidget(new QLabel(QStringLiteral("№"), fraDogovor));
        h->addWidget(txtNomerDogovor, 1);
        h->addWidget(new QLabel(QStringLiteral("от"), fraDogovor));
        h->addWidget(txtDateDogovor, 1);
    }
    g->addWidget(fraDogovor, r++, 0, 1, 4);

    fraIsMapPlanOrTerritory = Named(new QGroupBox(QStringLiteral("Формат документа"), page),
                                    QStringLiteral("fraIsMapPlanOrTerritory"));
    fraIsMapPlanOrTerritory->setToolTip(QStringLiteral(
        "В зависимости от выбора, в архив ZoneToGKN будет добавлен файл MapPlan.xml либо TerritoryToGKN.xml"));
    {
        auto* h = new QHBoxLayout(fraIsMapPlanOrTerritory);
        const QStringList caps = {QStringLiteral("Карта (план)"), QStringLiteral("Описание границ")};
        const QStringList tips = {
            QStringLiteral("Карта (план) объекта землеустройства (MapPlan)"),
            QStringLiteral("Описание местоположения границ территории объекта культурного наследия, зоны с особыми "
                           "условиями использования территории, особой экономической зоны (TerritoryToGKN)")};
        for (int i = 0; i < 2; ++i) {
            optIsMapPlanOrTerritory[i] = Named(new QRadioButton(caps[i], fraIsMapPlanOrTerritory),
                                               QStringLiteral("optIsMapPlanOrTerritory(%1)").arg(i));
            optIsMapPlanOrTerritory[i]->setToolTip(tips[i]);
            h->addWidget(optIsMapPlanOrTerritory[i]);
        }
    }
    g->addWidget(fraIsMapPlanOrTerritory, r++, 0, 1, 4);

    auto* kp = new QHBoxLayout();
    cmdDeclarantKP = Named(new controls::ElidedButton(QStringLiteral("Заявитель..."), page), QStringLiteral("cmdDeclarantKP"));
    cmdDocumentTitleKP =
        Named(new controls::ElidedButton(QStringLiteral("Реквизиты XML-документа..."), page), QStringLiteral("cmdDocumentTitleKP"));
    cmdDocumentMapPlan = Named(new controls::ElidedButton(QStringLiteral("Реквизиты карты (плана)..."), page),
                               QStringLiteral("cmdDocumentMapPlan"));
    cmdSchemaParcels = Named(new QPushButton(QStringLiteral("Схема расположения на КПТ..."), page),
                             QStringLiteral("cmdSchemaParcels"));
    for (QPushButton* b : {cmdDeclarantKP, cmdDocumentTitleKP, cmdDocumentMapPlan}) kp->addWidget(b, 2);
    kp->addWidget(cmdSchemaParcels);
    kp->addStretch(1);
    g->addLayout(kp, r++, 0, 1, 4);

    lblPZ = Named(new QLabel(QStringLiteral("Заключение"), page), QStringLiteral("lblPZ"));
    cboPZ = Named(new QComboBox(page), QStringLiteral("cboPZ"));
    cboPZ->setToolTip(QStringLiteral("Выбор раздела к которому требуется указать пояснения"));
    cmdPZ = Named(new QPushButton(QStringLiteral("Шаблоны..."), page), QStringLiteral("cmdPZ"));
    cmdPZtoWord = Named(new QPushButton(QStringLiteral("В Word"), page), QStringLiteral("cmdPZtoWord"));
    auto* pzRow = new QHBoxLayout();
    pzRow->addWidget(lblPZ);
    pzRow->addWidget(cboPZ, 1);
    pzRow->addStretch(1);
    pzRow->addWidget(cmdPZ);
    pzRow->addWidget(cmdPZtoWord);
    g->addLayout(pzRow, r++, 0, 1, 4);
    txtPZ = Named(new QPlainTextEdit(page), QStringLiteral("txtPZ"));
    g->addWidget(txtPZ, r++, 0, 1, 4);
    g->setRowStretch(r - 1, 1);

    fraIsh = Named(new QGroupBox(QStringLiteral("Исходные пункты"), page), QStringLiteral("fraIsh"));
    {
        auto* v = new QGridLayout(fraIsh);
        tavFGish = Named(new tavGrid(fraIsh), QStringLiteral("tavFGish"));
        txtDateGeodesicBase = Named(new tavText(fraIsh), QStringLiteral("txtDateGeodesicBase"));
        v->addWidget(tavFGish, 0, 0, 1, 3);
        v->addWidget(new QLabel(QStringLiteral("Дата обследования:"), fraIsh), 1, 0);
        v->addWidget(txtDateGeodesicBase, 1, 1);
        v->setColumnStretch(2, 1);
        tavFGish->setMinimumHeight(110);
    }
    g->addWidget(fraIsh, r++, 0, 1, 4);
    g->setRowStretch(r - 1, 1);
    lblAttention = Named(new QLabel(page), QStringLiteral("lblAttention"));
    lblAttention->setStyleSheet(QStringLiteral("color: red"));
    lblAttention->setWordWrap(true);
    g->addWidget(lblAttention, r++, 0, 1, 4);
    g->setColumnStretch(1, 1);
}

void frmProject::BuildTab1(QWidget* page) {
    auto* outer = new QVBoxLayout(page);
    fraDataMP = Named(new QGroupBox(page), QStringLiteral("fraDataMP"));
    outer->addWidget(fraDataMP);
    auto* g = new QGridLayout(fraDataMP);
    int r = 0;
    picMP = Named(new QWidget(fraDataMP), QStringLiteral("picMP"));
    {
        auto* m = new QGridLayout(picMP);
        m->setContentsMargins(0, 0, 0, 0);
        m->addWidget(new QLabel(QStringLiteral("Вид работ:"), picMP), 0, 0);
        cboVidRabot = Named(new QComboBox(picMP), QStringLiteral("cboVidRabot"));
        cboVidRabot->addItems(Items({"объединение", "раздел", "перераспределение", "раздел с сохранением исходного",
                                     "выдел в счёт доли", "образование из единого землепользования",
                                     "образование из муниципальной собственности",
                                     "образование частей земельного участка", "уточнение",
                                     "образование из государственной собственности",
                                     "исправление ошибки, уточнение нескольких смежных участков", "уточнение части",
                                     "перераспределение с землями"}));
        cboVidRabot->setMaxVisibleItems(20);
        cmdUpdateVidRabot = Named(new QPushButton(QStringLiteral("Обновить"), picMP), QStringLiteral("cmdUpdateVidRabot"));
        m->addWidget(cboVidRabot, 0, 1);
        m->addWidget(cmdUpdateVidRabot, 0, 2);
        txtVidRabot = Named(new QPlainTextEdit(picMP), QStringLiteral("txtVidRabot"));
        txtVidRabot->setMaximumHeight(80);
        m->addWidget(txtVidRabot, 1, 0, 1, 3);
        m->addWidget(new QLabel(QStringLiteral("Цель работ:"), picMP), 2, 0);
        txtPurpose = Named(new QPlainTextEdit(picMP), QStringLiteral("txtPurpose"));
        txtPurpose->setMaximumHeight(60);
        m->addWidget(txtPurpose, 3, 0, 1, 3);
        m->setColumnStretch(1, 1);
    }
    g->addWidget(picMP, r++, 0, 1, 4);
    picKKR = Named(new QWidget(fraDataMP), QStringLiteral("picKKR"));
    {
        auto* k = new QGridLayout(picKKR);
        k->setContentsMargins(0, 0, 0, 0);
        k->addWidget(new QLabel(QStringLiteral("Кадастровые кварталы:"), picKKR), 0, 0);
        tavFGKvartalKKR = Named(new tavGrid(picKKR), QStringLiteral("tavFGKvartalKKR"));
        tavFGKvartalKKR->setMinimumHeight(90);
        k->addWidget(tavFGKvartalKKR, 1, 0, 2, 1);
        cmdDocument[0] = Named(new controls::ElidedButton(QStringLiteral("Документ-основание..."), picKKR),
                               QStringLiteral("cmdDocument(0)"));
        cmdDocument[1] = Named(new controls::ElidedButton(QStringLiteral("Утверждение карты-плана..."), picKKR),
                               QStringLiteral("cmdDocument(1)"));
        k->addWidget(cmdDocument[0], 1, 1);
        k->addWidget(cmdDocument[1], 2, 1);
    }
    g->addWidget(picKKR, r++, 0, 1, 4);
    auto* zem = new QGroupBox(QStringLiteral("Категория земель"), fraDataMP);
    zem->setObjectName(QStringLiteral("fraZemli"));
    {
        auto* h = new QHBoxLayout(zem);
        cboZemli = Named(new QComboBox(zem), QStringLiteral("cboZemli"));
        cmdZemli = Named(new QPushButton(QStringLiteral("..."), zem), QStringLiteral("cmdZemli"));
        cmdDocCategory = Named(new QPushButton(QStringLiteral("Документ..."), zem), QStringLiteral("cmdDocCategory"));
        lblMt = Named(new QLabel(zem), QStringLiteral("lblMt"));
        h->addWidget(cboZemli, 1);
        h->addWidget(cmdZemli);
        h->addWidget(cmdDocCategory);
        h->addWidget(lblMt);
    }
    g->addWidget(zem, r, 0, 1, 3);
    cmdLandUse = Named(new controls::ElidedButton(QStringLiteral("Разрешенное использование..."), fraDataMP),
                       QStringLiteral("cmdLandUse"));
    g->addWidget(cmdLandUse, r++, 3);
    tavFGdocuments = Named(new tavGrid(fraDataMP), QStringLiteral("tavFGdocuments"));
    tavFGdocuments->setMinimumHeight(90);
    g->addWidget(tavFGdocuments, r++, 0, 1, 4);
    g->setRowStretch(r - 1, 1);
    cmdDocumentsMP = Named(new QPushButton(QStringLiteral("Использованные документы..."), fraDataMP),
                           QStringLiteral("cmdDocumentsMP"));
    lblProjectAccountNumber = Named(new QLabel(QStringLiteral("Учетный номер проекта:"), fraDataMP),
                                    QStringLiteral("lblProjectAccountNumber"));
    txtProjectAccountNumber = Named(new QLineEdit(fraDataMP), QStringLiteral("txtProjectAccountNumber"));
    g->addWidget(cmdDocumentsMP, r, 0);
    g->addWidget(lblProjectAccountNumber, r, 1);
    g->addWidget(txtProjectAccountNumber, r++, 2, 1, 2);
}

void frmProject::BuildTab2(QWidget* page) {
    auto* g = new QGridLayout(page);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Объект:"), page), r, 0);
    cboTP = Named(new QComboBox(page), QStringLiteral("cboTP"));
    cboTP->addItems(Items({"Здание", "Сооружение", "Объект незавершенного строительства (здание)",
                           "Объект незавершенного строительства (сооружение)", "Помещение",
                           "Единый недвижимый комплекс", "Машино-место"}));
    g->addWidget(cboTP, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Вид работ:"), page), r, 0);
    cboCodeTypeTP = Named(new QComboBox(page), QStringLiteral("cboCodeTypeTP"));
    cboCodeTypeTP->addItems(
        Items({"Постановка на учет", "Учет изменений", "Образование (изменение) частей", "Акт обследования"}));
    g->addWidget(cboCodeTypeTP, r++, 1, 1, 3);
    fraConstruction = Named(new QGroupBox(QStringLiteral("Сооружение"), page), QStringLiteral("fraConstruction"));
    {
        auto* h = new QHBoxLayout(fraConstruction);
        cboConstraction = Named(new QComboBox(fraConstruction), QStringLiteral("cboConstraction"));
        cboConstraction->addItems(Items({"Обычное сооружение",
                                         "Условная часть линейного сооружения, расположенного на территории более "
                                         "одного кадастрового округа"}));
        h->addWidget(cboConstraction);
    }
    g->addWidget(fraConstruction, r++, 0, 1, 4);
    lblKN_IA = Named(new QLabel(QStringLiteral("В связи с:"), page), QStringLiteral("lblKN_IA"));
    cmdVidRabotTP = Named(new QPushButton(QStringLiteral("..."), page), QStringLiteral("cmdVidRabotTP"));
    cmdUpdateVidRabotTP = Named(new QPushButton(QStringLiteral("Обновить"), page), QStringLiteral("cmdUpdateVidRabotTP"));
    g->addWidget(lblKN_IA, r, 0);
    g->addWidget(cmdVidRabotTP, r, 2);
    g->addWidget(cmdUpdateVidRabotTP, r++, 3);
    txtVidRabotTP = Named(new QPlainTextEdit(page), QStringLiteral("txtVidRabotTP"));
    g->addWidget(txtVidRabotTP, r++, 0, 1, 4);
    chkRightInEGRN = Named(new QCheckBox(QStringLiteral("Права зарегистрированы в ЕГРН"), page),
                           QStringLiteral("chkRightInEGRN"));
    g->addWidget(chkRightInEGRN, r++, 0, 1, 4);
    cmdFlats = Named(new QPushButton(QStringLiteral("Добавить помещения..."), page), QStringLiteral("cmdFlats"));
    cmdMM = Named(new QPushButton(QStringLiteral("Добавить машино-места..."), page), QStringLiteral("cmdMM"));
    g->addWidget(cmdFlats, r, 0, 1, 2);
    g->addWidget(cmdMM, r++, 2, 1, 2);
    fraScheme = Named(new QGroupBox(QStringLiteral("Приложенные файлы с образами"), page), QStringLiteral("fraScheme"));
    {
        auto* h = new QVBoxLayout(fraScheme);
        tavFGschemeDispositionTP = Named(new tavGrid(fraScheme), QStringLiteral("tavFGschemeDispositionTP"));
        tavFGschemeDispositionTP->setMinimumHeight(70);
        h->addWidget(tavFGschemeDispositionTP);
    }
    g->addWidget(fraScheme, r++, 0, 1, 4);
    tavFGdocumentsTP = Named(new tavGrid(page), QStringLiteral("tavFGdocumentsTP"));
    tavFGdocumentsTP->setMinimumHeight(90);
    g->addWidget(tavFGdocumentsTP, r++, 0, 1, 4);
    g->setRowStretch(r - 1, 1);
    cmdDocumentsTP = Named(new QPushButton(QStringLiteral("Использованные документы..."), page),
                           QStringLiteral("cmdDocumentsTP"));
    g->addWidget(cmdDocumentsTP, r++, 0, 1, 2);
    g->setColumnStretch(1, 1);
}

void frmProject::BuildTab3(QWidget* page) {
    auto* g = new QGridLayout(page);
    g->addWidget(new QLabel(QStringLiteral("Масштаб проектного плана: 1:"), page), 0, 0);
    cboMashtabACadPM = Named(new ProjectDropCombo(page, [this](QComboBox* c) { ComboDropDown(c); }),
                             QStringLiteral("cboMashtabACadPM"));
    cboMashtabACadPM->setEditable(true);
    cboMashtabACadPM->addItems(Items({"100000", "50000", "25000", "10000", "5000", "2000", "1000", "500"}));
    g->addWidget(cboMashtabACadPM, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Заключение:"), page), 1, 0);
    cmdZakluchPM = Named(new QPushButton(QStringLiteral("Шаблоны..."), page), QStringLiteral("cmdZakluchPM"));
    cmdZakluchPMtoWord = Named(new QPushButton(QStringLiteral("В Word"), page), QStringLiteral("cmdZakluchPMtoWord"));
    g->addWidget(cmdZakluchPM, 1, 2);
    g->addWidget(cmdZakluchPMtoWord, 1, 3);
    txtZakluchPM = Named(new QPlainTextEdit(page), QStringLiteral("txtZakluchPM"));
    g->addWidget(txtZakluchPM, 2, 0, 1, 4);
    tavFGdocumentsPM = Named(new tavGrid(page), QStringLiteral("tavFGdocumentsPM"));
    tavFGdocumentsPM->setMinimumHeight(90);
    g->addWidget(tavFGdocumentsPM, 3, 0, 1, 4);
    cmdDocumentsPM = Named(new QPushButton(QStringLiteral("Использованные документы..."), page),
                           QStringLiteral("cmdDocumentsPM"));
    g->addWidget(cmdDocumentsPM, 4, 0, 1, 2);
    g->setColumnStretch(1, 1);
}

void frmProject::BuildTab4(QWidget* page) {
    auto* g = new QGridLayout(page);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Объект:"), page), r, 0);
    cboKP = Named(new QComboBox(page), QStringLiteral("cboKP"));
    cboKP->addItems(Items({"Зона с особыми условиями использования территорий", "Территориальная зона",
                           "Экономическая зона", "Граница населенного пункта", "Граница муниципального образования",
                           "Границы между субъектами Российской Федерации",
                           "Участок государственной границы Российской Федерации"}));
    g->addWidget(cboKP, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Наименование:"), page), r, 0);
    txtNameKP = Named(new QLineEdit(page), QStringLiteral("txtNameKP"));
    g->addWidget(txtNameKP, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Цель обращения:"), page), r, 0);
    cboVisit_Purpose = Named(new QComboBox(page), QStringLiteral("cboVisit_Purpose"));
    cboVisit_Purpose->setToolTip(QStringLiteral("Цель обращения (регистрационные действия)"));
    g->addWidget(cboVisit_Purpose, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Площадь, кв.м:"), page), r, 0);
    txtAreaKP = Named(new tavText(page), QStringLiteral("txtAreaKP"));
    cmdAreaKP = Named(new QPushButton(QStringLiteral("Рассчитать"), page), QStringLiteral("cmdAreaKP"));
    txtDopuskKP = Named(new tavText(page), QStringLiteral("txtDopuskKP"));
    g->addWidget(txtAreaKP, r, 1);
    g->addWidget(cmdAreaKP, r, 2);
    auto* dop = new QHBoxLayout();
    dop->addWidget(new QLabel(QStringLiteral("±"), page));
    dop->addWidget(txtDopuskKP);
    g->addLayout(dop, r++, 3);
    chkAutoAreaKP = Named(new QCheckBox(QStringLiteral("Рассчитывать площадь автоматически"), page),
                          QStringLiteral("chkAutoAreaKP"));
    g->addWidget(chkAutoAreaKP, r++, 1, 1, 3);
    tavFGdiagramKP = Named(new tavGrid(page), QStringLiteral("tavFGdiagramKP"));
    tavFGdiagramKP->setMinimumHeight(60);
    g->addWidget(tavFGdiagramKP, r++, 0, 1, 4);
    tavFGdocumentsKP = Named(new tavGrid(page), QStringLiteral("tavFGdocumentsKP"));
    tavFGdocumentsKP->setMinimumHeight(80);
    g->addWidget(tavFGdocumentsKP, r++, 0, 1, 4);
    g->setRowStretch(r - 1, 1);
    cmdDocumentsKP = Named(new QPushButton(QStringLiteral("Использованные документы..."), page),
                           QStringLiteral("cmdDocumentsKP"));
    cmdCoordinations = Named(new controls::ElidedButton(QStringLiteral("Согласования..."), page), QStringLiteral("cmdCoordinations"));
    g->addWidget(cmdDocumentsKP, r, 0, 1, 2);
    g->addWidget(cmdCoordinations, r++, 2, 1, 2);
    fraInformation = Named(new QGroupBox(QStringLiteral("Сведения о передаче в фонд данных"), page),
                           QStringLiteral("fraInformation"));
    {
        auto* f = new QGridLayout(fraInformation);
        txtInformationNumberReg = Named(new QLineEdit(fraInformation), QStringLiteral("txtInformationNumberReg"));
        txtInformationDateReg = Named(new tavText(fraInformation), QStringLiteral("txtInformationDateReg"));
        txtInformationNameArchive = Named(new QLineEdit(fraInformation), QStringLiteral("txtInformationNameArchive"));
        txtInformationNameArchive->setToolTip(QStringLiteral(
            "Наименование органа (организации), осуществляющего хранение землеустроительной документации"));
        f->addWidget(new QLabel(QStringLiteral("Рег. номер:"), fraInformation), 0, 0);
        f->addWidget(txtInformationNumberReg, 0, 1);
        f->addWidget(new QLabel(QStringLiteral("Дата:"), fraInformation), 0, 2);
        f->addWidget(txtInformationDateReg, 0, 3);
        f->addWidget(new QLabel(QStringLiteral("Орган хранения:"), fraInformation), 1, 0);
        f->addWidget(txtInformationNameArchive, 1, 1, 1, 3);
    }
    g->addWidget(fraInformation, r++, 0, 1, 4);
    g->setColumnStretch(1, 1);
}

void frmProject::BuildTab5(QWidget* page) {
    auto* outer = new QVBoxLayout(page);
    fra = Named(new QGroupBox(page), QStringLiteral("fra"));
    outer->addWidget(fra);
    auto* v = new QVBoxLayout(fra);
    tavFGScheme_Geodesic_Plotting = Named(new tavGrid(fra), QStringLiteral("tavFGScheme_Geodesic_Plotting"));
    tavFGScheme_Disposition_Parcels = Named(new tavGrid(fra), QStringLiteral("tavFGScheme_Disposition_Parcels"));
    tavFGDiagram_Parcels_SubParcels = Named(new tavGrid(fra), QStringLiteral("tavFGDiagram_Parcels_SubParcels"));
    tavFGAgreement_Document = Named(new tavGrid(fra), QStringLiteral("tavFGAgreement_Document"));
    tavFGNodalPointSchemes = Named(new tavGrid(fra), QStringLiteral("tavFGNodalPointSchemes"));
    for (tavGrid* grid : {tavFGScheme_Geodesic_Plotting, tavFGScheme_Disposition_Parcels,
                          tavFGDiagram_Parcels_SubParcels, tavFGAgreement_Document, tavFGNodalPointSchemes}) {
        grid->setMinimumHeight(60);
        v->addWidget(grid, 1);
    }
}

void frmProject::BuildTab6(QWidget* page) {
    auto* g = new QGridLayout(page);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Метод определения координат:"), page), r, 0);
    cboMetodProject = Named(new QComboBox(page), QStringLiteral("cboMetodProject"));
    cboMetodProject->addItems(QStringList{QString()} +
                              Items({"Геодезический метод", "Метод спутниковых геодезических измерений (определений)",
                                     "Фотограмметрический метод", "Картометрический метод", "Аналитический метод"}));
    g->addWidget(cboMetodProject, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Формула СКП:"), page), r, 0);
    cboSKPformulaProject = Named(new ProjectDropCombo(page, [this](QComboBox* c) { ComboDropDown(c); }),
                                 QStringLiteral("cboSKPformulaProject"));
    cboSKPformulaProject->setEditable(true);
    txtSKPproject = Named(new tavText(page), QStringLiteral("txtSKPproject"));
    g->addWidget(cboSKPformulaProject, r, 1, 1, 2);
    g->addWidget(txtSKPproject, r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Кадастровый инженер:"), page), r, 0);
    cboKIproject = Named(new QComboBox(page), QStringLiteral("cboKIproject"));
    cmdKIadditional = Named(new QPushButton(QStringLiteral("Добавить дополнительных КИ..."), page),
                            QStringLiteral("cmdKIadditional"));
    cmdKIadditional->setToolTip(
        QStringLiteral("В комплексных кадастровых работах могут участвовать несколько кадастровых инженеров"));
    g->addWidget(cboKIproject, r, 1, 1, 2);
    g->addWidget(cmdKIadditional, r++, 3);
    fraPribor = Named(new QGroupBox(QStringLiteral("Сведения о средствах измерений"), page), QStringLiteral("fraPribor"));
    {
        auto* h = new QVBoxLayout(fraPribor);
        const QStringList caps = {QStringLiteral("Из настроек"), QStringLiteral("Выбрать средства измерения для проекта")};
        for (int i = 0; i < 2; ++i) {
            optPribor[i] = Named(new QRadioButton(caps[i], fraPribor), QStringLiteral("optPribor(%1)").arg(i));
            h->addWidget(optPribor[i]);
        }
    }
    g->addWidget(fraPribor, r++, 0, 1, 4);
    fraProject = Named(new QGroupBox(QStringLiteral("Система координат"), page), QStringLiteral("fraProject"));
    {
        auto* h = new QGridLayout(fraProject);
        cboCoordSystem = Named(new ProjectDropCombo(fraProject, [this](QComboBox* c) { ComboDropDown(c); }),
                               QStringLiteral("cboCoordSystem"));
        cboCoordSystem->setEditable(true);
        cboCoordSystem->setToolTip(QStringLiteral("Список систем координат"));
        cboCoordZone = Named(new QComboBox(fraProject), QStringLiteral("cboCoordZone"));
        cboCoordZone->addItems(Items({"[не установлена]", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        cboCoordZone->setToolTip(
            QStringLiteral("Зона, в которой указаны координаты точек по-умолчанию (базовые координаты)"));
        cboCoordZone->setMaxVisibleItems(11);
        cmdSaveSettings = Named(new QPushButton(QStringLiteral("Запомнить выбор для новых проектов"), fraProject),
                                QStringLiteral("cmdSaveSettings"));
        cmdSaveSettings->setToolTip(QStringLiteral("Использовать выбранную систему и зону координат в новых проектах"));
        h->addWidget(cboCoordSystem, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("Зона:"), fraProject), 0, 1);
        h->addWidget(cboCoordZone, 0, 2);
        h->addWidget(cmdSaveSettings, 1, 0, 1, 3, Qt::AlignLeft);
        h->setColumnStretch(0, 1);
    }
    g->addWidget(fraProject, r++, 0, 1, 4);
    auto* notesRow = new QHBoxLayout();
    notesRow->addWidget(new QLabel(QStringLiteral("Заметки:"), page));
    notesRow->addStretch(1);
    cmdNotes = Named(new QPushButton(QStringLiteral("Шаблоны..."), page), QStringLiteral("cmdNotes"));
    notesRow->addWidget(cmdNotes);
    g->addLayout(notesRow, r++, 0, 1, 4);
    txtNotes = Named(new QPlainTextEdit(page), QStringLiteral("txtNotes"));
    txtNotes->setToolTip(QStringLiteral("Заметки сохраняются в данных проекта и не используются в документах"));
    g->addWidget(txtNotes, r++, 0, 1, 4);
    g->setRowStretch(r - 1, 1);
    g->setColumnStretch(1, 1);
}

QString frmProject::BoxText(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

// ---- wiring ---------------------------------------------------------------------------------------

void frmProject::WatchFocus(QWidget* control) {
    QWidget* inner = control;
    if (auto* t = qobject_cast<tavText*>(control)) inner = t->txt;
    else if (auto* c = qobject_cast<QComboBox*>(control); c && c->isEditable()) inner = c->lineEdit();
    focusOwner_.insert(inner, control);
    inner->installEventFilter(this);
    if (inner != control) {
        focusOwner_.insert(control, control);
        control->installEventFilter(this);
    }
}

void frmProject::ConnectHandlers() {
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdUndo, &QPushButton::clicked, this, [this] { cmdUndo_Click(); });
    connect(cmdRedo, &QPushButton::clicked, this, [this] { cmdRedo_Click(); });
    connect(cmdSaveSettings, &QPushButton::clicked, this, [this] { cmdSaveSettings_Click(); });
    connect(cmdSchemaParcels, &QPushButton::clicked, this, [this] { cmdSchemaParcels_Click(); });
    connect(cmdKIadditional, &QPushButton::clicked, this, [this] { cmdKIadditional_Click(); });
    connect(cmdClient, &QPushButton::clicked, this, [this] { cmdClient_Click(); });
    connect(cmdAddress, &QPushButton::clicked, this, [this] { cmdAddress_Click(); });
    // Record buttons (requisites documents, land category, land use, agreements, applicant).
    ConnectRecordButtons();
    for (QPushButton* b : {cmdDocumentsMP, cmdDocumentsTP, cmdDocumentsPM, cmdDocumentsKP})
        connect(b, &QPushButton::clicked, this, [this, b] { cmdDocuments_Click(b); });

    // The texts to the word processor: each a text document of title and text.
    connect(cmdPZtoWord, &QPushButton::clicked, this, [this] {
        auto document = tavOffice::OfficeOpenDocument();
        if (IsTypeKKR())
            tavOffice::AddDocumentTable(document, QStringLiteral("7. Пояснения к разделам карты-плана территории"),
                                        VedKKR::PZText(strPZKKRServis), true);
        else
            tavOffice::AddDocumentTable(document,
                                        IsTypePM() ? QStringLiteral("Пояснительная записка")
                                                   : QStringLiteral("Заключение кадастрового инженера"),
                                        txtPZ->toPlainText(), false);
    });
    connect(cmdZakluchPMtoWord, &QPushButton::clicked, this, [this] {
        auto document = tavOffice::OfficeOpenDocument();
        tavOffice::AddDocumentTable(document, QStringLiteral("Заключение кадастрового инженера"),
                                    txtZakluchPM->toPlainText(), false);
    });
    // Texts, templates, area, premises, small commands and the catalogue.
    BuildTextsControls();
    ConnectTextsHandlers();

    // Text boxes: focus remembers, change records.
    for (QPlainTextEdit* t : {txtVidRabot, txtPurpose, txtNotes, txtPZ, txtZakluchPM, txtVidRabotTP}) {
        WatchFocus(t);
        connect(t, &QPlainTextEdit::textChanged, this, [this, t] {
            if (t == txtVidRabot) txtVidRabot_Change();
            else if (t == txtVidRabotTP) txtVidRabotTP_Change();
            else if (t == txtPZ) txtPZ_Change();
            else AddUndo(t);
        });
    }
    for (QLineEdit* t : {txtNameKP, txtInformationNumberReg, txtInformationNameArchive, txtNomerDogovor,
                         txtProjectAccountNumber}) {
        WatchFocus(t);
        connect(t, &QLineEdit::textChanged, this, [this, t] { AddUndo(t); });
    }
    for (tavText* t : {txtAreaKP, txtDopuskKP, txtDateGeodesicBase, txtDateDogovor, txtInformationDateReg, txtSKPproject}) {
        WatchFocus(t);
        connect(t, &tavText::Change, this, [this, t] {
            if (t == txtAreaKP) txtAreaKP_Change();
            else AddUndo(t);
        });
    }
    for (QCheckBox* c : {chkAutoAreaKP, chkRightInEGRN}) {
        WatchFocus(c);
        connect(c, &QCheckBox::stateChanged, this, [this, c] { AddUndo(c); });
    }
    // List combo boxes.
    for (QComboBox* c : {cboMetodProject, cboKIproject, cboCoordZone, cboConstraction}) {
        WatchFocus(c);
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { AddUndo(c); });
    }
    WatchFocus(cboKP);
    connect(cboKP, &QComboBox::currentIndexChanged, this, [this] { cboKP_Click(); });
    WatchFocus(cboVisit_Purpose);
    connect(cboVisit_Purpose, &QComboBox::currentIndexChanged, this, [this] { cboVisit_Purpose_Click(); });
    WatchFocus(cboTP);
    connect(cboTP, &QComboBox::currentIndexChanged, this, [this] { cboTP_Click(); });
    WatchFocus(cboCodeTypeTP);
    connect(cboCodeTypeTP, &QComboBox::currentIndexChanged, this, [this] { cboCodeTypeTP_Click(); });
    WatchFocus(cboProjectType);
    connect(cboProjectType, &QComboBox::currentIndexChanged, this, [this] { cboProjectType_Click(); });
    WatchFocus(cboVidRabot);
    connect(cboVidRabot, &QComboBox::currentIndexChanged, this, [this] { cboVidRabot_Click(); });
    WatchFocus(cboZemli);
    connect(cboZemli, &QComboBox::currentIndexChanged, this, [this] { cboZemli_Click(); });
    WatchFocus(cboPZ);
    connect(cboPZ, &QComboBox::currentIndexChanged, this, [this] { cboPZ_Click(); });
    // Editable combo boxes: Click and Change record.
    for (QComboBox* c : {cboMashtabACadPM, cboCoordSystem, cboNameDogovor, cboSKPformulaProject}) {
        WatchFocus(c);
        connect(c, &QComboBox::editTextChanged, this, [this, c] { AddUndo(c); });
        connect(c, &QComboBox::activated, this, [this, c] {
            if (c == cboSKPformulaProject) cboSKPformulaProject_Click();
            else AddUndo(c);
        });
    }
    // Recorded grids.
    for (tavGrid* g : {tavFGish, tavFGScheme_Geodesic_Plotting, tavFGScheme_Disposition_Parcels,
                       tavFGDiagram_Parcels_SubParcels, tavFGAgreement_Document, tavFGNodalPointSchemes,
                       tavFGschemeDispositionTP, tavFGdiagramKP, tavFGKvartalKKR, tavFGdocumentsPM}) {
        connect(g, &GridControl::BeforeChange, this, [this, g] { Grid_BeforeChange(g); });
        connect(g, &GridControl::LostFocusMy, this, [this, g] { Grid_LostFocus(g); });
    }
    // The documents grids only show the list: their table is disabled, so a click reaches the grid
    // control itself and stands for the grid's button.
    for (tavGrid* g : {tavFGdocuments, tavFGdocumentsTP, tavFGdocumentsPM, tavFGdocumentsKP}) g->installEventFilter(this);
    // Option arrays.
    for (int i = 0; i < 2; ++i) {
        optPribor[i]->installEventFilter(this);
        connect(optPribor[i], &QRadioButton::clicked, this, [this, i] { optPribor_MouseUp(i); });
        optIsMapPlanOrTerritory[i]->installEventFilter(this);
        connect(optIsMapPlanOrTerritory[i], &QRadioButton::clicked, this, [this, i] { optIsMapPlanOrTerritory_MouseUp(i); });
    }
    connect(sstProject, &QTabWidget::currentChanged, this, [this](int index) {
        // The keyboard can reach a hidden tab: go on to the next visible one.
        if (index >= 0 && !sstProject->isTabVisible(index)) {
            for (int step = 1; step < sstProject->count(); ++step) {
                const int i = (index + step) % sstProject->count();
                if (sstProject->isTabVisible(i)) {
                    sstProject->setCurrentIndex(i);
                    return;
                }
            }
        }
        setWhatsThis(QString::number(HelpTopic()));
    });
}

bool frmProject::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (QWidget* c = focusOwner_.value(watched)) {
            if (auto* combo = qobject_cast<QComboBox*>(c); combo && combo->isEditable())
                RememberComboUndoValue(combo);
            else
                RememberUndoValue(c);
        }
    } else if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 2; ++i)
            if (watched == optPribor[i] || watched == optIsMapPlanOrTerritory[i]) optPribor_LostFocus(i);
    } else if (event->type() == QEvent::MouseButtonPress) {
        for (QRadioButton* o : optIsMapPlanOrTerritory)
            if (watched == o) optIsMapPlanOrTerritory_MouseDown();
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const std::array<std::pair<QObject*, QPushButton*>, 4> docs{{{tavFGdocuments, cmdDocumentsMP},
                                                                     {tavFGdocumentsTP, cmdDocumentsTP},
                                                                     {tavFGdocumentsPM, cmdDocumentsPM},
                                                                     {tavFGdocumentsKP, cmdDocumentsKP}}};
        for (const auto& [grid, button] : docs)
            if (watched == grid && button->isEnabled()) {
                cmdDocuments_Click(button);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_frm_project.cpp"
