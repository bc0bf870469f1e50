#include "view/coordinates/frm_trans_koor.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/tav_text.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"
#include "geometry/plane_geodesy.h"
#include "model/polygon/polygon.h"
#include "model/point/project_coords.h"
#include "model/point/zadachi_points.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "settings/setting_report.h"

namespace {

const QString kSection = QStringLiteral("TransKoor");
const QString kFitFailed = QStringLiteral("Ошибка при расчете параметров, проверьте координаты точек");

// The kinds a variant may hold; every other stored kind converts nothing.
bool IsKnownKind(int kind) { return kind == 0 || kind == 1 || kind == 4; }

// The stored kind of a variant: absent 0; a text that is no whole number from 0 to 255 (a
// hand-edited file) an unknown kind, which converts nothing.
int StoredKind(const platform::XmlNode& section, int variant) {
    const QString text = tavXML::GetAttr(section, QStringLiteral("Type") + QString::number(variant), "0");
    qint32 kind = 0;
    if (!Servis::IsLongText(text.trimmed(), kind, true) || kind > 255) return 255;
    return kind;
}

// A stored number of a variant: the default when absent, 0 for a text that is no number.
double StoredNumber(const platform::XmlNode& section, const QString& key, int variant, double defaultValue) {
    const auto text = section.isNull() ? std::nullopt : section.findAttribute(key + QString::number(variant));
    if (!text) return defaultValue;
    double v = 0;
    return Servis::TryStrToDbl(*text, v) ? v : 0;
}

// The scale of a variant that never had one entered: 1 keeps distances.
constexpr double kDefaultScale = 1;

double DefaultOf(const QString& key) { return key == QStringLiteral("M") ? kDefaultScale : 0; }

QString DefaultCaption(int i) { return QStringLiteral("Вариант ") + QString::number(i + 1); }

// A clipboard or contour text split into lines of fields; any line end is taken, and the
// break after the last line makes no line of its own.
QList<QStringList> SplitLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    while (text.endsWith(u'\r')) text.chop(1);
    QList<QStringList> out;
    if (text.isEmpty()) return out;
    for (const QString& line : text.split(u'\r')) out << line.split(u'\t');
    return out;
}

}  // namespace

