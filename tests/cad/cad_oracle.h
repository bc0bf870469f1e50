#pragma once
// ezdxf as the drawing tests' oracle (Debian's python3-ezdxf, run by the system's python): it
// writes the fixtures and reads back what the program wrote. A machine without it fails the test
// with the package's name; it never skips.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/test_env.h"

namespace cad_test {

inline QByteArray RunOracle(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{testing_support::SourceDir() + QStringLiteral("/tests/cad/ezdxf_oracle.py")} + args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "/usr/bin/python3 does not start (scripts/setup installs python3-ezdxf)";
        return {};
    }
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QByteArray err = p.readAllStandardError();
    if (p.exitCode() != 0) {
        ADD_FAILURE() << "the ezdxf oracle failed (scripts/setup installs python3-ezdxf): " << err.toStdString();
    }
    return p.readAllStandardOutput();
}

// Writes a drawing from its JSON description (see ezdxf_oracle.py).
inline void MakeDrawing(const QString& path, const nlohmann::json& spec) {
    RunOracle({QStringLiteral("make"), path}, QByteArray::fromStdString(spec.dump()));
}

// What ezdxf reads of a file.
inline nlohmann::json CheckDrawing(const QString& path) {
    const QByteArray out = RunOracle({QStringLiteral("check"), path});
    try {
        return nlohmann::json::parse(out.toStdString());
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the oracle's answer is no JSON: " << out.toStdString();
        return nlohmann::json::object();
    }
}

// What ezdxf reads of a file the program wrote, which must open with a clean audit. With
// VEMORA_KEEP_DRAWINGS set to a folder, the file is kept there under the test's name and the
// suffix (to look at).
inline nlohmann::json CheckCleanDrawing(const QString& path, const QString& suffix = {}) {
    const QString keep = qEnvironmentVariable("VEMORA_KEEP_DRAWINGS");
    if (!keep.isEmpty()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString name = keep + u'/' + QString::fromLatin1(info ? info->name() : "drawing") + suffix + QStringLiteral(".dxf");
        QFile::remove(name);
        QFile::copy(path, name);
    }
    const nlohmann::json j = CheckDrawing(path);
    EXPECT_TRUE(j.value("ok", false)) << j.dump();
    EXPECT_EQ(j.value("audit_errors", nlohmann::json::array()), nlohmann::json::array()) << j.dump();
    return j;
}

// ezdxf 0.18 keeps "\U+XXXX" escaped in texts: the oracle's text with them decoded.
inline QString DecodeEscapes(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.mid(i, 3) == QStringLiteral("\\U+") && i + 7 <= s.size()) {
            bool ok = false;
            const uint c = s.mid(i + 3, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(c));
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// What is wrong with a sheet (a layout's paper space as CheckDrawing reads it): two of its texts,
// tables and legend signs over each other, one over a drawing viewport, one outside the frame (the
// closed polyline of 0.5 mm). Point marks and labels copied onto a sheet (callout sheets) are the
// drawing's: they stand in the viewport on purpose.
inline std::vector<std::string> SheetFaults(const nlohmann::json& paper) {
    struct Box {
        double x0, y0, x1, y1;
        std::string what;
    };
    std::vector<Box> items, viewports, frames;
    const auto box = [](const nlohmann::json& e, const std::string& what) {
        const auto& b = e["box"];
        return Box{b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>(), what};
    };
    for (const auto& e : paper) {
        const std::string type = e["type"];
        if (type == "LWPOLYLINE" && e.value("closed", false) && e.value("lineweight", 0) == 50) {
            Box f{1e9, 1e9, -1e9, -1e9, "the frame"};
            for (const auto& p : e["points"]) {
                f.x0 = std::min(f.x0, p[0].get<double>());
                f.y0 = std::min(f.y0, p[1].get<double>());
                f.x1 = std::max(f.x1, p[0].get<double>());
                f.y1 = std::max(f.y1, p[1].get<double>());
            }
            frames.push_back(f);
        }
        if (!e.contains("box")) continue;
        if (type == "VIEWPORT") {
            if (e["id"] != 1) viewports.push_back(box(e, "the drawing viewport"));
        } else if (type == "MTEXT") {
            const std::string plain = e["plain"];
            if (plain.find_first_not_of(" \n") != std::string::npos) items.push_back(box(e, "«" + plain + "»"));
        } else if ((type == "INSERT" && e["layer"] == "0") || type == "LINE") {
            items.push_back(box(e, type + " " + e.value("block", e["layer"].get<std::string>())));
        }
    }
    std::vector<std::string> faults;
    constexpr double kSlack = 0.05;  // millimetres two boxes may share
    const auto over = [](const Box& a, const Box& b) {
        return a.x0 + kSlack < b.x1 && b.x0 + kSlack < a.x1 && a.y0 + kSlack < b.y1 && b.y0 + kSlack < a.y1;
    };
    const auto text = [](const Box& b) {
        return b.what + " [" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ", " + std::to_string(b.x1) + ", " +
               std::to_string(b.y1) + "]";
    };
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t j = i + 1; j < items.size(); ++j)
            if (over(items[i], items[j])) faults.push_back(text(items[i]) + " over " + text(items[j]));
        for (const Box& v : viewports)
            if (over(items[i], v)) faults.push_back(text(items[i]) + " over " + text(v));
        for (const Box& f : frames) {
            const Box& b = items[i];
            if (b.x0 < f.x0 - kSlack || b.x1 > f.x1 + kSlack || b.y0 < f.y0 - kSlack || b.y1 > f.y1 + kSlack)
                faults.push_back(text(b) + " out of " + text(f));
        }
    }
    if (frames.empty()) faults.push_back("no frame");
    return faults;
}

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace cad_test
