// The "Точки" submenu of the contour menu: point type and order, derived contours, the coordinate
// editor and the coordinates of the other zones of the project's coordinate system.

#include <QAction>
#include <QMenu>

#include "app/tav2.h"
#include "common/project_state.h"
#include "model/polygon.h"

namespace {

QString indexed(const QString& name, int index) { return name + u'(' + QString::number(index) + u')'; }

}  // namespace

void TAV2::BuildTochkiMenu(QMenu* pts) {
    const QString nw = QStringLiteral("mnuTipPodTochkiNew"), order = QStringLiteral("mnuTipPodTochkiPoChasovoy");
    AddItem(pts, indexed(nw, 0), QStringLiteral("Сделать Новыми (с префиксом \"н\")"));
    AddItem(pts, indexed(nw, 1), QStringLiteral("Сделать Учтёнными (без префикса \"н\")"));
    AddItem(pts, indexed(nw, 10), QStringLiteral("Назначить одинаковые характеристики..."));
    AddItem(pts, indexed(order, 0), QStringLiteral("Выстроить по часовой стрелке"));
    AddItem(pts, indexed(order, 1), QStringLiteral("Выстроить против часовой стрелки"));
    QAction* sep = pts->addSeparator();
    sep->setObjectName(indexed(order, 2));
    items_.insert(sep->objectName(), sep);
    AddItem(pts, indexed(order, 3), QStringLiteral("Принять СКП от смежных контуров"));
    AddItem(pts, indexed(order, 4), QStringLiteral("Образовать из каждой точки отдельный контур"));
    AddItem(pts, indexed(order, 5), QStringLiteral("Объединить выделенные контуры"));
    AddItem(pts, indexed(order, 6), QStringLiteral("Создать охранную зону вокруг контура"));
    AddItem(pts, QStringLiteral("mnuTipPodTochkiEdit"), QStringLiteral("Редактировать координаты..."));
    QMenu* add = AddMenu(pts, QStringLiteral("mnuTipPodTochkiAddZone0"), QStringLiteral("Добавить координаты зоны автоматически"));
    AddItem(add, indexed(QStringLiteral("mnuTipPodTochkiAddZone"), 0), QStringLiteral("Отсутствуют координатные зоны"));
    for (int n = 1; n <= 10; ++n) AddItem(add, indexed(QStringLiteral("mnuTipPodTochkiAddZone"), n), QStringLiteral("Зона № %1").arg(n));
    QMenu* del = AddMenu(pts, QStringLiteral("mnuTipPodTochkiDeleteZone0"), QStringLiteral("Удалить все координаты зоны"));
    for (int n = 1; n <= 10; ++n) AddItem(del, indexed(QStringLiteral("mnuTipPodTochkiDeleteZone"), n), QStringLiteral("Зона № %1").arg(n));
}

void TAV2::AdaptTochkiMenu(int projectType) {
    ShowItem(indexed(QStringLiteral("mnuTipPodTochkiPoChasovoy"), 3), projectType == 3);
}

void TAV2::EnableTochkiMenu() {}

void TAV2::PointCommandStep(quint8, quint8, const std::shared_ptr<tavPolygon>&, PointCommandRun&) {}

bool TAV2::PointCommandFinish(quint8 group, quint8 value, PointCommandRun&) { return !(group == 10 && value == 10); }
