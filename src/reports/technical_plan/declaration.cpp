// The declaration and notice forms: the tag table of one object (the object, its address, the
// declarant and the first customer, the documents, the notices' parcel and map picture), the pass
// over the sheets that replaces the tags, and the right holders' sheet once per further customer.

#include "reports/technical_plan/declaration.h"

#include <QDir>
#include <QFile>

#include "common/cadastral_numbers.h"
#include "common/dates.h"
#include "common/dictionaries.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/validators.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/services/contour_naming.h"
#include "model/records/document.h"
#include "model/buildings/flat.h"
#include "model/buildings/key_parameter.h"
#include "model/land_use/land_use.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "online/rosreestr.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "reports/office/office_layer.h"
#include "reports/technical_plan/sheet_cells.h"
#include "reports/technical_plan/ved_tp.h"
#include "reports/text_part_frame.h"
#include "settings/global/pkk_layers.h"

namespace VedTP {

namespace {

using cells::Blocks;

constexpr int kScanRows = 500;
constexpr int kScanColumns = 200;
const QString kHolders = QStringLiteral("Правообладатели");
const QString kScreenShot = QStringLiteral("#SCREEN_SHOT#");

QString OrDash(const QString& text) { return tavOffice::TextOrDash(text); }
QString Mark(bool on) { return on ? QStringLiteral("V") : QString(); }
QString DateOf(const QDate& date) { return Servis::DateText(date); }

// The object of one document: a contour (building, structure, complex) or a premises record.
struct FormObject {
    std::shared_ptr<tavPolygon> contour;
    FlatPtr flat;
    AddressPtr address;
};

// The wall-material mark of one line of the wall text.
int WallMark(const QString& line) {
    static const QStringList marks[] = {
        {QStringLiteral("Кирпичные"), QStringLiteral("Кирпичные облегченные")},
        {QStringLiteral("Бетонные"), QStringLiteral("Бетонные Монолитные"), QStringLiteral("Из мелких бетонных блоков"),
         QStringLiteral("Из легкобетонных панелей"), QStringLiteral("Железобетонные"), QStringLiteral("Крупнопанельные"),
         QStringLiteral("Каркасно-панельные"), QStringLiteral("Железобетонные Монолитные"), QStringLiteral("Крупноблочные"),
         QStringLiteral("Из унифицированных железобетонных элементов"), QStringLiteral("Из железобетонных сегментов")},
        {QStringLiteral("Каменные"), QStringLiteral("Из природного камня")},
        {QStringLiteral("Деревянные"), QStringLiteral("Рубленые"), QStringLiteral("Дощатые"),
         QStringLiteral("Деревянный каркас без обшивки")},
    };
    static const QStringList mixed = {QStringLiteral("Смешанные"),        QStringLiteral("Каркасно-засыпные"),
                                      QStringLiteral("Каркасно-обшивные"), QStringLiteral("Сборно-щитовые"),
                                      QStringLiteral("Каменные и деревянные"), QStringLiteral("Каменные и бетонные")};
    for (int m = 0; m < 4; ++m)
        if (marks[m].contains(line)) return m + 1;
    return mixed.contains(line) ? 6 : 5;
}

// The slot of a key parameter's type; 0 for a type the forms have no place for.
int KeySlot(const QString& type) {
    static const std::pair<const char16_t*, int> kSlots[] = {
        {u"Протяженность", 1}, {u"Глубина", 2}, {u"Глубина залегания", 2}, {u"Площадь", 3},
        {u"Объем", 4},         {u"Высота", 5},  {u"Площадь застройки", 6}};
    for (const auto& [name, slot] : kSlots)
        if (type == QStringView(name)) return slot;
    return 0;
}

QString JoinFilled(const QStringList& items, const QString& separator) {
    QStringList filled;
    for (const QString& s : items)
        if (!s.isEmpty()) filled << s;
    return filled.join(separator);
}

void ObjectTags(TagTable& t, const FormObject& o, int kind, int mode, const TPReport& report) {
    const tavPolygon* X = o.contour.get();
    const tavFlat* F = o.flat.get();
    const bool notice = mode != 0;
    const QString purposeB =
        kind == 0 && X ? tavXSD::CodeToText(tavXSD::dicts().dicAssBuilding, X->Assignation_Code).trimmed() : QStringLiteral("-");
    const QString purposeF =
        kind == 4 && F ? tavXSD::CodeToText(tavXSD::dicts().dicAssFlat, F->strAssignation_Code_Flat).trimmed().toLower() : QString();
    const bool room = purposeF == u"комната";
    const QString nonResidential = QStringLiteral("нежилое помещение");
    auto set = [&t](const char* tag, const QString& value) { SetTag(t, value, QString::fromLatin1(tag)); };
    auto contourText = [X](auto field) { return X ? field(*X) : QString(); };

    set("#B#", Mark(kind == 0));
    set("#C#", Mark(kind == 1));
    set("#U#", Mark(kind == 2 || kind == 3));
    set("#F#", Mark(kind == 4));
    set("#E#", Mark(kind == 5));
    set("#M_M#", Mark(kind == 6));
    set("#E_ASSIGNATION#", kind == 5 ? OrDash(contourText([](const tavPolygon& c) { return c.Assignation_Name; })) : "-");
    QStringList kns;
    if (kind == 5)
        for (const auto& block : Blocks()) kns << block->KN();
    set("#E_OKS_CADASTRAL_NUMBERS#", kind == 5 ? OrDash(JoinFilled(kns, QStringLiteral(", "))) : QStringLiteral("-"));
    set("#B1#", Mark(purposeB == u"Нежилое" || purposeB == u"Нежилое здание"));
    set("#B2#", Mark(purposeB == u"Жилое" || purposeB == u"Жилой дом"));
    set("#B3#", Mark(purposeB == u"Многоквартирный дом"));
    set("#B4#", Mark(purposeB == u"Жилое строение"));
    set("#B5#", Mark(purposeB == u"Садовый дом"));
    set("#F1#", Mark(kind == 4 && purposeF != nonResidential));
    set("#F2#", Mark(purposeF == nonResidential));
    const bool nonRes = kind == 4 && purposeF == nonResidential && F;
    set("#F3#", nonRes ? Mark(F->blnCommon) : QString());
    set("#F4#", nonRes ? Mark(F->blnAncillary) : QString());
    set("#F1_1#", Mark(purposeF == u"квартира"));
    set("#F1_2#", Mark(room));
    for (const char* tag : {"#F1_3#", "#F1_4#", "#F1_5#"}) set(tag, QString());
    for (const char* tag : {"#F1_3_TEXT#", "#F1_4_TEXT#", "#F1_5_TEXT#"}) set(tag, QStringLiteral("-"));
    set("#CONSTRUCTION_ASSIGNATION#", kind == 1 && X ? OrDash(X->Assignation_Name) : QStringLiteral("-"));
    set("#UNCOMPLETED_ASSIGNATION#", (kind == 2 || kind == 3) && X ? OrDash(X->Assignation_Name) : QStringLiteral("-"));
    QString name = QStringLiteral("-");
    if ((kind == 0 || kind == 1) && X) name = OrDash(X->Construction_Name);
    else if (kind == 4 && F) name = OrDash(F->strName);
    set("#NAME_OKS#", name);
    set("#CADASTRAL_BLOCK#", OrDash(F ? F->strKvartal : X ? tavOffice::TextComma(X->Kvartal) : QString()));
    QString parcels = QStringLiteral("-");
    if (kind != 4 && kind != 6 && X) {
        parcels = X->Parent_CadastralNumbers;
        parcels.replace(u'\r', QStringLiteral(", "));
    }
    set("#PARCELS_CADASTRAL_NUMBER#", parcels);
    QString flats = QStringLiteral("-");
    if (mode == 0 && (kind == 0 || kind == 1)) {
        QStringList numbers;
        for (const auto& f : *report.FirstOKSFlats)
            if (tavOffice::IsTextFilled(f->strKNflat)) numbers << f->strKNflat;
        flats = numbers.join(QStringLiteral(", "));
    }
    set("#FLATS_CADASTRAL_NUMBER#", flats);
    QString building = QStringLiteral("-");
    if (notice) building = X ? X->ChKN : QStringLiteral("-");
    else if (F) building = OrDash(F->strKNflatOKS);
    set("#BUILDING_CADASTRAL_NUMBER#", building);
    set("#ROOM#", room && tavOffice::IsTextFilled(F->strNumberRoom) ? F->strNumberRoom : QStringLiteral("-"));
    set("#FLAT_CADASTRAL_NUMBER#", room ? OrDash(F->strKNroomFlat) : QStringLiteral("-"));
    QString area = QStringLiteral("-");
    if (kind == 0 && X) area = OrDash(Servis::Format(X->Area, QStringLiteral("0.0")));
    else if ((kind == 4 || kind == 6) && F) area = OrDash(Servis::Format(F->dblAreaFlat, QStringLiteral("0.0")));
    set("#AREA#", area);
    set("#FLOOR#", F ? OrDash(F->LevelsFloor(QStringLiteral("\n"))).replace(u'\n', QStringLiteral("; ")) : QStringLiteral("-"));
    const bool b0 = kind == 0 && X, b1 = kind == 1 && X;
    set("#BUILDING_FLOORS#", b0 ? OrDash(X->floors) : QStringLiteral("-"));
    set("#BUILDING_UNDERGROUND_FLOORS#", b0 ? OrDash(X->Underground_Floors) : QStringLiteral("-"));
    set("#BUILDING_YEAR_USED#", b0 && X->YearTPtype == 0 ? OrDash(X->YearTP) : QStringLiteral("-"));
    set("#BUILDING_YEAR_BUILT#", b0 && X->YearTPtype == 1 ? OrDash(X->YearTP) : QStringLiteral("-"));
    for (int n = 1; n <= 6; ++n) SetTag(t, QString(), QStringLiteral("#W%1#").arg(n));
    if (b0 && !X->Wall.isEmpty())
        for (const QString& line : X->Wall.split(u'\r')) SetTag(t, QStringLiteral("V"), QStringLiteral("#W%1#").arg(WallMark(line)));
    set("#CONSTRUCTION_FLOORS#", b1 ? OrDash(X->floors) : QStringLiteral("-"));
    set("#CONSTRUCTION_UNDERGROUND_FLOORS#", b1 ? OrDash(X->Underground_Floors) : QStringLiteral("-"));
    set("#CONSTRUCTION_YEAR_USED#", b1 && X->YearTPtype == 0 ? OrDash(X->YearTP) : QStringLiteral("-"));
    set("#CONSTRUCTION_YEAR_BUILT#", b1 && X->YearTPtype == 1 ? OrDash(X->YearTP) : QStringLiteral("-"));
    for (int n = 1; n <= 6; ++n) {
        SetTag(t, QStringLiteral("-"), QStringLiteral("#CONSTRUCTION_KEY_PARAMETER_%1#").arg(n));
        SetTag(t, QStringLiteral("-"), QStringLiteral("#UNCOMPLETED_KEY_PARAMETER_%1#").arg(n));
    }
    if (X && (kind == 1 || kind == 2 || kind == 3 || kind == 5)) {
        const QString prefix = kind == 1 ? QStringLiteral("#CONSTRUCTION_KEY_PARAMETER_") : QStringLiteral("#UNCOMPLETED_KEY_PARAMETER_");
        for (const tavKeyParameter& kp : X->KeyParametersToColl()) {
            const int slot = KeySlot(kp.TypeString);
            if (kp.Value == 0 || slot == 0) continue;
            const QString value = Servis::Format(kp.Value, slot == 1 || slot == 4 ? QStringLiteral("0") : QStringLiteral("0.0"));
            SetTag(t, value, prefix + QString::number(slot) + u'#');
        }
    }
    QString degree = QStringLiteral("-");
    if ((kind == 2 || kind == 3) && X) degree = QString::number(X->Degree_Readiness.trimmed().toInt());
    set("#DEGREE_READINESS#", degree);
    for (const char* tag : {"#CULTURAL_NUMBER#", "#CULTURAL_DOCUMENT_INCLUDE#", "#CULTURAL_DOCUMENT_SAVE#"})
        set(tag, QStringLiteral("-"));
}

void DocumentTags(TagTable& t, const FormObject& o, int kind) {
    QStringList documents, appendix;
    for (const auto& d : Servis::GetDocumentsColl(1)) {
        if (!d->blnToDeclaration) continue;
        documents << d->StringToTxtKPish();
        if (d->ToPril()) appendix << d->StringToTxtKPish();
    }
    SetTag(t, OrDash(documents.join(QStringLiteral("; "))), QStringLiteral("#DOCUMENTS#"));
    SetTag(t, OrDash(appendix.join(QStringLiteral("; "))), QStringLiteral("#APPENDIX#"));
    QString uses;
    if (kind == 4 && o.flat) uses = o.flat->strUtilization;
    else if (kind == 6) uses = QStringLiteral("-");
    else if (o.contour) uses = o.contour->UtilizationTP;
    SetTag(t, OrDash(tavOffice::TextSemicolon(uses)), QStringLiteral("#BUILDING_UTILIZATION#"));
}

// The parcel under the object: a project contour by its number, else the public map's answer.
std::shared_ptr<tavPolygon> ParcelOf(const tavPolygon& X) {
    for (const QString& entry : X.Parent_CadastralNumbers.split(u'\r')) {
        QString number = entry;
        if (!Servis::TestKN(number, 1)) continue;
        std::shared_ptr<tavPolygon> found;
        if (Servis::FindPolygonByOboznT(number, found) == 0) {
            found.reset();
            tavRosreestr& map = online::rosreestr();
            if (map.IsConnected()) {
                QString status;
                qint32 objectKind = 1;
                if (!map.GetInfoKN(number, found, false, status, false, false, objectKind)) found.reset();
            }
        }
        return found;
    }
    return nullptr;
}

void NoticeTags(TagTable& t, const FormObject& o) {
    // Premises and parking spaces have no building contour: no parcel, no building figures.
    const tavPolygon* X = o.contour.get();
    QString location, landUse, overground = QStringLiteral("-"), buildUp = QStringLiteral("-");
    if (X) {
        if (const auto parcel = ParcelOf(*X)) {
            if (parcel->AddressObj) location = parcel->AddressObj->StringToTxt(true, true, true, true, false);
            if (parcel->LandUse) landUse = parcel->LandUse->StringToTxt(false);
        }
        qint32 floors = 0, under = 0;
        if (Servis::IsLongText(X->floors, floors)) {
            if (Servis::IsLongText(X->Underground_Floors, under)) floors -= under;
            if (floors != 0) overground = QString::number(floors);
        }
        buildUp = o.contour->TAVstr(true, 1, QStringLiteral(" "));
    }
    SetTag(t, OrDash(location), QStringLiteral("#PARCEL_LOCATION_FULL#"));
    SetTag(t, OrDash(landUse), QStringLiteral("#PARCEL_LAND_USE#"));
    SetTag(t, overground, QStringLiteral("#BUILDING_OVERGROUND_FLOORS#"));
    SetTag(t, Servis::IsTPPostanovka() ? QStringLiteral("Строительство") : QStringLiteral("Реконструкция"),
           QStringLiteral("#BUILDING_OR_RECONSTRUCTION#"));
    SetTag(t, buildUp, QStringLiteral("#AREA_BUILD_UP#"));
    SetTag(t, QString(), kScreenShot);
}

// ---- Customers

// The document condition: the identity document and address are shown unless a declaration has a
// well-formed insurance number in their place.
bool DocumentShown(const tavClient& c, int mode) { return mode != 0 || !Servis::IsSnilsFormat(c.SNILS); }

QString DocumentText(const tavClient& c) {
    if (!c.Document) return QStringLiteral("-");
    const tavDocument& d = *c.Document;
    return OrDash(d.NameStringToTxt() + u' ' + d.strSeries + u' ' + d.strNumber);
}
QString DocumentDateText(const tavClient& c) {
    if (!c.Document) return QStringLiteral("-");
    const tavDocument& d = *c.Document;
    return OrDash((d.Date1.isValid() ? DateOf(d.Date1) + u' ' : QString()) + d.strIssueOrgan);
}

const tavAddress& AddressOr(const AddressPtr& address) {
    static const tavAddress none;
    return address ? *address : none;
}

struct Customers {
    Servis::ClientList all;
    ClientPtr declarant;
    QList<ClientPtr> others;
};

Customers ChooseCustomers() {
    Customers c;
    c.all = Servis::GetClientsColl(false);
    for (const auto& client : c.all) {
        if (client->IsDeclarant) {
            c.declarant = client;
        } else {
            c.others << client;
            if (!c.declarant && client->ClientType != 0) c.declarant = client;
        }
    }
    if (c.others.isEmpty()) c.others << (c.all.isEmpty() ? std::make_shared<tavClient>() : c.all.Item(c.all.Count()));
    return c;
}

// The person block "<prefix>SURNAME#" ... of a customer; on false: every tag "-" (the address parts
// too, its FULL kept). document: the identity document and the address are shown.
void PersonTags(TagTable& t, const QString& prefix, const tavClient& c, bool on, bool document) {
    auto set = [&](const char* part, bool when, const QString& value) {
        SetTag(t, on && when ? value : QStringLiteral("-"), prefix + QString::fromLatin1(part));
    };
    set("SURNAME#", true, OrDash(c.Surname));
    set("FIRST#", true, OrDash(c.First));
    set("PATRONYMIC#", true, OrDash(c.Patronymic));
    set("SNILS#", Servis::IsSnilsFormat(c.SNILS), OrDash(c.SNILS));
    set("DOCUMENT#", document, DocumentText(c));
    set("DOCUMENT_DATE#", document, DocumentDateText(c));
    set("EMAIL#", true, OrDash(c.Email));
    FillAddressTags(t, AddressOr(c.objAdresClient), prefix + QStringLiteral("LOCATION_"), !(on && document));
}

// The organisation block: OGRN, INN and the state registration date for types 1 and 2, the
// registration number, date and country for a foreign one (3).
void OrganizationTags(TagTable& t, const QString& prefix, const tavClient& c, bool on) {
    const bool firm = c.ClientType == 1 || c.ClientType == 2, foreign = c.ClientType == 3;
    auto set = [&](const char* part, bool when, const QString& value) {
        SetTag(t, on && when ? value : QStringLiteral("-"), prefix + QString::fromLatin1(part));
    };
    set("NAME#", true, OrDash(c.Name));
    set("CODE_OGRN#", firm, OrDash(c.Code_OGRN));
    set("REG_NUMBER#", foreign, OrDash(c.Code_OGRN));
    set("GOS_REG_DATE#", firm && c.RegDate.isValid(), OrDash(DateOf(c.RegDate)));
    set("REG_DATE#", foreign && c.RegDate.isValid(), OrDash(DateOf(c.RegDate)));
    set("INN#", firm, OrDash(c.INN));
    set("COUNTRY#", foreign, OrDash(c.Country));
    FillAddressTags(t, AddressOr(c.objAdresClientUr), prefix + QStringLiteral("LOCATION_"), !on);
    set("EMAIL#", true, OrDash(c.Email));
}

// The declarant: the person block while it is a person or an organisation standing in unmarked
// (P), the organisation block for a marked organisation (O); none: every tag "-".
void DeclarantTags(TagTable& t, const ClientPtr& declarant, int mode) {
    const tavClient blank;
    const tavClient& c = declarant ? *declarant : blank;
    const bool P = declarant && !(c.IsDeclarant && c.ClientType != 0);
    const bool O = declarant && c.ClientType != 0 && c.IsDeclarant;
    SetTag(t, P ? OrDash(c.Dov) : QStringLiteral("-"), QStringLiteral("#DECLARANT_PERSON_ATTORNEY#"));
    PersonTags(t, QStringLiteral("#DECLARANT_PERSON_"), c, P, DocumentShown(c, mode));
    SetTag(t, O ? OrDash(c.Dov) : QStringLiteral("-"), QStringLiteral("#DECLARANT_ORGANIZATION_ATTORNEY#"));
    OrganizationTags(t, QStringLiteral("#DECLARANT_ORGANIZATION_"), c, O);
}

// ---- Sheets

struct Picture {
    QString path;
    int width = 0, height = 0;
};

// Replaces the known tags of the scanned texts and writes back the cells that hold a pair of marks.
void FillSheetTags(office::Workbook* book, office::Sheet* sheet, const std::vector<std::vector<QVariant>>& cells,
                   const TagTable& tags, const Picture* picture) {
    const int rows = std::min<int>(kScanRows, int(cells.size()) - 1);
    for (int r = 1; r <= rows; ++r) {
        const auto& line = cells[size_t(r)];
        const int columns = std::min<int>(kScanColumns, int(line.size()) - 1);
        for (int c = 1; c <= columns; ++c) {
            const QVariant& v = line[size_t(c)];
            if (v.typeId() != QMetaType::QString) continue;
            QString text = v.toString();
            if (text.isEmpty()) continue;
            const QStringList found = FindTags(text);
            if (found.isEmpty()) continue;
            for (const QString& tag : found) {
                if (const QString* value = tags.Find(tag)) text.replace(tag, *value);
                if (picture && tag == kScreenShot)
                    tavOffice::InsertPicture(book, sheet, r, c, picture->path, picture->width, picture->height);
            }
            Servis::SetCellValue(sheet, r, c, text);
        }
    }
}

std::vector<std::vector<QVariant>> Scan(office::Sheet* sheet) {
    return Servis::GetRangeValues(sheet, 1, 1, kScanRows, kScanColumns);
}

// The map picture of the notices into the cache folder; the picture's size, 0 when none was made
// (the insertion then says why).
Picture MakePicture() {
    Picture picture;
    Servis::CheckCacheFolder();
    picture.path = Servis::settings().strCacheDir + QStringLiteral("screenshot.jpg");
    QFile::remove(picture.path);
    if (!MapPictureHook()) return picture;
    try {
        MapPictureHook()(picture.path, picture.width, picture.height);
    } catch (const AppError&) {
        // InsertPicture tells the user; the form is made without the picture.
    }
    return picture;
}

QString TemplateOf(int mode) {
    if (mode == 0) return QString::fromLatin1(kTemplateDeclaration);
    if (mode >= 1 && mode <= 3) return QString::fromLatin1(kTemplateNotice);
    return QString::fromLatin1(kTemplateNoticeAct);
}

void DeleteOtherSheets(office::Workbook* book, int mode) {
    if (mode >= 1 && mode <= 3) {
        for (int i = 3; i >= 1; --i)
            if (i != mode) tavOffice::DeleteSheetIndex(book, i);
    } else if (mode == 5) {
        tavOffice::DeleteSheetIndex(book, 2);
    } else if (mode == 6) {
        tavOffice::DeleteSheetIndex(book, 1);
    }
}

// The right holders after the first: the template's sheet for the second, its copies "(k)" for
// the third and later; the sheet goes when there is no second.
void FillHolders(office::Workbook* book, int sheetCount, TagTable& tags, const Customers& customers, int mode) {
    office::Sheet* sheet = nullptr;
    for (int i = 1; i <= sheetCount && !sheet; ++i) {
        office::Sheet* s = tavOffice::GetSheetByIndex(book, i, true);
        if (Servis::OfficeSheetName(s) == kHolders) sheet = s;
    }
    if (!sheet) return;
    const qsizetype n = customers.others.size();
    if (n < 2) {
        tavOffice::DeleteSheet(book, kHolders);
        return;
    }
    const auto cells = Scan(sheet);
    for (qsizetype k = 2; k <= n; ++k) {
        FillClientTags(tags, *customers.others[k - 1], mode);
        const QString copy = kHolders + QStringLiteral(" (") + QString::number(k) + u')';
        if (k < n) tavOffice::CopySheet(book, sheet, copy);
        FillSheetTags(book, sheet, cells, tags, nullptr);
        if (k < n) sheet = Servis::OfficeGetSheet(book, 0, false, copy);
    }
}

}  // namespace

MapPictureMaker& MapPictureHook() {
    static MapPictureMaker maker;
    return maker;
}

void SetTag(TagTable& tags, const QString& value, const QString& tag) {
    if (tags.Find(tag)) tags.Remove(tag);
    tags.Add(value, tag);
}

QStringList FindTags(const QString& text) {
    QStringList tags;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'#', from);
        if (open < 0) break;
        const qsizetype close = text.indexOf(u'#', open + 1);
        if (close < 0) break;
        tags << text.mid(open, close - open + 1);
        from = close + 1;
    }
    return tags;
}

