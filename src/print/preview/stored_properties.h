#pragma once
// The stored properties of a preview document: one row per key of its property store, in the
// order they are written: the key, the type it is kept as, the private value it fills, the
// default that both the read and the write name, and how the read treats it (Plain: straight
// into the private value; WriteOnly: written, never read back; ViaSet: through the property's
// set). The two font objects, whose default is the host's font, are stored apart.

#include <QString>
#include <QVariant>
#include <QtGlobal>

// X(key, type, member, default, kind)
#define VEMORA_PREVIEW_STORED(X)                                                              \
    X("CurrentX", float, mCurrentX, 1.0f, Plain)                                              \
    X("CurrentY", float, mCurrentY, 1.0f, Plain)                                              \
    X("DrawWidth", qint16, mDrawWidth, qint16(1), Plain)                                      \
    X("FontBold", bool, mFontBold, false, Plain)                                              \
    X("FontItalic", bool, mFontItalic, false, Plain)                                          \
    X("FontName", QString, mFontName, QStringLiteral("Arial"), Plain)                         \
    X("FontSize", qint16, mFontSize, qint16(8), Plain)                                        \
    X("FontCharSet", qint16, mFontCharSet, qint16(0), Plain)                                  \
    X("FontStrikethru", bool, mFontStrikeThru, false, Plain)                                  \
    X("FontUnderline", bool, mFontUnderline, false, Plain)                                    \
    X("ForeColor", qint32, mForeColor, 0, Plain)                                              \
    X("Orientation", qint16, mOrientation, qint16(1), Plain)                                  \
    X("SendToPrinter", bool, mSendToPrinter, false, Plain)                                    \
    X("ScaleMode", qint32, mScaleMode, 7, Plain)                                              \
    X("Zoom", qint32, mZoom, 2, Plain)                                                        \
    X("MarginLeft", float, mMarginLeft, 2.0f, Plain)                                          \
    X("MarginRight", float, mMarginRight, 2.0f, Plain)                                        \
    X("MarginTop", float, mMarginTop, 2.2f, Plain)                                            \
    X("MarginBottom", float, mMarginBottom, 2.2f, Plain)                                      \
    X("LineSpace", qint16, mLineSpace, qint16(0), Plain)                                      \
    X("TextAlign", qint16, mTextAlign, qint16(0), Plain)                                      \
    X("DrawStyle", qint16, mDrawStyle, qint16(0), Plain)                                      \
    X("Header", QString, mHeader, QString(), Plain)                                           \
    X("HdrColor", qint32, mHdrColor, 0, Plain)                                                \
    X("MarginHeader", float, mMarginHeader, 2.0f, Plain)                                      \
    X("Footer", QString, mFooter, QStringLiteral("Page p$"), Plain)                           \
    X("MarginFooter", float, mMarginFooter, 2.0f, Plain)                                      \
    X("PrinterColorMode", qint16, mPrinterColorMode, qint16(2), Plain)                        \
    X("PageBorder", qint16, mPageBorder, qint16(0), Plain)                                    \
    X("HdrFontName", QString, mHdrFontName, QStringLiteral("Times New Roman"), Plain)         \
    X("HdrFontBold", bool, mHdrFontBold, false, Plain)                                        \
    X("HdrFontItalic", bool, mHdrFontItalic, true, Plain)                                     \
    X("HdrFontSize", qint16, mHdrFontSize, qint16(10), Plain)                                 \
    X("FontTransparent", bool, mFontTransparent, true, Plain)                                 \
    X("TableBorder", qint16, mTableBorder, qint16(0), Plain)                                  \
    X("FromPage", qint16, mFromPage, qint16(0), Plain)                                        \
    X("ToPage", qint16, mToPage, qint16(0), Plain)                                            \
    X("NavBar", qint32, mNavBar, 0, Plain)                                                    \
    X("BackColorViewPort", qint32, mBackColorViewPort, 0x808080, Plain)                       \
    X("BackColor", qint32, mBackColor, 0xFFFFFF, Plain)                                       \
    X("BackColorPage", qint32, mBackColorPage, 0xFFFFFF, Plain)                               \
    X("HdrFontStrikethru", bool, mHdrFontStrikethru, false, Plain)                            \
    X("HdrFontUnderline", bool, mHdrFontUnderline, false, Plain)                              \
    X("FillStyle", qint16, mFillStyle, qint16(1), Plain)                                      \
    X("FillColor", qint32, mFillColor, 0, Plain)                                              \
    X("IndentFirst", float, mIndentFirst, 0.0f, Plain)                                        \
    X("IndentLeft", float, mIndentLeft, 0.0f, Plain)                                          \
    X("IndentRight", float, mIndentRight, 0.0f, Plain)                                        \
    X("X1", float, mX1, 0.0f, Plain)                                                          \
    X("X2", float, mX2, 0.0f, Plain)                                                          \
    X("Y1", float, mY1, 0.0f, Plain)                                                          \
    X("Y2", float, mY2, 0.0f, Plain)                                                          \
    X("PageWidth", float, mPageWidth, 0.0f, WriteOnly)                                        \
    X("PageHeight", float, mPageHeight, 0.0f, WriteOnly)                                      \
    X("PageBorderColor", qint32, mPageBorderColor, 0, Plain)                                  \
    X("PageBorderWidth", qint16, mPageBorderWidth, qint16(1), Plain)                          \
    X("HdrDrawWidth", QVariant, mHdrDrawWidth, QVariant(1), Plain)                            \
    X("HdrDrawStyle", qint16, mHdrDrawStyle, qint16(0), Plain)                                \
    X("HdrFontTransparent", bool, mHdrFontTransparent, true, Plain)                           \
    X("DocName", QString, mDocName, QStringLiteral("Document"), Plain)                        \
    X("PaperSize", qint16, mPaperSize, qint16(9), Plain)                                      \
    X("DrawMode", qint32, mDrawMode, 13, Plain)                                               \
    X("Enabled", bool, mEnabled, true, Plain)                                                 \
    X("About", QVariant, mAbout, QVariant(0), Plain)

// The two font keys come after "About"; then these two texts.
#define VEMORA_PREVIEW_STORED_TAIL(X)                                                         \
    X("NavBarMenu", QString, mNavBarMenu, QStringLiteral("Страница целиком|По ширине|Эскизы"), ViaSet) \
    X("NavBarLabels", QString, mNavBarLabels, QString(), Plain)

// The private values behind the stored properties, with their defaults.
struct PrintPreviewStoredValues {
#define VEMORA_PREVIEW_MEMBER(key, type, member, def, kind) type member = def;
    VEMORA_PREVIEW_STORED(VEMORA_PREVIEW_MEMBER)
    VEMORA_PREVIEW_STORED_TAIL(VEMORA_PREVIEW_MEMBER)
#undef VEMORA_PREVIEW_MEMBER
};