frmTransKoor::frmTransKoor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmTransKoor"));
    setWindowTitle(QStringLiteral("Преобразование координат"));

    auto box = [this](const QString& name) {
        auto* t = new tavText(this);
        t->setObjectName(name);
        t->setMinimumWidth(150);
        return t;
    };
    auto label = [this](const QString& text, QWidget* buddy = nullptr) {
        auto* l = new QLabel(text, this);
        if (buddy) l->setBuddy(buddy);
        return l;
    };

    // The variants: push buttons of one exclusive group in a column on the left.
    auto* variants = new QVBoxLayout;
    variants->setSpacing(2);
    for (int i = 0; i < kVariants; ++i) {
        auto* b = new QPushButton(DefaultCaption(i), this);
        b->setObjectName(QStringLiteral("optMem(%1)").arg(i));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setToolTip(QStringLiteral("Двойной щелчок - переименовать вариант"));
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { optMem_Click(i); });
        variants->addWidget(b);
        optMem << b;
    }
    variants->addStretch(1);

    sstTrans = new QTabWidget(this);
    sstTrans->setObjectName(QStringLiteral("sstTrans"));

    // Tab 0: the shift.
    auto* shift = new QWidget;
    auto* shiftGrid = new QGridLayout(shift);
    txtDx = box(QStringLiteral("txtDx"));
    txtDy = box(QStringLiteral("txtDy"));
    shiftGrid->addWidget(label(QStringLiteral("dX"), txtDx), 0, 0);
    shiftGrid->addWidget(txtDx, 0, 1);
    shiftGrid->addWidget(label(QStringLiteral("dY"), txtDy), 1, 0);
    shiftGrid->addWidget(txtDy, 1, 1);
    shiftGrid->setColumnStretch(2, 1);
    shiftGrid->setRowStretch(2, 1);
    sstTrans->addTab(shift, QStringLiteral("Сдвиг"));

    // Tab 1: the rotation with scale.
    auto* turn = new QWidget;
    auto* turnGrid = new QGridLayout(turn);
    txtA = box(QStringLiteral("txtA"));
    txtM = box(QStringLiteral("txtM"));
    txtXstart = box(QStringLiteral("txtXstart"));
    txtYstart = box(QStringLiteral("txtYstart"));
    txtXend = box(QStringLiteral("txtXend"));
    txtYend = box(QStringLiteral("txtYend"));
    turnGrid->addWidget(label(QStringLiteral("x2 = X0' + m*cos(a)*dX - m*sin(a)*dY")), 0, 0, 1, 4);
    turnGrid->addWidget(label(QStringLiteral("y2 = Y0' + m*sin(a)*dX + m*cos(a)*dY")), 1, 0, 1, 4);
    turnGrid->addWidget(label(QStringLiteral("Угол (a)"), txtA), 2, 0);
    turnGrid->addWidget(txtA, 2, 1);
    turnGrid->addWidget(label(QStringLiteral("Масштаб (m)"), txtM), 2, 2);
    turnGrid->addWidget(txtM, 2, 3);
    turnGrid->addWidget(label(QStringLiteral("X начальный"), txtXstart), 3, 0);
    turnGrid->addWidget(txtXstart, 3, 1);
    turnGrid->addWidget(label(QStringLiteral("Y начальный"), txtYstart), 3, 2);
    turnGrid->addWidget(txtYstart, 3, 3);
    turnGrid->addWidget(label(QStringLiteral("X конечный"), txtXend), 4, 0);
    turnGrid->addWidget(txtXend, 4, 1);
    turnGrid->addWidget(label(QStringLiteral("Y конечный"), txtYend), 4, 2);
    turnGrid->addWidget(txtYend, 4, 3);
    turnGrid->setRowStretch(5, 1);
    sstTrans->addTab(turn, QStringLiteral("Сдвиг с разворотом"));

    // Tabs 2 and 3 hold nothing and stay hidden; their indices keep the kinds' numbers.
    sstTrans->addTab(new QWidget, QStringLiteral("Эллипсоиды"));
    sstTrans->addTab(new QWidget, QStringLiteral("Поперечная Меркатора"));

    // Tab 4: the affine transformation and its fit.
    auto* affine = new QWidget;
    auto* affineBox = new QVBoxLayout(affine);
    fraAffin = new QGroupBox(QStringLiteral("Параметры аффинного преобразования"), affine);
    fraAffin->setObjectName(QStringLiteral("fraAffin"));
    fraAffin->setToolTip(QStringLiteral("Xкон = b0 * Yисх + b1 * Xисх + b2\n;   Yкон = a0 * Yисх + a1 * Xисх + a2"));
    auto* coeffs = new QGridLayout(fraAffin);
    txta0 = box(QStringLiteral("txta0"));
    txta1 = box(QStringLiteral("txta1"));
    txta2 = box(QStringLiteral("txta2"));
    txtb0 = box(QStringLiteral("txtb0"));
    txtb1 = box(QStringLiteral("txtb1"));
    txtb2 = box(QStringLiteral("txtb2"));
    const QList<std::pair<QString, tavText*>> coeffBoxes = {{QStringLiteral("a0"), txta0}, {QStringLiteral("a1"), txta1},
                                                            {QStringLiteral("a2"), txta2}, {QStringLiteral("b0"), txtb0},
                                                            {QStringLiteral("b1"), txtb1}, {QStringLiteral("b2"), txtb2}};
    for (int i = 0; i < coeffBoxes.size(); ++i) {
        const int row = i % 3, col = (i / 3) * 2;
        coeffs->addWidget(label(coeffBoxes[i].first, coeffBoxes[i].second), row, col);
        coeffs->addWidget(coeffBoxes[i].second, row, col + 1);
    }
    affineBox->addWidget(fraAffin);

    fraAffinCalc = new QGroupBox(QStringLiteral("Рассчитать параметры преобразования, по известным координатам"), affine);
    fraAffinCalc->setObjectName(QStringLiteral("fraAffinCalc"));
    auto* calc = new QGridLayout(fraAffinCalc);
    for (int i = 0; i < 2; ++i) {
        auto* c = new QComboBox(fraAffinCalc);
        c->setObjectName(QStringLiteral("cboAffin(%1)").arg(i));
        connect(c, &QComboBox::activated, this, [this, i] { cboAffin_Click(i); });
        calc->addWidget(label(i == 0 ? QStringLiteral("Загрузить исходные точки из:") : QStringLiteral("Загрузить конечные точки из:"), c),
                        0, i * 2);
        calc->addWidget(c, 0, i * 2 + 1);
        cboAffin << c;
    }
    tavFG = new tavGrid(fraAffinCalc);
    tavFG->setObjectName(QStringLiteral("tavFG"));
    tavFG->setMinimumHeight(160);
    calc->addWidget(tavFG, 1, 0, 1, 4);
    cmdAffinOk = new QPushButton(QStringLiteral("Установить рассчитанные параметры"), fraAffinCalc);
    cmdAffinOk->setObjectName(QStringLiteral("cmdAffinOk"));
    cmdAffinOk->setToolTip(QStringLiteral("Рассчитать параметры аффинного преобразования и установить их"));
    connect(cmdAffinOk, &QPushButton::clicked, this, [this] { cmdAffinOk_Click(); });
    calc->addWidget(cmdAffinOk, 2, 0, 1, 4, Qt::AlignRight);
    affineBox->addWidget(fraAffinCalc, 1);
    sstTrans->addTab(affine, QStringLiteral("Аффинное преобр."));
    sstTrans->setTabVisible(2, false);
    sstTrans->setTabVisible(3, false);
    connect(sstTrans, &QTabWidget::currentChanged, this, [this] { sstTrans_Click(); });

    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setAutoDefault(false);
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    auto* right = new QVBoxLayout;
    right->addWidget(sstTrans, 1);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addLayout(variants);
    top->addLayout(right, 1);

    for (tavText* t : Boxes()) connect(t, &tavText::Change, this, [this, t] { StoreBox(t); });
}

