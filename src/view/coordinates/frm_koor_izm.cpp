// The coordinates table editor (see frm_koor_izm.h).

#include "controls/help.h"
#include "view/coordinates/frm_koor_izm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/formulas.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "model/rules/koor_izm.h"
#include "model/polygon/polygon.h"
#include "platform/ui.h"
#include "platform/user_settings.h"
#include "settings/xsd_dictionaries.h"
#include "view/reflists/frm_grid.h"
#include "view/reflists/setting_lists.h"

using namespace KoorIzm;

namespace {

constexpr int kPanelTwips = 825;
constexpr int kMenuItems = 25;

int Px(double twips) { return static_cast<int>(std::lround(twips * Servis::settings().koefInterface / 15.0)); }

quint8 ProjectType() { return Servis::project().bytProjectType; }

QStringList Lines(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    return t.isEmpty() ? QStringList() : t.split(u'\r');
}

QStringList ToList(const OrderedCollection<QString>& c) { return c.values(); }

QString Header() {
    QString h = QStringLiteral("  |<Имя|<X|<Y|");
    for (int n = 1; n <= 10; ++n) h += QStringLiteral("<X (%1)|<Y (%1)|").arg(n);
    h += QStringLiteral("<Новая|<СКП|<Закрепление|<Граница|<Метод|<К№ пересечения|<H1|<H2|<Формула|<Спор|<Вид точки|"
                        "<Вид границы");
    return h;
}

// Column widths in twips of each view: the simplified one, then project types 0 to 4.
struct WidthRow {
    int col;
    int widths[6];
};
constexpr WidthRow kWidths[] = {
    {ColName, {1000, 1000, 1000, 1000, 1000, 1000}},
    {ColX, {1200, 1200, 1200, 1200, 1200, 1200}},
    {ColY, {1200, 1200, 1200, 1200, 1200, 1200}},
    {ColNew, {600, 600, 600, 600, 600, 600}},
    {ColSKP, {600, 600, 600, 600, 600, 600}},
    {ColMZ, {0, 2800, 0, 0, 2800, 0}},
    {ColGran, {0, 2000, 0, 2000, 2000, 2000}},
    {ColMetod, {0, 2000, 0, 0, 2000, 2000}},
    {ColKNcross, {0, 0, 2000, 0, 0, 0}},
    {ColH1, {0, 0, 600, 0, 0, 0}},
    {ColH2, {0, 0, 600, 0, 0, 0}},
    {ColFormula, {0, 0, 0, 0, 0, 2800}},
    {ColSpor, {0, 0, 0, 0, 0, 600}},
    {ColPointType, {0, 1000, 0, 0, 0, 0}},
    {ColGranType, {0, 1200, 0, 0, 0, 0}},
};

QString CheckText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

frmKoorIzm::frmKoorIzm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKoorIzm"));
    setWindowTitle(QStringLiteral("Координаты"));

    tavFG = new tavGrid2(this);
    tavFG->setObjectName(QStringLiteral("tavFG"));

    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    auto* panel = new QVBoxLayout(picButtons);
    panel->setContentsMargins(6, 2, 6, 4);
    chkNameChange = new QCheckBox(QStringLiteral("Устанавливать текущие имена и атрибуты точек при совпадении координат"),
                                  picButtons);
    chkNameChange->setObjectName(QStringLiteral("chkNameChange"));
    chkNameChange->setToolTip(QStringLiteral("Если опция установлена - всем точкам проекта с координатами, аналогичными "
                                             "указанным в таблице, будут присвоены те же имена и атрибуты"));
    panel->addWidget(chkNameChange);
    auto* line = new QHBoxLayout;
    lblZone = new QLabel(QStringLiteral("Зона №"), picButtons);
    lblZone->setObjectName(QStringLiteral("lblZone"));
    cboZones = new QComboBox(picButtons);
    cboZones->setObjectName(QStringLiteral("cboZones"));
    chkLite = new QCheckBox(QStringLiteral("Упрощенный вид"), picButtons);
    chkLite->setObjectName(QStringLiteral("chkLite"));
    cmdPrinat = new QPushButton(QStringLiteral("OK"), picButtons);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdClose = new QPushButton(QStringLiteral("Отмена"), picButtons);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    line->addWidget(lblZone);
    line->addWidget(cboZones);
    line->addSpacing(12);
    line->addWidget(chkLite);
    line->addStretch(1);
    line->addWidget(cmdPrinat);
    line->addWidget(cmdClose);
    panel->addLayout(line);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();

