// The print form's sheet editing tools (frm_print.h): the six tool boxes as one group, the hover
// pick with its red mark on the full-page picture, press, drag preview and release of the move,
// text, rotate and delete tools, the drawing's shift, boundary kinds by a click, the fit or
// restore button and the sheet centre.
//
// Units: the preview reports page centimetres; layout objects keep their boxes in pixels of the
// full-page picture and their offsets in tenths of a millimetre; the view transform places the
// world on the paper in millimetres. Every edit is stored at once and composes the sheet again;
// an edit whose handler fails is undone (the sheet composed again when it already was) and the
// failure shown.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <cmath>
#include <optional>

#include "cad/drawings/drawing_contours.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/openers.h"
#include "controls/preview/print_preview.h"
#include "geometry/plane_geodesy.h"
#include "geometry/step_values.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/print/print_object.h"
#include "model/print/print_setting.h"
#include "model/print/print_user.h"
#include "model/print/print_view.h"
#include "render/labels.h"
#include "render/polapi.h"
#include "view/print/frm_print.h"

// Named, not anonymous: the form's sources are compiled together in unity batches.
namespace print_tools {

constexpr qint32 kCm = 7, kMm = 6, kPx = 3;

tavPrintSetting& Setting() {
    auto& p = Servis::project().objPrintSetting;
    if (!p) p = std::make_shared<tavPrintSetting>();
    return *p;
}

tavPrintView& View() {
    auto& p = Servis::project().objPrintView;
    if (!p) p = std::make_shared<tavPrintView>();
    return *p;
}

// A length cut toward zero to whole units. Page positions come as floats, so a drag of 0.25 cm
// may arrive as 0.2499998: within a thousandth of a whole unit the value is that unit.
qint32 CutTowardZero(double units) {
    const double whole = std::nearbyint(units);
    return static_cast<qint32>(std::abs(units - whole) < 1e-3 ? whole : std::trunc(units));
}

// What an edit changed, to put back when its handler fails.
struct EditUndo {
    std::shared_ptr<tavPrintObject> object;
    std::optional<tavPrintObject> was;
    std::optional<QPointF> anchor;
    QString createdKey;
    std::shared_ptr<tavPrintObjectUser> deleted;
    qsizetype deletedAt = 0;
    QList<std::pair<std::shared_ptr<tavTochka>, qint32>> granTypes;

    void Keep(const std::shared_ptr<tavPrintObject>& o) {
        object = o;
        was = *o;
        if (o->Tochka) anchor = QPointF(o->Tochka->X, o->Tochka->Y);
    }
    void Undo() {
        if (object && was) {
            *object = *was;
            if (anchor && object->Tochka) {
                object->Tochka->X = anchor->x();
                object->Tochka->Y = anchor->y();
            }
        }
        if (!createdKey.isEmpty()) View().DeletePrintObjectUser(createdKey);
        if (deleted) View().RestorePrintObjectUser(deleted, deletedAt);
        for (const auto& [point, kind] : granTypes) point->GranType = kind;
    }
};

}  // namespace print_tools

void frmPrint::BuildToolControls() {
    for (int i = 1; i <= 6; ++i) connect(chkTools[i], &QCheckBox::clicked, this, [this, i] { chkTools_Click(i); });
    connect(cmdTools, &QPushButton::clicked, this, &frmPrint::cmdTools_Click);
    statusX = new QLabel(StatusBarTAV);
    statusX->setObjectName(QStringLiteral("statusX"));
    statusX->setMinimumWidth(140);
    statusY = new QLabel(StatusBarTAV);
    statusY->setObjectName(QStringLiteral("statusY"));
    statusY->setMinimumWidth(140);
    StatusBarTAV->addPermanentWidget(statusX);
    StatusBarTAV->addPermanentWidget(statusY);
    auto* doc = &tavPP->Document();
    connect(doc, &PrintPreviewDocument::MouseDown, this,
            [this](PreviewMouseArgs& a) { tavPP_MouseDown(a.Button, a.Shift, a.X, a.Y); });
    connect(doc, &PrintPreviewDocument::MouseMove, this,
            [this](PreviewMouseArgs& a) { tavPP_MouseMove(a.Button, a.Shift, a.X, a.Y); });
    connect(doc, &PrintPreviewDocument::MouseUp, this,
            [this](PreviewMouseArgs& a) { tavPP_MouseUp(a.Button, a.Shift, a.X, a.Y); });
    connect(doc, &PrintPreviewDocument::PoleMove, this,
            [this](PreviewPoleMoveArgs& a) { tavPP_PoleMove(a.Button, a.Shift, a.levMove, a.verhMove); });
}

