// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program on the page, and says in the page, in words, why it cannot start where it
// cannot: no WebAssembly, a file of the site missing, the program stopped at its start. What the
// program says on its standard error as it starts ("kymalo: ...") is shown too.
'use strict';

(function () {
  const screen = document.getElementById('kymalo-screen');
  const status = document.getElementById('kymalo-status');
  const said = [];
  let failed = false;

  function fail(reason) {
    failed = true;
    document.body.dataset.kymalo = 'failed';
    status.className = 'failed';
    status.setAttribute('role', 'alert');
    status.hidden = false;
    status.textContent = 'Kymalo ne peut pas démarrer : ' + reason;
  }

  if (typeof WebAssembly !== 'object') {
    fail('ce navigateur n’exécute pas de programme WebAssembly. Ouvrez la page dans un ' +
         'navigateur récent (Chromium, Firefox, Safari, Edge).');
    return;
  }
  if (typeof createQtAppInstance !== 'function') {
    fail('le fichier kymalo.js manque sur le site, ou le serveur ne l’a pas envoyé.');
    return;
  }

  document.body.dataset.kymalo = 'loading';
  const started = performance.now();
  createQtAppInstance({
    qtContainerElements: [screen],
    // The program's files lie beside the page.
    locateFile: (name) => name,
    print: (line) => console.log(line),
    printErr: (line) => {
      if (line.startsWith('kymalo: '))
        said.push(line.slice('kymalo: '.length));
      console.warn(line);
    },
    // An exit status other than 0, and a stop through abort(), are failures; the program's own
    // words say why, where it gave them.
    onExit: (code) => {
      if (code !== 0)
        fail(said.length > 0 ? said.join(' ') : 'le programme s’est arrêté (état ' + code + ').');
    },
    onAbort: (what) => fail(said.length > 0 ? said.join(' ')
                                            : 'le programme s’est arrêté' + (what ? ' (' + what + ').' : '.')),
  }).then(() => {
    if (failed)
      return;
    // Qt makes the canvas: a screen reader meets it as an application that takes the keys itself
    // (so that Tab and F5 reach the window), named by the window's title and described by the
    // page's words.
    const canvas = screen.querySelector('canvas');
    if (canvas) {
      canvas.setAttribute('role', 'application');
      canvas.setAttribute('aria-label', document.title);
      canvas.setAttribute('aria-describedby', 'kymalo-words');
    }
    document.body.dataset.kymalo = 'running';
    document.body.dataset.startMs = String(Math.round(performance.now() - started));
    if (said.length > 0) {
      status.textContent = said.join(' ');
    } else {
      status.textContent = '';
      status.hidden = true;
    }
  }, (error) => {
    if (!failed)
      fail(String(error && error.message ? error.message : error) +
           ' (le fichier kymalo.wasm manque, ou le serveur ne l’envoie pas comme application/wasm).');
  });
})();
