#include "common/error.h"
#include "common/current_error.h"

#include "platform/ui.h"

#include <cstdio>
#include <exception>
#include <new>

namespace Servis {

QString ErrorDescription(int number) {
    switch (number) {
        case Err::InvalidCall: return QStringLiteral("Недопустимый вызов процедуры или аргумент");
        case Err::Overflow: return QStringLiteral("Переполнение");
        case Err::OutOfRange: return QStringLiteral("Индекс вне допустимого диапазона");
        case Err::DivisionByZero: return QStringLiteral("Деление на ноль");
        case Err::TypeMismatch: return QStringLiteral("Несоответствие типа");
        case Err::BadFileName: return QStringLiteral("Неверное имя или номер файла");
        case Err::FileNotFound: return QStringLiteral("Файл не найден");
        case Err::PermissionDenied: return QStringLiteral("Отказано в доступе");
        case Err::PathAccess: return QStringLiteral("Ошибка доступа к пути или файлу");
        case Err::PathNotFound: return QStringLiteral("Путь не найден");
        case Err::ObjectNotSet: return QStringLiteral("Переменная объекта не задана");
        case Err::DuplicateKey: return QStringLiteral("Этот ключ уже связан с элементом коллекции");
        case Err::Cancel: return QStringLiteral("Cancel was selected.");
        default: return QString();
    }
}

void Raise(int number, const QString& description) {
    throw AppError(number, description.isEmpty() ? ErrorDescription(number) : description);
}

QString ErrorText(int number, const QString& description) {
    return QStringLiteral("Ошибка: ") + description + u'(' + QString::number(number) + u')';
}

QString ErrorText(const AppError& e) { return ErrorText(e.number(), e.description()); }

void ShowError(const AppError& e, const QString& prefix) {
    if (e.number() == Err::Cancel) return;
    QString text = prefix.isEmpty() ? ErrorText(e)
                                    : prefix + e.description() + u'(' + QString::number(e.number()) + u')';
    platform::MsgBox(text, platform::vbOKOnly);
}

AppError CurrentError() {
    try {
        throw;
    } catch (const AppError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return AppError(7, QStringLiteral("Недостаточно памяти: команда прервана"));
    } catch (const std::exception& e) {
        return AppError(Err::InvalidCall, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return AppError(Err::InvalidCall, ErrorDescription(Err::InvalidCall));
    }
}

namespace {

// Shows the error being handled. The message itself may run out of memory (its text, its box):
// that second failure is written to the standard error stream, which needs no memory, and goes
// no further, so that it cannot end the program from inside a handler.
void ShowCurrentError(const QString& prefix) noexcept {
    try {
        ShowError(CurrentError(), prefix);
    } catch (...) {
        std::fputs("Недостаточно памяти: сообщение об ошибке не показано, команда прервана\n", stderr);
    }
}

}  // namespace

bool RunCommand(const std::function<void()>& command, const QString& prefix) {
    try {
        command();
        return true;
    } catch (...) {
        ShowCurrentError(prefix);
    }
    return false;
}

bool DeliverGuarded(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (...) {
        ShowCurrentError(QString());
    }
    return false;
}

}  // namespace Servis
