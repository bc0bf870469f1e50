#include "reports/templates.h"

#include <QDir>
#include <QFileInfo>

#include "common/startup.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "reports/office/fit.h"

namespace reports {

const std::vector<TemplateContract>& templateContracts() {
    static const std::vector<TemplateContract> table = {
        // The area statement: sheet 1 one contour (address row 2, head row 3, table from row 4),
        // sheets 2 and 5 buildings and parts (address row 2, block head row 4), sheet 6 the
        // footer rows 1 to 3 with the engineer's placeholder in C1.
        {QStringLiteral("Ved"),
         {QStringLiteral("Ведомость"), QStringLiteral("Строения"), QString(), QString(), QStringLiteral("Части"),
          QStringLiteral("Подпись")},
         {},
         {{1, QStringLiteral("A3"), QStringLiteral("Точка")},
          {2, QStringLiteral("A4"), QStringLiteral("Точка")},
          {5, QStringLiteral("A4"), QStringLiteral("Точка")},
          {6, QStringLiteral("C1"), QStringLiteral("SOTRUDNIK")}},
         {{1, 4, 5}},
         {}},
        // The boundary plan's text part: one sheet per section; the fixed cells and spare rows its
        // builders write into.
        {QStringLiteral("Templates/Text/MP"),
         {QStringLiteral("Титул"), QStringLiteral("Содержание"), QStringLiteral("Исходные"), QStringLiteral("Измерения"),
          QStringLiteral("Образуемые"), QStringLiteral("Измененные"), QStringLiteral("Доступ"),
          QStringLiteral("Уточняемые"), QStringLiteral("Части"), QStringLiteral("Заключение"),
          QStringLiteral("Согласования"), QStringLiteral("Разногласия"), QStringLiteral("Извещение"),
          QStringLiteral("Публикация")},
         {},
         {{3, QStringLiteral("A8"), QStringLiteral("геодезической основе")},
          {3, QStringLiteral("A9"), QStringLiteral("Система координат")},
          {9, QStringLiteral("A13"), QStringLiteral("2. Сведения")},
          {9, QStringLiteral("A22"), QStringLiteral("3. Общие сведения")},
          {11, QStringLiteral("A6"), QStringLiteral("Обозначение характерной точки")}},
         {{3, 7, 8},  {3, 13, 8}, {3, 17, 8}, {3, 21, 8}, {3, 25, 8}, {4, 7, 5}, {4, 11, 5}, {4, 15, 5},
          {4, 19, 5}, {4, 23, 5}, {7, 6, 3},  {9, 11, 7}, {9, 20, 7}, {9, 25, 7}, {11, 9, 9}},
         {}},
        // The survey project's text part: one sheet per section, the year placeholders of the title,
        // the signature caption the title extends, the spare rows of its tables.
        {QStringLiteral("PM"),
         {QStringLiteral("Титул"), QStringLiteral("Содержание"), QStringLiteral("Пояснительная"),
          QStringLiteral("Исходные"), QStringLiteral("Образуемые"), QStringLiteral("Измененные"),
          QStringLiteral("Доступ"), QStringLiteral("Заключение")},
         {QStringLiteral("KAD_ING_DATE"), QStringLiteral("UTV_DATE")},
         {{1, QStringLiteral("A11"), QStringLiteral("Подпись")}},
         {{2, 6, 3}, {4, 7, 5}, {5, 7, 5}, {5, 14, 5}, {5, 20, 5}, {6, 7, 5}, {6, 12, 5}, {7, 6, 4}},
         {}},
        // The map-plan's text part. Its title sheets Титул2 and Титул3 and the name KAD_ING_DATE may
        // be missing from a user's copy (those steps are then passed over), so only the first sheet
        // is bound here; a missing section sheet stops the run with its name.
        {QStringLiteral("KP"), {QStringLiteral("Титул")}, {}, {}, {}, {}},
        // The boundary description: the sheets of sections 3 to 6 and the spare rows of their tables.
        {QStringLiteral("Templates/Text/OG"),
         {QStringLiteral("Характеристики"), QStringLiteral("Местоположение"), QStringLiteral("МестоположениеУточнение"),
          QStringLiteral("ТекстовоеОписание")},
         {},
         {{1, QStringLiteral("B12"), QStringLiteral("Иные характеристики")}},
         {{2, 11, 6}, {2, 17, 6}, {3, 11, 8}, {3, 17, 8}, {4, 5, 7}},
         {}},
        // The technical plan's text part: one sheet per keyed section; the fixed cells and the spare
        // rows of its tables (source data, measurements, location with the parking-space block, the
        // parts' point and summary rows, the appendix). The characteristics block runs over rows 3
        // to 37, the premises block over rows 6 to 16, a part's block over rows 4 to 17.
        {QStringLiteral("Templates/Text/TP"),
         {QStringLiteral("Титул"), QStringLiteral("Исходные"), QStringLiteral("Измерения"),
          QStringLiteral("Местоположение"), QStringLiteral("Характеристики"), QStringLiteral("Части"),
          QStringLiteral("Помещения"), QStringLiteral("Заключение"), QStringLiteral("Приложение")},
         {},
         {{1, QStringLiteral("A1"), QStringLiteral("ТЕХНИЧЕСКИЙ ПЛАН")},
          {2, QStringLiteral("A8"), QStringLiteral("геодезической основе")},
          {3, QStringLiteral("A12"), QStringLiteral("частей")},
          {4, QStringLiteral("A20"), QStringLiteral("машино-места")},
          {5, QStringLiteral("B6"), QStringLiteral("Вид объекта")},
          {5, QStringLiteral("B29"), QStringLiteral("Площадь")},
          {6, QStringLiteral("A7"), QStringLiteral("Зона")},
          {6, QStringLiteral("B15"), QStringLiteral("Учетный номер части")},
          {7, QStringLiteral("B16"), QStringLiteral("Наименование")},
          {8, QStringLiteral("A1"), QStringLiteral("Заключение")},
          {9, QStringLiteral("B4"), QStringLiteral("Наименование документа")}},
         {{2, 7, 8},   {2, 13, 8},  {2, 17, 8},  {2, 21, 8},  {2, 26, 8},  {2, 30, 8},  {2, 34, 8},
          {3, 7, 4},   {3, 11, 4},  {3, 15, 4},  {4, 10, 11}, {4, 19, 11}, {4, 26, 11}, {4, 30, 11},
          {4, 35, 11}, {4, 40, 11}, {6, 11, 6},  {6, 17, 6},  {9, 6, 2}},
         {}},
        // The inspection act: the sheet "Титул" and the captions above the cells it fills.
        {QStringLiteral("Templates/Text/IA"),
         {QStringLiteral("Титул")},
         {},
         {{1, QStringLiteral("A19"), QStringLiteral("Перечень документов")},
          {1, QStringLiteral("A21"), QStringLiteral("Заключение")}},
         {},
         {}},
        // The declaration and the notices: forms of tags anywhere in their sheets (a user's form need
        // not carry every tag); the notices' sheets are taken by position.
        {QStringLiteral("Templates/Text/Declaration"), {QString()}, {}, {}, {}, {}},
        {QStringLiteral("Templates/Text/Notice"), {QString()}, {}, {}, {}, {}},
        {QStringLiteral("Templates/Text/NoticeAct"), {QString()}, {}, {}, {}, {}},
        // The complex works' text parts: one sheet per keyed section, the engineer block of the
        // titles and the spare rows of the tables and blocks.
        {QStringLiteral("Templates/Text/KKR"),
         {QStringLiteral("Титул"), QStringLiteral("Уточняемые"), QStringLiteral("Образуемые"),
          QStringLiteral("Исправляемые"), QStringLiteral("ОКСы"), QStringLiteral("ОКСыИсправляемые"),
          QStringLiteral("Согласования")},
         {},
         {{1, QStringLiteral("A1"), QStringLiteral("КАРТА-ПЛАН")},
          {1, QStringLiteral("A13"), QStringLiteral("Кадастровый инженер")},
          {1, QStringLiteral("A27"), QStringLiteral("Перечень документов")},
          {1, QStringLiteral("A32"), QStringLiteral("Система координат")},
          {3, QStringLiteral("A16"), QStringLiteral("Общие сведения")}},
         {{1, 30, 8}, {1, 36, 8}, {1, 40, 8}, {2, 8, 8},  {2, 13, 8}, {3, 9, 6},  {3, 15, 6},
          {3, 33, 6}, {4, 8, 8},  {4, 13, 8}, {5, 11, 11}, {6, 10, 11}, {7, 7, 5}, {7, 8, 5}},
         {}},
        {QStringLiteral("Templates/Text/KKR_NO"),
         {QStringLiteral("Титул"), QStringLiteral("Участок"), QStringLiteral("ОКС")},
         {},
         {{1, QStringLiteral("A1"), QStringLiteral("КАРТА-ПЛАН")},
          {1, QStringLiteral("A12"), QStringLiteral("Кадастровый инженер")}},
         {{2, 18, 5}, {3, 19, 5}},
         {}},
        // The boundary description's statement: the point sheets (heads in rows 1 to 6) and the side
        // table's head (rows 1 to 4) copied under the points.
        {QStringLiteral("VedOG"), {QString(), QString(), QString()}, {},
         {{1, QStringLiteral("A3"), QStringLiteral("Обозначение")},
          {2, QStringLiteral("A3"), QStringLiteral("Обозначение")},
          {3, QStringLiteral("A2"), QStringLiteral("Обозначение части границы")}},
         {}, {}},
        // The protocol of formation of parcels: its two texts.
        {QStringLiteral("Protocol"), {QString()}, {}, {}, {}, {QStringLiteral("#PROTOCOL_OLD_PARCELS#"), QStringLiteral("#PROTOCOL_NEW_PARCELS#")}},
        // The scheme on the cadastral plan: the coordinate block in rows 14 to 18 (designation and
        // area in C14 and C15), the spare row 19 below it.
        {QStringLiteral("ShemaKPT"), {QString()}, {},
         {{1, QStringLiteral("A14"), QStringLiteral("номер")}, {1, QStringLiteral("A15"), QStringLiteral("Площадь")}},
         {{1, 19, 3}}, {}},
        // The boundary scheme and the register-error notice: sheets of placeholders; a copy without
        // the catalogue's or the table's marker gets no table.
        {QStringLiteral("SchemaParcels2"), {QString()}, {}, {}, {}, {}},
        {QStringLiteral("Templates/Text/MessageErrors"), {QString()}, {}, {}, {}, {}},
        // The cover letter, the disc label and the consent: sheets of placeholders.
        {QStringLiteral("Templates/Text/Letter"), {QString()}, {}, {}, {},
         {QStringLiteral("#OKU#"), QStringLiteral("#SOPROVOD_DOCUMENTS#")}},
        {QStringLiteral("Label"), {QString()}, {}, {}, {}, {QStringLiteral("#KN_ALL#")}},
        {QStringLiteral("Templates/Text/Agreement"), {QString()}, {}, {}, {}, {QStringLiteral("#ZAK_PERSON_DATA#")}},
    };
    return table;
}

QString TemplatePath(const QString& name) {
    for (const char* ext : {".ods", ".ots", ".fods"}) {
        const QString p = platform::programPath(platform::Place::Shipped, name + QLatin1String(ext));
        if (QFileInfo(p).isFile()) return p;
    }
    return QString();
}

QStringList TemplateShortcomings(const office::Workbook& book, const QString& name) {
    const TemplateContract* contract = nullptr;
    for (const auto& c : templateContracts())
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) contract = &c;
    QStringList missing;
    if (!contract) return missing;
    for (int i = 0; i < contract->sheets.size(); ++i) {
        if (i >= book.sheetCount()) {
            missing << QStringLiteral("нет листа %1%2").arg(i + 1).arg(contract->sheets[i].isEmpty() ? QString() : QStringLiteral(" «") + contract->sheets[i] + QStringLiteral("»"));
        } else if (!contract->sheets[i].isEmpty() && book.sheet(i + 1)->name() != contract->sheets[i]) {
            missing << QStringLiteral("лист %1 называется «%2», а не «%3»").arg(i + 1).arg(book.sheet(i + 1)->name(), contract->sheets[i]);
        }
    }
    for (const QString& n : contract->names)
        if (!book.findName(n)) missing << QStringLiteral("нет имени ") + n;
    for (const auto& f : contract->fixed) {
        if (f.sheet > book.sheetCount()) continue;
        int row, column;
        office::parseCellName(f.cell, row, column);
        const office::Cell* cell = book.sheet(f.sheet)->findCell(row, column);
        if (!cell || !cell->text.contains(f.text))
            missing << QStringLiteral("на листе %1 в ячейке %2 нет «%3»").arg(f.sheet).arg(f.cell, f.text);
    }
    for (const auto& s : contract->spare) {
        if (s.sheet > book.sheetCount()) continue;
        const office::Sheet& sheet = *book.sheet(s.sheet);
        for (int c = 1; c <= s.lastColumn; ++c) {
            const office::Cell* cell = sheet.findCell(s.row, c);
            const QString style = office::effectiveCellStyle(sheet, s.row, c);
            const QString border = book.styleProperty(QStringLiteral("table-cell"), style, QStringLiteral("style:table-cell-properties"),
                                                      QStringLiteral("fo:border"));
            const QString left = book.styleProperty(QStringLiteral("table-cell"), style, QStringLiteral("style:table-cell-properties"),
                                                    QStringLiteral("fo:border-left"));
            const bool framed = (!border.isEmpty() && border != u"none") || (!left.isEmpty() && left != u"none");
            if ((cell && cell->hasContent()) || !framed) {
                missing << QStringLiteral("на листе %1 строка %2 не пустая строка таблицы с рамкой").arg(s.sheet).arg(s.row);
                break;
            }
        }
    }
    if (!contract->keys.isEmpty() && book.sheetCount() > 0) {
        QString text;
        const office::Sheet& first = *book.sheet(1);
        for (int r = 1; r <= 50; ++r)
            for (int c = 1; c <= 10; ++c)
                if (const office::Cell* cell = first.findCell(r, c)) text += cell->text + u'\n';
        for (const QString& key : contract->keys)
            if (!text.contains(key)) missing << QStringLiteral("на листе 1 в A1:J50 нет ") + key;
    }
    return missing;
}

void CheckTemplate(const office::Workbook& book, const QString& name, const QString& path) {
    const QStringList missing = TemplateShortcomings(book, name);
    if (!missing.isEmpty())
        throw AppError(5, QStringLiteral("Шаблон ") + path + QStringLiteral(" не подходит: ") + missing.join(QStringLiteral("; ")));
}

void OpenTemplateForEditing(const QString& name) {
    const QString own = platform::programPath(platform::Place::User, name + QStringLiteral(".ods"));
    if (!QFileInfo(own).isFile()) {
        const QString shipped = TemplatePath(name);
        if (shipped.isEmpty()) throw AppError(53, QStringLiteral("Не найден шаблон ") + name);
        auto book = office::readWorkbook(shipped);
        QDir().mkpath(QFileInfo(own).absolutePath());
        QString reason;
        if (!office::saveOds(*book, own, reason))
            throw AppError(75, QStringLiteral("Не удаётся записать ") + own + QStringLiteral(": ") + reason);
    }
    Servis::ShowOrSay(own, QStringLiteral("Шаблон: ") + QDir::toNativeSeparators(own));
}

}  // namespace reports
