// The page in headless Chromium: the dialog's behaviour, the flight drawn
// after each pass, share links, the keyboard, a narrow screen and the page
// opened from disk. QUORVANE_SITE names the built folder of static files;
// QUORVANE_CHROMIUM the browser, which is the system's.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {after, before, test} = require('node:test');
const {chromium} = require('playwright-core');

const site = process.env.QUORVANE_SITE;
const browserPath = process.env.QUORVANE_CHROMIUM || 'chromium';

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
               '.png': 'image/png', '.ico': 'image/x-icon'};
let server;
let origin;
let browser;

before(async () => {
    assert.ok(site && fs.existsSync(path.join(site, 'index.html')), 'QUORVANE_SITE: no page built');
    server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const file = path.join(site, name === '/' ? 'index.html' : path.normalize(name));
        if (!file.startsWith(site) || !fs.existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
        response.end(fs.readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    origin = `http://127.0.0.1:${server.address().port}`;
    browser = await chromium.launch({executablePath: browserPath});
});

after(async () => {
    await browser?.close();
    server?.close();
});

// A fresh page on the site, ready once its start-up pass (and link) ran.
async function open(fragment = '', options = {}) {
    const context = await browser.newContext({viewport: {width: 1400, height: 900}, ...options});
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
    await page.goto(`${options.base ?? origin + '/'}${fragment ? '#' + fragment : ''}`);
    await page.waitForSelector('body[data-ready=true]');
    page.errors = errors;
    return page;
}

const value = (page, control) => page.inputValue(`#c${control}`);

// The frames' markers as the flight panel draws them, each a small circle of
// one path, in the order of their frames: their centres in the page.
function markers(page) {
    return page.$eval('#flight-plot', (plot) => {
        const toPage = plot.getScreenCTM();
        const d = plot.querySelector('path.frames').getAttribute('d');
        return [...d.matchAll(/M(-?[\d.]+) (-?[\d.]+)/g)].map(([, x, y]) => {
            const at = new DOMPoint(Number(x) + 3, Number(y)).matrixTransform(toPage);
            return {x: at.x, y: at.y};
        });
    });
}

async function values(page, controls) {
    const out = {};
    for (const control of controls) {
        out[control] = await value(page, control);
    }
    return out;
}

const inputs = [19, 20, 21, 22, 23, 24, 25, 31, 47, 53, 55, 51];
const results = [18, 26, 27, 28, 29, 30, 46, 52, 56, 54];
const radioNumbers = [32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44, 45, 57, 59];

async function checkedRadios(page) {
    const checked = [];
    for (const radio of radioNumbers) {
        if (await page.isChecked(`#c${radio}`)) {
            checked.push(radio);
        }
    }
    return checked;
}

async function typeInto(page, control, text) {
    await page.click(`#c${control}`);
    await page.keyboard.type(text);
}

// What the window shows when it opens, as every front end's suite reads it
// from the shared table, by control number.
function openingWindow() {
    const source = (name) => fs.readFileSync(path.join(__dirname, '..', '..', name), 'utf8');
    const numbers = {};
    const defines = source('resources/control_ids.h').matchAll(/#define (IDC_\w+) (\d+)/g);
    for (const [, name, number] of defines) {
        numbers[name] = Number(number);
    }
    const header = source('tests/opening_window.h');
    const table = (name) => {
        const body = header.match(new RegExp(`${name}\\[\\] = \\{([^;]*)\\};`));
        assert.ok(body, `opening_window.h: no table ${name}`);
        const shown = {};
        for (const [, control, text] of body[1].matchAll(/\{(IDC_\w+), "([^"]*)"\}/g)) {
            assert.ok(control in numbers, `opening_window.h: ${control} is no control`);
            shown[numbers[control]] = text;
        }
        return shown;
    };
    return {defaults: table('kOpeningDefaults'), results: table('kOpeningResults')};
}

const opening = openingWindow();
const openingResults = opening.results;
const dkResults = {18: '88.430809', 26: '47', 27: '62.530025', 28: '62.530025',
                   29: '1576.932495', 30: '433.700806'};

test('opening state', async () => {
    const page = await open();
    assert.equal(await page.title(), 'Quorvane');
    assert.equal(await page.textContent('#caption'), 'Quorvane');
    assert.match(await page.textContent('.version'), /^Quorvane \d+\.\d+\.\d+$/);
    assert.deepEqual(await values(page, Object.keys(opening.defaults)), opening.defaults);
    assert.deepEqual(await values(page, results), openingResults);
    assert.deepEqual(await checkedRadios(page), [32, 38, 41, 43]);
    const fighters = await page.$$eval('#c50 option', (options) => options.map((o) => o.textContent));
    assert.deepEqual(fighters, ['Mario', 'Fox', 'DK', 'Samus', 'Luigi', 'Link', 'Yoshi', 'Falcon',
                                'Kirby', 'Pikachu', 'JigglyPuff', 'Ness']);
    assert.equal(await page.$eval('#c50', (list) => list.selectedIndex), 0);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'c19');
    assert.equal(new URL(page.url()).hash, '');
    // 66 controls at their places; each box named by its label.
    assert.equal(await page.$$eval('#dialog [style*="--x"]', (all) => all.length), 66);
    for (const [label, control] of [['Damage', 19], ['Fall Acceleration', 25], ['Knockback', 18],
                                    ['Char Select', 50], ['Combo Delay', 51], ['Hitlag', 46]]) {
        assert.equal(await page.getByLabel(label, {exact: true}).getAttribute('id'), `c${control}`);
    }
    assert.equal(await page.getByRole('radiogroup', {name: 'Spiking'}).getByRole('radio').count(), 3);
    // Every label, radio button and group title shows whole.
    const cut = await page.$$eval('.label, .radio span, .group .title', (texts) => texts
        .filter((t) => t.scrollWidth > t.clientWidth || t.scrollHeight > t.clientHeight + 1 ||
                       t.getBoundingClientRect().right > t.parentElement.getBoundingClientRect().right)
        .map((t) => t.textContent));
    assert.deepEqual(cut, []);
    // The icon is the page's favicon.
    const icon = await page.$eval('link[rel=icon]', (link) => link.href);
    const bytes = Buffer.from(await (await page.request.get(icon)).body());
    assert.deepEqual([...bytes.subarray(0, 6)], [0, 0, 1, 0, 2, 0]); // an icon of two images
    assert.deepEqual(page.errors, []);
});

test('typing then Enter', async () => {
    const page = await open();
    for (const [control, text] of [[19, '12'], [20, '50'], [21, '20'], [22, '100'], [24, '45']]) {
        await typeInto(page, control, text);
    }
    // Typing alone changes neither the results nor the link.
    assert.deepEqual(await values(page, results), openingResults);
    assert.equal(new URL(page.url()).hash, '');
    await page.keyboard.press('Enter');
    assert.deepEqual(await values(page, [18, 26, 27, 28, 29, 30, 46, 52]), {
        18: '98.760002', 26: '52', 27: '69.833862', 28: '69.833862', 29: '1967.568970',
        30: '646.430542', 46: '9', 52: '12'});
    assert.equal(new URL(page.url()).hash, '#damage=12&health=50&base_kb=20&kb_scale=100&angle=45');
    // Number boxes take digits only, text boxes anything; no box takes more
    // than it shows.
    await page.fill('#c19', '');
    await typeInto(page, 19, '1a-.2');
    assert.equal(await value(page, 19), '12');
    await page.fill('#c23', '');
    await typeInto(page, 23, '-1.5');
    assert.equal(await value(page, 23), '-1.5');
    await typeInto(page, 51, '21474836470000');
    const comboDelay = await value(page, 51);
    assert.ok(/^\d+$/.test(comboDelay) && comboDelay.length < 14, comboDelay);
    assert.ok(await page.$eval('#c51', (box) => box.scrollWidth <= box.clientWidth));
    await page.focus('#c24');
    await page.keyboard.insertText('0123456789012345678901234567890');
    assert.equal(await value(page, 24), '45');
    // Escape does nothing.
    const before = await values(page, [...inputs, ...results]);
    await page.keyboard.press('Escape');
    assert.deepEqual(await values(page, [...inputs, ...results]), before);
    assert.deepEqual(page.errors, []);
});

test('a fighter pick', async () => {
    const page = await open();
    for (const [control, text] of [[19, '12'], [20, '50'], [21, '20'], [22, '100'], [24, '45']]) {
        await typeInto(page, control, text);
    }
    await page.selectOption('#c50', 'DK');
    assert.deepEqual(await values(page, [23, 25, 31]), {23: '.83', 25: '3', 31: '56'});
    assert.deepEqual(await values(page, Object.keys(dkResults)), dkResults);
    // Picking the selected fighter again does nothing.
    await typeInto(page, 19, '0');
    await page.click('#c50 >> text=DK');
    assert.equal(await value(page, 18), dkResults[18]);
    assert.equal(new URL(page.url()).hash,
                 '#fighter=DK&damage=12&health=50&base_kb=20&kb_scale=100&angle=45');
});

test('a share link round trip', async () => {
    const page = await open('', {permissions: ['clipboard-read', 'clipboard-write']});
    await page.selectOption('#c50', 'Ness');
    for (const [control, text] of [[19, '30'], [20, '120'], [22, '120'], [24, '-0.5'], [51, '40']]) {
        await typeInto(page, control, text);
    }
    await page.check('#c40');
    await page.check('#c35');
    await page.check('#c59');
    await page.keyboard.press('Enter');
    await page.click('#copy-link');
    await page.waitForFunction(() => document.getElementById('status').textContent !== '');
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(link, page.url());
    const fields = await values(page, [...inputs, ...results]);
    const radios = await checkedRadios(page);
    const replayed = await open(new URL(link).hash.slice(1));
    assert.deepEqual(await values(replayed, [...inputs, ...results]), fields);
    assert.deepEqual(await checkedRadios(replayed), radios);
    assert.equal(await replayed.$eval('#c50', (list) => list.value), 'Ness');
    assert.equal(await replayed.isHidden('#notice'), true);
    assert.equal(replayed.url(), link);
});

test('a hostile fragment', async () => {
    const hostile = ['damage=12', 'bogus=%3Cscript%3Ewindow.pwned%3D1%3C%2Fscript%3E', 'health=5a',
                     'angle=%3Cimg%20src%3Dx%20onerror%3Dwindow.pwned%3D1%3E', 'weight=%E0%A4',
                     'base_kb=%zz', 'max_fall_speed=%3Cb%3E', 'fighter=%3Ci%3E', 'spiking=air',
                     'kb_scale=' + '9'.repeat(5000)].join('&');
    const page = await open(hostile);
    const notice = await page.textContent('#notice');
    assert.equal(await page.isVisible('#notice'), true);
    for (const named of ['unknown key', 'health:', 'angle:', 'weight:', 'base_kb:', 'fighter:',
                         'kb_scale:']) {
        assert.ok(notice.includes(named), `${named} in ${notice}`);
    }
    assert.ok(notice.length < 1200, 'excerpts, not whole texts');
    // Nothing from the link became markup.
    assert.equal(await page.evaluate(() => window.pwned), undefined);
    assert.equal(await page.$$eval('#notice *', (children) => children.length), 0);
    assert.equal(await page.$$eval('img', (images) => images.length), 1); // the caption's icon
    // The valid parts are applied.
    assert.equal(await value(page, 19), '12');
    assert.equal(await value(page, 31), '<b>');
    assert.equal(await page.isChecked('#c40'), true);
    assert.equal(await value(page, 52), '12');
    assert.deepEqual(page.errors, []);
});

test('the flight panel', async () => {
    const page = await open('fighter=DK&damage=12&health=50&base_kb=20&kb_scale=100&angle=45');
    // Hitstun 47: 46 frames, a marker each, and the launch.
    const marked = await markers(page);
    assert.equal(marked.length, 46);
    assert.equal(await page.$$eval('#flight-plot rect.launch', (marks) => marks.length), 1);
    const end = await page.$eval('#flight-plot circle.end', (e) => [e.dataset.frame, e.dataset.x, e.dataset.y]);
    assert.deepEqual(end, ['46', await value(page, 29), await value(page, 30)]);
    // Pointing at a frame reads it out, and marks it.
    await page.mouse.move(marked[0].x, marked[0].y);
    assert.match(await page.textContent('#flight-readout'),
                 /^Frame 1: X Distance 61\.327946, Y Distance 58\.327946; X speed 61\.327946, Y speed 60\.125866$/);
    const chosen = await page.$eval('#flight-plot circle.chosen', (c) => {
        const box = c.getBoundingClientRect();
        return {frame: c.dataset.frame, x: box.x + box.width / 2, y: box.y + box.height / 2};
    });
    assert.equal(chosen.frame, '1');
    assert.ok(Math.hypot(chosen.x - marked[0].x, chosen.y - marked[0].y) < 1, JSON.stringify(chosen));
    // The Air model is drawn downward.
    await page.check('#c40');
    await page.keyboard.press('Enter');
    const ys = (await markers(page)).map((m) => m.y);
    assert.ok(ys[ys.length - 1] > ys[0], 'falls down the picture');
    // A flight of 2^31 frames: the pass runs, the drawing stays bounded.
    // Written as a program writes it: the box shows fewer digits than that.
    await page.$eval('#c51', (box) => { box.value = '2147483647'; });
    await page.fill('#c24', '-0.00001');
    await page.fill('#c25', '0.0003');
    await page.fill('#c31', '-2');
    await page.focus('#c19');
    await page.keyboard.press('Enter');
    const marks = (await markers(page)).length;
    assert.ok(marks > 1000 && marks <= 2000, String(marks));
    assert.equal(await page.$eval('#flight-plot circle.end', (e) => e.dataset.frame), '2147483646');
    assert.equal(await page.$eval('#flight-plot circle.end', (e) => e.dataset.y), await value(page, 30));
    assert.match(await page.textContent('#flight-notes'), /Frames 100001 to 2147483645 are not drawn/);
    assert.deepEqual(page.errors, []);
});

test('a keyboard-only session', async () => {
    const page = await open();
    const focused = () => page.evaluate(() => document.activeElement.id);
    // Tab visits the boxes, then each group's checked radio, in the Windows order.
    const order = [];
    for (let i = 0; i < 16; ++i) {
        order.push(await focused());
        await page.keyboard.press('Tab');
    }
    assert.deepEqual(order, ['c19', 'c20', 'c21', 'c22', 'c23', 'c24', 'c25', 'c31', 'c47', 'c53',
                             'c55', 'c51', 'c32', 'c38', 'c41', 'c43']);
    // Past the dialog's order, the fighter list, which it passes by, and the
    // rest of the page.
    assert.equal(await focused(), 'c50');
    await page.keyboard.press('ArrowDown');
    assert.equal(await value(page, 23), '1'); // Fox
    assert.equal(await value(page, 25), '4');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'copy-link');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'c43');
    // Arrow keys move within a group and check the button.
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'c38');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(), 'c40');
    assert.deepEqual(await checkedRadios(page), [32, 40, 41, 43]);
    await page.keyboard.press('ArrowDown'); // round to the first
    assert.equal(await focused(), 'c38');
    await page.keyboard.press('ArrowUp');
    // The moved tab stop: Tab from Air goes on to "0 Hitstun".
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'c41');
    // Type a hit from Damage and press Enter on a radio button.
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'c51');
    for (let i = 0; i < 11; ++i) {
        await page.keyboard.press('Shift+Tab');
    }
    assert.equal(await focused(), 'c19');
    await page.keyboard.type('12');
    await page.keyboard.press('Tab');
    await page.keyboard.type('50');
    await page.keyboard.press('Tab');
    await page.keyboard.type('20');
    await page.keyboard.press('Tab');
    await page.keyboard.type('100');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.type('45');
    for (let i = 0; i < 8; ++i) {
        await page.keyboard.press('Tab');
    }
    assert.equal(await focused(), 'c40');
    await page.keyboard.press('Enter');
    assert.equal(await value(page, 18), '98.760002');
    assert.equal(new URL(page.url()).hash,
                 '#fighter=Fox&damage=12&health=50&base_kb=20&kb_scale=100&angle=45&spiking=air');
    // The flight panel reads out frames from the keyboard.
    await page.focus('#flight-plot');
    await page.keyboard.press('End');
    assert.match(await page.textContent('#flight-readout'), /^Frame 51: /);
});

