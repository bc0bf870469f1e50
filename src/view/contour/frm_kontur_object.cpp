// The contour editor's object pages (see frm_kontur_object.h): the building page's frames on
// tab 3, the block page on tab 7 and the images frame on tab 8.
//
// Opening (the Object step): the blocks are rebuilt, a contour that is not the single selected
// head of its block gets the main and registry frames locked, the main frame is filled outside
// complex works, the registry and other data, the type chooser, the block page, the working
// copies, and the complex-works frame. The Images step then decides for every state whether the
// images frame is shown. OK writes, per contour, in the order of the page: address, main values
// (one contour outside complex works only), building name, registry and other data, type, block
// page, premises and parking spaces, images, complex-works note.

#include "view/contour/frm_kontur_object.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/state.h"
#include "common/validators.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "model/model_support.h"
#include "model/buildings/oks_blocks.h"
#include "model/records/record_lists.h"
#include "reports/office/text_document.h"
#include "view/contour/frm_kontur.h"
#include "view/coordinates/coord_system_combo.h"
#include "view/coordinates/frm_coord_systems.h"
#include "view/reflists/frm_grid.h"

using namespace KonturEditor;

// ---- Rules without a window

namespace KonturObject {

QStringList YearList(int currentYear) {
    QStringList out;
    for (int y = currentYear; y >= currentYear - 7; --y) out << QString::number(y);
    return out;
}

QString ReadinessText(const QString& text) {
    double v = 0;
    if (!Servis::TryStrToDbl(text.trimmed(), v) || text.trimmed().isEmpty()) return QStringLiteral("50");
    if (v < 1) return QStringLiteral("1");
    if (v > 99) return QStringLiteral("99");
    return QString::number(static_cast<int>(Servis::RoundBySetting(v, 0)));
}

const QStringList& ConstructionPurposes() {
    static const QStringList purposes{
        QStringLiteral("1) сооружения топливно-энергетического, металлургического, химического или нефтехимического производства"),
        QStringLiteral("1.1. сооружения электроэнергетики"),
        QStringLiteral("1.2. сооружения топливной промышленности"),
        QStringLiteral("1.3. сооружения нефтеперерабатывающей промышленности"),
        QStringLiteral("1.4. сооружения нефтяных месторождений"),
        QStringLiteral("1.5. сооружения добывающей промышленности"),
        QStringLiteral("1.6. сооружения газохимического комплекса"),
        QStringLiteral("1.7. сооружения угольной и сланцевой добывающей промышленности"),
        QStringLiteral("1.8. сооружения черной металлургии"),
        QStringLiteral("1.9. сооружения горнорудных предприятий"),
        QStringLiteral("1.10. сооружения цветной металлургии"),
        QStringLiteral("1.11. сооружения для добычи цветных металлов"),
        QStringLiteral("1.12. сооружения для химических и нефтехимических производств"),
        QStringLiteral("1.13. сооружения химико-фармацевтического производства"),
        QStringLiteral("1.14. сооружения органического синтеза"),
        QStringLiteral("2) сооружения машиностроительного производства"),
        QStringLiteral("2.1. сооружения авиастроения"),
        QStringLiteral("2.2. сооружения судостроительного производства"),
        QStringLiteral("2.3. сооружения судостроительной промышленности"),
        QStringLiteral("3) сооружения гидротехнические"),
        QStringLiteral("4) сооружения лесной промышленности"),
        QStringLiteral("5) сооружения мукомольно-крупяной и комбикормовой промышленности"),
        QStringLiteral("6) сооружения сельскохозяйственного производства"),
        QStringLiteral("6.1. сооружения животноводства"),
        QStringLiteral("6.2. сооружения ирригационных и мелиоративных систем"),
        QStringLiteral("6.3. сооружения рыборазведенческие"),
        QStringLiteral("7) сооружения транспорта и связи"),
        QStringLiteral("7.1. сооружения железнодорожного транспорта"),
        QStringLiteral("7.2. сооружения линий метрополитена"),
        QStringLiteral("7.3. сооружения водного транспорта"),
        QStringLiteral("7.4. сооружения дорожного транспорта"),
        QStringLiteral("7.5. сооружения городского электрического транспорта"),
        QStringLiteral("7.6. сооружения воздушного транспорта"),
        QStringLiteral("7.7. сооружения трубопроводного транспорта"),
        QStringLiteral("7.8. сооружения связи"),
        QStringLiteral("8) сооружения строительной индустрии"),
        QStringLiteral("9) иные сооружения производственного назначения"),
        QStringLiteral("10) сооружения коммунального хозяйства"),
        QStringLiteral("10.1. сооружения водозаборные"),
        QStringLiteral("10.2. сооружения очистные водоснабжения"),
        QStringLiteral("10.3. сооружения канализации"),
        QStringLiteral("11) сооружения по охране окружающей среды и рациональному природопользованию"),
        QStringLiteral("11.1. сооружения противоэрозионные гидротехнические и противоселевые"),
        QStringLiteral("11.2. сооружения противооползневые"),
        QStringLiteral("11.3. сооружение по охране атмосферного воздуха"),
        QStringLiteral("12) сооружения спортивно-оздоровительные"),
        QStringLiteral("13) сооружения культуры и отдыха"),
        QStringLiteral("14) сооружения исторические"),
        QStringLiteral("15) сооружения науки и образования"),
        QStringLiteral("16) сооружения обороны"),
        QStringLiteral("17) сооружения гражданской обороны (в том числе сооружения обеспечения защиты от чрезвычайных ситуаций)"),
        QStringLiteral("Иное сооружение ( )")};
    return purposes;
}

QStringList ParentChoices(const QString& sourceChoices, const QString& parentDesignation) {
    QStringList lines;
    if (!sourceChoices.isEmpty()) lines = sourceChoices.split(QLatin1Char('\r'));
    if (!parentDesignation.isEmpty() && !lines.contains(parentDesignation)) lines.prepend(parentDesignation);
    return lines;
}

}  // namespace KonturObject

namespace {

// The texts of a classifier table (column 0), every row.
GridCboList ObjectDictTexts(const Array2D& table) {
    auto list = std::make_shared<OrderedCollection<QString>>();
    for (qsizetype r = 0; r < table.Rows(); ++r) list->Add(table.At(r, 0));
    return list;
}

GridCboList ObjectListOf(const QStringList& items) {
    auto list = std::make_shared<OrderedCollection<QString>>();
    for (const QString& s : items) list->Add(s);
    return list;
}

// A plain text box's text with its line breaks as stored (CR LF).
QString ObjectBoxText(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void ObjectBoxShow(QPlainTextEdit* box, QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setPlainText(text);
}

// Rows appended to a container's grid layout: a label (named or not) and the control.
class ObjectRows {
public:
    ObjectRows(frmKontur& form, QWidget* container, QWidget* host = nullptr)
        : f_(form), container_(container), host_(host ? host : container) {
        grid_ = qobject_cast<QGridLayout*>(host_->layout());
        if (!grid_) {
            grid_ = new QGridLayout(host_);
            grid_->setContentsMargins(host != nullptr && host != container ? 0 : 6, 6, 6, 6);
            grid_->setVerticalSpacing(3);
            grid_->setColumnStretch(1, 1);
        }
    }
    template <class W>
    W* Add(W* w, const QString& name, const QString& label = QString(), const QString& labelName = QString(),
           const QString& tip = QString()) {
        w->setObjectName(name);
        if (!tip.isEmpty()) w->setToolTip(tip);
        const int row = grid_->rowCount();
        if (label.isEmpty()) {
            grid_->addWidget(w, row, 0, 1, 2);
        } else {
            auto* l = new QLabel(label, host_);
            l->setBuddy(w);
            grid_->addWidget(l, row, 0);
            grid_->addWidget(w, row, 1);
            if (!labelName.isEmpty()) {
                l->setObjectName(labelName);
                f_.RegisterControl(l, container_);
            }
        }
        f_.RegisterControl(w, container_);
        return w;
    }
    // A label on a row of its own, then the control below it.
    template <class W>
    W* AddBelow(W* w, const QString& name, const QString& label, const QString& labelName, const QString& tip = QString()) {
        auto* l = new QLabel(label, host_);
        l->setObjectName(labelName);
        grid_->addWidget(l, grid_->rowCount(), 0, 1, 2);
        f_.RegisterControl(l, container_);
        return Add(w, name, QString(), QString(), tip);
    }
    // A button at the end of the last row.
    QPushButton* Beside(const QString& name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, host_);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFixedWidth(28);
        grid_->addWidget(b, qMax(0, grid_->rowCount() - 1), 2, Qt::AlignTop);
        f_.RegisterControl(b, container_);
        return b;
    }
    tavGrid* Grid(const QString& name) {
        auto* g = new tavGrid(host_);
        g->setMinimumHeight(62);
        return Add(g, name);
    }
    // A widget that holds controls of its own (a picture or a frame).
    template <class W>
    W* Holder(W* w, const QString& name) {
        return Add(w, name);
    }

private:
    frmKontur& f_;
    QWidget* container_;
    QWidget* host_;
    QGridLayout* grid_ = nullptr;
};

// The pages' state and procedures; a child of the window, so it lives as long as the window.
class ObjectPages : public QObject {
public:
    explicit ObjectPages(frmKontur& form) : QObject(&form), f(form) { setObjectName(QStringLiteral("ObjectPages")); }

