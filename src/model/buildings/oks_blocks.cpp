// The object blocks: the build over the contour list, the numbering of a block's contours and
// sub-objects, and the small questions asked of blocks and of the document's objects.
//
// A build makes everything it replaces (the block list, the complex's block, the lists of
// special marks, the complex's parts, the contours' links to their blocks) apart and puts it in
// place only at its end, so that an error on the way leaves the previous blocks whole. The
// contours' temporary numbers and pairings are written as the walk goes.

#include "model/buildings/oks_blocks.h"

#include "common/error.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/state.h"
#include "model/buildings/flat.h"
#include "model/model_support.h"
#include "model/records/record_lists.h"

#include <QList>
#include <algorithm>
#include <utility>

namespace Servis {

namespace {

using Pol = std::shared_ptr<tavPolygon>;
using Block = std::shared_ptr<tavOKS>;

bool HasManual(const tavPolygon& p, const QString& candidate) { return p.IsObozn2 && p.Obozn2 == candidate; }
bool HasManual(const tavSub& s, const QString& candidate) { return s.IsObozn2 && s.Obozn2 == candidate; }

template <class List>
bool Taken(const List* list, const QString& candidate) {
    if (!list) return false;
    for (const auto& item : *list)
        if (item && HasManual(*item, candidate)) return true;
    return false;
}

// The block's first contour: FirstPolygon, else its first outer contour.
Pol FirstOf(const tavOKS& block) {
    if (block.FirstPolygon) return block.FirstPolygon;
    return block.collPolygonsON.isEmpty() ? nullptr : block.collPolygonsON.Item(1);
}

void NumberBlock(const Block& block, bool numberSubContours, qint32& counter, OKSList& approximal,
                 bool& subsFlag) {
    const auto& on = block->collPolygonsON;
    const Pol first = FirstOf(*block);
    if (!first) return;
    const bool kkr = IsKKR();
    const qsizetype N = on.Count();

    // Complex works: running numbers; a ceasing contour right after an existing one of its type
    // is the old shape of that object and shares its number.
    qint32 n = 0;
    if (kkr) {
        if (!block->IsObr() && first->IsSpecifyParcelApproximalValue()) approximal.Add(block);
        Pol previous;
        for (const Pol& c : on) {
            ++n;
            if (previous && c->IsUtr() && !previous->IsObr() && !previous->IsUtr() && c->IsSameType(*previous)) {
                --n;
                c->SetPolSmegNew(previous);
                previous->SetPolSmegOld(c);
            }
            c->TempNumberKonturOnly = QString::number(n);
            previous = c;
        }
    }

    if ((kkr && n <= 1) || (!kkr && N <= 1)) {
        if (kkr) first->TempNumberKontur = first->Name;
    } else {
        QString label;
        if (IsTPENK() || kkr) {
            label = block->KN();
            if (kkr && label.isEmpty()) label = first->Name;
        } else if (project().bytCodeTypeTP != 0) {
            label = first->ChKNValue();
        }
        qsizetype k = 0;
        for (const Pol& c : on) {
            ++k;
            QString number;
            if (kkr) {
                number = c->TempNumberKonturOnly + QStringLiteral("/") + QString::number(n);
            } else {
                number = QString::number(k);
                c->TempNumberKonturOnly = number;
            }
            c->TempNumberKontur = label.isEmpty() ? number : label + QStringLiteral("(") + number + QStringLiteral(")");
        }
    }
    if (kkr) return;

    // Sub-objects: one series per block, or one over the whole complex.
    if (!IsTPENK()) counter = 0;
    const QString prefix = ChastPrefix();
    SubList records = first->SubsColl();
    for (const Pol& s : block->collPolygonsSubs) {
        if (s->IsObozn2 && model_detail::IsTextFilled(s->Obozn2)) {
            s->TempNumberKontur = s->Obozn2;
        } else {
            std::shared_ptr<tavSub> scratch;
            s->TempNumberKontur = NextSubObozn(scratch, &block->collPolygonsSubs, &records, counter, prefix);
        }
        const QString designation = s->TempNumberKontur;
        const qsizetype m = s->VneshKonturs ? s->VneshKonturs->Count() : 0;
        for (qsizetype k = 1; k <= m; ++k) {
            const QString number = QString::number(k) + QStringLiteral("/") + QString::number(m);
            s->VneshKonturs->Item(k)->TempNumberKontur =
                numberSubContours ? designation + QStringLiteral(" ") + number : number;
        }
        if (numberSubContours && m > 1) s->TempNumberKontur += QStringLiteral(" 1/") + QString::number(m);
    }
    // The parts of the first contour keep the designations given.
    first->Subs = NumberSubs(records, counter);
    if (!first->Subs.isEmpty()) {
        subsFlag = true;
        block->IsSubsInOKSs = true;
    }
}

// One build: what it replaces is made here and put in place by Commit.
class Builder {
public:
    Builder(bool numberSubContours, bool keepLast) : numberSub_(numberSubContours), keepLast_(keepLast) {}

