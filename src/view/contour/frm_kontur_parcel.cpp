// The land-parcel page of the contour editor: tab 0 "Общие", tab 1 "Прочее", tab 9 "Лесной
// участок", and the parcel group its OK writes to (see frm_kontur_parcel.h).

#include "view/contour/frm_kontur_parcel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "common/array2d.h"
#include "common/cadastral_numbers.h"
#include "common/dictionaries.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/tav_text.h"
#include "model/records/address.h"
#include "model/land_use/land_use.h"
#include "model/rules/parcel_group.h"
#include "model/polygon/polygon.h"
#include "view/contour/frm_kontur.h"
#include "view/reflists/frm_grid.h"

namespace {

const QString kParcelAreaTip =
    QStringLiteral("Если значение равно нулю, в документах указыватеся площадь рассчитанная по координатам");
const QString kParcelEZdelTip =
    QStringLiteral("Исключаемые из ЕЗ входящие участки (заполняется для изменяемых земельных участков и для уточняемого ЕЗ)");

QString ParcelFromUtf8(const char* text) { return QString::fromUtf8(text); }

// A label placed without a name gets its name (found by its caption or by the control it labels).
void NameParcelLabel(frmKontur& f, const QString& name, const QString& caption, QWidget* buddyOf = nullptr) {
    if (f.Control(name) || f.findChild<QLabel*>(name)) return;
    for (QLabel* l : f.findChildren<QLabel*>()) {
        if (!l->objectName().isEmpty()) continue;
        if ((buddyOf && l->buddy() == buddyOf) || (!buddyOf && l->text() == caption)) {
            l->setObjectName(name);
            if (!caption.isEmpty()) l->setText(caption);
            return;
        }
    }
}

// The row of the classifier table whose code (column 1) equals the code; -1 when none does.
int ParcelDictRow(const Array2D& table, const QString& code) {
    int found = -1;
    for (qsizetype r = 0; r < table.Rows(); ++r)
        if (table.At(r, 1) == code) found = static_cast<int>(r);
    return found;
}

// Fills the combo with the names of the classifier table, one item per row, and selects the row
// of the code (none when no row has it). Answers whether the code has a row.
bool FillParcelDictCombo(QComboBox* combo, const Array2D& table, const QString& code) {
    combo->clear();
    for (qsizetype r = 0; r < table.Rows(); ++r) combo->addItem(table.At(r, 0));
    const int row = code.isEmpty() ? -1 : ParcelDictRow(table, code);
    combo->setCurrentIndex(row);
    return row >= 0;
}

// The parcel page: what it keeps while the window is open.
class ParcelPage : public QObject {
public:
    explicit ParcelPage(frmKontur& form) : QObject(&form), f(form) {}
    void Install();

private:
    void Fill();
    void FillGeneral(const tavPolygon& first);
    void FillOther(const tavPolygon& first);
    void FillForest(const tavPolygon& first);
    void FillEZparent(const tavPolygon& first);
    void Write(tavPolygon& contour);
    void WriteForest(tavPolygon& member, const tavPolygon& contour);
    void WriteGroupMember(tavPolygon& member, const tavPolygon& contour);

    template <class T>
    T* C(const char* name) const {
        return f.Ctl<T>(QString::fromLatin1(name));
    }
    // A registered control, or one of the labels this page names.
    QWidget* W(const char* name) const {
        QWidget* w = f.Control(QString::fromLatin1(name));
        return w ? w : f.findChild<QWidget*>(QString::fromLatin1(name));
    }
    bool Writes(const char* name) const { return f.Writes(QString::fromLatin1(name)); }
    bool Checked(const char* name) const { return C<QCheckBox>(name)->checkState() == Qt::Checked; }
    void SetCheck(const char* name, bool on) {
        auto* box = C<QCheckBox>(name);
        box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        f.MarkFilled(box);
    }
    QString GridText(const char* name) const { return frmKontur::GridData(C<tavGrid>(name)); }

