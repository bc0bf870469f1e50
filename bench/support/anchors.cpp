#include "anchors.h"

#include <zip.h>

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace bench {

ZipEntries ReadZipEntries(const QString& path) {
    ZipEntries out;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z) return out;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) continue;
        ZipEntries::Entry e;
        e.name = QByteArray(st.name);
        e.stored = st.comp_method == ZIP_CM_STORE;
        e.data.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) continue;
        const zip_int64_t got = zip_fread(f, e.data.data(), st.size);
        zip_fclose(f);
        if (got != zip_int64_t(st.size)) continue;
        out.bytes += e.data.size();
        out.entries.push_back(std::move(e));
    }
    zip_discard(z);
    return out;
}

bool WriteZipEntries(const ZipEntries& zip, const QString& path) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    for (const auto& e : zip.entries) {
        zip_source_t* s = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const zip_int64_t i = s ? zip_file_add(z, e.name.constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (i < 0) {
            if (s) zip_source_free(s);
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, zip_uint64_t(i), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, e.stored ? 0 : 6);
    }
    return zip_close(z) == 0;
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool FwriteBytes(const QByteArray& bytes, const QString& path) {
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    return std::fclose(f) == 0 && written;
}

void LibzipAnchor(benchmark::State& state, const QString& document) {
    const ZipEntries zip = ReadZipEntries(document);
    const QString target = document + QStringLiteral(".libzip");
    if (zip.entries.empty() || !WriteZipEntries(zip, target)) {
        state.SkipWithError("the document's entries could not be read and packed again");
        return;
    }
    for (auto _ : state)
        if (!WriteZipEntries(zip, target)) std::abort();
    state.counters["entries_mb"] = double(zip.bytes) / 1e6;
}

void FwriteAnchor(benchmark::State& state, const QString& file) {
    const QByteArray bytes = FileBytes(file);
    const QString target = file + QStringLiteral(".fwrite");
    if (bytes.isEmpty() || !FwriteBytes(bytes, target)) {
        state.SkipWithError("the file could not be read and written again");
        return;
    }
    for (auto _ : state)
        if (!FwriteBytes(bytes, target)) std::abort();
    state.counters["file_mb"] = double(bytes.size()) / 1e6;
}

}  // namespace bench
