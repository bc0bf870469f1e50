#include "view/exchange/frm_import_free.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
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
#include <QScrollBar>
#include <QStringDecoder>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>

#include "common/error.h"
#include "common/numbers.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/grid/grid_model.h"
#include "controls/grid/grid_points.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "exchange/exchange_text.h"
#include "model/polygon/polygon.h"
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

// The position of the count-th LF from `from` on; -1 when the text has fewer.
template <class Text>
qsizetype ImportFreeLineEnd(const Text& text, qsizetype from, qsizetype count) {
    qsizetype at = from - 1;
    for (qsizetype k = 0; k < count; ++k) {
        at = text.indexOf('\n', at + 1);
        if (at < 0) return -1;
    }
    return at;
}

// Whether UTF-8 bytes hold more than blanks, decoded a block at a time (never the whole at once).
bool ImportFreeHasText(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    constexpr qsizetype kBlock = 1 << 16;
    for (qsizetype at = 0; at < bytes.size(); at += kBlock)
        if (!QString(decoder.decode(bytes.sliced(at, std::min(kBlock, bytes.size() - at)))).trimmed().isEmpty())
            return true;
    return false;
}

// The fields of one row of lines: each line trimmed and put after the separator, the row split at
// the separator again, each piece trimmed and the empty ones dropped (a run of separators counts
// as one). Without a separator the row's lines run together as one field. The fields are views of
// row, a buffer the caller keeps.
void ImportFreeRowFields(const QStringView* lines, qsizetype count, const QString& sep, QString& row,
                         QList<QStringView>& fields) {
    row.resize(0);
    for (qsizetype k = 0; k < count; ++k) {
        row += sep;
        row += lines[k].trimmed();
    }
    fields.clear();
    if (sep.isEmpty()) {
        const QStringView field = QStringView(row).trimmed();
        if (!field.isEmpty()) fields << field;
        return;
    }
    for (qsizetype from = 0;;) {
        const qsizetype at = row.indexOf(sep, from, Qt::CaseInsensitive);
        const QStringView field = QStringView(row).sliced(from, (at < 0 ? row.size() : at) - from).trimmed();
        if (!field.isEmpty()) fields << field;
        if (at < 0) break;
        from = at + sep.size();
    }
}

}  // namespace

