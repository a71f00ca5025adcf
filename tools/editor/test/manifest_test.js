'use strict';
// Checks the VS Code manifest: its languages and grammars point at files
// that exist and agree with them, every knowledge file of the shipped DATA
// folder gets a language, the version is the project's, and the problem
// matcher reads ondri-check's diagnostics in cases.json into the right
// file, line, severity, message and rule.
//
//   node manifest_test.js --data DIR [--project-version X.Y.Z]

const fs = require('node:fs');
const path = require('node:path');

const editorDir = path.resolve(__dirname, '..');
const failures = [];
const fail = (message) => failures.push(message);
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

function argument(name) {
  const i = process.argv.indexOf(name);
  return i < 0 ? null : process.argv[i + 1];
}

function readJson(file) {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    fail(`${path.relative(editorDir, file)}: ${e.message}`);
    return null;
  }
}

function firstLine(file) {
  return fs.readFileSync(file, 'latin1').split(/\r\n|\r|\n/)[0];
}

const manifest = readJson(path.join(editorDir, 'package.json'));
const cases = readJson(path.join(__dirname, 'cases.json'));
const dataDir = argument('--data');
const projectVersion = argument('--project-version');

if (manifest && cases) {
  for (const key of ['name', 'publisher', 'version', 'displayName']) {
    if (typeof manifest[key] !== 'string' || manifest[key] === '') fail(`package.json: no ${key}`);
  }
  if (manifest.private !== true) fail('package.json: "private" must be true so that it is never published');
  if (!manifest.engines || typeof manifest.engines.vscode !== 'string') fail('package.json: no engines.vscode');
  if (projectVersion && manifest.version !== projectVersion) {
    fail(`package.json: version ${manifest.version}, but the project is ${projectVersion} (CMakeLists.txt)`);
  }

  const contributes = manifest.contributes || {};
  const languages = contributes.languages || [];
  const grammars = contributes.grammars || [];
  const ids = new Set(languages.map((l) => l.id));
  if (ids.size !== languages.length) fail('package.json: a language id is given twice');

  // Each grammar file exists, has the scope the manifest says, and lists
  // the file names of its language as its file types.
  for (const g of grammars) {
    const language = languages.find((l) => l.id === g.language);
    if (!language) {
      fail(`package.json: grammar ${g.scopeName} is for unknown language ${g.language}`);
      continue;
    }
    const file = path.join(editorDir, g.path || '');
    if (!g.path || !fs.existsSync(file)) {
      fail(`package.json: grammar path ${g.path} does not exist`);
      continue;
    }
    const grammar = readJson(file);
    if (!grammar) continue;
    if (grammar.scopeName !== g.scopeName) fail(`${g.path}: scopeName ${grammar.scopeName}, manifest says ${g.scopeName}`);
    // TextMate names extensions without their dot, VS Code with it.
    const names = [...(language.filenames || []),
      ...(language.extensions || []).map((e) => e.replace(/^\./, ''))];
    if (!same([...(grammar.fileTypes || [])].sort(), names.sort())) {
      fail(`${g.path}: fileTypes ${grammar.fileTypes} differ from the filenames of language ${g.language}`);
    }
    if ((grammar.firstLineMatch || null) !== (language.firstLine || null)) {
      fail(`${g.path}: firstLineMatch differs from the firstLine of language ${g.language}`);
    }
  }
  for (const l of languages) {
    if (!grammars.some((g) => g.language === l.id)) fail(`package.json: language ${l.id} has no grammar`);
  }

  // Every knowledge file shipped in the DATA folder is claimed by exactly
  // one language, and no language claims a name that is not shipped.
  const claimed = languages.flatMap((l) => l.filenames || []);
  if (new Set(claimed).size !== claimed.length) fail('package.json: a file name is claimed twice');
  if (dataDir) {
    const shipped = fs.readdirSync(dataDir).filter((n) => n.endsWith('.data')).sort();
    if (shipped.length === 0) fail(`${dataDir}: no .data files`);
    if (!same([...claimed].sort(), shipped)) {
      fail(`package.json: languages claim ${[...claimed].sort().join(' ')}; DATA ships ${shipped.join(' ')}`);
    }
    // A language's first-line rule recognises its own shipped files.
    for (const l of languages) {
      if (!l.firstLine) continue;
      let re;
      try {
        re = new RegExp(l.firstLine);
      } catch (e) {
        fail(`package.json: firstLine of ${l.id}: ${e.message}`);
        continue;
      }
      for (const name of l.filenames || []) {
        const file = path.join(dataDir, name);
        if (fs.existsSync(file) && !re.test(firstLine(file))) {
          fail(`package.json: firstLine of ${l.id} does not match the first line of ${name}`);
        }
      }
    }
  }

  // The problem matcher, read the way VS Code reads it: a JavaScript
  // regular expression and the group numbers of each part.
  const matchers = contributes.problemMatchers || [];
  const matcher = matchers.find((m) => m.name === 'ondri-check');
  if (!matcher) {
    fail('package.json: no problem matcher named ondri-check');
  } else {
    const p = matcher.pattern || {};
    let re = null;
    try {
      re = new RegExp(p.regexp);
    } catch (e) {
      fail(`problem matcher: ${e.message}`);
    }
    if (!matcher.fileLocation) fail('problem matcher: no fileLocation');
    for (const d of re ? cases.diagnostics : []) {
      const m = re.exec(d.line);
      if (d.file === null) {
        if (m) fail(`problem matcher: matched a line that is no diagnostic: ${d.line}`);
        continue;
      }
      if (!m) {
        fail(`problem matcher: no match for: ${d.line}`);
        continue;
      }
      const got = {
        file: m[p.file],
        lnum: Number(m[p.line]),
        severity: m[p.severity],
        message: m[p.message],
        code: m[p.code] === undefined ? null : m[p.code],
      };
      const want = { file: d.file, lnum: d.lnum, severity: d.severity, message: d.message, code: d.code };
      if (!same(got, want)) fail(`problem matcher: ${d.line}\n  wanted ${JSON.stringify(want)}\n  got    ${JSON.stringify(got)}`);
    }
  }
}

if (failures.length > 0) {
  for (const f of failures) console.error(`FAIL ${f}`);
  console.error(`${failures.length} failures`);
  process.exit(1);
}
console.log('manifest checks passed');
