// The document list editor: building the window, loading it for its context, the selection and
// the fields, the list commands, OK and Cancel. The commands that bring documents in from
// elsewhere or take them out are in frm_document_commands.cpp.

#include "view/records/frm_document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/predicates.h"
#include "common/project_facts.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/tav_text.h"
#include "model/records/document.h"
#include "model/records/record_lists.h"
#include "platform/ui.h"
#include "view/records/document_contexts.h"
#include "view/records/record_form_utils.h"

namespace {

int Tw(double twips) { return qRound(twips / 15.0); }

const Records::DocumentContext& Context() { return Records::DocumentContextOf(frmDocument::data().bytStatus); }

QLineEdit* NewLine(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

tavText* NewDate(QWidget* parent, const char* name) {
    auto* t = new tavText(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setTextType(1);
    return t;
}

}  // namespace

frmDocument::Data& frmDocument::data() {
    static Data d;
    return d;
}

bool frmDocument::IsStatusSingle() { return Context().single; }
bool frmDocument::IsStatus2014() { return Context().is2014; }
bool frmDocument::IsNotImage() { return Context().notImage; }

frmDocument::frmDocument(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDocument"));
    setWindowTitle(QStringLiteral("Документ"));
    setSizeGripEnabled(true);
    buildControls();
}

frmDocument::~frmDocument() = default;

void frmDocument::buildControls() {
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    main->addLayout(top, 1);

    // The list and its commands.
    auto* left = new QVBoxLayout();
    top->addLayout(left, 2);
    lstDocuments = new QListWidget(this);
    lstDocuments->setObjectName(QStringLiteral("lstDocuments"));
    lstDocuments->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstDocuments->setContextMenuPolicy(Qt::CustomContextMenu);
    lstDocuments->setMinimumWidth(Tw(4200));
    connect(lstDocuments, &QListWidget::itemSelectionChanged, this, [this] {
        if (!blnLoading) lstDocuments_Click();
    });
    connect(lstDocuments, &QWidget::customContextMenuRequested, this, [this] { ShowListMenu(); });
    left->addWidget(lstDocuments, 1);
    auto* listButtons = new QGridLayout();
    const auto button = [this](const char* name, const QString& caption, const QString& tip = QString()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        if (!tip.isEmpty()) b->setToolTip(tip);
        return b;
    };
    cmdAdd = button("cmdAdd", QStringLiteral("Добавить документ"));
    cmdDel = button("cmdDel", QStringLiteral("Удалить документ"));
    cmdUp = button("cmdUp", QString(), QStringLiteral("Переместить вверх"));
    cmdUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdDown = button("cmdDown", QString(), QStringLiteral("Переместить вниз"));
    cmdDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdSave = button("cmdSave", QStringLiteral("Сохранить в шаблоны"));
    cmdLoad = button("cmdLoad", QStringLiteral("Загрузить шаблоны..."));
    listButtons->addWidget(cmdAdd, 0, 0);
    listButtons->addWidget(cmdDel, 0, 1);
    listButtons->addWidget(cmdUp, 0, 2);
    listButtons->addWidget(cmdDown, 0, 3);
    listButtons->addWidget(cmdSave, 1, 0);
    listButtons->addWidget(cmdLoad, 1, 1);
    left->addLayout(listButtons);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { cmdUp_Click(); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { cmdDown_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });

    // The document's fields.
    fraDoc = new QGroupBox(QStringLiteral("Документ"), this);
    fraDoc->setObjectName(QStringLiteral("fraDoc"));
    top->addWidget(fraDoc, 3);
    auto* g = new QGridLayout(fraDoc);
    int row = 0;
    cboCode = new QComboBox(fraDoc);
    cboCode->setObjectName(QStringLiteral("cboCode"));
    cboCode->setMinimumContentsLength(40);
    cboCode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(cboCode, &QComboBox::activated, this, [this] { cboCode_Click(); });
    cmdFind = new QToolButton(fraDoc);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setText(QStringLiteral("..."));
    cmdFind->setToolTip(QStringLiteral("Найти вид документа"));
    connect(cmdFind, &QToolButton::clicked, this, [this] { cmdFind_Click(); });
    g->addWidget(cboCode, row, 0, 1, 3);
    g->addWidget(cmdFind, row++, 3);

    const auto fieldRow = [&](const QString& caption, QWidget* field, QLabel** label = nullptr, QWidget* extra = nullptr) {
        auto* l = new QLabel(caption, fraDoc);
        if (label) *label = l;
        g->addWidget(l, row, 0);
        g->addWidget(field, row, 1, 1, extra ? 2 : 3);
        if (extra) g->addWidget(extra, row, 3);
        ++row;
    };
    for (int i = 0; i < 2; ++i) {
        cmdFindTempate[i] = new QToolButton(fraDoc);
        cmdFindTempate[i]->setObjectName(QStringLiteral("cmdFindTempate(%1)").arg(i));
        cmdFindTempate[i]->setText(QStringLiteral("..."));
        cmdFindTempate[i]->setToolTip(QStringLiteral("Выбрать из списка часто используемых (правая кнопка: добавить в список)"));
        cmdFindTempate[i]->installEventFilter(this);
        connect(cmdFindTempate[i], &QToolButton::clicked, this, [this, i] { cmdFindTempate_Click(i); });
    }
    txtName = NewLine(fraDoc, "txtName");
    fieldRow(QStringLiteral("Наименование"), txtName, nullptr, cmdFindTempate[0]);
    txtSeries = NewLine(fraDoc, "txtSeries");
    fieldRow(QStringLiteral("Серия"), txtSeries);
    txtNumber = NewLine(fraDoc, "txtNumber");
    fieldRow(QStringLiteral("Номер*"), txtNumber);
    txtDate1 = NewDate(fraDoc, "txtDate1");
    fieldRow(QStringLiteral("Дата выдачи"), txtDate1, &lblDate1);
    lblDate1->setObjectName(QStringLiteral("lblDate1"));
    txtIssueOrgan = NewLine(fraDoc, "txtIssueOrgan");
    fieldRow(QStringLiteral("Организация выдавшая документ. Автор документа"), txtIssueOrgan, &lblIssueOrgan,
             cmdFindTempate[1]);
    lblIssueOrgan->setObjectName(QStringLiteral("lblIssueOrgan"));
    lblIssueOrgan->setWordWrap(true);
    txtRegister = NewLine(fraDoc, "txtRegister");
    fieldRow(QStringLiteral("Сведения об официальной публикации"), txtRegister, &lblRegister);
    lblRegister->setObjectName(QStringLiteral("lblRegister"));
    lblRegister->setWordWrap(true);
    txtDesc = NewLine(fraDoc, "txtDesc");
    fieldRow(QStringLiteral("Особые отметки"), txtDesc);
    g->addWidget(new QLabel(QStringLiteral("Изображения документа:"), fraDoc), row++, 0, 1, 4);
    tavFGimage = new tavGrid(fraDoc);
    tavFGimage->setObjectName(QStringLiteral("tavFGimage"));
    tavFGimage->setMinimumHeight(Tw(1500));
    connect(tavFGimage, &GridControl::LostFocusMy, this, [this] { tavFGimage_LostFocus(); });
    g->addWidget(tavFGimage, row++, 0, 1, 4);
    chkNotSign = new QCheckBox(QStringLiteral("Отключить ЭЦП"), fraDoc);
    chkNotSign->setObjectName(QStringLiteral("chkNotSign"));
    chkNotSign->setToolTip(QStringLiteral("Не подписывать образ с помощью ЭЦП"));
    g->addWidget(chkNotSign, row++, 0, 1, 4);
    fraTxt = new QGroupBox(QStringLiteral("Использование в текстовой части"), fraDoc);
    fraTxt->setObjectName(QStringLiteral("fraTxt"));
    auto* t = new QGridLayout(fraTxt);
    chkToIsh = new QCheckBox(QStringLiteral("Добавлять в исходные данные"), fraTxt);
    chkToIsh->setObjectName(QStringLiteral("chkToIsh"));
    chkToDeclaration = new QCheckBox(QStringLiteral("Использовать в декларации"), fraTxt);
    chkToDeclaration->setObjectName(QStringLiteral("chkToDeclaration"));
    txtListov = NewLine(fraTxt, "txtListov");
    txtListov->setMaximumWidth(Tw(1200));
    t->addWidget(chkToIsh, 0, 0, 1, 2);
    t->addWidget(chkToDeclaration, 1, 0, 1, 2);
    t->addWidget(new QLabel(QStringLiteral("Кол-во листов в приложении"), fraTxt), 2, 0);
    t->addWidget(txtListov, 2, 1);
    g->addWidget(fraTxt, row++, 0, 1, 4);
    g->setColumnStretch(1, 1);

    // The cartographic work.
    fraKart = new QGroupBox(QStringLiteral("Картографическое произведение"), this);
    fraKart->setObjectName(QStringLiteral("fraKart"));
    auto* k = new QHBoxLayout(fraKart);
    txtScale = NewLine(fraKart, "txtScale");
    txtForm = NewLine(fraKart, "txtForm");
    txtDateCreate = NewDate(fraKart, "txtDateCreate");
    txtDateUpdate = NewDate(fraKart, "txtDateUpdate");
    txtDateUpdate->setToolTip(QStringLiteral("Дата последнего обновления"));
    lblForm = new QLabel(QStringLiteral("Форма"), fraKart);
    lblForm->setObjectName(QStringLiteral("lblForm"));
    k->addWidget(new QLabel(QStringLiteral("Масштаб"), fraKart));
    k->addWidget(txtScale);
    k->addWidget(lblForm);
    k->addWidget(txtForm);
    k->addWidget(new QLabel(QStringLiteral("Дата создания"), fraKart));
    k->addWidget(txtDateCreate);
    k->addWidget(new QLabel(QStringLiteral("Дата обновления"), fraKart));
    k->addWidget(txtDateUpdate);
    main->addWidget(fraKart);

    lblRegister->hide();
    txtRegister->hide();
    chkToDeclaration->hide();

    // Every field stores on a change.
    for (QLineEdit* e : {txtName, txtSeries, txtNumber, txtIssueOrgan, txtRegister, txtDesc, txtListov, txtScale, txtForm})
        connect(e, &QLineEdit::textChanged, this, [this] { FieldChanged(); });
    for (tavText* d : {txtDate1, txtDateCreate, txtDateUpdate})
        connect(d, &tavText::Change, this, [this] { FieldChanged(); });
    for (QCheckBox* c : {chkNotSign, chkToIsh, chkToDeclaration})
        connect(c, &QCheckBox::clicked, this, [this] { FieldChanged(); });

    auto* bottom = new QHBoxLayout();
    // The undo and redo buttons of the strip have no function.
    for (const auto& [name, icon] : {std::pair{"cmdUndo", QStyle::SP_ArrowBack}, std::pair{"cmdRedo", QStyle::SP_ArrowForward}}) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setEnabled(false);
        bottom->addWidget(b);
    }
    bottom->addStretch();
    cmdPrinat = button("cmdPrinat", QStringLiteral("OK"));
    cmdClose = button("cmdClose", QStringLiteral("Отмена"));
    bottom->addWidget(cmdPrinat);
    bottom->addWidget(cmdClose);
    main->addLayout(bottom);
    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    // The list's menu.
    mnuLstDocuments = new QMenu(this);
    mnuLstDocuments->setObjectName(QStringLiteral("mnuLstDocuments"));
    mnuLstDocumentsCopy = mnuLstDocuments->addAction(QStringLiteral("Копировать"));
    mnuLstDocumentsCopy->setObjectName(QStringLiteral("mnuLstDocumentsCopy"));
    mnuLstDocumentsPaste = mnuLstDocuments->addAction(QStringLiteral("Вставить"));
    mnuLstDocumentsPaste->setObjectName(QStringLiteral("mnuLstDocumentsPaste"));
    mnuLstDocuments->addSeparator();
    mnuLstDocumentsExportTo = mnuLstDocuments->addMenu(QStringLiteral("Назначить в качестве основания для:"));
    mnuLstDocumentsExportTo->setObjectName(QStringLiteral("mnuLstDocumentsExportTo"));
    const char* exportCaptions[] = {"Адреса", "Категории земли", "Вида разрешенного использования", nullptr,
                                    "Всего вышеперечисленного"};
    for (int i = 0; i < 5; ++i) {
        mnuLstDocumentsExport[i] = exportCaptions[i] ? mnuLstDocumentsExportTo->addAction(QString::fromUtf8(exportCaptions[i]))
                                                     : mnuLstDocumentsExportTo->addSeparator();
        mnuLstDocumentsExport[i]->setObjectName(QStringLiteral("mnuLstDocumentsExport(%1)").arg(i));
        if (exportCaptions[i])
            connect(mnuLstDocumentsExport[i], &QAction::triggered, this, [this, i] { mnuLstDocumentsExport_Click(i); });
    }
    mnuLstDocumentsFromXML = mnuLstDocuments->addAction(QStringLiteral("Импортировать реквизиты из XML"));
    mnuLstDocumentsFromXML->setObjectName(QStringLiteral("mnuLstDocumentsFromXML"));
    // Registry XML import: the extracts' own details.
    connect(mnuLstDocumentsFromXML, &QAction::triggered, this, [this] { mnuLstDocumentsFromXML_Click(); });
    connect(mnuLstDocumentsCopy, &QAction::triggered, this, [this] { mnuLstDocumentsCopy_Click(); });
    connect(mnuLstDocumentsPaste, &QAction::triggered, this, [this] { mnuLstDocumentsPaste_Click(); });
}

int frmDocument::Show() {
    int result = QDialog::Rejected;
    if (!Servis::RunCommand([&] { Form_Load(); })) {
        blnLoading = false;
    }
    result = controls::ShowModal(*this);
    Form_Unload();
    return result;
}

// ---- loading ------------------------------------------------------------------------------------

void frmDocument::FillKinds() {
    const Array2D& table = tavXSD::dicts().dicDocuments;
    const QString filter = data().strFilter;
    cboCode->clear();
    kindRows_.clear();
    extraCode_.clear();
    for (qsizetype r = 0; r < table.Rows() && table.Cols() >= 2; ++r) {
        if (!table(r, 1).startsWith(filter)) continue;
        cboCode->addItem(table(r, 0));
        kindRows_.append(static_cast<int>(r));
    }
    Servis::SetComboDropDown(cboCode, static_cast<qint16>(std::min<qsizetype>(25, kindRows_.size())));
}

void frmDocument::Form_Load() {
    Servis::ScaleForm(this);
    Data& d = data();
    d.IsOk = false;
    blnLoading = true;
    const Records::DocumentContext& ctx = Context();
    const Servis::ProjectFacts facts = Servis::CurrentProjectFacts();
    const quint8 status = d.bytStatus;
    const quint8 type = facts.bytProjectType;
    FillKinds();

    // The image grid: one file column, no header row.
    tavFGimage->Clip(QString());
    tavFGimage->Cols(2);
    tavFGimage->RowNoHead(true);
    tavFGimage->ColWidth(1, qRound(6800 * Servis::settings().koefInterface));
    tavFGimage->FormatColumn(1, 6);
    tavFGimage->IsConfirm(true);
    if (status == 6 || ctx.is2014) {
        tavFGimage->NoAddNew();
        tavFGimage->NoDelete(false);
    }
    tavFGimage->Filter(Records::ImageFilter(status, facts));
    if (type == 1 && Servis::IsNewSchema()) Servis::MarkRequiredLabel(lblDate1, true);

    if (ctx.single) {
        LoadDocuments(ctx.source == Records::DocSource::Text);
        for (QWidget* w : {static_cast<QWidget*>(lstDocuments), static_cast<QWidget*>(cmdAdd),
                           static_cast<QWidget*>(cmdUp), static_cast<QWidget*>(cmdDown)})
            Records::Lock(w, true);
        fraKart->hide();
        fraTxt->hide();
    } else {
        LoadDocuments(true);
        if (status == 7) {
            fraKart->hide();
        } else if (type != 0) {
            if (ctx.is2014 || (type == 1 && facts.bytTipTP == 4)) fraKart->hide();
        } else {
            txtForm->hide();
            lblForm->hide();
        }
    }
    fraTxt->setVisible(ctx.fraTxt);
    chkToDeclaration->setVisible(status == 0 && (type == 1 || type == 3));
    if (ctx.is2014 || type == 3) Servis::MarkRequiredLabel(lblDate1, true);
    if (type == 3) Servis::MarkRequiredLabel(lblIssueOrgan, true);
    if (status == 0 && type == 3) {
        const QString tag = facts.IsKPzone ? QStringLiteral("ZoneToGKN") : QStringLiteral("BoundToGKN");
        lblRegister->show();
        txtRegister->show();
        chkToIsh->setToolTip(
            QStringLiteral("Если опция установлена, документ будет добавлен в список исходных документов XML-файла: MapPlan"));
        chkToDeclaration->setText(QStringLiteral("Использовать в ") + tag);
        chkToDeclaration->setToolTip(
            QStringLiteral("Если опция установлена, документ будет добавлен в список исходных документов XML-файла: ") + tag);
    } else {
        lblRegister->hide();
        txtRegister->hide();
        chkToIsh->setToolTip(QString());
        chkToDeclaration->setText(QStringLiteral("Использовать в декларации"));
        chkToDeclaration->setToolTip(QStringLiteral(
            "Если опция установлена, документ будет использован в декларации, в качестве правоустанавливающего "
            "(правоудостоверяющего)"));
    }
    if (status == 7) Servis::MarkRequiredLabel(lblDate1, true);
    if (status == 14) chkToIsh->setText(QStringLiteral("Добавлять в перечень"));
    ApplyLocks();
    RefreshSelection();
    blnLoading = false;
}

void frmDocument::Form_Unload() { data().strFilter.clear(); }

void frmDocument::LoadDocuments(bool blnFromStr) {
    Data& d = data();
    blnLoading = true;
    if (blnFromStr) {
        switch (Context().source) {
        case Records::DocSource::ProjectRequest: d.collDocuments = Servis::GetDocumentsColl(3); break;
        case Records::DocSource::Text: d.collDocuments = Servis::GetDocumentsColl(4, d.strDocumentsCurrent); break;
        default: d.collDocuments = Servis::GetDocumentsColl(1); break;
        }
    }
    lstDocuments->clear();
    for (const auto& doc : d.collDocuments) lstDocuments->addItem(doc ? doc->StringToList() : QString());
    lngCurrent = -1;
    if (lstDocuments->count() > 0) {
        lstDocuments->setCurrentRow(0);
        lstDocuments->item(0)->setSelected(true);
    }
    blnLoading = false;
}

void frmDocument::ApplyLocks() {
    const quint8 status = data().bytStatus;
    if (status == 6) {
        Records::Lock(txtRegister, true);
        Records::Lock(txtDesc, true);
    }
    if (IsStatus2014()) {
        Records::Lock(txtRegister, true);
        if (status == 12) Records::Lock(txtSeries, true);
        if (status == 13) Records::Lock(cboCode, true);
    }
    if (IsNotImage()) {
        Records::Lock(tavFGimage, true);
        Records::Lock(chkNotSign, true);
    }
}

// ---- selection and fields ---------------------------------------------------------------------

int frmDocument::SelectedCount() const { return static_cast<int>(lstDocuments->selectedItems().size()); }

void frmDocument::lstDocuments_Click() { RefreshSelection(); }

void frmDocument::RefreshSelection() {
    if (!blnLoading) StoreFields(false);
    lngCurrent = -1;
    const int selected = SelectedCount();
    if (selected == 1) {
        blnLoading = true;
        ShowFields();
        blnLoading = false;
        lngCurrent = lstDocuments->row(lstDocuments->selectedItems().first());
    }
    if (!IsStatusSingle())
        for (QPushButton* b : {cmdDel, cmdUp, cmdDown, cmdSave}) b->setEnabled(selected >= 1);
    fraDoc->setEnabled(selected == 1);
    ApplyLocks();
    if (data().bytStatus == 0) {
        fraKart->setEnabled(selected == 1);
        fraTxt->setEnabled(selected == 1);
    }
}

QString frmDocument::ChosenCode() const {
    const int pos = cboCode->currentIndex();
    if (pos < 0 || pos >= kindRows_.size() || kindRows_[pos] < 0) return extraCode_;
    return tavXSD::dicts().dicDocuments(kindRows_[pos], 1);
}

int frmDocument::KindItemCount() const { return cboCode->count(); }

void frmDocument::StoreFields(bool keepLine) {
    if (lngCurrent < 0 || SelectedCount() != 1 || blnLoading) return;
    Servis::RunCommand([&] {
        Data& d = data();
        const auto& doc = d.collDocuments.Item(lngCurrent + 1);
        // A code the kind list lacks stays as it is until the user picks a kind.
        doc->strCode = ChosenCode();
        doc->strName = txtName->text();
        doc->strSeries = txtSeries->text();
        doc->strNumber = txtNumber->text();
        doc->strIssueOrgan = txtIssueOrgan->text();
        doc->strSourcePublication = txtRegister->text();
        doc->strDesc = txtDesc->text();
        doc->strScale = txtScale->text();
        doc->strForm = txtForm->text();
        doc->strListov = txtListov->text();
        doc->Date1 = txtDate1->TextDate();
        doc->DateCreate = txtDateCreate->TextDate();
        doc->dateUpdate = txtDateUpdate->TextDate();
        doc->strImage = tavFGimage->Clip3(0, 1, 0, 1);
        doc->blnToIsh = chkToIsh->isChecked();
        doc->blnToDeclaration = chkToDeclaration->isChecked();
        doc->blnNotSign = chkNotSign->isChecked();
        if (!keepLine && lngCurrent < lstDocuments->count()) lstDocuments->item(lngCurrent)->setText(doc->StringToList());
    });
}

void frmDocument::ShowKind(const QString& code) {
    if (!kindRows_.isEmpty() && kindRows_.last() < 0) {
        cboCode->removeItem(cboCode->count() - 1);
        kindRows_.removeLast();
    }
    extraCode_.clear();
    const Array2D& table = tavXSD::dicts().dicDocuments;
    qint32 row = 0;
    bool notFound = true;
    const QString name = tavXSD::CodeToText(table, code, &row, &notFound);
    const int pos = notFound ? -1 : static_cast<int>(kindRows_.indexOf(row));
    if (pos >= 0) {
        cboCode->setCurrentIndex(pos);
    } else {
        // A code the dictionary lacks (or the filter leaves out) is shown as it is and kept.
        extraCode_ = code;
        kindRows_.append(-1);
        cboCode->addItem(notFound ? code + QStringLiteral(" (нет в классификаторе)") : name);
        cboCode->setCurrentIndex(cboCode->count() - 1);
    }
    cboCode->setToolTip(cboCode->currentText());
}

void frmDocument::ShowFields() {
    if (SelectedCount() != 1) return;
    Servis::RunCommand([&] {
        const int at = lstDocuments->row(lstDocuments->selectedItems().first());
        const auto& doc = data().collDocuments.Item(at + 1);
        ShowKind(doc->strCode);
        txtName->setText(doc->strName);
        txtSeries->setText(doc->strSeries);
        txtNumber->setText(doc->strNumber);
        txtIssueOrgan->setText(doc->strIssueOrgan);
        txtRegister->setText(doc->strSourcePublication);
        txtDesc->setText(doc->strDesc);
        txtScale->setText(doc->strScale);
        txtForm->setText(doc->strForm);
        txtListov->setText(doc->strListov);
        for (const auto& [box, date] : {std::pair{txtDate1, doc->Date1}, std::pair{txtDateCreate, doc->DateCreate},
                                        std::pair{txtDateUpdate, doc->dateUpdate}}) {
            box->setTextType(1);
            box->setTextDate(date);
        }
        chkToIsh->setChecked(doc->blnToIsh);
        chkToDeclaration->setChecked(doc->blnToDeclaration);
        chkNotSign->setChecked(doc->blnNotSign);
        tavFGimage->Clip(doc->strImage);
        tavFGimage->FormatColumn(1, 6);
    });
}

void frmDocument::FieldChanged() { StoreFields(false); }

void frmDocument::cboCode_Click() {
    StoreFields(false);
    cboCode->setToolTip(cboCode->currentText());
}

void frmDocument::tavFGimage_LostFocus() { StoreFields(true); }

// ---- list commands ----------------------------------------------------------------------------

void frmDocument::cmdAdd_Click() {
    Servis::RunCommand([&] {
        StoreFields(false);
        blnLoading = true;
        auto doc = std::make_shared<tavDocument>();
        data().collDocuments.Add(doc);
        lstDocuments->addItem(doc->StringToList());
        Servis::ListBoxUnselectAll(lstDocuments);
        lstDocuments->setCurrentRow(lstDocuments->count() - 1);
        lstDocuments->item(lstDocuments->count() - 1)->setSelected(true);
        RefreshSelection();
    });
    blnLoading = false;
}

void frmDocument::cmdDel_Click() {
    Servis::RunCommand([&] {
        if (!lstDocuments->currentItem() || SelectedCount() == 0) {
            platform::MsgBox(QStringLiteral("Выберите документ"), platform::vbOKOnly);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Удалить выбранные документы?"), platform::vbYesNo | platform::vbQuestion) !=
            platform::vbYes)
            return;
        blnLoading = true;
        for (int r = lstDocuments->count() - 1; r >= 0; --r) {
            if (!lstDocuments->item(r)->isSelected()) continue;
            data().collDocuments.Remove(r + 1);
            delete lstDocuments->takeItem(r);
        }
        Servis::ListBoxUnselectAll(lstDocuments);
        lngCurrent = -1;
        if (lstDocuments->count() > 0) {
            lngCurrent = 0;
            lstDocuments->setCurrentRow(0);
            lstDocuments->item(0)->setSelected(true);
        }
        RefreshSelection();
    });
    blnLoading = false;
}

namespace {

// Swaps two lines of the list and their documents, the selection going with the lines.
void SwapLines(QListWidget* list, OrderedCollection<std::shared_ptr<tavDocument>>& docs, int a, int b) {
    QListWidgetItem* ia = list->item(a);
    QListWidgetItem* ib = list->item(b);
    const QString ta = ia->text();
    const bool sa = ia->isSelected();
    ia->setText(ib->text());
    ia->setSelected(ib->isSelected());
    ib->setText(ta);
    ib->setSelected(sa);
    std::swap(docs.Item(a + 1), docs.Item(b + 1));
}

}  // namespace

void frmDocument::cmdUp_Click() {
    if (lstDocuments->count() == 0 || lstDocuments->item(0)->isSelected()) return;
    blnLoading = true;
    for (int r = 1; r < lstDocuments->count(); ++r)
        if (lstDocuments->item(r)->isSelected()) Servis::RunCommand([&] { SwapLines(lstDocuments, data().collDocuments, r - 1, r); });
    Servis::RunCommand([&] { RefreshSelection(); });
    blnLoading = false;
}

void frmDocument::cmdDown_Click() {
    const int n = lstDocuments->count();
    if (n == 0 || lstDocuments->item(n - 1)->isSelected()) return;
    blnLoading = true;
    for (int r = n - 2; r >= 0; --r)
        if (lstDocuments->item(r)->isSelected()) Servis::RunCommand([&] { SwapLines(lstDocuments, data().collDocuments, r, r + 1); });
    Servis::RunCommand([&] { RefreshSelection(); });
    blnLoading = false;
}

// ---- OK and Cancel ----------------------------------------------------------------------------

void frmDocument::cmdPrinat_Click() {
    try {
        StoreFields(false);
        Data& d = data();
        const Records::DocumentContext& ctx = Context();
        if (ctx.single) {
            d.strDocumentsCurrent = d.collDocuments.Count() > 0 ? d.collDocuments.Item(1)->Save() : QString();
            d.bytStatus = 101;
        } else {
            const QString text = Servis::DocumentsToString(d.collDocuments);
            switch (ctx.source) {
            case Records::DocSource::ProjectRequest: {
                Servis::project().strDocumentsDop = text;
                const bool allImages = std::all_of(d.collDocuments.begin(), d.collDocuments.end(),
                                                   [](const auto& doc) { return doc->IsImage(); });
                if (!allImages)
                    platform::MsgBox(QStringLiteral("Не прикреплен образ у некоторых документов"), platform::vbOKOnly);
                break;
            }
            case Records::DocSource::Text: d.strDocumentsCurrent = text; break;
            default: Servis::project().strDocuments = text; break;
            }
        }
        d.IsOk = true;
        controls::mainWindow().SetModified(true);
        accept();
    } catch (const AppError& e) {
        Records::ShowOkError(e);
    }
}

void frmDocument::cmdClose_Click() { reject(); }

#include "moc_frm_document.cpp"
