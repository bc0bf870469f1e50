#pragma once
// The drawing session: what the drawing builders know as "the CAD program". It holds the drawings
// made from templates (Documents.Add); a finished drawing is written into the user folder's
// Drawings/ and opened in the desktop's viewer, as the office documents are.
//
// What a caller may rely on:
// - Templates are named as the drawing code names them ("\Templates\Graphic\ChertegMP.dwt"): the
//   ".dwt" is read as ".dxf", "\" as "/", and the user's copy is taken before the shipped one.
// - A missing or unfit template raises AppError naming the file; no document is added.
// - Show writes "<project file name> <template name> <yyyy-MM-dd HH-mm-ss>.dxf" atomically, never
//   over an existing file (a second one in the same second gets " (2)"), then opens it. A folder or
//   file that cannot be written raises AppError naming it, and nothing is opened.
// - Show tells the outcome in the status line: "Чертёж сохранён: <path>", followed by the sheets
//   that leave points out (sheet_fit.h); a drawing with a blank sheet is "Чертёж не удался: …",
//   never "сохранён". Outcome answers that text until the next Show.
// - Remarks (a layer, block, layout or style a template lacks) are collected once each, for the
//   caller to show after writing.
//
// The CAD object model's members and what stands for them here:
// built:     Documents.Add, ActiveDocument, ActiveLayout, Layouts (Item by name and index, Count,
//            Add, Delete), PaperSpace and ModelSpace (Count, Item, the dxf adders), ActivePViewport
//            (Height, Width), ZoomCenter, ZoomExtents, SetVariable, GetVariable, CopyObjects and
//            CopyFrom (as CopyLayout), MText TextString, StyleName, Layer, Height, InsertionPoint,
//            AddRaster, AddDimAligned, MoveToTop (cad_entities.h), the table (cad_table.h).
// not built: Visible, WindowState, Update, Regen, MSpace, ZoomWindow, ZoomScaled, Quit,
//            Documents.Close, RunCommand, SendCommand, Library, Version ladders (one kind only).

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "cad/cad_document.h"
#include "cad/sheet_fit.h"

namespace cad {

class CadApplication {
public:
    // Documents.Add: a new drawing from a template; it becomes the active document.
    CadDocument& AddDocument(const QString& templatePath);
    CadDocument* ActiveDocument() { return docs_.empty() ? nullptr : docs_.back().get(); }

    // Writes the drawing into Drawings/ and opens it; answers the path. fits: what its sheets
    // leave out (CheckSheets). Without them the outcome is said here (a message when no viewer
    // opens the file); with them it is the caller's to say once, Outcome then naming a missing
    // viewer too.
    QString Show(CadDocument& doc, const std::vector<SheetFit>& fits = {});
    const QString& Outcome() const { return outcome_; }

    void Remark(const QString& text);
    const QStringList& Remarks() const { return remarks_; }

private:
    std::vector<std::unique_ptr<CadDocument>> docs_;
    QStringList remarks_;
    QString outcome_;
};

// A template's path in the form the drawing code names it ("\Templates\Graphic\ChertegMP.dwt"):
// the user's copy first, else the shipped one.
QString TemplatePath(const QString& name);
// The user folder's Drawings/.
QString DrawingsFolder();
// Copies a shipped template into the user's folder once and opens that copy for editing; raises
// AppError when the template is missing or the copy cannot be written. Answers the copy's path.
QString OpenTemplateForEditing(const QString& name);

}  // namespace cad
