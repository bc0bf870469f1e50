// The abris drawing: the template, the two sketches, each viewport framed on its own sketch at the
// scale that fits it, the sizes kept on the sheet, the tags, and the file written and opened.

#include <QFileInfo>
#include <cmath>

#include "cad/abris/abris.h"
#include "cad/cad_document.h"
#include "cad/cad_session.h"
#include "cad/dxf/dxf_document.h"
#include "cad/tav_cad.h"
#include "common/numbers.h"
#include "common/state.h"
#include "geometry/plane_geodesy.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "platform/error.h"
#include "platform/ui.h"

namespace {

const QString kLayout = QStringLiteral("Абрис");
const QString kTemplate = QStringLiteral("\\Templates\\Graphic\\Abris.dwt");

QString LayerOf(int n) { return QStringLiteral("Tochka%1").arg(n); }
QString FrameOf(int n) { return QStringLiteral("Ramka%1").arg(n); }

// The first drawing viewport of the layout "Абрис" on the layer (any letter case); empty when none.
QByteArray ViewportOn(const cad::CadDocument& doc, const QString& layer) {
    for (const QByteArray& vp : doc.DrawingViewports(kLayout))
        if (doc.EntityLayer(vp).compare(layer, Qt::CaseInsensitive) == 0) return vp;
    return {};
}

void Tell(const QString& text) {
    platform::MsgBox(text, platform::vbCritical + platform::vbOKOnly, QStringLiteral("Абрис не сформирован"));
}

// Divides a TEXT's height or a CIRCLE's radius (both group 40) by the scale.
void DivideSize(dxf::Document& d, qsizetype record, double scale) {
    dxf::Record& r = d.records()[size_t(record)];
    const qsizetype at = r.find(40);
    if (at < 0) return;
    const auto value = dxf::ToDouble(r.pairs[size_t(at)].value());
    if (value) r.pairs[size_t(at)].set(dxf::Number(*value / scale));
}

}  // namespace

double AbrisTAV::FitKoef(int n, double height, double width) {
    const auto contour = Contour(n);
    const auto b = Boundary(n);
    if (!contour || !b) Servis::Raise(Err::OutOfRange);
    const qint32 i = tochka_[n - 1];
    Ref* row = refs_[n - 1];
    row[3] = {contour, qint32(contour->TochkaPrevI(i))};
    row[4] = {contour, qint32(contour->TochkaNextI(i))};
    Box box{b->X, b->Y, b->X, b->Y};
    for (int j = 1; j <= 5; ++j) {
        const auto p = RefPoint(n, j);
        if (!p) Servis::Raise(Err::OutOfRange);
        box.maxX = std::max(box.maxX, p->X);
        box.maxY = std::max(box.maxY, p->Y);
        box.minX = std::min(box.minX, p->X);
        box.minY = std::min(box.minY, p->Y);
    }
    box_[n - 1] = box;
    // A sketch whose points share one X (or one Y) fits by the other dimension alone.
    const double dX = box.maxX - box.minX, dY = box.maxY - box.minY;
    const double a = dX > 0 ? height / dX : 0;
    const double b2 = dY > 0 ? width / dY : 0;
    double k = 0;
    if (a > 0 && b2 > 0) k = b2 > a ? a : b2;
    else k = a > 0 ? a : b2;
    return std::isfinite(k) && k > 0 ? k : 0;
}

double AbrisTAV::ViewportScale(const QString& layer) {
    // Computed, not zoomed and read back: the viewport's paper size over its sketch's box.
    cad::CadDocument* doc = objCAD_ ? objCAD_->ActiveDocument() : nullptr;
    if (!doc || !doc->HasLayout(kLayout)) return 0;
    const QByteArray vp = ViewportOn(*doc, layer);
    if (vp.isEmpty()) return 0;
    const cad::Viewport v = doc->ViewportOf(vp);
    return FitKoef(layer.right(1).toInt(), v.height, v.width);
}

QString AbrisTAV::OrientirText(int n) const {
    const auto b = Boundary(n);
    if (!b) Servis::Raise(Err::OutOfRange);
    QString text;
    for (int j = 1; j <= 3; ++j) {
        const auto r = RefPoint(n, j);
        if (!r) Servis::Raise(Err::OutOfRange);
        text += QStringLiteral(" в ");
        text += Servis::NumText(Servis::RoundBySetting(Zadachi::RasstDirr(*b, *r, true), 2));
        text += QStringLiteral("м. на ");
        text += Zadachi::RumbText(*r, *b, Servis::settings().blnAzimutLong);
        text += QStringLiteral(" от ");
        text += refs_[n - 1][j - 1].contour->IsStroenie(true) ? QStringLiteral("угла строения") : QStringLiteral("NNN");
        text += j == 3 ? u'.' : u';';
    }
    return text;
}

