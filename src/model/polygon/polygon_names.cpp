// Names and designations of a contour: the name as shown, the name of its multi-contour object,
// the registry designation by project type and kind, the label on drawings and the export name.

#include "common/cadastral_numbers.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/state.h"
#include "common/text.h"
#include "model/documents/doc_readiness.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"

using namespace model_detail;

namespace {

quint8 TypeOf(quint8 projectType) {
    return projectType == Servis::kProjectValue ? Servis::project().bytProjectType : projectType;
}

constexpr quint8 kMP = 0;
constexpr quint8 kTP = 1;
constexpr quint8 kPM = 2;
constexpr quint8 kKP = 3;
constexpr quint8 kKKR = 4;

bool IsKN(const QString& text, qint32 mode) {
    bool ok = false;
    Servis::TestKNFormat(text, mode, ok);
    return ok;
}

}  // namespace

QString tavPolygon::NameOrObozn(quint8 projectType) const {
    const quint8 type = TypeOf(projectType);
    QString t = IsObozn2 && !Obozn2.isEmpty() ? Obozn2.str() : Name;
    if ((type == kMP || type == kKKR) && IsUch(false) && IsObr()) {
        const qsizetype p = t.toUpper().indexOf(QStringLiteral("ЗУ"));
        if (p > 0) t = t.mid(p);
    }
    return t;
}

QString tavPolygon::NameMK(quint8 projectType) const { return Servis::TextBeforeBracket(NameOrObozn(projectType)); }

bool tavPolygon::IsEntryEZ() const { return IsUch(false) && (KodUchValue() == 3 || KodUchValue() == 4); }

QString tavPolygon::EZparentTempValue() const {
    bool ok = false;
    const QString kn = Servis::TestKNFormat(EZparent, Servis::KNParcel, ok);
    return ok ? kn : EZparentTemp.str();
}

QString tavPolygon::NameMKorEZ() const {
    if (IsEntryEZ()) {
        bool ok = false;
        const QString kn = Servis::TestKNFormat(EZparent, Servis::KNParcel, ok);
        if (ok) return kn;
    }
    return NameMK();
}

bool tavPolygon::IsNameMK() const { return Servis::HasContourNumber(Name); }

bool tavPolygon::IsExist() const {
    if (!IsObozn2) return false;
    const QString t = Obozn2.trimmed();
    return IsTextFilled(t) && !t.startsWith(u'ч') && !t.startsWith(u'Ч');
}

QString tavPolygon::OboznT(bool blnMKmain, bool blnKPT, bool blnAddEZ, quint8 projectType) const {
    return Obozn(true, blnMKmain, blnKPT, blnAddEZ, projectType);
}

QString tavPolygon::Obozn(bool blnText, bool blnMKmain, bool blnKPT, bool blnAddEZ, quint8 projectType) const {
    const quint8 type = TypeOf(projectType);
    const QString N = NameOrObozn(type);
    const QString M = blnMKmain ? Servis::TextBeforeBracket(N) : N;  // NameMK(type), N worked out once
    const auto parent = Parent();

    if (type == kKP) return N;
    if (type == kTP) return IsSub() ? N : Name;

    if (type != kKKR && IsChast(true, false, false, true, false)) {
        const QString P = parent ? parent->Obozn(blnText, true, false, false, type) : Servis::OboznKN(blnText, QString(), true);
        return P + QStringLiteral("/") + M;
    }
    if (IsVnutr()) return parent ? parent->Obozn(blnText, true, false, false, type) : QString();

    if (TipPod == 68) {
        if (!parent) return QStringLiteral(":Т/") + N;
        QString S = parent->Obozn(false, false, false, false, type);
        const qsizetype length = S.size();
        const QString parentT = parent->OboznT(true, false, false, type);
        for (const auto& other : Servis::project().collPolygons) {
            if (!other || !other->IsUch(false) || other->Name == parent->Name || other->TipPod != 15 || !other->ToDoc)
                continue;
            if (other->Obozn(false, false, false, false, type).right(length) == S &&
                other->OboznT(true, false, false, type) != parentT)
                S = parentT.mid(5);
        }
        return Servis::LeftOfBracket(S) + QStringLiteral("/") + N;
    }

    if (TipPod != 5 && TipPod != 7) {
        if (type == kKKR && IsOKS(true, true, true, false)) {
            const QString T = blnMKmain ? Servis::LeftOfBracket(TempNumberKontur) : TempNumberKontur.str();
            return Servis::OboznKN(blnText, T, true);
        }
        QString R = Servis::OboznKN(blnText, M, true);
        if (type == kKKR && !blnText && IsEntryEZ()) R += QStringLiteral("Е");
        if (blnAddEZ && IsEntryEZ()) return EZparentTempValue() + QStringLiteral("(") + R + QStringLiteral(")");
        return R;
    }

    // a parcel being formed
    if (type == kKKR) {
        double v = 0;
        const bool numeric = Servis::TryStrToDbl(MethodKKR, v);
        if (!numeric || !(v == 1 || v == 2 || v == 3 || v == 7)) return QStringLiteral(":") + M;
        return Servis::OboznKN(blnText, PrevFirst(), true) + QStringLiteral(":") + M;
    }
    const quint8 works = Servis::project().bytVidRabot;
    const bool fromSource = works == 1 || works == 3 || works == 4 || works == 5;
    if (type == kMP && !fromSource) return (blnKPT ? Kvartal.str() : QString()) + QStringLiteral(":") + M;
    return Servis::OboznKN(blnText || blnKPT, PrevFirst(), false) + QStringLiteral(":") + M;
}

