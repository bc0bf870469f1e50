#pragma once
// One entry of the agreement information of a map-plan: an organ or organisation that agreed it,
// with its representative (kind 0), or a letter held as a document (kind 1).
//
// Its record line holds 7 fields separated by the character 28: kind, name, surname, first name,
// patronymic, position and the letter's document line (its fields separated by the character
// 30). Texts are written cleaned (no TAB, CR, LF, characters 28 to 31 or "¦"; blanks around
// removed) and cut to 500 (name), 100 (surname, first name, patronymic) and 255 (position)
// characters. The project keeps its entries as their lines joined by the character 29
// (strCoordinations).

#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"
#include "model/records/document.h"

class tavCoordination {
public:
    // Kind 0, name "-", empty representative, a new letter of status 6.
    tavCoordination();

    quint8 bytCoordination = 0;
    QString strFamilyName;
    QString strFirstName;
    QString strPatronymic;
    QString strAppointment;
    // The letter; owned by the entry, its status kept at 6.
    DocumentPtr Document;

    // The name is never empty or blank: a blank text is stored as "-"; others as given.
    QString strName() const { return m_name; }
    void SetName(const QString& value);

    QString Save() const;
    // Reads a record line. Fewer than 7 fields, a kind that is no number from 0 to 255 or a letter
    // that does not read raise AppError naming the field ("Согласование, поле 0: …") and leave
    // the entry as it was.
    void Import(const QString& line);

    // The name (kind 0), the letter's short text (kind 1), empty for any other kind.
    QString StringToList() const;
    // "name, surname F. P." and ", position" when the position is filled.
    QString NameAndFIO() const;
    // Fills the required fields of a placeholder: position, surname and first name "-".
    void SetEmpty();

private:
    QString m_name = QStringLiteral("-");
};

using CoordinationPtr = std::shared_ptr<tavCoordination>;
using CoordinationList = OrderedCollection<CoordinationPtr>;

namespace Servis {

// The entries of a list text (lines joined by the character 29); empty, blank and "-" pieces are
// passed over. A piece that does not read raises to the caller.
CoordinationList GetCoordinationColl(const QString& text);
// The agreement list of files before version 399 (CR lines of a name, TAB and a letter number)
// in the current form: each line holding a TAB becomes an entry of kind 0 with that name and
// number; other lines are dropped.
QString ConvertOldCoordinations(const QString& text);

}  // namespace Servis