frmImportFree::frmImportFree(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImportFree"));
    setWindowTitle(QStringLiteral("Импорт координат из произвольного файла"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("mnuFile"));
    const auto item = [](QMenu* m, const QString& name, const QString& caption) {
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
    // Scrolled to its end, the text box or the grid shows the next part of a long text.
    for (QScrollBar* bar : {txtFile->verticalScrollBar(), tavFG->fg()->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
            if (!showing_ && value > 0 && value == bar->maximum()) ShowMore();
        });
    connect(cboRows, &QComboBox::currentIndexChanged, this, [this] { cboRows_Click(); });
    connect(cmdAddPref, &QPushButton::clicked, this, &frmImportFree::cmdAddPref_Click);
    connect(cmdNum, &QPushButton::clicked, this, &frmImportFree::cmdNum_Click);
    connect(cmdOK, &QPushButton::clicked, this, [this] { Servis::RunCommand([this] { cmdOK_Click(); }); });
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

QString frmImportFree::Text() const {
    QString text = txtFile->toPlainText();
    if (restAt_ >= 0) {
        text += u'\n';
        text += QString::fromUtf8(QByteArrayView(rest_).sliced(restAt_));
    }
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

void frmImportFree::SetText(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    ShowText(plain.toUtf8());
}

void frmImportFree::ShowText(const QByteArray& plain) {
    const qsizetype end = ImportFreeLineEnd(plain, 0, kShownLines);
    if (end < 0) {
        rest_.clear();
        restAt_ = -1;
        txtFile->setPlainText(QString::fromUtf8(plain));
        return;
    }
    rest_ = plain;  // shared, not copied
    restAt_ = end + 1;
    txtFile->setPlainText(QString::fromUtf8(QByteArrayView(plain).first(end)));
}

bool frmImportFree::ShowMore(qsizetype lines) {
    if (restAt_ < 0 || showing_) return false;
    const qsizetype end = ImportFreeLineEnd(rest_, restAt_, lines);
    QString part = QStringLiteral("\n");
    part += QString::fromUtf8(QByteArrayView(rest_).sliced(restAt_, (end < 0 ? rest_.size() : end) - restAt_));
    if (end < 0) {
        rest_.clear();
        restAt_ = -1;
    } else {
        restAt_ = end + 1;
    }
    showing_ = true;
    QScrollBar* gridBar = tavFG->fg()->verticalScrollBar();
    const int gridAt = gridBar->value();
    // What was only shown is no edit: an undo must not take it back out of the text.
    QTextDocument* doc = txtFile->document();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(part);
    doc->setUndoRedoEnabled(true);
    gridBar->setValue(gridAt);
    showing_ = false;
    return true;
}

bool frmImportFree::HasText() const {
    return !txtFile->toPlainText().trimmed().isEmpty() ||
           (restAt_ >= 0 && ImportFreeHasText(QByteArrayView(rest_).sliced(restAt_)));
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

// Splits what the text box shows; the rest waits for OK.
void frmImportFree::FillGrid() {
    const bool showing = showing_;
    showing_ = true;
    tavFG->Clear();
    const int n = cboRows->currentIndex() + 1;
    const QString sep = SeparatorText(false);
    const QString shown = txtFile->toPlainText();
    const QList<QStringView> lines = QStringView(shown).split(u'\n');
    if (lines.size() <= 1 && restAt_ < 0) {
        tavFG->Clip(QString(), 1, 1);
        showing_ = showing;
        return;
    }
    QString gridText, row;
    QList<QStringView> fields;
    int groups = 0, widest = 0;
    for (qsizetype s = 0; s < lines.size(); s += n) {
        ++groups;
        ImportFreeRowFields(lines.constData() + s, std::min<qsizetype>(n, lines.size() - s), sep, row, fields);
        if (fields.isEmpty()) continue;
        widest = std::max<int>(widest, int(fields.size()));
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0) gridText += u'\t';
            gridText += fields[i];
        }
        gridText += u'\r';
    }
    if (gridText.endsWith(u'\r')) gridText.chop(1);
    tavFG->Clip(gridText, groups + 1, widest + 1);
    showing_ = showing;
}

template <class F>
void frmImportFree::EditLines(F&& change) {
    QString text = txtFile->toPlainText();
    if (restAt_ >= 0) {
        text += u'\n';
        text += QString::fromUtf8(QByteArrayView(rest_).sliced(restAt_));
    }
    QString edited, line;
    edited.reserve(text.size() + text.size() / 4);
    for (qsizetype from = 0;;) {
        const qsizetype at = text.indexOf(u'\n', from);
        line = QStringView(text).sliced(from, (at < 0 ? text.size() : at) - from).toString();
        change(line);
        edited += line;
        if (at < 0) break;
        edited += u'\n';
        from = at + 1;
    }
    text.clear();
    ShowText(edited.toUtf8());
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
    const std::shared_ptr<tavPolygon> pol = ReadPoints();
    if (!pol) return;  // the grid has told why
    if (pol->objTochki->Count() > 0) {
        controls::mainWindow().AddUndo(1, 21);
        // The points were made here for the pool and nobody else holds them: they go in themselves.
        controls::mainWindow().TakeIntoPolAll(*pol);
    }
    closingAfterOK_ = true;
    close();
    closingAfterOK_ = false;
}

// The grid's rows, then the rows of the rest under the grid's column roles.
std::shared_ptr<tavPolygon> frmImportFree::ReadPoints() {
    const int n = cboRows->currentIndex() + 1;
    // The rest starts a group of its own: the lines completing the last shown group are shown first.
    const int odd = txtFile->blockCount() % n;
    if (restAt_ >= 0 && odd > 0) ShowMore(n - odd);
    if (restAt_ < 0) return tavFG->Polygon();
    try {
        GridRowPoints reader(*tavFG->model());
        reader.AddRows(*tavFG->model());
        const QString sep = SeparatorText(false);
        QString row, text;
        QList<QStringView> fields;
        std::array<QStringView, 5> lines;
        std::array<qsizetype, 5> starts, ends;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        for (qsizetype from = restAt_; from >= 0;) {
            int k = 0;
            for (; k < n && from >= 0; ++k) {
                const qsizetype at = rest_.indexOf('\n', from);
                starts[k] = from;
                ends[k] = at < 0 ? rest_.size() : at;
                from = at < 0 ? -1 : at + 1;
            }
            // The group's lines decoded into one buffer kept from row to row.
            text.resize(decoder.requiredSpace(ends[k - 1] - starts[0]));
            QChar* out = text.data();
            for (int i = 0; i < k; ++i) {
                QChar* const lineAt = out;
                out = decoder.appendToBuffer(out, QByteArrayView(rest_).sliced(starts[i], ends[i] - starts[i]));
                lines[i] = QStringView(lineAt, out);
            }
            ImportFreeRowFields(lines.data(), k, sep, row, fields);
            reader.AddRow(fields.constData(), fields.size());
        }
        return reader.Contour();
    } catch (const AppError& e) {
        Servis::ShowError(e, QStringLiteral("Ошибка: (FPol)"));
        return nullptr;
    }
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
    if (!closingAfterOK_ && HasText())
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
    // An archive or any other binary file would split into rows of rubbish: it is refused, and
    // the window keeps what it shows.
    if (!Exchange::IsTextFile(path_)) {
        platform::MsgBox(QStringLiteral("Файл '") + QDir::toNativeSeparators(path_) +
                             QStringLiteral("' не является текстовым (это архив, рисунок или документ).\r"
                                            "Координаты загружаются из текстового файла (TXT, CSV и т. п.)."),
                         platform::vbExclamation);
        return;
    }
    // Read a line at a time into one text: the file's lines, each ending at LF.
    Exchange::TextFileLines file(path_);
    QByteArray text;
    QString line;
    text.reserve(qsizetype(file.Size()));
    while (file.Next(line)) {
        text += line.toUtf8();
        text += '\n';
    }
    loaded_ = text;
    ShowText(loaded_);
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
        ShowText(loaded_);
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
