// The contour editor's tab 5 for map-plans: the zone with its kind frames and the boundary
// (see frm_kontur_zone.h). The page is editable only on the map-plan's first contour opened
// alone; OK writes it only then (the window skips the step for several contours and in the
// boundary description of territorial zones and settlements).

#include "view/contour/frm_kontur_zone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/dictionaries.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "model/records/address.h"
#include "model/documents/doc_selectors.h"
#include "view/contour/frm_kontur.h"
#include "view/contour/frm_kontur_zone_pages.h"

namespace KonturZonePages {

// ---- Controls the pages add to the window's frames

QLabel* AddLabel(frmKontur& f, QWidget* container, QWidget* host, const QString& name, const QString& caption) {
    auto* l = new QLabel(caption, host);
    l->setObjectName(name);
    l->setWordWrap(true);
    f.RegisterControl(l, container);
    return l;
}

QPlainTextEdit* AddPlainText(frmKontur& f, QWidget* container, QWidget* host, const QString& name, int height) {
    auto* t = new QPlainTextEdit(host);
    t->setObjectName(name);
    t->setTabChangesFocus(true);
    t->setMinimumHeight(height);
    t->setMaximumHeight(height * 2);
    f.RegisterControl(t, container);
    // The window tracks the edits of its own kinds of controls; this one tells it itself.
    QObject::connect(t, &QPlainTextEdit::textChanged, &f, [&f, t] { f.MarkChanged(t); });
    return t;
}

void DropAnonymousLabels(QWidget* frame) {
    for (QLabel* l : frame->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->objectName().isEmpty()) delete l;
    delete frame->layout();
}

QString PlainTextShown(const QString& stored) {
    QString t = stored;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString PlainTextValue(const QPlainTextEdit& edit, const QString& stored) {
    const QString shown = edit.toPlainText();
    if (shown == PlainTextShown(stored)) return stored;  // untouched: the stored line breaks stay
    QString t = shown;
    return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void SetPlainText(frmKontur& f, const QString& name, const QString& stored) {
    auto* t = f.Ctl<QPlainTextEdit>(name);
    t->setPlainText(PlainTextShown(stored));
    f.MarkFilled(t);
}

void SetLineText(frmKontur& f, const QString& name, const QString& value) {
    auto* t = f.Ctl<QLineEdit>(name);
    t->setText(value);
    t->setCursorPosition(0);  // a long text shows its beginning
    f.MarkFilled(t);
}

// An additional address as its list item: the short text of a map-plan, or, for an address that
// holds only a note or what follows the locality (kept by OK), its full text, so that the item
// is not blank.
QString AddressDopText(const tavAddress* a) {
    if (!a) return QString();
    const QString shortText = a->StringToTxt(true, true, true, false, true);
    return shortText.isEmpty() ? a->StringToTxt(true, true, true, true, true) : shortText;
}

}  // namespace KonturZonePages

using namespace KonturZonePages;

namespace {

const QString kZoneEconomicPrefix = QStringLiteral("2180400");

const Array2D& ZoneDictionary() {
    return Servis::IsKPVersion2() ? tavXSD::dicts().dicZoneInp : tavXSD::dicts().dicZone;
}

// The controls of the zone fields hidden for an economic zone.
const char* const kZoneFieldsNotEconomic[] = {"txtAccountNumber", "lblAccountNumber", "txtNumberZone", "lblNumberZone",
                                              "txtIndex",         "lblIndex",         "txtAuthority",  "lblAuthority",
                                              "txtNote(0)",       "lblNote",          "txtOhter",      "lblOhter",
                                              "fraAddressDop"};

void BuildZoneFrames(frmKontur& f) {
    auto* zone = f.Ctl<QGroupBox>(QStringLiteral("fraZone"));
    DropAnonymousLabels(zone);
    auto* row = new QHBoxLayout(zone);
    auto* left = new QWidget(zone);
    auto* right = new QWidget(zone);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    auto* g = new QGridLayout(left);
    g->setContentsMargins(0, 0, 0, 0);
    g->setColumnStretch(1, 1);
    int r = 0;
    const auto line = [&](const QString& label, const QString& caption, QWidget* w) {
        g->addWidget(AddLabel(f, zone, left, label, caption), r, 0);
        g->addWidget(w, r++, 1);
    };
    const auto text = [&](const QString& name) {
        auto* t = f.Ctl<QLineEdit>(name);
        if (t) return t;
        t = new QLineEdit(left);
        t->setObjectName(name);
        f.RegisterControl(t, zone);
        return t;
    };
    auto* code = new QComboBox(left);
    code->setObjectName(QStringLiteral("cboCodeZone"));
    f.RegisterControl(code, zone);
    code->setMinimumContentsLength(20);
    code->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    line(QStringLiteral("lblCodeZone"), QStringLiteral("Вид по справочнику*"), code);
    line(QStringLiteral("lblNameZone"), QStringLiteral("Вид по документам*"), text(QStringLiteral("txtNameZone")));
    line(QStringLiteral("lblCadastral_District"), QStringLiteral("Кадастровый район*"),
         text(QStringLiteral("txtCadastral_District")));
    line(QStringLiteral("lblAccountNumber"), QStringLiteral("Учетный номер"), text(QStringLiteral("txtAccountNumber")));
    line(QStringLiteral("lblNumberZone"), QStringLiteral("Номер"), text(QStringLiteral("txtNumberZone")));
    line(QStringLiteral("lblIndex"), QStringLiteral("Индекс"), text(QStringLiteral("txtIndex")));
    line(QStringLiteral("lblAuthority"), QStringLiteral("Орган власти"), text(QStringLiteral("txtAuthority")));
    line(QStringLiteral("lblNote"), QStringLiteral("Особые отметки"), text(QStringLiteral("txtNote(0)")));
    QLineEdit* other = text(QStringLiteral("txtOhter"));
    line(QStringLiteral("lblOhter"), QStringLiteral("Иные сведения"), other);
    f.Control(QStringLiteral("lblOhter"))->setToolTip(QStringLiteral("Иные идентифицирующие сведения"));
    auto* dop = f.Ctl<QGroupBox>(QStringLiteral("fraAddressDop"));
    const QString dopTip = QStringLiteral("Перечень адресов, которые будут добавляться к адресу из данных проекта");
    dop->setToolTip(dopTip);
    f.Control(QStringLiteral("cboAddressDop"))->setToolTip(dopTip);
    f.Control(QStringLiteral("cboAddressDop"))->setMinimumWidth(200);
    g->addWidget(dop, r++, 0, 1, 2);
    g->setRowStretch(r, 1);
    for (const auto& [name, tip] : {std::pair{"cmdAddAddressDop", "Добавить дополнительный адрес"},
                                    {"cmdEditAddressDop", "Редактировать дополнительный адрес, выбранный в списке"},
                                    {"cmdDelAddressDop", "Удалить дополнительный адрес, выбранный в списке"}}) {
        // A button whose dialog is not installed keeps the tooltip that tells why it is locked.
        QWidget* b = f.Control(QString::fromLatin1(name));
        if (!f.IsUnavailable(b)) b->setToolTip(QString::fromUtf8(tip));
    }

    auto* kinds = new QVBoxLayout(right);
    kinds->setContentsMargins(0, 0, 0, 0);
    const auto frame = [&](const QString& name, const QString& caption) {
        auto* fr = new QGroupBox(caption, right);
        fr->setObjectName(name);
        f.RegisterControl(fr, zone);
        kinds->addWidget(fr, 1);
        fr->setVisible(false);
        auto* lay = new QVBoxLayout(fr);
        lay->setContentsMargins(6, 6, 6, 6);
        return std::pair{fr, lay};
    };
    {
        auto [special, lay] = frame(QStringLiteral("fraSpecialZone"), QStringLiteral("Зона с особыми условиями использования территорий"));
        lay->addWidget(AddLabel(f, special, special, QStringLiteral("lblContentRestrictions"), QStringLiteral("Содержание ограничений*")));
        lay->addWidget(AddPlainText(f, special, special, QStringLiteral("txtContentRestrictions"), 48));
        lay->addWidget(AddLabel(f, special, special, QStringLiteral("lblProtectedObject"), QStringLiteral("Наименование охраняемого объекта")));
        lay->addWidget(AddPlainText(f, special, special, QStringLiteral("txtProtectedObject"), 36));
        lay->addWidget(AddLabel(f, special, special, QStringLiteral("lblCulturals"), QStringLiteral("Объекты культурного наследия")));
        auto* grid = new tavGrid(special);
        grid->setObjectName(QStringLiteral("tavFGCulturals"));
        grid->setMinimumHeight(90);
        f.RegisterControl(grid, special);
        lay->addWidget(grid, 1);
    }
    {
        auto [territorial, lay] = frame(QStringLiteral("fraTerritorialZone"), QStringLiteral("Территориальная зона"));
        lay->addWidget(AddLabel(f, territorial, territorial, QStringLiteral("lblPermittedUses"),
                                QStringLiteral("Виды разрешенного использования")));
        auto* grid = new tavGrid(territorial);
        grid->setObjectName(QStringLiteral("tavFGPermittedUses"));
        grid->setMinimumHeight(120);
        f.RegisterControl(grid, territorial);
        lay->addWidget(grid, 1);
    }
    {
        auto [economic, lay] = frame(QStringLiteral("fraEconomicZone"),
                                     QStringLiteral("Кадастровые номера земельных участков, образующих особую экономическую зону"));
        auto* grid = new tavGrid(economic);
        grid->setObjectName(QStringLiteral("tavFGEconomicCadastrals"));
        grid->setMinimumHeight(120);
        f.RegisterControl(grid, economic);
        lay->addWidget(grid, 1);
        auto* find = new QPushButton(QStringLiteral("Найти"), economic);
        find->setObjectName(QStringLiteral("cmdAutoPrevEconomic"));
        find->setToolTip(QStringLiteral("Найти участки, расположенные в пределах контура"));
        f.RegisterControl(find, economic);
        lay->addWidget(find, 0, Qt::AlignLeft);
    }
    kinds->addStretch(0);
}

void BuildBoundaryFrame(frmKontur& f) {
    auto* boundary = f.Ctl<QGroupBox>(QStringLiteral("fraBoundary"));
    DropAnonymousLabels(boundary);
    auto* g = new QGridLayout(boundary);
    g->setColumnStretch(1, 1);
    g->addWidget(AddLabel(f, boundary, boundary, QStringLiteral("lblAccountNumberBound"), QStringLiteral("Учетный номер")), 0, 0);
    g->addWidget(f.Control(QStringLiteral("txtAccountNumberBound")), 0, 1);
    g->addWidget(AddLabel(f, boundary, boundary, QStringLiteral("lblBoundaryText"), QStringLiteral("Описание местоположения")),
                 1, 0, Qt::AlignTop);
    g->addWidget(AddPlainText(f, boundary, boundary, QStringLiteral("txtBoundaryText"), 60), 1, 1);
    g->addWidget(AddLabel(f, boundary, boundary, QStringLiteral("lblSubjectsBoundary"),
                          QStringLiteral("Наименование смежного субъекта Российской Федерации")),
                 2, 0, 1, 2);
    auto* grid = new tavGrid(boundary);
    grid->setObjectName(QStringLiteral("tavFGSubjectsBoundary"));
    grid->setMinimumHeight(120);
    f.RegisterControl(grid, boundary);
    g->addWidget(grid, 3, 0, 1, 2);
    g->setRowStretch(3, 1);
}

// ---- Filling

void FillZoneFields(frmKontur& f, const tavPolygon& first) {
    auto* code = f.Ctl<QComboBox>(QStringLiteral("cboCodeZone"));
    const Array2D& dict = ZoneDictionary();
    QString prefix, excluded;
    if (Servis::IsKPVersion2()) (Servis::IsKPEconomicZone() ? prefix : excluded) = kZoneEconomicPrefix;
    Servis::FillComboFromDict(dict, code, 25, false, false, prefix, first.CodeZone, excluded);
    // Only the stored code's own row counts as filled: a code the list cannot show (empty, not in
    // the dictionary or left out by the filter) is kept unless the user picks another.
    bool notFound = true;
    tavXSD::CodeToText(dict, first.CodeZone, nullptr, &notFound);
    const bool shown = !first.CodeZone.isEmpty() && !notFound && (prefix.isEmpty() || first.CodeZone.startsWith(prefix)) &&
                       (excluded.isEmpty() || !first.CodeZone.startsWith(excluded));
    if (first.CodeZone.isEmpty()) code->setCurrentIndex(-1);
    f.MarkFilled(code, shown);
    SetLineText(f, QStringLiteral("txtNameZone"), first.NameZone);
    SetLineText(f, QStringLiteral("txtCadastral_District"), first.Cadastral_District);

    const quint8 kind = Servis::project().bytObjectKP;
    if (kind == 2) {
        for (const char* name : kZoneFieldsNotEconomic) f.Control(QString::fromLatin1(name))->setVisible(false);
    } else {
        Servis::MarkRequiredLabel(f.Control(Servis::IsKPNotObr() ? QStringLiteral("lblAccountNumber")
                                                                 : QStringLiteral("lblNumberZone")),
                                  true);
        SetLineText(f, QStringLiteral("txtAccountNumber"), first.AccountNumber);
        SetLineText(f, QStringLiteral("txtNumberZone"), first.NumberZone);
        SetLineText(f, QStringLiteral("txtIndex"), first.Index);
        SetLineText(f, QStringLiteral("txtAuthority"), first.Authority);
        SetLineText(f, QStringLiteral("txtNote(0)"), first.Harakteristika);
        SetLineText(f, QStringLiteral("txtOhter"), first.AdditionalName);
        // The window took the working copies of the additional addresses when it opened.
        auto* dop = f.Ctl<QComboBox>(QStringLiteral("cboAddressDop"));
        dop->clear();
        for (const auto& a : f.collAddressDop) dop->addItem(AddressDopText(a.get()));
        // No row is chosen until the user picks one: edit and delete act on the chosen row only.
        dop->setCurrentIndex(-1);
        f.MarkFilled(dop);
    }
    if (kind == 0) {
        f.Control(QStringLiteral("fraSpecialZone"))->setVisible(true);
        SetPlainText(f, QStringLiteral("txtContentRestrictions"), first.ContentRestrictions);
        SetPlainText(f, QStringLiteral("txtProtectedObject"), first.Type_ProtectiveForest);
        auto* g = f.Ctl<tavGrid>(QStringLiteral("tavFGCulturals"));
        g->Cols(4);
        g->Clip(first.Culturals);
        g->FormatString(QStringLiteral(" |<Наименование|<Кадастр.номер|<Категория историко-культурного значения"));
        g->ColsWidthArr({QString(), 2500, 1550, 4000});
        g->FormatColumn(3, 2);
        g->CboStyle(2);
        g->CollCboListUpdate(QStringLiteral("3"),
                             std::make_shared<OrderedCollection<QString>>(Servis::ArrayToColl(tavXSD::dicts().dicCategoryOKN)), 15);
        g->ShowMnuCopy(true);
        g->setToolTip(QStringLiteral("Объекты культурного наследия"));
        f.MarkFilled(g);
    } else if (kind == 1) {
        f.Control(QStringLiteral("fraTerritorialZone"))->setVisible(true);
        // The working copy of the permitted uses is the window's (taken when it opened).
        auto* g = f.Ctl<tavGrid>(QStringLiteral("tavFGPermittedUses"));
        f.SetControlEnabled(g, false);
        g->RowNoHead(true);
        g->Cols(3);
        g->Clip(first.PermitedToOld());
        g->ColsWidthArr({QString(), 4500, 4500});
    } else if (kind == 2) {
        f.Control(QStringLiteral("fraEconomicZone"))->setVisible(true);
        auto* g = f.Ctl<tavGrid>(QStringLiteral("tavFGEconomicCadastrals"));
        g->RowNoHead(true);
        g->Cols(2);
        g->Clip(first.EconomicCadastrals);
        g->ColsWidthArr({QString(), 2400});
        g->FormatColumn(1, 2);
        g->CboStyle(1);
        g->ShowMnuCopy(true);
        f.MarkFilled(g);
    }
}

void FillBoundaryFields(frmKontur& f, const tavPolygon& first) {
    f.Control(QStringLiteral("fraZone"))->setVisible(false);
    f.Control(QStringLiteral("fraBoundary"))->setVisible(true);
    SetPlainText(f, QStringLiteral("txtBoundaryText"), first.BoundaryText);
    SetLineText(f, QStringLiteral("txtAccountNumberBound"), first.AccountNumber);
    if (Servis::IsKPNotObr()) Servis::MarkRequiredLabel(f.Control(QStringLiteral("lblAccountNumberBound")), true);
    auto* g = f.Ctl<tavGrid>(QStringLiteral("tavFGSubjectsBoundary"));
    g->RowNoHead(true);
    g->Cols(2);
    g->Clip(first.SubjectsBoundary);
    g->ColsWidthArr({QString(), 8000});
    g->FormatColumn(1, 2);
    g->CboStyle(2);
    g->CboList2(QString());
    Servis::FillComboFromDict(tavXSD::dicts().dicRegions, g->GetCboList(), 30, true, false);
    g->ShowMnuCopy(true);
    f.MarkFilled(g);
    const bool subjects = Servis::project().bytObjectKP == 5;
    f.Control(QStringLiteral("lblSubjectsBoundary"))->setVisible(subjects);
    g->setVisible(subjects);
}

void FillZonePage(frmKontur& f) {
    QWidget* zone = f.Control(QStringLiteral("fraZone"));
    QWidget* boundary = f.Control(QStringLiteral("fraBoundary"));
    if (Servis::IsOpisanieTerrZoneOrNP()) {
        f.SetFrameEnabled(zone, false);
        f.SetFrameEnabled(boundary, false);
        return;
    }
    quint8 kind = Servis::kProjectValue;
    f.ssUchData->setTabText(5, Servis::ZoneKindName(kind));
    const tavPolygon& first = *f.polygonsKontur.Item(1);
    const auto firstOfPlan = Servis::GetFirstKPContour();
    const QString firstName = firstOfPlan ? firstOfPlan->Name : QString();
    if (f.polygonsKontur.Count() > 1 || first.Name != firstName) {
        f.SetFrameEnabled(zone, false);
        f.SetFrameEnabled(boundary, false);
    }
    const QString tip = QStringLiteral("Обозначение для экспорта в карту (план)");
    f.chkObozn2->setToolTip(tip);
    f.txtObozn2->setToolTip(tip);
    if (Servis::IsKPZone()) FillZoneFields(f, first);
    else FillBoundaryFields(f, first);
}

// ---- Writing

template <class Box>
void WriteLine(frmKontur& f, const char* name, CompactText& target) {
    const QString n = QString::fromLatin1(name);
    if (f.Writes(n)) target = f.Ctl<Box>(n)->text();
}

void WritePlain(frmKontur& f, const char* name, CompactText& target) {
    const QString n = QString::fromLatin1(name);
    if (f.Writes(n)) target = PlainTextValue(*f.Ctl<QPlainTextEdit>(n), target);
}

void WriteGrid(frmKontur& f, const char* name, CompactText& target) {
    const QString n = QString::fromLatin1(name);
    if (f.Writes(n)) target = frmKontur::GridData(f.Ctl<tavGrid>(n));
}

void WriteZoneFields(frmKontur& f, tavPolygon& c) {
    if (f.Writes(QStringLiteral("cboCodeZone")))
        c.CodeZone = tavXSD::TextToCode(ZoneDictionary(), f.Ctl<QComboBox>(QStringLiteral("cboCodeZone"))->currentText());
    WriteLine<QLineEdit>(f, "txtNameZone", c.NameZone);
    WriteLine<QLineEdit>(f, "txtCadastral_District", c.Cadastral_District);
    const quint8 kind = Servis::project().bytObjectKP;
    if (kind != 2) {
        WriteLine<QLineEdit>(f, "txtAccountNumber", c.AccountNumber);
        WriteLine<QLineEdit>(f, "txtNumberZone", c.NumberZone);
        WriteLine<QLineEdit>(f, "txtIndex", c.Index);
        WriteLine<QLineEdit>(f, "txtAuthority", c.Authority);
        WriteLine<QLineEdit>(f, "txtNote(0)", c.Harakteristika);
        WriteLine<QLineEdit>(f, "txtOhter", c.AdditionalName);
        if (f.Writes(QStringLiteral("cboAddressDop"))) {
            // An address is dropped only when nothing at all is in it: one holding only a note
            // or a street is a real address, though its short text of a map-plan is empty.
            auto kept = std::make_shared<AddressList>();
            for (const auto& a : f.collAddressDop)
                if (a && !a->IsBlank()) kept->Add(a);
            c.AddressCollDop = kept;
        }
    }
    if (kind == 0) {
        WritePlain(f, "txtContentRestrictions", c.ContentRestrictions);
        WritePlain(f, "txtProtectedObject", c.Type_ProtectiveForest);
        WriteGrid(f, "tavFGCulturals", c.Culturals);
    } else if (kind == 1) {
        if (frmKontur::IsControlEnabled(f.Control(QStringLiteral("fraTerritorialZone")))) c.PermittedUses = f.strPermittedUses;
    } else if (kind == 2) {
        WriteGrid(f, "tavFGEconomicCadastrals", c.EconomicCadastrals);
    }
}

void WriteBoundaryFields(frmKontur& f, tavPolygon& c) {
    WriteLine<QLineEdit>(f, "txtAccountNumberBound", c.AccountNumber);
    WritePlain(f, "txtBoundaryText", c.BoundaryText);
    // Also when the grid is hidden (not a boundary between subjects): the list comes back as stored.
    WriteGrid(f, "tavFGSubjectsBoundary", c.SubjectsBoundary);
}

void WriteZonePage(frmKontur& f, tavPolygon& c) {
    if (Servis::IsKPZone()) WriteZoneFields(f, c);
    else WriteBoundaryFields(f, c);
}

}  // namespace

void InstallZonePages(frmKontur& form, ZonePagesMainCharacteristic applyAssignationCode) {
    BuildZoneFrames(form);
    BuildBoundaryFrame(form);
    form.RegisterPage(frmKontur::PageStep::ZoneBoundary,
                      {[&form] { FillZonePage(form); }, [&form](tavPolygon& c) { WriteZonePage(form, c); }});
    InstallParentPages(form);
    InstallPartPages(form, std::move(applyAssignationCode));
}
