#pragma once
// Where an image of a document's graphic part is made and where it is attached: the sentence the
// export's remarks add after their own text when they name such an image as missing; and where
// the engineer fixes a coordinate system the remarks name. The
// program writes a document's drawing and schemes as sheets of the print form ("Файл PDF"); its
// CAD drawing (Ctrl+G) is a DXF file, which the registry does not take.

#include <QString>

namespace ExportImageHints {

// The sentence for an image made on the print form as the drawing kind `kind` (its caption there)
// and attached at `where` (the window and its tab).
inline QString PrintedSheet(const QString& kind, const QString& where) {
    return QStringLiteral(". Образ делается в PDF командой «Файл» → «Печать...» (вид «") + kind +
           QStringLiteral("», принтер «Файл PDF»; чертёж DXF по Ctrl+G реестр не принимает) и прикладывается ") +
           where + u'.';
}

// The boundary plan's drawing and scheme, the complex works' scheme: the tab "Образы документов" of
// the project properties.
inline QString ProjectImage(const QString& kind) {
    return PrintedSheet(kind, QStringLiteral("на вкладке «Образы документов» окна «Проект»"));
}

// The map-plan's plan of the object's boundaries: the tab "Карта (План)" of the project properties.
inline QString MapPlanImage() {
    return PrintedSheet(QStringLiteral("План границ объекта"), QStringLiteral("на вкладке «Карта (План)» окна «Проект»"));
}

// The technical plan's drawing of a contour: the tab "Образы, измерения и расчеты" of the contour.
inline QString ContourDrawing() {
    return PrintedSheet(QStringLiteral("Чертеж контура объекта недвижимости"),
                        QStringLiteral("на вкладке «Образы, измерения и расчеты» окна «Контур»"));
}

// The images of the boundary plan (or complex works) as a whole.
inline QString ProjectImages() {
    return QStringLiteral(". Чертёж и схемы делаются в PDF командой «Файл» → «Печать...» (принтер «Файл PDF») и "
                          "прикладываются вместе с документами приложения на вкладке «Образы документов» окна «Проект».");
}

// The technical plan's images as a whole.
inline QString TechnicalPlanImages() {
    return QStringLiteral(". Чертёж и схемы делаются в PDF командой «Файл» → «Печать...» (принтер «Файл PDF») и "
                          "прикладываются на вкладке «Образы, измерения и расчеты» окна «Контур», документы "
                          "приложения — в окне «Проект».");
}

// The scheme of parcel layout on the cadastral plan: its graphic part is a CAD drawing.
inline QString SchemaParcelsImage() {
    return QStringLiteral(". Графическую часть пишет «Межевой план» → «Схема расположения на КПТ» → «Графическая "
                          "часть» (чертёж DXF); её PDF прикладывается в окне «Схема расположения на КПТ...» "
                          "вкладки «Общие» окна «Проект».");
}

// The coordinate system of the project or of a contour that the settings' list lacks: where it is
// chosen and where the list is kept.
inline QString CoordSystemNotFound() {
    return QStringLiteral(": выберите систему из списка в рамке «Система координат» вкладки «Настройка» окна "
                          "«Проект» (у контура — на вкладке «Образы, измерения и расчеты» окна «Контур») или "
                          "добавьте её в окне «Настройки параметров систем координат и зон картографической "
                          "проекции» (кнопка «Настройка систем координат...» окна «Контур»)");
}

}  // namespace ExportImageHints
