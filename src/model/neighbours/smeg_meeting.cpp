#include "model/neighbours/smeg_meeting.h"

namespace SmegMeeting {

namespace {
const Reader*& Current() {
    static const Reader* reader = nullptr;
    return reader;
}
}  // namespace

const Reader* OpenEditor() { return Current(); }

OpenEditorScope::OpenEditorScope(const Reader* reader) : previous_(Current()) { Current() = reader; }

OpenEditorScope::~OpenEditorScope() { Current() = previous_; }

}  // namespace SmegMeeting
