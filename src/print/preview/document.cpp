// The preview document's properties, units, fonts and measuring.

#include "print/preview/document.h"

#include <QLocale>
#include <QVariantMap>
#include <cmath>

#include "common/numbers.h"
#include "platform/printers.h"
#include "print/preview/paper.h"
#include "print/preview/units.h"

namespace U = PrintPreviewUnits;

// ---- StdFont ----

QFont StdFont::ToQFont() const {
    QFont f(Name);
    if (Size > 0) f.setPointSizeF(Size);
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    f.setStrikeOut(Strikethrough);
    return f;
}

StdFont StdFont::FromQFont(const QFont& font, qint16 charset) {
    StdFont f;
    f.Name = font.family();
    f.Size = font.pointSizeF() > 0 ? font.pointSizeF() : 8;
    f.Bold = font.bold();
    f.Italic = font.italic();
    f.Underline = font.underline();
    f.Strikethrough = font.strikeOut();
    f.Charset = charset;
    return f;
}

QVariant StdFont::ToVariant() const {
    QVariantMap m;
    m.insert(QStringLiteral("Name"), Name);
    m.insert(QStringLiteral("Size"), Size);
    m.insert(QStringLiteral("Weight"), Bold ? 700 : 400);
    m.insert(QStringLiteral("Italic"), Italic);
    m.insert(QStringLiteral("Underline"), Underline);
    m.insert(QStringLiteral("Strikethrough"), Strikethrough);
    m.insert(QStringLiteral("Charset"), Charset);
    return m;
}

StdFont StdFont::FromVariant(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap)
        throw AppError(Err::TypeMismatch, QStringLiteral("Несоответствие типа: сохранённый шрифт не шрифт"));
    const QVariantMap m = value.toMap();
    const auto number = [&](const char* key, double def) {
        const QVariant v = m.value(QLatin1StringView(key));
        if (!v.isValid()) return def;
        if (v.typeId() == QMetaType::QString) return Servis::StrToDbl(v.toString());
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) throw AppError(Err::TypeMismatch, QStringLiteral("Несоответствие типа в сохранённом шрифте"));
        return d;
    };
    StdFont f;
    f.Name = m.value(QStringLiteral("Name"), f.Name).toString();
    f.Size = number("Size", f.Size);
    f.Bold = number("Weight", 400) >= 550;
    f.Italic = number("Italic", 0) != 0;
    f.Underline = number("Underline", 0) != 0;
    f.Strikethrough = number("Strikethrough", 0) != 0;
    f.Charset = Servis::ToInt16(number("Charset", 0));
    return f;
}

// ---- construction ----

PrintPreviewDocument::PrintPreviewDocument(double dpi, QObject* parent) : QObject(parent), pageSurface_(dpi) {
    QFont pictureFont(QStringLiteral("Times New Roman"));
    pictureFont.setPointSizeF(8.4);
    pageSurface_.Font = pictureFont;
    printerSurface_.setScaleMode(1);
}

PrintPreviewDocument::~PrintPreviewDocument() = default;


// ---- mirrored properties ----

QVariant PrintPreviewDocument::CurrentX() const {
    return mTarget ? QVariant(static_cast<float>(mTarget->CurrentX)) : QVariant(mCurrentX);
}

void PrintPreviewDocument::setCurrentX(const QVariant& v) {
    mCurrentX = ScaleX(v, mScaleMode, mScaleMode);
    if (mTarget) mTarget->CurrentX = mCurrentX;
    Notify(QStringLiteral("CurrentX"));
}

QVariant PrintPreviewDocument::CurrentY() const {
    return mTarget ? QVariant(static_cast<float>(mTarget->CurrentY)) : QVariant(mCurrentY);
}

void PrintPreviewDocument::setCurrentY(const QVariant& v) {
    mCurrentY = ScaleY(v, mScaleMode, mScaleMode);
    if (mTarget) mTarget->CurrentY = mCurrentY;
    Notify(QStringLiteral("CurrentY"));
}

void PrintPreviewDocument::setDrawWidth(qint16 v) {
    mDrawWidth = v < 1 ? qint16(1) : v;
    if (mTarget) mTarget->DrawWidth = mDrawWidth;
    Notify(QStringLiteral("DrawWidth"));
}

