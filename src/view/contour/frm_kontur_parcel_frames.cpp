// The smaller parcel pages of the contour editor: the method and coordinate-system frame of
// tab 8, the survey-project parcel page (tab 6) and the part data of a boundary-plan part
// (tab 2, fraChData) with the encumbrance list the parcel page fills as well.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "model/rules/parcel_group.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "view/contour/frm_kontur.h"
#include "view/contour/frm_kontur_parcel.h"
#include "view/coordinates/coord_system_combo.h"

namespace {

const QString kFramesEncumbranceTemplate = QStringLiteral(
    "Часть земельного участка образована в целях обеспечения земельного участка __________ (указывается его "
    "кадастровый номер или обозначение) доступом к землям (земельным участкам) общего пользования");

// A combo the frame's layout built as a list that this page edits as free text.
void MakeFramesComboEditable(frmKontur& f, QComboBox* combo) {
    if (combo->isEditable()) return;
    combo->setEditable(true);
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, &f, [&f, combo] { f.MarkChanged(combo); });
}

// ---- The method and coordinate-system frame of tab 8

class MethodFrame : public QObject {
public:
    explicit MethodFrame(frmKontur& form) : QObject(&form), f(form) {}

    void Install() {
        const QString projectTip = QStringLiteral("Если сведения не указаны, они принимаются из данных проекта");
        f.Control(QStringLiteral("fraMethodSKP"))->setToolTip(projectTip);
        f.Control(QStringLiteral("fraCoordSystem"))->setToolTip(projectTip);
        auto* method = f.Ctl<QComboBox>(QStringLiteral("cboGeopoint_Opred"));
        MakeFramesComboEditable(f, method);
        method->clear();
        method->addItems({QStringLiteral("Геодезический метод"),
                          QStringLiteral("Метод спутниковых геодезических измерений (определений)"),
                          QStringLiteral("Фотограмметрический метод"), QStringLiteral("Картометрический метод"),
                          QStringLiteral("Аналитический метод")});
        auto* formula = f.Ctl<QComboBox>(QStringLiteral("cboFormula"));
        MakeFramesComboEditable(f, formula);
        auto* system = f.Ctl<QComboBox>(QStringLiteral("cboCoordSystem"));
        MakeFramesComboEditable(f, system);
        system->setToolTip(QStringLiteral("Список систем координат"));
        auto* zone = f.Ctl<QComboBox>(QStringLiteral("cboCoordZone"));
        zone->clear();
        zone->addItem(QStringLiteral("[из данных проекта]"));
        for (int i = 1; i <= 10; ++i) zone->addItem(QString::number(i));
        zone->setToolTip(
            QStringLiteral("Зона, в которой указаны координаты точек по-умолчанию (базовые координаты)"));
        f.Ctl<tavText>(QStringLiteral("txtSKPkontur"))->setToolTip(QStringLiteral("Значение по-умолчанию"));
        f.Control(QStringLiteral("cmdEditCoordSystem"))->setToolTip(QStringLiteral("Редактировать системы координат"));
        connect(formula, &QComboBox::activated, this, [this] { KonturParcel::cboFormula_Click(f); });
        f.RegisterPage(frmKontur::PageStep::Method, {[this] { Fill(); }, [this](tavPolygon& c) { Write(c); }});
    }

private:
    void Fill() {
        const tavPolygon& first = *f.polygonsKontur.Item(1);
        auto* method = f.Ctl<QComboBox>(QStringLiteral("cboGeopoint_Opred"));
        method->setEditText(first.Geopoint_Opred);
        f.MarkFilled(method);
        auto* formula = f.Ctl<QComboBox>(QStringLiteral("cboFormula"));
        Servis::FillSKPFormulaCombo(formula, false);
        formula->setEditText(first.FormulaTP);
        f.MarkFilled(formula);
        auto* skp = f.Ctl<tavText>(QStringLiteral("txtSKPkontur"));
        skp->setTextType(0);
        skp->intOkrugl = 2;
        skp->setTextDouble(first.SKPkontur);
        f.MarkFilled(skp);
        auto* system = f.Ctl<QComboBox>(QStringLiteral("cboCoordSystem"));
        QString name;
        Servis::FillCoordSystemCombo(system, true, false, name);
        system->setEditText(first.CoordSystemKontur);
        f.MarkFilled(system);
        auto* zone = f.Ctl<QComboBox>(QStringLiteral("cboCoordZone"));
        const bool zoneKnown = first.CoordZoneKontur < zone->count();
        zone->setCurrentIndex(zoneKnown ? first.CoordZoneKontur : -1);
        f.MarkFilled(zone, zoneKnown);
        Servis::SetComboDropDown(zone, 11);
        f.SetFrameEnabled(f.Control(QStringLiteral("fraCoordSystem")), Servis::IsNewSchema() || Servis::IsKKR());
    }

