// The contour menu mnuTipPod: its items beyond the kinds, their enabled state before each showing,
// the multi-contour entries, and the command runner that applies a kind (or a point command) to
// every contour selected in the contour list.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "app/tav2.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/modal.h"
#include "model/rules/kind_step.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/ui.h"
#include "view/lists/kontur_list.h"
#include "view/lists/tav2_lists.h"
#include "view/reflists/frm_grid.h"

namespace {

QString indexed(const QString& name, int index) { return name + u'(' + QString::number(index) + u')'; }

constexpr int kMKKinds[] = {2, 7, 12, 37, 42, 47, 52};

// The undo description of a run of the command runner.
quint8 UndoCodeOf(quint8 group, quint8 value) {
    switch (group) {
    case 0: return 12;
    case 10: return value == 10 ? 46 : 37;
    case 11: return 38;
    default: return 41;
    }
}

}  // namespace

void TAV2::BuildKindMenuCommands() {
    QMenu* tipVid = SubMenu(QStringLiteral("mnuTipPod"));
    // "Линейный" between the scheme and the point kind of "Прочее".
    QMenu* other = SubMenu(QStringLiteral("mnuTipPodEtc0"));
    QAction* linear = new QAction(QStringLiteral("Линейный"), other);
    linear->setObjectName(indexed(QStringLiteral("mnuTipPodETC"), 80));
    other->insertAction(Menu(indexed(QStringLiteral("mnuTipPodETC"), 90)), linear);
    items_.insert(linear->objectName(), linear);

    // Clipboard and information, before "Точки".
    QAction* before = SubMenu(QStringLiteral("mnuTipPodTochki"))->menuAction();
    const auto insert = [&](const QString& name, const QString& caption) {
        QAction* a = caption.isEmpty() ? new QAction(tipVid) : new QAction(caption, tipVid);
        if (caption.isEmpty()) a->setSeparator(true);
        if (!name.isEmpty()) {
            a->setObjectName(name);
            items_.insert(name, a);
        }
        tipVid->insertAction(before, a);
        return a;
    };
    insert(QString(), QString());
    insert(QStringLiteral("mnuTipPodCopy"), QStringLiteral("Копировать"));
    insert(QStringLiteral("mnuTipPodPaste"), QStringLiteral("Вставить"));
    insert(QString(), QString());
    insert(QStringLiteral("mnuTipPodInfo"), QStringLiteral("Дополнительная информация..."));
    insert(QStringLiteral("mnuTipPodInfoWMS"), QStringLiteral("Справочная информация в режиме online..."));
    insert(QString(), QString());

    // Handlers.
    const auto on = [this](const QString& name, std::function<void()> run) {
        QAction* a = Menu(name);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    };
    for (const auto& [array, handler] : {std::pair{"mnuTipPodUch", &TAV2::mnuTipPodUch_Click},
                                         std::pair{"mnuTipPodCh", &TAV2::mnuTipPodCh_Click},
                                         std::pair{"mnuTipPodETC", &TAV2::mnuTipPodETC_Click}}) {
        const QString prefix = QString::fromLatin1(array) + u'(';
        for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
            if (!it.key().startsWith(prefix) || it.value()->isSeparator()) continue;
            const int index = it.key().mid(prefix.size()).chopped(1).toInt();
            on(it.key(), [this, handler = handler, index] { (this->*handler)(index); });
        }
    }
    for (int k : kMKKinds)
        on(indexed(QStringLiteral("mnuTipPodMK") + QString::number(k), 0),
           [this, k] { AddToMultiKontur(static_cast<quint8>(k), 0); });
    on(QStringLiteral("mnuTipPodCopy"), [this] { mnuTipPodCopy_Click(); });
    on(QStringLiteral("mnuTipPodPaste"), [this] { mnuTipPodPaste_Click(); });
    on(QStringLiteral("mnuTipPodInfo"), [this] { mnuTipPodInfo_Click(); });
    on(QStringLiteral("mnuTipPodInfoWMS"), [this] { mnuTipPodInfoWMS_Click(); });

    lists_->lblTipPod_MouseUp = [this](int button, const QPoint& global) { lblTipPod_MouseUp(button, global); };
    lists_->mnuLstAllCopy_Click = [this] { mnuLstAllCopy_Click(); };
    lists_->mnuLstAllPaste_Click = [this] { mnuLstAllPaste_Click(); };
}

void TAV2::LoadMKMenus() {
    for (int k : kMKKinds) {
        const QString array = QStringLiteral("mnuTipPodMK") + QString::number(k);
        QMenu* sub = SubMenu(array);
        for (int i = 2; QAction* a = Menu(indexed(array, i)); ++i) {
            items_.remove(a->objectName());
            sub->removeAction(a);
            a->deleteLater();
        }
        Menu(indexed(array, 1))->setVisible(false);
    }
    QHash<int, int> counts;
    for (const auto& g : Servis::project().mkGroups) {
        const QString array = QStringLiteral("mnuTipPodMK") + QString::number(g.kind);
        if (!SubMenu(array)) continue;
        Menu(indexed(array, 1))->setVisible(true);
        const int index = 2 + counts[g.kind]++;
        QAction* a = AddItem(SubMenu(array), indexed(array, index), g.NameMK, true);
        const auto kind = static_cast<quint8>(g.kind);
        connect(a, &QAction::triggered, this, [this, kind, index] { AddToMultiKontur(kind, static_cast<qint16>(index)); });
    }
}

