// The explorer's page: a population from a plan or a data file, its
// reaction curve and analysis, and a run from a start, all computed by the
// model compiled to WebAssembly.

import { Background, ScanRequest } from './background';
import { curveLevelAt, drawCrowds, drawCurve, drawEmpty, drawNetworkStrip, drawRun, drawStrip, drawThresholds, NetworkStripAnswer, stripValueAt } from './charts';
import { chartsPng, chartsSvg, keep, paint, runsCsv } from './export';
import { describeChart } from './tables';
import { Analysis, Lesson, LessonStep, Model, ModelError, NetworkRequest, Plan } from './model';
import { NetworkView } from './network';
import { isJapanese, setJapanese, t } from './words';

const $ = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

// The bundled examples, by their names under the examples folder.
declare const EXAMPLES: Record<string, string>;

type Kind = 'normal' | 'uniform' | 'ladder' | 'const' | 'never';

// What each distribution's two numbers are called, and their defaults.
const parameters: Record<Kind, Array<[string, string]>> = {
    normal: [['mean', '40'], ['spread', '15']],
    uniform: [['low', '0'], ['high', '100']],
    ladder: [],
    const: [['value', '25']],
    never: [],
};
const kindWords: Record<Kind, string> = { normal: 'normal', uniform: 'uniform', ladder: 'ladder', const: 'constant', never: 'never' };

const decimal = /^-?(\d+\.?\d*|\.\d+)$/;

// What the page takes, as the desktop explorer does: plans of up to a
// million members, and files up to a size a browser tab holds with room
// to spare (a data file of a million members is 13 MB). Larger is refused
// before anything is read.
const largestPlan = 1000000;
const largestFile = 64 * 1024 * 1024;

interface State {
    model?: Model;
    background?: Background;
    fileText?: string;
    fileName?: string;
    analysis?: Analysis;
    run: number[];
    shown: number;  // the step of the run shown
    playing?: number;
    stripKey?: string;
    strip?: { name: string; rows: Array<{ value: number; cycle: number[] }>; now: number };
    network?: NetworkView;
    // The network shown: its nodes and, for a file's graph, their names.
    nodeCount: number;
    nodeNames?: string[];
    clicked: Set<number>;
    graphFile?: { name: string; text: string };
    lessons?: Lesson[];
    headings?: string[];
    lesson?: { index: number; step: number };
    // The lesson's view is shown as the lesson set it (no change since).
    lessonExact?: boolean;
    // A lesson view's other starts, run beside the one played.
    otherStarts: number[];
    others: number[][];
    networkStripKey?: string;
    networkStrip?: NetworkStripAnswer;
    // Networks a value for a network's strip: the lesson's, else 100.
    networkRepeats: number;
}
const state: State = { run: [], shown: 0, clicked: new Set(), otherStarts: [], others: [], networkRepeats: 100, nodeCount: 0 };

type Source = 'plan' | 'file' | 'network';
function source(): Source {
    return $<HTMLInputElement>('source-file').checked ? 'file' : $<HTMLInputElement>('source-network').checked ? 'network' : 'plan';
}

const familyNumber: Record<string, [string, string]> = { ring: ['neighbours a side (R)', '3'], ws: ['neighbours a side (R)', '3'], er: ['mean degree (Z)', '4'] };

// The network controls that belong to the family and seeds chosen.
function showNetworkControls(): void {
    const family = $<HTMLSelectElement>('family').value;
    $('graph-file-row').hidden = family !== 'file';
    $('graph-file-name').hidden = family !== 'file';
    $('nodes-row').hidden = family === 'file';
    $('number-row').hidden = family === 'file';
    $('rewired-row').hidden = family !== 'ws';
    if (familyNumber[family]) {
        $('number-label').textContent = t(familyNumber[family][0]);
        const box = $<HTMLInputElement>('number');
        if (box.dataset.family !== family && !(box.dataset.family && familyNumber[box.dataset.family][0] === familyNumber[family][0]))
            box.value = familyNumber[family][1];
        box.dataset.family = family;
    }
    const seeds = $<HTMLSelectElement>('seed-kind').value;
    $('seed-number-row').hidden = seeds === 'clicked';
    $('seed-number-label').textContent = seeds === 'share' ? t('share of the nodes (%)') : t('how many');
}

function whole(id: string, low: number, high: number, message: string): number {
    const box = $<HTMLInputElement>(id);
    const text = box.value.trim();
    if (!/^\d+$/.test(text) || Number(text) < low || Number(text) > high)
        throw new InputError(box, message);
    return Number(text);
}

function number(id: string): string {
    const box = $<HTMLInputElement>(id);
    const text = box.value.trim();
    if (!decimal.test(text))
        throw new InputError(box, t('A number, please.'));
    return text;
}

// The network the controls ask for, in the settings the explorer's own
// network model takes (the page and the desktop explorer show the same).
function networkRequest(): NetworkRequest {
    const family = $<HTMLSelectElement>('family').value;
    const request: NetworkRequest = {
        entry: distribution('entry'),
        exit: distribution('exit'),
        crowd: $<HTMLSelectElement>('crowd').value === 'random' ? 'random' : 'quantile',
        seeds: $<HTMLSelectElement>('seed-kind').value as NetworkRequest['seeds'],
        seed: whole('network-seed', 0, 4294967295, t('A number, please.')),
    };
    if (family === 'file') {
        $('graph-file-name').textContent = state.graphFile ? state.graphFile.name : '';
        if (!state.graphFile)
            throw new InputError($<HTMLInputElement>('graph-file'), t('Open a graph file'));
        request.graph_file = state.graphFile;
    } else {
        request.family = family;
        request.nodes = whole('nodes', 1, 200000, t('At most 200,000 nodes here.'));
        request.number = Number(number('number'));
        if (family === 'ws')
            request.rewiring = Number(number('rewired'));
    }
    if (request.seeds === 'share')
        request.seed_number = Number(number('seed-number'));
    else if (request.seeds === 'top')
        request.seed_number = whole('seed-number', 0, 200000, t('A number, please.'));
    else
        request.clicked = [...state.clicked].sort((a, b) => a - b);
    // Start % is, for a network, the share of the nodes in at step 0 only.
    const startBox = $<HTMLInputElement>('start');
    if (!decimal.test(startBox.value.trim()) || Number(startBox.value) < 0 || Number(startBox.value) > 100)
        throw new InputError(startBox, t('A level from 0 to 100.'));
    request.start_share = Number(startBox.value);
    request.update = $<HTMLSelectElement>('update').value === 'async' ? 'async' : 'sync';
    const stepsText = $<HTMLInputElement>('steps').value.trim();
    if (stepsText !== '')
        request.steps = whole('steps', 1, 100000, t('A whole number of steps from 0 to 100,000, or empty: until settled.'));
    return request;
}

