// The report rows of the main window's menus: the rows' table, the items they add to the shell's
// document menus, and the one runner every row goes through (readiness, status, sorting, the
// progress bar, the report's entry, the error box). The reports put their entries into the entry
// table from their own launcher files (tav2_launch_reports_<topic>.cpp).

#include <QAction>
#include <QMenu>
#include <QProgressBar>

#include "app/tav2.h"
#include "app/tav2_report_rows.h"
#include "common/current_error.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_readiness.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/ui.h"

namespace ReportMenus {

namespace {

const QString kUnavailable = QStringLiteral("Недоступно в этой версии");
const QString kTextRunning = QStringLiteral("Происходит формирование текстовой части...");
const QString kTextDone = QStringLiteral("Формирование текстовой части завершено.");

// The kinds of rows the menus hold.
struct Kind {
    Before before;
    bool textStatus, sort, progressZero, progressEnd, saveZapros;
    int errorBox;
};
constexpr Kind kWhole{Before::None, true, true, false, true, false, 1};        // a whole text part
constexpr Kind kSection{Before::None, false, false, false, true, false, 1};    // a section, no test
constexpr Kind kSectionReady{Before::Ready, false, false, false, true, false, 1};
constexpr Kind kSortedSection{Before::None, false, true, false, true, false, 1};
constexpr Kind kPlain2{Before::None, false, false, false, false, false, 2};     // a sheet of its own

void Add(std::vector<Row>& rows, const char* item, int index, const char* caption, const Kind& k) {
    rows.push_back({QString::fromUtf8(item), index, QString::fromUtf8(caption), k.before, k.textStatus, k.sort,
                    k.progressZero, k.progressEnd, k.saveZapros, k.errorBox});
}

// An item array of sections: the kind of each index, the readiness test for the listed ones.
void AddSections(std::vector<Row>& rows, const char* item, std::initializer_list<std::pair<int, const char*>> sections,
                 const Kind& kind, std::initializer_list<int> ready = {}) {
    for (const auto& [i, caption] : sections)
        Add(rows, item, i, caption, std::find(ready.begin(), ready.end(), i) != ready.end() ? kSectionReady : kind);
}

std::vector<Row> BuildRows() {
    std::vector<Row> r;
    Add(r, "mnuOtchetVed", -1, "Ведомость вычисления площади активного контура",
        {Before::ActiveContour, false, false, false, false, false, 1});
    // Межевой план
    Add(r, "mnuMPtext", -1, "Текстовая часть (полностью)", kWhole);
    AddSections(r, "mnuMPrazdel",
                {{0, "Общие сведения о кадастровых работах"},
                 {1, "Содержание"},
                 {2, "Исходные данные"},
                 {3, "Сведения о выполненных измерениях и расчетах"},
                 {4, "Сведения об образуемых земельных участках"},
                 {5, "Сведения об измененных земельных участках"},
                 {6, "Сведения о земельных участках, посредством которых обеспечивается доступ"},
                 {7, "Сведения об уточняемых земельных участках"},
                 {8, "Сведения о частях земельного участка"},
                 {9, "Заключение кадастрового инженера"},
                 {10, "Акт согласования местоположения границы"},
                 {11, "Акт согласования местоположения границы (разногласия)"}},
                kSection, {4, 7, 10, 11});
    Add(r, "mnuMPprotocol", -1, "Протокол образования земельных участков", kPlain2);
    Add(r, "mnuShemaKPTtext", -1, "Текстовая часть", kPlain2);
    Add(r, "mnuShemaParcels2", -1, "Схема границ", kPlain2);
    Add(r, "mnuMPsoprovod", -1, "Сопроводительное письмо...", {Before::Ready, false, false, false, false, true, 2});
    // Технический план ЕНК
    Add(r, "mnuTPtextENK", -1, "Текстовая часть (полностью)", kWhole);
    AddSections(r, "mnuТPrazdelENK",
                {{0, "Общие сведения о кадастровых работах"},
                 {2, "Исходные данные"},
                 {3, "Сведения о выполненных измерениях и расчетах"},
                 {5, "Характеристики"},
                 {6, "Сведения о части (частях)"},
                 {8, "Заключение"},
                 {9, "Приложение"}},
                kSortedSection);
    Add(r, "mnuTPdeclarationENK", -1, "Декларация", kSection);
    // Технический план
    Add(r, "mnuTPtext", -1, "Текстовая часть (полностью)", kWhole);
    AddSections(r, "mnuТPrazdel",
                {{0, "Общие сведения о кадастровых работах"},
                 {1, "Содержание"},
                 {2, "Исходные данные"},
                 {3, "Сведения о выполненных измерениях и расчетах"},
                 {4, "Описание местоположения на земельном участке"},
                 {5, "Характеристики"},
                 {6, "Сведения о части (частях)"},
                 {7, "Характеристики помещений, машино-мест в здании, сооружении"},
                 {8, "Заключение"},
                 {9, "Приложение"}},
                kSortedSection);
    Add(r, "mnuTPother", 0, "Декларация", kSection);
    AddSections(r, "mnuTPnotice",
                {{1, "Планируемое"},
                 {2, "Изменение параметров"},
                 {3, "Окончание"},
                 {5, "О сносе. Планируемое"},
                 {6, "О сносе. Окончание"}},
                kSection);
    // Проект межевания
    AddSections(r, "mnuPMrazdel",
                {{0, "Титульный лист"},
                 {1, "Содержание"},
                 {2, "Пояснительная записка"},
                 {3, "Исходные данные"},
                 {4, "Сведения об образуемых земельных участках и их частях"},
                 {5, "Сведения об измененных земельных участках и их частях"},
                 {6, "Сведения о земельных участках, посредством которых обеспечивается доступ"},
                 {7, "Заключение"}},
                kSection, {5});
    // Карта (план)
    AddSections(r, "mnuKPrazdel",
                {{0, "Титульный лист"},
                 {1, "Содержание"},
                 {2, "Исходные данные"},
                 {3, "Сведения об объекте"},
                 {4, "Сведения о местоположении границ объекта"},
                 {5, "Сведения о местоположении измененных (уточненных) границ объекта"},
                 {6, "Текстовое описание местоположения границ"}},
                kSection, {5});
    // Комплексные кадастровые работы
    Add(r, "mnuKKR1", 5, "Текстовая часть (полностью)", kWhole);
    AddSections(r, "mnuKKRtext",
                {{0, "Пояснительная записка"},
                 {1, "Сведения об уточняемых земельных участках"},
                 {2, "Сведения об образуемых земельных участках"},
                 {3, "Сведения об уточняемых земельных участках, необходимые для исправления реестровых ошибок в "
                     "сведениях о местоположении их границ"},
                 {4, "Описание местоположения ОКС на земельном участке"},
                 {5, "Сведения об ОКСах, необходимые для исправления реестровых ошибок в сведениях об описании их "
                     "местоположения"},
                 {6, "Акт согласования местоположения границ"}},
                kSortedSection);
    Add(r, "mnuKKR1", 25, "Текстовая часть полностью (объекты без прав)", kWhole);
    AddSections(r, "mnuKKRtextNo", {{0, "Пояснительная записка"}, {1, "Участки"}, {2, "ОКСы"}}, kSortedSection);
    // Акт обследования
    Add(r, "mnuAItext", -1, "Текстовая часть...", kSection);
    // Прочие документы
    const Kind statement{Before::ReadyNoParcels, false, false, true, true, false, 1};
    Add(r, "mnuOtchetEtcOG", 0, "Ведомость вычисления площади", statement);
    Add(r, "mnuOtchetEtcOG", 1, "Описание границ земельного участка", statement);
    Add(r, "mnuOtchetEtcOG", 4, "Уведомление об исправлении реестровой ошибки в сведениях ЕГРН", kSection);
    Add(r, "mnuOtchetEtcOG", 5, "Ведомость произвольного формата...", kSection);
    return r;
}

}  // namespace

QString Row::Name() const { return index < 0 ? item : item + u'(' + QString::number(index) + u')'; }

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = BuildRows();
    return rows;
}

