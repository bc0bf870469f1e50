// The settings dialog: every control of the table loads and stores its setting, the defaults,
// OK (all or nothing), the page remembered, the pickers and the accuracy formulas.

#include <gtest/gtest.h>

#include <cmath>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include "common/numbers.h"
#include "common/setting_defaults.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/grid/grid_control.h"
#include "controls/tav_text.h"
#include "platform/xml.h"
#include "settings/global/global_settings.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"
#include "settings_test_support.h"
#include "view/reflists/frm_grid.h"
#include "view/settings/servis_table.h"

using servis_detail::ControlRow;
using servis_detail::Kind;
using testing_support::ScopedScriptedUi;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A value other than the row's default, in the setting's unit.
QVariant OtherValue(const ControlRow& r) {
    switch (r.kind) {
    case Kind::Check: return !r.def.toBool();
    case Kind::ByteCheck: return 0.0;
    case Kind::Option: return static_cast<double>(r.max);
    case Kind::Scroll: return static_cast<double>(r.min + 1);
    case Kind::ComboIndex: return 2.0;
    case Kind::ComboData: return 30.0;
    case Kind::ComboText: return S("Mt=0,2 (своя)");
    case Kind::Text: return S("T-") + QString::fromUtf8(r.name);
    case Kind::Double: return 0.25;
    case Kind::NumBox: return 12.0;
    case Kind::Spin: return static_cast<double>(r.max);
    case Kind::Slider: return r.max / static_cast<double>(r.scale);
    }
    return {};
}

bool Same(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) return a.toString() == b.toString();
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool) return a.toBool() == b.toBool();
    return std::abs(a.toDouble() - b.toDouble()) < 1e-6;
}

void SetAllOther() {
    for (const ControlRow& r : servis_detail::Controls()) r.set(Servis::settings(), OtherValue(r));
}

// A value other than the stored one: OtherValue, or a second choice where that is stored.
QVariant ChangedValue(const ControlRow& r, const QVariant& stored) {
    const QVariant other = OtherValue(r);
    if (!Same(other, stored)) return other;
    switch (r.kind) {
    case Kind::Check: return !stored.toBool();
    case Kind::ByteCheck: return 1.0;
    case Kind::Option: return static_cast<double>(r.min);
    case Kind::Scroll: return static_cast<double>(r.min + 2);
    case Kind::ComboIndex: return 1.0;
    case Kind::ComboData: return 5.0;
    case Kind::ComboText: return S("Mt=0,1 (своя)");
    case Kind::Text: return S("U-") + QString::fromUtf8(r.name);
    case Kind::Double: return 0.35;
    case Kind::NumBox: return 15.0;
    case Kind::Spin: return static_cast<double>(r.min);
    case Kind::Slider: return r.min / static_cast<double>(r.scale);
    }
    return {};
}

// Sets the row's control as a user would: ticks, picks, types, drags.
void SetControl(frmServis& d, const ControlRow& r, const QVariant& v) {
    const QString name = QString::fromUtf8(r.name);
    switch (r.kind) {
    case Kind::Check: d.Control<QCheckBox>(name)->setChecked(v.toBool()); break;
    case Kind::ByteCheck: d.Control<QCheckBox>(name)->setChecked(v.toDouble() != 0); break;
    case Kind::Option: d.Control<QRadioButton>(name + QStringLiteral("(%1)").arg(v.toInt()))->setChecked(true); break;
    case Kind::Scroll: d.Control<QScrollBar>(name)->setValue(v.toInt()); break;
    case Kind::ComboIndex: d.Control<QComboBox>(name)->setCurrentIndex(v.toInt()); break;
    case Kind::ComboData: {
        auto* c = d.Control<QComboBox>(name);
        c->setCurrentIndex(c->findData(v.toInt()));
        break;
    }
    case Kind::ComboText: d.Control<QComboBox>(name)->setEditText(v.toString()); break;
    case Kind::Text: d.Control<QLineEdit>(name)->setText(v.toString()); break;
    case Kind::Double: d.Control<QLineEdit>(name)->setText(Servis::NumText(v.toDouble())); break;
    case Kind::NumBox: d.Control<tavText>(name)->setText(Servis::NumText(v.toDouble())); break;
    case Kind::Spin: d.Control<QSpinBox>(name)->setValue(v.toInt()); break;
    case Kind::Slider: d.Control<QSlider>(name)->setValue(static_cast<int>(std::lround(v.toDouble() * r.scale))); break;
    }
}

}  // namespace

