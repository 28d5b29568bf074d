// The two charts on canvas: the reaction curve with the diagonal, the
// cycles and the cobweb of the run; and the run's level step by step.

import type { Analysis } from './model';
import { t } from './words';

const colours = {
    axes: '#444',
    grid: '#e3e3e3',
    curve: '#1f5fa8',
    diagonal: '#999',
    cobweb: '#d2691e',
    attracting: '#1a8a3a',
    isolated: '#8a1a8a',
    unreached: '#aaa',
    text: '#222',
};

interface Frame {
    context: CanvasRenderingContext2D;
    left: number;
    top: number;
    width: number;
    height: number;
    x(value: number, high: number): number;
    y(value: number): number;
}

// The round step at or above `rough`: 1, 2 or 5 times a power of ten, at
// least 1.
export function roundStep(rough: number): number {
    if (rough <= 1)
        return 1;
    const power = Math.pow(10, Math.floor(Math.log10(rough)));
    for (const factor of [1, 2, 5])
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}

// The canvas sized to its box at the screen's resolution and cleared, with
// the chart's text size for that box.
function cleared(canvas: HTMLCanvasElement): { context: CanvasRenderingContext2D; box: DOMRect; font: number } {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    canvas.width = Math.max(1, Math.round(box.width * ratio));
    canvas.height = Math.max(1, Math.round(box.height * ratio));
    const context = canvas.getContext('2d')!;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.clearRect(0, 0, box.width, box.height);
    const font = Math.max(11, Math.min(15, box.width / 32));
    context.font = `${font}px sans-serif`;
    return { context, box, font };
}

// Sizes the canvas to its box at the screen's resolution and draws the
// frame: title, axes 0 … 100 (or 0 … `xHigh`), their labels.
function frame(canvas: HTMLCanvasElement, title: string, xLabel: string, yLabel: string, xHigh: number): Frame {
    const { context, box, font } = cleared(canvas);
    const left = font * 3.2, top = font * 2.2, right = font, bottom = font * 3.2;
    const width = Math.max(10, box.width - left - right), height = Math.max(10, box.height - top - bottom);
    const f: Frame = {
        context, left, top, width, height,
        x: (value, high) => left + (value / high) * width,
        y: (value) => top + height - (value / 100) * height,
    };
    context.fillStyle = colours.text;
    context.textAlign = 'left';
    // A title wider than the chart is narrowed to fit, never cut.
    context.fillText(title, left, font * 1.4, Math.max(10, box.width - left - 4));
    context.strokeStyle = colours.grid;
    context.lineWidth = 1;
    context.textAlign = 'center';
    // Ticks at round whole numbers (1, 2 or 5 times a power of ten, five
    // or so), and the end of the axis labelled too: a run of 50 steps
    // reads 0, 10 … 50, not 0, 13, 26, 39.
    const xStep = xHigh === 100 ? 25 : roundStep(xHigh / 5);
    const ticks: number[] = [];
    for (let xValue = 0; xValue <= xHigh; xValue += xStep)
        ticks.push(xValue);
    if (ticks[ticks.length - 1] !== xHigh) {
        // The end's label in place of a tick too close to it to read.
        if ((xHigh - ticks[ticks.length - 1]) / xHigh < 0.12)
            ticks.pop();
        ticks.push(xHigh);
    }
    for (const xValue of ticks) {
        context.beginPath();
        context.moveTo(f.x(xValue, xHigh), top);
        context.lineTo(f.x(xValue, xHigh), top + height);
        context.stroke();
        context.fillText(String(xValue), f.x(xValue, xHigh), top + height + font * 1.2);
    }
    context.textAlign = 'right';
    for (let yValue = 0; yValue <= 100; yValue += 25) {
        context.beginPath();
        context.moveTo(left, f.y(yValue));
        context.lineTo(left + width, f.y(yValue));
        context.stroke();
        context.fillText(String(yValue), left - font * 0.3, f.y(yValue) + font * 0.35);
    }
    context.textAlign = 'center';
    context.fillText(xLabel, left + width / 2, top + height + font * 2.6);
    context.save();
    context.translate(font * 0.9, top + height / 2);
    context.rotate(-Math.PI / 2);
    context.fillText(yLabel, 0, 0);
    context.restore();
    context.strokeStyle = colours.axes;
    context.strokeRect(left, top, width, height);
    return f;
}

