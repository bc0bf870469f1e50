// Lists of cadastral numbers kept as one CR-separated text (access parcels, inner numbers of the
// objects on a parcel, any other list) and the fixing codes of boundary marks.

#include "registry/export/export_context.h"

#include "common/cadastral_numbers.h"
#include "common/lists.h"
#include "common/predicates.h"
#include "common/state.h"
#include "settings/xml_helpers.h"

namespace {

// Some child element of the list has exactly that text.
bool NumberListHasChild(const platform::XmlNode& list, const QString& text) {
    for (const platform::XmlNode& child : list.childElements())
        if (child.text() == text) return true;
    return false;
}

qint32 NumberListChildCount(const platform::XmlNode& list) { return static_cast<qint32>(list.childNodes().size()); }

}  // namespace

bool ExportContext::HasNumbers(const QString& numbersText) {
    for (const QString& line : numbersText.split(u'\r')) {
        const QString v = line.trimmed();
        if (!v.isEmpty() && v != QStringLiteral("-")) return true;
    }
    return false;
}

qint32 ExportContext::AddProvidingPass(const QString& numbersText, const XmlNode& parent, const QString& listName,
                                       bool checkNumbers, const QString& remarkSubject, bool skipDuplicates,
                                       const QString& childPrefix, const QString& childName,
                                       const QString& beforeName) {
    if (numbersText.size() < 2) return 0;
    // Blank lines are no numbers: an entry row left open in the editor.
    OrderedCollection<QString> lines;
    for (const QString& line : Servis::StringToColl(numbersText, QStringLiteral("\r")))
        if (!line.trimmed().isEmpty()) lines.Add(line);
    if (lines.isEmpty()) return 0;

    const XmlNode list = beforeName.isEmpty() ? tavXML::GetOrAddChild(parent, listName)
                                              : tavXML::GetOrInsertChild(parent, listName, beforeName, QString());
    const bool landDocument = Servis::IsMPorKKR();
    const bool accessList = landDocument && listName == TagName(QStringLiteral("Providing_Pass_CadastralNumbers"));
    const bool innerList = landDocument && listName == TagName(QStringLiteral("Inner_CadastralNumbers"));
    const QString other = QStringLiteral("Other");
    const QString definition = QStringLiteral("Definition");
    bool otherWritten = false;

    for (const QString& line : lines) {
        const QString v = line.trimmed();
        bool valid = false;
        const QString number = Servis::TestKNFormat(v, Servis::KNParcel, valid);
        if (accessList) {
            if (v.toLower().contains(QStringLiteral("общего")) || v.toLower().contains(QStringLiteral("зоны"))) {
                if (!otherWritten) tavXML::SetChildText(list, other, v);
                otherWritten = true;
            } else if (v.toUpper().contains(QStringLiteral("ЗУ"))) {
                tavXML::InsertChildBefore(list, definition, other, QString(), v);
            } else if (valid) {
                tavXML::InsertChildBefore(list, childName, definition, other, number, 0, 40);
            } else if (otherWritten) {
                AddZamech(QStringLiteral("Некорректный кадастровый номер участка для доступа: ") + v +
                          QStringLiteral(", не будет экспортирован в файл"));
            } else {
                AddZamech(QStringLiteral("Некорректный кадастровый номер участка для доступа: ") + v +
                          QStringLiteral(", будет перемещен в раздел 'Иное'"));
                tavXML::SetChildText(list, other, v, 0, 40);
                otherWritten = true;
            }
        } else if (innerList) {
            if (valid) {
                if (!(skipDuplicates && NumberListHasChild(list, number)))
                    tavXML::InsertChildBefore(list, childName, QStringLiteral("Number"), QString(), number, 0, 40);
            } else if (Servis::IsPlanDocument()) {
                AddZamech(QStringLiteral("Кадастровый номер ОКС: ") + v + QStringLiteral(" не соответствует формату"));
            } else {
                tavXML::SetChildText(list, QStringLiteral("Number"), number);
            }
        } else {
            tavXML::SetChildText(list, childPrefix + childName, number, 0, 40);
            if (checkNumbers && !valid)
                AddZamech(QStringLiteral("Некорректный кадастровый номер") + remarkSubject + u':' + v);
        }
    }
    return NumberListChildCount(list);
}

QString ExportContext::ZakrepKod(QString& fixing) {
    fixing = fixing.trimmed();
    switch (Servis::settings().bytVersionSchema) {
    case 1: {
        if (fixing == QStringLiteral("Долговременный межевой знак")) return QStringLiteral("626001000000");
        if (fixing == QStringLiteral("Временный межевой знак")) return QStringLiteral("626002000000");
        if (fixing == QStringLiteral("Закрепление отсутствует")) return QStringLiteral("626003000000");
        strZakrepZamech = QStringLiteral("Типы закрепления межевых знаков не соответствуют справочнику. "
                                         "Присвоен тип 'Закреплние отсутствует'");
        return QStringLiteral("626003000000");
    }
    case 0: {
        static const QList<std::pair<QString, QString>> kCodes = {
            {QStringLiteral("-"), QStringLiteral("026016000000")},
            {QStringLiteral("Уголок (металлический)"), QStringLiteral("026001000000")},
            {QStringLiteral("Труба (металлическая, асбоцементная, бетонная)"), QStringLiteral("026002000000")},
            {QStringLiteral("Пилон (железобетонный)"), QStringLiteral("026003000000")},
            {QStringLiteral("Столб( деревянный, бетонный, кирпичный)"), QStringLiteral("026004000000")},
            {QStringLiteral("Угол забора (изгороди, ограды)"), QStringLiteral("026005000000")},
            {QStringLiteral("Угол здания (сооружения)"), QStringLiteral("026006000000")},
            {QStringLiteral("Примыкание забора к зданию"), QStringLiteral("026007000000")},
            {QStringLiteral("Марка, дюбель, штырь на горизонтальной поверхности"), QStringLiteral("026008000000")},
            {QStringLiteral("Марка, дюбель, метал штырь на вертикальной поверхности"), QStringLiteral("026009000000")},
            {QStringLiteral("Угол поребрика"), QStringLiteral("026010000000")},
            {QStringLiteral("Швеллер (Т-образный, металлический)"), QStringLiteral("026012000000")},
            {QStringLiteral("Маркировка на здании (сооружении, заборе)"), QStringLiteral("026013000000")},
            {QStringLiteral("Штырь, арматура, стержень"), QStringLiteral("026014000000")},
            {QStringLiteral("Иные способы закрепления границ"), QStringLiteral("026015000000")},
            {QStringLiteral("Нет закрепления"), QStringLiteral("026016000000")},
        };
        for (const auto& [text, code] : kCodes)
            if (fixing == text) return code;
        strZakrepZamech = QStringLiteral("Типы закрепления межевых знаков не соответствуют справочнику. "
                                         "Присвоен тип 'Иные'");
        return QStringLiteral("026015000000");
    }
    default: return fixing;
    }
}
