#include "reports_support.h"

#include <zip.h>

#include <QStringList>
#include <QTemporaryDir>

#include "common/project_state.h"
#include "common/state.h"

namespace reports_test {

QString OfficeProfileUrl() {
    static QTemporaryDir profile;
    return QStringLiteral("file://") + profile.path();
}

std::unique_ptr<office::Workbook> RoundTrip(const office::Workbook& book) {
    return office::readWorkbookBytes(office::writeOds(book), QStringLiteral("round trip"));
}

QString MergedArea(const office::Sheet& sheet, int row, int column) {
    const office::Area a = sheet.mergedArea(row, column);
    return office::columnName(a.col1) + QString::number(a.row1) + u':' + office::columnName(a.col2) + QString::number(a.row2);
}

namespace {

template <class F>
void WithZip(const QByteArray& package, F&& f) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &err);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
    zip_error_fini(&err);
    if (!z) {
        if (src) zip_source_free(src);
        return;
    }
    f(z);
    zip_discard(z);
}

}  // namespace

QByteArray Entry(const QByteArray& package, const QString& name) {
    QByteArray out;
    WithZip(package, [&](zip_t* z) {
        zip_file_t* f = zip_fopen(z, name.toUtf8().constData(), 0);
        if (!f) return;
        char buf[65536];
        zip_int64_t got;
        while ((got = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, qsizetype(got));
        zip_fclose(f);
    });
    return out;
}

QStringList Entries(const QByteArray& package) {
    QStringList out;
    WithZip(package, [&](zip_t* z) {
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    });
    return out;
}

int LocalMethod(const QByteArray& package, int index, bool* extra) {
    // Walk the local headers from the start of the file.
    qsizetype at = 0;
    for (int i = 0;; ++i) {
        if (at + 30 > package.size() || !package.mid(at, 4).startsWith("PK\x03\x04")) return -1;
        auto u16 = [&](qsizetype o) { return int(quint8(package[at + o])) | int(quint8(package[at + o + 1])) << 8; };
        auto u32 = [&](qsizetype o) { return qint64(u16(o)) | qint64(u16(o + 2)) << 16; };
        if (i == index) {
            if (extra) *extra = u16(28) != 0;
            return u16(8);
        }
        at += 30 + u16(26) + u16(28) + u32(18);
    }
}

void TwoLandCategories() {
    Array2D table;
    table.Dim(2, 5);
    table(0, 0) = QStringLiteral("Земли населённых пунктов");
    table(1, 0) = QStringLiteral("Земли сельскохозяйственного назначения");
    table(0, 2) = QStringLiteral("0,1");
    table(1, 2) = QStringLiteral("2,5");
    table(0, 4) = QStringLiteral("003002000000");
    table(1, 4) = QStringLiteral("003001000000");
    Servis::settings().arrKatZemli = table;
    Servis::project().bytZemli = 1;
}

}  // namespace reports_test
