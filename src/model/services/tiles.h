#pragma once
// The project's basemap record: which basemap source is shown and the manual shift of each
// source. A source at position n of the settings' source list has the number n + 10; 0 is no
// basemap. The shift of a source is kept at that source's position in two lists (X north, Y east,
// metres), so that every source keeps its own shift while another is shown.
//
// The stored form is one line: the shown number, the X list and the Y list separated by TAB, each
// list's entries separated by CR (an entry per source position from 1; a missing entry is no
// shift). A record read and written unchanged gives back the same text.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class tavTiles {
public:
    // The shown source; 0 none.
    quint8 Tile() const { return bytTile; }
    void SetTile(quint8 tile);

    // The manual shift of the shown source (0 with none shown); setting it with none shown does
    // nothing.
    double MoveX() const { return Move(movesX, bytTile); }
    double MoveY() const { return Move(movesY, bytTile); }
    void SetMoveX(double value) { SetMove(movesX, bytTile, value); }
    void SetMoveY(double value) { SetMove(movesY, bytTile, value); }
    // The shift of any source number.
    double MoveXOf(qint32 tile) const { return Move(movesX, tile); }
    double MoveYOf(qint32 tile) const { return Move(movesY, tile); }
    // The shift of the source at the list position chosen in the print form
    // (Servis::startup().lngTilesPrint; 0 none).
    double MoveXprint() const;
    double MoveYprint() const;

    // The shown source has a shift.
    bool IsTileMove() const { return MoveX() != 0 || MoveY() != 0; }
    // Whether a web basemap is to be shown: the current source setting is not empty, or a source
    // number is set.
    bool IsTileVisible(bool currentSourceEmpty) const { return !currentSourceEmpty || bytTile != 0; }

    // Reads the stored line; a line of fewer than three TAB-separated fields changes nothing.
    void Import(const QString& text);
    QString Save() const;
    // The project reader's reset after reading: no source shown (the record keeps what it read).
    void ResetShown() { bytTile = 0; }

    // The source number of list position n and back.
    static qint32 TileOfPosition(qint32 position) { return position + 10; }
    static qint32 PositionOfTile(qint32 tile) { return tile - 10; }

private:
    static double Move(const QStringList& moves, qint32 tile);
    static void SetMove(QStringList& moves, qint32 tile, double value);

    quint8 bytTile = 0;
    // The shown number's text as read; written back until a source is chosen.
    QString strTileStored;
    bool blnTileChosen = true;
    QStringList movesX;
    QStringList movesY;
};
