// Sub-parcels of a parcel extract, the entered parcels of a unified land use, encumbrances.

#include "common/project_state.h"
#include "registry/import/extract_readers.h"
#include "registry/import/import_names.h"

namespace tavXML {

bool ReadSubParcels(ImportContext& context, const XmlNode& subParcels, double& maxX, double& minX, double& maxY,
                    double& minY) {
    bool entries = false;
    for (const XmlNode& sub : subParcels.childElements()) {
        try {
            const XmlNode entry = ExtractNode(sub, StripUnderscore(context, QStringLiteral("Object_Entry")));
            const QString number = entry.attribute(QStringLiteral("CadastralNumber"));
            std::shared_ptr<tavPolygon> contour;
            if (number.isEmpty()) {
                SpatialFlags flags;
                flags.partMode = true;
                contour = ReadEntitySpatial(context, sub, flags);
                if (contour) ReadEncumbrances(context, sub, *contour);
            } else {
                contour = ReadEntitySpatial(context, sub);
                if (contour) {
                    contour->SetTipPod(0);
                    contour->SetNameOrObozn(number);
                    entries = true;
                    contour->KalkMaxMin(true);
                    if (maxX == 0 && minX == 0 && maxY == 0 && minY == 0) {
                        maxX = contour->maxX;
                        minX = contour->minX;
                        maxY = contour->maxY;
                        minY = contour->minY;
                    } else {
                        maxX = std::max(maxX, contour->maxX);
                        maxY = std::max(maxY, contour->maxY);
                        minX = std::min(minX, contour->minX);
                        minY = std::min(minY, contour->minY);
                    }
                }
            }
            if (contour) Servis::project().collPolygons.Add(contour, contour->Name);
        } catch (const AppError&) {
            ++context.lngSkippedObjects;
        }
    }
    return entries;
}

void ReadEncumbrances(ImportContext& context, const XmlNode& subParcel, tavPolygon& contour) {
    const bool direct = context.blnOwnDocument || context.blnVersionedExtract;
    const QString base = direct ? QStringLiteral("Encumbrance/") : QStringLiteral("Encumbrances/Encumbrance/");
    const QString type = ExtractText(subParcel, base + QStringLiteral("Type"));
    const QString description = ExtractText(subParcel, base + QStringLiteral("Name"));
    if (type != QStringLiteral("022099000000")) {
        contour.EncumbranceType = type;
        if (!context.blnOwnDocument) contour.SetTipPod(45);
    }
    contour.AccountNumber = ExtractText(subParcel, context.blnNewDocumentSchema ? QStringLiteral("Encumbrance/RegNumbBorder")
                                                                                : QStringLiteral("Encumbrance/AccountNumber"));
    if (contour.AccountNumber.isEmpty())
        contour.AccountNumber = ExtractText(subParcel, QStringLiteral("Encumbrance/CadastralNumberRestriction"));
    if (!context.blnOwnDocument) {
        if (DocumentPtr doc = ReadDocument(context, ExtractNode(subParcel, QStringLiteral("Encumbrance/Document"))))
            contour.EncumbranceDocument = doc->Save();
    } else {
        QStringList lines;
        for (const XmlNode& d : ExtractNode(subParcel, QStringLiteral("Encumbrance/Documents")).childElements())
            if (DocumentPtr doc = ReadDocument(context, d)) lines << doc->Save();
        contour.EncumbranceDocument = lines.join(QChar(13));
    }
    contour.Harakteristika = description;
}

}  // namespace tavXML
