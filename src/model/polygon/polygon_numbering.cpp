// Naming and numbering of contours: the next free name of a kind, unique names, the kind from a
// survey program's exchange code, kinds of one- and two-point contours, counts of parts and the
// range of point heights.

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/cadastral_numbers.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/state.h"
#include "common/text.h"
#include "model/services/contour_naming.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"

using namespace model_detail;

namespace {

// The names of the multi-contour objects while a NewContoursRun lives (as many as the project's
// contours: a standard container, whose growth throws where memory runs out).
std::unordered_set<QString>* g_namesOfMK = nullptr;
qint64 g_looks = 0;

// While a RenamingRun lives: the position of every contour of the project, and its multi-contour
// objects, whose names change in the run.
struct Renaming {
    std::unordered_map<const tavPolygon*, qsizetype> positions;
    std::vector<const tavPolygon*> multiContour;
};
Renaming* g_renaming = nullptr;

// A multi-contour object of the project whose NameMK is the name.
bool IsNameOfMK(const QString& name) {
    if (g_namesOfMK) return g_namesOfMK->count(name) != 0;
    if (g_renaming) {
        for (const tavPolygon* p : g_renaming->multiContour) {
            ++g_looks;
            if (p->IsMK() && p->NameMK() == name) return true;
        }
        return false;
    }
    for (const auto& p : Servis::project().collPolygons) {
        ++g_looks;
        if (p && p->IsMK() && p->NameMK() == name) return true;
    }
    return false;
}

}  // namespace

namespace Servis {

NewContoursRun::NewContoursRun() {
    if (g_namesOfMK) return;
    auto names = std::make_unique<std::unordered_set<QString>>();
    for (const auto& p : project().collPolygons) {
        ++g_looks;
        if (p && p->IsMK()) names->insert(p->NameMK());
    }
    g_namesOfMK = names.release();
    owner_ = true;
}

NewContoursRun::~NewContoursRun() {
    if (!owner_) return;
    delete g_namesOfMK;
    g_namesOfMK = nullptr;
}

qint64 FreeNameLooks() { return g_looks; }

RenamingRun::RenamingRun() {
    if (g_renaming) return;
    auto run = std::make_unique<Renaming>();
    const auto& all = project().collPolygons;
    run->positions.reserve(std::size_t(all.Count()));
    for (qsizetype i = 1; i <= all.Count(); ++i) {
        const tavPolygon* p = all(i).get();
        if (!p) continue;
        run->positions.emplace(p, i);
        if (p->IsMK()) run->multiContour.push_back(p);
    }
    g_renaming = run.release();
    owner_ = true;
}

RenamingRun::~RenamingRun() {
    if (!owner_) return;
    delete g_renaming;
    g_renaming = nullptr;
}

qsizetype RenamingRun::Position(const tavPolygon& polygon) {
    if (!g_renaming) return 0;
    const auto it = g_renaming->positions.find(&polygon);
    return it == g_renaming->positions.end() ? 0 : it->second;
}

}  // namespace Servis

void tavPolygon::SetNameOrObozn(const QString& name) {
    Name = Servis::CleanString(name);
    TestName(1, false, nullptr);
    if (Name != name) {
        IsObozn2 = true;
        Obozn2 = name;
    }
}

void tavPolygon::TestName(qint32 j, bool IsSetObozn, PolygonList* polygonsTest) {
    PolygonList& coll = polygonsTest ? *polygonsTest : Servis::project().collPolygons;
    if (Name.isEmpty()) Name = QStringLiteral("1");
    const QString original = Name;
    for (qsizetype i = 0; i <= coll.Count(); ++i) {
        const QString candidate = i == 0 ? original : original + QStringLiteral("_") + QString::number(j + i - 1);
        if (coll.Exists(candidate)) continue;
        Name = candidate;
        if (i > 0 && IsSetObozn && !IsVnutr()) {
            IsObozn2 = true;
            Obozn2 = original;
        }
        return;
    }
}

void tavPolygon::TestNameArr(qint32 j) {
    auto& index = Servis::project().collPolygonsByName;
    if (Name.isEmpty()) Name = QStringLiteral("1");
    const QString original = Name;
    const qsizetype tries = Servis::project().collPolygons.Count() + 1;
    for (qsizetype i = 0; i < tries; ++i) {
        const QString candidate = i == 0 ? original : original + QStringLiteral("_") + QString::number(j + i - 1);
        if (index.Exists(candidate)) continue;
        Name = candidate;
        index.Add(std::make_shared<tavPolygon>(), candidate);
        return;
    }
}

void tavPolygon::GetFreeName(qint32& j, const QString& strOboznMK, const QString& strNameDefault,
                             bool blnReplacePolygon, PolygonList* polygonsFind) {
    PolygonList& coll = polygonsFind ? *polygonsFind : Servis::project().collPolygons;
    if (IsMK()) {
        QString base = strOboznMK;
        if (base.isEmpty()) {
            base = Name;
            if (base.isEmpty()) {
                SetTipPod(TipPod - 2);
                qint32 one = 1;
                GetFreeName(one, QString(), QString(), false, nullptr);
                base = Name;
                SetTipPod(TipPod + 2);
            }
        }
        base = Servis::TextBeforeBracket(base);
        Name.clear();
        const qint32 last = static_cast<qint32>(coll.Count()) + 1;
        for (qint32 n = j; n <= last; ++n) {
            const QString candidate = base + QStringLiteral("(") + QString::number(n) + QStringLiteral(")");
            if (!coll.Exists(candidate)) {
                Name = candidate;
                j = n;
                break;
            }
        }
    } else {
        GetFreeNameSingle(j, strNameDefault, coll);
    }
    if (blnReplacePolygon) Servis::RekeyPolygon(*this, Name);
}