TEST(SettingsDialogPages, EveryControlShowsItsSettingAndOkStoresItBack) {
    SetAllOther();
    const SettingsGlobals before = Servis::settings();
    ASSERT_EQ(OpenServis([](frmServis& d) {
                  // A few displays checked as the user sees them.
                  EXPECT_EQ(d.Control<QLineEdit>(S("txtHeightChUch"))->text(), S("0,2"));  // min + 1 = 2 tenths
                  EXPECT_EQ(d.Control<QLineEdit>(S("txtSKPuch"))->text(), S("0,25"));
                  EXPECT_TRUE(d.Control<QRadioButton>(S("optOkruglType(2)"))->isChecked());
                  EXPECT_EQ(d.Control<QComboBox>(S("cboAutoSave"))->currentText(), S("Каждые 30 минут"));
                  EXPECT_EQ(d.Control<QLabel>(S("lblsliderInterface"))->text(), S("2"));
                  d.cmdOK->click();
              }),
              QDialog::Accepted);
    for (const ControlRow& r : servis_detail::Controls())
        EXPECT_TRUE(Same(r.get(Servis::settings()), r.get(before))) << r.name;
}

// Every control set by the user to a value other than the stored one, the five colours and
// the map font with every effect among them: OK stores each. (A control whose value OK leaves
// out keeps the stored value and shows here.)
TEST(SettingsDialogPages, EveryControlSetByTheUserIsStoredAtOk) {
    const SettingsGlobals before = Servis::settings();
    QList<QVariant> wanted;
    // The report format has one entry, which keeps the stored value: nothing to change there.
    const auto fixed = [](const ControlRow& r) { return QString::fromUtf8(r.name) == S("cboOffice"); };
    for (const ControlRow& r : servis_detail::Controls()) {
        wanted << (fixed(r) ? r.get(before) : ChangedValue(r, r.get(before)));
        if (!fixed(r)) {
            ASSERT_FALSE(Same(wanted.last(), r.get(before))) << r.name;
        }
    }
    ScopedScriptedUi ui;
    const char* swatches[] = {"picColorLine", "picColorCircle", "picColorCircle2", "picColorZalivka", "picColorFon"};
    for (int i = 0; i < 5; ++i) ui->ExpectColor(QColor(10 + i, 20 + i, 30 + i));
    QFont font(S("DejaVu Serif"));
    font.setPointSize(13);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    font.setStrikeOut(true);
    const qint32 fontColour = 0x123456;
    ui->ExpectFont(font, QColor(0x56, 0x34, 0x12));
    ASSERT_NE(before.poleForeColor, fontColour);
    ASSERT_NE(before.poleFontName, S("DejaVu Serif"));
    ASSERT_FALSE(before.poleFontBold || before.poleFontItalic || before.poleFontUnderline || before.poleFontStrikethru);
    ASSERT_EQ(OpenServis([&](frmServis& d) {
                  qsizetype i = 0;
                  for (const ControlRow& r : servis_detail::Controls()) {
                      if (!fixed(r)) SetControl(d, r, wanted[i]);
                      ++i;
                  }
                  for (const char* swatch : swatches) d.Control<QPushButton>(S(swatch))->click();
                  d.cmdFontTxt->click();
                  d.cmdOK->click();
              }),
              QDialog::Accepted);
    EXPECT_EQ(ui->pending(), 0);
    const SettingsGlobals& s = Servis::settings();
    qsizetype i = 0;
    for (const ControlRow& r : servis_detail::Controls()) {
        EXPECT_TRUE(Same(r.get(s), wanted[i])) << r.name << ": " << r.get(s).toString().toStdString();
        ++i;
    }
    const auto colour = [](int i) { return (10 + i) + (20 + i) * 256 + (30 + i) * 65536; };
    EXPECT_EQ(s.lngColorLine, colour(0));
    EXPECT_EQ(s.lngColorCircle, colour(1));
    EXPECT_EQ(s.poleFillColor, colour(2));
    EXPECT_EQ(s.lngColorZalivka, colour(3));
    EXPECT_EQ(s.poleBackColor, colour(4));
    EXPECT_EQ(s.poleFontName, S("DejaVu Serif"));
    EXPECT_EQ(s.poleFontSize, 13);
    EXPECT_TRUE(s.poleFontBold);
    EXPECT_TRUE(s.poleFontItalic);
    EXPECT_TRUE(s.poleFontUnderline);
    EXPECT_TRUE(s.poleFontStrikethru);
    EXPECT_EQ(s.poleForeColor, fontColour);
}

