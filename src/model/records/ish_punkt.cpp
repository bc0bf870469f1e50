#include "model/records/ish_punkt.h"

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
    // The two layouts come together: eight fields or ten and more. The grid fields are set all
    // or none.
    if (f.size() < kGridFields || f.size() == kGridFields + 1)
        Servis::Raise(Err::OutOfRange, QStringLiteral("Исходный пункт: строка из %1 полей").arg(f.size()));
    LoadFromString(line);
    if (f.size() > kGridFields) {
        Tochka->PrintObjectTochka->Import(f[8]);
        Tochka->PrintObjectLine->Import(f[9]);
    }
}

// The texts are written as they stand but for a TAB, a line break, "¦" or a separator character,
// which become blanks: none of them can end a field or a row.
QString tavIshPunkt::SaveToFG() const {
    const auto raw = [](const QString& v) { return Servis::CleanField(v, false); };
    // The name is read back trimmed: a "¦" at its end written as a blank would be lost at the
    // next reading, and the next save would differ from this one.
    return QStringList{Servis::CleanField(Name(), true),  raw(Tip),       raw(Klass), Servis::NumText(X()), Servis::NumText(Y()),
                       raw(ZnakNar), raw(ZnakCentr), raw(Marka)}
        .join(QChar(Servis::kTab));
}

QString tavIshPunkt::Save() const {
    const QChar tab(Servis::kTab);
    return SaveToFG() + tab + Tochka->PrintObjectTochka->Save() + tab + Tochka->PrintObjectLine->Save();
}

void tavIshPunkt::LoadFromString(const QString& row) {
    const QStringList f = row.split(QChar(Servis::kTab));
    if (f.size() < kGridFields) return;
    const double x = Servis::StrToDbl(f[3]);
    const double y = Servis::StrToDbl(f[4]);
    SetName(f[0]);
    Tip = f[1];
    Klass = f[2];
    SetX(x);
    SetY(y);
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
    OrderedCollection<std::shared_ptr<tavIshPunkt>> records;
    for (const QString& line : SplitLines(text)) {
        auto p = std::make_shared<tavIshPunkt>();
        (p.get()->*read)(line);
        records.Add(p);
    }
    collIshPunkty = std::move(records);
}

QString tavIshPunkty::ClipToFG() const {
    QStringList rows;
    for (const auto& p : collIshPunkty) rows << p->SaveToFG();
    return rows.join(QChar(Servis::kCR));
}

void tavIshPunkty::ClipFromFG(const QString& text) {
    const auto old = collIshPunkty;
    ReadLines(text, &tavIshPunkt::LoadFromString);
    QList<std::shared_ptr<tavIshPunkt>> unmatched;
    for (const auto& p : old) unmatched << p;
    for (const auto& p : collIshPunkty)
        for (qsizetype k = 0; k < unmatched.size(); ++k)
            if (unmatched[k]->IsSame(*p)) {
                p->SetPrintObjectTochka(unmatched[k]->PrintObjectTochka());
                p->SetPrintObjectLine(unmatched[k]->PrintObjectLine());
                unmatched.removeAt(k);
                break;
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

namespace Servis {

OrderedCollection<std::shared_ptr<tavIshPunkt>> GetIshPunktColl(const QString& text) {
    OrderedCollection<std::shared_ptr<tavIshPunkt>> out;
    for (const QString& row : SplitLines(text)) {
        const QStringList f = row.split(QChar(kTab));
        if (f.size() < kGridFields || f[0].isEmpty()) continue;
        auto p = std::make_shared<tavIshPunkt>();
        p->LoadFromString(row);
        out.Add(p);
    }
    return out;
}

}  // namespace Servis
