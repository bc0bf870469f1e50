#pragma once
// What the zone, parent and part pages of the contour editor share (frm_kontur_zone*.cpp).

#include <QString>

#include "view/contour/frm_kontur_zone.h"

class QLabel;
class tavAddress;
class QPlainTextEdit;
class QWidget;

namespace KonturZonePages {

// A named label or multi-line text box registered in the container (host: the widget that lays
// it out, the container or a widget inside it).
QLabel* AddLabel(frmKontur& f, QWidget* container, QWidget* host, const QString& name, const QString& caption);
QPlainTextEdit* AddPlainText(frmKontur& f, QWidget* container, QWidget* host, const QString& name, int height);
// Removes a frame's layout and its unnamed captions, so that a page can lay the frame out anew.
void DropAnonymousLabels(QWidget* frame);
// A stored multi-line text as the box shows it, and the value to store for what the box holds:
// the stored text itself while the box shows it unchanged, else the box's lines joined by CR LF.
QString PlainTextShown(const QString& stored);
QString PlainTextValue(const QPlainTextEdit& edit, const QString& stored);
// Fill a box and mark it filled.
void SetPlainText(frmKontur& f, const QString& name, const QString& stored);
void SetLineText(frmKontur& f, const QString& name, const QString& value);
// An additional address as its item of cboAddressDop.
QString AddressDopText(const tavAddress* a);

}  // namespace KonturZonePages

// The inner-contour and parent-exclusion frame fraChVnutr (frm_kontur_zone_parents.cpp).
void InstallParentPages(frmKontur& form);
// The object-part and special-marks page, tab 4 (frm_kontur_zone_parts.cpp).
void InstallPartPages(frmKontur& form, ZonePagesMainCharacteristic applyAssignationCode);
