// The contour utilities: options of section "Utilits" and the box of the object of works.

#include "model/services/utilities.h"

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "model/services/utilities_detail.h"
#include "platform/ui.h"
#include "settings/setting_file.h"

namespace Utilits {

namespace {

QString Stored(const char* key) {
    return tavXML::GetSettingXML(QLatin1String(kSection), QLatin1String(key), QString()).trimmed();
}

// A stored flag: "True"/"False" or a number (0 off); anything else keeps the default.
void ReadFlag(const char* key, bool& value) {
    const QString text = Stored(key);
    if (text.isEmpty()) return;
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        value = true;
    } else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        value = false;
    } else {
        double number = 0;
        if (Servis::TryStrToDbl(text, number)) value = number != 0;
    }
}

void ReadNumber(const char* key, double& value) {
    const QString text = Stored(key);
    double number = 0;
    if (!text.isEmpty() && Servis::TryStrToDbl(text, number)) value = number;
}

}  // namespace

UtilitsOptions UtilitsOptions::Read() {
    UtilitsOptions o;
    double mode = o.bytAutoNum;
    ReadNumber(kKeyAutoNum, mode);
    if (mode == 0 || mode == 1 || mode == 2) o.bytAutoNum = static_cast<quint8>(mode);
    ReadFlag(kKeyNaklad, o.blnNaklad);
    ReadFlag(kKeyUtrPointName, o.blnUtrPointName);
    ReadFlag(kKeyConstructionPointName, o.blnConstructionPointName);
    ReadFlag(kKeyDistanceDelete, o.blnDistanceDelete);
    ReadNumber(kKeyDistance, o.dblDistance);
    ReadNumber(kKeyLittle, o.dblLittle);
    return o;
}

WorksBox& worksBox() {
    static WorksBox box;
    return box;
}

namespace detail {

void ShowError(const std::exception& error) {
    const auto* app = dynamic_cast<const AppError*>(&error);
    platform::MsgBox(app ? app->description() : QString::fromLocal8Bit(error.what()));
}

RunFrame::RunFrame(UtilitsSink& sink, bool withRunState) : sink_(sink), runState_(withRunState) {
    Servis::startup().blnStop = false;
    Servis::ProgressStart();
    if (runState_) sink_.SetRunState(true);
}

RunFrame::~RunFrame() {
    Finish();
    Servis::ProgressEnd();
}

bool RunFrame::Stopped() const { return Servis::startup().blnStop; }

void RunFrame::Finish() {
    if (finished_) return;
    finished_ = true;
    if (runState_) sink_.SetRunState(false);
    Servis::startup().blnStop = false;
}

}  // namespace detail

std::function<void()>& CollectWorksBoxHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace Utilits
