#include "controls/user_controls.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QRegularExpression>
#include <cmath>

#include "common/error.h"
#include "common/startup.h"
#include "platform/printers.h"
#include "platform/ui.h"

namespace {

constexpr int kFileBuffer = 260;         // longest default name of a single-file dialog
constexpr int kMultiFileBuffer = 9999;   // of a multi-selection open dialog

QColor toQColor(qint32 value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

qint32 fromQColor(const QColor& c) { return c.red() + c.green() * 256 + c.blue() * 65536; }

}  // namespace

void UserControls::setFontSize(qint16 New_FontSize) { fontSize_ = New_FontSize > 1000 ? qint16(1000) : New_FontSize; }

QStringList UserControls::QtFilters(const QString& filter) {
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1].trimmed();
        if (pattern.isEmpty()) continue;
        QStringList patterns = pattern.split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        QString description = parts[i];
        description.remove(trailingPatterns);
        description = description.trimmed();
        const QString list = patterns.join(u' ');
        out.append(description.isEmpty() ? list : description + QStringLiteral(" (") + list + u')');
    }
    return out;
}

void UserControls::cancelled() const {
    if (CancelError) Servis::Raise(Err::Cancel, QStringLiteral("Cancel was selected."));
}

void UserControls::takeFiles(const QStringList& files) {
    cFileName = std::make_shared<OrderedCollection<QString>>();
    cFileTitle = std::make_shared<OrderedCollection<QString>>();
    for (const QString& f : files) {
        cFileName->Add(f);
        cFileTitle->Add(QFileInfo(f).fileName());
    }
}

platform::FileDialogRequest UserControls::fileRequest(bool multiSelect, const QString& defaultSuffix) const {
    // The name must fit the dialog's buffer: a longer one is refused before the dialog.
    if (DefaultFilename.size() > (multiSelect ? kMultiFileBuffer : kFileBuffer)) Servis::Raise(Err::InvalidCall);
    platform::FileDialogRequest r;
    r.title = DialogTitle;
    r.initialDir = InitialDir;
    r.defaultName = DefaultFilename;
    r.filters = QtFilters(Filter);
    r.filterIndex = FilterIndex;
    r.multiSelect = multiSelect;
    r.defaultSuffix = defaultSuffix;
    return r;
}

void UserControls::ShowPageSetup(qintptr lngContainerHwnd) {
    Q_UNUSED(lngContainerHwnd);
    const auto& p = platform::printer();
    platform::PageSetupChoice start;
    start.DeviceName = p.DeviceName;
    const QSize paper = platform::PaperSizeOfCode(p.PaperSize);
    start.PaperMillimetres = paper.isEmpty() ? QSizeF(210, 297) : QSizeF(paper) / 10.0;
    if (p.Orientation == 2) start.PaperMillimetres.transpose();
    start.Orientation = p.Orientation;
    if (!platform::printers().PageSetupDialog(start)) cancelled();
}

void UserControls::ShowPrinter(qintptr lngContainerHwnd) {
    Q_UNUSED(lngContainerHwnd);
    const auto& p = platform::printer();
    platform::PrintChoice start = platform::PrintChoiceOfPrinter();
    start.SetupOnly = true;
    const std::optional<platform::PrintChoice> chosen = platform::printers().PrintDialog(start);
    if (!chosen) return cancelled();
    if (chosen->DeviceName.compare(p.DeviceName, Qt::CaseInsensitive) != 0) platform::SelectPrinter(chosen->DeviceName);
    // Each value on its own: one the printer refuses leaves the others applied.
    platform::SetCopies(chosen->Copies);
    platform::SetDuplex(chosen->Duplex);
    platform::SetOrientation(chosen->Orientation);
    platform::SetPaperSize(chosen->PaperSize);
    platform::SetPrintQuality(chosen->PrintQuality);
    platform::SetColorMode(chosen->ColorMode);
    platform::SetPaperBin(chosen->PaperBin);
}

