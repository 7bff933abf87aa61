// Every word the preview page itself shows, in one table: the page's HTML
// names them by key (data-text, data-label) and its script
// calls them; what the module says (the settings check's findings, the
// channels in words, the picture) comes from the module's own code.
'use strict';

// 1048576 -> "1,048,576"
const grouped = (n) => Math.round(n).toLocaleString('en-US');
// A size in bytes as an author reads it, exactly: "1,048,576 bytes (1 MiB)".
const bytesInWords = (n) => {
  const mib = n / 1048576;
  return `${grouped(n)} bytes` + (mib >= 0.1 ? ` (${+ mib.toFixed(1)} MiB)` : '');
};

const TEXT = {
  title: (version) => `Marovane ${version}: try settings live`,
  heading: 'Marovane preview',
  tagline: (version) => `version ${version}: the module's own code, running in this page. ` +
      'Nothing leaves your computer.',
  cannotStart: (why) => `The preview cannot start in this browser: ${why}`,

  settingsFile: 'Settings file',
  drop: 'Drop your Marovane.ini here, or',
  fileLabel: 'settings file to read',
  defaults: 'Start from the defaults',
  saveNew: 'Save a new Marovane.ini',
  saveFile: (name) => `Save ${name} with your changes`,
  savesNew: 'Save writes a new Marovane.ini with these values, as the module creates one.',
  savesFile:
      'Save writes your file back with only the numbers you changed: the notes after them, ' +
      'comments, other lines, order, line ends and encoding stay as they are.',

  // What the page shows, in the file's box and as the picture's heading.
  exampleName: 'Marovane.ini of the power-and-brake example',
  defaultsName: 'the defaults',
  showingExample:
      'Showing the worked example <b>examples/power-and-brake/Marovane.ini</b>: the power ' +
      'and brake notch indicators. Drop your own file, or start from the defaults.',
  showingFile: (name) => `Showing <b>${name}</b>.`,
  showingDefaults: 'Showing the defaults: every channel is off until a slot is set.',
  changes: (list) =>
      `${list.length === 1 ? 'One value differs' : `${list.length} values differ`} ` +
      `from it: ${list.join(', ')}.`,
  change: (section, name, from, to) => `[${section}] ${name} ${from} \u2192 ${to}`,
  changedHeading: (name, count) => `${name}, with ${count} ${count === 1 ? 'change' : 'changes'}`,
  notSaved: ' Not saved yet.',

  // Refusals and failures, at the top of the picture.
  tooLarge: (name, size, limit, showing) => `${name} is ${bytesInWords(size)}, and the page ` +
      `reads settings files of up to ${bytesInWords(limit)} (a settings file is a few ` +
      `hundred bytes): nothing was read. Still showing ${showing}.`,
  saveTooLarge: (name, size, limit) => `${name} was not saved: with your changes it would be ` +
      `${bytesInWords(size)}, more than the ${bytesInWords(limit)} the page reads back. ` +
      'Remove lines the module does not read, then save again.',
  moduleStopped: (why) =>
      `The module stopped (${why}); it is being started again with your values.`,
  moduleRestarted: 'The module was started again with your values.',
  cannotRestart: (why) => `The module cannot start again: ${why}; reload the page.`,
  dismiss: 'dismiss',
  timing: (frames, ms) => `${grouped(frames)} frames run and drawn in ${ms.toFixed(1)} ms`,

  // The settings' boxes.
  unitMs: 'ms',
  unitS: 's',
  less: (name, step) => `${name}: ${step} less`,
  more: (name, step) => `${name}: ${step} more`,
  stepsHelp:
      '\u2212 and + beside a value, or the arrow keys in its box, step it by 1, or by 10 ms ' +
      'for delays and intervals; with Shift, the arrow keys step ten times as far.',
  kind: {
    slot: 'panel slot, 0 to 255; any other value (999) turns the channel off',
    keep: 'how many sampled changes the channel holds before it drops the oldest that are due; ' +
        'some counts make the cab step back to an older value for a frame (marked \u25BC in the ' +
        'picture), and -1 keeps every change',
    delay: 'how late a change shows, in milliseconds',
    interval: 'how often the source is sampled, in milliseconds; 0 or less: every frame',
  },
  sliderReach: (max) => `; the slider reaches ${max} ms, the box any value`,
  sliderLabel: (section, name) => `${section} ${name}, milliseconds`,
  readsEmpty: (value) => `empty: the module keeps the value it holds, ${value}`,
  readsNothing: 'holds no number: the module reads 0',
  readsWrapped: (value) => `beyond 32 bits: the module reads ${value}`,
  readsOther: (value) => `the module reads ${value}`,
  slotOff: 'outside 0 to 255: this channel is off',

  // What the driver and the cab do.
  driving: 'What the driver and the cab do',
  runLength: 'run length',
  runHelp: (period) => `1 to 600 seconds of clock time, a frame every ${period} ms`,
  runNotNumber: (s) => `not a number of seconds: runs ${s} s`,
  runLongest: (s) => `runs ${s} s, the longest run`,
  runShortest: (s) => `runs ${s} s, the shortest run`,
  powerNotches: 'power notches',
  brakeNotches: 'brake notches',
  notchesHelp: 'notches: "seconds=notch" steps, each held until the next, such as 2=1 4.5=3',
  stepUnread: (part) => `cannot read "${part}": write seconds=notch, such as 2=1`,
  notchBeyond: (notch) => `notch ${notch} lies beyond 32 bits, which no handle gives`,
  noRelay: 'no relay is on: give a relay an InputIndex and an OutputIndex from 0 to 255 to shape ' +
      'its input here',
  inputSlot: (slot, readers) =>
      `<b>input slot ${slot}</b>, read by the ${readers.join(' and the ')}` +
      (readers.length > 1 ? ': one source for both' : ''),
  shape: 'shape',
  ramp: 'ramp',
  stepsShape: 'steps',
  stepCount: 'steps',
  valueFrom: 'value from',
  valueTo: 'value to',
  timeFrom: 'from',
  timeTo: 'to',
  shapeNothing: 'holds no number: 0',
  shapeWrapped: (value) => `beyond 32 bits: reads ${value}`,
  shapeOther: (value) => `reads ${value}`,
  timeNotNumber: 'a time is not a number of seconds',

  // The window of the picture.
  window: 'Window',
  whole: 'whole run',
  zoomIn: 'zoom in',
  zoomOut: 'zoom out',
  windowHelp: 'zooming keeps the middle of the window shown; a click on the picture moves the ' +
      'window\'s middle there',
  pictureLabel: (heading, from, to, words) => `${heading}, ${from}-${to} s: ${words}`,

  // The settings check.
  valuesNow: 'For the values now:',
  clean: (file) => `${file}: no error or warning`,
};
