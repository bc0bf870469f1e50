#pragma once
// Documents made of one template sheet whose placeholders fill the first 50 rows and 10
// columns: the label of an exported document's disc and the customer's consent to the
// processing of personal data.

#include <QString>

#include "model/records/record_lists.h"

class tavPolygon;

namespace TemplateSheets {

// The number and contour the label names: in a technical plan the first building or structure
// for the document, numbered (except in a registration) by the premises', the parking space's or
// its own cadastral number by the object kind; elsewhere the first source number and the first
// document contour. The document contours are rebuilt first.
void LabelSubject(QString& number, std::shared_ptr<tavPolygon>& contour);
// "Label": the disc label. The path written; empty when the template did not open (its
// message was shown). Errors of the filling reach the caller.
QString MakeLabel();
// "Templates/Text/Agreement": the consent of the customer at the 1-based position of the given
// list (the customer editor's working copy). As MakeLabel.
QString MakeAgreement(const Servis::ClientList& clients, qint32 position);

}  // namespace TemplateSheets