// The network's strip beside the page; the share gone global (or the
// median) at the value now written under it.
function askNetworkStrip(request: NetworkRequest): void {
    const background = state.background;
    const family = $<HTMLSelectElement>('family').value;
    const canvas = $<HTMLCanvasElement>('strip');
    canvas.hidden = family === 'file';
    $('network-global').textContent = '';
    if (!background || family === 'file')
        return;
    // The strip does not depend on the clicked seeds' order or the steps.
    const key = JSON.stringify({ ...request, repeats: state.networkRepeats });
    const name = family === 'ws' ? t('rewired (P)') : t(familyNumber[family]?.[0] ?? 'Nodes');
    const show = (strip: NetworkStripAnswer) => {
        paint(canvas, (target) => drawNetworkStrip(target, strip, name));
        const now = strip.points.find((point) => point.value === strip.current);
        $('network-global').textContent = now
            ? strip.cascades ? t('global (beyond the seeds, ≥ 1 %): %1 %', (100 * now.share_global).toFixed(1)) : t('median: %1 %', now.median)
            : '';
        describeChart(canvas, `${t('Bifurcation strip')}: ${$('network-global').textContent}`, [name, strip.cascades ? t('networks (%)') : t('median')],
            strip.points.map((point) => [point.value, strip.cascades ? +(100 * point.share_global).toFixed(1) : point.median]));
    };
    if (key === state.networkStripKey) {
        if (state.networkStrip)
            show(state.networkStrip);
        return;
    }
    state.networkStripKey = key;
    state.networkStrip = undefined;
    background.networkStrip({ ...request, repeats: state.networkRepeats }, (answer) => {
        if (answer.error || state.networkStripKey !== key)
            return;
        state.networkStrip = answer as unknown as NetworkStripAnswer;
        show(state.networkStrip);
    });
}

function updateNetwork(model: Model): void {
    const request = networkRequest();
    const answer = model.network(request);
    askNetworkStrip(request);
    showProblem('');
    state.run = answer.levels;
    state.shown = answer.levels.length - 1;
    const slider = $<HTMLInputElement>('step');
    slider.max = String(state.shown);
    slider.value = String(state.shown);
    stopPlaying();
    $('final').textContent = String(answer.final);
    $('final-steps').textContent = String(answer.steps);
    // A network's levels may repeat while its nodes do not: the summary says
    // what the run's own states did.
    $('final-how').textContent = '';
    const theory = answer.theory === undefined || answer.theory === null ? '' : answer.theory.possible ? t("theory's final level: %1 %", Number(answer.theory.final.toPrecision(4))) : t('theory: impossible');
    $('summary').textContent = [`${t('Nodes')} ${answer.nodes}`, t('%1 ties', answer.edges), answer.period === null ? t('not settled after %1 steps', answer.steps)
        : answer.period === 1 ? (answer.steps === 1 ? t('a fixed point after 1 step') : t('a fixed point after %1 steps', answer.steps)) : t('a cycle of period %1', answer.period), theory]
        .filter((part) => part).join(' · ');
    state.nodeCount = answer.nodes;
    state.nodeNames = answer.names;
    const canvas = $<HTMLCanvasElement>('network');
    canvas.hidden = !answer.ties;
    $('network-note').textContent = answer.ties ? t('Click a node to make it a seed.') : t('Pictures show networks of at most 2,000 nodes.');
    $('network-command').textContent = answer.command;
    if (answer.ties) {
        const family = $<HTMLSelectElement>('family').value;
        state.network!.show({ nodes: answer.nodes, ties: answer.ties, held: answer.held ?? [], changes: answer.changes ?? [], names: answer.names }, family === 'ring' || family === 'ws', state.shown);
        keep('network', (target) => state.network?.draw(target));
        canvas.setAttribute('aria-label', `${t('Network picture')}: ${answer.nodes} ${t('Nodes')}, ${answer.held?.length ?? 0} ${t('Seeds')}`);
    }
    paint($<HTMLCanvasElement>('series'), (canvas) => drawRun(canvas, state.run, state.shown));
    $('step-shown').textContent = `${state.shown} / ${state.run.length - 1}`;
    describeRun(t('final level %1 %', answer.final));
}

// The runs chart's table: the run played, step by step.
function describeRun(summary: string): void {
    describeChart($<HTMLCanvasElement>('series'), `${t('Runs chart')}: ${summary}`, [t('step'), t('taking part (%)')], state.run.map((level, step) => [step, level]));
}

// The distribution's text as the model reads it, made of the numbers as
// typed (12.21 stays 12.21); an error names the box that is wrong.
function distribution(prefix: string): string {
    const kind = ($<HTMLSelectElement>(prefix + '-kind').value) as Kind;
    const values: string[] = [];
    parameters[kind].forEach((_, i) => {
        const box = $<HTMLInputElement>(`${prefix}-p${i + 1}`);
        const text = box.value.trim();
        if (!decimal.test(text))
            throw new InputError(box, t('A number, please.'));
        values.push(text);
    });
    return kind + (values.length ? ':' + values.join(',') : '');
}

class InputError extends Error {
    constructor(readonly box: HTMLInputElement, message: string) {
        super(message);
    }
}

function plan(): Plan {
    const members = $<HTMLInputElement>('members');
    const count = members.value.trim();
    if (!/^\d+$/.test(count) || Number(count) < 1 || Number(count) > largestPlan)
        throw new InputError(members, t('A whole number from 1 to 1,000,000.'));
    const seed = $<HTMLInputElement>('seed');
    if (!/^\d+$/.test(seed.value.trim()) || Number(seed.value) > 4294967295)
        throw new InputError(seed, t('A number, please.'));
    return {
        members: Number(count),
        entry0: distribution('entry'),
        exit0: distribution('exit'),
        crowd: $<HTMLSelectElement>('crowd').value === 'random' ? 'random' : 'quantile',
        seed: Number(seed.value.trim()),
    };
}

