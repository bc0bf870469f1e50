#include "settings/global/wms_setting.h"

#include "common/numbers.h"

namespace {

void ReadText(const platform::XmlNode& e, const char* name, QString& field) {
    if (auto v = e.findAttribute(QString::fromUtf8(name))) field = *v;
}

}  // namespace

void tavWMSsetting::Import(const platform::XmlNode& element) {
    ReadText(element, "Name", Name);
    ReadText(element, "Connection", Connection);
    ReadText(element, "Ellipsoid", Ellipsoid);
    ReadText(element, "TileExt", TileExt);
    if (auto v = element.findAttribute(QStringLiteral("TypeConnection"))) TypeConnection = Servis::ToByte(*v);
    ReadText(element, "FileRaster", FileRaster);
    if (auto v = element.findAttribute(QStringLiteral("TransparentRaster"))) TransparentRaster = Servis::ToBool(*v);
    if (auto v = element.findAttribute(QStringLiteral("CutRaster"))) CutRaster = Servis::ToBool(*v);
    ReadText(element, "ZoomMax", ZoomMax);
}

platform::XmlNode tavWMSsetting::Save() const {
    platform::XmlDocument doc;
    platform::XmlNode e = doc.setDocumentElement(doc.createElement(QStringLiteral("WMSsetting")));
    e.setAttribute(QStringLiteral("Name"), Name);
    e.setAttribute(QStringLiteral("Connection"), Connection);
    e.setAttribute(QStringLiteral("Ellipsoid"), Ellipsoid);
    e.setAttribute(QStringLiteral("TileExt"), TileExt);
    e.setAttribute(QStringLiteral("TypeConnection"), QString::number(TypeConnection));
    e.setAttribute(QStringLiteral("FileRaster"), FileRaster);
    e.setAttribute(QStringLiteral("TransparentRaster"), Servis::BoolText(TransparentRaster));
    e.setAttribute(QStringLiteral("CutRaster"), Servis::BoolText(CutRaster));
    e.setAttribute(QStringLiteral("ZoomMax"), ZoomMax);
    return e;
}

bool tavWMSsetting::IsEmpty() const { return IsRaster() ? FileRaster.isEmpty() : Connection.isEmpty(); }

QString tavWMSsetting::NameToList() const {
    return Name + QStringLiteral(".  ") +
           (IsRaster() ? QStringLiteral("Растровая подложка: ") + FileRaster : QStringLiteral("WMS-сервер: ") + Connection);
}

tavWMSsetting tavWMSsetting::DefaultSource() {
    tavWMSsetting s;
    s.Name = QStringLiteral("OpenStreetMap");
    s.Connection = QStringLiteral("http://{S}.tile.openstreetmap.org/{Z}/{X}/{Y}.png");
    return s;
}
