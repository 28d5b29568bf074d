// The page in Debian's chromium, headless, opened from its folder (file://)
// as a teacher who unzipped it would: no console error, the spread that
// tips a crowd (normal entries, mean 25, 100 members as quantiles: 12.21
// stops at 6 %, 12.22 reaches everyone), a data file with a mistake showing
// the reader's message, and screenshots at the sizes a class uses.
//
//   node browser.cjs WEB_FOLDER TOLVANE_CLI [SCREENSHOT_FOLDER]
'use strict';
const puppeteer = require('puppeteer-core');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [webFolder, cli, shots] = process.argv.slice(2);
const page_url = 'file://' + path.resolve(webFolder, 'index.html');
let failures = 0;
const fail = (what) => {
    failures += 1;
    console.error('browser: ' + what);
};
// The selects whose chosen text does not fit their box.
const cutSelects = (page) => page.evaluate(() => Array.from(document.querySelectorAll('select')).filter((select) => select.offsetParent !== null && select.id !== 'lesson-choice')
    .filter((select) => {
        const probe = document.createElement('span');
        probe.style.font = getComputedStyle(select).font;
        probe.style.position = 'absolute';
        probe.style.whiteSpace = 'nowrap';
        probe.textContent = select.options[select.selectedIndex] ? select.options[select.selectedIndex].text : '';
        document.body.append(probe);
        const wide = probe.getBoundingClientRect().width;
        probe.remove();
        return wide > select.clientWidth - 20;
    }).map((select) => select.id));
const sizes = [
    { name: 'projector-1024x768', width: 1024, height: 768, scale: 1 },
    { name: 'projector-1920x1080-150', width: 1280, height: 720, scale: 1.5 },
    { name: 'laptop-1366x768', width: 1366, height: 768, scale: 1 },
    { name: 'phone-390x844', width: 390, height: 844, scale: 3, mobile: true },
];

