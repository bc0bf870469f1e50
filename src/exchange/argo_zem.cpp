#include "exchange/argo_zem.h"

#include <QFileInfo>

#include "common/numbers.h"
#include "exchange/coordinate_range.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"

bool tavArgoZem::Import(const QString& strImportFile) {
    collPolygons.clear();
    Skipped = {};
    error_.clear();
    platform::XmlDocument doc;
    if (!doc.load(strImportFile)) {
        error_ = doc.errorText();
        if (error_.isEmpty()) error_ = QStringLiteral("файл не является документом XML");
        return false;
    }
    if (!doc.hasChildNodes()) return true;
    points_ = std::make_shared<tavPolygon>();
    points_->SetTipPod(92);
    points_->SetNameOrObozn(QFileInfo(strImportFile).fileName());
    const auto coordinate = [](const platform::XmlNode& n, const QString& name) {
        double v = 0;
        return Exchange::CoordinateNumber(n.attribute(name).trimmed(), v) ? v : 0.0;
    };
    positions_.clear();
    if (const platform::XmlNode list = doc.selectSingleNode(QStringLiteral("WonderLand/Doc/Points"))) {
        for (const platform::XmlNode& e : list.childElements()) {
            const platform::XmlNode nameNode = e.firstChildElement(QStringLiteral("Name"));
            const QString name =
                nameNode && nameNode.hasAttribute(QStringLiteral("Value")) ? nameNode.attribute(QStringLiteral("Value")) : QStringLiteral("1");
            const double x = coordinate(e, QStringLiteral("Y")), y = coordinate(e, QStringLiteral("X"));
            // A point out of range keeps its position in the list (contours count by it) but
            // is not taken: it is named, and so is every contour that refers to it.
            if (!Exchange::PlaneInRange(x, y)) {
                Skipped.Add(QStringLiteral("точка ") + name, positions_.size() + 1);
                positions_.push_back(nullptr);
                continue;
            }
            auto p = points_->AddTochka(QString(), x, y, true, QStringLiteral("-"), QStringLiteral("-"), 0);
            p->SetNameImport(name);
            positions_.push_back(p);
        }
    }
    if (points_->objTochki->Count() > 0) collPolygons << points_;
    if (const platform::XmlNode contours = doc.selectSingleNode(QStringLiteral("WonderLand/Doc/Contours"))) ImportContours(contours);
    points_.reset();
    positions_.clear();
    return true;
}

void tavArgoZem::ImportContours(const platform::XmlNode& contours) {
    const qsizetype count = qsizetype(positions_.size());
    qsizetype number = 0;
    for (const platform::XmlNode& e : contours.childElements()) {
        ++number;
        auto pol = std::make_shared<tavPolygon>();
        if (e.name() == QStringLiteral("ClosedAreaContour")) pol->SetTipPodNewUch();
        else pol->SetTipPod(82);
        // A contour without a point list refers to nothing and is dropped.
        const platform::XmlNode list = e.firstChildElement(QStringLiteral("Points"));
        if (!list) continue;
        bool outOfRange = false;
        for (const QString& entry : list.text().split(u';')) {
            qint32 n = 0;
            if (!Servis::IsLongText(entry, n, true) || n >= count) continue;
            if (!positions_[size_t(n)]) outOfRange = true;
            else pol->AddObjTochka(positions_[size_t(n)]);
        }
        const platform::XmlNode nameNode = e.firstChildElement(QStringLiteral("Name"));
        const QString name = nameNode ? nameNode.attribute(QStringLiteral("Value")) : QString();
        if (outOfRange) {
            Skipped.Add(name, number);
            continue;
        }
        pol->TestTipPod();
        pol->SetNameOrObozn(name);
        if (pol->objTochki->Count() > 0) collPolygons << pol;
    }
}