frmTransKoor::~frmTransKoor() = default;

QList<tavText*> frmTransKoor::Boxes() const {
    return {txtDx, txtDy, txtA, txtM, txtXstart, txtYstart, txtXend, txtYend, txta0, txta1, txta2, txtb0, txtb1, txtb2};
}

int frmTransKoor::Show() {
    Form_Load();
    return controls::ShowModal(*this);
}

void frmTransKoor::Form_Load() {
    try {
        captionsStored_ = false;
        storeFailure_.clear();
        storeFailureTold_ = false;
        Servis::ScaleForm(this, true);
        for (tavText* t : findChildren<tavText*>()) {
            if (!t->objectName().startsWith(QStringLiteral("txt"), Qt::CaseInsensitive)) continue;
            t->setTextType(0);
            t->intOkrugl = 10;
            t->SelectOnFocus = true;
        }
        txtA->setIsGrad(true);

        for (QComboBox* c : cboAffin) {
            c->clear();
            c->addItem(QStringLiteral("[Буфер обмена]"));
            for (const auto& contour : Servis::project().collPolygons) c->addItem(contour ? contour->Name : QString());
            c->setCurrentIndex(-1);
        }

        // A remembered variant outside the thirteen (a hand-edited file) opens variant 0.
        qint32 k = 0;
        const QString remembered = tavXML::GetSettingXML(kSection, QStringLiteral("memI-") + QString::number(bytStatus), "0");
        if (!Servis::IsLongText(remembered.trimmed(), k, true) || k >= kVariants) k = 0;
        optMem[k]->setChecked(true);
        optMem_Click(k);

        tavFG->FormatString(QStringLiteral("  |<X исх.|<Y исх.|<X кон.|<Y кон."));
        for (int c = 1; c <= 4; ++c) {
            tavFG->FormatColumn(c, 1);
            tavFG->ColWidth(c, 1300);
        }
        tavFG->ShowMnuCopy(true);
        tavFG->Rows(2);

        const platform::XmlNode section = tavXML::GetSection(kSection);
        for (int i = 0; i < kVariants; ++i)
            optMem[i]->setText(tavXML::GetAttr(section, QStringLiteral("Caption") + QString::number(i), DefaultCaption(i)));
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
    }
}

