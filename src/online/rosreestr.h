#pragma once
// The client of the registry's public cadastral map: the buildings on a parcel and the reference
// on one cadastral number. Every caller goes through one replaceable instance (rosreestr());
// the built-in client answers nothing and says so (Available() false), until the map queries
// are built on it; tests install fakes.

#include <QString>
#include <memory>

#include "common/collection.h"

class QObject;
class tavOKS;
class tavPolygon;

class tavRosreestr {
public:
    virtual ~tavRosreestr();

    // Whether the queries answer at all (the built-in client: no).
    virtual bool Available() const;
    // Whether the machine is online (Servis::IsInternetConnected without its message).
    virtual bool IsConnected() const;

    // The numbers of the registry's buildings within the parcel (each member of a multi-contour
    // parcel) that are not among known; known gets the cadastral-number entries stored with the
    // parcel's contours. With testWGS nothing is searched without the WGS-84 parameters. The
    // remarks go into status (and into statusLabel's text when given). Built-in: none.
    virtual OrderedCollection<QString> GetOKSonUch(QString& status, QObject* statusLabel,
                                                   const std::shared_ptr<tavPolygon>& parcel,
                                                   OrderedCollection<QString>& known, bool testWGS);
    // Looks one object up; status = the report on it, or "Данные не найдены"; contour receives
    // the object's contour when found. Answers whether it was found. Built-in: not found.
    virtual bool GetInfoKN(const QString& number, std::shared_ptr<tavPolygon>& contour, bool showStatus, QString& status,
                           bool onlyReference, bool onlyMap, qint32& objectKind);

    // ---- The checks of the contour editor's lookups. Each looks at the checked contours (the
    // contour, each member of its VneshKonturs when it has any, or the block's outer contours),
    // leaves out what listed (CR lines) names already, puts its remarks into status and answers
    // nothing without the WGS-84 parameters when testWGS is set. Built-in: nothing.
    // The cadastral quarters of the contour or of the block.
    virtual OrderedCollection<QString> CheckKvartal(QString& status, QObject* statusLabel,
                                                    const std::shared_ptr<tavPolygon>& contour,
                                                    const std::shared_ptr<tavOKS>& block, const QString& listed,
                                                    bool testWGS);
    // The registered parcels the contour overlaps, or the registered objects the block
    // overlaps. For a block, objectType is the type of object the found ones are compared
    // with (tavPolygon::TP; -1: the type of the block's first contour); the block and its
    // contours are never changed.
    virtual OrderedCollection<QString> CheckPrev(QString& status, QObject* statusLabel,
                                                 const std::shared_ptr<tavPolygon>& contour,
                                                 const std::shared_ptr<tavOKS>& block, const QString& listed,
                                                 bool testWGS, qint32 objectType = -1);
    // The registered parcels under the block's outer contours.
    virtual OrderedCollection<QString> CheckOKSparents(QString& status, QObject* statusLabel,
                                                       const std::shared_ptr<tavOKS>& block, const QString& listed,
                                                       bool testWGS);
};

namespace online {

// The instance in use.
tavRosreestr& rosreestr();
// Installs another client (null: the built-in one) and answers the one it replaces.
std::unique_ptr<tavRosreestr> SetRosreestr(std::unique_ptr<tavRosreestr> client);

}  // namespace online
