#pragma once
// What the user places on drawing sheets: texts (user objects) and the documents that group
// them with print settings of their own.
//
// A user object is anchored at a world point (Page 0: drawn where the point falls, whatever the
// scale) or fixed on page Page of the sheet (the anchor then holds page centimetres, X across
// from the left edge and Y down from the top). Its block in the project file is 30 lines:
// "1000", "29" and the tag/value pairs 1013 drawing kind, 1014 page, 1001 text (CR as the
// character 166), 1002 kind, 1012 offsets text, 1003/1004 anchor, 1005 font height, 1006-1009
// bold, italic, underlined, background, 1010 colour, 1011 alignment. Its Key is a new GUID per
// object made, never stored.
//
// A document's block: "1100", the count 7 + 30 x its objects, 1101 name, 1102 settings line,
// 1103 frame type, then each user object's block. Nothing in the program makes or shows a
// document: one read is written back as it was.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "model/print/print_object.h"
#include "model/print/print_setting.h"

namespace Servis {
class LineCursor;
class LineWriter;
}  // namespace Servis

class tavPrintObjectUser {
public:
    // A new object: its own layout object (kind 0, pointing back here) with a new empty anchor,
    // the drawing kind given (the one chosen in the print form) and a new Key.
    static std::shared_ptr<tavPrintObjectUser> Create(quint8 documentType = 0);

    quint8 DocumentType = 0;
    std::shared_ptr<tavPrintObject> objPrintObject;
    QString Key;
    qint32 Page = 0;

    // The block's lines; summa receives 29, the lines after the first.
    QStringList BlockLines() const;
    // The block's lines joined by CR LF, no line end after the last.
    QString Save(qint16& summa) const;
    void WriteBlock(Servis::LineWriter& out) const;
    // Reads the tag/value pairs from the cursor up to the line of index last (the block's last
    // line): unknown tags are passed over, a missing tag keeps its field. A value that does not
    // convert, or a tag whose value would lie past the block, raises.
    void Import(Servis::LineCursor& lines, qsizetype last);
    // The device position of the text on the surface being drawn (page objects from their page
    // centimetres, world objects through the view, raised by half the text's excess height on a
    // device of more than one pixel per point: pxPerPoint).
    void GetScreenCoord(qint32& lngY, qint32& lngX, double pxPerPoint) const;
    bool IsPage0() const { return Page == 0; }

private:
    tavPrintObjectUser() = default;
};

class tavPrintDocumentUser {
public:
    tavPrintDocumentUser();

    QString Name = QStringLiteral("Схема");
    QList<std::shared_ptr<tavPrintObjectUser>> collPrintObjectsUser;
    std::shared_ptr<tavPrintSetting> objPrintSetting;
    qint32 RamkaType = 2;

    QStringList BlockLines() const;
    QString Save() const;
    void WriteBlock(Servis::LineWriter& out) const;
    // Reads the pairs up to the line of index last; a nested "1000" of count 1 or more is read
    // as a user object, one of count 0 passed over as one pair. A count or frame type that is no
    // whole number, a value past the block, raises.
    void Import(Servis::LineCursor& lines, qsizetype last);
};
