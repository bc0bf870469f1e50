// One input of the coordinate readers' fuzz target, shared with the unit test that runs the
// target's corpus: the first byte chooses the reader (point catalogue, GeoMetr table, contour
// description file over a small catalogue, FOD-1.1 text, ARGO drawing, GeoJSON, KML, the mobile
// companion's file by the byte modulo 8; the byte 8 a MapInfo MIF beside a MID of two rows), the
// rest is the file.
// A reader reads or refuses with AppError; a refusal is a valid outcome.

#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "exchange/argo_zem.h"
#include "exchange/catalogue.h"
#include "exchange/exchange_text.h"
#include "exchange/fod.h"
#include "exchange/geojson.h"
#include "exchange/kml.h"
#include "exchange/mif.h"
#include "exchange/vemora_mobile.h"
#include "platform/error.h"

inline void ExchangeFuzzInput(const QByteArray& input) {
    if (input.isEmpty()) return;
    const QByteArray bytes = input.mid(1);
    const QStringList lines = Exchange::SplitLines(Exchange::DecodeText(bytes));
    const QString text = lines.join(u'\r') + u'\r';
    try {
        if (uchar(input.at(0)) == 8) {
            static QTemporaryDir mifDir;
            QFile mid(mifDir.filePath(QStringLiteral("f.mid")));
            if (!mid.open(QIODevice::WriteOnly)) return;
            mid.write("\"50:21:0100101:1\"\r\n\"a\"\r\n");
            mid.close();
            tavMIF mif;
            mif.TextImport(mifDir.filePath(QStringLiteral("f.mif")), lines);
            return;
        }
        switch (uchar(input.at(0)) % 8) {
            // 4 to 7: the readers of files given by path.
            case 0: Exchange::ReadKatTop(lines, QStringLiteral("f.kat")); break;
            case 1: Exchange::ReadGeoMetr(text, QStringLiteral("f.txt")); break;
            case 2: {
                const auto catalogue = Exchange::ReadKatTop(
                    {QStringLiteral("1         100 1 2 0"), QStringLiteral("2         100 3 4 0 /TS:\"Р-2\" /K:")}, QStringLiteral("f.top"));
                Exchange::ReadAbr(lines, catalogue);
                break;
            }
            case 3: {
                tavFOD fod(QStringLiteral("f.fo3"));
                fod.TextImport(text);
                break;
            }
            default: {
                // The vector readers take a path.
                static QTemporaryDir dir;
                const QString path = dir.filePath(QStringLiteral("f.in"));
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly)) return;
                f.write(bytes);
                f.close();
                switch (uchar(input.at(0)) % 8) {
                    case 5: tavGeoJson().Import(path); break;
                    case 6: tavKML().Import(path); break;
                    case 7: tavVemoraMobile().Import(path); break;
                    default: tavArgoZem().Import(path); break;
                }
                break;
            }
        }
    } catch (const AppError&) {
    }
}
