#pragma once
// Setting an attribute from UTF-8 bytes (a number formatted into a buffer, say): the attribute
// XmlNode::setAttribute writes for the same text, without a QString made for the value.

#include <QString>
#include <string_view>

#include "platform/xml.h"

namespace platform {

void setAttributeUtf8(const XmlNode& element, const QString& name, std::string_view value);

}  // namespace platform
