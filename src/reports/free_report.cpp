// The free-format statement: its stored layouts and its table.

#include "reports/free_report.h"

#include <QFileInfo>

#include "common/cadastral_numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/text.h"
#include "geometry/angle_texts.h"
#include "model/documents/doc_contours.h"
#include "model/buildings/oks_blocks.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "reports/office/office_layer.h"
#include "reports/placeholders.h"

namespace reports {

namespace {

enum Kind {
    kNumber,
    kName,
    kX,
    kY,
    kDirection,
    kLength,
    kRumb,
    kRumbQuarter,
    kRumbAngle,
    kFromTo,
    kLatitude,
    kLongitude,
    kLatitudeDeg,
    kLongitudeDeg,
    kSkp,
    kNone,
};

int KindOf(const QString& text) {
    const qsizetype i = FreeReportKinds().indexOf(text);
    return i < 0 ? kNone : int(i);
}

bool IsGeoKind(int kind) { return kind >= kLatitude && kind <= kLongitudeDeg; }

const QChar kRecordSeparator(Servis::kPilcrow);

QString Row(const char* kind, const char* title) { return QString::fromUtf8(kind) + u'\t' + QString::fromUtf8(title); }

// The contours a table reports, in project order.
bool Reported(const tavPolygon& p) {
    if (!p.ToDoc) return false;
    return (p.IsLine(true, true) && !p.IsShema()) || p.IsChast(false, false, true, true, false) || p.IsUchToDoc(false) ||
           p.IsTochki(true, true);
}

}  // namespace

const QStringList& FreeReportKinds() {
    static const QStringList kinds = {
        QStringLiteral("Номер точки"),        QStringLiteral("Имя точки"),
        QStringLiteral("Координата X"),       QStringLiteral("Координата Y"),
        QStringLiteral("Дирекционный угол"),  QStringLiteral("Длина линии"),
        QStringLiteral("Румбы"),              QStringLiteral("Румб (направление)"),
        QStringLiteral("Румб (угол)"),        QStringLiteral("От точки до точки"),
        QStringLiteral("Широта"),             QStringLiteral("Долгота"),
        QStringLiteral("Широта (в градусах)"), QStringLiteral("Долгота (в градусах)"),
        QStringLiteral("СКП"),
    };
    return kinds;
}

QString tavOtchetFree::Save() const {
    return Name + kRecordSeparator + Servis::EncodeCR(Clip) + kRecordSeparator + Template;
}

bool tavOtchetFree::Import(const QString& line) {
    const QStringList f = line.split(kRecordSeparator);
    if (f.size() < 2) return false;
    Name = f[0];
    Clip = Servis::DecodeCR(f[1]);
    Template = f.size() > 2 ? f[2] : QString();
    return true;
}

QString DefaultFreeClip() {
    return Row("Номер точки", "Номера характерных точек") + u'\r' + Row("Координата X", "X") + u'\r' +
           Row("Координата Y", "Y");
}

QList<tavOtchetFree> DefaultFreeLayouts() {
    tavOtchetFree xy;
    xy.Name = QStringLiteral("Номер-X-Y");
    xy.Clip = DefaultFreeClip();
    tavOtchetFree rumb;
    rumb.Name = QStringLiteral("Номер-Румб-Длина");
    rumb.Clip = Row("Номер точки", "Номера характерных точек") + u'\r' +
                Row("Румбы", "Направление румбы (азимуты) линий, °") + u'\r' + Row("Длина линии", "Длина линий, метры");
    return {xy, rumb};
}

QString EncodeFreeLayouts(const QList<tavOtchetFree>& layouts) {
    QStringList lines;
    for (const tavOtchetFree& l : layouts) lines << l.Save();
    return Servis::EncodeCRPipe(lines.join(u'\r'));
}

QList<tavOtchetFree> DecodeFreeLayouts(const QString& stored) {
    if (stored.isEmpty()) return DefaultFreeLayouts();
    QList<tavOtchetFree> out;
    for (const QString& line : Servis::DecodeCRPipe(stored).split(u'\r')) {
        tavOtchetFree l;
        if (!l.Import(line)) return DefaultFreeLayouts();
        out << l;
    }
    return out;
}

QString StoredClip(const QString& clip) {
    QStringList rows = clip.split(u'\r');
    for (QString& row : rows)
        for (QChar& c : row)
            if (c == u'|' || c == kRecordSeparator || c == QChar(Servis::kBrokenBar)) c = u' ';
    return rows.join(u'\r');
}

QString NameRefusal(const QString& name) {
    if (name.contains(u'|') || name.contains(kRecordSeparator) || name.contains(QChar(Servis::kBrokenBar)))
        return QStringLiteral("Имя шаблона не может содержать символы | ¶ ¦");
    return QString();
}

int TemplateKind(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return 0;
    const QString ext = QFileInfo(path).suffix().toLower();
    for (const char* e : {"ots", "ods", "fods", "xlt", "xltx", "xltm"})
        if (ext == QLatin1String(e)) return 1;
    for (const char* e : {"ott", "odt", "fodt", "dot", "dotx", "dotm"})
        if (ext == QLatin1String(e)) return 2;
    return 0;
}

FreeColumns ColumnsFromClip(const QString& clip) {
    FreeColumns c;
    if (clip.isEmpty()) return c;
    for (const QString& row : clip.split(u'\r')) {
        const QString kind = row.section(u'\t', 0, 0);
        const QString title = row.section(u'\t', 1, 1);
        c.formats << kind;
        c.titles << (tavOffice::IsTextFilled(title) ? title : kind);
    }
    return c;
}

bool HasGeoColumns(const QStringList& formats) {
    for (const QString& f : formats)
        if (IsGeoKind(KindOf(f))) return true;
    return false;
}

void WriteColumnTitles(office::Sheet* sheet, int r, int k, const FreeColumns& columns) {
    for (int j = 0; j < columns.titles.size(); ++j) Servis::SetCellValue(sheet, r, k + j, columns.titles[j]);
}

void WritePointRows(office::Sheet* sheet, const tavPolygon& contour, int& r, int k, const FreeColumns& columns) {
    const qsizetype n = contour.objTochki->Count();
    if (n == 0) return;
    const qsizetype m = contour.IsTav() ? n + 1 : n;
    Servis::InsertRows(sheet, r, int(m), true);
    QList<int> kinds;
    for (const QString& f : columns.formats) kinds << KindOf(f);
    const bool geo = columns.geo && HasGeoColumns(columns.formats);
    for (qsizetype f = 1; f <= m; ++f) {
        const qsizetype i = f > n ? 1 : f;
        const tavTochka& point = *contour.objTochki->Item(i);
        std::shared_ptr<tavTochka> wgs;
        if (geo) {
            wgs = point.Clone();
            wgs->ConvertCoord(23);
        }
        for (int j = 0; j < kinds.size(); ++j) {
            QVariant v;
            switch (kinds[j]) {
            case kNumber: v = point.Name(); break;
            case kName: v = point.NameFull(); break;
            case kX: v = point.X2_2str(); break;
            case kY: v = point.Y2_2str(); break;
            case kDirection: v = Zadachi::DegToDM(contour.dirr2(i, true)); break;
            case kLength: v = contour.Rasst(i, true); break;
            case kRumb: v = contour.Rumb(i, true, false, false); break;
            case kRumbQuarter: v = contour.Rumb(i, true, true, false); break;
            case kRumbAngle: v = contour.Rumb(i, true, false, true); break;
            case kFromTo: v = point.NameFull() + QStringLiteral(" - ") + contour.TochkaNext(i)->NameFull(); break;
            case kLatitude: if (wgs) v = Zadachi::DegToDMS(wgs->X, 3); break;
            case kLongitude: if (wgs) v = Zadachi::DegToDMS(wgs->Y, 3); break;
            case kLatitudeDeg: if (wgs) v = wgs->X; break;
            case kLongitudeDeg: if (wgs) v = wgs->Y; break;
            case kSkp: v = point.SKPtoDoc(&contour, false); break;
            default: break;
            }
            if (!v.isValid()) continue;
            // A length is rounded by the rounding setting: its digits as such in every viewer.
            if (kinds[j] == kLength) tavOffice::SetCellNumber(sheet, r, k + j, v, tavOffice::RoundingDecimals());
            else Servis::SetCellValue(sheet, r, k + j, v);
        }
        ++r;
    }
}

void WriteTable(office::Sheet* sheet, int& r, int& k, const FreeColumns& columns, bool fitColumns) {
    const int a = int(columns.titles.size());
    if (a == 0) return;
    // Both letters first: a table past Z stops here, before anything is written.
    const QString first = tavOffice::LetterOfColumn(k);
    const QString last = tavOffice::LetterOfColumn(k + a - 1);
    const int top = r;
    bool later = false;
    for (const auto& contour : Servis::project().collPolygons) {
        if (!contour || !Reported(*contour)) continue;
        if (later) Servis::InsertRows(sheet, r, 1, true);
        later = true;
        Servis::SetCellValue(sheet, r, k, contour->OboznT(true));
        ++r;
        const int t = r;
        Servis::InsertRows(sheet, t, 2, true);
        WriteColumnTitles(sheet, t, k, columns);
        ++r;
        WritePointRows(sheet, *contour, r, k, columns);
        if (contour->IsVnutrKonturs())
            for (const auto& inner : *contour->VnutrKonturs) {
                if (!inner || !inner->ToDoc) continue;
                const int s = r;
                ++r;
                Servis::InsertRows(sheet, r, 1, true);
                WritePointRows(sheet, *inner, r, k, columns);
                Servis::MergeCells(sheet, first + QString::number(s), last + QString::number(s));
            }
        const QString designation = QString::number(t - 1);
        Servis::MergeCells(sheet, first + designation, last + designation);
        tavOffice::SetFontBold(sheet, first + designation, last + QString::number(t), 1);
        Servis::RangeBorders(sheet, first + QString::number(t), last + QString::number(t), false, false, true, true, true);
        if (r - 1 >= t + 1)
            Servis::RangeBorders(sheet, first + QString::number(t + 1), last + QString::number(r - 1), false, false, true,
                                 true, true);
        Servis::ScaleRowHeight(sheet, t, 2);
        ++r;
    }
    if (fitColumns)
        for (int c = 1; c <= a; ++c) tavOffice::AutoFitColumn(sheet, c);
    tavOffice::SetHorAlign(sheet, first + QString::number(top), last + QString::number(r), 2);
    tavOffice::SetWrapText(sheet, first + QString::number(top), last + QString::number(r), true);
}

QString MakeFreeReport(const FreeColumns& columns, const QString& templatePath) {
    const int kind = TemplateKind(templatePath);
    if (kind == 2) {
        platform::MsgBox(QStringLiteral("Шаблон отчета должен быть электронной таблицей OpenDocument (*.ots, *.ods)"),
                         platform::vbOKOnly);
        return QString();
    }
    office::Sheet* sheet = nullptr;
    auto book = kind == 1 ? Servis::OfficeOpenWorkbook(sheet, 1, templatePath, 0, QString(), true)
                          : Servis::OfficeOpenWorkbook(sheet, 1, QString(), 2);
    if (!book) return QString();
    if (kind == 0) book->templateName = QStringLiteral("Ведомость");
    std::shared_ptr<tavPolygon> contour;
    if (Servis::IsTP()) {
        contour = Servis::GetFirstOKS(false);
    } else {
        VedMP::CollectDocContours(false, false);
        const auto& doc = *Servis::project().collPolygonsDoc;
        if (!doc.isEmpty()) contour = doc.Item(1);
    }
    int r = 1, k = 1;
    if (kind == 0) {
        WriteTable(sheet, r, k, columns, true);
    } else {
        tavOffice::TagArguments args;
        args.number = Servis::GetFirstKNIsh();
        args.contour = contour.get();
        args.client = 1;
        int tableRow = 0, tableColumn = 0;
        for (int c = 1; c <= 20; ++c)
            for (int row = 1; row <= 250; ++row) {
                const QString before = Servis::GetCellValue(sheet, row, c).toString();
                if (before.isEmpty()) continue;
                QString text = before;
                if (tavOffice::ReplaceTags(text, args) == u"#TABLE#") {
                    tableRow = row;
                    tableColumn = c;
                } else if (text != before) {
                    Servis::SetCellValue(sheet, row, c, text);
                }
            }
        Servis::SelectCell(sheet, 1, 1);
        if (tableRow > 0) {
            r = tableRow;
            k = tableColumn;
            WriteTable(sheet, r, k, columns, false);
        }
    }
    return Servis::OfficeFinishWorkbook(book);
}

}  // namespace reports