TEST(SettingsDialogPages, EdgeValuesOfTheStoredSettings) {
    auto& s = Servis::settings();
    s.koefInterface = 1.0f;
    s.lngAutoSave = 7;  // no such item
    s.intACad = -1;     // never chosen
    s.intHeightChUch = 15;
    s.dblScreenDiagonal = 0;
    s.lngActAgreementSumma = 0;
    s.blnSaveProjectToArchive = true;
    s.intOffice = 0;  // stored on Windows: Microsoft Office
    OpenServis([](frmServis& d) {
        // the reports are written in one format: one entry, the stored value kept
        auto* office = d.Control<QComboBox>(S("cboOffice"));
        ASSERT_EQ(office->count(), 1);
        EXPECT_EQ(office->currentText(), S("OpenDocument (LibreOffice)"));
        EXPECT_EQ(d.Control<QSlider>(S("sliderInterface"))->value(), 20);
        d.Control<QSlider>(S("sliderInterface"))->setValue(27);
        EXPECT_EQ(d.Control<QLabel>(S("lblsliderInterface"))->text(), S("1,35"));
        EXPECT_EQ(d.Control<QComboBox>(S("cboAutoSave"))->currentText(), S("[Отключить автосохранение]"));
        EXPECT_EQ(d.Control<QComboBox>(S("cboACad"))->currentIndex(), -1);
        EXPECT_EQ(d.Control<QLineEdit>(S("txtHeightChUch"))->text(), S("1,5"));
        EXPECT_EQ(d.Control<tavText>(S("txtScreenDiagonal"))->Text(), QString());
        EXPECT_EQ(d.Control<tavText>(S("txtActAgreementSumma"))->Text(), QString());
        // the alternative start of AutoCAD is not offered on this platform
        EXPECT_TRUE(d.Control<QCheckBox>(S("chkCadNoHardware"))->isHidden());
        // the archive of exported projects: its switch is shown as stored, and can be changed
        auto* archive = d.Control<QCheckBox>(S("chkSaveProjectToArchive"));
        EXPECT_TRUE(archive->isEnabled());
        EXPECT_TRUE(archive->isChecked());
        d.cmdOK->click();
    });
    EXPECT_TRUE(s.blnSaveProjectToArchive);
    EXPECT_EQ(s.intOffice, 0);
    EXPECT_FLOAT_EQ(s.koefInterface, 1.35f);
    EXPECT_EQ(s.lngAutoSave, 0);
    EXPECT_EQ(s.intACad, -1);
}

TEST(SettingsDialogPages, ThePageShownAtOkOpensNextAndCancelKeepsIt) {
    OpenServis([](frmServis& d) {
        EXPECT_EQ(d.sstServis->currentIndex(), 0);
        d.sstServis->setCurrentIndex(4);
        d.cmdOK->click();
    });
    OpenServis([](frmServis& d) {
        EXPECT_EQ(d.sstServis->currentIndex(), 4);
        d.sstServis->setCurrentIndex(2);
        d.cmdCancel->click();
    });
    OpenServis([](frmServis& d) {
        EXPECT_EQ(d.sstServis->currentIndex(), 4);
        d.cmdCancel->click();
    });
}

