// The board as the desktop window lays it out, by the desktop's own figures, which the build
// reads from src/core to write the cells into the document.
const board = {
  element: document.getElementById('board'),
  cells: [],
  game: null,
  // The captions' font, loaded, until the first caption shows: the document given it lays the
  // whole board out again, which is then part of the frame that shows the press.
  font: null,

  // What each cell was last drawn as, its colour and caption, from the first draw on.
  looks: null,

  // Takes the cells the document holds, which the style places where the desktop lays them
  // out, to be drawn from the game given.
  build(game) {
    this.game = game;
    this.cells = Array.from(this.element.querySelectorAll('[role="gridcell"]'));
  },

  // The row and column of the kth cell, counted along the rows from 0.
  place(k) {
    return [Math.floor(k / geometry.boardSize) + 1, k % geometry.boardSize + 1];
  },

  // The row and column of the cell an event reached, or null off the cells.
  placeOf(target) {
    const cell = target instanceof Element && target.closest('[role="gridcell"]');
    const k = cell ? this.cells.indexOf(cell) : -1;
    return k < 0 ? null : this.place(k);
  },

  // Shows every cell as the game has it, and returns those whose look changed.
  draw() {
    // Each cell shows the look the document's style gives it until the game gives it another:
    // a cell the game has left covered is not written, nor drawn again.
    if (!this.looks) {
      const look = {color: getComputedStyle(this.cells[0]).backgroundColor, caption: ''};
      this.looks = this.cells.map(() => look);
    }
    const changed = [];
    this.cells.forEach((cell, k) => {
      const [row, column] = this.place(k);
      const color = this.game.color(row, column), caption = this.game.caption(row, column);
      if (this.looks[k].color === color && this.looks[k].caption === caption)
        return;
      if (caption && this.font) {
        document.fonts.add(this.font);
        this.font = null;
      }
      this.looks[k] = {color, caption};
      cell.dataset.color = color;
      cell.style.backgroundColor = color;
      cell.textContent = caption;
      changed.push([row, column]);
    });
    return changed;
  },
};
