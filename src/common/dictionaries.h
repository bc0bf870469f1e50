#pragma once
// The registry's classifier dictionaries as the program holds them: one text table per dictionary,
// column 0 the text, column 1 the registry code (some tables start with a "-" / "-" row), and the
// code and text lookups. The tables are filled by the dictionary loader from the XSD files
// (settings/xsd_files.h); before that, and when a file is missing, a table is empty and every lookup on it
// answers "not found" with the empty text.

#include <QString>
#include <functional>

#include "common/array2d.h"

#define VEMORA_DICTIONARY_TABLES(X)                                                               \
    X(dicDocumentsMP) X(dicDocumentsKP) X(dicDocumentsKP2) X(dicDocumentsKKR) X(dicDocumentsTP)  \
    X(dicRegions) X(dicRegionsSK) X(dicLocationLevel1) X(dicLocationLevel2) X(dicLocationLevel3) \
    X(dicApartment) X(dicSovietVillage) X(dicUrbanDistrict) X(dicAssBuilding) X(dicAssFlat)      \
    X(dicTypeStorey) X(dicDistrict) X(dicCity) X(dicStreets) X(dicInhabitedLocalities) X(dicWall) \
    X(dicOldNumber) X(dicMethodFormation) X(dicMethod) X(dicTypeParameter) X(dicTypeParameterSub) \
    X(dicCurrentChanges) X(dicZoneInp) X(dicZone) X(dicGovernanceCode) X(dicGeopointOpred)        \
    X(dicForestUse) X(dicForestCategoryProtective) X(dicForestEncumbrances) X(dicReqDocuments)    \
    X(dicReqDocuments3) X(dicReqDocuments4) X(dicWayReception) X(dicReqGovernanceCode)            \
    X(dicDocumentsIA) X(dicUtilizations) X(dicStates) X(dicEncumbrances) X(dicAllowedUse)         \
    X(dicRealty) X(dicCategoryOKN) X(dicSpecialTypeFlat) X(dicNetworkPoints) X(dicDocuments)

namespace tavXSD {

struct Dictionaries {
#define VEMORA_DECLARE_DICTIONARY(name) Array2D name;
    VEMORA_DICTIONARY_TABLES(VEMORA_DECLARE_DICTIONARY)
#undef VEMORA_DECLARE_DICTIONARY
};

// The program's tables (fresh, empty ones after Servis::ResetState()). While a load is pending
// (SetPendingDictionaries) the call first waits for it, on whatever thread it is made: no reader
// sees some tables of a load without the others.
Dictionaries& dicts();
void ResetDictionaries();

// A load that ends later: finish gives all its tables (it waits for them or reads them itself)
// and is run once, by the first reader of dicts() that waits, under a lock. It must not call
// dicts(). A pending load before it is finished first.
void SetPendingDictionaries(std::function<Dictionaries()> finish);
bool DictionariesPending();

// While one lives on a thread, dicts() there gives the tables in place without waiting for a
// pending load: for the start's few readers that use only the tables read ahead of the others.
class StartTablesScope {
public:
    StartTablesScope();
    ~StartTablesScope();
    StartTablesScope(const StartTablesScope&) = delete;
    StartTablesScope& operator=(const StartTablesScope&) = delete;
};

// The text of the first row whose code equals the code exactly. When none does: rowIndex 0,
// notFound true, and row 0's text (or the code itself with returnCodeIfNotFound). An empty table
// answers the empty text (or the code) with notFound true.
QString CodeToText(const Array2D& table, const QString& code, qint32* rowIndex = nullptr, bool* notFound = nullptr,
                   bool returnCodeIfNotFound = false);
// The code of the first row whose text matches without regard to letter case; row 0's code when
// none does (notFound true); the empty text for an empty table.
QString TextToCode(const Array2D& table, const QString& text, bool* notFound = nullptr);

}  // namespace tavXSD
