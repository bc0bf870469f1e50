#include "model/tiles.h"

#include "common/numbers.h"
#include "common/state.h"

namespace {

const QChar kFieldSeparator = u'\t';
const QChar kListSeparator = u'\r';

}  // namespace

void tavTiles::SetTile(quint8 tile) {
    bytTile = tile;
    blnTileChosen = true;
}

double tavTiles::MoveXprint() const { return Move(movesX, Servis::startup().lngTilesPrint); }
double tavTiles::MoveYprint() const { return Move(movesY, Servis::startup().lngTilesPrint); }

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
    const QStringList fields = text.split(kFieldSeparator);
    if (fields.size() < 3) return;
    qint32 tile = 0;
    bytTile = Servis::IsLongText(fields[0].trimmed(), tile) && tile <= 255 ? quint8(tile) : 0;
    strTileStored = fields[0];
    blnTileChosen = false;
    movesX = fields[1].isEmpty() ? QStringList() : fields[1].split(kListSeparator);
    movesY = fields[2].isEmpty() ? QStringList() : fields[2].split(kListSeparator);
}

QString tavTiles::Save() const {
    // A record never read nor shifted writes nothing, as a new project always has.
    if (blnTileChosen && bytTile == 0 && movesX.isEmpty() && movesY.isEmpty()) return QString();
    const QString tile = blnTileChosen ? QString::number(bytTile) : strTileStored;
    return tile + kFieldSeparator + movesX.join(kListSeparator) + kFieldSeparator + movesY.join(kListSeparator);
}
