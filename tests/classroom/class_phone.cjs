// A phone joins a class in Debian's chromium (headless, a phone's viewport
// and touch): it opens the address the companion's class printed, gives a
// pseudonym, answers by the number box and by the slider, picks someone it
// talks to, keeps its answer over a reload, and reads its fate when the
// teacher closes the question, the fate the class's run gives. The
// projector page shows the count, the histogram and, once closed, the
// class's curve, run and network. Nothing is loaded from anywhere but the
// class's server.
//
//   node class_phone.cjs TOLVANE_CLI [SCREENSHOT_FOLDER]
'use strict';
const puppeteer = require('puppeteer-core');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const http = require('node:http');

const [cli, shots] = process.argv.slice(2);
let failures = 0;
const fail = (what) => {
    failures += 1;
    console.error('class_phone: ' + what);
};
const check = (ok, what) => ok || fail(what);

function startClass(folder) {
    const child = spawn(cli, ['class', '--address', '127.0.0.1', '--ask-exit', '--ask-names', '--out', path.join(folder, 'class.txt')],
        { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '', err = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { err += d; });
    return new Promise((resolve, reject) => {
        const started = Date.now();
        const wait = setInterval(() => {
            const student = out.split('\n')[0];
            const projector = (err.match(/http:\/\/\S*\/t\/\S*/) || [])[0];
            if (student && projector) {
                clearInterval(wait);
                resolve({ child, student, projector });
            } else if (Date.now() - started > 20000 || child.exitCode !== null) {
                clearInterval(wait);
                reject(new Error('the class did not start: ' + err));
            }
        }, 50);
    });
}

// A request on a connection of its own, as a phone of its own sends it (a
// connection that joined is one phone: joining again on it gives its token).
function post(url, body) {
    return new Promise((resolve, reject) => {
        const text = JSON.stringify(body);
        const request = http.request(url, { method: 'POST', agent: false, headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) } },
            (response) => {
                let data = '';
                response.on('data', (d) => { data += d; });
                response.on('end', () => resolve({ status: response.statusCode, data: JSON.parse(data) }));
            });
        request.on('error', reject);
        request.end(text);
    });
}

