// An error that escapes a press is reported as the desktop game reports one: a dialog that
// waits for its answer, whose OK goes on with the game and whose Cancel ends it.
const errorDialog = {
  element: document.getElementById('error'),
  text: document.getElementById('error-text'),

  show(error) {
    let message = String(error && error.message || error);
    if (!message.endsWith('.'))
      message += '.';
    this.text.textContent = `${message}\n\nPress OK to ignore and risk data corruption.\n` +
        'Press Cancel to kill the program.';
    this.element.returnValue = '';
    this.element.showModal();
  },

  // Escape answers Cancel, as it does on the desktop.
  watch(onCancel) {
    this.element.addEventListener('close', () => {
      if (this.element.returnValue !== 'ok')
        onCancel();
    });
  },
};
