#pragma once
// The tables several report writers share, each grown downwards from a row of a template sheet:
// the parts of a boundary (one row per segment with its description), the measuring
// instruments used, and the initial geodetic points. The caller's row counter (1-based sheet row)
// is passed by reference and left at the last row used; errors reach the report writer.

namespace office {
class Sheet;
}
class tavPolygon;

namespace tavOffice {

// The columns of one layout of the boundary table (1-based; 0 for none).
struct GranLayout {
    const char* name;
    bool wide;
    const char* merges;     // "E:F", "C:E F:G", ...
    int description;        // the point's boundary description
    int length;             // the segment's length, a number
    int dispute;            // complex works: the land-dispute text
    int previous;           // the previous description
};
// The layout a project takes: plain or wide, by the project type and the map-plan's mode.
const GranLayout& GranLayoutFor(bool wide);

// One row per segment of the contour (a line has one fewer than its points); in a map-plan with
// the setting blnKPmergeEdge a run of segments with one description shares a row.
void AddGranRows(office::Sheet* sheet, int& row, tavPolygon& contour, bool wide);
// One row per default instrument of those in force; without any, the counter steps past the
// template's sample row, which stays.
void AddPriborRows(office::Sheet* sheet, int& row);
// One row per initial geodetic point that has a name, the rows contiguous; the survey date of the
// points in column G two rows above the counter.
void AddIshPunktRows(office::Sheet* sheet, int& row);

}  // namespace tavOffice