    frmKontur& f;
    // One OK: the group writer (made when the OK writes its first contour) and the method code.
    std::unique_ptr<Servis::ParcelGroupWriter> group_;
    KonturParcel::SelectionByAddress selected_;
    QString methodCode_;
};

void ParcelPage::Install() {
    // Captions, tooltips and lists of the general tab. The quarter is typed as well as chosen: a
    // typed quarter is a change to write.
    auto* quarter = C<QComboBox>("cboKvartal");
    connect(quarter->lineEdit(), &QLineEdit::textEdited, this, [this, quarter] { f.MarkChanged(quarter); });
    quarter->setToolTip(QStringLiteral("В случае многоконтурного участка квартал присваивается всем входящим контурам"));
    C<tavText>("txtAreaInGKN")
        ->setToolTip(QStringLiteral(
            "Площадь по выписке из ЕГРН. Если участок многоконтурный, указывается площадь всего участка"));
    C<tavText>("txtAreaFormula")
        ->setToolTip(QStringLiteral(
            "Площадь, применяемая для расчета погрешности. Если указан 0, то принимается фактическая площадь"));
    // The long caption takes two lines, so that the tab keeps the window's width.
    C<QCheckBox>("chkNotIzmer")
        ->setText(QStringLiteral("Не добавлять данные участка в раздел\n\"Сведения о выполненных измерениях и расчетах\""));
    C<QCheckBox>("chkNotIzmer")
        ->setToolTip(QStringLiteral("Если участок не имеет реальных координат или его измерения не проводились. "
                                    "Актуально прежде всего для измененных земельных участков."));
    C<QCheckBox>("chkKKR_NO(0)")->setText(QStringLiteral("Участок без прав и сведений ЕГРН"));
    C<QCheckBox>("chkKKR_NO(0)")
        ->setToolTip(QStringLiteral("Участок, сведения о котором отсутствуют в ЕГРН и в отношении которого у "
                                    "использующих его лиц отсутствуют документы"));
    C<QLineEdit>("txtNote(1)")->setToolTip(QString());
    NameParcelLabel(f, QStringLiteral("lblPrev"), QStringLiteral("К№ исходных участков"));
    NameParcelLabel(f, QStringLiteral("lblProviding"), QStringLiteral("Сведения об обеспечении доступа"));
    NameParcelLabel(f, QStringLiteral("lblMethod(1)"), QStringLiteral("Способ:"), W("cboMethod(1)"));
    NameParcelLabel(f, QStringLiteral("lblZemli"), QStringLiteral("Категория земель"), W("cboZemli"));
    NameParcelLabel(f, QStringLiteral("lblNote(1)"), QStringLiteral("Иные сведения:"), W("txtNote(1)"));
    C<QPushButton>("cmdAutoPrev")->setToolTip(QStringLiteral("Найти в проекте исходные участки"));

    // Tab 1.
    auto* kod = C<QComboBox>("cboKodUch");
    kod->setToolTip(QStringLiteral(
        "Код наименования участка. Устанавливается для образуемых и уточняемых участков в составе ЕЗ"));
    NameParcelLabel(f, QStringLiteral("lblKodUch"), QStringLiteral("Наименование участка"), kod);
    auto* parent = C<QComboBox>("cboEZparent");
    parent->setEditable(false);
    parent->setToolTip(QStringLiteral("Кадастровый номер единого землепользования, в состав которого входит участок"));
    for (QLabel* l : f.findChildren<QLabel*>())
        if (l->objectName().isEmpty() && l->text() == QStringLiteral("Включаемые в ЕЗ входящие участки"))
            l->setObjectName(QStringLiteral("lblEZins"));
        else if (l->objectName().isEmpty() && l->text() == QStringLiteral("Исключаемые из ЕЗ входящие участки"))
            l->setObjectName(QStringLiteral("lblEZdel"));
    auto* zop = C<QComboBox>("cboZOP");
    zop->clear();
    zop->addItems({QStringLiteral("-"), QStringLiteral("Земельный участок общего пользования"),
                   QStringLiteral("Земельный участок расположен в границах территории общего пользования")});
    C<QLineEdit>("txtConditionalNumber")
        ->setToolTip(QStringLiteral("Условный номер земельного участка (при наличии). Если участок образован в "
                                    "соответствии с проектом межевания или схемой расположения"));
    W("fraTerritorialZoneMP")
        ->setToolTip(QStringLiteral("Раздел заполняется, если ЗУ находится в границах территориальной зоны. В ином "
                                    "случае используется ВРИ. Данные контура имеют приоритет над данными проекта."));

    // Tab 9: the forest fields the frame's layout leaves to this page.
    QWidget* forest = W("fraForest");
    if (QWidget* old = W("txtForestUse")) old->setVisible(false);
    if (auto* inner = f.Ctl<QLineEdit>(QStringLiteral("txtType_ProtectiveForest"))) {
        inner->setToolTip(QStringLiteral("Используется до 06 версии XML-схемы включительно"));
        NameParcelLabel(f, QStringLiteral("lblType_ProtectiveForest"),
                        QStringLiteral("Категория защитных лесов (текстовое описание, для 05 и 06 версии схемы XML)"), inner);
        if (auto* l = f.findChild<QLabel*>(QStringLiteral("lblType_ProtectiveForest"))) l->setWordWrap(true);
        QWidget* host = inner->parentWidget();
        auto* grid = qobject_cast<QGridLayout*>(host->layout());
        int row = grid ? grid->rowCount() : 0;
        const auto place = [&](QWidget* w, const QString& name, const QString& label) {
            w->setObjectName(name);
            if (grid) {
                if (!label.isEmpty()) {
                    auto* l = new QLabel(label, host);
                    grid->addWidget(l, row, 0);
                    grid->addWidget(w, row++, 1);
                } else {
                    grid->addWidget(w, row++, 0, 1, 2);
                }
            }
            f.RegisterControl(w, forest);
        };
        auto* use = new QComboBox(host);
        place(use, QStringLiteral("cboForestUse"), QStringLiteral("Целевое назначение"));
        auto* protective = new QComboBox(host);
        protective->setToolTip(QStringLiteral("Используется начиная с 08 версии XML-схемы"));
        place(protective, QStringLiteral("cboForestCategoryProtective"), QStringLiteral("Категория защитных лесов"));
        place(new QLineEdit(host), QStringLiteral("txtForestry"), QStringLiteral("Наименование лесничества"));
        for (const auto& [name, label] : {std::pair{"tavFGQuarterNumbers", "Номера лесных кварталов"},
                                          std::pair{"tavFGTaxationSeparations", "Номера лесотаксационных выделов"},
                                          std::pair{"tavFGForestEncumbrances", "Виды разрешенного использования лесов"}}) {
            auto* l = new QLabel(ParcelFromUtf8(label), host);
            if (grid) grid->addWidget(l, row++, 0, 1, 2);
            auto* g = new tavGrid(host);
            g->setMinimumHeight(60);
            place(g, QString::fromLatin1(name), QString());
        }
    }

    connect(C<QPushButton>("cmdTerritorialZone"), &QPushButton::clicked, this,
            [this] { KonturParcel::cmdTerritorialZone_Click(f); });
    C<QPushButton>("cmdTerritorialZone")->setToolTip(QStringLiteral("Редактировать список территориальных зон"));
    connect(C<QPushButton>("cmdConditionalNumber"), &QPushButton::clicked, this,
            [this] { KonturParcel::cmdConditionalNumber_Click(f); });
    C<QPushButton>("cmdConditionalNumber")->setToolTip(QStringLiteral("Определить условный номер автоматически"));

    // The user sets or clears a box; only the opening shows one grey (contours that differ).
    for (const char* name : {"chkIsUtilization", "chkNotIzmer", "chkSpecifyParcelApproximal(0)", "chkKKR_NO(0)",
                             "chkIsTerritorialZone", "chkIsForestName", "chkChUtochn"}) {
        auto* box = C<QCheckBox>(name);
        connect(box, &QAbstractButton::pressed, this, [box] { box->setTristate(false); });
    }

    // Lists of long classifier texts size to the window, not to their longest item.
    for (const char* name : {"cboMethod(1)", "cboZemli", "cboZOP", "cboKodUch", "cboEZparent", "cboForestUse",
                             "cboForestCategoryProtective", "cboEncumbranceTypeCh", "cboGeopoint_Opred", "cboFormula",
                             "cboCoordSystem"}) {
        auto* combo = C<QComboBox>(name);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(20);
    }

    f.RegisterPage(frmKontur::PageStep::Parcel, {[this] { Fill(); }, [this](tavPolygon& c) { Write(c); }});
}

// ---- Filling

void ParcelPage::Fill() {
    const tavPolygon& first = *f.polygonsKontur.Item(1);
    group_.reset();
    FillGeneral(first);
    FillOther(first);
    if (first.IsObr()) {
        f.ssUchData->setTabVisible(9, true);
        FillForest(first);
    } else {
        C<QCheckBox>("chkIsForestName")->setCheckState(Qt::Unchecked);
        C<QComboBox>("cboForestUse")->clear();
        C<QComboBox>("cboForestCategoryProtective")->clear();
    }
    KonturParcel::TouchGroupsOf(f, Servis::project().collPolygonsUch);
}

void ParcelPage::FillGeneral(const tavPolygon& first) {
    const bool kkr = Servis::IsKKR();
    // 1, 2: category, no-measurement flag.
    KonturParcel::FillCategories(f, first.ZemliValue());
    SetCheck("chkIsUtilization", first.IsUtilization);
    SetCheck("chkNotIzmer", first.NotIzmer);
    for (const char* name : {"cmdLandUse", "cmdDocCategory(0)", "cmdDocCategory(1)", "cmdAddress(0)", "cmdOldNumbersOKSmp"})
        f.MarkFilled(W(name));
    // 4: areas; the area for the accuracy formula as well.
    const auto area = [this](const char* name, double value, qint16 decimals) {
        auto* box = C<tavText>(name);
        box->AreaFormat(value, decimals, false);
        f.MarkFilled(box);
    };
    area("txtAreaUchDoc", first.Area, 2);
    C<tavText>("txtAreaUchDoc")->setToolTip(kParcelAreaTip);
    area("txtAreaInGKN", first.AreaInGKN, 0);
    area("txtAreaFormula", first.AreaFormula, 2);
    // 6: the two flags of tab 0.
    SetCheck("chkSpecifyParcelApproximal(0)", first.IsSpecifyParcelApproximal);
    SetCheck("chkKKR_NO(0)", first.IsKKR_NO);
    f.MarkFilled(C<QLineEdit>("txtNote(1)"));
    C<QLineEdit>("txtNote(1)")->setText(first.Harakteristika);
    // 7: source parcels and access.
    auto sources = std::make_shared<OrderedCollection<QString>>(Servis::StringToColl(f.Lists.SourceChoices, QStringLiteral("\r")));
    if (f.Lists.SourceChoices.isEmpty()) sources->Clear();
    auto* prev = C<tavGrid>("tavFGprev");
    prev->Start(first.prev, 2, {QVariant(), 2700}, QString(), true, true, 1, 1, sources);
    f.MarkFilled(prev);
    auto access = std::make_shared<OrderedCollection<QString>>(KonturParcel::AccessChoices(f.Lists.ParcelDesignations));
    auto* providing = C<tavGrid>("tavFGproviding");
    providing->Start(first.Providing, 2, {QVariant(), 3200}, QString(), true, true, 1, 1, access);
    f.MarkFilled(providing);
    W("cmdDocCategory(1)")->setVisible(Servis::IsMP());
    // 10: what a formed parcel and another one may edit.
    if (first.IsObr()) {
        f.SetControlEnabled(W("chkSpecifyParcelApproximal(0)"), false);
    } else {
        for (const char* name : {"lblPrev", "cmdAutoPrev", "cmdRosreestr(3)", "tavFGprev", "lblMethod(1)", "cboMethod(1)"})
            f.SetControlEnabled(W(name), false);
    }
    // 11: complex works.
    auto* method = C<QComboBox>("cboMethod(1)");
    auto* approximal = C<QCheckBox>("chkSpecifyParcelApproximal(0)");
    if (kkr) {
        const bool found = FillParcelDictCombo(method, tavXSD::dicts().dicMethod, first.MethodKKR);
        // An empty method shows nothing chosen, as stored; a code without a row is not shown.
        f.MarkFilled(method, found || first.MethodKKR.isEmpty());
        approximal->setText(QStringLiteral("Исправление реестровой ошибки"));
        approximal->setToolTip(QStringLiteral("Если опция установлена, участок экспортируется в раздел исправляемых"));
        W("chkNotIzmer")->setVisible(false);
        W("chkKKR_NO(0)")->setVisible(true);
        W("cboMethod(1)")->setVisible(true);
        W("lblMethod(1)")->setVisible(true);
    } else {
        method->clear();
        f.MarkFilled(method, false);
        approximal->setText(QStringLiteral("Уточнение границ и площади исправляемого смежного земельного участка"));
        approximal->setToolTip(
            QStringLiteral("Для исправляемых смежных участков: Если опция установлена, в файл экспортируются все данные участка"));
        W("chkNotIzmer")->setVisible(true);
        W("chkKKR_NO(0)")->setVisible(false);
        W("cboMethod(1)")->setVisible(false);
        W("lblMethod(1)")->setVisible(false);
    }
}

void ParcelPage::FillOther(const tavPolygon& first) {
    // Parcel code: items 0..4 stand for codes 1..5; nothing chosen for 0; a code above 5 has no item.
    auto* kod = C<QComboBox>("cboKodUch");
    const int code = first.KodUchValue();
    int row = code >= 1 && code <= 5 ? code - 1 : -1;
    bool known = code <= 5;
    if (first.IsFirstIzmen(false)) {
        row = 1;
        known = true;
    }
    kod->setCurrentIndex(row);
    f.cboKodUch_Click();
    f.MarkFilled(kod, known);
    // Zone, conditional number, public use.
    SetCheck("chkIsTerritorialZone", first.IsTerritorialZone);
    for (const auto& [name, value] : {std::pair{"txtAccountNumberSchemaParcels", &first.AccountNumberSchemaParcels},
                                      std::pair{"txtNameZoneSchemaParcels", &first.NameZoneSchemaParcels},
                                      std::pair{"txtRegisterNumberZone", &first.RegisterNumberZone},
                                      std::pair{"txtConditionalNumber", &first.ConditionalNumber}}) {
        C<QLineEdit>(name)->setText(*value);
        f.MarkFilled(W(name));
    }
    auto* zop = C<QComboBox>("cboZOP");
    const int zopRow = zop->findText(first.ZOP, Qt::MatchExactly | Qt::MatchCaseSensitive);
    zop->setCurrentIndex(zopRow);
    f.MarkFilled(zop, zopRow >= 0);
    // The unified-land-use lists.
    auto formed = std::make_shared<OrderedCollection<QString>>(f.Lists.FormedDesignations);
    auto parcels = std::make_shared<OrderedCollection<QString>>(f.Lists.ParcelDesignations);
    QString insTip;
    QString insLabel;
    if (Servis::project().bytVidRabot == 8) {
        insTip = insLabel = QStringLiteral(
            "Если указано обозначение образуемого участка и он присутствует в списке контуров - в число новых "
            "участков, включаемых в состав ЕЗ. Если нет - в число существующих участков, включаемых в состав ЕЗ");
    } else {
        insTip = QStringLiteral("Заполняется или кадастровый номер или Обозначение. При этом Обозначение должно "
                                "совпадать с Обозначением одного из образуемых участков");
        insLabel = QStringLiteral(
            "Включаемые в ЕЗ участки (заполняется для изменяемых земельных участков и для уточняемого ЕЗ)");
    }
    auto* ins = C<tavGrid>("tavFGezIns");
    ins->Start(first.EZins, 2, {QVariant(), 2400}, insTip, true, true, 1, 1, formed);
    auto* del = C<tavGrid>("tavFGezDel");
    del->Start(first.EZdel, 2, {QVariant(), 2400}, kParcelEZdelTip, true, true, 1, 1, parcels);
    f.MarkFilled(ins);
    f.MarkFilled(del);
    // The long captions wrap, so that the tab keeps the window's width.
    if (auto* l = f.findChild<QLabel*>(QStringLiteral("lblEZins"))) {
        l->setWordWrap(true);
        l->setText(insLabel);
    }
    if (auto* l = f.findChild<QLabel*>(QStringLiteral("lblEZdel"))) {
        l->setWordWrap(true);
        l->setText(kParcelEZdelTip);
        l->setToolTip(kParcelEZdelTip);
    }
    FillEZparent(first);
}

void ParcelPage::FillEZparent(const tavPolygon& first) {
    auto* parent = C<QComboBox>("cboEZparent");
    parent->clear();
    int selected = -1;
    for (const auto& ez : Servis::project().collPolygonsEZ) {
        if (!ez) continue;
        QString number = ez->OboznT().remove(QLatin1Char(' '));
        if (!Servis::TestKN(number, 1)) continue;
        parent->addItem(number);
        if (number == first.EZparent) selected = parent->count() - 1;
    }
    QString own = first.EZparent;
    if (selected < 0 && !own.isEmpty() && own == own.trimmed() && Servis::TestKN(own, 1) && own == first.EZparent) {
        parent->addItem(own);
        selected = parent->count() - 1;
    }
    parent->setCurrentIndex(selected);
    // A stored membership that is no valid number is not shown, and so not written either.
    f.MarkFilled(parent, selected >= 0 || first.EZparent.isEmpty());
}

void ParcelPage::FillForest(const tavPolygon& first) {
    SetCheck("chkIsForestName", first.IsForestName);
    const auto& d = tavXSD::dicts();
    auto* use = C<QComboBox>("cboForestUse");
    FillParcelDictCombo(use, d.dicForestUse, first.ForestUse);
    auto* protective = C<QComboBox>("cboForestCategoryProtective");
    FillParcelDictCombo(protective, d.dicForestCategoryProtective, first.ForestCategoryProtective);
    Servis::SetComboDropDown(protective, 21);
    C<QLineEdit>("txtType_ProtectiveForest")->setText(first.Type_ProtectiveForest);
    C<QLineEdit>("txtForestry")->setText(first.Forestry);
    C<tavGrid>("tavFGQuarterNumbers")->Start(first.QuarterNumbers, 2, {QVariant(), 4200}, QStringLiteral("Номера лесных кварталов"), true, true);
    C<tavGrid>("tavFGTaxationSeparations")
        ->Start(first.TaxationSeparations, 2, {QVariant(), 4200}, QStringLiteral("Номера лесотаксационных выделов"), true, true);
    auto uses = std::make_shared<OrderedCollection<QString>>(Servis::ArrayToColl(d.dicForestEncumbrances));
    auto* enc = C<tavGrid>("tavFGForestEncumbrances");
    enc->Start(first.ForestEncumbrances, 2, {QVariant(), 9300}, QStringLiteral("Виды разрешенного использования лесов"), true,
               true, 1, 2, uses, 18);
}

// ---- Writing

void ParcelPage::Write(tavPolygon& contour) {
    // The OK writes the first selected contour first: a new OK, a new written set.
    if (&contour == f.polygonsKontur.Item(1).get() || !group_) {
        group_ = std::make_unique<Servis::ParcelGroupWriter>(Servis::project().collPolygonsUch);
        selected_ = KonturParcel::IndexSelection(f);
        methodCode_.clear();
        if (Servis::IsKKR() && Writes("cboMethod(1)")) {
            const int row = C<QComboBox>("cboMethod(1)")->currentIndex();
            if (row < 0) Servis::Raise(9, QStringLiteral("Введите значение"));
            methodCode_ = tavXSD::dicts().dicMethod.At(row, 1);
        }
    }
    // Own fields first.
    if (Writes("txtAreaUchDoc")) contour.Area = C<tavText>("txtAreaUchDoc")->TextDouble();
    if (Writes("txtAreaFormula")) contour.AreaFormula = C<tavText>("txtAreaFormula")->TextDouble();
    if (Writes("cboKodUch")) contour.KodUch = static_cast<quint8>(C<QComboBox>("cboKodUch")->currentIndex() + 1);
    if (Writes("cboEZparent")) contour.EZparent = C<QComboBox>("cboEZparent")->currentText();
    // The parcel group.
    std::shared_ptr<tavPolygon> self = selected_.value(&contour);
    if (self) {
        for (const auto& m : group_->TakeUnwritten(self)) WriteGroupMember(*m, contour);
    }
    // Own fields last.
    if (Writes("tavFGprev")) contour.prev = GridText("tavFGprev");
    if (Writes("tavFGproviding")) contour.Providing = GridText("tavFGproviding");
    if (Writes("cmdDocCategory(1)")) contour.ProvidingDocuments = f.strProvidingDocuments;
    if (Writes("tavFGezIns")) contour.EZins = GridText("tavFGezIns");
    if (Writes("tavFGezDel")) contour.EZdel = GridText("tavFGezDel");
    if (Writes("cmdOldNumbersOKSmp")) contour.OldNumbersOKS = f.strOldNumbersOKS;
}

void ParcelPage::WriteForest(tavPolygon& member, const tavPolygon& contour) {
    if (!contour.IsObr() || !Writes("chkIsForestName")) return;
    const auto& d = tavXSD::dicts();
    member.IsForestName = Checked("chkIsForestName");
    if (const int row = C<QComboBox>("cboForestUse")->currentIndex(); row >= 0) member.ForestUse = d.dicForestUse.At(row, 1);
    member.Type_ProtectiveForest = C<QLineEdit>("txtType_ProtectiveForest")->text();
    if (const int row = C<QComboBox>("cboForestCategoryProtective")->currentIndex(); row >= 0)
        member.ForestCategoryProtective = d.dicForestCategoryProtective.At(row, 1);
    member.Forestry = C<QLineEdit>("txtForestry")->text();
    member.QuarterNumbers = GridText("tavFGQuarterNumbers");
    member.TaxationSeparations = GridText("tavFGTaxationSeparations");
    member.ForestEncumbrances = GridText("tavFGForestEncumbrances");
}

void ParcelPage::WriteGroupMember(tavPolygon& m, const tavPolygon& contour) {
    WriteForest(m, contour);
    if (Writes("chkSpecifyParcelApproximal(0)")) m.IsSpecifyParcelApproximal = Checked("chkSpecifyParcelApproximal(0)");
    if (Writes("chkKKR_NO(0)")) m.IsKKR_NO = Checked("chkKKR_NO(0)");
    if (Writes("cboZOP")) m.ZOP = C<QComboBox>("cboZOP")->currentText();
    if (Writes("txtConditionalNumber")) m.ConditionalNumber = C<QLineEdit>("txtConditionalNumber")->text();
    if (Writes("txtNote(1)")) m.Harakteristika = C<QLineEdit>("txtNote(1)")->text();
    if (Servis::IsKKR() && Writes("cboMethod(1)")) m.MethodKKR = methodCode_;
    if (Writes("cmdAddress(0)") && f.objAddressKontur) {
        m.AddressObj.Edit().Import(f.objAddressKontur->Save());
    }
    if (Writes("cboKvartal")) m.Kvartal = C<QComboBox>("cboKvartal")->currentText().trimmed();
    if (Writes("chkIsUtilization")) {
        m.IsUtilization = Checked("chkIsUtilization");
        // The category shown is written when it is a stored one or the user chose it.
        auto* zemli = C<QComboBox>("cboZemli");
        const auto marks = f.Marks(zemli);
        if ((marks.filled || marks.changed) && zemli->currentIndex() >= 0) m.Zemli = static_cast<qint16>(zemli->currentIndex());
        m.CategoryDocument = f.strCategoryDocumentKontur;
        // Each contour its own record: a later change of one contour's land use stays with it.
        if (f.objLandUseKontur) m.LandUse = f.objLandUseKontur->Clone();
    }
    if (Writes("chkNotIzmer")) m.NotIzmer = Checked("chkNotIzmer");
    if (Writes("txtAreaInGKN")) m.AreaInGKN = C<tavText>("txtAreaInGKN")->TextDouble();
    if (Writes("chkIsTerritorialZone")) {
        m.IsTerritorialZone = Checked("chkIsTerritorialZone");
        m.AccountNumberSchemaParcels = C<QLineEdit>("txtAccountNumberSchemaParcels")->text();
        m.NameZoneSchemaParcels = C<QLineEdit>("txtNameZoneSchemaParcels")->text();
        m.RegisterNumberZone = C<QLineEdit>("txtRegisterNumberZone")->text();
    }
}

}  // namespace

