#pragma once
// One movable text of a drawing sheet: a point's or a basis point's name, a side's label, a
// contour's designation or a text the user placed. What outlives a sheet is its offsets and its
// rotation, stored as the offsets text (Xdelta, Ydelta and the rotation in thousandths of a
// degree, joined by the character 28) inside the point records and the user objects' blocks.
// The box (X, Y, Width, Height, device pixels of the surface drawn) and the kind are filled anew
// each time the sheet is drawn and the print view registers the text.
//
// Units: offsets in tenths of a millimetre of the sheet (right and down positive); box in device
// pixels; rotation in degrees counter-clockwise; font height in points (0: the map's font size).

#include <QString>
#include <QtGlobal>
#include <memory>

class tavTochka;
class tavPrintObjectUser;

class tavPrintObject {
public:
    // Kind codes of a registered object.
    static constexpr qint32 kNotRegistered = 0;
    static constexpr qint32 kBasisLine = 140;
    static constexpr qint32 kPointName = 200;
    static constexpr qint32 kBasisName = 220;
    static constexpr qint32 kSideLabel = 240;
    static constexpr qint32 kDesignation = 300;
    static constexpr qint32 kUser = 1000;

    qint32 Xdelta = 0;
    qint32 Ydelta = 0;
    qint32 X = 0;
    qint32 Y = 0;
    qint32 Width = 0;
    qint32 Height = 0;
    QString Text;
    qint16 FontHeight = 0;
    bool FontBold = false;
    bool FontTilt = false;
    bool FontUnd = false;
    bool FontFill = false;
    // RGB with red in the low byte; 0 keeps the surface's text colour.
    qint32 Color = 0;
    // 0 left, 1 centre, 2 right.
    quint8 Align = 0;
    // The anchor: the owning point, the contour's label point (neither owned: the registry lives
    // for one drawing of a sheet while the project stands still), or a user object's own point.
    std::shared_ptr<tavTochka> Tochka;
    // The user object that wraps this one (it owns this object).
    std::weak_ptr<tavPrintObjectUser> PrintObjectUser;
    qint32 TypeObject = kNotRegistered;

    // The offsets text.
    QString Save() const;
    // Reads an offsets text: an empty text or one of fewer than three parts changes nothing; a
    // part that is not a whole number keeps its field; parts after the third are ignored; the
    // rotation is taken as stored.
    void Import(const QString& text);
    // A new object with this one's offsets and rotation only.
    std::shared_ptr<tavPrintObject> Clone() const;

    // The text with the project's tags replaced.
    QString TextWithReplace() const;
    // Text, X and Y joined by "_": the same text at the same place.
    QString Key() const;
    // The offsets in device pixels of the surface being drawn (halves to even).
    qint32 XdeltaPoint() const;
    qint32 YdeltaPoint() const;
    // From the corner (X, Y) to the centre of the box turned by the angle (degrees; none given:
    // the object's own rotation), across and down.
    static constexpr double kNoAngle = -10000000.0;
    double Width2angle(double dblAngle = kNoAngle) const;
    double Height2angle(double dblAngle = kNoAngle) const;
    // The centre of the turned box.
    double Xcenter() const;
    double Ycenter() const;
    // Rotation in degrees; set brings it into [0, 360) and keeps it in thousandths (halves to even).
    double angle() const { return rotation_ / 1000.0; }
    void setAngle(double degrees);
    // The rotation as stored, in thousandths of a degree.
    qint32 Rotation() const { return rotation_; }
    // The bearing from the box's centre to the mouse (page centimetres): 0 up, 90 right, 180
    // down, 270 left.
    double AngleToMouse(double xMouseInCM, double yMouseInCM) const;
    // The turned box holds the device point, its edges included.
    bool IsPointInObject(qint32 lngX, qint32 lngY) const;
    bool IsUser() const { return !PrintObjectUser.expired(); }
    // A user object's anchoring at a world point; true for every other object.
    bool IsPage0() const;
    // Only user texts and contour designations turn.
    bool IsTypeToRotate() const { return TypeObject == kUser || TypeObject == kDesignation; }
    bool IsEmpty() const { return Xdelta == 0 && Ydelta == 0 && rotation_ == 0; }

private:
    double AngleRad() const;

    qint32 rotation_ = 0;
};