void UserControls::ShowOpen(qintptr lngContainerHwnd) {
    Q_UNUSED(lngContainerHwnd);
    const platform::FileDialogResult res = platform::ui().openFile(fileRequest(MultiSelect, QString()));
    if (res.cancelled()) return cancelled();
    takeFiles(MultiSelect ? res.files : res.files.mid(0, 1));
}

void UserControls::ShowSave(const QString& strDefExt, qintptr lngContainerHwnd) {
    Q_UNUSED(lngContainerHwnd);
    const platform::FileDialogResult res = platform::ui().saveFile(fileRequest(false, strDefExt));
    if (res.cancelled()) return cancelled();
    takeFiles(res.files.mid(0, 1));
}

void UserControls::ShowFont(qintptr lngContainerHwnd) {
    Q_UNUSED(lngContainerHwnd);
    QFont initial(FontName);
    initial.setPointSize(fontSize_ > 0 ? fontSize_ : 10);
    initial.setBold(FontBold);
    initial.setItalic(FontItalic);
    initial.setUnderline(FontUnderline);
    initial.setStrikeOut(FontStrikeThru);
    const std::optional<platform::FontChoice> choice = platform::ui().chooseFont(initial, toQColor(FontColor));
    if (!choice) return cancelled();
    const QFont* chosen = &choice->font;
    FontName = chosen->family();
    const double points = chosen->pointSizeF() > 0 ? chosen->pointSizeF() : chosen->pixelSize() * 0.75;
    setFontSize(static_cast<qint16>(std::nearbyint(std::min(points, 1000.0))));
    FontBold = chosen->weight() == QFont::Bold;
    FontItalic = chosen->italic();
    FontUnderline = chosen->underline();
    FontStrikeThru = chosen->strikeOut();
    FontColor = fromQColor(choice->color);
}

std::optional<qint32> UserControls::ShowColor(qint32 lgnColor, qintptr lngContainerHwnd) {
    Q_UNUSED(lngContainerHwnd);
    const std::optional<QColor> chosen = platform::ui().chooseColor(toQColor(lgnColor));
    if (!chosen) {
        cancelled();
        return std::nullopt;
    }
    return fromQColor(*chosen);
}

void UserControls::ShowHelp(const QString& HelpFileName, qintptr lngContainerHwnd) {
    Q_UNUSED(lngContainerHwnd);
    Servis::ShowOrSay(HelpFileName, QStringLiteral("Справка: ") + QDir::toNativeSeparators(HelpFileName));
}

void UserControls::WriteProperties(PropertyBag& bag) const {
    bag[QStringLiteral("CancelError")] = CancelError;
    bag[QStringLiteral("DefaultFilename")] = DefaultFilename;
    bag[QStringLiteral("DialogTitle")] = DialogTitle;
    bag[QStringLiteral("InitialDir")] = InitialDir;
    bag[QStringLiteral("Filter")] = Filter;
    bag[QStringLiteral("FilterIndex")] = FilterIndex;
    bag[QStringLiteral("MultiSelect")] = MultiSelect;
}

void UserControls::ReadProperties(const PropertyBag& bag) {
    const UserControls fresh;
    auto value = [&bag](const char* key, const QVariant& def) {
        auto it = bag.find(QString::fromLatin1(key));
        return it == bag.end() ? def : it->second;
    };
    CancelError = value("CancelError", fresh.CancelError).toBool();
    DefaultFilename = value("DefaultFilename", fresh.DefaultFilename).toString();
    DialogTitle = value("DialogTitle", fresh.DialogTitle).toString();
    InitialDir = value("InitialDir", fresh.InitialDir).toString();
    Filter = value("Filter", fresh.Filter).toString();
    FilterIndex = static_cast<qint16>(value("FilterIndex", fresh.FilterIndex).toInt());
    MultiSelect = value("MultiSelect", fresh.MultiSelect).toBool();
}
