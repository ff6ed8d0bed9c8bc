// Boards by link: index.html?board=DATA, DATA being a level file's bytes compressed
// with raw DEFLATE and written in base64url without padding. The page makes such a
// link of any level in its storage or of the board open in the editor, and reads one
// back before the game starts; the game's own level reader then judges the file.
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
  // line as the editor's save writes it.
  function levelFileOfState(stateJson) {
    const level = JSON.parse(stateJson).level;
    const lines = level.Board.map((row) => '"' + row + '"');
    level.TeleporterCol.forEach((col, k) => lines.push(col + ',' + level.TeleporterRow[k]));
    lines.push(String(level.NoWallWalk));
    return new TextEncoder().encode(lines.join('\r\n') + '\r\n');
  }

  function address(data) {
    return new URL('index.html?board=' + data, location.href).href;
  }

  return {encode, decode, levelFileOfState, address, LinkProblem, MAX_FILE_BYTES};
})();
