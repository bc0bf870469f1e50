#include "exchange/vemora_mobile.h"

#include <QFileInfo>
#include <cmath>
#include <unordered_map>

#include "common/error.h"
#include "common/json_bag.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "settings/xml_helpers.h"

using platform::XmlNode;

namespace {

QString mobilePointNumber(double v) { return Servis::CommaToPoint(Servis::NumText(v)); }

XmlNode mobileText(const XmlNode& parent, const QString& name, const QString& text = QString()) {
    return tavXML::SetChildText(parent, name, tavXML::Value(text));
}

// A number of the companion's file: either separator; 0 when missing, not a number or beyond
// any survey's coordinates.
double mobileNumber(const XmlNode& parent, const QString& name) {
    double v = 0;
    const XmlNode n = parent.firstChildElement(name);
    if (n.isNull() || !Servis::TryStrToDbl(n.text().trimmed(), v) || !std::isfinite(v) ||
        std::abs(v) > tavTochka::kMaxCoordinate)
        return 0;
    return v;
}

}  // namespace

QString tavVemoraMobile::GpsJson(const tavWGSconvert& w) {
    jsonBag j;
    j.Add(QStringLiteral("mA0"), w.a0);
    j.Add(QStringLiteral("mA1"), w.a1);
    j.Add(QStringLiteral("mA2"), w.a2);
    j.Add(QStringLiteral("mAP"), w.aP);
    j.Add(QStringLiteral("mAW"), w.aW);
    j.Add(QStringLiteral("mAlP"), w.alP_1());
    j.Add(QStringLiteral("mAlW"), w.alW_1());
    j.Add(QStringLiteral("mB0"), w.b0);
    j.Add(QStringLiteral("mB1"), w.b1);
    j.Add(QStringLiteral("mB2"), w.b2);
    j.Add(QStringLiteral("mDx"), w.dx);
    j.Add(QStringLiteral("mDy"), w.dy);
    j.Add(QStringLiteral("mDz"), w.dZ);
    j.Add(QStringLiteral("mFE"), w.FE);
    j.Add(QStringLiteral("mFN"), w.FN);
    j.Add(QStringLiteral("mKo"), w.Ko);
    j.Add(QStringLiteral("mLat0"), w.lat0rad());
    j.Add(QStringLiteral("mLon0"), w.lon0rad());
    j.Add(QStringLiteral("mMs"), w.ms);
    j.Add(QStringLiteral("mName"), w.Name);
    j.Add(QStringLiteral("mRegion"), qint64(w.bytRegion));
    j.Add(QStringLiteral("mUseAffine"), w.IsAffin());
    j.Add(QStringLiteral("mUseBursaWolf"), true);
    j.Add(QStringLiteral("mUseMercator"), true);
    j.Add(QStringLiteral("mWx"), w.wx);
    j.Add(QStringLiteral("mWy"), w.wy);
    j.Add(QStringLiteral("mWz"), w.wz);
    j.Add(QStringLiteral("mZone"), qint64(w.bytZone));
    return j.JSON();
}

