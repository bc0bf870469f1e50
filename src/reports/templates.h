#pragma once
// The templates the reports open, and what each report relies on in its template: the sheets in
// order, the defined names, the fixed cells and the spare rows of its tables. A shipped template
// is checked by the tests; a template a report opens is checked before anything is written, so a
// user's copy that lost a sheet or a name is named with what it lacks.

#include <QString>
#include <QStringList>
#include <vector>

#include "reports/office/workbook.h"

namespace reports {

struct TemplateContract {
    QString name;            // under the program folder, without extension: "Ved", "Templates/Text/MP"
    QStringList sheets;      // in order; an empty entry is a sheet of any name
    QStringList names;       // defined names
    struct Fixed {
        int sheet;
        QString cell;
        QString text;        // the cell's text contains it
    };
    std::vector<Fixed> fixed;
    struct Spare {
        int sheet;
        int row;
        int lastColumn;      // empty and framed from column A to this one
    };
    std::vector<Spare> spare;
};

const std::vector<TemplateContract>& templateContracts();

// The file of a template: <name>.ods, <name>.ots, <name>.fods, the user folder's copy first; empty
// when there is none.
QString TemplatePath(const QString& name);

// What the workbook lacks of its template's contract, one entry each; empty when it has all (or
// the template has no contract).
QStringList TemplateShortcomings(const office::Workbook& book, const QString& name);
// Raises AppError 5 "Шаблон <path> не подходит: ..." naming what is missing.
void CheckTemplate(const office::Workbook& book, const QString& name, const QString& path);

// The template for editing: the user's <name>.ods, made once from the shipped template, handed to
// the desktop's viewer (a box names the file when nothing opens it).
void OpenTemplateForEditing(const QString& name);

}  // namespace reports
