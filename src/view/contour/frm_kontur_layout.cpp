// The contour editor's window: header, the ten tabs with their frames and fields, the buttons.
// Qt layouts place the controls; every named control is registered once, in the order built,
// with the container (frame or tab page) it belongs to.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/grid/grid_control.h"
#include "controls/tav_text.h"
#include "view/contour/frm_kontur.h"

// Places controls into one container, row by row in a two-column grid (label, control).
class frmKonturLayout {
public:
    frmKonturLayout(frmKontur& form, QWidget* container, QWidget* host = nullptr)
        : f(form), container_(container), host_(host ? host : container) {
        grid_ = new QGridLayout(host_);
        grid_->setContentsMargins(6, 6, 6, 6);
        grid_->setVerticalSpacing(3);
        grid_->setColumnStretch(1, 1);
    }

    template <class W>
    W* Add(W* w, const QString& name, const QString& label = QString(), const QString& tip = QString()) {
        w->setObjectName(name);
        if (!tip.isEmpty()) w->setToolTip(tip);
        if (label.isEmpty()) {
            grid_->addWidget(w, row_, 0, 1, 2);
        } else {
            auto* l = new QLabel(label, host_);
            l->setBuddy(w);
            grid_->addWidget(l, row_, 0);
            grid_->addWidget(w, row_, 1);
        }
        ++row_;
        f.RegisterControl(w, container_);
        return w;
    }
    QLineEdit* Txt(const QString& name, const QString& label, const QString& tip = QString()) {
        return Add(new QLineEdit(host_), name, label, tip);
    }
    tavText* Num(const QString& name, const QString& label, const QString& tip = QString()) {
        auto* t = Add(new tavText(host_), name, label, tip);
        t->setMinimumHeight(22);
        return t;
    }
    QComboBox* Cbo(const QString& name, const QString& label, const QStringList& items = {}, const QString& tip = QString()) {
        auto* c = Add(new QComboBox(host_), name, label, tip);
        c->addItems(items);
        return c;
    }
    QCheckBox* Chk(const QString& name, const QString& caption, const QString& tip = QString()) {
        auto* c = new QCheckBox(caption, host_);
        c->setTristate(true);
        return Add(c, name, QString(), tip);
    }
    QPushButton* Cmd(const QString& name, const QString& caption, const QString& tip = QString()) {
        return Add(new QPushButton(caption, host_), name, QString(), tip);
    }
    QRadioButton* Opt(const QString& name, const QString& caption) {
        return Add(new QRadioButton(caption, host_), name);
    }
    tavGrid* Grid(const QString& name, const QString& label, const QString& tip = QString()) {
        auto* g = new tavGrid(host_);
        g->setMinimumHeight(70);
        if (!label.isEmpty()) {
            auto* l = new QLabel(label, host_);
            grid_->addWidget(l, row_++, 0, 1, 2);
        }
        return Add(g, name, QString(), tip);
    }
    // A small button at the end of the row above (the registry lookups beside their fields).
    QPushButton* CmdBeside(const QString& name) {
        auto* b = new QPushButton(host_);
        b->setObjectName(name);
        b->setFixedWidth(28);
        grid_->addWidget(b, qMax(0, row_ - 1), 2);
        f.RegisterControl(b, container_);
        return b;
    }
    QLabel* Lbl(const QString& name, const QString& caption) { return Add(new QLabel(caption, host_), name); }
    // A frame inside this container: registered here, a container of its own.
    QGroupBox* Frame(const QString& name, const QString& caption) {
        auto* g = Add(new QGroupBox(caption, host_), name);
        return g;
    }
    void Stretch() { grid_->setRowStretch(row_++, 1); }
    QGridLayout* grid() const { return grid_; }

private:
    frmKontur& f;
    QWidget* container_;
    QWidget* host_;
    QGridLayout* grid_ = nullptr;
    int row_ = 0;
};

