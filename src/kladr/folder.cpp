#include "kladr/folder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>

#include "kladr/dbf.h"
#include "platform/error.h"
#include "platform/xml.h"
#include "settings/xml_helpers.h"

namespace Kladr {
namespace {

void SortByName(std::vector<Row>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int c = CompareNames(a.NAME, b.NAME);
        return c != 0 ? c < 0 : a.CODE < b.CODE;
    });
}

bool FolderEndsWith(const QString& code, int zeros) {
    if (code.size() < zeros) return false;
    for (int i = code.size() - zeros; i < code.size(); ++i)
        if (code[i] != u'0') return false;
    return true;
}

std::optional<QString> FolderOptional(const DbfTable& t, int record, int field) {
    if (field < 0) return std::nullopt;
    QString s = t.Text(record, field);
    if (s.isEmpty()) return std::nullopt;
    return s;
}

QString FolderRequire(const QString& folder, const char* name) {
    const QString path = FindFile(folder, QString::fromLatin1(name));
    if (path.isEmpty())
        throw AppError(53, QStringLiteral("В папке %1 нет файла %2").arg(QDir::toNativeSeparators(folder), QLatin1String(name)));
    return path;
}

// A table to copy with its fields looked up.
struct FolderSource {
    const char* table;
    DbfTable dbf;
    int code, name, socr, ocatd, index;
};

FolderSource FolderOpenSource(const QString& folder, const char* table, const char* file) {
    DbfTable t = DbfTable::OpenFile(FolderRequire(folder, file));
    const int code = t.Field("CODE"), name = t.Field("NAME"), socr = t.Field("SOCR");
    const int ocatd = t.FindField("OCATD"), index = t.FindField("INDEX");
    return FolderSource{table, std::move(t), code, name, socr, ocatd, index};
}

}  // namespace

QString FindFile(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return QString();
    const QDir dir(folder);
    if (!dir.exists()) return QString();
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile()) return exact;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return QString();
}

bool IsKladrFolder(const QString& folder) {
    return !FindFile(folder, QStringLiteral("KLADR.DBF")).isEmpty() && !FindFile(folder, QStringLiteral("STREET.DBF")).isEmpty() &&
           !FindFile(folder, QStringLiteral("DOMA.DBF")).isEmpty();
}

FolderIndex FolderIndex::Read(const QString& folder) {
    FolderIndex index;
    index.folder_ = folder;
    const DbfTable t = DbfTable::OpenFile(FolderRequire(folder, "KLADR.DBF"));
    const int code = t.Field("CODE"), name = t.Field("NAME"), socr = t.Field("SOCR"), ocatd = t.FindField("OCATD");
    const int n = t.RecordCount();
    for (int i = 0; i < n; ++i) {
        if (t.IsDeleted(i)) continue;
        const QByteArray raw = t.Raw(i, code).trimmed();
        if (raw.size() < 5 || !raw.endsWith("00000")) continue;
        index.rows_.push_back(Row{QString::fromLatin1(raw), t.Text(i, name), t.Text(i, socr), FolderOptional(t, i, ocatd), std::nullopt});
    }
    SortByName(index.rows_);
    return index;
}

std::vector<Row> FolderIndex::Regions() const {
    std::vector<Row> out;
    for (const Row& r : rows_)
        if (FolderEndsWith(r.CODE, 11)) out.push_back(r);
    return out;
}

std::vector<Row> FolderIndex::Districts(const QString& RR) const {
    std::vector<Row> out;
    const QString own = RR + QStringLiteral("00000000000");
    for (const Row& r : rows_)
        if (r.CODE.startsWith(RR) && FolderEndsWith(r.CODE, 8) && r.CODE != own) out.push_back(r);
    return out;
}

std::vector<Row> FolderIndex::ExportDistricts(const QString& RR) const {
    std::vector<Row> out;
    const QString own = RR + QStringLiteral("00000000000");
    for (const Row& r : rows_) {
        if (r.CODE == own || !r.CODE.startsWith(RR)) continue;
        if (FolderEndsWith(r.CODE, 8) || r.CODE.startsWith(RR + QStringLiteral("000"))) out.push_back(r);
    }
    return out;
}

const Row* FolderIndex::RegionRow(const QString& RR) const {
    const QString own = RR + QStringLiteral("00000000000");
    for (const Row& r : rows_)
        if (r.CODE == own) return &r;
    return nullptr;
}

