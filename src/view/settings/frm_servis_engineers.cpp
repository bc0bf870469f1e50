// The page "Кад.инженер": twelve performer slotColumn, the card of the slot shown, and the slot menu
// that saves one performer to an engineer file or loads one from it.

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "common/text.h"
#include "common/validators.h"
#include "model/records/document.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "platform/xml.h"
#include "platform/ui.h"
#include "settings/xml_helpers.h"
#include "view/settings/frm_servis.h"
#include "view/settings/frm_servis_pribors.h"

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

// The text fields of the card: field number, box, label name, label caption, tooltip (empty:
// set by the performer kind), and whether it lies in the frame of the legal entity.
struct CardField {
    int field;
    const char* box;
    const char* label;
    const char* caption;
    const char* tooltip;
    bool legal;
};
const CardField kCard[] = {
    {0, "txtKIfam", "lblKIfam", "Фамилия", "", false},
    {1, "txtKIimya", "lblKIimya", "Имя", "", false},
    {2, "txtKIotch", "lblKIotch", "Отчество", "", false},
    {4, "txtKIattestat", "lblKIattestat", "№ аттестата", "№ квалификационного аттестата кадастрового инженера", false},
    {18, "txtKIsnils", "lblKIsnils", "СНИЛС", "СНИЛС для заполнения заявления (xxx-xxx-xxx xx, где x - любое число)",
     false},
    {13, "txtKIINN", "lblKIINN", "ИНН", "", false},
    {5, "txtKItelefon", "lblKItelefon", "Телефон", "Контактный телефон", false},
    {7, "txtKIemail", "lblKIemail", "E-mail", "", false},
    {6, "txtKIadresa", "lblKIadresa", "Адрес почтовый", "", false},
    {9, "txtKIadresMP", "lblKIadresMP", "Адрес для согласований",
     "Адрес для ознакомления и принятия возражений по проекту межевого плана", false},
    {11, "txtKIAppointment", "lblKIAppointment", "Должность", "Должность представителя", false},
    {12, "txtKIDov", "lblKIDov", "Довер-сть", "Реквизиты доверенности (если представитель действует по доверенности)",
     false},
    {21, "txtKIreestr", "lblKIreestr", "№ в реестре",
     "№ регистрации в гос.реестре лиц, осуществляющих кадастровую деятельность", false},
    {22, "txtKIsro", "lblKIsro", "СРО",
     "Наименование саморегулируемой организации кадастровых инженеров, членом которой является кадастровый инженер ",
     false},
    {23, "txtKIsroNumber", "lblKIsroNumber", "№ в СРО", "Уникальный регистрационный номер члена СРО", false},
    {24, "txtKIsroDate", "lblKIsroDate", "Дата внесения в СРО", "Дата внесения сведений о физическом лице в реестр СРО",
     false},
    {3, "txtKIdolj", "lblKIdolj", "Наименование", "Полное наименование юридического лица", true},
    {8, "txtKIooo", "lblKIooo", "Сокращенное", "Сокращенное наименование юридического лица", true},
    {20, "txtKIOGRN", "lblKIOGRN", "ОГРН", "13 цифр", true},
    {19, "txtKIadresUr", "lblKIadresUr", "Адрес ", "Адрес местонахождения юридического лица", true},
    {16, "txtKIRegDate", "lblKIRegDate", "Дата регистрации",
     "Дата государственной регистрации. Обязательна для веб-сервера прямого взаимодействия", true},
    {14, "txtKIDocument", "lblKIDocument", "Документ", "Реквизиты документа, подтверждающего аккредитацию", true},
};

// The plain text fields (stored and shown as they are).
bool IsPlainField(int f) { return (f >= 0 && f <= 9) || (f >= 11 && f <= 14) || f == 19 || (f >= 21 && f <= 23); }

const QString kDefaultGovernance = QStringLiteral("007001001003");
const QString kEngineerFilter = QStringLiteral("XML-файлы (*.xml)|*.xml|Все файлы (*.*)|*.*");

// Puts the program's engineer table back when a file command ends, whatever happened.
class KeepEngineers {
public:
    KeepEngineers() : kept_(Servis::engineers()) {}
    ~KeepEngineers() { Servis::engineers() = kept_; }
    KeepEngineers(const KeepEngineers&) = delete;
    KeepEngineers& operator=(const KeepEngineers&) = delete;

private:
    Servis::KIArrays kept_;
};