QString AddressPartText(const QString& type, const QString& name, bool dash, const QString& type2, const QString& name2) {
    const bool one = tavOffice::IsTextFilled(name), two = tavOffice::IsTextFilled(name2);
    if (dash || (!one && !two)) return QStringLiteral("-");
    QString text;
    if (one) text = type + u' ' + name;
    if (two) {
        if (!text.isEmpty()) text += QStringLiteral(", ");
        text += type2 + u' ' + name2;
    }
    return text.trimmed();
}

void FillAddressTags(TagTable& tags, const tavAddress& a, const QString& prefix, bool dash) {
    const auto& d = tavXSD::dicts();
    auto text = [](const Array2D& table, const QString& code) { return tavXSD::CodeToText(table, code); };
    const QString level1 = text(d.dicLocationLevel1, a.Level1Type), level2 = text(d.dicLocationLevel2, a.Level2Type),
                  level3 = text(d.dicLocationLevel3, a.Level3Type);
    auto set = [&](const char* part, const QString& value) { SetTag(tags, value, prefix + QString::fromLatin1(part)); };
    set("INDEX#", AddressPartText(QString(), a.Postal_Code, dash));
    set("REGION#", AddressPartText(QString(), text(d.dicRegions, a.Region), dash));
    set("DISTRICT#", AddressPartText(a.DistrictType, a.DistrictName, dash));
    set("CITY#", AddressPartText(a.CityType, a.CityName, dash));
    set("DISTRICT_CITY#", AddressPartText(a.DistrictType, a.DistrictName, dash, a.CityType, a.CityName));
    set("URBAN_DISTRICT#", AddressPartText(text(d.dicUrbanDistrict, a.Urban_DistrictType), a.Urban_DistrictName, dash));
    set("SOVIET_VIILAGE#", AddressPartText(text(d.dicSovietVillage, a.Soviet_VillageType), a.Soviet_VillageName, dash));
    set("LOCALITY#", AddressPartText(a.LocalityType, a.LocalityName, dash));
    set("CITY_LOCALITY#", AddressPartText(a.CityType, a.CityName, dash, a.LocalityType, a.LocalityName));
    set("STREET#", AddressPartText(a.StreetType, a.StreetName, dash));
    set("LEVEL1#", AddressPartText(level1, a.Level1Name, dash));
    set("LEVEL2#", AddressPartText(level2, a.Level2Name, dash));
    set("LEVEL3#", AddressPartText(level3, a.Level3Name, dash));
    set("LEVEL2_LEVEL3#", AddressPartText(level2, a.Level2Name, dash, level3, a.Level3Name));
    set("APARTMENT#", AddressPartText(text(d.dicApartment, a.ApartmentType), a.ApartmentName, dash));
    set("OTHER#", AddressPartText(QString(), OrDash(a.Other), dash));
    set("NAME_CONSOLIDATION#", QStringLiteral("-"));
    set("FULL#", a.StringToTxt(true, true, true, true, false));
}

