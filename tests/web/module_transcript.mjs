// Plays the game's WebAssembly module through its exports, as a page calls them, and prints
// what it says: for each seed given, one line per press (the place, the action, how many cells
// it uncovered and what it said), then every cell's colour, caption and name; and for each
// message given after --errors, the error dialog's text for it, as JSON.
// Usage: node module_transcript.mjs MODULE SEED... [--errors MESSAGE...]
import fs from 'node:fs';

const [modulePath, ...rest] = process.argv.slice(2);
const seeds = rest.includes('--errors') ? rest.slice(0, rest.indexOf('--errors')) : rest;
const messages = rest.slice(seeds.length + 1);
const bytes = fs.readFileSync(modulePath);
// The one system call the module may make is to stop, on a failure inside it.
const {instance} = await WebAssembly.instantiate(bytes, {
  wasi_snapshot_preview1: {
    proc_exit: (status) => {
      throw new Error('the module stopped: ' + status);
    },
  },
});
const game = instance.exports;
game._initialize?.();
const text = (address) => {
  const memory = new Uint8Array(game.memory.buffer);
  let end = address;
  while (memory[end])
    end++;
  return new TextDecoder().decode(memory.subarray(address, end));
};

for (const seed of seeds) {
  game.vantorex_deal(Number(seed) >>> 0);
  console.log(`seed ${seed}`);
  // The same presses as the desktop's board is given: a mark on every seventh cell, half of
  // them taken back, then every cell uncovered in turn.
  const presses = [];
  for (let k = 0; k < 225; k += 7)
    presses.push([k, 1]);
  for (let k = 0; k < 225; k += 14)
    presses.push([k, 1]);
  for (let k = 0; k < 225; ++k)
    presses.push([k, 0]);
  for (const [k, action] of presses) {
    const row = Math.floor(k / 15) + 1, column = k % 15 + 1;
    const uncovered = game.vantorex_press(row, column, action);
    const said = text(game.vantorex_announcement());
    console.log(`press ${row} ${column} ${action}: ${uncovered}: ${said}`);
  }
  for (let row = 1; row <= 15; ++row) {
    for (let column = 1; column <= 15; ++column) {
      const color = (game.vantorex_color(row, column) >>> 0).toString(16);
      const caption = text(game.vantorex_caption(row, column));
      const name = text(game.vantorex_name(row, column));
      console.log(`cell ${row} ${column}: ${color} '${caption}' ${name}`);
    }
  }
}

for (const message of messages) {
  const size = game.vantorex_message_size();
  const buffer = new Uint8Array(game.memory.buffer, game.vantorex_message(), size);
  const {written} = new TextEncoder().encodeInto(message, buffer.subarray(0, size - 1));
  buffer[written] = 0;
  console.log(JSON.stringify(text(game.vantorex_error_text())));
}
