#pragma once
// What the tests of the own-document readers share: a fixture copied into an import folder with
// the files its schemes name, a project file beside it, the import options and the import as
// the command runs it.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include "common/project_state.h"
#include "common/state.h"
#include "platform/xml.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/kind_detection.h"
#include "settings/setting_file.h"
#include "support/skeleton.h"
#include "support/test_env.h"

namespace own_test {

inline QString FixturePath(const QString& name) {
    return testing_support::SourceDir() + QStringLiteral("/tests/registry/fixtures/own/") + name;
}

inline QString FixtureText(const QString& name) {
    QFile f(FixturePath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline void Option(const char* key, const char* value) {
    tavXML::SaveSettingXML(QStringLiteral("ImportXML"), QLatin1String(key), QLatin1String(value));
}

// A fresh program state in a home with the registry's schemas, a project file "proj/p.tv3" and
// an import folder "in" holding the files the fixtures' schemes name ("App/<name>").
class Home {
public:
    Home() {
        Servis::ResetState();
        QDir().mkpath(xsd_.file(QStringLiteral("proj")));
        QDir().mkpath(xsd_.file(QStringLiteral("in/App")));
        Servis::project().strInitDir = xsd_.file(QStringLiteral("proj/p.tv3"));
        for (const char* name : {"geodesic.pdf", "disposition.pdf", "diagram1.pdf", "diagram2.pdf", "agreement.pdf",
                                 "nodal.pdf", "appendix.pdf", "declaration.pdf"}) {
            QFile f(xsd_.file(QStringLiteral("in/App/") + QLatin1String(name)));
            if (f.open(QIODevice::WriteOnly)) f.write(QByteArray("%PDF-1.4 ") + name);
        }
    }
    ~Home() { Servis::ResetState(); }
    bool linked() const { return xsd_.linked(); }
    QString file(const QString& relative) const { return xsd_.file(relative); }
    // Writes the text into the import folder; answers its path.
    QString Put(const QString& name, const QString& text) const {
        const QString path = file(QStringLiteral("in/") + name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
        return path;
    }

private:
    registry_testing::RegistryXsdHome xsd_;
};

// Detection, then the dispatcher, as the import command runs them.
inline tavXML::ImportResult Import(const QString& path) {
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    return tavXML::ImportRegistryXML(dom, loaded, found, path, false);
}

inline std::shared_ptr<tavPolygon> Contour(const QString& name) {
    auto& c = Servis::project().collPolygons;
    return c.Exists(name) ? c(name) : nullptr;
}

inline QString Names() {
    QStringList names;
    for (const auto& p : Servis::project().collPolygons) names << p->Name + QStringLiteral(":") + QString::number(p->TipPod);
    return names.join(u' ');
}

}  // namespace own_test
