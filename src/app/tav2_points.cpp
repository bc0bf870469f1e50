// The "Точки" submenu of the contour menu: point type and order, derived contours, the coordinate
// editor and the coordinates of the other zones of the project's coordinate system; the contour
// flags "Документы" and "Экран" of the contour data frame.

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTimer>
#include <algorithm>

#include "app/tav2.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "model/polygon/contour_zones.h"
#include "model/spatial/buffer_zone.h"
#include "model/services/contour_naming.h"
#include "model/spatial/contour_union.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "platform/ui.h"
#include "project/project_defaults.h"
#include "registry/import/egrn_readers.h"
#include "view/lists/frm_characteristic.h"
#include "view/lists/kontur_list.h"
#include "view/lists/tav2_lists.h"

namespace {

QString indexed(const QString& name, int index) { return name + u'(' + QString::number(index) + u')'; }

const QString kNew = QStringLiteral("mnuTipPodTochkiNew");
const QString kOrder = QStringLiteral("mnuTipPodTochkiPoChasovoy");
const QString kAddZone = QStringLiteral("mnuTipPodTochkiAddZone");
const QString kDeleteZone = QStringLiteral("mnuTipPodTochkiDeleteZone");

// A derived contour (union, protection zone) joins the project as a formed parcel under a free name.
// The inner contours it brings that the project does not hold yet (the land a union encloses
// without covering it) follow it, named as new inner contours are.
void AddFormedContour(const std::shared_ptr<tavPolygon>& c) {
    auto& polygons = Servis::project().collPolygons;
    c->SetTipPod(5);
    qint32 j = 1;
    c->GetFreeName(j, QString(), QString(), false, &polygons);
    polygons.Add(c, c->Name);
    if (!c->VnutrKonturs) return;
    qint32 k = 1;
    for (const auto& inner : *c->VnutrKonturs) {
        if (!inner || std::any_of(polygons.begin(), polygons.end(), [&](const auto& p) { return p == inner; })) continue;
        Servis::PrepareNewPolygon(*inner, QString(), k, QString(), &polygons);
        polygons.Add(inner, inner->Name);
    }
}

}  // namespace

void TAV2::BuildTochkiMenu(QMenu* pts) {
    auto item = [&](QMenu* menu, const QString& name, const QString& caption, auto handler) {
        QAction* a = AddItem(menu, name, caption, true);
        connect(a, &QAction::triggered, this, handler);
    };
    for (const auto& [i, caption] : {std::pair{0, "Сделать Новыми (с префиксом \"н\")"},
                                     std::pair{1, "Сделать Учтёнными (без префикса \"н\")"},
                                     std::pair{10, "Назначить одинаковые характеристики..."}})
        item(pts, indexed(kNew, i), QString::fromUtf8(caption), [this, i = i] { mnuTipPodTochkiNew_Click(i); });
    for (const auto& [i, caption] : {std::pair{0, "Выстроить по часовой стрелке"}, std::pair{1, "Выстроить против часовой стрелки"},
                                     std::pair{2, static_cast<const char*>(nullptr)},
                                     std::pair{3, "Принять СКП от смежных контуров"},
                                     std::pair{4, "Образовать из каждой точки отдельный контур"},
                                     std::pair{5, "Объединить выделенные контуры"},
                                     std::pair{6, "Создать охранную зону вокруг контура"}}) {
        if (!caption) {
            QAction* sep = pts->addSeparator();
            sep->setObjectName(indexed(kOrder, i));
            items_.insert(sep->objectName(), sep);
            continue;
        }
        item(pts, indexed(kOrder, i), QString::fromUtf8(caption), [this, i = i] { mnuTipPodTochkiPoChasovoy_Click(i); });
    }
    item(pts, QStringLiteral("mnuTipPodTochkiEdit"), QStringLiteral("Редактировать координаты..."),
         [this] { mnuTipPodTochkiEdit_Click(); });
    // The zone items: SetCoordSystemProject shows those of the project's coordinate system.
    QMenu* add = AddMenu(pts, kAddZone + u'0', QStringLiteral("Добавить координаты зоны автоматически"));
    AddItem(add, indexed(kAddZone, 0), QStringLiteral("Отсутствуют координатные зоны"));
    QMenu* del = AddMenu(pts, kDeleteZone + u'0', QStringLiteral("Удалить все координаты зоны"));
    for (int n = 1; n <= 10; ++n) {
        const QString caption = QStringLiteral("Зона № %1").arg(n);
        item(add, indexed(kAddZone, n), caption, [this, n] { mnuTipPodTochkiAddZone_Click(n); });
        item(del, indexed(kDeleteZone, n), caption, [this, n] { mnuTipPodTochkiDeleteZone_Click(n); });
    }
    EnableItem(kAddZone + u'0', false);
}

