// The preview document's start-up and its property store.

#include <QDir>
#include <string_view>
#include <type_traits>

#include "common/numbers.h"
#include "platform/printers.h"
#include "print/preview/document.h"
#include "print/preview/units.h"

namespace {

// The stored value as the type it is kept as: 13 for a value that is no such thing, 6 for a
// number out of the type's range.
template <class T>
T FromStored(const QVariant& v);

double NumberOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QString: return Servis::StrToDbl(v.toString());
    case QMetaType::Bool: return v.toBool() ? -1 : 0;
    default: break;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw AppError(Err::TypeMismatch, QStringLiteral("Несоответствие типа в сохранённых свойствах"));
    return d;
}

template <>
float FromStored<float>(const QVariant& v) {
    return static_cast<float>(NumberOf(v));
}
template <>
qint16 FromStored<qint16>(const QVariant& v) {
    return Servis::ToInt16(NumberOf(v));
}
template <>
qint32 FromStored<qint32>(const QVariant& v) {
    return Servis::ToInt32(NumberOf(v));
}
template <>
bool FromStored<bool>(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() == QMetaType::QString) return Servis::ToBool(v.toString());
    return NumberOf(v) != 0;
}
template <>
QString FromStored<QString>(const QVariant& v) {
    if (v.typeId() == QMetaType::QVariantMap || v.typeId() == QMetaType::QVariantList)
        throw AppError(Err::TypeMismatch, QStringLiteral("Несоответствие типа в сохранённых свойствах"));
    return v.toString();
}
template <>
QVariant FromStored<QVariant>(const QVariant& v) {
    return v;
}

QVariant ToStored(float v) { return Servis::SingleToDouble(v); }
QVariant ToStored(qint16 v) { return v; }
QVariant ToStored(qint32 v) { return v; }
QVariant ToStored(bool v) { return v; }
QVariant ToStored(const QString& v) { return v; }
QVariant ToStored(const QVariant& v) { return v; }

// The key's value in the store, found without regard to case; invalid when absent.
QVariant Find(const PrintPreviewDocument::PropertyBag& bag, const QString& key) {
    const auto exact = bag.find(key.toLower());
    if (exact != bag.end()) return exact->second;
    for (const auto& [k, v] : bag)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return v;
    return QVariant();
}

}  // namespace

void PrintPreviewDocument::Initialize() {
    mTempFolder = QDir::tempPath() + u'/';
    DeletePageImage(QStringLiteral("0"));
    setOrientation(platform::printer().Orientation);
    if (mBackColorPage == 0) mBackColorPage = 0xFFFFFF;
    setFontCharSet(PrintPreviewUnits::CharSetFromLocale());
    setScaleMode(7);
    setSendToPrinter(false);
    if (mPaperSize == 0) setPaperSize(9);
    StartDoc();
    EndDoc();
    mZoom = 5;
    mPages = std::make_unique<std::map<QString, std::unique_ptr<tavPrintScreen>>>();
}

void PrintPreviewDocument::InitProperties(const StdFont& ambient) {
    const bool enabled = mEnabled;
    static_cast<PrintPreviewStoredValues&>(*this) = PrintPreviewStoredValues{};
    mEnabled = enabled;
    mFont = ambient;
    mHdrFont = ambient;
}