    void Build();
    void Connect();
    void Fill();
    void FillImages();
    void Write(tavPolygon& c);

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && cboDegree_Readiness && watched == cboDegree_Readiness->lineEdit())
            cboDegree_Readiness_LostFocus();
        return QObject::eventFilter(watched, event);
    }

    void cboDegree_Readiness_LostFocus() {
        const QString text = KonturObject::ReadinessText(cboDegree_Readiness->currentText());
        if (text != cboDegree_Readiness->currentText()) cboDegree_Readiness->setEditText(text);
    }
    void cboAssignation_Name_Click() { cboAssignation_Name->setToolTip(cboAssignation_Name->currentText()); }
    void cboAssignation_Name_Change() { Servis::MarkTextLength(*cboAssignation_Name->lineEdit(), 250, 0); }
    void cmdBuild_Name_Click();
    void cmdFlats_Click(bool parking);
    void cmdPZ_Click();
    void cmdEditCoordSystem_Click();

    // The object type of the page: the chooser's index for an entry of a complex or in complex
    // works, else the technical plan's object kind.
    int ObjectType() const {
        if (entry_ || Servis::IsKKR()) return cboTP()->currentIndex();
        return Servis::project().bytTipTP;
    }
    QComboBox* cboTP() const { return f.cboTP; }
    void FillDocumentsGrid();

    frmKontur& f;
    bool entry_ = false;
    bool formed_ = false;
    bool pointObject_ = false;
    bool codeFromFlats_ = false;  // the purpose list holds the premises purposes

    QWidget* main0 = nullptr;
    QWidget* main1 = nullptr;
    QWidget* picAssignation = nullptr;
    QWidget* picBuilding = nullptr;
    QWidget* picConstruction = nullptr;
    QComboBox* cboAssignation_Code = nullptr;
    tavText* txtArea = nullptr;
    QLabel* lblArea = nullptr;
    tavGrid* tavFGwall = nullptr;
    QLineEdit* txtBuild_Name = nullptr;
    QComboBox* cboAssignation_Name = nullptr;
    QLabel* lblAssignation_Name = nullptr;
    QLineEdit* txtConstruction_Name = nullptr;
    tavGrid* tavFGKeyParameters = nullptr;
    QGroupBox* fraYear = nullptr;
    QComboBox* cboYearTP = nullptr;
    QRadioButton* optYear[2] = {nullptr, nullptr};
    QGroupBox* fraDegree_Readiness = nullptr;
    QComboBox* cboDegree_Readiness = nullptr;
    QComboBox* cboFloors = nullptr;
    QComboBox* cboUnderground_Floors = nullptr;
    QPushButton* cmdSubsOKS = nullptr;
    QCheckBox* chkKKR_NO1 = nullptr;
    QCheckBox* chkSpecifyParcelApproximal1 = nullptr;
    QLineEdit* txtNote2 = nullptr;
    QLineEdit* txtChKnTP = nullptr;
    tavGrid* tavKvartalTP = nullptr;
    tavGrid* tavFGParent_CadastralNumbers = nullptr;
    tavGrid* tavFGCad_Number_Prev = nullptr;
    QComboBox* cboMethod0 = nullptr;
    QComboBox* cboUnderground = nullptr;
    QCheckBox* chkNotKoorTP = nullptr;
    tavText* txtR = nullptr;
    tavGrid* tavFGUtilizationTP = nullptr;
    tavGrid* tavFGDiagramTP = nullptr;
    tavGrid* tavFGschemeGeodesicTP = nullptr;
    tavGrid* tavFGschemeDispositionTP = nullptr;
    QPlainTextEdit* txtConclusionTP = nullptr;
    tavGrid* tavFGdocumentsTP = nullptr;
    QCheckBox* chkInsertEntryENK = nullptr;
};

ObjectPages* ObjectPagesOf(const frmKontur& form) {
    return static_cast<ObjectPages*>(form.findChild<QObject*>(QStringLiteral("ObjectPages"), Qt::FindDirectChildrenOnly));
}

QWidget* ObjectCtl(const frmKontur& f, const char* name) { return f.Control(QString::fromLatin1(name)); }

