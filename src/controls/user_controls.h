#pragma once
// The common-dialog wrapper: one object per use, set its properties, call a Show operation and
// read the results back. The dialogs themselves are the platform layer's (platform::ui()).
// A cancelled dialog raises error 32755 "Cancel was selected." when CancelError is set and
// otherwise returns leaving every result as it was.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <map>
#include <memory>
#include <optional>

#include "common/collection.h"
#include "platform/ui.h"

class UserControls {
public:
    // Properties with the values a new object starts with.
    bool CancelError = false;
    bool MultiSelect = false;
    QString DefaultFilename;
    QString DialogTitle;
    QString InitialDir;
    // Pairs of a description and a pattern, each followed by "|":
    // "Проекты (*.tv3)|*.tv3|Все файлы (*.*)|*.*|". Several patterns are separated by ";".
    QString Filter;
    qint16 FilterIndex = 1;  // the file type selected when the dialog opens, from 1
    QString FontName = QStringLiteral("Arial");
    qint32 FontColor = 0;  // RGB colour as the settings keep it: red + green*256 + blue*65536
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikeThru = false;

    // Size in points; a value above 1000 is stored as 1000.
    qint16 FontSize() const { return fontSize_; }
    void setFontSize(qint16 New_FontSize);

    // After an accepted open or save dialog: the full path of each chosen file in the dialog's
    // order, and each file's name without its folder. Unset until the first accepted dialog.
    std::shared_ptr<OrderedCollection<QString>> cFileName;
    std::shared_ptr<OrderedCollection<QString>> cFileTitle;
    // Device whose fonts the font dialog lists; kept for callers, the platform's dialog lists
    // the screen fonts.
    qintptr lngHdc = 0;

    // The owner window arguments are kept for the callers' sake: the platform layer parents
    // its dialogs to the main window.
    void ShowOpen(qintptr lngContainerHwnd = 0);
    // strDefExt: the extension a typed name without one gets, without the dot ("XML", "txt").
    void ShowSave(const QString& strDefExt = QString(), qintptr lngContainerHwnd = 0);
    void ShowFont(qintptr lngContainerHwnd = 0);
    // The chosen colour, or nothing when the dialog was cancelled.
    std::optional<qint32> ShowColor(qint32 lgnColor, qintptr lngContainerHwnd = 0);
    // The page-setup dialog on the current printer; nothing of the choice is kept.
    void ShowPageSetup(qintptr lngContainerHwnd = 0);
    // The printer dialog: the printer chosen (by its full name) becomes current and takes the
    // copies, duplex, orientation, paper, quality, colour mode and paper bin chosen, each on its
    // own (a value the printer refuses is skipped).
    void ShowPrinter(qintptr lngContainerHwnd = 0);
    // Opens a help file in its viewer.
    void ShowHelp(const QString& HelpFileName, qintptr lngContainerHwnd = 0);

    // The seven settings kept in a property bag, and their restore (a missing key takes the
    // new-object value).
    using PropertyBag = std::map<QString, QVariant>;
    void WriteProperties(PropertyBag& bag) const;
    void ReadProperties(const PropertyBag& bag);

    // The "description|pattern|" filter as the platform's dialogs take it: one entry per pair,
    // "description (pattern pattern ...)".
    static QStringList QtFilters(const QString& filter);

private:
    platform::FileDialogRequest fileRequest(bool multiSelect, const QString& defaultSuffix) const;
    void cancelled() const;
    void takeFiles(const QStringList& files);

    qint16 fontSize_ = 10;
};
