#include "model/services/tiles.h"

#include "common/numbers.h"
#include "common/state.h"

namespace {

const QChar kFieldSeparator = u'\t';
const QChar kListSeparator = u'\r';

QStringList ShiftList(const QString& field) { return field.isEmpty() ? QStringList() : field.split(kListSeparator); }

}  // namespace

// strTileStored holds the whole text last read and blnTileChosen tells that a source was chosen
// since (a new record counts as chosen and, while empty, writes nothing). A record whose source
// and shifts are as read writes back what it read, a record that did not read included.

void tavTiles::SetTile(quint8 tile) {
    bytTile = tile;
    blnTileChosen = true;
}

// The print form keeps the list position of its source, not its number.
double tavTiles::MoveXprint() const { return Move(movesX, TileOfPosition(Servis::startup().lngTilesPrint)); }
double tavTiles::MoveYprint() const { return Move(movesY, TileOfPosition(Servis::startup().lngTilesPrint)); }

double tavTiles::Move(const QStringList& moves, qint32 tile) {
    const qint32 position = PositionOfTile(tile);
    if (position < 1 || position > moves.size()) return 0;
    double value = 0;
    return Servis::TryStrToDbl(moves[position - 1].trimmed(), value) ? value : 0;
}

void tavTiles::SetMove(QStringList& moves, qint32 tile, double value) {
    const qint32 position = PositionOfTile(tile);
    if (position < 1) return;
    while (moves.size() < position) moves.append(QStringLiteral("0"));
    moves[position - 1] = Servis::NumText(value);
}

void tavTiles::Import(const QString& text) {
    strTileStored = text;
    blnTileChosen = false;
    const QStringList fields = text.split(kFieldSeparator);
    if (fields.size() < 3) return;
    qint32 tile = 0;
    bytTile = Servis::IsLongText(fields[0].trimmed(), tile) && tile <= 255 ? quint8(tile) : 0;
    movesX = ShiftList(fields[1]);
    movesY = ShiftList(fields[2]);
}

QString tavTiles::Save() const {
    if (!blnTileChosen) {
        const QStringList fields = strTileStored.split(kFieldSeparator);
        if (fields.size() < 3 || (ShiftList(fields[1]) == movesX && ShiftList(fields[2]) == movesY)) return strTileStored;
    }
    if (bytTile == 0 && movesX.isEmpty() && movesY.isEmpty()) return QString();
    return QString::number(bytTile) + kFieldSeparator + movesX.join(kListSeparator) + kFieldSeparator + movesY.join(kListSeparator);
}
