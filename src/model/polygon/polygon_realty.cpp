// What a contour says about the real-estate object it stands for: its previous numbers (the
// records of OldNumbersOKS), its parts (the records of Subs), its building record, its height, the
// defaults of its key parameters, and its points grouped by the method of determination.

#include "common/dates.h"
#include "common/dictionaries.h"
#include "common/project_state.h"
#include "model/buildings/level.h"
#include "model/model_support.h"
#include "model/buildings/old_number.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/buildings/sub.h"

using namespace model_detail;

// ---- previous numbers

OrderedCollection<std::shared_ptr<tavOldNumber>> tavPolygon::OldNumbersOKScoll() const {
    return Servis::GetOldNumbersColl(OldNumbersOKS);
}

void tavPolygon::AddOldNumberOKS(const tavOldNumber& objOldNumber) {
    Servis::JoinRecordLine(OldNumbersOKS.edit(), objOldNumber.Save(), QChar(u'\r'));
}

QString tavPolygon::OldNumbersToStatus() const {
    if (OldNumbersOKS.size() <= 1) return QString();
    QString out;
    for (const auto& n : OldNumbersOKScoll()) {
        QString piece = tavXSD::CodeToText(tavXSD::dicts().dicOldNumber, n->TypeN) + QStringLiteral(": ") + n->Number;
        const bool dated = n->DateN.isValid();
        const bool organ = n->Organ.size() > 1;
        if (dated || organ) {
            piece += QStringLiteral(" (");
            if (dated) piece += Servis::DateText(n->DateN);
            if (organ) piece += (dated ? QStringLiteral(", ") : QString()) + n->Organ;
            piece += u')';
        }
        if (!out.isEmpty()) out += QStringLiteral("; ");
        out += piece;
    }
    return out;
}

bool tavPolygon::IsOldNumbers() const {
    if (OldNumbersOKS.size() <= 1) return false;
    for (const auto& n : OldNumbersOKScoll())
        if (!n->IsEmpty()) return true;
    return false;
}

OrderedCollection<std::shared_ptr<tavOldNumber>> tavPolygon::ObjectRealty(bool addKN, bool AddOldNumbers,
                                                                         bool AddAddress) const {
    OrderedCollection<std::shared_ptr<tavOldNumber>> out;
    for (const auto& n : OldNumbersOKScoll())
        if ((n->TypeKN == 0 && addKN) || (n->TypeKN == 1 && AddAddress) || (n->TypeKN == 2 && AddOldNumbers))
            out.Add(n);
    return out;
}

QString tavPolygon::ObjectRealtyString(bool addKN, bool AddOldNumbers, bool AddAddress, const QString& sep,
                                       bool ToTxtMP, bool ToXML) const {
    QString out;
    for (const auto& n : ObjectRealty(addKN, AddOldNumbers, AddAddress)) {
        if (!out.isEmpty()) out += sep;
        out += n->StringToList(ToTxtMP, ToXML);
    }
    return out;
}

void tavPolygon::AddOldNumbersFromInners(const QString& strInners) {
    QString joined;
    for (const QString& number : strInners.split(QChar(u'\r'))) {
        if (number.trimmed().isEmpty()) continue;
        tavOldNumber n;
        n.TypeKN = 0;
        n.KN = number;
        Servis::JoinRecordLine(joined, n.Save(), QChar(u'\r'));
    }
    if (joined.isEmpty()) return;
    Servis::JoinRecordLine(OldNumbersOKS.edit(), joined, QChar(u'\r'));
}

// ---- parts, building record, key parameters

OrderedCollection<std::shared_ptr<tavSub>> tavPolygon::SubsColl() const { return Servis::GetSubsColl(Subs); }

std::shared_ptr<tavOKS> tavPolygon::GetMeOKS() const {
    const auto& blocks = Servis::project().collOKS;
    if (!blocks || !IsOKS(false, false, true, false)) return nullptr;
    for (const auto& b : *blocks)
        if (b && b->FirstPolygon && b->FirstPolygon->Name == Name) return b;
    return nullptr;
}

bool tavPolygon::IsFirstONinTree() const { return GetMeOKS() != nullptr; }

QString tavPolygon::KeyParameterTypeDefault() { return DefaultKeyParameterType(); }

QString tavPolygon::KeyParameterDefault() {
    return tavXSD::CodeToText(tavXSD::dicts().dicTypeParameter, DefaultKeyParameterType()) + QStringLiteral("\t0");
}

double tavPolygon::Height() const {
    double height = 0;
    for (const auto& k : KeyParametersToColl())
        if (k.Code == QStringLiteral("04")) height = k.Value;
    return height;
}

// ---- points grouped by their method of determination

void tavPolygon::Geopoint_Opred_Tochki_Collection(OrderedCollection<std::shared_ptr<tavLevel>>& coll,
                                                  const QString& strCodeDefault, QString& strZamech,
                                                  bool blnToTxt) const {
    // A registry text field holds at most so many characters.
    constexpr qsizetype kMaxList = 3990;
    for (const auto& p : *objTochki) {
        const QString method = p->GeopointOpred();
        if (method == QStringLiteral("[Без метода]")) continue;
        const QString label = p->NameFull(false);
        QString key;
        if (!IsTextFilled(method)) {
            key = strCodeDefault;
        } else if (blnToTxt) {
            key = method;
        } else {
            bool unknown = false;
            key = tavXSD::TextToCode(tavXSD::dicts().dicGeopointOpred, method.trimmed(), &unknown);
            if (unknown) {
                if (!strZamech.isEmpty()) strZamech += QStringLiteral(", ");
                strZamech += label;
                key = QStringLiteral("692004000000");
            }
        }
        qsizetype found = 0;
        for (qsizetype i = coll.Count(); i >= 1; --i)
            if (coll.Item(i)->strType == key) {
                found = i;
                break;
            }
        auto item = [&] {
            auto level = std::make_shared<tavLevel>();
            level->strType = key;
            level->strNumber = label;
            return level;
        };
        if (found == 0) {
            coll.Add(item());
        } else if (!blnToTxt && label.size() + coll.Item(found)->strNumber.size() > kMaxList) {
            coll.AddAfter(item(), found);
        } else {
            coll.Item(found)->strNumber += QStringLiteral(", ") + label;
        }
    }
    if (IsVnutrKonturs())
        for (const auto& inner : *VnutrKonturs)
            if (inner && inner->ToDoc) inner->Geopoint_Opred_Tochki_Collection(coll, strCodeDefault, strZamech, blnToTxt);
}
