// Packs a flat OpenDocument template (.fods, kept in the repository to be read and diffed) into the
// package the program ships (.ots), through the program's own reader and writer.
//   vemora_pack_template <in.fods> <out.ots>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "platform/error.h"
#include "reports/office/workbook.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vemora_pack_template <in.fods> <out.ots>\n");
        return 2;
    }
    try {
        const auto book = office::readWorkbook(args[1]);
        QDir().mkpath(QFileInfo(args[2]).absolutePath());
        QString reason;
        if (!office::saveOds(*book, args[2], reason, true)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(args[2]), qPrintable(reason));
            return 1;
        }
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
