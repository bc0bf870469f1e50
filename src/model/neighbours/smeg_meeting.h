#pragma once
// What the notice and publication sheets read from an open neighbours editor: the neighbours
// selected in its list and the meeting data as its fields hold them, saved or not. The editor
// installs its reader while it is shown; with no editor open there is none.

#include <QString>

#include "model/neighbours/smegnik.h"

namespace SmegMeeting {

// The meeting data as the editor's fields show them; dates as "dd.MM.yyyy", empty for none.
struct Values {
    QString place;
    QString date;
    QString time;
    QString objectionsFrom;
    QString objectionsTo;
    QString description;
};

class Reader {
public:
    virtual ~Reader() = default;
    virtual SmegnikList CollSmegSel() const = 0;
    virtual Values Meeting() const = 0;
};

// The open editor's reader; null when no editor is open.
const Reader* OpenEditor();

// Installs a reader for its lifetime (the editor while it is shown); the previous one comes back.
class OpenEditorScope {
public:
    explicit OpenEditorScope(const Reader* reader);
    ~OpenEditorScope();
    OpenEditorScope(const OpenEditorScope&) = delete;
    OpenEditorScope& operator=(const OpenEditorScope&) = delete;

private:
    const Reader* previous_;
};

}  // namespace SmegMeeting
