#pragma once
// Where the program's file dialogs start: the folders of the engineer's files, never the
// program's own folder or the working folder it happens to run in.

#include <QString>
#include <QStringList>

namespace platform {

// The kind of file a dialog is for: the words of its first filter's description, whatever
// extensions the filter lists ("образы_документов" for "Образы документов (*.pdf *.sig)" and for
// "Образы документов (*.pdf *.jpg *.sig)"); for filters without a description, their extensions
// ("kat_top" for "*.top *.kat"); "folder" for a folder chooser.
QString fileDialogKind(const QStringList& filters);
// The folder a dialog of that kind starts in: the one the caller names when it is one of the
// engineer's (it exists, and is neither the program's folder nor the working folder the program
// runs in), else the last folder a dialog of that kind was accepted in, kept in the per-user
// store across starts, else the user's documents folder, else the home folder.
QString fileDialogFolder(const QString& kind, const QString& initialDir);
// Keeps an accepted dialog's folder as the last one for its kind.
void rememberFileDialogFolder(const QString& kind, const QString& folder);

}  // namespace platform
