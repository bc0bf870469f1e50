// Formats, prefixes and namespace declarations of the portal statements and requests, the
// request-type and object-kind codes, the name rule and the status sink.

#include "registry/portal/exchange.h"

#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "registry/export/export_context.h"

tavExchange::tavExchange() : context_(std::make_unique<ExportContext>()) {
    planWriter = [](ExportContext& context, PlanKind kind, const QString& path) {
        switch (kind) {
        case PlanKind::BoundaryPlan: return context.tavSaveMPxml(path);
        case PlanKind::TechnicalPlan: return context.tavSaveTPxml(path);
        case PlanKind::InspectionAct: return context.tavSaveAIxml(path);
        }
        return false;
    };
}

tavExchange::~tavExchange() = default;

ExportContext& tavExchange::frmXML() { return *context_; }

bool tavExchange::IsOldFormat() const { return bytVersion == 0; }

bool tavExchange::IsGKNFormat() const { return bytVersion > 0; }

bool tavExchange::IsRequestIndex1() const { return bytVersion == 1 && IsRequestKind(); }

bool tavExchange::IsNamespacedFormat() const { return IsGKNFormat() && !IsRequestIndex1(); }

bool tavExchange::IsNewestFormat() const {
    return IsRequestKind() ? bytVersion == 3 : bytVersion == 2;
}

QString tavExchange::RootName() const {
    if (IsOldFormat()) return QStringLiteral("Requests_GZK_Realty");
    return IsRequestKind() ? QStringLiteral("RequestGKN") : QStringLiteral("StatementGKN");
}

QString tavExchange::RootNamespace() const {
    if (!IsNamespacedFormat()) return QString();
    const QString base = QStringLiteral("urn://x-artefacts-rosreestr-gov-ru/");
    if (IsRequestKind()) return base + (bytVersion == 2 ? QStringLiteral("requests/gkn/3.0.9") : QStringLiteral("requests/gkn/4.0.5"));
    return base + (bytVersion == 1 ? QStringLiteral("statement/gkn/1.0.9") : QStringLiteral("statement/gkn/2.0.9"));
}

void tavExchange::SetFormat() {
    const bool namespaced = IsNamespacedFormat();
    const bool newest = IsNewestFormat();
    auto pick = [&](const char* newer, const char* older) {
        return !namespaced ? QString() : QString::fromLatin1(newest ? newer : older);
    };
    strPrefixGKN = pick("GKN3:", "GKN1:");
    strPrefixTns = pick("tns:", "tns:");
    strPrefixPerson = pick("Person5:", "Person2:");
    strPrefixDelivery = namespaced && IsRequestKind() ? QStringLiteral("Del1:") : QString();
    strPrefixOrg = pick("Org4:", "Org1:");
    strPrefixGov = pick("Gov5:", "dGov1:");
    strPrefixAdrInp = pick("adrInp6:", "adrInp4:");
    strPrefixDoc = pick("Doc6:", "Doc4:");
    strPrefixQua = pick("Qua1:", "Qua1:");
}

QList<tavExchange::NamespaceDeclaration> tavExchange::NamespaceDeclarations() const {
    if (!IsNamespacedFormat()) return {};
    struct Row {
        const char* newestName;
        const char* newestUri;
        const char* olderName;
        const char* olderUri;
    };
    static const Row rows[] = {
        {"xmlns:Org4", "urn://x-artefacts-rosreestr-ru/commons/complex-types/organization/4.0.1", "xmlns:Org1",
         "urn://x-artefacts-rosreestr-ru/commons/complex-types/organization/2.0.1"},
        {"xmlns:tns", "urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1", "xmlns:tns",
         "urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"},
        {"xmlns:GKN3", "urn://x-artefacts-rosreestr-ru/commons/complex-types/general-gkn/3.1.2", "xmlns:GKN1",
         "urn://x-artefacts-rosreestr-ru/commons/complex-types/general-gkn/1.0.2"},
        {"xmlns:Del1", "urn://x-artefacts-rosreestr-ru/commons/complex-types/delivery/1.1.1", "xmlns:Del1",
         "urn://x-artefacts-rosreestr-ru/commons/complex-types/delivery/1.1.1"},
        {"xmlns:Person5", "urn://x-artefacts-rosreestr-ru/commons/complex-types/person/5.0.2", "xmlns:Person2",
         "urn://x-artefacts-rosreestr-ru/commons/complex-types/person/2.0.1"},
        {"xmlns:Gov5", "urn://x-artefacts-rosreestr-ru/commons/complex-types/governance/5.0.1", "xmlns:dGov1",
         "urn://x-artefacts-rosreestr-ru/commons/complex-types/governance/2.0.1"},
        {"xmlns:adrInp6", "urn://x-artefacts-rosreestr-ru/commons/complex-types/address-input/6.0.1", "xmlns:adrInp4",
         "urn://x-artefacts-rosreestr-ru/commons/complex-types/address-input/4.0.1"},
        {"xmlns:Doc6", "urn://x-artefacts-rosreestr-ru/commons/complex-types/document/6.0.2", "xmlns:Doc4",
         "urn://x-artefacts-rosreestr-ru/commons/complex-types/document/4.0.3"},
        {"xmlns:Qua1", "urn://x-artefacts-rosreestr-ru/commons/complex-types/quantity/1.0.1", "xmlns:Qua1",
         "urn://x-artefacts-rosreestr-ru/commons/complex-types/quantity/1.0.1"},
    };
    const bool newest = IsNewestFormat();
    QList<NamespaceDeclaration> list;
    for (const Row& r : rows)
        list.append({QString::fromLatin1(newest ? r.newestName : r.olderName),
                     QString::fromLatin1(newest ? r.newestUri : r.olderUri)});
    return list;
}

