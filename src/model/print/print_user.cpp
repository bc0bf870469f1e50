#include "model/print/print_user.h"

#include "common/error.h"
#include "common/numbers.h"
#include "common/record_lines.h"
#include "common/startup.h"
#include "common/state.h"
#include "common/text.h"
#include "model/point/point.h"
#include "model/print/print_fields.h"

namespace {

constexpr qint16 kUserCount = 29;

// The next pair's tag; raises when its value would lie past the block's last line.
qint64 PairTag(Servis::LineCursor& lines, qsizetype last) {
    const qsizetype at = lines.Index();
    qint64 tag = 0;
    if (!lines.Next().WholeNumber(tag))
        Servis::Raise(Err::TypeMismatch, QStringLiteral("строка %1: тег не является числом").arg(at + 1));
    if (at + 1 > last)
        Servis::Raise(Err::InvalidCall, QStringLiteral("строка %1: значение тега за концом блока").arg(at + 1));
    return tag;
}

}  // namespace

std::shared_ptr<tavPrintObjectUser> tavPrintObjectUser::Create(quint8 documentType) {
    std::shared_ptr<tavPrintObjectUser> user(new tavPrintObjectUser());
    user->objPrintObject = std::make_shared<tavPrintObject>();
    user->objPrintObject->PrintObjectUser = user;
    user->objPrintObject->Tochka = std::make_shared<tavTochka>();
    user->DocumentType = documentType;
    user->Key = Servis::NewGUID();
    return user;
}

QStringList tavPrintObjectUser::BlockLines() const {
    const tavPrintObject& o = *objPrintObject;
    const double x = o.Tochka ? o.Tochka->X : 0.0;
    const double y = o.Tochka ? o.Tochka->Y : 0.0;
    return {QStringLiteral("1000"), QString::number(kUserCount),
            QStringLiteral("1013"), QString::number(DocumentType),
            QStringLiteral("1014"), QString::number(Page),
            QStringLiteral("1001"), Servis::EncodeCR(o.Text),
            QStringLiteral("1002"), QString::number(o.TypeObject),
            QStringLiteral("1012"), o.Save(),
            QStringLiteral("1003"), PrintFields::NumberText(x),
            QStringLiteral("1004"), PrintFields::NumberText(y),
            QStringLiteral("1005"), QString::number(o.FontHeight),
            QStringLiteral("1006"), PrintFields::FlagText(o.FontBold),
            QStringLiteral("1007"), PrintFields::FlagText(o.FontTilt),
            QStringLiteral("1008"), PrintFields::FlagText(o.FontUnd),
            QStringLiteral("1009"), PrintFields::FlagText(o.FontFill),
            QStringLiteral("1010"), QString::number(o.Color),
            QStringLiteral("1011"), QString::number(o.Align)};
}

QString tavPrintObjectUser::Save(qint16& summa) const {
    summa = kUserCount;
    return BlockLines().join(QStringLiteral("\r\n"));
}

void tavPrintObjectUser::WriteBlock(Servis::LineWriter& out) const {
    for (const QString& l : BlockLines()) out.Line(l);
}

void tavPrintObjectUser::Import(Servis::LineCursor& lines, qsizetype last) {
    tavPrintObject& o = *objPrintObject;
    if (!o.Tochka) o.Tochka = std::make_shared<tavTochka>();
    while (lines.Index() <= last) {
        const qint64 tag = PairTag(lines, last);
        const Servis::TextLine v = lines.Next();
        switch (tag) {
        case 1013: DocumentType = v.Byte(); break;
        case 1014: Page = Servis::LongFromText(v.Text(), false); break;
        case 1001: o.Text = Servis::DecodeCR(v.Text()); break;
        case 1002: o.TypeObject = v.Int32(); break;
        case 1012: o.Import(v.Text()); break;
        case 1003: o.Tochka->X = v.Number(); break;
        case 1004: o.Tochka->Y = v.Number(); break;
        case 1005: o.FontHeight = v.Int16(); break;
        case 1006: o.FontBold = v.Bool(); break;
        case 1007: o.FontTilt = v.Bool(); break;
        case 1008: o.FontUnd = v.Bool(); break;
        case 1009: o.FontFill = v.Bool(); break;
        case 1010: o.Color = v.Int32(); break;
        case 1011: o.Align = v.Byte(); break;
        default: break;
        }
    }
}

void tavPrintObjectUser::GetScreenCoord(qint32& lngY, qint32& lngX, double pxPerPoint) const {
    const tavPrintObject& o = *objPrintObject;
    const double x = o.Tochka ? o.Tochka->X : 0.0;
    const double y = o.Tochka ? o.Tochka->Y : 0.0;
    const Servis::ViewTransform& v = Servis::view();
    if (Page != 0) {
        lngX = Servis::RoundPixel(x * 10.0 * v.dblPixelsPerMMX);
        lngY = Servis::RoundPixel(y * 10.0 * v.dblPixelsPerMMY);
        return;
    }
    o.Tochka->GetScreenCoord(lngY, lngX);
    if (pxPerPoint > 1) {
        lngY = Servis::RoundPixel(Servis::ScreenWorldX(x, false) * v.dblPixelsPerMMY -
                                  (o.FontHeight * pxPerPoint - o.FontHeight) / 2.0);
    }
}

tavPrintDocumentUser::tavPrintDocumentUser() : objPrintSetting(std::make_shared<tavPrintSetting>()) {}

QStringList tavPrintDocumentUser::BlockLines() const {
    QStringList out{QStringLiteral("1100"), QString::number(7 + 30 * collPrintObjectsUser.size()),
                    QStringLiteral("1101"), Name,
                    QStringLiteral("1102"), objPrintSetting->Save(),
                    QStringLiteral("1103"), QString::number(RamkaType)};
    for (const auto& u : collPrintObjectsUser) out += u->BlockLines();
    return out;
}

QString tavPrintDocumentUser::Save() const { return BlockLines().join(QStringLiteral("\r\n")); }

void tavPrintDocumentUser::WriteBlock(Servis::LineWriter& out) const {
    for (const QString& l : BlockLines()) out.Line(l);
}

void tavPrintDocumentUser::Import(Servis::LineCursor& lines, qsizetype last) {
    while (lines.Index() < last) {
        const qint64 tag = PairTag(lines, last);
        const qsizetype valueAt = lines.Index();
        const Servis::TextLine v = lines.Next();
        switch (tag) {
        case 1101: Name = v.Text(); break;
        case 1102: objPrintSetting->Import(v.Text()); break;
        case 1103: RamkaType = v.Int16(); break;
        case 1000: {
            const qint32 c = v.Int32();
            if (c < 1) break;
            const qsizetype end = valueAt - 1 + c;  // the nested block's last line
            if (end > last)
                Servis::Raise(Err::InvalidCall,
                              QStringLiteral("строка %1: надпись выходит за конец документа").arg(valueAt + 1));
            auto user = tavPrintObjectUser::Create();
            user->Import(lines, end);
            collPrintObjectsUser.append(user);
            break;
        }
        default: break;
        }
    }
}
