'use strict';
// Checks the grammar of the knowledge source (*.ondri): sample lines get
// the scopes they should, and with --source DIR every line of the shipped
// source tokenises with no region left open.
//
//   node source_test.js [--source DIR]

const fs = require('node:fs');
const path = require('node:path');
const { Registry } = require('./tokenizer');

const editorDir = path.resolve(__dirname, '..');
const failures = [];
const fail = (message) => failures.push(message);
const grammar = JSON.parse(
  fs.readFileSync(path.join(editorDir, 'syntaxes', 'ondri-source.tmLanguage.json'), 'utf8'));
const registry = new Registry([grammar]);

// [line, text in it, scope that must cover its first character]
const samples = [
  ['# Pets and their names', 'Pets', 'comment.line.number-sign.ondri'],
  ['list colours: red | navy blue', 'list', 'keyword.control.declaration.ondri'],
  ['list colours: red | navy blue', 'colours', 'entity.name.function.ondri'],
  ['list colours: red | navy blue', '|', 'punctuation.separator.choice.ondri'],
  ['topic PETNAME', 'PETNAME', 'entity.name.tag.topic.ondri'],
  ['my (cat|dog) is called * ~clause => {SET_2:PET_NAME:HFC}Hello, {*_2:HF}! => PETS,*',
   '(', 'punctuation.separator.choice.ondri'],
  ['my (cat|dog) is called * ~clause => {SET_2:PET_NAME:HFC}Hello, {*_2:HF}! => PETS,*',
   '*', 'constant.language.wildcard.ondri'],
  ['my (cat|dog) is called * ~clause => {SET_2:PET_NAME:HFC}Hello, {*_2:HF}! => PETS,*',
   '~clause', 'entity.name.function.tails.ondri'],
  ['my (cat|dog) is called * ~clause => {SET_2:PET_NAME:HFC}Hello, {*_2:HF}! => PETS,*',
   '=>', 'keyword.operator.arrow.ondri'],
  ['my (cat|dog) is called * ~clause => {SET_2:PET_NAME:HFC}Hello, {*_2:HF}! => PETS,*',
   'SET_2', 'variable.other.segment.ondri'],
  ['  => Another reply.', '=>', 'keyword.operator.arrow.ondri'],
  ['  ~> A reply dealt in turn.', '~>', 'keyword.operator.arrow.ondri'],
  ['raw BRN: |*|I |*|LOVE|YOU|>|Aw.|', 'BRN', 'entity.name.type.file.ondri'],
  ['raw BRN: |*|I |*|LOVE|YOU|>|Aw.|', '|*|I', 'string.unquoted.raw.ondri'],
  ['slot FAV_TREE: a tree I do not know yet', 'slot', 'keyword.control.declaration.ondri'],
  ['  told: my favourite tree is *', 'told', 'keyword.other.slot-key.ondri'],
  ['mark colours c~ said', 'mark', 'keyword.control.words.ondri'],
  ['convert: thx{said} => thank you', 'convert', 'keyword.control.statement.ondri'],
  ['convert: thx{said} => thank you', 'said', 'variable.other.segment.ondri'],
];

registry.tokenizeLines(grammar.scopeName, samples.map((s) => s[0]), (i, line, scopes, depth) => {
  const [, text, scope] = samples[i];
  const at = line.indexOf(text);
  if (depth !== 1) fail(`sample ${i + 1}: a region is still open: ${line}`);
  if (at < 0 || !(scopes[at] || []).includes(scope)) {
    fail(`sample ${i + 1}: "${text}" wanted ${scope}, got ${(scopes[at] || []).join(' ')}`);
  }
});

const i = process.argv.indexOf('--source');
if (i >= 0) {
  const dir = process.argv[i + 1];
  const files = fs.readdirSync(dir).filter((f) => f.endsWith('.ondri'));
  if (files.length === 0) fail(`${dir}: no .ondri files`);
  for (const name of files) {
    const lines = fs.readFileSync(path.join(dir, name), 'utf8').split('\n');
    registry.tokenizeLines(grammar.scopeName, lines, (n, line, scopes, depth) => {
      if (depth !== 1) fail(`${name}:${n + 1}: a region is still open`);
    });
  }
}

if (failures.length > 0) {
  for (const f of failures) console.error(`FAIL ${f}`);
  console.error(`${failures.length} failures`);
  process.exit(1);
}
console.log('source grammar checks passed');