void CopyTextFields(const Servis::KIArrays& from, int fromSlot, Servis::KIArrays& to, int toSlot) {
    QStringList cells = to.Row(toSlot);
    const QStringList source = from.Row(fromSlot);
    for (int c = 0; c < Servis::kKIFields; ++c)
        if (c != 10) cells[c] = source[c];
    to.SetRow(toSlot, cells);
}

}  // namespace

QWidget* frmServis::buildEngineers() {
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    auto* slotColumn = new QVBoxLayout;
    auto* group = new QButtonGroup(w);
    group->setObjectName(QStringLiteral("optKI"));
    mnuKIsetting = new QMenu(this);
    mnuKIsetting->setObjectName(QStringLiteral("mnuKIsetting"));
    QAction* open = mnuKIsetting->addAction(QStringLiteral("Загрузить данные кадастрового инженера из файла..."));
    open->setObjectName(QStringLiteral("mnuKIsettingOpen"));
    QAction* save = mnuKIsetting->addAction(QStringLiteral("Сохранить данные кадастрового инженера в файл..."));
    save->setObjectName(QStringLiteral("mnuKIsettingSave"));
    connect(open, &QAction::triggered, this, &frmServis::mnuKIsettingOpen_Click);
    connect(save, &QAction::triggered, this, &frmServis::mnuKIsettingSave_Click);
    for (int i = 0; i < Servis::kKISlots; ++i) {
        auto* b = new QPushButton;
        b->setObjectName(QStringLiteral("optKI(%1)").arg(i));
        b->setCheckable(true);
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        group->addButton(b, i);
        slotColumn->addWidget(b);
        optKI << b;
        connect(b, &QPushButton::clicked, this, [this, i] { optKI_Click(i); });
        connect(b, &QWidget::customContextMenuRequested, this, [this, i] { optKI_MouseUp(i, 2); });
    }
    slotColumn->addStretch(1);
    l->addLayout(slotColumn);

    auto* card = new QGroupBox(QStringLiteral("Сведения об исполнителе"));
    card->setObjectName(QStringLiteral("fraKI"));
    auto* cl = new QVBoxLayout(card);
    auto* kinds = new QHBoxLayout;
    auto* kindGroup = new QButtonGroup(w);
    kindGroup->setObjectName(QStringLiteral("optKIfiz"));
    const char* const kindNames[] = {"Кадастровый инженер", "Юридическое лицо", "Орган власти", "ИП"};
    for (int k = 0; k < 4; ++k) {
        auto* o = new QRadioButton(Q(kindNames[k]));
        o->setObjectName(QStringLiteral("optKIfiz(%1)").arg(k));
        kindGroup->addButton(o, k);
        kinds->addWidget(o);
        optKIfiz << o;
        connect(o, &QRadioButton::clicked, this, [this, k] { optKIfiz_Click(k); });
    }
    cl->addLayout(kinds);
    auto* person = new QGridLayout;
    fraKIur = new QGroupBox;
    fraKIur->setObjectName(QStringLiteral("fraKIur"));
    auto* legal = new QGridLayout(fraKIur);
    int pr = 0, lr = 0;
    for (const CardField& f : kCard) {
        auto* label = new QLabel(Q(f.caption));
        label->setObjectName(Q(f.label));
        QWidget* box;
        if (f.field == 16 || f.field == 24) {
            auto* t = new tavText;
            t->setTextType(1);
            (f.field == 16 ? txtKIRegDate : txtKIsroDate) = t;
            t->setToolTip(Q(f.tooltip));
            box = t;
        } else {
            auto* t = new QLineEdit;
            if (*f.tooltip) t->setToolTip(Q(f.tooltip));
            box = t;
        }
        box->setObjectName(Q(f.box));
        if (f.field == 18) txtKIsnils = static_cast<QLineEdit*>(box);
        if (f.field == 20) txtKIOGRN = static_cast<QLineEdit*>(box);
        if (f.field == 7) txtKIemail = static_cast<QLineEdit*>(box);
        QGridLayout* into = f.legal ? legal : person;
        int& r = f.legal ? lr : pr;
        into->addWidget(label, r, 0);
        into->addWidget(box, r, 1);
        if (f.field == 14) {
            // The authority type shares the row of the accreditation document.
            cboKIGovernanceCode = new QComboBox;
            cboKIGovernanceCode->setObjectName(QStringLiteral("cboKIGovernanceCode"));
            into->addWidget(cboKIGovernanceCode, r, 1);
        }
        ++r;
    }
    txtKIsnils->setInputMask(QStringLiteral("999-999-999 99"));
    // The validators only colour the boxes; nothing is refused.
    connect(txtKIemail, &QLineEdit::textChanged, this, [this] { Servis::MarkEmailText(*txtKIemail); });
    connect(txtKIOGRN, &QLineEdit::textChanged, this, [this] { Servis::MarkOgrnText(*txtKIOGRN); });
    cl->addLayout(person);
    cl->addWidget(fraKIur);
    cmdKIDocument = new QPushButton;
    cmdKIDocument->setObjectName(QStringLiteral("cmdKIDocument"));
    cmdKIDocument->setToolTip(
        QStringLiteral("Ипользуются для формирования заявления через веб-сервис прямого взаимодействия. В карте (плане) "
                       "границ указывается доверенность представителя."));
    // The document editor is opened through its slot; without it the button stays disabled.
    Servis::EnableForOpener(cmdKIDocument, static_cast<bool>(Servis::openers().documents));
    connect(cmdKIDocument, &QPushButton::clicked, this, [this] { cmdKIDocument_Click(); });
    cl->addWidget(cmdKIDocument);
    cl->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(card, 1);
    cmdPribors = new QPushButton;
    cmdPribors->setObjectName(QStringLiteral("cmdPribors"));
    // The instruments dialog: the list it gives back is in force at once; this dialog's Cancel
    // does not undo it.
    connect(cmdPribors, &QPushButton::clicked, this, [this] {
        Servis::RunCommand([this] {
            frmServisPribors f(this);
            f.strPriborsCache = Servis::settings().strKIpribors;
            f.Show();
            Servis::settings().strKIpribors = f.strPriborsCache;
            UpdatePriborsCaption();
        });
    });
    right->addWidget(cmdPribors);
    l->addLayout(right, 1);
    return w;
}

