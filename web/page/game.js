// The game's own rules, compiled to WebAssembly without Qt: the page keeps no rules of its own,
// only what the module says each cell shows and each press said.
const game = {
  module: null,

  async load(moduleBytes) {
    const {instance} = await WebAssembly.instantiate(moduleBytes, {
      // The one system call the module makes is to stop, on a failure inside it.
      wasi_snapshot_preview1: {
        proc_exit: (status) => {
          throw new Error(`the game stopped with status ${status}`);
        },
      },
    });
    this.module = instance.exports;
    this.module._initialize?.();
  },

  text(address) {
    const memory = new Uint8Array(this.module.memory.buffer);
    let end = address;
    while (memory[end])
      end++;
    return new TextDecoder().decode(memory.subarray(address, end));
  },

  // Chooses the player's language from the browser's, most preferred first, as many of them
  // as the module takes; returns the code chosen, "en", "de" or "pt_BR".
  chooseLanguage(languages) {
    for (let count = languages.length; count >= 0; --count) {
      const bytes = new TextEncoder().encode(languages.slice(0, count).join(':') + '\0');
      const buffer = this.module.vantorex_languages(bytes.length);
      if (buffer) {
        new Uint8Array(this.module.memory.buffer).set(bytes, buffer);
        break;
      }
    }
    return this.text(this.module.vantorex_choose_language());
  },

  rightToLeft() {
    return this.module.vantorex_right_to_left() !== 0;
  },

  // The page's own words in the language chosen: 0 its description, 1 the board's name, 2 the
  // notice of a game ended.
  pageWord(which) {
    return this.text(this.module.vantorex_page_word(which));
  },

  // The board's mines are drawn from MT19937 seeded with the wall clock's milliseconds.
  deal() {
    this.module.vantorex_deal(Date.now() % 2 ** 32);
  },

  // Presses a cell, 0 to uncover and 1 to mark.
  press(row, column, action) {
    this.module.vantorex_press(row, column, action);
  },

  color(row, column) {
    const argb = this.module.vantorex_color(row, column) >>> 0;
    return '#' + (argb & 0xffffff).toString(16).padStart(6, '0');
  },

  caption(row, column) {
    return this.text(this.module.vantorex_caption(row, column));
  },

  name(row, column) {
    return this.text(this.module.vantorex_name(row, column));
  },

  announcement() {
    return this.text(this.module.vantorex_announcement());
  },
};
