#pragma once
// The drawing side of the project's print view: while a sheet is drawn, every label the renderer
// writes (point and basis-point names, side labels, contour designations, the user's texts) is
// registered here as a layout object of the view, moved first by the offset the user gave it;
// the sheet tools then find the labels under the mouse through the view's registry. It also
// draws the user's texts of a page.
//
// Registered objects are the points' own layout objects (their offsets and rotations are saved
// with the points) or the user objects' ones; the registry refers to them for one drawing of a
// sheet, while the project stands still.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "model/print/print_view.h"
#include "render/print_view.h"

class QPainter;
class tavTochka;

class tavPrintViewSink final : public PolAPI::PrintViewSink {
public:
    explicit tavPrintViewSink(std::shared_ptr<tavPrintView> view) : view_(std::move(view)) {}
    tavPrintView& View() const { return *view_; }

    // Registers the object (a new one when null) with its text at (x, y), first moved by its
    // offset; measures the text with the session's selected font unless both sizes are given.
    void AddTextObject(std::shared_ptr<tavPrintObject>& objPrintObject, const QString& Text, qint32& lngX,
                       qint32& lngY, qint32 FontHeight, qint32 Width, qint32 Height) override;
    void AddTochkaObject(const tavTochka& objTochka, const QString& Text, qint32& lngX, qint32& lngY,
                         qint32 FontHeight) override;
    // The basis point of that name keeps the offsets (none: an object of this drawing only).
    void AddIshPunktObject(const tavTochka& objTochka, const QString& Text, qint32& lngX, qint32& lngY) override;
    void AddLineObject(const tavTochka& objTochka, const tavTochka* objIshPunkt, const QString& Text, qint32& lngX,
                       qint32& lngY, double AngleLine) override;
    void AddPolOboznObject(const tavTochka& objTochka, const QString& Text, qint32& lngX, qint32& lngY,
                           qint32 FontHeight) override;

    // Makes the layout object a user text of the drawing kind being composed.
    std::shared_ptr<tavPrintObjectUser> CreateLabelObject(std::shared_ptr<tavPrintObject> objPrintObject,
                                                          double dblXgeo, double dblYgeo, quint8 bytPage);
    // Draws, in order, the user texts of the page (0: those anchored in the world) that belong to
    // the drawing kind being composed; each registers itself again.
    void DrawUserObjects(QPainter& painter, quint8 bytPage);

private:
    std::shared_ptr<tavPrintObject> Register(std::shared_ptr<tavPrintObject> object, const tavTochka& anchor,
                                             const QString& text, qint32& lngX, qint32& lngY, qint32 fontHeight,
                                             qint32 type);

    std::shared_ptr<tavPrintView> view_;
};