void PrintPreviewDocument::ReadProperties(const PropertyBag& bag, const StdFont& ambient) {
    // Everything is read into a copy first: a value that does not convert leaves the document
    // as it was.
    PrintPreviewStoredValues staged;
    const auto read = [&](const char* key, auto& member, const auto& def) {
        const QVariant v = Find(bag, QLatin1StringView(key));
        using T = std::decay_t<decltype(member)>;
        member = v.isValid() ? FromStored<T>(v) : T(def);
    };
    // The keys in the order of the store, but "FontTransparent" right after "FontStrikethru".
    read("FontTransparent", staged.mFontTransparent, true);
#define VEMORA_PREVIEW_READ(key, type, member, def, kind)                          \
    if constexpr (std::string_view(#kind) == "Plain") {                            \
        if (std::string_view(key) != "FontTransparent") read(key, staged.member, def); \
    }
    VEMORA_PREVIEW_STORED(VEMORA_PREVIEW_READ)
    VEMORA_PREVIEW_STORED_TAIL(VEMORA_PREVIEW_READ)
#undef VEMORA_PREVIEW_READ
    const QVariant font = Find(bag, QStringLiteral("Font"));
    const QVariant hdrFont = Find(bag, QStringLiteral("HdrFont"));
    StdFont body = font.isValid() ? StdFont::FromVariant(font) : ambient;
    StdFont header = hdrFont.isValid() ? StdFont::FromVariant(hdrFont) : ambient;
    const QVariant menu = Find(bag, QStringLiteral("NavBarMenu"));
    const QString navBarMenu = menu.isValid() ? FromStored<QString>(menu) : staged.mNavBarMenu;

    staged.mPageWidth = mPageWidth;  // written only: the read does not restore them
    staged.mPageHeight = mPageHeight;
    static_cast<PrintPreviewStoredValues&>(*this) = staged;
    setNavBarMenu(navBarMenu);
    // The separate values win over the font objects' own; the header font has no character set
    // of its own.
    const auto apply = [&](StdFont& f, bool bold, bool italic, const QString& name, bool strike, bool underline,
                           qint16 size) {
        f.Bold = bold;
        f.Charset = mFontCharSet;
        f.Italic = italic;
        f.Name = name;
        f.Strikethrough = strike;
        f.Underline = underline;
        f.Size = size;
    };
    apply(body, mFontBold, mFontItalic, mFontName, mFontStrikeThru, mFontUnderline, mFontSize);
    apply(header, mHdrFontBold, mHdrFontItalic, mHdrFontName, mHdrFontStrikethru, mHdrFontUnderline, mHdrFontSize);
    mFont = body;
    mHdrFont = header;
    Initialize();
}

void PrintPreviewDocument::WriteProperties(PropertyBag& bag, const StdFont& ambient) const {
    const auto write = [&](const char* key, const auto& value, const auto& def) {
        using T = std::decay_t<decltype(value)>;
        if (value == T(def)) return;
        bag[QString::fromLatin1(key).toLower()] = ToStored(value);
    };
#define VEMORA_PREVIEW_WRITE(key, type, member, def, kind) write(key, member, def);
    VEMORA_PREVIEW_STORED(VEMORA_PREVIEW_WRITE)
    if (!(mFont == ambient)) bag[QStringLiteral("font")] = mFont.ToVariant();
    if (!(mHdrFont == ambient)) bag[QStringLiteral("hdrfont")] = mHdrFont.ToVariant();
    VEMORA_PREVIEW_STORED_TAIL(VEMORA_PREVIEW_WRITE)
#undef VEMORA_PREVIEW_WRITE
}

PrintPreviewDocument::PropertyBag PrintPreviewDocument::PrintFormBag() {
    StdFont body;
    body.Name = QStringLiteral("Calibri");
    body.Size = 8;
    body.Charset = 204;
    StdFont header;
    header.Name = QStringLiteral("Times New Roman");
    header.Size = 10;
    header.Italic = true;
    header.Charset = 204;
    return {
        {QStringLiteral("currentx"), 2.0},
        {QStringLiteral("currenty"), 2.2},
        {QStringLiteral("fontcharset"), 204},
        {QStringLiteral("zoom"), 5},
        {QStringLiteral("header"), QString()},
        {QStringLiteral("footer"), QString()},
        {QStringLiteral("topage"), 1},
        {QStringLiteral("navbar"), 3},
        {QStringLiteral("pagewidth"), 11904.0},
        {QStringLiteral("pageheight"), 16836.0},
        {QStringLiteral("font"), body.ToVariant()},
        {QStringLiteral("hdrfont"), header.ToVariant()},
        {QStringLiteral("navbarlabels"), QStringLiteral("Page 1")},
    };
}