    mnu = new QMenu(QStringLiteral("Список"), this);
    mnu->setObjectName(QStringLiteral("mnu"));
    for (int k = 1; k <= kMenuItems; ++k) {
        QAction* a = mnu->addAction(QString());
        a->setObjectName(QStringLiteral("mnuList(%1)").arg(k));
        a->setVisible(k == 1);
        connect(a, &QAction::triggered, this, [this, k] { mnuList_Click(k); });
        mnuList.append(a);
    }

    connect(tavFG, &GridControl::Click, this,
            [this](quint8 Col, qint32 Row, qint16 Button, float, float) { tavFG_Click(Col, Row, Button); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!old || !now || !isVisible()) return;
        if ((old == tavFG || tavFG->isAncestorOf(old)) && now != tavFG && !tavFG->isAncestorOf(now)) tavFG_LostFocus();
    });
    connect(cboZones, &QComboBox::activated, this, [this] { cboZones_Click(); });
    connect(chkLite, &QCheckBox::clicked, this, [this] { chkLite_Click(); });
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    tavFG->ShowMnuCopy(true);
    tavFG->PasteHandler = [this](const QString& text) { return PasteRows(text); };
    auto* paste = new QShortcut(QKeySequence::Paste, tavFG, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(paste, &QShortcut::activated, this, [this] {
        const QString text = QGuiApplication::clipboard()->text();
        if (!PasteRows(text)) tavFG->PasteText(text);
    });
}

bool frmKoorIzm::PasteRows(const QString& text) {
    QString error;
    const QList<PastedPoint> points = PastedPoints(text, error);
    if (!error.isEmpty()) {
        platform::MsgBox(error, platform::vbExclamation);
        return true;
    }
    if (points.isEmpty()) return false;
    for (const PastedPoint& p : points) {
        qint32 last = tavFG->Rows() - 1;
        const bool blank = last >= 1 && tavFG->TextMatrix(last, ColX).trimmed().isEmpty() &&
                           tavFG->TextMatrix(last, ColY).trimmed().isEmpty() && !tavFG->RowData(last);
        if (!blank) {
            tavFG->Row(last);
            tavFG->AddNewRow(-1);
            // A last row without a name takes no row after it by the arrow's rule.
            if (tavFG->Rows() == last + 1) tavFG->Rows(last + 2);
            last = tavFG->Rows() - 1;
        }
        if (!p.name.isEmpty()) tavFG->TextMatrix(last, ColName, p.name);
        tavFG->TextMatrix(last, ColX, p.x);
        tavFG->TextMatrix(last, ColY, p.y);
    }
    return true;
}

frmKoorIzm::~frmKoorIzm() = default;

bool frmKoorIzm::IsMarkListType() { return ProjectType() == 0 || ProjectType() == 3; }
bool frmKoorIzm::IsWideType() { return IsMarkListType() || ProjectType() == 4; }

int frmKoorIzm::Show() {
    if (!Servis::RunCommand([this] { Form_Load(); })) return QDialog::Rejected;
    return controls::ShowModal(*this);
}

bool frmKoorIzm::IsBuildingContour() const {
    return PolChange && PolChange != Servis::project().PolAll && PolChange->IsOKS(true, true, true, false);
}

void frmKoorIzm::SetColumnList(int col, const QStringList& items, bool codes) {
    auto list = std::make_shared<OrderedCollection<QString>>();
    for (const QString& s : items) list->Add(s);
    tavFG->CollCboListUpdate(QString::number(col), list, 0, !codes, codes);
}

