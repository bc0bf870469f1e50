#pragma once
// The editable grid of the dialogs: one widget with two flavours, tavGrid (own in-place text
// and list editors, the Down-key row timer, wheel scrolling by rows) and tavGrid2 (the table's
// own cell editor, Boolean check columns, row objects, appending fills). Cells are addressed
// (row, column) from 0; row 0 is the header row unless RowNoHead removed it, column 0 the
// narrow row-header column, so data begin at (1, 1). Widths and heights are in twips.
//
// Hosts configure the grid at load time (FormatString or Cols, ColsWidthArr, FormatColumn,
// flags, then NoAddNew and NoResizing for a fixed table), fill it from grid text (Clip: cells
// by TAB, rows by CR) and read it back (Clip2). The grid tells the host about the user's edits
// through five signals, named after the events: BeforeChange, Click, BeforeRemoveItem,
// LostFocusMy and SaveToKatalog.
//
// Every member that can fail shows the grid's error box, a prefix naming the member followed by
// the error's description and number ("Ошибка: (FTMg)Индекс вне допустимого диапазона(9)"),
// through the platform layer, and then ends; a getter then gives 0, the empty text or false.

#include <QFont>
#include <QStringList>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/array2d.h"
#include "common/collection.h"
#include "controls/grid/grid_model.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QTableView;
class QTimer;
class QAction;
class tavPolygon;

// The format of a column: its code and the text new rows receive in it.
struct ColFormat {
    quint8 Format = 0;  // 0 text, 1 number, 2 list, 3 numeric list, 4 check, 6 file, 7 date
    QString DefaultValue;
};

// The item list of a list column; the grid keeps the host's own list, so items the host adds
// later are offered at the next reload.
using GridCboList = std::shared_ptr<OrderedCollection<QString>>;

class GridControl : public QWidget {
    Q_OBJECT
public:
    enum class Flavour { Grid, Grid2 };
    ~GridControl() override;

    // --- editing (both) ---
    // Starts editing the current cell as if the character KeyAscii (ANSI code page) was typed;
    // 32 stands for a double-click; 13 and 27 do nothing.
    void FGEdit(qint16 KeyAscii);
    // True when nothing was typed into the row: column 1 blank and, in tavGrid, every other cell
    // blank or holding only what a new row is given (its column's default; check cells do not
    // count); in tavGrid2 column 1 blank alone. With Delete an empty row is removed (or emptied
    // when it is the only data row). RowNumber 0 means the current row in a grid with a header;
    // the row looked at is written to *resolvedRow.
    bool IsRowEmpty(bool Delete = false, qint32 RowNumber = 0, qint32* resolvedRow = nullptr);

    // --- content and text exchange ---
    QString Clip2(bool All = true);
    QString Clip3(qint32 rStart = 0, qint32 cStart = 0, qint32 rEnd = 0, qint32 cEnd = 0);
    QString TextMatrix(qint32 Row, qint32 Col);
    void TextMatrix(qint32 Row, qint32 Col, const QString& strValue);
    double TextMatrixDouble(qint32 Row, qint32 Col);
    QString RowText(qint32 Row);
    bool CellEmpty(qint32 Row, qint32 Col);
    void SelectRow(qint32 Index, qint32 iCol = 0);
    void Remove(qint32 Index = 0);
    void Clear();
    // The patterns of the files a file column takes, separated by ";" ("*.pdf;*.sig").
    QString Filter();
    void Filter(const QString& vData);

