// The preview page: controls for every setting and for what the driver and
// the cab do, and the module's own code (through ModuleBridge) doing the
// rest: reading and checking the settings file, reading what is typed into
// a box as the module reads a value, running the frames, drawing the
// picture the stand draws, and writing the file back. Its words are the
// module's message tables', in the language of the author's browser or the
// one they choose on the page; page_text.js lists the messages it says.
'use strict';

const LONGEST_RUN_S = 600;
// Per kind of setting (as the module names the kinds): the fine step of its
// buttons and arrow keys, and how far its slider reaches, if it has one.
const KINDS = {
  slot: {step: 1},
  keep: {step: 1},
  delay: {step: 10, slider: 5000},
  interval: {step: 10, slider: 2000},
};
const INT32_MIN = -2147483648, INT32_MAX = 2147483647;
// A channel's plot, pixels high, where the picture is held at the top of a
// narrow screen: low enough for a panel to show whole beside its title.
const NARROW_PANEL = 100;
const NARROW = window.matchMedia('(max-width: 900px)');
// The worked example the page opens on, as the repository names it.
const EXAMPLE_PATH = 'examples/power-and-brake/Marovane.ini';

const $ = (id) => document.getElementById(id);

function escape(text) {
  return String(text).replace(
      /[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
}

function hexBytes(hex) {
  const bytes = new Uint8Array(hex.length / 2);
  for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
  return bytes;
}

// 1048576 -> "1,048,576", in every language.
const grouped = (n) => Math.round(n).toLocaleString('en-US');

// The problems of a list that are said; the others are counted.
const PROBLEMS_SAID = 5;

// "2=1 4.5=3" -> { steps: [[2000, 1], [4500, 3]] } in time order, with a
// problem ([message name, values]) for each of the first parts that cannot
// be read, and how many more there are: a list pasted from elsewhere may
// hold thousands.
function parseSteps(text) {
  const steps = [], problems = [];
  let more = 0;
  const problem = (name, values) => {
    if (problems.length < PROBLEMS_SAID)
      problems.push([name, values]);
    else
      ++more;
  };
  for (const part of text.split(/[\s,;]+/).filter((p) => p)) {
    const m = /^(-?\d+(?:\.\d+)?)=(-?\d+)$/.exec(part);
    if (!m) {
      problem('page.step_unread', {part});
      continue;
    }
    const notch = Number(m[2]);
    if (notch < INT32_MIN || notch > INT32_MAX) {
      problem('page.notch_beyond', {notch: m[2]});
      continue;
    }
    steps.push([Math.round(parseFloat(m[1]) * 1000), notch]);
  }
  steps.sort((a, b) => a[0] - b[0]);
  if (more)
    problems.push(
        more === 1 ? ['page.more_problems.one', {}] : ['page.more_problems.other', {count: more}]);
  return {steps, problems};
}

// The value a step list holds at time t (0 before its first step): the last
// step at or before t, found by halving.
function stepAt(steps, t) {
  let lo = 0, hi = steps.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (steps[mid][0] <= t)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo === 0 ? 0 : steps[lo - 1][1];
}

function relaySource(shape, t) {
  const {mode, from, to, start, end, count} = shape;
  if (t <= start) return from;
  if (t >= end) return to;
  const f = (t - start) / (end - start);
  if (mode === 'ramp') return Math.round(from + (to - from) * f);
  const n = Math.max(1, count);
  return Math.round(from + ((to - from) * Math.floor(f * n + 1e-9)) / n);
}

// The driver's and the cab's defaults, in proportion to the run's length.
function defaultNotches(length) {
  const at = (f) => +(length * f).toFixed(1);
  return {
    power: `${at(0.1)}=1 ${at(0.2)}=3 ${at(0.3)}=5 ${at(0.5)}=2 ${at(0.7)}=0`,
    brake: `0=8 ${at(0.1)}=0 ${at(0.6)}=4 ${at(0.8)}=8`,
  };
}
function defaultShape(index, length) {
  return index === 0 ?
      {mode: 'ramp', from: 0, to: 100, start: length * 50, end: length * 500, count: 5} :
      {mode: 'steps', from: 0, to: 100, start: length * 100, end: length * 700, count: 4};
}

// The language of the first of the browser's languages whose primary code
// a table has ("ja" of "ja-JP"); else the tables' first, English.
function chooseLanguage(languages, wanted) {
  for (const tag of wanted) {
    const code = String(tag).toLowerCase().split(/[-_]/)[0];
    if (languages.some((l) => l.code === code)) return code;
  }
  return languages[0].code;
}

// Said when the module cannot start, and with it no message table: so in
// every language the tables have, as written here.
const CANNOT_START = (why) => `The preview cannot start in this browser: ${why}\n` +
    `このブラウザーではプレビューを開始できません: ${why}`;

// A number box's text moved by `by` steps, kept to the digits it had after
// the point: "2.5" + 0.1 -> "2.6".
function stepped(text, by) {
  const value = Number(text);
  const base = Number.isFinite(value) && text.trim() !== '' ? value : 0;
  const places =
      Math.max((String(by).split('.')[1] || '').length, (text.split('.')[1] || '').length);
  return String(+(base + by).toFixed(places));
}

class Page {
  constructor(factory, module) {
    this.factory = factory;
    this.bridge = new ModuleBridge(module);
    this.heading = '';
    this.source = null;       // { name, bytes } of the file read, if any
    this.file = null;         // the same, unless it is the worked example
    this.example = false;     // the file read is the worked example
    this.edited = {};         // controls the author has typed into
    this.shapes = new Map();  // input slot -> its shape
    this.noticeMake = null;   // the notice shown, made in the language spoken
    this.languages = this.bridge.languages();
    // The browser's language; the switch changes it while the page is open.
    this.language =
        chooseLanguage(this.languages, navigator.languages || [navigator.language || '']);
    this.bridge.use(this.language);
    document.documentElement.lang = this.language;
    this.buildLanguages();
    this.buildSettings();
    this.fillWords();
    this.wire();
    this.loadBytes(EXAMPLE_PATH, hexBytes(EXAMPLE_INI), true);
  }

  // The module itself, for a test that stands in for one of its functions.
  get m() { return this.bridge.m; }

  // The message `name` of the module's tables, in the language spoken.
  say(name, values = {}) { return sayThrough(this.bridge, name, values); }

  // The same as HTML: the message's words escaped, and the values in `html`
  // put in as the HTML they are (a file's name in bold, say).
  sayHtml(name, values = {}, html = {}) {
    const keys = Object.keys(html);
    const marked = {...values};
    keys.forEach((k, i) => {
      marked[k] = `\uE000${i}\uE001`;
    });
    return escape(this.say(name, marked)).replace(/\uE000(\d+)\uE001/g, (_, i) => html[keys[i]]);
  }

  // "A, B and C", as the settings check lists names.
  list(items) {
    if (items.length < 2) return items.join('');
    let rest = this.say('check.list.and_pair', {first: items.at(-2), second: items.at(-1)});
    for (let i = items.length - 3; i >= 0; --i)
      rest = this.say('check.list.and_head', {first: items[i], rest});
    return rest;
  }

  // Clauses said one after another, as the settings check joins them:
  // "A; B" in English, sentences in a row in Japanese; '' for none.
  joined(parts) {
    return parts.reduceRight(
        (then, first) => (then ? this.say('check.join.then', {first, then}) : first), '');
  }

  // A size in bytes as an author reads it, exactly: "1,048,576 bytes (1 MiB)";
  // one byte more is "just over 1 MiB", never "1 MiB", the limit's words.
  bytes(n) {
    const count = grouped(n);
    const mib = +(n / 1048576).toFixed(1);
    if (mib < 0.1) return this.say('page.bytes', {count});
    const whole = Number.isInteger(mib) && mib * 1048576 !== n;
    const name = !whole   ? 'page.bytes_mib' :
        n > mib * 1048576 ? 'page.bytes_over_mib' :
                            'page.bytes_under_mib';
    return this.say(name, {count, mib: String(mib)});
  }

  // The page's own words into its HTML under `root`: data-text gives an
  // element's text, data-label its accessible name, each a message that
  // takes no values but these.
  fillWords(root = document) {
    const context = {version: VERSION, longest: LONGEST_RUN_S, period: this.bridge.framePeriod};
    const words = (name) => {
      const values = {};
      for (const k of PAGE_MESSAGES[name] || []) {
        if (!(k in context)) throw new PageWordsError(`the HTML cannot give "${name}" its ${k}`);
        values[k] = context[k];
      }
      return this.say(name, values);
    };
    if (root === document) document.title = words('page.title');
    root.querySelectorAll('[data-text]').forEach((e) => {
      e.textContent = words(e.dataset.text);
    });
    root.querySelectorAll('[data-label]')
        .forEach((e) => e.setAttribute('aria-label', words(e.dataset.label)));
  }

  // The language switch: each language by its own name, labelled in every
  // language, so that an author finds it whatever the page speaks.
  buildLanguages() {
    $('languageLabel').innerHTML =
        this.languages
            .map(
                (l) => `<span lang="${escape(l.code)}">` +
                    `${escape(sayThrough(this.bridge, 'page.language', {}, l.code))}</span>`)
            .join(' / ');
    $('lang').innerHTML = this.languages
                              .map(
                                  (l) => `<option value="${escape(l.code)}" lang="${
                                      escape(l.code)}">${escape(l.name)}</option>`)
                              .join('');
    $('lang').value = this.language;
  }

  // Speaks `code`'s language from now on: every word of the page said again
  // at once, the file's findings checked again in it, the author's values,
  // file and typing kept.
  useLanguage(code) {
    if (!this.guard(() => this.bridge.use(code))) return;
    this.language = code;
    document.documentElement.lang = code;
    $('lang').value = code;
    this.fillWords();
    this.sayRows();
    this.showNotice();
    this.showFileFindings();
    this.redraw();
  }

  // Runs `work` on the module; if the module fails (its memory ran out, say),
  // says so and starts it again with the values it had, without a reload.
  guard(work) {
    if (this.restarting) return undefined;
    try {
      return work();
    } catch (e) {
      // A fault of the page's words is the page's, not the module's.
      if (e instanceof PageWordsError) throw e;
      // Nothing run is shown as run until the module runs again.
      $('timing').textContent = '';
      const why = String(e.message || e);
      this.notice(() => this.sayOrWhy('page.module_stopped', why));
      this.restart();
      return undefined;
    }
  }

  // A message about a module that failed, as HTML: said by the module, if
  // it still can; else what went wrong, as it is.
  sayOrWhy(name, why) {
    try {
      return escape(this.say(name, {why}));
    } catch (e) {
      if (e instanceof PageWordsError) throw e;
      return escape(why);
    }
  }

  restart() {
    const values = this.rows.map((r, i) => $(`row${i}`).value);
    this.restarting = true;
    this.factory()
        .then((module) => {
          this.restarting = false;
          this.bridge = new ModuleBridge(module);
          this.bridge.use(this.language);
          if (this.source) this.bridge.readFile(this.source.name, this.source.bytes);
          if (this.example) this.bridge.detachFile();
          values.forEach((text, i) => this.setRow(i, text));
          this.notice(() => escape(this.say('page.module_restarted')), true);
          this.redraw();
        })
        .catch((e) => {
          if (e instanceof PageWordsError) throw e;
          this.notice(() => this.sayOrWhy('page.cannot_restart', String(e.message || e)));
        });
  }

  // A message at the top of the picture, where the author is looking (the
  // picture's box stays on the screen), until the next thing they do: `make`
  // gives its HTML in the language spoken, again when that changes; none
  // clears it. `done` for good news.
  notice(make = null, done = false) {
    this.noticeMake = make;
    this.noticeDone = done;
    this.showNotice();
  }

  showNotice() {
    const box = $('notice');
    box.className = this.noticeDone ? 'done' : '';
    box.innerHTML = this.noticeMake ? `<span>${this.noticeMake()}</span>` +
            `<button type="button" id="dismiss">${escape(this.say('page.dismiss'))}</button>` :
                                      '';
  }

  // A box for every setting with its unit, a fine step either way, what it
  // is, and a slider too for delays and intervals; their words are said by
  // sayRows.
  buildSettings() {
    const d = this.bridge.describe();
    // What never changes of a row: its section, name, default and kind.
    this.rows = d.rows.map(
        ({section, name, kind, default: fallback}) => ({section, name, kind, default: fallback}));
    const box = $('settings');
    box.textContent = '';
    let fieldset = null;
    d.rows.forEach((row, i) => {
      if (!fieldset || fieldset.dataset.section !== row.section) {
        fieldset = document.createElement('fieldset');
        fieldset.dataset.section = row.section;
        fieldset.innerHTML = `<legend>[${escape(row.section)}]</legend>`;
        box.appendChild(fieldset);
      }
      const kind = KINDS[row.kind];
      const id = `row${i}`;
      const line = document.createElement('div');
      line.className = 'row';
      // The unit stays beside the box; the slider, when there is one, takes
      // a line of its own.
      const unit = kind.slider ? '<span class="unit" data-text="page.unit.ms"></span>' : '';
      const slider = kind.slider ? `<input type="range" id="${id}r" min="0" max="${kind.slider}" ` +
              `step="10" value="${row.value}">` :
                                   '';
      line.innerHTML = `<label for="${id}" id="${id}l" class="key">${escape(row.name)}</label>` +
          `<span class="number">` +
          `<button type="button" class="step" data-row="${i}" data-by="-1" id="${id}m">` +
          `\u2212</button><input type="text" inputmode="numeric" id="${id}" value="${row.value}" ` +
          `aria-describedby="${id}h ${id}s">` +
          `<button type="button" class="step" data-row="${i}" data-by="1" id="${id}p">` +
          `+</button>${unit}</span>` + slider + `<span class="reads" id="${id}s"></span>` +
          `<span class="help" id="${id}h"></span>`;
      fieldset.appendChild(line);
    });
    this.sayRows();
  }

  // The words of every setting's box: what it is (the kind of setting as
  // the settings check says it, then more), its buttons' and slider's
  // names, and what the module reads of the text in it.
  sayRows() {
    this.rows.forEach((row, i) => {
      const kind = KINDS[row.kind], id = `row${i}`;
      let help = this.say(`page.help.${row.kind}`, {kind: this.say(`check.kind.${row.kind}`)});
      if (kind.slider) help = this.say('page.help.slider', {help, max: kind.slider});
      $(`${id}l`).title = help;
      $(`${id}h`).textContent = help;
      $(`${id}m`).setAttribute(
          'aria-label', this.say('page.less', {key: row.name, step: kind.step}));
      $(`${id}p`).setAttribute(
          'aria-label', this.say('page.more', {key: row.name, step: kind.step}));
      if (kind.slider) {
        $(`${id}r`).setAttribute(
            'aria-label', this.say('page.slider_label', {section: row.section, key: row.name}));
      }
      $(`${id}s`).textContent = this.readRow(i, $(id).value).says;
    });
  }

  // What the module reads of `text` in a setting's box, and what to say of
  // it when that is not what the box holds.
  readRow(i, text) {
    const row = this.rows[i];
    const r = this.bridge.readValue(text);
    let value = r.value;
    const says = [];
    if (r.empty) {
      value = row.default;
      says.push(this.say('page.reads.empty', {value}));
    } else if (!r.digits) {
      says.push(this.say('page.reads.nothing'));
    } else if (r.wrapped) {
      says.push(this.say('page.reads.wrapped', {value}));
    } else if (r.rest || String(value) !== text.trim()) {
      says.push(this.say('page.reads.other', {value}));
    }
    if (row.kind === 'slot' && (value < 0 || value > 255))
      says.push(this.say('page.reads.slot_off'));
    return {value, says: this.joined(says)};
  }

  // A box's text read as the module reads it, into the module; the box keeps
  // the text, and says what the module reads when that differs from it.
  setRow(i, text) {
    const {value, says} = this.readRow(i, text);
    this.bridge.set(i, value);
    $(`row${i}s`).textContent = says;
    const slider = $(`row${i}r`);
    if (slider) slider.value = Math.min(Math.max(value, 0), KINDS[this.rows[i].kind].slider);
    return value;
  }

  // The boxes from the values the module holds.
  showValues() {
    this.bridge.describe().rows.forEach((row, i) => {
      $(`row${i}`).value = row.value;
      $(`row${i}s`).textContent = '';
      const slider = $(`row${i}r`);
      if (slider) slider.value = Math.min(Math.max(row.value, 0), KINDS[row.kind].slider);
    });
  }

  // A setting moved by its fine step, `by` steps either way, from the value
  // the module reads in its box.
  stepRow(i, by) {
    const value = this.bridge.readValue($(`row${i}`).value);
    const now = value.empty ? this.rows[i].default : value.value;
    const next = Math.min(INT32_MAX, Math.max(INT32_MIN, now + by * KINDS[this.rows[i].kind].step));
    $(`row${i}`).value = String(next);
    this.changeRow(i, String(next));
  }

  changeRow(i, text) {
    this.notice();
    this.guard(() => this.setRow(i, text));
    this.redraw();
    this.showPanelOf(i);
  }

  // The picture's panel of the channel a setting belongs to, brought into
  // view inside the picture's box (on a narrow screen it shows a panel or
  // two at a time).
  showPanelOf(i) {
    if (!this.described) return;
    const on = this.described.channels.filter((c) => c.on);
    const k = on.findIndex((c) => c.rows.includes(i));
    const panel = k >= 0 && $('picture').querySelectorAll('g.panel')[k];
    if (!panel) return;
    const view = $('view'), box = view.getBoundingClientRect(), at = panel.getBoundingClientRect();
    const top = box.top + $('status').offsetHeight;
    if (at.top < top)
      view.scrollTop -= top - at.top;
    else if (at.bottom > box.bottom)
      view.scrollTop += Math.min(at.bottom - box.bottom, at.top - top);
  }

  // One shape control per input slot the relays read: two relays on one
  // slot share one source, as they do on the cab's panel. A slot that a
  // channel of the module writes has no shape: the relays reading it follow
  // that channel. Built again only when the slots, the relays reading them
  // or their writers change, so what the author typed stays; said again by
  // sayInputs.
  buildInputs(channels) {
    const slots = [];
    channels.forEach((c, index) => {
      if (!c.relay || !c.on) return;
      const entry = slots.find((s) => s.slot === c.inputSlot);
      if (entry)
        entry.readers.push(index);
      else
        slots.push({slot: c.inputSlot, readers: [index], writer: c.writer});
    });
    const key = JSON.stringify(slots);
    if (key === this.inputsKey) return;
    this.inputsKey = key;
    this.inputGroups = slots;
    const box = $('inputs');
    box.textContent = '';
    if (!slots.length) box.innerHTML = '<div class="help" data-text="page.no_relay"></div>';
    slots.forEach(({slot, writer}, k) => {
      const div = document.createElement('div');
      div.dataset.slot = slot;
      box.appendChild(div);
      div.innerHTML = `<div style="margin-top:6px" id="input${k}"></div>`;
      if (writer !== null) return;
      if (!this.shapes.has(slot))
        this.shapes.set(slot, defaultShape(this.shapes.size % 2, this.length()));
      const s = this.shapes.get(slot);
      const row = (id, label, step, unit = false) =>
          `<div class="row"><label for="${id}${k}" data-text="${label}"></label>` +
          `<input type="text" id="${id}${k}" inputmode="decimal" data-step="${step}">` +
          (unit ? '<span class="unit" data-text="page.unit.s"></span>' : '') +
          `<span class="reads" id="${id}${k}s"></span></div>`;
      const mode = `<select id="mode${k}">` +
          '<option value="ramp" data-text="page.shape.ramp"></option>' +
          '<option value="steps" data-text="page.shape.steps"></option></select>';
      div.innerHTML +=
          `<div class="row"><label for="mode${k}" data-text="page.shape"></label>${mode}` +
          `<label for="count${k}" style="flex-basis:auto" data-text="page.step_count"></label>` +
          `<input type="text" inputmode="numeric" id="count${k}" style="width:50px" ` +
          `data-step="1"><span class="reads" id="count${k}s"></span></div>` +
          row('vfrom', 'page.value_from', 1) + row('vto', 'page.value_to', 1) +
          row('tstart', 'page.time_from', 0.1, true) + row('tend', 'page.time_to', 0.1, true);
      $(`mode${k}`).value = s.mode;
      $(`count${k}`).value = s.count;
      $(`count${k}`).disabled = s.mode === 'ramp';
      $(`vfrom${k}`).value = s.from;
      $(`vto${k}`).value = s.to;
      $(`tstart${k}`).value = s.start / 1000;
      $(`tend${k}`).value = s.end / 1000;
    });
    this.fillWords(box);
    // The slots shaped here, each with the number of its controls.
    this.shaped = slots.map((s, k) => [s.slot, k]).filter(([, k]) => slots[k].writer === null);
  }

  // Above each input's shape: its slot, the relays that read it, and the
  // channel that writes it if one does, by their names in the language
  // spoken.
  sayInputs(channels) {
    (this.inputGroups || []).forEach(({slot, readers, writer}, k) => {
      const input = `<b>${escape(this.say('page.input_slot', {slot}))}</b>`;
      const [first, second] = readers.map((r) => channels[r].label);
      if (writer !== null) {
        const by = channels[writer].label;
        $(`input${k}`).innerHTML = second ?
            this.sayHtml('page.input.written_shared', {first, second, writer: by}, {input}) :
            this.sayHtml('page.input.written', {channel: first, writer: by}, {input});
        return;
      }
      $(`input${k}`).innerHTML = second ?
          this.sayHtml('page.input.shared', {first, second}, {input}) :
          this.sayHtml('page.input.one', {channel: first}, {input});
    });
  }

  // The shapes from their controls: values as the module reads panel
  // values, 32-bit; times in seconds.
  readInputs() {
    (this.shaped || []).forEach(([slot, k]) => {
      const s = this.shapes.get(slot);
      s.mode = $(`mode${k}`).value;
      $(`count${k}`).disabled = s.mode === 'ramp';
      const count = $(`count${k}`).value;
      s.count = Math.min(1000, Math.max(1, parseInt(count, 10) || 1));
      // Each box says what is made of its own text.
      $(`count${k}s`).textContent = s.mode === 'steps' && String(s.count) !== count.trim() ?
          this.say('page.shape_reads.other', {value: s.count}) :
          '';
      for (const [key, id] of [['from', `vfrom${k}`], ['to', `vto${k}`]]) {
        const text = $(id).value, r = this.bridge.readValue(text);
        s[key] = r.value;
        $(id + 's').textContent = !r.digits ? this.say('page.shape_reads.nothing') :
            r.wrapped ? this.say('page.shape_reads.wrapped', {value: r.value}) :
            String(r.value) !== text.trim() ? this.say('page.shape_reads.other', {value: r.value}) :
                                              '';
      }
      const seconds = (id) => {
        const v = Number($(id).value);
        return Number.isFinite(v) ? v : NaN;
      };
      const start = seconds(`tstart${k}`), end = seconds(`tend${k}`);
      s.start = Math.round((Number.isNaN(start) ? 0 : start) * 1000);
      s.end = Math.max(s.start + 1, Math.round((Number.isNaN(end) ? 0 : end) * 1000));
      for (const [id, time] of [[`tstart${k}`, start], [`tend${k}`, end]])
        $(id + 's').textContent = Number.isNaN(time) ? this.say('page.time_not_number') : '';
    });
  }

  wire() {
    const settings = $('settings');
    settings.addEventListener('input', (e) => {
      const m = /^row(\d+)(r?)$/.exec(e.target.id);
      if (!m) return;
      if (m[2]) $(`row${m[1]}`).value = e.target.value;
      this.changeRow(Number(m[1]), e.target.value);
    });
    settings.addEventListener('click', (e) => {
      const button = e.target.closest('button.step');
      if (button) this.stepRow(Number(button.dataset.row), Number(button.dataset.by));
    });
    // The arrow keys step a box by its fine step; with Shift, ten steps.
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
      const by = (e.key === 'ArrowUp' ? 1 : -1) * (e.shiftKey ? 10 : 1);
      const m = /^row(\d+)$/.exec(e.target.id);
      if (m) {
        e.preventDefault();
        this.stepRow(Number(m[1]), by);
      } else if (e.target.dataset && e.target.dataset.step) {
        e.preventDefault();
        e.target.value = stepped(e.target.value, by * Number(e.target.dataset.step));
        e.target.dispatchEvent(new Event('input', {bubbles: true}));
      }
    });
    $('length').addEventListener('input', () => {
      this.notice();
      // The driver's defaults follow the run's length until typed into.
      const notches = defaultNotches(this.length());
      if (!this.edited.power) $('power').value = notches.power;
      if (!this.edited.brake) $('brake').value = notches.brake;
      if (!this.edited.inputs) {
        let k = 0;
        for (const slot of this.shapes.keys())
          this.shapes.set(slot, defaultShape(k++ % 2, this.length()));
        this.inputsKey = null;
      }
      this.redraw();
    });
    for (const id of ['power', 'brake']) {
      $(id).addEventListener('input', () => {
        this.edited[id] = true;
        this.notice();
        this.redraw();
      });
    }
    for (const id of ['from', 'to']) $(id).addEventListener('input', () => this.redraw());
    $('inputs').addEventListener('input', () => {
      this.edited.inputs = true;
      this.notice();
      this.redraw();
    });
    $('inputs').addEventListener('change', () => {
      this.edited.inputs = true;
      this.redraw();
    });
    $('whole').addEventListener('click', () => {
      $('from').value = '';
      $('to').value = '';
      this.redraw();
    });
    $('zoomin').addEventListener('click', () => this.zoom(0.5));
    $('zoomout').addEventListener('click', () => this.zoom(2));
    $('picture').addEventListener('click', (e) => this.centreOn(e));
    $('notice').addEventListener('click', (e) => {
      if (e.target.id === 'dismiss') this.notice();
    });
    // The chooser is emptied as it opens, so that the file shown, chosen
    // again after an edit, is read again: a browser reports no change for
    // the file it holds. Closed without a choice, it names the file shown.
    $('file').addEventListener('click', (e) => {
      e.target.value = '';
    });
    $('file').addEventListener('cancel', () => this.showChosen());
    $('file').addEventListener('change', (e) => {
      if (e.target.files[0])
        this.load(e.target.files[0]);
      else
        this.showChosen();  // chosen nothing: still the file shown
    });
    const drop = $('drop');
    drop.addEventListener('dragover', (e) => {
      e.preventDefault();
      drop.classList.add('over');
    });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('drop', (e) => {
      e.preventDefault();
      drop.classList.remove('over');
      if (e.dataTransfer.files[0]) this.load(e.dataTransfer.files[0]);
    });
    $('save').addEventListener('click', () => this.save());
    $('lang').addEventListener('change', (e) => this.useLanguage(e.target.value));
    $('defaults').addEventListener('click', () => {
      this.notice();
      this.guard(() => this.bridge.forgetFile());
      this.file = this.source = null;
      this.chosen = (this.chosen || 0) + 1;  // a file still being handed over is dropped
      this.example = false;
      this.showChosen();
      this.showValues();
      this.showFileFindings();
      this.redraw();
    });
    // A picture as wide as its box: drawn again when the box changes width.
    let width = 0;
    new ResizeObserver(() => {
      const now = $('picture').clientWidth;
      if (now !== width && width !== 0) this.redraw();
      width = now;
    }).observe($('picture'));
    const notches = defaultNotches(this.length());
    $('power').value = notches.power;
    $('brake').value = notches.brake;
  }

  // The window shown: [from, to] in seconds, the whole run when open; two
  // times typed back to front bound it all the same.
  window() {
    const length = this.length();
    let from = Number.parseFloat($('from').value), to = Number.parseFloat($('to').value);
    if (from > to) [from, to] = [to, from];
    return [
      Number.isNaN(from) ? 0 : Math.max(0, from), Number.isNaN(to) ? length : Math.min(length, to)
    ];
  }

  // The window centred on `middle`, `half` seconds either side (at least a
  // quarter of a second), each end rounded to a round time.
  setWindow(middle, half) {
    const length = this.length();
    half = Math.min(length / 2, Math.max(0.25, half));
    middle = Math.min(length - half, Math.max(half, middle));
    const step = half >= 1 ? 0.1 : 0.01;  // round times, not 295.32
    const round = (t) => +(Math.round(t / step) * step).toFixed(2);
    $('from').value = round(middle - half);
    $('to').value = round(middle + half);
    this.redraw();
  }

  // Zooming in narrows the window, or leaves one already as narrow as it
  // goes; it never widens it. Zooming out widens it.
  zoom(factor) {
    const [from, to] = this.window();
    const middle = (from + to) / 2, half = ((to - from) * factor) / 2;
    if (factor < 1) {
      // The widest that setWindow may make it, its rounding included.
      const low = Math.max(0.25, half), widest = 2 * low + (low >= 1 ? 0.1 : 0.01);
      if (widest >= to - from) return;
    }
    this.setWindow(middle, half);
  }

  // A click on the picture: the window's middle moves to the time clicked.
  centreOn(e) {
    const svg = $('picture').querySelector('svg');
    const rect = svg && svg.querySelector('rect[stroke=\'#999\']');
    if (!rect) return;
    const box = rect.getBoundingClientRect();
    if (e.clientX < box.left || e.clientX > box.right) return;
    const [from, to] = this.window();
    this.setWindow(from + ((e.clientX - box.left) / box.width) * (to - from), (to - from) / 2);
  }

  // An author's file, read by the module's own reader over the defaults;
  // one the page does not read, or the browser cannot hand over, is refused
  // at the top, and the page goes on showing what it showed. Only the last
  // file chosen is read: one chosen before it and still being handed over
  // is dropped.
  async load(file) {
    this.notice();
    const chosen = this.chosen = (this.chosen || 0) + 1;
    if (file.size > this.bridge.largestFile) {
      this.refuse(file.name, file.size);
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (e) {
      if (chosen === this.chosen) this.unreadable(file.name, e);
      return;
    }
    if (chosen === this.chosen) this.loadBytes(file.name, bytes, false, file);
  }

  // The file chooser names the file shown, whether it was chosen there or
  // dropped, and no other: none for the example or the defaults.
  showChosen() {
    const input = $('file'), file = this.file && this.file.blob;
    if (input.files.length === 1 && input.files[0] === file) return;
    input.value = '';
    if (!file) return;
    try {
      const chosen = new DataTransfer();
      chosen.items.add(file);
      input.files = chosen.files;
    } catch (e) {
      // A browser that cannot set a chooser's files leaves it empty.
    }
  }

  // A file the browser could not hand over: moved, deleted or changed since
  // it was chosen, say.
  unreadable(name, e) {
    const shown = {example: this.example, file: this.file};
    const why = e && e.name === 'NotFoundError' ? () => this.say('page.read_why.gone') :
        e && e.name === 'NotReadableError'      ? () => this.say('page.read_why.changed') :
                                                  () => String((e && e.message) || e);
    this.notice(() => escape(this.say('page.cannot_read', {
                  file: name,
                  why: why(),
                  showing: this.shownName(shown),
                })));
    this.showChosen();
  }

  // What the page shows, by name: the file, the worked example or the
  // defaults (as they were when `shown` was taken).
  shownName(shown = this) {
    return shown.example ? this.say('page.example_name') :
        shown.file       ? shown.file.name :
                           this.say('page.defaults_name');
  }

  refuse(name, size) {
    const shown = {example: this.example, file: this.file};
    this.notice(() => escape(this.say('page.too_large', {
                  file: name,
                  size: this.bytes(size),
                  limit: this.bytes(this.bridge.largestFile),
                  showing: this.shownName(shown),
                })));
    this.showChosen();
  }

  // The worked example is read as a file, then kept as values only: Save
  // writes a new file from them, as for the defaults. `blob`: the file as
  // the browser handed it, for the chooser to name.
  loadBytes(name, bytes, example, blob = null) {
    const read = this.guard(() => this.bridge.readFile(name, bytes));
    if (read === false) {
      this.refuse(name, bytes.length);
      return;
    }
    if (read === undefined) return;
    this.source = {name, bytes, blob};
    this.file = example ? null : this.source;
    this.example = example;
    if (example) this.guard(() => this.bridge.detachFile());
    this.showChosen();
    this.showValues();
    this.showFileFindings();
    this.redraw();
  }

  // What the page shows, as it is now: the file, the example or the
  // defaults, and the values that differ from them.
  showSource(d) {
    const changes =
        d.rows.filter((r) => r.value !== r.read)
            .map(
                (r) => this.say(
                    'page.change', {section: r.section, key: r.name, from: r.read, to: r.value}));
    const bold = (name) => `<b>${escape(name)}</b>`;
    let showing = this.example ?
        this.sayHtml('page.showing_example', {}, {file: bold(EXAMPLE_PATH)}) :
        this.file ? this.sayHtml('page.showing_file', {}, {file: bold(this.file.name)}) :
                    escape(this.say('page.showing_defaults'));
    const name = this.shownName();
    this.heading = name;
    if (changes.length === 1) {
      showing = this.sayHtml(
          `page.changes.one${this.file ? '_not_saved' : ''}`, {change: changes[0]}, {showing});
      this.heading = this.say('page.changed_heading.one', {name});
    } else if (changes.length) {
      showing = this.sayHtml(
          `page.changes.other${this.file ? '_not_saved' : ''}`,
          {count: changes.length, changes: this.list(changes)}, {showing});
      this.heading = this.say('page.changed_heading.other', {name, count: changes.length});
    }
    $('source').innerHTML = showing;
    $('saves').textContent = this.say(this.file ? 'page.saves_file' : 'page.saves_new');
    $('save').textContent =
        this.file ? this.say('page.save_file', {file: this.file.name}) : this.say('page.save_new');
  }

  // The file's findings: made when the file is read, and again in a
  // language chosen since.
  showFileFindings() {
    this.fileFindingsHtml = '';
    if (!this.file) return;
    const d = this.bridge.describe();
    const lines = d.fileFindings.map((f) => this.finding(d.file, f));
    if (!d.fileFindings.some((f) => f.severity !== 'note')) {
      lines.push(`<div class="clean">${escape(this.say('page.clean', {file: d.file}))}</div>`);
    }
    this.fileFindingsHtml = lines.join('');
  }

  // A finding as the settings check says it: "file:line: error: ...", or
  // without a file for the values now.
  finding(file, f) {
    const severity = this.say(`check.severity.${f.severity}`);
    const said = file ?
        this.say(
            'check.finding',
            {where: file + (f.line ? `:${f.line}` : ''), severity, message: f.message}) :
        this.say('page.finding', {severity, message: f.message});
    return `<div class="${f.severity}">${escape(said)}</div>`;
  }

  save() {
    this.notice();
    const file = this.guard(() => this.bridge.file());
    if (!file) return;
    const name = this.file ? this.file.name : 'Marovane.ini';
    if (!file.bytes) {
      this.notice(() => escape(this.say('page.save_too_large', {
                    file: name,
                    size: this.bytes(file.size),
                    limit: this.bytes(this.bridge.largestFile),
                  })));
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([file.bytes], {type: 'application/octet-stream'}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  length() {
    const typed = Number($('length').value);
    let length = Number.isFinite(typed) ? typed : 20;
    let says = Number.isFinite(typed) ? '' : this.say('page.run.not_number', {seconds: 20});
    if (length > LONGEST_RUN_S) {
      length = LONGEST_RUN_S;
      says = this.say('page.run.longest', {seconds: LONGEST_RUN_S});
    }
    if (length < 1) {
      length = 1;
      says = this.say('page.run.shortest', {seconds: 1});
    }
    $('lengthReads').textContent = says;
    return length;
  }

  // A notch box's steps, read again only when its text changes: a list
  // pasted from elsewhere may be long, and every slider move draws anew.
  steps(id) {
    const text = $(id).value;
    this.read = this.read || {};
    if (!this.read[id] || this.read[id].text !== text)
      this.read[id] = {text, steps: parseSteps(text)};
    return this.read[id].steps;
  }

  // The run, the words and the picture, all from the module's code.
  redraw() { this.guard(() => this.draw()); }

  draw() {
    const started = performance.now();
    const d = this.bridge.describe();
    this.described = d;
    this.buildInputs(d.channels);
    this.sayInputs(d.channels);
    this.readInputs();
    this.showSource(d);
    const length = this.length(), period = this.bridge.framePeriod;
    const count = Math.floor((length * 1000) / period) + 1;
    const power = this.steps('power'), brake = this.steps('brake');
    const problems = (list) => this.joined(list.map(([name, values]) => this.say(name, values)));
    $('powerReads').textContent = problems(power.problems);
    $('brakeReads').textContent = problems(brake.problems);
    const source = (c) => (c.on && c.writer === null ? this.shapes.get(c.inputSlot) : null);
    const [input1, input2] = d.channels.filter((c) => c.relay).map(source);
    const frames = {};
    for (const column of ['times', 'power', 'brake', 'input1', 'input2'])
      frames[column] = new Int32Array(count);
    for (let i = 0; i < count; ++i) {
      const t = i * period;
      frames.times[i] = t;
      frames.power[i] = stepAt(power.steps, t);
      frames.brake[i] = stepAt(brake.steps, t);
      frames.input1[i] = input1 ? relaySource(input1, t) : 0;
      frames.input2[i] = input2 ? relaySource(input2, t) : 0;
    }
    this.bridge.run(frames);

    const [from, to] = this.window();
    const open = $('from').value === '' && $('to').value === '';
    // As wide as the view, so the text stays readable on any screen.
    const width = Math.max(280, $('picture').clientWidth || 600);
    const svg = this.bridge.svg(
        this.heading, open ? NaN : from * 1000, open ? NaN : to * 1000, width,
        NARROW.matches ? NARROW_PANEL : 0);
    $('picture').innerHTML = svg;
    // What each channel does, and what `report` foresees of it.
    const words = this.joined(d.channels.map(
        (c) => c.foresight ? this.say(
                                 'page.channel.said_foresight',
                                 {channel: c.label, words: c.words, foresight: c.foresight}) :
                             this.say('page.channel.said', {channel: c.label, words: c.words})));
    $('picture').setAttribute(
        'aria-label', this.say('page.picture_label', {heading: this.heading, from, to, words}));
    const title = document.createElementNS('http://www.w3.org/2000/svg', 'title');
    title.textContent = this.say('page.picture_title', {heading: this.heading, words});
    $('picture').querySelector('svg')?.prepend(title);

    $('words').innerHTML =
        d.channels
            .map(
                (c) => '<div class="channel">' + this.sayHtml('page.channel', {words: c.words}, {
                  channel: `<b>${escape(c.label)}</b>`
                }) + (c.foresight ? `<div class="foresight">${escape(c.foresight)}</div>` : '') +
                    '</div>')
            .join('');
    const lines = this.file && this.fileFindingsHtml ? [this.fileFindingsHtml] : [];
    const now = d.findings.filter((f) => f.severity !== 'error');
    if (now.length) {
      lines.push(
          `<div>${escape(this.say('page.values_now'))}</div>`,
          ...now.map((f) => this.finding('', f)));
    }
    $('findings').innerHTML = lines.join('');
    $('timing').textContent = this.say('page.timing', {
      frames: grouped(count),
      ms: (performance.now() - started).toFixed(1),
    });
  }
}

// A fault of the page itself (a message it cannot say, say) is not caught
// here: it shows as the script error it is.
MarovaneModule().then(
    (module) => {
      window.page = new Page(MarovaneModule, module);
    },
    (e) => {
      $('timing').textContent = CANNOT_START(e.message);
    });
