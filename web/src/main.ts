// The explorer's page: a population from a plan or a data file, its
// reaction curve and analysis, and a run from a start, all computed by the
// model compiled to WebAssembly.

import { drawCurve, drawRun } from './charts';
import { Analysis, Model, ModelError, Plan } from './model';
import { isJapanese, setJapanese, t } from './words';

const $ = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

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

interface State {
    model?: Model;
    fileText?: string;
    fileName?: string;
}
const state: State = {};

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
    if (!/^\d+$/.test(count) || Number(count) < 1 || Number(count) > 10000000)
        throw new InputError(members, t('A whole number from 1 to 10,000,000.'));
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
        }
    }
}

function words(): void {
    document.documentElement.lang = isJapanese() ? 'ja' : 'en';
    document.title = t('Tolvane Explorer');
    for (const element of Array.from(document.querySelectorAll<HTMLElement>('[data-words]')))
        element.textContent = t(element.dataset.words!);
    for (const option of Array.from(document.querySelectorAll<HTMLOptionElement>('option[data-kind]')))
        option.textContent = t(kindWords[option.dataset.kind as Kind]);
    showParameters('entry');
    showParameters('exit');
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

function update(): void {
    const model = state.model;
    if (!model)
        return;
    try {
        const fromFile = $<HTMLInputElement>('source-file').checked;
        $('plan-box').hidden = fromFile;
        $('file-box').hidden = !fromFile;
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
        $('summary').textContent = describe(analysis);
        drawCurve($<HTMLCanvasElement>('curve'), analysis, run);
        drawRun($<HTMLCanvasElement>('series'), run);
        $('curve').setAttribute('aria-label', `${t('Reaction curve chart')}: ${describe(analysis)}`);
        $('series').setAttribute('aria-label', `${t('Runs chart')}: ${t('final level %1 %', final)}`);
    } catch (error) {
        if (error instanceof InputError)
            showProblem(error.message, error.box);
        else if (error instanceof ModelError)
            showProblem((state.fileName && $<HTMLInputElement>('source-file').checked ? state.fileName + ': ' : '') + error.message);
        else
            throw error;
    }
}

let pending = false;
function later(): void {
    if (pending)
        return;
    pending = true;
    requestAnimationFrame(() => {
        pending = false;
        update();
    });
}

async function open(file: File): Promise<void> {
    state.fileText = await file.text();
    state.fileName = file.name;
    $<HTMLInputElement>('source-file').checked = true;
    $('file-name').textContent = file.name;
    update();
}

async function start(): Promise<void> {
    setJapanese(navigator.language.startsWith('ja'));
    $<HTMLSelectElement>('language').value = isJapanese() ? 'ja' : 'en';
    words();
    $('summary').textContent = t('Loading the model …');
    state.model = await Model.load();
    for (const element of Array.from(document.querySelectorAll('input, select')))
        element.addEventListener('input', later);
    $('language').addEventListener('change', () => {
        setJapanese($<HTMLSelectElement>('language').value === 'ja');
        words();
        update();
    });
    for (const prefix of ['entry', 'exit'])
        $(prefix + '-kind').addEventListener('change', () => showParameters(prefix));
    $<HTMLInputElement>('file').addEventListener('change', () => {
        const file = $<HTMLInputElement>('file').files?.[0];
        if (file)
            void open(file);
    });
    const drop = $('file-box');
    drop.addEventListener('dragover', (event) => event.preventDefault());
    drop.addEventListener('drop', (event) => {
        event.preventDefault();
        const file = event.dataTransfer?.files[0];
        if (file)
            void open(file);
    });
    window.addEventListener('resize', later);
    update();
}

start().catch((error) => showProblem(String(error)));
