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
