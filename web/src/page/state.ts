// What the page holds while it runs: its elements, the population and runs shown, the lesson.

import { Background } from '../background';
import { NetworkStripAnswer } from '../charts';
import { Analysis, Lesson, Model } from '../model';
import { NetworkView } from '../network';

export const $ = <T extends HTMLElement>(id: string) => document.getElementById(id) as T;

// The bundled examples, by their names under the examples folder.
declare const EXAMPLES: Record<string, string>;

export type Kind = 'normal' | 'uniform' | 'ladder' | 'const' | 'never';

// What the page takes, as the desktop explorer does: plans of up to a
// million members, and files up to a size a browser tab holds with room
// to spare (a data file of a million members is 13 MB). Larger is refused
// before anything is read.
export const largestPlan = 1000000;

export const largestFile = 64 * 1024 * 1024;

export interface State {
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

export const state: State = { run: [], shown: 0, clicked: new Set(), otherStarts: [], others: [], networkRepeats: 100, nodeCount: 0 };

export type Source = 'plan' | 'file' | 'network';

export function source(): Source {
    return $<HTMLInputElement>('source-file').checked ? 'file' : $<HTMLInputElement>('source-network').checked ? 'network' : 'plan';
}