type FramedCanvas = HTMLCanvasElement & { plotFrame?: { left: number; width: number } };

export function drawCurve(canvas: HTMLCanvasElement, analysis: Analysis, run: number[], upTo = run.length - 1, others: number[][] = []): void {
    const f = frame(canvas, t('Reaction curve'), t('level taking part (%) - click to start a run'), t('taking part next (%)'), 100);
    (canvas as FramedCanvas).plotFrame = { left: f.left, width: f.width };
    const c = f.context;
    c.save();
    c.beginPath();
    c.rect(f.left, f.top, f.width, f.height);
    c.clip();
    c.strokeStyle = colours.diagonal;
    c.setLineDash([4, 4]);
    c.beginPath();
    c.moveTo(f.x(0, 100), f.y(0));
    c.lineTo(f.x(100, 100), f.y(100));
    c.stroke();
    c.setLineDash([]);
    c.strokeStyle = colours.curve;
    c.lineWidth = 2;
    c.beginPath();
    analysis.curve.forEach((value, level) => (level === 0 ? c.moveTo(f.x(level, 100), f.y(value)) : c.lineTo(f.x(level, 100), f.y(value))));
    c.stroke();
    // The cobweb: from (level, level) up to the curve's next level, across
    // to the diagonal, and so on.
    // Other runs of the view, whole and faint; the one played over them.
    c.strokeStyle = 'rgba(120, 120, 120, 0.55)';
    c.lineWidth = 1;
    for (const other of others) {
        c.beginPath();
        c.moveTo(f.x(other[0], 100), f.y(other[0]));
        for (let i = 1; i < other.length; ++i) {
            c.lineTo(f.x(other[i - 1], 100), f.y(other[i]));
            c.lineTo(f.x(other[i], 100), f.y(other[i]));
        }
        c.stroke();
    }
    if (run.length > 1) {
        c.strokeStyle = colours.cobweb;
        c.lineWidth = 1.5;
        c.beginPath();
        c.moveTo(f.x(run[0], 100), f.y(run[0]));
        for (let i = 1; i <= Math.min(upTo, run.length - 1); ++i) {
            c.lineTo(f.x(run[i - 1], 100), f.y(run[i]));
            c.lineTo(f.x(run[i], 100), f.y(run[i]));
        }
        c.stroke();
    }
    // The basins: under the axis, each start level in its cycle's colour,
    // attracting cycles' basins alternating in two shades.
    let shade = 0;
    for (const cycle of analysis.cycles) {
        if (!cycle.basin.length)
            continue;
        c.fillStyle = cycle.kind === 'attracting' ? (shade++ % 2 ? 'rgba(26, 138, 58, 0.22)' : 'rgba(26, 138, 58, 0.45)') : 'rgba(138, 26, 138, 0.35)';
        for (const level of cycle.basin)
            c.fillRect(f.x(level, 100), f.y(0) - 6, f.x(level + 1, 100) - f.x(level, 100), 6);
    }
    // Tipping boundaries: thin marks on the diagonal.
    c.strokeStyle = colours.isolated;
    for (const level of analysis.tipping_boundaries) {
        c.beginPath();
        c.moveTo(f.x(level, 100), f.y(level) - 6);
        c.lineTo(f.x(level, 100), f.y(level) + 6);
        c.stroke();
    }
    for (const cycle of analysis.cycles) {
        c.fillStyle = (colours as Record<string, string>)[cycle.kind] ?? colours.unreached;
        for (const level of cycle.levels) {
            c.beginPath();
            c.arc(f.x(level, 100), f.y(level), 5, 0, 2 * Math.PI);
            c.fill();
        }
    }
    c.restore();
}

