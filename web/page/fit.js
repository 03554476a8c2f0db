// A phone's browser lays the page out as wide as the viewport says. Where its screen is smaller
// than the board, the page asks for enough CSS pixels to hold the whole board across and down,
// and the browser scales the page to the screen, as Windows scales a program that is not
// DPI-aware; where the screen has room, a CSS pixel stays a pixel of the board. It fits again
// when the phone turns. A desktop browser keeps the tab's own size, and scrolls.
// Centred in a tab of an even width or height, the board would be laid out at half a pixel and
// painted at the whole pixel beside it, where a press on a gap's painted pixel reaches the cell
// next to it: the board is moved back onto whole pixels each time the page is laid out anew.
const fit = {
  viewport: document.querySelector('meta[name="viewport"]'),
  size: geometry.clientSize,

  attach() {
    this.fit();
    addEventListener('resize', () => this.fit());
    addEventListener('resize', () => this.align());
    // The board comes out of hiding once the game has loaded.
    new ResizeObserver(() => this.align()).observe(board.element);
  },

  // Moves the board by what it is off a whole pixel, from where it would be unmoved; unchanged,
  // the page is not laid out again for it.
  align() {
    const style = board.element.style, place = board.element.getBoundingClientRect();
    const shift = (at, moved) => {
      const by = (at - (parseFloat(moved) || 0)) % 1;
      return by ? `${-by}px` : '';
    };
    const left = shift(place.left + scrollX, style.left);
    const top = shift(place.top + scrollY, style.top);
    if (style.left !== left)
      style.left = left;
    if (style.top !== top)
      style.top = top;
  },

  fit() {
    const screenWidth = visualViewport.width * visualViewport.scale;
    const screenHeight = visualViewport.height * visualViewport.scale;
    const wanted = screenWidth >= this.size && screenHeight >= this.size
        ? 'width=device-width, initial-scale=1'
        : 'width=' + Math.ceil(this.size * Math.max(1, screenWidth / screenHeight));
    if (this.viewport.content !== wanted)
      this.viewport.content = wanted;
  },
};