bool PrintPreviewDocument::FontBold() const { return mTarget ? mTarget->Font.bold() : mFontBold; }
void PrintPreviewDocument::setFontBold(bool v) {
    mFontBold = v;
    if (mTarget) mTarget->Font.setBold(v);
    Notify(QStringLiteral("FontBold"));
}

bool PrintPreviewDocument::FontItalic() const { return mTarget ? mTarget->Font.italic() : mFontItalic; }
void PrintPreviewDocument::setFontItalic(bool v) {
    mFontItalic = v;
    if (mTarget) mTarget->Font.setItalic(v);
    Notify(QStringLiteral("FontItalic"));
}

QString PrintPreviewDocument::FontName() const { return mTarget ? mTarget->Font.family() : mFontName; }
void PrintPreviewDocument::setFontName(const QString& v) {
    mFontName = v;
    if (mTarget) {
        mTarget->Font.setFamily(v);
        mTarget->Print(QString(), false);
    }
    Notify(QStringLiteral("FontName"));
}

qint16 PrintPreviewDocument::FontSize() const {
    return mTarget ? Servis::ToInt16(mTarget->Font.pointSizeF()) : mFontSize;
}
void PrintPreviewDocument::setFontSize(qint16 v) {
    mFontSize = v;
    if (mTarget && v > 0) mTarget->Font.setPointSizeF(v);
    Notify(QStringLiteral("FontSize"));
}

void PrintPreviewDocument::setFontCharSet(qint16 v) {
    if (!mTarget) return;  // before any surface: nothing stored, nothing told
    mFontCharSet = v;      // Qt's fonts are Unicode: the set is kept for the store only
    Notify(QStringLiteral("FontCharSet"));
}

bool PrintPreviewDocument::FontStrikeThru() const { return mTarget ? mTarget->Font.strikeOut() : mFontStrikeThru; }
void PrintPreviewDocument::setFontStrikeThru(bool v) {
    mFontStrikeThru = v;
    if (mTarget) mTarget->Font.setStrikeOut(v);
    Notify(QStringLiteral("FontStrikethru"));
}

bool PrintPreviewDocument::FontUnderline() const { return mTarget ? mTarget->Font.underline() : mFontUnderline; }
void PrintPreviewDocument::setFontUnderline(bool v) {
    mFontUnderline = v;
    if (mTarget) mTarget->Font.setUnderline(v);
    Notify(QStringLiteral("FontUnderline"));
}

bool PrintPreviewDocument::FontTransparent() const { return mTarget ? mTarget->FontTransparent : mFontTransparent; }
void PrintPreviewDocument::setFontTransparent(bool v) {
    mFontTransparent = v;
    if (mTarget) mTarget->FontTransparent = v;
    Notify(QStringLiteral("FontTransparent"));
}

qint32 PrintPreviewDocument::ForeColor() const { return mTarget ? mTarget->ForeColor : mForeColor; }
void PrintPreviewDocument::setForeColor(qint32 v) {
    mForeColor = v;
    if (mTarget) mTarget->ForeColor = v;
    Notify(QStringLiteral("ForeColor"));
}

void PrintPreviewDocument::setDrawStyle(qint16 v) {
    mDrawStyle = v;
    if (mTarget) mTarget->DrawStyle = v;
    Notify(QStringLiteral("DrawStyle"));
}

void PrintPreviewDocument::setFillStyle(qint16 v) {
    mFillStyle = v;
    if (mTarget) mTarget->FillStyle = v;
    Notify(QStringLiteral("FillStyle"));
}

void PrintPreviewDocument::setFillColor(qint32 v) {
    mFillColor = v;
    if (mTarget) mTarget->FillColor = v;
    Notify(QStringLiteral("FillColor"));
}

void PrintPreviewDocument::setDrawMode(qint32 v) {
    mDrawMode = v;
    if (mTarget) mTarget->DrawMode = v;
    Notify(QStringLiteral("DrawMode"));
}

// ---- stored properties ----

