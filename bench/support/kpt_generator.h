#pragma once
// A generator of newer cadastral plans of territory (root "extract_cadastral_plan_territory") for
// the import benchmarks: land records of 8 to 40 points at coordinates of a real zone, every tenth
// with a hole, a building on every fifth, and per block of 1,000 records its own boundary with a
// hole, two zones and one boundary of a municipal formation. The same count always gives the same
// file.

#include <QString>

namespace bench {

struct KptFigures {
    int landRecords = 0;
    int holes = 0;      // land records with a hole
    int buildings = 0;
    int blocks = 0;
    int zones = 0;      // two per block
    int boundaries = 0; // one per block
};

// Writes the plan of landRecords land records to path; false when the file cannot be written.
// figures (when given) receives what the file holds.
bool WriteKpt(const QString& path, int landRecords, KptFigures* figures = nullptr);

}  // namespace bench
