// The page's script: it hands the dialog's elements to the computation, which
// decides everything the dialog does, and draws the flight of each pass.
// Text from users and links is only ever set as text, never as markup.
'use strict';

(() => {
    const dialog = document.getElementById('dialog');
    const controls = new Map(); // control number -> element
    const atIndex = [];         // template index -> element
    for (const element of dialog.querySelectorAll('[data-index]')) {
        controls.set(Number(element.id.slice(1)), element);
        atIndex[Number(element.dataset.index)] = element;
    }
    const fighterList = dialog.querySelector('select');
    const radios = [...dialog.querySelectorAll('input[type=radio]')];
    const fontPixels = Number(dialog.dataset.font);
    const measuring = document.createElement('canvas').getContext('2d');
    // What each box the user edits shows, and its selection before an edit.
    const shown = new Map();
    const selections = new Map();
    for (const box of dialog.querySelectorAll('input.box:not([readonly])')) {
        shown.set(box, box.value);
    }
    const copyButton = document.getElementById('copy-link');
    const status = document.getElementById('status');
    const notice = document.getElementById('notice');
    let core = null;
    let link = '';

    const indexOf = (element) => (element && element.dataset.index !== undefined
                                      ? Number(element.dataset.index) : -1);

    // The operations the computation calls, by control number.
    const page = {
        text: (control) => controls.get(control)?.value ?? '',
        setText(control, text) {
            const box = controls.get(control);
            if (box && box.tagName === 'INPUT' && box.type === 'text') {
                box.value = text;
                if (shown.has(box)) {
                    shown.set(box, text);
                }
            }
        },
        checked: (control) => controls.get(control)?.checked === true,
        check(control) {
            const radio = controls.get(control);
            if (radio && radio.type === 'radio') {
                radio.checked = true;
            }
        },
        click(control) {
            const radio = controls.get(control);
            if (radio && radio.type === 'radio') {
                radio.click();
            }
        },
        addFighter(name) {
            const option = document.createElement('option');
            option.textContent = name;
            fighterList.append(option);
        },
        selectFighter(index) {
            fighterList.selectedIndex = index;
        },
        selectedFighter: () => fighterList.selectedIndex,
        // In the dialog's own pixels, whatever the page scales it to.
        textWidth(control, text) {
            measuring.font = `${fontPixels}px "Quorvane Dialog"`;
            return measuring.measureText(text).width;
        },
        room: (control) => Number(controls.get(control)?.dataset.room ?? 0),
    };

    // Hands a text to the computation in its own memory.
    function withText(text, use) {
        const size = core.lengthBytesUTF8(text) + 1;
        const at = core._malloc(size);
        try {
            core.stringToUTF8(text, at, size);
            return use(at);
        } finally {
            core._free(at);
        }
    }

    function say(text) {
        status.textContent = text;
    }

    function showNotice(text) {
        notice.textContent = text;
        notice.hidden = text === '';
    }

    // ---- Passes: each one shows its flight and becomes the page's link.

    function syncTabStops() {
        for (const radio of radios) {
            radio.tabIndex = core._quorvane_is_tab_stop(indexOf(radio)) ? 0 : -1;
        }
    }

    function shareUrl() {
        const base = location.href.split('#')[0];
        return link ? `${base}#${link}` : base;
    }

    function afterPass() {
        syncTabStops();
        link = core.UTF8ToString(core._quorvane_link());
        try {
            history.replaceState(null, '', link ? `#${link}` : location.pathname + location.search);
        } catch {
            // Some browsers keep the address of a page opened from disk.
        }
        flight.read();
        flight.draw();
    }

    function pass(run) {
        run();
        afterPass();
    }

    // ---- The dialog's keys and edits.

    // The dialog's own order from box to box, then the page's: the fighter
    // list, which the dialog's order passes by, and the rest of the page.
    function moveTab(event) {
        if (event.target === fighterList) {
            return;
        }
        const from = indexOf(event.target);
        const step = event.shiftKey ? -1 : 1;
        const to = core._quorvane_next_tab_stop(from, step);
        // Past either end the focus goes on to the rest of the page.
        if (to < 0 || (from >= 0 && (step > 0 ? to <= from : to >= from))) {
            return;
        }
        event.preventDefault();
        atIndex[to].focus();
    }

    function moveInGroup(event, step) {
        if (event.target.type !== 'radio') {
            return;
        }
        const to = core._quorvane_next_radio(indexOf(event.target), step);
        if (to < 0) {
            return;
        }
        event.preventDefault();
        atIndex[to].focus();
        atIndex[to].click();
    }

    dialog.addEventListener('keydown', (event) => {
        if (core === null || event.isComposing) {
            return;
        }
        switch (event.key) {
        case 'Enter':
            event.preventDefault();
            pass(() => core._quorvane_enter());
            break;
        case 'Escape':
            event.preventDefault();
            break;
        case 'Tab':
            if (!event.ctrlKey && !event.altKey && !event.metaKey) {
                moveTab(event);
            }
            break;
        case 'ArrowUp':
        case 'ArrowLeft':
            moveInGroup(event, -1);
            break;
        case 'ArrowDown':
        case 'ArrowRight':
            moveInGroup(event, 1);
            break;
        default:
        }
    });

    dialog.addEventListener('beforeinput', (event) => {
        const box = event.target;
        if (shown.has(box)) {
            selections.set(box, [box.selectionStart, box.selectionEnd]);
        }
    });

    // The box makes the edit and takes it back if the dialog's box refuses it.
    function checkEdit(box) {
        const before = shown.get(box);
        const after = box.value;
        const control = Number(box.id.slice(1));
        const refused = core === null || withText(before, (b) => withText(after,
            (a) => core._quorvane_refuses_edit(control, b, a)));
        if (!refused) {
            shown.set(box, after);
            return;
        }
        box.value = before;
        const [start, end] = selections.get(box) ?? [before.length, before.length];
        box.setSelectionRange(Math.min(start, before.length), Math.min(end, before.length));
    }

    dialog.addEventListener('input', (event) => {
        if (shown.has(event.target) && !event.isComposing) {
            checkEdit(event.target);
        }
    });
    dialog.addEventListener('compositionend', (event) => {
        if (shown.has(event.target)) {
            checkEdit(event.target);
        }
    });

    // The list tells of a new selection only: picking the selected entry
    // again does nothing.
    fighterList.addEventListener('change', () => pass(() => core._quorvane_fighter_picked()));
    dialog.addEventListener('change', (event) => {
        if (event.target.type === 'radio') {
            syncTabStops();
        }
    });

    // ---- The link of the last pass.

    async function copyLink() {
        const url = shareUrl();
        try {
            await navigator.clipboard.writeText(url);
        } catch {
            const field = document.createElement('textarea');
            field.value = url;
            field.setAttribute('readonly', '');
            field.style.position = 'fixed';
            field.style.opacity = '0';
            document.body.append(field);
            field.select();
            const copied = document.execCommand('copy');
            field.remove();
            if (!copied) {
                say(`Copy this link by hand: ${url}`);
                return;
            }
        }
        say('Copied the link of the last pass.');
    }

    copyButton.addEventListener('click', copyLink);
    // A link typed or followed on the open page opens it afresh.
    window.addEventListener('hashchange', () => location.reload());

    // ---- The flight of the last pass.

    const flight = (() => {
        const svgNs = 'http://www.w3.org/2000/svg';
        const plot = document.getElementById('flight-plot');
        const readout = document.getElementById('flight-readout');
        const notesShown = document.getElementById('flight-notes');
        const xLabel = document.querySelector('label[for=c29]').textContent;
        const yLabel = document.querySelector('label[for=c30]').textContent;
        const margin = {left: 78, right: 24, top: 24, bottom: 46};
        const pixelsPerTick = 90;
        let data = null;
        let points = [];
        let chosen = -1;
        let highlight = null;

        function read() {
            const marks = [];
            const count = core._quorvane_flight_marks();
            for (let i = 0; i < count; ++i) {
                const row = core._quorvane_flight_mark_row(i);
                marks.push({row, x: core._quorvane_flight_x(row), y: core._quorvane_flight_y(row)});
            }
            data = {
                marks,
                frames: core._quorvane_flight_frames(),
                listed: core._quorvane_flight_listed(),
                fallen: core._quorvane_flight_fallen() !== 0,
            };
            chosen = -1;
        }

        function textsAt(row) {
            return core.UTF8ToString(core._quorvane_flight_texts(row)).split('\t');
        }

        function element(name, attributes, parent, text) {
            const made = document.createElementNS(svgNs, name);
            for (const [key, value] of Object.entries(attributes)) {
                made.setAttribute(key, String(value));
            }
            if (text !== undefined) {
                made.textContent = text;
            }
            parent.append(made);
            return made;
        }

        // Low and high of the values with room around them, never empty.
        function span(values) {
            let low = Math.min(0, ...values);
            let high = Math.max(0, ...values);
            if (!(high > low)) {
                low -= 1;
                high += 1;
            }
            const pad = (high - low) * 0.08;
            return {low: low - pad, high: high + pad};
        }

        function step(range, pixels) {
            const rough = (range.high - range.low) / Math.max(1, pixels / pixelsPerTick);
            const power = 10 ** Math.floor(Math.log10(rough));
            for (const factor of [1, 2, 5, 10]) {
                if (factor * power >= rough) {
                    return factor * power;
                }
            }
            return 10 * power;
        }

        function tickText(value) {
            const size = Math.abs(value);
            if (size !== 0 && (size >= 1e7 || size < 1e-3)) {
                return value.toExponential(2);
            }
            return String(Number(value.toPrecision(6)));
        }

        function ticks(range, pixels) {
            const every = step(range, pixels);
            const values = [];
            for (let v = Math.ceil(range.low / every) * every; v <= range.high && values.length < 50;
                 v += every) {
                values.push(Math.abs(v) < every * 1e-9 ? 0 : v);
            }
            return values;
        }

        function notes() {
            const lines = [];
            const end = data.frames;
            if (end - 1 > data.listed) {
                lines.push(`Frames ${data.listed + 1} to ${end - 1} are not drawn: ` +
                           `the picture holds the first ${data.listed} frames and the last.`);
            } else if (data.marks.length < Math.min(end, data.listed) + 1) {
                lines.push(`${data.marks.length} of the ${end + 1} rows are marked, ` +
                           'spread evenly over the flight.');
            }
            const hidden = data.marks.filter((m) => !(Number.isFinite(m.x) && Number.isFinite(m.y)));
            if (hidden.length > 0) {
                lines.push(`${hidden.length} marked frames have a distance that is not finite ` +
                           'and are not drawn.');
            }
            return lines;
        }

        function draw() {
            const width = plot.clientWidth;
            const height = plot.clientHeight;
            plot.replaceChildren();
            if (data === null || width === 0 || height === 0) {
                return;
            }
            plot.setAttribute('viewBox', `0 0 ${width} ${height}`);
            const finite = data.marks.filter((m) => Number.isFinite(m.x) && Number.isFinite(m.y));
            const xs = span(finite.map((m) => m.x));
            const ys = span(finite.map((m) => m.y));
            const area = {
                left: margin.left, top: margin.top,
                width: Math.max(10, width - margin.left - margin.right),
                height: Math.max(10, height - margin.top - margin.bottom),
            };
            const toX = (x) => area.left + (x - xs.low) / (xs.high - xs.low) * area.width;
            // Height gained grows up the picture; the distance fallen, down.
            const toY = data.fallen
                ? (y) => area.top + (y - ys.low) / (ys.high - ys.low) * area.height
                : (y) => area.top + (ys.high - y) / (ys.high - ys.low) * area.height;
            const bottom = area.top + area.height;
            for (const v of ticks(xs, area.width)) {
                element('line', {class: 'grid', x1: toX(v), x2: toX(v), y1: area.top, y2: bottom}, plot);
                element('text', {x: toX(v), y: bottom + 16, 'text-anchor': 'middle'}, plot, tickText(v));
            }
            for (const v of ticks(ys, area.height)) {
                element('line', {class: 'grid', x1: area.left, x2: area.left + area.width, y1: toY(v),
                                 y2: toY(v)}, plot);
                element('text', {x: area.left - 6, y: toY(v) + 4, 'text-anchor': 'end'}, plot,
                        tickText(v));
            }
            element('rect', {class: 'axis', x: area.left, y: area.top, width: area.width,
                             height: area.height, fill: 'none'}, plot);
            element('text', {x: area.left + area.width / 2, y: height - 8, 'text-anchor': 'middle'},
                    plot, xLabel);
            element('text', {x: 14, y: area.top + area.height / 2, 'text-anchor': 'middle',
                             transform: `rotate(-90 14 ${area.top + area.height / 2})`}, plot,
                    `${yLabel} (${data.fallen ? 'distance fallen, down' : 'height gained'})`);
            notesShown.textContent = notes().join(' ');

            points = [];
            const path = finite.map((m, i) => `${i === 0 ? 'M' : 'L'}${toX(m.x).toFixed(2)} ${toY(m.y).toFixed(2)}`);
            element('path', {class: 'arc', d: path.join('')}, plot);
            // The frames' markers are one path of small circles: thousands of
            // elements of their own would take the browser several frames to
            // lay out after each pass. The chosen one is drawn over them.
            const dots = [];
            for (const m of finite) {
                const px = toX(m.x);
                const py = toY(m.y);
                if (m.row === 0) {
                    element('rect', {class: 'launch', x: px - 4, y: py - 4, width: 8, height: 8},
                            plot);
                } else {
                    // A circle of radius 3 about (px, py), as two half arcs.
                    dots.push(`M${(px - 3).toFixed(2)} ${py.toFixed(2)}` +
                              'a3 3 0 1 0 6 0a3 3 0 1 0 -6 0');
                }
                points.push({row: m.row, px, py});
            }
            element('path', {class: 'frames', d: dots.join('')}, plot);
            highlight = element('circle', {class: 'chosen', r: 3, visibility: 'hidden'}, plot);
            const last = data.marks[data.marks.length - 1];
            // The launch is named where the end's label leaves room for it.
            const launch = points[0];
            if (launch !== undefined && launch.row === 0 && last !== undefined &&
                Math.hypot(toX(last.x) - launch.px, toY(last.y) - launch.py) > 60) {
                element('text', {class: 'launch-label', x: launch.px + 8,
                                 y: launch.py + (data.fallen ? -8 : 16)}, plot, 'Launch');
            }
            if (last !== undefined && Number.isFinite(last.x) && Number.isFinite(last.y)) {
                const [xText, yText] = textsAt(last.row);
                const px = toX(last.x);
                const py = toY(last.y);
                element('circle', {class: 'end', cx: px, cy: py, r: 7, 'data-frame': last.row,
                                   'data-x': xText, 'data-y': yText}, plot);
                const label = element('text', {class: 'end-label', x: px, y: py - 12}, plot,
                                      `${xLabel} ${xText}, ${yLabel} ${yText}`);
                // Beside the end, inside the plot's frame where it fits; on two
                // lines where one is wider than the frame.
                let size = label.getBBox();
                const lines = size.width > area.width - 8 ? 2 : 1;
                if (lines === 2) {
                    label.replaceChildren();
                    element('tspan', {x: px}, label, `${xLabel} ${xText},`);
                    element('tspan', {x: px, dy: '1.2em'}, label, `${yLabel} ${yText}`);
                    size = label.getBBox();
                }
                const right = area.left + area.width - 4;
                const x = Math.max(4, Math.min(px - size.width / 2, right - size.width));
                const lineHeight = size.height / lines;
                const above = py - 12 - (lines - 1) * lineHeight;
                const y = above - lineHeight < 0 ? py + 12 + lineHeight : above;
                label.setAttribute('x', String(x));
                label.setAttribute('y', String(y));
                for (const line of label.children) {
                    line.setAttribute('x', String(x));
                }
            }
            if (chosen >= 0) {
                choose(chosen);
            }
        }

        function choose(i) {
            if (points.length === 0) {
                return;
            }
            chosen = Math.max(0, Math.min(points.length - 1, i));
            const {row, px, py} = points[chosen];
            highlight.setAttribute('cx', String(px));
            highlight.setAttribute('cy', String(py));
            highlight.setAttribute('data-frame', String(row));
            // The launch's own marker stands out already.
            highlight.setAttribute('visibility', row === 0 ? 'hidden' : 'visible');
            const [x, y, xSpeed, ySpeed] = textsAt(row);
            readout.textContent = `Frame ${row}${row === 0 ? ' (the launch)' : ''}: ` +
                `${xLabel} ${x}, ${yLabel} ${y}; X speed ${xSpeed}, Y speed ${ySpeed}`;
        }

        function nearest(event) {
            const box = plot.getBoundingClientRect();
            const x = event.clientX - box.left;
            const y = event.clientY - box.top;
            let best = -1;
            let bestDistance = 30 * 30;
            points.forEach((p, i) => {
                const d = (p.px - x) ** 2 + (p.py - y) ** 2;
                if (d < bestDistance) {
                    best = i;
                    bestDistance = d;
                }
            });
            if (best >= 0) {
                choose(best);
            }
        }

        plot.addEventListener('pointermove', nearest);
        plot.addEventListener('pointerdown', nearest);
        plot.addEventListener('keydown', (event) => {
            const moves = {ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1};
            if (event.key in moves) {
                choose(chosen < 0 ? 0 : chosen + moves[event.key]);
            } else if (event.key === 'Home') {
                choose(0);
            } else if (event.key === 'End') {
                choose(points.length - 1);
            } else {
                return;
            }
            event.preventDefault();
        });
        new ResizeObserver(() => draw()).observe(plot);
        return {read, draw};
    })();

    // ---- Start-up: the window opens, then a link's session is replayed.

    async function start() {
        const fragment = location.hash.slice(1);
        await document.fonts.load(`${fontPixels}px "Quorvane Dialog"`);
        core = await createQuorvane({quorvanePage: page});
        pass(() => core._quorvane_open());
        if (fragment !== '') {
            let skipped = '';
            pass(() => {
                skipped = withText(fragment, (at) => core.UTF8ToString(core._quorvane_open_link(at)));
            });
            showNotice(skipped === '' ? '' : `Skipped from the link: ${skipped}.`);
        }
        copyButton.disabled = false;
        // The dialog manager gives the focus to the first tab stop.
        atIndex[core._quorvane_next_tab_stop(-1, 1)].focus();
        document.body.dataset.ready = 'true';
    }

    start().catch((error) => showNotice(`Quorvane could not start: ${error.message}`));
})();