export function drawRun(canvas: HTMLCanvasElement, run: number[], upTo = run.length - 1, others: number[][] = []): void {
    const steps = Math.max(1, run.length - 1, ...others.map((other) => other.length - 1));
    const f = frame(canvas, t('Runs'), t('step'), t('taking part (%)'), steps);
    const c = f.context;
    c.strokeStyle = colours.cobweb;
    c.lineWidth = 2;
    c.beginPath();
    c.strokeStyle = 'rgba(120, 120, 120, 0.55)';
    c.lineWidth = 1.5;
    for (const other of others) {
        c.beginPath();
        other.forEach((level, step) => (step === 0 ? c.moveTo(f.x(step, steps), f.y(level)) : c.lineTo(f.x(step, steps), f.y(level))));
        c.stroke();
    }
    c.strokeStyle = colours.cobweb;
    c.lineWidth = 2;
    c.beginPath();
    const shown = run.slice(0, Math.min(upTo, run.length - 1) + 1);
    shown.forEach((level, step) => (step === 0 ? c.moveTo(f.x(step, steps), f.y(level)) : c.lineTo(f.x(step, steps), f.y(level))));
    c.stroke();
    // Where the run stands at the step shown, seen even for a run of one level.
    c.fillStyle = colours.cobweb;
    c.beginPath();
    c.arc(f.x(shown.length - 1, steps), f.y(shown[shown.length - 1]), 4, 0, 2 * Math.PI);
    c.fill();
}

// How many members enter (and leave) at each level, as bars in percent of
// the members.
export function drawThresholds(canvas: HTMLCanvasElement, thresholds: { members: number; entries: number[]; exits: number[] }): void {
    const f = frame(canvas, t('Thresholds'), t('threshold (%)'), t('members (%)'), 100);
    const c = f.context;
    const highest = Math.max(1, ...thresholds.entries, ...thresholds.exits);
    // The bars scaled to the tallest, its share of the members written.
    const scale = (count: number) => (count / highest) * 100;
    const bar = f.width / 101;
    const draw = (counts: number[], colour: string, offset: number) => {
        c.fillStyle = colour;
        counts.forEach((count, level) => {
            if (count > 0)
                c.fillRect(f.x(level, 100) - bar / 2 + offset, f.y(scale(count)), Math.max(1, bar / 2), f.y(0) - f.y(scale(count)));
        });
    };
    draw(thresholds.entries, colours.curve, -bar / 4);
    draw(thresholds.exits, colours.cobweb, bar / 4);
    // The key: each colour's name, and the share of the members the top
    // of the chart stands for.
    // Above the chart, right of its title.
    c.textAlign = 'left';
    const items: Array<[string, string | null]> = [[t('entries'), colours.curve], [t('exits'), colours.cobweb], [`100 = ${(100 * highest / Math.max(1, thresholds.members)).toFixed(1)} %`, null]];
    const keyWidth = items.reduce((sum, [name, colour]) => sum + c.measureText(name).width + (colour ? 14 : 0) + 12, 0);
    // Beside the title where it fits, else at the top inside the chart.
    const besideTitle = f.left + c.measureText(t('Thresholds')).width + 16 <= f.left + f.width - keyWidth;
    const keyY = besideTitle ? f.top - 8 : f.top + 14;
    // A key wider than the chart starts at its left edge.
    let x = Math.max(f.left + 2, f.left + f.width - keyWidth);
    for (const [name, colour] of items) {
        if (colour) {
            c.fillStyle = colour;
            c.fillRect(x, keyY - 9, 10, 10);
            x += 14;
        }
        c.fillStyle = colours.text;
        c.fillText(name, x, keyY);
        x += c.measureText(name).width + 12;
    }
}

