// The model compiled to WebAssembly against the companion, under node: the
// same populations from the same plans (the data file byte for byte), and
// the same curve, analysis and runs, every number bit for bit.
//
//   node parity.cjs MODULE.js TOLVANE_CLI EXAMPLES_FOLDER
'use strict';
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [modulePath, cli, examples] = process.argv.slice(2);
// A failure says what failed, not the module's one long line of source.
const stop = (error) => {
    console.error('parity: ' + String((error && error.stack) || error).slice(0, 2000));
    process.exit(1);
};
process.on('uncaughtException', stop);
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-parity-'));
let failures = 0;
function fail(what) {
    failures += 1;
    console.error('parity: ' + what);
}
// Numbers compared as doubles, bit for bit (so 0 and -0 differ); arrays and
// objects member by member.
function same(a, b) {
    if (typeof a === 'number' && typeof b === 'number')
        return Object.is(a, b);
    if (Array.isArray(a) && Array.isArray(b))
        return a.length === b.length && a.every((x, i) => same(x, b[i]));
    if (a && b && typeof a === 'object' && typeof b === 'object') {
        const keys = Object.keys(a);
        return keys.length === Object.keys(b).length && keys.every((k) => same(a[k], b[k]));
    }
    return a === b;
}
function companion(args) {
    return execFileSync(cli, args, { cwd: folder, encoding: 'utf8', maxBuffer: 1 << 26 });
}

