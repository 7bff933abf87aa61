// The preview page's words against the module's message tables, in every
// language: every message the page says (web/page_text.js) is in the
// tables and takes exactly the values the page gives it; the page's sources
// name no message that list lacks; a message or values the tables do not
// have fail loudly instead of showing an author an empty or half-said text;
// and what the module says for the page (findings, channel names and words,
// foresight) follows the language chosen, the file's findings checked again.
//   node words_test.js MODULE.js
'use strict';
const fs = require('fs');
const path = require('path');
const {ModuleBridge} = require(path.join(__dirname, '..', 'module_bridge.js'));
const {PAGE_MESSAGES, PageWordsError, sayThrough} =
    require(path.join(__dirname, '..', 'page_text.js'));

const [wasmScript] = process.argv.slice(2);
let failed = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failed++;
};
const throws = (work, kind) => {
  try {
    work();
    return false;
  } catch (e) {
    return e instanceof kind;
  }
};

// The message names the page's sources spell out: in its HTML, data-text and
// data-label; in its script, the first argument of say, sayHtml and
// sayThrough, and the names of data-text it writes.
function namesInSources() {
  const web = path.join(__dirname, '..');
  const html = fs.readFileSync(path.join(web, 'preview.html'), 'utf8');
  const script = fs.readFileSync(path.join(web, 'preview.js'), 'utf8');
  const names = new Set();
  for (const m of html.matchAll(/data-(?:text|label)="([^"]*)"/g)) names.add(m[1]);
  for (const m of script.matchAll(/data-(?:text|label)="([^"$]*)"/g)) names.add(m[1]);
  for (const m of script.matchAll(/\b(?:say|sayHtml|sayThrough)\((?:[^,()]*,\s*)?'([^']+)'/g))
    names.add(m[1]);
  // Names made from a kind, a severity or a count: each of their endings.
  for (const m of script.matchAll(/\b(?:say|sayHtml)\(\s*`([a-z_.]+)\$\{/g)) names.add(m[1] + '*');
  return [...names];
}

require(path.resolve(wasmScript))().then((m) => {
  const bridge = new ModuleBridge(m);
  const languages = bridge.languages();
  check(
      languages[0].code === 'en' && languages.some((l) => l.code === 'ja'),
      `the tables' languages, English first: ${languages.map((l) => l.code).join(' ')}`);

  // Every message of the page, in every language, with every value in place.
  for (const {code} of languages) {
    const missing = [];
    for (const [name, keys] of Object.entries(PAGE_MESSAGES)) {
      const values = Object.fromEntries(keys.map((k) => [k, `\u27E8${k}\u27E9`]));
      let said;
      try {
        said = sayThrough(bridge, name, values, code);
      } catch (e) {
        missing.push(`${name} (${e.message})`);
        continue;
      }
      if (!said.trim() || /\{[a-z0-9_]+\}/.test(said) ||
          keys.some((k) => !said.includes(values[k]))) {
        missing.push(`${name}: "${said}"`);
      }
    }
    check(
        missing.length === 0,
        `every one of the page's ${Object.keys(PAGE_MESSAGES).length} messages says its values ` +
            `in ${code} (${missing.join('; ')})`);
  }

  // The page's sources against the list.
  const named = namesInSources();
  const unlisted = named.filter(
      (n) => n.endsWith('*') ?
          !Object.keys(PAGE_MESSAGES).some((k) => k.startsWith(n.slice(0, -1))) :
          !(n in PAGE_MESSAGES));
  check(
      named.length > 60 && unlisted.length === 0,
      `the ${named.length} message names in the page's sources are all listed (${
          unlisted.join(', ')})`);

  // Faults fail loudly, never as an empty text: a name the page does not
  // list, values the message does not take, a name or a language no table
  // has, values that are not the message's placeholders.
  check(throws(() => sayThrough(bridge, 'page.no_such_message'), PageWordsError) &&
        throws(() => sayThrough(bridge, 'page.save_file', {}), PageWordsError) &&
        throws(() => sayThrough(bridge, 'page.save_file', {file: 'a', name: 'b'}), PageWordsError),
              'the page refuses a message it does not list, and values the message does not take');
  check(
      bridge.say('page.no_such_message') === null &&
          bridge.say('page.heading', {}, 'xx') === null &&
          bridge.say('page.save_file', {}) === null &&
          bridge.say('page.save_file', {file: 'a', other: 'b'}) === null &&
          bridge.say('page.save_file', {file: 'a'}) === 'Save a with your changes',
      'the module says nothing for a message, a language or values its tables do not have');
  check(
      bridge.say('page.save_file', {file: 'odd\x1fname.ini'}, 'ja') ===
          '変更を加えた odd\uFFFDname.ini を保存',
      'a value holding the separator stays one value');

  // What the module says for the page follows the language, the file read
  // in English checked again in Japanese, and back.
  const file = '[NotchValue]\r\nPowerIndex=51\r\nPowrIndex=3\r\n' +
      '[FirstPanelValue]\r\nInputIndex=1\r\nOutputIndex=101\r\nSaveDataNumber=4\r\n' +
      '[SecondPanelValue]\r\nInputIndex=1\r\nOutputIndex=102\r\nSaveDataNumber=5\r\n';
  bridge.use('en');
  bridge.readFile('Cab.ini', Buffer.from(file));
  const said = (d) =>
      [(d.fileFindings.find((f) => f.line === 3) || {}).message, d.channels[0].label,
       d.channels[2].label, d.channels[0].words, d.channels[2].foresight];
  const english = said(bridge.describe());
  check(
      english[0] ===
              'unknown key \'PowrIndex\' in [NotchValue] is ignored; did you mean ' +
                  'PowerIndex? It is on line 2 already, and only the first is read' &&
          english[1] === 'power notch' && english[2] === 'first relay' &&
          english[3].startsWith('power handle -> slot 51') &&
          english[4].startsWith('slot 101 steps back'),
      `in English: ${english.join(' | ')}`);
  check(bridge.use('ja') && !bridge.use('xx'), 'Japanese is a language; xx is not');
  const japanese = said(bridge.describe());
  check(
      japanese[0] ===
              '[NotchValue] の不明なキー「PowrIndex」は無視されます。PowerIndex のつもりでしょうか。' +
                  'PowerIndex は 2 行目にすでにあり、読まれるのは最初のものだけです。' &&
          japanese[1] === '力行ノッチ' && japanese[2] === '第 1 リレー' &&
          japanese[3].startsWith('力行ハンドル → スロット 51') &&
          japanese[4].startsWith('スロット 101 は、'),
      `in Japanese, the file's findings checked again: ${japanese.join(' | ')}`);
  check(
      bridge.say('page.save_file', {file: 'Cab.ini'}) === '変更を加えた Cab.ini を保存' &&
          bridge.say('page.save_file', {file: 'Cab.ini'}, 'en') ===
              'Save Cab.ini with your changes',
      'the page\'s words in the language spoken, or in the one asked for');
  bridge.use('en');
  check(said(bridge.describe()).join('|') === english.join('|'), 'back in English, as before');
  bridge.close();
  console.log(failed ? `${failed} failed` : 'the page\'s words are all in the tables');
  process.exit(failed ? 1 : 0);
});
