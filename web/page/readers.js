// The board as a screen reader knows it: the grid's cells, named as a desktop reader hears
// them, and a polite live region that says what each press did.
const readers = {
  said: document.getElementById('said'),
  board: null,
  game: null,

  // Names the board's cells from the game, and keeps them named. As with a press, the names
  // come after the frame that shows the board, which waits for nothing but its cells.
  attach(board, game) {
    Object.assign(this, {board, game});
    requestAnimationFrame(() => setTimeout(() => this.nameAll()));
  },

  nameAll() {
    this.board.cells.forEach((cell, k) => {
      const name = this.game.name(...this.board.place(k));
      if (cell.getAttribute('aria-label') !== name)
        cell.setAttribute('aria-label', name);
    });
  },

  // A reader looking at the board finds the change it hears of: the names and the words wait
  // until the frame that shows the press has been painted.
  tell(announcement) {
    requestAnimationFrame(() => setTimeout(() => {
      this.nameAll();
      // A new line each time, in place of the last, so that a press that says what the last
      // one did is heard again.
      const line = document.createElement('p');
      line.textContent = announcement;
      this.said.replaceChildren(line);
    }));
  },
};
