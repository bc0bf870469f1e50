// The export dialog's load: the options of section ExportXML, the date of works, the schema
// version list of the document kind and the certificate list with its remembered entry.

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>

#include "common/engineers.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/form_utils.h"
#include "controls/tav_text.h"
#include "online/find_uchet_tracking.h"
#include "platform/ui.h"
#include "registry/signature.h"
#include "settings/setting_file.h"
#include "settings/xsd_dictionaries.h"
#include "settings/xsd_files.h"
#include "view/registry/frm_xml.h"

namespace {

const QString kXmlSection = QStringLiteral("ExportXML");

// A stored whole number from 0 to max, or the default for anything else.
int XmlStoredOption(const QString& key, int defaultValue, int max) {
    qint32 value = 0;
    const QString text = tavXML::GetSettingXML(kXmlSection, key, QString::number(defaultValue)).trimmed();
    if (!Servis::IsLongText(text, value, true) || value > max) return defaultValue;
    return value;
}

bool XmlStoredFlag(const QString& key, bool defaultValue) { return XmlStoredOption(key, defaultValue ? 1 : 0, 1) == 1; }

// The certificate holds the engineer's names: surname and first name, and the patronymic when
// there is one. An engineer without surname or first name matches no certificate.
bool XmlCertificateMatches(const QString& subject, const QString& surname, const QString& name, const QString& patronymic) {
    if (surname.isEmpty() || name.isEmpty()) return false;
    const auto has = [&subject](const QString& part) { return subject.contains(part, Qt::CaseInsensitive); };
    return has(surname) && has(name) && (patronymic.isEmpty() || has(patronymic));
}

}  // namespace

std::function<void()>& frmXML::DictionaryReload() {
    static std::function<void()> reload = [] { tavXSD::LoadDictionaries(255, 255, 255); };
    return reload;
}

QString frmXML::OptionKey(const QString& key) const { return ExportOptionKey(key, bytStatus_ == 10); }

void frmXML::Form_Load() {
    try {
        Servis::ScaleForm(this);
        blnLoading = true;
        chkCross->setChecked(XmlStoredFlag(QStringLiteral("chkCross"), true));
        chkOnline->setChecked(XmlStoredFlag(QStringLiteral("chkOnline"), false));
        chkFindUchet->setChecked(XmlStoredFlag(OptionKey(QStringLiteral("chkFindUchet")), false));
        chkFindUchet->setEnabled(Servis::CanFindUchet());
        chkSign2->setChecked(XmlStoredFlag(QStringLiteral("chkSign2"), false));

        txtDateRabot->setTextType(1);
        chkActualData->setChecked(XmlStoredFlag(QStringLiteral("chkActualData"), false));
        chkActualData_Click();

        const Servis::Project& p = Servis::project();
        QString tip = QStringLiteral("Дата ");
        if (p.bytProjectType == 4)
            tip += QStringLiteral("подготовки");
        else
            tip += Servis::IsAktObsled() ? QStringLiteral("завершения") : QStringLiteral("проведения");
        tip += QStringLiteral(" кадастровых работ");
        txtDateRabot->setToolTip(tip);
        lblDateRabot->setToolTip(tip);

        optZIP[XmlStoredOption(OptionKey(QStringLiteral("optZIP")), 0, 1)]->setChecked(true);
        optZoneToGKN[Servis::settings().bytZoneToGKN == 1 ? 1 : 0]->setChecked(true);

        LoadVersions();
        LoadCertificates();
        SelectCertificate();

        cmdStop->setGeometry(fraZIP->geometry());
        AdjustOptions();
    } catch (const AppError& e) {
        platform::MsgBox(Servis::ErrorText(e));
    }
    blnLoading = false;
    context.blnSigningOn = true;
    context.IsReq = false;
    context.IsReq2014 = false;
    context.blnIshPunktyState = false;
    context.blnCsNotFound = false;
    context.blnCsNoRegion = false;
    context.blnCsNoZone = false;
    context.blnPlansOnlyApp = false;
}

