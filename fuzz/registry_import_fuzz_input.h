// One input of the registry XML import's fuzz target, shared with the unit test that runs the
// target's corpus: the bytes as an XML file, through the title test, the whole detection over the
// buffer and the dispatcher (the first byte's low bit chooses header-only or import mode). Kind 0
// and a file that does not parse are valid outcomes; nothing may crash, hang, leak or expand an
// entity.

#pragma once

#include <QByteArray>

#include "registry/import/import_dispatcher.h"
#include "registry/import/kind_detection.h"

inline void RegistryImportFuzzInput(const QByteArray& input) {
    if (input.isEmpty()) return;
    const bool headerOnly = (uchar(input.at(0)) & 1) != 0;
    const QByteArray bytes = input.mid(1);
    tavXML::TestTitleSAXBytes(bytes);
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKindBytes(bytes, dom, &loaded);
    if (found.kind < 2) return;
    if (!loaded) dom.loadBytes(bytes);
    tavXML::ImportRegistryXML(dom, true, found, QStringLiteral("fuzz.xml"), headerOnly);
}
