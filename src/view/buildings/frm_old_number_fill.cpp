// The previous numbers editor's full-mode commands: the numbers of the project's buildings on the
// parcel, the registry's buildings on it from the public cadastral map, and the online reference
// on one number.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/spatial/buffer_zone.h"
#include "model/polygon/polygon.h"
#include "online/rosreestr.h"
#include "platform/ui.h"
#include "view/buildings/frm_old_number.h"

namespace {

bool IsOldNumberKN(const QString& text) {
    QString number = Servis::RemoveSpaces(text);
    return Servis::TestKN(number, Servis::KNParcel);
}

}  // namespace

void frmOldNumber::AddNumberIfAbsent(const QString& text, bool asDefinition) {
    for (const auto& e : collOldNumbers) {
        if (e->TypeKN == 0 && e->IsNewKN(true) && e->KN == text) return;
        // A designation offered again is listed already.
        if (asDefinition && e->TypeKN == 1 && e->Definition == text) return;
    }
    AddOldNumber(text, asDefinition);
}

void frmOldNumber::AddNumberOfContour(const tavPolygon& contour) {
    const QString name = Servis::RemoveSpaces(contour.NameMK());
    if (IsOldNumberKN(name)) AddNumberIfAbsent(name, false);
    else if (Servis::IsKKR() && Servis::IsNameON(name)) AddNumberIfAbsent(name, true);
    else if (IsOldNumberKN(contour.ChKN)) AddNumberIfAbsent(contour.ChKN, false);
}

void frmOldNumber::AddNumbersFromParcel(const tavPolygon& parcel) {
    for (const auto& c : Servis::project().collPolygons) {
        if (!c || c.get() == &parcel || c->Name == parcel.Name) continue;
        if (c->IsOKS(false, false, true, true) && Zadachi::IsPolygonOverlap(*c, parcel)) AddNumberOfContour(*c);
    }
}

void frmOldNumber::cmdAutoInner_Click() {
    Servis::RunCommand([this] {
        if (!polParcel) return;
        if (!polParcel->IsMK()) {
            AddNumbersFromParcel(*polParcel);
            return;
        }
        const QString group = polParcel->NameMK();
        for (const auto& member : Servis::project().collPolygonsUch)
            if (member && member->NameMK() == group) AddNumbersFromParcel(*member);
    });
}

bool frmOldNumber::RunMapQuery(const std::function<void()>& query) {
    if (!online::rosreestr().IsConnected()) {
        platform::MsgBox(QStringLiteral("Отсутствует соединение с интернетом..."), platform::vbOKOnly);
        return false;
    }
    const QString caption = windowTitle();
    setWindowTitle(QStringLiteral("Происходит запрос данных сервера Росреестра..."));
    Servis::RunCommand(query);
    setWindowTitle(caption);
    return true;
}

void frmOldNumber::cmdFindInPKK_Click() {
    RunMapQuery([this] {
        OrderedCollection<QString> known;
        for (const auto& e : collOldNumbers) {
            if (e->TypeKN != 0) continue;
            QString value;
            Servis::GetOrAddString(known, e->KN, value);
        }
        QString status;
        // An earlier run (an export with the online check) may have left the stop flag set.
        Servis::startup().blnStop = false;
        const OrderedCollection<QString> found = online::rosreestr().GetOKSonUch(status, nullptr, polParcel, known, true);
        for (const QString& number : found) AddNumberIfAbsent(number, false);
    });
}

void frmOldNumber::cmdInfoWMS_Click() {
    RunMapQuery([this] {
        QString number = Servis::RemoveSpaces(txtKN->text());
        if (!IsOldNumberKN(number)) {
            const QClipboard* clipboard = QApplication::clipboard();
            const QString clip = Servis::RemoveSpaces(Servis::CleanString(clipboard ? clipboard->text() : QString(), 0, true));
            number = platform::InputBox(QStringLiteral("Укажите корректный кадастровый номер"), QString(),
                                        IsOldNumberKN(clip) ? clip : QString());
        }
        std::shared_ptr<tavPolygon> contour;
        QString status;
        qint32 kind = 0;
        online::rosreestr().GetInfoKN(number, contour, true, status, false, false, kind);
    });
}
