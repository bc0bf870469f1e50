#include "settings/global/find_uchet.h"

QStringList tavFindUchet::AttributeNames() {
    return {QStringLiteral("KN"),           QStringLiteral("ProjectFile"),    QStringLiteral("ProjectType"),
            QStringLiteral("VidRabot"),     QStringLiteral("ObjectType"),     QStringLiteral("PKKtype"),
            QStringLiteral("DateStart"),    QStringLiteral("DateLastCheck"),  QStringLiteral("DateLastChange"),
            QStringLiteral("Response"),     QStringLiteral("ResponseLast"),   QStringLiteral("Xcenter"),
            QStringLiteral("Ycenter"),      QStringLiteral("Type"),           QStringLiteral("Address"),
            QStringLiteral("DateXML"),      QStringLiteral("KI")};
}

namespace {
// The fields in the order of AttributeNames.
using Member = QString tavFindUchet::*;
const Member kFields[] = {&tavFindUchet::KN,           &tavFindUchet::ProjectFile,    &tavFindUchet::ProjectType,
                          &tavFindUchet::VidRabot,     &tavFindUchet::ObjectType,     &tavFindUchet::PKKtype,
                          &tavFindUchet::DateStart,    &tavFindUchet::DateLastCheck,  &tavFindUchet::DateLastChange,
                          &tavFindUchet::Response,     &tavFindUchet::ResponseLast,   &tavFindUchet::Xcenter,
                          &tavFindUchet::Ycenter,      &tavFindUchet::Type,           &tavFindUchet::Address,
                          &tavFindUchet::DateXML,      &tavFindUchet::KI};
}  // namespace

void tavFindUchet::Import(const platform::XmlNode& element) {
    const QStringList names = AttributeNames();
    for (int i = 0; i < names.size(); ++i) {
        if (auto v = element.findAttribute(names[i])) this->*kFields[i] = *v;
    }
}

platform::XmlNode tavFindUchet::Save() const {
    platform::XmlDocument doc;
    platform::XmlNode e = doc.setDocumentElement(doc.createElement(QStringLiteral("FindUchet")));
    const QStringList names = AttributeNames();
    for (int i = 0; i < names.size(); ++i) e.setAttribute(names[i], this->*kFields[i]);
    return e;
}