// Captions and tooltips beyond the controls' own: frames, labels, the template buttons of the
// works without rights, and the drawing target this program writes.
TEST(SettingsDialogPages, CaptionsAndTooltips) {
    OpenServis([](frmServis& d) {
        const auto frame = [&d](const char* caption) -> QGroupBox* {
            for (QGroupBox* b : d.findChildren<QGroupBox*>())
                if (b->title() == S(caption)) return b;
            return nullptr;
        };
        ASSERT_TRUE(frame("Участки на отдельных листах:"));
        EXPECT_TRUE(frame("Участки на отдельных листах:")->toolTip().startsWith(S("Создавать отдельный лист для каждого образуемого (уточняемого)")));
        ASSERT_TRUE(d.findChild<QGroupBox*>(S("fraClockWise")));
        EXPECT_EQ(d.findChild<QGroupBox*>(S("fraClockWise"))->toolTip(),
                  S("Порядок точек внешних контуров при экспорте в XML-файл межевого плана 04 версии"));
        QStringList labels, labelTips;
        for (QLabel* l : d.findChildren<QLabel*>()) {
            labels << l->text();
            labelTips << l->toolTip();
        }
        EXPECT_TRUE(labels.contains(S("Стрелки от исходных пунктов до:")));
        EXPECT_TRUE(labelTips.contains(S("Высота текста для номеров точек карты (плна) объекта землеустройства")));
        EXPECT_TRUE(labelTips.contains(S("Высота текстов для координатной сетки")));
        EXPECT_EQ(d.Control<QLineEdit>(S("txtHeightKP"))->toolTip(), S("Высота текста для номеров точек участка"));
        EXPECT_EQ(d.Control<QLineEdit>(S("txtHeightSetka"))->toolTip(), S("Высота текста для координатной сетки"));
        EXPECT_EQ(d.Control<QPushButton>(S("Ved(34)"))->text(), S("Текстовая часть\n(объекты без прав)"));
        EXPECT_EQ(d.Control<QPushButton>(S("Ved(35)"))->text(), S("Графическая  часть\n(объекты без прав)"));
        // The CAD template buttons work; an office one whose template is not in the (empty)
        // program folder is disabled and names it; the server's archive waits for its address.
        const QList<int> cad{4, 6, 8, 9, 10, 12, 13, 14, 15, 17, 23, 25, 28, 32, 35};
        const QList<QPushButton*> buttons = d.findChildren<QPushButton*>();
        qsizetype office = 0;
        for (QPushButton* b : buttons) {
            if (!b->objectName().startsWith(S("Ved("))) continue;
            const int index = b->objectName().mid(4).chopped(1).toInt();
            if (cad.contains(index)) {
                EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
                continue;
            }
            ++office;
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            EXPECT_TRUE(b->toolTip().startsWith(S("Нет шаблона "))) << b->objectName().toStdString();
        }
        EXPECT_EQ(office, 35 - 15);
        EXPECT_EQ(d.Control<QPushButton>(S("Ved(7)"))->toolTip(), S("Нет шаблона Templates/Text/MP"));
        EXPECT_TRUE(d.Control<QPushButton>(S("cmdTemplate(0)"))->isEnabled());
        EXPECT_TRUE(d.Control<QPushButton>(S("cmdTemplate(1)"))->isEnabled());
        EXPECT_FALSE(d.Control<QPushButton>(S("cmdTemplate(2)"))->isEnabled());
        EXPECT_TRUE(d.Control<QPushButton>(S("cmdTemplate(2)"))->toolTip().endsWith(S("strTemplatesURL")));
        EXPECT_EQ(d.Control<QComboBox>(S("cboACad"))->itemText(0), S("DXF (AutoCAD и совместимые)"));
        d.cmdCancel->click();
    });
}

TEST(SettingsDialogPages, TheCredoTableComesBackWholeWithItsHiddenRows) {
    Servis::settings().strKodCredo = Servis::DefaultKodCredo();
    OpenServis([](frmServis& d) {
        EXPECT_EQ(d.tavFG->RowHeight(11), 0);
        EXPECT_EQ(d.tavFG->RowHeight(14), 0);
        EXPECT_GT(d.tavFG->RowHeight(12), 0);
        EXPECT_EQ(d.tavFG->TextMatrix(1, 0), S("участок уточняемый"));
        d.tavFG->TextMatrix(1, 3, S("123"));
        d.cmdOK->click();
    });
    const auto& s = Servis::settings();
    EXPECT_EQ(s.arrKodCredo.Rows(), 14);
    EXPECT_EQ(s.arrKodCredo(0, 2), S("123"));
    QString expected = Servis::DefaultKodCredo();
    QStringList rows = expected.split(u'\r');
    QStringList cells = rows[0].split(u'\t');
    cells[2] = S("123");
    rows[0] = cells.join(u'\t');
    EXPECT_EQ(s.strKodCredo, rows.join(u'\r'));
}

