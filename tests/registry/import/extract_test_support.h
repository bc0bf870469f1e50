#pragma once
// What the tests of the building extracts and of the territory plan share: their fixtures, the
// import as the command runs it, the project's contours by name, and GEOS's area of a polygon.

#include <QFile>
#include <QString>
#include <QStringList>
#include <geos_c.h>
#include <memory>

#include "common/project_state.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/import/import_dispatcher.h"
#include "support/test_env.h"

namespace extract_test {

inline QString Fixture(const char* name) {
    return testing_support::SourceDir() + QStringLiteral("/tests/registry/fixtures/older/") + QLatin1String(name);
}

// Detection, then the dispatcher.
inline tavXML::ImportResult Import(const QString& path) {
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    return tavXML::ImportRegistryXML(dom, loaded, found, path, false);
}

// Writes the text as a file of the temporary home; answers its path ("" when it cannot).
inline QString WriteFile(const testing_support::TempHome& home, const QString& name, const QString& xml) {
    const QString path = home.file(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(xml.toUtf8());
    return path;
}

inline QStringList Names() {
    QStringList names;
    for (const auto& p : Servis::project().collPolygons) names << p->Name;
    return names;
}

inline std::string Dump() { return Names().join(u'|').toStdString(); }

inline std::shared_ptr<tavPolygon> Contour(const QString& name) {
    auto& c = Servis::project().collPolygons;
    return c.Exists(name) ? c(name) : nullptr;
}

inline double GeosArea(const QString& wkt) {
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSWKTReader* reader = GEOSWKTReader_create_r(h);
    GEOSGeometry* g = GEOSWKTReader_read_r(h, reader, wkt.toUtf8().constData());
    double area = -1;
    if (g) GEOSArea_r(h, g, &area);
    if (g) GEOSGeom_destroy_r(h, g);
    GEOSWKTReader_destroy_r(h, reader);
    GEOS_finish_r(h);
    return area;
}

// The contour's own area, its caches rebuilt.
inline double Area(tavPolygon& c) {
    c.KalkMaxMin(true);
    return c.TAVrealAbs();
}

}  // namespace extract_test
