// The settings panel: the window's settings that mean something in a page, kept in
// the same quarrytod.ini text as the window's, in the browser's storage. The panel
// only writes the file; the game reads it with the window's own reader and shows the
// panel what it took (a line it cannot read is named on the page and the console).
'use strict';

window.QtodSettings = function (page) {
  const $ = (id) => document.getElementById(id);
  const panel = $('settings');
  let file = '';

  function readText() {
    try {
      return page.FS().readFile(file, {encoding: 'utf8'});
    } catch (e) {
      return '';
    }
  }

  // The text with the setting's line set to the value: the first line of that name
  // is changed and later ones dropped (the last one read would win), else the line
  // joins the [settings] section.
  function withSetting(text, name, value) {
    const lines = text.split('\n');
    const named = new RegExp('^\\s*' + name + '\\s*=', 'i');
    const line = name + ' = ' + value;
    const first = lines.findIndex((l) => named.test(l));
    if (first >= 0) {
      lines[first] = line;
      return lines.filter((l, i) => i <= first || !named.test(l)).join('\n');
    }
    const section = lines.findIndex((l) => /^\s*\[settings\]\s*$/i.test(l));
    lines.splice(section + 1, 0, line);
    return lines.join('\n');
  }

  // Puts the text in place (none: the game writes the defaults), keeps it and has
  // the game read it again.
  function write(text) {
    const FS = page.FS();
    if (text === null) {
      if (FS.analyzePath(file).exists) FS.unlink(file);
    } else {
      FS.writeFile(file, text);
    }
    page.keep();
    page.ask(page.SETTINGS_CHANGED);
  }

  function changed(name, value) {
    write(withSetting(readText(), name, value));
  }

  const controls = {
    arrows: [$('set-arrows'), (c) => c.value, (c, v) => { c.value = v; }],
    pace: [$('set-pace'), (c) => c.value, (c, v) => { c.value = v; }],
    volume: [$('set-volume'), (c) => c.value, (c, v) => { c.value = v; }],
    pause_on_focus_loss: [$('set-pause'), (c) => (c.checked ? 'yes' : 'no'),
                          (c, v) => { c.checked = v === 'yes'; }],
  };
  for (const [name, [control, value]] of Object.entries(controls)) {
    control.addEventListener('change', () => changed(name, value(control)));
  }
  $('settings-save').addEventListener('click', () => write($('settings-text').value));
  $('settings-defaults').addEventListener('click', () => write(null));

  function enable(on) {
    for (const element of panel.querySelectorAll('input, select, textarea, button')) {
      element.disabled = !on;
    }
  }
  enable(false);

  return {
    // The settings the game runs with, as its reader took them from the file.
    show(where, values) {
      file = where;
      for (const [name, [control, , set]] of Object.entries(controls)) {
        set(control, values[name]);
        panel.dataset[name.replace(/_(.)/g, (m, c) => c.toUpperCase())] = values[name];
      }
      panel.dataset.read = String(Number(panel.dataset.read || 0) + 1);
      $('settings-text').value = readText();
      $('settings-where').textContent = page.scripted ?
          'Read from this browser as ' + where + '; a change holds for this visit alone.' :
          'Kept in this browser as ' + where + '; a change applies at once.';
      enable(true);
    },
    // A key timeline runs on no settings file.
    timeline() {
      $('settings-where').textContent = 'A key timeline runs on the default settings.';
    },
  };
};