TEST(SettingsDialogOk, RoundingShowsAtOnceAndReachesTheSettingsFile) {
    testing_support::TempHome home;
    RecordingMain main;
    int countSeen = -1;
    main.onCaption = [&] { countSeen = Servis::settings().intOkruglCount; };
    OpenServis([](frmServis& d) {
        d.Control<QRadioButton>(S("optOkruglType(1)"))->setChecked(true);
        d.Control<QScrollBar>(S("vsOkrugl"))->setValue(3);
        EXPECT_EQ(d.Control<QLineEdit>(S("txtOkrugl"))->text(), S("3"));
        d.cmdOK->click();
    });
    EXPECT_EQ(Servis::settings().bytOkruglType, 1);
    EXPECT_EQ(Servis::settings().intOkruglCount, 3);
    EXPECT_EQ(countSeen, 3);  // the totals were refreshed with the new rounding in force
    EXPECT_EQ(main.draws, 1);
    EXPECT_FALSE(main.modified);
    tavXML::SaveSettings();
    platform::XmlDocument doc;
    ASSERT_TRUE(doc.load(tavXML::SettingFilePath()));
    const platform::XmlNode global = doc.selectSingleNode(S("root/Setting/Global"));
    EXPECT_EQ(global.attribute(S("bytOkruglType")), S("1"));
    EXPECT_EQ(global.attribute(S("intOkruglCount")), S("3"));
}

// OK writes the settings file at once: what the engineer entered survives a crash before the
// program's end.
TEST(SettingsDialogOk, OkWritesTheSettingsFileAtOnce) {
    testing_support::TempHome home;
    RecordingMain main;
    OpenServis([](frmServis& d) {
        d.Control<QLineEdit>(S("txtKIfam"))->setText(S("Сидоров"));
        d.Control<QScrollBar>(S("vsOkrugl"))->setValue(4);
        d.cmdOK->click();
    });
    platform::XmlDocument doc;
    ASSERT_TRUE(doc.load(tavXML::SettingFilePath()));
    const platform::XmlNode global = doc.selectSingleNode(S("root/Setting/Global"));
    EXPECT_EQ(global.attribute(S("intOkruglCount")), S("4"));
    EXPECT_TRUE(global.attribute(S("strKI")).contains(S("Сидоров")));
    // Cancel writes nothing.
    const QByteArray written = testing_support::ReadBytes(tavXML::SettingFilePath());
    OpenServis([](frmServis& d) {
        d.Control<QScrollBar>(S("vsOkrugl"))->setValue(2);
        d.cmdCancel->click();
    });
    EXPECT_EQ(testing_support::ReadBytes(tavXML::SettingFilePath()), written);
}

TEST(SettingsDialogOk, TheInterfaceFactorScalesTheNextDialog) {
    // A screen with room for the dialog at 1,5 (on a smaller one the factor stops where it fits).
    Servis::SetAvailableScreenAreaForTests(QRect(0, 0, 3840, 2120));
    const auto restore = qScopeGuard([] { Servis::SetAvailableScreenAreaForTests(std::nullopt); });
    double designPoints = 0;
    OpenServis([&](frmServis& d) {
        designPoints = d.cmdOK->font().pointSizeF();
        d.Control<QSlider>(S("sliderInterface"))->setValue(30);
        d.cmdOK->click();
    });
    EXPECT_FLOAT_EQ(Servis::settings().koefInterface, 1.5f);
    OpenServis([&](frmServis& d) {
        EXPECT_NEAR(d.cmdOK->font().pointSizeF(), designPoints * 1.5, 0.51);
        d.cmdCancel->click();
    });
}

TEST(SettingsDialogOk, EitherSeparatorReadsAndABadNumberStoresNothing) {
    Servis::startup().DecimalSeparator = S(".");
    ScopedScriptedUi ui;
    const SettingsGlobals before = Servis::settings();
    OpenServis([&](frmServis& d) {
        // edits on several pages, then a letter in a number box
        d.Control<QCheckBox>(S("chkObraz2"))->setChecked(true);
        d.Control<QScrollBar>(S("vsHeightUch"))->setValue(33);
        d.Control<QCheckBox>(S("chkUseUndo"))->setChecked(false);
        d.Control<QLineEdit>(S("txtKIfam"))->setText(S("Петров"));
        d.txtSKPuch->setText(S("abc"));
        ui->ExpectMessage(S("Введите число!"));
        d.cmdOK->click();
        EXPECT_EQ(d.result(), 0);  // still open
        EXPECT_EQ(ui->pending(), 0);
        EXPECT_FALSE(Servis::settings().blnObraz2);
        EXPECT_EQ(Servis::settings().intHeightUch, before.intHeightUch);
        EXPECT_EQ(Servis::settings().blnUseUndo, before.blnUseUndo);
        EXPECT_EQ(Servis::settings().KI.strKIfam[0], before.KI.strKIfam[0]);
        d.txtSKPuch->setText(S("0,25"));
        d.cmdOK->click();
    });
    EXPECT_DOUBLE_EQ(Servis::settings().dblSKPuch, 0.25);
    EXPECT_TRUE(Servis::settings().blnObraz2);
    EXPECT_EQ(Servis::settings().intHeightUch, 33);
    EXPECT_EQ(Servis::settings().KI.strKIfam[0], S("Петров"));
}