void ObjectPages::Build() {
    // Tab 3: the main frames on the left, the registry and other data on the right.
    QWidget* tab3 = f.Tab(3);
    QWidget* etc = ObjectCtl(f, "fraEtcTP");
    QWidget* reg = ObjectCtl(f, "fraRegisterTP");
    main0 = ObjectCtl(f, "fraMainTP(0)");
    main1 = ObjectCtl(f, "fraMainTP(1)");
    if (auto* tabGrid = qobject_cast<QGridLayout*>(tab3->layout())) {
        for (QWidget* w : {etc, reg, main0, main1}) tabGrid->removeWidget(w);
        tabGrid->addWidget(main0, 0, 0, 2, 1);
        tabGrid->addWidget(main1, 2, 0);
        tabGrid->addWidget(reg, 0, 1);
        tabGrid->addWidget(etc, 1, 1, 2, 1);
        tabGrid->setColumnStretch(0, 1);
        tabGrid->setColumnStretch(1, 1);
        tabGrid->setRowStretch(3, 1);
    }

    // fraMainTP(0): the technical plan's main data.
    {
        ObjectRows m(f, main0);
        picAssignation = m.Holder(new QWidget(main0), QStringLiteral("picAssignation"));
        ObjectRows a(f, picAssignation, picAssignation);
        cboAssignation_Code = a.Add(new QComboBox(picAssignation), QStringLiteral("cboAssignation_Code"),
                                    QStringLiteral("Назначение*"));
        txtArea = a.Add(new tavText(picAssignation), QStringLiteral("txtArea"), QStringLiteral("Площадь (кв.м.)*"),
                        QStringLiteral("lblArea"));
        lblArea = f.Ctl<QLabel>(QStringLiteral("lblArea"));
        picBuilding = m.Holder(new QWidget(main0), QStringLiteral("picBuilding"));
        ObjectRows b(f, picBuilding, picBuilding);
        tavFGwall = b.AddBelow(new tavGrid(picBuilding), QStringLiteral("tavFGwall"), QStringLiteral("Материалы стен*"),
                               QStringLiteral("lblWall"));
        tavFGwall->setMinimumHeight(62);
        txtBuild_Name = m.Add(new QLineEdit(main0), QStringLiteral("txtBuild_Name"), QStringLiteral("Наименование здания"),
                              QStringLiteral("lblBuild_Name"));
        m.Beside(QStringLiteral("cmdBuild_Name"), QStringLiteral("..."), QStringLiteral("Выбрать наименование из шаблонов"));
        picConstruction = m.Holder(new QWidget(main0), QStringLiteral("picConstruction"));
        ObjectRows c(f, picConstruction, picConstruction);
        cboAssignation_Name = c.Add(new QComboBox(picConstruction), QStringLiteral("cboAssignation_Name"),
                                    QStringLiteral("Назначение"), QStringLiteral("lblAssignation_Name"));
        cboAssignation_Name->setEditable(true);
        cboAssignation_Name->setInsertPolicy(QComboBox::NoInsert);
        cboAssignation_Name->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cboAssignation_Name->setMinimumContentsLength(20);
        lblAssignation_Name = f.Ctl<QLabel>(QStringLiteral("lblAssignation_Name"));
        txtConstruction_Name = c.Add(new QLineEdit(picConstruction), QStringLiteral("txtConstruction_Name"),
                                     QStringLiteral("Наименование"), QStringLiteral("lblConstruction_Name"));
        tavFGKeyParameters = m.Grid(QStringLiteral("tavFGKeyParameters"));
        fraYear = m.Holder(new QGroupBox(QStringLiteral("Год*"), main0), QStringLiteral("fraYear"));
        ObjectRows y(f, fraYear);
        cboYearTP = y.Add(new QComboBox(fraYear), QStringLiteral("cboYearTP"));
        cboYearTP->setEditable(true);
        cboYearTP->setInsertPolicy(QComboBox::NoInsert);
        optYear[0] = y.Add(new QRadioButton(QStringLiteral("Ввода в эксплуатацию"), fraYear), QStringLiteral("optYear(0)"));
        optYear[1] = y.Add(new QRadioButton(QStringLiteral("Завершения строительства"), fraYear), QStringLiteral("optYear(1)"));
        fraDegree_Readiness =
            m.Holder(new QGroupBox(QStringLiteral("Степень готовности*"), main0), QStringLiteral("fraDegree_Readiness"));
        ObjectRows d(f, fraDegree_Readiness);
        cboDegree_Readiness = d.Add(new QComboBox(fraDegree_Readiness), QStringLiteral("cboDegree_Readiness"),
                                    QStringLiteral("%"), QString(), QStringLiteral("Целое число от 1 до 99"));
        cboDegree_Readiness->setEditable(true);
        cboDegree_Readiness->setInsertPolicy(QComboBox::NoInsert);
        for (int v = 10; v <= 90; v += 10) cboDegree_Readiness->addItem(QString::number(v));
        fraDegree_Readiness->setVisible(false);
        cboFloors = m.Add(new QComboBox(main0), QStringLiteral("cboFloors"), QStringLiteral("Количество этажей"),
                          QStringLiteral("lblFloors"));
        cboFloors->setEditable(true);
        cboFloors->setInsertPolicy(QComboBox::NoInsert);
        cboUnderground_Floors = m.Add(new QComboBox(main0), QStringLiteral("cboUnderground_Floors"),
                                      QStringLiteral("в т.ч. подземных"), QStringLiteral("lblUnderground_Floors"));
        cboUnderground_Floors->setEditable(true);
        cboUnderground_Floors->setInsertPolicy(QComboBox::NoInsert);
        cmdSubsOKS = m.Add(new QPushButton(QStringLiteral("Части без координат..."), main0), QStringLiteral("cmdSubsOKS"),
                           QString(), QString(),
                           QStringLiteral("Сведения об образуемых частях, контуры которых не могут быть отображены на Чертеже"));
    }
    // fraMainTP(1): complex works.
    {
        ObjectRows m(f, main1);
        chkKKR_NO1 = m.Add(new QCheckBox(QStringLiteral("Объект без прав и сведений ЕГРН"), main1), QStringLiteral("chkKKR_NO(1)"),
                           QString(), QString(),
                           QStringLiteral("Объект, сведения о котором отсутствуют в ЕГРН и в отношении которого у использующих "
                                          "его лиц отсутствуют документы"));
        chkSpecifyParcelApproximal1 = m.Add(
            new QCheckBox(QStringLiteral("Исправление реестровой ошибки"), main1), QStringLiteral("chkSpecifyParcelApproximal(1)"),
            QString(), QString(),
            QStringLiteral("Для исправляемых смежных участков: Если опция установлена, в файл экспортируются все данные участка"));
        txtNote2 = m.Add(new QLineEdit(main1), QStringLiteral("txtNote(2)"), QStringLiteral("Иные сведения:"));
    }
    // fraRegisterTP.
    {
        ObjectRows r(f, reg);
        if (auto* b = f.Ctl<QPushButton>(QStringLiteral("cmdOldNumbersOKS")))
            b->setToolTip(QStringLiteral("Редактировать ранее присвоенные регистрационные номера ОКС"));
        txtChKnTP = r.Add(new QLineEdit(reg), QStringLiteral("txtChKnTP"), QStringLiteral("Кадастровый номер*"),
                          QStringLiteral("lblChKnTP"));
        tavKvartalTP = r.AddBelow(new tavGrid(reg), QStringLiteral("tavKvartalTP"), QStringLiteral("Кварталы:*"),
                                  QStringLiteral("Label9"));
        r.Beside(QStringLiteral("cmdAutoPrevTPkvartals"), QStringLiteral("П"),
                 QStringLiteral("Найти в проекте кварталы, в пределах которых расположен объект"));
        tavFGParent_CadastralNumbers =
            r.AddBelow(new tavGrid(reg), QStringLiteral("tavFGParent_CadastralNumbers"),
                       QStringLiteral("K№ земельных участков на которых расположен объект"), QStringLiteral("Label22"));
        r.Beside(QStringLiteral("cmdAutoPrevTP"), QStringLiteral("П"),
                 QStringLiteral("Найти в проекте участки, в пределах которых расположен объект"));
        tavFGCad_Number_Prev = r.AddBelow(new tavGrid(reg), QStringLiteral("tavFGCad_Number_Prev"),
                                          QStringLiteral("K№ исходных объектов недвижимости"), QStringLiteral("Label20"));
        r.Beside(QStringLiteral("cmdRosreestr(4)"), QString(), QStringLiteral("Найти на ПКК исходные объекты недвижимости"));
        for (tavGrid* g : {tavKvartalTP, tavFGParent_CadastralNumbers, tavFGCad_Number_Prev}) g->setMinimumHeight(52);
        cboMethod0 = r.Add(new QComboBox(reg), QStringLiteral("cboMethod(0)"), QStringLiteral("Способ образования ОКС"),
                           QStringLiteral("lblMethod(0)"));
        // The map lookups beside the quarters and parcels (their searches land later).
        if (auto* g = qobject_cast<QGridLayout*>(reg->layout())) {
            const struct {
                QWidget* grid;
                const char* name;
                const char* tip;
            } lookups[] = {{tavKvartalTP, "cmdRosreestr(1)", "Найти на ПКК кварталы, в пределах которых расположен объект недвижимости"},
                           {tavFGParent_CadastralNumbers, "cmdRosreestr(5)",
                            "Найти на ПКК участки, в пределах которых расположен объект недвижимости"}};
            for (const auto& l : lookups) {
                auto* b = new QPushButton(reg);
                b->setObjectName(QString::fromLatin1(l.name));
                b->setToolTip(QString::fromUtf8(l.tip));
                b->setFixedWidth(28);
                int row = 0, col = 0, rs = 0, cs = 0;
                g->getItemPosition(g->indexOf(l.grid), &row, &col, &rs, &cs);
                g->addWidget(b, row, 3, Qt::AlignTop);
                f.RegisterControl(b, reg);
            }
        }
    }
    // fraEtcTP.
    {
        chkNotKoorTP = f.Ctl<QCheckBox>(QStringLiteral("chkNotKoorTP"));
        chkNotKoorTP->setToolTip(QStringLiteral("При установке опции координаты объекта не экспортируются в документы"));
        cboUnderground = f.Ctl<QComboBox>(QStringLiteral("cboUnderground"));
        if (cboUnderground->count() == 0)
            cboUnderground->addItems({QStringLiteral("Обычный (наземный)"), QStringLiteral("Надземный"), QStringLiteral("Подземный")});
        txtR = f.Ctl<tavText>(QStringLiteral("txtR"));
        for (QLabel* l : etc->findChildren<QLabel*>())
            if (l->buddy() == txtR && l->objectName().isEmpty()) {
                l->setObjectName(QStringLiteral("lblR"));
                l->setText(QStringLiteral("Радиус (м.)"));
                f.RegisterControl(l, etc);
            }
        tavFGUtilizationTP = f.Ctl<tavGrid>(QStringLiteral("tavFGUtilizationTP"));
        if (auto* g = qobject_cast<QGridLayout*>(etc->layout())) {
            g->removeWidget(tavFGUtilizationTP);
            auto* l = new QLabel(QStringLiteral("Виды разрешенного использования:"), etc);
            l->setObjectName(QStringLiteral("lblUtilizationTP"));
            g->addWidget(l, g->rowCount(), 0, 1, 2);
            g->addWidget(tavFGUtilizationTP, g->rowCount(), 0, 1, 2);
            f.RegisterControl(l, etc);
        }
    }
    // Tab 8: the three image grids above the floor plans' button.
    {
        QWidget* obraz = ObjectCtl(f, "fraObraz");
        QWidget* position = ObjectCtl(f, "cmdPosition(1)");
        ObjectRows o(f, obraz);
        if (auto* g = qobject_cast<QGridLayout*>(obraz->layout())) g->removeWidget(position);
        tavFGDiagramTP = o.Grid(QStringLiteral("tavFGDiagramTP"));
        tavFGschemeGeodesicTP = o.Grid(QStringLiteral("tavFGschemeGeodesicTP"));
        tavFGschemeDispositionTP = o.Grid(QStringLiteral("tavFGschemeDispositionTP"));
        if (auto* g = qobject_cast<QGridLayout*>(obraz->layout())) g->addWidget(position, g->rowCount(), 0, 1, 2);
    }
    // Tab 7: the conclusion takes several lines.
    {
        QWidget* block = ObjectCtl(f, "fraTPblock");
        QWidget* line = ObjectCtl(f, "txtConclusionTP");
        txtConclusionTP = new QPlainTextEdit(block);
        txtConclusionTP->setObjectName(QStringLiteral("txtConclusionTP"));
        txtConclusionTP->setMinimumHeight(90);
        if (auto* g = qobject_cast<QGridLayout*>(block->layout()); g && line) {
            delete g->replaceWidget(line, txtConclusionTP);
            line->setObjectName(QStringLiteral("txtConclusionTP_line"));
            line->setVisible(false);
        }
        f.RegisterControl(txtConclusionTP, block);
        connect(txtConclusionTP, &QPlainTextEdit::textChanged, this, [this] {
            if (txtConclusionTP->hasFocus()) f.MarkChanged(txtConclusionTP);
        });
        tavFGdocumentsTP = f.Ctl<tavGrid>(QStringLiteral("tavFGdocumentsTP"));
        chkInsertEntryENK = f.Ctl<QCheckBox>(QStringLiteral("chkInsertEntryENK"));
        chkInsertEntryENK->setToolTip(QStringLiteral("Если ранее объекта не было в составе данного ЕНК"));
        if (auto* b = f.Ctl<QPushButton>(QStringLiteral("cmdPZ"))) b->setToolTip(QStringLiteral("Добавить фразу в заключение из шаблонов"));
        if (auto* b = f.Ctl<QPushButton>(QStringLiteral("cmdPZtoWord")))
            b->setToolTip(QStringLiteral("Экспортировать заключение в MS Word (OO Writer)"));
    }
    // The slots that are not set (the sub-dialogs, fills and lookups: frmKontur::InstallSubDialogs).
    if (!Servis::openers().flats) {
        f.SetUnavailable(ObjectCtl(f, "cmdFlats"));
        f.SetUnavailable(ObjectCtl(f, "cmdMM"));
    }
    if (!Servis::openers().documents) f.SetUnavailable(ObjectCtl(f, "cmdDocumentsTP"));
}

