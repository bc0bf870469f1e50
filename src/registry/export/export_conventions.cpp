// The writers' shared conventions: remarks, element names, number text, mode predicates, the
// object element name, the schema-version list, the 2014 address types, the scale text and the
// question whether any object block has a measured contour.

#include "registry/export/export_context.h"

#include <array>

#include <QHash>
#include <QRegularExpression>

#include "common/engineers.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "registry/signature.h"

ExportContext::ExportContext() : collSpecifyRelated(std::make_shared<PolygonList>()) {
    signer = [](const QString& path, tavSignature::CertificateRef& certificate, bool& checkName, const QString& title,
                const QString& prompt, bool& second, bool showErrors, QString& errorText) {
        return tavSignature::SignFile(path, certificate, checkName, title, prompt, second, showErrors, errorText);
    };
}

void ExportContext::StartExport() {
    strNsTns.clear();
    strNsCadEng.clear();
    strPrefDoc.clear();
    strNsDoc.clear();
    strNsOfficial.clear();
    strSpaPrefix.clear();
    strNsZone.clear();
    strNsAdrInp.clear();
    strPrefBound.clear();
    strNsOrg.clear();
    strNsPerson.clear();
    strNsGov.clear();
    collName.clear();
    collNameToSig.clear();
    intAppFileCount = 0;
    collSpecifyRelated = std::make_shared<PolygonList>();
}

void ExportContext::StartDocument() {
    strZamech.clear();
    strZakrepZamech.clear();
    strZamechMetodKontur.clear();
    strPointMethodsReplaced.clear();
    strPointsDashSKP.clear();
    strPointsOverMt.clear();
    neighbourIndex_.reset();
}

ExportContext::RemarksWindow& ExportContext::remarksWindow() {
    static RemarksWindow window;
    return window;
}

const QString& ExportContext::SchemaFailureSentence() {
    static const QString sentence = QStringLiteral(": документ не пройдёт проверку по XML-схеме");
    return sentence;
}

namespace {

// A remark's line; one that says the document will fail ends with that sentence, in place of
// whatever closing marks its text ends with (a full stop, "!", "?", an ellipsis, a colon...), so
// that no two marks meet before it.
QString RemarkLine(const QString& text, ExportContext::Remark kind) {
    if (kind == ExportContext::Remark::Note) return text + QStringLiteral("\r\n");
    static const QString closing = QStringLiteral(".!?:;,\u2026");
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1].isSpace() || closing.contains(text[end - 1]))) --end;
    return text.left(end) + ExportContext::SchemaFailureSentence() + QStringLiteral("\r\n");
}

}  // namespace

void ExportContext::AddZamech(const QString& text, Remark kind) { strZamech += RemarkLine(text, kind); }

bool ExportContext::SaysSchemaFailure() const {
    return strZamech.contains(SchemaFailureSentence() + QStringLiteral("\r\n"));
}

void ExportContext::AddZamechOnce(const QString& text, Remark kind) {
    const QString line = RemarkLine(text, kind);
    if (!strZamech.startsWith(line) && !strZamech.contains(QStringLiteral("\r\n") + line)) strZamech += line;
}

void ExportContext::AddReasonBlankRemark(const QString& reason, const QString& tab) {
    static const QRegularExpression blank(QStringLiteral("_{2,}(?:\\s*\\([^()]*\\))?"));
    const QRegularExpressionMatch found = blank.match(reason);
    if (!found.hasMatch()) return;
    AddZamech(QStringLiteral("Вид работ в данных проекта содержит незаполненный пропуск шаблона: «") + found.captured() +
              QStringLiteral("» — замените его сведениями в поле «Вид работ» вкладки «") + tab +
              QStringLiteral("» окна «Проект»"));
}

bool ExportContext::ShowZamech() const { return ShowRemarks(strZamech); }

bool ExportContext::ShowRemarks(const QString& text) const {
    if (text.isEmpty()) return true;
    const RemarksWindow& window = remarksWindow();
    if (!window) return true;
    return window(IsReq ? 2 : 3, text) != 1;
}

quint8 ExportContext::bytStatus() const { return Servis::startup().bytStatusXML; }

bool ExportContext::IsNewNames() const {
    if (blnReqBuilding) return IsReq2014;
    return Servis::IsKP() || Servis::IsAktObsled() || IsReq2014 || Servis::IsPlanDocument();
}

QString ExportContext::TagName(const QString& name) const {
    if (!name.contains(u'_')) return name;
    if (!IsNewNames() && !Servis::IsPlanDocument()) return name;
    // A writer asks for the same few names at every point: each is made once, and the last ones
    // are found again by where their characters are (a writer's literals stay put; the copy kept
    // holds other characters, so a match is the same name).
    struct Recent {
        QString name, tag;
    };
    static thread_local std::array<Recent, 32> recent;
    Recent& slot = recent[(reinterpret_cast<quintptr>(name.constData()) >> 4) % recent.size()];
    if (slot.name.constData() == name.constData() && slot.name.size() == name.size()) return slot.tag;
    static thread_local QHash<QString, QString> withoutUnderscores;
    auto it = withoutUnderscores.constFind(name);
    if (it == withoutUnderscores.cend()) it = withoutUnderscores.insert(name, QString(name).remove(u'_'));
    slot = {name, *it};
    return slot.tag;
}

