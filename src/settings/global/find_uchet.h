#pragma once
// One entry of a registration-tracking list (the tracked projects and the archived projects):
// the project file it belongs to (the entry's key), the object and the last answers of the
// public map. Stored as a FindUchet element, one attribute per field, values kept as the texts
// they were stored with until the tracking itself reads them.

#include <QString>
#include <QStringList>

#include "platform/xml.h"

class tavFindUchet {
public:
    QString KN;
    QString ProjectFile;
    QString ProjectType;
    QString VidRabot;
    QString ObjectType;
    QString PKKtype;
    QString DateStart;
    QString DateLastCheck;
    QString DateLastChange;
    QString Response;
    QString ResponseLast;
    QString Xcenter;
    QString Ycenter;
    QString Type;
    QString Address;
    QString DateXML;
    QString KI;

    // The attribute names in the order they are written.
    static QStringList AttributeNames();

    // Fills the fields from the attributes of a FindUchet element; a missing attribute keeps its field.
    void Import(const platform::XmlNode& element);
    // A new FindUchet element of a document of its own carrying every field.
    platform::XmlNode Save() const;
};
