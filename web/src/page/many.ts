// Many random crowds or networks, drawn beside the page: where their runs end.

import { drawCrowds } from '../charts';
import { paint } from '../export';
import { describeChart } from '../tables';
import { t } from '../words';

import { InputError, networkRequest, plan, whole } from './forms';
import { askingWith, showProblem } from '../main';
import { $, source, state } from './state';

// A long piece of work beside the page: a bar that moves while it runs and
// Cancel, which stops it at once.
export function working(kind: 'crowds' | 'networks', on: boolean): void {
    $(`${kind}-working`).hidden = !on;
}

// Where many crowds' (or networks') runs end: the histogram, its summary
// beside the button and in the chart's name, and its table.
export function showMany(row: { crowds: number; histogram: number[]; median: number }, networks: boolean, text: string): void {
    $('crowds').hidden = false;
    paint($<HTMLCanvasElement>('crowds'), (canvas) => drawCrowds(canvas, row, networks));
    $(networks ? 'networks-status' : 'crowds-status').textContent = text;
    describeChart($<HTMLCanvasElement>('crowds'), `${networks ? t('Many networks') : t('Many crowds chart')}: ${text}`,
        [t('level where the run settles (%)'), networks ? t('networks') : t('crowds')], row.histogram.map((count, level) => [level, count]).filter(([, count]) => count > 0));
}

// Many random crowds drawn from the plan, where each one's run settles.
export function manyCrowds(): void {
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
export function manyNetworks(): void {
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