void ObjectPages::Connect() {
    connect(cboTP(), &QComboBox::currentIndexChanged, this, [this](int i) { SetObjectTypeView(f, i); });
    connect(cboAssignation_Code, &QComboBox::currentIndexChanged, this, [this] { ApplyAssignationCode(f); });
    connect(cboAssignation_Name, &QComboBox::activated, this, [this] { cboAssignation_Name_Click(); });
    connect(cboAssignation_Name->lineEdit(), &QLineEdit::textChanged, this, [this] { cboAssignation_Name_Change(); });
    cboDegree_Readiness->lineEdit()->installEventFilter(this);
    connect(f.Ctl<QPushButton>(QStringLiteral("cmdBuild_Name")), &QPushButton::clicked, this, [this] { cmdBuild_Name_Click(); });
    connect(f.Ctl<QPushButton>(QStringLiteral("cmdFlats")), &QPushButton::clicked, this, [this] { cmdFlats_Click(false); });
    connect(f.Ctl<QPushButton>(QStringLiteral("cmdMM")), &QPushButton::clicked, this, [this] { cmdFlats_Click(true); });
    connect(f.Ctl<QPushButton>(QStringLiteral("cmdDocumentsTP")), &QPushButton::clicked, this, [this] { f.cmdDocumentsTP_Click(); });
    connect(f.Ctl<QPushButton>(QStringLiteral("cmdPZ")), &QPushButton::clicked, this, [this] { cmdPZ_Click(); });
    connect(f.Ctl<QPushButton>(QStringLiteral("cmdPZtoWord")), &QPushButton::clicked, this, [this] {
        auto document = tavOffice::OfficeOpenDocument();
        tavOffice::AddDocumentTable(document, QStringLiteral("Заключение кадастрового инженера"),
                                    txtConclusionTP->toPlainText(), false);
    });
    connect(f.Ctl<QPushButton>(QStringLiteral("cmdEditCoordSystem")), &QPushButton::clicked, this,
            [this] { cmdEditCoordSystem_Click(); });
}

// ---- Opening