int frmTransKoor::CurrentVariant() const {
    for (int i = 0; i < optMem.size(); ++i)
        if (optMem[i]->isChecked()) return i;
    return 0;
}

void frmTransKoor::optMem_Click(int Index) {
    if (Index < 0 || Index >= kVariants) return;
    if (!optMem[Index]->isChecked()) optMem[Index]->setChecked(true);
    kind_ = StoredKind(tavXML::GetSection(kSection), Index);
    if (bytStatus == 0) {
        const int kind = kind_;
        // The tab shows the variant's kind; a kind outside the three shows the first tab and
        // stays stored as it is (it converts nothing until another tab is chosen).
        filling_ = true;
        sstTrans->setCurrentIndex(IsKnownKind(kind) ? kind : 0);
        filling_ = false;
    }
    LoadVariant(Index);
}

void frmTransKoor::LoadVariant(int Index) {
    // Absent values (also a missing file or section) show their defaults.
    const platform::XmlNode section = tavXML::GetSection(kSection);
    filling_ = true;
    for (tavText* t : Boxes()) {
        const QString key = t->objectName().mid(3);
        t->setTextDouble(StoredNumber(section, key, Index, DefaultOf(key)));
    }
    filling_ = false;
}

void frmTransKoor::Store(const QString& key, const QString& value) {
    // Written as typed; a failure is told once, by OK (every keystroke would tell it again).
    tavXML::SettingWriteReport quiet(tavXML::SettingWriteReport::Mode::Quiet);
    if (!tavXML::SaveSettingXML(kSection, key, value) && storeFailure_.isEmpty()) storeFailure_ = quiet.Text();
}

void frmTransKoor::StoreBox(tavText* box) {
    if (filling_) return;
    Store(box->objectName().mid(3) + QString::number(CurrentVariant()), Servis::NumText(box->TextDouble()));
}

void frmTransKoor::sstTrans_Click() {
    if (filling_ || bytStatus != 0) return;
    kind_ = sstTrans->currentIndex();
    Store(QStringLiteral("Type") + QString::number(CurrentVariant()), QString::number(kind_));
}

bool frmTransKoor::StoreVariant(int Index) {
    tavXML::SettingWriteReport quiet(tavXML::SettingWriteReport::Mode::Quiet);
    bool stored = false;
    try {
        platform::XmlDocument doc;
        if (tavXML::LoadSettingFile(doc)) {
            const platform::XmlNode section = tavXML::GetOrAddSection(tavXML::GetSettingRoot(doc), kSection);
            const QString n = QString::number(Index);
            // Every value again only when a store of one of them failed: otherwise the file has them.
            if (!storeFailure_.isEmpty()) {
                for (tavText* t : Boxes())
                    tavXML::SetAttrRaw(section, t->objectName().mid(3) + n, Servis::NumText(t->TextDouble()));
                if (bytStatus == 0) tavXML::SetAttrRaw(section, QStringLiteral("Type") + n, QString::number(kind_));
            }
            tavXML::SetAttrRaw(section, QStringLiteral("memI-") + QString::number(bytStatus), n);
            stored = tavXML::SaveSettingFile(doc);
        }
    } catch (const AppError& e) {
        tavXML::ReportSettingWriteFailure(e.description());
    }
    if (!stored && !quiet.failures().isEmpty()) storeFailure_ = quiet.Text();
    // What the boxes show is on disk now, whatever an earlier keystroke's store met.
    if (stored) storeFailure_.clear();
    TellStoreFailure();
    return stored;
}

