// Builds the page into a folder (default ../build/web): the script bundled
// by esbuild, the page, its style, the model module, and the interface's
// Japanese taken from the desktop explorer's translation file, the one
// source of both explorers' words.
//
//   node build.mjs MODULE.js [OUT]
import { build } from 'esbuild';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [modulePath, out = path.join(here, '..', 'build', 'web')] = process.argv.slice(2);
if (!modulePath) {
    console.error('usage: node build.mjs MODULE.js [OUT]');
    process.exit(2);
}

// source text → Japanese, from every context of the explorer's
// translations; menu mnemonics ("&Open", "開く(&O)") taken out.
function translations(file) {
    const xml = fs.readFileSync(file, 'utf8');
    const unescape = (text) => text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&apos;/g, "'").replace(/&amp;/g, '&');
    const plain = (text) => text.replace(/\(&[A-Za-z]\)/g, '').replace(/&(?=\S)/g, '');
    const words = {};
    for (const message of xml.matchAll(/<message>\s*(?:<location[^>]*\/>\s*)*<source>([\s\S]*?)<\/source>\s*<translation>([\s\S]*?)<\/translation>/g)) {
        const source = plain(unescape(message[1]));
        if (!(source in words))
            words[source] = plain(unescape(message[2]));
    }
    return words;
}

fs.mkdirSync(out, { recursive: true });
// The worker: the model module, then the worker's own code, in one script
// the page starts from a blob.
const worker = await build({
    entryPoints: [path.join(here, 'src', 'worker.ts')],
    bundle: true,
    format: 'iife',
    target: 'es2020',
    minify: true,
    write: false,
    logLevel: 'warning',
});
const workerSource = fs.readFileSync(modulePath, 'utf8') + '\n' + worker.outputFiles[0].text;
// The examples the desktop explorer's File ▸ Examples menu lists, in the
// page, so a class can open them without a file at hand.
const examples = {};
for (const name of ['tolvane.txt', 'cascade/climbs/tolvane.txt', 'cascade/stops/tolvane.txt', 'graphs/karate.txt', 'graphs/florentine.txt', 'graphs/lesmis.txt'])
    examples[name] = fs.readFileSync(path.join(here, '..', 'examples', name), 'utf8');
const japanese = translations(path.join(here, '..', 'explorer', 'translations', 'tolvane-explorer_ja.ts'));
await build({
    entryPoints: [path.join(here, 'src', 'main.ts')],
    bundle: true,
    format: 'iife',
    target: 'es2020',
    minify: true,
    sourcemap: false,
    outfile: path.join(out, 'explorer.js'),
    define: { JAPANESE_WORDS: JSON.stringify(japanese), WORKER_SOURCE: JSON.stringify(workerSource), EXAMPLES: JSON.stringify(examples) },
    logLevel: 'warning',
});
for (const file of ['index.html', 'style.css'])
    fs.copyFileSync(path.join(here, file), path.join(out, file));
fs.copyFileSync(modulePath, path.join(out, 'tolvane-model.js'));
console.log(`build.mjs: the page is in ${out}`);