    void Write(tavPolygon& c) {
        if (f.Writes(QStringLiteral("cboGeopoint_Opred")))
            c.Geopoint_Opred = f.Ctl<QComboBox>(QStringLiteral("cboGeopoint_Opred"))->currentText();
        if (f.Writes(QStringLiteral("cboFormula"))) c.FormulaTP = f.Ctl<QComboBox>(QStringLiteral("cboFormula"))->currentText();
        if (f.Writes(QStringLiteral("txtSKPkontur"))) c.SKPkontur = f.Ctl<tavText>(QStringLiteral("txtSKPkontur"))->TextDouble();
        // The system and zone belong to the newest schema and complex works only.
        if (!Servis::IsNewSchema() && !Servis::IsKKR()) return;
        if (f.Writes(QStringLiteral("cboCoordSystem")))
            c.CoordSystemKontur = f.Ctl<QComboBox>(QStringLiteral("cboCoordSystem"))->currentText();
        const int zone = f.Ctl<QComboBox>(QStringLiteral("cboCoordZone"))->currentIndex();
        if (f.Writes(QStringLiteral("cboCoordZone")) && zone >= 0) c.CoordZoneKontur = static_cast<quint8>(zone);
    }

    frmKontur& f;
};

// ---- The survey-project parcel page

class SurveyParcelPage : public QObject {
public:
    explicit SurveyParcelPage(frmKontur& form) : QObject(&form), f(form) {}

    void Install() {
        f.RegisterPage(frmKontur::PageStep::SurveyParcel, {[this] { Fill(); }, [this](tavPolygon& c) { Write(c); }});
    }

private:
    void Fill() {
        const tavPolygon& first = *f.polygonsKontur.Item(1);
        index_.reset();
        auto sources = std::make_shared<OrderedCollection<QString>>();
        if (!f.Lists.SourceChoices.isEmpty()) *sources = Servis::StringToColl(f.Lists.SourceChoices, QStringLiteral("\r"));
        auto* prev = f.Ctl<tavGrid>(QStringLiteral("tavFGprevPM"));
        prev->Start(first.prev, 2, {QVariant(), 2700}, QString(), true, true, 1, 1, sources);
        f.MarkFilled(prev);
        auto access = std::make_shared<OrderedCollection<QString>>();
        access->Add(QStringLiteral("земли общего пользования"));
        for (const QString& d : f.Lists.ParcelDesignations) access->Add(d);
        auto* providing = f.Ctl<tavGrid>(QStringLiteral("tavFGprovidingPM"));
        providing->Start(first.Providing, 2, {QVariant(), 6000}, QString(), true, true, 1, 1, access);
        f.MarkFilled(providing);
        auto* owners = f.Ctl<tavGrid>(QStringLiteral("tavFGsobstvenniki"));
        owners->Cols(3);
        owners->Clip(first.Sobstvenniki.isEmpty() ? QString() : first.Sobstvenniki);
        owners->FormatString(QStringLiteral(" |<Собственник|<Форма собственности"));
        owners->ColsWidthArr({QVariant(), 4670, 4670});
        owners->FormatColumn(1, 2);
        owners->CboStyle(1);
        auto clients = std::make_shared<OrderedCollection<QString>>();
        const QString text = Servis::ClientsToText(false, false, false, false, false, false);
        if (!text.isEmpty())
            for (const QString& line : text.split(QLatin1Char('\r'))) clients->Add(line);
        owners->CollCboListUpdate(QStringLiteral("1"), clients);
        owners->IsConfirm(true);
        owners->ShowMnuCopy(true);
        f.MarkFilled(owners);
        auto* area = f.Ctl<tavText>(QStringLiteral("txtAreaPM"));
        area->AreaFormat(first.Area, 2, true);
        f.MarkFilled(area);
        // The owners of a multi-contour parcel reach its other contours.
        KonturParcel::TouchGroupsOf(f, Servis::project().collPolygonsUch);
    }

