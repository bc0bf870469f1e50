#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cstdlib>

#include "common/dates.h"
#include "common/error.h"
#include "support/errors.h"

using namespace Servis;

namespace {

// The process and Qt locales set as LANG would set them; restored afterwards.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* lang) : qt_(QLocale()) {
        const char* old = std::getenv("LANG");
        oldLang_ = old ? old : "";
        hadLang_ = old != nullptr;
        setenv("LANG", lang, 1);
        std::setlocale(LC_ALL, lang);  // may be missing on the machine; Qt's default is set anyway
        QLocale::setDefault(QLocale(QString::fromLatin1(lang).section(u'.', 0, 0)));
    }
    ~ScopedLocale() {
        if (hadLang_) setenv("LANG", oldLang_.c_str(), 1);
        else unsetenv("LANG");
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(qt_);
    }

private:
    QLocale qt_;
    std::string oldLang_;
    bool hadLang_ = false;
};

}  // namespace

TEST(StoredDates, ReadAlikeUnderAnyLocale) {
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"12.05.2020", QDate(2020, 5, 12)},
        {"12.05.2020 0:00:00", QDate(2020, 5, 12)},
        {"12.05.2020 13:45:10", QDate(2020, 5, 12)},
        {" 1.2.2021 ", QDate(2021, 2, 1)},
        {"2021-02-01", QDate(2021, 2, 1)},
        // The zero date in every form a file may hold it.
        {"", QDate()},
        {"0", QDate()},
        {"0:00:00", QDate()},
        {"00:00:00", QDate()},
        {"30.12.1899", QDate()},
        {"30.12.1899 0:00:00", QDate()},
        {"13:05", QDate()},
        {"12.05.2020 9:05", QDate(2020, 5, 12)},
    };
    for (const char* lang : {"C", "ru_RU.UTF-8"}) {
        ScopedLocale locale(lang);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(lang) + " «" + c.text + "»");
            QDate d(1999, 1, 1);
            EXPECT_TRUE(TryReadStoredDate(QString::fromUtf8(c.text), d));
            EXPECT_EQ(d, c.date);
            EXPECT_EQ(ReadStoredDate(QString::fromUtf8(c.text)), c.date);
        }
        for (const char* bad : {"32.13.2020", "31.02.2020", "вчера", "12.05.2020 вчера", "25:00:00", "12.05", "0,0",
                                "0:0:00", "123:00", "0:00:", "0:00:60", "12.05.2020 0:000"}) {
            SCOPED_TRACE(std::string(lang) + " «" + bad + "»");
            QDate d(1999, 1, 1);
            EXPECT_FALSE(TryReadStoredDate(QString::fromUtf8(bad), d));
            EXPECT_EQ(d, QDate(1999, 1, 1));
            try {
                ReadStoredDate(QString::fromUtf8(bad));
                ADD_FAILURE() << "taken as a date";
            } catch (const AppError& e) {
                EXPECT_EQ(e.number(), Err::TypeMismatch);
                EXPECT_TRUE(e.description().contains(QString::fromUtf8(bad))) << e.description().toStdString();
            }
        }
    }
}

TEST(StoredDates, WrittenAsARussianWindowsWritesThemAndReadBack) {
    for (const char* lang : {"C", "ru_RU.UTF-8"}) {
        ScopedLocale locale(lang);
        EXPECT_EQ(StoredDateText(QDate()), QStringLiteral("0:00:00"));
        EXPECT_EQ(StoredDateText(SerialBase()), QStringLiteral("0:00:00"));
        EXPECT_EQ(StoredDateText(QDate(2020, 5, 2)), QStringLiteral("02.05.2020"));
        for (const QDate& d : {QDate(), QDate(1900, 1, 1), QDate(2020, 5, 2), QDate(2099, 12, 31)})
            EXPECT_EQ(ReadStoredDate(StoredDateText(d)), d) << d.toString().toStdString();
    }
}
