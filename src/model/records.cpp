#include "model/records.h"

#include <QStringList>

#include "common/error.h"
#include "common/numbers.h"
#include "common/state.h"
#include "common/text.h"

QString tavPrintObject::Save() const {
    const QString sep(QChar(28));
    return QString::number(Xdelta) + sep + QString::number(Ydelta) + sep + QString::number(Angle);
}

void tavPrintObject::Import(const QString& text) {
    const QStringList fields = text.split(QChar(28));
    if (text.isEmpty() || fields.size() < 3) return;
    qint32* targets[3] = {&Xdelta, &Ydelta, &Angle};
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const qint32 v = fields[k].trimmed().toInt(&ok);
        if (ok) *targets[k] = v;
    }
}

std::shared_ptr<tavPrintObject> tavPrintObject::Clone() const {
    auto copy = std::make_shared<tavPrintObject>();
    copy->Import(Save());
    return copy;
}
