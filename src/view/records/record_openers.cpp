#include "view/records/record_openers.h"

#include <QApplication>

#include "controls/openers.h"
#include "view/records/frm_address.h"
#include "view/records/frm_client.h"
#include "view/records/frm_address_online.h"
#include "view/records/frm_kladr.h"
#include "view/records/frm_document.h"

namespace Records {

bool OpenDocuments(Servis::DocumentsCall& call) {
    frmDocument::Data& d = frmDocument::data();
    d.bytStatus = call.bytStatus;
    d.collDocuments = call.collDocuments;
    d.strDocumentsCurrent = call.strDocumentsCurrent;
    d.strFilter = call.strFilter;
    {
        frmDocument f(QApplication::activeWindow());
        f.Show();
    }
    call.collDocuments = d.collDocuments;
    call.strDocumentsCurrent = d.strDocumentsCurrent;
    call.bytStatus = d.bytStatus;
    call.IsOk = d.IsOk;
    return d.IsOk;
}

bool OpenAddress(Servis::AddressCall& call) {
    frmAddress f(QApplication::activeWindow());
    f.objAddress = call.objAddress;
    f.blnNotDocument = call.blnNotDocument;
    f.blnKP = call.blnKP;
    f.Show();
    call.blnOk = f.blnOk;
    return f.blnOk;
}

bool OpenClients() {
    frmClient f(QApplication::activeWindow());
    f.Show();
    return f.blnOk;
}

void OpenKladr(QWidget* addressEditor) {
    auto* editor = qobject_cast<frmAddress*>(addressEditor);
    frmKLADR picker(editor, addressEditor ? addressEditor : QApplication::activeWindow());
    picker.Show();
}

void OpenAddressOnline(QWidget* addressEditor) {
    if (auto* editor = qobject_cast<frmAddress*>(addressEditor)) FindAddressOnline(*editor);
}

void InstallOpeners() {
    Servis::openers().documents = OpenDocuments;
    Servis::openers().address = OpenAddress;
    Servis::openers().clients = OpenClients;
    Servis::openers().kladr = OpenKladr;
    Servis::openers().addressOnline = OpenAddressOnline;
}

}  // namespace Records
