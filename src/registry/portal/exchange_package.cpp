// The request package of one createRequest call: the plan written by the export context, checked
// and zipped; the statement or request XML; a detached signature beside every file; the request
// ZIP and its base64 text.

#include "registry/portal/exchange.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/error.h"
#include "common/files.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/startup.h"
#include "common/state.h"
#include "common/zip.h"
#include "model/records/document.h"
#include "platform/chosen_file.h"
#include "platform/ui.h"
#include "registry/export/export_context.h"
#include "registry/export/export_run.h"
#include "registry/signature.h"
#include "settings/date_texts.h"
#include "settings/setting_file.h"
#include "settings/xml_helpers.h"
#include "settings/xsd_validation.h"

namespace {

using platform::XmlNode;
using tavXML::SetChildText;
using tavXML::Value;

// A new empty element under parent.
XmlNode Add(const XmlNode& parent, const QString& name) { return tavXML::SetChildText(parent, name); }

// The consent texts as the registry expects them, the statements' spacing included.
const char* const kConsentRequest =
    "Подтверждаю свое согласие, а также согласие представляемого мною лица, на обработку "
    "персональных данных (сбор, систематизацию, накопление, хранение, уточнение "
    "(обновление, изменение), использование, распространение (в том числе передачу), "
    "обезличивание, блокирование, уничтожение персональных данных, а также иных "
    "действий, необходимых для обработки персональных данных в рамках предоставления "
    "органами кадастрового учета, в соответствии с законодательством Российской "
    "Федерации государственных услуг), в том числе в автоматизированном режиме, "
    "включая принятие решений на их основе органом кадастрового учета, в целях предоставления "
    "государственной услуги";
const char* const kConsentStatement =
    "Подтверждаю свое согласие, а также согласие представляемого мною лица, на обработку "
    "персональных данных  (сбор,  систематизацию,  накопление,  хранение,   уточнение   "
    "(обновление,   изменение), использование, распространение (в том числе передачу), "
    "обезличивание, блокирование,  уничтожение персональных данных, а также иных "
    "действий, необходимых  для  обработки  персональных   данных в рамках предоставления "
    "органами кадастрового учета, в соответствии с законодательством Российской "
    "Федерации государственных услуг), в том числе  в  автоматизированном  режиме,  "
    "включая  принятие решений на их основе органом кадастрового учета, в целях "
    "предоставления государственной услуги";
const char* const kReliabilityRequest =
    "Настоящим подтверждаю: сведения, включенные в запрос, относящиеся к моей личности "
    "и представляемому мною лицу, а также внесенные мною ниже, достоверны; документы "
    "(копии документов), приложенные к запросу, соответствуют требованиям, установленным "
    "законодательством Российской Федерации, на момент представления запроса эти "
    "документы действительны и содержат достоверные сведения";
const char* const kReliabilityStatement =
    "Настоящим подтверждаю: сведения, включенные в заявление, относящиеся к моей "
    "личности и представляемому мною лицу, а также внесенные мною ниже, достоверны. "
    "Документы (копии документов), приложенные к заявлению, соответствуют требованиям,  "
    "установленным законодательством  Российской  Федерации,  на  момент  представления  "
    "заявления  эти   документы действительны и содержат достоверные сведения";

const QString kYes = QStringLiteral("-1");

// The folder is the user's own, closed to everyone else (mode 0700) and no link.
bool IsOwnPrivateFolder(const QString& folder) {
    if (folder.isEmpty()) return false;
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0777) == 0700;
}

bool MakeFolder(const QString& path) { return QDir().mkpath(path) && QFileInfo(path).isDir(); }

QString ExchangeSetting(const QString& key, const QString& defaultValue) {
    return tavXML::GetSettingXML(QStringLiteral("Exchange"), key, defaultValue);
}

}  // namespace

// No package the portal takes comes near this size.
constexpr qint64 kPackageMost = qint64(1) << 30;