// Each number's slider: its range for what the number is, the box keeping
// the value exactly as typed, a slider moved writing its own value.
const sliderRanges: Record<string, [number, number, number]> = {
    mean: [0, 100, 0.5], spread: [0, 50, 0.01], low: [0, 100, 0.5], high: [0, 100, 0.5], value: [0, 100, 0.5],
};
function syncSlider(prefix: string, i: number, name: string): void {
    const slider = $<HTMLInputElement>(`${prefix}-s${i + 1}`);
    const [low, high, step] = sliderRanges[name];
    slider.min = String(low);
    slider.max = String(high);
    slider.step = String(step);
    const value = Number($<HTMLInputElement>(`${prefix}-p${i + 1}`).value);
    if (Number.isFinite(value))
        slider.value = String(value);
}

// The parameter boxes of a distribution, named for its kind.
function showParameters(prefix: string): void {
    const kind = ($<HTMLSelectElement>(prefix + '-kind').value) as Kind;
    for (let i = 0; i < 2; ++i) {
        const row = $(`${prefix}-row${i + 1}`);
        const named = parameters[kind][i];
        row.hidden = !named;
        if (named) {
            $(`${prefix}-l${i + 1}`).textContent = t(named[0]);
            const box = $<HTMLInputElement>(`${prefix}-p${i + 1}`);
            if (box.dataset.kind !== kind) {
                box.value = named[1];
                box.dataset.kind = kind;
            }
            syncSlider(prefix, i, named[0]);
        }
    }
}

function words(): void {
    document.documentElement.lang = isJapanese() ? 'ja' : 'en';
    document.title = t('Tolvane Explorer');
    for (const element of Array.from(document.querySelectorAll<HTMLElement>('[data-words]')))
        element.textContent = t(element.dataset.words!);
    for (const element of Array.from(document.querySelectorAll<HTMLElement>('[data-label-words]')))
        element.setAttribute('aria-label', t(element.dataset.labelWords!));
    for (const option of Array.from(document.querySelectorAll<HTMLOptionElement>('option[data-kind]')))
        option.textContent = t(kindWords[option.dataset.kind as Kind]);
    showParameters('entry');
    showParameters('exit');
    // The strip moves one number of the plan: the members, or one of the
    // entry's or the exit's numbers.
    const over = $<HTMLSelectElement>('strip-over');
    const chosen = over.value;
    over.innerHTML = '';
    over.add(new Option(t('Members'), 'members'));
    for (const prefix of ['entry', 'exit']) {
        const kind = ($<HTMLSelectElement>(prefix + '-kind').value) as Kind;
        parameters[kind].forEach(([name], i) => over.add(new Option(`${t(prefix === 'entry' ? 'Entry' : 'Exit')}: ${t(name)}`, `${prefix}:${i}`)));
    }
    const entryKind = ($<HTMLSelectElement>('entry-kind').value) as Kind;
    const fallback = parameters[entryKind].length ? `entry:${parameters[entryKind].length - 1}` : 'members';
    over.value = Array.from(over.options).some((option) => option.value === chosen) ? chosen : fallback;
    $('play').textContent = state.playing === undefined ? t('Play') : t('Pause');
}

function describe(analysis: Analysis): string {
    const cycles = analysis.cycles
        .filter((cycle) => cycle.kind !== 'unreached')
        .map((cycle) => `${cycle.levels.join(' → ')} (${t(cycle.kind)})`);
    const parts = [t('Cycles') + ': ' + cycles.join(', ')];
    parts.push(analysis.critical_mass === null ? t('no critical mass') : t('critical mass %1 %', analysis.critical_mass));
    if (analysis.tipping_boundaries.length)
        parts.push(t('tipping boundaries: %1', analysis.tipping_boundaries.join(', ')));
    return parts.join(' · ');
}

function showProblem(message: string, box?: HTMLInputElement): void {
    for (const invalid of Array.from(document.querySelectorAll('[aria-invalid="true"]')))
        invalid.removeAttribute('aria-invalid');
    box?.setAttribute('aria-invalid', 'true');
    $('problem').textContent = message;
    $('problem').hidden = !message;
}

// How a run ended, as the desktop says it of a network's: the step it
// entered its fixed point or cycle and the step that first repeats it, or
// that it had not settled in the steps it went. A level's next is the
// curve's at its whole percent, so a run is on a cycle of the map from the
// first step whose whole percent is one of the cycle's levels.
function howItEnded(run: number[], analysis: Analysis): string {
    const last = run.length - 1;
    const onCycle = (level: number) => analysis.cycles.find((cycle) => cycle.levels.includes(Math.trunc(level)));
    const cycle = onCycle(run[last]);
    if (!cycle)
        return t('not settled after %1 steps', last);
    let enters = last;
    while (enters > 0 && onCycle(run[enters - 1]) === cycle)
        --enters;
    return cycle.period === 1 ? t('enters a fixed point at step %1 (repeats from step %2)', enters, enters + 1)
        : t('enters a cycle of period %1 at step %2 (repeats from step %3)', cycle.period, enters, enters + cycle.period);
}

// Nothing of an earlier population stays on the screen once the controls
// ask for one that cannot be shown: the charts say why instead.
function clearResults(reason: string): void {
    stopPlaying();
    state.analysis = undefined;
    state.run = [];
    state.others = [];
    state.shown = 0;
    state.stripKey = undefined;
    state.strip = undefined;
    state.networkStripKey = undefined;
    state.networkStrip = undefined;
    for (const id of ['final', 'final-steps', 'final-how', 'summary', 'step-shown', 'network-command', 'network-global', 'crowds-status'])
        $(id).textContent = '';
    $('crowds').hidden = true;
    $<HTMLInputElement>('step').max = '0';
    for (const id of ['curve', 'series', 'thresholds', 'strip', 'network'])
        paint($<HTMLCanvasElement>(id), (canvas) => drawEmpty(canvas, reason));
}

function update(): void {
    const model = state.model;
    if (!model)
        return;
    try {
        compute(model);
    } finally {
        saveView();
    }
}