    void Write(tavPolygon& c) {
        if (&c == f.polygonsKontur.Item(1).get() || !index_)
        {
            index_ = std::make_unique<Servis::ParcelGroupIndex>(Servis::project().collPolygonsUch);
            selected_ = KonturParcel::IndexSelection(f);
        }
        if (f.Writes(QStringLiteral("tavFGsobstvenniki"))) {
            const QString owners = frmKontur::GridData(f.Ctl<tavGrid>(QStringLiteral("tavFGsobstvenniki")));
            if (auto self = selected_.value(&c)) Servis::WriteOwnersToGroup(*index_, self, owners);
            else c.Sobstvenniki = owners;
        }
        if (f.Writes(QStringLiteral("tavFGprevPM"))) c.prev = frmKontur::GridData(f.Ctl<tavGrid>(QStringLiteral("tavFGprevPM")));
        if (f.Writes(QStringLiteral("tavFGprovidingPM")))
            c.Providing = frmKontur::GridData(f.Ctl<tavGrid>(QStringLiteral("tavFGprovidingPM")));
        if (f.Writes(QStringLiteral("txtAreaPM"))) c.Area = f.Ctl<tavText>(QStringLiteral("txtAreaPM"))->TextDouble();
    }

    frmKontur& f;
    std::unique_ptr<Servis::ParcelGroupIndex> index_;
    KonturParcel::SelectionByAddress selected_;
};

// ---- The part data of a boundary-plan part, and the encumbrance list

class PartDataPage : public QObject {
public:
    explicit PartDataPage(frmKontur& form) : QObject(&form), f(form) {}

    void Install() {
        // The part's account number and cadastral number are edited nowhere on this page.
        for (const char* name : {"txtChUsl", "txtChKN"})
            if (QWidget* w = f.Control(QString::fromLatin1(name))) {
                w->setVisible(false);
                for (QLabel* l : f.findChildren<QLabel*>())
                    if (l->buddy() == w) l->setVisible(false);
            }
        f.Control(QStringLiteral("cboEncumbranceTypeCh"))
            ->setToolTip(QStringLiteral("Код обременения. Если образование части земельного участка связано с "
                                        "обеспечением доступа к землям (земельным участкам) общего пользования"));
        f.Control(QStringLiteral("cmdDocEncumbrance"))->setToolTip(QStringLiteral("Документы, на основании которых возникает обременение"));
        f.Control(QStringLiteral("chkChUtochn"))->setToolTip(QStringLiteral("Если границы существующей части подвергаются уточнению"));
        f.Control(QStringLiteral("txtAccountNumberCh"))
            ->setToolTip(QStringLiteral("Учетный номер зоны с особыми условиями использования территории"));
        connect(f.Ctl<QComboBox>(QStringLiteral("cboEncumbranceTypeCh")), &QComboBox::activated, this,
                [this] { KonturParcel::cboEncumbranceTypeCh_Click(f); });
        f.RegisterPage(frmKontur::PageStep::PartEncumbrance, {[this] { FillEncumbrances(); }, {}});
        f.RegisterPage(frmKontur::PageStep::PartData, {[this] { Fill(); }, [this](tavPolygon& c) { Write(c); }});
    }

private:
    void FillEncumbrances() {
        const tavPolygon& first = *f.polygonsKontur.Item(1);
        const Array2D& table = tavXSD::dicts().dicEncumbrances;
        auto* combo = f.Ctl<QComboBox>(QStringLiteral("cboEncumbranceTypeCh"));
        combo->clear();
        int row = -1;
        for (qsizetype r = 0; r < table.Rows(); ++r) {
            combo->addItem(table.At(r, 0));
            if (table.At(r, 1) == first.EncumbranceType) row = static_cast<int>(r);
        }
        combo->setCurrentIndex(row >= 0 ? row : (combo->count() > 0 ? 0 : -1));
        // A stored kind the table lacks is shown as the dash and kept.
        f.MarkFilled(combo, row >= 0);
    }