void frmKoorIzm::Form_Load() {
    if (!PolChange) Servis::Raise(Err::ObjectNotSet);
    auto& refs = Servis::refLists();
    Servis::LoadListsMZ();
    const quint8 type = ProjectType();

    // Rows.
    tavFG->Cols(ColCount);
    const auto& points = *PolChange->objTochki;
    if (!points.isEmpty()) {
        QStringList lines;
        lines.reserve(points.Count());
        for (const auto& p : points) {
            QStringList cells = RowTexts(*p);
            cells.removeFirst();
            lines << cells.join(u'\t');
        }
        tavFG->Clip(lines.join(u'\r'), static_cast<qint32>(points.Count()) + 1, ColCount);
        for (qsizetype r = 1; r <= points.Count(); ++r)
            tavFG->RowData(static_cast<qint32>(r), std::static_pointer_cast<void>(points.Item(r)));
    } else {
        tavFG->TextMatrix(1, ColNew, QStringLiteral("True"));
        tavFG->TextMatrix(1, ColSpor, QStringLiteral("True"));
    }

    // Header and formats.
    tavFG->FormatString(Header());
    for (int c = ColX; c <= ZoneColY(10); ++c) tavFG->FormatColumn(c, 1);
    tavFG->FormatColumn(ColNew, 4, QStringLiteral("-1"));
    tavFG->FormatColumn(ColSpor, 4, QStringLiteral("0"));
    for (int c : {ColSKP, ColMZ, ColGran, ColMetod, ColKNcross, ColH1, ColH2, ColFormula, ColPointType, ColGranType})
        tavFG->FormatColumn(c, 2);

    // The two per-user check boxes and the view.
    const QString app = platform::userStoreAppName();
    chkLite->setChecked(platform::GetSetting(app, QStringLiteral("Settings"), QStringLiteral("chkKoorIzmLite"),
                                             QStringLiteral("0")) == QStringLiteral("1"));
    chkNameChange->setChecked(platform::GetSetting(app, QStringLiteral("Settings"), QStringLiteral("chkKoorNameChange"),
                                                   QStringLiteral("0")) == QStringLiteral("1"));
    Servis::ScaleForm(this, false);
    ApplyColumnWidths(chkLite->isChecked());
    const int width = chkLite->isChecked() ? 6600 : (IsWideType() ? 11600 + 2700 : 11600);
    resize(Px(width), std::max(height(), Px(6000)));

    // Column lists.
    SetColumnList(ColSKP, Lines(Servis::ListSKP()));
    SetColumnList(ColMZ, Lines(IsMarkListType() ? refs.strListMZ2 : Servis::DefaultListMZ()));
    SetColumnList(ColGran, Lines(refs.strListGran));
    metods_ = ToList(Servis::GetMetodColl());
    SetColumnList(ColMetod, metods_);
    kns_.clear();
    if (type == 1) {
        kns_ << QStringLiteral("-");
        // The contour's own number is left out in the form the list holds, without blanks.
        QString own = PolChange->ChKN;
        Servis::TestKN(own, 1);
        for (const auto& c : Servis::project().collPolygons) {
            if (!c->IsOKS(false, false)) continue;
            QString kn = c->ChKN;
            if (!Servis::TestKN(kn, 1)) continue;
            if (kn != own && !kns_.contains(kn)) kns_ << kn;
        }
        SetColumnList(ColKNcross, kns_);
        SetColumnList(ColH1, Lines(refs.strListH));
        SetColumnList(ColH2, Lines(refs.strListH));
    }
    if (type == 4) SetColumnList(ColFormula, ToList(Servis::GetSKPFormulaNames()));
    if (type == 0) {
        SetColumnList(ColPointType, ToList(Servis::GetPointTypeColl(true)), true);
        SetColumnList(ColGranType, ToList(Servis::GetGranTypeColl(true)), true);
    }

    tavFG->AutoText(1);
    FillZones(255);
    Servis::SetComboDropDown(cboZones, 10);

    QString caption;
    if (!PolChange->Name.isEmpty()) {
        caption = QStringLiteral("Координаты контура: ") + PolChange->Name;
        if (bytZone != 0) caption += QStringLiteral(". Зона № ") + QString::number(bytZone);
    } else {
        caption = QStringLiteral("Координаты активного контура");
    }
    setWindowTitle(caption);
    Layout();
}

void frmKoorIzm::SetColWidth(int col, int twips) {
    if (twips > 0) {
        // As wide as the header's text and, for coordinates, a seven-digit value with its
        // decimals need in the fonts in use, whatever the designed width.
        const QFontMetrics header(tavFG->fg()->horizontalHeader()->font());
        const QFontMetrics cells(tavFG->fg()->font());
        int need = header.horizontalAdvance(tavFG->TextMatrix(0, col)) + 16;
        if (col >= ColX && col <= ZoneColY(10)) need = std::max(need, cells.horizontalAdvance(QStringLiteral("-0000000,000")) + 12);
        const double k = std::max(1.0, static_cast<double>(Servis::settings().koefInterface));
        twips = std::max(twips, static_cast<int>(std::ceil(need * 15.0 / k)));
    }
    tavFG->ColWidth(col, twips);
}