void ObjectPages::Fill() {
    const tavPolygon& first = *f.polygonsKontur.Item(1);
    const auto& p = Servis::project();
    const bool several = f.polygonsKontur.Count() > 1;
    const bool kkr = Servis::IsKKR();
    const bool building = f.pageState() == PageBuilding;
    const bool complex = f.pageState() == PageComplex;
    const quint8 kind = p.bytTipTP;
    const bool plan = Servis::IsPlanDocument();
    entry_ = IsENKEntry(first);
    formed_ = f.IsNewObjectKontur();
    pointObject_ = first.IsTochki(false, true);
    auto* cmdFlats = f.Ctl<QPushButton>(QStringLiteral("cmdFlats"));
    auto* cmdMM = f.Ctl<QPushButton>(QStringLiteral("cmdMM"));

    // 1. The blocks decide whether the contour heads its block.
    Servis::BuildOKSColl();
    const bool head = first.IsFirstONinTree();

    // 2. A contour that is not the single selected head of its block.
    if (building && (several || !head)) {
        for (QWidget* frame : {main0, main1}) {
            frame->setEnabled(false);
            f.ApplyFrameEnabled(frame);
        }
        if (kind >= 1 && kind <= 3) f.SetControlEnabled(ObjectCtl(f, "cmdAddress(1)"), true);
        main0->setEnabled(true);
        QWidget* reg = ObjectCtl(f, "fraRegisterTP");
        reg->setEnabled(false);
        f.ApplyFrameEnabled(reg);
        reg->setEnabled(true);
        if (several) {
            f.SetControlEnabled(cboUnderground, false);
            f.SetControlEnabled(txtR, false);
        }
        if (entry_ || kkr || several) f.SetControlEnabled(cboTP(), false);
        if (entry_ || several)
            for (const char* name : {"cmdFlats", "cmdMM", "txtConclusionTP", "cmdPZtoWord", "cmdPZ", "cmdDocumentsTP",
                                     "chkInsertEntryENK"})
                f.SetControlEnabled(ObjectCtl(f, name), false);
    }
    // 3. The designation box.
    if (!(kkr && !first.IsObr())) {
        f.SetControlEnabled(f.chkObozn2, false);
        f.SetControlEnabled(f.txtObozn2, false);
    }
    // 4. The main frame outside complex works.
    if (!kkr) {
        cboFloors->clear();
        cboFloors->addItem(QString());
        for (int i = 1; i <= 10; ++i) cboFloors->addItem(QString::number(i));
        Servis::SetComboDropDown(cboFloors, 11);
        cboUnderground_Floors->clear();
        cboUnderground_Floors->addItem(QString());
        for (int i = 0; i <= 4; ++i) cboUnderground_Floors->addItem(QString::number(i));
        {
            const QSignalBlocker block(cboAssignation_Name);
            cboAssignation_Name->clear();
            cboAssignation_Name->addItems(KonturObject::ConstructionPurposes());
            Servis::SetComboDropDown(cboAssignation_Name, 27);
            cboAssignation_Name->setCurrentIndex(-1);
        }
        cboAssignation_Name->setEditText(first.Assignation_Name);
        cboAssignation_Name_Change();
        f.MarkFilled(cboAssignation_Name);
        if (Servis::IsTPONS()) lblAssignation_Name->setText(QStringLiteral("Проектируемое назначение"));
        txtConstruction_Name->setText(first.Construction_Name);
        f.MarkFilled(txtConstruction_Name);
        tavFGKeyParameters->Cols(3);
        tavFGKeyParameters->Clip(first.KeyParameters);
        tavFGKeyParameters->FormatString(QStringLiteral(" |<Основная характ-ка|<Значение"));
        tavFGKeyParameters->ColsWidthArr({QVariant(), 2100, 1000});
        tavFGKeyParameters->FormatColumn(1, 2);
        tavFGKeyParameters->CboStyle(2);
        tavFGKeyParameters->CollCboListUpdate(QStringLiteral("1"), ObjectDictTexts(tavXSD::dicts().dicTypeParameter));
        tavFGKeyParameters->FormatColumn(2, 1);
        tavFGKeyParameters->ShowMnuCopy(true);
        f.MarkFilled(tavFGKeyParameters);
        const bool purposeKinds = kind == 0 || kind == 2 || kind == 4 || kind == 5;
        codeFromFlats_ = kind == 4;
        int purposeRow = -1;
        bool purposeFound = false;
        if (purposeKinds) {
            const Array2D& table = codeFromFlats_ ? tavXSD::dicts().dicAssFlat : tavXSD::dicts().dicAssBuilding;
            const QSignalBlocker block(cboAssignation_Code);
            Servis::FillComboFromDict(table, cboAssignation_Code, 0, false, false);
            qint32 row = 0;
            bool notFound = true;
            tavXSD::CodeToText(table, first.Assignation_Code, &row, &notFound);
            purposeFound = !notFound && row >= 0 && row < cboAssignation_Code->count();
            purposeRow = purposeFound ? row : 0;
        }
        tavFGwall->RowNoHead(true);
        tavFGwall->Cols(2);
        tavFGwall->Clip(first.Wall);
        tavFGwall->ColsWidthArr({QVariant(), 2300});
        tavFGwall->FormatColumn(1, 2);
        tavFGwall->CboStyle(2);
        tavFGwall->CollCboListUpdate(QStringLiteral("1"), ObjectDictTexts(tavXSD::dicts().dicWall), 30);
        tavFGwall->ShowMnuCopy(true);
        f.MarkFilled(tavFGwall);
        if (purposeKinds && cboAssignation_Code->count() > 0) {
            // A code missing from the table shows the dash row and is kept.
            cboAssignation_Code->setCurrentIndex(purposeRow);
            ApplyAssignationCode(f);
            f.MarkFilled(cboAssignation_Code, purposeFound);
        }
        txtBuild_Name->setText(first.Construction_Name);
        f.MarkFilled(txtBuild_Name);
    }
    // 5. The layout of the technical plan's object kind.
    SetObjectTypeView(f, kind);
    // 6 and 7.
    if (complex) {
        QWidget* etc = ObjectCtl(f, "fraEtcTP");
        for (QWidget* frame : {main0, etc}) {
            frame->setEnabled(false);
            f.ApplyFrameEnabled(frame);
        }
        main0->setEnabled(true);
        f.SetFrameEnabled(picConstruction, true);
        if (formed_) Servis::MarkRequiredLabel(lblAssignation_Name, true);
    } else if (!kkr) {
        txtArea->setTextType(0);
        txtArea->IsHideZero = true;
        txtArea->setTextDouble(first.Area);
        f.MarkFilled(txtArea);
        ApplyAssignationCode(f);
        if (kind == 0 || kind == 1 || entry_) {
            cboYearTP->clear();
            cboYearTP->addItems(KonturObject::YearList(QDate::currentDate().year()));
            cboYearTP->setEditText(first.YearTP);
            f.MarkFilled(cboYearTP);
            optYear[first.YearTPtype == 0 ? 0 : 1]->setChecked(true);
            f.MarkFilled(optYear[0]);
            f.MarkFilled(optYear[1]);
        } else {
            fraYear->setVisible(false);
            fraDegree_Readiness->setVisible(true);
            Servis::SetComboDropDown(cboDegree_Readiness, 9);
            cboDegree_Readiness->setEditText(first.Degree_Readiness);
            f.MarkFilled(cboDegree_Readiness);
            if (plan)
                for (const char* name : {"lblFloors", "cboFloors", "lblUnderground_Floors", "cboUnderground_Floors",
                                         "lblUtilizationTP", "tavFGUtilizationTP"})
                    ObjectCtl(f, name)->setVisible(false);
        }
        cboFloors->setEditText(first.floors);
        f.MarkFilled(cboFloors);
        cboUnderground_Floors->setEditText(first.Underground_Floors);
        f.MarkFilled(cboUnderground_Floors);
    }

    // 8. Registry and other data.
    txtChKnTP->setText(first.ChKNValue());
    f.MarkFilled(txtChKnTP);
    f.MarkFilled(ObjectCtl(f, "cmdOldNumbersOKS"));
    tavFGUtilizationTP->RowNoHead(true);
    tavFGUtilizationTP->Cols(2);
    tavFGUtilizationTP->Clip(first.UtilizationTP);
    tavFGUtilizationTP->ColsWidthArr({QVariant(), 4800});
    tavFGUtilizationTP->ShowMnuCopy(true);
    f.MarkFilled(tavFGUtilizationTP);
    tavKvartalTP->RowNoHead(true);
    tavKvartalTP->Cols(2);
    tavKvartalTP->Clip(first.Kvartal);
    tavKvartalTP->ColsWidthArr({QVariant(), 2400});
    tavKvartalTP->FormatColumn(1, 2);
    tavKvartalTP->CboStyle(1);
    tavKvartalTP->CollCboListUpdate(QStringLiteral("1"), ObjectListOf(f.Lists.QuarterList));
    tavKvartalTP->ShowMnuCopy(true);
    f.MarkFilled(tavKvartalTP);
    tavFGCad_Number_Prev->RowNoHead(true);
    tavFGCad_Number_Prev->Cols(2);
    tavFGCad_Number_Prev->Clip(first.Cad_Number_Prev);
    tavFGCad_Number_Prev->ColsWidthArr({QVariant(), 2400});
    tavFGCad_Number_Prev->ShowMnuCopy(true);
    f.MarkFilled(tavFGCad_Number_Prev);
    tavFGParent_CadastralNumbers->RowNoHead(true);
    tavFGParent_CadastralNumbers->Cols(2);
    tavFGParent_CadastralNumbers->Clip(first.Parent_CadastralNumbers);
    tavFGParent_CadastralNumbers->ColsWidthArr({QVariant(), 2400});
    tavFGParent_CadastralNumbers->FormatColumn(1, 2);
    tavFGParent_CadastralNumbers->CboStyle(1);
    const auto parent = first.Parent();
    tavFGParent_CadastralNumbers->CollCboListUpdate(
        QStringLiteral("1"), ObjectListOf(KonturObject::ParentChoices(f.Lists.SourceChoices, parent ? parent->OboznT() : QString())));
    tavFGParent_CadastralNumbers->ShowMnuCopy(true);
    f.MarkFilled(tavFGParent_CadastralNumbers);
    cboUnderground->setCurrentIndex(first.Underground < cboUnderground->count() ? first.Underground : -1);
    f.MarkFilled(cboUnderground, first.Underground < cboUnderground->count());
    chkNotKoorTP->setCheckState(first.NotIzmer ? Qt::Checked : Qt::Unchecked);
    f.MarkFilled(chkNotKoorTP);
    if (kind == 2 || kind == 3 || complex) f.SetControlEnabled(cmdSubsOKS, false);
    f.MarkFilled(cmdSubsOKS);
    const bool showR = pointObject_;
    txtR->setVisible(showR);
    ObjectCtl(f, "lblR")->setVisible(showR);
    if (pointObject_) {
        txtR->setTextType(0);
        txtR->intOkrugl = 2;
        txtR->setTextDouble(first.r);
        f.MarkFilled(txtR);
    }
    if (formed_) {
        txtChKnTP->setVisible(false);
        ObjectCtl(f, "lblChKnTP")->setVisible(false);
        const Array2D& table = tavXSD::dicts().dicMethodFormation;
        Servis::FillComboFromDict(table, cboMethod0, 0, false, false);
        qint32 row = 0;
        bool notFound = true;
        tavXSD::CodeToText(table, first.Method, &row, &notFound);
        const bool found = !notFound && row >= 0 && row < cboMethod0->count();
        if (cboMethod0->count() > 0) cboMethod0->setCurrentIndex(found ? row : 0);
        f.MarkFilled(cboMethod0, found);
    }
    if (!formed_ || kkr) {
        cboMethod0->setVisible(false);
        ObjectCtl(f, "lblMethod(0)")->setVisible(false);
        f.SetControlEnabled(tavFGCad_Number_Prev, false);
        f.SetControlEnabled(ObjectCtl(f, "cmdRosreestr(4)"), false);
    }

    // 9. The type chooser.
    if (entry_ || kkr) {
        if (kkr) f.ShowObjectTypeCombo();
        const int tp = first.TP < cboTP()->count() ? first.TP : 0;
        {
            const QSignalBlocker block(cboTP());
            cboTP()->setCurrentIndex(tp);
        }
        SetObjectTypeView(f, tp);
        f.MarkFilled(cboTP(), first.TP < cboTP()->count());
    }

    // 10. The block page.
    {
        bool shown = false;
        f.IsBlockDataShown(first, shown);
        if (shown) {
            f.ssUchData->setTabVisible(7, true);
            ObjectBoxShow(txtConclusionTP, first.Conclusion);
            f.MarkFilled(txtConclusionTP);
            if (entry_) {
                FillDocumentsGrid();
                f.MarkFilled(ObjectCtl(f, "cmdDocumentsTP"));
                if (p.bytCodeTypeTP != 1 || first.IsObr()) {
                    tavFGdocumentsTP->setMinimumHeight(184);  // 2760 twips
                    chkInsertEntryENK->setVisible(false);
                }
                chkInsertEntryENK->setCheckState(first.InsertEntryENK ? Qt::Checked : Qt::Unchecked);
                f.MarkFilled(chkInsertEntryENK);
            } else {
                f.ssUchData->setTabText(7, QStringLiteral("Заключение"));
                f.Ctl<QGroupBox>(QStringLiteral("fraTPblock"))
                    ->setTitle(QStringLiteral("Если заключение в данных контура заполнено, оно заменяет собой "
                                              "заключение из данных проекта"));
                for (const char* name : {"cmdDocumentsTP", "tavFGdocumentsTP", "chkInsertEntryENK"})
                    ObjectCtl(f, name)->setVisible(false);
                txtConclusionTP->setMinimumHeight(300);
            }
        }
    }

    // 11. Premises and parking spaces (the working copies are the window's).
    f.SetFlatsCaptions();
    f.MarkFilled(cmdFlats);
    f.MarkFilled(cmdMM);
    f.SetLevelsCaption();
    // The lock of several contours and of entries holds for the parking spaces too, whatever
    // the purpose chosen on the way.
    if (building && (several || !head) && (entry_ || several)) f.SetControlEnabled(cmdMM, false);

    // 12. Complex works.
    if (kkr) {
        chkSpecifyParcelApproximal1->setCheckState(first.IsSpecifyParcelApproximal ? Qt::Checked : Qt::Unchecked);
        chkKKR_NO1->setCheckState(first.IsKKR_NO ? Qt::Checked : Qt::Unchecked);
        f.MarkFilled(chkSpecifyParcelApproximal1);
        f.MarkFilled(chkKKR_NO1);
        for (const char* name : {"lblUtilizationTP", "tavFGUtilizationTP"}) ObjectCtl(f, name)->setVisible(false);
        main0->setVisible(false);
        main1->setVisible(true);
        chkNotKoorTP->setVisible(false);
        if (!first.IsObr() && first.IsOKS(true, true, true, false)) {
            const QString tip = QStringLiteral("Учетный номер контура в соответствии со сведениями ЕГРН");
            f.chkObozn2->setText(QStringLiteral("Учетный номер:"));
            f.chkObozn2->setToolTip(tip);
            f.txtObozn2->setToolTip(tip);
        }
        txtNote2->setText(first.Harakteristika);
        f.MarkFilled(txtNote2);
    }
    // The address buttons show the working address.
    if (building) {
        f.MarkFilled(ObjectCtl(f, "cmdAddress(1)"));
        f.MarkFilled(ObjectCtl(f, "cmdAddress(2)"));
    }
}

