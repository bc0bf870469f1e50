// The older parcel extracts and passports: kinds 2, 4, 5 (Region_Cadastr_Vidimus, _KV, _KP),
// 8 (KVZU) and 10 (KPZU).

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "model/land_use/land_use.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"
#include "registry/import/source_document.h"
#include "settings/setting_file.h"

namespace tavXML {

namespace {

bool ParcelsOption(const char* key, const char* defaultValue) {
    return GetSettingXML(QStringLiteral("ImportXML"), QLatin1String(key), QLatin1String(defaultValue)).trimmed() ==
           QStringLiteral("1");
}

// The enclosing contour of the entered parcels of a unified land use: four placeholder corners.
std::shared_ptr<tavPolygon> ParcelsEnclosing(double maxX, double minX, double maxY, double minY) {
    auto c = std::make_shared<tavPolygon>();
    const double xs[4] = {maxX, maxX, minX, minX};
    const double ys[4] = {minY, maxY, maxY, minY};
    for (int k = 0; k < 4; ++k) c->AddTochka(QString::number(k + 1), xs[k], ys[k], false, QStringLiteral("-"), QStringLiteral("-"), 0);
    c->SetTipPod(3);
    return c;
}

void ParcelsAdd(const std::shared_ptr<tavPolygon>& contour) {
    Servis::project().collPolygons.Add(contour, contour->Name);
}

}  // namespace

QString ImportParcelExtract(const platform::XmlDocument& dom, ImportContext& context) {
    QString outText;
    const XmlNode root = ExtractNode(dom.asNode(), context.strRootName);
    XmlNode parcels;
    const quint8 kind = context.bytImportKind;
    if (kind == 10 || kind == 8) {
        context.blnVersionedExtract = true;
        context.blnNamesWithoutUnderscore = true;
        parcels = kind == 10 ? root : ExtractNode(root, QStringLiteral("Parcels"));
    } else if (root.hasAttribute(QStringLiteral("Version"))) {
        context.blnVersionedExtract = true;
        parcels = ExtractNode(root, QStringLiteral("Package/Parcels"));
    } else {
        context.blnVersionedExtract = false;
        parcels = ExtractNode(root, QStringLiteral("Package/Federal/Cadastral_Regions/Cadastral_Region/Cadastral_Districts/"
                                                   "Cadastral_District/Cadastral_Blocks/Cadastral_Block/Parcels"));
    }
    const bool replace = ParcelsOption("ImportXMLReplace", "0");
    const bool subs = ParcelsOption("ImportXMLParcelsSubs", "1");
    auto& project = Servis::project();
    std::shared_ptr<tavPolygon> parent;
    qsizetype i = 0;
    for (const XmlNode& parcel : parcels.childElements()) {
        ++i;
        try {
            ImportStep();
            if (parcel.name() == QStringLiteral("OffspringParcel")) {
                if (auto c = ReadEntitySpatial(context, parcel)) ParcelsAdd(c);
                continue;
            }
            if (parcel.name() != QStringLiteral("Parcel")) continue;
            if (i == 1 && replace) {
                project.objAddress = ReadAddress(context, parcel, false);
                project.strClients = ReadOwnersAsClients(context, parcel);
                ReadCategory(context, parcel, nullptr);
                ReadPermittedUse(context, parcel, nullptr);
            }
            const qsizetype before = project.collPolygons.Count();
            bool ok = false;
            const bool ez = ExtractText(parcel, QStringLiteral("Name"), QStringLiteral("1")).trimmed().toInt(&ok) == 2 && ok;
            const XmlNode contours = ExtractNode(parcel, QStringLiteral("Contours"));
            if (contours.isNull()) {
                SpatialFlags flags;
                flags.ezMode = ez;
                if (auto c = ReadEntitySpatial(context, parcel, flags, &outText)) {
                    ParcelsAdd(c);
                    if (ez) parent = c;
                }
            } else {
                const QString numberName = context.blnVersionedExtract
                                               ? StripUnderscore(context, QStringLiteral("Number_Record"))
                                               : QStringLiteral("Number_PP");
                for (const XmlNode& element : contours.childElements()) {
                    auto c = ReadEntitySpatial(context, element);
                    if (!c) continue;
                    RecordArgs record;
                    ReadParcelRecord(context, parcel, *c, record);
                    c->Area = 0;
                    SetMultiContourKind(context, *c);
                    outText = parcel.attribute(QStringLiteral("CadastralNumber"), QStringLiteral("-"));
                    c->Name = outText + QStringLiteral("(") + element.attribute(numberName, QStringLiteral("1")) + QStringLiteral(")");
                    c->Obozn2 = c->Name;
                    UniqueImportName(context, *c, 1, true);
                    ParcelsAdd(c);
                }
            }
            if (i == 1) ReadOwnersAsNeighbours(context, parcel, false, project.collPolygons.Count() > before);
            const XmlNode subParcels = ExtractNode(parcel, QStringLiteral("SubParcels"));
            if (subs && !subParcels.isNull()) {
                double maxX = 0, minX = 0, maxY = 0, minY = 0;
                if (ReadSubParcels(context, subParcels, maxX, minX, maxY, minY)) {
                    auto c = ParcelsEnclosing(maxX, minX, maxY, minY);
                    const QString area = ExtractText(parcel, context.blnVersionedExtract ? QStringLiteral("Area/Area")
                                                                                         : QStringLiteral("Areas/Area/Area"));
                    double value = 0;
                    if (Servis::TryStrToDbl(area.trimmed(), value)) c->Area = value;
                    RecordArgs record;
                    ReadParcelRecord(context, parcel, *c, record);
                    ParcelsAdd(c);
                }
            }
            const XmlNode composition = ExtractNode(parcel, QStringLiteral("CompositionEZ"));
            for (const XmlNode& entry : composition.childElements()) {
                try {
                    if (!parent) Servis::Raise(Err::ObjectNotSet, QStringLiteral("нет единого землепользования"));
                    auto c = ReadEntitySpatial(context, entry);
                    if (!c) continue;
                    c->EZparent = parent->OboznT(true);
                    c->KodUch = 3;
                    UniqueImportName(context, *c, 1, false);
                    ParcelsAdd(c);
                } catch (const AppError&) {
                    ++context.lngSkippedObjects;
                }
            }
        } catch (const AppError&) {
            ++context.lngSkippedObjects;
        }
    }
    // The unified land use's contour shares the point list of the project's last contour.
    if (parent) parent->SetVirtualCoordinats(true, false);
    const QString code = kind == 5 || kind == 10 ? QStringLiteral("558213010000") : QStringLiteral("558214010000");
    ReadSourceDocument(dom, context, code, false);
    return outText;
}

}  // namespace tavXML
