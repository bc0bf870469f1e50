// Holds the file named by its argument open through a TextFile, says "ready" with the file's
// line count, and keeps it open until its standard input closes.

#include <QCoreApplication>
#include <cstdio>

#include "controls/text_file.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    TextFile reader;
    reader.setPath(QString::fromLocal8Bit(argv[1]));
    if (!reader.FileOpen()) return 1;
    std::printf("ready %d\n", static_cast<int>(reader.aTextAll().size()));
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    reader.FileClose();
    return 0;
}
