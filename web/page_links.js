// Boards by link: index.html?board=DATA, DATA being a level file's bytes compressed
// with raw DEFLATE and written in base64url without padding. The page makes such a
// link of any level in its storage or of the board open in the editor, and reads one
// back before the game starts; the game's own level reader then judges the file, and
// the player chooses to play it or to keep it.
'use strict';

window.QtodLinks = (function () {
  // A level file as the editor writes it is under 2 KB; a link holds at most this.
  const MAX_FILE_BYTES = 4096;
  // The most a link's data can be: the file's bound even if it did not compress.
  const MAX_DATA_CHARS = 8192;

  class LinkProblem extends Error {}

  function toBase64Url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(data) {
    if (!/^[A-Za-z0-9_-]*$/.test(data) || data.length % 4 === 1) {
      throw new LinkProblem('its data is not base64url');
    }
    const text = atob(data.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(text, (c) => c.charCodeAt(0));
  }

  async function streamed(bytes, stream, limit) {
    const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        reader.cancel().catch(() => {});
        throw new LinkProblem('it holds more than a level file (' + limit + ' bytes)');
      }
      parts.push(value);
    }
    const whole = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    return whole;
  }

  // The link's data for a level file's bytes.
  async function encode(bytes) {
    if (bytes.length > MAX_FILE_BYTES) {
      throw new LinkProblem('a link holds a level file of up to ' + MAX_FILE_BYTES + ' bytes');
    }
    return toBase64Url(await streamed(bytes, new CompressionStream('deflate-raw'), Infinity));
  }

  // The level file's bytes of a link's data; a LinkProblem says what is wrong.
  async function decode(data) {
    if (data.length > MAX_DATA_CHARS) {
      throw new LinkProblem('it is longer than a board link can be (' + MAX_DATA_CHARS +
                            ' characters)');
    }
    const packed = fromBase64Url(data);
    try {
      return await streamed(packed, new DecompressionStream('deflate-raw'), MAX_FILE_BYTES);
    } catch (e) {
      if (e instanceof LinkProblem) throw e;
      throw new LinkProblem('its data does not unpack');
    }
  }

  // The level file of the program's state (the board open in the editor), line for
  // line as the editor's save writes it. The state gives each byte of the board as the
  // character of the same number.
  function levelFileOfState(stateJson) {
    const level = JSON.parse(stateJson).level;
    const lines = level.Board.map((row) => '"' + row + '"');
    level.TeleporterCol.forEach((col, k) => lines.push(col + ',' + level.TeleporterRow[k]));
    lines.push(String(level.NoWallWalk));
    return Uint8Array.from(lines.join('\r\n') + '\r\n', (c) => c.charCodeAt(0));
  }

  function address(data) {
    return new URL('index.html?board=' + data, location.href).href;
  }

  return {encode, decode, levelFileOfState, address, LinkProblem, MAX_FILE_BYTES};
})();

