// A service worker keeps the page's files, so that the game plays with the network gone. On a
// first visit the browser is told of the page's icons and manifest only once the worker serves
// the page, so that they come from the worker's cache and no file comes twice.
// A new release's worker takes over only once this page runs with all of its own files, and
// the next load then has the new release's, all of them.
const worker = {
  registration: null,

  start() {
    if (!('serviceWorker' in navigator))
      return this.link();
    const service = navigator.serviceWorker;
    if (service.controller)
      this.link();
    else
      service.addEventListener('controllerchange', () => this.link(), {once: true});
    service.register('sw.js').then((registration) => {
      this.registration = registration;
      if (registration.active && !service.controller)
        this.link();
      registration.addEventListener('updatefound', () => {
        const installing = registration.installing;
        installing.addEventListener('statechange', () => {
          if (installing.state === 'installed')
            this.takeOver();
          else if (installing.state === 'redundant' && !service.controller)
            this.link();
        });
      });
      this.takeOver();
      // A load the worker served asks the server for a new release; offline, the answer is
      // none. A first load has just fetched the worker.
      if (service.controller)
        registration.update().catch(() => {});
    }, () => this.link());
  },

  link() {
    if (document.querySelector('link[rel="manifest"]'))
      return;
    Object.assign(document.querySelector('link[rel="icon"]'),
                  {href: 'vantorex-32.png', sizes: '32x32', type: 'image/png'});
    const links = [
      {rel: 'apple-touch-icon', href: 'vantorex-192.png'},
      {rel: 'manifest', href: 'vantorex.webmanifest'},
    ];
    for (const attributes of links)
      document.head.append(Object.assign(document.createElement('link'), attributes));
  },

  takeOver() {
    if (this.registration && this.registration.waiting)
      this.registration.waiting.postMessage('take over');
  },
};
