#pragma once
// The address classifier's picker "КЛАДР": over an open address editor the user chooses, level by
// level, a region, district, city, locality, street and house from the program's classifier
// database, each level a search box over an always-open list; the status shows the chosen chain
// with its OKATO code, classifier code and postal index, and two buttons hand the codes or the
// levels' types and names into the editor's boxes (the editor keeps them until its own OK).
//
// The chosen row of each level is kept when it is chosen, so a later search that replaces the
// level's list never loses it; every status refresh starts OKATO, code and index empty.

#include <QDialog>
#include <QString>
#include <optional>

#include "kladr/database.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class frmAddress;

class frmKLADR : public QDialog {
    Q_OBJECT
public:
    explicit frmKLADR(frmAddress* editor, QWidget* parent = nullptr);
    ~frmKLADR() override;

    // Loads, runs the preset from the editor, shows modally (controls::ShowModal), unloads.
    int Show();

    bool blnActive = false;
    static constexpr int kLevels = 6;

    QLineEdit* txtFind[kLevels] = {};  // txtRegionFind … txtLevel1Find
    QListWidget* DBCombo[kLevels] = {};  // DBCombo1 … DBCombo6
    QLabel* lblStatus = nullptr;
    QPushButton *cmdSetKLADR = nullptr, *cmdPrinatAddress = nullptr, *cmdPrinatCods = nullptr, *cmdClose = nullptr;

    // Closes the database and the lists (the maintenance window calls it before it changes the file).
    void CloseDB();
    void OpenDB();

    // The user's actions, for the tests as for the window.
    void DBCombo_Click(int level, int row);
    // Chooses the row of that code in a level's list as a click would (no row: the level's choice
    // is cleared and its step runs all the same).
    void ChooseCode(int level, const QString& code);
    void cmdPrinatCods_Click();
    void cmdPrinatAddress_Click();
    void cmdSetKLADR_Click();
    void Form_Activate();

    // The status text as built (lines separated by CR).
    const QString& StatusText() const { return strStatus_; }
    const Kladr::Parts& parts() const { return parts_; }
    // The chosen row of a level, if any.
    const std::optional<Kladr::Row>& Chosen(int level) const { return chosen_[level]; }
    // The rows a level's list shows.
    const Kladr::Result& Rows(int level) const { return results_[level]; }

private:
    void buildControls();
    bool Form_Load();
    void Step(int level);
    void Load(int level);
    void Search(int level);
    void Fill(int level);
    bool AnyChosenAbove(int level) const;
    void ShowStatus();
    void ReadLevelItem(int level, QString& text, QString& okato, QString& code, QString& index, QString* name = nullptr,
                       QString* type = nullptr) const;

    frmAddress* editor_;
    Kladr::Database db_;
    Kladr::Result results_[kLevels];
    std::optional<Kladr::Row> chosen_[kLevels];
    Kladr::Parts parts_;
    QString strOKATO_, strCode_, strIndex_, strStatus_;
    bool filling_ = false;
};
