#pragma once
// The program settings: one member per key of section Global of Setting.xml, named like the key.
// The list below is the one table of the keys; loading, saving and the defaults are generated
// from it (settings/global_settings.cpp). Members start at the table's defaults, so code that
// runs before the settings are loaded (and every test) sees sensible values.
//
// X(type, name, default, store, mode):
//   type     bln bool, byt quint8, int qint16, lng qint32, dbl double, str QString; exceptions:
//            koefInterface float, koefTransparent quint8, blnSKPIsNom quint8,
//            bytActAgreementPerimetr qint16, poleFontSize qint16;
//   default  the value of a missing key (a few keys take a default computed at load time, see
//            the loader: strCacheDir, intHeightKP, the tables, the keys converted from older ones);
//   store    R: before the default, the per-user store of earlier versions is asked under the
//            same name; "Name": under that name; NoR: not asked;
//   mode     Plain: the value's text as it is; Lines: a multi-line text kept on one line
//            (Servis::EncodeCR / DecodeCR); CleanLine: read as it is, written cleaned to one
//            line; Records: records joined by CR (Servis::EncodeRS / DecodeRS); ReadOnly: an
//            earlier key, read but never written.
// The pole* keys are the drawing surface's style, kept here so the map view reads them.

#include <QString>
#include <QtGlobal>

#include "common/array2d.h"
#include "common/engineers.h"

