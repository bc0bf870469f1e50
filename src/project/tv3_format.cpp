#include "project/tv3_format.h"

#include <type_traits>
#include <unordered_map>

#include "common/dates.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"
#include "model/records/ish_punkt.h"
#include "model/print/print_view.h"
#include "model/records/records.h"

namespace ProjectFile {

using Servis::Project;
using Servis::ViewTransform;

bool IsBlockTag(qint64 tag) {
    return tag == kTagPolAll || tag == kTagPolAc || tag == kTagPolygon || tag == kTagSmegnik || tag == kTagPolENK ||
           tag == kTagPrintUsers || tag == kTagPrintDocuments;
}

HeldValue ConvertValue(const QString& line, Kind kind) {
    HeldValue v;
    switch (kind) {
    case Kind::Text: v.text = line; break;
    case Kind::OneLine: v.text = Servis::DecodeCR(line); break;
    case Kind::Int32: v.integer = Servis::ToInt32(line); break;
    case Kind::Int16: v.integer = Servis::ToInt16(line); break;
    case Kind::Byte: v.integer = Servis::ToByte(line); break;
    case Kind::Number: v.number = Servis::StrToDbl(line); break;
    case Kind::Date: v.date = Servis::ReadStoredDate(line); break;
    case Kind::Bool: v.flag = Servis::ToBool(line); break;
    }
    return v;
}

const HeldValue& HeldValues::Get(int tag) const {
    static const HeldValue empty;
    const auto it = values_.find(tag);
    return it == values_.end() ? empty : it->second;
}

QString WriteText(const QString& v) {
    QString t = v;
    for (QChar& c : t)
        if (c == QChar(Servis::kCR) || c == QChar(Servis::kLF)) c = u' ';
    return t;
}
// Only CR has a one-line form; a lone LF stays as it is, since the file's lines end at CR LF and
// a line keeps a lone LF inside it.
QString WriteOneLine(const QString& v) { return Servis::EncodeCR(v); }
QString WriteNumber(double v) { return Servis::NumText(v); }
QString WriteDate(const QDate& v) { return Servis::StoredDateText(v); }
QString WriteBool(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

namespace {

// ---- Generic getters and setters over a member of the project or of the view.
template <class T>
QString Encode(const T& v, Kind k) {
    if constexpr (std::is_same_v<T, QString>) return k == Kind::OneLine ? WriteOneLine(v) : WriteText(v);
    else if constexpr (std::is_same_v<T, bool>) return WriteBool(v);
    else if constexpr (std::is_same_v<T, double>) return WriteNumber(v);
    else if constexpr (std::is_same_v<T, QDate>) return WriteDate(v);
    else return QString::number(v);
}

template <class T>
void Assign(T& m, const HeldValue& h) {
    if constexpr (std::is_same_v<T, QString>) m = h.text;
    else if constexpr (std::is_same_v<T, bool>) m = h.flag;
    else if constexpr (std::is_same_v<T, double>) m = h.number;
    else if constexpr (std::is_same_v<T, QDate>) m = h.date;
    else {
        // A value read by a wider kind than its attribute (tag 8 is a short held in a byte).
        if (h.integer < std::numeric_limits<T>::min() || h.integer > std::numeric_limits<T>::max())
            Servis::Raise(Err::Overflow);
        m = static_cast<T>(h.integer);
    }
}

template <auto M, Kind K>
QString GetP(const FileState& s) { return Encode(s.p.*M, K); }
template <auto M, Kind K>
void SetP(FileState& s, const HeldValue& h) { Assign(s.p.*M, h); }
template <auto M, Kind K>
QString GetV(const FileState& s) { return Encode(s.v.*M, K); }
template <auto M, Kind K>
void SetV(FileState& s, const HeldValue& h) { Assign(s.v.*M, h); }

// ---- Getters of the record objects and lists.
QString GetAddress(const FileState& s) { return s.p.objAddress ? WriteOneLine(s.p.objAddress->Save()) : QString(); }
QString GetLandUse(const FileState& s) { return s.p.objLandUse ? WriteText(s.p.objLandUse->Save()) : QString(); }
QString GetIshPunkty(const FileState& s) {
    return s.p.objIshPunkty ? WriteOneLine(s.p.objIshPunkty->Save()) : QString();
}
QString GetTiles(const FileState& s) { return s.p.objTiles ? WriteOneLine(s.p.objTiles->Save()) : QString(); }
QString GetPrintSettings(const FileState& s) {
    return s.p.objPrintView ? WriteOneLine(s.p.objPrintView->SaveSettings()) : QString();
}
QString GetTextKKR(const FileState& s) {
    QStringList parts;
    for (const QString& t : s.p.strPZKKR) parts << t;
    return WriteOneLine(parts.join(u'|'));
}
template <int N>
QString GetCharacteristicsOKS(const FileState& s) { return WriteOneLine(s.p.strCharacteristicsOKS[N]); }

}  // namespace

// Rows: P written and applied as it stands; PV the same only for files of a version or newer;
// PW written, applied by the ordered steps; V a member of the map view; W a written value with
// its own getter, applied by the ordered steps; OLD read from older files only.
#define P(tag, kind, m) {tag, Kind::kind, &GetP<&Project::m, Kind::kind>, &SetP<&Project::m, Kind::kind>, 0}
#define PV(tag, kind, m, ver) {tag, Kind::kind, &GetP<&Project::m, Kind::kind>, &SetP<&Project::m, Kind::kind>, ver}
#define PW(tag, kind, m) {tag, Kind::kind, &GetP<&Project::m, Kind::kind>, nullptr, 0}
#define V(tag, kind, m) {tag, Kind::kind, &GetV<&ViewTransform::m, Kind::kind>, &SetV<&ViewTransform::m, Kind::kind>, 0}
#define W(tag, kind, getter) {tag, Kind::kind, &getter, nullptr, 0}
#define OLD(tag, kind) {tag, Kind::kind, nullptr, nullptr, 0}

const std::vector<TagDef>& TagTable() {
    static const std::vector<TagDef> table = {
        // Project type and the technical plan's kind of works first: the reader applies the contour
        // migrations with the values read before each contour block.
        PW(100, Byte, bytProjectType),
        P(102, Byte, bytCodeTypeTP),
        // View and drawing scales.
        V(2, Number, ViewScale),
        V(4, Number, ViewScreenX0),
        V(5, Number, ViewScreenY0),
        P(7, Int16, intMashtab),
        V(183, Number, ViewWorldX0),
        V(184, Number, ViewWorldY0),
        PW(34, Int32, lngAcadMashtab),
        PW(35, Int32, lngAcadMashtabGP),
        PW(36, Int32, lngAcadMashtabRasp),
        PW(37, Int32, lngAcadMashtabPM),
        PV(47, Int32, lngAcadMashtabTP, 370),
        PV(48, Int32, lngAcadMashtabGPTP, 370),
        PV(49, Int32, lngAcadMashtabRaspTP, 370),
        PW(50, Int32, lngAcadMashtabPlan),
        // Project kind and classification.
        P(101, Byte, bytTipTP),
        P(128, Byte, bytConstraction),
        P(16, Byte, bytVidRabot),
        P(8, Int16, bytZemli),
        P(168, Text, strCategoryDocument),
        PW(103, Text, strCoordSystemProject),
        PV(216, Byte, bytCoordZoneProject, 370),
        PV(219, Text, strProjectAccountNumber, 370),
        // Section flags.
        P(15, OneLine, strRazdelMP),
        PW(27, OneLine, strRazdelPM),
        PW(106, OneLine, strRazdelTP),
        PW(158, OneLine, strRazdelKP),
        // Texts, dates and lists.
        W(1, OneLine, GetAddress),
        PV(42, OneLine, strClients, 370),
        P(43, Date, dateAcceptance),
        PW(104, OneLine, strDocuments),
        PV(123, OneLine, strDocumentsDop, 370),
        P(21, OneLine, strVidRabot),
        P(161, OneLine, strPurpose),
        P(26, Date, dateCadastral),
        P(28, OneLine, strPZ),
        P(29, OneLine, strZakluchPM),
        P(241, OneLine, strNotes),
        P(39, OneLine, strReserved39),
        P(40, OneLine, strReserved40),
        P(154, OneLine, strReserved154),
        PV(187, Date, dateGeodesicBase, 370),
        PW(246, Text, strNameDogovor),
        PV(214, Text, strNomerDogovor, 370),
        PV(215, Date, dateDogovor, 370),
        PV(217, Bool, blnRightInEGRN, 370),
        P(245, Text, strKIadditional),
        P(170, Byte, bytMetodProject),
        P(171, OneLine, strSKPformulaProject),
        P(172, Number, dblSKPproject),
        P(173, Byte, bytKIproject),
        P(174, OneLine, strPriborProject),
        P(175, Byte, bytPribor),
        W(244, OneLine, GetIshPunkty),
        PW(157, OneLine, strCoordinations),
        P(185, OneLine, strSchemaParcels),
        P(218, OneLine, strDocumentsSoprovod),
        P(220, OneLine, strKvartalKKR),
        W(221, OneLine, GetTextKKR),
        PW(124, OneLine, strFlatsProject),
        PW(126, OneLine, strMMProject),
        W(127, Text, GetLandUse),
        W(213, OneLine, GetTiles),
        W(243, OneLine, GetPrintSettings),
        // Attached files.
        P(163, OneLine, strSchemeGeodesicPlotting),
        P(164, OneLine, strSchemeDispositionParcels),
        P(165, OneLine, strDiagramParcelsSubParcels),
        P(166, OneLine, strAgreementDocument),
        P(167, OneLine, strNodalPointSchemes),
        P(44, OneLine, strDiagramTP),
        P(45, OneLine, strSchemeGeodesicTP),
        P(46, OneLine, strSchemeDispositionTP),
        // Map-plan.
        P(150, Bool, blnIsMapPlan),
        PW(151, Byte, bytObjectKP),
        P(152, Text, strNameKP),
        PW(153, Text, bytVisitPurpose),
        P(155, Number, dblAreaKP),
        P(156, Number, dblDopuskKP),
        P(180, OneLine, strDocumentTitleKP),
        P(181, OneLine, strDeclarant),
        P(186, OneLine, strDocumentMapPlan),
        P(301, OneLine, strInformationNumberReg),
        P(302, Date, dateInformationReg),
        P(303, OneLine, strInformationNameArchive),
        // Registry portal request and change list.
        P(176, OneLine, strZaprosy),
        P(188, Byte, bytBasisConsideration),
        P(189, Byte, bytReqType),
        P(201, Byte, bytDeclarant),
        PW(192, OneLine, strCharacteristicsUch),
        W(193, OneLine, GetCharacteristicsOKS<0>),
        W(194, OneLine, GetCharacteristicsOKS<1>),
        W(195, OneLine, GetCharacteristicsOKS<2>),
        W(196, OneLine, GetCharacteristicsOKS<3>),
        P(198, OneLine, strNewPart),
        P(199, OneLine, strChangePart),
        P(200, OneLine, strArchivePart),
        // Read from older files only.
        OLD(9, Byte), OLD(22, Byte), OLD(23, Byte), OLD(31, Byte),
        OLD(10, Number), OLD(14, Int16), OLD(17, OneLine), OLD(18, OneLine), OLD(32, OneLine), OLD(33, OneLine),
        OLD(19, Text), OLD(121, Text), OLD(20, OneLine), OLD(25, Int16), OLD(30, OneLine), OLD(105, OneLine),
        OLD(107, Bool), OLD(108, OneLine), OLD(109, Bool), OLD(110, Text), OLD(111, Number), OLD(112, Text),
        OLD(113, Text), OLD(114, OneLine), OLD(116, OneLine), OLD(117, Byte), OLD(118, Text), OLD(119, OneLine),
        OLD(122, Text), OLD(169, Text), OLD(177, Text), OLD(178, Int32), OLD(179, Int32), OLD(190, Byte),
        OLD(191, Text),
    };
    return table;
}

#undef P
#undef PV
#undef PW
#undef V
#undef W
#undef OLD

const TagDef* FindTag(qint64 tag) {
    static const std::unordered_map<qint64, const TagDef*> index = [] {
        std::unordered_map<qint64, const TagDef*> m;
        for (const TagDef& d : TagTable()) m.emplace(d.tag, &d);
        return m;
    }();
    const auto it = index.find(tag);
    return it == index.end() ? nullptr : it->second;
}

}  // namespace ProjectFile