// ---- The tool group

void frmPrint::UncheckTools(int Index) {
    for (int i = 1; i <= 6; ++i)
        if (i != Index) chkTools[i]->setChecked(false);
    cboLineType->hide();
    chkOnPage->hide();
    lngTool = 0;
}

void frmPrint::chkTools_Click(int Index) {
    if (blnLoading) return;
    blnLoading = true;
    try {
        UncheckTools(Index);
        QList<QAbstractButton*> boxes;
        for (QCheckBox* b : chkTools) boxes << b;
        lngTool = Servis::GetCheckedIndex(boxes.mid(1), 1);
        tavPP->setPrintTools(lngTool);
        if (toolStepHook) toolStepHook(QStringLiteral("chkTools"));
        if (lngTool == 1) tavPP->ReloadPage();
        if (Index == 2 && chkTools[2]->isChecked()) chkOnPage->setVisible(true);
        if (Index == 6 && chkTools[6]->isChecked()) cboLineType->setVisible(true);
        blnLoading = false;
    } catch (const std::exception& e) {
        // A guard left set would block every later tool change and composition.
        blnLoading = false;
        Report("MouseMove", e);
    }
}

// ---- Page positions

double frmPrint::PageYToWorldX(float Y, qint16 digits) const {
    const double x = Servis::ScreenWorldX(double(Y) * 10, true);
    return digits >= 0 ? Servis::RoundBySetting(x, digits) : x;
}

double frmPrint::PageXToWorldY(float X, qint16 digits) const {
    const double y = Servis::ScreenWorldY(double(X) * 10, true);
    return digits >= 0 ? Servis::RoundBySetting(y, digits) : y;
}

// ---- Hover, mark and drag preview

void frmPrint::SelectObjectAt(float X, float Y) {
    auto& doc = tavPP->Document();
    const qint32 lngX = Servis::RoundPixel(doc.ScaleX(X, print_tools::kCm, print_tools::kPx));
    const qint32 lngY = Servis::RoundPixel(doc.ScaleY(Y, print_tools::kCm, print_tools::kPx));
    std::shared_ptr<tavPrintObject> obj = print_tools::View().GetPrintObject(lngX, lngY);
    QString status;
    if (!obj) {
        if (objPrintObject) tavPP->ReloadPage();
    } else if (obj->TypeObject == tavPrintObject::kDesignation && IsUserTool()) {
        obj = nullptr;
    } else if (obj->IsTypeToRotate() || lngTool == 1) {
        status = obj->Text;
        HighlightObject(obj, objPrintObject && objPrintObject->Key() != obj->Key(), 0, 0, tavPrintObject::kNoAngle);
    }
    objPrintObject = obj;
    ShowStatus(status);
}

