// Kind 23, the catalogue of source geodetic points: the engineer's register of the points that
// surveys start from, kept once for all projects in Setting.xml (section "MZ", key
// "strKatalog3"), ten cells a row: name, type, class, X, Y, the states of the outer sign, the
// sign's centre and the mark, a remark and the tick "В проект". "OK" hands the ticked points
// (their first eight cells) to the project dialog's source-point grid and stores the catalogue
// with every tick cleared.

#include "common/registry_codes.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "view/reflists/kinds.h"
#include "view/reflists/setting_lists.h"

namespace reflists {

namespace {

const QString kSection = QStringLiteral("MZ");
const QString kKey = QStringLiteral("strKatalog3");
constexpr int kCells = 10;
constexpr int kTransferCells = 8;

// Catalogues of earlier versions had nine cells a row, without the remark: an empty remark is
// put in front of each such row's tick, and nowhere else.
QString WithRemarks(const QString& text) {
    QStringList rows = text.split(u'\r');
    if (rows.first().split(u'\t').size() >= kCells) return text;
    for (QString& row : rows) {
        QStringList cells = row.split(u'\t');
        if (cells.size() != kCells - 1) continue;
        cells.insert(cells.size() - 1, QString());
        row = cells.join(u'\t');
    }
    return rows.join(u'\r');
}

void LoadCatalogue(frmGrid& f) {
    f.setWindowTitle(QStringLiteral("Каталог исходных пунктов"));
    QString text = Servis::LoadSettingList(kSection, kKey, Servis::DefaultKatalog());
    if (text.isEmpty()) text = Servis::DefaultKatalog();
    tavGrid& g = *f.tavFG;
    g.Clip(WithRemarks(text));
    g.FormatString(QStringLiteral("  |<Имя|<Тип|<Класс|<X|<Y|<Наружный знак|<Центр знака|<Марка|<Примечание|<В проект"));
    g.FormatColumn(3, 0, Servis::settings().strKlassSeti);
    g.FormatColumn(4, 1);
    g.FormatColumn(5, 1);
    g.CboStyle(2);
    auto states = std::make_shared<OrderedCollection<QString>>(Servis::GetZnakStateColl());
    for (int c : {6, 7, 8}) {
        g.FormatColumn(c, 2);
        g.CollCboListUpdate(QString::number(c), states);
    }
    g.FormatColumn(10, 4);
    Widths(g, {0, 1700, 600, 800, 1200, 1200, 1300, 1200, 1200, 1800, 800});
    g.FitColumnsToHeaders();
    f.setMinimumWidth(g.WholeWidth());
    f.SetWidthTwips(12400);
    FreeRows(g);
}

void AcceptCatalogue(frmGrid& f) {
    tavGrid& g = *f.tavFG;
    const qint32 rows = g.Rows();
    QStringList transfer, catalogue;
    for (qint32 r = 1; r < rows; ++r) {
        f.work.row = r;
        QStringList cells = RowCells(g, r);
        if (cells.size() < kCells) Servis::Raise(Err::OutOfRange);
        if (cells[kCells - 1] == kTicked) {
            transfer.append(cells.mid(0, kTransferCells).join(u'\t'));
            cells[kCells - 1] = kUnticked;
        }
        catalogue.append(cells.join(u'\t'));
    }
    // A grid holding only its empty first row reads as an empty catalogue.
    QString stored = catalogue.join(u'\r');
    if (rows == 2 && stored == QString(kCells - 1, u'\t')) stored.clear();

    QString fgIsh = f.strFGish;
    if (fgIsh.startsWith(QStringLiteral("\t\t"))) fgIsh.clear();
    if (!transfer.isEmpty()) fgIsh = fgIsh.isEmpty() ? transfer.join(u'\r') : fgIsh + u'\r' + transfer.join(u'\r');

    Servis::StoreSettingList(kSection, kKey, stored);
    if (!transfer.isEmpty()) f.strFGish = fgIsh;
}

}  // namespace

void AddCatalogueKind(KindTable& table) { table.insert(23, Kind{&LoadCatalogue, &AcceptCatalogue, {}}); }

}  // namespace reflists
