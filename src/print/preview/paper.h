#pragma once
// The page of a printer paper code: the unit the page is measured in (inches for the
// North-American codes, centimetres for every other) and its width and height in that unit.

#include <QtGlobal>

namespace PrintPreviewPaper {

struct Page {
    qint32 ScaleMode = 7;  // 5 inches, 7 centimetres
    float Width = 0;
    float Height = 0;
};

// True for the codes measured in inches: 1 to 7, 14, 16 to 23 and 37 to 41 (a set of codes,
// not the rows of the table: 8 to 13, 15 and the codes without a row are centimetres).
bool IsInchCode(qint32 code);

// The page of the code in the orientation (1 portrait; any other value landscape). A code
// without a row of its own takes the custom size (customWidth × customHeight, centimetres).
// The first value of a row is the portrait width, also where it is the larger one (4, 35, 39).
Page PageOf(qint32 code, qint16 orientation, float customWidth, float customHeight);

}  // namespace PrintPreviewPaper