TEST(SettingsDialogDefaults, YesThenOkAppliesTheDefaultsAndMarksTheProject) {
    SetAllOther();
    auto& s = Servis::settings();
    s.poleFontName = S("Arial");
    s.poleFontSize = 12;
    s.poleFontBold = true;
    s.lngColorLine = 255;
    s.poleBackColor = 0;
    const QString kept = s.strCadNoHardware = S("/opt/cad");
    const QString credo = Servis::DefaultKodCredo();  // built with the engineer's cadastral number
    RecordingMain main;
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Вернуть настройки по умолчанию"), platform::vbYes);
    OpenServis([](frmServis& d) {
        d.cmdDefault->click();
        EXPECT_TRUE(d.txtSKPuch->isEnabled() == false);  // the nominal accuracy is checked again
        d.cmdOK->click();
    });
    for (const ControlRow& r : servis_detail::Controls()) {
        if (r.def.isValid()) {
            EXPECT_TRUE(Same(r.get(s), r.def)) << r.name;
        }
    }
    EXPECT_EQ(s.intACad, 1);
    EXPECT_EQ(s.poleFontName, S("Calibri"));
    EXPECT_EQ(s.poleFontSize, 7);
    EXPECT_FALSE(s.poleFontBold);
    EXPECT_EQ(s.lngColorLine, 0);
    EXPECT_EQ(s.poleFillColor, 0x00FFFF);
    EXPECT_EQ(s.poleBackColor, 254 + 252 * 256 + 240 * 65536);
    EXPECT_EQ(s.lngColorZalivka, 0x0000FF);
    EXPECT_FLOAT_EQ(s.koefInterface, 1.0f);
    EXPECT_EQ(s.koefTransparent, 7);
    EXPECT_EQ(s.strSKPformula, Servis::DefaultSKPformula2());
    EXPECT_EQ(s.strKodCredo, credo);
    EXPECT_EQ(s.strCadNoHardware, kept);
    EXPECT_TRUE(main.modified);
}

TEST(SettingsDialogDefaults, NoOrCancelChangeNothing) {
    SetAllOther();
    const SettingsGlobals before = Servis::settings();
    RecordingMain main;
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Вернуть настройки по умолчанию"), platform::vbNo);
    ui->ExpectMessage(S("Вернуть настройки по умолчанию"), platform::vbYes);
    OpenServis([](frmServis& d) {
        d.cmdDefault->click();
        EXPECT_FALSE(d.blnDefaultsApplied);
        EXPECT_EQ(d.Control<QSlider>(S("sliderTransparent"))->value(), 99);
        d.cmdDefault->click();
        EXPECT_EQ(d.Control<QSlider>(S("sliderTransparent"))->value(), 7);
        d.cmdCancel->click();
    });
    for (const ControlRow& r : servis_detail::Controls())
        EXPECT_TRUE(Same(r.get(Servis::settings()), r.get(before))) << r.name;
    EXPECT_FALSE(main.modified);
    EXPECT_EQ(main.captions, 0);
}

TEST(SettingsDialogPickers, AColourTakenOrCancelled) {
    Servis::settings().lngColorLine = 0;
    ScopedScriptedUi ui;
    ui->ExpectColor(QColor(1, 2, 3));
    ui->ExpectColor(std::nullopt);
    OpenServis([](frmServis& d) {
        d.Control<QPushButton>(S("picColorLine"))->click();
        EXPECT_EQ(d.lngLineColor, 1 + 2 * 256 + 3 * 65536);
        EXPECT_EQ(d.SwatchColor(S("picColorLine")), QColor(1, 2, 3));
        d.Control<QPushButton>(S("picColorFon"))->click();  // cancelled
        EXPECT_EQ(d.lngBackColor, Servis::settings().poleBackColor);
        EXPECT_EQ(d.SwatchColor(S("picColorFon")), QColor(254, 252, 240));
        d.cmdOK->click();
    });
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(Servis::settings().lngColorLine, 1 + 2 * 256 + 3 * 65536);
}