void frmTransKoor::optMem_DblClick(int Index) {
    if (Index < 0 || Index >= kVariants) return;
    const QString name = platform::InputBox(QStringLiteral("Укажите название шаблона"), QString(), optMem[Index]->text());
    if (!name.isEmpty()) optMem[Index]->setText(name);
}

void frmTransKoor::SetAffin(const std::shared_ptr<tavWGSconvert>& WGSconvert) {
    if (!WGSconvert) return;
    txta0->setTextDouble(WGSconvert->a0);
    txta1->setTextDouble(WGSconvert->a1);
    txta2->setTextDouble(WGSconvert->a2);
    txtb0->setTextDouble(WGSconvert->b0);
    txtb1->setTextDouble(WGSconvert->b1);
    txtb2->setTextDouble(WGSconvert->b2);
}

void frmTransKoor::cboAffin_Click(int Index) {
    try {
        const int colX = Index == 0 ? 1 : 3, colY = colX + 1;
        int last = 0;
        for (int r = tavFG->Rows() - 1; r >= 1; --r)
            if (Servis::IsNotEmpty(tavFG->TextMatrix(r, colX)) || Servis::IsNotEmpty(tavFG->TextMatrix(r, colY))) {
                last = r;
                break;
            }
        const int entry = cboAffin[Index]->currentIndex();
        if (entry < 0) return;
        QString text;
        if (entry == 0) {
            text = QApplication::clipboard()->text();
        } else {
            const auto contour = Servis::project().collPolygons.Item(entry);
            if (contour) text = contour->Clip(0, true);
        }
        const QList<QStringList> lines = SplitLines(text);
        const int count = static_cast<int>(lines.size());
        if (tavFG->Rows() < last + count + 1) tavFG->Rows(last + count + 1);
        for (int j = 1; j <= count; ++j) {
            const QStringList& fields = lines[j - 1];
            if (fields.size() < 2) continue;
            tavFG->TextMatrix(last + j, colX, fields[0].trimmed());
            tavFG->TextMatrix(last + j, colY, fields[1].trimmed());
        }
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
    }
}

void frmTransKoor::cmdAffinOk_Click() {
    try {
        const QList<QStringList> rows = SplitLines(tavFG->Clip3());
        if (rows.size() < 3) return;
        tavPolygon scratch;
        for (int j = 0; j < rows.size(); ++j) {
            const QStringList& f = rows[j];
            if (f.size() < 4) continue;
            double v[4] = {0, 0, 0, 0};
            bool usable = true;
            for (int c = 0; c < 4 && usable; ++c)
                usable = Servis::IsNotEmpty(f[c]) && Servis::TryStrToDbl(f[c].trimmed(), v[c]);
            if (!usable) continue;
            auto p = scratch.AddTochka(QString::number(j + 1), v[2], v[3]);
            p->SetXold(v[0]);
            p->SetYold(v[1]);
        }
        if (scratch.objTochki->Count() < 3) return;
        double mp = 0;
        std::shared_ptr<tavWGSconvert> fitted;
        try {
            fitted = Zadachi::CalcAffinByOldNew(scratch, mp, 3, nullptr);
        } catch (const AppError&) {
            platform::MsgBox(kFitFailed, platform::vbOKOnly);
            return;
        }
        const int answer = platform::MsgBox(QStringLiteral("Точность расчитанных параметров mp = ") + Servis::NumText(mp) +
                                                QStringLiteral("м."),
                                            platform::vbYesNo + platform::vbQuestion, QStringLiteral("Установить параметры?"));
        if (answer == platform::vbYes) SetAffin(fitted);
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
    }
}