void TAV2::AdaptTochkiMenu(int projectType) { ShowItem(indexed(kOrder, 3), projectType == 3); }

void TAV2::EnableTochkiMenu() {
    const bool rows = fgKontur->rowCount() > 0;
    const qsizetype selected = fgKontur->SelectedRows();
    EnableItem(QStringLiteral("mnuTipPodTochki"), rows);
    EnableItem(indexed(kOrder, 6), rows);
    EnableItem(QStringLiteral("mnuTipPodTochkiEdit"), selected == 1);
    EnableItem(indexed(kOrder, 5), selected > 1);
}

void TAV2::InstallPointHooks() {
    lists_->chkAdd_Click = [this](int index) { chkAdd_Click(index); };
    lists_->DeferredCoordEdit = [this](quint8 zone) { ShowKoorIzmSelected(zone); };
    Servis::startup().SetCoordSystemProjectHook = [this] { SetCoordSystemProject(); };
    tavImportEGRN::SetProjectTypeHook() = [this] { SetProjectType(); };
}

// ---- Menu commands

void TAV2::mnuTipPodTochkiNew_Click(int Index) { SelectedKontursCommand(10, static_cast<quint8>(Index)); }

void TAV2::mnuTipPodTochkiPoChasovoy_Click(int Index) { SelectedKontursCommand(11, static_cast<quint8>(Index)); }

