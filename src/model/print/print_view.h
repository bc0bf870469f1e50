#pragma once
// The print view of the open project: the print settings records (one per drawing kind and
// project type), the registry of the layout objects of the sheet last drawn (through which the
// sheet tools find the labels under the mouse), the user objects and the user documents.
//
// In the project file: tag 243 holds the settings lines joined by CR (written with CR as the
// character 166); every user object is a block "1000", every document a block "1100". The
// drawing side that fills the registry is the print library's sink (print/print_view_sink.h).

#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"
#include "model/print/print_object.h"
#include "model/print/print_setting.h"
#include "model/print/print_user.h"

namespace Servis {
class LineCursor;
class LineWriter;
}  // namespace Servis

class tavPrintView {
public:
    // ---- Settings records
    // Replaces the records by those of the CR-separated lines; a second line of a key already
    // read raises 457 and leaves the records as they were.
    void ImportSettings(const QString& strImport);
    // The records' lines joined by CR; empty without records.
    QString SaveSettings() const;
    // The open project's type and the drawing kind, joined by "_".
    static QString KeySetting(quint8 Index);
    bool IsSetting(quint8 Index) const;
    // The record of the drawing kind in the open project's type; when there is none, with
    // IsCreate a new one from the stored default (added), without it null.
    std::shared_ptr<tavPrintSetting> GetSetting(quint8 Index, bool IsCreate);
    const OrderedCollection<std::shared_ptr<tavPrintSetting>>& Settings() const { return collSettings; }

    // ---- Layout-object registry of the sheet last drawn
    // Appends a registered object (the sink fills it first).
    void RegisterPrintObject(std::shared_ptr<tavPrintObject> object) { collPrintObjects.append(std::move(object)); }
    // The first registered object whose box holds the device point; null when none does.
    std::shared_ptr<tavPrintObject> GetPrintObject(qint32 lngX, qint32 lngY) const;
    void DeleteAllPrintObjects() { collPrintObjects.clear(); }
    const QList<std::shared_ptr<tavPrintObject>>& PrintObjects() const { return collPrintObjects; }

    // ---- User objects and documents
    // Makes the layout object a user object of the drawing kind, anchored at (dblXgeo, dblYgeo):
    // world coordinates on page 0, page centimetres on another page.
    std::shared_ptr<tavPrintObjectUser> CreateLabelObject(std::shared_ptr<tavPrintObject> objPrintObject,
                                                          double dblXgeo, double dblYgeo, quint8 bytPage,
                                                          quint8 documentType);
    // Removes the user object of the key; an absent key does nothing.
    void DeletePrintObjectUser(const QString& Key);
    // Puts a user object removed by DeletePrintObjectUser back at its 1-based position (an edit
    // undone); a key already present does nothing.
    void RestorePrintObjectUser(std::shared_ptr<tavPrintObjectUser> user, qsizetype position);
    const OrderedCollection<std::shared_ptr<tavPrintObjectUser>>& Users() const { return collUsers; }
    const QList<std::shared_ptr<tavPrintDocumentUser>>& Documents() const { return collDocuments; }
    // One user object's or document's block from the cursor (its first pair) to the line last.
    void ImportUsers(Servis::LineCursor& lines, qsizetype last);
    void ImportDocuments(Servis::LineCursor& lines, qsizetype last);
    // Every user object's block, then every document's, in order.
    void SaveUsers(Servis::LineWriter& out) const;
    void SaveDocuments(Servis::LineWriter& out) const;

private:
    OrderedCollection<std::shared_ptr<tavPrintSetting>> collSettings;
    QList<std::shared_ptr<tavPrintObject>> collPrintObjects;
    OrderedCollection<std::shared_ptr<tavPrintObjectUser>> collUsers;
    QList<std::shared_ptr<tavPrintDocumentUser>> collDocuments;
};
