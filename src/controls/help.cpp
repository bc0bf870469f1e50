#include "controls/help.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "common/error.h"
#include "platform/environment.h"
#include "platform/paths.h"

namespace controls {

namespace {

const QString kContents = QStringLiteral("index.html");

// Each page with the topics it holds.
const std::pair<const char*, QList<int>> kPages[] = {
    {"koordinaty.html", {11}},
    {"kontur.html", {16, 34, 35, 36, 37, 38, 39, 40, 41, 60, 61}},
    {"proekt.html", {8, 17, 31, 32, 33, 43, 47, 65}},
    {"xml.html", {15, 22, 30}},
    {"obmen.html", {4, 18}},
    {"spiski.html", {21, 29}},
};

}  // namespace

QString HelpTarget(int topic) {
    for (const auto& [page, topics] : kPages)
        if (topics.contains(topic)) return QString::fromLatin1(page) + QStringLiteral("#t") + QString::number(topic);
    return kContents;
}

const QList<int>& HelpTopics() {
    static const QList<int> all = [] {
        QList<int> out;
        for (const auto& [page, topics] : kPages) out += topics;
        std::sort(out.begin(), out.end());
        return out;
    }();
    return all;
}

void ShowHelp(int topic) {
    const QString target = HelpTarget(topic);
    const qsizetype hash = target.indexOf(u'#');
    const QString page = platform::programPath(platform::Place::Shipped, QStringLiteral("Help/") + target.left(hash));
    if (!QFileInfo::exists(page)) {
        Servis::ShowError(AppError(Err::FileNotFound, Servis::ErrorDescription(Err::FileNotFound) + QStringLiteral(": ") +
                                                          QDir::toNativeSeparators(page)));
        return;
    }
    QUrl url = QUrl::fromLocalFile(page);
    if (hash >= 0) url.setFragment(target.mid(hash + 1));
    // A desktop without a viewer shows the pages in the program's own window.
    if (!platform::openInViewer(url.toString())) ShowHelpWindow(url);
}

namespace {

// The help window: the shipped pages in a text browser, with "Назад", "Содержание" and
// "Закрыть"; Escape closes it as the button does. One at a time; it belongs to the window that is
// modal at the moment (or to the active one), so that it answers while that window waits, and
// goes with it.
QPointer<QWidget>& helpWindow() {
    static QPointer<QWidget> window;
    return window;
}

class HelpWindow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) close();
        else QWidget::keyPressEvent(event);
    }
};

QWidget* NewHelpWindow(QWidget* owner, const QUrl& contents) {
    auto* window = new HelpWindow(owner, Qt::Window);
    window->setObjectName(QStringLiteral("frmHelp"));
    window->setWindowTitle(QStringLiteral("Справка Вемора"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(window);
    auto* buttons = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("Назад"), window);
    back->setObjectName(QStringLiteral("cmdBack"));
    back->setEnabled(false);
    auto* home = new QPushButton(QStringLiteral("Содержание"), window);
    home->setObjectName(QStringLiteral("cmdContents"));
    auto* closeButton = new QPushButton(QStringLiteral("Закрыть"), window);
    closeButton->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(back);
    buttons->addWidget(home);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    root->addLayout(buttons);
    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("txtHelp"));
    // Pages of the help open here; addresses outside it go to the desktop, when it has a viewer.
    browser->setOpenExternalLinks(true);
    root->addWidget(browser, 1);
    QObject::connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
    QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    QObject::connect(home, &QPushButton::clicked, browser, [browser, contents] { browser->setSource(contents); });
    QObject::connect(closeButton, &QPushButton::clicked, window, &QWidget::close);
    window->resize(900, 640);
    return window;
}

}  // namespace

void ShowHelpWindow(const QUrl& page) {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    QPointer<QWidget>& window = helpWindow();
    if (window && window->parentWidget() != owner) delete window.data();
    const QUrl contents = QUrl::fromLocalFile(QFileInfo(page.toLocalFile()).absolutePath() + u'/' + kContents);
    if (!window) window = NewHelpWindow(owner, contents);
    auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("txtHelp"));
    browser->setSource(page);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace controls