void TAV2::mnuTipPodTochkiDeleteZone_Click(int Index) {
    if (platform::MsgBox(QStringLiteral("Удалить все координаты выбранных контуров в зоне № ") + QString::number(Index) +
                             QStringLiteral(" ?"),
                         platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
        return;
    SelectedKontursCommand(12, static_cast<quint8>(Index));
}

void TAV2::mnuTipPodTochkiEdit_Click() {
    try {
        lists_->bytTimer1 = 3;
        lists_->Timer1->start();
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

void TAV2::ShowKoorIzmSelected(quint8 zone) {
    try {
        const auto selected = getSelectedPolygons();
        if (selected.isEmpty()) return;
        ShowKoorIzm(selected.Item(1), zone);
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

void TAV2::mnuTipPodTochkiAddZone_Click(int Index) {
    try {
        const auto selected = getSelectedPolygons();
        if (selected.isEmpty()) {
            platform::MsgBox(QStringLiteral("Выберите контур"), platform::vbCritical);
            return;
        }
        if (lists_->blnFgKonturClick) return;
        if (platform::MsgBox(QStringLiteral("Заменить координаты выбранных контуров в зоне № ") + QString::number(Index) +
                                 QStringLiteral(" на автоматически расчитанные?"),
                             platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
            return;
        const auto& system = Servis::project().objCoordSystemProject;
        std::shared_ptr<tavCoordZone> zone;
        if (system)
            for (const auto& z : system->collZones)
                if (z && z->Number == Index) zone = z;
        if (!zone) return;
        // Every contour is converted before any is written: a refused point changes nothing.
        QList<QList<std::pair<double, double>>> values;
        for (const auto& c : selected) values << Servis::TochkiInZone(*c, *zone);
        AddUndo(5, 40);
        qsizetype k = 0;
        for (const auto& c : selected) Servis::SetTochkiZone(*c, zone->Number, values[k++]);
        // The points were rewritten: closing must not lose them.
        SetModified(true);
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

// ---- The point commands of the contour command runner

void TAV2::PointCommandStep(quint8 group, quint8 value, const std::shared_ptr<tavPolygon>& c, PointCommandRun& run) {
    if (group == 10) {
        if (value == 10) run.collected << c;
        else c->TochkiIsNew(value == 0);
    } else if (group == 11) {
        switch (value) {
        case 0:
        case 1: c->TochkiPoChasovoy(value == 1, false, 0); break;
        case 3: c->TochkiTakeSKP(); break;
        case 4:
            if (c->TochkiToPol()) run.newContours = true;
            break;
        case 5: run.collected << c; break;
        case 6: ProtectionZone(c, run); break;
        default: break;
        }
    } else if (group == 12) {
        c->TochkiToZoneDelete(value);
    }
}

void TAV2::ProtectionZone(const std::shared_ptr<tavPolygon>& c, PointCommandRun& run) {
    if (run.zoneWidth == 0) {
        const QString answer = platform::InputBox(QStringLiteral("Укажите ширину зоны"));
        double width = 0;
        if (!answer.isEmpty()) {
            if (Servis::TryStrToDbl(answer, width)) run.zoneWidth = width;
            else platform::MsgBox(answer + QStringLiteral(" - некорректное значение. Укажите число!"));
        }
    }
    if (run.zoneWidth == 0) return;
    auto zone = Zadachi::BufferZone(*c, run.zoneWidth, c->IsLine(true, true), true, true);
    if (!zone || zone->objTochki->Count() <= 2) return;
    AddFormedContour(zone);
    run.newContours = true;
}

bool TAV2::PointCommandFinish(quint8 group, quint8 value, PointCommandRun& run) {
    if (group == 10 && value == 10) {
        frmCharacteristic form(this);
        form.collKonturs = run.collected;
        form.Show();
        return false;
    }
    if (group == 11 && value == 5) {
        if (run.collected.size() >= 2) {
            PolygonList polygons;
            for (const auto& c : run.collected) polygons.Add(c);
            qint32 errors = 0;
            bool united = false;
            const auto result = Servis::UnionPolygons(polygons, errors, false, united);
            if (united && result) {
                AddFormedContour(result);
                run.newContours = true;
            }
        }
        if (!run.newContours)
            platform::MsgBox(QStringLiteral("Не удалось объединить выделенные контуры.") + QStringLiteral("\r\n") +
                             QStringLiteral("Возможно, отсутствуют смежные линии"));
    }
    return true;
}

// ---- The project's coordinate system and its zone items

void TAV2::SetCoordSystemProject() {
    auto& p = Servis::project();
    ProjectFile::BuildCoordObjects(p);
    const QString addMenu = kAddZone + u'0';
    EnableItem(addMenu, false);
    const tavCoordSystem& system = *p.objCoordSystemProject;
    if (system.IsName()) {
        ShowItem(indexed(kAddZone, 0), true);
        for (int n = 1; n <= 10; ++n) ShowItem(indexed(kAddZone, n), false);
        const tavCoordZone& own = *p.objCoordZoneProject;
        if (own.Number != 0 && own.IsWGS()) {
            for (const auto& z : system.collZones) {
                if (!z || z->Number == 0 || z->Number > 10 || z->Number == p.bytCoordZoneProject || !z->IsWGS()) continue;
                ShowItem(indexed(kAddZone, z->Number), true);
                EnableItem(addMenu, true);
            }
        }
        if (Menu(addMenu)->isEnabled()) ShowItem(indexed(kAddZone, 0), false);
    }
    for (int n = 1; n <= 10; ++n) ShowItem(indexed(kDeleteZone, n), n != p.bytCoordZoneProject);
}

// ---- The contour flags "Документы" and "Экран"

void TAV2::chkAdd_Click(int Index) {
    if (lists_->blnChkAddUpdate) return;
    try {
        const QList<int> rows = fgKontur->SelectedRowList();
        if (rows.isEmpty()) {
            platform::MsgBox(QStringLiteral("Выберите контур"), platform::vbCritical);
            return;
        }
        const Qt::CheckState state = lists_->chkAdd[Index]->checkState();
        if (state == Qt::PartiallyChecked) return;
        const bool on = state == Qt::Checked;
        AddUndo(5, Index == 0 ? 15 : 16);
        auto& polygons = Servis::project().collPolygons;
        for (int r : rows) {
            const auto& c = polygons.Item(r + 1);
            if (Index == 0) {
                c->ToDoc = on;
                tavPolygon::SetParentForAll(c->VnutrKonturs.get());
                tavPolygon::SetParentForAll(c->Chasti.get());
                tavPolygon::SetParentForAll(c->ChastiProtocol.get());
            } else {
                c->ToVisible = on;
            }
            fgKontur->Model()->RowChanged(r);
        }
        if (Index == 1) Draw(false, false);
        if (Servis::IsTP() || Servis::IsKKR()) Servis::BuildOKSColl();
        SetModified(true);
    } catch (const AppError& e) {
        platform::MsgBox(Servis::ErrorText(e));
    }
}
