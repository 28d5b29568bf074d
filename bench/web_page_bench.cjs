// The page in Debian's chromium, served from 127.0.0.1 by a small static
// server of this script's own (stopped at the end):
// - the first charts after the page loads (goal ≤ 1 s on this machine);
// - a number typed for a plan of 10^4 members to the charts drawn for it
//   (goal within a 60 Hz frame, 16.7 ms), from the page's own marks.
//
//   node web_page_bench.cjs WEB_FOLDER [REPEATS]
'use strict';
const puppeteer = require('puppeteer-core');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const [webFolder, repeatsText = '9'] = process.argv.slice(2);
const repeats = Number(repeatsText);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://localhost').pathname) || 'index.html';
    const file = path.join(webFolder, name);
    if (!fs.existsSync(file)) {
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, { 'content-type': types[path.extname(name)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
});

server.listen(0, '127.0.0.1', async () => {
    const url = `http://127.0.0.1:${server.address().port}/index.html`;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvane-chromium-'));
    const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
        args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'] });
    try {
        const loads = [];
        for (let i = 0; i < repeats; ++i) {
            const page = await browser.newPage();
            await page.setCacheEnabled(false);
            await page.setViewport({ width: 1366, height: 768 });
            await page.goto(url);
            await page.waitForFunction(() => performance.getEntriesByName('tolvane:first-charts').length > 0, { timeout: 20000 });
            loads.push(await page.evaluate(() => performance.getEntriesByName('tolvane:first-charts')[0].startTime));
            await page.close();
        }
        const page = await browser.newPage();
        await page.setViewport({ width: 1366, height: 768 });
        await page.goto(url);
        await page.waitForFunction(() => performance.getEntriesByName('tolvane:first-charts').length > 0, { timeout: 20000 });
        await page.click('#members', { clickCount: 3 });
        await page.type('#members', '10000');
        await new Promise((resolve) => setTimeout(resolve, 500));
        const frames = [];
        for (let i = 0; i < repeats; ++i) {
            // The spread typed anew, one value after another: from the input
            // to the charts drawn for it.
            await page.evaluate(() => performance.clearMarks());
            await page.click('#entry-p2', { clickCount: 3 });
            await page.type('#entry-p2', String(10 + i));
            await page.waitForFunction(() => performance.getEntriesByName('tolvane:drawn').length > 0);
            await new Promise((resolve) => setTimeout(resolve, 100));
            frames.push(await page.evaluate(() => {
                const inputs = performance.getEntriesByName('tolvane:input');
                const drawn = performance.getEntriesByName('tolvane:drawn');
                return drawn[drawn.length - 1].startTime - inputs[inputs.length - 1].startTime;
            }));
        }
        console.log(`first charts after load (127.0.0.1):  median ${median(loads).toFixed(0)} ms of ${repeats}   goal ≤ 1000 ms`);
        console.log(`a number typed to charts drawn, 10^4 members: median ${median(frames).toFixed(1)} ms, most ${Math.max(...frames).toFixed(1)} ms   goal ≤ 16.7 ms`);
    } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
        server.close();
    }
});