test('a narrow screen', async () => {
    const page = await open('fighter=DK&damage=12&health=50&base_kb=20&kb_scale=100&angle=45',
                            {viewport: {width: 360, height: 740}, deviceScaleFactor: 3,
                             isMobile: true, hasTouch: true});
    const dialog = await page.$eval('.window', (e) => e.getBoundingClientRect().toJSON());
    const flight = await page.$eval('.flight', (e) => e.getBoundingClientRect().toJSON());
    assert.ok(dialog.right <= 360 && dialog.left >= 0, JSON.stringify(dialog));
    assert.ok(flight.top >= dialog.bottom, 'the flight below the dialog');
    assert.ok(await page.evaluate(() => document.scrollingElement.scrollWidth <= 360));
    const cut = await page.$$eval('.label, .radio span', (texts) => texts
        .filter((t) => t.scrollWidth > t.clientWidth + 1).map((t) => t.textContent));
    assert.deepEqual(cut, []);
    // A tap on a marker reads it out.
    const tenth = (await markers(page))[9];
    await page.touchscreen.tap(tenth.x, tenth.y);
    assert.match(await page.textContent('#flight-readout'), /^Frame 10: /);
});

test('the page from disk', async () => {
    const page = await open('fighter=DK&damage=12&health=50&base_kb=20&kb_scale=100&angle=45',
                            {base: `file://${path.join(site, 'index.html')}`});
    assert.deepEqual(await values(page, Object.keys(dkResults)), dkResults);
    assert.equal((await markers(page)).length, 46);
    assert.deepEqual(page.errors, []);
});
