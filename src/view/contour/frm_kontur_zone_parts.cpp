// The contour editor's tab 4: a part of a real-estate object (main characteristic, value,
// encumbrance, positions, description, location relative to the ground) and, for special-marks
// contours, whether the points are special marks or characteristic points of premises.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "controls/form_utils.h"
#include "controls/tav_text.h"
#include "model/polygon/polygon.h"
#include "view/contour/frm_kontur.h"
#include "view/contour/frm_kontur_zone_pages.h"

using namespace KonturZonePages;

namespace {

const QString kPartDesignationTip = QStringLiteral("Если обозначение не указано, оно будет присвоено автоматически, как образуемой части");

void BuildPartFrames(frmKontur& f) {
    auto* sub = f.Ctl<QGroupBox>(QStringLiteral("fraSub"));
    sub->setTitle(QStringLiteral("Данные части объекта недвижимости, контур которой может быть отображен на Чертеже"));
    DropAnonymousLabels(sub);
    auto* g = new QGridLayout(sub);
    g->setColumnStretch(1, 1);
    auto* code = new QComboBox(sub);
    code->setObjectName(QStringLiteral("cboAssignation_CodeCh"));
    f.RegisterControl(code, sub);
    g->addWidget(AddLabel(f, sub, sub, QStringLiteral("lblAssignationCh"), QStringLiteral("Основная характ-ка*")), 0, 0);
    g->addWidget(code, 0, 1);
    auto* area = new tavText(sub);
    area->setObjectName(QStringLiteral("txtAreaCh"));
    area->setMinimumHeight(22);
    f.RegisterControl(area, sub);
    g->addWidget(AddLabel(f, sub, sub, QStringLiteral("lblAreaCh"), QStringLiteral("Площадь (кв.м.)*")), 1, 0);
    g->addWidget(area, 1, 1);
    auto* encumbrance = new QLineEdit(sub);
    encumbrance->setObjectName(QStringLiteral("txtEncumbranceCh"));
    f.RegisterControl(encumbrance, sub);
    g->addWidget(AddLabel(f, sub, sub, QStringLiteral("Label32"), QStringLiteral("Содержание ограничения (обременения)")), 2, 0,
                 1, 2);
    g->addWidget(encumbrance, 3, 0, 1, 2);
    g->addWidget(f.Control(QStringLiteral("cmdPosition(0)")), 4, 0, 1, 2, Qt::AlignLeft);
    const QString descriptionTip = QStringLiteral("Иное описание местоположения части");
    QLabel* description = AddLabel(f, sub, sub, QStringLiteral("Label3"), descriptionTip);
    description->setToolTip(descriptionTip);
    g->addWidget(description, 5, 0, 1, 2);
    QPlainTextEdit* descriptionText = AddPlainText(f, sub, sub, QStringLiteral("txtSubDescription"), 48);
    descriptionText->setToolTip(descriptionTip);
    g->addWidget(descriptionText, 6, 0, 1, 2);

    auto* etc = f.Ctl<QGroupBox>(QStringLiteral("fraEtcTP_ch"));
    auto* underground = f.Ctl<QComboBox>(QStringLiteral("cboUnderground_ch"));
    for (QLabel* l : etc->findChildren<QLabel*>())
        if (l->buddy() == underground) {
            l->setObjectName(QStringLiteral("lblUnderground_ch"));
            l->setText(QStringLiteral("Расположение контура"));
            f.RegisterControl(l, etc);
        }
    underground->clear();
    underground->addItems({QStringLiteral("Обычный (наземный)"), QStringLiteral("Надземный"), QStringLiteral("Подземный")});

    auto* metki = f.Ctl<QGroupBox>(QStringLiteral("fraMetki"));
    metki->setTitle(QStringLiteral("Точки контура представляют собой:"));
    metki->setToolTip(
        QStringLiteral("Долговременными специальными метками на внутренней поверхности строительных конструкций этажа"));
    auto* marks = f.Ctl<QRadioButton>(QStringLiteral("optIsNotMetka(0)"));
    marks->setText(QStringLiteral("Специальные метки"));
    marks->setToolTip(QStringLiteral("Долговременные специальные метки на внутренней поверхности строительных конструкций этажа"));
    f.Ctl<QRadioButton>(QStringLiteral("optIsNotMetka(1)"))->setText(QStringLiteral("Характерные точки границ помещения"));
}

bool HasMainCharacteristic() {
    const quint8 kind = Servis::project().bytTipTP;
    return kind == 1 || kind == 3 || Servis::IsTPENK();
}

QList<QAbstractButton*> MarkOptions(frmKontur& f) {
    return {f.Ctl<QRadioButton>(QStringLiteral("optIsNotMetka(0)")), f.Ctl<QRadioButton>(QStringLiteral("optIsNotMetka(1)"))};
}

void FillMarks(frmKontur& f, const tavPolygon& first) {
    f.SetControlEnabled(f.chkObozn2, false);
    f.SetControlEnabled(f.txtObozn2, false);
    f.Control(QStringLiteral("fraEtcTP_ch"))->setVisible(false);
    const auto options = MarkOptions(f);
    options[Servis::BoolTo10(first.IsNotMetka)]->setChecked(true);
    for (QAbstractButton* o : options) f.MarkFilled(o);
}

void FillObjectPart(frmKontur& f, const tavPolygon& first, const ZonePagesMainCharacteristic& applyAssignationCode) {
    f.chkObozn2->setToolTip(kPartDesignationTip);
    f.txtObozn2->setToolTip(kPartDesignationTip);
    QWidget* sub = f.Control(QStringLiteral("fraSub"));
    if (first.TreeLevel > 1 || f.polygonsKontur.Count() > 1) f.SetFrameEnabled(sub, false);
    auto* code = f.Ctl<QComboBox>(QStringLiteral("cboAssignation_CodeCh"));
    if (HasMainCharacteristic()) {
        const Array2D& dict = tavXSD::dicts().dicTypeParameterSub;
        Servis::FillComboFromDict(dict, code, 0, false, false, QString(), first.Key_Parameter_Type);
        // A code the dictionary lacks shows the dash row and is kept unless the user picks a row;
        // an empty one shows nothing, and OK asks for a value.
        bool notFound = true;
        tavXSD::CodeToText(dict, first.Key_Parameter_Type, nullptr, &notFound);
        if (first.Key_Parameter_Type.isEmpty()) code->setCurrentIndex(-1);
        f.MarkFilled(code, !first.Key_Parameter_Type.isEmpty() && !notFound);
    } else {
        f.Control(QStringLiteral("lblAssignationCh"))->setVisible(false);
        code->setVisible(false);
    }
    auto* area = f.Ctl<tavText>(QStringLiteral("txtAreaCh"));
    area->setTextType(0);
    area->setTextDouble(first.Area);
    area->intOkrugl = 1;
    f.MarkFilled(area);
    if (applyAssignationCode) applyAssignationCode(f);
    SetLineText(f, QStringLiteral("txtEncumbranceCh"), first.Harakteristika);
    // The positions' working copy is the window's, taken when it opened.
    QWidget* position = f.Control(QStringLiteral("cmdPosition(0)"));
    f.SetControlEnabled(position, Servis::IsTPENK() || (Servis::IsPlanDocument() && Servis::project().bytTipTP == 0));
    if (Servis::IsNewSchema()) position->setVisible(false);
    SetPlainText(f, QStringLiteral("txtSubDescription"), first.SubDescription);
    auto* underground = f.Ctl<QComboBox>(QStringLiteral("cboUnderground_ch"));
    underground->setCurrentIndex(first.Underground < underground->count() ? first.Underground : -1);
    f.MarkFilled(underground);
}

void FillPartPage(frmKontur& f, const ZonePagesMainCharacteristic& applyAssignationCode) {
    const tavPolygon& first = *f.polygonsKontur.Item(1);
    if (f.pageState() == KonturEditor::PageMarks) FillMarks(f, first);
    else FillObjectPart(f, first, applyAssignationCode);
    if (f.polygonsKontur.Count() > 1)
        for (const char* name : {"optIsNotMetka(0)", "optIsNotMetka(1)", "cboUnderground_ch"})
            f.SetControlEnabled(f.Control(QString::fromLatin1(name)), false);
}

void WriteObjectPart(frmKontur& f, tavPolygon& c) {
    if (f.polygonsKontur.Count() == 1) {
        auto* code = f.Ctl<QComboBox>(QStringLiteral("cboAssignation_CodeCh"));
        if (HasMainCharacteristic()) {
            if (frmKontur::IsControlEnabled(code) && code->currentIndex() < 0) Servis::Raise(Err::OutOfRange);
            if (f.Writes(code)) c.Key_Parameter_Type = tavXSD::dicts().dicTypeParameterSub(code->currentIndex(), 1);
        }
        if (f.Writes(QStringLiteral("txtAreaCh"))) c.Area = f.Ctl<tavText>(QStringLiteral("txtAreaCh"))->TextDouble();
        if (f.Writes(QStringLiteral("txtEncumbranceCh")))
            c.Harakteristika = f.Ctl<QLineEdit>(QStringLiteral("txtEncumbranceCh"))->text();
        if (frmKontur::IsControlEnabled(f.Control(QStringLiteral("fraSub")))) c.SubLevels = f.strSubLevels;
        if (f.Writes(QStringLiteral("txtSubDescription")))
            c.SubDescription = PlainTextValue(*f.Ctl<QPlainTextEdit>(QStringLiteral("txtSubDescription")), c.SubDescription);
    }
    auto* underground = f.Ctl<QComboBox>(QStringLiteral("cboUnderground_ch"));
    if (f.Writes(underground) && underground->currentIndex() >= 0) c.Underground = static_cast<quint8>(underground->currentIndex());
}

void WritePartPage(frmKontur& f, tavPolygon& c) {
    if (f.pageState() != KonturEditor::PageMarks) {
        WriteObjectPart(f, c);
        return;
    }
    const auto options = MarkOptions(f);
    if (f.Writes(options[0]) || f.Writes(options[1])) c.IsNotMetka = Servis::GetCheckedIndex(options, 0) != 0;
}

}  // namespace

void InstallPartPages(frmKontur& form, ZonePagesMainCharacteristic applyAssignationCode) {
    BuildPartFrames(form);
    QObject::connect(form.Ctl<QComboBox>(QStringLiteral("cboAssignation_CodeCh")), &QComboBox::activated, &form,
                     [&form, applyAssignationCode] {
                         if (applyAssignationCode) applyAssignationCode(form);
                     });
    form.RegisterPage(frmKontur::PageStep::PartsMarks,
                      {[&form, applyAssignationCode] { FillPartPage(form, applyAssignationCode); },
                       [&form](tavPolygon& c) { WritePartPage(form, c); }});
}
