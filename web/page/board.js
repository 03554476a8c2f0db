// The board as the desktop window lays it out, by the desktop's own figures: `geometry`, which
// the build reads from src/core.
const board = {
  element: document.getElementById('board'),
  cells: [],
  game: null,

  // Lays out the cells, to be drawn from the game given.
  build(game) {
    this.game = game;
    const {boardSize, boardMargin, cellPitch} = geometry;
    for (let row = 1; row <= boardSize; ++row) {
      const line = document.createElement('div');
      line.setAttribute('role', 'row');
      for (let column = 1; column <= boardSize; ++column) {
        const cell = document.createElement('div');
        cell.setAttribute('role', 'gridcell');
        cell.dataset.row = row;
        cell.dataset.column = column;
        cell.style.left = `${boardMargin + cellPitch * (column - 1)}px`;
        cell.style.top = `${boardMargin + cellPitch * (row - 1)}px`;
        line.append(cell);
        this.cells.push(cell);
      }
      this.element.append(line);
    }
  },

  cell(row, column) {
    return this.cells[(row - 1) * geometry.boardSize + (column - 1)];
  },

  // The row and column of the cell an event reached, or null off the cells.
  placeOf(target) {
    const cell = target instanceof Element && target.closest('[role="gridcell"]');
    return cell ? [Number(cell.dataset.row), Number(cell.dataset.column)] : null;
  },

  // Shows every cell as the game has it, and returns those whose look changed.
  draw() {
    const changed = [];
    for (const cell of this.cells) {
      const row = Number(cell.dataset.row), column = Number(cell.dataset.column);
      const color = this.game.color(row, column), caption = this.game.caption(row, column);
      if (cell.dataset.color === color && cell.textContent === caption)
        continue;
      cell.dataset.color = color;
      cell.style.backgroundColor = color;
      cell.textContent = caption;
      changed.push([row, column]);
    }
    return changed;
  },
};