    // --- structure and appearance ---
    qint32 Row();
    void Row(qint32 lngRow);
    qint32 Rows();
    void Rows(qint32 lngRows);
    qint32 Cols();
    void Cols(qint32 Count);
    qint32 RowSel();
    void RowSel(qint32 Value);
    qint32 Col() const { return col_; }
    qint32 ColSel() const { return colSel_; }
    qint32 TopRow() const;
    void TopRow(qint32 lngValue);
    qint32 SelectionMode() const { return selectionMode_; }
    void SelectionMode(qint32 lngValue);
    void RowNoHead(bool Value);
    QString FormatString();
    void FormatString(const QString& vData);
    void ColAlignment(qint32 ColIndex, quint8 Align);
    void CellAlignment(qint32 Row, qint32 Col, qint32 Alignment);
    qint32 ColWidth(qint32 Index);
    void ColWidth(qint32 Index, qint32 Width);
    void ColsWidthArr(const QVariantList& ArrayWidth);
    // Widens every shown column narrower than its header's caption, so that the caption shows
    // whole (a short column of check marks under a longer word, a caption in a larger font).
    void FitColumnsToHeaders();
    // The width in pixels that shows every shown column whole without scrolling sideways: the row
    // header, the columns, the frame and room for the vertical scroll bar.
    int WholeWidth() const;
    void RowHeightArr(const QVariantList& ArrayHeight);
    qint16 RowHeight(qint32 Row) const;
    void RowHeight(qint32 Row, qint16 intHeight);
    void RowUnvisible(qint32 Row);
    void Merge(qint32 rowStart, qint32 RowEnd, qint32 colStart, qint32 ColEnd, const QString& Value);
    void NoAddNew();
    void NoResizing();
    void NoDelete(bool Value) { blnNoDelete = Value; }
    void IsConfirm(bool Value) { blnIsConfirm = Value; }
    void TypeFG(quint8 Value) { bytTypeFG = Value; }
    void AutoText(quint8 Value) { bytAutoText = Value; }
    void BackColor(qint32 Value);
    bool Enabled();
    void Enabled(bool Value);
    void ToolTipTextFG(const QString& Value);
    void EnabledFG(bool Value);
    QFont Font() const;
    void Font(const QFont& Value);
    double FontSize() const;
    void FontSize(double Value);

    // --- column formats, lists, typed cells ---
    void FormatColumn(qint32 Index, qint32 Format, const QString& DefaultValue = QString());
    // Grid: IsStyleCombo and IsImages are not used. Grid2: the column's list as "|"-joined items,
    // led by "|" when the user may also type (IsStyleCombo); IsImages centres the column.
    void CollCboListUpdate(const QString& strCol, const GridCboList& collData, qint32 intResize = 0,
                           bool IsStyleCombo = false, bool IsImages = false);
    void ColSelValue(quint8 Col, const QString& strValue);

    // --- clipboard and row copy, column meanings ---
    QString RowsCopy();
    void RowPaste(const QString& strClip, qint32 lngRow);
    bool ShowMnuCopy() const { return blnShowMnuCopy; }
    void ShowMnuCopy(bool blnValue) { blnShowMnuCopy = blnValue; }
    void ShowMnuToKatalog(bool blnValue);
    QString ToKatalog() const { return strToKatalog; }
    // Pastes a grid text into successive rows from the current one (the row menu's "Вставить"):
    // lines end at CR LF, CR or LF; a text whose first line does not fill the data columns
    // exactly, and a record text "TAV_CB_...", are ignored. Raises LostFocusMy once.
    void PasteText(const QString& Text);
    // A new row: at RowNumber, or after the last one (-1) as the arrow key on the last row adds
    // it, with the columns' defaults and, in AutoText mode 1, the next name. Nothing while the
    // current row's first cell is blank.
    void AddNewRow(qint32 RowNumber);
    // The host's own reading of pasted text, tried before PasteText; true when it took the text.
    std::function<bool(const QString& text)> PasteHandler;
    // The meaning of each column as one digit, column 0 first (1 name, 2 X, 3 Y, 4 mean square
    // error, 5 fixing, 6 boundary, 7 ignored, 8 latitude, 9 longitude).
    QString ColsData();
    void ColsData(const QString& strData);
    bool IsLatLon();
    // A new contour of the rows by the column meanings: a row with readable X and Y gives a
    // point in plane coordinates, else one with latitude and longitude a point converted from
    // WGS-84 (code 21, the active transformation). Unnamed points get the project's next free
    // numbers. Null after a failure.
    std::shared_ptr<tavPolygon> Polygon();

