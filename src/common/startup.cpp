#include "common/startup.h"

#include <unistd.h>

#include <QLocale>

#include "common/numbers.h"
#include "common/state.h"
#include "platform/environment.h"
#include "platform/ui.h"

namespace Servis {
namespace {

ProgramFinder& finder() {
    static ProgramFinder f = DefaultProgramFinder();
    return f;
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
    const QString work = platform::userWorkFolder();
    s.WorkFolder = (work.isEmpty() ? s.TempFolder + QStringLiteral("Vemora-") + QString::number(::getuid()) : work) + u'/';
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

ProgramFinder DefaultProgramFinder() {
    // Drawings are made by the program's own DXF layer, which speaks for the AutoCAD kind;
    // text documents by its own OpenDocument layer, which speaks for the OpenOffice kind.
    return [](int index, bool isCad) { return isCad ? index == 0 : index == 2; };
}

void SetProgramFinder(ProgramFinder f) { finder() = f ? std::move(f) : DefaultProgramFinder(); }

void SetScreenHeightSource(std::function<int()> source) {
    screenHeight() = source ? std::move(source) : [] { return platform::screenHeightPx(); };
}

bool FindProgram(int index, bool isCad, QString& status) {
    static const char* const cad[] = {"Поиск AutoCAD... ", "Поиск ZWCAD... ",   "Поиск Bricscad... ",
                                      "Поиск GstarCAD... ", "Поиск nanoCAD... ", "Поиск ZWCAD+... "};
    static const char* const office[] = {"Поиск MicroSoft Excel... ", "Поиск SoftMaker PlanMaker... ",
                                         "Поиск OpenOffice Calc... "};
    if (isCad && index >= 0 && index < 6) status += QString::fromUtf8(cad[index]);
    else if (!isCad && index >= 0 && index < 3) status += QString::fromUtf8(office[index]);
    bool found = false;
    try {
        found = finder()(index, isCad);
    } catch (...) {
        found = false;
    }
    appendLine(status, found ? QStringLiteral("найдено.") : QStringLiteral("не найдено."));
    return found;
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
    for (int i = 0; i <= 5; ++i) {
        if (FindProgram(i, true, status)) {
            g.intACad = static_cast<qint16>(i);
            cadFound = true;
            break;
        }
    }
    if (!cadFound) {
        appendLine(status, QStringLiteral("Программа для формирования графической части не найдена!"));
        ++missing;
    }
    appendLine(status, QStringLiteral("Поиск программ для формирования текстовой части..."));
    bool officeFound = false;
    for (int i = 0; i <= 2; ++i) {
        if (FindProgram(i, false, status)) {
            g.intOffice = static_cast<qint16>(i);
            officeFound = true;
            break;
        }
    }
    if (!officeFound) {
        appendLine(status, QStringLiteral("Программа для формирования текстовой части не найдена!"));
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
    status += missing > 0 ? QStringLiteral("Необходимо установить недостающие программы!")
                          : QStringLiteral("Программы найдены. Добро пожаловать в Вемора!");
}

}  // namespace Servis
