// Work for the worker: each kind of request keeps only its latest, so a
// slider dragged fast asks for the value it stops at, not every one.

declare const WORKER_SOURCE: string;

export interface ScanRequest {
    members: string;
    entry0: string;
    exit0: string;
    vary: string;
    from: string;
    to: string;
    step: string;
    crowd: 'quantile' | 'random';
    repeats?: number;
    seed?: number;
    start?: number;
}

type Answer = { rows?: unknown[]; error?: string; see?: string; try?: string; ask?: string; [key: string]: unknown };

export class Background {
    private readonly worker = new Worker(URL.createObjectURL(new Blob([WORKER_SOURCE], { type: 'text/javascript' })));
    private next = 1;
    private readonly latest = new Map<string, number>();
    private readonly waiting = new Map<number, { kind: string; done: (answer: Answer) => void }>();

    constructor() {
        this.worker.onmessage = (event: MessageEvent<{ id: number; answer: Answer }>) => {
            const job = this.waiting.get(event.data.id);
            this.waiting.delete(event.data.id);
            if (job && this.latest.get(job.kind) === event.data.id)
                job.done(event.data.answer);
        };
    }

    // Asks for a scan; `done` is called only if no newer request of the
    // same kind came meanwhile.
    scan(kind: string, request: ScanRequest, done: (answer: Answer) => void): void {
        this.ask(kind, 'tolvane_scan', request, done);
    }

    // A lesson view's text, its numbers computed beside the page.
    lessonText(request: { key: string; step: number; japanese: boolean; club_text: string; example_text?: string }, done: (answer: Answer) => void): void {
        this.ask('lesson', 'tolvane_lesson_text', request, done);
    }

    // A network's strip: its networks at each value of the number it moves.
    networkStrip(request: unknown, done: (answer: Answer) => void): void {
        this.ask('network-strip', 'tolvane_network_strip', request, done);
    }

    // "Many networks": the network's networks at the strip's value now.
    manyNetworks(request: unknown, done: (answer: Answer) => void): void {
        this.ask('crowds', 'tolvane_many_networks', request, done);
    }

    private ask(kind: string, fn: string, request: unknown, done: (answer: Answer) => void): void {
        const id = this.next++;
        this.latest.set(kind, id);
        this.waiting.set(id, { kind, done });
        this.worker.postMessage({ id, fn, request });
    }
}
