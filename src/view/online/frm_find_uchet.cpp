#include "view/online/frm_find_uchet.h"

#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "common/error.h"
#include "common/registry_codes.h"
#include "controls/modal.h"
#include "online/find_uchet_tracking.h"
#include "platform/ui.h"
#include "settings/global/find_uchet.h"
#include "settings/global/settings_lists.h"

namespace {

tavXML::FindUchetList& ListOf(quint8 type) {
    auto& lists = tavXML::settingsLists();
    return type == 1 ? lists.collArchiveProjects : lists.collFindUchetAll;
}

QString SectionOf(quint8 type) { return type == 1 ? QStringLiteral("ArchiveProjects") : QStringLiteral("FindUchetAll"); }

// An answer of the map on one line: its "title TAB value" lines joined.
QString OneLine(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("; "));
    t.replace(u'\r', QStringLiteral("; "));
    t.replace(u'\n', QStringLiteral("; "));
    t.replace(u'\t', QStringLiteral(": "));
    return t;
}

QString TypeName(const tavFindUchet& e) {
    bool ok = false;
    const int type = e.ProjectType.toInt(&ok);
    if (!ok || type < 0 || type > 4) return e.ProjectType;
    return Servis::ProjectTypeName(static_cast<quint8>(type), type == 1 ? static_cast<quint8>(e.ObjectType.toInt()) : 0);
}

// The project by its file's name; the whole path is the cell's tooltip.
QStringList Cells(const tavFindUchet& e, quint8 type) {
    const QString file = QFileInfo(e.ProjectFile).fileName();
    if (type == 1) return {file, TypeName(e), e.KN, e.DateXML, e.Address, e.KI};
    return {file,           TypeName(e),         e.KN,      e.DateStart, e.DateLastCheck,
            e.DateLastChange, OneLine(e.Response), OneLine(e.ResponseLast), e.Address, e.KI};
}

}  // namespace

frmFindUchet::frmFindUchet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmFindUchet"));
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    fgFindUchet = new QTableWidget(this);
    fgFindUchet->setObjectName(QStringLiteral("fgFindUchet"));
    fgFindUchet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgFindUchet->setSelectionBehavior(QAbstractItemView::SelectRows);
    fgFindUchet->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fgFindUchet->verticalHeader()->setVisible(false);
    fgFindUchet->horizontalHeader()->setStretchLastSection(true);
    fgFindUchet->setWordWrap(false);
    fgFindUchet->setMinimumSize(1180, 300);
    cmdAdd = button("cmdAdd", QStringLiteral("Добавить текущий проект"));
    cmdDelete = button("cmdDelete", QStringLiteral("Удалить"));
    cmdClose = button("cmdClose", QStringLiteral("Закрыть"));
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { accept(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fgFindUchet, 1);
    layout->addLayout(buttons);
}

QStringList frmFindUchet::Captions(quint8 type) {
    if (type == 1)
        return {QStringLiteral("Файл проекта"), QStringLiteral("Вид проекта"), QStringLiteral("Кадастровый номер"),
                QStringLiteral("Дата экспорта"), QStringLiteral("Адрес"), QStringLiteral("Кадастровый инженер")};
    return {QStringLiteral("Файл проекта"),       QStringLiteral("Вид проекта"),      QStringLiteral("Кадастровый номер"),
            QStringLiteral("Начало отслеживания"), QStringLiteral("Последняя проверка"), QStringLiteral("Дата изменения"),
            QStringLiteral("Сведения ПКК"),        QStringLiteral("Прежние сведения"),  QStringLiteral("Адрес"),
            QStringLiteral("Кадастровый инженер")};
}

void frmFindUchet::Show() {
    setWindowTitle(bytType == 1 ? QStringLiteral("Архив экспорта в XML") : QStringLiteral("Отслеживание кадастрового учёта"));
    Fill();
    controls::ShowModal(*this);
    try {
        tavXML::FindUchetToXML(SectionOf(bytType), ListOf(bytType), true);
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
    }
}

void frmFindUchet::Fill() {
    const QStringList captions = Captions(bytType);
    const auto& list = ListOf(bytType);
    fgFindUchet->clear();
    fgFindUchet->setColumnCount(int(captions.size()));
    fgFindUchet->setHorizontalHeaderLabels(captions);
    fgFindUchet->setRowCount(int(list.Count()));
    int row = 0;
    for (const auto& entry : list) {
        const QStringList cells = Cells(*entry, bytType);
        const bool changed = bytType == 0 && !entry->DateLastChange.trimmed().isEmpty();
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(column == 0                   ? entry->ProjectFile
                             : bytType == 0 && column == 6 ? entry->Response
                             : bytType == 0 && column == 7 ? entry->ResponseLast
                                                           : cells[column]);
            if (changed) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            fgFindUchet->setItem(row, column, item);
        }
        ++row;
    }
    fgFindUchet->resizeColumnsToContents();
    for (int column = 0; column < fgFindUchet->columnCount(); ++column)
        fgFindUchet->setColumnWidth(column, std::min(fgFindUchet->columnWidth(column), 240));
    cmdDelete->setEnabled(row > 0);
}

void frmFindUchet::cmdAdd_Click() {
    try {
        const auto entry = bytType == 1 ? Servis::AddFindUchetToArchive(true) : Servis::AddFindUchet(true);
        Fill();
        if (!entry) return;
        const qsizetype at = ListOf(bytType).IndexOfKey(entry->ProjectFile);
        if (at > 0) fgFindUchet->selectRow(int(at - 1));
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
    }
}

void frmFindUchet::cmdDelete_Click() {
    QSet<int> rows;
    for (const QModelIndex& index : fgFindUchet->selectionModel()->selectedRows()) rows.insert(index.row());
    if (rows.isEmpty()) return;
    if (platform::MsgBox(QStringLiteral("Удалить выбранные строки?"), platform::vbYesNo + platform::vbQuestion) !=
        platform::vbYes)
        return;
    auto& list = ListOf(bytType);
    QList<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    for (const int row : sorted)
        if (row < list.Count()) list.Remove(row + 1);
    Fill();
}
