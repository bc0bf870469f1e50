#pragma once
// Records the grid's events in the order they are raised.

#include <QObject>
#include <QString>
#include <QStringList>

#include "controls/grid/grid_control.h"

class GridEventLog {
public:
    explicit GridEventLog(GridControl& grid) {
        QObject::connect(&grid, &GridControl::BeforeChange, [this] { events << QStringLiteral("BeforeChange"); });
        QObject::connect(&grid, &GridControl::BeforeRemoveItem,
                         [this](qint32& row) { events << QStringLiteral("BeforeRemoveItem(%1)").arg(row); });
        QObject::connect(&grid, &GridControl::LostFocusMy, [this] { events << QStringLiteral("LostFocusMy"); });
        QObject::connect(&grid, &GridControl::Click, [this](quint8 col, qint32 row, qint16 button, float, float) {
            events << QStringLiteral("Click(%1,%2,%3)").arg(col).arg(row).arg(button);
        });
    }
    QStringList events;
};