(async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-class-'));
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-chromium-'));
    const { child, student, projector } = await startClass(folder);
    const origin = new URL(student).origin;
    const browser = await puppeteer.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        userDataDir: profile,
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
            '--disable-sync'],
    });
    try {
        // Two classmates answer first, from their own phones (plain requests).
        const mates = [];
        for (const [name, entry] of [['ann', 0], ['bo', 20]]) {
            const joined = await post(student + 'join', {});
            mates.push(joined.data.token);
            check((await post(student + 'answer', { token: joined.data.token, entry, exit: null, name, talks: [] })).status === 200, `${name} answered`);
        }

        const page = await browser.newPage();
        const problems = [];
        // The requests that fail while the test holds the phone offline are the point.
        page.on('console', (m) => { if (m.type() === 'error' && !/ERR_INTERNET_DISCONNECTED/.test(m.text())) problems.push(m.text()); });
        page.on('pageerror', (e) => problems.push(String(e)));
        await page.setRequestInterception(true);
        page.on('request', (request) => {
            if (!request.url().startsWith(origin)) {
                problems.push('loaded from elsewhere: ' + request.url());
                request.abort();
            } else {
                request.continue();
            }
        });
        await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
        await page.goto(student, { waitUntil: 'load' });
        await page.waitForFunction(() => !document.getElementById('question').hidden, { timeout: 20000 });
        check(await page.$eval('#entry-label', (e) => e.textContent) === 'How many of the others, in %, must take part before you join?', 'the question');
        check(await page.$eval('#exit-label', (e) => e.textContent) === 'How many of the others, in %, must take part before you leave?', 'the exit question');
        check(await page.$eval('#talks-label', (e) => e.textContent) === 'Who here do you talk to most?', 'the talk question');
        check(JSON.stringify(await page.$$eval('#talks input', (boxes) => boxes.map((b) => b.value))) === '["ann","bo"]', 'the others\' pseudonyms');

        // The pseudonym, 30 by the number box, then 40 by the slider's keys;
        // leaving at 70; talks to bo.
        await page.type('#name', 'cy');
        await page.click('#entry-number', { clickCount: 3 });
        await page.type('#entry-number', '30');
        check(await page.$eval('#entry-slider', (e) => e.value) === '30', 'the slider follows the number box');
        await page.focus('#entry-slider');
        for (let i = 0; i < 10; ++i) await page.keyboard.press('ArrowRight');
        check(await page.$eval('#entry-number', (e) => e.value) === '40', 'the number box follows the slider');
        await page.click('#exit-number', { clickCount: 3 });
        await page.type('#exit-number', '70');
        await page.click('#talks input[value="bo"]');
        if (shots) await page.screenshot({ path: path.join(shots, 'class-phone-question.png') });
        await page.tap('#send');
        await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Saved'), { timeout: 10000 });

        // A reload keeps the token, and with it the answer.
        await page.reload({ waitUntil: 'load' });
        await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Saved'), { timeout: 10000 });
        check(await page.$eval('#entry-number', (e) => e.value) === '40', 'the answer after a reload');
        check(await page.$eval('#name', (e) => e.value) === 'cy', 'the pseudonym after a reload');
        check(await page.$eval('#talks input[value="bo"]', (e) => e.checked), 'the talk after a reload');
        // Offline, a changed answer is kept and said to be unsent; it goes
        // when the connection returns, taken once, and only then "Saved".
        const token0 = await page.evaluate(() => Object.entries(localStorage).find(([k]) => k.startsWith('tolvane-token:'))[1]);
        const held = async () => (await post(student + 'me', { token: token0 })).data.answer.entry;
        await page.setOfflineMode(true);
        await page.click('#entry-number', { clickCount: 3 });
        await page.type('#entry-number', '61');
        await page.tap('#send');
        await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Not sent yet'), { timeout: 10000 });
        check(await held() === 40, 'the class holds the answer it acknowledged while the phone is offline');
        await page.setOfflineMode(false);
        await page.evaluate(() => window.dispatchEvent(new Event('online')));
        await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Saved'), { timeout: 15000 });
        check(await held() === 61, 'the answer sent offline reached the class');
        check(await page.$eval('#entry-number', (e) => e.value) === '61', 'the phone shows what the class holds');
        // And back to 40, for the run below.
        await new Promise((done) => setTimeout(done, 1100));
        await page.click('#entry-number', { clickCount: 3 });
        await page.type('#entry-number', '40');
        await page.tap('#send');
        await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Saved'), { timeout: 10000 });
        check(await held() === 40, 'the answer changed back');

        const status = await (await fetch(projector + 'status')).json();
        check(status.answered === 3 && status.joined === 3, `the projector counts ${status.answered} of ${status.joined}`);
        check(status.entries[40] === 1 && status.exits[70] === 1 && status.exits[101] === 2, 'the histograms hold the phone\'s answer');

        // The projector, on a laptop: the count and the histogram.
        const screen = await browser.newPage();
        screen.on('pageerror', (e) => problems.push(String(e)));
        await screen.setViewport({ width: 1366, height: 768 });
        await screen.goto(projector, { waitUntil: 'load' });
        await screen.waitForFunction(() => document.getElementById('count').textContent === '3 answered (3 joined)', { timeout: 10000 });
        check(await screen.$eval('#results', (e) => getComputedStyle(e).display) === 'none', 'the results are drawn while the question is open');
        check(!(await screen.url()).includes(projector.split('/t/')[1].replace('/', '')), 'the projected address holds the teacher key: ' + await screen.url());
        const code = await screen.$eval('#joincode', (e) => e.textContent);
        check(/^[0-9A-Z]{3} [0-9A-Z]{3}$/.test(code), 'the join code on the wall: ' + code);
        // A phone whose camera fails types the short address and the code.
        const typing = await browser.newPage();
        await typing.goto(origin + '/', { waitUntil: 'load' });
        await typing.type('#code', code.toLowerCase());
        await Promise.all([typing.waitForNavigation({ waitUntil: 'load' }), typing.click('#go')]);
        check(typing.url() === student, 'the code leads to the class: ' + typing.url());
        await typing.close();
        await screen.bringToFront();
        const bars = await screen.$eval('#entries', (e) => e.getAttribute('aria-label'));
        check(bars.startsWith('0–9: 1, 10–19: 0, 20–29: 1, 30–39: 0, 40–49: 1'), 'the projector\'s histogram: ' + bars);
        if (shots) await screen.screenshot({ path: path.join(shots, 'class-projector-open.png') });

        // The teacher closes the question: the phone shows its fate.
        await screen.$eval('#close', (button) => button.click());
        await screen.waitForFunction(() => document.getElementById('closed-note').textContent !== '', { timeout: 10000 });
        // Polled: a page behind another draws no frames to wait on.
        await page.waitForFunction(() => !document.getElementById('fate').hidden, { timeout: 15000, polling: 200 });
        const token = await page.evaluate(() => Object.entries(localStorage).find(([k]) => k.startsWith('tolvane-token:'))[1]);
        const me = (await post(student + 'me', { token })).data;
        // 0, 20, 40–70 from 0: levels 0, 33, 66, 100, 66, 100 …: cy is in at
        // step 3, out at 4 when the level is 100, and out at the end.
        check(me.fate.joined === 3 && me.fate.left === 4 && me.fate.end === false, 'the class\'s run: ' + JSON.stringify(me.fate));
        const text = await page.$eval('#fate-text', (e) => e.textContent);
        check(text === 'You joined at step 3. You left at step 4. You were not taking part at the end.', 'the fate on the phone: ' + text);
        if (shots) await page.screenshot({ path: path.join(shots, 'class-phone-fate.png') });
        await screen.waitForFunction(() => !document.getElementById('results').hidden, { timeout: 10000 });
        check(await screen.$$eval('#network circle', (c) => c.length) === 3, 'the class network\'s nodes');
        check(await screen.$$eval('#network line', (l) => l.length) === 1, 'the class network\'s tie');
        const runText = await screen.$eval('#run-text', (e) => e.textContent);
        check(runText.startsWith('3 members, from 0 %'), 'the run: ' + runText);
        // A click on ann and a run from her: everyone joins.
        await screen.$eval('#network circle', (node) => node.dispatchEvent(new MouseEvent('click', { bubbles: true })));
        await screen.$eval('#cascade', (button) => button.click());
        await screen.waitForFunction(() => /taking part/.test(document.getElementById('cascade-text').textContent), { timeout: 10000 });
        if (shots) {
            await screen.setViewport({ width: 1366, height: 1300 });
            await screen.screenshot({ path: path.join(shots, 'class-projector-closed.png') });
        }
        // Nothing is wider than the phone.
        const wide = await page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth);
        check(!wide, 'the phone page is wider than the phone');
        for (const problem of problems) fail(problem);
    } finally {
        await browser.close();
        child.kill('SIGTERM');
        await new Promise((resolve) => child.on('exit', resolve));
        const saved = fs.readFileSync(path.join(folder, 'class.txt'), 'utf8');
        check(saved === '0 999 0 999\n20 999 20 999\n40 70 40 70\n', 'the saved data file: ' + JSON.stringify(saved));
        check(fs.readFileSync(path.join(folder, 'class-network.txt'), 'utf8') === 'bo cy\n', 'the saved network');
        fs.rmSync(folder, { recursive: true, force: true });
        fs.rmSync(profile, { recursive: true, force: true });
    }
    if (failures > 0) process.exit(1);
    console.log('class_phone: all checks passed');
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