void tavVemoraMobile::WriteTV3M(const QString& path, const tavWGSconvert* gps) {
    platform::XmlDocument doc;
    doc.loadXml(QStringLiteral("<?xml version='1.0' encoding='UTF-8' ?><VemoraMobile></VemoraMobile>"));
    const XmlNode root = doc.documentElement();
    mobileText(root, QStringLiteral("version"), QStringLiteral("1"));
    const XmlNode points = tavXML::GetOrAddChild(root, QStringLiteral("points"));
    const XmlNode contours = tavXML::GetOrAddChild(root, QStringLiteral("contours"));
    qint32 contourCounter = 0, pointCounter = 0;
    std::unordered_map<QString, qint32> written;
    for (const auto& c : Servis::project().collPolygons) {
        if (!c->ToDoc || c->objTochki->isEmpty()) continue;
        const auto shape = c->CircleToPoint(2000, false);
        const XmlNode contour = mobileText(contours, QStringLiteral("contour"));
        mobileText(contour, QStringLiteral("number"), QString::number(contourCounter++));
        bool open = false;
        if (shape->IsTav()) {
            shape->KalkMaxMin(true);
            mobileText(contour, QStringLiteral("type"), QStringLiteral("1000"));
            mobileText(contour, QStringLiteral("area"), mobilePointNumber(shape->TAVrealAbs()));
            mobileText(contour, QStringLiteral("perimeter"), mobilePointNumber(shape->Perimetr(open, true)));
        } else if (shape->IsLine(true, true)) {
            mobileText(contour, QStringLiteral("type"), QStringLiteral("2000"));
            mobileText(contour, QStringLiteral("perimeter"), mobilePointNumber(shape->Perimetr(open, true)));
        } else {
            mobileText(contour, QStringLiteral("type"), QStringLiteral("3000"));
        }
        const XmlNode refs = mobileText(contour, QStringLiteral("contour_points"));
        for (const auto& p : *shape->objTochki) {
            const QString key = p->GetKey();
            auto [it, added] = written.try_emplace(key, pointCounter);
            if (added) {
                p->Number = pointCounter++;
                const XmlNode point = mobileText(points, QStringLiteral("point"));
                mobileText(point, QStringLiteral("number"), QString::number(it->second));
                mobileText(point, QStringLiteral("name"), p->NameFull(false));
                double lat = p->X, lon = p->Y;
                tavCoordinatesConvert::LocalToWGS(lat, lon);
                if (!std::isfinite(lat) || !std::isfinite(lon))
                    throw AppError(6, QStringLiteral("Координаты точки ") + p->Name() + QStringLiteral(" не переводятся в WGS-84"));
                mobileText(point, QStringLiteral("lat"), mobilePointNumber(lat));
                mobileText(point, QStringLiteral("lon"), mobilePointNumber(lon));
                mobileText(point, QStringLiteral("height"), Servis::NumText(p->H1_1(true)));
            }
            mobileText(refs, QStringLiteral("point"), QString::number(it->second));
        }
    }
    if (gps) {
        const XmlNode system = mobileText(root, QStringLiteral("coordinate_system"));
        mobileText(system, QStringLiteral("gps"), GpsJson(*gps));
    }
    platform::XmlSaveOptions options;
    options.pretty = false;
    if (!doc.save(path, options)) throw AppError(75, doc.errorText());
}

bool tavVemoraMobile::Import(const QString& strImportFile) {
    collPolygons.clear();
    error_.clear();
    platform::XmlDocument doc;
    if (!doc.load(strImportFile)) {
        error_ = doc.errorText();
        return false;
    }
    if (!doc.hasChildNodes()) return true;
    points_ = std::make_shared<tavPolygon>();
    points_->SetTipPod(92);
    points_->SetNameOrObozn(QFileInfo(strImportFile).fileName());
    // As many as the file's points: a standard container, whose growth throws where memory runs out.
    std::unordered_map<QString, std::shared_ptr<tavTochka>> byKey;
    if (const XmlNode list = doc.selectSingleNode(QStringLiteral("VemoraMobile/points"))) {
        for (const XmlNode& e : list.childElements()) {
            const XmlNode number = e.firstChildElement(QStringLiteral("number"));
            const QString key = number.isNull() ? QStringLiteral("1") : number.text().trimmed();
            if (byKey.count(key.toLower())) continue;
            auto p = std::make_shared<tavTochka>();
            const XmlNode name = e.firstChildElement(QStringLiteral("name"));
            p->SetName(name.isNull() ? key : name.text());
            p->X = mobileNumber(e, QStringLiteral("x"));
            p->Y = mobileNumber(e, QStringLiteral("y"));
            p->H1 = mobileNumber(e, QStringLiteral("height_local"));
            byKey.emplace(key.toLower(), p);
            points_->AddObjTochka(p);
        }
    }
    if (points_->objTochki->Count() > 0) collPolygons << points_;
    if (const XmlNode contours = doc.selectSingleNode(QStringLiteral("VemoraMobile/contours"))) {
        for (const XmlNode& e : contours.childElements()) {
            auto pol = std::make_shared<tavPolygon>();
            const XmlNode typeNode = e.firstChildElement(QStringLiteral("type"));
            double type = 1000;
            // A type that is not a number is a type of no known kind.
            if (!typeNode.isNull() && !Servis::TryStrToDbl(typeNode.text().trimmed(), type)) type = 0;
            const double whole = std::nearbyint(type);
            if (whole == 1000) pol->SetTipPodNewUch();
            else if (whole == 2000) pol->SetTipPod(82);
            else if (whole == 3000) pol->SetTipPod(92);
            if (const XmlNode refs = e.firstChildElement(QStringLiteral("contour_points")))
                for (const XmlNode& r : refs.childElements()) {
                    const auto it = byKey.find(r.text().trimmed().toLower());
                    if (it != byKey.end()) pol->AddObjTochka(it->second);
                }
            pol->TestTipPod();
            qint32 j = 1;
            pol->GetFreeName(j);
            if (pol->objTochki->Count() > 0) collPolygons << pol;
        }
    }
    points_.reset();
    return true;
}