void ObjectPages::FillDocumentsGrid() {
    tavFGdocumentsTP->Cols(4);
    tavFGdocumentsTP->Clip(f.strDocuments.isEmpty() ? QString() : Servis::DocumentsToTxt(false, true, 4, f.strDocuments));
    tavFGdocumentsTP->FormatString(QStringLiteral(" |<Наименование|<Реквизиты|<Листов"));
    tavFGdocumentsTP->ColsWidthArr({QVariant(), 6100, 2800, 650});
    f.SetControlEnabled(tavFGdocumentsTP, false);
}

void ObjectPages::FillImages() {
    const tavPolygon& first = *f.polygonsKontur.Item(1);
    const PageState s = f.pageState();
    const bool wanted = first.IsFirstONinTree() && (s == PageBuilding || s == PageComplex) && !Servis::IsKKR();
    QWidget* obraz = ObjectCtl(f, "fraObraz");
    if (!wanted) {
        // The grids are neither filled nor written: the contour keeps its images.
        obraz->setVisible(false);
        f.ssUchData->setTabText(8, QStringLiteral("Измерения и расчеты"));
        return;
    }
    obraz->setVisible(true);
    f.ssUchData->setTabText(8, QStringLiteral("Образы, измерения и расчеты"));
    const bool pdf = Servis::IsNewSchema() || Servis::project().bytTipTP != 1;
    tavFGDiagramTP->Clip(first.DiagramTP);
    tavFGDiagramTP->Cols(3);
    tavFGDiagramTP->FormatString(QStringLiteral(" |<Файл образа чертежа|<Масштаб"));
    tavFGDiagramTP->ColsWidthArr({QVariant(), 9400, 0});
    tavFGDiagramTP->FormatColumn(1, 6);
    tavFGDiagramTP->FormatColumn(2, 2, QStringLiteral("1:100"));
    tavFGDiagramTP->Filter(pdf ? QStringLiteral("*.pdf") : QStringLiteral("*.jpg"));
    tavFGDiagramTP->CboStyle(1);
    tavFGDiagramTP->CollCboListUpdate(QStringLiteral("2"),
                                      ObjectListOf({QStringLiteral("1:50"), QStringLiteral("1:100"), QStringLiteral("1:200"),
                                                    QStringLiteral("1:500"), QStringLiteral("1:1000"), QStringLiteral("1:2000"),
                                                    QStringLiteral("1:5000"), QStringLiteral("1:10000")}));
    tavFGDiagramTP->ColAlignment(2, 7);
    tavFGDiagramTP->IsConfirm(true);
    const struct {
        tavGrid* grid;
        const CompactText* value;
        const char* header;
    } schemes[] = {{tavFGschemeGeodesicTP, &first.SchemeGeodesicTP, " |<Файл образа схемы геодезических построений"},
                   {tavFGschemeDispositionTP, &first.SchemeDispositionTP,
                    " |<Файл образа схемы расположения на земельном участке"}};
    for (const auto& sc : schemes) {
        sc.grid->Clip(*sc.value);
        sc.grid->Cols(2);
        sc.grid->FormatString(QString::fromUtf8(sc.header));
        sc.grid->ColsWidthArr({QVariant(), 9400});
        sc.grid->FormatColumn(1, 6);
        sc.grid->Filter(QStringLiteral("*.pdf"));
        sc.grid->IsConfirm(true);
    }
    for (tavGrid* g : {tavFGDiagramTP, tavFGschemeGeodesicTP, tavFGschemeDispositionTP}) f.MarkFilled(g);
    QWidget* position = ObjectCtl(f, "cmdPosition(1)");
    f.MarkFilled(position);
    if (Servis::project().bytCodeTypeTP == 2 || !Servis::IsNewSchema()) f.SetControlEnabled(position, false);
}

