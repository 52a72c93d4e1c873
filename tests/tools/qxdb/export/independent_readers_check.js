// Reads the records qxdb wrote with Citation.js, as reference managers read
// them, and compares the fields with those the database's texts show.
// usage: node independent_readers_check.js EXPECTED.json FORMAT FILE...
'use strict';
const fs = require('fs');
const {Cite} = require('@citation-js/core');
require('@citation-js/plugin-ris');
require('@citation-js/plugin-bibtex');
require('@citation-js/plugin-csl');

const [expectedFile, format, ...files] = process.argv.slice(2);
const expected = JSON.parse(fs.readFileSync(expectedFile, 'utf8'));
const types = {ris: '@ris/file', bibtex: '@biblatex/text', 'csl-json': '@csl/list+object'};
let failures = 0;
const fail = (what) => {
  console.error(format + ': ' + what);
  ++failures;
};

for (const file of files) {
  const text = fs.readFileSync(file, 'utf8');
  const items = new Cite(format === 'csl-json' ? JSON.parse(text) : text,
                         {forceType: types[format]}).data;
  if (items.length !== expected.length) fail(file + ': ' + items.length + ' records');
  expected.forEach((want, i) => {
    const got = items[i] || {};
    const where = file + ' record ' + (i + 1) + ' ';
    for (const [field, value] of Object.entries(want)) {
      let have = got[field];
      if (field === 'author' || field === 'editor') {
        have = (have || []).map((n) => n.literal || (n.family + (n.given ? ', ' + n.given : '')));
      } else if (field === 'issued') {
        have = have && have['date-parts'] ? String(have['date-parts'][0][0]) : undefined;
      } else if (field === 'keyword') {
        // Each reader joins keywords its own way; every keyword must be there.
        have = value.filter((k) => !String(got.keyword || '').includes(k));
        if (have.length) fail(where + 'keywords missing: ' + JSON.stringify(have));
        continue;
      }
      if (JSON.stringify(have) !== JSON.stringify(value)) {
        fail(where + field + ': ' + JSON.stringify(have) + ', expected ' + JSON.stringify(value));
      }
    }
  });
}
process.exit(failures ? 1 : 0);
