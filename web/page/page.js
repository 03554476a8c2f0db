// The page's start: the parts handed to each other, the module and the font from the
// document, and the board dealt and drawn.
const notice = {
  element: document.getElementById('notice'),

  say(text) {
    this.element.textContent = text;
    this.element.hidden = false;
  },
};

function fontSource() {
  return `url(data:font/woff2;base64,${document.getElementById('font').text})`;
}

function moduleBytes() {
  const text = document.getElementById('module').text;
  const bytes = new Uint8Array(text.length);
  for (let k = 0; k < text.length; k++)
    bytes[k] = text.charCodeAt(k);
  return bytes;
}

// The page speaks the language the browser prefers; the board keeps its layout, column 1 at
// the left, and the error dialog its English, as the markup marks them.
function speakPlayersLanguage() {
  const code = game.chooseLanguage(navigator.languages?.length ? navigator.languages
                                                               : [navigator.language]);
  // Either, set anew, restyles the whole page, so each is set only where it changes.
  const page = document.documentElement, lang = code.replace('_', '-');
  const dir = game.rightToLeft() ? 'rtl' : 'ltr';
  if (page.lang !== lang)
    page.lang = lang;
  if (page.dir !== dir)
    page.dir = dir;
  document.querySelector('meta[name="description"]').content = game.pageWord(0);
  board.element.setAttribute('aria-label', game.pageWord(1));
}

// The covered board the document holds shows at once, and takes presses; they wait for the
// module, compiled and dealt while the board shows.
function start() {
  board.build(game);
  play.start({game, board, readers, errorDialog, notice});
  input.attach(board, play);
  touch.attach(board, play);
  // The board is fitted as the first frame is laid out, and the module loaded once it shows.
  requestAnimationFrame(() => {
    fit.attach();
    setTimeout(load);
  });
}

async function load() {
  try {
    const font = new FontFace('Vantorex Captions', fontSource(), {weight: 'bold'});
    await Promise.all([game.load(moduleBytes()), font.load()]);
    board.font = font;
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
