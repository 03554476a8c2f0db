// The game's own rules, compiled to WebAssembly without Qt: the page keeps no rules of its own,
// only what the module says each cell shows and each press said.
const game = {
  module: null,
  decoder: new TextDecoder(),
  // A press's actions, as the module takes them.
  uncover: 0,
  mark: 1,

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
    return end === address ? '' : this.decoder.decode(memory.subarray(address, end));
  },

  // Writes a text into the module's buffer, as UTF-8 ended by a zero, as many whole characters
  // as it holds; says whether that was all of them.
  write(text) {
    const size = this.module.vantorex_message_size();
    const buffer = new Uint8Array(this.module.memory.buffer, this.module.vantorex_message(), size);
    const {read, written} = new TextEncoder().encodeInto(text, buffer.subarray(0, size - 1));
    buffer[written] = 0;
    return read === text.length;
  },

  // Chooses the player's language from the browser's, most preferred first, as many of them
  // as the module's buffer holds whole; returns the code chosen, "en", "de" or "pt_BR".
  chooseLanguage(languages) {
    let count = languages.length;
    while (count > 0 && !this.write(languages.slice(0, count).join(':')))
      --count;
    if (count === 0)
      this.write('');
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

  press(row, column, action) {
    this.module.vantorex_press(row, column, action);
  },

  // A cell's colour, written as the browser writes a computed one.
  color(row, column) {
    const argb = this.module.vantorex_color(row, column);
    return `rgb(${argb >> 16 & 0xff}, ${argb >> 8 & 0xff}, ${argb & 0xff})`;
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

  // The error dialog's text for a message, in the desktop game's words.
  errorText(message) {
    this.write(message);
    return this.text(this.module.vantorex_error_text());
  },
};
