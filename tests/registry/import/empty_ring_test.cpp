// A ring without a single point, in every reader that reads rings: no contour of no points is
// made; the object is passed over and counted, as one whose ring closes on two points is.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "common/project_state.h"
#include "model/polygon/polygon.h"
#include "registry/import/sax_reader.h"
#include "import/own_test_support.h"

namespace {

// The text with the n-th ring element named `ring` (with or without a namespace prefix) emptied.
QString WithEmptyRing(const QString& text, const QString& ring, int n) {
    const QRegularExpression element(QStringLiteral("(<(\\w+:)?%1>)(.*?)(</(\\w+:)?%1>)").arg(ring),
                                     QRegularExpression::DotMatchesEverythingOption);
    auto it = element.globalMatch(text);
    for (int i = 1; it.hasNext(); ++i) {
        const QRegularExpressionMatch m = it.next();
        if (i == n) return text.left(m.capturedStart(3)) + text.mid(m.capturedEnd(3));
    }
    ADD_FAILURE() << "no ring " << n << " named " << ring.toStdString();
    return text;
}

struct RingRead {
    qint32 skipped = 0;
    qsizetype contours = 0;
    bool pointless = false;  // a contour without points was made
};

// Reads the text into a fresh project as the import command reads it (the streaming reader for
// the plan of territory).
RingRead ReadRings(const QString& text, bool streaming) {
    own_test::Home home;
    RingRead r;
    if (streaming) {
        r.skipped = tavSAX::ImportBytes(text.toUtf8());
    } else {
        const tavXML::ImportResult result = own_test::Import(home.Put(QStringLiteral("rings.xml"), text));
        EXPECT_TRUE(result.read);
        r.skipped = result.skipped;
    }
    for (const auto& c : Servis::project().collPolygons) {
        ++r.contours;
        if (c->objTochki->Count() == 0) r.pointless = true;
    }
    return r;
}

}  // namespace

TEST(EmptyRing, EveryReaderPassesOverAndCountsItsObject) {
    struct Case {
        const char* reader;
        const char* fixture;  // under tests/registry/fixtures
        const char* ring;
        int n;
        bool streaming;
    };
    const Case cases[] = {
        {"older plan of territory, a parcel", "older/kpt.xml", "SpatialElement", 1, false},
        {"older parcel extract, a hole", "older/kvzu.xml", "SpatialElement", 2, false},
        {"older region extract", "older/region-cadastr-versioned.xml", "Spatial_Element", 1, false},
        {"land extract, a parcel", "egrn/land-ez.xml", "spatial_element", 1, false},
        {"own boundary plan, a part", "own/mp08-subparcels.xml", "SpatialElement", 3, false},
        {"streaming plan of territory", "egrn/kpt-stream.xml", "spatial_element", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        const QString text = QString::fromUtf8(testing_support::ReadBytes(
            testing_support::SourceDir() + QStringLiteral("/tests/registry/fixtures/") + QLatin1String(c.fixture)));
        const RingRead whole = ReadRings(text, c.streaming);
        ASSERT_GT(whole.contours, 0);
        ASSERT_FALSE(whole.pointless);
        const RingRead emptied = ReadRings(WithEmptyRing(text, QLatin1String(c.ring), c.n), c.streaming);
        EXPECT_FALSE(emptied.pointless);
        EXPECT_EQ(emptied.skipped, whole.skipped + 1);
        EXPECT_LT(emptied.contours, whole.contours);
    }
}
