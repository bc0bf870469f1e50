#pragma once
// The layout of the customer editor's frame as data: for every control of the frame, whether it
// shows, whether it is enabled, its caption and its tooltip. The rules that lay the frame out
// for the project and the customer's kind are functions over this map, applied in a fixed order
// where a later step overrides an earlier one; the window keeps one map for a showing and puts
// it on its controls after every change. So the rules run (and are tested) without a window.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class tavClient;

namespace Records {

// What the layout follows, read afresh whenever a rule runs.
struct ClientLayoutFacts {
    quint8 P = 0;            // project type: 0 boundary plan, 1 technical plan, 2 survey project, 3 map-plan, 4 complex works
    bool akt = false;        // a technical plan that is an inspection act
    quint8 K = 0;            // the customer's kind: 0 person, 1 organisation, 2 governance body, 3 foreign organisation
    bool declarant = false;  // "Указывать в декларации в качестве представителя" ticked
    bool consent = false;    // the owner makes a person's consent to the processing of personal data
};

// What the captions take from the selected customer.
struct ClientCaptionFacts {
    QString addressText;    // one-line text of the customer's address; empty: none set
    QString addressUrText;  // the same of the legal address
    bool documentNamed = false;     // the identity document has a name or a number
    bool documentDovNamed = false;  // the power of attorney has a name or a number
};
ClientCaptionFacts CaptionFactsOf(const tavClient* client);

struct ControlLayout {
    bool visible = true;
    bool enabled = true;
    QString text;   // caption of a label, button or check box; empty for the value boxes
    QString tip;
    QString place;  // the control whose place in the frame it takes; empty: its own
};
using ClientLayout = QMap<QString, ControlLayout>;

// The frame's controls as built, before any rule.
ClientLayout InitialClientLayout();

// "представителя" or "заказчика", as the captions say it.
QString ClientWord(const ClientLayoutFacts& f);

void SetCaptions(ClientLayout& l, const ClientLayoutFacts& f, const ClientCaptionFacts& c);
void SetEnabledButtons(ClientLayout& l, const ClientLayoutFacts& f, const ClientCaptionFacts& c);
void SetVisibleDov(ClientLayout& l, const ClientLayoutFacts& f, const ClientCaptionFacts& c);
// The layout for the customer's kind, nine steps in order.
void SetVisibleByType(ClientLayout& l, const ClientLayoutFacts& f, const ClientCaptionFacts& c);
// The project's rules, applied once when the window opens after the first customer's layout.
void ApplyProjectTypeRules(ClientLayout& l, const ClientLayoutFacts& f);
// The list's selection: every control takes the frame's state; an enabled frame then takes the
// button states; complex works fix the kind.
void SelectionLayout(ClientLayout& l, const ClientLayoutFacts& f, const ClientCaptionFacts& c, bool frameEnabled);

// The whole opening for one customer shown first: its kind's layout with captions and buttons,
// the selection's states and the project's rules, as the window runs them.
ClientLayout OpeningLayout(const ClientLayoutFacts& f, const ClientCaptionFacts& c);

// The tooltip of a person's consent button whose owner makes no consent (the applicant's).
QString ConsentWaitingTip();

}  // namespace Records
