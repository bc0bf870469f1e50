#include "reports/placeholders.h"

#include <QDate>
#include <QHash>
#include <array>
#include <functional>
#include <optional>

#include "common/cadastral_numbers.h"
#include "common/dates.h"
#include "common/engineers.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/land_use/land_use.h"
#include "model/documents/map_plan_area.h"
#include "model/polygon/polygon.h"
#include "model/records/clients_text.h"
#include "model/records/record_lists.h"
#include "model/documents/schema_parcels.h"
#include "model/neighbours/smeg_meeting.h"
#include "model/neighbours/smegnik.h"
#include "platform/error.h"
#include "reports/office/office_layer.h"

namespace tavOffice {

namespace {

const QString kSquare = QStringLiteral(" м") + QChar(0x00B2);

// What the rows read, worked out once per walk (one text, or every cell of a range) and only
// when a row asks for it. Nothing the rows read changes while the cells are filled, so a row's
// value is computed once and put into every text that holds its key; a value that fails is not
// kept, and fails again at the next text that asks for it.
struct Context {
    const TagArguments& a;
    QString number;  // the number of the object as the caller's rules make it
    QString plain;   // the same without blanks, from "#KN_BLOCK#" on
    std::optional<Servis::ClientList> ownClients;
    std::optional<SmegMeeting::Values> meeting;
    std::vector<std::optional<QString>> values;  // by row of the table, once computed
    std::vector<std::optional<bool>> applies;    // by group, once asked

