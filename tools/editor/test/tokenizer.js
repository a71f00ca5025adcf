'use strict';
// A small TextMate tokenizer for the tests. It knows the part of the rule
// language that the Ondri grammars use: match, begin/end, name, contentName,
// captures, beginCaptures, endCaptures, patterns and include ("#item",
// "$self", "scope" and "scope#item"). Regular expressions are compiled as
// JavaScript RegExp with the "u" flag, which rejects the Oniguruma-only
// escapes and groups instead of reading them as something else.
//
// As in TextMate, at each position the rule whose match starts first wins,
// the open region's end before its patterns and earlier patterns before
// later ones on a tie.

const fs = require('node:fs');

function compile(source) {
  return new RegExp(source, 'dgu');
}

// The number of groups in a regular expression.
function groupCount(source) {
  return new RegExp(`(?:${source})|`, 'u').exec('').length - 1;
}

class Registry {
  constructor(grammars) {
    this.grammars = new Map();
    for (const g of grammars) this.grammars.set(g.scopeName, g);
    this.regexes = new Map();
  }

  static fromFiles(paths) {
    return new Registry(paths.map((p) => JSON.parse(fs.readFileSync(p, 'utf8'))));
  }

  grammar(scopeName) {
    const g = this.grammars.get(scopeName);
    if (!g) throw new Error(`no grammar for ${scopeName}`);
    return g;
  }

  regex(source) {
    let re = this.regexes.get(source);
    if (!re) {
      re = compile(source);
      this.regexes.set(source, re);
    }
    return re;
  }

  // The rule an include names, with the grammar its own includes resolve in.
  lookup(grammar, include) {
    if (include === '$self' || include === '$base') {
      return { grammar, rule: { patterns: grammar.patterns } };
    }
    const hash = include.indexOf('#');
    const target = hash === 0 ? grammar : this.grammar(hash < 0 ? include : include.slice(0, hash));
    if (hash < 0) return { grammar: target, rule: { patterns: target.patterns } };
    const name = include.slice(hash + 1);
    const rule = (target.repository || {})[name];
    if (!rule) throw new Error(`${grammar.scopeName}: include ${include} names no rule`);
    return { grammar: target, rule };
  }

  // The match and begin rules a pattern list stands for, includes expanded.
  expand(grammar, patterns, out = [], active = new Set()) {
    for (const p of patterns || []) {
      let rule = p;
      let owner = grammar;
      if (p.include) {
        const key = `${grammar.scopeName} ${p.include}`;
        if (active.has(key)) continue;
        ({ grammar: owner, rule } = this.lookup(grammar, p.include));
        if (!rule.match && !rule.begin) {
          active.add(key);
          this.expand(owner, rule.patterns, out, active);
          active.delete(key);
          continue;
        }
      }
      if (rule.match || rule.begin) {
        out.push({ grammar: owner, rule });
      } else {
        this.expand(owner, rule.patterns, out, active);
      }
    }
    return out;
  }

  // The state before the first line of a document.
  initialStack(scopeName) {
    const g = this.grammar(scopeName);
    return [{ content: [scopeName], patterns: this.expand(g, g.patterns), end: null }];
  }

  // Tokenises one line (without its line break). Returns, for each
  // character, the scopes that cover it, outermost first, and the stack
  // that the next line starts from.
  tokenizeLine(line, stackIn) {
    const stack = stackIn.slice();
    const scopes = new Array(line.length);
    const fill = (from, to, names) => {
      for (let i = from; i < to; ++i) scopes[i] = names.slice();
    };
    const addCaptures = (m, captures, base) => {
      fill(m.index, m.index + m[0].length, base);
      if (!captures) return;
      for (let i = 0; i < m.length; ++i) {
        const c = captures[String(i)];
        if (!c || !c.name || !m.indices[i]) continue;
        const [from, to] = m.indices[i];
        for (let k = from; k < to; ++k) scopes[k].push(c.name);
      }
    };

    let pos = 0;
    let steps = 0;
    for (;;) {
      if (++steps > 4 * line.length + 64) {
        throw new Error(`tokenizer loops at column ${pos} of: ${line}`);
      }
      const frame = stack[stack.length - 1];
      let best = null;
      const tryRule = (re, kind, entry) => {
        re.lastIndex = pos;
        const m = re.exec(line);
        if (m && (best === null || m.index < best.m.index)) best = { m, kind, entry };
      };
      if (frame.end) tryRule(frame.end, 'end', null);
      for (const entry of frame.patterns) {
        const r = entry.rule;
        tryRule(this.regex(r.match || r.begin), r.match ? 'match' : 'begin', entry);
      }
      if (best === null) break;

      const { m, kind, entry } = best;
      fill(pos, m.index, frame.content);
      const end = m.index + m[0].length;
      if (kind === 'match') {
        if (m[0].length === 0) throw new Error(`empty match at column ${m.index} of: ${line}`);
        const names = entry.rule.name ? [...frame.content, entry.rule.name] : frame.content;
        addCaptures(m, entry.rule.captures, names);
      } else if (kind === 'begin') {
        const r = entry.rule;
        const outer = r.name ? [...frame.content, r.name] : frame.content;
        addCaptures(m, r.beginCaptures || r.captures, outer);
        stack.push({
          content: r.contentName ? [...outer, r.contentName] : outer,
          outer,
          patterns: this.expand(entry.grammar, r.patterns),
          end: this.regex(r.end),
          endCaptures: r.endCaptures || r.captures,
          enteredAt: m.index,
          emptyBegin: m[0].length === 0,
        });
      } else {
        if (m[0].length === 0 && frame.emptyBegin && frame.enteredAt === m.index) {
          throw new Error(`region opens and closes without advancing at column ${m.index} of: ${line}`);
        }
        addCaptures(m, frame.endCaptures, frame.outer);
        stack.pop();
      }
      pos = end;
    }
    fill(pos, line.length, stack[stack.length - 1].content);
    return { scopes, stack };
  }

  // Tokenises the lines of a document; each line's result is given to
  // `visit(lineIndex, line, scopes, stackDepthAfter)`.
  tokenizeLines(scopeName, lines, visit) {
    let stack = this.initialStack(scopeName);
    lines.forEach((line, i) => {
      const result = this.tokenizeLine(line, stack);
      stack = result.stack;
      visit(i, line, result.scopes, stack.length);
    });
  }
}

// Every rule object of a grammar, with a path that names it in messages.
function* walkRules(grammar) {
  function* walk(rule, path) {
    if (!rule || typeof rule !== 'object') return;
    yield { rule, path };
    for (const [i, p] of (rule.patterns || []).entries()) yield* walk(p, `${path}.patterns[${i}]`);
  }
  for (const [i, p] of (grammar.patterns || []).entries()) yield* walk(p, `patterns[${i}]`);
  for (const [name, r] of Object.entries(grammar.repository || {})) yield* walk(r, `repository.${name}`);
}

module.exports = { Registry, compile, groupCount, walkRules };