void frmPrint::HighlightObject(const std::shared_ptr<tavPrintObject>& obj, bool blnReload, qint32 dx, qint32 dy,
                               double dblAngle) {
    if (!obj) return;
    if (blnReload) tavPP->ReloadPage();
    QImage& page = tavPP->hdc2();
    if (page.isNull()) return;
    const double angle = dblAngle == tavPrintObject::kNoAngle ? obj->angle() : dblAngle;
    const QString key = obj->Key();
    // The same mark already on this picture: the pointer moved within the label.
    if (tavPP->PageGeneration() == markedGeneration_ && key == markedKey_ && dx == markedDx_ && dy == markedDy_ &&
        angle == markedAngle_)
        return;
    QRect drawn;
    const qint32 x = obj->X + dx, y = obj->Y + dy;
    {
        QPainter painter(&page);
        PolAPI::FontScope font(PolAPI::CreateRotatedFont(false, false, false, obj->FontHeight), 0);
        static constexpr qint32 kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        const qint32 align = kAlign[obj->Align <= 2 ? obj->Align : 0];
        drawn = PolAPI::DrawTextAt(painter, obj->TextWithReplace(), x, y, angle, align, 255, false);
    }
    // A turned text lies within its diagonal of the corner it turns about.
    if (angle != 0) {
        const qint32 d = static_cast<qint32>(std::ceil(std::hypot(drawn.width(), drawn.height())));
        drawn = QRect(x - d, y - d, 2 * d + 1, 2 * d + 1);
    }
    tavPP->hdcRefresh(drawn.adjusted(-2, -2, 2, 2));
    markedGeneration_ = tavPP->PageGeneration();
    markedKey_ = key;
    markedDx_ = dx;
    markedDy_ = dy;
    markedAngle_ = angle;
}

void frmPrint::CalcRotate(float X, float Y, qint32& dx, qint32& dy, double& delta) const {
    const tavPrintObject& o = *objPrintObject;
    const double a = o.AngleToMouse(X, Y);
    delta = Zadachi::Ugol360(dblAngleDown - a);
    const double r = Zadachi::DegToRad(delta);
    const double w = o.Width2angle(), h = o.Height2angle();
    dx = Servis::RoundPixel((1 - std::cos(r)) * w - std::sin(r) * h);
    dy = Servis::RoundPixel((1 - std::cos(r)) * h + std::sin(r) * w);
}

void frmPrint::tavPP_MouseMove(qint16, qint16, float X, float Y) {
    try {
        statusX->setText(QStringLiteral("X:") + Servis::NumText(Servis::RoundBySetting(PageYToWorldX(Y, -1), 3)));
        statusY->setText(QStringLiteral("Y:") + Servis::NumText(Servis::RoundBySetting(PageXToWorldY(X, -1), 3)));
        if (!blnMouseDown) {
            if (PolAPI::state().blnCherteg && (lngTool == 1 || lngTool == 2 || lngTool == 3 || lngTool == 5))
                SelectObjectAt(X, Y);
            return;
        }
        if (IsUserTool() || !objPrintObject) return;
        auto& doc = tavPP->Document();
        qint32 dx = 0, dy = 0;
        double delta = 0;
        if (lngTool == 3) {
            if (objPrintObject->IsTypeToRotate()) CalcRotate(X, Y, dx, dy, delta);
        } else if (lngTool == 1) {
            dx = Servis::RoundPixel(doc.ScaleX(double(X) - sngXDown, print_tools::kCm, print_tools::kPx));
            dy = Servis::RoundPixel(doc.ScaleY(double(Y) - sngYDown, print_tools::kCm, print_tools::kPx));
        }
        HighlightObject(objPrintObject, true, dx, dy, objPrintObject->angle() + delta);
    } catch (const std::exception& e) {
        Report("MouseMove", e);
    }
}

// ---- Press and release

void frmPrint::tavPP_MouseDown(qint16, qint16, float X, float Y) {
    try {
        if (!objPrintObject || !(lngTool == 1 || lngTool == 2 || lngTool == 3 || lngTool == 5)) return;
        if (IsUserTool() && objPrintObject->TypeObject != tavPrintObject::kUser) return;
        sngXDown = X;
        sngYDown = Y;
        blnMouseDown = true;
        if (lngTool == 3) dblAngleDown = objPrintObject->AngleToMouse(X, Y);
    } catch (const std::exception& e) {
        blnMouseDown = false;
        Report("MouseDown", e);
    }
}