QString tavExchange::NameRule(const QString& name) const {
    if (!IsNamespacedFormat()) return name;
    QString bare = name;
    return bare.remove(u'_');
}

bool tavExchange::IsRequestKind(quint8 kind) const {
    if (kind == kOwnKind) kind = bytType;
    return !(kind == 10 || kind == 11 || kind == 60 || kind == 61);
}

QString tavExchange::RequestTypeCode(quint8 kind) const {
    const bool existing = Servis::IsExistingObject();
    switch (kind) {
    case 0:
    case 1:
    case 2: return QStringLiteral("558101010000");
    case 4:
    case 5: return QStringLiteral("558103080000");
    case 10: return existing ? QStringLiteral("558101030000") : QStringLiteral("558101020000");
    case 11:
        if (Servis::IsAktObsled()) return IsGKNFormat() ? QStringLiteral("558101060000") : QStringLiteral("558103040000");
        if (IsGKNFormat()) return existing ? QStringLiteral("558101030000") : QStringLiteral("558101020000");
        return existing ? QStringLiteral("558103030000") : QStringLiteral("558103010000");
    case 20: return QStringLiteral("558102100000");
    case 60:
    case 61: return QStringLiteral("558101100000");
    default: return QString();
    }
}

QString tavExchange::RequestTypeName(quint8 kind) const {
    const bool existing = Servis::IsExistingObject();
    if (kind <= 5) return QStringLiteral("Запрос в орган кадастрового учета о предоставлении сведений ГКН");
    switch (kind) {
    case 10:
        return existing ? QStringLiteral("Заявление о государственном учете изменений объекта недвижимости")
                        : QStringLiteral("Заявление о постановке на кадастровый учет объекта недвижимости");
    case 11:
        if (Servis::IsAktObsled()) return QStringLiteral("Заявление о снятии с кадастрового учета объекта недвижимости");
        return existing ? QStringLiteral("Заявление о государственном учете изменений объекта капитального строительства")
                        : QStringLiteral("Заявление о постановке на государственный учет объекта капитального строительства");
    case 20:
        return QStringLiteral("Запрос о предоставлении сведений, содержащихся в Едином государственном реестре прав "
                              "на недвижимое имущество и сделок с ним");
    case 60:
    case 61: return QStringLiteral("Заявление о представлении дополнительных документов на кадастровый учет");
    default: return QString();
    }
}

QString tavExchange::ObjectKindCode(quint8 objectKind) {
    static const char* const codes[] = {"002001001000", "002001002000", "002001003000", "002001004000",
                                        "002001005000"};
    return objectKind < 5 ? QString::fromLatin1(codes[objectKind]) : QString();
}

QString tavExchange::ProjectObjectKindCode() {
    if (Servis::IsMP()) return QStringLiteral("002001001000");
    switch (Servis::project().bytTipTP) {
    case 0: return QStringLiteral("002001002000");
    case 1: return QStringLiteral("002001004000");
    case 2:
    case 3: return QStringLiteral("002001005000");
    case 4: return QStringLiteral("002001003000");
    default: return QString();
    }
}

void tavExchange::AddStatusFrm(const QString& text) const {
    if (statusSink) statusSink(text);
}
