#include "registry/import/source_document.h"

#include <QRegularExpression>

#include "common/dates.h"
#include "common/error.h"
#include "common/project_state.h"
#include "model/records/record_lists.h"
#include "registry/import/import_names.h"
#include "settings/setting_file.h"

namespace tavXML {

namespace {

// Lenient reading: a path that selects nothing, or does not parse, gives the empty text.
platform::XmlNode SourceNode(const platform::XmlNode& from, const QString& path) {
    if (from.isNull()) return {};
    try {
        return from.selectSingleNode(path);
    } catch (const AppError&) {
        return {};
    }
}
QString SourceText(const platform::XmlNode& from, const QString& path) {
    const platform::XmlNode n = SourceNode(from, path);
    return n.isNull() ? QString() : n.text();
}

// Whether the project's source documents already hold this extract.
bool SourceDocumentKnown(const tavDocument& doc) {
    const QString& list = Servis::project().strDocuments;
    if (list.isEmpty()) return false;
    const auto known = Servis::GetDocumentsColl(1);
    for (const auto& d : known) {
        if (d->strNumber != doc.strNumber) continue;
        // Unnumbered extracts are told apart by what else they say.
        if (!doc.strNumber.isEmpty()) return true;
        if (d->strCode == doc.strCode && d->Date1 == doc.Date1 && d->strIssueOrgan == doc.strIssueOrgan) return true;
    }
    return false;
}

// Steps shared by both header readers: the 20-year rule, the duplicate check, the registration.
DocumentPtr RegisterSourceDocument(const DocumentPtr& doc, bool headerOnly) {
    const QDate today = QDate::currentDate();
    const int years = doc->Date1.isValid() ? today.year() - doc->Date1.year() : 9999;
    if (doc->strNumber.isEmpty() && years >= 20) return nullptr;
    if (SourceDocumentKnown(*doc)) return nullptr;
    if (!headerOnly) Servis::AddIshDocument(doc);
    return doc;
}

}  // namespace

QDate XmlTextToDate(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const auto m = iso.match(t);
    if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QDate d;
    if (Servis::TryReadStoredDate(t, d)) return d;
    return {};
}

DocumentPtr ReadSourceDocument(const platform::XmlDocument& dom, const ImportContext& context, const QString& code,
                               bool headerOnly) {
    const platform::XmlNode top = dom.asNode();
    const QString& root = context.strRootName;
    QString organ, position, official, number, dateText, name, desc;
    if (IsRightsExtract(context)) {
        const platform::XmlNode declar = SourceNode(top, root + QStringLiteral("/ReestrExtract/DeclarAttribute"));
        dateText = declar.attribute(QStringLiteral("RequeryDate"));
        number = declar.attribute(QStringLiteral("RequeryNumber"));
        official = declar.attribute(QStringLiteral("Registrator"));
        platform::XmlNode object;
        for (const char* o : {"ExtractObjectRight", "NoticelObj", "RefusalObj"}) {
            object = SourceNode(top, root + QStringLiteral("/ReestrExtract/") + QLatin1String(o));
            if (!object.isNull()) break;
        }
        if (!object.isNull()) {
            const platform::XmlNode head = SourceNode(object, QStringLiteral("HeadContent"));
            organ = SourceText(head, QStringLiteral("Title")) + QStringLiteral(". ") + SourceText(head, QStringLiteral("DeptName"));
            name = SourceText(head, QStringLiteral("ExtractTitle"));
        }
    } else if (context.bytImportKind == 15) {
        const platform::XmlNode document = SourceNode(top, root + QStringLiteral("/Document"));
        name = SourceText(document, QStringLiteral("Name"));
        number = SourceText(document, QStringLiteral("Number"));
        dateText = SourceText(document, QStringLiteral("Date"));
        const platform::XmlNode organs = SourceNode(document, QStringLiteral("IssueOrgans"));
        for (const platform::XmlNode& o : organs.childElements()) official += o.text() + QStringLiteral(". ");
    } else {
        const bool newer = context.blnNamesWithoutUnderscore;
        const QString certPath = IsOKSExtract(context) || newer
                                     ? StripUnderscore(context, root + QStringLiteral("/Certification_Doc"))
                                     : root + QStringLiteral("/Package/Certification_Doc");
        const platform::XmlNode cert = SourceNode(top, certPath);
        const QString& c = context.strNsCertification;
        organ = SourceText(cert, c + QStringLiteral("Organization"));
        dateText = SourceText(cert, c + QStringLiteral("Date"));
        number = SourceText(cert, c + QStringLiteral("Number"));
        if (context.blnRightsInExtract) {
            const platform::XmlNode declar =
                SourceNode(top, StripUnderscore(context, root + QStringLiteral("/ReestrExtract/DeclarAttribute")));
            name = declar.attribute(QStringLiteral("ExtractTypeText"));
            const QString requery = declar.attribute(QStringLiteral("RequeryNumber"));
            if (!requery.trimmed().isEmpty() && requery.trimmed() != QStringLiteral("-"))
                desc = QStringLiteral("запрос №") + requery + QStringLiteral(" от ") + declar.attribute(QStringLiteral("RequeryDate"));
        }
        if (newer) {
            const platform::XmlNode off = SourceNode(cert, c + QStringLiteral("Official"));
            position = SourceText(off, c + QStringLiteral("Appointment"));
            const QString& s = context.strNsSupplementary;
            official = (SourceText(off, s + QStringLiteral("FamilyName")) + u' ' + SourceText(off, s + QStringLiteral("FirstName")) +
                        u' ' + SourceText(off, s + QStringLiteral("Patronymic")))
                           .trimmed();
        } else {
            position = SourceText(cert, c + QStringLiteral("Appointment"));
            official = SourceText(cert, QStringLiteral("FIO"));
        }
    }
    auto doc = std::make_shared<tavDocument>();
    doc->strCode = code;
    doc->Date1 = XmlTextToDate(dateText);
    doc->strNumber = number;
    doc->strName = name;
    doc->strDesc = desc;
    doc->strIssueOrgan = (organ.isEmpty() ? QString() : organ + QStringLiteral(". ")) +
                         (position.isEmpty() ? QString() : position + QStringLiteral(": ")) + official;
    doc->strListov = QStringLiteral("0");
    return RegisterSourceDocument(doc, headerOnly);
}

QString ReadContractors(const platform::XmlDocument& dom, const ImportContext& context) {
    const platform::XmlNode list = SourceNode(dom.asNode(), context.strRootName + QStringLiteral("/Contractors"));
    QStringList lines;
    for (const platform::XmlNode& c : list.childElements()) {
        QString line = (SourceText(c, QStringLiteral("FamilyName")) + u' ' + SourceText(c, QStringLiteral("FirstName")) + u' ' +
                        SourceText(c, QStringLiteral("Patronymic")))
                           .trimmed() +
                       QStringLiteral(". ") + SourceText(c, QStringLiteral("NCertificate"));
        const platform::XmlNode org = SourceNode(c, QStringLiteral("Organization"));
        if (!org.isNull()) line += QStringLiteral(". ") + SourceText(org, QStringLiteral("Name"));
        lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace tavXML

namespace tavImportEGRN {

DocumentPtr GetDetailsStatement(const platform::XmlDocument& dom, const tavXML::ImportContext& context,
                                const QString& code, bool headerOnly) {
    const platform::XmlNode top = dom.asNode();
    const QString base = context.strRootName + QStringLiteral("/details_statement/");
    const platform::XmlNode req = tavXML::SourceNode(top, base + QStringLiteral("group_top_requisites"));
    QString organ = tavXML::SourceText(req, QStringLiteral("organ_registr_rights"));
    const QDate date = tavXML::XmlTextToDate(tavXML::SourceText(req, QStringLiteral("date_formation")));
    const QString number = tavXML::SourceText(req, QStringLiteral("registration_number"));
    const platform::XmlNode low = tavXML::SourceNode(top, base + QStringLiteral("group_lower_requisites"));
    if (!low.isNull())
        organ = (organ.isEmpty() ? QString() : organ + QStringLiteral(". ")) + tavXML::SourceText(low, QStringLiteral("initials_surname")) +
                QStringLiteral(". ") + tavXML::SourceText(low, QStringLiteral("full_name_position"));
    return AddExtractDocument(code, organ, date, number, headerOnly);
}

DocumentPtr AddExtractDocument(const QString& code, const QString& organ, const QDate& date, const QString& number,
                               bool headerOnly) {
    auto doc = std::make_shared<tavDocument>();
    doc->strCode = code;
    doc->Date1 = date;
    doc->strNumber = number;
    doc->strIssueOrgan = organ;
    doc->strListov = QStringLiteral("0");
    return tavXML::RegisterSourceDocument(doc, headerOnly);
}

}  // namespace tavImportEGRN
