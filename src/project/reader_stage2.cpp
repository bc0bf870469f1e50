// The reader's second stage: the held values and the objects of the first stage applied to a new
// project in a fixed order with the version migrations; and the reader's entry points.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unordered_map>

#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/registry_codes.h"
#include "common/text.h"
#include "project/migrations.h"
#include "project/project_defaults.h"
#include "project/project_reader.h"
#include "project/reader_internal.h"
#include "model/records/ish_punkt.h"
#include "settings/global/coord_slots.h"
#include "model/records/coordination.h"
#include "model/print/drawing_scales.h"
#include "model/model_support.h"
#include "model/buildings/flat.h"
#include "model/records/record_lists.h"
#include "model/records/record_pass.h"
#include "platform/chosen_file.h"
#include "platform/codec.h"
#include "platform/heap.h"
#include "platform/memory_room.h"
#include "settings/xsd_dictionaries.h"

namespace ProjectFile {

namespace {

// A drawing scale of the older index form. An index outside its list gives no scale (0) rather
// than refusing the whole file: the engineer chooses the scale again in the drawing dialog.
qint32 OldScale(qint32 (*convert)(quint8), qint64 index) {
    if (index < 0 || index > 255) return 0;
    try {
        return convert(static_cast<quint8>(index));
    } catch (const AppError&) {
        return 0;
    }
}

void ApplyPositional(Stage1& s, Servis::Project& p, Servis::ViewTransform& view) {
    p.bytZemli = static_cast<quint8>(s.oldLandCategory);
    p.lngAcadMashtab = OldScale(Servis::MashtabFromIndex, s.oldScaleIndex);
    p.lngAcadMashtabGP = p.lngAcadMashtabRasp = p.lngAcadMashtabPM = Servis::MashtabFromIndex2(0);
    p.lngAcadMashtabPlan = 100;
    view.ViewScale = s.oldView.ViewScale;
    view.ViewScreenX0 = s.oldView.ViewScreenX0;
    view.ViewScreenY0 = s.oldView.ViewScreenY0;
    view.ViewWorldX0 = 0;
    view.ViewWorldY0 = 0;
    p.intMashtab = s.oldMashtabStep;
    if (s.oldFirstIsPolAll && !s.polygons.isEmpty()) {
        p.PolAll = s.polygons.Item(1);
        s.polygons.Remove(1);
    }
    if (s.oldNextIsPolAc && !s.polygons.isEmpty()) {
        p.PolAc = s.polygons.Item(1);
        s.polygons.Remove(1);
    }
    p.collPolygons = s.polygons;
}

// The drawing scales: the denominators of current files, the index form of files before 365.
void ApplyDrawingScales(const HeldValues& h, qint32 V, Servis::Project& p) {
    if (V >= 365) {
        p.lngAcadMashtab = static_cast<qint32>(h.Int(34));
        p.lngAcadMashtabGP = static_cast<qint32>(h.Int(35));
        p.lngAcadMashtabRasp = static_cast<qint32>(h.Int(36));
        p.lngAcadMashtabPM = static_cast<qint32>(h.Int(37));
    } else {
        p.lngAcadMashtab = OldScale(Servis::MashtabFromIndex, h.Int(9));
        p.lngAcadMashtabGP = OldScale(Servis::MashtabFromIndex2, h.Int(22));
        p.lngAcadMashtabRasp = OldScale(Servis::MashtabFromIndex3, h.Int(23));
        p.lngAcadMashtabPM = OldScale(Servis::MashtabFromIndex4, h.Int(31));
    }
    p.lngAcadMashtabPlan = V >= 31203 ? static_cast<qint32>(h.Int(50)) : 100;
}

// The land category's coordinate system (settings' table) for boundary plans of old files; a
// category without one keeps the project's default.
void SystemByCategory(Servis::Project& p) {
    if (const QString system = Servis::CoordSystemByCategory(); !system.trimmed().isEmpty()) p.strCoordSystemProject = system;
}

// Runs a step that reads records from the value of a tag; a record that does not read fails the
// file, naming the tag and the line of its value.
template <class F>
void FromTag(const Stage1& s, int tag, F&& step) {
    try {
        step();
    } catch (const AppError& e) {
        const auto it = s.valueLines.find(tag);
        const qsizetype line = it == s.valueLines.end() ? -1 : it->second;
        Servis::Raise(Err::TypeMismatch, QStringLiteral("строка %1: тег %2: %3").arg(line + 1).arg(tag).arg(e.description()));
    }
}

// Registry areas of multi-contour parcels (tag 30): rows of name, TAB, area.
void ApplyRegistryAreas(const QString& text, const PolygonList& polygons) {
    if (text.isEmpty()) return;
    for (const QString& row : text.split(u'\r')) {
        const QString name = row.section(u'\t', 0, 0);
        double area = 0;
        if (name.isEmpty() || !Servis::TryStrToDbl(row.section(u'\t', 1, 1), area) || area <= 0) continue;
        for (const auto& pol : polygons)
            if (Servis::TextBeforeBracket(pol->NameMK()).compare(name, Qt::CaseInsensitive) == 0) pol->AreaInGKN = area;
    }
}

// The premises and parking spaces, each entry read through its records. Files whose object kind
// is premises (101 = 4) and that fill tag 110 carry one premises in the older tags 108 to 122; it
// replaces tag 124 whatever the version.
void ApplyPremises(const Stage1& s, Servis::Project& p) {
    const HeldValues& h = s.held;
    if (!h.Text(110).isEmpty() && h.Int(101) == 4) {
        FromTag(s, 110, [&] {
            tavFlat flat;
            flat.strLevelsFlat = h.Text(108);
            flat.strAssignation_Code_Flat = h.Text(110);
            flat.dblAreaFlat = h.Num(111);
            flat.strMethodFlat = h.Text(112);
            flat.strKNflat = h.Text(113);
            flat.strOldNumbersFlat = h.Text(114);
            flat.strCad_Number_Prev_Flat = h.Text(116);
            flat.bytFlatOKS = static_cast<quint8>(h.Int(117));
            flat.strKNflatOKS = h.Text(118);
            flat.strOldNumbersFlatOKS = h.Text(119);
            flat.strSubsFlat = h.Text(122);
            p.strFlatsProject = Servis::PassFlats(flat.Save());
        });
    } else {
        FromTag(s, 124, [&] { p.strFlatsProject = Servis::PassFlats(h.Text(124)); });
        FromTag(s, 126, [&] { p.strMMProject = Servis::PassFlats(h.Text(126), true); });
    }
}

// The project's land use: the record of tag 127 in files from 40001; before, its fields under
// their own tags (190, 25, 191; 177 to 179 from 394, else the row of the limit-size table named
// by tag 14; the document under 169), the utilization row one lower in files of 369 and earlier.
void ApplyLandUse(const Stage1& s, Servis::Project& p) {
    const HeldValues& h = s.held;
    const qint32 V = s.version;
    tavLandUse& l = *p.objLandUse;
    if (V >= 40001) {
        if (!h.Text(127).isEmpty()) FromTag(s, 127, [&] { l.Import(h.Text(127)); });
        return;
    }
    if (V >= 370) {
        l.bytUtilizationAllowedUse = static_cast<quint8>(h.Int(190));
        l.intUtilization = static_cast<qint16>(h.Int(25));
        l.strAllowedUse = h.Text(191);
    } else {
        FromTag(s, 25, [&] { l.intUtilization = Servis::ToInt16(static_cast<double>(h.Int(25) + 1)); });
    }
    if (V < 394) {
        Servis::SetLandUseFromTable(static_cast<qint16>(h.Int(14)), nullptr);
    } else {
        l.strIspolz = h.Text(177);
        l.lngMin_Area = static_cast<qint32>(h.Int(178));
        l.lngMax_Area = static_cast<qint32>(h.Int(179));
    }
    if (model_detail::IsTextFilled(h.Text(169)))
        FromTag(s, 169, [&] {
            auto d = std::make_shared<tavDocument>();
            d->Import(h.Text(169));
            l.objDocument = d;
        });
}

// Technical-plan files before 40001: tree levels and the project-level data moved to a building.
void MigrateOldTechnicalPlan(const Stage1& s, qint32 V, Servis::Project& p) {
    const HeldValues& h = s.held;
    PolygonList& list = p.collPolygons;
    if (V < 395) {
        const bool keepDocOKS = !h.Flag(107);
        for (qsizetype k = 2; k <= list.Count(); ++k) {
            tavPolygon& pol = *list.Item(k);
            if (!(keepDocOKS && pol.ToDoc && pol.IsOKS())) pol.TreeLevel = 1;
        }
    }
    const bool premisesPlan = Servis::IsTPPomeshenieOrMM();
    if (!((!h.Text(122).isEmpty() && V < 395) || !premisesPlan)) return;
    std::shared_ptr<tavPolygon> target;
    for (const auto& pol : list)
        if (pol->ToDoc && pol->IsOKS(false, false)) {
            target = pol;
            break;
        }
    if (!target)
        for (const auto& pol : list)
            if (pol->IsOKS(false, false)) {
                target = pol;
                break;
            }
    if (!target) {
        target = std::make_shared<tavPolygon>();
        target->SetTipPod(40);
        target->SetVirtualCoordinats(false, false);
        qint32 j = 1;
        target->GetFreeName(j, QString(), QString(), false, &list);
        list.Add(target, target->Name);
    }
    if (V < 395) FromTag(s, 122, [&] { target->Subs = Servis::PassSubs(h.Text(122)); });
    if (!premisesPlan && !Servis::IsTPENK() && (!p.strFlatsProject.isEmpty() || !p.strMMProject.isEmpty())) {
        target->Flats = p.strFlatsProject;
        target->MM = p.strMMProject;
        p.strFlatsProject.clear();
        p.strMMProject.clear();
    }
    target->DiagramTP = p.strDiagramTP;
    target->SchemeGeodesicTP = p.strSchemeGeodesicTP;
    target->SchemeDispositionTP = p.strSchemeDispositionTP;
    p.strDiagramTP.clear();
    p.strSchemeGeodesicTP.clear();
    p.strSchemeDispositionTP.clear();
}

// Applying the held values, in the order in which the migrations depend on each other.
void ApplyAttributes(Stage1& s, Servis::Project& p) {
    const HeldValues& h = s.held;
    const qint32 V = s.version;

    // Sections.
    if (const QString pm = RazdelPMFromFile(h.Text(27), V); !pm.isEmpty()) p.strRazdelPM = pm;
    if (const QString tp = RazdelTPFromFile(h.Text(106), V); !tp.isEmpty()) p.strRazdelTP = tp;
    if (const QString kp = RazdelKPFromFile(h.Text(158), V); !kp.isEmpty()) p.strRazdelKP = kp;

    ApplyLandUse(s, p);
    QString oldSourcePoints;
    if (V >= 370) {
        oldSourcePoints = h.Text(17);
        if (V >= 40102) p.strNameDogovor = h.Text(246);
        // blnToDeclaration came with 396 and changed meaning for map-plans with 3103.
        p.strDocuments = h.Text(104);
        if (V < 396) p.strDocuments = SetDocumentsToDeclaration(p.strDocuments, false);
        else if (h.Int(100) == 3 && V < 3103) p.strDocuments = SetDocumentsToDeclaration(p.strDocuments, true);
        // An empty or absent address is a new one.
        p.objAddress = std::make_shared<tavAddress>();
        if (!h.Text(1).isEmpty()) FromTag(s, 1, [&] { p.objAddress->Import(h.Text(1)); });
        p.bytProjectType = static_cast<quint8>(h.Int(100));
        // Boundary plans of files before 394 take the coordinate system from the land category
        // when they stored none.
        if (p.bytProjectType != 0 || V >= 394 || !h.Text(103).isEmpty()) p.strCoordSystemProject = h.Text(103);
        else SystemByCategory(p);
    } else {
        oldSourcePoints = OldSourcePointsFrom369(h.Text(17));
        p.objAddress->Note = h.Text(1);
        if (!h.Text(18).isEmpty()) p.strClients = ConvertOldClients(h.Text(18), h.Text(32), h.Text(33));
        p.bytProjectType = 0;
        SystemByCategory(p);
    }
    ApplyRegistryAreas(h.Text(30), s.polygons);
    if (V < 385 && p.bytProjectType != 1) FromTag(s, 20, [&] { p.strDocuments = Servis::ConvertOldDocuments(h.Text(20)); });
    if (!oldSourcePoints.isEmpty()) {
        if (V < 31104) oldSourcePoints = OldSourcePointsAddFields(oldSourcePoints);
        FromTag(s, 17, [&] { p.objIshPunkty->LoadFromOldFormat(oldSourcePoints); });
    } else {
        FromTag(s, 244, [&] { p.objIshPunkty->Import(h.Text(244)); });
    }
    if (V < 40100 && p.bytProjectType == 2 && !h.Text(105).isEmpty())
        FromTag(s, 105, [&] { p.strDocuments = Servis::ConvertOldDocuments(h.Text(105)); });
    ApplyPremises(s, p);
    p.bytObjectKP = ObjectKPFromFile(h.Int(151), V);
    if (const QString purpose = h.Text(153); !purpose.isEmpty())
        p.bytVisitPurpose = purpose.size() > 3 ? Servis::KPPurposeByCode(purpose) : Servis::ToByte(purpose);
    p.strCoordinations = V < 399 ? Servis::ConvertOldCoordinations(h.Text(157)) : h.Text(157);
    if (!h.Text(192).isEmpty()) p.strCharacteristicsUch = h.Text(192);
    for (int k = 0; k < 4; ++k)
        if (!h.Text(193 + k).isEmpty()) p.strCharacteristicsOKS[k] = h.Text(193 + k);
    p.strPZKKR = {};
    if (const QString kkr = h.Text(221); !kkr.isEmpty()) {
        const QStringList parts = kkr.split(u'|');
        for (qsizetype k = 0; k < qMin<qsizetype>(parts.size(), 10); ++k) p.strPZKKR[k] = parts[k];
    }
    p.objTiles->Import(h.Text(213));
    p.objTiles->ResetShown();
    if (s.printView) p.objPrintView = s.printView;
    FromTag(s, 243, [&] { p.objPrintView->ImportSettings(h.Text(243)); });
}

}  // namespace

void ApplyStage2(Stage1& s, Servis::Project& p, Servis::ViewTransform& view) {
    if (!s.tagged) {
        ApplyPositional(s, p, view);
        return;
    }
    const HeldValues& h = s.held;
    const qint32 V = s.version;
    FileState state{p, view};
    for (const TagDef& d : TagTable())
        if (d.set && V >= d.minVersion) d.set(state, h.Get(d.tag));
    ApplyDrawingScales(h, V, p);
    if (s.polAll) p.PolAll = s.polAll;
    if (s.polAc) p.PolAc = s.polAc;
    p.PolENK = s.polENK;
    ApplyAttributes(s, p);
    p.collPolygons = s.polygons;
    p.collSmegniki = s.smegniki;
    if (s.newParcel) {
        // The new parcel of an older file takes its kind by the work kind and the first free
        // designation of that kind ("ЗУ1"); its entry in the list follows its new name.
        s.newParcel->SetTipPodNewUch();
        qint32 j = 1;
        s.newParcel->GetFreeName(j, QString(), QString(), true, &p.collPolygons);
    }
    if (p.bytProjectType == 1 && V < 40001) MigrateOldTechnicalPlan(s, V, p);
}

QStringList SplitFileLines(const QByteArray& bytes) {
    QStringList lines = platform::fromCp1251(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

namespace {
bool& ExtentFromContoursFlag() {
    static bool flag = false;
    return flag;
}
}  // namespace

bool ExtentFromContours() { return ExtentFromContoursFlag(); }

QString WrongEncoding(QByteArrayView bytes) {
    const QString lead = QStringLiteral("Выбранный файл не в кодировке файлов проекта (Windows-1251): похоже, он сохранён в ");
    if (bytes.startsWith("\xEF\xBB\xBF")) return lead + QStringLiteral("UTF-8");
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return lead + QStringLiteral("UTF-16");
    // Every byte above ASCII in a well-formed UTF-8 sequence, and at least one such sequence: text
    // in Windows-1251 (a Cyrillic letter is one byte from 0xC0 on) is never that.
    qsizetype sequences = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar c = uchar(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const int more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
        if (more < 0) return {};
        for (int k = 1; k <= more; ++k)
            if (i + k >= bytes.size() || (uchar(bytes[i + k]) & 0xC0) != 0x80) return {};
        ++sequences;
        i += 1 + more;
    }
    return sequences > 0 ? lead + QStringLiteral("UTF-8") : QString();
}

namespace {
// The model of a project takes about four times its file's bytes, with what the window shows of
// it (a file of 356 MB and 274,000 contours: the program's peak while it opened, its bytes, lists
// and map included, 1.72 GB, its hold afterwards 1.43 GB).
constexpr qint64 kModelPerFileByte = 4;

// ParseProject on bytes whose lines are counted already (-1: counted here).
bool Parse(const QByteArray& bytes, qsizetype lineCount, QString* error, bool* cut) {
    try {
        if (const QString wrong = WrongEncoding(bytes); !wrong.isEmpty()) Servis::Raise(Err::TypeMismatch, wrong);
        CheckStructure(Servis::LineCursor(bytes, Servis::LineCodec::Cp1251, 0, lineCount));
    } catch (const AppError& e) {
        if (error) *error = e.description();
        return false;
    }
    // A project that would not fit beside what the process holds (the project open now stays
    // until the new one is read) is refused before its first object is made; the refusal, and
    // memory run short while it is read, reach the caller as they are.
    platform::RefuseWhenShort(kTooLarge, ModelBytes(bytes.size()), platform::MemoryRoom(), platform::kMemoryShortError);
    platform::HeapReserve heap(std::size_t(bytes.size()) * kModelPerFileByte);
    try {
        Stage1 s;
        {
            Servis::LineCursor lines(bytes, Servis::LineCodec::Cp1251, 0, lineCount);
            ReadStage1(lines, s);
        }
        const auto& sink = Servis::startup().StatusTextSink;
        if (sink) sink(QStringLiteral("Файл проекта импортирован"));
        auto next = NewProject(Servis::project());
        next->strInitDir = Servis::project().strInitDir;
        next->strFileTitle = Servis::project().strFileTitle;
        Servis::Project& p = *next;
        Servis::ViewTransform view = Servis::view();
        // The model's rules read the open project; the new one stands in while it is filled and
        // the old one goes back when anything fails.
        auto previous = Servis::SwapProject(std::move(next));
        try {
            ApplyStage2(s, p, view);
            BuildCoordObjects(p);
            // The classifier tables of the project just read: they depend on its type, kind of
            // works and zone flag (made whole before they take the place of the tables in use).
            tavXSD::LoadDictionaries(tavXSD::kCurrent, tavXSD::kCurrent, tavXSD::kCurrent);
        } catch (...) {
            // Memory run out among the last steps too leaves the open project as it was.
            Servis::SwapProject(std::move(previous));
            throw;
        }
        Servis::view() = view;
        ExtentFromContoursFlag() = !s.tagged || s.version < 3103;
        if (cut) *cut = s.cut;
        if (sink) sink(s.cut ? kCutFile : QStringLiteral("Файл проекта загружен корректно"));
        return true;
    } catch (const AppError& e) {
        if (e.number() == platform::kMemoryShortError) throw;
        if (error) *error = e.description();
        return false;
    }
}
}  // namespace

qint64 ModelBytes(qint64 fileBytes) { return fileBytes * kModelPerFileByte; }

bool ParseProject(const QByteArray& bytes, QString* error, bool* cut) { return Parse(bytes, -1, error, cut); }

bool ParseProject(const QStringList& lines, QString* error, bool* cut) {
    // The file's bytes again: the lines joined as the file held them.
    QByteArray bytes;
    for (const QString& l : lines) {
        platform::appendCp1251(bytes, l);
        bytes += "\r\n";
    }
    return ParseProject(bytes, error, cut);
}

bool ReadProjectFile(const QString& path, QString* error) {
    auto fail = [error](const QString& text) {
        if (error) *error = text;
        return false;
    };
    // The file's bytes and the model read from them beside the project open now: a file that
    // would not fit is refused before it is read (one past any project's size is told as such).
    const qint64 size = QFileInfo(path).size();
    if (const QString shortfall = platform::MemoryShortfall(kTooLarge, size + ModelBytes(size), platform::MemoryRoom());
        size <= kMostBytes && !shortfall.isEmpty())
        return fail(shortfall);
    platform::ChosenFileRefusal why;
    const QByteArray bytes = platform::ReadChosenFile(path, kMostBytes, why);
    if (why.kind == platform::ChosenFileRefusal::TooLarge || why.kind == platform::ChosenFileRefusal::NotAFile)
        return fail(QStringLiteral("Файл ") + QDir::toNativeSeparators(path) + QStringLiteral(" не прочитан: ") +
                    platform::ChosenFileText(why, kMostBytes));
    if (why) return fail(QStringLiteral("Выбранный файл не содержит данных (пуст)"));
    const qsizetype count = Servis::LineCursor(bytes, Servis::LineCodec::Cp1251).Count();
    if (count == 0) return fail(QStringLiteral("Выбранный файл не содержит данных (пуст)"));
    if (count == 1) return fail(QStringLiteral("Выбранный файл не содержит данных"));
    if (const QString wrong = WrongEncoding(bytes); !wrong.isEmpty()) return fail(wrong);
    try {
        if (!Parse(bytes, count, nullptr, nullptr)) return fail(kDamaged);
    } catch (const AppError& e) {
        if (e.number() != platform::kMemoryShortError) throw;
        return fail(e.description());
    }
    Servis::Project& p = Servis::project();
    p.strInitDir = QFileInfo(path).absoluteFilePath();
    p.strFileTitle = QFileInfo(path).fileName().chopped(qMin<qsizetype>(4, QFileInfo(path).fileName().size()));
    p.boolSaveZapros = false;
    return true;
}

}  // namespace ProjectFile