namespace print_tools {

// Tool 1: the drag added to the offsets of a label or a world-anchored user text, to the anchor
// of a page-fixed user text; a point's name takes its box's present distance from the point plus
// the drag.
void MoveObject(PrintPreviewDocument& doc, tavPrintObject& o, double dragX, double dragY) {
    const qint32 t = o.TypeObject;
    if ((t == tavPrintObject::kUser || t == tavPrintObject::kSideLabel || t == tavPrintObject::kBasisLine ||
         t == tavPrintObject::kDesignation) &&
        o.IsPage0()) {
        o.Xdelta += CutTowardZero(dragX * 100);
        o.Ydelta += CutTowardZero(dragY * 100);
    } else if (t == tavPrintObject::kUser) {
        if (!o.Tochka) return;
        o.Tochka->X += dragX;
        o.Tochka->Y += dragY;
    } else {
        if (!o.Tochka) return;
        const double hx = Servis::ScreenWorldY(o.Tochka->Y, false);
        const double vy = Servis::ScreenWorldX(o.Tochka->X, false);
        const double ox = doc.ScaleX(o.X, kPx, kMm) - hx;
        const double oy = doc.ScaleY(o.Y, kPx, kMm) - vy;
        o.Xdelta = CutTowardZero(dragX * 100) + CutTowardZero(ox * 10);
        o.Ydelta = CutTowardZero(dragY * 100) + CutTowardZero(oy * 10);
    }
}

}  // namespace print_tools

