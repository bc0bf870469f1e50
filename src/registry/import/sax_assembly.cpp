// Contour assembly of the streaming reader: each "ordinate" a point, each "spatial_element" a
// ring; within one "contour" element the first ring kept is the outer contour and the later ones
// its inner contours, the largest ring by area taking the outer place; at the end of the record
// its outer contours and their inner contours are delivered, in order, to the result.

#include "common/numbers.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/sax_handler.h"

void tavSaxContentHandler::StartPoint() {
    objPoint = std::make_shared<tavTochka>();
    objPoint->IsNew = false;
    // A point whose accuracy the file does not give has none (-1), as the document reader reads it.
    objPoint->SKP = -1;
    blnPointX = blnPointY = blnPointY2 = blnPointNamed = false;
    Set(fOrdinate);
}

void tavSaxContentHandler::AddPoint() {
    // As the document reader reads a point: "_y" stands in for a missing Y or a Y of exactly 1; a
    // point without its X, or without any Y, fails its object.
    if (blnPointY2 && (!blnPointY || objPoint->Y == 1)) {
        objPoint->Y = dblPointY2;
        blnPointY = true;
    }
    if (!blnPointX || !blnPointY) blnObjectFailed = true;
    if (objRing && !blnPointNamed) objPoint->SetName(QString::number(objRing->objTochki->Count() + 1));
    if (objRing) objRing->AddObjTochka(std::move(objPoint));
    objPoint.reset();
    Clear(fOrdinate);
}

void tavSaxContentHandler::StartRing() {
    ++lngRingCount;
    if (lngRingCount > 1) blnInnerRing = true;
    objRing = std::make_shared<tavPolygon>();
}

bool tavSaxContentHandler::IsRingVisible() { return !blnVisibleOnly || objRing->isPolVisible(false); }

void tavSaxContentHandler::CompleteRing() {
    if (!blnImport || !objRing) return;
    SaxPolygonPtr ring = std::move(objRing);
    objRing.reset();
    const bool closed = ring->IsLastAsFirstCoord(true);
    // Without a point, or closed on two distinct points, it has no area and its object fails (a
    // realty ring of two points is a line), as in the document reader.
    if (ring->objTochki->Count() == 0 || (closed && ring->objTochki->Count() == 2 && !Is(fRealty))) {
        blnObjectFailed = true;
        return;
    }
    ring->KalkMaxMin(true);
    objRing = ring;
    const bool visible = IsRingVisible();
    objRing.reset();
    if (!visible) return;
    // A record without its number is named "-", as the document reader names it; a hole after its
    // object, as every reader of the newer extracts names it.
    QString name = blnBlockContour                                   ? strBlockNumber
                   : strNamePrefix.isEmpty() && strObjectNumber.isEmpty() ? QStringLiteral("-")
                                                                       : strNamePrefix + strObjectNumber;
    // A contour is numbered only as one of several: a parcel of one contour is named by its
    // number alone, as the document reader names it.
    if (blnContourNumber && lngContourElements > 1) name += ContourSuffix();
    if (blnInnerRing) name = QStringLiteral("внутренний контур ") + name;
    ring->Name = name;
    if (Is(fRealty)) {
        tavImportEGRN::SetRealtyContourKind(*ring, closed);
        if (!strLevelCode.isEmpty()) {
            // Ground, underground, above ground; any other code leaves the level as it is.
            const qint32 level = Servis::LongFromText(strLevelCode.trimmed());
            if (level == 0) ring->Underground = 0;
            else if (level == 1) ring->Underground = 2;
            else if (level == 2) ring->Underground = 1;
            strLevelCode.clear();
        }
    }
    if (blnInnerRing && objOuter) {
        collRings.Add(ring);
    } else {
        // The first ring kept in its contour element is its outer contour, also when the element's
        // first ring was dropped: a hole never lands on another element's contour.
        ring->KodUch = bytKodUch;
        // The object's number as read, before the name is made unique, as the document reader keeps it.
        ring->ChKN = name;
        ring->VnutrKonturs = std::make_shared<PolygonList>();
        collContours.Add(ring);
        objOuter = ring;
    }
}