// The level under a point clicked in the reaction curve, to the hundredth,
// or nothing outside its frame.
export function curveLevelAt(canvas: HTMLCanvasElement, x: number): number | undefined {
    const geometry = (canvas as FramedCanvas).plotFrame;
    if (!geometry || x < geometry.left || x > geometry.left + geometry.width)
        return undefined;
    return Math.round(((x - geometry.left) / geometry.width) * 10000) / 100;
}

// Where runs from the start settle as a number of the plan varies: each
// value's settled levels as dots, the value shown now as a line.
// The strip's value at a point clicked, or nothing outside its frame.
export function stripValueAt(canvas: HTMLCanvasElement, rows: Array<{ value: number }>, x: number): number | undefined {
    if (!rows.length)
        return undefined;
    const geometry = (canvas as HTMLCanvasElement & { stripFrame?: { left: number; width: number } }).stripFrame;
    if (!geometry || x < geometry.left || x > geometry.left + geometry.width)
        return undefined;
    const share = (x - geometry.left) / geometry.width;
    const index = Math.round(share * (rows.length - 1));
    return rows[Math.max(0, Math.min(rows.length - 1, index))].value;
}

export function drawStrip(canvas: HTMLCanvasElement, name: string, rows: Array<{ value: number; cycle: number[] }>, now: number): void {
    const low = rows.length ? rows[0].value : 0, high = rows.length ? rows[rows.length - 1].value : 1;
    const f = frame(canvas, t('Where runs from nobody settle'), name, t('level (%)'), 100);
    const c = f.context;
    const x = (value: number) => f.left + ((value - low) / (high - low || 1)) * f.width;
    (canvas as HTMLCanvasElement & { stripFrame?: { left: number; width: number } }).stripFrame = { left: f.left, width: f.width };
    // The frame's x axis says 0 … 100; this one runs low … high.
    c.clearRect(f.left - 20, f.top + f.height + 2, f.width + 40, 16);
    c.fillStyle = colours.text;
    c.textAlign = 'center';
    for (let i = 0; i <= 4; ++i) {
        const value = low + ((high - low) * i) / 4;
        c.fillText(String(Math.round(value * 100) / 100), x(value), f.top + f.height + 14);
    }
    c.fillStyle = colours.curve;
    for (const row of rows)
        for (const level of row.cycle)
            c.fillRect(x(row.value) - 1, f.y(level) - 1, 3, 3);
    if (now >= low && now <= high) {
        c.strokeStyle = colours.cobweb;
        c.beginPath();
        c.moveTo(x(now), f.top);
        c.lineTo(x(now), f.top + f.height);
        c.stroke();
    }
}

// Where many random crowds settle: the share of crowds at each level.
// Many crowds, or with `networks` many networks, by the level they end at.
export function drawCrowds(canvas: HTMLCanvasElement, row: { crowds: number; histogram: number[]; median: number }, networks = false): void {
    const f = frame(canvas, networks ? t('Many networks') : t('Many random crowds'), t('level where the run settles (%)'), networks ? t('networks (%)') : t('crowds (%)'), 100);
    const c = f.context;
    const highest = Math.max(1, ...row.histogram);
    c.fillStyle = colours.curve;
    const bar = f.width / 101;
    row.histogram.forEach((count, level) => {
        if (count > 0)
            c.fillRect(f.x(level, 100) - bar / 2, f.y((count / highest) * 100), Math.max(1, bar - 1), f.y(0) - f.y((count / highest) * 100));
    });
    c.fillStyle = colours.text;
    c.textAlign = 'right';
    c.fillText((networks ? t('%1 networks', row.crowds) : t('%1 crowds', row.crowds)) + ' · ' + t('median: %1 %', row.median), f.left + f.width - 4, f.top + 14);
}