require(path.resolve(modulePath))().then((model) => {
    const call = (name, types, args) => {
        const pointer = model.ccall(name, 'number', types, args);
        const text = model.UTF8ToString(pointer);
        model.ccall('tolvane_free', null, ['number'], [pointer]);
        return JSON.parse(text);
    };

    // Plans: the data file the module writes is the companion's.
    const plans = [
        { members: 100, seed: 1 },
        { members: 1000, seed: 7, entry0: 'normal:25,10', exit0: 'normal:70,10', entry1: 'uniform:0,100', exit1: 'never' },
        { members: 250, seed: 3, entry0: 'ladder', crowd: 'quantile' },
        { members: 99, seed: 4294967295, entry0: 'const:12.5', exit0: 'const:60' },
    ];
    const files = [path.join(examples, 'tolvane.txt')];
    plans.forEach((plan, i) => {
        const made = call('tolvane_generate', ['string'], [JSON.stringify(plan)]);
        const args = ['generate', '--members', String(plan.members), '--seed', String(plan.seed)];
        for (const key of ['entry0', 'exit0', 'entry1', 'exit1', 'crowd'])
            if (plan[key] !== undefined)
                args.push('--' + key, plan[key]);
        const written = companion(args);
        if (made.data !== written)
            fail(`plan ${JSON.stringify(plan)}: the module's data file differs from generate's`);
        const file = path.join(folder, `plan${i}.txt`);
        fs.writeFileSync(file, written);
        files.push(file);
    });
    if (!call('tolvane_generate', ['string'], ['{"members": 10, "entry0": "normal:oops"}']).error)
        fail('a plan with a mistake gave no error');

    // Curves, analyses and runs of every file's two data sets.
    for (const file of files) {
        const text = fs.readFileSync(file, 'utf8');
        for (const set of [0, 1]) {
            const what = `${path.basename(file)} data set ${set}`;
            const web = call('tolvane_analyse', ['string', 'number'], [text, set]);
            if (web.error) {
                fail(`${what}: ${web.error}`);
                continue;
            }
            const curve = JSON.parse(companion(['curve', '--file', file, '--data-set', String(set), '--format', 'json']));
            if (!same(web.curve, curve.curve))
                fail(`${what}: the curve differs`);
            const analysis = JSON.parse(companion(['equilibria', '--file', file, '--data-set', String(set), '--format', 'json']));
            delete analysis.meta;
            const { curve: _, ...webAnalysis } = web;
            const thresholds = webAnalysis.thresholds;
            delete webAnalysis.thresholds;
            // Every member once among the entries, and once among the exits
            // or those who never leave: the counts the companion's check gives.
            const checked = JSON.parse(companion(['check', '--file', file, '--format', 'json'])).data_sets[set];
            const sum = (values) => values.reduce((a, b) => a + b, 0);
            if (thresholds.members !== checked.members || sum(thresholds.entries) !== checked.members || thresholds.never !== checked.never_leave
                || sum(thresholds.exits) + thresholds.never !== checked.members)
                fail(`${what}: the thresholds ${JSON.stringify(thresholds)} are not the check's ${JSON.stringify(checked)}`);
            if (!same(webAnalysis, analysis))
                fail(`${what}: the analysis differs:\n  web ${JSON.stringify(webAnalysis)}\n  cli ${JSON.stringify(analysis)}`);
            for (const start of [0, 12.21, 12.22, 35, 99.5]) {
                const run = call('tolvane_run', ['string', 'number', 'number', 'number'], [text, set, start, 60]);
                const sim = JSON.parse(companion(['sim', '--file', file, '--data-set', String(set), '--start', String(start), '--steps', '60', '--format', 'json']));
                if (!same(run.trajectory, sim.trajectory))
                    fail(`${what}: the run from ${start} differs`);
            }
        }
    }

    // Scans: where runs settle as a number of the plan varies, quantile
    // crowds and random ones, the rows the companion's.
    const scans = [
        { members: '100', entry0: 'normal:25,S', vary: 'S', from: '0', to: '30', step: '0.01' },
        { members: 'N', entry0: 'normal:30,10', exit0: 'normal:70,10', vary: 'N', from: '10', to: '200', step: '10', start: 12.5 },
        { members: '100', entry0: 'uniform:0,S', vary: 'S', from: '50', to: '99', step: '7', crowd: 'random', repeats: 200, seed: 1 },
        { members: '100', entry0: 'normal:25,10', entry1: 'uniform:0,E', exit1: 'never', vary: 'E', from: '40', to: '60', step: '5', data_set: 1 },
    ];
    for (const scan of scans) {
        const web = call('tolvane_scan', ['string'], [JSON.stringify(scan)]);
        const args = ['scan', '--members', scan.members, '--vary', `${scan.vary}=${scan.from}:${scan.to}:${scan.step}`, '--format', 'json'];
        for (const key of ['entry0', 'exit0', 'entry1', 'exit1', 'crowd', 'repeats', 'seed', 'start'])
            if (scan[key] !== undefined)
                args.push('--' + key, String(scan[key]));
        if (scan.data_set !== undefined)
            args.push('--data-set', String(scan.data_set));
        const rows = JSON.parse(companion(args)).rows;
        if (web.error)
            fail(`scan ${JSON.stringify(scan)}: ${web.error}`);
        else if (!same(web.rows, rows))
            fail(`scan ${JSON.stringify(scan)}: the rows differ (${web.rows.length} and ${rows.length} rows)`);
    }

    // A plan that makes no population: the module says what the companion says.
    for (const [scan, option] of [[{ members: '100', entry0: 'normal:25,S', vary: 'S', from: '-5', to: '5', step: '5' }, '--vary'],
             [{ members: 'N', entry0: 'normal:30,10', exit0: 'normal:70,S', vary: 'N', from: '10', to: '20', step: '10' }, '--exit0']]) {
        const web = call('tolvane_scan', ['string'], [JSON.stringify(scan)]);
        const args = ['scan', '--members', scan.members, '--vary', `${scan.vary}=${scan.from}:${scan.to}:${scan.step}`, '--entry0', scan.entry0];
        if (scan.exit0)
            args.push('--exit0', scan.exit0);
        const refused = spawnSync(cli, args, { cwd: folder, encoding: 'utf8' });
        const said = refused.stderr.replace(/^tolvane-cli: /, '').replace(/; see .*\n$/, '').replace(option + ': ', '')
            .replace(/--(members|entry0|exit0|entry1|exit1)\b/g, '$1');  // the page names the parts without dashes
        if (!web.error || refused.status !== 2 || web.error !== option.slice(2) + ': ' + said)
            fail(`scan ${JSON.stringify(scan)}: the module says ${JSON.stringify(web.error)}, the companion ${JSON.stringify(refused.stderr)}`);
    }

    // Networks: the same graphs, thresholds, seeds and runs as cascade's.
    const networks = [
        { graph: 'er:1000,4', entry: 'const:18', seeds: 'count:10', seed: 1 },
        { graph: 'ring:500,2', entry: 'normal:30,10', seeds: 'top-degree:3', seed: 7, crowd: 'quantile' },
        { graph: 'ws:400,3,0.1', entry: 'uniform:10,40', exit: 'normal:70,10', seeds: 'random:0.05', seed: 3, steps: 40 },
        { graph: 'er:300,6', entry: 'const:30', exit: 'const:60', seeds: 'count:5', start: 'random:0.3', seed: 11, update: 'async' },
        { graph: 'er:100000,4', entry: 'const:12', seeds: 'count:10', seed: 1 },
        { file: path.join(examples, 'graphs', 'karate.txt'), entry: 'const:35', seeds: 'top-degree:11', seed: 1 },
        { file: path.join(examples, 'graphs', 'florentine.mtx'), entry: 'const:50', seeds: 'nodes:9', seed: 1 },
    ];
    for (const network of networks) {
        const request = { ...network };
        const args = ['cascade', '--entry', network.entry, '--seeds', network.seeds, '--seed', String(network.seed), '--format', 'json'];
        if (network.file) {
            delete request.file;
            request.graph_file = { name: path.basename(network.file), text: fs.readFileSync(network.file, 'utf8') };
            args.push('--graph-file', network.file);
        } else {
            args.push('--graph', network.graph);
        }
        for (const [key, option] of [['exit', '--exit'], ['crowd', '--crowd'], ['start', '--start'], ['steps', '--steps'], ['update', '--update']])
            if (network[key] !== undefined)
                args.push(option, String(network[key]));
        const web = call('tolvane_cascade', ['string'], [JSON.stringify(request)]);
        const answer = JSON.parse(companion(args));
        const run = answer.runs[0];
        const what = network.graph || path.basename(network.file);
        if (web.error)
            fail(`${what}: ${web.error}`);
        else if (web.nodes !== answer.meta.nodes || web.edges !== answer.meta.edges || !same(web.levels, run.levels) || !same(web.final, run.final)
            || web.steps !== run.steps || web.period !== run.period || web.enters !== run.enters)
            fail(`${what}: the run differs:\n  web ${JSON.stringify({ ...web, levels: web.levels.slice(0, 12) })}\n  cli ${JSON.stringify({ ...run, levels: run.levels.slice(0, 12) })}`);
    }
    // Networks as the explorer shows them (its own NetworkModel): each run is
    // the one the companion's command the answer gives makes.
    const shown = [
        { family: 'ring', nodes: 400, number: 2, entry: 'const:50', seeds: 'clicked', clicked: [0, 1], seed: 1 },
        { family: 'ws', nodes: 400, number: 2, rewiring: 1, entry: 'const:50', seeds: 'clicked', clicked: [0, 1], seed: 1 },
        { family: 'ring', nodes: 200, number: 3, entry: 'const:50', exit: 'const:90', seeds: 'clicked', start_share: 50, seed: 1 },
        { family: 'ring', nodes: 200, number: 3, entry: 'const:50', exit: 'const:90', seeds: 'clicked', start_share: 50, update: 'async', seed: 1 },
        { family: 'er', nodes: 1000, number: 3, entry: 'const:18', seeds: 'share', seed_number: 0.1, seed: 1 },
        { family: 'er', nodes: 3000, number: 4, entry: 'normal:20,5', seeds: 'top', seed_number: 5, seed: 9, steps: 7 },
    ];
    for (const settings of shown) {
        const web = call('tolvane_network', ['string'], [JSON.stringify(settings)]);
        if (web.error) {
            fail(`network ${JSON.stringify(settings)}: ${web.error}`);
            continue;
        }
        const args = web.command.split(' ').slice(1).concat(['--format', 'json']);
        const run = JSON.parse(companion(args)).runs[0];
        if (!same(web.levels, run.levels) || web.period !== run.period || web.steps !== run.steps)
            fail(`network ${JSON.stringify(settings)}: not the run of '${web.command}'`);
        if ((web.nodes <= 2000) !== Array.isArray(web.changes))
            fail(`network ${JSON.stringify(settings)}: pictured ${Array.isArray(web.changes)} at ${web.nodes} nodes`);
    }

    // The theory beside a network, as the companion's theory gives it.
    for (const [request, degrees] of [[{ graph: 'er:1000,4', entry: 'const:18', seeds: 'random:0.01', seed: 1 }, 'poisson:4'],
             [{ graph: 'er:500,3', entry: 'normal:20,5', seeds: 'count:1', seed: 2 }, 'poisson:3'],
             // Normal entries, where two C libraries' erfc differed in the
             // last digits (89.28203316630446 against …44).
             [{ graph: 'er:4000,2.5', entry: 'normal:15,5', seeds: 'count:1', seed: 1 }, 'poisson:2.5'],
             [{ graph: 'er:1000,4', entry: 'normal:18,3', seeds: 'count:1', seed: 1 }, 'poisson:4'],
             [{ graph: 'er:1000,6', entry: 'normal:10,10', seeds: 'count:1', seed: 1 }, 'poisson:6'],
             [{ graph: 'er:1000,1.5', entry: 'normal:30,12.5', seeds: 'count:1', seed: 1 }, 'poisson:1.5']]) {
        const web = call('tolvane_cascade', ['string'], [JSON.stringify({ ...request, theory: true })]);
        const args = ['theory', '--entry', request.entry, '--degrees', degrees, '--format', 'json'];
        if (request.seeds.startsWith('random:'))
            args.push('--seeds', request.seeds);
        const theory = JSON.parse(companion(args));
        if (!web.theory || web.theory.possible !== theory.cascades_possible || !same(web.theory.condition, theory.condition) || !same(web.theory.final, theory.final))
            fail(`the theory of ${JSON.stringify(request)}: ${JSON.stringify(web.theory)}, the companion's ${JSON.stringify(theory)}`);
    }
    const ring = call('tolvane_cascade', ['string'], [JSON.stringify({ graph: 'ring:100,2', entry: 'const:18', theory: true, picture: true, seed: 1 })]);
    if (ring.theory !== null || ring.ties.length !== 2 * 200 || ring.held.length !== 1)
        fail(`a ring's picture or theory: ${JSON.stringify({ theory: ring.theory, ties: ring.ties.length, held: ring.held })}`);
    for (const [request, words] of [[{ graph: 'er:10', entry: 'const:10' }, 'graph:'], [{ graph: 'ba:100,2', entry: 'const:10' }, 'igraph'],
             [{ graph_file: { name: 'g.txt', text: 'a b\nb\n' }, entry: 'const:10' }, 'line 2']]) {
        const web = call('tolvane_cascade', ['string'], [JSON.stringify(request)]);
        if (!web.error || !web.error.includes(words))
            fail(`${JSON.stringify(request)} gives ${JSON.stringify(web)}, not a message with '${words}'`);
    }

    // A file with a mistake: the module says what the companion says.
    const broken = path.join(folder, 'broken.txt');
    const lines = fs.readFileSync(files[1], 'utf8').split('\n');
    lines[3] = 'twelve';
    fs.writeFileSync(broken, lines.join('\n'));
    const web = call('tolvane_analyse', ['string', 'number'], [lines.join('\n'), 0]);
    const refused = spawnSync(cli, ['curve', '--file', broken], { cwd: folder, encoding: 'utf8' });
    if (!web.error || refused.status === 0 || !refused.stderr.includes(web.error))
        fail(`a broken file: the module says ${JSON.stringify(web.error)}, the companion ${JSON.stringify(refused.stderr)}`);

    fs.rmSync(folder, { recursive: true, force: true });
    if (failures > 0)
        process.exit(1);
    console.log(`parity: ${files.length} files, both data sets, curves, analyses, runs, plans, ${scans.length} scans and ${networks.length} networks the same`);
}).catch(stop);
