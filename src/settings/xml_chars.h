#pragma once
// tavXML::SetAttr for a text given as UTF-8 bytes (see settings/xml_helpers.h).

#include <QString>
#include <QtGlobal>
#include <string_view>

#include "platform/xml.h"

namespace tavXML {

// SetAttr of the text, without writeEmpty and normalisation: the same attribute SetAttr writes.
void SetAttrChars(const platform::XmlNode& element, const QString& name, std::string_view text, qint16 minLength = 0,
                  qint32 maxLength = 0);

}  // namespace tavXML
