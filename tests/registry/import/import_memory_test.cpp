// A registry document too large for the memory left beside the project is refused before it is
// read, by the streaming reader of the plan of territory and by the readers of a loaded document
// alike, naming both sizes; the project stays as it was.

#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "extract_test_support.h"
#include "platform/memory_room.h"
#include "registry/import/import_dispatcher.h"
#include "registry/import/sax_reader.h"
#include "support/test_env.h"

TEST(RegistryImportMemory, ADocumentThatWouldNotFitIsRefusedBeforeItIsRead) {
    const QString stream = testing_support::SourceDir() + QStringLiteral("/tests/registry/fixtures/egrn/kpt-stream.xml");
    const struct {
        const char* reader;
        std::function<tavXML::ImportResult()> import;
    } cases[] = {
        {"streaming plan of territory", [&] { return tavSAX::ImportResultFor(stream); }},
        {"document of an older plan", [] { return extract_test::Import(extract_test::Fixture("kpt.xml")); }},
        {"document of a parcel extract", [] { return extract_test::Import(extract_test::Fixture("kvzu.xml")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        Servis::ResetState();
        testing_support::GroupMemory group(platform::kMemoryMarginBytes);
        const tavXML::ImportResult r = c.import();
        EXPECT_FALSE(r.read);
        EXPECT_TRUE(r.error.startsWith(tavXML::kTooLarge + QStringLiteral(" около ")) &&
                    r.error.endsWith(QStringLiteral(", а программе сейчас доступно 0 МБ")))
            << r.error.toStdString();
        EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
        // With the memory back the same file is read.
        group.Left(qint64(8) << 30);
        EXPECT_TRUE(c.import().read);
        EXPECT_GT(Servis::project().collPolygons.Count(), 0);
    }
}