void TAV2::PrepareTipPodMenu() {
    const bool rows = fgKontur->rowCount() > 0;
    for (const char* name : {"mnuTipPodUch0", "mnuTipPodCh0", "mnuTipPodEtc0", "mnuTipPodMK0", "mnuTipPodCopy", "mnuTipPodTochki"})
        EnableItem(QString::fromLatin1(name), rows);
    const QString marker = QStringLiteral("TAV_CB_POL");
    const QString clip = QGuiApplication::clipboard()->text();
    EnableItem(QStringLiteral("mnuTipPodPaste"), clip.left(marker.size()).compare(marker, Qt::CaseInsensitive) == 0);
    EnableItem(QStringLiteral("mnuTipPodInfo"), fgKontur->SelectedRows() == 1);
    EnableTochkiMenu();
    LoadMKMenus();
}

void TAV2::lblTipPod_MouseUp(int, const QPoint& global) {
    Servis::RunCommand([&] {
        PrepareTipPodMenu();
        controls::ShowPopupMenu(*SubMenu(QStringLiteral("mnuTipPod")), global);
    });
}

void TAV2::mnuTipPodUch_Click(int Index) { SelectedKontursCommand(0, static_cast<quint8>(Servis::KindOfMenuIndex(Index))); }
void TAV2::mnuTipPodCh_Click(int Index) { SelectedKontursCommand(0, static_cast<quint8>(Servis::KindOfMenuIndex(Index))); }
void TAV2::mnuTipPodETC_Click(int Index) { SelectedKontursCommand(0, static_cast<quint8>(Servis::KindOfMenuIndex(Index))); }

void TAV2::AddToMultiKontur(quint8 bytTipPod, qint16 Index) {
    QString designation;
    const bool ran = Servis::RunCommand([&] {
        if (Index != 0) {
            const QAction* a = Menu(indexed(QStringLiteral("mnuTipPodMK") + QString::number(bytTipPod), Index));
            if (a) designation = a->text();
            return;
        }
        const QString def = Servis::DefaultMKDesignation(bytTipPod, getSelectedPolygons());
        const QString prompt = QStringLiteral("Введите обозначение ") +
                               (bytTipPod < 30 ? QStringLiteral("участка") : QStringLiteral("части"));
        designation = platform::InputBox(prompt, QString(), def);
    });
    if (!ran || designation.isEmpty()) return;
    SelectedKontursCommand(0, bytTipPod, designation);
}

void TAV2::SelectedKontursCommand(quint8 Group, quint8 Value, const QString& Designation) {
    Servis::RunCommand([&] {
        const QList<int> rows = fgKontur->SelectedRowList();
        if (rows.isEmpty()) {
            platform::MsgBox(QStringLiteral("Выберите контур"), platform::vbCritical);
            return;
        }
        if (lists_->blnFgKonturClick) return;
        AddUndo(5, UndoCodeOf(Group, Value));
        auto& coll = Servis::project().collPolygons;
        const qsizetype count = rows.size();
        qint32 j = 1;
        PointCommandRun run;
        QStringList refused;
        // Marks the project modified also when the run ends early on an error.
        struct Modified {
            TAV2* w;
            ~Modified() { w->SetModified(true); }
        } modified{this};
        for (int r : rows) {
            const auto c = coll.Item(r + 1);
            const qint32 before = c->TipPod;
            if (Group == 0) {
                if (!Servis::AssignKind(*c, Value)) {
                    if (count == 1)
                        platform::MsgBox(Servis::KindRefusalText(c->Name, Value), platform::vbCritical,
                                         Servis::KindRefusalTitle(Value));
                    else
                        refused << c->Name;
                }
                BindKontur(Value, *c, count);
                Servis::RenameAfterKindChange(*c, before, Designation, j);
            } else {
                PointCommandStep(Group, Value, c, run);
            }
            fgKontur->Model()->RowChanged(r);
        }
        if (!refused.isEmpty())
            platform::MsgBox(Servis::KindRefusalsText(refused, Value), platform::vbCritical,
                             QString::fromUtf8(Servis::kKindRefusalsTitle));
        if (Group != 0 && !PointCommandFinish(Group, Value, run)) return;
        if (run.newContours) fgKontur_Update(true, true, true, true, true);
        lists_->fgKontur_Click();
        Servis::PolygonsSort(true);
        Draw(true, false);
    });
}

void TAV2::BindKontur(quint8 bytTipPod, tavPolygon& PolCache, qsizetype Count) {
    const quint8 kind = Servis::BindingListKind(bytTipPod, Count, Servis::project().bytProjectType);
    if (kind == 0) return;
    const QStringList texts = Servis::BindingCandidates(bytTipPod, Servis::project().collPolygons);
    if (texts.isEmpty()) return;
    QStringList rows;
    for (const QString& t : texts) rows << t + QStringLiteral("\tq");
    frmGrid& grid = frmGrid::Default();
    Servis::refLists().bytGridKind = kind;
    grid.strPolUchtName = rows.join(u'\r');
    grid.Show();
    if (grid.strPolUchtName.isEmpty()) return;
    PolCache.Obozn2 = grid.strPolUchtName;
    PolCache.IsObozn2 = true;
}
