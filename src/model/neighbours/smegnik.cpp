// The neighbour record: its block, its copies, its derived texts and the neighbour list text.

#include "model/neighbours/smegnik.h"

#include "common/dates.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/state.h"
#include "common/text.h"
#include "model/model_support.h"
#include "model/records/record_lists.h"

using namespace model_detail;

namespace {

const QString kWhat = QStringLiteral("Смежник");
const QString kListHead = QStringLiteral("TAV_CB_SMEG");
// The document code of the rights text of older blocks (tag 96).
const QString kOldRightsCode = QStringLiteral("558401000000");

QString OneLine(const QString& v) { return Servis::CleanString(v); }

// The documents' lines for tag 902. A "¶" inside a document stands for CR on reading and would
// split it in two: it is written as a blank.
QString DocumentsField(const OrderedCollection<DocumentPtr>& documents) {
    QString text;
    for (const auto& d : documents) {
        if (!d) continue;
        QString line = d->Save();
        line.replace(QChar(Servis::kPilcrow), u' ');
        Servis::JoinRecordLine(text, line, QChar(Servis::kCR));
    }
    return Servis::EncodeCRPilcrow(text);
}

}  // namespace

QString tavSmegnikGP::RasstStr() const { return Rasst != 0 ? Servis::FormatTwoDecimals2(Rasst) : QStringLiteral("-"); }

tavSmegnik::tavSmegnik() : KN(Servis::settings().strKNdefault) {}

qint32 tavSmegnik::WriteRecord(Servis::LineWriter& out) const {
    const bool withDocuments = Documents.Count() > 0;
    const qint32 count = withDocuments ? 33 : 31;
    out.Whole(count);
    const auto text = [&out](const char* tag, const QString& v) {
        out.Line(tag);
        out.Line(OneLine(v));
    };
    const auto flag = [&out](const char* tag, bool v) {
        out.Line(tag);
        out.Line(v ? "1" : "0");
    };
    text("91", Name);
    text("92", KN);
    text("93", VidPrava);
    text("94", AdresUch);
    text("95", Propiska);
    out.Line("96");
    out.Line("");
    text("103", Udost);
    text("104", Predstavitel);
    text("97", Dov);
    text("98", IzvSposob);
    out.Line("99");
    out.Line(Servis::StoredDateText(IzvDate));
    flag("100", Out);
    flag("101", GZK);
    flag("102", AllProject);
    text("903", Email);
    if (withDocuments) {
        out.Line("902");
        out.Line(DocumentsField(Documents));
    }
    return count;
}

QString tavSmegnik::SaveString() const {
    Servis::LineWriter out(Servis::LineCodec::Utf8);
    WriteRecord(out);
    return out.Text();
}

void tavSmegnik::Import(const QStringList& lines, qsizetype first, qsizetype last) {
    last = qMin(last, lines.size() - 1);
    first = qMax<qsizetype>(first, 0);
    QByteArray bytes;
    Servis::LineCursor cursor = ListCursor(lines, first, last, bytes);
    Import(cursor, last);
}

void tavSmegnik::Import(Servis::LineCursor& lines, qsizetype last) {
    // Read into a copy, which takes the place of this record only when the whole block read.
    tavSmegnik t(*this);
    QString oldRights;
    bool withOldDocuments = false;
    while (lines.Index() <= last && !lines.AtEnd()) {
        const qsizetype i = lines.Index();
        const Servis::TextLine tagLine = lines.Next();
        qint64 tag = 0;
        if (!tagLine.WholeNumber(tag)) continue;
        // The value of a tag is the line after it, which is never taken for a tag.
        if (i + 1 > last) break;
        const Servis::TextLine v = lines.Next();
        try {
            switch (tag) {
            case 91: t.Name = v.Text(); break;
            case 92: t.KN = v.Text(); break;
            case 93: t.VidPrava = v.Text(); break;
            case 94: t.AdresUch = v.Text(); break;
            case 95: t.Propiska = v.Text(); break;
            case 96: oldRights = v.Text(); break;
            case 103: t.Udost = v.Text(); break;
            case 104: t.Predstavitel = v.Text(); break;
            case 97: t.Dov = v.Text(); break;
            case 98: t.IzvSposob = v.Text(); break;
            case 99: t.IzvDate = Servis::ReadStoredDate(v.Text()); break;
            case 100: t.Out = v.Bool(); break;
            case 101: t.GZK = v.Bool(); break;
            case 102: t.AllProject = v.Bool(); break;
            case 903: t.Email = v.Text(); break;
            case 901: {
                auto d = std::make_shared<tavDocument>();
                d->Import(v.Text());
                t.Documents.Add(d);
                withOldDocuments = true;
                break;
            }
            case 902:
                t.Documents = Servis::ReadRecordList<tavDocument>(Servis::DecodeCRPilcrow(v.Text()),
                                                                   QChar(Servis::kCR), true);
                break;
            default: break;
            }
        } catch (const AppError& e) {
            RaiseRecordError(kWhat, tagLine.Text(), i + 1, e.number(), e.description());
        }
    }
    if (!withOldDocuments && Servis::IsNotEmpty(oldRights)) {
        auto d = std::make_shared<tavDocument>();
        d->strCode = kOldRightsCode;
        d->strName = oldRights;
        t.Documents.Add(d);
    }
    *this = std::move(t);
}

