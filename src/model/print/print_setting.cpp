#include "model/print/print_setting.h"

#include <QStringList>
#include <cmath>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/point/point.h"
#include "model/print/print_fields.h"
#include "settings/setting_file.h"

namespace {

const QString kSection = QStringLiteral("Print");

}  // namespace

tavPrintSetting::tavPrintSetting(const tavPrintSetting& other) { *this = other; }

tavPrintSetting& tavPrintSetting::operator=(const tavPrintSetting& other) {
    if (this == &other) return *this;
    ProjectType = other.ProjectType;
    Index = other.Index;
    dblXcenter = other.dblXcenter;
    dblYcenter = other.dblYcenter;
    IsMove = other.IsMove;
    Mashtab = other.Mashtab;
    Tiles = other.Tiles;
    Transparency = other.Transparency;
    IsPKK = other.IsPKK;
    IsToGray = other.IsToGray;
    IsDrawCircle = other.IsDrawCircle;
    IsTochkiName = other.IsTochkiName;
    IsTochkiAuto = other.IsTochkiAuto;
    IsObozn = other.IsObozn;
    // The record owns its styles: a copy has its own.
    StyleMain = std::make_shared<tavPrintStyle>(*other.StyleMain);
    StyleEtc = std::make_shared<tavPrintStyle>(*other.StyleEtc);
    Printer = other.Printer;
    Format = other.Format;
    PrintQuality = other.PrintQuality;
    Orientation = other.Orientation;
    margins_ = other.margins_;
    return *this;
}

void tavPrintSetting::SetDefaults() {
    if (Index == 255) {
        const double k = std::nearbyint(Servis::view().ViewScale * 1000.0);
        Mashtab = std::isfinite(k) && std::abs(k) < 2147483647.0 ? static_cast<qint32>(k) : 0;
    } else {
        Mashtab = Servis::DrawingDefaultScale(Index, 500);
    }
    Transparency = 204;
    IsDrawCircle = true;
    IsTochkiName = true;
    IsTochkiAuto = true;
    IsObozn = true;
    StyleMain = std::make_shared<tavPrintStyle>();
    StyleEtc = std::make_shared<tavPrintStyle>();
    Format = 9;
    PrintQuality = -3;
    Orientation = 1;
    margins_.fill(10);
}

void tavPrintSetting::Import(const QString& text) {
    if (text.isEmpty()) {
        SetDefaults();
        return;
    }
    const QStringList f = text.split(u'\t');
    using namespace PrintFields;
    ReadByte(f, 0, ProjectType);
    ReadByte(f, 1, Index);
    ReadDouble(f, 2, dblXcenter);
    ReadDouble(f, 3, dblYcenter);
    if (f.size() < 5) return;
    ReadLong(f, 4, Mashtab);
    ReadInt16(f, 5, Tiles);
    ReadByte(f, 6, Transparency);
    ReadFlag(f, 7, IsPKK);
    ReadFlag(f, 8, IsToGray);
    ReadFlag(f, 9, IsDrawCircle);
    ReadFlag(f, 10, IsTochkiName);
    ReadFlag(f, 11, IsTochkiAuto);
    ReadFlag(f, 12, IsObozn);
    if (f.size() > 13) StyleMain->Import(f[13]);
    if (f.size() > 14) StyleEtc->Import(f[14]);
    if (f.size() > 15) Printer = f[15];
    ReadInt16(f, 16, Format);
    ReadInt16(f, 17, PrintQuality);
    ReadInt16(f, 18, Orientation);
    for (int m = 0; m < 4; ++m) ReadDouble(f, 19 + m, margins_[m]);
    ReadFlag(f, 23, IsMove);
}

QString tavPrintSetting::Save() const {
    using PrintFields::NumberText;
    const QStringList f{QString::number(ProjectType),
                        QString::number(Index),
                        NumberText(dblXcenter),
                        NumberText(dblYcenter),
                        QString::number(Mashtab),
                        QString::number(Tiles),
                        QString::number(Transparency),
                        PrintFields::FlagText(IsPKK),
                        PrintFields::FlagText(IsToGray),
                        PrintFields::FlagText(IsDrawCircle),
                        PrintFields::FlagText(IsTochkiName),
                        PrintFields::FlagText(IsTochkiAuto),
                        PrintFields::FlagText(IsObozn),
                        StyleMain->Save(),
                        StyleEtc->Save(),
                        Printer,
                        QString::number(Format),
                        QString::number(PrintQuality),
                        QString::number(Orientation),
                        NumberText(margins_[0]),
                        NumberText(margins_[1]),
                        NumberText(margins_[2]),
                        NumberText(margins_[3]),
                        PrintFields::FlagText(IsMove)};
    return f.join(u'\t');
}

void tavPrintSetting::LoadDefault(quint8 IndexDefault) {
    Index = IndexDefault;
    ProjectType = Servis::project().bytProjectType;
    Import(tavXML::GetSettingXML(kSection, QStringLiteral("Setting") + Key(), QString()));
    IsMove = false;
}

void tavPrintSetting::SaveDefault() const {
    tavXML::SaveSettingXML(kSection, QStringLiteral("Setting") + Key(), Save());
}

QString tavPrintSetting::Key() const { return QString::number(ProjectType) + u'_' + QString::number(Index); }

double tavPrintSetting::Margin(quint8 index) const {
    if (index > 3) Servis::Raise(Err::OutOfRange);
    return margins_[index];
}

void tavPrintSetting::SetMargin(quint8 index, double value) {
    if (index > 3) Servis::Raise(Err::OutOfRange);
    margins_[index] = value;
}

std::shared_ptr<tavTochka> tavPrintSetting::Center() const {
    auto p = std::make_shared<tavTochka>();
    p->X = dblXcenter;
    p->Y = dblYcenter;
    return p;
}

void tavPrintSetting::SetCenter(const tavTochka& point) {
    dblXcenter = point.X;
    dblYcenter = point.Y;
    IsMove = true;
}
