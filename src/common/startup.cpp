#include "common/startup.h"

#include <unistd.h>

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include "common/numbers.h"
#include "common/state.h"
#include "platform/environment.h"
#include "platform/ui.h"

namespace Servis {
namespace {

ProgramFinder& finder() {
    static ProgramFinder f = &platform::findExecutable;
    return f;
}

WindowCheck& windowCheck() {
    static WindowCheck f = &OfficeShowsWindows;
    return f;
}

// The full path of the first executable of the program the finder knows; empty when none.
QString FoundExecutable(const ExportProgram& program) {
    for (const QString& exe : program.executables) {
        QString path;
        try {
            path = finder()(exe);
        } catch (...) {
            path.clear();
        }
        if (!path.isEmpty()) return path;
    }
    return QString();
}

bool ShowsWindows(const QString& executable) {
    try {
        return windowCheck()(executable);
    } catch (...) {
        return false;
    }
}

std::function<int()>& screenHeight() {
    static std::function<int()> f = [] { return platform::screenHeightPx(); };
    return f;
}

void appendLine(QString& status, const QString& line) { status += line + QStringLiteral("\r\n"); }

}  // namespace

void InitGlobals() {
    Startup& s = startup();
    // The program writes numbers the way a Russian system does, whatever the machine's locale.
    QString oneOne = QLocale(QLocale::Russian, QLocale::Russia).toString(1.1);
    s.DecimalSeparator = oneOne.size() >= 2 ? oneOne.mid(1, 1) : QStringLiteral(",");
    s.VersionText = GetVersion(false);
    QString temp = platform::tempFolder();
    s.TempFolder = temp + u'/';
    // The work folder holds request packages and copies with personal data: the user's own.
    // None at all is no reason to use a folder another user may hold: it stays empty, and what
    // needs it refuses to work without it.
    const QString work = platform::userWorkFolder();
    s.WorkFolder = work.isEmpty() ? QString() : work + u'/';
    s.ComputerName = platform::hostName();
}

QString GetVersion(int major, int minor, int revision, bool withPoints) {
    QString t = QString::number(major);
    if (withPoints) t += u'.';
    t += QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
    if (withPoints) t += u'.';
    t += QStringLiteral("%1").arg(revision, 2, 10, QLatin1Char('0'));
    return t;
}

QString GetVersion(bool withPoints) { return GetVersion(kVersionMajor, kVersionMinor, kVersionRevision, withPoints); }

QString NewGUID() { return platform::newGuid(); }

void SetAutoSaveTimer(bool off) {
    Startup& s = startup();
    bool on = !off && settings().lngAutoSave != 0;
    if (on) s.AutoSaveCounter = 0;
    s.TimerAutoSaveEnabled = on;
    if (s.TimerAutoSaveSwitch) s.TimerAutoSaveSwitch(on);
}

bool IsInternetConnected(QString& kind, bool showMessage) {
    kind.clear();
    bool online = platform::isNetworkReachable(&kind);
    if (!online && showMessage) platform::MsgBox(QStringLiteral("Отсутствует интернет-соединение"), platform::vbOKOnly);
    return online;
}

bool IsInternetConnected(bool showMessage) {
    QString kind;
    return IsInternetConnected(kind, showMessage);
}

qint16 GetCadVersionYear(const QString& versionText) {
    if (versionText.size() < 4) return 0;
    QString head = versionText.left(4);
    for (QChar c : head)
        if (c < u'0' || c > u'9') return 0;
    qint16 year = static_cast<qint16>(head.toInt());
    if (year > 2018) startup().blnNewCadVersion = true;
    return year;
}

bool IsCadVersion2010(const QString& versionText) { return GetCadVersionYear(versionText) >= 2010; }

QList<ExportProgram> CadPrograms() {
    QList<ExportProgram> list;
    // The settings may name the CAD program's start command; its first word is the program.
    const QString named = settings().strCadNoHardware.trimmed();
    if (!named.isEmpty()) {
        const QString exe = named.startsWith(u'"') ? named.mid(1).section(u'"', 0, 0) : named.section(u' ', 0, 0);
        if (!exe.isEmpty()) list.append({QFileInfo(exe).fileName(), {exe}});
    }
    list.append({QStringLiteral("LibreCAD"), {QStringLiteral("librecad")}});
    list.append({QStringLiteral("QCAD"), {QStringLiteral("qcad"), QStringLiteral("qcad-bin")}});
    return list;
}

QList<ExportProgram> OfficePrograms() {
    return {{QStringLiteral("LibreOffice"), {QStringLiteral("libreoffice"), QStringLiteral("soffice")}}};
}

void SetProgramFinder(ProgramFinder f) { finder() = f ? std::move(f) : ProgramFinder(&platform::findExecutable); }

bool OfficeShowsWindows(const QString& executable) {
    // The suite's program folder: the one the found command leads to through its links.
    const QString real = QFileInfo(executable).canonicalFilePath();
    if (real.isEmpty()) return false;
    const QDir folder = QFileInfo(real).absoluteDir();
    return !folder.entryList({QStringLiteral("libvclplug_*")}, QDir::Files).isEmpty();
}

void SetWindowCheck(WindowCheck check) { windowCheck() = check ? std::move(check) : WindowCheck(&OfficeShowsWindows); }

void SetScreenHeightSource(std::function<int()> source) {
    screenHeight() = source ? std::move(source) : [] { return platform::screenHeightPx(); };
}

bool FindProgram(int index, bool isCad, QString& status) {
    const QList<ExportProgram> programs = isCad ? CadPrograms() : OfficePrograms();
    if (index < 0 || index >= programs.size()) return false;
    const ExportProgram& program = programs[index];
    status += QStringLiteral("Поиск ") + program.name + QStringLiteral("... ");
    const QString path = FoundExecutable(program);
    if (path.isEmpty()) {
        appendLine(status, QStringLiteral("не найдено."));
        return false;
    }
    // An office suite built without windows converts documents but shows none.
    if (!isCad && !ShowsWindows(path)) {
        appendLine(status, QStringLiteral("найдено (%1), но без окон: показать документ не может.").arg(path));
        return false;
    }
    appendLine(status, QStringLiteral("найдено (%1).").arg(path));
    return true;
}

float InterfaceFactorForScreen(int heightPx) {
    float k = static_cast<float>((static_cast<double>(heightPx) / 720.0 - 1.0) / 2.0 + 1.0);
    if (1.1f > k) k = 1.0f;
    else if (k > 2.0f) k = 2.0f;
    return k;
}

void FirstStartFindPrograms(QString& status) {
    SettingsGlobals& g = settings();
    status = QStringLiteral("Обнаружен первый запуск Вемора. Будет выполнен поиск программ для экспорта.\r\n"
                            "Поиск программ для формирования графической части...\r\n");
    int missing = 0;
    bool cadFound = false;
    for (int i = 0; i < CadPrograms().size() && !cadFound; ++i) cadFound = FindProgram(i, true, status);
    // Drawings are made by the program's own DXF writer whichever CAD program opens them.
    g.intACad = 0;
    if (!cadFound) {
        QStringList names;
        for (const ExportProgram& p : CadPrograms()) names << p.name;
        appendLine(status, QStringLiteral("Не найдена программа для просмотра чертежей DXF (") +
                               names.join(QStringLiteral(", ")) + QStringLiteral(")."));
        ++missing;
    }
    appendLine(status, QStringLiteral("Поиск программ для формирования текстовой части..."));
    bool officeFound = false;
    for (int i = 0; i < OfficePrograms().size() && !officeFound; ++i) officeFound = FindProgram(i, false, status);
    // The documents are written for the suite whenever one is installed, one without windows too.
    const QList<ExportProgram> suites = OfficePrograms();
    if (std::any_of(suites.cbegin(), suites.cend(), [](const ExportProgram& p) { return !FoundExecutable(p).isEmpty(); }))
        g.intOffice = 2;
    if (!officeFound) {
        appendLine(status, QStringLiteral("Не найдена программа для просмотра текстовых частей и ведомостей "
                                          "(LibreOffice)."));
        ++missing;
    }
    int h = 0;
    try {
        h = screenHeight()();
    } catch (...) {
        h = 0;
    }
    g.koefInterface = InterfaceFactorForScreen(h);
    if (g.koefInterface > 1.0f) {
        g.koefInterface = static_cast<float>(RoundBySetting(SingleToDouble(g.koefInterface), 2));
        appendLine(status, QStringLiteral("Обнаружен экран высокого разрешения. Коэффициент увеличения интерфейса "
                                          "установлен = ") +
                               NumText(SingleToDouble(g.koefInterface)) +
                               QStringLiteral(". Изменить коэффицент можно в настройках программы, на вкладке 'Прочее'"));
    }
    appendLine(status, QStringLiteral("Чертежи DXF и документы OpenDocument программа создаёт сама; найденные программы "
                                      "нужны, чтобы их открыть."));
    // Nothing the program makes needs a missing viewer: the closing line says so.
    status += missing > 0 ? QStringLiteral("Вемора готова к работе. Чтобы открывать созданные чертежи и документы, "
                                           "установите недостающую программу.")
                          : QStringLiteral("Программы найдены. Добро пожаловать в Вемора!");
}

bool OpenWrittenFile(const QString& path) {
    if (platform::openInViewer(path)) return true;
    static const QStringList office = {QStringLiteral("ods"),  QStringLiteral("odt"), QStringLiteral("fods"),
                                       QStringLiteral("fodt"), QStringLiteral("xls"), QStringLiteral("xlsx"),
                                       QStringLiteral("doc"),  QStringLiteral("docx")};
    const QString extension = QFileInfo(path).suffix().toLower();
    const bool document = office.contains(extension);
    QList<ExportProgram> programs;
    if (document) programs = OfficePrograms();
    else if (extension == QStringLiteral("dxf")) programs = CadPrograms();
    const QString file = QFileInfo(path).absoluteFilePath();
    for (const ExportProgram& program : programs) {
        const QString found = FoundExecutable(program);
        if (found.isEmpty() || (document && !ShowsWindows(found))) continue;
        if (platform::startProgram(found, {file})) return true;
    }
    return false;
}

bool ShowOrSay(const QString& pathOrUrl, const QString& said) {
    // The programs found at first start open files only, never an address.
    const bool file = QUrl::fromUserInput(pathOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile).isLocalFile();
    if (file ? OpenWrittenFile(pathOrUrl) : platform::openInViewer(pathOrUrl)) return true;
    platform::MsgBox(said + (file ? QStringLiteral("\nНе найдена программа для его просмотра.")
                                  : QStringLiteral("\nНе найдена программа для открытия адреса.")),
                     platform::vbOKOnly);
    return false;
}

}  // namespace Servis