std::shared_ptr<tavSmegnik> tavSmegnik::Clone() const {
    Servis::LineWriter out(Servis::LineCodec::Utf8);
    const qint32 count = WriteRecord(out);
    const QByteArray bytes = out.Take();
    Servis::LineCursor lines(bytes, Servis::LineCodec::Utf8);
    lines.Next();  // the count line
    auto copy = std::make_shared<tavSmegnik>();
    copy->Import(lines, count - 1);
    return copy;
}

bool tavSmegnik::IsEqual(const tavSmegnik& other) const {
    return KN == other.KN && Name == other.Name && VidPrava == other.VidPrava && AdresUch == other.AdresUch;
}

QString tavSmegnik::NameToList() const { return Servis::TrimText(Name + QStringLiteral(". ") + KN); }

QString tavSmegnik::NameToCherteg() const {
    const QString prefix = Name.contains(QStringLiteral("земли")) ? QString() : QStringLiteral("земельный участок ");
    if (KN.size() > 1) return prefix + QStringLiteral("KN ") + KN;
    return prefix + (AdresUch.size() > 1 ? AdresUch : Name);
}

QString tavSmegnik::NameToChertegKP() const {
    if (Name.size() > 1) return Name;
    if (KN.size() > 1) return QStringLiteral("земельный участок KN ") + KN;
    return AdresUch;
}

QString tavSmegnik::Docs() const {
    QString text;
    for (const auto& d : Documents)
        if (d) text += QChar(Servis::kLF) + d->StringToTxt(false, true);
    return text;
}

QString tavSmegnik::DocumentString() const {
    QString text;
    for (const auto& d : Documents)
        if (d) Servis::JoinRecordLine(text, d->Save(), QChar(Servis::kCR));
    return text;
}

void tavSmegnik::SetDocumentString(const QString& text) { Documents = Servis::GetDocumentsColl(4, text); }

namespace {
QString PointName(const QString& name) {
    return Servis::IsKKR() && name.startsWith(u'н') ? name + QStringLiteral("У") : name;
}
}  // namespace

QString tavSmegnik::PointFrom() const { return PointName(strFrom); }
QString tavSmegnik::PointTo() const { return PointName(strTo); }

namespace Servis {

QString SmegnikiToListText(const SmegnikList& list) {
    Servis::LineWriter out(Servis::LineCodec::Utf8);
    out.Line(kListHead);
    out.Line("0");
    for (const auto& s : list) {
        if (!s) continue;
        out.Line("90");
        s->WriteRecord(out);
    }
    return out.Text();
}

SmegnikList SmegnikiFromListText(const QString& text, QString* error) {
    const QStringList lines = SplitRecordLines(text);
    if (lines.isEmpty() || lines[0] != kListHead) {
        if (error) *error = QStringLiteral("Текст не является списком смежников");
        return {};
    }
    SmegnikList result;
    try {
        const qsizetype size = lines.size();
        qsizetype p = 2;
        // A tag and its count line: a block of count 0 is a new record, as is one of count 1.
        while (p + 1 < size) {
            qint64 tag = 0;
            bool ok = false;
            tag = lines[p].trimmed().toLongLong(&ok);
            if (!ok || tag != 90) {
                p += 2;
                continue;
            }
            const qsizetype n = RecordCount(lines, p + 1, kWhat);
            // The block runs from its count line p + 1 to p + n.
            if (p + n > size - 1)
                RaiseRecordError(kWhat, QString(), p + 1, Err::OutOfRange, QStringLiteral("запись выходит за конец текста"));
            auto s = std::make_shared<tavSmegnik>();
            if (n > 1) s->Import(lines, p + 2, p + n);
            result.Add(s);
            p += n == 0 ? 2 : n + 1;
        }
    } catch (const AppError& e) {
        if (error) *error = e.description();
        return {};
    }
    if (error) error->clear();
    return result;
}

}  // namespace Servis
