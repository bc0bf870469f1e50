#include "view/lists/frm_characteristic.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "common/error.h"
#include "common/formulas.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "common/text.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "settings/xsd_dictionaries.h"
#include "view/reflists/frm_grid.h"
#include "view/reflists/setting_lists.h"

namespace {

// Sizes are given in twips, as the window's layout was drawn, and grow with the interface factor.
int Px(int twips) {
    const double k = Servis::settings().koefInterface > 0 ? Servis::settings().koefInterface : 1.0;
    return qRound(twips / 15.0 * k);
}

QStringList Rows(const QString& list) {
    if (list.isEmpty()) return {};
    return list.split(QChar(Servis::kCR));
}

QStringList ToList(const OrderedCollection<QString>& items) {
    QStringList l;
    for (const QString& s : items) l << s;
    return l;
}

const char* const kCharacteristics[] = {"СКП", "Описание закрепления точки", "Описание прохождения части границ ",
                                        "Метод определения координат", "Формула расчета СКП"};

}  // namespace

frmCharacteristic::frmCharacteristic(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmCharacteristic"));
    setWindowTitle(QStringLiteral("Присвоение характеристик всем точкам выбранных контуров"));
    Label1 = new QLabel(QStringLiteral("Характеристика"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    lstCharacteristic = new QListWidget(this);
    lstCharacteristic->setObjectName(QStringLiteral("lstCharacteristic"));
    connect(lstCharacteristic, &QListWidget::currentRowChanged, this, [this] { lstCharacteristic_Click(); });
    Label2 = new QLabel(QStringLiteral("Значение"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    lstValue = new QListWidget(this);
    lstValue->setObjectName(QStringLiteral("lstValue"));
    connect(lstValue, &QListWidget::itemSelectionChanged, this, [this] { lstValue_Click(); });
    cmdFind = new QPushButton(this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdFind->setToolTip(QStringLiteral("Добавить фразу в заключение из шаблонов"));
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    cmdPrinat = new QPushButton(QStringLiteral("Присвоить"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    Layout();
}

void frmCharacteristic::Layout() {
    setFixedSize(Px(9912), Px(5580));
    Label1->setGeometry(Px(72), Px(144), Px(3936), Px(264));
    lstCharacteristic->setGeometry(Px(72), Px(396), Px(3936), Px(4464));
    Label2->setGeometry(Px(4140), Px(144), Px(5016), Px(264));
    lstValue->setGeometry(Px(4116), Px(396), Px(5700), Px(4464));
    cmdFind->setGeometry(Px(9216), Px(90), Px(600), Px(315));
    cmdPrinat->setGeometry(Px(108), Px(4968), Px(9708), Px(504));
}

void frmCharacteristic::Show() {
    Form_Load();
    controls::ShowModal(*this);
}

void frmCharacteristic::Form_Load() {
    Servis::RunCommand([this] {
        // The fonts grow with the interface factor, the places and sizes with Px.
        Servis::ScaleForm(this, false);
        Layout();
        const QSignalBlocker block(lstCharacteristic);
        lstCharacteristic->clear();
        const int count = Servis::IsKKR() ? 5 : 4;
        for (int k = 0; k < count; ++k) lstCharacteristic->addItem(QString::fromUtf8(kCharacteristics[k]));
        lstCharacteristic->setCurrentRow(-1);
        lstValue->clear();
        Servis::LoadListsMZ();
        cmdFind->setEnabled(false);
        cmdPrinat->setEnabled(false);
    });
}

QStringList frmCharacteristic::ValuesOf(int k, const QString& clipboard) {
    QStringList values;
    switch (k) {
    case 0: values = Rows(Servis::ListSKP()); break;
    case 1: values = Rows(Servis::refLists().strListMZ2); break;
    case 2: values = Rows(Servis::refLists().strListGran); break;
    case 3: values = ToList(Servis::GetMetodColl()); break;
    case 4: values = ToList(Servis::GetSKPFormulaNames()); break;
    default: return values;
    }
    double number = 0;
    if (k != 3 && !clipboard.isEmpty() && (k != 0 || Servis::TryStrToDbl(clipboard, number))) values << clipboard;
    return values;
}

void frmCharacteristic::lstCharacteristic_Click() {
    Servis::RunCommand([this] {
        const int k = lstCharacteristic->currentRow();
        cmdFind->setEnabled(false);
        if (k < 0) return;
        const QStringList values = ValuesOf(k, QApplication::clipboard()->text());
        cmdFind->setEnabled(k == 1 || k == 2);
        const QSignalBlocker block(lstValue);
        lstValue->clear();
        lstValue->addItems(values);
        lstValue->setCurrentRow(-1);
        lstValue->clearSelection();
        cmdPrinat->setEnabled(false);
    });
}

void frmCharacteristic::lstValue_Click() { cmdPrinat->setEnabled(!lstValue->selectedItems().isEmpty()); }

void frmCharacteristic::cmdPrinat_Click() {
    Servis::RunCommand([this] {
        const int k = lstCharacteristic->currentRow();
        const QList<QListWidgetItem*> chosen = lstValue->selectedItems();
        if (k < 0 || chosen.isEmpty()) return;
        const QString v = chosen.first()->text();
        // The number first: a value that is not one changes no point.
        const double skp = k == 0 ? Servis::StrToDbl(v) : 0;
        for (const auto& c : collKonturs) {
            if (!c) continue;
            for (const auto& p : *c->objTochki) {
                switch (k) {
                case 0: p->SKP = skp; break;
                case 1: p->SetMZ(v); break;
                case 2: p->SetGran(v); break;
                case 3: p->SetGeopointOpred(v); break;
                case 4: p->SetFormula(v); break;
                default: break;
                }
            }
        }
    });
}

void frmCharacteristic::cmdFind_Click() {
    Servis::RunCommand([this] {
        const int k = lstCharacteristic->currentRow();
        if (k != 1 && k != 2) return;
        auto& refs = Servis::refLists();
        refs.bytGridKind = static_cast<quint8>(k + 20);
        frmGrid& grid = frmGrid::Default();
        grid.IsFind = true;
        grid.Show();
        if (k == 1) Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strListMZ2"), refs.strListMZ2);
        else Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strListGran"), refs.strListGran);
        lstCharacteristic_Click();
    });
}

#include "moc_frm_characteristic.cpp"
