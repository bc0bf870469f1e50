#include "settings/global/global_settings.h"

#include <QStringList>
#include <functional>
#include <map>
#include <variant>
#include <vector>

#include "common/engineers.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/setting_defaults.h"
#include "common/startup.h"
#include "common/state.h"
#include "common/text.h"
#include "model/records/client.h"
#include "model/records/records.h"
#include "platform/user_settings.h"
#include "settings/backups.h"
#include "settings/setting_file.h"
#include "settings/setting_report.h"
#include "settings/global/coord_slots.h"
#include "settings/global/settings_lists.h"

namespace tavXML {

namespace {

// The columns of the key table (store and mode), resolved where the table is expanded.
namespace keytable {
inline constexpr const char* NoR = nullptr;
inline constexpr const char* R = "";
enum Mode { Plain, Lines, CleanLine, Records, ReadOnly };
}  // namespace keytable

const QString kGlobal = QStringLiteral("Global");
const QChar kCR(Servis::kCR);
const QChar kTab(Servis::kTab);

// A value of the table's type as the settings file writes it.
QString ToText(bool v) { return Servis::BoolText(v); }
QString ToText(quint8 v) { return QString::number(v); }
QString ToText(qint16 v) { return QString::number(v); }
QString ToText(qint32 v) { return QString::number(v); }
QString ToText(double v) { return Servis::NumText(v); }
QString ToText(float v) { return Servis::NumText(Servis::SingleToDouble(v)); }
QString ToText(const QString& v) { return v; }

// A text converted to the table's type; raises 13 or 6 when it does not convert.
void FromText(const QString& t, bool& v) { v = Servis::ToBool(t); }
void FromText(const QString& t, quint8& v) { v = Servis::ToByte(t); }
void FromText(const QString& t, qint16& v) { v = Servis::ToInt16(t); }
void FromText(const QString& t, qint32& v) { v = Servis::ToInt32(t); }
void FromText(const QString& t, double& v) { v = Servis::StrToDbl(t); }
void FromText(const QString& t, float& v) { v = static_cast<float>(Servis::StrToDbl(t)); }
void FromText(const QString& t, QString& v) { v = t; }

QString Decoded(const QString& text, keytable::Mode mode) {
    if (mode == keytable::Lines) return Servis::DecodeCR(text);
    if (mode == keytable::Records) return Servis::DecodeRS(text);
    return text;
}

QString Encoded(const QString& text, keytable::Mode mode) {
    switch (mode) {
        case keytable::Lines: return Servis::EncodeCR(text, false);
        case keytable::CleanLine: return Servis::EncodeCR(text, true);
        case keytable::Records: return Servis::EncodeRS(text);
        default: return text;
    }
}

// The value an earlier key of Global holds as a Boolean; False when it is missing or unreadable.
bool EarlierFlag(const XmlNode& global, const char* key) {
    try {
        return GetAttr(global, QString::fromUtf8(key), false);
    } catch (const AppError&) {
        return false;
    }
}

QString FlagDefault(const XmlNode& global, const char* key) {
    return EarlierFlag(global, key) ? QStringLiteral("1") : QStringLiteral("0");
}

// Keys whose default is computed when the settings are read (before the per-user store is asked).
using DefaultRule = std::function<QString(const XmlNode& global)>;
const std::map<QString, DefaultRule>& ComputedDefaults() {
    static const std::map<QString, DefaultRule> rules = {
        {QStringLiteral("strCacheDir"),
         [](const XmlNode&) { return Servis::startup().TempFolder + QStringLiteral("Vemora/"); }},
        {QStringLiteral("intHeightKP"), [](const XmlNode&) { return ToText(Servis::settings().intHeightUch); }},
        {QStringLiteral("bytAllDistGP"), [](const XmlNode& g) { return FlagDefault(g, "blnAllDistGP"); }},
        {QStringLiteral("bytOkruglType"), [](const XmlNode& g) { return FlagDefault(g, "blnOkruglBank"); }},
        {QStringLiteral("bytActAgreementPerimetr"),
         [](const XmlNode& g) { return FlagDefault(g, "blnActAgreementPerimetr"); }},
        {QStringLiteral("bytCSVformat"), [](const XmlNode& g) { return FlagDefault(g, "blnTechnoCad"); }},
        {QStringLiteral("bytZoneToGKN"),
         [](const XmlNode& g) {
             quint8 kp = 1;
             try {
                 kp = Servis::ToByte(GetAttr(g, QStringLiteral("bytVersionSchemaKP"), QStringLiteral("1")));
             } catch (const AppError&) {
                 kp = 1;
             }
             if (kp == 0) kp = 1;
             return QString::number(kp - 1);
         }},
        {QStringLiteral("intPKKconvert"), [](const XmlNode&) { return ToText(Servis::settings().intPKKconvert); }},
        {QStringLiteral("strSKPformula2"), [](const XmlNode&) { return Servis::DefaultSKPformula2(); }},
        {QStringLiteral("strKodCredo"), [](const XmlNode&) { return Servis::DefaultKodCredo(); }},
        {QStringLiteral("strKatZemli"), [](const XmlNode&) { return Servis::DefaultKatZemli(); }},
        {QStringLiteral("strLimMinMax"), [](const XmlNode&) { return Servis::DefaultLimMinMax(); }},
        {QStringLiteral("strDocumentsT"), [](const XmlNode&) { return Servis::DefaultDocumentsT(); }},
    };
    return rules;
}

// The per-user store of the earlier versions, read through one opening for the whole load.
using LegacyStore = platform::SettingsReader;

QString LegacyValue(const LegacyStore& legacy, const QString& key, const QString& defaultValue) {
    return legacy.value(QStringLiteral("Settings"), key, defaultValue);
}

// The key table as data, one row a key in the table's order. Loading and saving walk the rows
// instead of each expanding into one function of some 160 steps, which took the sanitized build
// about a minute to compile.
using KeyMember = std::variant<bool SettingsGlobals::*, quint8 SettingsGlobals::*, qint16 SettingsGlobals::*,
                               qint32 SettingsGlobals::*, double SettingsGlobals::*, float SettingsGlobals::*,
                               QString SettingsGlobals::*>;
struct KeyRow {
    QString name;
    KeyMember member;
    QString defaultText;  // the table's default as the settings file writes it
    const char* store;
    keytable::Mode mode;
};

const std::vector<KeyRow>& KeyRows() {
    using namespace keytable;
    static const std::vector<KeyRow> rows = {
#define VEMORA_KEY_ROW(type, name, def, store, mode) \
    {QStringLiteral(#name), KeyMember(&SettingsGlobals::name), ToText(static_cast<type>(def)), store, mode},
        VEMORA_SETTINGS_KEYS(VEMORA_KEY_ROW)
#undef VEMORA_KEY_ROW
    };
    return rows;
}

// Reads one key into its setting; the setting keeps its value when the text does not convert.
template <class T>
void ReadKey(const XmlNode& global, const LegacyStore& legacy, const KeyRow& row, T& value) {
    QString def = row.defaultText;
    const auto& rules = ComputedDefaults();
    if (auto rule = rules.find(row.name); rule != rules.end()) def = rule->second(global);
    if (row.store) def = LegacyValue(legacy, *row.store ? QString::fromUtf8(row.store) : row.name, def);
    try {
        T next = value;
        FromText(Decoded(GetAttr(global, row.name, def), row.mode), next);
        value = next;
    } catch (const AppError&) {
        // an unreadable value leaves the setting as it was
    }
}

// Runs one step of the load; a failure of the step is passed over.
void Step(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError&) {
    }
}

XmlNode ReadGlobal(XmlDocument& doc) {
    platform::ChosenFileRefusal why;
    if (!ReadSettingDocument(doc, why)) return {};
    const XmlNode root = doc.documentElement();
    return root.isNull() ? XmlNode() : root.selectSingleNode(QStringLiteral("Setting/Global"));
}

// strSKPformulaValue from the earlier formula keys when it is empty.
void BuildFormulaValue(SettingsGlobals& g) {
    if (!g.strSKPformulaValue.isEmpty()) return;
    const QString value = Servis::NumText(g.dblSKPuch);
    g.strSKPformulaValue = g.strSKPformula + kTab + value + QStringLiteral("\r\n") + g.strSKPformula2 + kTab + value;
    if (g.bytSKPIsNom2 == 1) g.strSKPformula = g.strSKPformula2;
}

void LoadEngineers(SettingsGlobals& g, const LegacyStore& store) {
    if (!g.strKI.isEmpty()) {
        quint8 last = 0;
        Servis::KIListFromString(g.strKI, last);
        return;
    }
    Servis::KIArrays& ki = g.KI;
    auto legacy = [&store](const char* key, const QString& def = QString()) {
        return LegacyValue(store, QString::fromUtf8(key), def);
    };
    ki.strKIfam[0] = legacy("strKIfam", QStringLiteral("Иванов"));
    ki.strKIimya[0] = legacy("strKIimya", QStringLiteral("Иван"));
    ki.strKIotch[0] = legacy("strKIotch", QStringLiteral("Иванович"));
    ki.strKIdolj[0] = legacy("strKIdolj");
    ki.strKIattestat[0] = legacy("strKIattestat");
    ki.strKItelefon[0] = legacy("strKItelefon");
    ki.strKIadresa[0] = legacy("strKIadresa");
    ki.strKIooo[0] = legacy("strKIooo");
    ki.strKIemail[0].clear();
    ki.strKIadresMP[0] = ki.strKIadresa[0];
}

void LoadInstruments(SettingsGlobals& g, const LegacyStore& legacy) {
    if (!g.strKIpribors.isEmpty()) return;
    g.strKIpribors =
        QStringList{LegacyValue(legacy, QStringLiteral("strKIpribor"), QStringLiteral("SOKKIA SET630RK")),
                    LegacyValue(legacy, QStringLiteral("strKIsertifikat"),
                                QStringLiteral("№ в государственном реестре средств измерений 39435-08")),
                    LegacyValue(legacy, QStringLiteral("strKIpoverka"),
                                QStringLiteral("Свидетельство о поверке № ___, выдано ___.___.______г., "
                                               "действительно до ___.___.____г.")),
                    QStringLiteral("ю"), QStringLiteral("от 30.12.2008г. действительно до 01.01.2014г.")}
            .join(kTab);
}

void SplitKodCredo(SettingsGlobals& g) {
    g.strKodCredo.replace(QStringLiteral("50:30:00"), g.strKNdefault);
    g.arrKodCredo = Servis::StringToArray2D(g.strKodCredo, QString(kCR), QString(kTab));
}

// Industrial land carries the category code "003003000000" since the classifier changed:
// a user's table with another code on such a row is mended in the text and the table.
void SplitKatZemli(SettingsGlobals& g) {
    g.arrKatZemli = Servis::StringToArray2D(g.strKatZemli, QString(kCR), QString(kTab));
    if (g.strKatZemli == Servis::DefaultKatZemli()) return;
    const QString industrial = QStringLiteral("промышл");
    const QString code = QStringLiteral("003003000000");
    qsizetype p = 0;  // a 0-based search position
    for (qsizetype r = 0; r < g.arrKatZemli.Rows(); ++r) {
        if (!g.arrKatZemli.At(r, 0).contains(industrial) || g.arrKatZemli.At(r, 4) == code) continue;
        const qsizetype found = g.strKatZemli.indexOf(industrial, p);
        if (found >= 0) {
            p = found + 1;
            const QString old = g.arrKatZemli.At(r, 4);
            const qsizetype at = old.isEmpty() ? -1 : g.strKatZemli.indexOf(old, found);
            if (at >= 0) g.strKatZemli.replace(at, old.size(), code);
        }
        g.arrKatZemli(r, 4) = code;
    }
}

void LoadAddresses(SettingsGlobals& g, const XmlNode& global, const LegacyStore& legacy) {
    if (!g.strAdresT2.isEmpty()) return;
    const QString old = Servis::DecodeCR(
        GetAttr(global, QStringLiteral("strAdresT"), LegacyValue(legacy, QStringLiteral("AdresT"), Servis::DefaultAdresT())));
    QStringList records;
    for (const QString& line : old.split(kCR)) {
        if (line.isEmpty()) continue;
        tavAddress address;
        address.Note = line;
        records << address.Save();
    }
    g.strAdresT2 = records.join(kCR);
}

void LoadCustomers(SettingsGlobals& g) {
    if (!g.strClientsT.isEmpty()) return;
    const QString zakazchiki = QStringLiteral("Zakazchiki");
    g.strClientsT = Servis::DecodeCR(GetSettingXML(zakazchiki, QStringLiteral("strClientsT")));
    if (!g.strClientsT.isEmpty()) return;
    const QString old =
        Servis::DecodeCR(GetSettingXML(zakazchiki, QStringLiteral("strZakazchiki"), Servis::DefaultZakazchiki()));
    QStringList records;
    for (const QString& line : old.split(kCR)) {
        if (line.isEmpty()) continue;
        try {
            tavClient client;
            client.ImportOld(line);
            records << client.Save();
        } catch (const AppError&) {
            // a line that cannot be read is left out
        }
    }
    g.strClientsT = records.join(kCR);
}

// The catalogue of boundary marks moves from its earlier layout (strKatalog2) to strKatalog3.
void ConvertKatalog() {
    const QString mz = QStringLiteral("MZ");
    if (!Servis::DecodeCR(GetSettingXML(mz, QStringLiteral("strKatalog3"))).isEmpty()) return;
    const QString old = Servis::DecodeCR(GetSettingXML(mz, QStringLiteral("strKatalog2")));
    if (old.isEmpty()) return;
    QStringList rows;
    for (const QString& line : old.split(kCR)) {
        const QStringList c = line.split(kTab);
        if (c.size() < 6 || c[2].isEmpty()) continue;
        rows << QStringList{c[0], c[1], c[2], c[3], c[4], QString(), QString(), QString(), c[5]}.join(kTab);
    }
    SaveSettingXML(mz, QStringLiteral("strKatalog3"), Servis::EncodeCR(rows.join(kCR), false));
}

template <class T>
void ReadUpdateKey(const QString& key, T& value) {
    try {
        FromText(GetSettingXML(QStringLiteral("Update"), key, QStringLiteral("0")), value);
    } catch (const AppError&) {
    }
}

}  // namespace

QString LegacyStoreAppName() { return QStringLiteral("Вемора 2"); }

void LoadSettings() {
    using namespace keytable;
    // The writes of the load (earlier forms converted) make one message; none when the user has
    // just been told that the file cannot be written and chose to keep it.
    const bool writable = CheckSettingRootName();
    SettingWriteReport report(writable ? SettingWriteReport::Mode::Show : SettingWriteReport::Mode::Quiet);
    SettingsGlobals& g = Servis::settings();
    XmlDocument doc;
    XmlNode global;
    Step([&] { global = ReadGlobal(doc); });
    const LegacyStore legacy(LegacyStoreAppName());

    for (const KeyRow& row : KeyRows())
        Step([&] {
            std::visit([&](auto member) { ReadKey(global, legacy, row, g.*member); }, row.member);
        });

    // Values out of their meaningful range.
    if (g.bytOkruglType > 2) g.bytOkruglType = 2;
    double stored = 1;
    if (!Servis::TryStrToDbl(GetAttr(global, QStringLiteral("koefInterface"), QStringLiteral("1")), stored) ||
        !(g.koefInterface >= 1.0f && g.koefInterface <= 2.0f))
        g.koefInterface = 1.0f;
    Step([] { Servis::SetAutoSaveTimer(false); });

    Step([&] { BuildFormulaValue(g); });
    Step([&] { LoadEngineers(g, legacy); });
    Step([&] { LoadInstruments(g, legacy); });
    Step([&] { SplitKodCredo(g); });
    Step([&] { SplitKatZemli(g); });
    Step([&] { LoadAddresses(g, global, legacy); });
    Step([&] { LoadCustomers(g); });
    Step(ConvertKatalog);
    Step(LoadCoordSystems);
    Step(Servis::ImportOldTransKoor);
    Step(LoadWMSsettings);
    ReadUpdateKey(QStringLiteral("lngUpdateLast"), g.lngUpdateLast);
    ReadUpdateKey(QStringLiteral("bytUpdateType"), g.bytUpdateType);
    ReadUpdateKey(QStringLiteral("lngUpdateLastFindUchet"), g.lngUpdateLastFindUchet);
    Step([] { settingsLists().collFindUchetAll = LoadFindUchetList(QStringLiteral("FindUchetAll")); });
    Step([] { settingsLists().collArchiveProjects = LoadFindUchetList(QStringLiteral("ArchiveProjects")); });
}

void SaveSettings() {
    using namespace keytable;
    const SettingsGlobals& g = Servis::settings();
    // A failed backup and a failed save make one message.
    SettingWriteReport report;
    try {
        XmlDocument doc;
        if (!LoadSettingFile(doc)) return;
        const XmlNode global = GetOrAddSection(GetSettingRoot(doc), kGlobal);
        // Values written in another form than the variable holds.
        const std::map<QString, QString> written = {
            {QStringLiteral("intACad"), ToText(g.intACad == -1 ? qint16(0) : g.intACad)},
            {QStringLiteral("strKI"), Servis::KIListToString(-1)},
        };
        for (const KeyRow& row : KeyRows()) {
            if (row.mode == ReadOnly) continue;
            const auto over = written.find(row.name);
            const QString text = over != written.end()
                                     ? over->second
                                     : std::visit([&](auto member) { return ToText(g.*member); }, row.member);
            Step([&] { SetAttrRaw(global, row.name, Encoded(text, row.mode)); });
        }
        BackupSettings(global);
        SaveSettingFile(doc);
    } catch (const AppError& e) {
        // the file keeps its earlier content
        ReportSettingWriteFailure(QStringLiteral("Не удаётся записать файл ") + SettingFilePath() + QStringLiteral(": ") +
                                  e.description() + QStringLiteral(".\r\nИзменения настроек не сохранены."));
    }
}

}  // namespace tavXML