QString tavPolygon::OboznToCherteg(quint8 drawingKind, quint8 projectType) const {
    const quint8 kind = drawingKind == 255 ? Servis::project().bytDrawingKind : drawingKind;
    const quint8 type = TypeOf(projectType);
    QString label = OboznToChertegByType(kind, type);
    const bool fullKinds = kind == 2 || kind == 3 || kind == 5 || kind == 6 || kind == 20 || kind == 40;
    if (fullKinds) {
        const QString t = OboznT(true, false, false, type);
        if (IsKN(t, Servis::KNBlock)) label = t;
    }
    return label;
}

QString tavPolygon::OboznToChertegByType(quint8 kind, quint8 type) const {
    const bool shortKN = Servis::settings().blnShortKNtoShemaRaspTP;
    if (type == kKKR) return Obozn(false, false, false, false, type);
    if (type == kTP) {
        QString label;
        if (IsUch(false)) {
            label = shortKN ? Servis::OboznKN(false, Obozn(false, true, false, false, type), true)
                            : OboznT(true, false, false, type);
        } else if (!TempNumberKontur.isEmpty()) {
            label = shortKN ? Servis::OboznKN(false, TempNumberKontur) : TempNumberKontur.str();
        } else {
            QString kn;
            if (kind == 2 && IsOksKN(kn)) {
                label = shortKN ? Servis::OboznKN(false, kn) : kn;
            } else if (IsChastUcht(false) && !IsOKS(true, true, true, false)) {
                // a registered part is labelled as in a boundary plan
                label = OboznToCherteg(kind, kMP);
            }
        }
        if (IsSub()) label = TempNumberKontur;
        return label;
    }
    // boundary plan, survey project, map-plan
    const bool full = kind == 6 && !shortKN;
    QString L = Obozn(full, false, kind == 6, false, type);
    const qsizetype slash = L.indexOf(u'/');
    if (slash >= 0) {
        const QString after = L.mid(slash + 1);
        if (IsKN(after, Servis::KNParcelOrContour)) L = after;
    }
    if (!IsObr() && (kind == 2 || ((kind == 5 || kind == 6) && shortKN))) {
        if (L.toLower().contains(QStringLiteral("зона"))) {
            L = L.mid(4).trimmed();
        } else {
            const qsizetype colon = L.lastIndexOf(u':');
            if (colon > 0) L = L.mid(colon);
        }
    }
    return L;
}

QString tavPolygon::NameToEGRZ() const {
    QString t = Name;
    if (Servis::settings().bytCSVformat == 1 && !IsUtr(false)) {
        t = OboznT();
        if (t.size() > 1 && t.startsWith(u':')) t = t.mid(1);
    }
    return Servis::ValidFileName(t);
}

QString tavPolygon::MKnomer(bool fromObozn) const {
    const QString t = fromObozn ? OboznT(false, false, false) : Name;
    if (t.endsWith(u')')) {
        const qsizetype open = t.lastIndexOf(u'(');
        if (open < 0 || t.size() - open - 2 < 1) return QString();
        const QString inner = t.mid(open + 1, t.size() - open - 2);
        double v = 0;
        return Servis::TryStrToDbl(inner.trimmed(), v) ? inner.trimmed() : QString();
    }
    return TipPod == 0 ? OboznT(true, false, false) : QString();
}

bool tavPolygon::IsOksKN(QString& strKN) const {
    strKN.clear();
    if (!IsOKS(false, true, true, false)) return false;
    if (IsKN(ChKN, Servis::KNParcelOrContour)) {
        if (TipPod == 40 && Servis::project().bytCodeTypeTP == 0) return false;
        strKN = ChKN;
        return true;
    }
    const QString t = OboznT(true, false, false);
    if (IsKN(t, Servis::KNParcelOrContour)) {
        strKN = t;
        return true;
    }
    return false;
}

bool Servis::IsInsertInEZ(const tavPolygon& contour) {
    if (!contour.IsEntryEZ()) return false;
    const auto& doc = project().collPolygonsDoc;
    if (!doc) return false;
    const QString own = RemoveSpaces(contour.OboznT());
    if (own.isEmpty()) return false;
    for (const auto& ez : *doc) {
        if (!ez || !ez->isEZ() || ez->EZins.size() <= 1) continue;
        for (const QString& line : ez->EZins.split(u'\r'))
            if (RemoveSpaces(line.trimmed()) == own) return true;
    }
    return false;
}
