#include "print/print_view_sink.h"

#include "common/project_state.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "render/labels.h"
#include "render/polapi.h"

namespace {

// The anchor of a label, not owned: the point outlives the drawing of the sheet.
std::shared_ptr<tavTochka> Anchor(const tavTochka& point) {
    return std::shared_ptr<tavTochka>(std::shared_ptr<tavTochka>(), const_cast<tavTochka*>(&point));
}

qint32 FontHeightTochki() {
    const auto& setting = PolAPI::state().printSetting;
    return setting ? setting->StyleMain->FontHeightTochki : 0;
}

}  // namespace

void tavPrintViewSink::AddTextObject(std::shared_ptr<tavPrintObject>& objPrintObject, const QString& Text,
                                     qint32& lngX, qint32& lngY, qint32 FontHeight, qint32 Width, qint32 Height) {
    if (!objPrintObject) objPrintObject = std::make_shared<tavPrintObject>();
    tavPrintObject& o = *objPrintObject;
    lngX += o.XdeltaPoint();
    lngY += o.YdeltaPoint();
    o.Text = Text;
    if (Width == 0 || Height == 0) {
        const QSize size = PolAPI::TextExtent(o.TextWithReplace());
        Width = size.width();
        Height = size.height();
    }
    o.X = lngX;
    o.Y = lngY;
    o.Width = Width;
    o.Height = Height;
    o.FontHeight = static_cast<qint16>(FontHeight);
    view_->RegisterPrintObject(objPrintObject);
}

std::shared_ptr<tavPrintObject> tavPrintViewSink::Register(std::shared_ptr<tavPrintObject> object,
                                                           const tavTochka& anchor, const QString& text, qint32& lngX,
                                                           qint32& lngY, qint32 fontHeight, qint32 type) {
    AddTextObject(object, text, lngX, lngY, fontHeight, 0, 0);
    object->TypeObject = type;
    object->Tochka = Anchor(anchor);
    return object;
}

void tavPrintViewSink::AddTochkaObject(const tavTochka& objTochka, const QString& Text, qint32& lngX, qint32& lngY,
                                       qint32 FontHeight) {
    Register(objTochka.PrintObjectTochka.Shared(), objTochka, Text, lngX, lngY, FontHeight, tavPrintObject::kPointName);
}

void tavPrintViewSink::AddIshPunktObject(const tavTochka& objTochka, const QString& Text, qint32& lngX,
                                         qint32& lngY) {
    std::shared_ptr<tavPrintObject> object;
    if (const auto& list = Servis::project().objIshPunkty)
        if (const auto basis = list->GetByName(Text)) object = basis->PrintObjectTochka();
    Register(object, objTochka, Text, lngX, lngY, FontHeightTochki(), tavPrintObject::kBasisName);
}

void tavPrintViewSink::AddLineObject(const tavTochka& objTochka, const tavTochka* objIshPunkt, const QString& Text,
                                     qint32& lngX, qint32& lngY, double AngleLine) {
    const tavTochka& owner = objIshPunkt ? *objIshPunkt : objTochka;
    const auto object = Register(owner.PrintObjectLine.Shared(), objTochka, Text, lngX, lngY, FontHeightTochki(),
                                 objIshPunkt ? tavPrintObject::kBasisLine : tavPrintObject::kSideLabel);
    object->setAngle(AngleLine);
}

void tavPrintViewSink::AddPolOboznObject(const tavTochka& objTochka, const QString& Text, qint32& lngX, qint32& lngY,
                                         qint32 FontHeight) {
    Register(objTochka.PrintObjectTochka.Shared(), objTochka, Text, lngX, lngY, FontHeight,
             tavPrintObject::kDesignation);
}

std::shared_ptr<tavPrintObjectUser> tavPrintViewSink::CreateLabelObject(std::shared_ptr<tavPrintObject> objPrintObject,
                                                                        double dblXgeo, double dblYgeo,
                                                                        quint8 bytPage) {
    return view_->CreateLabelObject(std::move(objPrintObject), dblXgeo, dblYgeo, bytPage,
                                    PolAPI::state().bytChertegKind);
}

void tavPrintViewSink::DrawUserObjects(QPainter& painter, quint8 bytPage) {
    const quint8 kind = PolAPI::state().bytChertegKind;
    // A copy: drawing registers again, never adds or removes a user object, but stays safe if it did.
    const auto users = view_->Users().values();
    for (const auto& u : users)
        if (u->Page == bytPage && u->DocumentType == kind) PolAPI::DrawPrintText(painter, *u);
}
