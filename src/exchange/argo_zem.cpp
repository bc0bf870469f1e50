#include "exchange/argo_zem.h"

#include <QFileInfo>

#include "common/numbers.h"
#include "model/point.h"
#include "model/polygon.h"
#include "platform/xml.h"

bool tavArgoZem::Import(const QString& strImportFile) {
    collPolygons.clear();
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
        if (!Servis::TryStrToDbl(n.attribute(name).trimmed(), v)) return 0.0;
        return std::abs(v) <= tavTochka::kMaxCoordinate ? v : 0.0;
    };
    if (const platform::XmlNode list = doc.selectSingleNode(QStringLiteral("WonderLand/Doc/Points"))) {
        for (const platform::XmlNode& e : list.childElements()) {
            const platform::XmlNode nameNode = e.firstChildElement(QStringLiteral("Name"));
            const QString name =
                nameNode && nameNode.hasAttribute(QStringLiteral("Value")) ? nameNode.attribute(QStringLiteral("Value")) : QStringLiteral("1");
            auto p = points_->AddTochka(QString(), coordinate(e, QStringLiteral("Y")), coordinate(e, QStringLiteral("X")), true,
                                        QStringLiteral("-"), QStringLiteral("-"), 0);
            p->SetNameImport(name);
        }
    }
    if (points_->objTochki->Count() > 0) collPolygons << points_;
    if (const platform::XmlNode contours = doc.selectSingleNode(QStringLiteral("WonderLand/Doc/Contours"))) ImportContours(contours);
    points_.reset();
    return true;
}

void tavArgoZem::ImportContours(const platform::XmlNode& contours) {
    const qsizetype count = points_->objTochki->Count();
    for (const platform::XmlNode& e : contours.childElements()) {
        auto pol = std::make_shared<tavPolygon>();
        if (e.name() == QStringLiteral("ClosedAreaContour")) pol->SetTipPodNewUch();
        else pol->SetTipPod(82);
        // A contour without a point list refers to nothing and is dropped.
        const platform::XmlNode list = e.firstChildElement(QStringLiteral("Points"));
        if (!list) continue;
        for (const QString& entry : list.text().split(u';')) {
            qint32 n = 0;
            if (!Servis::IsLongText(entry, n, true) || n >= count) continue;
            pol->AddObjTochka(points_->objTochki->Item(n + 1));
        }
        pol->TestTipPod();
        const platform::XmlNode nameNode = e.firstChildElement(QStringLiteral("Name"));
        pol->SetNameOrObozn(nameNode ? nameNode.attribute(QStringLiteral("Value")) : QString());
        if (pol->objTochki->Count() > 0) collPolygons << pol;
    }
}
