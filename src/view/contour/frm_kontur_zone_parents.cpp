// The contour editor's frame fraChVnutr on tab 2: the candidate parents of the edited contours
// with the ones excluded from them ticked (ChVnutrDel), the parcel an inner contour of a parcel
// is attached to whatever its geometry (VnutrFalse), and a source parcel part's area and quarter.

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/tav_text.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygon_insert.h"
#include "view/contour/frm_kontur.h"
#include "view/contour/frm_kontur_zone_pages.h"

using namespace KonturZonePages;

namespace {

const QString kParentTicked = QStringLiteral("ю");
const QString kParentNotTicked = QStringLiteral("q");
const char* const kShownAreaProperty = "zonePagesShownArea";
const QString kExcludePartCaption = QStringLiteral("Исключить часть из следующих участков:");

void BuildParentFrame(frmKontur& f) {
    auto* frame = f.Ctl<QGroupBox>(QStringLiteral("fraChVnutr"));
    DropAnonymousLabels(frame);
    const QString tip = QStringLiteral("Внутренний контур не будет оказывать влияние на выбранные в списке объекты");
    frame->setToolTip(tip);
    auto* g = new QGridLayout(frame);
    g->setColumnStretch(1, 1);
    QLabel* island = AddLabel(f, frame, frame, QStringLiteral("lblVnutrFalse"),
                              QStringLiteral("Принудительно добавить как внешний контур к участку:"));
    auto* list = f.Ctl<QComboBox>(QStringLiteral("cboVnutrFalse"));
    list->setToolTip(QStringLiteral("Внимание! Использование данной функции может привести к некорректному формированию "
                                    "документов. Значение по-умолчанию: Прочерк"));
    island->setVisible(false);
    list->setVisible(false);
    g->addWidget(island, 0, 0, 1, 3);
    g->addWidget(list, 1, 0, 1, 3);
    auto* grid = f.Ctl<tavGrid>(QStringLiteral("tavFGchVnutr"));
    grid->setToolTip(tip);
    grid->setMinimumHeight(110);
    g->addWidget(grid, 2, 0, 1, 3);
    f.Control(QStringLiteral("lblAreaUchDocProtokol2"))->setProperty("text", QStringLiteral("кв.м."));
    f.Control(QStringLiteral("txtAreaProtokol"))
        ->setToolTip(QStringLiteral("Если значение равно нулю, в документах указыватеся площадь рассчитанная по координатам"));
    g->addWidget(f.Control(QStringLiteral("lblAreaUchDocProtokol1")), 3, 0);
    g->addWidget(f.Control(QStringLiteral("txtAreaProtokol")), 3, 1);
    g->addWidget(f.Control(QStringLiteral("lblAreaUchDocProtokol2")), 3, 2);
    g->addWidget(f.Control(QStringLiteral("lblKvartalProtokol")), 4, 0);
    g->addWidget(f.Control(QStringLiteral("cboKvartalProtokol")), 4, 1);
    g->addWidget(f.Control(QStringLiteral("cmdRosreestr(2)")), 4, 2);
    g->setRowStretch(5, 1);
}

void FillParentFrame(frmKontur& f) {
    const tavPolygon& first = *f.polygonsKontur.Item(1);
    // The union of the candidate parents of every contour, each name once, first seen first.
    PolygonList parents;
    for (const auto& c : f.polygonsKontur) {
        if (!c->Parents) continue;
        for (const auto& weak : *c->Parents)
            if (const auto p = weak.lock()) Servis::AddPolygonIfNew(parents, p, false);
    }
    const auto excluded = Servis::StringToColl(first.ChVnutrDel, QStringLiteral("\r"));
    QStringList rows;
    for (const auto& p : parents) {
        bool ticked = false;
        for (const QString& e : excluded)
            if (e == p->Name) ticked = true;
        rows.append(p->Name + u'\t' + (ticked ? kParentTicked : kParentNotTicked));
    }
    auto* grid = f.Ctl<tavGrid>(QStringLiteral("tavFGchVnutr"));
    if (!rows.isEmpty()) grid->Clip(rows.join(u'\r'), 0, 2, true);
    else grid->Cols(2);
    grid->FormatString(first.TipPod == 65 ? QStringLiteral("<Часть|<Исключить") : QStringLiteral("<Участок|<Исключить"));
    grid->FormatColumn(1, 4);
    grid->ColsWidthArr({2500, 1200});
    grid->NoAddNew();
    f.MarkFilled(grid, !rows.isEmpty());
    if (rows.isEmpty()) f.SetControlEnabled(grid, false);

    auto* frame = f.Ctl<QGroupBox>(QStringLiteral("fraChVnutr"));
    if (f.pageState() == KonturEditor::PageSourcePart) {
        // The area is shown in whole square metres; the stored value stays as it is until the
        // user changes the text.
        auto* area = f.Ctl<tavText>(QStringLiteral("txtAreaProtokol"));
        area->setTextDouble(Servis::RoundBySetting(first.Area, 0));
        area->setProperty(kShownAreaProperty, area->txt->text());
    }
    if (f.pageState() != KonturEditor::PageInnerContour) {
        frame->setTitle(kExcludePartCaption);
        return;
    }
    if (first.TipPod == 68) frame->setTitle(kExcludePartCaption);
    if (first.TipPod != 30) return;
    auto* list = f.Ctl<QComboBox>(QStringLiteral("cboVnutrFalse"));
    f.Control(QStringLiteral("lblVnutrFalse"))->setVisible(true);
    list->setVisible(true);
    list->clear();
    list->addItem(QStringLiteral("-"));
    const auto& parcels = Servis::project().collPolygonsUch;
    int chosen = 0;
    for (qsizetype i = 1; i <= parcels.Count(); ++i) {
        const QString name = parcels.Item(i) ? parcels.Item(i)->Name : QString();
        list->addItem(name);
        if (name == first.VnutrFalse) chosen = static_cast<int>(i);
    }
    list->setCurrentIndex(chosen);
    if (parcels.Count() > 7) Servis::SetComboDropDown(list, static_cast<qint16>(parcels.Count() + 1), 0, 20);
    f.MarkFilled(list);
}

// The names of the ticked rows joined by CR.
QString ExcludedParents(tavGrid& grid) {
    QString text;
    for (qint32 j = 1; j < grid.Rows(); ++j) {
        if (grid.TextMatrix(j, 1) != kParentTicked) continue;
        if (!text.isEmpty()) text += u'\r';
        text += grid.TextMatrix(j, 0);
    }
    return text;
}

void WriteParentFrame(frmKontur& f, tavPolygon& c) {
    auto* grid = f.Ctl<tavGrid>(QStringLiteral("tavFGchVnutr"));
    if (f.Writes(grid)) {
        c.ChVnutrDel = ExcludedParents(*grid);
        f.ReSortAfterOk = true;
    }
    if (f.pageState() == KonturEditor::PageSourcePart) {
        auto* area = f.Ctl<tavText>(QStringLiteral("txtAreaProtokol"));
        if (f.Writes(area) && area->txt->text() != area->property(kShownAreaProperty).toString()) c.Area = area->TextDouble();
        if (f.Writes(QStringLiteral("cboKvartalProtokol")))
            c.Kvartal = f.Ctl<QComboBox>(QStringLiteral("cboKvartalProtokol"))->currentText();
    }
    if (f.pageState() == KonturEditor::PageInnerContour) {
        f.ReSortAfterOk = true;
        auto* list = f.Ctl<QComboBox>(QStringLiteral("cboVnutrFalse"));
        if (f.polygonsKontur.Item(1)->TipPod == 30 && f.Writes(list) && c.VnutrFalse != list->currentText())
            c.VnutrFalse = list->currentText();
    }
}

}  // namespace

void InstallParentPages(frmKontur& form) {
    BuildParentFrame(form);
    form.RegisterPage(frmKontur::PageStep::Parents,
                      {[&form] { FillParentFrame(form); }, [&form](tavPolygon& c) { WriteParentFrame(form, c); }});
}
