#pragma once
// The placeholders of the report templates: a key of capital letters, digits and underscores
// between two "#" ("#KN_ALL#"), replaced by a value of the open project, the engineer in force,
// the customers, the open neighbours editor's meeting data, a given contour and the caller's
// texts. ReplaceTags is the only interpreter of these keys; the keys, their order, their groups
// and the dash rule are one table (PlaceholderTable).
//
// - Replacement is literal and case-sensitive, every occurrence, row after row of the table in
//   its order: a value that holds a key is replaced again only by a later row.
// - A key not in the table stays in the text; so does a key whose group does not apply, unless
//   the caller asks for the empty value in its place (a document of a project that has no object
//   of the kind yet: TagArguments::emptyWhereNone).
// - "#TABLE_MESSAGE_ERRORS#" and "#TABLE#" are never replaced: ReplaceTags answers which of them
//   the text still holds, so that the caller puts its table at that cell.
// - Nothing is trapped: an error of a record reaches the caller with the text replaced so far.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/collection.h"

class tavPolygon;
class tavClient;

namespace office {
class Sheet;
}

namespace tavOffice {

// When a row of the table is replaced.
enum class TagGroup {
    Always,
    Customer,          // the customer position is within the customers
    Notice,            // the notice flag is set
    Contour,           // a contour is given
    ContourOrMapPlan,  // a contour is given, or the project is a map-plan
};

struct TagRow {
    QString key;
    TagGroup group;
    bool dash;  // an empty value (after trimming) becomes "-"
};

// The placeholders in the order they are replaced.
const std::vector<TagRow>& PlaceholderTable();

// A phrase of the caller's own template whose parts each hold keys ("тел. #KAD_ING_TEL#"). Where a
// text holds the phrase as the caller wrote it (the opening, the parts joined by the separator, the
// closing), the parts whose keys all have a filled value stay, joined by the separator between
// the opening and the closing, and the others go; with no part left the phrase goes whole. Only
// the caller knows how its fields make a phrase: the keys elsewhere are replaced literally.
struct TagPhrase {
    QString opening;
    QStringList parts;
    QString separator;
    QString closing;

    QString Text() const { return opening + parts.join(separator) + closing; }
};

// What a template's text is filled from besides the project.
struct TagArguments {
    QString number;                 // the number of the object; may be empty
    const tavPolygon* contour = nullptr;
    bool notice = false;            // fill "#IZV_…#" from the open neighbours editor
    QString zuDefinition;           // "#ZU_DEFINITION#"
    QString oku;                    // "#OKU#"
    QString documents;              // "#SOPROVOD_DOCUMENTS#"
    QString appendix;               // "#SOPROVOD_APPENDIX#"
    qint32 client = 0;              // 1-based position of one customer, 0 for all
    QString documentsNumberDate;    // "#SOPROVOD_DOCUMENTS_NUMBER_DATE#"
    QString appendixNumberDate;     // "#SOPROVOD_APPENDIX_NUMBER_DATE#"
    // The customers; null: the project's. The customer editor hands its working copy.
    const OrderedCollection<std::shared_ptr<tavClient>>* clients = nullptr;
    std::vector<TagPhrase> phrases;  // composed before any key is replaced
    // A key whose group does not apply (no contour given, no such customer, no notice) gets the
    // empty value, with the row's dash rule, instead of staying in the text.
    bool emptyWhereNone = false;
};

// Replaces the placeholders of text in place. Answers "#TABLE_MESSAGE_ERRORS#" when the text
// then holds that marker, else "#TABLE#" when it holds that one, else the empty text (also for a
// text without "#", which is left alone).
QString ReplaceTags(QString& text, const TagArguments& arguments);
QString ReplaceTags(QString& text, const QString& number, const tavPolygon* contour, bool notice,
                    const QString& zuDefinition, const QString& oku, const QString& documents,
                    const QString& appendix, qint32 client, const QString& documentsNumberDate,
                    const QString& appendixNumberDate);

// Every cell of rows firstRow..firstRow + rowSpan and columns firstColumn..firstColumn +
// columnSpan, column by column: a cell whose text changes is written back as text and A1 is
// selected. A cell that fails is passed over and the walk goes on. Answers the cells visited.
int ReplaceInRange(office::Sheet* sheet, int firstRow, int rowSpan, int firstColumn, int columnSpan,
                   const TagArguments& arguments);

}  // namespace tavOffice