    // --- file cells (tavGrid colours them and takes dropped files) ---
    // A chosen path in the form the cell keeps: under the project's folder "\folder\file"
    // unless blnFullPath; a path holding "¦", "|", "¶", a TAB or a line break (the separators
    // of the stored path lists) is refused with a message naming the character and gives "".
    QString CheckFilePath(const QString& p);
    // The file dialog for the current cell; the text the cell is to hold (its own on cancel).
    QString ChooseFile();
    // Colours the file cells of a column: red missing, black present, brown with its ".sig".
    void ColorFileCells(qint32 Col);
    // Files dropped onto the grid: into column 1 when it is a file column.
    void OLEDragDrop(const QStringList& files);

    // One-call configuration: header row, columns, content, widths, an optional list column,
    // the copy menu and the tooltip.
    void Start(const QString& strClip, qint32 lngCols, const QVariantList& arrWidth, const QString& strToolTipText,
               bool blnRowNoHead = false, bool blnShowMnuCopy = false, qint32 lngCboNumber = 0,
               quint8 bytCboStyleValue = 0, const GridCboList& collCbo = nullptr, qint16 intResize = 0);

    // The format of a column (ColFormats has one record more than there are columns).
    ColFormat ColumnFormat(qint32 Index) const;
    // The inner table, its model and, in tavGrid, the in-place editors (for hosts and tests).
    QTableView* fg() const { return fg_; }
    grid::GridModel* model() const { return model_; }
    QLineEdit* txtEdit() const { return txtEdit_; }
    QComboBox* cboEdit() const { return cboEdit_; }
    // The row menu and the column-meaning menu of the header.
    QMenu* mnuLst() const { return mnuLst_; }
    QMenu* mnuFG() const { return mnuFG_; }

signals:
    void BeforeChange();
    void Click(quint8 Col, qint32 Row, qint16 Button, float X, float Y);
    void BeforeRemoveItem(qint32& RowIndex);
    void LostFocusMy();
    void SaveToKatalog();

protected:
    GridControl(Flavour flavour, QWidget* parent);
    bool isGrid2() const { return flavour_ == Flavour::Grid2; }

    // Moves the current cell; internal moves of the content setters skip the cell-enter handling.
    void moveTo(qint32 row, qint32 col, bool handling = true);
    // Fills the grid from grid text; add (second grid only) appends to the rows there.
    void fillFromText(QString strClip, qint32 lngRows, qint32 lngCols, bool blnFixColSel, bool blnCleanIsEmpty,
                      bool blnAdd);
    // The one trap of every member: runs body, and on an error shows the box with prefix.
    bool trap(const QString& prefix, const std::function<void()>& body);

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // tavGrid: wheel turns scroll by whole rows (+1 away from the user).
    void wheelRows(qint16 Wheel);
    bool wordWrap() const;
    void wordWrap(bool on);

    // Shared state of both flavours.
    qint32 lngPrevRow = 0;
    qint32 lngEditRow = 0, lngEditCol = 0;
    bool blnAddNew = true;
    bool blnIsConfirm = false;
    bool blnNoDelete = false;
    quint8 bytTypeFG = 0;
    QList<ColFormat> ColFormats;
    qint32 lngMouseCol = 0;
    Array2D arrCboList2;
    std::unique_ptr<OrderedCollection<GridCboList>> collCboLists;
    quint8 bytCboStyle = 0;
    double dblLastRowTime = 0;
    QString strFilter;
    bool blnShowMnuCopy = false;
    bool blnShowMnuToKatalog = false;
    QString strToKatalog;
    bool blnEditorFocus = false;
    quint8 bytAutoText = 0;
    bool blnCheckValue = false;
    QString strCellBefore;

private:
    // Internal operations.
    bool CommitEdit();
    void NextCell();
    void ToggleCheck(qint32 Row, qint32 Col);
    void ReadCheckValue(qint32 Row, qint32 Col);
    void pressCell(const QMouseEvent* mouse, qint32& row, qint32 col);
    void SelectDataArea(bool blnFixColSel);
    void RemoveRow(qint32 Row);
    void SetColsDefault(qint32 intWidth);
    bool IsCboTextInList();
    void LoadColumnList(qint32 intResize);