QString ExportContext::FormatNumber(double value, int digits) {
    const int n = digits < 0 ? 0 : digits;
    // QString::number formats in the C locale: "." and no grouping, whatever the process locale.
    return QString::number(Servis::RoundBySetting(value, n), 'f', n).replace(u',', u'.');
}

bool ExportContext::IsMapPlanOnly() const { return Servis::IsKP() && Servis::settings().bytZoneToGKN == 1; }

bool ExportContext::IsSchemaParcels() const { return bytStatus() == 10; }

bool ExportContext::IsRoundCoord() const { return IsSchemaParcels() && Servis::settings().bytVersionSchemaKPT == 0; }

bool ExportContext::IsEntrepreneurMapPlan() const {
    if (!Servis::IsKP()) return false;
    const quint8 slot = Servis::CurrentKIIndex();
    return slot < Servis::kKISlots && Servis::engineers().bytKIfiz[slot] == 3;
}

bool ExportContext::GetApartHouse(std::shared_ptr<tavPolygon>& contour) const {
    const Servis::Project& p = Servis::project();
    if (p.bytProjectType != 1 || p.bytTipTP != 0 || p.bytCodeTypeTP != 0) return false;
    if (!p.collOKS || p.collOKS->isEmpty()) return false;
    const std::shared_ptr<tavOKS>& block = p.collOKS->Item(1);
    if (!block || !block->FirstPolygon || !block->FirstPolygon->IsApartHouse()) return false;
    contour = block->FirstPolygon;
    return true;
}

QString ExportContext::ObjectTag() const {
    switch (bytObjectType) {
    case 0: return QStringLiteral("Building");
    case 1: return QStringLiteral("Construction");
    case 2:
    case 3: return QStringLiteral("Uncompleted");
    case 4: return QStringLiteral("Flat");
    case 5: return QStringLiteral("UnifiedComplex");
    case 6: return QStringLiteral("CarParkingSpace");
    default: return QString();
    }
}

QList<SchemaVersionEntry> ExportContext::VersionEntries(VersionedDocument document) {
    switch (document) {
    case VersionedDocument::BoundaryPlan:
        return {{QStringLiteral("05 версия (не актуальна)"), 4},
                {QStringLiteral("06 версия"), 5},
                {QStringLiteral("08 версия (не актуальна)"), 6}};
    case VersionedDocument::TechnicalPlan:
        return {{QStringLiteral("03 версия"), 1}, {QStringLiteral("06 версия"), 2}};
    case VersionedDocument::InspectionAct:
        return {{QStringLiteral("01 версия"), 0}, {QStringLiteral("02 версия (не актуальна)"), 1}};
    }
    return {};
}

quint8 ExportContext::GetVersionSchema() const {
    if (intVersionSchemaIndex < 0 || intVersionSchemaIndex >= cboVersionSchema.size()) return 0;
    return cboVersionSchema[intVersionSchemaIndex].version;
}

void ExportContext::SetVersionSchema(quint8 version) {
    for (qsizetype i = 0; i < cboVersionSchema.size(); ++i) {
        if (cboVersionSchema[i].version == version) {
            intVersionSchemaIndex = i;
            return;
        }
    }
    intVersionSchemaIndex = cboVersionSchema.isEmpty() ? -1 : 0;
}

QString ExportContext::AddressTypeReq2014(const QString& type) const {
    if (!IsReq2014) return type;
    static const QList<std::pair<QString, QString>> kTypes = {
        {QStringLiteral("к"), QStringLiteral("ком")},           {QStringLiteral("уч"), QStringLiteral("уч-к")},
        {QStringLiteral("вл"), QStringLiteral("влд")},          {QStringLiteral("сооружение"), QStringLiteral("срж")},
        {QStringLiteral("корп"), QStringLiteral("к")},          {QStringLiteral("строение"), QStringLiteral("стр")},
        {QStringLiteral("строен"), QStringLiteral("стр")},      {QStringLiteral("проселок"), QStringLiteral("просёлок")},
    };
    for (const auto& [from, to] : kTypes)
        if (type == from) return to;
    return type;
}

bool ExportContext::TestScale(const QString& text) {
    if (!text.startsWith(QStringLiteral("1:"))) return false;
    qint32 value = 0;
    return Servis::IsLongText(text.mid(2), value, true);
}

bool ExportContext::IsNoKonturs() {
    const auto& blocks = Servis::project().collOKS;
    if (!blocks) return true;
    for (const std::shared_ptr<tavOKS>& block : *blocks)
        if (block && !block->NoKonturs()) return false;
    return true;
}
