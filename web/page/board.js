// The board as the desktop window lays it out, by the desktop's own figures, which the build
// reads from src/core to write the cells into the document.
const board = {
  element: document.getElementById('board'),
  cells: [],
  game: null,

  // Takes the cells the document holds, written in by the build where the desktop lays them
  // out, to be drawn from the game given.
  build(game) {
    this.game = game;
    this.cells = Array.from(this.element.querySelectorAll('[role="gridcell"]'));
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
