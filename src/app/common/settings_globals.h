#pragma once
// The program settings: one member per key of section Global of Setting.xml, named like the key.
// The list below is the one table of the keys: type, name and the value the key takes when the
// settings file does not have it. Loading, saving and the defaults are generated from it.
// Members start at these defaults, so code that runs before the settings are loaded
// (and every test) sees sensible values.
//
// Types: bln bool, byt quint8, int qint16, lng qint32, dbl double, str QString;
// exceptions: koefInterface float, koefTransparent quint8, blnSKPIsNom quint8,
// bytActAgreementPerimetr qint16, poleFontSize qint16. The pole* keys are the drawing
// surface's style, kept here so the map view reads them.

#include <QString>
#include <QtGlobal>

// X(type, name, default)
#define VEMORA_SETTINGS_KEYS(X)                                                                  \
    /* map view and screen */                                                                    \
    X(bool, blnDrawCircle, true)                                                                 \
    X(bool, blnZalivka, true)                                                                    \
    X(bool, blnOboznOnScreen, false)                                                             \
    X(bool, blnShowSmegnTochki, true)                                                            \
    X(bool, blnSelectSave, false)                                                                \
    X(qint32, lngColorLine, 0)                                                                   \
    X(qint32, lngColorCircle, 0)                                                                 \
    X(qint32, lngColorZalivka, 255)                                                              \
    X(qint32, poleBackColor, 15793406)                                                           \
    X(qint32, poleFillColor, 65535)                                                              \
    X(QString, poleFontName, QStringLiteral("Calibri"))                                         \
    X(qint16, poleFontSize, 8)                                                                   \
    X(bool, poleFontBold, false)                                                                 \
    X(bool, poleFontItalic, false)                                                               \
    X(bool, poleFontUnderline, false)                                                            \
    X(bool, poleFontStrikethru, false)                                                           \
    X(qint32, poleForeColor, 0)                                                                  \
    X(double, dblScreenDiagonal, 0)                                                              \
    X(float, koefInterface, 1.0f)                                                                \
    X(quint8, koefTransparent, 7)                                                                \
    X(bool, blnZahvatRightButton, false)                                                         \
    X(bool, blnUseUndo, true)                                                                    \
    /* public cadastral map, tiles and coordinate conversion */                                  \
    X(bool, blnPKKzones, true)                                                                   \
    X(bool, blnPKKzonesTerr, true)                                                               \
    X(bool, blnPKKbounds, false)                                                                 \
    X(bool, blnPKKanno, false)                                                                   \
    X(bool, blnPKKsettings17, true)                                                              \
    X(bool, blnPKKsettings21, true)                                                              \
    X(bool, blnPKKsettings25, true)                                                              \
    X(QString, strCacheDir, QString())                                                           \
    X(qint16, intPKKupdate, 7)                                                                   \
    X(quint8, bytDownloadPKKtype, 0)                                                             \
    X(quint8, bytPKKconvertType, 0)                                                              \
    X(QString, strPKKconvertCS, QString())                                                       \
    X(quint8, bytPKKconvertCZ, 1)                                                                \
    X(quint8, bytExpConvertType, 0)                                                              \
    X(QString, strExpConvertCS, QString())                                                       \
    X(quint8, bytExpConvertCZ, 1)                                                                \
    X(qint16, intPKKconvert, 0)                                                                  \
    /* drawing sizes */                                                                          \
    X(qint16, intHeightUch, 20)                                                                  \
    X(qint16, intHeightChUch, 15)                                                                \
    X(qint16, intHeightKP, 20)                                                                   \
    X(qint16, intHeightSetka, 20)                                                                \
    X(qint16, intHeightTextMP, 25)                                                               \
    X(qint16, intHeightTextMPch, 25)                                                             \
    X(qint16, intDiamVershina, 5)                                                                \
    X(qint16, intAbrisTochka, 20)                                                                \
    X(qint16, intAbrisDim, 20)                                                                   \
    X(qint16, intAbrisArrow, 40)                                                                 \
    X(quint8, bytAbrisArrow, 0)                                                                  \
    X(bool, blnAzimutLong, true)                                                                 \
    /* CAD and office programs */                                                                \
    X(qint16, intACad, -1)                                                                       \
    X(qint16, intOffice, 0)                                                                      \
    X(bool, blnACadExcel, false)                                                                 \
    X(bool, blnCadNoHardware, false)                                                             \
    X(QString, strCadNoHardware, QString())                                                      \
    X(qint32, lngAcadMashtabDefault, 500)                                                        \
    X(qint32, lngAcadMashtabGPDefault, 5000)                                                     \
    X(qint32, lngAcadMashtabRaspDefault, 5000)                                                   \
    X(qint32, lngAcadMashtabPMDefault, 2000)                                                     \
    X(qint32, lngAcadMashtabTPDefault, 100)                                                      \
    X(qint32, lngAcadMashtabGPTPDefault, 1000)                                                   \
    X(qint32, lngAcadMashtabRaspTPDefault, 500)                                                  \
    X(qint32, lngAcadMashtabPlanDefault, 100)                                                    \
    X(qint16, intAcadRasstMin, 1)                                                                \
    X(bool, blnAcadPointSep, false)                                                              \
    /* schemes and drawings of documents */                                                      \
    X(bool, blnOboznCh, false)                                                                   \
    X(bool, blnOKStoShemaRasp, false)                                                            \
    X(bool, blnPolyline, false)                                                                  \
    X(bool, blnOboznTAV, false)                                                                  \
    X(bool, blnAddEtcToCherteg, false)                                                           \
    X(bool, blnOldPointBlack, false)                                                             \
    X(bool, blnOldLineFull, false)                                                               \
    X(bool, blnAddPointToShemaRasp, false)                                                       \
    X(bool, blnShortKNtoShemaRaspTP, false)                                                      \
    X(quint8, bytAllDistGP, 0)                                                                   \
    X(bool, blnAddDistToShema, false)                                                            \
    X(bool, blnShortDistGP, false)                                                               \
    X(quint8, bytShortDistGP, 4)                                                                 \
    X(quint8, bytShortDistGPokrugl, 0)                                                           \
    /* rounding, accuracy and area error */                                                      \
    X(qint16, intOkruglCount, 2)                                                                 \
    X(quint8, bytOkruglType, 0)                                                                  \
    X(bool, blnOkruglTAV_SKP, false)                                                             \
    X(bool, blnOkruglCountMK2, true)                                                             \
    X(bool, blnOkruglDopuskMK, true)                                                             \
    X(bool, blnMKdP, false)                                                                      \
    X(bool, blnMKtoIzmer, true)                                                                  \
    X(bool, blnFormulaMK1, false)                                                                \
    X(bool, blnNoMZnoSKP, false)                                                                 \
    X(quint8, blnSKPIsNom, 1)                                                                    \
    X(bool, blnFormulaTavEGRN, false)                                                            \
    X(double, dblSKPuch, 0.1)                                                                    \
    X(double, dblSKPchUch, 0.1)                                                                  \
    X(double, dblSKPtp, 0.01)                                                                    \
    X(QString, strSKPformula, QStringLiteral("вычислено с использованием программного обеспечения Credo_DAT 3.1. Mt=")) \
    X(QString, strSKPformulaValue, QString())                                                    \
    X(quint8, bytSKPtav, 0)                                                                      \
    X(QString, strSKPformula2, QString())                                                        \
    X(quint8, bytSKPIsNom2, 1)                                                                   \
    /* boundary plan and agreement act */                                                        \
    X(bool, blnObraz2, false)                                                                    \
    X(bool, blnUtochn2, false)                                                                   \
    X(bool, blnAddChastiUchtKoor, false)                                                         \
    X(bool, blnEZasMK, false)                                                                    \
    X(bool, blnActAgreementManyRows, false)                                                      \
    X(bool, blnMergeSmegn, false)                                                                \
    X(qint16, bytActAgreementPerimetr, 0)                                                        \
    X(qint32, lngActAgreementSumma, 0)                                                           \
    X(bool, blnActAgreementMK1, false)                                                           \
    X(bool, blnNoTitulInSoderg, false)                                                           \
    X(bool, blnAddAdresToUtochn, false)                                                          \
    /* XML documents */                                                                          \
    X(bool, blnXtoYxml, true)                                                                    \
    X(bool, blnXtoYxmlKPT, false)                                                                \
    X(bool, blnXtoYxmlMP, false)                                                                 \
    X(bool, blnNameToNomerXml, false)                                                            \
    X(bool, blnVnutrToVnesh, false)                                                              \
    X(bool, blnAddProcherkToDefinition, false)                                                   \
    X(bool, blnSetGUIDasNumberKP, false)                                                         \
    X(bool, blnMapPlanGroupPermitted, false)                                                     \
    X(bool, blnDefinitionOboznT, false)                                                          \
    X(bool, blnAddSurveyToMerge, false)                                                          \
    X(bool, blnKPmergeEdge, false)                                                               \
    X(bool, blnSaveProjectToArchive, false)                                                      \
    X(bool, blnNotChangeFileName, false)                                                         \
    X(bool, blnNoticeLimMinMax, false)                                                           \
    X(bool, blnAddElaborationXML, true)                                                          \
    X(quint8, bytClockWise, 1)                                                                   \
    X(bool, blnAutoAreaKP, false)                                                                \
    X(quint8, bytVersionSchema, 5)                                                               \
    X(quint8, bytVersionSchemaTP, 2)                                                             \
    X(quint8, bytVersionSchemaIA, 0)                                                             \
    X(quint8, bytVersionSchemaKP2, 1)                                                            \
    X(quint8, bytVersionSchemaKPT, 1)                                                            \
    X(quint8, bytZoneToGKN, 0)                                                                   \
    /* files, exchange and work */                                                               \
    X(bool, blnAddN, true)                                                                       \
    X(bool, blnAddNpole, false)                                                                  \
    X(bool, blnFullPath, false)                                                                  \
    X(quint8, bytCSVformat, 0)                                                                   \
    X(quint8, bytCommaPoint, 0)                                                                  \
    X(quint8, bytEGRZsep, 1)                                                                     \
    X(bool, blnEGRZyx, false)                                                                    \
    X(bool, blnMifMid, false)                                                                    \
    X(bool, blnMifMidTochki, false)                                                              \
    X(bool, blnExportWGS84, false)                                                               \
    X(QString, strKodCredo, QString())                                                           \
    X(QString, strKlassSeti, QStringLiteral("3"))                                               \
    X(QString, strKNdefault, QStringLiteral("50:30:00"))                                        \
    X(quint8, bytMetod, 0)                                                                       \
    X(qint32, lngAutoSave, 0)                                                                    \
    /* engineers, instruments and reference tables */                                            \
    X(quint8, bytKI, 0)                                                                          \
    X(QString, strKI, QString())                                                                 \
    X(QString, strKIpribors, QString())                                                          \
    X(QString, strKatZemli, QString())                                                           \
    X(QString, strLimMinMax, QString())                                                          \
    X(QString, strDocumentsT, QString())                                                         \
    X(QString, strDocumentsTtp, QString())                                                       \
    X(QString, strAdresT2, QString())                                                            \
    X(QString, strClientsT, QString())

struct SettingsGlobals {
#define VEMORA_DECLARE_SETTING(type, name, def) type name = def;
    VEMORA_SETTINGS_KEYS(VEMORA_DECLARE_SETTING)
#undef VEMORA_DECLARE_SETTING

    // Section Update, read with the other settings.
    qint32 lngUpdateLast = 0;
    quint8 bytUpdateType = 0;
    qint32 lngUpdateLastFindUchet = 0;
};
