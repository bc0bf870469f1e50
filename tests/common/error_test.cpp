#include <gtest/gtest.h>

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