// ---- OK

void ObjectPages::Write(tavPolygon& c) {
    const bool several = f.polygonsKontur.Count() > 1;
    const bool kkr = Servis::IsKKR();
    const bool complex = f.pageState() == PageComplex;
    const bool plan = Servis::IsPlanDocument();
    const int type = ObjectType();
    // 2. The address.
    if (f.pageState() == PageBuilding && f.objAddressKontur && f.Writes(kkr ? "cmdAddress(2)" : "cmdAddress(1)")) {
        c.AddressObj.Edit().Import(f.objAddressKontur->Save());
    }
    // 3. The main values: one contour outside complex works.
    if (!several && !kkr) {
        const bool structure = type == 1 || type == 3 || (type == 2 && plan) || complex;
        if (structure) {
            if (f.Writes(tavFGKeyParameters)) c.KeyParameters = frmKontur::GridData(tavFGKeyParameters);
            if (f.Writes(cboAssignation_Name)) c.Assignation_Name = cboAssignation_Name->currentText();
            if (f.Writes(txtConstruction_Name)) c.Construction_Name = txtConstruction_Name->text();
        } else {
            if ((type == 0 || type == 4 || (type == 2 && !plan)) && f.Writes(cboAssignation_Code)) {
                const Array2D& table = codeFromFlats_ ? tavXSD::dicts().dicAssFlat : tavXSD::dicts().dicAssBuilding;
                const int row = cboAssignation_Code->currentIndex();
                if (row < 0 || row >= table.Rows()) Servis::Raise(9);
                c.Assignation_Code = table.At(row, 1);
            }
            if (f.Writes(tavFGwall)) c.Wall = frmKontur::GridData(tavFGwall);
        }
        if (f.Writes(txtArea)) c.Area = txtArea->TextDouble();
        if (type == 0 || type == 1 || type == 5) {
            if (f.Writes(cboYearTP)) c.YearTP = cboYearTP->currentText();
            if (f.Writes(optYear[0])) c.YearTPtype = optYear[0]->isChecked() ? 0 : 1;
        } else if (f.Writes(cboDegree_Readiness)) {
            c.Degree_Readiness = KonturObject::ReadinessText(cboDegree_Readiness->currentText());
        }
        if (f.Writes(cboFloors)) c.floors = cboFloors->currentText();
        if (f.Writes(cboUnderground_Floors)) c.Underground_Floors = cboUnderground_Floors->currentText();
    }
    // 4. Previous numbers.
    if (f.Writes(QStringLiteral("cmdOldNumbersOKS"))) c.OldNumbersOKS = f.strOldNumbersOKS;
    // 5. The building's name.
    if (type == 0 && f.Writes(txtBuild_Name)) c.Construction_Name = txtBuild_Name->text();
    // 6. Registry and other data.
    if (f.Writes(tavFGUtilizationTP)) c.UtilizationTP = frmKontur::GridData(tavFGUtilizationTP);
    if (f.Writes(tavFGParent_CadastralNumbers)) c.Parent_CadastralNumbers = frmKontur::GridData(tavFGParent_CadastralNumbers);
    if (f.Writes(tavKvartalTP)) c.Kvartal = frmKontur::GridData(tavKvartalTP);
    if (formed_) {
        if (f.Writes(tavFGCad_Number_Prev)) c.Cad_Number_Prev = frmKontur::GridData(tavFGCad_Number_Prev);
        if (f.Writes(cboMethod0)) {
            const Array2D& table = tavXSD::dicts().dicMethodFormation;
            const int row = cboMethod0->currentIndex();
            if (row < 0 || row >= table.Rows()) Servis::Raise(9);
            c.Method = table.At(row, 1);
        }
    } else if (f.Writes(txtChKnTP)) {
        c.ChKN = txtChKnTP->text();
    }
    if (f.Writes(cboUnderground)) c.Underground = static_cast<quint8>(qMax(0, cboUnderground->currentIndex()));
    if (f.Writes(chkNotKoorTP)) c.NotIzmer = chkNotKoorTP->checkState() != Qt::Unchecked;
    if (f.Writes(chkSpecifyParcelApproximal1))
        c.IsSpecifyParcelApproximal = chkSpecifyParcelApproximal1->checkState() != Qt::Unchecked;
    if (f.Writes(chkKKR_NO1)) c.IsKKR_NO = chkKKR_NO1->checkState() != Qt::Unchecked;
    if (f.Writes(cmdSubsOKS)) c.Subs = f.strSubs;
    if (pointObject_) {
        if (f.Writes(txtR)) c.SetR(txtR->TextDouble());
        c.KalkMaxMin(true);
    }
    // 7. The type.
    if ((entry_ || kkr) && f.Writes(cboTP())) c.TP = static_cast<quint8>(qMax(0, cboTP()->currentIndex()));
    // 8. The block page.
    {
        bool shown = false;
        f.IsBlockDataShown(c, shown);
        if (shown) {
            if (f.Writes(txtConclusionTP)) c.Conclusion = ObjectBoxText(txtConclusionTP);
            if (entry_) {
                if (f.Writes(QStringLiteral("cmdDocumentsTP"))) c.Documents = f.strDocuments;
                if (f.Writes(chkInsertEntryENK)) c.InsertEntryENK = chkInsertEntryENK->checkState() != Qt::Unchecked;
            }
        }
    }
    // 9. Premises and parking spaces.
    if (f.Writes(QStringLiteral("cmdFlats"))) c.Flats = f.strFlats;
    if (f.Writes(QStringLiteral("cmdMM"))) c.MM = f.strMM;
    // 10. Images and floor plans.
    if (f.Writes(tavFGDiagramTP)) c.DiagramTP = frmKontur::GridData(tavFGDiagramTP);
    if (f.Writes(tavFGschemeGeodesicTP)) c.SchemeGeodesicTP = frmKontur::GridData(tavFGschemeGeodesicTP);
    if (f.Writes(tavFGschemeDispositionTP)) c.SchemeDispositionTP = frmKontur::GridData(tavFGschemeDispositionTP);
    if (f.Writes(QStringLiteral("cmdPosition(1)"))) c.SubLevels = f.strSubLevels;
    // 11. The complex-works note.
    if (kkr && f.Writes(txtNote2)) c.Harakteristika = txtNote2->text();
}

