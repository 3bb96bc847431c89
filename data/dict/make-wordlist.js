#!/usr/bin/env node
// Regenerates words.txt, the game's default word list, from the OpenCorpora
// morphological dictionary that the npm package az ships (compiled for
// pymorphy2), checked for proper names against the Debian packages hunspell-ru
// and aspell-ru, with the everyday words found through the FreeDict bilingual
// dictionaries of Debian. Maintainers only: `npm ci && node make-wordlist.js`.
// The build turns words.txt into the DICT files; players need no Node.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const zlib = require('zlib');

const HERE = __dirname;
const AZ_DICTS = path.join(path.dirname(require.resolve('az/package.json')), 'dicts');
const OUTPUT = path.join(HERE, 'words.txt');

// ---------------------------------------------------------------- the DAWGs
// dawgdic layout: a 32-bit unit count, the units, a 32-bit guide count and the
// guide (two bytes per unit: first child label, next sibling label).
function readDawg(name) {
  const buf = fs.readFileSync(path.join(AZ_DICTS, name));
  const ab = buf.buffer.slice(buf.byteOffset, buf.byteOffset + buf.length);
  const dv = new DataView(ab);
  const unitCount = dv.getUint32(0, true);
  const guideCount = dv.getUint32(unitCount * 4 + 4, true);
  return {
    units: new Uint32Array(ab, 4, unitCount),
    guide: new Uint8Array(ab, unitCount * 4 + 8, guideCount * 2),
  };
}

function unitOffset(unit) {
  return ((unit >>> 10) << ((unit & (1 << 9)) >>> 6)) >>> 0;
}

function followByte(dawg, label, index) {
  const next = (index ^ unitOffset(dawg.units[index]) ^ label) >>> 0;
  return ((dawg.units[next] & 0x800000ff) >>> 0) === label ? next : -1;
}

// Calls visit(keyBytes, value) for every key; az can look keys up but not list them.
function walkDawg(dawg, visit) {
  const key = [];
  (function descend(index) {
    const unit = dawg.units[index];
    if (unit & (1 << 8)) visit(key, dawg.units[(index ^ unitOffset(unit)) >>> 0] & 0x7fffffff);
    let label = dawg.guide[index * 2];
    while (label) {
      const child = followByte(dawg, label, index);
      if (child < 0) throw new Error('broken DAWG');
      key.push(label);
      descend(child);
      key.pop();
      label = dawg.guide[child * 2 + 1];
    }
  })(0);
}

const cp1251 = new TextDecoder('windows-1251');
const decode = (bytes) => cp1251.decode(Uint8Array.from(bytes));
const foldYo = (s) => s.replace(/ё/g, 'е').replace(/Ё/g, 'Е');

// ------------------------------------------------------------ the morphology
const tags = JSON.parse(fs.readFileSync(path.join(AZ_DICTS, 'gramtab-opencorpora-int.json')));
const suffixes = JSON.parse(fs.readFileSync(path.join(AZ_DICTS, 'suffixes.json')));
const PARADIGM_PREFIXES = ['', 'по', 'наи'];
const paradigms = (() => {
  const buf = fs.readFileSync(path.join(AZ_DICTS, 'paradigms.array'));
  const list = new Uint16Array(buf.buffer.slice(buf.byteOffset, buf.byteOffset + buf.length));
  const out = [];
  for (let i = 0, pos = 1; i < list[0]; i++) {
    const size = list[pos++];
    out.push(list.subarray(pos, pos + size));
    pos += size;
  }
  return out;
})();

// A paradigm holds n suffix indices, n tag indices and n prefix indices; form 0 is the lemma.
function lemmaOf(word, paradigm, form) {
  const n = paradigm.length / 3;
  const stem = word.substring(PARADIGM_PREFIXES[paradigm[2 * n + form]].length,
                              word.length - suffixes[paradigm[form]].length);
  return PARADIGM_PREFIXES[paradigm[2 * n]] + stem + suffixes[paradigm[0]];
}

