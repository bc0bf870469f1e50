#include "view/records/frm_kladr.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/dictionaries.h"
#include "common/numbers.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "view/records/frm_address.h"
#include "view/records/frm_kladr_edit.h"

namespace {

// Places in twips (left, top, width, height), at 15 twips a pixel.
QRect KladrTwips(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }

struct KladrLevelControls {
    const char* label;
    const char* caption;
    const char* find;
    const char* list;
    int labelL, labelT, l, t, w, h;
};

const KladrLevelControls kKladrLevels[frmKLADR::kLevels] = {
    {"Label1", "Регион", "txtRegionFind", "DBCombo1", 90, 90, 45, 360, 2580, 3408},
    {"Label2", "Район", "txtDistrictFind", "DBCombo2", 2835, 90, 2745, 360, 2580, 3495},
    {"Label3", "Город", "txtCityFind", "DBCombo3", 5490, 90, 5445, 360, 2580, 3495},
    {"Label4", "Нас.пункт", "txtLocalityFind", "DBCombo4", 8190, 90, 8145, 360, 2580, 3495},
    {"Label5", "Улица", "txtStreetFind", "DBCombo5", 90, 3960, 45, 4230, 2580, 3408},
    {"Label6", "Дом", "txtLevel1Find", "DBCombo6", 2790, 3960, 2745, 4230, 3975, 3408},
};

// A handler's failure: its description alone, then the handler ends.
void KladrTrap(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

bool KladrDigits(const QString& s) {
    qint32 v = 0;
    return !s.isEmpty() && Servis::IsLongText(s, v, true);
}

}  // namespace

frmKLADR::frmKLADR(frmAddress* editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName(QStringLiteral("frmKLADR"));
    setWindowTitle(QStringLiteral("КЛАДР"));
    buildControls();
}

frmKLADR::~frmKLADR() = default;

void frmKLADR::buildControls() {
    setFixedSize(10860 / 15, 7848 / 15);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    for (int i = 0; i < kLevels; ++i) {
        const KladrLevelControls& c = kKladrLevels[i];
        auto* label = new QLabel(QString::fromUtf8(c.caption), this);
        label->setObjectName(QString::fromLatin1(c.label));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(KladrTwips(c.labelL, c.labelT, 1185, 240));
        txtFind[i] = new QLineEdit(this);
        txtFind[i]->setObjectName(QString::fromLatin1(c.find));
        txtFind[i]->setGeometry(KladrTwips(c.l, c.t, c.w, 330));
        txtFind[i]->setPlaceholderText(QStringLiteral("поиск"));
        DBCombo[i] = new QListWidget(this);
        DBCombo[i]->setObjectName(QString::fromLatin1(c.list));
        DBCombo[i]->setGeometry(KladrTwips(c.l, c.t + 330, c.w, c.h - 330));
        connect(txtFind[i], &QLineEdit::textChanged, this, [this, i] { KladrTrap([&] { Search(i); }); });
        connect(DBCombo[i], &QListWidget::currentRowChanged, this, [this, i](int row) {
            if (!filling_ && row >= 0) DBCombo_Click(i, row);
        });
    }
    const auto button = [this](const char* name, const char* caption, QRect r) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setGeometry(r);
        return b;
    };
    cmdSetKLADR = button("cmdSetKLADR", "Настройка КЛАДР", KladrTwips(6930, 3960, 3840, 600));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(KladrTwips(6936, 4644, 3792, 1896));
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus->setWordWrap(true);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdPrinatAddress = button("cmdPrinatAddress", "Принять адрес", KladrTwips(6930, 6660, 1860, 510));
    cmdPrinatCods = button("cmdPrinatCods", "Принять коды", KladrTwips(8865, 6660, 1860, 510));
    cmdClose = button("cmdClose", "Закрыть", KladrTwips(6930, 7260, 3840, 465));
    connect(cmdSetKLADR, &QPushButton::clicked, this, [this] { cmdSetKLADR_Click(); });
    connect(cmdPrinatAddress, &QPushButton::clicked, this, [this] { cmdPrinatAddress_Click(); });
    connect(cmdPrinatCods, &QPushButton::clicked, this, [this] { cmdPrinatCods_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

int frmKLADR::Show() {
    Form_Load();
    Form_Activate();
    const int result = controls::ShowModal(*this);
    CloseDB();
    return result;
}

bool frmKLADR::Form_Load() {
    Servis::ScaleForm(this);
    parts_ = Kladr::Parts();
    bool ok = true;
    KladrTrap([&] {
        ok = false;
        OpenDB();
        if (results_[0].Count() == 0) {
            platform::MsgBox(QStringLiteral("База данных КЛАДР не заполенена. Необходима настройка."));
            cmdSetKLADR_Click();
        }
        ok = true;
    });
    blnActive = false;
    return ok;
}

void frmKLADR::OpenDB() {
    db_.Open(Kladr::Database::DefaultPath());
    results_[0] = db_.List(Kladr::Level::Region, parts_);
    Fill(0);
}

void frmKLADR::CloseDB() {
    db_.Close();
    for (int i = 0; i < kLevels; ++i) {
        results_[i] = Kladr::Result();
        Fill(i);
    }
}

void frmKLADR::Fill(int level) {
    filling_ = true;
    QListWidget* list = DBCombo[level];
    list->clear();
    int current = -1;
    for (const Kladr::Row& r : results_[level].rows) {
        list->addItem(level == 5 ? r.NAME : r.FULLNAME());
        if (chosen_[level] && chosen_[level]->CODE == r.CODE && current < 0) current = list->count() - 1;
    }
    list->setCurrentRow(current);
    filling_ = false;
}

bool frmKLADR::AnyChosenAbove(int level) const {
    for (int i = 0; i < level; ++i)
        if (chosen_[i]) return true;
    return false;
}

void frmKLADR::DBCombo_Click(int level, int row) {
    KladrTrap([&] {
        if (row < 0 || row >= results_[level].Count()) return;
        chosen_[level] = results_[level].rows[size_t(row)];
        Step(level);
    });
}

void frmKLADR::ChooseCode(int level, const QString& code) {
    const Kladr::Row* r = results_[level].Find(code);
    if (r) chosen_[level] = *r;
    else chosen_[level].reset();
    Fill(level);
    Step(level);
}

// A choice's step: the level's part from the chosen code; then the next level's choice is
// cleared, its step runs and its list reloads, so every level below is reset, the lowest first.
void frmKLADR::Step(int level) {
    const QString code = chosen_[level] ? chosen_[level]->CODE : QString();
    switch (level) {
    case 0:
        if (!KladrDigits(code.left(2)) || code.left(2).size() < 2) return;
        parts_.R = code.left(2);
        break;
    case 1: parts_.D = chosen_[1] ? code.mid(2, 3) : QStringLiteral("000"); break;
    case 2: parts_.G = chosen_[2] ? code.mid(5, 3) : QStringLiteral("000"); break;
    case 3: parts_.P = chosen_[3] ? code.mid(8, 3) : QStringLiteral("000"); break;
    case 4: parts_.U = chosen_[4] ? code.mid(11, 4) : QStringLiteral("0000"); break;
    default: ShowStatus(); return;
    }
    chosen_[level + 1].reset();
    Step(level + 1);
    Load(level + 1);
    if (level == 2) ShowStatus();
}

void frmKLADR::Load(int level) {
    static const Kladr::Level levels[] = {Kladr::Level::Region, Kladr::Level::District, Kladr::Level::City,
                                          Kladr::Level::Locality, Kladr::Level::Street, Kladr::Level::House};
    chosen_[level].reset();
    results_[level] = AnyChosenAbove(level) ? db_.List(levels[level], parts_) : Kladr::Result();
    Fill(level);
}

void frmKLADR::Search(int level) {
    static const Kladr::Level levels[] = {Kladr::Level::Region, Kladr::Level::District, Kladr::Level::City,
                                          Kladr::Level::Locality, Kladr::Level::Street, Kladr::Level::House};
    // The street and house searches run once anything down to the street is chosen.
    const bool runs = level == 0 || AnyChosenAbove(level >= 4 ? 5 : level);
    if (!runs || !db_.IsOpen()) return;
    results_[level] = db_.List(levels[level], parts_, txtFind[level]->text());
    Fill(level);
}

void frmKLADR::ReadLevelItem(int level, QString& text, QString& okato, QString& code, QString& index, QString* name,
                             QString* type) const {
    if (!chosen_[level]) throw AppError(91, QStringLiteral("Не выбран уровень"));
    const Kladr::Row& r = *chosen_[level];
    if (type) *type = r.SOCR;
    if (name) *name = r.NAME;
    if (!text.isEmpty()) text += u'\r';
    text += r.SOCR + u' ' + r.NAME;
    if (r.OCATD) okato = *r.OCATD;
    code = r.CODE;
    if (r.INDEX) index = *r.INDEX;
}

void frmKLADR::ShowStatus() {
    QString text;
    strOKATO_.clear();
    strCode_.clear();
    strIndex_.clear();
    for (int i = 0; i < kLevels; ++i)
        if (chosen_[i]) ReadLevelItem(i, text, strOKATO_, strCode_, strIndex_);
    strStatus_ = text + QStringLiteral("\r\rОКАТО: ") + strOKATO_ + QStringLiteral("\rКЛАДР: ") + strCode_ +
                 QStringLiteral("\rИндекс: ") + strIndex_;
    QString shown = strStatus_;
    shown.replace(u'\r', u'\n');
    lblStatus->setText(shown);
}

void frmKLADR::cmdPrinatCods_Click() {
    KladrTrap([&] {
        if (!editor_) return;
        editor_->txtOKATO->setText(strOKATO_);
        editor_->txtKLADR->setText(strCode_);
        editor_->txtPostal->setText(strIndex_);
    });
}

void frmKLADR::cmdPrinatAddress_Click() {
    KladrTrap([&] {
        if (!editor_) return;
        QString text, okato, code, index, name, type;
        if (chosen_[0]) {
            ReadLevelItem(0, text, okato, code, index);
            qint32 row = 0;
            bool notFound = true;
            tavXSD::CodeToText(tavXSD::dicts().dicRegions, code.left(2), &row, &notFound);
            Servis::SetComboIndex(editor_->cboRegionKod, notFound ? 0 : row);
        }
        const int boxes[] = {frmAddress::District, frmAddress::City, frmAddress::Locality, frmAddress::Street};
        for (int i = 0; i < 4; ++i) {
            const int box = boxes[i];
            if (chosen_[i + 1]) {
                ReadLevelItem(i + 1, text, okato, code, index, &name, &type);
                editor_->cboType[box]->setEditText(type);
                editor_->txtName[box]->setText(name);
            } else {
                editor_->txtName[box]->setText(QString());
            }
        }
    });
}

void frmKLADR::cmdSetKLADR_Click() {
    KladrTrap([&] {
        frmKladrEdit edit(this, this);
        edit.Show();
        if (edit.blnReSet) OpenDB();
    });
    if (!blnActive && isVisible()) Form_Activate();
}

// The preset from the editor's classifier code, else from its region and names.
void frmKLADR::Form_Activate() {
    if (blnActive || !editor_) return;
    try {
        const QString K = editor_->txtKLADR->text();
        if (!K.isEmpty()) {
            if (K.size() >= 13 && db_.IsOpen() && results_[0].Count() > 0) {
                ChooseCode(0, K.left(2) + QStringLiteral("00000000000"));
                if (results_[1].Count() > 0 && K.mid(2, 3) != QStringLiteral("000")) ChooseCode(1, K.left(5) + QStringLiteral("00000000"));
                const QString rr = K.left(2);
                if (results_[2].Count() > 0 && (K.mid(5, 3) != QStringLiteral("000") || rr == QStringLiteral("77") ||
                                                rr == QStringLiteral("78") || rr == QStringLiteral("99")))
                    ChooseCode(2, K.left(8) + QStringLiteral("00000"));
                if (results_[3].Count() > 0 && K.mid(8, 3) != QStringLiteral("000")) ChooseCode(3, K.left(11) + QStringLiteral("00"));
                if (K.size() >= 17 && K.mid(11, 4) != QStringLiteral("0000") && results_[4].Count() > 0)
                    ChooseCode(4, K.left(15) + QStringLiteral("00"));
                if (K.size() == 19 && K.mid(15, 4) != QStringLiteral("0000") && results_[5].Count() > 0) ChooseCode(5, K);
            }
        } else {
            if (!db_.IsOpen()) throw AppError(91, QStringLiteral("База данных КЛАДР не открыта"));
            if (results_[0].Count() > 0) {
                const int row = editor_->cboRegionKod->currentIndex();
                const Array2D& regions = tavXSD::dicts().dicRegions;
                if (regions.Has(row, 1)) ChooseCode(0, regions(row, 1) + QStringLiteral("00000000000"));
            }
            txtFind[1]->setText(editor_->txtName[frmAddress::District]->text());
            txtFind[2]->setText(editor_->txtName[frmAddress::City]->text());
            txtFind[3]->setText(editor_->txtName[frmAddress::Locality]->text());
            txtFind[4]->setText(editor_->txtName[frmAddress::Street]->text());
            txtFind[5]->setText(editor_->txtName[frmAddress::Level1]->text());
        }
        blnActive = true;
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

#include "moc_frm_kladr.cpp"
