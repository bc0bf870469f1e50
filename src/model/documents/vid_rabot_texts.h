#pragma once
// The work-kind sentences of the project dialog: the sentence that completes "Межевой план
// подготовлен в результате выполнения кадастровых работ в связи с:" and the one that completes
// "Технический план подготовлен в результате выполнения кадастровых работ в связи с:". Both are
// composed afresh from the chosen kinds and the open project's contours and records; the dialog
// assigns the answer to its text box.

#include <QString>
#include <QtGlobal>

namespace Servis {

// The text followed by the separator and the word, or the word alone when the text is empty.
void AppendWithSeparator(QString& text, const QString& word, const QString& separator);

// The boundary plan's sentence for the kind of works (the list index of its thirteen kinds) and
// the project's address as the dialog shows it. Rebuilds the source-number list for the kind and
// the document collections (which end by gathering the stored kind's source numbers again). A
// kind past 12 gives an empty text.
QString VidRabotMPText(quint8 kind, const QString& address);

// The technical plan's sentence for the object kind (0 building .. 6 parking place), the works
// kind (0 registration, 1 change, 2 parts, 3 inspection act) and the address. The object is named
// through "#OKS#"/"#OKSY#", filled last by ReplaceOKS for the number of objects, so the object
// kind in force (Servis::CurrentProjectFacts) must be the one given. No object gives an empty
// text. Rebuilds the object blocks for kinds other than premises and parking places; a missing
// contour (a complex without its contour) raises 91. objects, when given, receives the number of
// objects the sentence describes (0: none to describe).
QString VidRabotTPText(int objectKind, int worksKind, const QString& address, qsizetype* objects = nullptr);

}  // namespace Servis
