#pragma once
// Russian as the default locale for a scope: the file dialog's type column names file types in
// the default locale's language, so the dialog speaks Russian whatever the system's locale.

#include <QLocale>

namespace platform {

class RussianLocaleScope {
public:
    RussianLocaleScope();
    ~RussianLocaleScope();
    RussianLocaleScope(const RussianLocaleScope&) = delete;
    RussianLocaleScope& operator=(const RussianLocaleScope&) = delete;

private:
    QLocale previous_;
};

}  // namespace platform
