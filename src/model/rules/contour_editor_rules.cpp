// The contour editor's rules without a window (contour_editor_rules.h).

#include "model/rules/contour_editor_rules.h"

#include "common/cadastral_numbers.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "model/records/address.h"
#include "model/land_use/land_use.h"
#include "model/polygon/polygon.h"

namespace KonturEditor {

bool IsENKEntry(const tavPolygon& first) { return Servis::IsTPENK() && first.TipPod != 33 && !first.IsSub(); }

PageLayout ChoosePage(const tavPolygon& first) {
    const quint8 type = Servis::project().bytProjectType;
    PageLayout out;
    auto& tab = out.tabVisible;
    // Opening: tabs 4, 5, 6 and 9 start hidden; tab 7 stays only for an entry of a complex.
    tab = {true, true, true, true, false, false, false, true, true, false};
    out.enkEntry = IsENKEntry(first);
    tab[7] = out.enkEntry;
    const qint32 kind = first.TipPod;
    const bool parcel = first.IsUch(false) || (type == 3 && first.IsLine(true, true));
    if (parcel) {
        tab[2] = tab[3] = false;
        if (type == 0 || type == 4) {
            out.state = PageParcel;
        } else if (type == 2) {
            tab[6] = true;
            tab[0] = tab[1] = tab[8] = false;
            out.state = PageSurveyParcel;
        } else if (type == 3) {
            tab[5] = true;
            tab[0] = tab[1] = false;
            out.state = PageZone;
        }
    } else {
        tab[0] = tab[1] = false;
        const bool object = first.IsStroenie(true) || first.IsConstruction(false, nullptr) ||
                            first.IsChast(true, false, true, true, false) || kind == 33 || first.IsMetki();
        if (object) {
            if (type == 0) {
                tab[3] = false;
                out.state = PageParcelPart;
            } else if (type == 1 || type == 4) {
                if (first.IsSub() || first.IsMetki()) {
                    tab[4] = true;
                    tab[2] = tab[3] = false;
                    out.state = PageObjectPart;
                    if (first.IsMetki()) {
                        out.marks = true;
                        out.state = PageMarks;
                    }
                } else {
                    tab[2] = false;
                    if (kind == 33) {
                        out.complex = true;
                        out.state = PageComplex;
                    } else {
                        out.state = PageBuilding;
                    }
                }
            }
        } else if (first.IsVnutr() || kind == 68) {
            tab[3] = false;
            out.innerLayout = true;
            out.state = PageInnerContour;
            if (kind == 68) {
                out.sourcePart = true;
                out.state = PageSourcePart;
            }
        }
    }
    // The complex and a source parcel's part neither fill nor write tab 8.
    if (out.state == PageComplex || out.state == PageSourcePart) tab[8] = false;
    // A contour no page covers shows its header and tab 8's method frame only.
    if (out.state == PageNone) {
        tab.fill(false);
        tab[8] = true;
        tab[7] = false;
    }
    return out;
}

bool HasQuarterLists(PageState state) {
    return state == PageParcel || state == PageBuilding || state == PageSurveyParcel || state == PageSourcePart ||
           state == PageComplex;
}

bool HasMethodFrame(PageState state) {
    return state != PageSurveyParcel && state != PageSourcePart && state != PageComplex;
}

SelectionScan ScanSelection(const ContourList& contours) {
    SelectionScan s;
    if (contours.Count() < 1) return s;
    const tavPolygon& first = *contours.Item(1);
    const auto flags = [](const tavPolygon& c) {
        return std::array<bool, 7>{c.IsUtilization, c.NotIzmer,     c.ChUtochn, c.IsForestName,
                                   c.IsTerritorialZone, c.IsSpecifyParcelApproximal, c.IsKKR_NO};
    };
    const auto firstFlags = flags(first);
    for (const auto& p : contours) {
        const tavPolygon& c = *p;
        const bool firstChanged = c.IsFirstIzmen(false);
        const qint32 kind = c.TipPod;
        if (!firstChanged && kind != 3) s.EZListsEditable = false;
        if (kind != 3) s.EZInsEditable = false;
        static constexpr qint32 kodUchKinds[] = {0, 2, 5, 7, 10, 12, 15};
        if (firstChanged || std::find(std::begin(kodUchKinds), std::end(kodUchKinds), kind) == std::end(kodUchKinds))
            s.KodUchEditable = false;
        if (s.count > 0) s.names += QStringLiteral("; ");
        s.names += c.Name;
        ++s.count;
        const auto f = flags(c);
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i] != firstFlags[i]) s.differs[i] = true;
        if (!c.IsObr()) s.anyNotFormed = true;
    }
    return s;
}

bool UniqueLines::Add(const QString& text) {
    if (lines_.contains(text)) return false;
    if (lines_.isEmpty() && text_.isEmpty()) {
        text_ = text;
    } else {
        text_ += QLatin1Char('\r');
        text_ += text;
    }
    lines_.insert(text);
    return true;
}