    const Servis::ClientList& Clients() {
        if (a.clients) return *a.clients;
        if (!ownClients) ownClients = Servis::GetClientsColl(false);
        return *ownClients;
    }
    bool HasCustomer() { return a.client > 0 && a.client <= Clients().Count(); }
    const tavClient& Customer() { return *Clients().Item(a.client); }
    const SmegMeeting::Values& Meeting() {
        if (!meeting) {
            const SmegMeeting::Reader* editor = SmegMeeting::OpenEditor();
            meeting = editor ? editor->Meeting() : SmegMeeting::Values{};
        }
        return *meeting;
    }
    std::optional<QStringList> engineer;
    QString Engineer(int field) {
        if (!engineer) {
            const int slot = Servis::CurrentKIIndex();
            engineer = slot < Servis::kKISlots ? Servis::engineers().Row(slot) : QStringList();
        }
        return engineer->value(field);
    }
};

QString AddressText(const std::shared_ptr<tavAddress>& address) {
    return address ? address->StringToTxt(true, true, true, false, true) : QString();
}

QString ProjectTypeText() {
    static const std::array<const char*, 5> names = {"Межевой план", "Технический план;  Акт обследования",
                                                     "Проект межевания", "Карта (план);  Описание границ",
                                                     "Комплексные кадастровые работы"};
    const auto& p = Servis::project();
    QString text = Servis::IsAktObsled() ? QStringLiteral("Акт обследования")
                   : p.bytProjectType < names.size() ? QString::fromUtf8(names[p.bytProjectType])
                                                     : QString();
    if (Servis::IsTP()) text += u' ' + Servis::OKSKindNameGenitive();
    return text;
}

QString ReasonText(const Context& c) {
    static const std::array<const char*, 4> worksTP = {"Постановка на учет", "Учет изменений",
                                                       "Образование (изменение) частей", "Акт обследования"};
    const auto& p = Servis::project();
    switch (p.bytProjectType) {
    case 0: return QStringLiteral("подготовлен в результате выполнения кадастровых работ в связи с: \n") + p.strVidRabot;
    case 1:
        return (p.bytCodeTypeTP < worksTP.size() ? QString::fromUtf8(worksTP[p.bytCodeTypeTP]) : QString()) + u' ' +
               c.plain;
    case 3: return p.strNameKP;
    default: return QString();
    }
}

QString AreaText(const tavPolygon* contour) {
    const auto& p = Servis::project();
    if (Servis::IsTP())
        return p.bytTipTP == 0 ? Servis::NumText(contour->Area) + kSquare : contour->KeyParametersToDoc(false);
    if (Servis::IsKP()) {
        double tolerance = 0;
        return Servis::NumText(VedKP::ObjectArea(tolerance)) + kSquare;
    }
    return Servis::NumText(contour->TAVtoDocMK(0)) + kSquare;
}

QString CustomerDocument(const tavClient& c) {
    QString t;
    if (!c.SNILS.isEmpty()) t = QStringLiteral("страховой номер индивидуального лицевого счета (СНИЛС): ") + c.SNILS;
    if (c.Document && c.Document->IsNameOrNumber()) {
        if (!t.isEmpty()) t += u'\n';
        t += QStringLiteral("документ удостоверяющий личность: ") + c.Document->StringToTxt(true, false, true);
    }
    return t;
}

QString CustomerPersonData(const tavClient& c) {
    QString t = QStringLiteral("- фамилия, имя");
    if (IsTextFilled(c.Patronymic)) t += QStringLiteral(", отчество");
    const auto item = [&t](const char* text) { t += QStringLiteral(";\n") + QString::fromUtf8(text); };
    if (IsTextFilled(c.SNILS)) item("- СНИЛС");
    if (c.Document && c.Document->IsNameOrNumber()) item("- паспортные данные");
    if (IsTextFilled(c.Telephone)) item("-  контактный телефон");
    if (c.objAdresClient && !c.objAdresClient->IsEmpty()) item("- адрес");
    return t;
}

QString VidPrava(const Context& c) {
    for (const auto& s : Servis::project().collSmegniki)
        if (s && s->KN.trimmed() == c.plain.trimmed()) return s->VidPrava;
    return QString();
}

QString Initial(const QString& name) { return name.isEmpty() ? QString() : name.left(1) + u'.'; }

struct Row {
    QString key;
    TagGroup group;
    bool dash;
    std::function<QString(Context&)> value;
};

const std::vector<Row>& Rows() {
    using G = TagGroup;
    const auto engineer = [](int field) { return [field](Context& c) { return c.Engineer(field); }; };
    static const std::vector<Row> rows = {
        // The cadastral engineer in force.
        {QStringLiteral("#KAD_ING_SURNAME#"), G::Always, false, engineer(0)},
        {QStringLiteral("#KAD_ING_FIRST#"), G::Always, false, engineer(1)},
        {QStringLiteral("#KAD_ING_PATRONYMIC#"), G::Always, false, engineer(2)},
        {QStringLiteral("#KAD_ING_ORGANIZATION#"), G::Always, false, engineer(3)},
        {QStringLiteral("#KAD_ING_FIO#"), G::Always, false,
         [](Context& c) { return c.Engineer(0) + u' ' + Initial(c.Engineer(1)) + Initial(c.Engineer(2)); }},
        {QStringLiteral("#KAD_ING_NAME_FULL#"), G::Always, false,
         [](Context& c) {
             const QString patronymic = c.Engineer(2);
             return c.Engineer(0) + u' ' + c.Engineer(1) + (patronymic.isEmpty() ? QString() : u' ' + patronymic);
         }},
        {QStringLiteral("#KAD_ING_OOO#"), G::Always, false, engineer(8)},
        {QStringLiteral("#KAD_ING_ATT#"), G::Always, false, engineer(4)},
        {QStringLiteral("#KAD_ING_ADRES#"), G::Always, false, engineer(6)},
        {QStringLiteral("#KAD_ING_ADRES_OZN#"), G::Always, false, engineer(9)},
        {QStringLiteral("#KAD_ING_EMAIL#"), G::Always, false, engineer(7)},
        {QStringLiteral("#KAD_ING_TEL#"), G::Always, false, engineer(5)},
        {QStringLiteral("#KAD_ING_SNILS#"), G::Always, false, engineer(18)},
        {QStringLiteral("#KAD_ING_REESTR#"), G::Always, false, engineer(21)},
        {QStringLiteral("#KAD_ING_SRO#"), G::Always, false, engineer(22)},
        {QStringLiteral("#KAD_ING_SRO_NUMBER#"), G::Always, false, engineer(23)},
        {QStringLiteral("#KAD_ING_SRO_DATE#"), G::Always, false, engineer(24)},
        // Numbers, addresses and customers.
        {QStringLiteral("#KN_ALL#"), G::Always, true, [](Context& c) { return c.number; }},
        {QStringLiteral("#KN_BLOCK#"), G::Always, false,
         [](Context& c) {
             QString text = c.number, tail;
             return Servis::SplitKNTail(text, tail, Servis::KNBlock);
         }},
        {QStringLiteral("#ADRES#"), G::Always, false, [](Context&) { return AddressText(Servis::project().objAddress); }},
        {QStringLiteral("#ADRES_CONTOUR#"), G::Always, false,
         [](Context& c) { return c.a.contour ? AddressText(c.a.contour->AddresOrProject()) : QString(); }},
        {QStringLiteral("#ZAK_NAME_FULL#"), G::Always, false,
         [](Context& c) { return Servis::ClientsToText(c.Clients(), false, true, false, false, false, false, c.a.client); }},
        {QStringLiteral("#ZAK_FULL#"), G::Always, false,
         [](Context& c) { return Servis::ClientsToText(c.Clients(), false, true, false, false, true, true, c.a.client); }},
        {QStringLiteral("#ZAK_DOCUMENT#"), G::Customer, false, [](Context& c) { return CustomerDocument(c.Customer()); }},
        {QStringLiteral("#ZAK_ADDRESS#"), G::Customer, false, [](Context& c) { return AddressText(c.Customer().objAdresClient); }},
        {QStringLiteral("#ZAK_PERSON_DATA#"), G::Customer, false, [](Context& c) { return CustomerPersonData(c.Customer()); }},
        {QStringLiteral("#ZAK_FIO#"), G::Customer, false, [](Context& c) { return c.Customer().FIO(); }},
        // Dates and the cover letter.
        {QStringLiteral("#FINISH_DATE#"), G::Always, false, [](Context&) { return Servis::DateText(Servis::project().dateCadastral); }},
        {QStringLiteral("#ZU_DEFINITION#"), G::Always, true, [](Context& c) { return c.a.zuDefinition; }},
        {QStringLiteral("#OKU#"), G::Always, false, [](Context& c) { return c.a.oku; }},
        {QStringLiteral("#SOPROVOD_DOCUMENTS#"), G::Always, true, [](Context& c) { return c.a.documents; }},
        {QStringLiteral("#SOPROVOD_DOCUMENTS_NUMBER_DATE#"), G::Always, true, [](Context& c) { return c.a.documentsNumberDate; }},
        {QStringLiteral("#SOPROVOD_APPENDIX#"), G::Always, true, [](Context& c) { return c.a.appendix; }},
        {QStringLiteral("#SOPROVOD_APPENDIX_NUMBER_DATE#"), G::Always, true, [](Context& c) { return c.a.appendixNumberDate; }},
        // The meeting of the boundary agreement, from the open neighbours editor.
        {QStringLiteral("#IZV_PLACE#"), G::Notice, false, [](Context& c) { return c.Meeting().place; }},
        {QStringLiteral("#IZV_DATE#"), G::Notice, false, [](Context& c) { return c.Meeting().date; }},
        {QStringLiteral("#IZV_TIME#"), G::Notice, false, [](Context& c) { return c.Meeting().time; }},
        {QStringLiteral("#IZV_DATE_START#"), G::Notice, false, [](Context& c) { return c.Meeting().objectionsFrom; }},
        {QStringLiteral("#IZV_DATE_END#"), G::Notice, false, [](Context& c) { return c.Meeting().objectionsTo; }},
        {QStringLiteral("#IZV_SMEGNIKI#"), G::Notice, false, [](Context& c) { return c.Meeting().description; }},
        {QStringLiteral("#IZV_DATE_START_2#"), G::Notice, false, [](Context& c) { return c.Meeting().objectionsFrom; }},
        {QStringLiteral("#IZV_DATE_END_2#"), G::Notice, false, [](Context& c) { return c.Meeting().objectionsTo; }},
        // The object and the project.
        {QStringLiteral("#KARTA_PLAN#"), G::Always, false, [](Context&) { return Servis::project().strNameKP; }},
        {QStringLiteral("#SMEGNIKI#"), G::Contour, false,
         [](Context& c) {
             return QStringLiteral("Описание границ смежных землепользователей: \n") + c.a.contour->SmegnikiToPlan(true);
         }},
        {QStringLiteral("#AREA#"), G::ContourOrMapPlan, false, [](Context& c) { return AreaText(c.a.contour); }},
        {QStringLiteral("#PERIMETER#"), G::Contour, false,
         [](Context& c) {
             bool line = false;
             return Servis::NumText(c.a.contour->Perimetr(line, true)) + QStringLiteral(" м");
         }},
        {QStringLiteral("#CATEGORY#"), G::Always, false,
         [](Context&) {
             const Array2D& table = Servis::settings().arrKatZemli;
             const quint8 row = Servis::project().bytZemli;
             return row < table.Rows() && table.Cols() > 0 ? table(row, 0) : QString();
         }},
        {QStringLiteral("#KIND_BY_DOC#"), G::Always, false,
         [](Context&) {
             const auto& use = Servis::project().objLandUse;
             return use ? use->StringToTxt(false) : QString();
         }},
        {QStringLiteral("#VID_PRAVA#"), G::Always, false, [](Context& c) { return VidPrava(c); }},
        {QStringLiteral("#PROJECT_TYPE#"), G::Always, false, [](Context&) { return ProjectTypeText(); }},
        {QStringLiteral("#REASON#"), G::Always, false, [](Context& c) { return ReasonText(c); }},
        {QStringLiteral("#MP_TYPE#"), G::Always, false,
         [](Context&) {
             if (Servis::IsExistingObject()) return QStringLiteral("Уточнение местоположения границ земельного участка");
             const auto& formed = Servis::project().collPolygonsObr;
             return formed && formed->Count() > 0 ? QStringLiteral("Образование земельных участков")
                                                  : QStringLiteral("Образование земельного участка");
         }},
        {QStringLiteral("#DOGOVOR_DATE#"), G::Always, false, [](Context&) { return Servis::DateText(Servis::project().dateDogovor); }},
        {QStringLiteral("#DOGOVOR_NUMBER#"), G::Always, false, [](Context&) { return Servis::project().strNomerDogovor; }},
        {QStringLiteral("#DOGOVOR_NAME#"), G::Always, false, [](Context&) { return Servis::project().strNameDogovor; }},
        {QStringLiteral("#OKS_TYPE_2#"), G::Always, false, [](Context&) { return Servis::OKSKindNameGenitive(); }},
        {QStringLiteral("#I_A_RIGHTS#"), G::Always, false,
         [](Context&) {
             return Servis::project().blnRightInEGRN ? QStringLiteral("зарегистрированы")
                                                     : QStringLiteral("не зарегистрированы");
         }},
        {QStringLiteral("#NOW_DATE#"), G::Always, false, [](Context&) { return Servis::DateText(QDate::currentDate()); }},
        {QStringLiteral("#ACCOUNT_NUMBER#"), G::Always, false,
         [](Context&) { return Servis::SchemaParcelsZoneText(false); }},
        {QStringLiteral("#NAME_ZONE#"), G::Always, false, [](Context&) { return Servis::SchemaParcelsZoneText(true); }},
    };
    return rows;
}

bool Applies(TagGroup group, Context& c) {
    switch (group) {
    case TagGroup::Always: return true;
    case TagGroup::Customer: return c.HasCustomer();
    case TagGroup::Notice: return c.a.notice;
    case TagGroup::Contour: return c.a.contour != nullptr;
    case TagGroup::ContourOrMapPlan: return c.a.contour != nullptr || Servis::IsKP();
    }
    return false;
}

const QString kErrorsMarker = QStringLiteral("#TABLE_MESSAGE_ERRORS#");
const QString kTableMarker = QStringLiteral("#TABLE#");

}  // namespace

const std::vector<TagRow>& PlaceholderTable() {
    static const std::vector<TagRow> table = [] {
        std::vector<TagRow> out;
        for (const Row& r : Rows()) out.push_back({r.key, r.group, r.dash});
        return out;
    }();
    return table;
}

namespace {

Context MakeContext(const TagArguments& arguments) {
    Context c{arguments, arguments.number, QString(), std::nullopt, std::nullopt, {}, {}, std::nullopt};
    // The number of the object: an inspection act is named by its works; otherwise a contour
    // whose designation is a cadastral number names it when the caller gave none.
    if (Servis::IsAktObsled()) c.number = Servis::project().strVidRabot;
    if (c.number.isEmpty() && arguments.contour) {
        QString designation = arguments.contour->OboznT(true);
        bool ok = false;
        Servis::TestKNFormat(designation, Servis::KNParcelOrContour, ok);
        if (ok) c.number = designation;
    }
    c.plain = c.number;
    c.plain.remove(u' ');
    c.values.resize(Rows().size());
    c.applies.resize(std::size_t(TagGroup::ContourOrMapPlan) + 1);
    return c;
}

// The row of the table whose key is the text, or -1.
int RowOfKey(QStringView key) {
    static const QHash<QStringView, int> index = [] {
        QHash<QStringView, int> h;
        const auto& rows = Rows();
        for (int i = 0; i < int(rows.size()); ++i) h.insert(QStringView(rows[std::size_t(i)].key), i);
        return h;
    }();
    return index.value(key, -1);
}

// The value of row i, worked out once; none when the row's group does not apply.
const QString* ValueOf(std::size_t i, Context& c) {
    const Row& r = Rows()[i];
    auto& applies = c.applies[std::size_t(r.group)];
    if (!applies) applies = Applies(r.group, c);
    if (!*applies && !c.a.emptyWhereNone) return nullptr;
    auto& value = c.values[i];
    if (!value) {
        const QString text = *applies ? r.value(c) : QString();
        value = r.dash ? TextOrDash(text) : text;
    }
    return &*value;
}

// Every key of the part that is replaced has a filled value; a key left in the text counts as filled.
bool IsPartFilled(const QString& part, Context& c) {
    for (qsizetype at = part.indexOf(u'#'); at >= 0;) {
        const qsizetype end = part.indexOf(u'#', at + 1);
        if (end < 0) break;
        const int row = RowOfKey(QStringView(part).mid(at, end - at + 1));
        if (row < 0) {
            at = end;
            continue;
        }
        const QString* value = ValueOf(std::size_t(row), c);
        if (value && !IsTextFilled(*value)) return false;
        at = part.indexOf(u'#', end + 1);
    }
    return true;
}

void ComposePhrases(QString& text, Context& c) {
    for (const TagPhrase& p : c.a.phrases) {
        const QString whole = p.Text();
        if (whole.isEmpty() || !text.contains(whole)) continue;
        QStringList kept;
        for (const QString& part : p.parts)
            if (IsPartFilled(part, c)) kept << part;
        text.replace(whole, kept.isEmpty() ? QString() : p.opening + kept.join(p.separator) + p.closing);
    }
}

QString ReplaceTagsIn(QString& text, Context& c) {
    if (!text.contains(u'#')) return QString();
    ComposePhrases(text, c);
    // The keys the text holds are found in one pass over its "#" signs; a value put in may bring
    // keys of later rows, which are marked as it goes in.
    const auto& rows = Rows();
    std::vector<bool> present(rows.size(), false);
    const auto mark = [&present](const QString& t) {
        for (qsizetype at = t.indexOf(u'#'); at >= 0;) {
            const qsizetype end = t.indexOf(u'#', at + 1);
            if (end < 0) break;
            if (const int row = RowOfKey(QStringView(t).mid(at, end - at + 1)); row >= 0) present[std::size_t(row)] = true;
            at = end;
        }
    };
    mark(text);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (!present[i]) continue;
        const QString* value = ValueOf(i, c);
        if (!value) continue;
        text.replace(r.key, *value);
        mark(*value);
    }
    if (text.contains(kErrorsMarker)) return kErrorsMarker;
    if (text.contains(kTableMarker)) return kTableMarker;
    return QString();
}

}  // namespace