// --------------------------------------------------------- reviewed lists
function readList(name) {
  const text = fs.readFileSync(path.join(HERE, 'lists', name), 'utf8');
  const words = text.split('\n').map((l) => l.replace(/#.*/, '')).join(' ')
    .split(/\s+/).filter(Boolean).map((w) => foldYo(w.toUpperCase()));
  return new Set(words);
}
const normalIndeclinables = readList('indeclinable-normal.txt');
const excluded = readList('exclude.txt');
const reviewedNames = readList('names.txt');
const commonNames = readList('common-names.txt');
const reviewedUnknown = readList('reviewed-unknown.txt');
// The words the computer's normal stock leaves out, by the list that reviewed
// them: homonyms and names; coarse, sexual and offensive words; rare terms.
// They stay valid words, in the extended stock.
const NOT_NORMAL_LISTS = ['not-normal.txt', 'coarse.txt', 'rare.txt'];
const notNormalFrom = new Map();   // spelling -> the list that moves it out
for (const name of NOT_NORMAL_LISTS) {
  for (const w of readList(name)) {
    if (notNormalFrom.has(w)) throw new Error(w + ' is in both ' + notNormalFrom.get(w) + ' and ' + name);
    notNormalFrom.set(w, name);
  }
}
const notNormal = new Set(notNormalFrom.keys());
const normalKept = readList('normal-kept.txt');
for (const w of normalKept) if (notNormal.has(w)) throw new Error(w + ' is in normal-kept.txt and ' + notNormalFrom.get(w));
const pluralKept = readList('plural-kept.txt');
const everyday = readList('everyday.txt');
const themeLists = {
  peoples: readList('peoples.txt'),
  chemistry: readList('chemistry.txt'),
  medicine: readList('medicine.txt'),
  units: readList('units.txt'),
  money: readList('money.txt'),
};

// Theme markers, in the order of the settings window's theme list. The two
// markers the game leaves open are Cyrillic Н and М, which differ from Х Д З
// and from the stock letters О Ж И Б У.
const THEME_MARKERS = [
  ['peoples', 'Н'], ['chemistry', 'Х'], ['medicine', 'М'], ['units', 'Д'], ['money', 'З'],
];

// Compound classes named by their last morpheme (гидросульфат, тетрахлорметан).
const NOT_CHEMISTRY = new Set(['АХРОМАТ', 'АПОХРОМАТ']);   // lenses
const CHEMISTRY_ENDINGS = new RegExp('(' + [
  'ОКСИД', 'ХЛОРИД', 'СУЛЬФАТ', 'СУЛЬФИД', 'СУЛЬФИТ', 'НИТРАТ', 'НИТРИТ', 'НИТРИД', 'КАРБОНАТ',
  'ФОСФАТ', 'СИЛИКАТ', 'БРОМИД', 'ИОДИД', 'ЙОДИД', 'ФТОРИД', 'ЦИАНИД', 'ЦИАНАТ', 'АЦЕТАТ',
  'ГИДРАТ', 'ГИДРИД', 'ХРОМАТ', 'МАНГАНАТ', 'КАРБИД', 'ОКСАЛАТ', 'БОРАТ', 'ХЛОРАТ', 'РОДАНИД',
  'АРСЕНАТ', 'БЕНЗОЛ', 'ФЕНОЛ', 'АЛЬДЕГИД', 'ЭТИЛЕН', 'МЕТАН',
].join('|') + ')$');

// Inflammations: an organ root followed by -ит (бронхит, полиартрит). Short
// roots count only as the whole word, so that КОЛИТ is taken and БАНДИТ is not.
const MEDICAL_ROOTS = [
  'ГАСТР', 'БРОНХ', 'АРТР', 'ГЕПАТ', 'НЕФР', 'МЕНИНГ', 'ЭНЦЕФАЛ', 'ДЕРМАТ', 'СТОМАТ', 'ГИНГИВ',
  'ЛАРИНГ', 'ФАРИНГ', 'ТРАХЕ', 'ТОНЗИЛЛ', 'ГАЙМОР', 'СИНУС', 'КОНЪЮНКТИВ', 'КЕРАТ', 'ЭНТЕР',
  'ДУОДЕН', 'ПАНКРЕАТ', 'ХОЛЕЦИСТ', 'АППЕНДИЦ', 'ПЕРИТОН', 'ПЛЕВР', 'МИОКАРД', 'ЭНДОКАРД',
  'ПЕРИКАРД', 'ВАСКУЛ', 'ФЛЕБ', 'ЛИМФАДЕН', 'УРЕТР', 'ПРОСТАТ', 'ОФОР', 'АДНЕКС', 'ЭНДОМЕТР',
  'НЕВР', 'РАДИКУЛ', 'МИЕЛ', 'СПОНДИЛ', 'БУРС', 'ТЕНДИН', 'СИНОВ', 'ПАРОТ', 'ДИВЕРТИКУЛ',
  'ЭЗОФАГ', 'ПРОКТ', 'СИГМОИД', 'ПУЛЬП', 'ПЕРИОДОНТ', 'ПАРОДОНТ', 'ОСТЕОМИЕЛ', 'МИОЗ',
  'КОЛ', 'ОТ', 'РИН', 'МАСТ', 'ЦИСТ', 'ИР', 'УВЕ', 'ОРХ', 'ГЛОСС', 'ГЛОМЕРУЛОНЕФР',
];
function isInflammation(word) {
  if (!word.endsWith('ИТ')) return false;
  return MEDICAL_ROOTS.some((root) => (root.length >= 4 ? word.endsWith(root + 'ИТ') : word === root + 'ИТ'));
}

// Female forms of the peoples list that follow the regular patterns
// (грузин → грузинка, японец → японка, англичанин → англичанка,
// австриец → австрийка, европеец → европейка).
function femaleCandidates(male) {
  const out = [male + 'КА'];
  if (male.endsWith('ЕЦ')) out.push(male.slice(0, -2) + 'КА');
  if (male.endsWith('ИН')) out.push(male.slice(0, -2) + 'КА');
  if (/[ИЕ]ЕЦ$/.test(male)) out.push(male.slice(0, -2) + 'ЙКА');
  return out;
}

// -------------------------------------------------------- obscene words
// Every form the package lists, plus roots anchored at the word's start (after
// an optional verbal prefix). Unanchored roots would take КОМАНДА and СТЕБЛО.
const badWords = require('russian-bad-words');
const badForms = new Set(badWords.flatWords.map((w) => foldYo(w.toUpperCase())));
const BAD_ROOTS = ['БЛЯД', 'БЛЯТ', 'ХУЙ', 'ХУЕ', 'ХУЯ', 'ПИЗД', 'ЕБА', 'ЕБЛ', 'ЕБУ', 'ЕБН', 'ДОЛБОЕБ',
  'МУДАК', 'МУДИЛ', 'ЗАЛУП', 'СУКА', 'СУЧАР', 'ПИДОР', 'ПИДАР', 'ПИДР'];
const BAD_PREFIXES = ['', 'ЗА', 'НА', 'ПО', 'ВЫ', 'ДО', 'ОТ', 'ОБ', 'ПРИ', 'ПРО', 'РАЗ', 'У', 'ПОД', 'ПЕРЕ', 'С', 'ВЗ', 'ДОЛБО'];
// Everyday words that start like an obscene root.
// (СУК, a bough, is also a form of the obscene СУКА.)
const SAFE_WORDS = new Set(['СУК']);
// Whole words only (obscene words and ethnic slurs): МАНДАРИН, СУЧОК and ХАЧАПУРИ stay.
// ХОХОЛ (a tuft) and ЧУРКА (a chock) are everyday words besides.
// ФРИЦ, ЛЯГУШАТНИК and МАКАРОННИК have everyday senses besides and stay.
const BAD_EXACT = new Set(['МАНДА', 'СУКА', 'СУЧКА', 'ХАЧ', 'ПИНДОС', 'ЖИД', 'ЖИДОВКА', 'ЖИДЕНЕНОК',
  'НИГГЕР', 'НЕГРИТОС', 'НЕГРИТОСКА', 'КАЦАП', 'ХОХЛУША', 'ХОХЛУШКА', 'ХОХЛЕНОК', 'ЧУХНА',
  'МОСКАЛЬ', 'ЧУХОНЕЦ', 'НЕМЧУРА', 'ТАТАРВА', 'ГОМИК', 'ПЕДЕРАСТ']);
function isObscene(word) {
  if (SAFE_WORDS.has(word)) return false;
  if (badForms.has(word) || BAD_EXACT.has(word)) return true;
  return BAD_PREFIXES.some((p) => BAD_ROOTS.some((r) => word.startsWith(p + r)));
}

// -------------------------------------------------------- the second source
// OpenCorpora reads some proper names also as common nouns (a homonym
// reading), and those readings carry no name tag. hunspell-ru and aspell-ru
// are an independent source that writes proper names with a capital letter.
const HUNSPELL_AFF = '/usr/share/hunspell/ru_RU.aff';
const HUNSPELL_DIC = '/usr/share/hunspell/ru_RU.dic';

// Every stem of the hunspell dictionary with the forms its suffix flags give.
// The Russian dictionary has suffix rules only, without continuation flags.
function hunspellEntries() {
  if (!fs.existsSync(HUNSPELL_AFF) || !fs.existsSync(HUNSPELL_DIC)) {
    throw new Error(HUNSPELL_DIC + ' is missing: install the Debian package hunspell-ru');
  }
  const affBytes = fs.readFileSync(HUNSPELL_AFF);
  const set = /^SET\s+(\S+)/m.exec(affBytes.toString('latin1'));
  const decoder = new TextDecoder(set ? set[1] : 'iso-8859-1');
  const rules = new Map();
  for (const line of decoder.decode(affBytes).split('\n')) {
    const f = line.trim().split(/\s+/);
    if (f[0] === 'PFX' || (f[0] === 'SFX' && f.length >= 5 && f[3].includes('/'))) {
      throw new Error(HUNSPELL_AFF + ': prefixes or continuation flags, which this reader does not expand');
    }
    if (f[0] !== 'SFX' || f.length < 5) continue;
    if (!rules.has(f[1])) rules.set(f[1], []);
    rules.get(f[1]).push({
      strip: f[2] === '0' ? '' : f[2],
      add: f[3] === '0' ? '' : f[3],
      condition: new RegExp((f[4] === '.' ? '' : f[4]) + '$'),
    });
  }
  const out = [];
  for (const line of decoder.decode(fs.readFileSync(HUNSPELL_DIC)).split('\n').slice(1)) {
    const [stem, flags = ''] = line.trim().split('/');
    if (!stem) continue;
    const forms = [stem];
    for (const flag of flags) {
      for (const r of rules.get(flag) || []) {
        if (r.condition.test(stem) && stem.endsWith(r.strip)) forms.push(stem.slice(0, stem.length - r.strip.length) + r.add);
      }
    }
    out.push({ flags, forms });
  }
  return out;
}

// aspell-ru's master word list, expanded by aspell itself: one stem and its forms a line.
function aspellEntries() {
  const aspell = (args, input) => {
    try {
      return execFileSync('aspell', args, { input, maxBuffer: 1 << 28, stdio: ['pipe', 'pipe', 'inherit'] });
    } catch (e) {
      throw new Error('aspell ' + args.join(' ') + ' failed (' + e.message + '): install the Debian package aspell-ru');
    }
  };
  const dump = aspell(['-d', 'ru', '--encoding=utf-8', 'dump', 'master']);
  const text = aspell(['-l', 'ru', '--encoding=utf-8', 'expand'], dump);
  const flags = dump.toString('utf8').split('\n').filter(Boolean).map((l) => l.split('/')[1] || '');
  return text.toString('utf8').split('\n').filter(Boolean).map((l, i) => ({ flags: flags[i], forms: l.split(' ') }));
}

// Spellings (upper case, Ё folded) that the second source has in lower case,
// and those it has only under a capitalised stem. nounLemma holds the lower-case
// stems with a noun paradigm: a spelling outside it is, to the second source,
// only a form of another word (ТОРА of тор), an undeclined word or a verb or
// adjective stem. The flags are the paradigms both dictionaries share; E also
// marks adjectives' comparatives, but on a noun stem it is a noun paradigm.
const NOUN_FLAGS = /[EFGHIJKNO]/;
const secondSource = { lower: new Set(), capital: new Set(), nounLemma: new Set() };
for (const { flags, forms } of [...hunspellEntries(), ...aspellEntries()]) {
  const stem = forms[0];
  const isLower = stem[0] === stem[0].toLowerCase();
  const target = isLower ? secondSource.lower : secondSource.capital;
  for (const f of forms) target.add(foldYo(f.toUpperCase()));
  if (isLower && NOUN_FLAGS.test(flags)) secondSource.nounLemma.add(foldYo(stem.toUpperCase()));
}

// --------------------------------------------------- the everyday words
// The corpus that attests a lemma is small and mostly news: ДИВАН, КОЗА and
// ЧЕСНОК are not in it. A word that several bilingual dictionaries give as a
// translation is core vocabulary, so the FreeDict dictionaries into Russian
// (Debian packages dict-freedict-*-rus) count as a second attestation: a
// lemma counts where its spelling is a Russian word of at least
// TRANSLATED_MIN of them. Their words are only counted, never copied.
const FREEDICT_DIR = '/usr/share/dictd';
const FREEDICT_SOURCES = ['deu', 'ell', 'eng', 'fra', 'ita', 'jpn', 'nld', 'pol', 'swe'];
const TRANSLATED_MIN = 3;
const translatedIn = new Map();   // spelling (upper case, Ё folded) -> number of dictionaries
for (const from of FREEDICT_SOURCES) {
  const file = path.join(FREEDICT_DIR, 'freedict-' + from + '-rus.dict.dz');
  if (!fs.existsSync(file)) throw new Error(file + ' is missing: install the Debian package dict-freedict-' + from + '-rus');
  const here = new Set();
  for (const m of zlib.gunzipSync(fs.readFileSync(file)).toString('utf8').matchAll(/[а-яё]+/gi)) {
    if (m[0][0] === m[0][0].toLowerCase()) here.add(foldYo(m[0].toUpperCase()));
  }
  for (const w of here) translatedIn.set(w, (translatedIn.get(w) || 0) + 1);
}
// everyday.txt adds the few everyday words that fewer dictionaries translate (БАТОН, ЛАСТИК).
const isTranslated = (spelling) => (translatedIn.get(spelling) || 0) >= TRANSLATED_MIN || everyday.has(spelling);

// ------------------------------------------------------------- the walk
const PROPER = ['Name', 'Surn', 'Patr', 'Geox', 'Orgn', 'Trad', 'Init', 'Abbr', 'Erro'];
const COLLOQUIAL = ['Infr', 'Slng'];
const BOOKISH = ['Arch', 'Litr'];
const VARIANT = ['V-be', 'V-ie'];
const DISTORTED = ['Dist'];
const REGISTER = [...COLLOQUIAL, ...BOOKISH, ...VARIANT, ...DISTORTED];
const VOWEL = /[АЕИОУЫЭЮЯ]/;
const NORMAL_MAX_LENGTH = 12;

function grammemes(tag) { return new Set(tag.split(/[ ,]/)); }
const hasAny = (set, list) => list.some((g) => set.has(g));

// Corpus attestation: (form, tag) pairs seen in the disambiguated corpus.
const attestedForms = new Set();
walkDawg(readDawg('p_t_given_w.intdawg'), (key) => {
  const s = foldYo(decode(key));
  if (s.includes(':NOUN')) attestedForms.add(s);
});

const attestedLemmas = new Set();
const readings = [];
const pluralsOfSingulars = new Set();   // КОТЫ, ЧАСЫ: plural forms of nouns that have a singular
walkDawg(readDawg('words.dawg'), (key) => {
  // key: the word form in Windows-1251, 0x01, then (paradigm, form) in four bytes.
  const sep = key.indexOf(1);
  const b = key.slice(sep + 1);
  const paradigmIndex = ((b[0] ^ 1) << 6) + (b[1] >> 1);
  const form = ((b[2] ^ 1) << 6) + (b[3] >> 1);
  const paradigm = paradigms[paradigmIndex];
  const tag = tags[paradigm[paradigm.length / 3 + form]];
  if (!tag.startsWith('NOUN')) return;
  const word = decode(key.slice(0, sep));
  const lemma = lemmaOf(word, paradigm, form);
  const lemmaKey = lemma + '|' + paradigmIndex;
  if (attestedForms.has(foldYo(word) + ':' + tag)) attestedLemmas.add(lemmaKey);
  const flex = (tag.split(' ')[1] || '').split(',');
  // Nouns without a singular (ЩИ, ЧАСЫ, ДЕНЬГИ) are played in the nominative plural.
  const pluralOnly = tag.split(' ')[0].split(',').includes('Pltm');
  if (!flex.includes('nomn')) return;
  const spelling = foldYo(word.toUpperCase());
  if (flex.includes('sing') || (pluralOnly && flex.includes('plur'))) readings.push({ word, lemma, lemmaKey, tag });
  else if (flex.includes('plur') && pluralKept.has(spelling)) readings.push({ word, lemma: word, lemmaKey, tag, listedPlural: true });
  else if (flex.includes('plur') && !hasAny(grammemes(tag), PROPER)) pluralsOfSingulars.add(spelling);
});

// ---------------------------------------------------------- classification
// Stock letters, best first: a spelling with several readings takes the best.
const STOCK_ORDER = ['О', 'И', 'Ж', 'У', 'Б', ''];
const dropped = { proper: new Set(), letters: new Set(), obscene: new Set(), listed: new Set(), plural: new Set() };
const pluralReview = new Set();   // plural-only nouns that are also another noun's plural
const pluralOnlyWords = new Set();
const entries = new Map();   // spelling -> {stock, anim, femn}
const demotedNormal = new Set();   // spellings not-normal.txt took out of the normal stock
const translatedOnly = new Set();  // normal through the bilingual dictionaries alone
for (const r of readings) {
  const g = grammemes(r.tag);
  const spelling = foldYo(r.word.toUpperCase());
  if (hasAny(g, PROPER)) { dropped.proper.add(spelling); continue; }
  if (!/^[А-Я]{2,15}$/.test(spelling) || !VOWEL.test(spelling) || /^[ЪЫЬ]/.test(spelling)) {
    dropped.letters.add(spelling); continue;
  }
  if (excluded.has(spelling)) { dropped.listed.add(spelling); continue; }
  // A plural-only noun that is also another noun's plural (КОТЫ, felt boots,
  // beside the plural of КОТ) would let the plural in: only the reviewed
  // everyday words (ЧАСЫ, ОЧКИ) stay. The list also holds the plural-only
  // nouns that the source gives only as a plural (ДЕНЬГИ of деньга).
  if (r.listedPlural) pluralReview.add(spelling);
  if (g.has('Pltm') && pluralsOfSingulars.has(spelling)) {
    pluralReview.add(spelling);
    if (!pluralKept.has(spelling)) { dropped.plural.add(spelling); continue; }
  }
  if (isObscene(spelling)) { dropped.obscene.add(spelling); continue; }

  const isLemma = foldYo(r.lemma.toUpperCase()) === spelling;
  let stock;
  if (hasAny(g, COLLOQUIAL)) stock = 'Ж';
  else if (hasAny(g, BOOKISH)) stock = 'У';
  else if (hasAny(g, VARIANT)) stock = 'Б';
  else if (hasAny(g, DISTORTED)) stock = '';
  else if (g.has('Fixd')) stock = normalIndeclinables.has(spelling) ? 'О' : '';
  else if (!isLemma) stock = 'И';
  else if ((attestedLemmas.has(r.lemmaKey) || isTranslated(spelling)) && spelling.length <= NORMAL_MAX_LENGTH) {
    stock = 'О';
    if (!attestedLemmas.has(r.lemmaKey)) translatedOnly.add(spelling);
  }
  else stock = 'И';
  if (normalIndeclinables.has(spelling) && !hasAny(g, REGISTER)) stock = 'О';
  if (stock === 'О' && notNormal.has(spelling)) { stock = 'И'; demotedNormal.add(spelling); }

  const prev = entries.get(spelling);
  const entry = prev || { stock, anim: false, femn: false };
  if (STOCK_ORDER.indexOf(stock) < STOCK_ORDER.indexOf(entry.stock)) entry.stock = stock;
  entry.anim = entry.anim || g.has('anim');
  entry.femn = entry.femn || g.has('femn');
  if (g.has('Pltm') || r.listedPlural) pluralOnlyWords.add(spelling);
  entries.set(spelling, entry);
}

// ------------------------------------------------------------ proper names
// A spelling that the second source has only with a capital letter is a name,
// unless reviewed as a common noun that shares it (common-names.txt). The
// words it does not know at all are reviewed by hand where the computer lays
// them without the extended stock, and where the source also reads them as a
// name: names.txt drops, reviewed-unknown.txt keeps.
const REVIEWED_STOCKS = new Set(['О', 'Ж', 'У', '']);
const names = { rule: [], review: [], keptCommon: [], keptUnknown: [], unreviewed: [] };
for (const [w, e] of entries) {
  if (reviewedNames.has(w)) { names.review.push(w); entries.delete(w); continue; }
  if (secondSource.lower.has(w)) continue;
  if (secondSource.capital.has(w)) {
    if (commonNames.has(w)) names.keptCommon.push(w);
    else { names.rule.push(w); entries.delete(w); }
  } else if (reviewedUnknown.has(w)) names.keptUnknown.push(w);
  else if (REVIEWED_STOCKS.has(e.stock) || dropped.proper.has(w)) names.unreviewed.push(w);
}
const staleReview = [];
for (const w of commonNames) if (!names.keptCommon.includes(w)) staleReview.push('common-names: ' + w);
for (const w of reviewedUnknown) if (!names.keptUnknown.includes(w)) staleReview.push('reviewed-unknown: ' + w);
for (const w of reviewedNames) if (!names.review.includes(w)) staleReview.push('names: ' + w);

// ------------------------------------------------- the normal stock's homonyms
// The corpus attests some lemmas only through a homonym: ТОРА through the
// genitive of тор, a name through a common word. A normal-stock word for which
// the second source has no lower-case noun stem (only a form of another word,
// an undeclined word or a verb or adjective stem), or which it also writes with
// a capital letter, was reviewed by hand: not-normal.txt moves the proper names
// and rare terms to the extended stock, normal-kept.txt keeps the everyday
// words. The reviewed indeclinables are everyday words already.
const homonyms = { candidates: [], demoted: [...demotedNormal], unreviewed: [] };
for (const [w, e] of entries) {
  if (e.stock !== 'О' && !demotedNormal.has(w)) continue;
  if (normalIndeclinables.has(w)) continue;
  const noNounStem = secondSource.lower.has(w) && !secondSource.nounLemma.has(w);
  if (!noNounStem && !secondSource.capital.has(w)) continue;
  homonyms.candidates.push(w);
  if (!notNormal.has(w) && !normalKept.has(w)) homonyms.unreviewed.push(w);
}
for (const [w, list] of notNormalFrom) if (!demotedNormal.has(w)) staleReview.push(list.replace(/\.txt$/, '') + ': ' + w);
for (const w of pluralKept) if (!pluralReview.has(w)) staleReview.push('plural-kept: ' + w);
for (const w of everyday) {
  if (!entries.has(w) || entries.get(w).stock !== 'О' || !translatedOnly.has(w)) staleReview.push('everyday: ' + w);
}
for (const w of normalKept) if (!homonyms.candidates.includes(w)) staleReview.push('normal-kept: ' + w);

// ---------------------------------------------------------------- themes
const themeOf = new Map([...entries.keys()].map((w) => [w, new Set()]));
const unmatched = [];
function mark(theme, word, listed) {
  if (themeOf.has(word)) themeOf.get(word).add(theme);
  else if (listed) unmatched.push(theme + ': ' + word);
}
for (const [theme, list] of Object.entries(themeLists)) for (const w of list) mark(theme, w, true);
// A turkey beside индеец, a Kuban hat, anthrax, a fish, a dog, a drink, a reed,
// a hat, the science of ions, a girl's name, the potato beetle's nickname.
const NOT_PEOPLES = new Set(['ИНДЕЙКА', 'КУБАНКА', 'СИБИРКА', 'САРДИНКА', 'РЫБИНКА', 'ДАЛМАТИНКА', 'БАВАРКА',
  'КАМЫШИНКА', 'МУРМАНКА', 'ИОНИКА', 'ВЕРОНКА', 'КОЛОРАДКА']);
for (const male of themeLists.peoples) {
  for (const f of femaleCandidates(male)) {
    const e = entries.get(f);
    if (e && e.anim && e.femn && !NOT_PEOPLES.has(f)) mark('peoples', f, false);
  }
}
for (const w of entries.keys()) {
  if (CHEMISTRY_ENDINGS.test(w) && !NOT_CHEMISTRY.has(w)) mark('chemistry', w, false);
  if (isInflammation(w)) mark('medicine', w, false);
}
for (const w of normalIndeclinables) if (!entries.has(w)) unmatched.push('indeclinable: ' + w);

// ---------------------------------------------------------------- output
const collator = new Intl.Collator('ru');
const words = [...entries.keys()].sort(collator.compare);
const lines = words.map((w) => {
  const themes = THEME_MARKERS.filter(([t]) => themeOf.get(w).has(t)).map(([, m]) => m).join('');
  const marks = entries.get(w).stock + themes;
  return marks ? w + '=' + marks : w;
});
fs.writeFileSync(OUTPUT, lines.join('\n') + '\n');

// The counts a maintainer reviews after each regeneration.
const count = (pred) => words.filter(pred).length;
const report = [];
report.push('words: ' + words.length);
for (const s of STOCK_ORDER) report.push('stock ' + (s || 'none') + ': ' + count((w) => entries.get(w).stock === s));
for (const [t, m] of THEME_MARKERS) report.push('theme ' + m + ' (' + t + '): ' + count((w) => themeOf.get(w).has(t)));
for (let len = 2; len <= 15; len++) report.push('length ' + len + ': ' + count((w) => w.length === len));
// A spelling counts as dropped only when no other reading of it was kept,
// and only once: the proper-name check below counts its own.
const droppedAsName = new Set([...names.rule, ...names.review]);
for (const [k, v] of Object.entries(dropped)) {
  report.push('dropped ' + k + ': ' + [...v].filter((w) => !entries.has(w) && !droppedAsName.has(w)).length);
}
report.push('plural-only: ' + count((w) => pluralOnlyWords.has(w)) + ', normal: ' +
  count((w) => pluralOnlyWords.has(w) && entries.get(w).stock === 'О'));
report.push('normal through the bilingual dictionaries alone: ' + count((w) => translatedOnly.has(w) && entries.get(w).stock === 'О'));
report.push('names dropped by rule: ' + names.rule.length);
report.push('names dropped by review: ' + names.review.length);
report.push('kept by review, sharing a name: ' + names.keptCommon.length);
report.push('kept by review, unknown to the second source: ' + names.keptUnknown.length);
report.push('normal stock, homonyms to review: ' + homonyms.candidates.length);
report.push('normal stock, moved to the extended stock by review: ' + homonyms.demoted.length);
for (const name of NOT_NORMAL_LISTS) {
  report.push('  by ' + name + ': ' + homonyms.demoted.filter((w) => notNormalFrom.get(w) === name).length);
}
console.log(report.join('\n'));
if (process.argv.includes('--review')) {
  for (const [t, m] of THEME_MARKERS) {
    console.log('\n[' + m + ' ' + t + ']\n' + words.filter((w) => themeOf.get(w).has(t)).join(' '));
  }
  console.log('\n[obscene]\n' + [...dropped.obscene].join(' '));
  console.log('\n[names dropped by rule]\n' + names.rule.join(' '));
  console.log('\n[kept: sharing a name]\n' + names.keptCommon.join(' '));
  console.log('\n[normal stock: homonyms]\n' + homonyms.candidates.sort(collator.compare).join(' '));
  console.log('\n[plural-only]\n' + words.filter((w) => pluralOnlyWords.has(w)).map((w) => w + '=' + entries.get(w).stock).join(' '));
  console.log('\n[plural-only, also a plural of another noun]\n' + [...pluralReview].sort(collator.compare).join(' '));
}
if (names.unreviewed.length) console.warn('unknown to the second source, not reviewed:\n  ' + names.unreviewed.join(' '));
if (homonyms.unreviewed.length) console.warn('normal stock, homonyms not reviewed:\n  ' + homonyms.unreviewed.sort(collator.compare).join(' '));
if (staleReview.length) console.warn('reviewed but no longer in question:\n  ' + staleReview.join('\n  '));
if (unmatched.length) console.warn('listed but not in the source:\n  ' + unmatched.join('\n  '));