bool tavExchange::LoadZIP(const QString& path) {
    QFile file(path);
    platform::ChosenFileRefusal why;
    if (!platform::OpenChosenFile(file, kPackageMost, why)) {
        platform::MsgBox(QStringLiteral("Не удаётся открыть файл ") + path + QStringLiteral(": ") +
                             platform::ChosenFileText(why, kPackageMost),
                         platform::vbOKOnly);
        return false;
    }
    // Encoded piece by piece: the archive is never held whole beside its text.
    constexpr qint64 kPiece = 3 * 256 * 1024;
    QByteArray text;
    text.reserve(qsizetype((file.size() + 2) / 3 * 4));
    while (!file.atEnd()) {
        const QByteArray piece = file.read(kPiece);
        if (piece.isEmpty() && file.error() != QFileDevice::NoError) {
            platform::MsgBox(QStringLiteral("Не удаётся прочитать файл ") + path + QStringLiteral(": ") +
                                 platform::ReadErrorText(file),
                             platform::vbOKOnly);
            return false;
        }
        text += piece.toBase64();
    }
    strRequestData = std::move(text);
    return true;
}

bool tavExchange::WritePlan(quint8 kind) {
    ExportContext& context = frmXML();
    QString prefix = QStringLiteral("gkuzu_");
    PlanKind planKind = PlanKind::BoundaryPlan;
    if (kind == 11) {
        if (Servis::IsAktObsled()) {
            prefix = QStringLiteral("act_");
            planKind = PlanKind::InspectionAct;
        } else {
            prefix = Servis::IsPlanDocument() ? QStringLiteral("gkuoks_") : QStringLiteral("guoks_");
            planKind = PlanKind::TechnicalPlan;
        }
    }
    const QString planFolder = strReqFolder + u'/' + prefix + guid_;
    strXMLFile = planFolder + u'/' + prefix + guid_ + QStringLiteral(".xml");
    if (!MakeFolder(planFolder + QStringLiteral("/App")))
        Servis::Raise(Err::PathAccess, QStringLiteral("Не удаётся создать папку ") + planFolder);
    context.strDirXMLfull = planFolder;
    context.strDirXMLname = u'/' + prefix + guid_;
    context.collName.clear();
    context.collNameToSig.clear();

    bool ready = planWriter ? planWriter(context, planKind, strXMLFile) : false;
    if (ready) {
        ready = tavXSD::ValidateXML(strXMLFile);
        if (!ready) {
            AddStatusFrm(QStringLiteral("Файл экспорта не соответствует схеме"));
        } else if (ExportTracking()) {
            // The export dialog's box "Добавить проект в отслеживание учёта" as it was last left.
            const QString ticked = tavXML::GetSettingXML(QStringLiteral("ExportXML"), QStringLiteral("chkFindUchet"),
                                                         QStringLiteral("0"));
            ExportTracking()(ticked == QStringLiteral("1"), true);
        }
    } else {
        AddStatusFrm(QStringLiteral("Файл экспорта не подготовлен"));
    }
    AddStatusFrm(QStringLiteral("Архивация..."));
    const QString zip = tavZIP::ZipFolder(planFolder, true);
    if (zip.isEmpty()) return false;
    strXMLFile = zip;
    return ready;
}

void tavExchange::AddConsent(const XmlNode& root, quint8 kind) {
    const bool request = IsRequestKind(kind);
    const XmlNode consent = Add(root, request ? QStringLiteral("Concept") : QStringLiteral("Consent"));
    SetChildText(consent, QStringLiteral("ProcessingPersonalData"),
                 Value(QString::fromUtf8(request ? kConsentRequest : kConsentStatement)));
    if (ExchangeSetting(QStringLiteral("QualityByPhone"), QStringLiteral("0")) == QStringLiteral("1"))
        SetChildText(consent, QStringLiteral("QualityByPhone"), Value(QStringLiteral("true")));
    SetChildText(consent, QStringLiteral("ConfirmationReliability"),
                 Value(QString::fromUtf8(request ? kReliabilityRequest : kReliabilityStatement)));
}

