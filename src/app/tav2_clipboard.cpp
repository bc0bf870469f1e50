// The clipboards of contours ("TAV_CB_POL", the contour menu) and of points ("TAV_CB_TOCHKA", the
// point menu of both point lists), and a contour's additional information. The texts are plain
// text with CR LF between lines; their readers and writers are the model's.

#include <QApplication>
#include <QClipboard>

#include "app/tav2.h"
#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/text.h"
#include "common/project_state.h"
#include "controls/frm_status.h"
#include "model/rules/kind_step.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "online/rosreestr.h"
#include "platform/ui.h"
#include "view/lists/kontur_list.h"
#include "view/lists/point_list.h"
#include "view/lists/tav2_lists.h"

namespace {

void PutOnClipboard(const QString& text) {
    QClipboard* clip = QGuiApplication::clipboard();
    clip->clear();
    clip->setText(text);
}

}  // namespace

void TAV2::mnuTipPodCopy_Click() {
    Servis::RunCommand([this] {
        const PolygonList selected = getSelectedPolygons();
        if (selected.Count() == 0) {
            platform::MsgBox(QStringLiteral("Выберите контур"), platform::vbCritical);
            return;
        }
        if (lists_->blnFgKonturClick) return;
        PutOnClipboard(Servis::PolygonsToClipboardText(selected));
    });
}

void TAV2::mnuTipPodPaste_Click() {
    // A text that does not read pastes nothing and says nothing.
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return;
    PolygonList pasted;
    try {
        pasted = Servis::PolygonsFromClipboardText(text);
    } catch (const AppError&) {
        return;
    }
    if (pasted.Count() == 0) return;
    Servis::RunCommand([&] {
        AddUndo(5, 13);
        Servis::AppendPastedPolygons(pasted);
        SetModified(true);
        fgKontur_Update(true, true, true, true, true);
    });
}

void TAV2::mnuTipPodInfo_Click() {
    Servis::RunCommand([this] {
        const PolygonList selected = getSelectedPolygons();
        if (selected.Count() == 0) return;
        const auto c = selected.Item(1);
        frmStatus status(this, 3);
        status.strTextStatus = c->ETC;
        status.strCaption = QStringLiteral("Дополнительная информация: ") + c->Name;
        status.Show();
        if (status.bytCommand != 0 || status.strTextStatus == c->ETC) return;
        c->ETC = status.strTextStatus;
        SetModified(true);
    });
}

void TAV2::mnuTipPodInfoWMS_Click() {
    Servis::RunCommand([this] {
        tavRosreestr& client = online::rosreestr();
        if (!client.IsConnected()) {
            SetStatus(QStringLiteral("Отсутствует соединение с интернетом..."));
            return;
        }
        SetStatus(QStringLiteral("Происходит запрос данных сервера Росреестра..."));
        const PolygonList selected = getSelectedPolygons();
        QString number = selected.Count() > 0 ? selected.Item(1)->NameMK() : QString();
        if (!Servis::TestKN(number, Servis::KNParcel)) {
            number = Servis::CleanString(QGuiApplication::clipboard()->text(), 0, true);
            if (!Servis::TestKN(number, Servis::KNParcel)) number.clear();
            number = platform::InputBox(QStringLiteral("Укажите корректный кадастровый номер"), QString(), number);
        }
        if (Servis::TestKN(number, Servis::KNParcel)) {
            std::shared_ptr<tavPolygon> found;
            QString status;
            qint32 kind = 0;
            if (client.GetInfoKN(number, found, true, status, false, false, kind) && found && found->objTochki->Count() > 0)
                SetPositionCentr(found->objTochki->Item(1)->X, found->objTochki->Item(1)->Y);
        }
        SetStatus(QStringLiteral("Запрос данных завершен"));
    });
}

void TAV2::mnuLstAllCopy_Click() {
    Servis::RunCommand([this] {
        const auto [list, pol] = lists_->lstActive();
        TochkaList points;
        for (int r : list->SelectedRowList()) points.Add(pol->objTochki->Item(r + 1));
        PutOnClipboard(Servis::PointsToClipboardText(points));
    });
}

void TAV2::mnuLstAllPaste_Click() {
    const auto [list, pol] = lists_->lstActive();
    AddUndo(list == fgAll ? 1 : 3, 5);
    // Any failure ends the paste silently; points are added only once the whole text has read.
    try {
        const QString text = QGuiApplication::clipboard()->text();
        if (text.isEmpty()) return;
        const TochkaList points = Servis::PointsFromClipboardText(text);
        if (points.Count() == 0) return;
        for (const auto& p : points) pol->AddObjTochka(p);
        lstZap(list, pol);
        if (list == fgSelected) {
            pol->KalkMaxMin(false);
            Draw(true, false);
        }
    } catch (const AppError&) {
    } catch (const std::exception&) {
    }
}
