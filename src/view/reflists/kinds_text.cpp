// The text lists held in program-wide values (limit sizes 2, land categories 6, the neighbour
// window's pick lists 7 to 14, boundary marks 21 and lines 22, accuracy formulas 34, heights 45)
// and the sheet counts of the document contents (26 survey project, 31 map-plan).
//
// Each list is loaded into the grid as it stands and "OK" puts the grid's text back into the
// same value; the editor writes no file for these kinds: the settings are written at exit, the
// other lists by the windows that offer them.

#include <QPushButton>
#include <QVariantList>

#include "common/lists.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "platform/ui.h"
#include "view/reflists/kinds.h"

namespace reflists {

namespace {

struct TextList {
    quint8 kind;
    QString caption;
    QString header;
    QList<int> numberColumns;
    QList<int> widths;  // from column 0 (not set)
    int windowWidth;
    // The value edited, and what the grid shows when it is empty (nullptr: the empty grid).
    std::function<QString&()> value;
    QString (*whenEmpty)();
};

QString& SmegList(quint8 kind) { return Servis::refLists().arrSmegList.at(kind - 7); }

const QList<TextList>& TextLists() {
    static const QList<TextList> lists = [] {
        using Servis::refLists;
        using Servis::settings;
        QList<TextList> l{
            {2, QStringLiteral("Предельные размеры земельного участка"),
             QStringLiteral("  |<Наименование|<Сокращение|<Min|<Max"), {3, 4}, {0, 7300, 0, 600, 700}, 9500,
             [] () -> QString& { return settings().strLimMinMax; }, nullptr},
            {6, QStringLiteral("Категориии земель"),
             QStringLiteral(" |<Полное наименование|<Сокращение|<Mt|<Сист.коорд.|<Код по справ."), {3},
             {0, 5200, 1200, 600, 0, 1200}, 9000, [] () -> QString& { return settings().strKatZemli; },
             &Servis::DefaultKatZemli},
            // Boundary marks: the stored list in every project type, as the windows offering it do.
            {21, QStringLiteral("Список типов закрепления точек"), QStringLiteral(" |<Закрепление"), {}, {0, 7000}, 7600,
             [] () -> QString& { return refLists().strListMZ2; }, &Servis::DefaultListMZ},
            {22, QStringLiteral("Список типов прохождения границы"), QStringLiteral(" |<Граница"), {}, {0, 7000}, 7600,
             [] () -> QString& { return refLists().strListGran; }, &Servis::DefaultListGran},
            {34, QStringLiteral("Формулы СКП и их значения"), QStringLiteral(" |<Формула|<Значение"), {2},
             {0, 8000, 1000}, 10000, [] () -> QString& { return settings().strSKPformulaValue; }, nullptr},
            {45, QStringLiteral("Список значений глубины и высоты"), QStringLiteral(" |<Значение"), {}, {0, 7000}, 7600,
             [] () -> QString& { return refLists().strListH; }, &Servis::DefaultListH},
        };
        for (quint8 k = 7; k <= 14; ++k)
            l.append({k, QStringLiteral("Часто используемые данные"), QStringLiteral(" |<Данные"), {}, {0, 7000}, 7600,
                      [k] () -> QString& { return SmegList(k); }, nullptr});
        return l;
    }();
    return lists;
}

void LoadText(frmGrid& f, const TextList& t) {
    f.setWindowTitle(t.caption);
    QString text = t.value();
    if (text.isEmpty() && t.whenEmpty) text = t.whenEmpty();
    f.tavFG->Clip(text);
    f.tavFG->FormatString(t.header);
    for (int c : t.numberColumns) f.tavFG->FormatColumn(c, 1);
    Widths(*f.tavFG, t.widths);
    f.SetWidthTwips(t.windowWidth);
    FreeRows(*f.tavFG);
}

void AcceptText(frmGrid& f, const TextList& t) {
    const QString text = f.tavFG->Clip2();
    if (text == t.value()) return;
    if (t.kind == 6) {
        // The table first: a text it refuses changes nothing.
        Array2D table = Servis::StringToArray2D(text, QStringLiteral("\r"), QStringLiteral("\t"));
        Servis::settings().strKatZemli = text;
        Servis::settings().arrKatZemli = std::move(table);
        f.work.warnKatZemli = true;
        return;
    }
    t.value() = text;
}

// "По умолчанию" of kinds 2 and 6: the built-in rows after a question; nothing is kept until "OK".
void RestoreDefaults(frmGrid& f, const QString& question, const QString& text, const QList<int>& widths) {
    if (platform::MsgBox(question, platform::vbQuestion + platform::vbYesNo) != platform::vbYes) return;
    f.tavFG->Clip(text);
    Widths(*f.tavFG, widths);
}

}  // namespace

void AddTextKinds(KindTable& table) {
    for (const TextList& t : TextLists()) {
        const TextList* p = &t;
        Kind k{[p](frmGrid& f) { LoadText(f, *p); }, [p](frmGrid& f) { AcceptText(f, *p); }, {}};
        if (t.kind == 2)
            k.defaults = [](frmGrid& f) {
                RestoreDefaults(f, QStringLiteral("Восстановить настройки?"), Servis::DefaultLimMinMax(),
                                {0, 7300, 0, 600, 700});
            };
        if (t.kind == 6)
            k.defaults = [](frmGrid& f) {
                RestoreDefaults(f, QStringLiteral("Восстановить категории земель?"), Servis::DefaultKatZemli(),
                                {0, 4200, 1200, 600, 1200, 1200});
            };
        table.insert(t.kind, k);
    }
}

// --- document contents --------------------------------------------------------------------------

namespace {

struct Contents {
    QString caption;
    QString header;
    QString (*sections)();
    QString (*defaults)();
    QString Servis::Project::*counts;
};

const Contents& ContentsOf(quint8 kind) {
    static const Contents pm{QStringLiteral("Содержание проекта межевания"),
                             QStringLiteral("<Разделы проекта межевания|<Листов"), &Servis::ContentsPM,
                             &Servis::DefaultRazdelPM, &Servis::Project::strRazdelPM};
    static const Contents kp{QStringLiteral("Содержание карты (плана) границ"),
                             QStringLiteral("<Разделы карты (плана)|<Листов"), &Servis::ContentsKP,
                             &Servis::DefaultRazdelKP, &Servis::Project::strRazdelKP};
    return kind == 26 ? pm : kp;
}

void LoadContents(frmGrid& f, const Contents& c) {
    f.setWindowTitle(c.caption);
    // The titles fill column 0, the counts column 1 row by row; the counts decide the rows.
    f.tavFG->Clip(c.sections(), 0, 2, true);
    QString counts = Servis::project().*c.counts;
    if (counts.isEmpty()) counts = c.defaults();
    f.tavFG->Clip(counts);
    f.tavFG->FormatString(c.header);
    f.tavFG->FormatColumn(1, 3);
    QStringList items;
    for (int i = 0; i <= 7; ++i) items.append(QString::number(i));
    f.tavFG->CboList2(items.join(u'\r'));
    Widths(*f.tavFG, {6160, 700}, true);
    f.SetWidthTwips(7300, 5400);
    FixedRows(*f.tavFG);
    f.tavFG->CellAlignment(0, 0, 4);
    f.cmdPrinat->setText(QStringLiteral("Сформировать"));
}

void AcceptContents(const frmGrid& f, const Contents& c) {
    const QString counts = f.tavFG->Clip2();
    QString& kept = Servis::project().*c.counts;
    if (counts == kept) return;
    kept = counts;
    controls::mainWindow().SetModified(true);
}

}  // namespace

void AddContentsKinds(KindTable& table) {
    for (quint8 kind : {quint8(26), quint8(31)}) {
        const Contents* c = &ContentsOf(kind);
        table.insert(kind, Kind{[c](frmGrid& f) { LoadContents(f, *c); }, [c](frmGrid& f) { AcceptContents(f, *c); },
                                // The built-in counts; nothing is kept until "Сформировать".
                                [c](frmGrid& f) { f.tavFG->Clip(c->defaults()); }});
    }
}

}  // namespace reflists
