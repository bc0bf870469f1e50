#pragma once
// "Импорт координат из произвольного файла": any text split into a grid by a separator and a
// grouping of lines, the columns given roles (name, X, Y, ...) from the grid's header menu, and
// the rows added to the point pool on OK. The choices can be kept in ten named templates
// (settings section "ImportTemplates", "templ0" ... "templ9": caption, TAB, template digits).
//
// A long text is shown a part at a time: the text box and the grid hold its first lines, a
// further part follows each time either is scrolled to its end, and the rest is kept aside. A
// change of separator or grouping re-splits only what is shown; OK reads the rest's rows under
// the same column roles, and saving, the prefix, the numbering and "Отменить изменения" work on
// the whole text.

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class tavGrid;
class tavPolygon;

class frmImportFree : public QDialog {
    Q_OBJECT
public:
    explicit frmImportFree(QWidget* parent = nullptr);

    // Shows the window modally (the file dialog comes first); an error while opening is shown.
    static void ShowImportFree(QWidget* parent = nullptr);

    // Handlers.
    void Form_Load();
    void Form_Activate();
    // False when the window stays open ("Закрыть окно?" answered No); the templates are written either way.
    bool Form_Unload();
    void txtFile_Change();
    void optSep_Click(int Index);
    void cboRows_Click();
    void cmdAddPref_Click();
    void cmdNum_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileCancel_Click();
    void mnuFileExit_Click();
    void mnuTemplateLoad_Click(int Index);
    void mnuTemplateSave_Click(int Index);

    // The whole text (lines joined by CR LF): what the text box shows and the rest after it; and
    // its replacement.
    QString Text() const;
    void SetText(const QString& text);
    // The lines the text box shows at first and adds at a time (a multiple of every grouping).
    static constexpr int kShownLines = 600;
    // Shows the next lines of the rest (all of it when fewer are left); false when none is left.
    bool ShowMore(qsizetype lines = kShownLines);
    const QString& FilePath() const { return path_; }
    const std::array<QString, 10>& Templates() const { return templates_; }

    QMenuBar* menuBar = nullptr;
    QPlainTextEdit* txtFile = nullptr;
    tavGrid* tavFG = nullptr;
    QGroupBox* frmSeparate = nullptr;
    std::array<QRadioButton*, 5> optSep{};
    QLabel* Label1 = nullptr;
    QComboBox* cboRows = nullptr;
    QPushButton* cmdAddPref = nullptr;
    QLineEdit* txtPref = nullptr;
    QPushButton* cmdNum = nullptr;
    QLineEdit* txtNum = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileCancel = nullptr;
    QAction* mnuFileExit = nullptr;
    std::array<QAction*, 10> mnuTemplateLoad{};
    std::array<QAction*, 10> mnuTemplateSave{};

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool ChooseFile();
    void LoadFile();
    void WriteFile();
    void FillGrid();
    int SeparatorIndex() const;
    QString SeparatorText(bool withBlank) const;
    void SetTemplateCaption(int Index, const QString& caption);
    void WriteTemplates();
    // Every line of the whole text through the change, joined again.
    template <class F>
    void EditLines(F&& change);
    // Shows a text whose lines end at LF (UTF-8): its first lines in the text box, the rest kept aside.
    void ShowText(const QByteArray& plain);
    bool HasText() const;
    std::shared_ptr<tavPolygon> ReadPoints();

    QString path_;
    // The text as loaded and the rest are kept in UTF-8 (a character of a coordinate file is a byte
    // there, two in a QString): lines ending at LF.
    QByteArray loaded_;
    // The lines after those the text box shows, from restAt_ on (-1: the box shows everything).
    QByteArray rest_;
    qsizetype restAt_ = -1;
    std::array<QString, 10> templates_;
    bool activated_ = false;
    bool closingAfterOK_ = false;
    bool filling_ = false;
    bool showing_ = false;  // the grid or the text box is being filled
};