namespace KonturParcel {

void TouchGroupsOf(frmKontur& form, const PolygonList& contours) {
    bool any = false;
    for (const auto& c : form.polygonsKontur) any = any || (c && c->IsMK());
    if (!any) return;
    const Servis::ParcelGroupIndex index(contours);
    for (const auto& c : form.polygonsKontur)
        for (const auto& m : index.Members(c)) form.TouchContour(m);
}

SelectionByAddress IndexSelection(const frmKontur& form) {
    SelectionByAddress out;
    for (const auto& c : form.polygonsKontur)
        if (c) out.insert(c.get(), c);
    return out;
}

OrderedCollection<QString> AccessChoices(const OrderedCollection<QString>& parcelDesignations) {
    OrderedCollection<QString> out;
    if (Servis::IsKKR()) {
        out.Add(QStringLiteral("земли общего пользования, земельные участки общего пользования, территория общего пользования"));
        out.Add(QStringLiteral("доступ обеспечен посредством зоны "));
    } else {
        for (const char* item : {"земли общего пользования", "территория общего пользования",
                                 " (земельный участок общего пользования)",
                                 " (расположен в границах территории общего пользования)",
                                 "земли общего пользования, земельные участки общего пользования, территории общего пользования"})
            out.Add(ParcelFromUtf8(item));
    }
    // Without parcels the list ends with the fixed texts (no empty item).
    for (const QString& d : parcelDesignations) out.Add(d);
    return out;
}

Array2D CategoryTable() {
    const auto& s = Servis::settings();
    if (s.arrKatZemli.IsDim()) return s.arrKatZemli;
    // Read from the text: a short row gives empty cells rather than no table.
    const QString text = s.strKatZemli.isEmpty() ? Servis::DefaultKatZemli() : s.strKatZemli;
    QList<QStringList> rows;
    qsizetype cols = 0;
    for (const QString& line : text.split(QLatin1Char('\r'))) {
        rows.append(line.split(QLatin1Char('\t')));
        cols = qMax(cols, rows.last().size());
    }
    Array2D table(rows.size(), cols);
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c) table(r, c) = rows[r][c];
    return table;
}

