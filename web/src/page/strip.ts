// The strips beside the page: where runs settle as one number varies, for a plan and for a network.

import { ScanRequest } from '../background';
import { drawNetworkStrip, NetworkStripAnswer } from '../charts';
import { paint } from '../export';
import { NetworkRequest } from '../model';
import { describeChart } from '../tables';
import { t } from '../words';

import { familyNumber, parameters, plan } from './forms';
import { draw } from './playing';
import { $, Kind, source, state } from './state';

// The network's strip beside the page; the share gone global (or the
// median) at the value now written under it.
export function askNetworkStrip(request: NetworkRequest): void {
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
        // Kept for the network; drawn only while a network is shown (the
        // answer may come after the page went back to a plan or a file).
        if (source() === 'network')
            show(state.networkStrip);
    });
}

// The strip: where runs from the start settle as the chosen number of the
// plan varies over its range, computed beside the page.
export const stripRanges: Record<string, [string, string, string]> = {
    mean: ['0', '100', '0.5'], spread: ['0', '50', '0.25'], low: ['0', '100', '0.5'], high: ['0', '100', '0.5'], value: ['0', '100', '0.5'],
    members: ['10', '1000', '10'],
};

// The box the strip's number is typed in, and its name.
export function stripPart(): { box: HTMLInputElement; name: string; prefix?: string; index: number } {
    const [prefix, index] = $<HTMLSelectElement>('strip-over').value.split(':');
    if (prefix === 'members' || index === undefined)
        return { box: $<HTMLInputElement>('members'), name: 'members', index: 0 };
    const kind = ($<HTMLSelectElement>(prefix + '-kind').value) as Kind;
    const named = parameters[kind][Number(index)];
    return { box: $<HTMLInputElement>(`${prefix}-p${Number(index) + 1}`), name: named ? named[0] : 'members', prefix, index: Number(index) };
}

export function askStrip(start: number): void {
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
        else  // asked for, not come yet: nothing is said of another strip (a network's) meanwhile
            describeChart($<HTMLCanvasElement>('strip'), t('Bifurcation strip'));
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
