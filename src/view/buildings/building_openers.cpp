#include "view/buildings/building_openers.h"

#include <QApplication>

#include "controls/openers.h"
#include "view/buildings/frm_exchange_gkuis.h"
#include "view/buildings/frm_flat.h"
#include "view/buildings/frm_old_number.h"
#include "view/buildings/frm_position.h"
#include "view/buildings/frm_subs.h"

namespace Buildings {

bool OpenFlats(Servis::FlatsCall& call) {
    frmFlat f(QApplication::activeWindow());
    f.strFlatsCache = call.strFlatsCache;
    f.IsMM = call.IsMM;
    f.IsPolMM = call.IsPolMM;
    f.Show();
    call.strFlatsCache = f.strFlatsCache;
    call.IsOk = f.IsOk;
    return f.IsOk;
}

bool OpenPosition(Servis::PositionCall& call) {
    frmPosition f(QApplication::activeWindow());
    f.strLevelsCache = call.strLevelsCache;
    f.blnOneLevel = call.blnOneLevel;
    f.blnNoNumberOnPlan = call.blnNoNumberOnPlan;
    f.Show();
    call.strLevelsCache = f.strLevelsCache;
    call.blnOk = f.blnOk;
    return f.blnOk;
}

bool OpenSubs(Servis::SubsCall& call) {
    frmSubs f(QApplication::activeWindow());
    f.strSubsCache = call.strSubsCache;
    f.Show();
    call.strSubsCache = f.strSubsCache;
    call.blnOk = f.blnOk;
    return f.blnOk;
}

bool OpenOldNumbers(Servis::OldNumbersCall& call) {
    frmOldNumber f(QApplication::activeWindow());
    f.IsFormatMP = call.IsFormatMP;
    f.strOldNumbers = call.strOldNumbers;
    f.polParcel = call.polParcel;
    f.Show(call.strCaption);
    call.strOldNumbers = f.strOldNumbers;
    call.blnOk = f.blnOk;
    return f.blnOk;
}

void OpenChangeList() {
    frmExchangeGKUIS f(QApplication::activeWindow());
    f.Show();
}

void InstallOpeners() {
    Servis::openers().flats = OpenFlats;
    Servis::openers().position = OpenPosition;
    Servis::openers().subs = OpenSubs;
    Servis::openers().oldNumbers = OpenOldNumbers;
    Servis::openers().changeList = OpenChangeList;
}

}  // namespace Buildings