TEST(SettingsDialogPickers, TheFontWaitsForOk) {
    ScopedScriptedUi ui;
    QFont chosen(S("DejaVu Serif"));
    chosen.setPointSize(11);
    chosen.setItalic(true);
    ui->ExpectFont(chosen);
    OpenServis([](frmServis& d) {
        d.cmdFontTxt->click();
        EXPECT_EQ(Servis::settings().poleFontName, S("Calibri"));
        d.cmdOK->click();
    });
    EXPECT_EQ(Servis::settings().poleFontName, S("DejaVu Serif"));
    EXPECT_EQ(Servis::settings().poleFontSize, 11);
    EXPECT_TRUE(Servis::settings().poleFontItalic);
}

TEST(SettingsDialogPickers, PickingAFormulaReplacesTheValuesAfterAsking) {
    Servis::settings().strSKPformulaValue = S("Ф1\t0,05\rФ2\t0,3");
    ScopedScriptedUi ui;
    OpenServis([&](frmServis& d) {
        d.Control<QCheckBox>(S("chkSKPIsNom"))->setChecked(false);
        ASSERT_EQ(d.cboSKPformula->count(), 2);
        d.txtSKPuch->setText(S("0"));
        d.txtSKPchUch->setText(S("0"));
        d.cboSKPformula_Click(1);  // both "0": no question
        EXPECT_EQ(d.txtSKPuch->text(), S("0,3"));
        EXPECT_EQ(d.txtSKPchUch->text(), S("0,3"));
        ui->ExpectMessage(S("Заменить значения СКП?"), platform::vbNo);
        d.cboSKPformula_Click(0);
        EXPECT_EQ(d.txtSKPuch->text(), S("0,3"));
        ui->ExpectMessage(S("Заменить значения СКП?"), platform::vbYes);
        d.cboSKPformula_Click(0);
        EXPECT_EQ(d.txtSKPchUch->text(), S("0,05"));
        EXPECT_EQ(ui->pending(), 0);
        d.cmdCancel->click();
    });
}

TEST(SettingsDialogPickers, TheFormulaListEditedBehindTheButtonRefillsTheCombo) {
    Servis::settings().strSKPformulaValue = S("Ф1\t0,05");
    Servis::settings().strSKPformula = S("мой текст");
    int gridShown = 0;
    OpenServis(
        [](frmServis& d) {
            d.cmdSKP->click();
            EXPECT_EQ(d.cboSKPformula->count(), 2);
            EXPECT_EQ(d.cboSKPformula->itemText(1), S("Ф2"));
            EXPECT_EQ(d.cboSKPformula->currentText(), S("мой текст"));
            d.cmdCancel->click();
        },
        [&](QDialog& nested) {
            auto& g = static_cast<frmGrid&>(nested);
            ++gridShown;
            EXPECT_EQ(Servis::refLists().bytGridKind, 34);
            g.tavFG->Rows(3);
            g.tavFG->TextMatrix(2, 1, S("Ф2"));
            g.tavFG->TextMatrix(2, 2, S("0,2"));
            g.cmdPrinat->click();
        });
    EXPECT_EQ(gridShown, 1);
    // the list is in force at once, whatever closed the dialog
    EXPECT_TRUE(Servis::settings().strSKPformulaValue.contains(S("Ф2")));
}

TEST(SettingsDialogTemplates, ACadTemplateButtonOpensTheUsersCopy) {
    testing_support::SplitHome split;
    testing_support::ViewerSpy viewer;
    for (const char* folder : {"Graphic", "Annotation"}) {
        const QString rel = S("Templates/") + QLatin1String(folder) + S("/ChertegMP.dxf");
        QDir().mkpath(QFileInfo(split.program() + u'/' + rel).absolutePath());
        testing_support::WriteBytes(split.program() + u'/' + rel, QByteArray("0\r\nEOF\r\n") + folder);
    }
    const QString graphicCopy = split.user() + S("/Templates/Graphic/ChertegMP.dxf");
    ScopedScriptedUi ui;
    const QString question = S("Всё равно продолжить?");
    ui->ExpectMessage(question, platform::vbNo);
    ui->ExpectMessage(question, platform::vbYes);
    ui->ExpectMessage(question, platform::vbYes);
    ui->ExpectMessage(question, platform::vbYes);
    OpenServis([&](frmServis& d) {
        QPushButton* button = d.Control<QPushButton>(S("Ved(12)"));
        button->click();  // "No": nothing copied or opened
        EXPECT_TRUE(viewer.opened.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(graphicCopy));
        button->click();
        ASSERT_EQ(viewer.opened, QStringList{graphicCopy});
        // The user's copy is edited in place: a second press keeps it and opens it again.
        testing_support::WriteBytes(graphicCopy, "edited");
        button->click();
        EXPECT_EQ(viewer.opened, (QStringList{graphicCopy, graphicCopy}));
        QFile copy(graphicCopy);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), QByteArray("edited"));
        d.Control<QCheckBox>(S("chkTemplatesAnnotation"))->setChecked(true);
        button->click();
        const QString annotationCopy = split.user() + S("/Templates/Annotation/ChertegMP.dxf");
        EXPECT_EQ(viewer.opened.last(), annotationCopy);
        QFile a(annotationCopy);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        EXPECT_TRUE(a.readAll().endsWith("Annotation"));
        d.cmdCancel->click();
    });
}

