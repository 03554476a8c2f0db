/*
 * Owns the cells by value and gives the shared rules a bordered table of pointers into them. Deal
 * must run before the first Press, since it links the neighbours and lays the mines.
 */
#include "PlainBoard.h"
#include "Telling.h"

void PlainCell::SetNeighbours(PlainCell *above, PlainCell *right, PlainCell *below, PlainCell *left)
{
    CellAbove = above;
    CellRight = right;
    CellBelow = below;
    CellLeft = left;
}

void PlainCell::CountAdjacentMines()
{
    Rules::CountAdjacentMines(*this);
}

void PlainCell::OpenEmptyArea()
{
    Rules::OpenEmptyArea(*this);
}

PlainBoard::PlainBoard()
{
    for (int i = 1; i <= Rules::BoardSize; ++i) {
        for (int j = 1; j <= Rules::BoardSize; ++j) {
            storage[i - 1][j - 1] = PlainCell(i, j);
            // Cell (1, 1) lives in storage[0][0]. The pointers stay good across deals because
            // cells are overwritten in place.
            cells[i][j] = &storage[i - 1][j - 1];
        }
    }
}

void PlainBoard::Deal(std::uint32_t seed)
{
    // Clears the old values first, as counting adds to Value; only each cell's place is carried
    // over.
    for (auto &row : storage) {
        for (PlainCell &cell : row)
            cell = PlainCell(cell.row, cell.column);
    }
    announcement.clear();
    Rules::Generator generator(seed);
    Rules::SetUpBoard(cells, generator);
}

int PlainBoard::Press(int row, int column, Rules::Action action)
{
    // A press off the board leaves the previous announcement standing.
    if (!At(row, column))
        return 0;
    // The callback runs before and after the press, and the difference is the number returned.
    const Telling::Told told =
            Telling::Press(*cells[row][column], action, [this] { return Opened(); });
    announcement = told.announcement;
    return told.uncovered;
}

const PlainCell *PlainBoard::At(int row, int column) const
{
    if (row < 1 || row > Rules::BoardSize || column < 1 || column > Rules::BoardSize)
        return nullptr;
    return cells[row][column];
}

std::string PlainBoard::Name(int row, int column) const
{
    const PlainCell *cell = At(row, column);
    return cell ? Telling::Name(*cell) : std::string();
}

int PlainBoard::Opened() const
{
    int opened = 0;
    for (const auto &row : storage) {
        for (const PlainCell &cell : row)
            opened += cell.Opened;
    }
    return opened;
}