const Row* FindRow(const QString& name) {
    for (const Row& r : Rows())
        if (r.Name() == name) return &r;
    return nullptr;
}

QHash<QString, Entry>& Entries() {
    static QHash<QString, Entry> entries;
    return entries;
}

// The entry of a row: its item's own, else its array's.
Entry EntryOf(const Row& row) {
    const auto& e = Entries();
    if (const auto it = e.constFind(row.Name()); it != e.cend() && *it) return *it;
    if (const auto it = e.constFind(row.item); row.index >= 0 && it != e.cend() && *it) return *it;
    return {};
}

}  // namespace ReportMenus

void TAV2::AddReportItems(QMenu* menu, const QString& item, std::initializer_list<int> indexes) {
    for (const ReportMenus::Row& r : ReportMenus::Rows()) {
        if (r.item != item) continue;
        if (indexes.size() > 0 && std::find(indexes.begin(), indexes.end(), r.index) == indexes.end()) continue;
        AddItem(menu, r.Name(), r.caption);
    }
}

void TAV2::InstallReportCommands() {
    InstallLetterReports();
    InstallBoundaryPlanReports();
    InstallSurveyAndMapPlanReports();
    InstallTechnicalPlanReports();
    InstallComplexWorksReports();
    for (const ReportMenus::Row& r : ReportMenus::Rows()) {
        QAction* a = Menu(r.Name());
        if (!a) continue;
        connect(a, &QAction::triggered, this, [this, name = r.Name()] { RunReportRow(name); });
    }
    RefreshReportRows();
}