QString tavSaxContentHandler::ContourSuffix() const { return u'(' + QString::number(lngContourNumber) + u')'; }

void tavSaxContentHandler::StartContour() {
    collRings.RemoveAll();
    objOuter.reset();
    // The second contour element makes the record one of several contours: the first one's
    // contours, read before that was known, take their number now (the number read in the first
    // element, the second's own following later in its element).
    if (++lngContourElements != 2 || !blnContourNumber) return;
    const QString suffix = ContourSuffix();
    for (const SaxPolygonPtr& outer : collContours) {
        outer->Name += suffix;
        outer->ChKN = outer->Name;
        if (outer->VnutrKonturs)
            for (const SaxPolygonPtr& inner : *outer->VnutrKonturs) inner->Name += suffix;
    }
}

void tavSaxContentHandler::StartContours() {
    blnObjectFailed = false;
    blnContourNumber = false;
    lngContourNumber = 0;
    lngContourElements = 0;
    collContours.RemoveAll();
    objOuter.reset();
}

void tavSaxContentHandler::StartBlockContour() {
    blnObjectFailed = false;
    collContours.RemoveAll();
    collRings.RemoveAll();
    objOuter.reset();
    blnContourNumber = false;
    lngContourNumber = 0;
    lngContourElements = 0;
}

void tavSaxContentHandler::CompleteContour() {
    if (collRings.Count() > 0 && objOuter) {
        double largest = objOuter->TAVrealAbsTemp();
        SaxPolygonPtr k;
        for (const SaxPolygonPtr& ring : collRings) {
            if (ring->TAVrealAbsTemp() > largest) {
                largest = ring->TAVrealAbsTemp();
                k = ring;
            }
        }
        if (k) {
            std::swap(objOuter->objTochki, k->objTochki);
            objOuter->KalkMaxMin(true);
            k->KalkMaxMin(true);
        }
        *objOuter->VnutrKonturs = collRings.GetCollection(1);
    }
    collRings.RemoveAll();
    objOuter.reset();
}

void tavSaxContentHandler::Deliver(tavPolygon& outer) {
    const bool realty = Is(fRealty);
    if (!realty) outer.SetTipPod(bytSectionKind);
    polygonsImport.Add(outer.shared_from_this());
    if (!outer.VnutrKonturs) return;
    for (const SaxPolygonPtr& inner : *outer.VnutrKonturs) {
        if (!realty) inner->SetTipPod(30);
        polygonsImport.Add(inner);
    }
    tavImportEGRN::AdjustInnerContours(*outer.VnutrKonturs, &outer);
}

void tavSaxContentHandler::CompleteLandRecord(tavPolygon& first) {
    // A parcel of a unified land use (code 3 or 4) names it; the land use itself, read by no record
    // of the plan, stands as a placeholder over the first of its parcels read, as the document
    // reader makes it. A number that is no cadastral number names nothing.
    if (bytKodUch != 3 && bytKodUch != 4) return;
    QString number = strEZparent;
    if (!Servis::TestKN(number, 1)) return;
    first.EZparent = number;
    const auto common = collCommonLands.find(number);
    SaxPolygonPtr parent = common == collCommonLands.end() ? nullptr : common->second;
    if (!parent) {
        if (Servis::project().collPolygons.Exists(number)) return;
        parent = std::make_shared<tavPolygon>();
        parent->SetTipPod(3);
        parent->Name = number;
        parent->KodUch = 2;
        parent->NotIzmer = true;
        collCommonLands.emplace(number, parent);
        polygonsImport.Add(parent);
    }
    // The placeholder covers every parcel of the land use read so far.
    first.TestKalkMaxMin(true);
    parent->UpdateVirtualCoordinats(first);
    const double x[4] = {parent->maxX, parent->maxX, parent->minX, parent->minX};
    const double y[4] = {parent->minY, parent->maxY, parent->maxY, parent->minY};
    parent->objTochki = std::make_shared<TochkaList>();
    for (int k = 0; k < 4; ++k) parent->AddTochka(QString::number(k + 1), x[k], y[k]);
}
