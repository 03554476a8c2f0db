#include "PlainBoard.h"
#include "Words.h"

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
        for (int j = 1; j <= Rules::BoardSize; ++j)
            cells[i][j] = &storage[i - 1][j - 1];
    }
}

void PlainBoard::Deal(std::uint32_t seed)
{
    for (auto &row : storage) {
        for (PlainCell &cell : row)
            cell = PlainCell();
    }
    announcement.clear();
    Rules::Generator generator(seed);
    Rules::SetUpBoard(cells, generator);
}

int PlainBoard::Press(int row, int column, Rules::Action action)
{
    if (!At(row, column))
        return 0;
    const int before = Opened();
    PlainCell &cell = *cells[row][column];
    Rules::Press(cell, action);
    const int uncovered = Opened() - before;
    announcement = Words::Announcement(Name(row, column), uncovered);
    return uncovered;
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
    return cell ? Words::Name(row, column, cell->color, cell->caption) : std::string();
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
