// Loads the game's module and the captions' font, shows the board, and plays it.
const notice = document.getElementById('notice');

function say(text) {
  notice.textContent = text;
  notice.hidden = false;
  board.element.hidden = true;
}

const play = {
  running: false,

  press(row, column, action) {
    if (!this.running || errorDialog.element.open)
      return;
    try {
      game.press(row, column, action);
    } catch (error) {
      board.draw();
      errorDialog.show(error);
      return;
    }
    board.draw();
    readers.tell(game.announcement());
  },

  // Ending the game is the page's closing: it keeps no board a player could go on with.
  end() {
    this.running = false;
    say(game.pageWord(2));
  },
};

// The page speaks the language the browser prefers; the board keeps its layout, column 1 at
// the left, and the error dialog its English, as the markup marks them.
function speakPlayersLanguage() {
  const code = game.chooseLanguage(navigator.languages?.length ? navigator.languages
                                                               : [navigator.language]);
  document.documentElement.lang = code.replace('_', '-');
  document.documentElement.dir = game.rightToLeft() ? 'rtl' : 'ltr';
  document.querySelector('meta[name="description"]').content = game.pageWord(0);
  board.element.setAttribute('aria-label', game.pageWord(1));
}

async function fetched(name) {
  const response = await fetch(name);
  if (!response.ok)
    throw new Error(`${name} could not be loaded (${response.status})`);
  return response;
}

async function start() {
  fit.attach();
  let staging;
  try {
    const files = ['vantorex-game.wasm', 'vantorex-captions.woff2'];
    const [moduleResponse, fontResponse] = await Promise.all(files.map(fetched));
    staging = worker.stage([[files[0], moduleResponse.clone()], [files[1], fontResponse.clone()]]);
    const font = new FontFace('Vantorex Captions', await fontResponse.arrayBuffer(),
                              {weight: 'bold'});
    document.fonts.add(font);
    await Promise.all([game.load(await moduleResponse.arrayBuffer()), font.load()]);
  } catch (error) {
    say(`Vantorex cannot run in this browser: ${error.message}`);
    return;
  }
  speakPlayersLanguage();
  game.deal();
  board.build();
  board.draw();
  readers.nameAll();
  input.attach();
  touch.attach();
  errorDialog.watch(() => play.end());
  notice.hidden = true;
  board.element.hidden = false;
  play.running = true;
  worker.start(staging);
}

start();