void frmPrint::tavPP_MouseUp(qint16, qint16, float X, float Y) {
    if (lngTool == 0) return;
    print_tools::EditUndo undo;
    bool composed = false;
    const auto compose = [&](bool blnPodlogka) {
        if (toolStepHook) toolStepHook(QStringLiteral("MouseUp"));
        composed = true;
        CreateDoc(false, blnPodlogka);
        Servis::project().boolSaveZapros = true;
    };
    try {
        auto& doc = tavPP->Document();
        if (lngTool == 2) {
            // Add or edit a text: the dialog preset from the pressed text, or as it was left.
            const bool edit = blnMouseDown && objPrintObject;
            blnMouseDown = false;
            auto& fields = Servis::printInputFields();
            if (edit) {
                const tavPrintObject& o = *objPrintObject;
                fields.strText = o.Text;
                fields.intFontSize = o.FontHeight;
                fields.blnFontBold = o.FontBold;
                fields.blnFontTilt = o.FontTilt;
                fields.blnFontUnd = o.FontUnd;
                fields.blnFontFill = o.FontFill;
                fields.bytAlign = o.Align;
                fields.lngColor = o.Color;
            }
            const double dblXgeo = PageYToWorldX(Y, 2), dblYgeo = PageXToWorldY(X, 2);
            // The form's activation after the modal dialog keeps the drawing kind.
            const auto keepKind = [&] {
                if (cboCherteg->currentIndex() >= 0)
                    Servis::project().bytPrintCherteg = static_cast<quint8>(Servis::GetComboItemData(cboCherteg));
            };
            keepKind();
            const auto& open = Servis::openers().printInput;
            if (open) open();
            else fields.strText.clear();
            if (!fields.strText.isEmpty()) {
                const std::shared_ptr<tavPrintObject> target =
                    edit ? objPrintObject : std::make_shared<tavPrintObject>();
                if (edit) undo.Keep(target);
                target->Text = fields.strText;
                target->FontHeight = fields.intFontSize;
                target->FontBold = fields.blnFontBold;
                target->FontTilt = fields.blnFontTilt;
                target->FontUnd = fields.blnFontUnd;
                target->FontFill = fields.blnFontFill;
                target->Align = fields.bytAlign;
                target->Color = fields.lngColor;
                if (!edit) {
                    const quint8 kind = PolAPI::state().bytChertegKind;
                    auto& view = print_tools::View();
                    const auto user =
                        chkOnPage->isChecked()
                            ? view.CreateLabelObject(target, X, Y, static_cast<quint8>(doc.GetPage()), kind)
                            : view.CreateLabelObject(target, dblXgeo, dblYgeo, 0, kind);
                    undo.createdKey = user->Key;
                }
                compose(false);
            }
            keepKind();
        } else if (blnMouseDown) {
            blnMouseDown = false;
            if (!objPrintObject) return;
            tavPrintObject& o = *objPrintObject;
            undo.Keep(objPrintObject);
            const double dragX = double(X) - sngXDown, dragY = double(Y) - sngYDown;
            if (lngTool == 1) {
                print_tools::MoveObject(doc, o, dragX, dragY);
            } else if (lngTool == 3) {
                if (o.IsTypeToRotate()) {
                    qint32 dx = 0, dy = 0;
                    double delta = 0;
                    CalcRotate(X, Y, dx, dy, delta);
                    o.setAngle(o.angle() + delta);
                    using print_tools::kPx, print_tools::kMm;
                    if (o.IsPage0()) {
                        o.Xdelta = static_cast<qint32>(std::nearbyint(doc.ScaleX(dx, kPx, kMm) * 10.0 + o.Xdelta));
                        o.Ydelta = static_cast<qint32>(std::nearbyint(doc.ScaleY(dy, kPx, kMm) * 10.0 + o.Ydelta));
                    } else if (o.Tochka) {
                        o.Tochka->X += doc.ScaleX(dx, print_tools::kPx, print_tools::kCm);
                        o.Tochka->Y += doc.ScaleY(dy, print_tools::kPx, print_tools::kCm);
                    }
                }
            } else if (lngTool == 5) {
                if (const auto user = o.PrintObjectUser.lock()) {
                    if (const qsizetype at = print_tools::View().Users().IndexOfKey(user->Key)) {
                        undo.deleted = user;
                        undo.deletedAt = at;
                        print_tools::View().DeletePrintObjectUser(user->Key);
                    }
                }
            }
            // A text anchored in the world keeps no offsets: they move its anchor.
            if (o.IsUser() && o.IsPage0() && o.Tochka) {
                const double k = Servis::view().ViewScale;
                o.Tochka->X -= o.Ydelta / 10.0 * k;
                o.Tochka->Y += o.Xdelta / 10.0 * k;
                o.Xdelta = 0;
                o.Ydelta = 0;
            }
            compose(false);
        } else if (lngTool == 6) {
            const qint32 code = Servis::GetComboItemData(cboLineType);
            bool changed = false;
            const double xw = PageYToWorldX(Y, -1), yw = PageXToWorldY(X, -1);
            const double zoom = tavPP->GetZoomKoef();
            for (const auto& c : Servis::project().collPolygons) {
                if (!c || !c->isPolVisible(false)) continue;
                const qint32 i = c->PtInLine(xw, yw, false, zoom);
                if (i <= 0) continue;
                const auto& point = c->objTochki->Item(i);
                if (point->GranType == code) continue;
                undo.granTypes.append({point, point->GranType});
                point->GranType = code;
                changed = true;
            }
            compose(changed);
        }
    } catch (const std::exception& e) {
        blnMouseDown = false;
        undo.Undo();
        if (composed) CreateDoc(false, false);
        Report("MouseUp", e);
    }
}

// ---- The drawing's place on the paper

