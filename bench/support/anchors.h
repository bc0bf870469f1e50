// The anchors a user or the physical limit sets for a written document: libzip packing the very
// entries a spreadsheet holds, and fwrite of a file's own bytes. Each is given the document once,
// outside the timed loop, and repeats only the writing.

#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <vector>

namespace bench {

// The entries of a ZIP package as read back: names, bytes and whether each was stored.
struct ZipEntries {
    struct Entry {
        QByteArray name;
        QByteArray data;
        bool stored = false;
    };
    std::vector<Entry> entries;
    qint64 bytes = 0;  // the entries' bytes together, as inflated
};

// The entries of the package at path; empty when it cannot be read.
ZipEntries ReadZipEntries(const QString& path);

// libzip writes the entries into a new package at path in their order, stored ones stored and the
// others deflated at level 6 (as an office package is); false when it fails.
bool WriteZipEntries(const ZipEntries& zip, const QString& path);

// The file's bytes; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// fopen, fwrite of the bytes and fclose at path; false when it fails.
bool FwriteBytes(const QByteArray& bytes, const QString& path);

// The libzip anchor of a written document: its entries read once from `document`, then packed by
// libzip into a new file beside it each iteration (counter entries_mb). Ends the benchmark with
// the reason when the document cannot be read.
void LibzipAnchor(benchmark::State& state, const QString& document);

// The fwrite anchor of a written file: its bytes read once, then written by fwrite into a new file
// beside it each iteration (counter file_mb).
void FwriteAnchor(benchmark::State& state, const QString& file);

}  // namespace bench