bool FillCategories(frmKontur& form, int categoryIndex) {
    auto* zemli = form.Ctl<QComboBox>(QStringLiteral("cboZemli"));
    zemli->clear();
    const Array2D table = CategoryTable();
    for (qsizetype r = 0; r < table.Rows(); ++r) zemli->addItem(table.At(r, 1));
    if (categoryIndex < 0 || zemli->count() == 0) {
        zemli->setCurrentIndex(-1);
        form.MarkFilled(zemli, categoryIndex < 0);
        return categoryIndex < 0;
    }
    const bool inside = categoryIndex < zemli->count();
    zemli->setCurrentIndex(inside ? categoryIndex : 0);
    form.MarkFilled(zemli, inside);
    return inside;
}

void cmdTerritorialZone_Click(frmKontur& form) {
    Servis::RunCommand([&form] {
        frmGrid& grid = frmGrid::Default();
        Servis::refLists().bytGridKind = 38;
        const char* const names[3] = {"txtAccountNumberSchemaParcels", "txtNameZoneSchemaParcels", "txtRegisterNumberZone"};
        for (int i = 0; i < 3; ++i) grid.strZone[i] = form.Ctl<QLineEdit>(QString::fromLatin1(names[i]))->text();
        if (grid.Show() != QDialog::Accepted) return;
        for (int i = 0; i < 3; ++i) {
            auto* box = form.Ctl<QLineEdit>(QString::fromLatin1(names[i]));
            if (box->text() == grid.strZone[i]) continue;
            box->setText(grid.strZone[i]);
            form.MarkChanged(box);
        }
    });
}

void cmdConditionalNumber_Click(frmKontur& form) {
    Servis::RunCommand([&form] {
        if (form.polygonsKontur.Count() < 1) return;
        auto* box = form.Ctl<QLineEdit>(QStringLiteral("txtConditionalNumber"));
        box->setText(form.polygonsKontur.Item(1)->OboznT(true, true));
        form.MarkChanged(box);
    });
}

}  // namespace KonturParcel

void InstallParcelPages(frmKontur& form) {
    (new ParcelPage(form))->Install();
    KonturParcel::InstallMethodFrame(form);
    KonturParcel::InstallSurveyParcelPage(form);
    KonturParcel::InstallPartDataPage(form);
}