void tavExchange::AddAppliedDocuments(const XmlNode& parent, quint8 kind) {
    const XmlNode list = Add(parent, NameRule(QStringLiteral("Applied_Documents")));
    if (IsOldFormat()) AddAppliedDocument(list, kind, 0, QString(), QString(), nullptr, QString());
    if (kind == 10 || kind == 11)
        AddAppliedDocument(list, kind, kind == 10 ? 1 : 11, QString(), tavZIP::GetFileName(strXMLFile), nullptr,
                           QString());
    if (IsRequestKind(kind)) return;
    const QString& documents = Servis::project().strDocuments;
    if (documents.isEmpty()) return;
    qint32 i = 0;
    for (const QString& line : documents.split(u'\r')) {
        ++i;
        if (line.trimmed().isEmpty()) continue;
        tavDocument document;
        document.Import(line);
        if (document.strImage.size() > 2)
            AddAppliedDocument(list, kind, 50, document.strImage, tavZIP::GetFileName(document.strImage), &document,
                               QString::number(i) + QStringLiteral("doc"));
    }
}

void tavExchange::WriteStatement(quint8 kind, const QString& cadastralNumber, quint8 objectKind,
                                 const QString& basisName) {
    ExportContext& context = frmXML();
    context.blnReqBuilding = true;
    if (IsGKNFormat() && !IsRequestIndex1()) context.IsReq2014 = true;
    const bool request = IsRequestKind(kind);
    const QString rootName = RootName();
    platform::XmlDocument doc;
    doc.loadXml(QStringLiteral("<?xml version='1.0' encoding='UTF-8' ?><") + rootName + QStringLiteral("></") + rootName +
                u'>');
    const XmlNode root = doc.documentElement();
    XmlNode parent = root;
    const QString today = tavXSD::DateToXML(QDate::currentDate());

    if (IsGKNFormat()) {
        if (IsRequestIndex1()) {
            const XmlNode header = Add(root, QStringLiteral("eDocument"));
            tavXML::SetAttr(header, QStringLiteral("Version"), Value(QStringLiteral("2")));
            tavXML::SetAttr(header, QStringLiteral("GUID"), Value(guid_), 0, 50);
            tavXML::SetAttr(Add(header, QStringLiteral("Recipient")), QStringLiteral("Name"), Value(QString()),
                            0, 0, true);
            parent = Add(root, QStringLiteral("Request"));
        } else {
            tavXML::SetAttr(root, QStringLiteral("xmlns"), Value(RootNamespace()));
            for (const NamespaceDeclaration& d : NamespaceDeclarations())
                tavXML::SetAttr(root, d.attribute, Value(d.uri));
            tavXML::SetAttr(root, QStringLiteral("NameSoftware"), Value(QStringLiteral("Вемора")));
            tavXML::SetAttr(root, QStringLiteral("VersionSoftware"), Value(Servis::GetVersion(true)));
            tavXML::SetAttr(root, QStringLiteral("GUID"), Value(guid_), 0, 50);
            const XmlNode title = Add(root, QStringLiteral("Title"));
            SetChildText(title, QStringLiteral("RecipientName"), Value(QStringLiteral("Орган кадастрового учёта")));
            SetChildText(title, QStringLiteral("RecipientType"), Value(QStringLiteral("Орган кадастрового учёта")));
        }
        if (!request) {
            const XmlNode statement = Add(root, QStringLiteral("Statement"));
            if (kind == 60 || kind == 61)
                SetChildText(Add(statement, QStringLiteral("AdditionalDocument")),
                             QStringLiteral("NumberRegFolder"), Value(cadastralNumber));
            if (kind == 10 || kind == 11) {
                const XmlNode gku = Add(statement, QStringLiteral("StatementGKU"));
                AddStatementObject(gku, basisName);
                AddDelivery(gku, kind);
            }
        }
        AddDeclarant(parent, QString(), kind, cboDeclarant);
        if (request) {
            AddRequiredData(Add(parent, QStringLiteral("RequiredData")), kind, cadastralNumber, objectKind);
            AddDelivery(parent, kind);
        } else {
            AddAppliedDocuments(root, kind);
        }
        if (IsNamespacedFormat()) AddConsent(root, kind);
    } else {
        const XmlNode header = Add(root, QStringLiteral("eDocument"));
        tavXML::SetAttr(header, QStringLiteral("CodeType"), Value(112));
        tavXML::SetAttr(header, QStringLiteral("Version"), Value(17));
        const XmlNode sender = Add(header, QStringLiteral("Sender"));
        tavXML::SetAttr(sender, QStringLiteral("Name"), Value(QStringLiteral("Вемора")));
        tavXML::SetAttr(sender, QStringLiteral("Kod"), Value(QString()), 0, 0, true);

        parent = Add(root, QStringLiteral("Request_GZK_Realty"));
        const XmlNode rubric = Add(parent, QStringLiteral("Title")).appendElement(QStringLiteral("Rubric"));
        const QDateTime now = QDateTime::currentDateTime();
        SetChildText(rubric, QStringLiteral("Code"), Value(RequestTypeCode(kind)));
        SetChildText(rubric, QStringLiteral("Name"), Value(RequestTypeName(kind)));
        SetChildText(rubric, QStringLiteral("Number"), Value(QStringLiteral("Номер еще не сформирован")));
        SetChildText(rubric, QStringLiteral("Date"), Value(tavXSD::DateToXML(now.date())));
        SetChildText(rubric, QStringLiteral("Time"), Value(now.time().toString(QStringLiteral("hh:mm:ss"))));
        SetChildText(rubric, QStringLiteral("Date_Execution"), Value(tavXSD::DateToXML(now.date().addDays(14))));
        SetChildText(rubric, QStringLiteral("Book_Number"), Value(QStringLiteral("-")));
        SetChildText(rubric, QStringLiteral("Reg_Folder"),
                     Value(kind == 60 || kind == 61 ? cadastralNumber : QStringLiteral("-")));
        SetChildText(rubric, QStringLiteral("GUID"), Value(guid_));
        SetChildText(rubric, QStringLiteral("Request_Text"));
        QString purpose;
        switch (kind) {
        case 0: purpose = QStringLiteral("659008001002"); break;
        case 1:
        case 2: purpose = QStringLiteral("659008001001"); break;
        case 4:
        case 5: purpose = QStringLiteral("659008003002"); break;
        case 10:
            purpose = Servis::IsExistingObject() ? QStringLiteral("659001003000") : QStringLiteral("659001002000");
            break;
        case 11:
            purpose = Servis::IsAktObsled()        ? QStringLiteral("659009004000")
                      : Servis::IsExistingObject() ? QStringLiteral("659009003000")
                                                   : QStringLiteral("659009001000");
            break;
        case 60:
        case 61: purpose = QStringLiteral("659007002000"); break;
        default: break;
        }
        if (!purpose.isEmpty()) SetChildText(rubric, QStringLiteral("Visit_Purpose"), Value(purpose));
        if (kind < 10 && Servis::engineers().bytKIfiz[Servis::CurrentKIIndex()] == 2)
            SetChildText(rubric, QStringLiteral("Tax-Free"), Value(QStringLiteral("1")));

        const QString declarantId = Servis::NewGUID();
        AddDeclarant(parent, declarantId, kind, cboDeclarant);
        const bool withObject = kind != 60 && kind != 61;
        const QString objectId = withObject ? Servis::NewGUID() : QString();
        if (withObject) AddOldObject(parent, kind, objectId, cadastralNumber, objectKind);
        AddAppliedDocuments(parent, kind);
        if (withObject) {
            const XmlNode document = Add(parent, QStringLiteral("Request_Documents"))
                                         .appendElement(QStringLiteral("Request_Document"));
            tavXML::SetAttr(document, QStringLiteral("declarant_id"), Value(declarantId));
            tavXML::SetAttr(document, QStringLiteral("object_id"), Value(objectId));
            const QString way = ExchangeSetting(QStringLiteral("Kind_Delivery"), QStringLiteral("785004000000"));
            QString method = QStringLiteral("786002000000");
            qint32 quantity = 1;
            if (way == QStringLiteral("785002000000") || way == QStringLiteral("785001000000")) {
                method = QStringLiteral("786001000000");
                if (kind != 0) {
                    quantity = ExchangeSetting(QStringLiteral("Quantity"), QStringLiteral("1")).trimmed().toInt();
                    if (quantity < 2 && (kind == 2 || kind > 4)) quantity = 2;
                }
            }
            tavXML::SetAttr(document, QStringLiteral("Method_Accordance"), Value(method));
            tavXML::SetAttr(document, QStringLiteral("Quantity"), Value(quantity));
            QString subCode;
            switch (kind) {
            case 0: subCode = QStringLiteral("558217000000"); break;
            case 1: subCode = QStringLiteral("558214010000"); break;
            case 2:
            case 10: subCode = QStringLiteral("558213010000"); break;
            case 4: subCode = QStringLiteral("558214000000"); break;
            case 5:
            case 11: {
                const bool premises = (kind == 5 && objectKind == 2) ||
                                      (kind == 11 && Servis::project().bytTipTP == 4);
                subCode = premises ? QStringLiteral("558213020000") : QStringLiteral("558213030000");
                break;
            }
            default: break;
            }
            if (!subCode.isEmpty()) tavXML::SetAttr(document, QStringLiteral("SubCode"), Value(subCode));
            if (kind == 1) {
                const XmlNode sections = Add(document, QStringLiteral("Sections_KV"));
                for (int s = 10; s <= 60; s += 10)
                    SetChildText(sections, QStringLiteral("Section_KV"), Value(QString::number(s)));
                SetChildText(document, QStringLiteral("Info_Date"), Value(today));
            }
        }
    }

    platform::XmlSaveOptions options;
    options.newFileMode = platform::NewFileMode::OwnerOnly;
    const QString path = strReqFolder + QStringLiteral("/req_") + guid_ + QStringLiteral(".xml");
    if (!doc.save(path, options)) Servis::Raise(Err::PathAccess, doc.errorText());
}

