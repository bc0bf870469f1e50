#include "model/rules/contour_list.h"

#include "common/lists.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/text.h"
#include "model/polygon/polygon.h"

namespace Servis {

QString KonturPictureKey(const tavPolygon& c) {
    return QStringLiteral("pic_%1_%2_%3").arg(c.TipPod).arg(BoolTo10(c.ToDoc)).arg(BoolTo10(c.ToVisible));
}

bool KonturEditorAllows(const tavPolygon& c, qsizetype n) {
    if (IsKKR()) return true;
    const quint8 t = project().bytProjectType;
    if (t > 3) return true;
    const bool uch = c.IsUch(false);
    const bool chast = c.IsChast(true, true, true, true, false);
    const bool vnutr = c.IsVnutr();
    if (!uch && n != 1 && !chast && !vnutr && !(t == 1 && !c.IsSub())) return false;
    if (t == 1) {
        const qint32 k = c.TipPod;
        if (k != 95 && k != 65 && k != 34 && !c.IsSub() && !c.IsConstruction(false, nullptr) && !c.IsStroenie(true))
            return false;
        if (IsAktObsled() || IsTPPomeshenie()) return false;
        if (IsTPMM() && !c.IsMM() && !c.IsMetki()) return false;
        return true;
    }
    if (!uch && !chast && !c.IsConstruction(false, nullptr) && !vnutr && !(t == 3 && c.IsLine(false, true))) return false;
    if (t == 2) {
        if (c.TipPod == 65 || c.IsChast(true, false, false, true, false) || (!c.IsObr() && !c.IsIzmen())) return false;
    }
    return true;
}

KonturFrameState KonturFrameOf(const QList<std::shared_ptr<tavPolygon>>& selected) {
    KonturFrameState s;
    const qsizetype n = selected.size();
    s.count = n;
    if (n < 1) return s;
    const tavPolygon& first = *selected.first();
    const qint32 k = first.TipPod;
    s.sosedi = n == 1 && project().bytProjectType != 1 && (k == 0 || k == 2 || k == 5 || k == 7 || (k == 80 && IsKP()));
    const QString differ = QStringLiteral("*разные*");
    bool editor = true;
    qsizetype d = 0, v = 0;
    for (const auto& c : selected) {
        if (editor && !IsKKR()) editor = KonturEditorAllows(*c, n);
        s.name = c->Name;
        if (s.label.compare(differ, Qt::CaseInsensitive) == 0) {
        } else if (s.label.isEmpty()) {
            s.label = c->OboznT(false, false, false) + QStringLiteral(" - ") + c->TipPodStr();
        } else if (c->TipPodStr().compare(s.label, Qt::CaseInsensitive) != 0) {
            s.label = differ;
        }
        d += BoolTo10(c->ToDoc);
        v += BoolTo10(c->ToVisible);
    }
    const tavPolygon& last = *selected.last();
    s.chkDoc = BoolTo10(last.ToDoc) * n == d ? static_cast<int>(d / n) : 2;
    s.chkVisible = BoolTo10(last.ToVisible) * n == v ? static_cast<int>(v / n) : 2;
    s.editor = editor;
    if (n > 1) s.label += QStringLiteral("\r\nколичество: ") + QString::number(n);
    return s;
}

RenameCheck CheckKonturRename(const OrderedCollection<std::shared_ptr<tavPolygon>>& contours, qsizetype at,
                              QString& text) {
    text = text.trimmed();
    const tavPolygon& c = *contours.Item(at);
    if (FoldKey(text) == FoldKey(c.Name)) return RenameCheck::SameName;
    if (text.isEmpty()) return RenameCheck::Empty;
    if (KeyExists(contours, text)) return RenameCheck::InUse;
    if (!c.IsMK() && HasContourNumber(text)) return RenameCheck::NotMultiContour;
    return RenameCheck::Ok;
}

void SetHandOverKind(tavPolygon& c, qint32 parcelsInDocument) {
    const quint8 t = project().bytProjectType;
    if ((parcelsInDocument == 0 && t != 1) || t == 3 || t == 2) c.SetTipPodNewUch();
    else c.SetTipPod(t == 0 ? 50 : 40);
}

void CopyPointsToZone(const tavPolygon& source, tavPolygon& target, quint8 zone, quint8 projectZone) {
    const qsizetype n = std::min(source.objTochki->Count(), target.objTochki->Count());
    for (qsizetype i = 1; i <= n; ++i) {
        const tavTochka& from = *source.objTochki->Item(i);
        tavTochka& to = *target.objTochki->Item(i);
        if (zone == projectZone) {
            to.X = from.X;
            to.Y = from.Y;
        } else {
            to.SetXYzone(zone, from.X, from.Y);
        }
    }
}

}  // namespace Servis