// ---- Handlers

void ObjectPages::cmdBuild_Name_Click() {
    Servis::RunCommand([&] {
        Servis::refLists().bytGridKind = 42;
        frmGrid& grid = frmGrid::Default();
        grid.IsFind = true;
        grid.strTargetText = txtBuild_Name->text();
        if (grid.Show() == QDialog::Accepted && grid.strTargetText != txtBuild_Name->text()) {
            txtBuild_Name->setText(grid.strTargetText);
            f.MarkChanged(txtBuild_Name);
        }
    });
}

void ObjectPages::cmdFlats_Click(bool parking) {
    Servis::RunCommand([&] {
        if (!Servis::openers().flats) return;
        Servis::FlatsCall call;
        call.IsMM = parking;
        call.strFlatsCache = parking ? f.strMM : f.strFlats;
        if (Servis::openers().flats(call)) {
            (parking ? f.strMM : f.strFlats) = call.strFlatsCache;
            f.MarkChanged(ObjectCtl(f, parking ? "cmdMM" : "cmdFlats"));
        }
        f.SetFlatsCaptions();
    });
}

void ObjectPages::cmdPZ_Click() {
    Servis::RunCommand([&] {
        Servis::refLists().bytGridKind = 44;
        frmGrid& grid = frmGrid::Default();
        grid.IsFind = true;
        grid.strTargetText = ObjectBoxText(txtConclusionTP);
        if (grid.Show() == QDialog::Accepted && grid.strTargetText != ObjectBoxText(txtConclusionTP)) {
            ObjectBoxShow(txtConclusionTP, grid.strTargetText);
            f.MarkChanged(txtConclusionTP);
        }
    });
}

void ObjectPages::cmdEditCoordSystem_Click() {
    Servis::RunCommand([&] {
        auto* combo = f.Ctl<QComboBox>(QStringLiteral("cboCoordSystem"));
        {
            frmCoordSystems editor(&f);
            editor.strCS = combo->currentText();
            editor.Show();
        }
        const QSignalBlocker block(combo);
        QString name;
        Servis::FillCoordSystemCombo(combo, true, false, name);
    });
}

}  // namespace

// ---- Public procedures

void InstallObjectPages(frmKontur& form) {
    auto* pages = new ObjectPages(form);
    pages->Build();
    pages->Connect();
    form.RegisterPage(frmKontur::PageStep::Object,
                      {[pages] { pages->Fill(); }, [pages](tavPolygon& c) { pages->Write(c); }});
    form.RegisterPage(frmKontur::PageStep::Images, {[pages] { pages->FillImages(); }, nullptr});
}

void ApplyAssignationCode(frmKontur& form) {
    try {
        const bool part = form.pageState() == PageObjectPart;
        auto* list = form.Ctl<QComboBox>(part ? QStringLiteral("cboAssignation_CodeCh") : QStringLiteral("cboAssignation_Code"));
        auto* box = form.Ctl<tavText>(part ? QStringLiteral("txtAreaCh") : QStringLiteral("txtArea"));
        auto* label = form.Ctl<QLabel>(part ? QStringLiteral("lblAreaCh") : QStringLiteral("lblArea"));
        if (!list || !box || !label) return;
        const int i = list->currentIndex();
        const int k = Servis::project().bytTipTP;
        const bool newSchema = Servis::IsNewSchema();
        bool whole = false;
        if ((k == 1 || k == 3) && (i == 1 || i == 3)) whole = !(i == 3 && part && newSchema);
        else whole = i == 2 && part && newSchema;
        if (whole) {
            box->intOkrugl = 0;
            if (!box->Text().trimmed().isEmpty()) box->setTextDouble(Servis::RoundBySetting(box->TextDouble(), 0));
        } else {
            box->intOkrugl = 1;
        }
        if (k == 1 || k == 3) {
            // The position goes over as a byte: nothing selected (-1) reads 255.
            const int position = i < 0 ? 255 : i;
            label->setText(QStringLiteral("Значение (") +
                           (part ? Servis::AreaOrLengthUnit(position) : Servis::KeyParameterUnit(position)) +
                           QStringLiteral(")"));
        }
        QWidget* mm = form.Control(QStringLiteral("cmdMM"));
        form.SetControlEnabled(mm, false);
        if ((k == 0 || k == 1 || k == 5) && form.IsNewObjectKontur() && (k == 1 || i == 1 || i == 3))
            form.SetControlEnabled(mm, true);
    } catch (const AppError&) {
    }
}

void SetObjectTypeView(frmKontur& form, int kind) {
    if (Servis::IsKKR()) return;
    const bool building = !((Servis::IsPlanDocument() && kind == 2) || kind == 3 || kind == 1 || form.IsENKMode());
    for (const char* name : {"picBuilding", "picAssignation", "txtBuild_Name", "lblBuild_Name", "cmdBuild_Name"})
        if (QWidget* w = form.Control(QString::fromLatin1(name))) w->setVisible(building);
    for (const char* name : {"picConstruction", "tavFGKeyParameters"})
        if (QWidget* w = form.Control(QString::fromLatin1(name))) w->setVisible(!building);
}

void frmKontur::cmdDocumentsTP_Click() {
    Servis::RunCommand([&] {
        if (!Servis::openers().documents) return;
        Servis::DocumentsCall call;
        call.bytStatus = 15;
        call.strDocumentsCurrent = strDocuments;
        if (Servis::openers().documents(call)) {
            strDocuments = call.strDocumentsCurrent;
            MarkChanged(Control(QStringLiteral("cmdDocumentsTP")));
        }
        if (ObjectPages* pages = ObjectPagesOf(*this)) pages->FillDocumentsGrid();
    });
}
