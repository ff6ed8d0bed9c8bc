// The page's other ways to play besides the keyboard: gamepads through the browser's
// Gamepad API, and the on-screen keys for a touch screen. Both end as key events in
// the page's queue: a gamepad's as "Gamepad" and the control's name, which the game's
// key map types as the window's gamepad does; the on-screen keys' as the keyboard's
// own codes (the pad as the keypad's digits).
'use strict';

// Watches the gamepads (plugged in before the page started or while it runs) and
// reports each button pressed and each new direction of the left stick.
window.QtodGamepads = function (queueKey, shown) {
  // The browser's standard layout, button by button; the triggers type nothing.
  const BUTTONS = ['ButtonA', 'ButtonB', 'ButtonX', 'ButtonY', 'LeftShoulder', 'RightShoulder',
                   null, null, 'Back', 'Start', 'LeftStick', 'RightStick',
                   'DpadUp', 'DpadDown', 'DpadLeft', 'DpadRight', 'Guide'];
  // How far the stick must be pushed to point one way, and how far back it must come
  // to count as let go, as in the window; the gap keeps it from chattering.
  const STICK_PUSHED = 16000 / 32767;
  const STICK_LET_GO = 8000 / 32767;
  const POLL_MS = 16;
  const known = new Map();  // pad index -> {pressed: [...], stick: name or null}
  let timer = null;

  function send(name) {
    queueKey({code: 'Gamepad' + name, down: true, repeat: false, shifts: 0});
  }

  function stickDirection(pad, was) {
    const x = pad.axes[0] || 0;
    const y = pad.axes[1] || 0;
    const most = Math.max(Math.abs(x), Math.abs(y));
    if (most > STICK_PUSHED) {
      if (Math.abs(x) > Math.abs(y)) return x > 0 ? 'StickRight' : 'StickLeft';
      return y > 0 ? 'StickDown' : 'StickUp';
    }
    return most < STICK_LET_GO ? null : was;
  }

  function pads() {
    const list = navigator.getGamepads ? navigator.getGamepads() : [];
    return Array.from(list || []).filter((pad) => pad && pad.connected);
  }

  function poll() {
    const present = pads();
    for (const pad of present) {
      let state = known.get(pad.index);
      if (!state) {
        // What is held as the pad appears is not a press.
        state = {pressed: pad.buttons.map((b) => b.pressed), stick: stickDirection(pad, null)};
        known.set(pad.index, state);
      }
      pad.buttons.forEach((button, i) => {
        if (button.pressed && !state.pressed[i] && BUTTONS[i]) send(BUTTONS[i]);
        state.pressed[i] = button.pressed;
      });
      const stick = stickDirection(pad, state.stick);
      if (stick !== state.stick) send(stick || 'StickCentre');
      state.stick = stick;
    }
    for (const index of [...known.keys()]) {
      if (!present.some((pad) => pad.index === index)) known.delete(index);
    }
    shown(present.length);
    if (present.length === 0 && timer !== null) {
      clearInterval(timer);
      timer = null;
    }
  }

  function watch() {
    poll();
    if (timer === null && known.size > 0) timer = setInterval(poll, POLL_MS);
  }

  window.addEventListener('gamepadconnected', watch);
  window.addEventListener('gamepaddisconnected', poll);
  watch();
};

// The on-screen keys: shown on a touch screen (or when the player asks), a press
// types the key as the keyboard would. The phone's own keyboard types the rest.
window.QtodTouch = function (press, fit) {
  const $ = (id) => document.getElementById(id);
  const parts = [$('touch-pad'), $('touch-keys')];
  const toggle = $('touch-toggle');

  function show(on) {
    for (const part of parts) part.hidden = !on;
    document.body.classList.toggle('touch-on', on);
    toggle.setAttribute('aria-pressed', String(on));
    fit();
  }

  for (const button of document.querySelectorAll('.touch button[data-code]')) {
    const code = button.dataset.code;
    // A touch is taken at once and goes no further (no mouse events, no zoom).
    button.addEventListener('touchstart', (e) => {
      e.preventDefault();
      button.classList.add('held');
      press(code);
    }, {passive: false});
    button.addEventListener('touchend', () => button.classList.remove('held'));
    button.addEventListener('touchcancel', () => button.classList.remove('held'));
    button.addEventListener('mousedown', (e) => {
      e.preventDefault();  // the focus stays with the game
      press(code);
    });
  }

  // The phone's keyboard: letters, digits and blanks as the keys they are on.
  const typing = $('touch-typing-input');
  $('touch-typing').addEventListener('click', () => {
    typing.hidden = false;
    typing.focus();
  });
  typing.addEventListener('input', () => {
    for (const ch of typing.value.toUpperCase()) {
      if (ch >= 'A' && ch <= 'Z') press('Key' + ch);
      else if (ch >= '0' && ch <= '9') press('Digit' + ch);
      else if (ch === ' ') press('Space');
    }
    typing.value = '';
  });
  typing.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' || e.key === 'Backspace' || e.key === 'Escape') {
      e.preventDefault();
      press(e.key);
    }
  });
  typing.addEventListener('blur', () => { typing.hidden = true; });

  toggle.addEventListener('click', (e) => {
    show(parts[0].hidden);
    e.currentTarget.blur();
  });
  const touchScreen = (window.matchMedia && matchMedia('(any-pointer: coarse)').matches) ||
                      navigator.maxTouchPoints > 0;
  show(touchScreen);
};