function compute(model: Model): void {
    try {
        const from = source();
        const fromFile = from === 'file';
        $('plan-box').hidden = fromFile;
        $('file-box').hidden = !fromFile;
        $('network-box').hidden = from !== 'network';
        $('members-row').hidden = from === 'network';
        $('crowd-seed-row').hidden = from === 'network';

        for (const id of ['curve', 'thresholds'])
            $(id).hidden = from === 'network';
        $('network-global').hidden = from !== 'network';
        $('network').hidden = from !== 'network';
        $('crowds').hidden = true;
        $('crowds-status').textContent = '';
        $('networks-status').textContent = '';
        if (!state.background?.busy('crowds')) {
            working('crowds', false);
            working('networks', false);
        }
        // A file's population and a network have no plan's number to move,
        // and a file's is one crowd: the plan's strip and crowds are not
        // theirs to show.
        $('strip-box').hidden = from !== 'plan';
        // A graph file's view hides the strip; every other view has one.
        $('strip').hidden = false;
        if (fromFile)
            paint($<HTMLCanvasElement>('strip'), (canvas) => drawEmpty(canvas, t("a file's population has no number to move")));
        showNetworkControls();
        if (from === 'network') {
            updateNetwork(model);
            return;
        }
        let text: string;
        let dataSet = 0;
        if (fromFile) {
            if (state.fileText === undefined) {
                showProblem('');
                $('summary').textContent = '';
                return;
            }
            text = state.fileText;
            dataSet = Number($<HTMLSelectElement>('data-set').value);
        } else {
            text = model.generate(plan());
        }
        const startBox = $<HTMLInputElement>('start');
        const startText = startBox.value.trim();
        if (!decimal.test(startText) || Number(startText) < 0 || Number(startText) > 100)
            throw new InputError(startBox, t('A level from 0 to 100.'));
        const stepsBox = $<HTMLInputElement>('steps');
        const stepsText = stepsBox.value.trim();
        if (stepsText !== '' && (!/^\d+$/.test(stepsText) || Number(stepsText) > 100000))
            throw new InputError(stepsBox, t('A whole number of steps from 0 to 100,000, or empty: until settled.'));
        const analysis = model.analyse(text, dataSet);
        const run = model.run(text, dataSet, Number(startText), stepsText === '' ? -1 : Number(stepsText));
        showProblem('');
        const final = run[run.length - 1];
        $('final').textContent = String(final);
        $('final-steps').textContent = String(run.length - 1);
        $('final-how').textContent = howItEnded(run, analysis);
        $('summary').textContent = describe(analysis);
        state.analysis = analysis;
        state.run = run;
        state.others = state.otherStarts.map((other) => model.run(text, dataSet, other, stepsText === '' ? -1 : Number(stepsText)));
        state.shown = run.length - 1;
        const slider = $<HTMLInputElement>('step');
        slider.max = String(run.length - 1);
        slider.value = String(run.length - 1);
        stopPlaying();
        draw();
        paint($<HTMLCanvasElement>('thresholds'), (canvas) => drawThresholds(canvas, analysis.thresholds));
        const thresholdRows: Array<Array<number>> = [];
        analysis.thresholds.entries.forEach((entering, level) => {
            const leaving = analysis.thresholds.exits[level] ?? 0;
            if (entering || leaving)
                thresholdRows.push([level, entering, leaving]);
        });
        describeChart($<HTMLCanvasElement>('thresholds'), `${t('Thresholds chart')}: ${t('members %1', analysis.thresholds.members)}`,
            [t('threshold (%)'), t('entries'), t('exits')], thresholdRows);
        describeChart($<HTMLCanvasElement>('curve'), `${t('Reaction curve chart')}: ${describe(analysis)}`, [t('level taking part (%)'), t('taking part next (%)')],
            analysis.curve.map((next, level) => [level, next]));
        describeRun(t('final level %1 %', final));
        if (!fromFile)
            askStrip(Number(startText));
    } catch (error) {
        if (error instanceof InputError) {
            showProblem(error.message, error.box);
            clearResults(error.message);
        } else if (error instanceof ModelError) {
            const message = (state.fileName && $<HTMLInputElement>('source-file').checked ? state.fileName + ': ' : '') + error.message;
            showProblem(message);
            clearResults(message);
        } else {
            // The model itself failed (it should not): say so, and start it
            // afresh so that the next change is computed again.
            const message = t('The model failed: %1', String(error));
            showProblem(message);
            clearResults(message);
            state.model = undefined;
            void Model.load().then((fresh) => {
                state.model = fresh;
            });
        }
    }
}