void frmXML::LoadVersions() {
    const Servis::Project& p = Servis::project();
    const SettingsGlobals& s = Servis::settings();
    QList<SchemaVersionEntry> entries;
    const auto byIndex = [](std::initializer_list<const char*> texts) {
        QList<SchemaVersionEntry> list;
        for (const char* t : texts) list.append({QString::fromUtf8(t), static_cast<quint8>(list.size())});
        return list;
    };
    qsizetype selected = 0;
    bool listed = true;
    if (bytStatus_ == 10) {
        versionTarget_ = VersionTarget::SchemeOfParcels;
        entries = byIndex({"01 версия (не актуальна)", "01(2) версия"});
        selected = s.bytVersionSchemaKPT;
    } else if (p.bytProjectType == 3) {
        HelpContextID = 30;
        listed = Servis::IsKPZone();
        versionTarget_ = listed ? VersionTarget::MapPlan : VersionTarget::None;
        if (listed) entries = byIndex({"03 версия (не актуальна)", "05 версия"});
        selected = s.bytVersionSchemaKP2;
        fraZoneToGKN->show();
        chkSign2->show();
        const bool zone = Servis::IsKPZone();
        optZoneToGKN[0]->setText(zone ? QStringLiteral("ZoneToGKN + MapPlan(Territory)") : QStringLiteral("BoundToGKN + MapPlan"));
        optZoneToGKN[1]->setText(zone ? QStringLiteral("MapPlan(Territory) отдельно") : QStringLiteral("MapPlan отдельно"));
    } else if (p.bytProjectType == 1) {
        HelpContextID = 22;
        const bool act = Servis::IsAktObsled();
        versionTarget_ = act ? VersionTarget::InspectionAct : VersionTarget::TechnicalPlan;
        entries = ExportContext::VersionEntries(act ? VersionedDocument::InspectionAct : VersionedDocument::TechnicalPlan);
    } else if (p.bytProjectType == 4) {
        listed = false;
        versionTarget_ = VersionTarget::None;
        chkSign2->show();
    } else {
        HelpContextID = 15;
        versionTarget_ = VersionTarget::BoundaryPlan;
        entries = ExportContext::VersionEntries(VersionedDocument::BoundaryPlan);
    }

    cboVersionSchema->clear();
    context.cboVersionSchema = entries;
    context.intVersionSchemaIndex = -1;
    cboVersionSchema->setVisible(listed);
    if (!listed) return;
    for (const SchemaVersionEntry& e : entries) cboVersionSchema->addItem(e.text, e.version);
    switch (versionTarget_) {
    case VersionTarget::InspectionAct: context.SetVersionSchema(s.bytVersionSchemaIA); break;
    case VersionTarget::TechnicalPlan: context.SetVersionSchema(s.bytVersionSchemaTP); break;
    case VersionTarget::BoundaryPlan: context.SetVersionSchema(s.bytVersionSchema); break;
    default: context.intVersionSchemaIndex = selected < entries.size() ? selected : 0; break;
    }
    cboVersionSchema->setCurrentIndex(static_cast<int>(context.intVersionSchemaIndex));
    MarkVersionsWithoutSchema();
}

void frmXML::MarkVersionsWithoutSchema() {
    lblVersionSchema->hide();
    if (cboVersionSchema->isHidden()) return;
    SettingsGlobals& s = Servis::settings();
    quint8* setting = nullptr;
    switch (versionTarget_) {
    case VersionTarget::SchemeOfParcels: setting = &s.bytVersionSchemaKPT; break;
    case VersionTarget::MapPlan: setting = &s.bytVersionSchemaKP2; break;
    case VersionTarget::InspectionAct: setting = &s.bytVersionSchemaIA; break;
    case VersionTarget::TechnicalPlan: setting = &s.bytVersionSchemaTP; break;
    case VersionTarget::BoundaryPlan: setting = &s.bytVersionSchema; break;
    case VersionTarget::None: return;
    }
    auto* model = qobject_cast<QStandardItemModel*>(cboVersionSchema->model());
    if (!model) return;
    // Each entry's schemas are those of a run with that version: the setting is lent for the
    // question and given back.
    const quint8 kept = *setting;
    QStringList lacking;
    for (int i = 0; i < cboVersionSchema->count() && i < context.cboVersionSchema.size(); ++i) {
        *setting = context.cboVersionSchema[i].version;
        QStringList missing;
        try {
            for (const QString& schema : ExportSchemas(context)) {
                const QString found = tavXSD::ResolveXsdPath(schema);
                if (found.isEmpty() || !QFileInfo(found).isFile()) missing << schema;
            }
        } catch (const AppError&) {
            // A version the project cannot name a schema for: the run says so at OK.
        }
        QStandardItem* item = model->item(i);
        if (!item) continue;
        item->setEnabled(missing.isEmpty());
        item->setToolTip(missing.isEmpty() ? QString() : QStringLiteral("Нет XSD-схемы: ") + missing.join(QStringLiteral(", ")));
        if (!missing.isEmpty())
            lacking << context.cboVersionSchema[i].text + QStringLiteral(" — нет ") + missing.join(QStringLiteral(", "));
    }
    *setting = kept;
    if (lacking.isEmpty()) return;
    lblVersionSchema->setText(QStringLiteral("Нет XSD-схемы ни в папке XSD пользователя, ни в папке XSD программы "
                                             "(версию нельзя проверить):\n") +
                              lacking.join(u'\n'));
    lblVersionSchema->show();
}

