#include "registry/import/rights_extract.h"

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/project_state.h"
#include "registry/import/source_document.h"
#include "settings/setting_file.h"

namespace tavXML {

namespace {

platform::XmlNode RightsChild(const platform::XmlNode& from, const char* name) {
    return from.isNull() ? platform::XmlNode() : from.firstChildElement(QLatin1String(name));
}
QString RightsText(const platform::XmlNode& from, const char* name) {
    const platform::XmlNode n = RightsChild(from, name);
    return n.isNull() ? QString() : n.text();
}

bool RightsOption(const char* key, const char* defaultValue) {
    return GetSettingXML(QStringLiteral("ImportXML"), QLatin1String(key), QLatin1String(defaultValue)).trimmed() != QStringLiteral("0");
}

}  // namespace

void ReadRightRegistration(const platform::XmlNode& registration, tavSmegnik& neighbour) {
    auto doc = std::make_shared<tavDocument>();
    doc->strNumberReg = RightsText(registration, "RegNumber");
    doc->strNumber = doc->strNumberReg;
    doc->dateReg = XmlTextToDate(RightsText(registration, "RegDate"));
    doc->strName = RightsText(registration, "Name");
    if (doc->IsNameOrNumber()) neighbour.Documents.Add(doc);
}

bool MergeNeighbourSmegnik(SmegnikPtr& neighbour, const tavSmegnik& source, bool anyNumber) {
    auto& list = Servis::project().collSmegniki;
    bool present = false;
    for (const auto& entry : list) {
        if (!(anyNumber || entry->KN == neighbour->KN) || entry->Name != neighbour->Name) continue;
        if (entry->Documents.isEmpty() && neighbour->Documents.isEmpty()) {
            present = true;
            break;
        }
        if (!anyNumber) {
            if (!neighbour->Documents.isEmpty()) {
                const QString reg = neighbour->Documents(1)->strNumberReg;
                bool same = false;
                for (const auto& d : entry->Documents) same = same || d->strNumberReg == reg;
                if (same) {
                    present = true;
                    break;
                }
            }
        } else if (entry->Documents.isEmpty()) {
            entry->Documents.Add(neighbour->Documents(1));
        }
    }
    const bool added = !anyNumber && !present;
    if (added) list.Add(neighbour);
    neighbour = source.Clone();
    return added;
}

void ImportRightsExtract(const platform::XmlDocument& dom, ImportContext& context, bool embedded,
                         const QString& defaultKN) {
    const bool certification = RightsOption("ImportCertificationEGRP", "1");
    const bool deleteZero = RightsOption("DeleteZeroEGRP", "0");
    const bool documents = RightsOption("ImportDocumentEGPR", "1");
    platform::XmlNode rights;
    try {
        rights = dom.selectSingleNode(context.strRootName + QStringLiteral("/ReestrExtract/ExtractObjectRight"));
    } catch (const AppError&) {
    }
    for (const platform::XmlNode& extractObject : rights.childElements(QStringLiteral("ExtractObject"))) {
        try {
            ImportStep();
            const platform::XmlNode object = RightsChild(extractObject, "ObjectRight");
            const platform::XmlNode desc = RightsChild(object, "ObjectDesc");
            const QString type = RightsText(desc, "ObjectType");
            if (!(type.startsWith(QLatin1String("002001")) || (type.isEmpty() && embedded))) continue;
            tavSmegnik base;
            const platform::XmlNode kn = RightsChild(desc, "CadastralNumber");
            base.KN = kn.isNull() ? defaultKN : kn.text();
            if (deleteZero) base.KN = Servis::KNWithoutLeadZeros(base.KN);
            if (!desc.isNull()) {
                base.AdresUch = RightsText(RightsChild(desc, "Address"), "Content");
                base.Propiska = base.AdresUch;
            }
            // An object taken without any right adds nothing.
            const QList<platform::XmlNode> rightList = object.childElements(QStringLiteral("Right"));
            if (rightList.isEmpty()) continue;
            SmegnikPtr pending;
            SmegnikPtr rightRecord;
            for (const platform::XmlNode& right : rightList) {
                if (pending) MergeNeighbourSmegnik(pending, *rightRecord, false);
                rightRecord = base.Clone();
                const platform::XmlNode registration = RightsChild(right, "Registration");
                if (!registration.isNull()) {
                    rightRecord->VidPrava = RightsText(registration, "Name");
                    if (embedded) {
                        const platform::XmlNode found = RightsChild(registration, "DocFound");
                        if (!found.isNull()) {
                            auto doc = std::make_shared<tavDocument>();
                            doc->strName = RightsText(found, "Name");
                            doc->strNumber = RightsText(found, "Number");
                            doc->Date1 = XmlTextToDate(RightsText(found, "Date"));
                            rightRecord->Documents.Add(doc);
                        } else {
                            ReadRightRegistration(registration, *rightRecord);
                        }
                    } else if (documents) {
                        ReadRightRegistration(registration, *rightRecord);
                    }
                }
                pending = rightRecord->Clone();
                qsizetype k = 0;
                for (platform::XmlNode c = right.firstChild(); !c.isNull(); c = c.nextSibling()) {
                    if (!c.isElement()) continue;
                    ++k;
                    if (c.name() != QStringLiteral("Owner")) continue;
                    if (k > 1) MergeNeighbourSmegnik(pending, *rightRecord, false);
                    platform::XmlNode holder = RightsChild(c, "Person");
                    if (holder.isNull()) holder = RightsChild(c, "Organization");
                    if (holder.isNull()) holder = RightsChild(c, "Governance");
                    pending->Name = RightsText(holder, "Content");
                    pending->Propiska = RightsText(RightsChild(holder, "Location"), "Content");
                }
            }
            MergeNeighbourSmegnik(pending, *rightRecord, embedded);
        } catch (const AppError&) {
            ++context.lngSkippedObjects;
        }
    }
    if (certification) ReadSourceDocument(dom, context, QStringLiteral("558502029900"), false);
}

}  // namespace tavXML