void frmKoorIzm::ApplyColumnWidths(bool lite) {
    const int view = lite ? 0 : 1 + std::min<int>(ProjectType(), 4);
    for (int c = ZoneColX(1); c <= ZoneColY(10); ++c) tavFG->ColWidth(c, 0);
    for (const WidthRow& row : kWidths) {
        int w = row.widths[view];
        if (!lite && ProjectType() == 4 && (row.col == ColGran || row.col == ColSpor) && IsBuildingContour()) w = 0;
        SetColWidth(row.col, w);
    }
}

void frmKoorIzm::FillZones(quint8 zone) {
    cboZones->clear();
    const quint8 projectZone = Servis::project().bytCoordZoneProject;
    if (projectZone != 0) {
        for (int n = 1; n <= 10; ++n) cboZones->addItem(QString::number(n));
        Servis::SetComboIndex(cboZones, zone == 255 ? projectZone - 1 : zone);
    } else {
        cboZones->addItem(QStringLiteral("-"));
        cboZones->setCurrentIndex(0);
    }
    cboZones_Click();
}

void frmKoorIzm::cboZones_Click() {
    Servis::RunCommand([this] {
        const int a = cboZones->count() < 10 ? 0 : cboZones->currentIndex() + 1;
        for (int c = ColX; c <= ZoneColY(10); ++c) tavFG->ColWidth(c, 0);
        if (a != 0 && a != Servis::project().bytCoordZoneProject) {
            SetColWidth(ZoneColX(a), 1200);
            SetColWidth(ZoneColY(a), 1200);
        } else {
            SetColWidth(ColX, 1200);
            SetColWidth(ColY, 1200);
        }
    });
}

void frmKoorIzm::chkLite_Click() {
    Servis::RunCommand([this] { ApplyColumnWidths(chkLite->isChecked()); });
}

QStringList frmKoorIzm::PopupList(int col) const {
    const auto& refs = Servis::refLists();
    switch (col) {
    case ColSKP: return Lines(Servis::ListSKP());
    case ColMZ: return Lines(IsMarkListType() ? refs.strListMZ2 : Servis::DefaultListMZ());
    case ColGran: return Lines(refs.strListGran);
    case ColMetod: return metods_;
    case ColKNcross: return kns_;
    case ColH1:
    case ColH2: return Lines(refs.strListH);
    case ColFormula: return ToList(Servis::GetSKPFormulaNames());
    case ColPointType: return ToList(Servis::GetPointTypeColl(false));
    case ColGranType: return ToList(Servis::GetGranTypeColl(false));
    default: return {};
    }
}

void frmKoorIzm::tavFG_Click(quint8 Col, qint32 Row, qint16 Button) {
    if (Button != 2) return;
    Servis::RunCommand([&] {
        const int c = Col;
        if (c < ColSKP || c > ColGranType || c == ColSpor) return;
        auto& refs = Servis::refLists();
        if (Row == 0 && (c == ColMZ || c == ColGran || c == ColH1 || c == ColH2 || c == ColFormula)) {
            quint8 kind = 0;
            if (c == ColMZ) kind = IsMarkListType() ? 21 : 0;
            else if (c == ColGran) kind = 22;
            else if (c == ColFormula) kind = 34;
            else kind = 45;
            if (kind == 0) return;
            refs.bytGridKind = kind;
            frmGrid::Default().Show();
            if (c == ColMZ) SetColumnList(c, Lines(refs.strListMZ2));
            else if (c == ColGran) SetColumnList(c, Lines(refs.strListGran));
            else if (c == ColFormula) SetColumnList(c, ToList(Servis::GetSKPFormulaNames()));
            else SetColumnList(c, Lines(refs.strListH));
            return;
        }
        QStringList list = PopupList(c);
        if (c <= ColFormula) {
            const QString clip = QGuiApplication::clipboard()->text();
            if (!clip.isEmpty()) list << clip;
        }
        for (int k = 1; k <= kMenuItems; ++k) {
            QAction* item = mnuList[k - 1];
            if (k <= list.size()) {
                const QString& e = list[k - 1];
                item->setText(e == QStringLiteral("-") ? QStringLiteral("&-") : e);
                item->setVisible(true);
            } else {
                item->setVisible(k == 1);
                if (k == 1) item->setText(QString());
            }
        }
        popup_ = list;
        popupCol_ = c;
        controls::ShowPopupMenu(*mnu, QCursor::pos());
    });
}

