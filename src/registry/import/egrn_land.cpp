// Land records of the newer extracts: a parcel, or a unified land use with its entries under a
// parent contour.

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "model/land_use/land_use.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/extract_readers.h"

namespace tavImportEGRN {

namespace {

// One step of a record: a step that fails is passed over.
template <class F>
void LandStep(F&& step) {
    try {
        step();
    } catch (const AppError&) {
    }
}

QString LandText(const XmlNode& from, const char* path, const QString& defaultValue = QString()) {
    return tavXML::ExtractText(from, QLatin1String(path), defaultValue);
}

void LandParams(const XmlNode& record, tavPolygon& c) {
    const XmlNode params = tavXML::ExtractNode(record, QStringLiteral("params"));
    LandStep([&] { Servis::SetCategoryByCode(LandText(params, "category/type/code", QStringLiteral("-")), &c); });
    const XmlNode established = tavXML::ExtractNode(params, QStringLiteral("permitted_use/permitted_use_established"));
    if (!established.isNull()) {
        LandStep([&] {
            c.IsUtilization = true;
            Servis::SetUtilizationByCode(LandText(established, "land_use/code", QStringLiteral("-")), &c, true);
        });
        c.LandUse.Edit().strIspolz = LandText(established, "by_document", QStringLiteral("-"));
        const QString mer = LandText(established, "land_use_mer/code");
        if (!mer.isEmpty()) {
            c.LandUse.Edit().bytUtilizationAllowedUse = 1;
            c.LandUse.Edit().strAllowedUse = mer;
        }
    }
    const XmlNode grad = tavXML::ExtractNode(params, QStringLiteral("permittes_uses_grad_reg"));
    if (!grad.isNull()) {
        c.IsUtilization = true;
        auto permitted = std::make_shared<tavLandUsePermitted>();
        permitted->strAllowedUse = LandText(grad, "land_use/code");
        permitted->strPermittedUseText = LandText(grad, "permitted_use_text");
        c.LandUse.Edit().collPermitUses.Add(permitted);
    }
    LandStep([&] {
        const double area = Servis::StrToDbl(LandText(params, "area/value", QStringLiteral("0")).trimmed());
        c.AreaInGKN = area;
        if (!c.IsNameMK()) c.Area = area;
    });
}

}  // namespace

std::shared_ptr<tavPolygon> ReadLandRecord(ImportContext& context, const XmlNode& record, QString& number,
                                           AddressPtr& address, bool isKPT) {
    address = nullptr;
    auto& project = Servis::project().collPolygons;
    const XmlNode object = tavXML::ExtractNode(record, QStringLiteral("object"));
    const QString subtype = LandText(object, "subtype/code", QStringLiteral("01"));
    bool isEZ = isKPT ? (subtype == QStringLiteral("03") || subtype == QStringLiteral("04")) : subtype == QStringLiteral("02");
    number = LandText(object, "common_data/cad_number", QStringLiteral("-"));
    if (isKPT && !context.blnImportDoubleKN && Servis::KeyExists(project, number)) return nullptr;

    const qsizetype before = project.Count();
    std::shared_ptr<tavPolygon> parent;
    QStringList names;
    QString ezNumber;
    std::shared_ptr<tavPolygon> first;
    try {
        if (isEZ) {
            if (isKPT) {
                names << number;
                ezNumber = LandText(record, "cad_links/common_land/common_land_cad_number/cad_number");
                if (!Servis::TestKN(ezNumber, 1)) isEZ = false;
                else if (Servis::KeyExists(project, ezNumber)) parent = project(ezNumber);
            } else {
                const XmlNode included =
                    tavXML::ExtractNode(record, QStringLiteral("cad_links/common_land/common_land_parts/included_cad_numbers"));
                for (const XmlNode& n : included.childElements()) names << LandText(n, "cad_number", QStringLiteral("-"));
                ezNumber = number;
            }
            if (isEZ && !parent) {
                parent = std::make_shared<tavPolygon>();
                parent->SetTipPod(3);
                parent->Name = ezNumber;
                tavXML::UniqueImportName(context, *parent, 1, true);
                parent->KodUch = 2;
                AddContour(context, parent);
            }
        }
        first = ReadContours(context, tavXML::ExtractNode(record, QStringLiteral("contours_location/contours")), number,
                             isEZ ? &names : nullptr, isEZ ? parent.get() : nullptr, false, false, false);
    } catch (const AppError&) {
        while (project.Count() > before) project.Remove(project.Count());
        throw;
    }

    std::shared_ptr<tavPolygon> c;
    if (isEZ) {
        // An entry read on its own (one contour, as in a plan of territory) widens the parent's
        // bounds too: its placeholder then covers its entries, not a corner at the origin.
        if (first) {
            first->TestKalkMaxMin(true);
            parent->UpdateVirtualCoordinats(*first);
        }
        if (parent->TAVdbl() == 0) parent->SetVirtualCoordinats(false, first != nullptr);
        if (subtype == QStringLiteral("02")) {
            c = parent;
        } else {
            c = first;
            if (first) first->EZparent = ezNumber;
        }
    } else {
        c = first;
        if (!first && context.blnImportVirtualKonturs) {
            c = std::make_shared<tavPolygon>();
            c->SetTipPod(context.bytImportUchType);
            c->SetVirtualCoordinats(false, false);
            NameContour(context, *c, number, false, 1, false);
            AddContour(context, c);
        }
    }
    if (c) {
        bool ok = false;
        const int code = subtype.trimmed().toInt(&ok);
        if (ok && code >= 0 && code <= 255) c->KodUch = quint8(code);
        SetQuarter(context, object, *c, isKPT);
        const XmlNode included = tavXML::ExtractNode(record, QStringLiteral("cad_links/included_objects"));
        if (!included.isNull()) {
            QStringList inners;
            for (const XmlNode& n : included.childElements()) inners << LandText(n, "cad_number", QStringLiteral("-"));
            LandStep([&] { c->AddOldNumbersFromInners(inners.join(QChar(13)).replace(u',', QChar(13))); });
        }
        LandParams(record, *c);
        LandStep([&] { ReadCostAndEngineers(record, *c); });
        c->ETCadd(LandText(record, "special_notes"));
    }
    ReadLandParts(context, record);
    address = ReadAddress(tavXML::ExtractNode(record, QStringLiteral("address_location")));
    if (c) c->AddressObj = address;
    return c;
}

}  // namespace tavImportEGRN