void frmXML::cboVersionSchema_Click() {
    if (blnLoading) return;
    context.intVersionSchemaIndex = cboVersionSchema->currentIndex();
    if (context.intVersionSchemaIndex < 0) return;
    SettingsGlobals& s = Servis::settings();
    const quint8 index = static_cast<quint8>(context.intVersionSchemaIndex);
    const quint8 version = context.GetVersionSchema();
    quint8* target = nullptr;
    quint8 value = version;
    switch (versionTarget_) {
    case VersionTarget::SchemeOfParcels: s.bytVersionSchemaKPT = index; break;
    case VersionTarget::MapPlan: target = &s.bytVersionSchemaKP2, value = index; break;
    case VersionTarget::InspectionAct: target = &s.bytVersionSchemaIA; break;
    case VersionTarget::TechnicalPlan: target = &s.bytVersionSchemaTP; break;
    case VersionTarget::BoundaryPlan: target = &s.bytVersionSchema; break;
    case VersionTarget::None: break;
    }
    if (target && *target != value) {
        *target = value;
        platform::MsgBox(QStringLiteral("После изменения версии схемы XML следует проверить данные, выбранные в списках."),
                         platform::vbExclamation, QStringLiteral("Внимание!"));
        if (const auto& reload = DictionaryReload()) reload();
    }
    AdjustOptions();
}

bool frmXML::StoreShownVersion() {
    if (context.intVersionSchemaIndex < 0 || context.intVersionSchemaIndex >= context.cboVersionSchema.size()) return false;
    SettingsGlobals& s = Servis::settings();
    const quint8 index = static_cast<quint8>(context.intVersionSchemaIndex);
    quint8* target = nullptr;
    quint8 value = context.GetVersionSchema();
    switch (versionTarget_) {
    case VersionTarget::SchemeOfParcels: target = &s.bytVersionSchemaKPT, value = index; break;
    case VersionTarget::MapPlan: target = &s.bytVersionSchemaKP2, value = index; break;
    case VersionTarget::InspectionAct: target = &s.bytVersionSchemaIA; break;
    case VersionTarget::TechnicalPlan: target = &s.bytVersionSchemaTP; break;
    case VersionTarget::BoundaryPlan: target = &s.bytVersionSchema; break;
    case VersionTarget::None: break;
    }
    if (!target || *target == value) return false;
    *target = value;
    if (const auto& reload = DictionaryReload()) reload();
    return true;
}

void frmXML::LoadCertificates() {
    QSignalBlocker block(cboCertificates);
    cboCertificates->clear();
    collCertificates = tavSignature::GetCertificates().value_or(QList<tavCertificate>());
    cboCertificates->addItem(QStringLiteral("[Не подписывать ЭЦП]"), 0);
    cboCertificates->addItem(QStringLiteral("[Автовыбор: - ]"), 0);
    for (qsizetype i = 0; i < collCertificates.size(); ++i)
        cboCertificates->addItem(collCertificates[i].StringToLst(false), static_cast<int>(i + 1));

    const quint8 slot = Servis::CurrentKIIndex();
    if (slot >= Servis::kKISlots) return;
    const Servis::KIArrays& ki = Servis::engineers();
    const QString surname = ki.strKIfam[slot].trimmed();
    const QString name = ki.strKIimya[slot].trimmed();
    const QString patronymic = ki.strKIotch[slot].trimmed();
    qsizetype match = -1;
    for (qsizetype i = 0; i < collCertificates.size(); ++i)
        if (XmlCertificateMatches(collCertificates[i].Certificate->SubjectName(), surname, name, patronymic)) match = i;
    if (match < 0) return;
    cboCertificates->setItemText(1, QStringLiteral("[Автовыбор: ") + collCertificates[match].StringToLst(false) + u']');
    cboCertificates->setItemData(1, static_cast<int>(match + 1));
}

void frmXML::SelectCertificate() {
    const int count = cboCertificates->count();
    const QString signDefault = tavXML::GetSettingXML(kXmlSection, OptionKey(QStringLiteral("chkSign")), QStringLiteral("1"));
    const QString stored = tavXML::GetSettingXML(kXmlSection, OptionKey(QStringLiteral("cboCertificates")), signDefault).trimmed();
    qint32 entry = 1;
    if (!Servis::IsLongText(stored, entry, true) || entry >= count) entry = 1;
    // A position is only as good as the store it was taken from: the remembered certificate is
    // looked for by its fingerprint when the entry at that position holds another one.
    const QString fingerprint =
        tavXML::GetSettingXML(kXmlSection, OptionKey(QStringLiteral("cboCertificatesID"))).trimmed();
    const auto fingerprintAt = [this](int i) {
        const int position = cboCertificates->itemData(i).toInt();
        return i >= 2 && position > 0 && position <= collCertificates.size()
                   ? collCertificates[position - 1].Certificate->Fingerprint()
                   : QString();
    };
    if (!fingerprint.isEmpty() && fingerprintAt(entry).compare(fingerprint, Qt::CaseInsensitive) != 0) {
        entry = 1;
        for (int i = 2; i < count; ++i)
            if (fingerprintAt(i).compare(fingerprint, Qt::CaseInsensitive) == 0) entry = i;
    }
    {
        QSignalBlocker block(cboCertificates);
        cboCertificates->setCurrentIndex(entry);
    }
    cboCertificates_Click();
}