qint64 CopyPrefix(Database& db, const FolderIndex& index, const QString& prefix) {
    if (prefix.isEmpty()) return 0;
    // Every file is opened and checked before the database changes.
    std::vector<FolderSource> sources;
    sources.push_back(FolderOpenSource(index.folder(), "KLADR", "KLADR.DBF"));
    sources.push_back(FolderOpenSource(index.folder(), "STREET", "STREET.DBF"));
    sources.push_back(FolderOpenSource(index.folder(), "DOMA", "DOMA.DBF"));
    const QByteArray rawPrefix = prefix.toLatin1();
    qint64 copied = 0;
    db.Exec("BEGIN");
    try {
        for (const FolderSource& s : sources) db.DeletePrefix(s.table, prefix);
        if (prefix.size() > 2) {
            const QString RR = prefix.left(2);
            const Row* region = index.RegionRow(RR);
            if (region && !db.Exists("KLADR", region->CODE)) {
                db.Insert("KLADR", *region);
                ++copied;
            }
        }
        for (const FolderSource& s : sources) {
            const int n = s.dbf.RecordCount();
            for (int i = 0; i < n; ++i) {
                const QByteArray raw = s.dbf.Raw(i, s.code).trimmed();
                if (!raw.startsWith(rawPrefix) || s.dbf.IsDeleted(i)) continue;
                db.Insert(s.table, Row{QString::fromLatin1(raw), s.dbf.Text(i, s.name), s.dbf.Text(i, s.socr),
                                       FolderOptional(s.dbf, i, s.ocatd), FolderOptional(s.dbf, i, s.index)});
                ++copied;
            }
        }
        db.Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return copied;
}

namespace {

void FolderSaveXml(platform::XmlDocument& doc, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    platform::XmlSaveOptions options;
    options.encoding = QStringLiteral("windows-1251");
    if (!doc.save(path, options)) throw AppError(75, doc.errorText());
}

}  // namespace

void ExportKladrXml(const FolderIndex& index, const QString& path) {
    platform::XmlDocument doc;
    doc.loadXml(QStringLiteral("<?xml version='1.0' encoding='windows-1251' ?><KLADR></KLADR>"));
    const platform::XmlNode root = doc.documentElement();
    for (const Row& region : index.Regions()) {
        const QString RR = region.CODE.left(2);
        const platform::XmlNode r = tavXML::SetChildText(root, QStringLiteral("Region"));
        tavXML::SetAttr(r, QStringLiteral("CODE"), tavXML::Value(RR));
        tavXML::SetAttr(r, QStringLiteral("NAME"), tavXML::Value(region.FULLNAME()));
        tavXML::SetAttr(r, QStringLiteral("OKATO"), tavXML::Value(region.OCATD.value_or(QString())));
        for (const Row& d : index.ExportDistricts(RR)) {
            const platform::XmlNode e = tavXML::SetChildText(r, QStringLiteral("District"));
            tavXML::SetAttr(e, QStringLiteral("NAME"), tavXML::Value(d.FULLNAME()));
            if (d.OCATD) tavXML::SetAttr(e, QStringLiteral("OKATO"), tavXML::Value(*d.OCATD));
        }
    }
    FolderSaveXml(doc, path);
}

void ExportSocrbaseXml(const QString& socrbaseDbf, const QString& path) {
    const DbfTable t = DbfTable::OpenFile(socrbaseDbf);
    const int level = t.Field("LEVEL"), socrname = t.Field("SOCRNAME"), scname = t.Field("SCNAME"), kod = t.Field("KOD_T_ST");
    platform::XmlDocument doc;
    doc.loadXml(QStringLiteral("<?xml version='1.0' encoding='windows-1251' ?><SOCRBASE></SOCRBASE>"));
    const platform::XmlNode root = doc.documentElement();
    const int n = t.RecordCount();
    for (int i = 0; i < n; ++i) {
        if (t.IsDeleted(i)) continue;
        const QString lv = t.Text(i, level);
        if (lv == QStringLiteral("0")) continue;
        bool digits = !lv.isEmpty();
        for (QChar c : lv) digits = digits && c.isDigit();
        if (!digits) throw AppError(Kladr::ErrBadDbf, QStringLiteral("Файл %1: уровень \"%2\" в записи %3 не число").arg(t.name(), lv).arg(i + 1));
        const platform::XmlNode group = tavXML::GetOrAddChild(root, QStringLiteral("LEVEL") + lv);
        const platform::XmlNode e = tavXML::SetChildText(group, QStringLiteral("LEVEL"));
        tavXML::SetAttr(e, QStringLiteral("LEVEL"), tavXML::Value(lv));
        tavXML::SetAttr(e, QStringLiteral("SOCRNAME"), tavXML::Value(t.Text(i, socrname)));
        tavXML::SetAttr(e, QStringLiteral("SCNAME"), tavXML::Value(t.Text(i, scname)));
        tavXML::SetAttr(e, QStringLiteral("KOD_T_ST"), tavXML::Value(t.Text(i, kod)));
    }
    FolderSaveXml(doc, path);
}

}  // namespace Kladr
