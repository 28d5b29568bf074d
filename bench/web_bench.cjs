// The model compiled to WebAssembly against the same functions built
// natively, in one run under node: the curve and analysis of 10^6 members
// (a plan's data file) and a cascade on er:100000,4 (goal: at most twice
// the native time); and what the page weighs, gzipped (goal ≤ 1 MB).
//
//   node web_bench.cjs MODULE.js WEB_API_BENCH WEB_FOLDER [REPEATS]
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const [modulePath, native, webFolder, repeatsText = '5'] = process.argv.slice(2);
const repeats = Number(repeatsText);

function median(repeats, work) {
    const times = [];
    for (let i = 0; i < repeats; ++i) {
        const start = process.hrtime.bigint();
        work();
        times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
}

require(path.resolve(modulePath))().then((model) => {
    const call = (name, types, args) => {
        const pointer = model.ccall(name, 'number', types, args);
        const text = model.UTF8ToString(pointer);
        model.ccall('tolvane_free', null, ['number'], [pointer]);
        if (text.includes('"error"'))
            throw new Error(text);
        return text;
    };
    const data = JSON.parse(call('tolvane_generate', ['string'], [JSON.stringify({ members: 1000000, seed: 1 })])).data;
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-web-bench-'));
    const file = path.join(folder, 'million.txt');
    fs.writeFileSync(file, data);
    // The text is copied into the module's memory once, as the page keeps it.
    const bytes = model.lengthBytesUTF8(data) + 1;
    const pointer = model._malloc(bytes);
    model.stringToUTF8(data, pointer, bytes);
    const web = {
        analyse_ms: median(repeats, () => call('tolvane_analyse', ['number', 'number'], [pointer, 0])),
        cascade_ms: median(repeats, () => call('tolvane_cascade', ['string'], [JSON.stringify({ graph: 'er:100000,4', entry: 'const:12', seeds: 'count:10', seed: 1 })])),
    };
    model._free(pointer);
    const nat = JSON.parse(execFileSync(native, [file, String(repeats)], { encoding: 'utf8' }));
    fs.rmSync(folder, { recursive: true, force: true });
    let gzipped = 0;
    for (const name of fs.readdirSync(webFolder))
        gzipped += zlib.gzipSync(fs.readFileSync(path.join(webFolder, name)), { level: 9 }).length;
    const row = (what, a, b, goal) => console.log(`${what.padEnd(42)} ${a.toFixed(1).padStart(9)} ms ${b.toFixed(1).padStart(9)} ms ${(a / b).toFixed(2).padStart(7)}×   goal ${goal}`);
    console.log(`${'benchmark'.padEnd(42)} ${'WebAssembly'.padStart(12)} ${'native'.padStart(12)}   ratio`);
    row('curve + analysis, 10^6 members', web.analyse_ms, nat.analyse_ms, '≤ 2×');
    row('cascade on er:100000,4', web.cascade_ms, nat.cascade_ms, '≤ 2×');
    console.log(`the page, gzipped: ${(gzipped / 1024).toFixed(0)} KB (goal ≤ 1024 KB)`);
});