void frmTransKoor::cmdPrinat_Click() {
    try {
        const int i = CurrentVariant();
        // The values shown are the values applied, whether or not the file took them.
        tavCoordinatesConvert::TransKoorParams p;
        p.Type = static_cast<quint8>(kind_);
        p.Dx = txtDx->TextDouble();
        p.Dy = txtDy->TextDouble();
        p.M = txtM->TextDouble();
        p.A = Zadachi::DegToRad(txtA->TextDouble());
        p.Xstart = txtXstart->TextDouble();
        p.Ystart = txtYstart->TextDouble();
        p.Xend = txtXend->TextDouble();
        p.Yend = txtYend->TextDouble();
        // A scale of 0 would put every point of the project on the end point, a negative one
        // turn the project inside out; a value that is no finite number moves nothing sensibly.
        const QList<tavText*> boxes = Boxes();
        const auto tabOf = [](qsizetype k) { return k < 2 ? 0 : k < 8 ? 1 : 4; };  // the order of Boxes()
        tavText* refused = nullptr;
        for (qsizetype k = 0; k < boxes.size() && !refused; ++k)
            if (tabOf(k) == p.Type && !std::isfinite(boxes[k]->TextDouble())) refused = boxes[k];
        if (!refused && p.Type == 1 && !(p.M > 0)) refused = txtM;
        if (refused) {
            platform::MsgBox(QStringLiteral("Некорректное значение"), platform::vbExclamation);
            sstTrans->setCurrentIndex(p.Type);
            refused->setFocus();
            return;
        }
        auto& convert = tavCoordinatesConvert::state();
        const auto keptTrans = convert.trans;
        convert.trans = p;
        if (p.Type == 4)
            tavCoordinatesConvert::SetParams(10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, txta0->TextDouble(),
                                             txta1->TextDouble(), txta2->TextDouble(), txtb0->TextDouble(),
                                             txtb1->TextDouble(), txtb2->TextDouble());
        // A result the project could not hold is told and moves nothing: the window stays for
        // the values to be mended.
        try {
            Servis::CheckProjectConvert(10);
        } catch (const AppError& e) {
            convert.trans = keptTrans;
            platform::MsgBox(e.description());
            return;
        }
        controls::mainWindow().mnuToolsConvert_Click(10);
        intChoose = static_cast<qint16>(i);
        StoreVariant(i);
        accept();
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
    }
}

void frmTransKoor::cmdClose_Click() { reject(); }

void frmTransKoor::StoreCaptions() {
    if (captionsStored_) return;
    captionsStored_ = true;
    tavXML::SettingWriteReport quiet(tavXML::SettingWriteReport::Mode::Quiet);
    try {
        platform::XmlDocument doc;
        if (tavXML::LoadSettingFile(doc)) {
            const platform::XmlNode section = tavXML::GetOrAddSection(tavXML::GetSettingRoot(doc), kSection);
            for (int i = 0; i < kVariants; ++i)
                tavXML::SetAttrRaw(section, QStringLiteral("Caption") + QString::number(i), optMem[i]->text());
            tavXML::SaveSettingFile(doc);
        }
    } catch (const AppError& e) {
        tavXML::ReportSettingWriteFailure(e.description());
    }
    if (!quiet.failures().isEmpty() && storeFailure_.isEmpty()) storeFailure_ = quiet.Text();
}

void frmTransKoor::TellStoreFailure() {
    if (!storeFailure_.isEmpty() && !storeFailureTold_)
        platform::MsgBox(QStringLiteral("Параметры преобразования не сохранены в файле настроек:\r\n") + storeFailure_,
                         platform::vbExclamation);
    // One message a session of the window: the same failure again tells nothing new.
    if (!storeFailure_.isEmpty()) storeFailureTold_ = true;
    storeFailure_.clear();
}

void frmTransKoor::done(int result) {
    StoreCaptions();
    TellStoreFailure();
    QDialog::done(result);
}

bool frmTransKoor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        const int i = static_cast<int>(optMem.indexOf(qobject_cast<QPushButton*>(watched)));
        if (i >= 0) {
            optMem_DblClick(i);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_frm_trans_koor.cpp"