void frmKoorIzm::mnuList_Click(int Index) {
    Servis::RunCommand([&] {
        const QString caption = mnuList[Index - 1]->text();
        QString value = caption == QStringLiteral("&-") ? QStringLiteral("-") : popup_.value(Index - 1, caption);
        if (popupCol_ == ColPointType || popupCol_ == ColGranType) {
            const auto codes = popupCol_ == ColPointType ? Servis::GetPointTypeColl(true) : Servis::GetGranTypeColl(true);
            for (const QString& item : codes) {
                const qsizetype semi = item.indexOf(u';');
                if (semi > 1 && item.mid(semi + 1) == value) {
                    value = QString::number(Servis::ToInt32(item.mid(1, semi - 1)));
                    break;
                }
            }
        }
        tavFG->ColSelValue(static_cast<quint8>(popupCol_), value);
    });
}

void frmKoorIzm::tavFG_LostFocus() { tavFG->IsRowEmpty(true, 0); }

void frmKoorIzm::ShowProgress() {
    const int h = ProgressBar1->sizeHint().height();
    ProgressBar1->setGeometry(0, height() - h - picButtons->height(), width(), h);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    ProgressBar1->raise();
}

void frmKoorIzm::cmdPrinat_Click() {
    qint32 failedRow = 0;
    try {
        ShowProgress();
        const qint32 n = tavFG->Rows();
        tavFG->SelectRow(0);
        QList<Row> rows;
        rows.reserve(n);
        for (qint32 r = 1; r < n; ++r) {
            Row row;
            for (int c = 0; c < ColCount; ++c) row.cells << tavFG->TextMatrix(r, c);
            row.point = std::static_pointer_cast<tavTochka>(tavFG->RowData(r));
            rows.append(std::move(row));
        }
        const QList<RowValues> values = ReadRows(rows, failedRow);
        failedRow = 0;

        auto& window = controls::mainWindow();
        window.AddUndo(7, 25);
        setWindowTitle(QStringLiteral("Поиск точек с идентичными координатами..."));
        const Outcome out = Apply(PolChange, values, chkNameChange->isChecked(), [this](int v) {
            ProgressBar1->setValue(v);
            Servis::DoEvents();
        });
        ProgressBar1->hide();
        window.SetModified(true);
        switch (out.target) {
        case Target::PointCache: window.fgAllZap(); break;
        case Target::Active: window.fgSelectedZap(); break;
        case Target::Other:
            if (out.replaced) window.Caption_Update();
            else platform::MsgBox(out.message, platform::vbOKOnly);
            break;
        }

        const quint8 type = ProjectType();
        const auto& refs = Servis::refLists();
        if (IsMarkListType()) Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strListMZ2"), refs.strListMZ2);
        Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strListGran"), refs.strListGran);
        if (type == 1) Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strListH"), refs.strListH);
        const QString app = platform::userStoreAppName();
        platform::SaveSetting(app, QStringLiteral("Settings"), QStringLiteral("chkKoorIzmLite"), CheckText(chkLite->isChecked()));
        platform::SaveSetting(app, QStringLiteral("Settings"), QStringLiteral("chkKoorNameChange"),
                              CheckText(chkNameChange->isChecked()));
        accept();
    } catch (const AppError& e) {
        if (e.number() == Err::OutOfRange) {
            platform::MsgBox(QStringLiteral("Введите значение"), platform::vbExclamation);
        } else if ((e.number() == Err::TypeMismatch || e.number() == Err::InvalidCall) && failedRow > 0) {
            platform::MsgBox(e.number() == Err::TypeMismatch ? QStringLiteral("Некорректное значение") : e.description(),
                             platform::vbExclamation);
            tavFG->SelectRow(failedRow);
        } else {
            Servis::ShowError(e);
            if (failedRow > 0) tavFG->SelectRow(failedRow);
        }
    }
}

void frmKoorIzm::Layout() {
    const int panel = Px(kPanelTwips);
    picButtons->setGeometry(0, height() - panel, width(), panel);
    tavFG->setGeometry(0, 0, width(), std::max(0, height() - 5 - panel));
    if (ProgressBar1->isVisible()) ShowProgress();
}

void frmKoorIzm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout();
}

void frmKoorIzm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) return controls::ShowHelp(11);
    QDialog::keyPressEvent(event);
}

#include "moc_frm_koor_izm.cpp"
