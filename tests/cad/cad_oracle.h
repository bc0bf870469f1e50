#pragma once
// ezdxf as the drawing tests' oracle (Debian's python3-ezdxf, run by the system's python): it
// writes the fixtures and reads back what the program wrote. A machine without it fails the test
// with the package's name; it never skips.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <nlohmann/json.hpp>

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

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace cad_test