    void Run() {
        Project& pr = project();
        whole_ = std::make_shared<tavOKS>();
        if (pr.PolENK) {
            whole_->collPolygonsON.Add(pr.PolENK);
            whole_->FirstPolygon = pr.PolENK;
        }
        enkChasti_ = std::make_shared<PolygonList>();
        tpenk_ = IsTPENK();
        kkr_ = IsKKR();
        tpons_ = IsTPONS();

        const PolygonList& all = pr.collPolygons;
        Block block;
        Pol last;
        for (qsizetype i = 1; i <= all.Count(); ++i) {
            const Pol& c = all.Item(i);
            c->TempNumberKontur.clear();
            c->TempNumberKonturOnly.clear();
            if (c->ToDoc) c->AddPrintUZ();
            if (c->TreeLevel == 0 || i == 1) {
                if (block) Close(block, false);
                block = std::make_shared<tavOKS>();
                blocks_.Add(block);
                fromProject_ = false;
            }
            if (tpenk_ && RowSelected(i - 1)) {
                block->IsBlockSelected = true;
                if (selected_ == 0) selected_ = static_cast<qint32>(blocks_.Count());
            }
            parents_.append({c, block});
            Sort(block, c);
            last = c;
        }
        if (block) Close(block, !keepLast_ && last->IsUtr());
    }

