// The mouse as the desktop game takes it: a left press uncovers and a right press marks, each
// as the button goes down, a second button pressed while the first is held included. The
// middle and extra buttons and the keyboard do nothing. A reader's click on a cell and its
// context menu come with no pointer, and are the left and right presses.
const uncover = 0, mark = 1;
const input = {
  attach() {
    const element = board.element;
    // A button pressed while another is held comes as a pointer move, not a pointer down.
    element.addEventListener('pointerdown', (event) => this.pressed(event));
    element.addEventListener('pointermove', (event) => {
      if (event.button !== -1)
        this.pressed(event);
    });
    element.addEventListener('click', (event) => {
      if (!this.fromPointer(event))
        this.pressAt(event.target, uncover);
    });
    element.addEventListener('contextmenu', (event) => {
      // The browser's own menu would cover the board.
      event.preventDefault();
      if (!this.fromPointer(event))
        this.pressAt(event.target, mark);
    });
    // On Linux the middle button pastes, and scrolls on other systems.
    element.addEventListener('mousedown', (event) => {
      if (event.button === 1)
        event.preventDefault();
    });
    element.addEventListener('auxclick', (event) => event.preventDefault());
  },

  // A press's own click and menu follow it from the mouse, a touch's from the touch.
  fromPointer(event) {
    return ['mouse', 'pen', 'touch'].includes(event.pointerType);
  },

  pressed(event) {
    if (event.pointerType !== 'mouse' || !event.isTrusted)
      return;
    // A button that went up, not down, clears its bit: left 0 and right 2 hold bits 1 and 2.
    const bit = {0: 1, 2: 2}[event.button];
    if (bit === undefined || !(event.buttons & bit))
      return;
    this.pressAt(event.target, event.button === 0 ? uncover : mark);
  },

  pressAt(target, action) {
    const place = board.placeOf(target);
    if (place)
      play.press(...place, action);
  },
};