bool AddUniqueLine(const QString& text, QString& list) {
    if (!list.isEmpty() && list.split(QLatin1Char('\r')).contains(text)) return false;
    if (list.isEmpty()) list = text;
    else list += QLatin1Char('\r') + text;
    return true;
}

namespace {

// Appends a quarter to the lists unless it is there already or is no block number.
void AddQuarterOfEditor(QuarterLists& out, QSet<QString>& seen, const QString& quarter) {
    if (quarter.isEmpty() || seen.contains(quarter)) return;
    QString test = quarter;
    if (!Servis::TestKN(test, 0)) return;
    seen.insert(quarter);
    out.QuarterList.append(quarter);
}

}  // namespace

QuarterLists BuildQuarterLists(const ContourList& sortedParcels, PageState state) {
    QuarterLists out;
    QSet<QString> seen;
    UniqueLines sources;
    const bool mpOrKkr = Servis::IsMPorKKR();
    for (const auto& p : sortedParcels) {
        if (!p) continue;
        const tavPolygon& c = *p;
        QString full = c.OboznT(true, false, false);
        QString value;
        Servis::GetOrAddString(out.ParcelDesignations, full, value);
        if (c.IsObr()) {
            QString shortName = c.Obozn(false, true);
            QString v;
            Servis::GetOrAddString(out.FormedDesignations, shortName, v);
        }
        if (c.TipPod == 20 || c.IsUchIshodToDoc()) {
            QString name = c.Name, tail;
            AddQuarterOfEditor(out, seen, Servis::SplitKNTail(name, tail, 0));
            if (state == PageSurveyParcel && c.TipPod != 20) sources.Add(full);
            if (mpOrKkr && c.TipPod == 15) sources.Add(full);
        }
    }
    if (out.QuarterList.size() > 1) {
        QString first = out.QuarterList.first(), tail;
        const QString district = Servis::SplitKNTail(first, tail, 4);
        if (tail.startsWith(QLatin1Char(':'))) tail.remove(0, 1);
        AddQuarterOfEditor(out, seen, district + QLatin1Char(':') + QString(tail.size(), QLatin1Char('0')));
    }
    out.SourceChoices = sources.Text();
    return out;
}

bool FieldWrites(bool enabled, const FieldMarks& marks, qsizetype contourCount) {
    if (!enabled) return false;
    if (!marks.filled && !marks.changed) return false;
    if (contourCount > 1 && !marks.unlocked && !marks.changed) return false;
    return true;
}

namespace {

template <class T>
T DeepCopyOfField(const T& value) {
    return value;
}
std::shared_ptr<tavAddress> DeepCopyOfField(const std::shared_ptr<tavAddress>& value) {
    if (!value) return value;
    auto copy = std::make_shared<tavAddress>();
    copy->Import(value->Save());
    return copy;
}
std::shared_ptr<tavLandUse> DeepCopyOfField(const std::shared_ptr<tavLandUse>& value) {
    if (!value) return value;
    auto copy = std::make_shared<tavLandUse>();
    copy->Import(value->Save());
    return copy;
}
// The shared default stays shared: nothing writes it.
template <class T>
OwnOnWrite<T> DeepCopyOfField(const OwnOnWrite<T>& value) {
    if (!value || value.IsDefault()) return value;
    return DeepCopyOfField(std::shared_ptr<T>(value.OwnOrCopy()));
}
std::shared_ptr<AddressList> DeepCopyOfField(const std::shared_ptr<AddressList>& value) {
    if (!value) return value;
    auto copy = std::make_shared<AddressList>();
    for (const auto& a : *value) copy->Add(DeepCopyOfField(a));
    return copy;
}

LazyShared<AddressList> DeepCopyOfField(const LazyShared<AddressList>& value) {
    if (!value) return {};
    return DeepCopyOfField(value.Shared());
}

void CopyContourFields(const tavPolygon& from, tavPolygon& to) {
#define VEMORA_SNAPSHOT_COPY(tag, member, type, enc, def) to.member = DeepCopyOfField(from.member);
    VEMORA_POLYGON_FIELDS(VEMORA_SNAPSHOT_COPY)
#undef VEMORA_SNAPSHOT_COPY
    to.AddressCollDop = DeepCopyOfField(from.AddressCollDop);
}

}  // namespace

ContourSnapshot::ContourSnapshot(const std::shared_ptr<tavPolygon>& contour)
    : contour_(contour), copy_(std::make_shared<tavPolygon>()) {
    CopyContourFields(*contour_, *copy_);
}

void ContourSnapshot::Restore() const { CopyContourFields(*copy_, *contour_); }

std::vector<ContourSnapshot> SnapshotContours(const ContourList& contours) {
    std::vector<ContourSnapshot> out;
    QSet<const tavPolygon*> seen;
    for (const auto& c : contours) {
        if (!c || seen.contains(c.get())) continue;
        seen.insert(c.get());
        out.emplace_back(c);
    }
    return out;
}

void RestoreContours(const std::vector<ContourSnapshot>& snapshots) {
    for (const auto& s : snapshots) s.Restore();
}

}  // namespace KonturEditor