TEST(SettingsDialogTemplates, ASpreadsheetTemplateButtonOpensTheUsersCopy) {
    testing_support::SplitHome split;
    testing_support::ViewerSpy viewer;
    const QString shipped = split.program() + S("/Templates/Text/MP.fods");
    QDir().mkpath(QFileInfo(shipped).absolutePath());
    ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + S("/data/Templates/Text/MP.fods"), shipped));
    const QString copy = split.user() + S("/Templates/Text/MP.ods");
    ScopedScriptedUi ui;
    const QString question = S("Всё равно продолжить?");
    ui->ExpectMessage(question, platform::vbNo);
    ui->ExpectMessage(question, platform::vbYes);
    OpenServis([&](frmServis& d) {
        EXPECT_FALSE(d.Control<QPushButton>(S("Ved(5)"))->isEnabled());
        QPushButton* button = d.Control<QPushButton>(S("Ved(7)"));
        ASSERT_TRUE(button->isEnabled());
        button->click();  // "No": nothing copied or opened
        EXPECT_TRUE(viewer.opened.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(copy));
        button->click();
        EXPECT_EQ(viewer.opened, QStringList{copy});
        EXPECT_TRUE(QFileInfo(copy).isFile());
        d.cmdCancel->click();
    });
}

// On a 1366 × 768 screen the dialog fits and only the page under the tab bar scrolls: the tab
// bar and the buttons stay in place.
TEST(SettingsDialogPages, OnALowScreenThePageScrollsUnderTheTabBar) {
    const QRect screen(0, 0, 1366, 768);
    Servis::SetAvailableScreenAreaForTests(screen);
    const auto restore = qScopeGuard([] { Servis::SetAvailableScreenAreaForTests(std::nullopt); });
    OpenServis([&screen](frmServis& d) {
        d.show();
        Servis::FitOnScreen(&d);
        EXPECT_TRUE(screen.contains(d.frameGeometry())) << d.frameGeometry().height();
        EXPECT_FALSE(d.findChild<QScrollArea*>(S("scrollArea"))) << "the dialog does not scroll as a whole";
        for (int i = 0; i < d.sstServis->count(); ++i) {
            d.sstServis->setCurrentIndex(i);
            auto* area = qobject_cast<QScrollArea*>(d.sstServis->widget(i));
            ASSERT_TRUE(area) << i;
            EXPECT_TRUE(area->widgetResizable());
            // Up and down only: the page has the width its controls need.
            EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            EXPECT_GE(area->viewport()->width(), area->widget()->minimumSizeHint().width()) << i;
        }
        // The tab bar is no scrolled content: a click on "XML" stays a click on the tab.
        for (QWidget* w = d.sstServis->tabBar(); w && w != &d; w = w->parentWidget())
            EXPECT_FALSE(qobject_cast<QScrollArea*>(w)) << w->objectName().toStdString();
        d.sstServis->setCurrentIndex(0);
        auto* page = qobject_cast<QScrollArea*>(d.sstServis->currentWidget());
        const QPoint tabAt = d.sstServis->tabBar()->mapTo(&d, d.sstServis->tabBar()->tabRect(4).center());
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        EXPECT_EQ(d.sstServis->tabBar()->mapTo(&d, d.sstServis->tabBar()->tabRect(4).center()), tabAt);
        EXPECT_TRUE(d.cmdOK->isVisible());
        d.cmdCancel->click();
    });
}
