// On a touch screen a tap is a left press, and a touch held still for half a second a right
// press, the secondary press of a phone. A touch that moves, or a second finger, is the
// player's scroll or pinch, and presses nothing.
const touch = {
  holdMs: 500,
  slopPx: 10,
  current: null,

  // Hears the board's touches, and hands each press to the game's manager.
  attach(board, play) {
    const element = board.element;
    element.addEventListener('touchstart', (event) => {
      this.end();
      const first = event.changedTouches[0];
      const place = board.placeOf(first.target);
      if (event.touches.length !== 1 || !place)
        return;
      const current = {id: first.identifier, x: first.clientX, y: first.clientY, held: false};
      current.timer = setTimeout(() => {
        current.held = true;
        play.mark(place);
      }, this.holdMs);
      current.place = place;
      this.current = current;
    }, {passive: true});
    element.addEventListener('touchmove', (event) => {
      const moved = this.current && this.find(event.touches);
      if (this.current && (!moved || event.touches.length !== 1
                           || Math.hypot(moved.clientX - this.current.x,
                                         moved.clientY - this.current.y) > this.slopPx))
        this.end();
    }, {passive: true});
    element.addEventListener('touchend', (event) => {
      const current = this.current;
      if (!current || !this.find(event.changedTouches))
        return this.end();
      // The touch is the press: the browser's mouse events and click after it would be another.
      event.preventDefault();
      this.end();
      if (!current.held)
        play.uncover(current.place);
    });
    element.addEventListener('touchcancel', () => this.end());
  },

  find(touches) {
    return Array.from(touches).find((t) => t.identifier === this.current.id);
  },

  end() {
    if (this.current)
      clearTimeout(this.current.timer);
    this.current = null;
  },
};