QString frmServis::EngineerShortName(int slot) const {
    return ki.strKIfam[slot] + u' ' + ki.strKIimya[slot].left(1) + u'.' + ki.strKIotch[slot].left(1) + u'.';
}

void frmServis::UpdateEngineerCaption(int slot) { optKI[slot]->setText(EngineerShortName(slot)); }

void frmServis::optKI_Click(int index) {
    ReadEngineerCard();
    bytCurrentKI = static_cast<quint8>(index);
    optKI[index]->setChecked(true);
    ShowEngineerCard();
}

void frmServis::ShowEngineerCard() {
    const int slot = bytCurrentKI;
    const QStringList row = ki.Row(slot);
    for (const CardField& f : kCard)
        if (IsPlainField(f.field)) Control<QLineEdit>(Q(f.box))->setText(row[f.field]);
    const int kind = ki.bytKIfiz[slot] < 4 ? ki.bytKIfiz[slot] : 0;
    optKIfiz[kind]->setChecked(true);
    optKIfiz_Click(kind);
    for (tavText* d : {txtKIRegDate, txtKIsroDate}) {
        const QString text = row[d == txtKIRegDate ? 16 : 24];
        try {
            d->setText(text);
        } catch (const AppError&) {
            d->setTextDate(QDate());
        }
    }
    const QString code = row[17].isEmpty() ? kDefaultGovernance : row[17];
    Servis::FillComboFromDict(tavXSD::dicts().dicGovernanceCode, cboKIGovernanceCode, 0, false, false, QString(), code);
    txtKIsnils->setText(row[18]);
    txtKIOGRN->setText(row[20]);
    Servis::MarkEmailText(*txtKIemail);
    Servis::MarkOgrnText(*txtKIOGRN);
    SetCaptionDocument();
}

