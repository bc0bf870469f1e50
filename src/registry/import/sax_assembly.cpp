// Contour assembly of the streaming reader: each "ordinate" a point, each "spatial_element" a
// ring; within one "contour" element the first ring kept is the outer contour and the later ones
// its inner contours, the largest ring by area taking the outer place; at the end of the record
// its outer contours and their inner contours are delivered, in order, to the result.

#include "common/numbers.h"
#include "model/point.h"
#include "model/polygon.h"
#include "registry/import/egrn_readers.h"
#include "registry/import/sax_handler.h"

void tavSaxContentHandler::StartPoint() {
    objPoint = std::make_shared<tavTochka>();
    objPoint->IsNew = false;
    Set(fOrdinate);
}

void tavSaxContentHandler::AddPoint() {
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
    if (ring->objTochki->Count() == 0) return;
    const bool closed = ring->IsLastAsFirstCoord(true);
    // Closed on two distinct points it has no area; a realty ring of two points is a line.
    if (closed && ring->objTochki->Count() == 2 && !Is(fRealty)) {
        ++lngSkippedRings;
        return;
    }
    ring->KalkMaxMin(true);
    objRing = ring;
    const bool visible = IsRingVisible();
    objRing.reset();
    if (!visible) return;
    QString name = blnBlockContour ? strBlockNumber : strNamePrefix + strObjectNumber;
    if (blnContourNumber) name += u'(' + QString::number(lngContourNumber) + u')';
    if (blnInnerRing) name += QStringLiteral(" внутренний контур ") + QString::number(lngRingCount - 1);
    ring->Name = name;
    ring->KodUch = bytKodUch;
    ring->EZparent = strEZparent;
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
        ring->VnutrKonturs = std::make_shared<PolygonList>();
        collContours.Add(ring);
        objOuter = ring;
    }
}

void tavSaxContentHandler::StartContour() {
    collRings.RemoveAll();
    objOuter.reset();
}

void tavSaxContentHandler::StartContours() {
    blnContourNumber = false;
    lngContourNumber = 0;
    collContours.RemoveAll();
    objOuter.reset();
}

void tavSaxContentHandler::StartBlockContour() {
    collContours.RemoveAll();
    collRings.RemoveAll();
    objOuter.reset();
    blnContourNumber = false;
    lngContourNumber = 0;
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
