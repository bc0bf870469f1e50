#include "online/find_uchet_tracking.h"

#include <QDate>
#include <QStringList>
#include <algorithm>

#include "common/cadastral_numbers.h"
#include "common/dates.h"
#include "common/engineers.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/settings_globals.h"
#include "common/startup.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/records/address.h"
#include "model/documents/doc_contours.h"
#include "model/documents/doc_selectors.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "online/rosreestr.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "settings/global/coord_slots.h"
#include "settings/global/find_uchet.h"
#include "settings/global/settings_lists.h"
#include "settings/setting_file.h"

namespace {

const QString kNoData = QStringLiteral("Данные не найдены");
// Half the side of the square asked about an entry's centre, in degrees (about 0.1 m).
constexpr double kCentreHalfSide = 1e-6;

online::TrackingClientMaker& TrackingMakerHook() {
    static online::TrackingClientMaker maker;
    return maker;
}

online::TrackingReachability& TrackingReachabilityHook() {
    static online::TrackingReachability hook;
    return hook;
}

// The tracking kinds of parcels and buildings are the map's own: their numbers become the map's
// identifiers. Other objects (zones, boundaries) are asked by their number as it stands.
QString MapId(const QString& kn, qint32 kind) {
    QString id = kn.trimmed();
    if (kind == 1 || kind == 5) {
        id.remove(u' ');
        id = Servis::KNToPKKId(id);
    }
    return id;
}

QString Today() { return Servis::StoredDateText(QDate::currentDate()); }

// Puts the entry into the list under its project file, a listed one replaced in its place.
void PutInPlace(tavXML::FindUchetList& list, const std::shared_ptr<tavFindUchet>& entry) {
    const qsizetype at = list.IndexOfKey(entry->ProjectFile);
    if (at != 0) list.Remove(at);
    if (at != 0 && at <= list.Count())
        list.AddBefore(entry, at, entry->ProjectFile);
    else
        list.Add(entry, entry->ProjectFile);
}

// False when the project is listed and the user does not agree to replace it.
bool MayReplace(const tavXML::FindUchetList& list, const QString& projectFile, const QString& question) {
    return !list.Exists(projectFile) ||
           platform::MsgBox(question, platform::vbYesNo + platform::vbQuestion) == platform::vbYes;
}

// The fields every entry takes from the open project.
void FillFromProject(tavFindUchet& entry, const QString& number) {
    const Servis::Project& p = Servis::project();
    // A project never saved is known by its title.
    entry.ProjectFile = p.strInitDir.isEmpty() ? p.strFileTitle : p.strInitDir;
    entry.ProjectType = QString::number(p.bytProjectType);
    entry.VidRabot = QString::number(p.bytVidRabot);
    entry.ObjectType = QString::number(p.bytProjectType == 3 ? p.bytObjectKP : p.bytCodeTypeTP);
    entry.KN = number.trimmed();
    entry.DateStart = Today();
    entry.Address = p.objAddress ? p.objAddress->StringToTxt(true, true, true, true) : QString();
    entry.KI = Servis::KIShortName(Servis::CurrentKIIndex());
}

}  // namespace

namespace online {

TrackingClient::TrackingClient() = default;
TrackingClient::~TrackingClient() = default;

tavRosreestr& TrackingClient::Map() {
    if (!map_) map_ = NewRosreestr();
    map_->IsNoMsg = IsNoMsg;
    return *map_;
}

std::optional<QString> TrackingClient::ByNumber(const QString& kn, qint32 kind) {
    if (tavRosreestr::PkkUrlSetting().isEmpty()) return std::nullopt;
    tavRosreestr& client = Map();
    std::shared_ptr<tavPolygon> found;
    qint32 errors = 0;
    const bool known = client.GetAttributesFromPKK(MapId(kn, kind), found, errors, kind);
    if (errors > 0 || client.blnCancel) return std::nullopt;
    return known && found ? tavRosreestr::StatusText(*found) : kNoData;
}

std::optional<QString> TrackingClient::ByCentre(double latitude, double longitude, qint32 kind) {
    if (tavRosreestr::PkkUrlSetting().isEmpty()) return std::nullopt;
    tavRosreestr& client = Map();
    qint32 errors = 0;
    OrderedCollection<QString> numbers;
    QString polygon, joined;
    const bool read = client.GetKNfromCoordinates(latitude - kCentreHalfSide, longitude - kCentreHalfSide, kind, errors,
                                                   numbers, latitude + kCentreHalfSide, longitude + kCentreHalfSide,
                                                   nullptr, 0, false, polygon, joined, false);
    if (!read || errors > 0) return std::nullopt;
    QStringList sorted(numbers.values().begin(), numbers.values().end());
    std::sort(sorted.begin(), sorted.end());
    return sorted.isEmpty() ? kNoData : sorted.join(u'\r');
}

std::unique_ptr<TrackingClient> NewTrackingClient() {
    return TrackingMakerHook() ? TrackingMakerHook()() : std::make_unique<TrackingClient>();
}

TrackingClientMaker SetTrackingClientMaker(TrackingClientMaker maker) {
    TrackingClientMaker before = std::move(TrackingMakerHook());
    TrackingMakerHook() = std::move(maker);
    return before;
}

TrackingReachability SetTrackingReachability(TrackingReachability reachability) {
    TrackingReachability before = std::move(TrackingReachabilityHook());
    TrackingReachabilityHook() = std::move(reachability);
    return before;
}

bool TrackingReachable() {
    const TrackingReachability& hook = TrackingReachabilityHook();
    return hook ? hook() : Servis::IsInternetConnected(false);
}

void TrackExportedProject(bool addToTracking, bool portal) {
    auto& lists = tavXML::settingsLists();
    if (addToTracking && Servis::CanFindUchet()) {
        if (Servis::AddFindUchet(true))
            tavXML::FindUchetToXML(QStringLiteral("FindUchetAll"), lists.collFindUchetAll, true);
        else
            platform::MsgBox(portal ? QStringLiteral("Сервер ПКК не отвечает.\rНе удалось отправить добавить проект в "
                                                     "список отслеживания.")
                                    : QStringLiteral("Сервер ПКК не отвечает.\rНе удалось добавить проект в список "
                                                     "отслеживания."),
                             platform::vbOKOnly);
    }
    if (!portal && Servis::settings().blnSaveProjectToArchive && Servis::AddFindUchetToArchive(true))
        tavXML::FindUchetToXML(QStringLiteral("ArchiveProjects"), lists.collArchiveProjects, true);
}

}  // namespace online

