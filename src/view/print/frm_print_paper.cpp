// The print form's printer, paper, quality, orientation and margins (frm_print.h).

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QScopeGuard>

#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/preview/print_preview.h"
#include "model/print/print_setting.h"
#include "platform/ui.h"
#include "view/print/frm_print.h"

namespace {

tavPrintSetting& Setting() {
    auto& p = Servis::project().objPrintSetting;
    if (!p) p = std::make_shared<tavPrintSetting>();
    return *p;
}

// "A" and a digit: the A-series papers (A4, "A3 Extra"; not a4, B5, Letter).
bool IsASeries(const QString& name) { return name.size() >= 2 && name[0] == u'A' && name[1].isDigit(); }

}  // namespace

void frmPrint::FillPrinters(QString strPrinter, bool blnAdd) {
    auto& printers = PrintSheet::printers();
    if (strPrinter.isEmpty()) strPrinter = printers.Current();
    const QStringList installed = printers.Installed();
    for (int i = 0; i < installed.size(); ++i) {
        if (blnAdd) cboPrinter->addItem(installed[i]);
        if (installed[i] == strPrinter) {
            cboPrinter->setCurrentIndex(i);
            cboPrinter_Click();
            printers.Select(installed[i]);
            LoadPapers();
        }
    }
}

void frmPrint::LoadPapers() {
    const QList<tavPaperSize> offered = PrintSheet::printers().Papers();
    if (offered.isEmpty()) return;
    collPapers.clear();
    for (const auto& p : offered) {
        // A name of one character, or one that fills the driver's whole 64-character slot.
        if (p.Name.size() < 2 || p.Name.size() >= 64) continue;
        collPapers.append(p);
    }
    FillPaperList(false);
}

void frmPrint::FillPaperList(bool blnAll) {
    if (collPapers.isEmpty()) return;
    const int prev = cboFormat->currentIndex() >= 0 ? cboFormat->currentData().toInt() : 9;
    cboFormat->clear();
    QList<tavPaperSize> kept;
    for (const auto& p : collPapers) {
        if (!blnAll && !IsASeries(p.Name)) continue;
        cboFormat->addItem(p.Name, static_cast<int>(p.Number));
        kept.append(p);
    }
    if (kept.isEmpty()) return FillPaperList(true);
    collPapers = kept;
    Servis::SetComboDropDown(cboFormat, static_cast<qint16>(std::min<qsizetype>(cboFormat->count(), 20)));
    SelectPaper(static_cast<qint16>(prev));
}

void frmPrint::SelectPaper(qint16 intFormat) {
    Servis::SelectComboByItemData(cboFormat, 0, intFormat);
    if (cboFormat->currentIndex() >= 0 && cboFormat->currentData().toInt() != intFormat && intFormat != 9)
        Servis::SelectComboByItemData(cboFormat, 0, 9);
    cboFormat_Click();
}

bool frmPrint::IsPaperSupported(qint16 intFormat) {
    const QString text = QStringLiteral("Размер бумаги ") + cboFormat->currentText() +
                         QStringLiteral(" не поддерживается принтером ") + cboPrinter->currentText();
    try {
        if (PrintSheet::printers().SetPaperSize(intFormat) == intFormat) return true;
    } catch (const std::exception&) {
    }
    platform::MsgBox(text);
    return false;
}

