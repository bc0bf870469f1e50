#include "print/preview/paper.h"



namespace PrintPreviewPaper {

namespace {

struct Row {
    qint16 code;
    float shortSide;
    float longSide;
};

// The paper rows: code, portrait width, portrait height (inches for the inch codes,
// centimetres for the others).
constexpr Row kRows[] = {
    {1, 8.5f, 11},       {2, 8.5f, 11},     {18, 8.5f, 11},     {3, 11, 17},         {17, 11, 17},
    {4, 17, 11},         {5, 8.5f, 14},     {6, 5.5f, 8.5f},    {7, 7.25f, 10.5f},   {14, 8.5f, 13},
    {41, 8.5f, 13},      {16, 10, 14},      {19, 3.875f, 8.875f}, {20, 4.125f, 9.5f}, {21, 4.5f, 10.375f},
    {22, 4.75f, 11},     {23, 5, 11.5f},    {37, 3.875f, 7.5f}, {38, 3.625f, 6.5f},  {39, 14.875f, 11},
    {40, 8.5f, 12},      {8, 29.7f, 42},    {9, 21, 29.7f},     {10, 21, 29.7f},     {256, 21, 29.7f},
    {11, 14.8f, 21},     {12, 25, 35.4f},   {13, 18.2f, 25.7f}, {15, 21.5f, 27.5f},  {27, 11, 22},
    {28, 16.2f, 22.9f},  {29, 32.4f, 45.8f}, {30, 22.9f, 32.4f}, {31, 11.4f, 16.2f}, {32, 11.4f, 22.9f},
    {33, 25, 35.3f},     {34, 17.6f, 25},   {35, 17.6f, 12.5f}, {36, 11, 23},        {66, 42, 59.4f},
    {141, 84.1f, 118.9f}, {142, 59.4f, 84.1f},
};

}  // namespace

bool IsInchCode(qint32 code) {
    return (code >= 1 && code <= 7) || code == 14 || (code >= 16 && code <= 23) || (code >= 37 && code <= 41);
}

Page PageOf(qint32 code, qint16 orientation, float customWidth, float customHeight) {
    Page page;
    page.ScaleMode = IsInchCode(code) ? 5 : 7;
    float shortSide = customWidth, longSide = customHeight;
    for (const Row& r : kRows) {
        if (r.code == code) {
            shortSide = r.shortSide;
            longSide = r.longSide;
            break;
        }
    }
    if (orientation == 1) {
        page.Width = shortSide;
        page.Height = longSide;
    } else {
        page.Width = longSide;
        page.Height = shortSide;
    }
    return page;
}

}  // namespace PrintPreviewPaper
