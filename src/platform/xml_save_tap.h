#pragma once
// What a save of an XmlDocument hands its bytes to besides the file (XmlSaveOptions::tap).

#include <QtGlobal>

namespace platform {

// Receives the bytes a save writes to its file, in the order they go out. Called on the saving
// thread.
class XmlSaveTap {
public:
    virtual ~XmlSaveTap() = default;
    virtual void written(const char* data, qsizetype length) = 0;
    // Every byte of the document went out; the file is about to replace the path.
    virtual void finished() = 0;
};

}  // namespace platform
