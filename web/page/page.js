// The page's start: the parts handed to each other, the module and the font from the
// document, and the board dealt and drawn.
const notice = {
  element: document.getElementById('notice'),

  say(text) {
    this.element.textContent = text;
    this.element.hidden = false;
  },
};

function bytesOf(base64) {
  return Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
}

function moduleBytes() {
  return Uint8Array.from(moduleText, (c) => c.charCodeAt(0) & 0xff);
}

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

// The covered board the document holds shows at once, and takes presses; they wait for the
// module, compiled and dealt while the board shows.
async function start() {
  fit.attach();
  board.build(game);
  play.start({game, board, readers, errorDialog, notice});
  input.attach(board, play);
  touch.attach(board, play);
  try {
    const font = new FontFace('Vantorex Captions', bytesOf(fontBase64), {weight: 'bold'});
    document.fonts.add(font);
    await Promise.all([game.load(moduleBytes()), font.load()]);
  } catch (error) {
    play.running = false;
    board.element.hidden = true;
    notice.say(`Vantorex cannot run in this browser: ${error.message}`);
    return;
  }
  speakPlayersLanguage();
  game.deal();
  board.draw();
  readers.attach(board, game);
  play.begin();
  board.element.removeAttribute('aria-busy');
  worker.start();
}

start();