(async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        userDataDir: profile,
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
            '--disable-sync', '--allow-file-access-from-files'],
    });
    try {
        const page = await browser.newPage();
        const problems = [];
        page.on('console', (message) => {
            if (message.type() === 'error')
                problems.push(message.text());
        });
        page.on('pageerror', (error) => problems.push(String(error)));
        // Nothing is loaded from outside the page's folder.
        await page.setRequestInterception(true);
        page.on('request', (request) => {
            const url = request.url();
            if (!url.startsWith('file://' + path.resolve(webFolder)) && !url.startsWith('data:')) {
                problems.push('loaded from outside its folder: ' + url);
                request.abort();
            } else {
                request.continue();
            }
        });
        await page.setViewport({ width: 1024, height: 768 });
        await page.goto(page_url, { waitUntil: 'load' });
        await page.waitForFunction(() => document.getElementById('final').textContent !== '', { timeout: 20000 });

        const typeInto = async (id, text) => {
            await page.click('#' + id, { clickCount: 3 });
            await page.keyboard.press('Backspace');
            await page.type('#' + id, text);
        };
        const final = async () => {
            await new Promise((resolve) => setTimeout(resolve, 100));
            return page.$eval('#final', (element) => element.textContent);
        };
        // The spread lesson's two values, typed.
        await page.select('#entry-kind', 'normal');
        await typeInto('entry-p1', '25');
        await typeInto('entry-p2', '12.21');
        const below = await final();
        await typeInto('entry-p2', '12.22');
        const above = await final();
        if (below !== '6' || above !== '100')
            fail(`spread 12.21 gives ${below} (6 expected), 12.22 gives ${above} (100 expected)`);
        // The spread's slider, moved one step by the keyboard, writes its
        // value in the box: 12.21, exactly.
        await page.focus('#entry-s2');
        await page.keyboard.press('ArrowLeft');
        const slid = await page.$eval('#entry-p2', (element) => element.value);
        if (slid !== '12.21' || (await final()) !== '6')
            fail(`the spread's slider one step down gives ${slid} and ${await final()} (12.21 and 6 expected)`);
        await typeInto('entry-p2', '12.22');
        // The typed value is kept as typed.
        if ((await page.$eval('#entry-p2', (element) => element.value)) !== '12.22')
            fail('the spread typed is not kept as typed');
        // The strip is drawn beside the page (the worker works from file://).
        await page.waitForFunction(() => document.getElementById('strip').getAttribute('aria-label').includes('…'), { timeout: 20000 });
        // A click on the strip sets the spread to the value there, and the
        // run is the companion's scan's at that value.
        const strip = await page.$eval('#strip', (element) => { const r = element.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
        await page.mouse.click(strip.x + strip.width * 0.75, strip.y + strip.height / 2);
        const clickedSpread = await page.$eval('#entry-p2', (element) => element.value);
        const atClick = JSON.parse(spawnSync(cli, ['scan', '--members', '100', '--entry0', 'normal:25,S', '--vary', `S=${clickedSpread}:${clickedSpread}:1`, '--format', 'json'],
            { encoding: 'utf8' }).stdout).rows[0];
        if (clickedSpread === '12.22' || !atClick || (await final()) !== String(atClick.final))
            fail(`a click on the strip gives spread ${clickedSpread} and ${await final()} (the companion's scan: ${atClick && atClick.final})`);
        await typeInto('entry-p2', '12.22');

        // Space plays the run from its start; the arrows step. (The change
        // typed above is drawn first.)
        await final();
        await page.focus('#results');
        const last = Number((await page.$eval('#step-shown', (element) => element.textContent)).split(' / ')[1]);
        await page.keyboard.press('ArrowLeft');
        if ((await page.$eval('#step-shown', (element) => element.textContent)) !== `${last - 1} / ${last}`)
            fail('the left arrow does not step the run back: ' + (await page.$eval('#step-shown', (element) => element.textContent)));
        await page.keyboard.press('ArrowLeft');
        await page.keyboard.press('ArrowLeft');
        await page.keyboard.press(' ');
        await page.waitForFunction((last) => document.getElementById('step-shown').textContent === `${last} / ${last}`, { timeout: 5000 }, last);

        // Many random crowds of the uniform city, as the companion's scan
        // draws them.
        await page.select('#entry-kind', 'uniform');
        await typeInto('entry-p1', '0');
        await typeInto('entry-p2', '99');
        await page.select('#crowd', 'random');
        await page.click('#many-crowds');
        await page.waitForFunction(() => !document.getElementById('crowds').hidden, { timeout: 30000 });
        const status = await page.$eval('#crowds-status', (element) => element.textContent);
        const scan = JSON.parse(spawnSync(cli, ['scan', '--members', 'M', '--entry0', 'uniform:0,99', '--vary', 'M=100:100:1', '--crowd', 'random', '--repeats', '1000',
            '--seed', '1', '--format', 'json'], { encoding: 'utf8' }).stdout).rows[0];
        const companionSays = `1000 crowds · never start: ${(100 * scan.histogram[0] / 1000).toFixed(1)} % · median: ${scan.median} % · above half: ${(100 * scan.share_above_half).toFixed(1)} %`;
        if (status !== companionSays)
            fail(`many crowds say ${JSON.stringify(status)}, the companion's scan ${JSON.stringify(companionSays)}`);
        // A long drawing shows that it works and stops at Cancel; the page
        // draws again afterwards.
        await typeInto('crowd-count', '100000');
        await typeInto('members', '100000');
        await page.click('#many-crowds');
        await page.waitForFunction(() => !document.getElementById('crowds-working').hidden, { timeout: 5000 });
        await page.click('#crowds-cancel');
        const cancelled = await page.evaluate(() => [document.getElementById('crowds-working').hidden, document.getElementById('crowds-status').textContent]);
        if (!cancelled[0] || cancelled[1] !== 'Cancelled.')
            fail(`Cancel leaves ${JSON.stringify(cancelled)}`);
        await typeInto('members', '100');
        await typeInto('crowd-count', '1000');
        await page.click('#many-crowds');
        await page.waitForFunction((said) => document.getElementById('crowds-status').textContent === said, { timeout: 30000 }, companionSays);
        await page.select('#crowd', 'quantile');
        await page.select('#entry-kind', 'normal');
        await typeInto('entry-p1', '25');
        await typeInto('entry-p2', '12.22');

        // A mistake in a box is said beside it, and nothing is computed.
        await typeInto('members', 'many');
        await new Promise((resolve) => setTimeout(resolve, 100));
        const said = await page.$eval('#problem', (element) => (element.hidden ? '' : element.textContent));
        if (!said.includes('1 to 1,000,000'))
            fail('a wrong member count is not said: ' + JSON.stringify(said));
        await typeInto('members', '100');

        // A data file with a mistake: the reader's message, as the companion says it.
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-browser-'));
        const broken = path.join(folder, 'broken.txt');
        fs.writeFileSync(broken, '2 0 11 40\n1 0 twelve 46\n');
        await page.click('#source-file');
        const input = await page.$('#file');
        await input.uploadFile(broken);
        await page.waitForFunction(() => !document.getElementById('problem').hidden, { timeout: 5000 });
        const message = await page.$eval('#problem', (element) => element.textContent);
        const companion = spawnSync(cli, ['curve', '--file', broken], { encoding: 'utf8', env: { ...process.env, LANG: 'C.UTF-8', LC_ALL: '' } });
        const expected = companion.stderr.replace(/^tolvane-cli: [^:]*: /, '').trim();
        if (!expected || !message.includes(expected))
            fail(`the broken file shows ${JSON.stringify(message)}; the companion says ${JSON.stringify(companion.stderr)}`);
        // After the mistake nothing of the earlier population stays: no
        // final level, no summary, the reason where the charts are.
        const stale = await page.evaluate(() => [document.getElementById('final').textContent, document.getElementById('summary').textContent,
            document.getElementById('curve').getAttribute('aria-label')]);
        if (stale[0] !== '' || stale[1] !== '' || !String(stale[2]).includes('twelve'))
            fail(`after a broken file the screen still shows ${JSON.stringify(stale)}`);
        // A file's population draws no crowds of the hidden plan, and shows
        // no plan's strip.
        await page.select('#example', 'tolvane.txt');
        await page.waitForFunction(() => document.getElementById('final').textContent !== '', { timeout: 5000 });
        const fileView = await page.evaluate(() => [document.getElementById('strip-box').hidden, document.getElementById('crowds').hidden,
            document.getElementById('strip').getAttribute('aria-label')]);
        if (!fileView[0] || !fileView[1] || !String(fileView[2]).includes('no number to move'))
            fail(`a data file's view shows the plan's crowd tools or strip: ${JSON.stringify(fileView)}`);

        // Large inputs, as the desktop takes them: a million members from a
        // file (13 MB), a plan of 200,000 and a graph of 200,000 nodes; then
        // the page goes on as before.
        const million = path.join(folder, 'million.txt');
        spawnSync(cli, ['generate', '--members', '1000000', '--entry0', 'normal:25,12.22', '--exit0', 'never', '--crowd', 'quantile', '--out', million]);
        await input.uploadFile(million);
        await page.waitForFunction(() => document.getElementById('file-name').textContent === 'million.txt' && document.getElementById('final').textContent !== '',
            { timeout: 30000 });
        const large = JSON.parse(spawnSync(cli, ['sim', '--file', million, '--start', '0', '--until-settled', '--format', 'json'], { encoding: 'utf8' }).stdout);
        if ((await final()) !== String(large.trajectory[large.trajectory.length - 1]))
            fail(`a million members from a file end at ${await final()}, the companion's run at ${large.trajectory[large.trajectory.length - 1]}`);
        await page.click('#source-plan');
        await typeInto('members', '200000');
        await page.waitForFunction(() => document.getElementById('final').textContent !== '' && document.getElementById('problem').hidden, { timeout: 30000 });
        await typeInto('members', '2000000');
        await page.waitForFunction(() => !document.getElementById('problem').hidden, { timeout: 5000 });
        const refused = await page.$eval('#problem', (element) => (element.hidden ? '' : element.textContent));
        if (!refused.includes('1 to 1,000,000'))
            fail('two million members are not refused: ' + JSON.stringify(refused));
        await typeInto('members', '100');
        const edges = path.join(folder, 'ring.edges');
        fs.writeFileSync(edges, Array.from({ length: 200000 }, (_, i) => `${i} ${(i + 1) % 200000}`).join('\n') + '\n');
        await page.click('#source-network');
        await page.select('#family', 'file');
        await (await page.$('#graph-file')).uploadFile(edges);
        await page.waitForFunction(() => /^\S+ 200000/.test(document.getElementById('summary').textContent), { timeout: 30000 });
        // A graph file's mistake names the file as chosen, and leaves no run.
        const badGraph = path.join(folder, 'badgraph.txt');
        fs.writeFileSync(badGraph, '1 2\n2\n');
        await (await page.$('#graph-file')).uploadFile(badGraph);
        await page.waitForFunction(() => !document.getElementById('problem').hidden, { timeout: 5000 });
        const graphMessage = await page.$eval('#problem', (element) => element.textContent);
        if (!graphMessage.startsWith('badgraph.txt') || (await page.$eval('#final', (element) => element.textContent)) !== '')
            fail('a bad graph file says ' + JSON.stringify(graphMessage));
        await page.select('#family', 'ring');
        fs.rmSync(folder, { recursive: true, force: true });
        await page.click('#source-plan');
        // The plan's strip is back after a graph file's view hid it, and
        // says nothing of the network's.
        if (await page.$eval('#strip', (element) => element.hidden))
            fail('the plan has no strip after a graph file was shown');
        await page.waitForFunction(() => /Bifurcation strip: \S/.test(document.getElementById('strip').getAttribute('aria-label')), { timeout: 30000 });
        const stripLabel = await page.$eval('#strip', (element) => element.getAttribute('aria-label'));
        if (/median|global/.test(stripLabel))
            fail('the plan\'s strip is named for a network: ' + stripLabel);

        // A network: a ring of 200, each needing one neighbour in ten; a
        // click on the top node makes it the seed, and the run is the
        // companion's with that seed.
        await page.click('#source-network');
        await page.select('#entry-kind', 'const');
        await typeInto('entry-p1', '10');
        await page.waitForFunction(() => !document.getElementById('network').hidden, { timeout: 5000 });
        const before = await final();
        const box = await page.$eval('#network', (element) => { const r = element.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
        const size = Math.min(box.width, box.height) / 2 - 14;
        await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2 - size);
        const after = await final();
        const ring = JSON.parse(spawnSync(cli, ['cascade', '--graph', 'ring:200,3', '--entry', 'const:10', '--exit', 'never', '--crowd', 'quantile', '--seeds', 'nodes:0',
            '--seed', '1', '--format', 'json'], { encoding: 'utf8' }).stdout).runs[0];
        if (before !== '0' || after !== String(ring.final))
            fail(`the ring: ${before} before a click (0 expected), ${after} after it (the companion: ${ring.final})`);
        // The same seed by keyboard alone: node 0 typed, Enter takes it back
        // out, Enter again makes it a seed; the run is the companion's.
        await page.focus('#seed-node');
        await page.keyboard.type('0');
        await page.keyboard.press('Enter');
        const unseeded = await final();
        await page.keyboard.press('Enter');
        const seededByKeys = await final();
        if (unseeded !== '0' || seededByKeys !== String(ring.final))
            fail(`node 0 seeded by keyboard: ${unseeded} without, ${seededByKeys} with it (the companion: ${ring.final})`);
        // Each needs two friends, half the nodes looking at each step: with
        // nodes 0 and 1 seeded the ring fills; the run is the companion's
        // for the command the page shows.
        await page.select('#entry-need', 'count');
        await typeInto('friends', '2');
        await page.select('#update', 'partial');
        await typeInto('update-share', '0.5');
        await page.click('#seed-node', { clickCount: 3 });
        await page.keyboard.type('1');
        await page.keyboard.press('Enter');
        const counted = await final();
        const shownCommand = await page.$eval('#network-command', (element) => element.textContent);
        if (!shownCommand.includes(' --entry count:2 ') || !shownCommand.includes(' --update partial:0.5 '))
            fail('the command of a ring counting friends, half a step: ' + shownCommand);
        const countedRun = JSON.parse(spawnSync(cli, [...shownCommand.split(' ').slice(1), '--format', 'json'], { encoding: 'utf8' }).stdout).runs[0];
        if (counted !== String(countedRun.final) || countedRun.final !== 100)
            fail(`two friends needed, half the nodes a step: ${counted} (the companion: ${countedRun.final}, 100 expected)`);
        await page.keyboard.press('Enter');
        await page.select('#entry-need', 'share');
        await page.select('#update', 'sync');
        if (await final() !== String(ring.final))
            fail(`back to a share of friends all at once: ${await final()}, not ${ring.final}`);
        // The charts' numbers as tables a screen reader reads, named for
        // what they show.
        const table = await page.evaluate(() => {
            const rows = document.querySelectorAll('#series-table tbody tr');
            return [rows.length, rows.length ? rows[rows.length - 1].textContent : '', document.getElementById('series').getAttribute('aria-describedby')];
        });
        if (table[0] < 2 || table[2] !== 'series-table' || !String(table[1]).endsWith(String(ring.final)))
            fail(`the runs chart's table: ${JSON.stringify(table)}`);
        if (shots)
            await page.screenshot({ path: path.join(shots, 'network-1024x768.png'), fullPage: true });
        // The network's choices fit their boxes ("random (Erdős–Rényi)").
        await page.select('#family', 'er');
        await page.select('#seed-kind', 'share');
        const cutNetwork = await cutSelects(page);
        if (cutNetwork.length)
            fail('the network view at 1024x768 cuts the chosen text in ' + cutNetwork.join(', '));
        await page.select('#family', 'ring');
        await page.select('#seed-kind', 'clicked');
        await final();

        await page.click('#source-plan');
        await page.select('#entry-kind', 'normal');
        await typeInto('entry-p1', '25');
        await typeInto('entry-p2', '12.22');

        // The examples in the page: the example data file's second data set
        // from 35 %, and the karate club from its best-connected member, as
        // the companion runs them.
        await page.select('#example', 'tolvane.txt');
        await page.select('#data-set', '1');
        await typeInto('start', '35');
        await typeInto('steps', '50');
        const sim = JSON.parse(spawnSync(cli, ['sim', '--file', path.resolve(webFolder, '..', '..', 'examples', 'tolvane.txt'), '--data-set', '1', '--start', '35',
            '--format', 'json'], { encoding: 'utf8' }).stdout);
        const example = await final();
        // Fifty steps on both (fashion's exits make runs go round).
        if (example !== String(sim.trajectory[sim.trajectory.length - 1]))
            fail(`the example file's data set 1 from 35 % ends at ${example}, the companion's at ${sim.trajectory[sim.trajectory.length - 1]}`);
        await typeInto('start', '0');
        await page.click('#steps', { clickCount: 3 });
        await page.keyboard.press('Backspace');
        await page.select('#example', 'graphs/karate.txt');
        await page.select('#entry-kind', 'const');
        await typeInto('entry-p1', '30');
        await page.select('#seed-kind', 'top');
        await typeInto('seed-number', '1');
        const club = JSON.parse(spawnSync(cli, ['cascade', '--graph-file', path.resolve(webFolder, '..', '..', 'examples', 'graphs', 'karate.txt'), '--entry', 'const:30',
            '--crowd', 'quantile', '--seeds', 'top-degree:1', '--seed', '1', '--format', 'json'], { encoding: 'utf8' }).stdout).runs[0];
        if ((await final()) !== String(club.final))
            fail(`the karate club from its best-connected member ends at ${await final()}, the companion's run at ${club.final}`);
        await page.click('#source-plan');
        await page.select('#entry-kind', 'normal');
        await typeInto('entry-p1', '25');
        await typeInto('entry-p2', '12.22');

        // Every lesson as a class walks it: each view opens, and the numbers
        // its text states are the ones on the screen.
        const walk = [
            // [lesson, view, what the text says, the page's number for each part]
            ['riot', 0, /ends at (\S+) % after (\d+) steps/, ['final', 'final-steps']],
            ['riot', 1, /stops at (\S+) %/, ['final']],
            ['spread', 0, /spread (\S+)\. The run from nobody settles at (\S+) %/, ['entry-p2', 'final']],
            ['spread', 1, /spread (\S+)\. The run from nobody settles at (\S+) %/, ['entry-p2', 'final']],
            ['city', 0, /Of (\d+) crowds, (\S+) % never start/, ['crowds-count', 'crowds-never']],
            ['cycle', 0, /goes round (.+) and back/, ['summary-cycle']],
            ['tent', 0, /Runs from (\S+) % and (\S+) %/, ['-', 'start']],
            ['cascade-window', 0, /(\d+) people, .* the run ends at (\S+) %\. Of \d+ such networks .*, (\S+) % of the runs/, ['nodes', 'final', 'network-global']],
            ['cascade-window', 1, /(\d+) people, .* the run ends at (\S+) %\. Of \d+ such networks .*, (\S+) % of the runs/, ['nodes', 'final', 'network-global']],
            ['clustering', 0, /the run reaches (\S+) % in (\d+) steps/, ['final', 'final-steps']],
            ['clustering', 1, /the same two reach (\S+) %/, ['final']],
            ['network-exits', 0, /(\d+) people on a ring/, ['nodes']],
            ['karate', 0, /The instructor alone brings (\S+) % of the club, and the run stands still after (\d+) steps/, ['final', 'final-steps']],
            ['example-tv', 0, /The run from 10 % ends at (\S+)\./, ['final']],
            ['example-climbs', 0, /The run from 50 % ends at (\S+)\./, ['final']],
            ['example-stops', 0, /The run from nobody ends at (\S+)\./, ['final']],
        ];
        const onScreen = async (what) => page.evaluate((what) => {
            const text = (id) => document.getElementById(id).textContent;
            switch (what) {
            case 'nodes': return (text('summary').match(/^\S+ (\d+)/) || [])[1];
            case 'crowds-count': return (text('crowds-status').match(/^(\d+) crowds/) || [])[1];
            case 'crowds-never': return (text('crowds-status').match(/never start: (\S+) %/) || [])[1];
            case 'summary-cycle': return text('summary');
            case 'network-global': return (text('network-global').match(/: (\S+) %$/) || [])[1];
            default: { const element = document.getElementById(what); return 'value' in element ? element.value : element.textContent; }
            }
        }, what);
        const lessonKeys = await page.$$eval('#lesson-choice option', (options) => options.map((option) => option.value).filter((value) => value));
        const walked = new Set(walk.map(([key]) => key));
        for (const key of lessonKeys)
            if (!walked.has(key))
                fail(`the lesson ${key} is not walked`);
        for (const [key, view, pattern, parts] of walk) {
            await page.select('#lesson-choice', key);
            if (view > 0)
                await page.click(`#lesson-steps button:nth-child(${view + 1})`);
            await page.waitForFunction(() => document.getElementById('lesson-text').querySelectorAll('p').length === 3, { timeout: 60000 });
            if (key === 'city')
                await page.waitForFunction(() => document.getElementById('crowds-status').textContent.includes('never start'), { timeout: 60000 });
            if (parts.includes('network-global'))
                await page.waitForFunction(() => document.getElementById('network-global').textContent.includes('%'), { timeout: 60000 });
            await new Promise((resolve) => setTimeout(resolve, 150));
            const text = await page.$eval('#lesson-text', (element) => element.textContent);
            const found = text.match(pattern);
            if (!found) {
                fail(`${key} view ${view}: the text does not say ${pattern}: ${text}`);
                continue;
            }
            for (let i = 0; i < parts.length; ++i) {
                if (parts[i] === '-')
                    continue;
                const shown = await onScreen(parts[i]);
                // Numbers compared as numbers: the text writes a level to the
                // hundredth (0.10), the screen its shortest form (0.1).
                const ok = parts[i] === 'summary-cycle' ? shown.includes(found[i + 1])
                    : shown === found[i + 1] || (shown !== '' && Number(shown) === Number(found[i + 1]));
                if (!ok)
                    fail(`${key} view ${view}: the text says ${found[i + 1]}, the screen (${parts[i]}) ${shown}`);
            }
        }
        // Every "Try" is doable here. The riot's second view: a click in
        // the reaction curve above 2 % brings the riot back, beside the run
        // from nobody.
        await page.select('#lesson-choice', 'riot');
        await page.click('#lesson-steps button:nth-child(2)');
        await page.waitForFunction(() => document.getElementById('final').textContent === '1', { timeout: 10000 });
        const curveBox = await page.$eval('#curve', (element) => { const r = element.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
        let clickedAt = '';
        for (let x = curveBox.x + curveBox.width * 0.2; x < curveBox.x + curveBox.width * 0.5 && !clickedAt; x += 5) {
            await page.mouse.click(x, curveBox.y + curveBox.height / 2);
            const startNow = await page.$eval('#start', (element) => element.value);
            if (Number(startNow) > 2 && Number(startNow) < 50)
                clickedAt = startNow;
        }
        if (!clickedAt || (await final()) !== '100')
            fail(`a click in the riot's curve starts from ${clickedAt} and ends at ${await final()} (100 expected)`);
        // The cascade window's "Many networks": the lesson's networks, the
        // share the strip gives at the same mean degree.
        await page.select('#lesson-choice', 'cascade-window');
        await page.waitForFunction(() => document.getElementById('network-global').textContent.includes('%'), { timeout: 60000 });
        await page.click('#many-networks');
        await page.waitForFunction(() => document.getElementById('networks-status').textContent.includes('median'), { timeout: 60000 });
        const shares = await page.evaluate(() => [(document.getElementById('network-global').textContent.match(/: (\S+) %$/) || [])[1],
            (document.getElementById('networks-status').textContent.match(/1 %\): (\S+) %/) || [])[1]]);
        if (!shares[0] || shares[0] !== shares[1])
            fail(`many networks give ${shares[1]} % global, the strip ${shares[0]} %`);
        // The karate lesson names the graph file it uses.
        await page.select('#lesson-choice', 'karate');
        await page.waitForFunction(() => document.getElementById('graph-file-name').textContent === 'karate.txt' && !document.getElementById('graph-file-name').hidden,
            { timeout: 10000 });
        // Near chaos: the run from 21 % is said to stand on its cycle of 36
        // from the step the companion's run until settled ends at.
        await page.select('#lesson-choice', 'tent');
        await page.waitForFunction(() => document.getElementById('final-how').textContent.includes('36'), { timeout: 10000 });
        const tentFile = path.join(os.tmpdir(), `tolvane-tent-${process.pid}.txt`);
        spawnSync(cli, ['generate', '--members', '100', '--entry0', 'uniform:0,50', '--exit0', 'uniform:50,100', '--crowd', 'quantile', '--out', tentFile, '--force']);
        const settled = JSON.parse(spawnSync(cli, ['sim', '--file', tentFile, '--start', '21', '--until-settled', '--format', 'json'], { encoding: 'utf8' }).stdout).trajectory;
        fs.rmSync(tentFile, { force: true });
        const how = await page.$eval('#final-how', (element) => element.textContent);
        if (how !== `enters a cycle of period 36 at step ${settled.length - 1} (repeats from step ${settled.length - 1 + 36})`)
            fail(`near chaos from 21 %: "${how}", the companion's run stands on its cycle at step ${settled.length - 1}`);
        await page.select('#lesson-choice', '');
        await page.click('#source-plan');
        await page.select('#entry-kind', 'normal');
        await typeInto('entry-p1', '25');
        await typeInto('entry-p2', '12.22');
        await page.select('#crowd', 'quantile');
        await typeInto('start', '0');

        // The downloads: the charts as PNG and SVG (drawn by the same code,
        // with faces a browser has), the runs as CSV ending where the run does.
        const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-downloads-'));
        const cdp = await page.target().createCDPSession();
        await cdp.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
        const downloaded = async (button, name) => {
            await page.click('#' + button);
            const file = path.join(downloads, name);
            for (let i = 0; i < 100 && !fs.existsSync(file); ++i)
                await new Promise((resolve) => setTimeout(resolve, 100));
            await new Promise((resolve) => setTimeout(resolve, 200));
            return fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
        };
        const png = await downloaded('download-png', 'charts.png');
        if (png.length < 1000 || png.subarray(0, 8).toString('hex') !== '89504e470d0a1a0a')
            fail(`the charts' PNG is ${png.length} bytes and no PNG`);
        const svg = (await downloaded('download-svg', 'charts.svg')).toString('utf8');
        if (!svg.startsWith('<svg') || !svg.includes('>Reaction curve</text>') || !svg.includes('font-family="DejaVu Sans,') || !svg.includes('<path'))
            fail('the charts\' SVG is not the charts: ' + svg.slice(0, 200));
        // A run of 50 steps ticked at round steps up to its end: 0, 10 … 50.
        if (!svg.includes('>40</text>') || svg.includes('>13</text>') || svg.includes('>39</text>'))
            fail('the runs chart is not ticked 0, 10 … 50');
        const csv = (await downloaded('download-csv', 'runs.csv')).toString('utf8').trim().split('\n');
        if (csv[0] !== 'run,seed,step,level' || csv[csv.length - 1].split(',')[3] !== (await final()))
            fail(`the runs' CSV ends ${JSON.stringify(csv[csv.length - 1])}, the run at ${await final()}`);
        fs.rmSync(downloads, { recursive: true, force: true });

        // A reload keeps the view, the language too; a link to a lesson's
        // view opens it.
        await typeInto('entry-p2', '12.21');
        await page.select('#language', 'ja');
        await page.waitForFunction(() => document.getElementById('final').textContent === '6', { timeout: 10000 });
        await page.reload({ waitUntil: 'load' });
        await page.waitForFunction(() => document.getElementById('final').textContent !== '', { timeout: 20000 });
        const kept = await page.evaluate(() => [document.documentElement.lang, document.getElementById('entry-p2').value, document.getElementById('final').textContent]);
        if (kept.join(' ') !== 'ja 12.21 6')
            fail(`after a reload: language, spread and final level ${kept.join(' ')} (ja 12.21 6 expected)`);
        // In Japanese, what a screen reader reads is Japanese too.
        const english = await page.evaluate(() => Array.from(document.querySelectorAll('[aria-label]')).map((element) => element.getAttribute('aria-label'))
            .filter((label) => /^[A-Za-z]/.test(label)));
        if (english.length)
            fail('Japanese page, English labels: ' + english.join(' | '));
        // A lesson on a network: the paper it shows cited, the strip a
        // bifurcation diagram of where its swinging runs end, and a run of
        // 500 steps whose hidden table does not lengthen the page.
        await page.goto(page_url + '#lang=en&lesson=network-exits:0', { waitUntil: 'load' });
        await page.waitForFunction(() => document.getElementById('final-steps').textContent === '500', { timeout: 60000 });
        const cited = await page.$eval('#lesson-results', (element) => element.textContent);
        if (!cited.includes('Harris, K. D.') || !cited.includes('tolvane-cli reproduce harris-danforth-dodds-2013'))
            fail('the network-exits lesson cites ' + JSON.stringify(cited));
        const tall = await page.evaluate(() => [document.documentElement.scrollHeight, document.getElementById('series-table').querySelectorAll('tr').length]);
        if (tall[1] < 500 || tall[0] > 3 * 768)
            fail(`a run of 500 steps: its table has ${tall[1]} rows and the page is ${tall[0]} px tall`);
        await page.goto(page_url + '#lang=en&lesson=spread:1', { waitUntil: 'load' });
        await page.waitForFunction(() => document.getElementById('lesson-text').querySelectorAll('p').length === 3, { timeout: 60000 });
        const linked = await page.evaluate(() => [document.documentElement.lang, document.getElementById('entry-p2').value, document.getElementById('final').textContent,
            document.querySelector('#lesson-steps button[aria-pressed="true"]').textContent]);
        if (linked[0] !== 'en' || linked[1] !== '12.22' || linked[2] !== '100')
            fail(`a link to the spread lesson's second view shows ${linked.join(' ')}`);
        await page.select('#lesson-choice', '');
        await typeInto('start', '0');

        // Each size: nothing wider than the screen, every chart drawn.
        for (const size of sizes) {
            await page.setViewport({ width: size.width, height: size.height, deviceScaleFactor: size.scale, isMobile: !!size.mobile, hasTouch: !!size.mobile });
            await new Promise((resolve) => setTimeout(resolve, 200));
            const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
            if (overflow > 0)
                fail(`${size.name}: the page is ${overflow} pixels wider than the screen`);
            // No select's chosen text cut at its box's edge.
            const cut = await cutSelects(page);
            if (cut.length)
                fail(`${size.name}: the chosen text is cut in ${cut.join(', ')}`);
            if (size.mobile) {
                // A phone: a finger's width for every control, and the
                // numbers and the first chart on the first screen.
                const small = await page.evaluate(() => Array.from(document.querySelectorAll('button, select, input:not([type=radio])'))
                    .filter((element) => element.offsetParent !== null && element.getBoundingClientRect().height < 44).map((element) => element.id || element.tagName));
                if (small.length)
                    fail(`${size.name}: smaller than 44 px to a finger: ${small.join(', ')}`);
                const curveTop = await page.$eval('#curve', (element) => element.getBoundingClientRect().top + window.scrollY);
                if (curveTop > size.height)
                    fail(`${size.name}: the first chart starts at ${curveTop} px, below the first screen`);
            }
            if (shots) {
                fs.mkdirSync(shots, { recursive: true });
                await page.screenshot({ path: path.join(shots, size.name + '.png'), fullPage: true });
            }
        }
        if (problems.length)
            fail('the console said: ' + problems.join(' | '));
    } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
    if (failures)
        process.exit(1);
    console.log('browser: the page works in chromium at every size');
})().catch((error) => {
    console.error('browser: ' + String((error && error.stack) || error).slice(0, 2000));
    process.exit(1);
});
