#pragma once
// Small classifier folders written with shapelib in cp866, as the official files come: regions
// 77 "Москва" г and 50 "Московская" обл, districts of 50, cities, localities, streets, houses and
// the abbreviations table.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <shapefil.h>
#include <vector>

#include "platform/codec.h"

namespace kladr_fixture {

struct Field {
    const char* name;
    int width;
};

// Writes a dBASE table of text fields; rows in cp866 (codePage "LDID/38") or Windows-1251
// ("LDID/201"). An empty cell stays blank.
inline void WriteDbf(const QString& path, const std::vector<Field>& fields, const std::vector<QStringList>& rows,
                     const char* codePage = "LDID/38") {
    QFile::remove(path);
    DBFHandle h = DBFCreateEx(path.toLocal8Bit().constData(), codePage);
    ASSERT_NE(h, nullptr) << path.toStdString();
    for (const Field& f : fields) ASSERT_GE(DBFAddField(h, f.name, FTString, f.width, 0), 0);
    const bool win = QByteArray(codePage) == "LDID/201";
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < fields.size(); ++c) {
            const QString v = c < size_t(rows[r].size()) ? rows[r][int(c)] : QString();
            const QByteArray bytes = win ? platform::toCp1251(v) : platform::toCp866(v);
            DBFWriteStringAttribute(h, int(r), int(c), bytes.constData());
        }
    DBFClose(h);
    // shapelib names the file it creates "<base>.dbf"; the test asked for its own spelling.
    const QString made = path.left(path.lastIndexOf(u'.')) + QStringLiteral(".dbf");
    if (made != path) {
        ASSERT_TRUE(QFile::rename(made, path)) << path.toStdString();
    }
}

inline QString S(const char* utf8) { return QString::fromUtf8(utf8); }
inline QStringList L(std::initializer_list<const char*> cells) {
    QStringList out;
    for (const char* c : cells) out << S(c);
    return out;
}

// KLADR: NAME SOCR CODE INDEX OCATD.
inline std::vector<QStringList> KladrRows() {
    return {
        L({"Москва", "г", "7700000000000", "", "45000000000"}),
        L({"Москва", "г", "7700000000051", "", "45000000000"}),  // a former entry: in no list
        L({"Зеленоград", "г", "7700000200000", "124000", "45272000000"}),
        L({"Внуково", "п", "7700000000100", "119027", "45268000000"}),
        L({"Московская", "обл", "5000000000000", "", "46000000000"}),
        L({"Пушкинский", "р-н", "5004700000000", "", ""}),
        L({"Балашихинский", "р-н", "5002100000000", "", "46204000000"}),
        L({"Балашиха", "г", "5002100100000", "143900", "46404000000"}),
        L({"Купавна", "д", "5002100000100", "143450", "46204000001"}),
        L({"Звёздный", "п", "5000000000100", "", ""}),
    };
}
// STREET: NAME SOCR CODE INDEX OCATD.
inline std::vector<QStringList> StreetRows() {
    return {
        L({"Тверская", "ул", "77000000000028700", "125009", "45286585000"}),
        L({"Арбат", "ул", "77000000000007600", "119002", "45286552000"}),
        L({"Ленина", "ул", "50021001000000100", "143900", "46404000000"}),
    };
}
// DOMA: NAME KORP SOCR CODE INDEX OCATD.
inline std::vector<QStringList> DomaRows() {
    return {
        L({"1", "", "ДОМ", "7700000000002870001", "125009", "45286585000"}),
        L({"3", "", "ДОМ", "7700000000002870002", "125010", "45286585000"}),
        L({"5", "", "ДОМ", "5002100100000010001", "143900", "46404000000"}),
    };
}
// SOCRBASE: LEVEL SCNAME SOCRNAME KOD_T_ST; level 1 comes twice apart, level 0 is left out.
inline std::vector<QStringList> SocrRows() {
    return {
        L({"1", "обл", "Область", "105"}),
        L({"0", "x", "Ноль", "000"}),
        L({"3", "р-н", "Район", "301"}),
        L({"1", "г", "Город", "103"}),
        L({"4", "г", "Город", "405"}),
    };
}

inline const std::vector<Field> kKladrFields = {{"NAME", 40}, {"SOCR", 10}, {"CODE", 13}, {"INDEX", 6}, {"OCATD", 11}};
inline const std::vector<Field> kStreetFields = {{"NAME", 40}, {"SOCR", 10}, {"CODE", 17}, {"INDEX", 6}, {"OCATD", 11}};
inline const std::vector<Field> kDomaFields = {{"NAME", 40}, {"KORP", 10}, {"SOCR", 10}, {"CODE", 19}, {"INDEX", 6}, {"OCATD", 11}};
inline const std::vector<Field> kSocrFields = {{"LEVEL", 5}, {"SCNAME", 10}, {"SOCRNAME", 29}, {"KOD_T_ST", 3}};

// Writes the four files into the folder (names as given: upper case unless lower is set).
inline void WriteFolder(const QString& folder, bool lower = false) {
    QDir().mkpath(folder);
    const auto name = [&](const char* n) { return folder + u'/' + (lower ? QString::fromLatin1(n).toLower() : QString::fromLatin1(n)); };
    WriteDbf(name("KLADR.DBF"), kKladrFields, KladrRows());
    WriteDbf(name("STREET.DBF"), kStreetFields, StreetRows());
    WriteDbf(name("DOMA.DBF"), kDomaFields, DomaRows());
    WriteDbf(name("SOCRBASE.DBF"), kSocrFields, SocrRows());
}

}  // namespace kladr_fixture