#define VEMORA_SETTINGS_KEYS(X)                                                                  \
    /* map view and screen */                                                                    \
    X(bool, blnDrawCircle, true, R, Plain)                                                   \
    X(bool, blnZalivka, true, R, Plain)                                                      \
    X(bool, blnOboznOnScreen, false, NoR, Plain)                                             \
    X(bool, blnShowSmegnTochki, true, NoR, Plain)                                            \
    X(bool, blnSelectSave, false, NoR, Plain)                                                \
    X(qint32, lngColorLine, 0, R, Plain)                                                     \
    X(qint32, lngColorCircle, 0, R, Plain)                                                   \
    X(qint32, lngColorZalivka, 255, R, Plain)                                                \
    X(qint32, poleBackColor, 15793406, R, Plain)                                             \
    X(qint32, poleFillColor, 65535, R, Plain)                                                \
    X(QString, poleFontName, QStringLiteral("Calibri"), R, Plain)                            \
    X(qint16, poleFontSize, 8, R, Plain)                                                     \
    X(bool, poleFontBold, false, R, Plain)                                                   \
    X(bool, poleFontItalic, false, R, Plain)                                                 \
    X(bool, poleFontUnderline, false, R, Plain)                                              \
    X(bool, poleFontStrikethru, false, R, Plain)                                             \
    X(qint32, poleForeColor, 0, R, Plain)                                                    \
    X(double, dblScreenDiagonal, 0, NoR, Plain)                                              \
    X(float, koefInterface, 1.0f, NoR, Plain)                                                \
    X(quint8, koefTransparent, 7, NoR, Plain)                                                \
    X(bool, blnZahvatRightButton, false, NoR, Plain)                                         \
    X(bool, blnUseUndo, true, NoR, Plain)                                                    \
    /* public cadastral map, tiles and coordinate conversion */                                  \
    X(bool, blnPKKzones, true, NoR, Plain)                                                   \
    X(bool, blnPKKzonesTerr, true, NoR, Plain)                                               \
    X(bool, blnPKKbounds, false, NoR, Plain)                                                 \
    X(bool, blnPKKanno, false, NoR, Plain)                                                   \
    X(bool, blnPKKsettings17, true, NoR, Plain)                                              \
    X(bool, blnPKKsettings21, true, NoR, Plain)                                              \
    X(bool, blnPKKsettings25, true, NoR, Plain)                                              \
    X(QString, strCacheDir, QString(), NoR, Plain)                                           \
    X(qint16, intPKKupdate, 7, NoR, Plain)                                                   \
    X(quint8, bytDownloadPKKtype, 0, NoR, Plain)                                             \
    X(quint8, bytPKKconvertType, 0, NoR, Plain)                                              \
    X(QString, strPKKconvertCS, QString(), NoR, Plain)                                       \
    X(quint8, bytPKKconvertCZ, 1, NoR, Plain)                                                \
    X(quint8, bytExpConvertType, 0, NoR, Plain)                                              \
    X(QString, strExpConvertCS, QString(), NoR, Plain)                                       \
    X(quint8, bytExpConvertCZ, 1, NoR, Plain)                                                \
    X(qint16, intPKKconvert, 0, NoR, ReadOnly)                                               \
    /* drawing sizes */                                                                          \
    X(qint16, intHeightUch, 20, R, Plain)                                                    \
    X(qint16, intHeightChUch, 15, R, Plain)                                                  \
    X(qint16, intHeightKP, 20, NoR, Plain)                                                   \
    X(qint16, intHeightSetka, 20, R, Plain)                                                  \
    X(qint16, intHeightTextMP, 25, R, Plain)                                                 \
    X(qint16, intHeightTextMPch, 25, R, Plain)                                               \
    X(qint16, intDiamVershina, 5, R, Plain)                                                  \
    X(qint16, intAbrisTochka, 20, R, Plain)                                                  \
    X(qint16, intAbrisDim, 20, R, Plain)                                                     \
    X(qint16, intAbrisArrow, 40, R, Plain)                                                   \
    X(quint8, bytAbrisArrow, 0, R, Plain)                                                    \
    X(bool, blnAzimutLong, true, R, Plain)                                                   \
    /* CAD and office programs */                                                                \
    X(qint16, intACad, -1, NoR, Plain)                                                       \
    X(qint16, intOffice, 0, R, Plain)                                                        \
    X(bool, blnACadExcel, false, "blnAcadExcel", Plain)                                      \
    X(bool, blnCadNoHardware, false, NoR, Plain)                                             \
    X(QString, strCadNoHardware, QString(), NoR, Plain)                                      \
    X(qint32, lngAcadMashtabDefault, 500, NoR, Plain)                                        \
    X(qint32, lngAcadMashtabGPDefault, 5000, NoR, Plain)                                     \
    X(qint32, lngAcadMashtabRaspDefault, 5000, NoR, Plain)                                   \
    X(qint32, lngAcadMashtabPMDefault, 2000, NoR, Plain)                                     \
    X(qint32, lngAcadMashtabTPDefault, 100, NoR, Plain)                                      \
    X(qint32, lngAcadMashtabGPTPDefault, 1000, NoR, Plain)                                   \
    X(qint32, lngAcadMashtabRaspTPDefault, 500, NoR, Plain)                                  \
    X(qint32, lngAcadMashtabPlanDefault, 100, NoR, Plain)                                    \
    X(qint16, intAcadRasstMin, 1, NoR, Plain)                                                \
    X(bool, blnAcadPointSep, false, NoR, ReadOnly)                                           \
    /* schemes and drawings of documents */                                                      \
    X(bool, blnOboznCh, false, R, Plain)                                                     \
    X(bool, blnOKStoShemaRasp, false, NoR, Plain)                                            \
    X(bool, blnPolyline, false, NoR, Plain)                                                  \
    X(bool, blnOboznTAV, false, NoR, Plain)                                                  \
    X(bool, blnAddEtcToCherteg, false, NoR, Plain)                                           \
    X(bool, blnOldPointBlack, false, NoR, Plain)                                             \
    X(bool, blnOldLineFull, false, NoR, Plain)                                               \
    X(bool, blnAddPointToShemaRasp, false, NoR, Plain)                                       \
    X(bool, blnShortKNtoShemaRaspTP, false, NoR, Plain)                                      \
    X(quint8, bytAllDistGP, 0, NoR, Plain)                                                   \
    X(bool, blnAddDistToShema, false, NoR, Plain)                                            \
    X(bool, blnShortDistGP, false, NoR, Plain)                                               \
    X(quint8, bytShortDistGP, 4, NoR, Plain)                                                 \
    X(quint8, bytShortDistGPokrugl, 0, NoR, Plain)                                           \
    /* rounding, accuracy and area error */                                                      \
    X(qint16, intOkruglCount, 2, R, Plain)                                                   \
    X(quint8, bytOkruglType, 0, NoR, Plain)                                                  \
    X(bool, blnOkruglTAV_SKP, false, NoR, Plain)                                             \
    X(bool, blnOkruglCountMK2, true, NoR, Plain)                                             \
    X(bool, blnOkruglDopuskMK, true, NoR, Plain)                                             \
    X(bool, blnMKdP, false, NoR, Plain)                                                      \
    X(bool, blnMKtoIzmer, true, NoR, Plain)                                                  \
    X(bool, blnFormulaMK1, false, NoR, Plain)                                                \
    X(bool, blnNoMZnoSKP, false, R, Plain)                                                   \
    X(quint8, blnSKPIsNom, 1, NoR, Plain)                                                    \
    X(bool, blnFormulaTavEGRN, false, NoR, Plain)                                            \
    X(double, dblSKPuch, 0.1, R, Plain)                                                      \
    X(double, dblSKPchUch, 0.1, R, Plain)                                                    \
    X(double, dblSKPtp, 0.01, NoR, Plain)                                                    \
    X(QString, strSKPformula, QStringLiteral("вычислено с использованием программного обеспечения Credo_DAT 3.1. Mt="), R, CleanLine) \
    X(QString, strSKPformulaValue, QString(), NoR, Lines)                                    \
    X(quint8, bytSKPtav, 0, NoR, Plain)                                                      \
    X(QString, strSKPformula2, QString(), R, ReadOnly)                                       \
    X(quint8, bytSKPIsNom2, 1, NoR, ReadOnly)                                                \
    /* boundary plan and agreement act */                                                        \
    X(bool, blnObraz2, false, NoR, Plain)                                                    \
    X(bool, blnUtochn2, false, NoR, Plain)                                                   \
    X(bool, blnAddChastiUchtKoor, false, NoR, Plain)                                         \
    X(bool, blnEZasMK, false, NoR, Plain)                                                    \
    X(bool, blnActAgreementManyRows, false, NoR, Plain)                                      \
    X(bool, blnMergeSmegn, false, NoR, Plain)                                                \
    X(qint16, bytActAgreementPerimetr, 0, NoR, Plain)                                        \
    X(qint32, lngActAgreementSumma, 0, NoR, Plain)                                           \
    X(bool, blnActAgreementMK1, false, NoR, Plain)                                           \
    X(bool, blnNoTitulInSoderg, false, NoR, Plain)                                           \
    X(bool, blnAddAdresToUtochn, false, NoR, Plain)                                          \
    /* XML documents */                                                                          \
    X(bool, blnXtoYxml, true, NoR, Plain)                                                    \
    X(bool, blnXtoYxmlKPT, false, NoR, Plain)                                                \
    X(bool, blnXtoYxmlMP, false, NoR, Plain)                                                 \
    X(bool, blnNameToNomerXml, false, NoR, Plain)                                            \
    X(bool, blnVnutrToVnesh, false, NoR, Plain)                                              \
    X(bool, blnAddProcherkToDefinition, false, NoR, Plain)                                   \
    X(bool, blnSetGUIDasNumberKP, false, NoR, Plain)                                         \
    X(bool, blnMapPlanGroupPermitted, false, NoR, Plain)                                     \
    X(bool, blnDefinitionOboznT, false, NoR, Plain)                                          \
    X(bool, blnAddSurveyToMerge, false, NoR, Plain)                                          \
    X(bool, blnKPmergeEdge, false, NoR, Plain)                                               \
    X(bool, blnSaveProjectToArchive, false, NoR, Plain)                                      \
    X(bool, blnNotChangeFileName, false, NoR, Plain)                                         \
    X(bool, blnNoticeLimMinMax, false, NoR, Plain)                                           \
    X(bool, blnAddElaborationXML, true, NoR, Plain)                                          \
    X(quint8, bytClockWise, 1, NoR, Plain)                                                   \
    X(bool, blnAutoAreaKP, false, NoR, Plain)                                                \
    /* the newest versions whose schemas ship: boundary plan "08", scheme "01" */            \
    X(quint8, bytVersionSchema, 6, NoR, Plain)                                               \
    X(quint8, bytVersionSchemaTP, 2, NoR, Plain)                                             \
    X(quint8, bytVersionSchemaIA, 0, NoR, Plain)                                             \
    X(quint8, bytVersionSchemaKP2, 1, NoR, Plain)                                            \
    X(quint8, bytVersionSchemaKPT, 0, NoR, Plain)                                            \
    X(quint8, bytZoneToGKN, 0, NoR, Plain)                                                   \
    /* files, exchange and work */                                                               \
    X(bool, blnAddN, true, R, Plain)                                                         \
    X(bool, blnAddNpole, false, R, Plain)                                                    \
    X(bool, blnFullPath, false, NoR, Plain)                                                  \
    X(quint8, bytCSVformat, 0, NoR, Plain)                                                   \
    X(quint8, bytCommaPoint, 0, NoR, Plain)                                                  \
    X(quint8, bytEGRZsep, 1, R, Plain)                                                       \
    X(bool, blnEGRZyx, false, R, Plain)                                                      \
    X(bool, blnMifMid, false, NoR, Plain)                                                    \
    X(bool, blnMifMidTochki, false, NoR, Plain)                                              \
    X(bool, blnExportWGS84, false, NoR, Plain)                                               \
    X(QString, strKlassSeti, QStringLiteral("3"), R, Plain)                                  \
    X(QString, strKNdefault, QStringLiteral("50:30:00"), R, Plain)                           \
    X(quint8, bytMetod, 0, R, Plain)                                                         \
    X(qint32, lngAutoSave, 0, NoR, Plain)                                                    \
    /* engineers, instruments and reference tables */                                            \
    X(quint8, bytKI, 0, R, Plain)                                                            \
    X(QString, strKI, QString(), R, Lines)                                                   \
    X(QString, strKIpribors, QString(), R, Lines)                                            \
    X(QString, strKodCredo, QString(), "KodCredo5", Lines)                                   \
    X(QString, strKatZemli, QString(), "KatZemli", Lines)                                    \
    X(QString, strLimMinMax, QString(), "LimMinMax", Lines)                                  \
    X(QString, strDocumentsT, QString(), "DocumentsT", Lines)                                \
    X(QString, strDocumentsTtp, QString(), NoR, Lines)                                       \
    X(QString, strAdresT2, QString(), NoR, Records)                                          \
    X(QString, strClientsT, QString(), NoR, Records)

struct SettingsGlobals {
#define VEMORA_DECLARE_SETTING(type, name, def, store, mode) type name = def;
    VEMORA_SETTINGS_KEYS(VEMORA_DECLARE_SETTING)
#undef VEMORA_DECLARE_SETTING

    // The engineers' table, read from strKI and written back into it.
    Servis::KIArrays KI;

    // strKodCredo and strKatZemli split into rows (CR) and cells (TAB).
    Array2D arrKodCredo;
    Array2D arrKatZemli;

    // Section Update, read with the other settings.
    qint32 lngUpdateLast = 0;
    quint8 bytUpdateType = 0;
    qint32 lngUpdateLastFindUchet = 0;
};
