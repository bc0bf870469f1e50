#pragma once
// The forms that go with a technical plan, one document per object of the plan: the declaration
// about the object and the notices of planned construction, changed parameters, completed
// construction and the two demolition notices. A form is a template whose cells carry tags such as
// "#B#" or "#DECLARANT_PERSON_SURNAME#"; each object gets its own table of tag values, every known
// tag found in rows 1..500 and columns 1..200 of the sheets is replaced where it stands, and the
// sheet "Правообладатели" is repeated for the customers after the first.
//
// What a caller may rely on:
// - Tags are found in pairs of "#" marks: a lone "#" pairs with the next one and the text between
//   is no tag. A tag missing from the table stays as written; keys match without regard to case,
//   the replacement is of the tag as the cell writes it.
// - Only cells holding a pair of marks are written back; the notices put the map picture into the
//   merged area of the cell "#SCREEN_SHOT#" (the declaration leaves that text alone).
// - An error while an object is prepared shows its description; the document is written as far as
//   it was filled and later objects are not prepared.

#include <QString>
#include <QStringList>
#include <functional>

#include "common/collection.h"

class tavAddress;
class tavClient;

namespace VedTP {

// Tag -> value, keys without regard to case.
using TagTable = OrderedCollection<QString>;

// The form modes: 0 the declaration, 1..3 the construction notices, 5 and 6 the demolition ones.
inline constexpr const char* kTemplateDeclaration = "Templates/Text/Declaration";
inline constexpr const char* kTemplateNotice = "Templates/Text/Notice";
inline constexpr const char* kTemplateNoticeAct = "Templates/Text/NoticeAct";

// One document per object of the plan; complex: the complex's own report. The paths written.
QStringList MakeDeclaration(bool complex, int mode);

void SetTag(TagTable& tags, const QString& value, const QString& tag);
QStringList FindTags(const QString& text);

// The 18 address-part tags "<prefix>INDEX#" ... "<prefix>FULL#"; dash: every part "-" but FULL.
void FillAddressTags(TagTable& tags, const tavAddress& address, const QString& prefix, bool dash);
QString AddressPartText(const QString& type, const QString& name, bool dash, const QString& type2 = QString(),
                        const QString& name2 = QString());
// The customer block of one customer for the form mode.
void FillClientTags(TagTable& tags, const tavClient& client, int mode);
// The declarant and the customer blocks of the project's customers: the declarant is the last one
// marked, else the first organisation; the customer the first one not marked (the last one read
// when every one is marked).
void FillPartyTags(TagTable& tags, int mode);

// The map picture of the notices: writes the main window's map as a JPEG into path and gives its
// size in pixels; raises AppError when it cannot. Installed by the main window.
using MapPictureMaker = std::function<void(const QString& path, int& width, int& height)>;
MapPictureMaker& MapPictureHook();

}  // namespace VedTP
