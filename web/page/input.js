// The mouse as the desktop game takes it: a left press uncovers and a right press marks, each
// as the button goes down, a second button pressed while the first is held included. The
// middle and extra buttons and the keyboard do nothing. A reader's click on a cell and its
// context menu come with no pointer, and are the left and right presses.
const input = {
  // The click and the menu a mouse press brings after it, which are the press itself.
  owed: {click: false, menu: false},
  settling: 0,

  // Hears the board's presses, and hands each to the game's manager.
  attach(board, play) {
    Object.assign(this, {board, play});
    const element = board.element;
    // A button pressed while another is held comes as a pointer move, not a pointer down.
    element.addEventListener('pointerdown', (event) => this.pressed(event));
    element.addEventListener('pointermove', (event) => {
      if (event.button !== -1)
        this.pressed(event);
    });
    // A click or a menu owed to a press released off the board never comes.
    addEventListener('pointerup', () => {
      clearTimeout(this.settling);
      this.settling = setTimeout(() => this.owed = {click: false, menu: false}, 500);
    });
    // On each cell, so that readers offer a click of the cell itself.
    for (const cell of board.cells) {
      cell.addEventListener('click', (event) => {
        if (!this.paid(event, 'click'))
          this.pressAt(event.target, 'uncover');
      });
    }
    element.addEventListener('contextmenu', (event) => {
      // The browser's own menu would cover the board.
      event.preventDefault();
      if (!this.paid(event, 'menu'))
        this.pressAt(event.target, 'mark');
    });
    // On Linux the middle button pastes, and scrolls on other systems.
    element.addEventListener('mousedown', (event) => {
      if (event.button === 1)
        event.preventDefault();
    });
    element.addEventListener('auxclick', (event) => event.preventDefault());
    // The extra buttons would take the tab back and forward through its history, and the game
    // with it.
    element.addEventListener('mouseup', (event) => {
      if (event.button === 3 || event.button === 4)
        event.preventDefault();
    });
  },

  // Whether the event is one a press of the mouse or a touch has already acted on.
  paid(event, kind) {
    if (event.pointerType === 'touch' || event.pointerType === 'pen')
      return true;
    const owed = this.owed[kind];
    this.owed[kind] = false;
    return owed;
  },

  pressed(event) {
    if (event.pointerType !== 'mouse' || !event.isTrusted)
      return;
    // A button that went up, not down, clears its bit: left 0 and right 2 hold bits 1 and 2.
    const bit = {0: 1, 2: 2}[event.button];
    if (bit === undefined || !(event.buttons & bit))
      return;
    clearTimeout(this.settling);
    this.owed[event.button === 0 ? 'click' : 'menu'] = true;
    this.pressAt(event.target, event.button === 0 ? 'uncover' : 'mark');
  },

  pressAt(target, action) {
    const place = this.board.placeOf(target);
    if (place)
      this.play[action](place);
  },
};
