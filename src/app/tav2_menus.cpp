// The main window's menu bar, toolbar, key combinations and its adaptation to the project type.
// Items are made disabled here; the part of the program that owns a command enables it as it
// installs its handler.

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "common/error.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "app/svg_icon.h"
#include "app/tav2.h"
#include "view/lists/tav2_lists.h"
#include "view/coordinates/frm_coord_systems_choose.h"
#include "view/reflists/frm_grid.h"
#include "view/settings/frm_servis.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "model/documents/doc_readiness.h"

namespace {

QString indexed(const QString& name, int index) { return name + u'(' + QString::number(index) + u')'; }

// Whether the widget is one a text is typed into (a read-only one included): a line, a text
// area, a number box or an editable list.
bool TypesText(const QWidget* w) {
    if (!w) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

// A toolbar picture: the button's short mark on a tinted square.
QIcon markIcon(const QString& mark, const QColor& tint) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(tint.darker(160));
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont f = p.font();
    f.setPixelSize(mark.size() > 2 ? 8 : 11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, mark);
    return QIcon(pm);
}

}  // namespace

QAction* TAV2::AddItem(QMenu* menu, const QString& name, const QString& caption, bool enabled) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setEnabled(enabled);
    items_.insert(name, a);
    return a;
}

QMenu* TAV2::AddMenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    menus_.insert(name, m);
    items_.insert(name, m->menuAction());
    return m;
}

QAction* TAV2::Menu(const QString& name) const { return items_.value(name); }
QMenu* TAV2::SubMenu(const QString& name) const { return menus_.value(name); }
QAction* TAV2::Button(const QString& key) const { return buttons_.value(key.toLower()); }

// The chooser's button opens the editor of the user's coordinate systems.
void TAV2::mnuVidWMSSK_Click() {
    Servis::RunCommand([this] {
        auto& g = Servis::settings();
        frmCoordSystemsChoose f(this);
        f.bytType = g.bytPKKconvertType;
        f.strCS = g.strPKKconvertCS;
        f.bytCZ = g.bytPKKconvertCZ;
        if (!f.Show()) return;
        g.bytPKKconvertType = f.bytType;
        g.strPKKconvertCS = f.strCS;
        g.bytPKKconvertCZ = f.bytCZ;
    });
}

void TAV2::ShowItem(const QString& name, bool visible) {
    if (QAction* a = Menu(name)) a->setVisible(visible);
    else if (QPushButton* b = PanelButton(name)) b->setVisible(visible);
}

void TAV2::EnableItem(const QString& name, bool enabled) {
    if (QAction* a = Menu(name)) a->setEnabled(enabled);
    else if (QPushButton* b = PanelButton(name)) b->setEnabled(enabled);
}

void TAV2::CaptionItem(const QString& name, const QString& caption) {
    if (QAction* a = Menu(name)) a->setText(caption);
}