void frmKontur::BuildWindow() {
    auto* root = new QVBoxLayout(this);
    // Header row.
    auto* header = new QHBoxLayout();
    lblName = new QLabel(QStringLiteral("Имя:"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    cboTP = new QComboBox(this);
    cboTP->setObjectName(QStringLiteral("cboTP"));
    cboTP->addItems({QStringLiteral("Здание"), QStringLiteral("Сооружение")});
    cboTP->setVisible(false);
    chkObozn2 = new QCheckBox(QStringLiteral("Обозначение"), this);
    chkObozn2->setObjectName(QStringLiteral("chkObozn2"));
    txtObozn2 = new QLineEdit(this);
    txtObozn2->setObjectName(QStringLiteral("txtObozn2"));
    header->addWidget(lblName);
    header->addWidget(txtName, 1);
    header->addWidget(cboTP, 1);
    header->addWidget(chkObozn2);
    header->addWidget(txtObozn2, 1);
    root->addLayout(header);
    for (QWidget* w : std::initializer_list<QWidget*>{lblName, txtName, cboTP, chkObozn2, txtObozn2}) RegisterControl(w, this);

    ssUchData = new QTabWidget(this);
    ssUchData->setObjectName(QStringLiteral("ssUchData"));
    root->addWidget(ssUchData, 1);
    BuildTabs();

    // Button strip.
    auto* picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    auto* buttons = new QHBoxLayout(picButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    txtUnvisible = new QLineEdit(QStringLiteral("TextUnvisible"), picButtons);
    txtUnvisible->setObjectName(QStringLiteral("txtUnvisible"));
    txtUnvisible->setVisible(false);
    cmdPrinat = new QPushButton(QStringLiteral("OK"), picButtons);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Отмена"), picButtons);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch(1);
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    root->addWidget(picButtons);
}

void frmKontur::BuildTabs() {
    const QString captions[KonturEditor::TabCount] = {
        QStringLiteral("Общие"),
        QStringLiteral("Прочее"),
        QStringLiteral("Общие"),
        QStringLiteral("Объект недвижимости"),
        QStringLiteral("Часть объекта недвижимости"),
        QStringLiteral("Граница"),
        QStringLiteral("Проект межевания"),
        QStringLiteral("Блок ЕНК"),
        QStringLiteral("Образы, измерения и расчеты"),
        QStringLiteral("Лесной участок")};
    for (int i = 0; i < KonturEditor::TabCount; ++i) {
        tabs_[i] = new QWidget(ssUchData);
        tabs_[i]->setObjectName(QStringLiteral("ssUchData(%1)").arg(i));
        ssUchData->addTab(tabs_[i], captions[i]);
        handledContainers_.insert(tabs_[i]);
    }
    const QString na = QStringLiteral("Недоступно в этой версии");

    // Tab 0: the parcel's general fields on the tab itself, in two columns.
    {
        auto* row = new QHBoxLayout(tabs_[0]);
        auto* left = new QWidget(tabs_[0]);
        auto* right = new QWidget(tabs_[0]);
        row->addWidget(left, 1);
        row->addWidget(right, 1);
        frmKonturLayout a(*this, tabs_[0], left);
        a.Cbo(QStringLiteral("cboKvartal"), QStringLiteral("Квартал:"))->setEditable(true);
        a.CmdBeside(QStringLiteral("cmdRosreestr(0)"));
        a.Cmd(QStringLiteral("cmdAddress(0)"), QStringLiteral("..."));
        a.Num(QStringLiteral("txtAreaUchDoc"), QStringLiteral("Площадь для документов"));
        a.Num(QStringLiteral("txtAreaInGKN"), QStringLiteral("Площадь по ЕГРН"));
        a.CmdBeside(QStringLiteral("cmdRosreestr(6)"));
        a.Num(QStringLiteral("txtAreaFormula"), QStringLiteral("Площадь для формулы"));
        a.Grid(QStringLiteral("tavFGprev"), QStringLiteral("К№ исходных участков"));
        a.Cmd(QStringLiteral("cmdAutoPrev"), QStringLiteral("Найти"), QStringLiteral("Найти в проекте исходные участки"));
        a.CmdBeside(QStringLiteral("cmdRosreestr(3)"));
        a.Stretch();
        frmKonturLayout b(*this, tabs_[0], right);
        b.Grid(QStringLiteral("tavFGproviding"), QStringLiteral("Сведения об обеспечении доступа"));
        b.Cmd(QStringLiteral("cmdDocCategory(1)"), QStringLiteral("Выбрать документы"));
        b.Cmd(QStringLiteral("cmdOldNumbersOKSmp"), QStringLiteral("Сведения об ОКС"));
        b.Cbo(QStringLiteral("cboMethod(1)"), QStringLiteral("Способ образования"));
        b.Txt(QStringLiteral("txtNote(1)"), QStringLiteral("Иные сведения"));
        b.Chk(QStringLiteral("chkSpecifyParcelApproximal(0)"), QStringLiteral("Уточнение местоположения границ"));
        b.Chk(QStringLiteral("chkNotIzmer"), QStringLiteral("Без изменения площади"));
        b.Chk(QStringLiteral("chkKKR_NO(0)"), QStringLiteral("Не включать в ККР"));
        b.Chk(QStringLiteral("chkIsUtilization"),
              QStringLiteral("Категория земель и вид разрешенного использования отличаются от проекта:"));
        QGroupBox* util = b.Frame(QStringLiteral("frmUtilization"), QString());
        handledContainers_.insert(util);
        frmKonturLayout u(*this, util);
        u.Cbo(QStringLiteral("cboZemli"), QStringLiteral("Категория земель"));
        u.Cmd(QStringLiteral("cmdDocCategory(0)"), QStringLiteral("Выбрать документ"));
        u.Cmd(QStringLiteral("cmdLandUse"), QStringLiteral("Вид разрешенного использования"));
        b.Stretch();
    }
    // Tab 1: unified land use, territorial zone, additional data.
    {
        frmKonturLayout t(*this, tabs_[1]);
        QGroupBox* ez = t.Frame(QStringLiteral("fraEZ"), QStringLiteral("Единое землепользование. Измененный участок"));
        handledContainers_.insert(ez);
        frmKonturLayout e(*this, ez);
        e.Cbo(QStringLiteral("cboKodUch"), QStringLiteral("Вид участка"),
              {QStringLiteral("Землепользование"), QStringLiteral("Единое землепользование "),
               QStringLiteral("Обособленный участок"), QStringLiteral("Условный участок"),
               QStringLiteral("Многоконтурный участок")});
        e.Lbl(QStringLiteral("lblEZparent"), QStringLiteral("Принадлежность к ЕЗ"));
        e.Cbo(QStringLiteral("cboEZparent"), QString())->setEditable(true);
        e.Grid(QStringLiteral("tavFGezIns"), QStringLiteral("Включаемые в ЕЗ входящие участки"));
        e.Grid(QStringLiteral("tavFGezDel"), QStringLiteral("Исключаемые из ЕЗ входящие участки"));
        t.Chk(QStringLiteral("chkIsTerritorialZone"), QStringLiteral("Территориальная зона отличается от проекта"));
        QGroupBox* tz = t.Frame(QStringLiteral("fraTerritorialZoneMP"), QString());
        handledContainers_.insert(tz);
        frmKonturLayout z(*this, tz);
        z.Txt(QStringLiteral("txtAccountNumberSchemaParcels"), QStringLiteral("Обозначение территориальной зоны"));
        z.Txt(QStringLiteral("txtNameZoneSchemaParcels"), QStringLiteral("Вид территориальной зоны"));
        z.Txt(QStringLiteral("txtRegisterNumberZone"), QStringLiteral("Реестровый номер границ"));
        z.Cmd(QStringLiteral("cmdTerritorialZone"), QStringLiteral("..."));
        QGroupBox* add = t.Frame(QStringLiteral("fraAdditional"), QStringLiteral("Дополнительные сведения"));
        handledContainers_.insert(add);
        frmKonturLayout d(*this, add);
        d.Cbo(QStringLiteral("cboZOP"), QStringLiteral("Принадлежнность к ЗОП"));
        d.Txt(QStringLiteral("txtConditionalNumber"), QStringLiteral("Условный номер земельного участка"));
        d.Cmd(QStringLiteral("cmdConditionalNumber"), QStringLiteral("..."));
        t.Stretch();
    }
    // Tab 2: part data and inner contours.
    {
        frmKonturLayout t(*this, tabs_[2]);
        QGroupBox* ch = t.Frame(QStringLiteral("fraChData"), QStringLiteral("Данные части"));
        handledContainers_.insert(ch);
        frmKonturLayout c(*this, ch);
        c.Txt(QStringLiteral("txtAccountNumberCh"),
              QStringLiteral("Реестровый номер зоны или Кадастровый номер ЗУ, в пользу которого установлен сервитут"));
        c.Cmd(QStringLiteral("cmdDocEncumbrance"), QStringLiteral("Выбрать документы-основания обременения"));
        c.Chk(QStringLiteral("chkChUtochn"), QStringLiteral("Уточняемая часть"));
        c.Cbo(QStringLiteral("cboEncumbranceTypeCh"), QStringLiteral("Ограничение"));
        c.Txt(QStringLiteral("txtChUsl"), QStringLiteral("Учетный номер части"));
        c.Txt(QStringLiteral("txtHarakteristika"), QStringLiteral("Характеристика части"));
        c.Txt(QStringLiteral("txtChKN"), QStringLiteral("Кадастровый номер"));
        c.Num(QStringLiteral("txtAreaUchDocCh"), QStringLiteral("Площадь для документов"));
        QGroupBox* vn = t.Frame(QStringLiteral("fraChVnutr"),
                                QStringLiteral("Не вычитать площадь внутреннего контура из выбранных объектов:"));
        handledContainers_.insert(vn);
        frmKonturLayout v(*this, vn);
        v.Cbo(QStringLiteral("cboVnutrFalse"), QString());
        v.Lbl(QStringLiteral("lblKvartalProtokol"), QStringLiteral("Квартал:"));
        v.Cbo(QStringLiteral("cboKvartalProtokol"), QString())->setEditable(true);
        v.CmdBeside(QStringLiteral("cmdRosreestr(2)"))
            ->setToolTip(QStringLiteral("Найти на ПКК кварталы, в пределах которых расположена часть"));
        v.Grid(QStringLiteral("tavFGchVnutr"), QString());
        v.Lbl(QStringLiteral("lblAreaUchDocProtokol1"), QStringLiteral("Площадь для документов"));
        v.Num(QStringLiteral("txtAreaProtokol"), QString());
        v.Lbl(QStringLiteral("lblAreaUchDocProtokol2"), QStringLiteral("кв.м"));
        t.Stretch();
    }
    // Tab 3: the real-estate object.
    {
        frmKonturLayout t(*this, tabs_[3]);
        QGroupBox* etc = t.Frame(QStringLiteral("fraEtcTP"), QString());
        handledContainers_.insert(etc);
        frmKonturLayout e(*this, etc);
        e.Chk(QStringLiteral("chkNotKoorTP"), QStringLiteral("Не экспортировать координаты"));
        e.Cbo(QStringLiteral("cboUnderground"), QStringLiteral("Расположение объекта"));
        e.Num(QStringLiteral("txtR"), QStringLiteral("Радиус (м)"));
        e.Grid(QStringLiteral("tavFGUtilizationTP"), QString());
        QGroupBox* reg = t.Frame(QStringLiteral("fraRegisterTP"), QStringLiteral("Реестр"));
        frmKonturLayout r(*this, reg);
        r.Cmd(QStringLiteral("cmdOldNumbersOKS"), QStringLiteral("Ранее присвоенные номера"));
        QGroupBox* main0 = t.Frame(QStringLiteral("fraMainTP(0)"), QString());
        frmKonturLayout m0(*this, main0);
        m0.Cmd(QStringLiteral("cmdAddress(1)"), QStringLiteral("Адрес..."));
        m0.Cmd(QStringLiteral("cmdFlats"), QStringLiteral("Добавить помещения..."));
        m0.Cmd(QStringLiteral("cmdMM"), QStringLiteral("Добавить машино-места..."));
        QGroupBox* main1 = t.Frame(QStringLiteral("fraMainTP(1)"), QString());
        frmKonturLayout m1(*this, main1);
        m1.Cmd(QStringLiteral("cmdAddress(2)"), QStringLiteral("Адрес..."));
        main1->setVisible(false);
        t.Stretch();
    }
    // Tab 4: part of an object, special marks.
    {
        frmKonturLayout t(*this, tabs_[4]);
        QGroupBox* sub = t.Frame(QStringLiteral("fraSub"),
                                 QStringLiteral("Данные части объекта недвижимости, контур которой может быть отображен"));
        frmKonturLayout s(*this, sub);
        s.Cmd(QStringLiteral("cmdPosition(0)"), QStringLiteral("Расположение..."));
        QGroupBox* etc = t.Frame(QStringLiteral("fraEtcTP_ch"), QString());
        handledContainers_.insert(etc);
        frmKonturLayout e(*this, etc);
        e.Cbo(QStringLiteral("cboUnderground_ch"), QStringLiteral("Расположение объекта"));
        QGroupBox* metki = t.Frame(QStringLiteral("fraMetki"), QString());
        handledContainers_.insert(metki);
        frmKonturLayout m(*this, metki);
        m.Opt(QStringLiteral("optIsNotMetka(0)"), QStringLiteral("Метка"));
        m.Opt(QStringLiteral("optIsNotMetka(1)"), QStringLiteral("Не метка"));
        metki->setVisible(false);
        t.Stretch();
    }
    // Tab 5: zone and boundary.
    {
        frmKonturLayout t(*this, tabs_[5]);
        QGroupBox* zone = t.Frame(QStringLiteral("fraZone"), QString());
        frmKonturLayout z(*this, zone);
        z.Txt(QStringLiteral("txtAccountNumber"), QStringLiteral("Реестровый номер"));
        z.Txt(QStringLiteral("txtNameZone"), QStringLiteral("Наименование"));
        QGroupBox* addressDop = z.Frame(QStringLiteral("fraAddressDop"), QStringLiteral("Дополнительные адреса"));
        frmKonturLayout a(*this, addressDop);
        a.Cbo(QStringLiteral("cboAddressDop"), QString());
        a.Cmd(QStringLiteral("cmdAddAddressDop"), QStringLiteral("Добавить"));
        a.Cmd(QStringLiteral("cmdEditAddressDop"), QStringLiteral("Изменить"));
        a.Cmd(QStringLiteral("cmdDelAddressDop"), QStringLiteral("Удалить"));
        QGroupBox* boundary = t.Frame(QStringLiteral("fraBoundary"), QStringLiteral("Граница"));
        frmKonturLayout b(*this, boundary);
        b.Txt(QStringLiteral("txtAccountNumberBound"), QStringLiteral("Реестровый номер"));
        boundary->setVisible(false);
        t.Stretch();
    }
    // Tab 6: land survey project.
    {
        frmKonturLayout t(*this, tabs_[6]);
        QGroupBox* f1 = t.Frame(QStringLiteral("Frame1"), QStringLiteral("Сведения об утверждении Схемы*"));
        frmKonturLayout a(*this, f1);
        a.Txt(QStringLiteral("txtAreaPM_Doc"), QStringLiteral("Документ"));
        QGroupBox* pm = t.Frame(QStringLiteral("fraPM"), QString());
        handledContainers_.insert(pm);
        frmKonturLayout p(*this, pm);
        p.Grid(QStringLiteral("tavFGprevPM"), QStringLiteral("Номера земельных участков, из которых образован данный участок"));
        p.Grid(QStringLiteral("tavFGprovidingPM"), QStringLiteral("Сведения об обеспечении доступа"));
        p.Grid(QStringLiteral("tavFGsobstvenniki"), QStringLiteral("Собственники"));
        p.Cmd(QStringLiteral("cmdAutoSobstvenniki"), QStringLiteral("..."),
              QStringLiteral("Добавить в таблицу данные из списка смежных землепользователей"));
        p.Num(QStringLiteral("txtAreaPM"), QStringLiteral("Площадь (кв.м)"));
        t.Stretch();
    }
    // Tab 7: block of a single real-estate complex.
    {
        frmKonturLayout t(*this, tabs_[7]);
        QGroupBox* block = t.Frame(QStringLiteral("fraTPblock"),
                                   QStringLiteral("Дополнительные данные блока, входящего в единый недвижимый комплекс"));
        handledContainers_.insert(block);
        frmKonturLayout b(*this, block);
        b.Chk(QStringLiteral("chkInsertEntryENK"), QStringLiteral("Вновь включаемый в ЕНК объект"));
        b.Grid(QStringLiteral("tavFGdocumentsTP"), QString());
        b.Cmd(QStringLiteral("cmdDocumentsTP"), QStringLiteral("Использованные документы..."));
        b.Lbl(QStringLiteral("lblConclusionTP"), QStringLiteral("Заключение"));
        b.Txt(QStringLiteral("txtConclusionTP"), QString());
        b.Cmd(QStringLiteral("cmdPZ"), QStringLiteral("Шаблоны заключения"));
        b.Cmd(QStringLiteral("cmdPZtoWord"), QStringLiteral("Заключение в текстовый редактор"));
        t.Stretch();
    }
    // Tab 8: images, method of determination and mean square error.
    {
        frmKonturLayout t(*this, tabs_[8]);
        QGroupBox* obraz = t.Frame(QStringLiteral("fraObraz"), QStringLiteral("Приложенные файлы с образами"));
        frmKonturLayout o(*this, obraz);
        o.Cmd(QStringLiteral("cmdPosition(1)"), QStringLiteral("Добавить планы этажей (план объекта недвижимости)..."));
        QGroupBox* skp = t.Frame(QStringLiteral("fraMethodSKP"), QStringLiteral("Метод определения координат и СКП точек"));
        handledContainers_.insert(skp);
        frmKonturLayout s(*this, skp);
        QGroupBox* cs = s.Frame(QStringLiteral("fraCoordSystem"), QStringLiteral("Система координат"));
        handledContainers_.insert(cs);
        frmKonturLayout c(*this, cs);
        c.Cbo(QStringLiteral("cboCoordSystem"), QStringLiteral("Наименование системы координат"));
        c.Cbo(QStringLiteral("cboCoordZone"), QStringLiteral("Номер основной зоны"));
        c.Cmd(QStringLiteral("cmdEditCoordSystem"), QStringLiteral("Настройка систем координат..."));
        s.Cbo(QStringLiteral("cboGeopoint_Opred"), QStringLiteral("Метод определения координат"));
        s.Cbo(QStringLiteral("cboFormula"), QStringLiteral("Формула расчета СКП точек"));
        s.Num(QStringLiteral("txtSKPkontur"), QStringLiteral("СКП (м)"));
        t.Stretch();
    }
    // Tab 9: forest parcel. The check box lies over the frame's top, as a title.
    {
        auto* g = new QGridLayout(tabs_[9]);
        auto* forest = new QGroupBox(QStringLiteral("Характеристика лесного участка"), tabs_[9]);
        forest->setObjectName(QStringLiteral("fraForest"));
        auto* box = new QCheckBox(QStringLiteral("Лесной участок"), tabs_[9]);
        box->setObjectName(QStringLiteral("chkIsForestName"));
        box->setTristate(true);
        g->addWidget(forest, 0, 0);
        g->addWidget(box, 0, 0, Qt::AlignTop | Qt::AlignLeft);
        g->setRowStretch(1, 1);
        box->raise();
        RegisterControl(forest, tabs_[9]);
        RegisterControl(box, tabs_[9]);
        handledContainers_.insert(forest);
        auto* inner = new QWidget(forest);
        auto* innerRow = new QVBoxLayout(forest);
        innerRow->setContentsMargins(6, 28, 6, 6);
        innerRow->addWidget(inner);
        frmKonturLayout fl(*this, forest, inner);
        fl.Txt(QStringLiteral("txtForestUse"), QStringLiteral("Целевое назначение лесов"));
        fl.Txt(QStringLiteral("txtType_ProtectiveForest"),
               QStringLiteral("Категория защитных лесов (текстовое описание)"));
    }
    (void)na;
}