    // The cell-leave and cell-enter handling of the current cell.
    void leaveCell();
    void enterCell();
    void cellChangeSteps();
    void setSelectionEnd(qint32 rowSel, qint32 colSel);
    void syncView();
    void onViewCurrentChanged();
    // (RowSel, ColSel) from the view's selection: its corner across from the current cell. With
    // aroundCurrent, only when the selection holds the current cell.
    void takeViewSelectionEnd(bool aroundCurrent);
    void onScroll();
    void onTimer();
    void openEditor(QWidget* editor, const QString& typed, bool selectAll);
    void hideEditors();
    void editorKeyDown(QWidget* editor, QKeyEvent* key, bool& consumed);
    bool gridKeyDown(QKeyEvent* key);
    void mouseReleased(QMouseEvent* event, bool onHeader);
    void grid2CheckRelease(qint16 button, qint32 mouseCol);
    void openFileCell(qint32 row, qint32 col);
    bool fileMayOpen(const QString& path) const;
    QString projectFolder() const;
    void showDateCalendar();
    void createMenus();
    void mnuName_Click(int Index);
    void mnuLstCopy_Click();
    void mnuLstPaste_Click();
    void mnuLstToKatalog_Click();
    QString SelText() const;
    void cboPicked(int index);
    void grid2AfterEdit(qint32 row, qint32 col, const QString& before);
    void editKey(qint16 keyAscii, const QString& typed);
    // Keys in tavGrid2's cell editor: 0 left to the editor, 1 Enter, 2 Down on the last row.
    int grid2EditorKey(QKeyEvent* key);
    void grid2EditorDone(int action);
    QString captionOf(int meaning) const;
    friend class GridItemDelegate;

    // Structural changes of the table; the view's own reaction to them is not a move of the user.
    void clampCurrent();
    void structRows(int count);
    void structCols(int count);
    void structFixedRows(int count);
    void structInsertRow(int at, const QString& tabText = QString());
    void structRemoveRow(int row);

    // Sizes on the screen.
    void applyColumnWidth(qint32 col);
    void applyRowHeight(qint32 row);
    void applyHeaderLayout();
    void applyAllSizes();
    void applySpans(qint32 row);
    double koef() const;
    void checkRow(qint32 row) const;
    void checkCell(qint32 row, qint32 col) const;
    void resizeColFormats();
    QWidget* focusGrid() const;

    Flavour flavour_;
    grid::GridModel* model_ = nullptr;
    QTableView* fg_ = nullptr;
    QLineEdit* txtEdit_ = nullptr;
    QComboBox* cboEdit_ = nullptr;
    QMenu* mnuLst_ = nullptr;
    QMenu* mnuFG_ = nullptr;
    QAction* mnuLstToKatalog_ = nullptr;
    bool inCalendar_ = false;
    QTimer* TimerG = nullptr;
    qint32 row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    qint32 selectionMode_ = 0;
    QString formatString_;
    qint32 rowsWithHeight_ = 0;
    bool syncing_ = false;
    bool inCommit_ = false;
    bool downPressed_ = false;
    bool highlight_ = true;
    QColor foreColor_;
};

// The grid on most dialogs.
class tavGrid : public GridControl {
    Q_OBJECT
public:
    explicit tavGrid(QWidget* parent = nullptr);
    void Clip(const QString& strClip, qint32 lngRows = 0, qint32 lngCols = 0, bool blnFixColSel = false,
              bool blnCleanIsEmpty = false);
    QComboBox* GetCboList() const { return cboEdit(); }
    void CboList2(const QString& strData);
    void CboStyle(quint8 vData) { bytCboStyle = vData; }
    bool WordWrap() const { return wordWrap(); }
    void WordWrap(bool blnValue) { wordWrap(blnValue); }
    void MouseWheel(qint16 Wheel);
};

// The grid of the coordinate editor and the area-error dialog.
class tavGrid2 : public GridControl {
    Q_OBJECT
public:
    explicit tavGrid2(QWidget* parent = nullptr);
    void Clip(const QString& strClip, qint32 lngRows = 0, qint32 lngCols = 0, bool blnFixColSel = false,
              bool blnCleanIsEmpty = false, bool blnAdd = false);
    bool TextMatrixBoolean(qint32 Row, qint32 Col);
    std::shared_ptr<void> RowData(qint32 Row);
    void RowData(qint32 Row, std::shared_ptr<void> objValue);
};