void frmServis::ReadEngineerCard() {
    if (loading_) return;
    const int slot = bytCurrentKI;
    QStringList row = ki.Row(slot);
    for (const CardField& f : kCard)
        if (IsPlainField(f.field)) row[f.field] = Control<QLineEdit>(Q(f.box))->text();
    row[10] = QString::number(Servis::GetCheckedIndex({optKIfiz.begin(), optKIfiz.end()}));
    row[16] = txtKIRegDate->Text();
    row[24] = txtKIsroDate->Text();
    const Array2D& gov = tavXSD::dicts().dicGovernanceCode;
    const int index = cboKIGovernanceCode->currentIndex();
    if (index >= 0 && index < gov.Rows()) row[17] = gov(index, 1);
    // An empty masked box reads as its separators alone.
    const QString snils = txtKIsnils->text();
    row[18] = snils.contains(QRegularExpression(QStringLiteral("\\d"))) ? snils : QString();
    row[20] = txtKIOGRN->text();
    ki.SetRow(slot, row);
    UpdateEngineerCaption(slot);
}

void frmServis::optKIfiz_Click(int kind) {
    auto show = [this](const char* name, bool visible) {
        if (auto* w = Control<QWidget>(Q(name))) w->setVisible(visible);
    };
    auto both = [&](const char* box, const char* label, bool visible) {
        show(box, visible);
        show(label, visible);
    };
    auto tip = [this](const char* name, const char* text) { Control<QWidget>(Q(name))->setToolTip(Q(text)); };
    const bool legalKind = kind == 1 || kind == 2;
    if (kind == 0) {
        tip("txtKIfam", "Фамилия кадастрового инженера");
        tip("txtKIimya", "Имя кадастрового инженера");
        tip("txtKIotch", "Отчество кадастрового инженера");
        tip("txtKIadresa", "Почтовый адрес, по которому осуществляется связь с кадастровым инженером");
        tip("txtKIemail", "Адрес электронной почты, по которому осуществляется связь с кадастровым инженером");
        tip("txtKIINN", "ИНН кадастрового инженера");
        fraKIur->setTitle(QStringLiteral("Данные юридического лица, работником которого является кадастровый инженер"));
    } else if (legalKind) {
        tip("txtKIfam", "Фамилия представителя юр.лица");
        tip("txtKIimya", "Имя представителя юр.лица");
        tip("txtKIotch", "Отчество представителя юр.лица");
        tip("txtKIadresa", "Почтовый адрес, по которому осуществляется связь с организацией");
        tip("txtKIemail", "Адрес электронной почты, по которому осуществляется связь с организацией");
        tip("txtKIINN", "ИНН юр.лица");
        fraKIur->setTitle(QString());
    } else {
        tip("txtKIfam", "Фамилия");
        tip("txtKIimya", "Имя");
        tip("txtKIotch", "Отчество");
        tip("txtKIadresa", "Почтовый адрес");
        tip("txtKIINN", "ИНН");
    }
    fraKIur->setVisible(kind != 3);
    both("txtKIemail", "lblKIemail", kind != 3);
    both("txtKIadresMP", "lblKIadresMP", kind != 3);
    both("txtKIattestat", "lblKIattestat", kind == 0);
    Control<QLabel>(QStringLiteral("lblKIattestat"))->setText(kind == 0 || kind == 3 ? QStringLiteral("№ аттестата")
                                                                                      : QStringLiteral("ОГРН"));
    both("txtKIsnils", "lblKIsnils", kind == 0 || kind == 3);
    both("txtKIAppointment", "lblKIAppointment", legalKind);
    both("txtKIDov", "lblKIDov", legalKind);
    if (kind != 3) {
        // Kind 3 hides the whole frame; its rows keep their state.
        both("txtKIRegDate", "lblKIRegDate", legalKind);
        both("txtKIadresUr", "lblKIadresUr", kind == 0);
        show("txtKIDocument", kind == 1);
        show("cboKIGovernanceCode", kind == 2);
    }
    show("lblKIDocument", legalKind);
    Control<QLabel>(QStringLiteral("lblKIDocument"))->setText(kind == 2 ? QStringLiteral("Код типа")
                                                                        : QStringLiteral("Документ"));
    for (const char* n : {"txtKIreestr", "lblKIreestr", "txtKIsro", "lblKIsro", "txtKIsroNumber", "lblKIsroNumber",
                          "txtKIsroDate", "lblKIsroDate"})
        show(n, kind == 0);
    SetCaptionDocument();
}