#define VEMORA_PREVIEW_PLAIN_SET(Name, type)                \
    void PrintPreviewDocument::set##Name(type v) {          \
        m##Name = v;                                        \
        Notify(QStringLiteral(#Name));                      \
    }
VEMORA_PREVIEW_PLAIN_SET(Header, const QString&)
VEMORA_PREVIEW_PLAIN_SET(Footer, const QString&)
VEMORA_PREVIEW_PLAIN_SET(HdrFontName, const QString&)
VEMORA_PREVIEW_PLAIN_SET(HdrFontBold, bool)
VEMORA_PREVIEW_PLAIN_SET(HdrFontItalic, bool)
VEMORA_PREVIEW_PLAIN_SET(HdrFontSize, qint16)
VEMORA_PREVIEW_PLAIN_SET(HdrFontStrikethru, bool)
VEMORA_PREVIEW_PLAIN_SET(HdrFontUnderline, bool)
VEMORA_PREVIEW_PLAIN_SET(HdrColor, qint32)
VEMORA_PREVIEW_PLAIN_SET(HdrFontTransparent, bool)
VEMORA_PREVIEW_PLAIN_SET(PrinterColorMode, qint16)
VEMORA_PREVIEW_PLAIN_SET(PageBorder, qint16)
VEMORA_PREVIEW_PLAIN_SET(PageBorderWidth, qint16)
VEMORA_PREVIEW_PLAIN_SET(PageBorderColor, qint32)
VEMORA_PREVIEW_PLAIN_SET(NavBar, qint32)
VEMORA_PREVIEW_PLAIN_SET(BackColorViewPort, qint32)
VEMORA_PREVIEW_PLAIN_SET(BackColor, qint32)
VEMORA_PREVIEW_PLAIN_SET(BackColorPage, qint32)
VEMORA_PREVIEW_PLAIN_SET(PageWidth, float)
VEMORA_PREVIEW_PLAIN_SET(PageHeight, float)
VEMORA_PREVIEW_PLAIN_SET(LineSpace, qint16)
VEMORA_PREVIEW_PLAIN_SET(TextAlign, qint16)
VEMORA_PREVIEW_PLAIN_SET(FromPage, qint16)
VEMORA_PREVIEW_PLAIN_SET(ToPage, qint16)
VEMORA_PREVIEW_PLAIN_SET(X1, float)
VEMORA_PREVIEW_PLAIN_SET(X2, float)
VEMORA_PREVIEW_PLAIN_SET(Y1, float)
VEMORA_PREVIEW_PLAIN_SET(Y2, float)
VEMORA_PREVIEW_PLAIN_SET(DocName, const QString&)
VEMORA_PREVIEW_PLAIN_SET(Enabled, bool)
#undef VEMORA_PREVIEW_PLAIN_SET

void PrintPreviewDocument::setTableBorder(qint16 v) {
    mTableBorder = v > 10 ? qint16(0) : v;
    Notify(QStringLiteral("TableBorder"));
}

void PrintPreviewDocument::setOrientation(qint16 v) {
    mOrientation = v == 0 ? qint16(1) : v;
    BeginPreviewPage();
    Notify(QStringLiteral("Orientation"));
}

void PrintPreviewDocument::setSendToPrinter(bool v) {
    mSendToPrinter = v;
    mTarget = v ? static_cast<PrintPreviewSurfaces::DrawingSurface*>(&printerSurface_) : &pageSurface_;
    Notify(QStringLiteral("SendToPrinter"));
}

void PrintPreviewDocument::setScaleMode(qint32 v) {
    mScaleMode = v;
    if (mTarget) mTarget->setScaleMode(v);
    printerSurface_.setScaleMode(v);
    Notify(QStringLiteral("ScaleMode"));
}

void PrintPreviewDocument::setZoom(qint32 v) {
    if (v < 0 || v > 7) return;
    emit BeforeUserZoom();
    mZoom = v;
    Notify(QStringLiteral("Zoom"));
    navBarLabelCaption_.clear();
    if (showPage) showPage();
    emit AfterUserZoom();
}

float PrintPreviewDocument::SetMargin(const QVariant& v, bool horizontal) {
    // A "%" is a share of the page width (left, right) or height (others), as ScaleX reads it.
    return horizontal ? ScaleX(v, mScaleMode, mScaleMode) : ScaleY(v, mScaleMode, mScaleMode);
}

void PrintPreviewDocument::setMarginLeft(const QVariant& v) {
    mMarginLeft = SetMargin(v, true);
    Notify(QStringLiteral("MarginLeft"));
}

void PrintPreviewDocument::setMarginRight(const QVariant& v) {
    mMarginRight = SetMargin(v, true);
    Notify(QStringLiteral("MarginRight"));
}

void PrintPreviewDocument::setMarginTop(const QVariant& v) {
    mMarginTop = SetMargin(v, false);
    if (mMarginTop < mMarginHeader) setMarginHeader(mMarginTop);
    Notify(QStringLiteral("MarginTop"));
}

void PrintPreviewDocument::setMarginBottom(const QVariant& v) {
    mMarginBottom = SetMargin(v, false);
    if (mMarginBottom < mMarginFooter) setMarginBottom(mMarginFooter);
    Notify(QStringLiteral("MarginBottom"));
}

float PrintPreviewDocument::MarginHeader() {
    if (mMarginHeader == 0) mMarginHeader = mScaleMode == 7 ? 1.0f : 0.5f;
    return mMarginHeader;
}

void PrintPreviewDocument::setMarginHeader(const QVariant& v) {
    mMarginHeader = SetMargin(v, false);
    Notify(QStringLiteral("MarginHeader"));
}

float PrintPreviewDocument::MarginFooter() {
    if (mMarginFooter == 0) mMarginFooter = mScaleMode == 7 ? 1.0f : 0.5f;
    return mMarginFooter;
}

void PrintPreviewDocument::setMarginFooter(const QVariant& v) {
    mMarginFooter = SetMargin(v, false);
    Notify(QStringLiteral("MarginFooter"));
}

void PrintPreviewDocument::setIndentFirst(const QVariant& v) {
    mIndentFirst = ScaleX(v, mScaleMode, mScaleMode);
    Notify(QStringLiteral("IndentFirst"));
}

void PrintPreviewDocument::setIndentLeft(const QVariant& v) {
    mIndentLeft = ScaleX(v, mScaleMode, mScaleMode);
    Notify(QStringLiteral("IndentLeft"));
}

void PrintPreviewDocument::setIndentRight(const QVariant& v) {
    mIndentRight = ScaleX(v, mScaleMode, mScaleMode);
    Notify(QStringLiteral("IndentRight"));
}

void PrintPreviewDocument::setPaperSize(qint16 v) {
    mPaperSize = v;
    Notify(QStringLiteral("PaperSize"));
    ApplyPaperSize();
}

void PrintPreviewDocument::PaperSizeBySize(qint16 code, qint32 width, qint32 height) {
    if (width <= 0 || height <= 0)
        throw AppError(Err::InvalidCall,
                       QStringLiteral("Размер бумаги %1 × %2 (десятые доли миллиметра) должен быть больше нуля")
                           .arg(width)
                           .arg(height));
    mPaperSize = code;
    mPaperWidth = static_cast<float>(width / 100.0);
    mPaperHeight = static_cast<float>(height / 100.0);
    Notify(QStringLiteral("PaperSize"));
    ApplyPaperSize();
}

void PrintPreviewDocument::ApplyPaperSize() {
    const auto page = PrintPreviewPaper::PageOf(mPaperSize, mOrientation, mPaperWidth, mPaperHeight);
    setScaleMode(page.ScaleMode);
    setPageWidth(page.Width);
    setPageHeight(page.Height);
    const double mmPerUnit = page.ScaleMode == 5 ? 25.4 : 10;
    printerSurface_.SetPage(QSizeF(page.Width * mmPerUnit, page.Height * mmPerUnit), platform::printer().DotsPerInch);
}

void PrintPreviewDocument::GetMargins() {
    setX1(mMarginLeft);
    setX2(mMarginRight);
    setY1(mMarginTop);
    setY2(mMarginBottom);
}

void PrintPreviewDocument::setNavBarMenu(const QString& v) {
    mNavBarMenu = v.contains(u'|') ? v : v + QStringLiteral("||");
    const QStringList parts = mNavBarMenu.split(u'|');
    for (int i = 0; i < 3; ++i) zoomMenuCaptions_[i] = i < parts.size() ? parts[i] : QString();
    Notify(QStringLiteral("NavBarMenu"));
}

void PrintPreviewDocument::setNavBarLabels(const QString& v) {
    mNavBarLabels = v;
    navBarLabelCaption_ = v;
    Notify(QStringLiteral("NavBarLabels"));
}

// ---- fonts ----

void PrintPreviewDocument::setFont(const StdFont& v) {
    mFont = v;
    setFontName(v.Name);
    setFontBold(v.Bold);
    setFontCharSet(v.Charset);
    setFontItalic(v.Italic);
    setFontSize(Servis::ToInt16(v.Size));
    setFontStrikeThru(v.Strikethrough);
    setFontUnderline(v.Underline);
    Notify(QStringLiteral("Font"));
}

void PrintPreviewDocument::setHdrFont(const StdFont& v) {
    mHdrFont = v;
    setHdrFontName(v.Name);
    setHdrFontBold(v.Bold);
    setHdrFontItalic(v.Italic);
    setHdrFontSize(Servis::ToInt16(v.Size));
    setHdrFontStrikethru(v.Strikethrough);
    setHdrFontUnderline(v.Underline);
    Notify(QStringLiteral("HdrFont"));
}

// ---- units ----

float PrintPreviewDocument::Scale(QVariant& Unt, qint32 from, qint32 to, bool horizontal, bool writeBack) {
    if (!mTarget) return 0;
    QVariant value = Unt;
    qint32 source = from;
    if (Unt.typeId() == QMetaType::QString) {
        QString text = Unt.toString();
        const U::UnitText* unit = nullptr;
        for (const auto& u : U::kUnitTexts) {
            if (text.contains(u.text)) {
                unit = &u;
                break;
            }
        }
        if (unit) text.remove(unit->text);
        // What is left: a number when it holds ".", read with "." as the decimal point; else the
        // text, read later with the locale's separator.
        const QVariant rest = text.contains(u'.') ? QVariant(U::LeadingNumber(text)) : QVariant(text);
        if (unit && unit->code == 0) {
            const double n = rest.typeId() == QMetaType::QString ? U::LocaleNumber(text) : rest.toDouble();
            value = n * (horizontal ? mPageWidth : mPageHeight) / 100;
        } else {
            value = rest;
            if (unit) source = unit->code;
        }
    } else if (!Unt.isValid() || Unt.isNull()) {
        value = 0.0;
    }
    if (writeBack) Unt = value;
    const double number =
        value.typeId() == QMetaType::QString ? U::LocaleNumber(value.toString()) : value.toDouble();
    return U::Round3(mTarget->Convert(number, source, to, horizontal));
}

float PrintPreviewDocument::ScaleX(QVariant& Unt, qint32 from, qint32 to) { return Scale(Unt, from, to, true, true); }

float PrintPreviewDocument::ScaleX(const QVariant& Unt, qint32 from, qint32 to) {
    QVariant copy = Unt;
    return Scale(copy, from, to, true, false);
}

float PrintPreviewDocument::ScaleY(const QVariant& Unt, qint32 from, qint32 to) {
    QVariant copy = Unt;
    return Scale(copy, from, to, false, false);
}

QString PrintPreviewDocument::NormalizeText(const QString& text) { return U::NormalizeText(text); }

namespace {
void CopyBox(const float (&box)[4], float& x1, float& y1, float& x2, float& y2) {
    x1 = box[0];
    y1 = box[1];
    x2 = box[2];
    y2 = box[3];
}
}  // namespace

void PrintPreviewDocument::CalcPicture() { CopyBox(mBoxPicture, mX1, mY1, mX2, mY2); }
void PrintPreviewDocument::CalcParagraph() { CopyBox(mBoxParagraph, mX1, mY1, mX2, mY2); }
void PrintPreviewDocument::CalcTable() { CopyBox(mBoxTable, mX1, mY1, mX2, mY2); }
void PrintPreviewDocument::CalcTextBox() { CopyBox(mBoxTextBox, mX1, mY1, mX2, mY2); }

// ---- measuring ----

float PrintPreviewDocument::TextWidth(const QString& text) {
    return mTarget ? static_cast<float>(mTarget->TextWidth(text)) : 0.0f;
}

float PrintPreviewDocument::TextHeight(const QString& text) {
    return mTarget ? static_cast<float>(mTarget->TextHeight(text)) : 0.0f;
}

float PrintPreviewDocument::ExtraLineSpace() {
    if (mLineSpace < 1 || mLineSpace > 3) return 0;  // no extra space: nothing to measure
    const float h = TextHeight(QStringLiteral("W"));
    switch (mLineSpace) {
    case 1: return 0.33f * h;
    case 2: return 0.75f * h;
    case 3: return -h / 4;
    default: return 0;
    }
}
