#pragma once
// The program's help: pages in the folder Help of the program folder, one for each main window,
// shown in the desktop's viewer or, without one, in the program's own window. A help topic that a window is bound to is the anchor "t" + its
// number on the page of that window.

#include <QList>
#include <QString>
#include <QUrl>

namespace controls {

// The page and anchor of the topic, relative to the folder Help ("koordinaty.html#t11"); the
// contents page for 0 and for a topic no page holds.
QString HelpTarget(int topic);
// The topics the windows are bound to, in ascending order.
const QList<int>& HelpTopics();
// Opens the help at the topic (0: the contents) in the desktop's viewer, or, on a desktop
// without one, in the program's own help window. A help that is not installed is told in the
// error box.
void ShowHelp(int topic = 0);
// The program's own help window ("frmHelp", its browser "txtHelp") at a page of the help (a
// file address, an anchor allowed); one window at a time, shown again for the next page.
void ShowHelpWindow(const QUrl& page);

}  // namespace controls