void frmServis::cmdKIDocument_Click() {
    Servis::RunCommand([&] {
        if (!Servis::openers().documents) return;
        QString& field = ki.strKIDocumentPerson[bytCurrentKI];
        auto doc = std::make_shared<tavDocument>();
        if (!field.isEmpty()) {
            doc->Import(field);
        } else {
            doc->strCode = QStringLiteral("008001001000");
            doc->strName = QStringLiteral("Паспорт");
        }
        Servis::DocumentsCall call;
        call.bytStatus = 6;
        call.collDocuments.Add(doc);
        Servis::openers().documents(call);
        if (call.bytStatus == 101) field = call.collDocuments.Count() > 0 ? call.collDocuments.Item(1)->Save() : QString();
        SetCaptionDocument();
    });
}

void frmServis::SetCaptionDocument() {
    QString caption = ki.strKIDocumentPerson[bytCurrentKI].isEmpty() ? QStringLiteral("Заполнить паспортные данные")
                                                                      : QStringLiteral("Изменить паспортные данные");
    if (Servis::GetCheckedIndex({optKIfiz.begin(), optKIfiz.end()}) != 0) caption += QStringLiteral(" (доверенность)");
    cmdKIDocument->setText(caption);
}

void frmServis::optKI_MouseUp(int index, int button) {
    if (button != 2) return;
    bytMenuKI = static_cast<quint8>(index);
    controls::ShowPopupMenu(*mnuKIsetting, optKI[index]->mapToGlobal(QPoint(0, optKI[index]->height())));
}

void frmServis::mnuKIsettingSave_Click() {
    try {
        QString file;
        bool cancelled = false;
        const QString name = QStringLiteral("Настройки КИ ") + EngineerShortName(bytMenuKI) +
                             QDate::currentDate().toString(QStringLiteral("yy-MM-dd"));
        if (!Servis::ShowSaveDialog(file, kEngineerFilter, name, QStringLiteral("xml"), cancelled)) return;
        ReadEngineerCard();
        QString row;
        {
            // The slot's row is formed from the program's table with the dialog's fields in it;
            // the table is put back afterwards, so nothing is in force before OK.
            KeepEngineers keep;
            CopyTextFields(ki, bytMenuKI, Servis::engineers(), bytMenuKI);
            row = Servis::KIListToString(bytMenuKI);
        }
        platform::XmlDocument doc;
        doc.loadXml(QStringLiteral("<?xml version='1.0' encoding='UTF-8' ?><SettingKI></SettingKI>"));
        tavXML::SetChildText(doc.documentElement(), QStringLiteral("KI"), Servis::EncodeCR(row));
        // The file holds personal data (insurance number, passport, taxpayer number): it is
        // readable by the user only.
        platform::XmlSaveOptions options;
        options.newFileMode = platform::NewFileMode::OwnerOnly;
        if (!doc.save(file, options)) Servis::Raise(75, doc.errorText());
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

void frmServis::mnuKIsettingOpen_Click() {
    try {
        QString file;
        if (!Servis::ShowOpenDialog(file, kEngineerFilter, QString(),
                                    QStringLiteral("Открыть настройки кадастрового инженера")))
            return;
        platform::XmlDocument doc;
        if (!doc.load(file)) return;
        const platform::XmlNode node = doc.selectSingleNode(QStringLiteral("SettingKI/KI"));
        if (!node) return;
        const QString text = Servis::DecodeCR(node.text());
        // A text without one readable row changes nothing.
        if (text.section(u'\r', 0, 0).count(u'\t') < 9) return;
        Servis::KIArrays parsed;
        {
            KeepEngineers keep;
            quint8 last = 0;
            Servis::KIListFromString(text, last);
            parsed = Servis::engineers();
            CopyTextFields(parsed, last, ki, bytMenuKI);
        }
        if (bytMenuKI != bytCurrentKI) ReadEngineerCard();
        bytCurrentKI = bytMenuKI;
        optKI[bytCurrentKI]->setChecked(true);
        // The card shows the slot's new data; what it held before for this slot is replaced.
        const bool wasLoading = loading_;
        loading_ = true;
        ShowEngineerCard();
        loading_ = wasLoading;
        UpdateEngineerCaption(bytCurrentKI);
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}
