// Registry documents the main window's import tests read.

#pragma once

#include <QByteArray>

// A rights extract of one parcel with one holder.
inline QByteArray RightsExtractSample(const char* holder, const char* regNumber) {
    return QByteArray("<Extract><ReestrExtract><DeclarAttribute RequeryNumber=\"") + regNumber +
           "\" RequeryDate=\"2024-01-01\"/><ExtractObjectRight><ExtractObject><ObjectRight><ObjectDesc><ObjectType>002001001000"
           "</ObjectType><CadastralNumber>50:01:0010101:12</CadastralNumber></ObjectDesc><Right><Owner><Person><Content>" +
           holder + "</Content></Person></Owner><Registration><Name>Собственность</Name><RegNumber>" + regNumber +
           "</RegNumber></Registration></Right></ObjectRight></ExtractObject></ExtractObjectRight></ReestrExtract></Extract>";
}
