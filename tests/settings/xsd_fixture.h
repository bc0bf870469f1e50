#pragma once
// A temporary program folder whose XSD/ is the registry's schema tree (linked) or one made of
// small files written by the test.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "support/test_env.h"

namespace xsd_testing {

// VEMORA_HOME with XSD/ linked to the registry's schemas.
class RegistryHome {
public:
    RegistryHome() {
        linked_ = QFileInfo(testing_support::RegistryXsdDir()).isDir() && QFile::link(testing_support::RegistryXsdDir(), home_.file(QStringLiteral("XSD")));
    }
    bool linked() const { return linked_; }
    QString file(const QString& relative) const { return home_.file(relative); }

private:
    testing_support::TempHome home_;
    bool linked_ = false;
};

// A dictionary schema with one simple type and the given enumeration rows (value, text).
inline QByteArray DictionaryXsd(const QString& typeName, const QList<std::pair<QString, QString>>& rows) {
    QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                               "<xs:simpleType name=\"%1\"><xs:restriction base=\"xs:string\">\n")
                    .arg(typeName);
    for (const auto& [value, text] : rows)
        s += QStringLiteral("<xs:enumeration value=\"%1\"><xs:annotation><xs:documentation>%2</xs:documentation>"
                            "</xs:annotation></xs:enumeration>\n")
                 .arg(value, text);
    s += QStringLiteral("</xs:restriction></xs:simpleType>\n</xs:schema>\n");
    return s.toUtf8();
}

}  // namespace xsd_testing
