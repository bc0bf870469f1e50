#include "model/buildings/key_parameter.h"

#include "common/numbers.h"
#include "common/text.h"

QString tavKeyParameter::ValueStr() const {
    if (Code == QStringLiteral("01") || Code == QStringLiteral("03"))
        return Servis::NumText(Servis::RoundBySetting(Value, 0));
    return Servis::Format(Value, QStringLiteral("0.0"));
}

double tavKeyParameter::Height() const { return Code == QStringLiteral("04") ? Value : 0; }
