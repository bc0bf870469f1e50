#pragma once
// Reading the official address classifier's dBASE files (KLADR.DBF, STREET.DBF, DOMA.DBF,
// SOCRBASE.DBF) through shapelib.
//
// A table is read from a file (mapped into memory, never loaded whole) or from bytes. Before a
// record is read the header is checked against the size: a truncated file or a record count past
// its end is refused when the table is opened, with a message naming the file. Fields are looked
// up by name; a missing field is refused with a message naming file and field. Texts are decoded
// by the file's code page ("LDID/38" and "LDID/101" and none: cp866; "LDID/201": Windows-1251)
// and trimmed. Deleted records are skipped by the readers of this library (IsDeleted).
//
// shapelib reports its own faults through a hook; they become AppError after the call that met
// them, never an exception thrown through shapelib's C frames.

#include <QByteArray>
#include <QString>
#include <memory>

namespace Kladr {

// The error number of a classifier file that cannot be read.
inline constexpr int ErrBadDbf = 321;

class DbfTable {
public:
    // Raise AppError (ErrBadDbf, or the file's own opening error) with the file named.
    static DbfTable OpenFile(const QString& path);
    static DbfTable OpenBytes(const QByteArray& bytes, const QString& name);

    DbfTable(DbfTable&&) noexcept;
    DbfTable& operator=(DbfTable&&) noexcept;
    ~DbfTable();

    const QString& name() const;
    int RecordCount() const;
    // The field's index; raises naming the file and the field when the table has none.
    int Field(const char* fieldName) const;
    // -1 when the table has no such field.
    int FindField(const char* fieldName) const;
    bool IsDeleted(int record) const;
    // The field's text decoded and trimmed; empty for a blank field.
    QString Text(int record, int field) const;
    // The raw bytes of the field (untrimmed), for comparisons without decoding.
    QByteArray Raw(int record, int field) const;
    // True when the table's texts are Windows-1251 (else cp866).
    bool IsCp1251() const;

    struct Impl;  // the open table

private:
    explicit DbfTable(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

}  // namespace Kladr