// The page's side of the links: the Level files panel's link buttons, and the board
// of the address, taken before the game starts. page holds the page's helpers.
window.QtodBoardLinks = function (page) {
  const $ = (id) => document.getElementById(id);
  const links = window.QtodLinks;

  function showLink(bytes, what) {
    page.waitingForBrowser(true);
    return links.encode(bytes).then((data) => {
      const link = $('board-link');
      link.href = links.address(data);
      link.textContent = 'A link to ' + what;
      $('link-note').textContent = '(' + link.href.length + ' characters)';
      $('link-box').hidden = false;
    }).catch((e) => page.say('No link could be made: ' + e.message, true))
        .finally(() => page.waitingForBrowser(false));
  }

  function linkLevel() {
    const FS = page.FS();
    const name = $('level-list').value;
    if (name) showLink(FS.readFile(page.RUN + '/' + name), name);
  }

  function linkEditorsBoard() {
    page.requestState().then((state) => {
      if (JSON.parse(state).machine.hostScreen !== 'editor') {
        page.say('Open the level editor (U on the title menu) to link its board.', true);
        return;
      }
      return showLink(links.levelFileOfState(state), "the editor's board");
    });
  }

  // A page served over plain HTTP has no clipboard.
  function copyLink() {
    const href = $('board-link').href;
    const copy = navigator.clipboard ? navigator.clipboard.writeText(href) : Promise.reject();
    copy.then(() => page.say('The link is copied.'),
              () => page.say('Copy the link from its text.', true));
  }

  // The lowest level number with no file in the run directory, or null.
  function freeLevelName() {
    const taken = new Set(page.levelNames().map((n) => n.toUpperCase()));
    for (let n = 0; n < 100; ++n) {
      const name = 'TOD' + String(n).padStart(2, '0') + '.SCR';
      if (!taken.has(name)) return name;
    }
    return null;
  }

  // The run directory in memory alone: what the storage holds, with the linked board
  // as level 00. Nothing of this visit reaches the storage.
  function runInMemory(board) {
    const FS = page.FS();
    const files = FS.readdir(page.RUN).filter((n) => n !== '.' && n !== '..' && n !== '.shipped')
                      .map((n) => [n, FS.readFile(page.RUN + '/' + n)]);
    FS.unmount(page.RUN);
    FS.mount(FS.filesystems.MEMFS, {}, page.RUN);
    for (const [name, bytes] of files) FS.writeFile(page.RUN + '/' + name, bytes);
    for (const name of page.levelNames()) {
      if (name.toUpperCase() === 'TOD00.SCR') FS.unlink(page.RUN + '/' + name);
    }
    FS.writeFile(page.RUN + '/TOD00.SCR', board);
    $('storage').textContent = 'The linked board is level 00 for this visit; ' +
                               'nothing of it is kept in this browser.';
  }

  // The board of the address, read before the game starts: played as level 00 in a
  // run directory in memory, or kept in the levels under a free number, as the
  // player chooses (a key timeline plays it). A damaged link changes nothing.
  async function takeBoard(boardData) {
    const FS = page.FS();
    let board;
    try {
      board = await links.decode(boardData);
      FS.writeFile('/tmp/linked.SCR', board);
      const problem = Module.ccall('qtod_level_file_problem', 'number', ['string'],
                                   ['/tmp/linked.SCR']);
      FS.unlink('/tmp/linked.SCR');
      if (problem !== 0) {
        throw new links.LinkProblem('the game cannot read it as a level (error ' + problem + ')');
      }
    } catch (e) {
      const why = e instanceof links.LinkProblem ? e.message : String(e);
      page.say('This board link is damaged: ' + why + '. The game starts as it would without it.',
          true);
      document.body.dataset.board = 'refused';
      return;
    }
    if (page.playsTimeline) {
      runInMemory(board);
      document.body.dataset.board = 'played';
      return;
    }
    const free = freeLevelName();
    $('board-offer-text').textContent =
        'This link holds a board (' + board.length + ' bytes). Play it now as level 00, ' +
        (free ? 'keep it in your levels as ' + free + ', ' : '') + 'or start the game without it?';
    $('board-keep').hidden = !free;
    $('board-offer').hidden = false;
    document.body.dataset.board = 'offered';
    page.waitingForBrowser(false);  // the player may take his time
    const choice = await new Promise((resolve) => {
      for (const id of ['board-play', 'board-keep', 'board-skip']) {
        $(id).onclick = () => resolve(id);
      }
    });
    page.waitingForBrowser(true);
    $('board-offer').hidden = true;
    if (choice === 'board-play') {
      runInMemory(board);
      page.say('Playing the linked board: P, then B on the options screen starts level 00.');
    } else if (choice === 'board-keep') {
      FS.writeFile(page.RUN + '/' + free, board);
      page.keep();
      page.say('The board is kept as ' + free + ': the editor loads it with D, L.');
    }
    document.body.dataset.board = choice.slice(6);
  }

  $('upload-file').addEventListener('change', () => {
    const file = $('upload-file').files[0];
    const match = file && /TOD(\d\d)/i.exec(file.name);
    if (match) $('upload-number').value = Number(match[1]);
  });

  return {linkLevel, linkEditorsBoard, copyLink, takeBoard};
};
