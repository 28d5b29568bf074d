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

// Sizes the canvas to its box at the screen's resolution and draws the
// frame: title, axes 0 … 100 (or 0 … `xHigh`), their labels.
function frame(canvas: HTMLCanvasElement, title: string, xLabel: string, yLabel: string, xHigh: number): Frame {
    const ratio = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    canvas.width = Math.max(1, Math.round(box.width * ratio));
    canvas.height = Math.max(1, Math.round(box.height * ratio));
    const context = canvas.getContext('2d')!;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.clearRect(0, 0, box.width, box.height);
    const font = Math.max(11, Math.min(15, box.width / 32));
    context.font = `${font}px sans-serif`;
    const left = font * 3.2, top = font * 2.2, right = font, bottom = font * 3.2;
    const width = Math.max(10, box.width - left - right), height = Math.max(10, box.height - top - bottom);
    const f: Frame = {
        context, left, top, width, height,
        x: (value, high) => left + (value / high) * width,
        y: (value) => top + height - (value / 100) * height,
    };
    context.fillStyle = colours.text;
    context.textAlign = 'left';
    context.fillText(title, left, font * 1.4);
    context.strokeStyle = colours.grid;
    context.lineWidth = 1;
    context.textAlign = 'center';
    // Ticks at whole numbers: quarters of 100, or of the steps where they
    // divide, else as many whole steps as fit.
    const xStep = xHigh === 100 ? 25 : Math.max(1, Math.ceil(xHigh / 4));
    for (let i = 0; i <= 4; ++i) {
        const xValue = Math.min(xHigh, xStep * i), yValue = 25 * i;
        if (i > 0 && xStep * i > xHigh && xStep * (i - 1) >= xHigh)
            continue;
        context.beginPath();
        context.moveTo(f.x(xValue, xHigh), top);
        context.lineTo(f.x(xValue, xHigh), top + height);
        context.moveTo(left, f.y(yValue));
        context.lineTo(left + width, f.y(yValue));
        context.stroke();
        context.fillText(String(xValue), f.x(xValue, xHigh), top + height + font * 1.2);
        context.textAlign = 'right';
        context.fillText(String(yValue), left - font * 0.3, f.y(yValue) + font * 0.35);
        context.textAlign = 'center';
    }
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

export function drawCurve(canvas: HTMLCanvasElement, analysis: Analysis, run: number[]): void {
    const f = frame(canvas, t('Reaction curve'), t('level taking part (%)'), t('taking part next (%)'), 100);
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
    if (run.length > 1) {
        c.strokeStyle = colours.cobweb;
        c.lineWidth = 1.5;
        c.beginPath();
        c.moveTo(f.x(run[0], 100), f.y(run[0]));
        for (let i = 1; i < run.length; ++i) {
            c.lineTo(f.x(run[i - 1], 100), f.y(run[i]));
            c.lineTo(f.x(run[i], 100), f.y(run[i]));
        }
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

export function drawRun(canvas: HTMLCanvasElement, run: number[]): void {
    const steps = Math.max(1, run.length - 1);
    const f = frame(canvas, t('Runs'), t('step'), t('taking part (%)'), steps);
    const c = f.context;
    c.strokeStyle = colours.cobweb;
    c.lineWidth = 2;
    c.beginPath();
    run.forEach((level, step) => (step === 0 ? c.moveTo(f.x(step, steps), f.y(level)) : c.lineTo(f.x(step, steps), f.y(level))));
    c.stroke();
    // Where the run ends, seen even for a run of one level.
    c.fillStyle = colours.cobweb;
    c.beginPath();
    c.arc(f.x(run.length - 1, steps), f.y(run[run.length - 1]), 4, 0, 2 * Math.PI);
    c.fill();
}
