// A phone's browser lays the page out as wide as the viewport says. Where its screen is smaller
// than the board, the page asks for enough CSS pixels to hold the whole board across and down,
// and the browser scales the page to the screen, as Windows scales a program that is not
// DPI-aware; where the screen has room, a CSS pixel stays a pixel of the board. It fits again
// when the phone turns. A desktop browser keeps the tab's own size, and scrolls.
const fit = {
  viewport: document.querySelector('meta[name="viewport"]'),
  size: geometry.clientSize,

  attach() {
    this.fit();
    addEventListener('resize', () => this.fit());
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
