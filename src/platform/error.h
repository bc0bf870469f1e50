#pragma once
// The program's one error type: a number and a description, as command handlers report them.
// It lives in the platform layer so that the lowest layer (the XML layer) raises it too;
// common/error.h adds the standard descriptions and the command runner.

#include <QString>
#include <exception>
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
