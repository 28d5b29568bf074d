// The explorer's page: a population from a plan or a data file, its
// reaction curve and analysis, and a run from a start, all computed by the
// model compiled to WebAssembly.

import { Background } from './background';
import { curveLevelAt, drawEmpty, drawRun, drawThresholds, stripValueAt } from './charts';
import { chartsPng, chartsSvg, keep, paint, runsCsv } from './export';
import { Analysis, Model, ModelError } from './model';
import { NetworkView } from './network';
import { describeChart } from './tables';
import { isJapanese, setJapanese, t } from './words';

import { open, openGraph, restoreView, saveView, startLanguage } from './page/address';
import { decimal, InputError, kindWords, networkRequest, parameters, plan, showNetworkControls, showParameters } from './page/forms';
import { loadLessons, showLesson, showLinkedLesson } from './page/lessons';
import { manyCrowds, manyNetworks, working } from './page/many';
import { describeRun, draw, play, show, stopPlaying } from './page/playing';
import { $, Kind, source, state } from './page/state';
import { askNetworkStrip, askStrip, stripPart } from './page/strip';

// The bundled examples, by their names under the examples folder.
declare const EXAMPLES: Record<string, string>;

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

export function words(): void {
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

export function showProblem(message: string, box?: HTMLInputElement): void {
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
export function clearResults(reason: string): void {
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

export function update(): void {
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

// Runs `ask`, showing a mistake in a box beside that box.
export function askingWith(ask: () => void): void {
    try {
        ask();
    } catch (error) {
        if (error instanceof InputError)
            showProblem(error.message, error.box);
        else
            throw error;
    }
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

export async function start(): Promise<void> {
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

start().catch((error) => showProblem(String(error)));