void TAV2::RefreshReportRows() {
    for (const ReportMenus::Row& r : ReportMenus::Rows()) {
        QAction* a = Menu(r.Name());
        if (!a) continue;
        const bool set = bool(ReportMenus::EntryOf(r));
        a->setEnabled(set);
        a->setToolTip(set ? QString() : ReportMenus::kUnavailable);
    }
    UpdateTextPartButton();
}

void TAV2::UpdateTextPartButton() {
    QAction* item = Menu(TextPartItem());
    if (QAction* b = Button(QStringLiteral("Ved"))) b->setEnabled(item && item->isEnabled());
}

void TAV2::RunReportRow(const QString& name) {
    using ReportMenus::Before;
    const ReportMenus::Row* row = ReportMenus::FindRow(name);
    if (!row) return;
    const ReportMenus::Entry entry = ReportMenus::EntryOf(*row);
    if (!entry) return;
    try {
        switch (row->before) {
        case Before::None: break;
        case Before::ActiveContour: {
            const auto& ac = Servis::project().PolAc;
            if (!ac || ac->objTochki->Count() == 0) {
                platform::MsgBox(QStringLiteral("Активный контур отсутствует!"), platform::vbCritical);
                return;
            }
            break;
        }
        case Before::Ready:
            if (Servis::NoDataForDoc(true, true, false)) return;
            break;
        case Before::ReadyNoParcels:
            if (Servis::NoDataForDoc(false, true, false)) return;
            break;
        }
        if (row->textStatus) SetStatus(ReportMenus::kTextRunning);
        if (row->sort) Servis::PolygonsSort(true);
        if (row->progressZero) ProgressStart();
        entry(row->index);
        if (row->textStatus) SetStatus(ReportMenus::kTextDone);
        if (row->saveZapros) Servis::project().boolSaveZapros = true;
    } catch (...) {
        const AppError e = Servis::CurrentError();
        platform::MsgBox(row->errorBox == 1 ? e.description()
                                            : QStringLiteral("Ошибка: ") + e.description() + u'(' +
                                                  QString::number(e.number()) + u')',
                         platform::vbOKOnly);
    }
    if (row->progressEnd && pole && pole->ProgressBar1) pole->ProgressBar1->setVisible(false);
}