void FillClientTags(TagTable& t, const tavClient& c, int mode) {
    const int type = c.ClientType;
    PersonTags(t, QStringLiteral("#CLIENT_PERSON_"), c, type == 0, DocumentShown(c, mode));
    OrganizationTags(t, QStringLiteral("#CLIENT_ORGANIZATION_"), c, type != 0);
    int level = 0;
    if (type == 2) {
        static const char16_t* const levels[] = {u"Российская Федерация", u"Субъект Российской Федерации",
                                                 u"Муниципальное образование", u"Иностранное государство"};
        const QString text = tavXSD::CodeToText(tavXSD::dicts().dicGovernanceCode, c.Governance_Code).trimmed();
        for (int n = 0; n < 4; ++n)
            if (text == QStringView(levels[n])) level = n + 1;
    }
    for (int n = 1; n <= 4; ++n) {
        SetTag(t, Mark(n == level), QStringLiteral("#CLIENT_GOVERNANCE_%1#").arg(n));
        if (n > 1) SetTag(t, n == level ? c.Name : QStringLiteral("-"), QStringLiteral("#CLIENT_GOVERNANCE_NAME_%1#").arg(n));
    }
}

void FillPartyTags(TagTable& tags, int mode) {
    const Customers customers = ChooseCustomers();
    FillClientTags(tags, *customers.others.first(), mode);
    DeclarantTags(tags, customers.declarant, mode);
}

