#include "view/records/address_types.h"

#include <QFileInfo>

#include "platform/paths.h"
#include "platform/xml.h"

namespace Records {

namespace {

// A classifier of all Russian address-object types is well under a megabyte; a file far beyond
// that is not a types file.
constexpr qint64 kMaxFileSize = 64LL * 1024 * 1024;

}  // namespace

QString AddressTypesPath() { return platform::programPath(platform::Place::Shipped, QStringLiteral("Settings/SOCRBASE.xml")); }

bool ReadAddressTypes(const QString& path, QList<AddressObjectType>& types, QString& error) {
    types.clear();
    const QFileInfo info(path);
    if (!info.isFile()) {
        error = QStringLiteral("файл не найден");
        return false;
    }
    if (info.size() > kMaxFileSize) {
        error = QStringLiteral("файл слишком велик");
        return false;
    }
    platform::XmlDocument doc;
    if (!doc.load(path, platform::XmlLoadOptions{true, QStringLiteral("windows-1251")})) {
        error = doc.errorText();
        return false;
    }
    try {
        for (const platform::XmlNode& n : doc.documentElement().selectNodes(QStringLiteral("descendant-or-self::*[@LEVEL]"))) {
            AddressObjectType t;
            bool ok = false;
            const uint level = n.attribute(QStringLiteral("LEVEL")).trimmed().toUInt(&ok);
            t.level = ok && level <= 255 ? static_cast<quint8>(level) : 255;
            t.scname = n.attribute(QStringLiteral("SCNAME"));
            types.append(t);
        }
    } catch (...) {
        types.clear();
    }
    if (types.isEmpty()) {
        error = QStringLiteral("в файле нет типов адресных объектов");
        return false;
    }
    return true;
}

QStringList AddressTypesOf(const QList<AddressObjectType>& types, std::initializer_list<int> levels) {
    QStringList out;
    for (int level : levels)
        for (const AddressObjectType& t : types)
            if (t.level == level) out.append(t.scname);
    return out;
}

}  // namespace Records
