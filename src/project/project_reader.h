#pragma once
// The reader of the project file. It works in two stages: the first reads every pair into held
// values and every block into new objects; the second builds a new project from them with the
// version migrations. The new project takes the place of the open one only when both stages
// went through; a damaged file leaves the open project, its path and the view as they were.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace ProjectFile {

// The lines of a stored file: Windows-1251, split at CR LF (a lone CR or LF stays inside its
// line); the empty text after the final CR LF is not a line.
QStringList SplitFileLines(const QByteArray& bytes);

// Reads the bytes of a project file line by line and puts the project in place of the open one,
// then loads the classifier dictionaries for its type. A file of a newer version shows a
// warning and is read. False when the file is damaged (a tag or count line that is not a number,
// a count below 0 or past the end of the file, a value that does not fit its kind, a record that
// does not read): the open project is untouched, and error (when given) receives the reason. The
// file's structure (tags, values, block counts) is walked before anything is read, so a file
// damaged there is refused without a model being built, whatever its size.
// A tagged file that does not end with the writer's final line after its last pair was cut off:
// it is read, its last pair included, and cut (when given) is set; the caller shows kCutFile and
// keeps the file from being overwritten unseen. The status texts go to the state's
// StatusTextSink: "Файл проекта импортирован", then "Файл проекта загружен корректно" (or
// kCutFile).
//
// Memory: a file whose model (ModelBytes) would not fit beside what the process holds is refused
// before its first object is made, and the read stops while memory is still left when the
// estimate was short; both raise AppError(platform::kMemoryShortError) with kTooLarge's text or
// the stop's, the open project untouched, instead of answering false (the file is not damaged).
bool ParseProject(const QByteArray& bytes, QString* error = nullptr, bool* cut = nullptr);
// The same on the file's lines (joined again with CR LF and read as above).
bool ParseProject(const QStringList& lines, QString* error = nullptr, bool* cut = nullptr);

// What the model read from a project file of so many bytes takes (its contours, points and
// records, and the lists the project keeps of them).
qint64 ModelBytes(qint64 fileBytes);
// The start of the refusal of a project too large for the memory left.
inline const QString kTooLarge = QStringLiteral("Проект слишком велик для открытия: его контуры и точки заняли бы");

// Why the bytes are no project file's text for their encoding: a text in UTF-8 (or with a UTF-16
// mark), where project files are in Windows-1251 and would open with their Cyrillic garbled; the
// message to show, empty when the bytes may be Windows-1251. ParseProject refuses such bytes.
QString WrongEncoding(QByteArrayView bytes);

// Whether the project last read keeps no drawing extent (a file older than 3103): its window
// computes the extent from the contours (KalkMaxMinAll) before the first drawing.
bool ExtentFromContours();

// Reads a project file from disk and parses it; on success the project's path and title are the
// file's. False when the file cannot be read or is damaged; error receives the message to show:
// "Выбранный файл не содержит данных (пуст)", "Выбранный файл не содержит данных",
// WrongEncoding's message, the refusal for memory or "Выбранный файл поврежден".
bool ReadProjectFile(const QString& path, QString* error = nullptr);

}  // namespace ProjectFile