bool tavExchange::SignRequestFolder() {
    ExportContext& context = frmXML();
    bool checkName = true;
    if (!objCertificate) {
        if (cboDeclarant == 0)
            objCertificate = context.objCertificate;
        else
            checkName = false;
    }
    const std::optional<QStringList> files = tavZIP::GetFiles(strReqFolder, false);
    bool all = files.has_value();
    if (files) {
        for (const QString& file : *files) {
            if (tavZIP::GetExtension(file, true, true) == QStringLiteral("sig")) continue;
            bool second = false;
            QString errorText;
            if (!tavSignature::SignFile(file, objCertificate, checkName, QStringLiteral("Выбор сертификата ЗАЯВИТЕЛЯ"),
                                        QStringLiteral("Выберите сертификат ЗАЯВИТЕЛЯ для создания подписи"), second,
                                        true, errorText)) {
                AddStatusFrm(QStringLiteral("Не удалось подписать файл заявки с помощью ЭЦП"));
                all = false;
                break;
            }
            if (checkName) {
                const int answer = platform::MsgBox(
                    QStringLiteral("ФИО кадастрового инженера не найдены в сертификате ЭЦП. Продолжить отправку?"),
                    platform::vbYesNo | platform::vbQuestion);
                if (answer != platform::vbYes) {
                    AddStatusFrm(QStringLiteral("Отправка заявки прервана"));
                    all = false;
                    break;
                }
                checkName = false;
            }
        }
    }
    // A declarant other than the engineer in force chooses the certificate anew for each package.
    if (cboDeclarant > 0) objCertificate.reset();
    return all && !checkName;
}

