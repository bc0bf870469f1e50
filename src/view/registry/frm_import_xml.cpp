#include "view/registry/frm_import_xml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "common/error.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/modal.h"
#include "platform/ui.h"
#include "settings/setting_file.h"
#include "settings/setting_report.h"

namespace {

const QString kImportXMLSection = QStringLiteral("ImportXML");

// The parcel kinds of cboImportUchType and the numbers they store.
struct ImportXmlUchType {
    const char* caption;
    int number;
};
constexpr std::array<ImportXmlUchType, 4> kImportXmlUchTypes{{
    {"Уточняемый", 0},
    {"Измененный", 10},
    {"Прекр. сущ.", 15},
    {"(прочее)", 20},
}};

QString ImportXmlText(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

frmImportXML::frmImportXML(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImportXML"));
    setWindowTitle(ImportXmlText("Настройки импорта из XML"));
    auto box = [](QWidget* owner, QLayout* layout, const char* name, const char* caption, const char* tip) {
        auto* c = new QCheckBox(ImportXmlText(caption), owner);
        c->setObjectName(QLatin1String(name));
        if (tip) c->setToolTip(ImportXmlText(tip));
        layout->addWidget(c);
        return c;
    };
    auto frame = [this](const char* name, const char* caption) {
        auto* g = new QGroupBox(ImportXmlText(caption), this);
        g->setObjectName(QLatin1String(name));
        new QVBoxLayout(g);
        return g;
    };
    const char* xyTipExtract = "Меняет местами X и Y при импорте кадастровой выписки";
    const char* replaceTip =
        "Если опция установлена, данные проекта будут заменены значениями, импортируемыми из последнего XML-файла";

    fraEGRN = frame("fraEGRN", "Выписка из ЕГРН (кадастровая выписка)");
    QLayout* l = fraEGRN->layout();
    chkXtoYxml = box(fraEGRN, l, "chkXtoYxml", "Менять местами X и Y", xyTipExtract);
    chkImportXMLReplace = box(fraEGRN, l, "chkImportXMLReplace", "Заменять данные проекта данными импортируемой выписки", replaceTip);
    chkImportXMLParcelsSubs = box(fraEGRN, l, "chkImportXMLParcelsSubs", "Загружать части участков", nullptr);
    auto* uchRow = new QHBoxLayout;
    lblImportUchType = new QLabel(ImportXmlText("Тип участка"), fraEGRN);
    lblImportUchType->setObjectName(QStringLiteral("lblImportUchType"));
    cboImportUchType = new QComboBox(fraEGRN);
    cboImportUchType->setObjectName(QStringLiteral("cboImportUchType"));
    for (const auto& t : kImportXmlUchTypes) cboImportUchType->addItem(ImportXmlText(t.caption), t.number);
    uchRow->addWidget(lblImportUchType);
    uchRow->addWidget(cboImportUchType, 1);
    static_cast<QVBoxLayout*>(l)->addLayout(uchRow);

    fraKPT = frame("fraKPT", "КПТ");
    l = fraKPT->layout();
    chkXtoYxmlKPT = box(fraKPT, l, "chkXtoYxmlKPT", "Менять местами X и Y",
                        "Меняет местами X и Y при импорте кадастрового плана территории");
    chkImportXMLSmeg = box(fraKPT, l, "chkImportXMLSmeg", "Импортировать данные о правах из КПТ в список смежников", nullptr);
    chkImportXMLdoubleKN = box(fraKPT, l, "chkImportXMLdoubleKN",
                               "Загружать объекты, кадастровые номера которых уже есть в проекте",
                               "Если опция не установлена, в случае повтора кадастрового номера, контур объекта не будет загружен в проект");
    chkImportXMLVisibleOnly = box(fraKPT, l, "chkImportXMLVisibleOnly",
                                  "Импортировать только контуры, в пределах графического окна",
                                  "Охранные, территориальные зоны");
    chkImportXMLsax = box(fraKPT, l, "chkImportXMLsax", "Использовать альтернативный метод загрузки файлов большого объема",
                          "Работа опции возможна только при включенной опции импорта в пределах графического окна, для "
                          "уменьшения объема загрузки");
    fraKPTLoad = frame("fraKPTLoad", "Загружать:");
    QLayout* ll = fraKPTLoad->layout();
    chkImportXMLParcels = box(fraKPTLoad, ll, "chkImportXMLParcels", "Участки", "Земельные участки и их части");
    chkImportXMLtempory = box(fraKPTLoad, ll, "chkImportXMLtempory", "Временные, архивные и аннулированные",
                              "Участки со статусом: Временный, Снят с учета, Аннулированный");
    chkImportXMLRealty = box(fraKPTLoad, ll, "chkImportXMLRealty", "Объекты капитального строительства", "Здания, сооружения, ОНС");
    chkImportXMLBound = box(fraKPTLoad, ll, "chkImportXMLBound", "Границы",
                            "Границы населенных пунктов, муниципальных районов и т.п.");
    chkImportXMLSpecialZone = box(fraKPTLoad, ll, "chkImportXMLSpecialZone", "Охранные зоны",
                                  "Зоны с особыми условиями использования территорий");
    chkImportXMLTerritorialZone = box(fraKPTLoad, ll, "chkImportXMLTerritorialZone", "Территориальные зоны", "Территориальные зона");
    chkImportXMLoms = box(fraKPTLoad, ll, "chkImportXMLoms", "Пункты ОМС",
                          "Границы населенных пунктов, муниципальных районов и т.п.");
    l->addWidget(fraKPTLoad);
    static_cast<QVBoxLayout*>(l)->addStretch();

    fraEGRP = frame("fraEGRP", "ЕГРП");
    l = fraEGRP->layout();
    chkImportCertificationEGRP = box(fraEGRP, l, "chkImportCertificationEGRP", "Импортировать реквизиты выписки", nullptr);
    chkDeleteZeroEGRP = box(fraEGRP, l, "chkDeleteZeroEGRP", "Удалять незначащие нули из кадастрового номера", nullptr);
    chkImportDocumentEGPR = box(fraEGRP, l, "chkImportDocumentEGPR", "Импортировать сведения о правоустанавливающем документе", nullptr);

    fraMP = frame("fraMP", "Межевой, технический план, схема расположения на КПТ");
    l = fraMP->layout();
    chkXtoYxmlMP = box(fraMP, l, "chkXtoYxmlMP", "Менять местами X и Y", xyTipExtract);
    chkImportXMLReplaceTP = box(fraMP, l, "chkImportXMLReplaceTP", "Заменять данные проекта импортируемыми данными", replaceTip);

    fraCommon = frame("fraCommon", "Общие");
    l = fraCommon->layout();
    chkNameToNomerXml = box(fraCommon, l, "chkNameToNomerXml", "Присваивать номер точки в качестве имени при импорте", nullptr);
    chkAddElaborationXML = box(fraCommon, l, "chkAddElaborationXML", "Импортировать местоположение относительно ориентира",
                               "Если адрес в импортируемом файле установлен относительно ориентира, соответствующая фраза будет "
                               "добавлена к неформализованному описанию");
    chkVnutrToVnesh = box(fraCommon, l, "chkVnutrToVnesh", "Определять внешние контуры, указанные как внутренние",
                          "Если опция включена, в момент импорта программа будет пытаться определить некорректно указанные "
                          "внутренние контуры и менять их тип на внешние");
    chkImportVirtualKonturs = box(fraCommon, l, "chkImportVirtualKonturs", "Импортировать контуры без координат",
                                  "Если опция установлена и в файле есть только характеристики контура, он будет импортирован с "
                                  "произвольным списком координат.");

    cmdPrinat = new QPushButton(ImportXmlText("Импорт"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setDefault(true);
    cmdClose = new QPushButton(ImportXmlText("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(fraEGRN, 0, 0);
    grid->addWidget(fraEGRP, 1, 0);
    grid->addWidget(fraMP, 2, 0);
    grid->addWidget(fraCommon, 3, 0);
    grid->addWidget(fraKPT, 0, 1, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrinat);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 4, 0, 1, 2);

    connect(cmdPrinat, &QPushButton::clicked, this, [this] { cmdPrinat_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(chkImportXMLParcels, &QCheckBox::clicked, this, [this] { chkImportXMLParcels_Click(); });
    Form_Load();
}

bool frmImportXML::ShowImportXML(QWidget* parent) {
    frmImportXML dialog(parent);
    controls::ShowModal(dialog);
    return dialog.blnOk;
}

namespace {

// The key-backed boxes with their defaults, in the order they are stored. The zone boxes' default
// is the older key "ImportXMLZone" (only ever read).
struct ImportXmlKey {
    const char* key;
    QCheckBox* frmImportXML::*box;
    const char* defaultValue;  // null: the value of "ImportXMLZone"
};
const std::array<ImportXmlKey, 18> kImportXmlKeys{{
    {"ImportXMLdoubleKN", &frmImportXML::chkImportXMLdoubleKN, "1"},
    {"ImportXMLReplace", &frmImportXML::chkImportXMLReplace, "0"},
    {"ImportXMLVisibleOnly", &frmImportXML::chkImportXMLVisibleOnly, "0"},
    {"ImportXMLSmeg", &frmImportXML::chkImportXMLSmeg, "1"},
    {"ImportXMLParcels", &frmImportXML::chkImportXMLParcels, "1"},
    {"ImportXMLtempory", &frmImportXML::chkImportXMLtempory, "1"},
    {"ImportXMLParcelsSubs", &frmImportXML::chkImportXMLParcelsSubs, "1"},
    {"ImportXMLRealty", &frmImportXML::chkImportXMLRealty, "1"},
    {"ImportXMLBound", &frmImportXML::chkImportXMLBound, "1"},
    {"ImportXMLSpecialZone", &frmImportXML::chkImportXMLSpecialZone, nullptr},
    {"ImportXMLTerritorialZone", &frmImportXML::chkImportXMLTerritorialZone, nullptr},
    {"ImportXMLsax", &frmImportXML::chkImportXMLsax, "1"},
    {"ImportXMLoms", &frmImportXML::chkImportXMLoms, "1"},
    {"ImportCertificationEGRP", &frmImportXML::chkImportCertificationEGRP, "1"},
    {"DeleteZeroEGRP", &frmImportXML::chkDeleteZeroEGRP, "0"},
    {"ImportDocumentEGPR", &frmImportXML::chkImportDocumentEGPR, "1"},
    {"ImportVirtualKonturs", &frmImportXML::chkImportVirtualKonturs, "0"},
    {"ImportXMLReplaceTP", &frmImportXML::chkImportXMLReplaceTP, "0"},
}};

// The six global-backed boxes.
struct ImportXmlGlobal {
    QCheckBox* frmImportXML::*box;
    bool SettingsGlobals::*value;
};
const std::array<ImportXmlGlobal, 6> kImportXmlGlobals{{
    {&frmImportXML::chkXtoYxml, &SettingsGlobals::blnXtoYxml},
    {&frmImportXML::chkXtoYxmlKPT, &SettingsGlobals::blnXtoYxmlKPT},
    {&frmImportXML::chkXtoYxmlMP, &SettingsGlobals::blnXtoYxmlMP},
    {&frmImportXML::chkNameToNomerXml, &SettingsGlobals::blnNameToNomerXml},
    {&frmImportXML::chkAddElaborationXML, &SettingsGlobals::blnAddElaborationXML},
    {&frmImportXML::chkVnutrToVnesh, &SettingsGlobals::blnVnutrToVnesh},
}};

}  // namespace

void frmImportXML::Form_Load() {
    blnOk = false;
    Servis::ScaleForm(this, true);
    auto& g = Servis::settings();
    for (const auto& b : kImportXmlGlobals) (this->*b.box)->setChecked(g.*b.value);
    // One read of the file for all keys.
    const tavXML::XmlNode section = tavXML::GetSection(kImportXMLSection);
    const QString zone = tavXML::GetAttr(section, QStringLiteral("ImportXMLZone"), QStringLiteral("1"));
    for (const auto& k : kImportXmlKeys) {
        const QString value = tavXML::GetAttr(section, QLatin1String(k.key), k.defaultValue ? QString::fromLatin1(k.defaultValue) : zone);
        (this->*k.box)->setChecked(value.trimmed().toInt() != 0);
        if (k.box == &frmImportXML::chkImportXMLParcels) chkImportXMLParcels_Click();
    }
    const int uch = tavXML::GetAttr(section, QStringLiteral("ImportUchType"), QStringLiteral("0")).trimmed().toInt();
    const int index = UchTypeIndex(uch);
    cboImportUchType->setCurrentIndex(index > 0 ? index - 1 : 0);
    if (Servis::view().ViewScale == 0) chkImportXMLVisibleOnly->setEnabled(false);
}

void frmImportXML::chkImportXMLParcels_Click() {
    const bool on = chkImportXMLParcels->isChecked();
    chkImportXMLtempory->setEnabled(on);
    chkImportXMLParcelsSubs->setEnabled(on);
}

int frmImportXML::UchTypeNumber() const {
    const int i = cboImportUchType->currentIndex();
    return i < 0 ? 0 : cboImportUchType->itemData(i).toInt();
}

int frmImportXML::UchTypeIndex(int number) const {
    for (int i = 0; i < cboImportUchType->count(); ++i)
        if (cboImportUchType->itemData(i).toInt() == number) return i + 1;
    return 0;
}

void frmImportXML::cmdPrinat_Click() {
    // All keys in one save; the globals and blnOk only once it succeeded.
    tavXML::SettingWriteReport report(tavXML::SettingWriteReport::Mode::Quiet);
    bool saved = false;
    try {
        tavXML::XmlDocument doc;
        if (tavXML::LoadSettingFile(doc)) {
            const tavXML::XmlNode section = tavXML::GetOrAddSection(tavXML::GetSettingRoot(doc), kImportXMLSection);
            for (const auto& k : kImportXmlKeys) {
                tavXML::SetAttrRaw(section, QLatin1String(k.key), (this->*k.box)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
                if (k.box == &frmImportXML::chkImportDocumentEGPR)
                    tavXML::SetAttrRaw(section, QStringLiteral("ImportUchType"), QString::number(UchTypeNumber()));
            }
            saved = tavXML::SaveSettingFile(doc);
        }
    } catch (const AppError& e) {
        tavXML::ReportSettingWriteFailure(e.description());
    }
    if (!saved) {
        const QString reason = report.failures().isEmpty() ? Servis::ErrorDescription(75) : report.Text();
        platform::MsgBox(Servis::ErrorText(75, reason), platform::vbOKOnly);
        return;
    }
    auto& g = Servis::settings();
    for (const auto& b : kImportXmlGlobals) g.*b.value = (this->*b.box)->isChecked();
    blnOk = true;
    accept();
}

void frmImportXML::cmdClose_Click() { reject(); }

#include "moc_frm_import_xml.cpp"