namespace FindUchet {

bool Add(const std::shared_ptr<tavFindUchet>& entry, const std::shared_ptr<tavPolygon>& contour, const QString& number,
         qint32 kind, bool save) {
    FillFromProject(*entry, number);
    entry->PKKtype = QString::number(kind);
    entry->Type = QStringLiteral("0");
    entry->Xcenter.clear();
    entry->Ycenter.clear();
    if (contour) {
        contour->KalkMaxMin(true);
        if (const auto label = contour->Label1()) {
            double x = label->X, y = label->Y;
            try {
                tavCoordinatesConvert::LocalToWGS(x, y);
                entry->Xcenter = Servis::NumText(x);
                entry->Ycenter = Servis::NumText(y);
            } catch (const AppError&) {
                // A centre that does not convert: the entry is asked by its number alone.
            }
        }
    }
    auto& list = tavXML::settingsLists().collFindUchetAll;
    if (save && !MayReplace(list, entry->ProjectFile, QStringLiteral("Проект уже есть в списке отслеживания. Заменить его?")))
        return false;

    // The first answer: what later checks compare theirs with.
    entry->Response.clear();
    entry->ResponseLast.clear();
    entry->DateLastChange.clear();
    bool serverOk = false;
    const auto client = online::NewTrackingClient();
    UpdateInfo(*entry, *client, serverOk);
    entry->DateLastChange.clear();
    entry->ResponseLast.clear();
    if (!serverOk) return false;
    if (save) PutInPlace(list, entry);
    return true;
}

bool AddToArchive(const std::shared_ptr<tavFindUchet>& entry, const QString& number, bool save) {
    FillFromProject(*entry, number);
    entry->Type = QStringLiteral("1");
    entry->DateXML = Today();
    if (!save) return true;
    auto& list = tavXML::settingsLists().collArchiveProjects;
    if (!MayReplace(list, entry->ProjectFile, QStringLiteral("Проект уже есть в архиве. Заменить его?"))) return false;
    PutInPlace(list, entry);
    return true;
}

bool UpdateInfo(tavFindUchet& entry, online::TrackingClient& client, bool& serverOk) {
    serverOk = true;
    if (!entry.DateLastChange.trimmed().isEmpty()) return false;
    const qint32 kind = entry.PKKtype.trimmed().toInt();
    std::optional<QString> answer;
    double latitude = 0, longitude = 0;
    if (!entry.KN.trimmed().isEmpty()) {
        answer = client.ByNumber(entry.KN.trimmed(), kind);
    } else if (Servis::TryStrToDbl(entry.Xcenter, latitude) && Servis::TryStrToDbl(entry.Ycenter, longitude) &&
               !entry.Xcenter.trimmed().isEmpty() && !entry.Ycenter.trimmed().isEmpty()) {
        answer = client.ByCentre(latitude, longitude, kind);
    } else {
        return false;  // neither a number nor a centre: nothing to ask
    }
    entry.DateLastCheck = Today();
    if (!answer) {
        serverOk = false;
        return false;
    }
    if (*answer == entry.Response) return false;
    entry.ResponseLast = entry.Response;
    entry.Response = *answer;
    entry.DateLastChange = Today();
    return true;
}

}  // namespace FindUchet

