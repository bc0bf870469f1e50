#pragma once
// Text codecs of the stored files: Windows-1251 (project files, settings, exchange files)
// and CP866 (old DOS catalogues). Characters a code page cannot hold become "?".

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

QByteArray toCp1251(const QString& text);
QString fromCp1251(QByteArrayView bytes);
// Appends the text's Windows-1251 bytes to out (the same bytes toCp1251 gives).
void appendCp1251(QByteArray& out, QStringView text);
// Writes them to to, which has room for text.size() bytes.
void encodeCp1251(QStringView text, char* to);
QByteArray toCp866(const QString& text);
QString fromCp866(const QByteArray& bytes);

// True when every character of the text survives a round trip through Windows-1251.
bool fitsCp1251(const QString& text);

}  // namespace platform