void frmPrint::tavPP_PoleMove(qint16, qint16, float levMove, float verhMove) {
    if (lngTool != 4) return;
    auto& v = Servis::view();
    const double x0 = v.ViewScreenX0, y0 = v.ViewScreenY0;
    const tavPrintSetting was = print_tools::Setting();
    bool composed = false;
    try {
        v.ViewScreenX0 += levMove;
        v.ViewScreenY0 += verhMove;
        if (toolStepHook) toolStepHook(QStringLiteral("PoleMove"));
        composed = true;
        CreateDoc(true, true);
        SaveCenter();
        Servis::project().boolSaveZapros = true;
    } catch (const std::exception& e) {
        v.ViewScreenX0 = x0;
        v.ViewScreenY0 = y0;
        print_tools::Setting() = was;
        if (composed) CreateDoc(false, true);
        Report("PoleMove", e);
    }
}

void frmPrint::cmdTools_Click() { ShowAllOrInitial(); }

void frmPrint::ShowAllOrInitial() {
    auto& v = Servis::view();
    const Servis::ViewTransform was = v;
    const tavPrintSetting wasSetting = print_tools::Setting();
    const QString wasText = cboMashtab->currentText();
    const bool cherteg = PolAPI::state().blnCherteg;
    // The scale box shows the scale in force, without composing on its own.
    const auto showScale = [&](const QString& text) {
        blnLoading = true;
        cboMashtab->setEditText(text);
        blnLoading = false;
    };
    try {
        if (cherteg) {
            // The extent of the drawing's contours fills 96.5 % of the paper at the first step
            // that holds it.
            const auto& d = tavCAD::drawing();
            v.ViewWorldX0 = d.dblChertegMinX;
            v.ViewWorldY0 = d.dblChertegMinY;
            const double dY = d.dblChertegMaxY - v.ViewWorldY0, dX = d.dblChertegMaxX - v.ViewWorldX0;
            const double w = v.ViewWidth, hPaper = v.ViewHeight;
            double h = dY, a = w;
            if (dX / hPaper > dY / w) {
                h = dX;
                a = hPaper;
            }
            if (h == 0) h = 0.001;
            const double denominator = h * 1000 / (a - a * 0.035);
            const std::vector<double> steps = Zadachi::GetStepValues();
            double s = steps.back();
            for (size_t i = 0; i + 1 < steps.size(); ++i)
                if (denominator < 1000 * steps[i]) {
                    s = steps[i];
                    break;
                }
            v.ViewScale = s;
            const qint32 mashtab = static_cast<qint32>(std::nearbyint(s * 1000));
            showScale(QString::number(mashtab));
            print_tools::Setting().Mashtab = mashtab;
            v.ViewScreenX0 = (w - dY / s) / 2;
            v.ViewScreenY0 = (dX / s + hPaper) / 2;
        } else {
            // The main map's placement; the sheet follows the main map again from now on.
            print_tools::Setting().IsMove = false;
            v.ViewScale = savedView_.ViewScale;
            v.ViewScreenX0 = savedView_.ViewScreenX0;
            v.ViewScreenY0 = savedView_.ViewScreenY0;
            const qint32 mashtab = static_cast<qint32>(std::nearbyint(v.ViewScale * 1000));
            showScale(QString::number(mashtab));
            print_tools::Setting().Mashtab = mashtab;
            CenterView();
        }
        if (toolStepHook) toolStepHook(QStringLiteral("ShowAllOrInitial"));
        CreateDoc(false, false);
        if (cherteg) SaveCenter();
        Servis::project().boolSaveZapros = true;
    } catch (const std::exception& e) {
        blnLoading = false;
        v = was;
        print_tools::Setting() = wasSetting;
        showScale(wasText);
        Report("MouseMove", e);
    }
}

void frmPrint::SaveCenter() {
    const auto& v = Servis::view();
    tavTochka c;
    c.X = (v.ViewScreenY0 - v.ViewHeight / 2) * v.ViewScale + v.ViewWorldX0;
    c.Y = (v.ViewWidth / 2 - v.ViewScreenX0) * v.ViewScale + v.ViewWorldY0;
    print_tools::Setting().SetCenter(c);
}