export interface NetworkStripAnswer {
    moves: string;
    cascades: boolean;
    repeats: number;
    current: number;
    // levels: where the runs may swing, the levels of the cycles they end on, each with its share of the runs.
    points: Array<{ value: number; share_global: number; median: number; q25: number; q75: number; levels: Array<[number, number]> }>;
}

// A network's strip: at each value of the number it moves, the share of
// its networks that went global (where runs only grow), or where their runs
// end (their median, and the levels of the cycles they end on: a
// bifurcation diagram); the value now as a line.
export function drawNetworkStrip(canvas: HTMLCanvasElement, strip: NetworkStripAnswer, name: string): void {
    const title = strip.cascades ? t('Global cascades: %1 networks a value', strip.repeats) : t('Where the runs end: %1 networks a value', strip.repeats);
    const f = frame(canvas, title, name, strip.cascades ? t('networks (%)') : t('final level (%)'), 100);
    const c = f.context;
    const values = strip.points.map((point) => point.value);
    const logarithmic = strip.moves === 'rewiring';
    const scale = (value: number) => (logarithmic ? Math.log10(value) : value);
    const low = scale(Math.min(...values)), high = scale(Math.max(...values));
    const x = (value: number) => f.left + ((scale(value) - low) / (high - low || 1)) * f.width;
    c.clearRect(f.left - 20, f.top + f.height + 2, f.width + 40, 16);
    c.fillStyle = colours.text;
    c.textAlign = 'center';
    for (const point of strip.points.filter((_, i) => i % Math.ceil(strip.points.length / 6) === 0))
        c.fillText(String(point.value), x(point.value), f.top + f.height + 14);
    if (!strip.cascades) {
        for (const point of strip.points)
            for (const [level, share] of point.levels) {
                c.fillStyle = `rgba(190, 20, 20, ${(0.24 + 0.76 * Math.sqrt(Math.min(1, Math.max(0, share)))).toFixed(3)})`;
                c.beginPath();
                c.arc(x(point.value), f.y(level), 2, 0, 2 * Math.PI);
                c.fill();
            }
    }
    c.strokeStyle = colours.curve;
    c.fillStyle = colours.curve;
    c.lineWidth = 2;
    c.beginPath();
    strip.points.forEach((point, i) => {
        const y = f.y(strip.cascades ? 100 * point.share_global : point.median);
        if (i === 0)
            c.moveTo(x(point.value), y);
        else
            c.lineTo(x(point.value), y);
    });
    c.stroke();
    for (const point of strip.points) {
        c.beginPath();
        c.arc(x(point.value), f.y(strip.cascades ? 100 * point.share_global : point.median), 3, 0, 2 * Math.PI);
        c.fill();
    }
    if (strip.current >= Math.min(...values) && strip.current <= Math.max(...values)) {
        c.strokeStyle = colours.cobweb;
        c.lineWidth = 1.5;
        c.beginPath();
        c.moveTo(x(strip.current), f.top);
        c.lineTo(x(strip.current), f.top + f.height);
        c.stroke();
    }
}

// A chart with nothing to show: its canvas cleared and `reason` written in
// it, so that no earlier population's picture stands under a new heading.
export function drawEmpty(canvas: HTMLCanvasElement, reason: string): void {
    const { context, box, font } = cleared(canvas);
    context.fillStyle = colours.unreached;
    context.textAlign = 'center';
    // Wrapped at its spaces to the chart's width.
    const lines: string[] = [];
    let line = '';
    for (const word of reason.split(' ')) {
        const longer = line ? `${line} ${word}` : word;
        if (line && context.measureText(longer).width > box.width - 2 * font) {
            lines.push(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (line)
        lines.push(line);
    lines.forEach((text, i) => context.fillText(text, box.width / 2, box.height / 2 + (i - (lines.length - 1) / 2) * font * 1.4, box.width - font));
    canvas.setAttribute('aria-label', reason);
    document.getElementById(`${canvas.id}-table`)?.replaceChildren();
}