    void Fill() {
        const tavPolygon& first = *f.polygonsKontur.Item(1);
        index_.reset();
        auto* text = f.Ctl<QLineEdit>(QStringLiteral("txtHarakteristika"));
        text->setText(first.Harakteristika);
        text->setToolTip(first.IsObr() ? QStringLiteral("Заполняется на основании актов органов государственной власти или "
                                                        "органов местного самоуправления, договоров, вступивших в законную "
                                                        "силу судебных актов")
                                       : QStringLiteral("Заполняется на основании сведений ГКН"));
        f.MarkFilled(text);
        auto* documents = f.Control(QStringLiteral("cmdDocEncumbrance"));
        f.MarkFilled(documents);
        if (first.IsStroenie(true) || first.IsConstruction()) {
            f.SetControlEnabled(f.Control(QStringLiteral("cboEncumbranceTypeCh")), false);
            f.SetControlEnabled(documents, false);
        }
        // The documents button works through the document editor; without it the button stays locked.
        if (!Servis::openers().documents) Servis::EnableForOpener(documents, false);
        auto* refined = f.Ctl<QCheckBox>(QStringLiteral("chkChUtochn"));
        if (first.IsChastObr()) {
            // Hidden for a formed part: neither shown nor written.
            refined->setVisible(false);
            f.MarkFilled(refined, false);
            f.SetControlEnabled(refined, false);
        } else {
            refined->setVisible(true);
            if (!f.Scan().differs[2]) refined->setCheckState(first.ChUtochn ? Qt::Checked : Qt::Unchecked);
            f.MarkFilled(refined);
        }
        auto* area = f.Ctl<tavText>(QStringLiteral("txtAreaUchDocCh"));
        area->IsHideZero = true;
        area->setTextType(0);
        area->setTextDouble(first.Area);
        area->intOkrugl = 0;
        area->setToolTip(QStringLiteral(
            "Если значение равно нулю, в документах указыватеся площадь рассчитанная по координатам"));
        f.MarkFilled(area);
        auto* number = f.Ctl<QLineEdit>(QStringLiteral("txtAccountNumberCh"));
        number->setText(first.AccountNumber);
        f.MarkFilled(number);
        // The values of a multi-contour part reach its other contours.
        KonturParcel::TouchGroupsOf(f, Servis::project().collPolygons);
    }

    void Write(tavPolygon& c) {
        if (&c == f.polygonsKontur.Item(1).get() || !index_)
        {
            index_ = std::make_unique<Servis::ParcelGroupIndex>(Servis::project().collPolygons);
            selected_ = KonturParcel::IndexSelection(f);
        }
        QString code;
        const bool kind = f.Writes(QStringLiteral("cboEncumbranceTypeCh"));
        if (kind) {
            const QString shown = f.Ctl<QComboBox>(QStringLiteral("cboEncumbranceTypeCh"))->currentText();
            const Array2D& table = tavXSD::dicts().dicEncumbrances;
            for (qsizetype r = 0; r < table.Rows(); ++r)
                if (table.At(r, 0) == shown) {
                    code = table.At(r, 1);
                    break;
                }
        }
        if (f.Writes(QStringLiteral("txtAreaUchDocCh"))) c.Area = f.Ctl<tavText>(QStringLiteral("txtAreaUchDocCh"))->TextDouble();
        for (const auto& m : index_->Members(selected_.value(&c))) {
            if (f.Writes(QStringLiteral("txtHarakteristika")))
                m->Harakteristika = f.Ctl<QLineEdit>(QStringLiteral("txtHarakteristika"))->text();
            if (kind) m->EncumbranceType = code;
            if (f.Writes(QStringLiteral("chkChUtochn")))
                m->ChUtochn = f.Ctl<QCheckBox>(QStringLiteral("chkChUtochn"))->checkState() == Qt::Checked;
            if (f.Writes(QStringLiteral("cmdDocEncumbrance"))) m->EncumbranceDocument = f.strEncumbranceDocument;
            if (f.Writes(QStringLiteral("txtAccountNumberCh")))
                m->AccountNumber = f.Ctl<QLineEdit>(QStringLiteral("txtAccountNumberCh"))->text();
        }
    }

    frmKontur& f;
    std::unique_ptr<Servis::ParcelGroupIndex> index_;
    KonturParcel::SelectionByAddress selected_;
};

}  // namespace

namespace KonturParcel {

void cboFormula_Click(frmKontur& form) {
    auto* formula = form.Ctl<QComboBox>(QStringLiteral("cboFormula"));
    auto* skp = form.Ctl<tavText>(QStringLiteral("txtSKPkontur"));
    const QString before = skp->Text();
    Servis::ApplySKPFormulaValue(formula->currentIndex(), skp);
    if (skp->Text() != before) form.MarkChanged(skp);
}

void cboEncumbranceTypeCh_Click(frmKontur& form) {
    auto* combo = form.Ctl<QComboBox>(QStringLiteral("cboEncumbranceTypeCh"));
    auto* text = form.Ctl<QLineEdit>(QStringLiteral("txtHarakteristika"));
    if (combo->currentIndex() <= 0 || !text->text().isEmpty()) return;
    text->setText(kFramesEncumbranceTemplate);
    form.MarkChanged(text);
}

void InstallMethodFrame(frmKontur& form) { (new MethodFrame(form))->Install(); }
void InstallSurveyParcelPage(frmKontur& form) { (new SurveyParcelPage(form))->Install(); }
void InstallPartDataPage(frmKontur& form) { (new PartDataPage(form))->Install(); }

}  // namespace KonturParcel
