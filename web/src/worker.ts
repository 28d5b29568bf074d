// The page's worker: the model's longer work (a strip's scan, many random
// crowds) beside the page, so that the page never freezes. Built with the
// model module in front of it (build.mjs), started from a blob so that it
// also works from a folder (file://).

import { callWithTexts, EmscriptenModule } from './model';

declare const TolvaneModel: () => Promise<EmscriptenModule>;

const ready = TolvaneModel();

// The functions the worker runs, each taking one JSON text.
const allowed = new Set(['tolvane_scan', 'tolvane_lesson_text', 'tolvane_network_strip', 'tolvane_many_networks']);

self.onmessage = async (event: MessageEvent<{ id: number; fn: string; request: unknown }>) => {
    const model = await ready;
    const fn = allowed.has(event.data.fn) ? event.data.fn : 'tolvane_scan';
    const text = callWithTexts(model, fn, ['string'], [JSON.stringify(event.data.request)]);
    const answer = text === null ? { error: 'not enough memory for this here: the page has the memory of one browser tab' } : JSON.parse(text);
    (self as unknown as Worker).postMessage({ id: event.data.id, answer });
};
