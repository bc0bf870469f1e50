#pragma once
// Registry document skeletons for the section writers' tests: a small document that is valid
// alone (tests/registry/fixtures/skeleton-<name>.xml), in which a writer fills one place, and
// the two validators that judge the result.
//
//     Skeleton mp(QStringLiteral("mp08-formed"));
//     mp.Write(QStringLiteral("InputData/GeodesicBases"), [&](const XmlNode& inputData) {
//         context.AddGeodesicBases(inputData);
//     });
//     EXPECT_TRUE(mp.Valid(kMp08));
//     EXPECT_EQ(mp.Value(QStringLiteral("InputData/GeodesicBases/GeodesicBase/OrdX")), "1234.50");
//
// Paths are relative to the document element and use the names as written (prefixes included).

#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "platform/xml.h"
#include "support/test_env.h"

namespace registry_testing {

// Schemas of the skeletons, relative to the XSD folder.
inline const char* const kMp08 = "MP/XSD08/MP_v08.xsd";
inline const char* const kTp06 = "TP/XSDTP06/TP_v06.xsd";
inline const char* const kSchemaParcels01 = "SchemaParcels/XSDSchemaParcels01/SchemaParcels.xsd";
inline const char* const kMapPlan01 = "KP/XSDKP03/MapPlan/MapPlan_v01.xsd";
inline const char* const kTerritory01 = "KP/XSDKP05/TerritoryToGKN/TerritoryToGKN_v01.xsd";
inline const char* const kZoneToGkn05 = "KP/XSDKP05/ZoneToGKN/ZoneToGKN_v05.xsd";
inline const char* const kBoundToGkn03 = "KP/XSDKP03/BoundToGKN/BoundToGKN_v03.xsd";

// VEMORA_HOME for the scope, with its XSD folder linked to the repository's data/XSD, so that
// the dictionary loader and the program's validator read the registry's files.
class RegistryXsdHome {
public:
    RegistryXsdHome();
    bool linked() const { return linked_; }
    QString file(const QString& relative) const { return home_.file(relative); }

private:
    testing_support::TempHome home_;
    bool linked_ = false;
};

class Skeleton {
public:
    using XmlNode = platform::XmlNode;

    // Loads skeleton-<name>.xml; a fixture that does not load fails the test.
    explicit Skeleton(const QString& name);

    platform::XmlDocument& document() { return doc_; }
    XmlNode root() const { return doc_.documentElement(); }
    XmlNode Node(const QString& path) const;

    // Takes out the node the path selects (the placeholder) together with its later siblings, runs
    // the writer on its parent, and appends the later siblings again after whatever the writer
    // appended; the placeholder stays out. A path that selects nothing fails the test and runs nothing.
    void Write(const QString& placeholder, const std::function<void(const XmlNode& parent)>& writer);
    // Runs the writer on the node the path selects (or on the document element for an empty path).
    void WriteInto(const QString& path, const std::function<void(const XmlNode& element)>& writer);

    // Saves the document and validates it with xmllint and with the program's validator against
    // the schema (relative to data/XSD). Differing verdicts fail the test; the answer is
    // xmllint's, and reason receives its message when the file does not validate.
    bool Valid(const QString& schema, QString* reason = nullptr);

    // The text of the node the path selects (element or attribute); empty when none.
    QString Value(const QString& path) const;
    int Count(const QString& path) const;

private:
    QString name_;
    platform::XmlDocument doc_;
    QTemporaryDir out_;
};

// The verdict of xmllint --noout --nonet --schema on a file (true: valid); its messages in reason.
bool XmllintValid(const QString& schemaPath, const QString& file, QString* reason = nullptr);

// A written file judged by xmllint and by the program's validator against the schema (relative
// to data/XSD; VEMORA_HOME must be a RegistryXsdHome): differing verdicts fail the test, the
// answer is xmllint's.
bool FileValid(const QString& file, const QString& schema, QString* reason = nullptr);

}  // namespace registry_testing