namespace Servis {

FindUchetState& findUchet() {
    static FindUchetState state;
    return state;
}

bool CanFindUchet() {
    if (IsAktObsled()) return false;
    if (IsKP()) return !(IsKPZone() && IsKPNotObr());
    return !(IsTPChasti() || IsTPPomeshenieOrMM() || IsChastiOnly());
}

std::shared_ptr<tavPolygon> GetFindUchetPolygon(QString& number, qint32& kind) {
    PolygonsSort(true);
    const Project& p = project();
    switch (p.bytProjectType) {
    case 0:
    case 2:
    case 4: {
        kind = 1;
        VedMP::CollectDocContours(false, false);
        if (p.bytProjectType == 4) BuildOKSColl(true, true, false, false);
        if (auto formed = FirstObrPolygon()) return formed;
        if (auto specified = FirstUtochnPolygon()) {
            number = specified->OboznT(true, false, false);
            return specified;
        }
        return nullptr;
    }
    case 1: {
        kind = 5;
        BuildOKSColl(true, true, false, false);
        const auto& blocks = project().collOKS;
        if (!blocks || blocks->isEmpty()) return nullptr;
        auto first = blocks->Item(1)->FirstPolygon;
        if (first && !IsTPPostanovka()) number = first->ChKN;
        return first;
    }
    case 3: {
        if (p.bytObjectKP == 0)
            kind = 10;
        else if (p.bytObjectKP == 1)
            kind = 6;
        else if (!IsKPZone())
            kind = 7;
        else if (kind <= 0)
            return nullptr;
        VedMP::CollectDocContours(false, false);
        auto first = GetFirstKPContour();
        if (first && IsKPNotObr()) number = first->AccountNumber;
        return first;
    }
    default: return nullptr;
    }
}

void UpdateFindUchetAll() {
    FindUchetState& state = findUchet();
    state.blnFindUchetRunning = true;
    bool changed = false;
    qint32 successes = 0, failures = 0;
    auto& list = tavXML::settingsLists().collFindUchetAll;
    const auto client = online::NewTrackingClient();
    client->IsNoMsg = true;
    const auto status = [](const QString& text) {
        if (startup().StatusTextSink) startup().StatusTextSink(text);
    };
    // The entries of this run: an entry removed meanwhile is still checked, never a list changed under the loop.
    const QList<std::shared_ptr<tavFindUchet>> entries = list.values();
    for (const auto& entry : entries) {
        status(QStringLiteral("Отслеживание кадастрового учёта. Проект: ") + entry->ProjectFile);
        if (startup().DoEventsHook) startup().DoEventsHook();
        if (!state.blnFindUchetRunning) continue;
        bool serverOk = false;
        if (FindUchet::UpdateInfo(*entry, *client, serverOk)) changed = true;
        if (serverOk)
            ++successes;
        else
            ++failures;
        if ((failures > 4 && successes == 0) || (failures > 10 && successes < 2)) break;
    }
    state.blnFindUchetRunning = false;
    settings().lngUpdateLastFindUchet = TodaySerial();
    tavXML::SaveSettingXML(QStringLiteral("Update"), QStringLiteral("lngUpdateLastFindUchet"),
                           QString::number(settings().lngUpdateLastFindUchet));
    if (changed) {
        tavXML::FindUchetToXML(QStringLiteral("FindUchetAll"), list, true);
        if (state.ShowFindUchetPanel) state.ShowFindUchetPanel();
    }
    if (!list.isEmpty())
        status(QStringLiteral("Окончена проверка кадастрового учёта. ") +
               (changed ? QStringLiteral("Найдены обновления.") : QStringLiteral("Обновления не найдены")));
}

std::shared_ptr<tavFindUchet> AddFindUchet(bool save) {
    if (!CanFindUchet()) return nullptr;
    if (!online::TrackingReachable()) {
        platform::MsgBox(QStringLiteral("Отсутствует интернет-соединение"), platform::vbOKOnly);
        return nullptr;
    }
    // The map's transformation (the web layers' slot), asked for when it is missing.
    try {
        LoadWGSConvert(0, false);
    } catch (const AppError&) {
        // Unusable parameters: the check below asks for them.
    }
    if (!tavCoordinatesConvert::CheckWGSParams(true, true)) return nullptr;
    QString number;
    qint32 kind = 0;
    auto contour = GetFindUchetPolygon(number, kind);
    if (!contour) return nullptr;
    if (contour->IsMK() && contour->IsUch(false) && contour->VneshKonturs && !contour->VneshKonturs->isEmpty())
        contour = contour->VneshKonturs->Item(1);
    auto entry = std::make_shared<tavFindUchet>();
    return FindUchet::Add(entry, contour, number, kind, save) ? entry : nullptr;
}

std::shared_ptr<tavFindUchet> AddFindUchetToArchive(bool save) {
    QString number;
    qint32 kind = 0;
    GetFindUchetPolygon(number, kind);
    auto entry = std::make_shared<tavFindUchet>();
    return FindUchet::AddToArchive(entry, number, save) ? entry : nullptr;
}

}  // namespace Servis
