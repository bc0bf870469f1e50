// The template and phrase lists: reusable texts kept in Setting.xml whose marked rows "OK" hands
// to a field of the calling window, storing the whole list back with every mark cleared.
// Seven kinds hold one text a row (the text and the mark "Добавить"); the territorial-zone kinds
// 37 and 38 share one list of designation, kind, registry number and mark.

#include "common/setting_defaults.h"
#include "common/state.h"
#include "common/text.h"
#include "controls/grid/grid_control.h"
#include "view/reflists/kinds.h"
#include "view/reflists/setting_lists.h"

namespace reflists {

namespace {

// What OK does with the marked texts.
enum class Hand {
    Append,   // 27, 40, 44: appended to the caller's text box, CR LF between lines
    NewText,  // 46: strNewText
    Rows,     // 36: new rows of the caller's authorities grid
    Replace,  // 35, 42: the last marked text replaces the caller's field
};

struct TemplateList {
    quint8 kind;
    QString caption;  // empty: the caller's strCaption
    QString section;
    QString key;
    QString (*builtIn)();
    bool emptyShowsBuiltIn;  // a key that exists but is empty shows the built-in list too
    int markWidth;
    Hand hand;
};

QString IssueOrgansBuiltIn() { return QStringLiteral("-\tq"); }

const QList<TemplateList>& Templates() {
    static const QList<TemplateList> lists{
        {27, QStringLiteral("Шаблоны заключения"), QStringLiteral("PzPm"), QStringLiteral("strPzPmTemplate"),
         &Servis::DefaultPzPmTemplate, true, 800, Hand::Append},
        {40, QStringLiteral("Шаблоны заключения"), QStringLiteral("PzPm"), QStringLiteral("strZakluchPmTemplate"),
         &Servis::DefaultZakluchPmTemplate, false, 800, Hand::Append},
        {44, QStringLiteral("Шаблоны заключения"), QStringLiteral("PzPm"), QStringLiteral("strPzPmTemplate"),
         &Servis::DefaultPzPmTemplate, true, 800, Hand::Append},
        {46, QString(), QStringLiteral("PzPm"), QStringLiteral("str46"), &Servis::DefaultPzPmSection, false, 800,
         Hand::NewText},
        {35,
         QStringLiteral("Технический план здания подготовлен в результате выполнения кадастровых работ в связи с:"),
         QStringLiteral("TP"), QStringLiteral("strVidRabotTP"), &Servis::DefaultVidRabotTP, true, 1000, Hand::Replace},
        {36, QStringLiteral("Уполномоченные органы, утвердившие документ, подписавшие соглашение"),
         QStringLiteral("SchemaParcels"), QStringLiteral("IssueOrgans"), &IssueOrgansBuiltIn, false, 1000, Hand::Rows},
        {42, QStringLiteral("Наименования здания"), QStringLiteral("Names"), QStringLiteral("Building"),
         &Servis::DefaultBuildingNames, true, 1000, Hand::Replace},
    };
    return lists;
}

void LoadTemplates(frmGrid& f, const TemplateList& t) {
    QString text = Servis::LoadSettingList(t.section, t.key, t.builtIn());
    if (text.isEmpty() && t.emptyShowsBuiltIn) text = t.builtIn();
    f.setWindowTitle(t.caption.isEmpty() ? f.strCaption : t.caption);
    tavGrid& g = *f.tavFG;
    g.Clip(text);
    g.FormatString(QStringLiteral(" |<Текст|<Добавить"));
    g.FormatColumn(2, 4);
    Widths(g, {0, 10800, t.markWidth});
    f.SetWidthTwips(12400);
    FreeRows(g);
    if (t.kind == 27) {
        g.WordWrap(true);
        const auto h = static_cast<qint16>(2.4 * f.work.h0 * Servis::settings().koefInterface);
        for (qint32 r = 1; r < g.Rows(); ++r) g.RowHeight(r, h);
    }
}

// The marked rows' cells (every row, hidden ones too) and the list with every mark cleared.
struct Marked {
    QList<QStringList> rows;
    QString list;
};

Marked Collect(frmGrid& f) {
    tavGrid& g = *f.tavFG;
    Marked m;
    QStringList rows;
    for (qint32 r = 1; r < g.Rows(); ++r) {
        f.work.row = r;
        QStringList cells = RowCells(g, r);
        if (cells.last() == kTicked) {
            m.rows.append(cells.mid(0, cells.size() - 1));
            cells.last() = kUnticked;
        }
        rows.append(cells.join(u'\t'));
    }
    m.list = rows.join(u'\r');
    if (g.Rows() == 2 && m.list.count(u'\t') == m.list.size()) m.list.clear();
    return m;
}

QStringList Firsts(const Marked& m) {
    QStringList out;
    for (const QStringList& cells : m.rows) out.append(cells.value(0));
    return out;
}

// A text added after another: on a new line when there is one.
QString AppendLine(const QString& old, const QString& added, const QString& separator) {
    return old.isEmpty() ? added : old + separator + added;
}

void AcceptTemplates(frmGrid& f, const TemplateList& t) {
    const Marked m = Collect(f);
    const QStringList texts = Firsts(m);
    Servis::StoreSettingList(t.section, t.key, m.list);
    // With nothing marked the caller's field stays as it was.
    switch (t.hand) {
        case Hand::Append:
            if (!texts.isEmpty()) f.strTargetText = AppendLine(f.strTargetText, texts.join(Servis::CrLf()), Servis::CrLf());
            break;
        case Hand::NewText: f.strNewText = texts.join(Servis::CrLf()); break;
        case Hand::Rows:
            if (!texts.isEmpty()) f.strIssueOrgans = AppendLine(f.strIssueOrgans, texts.join(u'\r'), QStringLiteral("\r"));
            break;
        case Hand::Replace:
            if (!texts.isEmpty()) {
                QString text = texts.last();
                if (t.kind == 35) Servis::ReplaceOKS(text, 0);
                f.strTargetText = text;
            }
            break;
    }
}

// --- territorial zones ----------------------------------------------------------------------------

const QString kZoneSection = QStringLiteral("SchemaParcels");

// The earlier list had designation, kind and mark: the registry number "-" goes in front of
// each row's mark, and nowhere else.
QString WithRegistryNumbers(const QString& text) {
    QStringList rows = text.split(u'\r');
    for (QString& row : rows) {
        QStringList cells = row.split(u'\t');
        if (cells.size() != 3) continue;
        cells.insert(2, QStringLiteral("-"));
        row = cells.join(u'\t');
    }
    return rows.join(u'\r');
}

void LoadZones(frmGrid& f) {
    QString text = Servis::LoadSettingList(kZoneSection, QStringLiteral("TerritorialZone2"));
    if (text.isEmpty()) {
        text = Servis::LoadSettingList(kZoneSection, QStringLiteral("TerritorialZone"));
        text = text.isEmpty() ? QStringLiteral("-\t-\t-\tq") : WithRegistryNumbers(text);
    }
    f.setWindowTitle(QStringLiteral("Территориальные зоны"));
    tavGrid& g = *f.tavFG;
    g.Clip(text);
    g.FormatString(QStringLiteral(" |<Обозначение территориальной зоны|<Вид территориальной зоны|<Реестровый номер|<Добавить"));
    g.FormatColumn(4, 4);
    Widths(g, {0, 4400, 5400, 3000, 1000});
    f.SetWidthTwips(14400);
    FreeRows(g);
}

void AcceptZones(frmGrid& f) {
    const Marked m = Collect(f);
    Servis::StoreSettingList(kZoneSection, QStringLiteral("TerritorialZone2"), m.list);
    if (m.rows.isEmpty()) return;
    const QStringList& last = m.rows.last();
    for (int i = 0; i < 3; ++i) f.strZone[i] = last.value(i);
}

}  // namespace

void AddTemplateKinds(KindTable& table) {
    for (const TemplateList& t : Templates()) {
        const TemplateList* p = &t;
        table.insert(t.kind, Kind{[p](frmGrid& f) { LoadTemplates(f, *p); }, [p](frmGrid& f) { AcceptTemplates(f, *p); }, {}});
    }
    for (quint8 kind : {quint8(37), quint8(38)}) table.insert(kind, Kind{&LoadZones, &AcceptZones, {}});
}

}  // namespace reflists
