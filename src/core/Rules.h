#pragma once

// The game's rules, free of any toolkit, so that the desktop's cells and the web page's board
// follow the very same code. A cell type has the members used here: Value, Opened, CellAbove,
// CellRight, CellBelow and CellLeft, Color(), SetColor(), SetCaption(const char *),
// SetNeighbours(), CountAdjacentMines() and OpenEmptyArea().

#include <cstdint>
#include <functional>
#include <random>

namespace Rules {

// 0xAARRGGBB, as Qt's QRgb.
using Rgb = std::uint32_t;
constexpr Rgb Silver = 0xffc0c0c0;
constexpr Rgb White = 0xffffffff;
constexpr Rgb Red = 0xffff0000;
constexpr Rgb Yellow = 0xffffff00;

constexpr int BoardSize = 15;
constexpr int Mines = 15;

enum class Action { Uncover, Mark };

// What the mines are drawn from, seeded as the game is dealt.
using Generator = std::mt19937;
// Yields the generator's next 32-bit output; the board maps each one to a row or a column.
using Draws = std::function<std::uint32_t()>;
// The generator's outputs from the seed given.
Draws SeededDraws(std::uint32_t seed);
// The word scaled into [0, n): the high 32 bits of word times n.
int DrawBelow(std::uint32_t word, int n);
// What an uncovered cell shows: its count, or the mine's mark.
const char *CaptionOf(std::int32_t value);

template<typename Cell> bool IsMine(const Cell *cell)
{
    return cell && cell->Value == -1;
}

template<typename Cell> void CountAdjacentMines(Cell &cell)
{
    if (cell.Value == -1)
        return;

    // Diagonals are reached only through the cells above and below.
    const Cell *neighbours[] = {
            cell.CellAbove,
            cell.CellRight,
            cell.CellBelow,
            cell.CellLeft,
            cell.CellAbove ? cell.CellAbove->CellLeft : nullptr,
            cell.CellAbove ? cell.CellAbove->CellRight : nullptr,
            cell.CellBelow ? cell.CellBelow->CellLeft : nullptr,
            cell.CellBelow ? cell.CellBelow->CellRight : nullptr,
    };
    for (const Cell *neighbour : neighbours) {
        if (IsMine(neighbour))
            ++cell.Value;
    }
}

template<typename Cell> void OpenEmptyArea(Cell &cell)
{
    if (cell.Value != 0)
        return;

    cell.SetColor(White);
    cell.Opened = true;

    for (Cell *neighbour : {cell.CellAbove, cell.CellRight, cell.CellBelow, cell.CellLeft}) {
        if (neighbour && neighbour->Value == 0 && !neighbour->Opened)
            neighbour->OpenEmptyArea();
    }
}

template<typename Cell> void Press(Cell &cell, Action action)
{
    if (action == Action::Mark) {
        cell.SetColor(cell.Color() == Yellow ? Silver : Yellow);
    } else if (cell.Value > 0) {
        cell.SetCaption(CaptionOf(cell.Value));
        cell.SetColor(White);
    } else if (cell.Value == -1) {
        cell.SetCaption(CaptionOf(cell.Value));
        cell.SetColor(Red);
    } else {
        cell.OpenEmptyArea();
    }
}

// Links the cells of a board held one cell deeper on every side, whose border holds no cells,
// lays the mines (row, then column, with replacement) and counts them. The draws are any
// callable that yields 32-bit words: the desktop's Draws, or a Generator itself, which spares
// the web module a std::function.
template<typename Cell, typename Draw>
void SetUpBoard(Cell *(&cells)[BoardSize + 2][BoardSize + 2], Draw &&draws)
{
    for (int i = 1; i <= BoardSize; ++i) {
        for (int j = 1; j <= BoardSize; ++j) {
            cells[i][j]->SetNeighbours(cells[i - 1][j], cells[i][j + 1], cells[i + 1][j],
                                       cells[i][j - 1]);
        }
    }

    for (int draw = 0; draw < Mines; ++draw) {
        const int row = DrawBelow(draws(), BoardSize) + 1;
        const int column = DrawBelow(draws(), BoardSize) + 1;
        cells[row][column]->Value = -1;
    }

    for (int i = 1; i <= BoardSize; ++i) {
        for (int j = 1; j <= BoardSize; ++j)
            cells[i][j]->CountAdjacentMines();
    }
}

} // namespace Rules
