#pragma once
// "Данные для экспорта": the registry XML export dialog. It offers the options of one export
// (date of works, packing, checks, certificate, schema version), keeps them in section ExportXML
// of Setting.xml and runs the export on OK (registry/export/export_run.h). The dialog owns the
// export's state (context) and fills it from its controls before the run.
//
// What a caller may rely on:
// - The mode is Servis::startup().bytStatusXML at construction: 0 the project's document, 10
//   the scheme of parcel layout, whose options live under their own keys.
// - The load never raises: an error shows "Ошибка: <description>(<number>)" and the dialog opens
//   with what was filled. Bad stored values take the defaults.
// - The certificate entry is remembered by position and by the certificate's SHA-256 fingerprint:
//   when the store has changed, the remembered certificate is found again by its fingerprint, or
//   the automatic choice is taken; never another certificate at the old position.
// - The schema version list shows the stored version's entry, or the first entry when the stored
//   version has none; OK stores the shown entry's version before the document is written.
// - The crossing check of OK opens the contour utilities through Servis::openers().crossCheck.

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <functional>

#include "registry/certificate.h"
#include "registry/export/export_run.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class tavText;

class frmXML : public QDialog, public ExportRunWindow {
    Q_OBJECT
public:
    explicit frmXML(QWidget* parent = nullptr);
    ~frmXML() override;

    // The export's state and, for tests, the writer the run calls (empty: the context's roots).
    ExportContext context;
    RootWriter rootWriter;

    quint8 bytStatus() const { return bytStatus_; }
    // The help topic of the document kind (15 boundary plan, 22 technical plan, 30 map-plan).
    int HelpContextID = 0;
    // The certificates of the list, entry i + 2 holding collCertificates[i].
    QList<tavCertificate> collCertificates;

    // Handlers.
    void Form_Load();
    void chkActualData_Click();
    void cmdStop_Click();
    void cmdLabel_Click();
    void cboCertificates_Click();
    void cmdCertificate_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();
    void cboVersionSchema_Click();
    void optZoneToGKN_Click(int Index);
    void AdjustOptions();
    void SetPrefixes(bool newSchema) { context.SetPrefixes(newSchema); }
    void ShowStopButton(bool show);

    // The window side of the run.
    void SetOkCaption(const QString& caption) override;
    QString ChooseSavePath(const QString& defaultName, const QString& initialDir) override;
    void CrossCheck() override;
    // OK reads "Онлайн...", Stop replaces the options for the run, the check box shows the step
    // in progress and gets its caption back; the remarks are shown by the check itself.
    void OnlineCheck() override;
    void SetBusy(bool busy) override;

    QLabel* lblDateRabot = nullptr;
    tavText* txtDateRabot = nullptr;
    QCheckBox* chkActualData = nullptr;
    QPushButton* cmdLabel = nullptr;
    QGroupBox* fraZIP = nullptr;
    std::array<QRadioButton*, 2> optZIP{};
    QGroupBox* fraZoneToGKN = nullptr;
    std::array<QRadioButton*, 2> optZoneToGKN{};
    QPushButton* cmdStop = nullptr;
    QCheckBox* chkOnline = nullptr;
    QCheckBox* chkCross = nullptr;
    QCheckBox* chkFindUchet = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboCertificates = nullptr;
    QToolButton* cmdCertificate = nullptr;
    QCheckBox* chkSign2 = nullptr;
    QComboBox* cboVersionSchema = nullptr;
    // Under the version list: the versions whose schema neither XSD folder holds, with the files.
    QLabel* lblVersionSchema = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;

    // Closing, by any way, sets the stop flag that a running check polls.
    void done(int result) override;
    // F1: the help topic of the document kind.
    void keyPressEvent(QKeyEvent* event) override;

    // Reloads the classifier dictionaries after the schema version changed (tests count it).
    static std::function<void()>& DictionaryReload();

private:
    void BuildControls();
    void LoadVersions();
    void LoadCertificates();
    void SelectCertificate();
    // The version the shown entry stands for, into the setting of its document kind; true when
    // the setting changed.
    bool StoreShownVersion();
    // Greys each listed version whose schema files (ExportSchemas) neither XSD folder holds, with
    // the files in its tooltip and under the list, so that no version is chosen that the run could
    // not check; the entries' texts stay.
    void MarkVersionsWithoutSchema();
    ExportOptions OptionsFromControls() const;
    QString OptionKey(const QString& key) const;

    quint8 bytStatus_ = 0;
    bool blnLoading = false;
    bool busy_ = false;
    // Which setting the version list edits.
    enum class VersionTarget { None, SchemeOfParcels, MapPlan, InspectionAct, TechnicalPlan, BoundaryPlan };
    VersionTarget versionTarget_ = VersionTarget::None;
};
