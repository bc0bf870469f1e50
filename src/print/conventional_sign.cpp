#include "print/conventional_sign.h"

#include <array>

#include "common/predicates.h"
#include "model/documents/doc_selectors.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"

namespace {

constexpr qint32 kBlack = 0, kRed = 255, kGreen = 65280, kBlue = 16711680, kWhite = 16777215;
constexpr qint32 Rgb(int r, int g, int b) { return r + g * 256 + b * 65536; }

// Where a designation sign's sample comes from.
enum class Sample { None, FirstFormed, FirstSpecified, FirstCeasing, FirstPart, FirstExisting, TempNumber, Fixed };

// One kind code. A text, colour or style given for a technical plan or for complex works
// replaces the general one in that project type (a technical plan first); -1 and nullptr: none.
struct SignRow {
    qint32 kind;
    qint32 type;
    qint32 outside;
    qint32 inside;
    float radius;
    float width;
    qint32 style;
    qint32 styleWorks;
    qint32 outsideWorks;
    Sample sample;
    const char16_t* text;
    const char16_t* textPlan;
    const char16_t* textWorks;
};

constexpr const char16_t* kPointCertain =
    u"характерная точка границы, сведения о которой позволяют однозначно определить её положение на местности";
constexpr const char16_t* kPointCertainPlan =
    u"характерная точка контура здания, сооружения, объекта незавершенного строительства";
constexpr const char16_t* kPointCertainWorks = u"характерная точка границы земельного участка";
constexpr const char16_t* kPointUncertain =
    u"характерная точка границы, сведения о которой не позволяют однозначно определить её положение на местности";
constexpr const char16_t* kPointUncertainPlan = u"характерная точка пересечения с контурами иных объектов недвижимости";
constexpr const char16_t* kExistingWorks = u"существующая часть границы земельного участка";
constexpr const char16_t* kParcel = u"обозначение земельного участка";

constexpr float kW = 0.2f;  // the line width of every sign but one, mm

// clang-format off
constexpr std::array<SignRow, 30> kSigns{{
    // kind  type outside inside radius width style works-style works-colour sample
    {1,    1, kBlack, kBlack, 0.75f, kW, 0, -1, -1, Sample::None, kPointCertain, kPointCertainPlan, kPointCertainWorks},
    {2000, 1, kBlack, kBlack, 0.5f,  kW, 0, -1, -1, Sample::None, kPointCertain, kPointCertainPlan, kPointCertainWorks},
    {2,    1, kBlack, kWhite, 0.75f, kW, 0, -1, -1, Sample::None, kPointUncertain, kPointUncertainPlan, nullptr},
    {2900, 1, kBlack, kWhite, 0.5f,  kW, 0, -1, -1, Sample::None, kPointUncertain, kPointUncertainPlan, nullptr},
    {3, 2, kRed, 0, 0, kW, 0, -1, -1, Sample::None,
     u"вновь образованная часть границы, сведения о которой достаточны для определения ее местоположения", nullptr,
     u"вновь образованная или уточненная часть границы земельного участка"},
    {4, 2, kBlack, 0, 0, kW, 0, -1, -1, Sample::None,
     u"существующая часть границы, имеющиеся в ЕГРН сведения о которой достаточны для определения ее "
     u"местоположения", nullptr, kExistingWorks},
    {6, 2, kBlack, 0, 0, kW, 1, 0, -1, Sample::None,
     u"существующая часть границы, имеющиеся в ЕГРН сведения о которой недостаточны для определения её "
     u"местоположения", nullptr, kExistingWorks},
    {1500, 2, kGreen, 0, 0, kW, 0, -1, -1, Sample::None, u"граница кадастрового деления", nullptr, nullptr},
    {2100, 2, kRed, 0, 0, kW, 0, -1, -1, Sample::None,
     u"часть контура образованного проекцией вновь образованного наземного конструктивного элемента здания, "
     u"сооружения, объекта незавершенного строительства", nullptr, nullptr},
    {2200, 2, kBlack, 0, 0, kW, 0, -1, -1, Sample::None,
     u"часть контура образованного проекцией существующего наземного конструктивного элемента здания, "
     u"сооружения, объекта незавершенного строительства", nullptr, nullptr},
    {2300, 2, kRed, 0, 0, kW, 4, -1, -1, Sample::None,
     u"часть контура образованного проекцией вновь образованного подземного конструктивного элемента здания, "
     u"сооружения, объекта незавершенного строительства", nullptr, nullptr},
    {2400, 2, kBlack, 0, 0, kW, 4, -1, -1, Sample::None,
     u"часть контура образованного проекцией существующего подземного конструктивного элемента здания, "
     u"сооружения, объекта незавершенного строительства", nullptr, nullptr},
    {2500, 2, kRed, 0, 0, kW, 3, -1, -1, Sample::None,
     u"часть контура образованного проекцией вновь образованного надземного конструктивного элемента здания, "
     u"сооружения, объекта незавершенного строительства", nullptr, nullptr},
    {2600, 2, kBlue, 0, 0, kW, 3, -1, kBlack, Sample::None,
     u"часть контура образованного проекцией существующего надземного конструктивного элемента здания, "
     u"сооружения, объекта незавершенного строительства", nullptr, nullptr},
    {2700, 2, kRed, 0, 0, kW, 1, -1, -1, Sample::None, u"вновь образованная часть здания, сооружения", nullptr,
     nullptr},
    {2800, 2, kBlack, 0, 0, kW, 1, -1, -1, Sample::None, u"существующая часть здания, сооружения", nullptr, nullptr},
    {5100, 3, Rgb(92, 155, 55), Rgb(150, 214, 127), 0, kW, 0, -1, -1, Sample::None,
     u"зона с особыми условиями использования территорий", nullptr, nullptr},
    {5200, 3, Rgb(145, 95, 174), Rgb(185, 161, 209), 0, kW, 0, -1, -1, Sample::None, u"территориальная зона",
     nullptr, nullptr},
    {600, 4, 0, 0, 0, kW, 0, -1, -1, Sample::FirstFormed, kParcel, nullptr, nullptr},
    {700, 4, 0, 0, 0, kW, 0, -1, -1, Sample::FirstSpecified, kParcel, nullptr, nullptr},
    {800, 4, 0, 0, 0, kW, 0, -1, -1, Sample::FirstCeasing,
     u"обозначение исходного и прекращающего существование земельного участка", nullptr, nullptr},
    {900, 4, 0, 0, 0, kW, 0, -1, -1, Sample::FirstPart, u"обозначение части земельного участка", nullptr, nullptr},
    {3000, 4, 0, 0, 0, kW, 0, -1, -1, Sample::Fixed,
     u"обозначение здания, сооружения, объекта незавершенного строительства, которому ранее присвоен "
     u"государственный учетный номер, но в ЕГРН сведения отсутствуют", nullptr, nullptr},
    {3100, 4, 0, 0, 0, kW, 0, -1, -1, Sample::FirstExisting,
     u"обозначение здания, сооружения, объекта незавершенного строительства, сведения о котором внесены в ЕГРН",
     nullptr, nullptr},
    {3200, 4, 0, 0, 0, kW, 0, -1, -1, Sample::TempNumber, u"обозначение контура", nullptr, nullptr},
    {10000, 10, 0, 0, 0, 0.5f, 0, -1, -1, Sample::None,
     u"направления геодезических построений при создании съемочного обоснования", nullptr, nullptr},
    {10100, 10, 0, 0, 0, kW, 0, -1, -1, Sample::None,
     u"направления геодезических построений при определении координат характерных точек границ земельного "
     u"участка", u"направления геодезических построений при определении координат характерных точек", nullptr},
    {10200, 10, 0, 0, 0, kW, 0, -1, -1, Sample::None, u"пункт государственной геодезической сети", nullptr, nullptr},
    {10300, 10, 0, 0, 0, kW, 0, -1, -1, Sample::None, u"пункт опорной межевой сети", nullptr, nullptr},
    {10400, 10, 0, 0, 0, kW, 0, -1, -1, Sample::None, u"точка съемочного обоснования", nullptr, nullptr},
}};
// clang-format on

// The designation of a contour of the current document, as a drawing sheet writes it.
QString Designation(const std::shared_ptr<tavPolygon>& contour) { return Servis::OboznOrEmpty(contour.get(), false, true); }

QString SampleText(Sample sample) {
    switch (sample) {
    case Sample::FirstFormed: return Designation(Servis::FirstObrPolygon());
    case Sample::FirstSpecified: return Designation(Servis::FirstUtochnPolygon());
    case Sample::FirstCeasing: return Designation(Servis::FirstUtrPolygon());
    case Sample::FirstPart: return Designation(Servis::FirstDocChast());
    case Sample::FirstExisting: return Designation(Servis::FirstOKSPolygon(false));
    case Sample::TempNumber: {
        const auto building = Servis::GetFirstOKS(false);
        return building ? building->TempNumberKonturOnly.str() : QString();
    }
    case Sample::Fixed: return QStringLiteral(":ОН1");
    case Sample::None: break;
    }
    return QString();
}

}  // namespace

void tavUZ::SetUZ(qint32 Kind) {
    intKind = Kind;
    sngLineWidth = kW;
    const SignRow* row = nullptr;
    for (const SignRow& r : kSigns)
        if (r.kind == Kind) row = &r;
    if (!row) {
        bytType = kGeodetic;  // no text and no sample
        return;
    }
    const bool plan = Servis::IsTP(), works = Servis::IsKKR();
    bytType = row->type;
    lngOutsideColor = works && row->outsideWorks >= 0 ? row->outsideWorks : row->outside;
    lngInsideColor = row->inside;
    sngRadius = row->radius;
    sngLineWidth = row->width;
    lineDrawStyle = works && row->styleWorks >= 0 ? row->styleWorks : row->style;
    const char16_t* text = plan && row->textPlan ? row->textPlan : (works && row->textWorks ? row->textWorks : row->text);
    strText = QString::fromUtf16(text);
    strTitleText = SampleText(row->sample);
    IsTextOld = row->sample == Sample::FirstCeasing;
}