void TAV2::BuildMenus() {
    // Файл
    QMenu* file = AddMenu(nullptr, QStringLiteral("mnuFile"), QStringLiteral("Файл"));
    AddItem(file, QStringLiteral("mnuFileNew"), QStringLiteral("Создать"), true)->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    AddItem(file, QStringLiteral("mnuFileOpen"), QStringLiteral("Открыть..."), true)->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    AddItem(file, QStringLiteral("mnuFileSave"), QStringLiteral("Сохранить"), true)->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    AddItem(file, QStringLiteral("mnuFileSaveAs"), QStringLiteral("Сохранить как..."), true);
    AddItem(file, QStringLiteral("mnuFileImport"), QStringLiteral("Импорт..."));
    file->addSeparator();
    AddItem(file, QStringLiteral("mnuFileToXML"), QStringLiteral("Экспорт в XML..."));
    // Exports for viewers, GIS, CAD and the mobile companion (tav2_launch_export_vector.cpp).
    QMenu* kml = AddMenu(file, QStringLiteral("mnuFileToKML"), QStringLiteral("Экспорт в Google (формат KML)..."));
    AddItem(kml, indexed(QStringLiteral("mnuFileToKML"), 0), QStringLiteral("Сохранить файл *.KML"));
    AddItem(kml, indexed(QStringLiteral("mnuFileToKML"), 1), QStringLiteral("Сохранить и запустить файл *.KML"));
    AddItem(file, QStringLiteral("mnuFileToGeoJson"), QStringLiteral("Экспорт в формат GeoJSON..."));
    AddItem(file, QStringLiteral("mnuFileToTV3M"), QStringLiteral("Экспорт в формат TV3M..."));
    AddItem(file, QStringLiteral("mnuFileToDXF"), QStringLiteral("Экспорт в формат DXF..."));
    AddItem(file, QStringLiteral("mnuFileToJPG"), QStringLiteral("Экспорт графического окна (JPG, BMP)..."));
    AddItem(file, QStringLiteral("mnuFileTo3D"), QStringLiteral("Экспорт в DXF (3D-модель объекта недвижимости)..."));
    AddItem(file, QStringLiteral("mnuFileToPan"), QStringLiteral("Экспорт в Панораму (формат MET)..."));
    AddItem(file, indexed(QStringLiteral("mnuFileToEGRZ"), 1), QStringLiteral("Экспорт в формат CSV, TXT, ТехноКад..."));
    AddItem(file, indexed(QStringLiteral("mnuFileToEGRZ"), 2), QStringLiteral("Экспорт в MapInfo (формат MID/MIF)..."));
    AddItem(file, indexed(QStringLiteral("mnuFileToEGRZ"), 3), QStringLiteral("Экспорт в формат QNT..."));
    AddItem(file, QStringLiteral("mnuExchange"), QStringLiteral("Прямое взаимодействие..."));
    file->addSeparator();
    AddItem(file, QStringLiteral("mnuFileToSign"), QStringLiteral("Подписать файлы с помощью ЭЦП..."));
    AddItem(file, QStringLiteral("mnuFileVerify"), QStringLiteral("Проверить ЭЦП файлов..."));
    AddItem(file, QStringLiteral("mnuFileXMLisValid"), QStringLiteral("Проверить XML-файл на соответствие схеме..."));
    file->addSeparator();
    AddItem(file, QStringLiteral("mnuFilePrint"), QStringLiteral("Печать..."), true)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    QAction* sep4 = file->addSeparator();
    sep4->setObjectName(QStringLiteral("mnuFileSeparator4"));
    sep4->setVisible(false);
    items_.insert(sep4->objectName(), sep4);
    for (int i = 0; i < RecentFileList::kSlots; ++i) {
        QAction* a = AddItem(file, indexed(QStringLiteral("mnuFileRecent"), i), QString::number(i + 1), true);
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, i] { mnuFileRecent_Click(i); });
    }
    file->addSeparator();
    AddItem(file, QStringLiteral("mnuFileExit"), QStringLiteral("Выход"), true);

    // Вид
    QMenu* vid = AddMenu(nullptr, QStringLiteral("mnuVid"), QStringLiteral("Вид"));
    AddItem(vid, QStringLiteral("mnuVidUndo"), QStringLiteral("Отменить"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    AddItem(vid, QStringLiteral("mnuVidRedo"), QStringLiteral("Восстановить"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Y")));
    vid->addSeparator();
    AddItem(vid, indexed(QStringLiteral("mnuVidAll"), 0), QStringLiteral("Показать всё"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    AddItem(vid, indexed(QStringLiteral("mnuVidAll"), 1), QStringLiteral("Показать все основые объекты"));
    AddItem(vid, QStringLiteral("mnuVidUvel"), QStringLiteral("Увеличить"))->setCheckable(true);
    AddItem(vid, QStringLiteral("mnuVidUmen"), QStringLiteral("Уменьшить"));
    AddItem(vid, QStringLiteral("mnuVidMove"), QStringLiteral("Переместить"))->setCheckable(true);
    vid->addSeparator();
    AddItem(vid, QStringLiteral("mnuVidVse"), QStringLiteral("Отображение всех контуров"))->setCheckable(true);
    AddItem(vid, QStringLiteral("mnuVidZalivka"), QStringLiteral("Заливка контуров"))->setCheckable(true);
    AddItem(vid, QStringLiteral("mnuVidIsNew"), QStringLiteral("Добавлять \"н\" к новым точкам на экране"))->setCheckable(true);
    AddItem(vid, QStringLiteral("mnuVidNewPoint"), QStringLiteral("Создать точку"))->setCheckable(true);
    vid->addSeparator();
    QMenu* wms = AddMenu(vid, QStringLiteral("mnuVidWMS"), QStringLiteral("Геопорталы"));
    AddItem(wms, QStringLiteral("mnuVidWMSsettings"), QStringLiteral("Настройка геопорталов..."), true);
    AddItem(wms, indexed(QStringLiteral("mnuVidTileMove"), 0), QStringLiteral("Сместить открытую карту"))->setCheckable(true);
    AddItem(wms, indexed(QStringLiteral("mnuVidTileMove"), 1), QStringLiteral("Убрать смещение открытой карты"));
    wms->addSeparator();
    QAction* pkk = AddItem(wms, QStringLiteral("mnuVidPKK"), QStringLiteral("Подключить публичную кадастровую карту"));
    pkk->setCheckable(true);
    pkk->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    QMenu* pkkLayers = AddMenu(wms, QStringLiteral("mnuVidPKKsettings0"), QStringLiteral("Настройка отображения ПКК"));
    for (const auto& [index, caption] : std::initializer_list<std::pair<int, const char*>>{
             {17, "Кадастровое деление"}, {21, "Участки"}, {25, "ОКС"}, {210, "Охранные зоны"},
             {215, "Территориальные зоны"}, {220, "Границы"}, {230, "Надписи"}})
        AddItem(pkkLayers, indexed(QStringLiteral("mnuVidPKKsettings"), index), QString::fromUtf8(caption), true)
            ->setCheckable(true);
    AddItem(wms, QStringLiteral("mnuVidPKKweb"), QStringLiteral("Перейти на сайт "));
    wms->addSeparator();
    QMenu* cache = AddMenu(wms, QStringLiteral("mnuVidWMScache0"), QStringLiteral("Хранение загруженных данных (кэш)"));
    for (const auto& [index, caption] : std::initializer_list<std::pair<int, const char*>>{
             {1, "Выбрать папку хранения загруженных данных (кэша)..."}, {5, "-"},
             {10, "Хранить кэш ПКК - никогда (загружать всегда с сервера)"}, {11, "Хранить кэш ПКК - сутки"},
             {17, "Хранить кэш ПКК - неделю"}, {40, "Хранить кэш ПКК - месяц"}, {375, "Хранить кэш ПКК - год"},
             {510, "Хранить кэш ПКК - постоянно (обновлять только вручную)"}, {600, "-"},
             {1000, "Удалить весь кэш ПКК"}, {1010, "Обновить данные ПКК в графическом окне"}}) {
        if (QString::fromUtf8(caption) == QStringLiteral("-")) {
            cache->addSeparator()->setObjectName(indexed(QStringLiteral("mnuVidWMScache"), index));
            continue;
        }
        QAction* item = AddItem(cache, indexed(QStringLiteral("mnuVidWMScache"), index), QString::fromUtf8(caption), true);
        if (index >= 10 && index <= 510) item->setCheckable(true);
        if (index == 1010) item->setShortcut(QKeySequence(Qt::Key_F5));
    }
    AddItem(wms, QStringLiteral("mnuVidWMSSK"), QStringLiteral("Выбрать систему координат..."), true);
    vid->addSeparator();
    QMenu* panels = AddMenu(vid, QStringLiteral("mnuVidPanels"), QStringLiteral("Панели"));
    QAction* pm = AddItem(panels, QStringLiteral("mnuVidPanelsMain"), QStringLiteral("Главная"), true);
    pm->setCheckable(true);
    pm->setShortcut(QKeySequence(QStringLiteral("Ctrl+F1")));
    QAction* po = AddItem(panels, QStringLiteral("mnuVidPanelsObr"), QStringLiteral("Обработка"), true);
    po->setCheckable(true);
    po->setShortcut(QKeySequence(QStringLiteral("Ctrl+F2")));
    connect(pm, &QAction::toggled, this, [this](bool on) {
        Button(QStringLiteral("PanelsMain"))->setChecked(on);
        Layout();
    });
    connect(po, &QAction::toggled, this, [this](bool on) {
        Button(QStringLiteral("PanelsObr"))->setChecked(on);
        Layout();
    });

    // Координаты
    QMenu* job = AddMenu(nullptr, QStringLiteral("mnuJob"), QStringLiteral("Координаты"));
    AddItem(job, QStringLiteral("mnuJobOpen"), QStringLiteral("Импорт координат..."));
    AddItem(job, QStringLiteral("mnuJobImportFree"), QStringLiteral("Импорт координат из произвольного файла..."));
    AddItem(job, QStringLiteral("mnuObrImportCAD"), QStringLiteral("Импорт из CAD"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    job->addSeparator();
    AddItem(job, QStringLiteral("mnuJobSave"), QStringLiteral("Экспорт координат..."));
    QAction* izmKoor = AddItem(job, QStringLiteral("mnuObrIzmKoor"), QStringLiteral("Изменение координат..."), true);
    izmKoor->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    connect(izmKoor, &QAction::triggered, this, [this] { mnuObrIzmKoor_Click(); });
    AddReportItems(job, QStringLiteral("mnuOtchetVed"));
    AddItem(job, QStringLiteral("mnuOtchetVedPodg"), QStringLiteral("Ведомость углов и длин линий активного контура"));
    AddItem(job, QStringLiteral("mnuOtchetVedPodgCredo"), QStringLiteral("Экспорт углов и длин линий в Credo"));
    BuildCoordMenuItems(job);

    // Инструменты
    QMenu* tools = AddMenu(nullptr, QStringLiteral("mnuTools"), QStringLiteral("Инструменты"));
    const QList<QPair<const char*, const char*>> toolItems = {
        {"mnuToolsSelect", "Выделить контур"},
        {"mnuToolsOGZ", "Измерить расстояние"},
        {"mnuToolsUgol", "Измерить угол"},
        {"mnuToolsCrossLine", "Создать точку на пересечение линий"},
        {"mnuToolsCrossPerp", "Создать проекцию точки на линию"},
        {"mnuToolsParallelogram", "Создать четвертую точку параллелограмма"},
        {"mnuToolsZasechka", "Создать точку линейной засечкой"},
        {"mnuToolsDomer", "Создать точку по промерам"},
        {"mnuToolsIzmLine", "Сдвинуть линию"},
        {"mnuToolsIzmTochka", "Сдвинуть точку"},
        {"mnuToolsIzmZon", "Охранная зона"},
        {"mnuToolsStyk", "Стыковка"},
        {"mnuToolsRazbivka", "Разбивка"},
        {"mnuToolsAbris", "Сформировать абрис"},
    };
    for (const auto& [name, caption] : toolItems)
        AddItem(tools, QString::fromLatin1(name), QString::fromUtf8(caption))->setCheckable(true);
    tools->addSeparator();
    BuildToolsMenuItems(tools);
    QMenu* servis = AddMenu(tools, QStringLiteral("mnuToolsServis"), QStringLiteral("Настройки"));
    AddItem(servis, indexed(QStringLiteral("mnuToolsServis"), 0), QStringLiteral("Изменить..."));
    servis->addSeparator();
    AddItem(servis, indexed(QStringLiteral("mnuToolsServis"), 2), QStringLiteral("Загрузить..."));
    AddItem(servis, indexed(QStringLiteral("mnuToolsServis"), 3), QStringLiteral("Сохранить..."));
    servis->addSeparator();
    AddItem(servis, indexed(QStringLiteral("mnuToolsServis"), 10), QStringLiteral("Сохранить резервную копию шаблонов..."));
    AddItem(servis, indexed(QStringLiteral("mnuToolsServis"), 11), QStringLiteral("Восстановить резервную копию шаблонов..."));
    AddItem(servis, indexed(QStringLiteral("mnuToolsServis"), 12), QStringLiteral("Восстановить шаблоны, загрузив с сервера"));

    // Document menus, one per project type; SetProjectType shows the right ones.
    QMenu* mp = AddMenu(nullptr, QStringLiteral("mnuMP"), QStringLiteral("Межевой план"));
    AddItem(mp, QStringLiteral("mnuMPtext"), QStringLiteral("Текстовая часть (полностью)"));
    AddReportItems(AddMenu(mp, QStringLiteral("mnuMPrazdel"), QStringLiteral("Разделы текстовой части")),
                   QStringLiteral("mnuMPrazdel"));
    AddItem(mp, indexed(QStringLiteral("mnuMPcherteg"), 0), QStringLiteral("Чертёж земельных участков и их частей"));
    AddItem(mp, indexed(QStringLiteral("mnuMPcherteg"), 1), QStringLiteral("Схема геодезических построений"));
    AddItem(mp, indexed(QStringLiteral("mnuMPcherteg"), 2), QStringLiteral("Схема расположения земельных участков"));
    AddReportItems(mp, QStringLiteral("mnuMPprotocol"));
    // The scheme of parcel layout on the cadastral plan of the territory: its registry XML.
    QMenu* shemaKPT = AddMenu(mp, QStringLiteral("mnuShemaKPT"), QStringLiteral("Схема расположения на КПТ"));
    AddItem(shemaKPT, QStringLiteral("mnuShemaKPTtext"), QStringLiteral("Текстовая часть"));
    AddReportItems(shemaKPT, QStringLiteral("mnuShemaParcels2"));
    AddItem(shemaKPT, QStringLiteral("mnuShemaKPTcherteg"), QStringLiteral("Графическая часть"));
    AddItem(shemaKPT, QStringLiteral("mnuShemaKPTxml"), QStringLiteral("Экспорт в XML.."), true);
    connect(Menu(QStringLiteral("mnuShemaKPTxml")), &QAction::triggered, this, [this] {
        if (Servis::NoDataForDoc(true, true, false)) return;
        if (Servis::project().strSchemaParcels.isEmpty()) {
            platform::MsgBox(QStringLiteral("Не заполнены параметры схемы расположения в данных проекта"), platform::vbOKOnly);
            return;
        }
        ShowSchemaParcelsXml();
    });
    mp->addSeparator();
    AddReportItems(mp, QStringLiteral("mnuMPsoprovod"));

    QMenu* tp = AddMenu(nullptr, QStringLiteral("mnuTP"), QStringLiteral("Технический план"));
    AddItem(tp, QStringLiteral("mnuTPtext"), QStringLiteral("Текстовая часть (полностью)"));
    QMenu* tpr = AddMenu(tp, QStringLiteral("mnuТPrazdel"), QStringLiteral("Разделы текстовой части"));
    AddReportItems(tpr, QStringLiteral("mnuТPrazdel"));
    AddItem(tp, indexed(QStringLiteral("mnuTPcherteg"), 0), QStringLiteral("Чертеж контура"));
    AddItem(tp, indexed(QStringLiteral("mnuTPcherteg"), 1), QStringLiteral("Схема геодезических построений"));
    AddItem(tp, indexed(QStringLiteral("mnuTPcherteg"), 2), QStringLiteral("Схема расположения на земельном участке"));
    AddItem(tp, indexed(QStringLiteral("mnuTPcherteg"), 4), QStringLiteral("План этажа"));
    QAction* tpSep = tp->addSeparator();
    tpSep->setObjectName(QStringLiteral("mnuTPseparator1"));
    items_.insert(tpSep->objectName(), tpSep);
    AddReportItems(tp, QStringLiteral("mnuTPother"), {0});
    QMenu* notice = AddMenu(tp, indexed(QStringLiteral("mnuTPother"), 1), QStringLiteral("Уведомление о строительстве"));
    AddReportItems(notice, QStringLiteral("mnuTPnotice"), {1, 2, 3});
    notice->addSeparator();
    AddReportItems(notice, QStringLiteral("mnuTPnotice"), {5, 6});

    QMenu* enk = AddMenu(nullptr, QStringLiteral("mnuTPenk"), QStringLiteral("Технический план ЕНК"));
    AddReportItems(enk, QStringLiteral("mnuTPtextENK"));
    AddReportItems(AddMenu(enk, QStringLiteral("mnuТPrazdelENK"), QStringLiteral("Разделы текстовой части")),
                   QStringLiteral("mnuТPrazdelENK"));
    AddReportItems(enk, QStringLiteral("mnuTPdeclarationENK"));
    AddItem(enk, indexed(QStringLiteral("mnuTPchertegENK"), 2), QStringLiteral("Схема расположения на земельном участке"));

    QMenu* ai = AddMenu(nullptr, QStringLiteral("mnuAI"), QStringLiteral("Акт обследования"));
    AddItem(ai, QStringLiteral("mnuAItext"), QStringLiteral("Текстовая часть..."));

    QMenu* pmMenu = AddMenu(nullptr, QStringLiteral("mnuPM"), QStringLiteral("Проект межевания"));
    AddItem(pmMenu, QStringLiteral("mnuPMtext"), QStringLiteral("Текстовая часть..."));
    AddReportItems(pmMenu, QStringLiteral("mnuPMrazdel"));
    AddItem(pmMenu, QStringLiteral("mnuPMplan"), QStringLiteral("Проектный план"));

    QMenu* kp = AddMenu(nullptr, QStringLiteral("mnuKP"), QStringLiteral("Карта (План)"));
    AddItem(kp, QStringLiteral("mnuKPtext"), QStringLiteral("Текстовая часть..."));
    AddReportItems(kp, QStringLiteral("mnuKPrazdel"));
    AddItem(kp, QStringLiteral("mnuKPplan"), QStringLiteral("План границ объекта"));

    QMenu* kkr = AddMenu(nullptr, QStringLiteral("mnuKKR"), QStringLiteral("Комплексные кадастровые работы"));
    AddReportItems(kkr, QStringLiteral("mnuKKR1"), {5});
    AddReportItems(AddMenu(kkr, indexed(QStringLiteral("mnuKKR1"), 8), QStringLiteral("Разделы текстовой части")),
                   QStringLiteral("mnuKKRtext"));
    AddItem(kkr, indexed(QStringLiteral("mnuKKR1"), 20), QStringLiteral("Графическая часть"));
    kkr->addSeparator()->setObjectName(indexed(QStringLiteral("mnuKKR1"), 21));
    AddReportItems(kkr, QStringLiteral("mnuKKR1"), {25});
    AddReportItems(AddMenu(kkr, indexed(QStringLiteral("mnuKKR1"), 28),
                           QStringLiteral("Разделы текстовой части (объекты без прав)")),
                   QStringLiteral("mnuKKRtextNo"));
    AddItem(kkr, indexed(QStringLiteral("mnuKKR1"), 40), QStringLiteral("Графическая часть (объекты без прав)"));

    QMenu* etc = AddMenu(nullptr, QStringLiteral("mnuOtchetEtc"), QStringLiteral("Прочие документы"));
    AddReportItems(etc, QStringLiteral("mnuOtchetEtcOG"), {0, 1});
    AddItem(etc, indexed(QStringLiteral("mnuOtchetEtcOG"), 2), QStringLiteral("Чертёж (Описание границ)"));
    etc->addSeparator()->setObjectName(indexed(QStringLiteral("mnuOtchetEtcOG"), 3));
    AddReportItems(etc, QStringLiteral("mnuOtchetEtcOG"), {4, 5});

    // Справка
    QMenu* help = AddMenu(nullptr, QStringLiteral("mnuHelp"), QStringLiteral("Справка"));
    AddItem(help, QStringLiteral("mnuHelpTAV"), QStringLiteral("Справка по программе..."), true);
    QMenu* upd = AddMenu(help, QStringLiteral("mnuHelpUpdate"), QStringLiteral("Проверить обновления"));
    AddItem(upd, QStringLiteral("mnuHelpUpdateNow"), QStringLiteral("Проверить сейчас"), true);
    upd->addSeparator();
    const char* schedules[] = {"Не проверять автоматически", "Проверять каждый день", "Проверять каждую неделю",
                               "Проверять каждый месяц"};
    for (int i = 0; i < 4; ++i)
        AddItem(upd, indexed(QStringLiteral("mnuHelpUpdateType"), i), QString::fromUtf8(schedules[i]), true)->setCheckable(true);
    help->addSeparator();
    AddItem(help, QStringLiteral("mnuHelpAbout"), QStringLiteral("О программе..."), true);

    // The contour-kind menu of the contour list.
    auto* tipVid = new QMenu(QStringLiteral("ТипВид"), this);
    tipVid->setObjectName(QStringLiteral("mnuTipPod"));
    menus_.insert(tipVid->objectName(), tipVid);
    // The kind items: an item's index is the kind it assigns (above 1000 divided by 100); a null
    // caption stands for a separator.
    const auto kindItems = [this](QMenu* menu, const QString& array, const QList<QPair<int, const char*>>& items) {
        for (const auto& [i, caption] : items) {
            const QString name = indexed(array, i);
            if (caption) {
                AddItem(menu, name, QString::fromUtf8(caption));
            } else {
                QAction* s = menu->addSeparator();
                s->setObjectName(name);
                items_.insert(name, s);
            }
        }
    };
    QMenu* uch = AddMenu(tipVid, QStringLiteral("mnuTipPodUch0"), QStringLiteral("Участок"));
    kindItems(uch, QStringLiteral("mnuTipPodUch"),
              {{0, "Уточняемый"}, {3, "Уточняемый ЕЗ"}, {5, "Образуемый"}, {10, "Измененный"},
               {15, "Прекращающий существование"}, {20, "(прочее)"}, {29, nullptr}, {30, "Внутренний контур"}});
    QMenu* ch = AddMenu(tipVid, QStringLiteral("mnuTipPodCh0"), QStringLiteral("ЧЗУ"));
    kindItems(ch, QStringLiteral("mnuTipPodCh"),
              {
                  {35, "Существующий объект недвижимости"}, {40, "Образуемый объект недвижимости"},
                  {45, "Существующая (прочее)"}, {50, "Образуемая (прочее)"},
                  {58, "Часть объекта недвижимости"}, {63, "Прекращающая существование"}, {64, nullptr},
                  {65, "Внутренний контур части"}, {68, "Часть исходного участка (перераспределение)"},
                  {84, nullptr}, {95, "Специальные метки"}, {3400, "Машино-место"}, {7999, nullptr},
                  {8000, "Существующий контур ОКС - линейный "}, {8200, "Образуемый контур ОКС - линейный "},
                  {8300, "Удаляемый контур ОКС - линейный "}, {8499, nullptr}, {8500, "Часть ОКС - линейная"},
                  {8999, nullptr}, {9000, "Существующий контур ОКС - окружность"},
                  {9200, "Образуемый контур ОКС - окружность"}, {9300, "Удаляемый контур ОКС - окружность"},
              });
    // One submenu per multi-contour kind: "Добавить...", a separator shown while the project holds
    // objects of the kind, then one entry per object (loaded before the menu shows).
    QMenu* mk = AddMenu(tipVid, QStringLiteral("mnuTipPodMK0"), QStringLiteral("Многоконтурный"));
    const QList<QPair<int, const char*>> mkItems = {
        {2, "Участок уточняемый"},  {7, "Участок образуемый"}, {12, "Участок измененный"}, {26, nullptr},
        {37, "ЧЗУ существующий объект недвижимости"}, {42, "ЧЗУ образуемый объект недвижимости"},
        {47, "ЧЗУ существующая (прочее)"}, {52, "ЧЗУ образумая (прочее)"},
    };
    for (const auto& [k, caption] : mkItems) {
        if (!caption) {
            kindItems(mk, QStringLiteral("mnuTipPodMK"), {{k, nullptr}});
            continue;
        }
        QMenu* sub = AddMenu(mk, indexed(QStringLiteral("mnuTipPodMK"), k), QString::fromUtf8(caption));
        const QString array = QStringLiteral("mnuTipPodMK") + QString::number(k);
        menus_.insert(array, sub);
        AddItem(sub, indexed(array, 0), QStringLiteral("Добавить..."), true);
        kindItems(sub, array, {{1, nullptr}});
        Menu(indexed(array, 1))->setVisible(false);
    }
    QMenu* other = AddMenu(tipVid, QStringLiteral("mnuTipPodEtc0"), QStringLiteral("Прочее"));
    AddItem(other, indexed(QStringLiteral("mnuTipPodETC"), 70), QStringLiteral("Схема геодезических построений"));
    AddItem(other, indexed(QStringLiteral("mnuTipPodETC"), 90), QStringLiteral("Точечный"));
    BuildTochkiMenu(AddMenu(tipVid, QStringLiteral("mnuTipPodTochki"), QStringLiteral("Точки")));

    // Handlers of the commands built here.
    connect(Menu(QStringLiteral("mnuFileNew")), &QAction::triggered, this, &TAV2::mnuFileNew_Click);
    connect(Menu(QStringLiteral("mnuFileOpen")), &QAction::triggered, this, &TAV2::mnuFileOpen_Click);
    connect(Menu(QStringLiteral("mnuFileSave")), &QAction::triggered, this, [this] { mnuFileSave_Click(); });
    connect(Menu(QStringLiteral("mnuFileSaveAs")), &QAction::triggered, this, [this] { mnuFileSaveAs_Click(); });
    connect(Menu(QStringLiteral("mnuFileExit")), &QAction::triggered, this, &TAV2::mnuFileExit_Click);
    connect(Menu(QStringLiteral("mnuFilePrint")), &QAction::triggered, this, &TAV2::mnuFilePrint_Click);
    connect(Menu(QStringLiteral("mnuHelpTAV")), &QAction::triggered, this, &TAV2::mnuHelpTAV_Click);
    connect(Menu(QStringLiteral("mnuHelpAbout")), &QAction::triggered, this, &TAV2::mnuHelpAbout_Click);
    InstallSignatureCommands();
    InstallVectorExportCommands();
    connect(Menu(QStringLiteral("mnuVidWMSSK")), &QAction::triggered, this, &TAV2::mnuVidWMSSK_Click);
    BuildMapCommands();
    // The document contents: the sheet counts of each section.
    for (const auto& [item, kind] : {std::pair{"mnuPMtext", 26}, std::pair{"mnuKPtext", 31}}) {
        EnableItem(QString::fromLatin1(item), true);
        connect(Menu(QString::fromLatin1(item)), &QAction::triggered, this, [kind] { frmGrid::ShowContents(kind); });
    }
    // The program settings.
    const QString settingsItem = indexed(QStringLiteral("mnuToolsServis"), 0);
    EnableItem(settingsItem, true);
    connect(Menu(settingsItem), &QAction::triggered, this, [this] { frmServis::ShowSettings(this); });

    // Key combinations beyond the menus' own: they act whichever control has the focus. Shift+I
    // imports from CAD except where a text is typed: an editable text field takes its capital I
    // before the window sees the key, and the import leaves any other text field alone.
    const QList<QPair<const char*, std::function<void()>>> keys = {
        {"Shift+I",
         [this] {
             if (!TypesText(QApplication::focusWidget())) mnuObrImportCAD_Click();
         }},
        {"Ctrl+T", [this] { MakeTextPart(); }},
        {"Ctrl+G", [this] { MakeGraphicPart(); }},
        {"Ctrl+Shift+A", [this] { Menu(indexed(QStringLiteral("mnuVidAll"), 1))->trigger(); }},
        {"Ctrl+Shift+I", [this] { Menu(QStringLiteral("mnuJobImportFree"))->trigger(); }},
        {"Ctrl+Shift+S", [this] { mnuFileSaveAs_Click(); }},
    };
    for (const auto& [seq, run] : keys) {
        auto* sc = new QShortcut(QKeySequence(QString::fromLatin1(seq)), this);
        sc->setContext(Qt::WindowShortcut);
        sc->setObjectName(QStringLiteral("key ") + QString::fromLatin1(seq));
        connect(sc, &QShortcut::activated, this, run);
    }
}

void TAV2::AddShortcutHints() {
    auto hint = [this](const QString& name, const QString& text) {
        if (QAction* a = Menu(name)) a->setText(a->text().section(u'\t', 0, 0) + u'\t' + text);
    };
    const QString ctrlT = QStringLiteral("Ctrl+T");
    const QString ctrlG = QStringLiteral("Ctrl+G");
    hint(QStringLiteral("mnuFileSaveAs"), QStringLiteral("Ctrl+Shift+S"));
    for (const char* n : {"mnuMPtext", "mnuTPtext", "mnuKPtext", "mnuPMtext"}) hint(QString::fromLatin1(n), ctrlT);
    hint(indexed(QStringLiteral("mnuMPcherteg"), 0), ctrlG);
    hint(indexed(QStringLiteral("mnuTPcherteg"), Servis::project().bytTipTP == 4 ? 4 : 0), ctrlG);
    hint(QStringLiteral("mnuPMplan"), ctrlG);
    hint(QStringLiteral("mnuKPplan"), ctrlG);
    hint(QStringLiteral("mnuJobOpen"), QStringLiteral("Ctrl+I"));
    hint(QStringLiteral("mnuJobImportFree"), QStringLiteral("Ctrl+Shift+I"));
    hint(indexed(QStringLiteral("mnuVidAll"), 1), QStringLiteral("Ctrl+Shift+A"));
}

void TAV2::BuildToolbar() {
    ToolbarTAV = addToolBar(QStringLiteral("ToolbarTAV"));
    ToolbarTAV->setObjectName(QStringLiteral("ToolbarTAV"));
    ToolbarTAV->setMovable(false);
    ToolbarTAV->setIconSize(QSize(24, 24));
    ToolbarTAV2 = addToolBar(QStringLiteral("ToolbarTAV2"));
    ToolbarTAV2->setObjectName(QStringLiteral("ToolbarTAV2"));
    ToolbarTAV2->setMovable(false);
    ToolbarTAV2->setIconSize(QSize(24, 24));
    QToolBar* bar = ToolbarTAV;
    enum Style { Plain, Toggle, DropDown };
    struct Row {
        const char* key;
        const char* tip;
        const char* mark;
        Style style;
        const char* command;  // the menu item whose command the button runs
        bool hidden;
    };
    const Row rows[] = {
        {"New", "Создать новый проект", "", Plain, "mnuFileNew", false},
        {"Open", "Открыть проект", "", Plain, "mnuFileOpen", false},
        {"Save", "Сохранить проект", "", Plain, "mnuFileSave", false},
        {"Print", "Распечатать участок", "", Plain, "mnuFilePrint", false},
        {"Undo", "Отменить", "", Plain, "mnuVidUndo", false},
        {"Redo", "Восстановить", "", Plain, "mnuVidRedo", false},
        {"OpenKoor", "Универсальный импорт", "Имп", Plain, "mnuJobOpen", false},
        {"IzmKoor", "Изменить координаты", "XY", Plain, "mnuObrIzmKoor", false},
        {"SaveKoor", "Экспорт координат активного контура", "Эксп", Plain, "mnuJobSave", true},
        {"VedPodg", "Ведомость углов и длин линий", "Вед", Plain, "mnuOtchetVedPodg", false},
        {"Ved", "Текстовая часть", "Т", Plain, nullptr, false},
        {"ACAD", "Чертеж", "Ч", Plain, nullptr, false},
        {"Pan", "Экспорт в Панораму", "MET", Plain, "mnuFileToPan", false},
        {"MapInfo", "Экспорт в MapInfo", "MIF", Plain, "mnuFileToEGRZ(2)", false},
        {"Abris", "Сформировать абрис", "Аб", Toggle, "mnuToolsAbris", false},
        {"All", "Показать всё", "[ ]", Plain, "mnuVidAll(0)", false},
        {"Uvel", "Увеличить изображение", "+", Toggle, "mnuVidUvel", false},
        {"Umen", "Уменьшить изображение", "−", Plain, "mnuVidUmen", false},
        {"Move", "Передвинуть изображение", "✥", Toggle, "mnuVidMove", false},
        {"Vse", "Показывать все контуры", "Все", Toggle, "mnuVidVse", false},
        {"Zalivka", "Заливка контуров", "Зл", Toggle, "mnuVidZalivka", false},
        {"IsNew", "Добавлять \"н\" к новым точкам на экране", "н", Toggle, "mnuVidIsNew", false},
        {"PKK", "Подключить публичную кадастровую карту", "ПКК", Toggle, "mnuVidPKK", false},
        {"WMS", "Геопорталы", "WMS", DropDown, "mnuVidWMSsettings", false},
        {"PanelsMain", "Главная панель", "ГП", Toggle, "mnuVidPanelsMain", true},
        {"PanelsObr", "Панель обработки", "ПО", Toggle, "mnuVidPanelsObr", true},
        {"Select", "Выделить контур", "Выд", Toggle, "mnuToolsSelect", false},
        {"OGZ", "Измерить расстояние", "S", Toggle, "mnuToolsOGZ", false},
        {"Ugol", "Измерить угол", "∠", Toggle, "mnuToolsUgol", false},
        {"NewPoint", "Создать точку", "•", Toggle, "mnuVidNewPoint", false},
        {"CrossLine", "Создать точку на пересечении линий", "X", Toggle, "mnuToolsCrossLine", false},
        {"CrossPerp", "Создать проекцию точки на линию", "⊥", Toggle, "mnuToolsCrossPerp", false},
        {"Parallelogram", "Создать четвертую точку параллелограмма", "▱", Toggle, "mnuToolsParallelogram", false},
        {"Zasechka", "Создать точку линейной засечкой", "Зс", Toggle, "mnuToolsZasechka", false},
        {"Domer", "Создать точку по промерам", "Пр", Toggle, "mnuToolsDomer", false},
        {"IzmLine", "Сдвинуть линию", "↔", Toggle, "mnuToolsIzmLine", false},
        {"IzmTochka", "Сдвинуть точку", "↕", Toggle, "mnuToolsIzmTochka", false},
        {"IzmZon", "Выделить охранную зону", "ОЗ", Toggle, "mnuToolsIzmZon", false},
        {"Styk", "Стыковать контур", "Ст", Toggle, "mnuToolsStyk", false},
        {"Razbivka", "Разбивка новых участков", "Рз", Toggle, "mnuToolsRazbivka", false},
        {"XML", "Экспорт в XML", "XML", Plain, "mnuFileToXML", false},
        {"Exchange", "Прямое взаимодействие", "⇄", Plain, "mnuExchange", false},
        {"Utilits", "Утилиты", "Ут", Plain, "mnuToolsUtilits(0)", false},
        {"Servis", "Настройки", "Нс", Plain, "mnuToolsServis(0)", false},
    };
    const QStringList separatorAfter = {QStringLiteral("Print"), QStringLiteral("Redo"), QStringLiteral("VedPodg"),
                                        QStringLiteral("Abris"), QStringLiteral("Move"), QStringLiteral("IsNew"),
                                        QStringLiteral("WMS"), QStringLiteral("Ugol"), QStringLiteral("Domer"),
                                        QStringLiteral("Razbivka")};
    // The standard actions take the desktop's icon theme where it has them; the rest, and the
    // standard ones without a theme, the program's own pictures (icons/<key>.svg).
    const QHash<QString, QString> themed = {
        {QStringLiteral("New"), QStringLiteral("document-new")},   {QStringLiteral("Open"), QStringLiteral("document-open")},
        {QStringLiteral("Save"), QStringLiteral("document-save")}, {QStringLiteral("Print"), QStringLiteral("document-print")},
        {QStringLiteral("Undo"), QStringLiteral("edit-undo")},     {QStringLiteral("Redo"), QStringLiteral("edit-redo")},
        {QStringLiteral("Uvel"), QStringLiteral("zoom-in")},       {QStringLiteral("Umen"), QStringLiteral("zoom-out")},
        {QStringLiteral("All"), QStringLiteral("zoom-fit-best")},
    };
    for (const Row& r : rows) {
        const QString key = QString::fromLatin1(r.key);
        const QString mark = QString::fromUtf8(r.mark);
        if (key == QStringLiteral("Select")) bar = ToolbarTAV2;
        QAction* command = r.command ? Menu(QString::fromUtf8(r.command)) : nullptr;
        const QString drawn = platform::programPath(platform::Place::Shipped, QStringLiteral("icons/") + key + QStringLiteral(".svg"));
        QIcon icon = Servis::SvgIcon(drawn);
        if (themed.contains(key)) icon = QIcon::fromTheme(themed.value(key), icon);
        // Without the program's pictures (a folder without icons/) the button shows its mark.
        if (icon.isNull())
            icon = markIcon(mark, r.style == Toggle ? QColor(214, 232, 250) : QColor(240, 236, 214));
        auto* b = new QAction(icon, QString::fromUtf8(r.tip), ToolbarTAV);
        b->setObjectName(key);
        b->setToolTip(QString::fromUtf8(r.tip));
        b->setCheckable(r.style == Toggle);
        b->setVisible(!r.hidden);
        // A button is usable exactly when its menu command is; the documents' buttons when
        // the current type's document command is.
        b->setEnabled(command ? command->isEnabled() : false);
        bar->addAction(b);
        buttons_.insert(key.toLower(), b);
        buttonKeys_ << key;
        connect(b, &QAction::triggered, this, [this, key] { ToolbarClick(key); });
        if (r.style == DropDown) {
            auto* list = new QMenu(this);
            list->setObjectName(QStringLiteral("WMSlist"));
            QAction* none = list->addAction(QStringLiteral("[Без подложки]"));
            none->setObjectName(QStringLiteral("WMS0"));
            none->setEnabled(false);
            for (int i = 1; i <= 100; ++i) {
                QAction* e = list->addAction(QStringLiteral("WMS%1").arg(i));
                e->setObjectName(QStringLiteral("WMS%1").arg(i));
                e->setVisible(false);
            }
            b->setMenu(list);
            if (auto* tb = qobject_cast<QToolButton*>(bar->widgetForAction(b)))
                tb->setPopupMode(QToolButton::MenuButtonPopup);
        }
        if (separatorAfter.contains(key)) {
            QAction* s = bar->addSeparator();
            if (key == QStringLiteral("IsNew")) s->setObjectName(QStringLiteral("SepTiles"));
        }
    }
    // Toggle buttons stay in step with their menu items.
    for (const Row& r : rows) {
        if (r.style != Toggle || !r.command) continue;
        QAction* item = Menu(QString::fromUtf8(r.command));
        QAction* b = Button(QString::fromLatin1(r.key));
        connect(item, &QAction::toggled, b, &QAction::setChecked);
    }
    // The export and the utilities follow their menu items whenever those change.
    for (const auto& [key, item] : {std::pair{"XML", "mnuFileToXML"}, std::pair{"Utilits", "mnuToolsUtilits(0)"},
                                    std::pair{"Print", "mnuFilePrint"}}) {
        QAction* command = Menu(QString::fromLatin1(item));
        QAction* b = Button(QString::fromLatin1(key));
        b->setEnabled(command->isEnabled());
        connect(command, &QAction::enabledChanged, b, &QAction::setEnabled);
    }
    Button(QStringLiteral("ACAD"))->setEnabled(false);
}

void TAV2::ToolbarClick(const QString& key) {
    const QString k = key.toLower();
    try {
        if (k == QStringLiteral("ved")) return MakeTextPart();
        if (k == QStringLiteral("acad")) return MakeGraphicPart();
        if (k == QStringLiteral("open")) {
            OpenProject();
            return;
        }
        QAction* b = Button(k);
        if (!b) return;
        // Buttons whose commands are in this build run their menu items.
        const QHash<QString, QString> byKey = {
            {QStringLiteral("new"), QStringLiteral("mnuFileNew")},
            {QStringLiteral("save"), QStringLiteral("mnuFileSave")},
            {QStringLiteral("print"), QStringLiteral("mnuFilePrint")},
            {QStringLiteral("servis"), QStringLiteral("mnuToolsServis(0)")},
            {QStringLiteral("xml"), QStringLiteral("mnuFileToXML")},
            {QStringLiteral("utilits"), QStringLiteral("mnuToolsUtilits(0)")},
            {QStringLiteral("izmkoor"), QStringLiteral("mnuObrIzmKoor")},
            {QStringLiteral("openkoor"), QStringLiteral("mnuJobOpen")},
        };
        if (byKey.contains(k)) {
            Menu(byKey.value(k))->trigger();
            return;
        }
        // The map's commands and tools: the button runs its item's handler, which sets both.
        if (k == QStringLiteral("wms")) return mnuVidWMSsettings_Click();
        if (k == QStringLiteral("pkk")) return mnuVidPKK_Click();
        if (k == QStringLiteral("undo")) return mnuVidUndo_Click();
        if (k == QStringLiteral("redo")) return mnuVidRedo_Click();
        if (k == QStringLiteral("all")) return mnuVidAll_Click(0);
        if (k == QStringLiteral("umen")) return mnuVidUmen_Click();
        if (k == QStringLiteral("vse")) return mnuVidVse_Click();
        if (k == QStringLiteral("zalivka")) return mnuVidZalivka_Click();
        if (k == QStringLiteral("isnew")) return mnuVidIsNew_Click();
        if (k == QStringLiteral("panelsmain")) return mnuVidPanelsMain_Click();
        if (k == QStringLiteral("panelsobr")) return mnuVidPanelsObr_Click();
        const QString tool = ToolItemOfKey(k);
        if (!tool.isEmpty()) {
            if (b->isEnabled()) ToolClick(tool);
            else b->setChecked(false);
        }
        // The other buttons' commands belong to parts of the program not in this build;
        // their buttons are disabled.
    } catch (const AppError& e) {
        Servis::ShowError(e);
    }
}

QString TAV2::TextPartItem() const {
    switch (Servis::project().bytProjectType) {
    case 0: return QStringLiteral("mnuMPtext");
    case 1: return QStringLiteral("mnuTPtext");
    case 2: return QStringLiteral("mnuPMtext");
    case 3: return QStringLiteral("mnuKPtext");
    default: return QString();
    }
}

void TAV2::MakeTextPart() {
    if (QAction* a = Menu(TextPartItem()); a && a->isEnabled()) a->trigger();
}

void TAV2::MakeGraphicPart() {
    QString item;
    switch (Servis::project().bytProjectType) {
    case 0: item = QStringLiteral("mnuMPcherteg(0)"); break;
    case 1: item = Servis::project().bytTipTP == 4 ? QStringLiteral("mnuTPcherteg(4)") : QStringLiteral("mnuTPcherteg(0)"); break;
    case 2: item = QStringLiteral("mnuPMplan"); break;
    case 3: item = QStringLiteral("mnuKPplan"); break;
    case 4: item = QStringLiteral("mnuKKR1(20)"); break;
    default: break;
    }
    if (QAction* a = Menu(item); a && a->isEnabled()) a->trigger();
}

void TAV2::SetProjectType() {
    using namespace Servis;
    try {
        const Project& p = project();
        const int T = p.bytProjectType;
        const int O = p.bytTipTP;
        const bool akt = IsAktObsled();
        const bool tp = T == 1 && !akt;
        auto ch = [](int i) { return indexed(QStringLiteral("mnuTipPodCh"), i); };
        auto oneOf = [O](std::initializer_list<int> v) { return std::find(v.begin(), v.end(), O) != v.end(); };

        // 1. Document menus, export items and the kinds every type sets.
        ShowItem(QStringLiteral("mnuMP"), T == 0);
        ShowItem(QStringLiteral("mnuOtchetEtc"), T == 0);
        ShowItem(QStringLiteral("mnuPM"), T == 2);
        ShowItem(QStringLiteral("mnuKP"), T == 3);
        ShowItem(QStringLiteral("mnuAI"), akt);
        ShowItem(QStringLiteral("mnuTPenk"), tp && O == 5);
        ShowItem(QStringLiteral("mnuFileTo3D"), false);
        // Export to XML is enabled for every type but the survey project.
        ShowItem(QStringLiteral("mnuFileToXML"), true);
        EnableItem(QStringLiteral("mnuFileToXML"), T != 2);
        Menu(QStringLiteral("mnuFileToXML"))->setProperty("typeAllows", T != 2);
        ShowItem(indexed(QStringLiteral("mnuTipPodUch"), 3), T != 3);
        ShowItem(indexed(QStringLiteral("mnuTipPodUch"), 10), T != 3 && T != 4);
        ShowItem(indexed(QStringLiteral("mnuTipPodETC"), 70), T != 3);
        ShowItem(indexed(QStringLiteral("mnuTipPodETC"), 90), T != 3);
        AdaptTochkiMenu(T);

        // 2. Technical plans and complex works.
        if (T == 1) {
            ShowItem(QStringLiteral("cmdSosedi"), false);
            ShowItem(QStringLiteral("cmdENK"), true);
            // Enabled for a single real-estate complex (O == 5): the contour editor on its contour.
            EnableItem(QStringLiteral("cmdENK"), O == 5);
        }
        if (T == 1 && akt) {
            ShowItem(QStringLiteral("mnuTP"), false);
        } else if (T == 1 || T == 4) {
            if (T == 1) {
                ShowItem(QStringLiteral("mnuTP"), true);
                ShowItem(QStringLiteral("mnuFileTo3D"), true);
                CaptionItem(QStringLiteral("mnuTP"), O == 5 ? QStringLiteral("Технический план блока") : QStringLiteral("Технический план"));
                ShowItem(indexed(QStringLiteral("mnuTPcherteg"), 0), !oneOf({4, 6}));
                if (O != 6) ShowItem(indexed(QStringLiteral("mnuTPcherteg"), 1), O != 4);
                ShowItem(indexed(QStringLiteral("mnuTPcherteg"), 2), !oneOf({4, 6}));
                ShowItem(indexed(QStringLiteral("mnuТPrazdel"), 0), O != 5);
                ShowItem(indexed(QStringLiteral("mnuТPrazdel"), 3), O != 4);
                ShowItem(indexed(QStringLiteral("mnuТPrazdel"), 4), O != 4 && p.bytCodeTypeTP != 2);
                if (O != 4) ShowItem(indexed(QStringLiteral("mnuТPrazdel"), 6), oneOf({0, 1, 5}));
                ShowItem(indexed(QStringLiteral("mnuТPrazdel"), 7), oneOf({0, 1, 5}));
                ShowItem(indexed(QStringLiteral("mnuTPother"), 0), O != 5);
                ShowItem(indexed(QStringLiteral("mnuTPother"), 1), O != 5);
                ShowItem(QStringLiteral("mnuTPseparator1"), O != 5);
            }
            // The "ОКС" captions and kinds of the parts menu.
            CaptionItem(QStringLiteral("mnuTipPodCh0"), QStringLiteral("ОКС"));
            CaptionItem(ch(35), QStringLiteral("Существующий контур ОКС"));
            CaptionItem(ch(40), QStringLiteral("Образуемый контур ОКС"));
            CaptionItem(ch(63), QStringLiteral("Удаляемый контур ОКС"));
            CaptionItem(ch(65), QStringLiteral("Внутренний контур ОКС"));
            ShowItem(ch(45), false);
            ShowItem(ch(50), false);
            ShowItem(ch(68), false);
            const bool tpNotOns = T == 1 && !oneOf({2, 3});
            ShowItem(ch(58), tpNotOns);
            for (int i : {84, 95, 3400}) ShowItem(ch(i), tpNotOns);
            const bool linear = T == 4 || !oneOf({0, 4, 6});
            for (int i : {7999, 8000, 8200, 8300, 8999, 9000, 9200, 9300}) ShowItem(ch(i), linear);
            ShowItem(ch(8500), T == 1 && !oneOf({0, 4, 6}));
        }

        // 3. The other types.
        if (T != 1) {
            ShowItem(QStringLiteral("cmdSosedi"), true);
            ShowItem(QStringLiteral("cmdENK"), false);
            ShowItem(QStringLiteral("mnuTP"), false);
            if (T == 0 || T == 2 || T == 3) {
                CaptionItem(QStringLiteral("mnuTipPodCh0"), QStringLiteral("Часть"));
                CaptionItem(ch(35), QStringLiteral("Существующий объект недвижимости"));
                CaptionItem(ch(40), QStringLiteral("Образуемый объект недвижимости"));
                CaptionItem(ch(63), QStringLiteral("Прекращающая существование"));
                CaptionItem(ch(65), QStringLiteral("Внутренний контур части"));
                ShowItem(ch(45), T != 3);
                ShowItem(ch(50), T != 3);
                ShowItem(ch(58), false);
                for (int i : {84, 95, 3400, 7999, 8200, 8999, 9000, 9200, 9300}) ShowItem(ch(i), false);
                ShowItem(ch(8000), T == 3);
                ShowItem(ch(8300), T == 3);
            }
            if (T == 3) {
                CaptionItem(QStringLiteral("mnuTipPodUch0"), QStringLiteral("Объект"));
                CaptionItem(indexed(QStringLiteral("mnuTipPodMK"), 2), QStringLiteral("Объект уточняемый"));
                CaptionItem(indexed(QStringLiteral("mnuTipPodMK"), 7), QStringLiteral("Объект образуемый"));
                CaptionItem(indexed(QStringLiteral("mnuTipPodMK"), 12), QStringLiteral("Объект измененный"));
                ShowItem(ch(68), false);
                const bool zone = IsOpisanieZone();
                CaptionItem(QStringLiteral("mnuKP"), zone ? QStringLiteral("Описание границ") : QStringLiteral("Карта (План)"));
                CaptionItem(QStringLiteral("mnuKPtext"), zone ? QStringLiteral("Текстовая часть") : QStringLiteral("Текстовая часть..."));
                for (int i : {0, 1, 2}) ShowItem(indexed(QStringLiteral("mnuKPrazdel"), i), !zone);
                ShowItem(indexed(QStringLiteral("mnuKPrazdel"), 6), zone);
            } else {
                CaptionItem(QStringLiteral("mnuTipPodUch0"), QStringLiteral("Участок"));
                CaptionItem(indexed(QStringLiteral("mnuTipPodMK"), 2), QStringLiteral("Участок уточняемый"));
                CaptionItem(indexed(QStringLiteral("mnuTipPodMK"), 7), QStringLiteral("Участок образуемый"));
                CaptionItem(indexed(QStringLiteral("mnuTipPodMK"), 12), QStringLiteral("Участок измененный"));
                ShowItem(ch(68), T != 4);
                ShowItem(ch(8500), false);
            }
        }

        // 4. Kinds hidden in a map-plan; the captions of the linear kinds.
        for (int i : {35, 40, 63, 64, 65}) ShowItem(ch(i), T != 3);
        CaptionItem(ch(8000), T == 3 ? QStringLiteral("Часть границы линейная") : QStringLiteral("Существующий контур ОКС - линейный "));
        CaptionItem(ch(8300), T == 3 ? QStringLiteral("Часть границы прекращающая существование")
                                     : QStringLiteral("Удаляемый контур ОКС - линейный "));

        // 5. Complex works.
        ShowItem(QStringLiteral("mnuKKR"), T == 4);
        ShowItem(ch(8499), T != 3 && T != 4);
        ShowItem(indexed(QStringLiteral("mnuTipPodUch"), 10), T != 4);
        ShowItem(indexed(QStringLiteral("mnuTipPodMK"), 12), T != 4);

        // 6. Nesting and sorting buttons of the contour list.
        const bool tree = T == 1 || T == 4;
        ShowItem(QStringLiteral("cmdLeftPol"), tree);
        ShowItem(QStringLiteral("cmdRightPol"), tree);
        ShowItem(QStringLiteral("cmdSort(2)"), !tree);

        // 7. Multi-contour parts: boundary plans only.
        for (int i : {26, 37, 42, 47, 52}) ShowItem(indexed(QStringLiteral("mnuTipPodMK"), i), T == 0);
        // 8. The contour list's outline for the type.
        lists_->fgKontur_SetTree();
        // The portal exchange window, while it offers the change list only.
        UpdateExchangeCommand();
        UpdateTextPartButton();
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}
