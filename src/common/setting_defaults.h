#pragma once
// The built-in texts that list-type settings, reference lists and new projects start from:
// code tables, reference lists, templates, the section lists of the documents and the
// characteristic lists of registry requests. Each call builds its text afresh, rows by CR and
// cells by TAB (multi-line form), except DefaultListCoordZone, which gives the stored one-line form.
// Fractional numbers are written as the program writes numbers ("0,1").

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace Servis {

struct Project;

// Settings of section Global (their per-user keys of earlier versions in brackets).
QString DefaultKodCredo();      // strKodCredo: 14 rows of 5 cells, the prefix rows from strKNdefault
QString DefaultLimMinMax();     // strLimMinMax: 9 rows of 4 cells
QString DefaultDocumentsT();    // strDocumentsT: 4 rows of 3 cells
QString DefaultAdresT();        // strAdresT: 2 rows
QString DefaultKatZemli();      // strKatZemli: 10 rows of 5 cells
QString DefaultSKPformula2();   // strSKPformula2

// Reference lists of other sections.
QString DefaultZakazchiki();         // Zakazchiki / strZakazchiki
QString DefaultListMZ();             // MZ / strListMZ2: 3 rows for bytVersionSchema 1, else 15
QString DefaultListGran();           // MZ / strListGran
QString DefaultListH();              // MZ / strListH
QString DefaultKatalog();            // MZ / strKatalog3
QString DefaultPzPmTemplate();       // PzPm / strPzPmTemplate
QString DefaultZakluchPmTemplate();  // PzPm / strZakluchPmTemplate
QString DefaultPzPmSection();        // PzPm / str46
QString DefaultBuildingNames();      // Names / Building
QString DefaultVidRabotTP();         // TP / strVidRabotTP: 9 wordings with #OKS# / #OKSY#
QString DefaultListCoordSystem();    // Project / strListCoordSystem
QString DefaultListCoordZone();      // Project / strListCoordZone, one-line form

// Fixed vocabularies.
QString ListSKP();
QString ContentsMP();
QString ContentsPM();
QString ContentsKP();
QString ContentsKKR();  // 10 rows: short name, full title
QString EmptyLandUseString();

// Section lists of a new project: one sheet value per section, each followed by CR.
// The boundary plan's list by the project's kind of works bytVidRabot, its conclusion strPZ and
// the changed parcels; the first form reads the open project.
QString DefaultRazdelMP();
QString DefaultRazdelMP(const Project& p);
QString DefaultRazdelPM();
QString DefaultRazdelTP();
QString DefaultRazdelTP2();
QString DefaultRazdelKP();

// Characteristic lists of registry requests: caption, key, "0".
QString DefaultCharacteristicsUch();
// Kinds 0 building, 1 structure, 2 and 3 unfinished construction, 4 premises; empty above 4.
QString DefaultCharacteristicsOKS(quint8 kind);

// Fills "#OKSY#" (the count's word) and then "#OKS#" (the singular genitive) of a work wording
// for the technical plan's object kind in force (Servis::CurrentProjectFacts: the project
// dialog's choice while it is open, else the stored bytTipTP); another kind leaves the text
// unchanged.
void ReplaceOKS(QString& text, qint32 count);

// Whether the document has a changed parcel; answered by the document contour selectors once
// they install their test, false until then.
bool HasIzmenUch();
void SetChangedParcelTest(std::function<bool()> test);

}  // namespace Servis
