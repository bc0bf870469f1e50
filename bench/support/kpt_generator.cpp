#include "kpt_generator.h"

#include <QFile>
#include <cmath>

namespace bench {

namespace {

// A ring of n points around (cx, cy), radius r, points on a wobbling circle; closed by a repeat.
QByteArray KptRing(double cx, double cy, double r, int n, int seed) {
    QByteArray out = "<spatial_element><ordinates>";
    for (int k = 0; k <= n; ++k) {
        const int i = k % n;
        const double a = 2 * M_PI * i / n;
        const double rr = r * (0.85 + 0.15 * std::sin(3.0 * a + seed));
        out += "<ordinate><x>" + QByteArray::number(cx + rr * std::cos(a), 'f', 2) + "</x><y>" +
               QByteArray::number(cy + rr * std::sin(a), 'f', 2) + "</y><num_geopoint>" + QByteArray::number(seed * 100 + i + 1) +
               "</num_geopoint><delta_geopoint>0.10</delta_geopoint></ordinate>";
    }
    return out + "</ordinates></spatial_element>";
}

QByteArray KptContours(const QByteArray& rings) {
    return "<contours><contour><entity_spatial><spatials_elements>" + rings +
           "</spatials_elements></entity_spatial></contour></contours>";
}

}  // namespace

bool WriteKpt(const QString& path, int landRecords, KptFigures* figures) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    KptFigures fig;
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<extract_cadastral_plan_territory>\n<details_statement><group_top_requisites>"
            "<organ_registr_rights>Филиал ППК Роскадастр</organ_registr_rights><date_formation>2024-06-01</date_formation>"
            "<registration_number>КУВИ-001/2024-9999</registration_number></group_top_requisites></details_statement>\n"
            "<cadastral_blocks>\n");
    const int perBlock = 1000;
    for (int start = 0; start < landRecords; start += perBlock) {
        const int block = start / perBlock + 1;
        const QByteArray number = "69:10:" + QByteArray::number(block).rightJustified(7, '0');
        // Blocks in a row of 2 km squares; parcels 60 m apart inside.
        const double bx = 300000.0 + (block % 20) * 2000.0, by = 2200000.0 + (block / 20) * 2000.0;
        QByteArray land, build;
        const int end = std::min(landRecords, start + perBlock);
        for (int i = start; i < end; ++i) {
            const int j = i - start;
            const double cx = bx + 40 + (j % 32) * 60.0, cy = by + 40 + (j / 32) * 60.0;
            const int n = 8 + (i * 7) % 33;
            QByteArray rings = KptRing(cx, cy, 25, n, i % 7);
            if (i % 10 == 0) {
                rings += KptRing(cx, cy, 5, 8, 1);
                ++fig.holes;
            }
            const QByteArray kn = number + ":" + QByteArray::number(j + 1);
            land += "<land_record><object><common_data><cad_number>" + kn + "</cad_number></common_data><subtype><code>01</code>"
                    "</subtype></object><params><category><type><code>003002000000</code></type></category><area><value>" +
                    QByteArray::number(1500 + i % 500) + "</value></area></params><cost><value>150000</value></cost>"
                    "<contours_location>" + KptContours(rings) + "</contours_location><address_location><address><readable_address>"
                    "Тверская обл., участок " + QByteArray::number(i) + "</readable_address></address></address_location></land_record>\n";
            if (i % 5 == 0) {
                build += "<build_record><object><common_data><cad_number>" + number + ":" + QByteArray::number(perBlock + j + 1) +
                         "</cad_number></common_data></object><params><area>84.5</area><purpose><code>204001000000</code></purpose>"
                         "</params>" + KptContours(KptRing(cx, cy, 6, 4, 0)) + "</build_record>\n";
                ++fig.buildings;
            }
            ++fig.landRecords;
        }
        QByteArray zones = "<zones_and_territories_boundaries>";
        for (int z = 0; z < 2; ++z) {
            zones += "<zones_and_territories_record><b_object_zones_and_territories><b_object><reg_numb_border>69:10-" +
                     QByteArray::number(z ? 7 : 6) + "." + QByteArray::number(block) + "</reg_numb_border><type_boundary><code>" +
                     QByteArray(z ? "1" : "6") + "</code><value>зона</value></type_boundary></b_object></b_object_zones_and_territories>"
                     "<b_contours_location>" + KptContours(KptRing(bx + 500 + z * 700, by + 1000, 300, 24, z)) +
                     "</b_contours_location></zones_and_territories_record>";
            ++fig.zones;
        }
        zones += "</zones_and_territories_boundaries>\n";
        const QByteArray bound = "<municipal_boundaries><municipal_boundary_record><b_object_municipal_boundary><b_object><reg_numb_border>69:10-3." +
                                 QByteArray::number(block) + "</reg_numb_border><type_boundary><value>граница</value></type_boundary></b_object>"
                                 "</b_object_municipal_boundary><b_contours_location>" + KptContours(KptRing(bx + 1000, by + 1000, 1400, 40, 2)) +
                                 "</b_contours_location></municipal_boundary_record></municipal_boundaries>\n";
        ++fig.boundaries;
        const QByteArray spatial = "<spatial_data><entity_spatial><spatials_elements>" +
                                   KptRing(bx + 1000, by + 1000, 1000, 16, 3) + KptRing(bx + 1900, by + 1900, 20, 8, 4) +
                                   "</spatials_elements></entity_spatial></spatial_data>\n";
        f.write("<cadastral_block><cadastral_number>" + number + "</cadastral_number><record_data><base_data><land_records>\n");
        f.write(land);
        f.write("</land_records><build_records>\n");
        f.write(build);
        f.write("</build_records></base_data></record_data>\n" + spatial + zones + bound + "</cadastral_block>\n");
        ++fig.blocks;
    }
    f.write("</cadastral_blocks>\n</extract_cadastral_plan_territory>\n");
    if (figures) *figures = fig;
    return f.error() == QFile::NoError;
}

}  // namespace bench