QStringList MakeDeclaration(bool complex, int mode) {
    QStringList written;
    TPReport report;
    report.blnTPENK = complex;
    report.blnTPENKBlocks = !complex && Servis::IsTPENK();
    try {
        InitTPReport(report);
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
        return written;
    }
    const auto& p = Servis::project();
    const int kind = p.bytTipTP;
    const qsizetype count = kind == 4   ? report.FlatsColl->Count()
                            : kind == 6 ? report.MMColl->Count()
                            : kind == 5 ? 1
                                        : Blocks().Count();
    if (count == 0) {
        platform::MsgBox(QStringLiteral("В проекте нет объектов для подготовки документа"), platform::vbOKOnly);
        return written;
    }
    const Customers customers = ChooseCustomers();
    for (qsizetype n = 1; n <= count; ++n) {
        FormObject o;
        if (kind == 4 || kind == 6) {
            o.flat = (kind == 4 ? report.FlatsColl : report.MMColl)->Item(n);
            if (o.flat) o.address = o.flat->AddresOrProject();
        } else if (kind == 5) {
            o.contour = p.PolENK;
            o.address = p.objAddress;
        } else {
            o.contour = Blocks().Item(n)->FirstPolygon;
            if (o.contour) o.address = o.contour->AddresOrProject();
        }
        if (!o.contour && !o.flat) continue;
        office::Sheet* sheet = nullptr;
        std::unique_ptr<office::Workbook> book = Servis::OfficeOpenWorkbook(sheet, 1, TemplateOf(mode), 0);
        if (!book) return written;
        try {
            DeleteOtherSheets(book.get(), mode);
            const int sheetCount = Servis::OfficeSheetCount(book.get());
            TagTable tags;
            FillAddressTags(tags, AddressOr(o.address), QStringLiteral("#"), false);
            ObjectTags(tags, o, kind, mode, report);
            FillClientTags(tags, *customers.others.first(), mode);
            DeclarantTags(tags, customers.declarant, mode);
            DocumentTags(tags, o, kind);
            Picture picture;
            if (mode != 0) {
                NoticeTags(tags, o);
                picture = MakePicture();
            }
            for (int i = 1; i <= sheetCount; ++i) {
                office::Sheet* s = tavOffice::GetSheetByIndex(book.get(), i, true);
                if (Servis::OfficeSheetName(s) == kHolders) continue;
                FillSheetTags(book.get(), s, Scan(s), tags, mode != 0 ? &picture : nullptr);
                Servis::SelectCell(s, 1, 1);
            }
            FillHolders(book.get(), sheetCount, tags, customers, mode);
            written << Servis::OfficeFinishWorkbook(book, 1, QString());
        } catch (const AppError& e) {
            const QString path = reports::FinishAfterError(book, e);
            if (!path.isEmpty()) written << path;
            return written;
        }
    }
    return written;
}

}  // namespace VedTP
