// An error that escapes a press is reported as the desktop game reports one: a dialog that
// waits for its answer, whose OK goes on with the game and whose Cancel ends it.
const errorDialog = {
  element: document.getElementById('error'),
  text: document.getElementById('error-text'),

  // Shows the text the game gives for the error.
  show(text) {
    this.text.textContent = text;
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
