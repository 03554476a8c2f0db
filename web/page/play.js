// The game's manager: a press goes to the rules, the board shows what it did, and readers are
// told; a press that fails brings the error dialog. It keeps no rules and draws nothing itself.
const play = {
  running: false,
  // The board shows before the module is ready; a press made until then waits for it.
  ready: false,
  waiting: [],

  // The parts it plays with, handed to it by the page: game, board, readers, errorDialog and
  // notice.
  start(parts) {
    Object.assign(this, parts);
    this.errorDialog.watch(() => this.end());
    this.running = true;
  },

  // The module has dealt the board: the presses that waited for it are played, in their order.
  begin() {
    this.ready = true;
    for (const [place, action] of this.waiting.splice(0))
      this.press(place, action);
  },

  uncover(place) {
    this.press(place, this.game.uncover);
  },

  mark(place) {
    this.press(place, this.game.mark);
  },

  press([row, column], action) {
    if (!this.running || this.errorDialog.element.open)
      return;
    if (!this.ready) {
      this.waiting.push([[row, column], action]);
      return;
    }
    try {
      this.game.press(row, column, action);
    } catch (error) {
      this.board.draw();
      this.errorDialog.show(this.game.errorText(String(error && error.message || error)));
      return;
    }
    this.board.draw();
    this.readers.tell(this.game.announcement());
  },

  // Ending the game is the page's closing: it keeps no board a player could go on with.
  end() {
    this.running = false;
    this.board.element.hidden = true;
    this.notice.say(this.game.pageWord(2));
  },
};