QString ReplaceTags(QString& text, const TagArguments& arguments) {
    if (!text.contains(u'#')) return QString();
    Context c = MakeContext(arguments);
    return ReplaceTagsIn(text, c);
}

QString ReplaceTags(QString& text, const QString& number, const tavPolygon* contour, bool notice,
                    const QString& zuDefinition, const QString& oku, const QString& documents,
                    const QString& appendix, qint32 client, const QString& documentsNumberDate,
                    const QString& appendixNumberDate) {
    TagArguments a;
    a.number = number;
    a.contour = contour;
    a.notice = notice;
    a.zuDefinition = zuDefinition;
    a.oku = oku;
    a.documents = documents;
    a.appendix = appendix;
    a.client = client;
    a.documentsNumberDate = documentsNumberDate;
    a.appendixNumberDate = appendixNumberDate;
    return ReplaceTags(text, a);
}

int ReplaceInRange(office::Sheet* sheet, int firstRow, int rowSpan, int firstColumn, int columnSpan,
                   const TagArguments& arguments) {
    int visited = 0;
    std::optional<Context> c;  // made at the first text that holds a "#"
    for (int column = firstColumn; column <= firstColumn + columnSpan; ++column) {
        for (int row = firstRow; row <= firstRow + rowSpan; ++row) {
            ++visited;
            try {
                const QVariant value = Servis::GetCellValue(sheet, row, column);
                if (value.typeId() != QMetaType::QString) continue;  // numbers and dates hold no key
                QString text = value.toString();
                if (text.isEmpty()) continue;
                const QString before = text;
                try {
                    if (!text.contains(u'#')) continue;
                    if (!c) c.emplace(MakeContext(arguments));
                    ReplaceTagsIn(text, *c);
                } catch (const AppError&) {
                    // What was replaced before the failure is still written.
                }
                if (text == before) continue;
                Servis::SetCellValue(sheet, row, column, text);
                Servis::SelectCell(sheet, 1, 1);
            } catch (const AppError&) {
                // The cell is passed over.
            }
        }
    }
    return visited;
}

}  // namespace tavOffice
