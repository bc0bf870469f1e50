#pragma once
// One conventional sign of a drawing sheet's legend: what its sample looks like (a point symbol,
// a line, an area, a designation, a geodetic sign) and the legend text beside it. The print form
// makes one per kind code found on the sheet, in the order of its list; the preview document's
// frame draws the legend from them, one row per sign.
//
// SetUZ fills a sign from its kind code by one table. Some texts, a colour and a line style depend
// on the open project's type (technical plan, complex works, any other); the designation samples
// are those of the open project's current document. A code outside the table gives a geodetic
// sign (type 10) with no text and no sample.

#include <QString>
#include <QtGlobal>

class tavUZ {
public:
    // Sign types.
    static constexpr qint32 kPoint = 1, kLine = 2, kArea = 3, kDesignation = 4, kGeodetic = 10;

    qint32 intKind = 0;
    qint32 bytType = 0;
    qint32 lngOutsideColor = 0;  // RGB, red in the low byte
    qint32 lngInsideColor = 0;
    float sngRadius = 0;         // millimetres
    qint32 lineDrawStyle = 0;    // 0 solid, 1 dashes, 3 dash-dot, 4 dash-dot-dot
    QString strTitleText;        // the sample of a designation sign
    bool IsTextOld = false;      // the sample is written italic and underlined
    float sngLineWidth = 0;      // millimetres
    QString strText;             // the legend text

    void SetUZ(qint32 Kind);
    // The radius and the line width in centimetres.
    float PointRadiusSM() const { return sngRadius / 10; }
    float LineWidthSM() const { return sngLineWidth / 10; }
    // The legend text as the sheet shows it: "- " and the text.
    QString TextToCherteg() const { return QStringLiteral("- ") + strText; }
};