void frmPrint::cboFormat_Click() {
    try {
        const int i = cboFormat->currentIndex();
        if (i < 0) return;
        const qint16 code = static_cast<qint16>(cboFormat->currentData().toInt());
        if (!IsPaperSupported(code)) {
            // A4 instead; a printer refusing A4 too gets its first paper, once.
            if (fallingBack_) {
                paperRefused_ = true;
                return;
            }
            fallingBack_ = true;
            const auto done = qScopeGuard([&] { fallingBack_ = false; });
            paperRefused_ = code == 9;
            if (code != 9) SelectPaper(9);
            if (paperRefused_ && cboFormat->count() > 0) {
                cboFormat->setCurrentIndex(0);
                cboFormat_Click();
            }
            return;
        }
        auto& doc = tavPP->Document();
        doc.setPaperSize(code);
        if (i < collPapers.size()) {
            const tavPaperSize& p = collPapers[i];
            doc.PaperSizeBySize(p.Number, p.Width, p.Height);
            const QLocale ru(QLocale::Russian, QLocale::Russia);
            cboFormat->setToolTip(QStringLiteral("Ширина: ") + ru.toString(p.Width / 10.0) +
                                  QStringLiteral("мм. Высота: ") + ru.toString(p.Height / 10.0) + QStringLiteral("мм."));
        }
        if (blnLoading) return;
        SetPageSize();
        CreateDoc(true, true);
        Setting().Format = code;
    } catch (const std::exception& e) {
        Report("Format", e);
    }
}

void frmPrint::optOrientation_Click(int index) {
    try {
        tavPP->Document().setOrientation(static_cast<qint16>(index));
        PrintSheet::printers().SetOrientation(static_cast<qint16>(index));
        if (blnLoading) return;
        SetPageSize();
        CreateDoc(true, true);
        Setting().Orientation = static_cast<qint16>(index);
    } catch (const std::exception& e) {
        Report("Orientation", e);
    }
}

void frmPrint::SetPrintQuality(qint16 intQuality) {
    if (intQuality == -255) intQuality = static_cast<qint16>(cboPrintQuality->currentData().toInt());
    const qint32 r = PrintSheet::printers().SetPrintQuality(intQuality);
    lblDPI->setText(r <= 0 ? QString() : QString::number(r) + QStringLiteral("dpi"));
}

void frmPrint::cboPrintQuality_Click() {
    if (blnLoading) return;
    try {
        SetPrintQuality(-255);
        Setting().PrintQuality = static_cast<qint16>(cboPrintQuality->currentData().toInt());
    } catch (const std::exception& e) {
        Report("Quality", e);
    }
}

void frmPrint::cboPrinter_Click() {
    auto& printers = PrintSheet::printers();
    try {
        if (!blnLoading && cboPrinter->currentIndex() >= 0) {
            printers.Select(cboPrinter->currentText());
            blnLoading = true;
            const auto lower = qScopeGuard([&] { blnLoading = false; });
            LoadPapers();
            cboFormat_Click();
            const int o = optOrientation[2]->isChecked() ? 2 : 1;
            optOrientation_Click(o);
            SetPrintQuality(-255);
            blnLoading = false;
            CreateDoc(false, false);
            Setting().Printer = printers.Current();
        }
    } catch (const std::exception& e) {
        Report("Printer", e);
    }
    try {
        const auto& g = Servis::settings();
        printers.SetFont(g.poleFontName, g.poleFontSize);
    } catch (const std::exception& e) {
        Report("Printer", e);
    }
}

void frmPrint::txtMargin_Change(int index) {
    try {
        const double v = txtMargin[index]->value();
        auto& doc = tavPP->Document();
        const double cm = v / 10;
        switch (index) {
        case 0: doc.setMarginTop(cm); break;
        case 1: doc.setMarginLeft(cm); break;
        case 2: doc.setMarginBottom(cm); break;
        default: doc.setMarginRight(cm); break;
        }
        if (blnLoading) return;
        CreateDoc(false, false);
        Setting().SetMargin(static_cast<quint8>(index), v);
    } catch (const std::exception& e) {
        Report("Margin", e);
    }
}

void frmPrint::cmdClearMargins_Click() {
    try {
        blnLoading = true;
        {
            const auto lower = qScopeGuard([&] { blnLoading = false; });
            for (QDoubleSpinBox* box : txtMargin) {
                const QSignalBlocker b(box);
                box->setValue(10);
            }
            for (int i = 0; i < 4; ++i) txtMargin_Change(i);
        }
        CreateDoc(false, false);
    } catch (const std::exception& e) {
        Report("ClearMargins", e);
    }
}
