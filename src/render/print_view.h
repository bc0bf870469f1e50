#pragma once
// What a composed sheet tells the print view: every label drawn on a sheet is registered as a
// movable object, so that the user can drag or turn it in the print form. Each call may move
// the position it is given by the offset the user stored for that label; the drawing then uses
// the moved position. The print form supplies the real print view; tests record the calls.

#include <QString>
#include <QtGlobal>
#include <memory>

class tavTochka;
class tavPrintObject;

namespace PolAPI {

class PrintViewSink {
public:
    virtual ~PrintViewSink() = default;
    // The name of a geodetic basis point at (col, row).
    virtual void AddIshPunktObject(const tavTochka& point, const QString& name, qint32& col, qint32& row) = 0;
    // A side's label with its angle; the offset is kept with the basis point when given, else with p1.
    virtual void AddLineObject(const tavTochka& p1, const tavTochka* basisPoint, const QString& text, qint32& col,
                               qint32& row, double angle) = 0;
    // A point's name.
    virtual void AddTochkaObject(const tavTochka& point, const QString& name, qint32& col, qint32& row,
                                 qint32 fontHeight) = 0;
    // A contour's designation at its label point; (left, top) is the text's top-left corner.
    virtual void AddPolOboznObject(const tavTochka& labelPoint, const QString& text, qint32& left, qint32& top,
                                   qint32 fontHeight) = 0;
    // A text at (x, y) of the size given (0: measured in the selected font), kept with the object
    // given (a new one when null, handed back).
    virtual void AddTextObject(std::shared_ptr<tavPrintObject>& object, const QString& text, qint32& x, qint32& y,
                               qint32 fontHeight, qint32 width, qint32 height) = 0;
};

}  // namespace PolAPI
