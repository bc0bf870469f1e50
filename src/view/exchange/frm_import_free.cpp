#include "view/exchange/frm_import_free.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/error.h"
#include "common/numbers.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "exchange/exchange_text.h"
#include "model/polygon.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "view/coordinates/coord_system_combo.h"

namespace {

const QString kImportFreeSection = QStringLiteral("ImportTemplates");
const QString kImportFreeFilter = QStringLiteral("Все файлы (*)");

// A stored template is taken only when it is all digits with a grouping of 1 to 5 and a
// separator of 0 to 4.
bool ImportFreeTemplateValid(const QString& t) {
    if (t.size() < 2) return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return t.at(0) >= u'1' && t.at(0) <= u'5' && t.at(1) <= u'4';
}

}  // namespace

frmImportFree::frmImportFree(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImportFree"));
    setWindowTitle(QStringLiteral("Импорт координат из произвольного файла"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("mnuFile"));
    const auto item = [this](QMenu* m, const QString& name, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    mnuFileOpen = item(file, QStringLiteral("mnuFileOpen"), QStringLiteral("Открыть..."));
    mnuFileSave = item(file, QStringLiteral("mnuFileSave"), QStringLiteral("Сохранить"));
    mnuFileSaveAs = item(file, QStringLiteral("mnuFileSaveAs"), QStringLiteral("Сохранить как..."));
    mnuFileCancel = item(file, QStringLiteral("mnuFileCancel"), QStringLiteral("Отменить изменения"));
    file->addSeparator();
    mnuFileExit = item(file, QStringLiteral("mnuFileExit"), QStringLiteral("Выход"));
    QMenu* load = menuBar->addMenu(QStringLiteral("Загрузить шаблон"));
    load->setObjectName(QStringLiteral("mnuTemplateLoad"));
    QMenu* save = menuBar->addMenu(QStringLiteral("Сохранить шаблон"));
    save->setObjectName(QStringLiteral("mnuTemplateSave"));
    for (int i = 0; i < 10; ++i) {
        const QString caption = QStringLiteral("Шаблон ") + QString::number(i + 1);
        mnuTemplateLoad[i] = item(load, QStringLiteral("mnuTemplateLoad(%1)").arg(i + 1), caption);
        mnuTemplateSave[i] = item(save, QStringLiteral("mnuTemplateSave(%1)").arg(i + 1), caption);
        connect(mnuTemplateLoad[i], &QAction::triggered, this, [this, i] { mnuTemplateLoad_Click(i + 1); });
        connect(mnuTemplateSave[i], &QAction::triggered, this, [this, i] { mnuTemplateSave_Click(i + 1); });
    }
    connect(mnuFileOpen, &QAction::triggered, this, &frmImportFree::mnuFileOpen_Click);
    connect(mnuFileSave, &QAction::triggered, this, &frmImportFree::mnuFileSave_Click);
    connect(mnuFileSaveAs, &QAction::triggered, this, &frmImportFree::mnuFileSaveAs_Click);
    connect(mnuFileCancel, &QAction::triggered, this, &frmImportFree::mnuFileCancel_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmImportFree::mnuFileExit_Click);

    txtFile = new QPlainTextEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtFile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tavFG = new tavGrid(this);
    tavFG->setObjectName(QStringLiteral("tavFG"));

    frmSeparate = new QGroupBox(QStringLiteral("Разделитель"), this);
    frmSeparate->setObjectName(QStringLiteral("frmSeparate"));
    auto* sepLayout = new QHBoxLayout(frmSeparate);
    const QStringList sepCaptions = {QStringLiteral("[нет]"), QStringLiteral("Tab"), QStringLiteral("Пробел"), QStringLiteral(";"),
                                     QStringLiteral(", ")};
    for (int i = 0; i < 5; ++i) {
        optSep[i] = new QRadioButton(sepCaptions[i], frmSeparate);
        optSep[i]->setObjectName(QStringLiteral("optSep(%1)").arg(i));
        sepLayout->addWidget(optSep[i]);
        connect(optSep[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optSep_Click(i);
        });
    }
    Label1 = new QLabel(QStringLiteral("Группировать строки по"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboRows = new QComboBox(this);
    cboRows->setObjectName(QStringLiteral("cboRows"));
    for (int i = 1; i <= 5; ++i) cboRows->addItem(QString::number(i));
    cmdAddPref = new QPushButton(QStringLiteral("Добавить префикс"), this);
    cmdAddPref->setObjectName(QStringLiteral("cmdAddPref"));
    txtPref = new QLineEdit(QStringLiteral("МЗ"), this);
    txtPref->setObjectName(QStringLiteral("txtPref"));
    cmdNum = new QPushButton(QStringLiteral("Пронумеровать с"), this);
    cmdNum->setObjectName(QStringLiteral("cmdNum"));
    txtNum = new QLineEdit(QStringLiteral("1"), this);
    txtNum->setObjectName(QStringLiteral("txtNum"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdAddPref, cmdNum, cmdOK, cmdCancel}) b->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->setMenuBar(menuBar);
    grid->addWidget(txtFile, 0, 0, 1, 6);
    grid->addWidget(tavFG, 1, 0, 1, 6);
    grid->addWidget(frmSeparate, 2, 0, 2, 2);
    grid->addWidget(Label1, 2, 2);
    grid->addWidget(cboRows, 2, 3);
    grid->addWidget(cmdAddPref, 2, 4);
    grid->addWidget(txtPref, 2, 5);
    grid->addWidget(cmdNum, 3, 4);
    grid->addWidget(txtNum, 3, 5);
    grid->addWidget(cmdOK, 4, 4);
    grid->addWidget(cmdCancel, 4, 5);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    resize(760, 620);

    connect(txtFile, &QPlainTextEdit::textChanged, this, &frmImportFree::txtFile_Change);
    connect(cboRows, &QComboBox::currentIndexChanged, this, [this] { cboRows_Click(); });
    connect(cmdAddPref, &QPushButton::clicked, this, &frmImportFree::cmdAddPref_Click);
    connect(cmdNum, &QPushButton::clicked, this, &frmImportFree::cmdNum_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmImportFree::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportFree::cmdCancel_Click);
    Form_Load();
}

void frmImportFree::ShowImportFree(QWidget* parent) {
    try {
        frmImportFree form(parent);
        controls::ShowModal(form);
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

void frmImportFree::Form_Load() {
    Servis::ScaleForm(this, true);
    tavFG->NoDelete(true);
    tavFG->TypeFG(1);
    filling_ = true;
    cboRows->setCurrentIndex(0);
    optSep[1]->setChecked(true);
    filling_ = false;
    for (int i = 0; i < 10; ++i) {
        const QString value = tavXML::GetSettingXML(kImportFreeSection, QStringLiteral("templ") + QString::number(i));
        const qsizetype tab = value.indexOf(u'\t');
        if (value.isEmpty() || tab < 0) continue;
        const QString t = value.mid(tab + 1);
        if (!ImportFreeTemplateValid(t)) continue;
        SetTemplateCaption(i + 1, value.left(tab));
        templates_[i] = t;
    }
    tavFG->Clip(QString(), 1, 1);
    tavFG->ColsWidthArr({QVariant(), 1300, 1300, 1300});
}

void frmImportFree::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void frmImportFree::Form_Activate() {
    if (activated_) return;
    activated_ = true;
    mnuFileOpen_Click();
}

QString frmImportFree::Text() const { return txtFile->toPlainText().replace(u'\n', QStringLiteral("\r\n")); }

void frmImportFree::SetText(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    txtFile->setPlainText(plain);
}

void frmImportFree::txtFile_Change() { FillGrid(); }

void frmImportFree::optSep_Click(int Index) {
    (void)Index;
    if (!filling_) FillGrid();
}

void frmImportFree::cboRows_Click() {
    if (!filling_) FillGrid();
}

int frmImportFree::SeparatorIndex() const {
    for (int i = 0; i < 5; ++i)
        if (optSep[i]->isChecked()) return i;
    return 0;
}

QString frmImportFree::SeparatorText(bool withBlank) const {
    switch (SeparatorIndex()) {
        case 1: return QStringLiteral("\t");
        case 2: return QStringLiteral(" ");
        case 3: return withBlank ? QStringLiteral("; ") : QStringLiteral(";");
        case 4: return withBlank ? QStringLiteral(", ") : QStringLiteral(",");
        default: return QString();
    }
}

void frmImportFree::FillGrid() {
    tavFG->Clear();
    const int n = cboRows->currentIndex() + 1;
    const QString sep = SeparatorText(false);
    const QStringList lines = Text().split(QStringLiteral("\r\n"));
    if (lines.size() <= 1) {
        tavFG->Clip(QString(), 1, 1);
        return;
    }
    QString gridText;
    int groups = 0, widest = 0;
    for (qsizetype s = 0; s < lines.size(); s += n) {
        ++groups;
        QString row;
        for (qsizetype k = s; k < s + n && k < lines.size(); ++k) row += sep + lines.at(k).trimmed();
        QStringList fields;
        if (sep.isEmpty()) {
            if (!row.trimmed().isEmpty()) fields << row.trimmed();
        } else {
            for (const QString& piece : row.split(sep, Qt::KeepEmptyParts, Qt::CaseInsensitive)) {
                const QString f = piece.trimmed();
                if (!f.isEmpty()) fields << f;
            }
        }
        if (fields.isEmpty()) continue;
        widest = std::max<int>(widest, int(fields.size()));
        gridText += fields.join(u'\t') + u'\r';
    }
    if (gridText.endsWith(u'\r')) gridText.chop(1);
    tavFG->Clip(gridText, groups + 1, widest + 1);
}

template <class F>
void frmImportFree::EditLines(F&& change) {
    QStringList lines = Text().split(QStringLiteral("\r\n"));
    for (QString& line : lines) change(line);
    SetText(lines.join(QStringLiteral("\r\n")));
}

void frmImportFree::cmdAddPref_Click() {
    const QString prefix = txtPref->text() + SeparatorText(true);
    EditLines([&](QString& line) {
        if (!line.isEmpty()) line = prefix + line;
    });
}

void frmImportFree::cmdNum_Click() {
    qint32 number = 1;
    if (!Servis::IsLongText(txtNum->text().trimmed(), number, true)) number = 1;
    qint64 next = number;
    const QString sep = SeparatorText(true);
    EditLines([&](QString& line) {
        if (line.size() > 3) line = QString::number(next++) + sep + line;
    });
}

void frmImportFree::cmdOK_Click() {
    if (tavFG->IsLatLon() && !Servis::ChooseWGSCoordSystem()) return;
    const std::shared_ptr<tavPolygon> pol = tavFG->Polygon();
    if (!pol) return;  // the grid has told why
    if (pol->objTochki->Count() > 0) {
        controls::mainWindow().AddUndo(1, 21);
        controls::mainWindow().AddToPolAll(*pol);
    }
    closingAfterOK_ = true;
    close();
    closingAfterOK_ = false;
}

void frmImportFree::cmdCancel_Click() { close(); }
void frmImportFree::mnuFileExit_Click() { close(); }

void frmImportFree::reject() { close(); }

void frmImportFree::closeEvent(QCloseEvent* event) {
    if (Form_Unload()) {
        event->accept();
        done(QDialog::Rejected);
    } else {
        event->ignore();
    }
}

bool frmImportFree::Form_Unload() {
    bool close = true;
    if (!Text().trimmed().isEmpty() && !closingAfterOK_)
        close = platform::MsgBox(QStringLiteral("Закрыть окно?"), platform::vbYesNo + platform::vbQuestion) == platform::vbYes;
    WriteTemplates();
    if (close) activated_ = false;
    return close;
}

void frmImportFree::WriteTemplates() {
    for (int i = 0; i < 10; ++i) {
        if (templates_[i].isEmpty()) continue;
        tavXML::SaveSettingXML(kImportFreeSection, QStringLiteral("templ") + QString::number(i),
                               mnuTemplateLoad[i]->text() + u'\t' + templates_[i]);
    }
}

bool frmImportFree::ChooseFile() {
    platform::FileDialogRequest request;
    request.filters = {kImportFreeFilter};
    request.filterIndex = 1;
    const platform::FileDialogResult chosen = platform::ui().openFile(request);
    if (chosen.cancelled()) return false;
    path_ = chosen.files.first();
    return true;
}

void frmImportFree::mnuFileOpen_Click() {
    if (ChooseFile()) LoadFile();
}

void frmImportFree::LoadFile() {
    QStringList lines;
    Exchange::ReadTextFile(path_, &lines);
    loaded_ = lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    SetText(loaded_);
    setWindowTitle(QStringLiteral("Импорт координат - ") + path_);
}

void frmImportFree::WriteFile() {
    try {
        Exchange::WriteText(path_, Text() + QStringLiteral("\r\n"));
    } catch (const AppError& e) {
        platform::MsgBox(Servis::ErrorText(e));
    }
}

void frmImportFree::mnuFileSave_Click() {
    if (Text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Данные для сохранения отсутствуют"), platform::vbCritical);
        return;
    }
    if (!path_.isEmpty()) WriteFile();
    else mnuFileSaveAs_Click();
}

void frmImportFree::mnuFileSaveAs_Click() {
    if (Text().isEmpty()) {
        platform::MsgBox(QStringLiteral("Данные для сохранения отсутствуют"), platform::vbCritical);
        return;
    }
    platform::FileDialogRequest request;
    request.filters = {kImportFreeFilter};
    request.filterIndex = 1;
    if (!path_.isEmpty()) {
        request.initialDir = QFileInfo(path_).absolutePath();
        request.defaultName = QFileInfo(path_).fileName();
        request.defaultSuffix = QFileInfo(path_).suffix();
    }
    const platform::FileDialogResult chosen = platform::ui().saveFile(request);
    if (chosen.cancelled()) return;
    path_ = chosen.files.first();
    WriteFile();
    setWindowTitle(QStringLiteral("Импорт координат - ") + path_);
}

void frmImportFree::mnuFileCancel_Click() {
    if (platform::MsgBox(QStringLiteral("Отменить все внесенные изменения?"), platform::vbYesNo + platform::vbQuestion) ==
        platform::vbYes)
        SetText(loaded_);
}

void frmImportFree::SetTemplateCaption(int Index, const QString& caption) {
    mnuTemplateLoad[Index - 1]->setText(caption);
    mnuTemplateSave[Index - 1]->setText(caption);
}

void frmImportFree::mnuTemplateLoad_Click(int Index) {
    const QString& t = templates_[Index - 1];
    if (t.isEmpty()) return;
    cboRows->setCurrentIndex(t.at(0).unicode() - u'1');
    optSep[t.at(1).unicode() - u'0']->setChecked(true);
    FillGrid();
    tavFG->ColsData(t.mid(2));
}

void frmImportFree::mnuTemplateSave_Click(int Index) {
    const QString name =
        platform::InputBox(QStringLiteral("Введите имя шаблона"), QStringLiteral("Сохранить шаблон"), mnuTemplateSave[Index - 1]->text())
            .trimmed();
    if (name.isEmpty()) return;
    SetTemplateCaption(Index, name);
    templates_[Index - 1] = cboRows->currentText() + QString::number(SeparatorIndex()) + tavFG->ColsData();
}

#include "moc_frm_import_free.cpp"
