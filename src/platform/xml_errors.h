#pragma once
// libxml2's parse errors as the program words them.

struct _xmlError;

namespace platform {

// The Russian description (UTF-8) of a libxml2 error that a file from outside may meet (an
// entity loop, a mismatched tag, a file that is no XML, elements nested too deep...), by its code
// and, where one code stands for several errors, its message; null for any other error, whose
// libxml2 message then stands as it is. Every reader that reports libxml2's errors asks it.
const char* XmlErrorDescription(int code, const char* message = nullptr);

// The Russian reason of a parse error as the readers report it: a value past libxml2's limits
// (whatever the code it comes under), a NUL byte, text the declared encoding cannot convert, else
// XmlErrorDescription of its code; null when neither tells.
const char* XmlErrorReason(const _xmlError* error);

// Ends the parse that raised a fatal error, there: libxml2 otherwise recovers and reads on past
// the error, through text the guard in front of it may have read as something else (a tag of
// thousands of attributes inside what looked like a quoted value). The parse stops at its next
// step, keeping its input (nothing is freed under the parser), and reports nothing more; its
// first error is the one to tell. Every error handler of a parse of outside XML calls it, and so
// does the handler xmlReady() installs for parses that have none of their own.
void xmlStopAtFatal(const _xmlError* error);

}  // namespace platform