bool tavExchange::BuildRequestPackage(quint8 kind, const QString& cadastralNumber, const QDate& workDate,
                                      quint8 objectKind, bool& saveCopy, const QString& basisName) {
    ExportContext& context = frmXML();
    bool result = false;
    context.blnReqBuilding = false;
    bool requestFolderMade = false;
    bool keepRequestFolder = false;
    try {
        bytType = kind;
        SetFormat();
        // Passports and SNILS go into the package: only a folder of the user's own takes them.
        const QString work = Servis::startup().WorkFolder;
        if (!IsOwnPrivateFolder(work)) {
            AddStatusFrm(QStringLiteral("Рабочая папка недоступна: ") + work);
        } else {
            guid_ = Servis::NewGUID();
            strReqFolder = QDir::cleanPath(work) + QStringLiteral("/req_") + guid_;
            if (!MakeFolder(strReqFolder))
                Servis::Raise(Err::PathAccess, QStringLiteral("Не удаётся создать папку ") + strReqFolder);
            requestFolderMade = true;
            context.StartExport();
            context.txtDateRabot = workDate;
            context.strGUID = guid_;
            context.IsReq = true;
            Servis::startup().bytStatusXML = 0;
            context.objCertificate = objCertificate;
            if (!context.signer)
                context.signer = [](const QString& path, tavSignature::CertificateRef& certificate, bool& checkName,
                                    const QString& title, const QString& prompt, bool& second, bool showErrors,
                                    QString& errorText) {
                    return tavSignature::SignFile(path, certificate, checkName, title, prompt, second, showErrors,
                                                  errorText);
                };
            if (kind == 10)
                AddStatusFrm(QStringLiteral("Формируется межевой план"));
            else if (kind == 11)
                AddStatusFrm(QStringLiteral("Формируется ") + (Servis::IsAktObsled() ? QStringLiteral("акт обследования")
                                                                                   : QStringLiteral("технический план")));

            bool planReady = true;
            if (kind == 10 || kind == 11) {
                planReady = WritePlan(kind);
                keepRequestFolder = !planReady;
            }
            if (planReady) {
                WriteStatement(kind, cadastralNumber, objectKind, basisName);
                if (SignRequestFolder()) {
                    const QString zip = tavZIP::ZipFolder(strReqFolder, true);
                    requestFolderMade = !zip.isEmpty() ? false : requestFolderMade;
                    if (!zip.isEmpty()) {
                        strZIPFile = zip;
                        result = LoadZIP(strZIPFile);
                    }
                }
                if (result && saveCopy && !IsRequestKind(kind)) {
                    const QString filter = QStringLiteral("zip-архивы (*.zip)|*.zip|Все файлы (*.*)|*.*");
                    std::optional<QString> chosen;
                    if (saveDialog) {
                        chosen = saveDialog(filter, tavZIP::GetFileName(strZIPFile), QStringLiteral("zip"));
                    } else {
                        platform::FileDialogRequest request;
                        request.defaultName = tavZIP::GetFileName(strZIPFile);
                        request.filters = {QStringLiteral("zip-архивы (*.zip)"), QStringLiteral("Все файлы (*.*)")};
                        request.defaultSuffix = QStringLiteral("zip");
                        const platform::FileDialogResult answer = platform::ui().saveFile(request);
                        if (!answer.cancelled()) chosen = answer.files.first();
                    }
                    if (!chosen || chosen->isEmpty()) {
                        result = false;
                        AddStatusFrm(QStringLiteral("Создание заявки отменено"));
                    } else if (!tavZIP::CopyFile(strZIPFile, *chosen, true)) {
                        platform::MsgBox(QStringLiteral("Не удалось сохранить копию заявки: ") + *chosen,
                                         platform::vbOKOnly);
                    }
                }
            }
        }
    } catch (const AppError& e) {
        if (e.number() != Err::Cancel) platform::MsgBox(e.description(), platform::vbOKOnly);
        result = false;
        keepRequestFolder = false;
    } catch (const std::exception& e) {
        platform::MsgBox(QString::fromLocal8Bit(e.what()), platform::vbOKOnly);
        result = false;
        keepRequestFolder = false;
    }
    // A request folder that was not zipped holds passports and SNILS: only an unwritten or invalid
    // plan leaves it behind, for the engineer to look at the plan.
    if (requestFolderMade && !keepRequestFolder && QFileInfo(strReqFolder).isDir()) {
        try {
            tavZIP::DeleteFolder(strReqFolder);
        } catch (const AppError&) {
        }
    }
    strReqFolder.clear();
    context.blnReqBuilding = false;
    context.IsReq2014 = false;
    return result;
}
