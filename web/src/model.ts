// The model compiled to WebAssembly (tolvane-model.js, loaded before this
// script): the same C++ code as the desktop programs, reached through a few
// functions that take text and give back JSON.

export type CycleKind = 'attracting' | 'isolated' | 'repelling' | 'unreached' | string;

export interface Cycle {
    levels: number[];
    period: number;
    kind: CycleKind;
    basin: number[];
}

export interface Crossing {
    from: number;
    to: number;
    kind: string;
}

export interface Analysis {
    curve: number[];
    cycles: Cycle[];
    tipping_boundaries: number[];
    critical_mass: number | null;
    no_critical_mass?: string;
    crossings: Crossing[];
    thresholds: { members: number; rows: number; entries: number[]; exits: number[]; never: number };
}

export interface Plan {
    members: number;
    entry0: string;
    exit0: string;
    crowd: 'quantile' | 'random';
    seed: number;
}

export interface EmscriptenModule {
    ccall(name: string, returns: string | null, types: string[], args: unknown[]): number;
    UTF8ToString(pointer: number): string;
    stringToUTF8(text: string, pointer: number, size: number): void;
    lengthBytesUTF8(text: string): number;
    _malloc(size: number): number;
    _free(pointer: number): void;
}

// Calls `name` with its texts in the module's heap rather than on its stack
// (emscripten's own 'string' arguments), which holds only a few megabytes:
// a data file of a million members is 13 MB. Returns the answer's JSON text,
// or null when the module had no memory for the texts or the answer.
export function callWithTexts(module: EmscriptenModule, name: string, types: string[], args: unknown[]): string | null {
    const held: number[] = [];
    try {
        const given: unknown[] = [];
        for (let i = 0; i < args.length; ++i) {
            if (types[i] !== 'string') {
                given.push(args[i]);
                continue;
            }
            const text = String(args[i]);
            const size = module.lengthBytesUTF8(text) + 1;
            const pointer = module._malloc(size);
            if (pointer === 0)
                return null;
            held.push(pointer);
            module.stringToUTF8(text, pointer, size);
            given.push(pointer);
        }
        const pointer = module.ccall(name, 'number', types.map((type) => (type === 'string' ? 'number' : type)), given);
        if (pointer === 0)
            return null;
        const answer = module.UTF8ToString(pointer);
        module.ccall('tolvane_free', null, ['number'], [pointer]);
        return answer;
    } finally {
        for (const pointer of held)
            module._free(pointer);
    }
}

declare global {
    interface Window {
        TolvaneModel?: () => Promise<EmscriptenModule>;
    }
}

// What a network's run gives, the part of tolvane_network's answer that
// tolvane_cascade gives too.
export interface CascadeAnswer {
    nodes: number;
    edges: number;
    levels: number[];
    final: number;
    steps: number;
    period: number | null;
    changes?: number[][];
    ties?: number[];
    held?: number[];
    names?: string[];
    theory?: { possible: boolean; condition: number; final: number } | null;
}

// A network as the explorer shows it: its settings.
export interface NetworkRequest {
    family?: string;
    nodes?: number;
    number?: number;
    rewiring?: number;
    graph_file?: { name: string; text: string };
    entry: string;
    exit: string;
    crowd: 'random' | 'quantile';
    seeds: 'share' | 'top' | 'clicked';
    seed_number?: number;
    clicked?: number[];
    start_share?: number;
    update?: string; // sync, async or partial:A
    seed: number;
    steps?: number;
}

export interface NetworkAnswer extends CascadeAnswer {
    command: string;
}

export interface LessonStep {
    label: string;
    population: { kind: 'plan' | 'members' | 'example' | 'network'; [key: string]: unknown };
    strip: string;
    starts: number[];
    crowds: number;
}

export interface Lesson {
    key: string;
    title: string;
    summary: string;
    steps: LessonStep[];
    // The published results it shows: `tolvane-cli reproduce NAME` computes them again.
    results: Array<{ name: string; citation: string }>;
}

// A mistake in what the model was given, in the model's own words.
export class ModelError extends Error {}

export class Model {
    private constructor(private readonly module: EmscriptenModule) {}

    static async load(): Promise<Model> {
        if (!window.TolvaneModel)
            throw new Error('tolvane-model.js is missing beside the page');
        return new Model(await window.TolvaneModel());
    }

    private call<T>(name: string, types: string[], args: unknown[]): T {
        const text = callWithTexts(this.module, name, types, args);
        if (text === null)
            throw new ModelError('not enough memory for this here: the page has the memory of one browser tab');
        const answer = JSON.parse(text);
        if (typeof answer.error === 'string')
            throw new ModelError(answer.error);
        return answer as T;
    }

    // A data file's text made from a plan (data set 0 as planned).
    generate(plan: Plan): string {
        return this.call<{ data: string }>('tolvane_generate', ['string'], [JSON.stringify(plan)]).data;
    }

    analyse(dataText: string, dataSet: number): Analysis {
        return this.call<Analysis>('tolvane_analyse', ['string', 'number'], [dataText, dataSet]);
    }

    lessons(japanese: boolean, clubText: string): { lessons: Lesson[]; headings: string[] } {
        return this.call<{ lessons: Lesson[]; headings: string[] }>('tolvane_lessons', ['number', 'string'], [japanese ? 1 : 0, clubText]);
    }

    network(request: NetworkRequest): NetworkAnswer {
        return this.call<NetworkAnswer>('tolvane_network', ['string'], [JSON.stringify(request)]);
    }

    // The levels of a run from `start`, step 0 first; steps < 0: until it
    // stands on its cycle.
    run(dataText: string, dataSet: number, start: number, steps: number): number[] {
        return this.call<{ trajectory: number[] }>('tolvane_run', ['string', 'number', 'number', 'number'], [dataText, dataSet, start, steps]).trajectory;
    }
}