void tavPolygon::GetFreeNameSingle(qint32& j, const QString& strNameDefault, PolygonList& coll) {
    const auto& s = Servis::settings();
    QString prefix;
    if (!strNameDefault.isEmpty()) {
        prefix = strNameDefault;
    } else {
        const quint8 works = Servis::project().bytVidRabot;
        const bool refined = TipPod == 0 && (works == 7 || works == 8 || works == 10 || works == 11);
        if (refined || TipPod == 3) {
            const QString kn = Servis::GetFirstKNIsh();
            if (!kn.isEmpty() && !coll.Exists(kn)) {
                Name = kn;
                return;
            }
        }
        const bool unified = TipPod == 3;
        if (unified) TipPod = 0;
        if (IsKKR() && IsOKS(true, true, true, false)) {
            prefix = IsObr() ? QStringLiteral("ОН") : s.strKNdefault;
            if (TreeLevel != 0) prefix += QStringLiteral("_");
        } else if (TipPod == 20 || IsUchIshod()) {
            prefix = s.strKNdefault;
        } else if (IsKP() && (IsChast(true, false, false, true, false) || TipPod == 85)) {
            prefix.clear();
        } else if (IsTP() && IsOKS(false, false, true, false)) {
            prefix.clear();
        } else {
            switch (TipPod) {
            case 34: prefix = QStringLiteral("машино-место"); break;
            case 58:
            case 85: prefix = Servis::ChastPrefix(); break;
            case 65:
                prefix = QStringLiteral("внутренний контур ") +
                         (IsTP() || IsKKR() ? QStringLiteral("ОКС") : QStringLiteral("части"));
                break;
            case 68: prefix = QStringLiteral("п"); break;
            case 95: prefix = QStringLiteral("спец.метки"); break;
            default: {
                const Array2D table = Servis::KodCredoTable();
                for (qsizetype r = 0; r < table.Rows(); ++r) {
                    if (table.At(r, 1).trimmed() == QString::number(TipPod)) {
                        prefix = table.At(r, 0);
                        break;
                    }
                }
            }
            }
        }
        if (unified) TipPod = 3;
    }
    // A prefix that is a whole cadastral block (the default number set to "69:10:0102003") takes
    // the parcel's number after its ":", never run on into the block's digits.
    bool block = false;
    Servis::TestKNFormat(prefix, Servis::KNBlock, block);
    if (block) prefix += u':';
    Name.clear();
    for (qint32 n = j;; ++n) {
        n = coll.FirstFreeNumber(prefix, n);
        const QString candidate = prefix + QString::number(n);
        if (!IsNameOfMK(candidate)) {
            Name = candidate;
            j = n;
            return;
        }
    }
}

void tavPolygon::GetTipPodCredo(const QString& strKod) {
    Array2D table;
    try {
        table = Servis::KodCredoTable();
    } catch (const AppError&) {
        return;  // an unreadable table leaves the kind alone
    }
    // Every row is searched, the last one too.
    for (qsizetype column = 2; column <= 4; ++column) {
        for (qsizetype r = 0; r < table.Rows(); ++r) {
            if (!table.Has(r, column) || table.At(r, column) != strKod) continue;
            bool ok = false;
            const int k = table.At(r, 1).trimmed().toInt(&ok);
            if (!ok || k < 0 || k > 255) continue;
            const bool fits = (IsTav() && Servis::IsTipPodArea(k)) || (IsLine(true, true) && Servis::IsTipPodLine(k)) ||
                              (IsTochki(true, true) && Servis::IsTipPodPoints(k));
            if (!fits) continue;
            SetTipPod(k);
            return;
        }
    }
}

void tavPolygon::TestTipPod() {
    const qsizetype n = objTochki->Count();
    if (n == 1 && !IsTochki(true, true)) SetTipPod(IsObr() ? 92 : 90);
    else if (n == 2 && !IsLine(true, true)) SetTipPod(IsObr() ? 82 : 80);
}

qint32 tavPolygon::ChastiCount(bool OnlyObr, std::shared_ptr<tavPolygon>* FirstChast) const {
    if (!Chasti) return 0;
    const bool onlyFormed = OnlyObr && !Servis::settings().blnAddChastiUchtKoor;
    qint32 count = 0;
    for (const auto& part : *Chasti) {
        if (!part || !part->ToDoc) continue;
        if (onlyFormed && !(part->IsObr() || part->ChUtochn)) continue;
        if (FirstChast && !*FirstChast) *FirstChast = part;
        if (part->TipPod != 63) ++count;
    }
    return count;
}

void tavPolygon::KalkMaxMinH(bool& IsMaxMin) {
    Hmin = 10000000;
    Hmax = -10000000;
    bool found = false;
    for (const auto& p : *objTochki) {
        for (double h : {p->H1, p->H2}) {
            if (h == tavTochka::kNoHeight) continue;
            if (h < Hmin) Hmin = h;
            if (h > Hmax) Hmax = h;
            found = true;
        }
    }
    if (IsVnutrKonturs()) {
        for (const auto& inner : *VnutrKonturs) {
            if (!inner || !inner->ToDoc) continue;
            bool innerFound = false;
            inner->KalkMaxMinH(innerFound);
            if (inner->Hmin < Hmin) Hmin = inner->Hmin;
            if (inner->Hmax > Hmax) Hmax = inner->Hmax;
        }
    }
    if (found) IsMaxMin = true;
}
