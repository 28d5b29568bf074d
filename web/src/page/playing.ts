// A run played step by step, drawn up to the step shown.

import { drawCurve, drawRun, drawStrip } from '../charts';
import { paint } from '../export';
import { describeChart } from '../tables';
import { t } from '../words';

import { $, source, state } from './state';

// The runs chart's table: the run played, step by step.
export function describeRun(summary: string): void {
    describeChart($<HTMLCanvasElement>('series'), `${t('Runs chart')}: ${summary}`, [t('step'), t('taking part (%)')], state.run.map((level, step) => [step, level]));
}

// The run drawn up to the step shown.
export function draw(): void {
    if (source() === 'network') {
        state.network?.showStep(state.shown);
        paint($<HTMLCanvasElement>('series'), (canvas) => drawRun(canvas, state.run, state.shown));
        $('step-shown').textContent = `${state.shown} / ${state.run.length - 1}`;
        return;
    }
    if (!state.analysis)
        return;
    const analysis = state.analysis;
    paint($<HTMLCanvasElement>('curve'), (canvas) => drawCurve(canvas, analysis, state.run, state.shown, state.others));
    paint($<HTMLCanvasElement>('series'), (canvas) => drawRun(canvas, state.run, state.shown, state.others));
    $('step-shown').textContent = `${state.shown} / ${state.run.length - 1}`;
    if (state.strip && source() === 'plan') {
        const strip = state.strip;
        paint($<HTMLCanvasElement>('strip'), (canvas) => drawStrip(canvas, strip.name, strip.rows, strip.now));
        const low = strip.rows[0]?.value ?? '', high = strip.rows[strip.rows.length - 1]?.value ?? '';
        describeChart($<HTMLCanvasElement>('strip'), `${t('Bifurcation strip')}: ${strip.name} ${low} … ${high}`, [strip.name, t('settled levels')],
            strip.rows.map((row) => [row.value, row.cycle.join(' ')]));
    }
}

export function stopPlaying(): void {
    if (state.playing !== undefined)
        clearInterval(state.playing);
    state.playing = undefined;
    $('play').textContent = t('Play');
    $('play').setAttribute('aria-pressed', 'false');
}

export function show(step: number): void {
    state.shown = Math.max(0, Math.min(state.run.length - 1, step));
    $<HTMLInputElement>('step').value = String(state.shown);
    draw();
}

export function play(): void {
    if (state.playing !== undefined) {
        stopPlaying();
        return;
    }
    if (state.shown >= state.run.length - 1)
        show(0);
    $('play').textContent = t('Pause');
    $('play').setAttribute('aria-pressed', 'true');
    const perSecond = Math.max(1, Number($<HTMLSelectElement>('speed').value) || 4);
    state.playing = window.setInterval(() => {
        if (state.shown >= state.run.length - 1)
            stopPlaying();
        else
            show(state.shown + 1);
    }, 1000 / perSecond);
}
