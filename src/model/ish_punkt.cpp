#include "model/ish_punkt.h"

#include <QStringList>

#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"
#include "model/model_support.h"

namespace {

constexpr int kGridFields = 8;

QStringList SplitLines(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(QChar(Servis::kCR));
}

}  // namespace

tavIshPunkt::tavIshPunkt() : Tochka(std::make_shared<tavTochka>()) {}

void tavIshPunkt::Import(const QString& line) {
    const QStringList f = line.split(QChar(Servis::kTab));
    auto field = [&](int i) -> const QString& {
        if (i >= f.size()) Servis::Raise(Err::OutOfRange);
        return f[i];
    };
    SetName(field(0));
    Tip = field(1);
    Klass = field(2);
    SetX(Servis::StrToDbl(field(3)));
    SetY(Servis::StrToDbl(field(4)));
    ZnakNar = field(5);
    ZnakCentr = field(6);
    Marka = field(7);
    if (f.size() > kGridFields) {
        Tochka->PrintObjectTochka->Import(field(8));
        Tochka->PrintObjectLine->Import(field(9));
    }
}

QString tavIshPunkt::SaveToFG() const {
    return QStringList{Name(), Tip, Klass, Servis::NumText(X()), Servis::NumText(Y()), ZnakNar, ZnakCentr, Marka}.join(
        QChar(Servis::kTab));
}

QString tavIshPunkt::Save() const {
    const QChar tab(Servis::kTab);
    return SaveToFG() + tab + Tochka->PrintObjectTochka->Save() + tab + Tochka->PrintObjectLine->Save();
}

void tavIshPunkt::LoadFromString(const QString& row) {
    const QStringList f = row.split(QChar(Servis::kTab));
    if (f.size() < kGridFields) return;
    SetName(f[0]);
    Tip = f[1];
    Klass = f[2];
    SetX(Servis::StrToDbl(f[3]));
    SetY(Servis::StrToDbl(f[4]));
    ZnakNar = f[5];
    ZnakCentr = f[6];
    Marka = f[7];
}

bool tavIshPunkt::IsCondition() const {
    return model_detail::IsTextFilled(ZnakCentr) || model_detail::IsTextFilled(ZnakNar) ||
           model_detail::IsTextFilled(Marka);
}

bool tavIshPunkt::IsName() const { return model_detail::IsTextFilled(Name()); }

void tavIshPunkty::Import(const QString& text) { ReadLines(text, &tavIshPunkt::Import); }

QString tavIshPunkty::Save() const {
    QStringList lines;
    for (const auto& p : collIshPunkty) lines << p->Save();
    return lines.join(QChar(Servis::kCR));
}

void tavIshPunkty::LoadFromOldFormat(const QString& text) { ReadLines(text, &tavIshPunkt::LoadFromOldFormat); }

void tavIshPunkty::ReadLines(const QString& text, void (tavIshPunkt::*read)(const QString&)) {
    collIshPunkty = {};
    for (const QString& line : SplitLines(text)) {
        auto p = std::make_shared<tavIshPunkt>();
        (p.get()->*read)(line);
        collIshPunkty.Add(p);
    }
}

bool tavIshPunkty::IsIshPunkty() const {
    if (collIshPunkty.Count() == 0) return false;
    return collIshPunkty.Count() > 1 || collIshPunkty.Item(1)->IsName();
}

void tavIshPunkty::AddTochkaAsIshPunkt(const tavTochka& point, const QString& klass, const QString& tip) {
    auto p = std::make_shared<tavIshPunkt>();
    p->Tochka = point.Clone();
    // Its further-zone coordinates are its own: rounding or converting the list leaves the
    // contour's point alone.
    p->Tochka->DetachZones();
    p->Klass = klass;
    p->Tip = tip;
    collIshPunkty.Add(p);
}

std::shared_ptr<tavIshPunkt> tavIshPunkty::GetByName(const QString& text) const {
    for (const auto& p : collIshPunkty)
        if (p->TipAndName() == text) return p;
    return nullptr;
}

void tavIshPunkty::Okrugl() {
    for (const auto& p : collIshPunkty) p->Tochka->OkruglKoor();
}

void tavIshPunkty::ConvertCoord(qint16 Index) {
    for (const auto& p : collIshPunkty) p->Tochka->ConvertCoord(Index);
}