// The run drawn up to the step shown.
function draw(): void {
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

function stopPlaying(): void {
    if (state.playing !== undefined)
        clearInterval(state.playing);
    state.playing = undefined;
    $('play').textContent = t('Play');
    $('play').setAttribute('aria-pressed', 'false');
}

function show(step: number): void {
    state.shown = Math.max(0, Math.min(state.run.length - 1, step));
    $<HTMLInputElement>('step').value = String(state.shown);
    draw();
}

function play(): void {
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

// The strip: where runs from the start settle as the chosen number of the
// plan varies over its range, computed beside the page.
const stripRanges: Record<string, [string, string, string]> = {
    mean: ['0', '100', '0.5'], spread: ['0', '50', '0.25'], low: ['0', '100', '0.5'], high: ['0', '100', '0.5'], value: ['0', '100', '0.5'],
    members: ['10', '1000', '10'],
};

// The box the strip's number is typed in, and its name.
function stripPart(): { box: HTMLInputElement; name: string; prefix?: string; index: number } {
    const [prefix, index] = $<HTMLSelectElement>('strip-over').value.split(':');
    if (prefix === 'members' || index === undefined)
        return { box: $<HTMLInputElement>('members'), name: 'members', index: 0 };
    const kind = ($<HTMLSelectElement>(prefix + '-kind').value) as Kind;
    const named = parameters[kind][Number(index)];
    return { box: $<HTMLInputElement>(`${prefix}-p${Number(index) + 1}`), name: named ? named[0] : 'members', prefix, index: Number(index) };
}

function askStrip(start: number): void {
    const background = state.background;
    if (!background)
        return;
    const p = plan();
    const part = stripPart();
    const request: ScanRequest = { members: String(p.members), entry0: p.entry0, exit0: p.exit0, vary: 'V', from: '', to: '', step: '', crowd: 'quantile', start };
    const now = Number(part.box.value);
    if (part.prefix) {
        const key = part.prefix === 'entry' ? 'entry0' : 'exit0';
        const text = request[key];
        const numbers = text.slice(text.indexOf(':') + 1).split(',');
        numbers[part.index] = 'V';
        request[key] = `${text.slice(0, text.indexOf(':'))}:${numbers.join(',')}`;
    } else {
        request.members = 'V';
    }
    [request.from, request.to, request.step] = stripRanges[part.name];
    const label = part.prefix ? `${t(part.prefix === 'entry' ? 'Entry' : 'Exit')}: ${t(part.name)}` : t('Members');
    const key = JSON.stringify(request);
    if (key === state.stripKey) {
        if (state.strip)
            state.strip.now = now;
        draw();
        return;
    }
    state.stripKey = key;
    // Until the new strip comes, nothing is said of an older one.
    describeChart($<HTMLCanvasElement>('strip'), t('Bifurcation strip'));
    background.scan('strip', request, (answer) => {
        if (answer.error || !answer.rows || state.stripKey !== key)
            return;
        state.strip = { name: label, rows: answer.rows as Array<{ value: number; cycle: number[] }>, now };
        draw();
    });
}

// Runs `ask`, showing a mistake in a box beside that box.
function askingWith(ask: () => void): void {
    try {
        ask();
    } catch (error) {
        if (error instanceof InputError)
            showProblem(error.message, error.box);
        else
            throw error;
    }
}

// A long piece of work beside the page: a bar that moves while it runs and
// Cancel, which stops it at once.
function working(kind: 'crowds' | 'networks', on: boolean): void {
    $(`${kind}-working`).hidden = !on;
}

// Where many crowds' (or networks') runs end: the histogram, its summary
// beside the button and in the chart's name, and its table.
function showMany(row: { crowds: number; histogram: number[]; median: number }, networks: boolean, text: string): void {
    $('crowds').hidden = false;
    paint($<HTMLCanvasElement>('crowds'), (canvas) => drawCrowds(canvas, row, networks));
    $(networks ? 'networks-status' : 'crowds-status').textContent = text;
    describeChart($<HTMLCanvasElement>('crowds'), `${networks ? t('Many networks') : t('Many crowds chart')}: ${text}`,
        [t('level where the run settles (%)'), networks ? t('networks') : t('crowds')], row.histogram.map((count, level) => [level, count]).filter(([, count]) => count > 0));
}

// Many random crowds drawn from the plan, where each one's run settles.
function manyCrowds(): void {
    const background = state.background;
    if (!background)
        return;
    if (source() !== 'plan') {
        $('crowds-status').textContent = t("a file's population is one crowd: go back to the plan to draw many");
        return;
    }
    askingWith(() => {
        const p = plan();
        const countBox = $<HTMLInputElement>('crowd-count');
        if (!/^\d+$/.test(countBox.value.trim()) || Number(countBox.value) < 1 || Number(countBox.value) > 100000)
            throw new InputError(countBox, t('A number, please.'));
        $('crowds-status').textContent = t('drawing crowds: %1 of %2', 0, countBox.value);
        working('crowds', true);
        // One value of a scan over nothing that varies: the members' count.
        background.scan('crowds', { members: 'M', entry0: p.entry0, exit0: p.exit0, vary: 'M', from: String(p.members), to: String(p.members), step: '1',
            crowd: 'random', repeats: Number(countBox.value), seed: p.seed, start: Number($<HTMLInputElement>('start').value) }, (answer) => {
            working('crowds', false);
            if (answer.error || !answer.rows) {
                showProblem(answer.error ?? '');
                return;
            }
            const row = answer.rows[0] as { crowds: number; histogram: number[]; median: number; share_above_half: number };
            const text = `${t('%1 crowds', row.crowds)} · ${t('never start: %1 %', (100 * row.histogram[0] / row.crowds).toFixed(1))} · ${t('median: %1 %', row.median)} · ${t('above half: %1 %', (100 * row.share_above_half).toFixed(1))}`;
            showMany(row, false, text);
        });
    });
}

// Many networks of the network's settings at the strip's value now, the
// networks the companion's scan makes there; the histogram of where their
// runs end and the share that went global.
function manyNetworks(): void {
    const background = state.background;
    if (!background)
        return;
    askingWith(() => {
        const countBox = $<HTMLInputElement>('network-count');
        const count = whole('network-count', 1, 100000, t('A whole number from 1 to 100,000.'));
        const request = { ...networkRequest(), repeats: count };
        $('networks-status').textContent = t('running %1 networks …', countBox.value.trim());
        working('networks', true);
        background.manyNetworks(request, (answer) => {
            working('networks', false);
            if (answer.error) {
                $('networks-status').textContent = String(answer.error);
                return;
            }
            const row = answer as unknown as { crowds: number; histogram: number[]; median: number; share_above_half: number; share_global: number; command: string };
            const text = `${t('%1 networks', row.crowds)} · ${t('global (beyond the seeds, ≥ 1 %): %1 %', (100 * row.share_global).toFixed(1))} · ${t('median: %1 %', row.median)}`;
            showMany(row, true, text);
            $('network-command').textContent = row.command;
        });
    });
}

// The lessons: the same as the desktop explorer's, from the same code,
// their texts computed beside the page from each view's own population.
function loadLessons(): void {
    const model = state.model;
    if (!model)
        return;
    const book = model.lessons(isJapanese(), EXAMPLES['graphs/karate.txt']);
    state.lessons = book.lessons;
    state.headings = book.headings;
    const choice = $<HTMLSelectElement>('lesson-choice');
    const chosen = choice.value;
    choice.innerHTML = '';
    choice.add(new Option('…', ''));
    book.lessons.forEach((lesson, i) => choice.add(new Option(`${i + 1}. ${lesson.title}`, lesson.key)));
    choice.value = chosen;
    if (state.lesson)
        showLesson(state.lesson.index, state.lesson.step);
}

// A distribution's text ("normal:25,12.21", "never") put into its controls.
function setDistribution(prefix: string, text: string): void {
    const [kind, numbers = ''] = text.split(':');
    $<HTMLSelectElement>(prefix + '-kind').value = kind;
    words();
    numbers.split(',').filter((n) => n !== '').forEach((n, i) => {
        const box = $<HTMLInputElement>(`${prefix}-p${i + 1}`);
        box.value = n;
        box.dispatchEvent(new Event('input'));
    });
}

function applyStep(step: LessonStep): void {
    const p = step.population;
    const set = (id: string, value: unknown) => { $<HTMLInputElement>(id).value = String(value); };
    set('start', step.starts.length ? step.starts[step.starts.length - 1] : 0);
    set('steps', '');
    if (p.kind === 'plan') {
        $<HTMLInputElement>('source-plan').checked = true;
        set('members', p.members);
        setDistribution('entry', String(p.entry));
        setDistribution('exit', String(p.exit));
        $<HTMLSelectElement>('crowd').value = String(p.crowd);
        set('seed', p.seed);
        words();
        const over = ({ members: 'members', 'entry-first': 'entry:0', 'entry-second': 'entry:1', 'exit-first': 'exit:0', 'exit-second': 'exit:1' } as Record<string, string>)[step.strip];
        if (Array.from($<HTMLSelectElement>('strip-over').options).some((option) => option.value === over))
            $<HTMLSelectElement>('strip-over').value = over;
    } else if (p.kind === 'members' || p.kind === 'example') {
        $<HTMLInputElement>('source-file').checked = true;
        state.fileText = p.kind === 'members' ? String(p.data) : EXAMPLES[String(p.file)];
        state.fileName = p.kind === 'members' ? step.label : String(p.file);
        $('file-name').textContent = state.fileName;
        $<HTMLSelectElement>('data-set').value = '0';
    } else {
        $<HTMLInputElement>('source-network').checked = true;
        if (p.file) {
            state.graphFile = { name: String(p.file).replace('graphs/', ''), text: EXAMPLES[String(p.file)] };
            $<HTMLSelectElement>('family').value = 'file';
        } else {
            $<HTMLSelectElement>('family').value = String(p.family);
            set('nodes', p.nodes);
            set('number', p.number);
            // The number is the lesson's, not the family's default.
            $<HTMLInputElement>('number').dataset.family = String(p.family);
            set('rewired', p.rewiring);
        }
        setDistribution('entry', String(p.entry));
        setDistribution('exit', String(p.exit));
        $<HTMLSelectElement>('crowd').value = String(p.crowd);
        $<HTMLSelectElement>('seed-kind').value = String(p.seeds);
        set('seed-number', p.seed_number);
        state.clicked = new Set(p.clicked as number[]);
        set('start', p.start_share);
        $<HTMLSelectElement>('update').value = String(p.update);
        set('network-seed', p.seed);
    }
    state.networkRepeats = p.kind === 'network' && step.crowds > 0 ? step.crowds : 100;
    set('network-count', state.networkRepeats);
    // Set last: the boxes filled above count as changes of the user's.
    state.otherStarts = p.kind === 'network' ? [] : step.starts.slice(0, -1);
    update();
    if (step.crowds > 0 && p.kind === 'plan') {
        set('crowd-count', step.crowds);
        manyCrowds();
    }
}

function showLesson(index: number, step: number): void {
    const lesson = state.lessons?.[index];
    if (!lesson || !state.background)
        return;
    state.lesson = { index, step };
    $('lesson').hidden = false;
    $('lesson-title').textContent = lesson.title;
    $('lesson-summary').textContent = lesson.summary;
    const buttons = $('lesson-steps');
    buttons.innerHTML = '';
    lesson.steps.forEach((view, i) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = view.label;
        button.setAttribute('aria-pressed', String(i === step));
        button.addEventListener('click', () => showLesson(index, i));
        buttons.append(button);
    });
    const view = lesson.steps[step];
    applyStep(view);
    state.lessonExact = true;
    const text = $('lesson-text');
    text.textContent = t('Loading the model …');
    const example = view.population.kind === 'example' ? EXAMPLES[String(view.population.file)] : undefined;
    state.background.lessonText({ key: lesson.key, step, japanese: isJapanese(), club_text: EXAMPLES['graphs/karate.txt'], example_text: example }, (answer) => {
        text.textContent = '';
        if (answer.error) {
            text.textContent = answer.error;
            return;
        }
        const headings = state.headings ?? ['', '', ''];
        [answer.see, answer.try, answer.ask].forEach((paragraph, i) => {
            const p = document.createElement('p');
            const b = document.createElement('b');
            b.textContent = headings[i] + ' ';
            p.append(b, document.createTextNode(paragraph ?? ''));
            text.append(p);
        });
    });
}

// Marks for the page's benchmark: a change typed, and the charts drawn for
// it; the first charts after the page loads.
let pending = false;
let firstDrawn = false;
function later(): void {
    performance.mark('tolvane:input');
    // A change of the user's own: the lesson's other runs go, and the view
    // is no longer the lesson's own.
    state.otherStarts = [];
    state.lessonExact = false;
    if (pending)
        return;
    pending = true;
    requestAnimationFrame(() => {
        pending = false;
        update();
        performance.mark('tolvane:drawn');
    });
}

function markFirstCharts(): void {
    if (!firstDrawn && state.analysis) {
        firstDrawn = true;
        performance.mark('tolvane:first-charts');
    }
}

// A file larger than the page takes is refused before it is read.
function tooLarge(file: File): boolean {
    if (file.size <= largestFile)
        return false;
    const message = t('%1 is larger than the page takes (%2 MB); the desktop explorer and tolvane-cli read it.', file.name, largestFile / 1024 / 1024);
    showProblem(message);
    clearResults(message);
    return true;
}

async function openGraph(file: File): Promise<void> {
    if (tooLarge(file))
        return;
    state.graphFile = { name: file.name, text: await file.text() };
    state.clicked.clear();
    $<HTMLSelectElement>('family').value = 'file';
    state.lessonExact = false;
    update();
}

async function open(file: File): Promise<void> {
    if (tooLarge(file))
        return;
    state.fileText = await file.text();
    state.fileName = file.name;
    $<HTMLInputElement>('source-file').checked = true;
    $('file-name').textContent = file.name;
    state.lessonExact = false;
    update();
}

// The view in the page's address (after '#'), so that a reload, a bookmark
// or a link sent to a class shows the same: the language, the lesson view
// or every control's value, and the example file in use. A file of the
// user's own is not in it (it never leaves their machine).
function viewControls(): Array<HTMLInputElement | HTMLSelectElement> {
    return Array.from(document.querySelectorAll<HTMLInputElement | HTMLSelectElement>('#controls input[id], #controls select[id], #speed'))
        .filter((element) => element.type !== 'file' && element.type !== 'radio' && element.id !== 'example' && element.id !== 'seed-node');
}

function saveView(): void {
    const params = new URLSearchParams();
    params.set('lang', isJapanese() ? 'ja' : 'en');
    if (state.lesson && state.lessons && state.lessonExact) {
        params.set('lesson', `${state.lessons[state.lesson.index].key}:${state.lesson.step}`);
    } else {
        params.set('source', source());
        if (state.fileName !== undefined && EXAMPLES[state.fileName] === state.fileText)
            params.set('data', state.fileName);
        if (state.graphFile && EXAMPLES['graphs/' + state.graphFile.name] === state.graphFile.text)
            params.set('graph', state.graphFile.name);
        for (const element of viewControls())
            params.set(element.id, element.value);
        if (state.clicked.size)
            params.set('clicked', [...state.clicked].sort((a, b) => a - b).join(','));
    }
    history.replaceState(null, '', '#' + params.toString());
    try {
        localStorage.setItem('tolvane-language', isJapanese() ? 'ja' : 'en');
    } catch {
        // A page from a folder may have no storage: the address keeps it.
    }
}

// The view the address holds; the lesson to show, if it names one.
function restoreView(): { key: string; step: number } | undefined {
    const params = new URLSearchParams(location.hash.slice(1));
    const lesson = params.get('lesson');
    if (lesson) {
        const [key, step] = lesson.split(':');
        return { key, step: Number(step) || 0 };
    }
    if (!params.has('source'))
        return undefined;
    // The distributions' kinds first: they name the boxes of their numbers.
    for (const id of ['entry-kind', 'exit-kind', 'family', 'seed-kind']) {
        const value = params.get(id);
        const box = document.getElementById(id) as HTMLSelectElement | null;
        if (value !== null && box && Array.from(box.options).some((option) => option.value === value))
            box.value = value;
    }
    words();
    for (const element of viewControls()) {
        const value = params.get(element.id);
        if (value === null)
            continue;
        if (element instanceof HTMLSelectElement && !Array.from(element.options).some((option) => option.value === value))
            continue;
        element.value = value;
        if (element.id.match(/-p\d$/))
            element.dispatchEvent(new Event('input'));
    }
    const from = params.get('source');
    const radio = document.getElementById(`source-${from}`) as HTMLInputElement | null;
    if (radio)
        radio.checked = true;
    const data = params.get('data');
    if (data !== null && EXAMPLES[data] !== undefined) {
        state.fileText = EXAMPLES[data];
        state.fileName = data;
        $('file-name').textContent = data;
    }
    const graph = params.get('graph');
    if (graph !== null && EXAMPLES['graphs/' + graph] !== undefined)
        state.graphFile = { name: graph, text: EXAMPLES['graphs/' + graph] };
    for (const node of (params.get('clicked') ?? '').split(','))
        if (/^\d+$/.test(node))
            state.clicked.add(Number(node));
    return undefined;
}

function startLanguage(): boolean {
    const said = new URLSearchParams(location.hash.slice(1)).get('lang');
    if (said === 'ja' || said === 'en')
        return said === 'ja';
    try {
        const kept = localStorage.getItem('tolvane-language');
        if (kept === 'ja' || kept === 'en')
            return kept === 'ja';
    } catch {
        // No storage: the browser's language.
    }
    return navigator.language.startsWith('ja');
}

async function start(): Promise<void> {
    setJapanese(startLanguage());
    $<HTMLSelectElement>('language').value = isJapanese() ? 'ja' : 'en';
    words();
    $('summary').textContent = t('Loading the model …');
    state.model = await Model.load();
    state.background = new Background();
    state.network = new NetworkView($<HTMLCanvasElement>('network'), (node) => {
        // A click makes a node a seed, or takes it back; seeds become the
        // clicked nodes.
        if (state.clicked.has(node))
            state.clicked.delete(node);
        else
            state.clicked.add(node);
        $<HTMLSelectElement>('seed-kind').value = 'clicked';
        state.lessonExact = false;
        update();
    });
    // An example: a data file opens as one, a network as a graph file.
    $('example').addEventListener('change', () => {
        const name = $<HTMLSelectElement>('example').value;
        const text = EXAMPLES[name];
        if (text === undefined)
            return;
        if (name.startsWith('graphs/')) {
            state.graphFile = { name: name.slice('graphs/'.length), text };
            state.clicked.clear();
            $<HTMLInputElement>('source-network').checked = true;
            $<HTMLSelectElement>('family').value = 'file';
        } else {
            state.fileText = text;
            state.fileName = name;
            $('file-name').textContent = name;
            $<HTMLInputElement>('source-file').checked = true;
        }
        state.lessonExact = false;
        update();
    });
    $<HTMLInputElement>('graph-file').addEventListener('change', () => {
        const file = $<HTMLInputElement>('graph-file').files?.[0];
        if (file)
            void openGraph(file);
    });
    // Another graph: the clicked seeds were its nodes.
    for (const id of ['family', 'nodes', 'number', 'rewired', 'network-seed'])
        $(id).addEventListener('input', () => state.clicked.clear());
    $('download-png').addEventListener('click', () => chartsPng($('charts'), 'charts.png'));
    $('download-svg').addEventListener('click', () => chartsSvg($('charts'), 'charts.svg', t('Tolvane Explorer')));
    $('download-csv').addEventListener('click', () => runsCsv([...state.others, state.run].filter((run) => run.length), 'runs.csv'));
    $('play').addEventListener('click', play);
    // A new speed takes effect at once, also while a run plays.
    $('speed').addEventListener('change', () => {
        if (state.playing !== undefined) {
            stopPlaying();
            play();
        }
    });
    $('back').addEventListener('click', () => { stopPlaying(); show(state.shown - 1); });
    $('forward').addEventListener('click', () => { stopPlaying(); show(state.shown + 1); });
    $('step').addEventListener('input', () => { stopPlaying(); show(Number($<HTMLInputElement>('step').value)); });
    $('many-crowds').addEventListener('click', manyCrowds);
    $('many-networks').addEventListener('click', manyNetworks);
    // Both draw through the worker's 'crowds' work: Cancel ends it.
    for (const kind of ['crowds', 'networks'] as const)
        $(`${kind}-cancel`).addEventListener('click', () => {
            state.background?.cancel('crowds');
            working(kind, false);
            $(`${kind}-status`).textContent = t('Cancelled.');
        });
    // A node made a seed, or no longer one, by its number (or a file's
    // name for it), without a mouse.
    const toggleTyped = () => {
        const box = $<HTMLInputElement>('seed-node');
        const typed = box.value.trim();
        let node = state.nodeNames ? state.nodeNames.indexOf(typed) : -1;
        if (node < 0 && /^\d+$/.test(typed))
            node = Number(typed);
        if (node < 0 || node >= state.nodeCount) {
            showProblem(t('No node %1 here: the nodes are 0 to %2.', typed, state.nodeCount - 1), box);
            return;
        }
        if (state.clicked.has(node))
            state.clicked.delete(node);
        else
            state.clicked.add(node);
        $<HTMLSelectElement>('seed-kind').value = 'clicked';
        state.lessonExact = false;
        update();
    };
    $('toggle-seed').addEventListener('click', toggleTyped);
    $('seed-node').addEventListener('keydown', (event) => {
        if ((event as KeyboardEvent).key === 'Enter')
            toggleTyped();
    });
    // Another random crowd, or another network, from the same settings: a
    // new seed drawn at random.
    const newSeed = () => String(crypto.getRandomValues(new Uint32Array(1))[0] % 2000000000);
    $('new-crowd').addEventListener('click', () => {
        $<HTMLSelectElement>('crowd').value = 'random';
        $<HTMLInputElement>('seed').value = newSeed();
        state.lessonExact = false;
        update();
    });
    $('new-network').addEventListener('click', () => {
        $<HTMLInputElement>('network-seed').value = newSeed();
        state.clicked.clear();
        state.lessonExact = false;
        update();
    });
    for (const prefix of ['entry', 'exit'])
        for (let i = 0; i < 2; ++i) {
            const slider = $<HTMLInputElement>(`${prefix}-s${i + 1}`), box = $<HTMLInputElement>(`${prefix}-p${i + 1}`);
            slider.addEventListener('input', () => {
                box.value = slider.value;
                later();
            });
            box.addEventListener('input', () => {
                const value = Number(box.value);
                if (decimal.test(box.value.trim()) && Number.isFinite(value))
                    slider.value = String(value);
            });
        }
    // A click in the reaction curve runs from the level there, beside the
    // runs already shown (the latest few kept), as the desktop's does.
    $('curve').addEventListener('click', (event) => {
        const level = state.analysis && source() !== 'network' ? curveLevelAt($<HTMLCanvasElement>('curve'), (event as MouseEvent).offsetX) : undefined;
        if (level === undefined)
            return;
        const startBox = $<HTMLInputElement>('start');
        if (decimal.test(startBox.value.trim()))
            state.otherStarts = [...state.otherStarts, Number(startBox.value)].slice(-7);
        startBox.value = String(level);
        state.lessonExact = false;
        update();
    });
    // A click on the strip sets its number to the value there.
    $('strip').addEventListener('click', (event) => {
        const value = state.strip && source() === 'plan' ? stripValueAt($<HTMLCanvasElement>('strip'), state.strip.rows, (event as MouseEvent).offsetX) : undefined;
        if (value === undefined)
            return;
        const box = stripPart().box;
        box.value = String(value);
        box.dispatchEvent(new Event('input'));
    });
    // Space plays, the arrows step, wherever no box takes the keys.
    document.addEventListener('keydown', (event) => {
        const target = event.target as HTMLElement;
        if (target.closest('input, select, textarea, button'))
            return;
        if (event.key === ' ') {
            event.preventDefault();
            play();
        } else if (event.key === 'ArrowLeft') {
            stopPlaying();
            show(state.shown - 1);
        } else if (event.key === 'ArrowRight') {
            stopPlaying();
            show(state.shown + 1);
        }
    });
    for (const element of Array.from(document.querySelectorAll('#controls input:not(#seed-node), #controls select')))
        element.addEventListener('input', later);
    $('language').addEventListener('change', () => {
        setJapanese($<HTMLSelectElement>('language').value === 'ja');
        words();
        loadLessons();
        update();
    });
    $('lesson-choice').addEventListener('change', () => {
        const key = $<HTMLSelectElement>('lesson-choice').value;
        const index = state.lessons?.findIndex((lesson) => lesson.key === key) ?? -1;
        if (index < 0) {
            $('lesson').hidden = true;
            state.lesson = undefined;
            return;
        }
        showLesson(index, 0);
    });
    for (const prefix of ['entry', 'exit'])
        $(prefix + '-kind').addEventListener('change', () => words());
    $<HTMLInputElement>('file').addEventListener('change', () => {
        const file = $<HTMLInputElement>('file').files?.[0];
        if (file)
            void open(file);
    });
    // A file dropped anywhere on the page: a graph file where a network is
    // shown, a data file elsewhere.
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
        event.preventDefault();
        const file = event.dataTransfer?.files[0];
        if (!file)
            return;
        if (source() === 'network')
            void openGraph(file);
        else
            void open(file);
    });
    window.addEventListener('resize', () => {
        draw();
        if (state.analysis) {
            const thresholds = state.analysis.thresholds;
            paint($<HTMLCanvasElement>('thresholds'), (canvas) => drawThresholds(canvas, thresholds));
        }
    });
    const lesson = restoreView();
    update();
    markFirstCharts();
    loadLessons();
    showLinkedLesson(lesson);
    // A link pasted into the address of the page already open.
    window.addEventListener('hashchange', () => {
        const language = startLanguage();
        if (language !== isJapanese()) {
            setJapanese(language);
            $<HTMLSelectElement>('language').value = language ? 'ja' : 'en';
            words();
            loadLessons();
        }
        const linked = restoreView();
        if (!linked) {
            $('lesson').hidden = true;
            state.lesson = undefined;
            $<HTMLSelectElement>('lesson-choice').value = '';
        }
        update();
        showLinkedLesson(linked);
    });
}

function showLinkedLesson(lesson: { key: string; step: number } | undefined): void {
    if (!lesson)
        return;
    const index = state.lessons?.findIndex((each) => each.key === lesson.key) ?? -1;
    if (index < 0)
        return;
    $<HTMLSelectElement>('lesson-choice').value = lesson.key;
    showLesson(index, Math.max(0, Math.min(state.lessons![index].steps.length - 1, lesson.step)));
}

start().catch((error) => showProblem(String(error)));
