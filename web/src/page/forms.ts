// The page's forms: a plan's distributions and their sliders, the network's controls, each read as the model takes it (a mistake names its box).

import { NetworkRequest, Plan } from '../model';
import { t } from '../words';

import { words } from '../main';
import { $, Kind, largestPlan, state } from './state';

// What each distribution's two numbers are called, and their defaults.
export const parameters: Record<Kind, Array<[string, string]>> = {
    normal: [['mean', '40'], ['spread', '15']],
    uniform: [['low', '0'], ['high', '100']],
    ladder: [],
    const: [['value', '25']],
    never: [],
};

export const kindWords: Record<Kind, string> = { normal: 'normal', uniform: 'uniform', ladder: 'ladder', const: 'constant', never: 'never' };

export const decimal = /^-?(\d+\.?\d*|\.\d+)$/;

export const familyNumber: Record<string, [string, string]> = { ring: ['neighbours a side (R)', '3'], ws: ['neighbours a side (R)', '3'], er: ['mean degree (Z)', '4'] };

// The network controls that belong to the family and seeds chosen.
export function showNetworkControls(): void {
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
    $('friends-row').hidden = $<HTMLSelectElement>('entry-need').value !== 'count';
    $('update-share-row').hidden = $<HTMLSelectElement>('update').value !== 'partial';
    $('seed-number-label').textContent = seeds === 'share' ? t('share of the nodes (%)') : t('how many');
}

export function whole(id: string, low: number, high: number, message: string): number {
    const box = $<HTMLInputElement>(id);
    const text = box.value.trim();
    if (!/^\d+$/.test(text) || Number(text) < low || Number(text) > high)
        throw new InputError(box, message);
    return Number(text);
}

export function number(id: string): string {
    const box = $<HTMLInputElement>(id);
    const text = box.value.trim();
    if (!decimal.test(text))
        throw new InputError(box, t('A number, please.'));
    return text;
}

// The network the controls ask for, in the settings the explorer's own
// network model takes (the page and the desktop explorer show the same).
export function networkRequest(): NetworkRequest {
    const family = $<HTMLSelectElement>('family').value;
    const request: NetworkRequest = {
        // Each joins at a share of the friends (the plan's entries) or at a number of them.
        entry: $<HTMLSelectElement>('entry-need').value === 'count'
            ? `count:${whole('friends', 0, 1000000, t('A whole number from 0 to 1,000,000.'))}`
            : distribution('entry'),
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
    const update = $<HTMLSelectElement>('update').value;
    if (update === 'partial') {
        const share = number('update-share');
        if (!(Number(share) > 0 && Number(share) <= 1))
            throw new InputError($<HTMLInputElement>('update-share'), t('A share above 0 and at most 1.'));
        request.update = `partial:${share}`;
    } else {
        request.update = update === 'async' ? 'async' : 'sync';
    }
    const stepsText = $<HTMLInputElement>('steps').value.trim();
    if (stepsText !== '')
        request.steps = whole('steps', 1, 100000, t('A whole number of steps from 0 to 100,000, or empty: until settled.'));
    return request;
}

// The distribution's text as the model reads it, made of the numbers as
// typed (12.21 stays 12.21); an error names the box that is wrong.
export function distribution(prefix: string): string {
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

export class InputError extends Error {
    constructor(readonly box: HTMLInputElement, message: string) {
        super(message);
    }
}

export function plan(): Plan {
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
export const sliderRanges: Record<string, [number, number, number]> = {
    mean: [0, 100, 0.5], spread: [0, 50, 0.01], low: [0, 100, 0.5], high: [0, 100, 0.5], value: [0, 100, 0.5],
};

export function syncSlider(prefix: string, i: number, name: string): void {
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
export function showParameters(prefix: string): void {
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

// A distribution's text ("normal:25,12.21", "never") put into its controls.
export function setDistribution(prefix: string, text: string): void {
    const [kind, numbers = ''] = text.split(':');
    $<HTMLSelectElement>(prefix + '-kind').value = kind;
    words();
    numbers.split(',').filter((n) => n !== '').forEach((n, i) => {
        const box = $<HTMLInputElement>(`${prefix}-p${i + 1}`);
        box.value = n;
        box.dispatchEvent(new Event('input'));
    });
}
