#pragma once
// libxml2's parse errors as the program words them.

namespace platform {

// The Russian description (UTF-8) of a libxml2 error code that a file from outside may meet (an
// entity loop, a mismatched tag, a file that is no XML...); null for any other code, whose
// libxml2 message then stands as it is.
const char* XmlErrorDescription(int code);

}  // namespace platform
