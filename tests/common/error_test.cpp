#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "common/current_error.h"
#include "common/error.h"
#include "support/scripted_ui.h"

TEST(Errors, CommandHandlersShowTheErrorAndAbandonTheCommand) {
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Ошибка: Несоответствие типа(13)"));
    bool reachedEnd = false;
    EXPECT_FALSE(Servis::RunCommand([&] {
        Servis::Raise(Err::TypeMismatch);
        reachedEnd = true;
    }));
    EXPECT_FALSE(reachedEnd);
    // a cancelled dialog is silent
    EXPECT_FALSE(Servis::RunCommand([] { Servis::Raise(Err::Cancel); }));
    EXPECT_TRUE(Servis::RunCommand([] {}));
    ui->ExpectMessage(QStringLiteral("Ошибка (Draw): Переполнение(6)"));
    Servis::RunCommand([] { Servis::Raise(Err::Overflow); }, QStringLiteral("Ошибка (Draw): "));
}

TEST(Errors, TextForm) {
    EXPECT_EQ(Servis::ErrorText(457, QStringLiteral("ключ")), QStringLiteral("Ошибка: ключ(457)"));
    AppError e(53, QStringLiteral("Файл не найден"));
    EXPECT_EQ(e.number(), 53);
    EXPECT_STREQ(e.what(), "53 Файл не найден");
}

// Running out of memory, or any other exception, is told as the program's errors are, in
// Russian, both by a command's own handler and by the event loop's guard, which goes on.
TEST(Errors, MemoryRunOutIsToldWhereTheCommandsOtherErrorsAre) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        int number;
        QString description;
    } cases[] = {
        {"program error", [] { Servis::Raise(Err::PathAccess, QStringLiteral("нет доступа")); }, 75,
         QStringLiteral("нет доступа")},
        {"memory", [] { throw std::bad_alloc(); }, 7, QStringLiteral("Недостаточно памяти: команда прервана")},
        {"array length", [] { throw std::bad_array_new_length(); }, 7, QStringLiteral("Недостаточно памяти: команда прервана")},
        {"standard", [] { throw std::runtime_error("сбой"); }, Err::InvalidCall, QStringLiteral("сбой")},
        {"other", [] { throw 42; }, Err::InvalidCall, QStringLiteral("Недопустимый вызов процедуры или аргумент")},
    };
    testing_support::ScopedScriptedUi ui;
    for (const Case& c : cases) {
        try {
            c.raise();
        } catch (...) {
            const AppError e = Servis::CurrentError();
            EXPECT_EQ(e.number(), c.number) << c.what;
            EXPECT_EQ(e.description(), c.description) << c.what;
        }
        const QString shown = Servis::ErrorText(c.number, c.description);
        ui->ExpectMessage(shown);
        EXPECT_FALSE(Servis::RunCommand(c.raise)) << c.what;
        ui->ExpectMessage(shown);
        EXPECT_FALSE(Servis::DeliverGuarded([&] {
            c.raise();
            return true;
        })) << c.what;
    }
    EXPECT_TRUE(Servis::DeliverGuarded([] { return true; }));
}

// The message of a command's error may itself run out of memory: neither the command's guard nor
// the event loop's lets that second failure out, which would end the program.
TEST(Errors, AMessageThatRunsOutOfMemoryEndsNothingButTheCommand) {
    struct NoRoomUi : testing_support::ScriptedUi {
        int messageBox(const QString&, int, const QString&) override { throw std::bad_alloc(); }
    };
    auto previous = platform::setUi(std::make_unique<NoRoomUi>());
    bool ran = true, delivered = true;
    EXPECT_NO_THROW(ran = Servis::RunCommand([] { throw std::bad_alloc(); }));
    EXPECT_NO_THROW(delivered = Servis::DeliverGuarded([]() -> bool { throw std::bad_alloc(); }));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(delivered);
    platform::setUi(std::move(previous));
}