    void Commit(bool sort, bool excluded) {
        Project& pr = project();
        auto list = std::make_shared<OKSList>();
        if (sort) {
            if (kkr_) {
                for (qsizetype i = blocks_.Count(); i >= 1; --i) {
                    const Block& b = blocks_.Item(i);
                    if (FirstOf(*b)->IsKKR_NO != excluded) {
                        dropped_.Add(b);
                        blocks_.Remove(i);
                    }
                }
            }
            // Inserting every block before the first listed one with a greater number keeps the
            // list sorted, equal numbers in arrival order: a stable sort by the number, each
            // block's number computed once.
            if (kkr_) {
                QList<std::pair<QString, Block>> keyed;
                keyed.reserve(blocks_.Count());
                for (const Block& b : blocks_) keyed.append({b->KNorObozn(), b});
                std::stable_sort(keyed.begin(), keyed.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (const auto& [key, b] : keyed) list->Add(b);
            } else {
                *list = std::move(blocks_);
            }
        } else {
            *list = std::move(blocks_);
        }
        pr.collOKS = std::move(list);
        pr.collOKSDropped = std::move(dropped_);
        pr.OKSENK = std::move(whole_);
        pr.collOKSApproximal = std::move(approximal_);
        pr.SelectedOKS = tpenk_ ? selected_ : 0;
        if (subs_) pr.blnIsSubsInOKSs = true;
        if (coordinates_) pr.blnIsCoordinatsInOKSs = true;
        pr.blnOKSConclusion = conclusion_;
        pr.collMetki = std::move(metki_);
        pr.collMetkiTochki = std::move(metkiTochki_);
        for (const auto& [c, block] : parents_) c->SetParentOKS(block);
        if (pr.PolENK) {
            pr.PolENK->Chasti = std::move(enkChasti_);
            pr.PolENK->Subs = enkSubs_;
        }
    }

private:
    static bool RowSelected(qsizetype row) {
        const auto& hook = startup().KonturRowSelected;
        return hook && hook(row);
    }

    void Close(const Block& block, bool dropAnyway) {
        if (block->collPolygonsON.isEmpty() || dropAnyway) {
            if (selected_ == blocks_.Count()) selected_ = 0;
            blocks_.Remove(blocks_.Count());
            dropped_.Add(block);
            return;
        }
        NumberBlock(block, numberSub_, counter_, approximal_, subs_);
        const QString& subs = block->FirstPolygon->Subs;
        if (!subs.isEmpty()) {
            if (!enkSubs_.isEmpty()) enkSubs_ += QChar(31);
            enkSubs_ += subs;
        }
    }

    void Sort(const Block& block, const Pol& c) {
        if ((c->IsStroenie(true) || c->IsConstruction(false, block.get())) && c->ToDoc) {
            Outer(block, c);
        } else if (kkr_) {
            block->collPolygonsEtc.Add(c);
        } else if (c->IsMM()) {
            block->collPolygonsMM.Add(c);
        } else if (c->IsMetki()) {
            metki_.Add(c);
            block->collPolygonsMetki.Add(c);
            for (const auto& p : *c->objTochki) {
                p->IsNotMetka = c->IsNotMetka;
                AddObjectIfNew(metkiTochki_, c->Name + QStringLiteral("/") + p->Name(), p);
            }
        } else if (tpons_) {
            // an unfinished construction's other contours belong to no collection
        } else if (c->IsSub() && c->ToDoc) {
            SubObject(block, c);
        } else {
            block->collPolygonsEtc.Add(c);
        }
    }

    void AddLocation(tavOKS& block, const std::shared_ptr<tavAddress>& address) {
        block.AddLocation(address, tpenk_ ? whole_.get() : nullptr);
    }

    void Outer(const Block& block, const Pol& c) {
        block->collPolygonsON.Add(c);
        if (!c->NotIzmerValue()) {
            coordinates_ = true;
            block->IsCoordinatsInOKSs = true;
        }
        // Complex works: a pairing is made anew by the numbering.
        if (kkr_) {
            c->SetPolSmegNew(nullptr);
            c->SetPolSmegOld(nullptr);
        }
        if (!block->FirstPolygon) {
            block->FirstPolygon = c;
            fromProject_ = false;
            if (!c->IsUtr()) AddLocation(*block, c->AddresOrProject(&fromProject_));
            if (model_detail::IsTextFilled(c->Conclusion)) conclusion_ = true;
        } else {
            if (!c->IsUtr()) {
                if (fromProject_) {
                    AddLocation(*block, c->AddressObj && !c->AddressObj->IsEmpty() ? c->AddressObj.Shared() : nullptr);
                } else {
                    bool fromProject = false;
                    AddLocation(*block, c->AddresOrProject(&fromProject));
                    fromProject_ = fromProject;
                }
            }
            if (kkr_) {
                const Pol& first = block->FirstPolygon;
                if ((first->TP == 0 && c->IsConstruction(false, nullptr)) || (!c->IsObr() && first->IsObr())) {
                    block->collPolygonsON.Remove(block->collPolygonsON.Count());
                    return;
                }
            }
        }
        if (kkr_) {
            if (c->IsObr()) block->collPolygonsObr.Add(c);
            else if (c->IsUtr()) block->collPolygonsUtr.Add(c);
            else block->collPolygonsExist.Add(c);
        }
    }

    void SubObject(const Block& block, const Pol& c) {
        c->VneshKonturs = std::make_shared<PolygonList>();
        if (c->TreeLevel == 2 && !block->collPolygonsSubs.isEmpty() && lastSub_) {
            // A further contour of the last sub-object: that one is drawn as the first of them.
            const Pol& s = lastSub_;
            if (!s->VneshKonturs) s->VneshKonturs = std::make_shared<PolygonList>();
            if (s->VneshKonturs->isEmpty()) {
                auto copy = s->Clone(false, false);
                copy->VnutrKonturs = s->VnutrKonturs;
                s->VneshKonturs->Add(copy);
            }
            s->VneshKonturs->Add(c);
        } else {
            block->collPolygonsSubs.Add(c);
            enkChasti_->Add(c);
            lastSub_ = c;
        }
        subs_ = true;
        block->IsSubsInOKSs = true;
    }

    const bool numberSub_;
    const bool keepLast_;
    bool tpenk_ = false;
    bool kkr_ = false;
    bool tpons_ = false;

    OKSList blocks_;
    OKSList dropped_;
    Block whole_;
    OKSList approximal_;
    qint32 selected_ = 0;
    bool subs_ = false;
    bool coordinates_ = false;
    bool conclusion_ = false;
    PolygonList metki_;
    TochkaList metkiTochki_;
    std::shared_ptr<PolygonList> enkChasti_;
    QString enkSubs_;
    QList<std::pair<Pol, Block>> parents_;

    qint32 counter_ = 0;
    bool fromProject_ = false;
    Pol lastSub_;
};

}  // namespace

void BuildOKSColl(bool numberSubContours, bool keepLast, bool sort, bool excluded) {
    Project& pr = project();
    OrderedCollection<QString> legend = std::move(pr.collPrintUZ);
    const bool conclusion = pr.blnOKSConclusion;
    pr.collPrintUZ = {};
    pr.blnOKSConclusion = false;
    if (!IsKKR() && !IsTP()) return;
    try {
        Builder build(numberSubContours, keepLast);
        build.Run();
        build.Commit(sort, excluded);
    } catch (...) {
        pr.collPrintUZ = std::move(legend);
        pr.blnOKSConclusion = conclusion;
        throw;
    }
}

void NumberOKSContours(const std::shared_ptr<tavOKS>& block, bool numberSubContours, qint32& counter) {
    Project& pr = project();
    NumberBlock(block, numberSubContours, counter, pr.collOKSApproximal, pr.blnIsSubsInOKSs);
}

QString NextSubObozn(std::shared_ptr<tavSub>& record, const PolygonList* contours, const SubList* records,
                     qint32& counter, const QString& prefix) {
    if (!record) record = std::make_shared<tavSub>();
    QString candidate;
    do {
        ++counter;
        candidate = prefix + QString::number(counter);
    } while (Taken(contours, candidate) || Taken(records, candidate));
    record->Obozn2 = candidate;
    return candidate;
}

QString NextSubObozn(std::shared_ptr<tavSub>& record, const SubList* records, qint32& counter, const QString& prefix) {
    return NextSubObozn(record, nullptr, records, counter, prefix);
}

QString NumberSubs(SubList& records, qint32& counter, const QString& prefix) {
    const QString p = prefix.isEmpty() ? ChastPrefix() : prefix;
    for (auto& r : records) {
        if (r->IsObozn2 && model_detail::IsTextFilled(r->Obozn2)) continue;
        r->Obozn2.clear();
        NextSubObozn(r, &records, counter, p);
    }
    return CollToString31(records);
}

void InsertPolygonSorted(OKSList& collection, const std::shared_ptr<tavOKS>& block) {
    if (IsKKR()) {
        const QString text = block->KNorObozn();
        for (qsizetype i = 1; i <= collection.Count(); ++i) {
            if (collection.Item(i)->KNorObozn() > text) {
                collection.AddBefore(block, i);
                return;
            }
        }
    }
    collection.Add(block);
}

std::shared_ptr<tavPolygon> GetFirstOKS(bool anyFlag) {
    for (const Pol& c : project().collPolygons)
        if ((c->IsStroenie(false) || c->IsConstruction(false, nullptr)) && (c->ToDoc || anyFlag)) return c;
    return nullptr;
}

PolygonList& CollectOKSToDoc(std::shared_ptr<PolygonList>& collection, bool withMarks) {
    if (!collection) collection = std::make_shared<PolygonList>();
    for (const Pol& c : project().collPolygons) {
        if (!c->ToDocMK()) continue;
        if (c->IsStroenie(true) || c->IsConstruction(false, nullptr) || c->IsMM() || (withMarks && c->IsMetki()))
            AddObjectIfNew(*collection, c->Name, c);
    }
    return *collection;
}

OrderedCollection<QString> GetMetkiNames() {
    OrderedCollection<QString> names;
    for (const Pol& c : project().collPolygons) {
        if (!c->IsMetki() || !c->ToDoc) continue;
        for (const auto& p : *c->objTochki) names.Add(c->Name + QStringLiteral("/") + p->Name());
    }
    return names;
}

PolygonList GetMMColl(FlatList* premises, const tavOKS* block) {
    PolygonList result;
    const PolygonList& source = block ? block->collPolygonsMM : project().collPolygons;
    for (const Pol& c : source) {
        if (!c->IsMM() || !c->ToDoc) continue;
        result.Add(c);
        if (!premises) continue;
        FlatList own;
        GetFlatsColl(c->MM, own);
        if (own.isEmpty()) continue;
        own.Item(1)->PolMM = c;
        premises->Add(own.Item(1));
    }
    return result;
}

std::shared_ptr<tavFlat> GetFirstFlat(bool withParkingSpaces) {
    FlatList flats;
    GetFlatsColl(withParkingSpaces ? project().strMMProject : project().strFlatsProject, flats);
    if (withParkingSpaces) GetMMColl(&flats, nullptr);
    return flats.isEmpty() ? std::make_shared<tavFlat>() : flats.Item(1);
}

QString TextAfterSlash(const QString& text) { return text.mid(text.lastIndexOf(u'/') + 1); }

qint32 OKSContourCount(qint64 index) {
    Project& pr = project();
    if (!pr.collOKS) BuildOKSColl(false, true, false, false);
    if (!pr.collOKS || index < 1 || index > pr.collOKS->Count()) return 0;
    const qsizetype count = pr.collOKS->Item(index)->collPolygonsON.Count();
    return count > 1 ? static_cast<qint32>(count) : 0;
}

qint32 FindMultiContourOKS(qint32& index) {
    Project& pr = project();
    if (!pr.collOKS) BuildOKSColl(false, true, false, false);
    if (!pr.collOKS) return 0;
    for (index = 1; index <= pr.collOKS->Count(); ++index) {
        const qint32 count = OKSContourCount(index);
        if (count > 1) return count;
    }
    return 0;
}

PolygonList GetSubsCollNumbered() {
    PolygonList result;
    for (const Pol& c : project().collPolygons) {
        if (!c->IsSub() || !c->ToDoc) continue;
        result.Add(c);
        c->OboznChSub = ChastPrefix() + QString::number(result.Count());
    }
    return result;
}

}  // namespace Servis
