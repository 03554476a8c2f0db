// The board as the desktop window lays it out: 15 by 15 cells of 30 pixels, a pixel apart,
// 20 pixels in from the window's edge.
const boardSize = 15;
const board = {
  element: document.getElementById('board'),
  cells: [],

  build() {
    for (let row = 1; row <= boardSize; ++row) {
      const line = document.createElement('div');
      line.setAttribute('role', 'row');
      for (let column = 1; column <= boardSize; ++column) {
        const cell = document.createElement('div');
        cell.setAttribute('role', 'gridcell');
        cell.dataset.row = row;
        cell.dataset.column = column;
        cell.style.left = `${20 + 31 * (column - 1)}px`;
        cell.style.top = `${20 + 31 * (row - 1)}px`;
        line.append(cell);
        this.cells.push(cell);
      }
      this.element.append(line);
    }
  },

  cell(row, column) {
    return this.cells[(row - 1) * boardSize + (column - 1)];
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
      const color = game.color(row, column), caption = game.caption(row, column);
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