bool AbrisTAV::Compose(cad::CadDocument& doc) {
    const QString file = QFileInfo(doc.Name()).fileName();
    if (!doc.HasLayout(kLayout)) {
        throw AppError(Err::InvalidCall, QStringLiteral("В шаблоне ") + file + QStringLiteral(" нет листа «") + kLayout +
                                             QStringLiteral("»"));
    }
    // Each viewport's scale comes from its paper size and its sketch's six points, before anything
    // is drawn: a sketch that cannot be framed leaves no file behind.
    QByteArray vp[2];
    double scale[2] = {0, 0};
    for (int n = 1; n <= 2; ++n) {
        vp[n - 1] = ViewportOn(doc, FrameOf(n));
        if (vp[n - 1].isEmpty()) {
            Tell(QStringLiteral("В шаблоне ") + file + QStringLiteral(" нет видового экрана на слое «") + FrameOf(n) +
                 QStringLiteral("»"));
            return false;
        }
        scale[n - 1] = ViewportScale(FrameOf(n));
        if (!(scale[n - 1] > 0)) {
            Tell(QStringLiteral("Точки абриса совпадают"));
            return false;
        }
    }
    doc.SetActiveLayout(QStringLiteral("Model"));
    for (int n = 1; n <= 2; ++n) {
        strLayer = LayerOf(n);
        dblDimScale = 1 / scale[n - 1];
        DrawAbrisTochka(n, doc);
    }
    strLayer = QStringLiteral("0");
    dblDimScale = 1;
    // Texts and circles of the two sketches keep their set size on the sheet; whatever else model
    // space holds keeps its own.
    dxf::Document& d = doc.dxf();
    for (const QByteArray& h : doc.ModelSpace()) {
        const QByteArray type = doc.EntityName(h);
        if (type != "TEXT" && type != "CIRCLE") continue;
        const QString layer = doc.EntityLayer(h);
        for (int n = 1; n <= 2; ++n)
            if (layer.compare(LayerOf(n), Qt::CaseInsensitive) == 0) DivideSize(d, doc.Find(h), scale[n - 1]);
    }
    doc.ZoomExtents();
    // Each viewport shows its own sketch, centred on the box of its six points.
    for (int n = 1; n <= 2; ++n) {
        const Box& b = box_[n - 1];
        const cad::Viewport v = doc.ViewportOf(vp[n - 1]);
        doc.ZoomCenter(vp[n - 1], {(b.minY + b.maxY) / 2, (b.minX + b.maxX) / 2}, v.height / scale[n - 1]);
        doc.FreezeInViewport(vp[n - 1], LayerOf(3 - n));
    }
    // The tags, in this order, without regard to case.
    const auto b1 = Boundary(1), b2 = Boundary(2);
    const std::pair<QString, QString> tags[] = {
        {QStringLiteral("Tochka1A"), b1->NameFull()},
        {QStringLiteral("Tochka2A"), b2->NameFull()},
        {QStringLiteral("Tochka1T"), b1->MZ() + QStringLiteral(", расположена") + OrientirText(1)},
        {QStringLiteral("Tochka2T"), b2->MZ() + QStringLiteral(", расположена") + OrientirText(2)},
    };
    for (const QByteArray& h : doc.PaperSpace(kLayout)) {
        if (doc.EntityName(h) != "MTEXT") continue;
        QString text = doc.MTextString(h);
        const QString before = text;
        for (const auto& [tag, value] : tags) text.replace(tag, dxf::EscapeMText(value), Qt::CaseInsensitive);
        if (text != before) doc.SetMTextString(h, text);
    }
    doc.SetActiveLayout(kLayout);
    return true;
}

void AbrisTAV::CreateAbris() {
    quint8 version = 0;
    objCAD_ = tavCAD::StartCAD(version, blnR14_, blnZWCAD2010_);
    struct Release {
        std::shared_ptr<cad::CadApplication>& app;
        ~Release() { app.reset(); }
    } release{objCAD_};
    cad::CadDocument& doc = objCAD_->AddDocument(cad::TemplatePath(kTemplate));
    if (Compose(doc)) objCAD_->Show(doc);
}
