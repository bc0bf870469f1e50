#pragma once
// The program's one error type: a number and a description, as command handlers report them.

#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace Err {
// The error numbers the program raises and tests for.
inline constexpr int InvalidCall = 5;         // invalid procedure call or argument (also: missing key)
inline constexpr int Overflow = 6;
inline constexpr int OutOfRange = 9;          // subscript out of range
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;
inline constexpr int DuplicateKey = 457;
inline constexpr int Cancel = 32755;          // a common dialog was cancelled
}  // namespace Err

// Header-only, so that the platform layer can raise it too.
class AppError : public std::exception {
public:
    AppError(int number, QString description) : number_(number), description_(std::move(description)) {
        what_ = (QString::number(number_) + u' ' + description_).toStdString();
    }
    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    QString description_;
    std::string what_;
};

namespace Servis {

// The standard description of an error number ("Переполнение" for 6 ...); empty for unknown numbers.
QString ErrorDescription(int number);

// Throws AppError; an empty description takes the standard one.
[[noreturn]] void Raise(int number, const QString& description = QString());

// "Ошибка: " + description + "(" + number + ")"
QString ErrorText(int number, const QString& description);
QString ErrorText(const AppError& e);

// Shows an error the way a command handler does: a message box with OK;
// a cancelled dialog (32755) shows nothing. prefix replaces "Ошибка: " when given.
void ShowError(const AppError& e, const QString& prefix = QString());

// Runs one command: an error raised inside is shown like ShowError and the command is abandoned.
// Answers true when the command ran to its end.
bool RunCommand(const std::function<void()>& command, const QString& prefix = QString());

}  // namespace Servis
