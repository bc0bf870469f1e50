#pragma once
// The opener slots of this library's dialogs: each copies the call's inputs into the dialog's
// public members, shows a new window modally over the active window and copies the outputs back.
// src/app/ installs them into Servis::openers() at start.

class QWidget;

namespace Servis {
struct AddressCall;
struct DocumentsCall;
}  // namespace Servis

namespace Records {

// The document list editor; answers whether the user accepted (OK).
bool OpenDocuments(Servis::DocumentsCall& call);
// The address editor; answers blnOk.
bool OpenAddress(Servis::AddressCall& call);
// The customer editor; answers whether OK wrote the project's customers.
bool OpenClients();
// The classifier's picker and the online search over an open address editor.
void OpenKladr(QWidget* addressEditor);
void OpenAddressOnline(QWidget* addressEditor);
// Installs the slots.
void InstallOpeners();

}  // namespace Records
